#include <algorithm>
#include <string>
#include <vector>

#include "tests/sketch/ChartTestSupport.h"

namespace {

using sketchtest::kInf;
using sketchtest::kNaN;
using sketchtest::Near;

constexpr int kRed = 0x4040C0;
constexpr int kMiddle = 0xFF3787;
constexpr int kGreen = 0x40C040;

class HookedPanelTest : public sketchtest::ChartTest {
 protected:
  // Arrows: each is a shaft and a filled head (a fill and an outline polygon of three points).
  size_t Arrows() { return Elements(Kind::Polygon).size() / 2; }
  // Vertical lines of the colour, as their x.
  std::vector<double> VerticalsX(int colour) {
    std::vector<double> xs;
    for (const auto& l : Lines(colour)) {
      if (l[0] == l[2]) xs.push_back(l[0]);
    }
    std::sort(xs.begin(), xs.end());
    return xs;
  }
  // Black lines: hook lines, parabola segments and arrow shafts.
  size_t BlackLines() { return Lines(0).size(); }
};

// The piece (0, 0)-(20, 10) with bands a = 2 at y = 10, b = 3 at y = 0, hooks 1 wide.
TEST_F(HookedPanelTest, PanelLinesHooksAndArrowsFollowTheFlags) {
  struct Case {
    const char* rule;
    bool inner;
    double d, e;
    std::vector<double> red, green;
    size_t middleLines, hooks, arrows;
  };
  const Case cases[] = {
      {"inner edges: four red edges, the green centre line, four hooks, arrows in all bands at both sides",
       true, 0.5, 0.4, {0, 1, 19, 20}, {10}, 2, 4, 6 + 24 + 6},
      {"no inner edges: two red edges, two green lines beside the centre, hooks at (x1, y1) and (x2, y2) only",
       false, 0.5, 0.4, {0, 20}, {9.6, 10.4}, 2, 2, 3 + 12 + 3},
      {"e below 0: no middle line, no slanted line, no middle band", true, 0.5, -1, {0, 1, 19, 20}, {10}, 0, 4,
       6 + 6},
      {"e = 0: the middle lines but no middle arrows", true, 0.5, 0, {0, 1, 19, 20}, {10}, 2, 4, 6 + 6},
      {"d = 0: no arrows in the outer bands", true, 0, 0.4, {0, 1, 19, 20}, {10}, 2, 4, 24},
  };
  for (const Case& c : cases) {
    g2.Clear();
    SketchPainter p;
    p.DrawHookedPanel(&g2, 0, 0, 20, 10, 2, 3, 1, c.d, c.e, c.inner);
    EXPECT_EQ(c.red, VerticalsX(kRed)) << c.rule;
    EXPECT_EQ(c.green, VerticalsX(kGreen)) << c.rule;
    EXPECT_EQ(c.middleLines, Lines(kMiddle).size()) << c.rule;
    EXPECT_EQ(c.arrows, Arrows()) << c.rule;
    // Each hook: two lines and a parabola of 10 segments; each arrow a black shaft.
    EXPECT_EQ(c.hooks * 12 + c.arrows, BlackLines()) << c.rule;
    EXPECT_EQ(0, p.Style().lineColor) << c.rule;
    EXPECT_EQ(0, p.Style().fillStyle) << c.rule;
  }
}

TEST_F(HookedPanelTest, HookAndBandGeometry) {
  painter.DrawHookedPanel(&g2, 0, 0, 20, 10, 2, 3, 1, 0.5, 0.4, true);
  const auto black = Lines(0);
  // The hook at (x1, y1): along x by -c, then up by 3b/7; the parabola ends at (x1, y1 + b).
  EXPECT_EQ((std::vector<double>{0, 0, -1, 0}), black[0]);
  EXPECT_EQ((std::vector<double>{-1, 0, -1, 9.0 / 7}), black[1]);
  EXPECT_TRUE(Near(-1, black[2][0]) && Near(9.0 / 7, black[2][1])) << "parabola from (x1 - c, y1 + 3b/7)";
  EXPECT_TRUE(Near(0, black[11][2]) && Near(3, black[11][3])) << "parabola to (x1, y1 + b)";
  // The inner hook at (x1 + o, y2) = (1, 10): right by c, down by 3a/7.
  EXPECT_EQ((std::vector<double>{1, 10, 2, 10}), black[12]);
  EXPECT_EQ((std::vector<double>{2, 10, 2, 10 - 6.0 / 7}), black[13]);
  // Middle and slanted lines between the inner edges, about ym = 5.
  EXPECT_EQ((std::vector<std::vector<double>>{{1, 5, 19, 5}, {1, 4, 19, 6}}), Lines(kMiddle));
  // The first arrow of the band at y2 stands at x1 + o + 0.01 W and points down by 0.3 a; the middle band's
  // rows are (H - a - b) / 6 apart; the right column stands at x1 + 1.01 W.
  std::vector<std::vector<double>> shafts;
  for (const auto& l : black) {
    if (l[0] == l[2] && (Near(l[0], 1.2) || Near(l[0], -0.2) || Near(l[0], 20.2) || Near(l[0], 18.8)))
      shafts.push_back(l);
  }
  ASSERT_EQ(36u, shafts.size());
  EXPECT_TRUE(Near(1.2, shafts[0][0]) && Near(10, shafts[0][1]) && Near(9.4, shafts[0][3]));
  EXPECT_TRUE(Near(20.2, shafts[1][0]) && Near(9.4, shafts[1][1]) && Near(10, shafts[1][3]));
  const double u = (10 - 2 - 3) / 6.0;
  EXPECT_TRUE(Near(-0.2, shafts[6][0]) && Near(8, shafts[6][1]) && Near(8 - 0.9 * u, shafts[6][3]));
  EXPECT_TRUE(Near(1.2, shafts[7][0]) && Near(18.8, shafts[8][0]) && Near(8 - 0.9 * u, shafts[8][1]));
}

TEST_F(HookedPanelTest, OffsetVariantMovesTheInnerEdges) {
  struct Case {
    const char* rule;
    double inset;
    std::vector<double> redDashed, redSolid, green;
    size_t hooks, arrows;
  };
  // W = 20: i = 1 + v.
  const Case cases[] = {
      {"inset 0: solid inner edges at x1 + 0.05 W, hooks and arrows there", 0, {}, {0, 1, 19, 20}, {}, 4,
       6 + 24 + 6},
      {"inset 2: dashed edges at x1 + i, solid ones at x1 + v, green at x1 + v, no inner hooks or arrows", 2,
       {3, 17}, {0, 2, 18, 20}, {2, 18}, 2, 3 + 12 + 3},
  };
  for (const Case& c : cases) {
    g2.Clear();
    SketchPainter p;
    p.DrawHookedPanelOffset(&g2, 0, 0, 20, 10, 2, 3, 1, 0.5, 0.4, c.inset);
    std::vector<double> dashed, solid;
    for (const auto& e : Elements(Kind::Line, kRed)) (e.pen.kind == 3 ? dashed : solid).push_back(e.v[0]);
    std::sort(dashed.begin(), dashed.end());
    std::sort(solid.begin(), solid.end());
    EXPECT_EQ(c.redDashed, dashed) << c.rule;
    EXPECT_EQ(c.redSolid, solid) << c.rule;
    EXPECT_EQ(c.green, VerticalsX(kGreen)) << c.rule;
    EXPECT_EQ(c.arrows, Arrows()) << c.rule;
    EXPECT_EQ(c.hooks * 12 + c.arrows, BlackLines()) << c.rule;
    const auto middle = Lines(kMiddle);
    ASSERT_EQ(2u, middle.size()) << c.rule;
    EXPECT_EQ(1 + c.inset, middle[0][0]) << c.rule << ": middle line from x1 + i";
  }
  // The inner arrows of the middle band stand at x1 + 0.06 W and x1 + 0.94 W whatever the inset.
  g2.Clear();
  painter.DrawHookedPanelOffset(&g2, 0, 0, 20, 10, 2, 3, 1, 0, 0.4, -1);
  std::vector<double> xs;
  for (const auto& l : Lines(0)) {
    if (l[0] == l[2] && l[1] < 8.01 && l[1] > 2.9) xs.push_back(l[0]);
  }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end(), [](double a, double b) { return Near(a, b); }), xs.end());
  const std::vector<double> expected{-0.2, 1.2, 18.8, 20.2};
  ASSERT_EQ(expected.size(), xs.size());
  for (size_t i = 0; i < xs.size(); ++i) EXPECT_TRUE(Near(expected[i], xs[i])) << xs[i];
}

TEST_F(HookedPanelTest, ZeroOrNonFiniteBandsAndHooksCountAsAThousandth) {
  auto callsOf = [&](double a, double b, double c) {
    SketchPainter p;
    Mark();
    p.DrawHookedPanel(&g2, 0, 0, 20, 10, a, b, c, 0.5, 0.4, true);
    return Calls2D();
  };
  const auto reference = callsOf(0.001, 0.001, 0.001);
  struct Case {
    const char* rule;
    double a, b, c;
  };
  const Case cases[] = {
      {"zero band heights and hook width", 0, 0, 0},
      {"NaN", kNaN, kNaN, kNaN},
      {"infinities", kInf, -kInf, kInf},
  };
  for (const Case& c : cases) EXPECT_EQ(reference, callsOf(c.a, c.b, c.c)) << c.rule;
  // a = 0: the hooks at y2 are flat (their rise is 3a/7 of a thousandth).
  const auto black = Lines(0);
  EXPECT_TRUE(Near(10, black[13][3], 0.001));
}

TEST_F(HookedPanelTest, DegenerateInputDrawsWhatCanBeDrawn) {
  struct Case {
    const char* rule;
    double x1, y1, x2, y2, d, e;
    bool inner;
  };
  const Case cases[] = {
      {"infinite head lengths: lines and hooks, no arrows", 0, 0, 20, 10, kInf, kInf, true},
      {"NaN head lengths", 0, 0, 20, 10, kNaN, kNaN, true},
      {"a NaN corner", kNaN, 0, 20, 10, 0.5, 0.4, true},
      {"an infinite width", 0, 0, kInf, 10, 0.5, 0.4, false},
      {"a huge box", -1e308, -1e308, 1e308, 1e308, 0.5, 0.4, true},
      {"bands taller than the piece: no middle band", 0, 0, 20, 1, 0.5, 0.4, true},
      {"an empty box", 5, 5, 5, 5, 0.5, 0.4, true},
  };
  for (const Case& c : cases) {
    ExpectDrawsSafely(c.rule, [&] {
      SketchPainter p;
      p.DrawHookedPanel(&g2, c.x1, c.y1, c.x2, c.y2, 2, 3, 1, c.d, c.e, c.inner);
      p.DrawHookedPanelOffset(&g2, c.x1, c.y1, c.x2, c.y2, 2, 3, 1, c.d, c.e, 0);
    });
  }
  g2.Clear();
  painter.DrawHookedPanel(&g2, 0, 0, 20, 10, 2, 3, 1, kInf, kInf, true);
  EXPECT_EQ(0u, Arrows()) << "no arrow of infinite head";
  EXPECT_EQ(4u, VerticalsX(kRed).size()) << "the edges still drawn";
  g2.Clear();
  painter.DrawHookedPanel(&g2, 0, 0, 20, 1, 0.5, 0.5, 1, 0.5, 0.4, true);
  EXPECT_EQ(12u, Arrows()) << "the outer bands only";
}

TEST_F(HookedPanelTest, NullGraphDrawsNothing) {
  painter.DrawHookedPanel(nullptr, 0, 0, 20, 10, 2, 3, 1, 0.5, 0.4, true);
  painter.DrawHookedPanelOffset(nullptr, 0, 0, 20, 10, 2, 3, 1, 0.5, 0.4, 1);
  EXPECT_EQ(SketchStyle{}.lineColor, painter.Style().lineColor);
  EXPECT_EQ(3, painter.Style().fillStyle);
}

}  // namespace
