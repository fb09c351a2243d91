// Text conversions of the document store: XML names, numbers, base64 (code page 1252 <-> UTF-8 is
// winplat's, platform/win/codepage.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qxdom {

// Element or attribute name (code page 1252) as an XML name (UTF-8): characters that may not stand
// there, ':' and a '_' that would read as the start of an escape become "_xHHHH_".
std::string EncodeName(std::string_view cp1252Name);
// Inverse of EncodeName for a name read from a file (UTF-8).
std::string DecodeName(std::string_view utf8Name);
// text made a valid XML name by replacing characters (see QXDOM_MakeValidElementName).
std::string MakeValidName(std::string_view cp1252Text);

// Numbers in the C locale.
std::string FormatInt(int value);
std::string FormatDouble(double value);  // shortest text that reads back as the same value
// The leading number of text (leading white space skipped); false when text does not begin with one.
bool ParseLeadingDouble(std::string_view text, double& value);
// ParseLeadingDouble of a decimal number truncated to an int and clamped to its range; false for a text
// that does not begin with digits (after white space, sign and a point), so "inf" and "nan" are no ints.
bool ParseLeadingInt(std::string_view text, int& value);

// Appends the base64 text of bytes to out.
void Base64Encode(std::string_view bytes, std::string& out);
// false on a malformed text; ASCII white space is skipped.
bool Base64Decode(std::string_view text, std::string& bytes);

}  // namespace qxdom
