/*
 * Tests CTebEbene, a plane held as an origin with two spanning vectors u and v whose order fixes
 * the sign of distances and angles. The helpers build planes through three points or from an
 * origin and two spans, and lines from a base and a direction, so each case reads as plain
 * coordinates. The cases cover frame conversions, the refusal of every frame operation on
 * degenerate planes, piercing and side tests, angles and distances to lines and planes, cutting
 * and merging lines, and moving the plane by transforms.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/Ebene.h"
#include "tests/geometry/GeometryTestSupport.h"

using geotest::LineNear;
using geotest::PunktNear;

namespace {

// Swapping the last two points flips the plane's orientation, which the negative distance in
// FrameAndCoordinates relies on.
CTebEbene ThroughPoints(const CTebPunkt& a, const CTebPunkt& b, const CTebPunkt& c) { return CTebEbene(a, b, c); }
CTebEbene OriginUV(const CTebPunkt& o, const CTebPunkt& u, const CTebPunkt& v) {
  // Unlike ThroughPoints, u and v are taken as spans, not as points the plane passes through.
  return CTebEbene(CTebVektor(o), CTebVektor(u), CTebVektor(v));
}
CTebGerade Along(const CTebPunkt& base, const CTebPunkt& direction) {
  return CTebGerade(CTebVektor(base), CTebVektor(direction));
}
const CTebEbene kXY(0, CTebPunkt(0, 0, 0));

TEST(Ebene, FrameAndCoordinates) {
  CTebPunkt local;
  // In kXY the local frame coincides with the global one, so the third local coordinate is the
  // height 4.
  ASSERT_EQ(kXY.ToLocal(CTebPunkt(2, 3, 4), local), 1);
  EXPECT_TRUE(PunktNear(local, 2, 3, 4));
  double d = 0;
  EXPECT_EQ(kXY.SignedDist(CTebPunkt(2, 3, 4), d), 1);
  EXPECT_DOUBLE_EQ(d, 4);
  const CTebEbene flipped = ThroughPoints(CTebPunkt(0, 0, 0), CTebPunkt(0, 1, 0), CTebPunkt(1, 0, 0));
  EXPECT_EQ(flipped.SignedDist(CTebPunkt(0, 0, 5), d), 1);
  EXPECT_DOUBLE_EQ(d, -5);

  const CTebEbene oblique = OriginUV(CTebPunkt(0, 0, 0), CTebPunkt(2, 0, 0), CTebPunkt(1, 1, 0));
  // PointAt(1,1) is origin + u + v = (2,0,0) + (1,1,0) = (3,1,0), checked with tolerance 0.
  EXPECT_TRUE(PunktNear(oblique.PointAt(1, 1), 3, 1, 0, 0));
  double a = 0;
  double b = 0;
  EXPECT_EQ(oblique.GetUV(CTebPunkt(3, 1, 0), a, b), 1);
  EXPECT_DOUBLE_EQ(a, 1);
  EXPECT_DOUBLE_EQ(b, 1);
  // GetUV refuses a point 0.1 off the plane instead of projecting it.
  EXPECT_EQ(oblique.GetUV(CTebPunkt(3, 1, 0.1), a, b), 0);
  // ToLocal does not return span coordinates: for this plane it gives (3,1,0), not the (1,1) that
  // GetUV gave.
  EXPECT_EQ(oblique.ToLocal(CTebPunkt(3, 1, 0), local), 1);
  EXPECT_TRUE(PunktNear(local, 3, 1, 0));

  // Coordinate planes by axis index.
  const CTebEbene zx(1, CTebPunkt(1, 2, 3));
  EXPECT_TRUE(PunktNear(zx.u.Cross(zx.v), 0, 1, 0, 0));
  // Index 7 is accepted and gives the YZ plane, whose span cross product is +x.
  const CTebEbene yz(7, CTebPunkt(1, 2, 3));
  EXPECT_TRUE(PunktNear(yz.u.Cross(yz.v), 1, 0, 0, 0));
  CTebPunkt global;
  // Local (1,1,1) is added to the origin (1,2,3), giving (2,3,4).
  EXPECT_EQ(yz.ToGlobal(CTebPunkt(1, 1, 1), global), 1);
  EXPECT_TRUE(PunktNear(global, 2, 3, 4));
}

TEST(Ebene, DegeneratePlanesRefuseFrameOperations) {
  // Covers the default plane, nearly parallel spans, a zero span, coincident points, and NaN and
  // infinite input.
  const CTebEbene cases[] = {
      CTebEbene(),
      OriginUV(CTebPunkt(), CTebPunkt(1, 0, 0), CTebPunkt(2, 1e-7, 0)),
      OriginUV(CTebPunkt(), CTebPunkt(0, 0, 0), CTebPunkt(0, 1, 0)),
      ThroughPoints(CTebPunkt(1, 1, 1), CTebPunkt(1, 1, 1), CTebPunkt(2, 2, 2)),
      OriginUV(CTebPunkt(), CTebPunkt(NAN, 0, 0), CTebPunkt(0, 1, 0)),
      OriginUV(CTebPunkt(0, INFINITY, 0), CTebPunkt(1, 0, 0), CTebPunkt(0, 1, 0)),
  };
  for (const CTebEbene& plane : cases) {
    // out is prefilled with (9,9,9) so the final check shows that none of the refused calls wrote
    // to it.
    CTebPunkt out(9, 9, 9);
    double a = 0;
    double b = 0;
    EXPECT_EQ(plane.IsDegenerateFrame(), 1);
    EXPECT_EQ(plane.ToLocal(CTebPunkt(1, 2, 3), out), 0);
    EXPECT_EQ(plane.ToGlobal(CTebPunkt(1, 2, 3), out), 0);
    EXPECT_EQ(plane.GetUV(CTebPunkt(1, 2, 3), a, b), 0);
    EXPECT_EQ(plane.PiercePoint(Along(CTebPunkt(), CTebPunkt(0, 0, 1)), out), 0);
    EXPECT_TRUE(PunktNear(out, 9, 9, 9, 0));
  }
}

TEST(Ebene, PiercePointAndSides) {
  CTebPunkt p;
  // From (1,2,3) along (1,1,-1), z reaches 0 after three steps, at (4,5,0).
  EXPECT_EQ(kXY.PiercePoint(Along(CTebPunkt(1, 2, 3), CTebPunkt(1, 1, -1)), p), 1);
  EXPECT_TRUE(PunktNear(p, 4, 5, 0));
  EXPECT_EQ(kXY.PiercePoint(Along(CTebPunkt(1, 2, 3), CTebPunkt(1, 1, 0)), p), 0);  // parallel
  EXPECT_EQ(kXY.PiercePoint(Along(CTebPunkt(1, 2, 0), CTebPunkt(1, 1, 0)), p), 0);  // in the plane
  EXPECT_EQ(kXY.PiercePoint(Along(CTebPunkt(1, 2, 3), CTebPunkt(0, 0, 0)), p), 0);  // null line

  struct Case {
    CTebPunkt a;
    CTebPunkt b;
    int same;
  };
  // A point lying on the plane is not on the same side as a point above it.
  const Case cases[] = {
      {CTebPunkt(0, 0, 1), CTebPunkt(0, 0, 2), 1},
      {CTebPunkt(0, 0, 1), CTebPunkt(0, 0, -1), 0},
      {CTebPunkt(0, 0, 1), CTebPunkt(0, 0, 0), 0},
      {CTebPunkt(0, 0, 1), CTebPunkt(1, 0, 1), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(kXY.IsSameSide(c.a, c.b), c.same) << c.b.z;

  CTebGerade out;
  EXPECT_EQ(kXY.PerpendicularFrom(CTebPunkt(1, 2, 3), out), 1);
  EXPECT_TRUE(LineNear(out, CTebPunkt(1, 2, 3), CTebPunkt(1, 2, 0)));
  // A point already in the plane yields a null line rather than a failure.
  EXPECT_EQ(kXY.PerpendicularFrom(CTebPunkt(1, 2, 0), out), 1);
  EXPECT_EQ(out.IsNull(), 1);
  // The result runs one unit along the normal from the plane point at (1,2).
  EXPECT_EQ(kXY.NormalAt(1, 2, out), 1);
  EXPECT_TRUE(LineNear(out, CTebPunkt(1, 2, 0), CTebPunkt(1, 2, 1)));
}

TEST(Ebene, LinesAndAngles) {
  double angle = -1;
  EXPECT_EQ(kXY.AngleToGerade(Along(CTebPunkt(), CTebPunkt(1, 0, 1)), angle), 1);
  EXPECT_DOUBLE_EQ(angle, kGeoPi / 4);
  EXPECT_EQ(kXY.AngleToGerade(Along(CTebPunkt(0, 0, 1), CTebPunkt(1, 0, 0)), angle), 1);
  EXPECT_EQ(angle, 0);
  EXPECT_EQ(kXY.AngleToGerade(Along(CTebPunkt(0, 0, 1), CTebPunkt(0, 0, 3)), angle), 1);
  EXPECT_DOUBLE_EQ(angle, kGeoHalfPi);  // a perpendicular line: arcsin of 1, not NaN
  double d = 0;
  // The distance is signed: a line parallel to the plane at z = -2 gives -2.
  EXPECT_EQ(kXY.DistToGerade(Along(CTebPunkt(0, 0, -2), CTebPunkt(1, 0, 0)), d), 1);
  EXPECT_DOUBLE_EQ(d, -2);
  EXPECT_EQ(kXY.DistToGerade(Along(CTebPunkt(0, 0, -2), CTebPunkt(1, 0, 1)), d), 1);
  // A line that crosses the plane has distance 0.
  EXPECT_EQ(d, 0);

  struct Case {
    CTebEbene other;
    double angle;
  };
  // Per this table the plane angle is signed and can reach π: a parallel plane above gives -π/2,
  // the axis-2 plane gives π, and the flipped XY plane gives π/2.
  const Case planes[] = {
      {CTebEbene(0, CTebPunkt(0, 0, 5)), -kGeoHalfPi},
      {CTebEbene(2, CTebPunkt(0, 0, 0)), kGeoPi},
      {ThroughPoints(CTebPunkt(0, 0, 0), CTebPunkt(0, 1, 0), CTebPunkt(1, 0, 0)), kGeoHalfPi},
  };
  for (const Case& c : planes) {
    EXPECT_EQ(kXY.AngleToEbene(c.other, angle), 1);
    EXPECT_NEAR(angle, c.angle, 1e-12);
  }

  CTebGerade out;
  // Projection drops z: base (1,1,5) becomes (1,1,0) and direction (2,0,3) becomes (2,0,0), ending
  // at (3,1,0).
  EXPECT_EQ(kXY.ProjectGerade(Along(CTebPunkt(1, 1, 5), CTebPunkt(2, 0, 3)), out), 1);
  EXPECT_TRUE(LineNear(out, CTebPunkt(1, 1, 0), CTebPunkt(3, 1, 0)));
  // A direction along the normal projects to nothing, so the call fails.
  EXPECT_EQ(kXY.ProjectGerade(Along(CTebPunkt(1, 1, 5), CTebPunkt(0, 0, 3)), out), 0);

  EXPECT_EQ(kXY.IntersectionDir(CTebEbene(0, CTebPunkt(0, 0, 5)), out), 0);  // parallel planes
  // kXY and the axis-2 plane meet along a line parallel to y, so y carries the direction's whole
  // length.
  EXPECT_EQ(kXY.IntersectionDir(CTebEbene(2, CTebPunkt(3, 0, 0)), out), 1);
  EXPECT_EQ(out.direction.IsAxisParallel(), 1);
  EXPECT_NEAR(std::fabs(out.direction.y), out.direction.Length(), 1e-12);
}

TEST(Ebene, CutByPlaneAndMergeLines) {
  const CTebEbene square = OriginUV(CTebPunkt(), CTebPunkt(1, 0, 0), CTebPunkt(0, 1, 0));
  struct Case {
    CTebEbene q;
    CTebPunkt from;
    CTebPunkt to;
  };
  // The cut at x = 2 lies beyond the u span, yet CutByPlane still returns a segment for it.
  const Case cases[] = {
      {CTebEbene(2, CTebPunkt(0.5, 0, 0)), CTebPunkt(0.5, 0, 0), CTebPunkt(0.5, 1, 0)},
      {CTebEbene(2, CTebPunkt(2, 0, 0)), CTebPunkt(2, 0, 0), CTebPunkt(2, 1, 0)},
      {ThroughPoints(CTebPunkt(0.5, 0, 0), CTebPunkt(0, 0.5, 0), CTebPunkt(0.5, 0, 1)), CTebPunkt(0.5, 0, 0),
       CTebPunkt(0, 0.5, 0)},
  };
  for (const Case& c : cases) {
    CTebGerade out;
    ASSERT_EQ(square.CutByPlane(c.q, out), 1);
    EXPECT_TRUE(LineNear(out, c.from, c.to));
  }
  CTebGerade out;
  // A plane parallel to the square does not cut it, so CutByPlane returns 0.
  EXPECT_EQ(square.CutByPlane(CTebEbene(0, CTebPunkt(0, 0, 1)), out), 0);

  CTebGeradeArray lines;
  lines.Add(CTebGerade(CTebPunkt(0, 0, 0), CTebPunkt(1, 0, 0)));
  lines.Add(CTebGerade(CTebPunkt(3, 0, 0), CTebPunkt(4, 0, 0)));
  lines.Add(CTebGerade(CTebPunkt(1, 0, 0), CTebPunkt(2, 0, 0)));
  // Touching collinear pieces [0,1] and [1,2] merge into [0,2] in the first slot, while [3,4]
  // stays separate because of the gap.
  EXPECT_EQ(kXY.MergeGeraden(lines), 1);
  ASSERT_EQ(lines.GetSize(), 2);
  EXPECT_TRUE(LineNear(lines[0], CTebPunkt(0, 0, 0), CTebPunkt(2, 0, 0)));
  EXPECT_TRUE(LineNear(lines[1], CTebPunkt(3, 0, 0), CTebPunkt(4, 0, 0)));

  std::vector<CTebGerade> edges;
  // The prefilled entry does not survive: EdgeLines leaves exactly the four edges in the vector.
  edges.emplace_back();
  square.EdgeLines(edges);
  ASSERT_EQ(edges.size(), 4u);
  EXPECT_TRUE(LineNear(edges[2], CTebPunkt(1, 0, 0), CTebPunkt(1, 1, 0)));
  EXPECT_TRUE(LineNear(edges[3], CTebPunkt(0, 1, 0), CTebPunkt(1, 1, 0)));
}

TEST(Ebene, MovingThePlane) {
  CTebEbene plane(0, CTebPunkt(1, 0, 0));
  // RotateEbene moves the origin as well as the spans, so (1,0,0) turns to (0,1,0).
  EXPECT_EQ(plane.RotateEbene(0, 0, kGeoHalfPi), 1);
  EXPECT_TRUE(PunktNear(plane.origin, 0, 1, 0, 0));
  EXPECT_TRUE(PunktNear(plane.u, 0, 1, 0, 0));
  EXPECT_EQ(plane.TranslateEbene(CTebPunkt(1, 1, 1)), 1);
  EXPECT_TRUE(PunktNear(plane.origin, 1, 2, 1));
  // ScaleEbene scales origin and spans alike, so u doubles to (0,2,0).
  EXPECT_EQ(plane.ScaleEbene(2, 2, 2), 1);
  EXPECT_TRUE(PunktNear(plane.origin, 2, 4, 2));
  EXPECT_TRUE(PunktNear(plane.u, 0, 2, 0));
  CTebMatrix flat;
  flat.SetScale(1, 1, 1);
  flat.m[1][1] = 0;  // collapses u onto nothing
  // TransformEbene reports 0 for a degenerate result, yet the plane is still changed, as the next
  // check shows.
  EXPECT_EQ(plane.TransformEbene(flat), 0);
  EXPECT_EQ(plane.IsDegenerateFrame(), 1);
}

}  // namespace
