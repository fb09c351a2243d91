// The section engine: catalogue values of the shipped rolled sections, exact values of simple shapes, the
// thin-walled model, the outline and the shape record.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "NimbTestSupport.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Catalogue values (cm-based) of the producers' section tables for EN 10365 I, H and UPN sections and
// EN 10056-1 angles (A cm2, Iy and Iz cm4, Wel,y, Wel,z and Wpl,y cm3, It cm4; 0: not compared).
struct Catalogue {
  const char* folder;
  const char* name;
  double A, Iy, Iz, Wy, Wz, Wply, It;
};
constexpr Catalogue kCatalogue[] = {
    {"IPE", "IPE 100", 10.3, 171, 15.9, 34.2, 5.79, 39.4, 1.20},
    {"IPE", "IPE 200", 28.5, 1943, 142, 194, 28.5, 221, 6.98},
    {"IPE", "IPE 300", 53.8, 8356, 604, 557, 80.5, 628, 20.1},
    {"IPE", "IPE 600", 156, 92080, 3387, 3069, 308, 3512, 165},
    {"HEA", "HEA 100", 21.2, 349, 134, 72.8, 26.8, 83.0, 5.26},
    {"HEA", "HEA 200", 53.8, 3692, 1336, 389, 134, 430, 21.0},
    {"HEA", "HEA 300", 112.5, 18260, 6310, 1260, 421, 1383, 85.2},
    {"HEB", "HEB 200", 78.1, 5696, 2003, 570, 200, 643, 59.3},
    {"HEB", "HEB 300", 149.1, 25170, 8563, 1678, 571, 1869, 185},
    {"HEB", "HEB 500", 238.6, 107200, 12620, 4287, 842, 4815, 538},
    {"HEM", "HEM 200", 131.3, 10640, 3651, 967, 354, 1135, 260},
    {"HEM", "HEM 300", 303.1, 59200, 19400, 3482, 1252, 4078, 1408},
    {"UPN", "UPN 200", 32.2, 1910, 148, 191, 27.0, 228, 0},
    {"UPN", "UPN 300", 58.8, 8030, 495, 535, 67.8, 632, 0},
    {"L", "L 100x10", 19.2, 177, 177, 24.6, 24.6, 0, 0},
};

TEST(SectionValues, ShippedRolledSectionsMeetTheCatalogue) {
  const int db = NIMB_DB_Open(NIMB_SHIPPED_DB, 0);
  ASSERT_GE(db, 0);
  for (const Catalogue& c : kCatalogue) {
    SCOPED_TRACE(c.name);
    Section s;
    ASSERT_EQ(NIMB_DB_GetProject(db, (std::string("\\") + c.folder + "\\" + c.name).c_str(), *s), 0);
    const NIMBdefSection v = Values(*s);
    auto near = [](double got, double want, double rel) {
      if (want != 0) {
        EXPECT_NEAR(got / want, 1.0, rel) << got << " / " << want;
      }
    };
    near(v.A, c.A, 0.005);
    near(v.Iy, c.Iy, 0.005);
    near(v.Iz, c.Iz, 0.005);
    near(v.Wy, c.Wy, 0.005);
    near(v.Wz, c.Wz, 0.005);
    near(v.Wply, c.Wply, 0.005);
    near(v.It, c.It, 0.02);
  }
  NIMB_DB_Close(db);
}

TEST(SectionValues, RectangleIsExact) {
  Section s;
  ASSERT_EQ(NIMB_PRO_AddWLine(*s, Wall(1, -3, 1, 5, 2)), 0);  // 2 wide, 8 high, centroid (1, 1)
  const NIMBdefSection v = Values(*s);
  EXPECT_NEAR(v.A, 16, 1e-12);
  EXPECT_NEAR(v.yc, 1, 1e-12);
  EXPECT_NEAR(v.zc, 1, 1e-12);
  EXPECT_NEAR(v.Iy, 2 * 512 / 12.0, 1e-9);
  EXPECT_NEAR(v.Iz, 8 * 8 / 12.0, 1e-9);
  EXPECT_NEAR(v.Wply, 2 * 64 / 4.0, 1e-6);
  EXPECT_NEAR(v.Wplz, 8 * 4 / 4.0, 1e-6);
  EXPECT_NEAR(v.perimeter, 20, 1e-12);
  EXPECT_NEAR(v.It, 8 * 8 / 3.0, 1e-12);  // thin-walled: l t^3 / 3
}

// A quarter-circle fillet adds (1 - pi/4) r^2 and its exact moments: four of them at the web of an I.
TEST(SectionValues, RootRadiiAddTheFilletsExactly) {
  const double h = 30, b = 15, tw = 0.71, tf = 1.07, r = 1.5;
  Section s;
  ASSERT_EQ(nimb::AddRolledI(*s, h, b, tw, tf, r), 0);
  const NIMBdefSection v = Values(*s);
  const double fillet = (1 - kPi / 4) * r * r;
  EXPECT_NEAR(v.A, 2 * b * tf + (h - 2 * tf) * tw + 4 * fillet, 1e-9);
  // Centroid of one fillet from the flange face: r (10 - 3 pi) / (12 - 3 pi); its second moment about the
  // flange face: r^4 (1 - 5 pi / 16).
  const double e = r * (10 - 3 * kPi) / (12 - 3 * kPi);
  const double ownAtCorner = std::pow(r, 4) * (1 - 5 * kPi / 16);
  const double zc = h / 2 - tf;  // the corner's distance from the centroid
  const double filletIy = ownAtCorner - fillet * e * e + fillet * (zc - e) * (zc - e);
  const double plain = b * h * h * h / 12 - (b - tw) * std::pow(h - 2 * tf, 3) / 12;
  EXPECT_NEAR(v.Iy, plain + 4 * filletIy, 1e-7);
}

// The same I section from walls cut differently: full-height web through the flanges, flanges on their
// outer faces.
TEST(SectionValues, OverlappingWallsCountOnce) {
  Section a, b;
  ASSERT_EQ(nimb::AddRolledI(*a, 20, 10, 0.6, 1, 0), 0);
  NIMB_PRO_AddWLine(*b, Wall(0, -10, 0, 10, 0.6));
  NIMB_PRO_AddWLine(*b, Wall(-5, 10, 5, 10, 1, 2));
  NIMB_PRO_AddWLine(*b, Wall(-5, -10, 5, -10, 1, 1));
  const NIMBdefSection va = Values(*a), vb = Values(*b);
  EXPECT_NEAR(vb.A, va.A, 1e-9);
  EXPECT_NEAR(vb.Iy, va.Iy, 1e-7);
  EXPECT_NEAR(vb.Iz, va.Iz, 1e-9);
  EXPECT_NEAR(vb.Wply, va.Wply, 1e-7);
  EXPECT_EQ(Outline(*b).size(), Outline(*a).size());
}

// Shear centre of a thin channel (constant thickness): e = 3 b^2 tf / (6 b tf + h tw) from the web's
// centre line, away from the flanges; warping constant tf b^3 h^2 (3 b tf + 2 h tw) / (12 (6 b tf + h tw)).
// Welded walls (group 1) keep the thin-walled torsion constant.
TEST(SectionValues, ChannelShearCentreAndWarpingFollowThinWalledTheory) {
  const double h = 20, b = 8, t = 0.1;
  Section s;
  NIMB_PRO_AddWLine(*s, Wall(0, -h / 2, 0, h / 2, t));
  NIMB_PRO_AddWLine(*s, Wall(0, h / 2, b, h / 2, t));
  NIMB_PRO_AddWLine(*s, Wall(0, -h / 2, b, -h / 2, t));
  for (int i = 0; i < 3; ++i) NIMB_PRO_SetWLineGroup(*s, i, 1);
  NIMBdefGqs g;
  ASSERT_EQ(NIMB_PRO_GetResultGqs(*s, &g), 0);
  EXPECT_NEAR(g.ym, -3 * b * b * t / (6 * b * t + h * t), 1e-9);
  EXPECT_NEAR(g.zm, 0, 1e-9);
  EXPECT_NEAR(g.Aww / (t * b * b * b * h * h * (3 * b * t + 2 * h * t) / (12 * (6 * b * t + h * t))), 1, 1e-9);
  EXPECT_NEAR(g.Ito, (h + 2 * b) * t * t * t / 3, 1e-12);
  EXPECT_NEAR(g.Itg, 0, 1e-12);
}

// The thin-walled model follows the section tables' centre-line dimensions: a channel whose web runs to the
// outer faces of flanges set at its side has the web from flange centre line to flange centre line (h - tf) and
// flanges from the web's centre line (b - tw/2), so Iw = tf b'^3 h'^2 (3 b' tf + 2 h' tw) / (12 (6 b' tf + h' tw))
// about the shear centre e = 3 b'^2 tf / (6 b' tf + h' tw) from the web's centre line. Saint-Venant's torsion
// constant of welded walls keeps the walls' full lengths: h tw^3 / 3 + 2 (b - tw/2) tf^3 / 3.
TEST(SectionValues, ChannelWarpingUsesCentreLineDimensions) {
  const double h = 20, b = 8, tw = 0.6, tf = 1;
  Section s;
  ASSERT_EQ(nimb::AddChannel(*s, h, b, tw, tf, 0, 0, 0, b / 2), 0);
  for (int i = 0; i < 3; ++i) NIMB_PRO_SetWLineGroup(*s, i, 1);
  NIMBdefGqs g;
  ASSERT_EQ(NIMB_PRO_GetResultGqs(*s, &g), 0);
  const double hc = h - tf, bc = b - tw / 2;
  const double iw = tf * bc * bc * bc * hc * hc * (3 * bc * tf + 2 * hc * tw) / (12 * (6 * bc * tf + hc * tw));
  EXPECT_NEAR(g.Aww / iw, 1, 1e-9);
  EXPECT_NEAR(g.ym, tw / 2 - 3 * bc * bc * tf / (6 * bc * tf + hc * tw), 1e-9);
  EXPECT_NEAR(g.Ito, h * tw * tw * tw / 3 + 2 * bc * tf * tf * tf / 3, 1e-12);
  NIMBdefTqe web;
  ASSERT_EQ(NIMB_PRO_GetResultTqe(*s, 0, 0, &web), 0);
  EXPECT_NEAR(web.length, hc, 1e-12);
}

// Warping constants of the shipped UPN channels against the published tables (ArcelorMittal sales programme,
// sections of EN 10365:2017 dimensions; Iw in cm^6). UPN 100 is printed with two digits (0.41 x 10^3 cm^6).
// UPN 80's published 0.18 x 10^3 cm^6 does not follow from its EN 10365 dimensions under any centre-line
// idealisation (its plastic moduli differ by more than 1 % as well) and is left out.
// The section values of a shipped channel of the database.
NIMBdefSection ShippedChannel(int db, const std::string& name) {
  Section s;
  EXPECT_EQ(NIMB_DB_GetProject(db, ("\\UPN\\" + name).c_str(), *s), 0);
  return Values(*s);
}

TEST(SectionValues, UpnWarpingConstantsMeetThePublishedTables) {
  struct Row {
    const char* name;
    double iw;
    double tolerance;
  };
  const Row rows[] = {
      {"UPN 100", 410, 0.0125},   {"UPN 120", 900, 0.005},     {"UPN 140", 1800, 0.005},
      {"UPN 160", 3260, 0.005},   {"UPN 180", 5570, 0.005},    {"UPN 200", 9070, 0.005},
      {"UPN 220", 14600, 0.005},  {"UPN 240", 22100, 0.005},   {"UPN 260", 33300, 0.005},
      {"UPN 280", 48500, 0.005},  {"UPN 300", 69100, 0.005},   {"UPN 320", 96100, 0.005},
      {"UPN 350", 114000, 0.008}, {"UPN 380", 146000, 0.005},  {"UPN 400", 221000, 0.005},
  };
  const int db = NIMB_DB_Open(NIMB_SHIPPED_DB, 0);
  ASSERT_GE(db, 0);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const double iw = ShippedChannel(db, r.name).Iw;
    EXPECT_NEAR(iw / r.iw, 1.0, r.tolerance) << iw;
  }
  NIMB_DB_Close(db);
}

// Torsion constants of every shipped channel and equal angle against the published tables (ArcelorMittal
// Orange Book, section tables to EN 1993-1-1: UPN of EN 10365:2017, equal angles of EN 10056-1; It in cm^4).
// UPN 380's printed 59.1 lies 4 % below the Saint-Venant value of its EN 10365 outline (about 61.7 by a
// finite-difference solution; the closed form gives 60.6): held to 3 %.
TEST(SectionValues, ShippedChannelsAndAnglesMeetThePublishedTorsionConstants) {
  struct Row {
    const char* name;
    double it;
    double tolerance = 0.02;
  };
  const Row rows[] = {
      {"UPN 50", 1.12},   {"UPN 65", 1.61},   {"UPN 80", 2.16},         {"UPN 100", 2.81},  {"UPN 120", 4.15},
      {"UPN 140", 5.68},  {"UPN 160", 7.39},  {"UPN 180", 9.55},        {"UPN 200", 11.9},  {"UPN 220", 16.0},
      {"UPN 240", 19.7},  {"UPN 260", 25.5},  {"UPN 280", 31.0},        {"UPN 300", 37.4},  {"UPN 320", 66.7},
      {"UPN 350", 61.2},  {"UPN 380", 59.1, 0.03},                      {"UPN 400", 81.6},
      {"L 40x4", 0.188},  {"L 40x5", 0.352},  {"L 45x4.5", 0.304},      {"L 50x4", 0.240},  {"L 50x5", 0.450},
      {"L 50x6", 0.755},  {"L 60x5", 0.550},  {"L 60x6", 0.922},        {"L 60x8", 2.09},   {"L 70x6", 1.09},
      {"L 70x7", 1.69},   {"L 80x8", 2.88},   {"L 80x10", 5.45},        {"L 90x7", 2.24},   {"L 90x8", 3.28},
      {"L 90x9", 4.59},   {"L 90x10", 6.20},  {"L 100x8", 3.68},        {"L 100x10", 6.97}, {"L 100x12", 11.8},
      {"L 120x10", 8.41}, {"L 120x12", 14.2}, {"L 150x10", 10.8},       {"L 150x12", 18.2}, {"L 150x15", 34.6},
      {"L 200x16", 56.1}, {"L 200x18", 78.9}, {"L 200x20", 107},        {"L 200x24", 182},
  };
  const int db = NIMB_DB_Open(NIMB_SHIPPED_DB, 0);
  ASSERT_GE(db, 0);
  std::set<std::string> checked;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string path = std::string(r.name[0] == 'U' ? "\\UPN\\" : "\\L\\") + r.name;
    Section s;
    ASSERT_EQ(NIMB_DB_GetProject(db, path.c_str(), *s), 0);
    EXPECT_NEAR(Values(*s).It / r.it, 1.0, r.tolerance) << Values(*s).It;
    checked.insert(path);
  }
  // No shipped channel or angle is left without its published value.
  for (const std::string folder : {"\\UPN", "\\L"}) {
    char name[NIMB_MAX_PATH];
    for (int kind = NIMB_DB_GetFirstFolderMember(db, folder.c_str(), name); kind >= 0;
         kind = NIMB_DB_GetNextFolderMember(db, name))
      EXPECT_TRUE(kind != 0 || checked.count(folder + "\\" + name)) << name;
  }
  NIMB_DB_Close(db);
}

// Plastic moduli of the shipped channels against the published tables (ArcelorMittal sales programme, European
// standard channels UPN, sections of EN 10365:2017 dimensions; Wpl in cm^3; 0: not compared). Four printed values
// do not follow from the printed dimensions, whose outline meets the same table's A and Iy to 0.4 % and Iz and
// Wel,z to 0.9 % (an independent polygon integration of that outline gives the library's moduli to 0.01 %):
// - UPN 350's Wpl,y 918: its dimensions (h 350, b 100, tw 14, tf 16 at the middle of the free flange, 5 % slope,
//   r1 16, r2 8) give the half section's first moment S = 214.4 (web) + 229.7 (flanges) + 8.4 (root fillet)
//   - 2.2 (toe rounding) = 450.3 cm^3, so Wpl,y = 901 by the closed form below and 899 exact: 2 % below the
//   table, on the safe side. Held to 2.5 %.
// - UPN 50, 65 and 80: the printed Wpl,y lie 0.9-1.3 % above the outline's and Wpl,z 1.1-1.7 % below; no flange
//   slope (0-16 %), position of tf or radii meets both together with the printed A and I (the nearest misses
//   one of them by 1.3 %). Held to 1-2 %: the weak-axis values, higher than printed, belong to the outline of the
//   printed dimensions, as Iz and Wel,z do.
// UPN 280's and 380's weak-axis values are not compared, nor UPN 400's (see ShippedProfilesTest).
TEST(SectionValues, UpnPlasticModuliMeetThePublishedTables) {
  struct Row {
    const char* name;
    double wply, wplz;
    double toleranceY = 0.005, toleranceZ = 0.005;
  };
  const Row rows[] = {
      {"UPN 50", 13.1, 6.78, 0.01, 0.02}, {"UPN 65", 21.7, 9.38, 0.015, 0.015}, {"UPN 80", 32.3, 11.9, 0.015, 0.02},
      {"UPN 100", 49.0, 16.2},            {"UPN 120", 72.6, 21.2},              {"UPN 140", 103, 28.3},
      {"UPN 160", 138, 35.2},             {"UPN 180", 179, 42.9},               {"UPN 200", 228, 51.8},
      {"UPN 220", 292, 64.1},             {"UPN 240", 358, 75.7},               {"UPN 260", 442, 91.6},
      {"UPN 280", 532, 0},                {"UPN 300", 632, 130},                {"UPN 320", 826, 152},
      {"UPN 350", 918, 143, 0.025},       {"UPN 380", 1014, 0},                 {"UPN 400", 1240, 0},
  };
  const int db = NIMB_DB_Open(NIMB_SHIPPED_DB, 0);
  ASSERT_GE(db, 0);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const NIMBdefSection v = ShippedChannel(db, r.name);
    EXPECT_NEAR(v.Wply / r.wply, 1.0, r.toleranceY) << v.Wply;
    if (r.wplz != 0) {
      EXPECT_NEAR(v.Wplz / r.wplz, 1.0, r.toleranceZ) << v.Wplz;
    }
  }

  // Wpl,y of the printed dimensions in closed form (mm): twice the first moment of the half section about the
  // centroid axis, the flange's thickness linear over its free width and the radii rounding right-angled
  // corners, which puts it 0.15-0.3 % above the exact outline's.
  struct Dimensions {
    const char* name;
    double h, b, tw, tf, r1, r2, slope, tfAt;  // tfAt: where tf holds, from the web's back
  };
  const Dimensions named[] = {
      {"UPN 50", 50, 38, 5, 7, 7, 3.5, 0.08, 19},
      {"UPN 65", 65, 42, 5.5, 7.5, 7.5, 4, 0.08, 21},
      {"UPN 80", 80, 45, 6, 8, 8, 4, 0.08, 22.5},
      {"UPN 350", 350, 100, 14, 16, 16, 8, 0.05, 57},
  };
  const double spandrel = 1 - kPi / 4, centroid = (10 - 3 * kPi) / (12 - 3 * kPi);  // of r^2, of r from the corner
  for (const Dimensions& d : named) {
    SCOPED_TRACE(d.name);
    const double free = d.b - d.tw, atWeb = d.tf + d.slope * (d.tfAt - d.tw), atToe = d.tf - d.slope * (d.b - d.tfAt);
    const double mean = (atWeb + atToe) / 2;
    const double sumT = free * mean, sumT2 = free * (mean * mean + (atWeb - atToe) * (atWeb - atToe) / 12);
    const double half = d.tw * d.h * d.h / 8 + (d.h * sumT - sumT2) / 2 +
                        spandrel * d.r1 * d.r1 * (d.h / 2 - atWeb - centroid * d.r1) -
                        spandrel * d.r2 * d.r2 * (d.h / 2 - atToe + centroid * d.r2);
    EXPECT_NEAR(2 * half / 1000 / ShippedChannel(db, d.name).Wply, 1.0, 0.003);
  }
  NIMB_DB_Close(db);
}

// A radius below zero rounds nothing: the rolled angle's closed form takes the heel's as none.
TEST(SectionValues, NegativeRootRadiusOfARolledAngleCountsAsNone) {
  Section negative, none;
  NIMBdefWLine foot = Wall(0, 0, 10, 0, 1, 1), leg = Wall(0, 0, 0, 10, 1, 2);
  NIMB_PRO_AddWLine(*none, foot);
  NIMB_PRO_AddWLine(*none, leg);
  foot.r0 = foot.r1 = leg.r0 = leg.r1 = -2;
  NIMB_PRO_AddWLine(*negative, foot);
  NIMB_PRO_AddWLine(*negative, leg);
  EXPECT_DOUBLE_EQ(Values(*negative).It, Values(*none).It);
}

// A square tube: Bredt's torsion constant 4 Am^2 / (perimeter / t); the thin walls' own share beside it.
TEST(SectionValues, ClosedCellGetsBredtsTorsionConstant) {
  const double a = 10, t = 0.2;
  Section s;
  NIMB_PRO_AddWLine(*s, Wall(0, 0, a, 0, t));
  NIMB_PRO_AddWLine(*s, Wall(a, 0, a, a, t));
  NIMB_PRO_AddWLine(*s, Wall(a, a, 0, a, t));
  NIMB_PRO_AddWLine(*s, Wall(0, a, 0, 0, t));
  NIMBdefGqs g;
  NIMBdefTqs tqs;
  ASSERT_EQ(NIMB_PRO_GetResultGqs(*s, &g), 0);
  ASSERT_EQ(NIMB_PRO_GetResultTqs(*s, 0, &tqs), 0);
  EXPECT_NEAR(g.Itg, 4 * a * a * a * a / (4 * a / t), 1e-9);
  EXPECT_EQ(tqs.nCells, 1);
  // Walls ending on the corners leave a t/2 notch at each outer corner.
  EXPECT_NEAR(g.A, (a + t) * (a + t) - (a - t) * (a - t) - t * t, 1e-9);
  EXPECT_EQ(Outline(*s).size(), 13u + 5u);  // outer and inner loop, each closed on its first point
}

TEST(SectionValues, OutlineMarksRootsAndToesAsArcs) {
  struct Case {
    const char* what;
    int (*make)(int);
    int clockwise, counterclockwise;
  };
  const Case cases[] = {
      {"I", [](int h) { return nimb::AddRolledI(h, 20, 10, 0.6, 1, 1.2); }, 4, 0},
      {"channel", [](int h) { return nimb::AddChannel(h, 20, 7.5, 0.85, 1.15, 1.15, 0.6, 0.08, 3.75); }, 2, 2},
      {"angle", [](int h) { return nimb::AddAngle(h, 10, 10, 1, 1.2, 0.6); }, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Section s;
    ASSERT_EQ(c.make(*s), 0);
    const std::vector<NIMBdefDrawPt> pts = Outline(*s);
    ASSERT_GE(pts.size(), 3u);
    int cw = 0, ccw = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
      if (pts[i].type == 2 || pts[i].type == -2) {
        ASSERT_TRUE(i > 0 && i + 1 < pts.size());
        // Both ends lie on the circle about the centre.
        const double r1 = std::hypot(pts[i - 1].x - pts[i].x, pts[i - 1].y - pts[i].y);
        const double r2 = std::hypot(pts[i + 1].x - pts[i].x, pts[i + 1].y - pts[i].y);
        EXPECT_NEAR(r1, r2, 1e-9);
        (pts[i].type > 0 ? ccw : cw)++;
      }
    }
    EXPECT_EQ(cw, c.clockwise);
    EXPECT_EQ(ccw, c.counterclockwise);
    EXPECT_EQ(pts.front().type, 0);
    EXPECT_NEAR(pts.front().x, pts.back().x, 1e-12);
    EXPECT_NEAR(pts.front().y, pts.back().y, 1e-12);
  }
}

TEST(SectionValues, ShapeRecordNamesTheShapeAndItsDimensions) {
  Section i, u, l, plate;
  nimb::AddRolledI(*i, 30, 15, 0.71, 1.07, 1.5);
  nimb::AddChannel(*u, 20, 7.5, 0.85, 1.15, 1.15, 0.6, 0.08, 3.75);
  nimb::AddAngle(*l, 10, 8, 1, 1.2, 0.6);
  NIMB_PRO_AddWLine(*plate, Wall(0, 0, 10, 0, 1));
  NIMBdefSqs q;
  ASSERT_EQ(NIMB_PRO_GetResultSqs(*i, &q), 0);
  EXPECT_EQ(q.kind, 0);
  EXPECT_EQ(q.Ptyp, 0);
  EXPECT_NEAR(q.hs, 30 - 2 * 1.07, 1e-12);
  EXPECT_NEAR(q.h, 30, 1e-12);
  EXPECT_NEAR(q.ts, 0.71, 1e-12);
  EXPECT_NEAR(q.bo, 15, 1e-12);
  EXPECT_NEAR(q.tu, 1.07, 1e-12);
  EXPECT_NEAR(q.r, 1.5, 0);
  EXPECT_NEAR(q.pWebTopZ, 15 - 1.07, 1e-12);
  ASSERT_EQ(NIMB_PRO_GetResultSqs(*u, &q), 0);
  EXPECT_EQ(q.Ptyp, 1);
  EXPECT_NEAR(q.bo, 7.5, 1e-12);
  EXPECT_NEAR(q.slope, 0.08, 1e-12);
  EXPECT_NEAR(q.r2, 0.6, 0);
  ASSERT_EQ(NIMB_PRO_GetResultSqs(*l, &q), 0);
  EXPECT_EQ(q.Ptyp, 5);
  EXPECT_NEAR(q.hs, 9, 1e-12);
  EXPECT_NEAR(q.bo, 8, 1e-12);
  EXPECT_NEAR(q.r, 1.2, 0);
  EXPECT_NEAR(q.r2, 0.6, 0);
  EXPECT_EQ(NIMB_PRO_GetResultSqs(*plate, &q), -1);
  EXPECT_EQ(q.Ptyp, -1);
  // A welded I (group set) keeps its shape with another kind and the plain thin-walled torsion constant.
  NIMB_PRO_SetWLineGroup(*i, 0, 1);
  ASSERT_EQ(NIMB_PRO_GetResultSqs(*i, &q), 0);
  EXPECT_EQ(q.kind, 1);
  NIMBdefGqs g;
  NIMB_PRO_GetResultGqs(*i, &g);
  EXPECT_NEAR(g.Ito, (2 * 15 * std::pow(1.07, 3) + (30 - 1.07) * std::pow(0.71, 3)) / 3, 1e-9);
}

// Parts, the part record's centroid (which callers move the section onto) and the element radii.
TEST(SectionValues, PartsAndElementsOfTheThinWalledModel) {
  Section s;
  NIMBdefWLine web = Wall(0, -9.5, 0, 9.5, 0.6);
  web.r0 = web.r1 = web.r2 = web.r3 = 1.2;
  NIMB_PRO_AddWLine(*s, web);
  NIMB_PRO_AddWLine(*s, Wall(-5, 9.5, 5, 9.5, 1));
  NIMB_PRO_AddWLine(*s, Wall(-5, -9.5, 5, -9.5, 1));
  NIMB_PRO_Move(*s, 3, -2);
  ASSERT_EQ(NIMB_PRO_GetnTqs(*s), 1);
  ASSERT_EQ(NIMB_PRO_GetnTqe(*s, 0), 3);
  double tqs[24];
  ASSERT_EQ(NIMB_PRO_GetResultTqs(*s, 0, tqs), 0);
  EXPECT_NEAR(tqs[4], 3, 1e-9);
  EXPECT_NEAR(tqs[5], -2, 1e-9);
  EXPECT_NEAR(tqs[2], -2 - 10, 1e-9);
  double tqe[24];
  ASSERT_EQ(NIMB_PRO_GetResultTqe(*s, 0, 0, tqe), 0);
  EXPECT_EQ(tqe[20], 1.2);
  EXPECT_EQ(tqe[23], 1.2);
  double ext[24];
  ASSERT_EQ(NIMBEXT_GetSectionValues(*s, ext), 0);
  EXPECT_NEAR(ext[4], 3, 1e-9);
  EXPECT_NEAR(ext[5], -2, 1e-9);

  // Two plates apart are two parts; touching end to end they are one.
  Section two;
  NIMB_PRO_AddWLine(*two, Wall(0, 0, 10, 0, 1));
  NIMB_PRO_AddWLine(*two, Wall(0, 5, 10, 5, 1));
  EXPECT_EQ(NIMB_PRO_GetnTqs(*two), 2);
  NIMB_PRO_AddWLine(*two, Wall(10, 0, 10, 5, 1));
  EXPECT_EQ(NIMB_PRO_GetnTqs(*two), 1);
}

TEST(SectionValues, AnglePrincipalAxesAndThinWalledModel) {
  Section s;
  ASSERT_EQ(nimb::AddAngle(*s, 10, 10, 1, 0, 0), 0);
  for (int i = 0; i < 2; ++i) NIMB_PRO_SetWLineGroup(*s, i, 1);  // welded: the thin-walled torsion constant
  const NIMBdefSection v = Values(*s);
  NIMBdefGqs g;
  NIMB_PRO_GetResultGqs(*s, &g);
  // Legs of 10 x 1: A = 19, centroid (10*1*5 + 9*1*0.5... ) symmetric on the diagonal.
  EXPECT_NEAR(v.A, 19, 1e-12);
  EXPECT_NEAR(v.yc, v.zc, 1e-12);
  EXPECT_NEAR(v.phi, kPi / 4, 1e-12);
  EXPECT_NEAR(v.I1 + v.I2, v.Iy + v.Iz, 1e-9);
  EXPECT_NEAR(g.ym, 0.5, 1e-12);  // the legs' centre lines meet here
  EXPECT_NEAR(g.zm, 0.5, 1e-12);
  EXPECT_NEAR(g.Ito, 2 * 9.5 / 3, 1e-12);
  EXPECT_NEAR(g.Aww, 0, 1e-9);
}

// A wall shorter than a quarter of its thickness has a centre line of one point: no edge, no cell.
TEST(SectionValues, StubWallHasNoThinWalledEdge) {
  Section s;
  NIMB_PRO_AddWLine(*s, Wall(0, 0, 0.1, 0, 1));
  NIMBdefTqs t;
  ASSERT_EQ(NIMB_PRO_GetResultTqs(*s, 0, &t), 0);
  EXPECT_EQ(t.nCells, 0);
  EXPECT_NEAR(Values(*s).A, 0.1, 1e-12);
  EXPECT_EQ(Values(*s).It, 0);
}

TEST(SectionValues, ThinWalledFlagSumsTheWallsOwnAreas) {
  Section s;
  NIMB_PRO_Init(*s, 1);
  NIMB_PRO_AddWLine(*s, Wall(0, -10, 0, 10, 1));
  NIMB_PRO_AddWLine(*s, Wall(-5, 10, 5, 10, 1));
  EXPECT_NEAR(Values(*s).A, 30, 1e-12);  // the overlap counted twice
  NIMB_PRO_Init(*s, 0);
  EXPECT_EQ(NIMB_PRO_GetnWLine(*s), 0);
  NIMB_PRO_AddWLine(*s, Wall(0, -10, 0, 10, 1));
  NIMB_PRO_AddWLine(*s, Wall(-5, 10, 5, 10, 1));
  EXPECT_NEAR(Values(*s).A, 29.5, 1e-12);
}

}  // namespace
