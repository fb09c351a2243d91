/*
 * Checks the free numeric helpers: angle normalisation and classification, arc segment counts,
 * decimal and grid rounding, the cubic solver, the swap and sort templates, and the start-up and
 * shut-down of the shared geometry constants. Most tests run a table of inputs and expected
 * outputs in a loop, streaming the input into the failure message. The last test relies on global
 * state: it expects the constants to be absent when it starts, so any other test that calls
 * GeometryStartup must call GeometryShutdown again.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "geometry/GeoConstants.h"
#include "geometry/NumHelpers.h"
#include "tests/geometry/GeometryTestSupport.h"

using geotest::PunktNear;

namespace {

TEST(NumHelpers, AngleNormalisationAndClasses) {
  struct Case {
    double x;
    double normalised;
    int quadrant;
  };
  // Negative angles wrap upward (-0.1 becomes 2π - 0.1), whole turns fold to 0, and 1e-17 is
  // snapped to 0 with quadrant 0.
  const Case cases[] = {
      {-kGeoHalfPi, 3 * kGeoHalfPi, 3}, {kGeoTwoPi, 0, 0},         {7, 7 - kGeoTwoPi, 0},
      {kGeoPi, kGeoPi, 2},             {kGeoHalfPi, kGeoHalfPi, 1}, {-0.1, kGeoTwoPi - 0.1, 3},
      {-4 * kGeoTwoPi, 0, 0},          {1e-17, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(NormaliseAngle(c.x), c.normalised, 1e-14) << c.x;
    EXPECT_EQ(AngleQuadrant(c.x), c.quadrant) << c.x;
  }
  // These boundary values are compared exactly rather than within 1e-14, so normalisation must not
  // add rounding to them.
  EXPECT_EQ(NormaliseAngle(kGeoTwoPi), 0.0);  // exactly
  EXPECT_EQ(NormaliseAngle(kGeoPi), kGeoPi);
  EXPECT_EQ(NormaliseAngle(kGeoHalfPi), kGeoHalfPi);
  // Non-finite input must yield some number rather than NaN; which number is left open.
  EXPECT_FALSE(std::isnan(NormaliseAngle(NAN)));
  EXPECT_FALSE(std::isnan(NormaliseAngle(INFINITY)));

  struct Readable {
    double x;
    int readable;
    double result;
  };
  // Per this table, π and -π/2 are not readable (0), yet ReadableAngle still maps -π/2 to π/2; a
  // negative input is wrapped first, so -1.0471975511965976 ends at the same result as
  // 5.235987755982989.
  const Readable texts[] = {
      {kGeoPi, 0, 0},
      {-kGeoHalfPi, 0, kGeoHalfPi},
      {2.0943951023931953, 1, 2.0943951023931953},
      {5.235987755982989, 1, 5.235987755982989},
      {-1.0471975511965976, 1, 5.235987755982989},
      {1, 1, 1},
  };
  for (const Readable& c : texts) {
    EXPECT_EQ(IsReadableAngle(c.x), c.readable) << c.x;
    EXPECT_NEAR(ReadableAngle(c.x), c.result, 1e-14) << c.x;
  }

  // rest is an out-parameter set to the offset from the nearest multiple of π/2; π + 5e-7 is
  // accepted with rest 5e-7 but π - 5e-7 is refused, while -π/2 - 5e-7 is accepted, so the check
  // is not symmetric about a multiple.
  double rest = -1;
  EXPECT_EQ(IsRightAngleMultiple(kGeoPi + 5e-7, rest), 1);
  EXPECT_NEAR(rest, 5e-7, 1e-12);
  EXPECT_EQ(IsRightAngleMultiple(kGeoPi - 5e-7, rest), 0);
  EXPECT_EQ(IsRightAngleMultiple(-kGeoHalfPi - 5e-7, rest), 1);
  EXPECT_EQ(IsRightAngleMultiple(0, rest), 1);
}

TEST(NumHelpers, ArcSegmentCount) {
  struct Case {
    double sweep;
    int n;
    int count;
  };
  // A full turn gives n segments and a quarter turn a quarter of them (36 → 9); 1 radian at 36 per
  // turn is about 5.73, reported as 6. A negative n counts by its magnitude, n = 0 gives 0,
  // INT_MIN and a huge sweep saturate to INT_MAX, and a NaN sweep gives 0.
  const Case cases[] = {
      {kGeoTwoPi, 36, 36}, {kGeoHalfPi, 36, 9}, {1, 36, 6},        {1, -8, 8},          {1, 0, 0},
      {kGeoPi, 1, 1},      {1, INT_MIN, INT_MAX}, {NAN, 36, 0},    {1e300, 36, INT_MAX},
  };
  for (const Case& c : cases) EXPECT_EQ(ArcSegmentCount(c.sweep, c.n), c.count) << c.sweep << " " << c.n;
}

TEST(NumHelpers, Rounding) {
  struct Case {
    double x;
    int digits;
    double result;
  };
  // Ties go toward positive infinity (2.5 → 3, -2.5 → -2, -1.25 → -1.2); 0.149 at one digit
  // already rounds up to 0.2 while 0.148 goes down; 400 digits leave 5 and 1e300 untouched, and
  // 65537 digits give the one-digit result -7.8.
  const Case cases[] = {
      {0.149, 1, 0.2}, {0.148, 1, 0.1}, {2.5, 0, 3},         {-2.5, 0, -2},     {0.0049, 2, 0.01},
      {-1.25, 1, -1.2}, {5, 400, 5},    {1e300, 2, 1e300},   {-7.77, 65537, -7.8},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(RoundTo(c.x, c.digits), c.result) << c.x << " " << c.digits;

  struct Grid {
    int n;
    double value;
    double result;
    int decimals;
  };
  // RoundToGrid rounds value in place and returns a decimal count for it; an n of 0 or below
  // leaves the value untouched and returns 0.
  const Grid grids[] = {
      {10, 0.25, 0.3, 1}, {10, 0.249999, 0.2, 1}, {2, -0.75, -1, 1}, {4, 0.3, 0.3, 1},
      {100, 1.005, 1.01, 2}, {1, 2.4, 2, 0},     {0, 2.4, 2.4, 0},   {-5, 2.4, 2.4, 0},
  };
  for (const Grid& g : grids) {
    double value = g.value;
    EXPECT_EQ(RoundToGrid(g.n, value), g.decimals) << g.n << " " << g.value;
    EXPECT_DOUBLE_EQ(value, g.result) << g.n << " " << g.value;
  }
  // 7.26 mod 2.5 leaves 2.26, which rounded to one digit is 2.3.
  EXPECT_DOUBLE_EQ(RoundedFmod(7.26, 2.5, 1), 2.3);
}

TEST(NumHelpers, SolveCubic) {
  struct Case {
    double a, b, c, d;
    std::vector<double> roots;
  };
  // Roots are compared in the order the solver returns them; zero leading coefficients fall back
  // to the quadratic, linear and constant cases, and the constant and no-real-root quadratic cases
  // return no roots.
  const Case cases[] = {
      {1, -6, 11, -6, {3, 1, 2}},
      {0, 1, -3, 2, {2, 1}},
      {0, 0, 0, 5, {}},
      {0, 0, 2, -3, {1.5}},
      {1, 0, 0, -8, {2}},
      {0, 1, 0, 1, {}},
      {1, -3, 3, -1, {1, 1, 1}},  // a triple root
      {2, -12, 22, -12, {3, 1, 2}},
  };
  for (const Case& c : cases) {
    double roots[3] = {0, 0, 0};
    const int n = SolveCubic(c.a, c.b, c.c, c.d, roots);
    // A wrong count ends the whole test, since comparing roots past n would be meaningless.
    ASSERT_EQ(n, static_cast<int>(c.roots.size())) << c.a << " " << c.b << " " << c.c << " " << c.d;
    for (int i = 0; i < n; ++i) EXPECT_NEAR(roots[i], c.roots[static_cast<size_t>(i)], 1e-9) << i;
  }
  // Near a triple root the trigonometric case meets an arccos argument beyond 1: no NaN.
  for (double eps : {1e-9, 1e-7, 1e-5}) {
    double roots[3] = {0, 0, 0};
    const int n = SolveCubic(1, -3, 3 - eps, -1 + eps, roots);
    for (int i = 0; i < n; ++i) EXPECT_FALSE(std::isnan(roots[i])) << eps;
  }
  double roots[3];
  // Non-finite coefficients must give no roots at all.
  EXPECT_EQ(SolveCubic(NAN, 1, 1, 1, roots), 0);
  EXPECT_EQ(SolveCubic(1, INFINITY, 1, 1, roots), 0);
}

TEST(NumHelpers, SwapsAndSorts) {
  int a = 1;
  int b = 2;
  OrderDesc(a, b);
  EXPECT_EQ(a, 2);
  OrderAsc(a, b);
  EXPECT_EQ(a, 1);
  double x = 3;
  double y = -1;
  OrderAsc(x, y);
  EXPECT_EQ(x, -1);
  OrderDesc(x, y);
  EXPECT_EQ(x, 3);
  char c1 = 'a';
  char c2 = 'b';
  Swap(c1, c2);
  EXPECT_EQ(c1, 'b');

  int ints[] = {3, 1, 2};
  SortDesc(ints, 3);
  EXPECT_EQ(std::vector<int>(ints, ints + 3), (std::vector<int>{3, 2, 1}));
  double doubles[] = {2.0, -1.0, 2.0};
  // The third argument 1 sorts ascending here, keeping both equal entries.
  ShellSort(doubles, 3, 1);
  EXPECT_EQ(std::vector<double>(doubles, doubles + 3), (std::vector<double>{-1.0, 2.0, 2.0}));
  std::vector<int> many;
  // A thousand scrambled values exercise longer gap sequences than the three-element arrays do.
  for (int i = 0; i < 1000; ++i) many.push_back((i * 7919) % 1009);
  ShellSort(many.data(), 1000, 1);
  for (size_t i = 1; i < many.size(); ++i) EXPECT_LE(many[i - 1], many[i]);
  double withNan[] = {3, NAN, 1};
  ShellSort(withNan, 3, 1);  // terminates; NaN compares false
  // A null array and a negative count must both return without touching memory.
  ShellSort(static_cast<int*>(nullptr), 5, 1);
  ShellSort(ints, -3, 1);

  CTebPunkt pts[] = {CTebPunkt(3, 0, 0), CTebPunkt(1, 5, 0), CTebPunkt(2, -1, 0)};
  // The last argument picks the coordinate to sort on: 0 sorts by x, 1 by y.
  SortPunkte(pts, 3, 0);
  EXPECT_EQ(pts[0].x, 1);
  EXPECT_EQ(pts[2].x, 3);
  SortPunkte(pts, 3, 1);
  EXPECT_EQ(pts[0].y, -1);

  CTebPunkt lo(1, 5, 3);
  CTebPunkt hi(4, 2, 3);
  // SortMinMax puts the smaller value of each axis into lo and the larger into hi, and returns a
  // reference to lo.
  EXPECT_EQ(&SortMinMax(lo, hi), &lo);
  EXPECT_TRUE(PunktNear(lo, 1, 2, 3, 0));
  EXPECT_TRUE(PunktNear(hi, 4, 5, 3, 0));
}

TEST(GeoConstants, BuiltInOrderAndDestroyedInReverse) {
  EXPECT_FALSE(IsGeometryStarted());
  EXPECT_FALSE(g_NullPunkt);
  const double before = NormaliseAngle(7);  // the library's angles work without the constants

  GeometryStartup();
  GeometryStartup();  // a second call does nothing
  ASSERT_TRUE(IsGeometryStarted());
  ASSERT_TRUE(g_NullPunkt && g_NullGerade && g_NullEbene && g_EbeneXY && g_EbeneYZ && g_EbeneZX);
  EXPECT_TRUE(PunktNear(*g_NullPunkt, 0, 0, 0, 0));
  EXPECT_EQ(g_NullGerade->IsNull(), 1);
  EXPECT_EQ(g_NullEbene->IsDegenerateFrame(), 1);
  EXPECT_TRUE(PunktNear(g_EbeneXY->u, 1, 0, 0, 0));
  EXPECT_TRUE(PunktNear(g_EbeneXY->v, 0, 1, 0, 0));
  EXPECT_TRUE(PunktNear(g_EbeneYZ->u, 0, 1, 0, 0));
  EXPECT_TRUE(PunktNear(g_EbeneYZ->v, 0, 0, 1, 0));
  EXPECT_TRUE(PunktNear(g_EbeneZX->u, 0, 0, 1, 0));
  EXPECT_TRUE(PunktNear(g_EbeneZX->v, 1, 0, 0, 0));
  EXPECT_EQ(g_EbeneXY->GetTypeCode(), kGeoTypeEbene);
  CTebPunkt local;
  // In the ZX plane u is z and v is x, so global (1,2,3) becomes local (3,1,2) with y as the third
  // coordinate.
  EXPECT_EQ(g_EbeneZX->ToLocal(CTebPunkt(1, 2, 3), local), 1);
  EXPECT_TRUE(PunktNear(local, 3, 1, 2));
  EXPECT_EQ(NormaliseAngle(7), before);

  GeometryShutdown();
  EXPECT_FALSE(IsGeometryStarted());
  EXPECT_FALSE(g_NullPunkt || g_NullGerade || g_NullEbene || g_EbeneXY || g_EbeneYZ || g_EbeneZX);
  // A second shutdown must be a no-op, mirroring the repeated startup.
  GeometryShutdown();
  EXPECT_EQ(NormaliseAngle(7), before);
}

}  // namespace
