// The 3D brick wall: a mortar body set back from every face of the block, and running-bond bricks as prisms
// through the block's full thickness, so that the joints show as grooves. In the x-y face an opening cuts the
// body and the bricks.
//
// The corners are put in order before use (the cut and the body around the opening rely on it). A course
// height of zero or below, or not finite, draws the body alone, set back by nothing unless a recess is given.
// The opening's body strips stay inside the body, also for an opening that reaches beyond the block.
#include <algorithm>
#include <cmath>
#include <utility>

#include "geometry/EngineeringFunctions.h"
#include "platform/plotvane/CPlotvane3D.h"
#include "sketch/SketchFree.h"
#include "sketch/SketchNumbers.h"
#include "sketch/SketchPainter.h"

namespace {

using sketch::FiniteAsFloat;

enum class Face { XY, XZ, YZ, None };

Face FaceOf(double ax, double ay, double az, double tolerance) {
  auto matches = [&](double tx, double ty, double tz) {
    return std::fabs(ax - tx) < tolerance && std::fabs(ay - ty) < tolerance && std::fabs(az - tz) < tolerance;
  };
  if (matches(1, 1, 0)) return Face::XY;
  if (matches(1, 0, 1)) return Face::XZ;
  if (matches(0, 1, 1)) return Face::YZ;
  return Face::None;
}

void Order(double& a, double& b) {
  if (a > b) std::swap(a, b);
}

}  // namespace

void CutBrickCells(XYPairVector* cells, XY p3, XY p4) {
  if (!cells) return;
  const double x3 = p3.x, y3 = p3.y, x4 = p4.x, y4 = p4.y;
  XYPairVector kept, extra;
  kept.reserve(cells->size());
  for (const XYPair& cell : *cells) {
    const double xa = cell.p1.x, ya = cell.p1.y, xb = cell.p2.x, yb = cell.p2.y;
    const bool xaIn = IsBetween(xa, x3, x4), xbIn = IsBetween(xb, x3, x4);
    const bool yaIn = IsBetween(ya, y3, y4), ybIn = IsBetween(yb, y3, y4);
    const bool lowerLeft = xaIn && yaIn, upperRight = xbIn && ybIn;
    const bool upperLeft = xaIn && ybIn, lowerRight = xbIn && yaIn;
    if (lowerLeft && upperRight) continue;
    XYPair cut = cell;
    if (!xaIn && xbIn && (yaIn || ybIn)) {
      cut.p2.x = x3;
    } else if (xaIn && !xbIn && (yaIn || ybIn)) {
      cut.p1.x = x4;
    } else if (xaIn || xbIn) {
      if (!yaIn && ybIn) {
        cut.p2.y = y3;
      } else if (yaIn && !ybIn) {
        cut.p1.y = y4;
      }
    }
    kept.push_back(cut);
    // Exactly one corner inside: the part beside the opening that the cut took away comes back.
    if (upperLeft + lowerRight + upperRight + lowerLeft != 1) continue;
    if (upperLeft) extra.push_back(XYPair{XY{x4, y3}, XY{xa, ya}});
    if (lowerRight) extra.push_back(XYPair{XY{xb, y4}, XY{x3, yb}});
    if (upperRight) extra.push_back(XYPair{XY{xb, y3}, XY{x3, ya}});
    if (lowerLeft) extra.push_back(XYPair{XY{x4, yb}, XY{xa, y4}});
  }
  kept.insert(kept.end(), extra.begin(), extra.end());
  *cells = std::move(kept);
}

void SketchPainter::DrawBrickWallOpening3D(CPlotvane3D* wnd, XY p1, XY p2, double z1, double z2, XY p3, XY p4,
                                           int brickColour, int mortarColour, double courseHeight, double tolerance,
                                           double ax, double ay, double az, double brickLength, double jointWidth,
                                           double recess, int courseFlag) {
  if (!wnd || !FiniteAsFloat({p1.x, p1.y, p2.x, p2.y, z1, z2})) return;
  double x1 = p1.x, x2 = p2.x, y1 = p1.y, y2 = p2.y;
  Order(x1, x2);
  Order(y1, y2);
  double x3 = p3.x, x4 = p4.x, y3 = p3.y, y4 = p4.y;
  Order(x3, x4);
  Order(y3, y4);

  const bool bricks = courseHeight > 0 && std::isfinite(courseHeight);
  const double t = bricks ? courseHeight : 0.0;
  const double length = brickLength < 0 ? 2 * t : brickLength;
  const double joint = jointWidth < 0 ? 0.1 * t : jointWidth;
  const double g = recess < 0 || !std::isfinite(recess) ? 0.15 * t : recess;
  const double gz = z2 > z1 ? -g : g;
  const Face face = FaceOf(ax, ay, az, tolerance);
  const bool opening = face == Face::XY && !(x3 == x4 && y3 == y4) && FiniteAsFloat({x3, x4, y3, y4});

  // The body's rectangle A (lower left), B, C, D (lower right).
  const XY a{x1 + g, y1 + g}, b{x1 + g, y2 - g}, c{x2 - g, y2 - g}, d{x2 - g, y1 + g};
  SketchPainter painter;
  painter.SetPen(wnd, mortarColour, 0);
  // A recess that takes the body beyond the graph's floats leaves the body out.
  const bool bodyFits = FiniteAsFloat({a.x, a.y, c.x, c.y, z2 + gz, z1 - gz});
  auto body = [&](XYVector outline) {
    if (bodyFits) painter.DrawPrismXY3D(wnd, std::move(outline), z2 + gz, z1 - gz);
  };
  if (opening) {
    // Strips below, above, left and right of the opening enlarged by the recess, kept within the body.
    auto clampY = [&](double y) { return std::clamp(y, a.y, std::max(a.y, b.y)); };
    auto clampX = [&](double x) { return std::clamp(x, a.x, std::max(a.x, d.x)); };
    const double ylo = clampY(y3 - g), yhi = clampY(y4 + g);
    const double xl = clampX(x3 - g), xr = clampX(x4 + g);
    if (a.y < ylo) body({a, {a.x, ylo}, {d.x, ylo}, d});
    if (yhi < b.y) body({b, c, {c.x, yhi}, {b.x, yhi}});
    if (ylo < yhi) {
      if (a.x < xl) body({{a.x, ylo}, {a.x, yhi}, {xl, yhi}, {xl, ylo}});
      if (xr < d.x) body({{d.x, ylo}, {d.x, yhi}, {xr, yhi}, {xr, ylo}});
    }
  } else {
    body({a, b, c, d});
  }

  if (bricks && face != Face::None) {
    XY lo{x1, y1}, hi{x2, y2};  // the pattern in the face's own coordinates: along the bricks, across the courses
    if (face == Face::XZ) {
      lo = {x1, z2};
      hi = {x2, z1};
    } else if (face == Face::YZ) {
      lo = courseFlag & 0xFF ? XY{-z2, y2} : XY{y2, z2};
      hi = courseFlag & 0xFF ? XY{-z1, y1} : XY{y1, z1};
    }
    XYPairVector cells = BrickPatternCells(lo.x, lo.y, hi.x, hi.y, t, length, joint);
    if (opening) CutBrickCells(&cells, XY{x3, y3}, XY{x4, y4});
    painter.SetPen(wnd, brickColour, 0);
    for (const XYPair& cell : cells) {
      const double xa = cell.p1.x, ya = cell.p1.y, xb = cell.p2.x, yb = cell.p2.y;
      if (face == Face::XY) {
        painter.DrawPrism3D(wnd, {{xa, ya}, {xa, yb}, {xb, yb}, {xb, ya}}, z2, z1);
      } else if (face == Face::XZ) {
        painter.DrawPrism3D(wnd, {{xa, y1}, {xa, y2}, {xb, y2}, {xb, y1}}, ya, yb);
      } else if (courseFlag & 0xFF) {
        painter.DrawPrismXY3D(wnd, {{x1, ya}, {x2, ya}, {x2, yb}, {x1, yb}}, -xb, -xa);
      } else {
        painter.DrawPrismXY3D(wnd, {{x1, xa}, {x2, xa}, {x2, xb}, {x1, xb}}, ya, yb);
      }
    }
  }
  painter.RestoreStyle3D(wnd);
  painter.ApplyStyle3D(wnd);
}

void SketchPainter::DrawBrickWall3D(CPlotvane3D* wnd, XY p1, XY p2, double z1, double z2, int brickColour,
                                    int mortarColour, double courseHeight, double tolerance, double ax, double ay,
                                    double az, double brickLength, double jointWidth, double recess,
                                    int courseFlag) {
  DrawBrickWallOpening3D(wnd, p1, p2, z1, z2, XY{0, 0}, XY{0, 0}, brickColour, mortarColour, courseHeight,
                         tolerance, ax, ay, az, brickLength, jointWidth, recess, courseFlag);
}
