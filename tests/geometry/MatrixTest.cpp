/*
 * Exercises CTebMatrix through its public calls: Invert on identity, translation, singular,
 * near-singular and NaN matrices, the rotation setters with their snapping of tiny components, and
 * the order in which Rotate, Translate and Scale compose. SameMatrix compares all sixteen entries,
 * so a tolerance of 0 demands bit-exact results. Each test builds fresh matrices, so no state is
 * shared between cases.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/Matrix.h"
#include "tests/geometry/GeometryTestSupport.h"

using geotest::PunktNear;

namespace {

// Written as !(diff <= tol) so that a NaN in either matrix fails the comparison instead of
// slipping through.
bool SameMatrix(const CTebMatrix& a, const CTebMatrix& b, double tol) {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      if (!(std::fabs(a.m[i][j] - b.m[i][j]) <= tol)) return false;
    }
  }
  return true;
}

TEST(Matrix, Inversion) {
  CTebMatrix identity;
  CTebMatrix inverse;
  // Invert returns 1 on success and 0 when it refuses; a default CTebMatrix must invert exactly to
  // itself.
  EXPECT_EQ(identity.Invert(inverse), 1);
  EXPECT_TRUE(SameMatrix(inverse, identity, 0));

  CTebMatrix move;
  move.SetTranslation(1, 2, 3);
  EXPECT_EQ(move.Invert(inverse), 1);
  CTebMatrix back;
  back.SetTranslation(-1, -2, -3);
  // The inverse of the translation (1,2,3) must be exactly the translation (-1,-2,-3), with no
  // rounding at all.
  EXPECT_TRUE(SameMatrix(inverse, back, 0));

  CTebMatrix zeroRow;
  zeroRow.m[1][0] = zeroRow.m[1][1] = zeroRow.m[1][2] = zeroRow.m[1][3] = 0;
  // Zeroing the whole of row 1 makes the matrix singular, so Invert must report 0.
  EXPECT_EQ(zeroRow.Invert(inverse), 0);

  CTebMatrix tiny;
  tiny.SetScale(1, 1, 1);
  tiny.m[2][2] = 1e-16;
  // A pivot of 1e-16 is treated as singular rather than inverted into a huge scale.
  EXPECT_EQ(tiny.Invert(inverse), 0);

  CTebMatrix nan;
  nan.m[0][1] = NAN;
  EXPECT_EQ(nan.Invert(inverse), 0);

  // Full pivoting with row and column exchanges.
  CTebMatrix mixed;
  const double values[4][4] = {{0, 2, 0, 1}, {3, 0, 1, 0}, {0, 1, 4, 2}, {0, 0, 0, 1}};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) mixed.m[i][j] = values[i][j];
  }
  // Row 0 starts with 0, so the first pivot has to come from another row or column; both products
  // must then give the identity within 1e-14.
  ASSERT_EQ(mixed.Invert(inverse), 1);
  EXPECT_TRUE(SameMatrix(mixed.Multiply(inverse), identity, 1e-14));
  EXPECT_TRUE(SameMatrix(inverse.Multiply(mixed), identity, 1e-14));
}

TEST(Matrix, RotationsSnapTinyComponents) {
  CTebMatrix m;
  m.Rotate(0, 0, kGeoHalfPi);
  const CTebPunkt p = m.Transform(CTebPunkt(1, 0, 0));
  EXPECT_EQ(p.x, 0.0);  // 6.1e-17 snapped to exactly 0
  EXPECT_EQ(p.y, 1.0);
  EXPECT_EQ(p.z, 0.0);

  CTebMatrix unchanged;
  unchanged.Rotate(5e-7, 0, 0);
  // An angle as small as 5e-7 must leave the matrix exactly equal to a default one.
  EXPECT_TRUE(SameMatrix(unchanged, CTebMatrix(), 0));

  // The rotation about z acts first, then y, then x.
  CTebMatrix xyz;
  xyz.Rotate(kGeoHalfPi, kGeoHalfPi, kGeoHalfPi);
  EXPECT_TRUE(PunktNear(xyz.Transform(CTebPunkt(1, 0, 0)), 0, 0, 1, 1e-15));
  EXPECT_TRUE(PunktNear(xyz.Transform(CTebPunkt(0, 1, 0)), 0, -1, 0, 1e-15));

  CTebMatrix r;
  r.SetRotationX(kGeoHalfPi);
  EXPECT_TRUE(PunktNear(r.Transform(CTebPunkt(0, 1, 0)), 0, 0, 1));
  r.SetRotationY(kGeoHalfPi);
  EXPECT_TRUE(PunktNear(r.Transform(CTebPunkt(0, 0, 1)), 1, 0, 0));
}

TEST(Matrix, ScaleAndTranslateComposeInTheMatrixFrame) {
  CTebMatrix s;
  s.SetScale(2, 0, 3);
  // A zero scale factor leaves y unchanged (1 stays 1) instead of collapsing it.
  EXPECT_TRUE(PunktNear(s.Transform(CTebPunkt(1, 1, 1)), 2, 1, 3, 0));

  CTebMatrix m;
  m.Rotate(0, 0, kGeoHalfPi);
  m.Translate(1, 0, 0);  // M = R·T: moves first, then rotates
  EXPECT_TRUE(PunktNear(m.Transform(CTebPunkt(0, 0, 0)), 0, 1, 0));
  CTebMatrix t;
  t.Translate(CTebPunkt(1, 2, 3));
  t.Scale(2, 2, 2);
  // Translate then Scale: (1,1,1) is first scaled to (2,2,2), then moved by (1,2,3) to (3,4,5),
  // the same right-to-left order as R·T above.
  EXPECT_TRUE(PunktNear(t.Transform(CTebPunkt(1, 1, 1)), 3, 4, 5));
}

}  // namespace
