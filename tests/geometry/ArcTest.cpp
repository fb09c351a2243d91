#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "geometry/Kreisbogen.h"
#include "tests/geometry/GeometryTestSupport.h"

using geotest::LineNear;
using geotest::PunktNear;

namespace {

const CTebEbene kXY(0, CTebPunkt(0, 0, 0));

CTebGerade Along(const CTebPunkt& base, const CTebPunkt& direction) {
  return CTebGerade(CTebVektor(base), CTebVektor(direction));
}

TEST(Kreisbogen, SetArcNormalises) {
  struct Case {
    double r, start, sweep;
    double radius, nstart, nsweep;
  };
  const Case cases[] = {
      {-2, 7, 0, 2, 7 - kGeoTwoPi, kGeoTwoPi},
      {1, 0, -kGeoHalfPi, 1, 0, 3 * kGeoHalfPi},
      {1, -kGeoHalfPi, kGeoTwoPi, 1, 3 * kGeoHalfPi, kGeoTwoPi},
      {1, kGeoPi, 5e-7, 1, kGeoPi, kGeoTwoPi},
  };
  for (const Case& c : cases) {
    CTebKreisbogen arc(kXY, c.r, c.start, c.sweep);
    EXPECT_EQ(arc.GetTypeCode(), kGeoTypeKreisbogen);
    EXPECT_EQ(arc.radius, c.radius);
    EXPECT_NEAR(arc.start, c.nstart, 1e-14);
    EXPECT_NEAR(arc.sweep, c.nsweep, 1e-14);
  }
  const CTebKreisbogen full(kXY, 1, 0, 0);
  EXPECT_EQ(full.IsFullCircle(), 1);
  EXPECT_EQ(CTebKreisbogen(kXY, 1, 0, kGeoTwoPi - 5e-7).IsFullCircle(), 1);
  EXPECT_EQ(CTebKreisbogen(kXY, 1, 0, kGeoPi).IsFullCircle(), 0);
}

TEST(Kreisbogen, BoundaryAndContainment) {
  const CTebKreisbogen quarter(kXY, 1, 0, kGeoHalfPi);
  struct Case {
    CTebPunkt p;
    int withinArc;
    int result;
    double angle;
  };
  const Case cases[] = {
      {CTebPunkt(0, 1, 0), 1, 1, kGeoHalfPi},
      {CTebPunkt(-1, 0, 0), 1, 0, kGeoPi},
      {CTebPunkt(-1, 0, 0), 0, 1, kGeoPi},
      {CTebPunkt(1, -1e-7, 0), 1, 1, kGeoTwoPi - 1e-7},  // just before the start counts
      {CTebPunkt(0.5, 0, 0), 0, 0, -1},
      {CTebPunkt(0, 1, 0.1), 0, 0, -1},
  };
  for (const Case& c : cases) {
    double angle = -1;
    EXPECT_EQ(quarter.IsOnBoundary(c.p, &angle, c.withinArc), c.result) << c.p.x << " " << c.p.y;
    EXPECT_NEAR(angle, c.angle, 1e-9);
  }
  EXPECT_EQ(quarter.Contains(CTebPunkt(-0.5, 0, 0)), 1);  // the whole disc
  EXPECT_EQ(quarter.Contains(CTebPunkt(1.0000005, 0, 0)), 1);
  EXPECT_EQ(quarter.Contains(CTebPunkt(1.1, 0, 0)), 0);
  EXPECT_EQ(quarter.Contains(CTebPunkt(0, 0, 1)), 0);
  EXPECT_TRUE(PunktNear(quarter.GetRefPunkt(), 0, 0, 0, 0));

  const CTebKreisbogen zero(kXY, 0, 0, 1);
  EXPECT_EQ(zero.IsDegenerate(), 1);
  double angle = 0;
  EXPECT_EQ(zero.IsOnBoundary(CTebPunkt(0, 0, 0), &angle, 0), 0);
  EXPECT_EQ(zero.Contains(CTebPunkt(0, 0, 0)), 0);
  CTebPunktArray pts;
  EXPECT_EQ(zero.Tessellate(pts, 36), 0);
}

TEST(Kreisbogen, TessellationAndChords) {
  const CTebKreisbogen quarter(kXY, 1, 0, kGeoHalfPi);
  struct Case {
    int n;
    int points;
  };
  // A count that saturates (INT_MIN segments asked for) gives nothing rather than 2^31 points.
  const Case cases[] = {{36, 10}, {-4, 5}, {4, 2}, {0, 0}, {1, 2}, {INT_MIN, 0}};
  for (const Case& c : cases) {
    CTebPunktArray pts;
    pts.Add(CTebPunkt(9, 9, 9));
    EXPECT_EQ(quarter.Tessellate(pts, c.n), c.points) << c.n;
    ASSERT_EQ(pts.GetSize(), 1 + c.points);
    if (c.points == 0) continue;
    EXPECT_TRUE(PunktNear(pts[1], 1, 0, 0));
    EXPECT_TRUE(PunktNear(pts[pts.GetSize() - 1], 0, 1, 0));
  }
  CTebGeradeArray chords;
  EXPECT_EQ(quarter.Chords(chords, 36), 9);
  ASSERT_EQ(chords.GetSize(), 9);
  EXPECT_TRUE(PunktNear(chords[8].EndPunkt(), 0, 1, 0));
  EXPECT_NEAR(chords[0].ScaledLength(1), 2 * std::sin(kGeoPi / 36), 1e-12);

  // A sweep stored without normalising (as read from a file) beyond a full circle tessellates nothing.
  CTebKreisbogen stored(kXY, 1, 0, 1);
  stored.sweep = 1e300;
  CTebPunktArray pts;
  EXPECT_EQ(stored.Tessellate(pts, 36), 0);
  stored.sweep = NAN;
  EXPECT_EQ(stored.Chords(chords, 36), 0);
}

TEST(Kreisbogen, LineAndCircleIntersections) {
  const CTebKreisbogen unit(kXY, 1, 0, kGeoTwoPi);
  struct Case {
    const char* what;
    CTebGerade line;
    int count;
    CTebPunkt first;
    CTebPunkt second;
  };
  const Case cases[] = {
      {"secant", Along(CTebPunkt(-2, 0, 0), CTebPunkt(1, 0, 0)), 2, CTebPunkt(-1, 0, 0), CTebPunkt(1, 0, 0)},
      {"secant reversed", Along(CTebPunkt(2, 0, 0), CTebPunkt(-1, 0, 0)), 2, CTebPunkt(1, 0, 0), CTebPunkt(-1, 0, 0)},
      {"pierce", Along(CTebPunkt(1, 0, -5), CTebPunkt(0, 0, 1)), 1, CTebPunkt(1, 0, 0), CTebPunkt()},
      {"pierce inside", Along(CTebPunkt(0.5, 0, -5), CTebPunkt(0, 0, 1)), 0, CTebPunkt(), CTebPunkt()},
      {"tangent", Along(CTebPunkt(0, 1, 0), CTebPunkt(1, 0, 0)), 1, CTebPunkt(0, 1, 0), CTebPunkt()},
      {"miss", Along(CTebPunkt(0, 2, 0), CTebPunkt(1, 0, 0)), 0, CTebPunkt(), CTebPunkt()},
      {"parallel above", Along(CTebPunkt(0, 0, 1), CTebPunkt(1, 0, 0)), 0, CTebPunkt(), CTebPunkt()},
      {"null", Along(CTebPunkt(0, 0, 0), CTebPunkt(0, 0, 0)), 0, CTebPunkt(), CTebPunkt()},
  };
  for (const Case& c : cases) {
    CTebPunkt out[2];
    EXPECT_EQ(unit.CircleLine(c.line, out), c.count) << c.what;
    if (c.count > 0) {
      EXPECT_TRUE(PunktNear(out[0], c.first)) << c.what;
    }
    if (c.count > 1) {
      EXPECT_TRUE(PunktNear(out[1], c.second)) << c.what;
    }
    CTebPunktArray arr;
    EXPECT_EQ(unit.IntersectGerade(c.line, arr), c.count);
    EXPECT_EQ(arr.GetSize(), c.count);
  }

  CTebPunkt out[2];
  const CTebKreisbogen shifted(CTebEbene(0, CTebPunkt(1, 0, 0)), 1, 0, kGeoTwoPi);
  ASSERT_EQ(unit.CircleCircle(shifted, out), 2);
  EXPECT_TRUE(PunktNear(out[0], 0.5, -std::sqrt(0.75), 0));
  EXPECT_TRUE(PunktNear(out[1], 0.5, std::sqrt(0.75), 0));
  EXPECT_EQ(unit.CircleCircle(CTebKreisbogen(kXY, 2, 0, 1), out), 0);                            // concentric
  EXPECT_EQ(unit.CircleCircle(CTebKreisbogen(CTebEbene(0, CTebPunkt(5, 0, 0)), 1, 0, 1), out), 0);  // apart
  EXPECT_EQ(unit.CircleCircle(CTebKreisbogen(CTebEbene(0, CTebPunkt(0, 0, 1)), 1, 0, 1), out), 0);  // not coplanar
  const CTebKreisbogen above(CTebEbene(0, CTebPunkt(0, 1.5, 0)), 1, 0, kGeoTwoPi);
  ASSERT_EQ(unit.CircleCircle(above, out), 2);
  EXPECT_NEAR(out[0].y, 0.75, 1e-12);
  EXPECT_NEAR(std::fabs(out[0].x), std::sqrt(1 - 0.75 * 0.75), 1e-12);
}

TEST(Kreisbogen, DistancesAndProjections) {
  const CTebKreisbogen circle(kXY, 2, 0, kGeoTwoPi);
  double d = -1;
  int side = -1;
  EXPECT_EQ(circle.DistToKreis(CTebPunkt(0, 0, 0), d, &side), 1);
  EXPECT_EQ(d, 2);
  EXPECT_EQ(side, 0);
  EXPECT_EQ(circle.DistToKreis(CTebPunkt(3, 0, 0), d, &side), 1);
  EXPECT_EQ(d, 1);
  EXPECT_EQ(side, 2);

  const CTebKreisbogen unit(kXY, 1, 0, kGeoTwoPi);
  double angle = 0;
  EXPECT_EQ(unit.ChordAngle(std::sqrt(2.0), angle), 1);
  EXPECT_DOUBLE_EQ(angle, kGeoHalfPi);
  EXPECT_EQ(unit.ChordAngle(2.0000000000000004, angle), 1);  // beyond the diameter by rounding: π, not NaN
  EXPECT_DOUBLE_EQ(angle, kGeoPi);

  const CTebKreisbogen half(kXY, 1, 0, kGeoPi);
  CTebPunkt q;
  double dist = 0;
  EXPECT_EQ(half.NearestPunkt(CTebPunkt(0, 3, 0), q, &dist), 1);
  EXPECT_TRUE(PunktNear(q, 0, 1, 0));
  EXPECT_DOUBLE_EQ(dist, 2);
  EXPECT_EQ(half.NearestPunkt(CTebPunkt(0, 0, 0), q, &dist), 0);  // the centre
  int atEnd = -1;
  EXPECT_EQ(half.IsNearerEnd(CTebPunkt(-1, 1, 0), atEnd), 1);
  EXPECT_EQ(atEnd, 1);
  EXPECT_EQ(half.IsNearerEnd(CTebPunkt(1, 1, 0), atEnd), 1);
  EXPECT_EQ(atEnd, 0);
  EXPECT_EQ(half.IsNearerEndAngle(CTebPunkt(-1, 0, 0)), 1);
  EXPECT_EQ(half.IsNearerEndAngle(CTebPunkt(std::cos(1.0), std::sin(1.0), 0)), 0);
  EXPECT_EQ(half.IsNearerEndAngle(CTebPunkt(0.3, 0, 0)), 0);

  CTebGerade tangent;
  EXPECT_EQ(unit.Tangent(0, 2, tangent), 1);
  EXPECT_TRUE(LineNear(tangent, CTebPunkt(1, -1, 0), CTebPunkt(1, 1, 0)));
  EXPECT_EQ(unit.Tangent(0, 1e-7, tangent), 0);
  EXPECT_TRUE(PunktNear(half.StartPunkt(), 1, 0, 0));
  EXPECT_TRUE(PunktNear(half.PointAtAngle(kGeoHalfPi), 0, 1, 0));
}

TEST(Kreisbogen, PickingAndExtending) {
  const CTebKreisbogen half(kXY, 1, 0, kGeoPi);
  CTebPunkt pts[2] = {CTebPunkt(std::cos(0.3), std::sin(0.3), 0), CTebPunkt(std::cos(2.9), std::sin(2.9), 0)};
  CTebPunkt out;
  EXPECT_EQ(half.PickPunkt(pts, 2, 1, out), 1);
  EXPECT_TRUE(PunktNear(out, pts[0]));
  EXPECT_EQ(half.PickPunkt(pts, 2, 0, out), 1);
  EXPECT_TRUE(PunktNear(out, pts[1]));
  CTebPunkt single[2] = {pts[1], CTebPunkt(7, 7, 7)};
  EXPECT_EQ(half.PickPunkt(single, 1, 1, out), 0);  // near the end only
  EXPECT_TRUE(PunktNear(single[1], pts[1]));        // the second slot takes the first point
  EXPECT_EQ(half.PickGeradePunkt(Along(CTebPunkt(-2, 0.5, 0), CTebPunkt(1, 0, 0)), 1, out), 1);
  EXPECT_TRUE(PunktNear(out, std::sqrt(0.75), 0.5, 0));
  // Both meeting points (angles π/3 and 5π/3) lie nearer the start than the end.
  const CTebKreisbogen neighbour(CTebEbene(0, CTebPunkt(1, 0, 0)), 1, 0, 1);
  EXPECT_EQ(half.PickPunktKreis(neighbour, 0, out), 0);
  EXPECT_EQ(half.PickPunktKreis(neighbour, 1, out), 1);
  EXPECT_NEAR(out.x, 0.5, 1e-12);

  const CTebKreisbogen unit(kXY, 1, 0, kGeoTwoPi);
  CTebGerade ext;
  const CTebGerade s(CTebPunkt(0, 0, 0), CTebPunkt(0.5, 0, 0));
  EXPECT_EQ(unit.ExtendToKreis(s, 1, ext), 1);
  EXPECT_TRUE(LineNear(ext, CTebPunkt(0.5, 0, 0), CTebPunkt(1, 0, 0)));
  EXPECT_EQ(unit.ExtendToKreis(s, 0, ext), 1);
  EXPECT_TRUE(LineNear(ext, CTebPunkt(0, 0, 0), CTebPunkt(-1, 0, 0)));
  EXPECT_EQ(half.ExtendToKreis(CTebGerade(CTebPunkt(0, -0.5, 0), CTebPunkt(0, -0.2, 0)), 1, ext), 1);
  EXPECT_TRUE(LineNear(ext, CTebPunkt(0, -0.2, 0), CTebPunkt(0, 1, 0)));  // (0, −1) is off the arc
  EXPECT_EQ(half.ExtendToKreis(CTebGerade(CTebPunkt(0, -0.5, 0), CTebPunkt(0, 1.5, 0)), 1, ext), 0);
}

TEST(Kreisbogen, ThroughThreePoints) {
  const CTebKreisbogen arc(CTebEbene(), CTebPunkt(1, 0, 0), CTebPunkt(0, 1, 0), CTebPunkt(-1, 0, 0));
  EXPECT_TRUE(PunktNear(arc.origin, 0, 0, 0));
  EXPECT_DOUBLE_EQ(arc.radius, 1);
  EXPECT_NEAR(arc.sweep, kGeoPi, 1e-12);
  double angle = 0;
  EXPECT_EQ(arc.IsOnBoundary(CTebPunkt(0, 1, 0), &angle, 1), 1);
  EXPECT_EQ(arc.IsOnBoundary(CTebPunkt(0, -1, 0), &angle, 1), 0);
  EXPECT_TRUE(PunktNear(arc.StartPunkt(), 1, 0, 0));

  // In a given plane the points are projected onto it.
  const CTebKreisbogen lifted(kXY, CTebPunkt(2, 0, 0), CTebPunkt(0, 2, 0), CTebPunkt(-2, 0, 0));
  EXPECT_DOUBLE_EQ(lifted.radius, 2);
  EXPECT_NEAR(lifted.sweep, kGeoPi, 1e-12);
  // Collinear points have no circle: the arc stays without a radius.
  const CTebKreisbogen none(kXY, CTebPunkt(0, 0, 0), CTebPunkt(1, 0, 0), CTebPunkt(2, 0, 0));
  EXPECT_EQ(none.IsDegenerate(), 1);
}

}  // namespace

namespace {

// Arcs with zero, NaN or infinite radii, angles or points: defined results, a bounded number of points.
TEST(Kreisbogen, DegenerateAndNonFiniteArcs) {
  struct Case {
    const char* what;
    CTebKreisbogen arc;
    int degenerate;
  };
  const Case cases[] = {
      {"zero radius", CTebKreisbogen(kXY, 0, 0, 1), 1},
      {"radius at the tolerance", CTebKreisbogen(kXY, 1e-6, 0, 1), 1},
      {"NaN radius", CTebKreisbogen(kXY, NAN, 0, 1), 0},
      {"infinite radius", CTebKreisbogen(kXY, INFINITY, 0, 1), 0},
      {"NaN start", CTebKreisbogen(kXY, 1, NAN, 1), 0},
      {"infinite sweep", CTebKreisbogen(kXY, 1, 0, INFINITY), 0},
      {"degenerate plane", CTebKreisbogen(CTebEbene(), 1, 0, 1), 1},
      {"three equal points", CTebKreisbogen(kXY, CTebPunkt(1, 1, 0), CTebPunkt(1, 1, 0), CTebPunkt(1, 1, 0)), 1},
      {"two equal points", CTebKreisbogen(kXY, CTebPunkt(1, 1, 0), CTebPunkt(1, 1, 0), CTebPunkt(2, 1, 0)), 1},
      {"NaN point", CTebKreisbogen(kXY, CTebPunkt(NAN, 0, 0), CTebPunkt(0, 1, 0), CTebPunkt(-1, 0, 0)), 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.arc.IsDegenerate(), c.degenerate) << c.what;
    CTebPunktArray pts;
    for (const int n : {36, -5, 0, 1}) {
      const INT_PTR before = pts.GetSize();
      const int added = c.arc.Tessellate(pts, n);
      EXPECT_EQ(pts.GetSize() - before, added) << c.what;
      EXPECT_LE(added, 37) << c.what << " n " << n;
      if (c.degenerate) {
        EXPECT_EQ(added, 0) << c.what;
      }
    }
    CTebGeradeArray chords;
    EXPECT_LE(c.arc.Chords(chords, -7), 7) << c.what;
    CTebPunkt two[2];
    CTebPunkt p;
    double d = 0;
    int side = 0;
    CTebGerade line;
    c.arc.CircleLine(CTebGerade(CTebVektor(-2, 0.5, 0), CTebVektor(1, 0, 0)), two);
    c.arc.CircleCircle(CTebKreisbogen(kXY, 1, 0, 1), two);
    c.arc.NearestPunkt(CTebPunkt(3, 3, 0), p, &d);
    c.arc.DistToKreis(CTebPunkt(3, 3, 0), d, &side);
    c.arc.ExtendToKreis(CTebGerade(CTebPunkt(0, 0, 0), CTebPunkt(0.1, 0, 0)), 1, line);
    if (c.degenerate) {
      EXPECT_EQ(c.arc.ChordAngle(1, d), 0) << c.what;
      EXPECT_EQ(c.arc.Contains(CTebPunkt(0, 0, 0)), 0) << c.what;
      EXPECT_EQ(c.arc.DistToKreis(CTebPunkt(3, 3, 0), d, &side), 0) << c.what;
    }
  }

  // The chord angle of a chord longer than the diameter stays π; of a NaN chord NaN.
  const CTebKreisbogen unit(kXY, 1, 0, kGeoTwoPi);
  double angle = 0;
  EXPECT_EQ(unit.ChordAngle(5, angle), 1);
  EXPECT_DOUBLE_EQ(angle, kGeoPi);
  EXPECT_EQ(unit.ChordAngle(NAN, angle), 1);
  EXPECT_TRUE(std::isnan(angle));
}

}  // namespace
