// The rich-edit document model and its RTF reader.
#include "platform/richedit/richtext.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <map>

namespace richedit {

// ---- Code pages ----

static const char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                         0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                         0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                         0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Bytes 0x80-0x9F go through kCp1252High (0x80 reads entry 0, 0x9F entry 31); every other byte
// keeps its value as the character, so 0xE9 reads as U+00E9.
static char32_t FromCp1252(unsigned char b) { return b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : b; }

// Decodes byte for byte, one character per byte, so the result is always as long as the input; no
// byte is dropped, NUL included.
std::u32string DecodeCp1252(const std::string& bytes) {
  std::u32string out;
  out.reserve(bytes.size());
  for (char c : bytes) out.push_back(FromCp1252(static_cast<unsigned char>(c)));
  return out;
}

// The inverse of FromCp1252: characters below 0x80 and from 0xA0 to 0xFF are their own byte, and
// the others are searched among the 32 table entries, so 0x81, which the table holds at index 1,
// comes back as byte 0x81. A literal '?' is ASCII and never reaches the search, so callers can
// take a '?' result as "not in the code page".
static char ToCp1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (int i = 0; i < 32; ++i)
    if (kCp1252High[i] == c) return static_cast<char>(0x80 + i);
  return '?';
}

// Lossy: each character the code page lacks becomes '?', which keeps one byte per character.
std::string EncodeCp1252(const std::u32string& text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) out.push_back(ToCp1252(c));
  return out;
}

// Standard UTF-8 for each character: 1 byte below 0x80, 2 below 0x800, 3 below 0x10000, else 4;
// U+00E9 gives 0xC3 0xA9.
std::string EncodeUtf8(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) {
    // Surrogate values and values past the Unicode range cannot be encoded, so U+FFFD is written
    // in their place.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// ---- The symbol font ----

char32_t SymbolToUnicode(char32_t c) {
  // Letters: A-Z and a-z of the symbol font are the Greek alphabet in this order.
  static const char16_t upper[26] = {0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399,
                                     0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F, 0x03A0, 0x0398, 0x03A1,
                                     0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396};
  static const char16_t lower[26] = {0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9,
                                     0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1,
                                     0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6};
  // Letters index the two 26-entry tables by their distance from 'A' or 'a'. Other values go
  // through the map, and a value found in neither comes back unchanged, so digits and any
  // punctuation the map does not list pass through as they are.
  if (c >= 'A' && c <= 'Z') return upper[c - 'A'];
  if (c >= 'a' && c <= 'z') return lower[c - 'a'];
  // A function-local static: the map is built on the first call and shared by every call after it.
  static const std::map<char32_t, char32_t> other = {
      {0x22, 0x2200}, {0x24, 0x2203}, {0x27, 0x220B}, {0x2A, 0x2217}, {0x2D, 0x2212}, {0x40, 0x2245},
      {0x5C, 0x2234}, {0x5E, 0x22A5}, {0x60, 0xF8E5}, {0x7E, 0x223C}, {0xA1, 0x03D2}, {0xA2, 0x2032},
      {0xA3, 0x2264}, {0xA4, 0x2044}, {0xA5, 0x221E}, {0xA6, 0x0192}, {0xA7, 0x2663}, {0xA8, 0x2666},
      {0xA9, 0x2665}, {0xAA, 0x2660}, {0xAB, 0x2194}, {0xAC, 0x2190}, {0xAD, 0x2191}, {0xAE, 0x2192},
      {0xAF, 0x2193}, {0xB0, 0x00B0}, {0xB1, 0x00B1}, {0xB2, 0x2033}, {0xB3, 0x2265}, {0xB4, 0x00D7},
      {0xB5, 0x221D}, {0xB6, 0x2202}, {0xB7, 0x2022}, {0xB8, 0x00F7}, {0xB9, 0x2260}, {0xBA, 0x2261},
      {0xBB, 0x2248}, {0xBC, 0x2026}, {0xBD, 0x23D0}, {0xBE, 0x23AF}, {0xBF, 0x21B5}, {0xC0, 0x2135},
      {0xC1, 0x2111}, {0xC2, 0x211C}, {0xC3, 0x2118}, {0xC4, 0x2297}, {0xC5, 0x2295}, {0xC6, 0x2205},
      {0xC7, 0x2229}, {0xC8, 0x222A}, {0xC9, 0x2283}, {0xCA, 0x2287}, {0xCB, 0x2284}, {0xCC, 0x2282},
      {0xCD, 0x2286}, {0xCE, 0x2208}, {0xCF, 0x2209}, {0xD0, 0x2220}, {0xD1, 0x2207}, {0xD2, 0x00AE},
      {0xD3, 0x00A9}, {0xD4, 0x2122}, {0xD5, 0x220F}, {0xD6, 0x221A}, {0xD7, 0x22C5}, {0xD8, 0x00AC},
      {0xD9, 0x2227}, {0xDA, 0x2228}, {0xDB, 0x21D4}, {0xDC, 0x21D0}, {0xDD, 0x21D1}, {0xDE, 0x21D2},
      {0xDF, 0x21D3}, {0xE0, 0x25CA}, {0xE1, 0x2329}, {0xE2, 0x00AE}, {0xE3, 0x00A9}, {0xE4, 0x2122},
      {0xE5, 0x2211}, {0xF1, 0x232A}, {0xF2, 0x222B}, {0xF3, 0x2320}, {0xF5, 0x2321}};
  auto it = other.find(c);
  return it == other.end() ? c : it->second;
}

// ---- Model ----

bool RichCharFormat::operator==(const RichCharFormat& o) const {
  // Colours are compared only when they are not automatic. Two automatic-colour formats whose
  // leftover color or background fields differ are therefore equal, and Append and Normalize keep
  // such text in one run.
  return fontIndex == o.fontIndex && face == o.face && charset == o.charset && size == o.size &&
         autoColor == o.autoColor && (autoColor || color == o.color) && autoBackground == o.autoBackground &&
         (autoBackground || background == o.background) && bold == o.bold && italic == o.italic &&
         underline == o.underline && script == o.script && offset == o.offset;
}

// Counts characters only; the paragraph's mark is not included.
size_t RichParagraph::Length() const {
  size_t n = 0;
  for (const RichRun& r : runs) n += r.text.size();
  return n;
}

RichDocument::RichDocument() : paragraphs(1) {}

// Each paragraph but the last adds one position for its mark, so the paragraphs "ab" and "c" give
// 2 + 1 + 1 = 4.
size_t RichDocument::Length() const {
  size_t n = paragraphs.empty() ? 0 : paragraphs.size() - 1;
  for (const RichParagraph& p : paragraphs) n += p.Length();
  return n;
}

// Leaves exactly one paragraph holding one empty run, and that run's format is the one new text at
// position 0 takes.
void RichDocument::Clear(const RichCharFormat& format, int align) {
  paragraphs.assign(1, RichParagraph());
  paragraphs[0].align = align;
  paragraphs[0].runs.push_back(RichRun{format, {}});
}

// Positions count as in Length: each mark is one position but produces "\r\n", so the range [0, 3)
// of the paragraphs "ab" and "c" returns "ab\r\n". Characters outside code page 1252 come out as
// '?'.
std::string RichDocument::PlainText(size_t start, size_t end) const {
  std::string out;
  size_t pos = 0;
  for (size_t p = 0; p < paragraphs.size() && pos < end; ++p) {
    for (const RichRun& r : paragraphs[p].runs) {
      for (char32_t c : r.text) {
        if (pos >= start && pos < end) out.push_back(ToCp1252(c));
        ++pos;
      }
    }
    // The last paragraph has no mark, so the text never ends with a line break.
    if (p + 1 < paragraphs.size()) {
      if (pos >= start && pos < end) out += "\r\n";
      ++pos;
    }
  }
  return out;
}

// Drops empty runs and merges neighbours whose formats compare equal. Text and its order are
// unchanged, so every character position stays valid.
void RichDocument::Normalize() {
  if (paragraphs.empty()) paragraphs.resize(1);
  for (RichParagraph& p : paragraphs) {
    std::vector<RichRun> merged;
    for (RichRun& r : p.runs) {
      if (r.text.empty()) continue;
      if (!merged.empty() && merged.back().format == r.format)
        merged.back().text += r.text;
      else
        merged.push_back(std::move(r));
    }
    // An empty paragraph keeps the format of its (empty) mark.
    if (merged.empty() && !p.runs.empty()) merged.push_back(RichRun{p.runs.front().format, {}});
    p.runs = std::move(merged);
  }
}

namespace {

// Splits a paragraph at a character offset: the runs after it are returned and removed.
std::vector<RichRun> SplitRuns(RichParagraph& p, size_t offset) {
  // Runs wholly before the offset stay, runs at or after it move to the tail, and a run straddling
  // it is cut in two with the same format. Offset 2 in the runs "ab","cd" keeps "ab" and returns
  // "cd"; offset 3 keeps "ab","c" and returns "d".
  std::vector<RichRun> tail;
  size_t pos = 0;
  std::vector<RichRun> head;
  for (RichRun& r : p.runs) {
    const size_t n = r.text.size();
    // A zero-length run lying at the offset satisfies pos + n <= offset and stays in the head.
    if (pos + n <= offset) {
      head.push_back(std::move(r));
    } else if (pos >= offset) {
      tail.push_back(std::move(r));
    } else {
      const size_t k = offset - pos;
      head.push_back(RichRun{r.format, r.text.substr(0, k)});
      tail.push_back(RichRun{r.format, r.text.substr(k)});
    }
    pos += n;
  }
  // An empty paragraph's format travels with both halves.
  if (head.empty() && !p.runs.empty()) head.push_back(RichRun{p.runs.front().format, {}});
  p.runs = std::move(head);
  return tail;
}

// The paragraph index and offset of a character position (clamped to the document).
void Locate(const RichDocument& d, size_t pos, size_t& para, size_t& offset) {
  // A position equal to a paragraph's length lies at that paragraph's end, before its mark, not at
  // the next paragraph's start. With lengths 3 and 2, pos 3 gives (0, 3) and pos 4 gives (1, 0); a
  // position past the end clamps to the last paragraph's length.
  for (size_t p = 0; p < d.paragraphs.size(); ++p) {
    const size_t n = d.paragraphs[p].Length();
    if (pos <= n || p + 1 == d.paragraphs.size()) {
      para = p;
      offset = std::min(pos, n);
      return;
    }
    pos -= n + 1;
  }
  // Reached only when the document has no paragraphs.
  para = 0;
  offset = 0;
}

}  // namespace

// Returns the position just after the inserted piece. For "abcdef", Replace(2, 4, "XY") keeps "ab"
// and "ef", builds "abXYef" and returns 4.
size_t RichDocument::Replace(size_t start, size_t end, const RichDocument& piece) {
  if (paragraphs.empty()) paragraphs.resize(1);
  const size_t len = Length();
  start = std::min(start, len);
  // Once clamped, start <= end <= len holds, so a reversed range becomes an insertion at start.
  end = std::clamp(end, start, len);
  size_t sp, so, ep, eo;
  Locate(*this, start, sp, so);
  Locate(*this, end, ep, eo);
  // The end paragraph is split first. When start and end share a paragraph, splitting at the start
  // first would leave no runs at eo to cut.
  std::vector<RichRun> after = SplitRuns(paragraphs[ep], eo);
  SplitRuns(paragraphs[sp], so);
  // Read after the splits, which leave align untouched, and before the erase removes the
  // paragraph.
  const int lastAlign = paragraphs[ep].align;
  std::vector<RichRun> before = std::move(paragraphs[sp].runs);
  // Removes paragraphs sp through ep inclusive; their outer halves survive in before and after.
  paragraphs.erase(paragraphs.begin() + static_cast<std::ptrdiff_t>(sp),
                   paragraphs.begin() + static_cast<std::ptrdiff_t>(ep) + 1);
  std::vector<RichParagraph> mid = piece.paragraphs;
  // An empty piece still needs one paragraph to join the two halves.
  if (mid.empty()) mid.resize(1);
  // The piece's first paragraph joins the text before the range; the last takes the text after it.
  RichParagraph& first = mid.front();
  std::vector<RichRun> runs = before;
  runs.insert(runs.end(), first.runs.begin(), first.runs.end());
  first.runs = std::move(runs);
  // endOffset is measured after the head was prepended but before the tail is appended. With a
  // one-paragraph piece it therefore counts the kept head too.
  const size_t endPara = sp + mid.size() - 1;
  const size_t endOffset = mid.back().Length();
  RichParagraph& last = mid.back();
  // A paragraph's format belongs to its end: the last one keeps the end of the replaced range's paragraph,
  // unless the document was empty.
  if (len > 0) last.align = lastAlign;
  last.runs.insert(last.runs.end(), after.begin(), after.end());
  // The splits may leave empty runs behind, and the Normalize call after this insert drops them.
  paragraphs.insert(paragraphs.begin() + static_cast<std::ptrdiff_t>(sp), mid.begin(), mid.end());
  Normalize();
  size_t pos = 0;
  // Sums the spans (length plus mark) of the paragraphs before endPara. Normalize only merges runs
  // and drops empty ones, so these lengths match the ones endOffset was measured against.
  for (size_t p = 0; p < endPara; ++p) pos += paragraphs[p].Length() + 1;
  return pos + endOffset;
}

RichDocument PlainTextDocument(const std::string& text, const RichCharFormat& format, int align) {
  RichDocument d;
  d.Clear(format, align);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // CR, LF and the pair CRLF each end one paragraph, so "a\r\nb" gives two paragraphs while
    // "a\n\rb" gives three. Each new paragraph starts with an empty run in the given format.
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      RichParagraph p;
      p.align = align;
      p.runs.push_back(RichRun{format, {}});
      d.paragraphs.push_back(std::move(p));
      continue;
    }
    if (c == '\0') continue;  // a text never holds NUL
    // Other bytes are read as code page 1252 and appended to the last run of the last paragraph.
    d.paragraphs.back().runs.back().text.push_back(FromCp1252(static_cast<unsigned char>(c)));
  }
  // Removes the empty runs of paragraphs that received text, and merges nothing else because every
  // run shares one format.
  d.Normalize();
  return d;
}

// compare clamps the count to the string's length, so a shorter input compares unequal instead of
// throwing.
bool LooksLikeRtf(const std::string& bytes) { return bytes.compare(0, 5, "{\\rtf") == 0; }

// ---- RTF reader ----

namespace {

// Where text in the current group goes: the body, the font table, the colour table, or nowhere.
enum Dest { kBody, kFontTable, kColorTable, kSkip };

struct ReaderState {
  RichCharFormat fmt;
  int align = kAlignLeft;
  Dest dest = kBody;
  int uc = 1;
};

// set tells an entry that had any of \red, \green or \blue apart from an empty entry, which stands
// for the automatic colour.
struct Color {
  bool set = false;
  int r = 0, g = 0, b = 0;
};

class RtfReader {
 public:
  // The first paragraph's runs are cleared so that its first run takes the format of its first
  // text rather than base; a paragraph left empty gets a mark run later.
  RtfReader(const std::string& in, const RichCharFormat& base, int align, const RtfReadLimits& limits)
      : m_in(in), m_base(base), m_limits(limits) {
    ReaderState s;
    s.fmt = base;
    s.align = align;
    m_stack.push_back(s);
    m_doc.Clear(base, align);
    m_doc.paragraphs.back().runs.clear();
  }

  // Reads until the brace that closes the outermost group, or to the end of the input; bytes after
  // that brace are ignored. Raw CR and LF bytes in the stream are never text.
  RichDocument Run(bool* finalBreak) {
    const size_t n = m_in.size();
    bool started = false;
    while (m_pos < n) {
      const char c = m_in[m_pos++];
      if (c == '{') {
        if (!started) {
          started = true;
          continue;  // the document's own group is the bottom state
        }
        // Past maxDepth a group is only counted. Its contents act on the deepest kept state, and
        // changes made inside it remain after its closing brace.
        if (static_cast<int>(m_stack.size()) < m_limits.maxDepth)
          m_stack.push_back(m_stack.back());
        else
          ++m_overflow;
        m_skipChars = 0;
      } else if (c == '}') {
        m_skipChars = 0;
        if (m_overflow > 0) {
          --m_overflow;
        } else if (m_stack.size() > 1) {
          PopGroup();
        } else {
          break;  // the end of the document
        }
      } else if (c == '\\') {
        ControlWord();
      } else if (c == '\r' || c == '\n') {
        continue;
      } else {
        Text(static_cast<unsigned char>(c));
      }
    }
    // True when the last thing read was a paragraph break with no text after it, so the final
    // paragraph is empty because of that \par.
    if (finalBreak) *finalBreak = m_lastWasPar;
    // The last paragraph never received a \par, so it takes the alignment in effect at the end.
    m_doc.paragraphs.back().align = Cur().align;
    if (m_doc.paragraphs.back().runs.empty()) m_doc.paragraphs.back().runs.push_back(RichRun{Cur().fmt, {}});
    m_doc.Normalize();
    return std::move(m_doc);
  }

 private:
  ReaderState& Cur() { return m_stack.back(); }

  // Closing any group whose destination is the font table, an entry's own group included, commits
  // the pending entry, so an entry needs no semicolon.
  void PopGroup() {
    const Dest was = Cur().dest;
    m_stack.pop_back();
    if (was != kFontTable) return;
    CommitFont();
    // Text before any \f is in the default font.
    if (Cur().dest == kBody && !m_fontChosen) SetFont(m_deff);
  }

  // Stores the entry only when a \f number has been seen since the last commit, and a later entry
  // with the same number replaces the earlier one. The name is cleared in every case, so stray
  // text between entries does not join the next name.
  void CommitFont() {
    if (m_fontNumber >= 0 && m_fontPending) {
      m_fontPending = false;
      // Trailing blanks and the closing semicolon are not part of the name.
      while (!m_fontName.empty() && (m_fontName.back() == ' ' || m_fontName.back() == ';')) m_fontName.pop_back();
      m_fonts[m_fontNumber] = {m_fontName, m_fontCharset};
    }
    m_fontName.clear();
  }

  void Text(unsigned char b) {
    if (m_skipChars > 0) {
      --m_skipChars;
      return;
    }
    ReaderState& s = Cur();
    switch (s.dest) {
      case kBody:
        // In a run of the symbol charset (2) the byte itself is the character; everywhere else it
        // is read as code page 1252.
        Append(s.fmt.charset == 2 ? static_cast<char32_t>(b) : FromCp1252(b));
        break;
      case kFontTable:
        if (b == ';') {
          CommitFont();
        } else if (m_fontName.size() < 64) {
          if (!(m_fontName.empty() && b == ' ')) m_fontName.push_back(static_cast<char>(b));
        }
        break;
      case kColorTable:
        // Each semicolon closes one entry, so the empty first entry of "{\colortbl ;...}" becomes
        // index 0 with set false.
        if (b == ';') {
          m_colors.push_back(m_color);
          m_color = Color();
        }
        break;
      case kSkip: break;
    }
  }

  // NUL is never stored. A new run starts whenever the current format differs from the last run's,
  // as operator== judges it.
  void Append(char32_t c) {
    if (c == 0) return;
    m_lastWasPar = false;
    RichParagraph& p = m_doc.paragraphs.back();
    if (p.runs.empty() || p.runs.back().format != Cur().fmt) p.runs.push_back(RichRun{Cur().fmt, {}});
    p.runs.back().text.push_back(c);
  }

  // A paragraph's alignment is the one in effect at its \par. An empty paragraph gets an empty run
  // so its mark keeps the current format. The new paragraph has no runs until text or its own end
  // arrives.
  void Paragraph() {
    RichParagraph& p = m_doc.paragraphs.back();
    p.align = Cur().align;
    if (p.runs.empty()) p.runs.push_back(RichRun{Cur().fmt, {}});
    m_doc.paragraphs.emplace_back();
    m_lastWasPar = true;
  }

  static int Clamp(long long v, int lo, int hi) { return static_cast<int>(std::clamp<long long>(v, lo, hi)); }

  static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Called with m_pos just past a backslash. A non-letter after it is a control symbol and
  // consumes one byte; a letter starts a control word.
  void ControlWord() {
    const size_t n = m_in.size();
    if (m_pos >= n) return;
    const char c = m_in[m_pos];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
      ++m_pos;
      switch (c) {
        case '\\':
        case '{':
        case '}': Text(static_cast<unsigned char>(c)); return;
        case '\'': {
          // Both characters must be hex digits: "\'e9" passes byte 0xE9 to Text, while for "\'g1"
          // nothing is inserted and "g1" is then read as text.
          if (m_pos + 1 < n && HexDigit(m_in[m_pos]) >= 0 && HexDigit(m_in[m_pos + 1]) >= 0) {
            const int v = HexDigit(m_in[m_pos]) * 16 + HexDigit(m_in[m_pos + 1]);
            m_pos += 2;
            Text(static_cast<unsigned char>(v));
          }
          return;  // without two hex digits nothing is inserted and the reading goes on after the \'
        }
        // "\*" turns the whole current group into skipped content, whatever destination follows
        // it.
        case '*':
          Cur().dest = kSkip;
          return;
        case '~': Symbol(0x00A0); return;
        case '_': Symbol(0x2011); return;
        case '-': return;
        // A backslash before a raw line break is a paragraph break, and counts as one only in the
        // body.
        case '\r':
        case '\n':
          if (Cur().dest == kBody) Paragraph();
          return;
        case '\t': Symbol('\t'); return;
        default: return;
      }
    }
    std::string word;
    while (m_pos < n && ((m_in[m_pos] >= 'a' && m_in[m_pos] <= 'z') || (m_in[m_pos] >= 'A' && m_in[m_pos] <= 'Z'))) {
      // Every letter is consumed, but only the first 32 form the word, so an overlong word matches
      // nothing.
      if (word.size() < 32) word.push_back(m_in[m_pos]);
      ++m_pos;
    }
    bool hasParam = false, negative = false;
    long long param = 0;
    // A minus counts only when a digit follows it; otherwise it stays as the next input byte.
    if (m_pos < n && m_in[m_pos] == '-' && m_pos + 1 < n && m_in[m_pos + 1] >= '0' && m_in[m_pos + 1] <= '9') {
      negative = true;
      ++m_pos;
    }
    while (m_pos < n && m_in[m_pos] >= '0' && m_in[m_pos] <= '9') {
      hasParam = true;
      // Once the value reaches 1e11, further digits are consumed but no longer added, which keeps
      // it far from overflow; Word then clamps it to int.
      if (param < 100000000000LL) param = param * 10 + (m_in[m_pos] - '0');
      ++m_pos;
    }
    if (negative) param = -param;
    // One space is the delimiter and belongs to the control word; a second space is text.
    if (m_pos < n && m_in[m_pos] == ' ') ++m_pos;
    Word(word, hasParam, param);
  }

  void Symbol(char32_t c) {
    if (m_skipChars > 0) {
      --m_skipChars;
      return;
    }
    if (Cur().dest == kBody) Append(c);
  }

  // For an unknown number only fontIndex changes; face and charset keep their previous values.
  void SetFont(int number) {
    ReaderState& s = Cur();
    s.fmt.fontIndex = number;
    auto it = m_fonts.find(number);
    if (it != m_fonts.end()) {
      s.fmt.face = it->second.first;
      s.fmt.charset = it->second.second;
    }
  }

  // An index outside the table, or an entry with no colour word, reports no colour. In the usual
  // table, whose first entry is empty, that includes index 0.
  bool ColorAt(long long index, COLORREF& out) const {
    if (index < 0 || index >= static_cast<long long>(m_colors.size()) || !m_colors[static_cast<size_t>(index)].set)
      return false;
    const Color& c = m_colors[static_cast<size_t>(index)];
    out = RGB(c.r, c.g, c.b);
    return true;
  }

  void Word(const std::string& w, bool hasParam, long long param) {
    ReaderState& s = Cur();
    if (m_skipChars > 0 && w != "par") {
      --m_skipChars;
      return;
    }
    const int p = Clamp(param, INT_MIN, INT_MAX);
    // Without a parameter a switch turns on: \b turns bold on, \b0 turns it off and \b5 turns it
    // on.
    const bool on = !hasParam || param != 0;
    // Inside a skipped group every word is ignored, including words that would open other
    // destinations.
    if (s.dest == kSkip) return;
    if (s.dest == kFontTable) {
      // Each \f begins a new entry and commits the previous one, so an entry ended only by a brace
      // or by the next \f still registers.
      if (w == "f") {
        CommitFont();
        m_fontNumber = p;
        m_fontCharset = 0;
        m_fontPending = true;
      } else if (w == "fcharset") {
        m_fontCharset = p;
      } else if (w == "panose") {
        s.dest = kSkip;
      }
      return;
    }
    if (s.dest == kColorTable) {
      // Each component clamps to 0-255, and any one of them marks the entry as a colour.
      if (w == "red") m_color.r = Clamp(param, 0, 255), m_color.set = true;
      if (w == "green") m_color.g = Clamp(param, 0, 255), m_color.set = true;
      if (w == "blue") m_color.b = Clamp(param, 0, 255), m_color.set = true;
      return;
    }
    static const char* const skipped[] = {"stylesheet", "info", "pict", "header", "footer", "headerl", "headerr",
                                          "headerf", "footerl", "footerr", "footerf", "footnote", "listtable",
                                          "listoverridetable", "rsidtbl", "revtbl", "object", "fldinst",
                                          "xe", "tc", "txe", "themedata", "colorschememapping", "latentstyles",
                                          "datastore", "generator", "author", "title", "subject", "comment",
                                          "doccomm", "keywords", "operator", "company", "panose", "bkmkstart",
                                          "bkmkend", "nonshppict", "xmlnstbl", "mmathPr", "filetbl"};
    // A new font or colour table starts empty rather than extending the previous one.
    if (w == "fonttbl") {
      s.dest = kFontTable;
      m_fontNumber = -1;
      m_fontName.clear();
    } else if (w == "colortbl") {
      s.dest = kColorTable;
      m_colors.clear();
      m_color = Color();
    } else if (std::find_if(std::begin(skipped), std::end(skipped), [&](const char* k) { return w == k; }) !=
               std::end(skipped)) {
      s.dest = kSkip;
    } else if (w == "deff") {
      m_deff = p;
    } else if (w == "plain") {
      const int align = s.align;
      s.fmt = m_base;
      s.fmt.size = 24;
      s.align = align;
      SetFont(m_deff);
    } else if (w == "f") {
      m_fontChosen = true;
      SetFont(p);
    } else if (w == "fs") {
      // \fs alone means 24; zero and negative values are ignored, and the rest clamp to 1-3276.
      const long long v = hasParam ? param : 24;
      if (v >= 1) s.fmt.size = Clamp(v, 1, 3276);
    } else if (w == "cf") {
      COLORREF c;
      // An index with no colour, such as \cf0 with the usual empty first entry, selects the
      // automatic colour.
      s.fmt.autoColor = !ColorAt(hasParam ? param : 0, c);
      if (!s.fmt.autoColor) s.fmt.color = c;
    } else if (w == "cb" || w == "highlight" || w == "chcbpat") {
      COLORREF c;
      s.fmt.autoBackground = !ColorAt(hasParam ? param : 0, c);
      if (!s.fmt.autoBackground) s.fmt.background = c;
    } else if (w == "b") {
      s.fmt.bold = on;
    } else if (w == "i") {
      s.fmt.italic = on;
    } else if (w == "ul") {
      s.fmt.underline = on;
    } else if (w == "ulnone") {
      s.fmt.underline = false;
    } else if (w == "super") {
      s.fmt.script = on ? 1 : 0;
    } else if (w == "sub") {
      s.fmt.script = on ? 2 : 0;
    } else if (w == "nosupersub") {
      s.fmt.script = 0;
    } else if (w == "up") {
      // Without a parameter the offset is 6; \dn stores the same amount negated.
      s.fmt.offset = Clamp(hasParam ? param : 6, 0, 3276);
    } else if (w == "dn") {
      s.fmt.offset = -Clamp(hasParam ? param : 6, 0, 3276);
    } else if (w == "pard") {
      s.align = kAlignLeft;
    } else if (w == "ql") {
      s.align = kAlignLeft;
    } else if (w == "qc") {
      s.align = kAlignCenter;
    } else if (w == "qr") {
      s.align = kAlignRight;
    } else if (w == "qj") {
      s.align = kAlignJustify;
    } else if (w == "par") {
      if (m_skipChars > 0) m_skipChars = 0;
      Paragraph();
    } else if (w == "line") {
      Symbol(0x0B);
    } else if (w == "tab") {
      Symbol('\t');
    } else if (w == "uc") {
      s.uc = Clamp(param, 0, 16);
    } else if (w == "u") {
      long long v = param;
      if (v < 0) v += 65536;
      // Zero and surrogate halves are not appended, but the fallback skip is armed in either case.
      if (v > 0 && v <= 0xFFFF && !(v >= 0xD800 && v <= 0xDFFF)) Append(static_cast<char32_t>(v));
      m_skipChars = s.uc;
    } else if (w == "emdash") {
      Symbol(0x2014);
    } else if (w == "endash") {
      Symbol(0x2013);
    } else if (w == "bullet") {
      Symbol(0x2022);
    } else if (w == "lquote") {
      Symbol(0x2018);
    } else if (w == "rquote") {
      Symbol(0x2019);
    } else if (w == "ldblquote") {
      Symbol(0x201C);
    } else if (w == "rdblquote") {
      Symbol(0x201D);
    }
  }

  // Held by reference, so the reader is usable only while the input string lives, as it does
  // within ReadRtf.
  const std::string& m_in;
  RichCharFormat m_base;
  RtfReadLimits m_limits;
  size_t m_pos = 0;
  std::vector<ReaderState> m_stack;
  // The number of open groups beyond maxDepth that were counted instead of pushed.
  long long m_overflow = 0;
  int m_skipChars = 0;
  bool m_lastWasPar = false;
  RichDocument m_doc;
  // Maps a font number to its name and charset, filled from the font table.
  std::map<int, std::pair<std::string, int>> m_fonts;
  int m_fontNumber = -1, m_fontCharset = 0;
  bool m_fontPending = false;  // a font of the table whose entry has not ended yet
  std::string m_fontName;
  int m_deff = 0;
  // Whether the body has used \f.
  bool m_fontChosen = false;
  std::vector<Color> m_colors;
  Color m_color;
};

}  // namespace

RichDocument ReadRtf(const std::string& bytes, const RichCharFormat& base, int align, bool* finalBreak,
                     const RtfReadLimits& limits) {
  // A limit below one is raised to one: only the bottom state is kept and every inner group counts
  // as overflow.
  RtfReadLimits l = limits;
  l.maxDepth = std::max(1, l.maxDepth);
  return RtfReader(bytes, base, align, l).Run(finalBreak);
}

// ---- RTF writer ----

std::string WriteRtf(const RichDocument& source, size_t start, size_t end) {
  // Works on a copy trimmed with Replace, and the tail is cut first so that start stays a valid
  // position. For length 10 and the range [3, 7), cutting [7, 10) and then [0, 3) leaves the 4
  // characters.
  RichDocument doc = source;
  const size_t len = doc.Length();
  end = std::min(end, len);
  start = std::min(start, end);
  RichDocument nothing;
  doc.Replace(end, len, nothing);
  doc.Replace(0, start, nothing);
  std::vector<std::pair<std::string, int>> fonts;
  std::vector<COLORREF> colors;
  // Fonts are keyed by face and by charset 2 or 0, so any charset other than symbol is written as
  // 0. Numbers follow the order of first use, and because the header says \deff0, the first run's
  // font is the default.
  auto fontIndex = [&](const RichCharFormat& f) {
    const std::pair<std::string, int> key{f.face, f.charset == 2 ? 2 : 0};
    auto it = std::find(fonts.begin(), fonts.end(), key);
    if (it != fonts.end()) return static_cast<int>(it - fonts.begin());
    fonts.push_back(key);
    return static_cast<int>(fonts.size()) - 1;
  };
  // Colour numbers start at 1 because entry 0 of the written table is empty, the automatic colour;
  // text colour and background share one table.
  auto colorIndex = [&](COLORREF c) {
    auto it = std::find(colors.begin(), colors.end(), c);
    if (it != colors.end()) return static_cast<int>(it - colors.begin()) + 1;
    colors.push_back(c);
    return static_cast<int>(colors.size());
  };
  std::string body;
  for (size_t p = 0; p < doc.paragraphs.size(); ++p) {
    const RichParagraph& para = doc.paragraphs[p];
    static const char* const kAlign[] = {"", "\\qc", "\\qr", "\\qj"};
    body += "\\pard";
    // align values outside 0..3 are clamped into the table; index 0 writes nothing, leaving the
    // left alignment \pard sets.
    body += kAlign[std::clamp(para.align, 0, 3)];
    for (const RichRun& r : para.runs) {
      const RichCharFormat& f = r.format;
      // Every run restarts from \plain, so each run writes its full format and no switch ever
      // needs turning off; the reader gives \plain the same meaning.
      body += "\\plain\\f" + std::to_string(fontIndex(f)) + "\\fs" + std::to_string(f.size);
      if (f.bold) body += "\\b";
      if (f.italic) body += "\\i";
      if (f.underline) body += "\\ul";
      if (f.script == 1) body += "\\super";
      if (f.script == 2) body += "\\sub";
      if (f.offset > 0) body += "\\up" + std::to_string(f.offset);
      if (f.offset < 0) body += "\\dn" + std::to_string(-f.offset);
      if (!f.autoColor) body += "\\cf" + std::to_string(colorIndex(f.color));
      if (!f.autoBackground) body += "\\cb" + std::to_string(colorIndex(f.background));
      // The space ends the last control word so that the text's first byte is not read as part of
      // it.
      body += ' ';
      for (char32_t c : r.text) {
        static const char kHex[] = "0123456789abcdef";
        if (c == '\\' || c == '{' || c == '}') {
          body += '\\';
          body += static_cast<char>(c);
        } else if (c == '\t') {
          body += "\\tab ";
        } else if (c == 0x0B) {
          body += "\\line ";
        } else if (c >= 0x20 && c < 0x80) {
          body += static_cast<char>(c);
        } else if (c < 0x20 || (f.charset == 2 ? c < 0x100 : ToCp1252(c) != '?')) {
          const unsigned char b = f.charset == 2 ? static_cast<unsigned char>(c) : static_cast<unsigned char>(ToCp1252(c));
          body += "\\'";
          body += kHex[b >> 4];
          body += kHex[b & 15];
        } else if (c <= 0xFFFF) {
          body += "\\u" + std::to_string(static_cast<int16_t>(static_cast<uint16_t>(c))) + "?";
        } else {
          // Characters beyond 16 bits are written as a plain '?'.
          body += '?';
        }
      }
    }
    // Paragraphs are separated by \par and a line feed, which the reader does not take as text;
    // the last paragraph gets no \par.
    if (p + 1 < doc.paragraphs.size()) body += "\\par\n";
  }
  std::string out = "{\\rtf1\\ansi\\deff0{\\fonttbl";
  for (size_t i = 0; i < fonts.size(); ++i) {
    // A name keeps no character that would end it or its group.
    std::string name;
    // Braces, backslashes, semicolons and control bytes are dropped from the name; all other bytes
    // are written as they are.
    for (char c : fonts[i].first)
      if (c != '{' && c != '}' && c != '\\' && c != ';' && static_cast<unsigned char>(c) >= 0x20) name.push_back(c);
    out += "{\\f" + std::to_string(i) + "\\fcharset" + std::to_string(fonts[i].second) + " " + name + ";}";
  }
  // The semicolon right after \colortbl writes the empty entry 0.
  out += "}{\\colortbl;";
  for (COLORREF c : colors)
    out += "\\red" + std::to_string(GetRValue(c)) + "\\green" + std::to_string(GetGValue(c)) + "\\blue" +
           std::to_string(GetBValue(c)) + ";";
  // The header comes before the body in the output but is built after it, because writing the body
  // fills the font and colour tables.
  out += "}\n" + body + "}";
  return out;
}

}  // namespace richedit
