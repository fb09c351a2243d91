// The Currency type: a 64-bit integer of ten-thousandths, from -922337203685477.5808 to 922337203685477.5807.
// Conversions round half to even; results beyond the range raise "overflow".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qxscript {

constexpr int64_t kCurrencyScale = 10000;

// A number as Currency; false when it lies beyond the range (or is no number).
bool TryCurrencyOf(double d, int64_t& out);
int64_t CurrencyOf(double d);  // overflow beyond the range
// A text of plain decimal digits ("-12.34567", blanks around it) read exactly, rounded half to even to four
// decimals; false for any other text (which reads as a Double). Overflow beyond the range.
bool ParseCurrencyText(std::string_view text, int64_t& out);
inline int64_t CurrencyOfWhole(int64_t v) { return v * kCurrencyScale; }  // |v| < 2^31 always fits
inline double CurrencyValue(int64_t c) { return static_cast<double>(c) / kCurrencyScale; }
// Rounded half to even to a whole number (CLng, \, Mod) or to `decimals` places (0..4).
int64_t CurrencyRound(int64_t c, int decimals);

int64_t CurrencyAdd(int64_t a, int64_t b);
int64_t CurrencySub(int64_t a, int64_t b);
int64_t CurrencyMul(int64_t a, int64_t b);  // the exact product rounded half to even
int64_t CurrencyNeg(int64_t a);

// "1234.5", "-0.0001", "0": up to four decimals without trailing zeros, never an exponent.
std::string CurrencyText(int64_t c);

}  // namespace qxscript
