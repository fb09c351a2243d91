/*
 * Checks the point and vector classes (CTebPunkt, CTebDPunkt, CTebVektor). Comparisons use a
 * tolerance of about one millionth per component. The checks cover null-vector refusals, the
 * factor found by the multiple tests, arithmetic and the type codes of results, and dimetric
 * projection. Methods report success as 1 or 0 and write their out-parameters only on success.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/GeoObjekt.h"
#include "tests/geometry/GeometryTestSupport.h"

using geotest::PunktNear;

namespace {

// A difference of 1e-6 in one component still counts as equal, 1.1e-6 does not. With NaN every
// comparison is false, so both IsEqual and IsNotEqual give 0. The loop therefore checks IsNotEqual
// only for finite cases.
TEST(Punkt, EqualityWithinOneMillionth) {
  struct Case {
    CTebPunkt other;
    int equal;
  };
  const CTebPunkt p(1, 2, 3);
  const Case cases[] = {
      {CTebPunkt(1.000001, 2, 3), 1},
      {CTebPunkt(1.0000011, 2, 3), 0},
      {CTebPunkt(1, 2, 3 - 0.9e-6), 1},
      {CTebPunkt(1, 2.00001, 3), 0},
      {CTebPunkt(NAN, 2, 3), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(p.IsEqual(c.other), c.equal) << c.other.x << " " << c.other.y << " " << c.other.z;
    if (!std::isnan(c.other.x)) {
      EXPECT_EQ(p.IsNotEqual(c.other), 1 - c.equal);
    }
  }
  EXPECT_EQ(p.IsNotEqual(CTebPunkt(NAN, 2, 3)), 0);  // NaN neither equals nor exceeds the tolerance
}

// A point counts as axis-parallel when at least two components are within the tolerance of zero:
// (5,0,0) and (0,1e-7,3) pass, (1,1,0) does not.
TEST(Punkt, AxisParallelCountsSmallComponents) {
  struct Case {
    CTebPunkt p;
    int parallel;
  };
  const Case cases[] = {{CTebPunkt(0, 0, 0), 1}, {CTebPunkt(5, 0, 0), 1}, {CTebPunkt(0, 1e-7, 3), 1},
                        {CTebPunkt(1, 1, 0), 0}, {CTebPunkt(1, 1, 1), 0}};
  for (const Case& c : cases) EXPECT_EQ(c.p.IsAxisParallel(), c.parallel) << c.p.x << " " << c.p.y << " " << c.p.z;
}

// The factor t comes from the first component of d above the tolerance. For d = (1e-7,2,0) and p =
// (0,4,0), x is skipped and t = 4/2 = 2. t is written even when p then fails the check, as in the
// second case. For d = (1,2,0) and p = (0,4,0), x gives t = 0 and the y check fails. When no
// component exceeds the tolerance but d is not null, the largest one (z: 4e-7/8e-7) gives 0.5.
TEST(Punkt, MultipleTakesFactorFromFirstSignificantComponent) {
  struct Case {
    CTebPunkt d;
    CTebPunkt p;
    double tol;  // 0: IsMultipleOf
    int result;
    double t;
  };
  const Case cases[] = {
      {CTebPunkt(1e-7, 2, 0), CTebPunkt(0, 4, 0), 0, 1, 2},
      {CTebPunkt(1e-7, 2, 0), CTebPunkt(1, 4, 0), 0, 0, 2},
      {CTebPunkt(1, 2, 0), CTebPunkt(2, 4.005, 0), 0.01, 1, 2},
      {CTebPunkt(1, 2, 0), CTebPunkt(0, 4, 0), 0.01, 0, 0},
      {CTebPunkt(0, 0, -2), CTebPunkt(0, 0, 3), 0, 1, -1.5},
      // Longer than the tolerance, but no component above it: the largest one gives the factor.
      {CTebPunkt(6e-7, 6e-7, 8e-7), CTebPunkt(3e-7, 3e-7, 4e-7), 0, 1, 0.5},
  };
  for (const Case& c : cases) {
    double t = -99;
    const int r = c.tol > 0 ? c.d.IsMultipleWithin(c.p, t, c.tol) : c.d.IsMultipleOf(c.p, t);
    EXPECT_EQ(r, c.result) << c.d.x << " " << c.d.y << " " << c.d.z;
    EXPECT_DOUBLE_EQ(t, c.t);
  }
  double t = -99;
  EXPECT_EQ(CTebPunkt(1e-7, 0, 0).IsMultipleOf(CTebPunkt(1, 0, 0), t), 0);  // a null direction writes nothing
  EXPECT_EQ(t, -99);
}

// (1,2,3)×(4,5,6) = (-3,6,-3), and the dot product is 4+10+18 = 32. The length of (3,4,0) is 5,
// halved to 2.5. Swapping two rows of the identity turns Det3 from 1 to -1. The in-place
// operations return the point itself so they chain: (5,7,9)·2 − (10,14,18) = 0.
TEST(Punkt, ArithmeticKeepsTheClassesOfItsResults) {
  const CTebPunkt a(1, 2, 3);
  const CTebPunkt b(4, 5, 6);
  EXPECT_EQ(a.AddPunkt(b).GetTypeCode(), kGeoTypePunkt);
  EXPECT_EQ(a.Sub(b).GetTypeCode(), kGeoTypeVektor);
  EXPECT_TRUE(PunktNear(a.Cross(b), -3, 6, -3));
  EXPECT_TRUE(PunktNear(a.MulPunkt(b), 4, 10, 18));
  EXPECT_TRUE(PunktNear(a.Scaled(2), 2, 4, 6));
  EXPECT_EQ(a.Dot(b), 32);
  EXPECT_DOUBLE_EQ(a.DistTo(b), std::sqrt(27.0));
  EXPECT_DOUBLE_EQ(CTebPunkt(3, 4, 0).ScaledLength(0.5), 2.5);
  EXPECT_EQ(Det3(CTebPunkt(1, 0, 0), CTebPunkt(0, 1, 0), CTebPunkt(0, 0, 1)), 1);
  EXPECT_EQ(Det3(CTebPunkt(0, 1, 0), CTebPunkt(1, 0, 0), CTebPunkt(0, 0, 1)), -1);
  CTebPunkt c(a);
  c.AddInPlace(b).ScaleInPlace(2).SubInPlace(CTebPunkt(10, 14, 18));
  EXPECT_TRUE(PunktNear(c, 0, 0, 0));
}

// Constructing from another class gives the object the constructed class's type code. Assignment
// through a CTebPunkt reference copies only coordinates, so the vector keeps its own code. The
// weight w is compared with the same tolerance and is ignored against a plain point; SubPunkt
// keeps w.
TEST(Punkt, CopiesSetTheirOwnTypeCodeAndAssignmentKeepsIt) {
  const CTebDPunkt d(1, 2, 3, 0.5);
  EXPECT_EQ(d.GetTypeCode(), kGeoTypeDPunkt);
  const CTebPunkt sliced(d);  // the point copy constructor
  EXPECT_EQ(sliced.GetTypeCode(), kGeoTypePunkt);
  const CTebVektor v(d);
  EXPECT_EQ(v.GetTypeCode(), kGeoTypeVektor);
  CTebVektor assigned;
  assigned = CTebVektor(7, 8, 9);
  static_cast<CTebPunkt&>(assigned) = CTebPunkt(1, 1, 1);
  EXPECT_EQ(assigned.GetTypeCode(), kGeoTypeVektor);
  EXPECT_TRUE(PunktNear(assigned, 1, 1, 1));
  CTebDPunkt e;
  e.Assign(d);
  EXPECT_EQ(e.w, 0.5);
  EXPECT_EQ(e.IsEqual(CTebDPunkt(1, 2, 3, 0.5000005)), 1);
  EXPECT_EQ(e.IsEqual(CTebDPunkt(1, 2, 3, 0.51)), 0);
  EXPECT_EQ(e.IsEqual(CTebPunkt(1, 2, 3)), 1);  // against a point only x, y, z count
  EXPECT_EQ(d.SubPunkt(CTebPunkt(1, 1, 1)).w, 0.5);
}

// A partner shorter than the tolerance makes AngleTo return 0 and leaves angle untouched. Opposite
// vectors give π. SetLength scales (3,4,0) by 2 to length 10. It refuses a target length at or
// below the tolerance, and it refuses a null vector, leaving it unchanged.
TEST(Punkt, AngleAndLengthRefuseNullVectors) {
  double angle = -1;
  EXPECT_EQ(CTebPunkt(1, 0, 0).AngleTo(CTebPunkt(0, 0, 1e-7), angle), 0);
  EXPECT_EQ(angle, -1);
  EXPECT_EQ(CTebPunkt(1, 0, 0).AngleTo(CTebPunkt(-2, 0, 0), angle), 1);
  EXPECT_DOUBLE_EQ(angle, kGeoPi);
  // Parallel vectors whose rounded cosine exceeds 1 still give 0, not NaN.
  const CTebPunkt skewed(0.1, 0.7, 0.3);
  EXPECT_EQ(skewed.AngleTo(skewed.Scaled(3), angle), 1);
  EXPECT_FALSE(std::isnan(angle));
  EXPECT_LE(angle, 1e-7);

  CTebPunkt p(3, 4, 0);
  EXPECT_EQ(p.SetLength(10), 1);
  EXPECT_TRUE(PunktNear(p, 6, 8, 0));
  EXPECT_EQ(p.SetLength(1e-7), 0);
  CTebPunkt null(0, 1e-7, 0);
  EXPECT_EQ(null.SetLength(5), 0);
  EXPECT_TRUE(PunktNear(null, 0, 1e-7, 0, 0));
}

// The expected images: x goes to (cos 7°, −sin 7°), y to 0.7·(cos 42°, sin 42°) and z to (0,1,0).
// Every result has z = 0.
TEST(Punkt, DimetricProjection) {
  struct Case {
    CTebPunkt in;
    CTebPunkt out;
  };
  // The 7° and 42° axis angles converted to radians.
  const double d7 = 7 * kGeoPi / 180;
  const double d42 = 42 * kGeoPi / 180;
  const Case cases[] = {
      {CTebPunkt(1, 0, 0), CTebPunkt(std::cos(d7), -std::sin(d7), 0)},
      {CTebPunkt(0, 1, 0), CTebPunkt(0.7 * std::cos(d42), 0.7 * std::sin(d42), 0)},
      {CTebPunkt(0, 0, 1), CTebPunkt(0, 1, 0)},
  };
  for (const Case& c : cases) {
    CTebPunkt p(c.in);
    p.DimetricProject();
    EXPECT_TRUE(PunktNear(p, c.out));
  }
}

}  // namespace
