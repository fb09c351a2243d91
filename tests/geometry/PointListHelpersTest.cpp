/*
 * Tests the free helpers that build, convert and transform plain XY and XYZ point lists, compare
 * polygons and test planarity. An XYZ holds its tolerance as the first field; several helpers set
 * it to 0.0001 even when the input held another value, so callers cannot rely on it being carried
 * through. Conversions run both ways between these lists and CTebGerade, CTebEbene, CTebVieleck,
 * CTebPolygon and flat float arrays. Most transforms work in place, and the array forms take a
 * point count that limits which points change.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "env/GlobalUtilities.h"
#include "geometry/PointListHelpers.h"
#include "tests/geometry/GeometryTestSupport.h"

using geotest::PunktNear;

namespace {

XYZVector Square() {
  return {MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(1, 1, 0), MakeXYZ(0, 1, 0)};
}

// Compares within 1e-12 by default; callers pass 0 where the result must be exact.
void ExpectXY(const XY& p, double x, double y, double tol = 1e-12) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
}

TEST(PointListHelpers, Makers) {
  // MakeXYZ and CopyXYZ both give tolerance 0.0001, so CopyXYZ drops the input's 0.5, while
  // MakeXYZVector2 keeps it.
  EXPECT_EQ(MakeXYZ(1, 2, 3).tolerance, 0.0001);
  XYZ loose{0.5, 1, 2, 3};
  EXPECT_EQ(CopyXYZ(loose).tolerance, 0.0001);
  EXPECT_EQ(MakeXYZVector2(loose, loose)[1].tolerance, 0.5);
  EXPECT_EQ(XYZWithX(7, loose).x, 7);
  EXPECT_EQ(MakeXYZFromXY(XY{1, 2}, 3).z, 3);
  EXPECT_EQ(MakeXYVector10(XY{1, 0}, XY{2, 0}, XY{3, 0}, XY{4, 0}, XY{5, 0}, XY{6, 0}, XY{7, 0}, XY{8, 0}, XY{9, 0},
                           XY{10, 0})
                .back()
                .x,
            10);
  // DirectionXY takes degrees, with 0 pointing to -y, 90 to +x and 180 to +y.
  ExpectXY(DirectionXY(0), 0, -1);
  ExpectXY(DirectionXY(90), 1, 0);
  EXPECT_NEAR(DirectionXYZ(180).y, 1, 1e-12);

  // Four points start at (1,0) and run counter-clockwise; a count of 0 or below gives an empty
  // list.
  const XYVector circle = CircleXYVector(1, 4);
  ASSERT_EQ(circle.size(), 4u);
  ExpectXY(circle[0], 1, 0);
  ExpectXY(circle[1], 0, 1);
  ExpectXY(circle[2], -1, 0);
  ExpectXY(circle[3], 0, -1);
  EXPECT_TRUE(CircleXYVector(1, 0).empty());
  EXPECT_TRUE(CircleXYVector(1, -3).empty());
  // The last argument is a percentage: 25 of the way from z 0 to z 6 is 1.5.
  EXPECT_EQ(InterpolateXYZ(MakeXYZ(0, 0, 0), MakeXYZ(2, 4, 6), 25).z, 1.5);
}

TEST(PointListHelpers, ConversionsWithGeometryObjects) {
  // The line's direction is the difference of the two points, (1,2,3).
  const CTebGerade line = XYZToTebGerade(MakeXYZ(1, 1, 1), MakeXYZ(2, 3, 4));
  EXPECT_TRUE(PunktNear(line.direction, 1, 2, 3, 0));
  const XYZVector ends = TebGeradeToXYZVector(line);
  EXPECT_EQ(ends[1].z, 4);
  const CTebEbene plane = XYZToTebEbene(MakeXYZ(1, 0, 0), MakeXYZ(2, 0, 0), MakeXYZ(1, 1, 0));
  EXPECT_TRUE(PunktNear(plane.origin, 1, 0, 0, 0));
  const XYZVector spans = TebEbeneToXYZVector(plane);
  EXPECT_EQ(spans[2].y, 1);

  const CTebVieleck v = XYZVectorToTebVieleck(Square());
  EXPECT_EQ(v.valid, 1);
  EXPECT_DOUBLE_EQ(v.SignedArea(), 1);
  // Two points cannot form a polygon, so the result has no vertices.
  EXPECT_EQ(XYZVectorToTebVieleck({MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0)}).VertexCount(), 0);

  CTebPolygon chain(0, CTebPunkt(0, 0, 0));
  chain.vertices.Add(CTebDPunkt(0, 0, 0, 1));
  chain.vertices.Add(CTebDPunkt(2, 0, 0, 0));
  chain.vertices.Add(CTebDPunkt(2, 2, 0, 0));
  const XYZVector outline = TebPolygonToXYZVector(chain);  // one chord for the half circle
  ASSERT_EQ(outline.size(), 3u);
  EXPECT_NEAR(outline[1].x, 2, 1e-12);
  EXPECT_EQ(outline[1].tolerance, 0.0001);

  CArray<float, float> floats;
  floats.Add(99);
  // The leftover 99 does not remain: the array is refilled with two floats per XY point, and the
  // return is the point count.
  EXPECT_EQ(XYVectorToFloatArray({XY{1, 2}, XY{3, 4}}, floats), 2);
  EXPECT_EQ(floats.GetSize(), 4);
  EXPECT_EQ(XYZVectorToFloatArray(Square(), floats), 4);
  EXPECT_EQ(floats.GetSize(), 12);
  EXPECT_EQ(XYZToFloatArray(MakeXYZ(1, 2, 3), floats), 1);
  EXPECT_EQ(floats[2], 3.0f);
  floats.RemoveAll();
  for (float f : {1.f, 2.f, 3.f, 4.f, 5.f}) floats.Add(f);
  XYVector xy{XY{9, 9}};
  // Five floats make two whole XY pairs and one whole triple; the remainder is ignored and the
  // prefilled point is replaced.
  EXPECT_EQ(FloatArrayToXYVector(floats, xy), 2);
  EXPECT_EQ(xy.size(), 2u);
  XYZVector xyz;
  EXPECT_EQ(FloatArrayToXYZVector(floats, xyz), 1);
  EXPECT_EQ(xyz[0].z, 3);
  EXPECT_EQ(XYVectorToXYZVector({XY{1, 2}}, 5)[0].z, 5);
}

TEST(PointListHelpers, InPlaceTransformations) {
  XYVector v{XY{2, 1}};
  // The offset (1,0) from the centre (1,1) turns to (0,1), giving (1,2).
  RotateXYVector(v, 1, 1, kGeoHalfPi);
  ExpectXY(v[0], 1, 2);
  // Rotation comes first, about the origin: (1,2) turns by π to (-1,-2), then the move by (1,1)
  // gives (0,-1).
  RotateMoveXYVector(v, kGeoPi, 1, 1);
  ExpectXY(v[0], 0, -1);
  XYVector m{XY{3, 4}};
  // With the second flag set, x becomes 10 - 3 = 7; in the next call the first flag turns y into 6
  // - 4 = 2.
  MirrorXYVector(m, 10, 0, false, true);
  ExpectXY(m[0], 7, 4, 0);
  MirrorXYVector(m, 10, 6, true, false);
  ExpectXY(m[0], 7, 2, 0);
  // Scaling by 2 about (1,1) takes (7,2) to (13,3).
  ScaleXYVector(m, 1, 1, 2);
  ExpectXY(m[0], 13, 3, 0);
  ScaleXYVectorXY(m, 0, 0, 0.5, -1);
  ExpectXY(m[0], 6.5, -3, 0);
  TranslateXYVector(m, 1, 1);
  ExpectXY(m[0], 7.5, -2, 0);

  XY arr[3] = {XY{1, 0}, XY{2, 0}, XY{3, 0}};
  // The count 2 limits the move to the first two points.
  TranslateXYArray(arr, 2, 0, 5);
  EXPECT_EQ(arr[1].y, 5);
  EXPECT_EQ(arr[2].y, 0);
  // Both flags with centre 0 negate the first point, (1,5) → (-1,-5).
  MirrorXYArray(arr, 1, 0, 0, true, true);
  ExpectXY(arr[0], -1, -5, 0);
  // With angle 0 only the move by (1,1) applies, taking (3,0) to (4,1).
  RotateMoveXYArray(arr, 3, 0, 1, 1);
  ExpectXY(arr[2], 4, 1, 0);

  XYZ pts[2] = {XYZ{0.5, 1, 0, 0}, XYZ{0.5, 0, 1, 0}};
  RotateXYZArray(pts, 2, 0, 0, kGeoHalfPi);
  EXPECT_EQ(pts[0].x, 0);  // snapped
  EXPECT_EQ(pts[0].y, 1);
  EXPECT_EQ(pts[0].tolerance, 0.0001);
  RotateXYZArray(pts, 1, kGeoHalfPi, kGeoHalfPi, 0);  // about x first: (0, 1, 0) → (0, 0, 1) → (1, 0, 0)
  EXPECT_NEAR(pts[0].x, 1, 1e-15);
  XYZVector zs{MakeXYZ(1, 1, 1)};
  TranslateXYZVector(zs, MakeXYZ(1, 2, 3));
  EXPECT_EQ(zs[0].z, 4);
  ScaleXYZVector(zs, MakeXYZ(1, 1, 1), MakeXYZ(2, 2, 2));
  EXPECT_EQ(zs[0].y, 5);
  // A negative count moves nothing, so x stays at the 3 reached by the scale about (1,1,1).
  TranslateXYZArray(zs.data(), -1, MakeXYZ(1, 1, 1));
  EXPECT_EQ(zs[0].x, 3);
}

TEST(PointListHelpers, SamePolygonAndPlanarity) {
  const XYZVector reordered{MakeXYZ(1, 1, 0), MakeXYZ(1, 0, 0), MakeXYZ(0, 0, 0), MakeXYZ(0, 1, 0)};
  // Order and starting vertex do not matter: the square walked backwards from another corner still
  // matches.
  EXPECT_TRUE(IsSameXYZPolygon(Square(), reordered));
  XYZVector moved = Square();
  moved[0].x = 0.0001;
  // Points match only when closer than 0.0001: a shift of exactly 0.0001 fails, 0.00009 passes.
  EXPECT_FALSE(IsSameXYZPolygon(Square(), moved));
  moved[0].x = 0.00009;
  EXPECT_TRUE(IsSameXYZPolygon(Square(), moved));
  // Two points never form a polygon, even when they are identical.
  EXPECT_FALSE(IsSameXYZPolygon({MakeXYZ(0, 0, 0), MakeXYZ(0, 0, 0)}, {MakeXYZ(0, 0, 0), MakeXYZ(0, 0, 0)}));
  EXPECT_FALSE(IsSameXYZPolygon(Square(), {MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(1, 1, 0)}));
  const XYZVector crossed{MakeXYZ(0, 0, 0), MakeXYZ(1, 1, 0), MakeXYZ(1, 0, 0), MakeXYZ(0, 1, 0)};
  EXPECT_FALSE(IsSameXYZPolygon(Square(), crossed));

  // Per these cases, three collinear points count as planar, adding a fourth point off their line
  // does not, and a single point is not planar.
  EXPECT_TRUE(IsPlanarXYZVector({MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(2, 0, 0)}));
  EXPECT_FALSE(IsPlanarXYZVector({MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(2, 0, 0), MakeXYZ(2, 1, 0)}));
  EXPECT_TRUE(IsPlanarXYZVector(Square()));
  XYZVector bent = Square();
  bent[3].z = 0.5;
  EXPECT_FALSE(IsPlanarXYZVector(bent));
  EXPECT_FALSE(IsPlanarXYZVector({MakeXYZ(0, 0, 0)}));

  // An empty first list is judged by the second alone; a lone point is tested against the square's
  // plane in either order.
  EXPECT_TRUE(ArePlanarXYZVectors({}, {MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(0, 1, 0)}));
  EXPECT_FALSE(ArePlanarXYZVectors({MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0)}, {MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0)}));
  EXPECT_TRUE(ArePlanarXYZVectors(Square(), {MakeXYZ(5, 5, 0)}));
  EXPECT_FALSE(ArePlanarXYZVectors(Square(), {MakeXYZ(5, 5, 1)}));
  EXPECT_FALSE(ArePlanarXYZVectors({MakeXYZ(5, 5, 1)}, Square()));
  EXPECT_TRUE(ArePlanarXYZVectors({MakeXYZ(5, 5, 0)}, Square()));
}

TEST(PointListHelpers, EnvironmentExtremesTakeTheSamePoints) {
  const XYVector points{XY{1, -2}, XY{-4, 8}, XY{3, 0}};
  EXPECT_EQ(MaxPointY(points), 8);
  EXPECT_EQ(MinPointY(points), -2);
  // An empty list gives 0 rather than failing.
  EXPECT_EQ(MaxPointY({}), 0);
}

}  // namespace
