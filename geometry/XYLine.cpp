/*
 * Keeps two points and caches angle, slope and intercept, which Recompute refreshes in the
 * constructor and in each setter. Every query and intersection reads only the cached slope and
 * intercept. Assigning to the public p1, p2 or the cached fields directly bypasses Recompute,
 * leaving the point and line fields inconsistent.
 */
#include "geometry/XYLine.h"

#include <cmath>

#include "geometry/EngineeringHelpers.h"

XYLine::XYLine(double x1, double y1, double x2, double y2) : p1{x1, y1}, p2{x2, y2} { Recompute(); }

XYLine::XYLine() : XYLine(0.0, 0.0, 1.0, 1.0) {}

void XYLine::Recompute() {
  angle = AtanRatio(p2.x - p1.x, p2.y - p1.y);
  // The slope comes from the angle, not from dy/dx, so a vertical line still gets a finite slope.
  slope = MulTan(angle, 1.0);
  intercept = p1.y - slope * p1.x;
}

void XYLine::SetP1(double x, double y) {
  p1 = XY{x, y};
  Recompute();
}

void XYLine::SetP2(double x, double y) {
  p2 = XY{x, y};
  Recompute();
}

double XYLine::YAtX(double x) const { return slope * x + intercept; }
// A horizontal line (slope 0) gives a non-finite x.
double XYLine::XAtY(double y) const { return (y - intercept) / slope; }
double XYLine::XAtYWithSlope(double m, double y) const { return (y - intercept) / m; }
XY XYLine::PointAtX(double x) const { return XY{x, YAtX(x)}; }
XY XYLine::PointAtY(double y) const { return XY{XAtY(y), y}; }
double XYLine::InterceptThrough(double x, double y) const { return y - slope * x; }

XY XYLine::IntersectWith(double m, double c) const {
  // y = x meeting slope −1 with intercept 2: x = (2 − 0) / (1 + 1) = 1, giving the point (1, 1).
  const double x = (c - intercept) / (slope - m);
  return XY{x, slope * x + intercept};
}

XY XYLine::IntersectWithLineThrough(double x1, double y1, double x2, double y2) const {
  // The second line's slope is derived the same way as in Recompute, so vertical lines behave
  // alike.
  const double m = MulTan(AtanRatio(x2 - x1, y2 - y1), 1.0);
  return IntersectWith(m, y1 - m * x1);
}

XYLine XYLine::Translated(double dx, double dy) const { return XYLine(p1.x + dx, p1.y + dy, p2.x + dx, p2.y + dy); }

XYLine XYLine::Offset(double d) const {
  const double s = MulSin(angle, d);
  const double c = MulCos(angle, d);
  return XYLine(p1.x - s, p1.y + c, p2.x - s, p2.y + c);
}

XYLine XYLine::PerpendicularThrough(double x, double y) const {
  // The perpendicular's angle is the line's angle pushed π/2 further from zero, keeping the line's
  // sign.
  double a = std::fabs(angle) + 1.5707963267948966;
  if (angle < 0.0) a = -a;
  double e = MulTan(a, 1.0) + y;
  if (e > 4000000000.0 || e > 294967296.0) e = 294967296.0;
  return XYLine(x, y, x + 1.0, e);
}

XY IntersectXYLines(const XYLine& a, const XYLine& b) { return a.IntersectWith(b.slope, b.intercept); }
