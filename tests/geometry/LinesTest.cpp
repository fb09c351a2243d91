#include <gtest/gtest.h>

#include <cmath>

#include "geometry/Gerade.h"
#include "tests/geometry/GeometryTestSupport.h"

using geotest::LineNear;
using geotest::PunktNear;

namespace {

CTebGerade Through(const CTebPunkt& a, const CTebPunkt& b) { return CTebGerade(a, b); }
CTebGerade Along(const CTebPunkt& base, const CTebPunkt& direction) {
  return CTebGerade(CTebVektor(base), CTebVektor(direction));
}

TEST(Gerade, OnLineAndSegmentRange) {
  const CTebGerade g = Through(CTebPunkt(0, 0, 0), CTebPunkt(2, 0, 0));
  struct Case {
    CTebPunkt p;
    int onLine;
    int onSegment;
    double t;
  };
  const Case cases[] = {
      {CTebPunkt(1, 0, 0), 1, 1, 0.5},
      {CTebPunkt(2.0000015, 0, 0), 1, 1, 1.00000075},
      {CTebPunkt(2.00001, 0, 0), 1, 0, 1.000005},
      {CTebPunkt(-0.0000019, 0, 0), 1, 1, -0.00000095},
      {CTebPunkt(-0.1, 0, 0), 1, 0, -0.05},
      {CTebPunkt(1, 0.1, 0), 0, 0, 0.5},
  };
  for (const Case& c : cases) {
    double t = 0;
    EXPECT_EQ(g.OnLine(c.p, t, 0), c.onLine) << c.p.x;
    EXPECT_DOUBLE_EQ(t, c.t);
    EXPECT_EQ(g.OnLine(c.p, t, 1), c.onSegment) << c.p.x;
  }
  double t = -7;
  EXPECT_EQ(Through(CTebPunkt(1, 1, 1), CTebPunkt(1, 1, 1)).OnLine(CTebPunkt(1, 1, 1), t, 0), 0);
  EXPECT_EQ(t, -7);
}

TEST(Gerade, IntersectionsOfLinesInGeneralAndDegeneratePositions) {
  const CTebGerade xAxis = Along(CTebPunkt(0, 0, 0), CTebPunkt(1, 0, 0));
  struct Case {
    const char* what;
    CTebGerade other;
    int hasParam;
    double t;
    int meets;
    CTebPunkt at;
  };
  const Case cases[] = {
      {"oblique", Through(CTebPunkt(0, 1, 0), CTebPunkt(1, 2, 0)), 1, -1, 1, CTebPunkt(-1, 0, 0)},
      {"skew", Along(CTebPunkt(0, 1, 1), CTebPunkt(0, 1, 0)), 1, 0, 0, CTebPunkt()},
      {"parallel", Along(CTebPunkt(0, 3, 0), CTebPunkt(2, 0, 0)), 0, 0, 0, CTebPunkt()},
      {"collinear", Along(CTebPunkt(5, 0, 0), CTebPunkt(-1, 0, 0)), 0, 0, 0, CTebPunkt()},
      {"null", Along(CTebPunkt(0, 1, 0), CTebPunkt(0, 0, 0)), 0, 0, 0, CTebPunkt()},
      {"in z", Along(CTebPunkt(3, 0, -2), CTebPunkt(0, 0, 1)), 1, 3, 1, CTebPunkt(3, 0, 0)},
  };
  for (const Case& c : cases) {
    double t = 0;
    EXPECT_EQ(xAxis.IntersectParam(c.other, t), c.hasParam) << c.what;
    if (c.hasParam) {
      EXPECT_DOUBLE_EQ(t, c.t) << c.what;
    }
    CTebPunkt p(99, 99, 99);
    EXPECT_EQ(xAxis.Intersect(c.other, p), c.meets) << c.what;
    EXPECT_TRUE(PunktNear(p, c.meets ? c.at : CTebPunkt(99, 99, 99))) << c.what;
  }
  CTebPunkt p;
  const CTebGerade nearMiss = Along(CTebPunkt(0, 1, 0.001), CTebPunkt(1, 1, 0));
  EXPECT_EQ(xAxis.Intersect(nearMiss, p), 0);
  EXPECT_EQ(xAxis.IntersectWithin(nearMiss, p, 0.01), 1);
  EXPECT_TRUE(PunktNear(p, -1, 0, 0));
  EXPECT_EQ(xAxis.IntersectSegment(Through(CTebPunkt(0.5, -1, 0), CTebPunkt(0.5, 1, 0))), 1);
  EXPECT_EQ(xAxis.IntersectSegment(Through(CTebPunkt(0.5, 1, 0), CTebPunkt(0.5, 2, 0))), 0);
}

TEST(Gerade, DistancesAndPerpendiculars) {
  const CTebGerade xAxis = Along(CTebPunkt(0, 0, 0), CTebPunkt(1, 0, 0));
  double d = 0;
  EXPECT_EQ(xAxis.DistToGerade(Along(CTebPunkt(0, 0, 2), CTebPunkt(0, 1, 0)), d), 1);
  EXPECT_DOUBLE_EQ(d, -2);
  EXPECT_EQ(xAxis.DistToGerade(Along(CTebPunkt(0, 3, 0), CTebPunkt(4, 0, 0)), d), 1);
  EXPECT_DOUBLE_EQ(d, 3);
  EXPECT_EQ(xAxis.DistToGerade(Along(CTebPunkt(0, 0, 0), CTebPunkt(0, 0, 0)), d), 0);
  EXPECT_EQ(xAxis.DistToPunkt(CTebPunkt(5, 0, 0), d), 1);
  EXPECT_EQ(d, 0);
  EXPECT_EQ(xAxis.DistToPunkt(CTebPunkt(5, 0, -4), d), 1);
  EXPECT_DOUBLE_EQ(d, 4);

  const CTebGerade seg = Through(CTebPunkt(0, 0, 0), CTebPunkt(4, 0, 0));
  CTebGerade perp;
  EXPECT_EQ(seg.PerpendicularFrom(CTebPunkt(1, 2, 0), perp), 1);
  EXPECT_TRUE(LineNear(perp, CTebPunkt(1, 2, 0), CTebPunkt(1, 0, 0)));
  EXPECT_EQ(seg.PerpendicularFrom(CTebPunkt(3, 0, 0), perp), 0);  // on the line
  double t = 0;
  double dist = -1;
  EXPECT_EQ(seg.FootParam(CTebPunkt(3, 0, 0), t, &dist), 1);
  EXPECT_DOUBLE_EQ(t, 0.75);
  EXPECT_EQ(dist, 0);
  CTebPunkt foot;
  EXPECT_EQ(seg.FootPunkt(CTebPunkt(6, -1, 0), foot, &dist), 1);
  EXPECT_TRUE(PunktNear(foot, 6, 0, 0));
  EXPECT_DOUBLE_EQ(dist, 1);
  int atEnd = -1;
  EXPECT_EQ(seg.IsNearerEnd(CTebPunkt(2, 5, 0), atEnd), 1);
  EXPECT_EQ(atEnd, 1);
  EXPECT_EQ(seg.IsNearerEnd(CTebPunkt(1.9, 5, 0), atEnd), 1);
  EXPECT_EQ(atEnd, 0);
}

TEST(Gerade, SegmentOperations) {
  CTebGerade out;
  const CTebGerade x5 = Along(CTebPunkt(5, 0, 0), CTebPunkt(0, 1, 0));
  const CTebGerade s = Through(CTebPunkt(0, 0, 0), CTebPunkt(1, 0, 0));
  EXPECT_EQ(x5.ExtendToGerade(s, 1, out, 0), 1);
  EXPECT_TRUE(LineNear(out, CTebPunkt(1, 0, 0), CTebPunkt(5, 0, 0)));
  EXPECT_EQ(x5.ExtendToGerade(s, 0, out, 0), 0);
  EXPECT_EQ(x5.ExtendToGerade(s, 1, out, 1), 1);
  // Within this segment only: the segment from (5, 1, 0) to (5, 2, 0) does not reach y = 0.
  EXPECT_EQ(Along(CTebPunkt(5, 1, 0), CTebPunkt(0, 1, 0)).ExtendToGerade(s, 1, out, 1), 0);
  EXPECT_EQ(x5.ExtendToGerade(s.Reversed(), 0, out, 0), 1);
  EXPECT_TRUE(LineNear(out, CTebPunkt(1, 0, 0), CTebPunkt(5, 0, 0)));
  EXPECT_EQ(Through(CTebPunkt(0.5, -1, 0), CTebPunkt(0.5, 1, 0)).ExtendToGerade(s, 1, out, 0), 0);  // reaches

  EXPECT_EQ(s.UnionCollinear(Through(CTebPunkt(2, 0, 0), CTebPunkt(0.5, 0, 0)), out), 1);
  EXPECT_TRUE(LineNear(out, CTebPunkt(0, 0, 0), CTebPunkt(2, 0, 0)));
  EXPECT_EQ(s.UnionCollinear(Through(CTebPunkt(2, 1, 0), CTebPunkt(3, 0, 0)), out), 0);

  struct Case {
    CTebPunkt p;
    int on;
  };
  const Case cases[] = {{CTebPunkt(0.5, 0, 0), 1}, {CTebPunkt(1.5, 0, 0), 0}, {CTebPunkt(0.5, 1e-7, 0), 1},
                        {CTebPunkt(1, 0, 0), 1},   {CTebPunkt(0.5, 0.1, 0), 0}};
  for (const Case& c : cases) EXPECT_EQ(c.p.IsOnSegment(CTebPunkt(0, 0, 0), CTebPunkt(1, 0, 0)), c.on) << c.p.x;

  CTebPunkt p;
  const CTebGerade slanted = Through(CTebPunkt(1, 2, 3), CTebPunkt(2, 4, 7));
  EXPECT_EQ(slanted.IntersectCoordPlane(p, 0), 1);
  EXPECT_TRUE(PunktNear(p, 0.25, 0.5, 0));
  EXPECT_EQ(slanted.IntersectCoordPlane(p, 1), 1);
  EXPECT_TRUE(PunktNear(p, 0, 0, -1));
  EXPECT_EQ(slanted.IntersectCoordPlane(p, 2), 1);
  EXPECT_TRUE(PunktNear(p, 0, 0, -1));
  EXPECT_EQ(slanted.IntersectCoordPlane(p, 3), 0);
  EXPECT_EQ(s.IntersectCoordPlane(p, 0), 0);

  double angle = 0;
  EXPECT_EQ(s.AngleTo(Along(CTebPunkt(), CTebPunkt(0, -3, 0)), angle), 1);
  EXPECT_DOUBLE_EQ(angle, kGeoHalfPi);
  EXPECT_TRUE(LineNear(s.Reversed(), CTebPunkt(1, 0, 0), CTebPunkt(0, 0, 0)));
}

}  // namespace
