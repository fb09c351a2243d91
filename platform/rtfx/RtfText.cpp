#include "platform/rtfx/detail/RtfText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/win/winplat_numbers.h"

namespace rtfx {
namespace {

const char kHex[] = "0123456789abcdef";

void AppendHexByte(std::string& out, unsigned char c) {
  out += "\\'";
  out += kHex[c >> 4];
  out += kHex[c & 15];
}

// Bytes that a fragment copies as they are: all but the backslash, the braces, the zero byte and those above 127.
struct PlainBytes {
  bool plain[256];
};

constexpr PlainBytes MakePlainBytes() {
  PlainBytes t{};
  for (int c = 1; c < 128; ++c) t.plain[c] = c != '\\' && c != '{' && c != '}';
  return t;
}

constexpr PlainBytes kPlainBytes = MakePlainBytes();

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string EscapePlainText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += ch;
    } else if (c > 127) {
      AppendHexByte(out, c);
    } else if (c == '\t') {
      out += "\\tab ";
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;  // CR LF is one line end
      out += "\\line ";
    } else if (c >= 32) {
      out += ch;
    }
  }
  return out;
}

std::string SanitizeFragment(std::string_view rtf) {
  std::string out;
  AppendSanitizedFragment(rtf, out);
  return out;
}

void AppendSanitizedFragment(std::string_view rtf, std::string& out) {
  out.reserve(out.size() + rtf.size() + 8);
  size_t depth = 0;
  size_t i = 0;
  const size_t n = rtf.size();
  while (i < n && rtf[i] != '\0') {
    if (kPlainBytes.plain[static_cast<unsigned char>(rtf[i])]) {  // a run of plain text in one step
      size_t j = i + 1;
      while (j < n && kPlainBytes.plain[static_cast<unsigned char>(rtf[j])]) ++j;
      out.append(rtf.substr(i, j - i));
      i = j;
      continue;
    }
    const char ch = rtf[i];
    const unsigned char c = static_cast<unsigned char>(ch);
    if (ch == '\\') {
      if (i + 1 >= n || rtf[i + 1] == '\0') {  // lone backslash at the end
        ++i;
        continue;
      }
      const char next = rtf[i + 1];
      if (IsAsciiLetter(next)) {
        size_t j = i + 1;
        while (j < n && IsAsciiLetter(rtf[j])) ++j;
        const std::string_view word = rtf.substr(i + 1, j - i - 1);
        size_t k = j;
        if (k < n && rtf[k] == '-') ++k;
        const size_t digitsStart = k;
        while (k < n && IsAsciiDigit(rtf[k])) ++k;
        if (k == digitsStart) k = j;  // a "-" without digits is not part of the word
        long param = 0;  // read only where it counts
        if (k > j && word == "bin") winplat::ReadLeadingLong(rtf.substr(j, k - j), param);
        if (k < n && rtf[k] == ' ') ++k;  // the delimiting blank belongs to the word
        if (word == "bin" && param > 0) {
          // Raw binary data follows: copied unchanged. A count beyond the text would make a reader take
          // what follows the fragment as data: it becomes the count of the bytes there are.
          const size_t len = std::min(static_cast<size_t>(param), n - k);
          out += "\\bin" + std::to_string(len) + " ";
          out.append(rtf.substr(k, len));
          i = k + len;
          continue;
        }
        out.append(rtf.substr(i, k - i));
        i = k;
        continue;
      }
      if (next == '\'') {
        if (i + 3 < n && std::isxdigit(static_cast<unsigned char>(rtf[i + 2])) &&
            std::isxdigit(static_cast<unsigned char>(rtf[i + 3]))) {
          out.append(rtf.substr(i, 4));
          i += 4;
        } else {  // broken hex escape: keep the text, not the escape
          out += "\\\\'";
          i += 2;
        }
        continue;
      }
      if (static_cast<unsigned char>(next) > 127) {  // not a control symbol: a literal backslash
        out += "\\\\";
        ++i;
        continue;
      }
      out += ch;
      out += next;
      i += 2;
      continue;
    }
    if (ch == '{') {
      ++depth;
      out += ch;
    } else if (ch == '}') {
      if (depth > 0) {
        --depth;
        out += ch;
      }
    } else if (c > 127) {
      AppendHexByte(out, c);
    } else {
      out += ch;
    }
    ++i;
  }
  out.append(depth, '}');
}

std::string HexLines(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2 + bytes.size() / 64 + 1);
  size_t col = 0;
  for (char ch : bytes) {
    const unsigned char c = static_cast<unsigned char>(ch);
    out += kHex[c >> 4];
    out += kHex[c & 15];
    col += 2;
    if (col == 128) {
      out += '\n';
      col = 0;
    }
  }
  if (col != 0) out += '\n';
  return out;
}

long CmToTwips(double cm) { return std::lround(cm * 567.0); }

}  // namespace rtfx
