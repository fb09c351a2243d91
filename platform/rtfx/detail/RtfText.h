// Text helpers of the RTF export library: making RTF fragments safe, hex lines, lengths.
#pragma once

#include <string>
#include <string_view>

#include "platform/rtfx/rtfx.h"  // EscapePlainText

namespace rtfx {

// An RTF fragment made safe for insertion: braces balanced (a "}" without its "{" is dropped,
// groups left open are closed at the end), bytes above 127 outside \bin data written as \'hh, a
// \bin count beyond the text cut to the bytes there are, a lone backslash at the end dropped.
// Well-formed RTF keeps its meaning.
std::string SanitizeFragment(std::string_view rtf);
// The same appended to out.
void AppendSanitizedFragment(std::string_view rtf, std::string& out);

// Hex digits of bytes, in lines of 128 characters.
std::string HexLines(std::string_view bytes);

// Twips of a length in centimetres (567 twips per cm), rounded.
long CmToTwips(double cm);

}  // namespace rtfx
