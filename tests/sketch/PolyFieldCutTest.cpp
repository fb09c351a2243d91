// Cuts of polygon fields: the unit cube cut at z = 0.5 with its cap, triangles clipped by planes, cuts by
// fields and polygons, the clean-ups (duplicate polygons, collinear points, list functions), and a property
// test: a cut keeps only points on the kept side and preserves the area there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "geometry/GeoObjekt.h"
#include "geometry/PointListHelpers.h"
#include "sketch/PolyField.h"

namespace {

struct V3 {
  double x, y, z;
};
V3 Sub(const XYZ& a, const XYZ& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Norm(V3 a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

// The area of a plane polygon (open or closed).
double Area(const XYZVector& p) {
  if (p.size() < 3) return 0;
  V3 sum{0, 0, 0};
  for (size_t i = 1; i + 1 < p.size(); ++i) {
    const V3 c = Cross(Sub(p[i], p[0]), Sub(p[i + 1], p[0]));
    sum = {sum.x + c.x, sum.y + c.y, sum.z + c.z};
  }
  return Norm(sum) / 2;
}
double Area(const XYZVectorVector& polygons) {
  double a = 0;
  for (const XYZVector& p : polygons) a += Area(p);
  return a;
}

CPolyField UnitCube() {
  CPolyField cube;
  cube.MakeBox(MakeXYZ(0.5, 0.5, 0), MakeXYZ(0.5, 0.5, 1), 1, 1);
  return cube;
}

CTebEbene PlaneZ(double z) { return XYZToTebEbene(MakeXYZ(0, 0, z), MakeXYZ(1, 0, z), MakeXYZ(0, 1, z)); }

TEST(PolyFieldCut, UnitCubeAtHalfHeightWithItsCap) {
  for (bool keep : {true, false}) {
    SCOPED_TRACE(keep ? "keep the side of Q: the lower half" : "keep the other side: the upper half");
    CPolyField cube = UnitCube();
    cube.CutByPlane(PlaneZ(0.5), CutSide{0.5, 0.5, 0, keep}, false);
    EXPECT_FALSE(cube.IsTriangulated());
    EXPECT_EQ(cube.GetPolygonCount(), 10);  // 8 pieces of the side faces, the 2 triangles of the kept end
    for (const XYZVector& p : cube.Polygons())
      for (const XYZ& q : p) EXPECT_TRUE(keep ? q.z <= 0.5 + 1e-9 : q.z >= 0.5 - 1e-9) << q.z;
    EXPECT_NEAR(Area(cube.Polygons()), 3.0, 1e-9);

    CPolyField capped = UnitCube();
    capped.CutByPlane(PlaneZ(0.5), CutSide{0.5, 0.5, 0, keep}, true);
    ASSERT_EQ(capped.GetPolygonCount(), 11);
    const XYZVector& cap = capped.Polygons().back();
    ASSERT_EQ(cap.size(), 4u);  // the diagonals' cut points lie on its sides and are gone
    for (const XYZ& q : cap) {
      EXPECT_NEAR(q.z, 0.5, 1e-9);
      EXPECT_TRUE(std::fabs(q.x) < 1e-9 || std::fabs(q.x - 1) < 1e-9);
      EXPECT_TRUE(std::fabs(q.y) < 1e-9 || std::fabs(q.y - 1) < 1e-9);
    }
    EXPECT_NEAR(Area(cap), 1.0, 1e-9);
  }
}

// The triangle (0,0,0), (2,0,1), (0,2,1) against planes z = const.
TEST(PolyFieldCut, ClipTriangle) {
  const CTebEbene triangle = XYZToTebEbene(MakeXYZ(0, 0, 0), MakeXYZ(2, 0, 1), MakeXYZ(0, 2, 1));
  struct PlaneCase {
    const char* rule;
    double z;
    CutSide side;
    size_t points;
    double area;
  };
  const double full = Area({MakeXYZ(0, 0, 0), MakeXYZ(2, 0, 1), MakeXYZ(0, 2, 1)});
  const PlaneCase cases[] = {
      {"wholly on the kept side: three points", 2, {0, 0, 0, true}, 3, full},
      {"wholly on the discarded side: none", 2, {0, 0, 0, false}, 0, 0},
      {"one corner kept: a triangle", 0.5, {0, 0, 0, true}, 3, full / 4},
      {"two corners kept (the first one not): a quadrilateral", 0.5, {0, 0, 0, false}, 4, full * 3 / 4},
  };
  for (const PlaneCase& c : cases) {
    SCOPED_TRACE(c.rule);
    const XYZVector piece = CPolyField::ClipTriangle(triangle, PlaneZ(c.z), c.side);
    ASSERT_EQ(piece.size(), c.points);
    EXPECT_NEAR(Area(piece), c.area, 1e-9);
    for (const XYZ& p : piece) EXPECT_EQ(p.tolerance, 1e-4);
  }
  // A corner on the cutting plane: the chord through it is null; the edges are cut where they pierce the plane,
  // and nothing of the discarded side is kept.
  const XYZVector touching = CPolyField::ClipTriangle(
      XYZToTebEbene(MakeXYZ(0, 1, 0), MakeXYZ(1, 1, 1), MakeXYZ(0, 1, -1)), PlaneZ(0), {0, 0, -1, true});
  for (const XYZ& p : touching) EXPECT_LE(p.z, 1e-12);
  EXPECT_NEAR(Area(touching), 0.25, 1e-12);
  // Corners far apart (1e11): the chord no longer meets an edge within its tolerance, yet an edge whose ends
  // lie on either side is cut all the same, where it pierces the plane.
  const XYZVector far = CPolyField::ClipTriangle(
      XYZToTebEbene(MakeXYZ(5, 1, -12222222336), MakeXYZ(222222221312, 0, 0), MakeXYZ(0, 0, 1)), PlaneZ(0),
      {0, 0, -1, true});
  ASSERT_FALSE(far.empty());
  for (const XYZ& p : far) EXPECT_LE(p.z, 1e-6 * std::max(1.0, std::fabs(p.x) + std::fabs(p.y)));
  // The kept corner comes first.
  const XYZVector quad = CPolyField::ClipTriangle(triangle, PlaneZ(0.5), {0, 0, 0, false});
  EXPECT_EQ(quad[0].x, 2);
  EXPECT_EQ(quad[0].z, 1);
}

TEST(PolyFieldCut, FieldsAndPolygonsAsCutters) {
  // A square at z = 0.5 larger than the box: the box's planes, applied one after another, leave its inside.
  CPolyField sheet;
  sheet.Add(XYZVector{MakeXYZ(-2, -2, 0.5), MakeXYZ(3, -2, 0.5), MakeXYZ(3, 3, 0.5), MakeXYZ(-2, 3, 0.5)});
  const CPolyField box = UnitCube();
  sheet.CutByField(box, CutSide{0.5, 0.5, 0.5, true}, false, false);
  EXPECT_NEAR(Area(sheet.Polygons()), 1.0, 1e-9);
  for (const XYZVector& p : sheet.Polygons())
    for (const XYZ& q : p) EXPECT_TRUE(q.x > -1e-9 && q.x < 1 + 1e-9 && q.y > -1e-9 && q.y < 1 + 1e-9);
  EXPECT_EQ(box.GetPolygonCount(), 6);  // the cutter is not changed

  // A flat cutter: both of its triangles share one plane, so the same half comes once per triangle.
  CPolyField half = UnitCube();
  half.CutByPlane(XYZToTebEbene(MakeXYZ(0.5, 0, 0), MakeXYZ(0.5, 1, 0), MakeXYZ(0.5, 0, 1)), {0, 0, 0, true}, true);
  CPolyField byPolygon(nullptr, 0x00FF00, false);
  byPolygon.Add(UnitCube());
  byPolygon.CutByPolygon({MakeXYZ(0.5, -1, -1), MakeXYZ(0.5, 2, -1), MakeXYZ(0.5, 2, 2), MakeXYZ(0.5, -1, 2)},
                         {0, 0, 0, true}, true);
  EXPECT_EQ(byPolygon.GetPolygonCount(), 2 * half.GetPolygonCount());
  EXPECT_NEAR(Area(byPolygon.Polygons()), 2 * 4.0, 1e-9);  // half the cube's surface and its cap, twice
  EXPECT_EQ(byPolygon.GetRgbColor(), 0x00FF00);  // colour and flags stay
  EXPECT_FALSE(byPolygon.IsReflective());
}

// Over 150 polygons after a cut by a field, duplicates are removed.
TEST(PolyFieldCut, ManyPiecesLoseTheirDuplicates) {
  CPolyField grid;
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j)
      grid.Add(XYZVector{MakeXYZ(i, j, 0), MakeXYZ(i + 1, j, 0), MakeXYZ(i + 1, j + 1, 0), MakeXYZ(i, j + 1, 0)});
  CPolyField cutter;  // a flat square of two triangles: every piece comes twice
  cutter.Add(XYZVector{MakeXYZ(-1, -1, 5), MakeXYZ(11, -1, 5), MakeXYZ(11, 11, 5), MakeXYZ(-1, 11, 5)});
  grid.CutByField(cutter, {0, 0, 0, true}, false, true);
  EXPECT_EQ(grid.GetPolygonCount(), 200);  // 200 triangles, each once
  EXPECT_NEAR(Area(grid.Polygons()), 100.0, 1e-9);
}

TEST(PolyFieldCut, DuplicatePolygons) {
  const XYZ a = MakeXYZ(0, 0, 0), b = MakeXYZ(1, 0, 0), c = MakeXYZ(0, 1, 0), d = MakeXYZ(5, 5, 5);
  CPolyField field;
  field.Add(XYZVector{a, b, c});
  field.Add(XYZVector{c, b, a});  // reversed
  field.Add(XYZVector{b, c, a});  // another start
  field.Add(XYZVector{a, b, d});
  field.Add(XYZVector{MakeXYZ(0.00001, 0, 0), b, c});  // within the tolerance
  field.Add(XYZVector{a, b, c, d});
  field.Add(XYZVector{a, b});  // fewer than three points are never the same polygon
  field.Add(XYZVector{a, b});
  field.RemoveDuplicatePolygons();
  ASSERT_EQ(field.GetPolygonCount(), 5);
  EXPECT_EQ(field.Polygons()[1][2].z, 5);
  EXPECT_EQ(field.Polygons()[2].size(), 4u);
}

// Many polygons: the result equals comparing every pair.
TEST(PolyFieldCut, DuplicatePolygonsAmongMany) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> coord(0, 3);
  CPolyField field;
  for (int i = 0; i < 400; ++i) {
    XYZVector p;
    for (int k = 0; k < 3; ++k) p.push_back(MakeXYZ(coord(rng), coord(rng), 0));
    field.Add(p);
  }
  XYZVectorVector expected;
  for (const XYZVector& p : field.Polygons()) {
    bool seen = false;
    for (const XYZVector& q : expected) seen = seen || IsSameXYZPolygon(q, p);
    if (!seen || p.size() < 3) expected.push_back(p);
  }
  field.RemoveDuplicatePolygons();
  ASSERT_EQ(field.GetPolygonCount(), static_cast<int>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(field.Polygons()[i][0].x, expected[i][0].x);
}

TEST(PolyFieldCut, CollinearPointsAndLists) {
  XYZVector square{MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(2, 0, 0), MakeXYZ(2, 2, 0), MakeXYZ(0, 2, 0)};
  CPolyField::RemoveCollinearPoints(square);
  ASSERT_EQ(square.size(), 4u);
  EXPECT_EQ(square[1].x, 2);
  XYZVector closingEdge{MakeXYZ(0, 0, 0), MakeXYZ(2, 0, 0), MakeXYZ(2, 2, 0), MakeXYZ(0, 2, 0), MakeXYZ(0, 1, 0)};
  CPolyField::RemoveCollinearPoints(closingEdge);  // the last point lies between its neighbours
  EXPECT_EQ(closingEdge.size(), 4u);
  XYZVector two{MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0)};
  CPolyField::RemoveCollinearPoints(two);
  EXPECT_EQ(two.size(), 2u);

  INTVector ints{3, 1, 3, 2, 1, 3};
  RemoveDuplicateInts(ints);
  EXPECT_EQ(ints, (INTVector{3, 1, 2}));
  SortInts(ints, false);
  EXPECT_EQ(ints, (INTVector{3, 2, 1}));
  SortInts(ints, true);
  EXPECT_EQ(ints, (INTVector{1, 2, 3}));

  XYZVector points{MakeXYZ(0, 0, 0), MakeXYZ(0.00005, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(0, 0, 0.0002)};
  RemoveDuplicatePoints(points);
  EXPECT_EQ(points.size(), 3u);
  CTebPunkt p(1, 2, 3), q(4, 5, 6);
  SwapPunkte(p, q);
  EXPECT_EQ(p.x, 4);
  EXPECT_EQ(q.z, 3);

  XYZVectorVector target{{MakeXYZ(9, 9, 9)}};
  CopyPolygonList({{MakeXYZ(1, 1, 1)}, {}}, target);
  ASSERT_EQ(target.size(), 2u);
  EXPECT_EQ(target[0][0].x, 1);
}

// Independent clipping of a triangle by the half-space on the side of q: the kept part's area.
double KeptArea(const XYZVector& tri, V3 n, double offset, double qSide) {
  XYZVector out;
  const auto dist = [&](const XYZ& p) { return (n.x * p.x + n.y * p.y + n.z * p.z - offset) * qSide; };
  for (size_t i = 0; i < 3; ++i) {
    const XYZ& a = tri[i];
    const XYZ& b = tri[(i + 1) % 3];
    const double da = dist(a), db = dist(b);
    if (da >= 0) out.push_back(a);
    if ((da >= 0) != (db >= 0)) {
      const double t = da / (da - db);
      out.push_back(MakeXYZ(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)));
    }
  }
  return Area(out);
}

// A field cut by a plane keeps only points on the kept side, and its area there is preserved; the caps add
// their own area on top.
TEST(PolyFieldCut, RandomCutsKeepTheSideAndTheArea) {
  std::mt19937 rng(1215);
  std::uniform_int_distribution<int> grid(-256, 256);
  const auto coord = [&] { return grid(rng) / 32.0; };  // exact in floats
  for (int round = 0; round < 60; ++round) {
    CPolyField field;
    for (int i = 0; i < 20; ++i)
      field.Add(XYZVector{MakeXYZ(coord(), coord(), coord()), MakeXYZ(coord(), coord(), coord()),
                          MakeXYZ(coord(), coord(), coord())});
    const XYZ p0 = MakeXYZ(coord() + 0.01, coord() + 0.02, coord() + 0.03);
    const XYZ p1 = MakeXYZ(coord() + 0.01, coord(), coord());
    const XYZ p2 = MakeXYZ(coord(), coord() + 0.03, coord());
    const V3 n = Cross(Sub(p1, p0), Sub(p2, p0));
    if (Norm(n) < 1e-3) continue;
    const double offset = n.x * p0.x + n.y * p0.y + n.z * p0.z;
    const XYZ q = MakeXYZ(coord(), coord(), coord());
    const double qDist = n.x * q.x + n.y * q.y + n.z * q.z - offset;
    if (std::fabs(qDist) < 1e-3) continue;
    const bool keep = round % 2 == 0;
    const double side = (qDist > 0) == keep ? 1 : -1;

    CPolyField triangles(field);
    triangles.Triangulate();
    double expected = 0;
    for (const XYZVector& t : triangles.Polygons()) expected += KeptArea(t, n, offset, side);

    field.CutByPlane(XYZToTebEbene(p0, p1, p2), CutSide{q.x, q.y, q.z, keep}, false);
    for (const XYZVector& piece : field.Polygons())
      for (const XYZ& p : piece) ASSERT_GE((n.x * p.x + n.y * p.y + n.z * p.z - offset) * side, -1e-6 * Norm(n));
    EXPECT_NEAR(Area(field.Polygons()), expected, 1e-6 * std::max(1.0, expected)) << "round " << round;
  }
}

// Many boxes cut at once: one cap of four corners per box, each closing its own box.
TEST(PolyFieldCut, OneCapPerBox) {
  CPolyField boxes, box;
  for (int i = 0; i < 30; ++i) {
    box.MakeBox(MakeXYZ(2.0 * (i % 6), 2.0 * (i / 6), 0), MakeXYZ(2.0 * (i % 6), 2.0 * (i / 6), 2), 1, 1);
    boxes.Add(box);
  }
  boxes.CutByPlane(PlaneZ(1), {0, 0, 0, true}, true);
  ASSERT_EQ(boxes.GetPolygonCount(), 30 * 10 + 30);
  for (int i = 0; i < 30; ++i) {
    const XYZVector& cap = boxes.Polygons()[300 + i];
    ASSERT_EQ(cap.size(), 4u) << i;
    EXPECT_NEAR(Area(cap), 1.0, 1e-9);
    double cx = 0, cy = 0;
    for (const XYZ& p : cap) cx += p.x / 4, cy += p.y / 4;
    EXPECT_NEAR(std::remainder(cx, 2.0), 0, 1e-9);  // centred on a box's axis
    EXPECT_NEAR(std::remainder(cy, 2.0), 0, 1e-9);
  }
}

// A closed box cut by a random plane: the cap closes the cut, its area is the cut section's.
TEST(PolyFieldCut, CapOfARandomCutThroughABox) {
  std::mt19937 rng(99);
  std::uniform_real_distribution<double> tilt(-0.15, 0.15);
  for (int round = 0; round < 20; ++round) {
    const double a = tilt(rng), b = tilt(rng), h = 0.5 + tilt(rng) / 2;
    // The plane z = h + a (x − 0.5) + b (y − 0.5) through the unit cube.
    const XYZ o = MakeXYZ(0.5, 0.5, h);
    const CTebEbene plane = XYZToTebEbene(o, MakeXYZ(1.5, 0.5, h + a), MakeXYZ(0.5, 1.5, h + b));
    CPolyField cube = UnitCube();
    cube.CutByPlane(plane, {0.5, 0.5, -1, true}, true);
    const XYZVector& cap = cube.Polygons().back();
    ASSERT_EQ(cap.size(), 4u) << "round " << round;
    EXPECT_NEAR(Area(cap), std::sqrt(1 + a * a + b * b), 1e-6) << "round " << round;
  }
}

}  // namespace
