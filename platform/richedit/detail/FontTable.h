// Face names of the font table, shared by the reader and the writer.
#pragma once

#include <string>

namespace richedit::detail {

// A face name as the font table holds it: no character that would end it or its group, bytes above 127 as
// \'hh, no blanks around it. Faces that give the same name are one font.
std::string FontTableName(const std::string& face);

}  // namespace richedit::detail
