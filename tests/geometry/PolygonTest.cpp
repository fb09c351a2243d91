#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "geometry/Polygon.h"
#include "geometry/Vieleck.h"
#include "tests/geometry/GeometryTestSupport.h"

using geotest::LineNear;
using geotest::PunktNear;

namespace {

CTebPolygon Chain(const std::vector<CTebDPunkt>& vertices, const CTebEbene& plane = CTebEbene(0, CTebPunkt())) {
  CTebPolygon polygon(plane);
  for (const CTebDPunkt& v : vertices) polygon.vertices.Add(v);
  return polygon;
}

TEST(Polygon, HalfCircleSegments) {
  struct Case {
    double w;
    CTebPunkt mid;
  };
  const Case cases[] = {{1, CTebPunkt(1, -1, 0)}, {-1, CTebPunkt(1, 1, 0)}};
  for (const Case& c : cases) {
    const CTebPolygon p = Chain({CTebDPunkt(0, 0, 0, c.w), CTebDPunkt(2, 0, 0, 0)});
    EXPECT_EQ(p.SegmentType(0), kGeoTypeKreisbogen);
    EXPECT_EQ(p.SegmentType(1), 0);
    EXPECT_EQ(p.SegmentType(-1), 0);
    EXPECT_DOUBLE_EQ(p.SegmentLength(0), kGeoPi);
    EXPECT_EQ(p.SegmentLength(1), 0);
    CTebKreisbogen arc;
    ASSERT_EQ(p.ArcOfSegment(0, arc), 1);
    EXPECT_TRUE(PunktNear(arc.origin, 1, 0, 0));
    EXPECT_DOUBLE_EQ(arc.radius, 1);
    EXPECT_TRUE(PunktNear(arc.StartPunkt(), 2, 0, 0));  // runs from vertex 1 to vertex 0
    CTebPunkt mid;
    EXPECT_EQ(p.PointAtFraction(0, 0.5, mid), 1);
    EXPECT_TRUE(PunktNear(mid, c.mid));
    EXPECT_EQ(p.PointAtFraction(0, 0, mid), 1);
    EXPECT_TRUE(PunktNear(mid, 0, 0, 0));
  }
}

TEST(Polygon, ArcInATiltedPlane) {
  // The plane x = 1 (local x along global y, local y along global z).
  const CTebEbene plane(2, CTebPunkt(1, 0, 0));
  const CTebPolygon p = Chain({CTebDPunkt(0, 0, 0, 1), CTebDPunkt(2, 0, 0, 0)}, plane);
  CTebPunkt mid;
  EXPECT_EQ(p.PointAtFraction(0, 0.5, mid), 1);
  EXPECT_TRUE(PunktNear(mid, 1, 1, -1));
  EXPECT_DOUBLE_EQ(p.SegmentLength(0), kGeoPi);
  CTebPunkt straight;
  const CTebPolygon q = Chain({CTebDPunkt(0, 0, 0, 0), CTebDPunkt(2, 2, 0, 0)}, plane);
  EXPECT_EQ(q.PointAtFraction(0, 0.25, straight), 1);
  EXPECT_TRUE(PunktNear(straight, 1, 0.5, 0.5));
  EXPECT_DOUBLE_EQ(q.SegmentLength(0), std::sqrt(8.0));
}

TEST(Polygon, BulgeFromRadius) {
  CTebPolygon p = Chain({CTebDPunkt(0, 0, 0, 0), CTebDPunkt(2, 0, 0, 0), CTebDPunkt(2, 0, 0, 0)});
  struct Case {
    double r;
    int result;
    double w;
  };
  const Case cases[] = {{1, 1, -1}, {-2, 1, 2 - std::sqrt(3.0)}, {0.5, 1, -0.5}, {1e-7, 0, -0.5}};
  for (const Case& c : cases) {
    EXPECT_EQ(p.SetBulgeFromRadius(0, c.r), c.result) << c.r;
    EXPECT_DOUBLE_EQ(p.vertices[0].w, c.w) << c.r;
  }
  EXPECT_EQ(p.SetBulgeFromRadius(1, 1), 0);  // a null chord
  EXPECT_EQ(p.SetBulgeFromRadius(2, 1), 0);  // no segment starts at the final vertex
  p.SetBulgeFromRadius(0, -2);
  CTebKreisbogen arc;
  ASSERT_EQ(p.ArcOfSegment(0, arc), 1);
  EXPECT_NEAR(arc.radius, 2, 1e-12);
  EXPECT_LT(arc.sweep, kGeoPi);
}

TEST(Polygon, Tessellation) {
  CTebPunktArray out;
  const CTebPolygon half = Chain({CTebDPunkt(0, 0, 0, 1), CTebDPunkt(2, 0, 0, 0), CTebDPunkt(2, 2, 0, 0)});
  out.Add(CTebPunkt(9, 9, 9));
  EXPECT_EQ(half.Tessellate(out, 4), 4);
  ASSERT_EQ(out.GetSize(), 5);
  EXPECT_TRUE(PunktNear(out[1], 0, 0, 0));
  EXPECT_TRUE(PunktNear(out[2], 1, -1, 0));
  EXPECT_TRUE(PunktNear(out[3], 2, 0, 0));
  EXPECT_TRUE(PunktNear(out[4], 2, 2, 0));

  // A straight segment first: the arc's repeated start point is dropped.
  const CTebPolygon after = Chain({CTebDPunkt(-1, 0, 0, 0), CTebDPunkt(0, 0, 0, -1), CTebDPunkt(2, 0, 0, 0)});
  out.RemoveAll();
  EXPECT_EQ(after.Tessellate(out, 4), 4);
  ASSERT_EQ(out.GetSize(), 4);
  EXPECT_TRUE(PunktNear(out[2], 1, 1, 0));

  out.RemoveAll();
  EXPECT_EQ(Chain({CTebDPunkt(0, 0, 0, 0), CTebDPunkt(1, 0, 0, 0), CTebDPunkt(1, 1, 0, 0)}).Tessellate(out, 8), 3);
  EXPECT_EQ(Chain({CTebDPunkt(0, 0, 0, 0)}).Tessellate(out, 8), 0);
  CTebPolygon degenerate;
  degenerate.vertices.Add(CTebDPunkt());
  degenerate.vertices.Add(CTebDPunkt(1, 0, 0, 0));
  EXPECT_EQ(degenerate.Tessellate(out, 8), 0);
}

TEST(Polygon, NearestStraightSegmentAndExtension) {
  const CTebPolygon p = Chain({CTebDPunkt(0, 0, 0, 0), CTebDPunkt(4, 0, 0, 1), CTebDPunkt(4, 2, 0, 0),
                               CTebDPunkt(0, 2, 0, 0), CTebDPunkt(0, 0, 0, 0)});
  CTebGerade out;
  EXPECT_EQ(p.NearestStraightSegment(CTebPunkt(2, 0.5, 0), out), 1);
  EXPECT_TRUE(LineNear(out, CTebPunkt(0, 0, 0), CTebPunkt(4, 0, 0)));
  // (4.5, 1) is nearest to the arc segment, which is ignored, and its feet on the edges y = 0 and y = 2 lie
  // outside them: the far edge x = 0 is the answer.
  EXPECT_EQ(p.NearestStraightSegment(CTebPunkt(4.5, 1, 0), out), 1);
  EXPECT_TRUE(LineNear(out, CTebPunkt(0, 2, 0), CTebPunkt(0, 0, 0)));
  // Feet outside every straight segment.
  const CTebPolygon single = Chain({CTebDPunkt(0, 0, 0, 0), CTebDPunkt(1, 0, 0, 0)});
  EXPECT_EQ(single.NearestStraightSegment(CTebPunkt(3, 1, 0), out), 0);
  EXPECT_EQ(out.IsNull(), 1);

  // A segment from inside, lengthened to the right: it meets the arc (x = 5 at y = 1) before nothing else.
  EXPECT_EQ(p.ExtendToPolygon(CTebGerade(CTebPunkt(2, 1, 0), CTebPunkt(3, 1, 0)), 1, out), 1);
  EXPECT_TRUE(LineNear(out, CTebPunkt(3, 1, 0), CTebPunkt(5, 1, 0)));
  // Lengthened at its start (to the left), it meets the straight edge x = 0.
  EXPECT_EQ(p.ExtendToPolygon(CTebGerade(CTebPunkt(2, 1, 0), CTebPunkt(3, 1, 0)), 0, out), 1);
  EXPECT_TRUE(LineNear(out, CTebPunkt(2, 1, 0), CTebPunkt(0, 1, 0)));
  EXPECT_EQ(p.ExtendToPolygon(CTebGerade(CTebPunkt(2, 1, 0), CTebPunkt(2, 1, 0)), 1, out), 0);
}

}  // namespace

namespace {

// Outlines with arc segments, tessellated finely and taken as plane polygons: their area and centroid
// approach those of the exact shape. A wrong bulge side, a reversed arc or a lost end point shows here.
TEST(Polygon, AreaAndCentroidOfArcOutlines) {
  const double kPi = kGeoPi;
  // The circular segment of the right edge of the square below with bulge 0.5: sagitta 0.5, radius 1.25,
  // centre (1.25, 1).
  const double segAngle = 2 * std::asin(0.8);
  const double segArea = 1.25 * 1.25 * (segAngle - std::sin(segAngle)) / 2;
  const double segX = 1.25 + 4 * 1.25 * std::pow(std::sin(segAngle / 2), 3) / (3 * (segAngle - std::sin(segAngle)));
  struct Case {
    const char* what;
    std::vector<CTebDPunkt> chain;
    double area;
    double cx, cy;
  };
  const Case cases[] = {
      {"half disc", {CTebDPunkt(0, 0, 0, 0), CTebDPunkt(2, 0, 0, 1), CTebDPunkt(0, 0, 0, 0)}, kPi / 2, 1,
       4 / (3 * kPi)},
      {"stadium",
       {CTebDPunkt(0, 0, 0, 0), CTebDPunkt(2, 0, 0, 1), CTebDPunkt(2, 2, 0, 0), CTebDPunkt(0, 2, 0, 1),
        CTebDPunkt(0, 0, 0, 0)},
       4 + kPi, 1, 1},
      {"notched square",
       {CTebDPunkt(0, 0, 0, -1), CTebDPunkt(2, 0, 0, 0), CTebDPunkt(2, 2, 0, 0), CTebDPunkt(0, 2, 0, 0),
        CTebDPunkt(0, 0, 0, 0)},
       4 - kPi / 2, 1, (4 - 2.0 / 3) / (4 - kPi / 2)},
      {"flat bulge",
       {CTebDPunkt(0, 0, 0, 0), CTebDPunkt(2, 0, 0, 0.5), CTebDPunkt(2, 2, 0, 0), CTebDPunkt(0, 2, 0, 0),
        CTebDPunkt(0, 0, 0, 0)},
       4 + segArea, (4 + segArea * segX) / (4 + segArea), 1},
      {"circle of two halves", {CTebDPunkt(0, 0, 0, 1), CTebDPunkt(2, 0, 0, 1), CTebDPunkt(0, 0, 0, 0)}, kPi, 1, 0},
  };
  const CTebEbene planes[] = {CTebEbene(0, CTebPunkt()),
                              CTebEbene(CTebVektor(3, -1, 2), CTebVektor(1, 1, 0), CTebVektor(0, 1, 2))};
  for (const CTebEbene& plane : planes) {
    for (const Case& c : cases) {
      const CTebPolygon chain = Chain(c.chain, plane);
      CTebPunktArray outline;
      ASSERT_GT(chain.Tessellate(outline, 3600), 0) << c.what;
      EXPECT_TRUE(PunktNear(outline[0], chain.toGlobal.Transform(c.chain.front()), 1e-9)) << c.what;
      EXPECT_TRUE(PunktNear(outline[outline.GetSize() - 1], chain.toGlobal.Transform(c.chain.back()), 1e-9))
          << c.what;
      const CTebVieleck area(chain, outline);
      ASSERT_EQ(area.valid, 1) << c.what;
      EXPECT_NEAR(area.SignedArea(), c.area, 1e-5) << c.what;
      CTebPunkt centroid;
      ASSERT_EQ(chain.ToGlobal(CTebPunkt(c.cx, c.cy, 0), centroid), 1);
      EXPECT_TRUE(PunktNear(area.GetRefPunkt(), centroid, 1e-5)) << c.what;

      double length = 0;
      for (int i = 0; i < chain.SegmentCount(); ++i) length += chain.SegmentLength(i);
      double chords = 0;
      for (INT_PTR i = 1; i < outline.GetSize(); ++i) chords += outline[i].DistTo(outline[i - 1]);
      EXPECT_NEAR(chords, length, 1e-5) << c.what;
    }
  }
}

// Chains with degenerate or non-finite vertices and bulges: defined results, no endless loops.
TEST(Polygon, DegenerateAndNonFiniteChains) {
  struct Case {
    const char* what;
    std::vector<CTebDPunkt> chain;
    int type0;     // SegmentType(0)
    int hasArc;    // ArcOfSegment(0)
  };
  const Case cases[] = {
      {"coincident vertices with a bulge", {CTebDPunkt(1, 1, 0, 1), CTebDPunkt(1, 1, 0, 0)}, 0, 0},
      {"coincident straight", {CTebDPunkt(1, 1, 0, 0), CTebDPunkt(1, 1, 0, 0)}, 0, 0},
      {"bulge at the tolerance", {CTebDPunkt(0, 0, 0, 1e-6), CTebDPunkt(1, 0, 0, 0)}, kGeoTypeGerade, 0},
      {"NaN bulge", {CTebDPunkt(0, 0, 0, NAN), CTebDPunkt(1, 0, 0, 0)}, kGeoTypeGerade, 0},
      {"infinite bulge", {CTebDPunkt(0, 0, 0, INFINITY), CTebDPunkt(1, 0, 0, 0)}, kGeoTypeKreisbogen, 0},
      {"NaN vertex", {CTebDPunkt(NAN, 0, 0, 1), CTebDPunkt(1, 0, 0, 0)}, kGeoTypeKreisbogen, 0},
      {"infinite vertex", {CTebDPunkt(0, 0, 0, 0.5), CTebDPunkt(INFINITY, 0, 0, 0)}, kGeoTypeKreisbogen, 0},
  };
  for (const Case& c : cases) {
    const CTebPolygon p = Chain(c.chain);
    EXPECT_EQ(p.SegmentType(0), c.type0) << c.what;
    CTebKreisbogen arc;
    EXPECT_EQ(p.ArcOfSegment(0, arc), c.hasArc) << c.what;
    CTebPunktArray out;
    for (const int n : {36, 0, -3, INT_MAX, INT_MIN}) {
      const INT_PTR before = out.GetSize();
      const int added = p.Tessellate(out, n);
      EXPECT_EQ(out.GetSize() - before, added) << c.what << " n " << n;
      EXPECT_LE(added, 2) << c.what;  // no arc: the two vertices at most
    }
    CTebGerade line;
    p.NearestStraightSegment(CTebPunkt(0.5, 1, 0), line);
    p.ExtendToPolygon(CTebGerade(CTebPunkt(0.5, 2, 0), CTebPunkt(0.5, 1, 0)), 1, line);
    CTebPunkt at;
    p.PointAtFraction(0, 0.5, at);
  }

  // Huge and tiny bulges still give arcs through both vertices, of the right length.
  for (const double w : {1e6, -1e6, 2e-6, -2e-6}) {
    const CTebPolygon p = Chain({CTebDPunkt(0, 0, 0, w), CTebDPunkt(2, 0, 0, 0)});
    CTebPunkt end;
    ASSERT_EQ(p.PointAtFraction(0, 1, end), 1) << w;
    EXPECT_TRUE(PunktNear(end, 2, 0, 0, 1e-6)) << w;
    ASSERT_EQ(p.PointAtFraction(0, 0, end), 1) << w;
    EXPECT_TRUE(PunktNear(end, 0, 0, 0, 1e-6)) << w;
    // Radius h·(1 + w²)/(2|w|) and included angle 4·arctan|w| with h = 1.
    const double exact = (1 + w * w) / (2 * std::fabs(w)) * 4 * std::atan(std::fabs(w));
    EXPECT_NEAR(p.SegmentLength(0), exact, exact * 1e-9) << w;
  }

  // A huge count per circle is refused by the arc, not looped over; a zero count gives no chords.
  CTebPolygon half = Chain({CTebDPunkt(0, 0, 0, 1), CTebDPunkt(2, 0, 0, 0)});
  CTebPunktArray out;
  EXPECT_EQ(half.Tessellate(out, 0), 0);
  EXPECT_EQ(half.Tessellate(out, -2), 3);
  // A radius that is not finite passes the test against 1e-6 and gives a NaN bulge: the segment then counts
  // as straight.
  for (const double r : {NAN, INFINITY, -INFINITY}) {
    half.vertices[0].w = 1;
    EXPECT_EQ(half.SetBulgeFromRadius(0, r), 1) << r;
    EXPECT_TRUE(std::isnan(half.vertices[0].w)) << r;
    EXPECT_EQ(half.SegmentType(0), kGeoTypeGerade) << r;
    EXPECT_DOUBLE_EQ(half.SegmentLength(0), 2) << r;
  }
}

}  // namespace
