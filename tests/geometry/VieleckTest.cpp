/*
 * Tests a planar polygon that is built from local (x, y) coordinates in a plane, or from global
 * points lying in that plane. Local splits coordinate pairs into the two arrays the constructor
 * takes, and Vertices reads the stored outline back, so each case compares the normalised result
 * rather than the input. The cases check validation (clockwise input stored reversed, repeated
 * vertices dropped, crossing, collinear, non-finite or overflowing outlines rejected), then area,
 * centroid, containment within a tolerance, boundary parameters and line intersections. They also
 * check that invalid polygons, bad counts and bad indices give zeros or an exception instead of
 * reading outside the data.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "geometry/Vieleck.h"
#include "platform/mfc/CException.h"
#include "tests/geometry/GeometryTestSupport.h"

using geotest::PunktNear;

namespace {

// Default plane for Local; the containment cases below show that its local x and y match global x
// and y at z = 0.
const CTebEbene kXY(0, CTebPunkt(0, 0, 0));

// The constructor takes separate x and y pointers plus an int count, so the pairs are split into
// two parallel vectors here.
CTebVieleck Local(const std::vector<std::pair<double, double>>& points, const CTebEbene& plane = kXY) {
  std::vector<double> xs;
  std::vector<double> ys;
  for (const auto& p : points) {
    xs.push_back(p.first);
    ys.push_back(p.second);
  }
  return CTebVieleck(plane, xs.data(), ys.data(), static_cast<int>(points.size()));
}

// Reads each stored vertex in local coordinates, so a case sees the vertices after reordering and
// removal of repeats.
std::vector<std::pair<double, double>> Vertices(const CTebVieleck& v) {
  std::vector<std::pair<double, double>> out;
  for (int i = 0; i < v.VertexCount(); ++i) out.emplace_back(v.GetLocalPunkt(i).x, v.GetLocalPunkt(i).y);
  return out;
}

using Pts = std::vector<std::pair<double, double>>;

// Each case gives an input outline, whether it must be valid, and for valid ones the exact
// vertices kept.
TEST(Vieleck, Validation) {
  struct Case {
    const char* what;
    Pts in;
    int valid;
    Pts stored;
  };
  // Note what the kept lists show: in "inner repeats" both (1, 0) and the second (1, 1) are
  // dropped and (1, 0.0000005) stays. "touching collinear" stays valid and keeps its middle vertex
  // (1, 0), because the outline still encloses area, whereas three points on one line are
  // rejected.
  const Case cases[] = {
      {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
      {"clockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1, {{1, 0}, {1, 1}, {0, 1}, {0, 0}}},
      {"closing repeat", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 1, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
      {"inner repeats", {{0, 0}, {1, 0}, {1, 0.0000005}, {1, 1}, {1, 1}, {0, 1}}, 1,
       {{0, 0}, {1, 0.0000005}, {1, 1}, {0, 1}}},
      {"bow-tie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, 0, {}},
      {"collinear", {{0, 0}, {1, 0}, {2, 0}}, 0, {}},
      {"overlap", {{0, 0}, {2, 0}, {1, 0}, {1, 1}}, 0, {}},
      {"touching collinear", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}, 1, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}},
      {"two points", {{0, 0}, {1, 0}}, 0, {}},
      {"all equal", {{1, 1}, {1, 1}, {1, 1}, {1, 1}}, 0, {}},
      {"zero area", {{0, 0}, {1, 0}, {1, 1e-7}, {0, 1e-7}}, 0, {}},
      {"far crossing", {{0, 0}, {10, 0}, {10, 10}, {5, -5}, {0, 10}}, 0, {}},
      {"vertex on edge", {{0, 0}, {4, 0}, {4, 4}, {2, 0}, {0, 4}}, 0, {}},
      {"nan", {{0, 0}, {1, 0}, {NAN, 1}, {0, 1}}, 0, {}},
      {"infinite", {{0, 0}, {INFINITY, 0}, {1, 1}, {0, 1}}, 0, {}},
      {"overflowing area", {{0, 0}, {1e300, 0}, {1e300, 1e300}, {0, 1e300}}, 0, {}},
      // On one line, but rounding in the huge products gives an area whose sign turns with the vertex order.
      {"area lost in rounding",
       {{6.1849786599435428e+189, 3}, {3.8312240547990402e+90, 3}, {-3.795507929684721e+206, 3},
        {-9.698680013041811e+158, 3}},
       0,
       {}},
  };
  // IsDegenerate must be the exact complement of valid. Vertices and area are checked only for
  // valid cases, because the expected list is empty for invalid ones.
  for (const Case& c : cases) {
    const CTebVieleck v = Local(c.in);
    EXPECT_EQ(v.valid, c.valid) << c.what;
    EXPECT_EQ(v.IsDegenerate(), 1 - c.valid) << c.what;
    EXPECT_EQ(v.GetTypeCode(), kGeoTypeVieleck);
    if (c.valid) {
      EXPECT_EQ(Vertices(v), c.stored) << c.what;
      EXPECT_GT(v.SignedArea(), 0) << c.what;
    }
  }
  // A default-constructed polygon has no vertices and is invalid.
  EXPECT_EQ(CTebVieleck().valid, 0);
  // A good triangle is still invalid when the plane is a default, degenerate one.
  EXPECT_EQ(Local({{0, 0}, {1, 0}, {0, 1}}, CTebEbene()).valid, 0);  // degenerate plane
}

TEST(Vieleck, AreaCentroidAndContainment) {
  const CTebVieleck square = Local({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  EXPECT_DOUBLE_EQ(square.SignedArea(), 1);
  // The reference point is the area centroid, (0.5, 0.5) for the unit square.
  EXPECT_TRUE(PunktNear(square.GetRefPunkt(), 0.5, 0.5, 0));
  struct Case {
    CTebPunkt p;
    int inside;
  };
  // Points on an edge or vertex count as inside. An offset of 1e-7 outside an edge is still
  // inside, but 1e-3 is not, so the tolerance lies between them. A point off the plane (z = 1) or
  // with a NaN coordinate is outside.
  const Case cases[] = {
      {CTebPunkt(0.5, 0.5, 0), 1}, {CTebPunkt(1, 0.5, 0), 1},   {CTebPunkt(2, 0.5, 0), 0},
      {CTebPunkt(0.5, 0.5, 1), 0}, {CTebPunkt(0, 0, 0), 1},     {CTebPunkt(-1e-7, 0.5, 0), 1},
      {CTebPunkt(-1e-3, 0.5, 0), 0}, {CTebPunkt(0.5, 1.5, 0), 0}, {CTebPunkt(NAN, 0.5, 0), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(square.Contains(c.p), c.inside) << c.p.x << " " << c.p.y << " " << c.p.z;
    // CTebPunkt::IsInside must agree with Contains for every case.
    EXPECT_EQ(c.p.IsInside(square), c.inside);
  }

  // A concave outline: the notch is outside; the diagonal crossing case (quadrant jump by 2) is counted.
  const CTebVieleck u = Local({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}});
  // ASSERT stops the test here if the outline is invalid, so the later checks never run against an
  // invalid polygon.
  ASSERT_EQ(u.valid, 1);
  // 3 × 3 = 9 minus the notch 1 × 2 = 2 gives 7.
  EXPECT_DOUBLE_EQ(u.SignedArea(), 7);
  // (1.5, 2) lies in the notch (x 1..2, y 1..3), so it is outside; the two points after it lie in
  // the solid parts.
  EXPECT_EQ(u.ContainsLocal(1.5, 2), 0);
  EXPECT_EQ(u.ContainsLocal(1.5, 0.5), 1);
  EXPECT_EQ(u.ContainsLocal(2.5, 2.5), 1);
  const CTebVieleck diamond = Local({{1, 0}, {2, 1}, {1, 2}, {0, 1}});
  // The diamond's centre is inside. (0.2, 0.2) and (1.9, 1.9) lie in corners of its bounding box,
  // outside the slanted edges.
  EXPECT_EQ(diamond.ContainsLocal(1, 1), 1);
  EXPECT_EQ(diamond.ContainsLocal(0.2, 0.2), 0);
  EXPECT_EQ(diamond.ContainsLocal(1.9, 1.9), 0);

  // Triangle centroid in a tilted plane.
  const CTebEbene tilted(CTebPunkt(0, 0, 0), CTebPunkt(0, 1, 0), CTebPunkt(0, 0, 1));
  const CTebVieleck triangle = Local({{0, 0}, {3, 0}, {0, 3}}, tilted);
  ASSERT_EQ(triangle.valid, 1);
  // The local triangle (0,0), (3,0), (0,3) has centroid (1, 1) locally, which this plane maps to
  // global (0, 1, 1).
  EXPECT_TRUE(PunktNear(triangle.GetRefPunkt(), 0, 1, 1));
  // Local (3, 0) maps to global (0, 3, 0), so local x runs along global y in this plane.
  EXPECT_TRUE(PunktNear(triangle.GetPunkt(1), 0, 3, 0));
  EXPECT_TRUE(PunktNear(triangle.GetPunkt(3), 0, 0, 0));  // index n is vertex 0
  // A collinear, invalid outline reports the origin as its reference point.
  EXPECT_TRUE(PunktNear(Local({{0, 0}, {1, 0}, {2, 0}}).GetRefPunkt(), 0, 0, 0, 0));
}

TEST(Vieleck, BoundaryAndLineIntersections) {
  const CTebVieleck square = Local({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  double t = -1;
  // t is the fraction along the edge from its start vertex: (0.5, 0) on edge (0,0)→(1,0) gives
  // 0.5.
  EXPECT_EQ(square.IsOnBoundary(CTebPunkt(0.5, 0, 0), &t, 0), 1);
  EXPECT_DOUBLE_EQ(t, 0.5);
  // On the last edge, (0,1)→(0,0), the point (0, 0.25) is 0.75 of the way along it.
  EXPECT_EQ(square.IsOnBoundary(CTebPunkt(0, 0.25, 0), &t, 0), 1);
  EXPECT_DOUBLE_EQ(t, 0.75);
  // Interior points and points off the plane are not on the boundary.
  EXPECT_EQ(square.IsOnBoundary(CTebPunkt(0.5, 0.5, 0), &t, 0), 0);
  EXPECT_EQ(square.IsOnBoundary(CTebPunkt(0.5, 0, 1), &t, 0), 0);

  struct Case {
    CTebGerade line;
    std::vector<CTebPunkt> points;
  };
  // A line through two corners must report each corner once, although each corner belongs to two
  // edges. Only edge crossings count, so a line piercing the plane inside the polygon gives
  // nothing.
  const Case cases[] = {
      {CTebGerade(CTebVektor(0, 0.5, 0), CTebVektor(1, 0, 0)), {CTebPunkt(1, 0.5, 0), CTebPunkt(0, 0.5, 0)}},
      {CTebGerade(CTebPunkt(0, 0, 0), CTebPunkt(1, 1, 0)), {CTebPunkt(0, 0, 0), CTebPunkt(1, 1, 0)}},
      {CTebGerade(CTebVektor(0, 5, 0), CTebVektor(1, 0, 0)), {}},
      {CTebGerade(CTebVektor(0.5, 0.5, -1), CTebVektor(0, 0, 1)), {}},  // pierces the plane inside, no edge
  };
  for (const Case& c : cases) {
    CTebPunktArray out;
    // The stale point added first must be gone afterwards, so IntersectGerade replaces the array's
    // contents.
    out.Add(CTebPunkt(7, 7, 7));
    EXPECT_EQ(square.IntersectGerade(c.line, out), static_cast<int>(c.points.size()));
    ASSERT_EQ(out.GetSize(), static_cast<INT_PTR>(c.points.size()));
    for (size_t i = 0; i < c.points.size(); ++i) EXPECT_TRUE(PunktNear(out[static_cast<INT_PTR>(i)], c.points[i]));
  }
  CTebPunktArray out;
  // An invalid two-point outline has no intersections.
  EXPECT_EQ(Local({{0, 0}, {1, 0}}).IntersectGerade(cases[0].line, out), 0);
}

TEST(Vieleck, ConstructionFromGlobalPointsAndCopies) {
  const CTebEbene plane(CTebPunkt(1, 1, 1), CTebPunkt(2, 1, 1), CTebPunkt(1, 1, 2));  // y = 1, normal −y
  CTebPunktArray global;
  global.Add(CTebPunkt(1, 1, 1));
  global.Add(CTebPunkt(3, 1, 1));
  global.Add(CTebPunkt(3, 1, 3));
  global.Add(CTebPunkt(1, 1, 3));
  const CTebVieleck v(plane, global);
  ASSERT_EQ(v.valid, 1);
  // The global square spans 2 × 2 in the plane y = 1, so its area is 4 and its centroid is (2, 1,
  // 2).
  EXPECT_DOUBLE_EQ(v.SignedArea(), 4);
  EXPECT_TRUE(PunktNear(v.GetRefPunkt(), 2, 1, 2));
  EXPECT_EQ(v.Contains(CTebPunkt(2, 1, 2)), 1);
  // 0.5 off the plane is far beyond the containment tolerance.
  EXPECT_EQ(v.Contains(CTebPunkt(2, 1.5, 2)), 0);

  CTebDPunktArray dpoints;
  // The extra value 7 in each CTebDPunkt has no effect on validity.
  for (const CTebPunkt& p : global) dpoints.Add(CTebDPunkt(p, 7));
  EXPECT_EQ(CTebVieleck(plane, dpoints).valid, 1);
  // Pointer plus count: the first three points form a valid triangle, and a null pointer gives an
  // invalid polygon.
  EXPECT_EQ(CTebVieleck(plane, global.GetData(), 3).valid, 1);
  EXPECT_EQ(CTebVieleck(plane, nullptr, 3).valid, 0);

  const CTebVieleck copy(v);
  EXPECT_EQ(copy.valid, 1);
  EXPECT_EQ(Vertices(copy), Vertices(v));
  CTebVieleck assigned;
  // Assignment turns a default, invalid polygon into a valid copy.
  assigned = v;
  EXPECT_EQ(assigned.valid, 1);
  EXPECT_EQ(assigned.GetTypeCode(), kGeoTypeVieleck);
}

}  // namespace

namespace {

// Counts and indices outside the data: no vertices and an invalid polygon, or the array's exception.
TEST(Vieleck, BadCountsAndIndices) {
  const double xs[] = {0, 1, 1};
  const double ys[] = {0, 0, 1};
  const CTebPunkt pts[] = {CTebPunkt(0, 0, 0), CTebPunkt(1, 0, 0), CTebPunkt(1, 1, 0)};
  // Negative counts, null coordinate arrays and INT_MAX with a null pointer all give an invalid
  // polygon with no vertices.
  const CTebVieleck built[] = {
      CTebVieleck(kXY, xs, ys, -3),      CTebVieleck(kXY, xs, ys, INT_MIN), CTebVieleck(kXY, nullptr, ys, 3),
      CTebVieleck(kXY, xs, nullptr, 3),  CTebVieleck(kXY, pts, -1),         CTebVieleck(kXY, nullptr, INT_MAX),
  };
  for (const CTebVieleck& v : built) {
    EXPECT_EQ(v.valid, 0);
    EXPECT_EQ(v.VertexCount(), 0);
    EXPECT_EQ(v.SignedArea(), 0);
    EXPECT_EQ(v.Contains(CTebPunkt(0.5, 0.2, 0)), 0);
    EXPECT_EQ(v.ContainsLocal(0.5, 0.2), 0);
    double t = -1;
    EXPECT_EQ(v.IsOnBoundary(CTebPunkt(0, 0, 0), &t, 0), 0);
    // t still being -1 shows IsOnBoundary does not write it when there is no match.
    EXPECT_EQ(t, -1);
    CTebPunktArray out;
    EXPECT_EQ(v.IntersectGerade(CTebGerade(CTebPunkt(0, 0, 0), CTebPunkt(1, 1, 0)), out), 0);
    EXPECT_TRUE(PunktNear(v.GetRefPunkt(), 0, 0, 0, 0));
  }

  const CTebVieleck triangle(kXY, xs, ys, 3);
  ASSERT_EQ(triangle.valid, 1);
  // Past the end, GetLocalPunkt returns the origin, while negative indices throw below.
  EXPECT_TRUE(PunktNear(triangle.GetLocalPunkt(INT_MAX), 0, 0, 0, 0));
  for (const int i : {-1, INT_MIN}) {
    bool thrown = false;
    try {
      triangle.GetLocalPunkt(i);
    } catch (CInvalidArgException* e) {
      // MFC throws exceptions as heap pointers; Delete releases the caught one.
      e->Delete();
      thrown = true;
    }
    EXPECT_TRUE(thrown) << i;
  }
}

// Coincident and nearly coincident vertices, and points or lines with NaN and infinite coordinates against
// a valid polygon.
TEST(Vieleck, CoincidentVerticesAndNonFiniteQueries) {
  const CTebVieleck collapsed = Local({{0, 0}, {1, 0}, {1, 0}, {1, 0}, {0, 0}});
  EXPECT_EQ(collapsed.valid, 0);
  // Dropping the repeats and the closing copy leaves only (0, 0) and (1, 0), which is too few for
  // a valid polygon.
  EXPECT_EQ(collapsed.VertexCount(), 2);  // removal stops below three vertices

  const CTebVieleck square = Local({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  // Each point has a NaN or infinite coordinate. Each is used as a query point, as a line's base
  // point and as a line's direction.
  const CTebPunkt bad[] = {CTebPunkt(NAN, 0, 0), CTebPunkt(0, INFINITY, 0), CTebPunkt(0.5, 0.5, NAN),
                           CTebPunkt(-INFINITY, -INFINITY, 0)};
  for (const CTebPunkt& p : bad) {
    EXPECT_EQ(square.Contains(p), 0);
    double t = -1;
    EXPECT_EQ(square.IsOnBoundary(p, &t, 0), 0);
    CTebPunktArray out;
    EXPECT_EQ(square.IntersectGerade(CTebGerade(CTebVektor(p), CTebVektor(1, 0, 0)), out), 0);
    EXPECT_EQ(square.IntersectGerade(CTebGerade(CTebVektor(0.5, 0.5, 0), CTebVektor(p)), out), 0);
  }
  EXPECT_EQ(square.ContainsLocal(NAN, 0.5), 0);
  EXPECT_EQ(square.ContainsLocal(INFINITY, 0.5), 0);
  CTebPunktArray out;
  // A default-constructed line has no direction and meets nothing.
  EXPECT_EQ(square.IntersectGerade(CTebGerade(), out), 0);  // a null line
}

}  // namespace
