// Single characters of code page 1252, shared by the model, the reader and the writer.
#pragma once

namespace richedit::detail {

char32_t FromCp1252(unsigned char b);
// The byte of a character, '?' where the code page lacks it.
char ToCp1252(char32_t c);
// Whether the code page has the character.
bool InCp1252(char32_t c);

}  // namespace richedit::detail
