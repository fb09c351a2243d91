// The 2D straight line of the sketch code: two points and the line's direction angle, slope and intercept
// (y = slope·x + intercept). The angle is AtanRatio of the points' differences, in (−π/2, kVerticalAngle]:
// a vertical line has the finite slope tan(kVerticalAngle), about 5.73e7. Divisions by a zero slope
// difference (parallel lines) give non-finite values, unreported.
#pragma once

#include "env/PointTypes.h"

struct XYLine {
  XYLine(double x1, double y1, double x2, double y2);
  // Through (0, 0) and (1, 1).
  XYLine();

  void SetP1(double x, double y);
  void SetP2(double x, double y);
  XY GetP1() const { return p1; }
  XY GetP2() const { return p2; }
  double GetSlope() const { return slope; }
  double GetIntercept() const { return intercept; }

  double YAtX(double x) const;
  double XAtY(double y) const;
  double XAtYWithSlope(double m, double y) const;
  XY PointAtX(double x) const;
  XY PointAtY(double y) const;
  // The intercept of the parallel through (x, y).
  double InterceptThrough(double x, double y) const;
  XY IntersectWith(double m, double c) const;
  XY IntersectWithLineThrough(double x1, double y1, double x2, double y2) const;
  XYLine Translated(double dx, double dy) const;
  // The parallel at distance d.
  XYLine Offset(double d) const;
  XYLine PerpendicularThrough(double x, double y) const;

  double angle = 0.0;
  double slope = 0.0;
  double intercept = 0.0;
  XY p1;
  XY p2;

 private:
  void Recompute();
};

XY IntersectXYLines(const XYLine& a, const XYLine& b);
