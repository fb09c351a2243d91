/*
 * Fixed-point currency arithmetic: a currency value is an int64_t count of kCurrencyScale-ths,
 * built from a double by TryCurrencyOf or CurrencyOf and from text by ParseCurrencyText.
 * Conversions, products and CurrencyRound that land between two units round half to even. Any
 * result outside int64_t raises msg::kOverflow through Fail instead of wrapping. CurrencyText
 * writes a value back with no trailing zeros.
 */
#include "platform/qxscript/detail/Currency.h"

#include <cmath>

#include "platform/qxscript/detail/Convert.h"
#include "platform/qxscript/detail/Errors.h"

namespace qxscript {

namespace {

// q rounded half to even from the quotient and remainder of a division by a positive divisor.
int64_t RoundQuotient(__int128 n, int64_t divisor) {
  __int128 q = n / divisor;
  __int128 r = n % divisor;
  // Division truncates toward zero, so a negative remainder is moved into 0..divisor-1 and q
  // lowered to the floor; -7/2 gives q=-4, r=1, and that tie stays at even -4.
  if (r < 0) {
    r += divisor;
    --q;
  }
  if (2 * r > divisor || (2 * r == divisor && (q & 1) != 0)) ++q;
  if (q > INT64_MAX || q < INT64_MIN) Fail(msg::kOverflow);
  return static_cast<int64_t>(q);
}

}  // namespace

bool TryCurrencyOf(double d, int64_t& out) {
  const double scaled = BankersRound(d * kCurrencyScale);
  // The negated test also rejects NaN; the upper bound is exclusive because 2^63 has no int64_t.
  if (!(scaled >= -9223372036854775808.0 && scaled < 9223372036854775808.0)) return false;
  out = static_cast<int64_t>(scaled);
  return true;
}

int64_t CurrencyOf(double d) {
  int64_t c = 0;
  if (!TryCurrencyOf(d, c)) Fail(msg::kOverflow);
  return c;
}

bool ParseCurrencyText(std::string_view text, int64_t& out) {
  size_t b = 0, e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
  text = text.substr(b, e - b);
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
  __int128 scaled = 0;  // in hundred-thousandths: one digit beyond the fourth decimal, then a sticky one
  int decimals = -1;
  bool sticky = false, digits = false;
  for (const char c : text) {
    if (c == '.' && decimals < 0) {
      decimals = 0;
      continue;
    }
    if (c < '0' || c > '9') return false;
    digits = true;
    // Decimals past the fifth are not stored, only whether one was nonzero: "0.000050" rounds to
    // 0, "0.000051" up to 1 unit.
    if (decimals >= 0 && ++decimals > 5) {
      sticky = sticky || c != '0';
      continue;
    }
    scaled = scaled * 10 + (c - '0');
    // Too many integer digits raise msg::kOverflow rather than returning false.
    if (scaled > (__int128(1) << 80)) Fail(msg::kOverflow);
  }
  if (!digits) return false;
  // Pads to five decimals: "12" becomes 1200000, while "1.23456" stays 123456 and rounds to 12346.
  for (int k = decimals < 0 ? 0 : decimals; k < 5; ++k) scaled *= 10;
  // Round the fifth decimal away, half to even unless more digits follow.
  __int128 q = scaled / 10;
  const int r = static_cast<int>(scaled % 10);
  if (r > 5 || (r == 5 && (sticky || (q & 1) != 0))) ++q;
  if (negative) q = -q;
  if (q > INT64_MAX || q < INT64_MIN) Fail(msg::kOverflow);
  out = static_cast<int64_t>(q);
  return true;
}

int64_t CurrencyRound(int64_t c, int decimals) {
  if (decimals >= 4) return c;
  int64_t unit = 1;
  // decimals 2 gives unit 100, so 12345 becomes 12300; a negative decimals rounds to tens and
  // beyond.
  for (int k = decimals; k < 4; ++k) unit *= 10;
  return RoundQuotient(c, unit) * unit;
}

int64_t CurrencyAdd(int64_t a, int64_t b) {
  int64_t r = 0;
  if (__builtin_add_overflow(a, b, &r)) Fail(msg::kOverflow);
  return r;
}

int64_t CurrencySub(int64_t a, int64_t b) {
  int64_t r = 0;
  if (__builtin_sub_overflow(a, b, &r)) Fail(msg::kOverflow);
  return r;
}

int64_t CurrencyMul(int64_t a, int64_t b) {
  return RoundQuotient(static_cast<__int128>(a) * b, kCurrencyScale);
}

int64_t CurrencyNeg(int64_t a) {
  if (a == INT64_MIN) Fail(msg::kOverflow);
  return -a;
}

std::string CurrencyText(int64_t c) {
  const bool negative = c < 0;
  const uint64_t u = negative ? 0 - static_cast<uint64_t>(c) : static_cast<uint64_t>(c);
  std::string text = negative ? "-" : "";
  text += std::to_string(u / kCurrencyScale);
  uint64_t frac = u % kCurrencyScale;
  if (frac) {
    // Adding the scale and dropping its leading 1 zero-pads the fraction: with four decimals 50
    // becomes "0050", trimmed to "005".
    std::string digits = std::to_string(frac + kCurrencyScale).substr(1);
    while (digits.back() == '0') digits.pop_back();
    text += '.';
    text += digits;
  }
  return text;
}

}  // namespace qxscript
