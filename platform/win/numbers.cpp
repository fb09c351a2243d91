#include <locale.h>
#include <stdio.h>
#include <stdlib.h>

#include <cerrno>
#include <charconv>
#include <string>

#include "platform/win/winplat_numbers.h"

namespace winplat {
namespace {

locale_t CLocale() {
  static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return classic;
}

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsNumberChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '+' ||
         c == '-';
}

// The part of the text a number can stand in (leading white space, then characters a number may hold),
// terminated for the C conversions; the text itself need not be.
class NumberPrefix {
 public:
  explicit NumberPrefix(std::string_view text) {
    size_t n = 0;
    while (n < text.size() && IsSpace(text[n])) ++n;
    while (n < text.size() && IsNumberChar(text[n])) ++n;
    if (n < sizeof small_) {
      text.copy(small_, n);
      small_[n] = '\0';
      begin_ = small_;
    } else {
      large_.assign(text.data(), n);
      begin_ = large_.c_str();
    }
  }
  const char* begin() const { return begin_; }

 private:
  char small_[64];
  std::string large_;
  const char* begin_;
};

// A number in plain decimal notation at the start of the text (white space, a sign, digits, a point and
// digits) with nothing behind it that strtod reads on with (an exponent, the hexadecimal mark), short enough
// to lie well inside the range of normal doubles: its length, white space included; 0 when it is none. It
// reads to the double strtod gives: both round to the nearest.
size_t ReadPlainDecimal(std::string_view text, double& value) {
  size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  const size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const size_t digits = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  if (i == digits) return 0;
  if (i < text.size() && text[i] == '.')
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9';) ++i;
  if (i - start > 40) return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'x' || text[i] == 'X')) return 0;
  const char* const first = text.data() + (text[start] == '+' ? start + 1 : start);
  double v = 0.0;
  const auto [end, ec] = std::from_chars(first, text.data() + i, v);
  if (ec != std::errc() || end != text.data() + i) return 0;
  value = v;
  return i;
}

}  // namespace

size_t ReadLeadingDouble(std::string_view text, double& value) {
  if (const size_t read = ReadPlainDecimal(text, value)) return read;
  const NumberPrefix prefix(text);
  char* end = nullptr;
  const double v = strtod_l(prefix.begin(), &end, CLocale());
  if (end == prefix.begin()) return 0;
  value = v;
  return static_cast<size_t>(end - prefix.begin());
}

bool ParseDouble(std::string_view text, double& value) {
  if (text.empty() || IsSpace(text[0])) return false;
  double v = 0.0;
  if (ReadLeadingDouble(text, v) != text.size()) return false;
  value = v;
  return true;
}

size_t ReadLeadingLong(std::string_view text, long& value, int base) {
  if (base == 1 || base < 0 || base > 36) return 0;
  const NumberPrefix prefix(text);
  char* end = nullptr;
  const int saved = errno;
  const long v = strtol_l(prefix.begin(), &end, base, CLocale());  // clamps to LONG_MIN / LONG_MAX
  errno = saved;
  if (end == prefix.begin()) return 0;
  value = v;
  return static_cast<size_t>(end - prefix.begin());
}

bool ParseLong(std::string_view text, long& value, int base) {
  if (text.empty() || IsSpace(text[0])) return false;
  long v = 0;
  if (ReadLeadingLong(text, v, base) != text.size()) return false;
  value = v;
  return true;
}

FixedText::FixedText(double value, int digits) {
  if (digits >= 0) {
    const auto [end, ec] = std::to_chars(m_small, m_small + sizeof m_small, value, std::chars_format::fixed, digits);
    if (ec == std::errc()) {
      m_view = std::string_view(m_small, static_cast<size_t>(end - m_small));
      return;
    }
  }
  // A text longer than the buffer, or the default count: printf itself, in the C locale.
  const locale_t previous = uselocale(CLocale());
  const int n = snprintf(nullptr, 0, "%.*f", digits, value);
  if (n > 0) {
    m_large.resize(static_cast<size_t>(n));
    snprintf(m_large.data(), m_large.size() + 1, "%.*f", digits, value);
  }
  uselocale(previous);
  m_view = m_large;
}

}  // namespace winplat
