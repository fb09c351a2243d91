// The rich-edit document model and its RTF reader.
#include "platform/richedit/RichText.h"

#include "platform/richedit/detail/Cp1252.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <map>

namespace richedit {

using detail::FromCp1252;
using detail::ToCp1252;

// ---- Code pages ----

static const char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                         0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                         0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                         0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Bytes 0x80–0x9F go through the 32-entry table; every other byte maps to the code of the same
// value.
char32_t detail::FromCp1252(unsigned char b) { return b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : b; }

std::u32string DecodeCp1252(const std::string& bytes) {
  std::u32string out;
  out.reserve(bytes.size());
  // Each byte gives exactly one character, so the output has the same length as the input.
  for (char c : bytes) out.push_back(FromCp1252(static_cast<unsigned char>(c)));
  return out;
}

// Reports whether ToCp1252 has a real byte for c rather than its '?' fallback. The table search is
// linear.
bool detail::InCp1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return true;
  return std::find(std::begin(kCp1252High), std::end(kCp1252High), c) != std::end(kCp1252High);
}

// A table entry maps back to 0x80 plus its index. Any other code outside the byte ranges becomes
// '?', so encoding can lose characters.
char detail::ToCp1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (int i = 0; i < 32; ++i)
    if (kCp1252High[i] == c) return static_cast<char>(0x80 + i);
  return '?';
}

std::string EncodeCp1252(const std::u32string& text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) out.push_back(ToCp1252(c));
  return out;
}

// Writes 1 to 4 bytes depending on range. Values above 0x10FFFF and surrogate codes are first
// replaced by 0xFFFD. For example, 0xE9 gives 0xC3 0xA9.
std::string EncodeUtf8(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) {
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
  if (c >= 'A' && c <= 'Z') return upper[c - 'A'];
  if (c >= 'a' && c <= 'z') return lower[c - 'a'];
  // Codes outside both letter ranges are looked up here; any code not listed passes through
  // unchanged.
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
      {0xE5, 0x2211}, {0xE6, 0x239B}, {0xE7, 0x239C}, {0xE8, 0x239D}, {0xE9, 0x23A1}, {0xEA, 0x23A2},
      {0xEB, 0x23A3}, {0xEC, 0x23A7}, {0xED, 0x23A8}, {0xEE, 0x23A9}, {0xEF, 0x23AA}, {0xF1, 0x232A},
      {0xF2, 0x222B}, {0xF3, 0x2320}, {0xF4, 0x23AE}, {0xF5, 0x2321}, {0xF6, 0x239E}, {0xF7, 0x239F},
      {0xF8, 0x23A0}, {0xF9, 0x23A4}, {0xFA, 0x23A5}, {0xFB, 0x23A6}, {0xFC, 0x23AB}, {0xFD, 0x23AC},
      {0xFE, 0x23AD}};
  auto it = other.find(c);
  return it == other.end() ? c : it->second;
}

char32_t UnicodeToSymbol(char32_t c) {
  // Built once by inverting SymbolToUnicode over bytes 0x20–0xFF. Bytes that map to themselves are
  // left out, so such characters and any unknown code pass through unchanged.
  static const std::map<char32_t, char32_t> bytes = [] {
    std::map<char32_t, char32_t> m;
    for (char32_t b = 0x20; b <= 0xFF; ++b) {
      const char32_t u = SymbolToUnicode(b);
      if (u != b) m.emplace(u, b);  // the first byte of a character shown twice
    }
    return m;
  }();
  auto it = bytes.find(c);
  return it == bytes.end() ? c : it->second;
}

// Returns the byte only when c was produced by one of the letter tables. A plain ASCII letter maps
// to itself and so also gives 0, as does a non-letter symbol.
char32_t SymbolLetterOf(char32_t c) {
  const char32_t b = UnicodeToSymbol(c);
  return b != c && ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) ? b : 0;
}

// Only face and charset are set; fontIndex keeps whatever value it had.
RichCharFormat InSymbolFont(RichCharFormat format) {
  format.face = "Symbol";
  format.charset = 2;
  return format;
}

// ---- Model ----

std::string NumberingText(int kind, int n) {
  // Arabic numbering is the plain decimal number, with no clamping.
  if (kind == kNumberingArabic) return std::to_string(n);
  if (kind == kNumberingLower || kind == kNumberingUpper) {
    std::string letters;
    // Letters count in bijective base 26: 1 is "a", 26 is "z", 27 is "aa". An n below 1 is treated
    // as 1.
    for (int v = std::max(n, 1); v > 0; v = (v - 1) / 26) letters.insert(letters.begin(), static_cast<char>('a' + (v - 1) % 26));
    if (kind == kNumberingUpper)
      for (char& c : letters) c = static_cast<char>(c - 'a' + 'A');
    return letters;
  }
  // Any kind other than the five handled gives an empty string.
  if (kind != kNumberingLowerRoman && kind != kNumberingUpperRoman) return std::string();
  static const std::pair<int, const char*> roman[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"},
                                                      {90, "xc"},  {50, "l"},   {40, "xl"}, {10, "x"},   {9, "ix"},
                                                      {5, "v"},    {4, "iv"},   {1, "i"}};
  std::string out;
  // Roman numerals clamp n to 1..3999. The greedy walk over the table turns 1994 into "mcmxciv".
  int v = std::clamp(n, 1, 3999);
  for (const auto& [value, digits] : roman)
    for (; v >= value; v -= value) out += digits;
  if (kind == kNumberingUpperRoman)
    for (char& c : out) c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// A colour is compared only when it is not automatic, so two automatic colours are equal whatever
// color holds. Unlike SameCharAttributes, fontIndex takes part here.
bool RichCharFormat::operator==(const RichCharFormat& o) const {
  return fontIndex == o.fontIndex && face == o.face && charset == o.charset && size == o.size &&
         autoColor == o.autoColor && (autoColor || color == o.color) && autoBackground == o.autoBackground &&
         (autoBackground || background == o.background) && bold == o.bold && italic == o.italic &&
         underline == o.underline && wavy == o.wavy && script == o.script && offset == o.offset &&
         hidden == o.hidden;
}

// Compares the layout fields and inTable; rowEnd, cellEnd and row are not compared.
bool RichParaFormat::SameLayout(const RichParaFormat& o) const {
  return align == o.align && leftIndent == o.leftIndent && rightIndent == o.rightIndent &&
         firstIndent == o.firstIndent && spaceBefore == o.spaceBefore && spaceAfter == o.spaceAfter &&
         lineSpacing == o.lineSpacing && lineMultiple == o.lineMultiple && tabs == o.tabs && style == o.style &&
         numbering == o.numbering && numberingStart == o.numberingStart && numberingStyle == o.numberingStyle &&
         numberingTab == o.numberingTab && inTable == o.inTable;
}

size_t RichParagraph::Length() const {
  size_t n = 0;
  for (const RichRun& r : runs) n += r.text.size();
  return n;
}

// Starts with one paragraph, so Locate and Length always have a paragraph to work on.
RichDocument::RichDocument() : paragraphs(1) {}

// Counts characters plus one mark between each pair of paragraphs. The last paragraph's mark is
// not counted, so one empty paragraph gives 0, and "ab" followed by "c" gives 4.
size_t RichDocument::Length() const {
  size_t n = paragraphs.empty() ? 0 : paragraphs.size() - 1;
  for (const RichParagraph& p : paragraphs) n += p.Length();
  return n;
}

// Leaves exactly one paragraph holding one empty run, so even an empty document carries a
// character format.
void RichDocument::Clear(const RichCharFormat& format, int align) {
  paragraphs.assign(1, RichParagraph());
  fonts.clear();
  paragraphs[0].align = align;
  paragraphs[0].runs.push_back(RichRun{format, {}, {}});
}

// Positions count as in Length. A mark inside the range comes out as CR LF, so the result can be
// longer than end - start. Characters outside code page 1252 become '?'.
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
    if (p + 1 < paragraphs.size()) {
      if (pos >= start && pos < end) out += "\r\n";
      ++pos;
    }
  }
  return out;
}

void NormalizeRuns(RichParagraph& p) {
  // A lone run is kept even with empty text, since it holds the paragraph's format.
  if (p.runs.size() == 1) return;
  // Nothing to merge or drop: nothing to move.
  bool settled = !p.runs.empty();
  // settled holds when every run has text and each run differs in format from the one before it,
  // or either of the two has an object. In that case the loop below would change nothing.
  for (size_t i = 0; settled && i < p.runs.size(); ++i)
    settled = !p.runs[i].text.empty() && (i == 0 || !p.runs[i].object.empty() || !p.runs[i - 1].object.empty() ||
                                          p.runs[i].format != p.runs[i - 1].format);
  if (settled) return;
  std::vector<RichRun> merged;
  for (RichRun& r : p.runs) {
    // Empty runs are dropped. Adjacent runs with equal format and no object are joined, so two
    // bold runs "ab" and "cd" become "abcd".
    if (r.text.empty()) continue;
    if (!merged.empty() && merged.back().format == r.format && merged.back().object.empty() && r.object.empty())
      merged.back().text += r.text;
    else
      merged.push_back(std::move(r));
  }
  // An empty paragraph keeps the format of its (empty) mark.
  if (merged.empty() && !p.runs.empty()) merged.push_back(RichRun{p.runs.front().format, {}, {}});
  p.runs = std::move(merged);
}

// Ensures there is at least one paragraph and merges the runs of each. A document ending in a
// table paragraph gets a plain paragraph appended, taking the last run's format.
void RichDocument::Normalize() {
  if (paragraphs.empty()) paragraphs.resize(1);
  for (RichParagraph& p : paragraphs) NormalizeRuns(p);
  if (paragraphs.back().inTable) {
    RichParagraph after;
    after.runs.push_back(RichRun{paragraphs.back().runs.empty() ? RichCharFormat() : paragraphs.back().runs.back().format, {}, {}});
    paragraphs.push_back(std::move(after));
  }
}

namespace {

// Splits a paragraph at a character offset: the runs after it are returned and removed.
std::vector<RichRun> SplitRuns(RichParagraph& p, size_t offset) {
  std::vector<RichRun> tail;
  // Taken before the runs are moved away.
  const RichCharFormat markFormat = p.runs.empty() ? RichCharFormat() : p.runs.front().format;
  size_t pos = 0;
  std::vector<RichRun> head;
  for (RichRun& r : p.runs) {
    const size_t n = r.text.size();
    // Runs ending at or before offset stay and runs starting at or after it go to tail. A run
    // straddling offset is rebuilt as two parts from its format and text only.
    if (pos + n <= offset) {
      head.push_back(std::move(r));
    } else if (pos >= offset) {
      tail.push_back(std::move(r));
    } else {
      // For a run "hello" at pos 2 with offset 4, k is 2: "he" stays and "llo" moves to the tail.
      const size_t k = offset - pos;
      head.push_back(RichRun{r.format, r.text.substr(0, k), {}});
      tail.push_back(RichRun{r.format, r.text.substr(k), {}});
    }
    pos += n;
  }
  // An empty paragraph's format travels with both halves.
  if (head.empty() && !p.runs.empty()) head.push_back(RichRun{markFormat, {}, {}});
  p.runs = std::move(head);
  return tail;
}

// The paragraph index and offset of a character position (clamped to the document).
void Locate(const RichDocument& d, size_t pos, size_t& para, size_t& offset) {
  for (size_t p = 0; p < d.paragraphs.size(); ++p) {
    const size_t n = d.paragraphs[p].Length();
    // A pos equal to a paragraph's length lands at its end, before the mark. With lengths 2 and 3,
    // pos 2 gives (0, 2) and pos 3 gives (1, 0). A pos past the end is clamped to the last
    // paragraph's end.
    if (pos <= n || p + 1 == d.paragraphs.size()) {
      para = p;
      offset = std::min(pos, n);
      return;
    }
    pos -= n + 1;
  }
  // Reached only when there are no paragraphs at all.
  para = 0;
  offset = 0;
}

}  // namespace

// Replaces the text from (sp, so) to (ep, eo) with piece's paragraphs. endPara and endOffset
// report the point just after the inserted text.
void RichDocument::ReplaceIn(size_t sp, size_t so, size_t ep, size_t eo, const RichDocument& piece, size_t& endPara,
                             size_t& endOffset) {
  // The end is split first. The second call discards everything after so, and when sp == ep that
  // would include the text after eo.
  std::vector<RichRun> after = SplitRuns(paragraphs[ep], eo);
  SplitRuns(paragraphs[sp], so);
  // Copied now, because paragraphs[ep] is overwritten further down.
  const RichParaFormat lastFormat = paragraphs[ep];
  std::vector<RichRun> before = std::move(paragraphs[sp].runs);
  std::vector<RichParagraph> mid = piece.paragraphs;
  // An empty piece still yields one paragraph, so the text before and after the range join into
  // it.
  if (mid.empty()) mid.resize(1);
  // The piece's first paragraph joins the text before the range; the last takes the text after it.
  RichParagraph& first = mid.front();
  before.insert(before.end(), std::make_move_iterator(first.runs.begin()), std::make_move_iterator(first.runs.end()));
  first.runs = std::move(before);
  endPara = sp + mid.size() - 1;
  // Measured before the text after the range is appended, so the offset points just past the
  // inserted text.
  endOffset = mid.back().Length();
  // A paragraph's format belongs to its end: the last one keeps the end of the replaced range's paragraph.
  RichParagraph& last = mid.back();
  static_cast<RichParaFormat&>(last) = lastFormat;
  last.runs.insert(last.runs.end(), std::make_move_iterator(after.begin()), std::make_move_iterator(after.end()));
  // The paragraphs [sp, ep] become mid: overwrite the common part, then insert or erase the difference.
  const size_t old = ep - sp + 1;
  const size_t common = std::min(old, mid.size());
  // Replacing 3 paragraphs with 1 overwrites one and erases two; replacing 1 with 3 overwrites one
  // and inserts two.
  for (size_t i = 0; i < common; ++i) paragraphs[sp + i] = std::move(mid[i]);
  const auto at = paragraphs.begin() + static_cast<std::ptrdiff_t>(sp + common);
  if (mid.size() > old)
    paragraphs.insert(at, std::make_move_iterator(mid.begin() + static_cast<std::ptrdiff_t>(common)),
                      std::make_move_iterator(mid.end()));
  else
    paragraphs.erase(at, at + static_cast<std::ptrdiff_t>(old - common));
  // Runs from before the range, from the piece and from after it can now sit side by side with the
  // same format, so they are merged.
  for (size_t i = sp; i <= endPara; ++i) NormalizeRuns(paragraphs[i]);
}

// Clamps the range, replaces it with piece and returns the position just after the inserted text.
// Inserting "xy" at 3 into "abc" returns 5.
size_t RichDocument::Replace(size_t start, size_t end, const RichDocument& piece) {
  if (paragraphs.empty()) paragraphs.resize(1);
  const size_t len = Length();
  start = std::min(start, len);
  end = std::clamp(end, start, len);
  size_t sp, so, ep, eo;
  Locate(*this, start, sp, so);
  Locate(*this, end, ep, eo);
  size_t endPara, endOffset;
  ReplaceIn(sp, so, ep, eo, piece, endPara, endOffset);
  // An empty document takes the layout of the piece's last paragraph.
  if (len == 0 && !piece.paragraphs.empty())
    static_cast<RichParaFormat&>(paragraphs[endPara]) = piece.paragraphs.back();
  // Normalize can only append a paragraph at the end, so endPara stays valid for the position
  // computed below.
  Normalize();
  size_t pos = 0;
  // Adds each earlier paragraph's length plus one for its mark.
  for (size_t p = 0; p < endPara; ++p) pos += paragraphs[p].Length() + 1;
  return pos + endOffset;
}

namespace {

// The slice d of `paragraphs`: its paragraph j is paragraph sp + j (up to ep). A row the range cuts (its row
// mark or its first cells outside) gets the properties of the cells it holds: their edges, moved so that the
// first begins where the row did, and their borders.
void KeepWidthsOfCutRows(const std::vector<RichParagraph>& paragraphs, RichDocument& d, size_t sp, size_t ep) {
  const size_t n = std::min(d.paragraphs.size(), ep - sp + 1);
  for (size_t j = 0; j < n;) {
    if (!d.paragraphs[j].inTable) {
      ++j;
      continue;
    }
    const size_t first = sp + j;
    size_t rowFirst = first, rowLast = first;
    while (rowFirst > 0 && paragraphs[rowFirst - 1].inTable && !paragraphs[rowFirst - 1].rowEnd) --rowFirst;
    while (!paragraphs[rowLast].rowEnd && rowLast + 1 < paragraphs.size() && paragraphs[rowLast + 1].inTable)
      ++rowLast;
    size_t k = j;  // the slice's last paragraph of this row
    while (k + 1 < n && sp + k < rowLast && d.paragraphs[k + 1].inTable) ++k;
    RichParagraph& last = d.paragraphs[k];
    // A row the slice holds from its first paragraph through its row end is kept as it is.
    const bool whole = rowFirst == first && last.rowEnd;
    if (!whole && paragraphs[rowLast].rowEnd) {
      const RichRowFormat& row = paragraphs[rowLast].row;
      const auto cellsBefore = [&](size_t from, size_t to) {
        return static_cast<size_t>(std::count_if(paragraphs.begin() + static_cast<std::ptrdiff_t>(from),
                                                 paragraphs.begin() + static_cast<std::ptrdiff_t>(to),
                                                 [](const RichParagraph& p) { return p.cellEnd || p.rowEnd; }));
      };
      // firstCell is the number of cell ends before the slice's part of the row; lastCell is the
      // index of the cell where that part ends. Slicing a 4-cell row from the start of its third
      // cell gives firstCell 2.
      const size_t firstCell = cellsBefore(rowFirst, first), lastCell = firstCell + cellsBefore(first, sp + k);
      if (firstCell < row.cellEdges.size()) {
        RichRowFormat part = row;
        part.cellEdges.clear();
        part.cells.clear();
        // Shifts the edges so the first kept cell starts at row.left. With left 0 and edges 100,
        // 200, 300, 400, keeping cells 2 and 3 gives a shift of 200 and edges 100, 200.
        const int shift = firstCell > 0 ? row.cellEdges[firstCell - 1] - row.left : 0;
        for (size_t c = firstCell; c <= lastCell && c < row.cellEdges.size(); ++c) {
          part.cellEdges.push_back(row.cellEdges[c] - shift);
          if (c < row.cells.size()) part.cells.push_back(row.cells[c]);
        }
        last.row = std::move(part);
        // That paragraph now ends both a cell and the row, holding the trimmed row format.
        last.cellEnd = last.rowEnd = true;
      }
    }
    j = k + 1;
  }
}

}  // namespace

// Copies whole paragraphs sp..ep, then uses Replace to remove the text after end and before start.
// Positions in the copy are the document's minus (start - so).
RichDocument RichDocument::Slice(size_t start, size_t end) const {
  RichDocument d;
  d.fonts = fonts;
  if (paragraphs.empty()) return d;
  const size_t len = Length();
  end = std::min(end, len);
  start = std::min(start, end);
  size_t sp, so, ep, eo;
  Locate(*this, start, sp, so);
  Locate(*this, end, ep, eo);
  d.paragraphs.assign(paragraphs.begin() + static_cast<std::ptrdiff_t>(sp),
                      paragraphs.begin() + static_cast<std::ptrdiff_t>(ep) + 1);
  // Removing the text after the range gives its last paragraph the layout of the document's end.
  const bool cut = ep + 1 < paragraphs.size();
  if (cut) {
    RichParagraph tail;
    static_cast<RichParaFormat&>(tail) = paragraphs.back();
    d.paragraphs.push_back(std::move(tail));
  }
  // The copy's position 0 is the document's start - so. For example, start 7 at offset 2 with end
  // 12 gives sliceEnd 7.
  const size_t sliceEnd = end - (start - so);
  const RichDocument nothing;
  // The text after the range goes first; removing the head first would shift sliceEnd.
  if (cut || sliceEnd < d.Length()) d.Replace(sliceEnd, static_cast<size_t>(-1), nothing);
  if (so > 0) d.Replace(0, so, nothing);
  KeepWidthsOfCutRows(paragraphs, d, sp, ep);
  return d;
}


// Each CR, LF or CR LF pair starts a new paragraph with the given format and alignment, so
// "a\r\nb\rc" gives three paragraphs. NUL bytes are dropped, and other bytes are decoded from code
// page 1252.
RichDocument PlainTextDocument(const std::string& text, const RichCharFormat& format, int align) {
  RichDocument d;
  d.Clear(format, align);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      RichParagraph p;
      p.align = align;
      p.runs.push_back(RichRun{format, {}, {}});
      d.paragraphs.push_back(std::move(p));
      continue;
    }
    if (c == '\0') continue;  // a text never holds NUL
    d.paragraphs.back().runs.back().text.push_back(FromCp1252(static_cast<unsigned char>(c)));
  }
  d.Normalize();
  return d;
}

// Checks only the first five bytes. A shorter input fails because compare sees fewer characters.
bool LooksLikeRtf(const std::string& bytes) { return bytes.compare(0, 5, "{\\rtf") == 0; }

}  // namespace richedit
