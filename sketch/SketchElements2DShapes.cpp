// Shapes turned by an angle: the filled rectangle about its centre (with optional dimensions along two sides
// and an angle mark), the stepped foot of three rectangles along a segment, and the arc-shaped arrow.
#include <cmath>

#include "geometry/EngineeringFunctions.h"
#include "geometry/EngineeringHelpers.h"
#include "geometry/PointListHelpers.h"
#include "platform/plotvane/CPlotvane2D.h"
#include "sketch/SketchPainter.h"
#include "sketch/SketchSend.h"

namespace {

constexpr int kMarkColour = 0xC04040;

XY Add(XY p, XY v, double f) { return {p.x + f * v.x, p.y + f * v.y}; }

}  // namespace

void SketchPainter::DrawRotatedRectDimensioned(CPlotvane2D* wnd, XY centre, double angle, double width,
                                               double length, bool marks, double offset, const CString& text1,
                                               int colour1, const CString& text2, int colour2,
                                               const CString& angleText, int angleColour) {
  if (!wnd || !Drawable({centre.x, centre.y, angle, width, length, offset})) return;
  SketchSend out(*this, wnd);
  const XY u{std::cos(angle), std::sin(angle)};
  const XY n{-std::sin(angle), std::cos(angle)};
  const XY a = Add(Add(centre, u, width / 2), n, length / 2);
  const XY b = Add(a, u, -width);
  const XY d = Add(b, n, -length);
  const XY e = Add(d, u, width);

  const SketchStyle kept = current_;
  SaveStyle();
  out.Polygon({a, b, d, e});
  if (marks) {
    current_.lineColor = current_.fillColor = kMarkColour;
    current_.lineKind = 0;
    current_.fillStyle = 3;
    ApplyStyle2D(wnd);
    if (colour1 > 0 && !text1.IsEmpty())
      out.Dimension(Add(d, n, -offset), Add(e, n, -offset), 0.0, -0.001, text1, colour1);
    if (colour2 > 0 && !text2.IsEmpty())
      out.Dimension(Add(e, u, offset), Add(a, u, offset), -0.001, 0.0, text2, colour2);
    if (angleColour > 0 && !angleText.IsEmpty())
      out.AngleArc(d, XY{d.x + 0.75 * width, d.y}, angle, angleText, angleColour);
  }
  RestoreKeptStyle2D(wnd, kept);
}

void SketchPainter::DrawRotatedRect(CPlotvane2D* wnd, XY centre, double angle, double width, double length) {
  DrawRotatedRectDimensioned(wnd, centre, angle, width, length, false, 0.0, "", 0, "", 0, "", 0);
}

void SketchPainter::DrawSteppedFoot(CPlotvane2D* wnd, XY p1, XY p2, double width, double depth) {
  if (!wnd || !(width > 0.0) || !Drawable({p1.x, p1.y, p2.x, p2.y, width, depth})) return;
  const double b = width, t = depth;
  const double len = Distance2D(p1.x, p1.y, p2.x, p2.y);
  // Local frame: x across, y along from p2 towards p1; each rectangle lower left, upper left, upper right,
  // lower right.
  XY pts[12] = {{-0.5 * b, 0.0},          {-0.5 * b, len + t},       {0.5 * b, len + t},       {0.5 * b, 0.0},
                {-0.85 * b, len},         {-0.85 * b, len + 0.2 * t}, {0.85 * b, len + 0.2 * t}, {0.85 * b, len},
                {-0.7 * b, len + 0.2 * t}, {-0.7 * b, len + 0.7 * t}, {0.7 * b, len + 0.7 * t}, {0.7 * b, len + 0.2 * t}};
  RotateMoveXYArray(pts, 12, DirectionAngle(p1.x, p1.y, p2.x, p2.y) + 1.5707963267948966, p2.x, p2.y);
  SketchSend out(*this, wnd);
  for (int r = 0; r < 3; ++r) out.Polygon({pts[4 * r], pts[4 * r + 1], pts[4 * r + 2], pts[4 * r + 3]});
}

void SketchPainter::DrawCurvedArrow(CPlotvane2D* wnd, XY centre, XY start, double sweepDegrees, double headPercent,
                                    int highlight) {
  if (!wnd || !Drawable({centre.x, centre.y, start.x, start.y, sweepDegrees, headPercent})) return;
  SketchSend out(*this, wnd);
  const double r = Distance2D(centre.x, centre.y, start.x, start.y);
  const double theta0 = DirectionAngle(centre.x, centre.y, start.x, start.y);
  const double theta1 = theta0 + sweepDegrees * 0.017453292519943295;
  const double hl = r * (headPercent < 0.0 ? 60.0 : headPercent) / 100.0;
  const double beta = AtanRatio(r, hl);
  const XY tail = PointOnCircle(centre.x, centre.y, theta1 - beta, r);
  const XY tip = PointOnCircle(centre.x, centre.y, theta1, r);

  const SketchStyle kept = current_;
  SaveStyle();
  current_.fillStyle = 3;
  ApplyStyle2D(wnd);
  out.Arc(centre.x, centre.y, start.x, start.y, tail.x, tail.y);
  if (highlight != -1) SetHighlight(wnd, highlight);
  current_.fillStyle = 0;
  ApplyStyle2D(wnd);
  out.Arrow(tail.x, tail.y, tip.x, tip.y, hl);
  if (highlight != -1) SetHighlight(wnd, 0);
  RestoreKeptStyle2D(wnd, kept);
}
