// The RTF tokeniser every reader of RTF text walks it with: group braces, control words with their numbers,
// control symbols, \'hh bytes and runs of text.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace richedit {

// The letters of a control word that count, and the digits of its number.
constexpr size_t kRtfMaxWordLetters = 32;
constexpr size_t kRtfMaxParamDigits = 10;
// A number read whole stops growing beyond this.
constexpr long long kRtfMaxParam = 100000000000LL;

namespace detail {
// The bytes that end a run of text: for every tokeniser, and for a reader also.
constexpr unsigned char kEndsText = 1, kEndsReaderText = 2;
struct TextStops {
  unsigned char of[256] = {};
  constexpr TextStops() {
    for (unsigned char c : {'{', '}', '\\'}) of[c] = kEndsText;
    for (unsigned char c : {'\r', '\n', '\0'}) of[c] = kEndsReaderText;
  }
};
inline constexpr TextStops kTextStops;
}  // namespace detail

struct RtfToken {
  enum Type { kEnd, kOpen, kClose, kWord, kSymbol, kHex, kText };
  Type type = kEnd;
  size_t begin = 0, end = 0;  // the token's bytes; a word includes its delimiting blank and, for a walker,
                              // the data of "\bin"
  std::string_view word;      // kWord: the letters (at most kRtfMaxWordLetters)
  bool hasParam = false;      // kWord: a number follows the letters
  long long param = 0;
  size_t paramBegin = 0, paramEnd = 0;  // kWord with a number: its digits (with the sign)
  unsigned char hex = 0;      // kHex: the byte
};

class RtfTokenizer {
 public:
  // kWalker, for walking a text without building a document: a word stops at kRtfMaxWordLetters letters
  // and its number at kRtfMaxParamDigits digits, what follows being text; the data of "\bin" is part of the
  // word's token. kReader, for the document readers: a word and its number are read whole (the word known by
  // its first letters, the number growing no further than kRtfMaxParam); the reader passes over "\bin" data.
  enum Mode { kWalker, kReader };

  explicit RtfTokenizer(std::string_view rtf, size_t from = 0, Mode mode = kWalker)
      : m_rtf(rtf), m_at(from), m_reader(mode == kReader) {}

  // The next token; kEnd at the end of the text. Text runs up to the next brace or backslash; for a reader
  // also up to the next line end or NUL, each of which is a text token of its own.
  [[gnu::always_inline]] RtfToken Next() {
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
      size_t j = m_at + 1;
      if (!m_reader || (c != '\r' && c != '\n' && c != '\0')) {
        const unsigned char stop = m_reader ? detail::kEndsText | detail::kEndsReaderText : detail::kEndsText;
        while (j < n && !(detail::kTextStops.of[static_cast<unsigned char>(m_rtf[j])] & stop)) ++j;
      }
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
    if (!IsLetter(next)) {
      // \'hh is a byte; without two hex digits, "\'" is a symbol of its own.
      if (next == '\'' && m_at + 3 < n && HexValue(m_rtf[m_at + 2]) >= 0 && HexValue(m_rtf[m_at + 3]) >= 0) {
        t.type = RtfToken::kHex;
        t.hex = static_cast<unsigned char>(HexValue(m_rtf[m_at + 2]) * 16 + HexValue(m_rtf[m_at + 3]));
        t.end = m_at = m_at + 4;
        return t;
      }
      t.type = RtfToken::kSymbol;
      t.end = m_at = m_at + 2;
      return t;
    }
    const size_t maxLetters = m_reader ? n : kRtfMaxWordLetters;
    const size_t maxDigits = m_reader ? n : kRtfMaxParamDigits;
    size_t j = m_at + 1;
    while (j < n && IsLetter(m_rtf[j]) && j - m_at - 1 < maxLetters) ++j;
    t.type = RtfToken::kWord;
    t.word = m_rtf.substr(m_at + 1, std::min(j - m_at - 1, kRtfMaxWordLetters));
    size_t k = j;
    if (k + 1 < n && m_rtf[k] == '-' && IsDigit(m_rtf[k + 1])) ++k;  // a "-" without digits is no part of it
    const size_t digits = k;
    long long value = 0;
    for (; k < n && IsDigit(m_rtf[k]) && k - digits < maxDigits; ++k)
      if (value < kRtfMaxParam) value = value * 10 + (m_rtf[k] - '0');
    if (k > digits) {
      t.hasParam = true;
      t.paramBegin = j;
      t.paramEnd = k;
      t.param = digits > j ? -value : value;
    }
    if (k < n && m_rtf[k] == ' ') ++k;
    m_at = k;
    if (!m_reader && t.hasParam && t.word == "bin") TakeBinary(t.param);
    t.end = m_at;
    return t;
  }

  // The data of "\bin" just read (its number of bytes), passed over: none for a negative count, and none for
  // a count that runs past the end of the text, which is no binary data of that length (the reading goes on
  // behind the word).
  std::string_view TakeBinary(long long count) {
    if (!BinaryWithinText(count)) return {};
    const size_t at = m_at;
    m_at += static_cast<size_t>(count);
    return m_rtf.substr(at, static_cast<size_t>(count));
  }

  // Whether `count` bytes from the position are within the text.
  bool BinaryWithinText(long long count) const {
    return count > 0 && m_at <= m_rtf.size() && static_cast<unsigned long long>(count) <= m_rtf.size() - m_at;
  }

  size_t Position() const { return m_at; }
  // Goes on reading at `at` (behind a group or data the caller passed over).
  void Seek(size_t at) { m_at = std::min(at, m_rtf.size()); }

  static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  static int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

 private:
  std::string_view m_rtf;
  size_t m_at;
  bool m_reader;
};

class RtfBinaryCheck;

// The offset just behind the group that opens at `open` (a "{"), or the text's size when it does not close;
// `closed`, when given, tells which. With `check`, the data of a "\bin" inside is passed over only where
// the check finds it binary data (`outer`: the groups open around the group); `refused`, when given, is then
// the offset of the first "\bin" whose data was not, and stays as it was when there is none.
inline size_t RtfGroupEnd(std::string_view rtf, size_t open, bool* closed = nullptr, RtfBinaryCheck* check = nullptr,
                          size_t outer = 0, size_t* refused = nullptr);

// Decides whether the data that a "\bin" claims is binary data: its bytes end inside the text, and read with
// them passed over, the text closes the groups open around the word before it ends. A count that runs past
// its group's end reads the text behind the group as data, and leaves the groups around it open. Once data
// was found so, every "\bin" that a reading meets later on the same way is too (the text behind it closed
// every group), and is not walked again.
// The walks of one check share a budget of a few times the text's length: a text of many "\bin" words
// whose groups never close would otherwise be walked to its end once for each word. With the budget spent, the
// data of a further word is none (its word is read on behind and named, as any refused one).
class RtfBinaryCheck {
 public:
  explicit RtfBinaryCheck(std::string_view rtf) : m_rtf(rtf), m_budget(4 * rtf.size() + (size_t{1} << 20)) {}

  // The "\bin" whose `count` bytes begin at `data`, with `open` groups around it.
  bool Fits(size_t data, long long count, size_t open) {
    if (count <= 0) return true;  // no data
    if (data > m_rtf.size() || static_cast<unsigned long long>(count) > m_rtf.size() - data) return false;
    if (m_fitsFrom != kNone && data >= m_fitsFrom) return true;
    if (!ClosesGroups(data + static_cast<size_t>(count), open)) return false;
    m_fitsFrom = data;
    return true;
  }

 private:
  static constexpr size_t kNone = static_cast<size_t>(-1);

  // Whether the text from `at` closes `open` groups before it ends (data of a further "\bin" passed over
  // where it ends inside the text).
  bool ClosesGroups(size_t at, size_t open) {
    if (open == 0) return true;
    RtfTokenizer tokens(m_rtf, at, RtfTokenizer::kReader);
    size_t depth = open;
    bool closes = false;
    for (RtfToken t = tokens.Next(); t.type != RtfToken::kEnd; t = tokens.Next()) {
      if (tokens.Position() - at > m_budget) break;
      if (t.type == RtfToken::kWord && t.hasParam && t.word == "bin") {
        tokens.TakeBinary(t.param);
      } else if (t.type == RtfToken::kOpen) {
        ++depth;
      } else if (t.type == RtfToken::kClose && --depth == 0) {
        closes = true;
        break;
      }
    }
    const size_t walked = tokens.Position() - at;
    m_budget = walked < m_budget ? m_budget - walked : 0;
    return closes;
  }

  std::string_view m_rtf;
  size_t m_budget;  // bytes the walks may still go
  size_t m_fitsFrom = kNone;  // the data of a "\bin" found binary data
};

inline size_t RtfGroupEnd(std::string_view rtf, size_t open, bool* closed, RtfBinaryCheck* check, size_t outer,
                          size_t* refused) {
  RtfTokenizer tokens(rtf, open, RtfTokenizer::kReader);
  size_t depth = 0;
  for (RtfToken t = tokens.Next(); t.type != RtfToken::kEnd; t = tokens.Next()) {
    if (t.type == RtfToken::kWord && t.hasParam && t.word == "bin") {
      if (!check || check->Fits(tokens.Position(), t.param, outer + depth)) {
        tokens.TakeBinary(t.param);
      } else if (refused && t.param > 0) {
        *refused = std::min(*refused, t.begin);
      }
    } else if (t.type == RtfToken::kOpen) {
      ++depth;
    } else if (t.type == RtfToken::kClose) {
      if (depth <= 1) {
        if (closed) *closed = true;
        return t.end;
      }
      --depth;
    }
  }
  if (closed) *closed = false;
  return rtf.size();
}

}  // namespace richedit
