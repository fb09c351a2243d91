// The wall-with-backfill section (its geometry and its 2D drawing, dimensioned in metres with the terrain angle
// and two surcharge bands) and the sloped block split at a level.
//
// The geometry works on the back face's direction (tan b, 1), so a wall of zero height keeps a defined back
// face; a vertical terrain line, which never reaches the far end of the soil, is taken as level there. The
// sloped block needs a total height H other than 0; an upper height h or an offset g of 0 gives the block no
// slope (both offsets 0) instead of dividing by zero.
#include <algorithm>
#include <cmath>

#include "env/TextFunctions.h"
#include "geometry/EngineeringFunctions.h"
#include "platform/plotvane/CPlotvane2D.h"
#include "sketch/SketchElements2D.h"
#include "sketch/SketchPainter.h"
#include "sketch/SketchSend.h"

namespace {

constexpr double kHalfPi = 1.5707963267948966;
constexpr int kWhite = 0xFFFFFF;
constexpr int kSoilFill = 0x1E5584;
constexpr int kUpperRegion = 0xC04040;
constexpr int kWallFill = 0x808080;
constexpr int kBlockUpperFill = 0xD4D4D4;
constexpr int kBlockLowerFill = 0xC0C0C0;

}  // namespace

CString SketchMetresText(double centimetres) { return FormatDouble(centimetres / 100, 2) + " m"; }

SketchWallGeometry SketchWallBackfillGeometry(double a, double L1, double L2, double b, double beta, double t) {
  if (!(std::fabs(b) < kHalfPi)) b = 0.0;
  const double tanB = std::tan(b);
  // The back face through P0 in the direction (tan b, 1): x = y tan b.
  auto backFace = [&](double y) { return XY{y * tanB, y}; };

  SketchWallGeometry g;
  SketchWallOutline& p = g.outline;
  p[0] = {0.0, 0.0};
  p[1] = backFace(a);
  p[2] = {p[1].x + t * std::cos(-b), p[1].y + t * std::sin(-b)};
  p[3] = {p[2].x + (t - p[2].y) * tanB, t};
  p[4] = {std::max(p[2].x, p[3].x) + 0.2 * a, t};
  p[5] = {p[4].x, 0.0};
  p[6] = {std::min(p[0].x, p[1].x) - 0.8 * a, 0.0};
  p[7] = {p[6].x, L2};
  p[9] = backFace(L1);
  p[10] = backFace(L2);
  // The terrain line from P9 rises by tan beta per unit towards -x.
  p[8] = {p[6].x, L1};
  if (std::fabs(std::cos(beta)) > 1e-12) {
    const double y = p[9].y + (p[9].x - p[6].x) * std::tan(beta);
    if (std::isfinite(y)) p[8].y = y;
  }

  SketchWallMarks& q = g.marks;
  q[0] = {p[6].x - 0.1 * a, 0.0};
  q[1] = {q[0].x, L2};
  q[2] = {p[6].x - 0.2 * a, 0.0};
  q[3] = {q[2].x, L1};
  q[4] = p[3];
  q[5] = {p[3].x, p[3].y + 0.1 * a};
  q[6] = p[9];
  q[7] = {p[9].x - 0.1 * a, p[9].y};

  const double top = std::max({p[1].y, p[2].y, p[8].y});
  g.bands = {XY{p[8].x, top}, XY{p[9].x, top}, XY{p[8].x, top + 0.1 * a}, XY{p[9].x, top + 0.1 * a}};
  g.diagramHeight = 0.08 * a;
  g.extents = {XY{q[2].x, 0.0}, XY{p[5].x, g.bands[2].y + g.diagramHeight}};
  return g;
}

XYPair SketchPainter::DrawWallBackfill(CPlotvane2D* wnd, double a, double L1, double L2, double b, double beta,
                                       double surcharge1, double surcharge2, double t, int l1Colour, int l2Colour,
                                       int /*unused*/, int angleColour, int band1Colour, int band2Colour,
                                       bool dimensions, bool surcharges, double textPercent) {
  if (!wnd || !Drawable({a, L1, L2, b, beta, surcharge1, surcharge2, t, textPercent})) return XYPair{};
  const SketchWallGeometry g = SketchWallBackfillGeometry(a, L1, L2, b, beta, t);
  const SketchWallOutline& p = g.outline;
  const SketchWallMarks& q = g.marks;
  const SketchWallBands& r = g.bands;
  const XY lo = g.extents.p1, hi = g.extents.p2;
  if (!DrawablePoints(p) || !DrawablePoints(q) || !DrawablePoints(r) || !Drawable({lo.x, lo.y, hi.x, hi.y}))
    return XYPair{};
  SketchSend out(*this, wnd);

  double height = 0.0;
  InitWindow(wnd, lo.x, lo.y, hi.x, hi.y, textPercent * 4, &height, true, true);
  const double h = FiniteAsFloat({height}) ? current_.textHeight : 0.0;
  current_.textHeight = static_cast<float>(h);
  wnd->Clear();
  ApplyStyle2D(wnd);
  const XYPair extents{lo, XY{hi.x, hi.y + h}};
  DrawExtentsLine(wnd, extents.p1.x, extents.p1.y, extents.p2.x, extents.p2.y, kWhite);
  wnd->SetAutoScale(1);

  SetStyle(wnd, 0, 0, kSoilFill, 0);
  out.Polygon({p[0], p[6], p[8], p[9]});
  SetStyle(wnd, kUpperRegion, 0, kUpperRegion, 1);
  out.Polygon({p[0], p[6], p[7], p[10]});
  SetStyle(wnd, 0, 0, kWallFill, 0);
  out.Polygon({p[0], p[1], p[2], p[3], p[4], p[5]});

  if (dimensions) {
    out.DimensionAuto(q[0], q[1], SketchMetresText(L2), l2Colour);
    out.DimensionAuto(q[2], q[3], SketchMetresText(L1), l1Colour);
    out.AngleArc(q[6], q[7], -beta, FormatDouble(beta * 57.29577951308232, 2) + " °", angleColour);
  }
  if (surcharges) {
    const double maximum = std::max(surcharge1, surcharge2);
    DrawLineLoadDiagram(wnd, r[0], r[1], maximum, g.diagramHeight, surcharge1, surcharge1, 0.0, band1Colour,
                        FormatDouble(surcharge1, 2) + " kN/m²", "", -1.0);
    DrawLineLoadDiagram(wnd, r[2], r[3], maximum, g.diagramHeight, surcharge2, surcharge2, 0.0, band2Colour,
                        FormatDouble(surcharge2, 2) + " kN/m²", "", -1.0);
  }
  wnd->Redraw();
  return extents;
}

void SketchPainter::DrawSlopedBlock(CPlotvane2D* wnd, XY p1, XY p2, double f, double c, double H, double h,
                                    const CString& widthText1, const CString& widthText2) {
  if (!wnd || H == 0.0 || !Drawable({p1.x, p1.y, p2.x, p2.y, f, c, H, h})) return;
  const double x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
  const double e = 0.1 * (x2 - x1);
  const double xl = x1 + 2 * e;
  const bool sameSide = (f > 0 && c > 0) || (f <= 0 && c <= 0);
  const double g = sameSide ? std::max(std::fabs(f), std::fabs(c)) : std::fabs(f) + std::fabs(c);
  const double sy = (y2 - y1) / H;
  // Without an upper height or an offset the block has no slope to scale.
  const double sx = h != 0.0 && g != 0.0 ? (x2 - xl) / ((H / h) * g) : 0.0;
  const double o = sx * f, u = sx * c;
  const double yl = y2 - h * sy;
  double A = xl;
  if (f > 0 && c > 0)
    A = x2;
  else if (f > 0)
    A = xl + o;
  else if (c > 0)
    A = x2 - std::fabs(o);
  // The sloped face from (A - o, y2) through (A - u, yl) down to y1; a level one stays at A - u.
  const double bottomX = yl != y2 ? (A - o) + (y1 - y2) * ((A - u) - (A - o)) / (yl - y2) : A - u;
  if (!Drawable({e, sy, sx, o, u, yl, A, bottomX})) return;

  SketchSend out(*this, wnd);
  const SketchStyle kept = current_;
  SaveStyle();
  SetStyle(wnd, 0, 0, kBlockUpperFill, 0);
  out.Polygon({{A, y2}, {A, yl}, {A - u, yl}, {A - o, y2}});
  SetStyle(wnd, 0, 0, kBlockLowerFill, 0);
  out.Polygon({{A, y1}, {A, yl}, {A - u, yl}, {bottomX, y1}});
  out.Dimension({A, y2}, {A - o, y2}, 0.0, -0.001, widthText1, 0);
  out.Dimension({A - u, yl}, {A, yl}, 0.0, -0.001, widthText2, 0);
  out.Dimension({x1, y2}, {x1, y1}, -0.001, 0.0, FormatDouble(H, 2) + " m", 0);
  out.Dimension({x1 + e, y2}, {x1 + e, yl}, -0.001, 0.0, FormatDouble(h, 2) + " m", 0);
  RestoreKeptStyle2D(wnd, kept);
}
