// Painting of laid-out rich text: backgrounds, runs in their fonts and colours, wavy underlines, numbering,
// table cells with their shading, borders or grid lines, pictures, the selection and the caret.
#include <algorithm>
#include <cmath>

#include "platform/ui/richeditctrl/detail/richlayoutdata.h"

namespace ui {
using namespace ui::detail;
namespace {

constexpr COLORREF kGridColor = RGB(192, 192, 192);
constexpr COLORREF kFrameColor = RGB(128, 128, 128);

int Px(float x) { return static_cast<int>(std::lround(x)); }

class Painter {
 public:
  Painter(RichLayout::Impl& d, HDC dc, const RECT& update, POINT scroll, const RichPaintOptions& o)
      : d_(d), dc_(dc), update_(update), scroll_(scroll), o_(o), hfonts_(d.fonts.size(), nullptr) {}
  ~Painter() {
    for (HFONT f : hfonts_)
      if (f) DeleteObject(f);
  }

  void Block(size_t block);

 private:
  void Paragraph(size_t para, const RichParaBox& box, int top);
  void Line(size_t para, const RichParaBox& box, const RichLine& l, int top, const std::vector<size_t>& runStart);
  void Text(const RichFont& font, int fontIndex, const std::u32string& text, int x, int baseline, COLORREF color);
  void Wavy(int x0, int x1, int y, COLORREF color);
  // Draws an item and gives its frame.
  RECT Picture(const richedit::RichRun& run, int x, int baseline, int w);
  void Cells(size_t block, bool shading);
  void Fill(int l, int t, int r, int b, COLORREF c) { FillSolid(dc_, RECT{l, t, r, b}, c); }
  HFONT Font(int i) {
    if (!hfonts_[static_cast<size_t>(i)]) hfonts_[static_cast<size_t>(i)] = CreateFontIndirect(&d_.fonts[static_cast<size_t>(i)].lf);
    return hfonts_[static_cast<size_t>(i)];
  }
  COLORREF ColorOf(const richedit::RichCharFormat& f) const { return f.autoColor ? o_.text : f.color; }
  // The selected characters of a paragraph, [from, to) in its offsets (empty when none).
  void Selected(size_t para, size_t& from, size_t& to) const {
    const size_t start = d_.paraStart[para];
    from = std::max(o_.selMin, start) - start;
    to = o_.selMax > start ? o_.selMax - start : 0;
    if (to < from) to = from;
  }

  RichLayout::Impl& d_;
  HDC dc_;
  RECT update_;
  POINT scroll_;
  const RichPaintOptions& o_;
  std::vector<HFONT> hfonts_;
};

void Painter::Block(size_t block) {
  const RichBlock& b = d_.blocks[block];
  if (b.row) Cells(block, true);
  // A row of an exact height cuts its cells' text at its bottom.
  const int saved = b.row ? SaveDC(dc_) : 0;
  if (b.row) {
    const int top = d_.BlockTop(block) - scroll_.y;
    IntersectClipRect(dc_, update_.left, std::max<int>(top, update_.top), update_.right,
                      std::min<int>(top + b.height, update_.bottom));
  }
  for (size_t i = 0; i < b.count; ++i) {
    const RichParaBox& box = b.paras[i];
    const int top = d_.BlockTop(block) + box.top - scroll_.y;
    if (top >= update_.bottom) {
      if (!b.row) break;
      continue;
    }
    if (top + box.height <= update_.top) continue;
    Paragraph(d_.blockFirst[block] + i, box, top);
  }
  if (b.row) {
    RestoreDC(dc_, saved);
    Cells(block, false);
  }
}

void Painter::Paragraph(size_t para, const RichParaBox& box, int top) {
  const richedit::RichParagraph& p = d_.doc->paragraphs[para];
  std::vector<size_t> runStart;
  size_t at = 0;
  for (const richedit::RichRun& r : p.runs) {
    runStart.push_back(at);
    at += r.text.size();
  }
  for (const RichLine& l : box.lines) {
    const int lt = top + l.top;
    if (lt >= update_.bottom) break;
    if (lt + l.height <= update_.top) continue;
    Line(para, box, l, lt, runStart);
  }
}

void Painter::Line(size_t para, const RichParaBox& box, const RichLine& l, int top, const std::vector<size_t>& runStart) {
  const richedit::RichParagraph& p = d_.doc->paragraphs[para];
  const int baseline = top + l.ascent;
  const int bottom = top + l.height;
  size_t selFrom, selTo;
  Selected(para, selFrom, selTo);
  const size_t a = std::max<size_t>(selFrom, l.start), z = std::min<size_t>(selTo, l.end);
  const bool lastLine = &l == &box.lines.back();
  const bool markSelected = lastLine && selFrom <= box.length && selTo > box.length;
  auto xAt = [&](size_t off) { return off < l.end ? box.xs[off] : l.right; };
  // Backgrounds of runs, then the selection's highlight.
  for (const RichPiece& piece : l.pieces) {
    const richedit::RichCharFormat& f = p.runs[piece.run].format;
    if (!f.autoBackground) Fill(Px(piece.x) - scroll_.x, top, Px(piece.x + piece.width) - scroll_.x, bottom, f.background);
  }
  const int markWidth = std::max(2, Px(static_cast<float>(4 * d_.Zoom())));
  if (!o_.invertSelection) {
    if (a < z) Fill(Px(xAt(a)) - scroll_.x, top, Px(xAt(z)) - scroll_.x, bottom, o_.highlight);
    if (markSelected) Fill(Px(l.right) - scroll_.x, top, Px(l.right) - scroll_.x + markWidth, bottom, o_.highlight);
  }
  // The number in the hanging indent.
  if (&l == &box.lines.front() && !box.number.empty()) {
    const RichFont& f = d_.fonts[static_cast<size_t>(box.numberFont)];
    HGDIOBJ old = SelectObject(dc_, Font(box.numberFont));
    SetTextColor(dc_, p.runs.empty() ? o_.text : ColorOf(p.runs.front().format));
    TextOutUtf8(dc_, Px(box.numberX) - scroll_.x, baseline - f.raise - f.metrics.ascent, richedit::EncodeUtf8(box.number),
                richedit::EncodeCp1252(box.number));
    SelectObject(dc_, old);
  }
  // The pieces, split where the selection starts and ends.
  for (const RichPiece& piece : l.pieces) {
    const richedit::RichRun& run = p.runs[piece.run];
    const size_t off = runStart[piece.run];
    if (piece.kind == RichPiece::kObject) {
      const RECT frame = Picture(run, Px(piece.x) - scroll_.x, baseline, Px(piece.width));
      if (!o_.invertSelection && piece.start >= a && piece.start < z) InvertRect(dc_, &frame);  // a selected item
      continue;
    }
    const RichFont& font = d_.fonts[static_cast<size_t>(piece.font)];
    size_t cuts[4] = {piece.start, std::clamp<size_t>(a, piece.start, piece.end), std::clamp<size_t>(z, piece.start, piece.end), piece.end};
    if (a >= z) cuts[1] = cuts[2] = piece.end;
    for (int c = 0; c < 3; ++c) {
      if (cuts[c] >= cuts[c + 1]) continue;
      const bool selected = c == 1 && !o_.invertSelection;
      const COLORREF color = selected ? o_.highlightText : ColorOf(run.format);
      Text(font, piece.font, run.text.substr(cuts[c] - off, cuts[c + 1] - cuts[c]), Px(box.xs[cuts[c]]) - scroll_.x,
           baseline, color);
    }
    if (run.format.wavy)
      Wavy(Px(piece.x) - scroll_.x, Px(piece.x + piece.width) - scroll_.x, baseline + std::max(1, font.metrics.descent / 3),
           ColorOf(run.format));
  }
  if (o_.invertSelection) {
    RECT r{Px(xAt(a)) - scroll_.x, top, Px(xAt(z)) - scroll_.x, bottom};
    if (markSelected) r.right = Px(l.right) - scroll_.x + markWidth;
    if (a < z || markSelected) {
      if (a >= z) r.left = Px(l.right) - scroll_.x;
      InvertRect(dc_, &r);
    }
  }
}

void Painter::Text(const RichFont& font, int fontIndex, const std::u32string& text, int x, int baseline, COLORREF color) {
  std::u32string shown = text;
  if (font.symbol)
    for (char32_t& c : shown)
      if (c < 0x100) c = richedit::SymbolToUnicode(c);
  HGDIOBJ old = SelectObject(dc_, Font(fontIndex));
  SetTextColor(dc_, color);
  TextOutUtf8(dc_, x, baseline - font.raise - font.metrics.ascent, richedit::EncodeUtf8(shown), richedit::EncodeCp1252(text));
  SelectObject(dc_, old);
}

// A zigzag under text, two pixels high, in the text's colour.
void Painter::Wavy(int x0, int x1, int y, COLORREF color) {
  if (x1 <= x0) return;
  std::vector<POINT> points;
  for (int x = x0, i = 0; x <= x1; x += 2, ++i) points.push_back(POINT{x, y + (i % 2 ? 2 : 0)});
  if (points.size() < 2) points.push_back(POINT{x1, y});
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ old = SelectObject(dc_, pen);
  Polyline(dc_, points.data(), static_cast<int>(points.size()));
  SelectObject(dc_, old);
  DeleteObject(pen);
}

// An embedded item standing on the baseline: its image scaled to its frame, else the frame.
RECT Painter::Picture(const richedit::RichRun& run, int x, int baseline, int w) {
  const RichPicture& pic = d_.Picture(run.object, true);
  const int h = std::max(1, Px(static_cast<float>(pic.heightTwips * d_.PxPerTwip())));
  w = std::max(1, w);
  const int top = baseline - h;
  const RECT frame{x, top, x + w, baseline};
  if (x >= update_.right || x + w <= update_.left || top >= update_.bottom || baseline <= update_.top) return frame;
  if (pic.image) {
    HBITMAP bmp = BitmapFromSurface(cairo_surface_reference(pic.image));
    HDC mem = CreateCompatibleDC(dc_);
    HGDIOBJ old = SelectObject(mem, bmp);
    StretchBlt(dc_, x, top, w, h, mem, 0, 0, cairo_image_surface_get_width(pic.image),
               cairo_image_surface_get_height(pic.image), SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bmp);
    return frame;
  }
  HPEN pen = CreatePen(PS_SOLID, 1, kFrameColor);
  HGDIOBJ oldPen = SelectObject(dc_, pen);
  HGDIOBJ oldBrush = SelectObject(dc_, GetStockObject(NULL_BRUSH));
  Rectangle(dc_, x, top, x + w, baseline);
  if (pic.object) {
    MoveToEx(dc_, x, top, nullptr);
    LineTo(dc_, x + w - 1, baseline - 1);
    MoveToEx(dc_, x + w - 1, top, nullptr);
    LineTo(dc_, x, baseline - 1);
  }
  SelectObject(dc_, oldBrush);
  SelectObject(dc_, oldPen);
  DeleteObject(pen);
  return frame;
}

// A row's cells: their shading (before the text), or their borders or grid lines (after it).
void Painter::Cells(size_t block, bool shading) {
  const RichBlock& b = d_.blocks[block];
  const richedit::RichRowFormat& row = d_.doc->paragraphs[d_.blockFirst[block] + b.count - 1].row;
  const int top = d_.BlockTop(block) - scroll_.y, bottom = top + b.height;
  for (size_t c = 0; c < b.cellLeft.size(); ++c) {
    const int l = b.cellLeft[c] - scroll_.x, r = b.cellRight[c] - scroll_.x;
    const richedit::RichCellFormat cell = c < row.cells.size() ? row.cells[c] : richedit::RichCellFormat();
    if (shading) {
      if (cell.shaded) Fill(l, top, r, bottom, cell.shading);
      continue;
    }
    const bool bordered = cell.top.on || cell.left.on || cell.bottom.on || cell.right.on;
    if (!bordered) {
      if (!o_.gridLines) continue;
      Fill(l, top, r + 1, top + 1, kGridColor);
      Fill(l, bottom, r + 1, bottom + 1, kGridColor);
      Fill(l, top, l + 1, bottom + 1, kGridColor);
      Fill(r, top, r + 1, bottom + 1, kGridColor);
      continue;
    }
    auto width = [&](const richedit::RichBorder& e) {
      return std::max(1, Px(static_cast<float>((e.width > 0 ? e.width : 15) * d_.PxPerTwip())));
    };
    // A side's line from its outer edge inwards; a double border has a second one a line's width inside it.
    auto line = [&](const richedit::RichBorder& e, auto fill) {
      const int w = width(e);
      fill(0, w);
      if (e.doubled) fill(2 * w, 3 * w);
    };
    if (cell.top.on) line(cell.top, [&](int a, int b) { Fill(l, top + a, r + 1, top + b, 0); });
    if (cell.bottom.on) line(cell.bottom, [&](int a, int b) { Fill(l, bottom + 1 - b, r + 1, bottom + 1 - a, 0); });
    if (cell.left.on) line(cell.left, [&](int a, int b) { Fill(l + a, top, l + b, bottom + 1, 0); });
    if (cell.right.on) line(cell.right, [&](int a, int b) { Fill(r + 1 - b, top, r + 1 - a, bottom + 1, 0); });
  }
}

}  // namespace

void RichLayout::Paint(HDC dc, const RECT& update, POINT scroll, const RichPaintOptions& options) {
  Impl& d = *m;
  d.Ensure();
  if (update.right <= update.left || update.bottom <= update.top) return;
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, update.left, update.top, update.right, update.bottom);
  FillSolid(dc, update, options.background);
  SetBkMode(dc, TRANSPARENT);
  {
    Painter painter(d, dc, update, scroll, options);
    for (size_t bi = d.BlockAt(update.top + scroll.y); bi < d.blocks.size() && d.BlockTop(bi) - scroll.y < update.bottom; ++bi)
      painter.Block(bi);
  }
  if (options.caret && !d.blocks.empty()) {
    const RichCaret c = Caret(options.caretPos);
    const int x = c.x - scroll.x, top = c.y - scroll.y;
    FillSolid(dc, RECT{x, top, x + 1, top + std::max(1, c.height)}, options.text);
  }
  RestoreDC(dc, saved);
}

}  // namespace ui
