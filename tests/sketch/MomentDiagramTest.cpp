/*
 * Checks SketchDrawMomentDiagram by drawing into the test's 2D graph and reading back its recorded
 * elements and calls. The fixture's Draw fixes the box (0, 0)-(10, 5). With a span of 5, a
 * position xM therefore lands at x = 2 * xM. Draw also remembers where the calls of that drawing
 * begin, so Called skips earlier ones. The cases cover the outline's points, sides and texts, the
 * parabola's shape, grid, fill and arrows, the style put back at the end, and degenerate spans,
 * positions and values that must still draw without failing.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "platform/plotvane/TextMetrics.h"
#include "sketch/SketchFree.h"
#include "tests/sketch/ChartTestSupport.h"

namespace {

using sketchtest::kInf;
using sketchtest::kNaN;
using sketchtest::Named;
using sketchtest::Near;

// Each Draw starts from a cleared graph, so Elements and Called see only the latest drawing even
// when a test draws twice.
class MomentDiagramTest : public sketchtest::ChartTest {
 protected:
  // The box (0, 0)-(10, 5), labels A and B, size 0.5.
  void Draw(double span, double xM, double maxM, bool grid = false, int fill = 0, bool endArrows = false) {
    g2.Clear();
    Mark();
    // This index is read after Clear and Mark, so Called starts at the first call that
    // SketchDrawMomentDiagram makes.
    from_ = g2.Model().Calls().size();
    SketchDrawMomentDiagram(&g2, {0, 0}, {10, 5}, span, xM, maxM, grid, fill, "A", "B", 0.5, endArrows);
  }
  // Returns the calls with the given name from from_ onwards, e.g. the DrawDimension calls of the
  // last Draw.
  std::vector<plotvane::Call> Called(const char* name) { return Named(g2.Model().Calls(), {name}, from_); }
  size_t from_ = 0;
};

TEST_F(MomentDiagramTest, SidesTextsAndDimensionFollowTheMoment) {
  struct Case {
    const char* rule;
    double xM, maxM;
    // baseY and extremeY are the outline's y at the supports and at the extreme. xm is the
    // extreme's x in the box, 2 * xM here (width 10 over span 5).
    double baseY, extremeY, xm;
    size_t firstHalf;  // outline points up to the extreme
    const char* maxText;
    const char* xText;
    double maxTextY, dimensionY;
  };
  // For xM = 2 the extreme sits at x = 4, which is 40 steps of 0.1. Points 0 to 40 make the first
  // half, and point 41 repeats the extreme before 60 steps to x = 10, giving 102 points. The max
  // text stands 0.65 below the level at y = 0 or 0.15 above the one at y = 5. The dimension stands
  // 0.25 above a base at y = 5 or 0.65 below a base at y = 0.
  const Case cases[] = {
      {"a positive moment: base at y2, extreme at y1, texts below the extreme and above the base", 2, 12.5, 5, 0, 4,
       41, "max M=12.50 kNm", "xM=2.00 m", 0 - 0.65, 5 + 0.25},
      {"a negative moment mirrors the parabola: base at y1, extreme at y2, texts on the other side", 2, -12.5, 0,
       5, 4, 41, "max M=-12.50 kNm", "xM=2.00 m", 5 + 0.15, 0 - 0.65},
      {"xM = 0: a first half of 0 steps (its first point) and a second of 100", 0, 3, 5, 0, 0, 1,
       "max M=3.00 kNm", "xM=0.00 m", -0.65, 5.25},
  };
  for (const Case& c : cases) {
    Draw(5, c.xM, c.maxM);
    const auto polygons = Elements(Kind::Polygon);
    // The outline comes first; the four other polygons are two arrow heads, each drawn in two
    // passes.
    ASSERT_EQ(1u, polygons.size() - 4) << c.rule << ": the outline, then two arrow heads of two passes";
    const std::vector<double>& v = polygons[0].v;
    ASSERT_EQ(2u * 102, v.size()) << c.rule << ": 100 steps in all";
    EXPECT_EQ(0, v[0]) << c.rule;
    EXPECT_EQ(c.baseY, v[1]) << c.rule;
    // With firstHalf 1 the index falls on the first point, so only the other cases test that the
    // first half ends near the extreme.
    EXPECT_TRUE(Near(c.xm, v[2 * (c.firstHalf - 1)]) || c.firstHalf == 1) << c.rule;
    EXPECT_EQ(c.xm, v[2 * c.firstHalf]) << c.rule << ": the second half starts at the extreme";
    EXPECT_EQ(c.extremeY, v[2 * c.firstHalf + 1]) << c.rule;
    EXPECT_TRUE(Near(10, v[v.size() - 2], 1e-9) && Near(c.baseY, v.back(), 1e-6)) << c.rule << ": ends at x2";

    const auto lines = Elements(Kind::Line);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ((std::vector<double>{0, c.baseY, 10, c.baseY}), lines[0].v) << c.rule << ": dashed base line";
    EXPECT_EQ(1, lines[0].pen.kind) << c.rule;
    // A vertical mark 0.2 high, centred on the extreme.
    EXPECT_EQ((std::vector<double>{c.xm, c.extremeY + 0.1, c.xm, c.extremeY - 0.1}), lines[1].v) << c.rule;

    const auto texts = Elements(Kind::Text);
    ASSERT_EQ(3u, texts.size()) << c.rule;
    EXPECT_EQ("A", texts[0].text);
    EXPECT_TRUE(Near(0 - plotvane::TextWidth(0.5, "A") / 2, texts[0].v[0])) << c.rule << ": centred on x1";
    // For the positive case this is 5 - 2.65 = 2.35, under the support shaft that starts at yb -
    // 4h = 3.
    EXPECT_TRUE(Near(c.baseY - 2.65, texts[0].v[1])) << c.rule << ": below the support arrow";
    EXPECT_EQ("B", texts[1].text);
    EXPECT_EQ(c.maxText, texts[2].text) << c.rule;
    EXPECT_TRUE(Near(c.xm - plotvane::TextWidth(0.5, c.maxText) / 2, texts[2].v[0])) << c.rule;
    EXPECT_TRUE(Near(c.maxTextY, texts[2].v[1])) << c.rule;
    EXPECT_EQ(0.5, texts[2].v[3]) << c.rule << ": text height = size";

    const auto dims = Called("DrawDimension");
    // At xM = 0 the dimension would run from x1 to x1, so none is recorded and the remaining
    // checks are skipped.
    if (c.xm == 0) {
      EXPECT_TRUE(dims.empty()) << c.rule << ": a dimension of equal points draws nothing";
      continue;
    }
    ASSERT_EQ(1u, dims.size()) << c.rule;
    EXPECT_EQ(c.xText, dims[0].texts[0]) << c.rule;
    EXPECT_EQ(0, dims[0].numbers[0]);
    EXPECT_TRUE(Near(c.dimensionY, dims[0].numbers[1])) << c.rule;
    EXPECT_EQ(c.xm, dims[0].numbers[2]) << c.rule;
    EXPECT_EQ(0, dims[0].numbers[4]) << c.rule;
    EXPECT_EQ(-0.001, dims[0].numbers[5]) << c.rule;
  }
}

TEST_F(MomentDiagramTest, TheParabolaMeetsTheExtremeLevelAndMirrorsWithTheSign) {
  Draw(5, 2, 12.5);
  const std::vector<double> positive = Elements(Kind::Polygon)[0].v;
  Draw(5, 2, -12.5);
  const std::vector<double> negative = Elements(Kind::Polygon)[0].v;
  ASSERT_EQ(positive.size(), negative.size());
  for (size_t i = 0; i < positive.size(); i += 2) {
    EXPECT_EQ(positive[i], negative[i]) << i;
    // Each y of the negative drawing is 5 minus the positive one, e.g. the extreme at 0 becomes 5.
    EXPECT_TRUE(Near(5 - positive[i + 1], negative[i + 1])) << "mirrored about the box's middle, point " << i / 2;
    EXPECT_TRUE(positive[i + 1] >= 0 && positive[i + 1] <= 5) << "no point beyond the extreme or the base";
  }
  // Level at the extreme (x = 4): a step of 0.1 either side rises by the square of its share of the half.
  EXPECT_TRUE(Near(5 * 0.025 * 0.025, positive[2 * 39 + 1], 1e-12)) << "(0.1 / 4)^2 of the height";
  // Point 41 repeats the extreme, so point 42 is at x = 4.1, on a right half 6 wide.
  EXPECT_TRUE(Near(5 * (0.1 / 6) * (0.1 / 6), positive[2 * 42 + 1], 1e-12)) << "(0.1 / 6)^2 of the height";
}

TEST_F(MomentDiagramTest, SupportArrowsGridFillAndEndArrows) {
  Draw(5, 2, 12.5, true, 0x00FFFF, true);
  const auto grey = Elements(Kind::Line, 0xC0C0C0);
  // Horizontal lines come first, one every 5/7 (eight from 0 to 5), then vertical ones every 10/11
  // (twelve from 0 to 10). grey[1] and grey[9] are the second line of each set.
  ASSERT_EQ(20u, grey.size()) << "eight horizontal and twelve vertical grid lines";
  EXPECT_EQ((std::vector<double>{0, 5.0 / 7, 10, 5.0 / 7}), grey[1].v);
  EXPECT_EQ((std::vector<double>{10.0 / 11, 0, 10.0 / 11, 5}), grey[9].v);
  EXPECT_EQ(3, grey[0].pen.kind);
  // The fill pass in the fill colour, then the black outline.
  const auto polygons = Elements(Kind::Polygon);
  ASSERT_GE(polygons.size(), 2u);
  EXPECT_EQ(0x00FFFF, polygons[0].pen.colour);
  EXPECT_EQ(0, polygons[0].pen.fill);
  EXPECT_EQ(0, polygons[1].pen.colour);
  EXPECT_EQ(3, polygons[1].pen.fill);
  // Shafts: supports from yb - 4h up to yb - h; end arrows outwards from the supports.
  std::vector<std::vector<double>> shafts;
  for (const auto& l : Elements(Kind::Line, 0)) shafts.push_back(l.v);
  const std::vector<std::vector<double>> expected = {
      {0, 3, 0, 4.5}, {10, 3, 10, 4.5}, {-0.5, 5, -2, 5}, {10.5, 5, 12, 5}};
  // Shafts are looked up rather than indexed, so the test does not depend on where among the black
  // lines they are drawn.
  for (const auto& e : expected) EXPECT_NE(shafts.end(), std::find(shafts.begin(), shafts.end(), e)) << e[0];
  // Without fill only the outline pass.
  Draw(5, 2, 12.5);
  EXPECT_EQ(3, Elements(Kind::Polygon)[0].pen.fill);
  EXPECT_EQ(0, Elements(Kind::Polygon)[0].pen.colour);
  // The outline and the four arrow-head polygons, with no fill pass.
  EXPECT_EQ(4u + 1u, Elements(Kind::Polygon).size());
}

TEST_F(MomentDiagramTest, TheSavedStyleIsAppliedTwiceAtTheEnd) {
  Draw(5, 2, 12.5);
  const auto calls = Calls2D();
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ("SetPen(0,0,3,1)", calls[0]) << "the temporary painter's default style applied first";
  // The style saved at the start, not the one the dimension saved on its way, ends the drawing, twice.
  EXPECT_EQ("SetPen(0,0,3,1)", calls[calls.size() - 1]);
  EXPECT_EQ("SetPen(0,0,3,1)", calls[calls.size() - 2]);
}

TEST_F(MomentDiagramTest, UnscaledSpansDrawTheFrameAndTheMaximum) {
  struct Case {
    const char* rule;
    XY p2;
    double span, xM;
  };
  // In each case there is no usable scale from span to box width: a zero, infinite or NaN span, a
  // zero width, a NaN position, or 10 / 1e-308 overflowing to infinity.
  const Case cases[] = {
      {"zero span", {10, 5}, 0, 2},
      {"infinite span", {10, 5}, kInf, 2},
      {"NaN span", {10, 5}, kNaN, 2},
      {"a box of zero width", {0, 5}, 5, 2},
      {"a NaN position", {10, 5}, 5, kNaN},
      {"a span so small that the scale overflows", {10, 5}, 1e-308, 2},
  };
  for (const Case& c : cases) {
    ExpectDrawsSafely(c.rule, [&] {
      SketchDrawMomentDiagram(&g2, {0, 0}, c.p2, c.span, c.xM, 12.5, true, 0xFF, "A", "B", 0.5, true);
    });
    // With end arrows on, four arrow heads drawn twice give eight polygons, so none of them is the
    // outline.
    EXPECT_EQ(8u, Elements(Kind::Polygon).size()) << c.rule << ": four arrow heads only, no outline";
    EXPECT_TRUE(Called("DrawDimension").empty()) << c.rule;
    const auto texts = Texts();
    ASSERT_EQ(3u, texts.size()) << c.rule;
    EXPECT_EQ("max M=12.50 kNm", texts[2]) << c.rule;
    EXPECT_EQ(20u, Elements(Kind::Line, 0xC0C0C0).size()) << c.rule << ": the grid";
  }
  // The maximum text stands in the middle of the box.
  Draw(0, 2, 12.5);
  const auto texts = Elements(Kind::Text);
  // Without a scale the max text is centred at x = 5, the box's middle, instead of on the extreme.
  EXPECT_TRUE(Near(5 - plotvane::TextWidth(0.5, "max M=12.50 kNm") / 2, texts[2].v[0]));
}

TEST_F(MomentDiagramTest, PositionsOutsideTheSpanStayBetweenTheSupports) {
  struct Case {
    const char* rule;
    double span, xM, xm;
  };
  // xM = 7 on a span of 5 would give x = 14 and is held at 10; xM = -3 is held at 0. A span of -5
  // gives the scale 10 / -5 = -2, so xM = -2 lands at 4.
  const Case cases[] = {
      {"beyond the span: at the right support", 5, 7, 10},
      {"far beyond: still 101 outline points", 5, 1e300, 10},
      {"before the left support", 5, -3, 0},
      {"a negative span scales with its sign", -5, -2, 4},
  };
  for (const Case& c : cases) {
    ExpectDrawsSafely(c.rule, [&] { Draw(c.span, c.xM, 12.5); });
    const auto polygons = Elements(Kind::Polygon);
    // The outline plus four arrow heads; each case still draws a full 102-point outline.
    ASSERT_EQ(5u, polygons.size()) << c.rule;
    EXPECT_EQ(2u * 102, polygons[0].v.size()) << c.rule;
    const auto lines = Elements(Kind::Line);
    EXPECT_EQ(c.xm, lines[1].v[0]) << c.rule << ": the mark at the extreme";
  }
}

TEST_F(MomentDiagramTest, NonFiniteValuesAndSizesNeverReachTheGraph) {
  struct Case {
    const char* rule;
    XY p1, p2;
    double xM, maxM, size;
  };
  // Each case must draw without failing. The reversed box swaps p1 and p2, and the huge box is
  // 2e308 wide, more than a double holds.
  const Case cases[] = {
      {"NaN size", {0, 0}, {10, 5}, 2, 12.5, kNaN},
      {"infinite size", {0, 0}, {10, 5}, 2, 12.5, kInf},
      {"NaN moment", {0, 0}, {10, 5}, 2, kNaN, 0.5},
      {"infinite moment", {0, 0}, {10, 5}, 2, -kInf, 0.5},
      {"a NaN corner", {kNaN, 0}, {10, 5}, 2, 12.5, 0.5},
      {"a huge box", {-1e308, -1e308}, {1e308, 1e308}, 2, 12.5, 0.5},
      {"a reversed box", {10, 5}, {0, 0}, 2, 12.5, 0.5},
  };
  for (const Case& c : cases) {
    ExpectDrawsSafely(c.rule, [&] {
      SketchDrawMomentDiagram(&g2, c.p1, c.p2, 5, c.xM, c.maxM, true, 0xFF, "A", "B", c.size, true);
    });
  }
  // A null graph: this call has no expectation and passes by returning.
  SketchDrawMomentDiagram(nullptr, {0, 0}, {10, 5}, 5, 2, 12.5, true, 0xFF, "A", "B", 0.5, true);
}

}  // namespace
