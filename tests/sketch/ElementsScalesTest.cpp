// The value scale and the bar chart against the recorded calls of the 2D graph.
#include <limits>

#include "platform/plotvane/TextMetrics.h"
#include "tests/sketch/ElementsTestSupport.h"

namespace {

using sketchtest::ExpectNear;
using sketchtest::ExpectPoints;

// This is the pen colour that LinesInColour filters on to find the marker lines.
constexpr int kMarkColour = 0x00FF00;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class ScalesTest : public sketchtest::ElementsTest {
 protected:
  // The lines drawn right after a pen of the given colour was sent.
  std::vector<std::vector<double>> LinesInColour(int colour) const {
    std::vector<std::vector<double>> out;
    // Each SetPen turns the filter on or off. A line before any pen, or after a pen of another
    // colour, is dropped until a pen of the wanted colour appears.
    bool inColour = false;
    for (const plotvane::Call& c : Named({"SetPen", "DrawLine"})) {
      // numbers[0] holds the pen colour, as in SetPen(1193046,0,3,1) for 0x123456.
      if (c.name == "SetPen") inColour = c.numbers[0] == colour;
      else if (inColour) out.push_back(c.numbers);
    }
    return out;
  }
};

// ---- Value scale ----------------------------------------------------------------------------------------------

TEST_F(ScalesTest, ValueScaleMarkersLieAtTheirShareOfTheThirdTick) {
  // Box (0, 0)-(14, 7), value 3: the step is 14 / 3.5 = 4 across, 7 / 3.5 = 2 upright; a marker of value m
  // lies 3 steps x m / 3 from the baseline.
  struct Case {
    const char* rule;
    int orientation;
    double mark;
    std::vector<std::vector<double>> lines;
  };
  // The steps are 4 across and 2 upright. Leftwards at 1.5 the marker sits 1.5 steps from x2, at
  // 14 - 6 = 8. Upright at 4.5 it sits 4.5 x 2 = 9, above the box top at 7.
  const Case cases[] = {
      {"leftwards: from x2 towards x1", 1, 1.5, {{8, 0, 8, 7}}},
      {"rightwards: from x1 towards x2", 2, 1.5, {{6, 0, 6, 7}}},
      {"upwards: from y1 towards y2", 3, 1.5, {{0, 3, 14, 3}}},
      {"downwards: from y2 towards y1", 4, 1.5, {{0, 4, 14, 4}}},
      {"a value above the scale's lies beyond the third tick", 3, 4.5, {{0, 9, 14, 9}}},
      {"other orientations take the upright axis", 7, 1.5, {{0, 3, 14, 3}}},
      {"a marker of value 0 draws nothing", 3, 0.0, {}},
      {"a marker below 0 draws nothing", 1, -1.0, {}},
      {"a marker of no number draws nothing", 2, kNaN, {}},
  };
  for (const Case& c : cases) {
    SketchPainter p;
    Mark();
    p.DrawValueScale(&g2, {0, 0}, {14, 7}, c.orientation, 1.0, 3.0, {{kMarkColour, "A", c.mark}}, "c1", "c2");
    EXPECT_EQ(c.lines, LinesInColour(kMarkColour)) << c.rule;
    const auto texts = Texts();
    // A marker name is written only when its line is drawn.
    EXPECT_EQ(c.lines.empty() ? 0 : 1, std::count(texts.begin(), texts.end(), "A")) << c.rule;
  }
}

TEST_F(ScalesTest, ValueScaleTicksAndTheMarkerName) {
  Mark();
  painter.DrawValueScale(&g2, {0, 0}, {14, 7}, 3, 1.0, 3.0, {{kMarkColour, "A", 1.5}}, "c1", "c2");
  // 3 x 0.666 = 1.998 and 3 x 0.333 = 0.999 read 2.00 and 1.00; ticks from the baseline outwards.
  const std::vector<std::string> expected{"1.00", "2.00", "3.00", "c1", "c2", "A"};
  EXPECT_EQ(expected, Texts());
  const auto texts = Named({"DrawText"});
  // m = 0.28 is the gap left of x1. Every tick text is offset by the width of "3.00", so all tick
  // texts start at one x.
  const double w0 = plotvane::TextWidth(1.0, "3.00"), m = 14 * 0.02;
  // Tick k at y1 + 2k, its text at (x1 - m - w0, y - 0.5h); the name at (x2 - wn, y - 1.2h).
  ExpectNear({-m - w0, 1.5, 0, 1}, texts[0].numbers, "tick 1 text");
  ExpectNear({-m - w0, 5.5, 0, 1}, texts[2].numbers, "tick 3 text");
  // The marker at 1.5 lies at y = 3, so its name sits at 3 - 1.2 = 1.8, against the right edge x2
  // = 14.
  ExpectNear({14 - plotvane::TextWidth(1.0, "A"), 3 - 1.2, 0, 1}, texts[5].numbers, "marker name");
  // The text height and font size stay in the style; the pen is restored.
  EXPECT_FLOAT_EQ(1.0f, painter.Style().textHeight);
  EXPECT_EQ(0, painter.Style().lineKind);
}

// A scale value of 0 or below must neither fail nor place a marker, since the marker position is
// the value divided by the scale value.
TEST_F(ScalesTest, ValueScaleWithoutAPositiveValueDrawsNoMarker) {
  for (double value : {0.0, -2.0}) {
    Mark();
    EXPECT_FALSE(sketchtest::ErrorOf([&] {
      painter.DrawValueScale(&g2, {0, 0}, {14, 7}, 1, 1.0, value, {{kMarkColour, "A", 1.0}}, "c1", "c2");
    })) << value;
    EXPECT_TRUE(LinesInColour(kMarkColour).empty()) << value;
    // The frame still comes out with all five lines: shaft, baseline and three ticks.
    EXPECT_EQ(5u, NumbersOf("DrawLine").size()) << "arrow shaft, baseline and three ticks, value " << value;
  }
}

TEST_F(ScalesTest, NullGraphAndNonFiniteInputDrawNothing) {
  // Calls without a graph must leave the painter's style exactly as it was.
  const SketchStyle before = painter.Style();
  painter.DrawValueScale(nullptr, {0, 0}, {14, 7}, 1, 5.0, 3.0, {{kMarkColour, "A", 1.0}}, "c1", "c2");
  painter.DrawBarChart(nullptr, {0, 0}, {10, 8}, 5.0, 1.0, {{0, 0, "a", 0.5, "b", ""}}, "t", "c", 0, 1, true,
                       true);
  EXPECT_FLOAT_EQ(before.textHeight, painter.Style().textHeight) << "no style change without a graph";
  Mark();
  painter.DrawValueScale(&g2, {kNaN, 0}, {14, 7}, 1, 1.0, 3.0, {}, "c1", "c2");
  // The fourth argument is the text height. A finite 1e300 height is refused just like a corner
  // with no number.
  painter.DrawBarChart(&g2, {0, 0}, {10, 8}, 1e300, 1.0, {}, "t", "c", 0, 1, true, true);
  EXPECT_TRUE(Calls2D().empty());
}

// ---- Bar chart ------------------------------------------------------------------------------------------------

TEST_F(ScalesTest, BarChartScalesBarsToTheMaximum) {
  // Box (0, 0)-(10, 8), one bar with gap 1: the bar spans x 1 to 9 from the baseline y2 = 8.
  struct Case {
    const char* rule;
    double maximum, value;
    std::vector<std::vector<double>> scaleLine;  // the grey "1" line
    double top;
  };
  // Box height 8 with the baseline at 8. A maximum below 1 scales as 1: bar 0.5 reaches 8 - 4 = 4
  // and the 1 line sits at y = 0. With maximum 4 the 1 line sits at 8 - 2 = 6, bar 2 reaches 4,
  // and 0.03 falls below 0.04, so its height is 0.
  const Case cases[] = {
      {"maximum 0.5: the 1 line at y2 - dy, a bar v reaches v x dy", 0.5, 0.5, {{0, 0, 10, 0}}, 4},
      {"maximum 4: the 1 line at y2 - dy/4, a bar 2 reaches y2 - dy/2", 4, 2, {{0, 6, 10, 6}}, 4},
      {"a bar below 1 % of the maximum has height 0", 4, 0.03, {{0, 6, 10, 6}}, 8},
      {"maximum 0 has no 1 level: no scale, height 0", 0, 2, {}, 8},
      {"maximum below 0: no scale, height 0", -1, 2, {}, 8},
      {"maximum of no number: no scale, height 0", kNaN, 2, {}, 8},
  };
  for (const Case& c : cases) {
    SketchPainter p;
    Mark();
    EXPECT_FALSE(sketchtest::ErrorOf([&] {
      p.DrawBarChart(&g2, {0, 0}, {10, 8}, 0.5, c.maximum, {{0x0000FF, 0, "lo", c.value, "up", ""}}, "t", "c", 0, 1,
                     true, true);
    })) << c.rule;
    EXPECT_EQ(c.scaleLine, LinesInColour(0xC0C0C0)) << c.rule;
    const auto rects = NumbersOf("DrawRectangle");
    ASSERT_EQ(2u, rects.size()) << c.rule;
    // Bars grow from the baseline y = 8 towards y1. A top of 8 means a bar of height 0.
    ExpectNear({1, 8, 9, c.top}, rects[0], c.rule);
    ExpectNear(rects[0], rects[1], "the outline repeats the fill");
    const auto texts = Texts();
    EXPECT_EQ(1, std::count(texts.begin(), texts.end(), "up")) << c.rule << ": the bar's texts still appear";
    EXPECT_EQ(1, std::count(texts.begin(), texts.end(), "lo")) << c.rule;
  }
}

// A bar is given as colour, 0, lower text, value, upper text, second lower text. With h = 0.5 the
// lower texts sit at 8.25 when every second text is empty, and otherwise at 8.5 with the second
// ones at 8.0.
TEST_F(ScalesTest, BarChartLowerTextsMoveForASecondLowerText) {
  const double h = 0.5;
  struct Case {
    const char* rule;
    std::vector<SketchBar> bars;
    double lowerY;
  };
  const Case cases[] = {
      {"all second lower texts empty: y2 + 0.5h", {{0, 0, "a", 1, "", ""}, {0, 0, "b", 1, "", ""}}, 8 + 0.5 * h},
      {"one non-empty second lower text: every lower text at y2 + h",
       {{0, 0, "a", 1, "", "x"}, {0, 0, "b", 1, "", ""}},
       8 + h},
  };
  for (const Case& c : cases) {
    Mark();
    painter.DrawBarChart(&g2, {0, 0}, {10, 8}, h, 1, c.bars, "", "", 0, 1, false, false);
    for (const plotvane::Call& t : Named({"DrawText"})) {
      const bool lower = t.texts[0] == "a" || t.texts[0] == "b";
      const bool second = t.texts[0] == "x";
      if (lower || second) {
        EXPECT_DOUBLE_EQ(second ? c.lowerY - h : c.lowerY, t.numbers[1]) << c.rule << ": " << t.texts[0];
      }
    }
  }
}

TEST_F(ScalesTest, BarChartCentresTheBarsAndDrawsAnEmptyList) {
  Mark();
  // Two bars of width 2 with gap 1 in a width of 10: the group of 5 starts at 2.5.
  painter.DrawBarChart(&g2, {0, 0}, {10, 8}, 0.5, 1, {{0, 0, "", 1, "", ""}, {0, 0, "", 0.5, "", ""}}, "", "", 2, 1,
                       false, false);
  const auto rects = NumbersOf("DrawRectangle");
  // Each bar is filled and then outlined, so the second bar's fill is rects[2].
  ASSERT_EQ(4u, rects.size());
  ExpectNear({2.5, 8, 4.5, 0}, rects[0], "first bar, full height");
  ExpectNear({5.5, 8, 7.5, 4}, rects[2], "second bar, half height");

  Mark();
  // An empty list still draws the axis texts "0" and "1", the title and the axis name.
  painter.DrawBarChart(&g2, {0, 0}, {10, 8}, 0.5, 1, {}, "Title", "Axis", 0, 1, true, true);
  EXPECT_TRUE(NumbersOf("DrawRectangle").empty());
  EXPECT_EQ((std::vector<std::string>{"0", "1", "Title", "Axis"}), Texts());
  EXPECT_EQ(3u, NumbersOf("DrawLine").size()) << "baseline, 1 line, baseline again";
}

}  // namespace
