// Plates and panels: the hatched rectangle with one solid edge, the bent plate of U or L shape holding a
// profile outline, the row of bolts under a plate, and the panel pairs of two hooked pieces with a gap.
#include <algorithm>
#include <cmath>

#include "env/GlobalUtilities.h"
#include "geometry/EngineeringFunctions.h"
#include "geometry/PointListHelpers.h"
#include "platform/plotvane/CPlotvane2D.h"
#include "sketch/SketchPainter.h"
#include "sketch/SketchSend.h"

// The rectangle is drawn twice, with fill style 1 and then 3. Then one solid edge is picked by
// edgeCode: 1 is the p1.x side, 2 the p2.x side, 4 the p2.y side and 8 the p1.y side. Any other
// code, a sum of them included, draws no edge.
void SketchPainter::DrawFrameBox(CPlotvane2D* wnd, XY p1, XY p2, int edgeCode) {
  if (!wnd || !Drawable({p1.x, p1.y, p2.x, p2.y})) return;
  SketchSend out(*this, wnd);
  const SketchStyle kept = current_;
  SaveStyle();
  SetPen(wnd, 0, 4);
  SetFill(wnd, 0, 1);
  wnd->DrawRectangle(p1.x, p1.y, p2.x, p2.y);
  SetFillStyle(wnd, 3);
  wnd->DrawRectangle(p1.x, p1.y, p2.x, p2.y);
  SetFillStyle(wnd, 1);
  SetStyle(wnd, 0, 0, 0, 1);
  switch (edgeCode) {
    case 1: out.Line(p1.x, p1.y, p1.x, p2.y); break;
    case 2: out.Line(p2.x, p1.y, p2.x, p2.y); break;
    case 4: out.Line(p1.x, p2.y, p2.x, p2.y); break;
    case 8: out.Line(p1.x, p1.y, p2.x, p1.y); break;
    default: break;
  }
  RestoreKeptStyle2D(wnd, kept);
}

// Shape bit 16 mirrors the plate in x, and shapes 1 and 17 are the L, drawn toward -y. Every other
// shape is the U, whose second leg stands at 2 * w2. The profile's height sets a strip of ±0.1 of
// it about y that the plate stands on, w2 long for the L and 2 * w2 long for the U.
void SketchPainter::DrawObliqueBox(CPlotvane2D* wnd, int shape, int colour, double x, double y, double h, double w,
                                   double tf, double w2, double tw, XYVector profile) {
  if (!wnd || !Drawable({x, y, h, w, tf, w2, tw})) return;
  SketchSend out(*this, wnd);
  const double sx = (shape & 16) ? -1.0 : 1.0;
  const bool isL = shape == 1 || shape == 17;
  const double sy = isL ? -1.0 : 1.0;
  const double dY = AxisDistance(MinPointY(profile), MaxPointY(profile));
  const double inner = y + sy * (h - tf);
  XYVector outline{{x, y}, {x, y + sy * h}, {x + sx * w, y + sy * h}, {x + sx * w, inner}};
  if (isL) {
    outline.push_back({x + sx * tw, inner});
  } else {
    outline.insert(outline.end(), {{x + sx * 2 * w2, inner},
                                   {x + sx * 2 * w2, y - 0.1 * dY},
                                   {x + sx * (2 * w2 - tw), y - 0.1 * dY},
                                   {x + sx * (2 * w2 - tw), inner},
                                   {x + sx * tw, inner}});
  }
  outline.push_back({x + sx * tw, y});
  const double len = isL ? w2 : 2 * w2;

  const SketchStyle kept = current_;
  SaveStyle();
  SetStyle(wnd, 0, 0, current_.fillColor, 0);
  out.Polygon(std::move(outline));
  out.Polygon({{x, y - 0.1 * dY}, {x, y + 0.1 * dY}, {x + sx * len, y + 0.1 * dY}, {x + sx * len, y - 0.1 * dY}});
  SetLineColor(wnd, colour, false);
  out.Line(x + sx * w, y + sy * h, x + sx * w, inner);
  if (!profile.empty()) {
    // Mirrored in x for the shapes with 16.
    ScaleXYVectorXY(profile, 0.0, 0.0, sx, 1.0);
    // The profile's origin moves to w2 from x along the strip's centre line, which for the U is
    // midway between the legs.
    TranslateXYVector(profile, x + sx * w2, y);
    SetStyle(wnd, 0, 0, colour, 0);
    out.Polygon(std::move(profile));
  }
  RestoreKeptStyle2D(wnd, kept);
}

// Side 1 draws the bolts toward -y from y, and any other side toward +y. Offsets are measured from
// x, and the plate runs to the last offset, not the largest one.
void SketchPainter::DrawBoltRow(CPlotvane2D* wnd, int side, int plateColour, double x, double y,
                                std::vector<double> offsets, double H, double tp, double d, double leftOverhang,
                                double rightOverhang) {
  if (!wnd || !Drawable({x, y, H, tp, d, leftOverhang, rightOverhang})) return;
  SketchSend out(*this, wnd);
  const double sy = side == 1 ? -1.0 : 1.0;
  const double xe = offsets.empty() ? x : x + offsets.back();
  const double endFrom = y + sy * H;
  // Overhang lines run from the plate's outer face inward over its thickness plus a quarter of the
  // rest. With H 10 and tp 2 they run from 10 to 6 away from y.
  const double endTo = y + sy * (H - (0.25 * std::fabs(H - tp) + tp));

  const SketchStyle kept = current_;
  SaveStyle();
  if (leftOverhang != 0.0) {
    SetPen(wnd, 0, 1);
    out.Line(x - leftOverhang, endFrom, x - leftOverhang, endTo);
  }
  for (double offset : offsets) {
    const double xi = x + offset;
    if (!Drawable({xi})) continue;
    SetStyle(wnd, 0, 0, current_.fillColor, 0);
    out.Circle(xi, y, d);
    SetPen(wnd, 0, 1);
    out.Line(xi, y, xi, y + sy * H);
    out.Circle(xi, y, 0.2 * d);
  }
  if (rightOverhang != 0.0) {
    SetPen(wnd, 0, 1);
    out.Line(xe + rightOverhang, endFrom, xe + rightOverhang, endTo);
  }
  SetStyle(wnd, 0, 0, plateColour, 0);
  // A negative overhang still draws its line, inside the row, but the plate keeps its length.
  out.FilledRectangle(x - std::max(leftOverhang, 0.0), y + sy * (H - tp), xe + std::max(rightOverhang, 0.0),
                      y + sy * H);
  SetFillStyle(wnd, 0);
  RestoreKeptStyle2D(wnd, kept);
}

namespace {

// The numbers both panel pieces take: band heights scaled to the height by the reference, hook widths to 5 %
// of the width by the larger of l and m, arrow heads; what comes out not finite is 0.
struct SpanPair {
  double a1, b1, a2, b2, c1, c2, d1, d2, W;
};

double FiniteOr0(double v) { return std::isfinite(v) ? v : 0.0; }

// With o 4, e 1 and height 8, a1 is 2; with l 2, m 4 and width 10, c1 is 0.25 and c2 is 0.5. An o
// of 0 gives bands of 0, which the panels then take as 0.001. The arrow sizes pass unchecked: d1
// is 0 without t, which draws no band arrows, and d2 is -r without u, which drops the middle lines
// and arrows.
SpanPair ScaleSpanPair(double x1, double y1, double x2, double y2, double e, double f, double g, double h, double l,
                       double m, double o, double r, bool t, bool u) {
  const double W = AxisDistance(x1, x2), H = AxisDistance(y1, y2);
  const double wide = std::max(l, m);
  return {FiniteOr0(e / o * H),        FiniteOr0(AxisDistance(o, g) / o * H),
          FiniteOr0(f / o * H),        FiniteOr0(AxisDistance(o, h) / o * H),
          FiniteOr0(l / wide * W * 0.05), FiniteOr0(m / wide * W * 0.05),
          t ? 0.75 * r : 0.0,          u ? 0.5 * r : -1.0 * r,
          W};
}

}  // namespace

void SketchPainter::DrawSpanPair(CPlotvane2D* wnd, double x1, double y1, double x2, double y2, double e, double f,
                                 double g, double h, double l, double m, double o, double r, bool t, bool u) {
  const SpanPair s = ScaleSpanPair(x1, y1, x2, y2, e, f, g, h, l, m, o, r, t, u);
  // The first piece takes the left half with inner edges and the second the last quarter without
  // them, leaving a gap of a quarter width. Both pieces share the arrow sizes.
  DrawHookedPanel(wnd, x1, y1, x1 + 0.5 * s.W, y2, s.a1, s.b1, s.c1, s.d1, s.d2, true);
  DrawHookedPanel(wnd, x1 + 0.75 * s.W, y1, x2, y2, s.a2, s.b2, s.c2, s.d1, s.d2, false);
}

void SketchPainter::DrawSpanPairOffset(CPlotvane2D* wnd, double x1, double y1, double x2, double y2, double e,
                                       double f, double g, double h, double l, double m, double o, double r, bool t,
                                       bool u, double v) {
  const SpanPair s = ScaleSpanPair(x1, y1, x2, y2, e, f, g, h, l, m, o, r, t, u);
  // Only the second piece takes the inset. The first, at 0, keeps its inner hooks and arrows.
  DrawHookedPanelOffset(wnd, x1, y1, x1 + 0.5 * s.W, y2, s.a1, s.b1, s.c1, s.d1, s.d2, 0.0);
  DrawHookedPanelOffset(wnd, x1 + 0.75 * s.W, y1, x2, y2, s.a2, s.b2, s.c2, s.d1, s.d2, v);
}
