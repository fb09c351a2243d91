/*
 * Splits RTF text into tokens from a running position and uses them to find where a group closes
 * and which word names it. Next reads braces, text runs, hex escapes, symbols and control words
 * with optional numeric parameters. GroupEnd and GroupKeyword each start a fresh lexer at an
 * opening brace.
 */
#include "platform/rtfx/detail/RtfLexer.h"

#include <algorithm>

namespace rtfx {
namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// RTF words are at most 32 letters and their numbers at most 10 digits; longer runs are read as text.
constexpr size_t kMaxWord = 32;
constexpr size_t kMaxDigits = 10;

}  // namespace

RtfToken RtfLexer::Next() {
  RtfToken t;
  const size_t n = m_rtf.size();
  t.begin = m_at;
  if (m_at >= n) {
    t.end = n;
    return t;
  }
  const char c = m_rtf[m_at];
  if (c == '{' || c == '}') {
    t.type = c == '{' ? RtfToken::kOpen : RtfToken::kClose;
    t.end = ++m_at;
    return t;
  }
  if (c != '\\') {
    // A text run stops before any brace or backslash, so "ab{c" gives the text "ab", then an open
    // token.
    size_t j = m_at;
    while (j < n && m_rtf[j] != '{' && m_rtf[j] != '}' && m_rtf[j] != '\\') ++j;
    t.type = RtfToken::kText;
    t.end = m_at = j;
    return t;
  }
  if (m_at + 1 >= n) {  // a lone backslash at the end
    t.type = RtfToken::kSymbol;
    t.end = m_at = n;
    return t;
  }
  const char next = m_rtf[m_at + 1];
  // A \'hh escape needs both hex digits; a cut-off "\'4" is read as the symbol "\'" followed by
  // text.
  if (next == '\'' && m_at + 3 < n && HexValue(m_rtf[m_at + 2]) >= 0 && HexValue(m_rtf[m_at + 3]) >= 0) {
    t.type = RtfToken::kHex;
    t.hex = static_cast<unsigned char>(HexValue(m_rtf[m_at + 2]) * 16 + HexValue(m_rtf[m_at + 3]));
    t.end = m_at = m_at + 4;
    return t;
  }
  if (!IsLetter(next)) {
    t.type = RtfToken::kSymbol;
    t.end = m_at = m_at + 2;
    return t;
  }
  // A run of more than kMaxWord letters ends the word there, and the remaining letters become
  // text.
  size_t j = m_at + 1;
  while (j < n && IsLetter(m_rtf[j]) && j - m_at - 1 < kMaxWord) ++j;
  t.type = RtfToken::kWord;
  t.word = m_rtf.substr(m_at + 1, j - m_at - 1);
  // For "\margl-1418 " the word is "margl", paramBegin is at the "-" and param is -1418. One
  // following space is taken as the delimiter.
  size_t k = j;
  if (k < n && m_rtf[k] == '-') ++k;
  const size_t digits = k;
  while (k < n && IsDigit(m_rtf[k]) && k - digits < kMaxDigits) ++k;
  if (k > digits) {
    t.hasParam = true;
    t.paramBegin = j;
    t.paramEnd = k;
    long value = 0;
    for (size_t i = digits; i < k; ++i) value = value * 10 + (m_rtf[i] - '0');
    t.param = m_rtf[j] == '-' ? -value : value;
  } else {
    k = j;  // a "-" without digits is not part of the word
  }
  if (k < n && m_rtf[k] == ' ') ++k;
  // \bin passes over its parameter's count of raw bytes, clipped to what remains.
  if (t.word == "bin" && t.hasParam && t.param > 0) k += std::min(static_cast<size_t>(t.param), n - k);
  t.end = m_at = k;
  return t;
}

// Counts nested braces and returns the offset just past the brace that closes the group. An
// unclosed group runs to the end of the text.
size_t GroupEnd(std::string_view rtf, size_t open) {
  RtfLexer lexer(rtf, open);
  size_t depth = 0;
  for (RtfToken t = lexer.Next(); t.type != RtfToken::kEnd; t = lexer.Next()) {
    if (t.type == RtfToken::kOpen) {
      ++depth;
    } else if (t.type == RtfToken::kClose) {
      if (depth <= 1) return t.end;
      --depth;
    }
  }
  return rtf.size();
}

std::string_view GroupKeyword(std::string_view rtf, size_t open) {
  RtfLexer lexer(rtf, open);
  RtfToken t = lexer.Next();
  if (t.type != RtfToken::kOpen) return {};
  t = lexer.Next();
  while (t.type == RtfToken::kText && rtf.substr(t.begin, t.end - t.begin).find_first_not_of(" \r\n") ==
                                          std::string_view::npos)
    t = lexer.Next();
  if (t.type == RtfToken::kSymbol && rtf.substr(t.begin, t.end - t.begin) == "\\*") t = lexer.Next();
  return t.type == RtfToken::kWord ? t.word : std::string_view();
}

}  // namespace rtfx
