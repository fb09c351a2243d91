// The wall-with-backfill geometry and sketch and the sloped block against the recorded calls of the 2D graph.
#include <cmath>
#include <limits>

#include "tests/sketch/ElementsTestSupport.h"

namespace {

using sketchtest::ExpectNear;
using sketchtest::ExpectPoints;

// Stands in for inputs with no number; the geometry and the sketches must still give finite points
// or draw without an error.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class WallsTest : public sketchtest::ElementsTest {};

// Copies any range of XY, such as the outline, marks and bands of SketchWallGeometry, into a
// vector for ExpectPoints.
std::vector<XY> Vec(const auto& points) { return {points.begin(), points.end()}; }

TEST_F(WallsTest, WallGeometryOfTheExample) {
  // Height a = 2, back-face levels 5 and 7, a vertical back face (b = 0), terrain angle 0.3 and
  // top thickness 0.5.
  const SketchWallGeometry g = SketchWallBackfillGeometry(2, 5, 7, 0, 0.3, 0.5);
  // The terrain rises from P9 = (0, 5) at angle 0.3 over the 1.6 back to P6.x = -1.6: 5 + 1.6 ×
  // 0.3093 = 5.4949.
  const double p8 = 5 + 1.6 * std::tan(0.3);
  EXPECT_NEAR(5.4949, p8, 1e-4);
  ExpectPoints({{0, 0}, {0, 2}, {0.5, 2}, {0.5, 0.5}, {0.9, 0.5}, {0.9, 0}, {-1.6, 0}, {-1.6, 7}, {-1.6, p8}, {0, 5},
                {0, 7}},
               Vec(g.outline), "outline P0..P10");
  // The marks sit 0.2 outside the outline: Q0 and Q1 at x = -1.8 beside P6.x = -1.6, Q5 at 0.2
  // above P3 and Q7 at 0.2 beside P9.
  ExpectPoints({{-1.8, 0}, {-1.8, 7}, {-2, 0}, {-2, 5}, {0.5, 0.5}, {0.5, 0.7}, {0, 5}, {-0.2, 5}}, Vec(g.marks),
               "marks Q0..Q7");
  ExpectPoints({{-1.6, p8}, {0, p8}, {-1.6, p8 + 0.2}, {0, p8 + 0.2}}, Vec(g.bands), "bands R0..R3");
  // 0.16 is 0.08a with a = 2, the amount the extents add above R2.
  EXPECT_DOUBLE_EQ(0.16, g.diagramHeight);
  ExpectPoints({{-2, 0}, {0.9, p8 + 0.2 + 0.16}}, {g.extents.p1, g.extents.p2}, "extents (Q2.x, 0)-(P5.x, R2.y + 0.08a)");
}

TEST_F(WallsTest, WallGeometryEdgeCases) {
  struct Case {
    const char* rule;
    double a, b, beta;
    std::vector<int> index;
    std::vector<XY> points;
  };
  const double tb = std::tan(0.2);
  const XY p2{2 * tb + 0.5 * std::cos(0.2), 2 - 0.5 * std::sin(0.2)};
  const Case cases[] = {
      {"b of 2.0 radians: a vertical back face", 2, 2.0, 0.3, {1, 9, 10}, {{0, 2}, {0, 5}, {0, 7}}},
      {"b below -pi/2: a vertical back face", 2, -1.6, 0.3, {1, 9}, {{0, 2}, {0, 5}}},
      {"b of no number: a vertical back face", 2, kNaN, 0.3, {1, 9}, {{0, 2}, {0, 5}}},
      {"inclined back face, front face parallel",
       2,
       0.2,
       0.3,
       {1, 2, 3, 9},
       {{2 * tb, 2}, p2, {p2.x + (0.5 - p2.y) * tb, 0.5}, {5 * tb, 5}}},
      {"a vertical terrain line never meets x = P6.x: level there", 2, 0, M_PI / 2, {8}, {{-1.6, 5}}},
      {"terrain falling by the same slope", 2, 0, -M_PI / 2, {8}, {{-1.6, 5}}},
      {"a wall of zero height keeps the back face's direction", 0, 0.2, 0.3, {1, 9, 10},
       {{0, 0}, {5 * tb, 5}, {7 * tb, 7}}},
  };
  for (const Case& c : cases) {
    // Only the listed outline points are compared; the finiteness checks below cover every outline
    // and band point.
    const SketchWallGeometry g = SketchWallBackfillGeometry(c.a, 5, 7, c.b, c.beta, 0.5);
    std::vector<XY> got;
    for (int i : c.index) got.push_back(g.outline[i]);
    ExpectPoints(c.points, got, c.rule);
    for (const XY& p : g.outline) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.rule;
    for (const XY& p : g.bands) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.rule;
  }
}

// The sketch returns the geometry's extents except for the top, which is raised by the text
// height. 17.19 ° is 0.3 rad in degrees (0.3 × 180 / pi ≈ 17.189), and the surcharges 1.5 and 3
// give the two kN/m² labels.
TEST_F(WallsTest, WallSketchTextsPolygonsAndExtents) {
  Mark();
  const XYPair extents = painter.DrawWallBackfill(&g2, 2, 5, 7, 0, 0.3, 1.5, 3, 0.5, 0x00FFFF, 0, 0, 0, 0, 0, true,
                                                  true, 3);
  const double p8 = 5 + 1.6 * std::tan(0.3);
  EXPECT_DOUBLE_EQ(-2.0, extents.p1.x);
  EXPECT_DOUBLE_EQ(0.0, extents.p1.y);
  EXPECT_DOUBLE_EQ(0.9, extents.p2.x);
  EXPECT_GT(extents.p2.y, p8 + 0.2 + 0.16) << "raised by the text height";
  const auto texts = Texts();
  for (const char* t : {"0.07 m", "0.05 m", "17.19 °", "1.50 kN/m²", "3.00 kN/m²"})
    EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), t)) << t;
  // Soil, upper-level region and wall, each filled then outlined.
  std::vector<std::vector<XY>> polygons;
  // Each region is a fill polygon followed by an outline polygon, so the outlines are at indexes
  // 1, 3 and 5.
  for (const auto& n : NumbersOf("DrawPolygon")) polygons.push_back(Points(n));
  ASSERT_GE(polygons.size(), 6u);
  ExpectPoints({{0, 0}, {-1.6, 0}, {-1.6, p8}, {0, 5}}, polygons[1], "soil P0, P6, P8, P9");
  ExpectPoints({{0, 0}, {-1.6, 0}, {-1.6, 7}, {0, 7}}, polygons[3], "upper region P0, P6, P7, P10");
  ExpectPoints({{0, 0}, {0, 2}, {0.5, 2}, {0.5, 0.5}, {0.9, 0.5}, {0.9, 0}}, polygons[5], "wall P0..P5");

  Mark();
  painter.DrawWallBackfill(&g2, 2, 5, 7, 0, 0.3, 1.5, 3, 0.5, 0, 0, 0, 0, 0, 0, false, false, 3);
  EXPECT_TRUE(Named({"DrawDimension", "DrawText"}).empty()) << "no dimensions, no surcharges";
}

TEST_F(WallsTest, WallSketchDegenerateInput) {
  const XYPair none = painter.DrawWallBackfill(nullptr, 2, 5, 7, 0, 0.3, 1, 1, 0.5, 0, 0, 0, 0, 0, 0, true, true, 3);
  EXPECT_EQ(0.0, none.p1.x + none.p1.y + none.p2.x + none.p2.y) << "a null window: (0, 0)-(0, 0)";
  struct Case {
    const char* rule;
    double a, L1, b, beta, t, percent;
  };
  const Case cases[] = {
      {"wall of zero height", 0, 5, 0, 0.3, 0.5, 3},
      {"vertical terrain line", 2, 5, 0, M_PI / 2, 0.5, 3},
      {"terrain of no number", 2, 5, 0, kNaN, 0.5, 3},
      {"huge wall", 1e140, 5, 0, 0.3, 0.5, 3},
      {"huge text percentage", 2, 5, 0, 0.3, 0.5, 1e140},
  };
  // Each case draws on a fresh graph and painter, so no case sees calls or style left by another;
  // ErrorOf must report nothing, even for values as large as 1e140.
  for (const Case& c : cases) {
    CPlotvane2D g;
    SketchPainter p;
    EXPECT_FALSE(sketchtest::ErrorOf([&] {
      p.DrawWallBackfill(&g, c.a, c.L1, 7, c.b, c.beta, 1, 2, c.t, 0, 0, 0, 0, 0, 0, true, true, c.percent);
    })) << c.rule;
  }
}

// With p1 = (0, 0), p2 = (20, 10), offsets 1 and 0.5, H = 2 and h = 0.5, both slanted faces lie on
// one line of slope -1.25: from (16, 10) to (18, 7.5) and on to (24, 0), past p2.x.
TEST_F(WallsTest, SlopedBlock) {
  painter.Style().fillStyle = 3;
  Mark();
  painter.DrawSlopedBlock(&g2, {0, 0}, {20, 10}, 1, 0.5, 2, 0.5, "1.00", "0.50");
  std::vector<std::vector<XY>> polygons;
  for (const auto& n : NumbersOf("DrawPolygon")) polygons.push_back(Points(n));
  ASSERT_EQ(4u, polygons.size());
  ExpectPoints({{20, 10}, {20, 7.5}, {18, 7.5}, {16, 10}}, polygons[1], "upper part");
  ExpectPoints({{20, 0}, {20, 7.5}, {18, 7.5}, {24, 0}}, polygons[3], "lower part reaches y1 at 24");
  // The two given texts come first, then H and h as metres with two decimals.
  EXPECT_EQ((std::vector<std::string>{"1.00", "0.50", "2.00 m", "0.50 m"}), Texts());
  EXPECT_EQ(3, painter.Style().fillStyle) << "style restored";

  struct Case {
    const char* rule;
    double f, c, H, h;
    bool drawn;
  };
  // H = 0 and a NaN offset draw no polygon, while a zero h or zero offsets still draw.
  const Case cases[] = {
      {"H = 0 has no vertical scale: nothing", 1, 0.5, 0, 0.5, false},
      {"h = 0: no slope, the block's faces stay finite", 1, 0.5, 2, 0, true},
      {"g = 0 (both offsets 0): no slope", 0, 0, 2, 0.5, true},
      {"offsets on both sides", 1, -0.5, 2, 0.5, true},
      {"offset of no number: nothing", kNaN, 0.5, 2, 0.5, false},
  };
  for (const Case& c : cases) {
    Mark();
    EXPECT_FALSE(sketchtest::ErrorOf([&] { painter.DrawSlopedBlock(&g2, {0, 0}, {20, 10}, c.f, c.c, c.H, c.h, "a", "b"); }))
        << c.rule;
    EXPECT_EQ(c.drawn, !NumbersOf("DrawPolygon").empty()) << c.rule;
  }
}

}  // namespace

namespace {

// The 3D sketch must return the extents of the 2D sketch for the same input, which here is drawn
// by a second painter on its own graph with a client size set.
TEST_F(WallsTest, WallIn3D) {
  Mark();
  const XYPair extents =
      painter.DrawWallBackfill3D(&g3, &g2, 2, 5, 7, 0, 0.3, 1.5, 3, 0.5, true, true, 3);
  SketchPainter twoD;
  CPlotvane2D other;
  other.SetClientSize(200, 100);
  const XYPair extents2D = twoD.DrawWallBackfill(&other, 2, 5, 7, 0, 0.3, 1.5, 3, 0.5, 0, 0, 0, 0, 0, 0, true,
                                                 true, 3);
  EXPECT_DOUBLE_EQ(extents2D.p1.x, extents.p1.x);
  EXPECT_DOUBLE_EQ(extents2D.p2.x, extents.p2.x);
  EXPECT_NEAR(extents2D.p2.y, extents.p2.y, 1e-9) << "the same raised extents as in 2D";

  std::vector<std::string> texts, styles;
  size_t outlines = 0;
  // Gathers the texts of the 3D dimensions and diagrams, the first number of each SetStyle as a
  // decimal string, and the number of outlines.
  for (const plotvane::Call& c : g3.Model().Calls()) {
    if (c.name == "DrawDimension3D" || c.name == "DrawDiagram3D") texts.push_back(c.texts[0]);
    if (c.name == "SetStyle") styles.push_back(std::to_string(int64_t(c.numbers[0])));
    outlines += c.name == "AddOutline";
  }
  // Unlike the 2D sketch, the 3D texts hold no angle label.
  EXPECT_EQ((std::vector<std::string>{"0.07 m", "0.05 m", "1.50 kN/m²", "3.00 kN/m²"}), texts);
  EXPECT_EQ(3u, outlines) << "soil above the terrain, upper region, wall";
  // Colours are compared through std::to_string of their int value, the same form the style list
  // was built in.
  for (int colour : {0xFFFFFF, 0x011E5584, 0xC04040, 0x808080})
    EXPECT_NE(styles.end(), std::find(styles.begin(), styles.end(), std::to_string(colour))) << colour;

  const XYPair none = painter.DrawWallBackfill3D(nullptr, &g2, 2, 5, 7, 0, 0.3, 1, 1, 0.5, true, true, 3);
  EXPECT_EQ(0.0, none.p1.x + none.p1.y + none.p2.x + none.p2.y);
  struct Case {
    const char* rule;
    double a, beta, s1;
  };
  const Case cases[] = {
      {"wall of zero height", 0, 0.3, 1},
      {"vertical terrain", 2, M_PI / 2, 1},
      {"beyond the 3D graph's floats", 1e100, 0.3, 1},
      {"a surcharge beyond floats", 2, 0.3, 1e100},
  };
  // With the 2D graph null the 3D sketch must still draw, and values beyond the float range must
  // not raise an error.
  for (const Case& c : cases) {
    CPlotvane3D g;
    SketchPainter p;
    EXPECT_FALSE(sketchtest::ErrorOf([&] {
      p.DrawWallBackfill3D(&g, nullptr, c.a, 5, 7, 0, c.beta, c.s1, 2, 0.5, true, true, 3);
    })) << c.rule;
  }
}

}  // namespace
