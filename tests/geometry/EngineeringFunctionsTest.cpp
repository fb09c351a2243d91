// Trigonometric, rounding, parabola, timber-factor and colour helpers.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/EngineeringFunctions.h"

namespace {

TEST(EngineeringFunctions, VerticalDirectionsGiveTheSpecialAngle) {
  EXPECT_EQ(AtanRatio(0, 1), 1.5707963093416042);
  EXPECT_EQ(AtanRatio(1e-11, 1), 1.5707963093416042);
  EXPECT_EQ(AdjacentAngle(0, 2), 1.5707963093416042);
  EXPECT_NE(AdjacentAngle(1e-11, 2), 1.5707963093416042);
  EXPECT_EQ(OppositeAngle(2, 2), 1.5707963093416042);
  EXPECT_TRUE(std::isnan(Cathetus(3, 2)));
}

TEST(EngineeringFunctions, DirectionAngles) {
  const double pi = M_PI;
  struct Case {
    double x2, y2, angle;
  } cases[] = {{1, 0, 0},          {0, 1, 1.5707963093416042}, {-1, 0, pi},
               {0, -1, pi + 1.5707963093416042}, {0, 0, pi + 1.5707963093416042},
               {-1, 1, pi / 2 + pi / 4}, {1, -1, 3 * pi / 2 + pi / 4}, {1, 1, pi / 4}};
  for (const Case& c : cases) {
    EXPECT_NEAR(DirectionAngle(0, 0, c.x2, c.y2), c.angle, 1e-12) << c.x2 << "," << c.y2;
    EXPECT_EQ(SegmentAngle(0, 0, c.x2, c.y2), DirectionAngle(0, 0, c.x2, c.y2));
  }
}

TEST(EngineeringFunctions, RoundingAndRanges) {
  EXPECT_EQ(RoundToStep(2.6, 1), 3);
  EXPECT_EQ(RoundToStep(2.5, 1), 2);
  EXPECT_EQ(RoundToStep(-1.7, 1), -1);
  EXPECT_TRUE(EqualRounded(1.004, 1.0049, 2));
  EXPECT_FALSE(EqualRounded(1.004, 1.006, 2));
  EXPECT_FALSE(EqualRounded(1e300, 1.0, 2));  // out of the int range: no undefined conversion
  EXPECT_DOUBLE_EQ(RoundDecimals(1.23456, 2), 1.23);
  EXPECT_TRUE(IsBetween(2, 3, 1));
  EXPECT_TRUE(IsOutside(4, 3, 1));
  EXPECT_TRUE(IsNearRelative(-10.5, -10, 0.1));
  EXPECT_FALSE(IsNearRelative(12, 10, 0.1));
  EXPECT_EQ(AxisDistance(-2, -5), 3);
  EXPECT_EQ(AxisDistance(-2, 5), 7);
  EXPECT_EQ(MaxOfN(3, 1.0, 7.0, 2.0), 7.0);
  EXPECT_EQ(MinOfNInt(0, 4), 4);
  EXPECT_EQ(MakeInt64(-1, 1), (int64_t{1} << 32) + 0xFFFFFFFFll);
  EXPECT_EQ(SignOf(0), 1);
}

TEST(EngineeringFunctions, InterpolationAndParabolas) {
  double xs[2] = {1, 2}, ys[2] = {10, 20};
  struct Case {
    double x, y;
  } cases[] = {{0.5, 0}, {1.5, 15}, {3, 20}, {-1, 0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(InterpolateTable(2, xs, ys, c.x), c.y) << c.x;

  XYVector points;
  AppendParabolaPoints({0, 0}, {1, 1}, {2, 4}, 2, points);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_NEAR(points[1].y, 1, 1e-12);
  EXPECT_NEAR(points[2].y, 4, 1e-12);
  // The middle point is nudged to x = 0.01: the parabola passes through (0.01, 1).
  XY p = ParabolaPointAt(0, 0, 0, 1, 2, 4, 0.01);
  EXPECT_NEAR(p.y, 1, 1e-9);
  points.clear();
  AppendParabolaPoints({0, 0}, {1, 1}, {2, 4}, 0, points);
  EXPECT_EQ(points.size(), 1u);
}

TEST(EngineeringFunctions, TimberFactorAndColourRamp) {
  EXPECT_EQ(TimberFactor("BS", 500, 3, 1), 0.55);
  EXPECT_DOUBLE_EQ(TimberFactor("FSH", 400, 3, 2), 0.65 * std::sqrt(450.0 / 400) * std::sqrt(1.0));
  EXPECT_EQ(TimberFactor("FSH", 450, 32, 2), 0.7);
  EXPECT_EQ(TimberFactor("NH", 300, 32, 2), 0.8);
  EXPECT_EQ(TimberFactor("LH", 450, 5, 1), 0.5);
  EXPECT_EQ(TimberFactor("LH", 451, 5, 1), 0.7);
  EXPECT_EQ(TimberFactor("nh", 451, 5, 1), 0);
  EXPECT_EQ(ColourRamp(50), RGB(150, 150, 0));
  EXPECT_EQ(ColourRamp(0), RGB(50, 250, 0));
  EXPECT_EQ(ColourRamp(100), RGB(250, 50, 0));
}

}  // namespace
