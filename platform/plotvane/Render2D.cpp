/*
 * Renders a Model2D onto a Canvas. Render opens a white page and builds one world-to-device
 * mapping from the model's effective world window through MappingOf and FitWorld. It draws the
 * non-title elements in model order with DrawElement, then the titles in a second pass so they lie
 * on top, and closes the page. Titles are placed in client pixels, not through the mapping.
 */
#include "platform/plotvane/Render2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/plotvane/Model2D.h"
#include "platform/plotvane/Symbols.h"

namespace plotvane {

namespace {

constexpr COLORREF kPageColour = 0xFFFFFF;
constexpr double kDefaultTitlePixels = 12;

Stroke StrokeOf(const Pen& pen) {
  // Only the low 24 bits of the pen colour reach the canvas, so bits above them (for example those
  // of a negative value) are dropped; the flag selects width 2 over 1.
  return {static_cast<COLORREF>(pen.colour) & 0xFFFFFF, pen.flag ? 2.0 : 1.0, pen.kind};
}

void DrawTitle(Canvas& canvas, const Element2D& e, int w, int h) {
  const double px = e.s2 > 0 ? e.s2 : kDefaultTitlePixels;
  const double tw = canvas.TextWidth(px, e.text);
  // Keypad layout: s1 = 7 gives pos - 1 = 6, so col 0 and row 0 (top left); s1 = 3 gives col 2 and
  // row 2 (bottom right).
  int pos = e.s1 >= 1 && e.s1 <= 9 ? e.s1 : 5;
  const int col = (pos - 1) % 3, row = 2 - (pos - 1) / 3;  // row 0 top
  const double x = col == 0 ? kMargin2D : (col == 1 ? (w - tw) / 2 : w - kMargin2D - tw);
  // These are baselines. The top row drops by 0.8 of the height so the ascent clears the margin,
  // the middle row is roughly centred, and the bottom row keeps 0.25 of the height for the
  // descent.
  const double y = row == 0 ? kMargin2D + px * 0.8 : (row == 1 ? (h + px * 0.7) / 2 : h - kMargin2D - px * 0.25);
  // Colour 0 and a null background: titles are black with no box behind them.
  canvas.Text(x, y, 0, px, e.text, 0, nullptr);
}

void DrawElement(Canvas& canvas, const WorldToDevice& map, const Element2D& e) {
  const Stroke stroke = StrokeOf(e.pen);
  const Fill fill{static_cast<COLORREF>(e.pen.colour) & 0xFFFFFF, e.pen.fill};
  const Fill background{static_cast<COLORREF>(e.textBackground) & 0xFFFFFF, kFillSolid};
  // A fill of kFillNone leaves the context without a fill, and a negative text background leaves
  // it without a background; texts use the stroke colour.
  const SymbolContext c{canvas, map, stroke, e.pen.fill == kFillNone ? nullptr : &fill, stroke.colour,
                        e.textBackground >= 0 ? &background : nullptr};
  const std::vector<double>& v = e.v;
  // Elements with too few values are skipped silently rather than read past the end.
  auto need = [&](size_t n) { return v.size() >= n; };
  switch (e.kind) {
    case Element2D::Kind::Line:
      if (need(4)) {
        const PointD a = map.ToDevice(v[0], v[1]), b = map.ToDevice(v[2], v[3]);
        canvas.Line(a.x, a.y, b.x, b.y, stroke);
      }
      break;
    case Element2D::Kind::Rectangle:
      if (need(4)) {
        // The corners (v0,v1) and (v2,v3) are opposite; the four points go round the rectangle in
        // order.
        const PointD pts[] = {map.ToDevice(v[0], v[1]), map.ToDevice(v[2], v[1]), map.ToDevice(v[2], v[3]),
                              map.ToDevice(v[0], v[3])};
        canvas.Polygon(pts, &stroke, c.fill);
      }
      break;
    case Element2D::Kind::Polygon: {
      std::vector<PointD> pts;
      pts.reserve(v.size() / 2);
      // A trailing odd value is ignored, so 5 values give 2 points.
      for (size_t i = 0; i + 1 < v.size(); i += 2) pts.push_back(map.ToDevice(v[i], v[i + 1]));
      canvas.Polygon(pts, &stroke, c.fill);
      break;
    }
    case Element2D::Kind::Text:
      if (need(4)) DrawWorldText(c, v[0], v[1], v[2], v[3], e.text);
      break;
    case Element2D::Kind::LeaderText:
      if (need(6)) DrawLeaderSymbol(c, v[0], v[1], v[2], v[3], v[4], v[5], e.text);
      break;
    case Element2D::Kind::Dimension:
      if (need(8)) DrawDimensionSymbol(c, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], e.text, e.s1, e.b, e.s2);
      break;
    case Element2D::Kind::PointLoad:
      if (need(5)) DrawPointLoadSymbol(c, v[0], v[1], v[2], v[3], v[4], e.text);
      break;
    case Element2D::Kind::LineLoad:
      if (need(8)) DrawLineLoadSymbol(c, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], e.text, e.text2);
      break;
    case Element2D::Kind::Arc:
      if (need(6)) DrawArcSymbol(c, v[0], v[1], v[2], v[3], v[4], v[5]);
      break;
    case Element2D::Kind::Point:
      if (need(3)) DrawPointSymbol(c, v[0], v[1], v[2]);
      break;
    case Element2D::Kind::ForceArrow:
      if (need(6)) DrawForceArrowSymbol(c, v[0], v[1], v[2], v[3], v[4], v[5], e.b);
      break;
    case Element2D::Kind::Title:
      // Titles are drawn by Render after every other element, not here.
      break;
  }
}

}  // namespace

WorldToDevice FitWorld(double x1, double y1, double x2, double y2, int w, int h) {
  WorldToDevice map;
  // A non-finite bound collapses the window to the origin, which the next check widens to one
  // unit.
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) x1 = y1 = x2 = y2 = 0;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  double ww = x2 - x1, wh = y2 - y1;
  // When both sides are empty, a 1 x 1 window is centred on the point. When only one side is
  // empty, that axis yields INFINITY and the other axis sets the scale.
  if (!(ww > 0) && !(wh > 0)) {
    x1 -= 0.5, x2 += 0.5, y1 -= 0.5, y2 += 0.5;
    ww = wh = 1;
  }
  // Example: w = 400, h = 300 and margin 8 give aw = 384, ah = 284; a world 10 wide and 5 high
  // gives scale min(38.4, 56.8) = 38.4.
  const double aw = std::max(w - 2 * kMargin2D, 1), ah = std::max(h - 2 * kMargin2D, 1);
  double scale = std::min(ww > 0 ? aw / ww : INFINITY, wh > 0 ? ah / wh : INFINITY);
  if (!std::isfinite(scale) || scale <= 0) scale = 1;
  map.scale = scale;
  // The window's centre goes to the client's centre, and y is added because device y runs down.
  // Continuing the example with x 0..10 and y 0..5: originX = 200 - 5 * 38.4 = 8 and originY = 150
  // + 2.5 * 38.4 = 246, so (0,0) maps to (8,246) and (10,5) to (392,54).
  map.originX = w / 2.0 - (x1 + x2) / 2 * scale;
  map.originY = h / 2.0 + (y1 + y2) / 2 * scale;
  return map;
}

WorldToDevice MappingOf(const Model2D& model, int w, int h) {
  double x1, y1, x2, y2;
  model.GetEffectiveWorld(x1, y1, x2, y2);
  return FitWorld(x1, y1, x2, y2, w, h);
}

void Render(const Model2D& model, Canvas& canvas, int w, int h) {
  canvas.BeginPage(w, h, kPageColour);
  const WorldToDevice map = MappingOf(model, w, h);
  // Two passes: titles painted later overdraw the elements.
  for (const Element2D& e : model.Elements()) DrawElement(canvas, map, e);
  for (const Element2D& e : model.Elements())
    if (e.kind == Element2D::Kind::Title) DrawTitle(canvas, e, w, h);
  canvas.EndPage();
}

}  // namespace plotvane
