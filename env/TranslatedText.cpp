#include "env/TranslatedText.h"

#include <locale.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr int kMaxWidth = 1024;

// A conversion as read from the pattern: [start, end) is its text.
struct Conversion {
  std::string flags;
  int width = -1;
  int precision = -1;
  bool wide = false;  // a 64-bit length ("ll", "j", "z", "t", "I64")
  char letter = 0;
  size_t end = 0;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits at i, at most kMaxWidth; FALSE for a larger number.
bool ReadCount(std::string_view p, size_t& i, int& count) {
  count = 0;
  while (i < p.size() && IsDigit(p[i])) {
    count = count * 10 + (p[i] - '0');
    if (count > kMaxWidth) return false;
    ++i;
  }
  return true;
}

bool StartsWith(std::string_view p, size_t i, std::string_view word) { return p.substr(i, word.size()) == word; }

// Reads the conversion whose '%' is at start; false when it is none this formatter takes.
bool ReadConversion(std::string_view p, size_t start, Conversion& c) {
  size_t i = start + 1;
  while (i < p.size() && p[i] != '\0' && std::strchr("-+ #0", p[i])) c.flags += p[i++];
  if (i < p.size() && IsDigit(p[i]) && !ReadCount(p, i, c.width)) return false;
  if (i < p.size() && p[i] == '.') {
    ++i;
    if (!ReadCount(p, i, c.precision)) return false;
  }
  for (std::string_view length : {"I64", "I32", "hh", "ll", "h", "l", "L", "j", "z", "t"}) {
    if (StartsWith(p, i, length)) {
      c.wide = length == "I64" || length == "ll" || length == "j" || length == "z" || length == "t";
      i += length.size();
      break;
    }
  }
  if (i >= p.size() || p[i] == '\0' || !std::strchr("diuoxXfFeEgGaAs", p[i])) return false;
  c.letter = p[i];
  c.end = i + 1;
  return true;
}

// printf of one value in the C locale; format is built here, never taken from the pattern.
template <class T>
std::string PrintC(const std::string& format, T value) {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  const locale_t previous = cLocale ? uselocale(cLocale) : nullptr;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  const int size = std::snprintf(nullptr, 0, format.c_str(), value);
  std::string out(size > 0 ? static_cast<size_t>(size) : 0, '\0');
  if (size > 0) std::snprintf(out.data(), out.size() + 1, format.c_str(), value);
#pragma GCC diagnostic pop
  if (previous) uselocale(previous);
  return out;
}

std::string FormatOf(const Conversion& c, const char* length) {
  std::string format = "%" + c.flags;
  if (c.width >= 0) format += std::to_string(c.width);
  if (c.precision >= 0) {
    format += '.';
    format += std::to_string(c.precision);
  }
  return format + length + c.letter;
}

// A text with the conversion's width and "-" flag; precision cuts it only for "%s".
std::string PadText(std::string text, const Conversion& c) {
  if (c.letter == 's' && c.precision >= 0 && text.size() > static_cast<size_t>(c.precision))
    text.resize(static_cast<size_t>(c.precision));
  if (c.width > 0 && text.size() < static_cast<size_t>(c.width)) {
    const std::string pad(static_cast<size_t>(c.width) - text.size(), ' ');
    text = c.flags.find('-') != std::string::npos ? text + pad : pad + text;
  }
  return text;
}

// The text of an insert: texts up to their first zero byte, numbers as their shortest text.
std::string InsertText(const CTextInsert& insert) {
  switch (insert.GetKind()) {
    case CTextInsert::Kind::kText: return std::string(static_cast<LPCTSTR>(insert.GetText()));
    case CTextInsert::Kind::kInteger: return std::to_string(insert.GetInteger());
    case CTextInsert::Kind::kReal: {
      char buffer[64];
      const auto result = std::to_chars(buffer, buffer + sizeof buffer, insert.GetReal());
      return std::string(buffer, result.ptr);
    }
  }
  return std::string();
}

std::string Format(const Conversion& c, const CTextInsert& insert) {
  const CTextInsert::Kind kind = insert.GetKind();
  if (std::strchr("fFeEgGaA", c.letter) && kind != CTextInsert::Kind::kText) {
    const double value = kind == CTextInsert::Kind::kReal ? insert.GetReal() : static_cast<double>(insert.GetInteger());
    return PrintC(FormatOf(c, ""), value);
  }
  if (std::strchr("di", c.letter) && kind == CTextInsert::Kind::kInteger)
    return PrintC(FormatOf(c, "ll"), insert.GetInteger());
  if (std::strchr("uoxX", c.letter) && kind == CTextInsert::Kind::kInteger) {
    // A negative value shows its bit pattern: 32 bits unless the length asks for 64 or the value needs them.
    const long long v = insert.GetInteger();
    const bool narrow = !c.wide && v >= INT32_MIN && v <= static_cast<long long>(UINT32_MAX);
    const unsigned long long bits = narrow ? static_cast<uint32_t>(v) : static_cast<unsigned long long>(v);
    return PrintC(FormatOf(c, "ll"), bits);
  }
  return PadText(InsertText(insert), c);
}

}  // namespace

CString FormatTranslated(const CString& pattern, std::initializer_list<CTextInsert> inserts) {
  const std::string_view p(pattern.str());
  auto next = inserts.begin();
  std::string out;
  out.reserve(p.size());
  size_t i = 0;
  while (i < p.size()) {
    const size_t percent = p.find('%', i);
    if (percent == std::string_view::npos) {
      out.append(p.substr(i));
      break;
    }
    out.append(p.substr(i, percent - i));
    if (percent + 1 < p.size() && p[percent + 1] == '%') {
      out += '%';
      i = percent + 2;
      continue;
    }
    Conversion c;
    if (!ReadConversion(p, percent, c)) {
      out += '%';
      i = percent + 1;
      continue;
    }
    if (next == inserts.end()) {
      out.append(p.substr(percent, c.end - percent));
    } else {
      out += Format(c, *next++);
    }
    i = c.end;
  }
  return CString(std::string_view(out));
}
