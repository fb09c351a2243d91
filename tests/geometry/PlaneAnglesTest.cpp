/*
 * Tests the in-plane operations on vectors, points and lines, where a CTebEbene supplies the frame
 * and its normal fixes which turn counts as counter-clockwise. kXY is the XY coordinate plane
 * through the origin, built from axis index 0. Each operation returns 1 on success and 0 when the
 * input has no direction within the plane or the plane is degenerate, and several checks also look
 * at what the out-parameter holds after a refusal.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/Ebene.h"
#include "geometry/PlaneAngles.h"
#include "tests/geometry/GeometryTestSupport.h"

using geotest::LineNear;
using geotest::PunktNear;

namespace {

const CTebEbene kXY(0, CTebPunkt(0, 0, 0));

TEST(PlaneAngles, AngleXY) {
  struct Case {
    double x, y, angle;
  };
  const Case cases[] = {
      {1, 0, 0},
      {0, 1, 1.5707963267948966},
      {-1, 0, kGeoPi},
      {0, -1, 4.71238898038469},
      {1, -1, 7 * kGeoPi / 4},
      {-1, -1, 5 * kGeoPi / 4},
      {-1, 1, 3 * kGeoPi / 4},
      {0, 0, 0},
      {-0.0, 0, 0},
      {NAN, NAN, 0},
  };
  // The origin, -0.0 and NaN input all give 0 rather than NaN or a negative angle.
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(AngleXY(c.x, c.y), c.angle) << c.x << " " << c.y;
}

TEST(PlaneAngles, DirectionsInPlanes) {
  double angle = -1;
  // A vector along the normal has no direction in the plane, so AngleIn fails and leaves angle at
  // -1.
  EXPECT_EQ(CTebVektor(0, 0, 5).AngleIn(angle, kXY), 0);
  EXPECT_EQ(angle, -1);
  EXPECT_EQ(CTebVektor(1, 1, 5).AngleIn(angle, kXY), 1);
  EXPECT_DOUBLE_EQ(angle, kGeoPi / 4);
  // Swapping the spans flips the normal and makes +y the plane's u axis, so +x lies a quarter turn
  // from it and +y gives 0.
  const CTebEbene swapped(CTebVektor(0, 0, 0), CTebVektor(0, 1, 0), CTebVektor(1, 0, 0));  // normal −z
  EXPECT_EQ(CTebVektor(1, 0, 0).AngleIn(angle, swapped), 1);
  EXPECT_DOUBLE_EQ(angle, kGeoHalfPi);
  EXPECT_EQ(CTebVektor(0, 1, 0).AngleIn(angle, swapped), 1);
  EXPECT_EQ(angle, 0);
  EXPECT_EQ(CTebVektor(1, 0, 0).AngleIn(angle, CTebEbene()), 0);

  struct Turn {
    CTebVektor to;
    int code;
  };
  // From +x, a turn toward +y and both collinear targets give code 0, while any turn toward -y,
  // even by 1e-3, gives 2.
  const Turn turns[] = {{CTebVektor(0, 1, 0), 0}, {CTebVektor(0, -1, 0), 2}, {CTebVektor(-1, 0, 0), 0},
                        {CTebVektor(1, 0, 0), 0}, {CTebVektor(1, -1e-3, 0), 2}};
  for (const Turn& t : turns) {
    int code = -1;
    EXPECT_EQ(CTebVektor(1, 0, 0).TurnDirection(t.to, code, kXY), 1);
    EXPECT_EQ(code, t.code) << t.to.x << " " << t.to.y;
  }
  int code = -1;
  // A target along the normal cannot be classified, so the call returns 0.
  EXPECT_EQ(CTebVektor(1, 0, 0).TurnDirection(CTebVektor(0, 0, 1), code, kXY), 0);

  CTebVektor out;
  // The sign of the length picks the side: +3 gives (0,3,0) on the left, -3 gives (0,-3,0) on the
  // right.
  EXPECT_EQ(CTebVektor(2, 0, 0).PerpendicularIn(out, 3, kXY), 1);
  EXPECT_TRUE(PunktNear(out, 0, 3, 0));
  EXPECT_EQ(CTebVektor(2, 0, 0).PerpendicularIn(out, -3, kXY), 1);
  EXPECT_TRUE(PunktNear(out, 0, -3, 0));
  EXPECT_EQ(CTebVektor(2, 0, 0).PerpendicularIn(out, 0, kXY), 0);
  EXPECT_TRUE(PunktNear(out, 0, -2, 0));  // turned, with its old length

  CTebVektor d(1, 0, 0);
  d.RotateIn(kGeoHalfPi, CTebEbene(0, CTebPunkt(5, 5, 5)));
  EXPECT_TRUE(PunktNear(d, 0, 1, 0));
  CTebVektor normal(0, 0, 2);
  // An in-plane rotation keeps the normal component, so a pure normal vector stays exactly
  // (0,0,2).
  normal.RotateIn(1, kXY);
  EXPECT_TRUE(PunktNear(normal, 0, 0, 2, 0));
  CTebVektor lifted(1, 0, 3);
  lifted.RotateIn(kGeoPi, kXY);
  EXPECT_TRUE(PunktNear(lifted, -1, 0, 3));
  CTebPunkt p(2, 1, 7);
  // The offset (1,0) from the centre turns to (0,1), giving (1,2); z stays 7 although the centre
  // has z 0.
  p.RotateAboutIn(CTebPunkt(1, 1, 0), kGeoHalfPi, kXY);
  EXPECT_TRUE(PunktNear(p, 1, 2, 7));
}

TEST(PlaneAngles, LinesInPlanes) {
  const CTebGerade xLine(CTebVektor(0, 0, 0), CTebVektor(1, 0, 0));
  // Opposite directions still count as parallel.
  EXPECT_EQ(xLine.IsParallelIn(CTebGerade(CTebVektor(0, 5, 0), CTebVektor(-1, 0, 0)), kXY), 1);
  EXPECT_EQ(xLine.IsParallelIn(CTebGerade(CTebVektor(0, 5, 0), CTebVektor(1, 1, 0)), kXY), 0);
  EXPECT_EQ(xLine.IsPerpendicularIn(CTebGerade(CTebVektor(0, 5, 0), CTebVektor(0, 3, 0)), kXY), 1);
  // A line along the normal has no in-plane direction, so it is not reported as perpendicular.
  EXPECT_EQ(xLine.IsPerpendicularIn(CTebGerade(CTebVektor(0, 5, 0), CTebVektor(0, 0, 1)), kXY), 0);

  CTebGerade out;
  EXPECT_EQ(xLine.OffsetParallel(out, 2, kXY), 1);
  EXPECT_TRUE(LineNear(out, CTebPunkt(0, 2, 0), CTebPunkt(1, 2, 0)));
  EXPECT_EQ(xLine.OffsetParallel(out, -2, CTebEbene(0, CTebPunkt(9, 9, 9))), 1);  // the plane's origin is irrelevant
  EXPECT_TRUE(LineNear(out, CTebPunkt(0, -2, 0), CTebPunkt(1, -2, 0)));
  // A line along the normal cannot be offset within the plane.
  EXPECT_EQ(CTebGerade(CTebVektor(0, 0, 0), CTebVektor(0, 0, 1)).OffsetParallel(out, 2, kXY), 0);

  EXPECT_EQ(xLine.PerpendicularSegment(out, 0.5, 3, kXY), 1);
  EXPECT_TRUE(LineNear(out, CTebPunkt(0.5, 0, 0), CTebPunkt(0.5, 3, 0)));
  // A zero length is refused.
  EXPECT_EQ(xLine.PerpendicularSegment(out, 0.5, 0, kXY), 0);

  CTebGerade turned(CTebPunkt(0, 0, 0), CTebPunkt(2, 0, 0));
  // The parameter 0.5 picks the midpoint (1,0,0) of this two-unit line as the pivot, so the line
  // turns into (1,-1,0)–(1,1,0).
  turned.RotateAbout(0.5, kGeoHalfPi, kXY);
  EXPECT_TRUE(LineNear(turned, CTebPunkt(1, -1, 0), CTebPunkt(1, 1, 0)));
}

}  // namespace
