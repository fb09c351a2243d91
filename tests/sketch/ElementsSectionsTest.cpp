// Section and reinforcement symbols against the recorded calls of the 2D graph.
#include <cmath>
#include <functional>
#include <limits>

#include "sketch/SketchChecks.h"
#include "tests/sketch/ElementsTestSupport.h"

namespace {

using sketchtest::ExpectNear;
using sketchtest::ExpectPoints;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class SectionsTest : public sketchtest::ElementsTest {
 protected:
  // Dots of a ring of radius 4 about (5, 5) at 90 degrees plus the given whole-degree steps.
  static std::vector<XY> Ring(std::vector<int> degrees) {
    // The first point is the centre of the section circle. Then come the bar dots on a ring of
    // radius 4.
    std::vector<XY> out{{5, 5}};
    for (int d : degrees) out.push_back({5 + 4 * std::cos(d * M_PI / 180), 5 + 4 * std::sin(d * M_PI / 180)});
    return out;
  }
};

TEST_F(SectionsTest, RoundSectionDotsStepByWholeDegrees) {
  // Box (0, 0)-(10, 10), diameter 5: the circle of 10 about (5, 5), its ring of radius 0.5 D - 0.1 D = 4.
  struct Case {
    const char* rule;
    int bars;
    std::vector<XY> circles;
  };
  const Case cases[] = {
      {"n = 0: the grey circle only, no division by n", 0, Ring({})},
      {"n below 0: the grey circle only", -3, Ring({})},
      {"n = 4: at 90, 180, 270 and 360 degrees", 4, Ring({90, 180, 270, 360})},
      {"n = 7: 360 div 7 = 51 degree steps", 7, Ring({90, 141, 192, 243, 294, 345, 396})},
      {"past 360 bars the step is 0: the one position once", 500, Ring({90})},
  };
  for (const Case& c : cases) {
    Mark();
    painter.DrawRoundSection(&g2, {0, 0}, {10, 10}, 5, 0, c.bars);
    ExpectPoints(c.circles, Circles(), c.rule);
    const auto arcs = NumbersOf("DrawArc");
    ASSERT_FALSE(arcs.empty());
    // The circle of diameter 10 about (5, 5) has its radius point at x = 10.
    EXPECT_DOUBLE_EQ(10.0, arcs[0][2]) << c.rule << ": the section circle's radius point";
    if (arcs.size() > 2) {
      // The dot's arc spans 0.25, which is 0.05 x 5.
      EXPECT_DOUBLE_EQ(0.25, arcs[2][2] - arcs[2][0]) << c.rule << ": dots of 0.05 D";
    }
  }
}

TEST_F(SectionsTest, AlignmentFlagsPlaceTheFittedShape) {
  // A circle of diameter 4 fitted to 10, and a rectangle 1 x 2 (wide box) or 2 x 1 (tall box) fitted to
  // 5 x 10 or 10 x 5: the wide box (0, 0)-(20, 10) leaves room in x, the tall box (0, 0)-(10, 20) in y.
  struct Case {
    const char* rule;
    bool wide;
    int flags;
    XY circleCentre;
    XY rectCorner;
  };
  // Flag 2 puts the shape against x2, 4 against y2, 32 centres it in x and 16 centres it in y.
  // Centring a 5-wide rectangle in 20 gives (20 - 5) / 2 = 7.5.
  const Case cases[] = {
      {"default: at (x1, y1)", true, 0, {5, 5}, {0, 0}},
      {"2: against x2", true, 2, {15, 5}, {15, 0}},
      {"32: centred in x", true, 32, {10, 5}, {7.5, 0}},
      {"2 and 32: the centring wins", true, 34, {10, 5}, {7.5, 0}},
      {"4: against y2", false, 4, {5, 15}, {0, 15}},
      {"16: centred in y", false, 16, {5, 10}, {0, 7.5}},
      {"4 and 16: the centring wins", false, 20, {5, 10}, {0, 7.5}},
  };
  for (const Case& c : cases) {
    const XY p2 = c.wide ? XY{20, 10} : XY{10, 20};
    Mark();
    // A diameter of 4 is scaled to the box's shorter side, 10, so the circle centre is half of 10
    // from the aligned edge.
    painter.DrawRoundSection(&g2, {0, 0}, p2, 4, c.flags, 0);
    ExpectPoints({c.circleCentre}, Circles(), c.rule);
    Mark();
    painter.DrawRectSection(&g2, {0, 0}, p2, c.wide ? 1 : 2, c.wide ? 2 : 1, c.flags, 0);
    const auto rects = NumbersOf("DrawRectangle");
    ASSERT_FALSE(rects.empty()) << c.rule;
    const XY size = c.wide ? XY{5, 10} : XY{10, 5};
    // The last rectangle is the section outline. The 1 x 2 shape scaled into the wide box becomes
    // 5 x 10.
    ExpectNear({c.rectCorner.x, c.rectCorner.y, c.rectCorner.x + size.x, c.rectCorner.y + size.y}, rects.back(),
               c.rule);
  }
}

TEST_F(SectionsTest, RectSectionRowsOfTwoDots) {
  Mark();
  // The dots are inset by 0.1 W = 0.5 from each side, and the rows lie at a quarter and three
  // quarters of H.
  painter.DrawRectSection(&g2, {0, 0}, {10, 10}, 1, 2, 0, 2);
  // W = 5, H = 10: rows at 2.5 and 7.5, dots at 0.5 and 4.5, diameter 0.25.
  ExpectPoints({{0.5, 2.5}, {4.5, 2.5}, {0.5, 7.5}, {4.5, 7.5}}, Circles(), "two rows");
}

TEST_F(SectionsTest, NonPositiveSizesDrawNothing) {
  struct Case {
    const char* rule;
    std::function<void(SketchPainter&, CPlotvane2D*)> draw;
  };
  const Case cases[] = {
      {"round, diameter 0", [](SketchPainter& p, CPlotvane2D* g) { p.DrawRoundSection(g, {0, 0}, {10, 10}, 0, 0, 4); }},
      {"round, diameter below 0",
       [](SketchPainter& p, CPlotvane2D* g) { p.DrawRoundSection(g, {0, 0}, {10, 10}, -2, 0, 4); }},
      {"round, diameter of no number",
       [](SketchPainter& p, CPlotvane2D* g) { p.DrawRoundSection(g, {0, 0}, {10, 10}, kNaN, 0, 4); }},
      {"rectangle, width 0", [](SketchPainter& p, CPlotvane2D* g) { p.DrawRectSection(g, {0, 0}, {10, 10}, 0, 2, 0, 2); }},
      {"rectangle, height below 0",
       [](SketchPainter& p, CPlotvane2D* g) { p.DrawRectSection(g, {0, 0}, {10, 10}, 1, -2, 0, 2); }},
      {"step, lower height 0",
       [](SketchPainter& p, CPlotvane2D* g) { p.DrawStepSection(g, {0, 0}, {10, 10}, 4, 0, 2, 2, 1, 2, 1, 1, 0.2, 0.3); }},
      {"step, upper width below 0",
       [](SketchPainter& p, CPlotvane2D* g) { p.DrawStepSection(g, {0, 0}, {10, 10}, 4, 2, -2, 2, 1, 2, 1, 1, 0.2, 0.3); }},
  };
  for (const Case& c : cases) {
    Mark();
    // Each of these calls must return without an error and without a single recorded call, not
    // even a style change.
    EXPECT_FALSE(sketchtest::ErrorOf([&] { c.draw(painter, &g2); })) << c.rule;
    EXPECT_TRUE(Calls2D().empty()) << c.rule;
  }
}

TEST_F(SectionsTest, DotGroupPatterns) {
  struct Case {
    const char* rule;
    int kind;
    std::vector<XY> dots;
  };
  const Case cases[] = {
      {"kind 1: one dot", 1, {{10, 10}}},
      {"kind 3: two below and one above", 3, {{9, 9}, {11, 9}, {10, 11}}},
      {"kind 5: three below, two above", 5, {{8.5, 9}, {10, 9}, {11.5, 9}, {9, 11}, {11, 11}}},
      {"kind 9 draws nothing", 9, {}},
      {"kind 0 draws nothing", 0, {}},
  };
  for (const Case& c : cases) {
    Mark();
    painter.DrawDotGroup(&g2, {10, 10}, c.kind, 1.0);
    ExpectPoints(c.dots, Circles(), c.rule);
    // Kinds that draw no dot still send SetPen, because the style is saved and put back
    // regardless.
    EXPECT_FALSE(Named({"SetPen"}).empty()) << c.rule << ": the style is restored all the same";
  }
  // The table is indexed by kind, so kind n expects n dots. Entry 0 only fills the index.
  const size_t counts[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  for (int kind = 1; kind <= 8; ++kind) {
    Mark();
    painter.DrawDotGroup(&g2, {0, 0}, kind, 1.0);
    EXPECT_EQ(counts[kind], Circles().size()) << "kind " << kind;
  }
}

TEST_F(SectionsTest, BeamElevationTeethAndStirrups) {
  struct Case {
    const char* rule;
    double teeth, stirrups;
    size_t outlinePoints, stirrupLines;
  };
  const Case cases[] = {
      {"t = 0: a plain rectangle", 0, 4, 4, 4},
      {"s = 0: no stirrup", 2, 0, 4 + 2 * 2 * 2, 0},
      {"three teeth each side", 3, 2, 4 + 2 * 2 * 3, 2},
      {"a huge count is bounded", 1e12, 1e12, 4 + 4 * size_t(kMaxSketchRepeats), size_t(kMaxSketchRepeats)},
  };
  for (const Case& c : cases) {
    // Every case runs with fill style 3, and the test reads the outline from the first of the two
    // polygons expected.
    painter.Style().fillStyle = 3;
    Mark();
    painter.DrawBeamSection(&g2, {0, 0}, {20, 4}, 0, c.teeth, c.stirrups);
    const auto polygons = NumbersOf("DrawPolygon");
    ASSERT_EQ(2u, polygons.size()) << c.rule;
    EXPECT_EQ(c.outlinePoints, Points(polygons[0]).size()) << c.rule;
    // Two grey longitudinal lines, then the stirrups.
    EXPECT_EQ(2 + c.stirrupLines, NumbersOf("DrawLine").size()) << c.rule;
  }
  Mark();
  painter.DrawBeamSection(&g2, {0, 0}, {20, 4}, 0, 2, 4);
  const auto outline = Points(NumbersOf("DrawPolygon")[0]);
  // Break depth 0.075 dy = 0.3; the right zigzag steps down from y2 by dy / t = 2.
  ExpectPoints({{0, 4}, {20, 4}, {20.3, 3}, {20, 2}, {20.3, 1}, {20, 0}, {20, 0}, {0, 0}, {-0.3, 1}, {0, 2}, {-0.3, 3},
                {0, 4}},
               outline, "outline");
  const auto lines = NumbersOf("DrawLine");
  // lines[2] comes after the two longitudinal lines. The first stirrup lies at 0.5 x 20 / 4 = 2.5
  // and stops 0.3 inside the top and bottom.
  ExpectNear({2.5, 3.7, 2.5, 0.3}, lines[2], "first stirrup at x1 + 0.5 dx / s");
}

TEST_F(SectionsTest, StepSectionGroupsInColumnsAndRestoresTheStyle) {
  painter.Style().lineColor = 0x123456;
  Mark();
  // b1 = 10, h1 = 5, b2 = 4, h2 = 5 in (0, 0)-(10, 10): k = 1; inset m = min(2.5 x 0.2 + 0.5, 2) = 1, step 2.
  painter.DrawStepSection(&g2, {0, 0}, {10, 10}, 10, 5, 4, 5, 1, 3, 2, 2, 0.2, 0.5);
  // Pairs at the inset 1 come first, then the same pair 2 higher, then a pair moved 2 inwards
  // along the bottom.
  ExpectPoints({{1, 1}, {9, 1}, {1, 3}, {9, 3}, {3, 1}, {7, 1}}, Circles(), "pairs stacked by 2, then inwards");
  const auto lines = NumbersOf("DrawLine");
  // The stepped outline has eight edges. The first runs up x = 0 to 5, and the last closes along y
  // = 0.
  ASSERT_EQ(8u, lines.size()) << "the eight edges";
  ExpectNear({0, 0, 0, 5}, lines[0], "first edge");
  ExpectNear({10, 0, 0, 0}, lines[7], "closing edge");
  EXPECT_EQ(0x123456, painter.Style().lineColor) << "the groups' own save does not replace the section's";
  // 1193046 is 0x123456 in decimal, so the last call restores the caller's line colour.
  EXPECT_EQ("SetPen(1193046,0,3,1)", Calls2D().back());
}

TEST_F(SectionsTest, PinSymbol) {
  Mark();
  // With s = 10 the triangle's half-width is 0.375 s = 3.75, and its base lies 7.5 below the tip,
  // at -1.2 - 7.5 = -8.7.
  painter.DrawPinSymbol(&g2, {0, 0}, 10);
  ExpectPoints({{0, 0}}, Circles(), "the circle of 0.2 s");
  const auto polygons = NumbersOf("DrawPolygon");
  ASSERT_FALSE(polygons.empty());
  // The head's tip at (0, -1.2), its base 0.75 s below.
  ExpectPoints({{0, -1.2}, {3.75, -8.7}, {-3.75, -8.7}}, Points(polygons.back()), "the triangle below the circle");
}

}  // namespace
