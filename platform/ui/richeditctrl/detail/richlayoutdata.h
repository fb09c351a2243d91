// The inside of RichLayout, shared by its layout (richlayout.cpp) and its painting (richpaint.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/detail/gdi.h"
#include "platform/ui/richeditctrl/richlayout.h"

namespace ui::detail {

// A font of the layout: how it is created, its metrics in pixels and its characters' advances.
struct RichFont {
  LOGFONT lf{};
  FontMetrics metrics{};
  bool symbol = false;  // characters are the symbol font's bytes, shown through their Unicode letters
  int raise = 0;        // pixels the baseline is raised (sub- and superscript, \up, \dn)
  std::array<float, 256> advance{};  // < 0 not measured yet
  std::unordered_map<char32_t, float> more;
};

// A character of the paragraph being laid out: its run, font and advance, and what it is to the line breaker.
struct RichChar {
  enum Kind : uint8_t { kGlyph, kSpace, kTab, kBreak, kObject, kNone };
  char32_t ch;
  uint32_t run;
  int font;
  float advance;
  Kind kind;
};

// A stretch of a line drawn in one go: text of one run, or an embedded item.
struct RichPiece {
  enum Kind : uint8_t { kText, kObject };
  uint32_t start = 0, end = 0;  // characters of the paragraph
  float x = 0, width = 0;
  int font = 0;
  uint32_t run = 0;
  Kind kind = kText;
};

struct RichLine {
  uint32_t start = 0, end = 0;  // characters of the paragraph; a line break belongs to the line it ends
  int top = 0, height = 0;      // relative to the paragraph's top
  int ascent = 0;               // baseline below the top
  float right = 0;              // x after the line's last character
  uint32_t caretEnd = 0;        // the position a click past the line's end gives
  std::vector<RichPiece> pieces;
};

// One paragraph laid out in its box.
struct RichParaBox {
  size_t length = 0;  // characters without the mark
  int x = 0, width = 0;  // the box the lines wrap in
  int top = 0, height = 0;  // relative to the block
  std::vector<RichLine> lines;
  std::vector<float> xs;  // the left edge of each character
  std::vector<float> ws;  // the advance of each character
  int numberValue = 0;    // the paragraph's number in its list (0 without numbering)
  std::u32string number;  // the numbering text drawn in the hanging indent, empty for none
  int numberFont = 0;
  float numberX = 0;
};

// A paragraph outside tables, or one table row with the paragraphs of its cells. Where it starts and stands
// is kept in the layout's flat tables, so a change moves the blocks after it without touching them.
struct RichBlock {
  size_t count = 0;  // paragraphs
  int height = 0;
  bool row = false;
  std::vector<RichParaBox> paras;
  // Rows: the cells' edges in pixels and the first paragraph (index into paras) of each cell.
  std::vector<int> cellLeft, cellRight;
  std::vector<size_t> cellFirst;
};

}  // namespace ui::detail

namespace ui {

struct RichLayout::Impl {
  using RichFont = detail::RichFont;
  using RichBlock = detail::RichBlock;
  using RichParaBox = detail::RichParaBox;

  const richedit::RichDocument* doc = nullptr;
  RECT rect{0, 0, 0, 0};
  int lineWidthTwips = 0;
  int zoomNum = 1, zoomDen = 1;
  std::string defaultFace = "Arial";
  bool dirty = true;

  std::vector<RichFont> fonts;
  std::map<std::string, int> fontIndex;
  richedit::RichCharFormat lastFormat;  // the format FontOf was last asked for, and its font
  int lastFont = -1;
  // Pictures by their group's hash and size: the frame (and image, decoded when first painted).
  std::unordered_map<std::string, std::unique_ptr<RichPicture>> pictures;

  std::vector<RichBlock> blocks;
  // Per block: its first paragraph, its height and the y below it.
  std::vector<size_t> blockFirst;
  std::vector<int> blockHeight, blockBottom;
  // Per paragraph: its characters and lines (as laid out), its first position, its block, the index of its
  // first line through the document.
  std::vector<size_t> paraLength, paraLines, paraStart, paraBlock, paraLine;
  size_t lineCount = 0;

  double Zoom() const { return static_cast<double>(zoomNum) / zoomDen; }
  double PxPerTwip() const { return Zoom() / 15.0; }
  int WrapWidth() const;

  int FontOf(const richedit::RichCharFormat& f);
  int FontFor(const richedit::RichCharFormat& f);  // FontOf without the last format's shortcut
  float Advance(int font, char32_t c);
  const RichPicture& Picture(const std::string& group, bool decode);

  void Ensure();
  void FullLayout();
  // A paragraph laid out in passes over its characters (kept between paragraphs): measuring, numbering, and
  // per line breaking, aligning, its height and its pieces.
  std::vector<detail::RichChar> chars;
  RichParaBox LayOutParagraph(size_t index, int x, int width);
  int MeasureChars(const richedit::RichParagraph& p);  // the mark's font
  // The number in the hanging indent; where the first line's text starts.
  float PlaceNumber(const richedit::RichParagraph& p, RichParaBox& box, int markFont, float left, float right,
                    float firstStart);
  float TabStop(const richedit::RichParagraph& p, int boxX, float x) const;  // the next stop after x
  // The end of the line from start: greedy, breaking after spaces; a word longer than the line breaks by
  // characters. hard: it ends at a line break.
  size_t BreakLine(const richedit::RichParagraph& p, int boxX, size_t start, float x0, float right, bool& hard);
  // The characters' positions, the alignment and the justification of a line; the width added to each
  // justified space.
  float AlignLine(const richedit::RichParagraph& p, RichParaBox& box, detail::RichLine& l, float x0, float right,
                  bool hard);
  void SetLineHeight(const richedit::RichParagraph& p, detail::RichLine& l, int markFont);
  void SplitPieces(const RichParaBox& box, detail::RichLine& l, float extra);
  // The list the paragraphs being laid out continue: the kind and number of the paragraph before.
  int listKind = 0, listValue = 0;
  void ContinueListAfter(size_t para);
  int NumberOf(const richedit::RichParaFormat& p) const;  // a paragraph's number after the list so far (0: none)
  RichBlock LayOutBlock(size_t first, size_t& next);
  // The flat tables from a block on, from the blocks' heights and the paragraphs' lengths and lines.
  void Reposition(size_t fromBlock);
  int BlockTop(size_t block) const { return block ? blockBottom[block - 1] : rect.top; }
  // The first block whose bottom is below y (the number of blocks when none is).
  size_t BlockAt(int y) const;

  // The paragraph of a position and the line of a position in its paragraph box.
  size_t ParaOf(size_t pos) const;
  const RichParaBox& Box(size_t para) const;
  int BoxTop(size_t para) const;  // document y of the paragraph box's top
  static size_t LineIn(const RichParaBox& b, size_t off);
  size_t PositionInLine(size_t para, size_t line, int x) const;
  // The paragraph and its line of a global line index.
  void LineAt(size_t line, size_t& para, size_t& local) const;
};

}  // namespace ui
