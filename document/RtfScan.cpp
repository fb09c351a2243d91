#include "document/RtfScan.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "document/RtfTables.h"
#include "document/detail/RtfText.h"
#include "platform/richedit/RichText.h"
#include "platform/win/codepage.h"
#include "platform/win/winplat_numbers.h"

using rtfengine::IsDigit;
using rtfengine::View;

namespace {

constexpr size_t kNpos = std::string_view::npos;

// Symbol letters are read only in fragments shorter than this.
constexpr size_t kMaxSymbolFragment = 10000;

int Abs(int value) { return value < 0 ? -value : value; }

// The component behind `word` in a colour-table piece, 0 when it is missing.
uint32_t ColorComponent(std::string_view piece, std::string_view word) {
  const size_t found = piece.find(word);
  if (found == kNpos) return 0;
  long value = 0;
  if (winplat::ReadLeadingLong(piece.substr(found + word.size()), value) == 0) return 0;
  return static_cast<uint32_t>(value);
}

COLORREF PieceColor(std::string_view piece) {
  const uint32_t red = ColorComponent(piece, "\\red");
  const uint32_t green = ColorComponent(piece, "\\green");
  const uint32_t blue = ColorComponent(piece, "\\blue");
  return static_cast<COLORREF>(blue << 16 | green << 8 | red);
}

void ReadColors(std::string_view text, std::vector<COLORREF>& colors) {
  colors.clear();
  const size_t keyword = text.find("\\colortbl");
  if (keyword == kNpos) return;
  const size_t close = text.find('}', keyword);
  const std::string_view table = text.substr(keyword, close == kNpos ? kNpos : close - keyword + 1);
  std::string_view rest = table.substr(9);
  for (size_t semicolon; (semicolon = rest.find(';')) != kNpos; rest.remove_prefix(semicolon + 1))
    colors.push_back(PieceColor(rest.substr(0, semicolon)));
  // A final piece without ";" stops one character before the end.
  if (rest.size() > 1) colors.push_back(PieceColor(rest.substr(0, rest.size() - 1)));
}

// The position of the colour in the colour table, the last equal entry; -1 when absent.
int ColorPosition(std::string_view text, COLORREF color) {
  std::vector<COLORREF> colors;
  ReadColors(text, colors);
  for (size_t i = colors.size(); i-- > 0;)
    if (colors[i] == color) return static_cast<int>(i);
  return -1;
}

// The mask of BlankRtfControls: control runs (a "{" that ends one too) and bracketed parts become blanks.
void Blank(std::string_view text, std::string& out) {
  out.assign(text);
  struct Blanker : rtfengine::PlainTextVisitor {
    std::string& out;
    explicit Blanker(std::string& o) : out(o) {}
    void Control(const rtfengine::ControlRun& run) {
      out.replace(run.start, run.end - run.start, run.end - run.start, ' ');
      if (run.endsWith == '{') out[run.end] = ' ';
    }
    void Bracket(size_t open, size_t end) { out.replace(open, end - open, end - open, ' '); }
  } blanker(out);
  rtfengine::WalkRtfText(text, blanker);
}

// What the plain text of a formula's piece leaves out, with offsets into the plain text.
struct PlainMarks {
  std::vector<CFormula::HeldOut> heldOut;
  int bracketAt = -1;

  void Clear() {
    heldOut.clear();
    bracketAt = -1;
  }
};

// Removes every occurrence of `what` from the text; the offsets of `marks` move with the text behind them.
void RemoveAll(std::string& text, std::string_view what, PlainMarks* marks) {
  size_t pos = text.find(what);
  if (pos == std::string::npos) return;
  std::string out;
  std::vector<int> removed;
  size_t from = 0;
  for (; pos != std::string::npos; pos = text.find(what, from)) {
    out.append(text, from, pos - from);
    from = pos + what.size();
    removed.push_back(static_cast<int>(pos));
  }
  out.append(text, from, std::string::npos);
  text.swap(out);
  if (!marks) return;
  const int size = static_cast<int>(what.size());
  const auto move = [&](int& at) {
    int shift = 0;
    for (const int p : removed) shift += at > p ? std::min(size, at - p) : 0;
    at -= shift;
  };
  for (CFormula::HeldOut& held : marks->heldOut) move(held.at);
  if (marks->bracketAt >= 0) move(marks->bracketAt);
}

// The text a character written as "\uN" reads as outside Symbol runs: its Greek letter name, else the
// character itself where code page 1252 has it (controls aside); empty when the plain text cannot hold it.
std::string_view UnicodeText(char32_t character, char& byte) {
  const char* name = GetGreekLetterNameOf(character);
  if (*name) return name;
  if (character < 0x20 || (character >= 0x7F && character < 0xA0)) return {};
  const int code = winplat::Cp1252ByteOf(character);
  if (code < 0) return {};
  byte = static_cast<char>(code);
  return std::string_view(&byte, 1);
}

// The character that a Unicode character shows in the Symbol font: the font's private row U+F020..U+F0FF
// stands for its bytes; 0 when it shows none.
unsigned char SymbolByte(char32_t character) {
  const char32_t code = character >= 0xF020 && character <= 0xF0FF ? character - 0xF000 : richedit::UnicodeToSymbol(character);
  return code <= 0xFF ? static_cast<unsigned char>(code) : 0;
}

// Writes the plain text of PlainText, with every "\cell " read as "\cel" and two blanks, so that a cell
// boundary leaves one blank. A "\uN" character outside bracketed parts is written as UnicodeText reads it,
// or as "_" when the plain text cannot hold it (the first such one is kept). `out` holds at least what is
// written and the rest of the source.
struct PlainWriter : rtfengine::PlainTextVisitor {
  static constexpr bool kCellBlank = true;
  std::string_view source;
  std::string& out;
  PlainMarks* marks;
  size_t used = 0;
  PlainWriter(std::string_view s, std::string& o, PlainMarks* m) : source(s), out(o), marks(m) {}
  void Text(size_t from, size_t to) {
    std::memcpy(out.data() + used, source.data() + from, to - from);
    used += to - from;
  }
  void Blank(size_t) { out[used++] = ' '; }
  // The error mark of a calculation is passed over whole; it is no unit.
  size_t Open(size_t at) { return rtfengine::ErrorMarkEnd(source, at); }
  void Bracket(size_t, size_t) {
    if (marks && marks->bracketAt < 0) marks->bracketAt = static_cast<int>(used);
  }
  void HeldOut(char32_t character, bool unicode) {
    if (marks) marks->heldOut.push_back(CFormula::HeldOut{static_cast<int>(used), character, unicode});
  }
  void Control(const rtfengine::ControlRun& run) {
    if (run.inBracket) return;
    if (!run.unicode) {
      // A run of one control word with its number ("\\cf1 ", the most common by far) passes over nothing.
      if (marks && !OneWord(run)) NoteDropped(run);
      return;
    }
    Unicode(run);
  }
  // Whether the run is a backslash, letters and digits only, up to its blank or line feed.
  bool OneWord(const rtfengine::ControlRun& run) const {
    if (run.endsWith != ' ' && run.endsWith != '\n') return false;
    const char* p = source.data() + run.start + 1;
    const char* const end = source.data() + run.end - 1;
    if (p == end || !rtfengine::IsLetter(*p) || *p == 'u') return false;
    while (p < end && rtfengine::IsLetter(*p)) ++p;
    while (p < end && IsDigit(*p)) ++p;
    return p == end;
  }
  [[gnu::noinline]] void NoteDropped(const rtfengine::ControlRun& run) {
    const int dropped = rtfengine::DroppedCharacter(source, run);
    if (dropped >= 0) HeldOut(winplat::Cp1252CodePoint(static_cast<unsigned char>(dropped)), false);
  }
  void Unicode(const rtfengine::ControlRun& run) {
    char byte = 0;
    std::string_view text = UnicodeText(run.unicode, byte);
    if (text.empty()) {
      HeldOut(run.unicode, true);
      text = "_";
    }
    const size_t need = used + text.size() + (source.size() - run.end);
    if (need > out.size()) out.resize(need);
    std::memcpy(out.data() + used, text.data(), text.size());
    used += text.size();
  }
};

// Buffers PlainText reuses from one call to the next.
struct PlainScratch {
  std::string work;
};

// The fragment with the names of the letters that BlankRtfControls leaves in its Symbol runs (only letters
// have names) up to lastSymbolEnd, made in `work`; the fragment itself when it names none. (Apart from
// PlainText, whose common path then keeps little on its stack.)
[[gnu::noinline]] std::string_view NameSymbolLetters(std::string_view fragment, int offset, const int* switches,
                                                     size_t count, long long lastSymbolEnd, std::string& work) {
  struct Names : rtfengine::PlainTextVisitor {
    std::string_view fragment;
    int offset;
    const int* switches;
    size_t count;
    std::string& work;
    size_t k = 0;
    size_t copied = 0;  // the fragment's characters before this are in work
    Names(std::string_view f, int o, const int* s, size_t c, std::string& w)
        : fragment(f), offset(o), switches(s), count(c), work(w) {}
    bool InSymbolRun(size_t i) {
      const long long position = static_cast<long long>(offset) + static_cast<long long>(i);
      while (k < count && Abs(switches[k]) < position) ++k;
      return k > 0 && k < count && switches[k - 1] < 0;
    }
    size_t Open(size_t at) { return rtfengine::ErrorMarkEnd(fragment, at); }
    // The text from `from` to `to` goes, `name` in its place.
    void Replace(size_t from, size_t to, std::string_view name) {
      work.append(fragment, copied, from - copied);
      work += name;
      copied = to;
    }
    void Text(size_t from, size_t to) {
      for (size_t i = from; i < to; ++i) {
        if (!InSymbolRun(i)) {
          // Up to the switch at k the answer stays the same.
          if (k >= count) return;
          i = std::max<long long>(i, Abs(switches[k]) - static_cast<long long>(offset));
          continue;
        }
        const char* name = GetGreekLetterName(static_cast<unsigned char>(fragment[i]));
        if (*name) Replace(i, i + 1, name);
      }
    }
    // A "\uN" character stands for the character the font shows: its number becomes that of the Greek
    // letter, or of the byte below 128, that it shows, and the writer reads it as outside Symbol runs.
    void Control(const rtfengine::ControlRun& run) {
      // A font word right before it ends where its backslash stands: the position behind that is the run's.
      if (!run.unicode || run.inBracket || !InSymbolRun(run.start + 1)) return;
      const unsigned char code = SymbolByte(run.unicode);
      char32_t shown = 0;
      if (*GetGreekLetterName(code))
        shown = richedit::SymbolToUnicode(code);
      else if (code >= 0x20 && code < 0x7F)
        shown = code;
      if (!shown || shown == run.unicode) return;
      size_t digits = run.start + 2;
      if (fragment[digits] == '-') ++digits;
      while (digits < fragment.size() && rtfengine::IsDigit(fragment[digits])) ++digits;
      Replace(run.start + 2, digits, std::to_string(static_cast<unsigned>(shown)));
    }
  } names(fragment, offset, switches, count, work);
  work.clear();
  const size_t stop = static_cast<size_t>(
      std::clamp<long long>(lastSymbolEnd - offset + 1, 0, static_cast<long long>(fragment.size())));
  rtfengine::WalkRtfText(fragment, names, stop);
  if (names.copied == 0) return fragment;
  work.append(fragment, names.copied, std::string_view::npos);
  return work;
}

// RtfToPlainText on a fragment; switches[0..count) is the switch list (count 0: none). With `marks`, what the
// plain text leaves out is noted there (cleared first).
void PlainText(std::string_view fragment, int offset, const int* switches, size_t count, std::string& out,
               PlainScratch& scratch, PlainMarks* marks = nullptr) {
  if (marks) marks->Clear();
  std::string_view source = fragment;
  // A letter is named when the switch before it starts a Symbol run; the final switch is never that one.
  // Letters behind the end of the last Symbol run are never named.
  long long lastSymbolEnd = -1;
  for (size_t k = 0; k + 1 < count; ++k)
    if (switches[k] < 0) lastSymbolEnd = Abs(switches[k + 1]);
  if (lastSymbolEnd >= 0 && fragment.size() < kMaxSymbolFragment)
    source = NameSymbolLetters(fragment, offset, switches, count, lastSymbolEnd, scratch.work);

  // The plain text as the walk reads it.
  out.resize(source.size());
  PlainWriter writer(source, out, marks);
  rtfengine::WalkRtfText(source, writer);
  out.resize(writer.used);
  const bool anyStar = std::memchr(out.data(), '*', out.size()) != nullptr;
  // Only a "*" beside a "/" can be part of a marker.
  if (!anyStar) return;
  bool marker = false;
  for (size_t star = out.find('*'); star != std::string::npos && !marker; star = out.find('*', star + 1))
    marker = (star > 0 && out[star - 1] == '/') || (star + 1 < out.size() && out[star + 1] == '/');
  if (!marker) return;
  RemoveAll(out, "/*", marks);
  RemoveAll(out, "*/", marks);
}

void PlainText(std::string_view fragment, int offset, const int* switches, size_t count, std::string& out) {
  PlainScratch scratch;
  PlainText(fragment, offset, switches, count, out, scratch);
}

// Appends a character a unit shows: its code page 1252 byte (controls below blank as they are, C1 controls
// none), where the code page lacks it a look-alike of the code page (the micro sign for mu, "Ø" for the
// diameter sign, "-" for the minus sign, "·" for the dot operator), else the Greek letter's name; "_" for any
// other.
void AppendUnitCharacter(char32_t shown, std::string& out) {
  static constexpr std::pair<char32_t, unsigned char> kLookAlikes[] = {
      {0x03BC, 0xB5}, {0x2205, 0xD8}, {0x2212, '-'}, {0x22C5, 0xB7}};
  const int code = shown >= 0x7F && shown < 0xA0 ? -1 : winplat::Cp1252ByteOf(shown);
  if (code >= 0) {
    out += static_cast<char>(code);
    return;
  }
  for (const auto& [character, byte] : kLookAlikes) {
    if (character == shown) {
      out += static_cast<char>(byte);
      return;
    }
  }
  const char* name = GetGreekLetterNameOf(shown);
  out += *name ? name : "_";
}

// The text of a unit's RTF as the text shows it: unlike the plain text of a formula it keeps every character,
// those written as "\'hh" and "\uN" and the text behind them inside control runs too, and a character written
// in the Symbol font is the one the font shows (see AppendUnitCharacter). switches[0..count) is the switch list
// around it (count 0: none), `offset` the unit's offset in the document's text. "/*" and "*/" are removed.
void UnitText(std::string_view rtf, long long offset, const int* switches, size_t count, std::string& out) {
  struct Writer : rtfengine::PlainTextVisitor {
    std::string_view rtf;
    long long offset;
    const int* switches;
    size_t count;
    std::string& out;
    Writer(std::string_view r, long long o, const int* s, size_t c, std::string& w)
        : rtf(r), offset(o), switches(s), count(c), out(w) {}
    size_t passed = 0;  // the switches at or before the last offset asked for
    bool symbol = false;
    // A switch counts from the offset behind its digits on. The walk asks in text order.
    bool InSymbolRun(size_t i) {
      for (; passed < count && Abs(switches[passed]) <= offset + static_cast<long long>(i); ++passed)
        symbol = switches[passed] < 0;
      return symbol;
    }
    // Where the next switch takes effect, as an offset in rtf (SIZE_MAX when none follows).
    size_t NextSwitch() const {
      if (passed >= count) return SIZE_MAX;
      const long long at = Abs(switches[passed]) - offset;
      return at < 0 ? 0 : static_cast<size_t>(at);
    }
    void Put(unsigned char c, size_t at) {
      if (InSymbolRun(at))
        AppendUnitCharacter(richedit::SymbolToUnicode(c), out);
      else
        out += static_cast<char>(c);
    }
    void Text(size_t from, size_t to) {
      while (from < to) {
        // Up to the next switch the font stays: outside a Symbol run the text is taken as it is.
        const size_t stop = std::min(to, NextSwitch());
        if (!InSymbolRun(from) && stop > from) {
          out.append(rtf, from, stop - from);
          from = stop;
          continue;
        }
        Put(static_cast<unsigned char>(rtf[from]), from);
        ++from;
      }
    }
    void Control(const rtfengine::ControlRun& run) {
      if (run.inBracket) return;
      if (!run.unicode) {
        rtfengine::RunCharacters(
            rtf, run,
            [this](unsigned char c, size_t at) {
              Put(c, at);
              return true;
            },
            true);
        return;
      }
      // In a Symbol run the font's private row stands for its bytes.
      const unsigned char code = InSymbolRun(run.start + 1) ? SymbolByte(run.unicode) : 0;
      AppendUnitCharacter(code ? richedit::SymbolToUnicode(code) : run.unicode, out);
    }
  } writer(rtf, offset, switches, count, out);
  out.clear();
  rtfengine::WalkRtfText(rtf, writer);
  if (out.find('*') == std::string::npos) return;
  RemoveAll(out, "/*", nullptr);
  RemoveAll(out, "*/", nullptr);
}

// The offsets of every "/*S+*/" and every "/*S-*/" (each found as a search from behind the previous one
// of its kind would find it), read from the positions of the slashes.
class SumMarkers {
 public:
  SumMarkers(std::string_view text, std::vector<int>& plus, std::vector<int>& minus)
      : m_data(text.data()), m_size(text.size()), m_plus(plus), m_minus(minus) {}

  // The slashes of the 64 bytes at block, bit k for block + k; blocks come in ascending order.
  void Slashes(size_t block, uint64_t mask) {
    for (; mask; mask &= mask - 1) {
      const size_t p = block + static_cast<size_t>(std::countr_zero(mask));
      if (p + 6 > m_size) return;
      const char* d = m_data + p;
      if (d[1] != '*' || d[2] != 'S' || d[4] != '*' || d[5] != '/') continue;
      if (d[3] == '+' && p >= m_plusFrom) {
        m_plus.push_back(static_cast<int>(p));
        m_plusFrom = p + 6;
      } else if (d[3] == '-' && p >= m_minusFrom) {
        m_minus.push_back(static_cast<int>(p));
        m_minusFrom = p + 6;
      }
    }
  }

 private:
  const char* m_data;
  size_t m_size;
  std::vector<int>& m_plus;
  std::vector<int>& m_minus;
  size_t m_plusFrom = 0;
  size_t m_minusFrom = 0;
};

// A numbered paragraph begins with its number, "{\pntext\fN 1.\tab}" (a bullet in the Symbol font), and its
// numbering "{\*\pn...}": groups whose font switch holds only inside them and whose text is no text of the
// paragraph. The offset behind such a group that opens at the brace at `open`, or kNpos when none does (or it
// does not close within kMaxNumberingGroup characters).
constexpr size_t kMaxNumberingGroup = 256;
size_t NumberingGroupEnd(std::string_view text, size_t open) {
  const bool number =
      text.compare(open, 8, "{\\pntext") == 0 && (open + 8 >= text.size() || !rtfengine::IsLetter(text[open + 8]));
  if (!number && text.compare(open, 6, "{\\*\\pn") != 0) return kNpos;
  int depth = 0;
  const size_t stop = std::min(text.size(), open + kMaxNumberingGroup);
  for (size_t i = open; i < stop; ++i) {
    if (text[i] == '\\') {
      ++i;  // an escaped character or the control word's first letter
    } else if (text[i] == '{') {
      ++depth;
    } else if (text[i] == '}' && --depth == 0) {
      return i + 1;
    }
  }
  return kNpos;
}

// Whether the brace at `at` opens a group: it is not escaped by an odd number of backslashes before it.
bool OpensGroup(std::string_view text, size_t at) {
  size_t backslashes = 0;
  while (backslashes < at && text[at - backslashes - 1] == '\\') ++backslashes;
  return text[at] == '{' && backslashes % 2 == 0;
}

// Where the formula of a piece that begins at `start` begins: behind the number and numbering of a numbered
// paragraph (and the paragraph's control words before them) when the piece starts with them, else at `start`.
int BehindNumbering(std::string_view text, int start, int end) {
  size_t at = static_cast<size_t>(start);
  size_t behind = at;
  const size_t stop = static_cast<size_t>(end);
  while (at < stop) {
    if (text[at] == '{') {
      const size_t group = OpensGroup(text, at) ? NumberingGroupEnd(text, at) : kNpos;
      if (group == kNpos || group > stop) break;
      at = behind = group;
    } else if (text[at] == '\\' && at + 1 < stop && rtfengine::IsLetter(text[at + 1])) {
      ++at;
      while (at < stop && rtfengine::IsLetter(text[at])) ++at;
      if (at < stop && text[at] == '-') ++at;
      while (at < stop && IsDigit(text[at])) ++at;
      if (at < stop && text[at] == ' ') ++at;
    } else if (text[at] == '\r' || text[at] == '\n') {
      ++at;
    } else {
      break;
    }
  }
  return static_cast<int>(behind);
}

// The colour words "\cf" of the text, the Symbol-font switches and the summation markers, found in one read
// of the text.
struct ControlScan {
  std::vector<int> colorWords;     // offsets of every unescaped "\cf"
  std::vector<char> isFormulaRun;  // whether the word there is "\cf" followed by the formula colour's digits
  std::vector<int> switches;       // the Symbol-font switches
  std::vector<int> paragraphs;     // offsets of every unescaped control word "\par"
  std::vector<int> rows;           // offsets of every unescaped "\row"
  std::vector<int> plus;           // offsets of the "/*S+*/" (see SumMarkers)
  std::vector<int> minus;          // offsets of the "/*S-*/"

  void Clear() {
    colorWords.clear();
    isFormulaRun.clear();
    switches.clear();
    paragraphs.clear();
    rows.clear();
    plus.clear();
    minus.clear();
  }
};

void ScanControls(std::string_view text, const std::string& formulaDigits, size_t fontTableEnd,
                  const std::vector<char>& symbolFonts, ControlScan& scan) {
  const size_t n = text.size();
  const char* data = text.data();
  const bool anySymbol = std::find(symbolFonts.begin(), symbolFonts.end(), 1) != symbolFonts.end();
  bool currentSymbol = !symbolFonts.empty() && symbolFonts[0];
  scan.switches.push_back(0);
  SumMarkers markers(text, scan.plus, scan.minus);
  // Every block of the text is read once, for its backslashes and its slashes.
  size_t read = 0;  // the blocks before this are read
  const auto backslashes = [&](size_t block) __attribute__((always_inline)) {
    const uint64_t found = rtfengine::walk::BlockMask(data, n, block, '\\');
    const uint64_t slashes = rtfengine::walk::BlockMask(data, n, block, '/');
    if (slashes) markers.Slashes(block, slashes);
    read = block + 64;
    return found;
  };
  rtfengine::ScanControlWords(text, backslashes, [&](size_t p) __attribute__((always_inline)) -> size_t {
    switch (data[p + 1]) {
      case 'p':
        // A paragraph's number is read no further: its font switch does not reach the text behind it.
        if (p > 0 && data[p - 1] == '{' && OpensGroup(text, p - 1)) {
          const size_t group = NumberingGroupEnd(text, p - 1);
          if (group != kNpos) return group;
        }
        // Only the word "\par" itself can end a paragraph: a longer word ("\pard") is read no further.
        if (n - p >= 4 && data[p + 2] == 'a' && data[p + 3] == 'r' &&
            (n - p == 4 || !rtfengine::IsLetter(data[p + 4])) && rtfengine::IsParagraphEnd(text, p))
          scan.paragraphs.push_back(static_cast<int>(p));
        break;
      case 'r':
        if (n - p >= 4 && data[p + 2] == 'o' && data[p + 3] == 'w') scan.rows.push_back(static_cast<int>(p));
        break;
      case 'c':
        if (p + 2 < n && data[p + 2] == 'f') {
          scan.colorWords.push_back(static_cast<int>(p));
          const size_t digits = p + 3;
          bool match = !formulaDigits.empty() && n - digits >= formulaDigits.size();
          for (size_t d = 0; match && d < formulaDigits.size(); ++d) match = data[digits + d] == formulaDigits[d];
          if (match) {
            const size_t behind = digits + formulaDigits.size();
            match = behind >= n || !IsDigit(data[behind]);
          }
          scan.isFormulaRun.push_back(match ? 1 : 0);
          return p + 3;
        }
        break;
      case 'f':
        if (anySymbol && p >= fontTableEnd && p + 2 < n && IsDigit(data[p + 2])) {
          size_t q = p + 2;
          const int number = rtfengine::ReadDigits(text, q);
          if (static_cast<size_t>(number) >= symbolFonts.size()) return q;
          const bool symbol = symbolFonts[static_cast<size_t>(number)] != 0;
          if (symbol && !currentSymbol) scan.switches.push_back(-static_cast<int>(q));
          if (!symbol && currentSymbol) scan.switches.push_back(static_cast<int>(q));
          currentSymbol = symbol;
          return q;
        }
        break;
      default:
        break;
    }
    return p + 1;
  });
  for (; read < n; read += 64) backslashes(read);
  scan.switches.push_back(static_cast<int>(n) - 1);
}

// The switches from the last one whose absolute value is not greater than start up to the first one whose
// absolute value is greater than end; false when either is missing. The list ascends by absolute value
// except possibly its final entry; pieces come in text order, so the cursor only moves forward.
class SwitchCursor {
 public:
  explicit SwitchCursor(const std::vector<int>& switches) : m_switches(switches), m_ascending(switches.size() - 1) {}

  bool Range(int start, int end, size_t& first, size_t& last) {
    const std::vector<int>& s = m_switches;
    while (m_notGreater + 1 < m_ascending && Abs(s[m_notGreater + 1]) <= start) ++m_notGreater;
    while (m_greater < m_ascending && Abs(s[m_greater]) <= end) ++m_greater;
    first = Abs(s[m_ascending]) <= start ? m_ascending : m_notGreater;
    if (m_greater < m_ascending)
      last = m_greater;
    else if (Abs(s[m_ascending]) > end)
      last = m_ascending;
    else
      return false;
    return first <= last;
  }

 private:
  const std::vector<int>& m_switches;
  const size_t m_ascending;  // entries before the final one
  size_t m_notGreater = 0;   // the last ascending entry not greater than the start so far
  size_t m_greater = 0;      // the first ascending entry greater than the end so far
};

// The "[" and "]" of a text: whether there is more than one "[", and the offsets of the last "[" and the last "]".
struct Brackets {
  bool severalOpens = false;
  size_t lastOpen = kNpos;
  size_t lastClose = kNpos;
};

Brackets FindBrackets(std::string_view text) {
  Brackets found;
  const char* data = text.data();
  const size_t n = text.size();
  size_t i = 0;
#ifdef __SSE2__
  const __m128i open = _mm_set1_epi8('[');
  const __m128i close = _mm_set1_epi8(']');
  // The 16 bytes at `at`, those before `from` left out.
  const auto chunk = [&](size_t at, size_t from) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    const unsigned keep = ~0u << (from - at);
    const unsigned opens = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, open))) & keep;
    const unsigned closes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, close))) & keep;
    if (opens) {
      found.severalOpens |= found.lastOpen != kNpos || (opens & (opens - 1)) != 0;
      found.lastOpen = at + 31 - static_cast<size_t>(std::countl_zero(opens));
    }
    if (closes) found.lastClose = at + 31 - static_cast<size_t>(std::countl_zero(closes));
  };
  for (; i + 16 <= n; i += 16) chunk(i, i);
  // The rest within the last 16 bytes.
  if (i < n && n >= 16) {
    chunk(n - 16, i);
    i = n;
  }
#endif
  for (; i < n; ++i) {
    if (data[i] == '[') found.severalOpens |= found.lastOpen != kNpos, found.lastOpen = i;
    if (data[i] == ']') found.lastClose = i;
  }
  return found;
}

// The unit of a piece: the text between its last "[" and its last "]" as UnitText reads it (switches[0..count)
// the switches around the piece, which begins at pieceStart). The error mark that a calculation writes behind
// a result ("[(" message ")]") is not a unit and is passed over. The unit is read in place when it holds
// nothing that UnitText would change; otherwise it is made in `unit`.
std::string_view PieceUnit(std::string_view piece, int pieceStart, const int* switches, size_t count,
                           std::string& unit) {
  const Brackets brackets = FindBrackets(piece);
  size_t open = brackets.lastOpen;
  size_t close = brackets.lastClose;
  if (close == kNpos) return {};
  // An error mark starts at a "[": when the last "[" is the only one and no "(" follows it, there is none.
  std::string withoutMark;
  size_t markOpen = kNpos;  // where the mark stood, and its length
  size_t markLength = 0;
  if (open != kNpos && (brackets.severalOpens || (open + 1 < piece.size() && piece[open + 1] == '('))) {
    rtfengine::BracketPart mark{};
    if (piece.find("[(") != kNpos && rtfengine::FindErrorMark(piece, 0, mark)) {
      withoutMark.assign(piece.substr(0, mark.open));
      withoutMark.append(piece.substr(mark.end));
      piece = withoutMark;
      open = piece.rfind('[');
      close = piece.rfind(']');
      markOpen = mark.open;
      markLength = mark.end - mark.open;
    }
  }
  if (open == kNpos || close == kNpos || close < open) return {};
  const std::string_view inside = piece.substr(open + 1, close - open - 1);
  // The unit's offset in the document's text.
  const long long offset = static_cast<long long>(pieceStart) + static_cast<long long>(open + 1) +
                           static_cast<long long>(open >= markOpen ? markLength : 0);
  // Outside Symbol runs, without a backslash or a "*" (the part holds no "["), the text is the unit itself.
  // (The search reads from the piece's start, so that a short part is read in one load.)
  bool symbol = false;
  for (size_t k = 0; k < count && Abs(switches[k]) <= offset; ++k) symbol = switches[k] < 0;
  if (withoutMark.empty() && !symbol &&
      rtfengine::walk::FindFirstOf<'\\', '*'>(piece.data(), open + 1, close) == close)
    return inside;
  UnitText(inside, offset, switches, count, unit);
  return unit;
}

// The working storage of ScanFormulas, kept from one call to the next on each thread.
struct ScanScratch {
  ControlScan scan;
  std::string plain;
  std::string unit;
  PlainScratch plainScratch;
  PlainMarks marks;
};

// Where the colour table (from its keyword to its "}") and the font table stand, as the scan reads them. A
// formula piece never takes in a table: calculating it would rewrite the table the scan reads.
class HeaderTables {
 public:
  HeaderTables(std::string_view text, int fontStart, int fontEnd) {
    // A table begins with the brace of its group.
    const auto group = [text](size_t keyword) {
      return static_cast<int>(keyword > 0 && text[keyword - 1] == '{' ? keyword - 1 : keyword);
    };
    const size_t keyword = text.find("\\colortbl");
    if (keyword != kNpos) {
      const size_t close = text.find('}', keyword);
      m_color = {group(keyword), close == kNpos ? static_cast<int>(text.size()) : static_cast<int>(close) + 1};
    }
    if (fontStart >= 0 && fontEnd >= fontStart) m_font = {group(static_cast<size_t>(fontStart)), fontEnd + 1};
  }

  // The end of the piece [start, end) cut before a table it runs into; -1 when it begins inside the colour
  // table. (A piece that begins inside the font table, which a brace left open lets reach to the end of the
  // text, is kept.)
  int Clip(int start, int end) const {
    if (m_color.first >= 0 && start >= m_color.first && start < m_color.second) return -1;
    return Before(m_font, start, Before(m_color, start, end));
  }

 private:
  // The end cut before the table when the piece runs into it.
  static int Before(const std::pair<int, int>& table, int start, int end) {
    return table.first >= 0 && start < table.first && table.first < end ? table.first : end;
  }

  std::pair<int, int> m_color{-1, -1};  // [start, end)
  std::pair<int, int> m_font{-1, -1};
};

// Whether the k-th "/*S+*/" lies before start and the k-th "/*S-*/" after it, for some k.
bool InSumRange(const std::vector<int>& plus, const std::vector<int>& minus, int start) {
  // Both lists ascend: of the ranges opened before start, the last closes latest.
  const size_t opened = static_cast<size_t>(std::lower_bound(plus.begin(), plus.end(), start) - plus.begin());
  return opened > 0 && minus[opened - 1] > start;
}

}  // namespace

void ReadRtfColorTable(const CRtfChunkBuffer& buffer, CArray<COLORREF, COLORREF>& colors) {
  std::vector<COLORREF> list;
  ReadColors(rtfengine::DocumentText(buffer), list);
  colors.RemoveAll();
  colors.SetSize(static_cast<INT_PTR>(list.size()));
  for (size_t i = 0; i < list.size(); ++i) colors[static_cast<INT_PTR>(i)] = list[i];
}

int FindColorIndex(const CRtfChunkBuffer& buffer, COLORREF color) {
  const int position = ColorPosition(rtfengine::DocumentText(buffer), color);
  return position < 0 ? 1 : position;
}

void RtfToPlainText(CString& text, const CString& fragment, int offset, const CArray<int, int>* switches) {
  std::string out;
  const bool withSwitches = switches && switches->GetSize() > 0;
  PlainText(View(fragment), offset, withSwitches ? switches->GetData() : nullptr,
            withSwitches ? static_cast<size_t>(switches->GetSize()) : 0, out);
  text = CString(std::string_view(out));
}

void CFormula::ReadUnit() {
  const int open = rtfText.ReverseFind('[');
  const int close = rtfText.ReverseFind(']');
  unit.Empty();
  if (open < 0 || close <= open) return;
  InitFormulaTables();
  std::string text;
  UnitText(View(rtfText).substr(static_cast<size_t>(open) + 1, static_cast<size_t>(close - open - 1)), 0, nullptr, 0,
           text);
  unit = CString(std::string_view(text));
}

void CFormula::ReadUnit(int from, int to) {
  unit.Empty();
  const std::string_view rtf = View(rtfText);
  if (from < 0 || to <= from || static_cast<size_t>(to) > rtf.size()) return;
  InitFormulaTables();
  const bool withSwitches = symbolSwitches.GetSize() > 0;
  std::string text;
  UnitText(rtf.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)),
           static_cast<long long>(start) + from, withSwitches ? symbolSwitches.GetData() : nullptr,
           withSwitches ? static_cast<size_t>(symbolSwitches.GetSize()) : 0, text);
  const size_t first = text.find_first_not_of(' ');
  const size_t last = text.find_last_not_of(' ');
  if (first != std::string::npos) unit = CString(std::string_view(text).substr(first, last + 1 - first));
}

void BlankRtfControls(CString& text, const CString& rtf) {
  std::string out;
  Blank(View(rtf), out);
  text = CString(std::string_view(out));
}

namespace {

// ScanFormulas with its working storage; kept apart from its caller, so that the storage is reached through
// the reference and not through the thread's storage lookup at every use.
#if __has_cpp_attribute(gnu::noipa)
#define QUVO_SCAN_APART [[gnu::noipa]]
#else
#define QUVO_SCAN_APART [[gnu::noinline]]
#endif
// The records of ScanFormulas: the list's records are refilled in place (their texts keep their storage),
// the rest go at the end.
class ListSink {
 public:
  explicit ListSink(CFormulaList& list) : m_list(list), m_reusable(list.GetSize()) {}

  void Start(INT_PTR runs) {
    m_runs = runs;
    m_list.SetSize(m_reusable, runs > 0 ? runs : 1);  // room for a piece per run
  }
  CFormula& Next() {
    const INT_PTR index = m_count++;
    if (index < m_reusable)
      m_list[index].Clear();
    else
      // Room for a piece per run comes at once; beyond that the room doubles, so that many pieces in one
      // run cost no more than many runs. (Growing by doubling from the start moved every record again and
      // again, holding two copies of the list at each step.)
      m_list.SetSize(index + 1, std::max<INT_PTR>(m_runs, index + 1));
    return m_list[index];
  }
  bool Take(CFormula&) { return true; }
  void Finish() { m_list.SetSize(m_count); }
  void NoColor() { m_list.RemoveAll(); }

 private:
  CFormulaList& m_list;
  const INT_PTR m_reusable;
  INT_PTR m_runs = 0;
  INT_PTR m_count = 0;
};

// The records of a scan handed on one by one: one record, filled again for every piece.
class PieceSink {
 public:
  explicit PieceSink(const std::function<bool(CFormula&)>& take) : m_take(take) {}

  void Start(INT_PTR) {}
  CFormula& Next() {
    m_record.Clear();
    return m_record;
  }
  bool Take(CFormula& formula) { return m_take(formula); }
  void Finish() {}
  void NoColor() {}

 private:
  const std::function<bool(CFormula&)>& m_take;
  CFormula m_record;
};

template <class Sink>
QUVO_SCAN_APART void Scan(const CRtfChunkBuffer& buffer, Sink& sink, COLORREF color, ScanScratch& storage) {
  const std::string_view text = rtfengine::DocumentText(buffer);
  const int n = static_cast<int>(text.size());

  const int formulaColor = ColorPosition(text, color);
  if (formulaColor < 0) {
    sink.NoColor();
    return;
  }

  CRtfFontTable fonts;
  int fontStart = -1;
  int fontEnd = -1;
  fonts.Read(text, "\\fonttbl", fontStart, fontEnd);
  std::vector<char> symbolFonts(static_cast<size_t>(fonts.GetSize()));
  int symbolFont = -1;
  int arialFont = -1;
  for (int i = 0; i < fonts.GetSize(); ++i) {
    CString name = fonts.GetKey(i);
    name.Remove('_');
    name.MakeLower();
    symbolFonts[static_cast<size_t>(i)] = name == "symbol";
    if (symbolFont < 0 && name == "symbol") symbolFont = i;
    if (arialFont < 0 && name == "arial") arialFont = i;
  }

  ControlScan& scan = storage.scan;
  scan.Clear();
  ScanControls(text, std::to_string(formulaColor), static_cast<size_t>(fontEnd < 0 ? 0 : fontEnd), symbolFonts,
               scan);

  std::vector<int>& plus = scan.plus;
  std::vector<int>& minus = scan.minus;
  if (plus.size() != minus.size()) plus.clear(), minus.clear();

  const std::vector<int>& words = scan.colorWords;
  INT_PTR runs = 0;
  for (const char isRun : scan.isFormulaRun) runs += isRun;
  sink.Start(runs);
  std::string& plain = storage.plain;
  std::string& unit = storage.unit;
  PlainScratch& scratch = storage.plainScratch;
  SwitchCursor switchCursor(scan.switches);
  size_t paragraph = 0;  // cursors into the paragraph and row ends
  size_t row = 0;
  const HeaderTables header(text, fontStart, fontEnd);
  // Spans of the lists, so that their sizes are not read again behind every record written.
  const std::span<const int> paragraphs(scan.paragraphs);
  const std::span<const int> rows(scan.rows);
  const std::span<const int> wordAt(words);
  const std::span<const char> isFormulaRun(scan.isFormulaRun);
  for (size_t w = 0; w < wordAt.size(); ++w) {
    if (!isFormulaRun[w]) continue;
    const int runStart = wordAt[w];
    const int runEnd = w + 1 < wordAt.size() ? wordAt[w + 1] : n;

    // Cuts the run at paragraph ends ("\par"), otherwise at row ends ("\row").
    int pieceStart = runStart;
    while (pieceStart < runEnd) {
      // (A piece that begins at a paragraph end's word goes on to the next one.)
      while (paragraph < paragraphs.size() && paragraphs[paragraph] <= pieceStart) ++paragraph;
      while (row < rows.size() && rows[row] < pieceStart) ++row;
      int pieceEnd = runEnd;
      int nextStart = runEnd;
      if (paragraph < paragraphs.size() && paragraphs[paragraph] < runEnd) {
        pieceEnd = paragraphs[paragraph];
        nextStart = static_cast<int>(rtfengine::BehindParagraphEnd(text, static_cast<size_t>(pieceEnd)));
      } else if (row < rows.size() && rows[row] < runEnd) {
        pieceEnd = rows[row];
        nextStart = pieceEnd + 4;
      }

      const int clipped = header.Clip(pieceStart, pieceEnd);
      if (clipped < 0) {
        pieceStart = nextStart;
        continue;
      }
      pieceEnd = clipped;
      pieceStart = BehindNumbering(text, pieceStart, pieceEnd);
      const std::string_view piece = text.substr(static_cast<size_t>(pieceStart),
                                                 static_cast<size_t>(pieceEnd - pieceStart));
      size_t first = 0;
      size_t last = 0;
      const bool withSwitches = switchCursor.Range(pieceStart, pieceEnd, first, last);
      PlainMarks& marks = storage.marks;
      PlainText(piece, pieceStart, withSwitches ? scan.switches.data() + first : nullptr,
                withSwitches ? last - first + 1 : 0, plain, scratch, &marks);
      if (!plain.empty()) {
        CFormula& formula = sink.Next();
        formula.rtfText.SetString(piece.data(), static_cast<int>(piece.size()));
        formula.start = pieceStart;
        formula.end = pieceEnd;
        if (withSwitches) {
          formula.symbolSwitches.SetSize(static_cast<INT_PTR>(last - first + 1));
          std::copy(scan.switches.begin() + static_cast<std::ptrdiff_t>(first),
                    scan.switches.begin() + static_cast<std::ptrdiff_t>(last + 1), formula.symbolSwitches.GetData());
        }
        formula.plainText.SetString(plain.data(), static_cast<int>(plain.size()));
        const std::string_view pieceUnit =
            PieceUnit(piece, pieceStart, withSwitches ? scan.switches.data() + first : nullptr,
                      withSwitches ? last - first + 1 : 0, unit);
        formula.unit.SetString(pieceUnit.data(), static_cast<int>(pieceUnit.size()));
        formula.inSumRange = InSumRange(plus, minus, pieceStart);
        if (!marks.heldOut.empty()) {  // a cleared record holds none
          formula.heldOut.SetSize(static_cast<INT_PTR>(marks.heldOut.size()));
          std::copy(marks.heldOut.begin(), marks.heldOut.end(), formula.heldOut.GetData());
        }
        formula.bracketAt = marks.bracketAt;
        formula.arialFont = arialFont;
        formula.symbolFont = symbolFont;
        formula.fontCount = fonts.GetSize();
        if (!sink.Take(formula)) return;
      }
      pieceStart = nextStart;
    }
  }
  sink.Finish();
}

}  // namespace

void ScanFormulas(const CRtfChunkBuffer& buffer, CFormulaList& list, COLORREF color) {
  InitFormulaTables();
  static thread_local ScanScratch storage;
  ListSink sink(list);
  Scan(buffer, sink, color, storage);
}

void ScanFormulas(const CRtfChunkBuffer& buffer, COLORREF color, const std::function<bool(CFormula&)>& take) {
  InitFormulaTables();
  // Storage of its own: the receiver may scan again.
  ScanScratch storage;
  PieceSink sink(take);
  Scan(buffer, sink, color, storage);
}

void ReplaceDocumentFonts(CRtfChunkBuffer& buffer) {
  if (buffer.GetBlockCount() != 1) return;
  const std::string_view text = rtfengine::DocumentText(buffer);
  CRtfFontTable fonts;
  int start = -1;
  int end = -1;
  fonts.Read(text, "\\fonttbl", start, end);
  if (start < 0 || end < 0 || static_cast<size_t>(end) >= text.size() || text[static_cast<size_t>(end)] != '}')
    return;

  for (int i = 0; i < fonts.GetSize(); ++i) {
    CString name = fonts.GetKey(i);
    name.Remove('_');
    if (name.CompareNoCase("symbol") == 0) continue;
    // The name as the entry writes it: the key without the underscores that made it unique.
    CString entry = fonts.GetText(i);
    CString written = fonts.GetKey(i);
    while (!written.IsEmpty() && written[written.GetLength() - 1] == '_' && entry.Find(written) < 0)
      written.Truncate(written.GetLength() - 1);
    const size_t at = written.IsEmpty() ? kNpos : View(entry).rfind(View(written));
    if (at == kNpos) continue;
    entry.Delete(static_cast<int>(at), written.GetLength());
    entry.Insert(static_cast<int>(at), "gill sans MT");
    fonts.SetText(i, entry);
  }
  const CString table = fonts.WriteTable();

  std::string out;
  out.reserve(text.size() + static_cast<size_t>(table.GetLength()));
  out.append(text.substr(0, static_cast<size_t>(start)));
  out.append(View(table));
  out.append(text.substr(static_cast<size_t>(end) + 1));
  out += '\0';
  buffer.Clear();
  buffer.AppendCopy(out.data(), static_cast<int>(out.size()));
}
