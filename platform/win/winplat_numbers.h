// Numbers read from and written to text in the C locale ("." as the decimal point), whatever the process
// locale is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace winplat {

// The number at the start of the text as the C library's strtod reads it: white space skipped, an optional
// sign, decimal digits with an optional point and exponent, the hexadecimal "0x" form, "inf", "infinity"
// and "nan". Returns the count of characters read (white space included); 0 when the text does not begin
// with a number, the value then unchanged. A value beyond the double range reads as an infinity, a tiny one
// as the nearest double.
size_t ReadLeadingDouble(std::string_view text, double& value);
// Whether the whole text is one such number, with no white space around it.
bool ParseDouble(std::string_view text, double& value);

// The integer at the start of the text as strtol reads it in the base (2..36; 0: the C prefixes decide),
// clamped to the range of long. Returns the count of characters read; 0 when there is no number.
size_t ReadLeadingLong(std::string_view text, long& value, int base = 10);
// Whether the whole text is one such integer, with no white space around it.
bool ParseLong(std::string_view text, long& value, int base = 10);

// A number in positional notation with a count of decimals, byte for byte as printf's "%.*f" writes it:
// rounded to the nearest text (ties to even, on the double's exact value), "-0.00" for a negative zero,
// "inf", "-inf", "nan" and "-nan" for what is no finite number; a negative count means 6 decimals.
class FixedText {
 public:
  FixedText(double value, int digits);
  FixedText(const FixedText&) = delete;
  FixedText& operator=(const FixedText&) = delete;
  std::string_view view() const { return m_view; }

 private:
  char m_small[352];   // every value with 2 decimals, and most with many more
  std::string m_large;  // what does not fit there
  std::string_view m_view;
};

}  // namespace winplat
