// The document model of the rich-edit control: paragraphs of runs with character and paragraph formats,
// table rows, opaque embedded items, and plain-text conversions. Independent of windows and drawing. The RTF
// reader is in RtfReader.h, the writer and its fixed profile in RtfWriter.h.
//
// Text model: a document is a flat list of paragraphs. Every paragraph but the last ends with one mark that
// counts one character position: a paragraph mark, or in a table a cell mark (`cellEnd`); the last cell of a
// table row also carries the row's mark and properties (`rowEnd`, `row`). A table is the run of paragraphs
// with `inTable` set; the last paragraph of a document is never in a table. An embedded item (picture,
// object) is one run of one character, U+FFFC, whose `object` holds the item's RTF group unchanged.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/win/windef.h"

namespace richedit {

// Character format of a run. Colours: automatic (the window's text colour, no background) unless set.
struct RichCharFormat {
  int fontIndex = 0;        // the number of the font in the document's font table (\fN)
  std::string face;         // the face name the number stood for when the run was read
  int charset = 0;          // the font's \fcharset: 0 ANSI, 2 symbol (the text is the font's bytes), others as read
  int size = 20;            // half-points
  bool autoColor = true;
  COLORREF color = 0;
  bool autoBackground = true;
  COLORREF background = 0;
  bool bold = false, italic = false, underline = false;
  bool wavy = false;        // wavy underline (\ulwave), independent of the straight one
  int script = 0;           // 0 none, 1 superscript, 2 subscript
  int offset = 0;           // raised (+) or lowered (-) by half-points (\up, \dn)
  bool hidden = false;      // \v

  bool operator==(const RichCharFormat& o) const;
  bool operator!=(const RichCharFormat& o) const { return !(*this == o); }
};

enum RichAlign { kAlignLeft = 0, kAlignCenter = 1, kAlignRight = 2, kAlignJustify = 3 };

// The character an embedded item occupies in the text.
constexpr char32_t kObjectChar = 0xFFFC;

// The editor's page break: the text its page-break command inserts, which the printable output turns into a
// page break. The RTF reader gives it for a page break.
constexpr char32_t kPageBreakText[] = U"[Seitenumbruch]";

// Text of one format. Characters are code points; in a symbol-charset run they are the font's byte values.
// U+000B is a line break inside the paragraph, U+0009 a tab.
struct RichRun {
  RichCharFormat format;
  std::u32string text;
  std::string object;  // an embedded item's RTF group ("{\pict ...}", "{\object ...}"); text is kObjectChar
};

// One side of a cell's border: a single or double line of a width in twips (width 0: the reader's default
// line).
struct RichBorder {
  bool on = false;       // \clbrdrX\brdrs
  int width = 0;         // \brdrwN
  bool doubled = false;  // \brdrdb: two lines
  bool operator==(const RichBorder& o) const = default;
};

// A cell's borders and shading.
struct RichCellFormat {
  RichBorder top, left, bottom, right;  // \clbrdrt, \clbrdrl, \clbrdrb, \clbrdrr
  bool shaded = false;                  // \clcbpatN
  COLORREF shading = 0;
  bool operator==(const RichCellFormat& o) const = default;
};

// Measures the engine keeps (indents, spacing, tab stops, row and cell edges) lie within 22 inches (twips).
constexpr int kMaxMeasureTwips = 31680;

// A row describes at most this many cells, their edges within kMaxMeasureTwips of the margin.
constexpr size_t kMaxRowCells = 63;

// A table row's properties, in twips.
struct RichRowFormat {
  int left = 0;                // \trleft: the left edge of the row
  int gap = 0;                 // \trgaph: half the space between cells
  int height = 0;              // \trrh: 0 automatic, > 0 at least, < 0 exactly
  int align = kAlignLeft;      // \trql, \trqc, \trqr
  std::vector<int> cellEdges;  // \cellx: the right edge of each cell
  // Borders and shading of the cells in the order of cellEdges; a cell beyond its end has none.
  std::vector<RichCellFormat> cells;
  bool operator==(const RichRowFormat& o) const = default;
};

// Numbering kinds of a paragraph.
enum RichNumberingKind {
  kNumberingNone = 0,
  kNumberingBullet = 1,
  kNumberingArabic = 2,   // 1, 2, 3
  kNumberingLower = 3,    // a, b, c
  kNumberingUpper = 4,    // A, B, C
  kNumberingLowerRoman = 5,
  kNumberingUpperRoman = 6,
};

// The punctuation around a number (the control's numbering style divided by 0x100).
enum RichNumberingStyle {
  kNumberParen = 0,    // 1)
  kNumberParens = 1,   // (1)
  kNumberPeriod = 2,   // 1.
  kNumberPlain = 3,    // 1
};

// A number as a numbering kind shows it (arabic, letters, roman), without the punctuation around it; empty for
// bullets and none.
std::string NumberingText(int kind, int n);

// Paragraph format and the mark that ends the paragraph. Lengths in twips.
struct RichParaFormat {
  int align = kAlignLeft;
  int leftIndent = 0, rightIndent = 0;  // \li, \ri
  int firstIndent = 0;                  // \fi: the first line's offset from the left indent
  int spaceBefore = 0, spaceAfter = 0;  // \sb, \sa
  int lineSpacing = 0;                  // \sl: 0 single, > 0 at least, < 0 exactly
  bool lineMultiple = false;            // \slmult1: lineSpacing is in 240ths of a single line
  std::vector<int> tabs;                // \tx: tab stops
  int style = 0;                        // 0 normal, 1-9 heading 1-9 (\sN with the style sheet)
  int numbering = kNumberingNone;       // RichNumberingKind
  int numberingStart = 1;               // the first paragraph's number
  int numberingStyle = kNumberPeriod;   // RichNumberingStyle
  int numberingTab = 0;                 // space from the number to the text
  bool inTable = false;                 // \intbl
  bool cellEnd = false;                 // the mark ends a table cell (\cell), not a paragraph
  bool rowEnd = false;                  // the mark also ends the table row (\row) with these properties:
  RichRowFormat row;
  // The layout alone, without the mark.
  bool SameLayout(const RichParaFormat& o) const;
};

struct RichParagraph : RichParaFormat {
  std::vector<RichRun> runs;
  size_t Length() const;
};

// An entry of a document's font table.
struct RichFont {
  std::string face;
  int charset = 0;  // as RichCharFormat::charset
  bool operator==(const RichFont& o) const = default;
};

// A document: at least one paragraph. Character positions count every character and one per mark between
// paragraphs (the last paragraph has no mark).
class RichDocument {
 public:
  RichDocument();
  std::vector<RichParagraph> paragraphs;
  // The font table read with the document, in its order (\f0 first); the writer keeps it and adds the fonts
  // it lacks. Empty: a new document's table.
  std::vector<RichFont> fonts;

  size_t Length() const;
  void Clear(const RichCharFormat& format, int align);
  // Text in code page 1252 (characters it cannot show become '?', an embedded item too); every mark, also a
  // cell's, is "\r\n".
  std::string PlainText(size_t start = 0, size_t end = static_cast<size_t>(-1)) const;
  // Replaces the characters [start, end) by a piece; the piece's first paragraph continues the one the range
  // starts in and its last paragraph takes the text after the range. Returns the position after the piece.
  size_t Replace(size_t start, size_t end, const RichDocument& piece);
  // The same by paragraph and offset, touching and normalising only the paragraphs from `firstPara` to
  // `lastPara`, which become the piece's paragraphs; the last keeps the format of `lastPara` (the document's
  // other rules are the caller's). Sets the paragraph and offset just after the piece.
  void ReplaceIn(size_t firstPara, size_t firstOffset, size_t lastPara, size_t lastOffset, const RichDocument& piece,
                 size_t& endPara, size_t& endOffset);
  // The characters [start, end) as a document of their own (the same cuts as two Replace calls removing the
  // rest), copying only the paragraphs they touch.
  RichDocument Slice(size_t start, size_t end) const;
  // Adjacent runs of equal format merged (never an embedded item), empty runs dropped; a document ending in a
  // table gets an empty paragraph after it.
  void Normalize();
};

// A paragraph's runs as Normalize leaves them.
void NormalizeRuns(RichParagraph& p);

// Plain text (code page 1252; "\r\n", "\r" and "\n" end paragraphs) as a document in one format.
RichDocument PlainTextDocument(const std::string& cp1252, const RichCharFormat& format, int align);

// Whether bytes start an RTF document ("{\rtf").
bool LooksLikeRtf(const std::string& bytes);

// The Unicode character the symbol font shows at a byte position (the byte itself where it has none).
char32_t SymbolToUnicode(char32_t c);
// The symbol font's byte that shows a Unicode character (the character itself where the font has none).
char32_t UnicodeToSymbol(char32_t c);
// The symbol font's letter (A-Z, a-z) that shows a Greek letter; 0 for any other character.
char32_t SymbolLetterOf(char32_t c);
// A format in the symbol font: the face "Symbol" (charset 2), the other attributes as given.
RichCharFormat InSymbolFont(RichCharFormat format);

// Code points from code page 1252 bytes and back ('?' for what the code page lacks).
std::u32string DecodeCp1252(const std::string& bytes);
std::string EncodeCp1252(const std::u32string& text);
std::string EncodeUtf8(const std::u32string& text);

}  // namespace richedit
