// Solids of the polygon field: extrusions in every direction, lofts, boxes and arrows; the closed-solid
// property of random convex extrusions and lofts; bolts, bolt ends and crane wheels with their refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <numbers>
#include <random>
#include <tuple>

#include "geometry/PointListHelpers.h"
#include "sketch/PolyField.h"

namespace {

const XYVector kDiamond{{1, 0}, {0, 1}, {-1, 0}, {0, -1}};

struct Range {
  double lo = std::numeric_limits<double>::infinity();
  double hi = -std::numeric_limits<double>::infinity();
  void Take(double v) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
};

// The extent along z and the largest distance from the z axis of polygons [from, from + count).
struct Extent {
  Range z;
  double radius = 0;
};
Extent ExtentOf(const CPolyField& field, int from, int count) {
  Extent e;
  for (int i = from; i < from + count; ++i) {
    for (const XYZ& p : field.Polygons()[i]) {
      e.z.Take(p.z);
      e.radius = std::max(e.radius, std::hypot(p.x, p.y));
    }
  }
  return e;
}

XYZ Centroid(const XYZVector& polygon, size_t count) {
  XYZ c = MakeXYZ(0, 0, 0);
  for (size_t i = 0; i < count; ++i) c.x += polygon[i].x / count, c.y += polygon[i].y / count, c.z += polygon[i].z / count;
  return c;
}

struct AxisCase {
  const char* rule;
  XYZ to;
  // Where the end outline lies: the coordinate (0 x, 1 y, 2 z) that is constant, and its value.
  int axis;
  double value;
  XYZ firstStart;  // the section's point (1, 0) at the start
};

TEST(PolyFieldSolids, ExtrusionsAlongTheAxes) {
  const AxisCase cases[] = {
      {"+z: angles (0, 180), x mirrored", MakeXYZ(0, 0, 5), 2, 5, MakeXYZ(-1, 0, 0)},
      {"-z: angles (0, 0), the frame as it is", MakeXYZ(0, 0, -5), 2, -5, MakeXYZ(1, 0, 0)},
      {"+x: angles (0, 270)", MakeXYZ(5, 0, 0), 0, 5, MakeXYZ(0, 0, 1)},
      {"-x: angles (0, 90)", MakeXYZ(-5, 0, 0), 0, -5, MakeXYZ(0, 0, -1)},
      {"+y: angles (90, 0)", MakeXYZ(0, 3, 0), 1, 3, MakeXYZ(1, 0, 0)},
      {"-y: angles (-90, 0)", MakeXYZ(0, -3, 0), 1, -3, MakeXYZ(1, 0, 0)},
  };
  for (const AxisCase& c : cases) {
    SCOPED_TRACE(c.rule);
    CPolyField field;
    ASSERT_EQ(field.Extrude(MakeXYZ(0, 0, 0), c.to, kDiamond), 6);
    const XYZVectorVector& p = field.Polygons();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p[i].size(), 4u);
    ASSERT_EQ(p[4].size(), 5u);  // both end faces closed
    ASSERT_EQ(p[5].size(), 5u);
    EXPECT_EQ(p[4][4].x, p[4][0].x);
    EXPECT_NEAR(p[4][0].x, c.firstStart.x, 1e-7);
    EXPECT_NEAR(p[4][0].y, c.firstStart.y, 1e-7);
    EXPECT_NEAR(p[4][0].z, c.firstStart.z, 1e-7);
    for (const XYZ& q : p[5]) {
      const double v[3] = {q.x, q.y, q.z};
      EXPECT_NEAR(v[c.axis], c.value, 1e-6);
    }
    for (const XYZ& q : p[4]) {
      const double v[3] = {q.x, q.y, q.z};
      EXPECT_NEAR(v[c.axis], 0, 1e-6);
    }
    // Side face i: A[i], B[i], B[i+1], A[i+1].
    EXPECT_EQ(p[1][0].x, p[4][1].x);
    EXPECT_EQ(p[1][1].y, p[5][1].y);
    EXPECT_EQ(p[1][2].z, p[5][2].z);
    EXPECT_EQ(p[1][3].x, p[4][2].x);
  }
}

// Every row of the angle table turns the local frame's −z axis onto the direction: the end outline is centred
// on the end point and the section stands square to the direction.
TEST(PolyFieldSolids, EveryDirectionOfTheAngleTable) {
  for (int sx = -1; sx <= 1; ++sx) {
    for (int sy = -1; sy <= 1; ++sy) {
      for (int sz = -1; sz <= 1; ++sz) {
        if (!sx && !sy && !sz) continue;
        SCOPED_TRACE(testing::Message() << sx << "," << sy << "," << sz);
        const XYZ from = MakeXYZ(1, -2, 3);
        const XYZ to = MakeXYZ(1 + 2 * sx, -2 + 3 * sy, 3 + 5 * sz);
        CPolyField field;
        ASSERT_EQ(field.Extrude(from, to, kDiamond), 6);
        const XYZ a = Centroid(field.Polygons()[4], 4), b = Centroid(field.Polygons()[5], 4);
        EXPECT_NEAR(a.x, from.x, 1e-6);
        EXPECT_NEAR(a.y, from.y, 1e-6);
        EXPECT_NEAR(a.z, from.z, 1e-6);
        EXPECT_NEAR(b.x, to.x, 1e-6);
        EXPECT_NEAR(b.y, to.y, 1e-6);
        EXPECT_NEAR(b.z, to.z, 1e-6);
        const XYZ& q = field.Polygons()[5][0];
        const double dot = (q.x - to.x) * (to.x - from.x) + (q.y - to.y) * (to.y - from.y) + (q.z - to.z) * (to.z - from.z);
        EXPECT_NEAR(dot, 0, 1e-6);
      }
    }
  }
  // From equal to to: both sections at the point, the faces still built.
  CPolyField field;
  EXPECT_EQ(field.Extrude(MakeXYZ(1, 1, 1), MakeXYZ(1, 1, 1), kDiamond), 6);
  EXPECT_NEAR(field.Polygons()[5][0].x, 2, 1e-12);  // angles (0, 0): (1, 0, 0) moved by (1, 1, 1)
}

struct LoftCase {
  const char* rule;
  XYZVector a, b;
  int count;
  std::vector<size_t> sizes;
};

TEST(PolyFieldSolids, Lofts) {
  const XYZVector square{MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(1, 1, 0), MakeXYZ(0, 1, 0)};
  const XYZVector apex{MakeXYZ(0.5, 0.5, 2)};
  const XYZVector triangle{MakeXYZ(0, 0, 1), MakeXYZ(1, 0, 1), MakeXYZ(0, 1, 1)};
  const LoftCase cases[] = {
      {"four and one: triangles with the apex twice", square, apex, 6, {4, 4, 4, 4, 5, 2}},
      {"one and four", apex, square, 6, {4, 4, 4, 4, 2, 5}},
      {"four and three do not fit", square, triangle, 0, {}},
      {"an empty outline builds no side faces", {}, apex, 2, {0, 2}},
      {"both empty", {}, {}, 2, {0, 0}},
      {"empty and three do not fit", {}, triangle, 0, {}},
  };
  for (const LoftCase& c : cases) {
    SCOPED_TRACE(c.rule);
    CPolyField field;
    field.Add(square);  // emptied first
    EXPECT_EQ(field.Loft(c.a, c.b), c.count);
    ASSERT_EQ(field.GetPolygonCount(), c.count);
    for (size_t i = 0; i < c.sizes.size(); ++i) EXPECT_EQ(field.Polygons()[i].size(), c.sizes[i]) << i;
  }
  CPolyField field;
  field.Loft(square, apex);
  EXPECT_EQ(field.Polygons()[0][1].z, 2);
  EXPECT_EQ(field.Polygons()[0][2].z, 2);  // the apex twice
  EXPECT_EQ(field.Polygons()[3][3].x, 0);  // face 3 closes back to a[0]
  // An empty section extrudes without side faces, as an empty end face.
  EXPECT_EQ(field.Extrude(MakeXYZ(0, 0, 0), MakeXYZ(0, 0, 1), XYVector{}, XYVector{{0, 0}}), 2);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(field.Loft({MakeXYZ(nan, 0, 0)}, apex), 0);
  EXPECT_EQ(field.Extrude(MakeXYZ(0, 0, 0), MakeXYZ(0, 0, nan), kDiamond), 0);
  EXPECT_TRUE(field.IsEmpty());
}

TEST(PolyFieldSolids, BoxesAndArrows) {
  CPolyField field(nullptr, 0x111111);
  EXPECT_EQ(field.MakeBox(MakeXYZ(0, 0, 0), MakeXYZ(0, 0, 4), 2, 1), 6);
  const Extent box = ExtentOf(field, 0, 6);
  EXPECT_NEAR(box.z.lo, 0, 1e-12);
  EXPECT_NEAR(box.z.hi, 4, 1e-12);
  EXPECT_NEAR(box.radius, std::hypot(1, 0.5), 1e-12);

  EXPECT_EQ(field.MakeArrow(MakeXYZ(0, 0, 0), MakeXYZ(0, 0, 1), 0, 2), 0);
  EXPECT_EQ(field.GetRgbColor(), 0x111111);  // style 0 leaves the colour
  EXPECT_EQ(field.MakeArrow(MakeXYZ(0, 0, 0), MakeXYZ(0, 0, 1), 1, 2), 12);
  EXPECT_EQ(field.GetRgbColor(), 0x4040C0);
  const Extent head = ExtentOf(field, 0, 6), stem = ExtentOf(field, 6, 6);
  EXPECT_NEAR(head.z.lo, -2, 1e-12);  // the base square at tip − size·direction
  EXPECT_NEAR(head.z.hi, 0, 1e-12);
  EXPECT_NEAR(stem.z.lo, -2.4, 1e-12);
  EXPECT_NEAR(stem.z.hi, -2.2, 1e-12);
  EXPECT_EQ(field.Polygons()[4].size(), 2u);  // the apex end face: the point twice
  EXPECT_EQ(field.MakeArrow(MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), 3, 1), 6);  // other styles: the head only
}

// Undirected edges of all faces (closing edges included, zero-length ones left out) with their counts.
std::map<std::tuple<double, double, double, double, double, double>, int> EdgeCounts(const CPolyField& field) {
  std::map<std::tuple<double, double, double, double, double, double>, int> edges;
  for (const XYZVector& face : field.Polygons()) {
    for (size_t i = 0; i < face.size(); ++i) {
      const XYZ& p = face[i];
      const XYZ& q = face[(i + 1) % face.size()];
      auto a = std::make_tuple(p.x, p.y, p.z), b = std::make_tuple(q.x, q.y, q.z);
      if (a == b) continue;
      if (b < a) std::swap(a, b);
      ++edges[std::tuple_cat(a, b)];
    }
  }
  return edges;
}

XYVector RandomConvex(std::mt19937& rng, int n) {
  std::uniform_real_distribution<double> angle(0, 2 * std::numbers::pi), radius(0.5, 3);
  std::vector<double> angles(n);
  for (double& a : angles) a = angle(rng);
  std::sort(angles.begin(), angles.end());
  const double r = radius(rng);
  XYVector out;
  for (double a : angles) out.push_back({r * std::cos(a), r * std::sin(a)});
  return out;
}

// Extrusions and lofts of random convex outlines are closed: every edge belongs to exactly two faces.
TEST(PolyFieldSolids, RandomExtrusionsAndLoftsAreClosed) {
  std::mt19937 rng(20261215);
  std::uniform_real_distribution<double> coord(-10, 10);
  std::uniform_int_distribution<int> count(3, 24);
  for (int round = 0; round < 200; ++round) {
    const int n = count(rng);
    const XYZ from = MakeXYZ(coord(rng), coord(rng), coord(rng)), to = MakeXYZ(coord(rng), coord(rng), coord(rng));
    CPolyField field;
    if (round % 2 == 0) {
      ASSERT_EQ(field.Extrude(from, to, RandomConvex(rng, n), RandomConvex(rng, n)), n + 2);
    } else {
      XYZVector a = XYVectorToXYZVector(RandomConvex(rng, n), from.z);
      XYZVector b = XYVectorToXYZVector(RandomConvex(rng, n), to.z);
      ASSERT_EQ(field.Loft(a, b), n + 2);
    }
    for (const auto& [edge, uses] : EdgeCounts(field)) ASSERT_EQ(uses, 2) << "round " << round;
  }
}

struct BoltCase {
  const char* rule;
  int size, set;
  double diameter;
  int count;
  // z ranges and radii of the parts in build order: {z from, z to, radius}.
  std::vector<std::tuple<double, double, double>> parts;
};

TEST(PolyFieldParts, Bolts) {
  const BoltCase cases[] = {
      {"M20 set 0: no head washer",
       20, 0, 0, 94,
       {{-13, 0, 15}, {0, 81, 10}, {50, 58, 18.5}, {58, 77, 15}, {81, 83, 10}}},
      {"M20 set 1: washer under the head, p = t = 4",
       20, 1, 0, 120,
       {{-17, -4, 16}, {-4, 0, 18.5}, {0, 50 + 4 + 16 + 2, 10}, {50, 54, 18.5}, {54, 70, 16}, {72, 73, 10}}},
      {"a diameter of 10 halves row 2",
       20, 0, 10, 94,
       {{-6.5, 0, 7.5}, {0, 50 + 4 + 9.5 + 2, 5}, {50, 54, 9.25}, {54, 63.5, 7.5}, {65.5, 66.5, 5}}},
      {"size 3 is row 3 (M22)", 3, 0, 0, 94, {{-14, 0, 17}}},
      {"M36 set 1", 36, 1, 0, 120, {{-29, -6, 27.5}, {-6, 0, 30}}},
  };
  for (const BoltCase& c : cases) {
    SCOPED_TRACE(c.rule);
    CPolyField field;
    ASSERT_EQ(field.MakeBolt(c.size, c.set, MakeXYZ(0, 0, 0), MakeXYZ(0, 0, 50), c.diameter), c.count);
    const bool washer = c.set != 0;
    const int sizes[] = {8, 26, 26, 26, 8, 26};
    int from = 0;
    for (size_t i = 0; i < c.parts.size(); ++i) {
      const int part = washer ? int(i) : (i == 0 ? 0 : int(i) + 1);
      const Extent e = ExtentOf(field, from, sizes[part]);
      EXPECT_NEAR(e.z.lo, std::get<0>(c.parts[i]), 1e-9) << "part " << i;
      EXPECT_NEAR(e.z.hi, std::get<1>(c.parts[i]), 1e-9) << "part " << i;
      EXPECT_NEAR(e.radius, std::get<2>(c.parts[i]), 1e-9) << "part " << i;
      from += sizes[part];
    }
  }
  // The end cone narrows from d/2 to d/4.
  CPolyField bolt;
  bolt.MakeBolt(20, 0, MakeXYZ(0, 0, 0), MakeXYZ(0, 0, 50), 0);
  EXPECT_NEAR(ExtentOf(bolt, 94 - 1, 1).radius, 5, 1e-9);  // its far end face
  EXPECT_FALSE(bolt.IsTriangulated());
}

struct RefusedCase {
  const char* rule;
  std::function<int(CPolyField&)> build;
};

// Refused input returns 0 and leaves the field as it was: no polygon with a point that is not finite.
TEST(PolyFieldParts, RefusedInputLeavesTheFieldUnchanged) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const XYZ o = MakeXYZ(0, 0, 0), up = MakeXYZ(0, 0, 10);
  const RefusedCase cases[] = {
      {"size 14 is no row", [&](CPolyField& f) { return f.MakeBolt(14, 0, o, up, 0); }},
      {"size -1", [&](CPolyField& f) { return f.MakeBolt(-1, 0, o, up, 0); }},
      {"size 37", [&](CPolyField& f) { return f.MakeBolt(37, 0, o, up, 0); }},
      {"a bolt from a point to the same point", [&](CPolyField& f) { return f.MakeBolt(20, 0, up, up, 0); }},
      {"a bolt to a NaN point", [&](CPolyField& f) { return f.MakeBolt(20, 0, o, MakeXYZ(nan, 0, 0), 0); }},
      {"a bolt of infinite diameter", [&](CPolyField& f) { return f.MakeBolt(20, 1, o, up, inf); }},
      {"a bolt so large its sizes overflow", [&](CPolyField& f) { return f.MakeBolt(20, 1, o, up, 1e308); }},
      {"a bolt end of diameter 0", [&](CPolyField& f) { return f.MakeBoltEnd(o, up, 0, 5); }},
      {"a bolt end of zero length", [&](CPolyField& f) { return f.MakeBoltEnd(up, up, 2, 5); }},
      {"a bolt end with a NaN height", [&](CPolyField& f) { return f.MakeBoltEnd(o, up, 2, nan); }},
      {"a wheel of scale 0", [&](CPolyField& f) { return f.MakeWheel(o, "R", 12, 0); }},
      {"a wheel of negative scale", [&](CPolyField& f) { return f.MakeWheel(o, "R", 12, -2); }},
      {"a flanged wheel of scale NaN", [&](CPolyField& f) { return f.MakeFlangedWheel(o, "R", 12, nan); }},
      {"a wheel of more circle points than the graph takes", [&](CPolyField& f) { return f.MakeWheel(o, "R", 40000, 1); }},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.rule);
    CPolyField field(nullptr, 0x123456);
    field.Add(XYZVector{MakeXYZ(1, 2, 3)});
    EXPECT_EQ(c.build(field), 0);
    ASSERT_EQ(field.GetPolygonCount(), 1);
    EXPECT_EQ(field.Polygons()[0][0].y, 2);
  }
}

TEST(PolyFieldParts, BoltEndsAndWheels) {
  CPolyField field;
  // Shank 12 + 2, hexagon 6 + 2, washer 12 + 2.
  EXPECT_EQ(field.MakeBoltEnd(MakeXYZ(0, 0, 0), MakeXYZ(0, 0, 10), 2, 5), 36);
  const Extent shank = ExtentOf(field, 0, 14), hexagon = ExtentOf(field, 14, 8), washer = ExtentOf(field, 22, 14);
  EXPECT_NEAR(shank.z.lo, -5, 1e-9);
  EXPECT_NEAR(shank.z.hi, 10, 1e-9);
  EXPECT_NEAR(hexagon.z.lo, -3.5, 1e-9);
  EXPECT_NEAR(hexagon.z.hi, -1, 1e-9);
  EXPECT_NEAR(hexagon.radius, 1.4, 1e-9);
  EXPECT_NEAR(washer.z.lo, -1, 1e-9);
  EXPECT_NEAR(washer.z.hi, 0, 1e-9);
  EXPECT_NEAR(washer.radius, 1.7, 1e-9);

  // A profile the catalogue does not hold: extents 0, the faces collapse onto the axis at the centre.
  EXPECT_EQ(field.MakeWheel(MakeXYZ(5, 1, 2), "fehlt", 12, 1), 3 * 14);
  for (const XYZVector& face : field.Polygons())
    for (const XYZ& p : face) EXPECT_TRUE(std::fabs(p.x - 5) < 1e-9 && std::fabs(p.y - 1) < 1e-9 && std::fabs(p.z - 2) < 1e-9);
  EXPECT_EQ(field.MakeFlangedWheel(MakeXYZ(0, 0, 0), "fehlt", 12, 1), 2 * 14);
}

}  // namespace
