// Built-ins that format numbers: FormatNumber, FormatCurrency, FormatPercent. The system's defaults: two
// decimals, a leading zero, a minus sign and no grouping; "." is the decimal point, "," groups thousands,
// the currency is the euro, written behind the number.
#include <charconv>
#include <cmath>
#include <string>

#include "platform/qxscript/detail/BuiltinFamilies.h"
#include "platform/qxscript/detail/Convert.h"
#include "platform/qxscript/detail/Errors.h"
#include "platform/qxscript/detail/Session.h"

namespace qxscript::builtins {

namespace {

using Args = Value*;

// The decimal digits of |d| rounded half away from zero to `decimals` places, from its 15 significant
// digits: "123.46" for 123.456 and 2.
std::string FixedDigits(double d, int decimals) {
  d = std::fabs(d);
  if (d == 0) return decimals > 0 ? "0." + std::string(static_cast<size_t>(decimals), '0') : "0";
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific, 14);
  std::string sci(buf, res.ptr);
  const size_t e = sci.find('e');
  std::string mant;
  for (size_t k = 0; k < e; ++k)
    if (sci[k] != '.') mant += sci[k];
  const int exp10 = std::atoi(sci.c_str() + e + 1);
  // Digits as an integer part and a fraction.
  std::string whole, frac;
  if (exp10 >= 0) {
    if (static_cast<size_t>(exp10) + 1 >= mant.size()) {
      whole = mant + std::string(static_cast<size_t>(exp10) + 1 - mant.size(), '0');
    } else {
      whole = mant.substr(0, static_cast<size_t>(exp10) + 1);
      frac = mant.substr(static_cast<size_t>(exp10) + 1);
    }
  } else {
    whole = "0";
    frac = std::string(static_cast<size_t>(-exp10 - 1), '0') + mant;
  }
  const bool roundUp = frac.size() > static_cast<size_t>(decimals) && frac[static_cast<size_t>(decimals)] >= '5';
  frac.resize(static_cast<size_t>(decimals), '0');
  if (roundUp) {
    std::string digits = whole + frac;
    size_t k = digits.size();
    while (k > 0) {
      --k;
      if (digits[k] == '9') {
        digits[k] = '0';
        if (k == 0) digits.insert(digits.begin(), '1');
      } else {
        ++digits[k];
        break;
      }
    }
    whole = digits.substr(0, digits.size() - frac.size());
    frac = digits.substr(digits.size() - frac.size());
  }
  return decimals > 0 ? whole + "." + frac : whole;
}

// The value of a[0] (times scale) with the optional arguments NumDigitsAfterDecimal, IncludeLeadingDigit,
// UseParensForNegativeNumbers and GroupDigits at a[1..4] (-1 True, 0 False, -2 the system's), and unit
// written behind the digits, inside the parentheses. Null is no number.
void FormatWith(Args a, int n, Value& out, double scale, std::string_view unit) {
  if (IsNull(a[0])) Fail(msg::kTypeMismatch);
  const double d = ToDouble(a[0]) * scale;
  if (!std::isfinite(d)) Fail(msg::kOverflow);
  int32_t decimals = LongArg(a, n, 1, -1);
  if (decimals == -1) decimals = 2;
  if (decimals < 0 || decimals > 255) Fail(msg::kInvalidCall);
  const int32_t leading = LongArg(a, n, 2, -2);
  const int32_t parens = LongArg(a, n, 3, -2);
  const int32_t group = LongArg(a, n, 4, -2);
  std::string digits = FixedDigits(d, decimals);
  const bool zero = digits.find_first_not_of("0.") == std::string::npos;
  if (leading == 0 && digits.size() > 1 && digits[0] == '0' && digits[1] == '.') digits.erase(0, 1);
  if (group == -1) {
    const size_t point = digits.find('.');
    const size_t intLen = point == std::string::npos ? digits.size() : point;
    std::string grouped;
    for (size_t k = 0; k < intLen; ++k) {
      if (k && (intLen - k) % 3 == 0) grouped += ',';
      grouped += digits[k];
    }
    digits = grouped + digits.substr(intLen);
  }
  digits += unit;
  if (d < 0 && !zero) digits = parens == -1 ? "(" + digits + ")" : "-" + digits;
  out.SetStr(digits);
}

}  // namespace

void FnFormatNumber(Session&, Args a, int n, Value& out) { FormatWith(a, n, out, 1, ""); }
void FnFormatCurrency(Session&, Args a, int n, Value& out) { FormatWith(a, n, out, 1, " €"); }
void FnFormatPercent(Session&, Args a, int n, Value& out) { FormatWith(a, n, out, 100, "%"); }

}  // namespace qxscript::builtins
