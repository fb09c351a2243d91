#include <charconv>
#include <climits>
#include <cmath>

#include "document/detail/RtfText.h"
#include "platform/rtfx/rtfx.h"
#include "platform/win/codepage.h"

namespace rtfengine {

std::string_view DocumentText(const CRtfChunkBuffer& buffer) {
  if (buffer.GetBlockCount() < 1) return {};
  const char* block = buffer.GetBlock(0);
  size_t size = static_cast<size_t>(buffer.GetBlockSize(0));
  // Only one trailing NUL is dropped; a block without one is taken whole.
  if (size > 0 && block[size - 1] == '\0') --size;
  return std::string_view(block, size);
}

int ReplaceControlWord(CString& text, std::string_view word, std::string_view replacement) {
  const std::string& s = text.str();
  std::string out;
  int count = 0;
  size_t from = 0;
  for (size_t pos = s.find(word); pos != std::string::npos; pos = s.find(word, pos + 1)) {
    // The search steps on one byte at a time, so a match that starts inside a word just replaced
    // (pos < from) is passed over, and so is a match whose backslash follows an odd number of
    // backslashes.
    if (pos < from || IsEscaped(s, pos)) continue;
    out.append(s, from, pos - from);
    out += replacement;
    from = pos + word.size();
    ++count;
  }
  // When nothing was replaced, the text is left as it is and not rebuilt.
  if (count == 0) return 0;
  out.append(s, from, std::string::npos);
  text = CString(std::string_view(out));
  return count;
}

namespace {

// The length of the "uN?" (N with an optional minus sign) that InAnyFont writes at the start of the text
// behind a backslash; 0 when none stands there.
size_t UnicodeEscapeLength(std::string_view rest) {
  size_t k = 1;
  if (rest.empty() || rest[0] != 'u') return 0;
  if (k < rest.size() && rest[k] == '-') ++k;
  const size_t digits = k;
  while (k < rest.size() && IsDigit(rest[k])) ++k;
  // At least one digit and the closing "?" are needed, and the length counts through the "?":
  // "u-8364?" gives 7, and "u12" (no "?") gives 0.
  return k > digits && k < rest.size() && rest[k] == '?' ? k + 1 : 0;
}

// Appends a byte beyond ASCII as InAnyFont writes it.
void AppendInAnyFont(std::string& out, unsigned char byte) {
  out += "\\u";
  out += std::to_string(winplat::Cp1252CodePoint(byte));
  out += '?';
}

}  // namespace

bool IsMarkMessage(std::string_view text) {
  const auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); };
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    const char c = text[i];
    // Only bytes 0..31 count as control characters; a byte beyond ASCII passes whether char is
    // signed or not.
    if ((c >= 0 && c < 32) || c == '[' || c == ']') return false;
    if (c != '\\') continue;
    const std::string_view rest = text.substr(i + 1);
    if (!rest.empty() && (rest[0] == '\\' || rest[0] == '{' || rest[0] == '}')) {
      // Each branch moves i to the last character of the escape, and the loop's ++i then steps
      // behind it ("\tab " is the backslash and four more).
      i += 1;
    } else if (rest.size() >= 3 && rest[0] == '\'' && hex(rest[1]) && hex(rest[2])) {
      i += 3;
    } else if (const size_t unicode = UnicodeEscapeLength(rest)) {
      i += unicode;
    } else if (rest.substr(0, 4) == "tab ") {
      i += 4;
    } else if (rest.substr(0, 5) == "line ") {
      i += 5;
    } else {
      // A lone backslash at the end, or one before any other word, rules the text out.
      return false;
    }
  }
  return true;
}

ScanStateWords FindScanStateWords(std::string_view text) {
  ScanStateWords words;
  const size_t n = text.size();
  ScanControlWords(text, [&](size_t p) {
    size_t q = p + 2;
    if (text[p + 1] == 'f')
      while (q < n && IsDigit(text[q])) ++q;
    if (q > p + 2) words.fontSwitches.push_back(text.substr(p, q - p));
    // Only "\f" directly followed by a digit is recorded ("\fs24" is not); returning p + 1 lets
    // the scan go on right behind the backslash.
    return p + 1;
  });
  size_t from[2] = {0, 0};  // behind the last marker of each kind
  for (size_t p = text.find("/*S"); p != std::string_view::npos; p = text.find("/*S", p + 1)) {
    const std::string_view marker = text.substr(p, 6);
    const int kind = marker == "/*S+*/" ? 0 : marker == "/*S-*/" ? 1 : -1;
    if (kind < 0 || p < from[kind]) continue;
    words.sumMarkers.push_back(marker);
    from[kind] = p + 6;
  }
  return words;
}

bool FindErrorMark(std::string_view text, size_t from, BracketPart& mark) {
  bool found = false;
  WalkBracketParts(text, [&](const BracketPart& part) {
    // The walk always runs to the end of the text; found keeps only the first error mark at or
    // behind from, and plain bracketed parts are ignored.
    if (found || !part.errorMark || part.open < from) return;
    mark = part;
    found = true;
  });
  return found;
}

CString EscapeMarkText(const CString& text) {
  const std::string_view in = View(text);
  std::string out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    // A run of ASCII escaped as plain text, then the byte beyond ASCII that ends it.
    size_t end = i;
    while (end < in.size() && static_cast<unsigned char>(in[end]) < 0x80) ++end;
    // The ASCII run is RTF-escaped first, and the characters the engine reads are then swapped for
    // hexadecimal escapes in that output.
    for (const char c : rtfx::EscapePlainText(in.substr(i, end - i))) {
      switch (c) {
        case '[': out += "\\'5b"; break;
        case ']': out += "\\'5d"; break;
        case '*': out += "\\'2a"; break;
        case '$': out += "\\'24"; break;
        case ';': out += "\\'3b"; break;
        default: out += c;
      }
    }
    if (end < in.size()) AppendInAnyFont(out, static_cast<unsigned char>(in[end]));
    // i lands on the byte just appended (or at the end), and the loop's ++i steps behind it.
    i = end;
  }
  return CString(std::string_view(out));
}

CString InAnyFont(std::string_view rtf) {
  std::string out;
  out.reserve(rtf.size() + 8);
  for (const char c : rtf) {
    if (static_cast<unsigned char>(c) < 0x80)
      out += c;
    else
      AppendInAnyFont(out, static_cast<unsigned char>(c));
  }
  return CString(std::string_view(out));
}

CString FormulaNumberText(double value) {
  // 400 bytes hold any double in fixed notation; the longest text, that of the smallest subnormal,
  // takes about 330 characters.
  char buffer[400];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (ec != std::errc()) return CString("0");
  return CString(std::string_view(buffer, static_cast<size_t>(end - buffer)));
}

long WholePart(double value) {
  if (std::isnan(value)) return 0;
  // Where long has 64 bits, LONG_MAX rounds up when converted to double, so >= catches every value
  // the cast could not hold; the cast truncates toward zero (-2.7 gives -2).
  if (value >= static_cast<double>(LONG_MAX)) return LONG_MAX;
  if (value <= static_cast<double>(LONG_MIN)) return LONG_MIN;
  return static_cast<long>(value);
}

}  // namespace rtfengine
