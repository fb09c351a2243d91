// Groups of an RTF text, for readers that walk it with the tokeniser without building a document.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/richedit/RtfTokenizer.h"

namespace rtfx {

using richedit::RtfGroupEnd;
using richedit::RtfToken;
using richedit::RtfTokenizer;

// The first control word of the group that opens at `open`, passing over "\*"; empty when the group starts
// otherwise.
std::string_view GroupKeyword(std::string_view rtf, size_t open);

}  // namespace rtfx
