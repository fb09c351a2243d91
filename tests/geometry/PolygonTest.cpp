#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/Polygon.h"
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
