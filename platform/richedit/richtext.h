// The document model of the rich-edit control: paragraphs of runs with character formats, the RTF reader
// for the subset the system writes, and plain-text conversions. Independent of windows and drawing.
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
  int charset = 0;          // 0 ANSI (code page 1252), 2 symbol
  int size = 20;            // half-points
  bool autoColor = true;
  COLORREF color = 0;
  bool autoBackground = true;
  COLORREF background = 0;
  bool bold = false, italic = false, underline = false;
  int script = 0;           // 0 none, 1 superscript, 2 subscript
  int offset = 0;           // raised (+) or lowered (-) by half-points (\up, \dn)

  bool operator==(const RichCharFormat& o) const;
  bool operator!=(const RichCharFormat& o) const { return !(*this == o); }
};

enum RichAlign { kAlignLeft = 0, kAlignCenter = 1, kAlignRight = 2, kAlignJustify = 3 };

// Text of one format. Characters are code points; in a symbol-charset run they are the font's byte values.
// U+000B is a line break inside the paragraph, U+0009 a tab.
struct RichRun {
  RichCharFormat format;
  std::u32string text;
};

struct RichParagraph {
  int align = kAlignLeft;
  std::vector<RichRun> runs;
  size_t Length() const;
};

// A document: at least one paragraph. Character positions count every character and one per paragraph
// break between paragraphs (the last paragraph has no break).
class RichDocument {
 public:
  RichDocument();
  std::vector<RichParagraph> paragraphs;

  size_t Length() const;
  void Clear(const RichCharFormat& format, int align);
  // Text in code page 1252 (characters it cannot show become '?'); paragraph breaks are "\r\n".
  std::string PlainText(size_t start = 0, size_t end = static_cast<size_t>(-1)) const;
  // Replaces the characters [start, end) by a piece; the piece's first paragraph continues the one the range
  // starts in and its last paragraph takes the text after the range. Returns the position after the piece.
  size_t Replace(size_t start, size_t end, const RichDocument& piece);
  // Adjacent runs of equal format merged, empty runs dropped.
  void Normalize();
};

// Plain text (code page 1252; "\r\n", "\r" and "\n" end paragraphs) as a document in one format.
RichDocument PlainTextDocument(const std::string& cp1252, const RichCharFormat& format, int align);

struct RtfReadLimits {
  int maxDepth = 256;  // deeper groups keep reading but share the state of the deepest kept group
};

// Reads RTF into a document. `base` is the format \plain and the start take apart from the font and size
// that the RTF sets. Never fails: unknown words are ignored, missing closing braces end at the input's end,
// text after the outermost group is ignored. `finalBreak` tells whether the last paragraph was ended by \par.
RichDocument ReadRtf(const std::string& bytes, const RichCharFormat& base, int align, bool* finalBreak = nullptr,
                     const RtfReadLimits& limits = RtfReadLimits());

// Writes a document (or the characters [start, end) of it) as RTF that ReadRtf reads back to the same model.
std::string WriteRtf(const RichDocument& doc, size_t start = 0, size_t end = static_cast<size_t>(-1));

// Whether bytes start an RTF document ("{\rtf").
bool LooksLikeRtf(const std::string& bytes);

// The Unicode character the symbol font shows at a byte position (the byte itself where it has none).
char32_t SymbolToUnicode(char32_t c);

// Code points from code page 1252 bytes and back ('?' for what the code page lacks).
std::u32string DecodeCp1252(const std::string& bytes);
std::string EncodeCp1252(const std::u32string& text);
std::string EncodeUtf8(const std::u32string& text);

}  // namespace richedit
