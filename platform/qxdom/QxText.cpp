#include "platform/qxdom/detail/QxText.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/win/codepage.h"
#include "platform/win/winplat_memory.h"
#include "platform/win/winplat_numbers.h"

namespace qxdom {
namespace {

using winplat::AppendUtf8;
using winplat::Cp1252ByteOf;

uint32_t CodePointOf(char c) { return winplat::Cp1252CodePoint(static_cast<unsigned char>(c)); }

// XML 1.0 (fifth edition) name characters, restricted to what code page 1252 can hold.
bool IsNameStart(uint32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' ||
         (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
         (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
         (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
         (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD);
}

bool IsNameChar(uint32_t c) {
  return IsNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
         (c >= 0x300 && c <= 0x36F) || c == 0x203F || c == 0x2040;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "_xHHHH" at i: its code point, else -1.
long EscapeStartAt(std::string_view s, size_t i) {
  if (i + 6 > s.size() || s[i] != '_' || s[i + 1] != 'x') return -1;
  long cp = 0;
  for (size_t k = i + 2; k < i + 6; ++k) {
    int h = HexValue(s[k]);
    if (h < 0) return -1;
    cp = cp * 16 + h;
  }
  return cp;
}

// "_xHHHH_" at i: its code point, else -1.
long EscapeAt(std::string_view s, size_t i) {
  return i + 7 <= s.size() && s[i + 6] == '_' ? EscapeStartAt(s, i) : -1;
}

constexpr bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

constexpr char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr int B64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Three bytes become four digits: two pairs of digits, each from twelve bits.
struct DigitPairs {
  char pair[4096][2];
};

constexpr DigitPairs MakeDigitPairs() {
  DigitPairs t{};
  for (int v = 0; v < 4096; ++v) {
    t.pair[v][0] = kB64[v >> 6];
    t.pair[v][1] = kB64[v & 63];
  }
  return t;
}

constexpr DigitPairs kDigitPairs = MakeDigitPairs();

// The value of each byte as a base64 digit; kSkip for ASCII white space, kPad for '=', kBad for the rest.
constexpr int8_t kSkip = -1, kPad = -2, kBad = -3;

struct DigitValues {
  int8_t value[256];
};

constexpr DigitValues MakeDigitValues() {
  DigitValues t{};
  for (int c = 0; c < 256; ++c) {
    const char ch = static_cast<char>(c);
    const int v = B64Value(ch);
    t.value[c] = static_cast<int8_t>(v >= 0 ? v : IsSpace(ch) ? kSkip : ch == '=' ? kPad : kBad);
  }
  return t;
}

constexpr DigitValues kDigitValues = MakeDigitValues();

}  // namespace

std::string EncodeName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    uint32_t cp = CodePointOf(name[i]);
    bool ok = cp != ':' && (i == 0 ? IsNameStart(cp) : IsNameChar(cp));
    // A '_' that starts "_xHHHH" is escaped even without the closing '_': the escape of the character
    // after it would supply one.
    if (ok && cp == '_' && EscapeStartAt(name, i) >= 0) ok = false;
    if (ok) {
      AppendUtf8(out, cp);
    } else {
      char buf[16];
      std::snprintf(buf, sizeof buf, "_x%04X_", static_cast<unsigned>(cp));
      out += buf;
    }
  }
  return out;
}

std::string DecodeName(std::string_view utf8Name) {
  std::string s = winplat::Utf8ToCp1252(utf8Name);
  if (s.find("_x") == std::string::npos) return s;
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    long cp = EscapeAt(s, i);
    int byte = cp > 0 ? Cp1252ByteOf(static_cast<uint32_t>(cp)) : -1;
    if (byte > 0) {
      out += static_cast<char>(byte);
      i += 7;
    } else {
      out += s[i++];
    }
  }
  return out;
}

std::string MakeValidName(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 1);
  for (char ch : text) {
    uint32_t cp = CodePointOf(ch);
    out += (cp != ':' && IsNameChar(cp)) ? ch : '_';
  }
  if (out.empty() || !IsNameStart(CodePointOf(out[0]))) out.insert(out.begin(), '_');
  return out;
}

std::string FormatInt(int value) { return std::to_string(value); }

std::string FormatDouble(double value) {
  if (std::isnan(value)) return "nan";
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

bool ParseLeadingDouble(std::string_view text, double& value) {
  // The decimal forms, "inf", "infinity" and "nan" with one sign in front; no blank after the sign and no
  // hexadecimal form ("0x1A" reads as 0).
  size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size() || text[i] == '+' || text[i] == '-' || IsSpace(text[i])) return false;
  double v = 0.0;
  if (text.size() - i >= 2 && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X'))
    v = 0.0;
  else if (winplat::ReadLeadingDouble(text.substr(i), v) == 0)
    return false;
  value = negative ? -v : v;
  return true;
}

bool ParseLeadingInt(std::string_view text, int& value) {
  // Only a decimal number counts: "inf..." and "nan..." are words here, not numbers.
  size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (i < text.size() && text[i] == '.') ++i;
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
  double d = 0.0;
  if (!ParseLeadingDouble(text, d)) return false;
  if (std::isnan(d))
    value = 0;
  else if (d >= static_cast<double>(INT_MAX))
    value = INT_MAX;
  else if (d <= static_cast<double>(INT_MIN))
    value = INT_MIN;
  else
    value = static_cast<int>(d);
  return true;
}

void Base64Encode(std::string_view bytes, std::string& out) {
  if (bytes.empty()) return;
  const size_t start = out.size();
  out.resize(start + (bytes.size() + 2) / 3 * 4);
  char* p = out.data() + start;
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = s + bytes.size() / 3 * 3;
  for (; s != end; s += 3, p += 4) {
    const uint32_t v = (uint32_t{s[0]} << 16) | (uint32_t{s[1]} << 8) | s[2];
    std::memcpy(p, kDigitPairs.pair[v >> 12], 2);
    std::memcpy(p + 2, kDigitPairs.pair[v & 4095], 2);
  }
  const size_t rest = bytes.size() % 3;
  if (rest) {
    uint32_t v = uint32_t{s[0]} << 16;
    if (rest == 2) v |= uint32_t{s[1]} << 8;
    p[0] = kB64[v >> 18];
    p[1] = kB64[(v >> 12) & 63];
    p[2] = rest == 2 ? kB64[(v >> 6) & 63] : '=';
    p[3] = '=';
  }
}

bool Base64Decode(std::string_view text, std::string& bytes) {
  bytes.clear();
  if (text.empty()) return true;
  // At most three bytes for every four characters; cut to what was decoded.
  winplat::ReserveLarge(bytes, text.size() / 4 * 3 + 3);
  bytes.assign(text.size() / 4 * 3 + 3, '\0');
  char* out = bytes.data();
  const auto put = [&out](uint32_t group) {
    out[0] = static_cast<char>(group >> 16);
    out[1] = static_cast<char>((group >> 8) & 0xFF);
    out[2] = static_cast<char>(group & 0xFF);
    out += 3;
  };
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = s + text.size();
  uint32_t acc = 0;
  int count = 0, pad = 0;
  bool ok = true;
  while (ok && s != end) {
    // Four digits in a row, as a file holds them, in one step.
    if (count == 0 && pad == 0 && end - s >= 4) {
      const int a = kDigitValues.value[s[0]], b = kDigitValues.value[s[1]], c = kDigitValues.value[s[2]],
                d = kDigitValues.value[s[3]];
      if ((a | b | c | d) >= 0) {
        put((uint32_t(a) << 18) | (uint32_t(b) << 12) | (uint32_t(c) << 6) | uint32_t(d));
        s += 4;
        continue;
      }
    }
    const int v = kDigitValues.value[*s++];
    if (v == kSkip) continue;
    if (v == kPad) {
      ok = ++pad <= 2;
    } else if (v == kBad || pad) {
      ok = false;
    } else {
      acc = (acc << 6) | static_cast<uint32_t>(v);
      if (++count == 4) {
        put(acc);
        acc = 0;
        count = 0;
      }
    }
  }
  if (ok && count == 0) {
    ok = pad == 0;
  } else if (ok) {
    ok = count != 1 && count + pad == 4;
    if (ok && count == 2) {
      ok = (acc & 0xF) == 0;
      *out++ = static_cast<char>(acc >> 4);
    } else if (ok) {
      ok = (acc & 0x3) == 0;
      *out++ = static_cast<char>(acc >> 10);
      *out++ = static_cast<char>((acc >> 2) & 0xFF);
    }
  }
  bytes.resize(static_cast<size_t>(out - bytes.data()));
  return ok;
}

}  // namespace qxdom
