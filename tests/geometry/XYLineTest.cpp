/*
 * Tests the engineering helpers (angle from a ratio with a near-vertical substitute, trigonometric
 * multipliers, rounding, table interpolation) and the 2D line XYLine. XYLine keeps two end points
 * and derives angle, slope and intercept from them. Setting an end point recomputes these values.
 * Intersections, offsets, perpendiculars and translations return new lines or points. Several
 * checks use exact equality because the exact floating-point result is what is tested.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/EngineeringHelpers.h"
#include "geometry/XYLine.h"

namespace {

TEST(EngineeringHelpers, VerticalAngleAndTangents) {
  // A first argument of 0 or 1e-11 gives kVerticalAngle, but 1e-9 does not, so the cut-off lies
  // between them.
  EXPECT_EQ(AtanRatio(0, 1), kVerticalAngle);
  EXPECT_EQ(AtanRatio(1e-11, 1), kVerticalAngle);
  EXPECT_NE(AtanRatio(1e-9, 1), kVerticalAngle);
  EXPECT_DOUBLE_EQ(AtanRatio(1, 1), std::atan(1.0));
  EXPECT_DOUBLE_EQ(MulSin(kVerticalAngle, 2), std::sin(kVerticalAngle) * 2);
  EXPECT_DOUBLE_EQ(MulCos(0, 3), 3);
  EXPECT_NEAR(MulTan(kVerticalAngle, 1), 5.7295779e7, 1);
  EXPECT_EQ(Round10(0.12345678904), 0.123456789);
}

TEST(EngineeringHelpers, InterpolateTable) {
  const double xs[] = {1, 2};
  const double ys[] = {10, 20};
  struct Case {
    double x;
    double y;
  };
  // Below or at the first x the result is 0, between the two points it is linear (1.5 gives 15),
  // at or beyond the last x it is the last y, and NaN gives 0.
  const Case cases[] = {{0.5, 0}, {1.5, 15}, {3, 20}, {-1, 0}, {2, 20}, {1, 0}, {0, 0}, {NAN, 0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(InterpolateTable(2, xs, ys, c.x), c.y) << c.x;
  // A count of 0 or a null x array gives 0, and a count of 1 gives the only y.
  EXPECT_EQ(InterpolateTable(0, xs, ys, 1.5), 0);
  EXPECT_EQ(InterpolateTable(1, xs, ys, 1.5), 10);
  EXPECT_EQ(InterpolateTable(2, nullptr, ys, 1.5), 0);
}

TEST(XYLine, AngleSlopeAndIntercept) {
  const XYLine standard;
  EXPECT_DOUBLE_EQ(standard.angle, std::atan(1.0));
  // The slope comes from the tangent of the angle, so even the default diagonal's slope is not
  // exactly 1.
  EXPECT_EQ(standard.slope, 0.9999999999999999);
  EXPECT_EQ(standard.intercept, 0);

  const XYLine vertical(0, 0, 0, 5);
  // A vertical line gets an angle just below π/2, so its slope stays finite and XAtY gives a tiny
  // non-zero x.
  EXPECT_EQ(vertical.angle, 1.5707963093416042);
  EXPECT_EQ(vertical.slope, std::tan(1.5707963093416042));
  EXPECT_EQ(vertical.intercept, 0);
  EXPECT_NEAR(vertical.XAtY(5), 8.7e-8, 1e-9);

  XYLine line(1, 1, 3, 5);
  // (1,1)–(3,5): slope (5−1)/(3−1) = 2, intercept 1 − 2·1 = −1.
  EXPECT_DOUBLE_EQ(line.slope, 2);
  EXPECT_DOUBLE_EQ(line.intercept, -1);
  EXPECT_DOUBLE_EQ(line.YAtX(2), 3);
  EXPECT_DOUBLE_EQ(line.XAtY(5), 3);
  EXPECT_DOUBLE_EQ(line.XAtYWithSlope(4, 7), 2);
  EXPECT_DOUBLE_EQ(line.PointAtY(1).x, 1);
  EXPECT_DOUBLE_EQ(line.PointAtX(0).y, -1);
  EXPECT_DOUBLE_EQ(line.InterceptThrough(0, 4), 4);
  // Moving an end point recomputes the slope: (1,1)–(3,1) is flat, and (0,2)–(3,1) falls.
  line.SetP2(3, 1);
  EXPECT_EQ(line.slope, 0);
  EXPECT_EQ(line.GetP2().x, 3);
  line.SetP1(0, 2);
  EXPECT_LT(line.slope, 0);
}

TEST(XYLine, IntersectionsAndDerivedLines) {
  const XYLine diagonal(0, 0, 1, 1);
  const XY p = IntersectXYLines(diagonal, XYLine(0, 2, 2, 0));
  EXPECT_NEAR(p.x, 1, 1e-12);
  EXPECT_NEAR(p.y, 1, 1e-12);
  const XY q = diagonal.IntersectWithLineThrough(0, 2, 2, 0);
  EXPECT_NEAR(q.x, 1, 1e-12);
  EXPECT_FALSE(std::isfinite(diagonal.IntersectWith(diagonal.slope, 5).x));  // parallel: not reported

  // Offsetting by 1 puts the line at y = 1 for both directions of the same segment.
  const XYLine right = XYLine(0, 0, 10, 0).Offset(1);
  EXPECT_NEAR(right.p1.x, 0, 1e-15);
  EXPECT_EQ(right.p1.y, 1);
  EXPECT_EQ(right.p2.y, 1);
  const XYLine left = XYLine(10, 0, 0, 0).Offset(1);
  EXPECT_EQ(left.p1.x, 10);
  EXPECT_EQ(left.p1.y, 1);

  const XYLine perp = XYLine(0, 0, 10, 0).PerpendicularThrough(2, 3);
  // The perpendicular starts at the given point, and its second point is one unit further in x.
  EXPECT_EQ(perp.p1.x, 2);
  EXPECT_EQ(perp.p1.y, 3);
  EXPECT_EQ(perp.p2.x, 3);
  EXPECT_EQ(perp.p2.y, 294967296.0);
  const XYLine down = XYLine(0, 0, 1, -1).PerpendicularThrough(0, 0);  // angle −π/4: perpendicular slope 1
  EXPECT_NEAR(down.p2.y, 1, 1e-12);

  const XYLine moved = diagonal.Translated(1, -1);
  EXPECT_EQ(moved.p1.x, 1);
  EXPECT_NEAR(moved.intercept, -2, 1e-12);
}

}  // namespace
