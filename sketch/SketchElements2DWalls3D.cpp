// The wall-with-backfill section as prisms in the 3D graph, with 3D dimension lines and surcharge diagrams; the
// 2D graph only fits the world window that sets the text height. Everything it sends must be finite as the
// 3D graph's floats: a section that is not draws nothing.
#include <algorithm>
#include <utility>
#include <vector>

#include "env/TextFunctions.h"
#include "geometry/PointListHelpers.h"
#include "platform/plotvane/CPlotvane3D.h"
#include "sketch/SketchChecks.h"
#include "sketch/SketchElements2D.h"
#include "sketch/SketchFree.h"
#include "sketch/SketchPainter.h"

namespace {

constexpr int kWhite = 0xFFFFFF;
constexpr int kSoil3D = 0x011E5584;
constexpr int kUpperRegion = 0xC04040;
constexpr int kWallFill = 0x808080;

bool FloatPoints(std::initializer_list<XY> points) {
  for (const XY& p : points) {
    if (!FiniteAsFloat({p.x, p.y})) return false;
  }
  return true;
}

}  // namespace

XYPair SketchPainter::DrawWallBackfill3D(CPlotvane3D* wnd3, CPlotvane2D* wnd2, double a, double L1, double L2,
                                         double b, double beta, double surcharge1, double surcharge2, double t,
                                         bool dimensions, bool surcharges, double textPercent) {
  if (!wnd3 || !Drawable({a, L1, L2, b, beta, surcharge1, surcharge2, t, textPercent})) return XYPair{};
  const SketchWallGeometry g = SketchWallBackfillGeometry(a, L1, L2, b, beta, t);
  const SketchWallOutline& p = g.outline;
  const SketchWallMarks& q = g.marks;
  const SketchWallBands& r = g.bands;
  const XY lo = g.extents.p1, hi = g.extents.p2;
  const double scale = 0.8 * g.diagramHeight;
  if (!FloatPoints({p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10], q[0], q[1], q[2], q[3], r[0],
                    r[1], r[2], r[3], lo, hi}) ||
      !FiniteAsFloat({a, scale}))
    return XYPair{};

  // The text height from the 2D window fitted to the extents, as in the 2D sketch.
  SketchPainter fitter;
  double height = 0.0;
  fitter.InitWindow(wnd2, lo.x, lo.y, hi.x, hi.y, textPercent * 4, &height, false, true);
  const float textHeight = FiniteAsFloat({height}) ? static_cast<float>(height) : 0.0f;
  const XYPair extents{lo, XY{hi.x, hi.y + textHeight}};

  current_.lineColor = kWhite;
  current_.fontSize = 16;
  current_.textHeight = textHeight;
  ApplyStyle3D(wnd3);
  SketchSetView3D(wnd3, 0, 1, 1);
  SketchSetBackground3D(wnd3, kWhite);

  SetLineColor(wnd3, kSoil3D, false);
  DrawPrismXY3D(wnd3, {p[10], p[7], p[8], p[9]}, 0.0, -a);
  SetLineColor(wnd3, kUpperRegion, false);
  DrawPrismXY3D(wnd3, {p[0], p[6], p[7], p[10]}, 0.0, -a);
  SetLineColor(wnd3, kWallFill, false);
  DrawPrismXY3D(wnd3, {p[0], p[1], p[2], p[3], p[4], p[5]}, 0.0, -a);

  if (dimensions) {
    DrawDimensionLine3D(wnd3, MakeXYZFromXY(q[0], 0.0), MakeXYZFromXY(q[1], 0.0), SketchMetresText(L2));
    DrawDimensionLine3D(wnd3, MakeXYZFromXY(q[2], 0.0), MakeXYZFromXY(q[3], 0.0), SketchMetresText(L1));
  }
  if (surcharges) {
    const double maximum = std::max(surcharge1, surcharge2);
    const XYZ down = MakeXYZ(0.0, -1.0, 0.0);
    auto band = [&](XY start, XY end, double value) {
      const float v = static_cast<float>(value);
      const std::vector<std::pair<XYZ, float>> values{{MakeXYZFromXY(start, 0.0), v},
                                                      {MakeXYZFromXY(start, a), v},
                                                      {MakeXYZFromXY(end, a), v},
                                                      {MakeXYZFromXY(end, 0.0), v}};
      DrawLoadDiagram3D(wnd3, values, maximum, scale, down, FormatDouble(value, 2) + " kN/m²", -1.0);
    };
    band(r[0], r[1], surcharge1);
    band(r[2], r[3], surcharge2);
  }
  return extents;
}
