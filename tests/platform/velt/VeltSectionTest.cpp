#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/velt/detail/Outline.h"
#include "platform/velt/velt.h"

namespace {

using velt::detail::Axis;

constexpr double kPi = 3.14159265358979323846;

velt::ProfileInput Profile(int type, double hs, double ts, double b, double t, std::vector<double> radii) {
  velt::ProfileInput in;
  in.type = type;
  in.hs = hs;
  in.ts = ts;
  in.bo = in.bu = b;
  in.to = in.tu = t;
  in.radii = std::move(radii);
  return in;
}

velt::SectionValues Calc(const velt::ProfileInput& in) {
  velt::SectionValues v;
  std::string message;
  EXPECT_EQ(velt::Calculate(in, v, message), VELT_OK) << message;
  return v;
}

::testing::AssertionResult Within(double actual, double expected, double relative) {
  if (std::fabs(actual - expected) <= relative * std::fabs(expected)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is not within " << relative * 100 << " % of " << expected;
}

// Published catalogue values of rolled sections (dimensions after EN 10365 and EN 10056-1, in cm as the
// profile export holds them: hs the clear web height; the UPN's flange thickness halfway between web and
// tip, 11.5 mm at b/2 less 8 % of half the web). Iz, Wz, Wpl,z and It are checked where the tables give them.
TEST(VeltSection, RolledProfilesMatchTheCatalogueWithinHalfAPercent) {
  struct Case {
    const char* name;
    velt::ProfileInput in;
    double A, Iy, Wy, Wply, Iz, Wz, Wplz, It;  // 0: not checked
  };
  const Case cases[] = {
      {"IPE 300", Profile(VELT_TYPE_I, 27.86, 0.71, 15, 1.07, {1.5, 1.5, 0, 0}), 53.81, 8356, 557.1, 628.4, 603.8,
       80.50, 125.2, 20.12},
      {"HEB 200", Profile(VELT_TYPE_I, 17, 0.9, 20, 1.5, {1.8}), 78.08, 5696, 569.6, 642.5, 2003, 200.3, 305.8,
       59.28},
      {"UPN 200", Profile(VELT_TYPE_CHANNEL, 17.768, 0.85, 7.5, 1.116, {1.15, 0.6}), 32.2, 1910, 191, 228,
       148, 27.0, 51.8, 11.9},
      {"L 100x10", Profile(VELT_TYPE_ANGLE, 9, 1.0, 10, 1.0, {1.2, 0.6}), 19.2, 177, 24.6, 0, 177, 24.6, 0, 6.97},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const velt::SectionValues v = Calc(c.in);
    const std::pair<double, double> checks[] = {{v.A, c.A},   {v.Iy, c.Iy}, {v.Wy, c.Wy}, {v.Wply, c.Wply},
                                                {v.Iz, c.Iz}, {v.Wz, c.Wz}, {v.Wplz, c.Wplz}, {v.It, c.It}};
    for (const auto& [actual, expected] : checks) {
      if (expected != 0) {
        EXPECT_TRUE(Within(actual, expected, 0.005));
      }
    }
  }
}

// The export's cm values carry rounding noise: UPN 300's clear web height 30 - 2 * 1.56 cm and its flanges give
// a height just above 300 mm, which must still take the 8 % flange slope of the channels up to 300 mm; UPN 320
// takes 5 %. Published values (ArcelorMittal sales programme, EN 10365:2017 dimensions) of Iz, Wel,z and Wpl,z;
// the flange thickness is the export's, halfway between web and tip.
TEST(VeltSection, ChannelsAtTheSlopeBoundKeepTheirSlope) {
  struct Case {
    const char* name;
    velt::ProfileInput in;
    double Iz, Wz, Wplz;
  };
  const double upn300 = 1.6 - 0.08 * 0.5, upn320 = 1.75;
  const Case cases[] = {
      {"UPN 300", Profile(VELT_TYPE_CHANNEL, 30 - upn300 - upn300, 1.0, 10, upn300, {1.6, 0.8}), 495, 67.8, 130},
      {"UPN 320", Profile(VELT_TYPE_CHANNEL, 32 - upn320 - upn320, 1.4, 10, upn320, {1.75, 0.875}), 597, 80.6, 152},
  };
  EXPECT_GT(cases[0].in.hs * 10 + cases[0].in.to * 10 + cases[0].in.tu * 10, 300.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const velt::SectionValues v = Calc(c.in);
    EXPECT_TRUE(Within(v.Iz, c.Iz, 0.005));
    EXPECT_TRUE(Within(v.Wz, c.Wz, 0.005));
    EXPECT_TRUE(Within(v.Wplz, c.Wplz, 0.005));
  }
}

// A rolled I-section against the closed forms with root radii: A = 2 b tf + (h - 2 tf) tw + (4 - pi) r² and
// Wpl,y = tw h²/4 + (b - tw)(h - tf) tf + (4 - pi)/2 r² (h - 2 tf) + (3 pi - 10)/3 r³; without radii also
// Iy and Iz of the three plates. A channel without a toe radius has parallel flanges: the same A, Iy and
// Wpl,y as the I-section without radii.
TEST(VeltSection, ISectionsAndChannelsMatchTheirClosedForms) {
  const double h = 450, b = 190, tw = 9.4, tf = 14.6;
  const double hs = (h - 2 * tf) / 10;
  const velt::SectionValues channel = Calc(Profile(VELT_TYPE_CHANNEL, hs, tw / 10, b / 10, tf / 10, {}));
  EXPECT_TRUE(Within(channel.A * 100, 2 * b * tf + (h - 2 * tf) * tw, 1e-12));
  EXPECT_TRUE(Within(channel.Iy * 1e4, (b * h * h * h - (b - tw) * std::pow(h - 2 * tf, 3)) / 12, 1e-12));
  EXPECT_TRUE(Within(channel.Wply * 1e3, tw * h * h / 4 + (b - tw) * (h - tf) * tf, 1e-9));
  EXPECT_DOUBLE_EQ(channel.h, h);
  for (double r : {0.0, 21.0}) {
    SCOPED_TRACE(r);
    const velt::SectionValues v = Calc(Profile(VELT_TYPE_I, hs, tw / 10, b / 10, tf / 10, {r / 10}));
    const double area = 2 * b * tf + (h - 2 * tf) * tw + (4 - kPi) * r * r;
    const double wply = tw * h * h / 4 + (b - tw) * (h - tf) * tf + (4 - kPi) / 2 * r * r * (h - 2 * tf) +
                        (3 * kPi - 10) / 3 * r * r * r;
    EXPECT_TRUE(Within(v.A * 100, area, 1e-12));
    EXPECT_TRUE(Within(v.Wply * 1e3, wply, 1e-9));
    if (r == 0) {
      EXPECT_TRUE(Within(v.Iy * 1e4, (b * h * h * h - (b - tw) * std::pow(h - 2 * tf, 3)) / 12, 1e-12));
      EXPECT_TRUE(Within(v.Iz * 1e4, (2 * tf * b * b * b + (h - 2 * tf) * tw * tw * tw) / 12, 1e-12));
      EXPECT_TRUE(Within(v.Wplz * 1e3, tf * b * b / 2 + (h - 2 * tf) * tw * tw / 4, 1e-9));
    }
  }
}

// Four quarter arcs make a circle: area, second moment, elastic and plastic modulus of a disc test the arcs'
// integrals, their extents and the cut through them.
TEST(VeltSection, ArcsIntegrateAndCutExactly) {
  const double radius = 7;
  std::vector<velt::detail::Corner> square = {
      {-radius, -radius, radius}, {radius, -radius, radius}, {radius, radius, radius}, {-radius, radius, radius}};
  velt::detail::Boundary circle;
  std::string error;
  ASSERT_TRUE(velt::detail::RoundCorners(square, circle, error)) << error;
  const velt::detail::Moments m = velt::detail::Integrate(circle);
  EXPECT_TRUE(Within(m.area, kPi * radius * radius, 1e-14));
  EXPECT_TRUE(Within(m.zz, kPi * std::pow(radius, 4) / 4, 1e-14));
  EXPECT_NEAR(m.sy, 0, 1e-10);
  EXPECT_NEAR(m.yz, 0, 1e-10);
  double lo = 0, hi = 0;
  velt::detail::Extent(circle, Axis::Y, lo, hi);
  EXPECT_DOUBLE_EQ(lo, -radius);
  EXPECT_DOUBLE_EQ(hi, radius);
  EXPECT_TRUE(Within(velt::detail::PlasticModulus(circle, Axis::Z), 4 * std::pow(radius, 3) / 3, 1e-9));
  // The cap above z = radius / 2: a circular segment.
  const double cap = radius * radius * (kPi / 3 - std::sqrt(3.0) / 4);
  EXPECT_TRUE(Within(velt::detail::Integrate(velt::detail::KeepAtLeast(circle, Axis::Z, radius / 2)).area, cap, 1e-12));
}

// Npl = A fy, Mpl = Wpl fy, Qpl = Av fy / sqrt(3) with gamma_M0 = 1; Av,z of a rolled I-section
// A - 2 b tf + (tw + 2 r) tf; fy by grade and the thickest plate.
TEST(VeltSection, PlasticValuesFollowTheFormulasAndTheGrade) {
  velt::ProfileInput ipe = Profile(VELT_TYPE_I, 27.86, 0.71, 15, 1.07, {1.5});
  struct Case {
    const char* grade;
    double flange;  // cm
    double fy;
  };
  for (const Case& c : {Case{"", 1.07, 235}, Case{"S355J2", 1.07, 355}, Case{"S355", 4.5, 335},
                        Case{"s460", 1.07, 460}}) {
    SCOPED_TRACE(c.grade);
    velt::ProfileInput in = ipe;
    in.grade = c.grade;
    in.to = in.tu = c.flange;
    in.hs = 30 - 2 * c.flange;
    const velt::SectionValues v = Calc(in);
    const double b = 150, tw = 7.1, tf = c.flange * 10, r = 15;
    const double av = v.A * 100 - 2 * b * tf + (tw + 2 * r) * tf;
    EXPECT_EQ(v.fy, c.fy);
    EXPECT_NEAR(v.Npl, v.A * 100 * c.fy / 1e3, 1e-9);
    EXPECT_NEAR(v.Mply, v.Wply * 1e3 * c.fy / 1e6, 1e-9);
    EXPECT_NEAR(v.Mplz, v.Wplz * 1e3 * c.fy / 1e6, 1e-9);
    EXPECT_NEAR(v.Avz * 100, av, 1e-9);
    EXPECT_NEAR(v.Qplz, av * c.fy / std::sqrt(3.0) / 1e3, 1e-9);
    EXPECT_NEAR(v.Qply, (v.A * 100 - (300 - 2 * tf) * tw) * c.fy / std::sqrt(3.0) / 1e3, 1e-9);
  }
  // IPE 300 in S235: Av,z = 25.68 cm², Mpl,y = 147.7 kNm, Npl = 1264 kN.
  const velt::SectionValues v = Calc(ipe);
  EXPECT_TRUE(Within(v.Avz, 25.68, 0.005));
  EXPECT_TRUE(Within(v.Mply, 147.7, 0.005));
  EXPECT_TRUE(Within(v.Npl, 1264, 0.005));
}

TEST(VeltSection, YieldStrengthFollowsTable31) {
  struct Case {
    const char* grade;
    double t;
    double fy;
  };
  const Case cases[] = {{"S235", 40, 235},   {"S235", 40.5, 215}, {"S275", 12, 275},   {"S275", 80, 255},
                        {"S355K2", 16, 355}, {"S420N", 60, 390},  {"S450", 20, 440},   {"S460", 41, 430},
                        {"S460", 80.5, 0},   {"S355", 0, 0},      {"S3555", 10, 0},    {"S500", 10, 0},
                        {"St37", 10, 0},     {"", 10, 235},
                        // rounding noise of a thickness at a bound stays on the bound's side
                        {"S235", 40 + 1e-11, 235}, {"S235", 80 + 1e-11, 215}};
  for (const Case& c : cases) EXPECT_EQ(velt::YieldStrength(c.grade, c.t), c.fy) << c.grade << " " << c.t;
}

TEST(VeltSection, InputsWithoutAShapeGiveACodeAndAMessage) {
  struct Case {
    const char* what;
    velt::ProfileInput in;
    int code;
    const char* message;
  };
  velt::ProfileInput noRadiusRoom = Profile(VELT_TYPE_I, 27.86, 0.71, 15, 1.07, {8});
  velt::ProfileInput badGrade = Profile(VELT_TYPE_I, 27.86, 0.71, 15, 1.07, {1.5});
  badGrade.grade = "S999";
  const Case cases[] = {
      {"no dimensions", velt::ProfileInput(), VELT_BAD_DIMENSIONS, "the I-section needs"},
      {"web wider than the flange", Profile(VELT_TYPE_I, 27.86, 16, 15, 1.07, {}), VELT_BAD_DIMENSIONS,
       "the I-section needs"},
      {"radius beyond the flange", noRadiusRoom, VELT_BAD_DIMENSIONS, "the radii do not fit"},
      {"unknown type", Profile(3, 27.86, 0.71, 15, 1.07, {}), VELT_BAD_TYPE, "profile type 3 is not supported"},
      {"flange over 80 mm", Profile(VELT_TYPE_I, 23, 4, 30, 8.5, {}), VELT_TOO_THICK, "thicker than 80 mm"},
      {"unknown grade", badGrade, VELT_BAD_GRADE, "\"S999\" is not in EN 1993-1-1 Table 3.1"},
      {"angle thicker than its leg", Profile(VELT_TYPE_ANGLE, 9, 1, 0.8, 0, {}), VELT_BAD_DIMENSIONS,
       "the angle needs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    velt::SectionValues v;
    std::string message;
    EXPECT_EQ(velt::Calculate(c.in, v, message), c.code);
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    EXPECT_EQ(v.A, 0);
  }
}

}  // namespace
