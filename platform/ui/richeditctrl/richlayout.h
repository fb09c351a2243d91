// Layout of a rich-text document for the rich-edit control: lines wrapped at a width, positions of every
// character, hit testing, the moves by line and page, and painting into a device context.
//
// Coordinates are the control's client pixels with the view scrolled to its top and left: the text's left
// margin is the formatting rectangle's left edge, its first line starts at the rectangle's top edge, and y
// goes on down the whole document. The caller subtracts its scroll offset.
//
// Units: lengths of the model are twips (1/1440 inch) and half-points; the screen has 96 pixels an inch,
// multiplied by the zoom.
//
// The document is held by pointer and must outlive the layout; after every change of the document the
// caller reports which paragraphs changed (`Update`) before the next query or paint, or lays out again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/richedit/RichText.h"
#include "platform/ui/uiplat.h"

typedef struct _cairo_surface cairo_surface_t;

namespace ui {

// A picture of an embedded item: its frame in twips and, when the data could be decoded, its image.
struct RichPicture {
  int widthTwips = 0, heightTwips = 0;
  cairo_surface_t* image = nullptr;  // owned; nullptr when undecodable (drawn as a frame)
  bool object = false;               // an object (\object) rather than a bare picture
  bool decoded = false;              // the image was looked for
  RichPicture() = default;
  RichPicture(const RichPicture&) = delete;
  RichPicture& operator=(const RichPicture&) = delete;
  ~RichPicture();
};

// Reads an embedded item's RTF group ("{\pict ...}" or "{\object ...}"): the frame size, and with `decode`
// the image of PNG, device-independent bitmap (\dibitmap), device bitmap (\wbitmap) data, or the first
// bitmap record of a metafile (\wmetafile, \emfblip). Every read is bounded by the data; hostile data gives
// no image, never a crash.
std::unique_ptr<RichPicture> ReadRichPicture(const std::string& group, bool decode);

// What painting shows besides the text.
struct RichPaintOptions {
  COLORREF background = GetSysColor(COLOR_WINDOW);
  COLORREF text = GetSysColor(COLOR_WINDOWTEXT);  // the automatic text colour
  size_t selMin = 0, selMax = 0;                   // selected characters [selMin, selMax)
  bool invertSelection = false;                    // invert the selection instead of the highlight colours
  COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT), highlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);
  bool caret = false;                    // draw the caret at `caretPos`
  size_t caretPos = 0;
  bool gridLines = true;                 // table cells without borders get light grid lines
};

// The caret of a position: its top-left point and the height of its line.
struct RichCaret {
  int x = 0, y = 0, height = 0;
};

class RichLayout {
 public:
  RichLayout();
  ~RichLayout();
  RichLayout(const RichLayout&) = delete;
  RichLayout& operator=(const RichLayout&) = delete;

  // ---- Settings (a change that moves text lays out again at the next query; setting an unchanged value
  // costs nothing) ----
  void SetDocument(const richedit::RichDocument* doc);
  // The formatting rectangle in client pixels: text starts at its left and top edges.
  void SetFormatRect(const RECT& r);
  // The width of a line in twips (the target device's); 0 wraps at the formatting rectangle's width.
  void SetLineWidth(int twips);
  // The zoom as a ratio, within 1/64 and 64; 0/0 (or any non-positive part) is 100 %.
  void SetZoom(int numerator, int denominator);
  // The face of runs that name none.
  void SetDefaultFace(const std::string& face);

  // Lays the whole document out.
  void Layout();
  // After a change: the paragraphs from `first` on, `removed` of the old document, were replaced by
  // `inserted` new ones (a paragraph whose text changed is removed and inserted again). Only those are
  // measured again (a table row as a whole); the rest move without being measured.
  void Update(size_t first, size_t removed, size_t inserted);

  // ---- Queries (document positions count characters and marks as the model does) ----
  RichCaret Caret(size_t pos);
  // The position nearest to a point: a click on the left half of a character gives the character, on its
  // right half the next position; above the text the first line, below it the last.
  size_t PositionAt(POINT p);
  // Lines are counted through the document, the lines of table cells in the order of their paragraphs.
  size_t LineCount();
  size_t LineOf(size_t pos);
  size_t LineStart(size_t line);
  // The position at the end of a line (End): before the paragraph's mark on a paragraph's last line, else
  // before the trailing space or line break the line ends with (where a click past its end goes), or the
  // next line's start when a word was broken.
  size_t LineEnd(size_t line);
  // Top and height of a line in pixels.
  int LineTop(size_t line);
  int LineHeight(size_t line);
  // The position `delta` lines up (< 0) or down (> 0) on the screen nearest to the x `xGoal`: the next line
  // below or above, in a table cell the cell's next line, from its first or last line the row above or below;
  // the first or last line when there are fewer.
  size_t LineMove(size_t pos, int delta, int xGoal);
  // One page up (< 0) or down (> 0): the position nearest to the point `pageHeight` pixels above or below
  // the caret at `xGoal`.
  size_t PageMove(size_t pos, int direction, int pageHeight, int xGoal);
  // The height of the document (the vertical scroll range) and the right edge of the text: the line width's
  // or the widest table row's.
  int TotalHeight();
  int TotalWidth();
  // The first line at or below a scroll offset.
  size_t FirstVisibleLine(int scrollY);

  // ---- Painting ----
  // Paints the part `update` (client pixels) of the view scrolled by `scroll` into `dc`: the background,
  // the text, tables, pictures, the selection and the caret. Nothing outside `update` is touched.
  void Paint(HDC dc, const RECT& update, POINT scroll, const RichPaintOptions& options);

  // The layout in words, for comparing layouts.
  std::string Describe();

  struct Impl;

 private:
  std::unique_ptr<Impl> m;
};

}  // namespace ui
