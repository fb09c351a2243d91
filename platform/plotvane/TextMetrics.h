// Text widths and the text box for the graph controls, from a built-in table of advance widths per code page
// 1252 byte (Liberation Sans at a font size equal to the text height): the same on every machine, no font look-up.
#pragma once

#include <string_view>

namespace plotvane {

// The text box about the baseline, in ems (Liberation Sans): the ascent above and the descent below.
inline constexpr double kTextAscent = 0.905, kTextDescent = 0.212;

// The width of a one-line text of the given height, in the height's units; 0 for a non-finite or negative height.
// Control bytes and bytes without a glyph count as a space.
double TextWidth(double height, std::string_view cp1252);

}  // namespace plotvane
