// The one walk of the formula engine over RTF text by its plain-text rules, with the hooks its readers
// need, and the search for control words with the reading of their numbers.
#pragma once

#include <array>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace rtfengine {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The plain-text rules of the engine, read by one walk (WalkRtfText) that tells a visitor what it finds:
// a backslash not followed by a second one starts a control run, which reaches up to and including the
// first blank or line feed; a "{" ends it too and is then read as an ordinary character. A character
// written as "\uN" is a control run of its own: the word, the blank that may end it and its fallback
// (\ucN characters, 1 unless a "\ucN" earlier in the text says otherwise; an "\'hh" counts as one, line
// ends are passed over, a brace or another control word ends it early); a control run before it ends at
// its backslash. Outside control runs "[" starts a bracketed part that reaches up to and including its
// "]". An escaped backslash ("\\") outside bracketed parts is kept as one backslash; every other character
// outside both is kept.

// A control run as the walk reads it.
struct ControlRun {
  size_t start;    // its backslash
  size_t end;      // behind it: behind the blank or line feed that ends it, at the "{" or "\uN" that ends it,
                   // behind a "\uN" character's fallback, or the stop
  char endsWith;   // ' ' or '\n' (read with the run; ' ' too for the "l" of a "\cell "), '{' (read again
                   // behind it), '\\' (a "\uN" character follows, or the run is one), 0 when the stop cuts
                   // the run
  bool inBracket;  // inside a bracketed part
  char32_t unicode = 0;  // the character of a run written as "\uN" (a surrogate pair read as one), else 0;
                         // such a run is cut (endsWith 0) also where the text ends before its fallback does
};

// The hooks of WalkRtfText with what they do by default (nothing); a visitor derives from it and hides
// the ones it needs. The walk calls them statically: a hook left out costs nothing.
struct PlainTextVisitor {
  // "\cell " reads as "\cel" and two blanks, so that a cell boundary leaves one blank: the "l" ends the
  // control run, or, outside one (behind an escaped backslash), is read as a blank (Blank).
  static constexpr bool kCellBlank = false;
  // Characters the plain text keeps as they stand: [from, to). An escaped backslash is its first one.
  void Text(size_t, size_t) {}
  // The "l" of a "\cell " read as a blank outside control runs (kCellBlank only).
  void Blank(size_t) {}
  void Control(const ControlRun&) {}
  // A "[" outside control runs and bracketed parts: 0 when it opens a bracketed part; otherwise the
  // visitor has read the text from there as something else and the walk goes on at the offset returned.
  size_t Open(size_t) { return 0; }
  // A bracketed part: its "[" at open, end behind its "]" (the stop when none ends it).
  void Bracket(size_t, size_t) {}
};

namespace walk {

// The first of the characters Cs in [from, stop), stop when there is none; 16 bytes at a time with SSE2
// (data[0, stop) is read, the last 16 bytes before stop at once).
template <char... Cs>
inline size_t FindFirstOf(const char* data, size_t from, size_t stop) {
#ifdef __SSE2__
  const auto hits = [data](size_t at) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    __m128i any = _mm_setzero_si128();
    ((any = _mm_or_si128(any, _mm_cmpeq_epi8(chunk, _mm_set1_epi8(Cs)))), ...);
    return static_cast<unsigned>(_mm_movemask_epi8(any));
  };
  for (; from + 16 <= stop; from += 16) {
    const unsigned found = hits(from);
    if (found) return from + static_cast<size_t>(std::countr_zero(found));
  }
  if (from < stop && stop >= 16) {
    const size_t at = stop - 16;
    const unsigned found = hits(at) & (~0u << (from - at));
    return found ? at + static_cast<size_t>(std::countr_zero(found)) : stop;
  }
#endif
  for (; from < stop; ++from)
    if (((data[from] == Cs) || ...)) return from;
  return stop;
}

// Whether the "l" at i is the last letter of a "\cell " (kCellBlank).
inline bool IsCellL(const char* data, size_t n, size_t i) {
  return i >= 4 && i + 1 < n && data[i + 1] == ' ' && std::memcmp(data + i - 4, "\\cel", 4) == 0;
}

}  // namespace walk

// Whether the word "\par" at the backslash at p ends a paragraph for the formula scan: it does whatever
// follows it (a line end, its delimiting blank, another control word, text), as it does for the engine; only
// a longer word ("\pard") is none.
inline bool IsParagraphEnd(std::string_view text, size_t p) {
  if (text.compare(p, 4, "\\par") != 0) return false;
  const size_t q = p + 4;
  return q >= text.size() || !IsLetter(text[q]);
}

// Where the formula piece behind the paragraph end "\par" at p begins: behind the word's number, the blank
// that delimits it and the line ends (CR LF, LF or CR) that follow; at the word itself where nothing delimits
// it from what follows (another control word, text), so that what a calculation writes at the piece's start
// and takes out again never joins the word.
inline size_t BehindParagraphEnd(std::string_view text, size_t p) {
  const size_t n = text.size();
  size_t q = p + 4;
  if (q + 1 < n && text[q] == '-' && IsDigit(text[q + 1])) ++q;
  while (q < n && IsDigit(text[q])) ++q;
  if (q < n && text[q] == ' ')
    ++q;
  else if (q < n && text[q] != '\r' && text[q] != '\n')
    return p;
  while (q < n && (text[q] == '\r' || text[q] == '\n')) ++q;
  return q;
}

// Whether a character written as "\uN" (N with an optional minus sign) begins at the backslash at i.
inline bool IsUnicodeWord(std::string_view text, size_t i) {
  const size_t n = text.size();
  if (i + 2 >= n || text[i + 1] != 'u') return false;
  return IsDigit(text[i + 2]) || (text[i + 2] == '-' && i + 3 < n && IsDigit(text[i + 3]));
}

// Where the control run that goes on at `from` ends: the offset of the blank, line feed or "{" that ends
// it, or of the unescaped backslash of a "\uN" inside it (with kCell also the "l" of a "\cell ", see
// PlainTextVisitor::kCellBlank); `stop` when none does.
template <bool kCell = false>
inline size_t ControlRunEnd(std::string_view text, size_t from, size_t stop) {
  // The bytes that need a closer look: those that can end the run, and the backslash.
  static constexpr std::array<bool, 256> kLook = [] {
    std::array<bool, 256> look{};
    for (const unsigned char c : {' ', '\n', '{', '\\'}) look[c] = true;
    look['l'] = kCell;
    return look;
  }();
  const char* const data = text.data();
  size_t backslashes = 0;  // the backslashes right before j inside the run
  for (size_t j = from; j < stop; ++j) {
    const char c = data[j];
    if (!kLook[static_cast<unsigned char>(c)]) {
      backslashes = 0;
      continue;
    }
    if (c == ' ' || c == '\n' || c == '{') return j;
    if (kCell && c == 'l') {
      if (walk::IsCellL(data, text.size(), j)) return j;
      backslashes = 0;
      continue;
    }
    if (backslashes % 2 == 0 && IsUnicodeWord(text, j)) return j;
    ++backslashes;
  }
  return stop;
}

namespace walk {

inline bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The "\uN" character at the backslash at i with its fallback of uc characters (see the rules above); a high
// surrogate followed by a low one is read as one character. end is behind the run; unicode is 0 for a lone
// surrogate and for a value of 0; complete is false when the text ends before the fallback does.
struct UnicodeChar {
  size_t end;
  char32_t unicode;
  bool complete;
};

inline UnicodeChar ReadUnicodeUnit(std::string_view text, size_t i, int uc, long long& value) {
  const size_t n = text.size();
  size_t q = i + 2;
  const bool negative = text[q] == '-';
  if (negative) ++q;
  value = 0;
  while (q < n && IsDigit(text[q])) {
    if (value < 1000000) value = value * 10 + (text[q] - '0');
    ++q;
  }
  if (negative) value = -value;
  if (value < 0) value += 65536;
  if (value < 0 || value > 0xFFFF) value = 0;
  if (q < n && text[q] == ' ') ++q;
  int left = uc;
  while (left > 0 && q < n) {
    const char c = text[q];
    if (c == '\r' || c == '\n') {
      ++q;
    } else if (c == '{' || c == '}') {
      break;
    } else if (c == '\\') {
      if (q + 3 >= n || text[q + 1] != '\'' || !IsHex(text[q + 2]) || !IsHex(text[q + 3])) break;
      q += 4;
      --left;
    } else {
      ++q;
      --left;
    }
  }
  return UnicodeChar{q, 0, left == 0 || q < n};
}

inline UnicodeChar ReadUnicodeChar(std::string_view text, size_t i, int uc) {
  long long high = 0;
  UnicodeChar read = ReadUnicodeUnit(text, i, uc, high);
  if (high >= 0xD800 && high <= 0xDBFF) {
    long long low = 0;
    if (!IsUnicodeWord(text, read.end)) return read;
    const UnicodeChar second = ReadUnicodeUnit(text, read.end, uc, low);
    if (low < 0xDC00 || low > 0xDFFF) return read;
    return UnicodeChar{second.end, static_cast<char32_t>(0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00)),
                       second.complete};
  }
  if (high >= 0xDC00 && high <= 0xDFFF) return read;
  read.unicode = static_cast<char32_t>(high);
  return read;
}

// The fallback count a control run sets with "\ucN" (its last one, at most 16), `uc` when it holds none.
// (Runs are a few bytes long: a loop over them costs less than a library search.)
inline int RunUnicodeSkip(std::string_view run, int uc) {
  const char* const d = run.data();
  for (size_t k = 0; k + 3 < run.size(); ++k) {
    if (d[k] != '\\' || d[k + 1] != 'u' || d[k + 2] != 'c') continue;
    size_t q = k + 3;
    k += 2;
    if (!IsDigit(run[q])) continue;
    int value = 0;
    while (q < run.size() && IsDigit(run[q])) {
      if (value < 100) value = value * 10 + (run[q] - '0');
      ++q;
    }
    uc = value < 16 ? value : 16;
  }
  return uc;
}

}  // namespace walk

// Walks the text by the plain-text rules up to `end` (an escaped backslash may reach past it) and calls
// the visitor's hooks in text order; the result tells whether the walk stopped inside a control run.
template <class Visitor>
bool WalkRtfText(std::string_view text, Visitor& visitor, size_t end = std::string_view::npos) {
  constexpr bool kCell = Visitor::kCellBlank;
  const char* const data = text.data();
  const size_t n = text.size();
  const size_t stop = end < n ? end : n;
  bool inBracket = false;
  size_t open = 0;  // the "[" of the bracketed part
  int uc = 1;       // the fallback count of "\uN" characters
  size_t i = 0;
  while (i < stop) {
    const char c = data[i];
    if (c == '\\') {
      if (i + 1 < n && data[i + 1] == '\\') {
        if (!inBracket) visitor.Text(i, i + 1);
        i += 2;
        continue;
      }
      if (IsUnicodeWord(text, i)) {
        const walk::UnicodeChar u = walk::ReadUnicodeChar(text, i, uc);
        if (u.end > stop || !u.complete) {
          visitor.Control(ControlRun{i, stop, 0, inBracket, u.unicode});
          if (inBracket) visitor.Bracket(open, stop);
          return true;
        }
        visitor.Control(ControlRun{i, u.end, '\\', inBracket, u.unicode});
        i = u.end;
        continue;
      }
      size_t j = ControlRunEnd<kCell>(text, i + 1, stop);
      const char endsWith = j == stop ? 0 : data[j] == 'l' ? ' ' : data[j];
      uc = walk::RunUnicodeSkip(text.substr(i, j - i), uc);
      if (endsWith == 0) {
        visitor.Control(ControlRun{i, stop, 0, inBracket});
        if (inBracket) visitor.Bracket(open, stop);
        return true;
      }
      if (endsWith != '{' && endsWith != '\\') ++j;
      visitor.Control(ControlRun{i, j, endsWith, inBracket});
      i = j;
      continue;
    }
    if (inBracket) {
      const size_t k = walk::FindFirstOf<']', '\\'>(data, i, stop);
      if (k < stop && data[k] == ']') {
        visitor.Bracket(open, k + 1);
        inBracket = false;
        i = k + 1;
      } else {
        i = k;
      }
      continue;
    }
    if (c == '[') {
      const size_t resume = visitor.Open(i);
      if (resume > i) {
        i = resume;
        continue;
      }
      inBracket = true;
      open = i++;
      continue;
    }
    // Ordinary text up to the next character that means something, handed over in one piece.
    const size_t from = i;
    for (;;) {
      const size_t k = kCell ? walk::FindFirstOf<'\\', '[', 'l'>(data, i + 1, stop)
                             : walk::FindFirstOf<'\\', '['>(data, i + 1, stop);
      if (kCell && k < stop && data[k] == 'l') {
        if (!walk::IsCellL(data, n, k)) {
          i = k;
          continue;
        }
        visitor.Text(from, k);
        visitor.Blank(k);
        i = k + 1;
        break;
      }
      visitor.Text(from, k);
      i = k;
      break;
    }
  }
  if (inBracket) visitor.Bracket(open, stop);
  return false;
}

// The characters a control run passes over, which the plain text therefore drops, as RTF reads them, in text
// order: a character written as "\'hh" (its code page 1252 byte), an escaped "}" or backslash, a no-break
// space ("\~", 0xA0), and text behind a control word or symbol ("\b0x", "\'b2/8"); control words with their
// numbers, other control symbols and line ends hold none, nor does a "\uN" character's run (its fallback is
// read with it). With `delimiterBlank`, the blank that ends the run is a character too unless it delimits a
// control word ("\'e4hlt: " holds "hlt: "). Calls keep(character, offset) with the offset where the character
// is written (the backslash of an escape); keep returns whether to go on.
template <class Keep>
void RunCharacters(std::string_view text, const ControlRun& run, Keep&& keep, bool delimiterBlank = false) {
  if (IsUnicodeWord(text, run.start)) return;  // a lone surrogate too (unicode 0)
  const size_t end = run.endsWith == ' ' || run.endsWith == '\n' ? run.end - 1 : run.end;
  bool word = false;  // the last thing read is a control word
  size_t i = run.start;
  while (i < end) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    word = false;
    if (c != '\\') {
      if (!keep(static_cast<unsigned char>(c), i)) return;
      ++i;
      continue;
    }
    if (i + 1 >= end) return;
    const char symbol = text[i + 1];
    if (IsLetter(symbol)) {
      i += 2;
      while (i < end && IsLetter(text[i])) ++i;
      if (i < end && text[i] == '-') ++i;
      while (i < end && IsDigit(text[i])) ++i;
      word = true;
      continue;
    }
    if (symbol == '\'') {
      if (i + 3 < end && walk::IsHex(text[i + 2]) && walk::IsHex(text[i + 3])) {
        const auto hex = [](char h) { return IsDigit(h) ? h - '0' : (h | 0x20) - 'a' + 10; };
        if (!keep(static_cast<unsigned char>(hex(text[i + 2]) * 16 + hex(text[i + 3])), i)) return;
        i += 4;
        continue;
      }
    } else if (symbol == '}' || symbol == '\\') {
      if (!keep(static_cast<unsigned char>(symbol), i)) return;
    } else if (symbol == '~') {
      if (!keep(static_cast<unsigned char>(0xA0), i)) return;
    }
    i += 2;
  }
  if (delimiterBlank && run.endsWith == ' ' && !word && end < text.size() && text[end] == ' ') keep(' ', end);
}

// The first character that a control run passes over (see RunCharacters); -1 when there is none.
inline int DroppedCharacter(std::string_view text, const ControlRun& run) {
  int first = -1;
  RunCharacters(text, run, [&first](unsigned char c, size_t) {
    first = c;
    return false;
  });
  return first;
}

// Calls keep(offset, character) for every character the plain text keeps (an escaped backslash as one
// backslash at the offset of its first one), up to `end`; the result tells whether the walk stopped
// inside a control run.
template <class Keep>
bool WalkPlainText(std::string_view text, Keep&& keep, size_t end = std::string_view::npos) {
  struct Keeper : PlainTextVisitor {
    std::string_view text;
    Keep& keep;
    Keeper(std::string_view t, Keep& k) : text(t), keep(k) {}
    void Text(size_t from, size_t to) {
      for (size_t i = from; i < to; ++i) keep(i, text[i]);
    }
  } keeper(text, keep);
  return WalkRtfText(text, keeper, end);
}

// Whether the text ends in a "\uN" character whose fallback it cuts short: what is appended would be read as
// the fallback, unless a brace comes first.
inline bool EndsInUnicodeFallback(std::string_view text) {
  struct Last : PlainTextVisitor {
    bool open = false;
    const std::string_view text;
    explicit Last(std::string_view t) : text(t) {}
    // A lone surrogate reads as no character (unicode 0), and its fallback is read all the same.
    void Control(const ControlRun& run) { open = run.endsWith == 0 && IsUnicodeWord(text, run.start); }
  } last(text);
  return WalkRtfText(text, last) && last.open;
}

namespace walk {

// The offsets of the character c among the 64 bytes at block (fewer where the text ends), bit k for
// block + k; 16 bytes at a time with SSE2.
inline uint64_t BlockMask(const char* data, size_t n, size_t block, char c) {
  uint64_t found = 0;
  const char* const p = data + block;
#ifdef __SSE2__
  if (block + 64 <= n) {
    const __m128i wanted = _mm_set1_epi8(c);
    const auto part = [p, wanted](int k) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
      return uint64_t{static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, wanted)))} << (16 * k);
    };
    return part(0) | part(1) | part(2) | part(3);
  }
#endif
  const size_t count = n - block < 64 ? n - block : 64;
  for (size_t k = 0; k < count; ++k)
    if (p[k] == c) found |= uint64_t{1} << k;
  return found;
}

}  // namespace walk

// Control words as a search for them reads the text: every backslash that is not part of an escaped
// backslash ("\\") begins one, wherever it stands (inside control runs and bracketed parts too).
// Calls word(p) for each, p its backslash, in text order; word returns the offset the search goes on from
// (behind p). The text is read 64 bytes at a time: backslashes(block) is the mask of the backslashes of
// the bytes at block (see walk::BlockMask), asked once for every block in ascending order.
template <class Backslashes, class Word>
void ScanControlWords(std::string_view text, Backslashes&& backslashes, Word&& word) {
  const char* const data = text.data();
  const size_t n = text.size();
  size_t from = 0;  // the search goes on from here
  for (size_t block = 0; block < n; block += 64) {
    uint64_t found = backslashes(block);
    if (from > block) found = from - block >= 64 ? 0 : found & (~uint64_t{0} << (from - block));
    // A backslash that ends the text begins nothing.
    if (n - block <= 64) found &= ~(uint64_t{1} << (n - 1 - block));
    while (found) {
      const size_t p = block + static_cast<size_t>(std::countr_zero(found));
      from = data[p + 1] == '\\' ? p + 2 : word(p);
      if (from == p + 1) {
        found &= found - 1;
        continue;
      }
      if (from - block >= 64) break;
      found &= ~uint64_t{0} << (from - block);
    }
  }
}

template <class Word>
void ScanControlWords(std::string_view text, Word&& word) {
  ScanControlWords(
      text, [text](size_t block) { return walk::BlockMask(text.data(), text.size(), block, '\\'); }, word);
}

// The number whose digits stand at text[pos..] (saturating at INT_MAX); pos moves behind them.
inline int ReadDigits(std::string_view text, size_t& pos) {
  long long value = 0;
  while (pos < text.size() && IsDigit(text[pos])) {
    if (value < INT_MAX) value = value * 10 + (text[pos] - '0');
    ++pos;
  }
  return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

}  // namespace rtfengine
