/*
 * Checks three 2D chart drawings on a recorded graph: value bars scaled against their largest
 * value and coloured by two levels, a pressure trapezoid hanging from a box's bottom edge, and
 * silhouette columns normalised per group. Each test draws, then picks rectangles, lines, polygons
 * and texts from the recorded elements and compares coordinates worked out from the box size.
 * Cases with NaN, infinite, empty or huge inputs run through ExpectDrawsSafely, each with a fresh
 * painter. Some cases only check that drawing succeeds and that the painter's style is restored.
 */
#include <string>
#include <vector>

#include "platform/plotvane/TextMetrics.h"
#include "sketch/SketchCharts2D.h"
#include "sketch/SketchRecords.h"
#include "tests/sketch/ChartTestSupport.h"

namespace {

using sketchtest::kInf;
using sketchtest::kNaN;
using sketchtest::Near;

// One distinct colour per band, so a bar's pen colour tells which band its value fell in.
constexpr int kBelow = 0x0000FF, kBetween = 0x00FF00, kAbove = 0xFF0000;

// The empty last text makes the painter print the value itself, as "5.00".
SketchValueLabel Bar(const char* label, double value) {
  return SketchValueLabel(kBelow, kBetween, kAbove, label, value, "");
}

class ValueChartsTest : public sketchtest::ChartTest {
 protected:
  // Fill passes of the bars: rectangles with a filling pen.
  std::vector<plotvane::Element2D> Bars() {
    std::vector<plotvane::Element2D> out;
    for (const auto& e : Elements(Kind::Rectangle)) {
      if (e.pen.fill == 0) out.push_back(e);
    }
    return out;
  }
  // A line whose two ends share y is horizontal. Only the level lines are horizontal in colour 0.
  std::vector<double> HorizontalsY(int colour) {
    std::vector<double> ys;
    for (const auto& l : Lines(colour)) {
      if (l[1] == l[3]) ys.push_back(l[1]);
    }
    return ys;
  }
};

// ---- Value bars ----------------------------------------------------------------------------------------------------

TEST_F(ValueChartsTest, BarsAreScaledAndColouredByTheLevels) {
  // (0, 0)-(20, 10): W = 20, H = 10, the bars stand on y = 10.
  painter.DrawValueBars(&g2, {0, 0}, {20, 10}, 0.8, 10, 20, {Bar("a", 5), Bar("b", 15), Bar("c", 25)}, "", "");
  // Level 10 lies 10 / 25 * 10 = 4 above y = 10, so at 6. Level 20 is 8 above, so at 2.
  EXPECT_EQ((std::vector<double>{6, 2}), HorizontalsY(0)) << "E = 25: levels at 0.4 H and 0.8 H from y2";
  const auto bars = Bars();
  ASSERT_EQ(3u, bars.size());
  struct Row {
    const char* rule;
    double x, top;
    int colour;
  };
  // m = min(0.2 W, W / n + 1) = 4: bars 3.6 wide, 0.4 apart, starting at (W - n pitch + gap) / 2 = 4.2.
  const Row rows[] = {
      {"5 lies below level1", 4.2, 8, kBelow},
      {"15 lies between the levels", 8.2, 4, kBetween},
      {"25 lies above level2", 12.2, 0, kAbove},
  };
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(Near(rows[i].x, bars[i].v[0])) << rows[i].rule;
    EXPECT_EQ(10, bars[i].v[1]) << rows[i].rule;
    EXPECT_TRUE(Near(rows[i].x + 3.6, bars[i].v[2])) << rows[i].rule;
    EXPECT_TRUE(Near(rows[i].top, bars[i].v[3])) << rows[i].rule;
    EXPECT_EQ(rows[i].colour, bars[i].pen.colour) << rows[i].rule;
  }
  const auto texts = Elements(Kind::Text);
  // Three labels, three values and two level texts.
  ASSERT_EQ(8u, texts.size());
  EXPECT_EQ("a", texts[0].text);
  // The label is centred on the bar's middle, 4.2 + 3.6 / 2 = 6.
  EXPECT_TRUE(Near(4.2 + 1.8 - plotvane::TextWidth(0.8, "a") / 2, texts[0].v[0])) << "centred at the text height";
  EXPECT_TRUE(Near(10.2, texts[0].v[1])) << "labels a quarter text height below the line";
  EXPECT_EQ("5.00", texts[1].text) << "the value text of an empty one";
  EXPECT_TRUE(Near(10 - 2 - 0.8, texts[1].v[1])) << "a text height above the bar";
  EXPECT_EQ("10.00", texts[6].text) << "an empty text1 shows level1";
  EXPECT_EQ((std::vector<double>{0, 6}), (std::vector<double>{texts[6].v[0], texts[6].v[1]}));
  EXPECT_EQ("20.00", texts[7].text);
  EXPECT_EQ(2, texts[7].v[1]);
  EXPECT_EQ(0, painter.Style().lineColor) << "the style restored";
  EXPECT_EQ(3, painter.Style().fillStyle);
}

TEST_F(ValueChartsTest, BarWidthGapAndTextHeightArguments) {
  painter.DrawValueBars(&g2, {0, 0}, {20, 10}, -1, 10, 20, {Bar("a", 5), Bar("b", 15), Bar("c", 25)}, "L1", "L2",
                        2, 1);
  const auto bars = Bars();
  ASSERT_EQ(3u, bars.size());
  // With width 2 and gap 1 the bars start at 6, 9 and so on. The first bar ends at 6 + 2 = 8.
  EXPECT_EQ(6, bars[0].v[0]) << "pitch 3: (20 - 9 + 1) / 2";
  EXPECT_EQ(8, bars[0].v[2]);
  EXPECT_EQ(9, bars[1].v[0]);
  const auto texts = Elements(Kind::Text);
  // The label is centred on 6 + 2 / 2 = 7.
  EXPECT_TRUE(Near(7 - plotvane::TextWidth(1.0, "a") / 2, texts[0].v[0])) << "-1 measures at the style's height";
  // 10 + (-1) / 4 = 9.75.
  EXPECT_TRUE(Near(10 - 0.25, texts[0].v[1])) << "positions use -1 as it is";
  EXPECT_EQ("L1", texts[6].text);
  EXPECT_EQ("L2", texts[7].text);
}

TEST_F(ValueChartsTest, BarsWithoutAPositiveMaximumStillDraw) {
  struct Case {
    const char* rule;
    double level1, level2;
    std::vector<SketchValueLabel> items;
    std::vector<double> tops;  // drawn bar tops, in order
    std::vector<int> colours;
  };
  // Value 0 is neither below level1 = 0 nor above level2 = 0. In the negative case, -20 fills the
  // height below y = 10 (top 20) and -2 fills a tenth (top 11). In the infinite case, top 5 is
  // half of H, so the surviving 10 is scaled against 20. With a NaN level2, 10 is not below level1
  // = 10 and no comparison with NaN holds, so it counts as between.
  const Case cases[] = {
      {"all zero: flat bars on the line", 0, 0, {Bar("a", 0), Bar("b", 0)}, {10, 10}, {kBetween, kBetween}},
      {"all negative: scaled by the largest magnitude, hanging below the line", -10, -5,
       {Bar("a", -20), Bar("b", -2)}, {20, 11}, {kBelow, kAbove}},
      {"a NaN value draws no bar and leaves the scale", 10, 20, {Bar("a", kNaN), Bar("b", 20)}, {0}, {kBetween}},
      {"an infinite value draws no bar", 10, 20, {Bar("a", kInf), Bar("b", 10)}, {5}, {kBetween}},
      {"a NaN level2", 10, kNaN, {Bar("a", 5), Bar("b", 10)}, {5, 0}, {kBelow, kBetween}},
  };
  for (const Case& c : cases) {
    ExpectDrawsSafely(c.rule, [&] {
      // A new painter per case keeps style changes from carrying over.
      SketchPainter p;
      p.DrawValueBars(&g2, {0, 0}, {20, 10}, 0.8, c.level1, c.level2, c.items, "", "");
    });
    const auto bars = Bars();
    ASSERT_EQ(c.tops.size(), bars.size()) << c.rule;
    for (size_t i = 0; i < bars.size(); ++i) {
      EXPECT_TRUE(Near(c.tops[i], bars[i].v[3])) << c.rule << ", bar " << i << ": " << bars[i].v[3];
      EXPECT_EQ(c.colours[i], bars[i].pen.colour) << c.rule << ", bar " << i;
    }
  }
  struct Odd {
    const char* rule;
    XY p1, p2;
    double textHeight, width, gap;
    size_t n;
  };
  // These inputs need only to draw without failing. Their elements are not checked.
  const Odd odd[] = {
      {"no items", {0, 0}, {20, 10}, 0.8, -1, 0, 0},
      {"a zero-width box", {5, 0}, {5, 10}, 0.8, -1, 0, 3},
      {"NaN text height", {0, 0}, {20, 10}, kNaN, -1, 0, 3},
      {"huge box", {-1e308, 0}, {1e308, 1e308}, 0.8, -1, 0, 3},
      {"NaN bar width and gap", {0, 0}, {20, 10}, 0.8, kNaN, kNaN, 3},
      {"many items", {0, 0}, {20, 10}, 0.8, -1, 0, 2000},
  };
  for (const Odd& o : odd) {
    std::vector<SketchValueLabel> items(o.n, Bar("x", 3));
    ExpectDrawsSafely(o.rule, [&] {
      SketchPainter p;
      p.DrawValueBars(&g2, o.p1, o.p2, o.textHeight, 10, 20, items, "", "", o.width, o.gap);
    });
  }
}

// ---- Pressure trapezoid ------------------------------------------------------------------------------------------

TEST_F(ValueChartsTest, PressureTrapezoidCornersAndTexts) {
  struct Case {
    const char* rule;
    double v1, v2, a, b;
    std::vector<double> corners;  // the quadrilateral, x and y in turn
    std::vector<std::string> texts;
  };
  // (0, 0)-(10, 6): W = 10, H = 6, hanging from y = 6.
  const Case cases[] = {
      {"the larger value reaches the height", 2, 4, 1, 3, {0, 6, 10, 6, 10, 0, 0, 3}, {"2.00", "4.00"}},
      {"v2 = 0: depth u / 1000, moved in by W (b - a) / (2 b), no second text", 2, 0, 1, 3,
       {0, 6, 10, 6, 10 - 10.0 / 6 * 2, 6 - 0.003, 0, 0}, {"2.00"}},
      {"b = 0 with a positive value: no shift (no 0 times infinity)", 2, 4, 1, 0, {0, 6, 10, 6, 10, 0, 0, 3},
       {"2.00", "4.00"}},
      {"b = 0 with a zero value and b > a: still no shift", 0, 4, -1, 0, {0, 6, 10, 6, 10, 0, 0, 6 - 0.0015},
       {"4.00"}},
      {"a NaN value counts as 0.001", kNaN, 4, 1, 3, {0, 6, 10, 6, 10, 0, 0, 6 - 0.0015}, {"4.00"}},
      {"an infinite value counts as 0.001", 2, kInf, 1, 3, {0, 6, 10, 6, 10, 6 - 0.003, 0, 0}, {"2.00"}},
  };
  for (const Case& c : cases) {
    ExpectDrawsSafely(c.rule, [&] {
      SketchPainter p;
      p.DrawPressureTrapezoid(&g2, {0, 0}, {10, 6}, c.v1, c.v2, c.a, c.b, 0.5);
      EXPECT_EQ(0.5f, p.Style().textHeight) << c.rule << ": the text height stays";
      EXPECT_EQ(16, p.Style().fontSize) << c.rule;
      EXPECT_EQ(0, p.Style().lineColor) << c.rule;
    });
    const auto polygons = Elements(Kind::Polygon);
    // The fill polygon comes first, in grey, then the outline.
    ASSERT_EQ(2u, polygons.size()) << c.rule << ": fill and outline";
    EXPECT_EQ(0xD4D4D4, polygons[0].pen.colour) << c.rule;
    ASSERT_EQ(8u, polygons[1].v.size()) << c.rule;
    for (size_t i = 0; i < 8; ++i) EXPECT_TRUE(Near(c.corners[i], polygons[1].v[i], 1e-9)) << c.rule << " " << i;
    EXPECT_EQ(c.texts, Texts()) << c.rule;
  }
  // The upright texts end half a text height below their corners.
  g2.Clear();
  painter.DrawPressureTrapezoid(&g2, {0, 0}, {10, 6}, 2, 4, 1, 3, 0.5);
  const auto texts = Elements(Kind::Text);
  ASSERT_EQ(2u, texts.size());
  // Each text holds x, y, angle and height. It stands upright at 90 degrees, a half height (0.25)
  // right of its corner, and ends 0.25 below that corner.
  EXPECT_EQ((std::vector<double>{0.25, 3 - plotvane::TextWidth(0.5, "2.00") - 0.25, 90, 0.5}), texts[0].v);
  EXPECT_EQ((std::vector<double>{10.25, 0 - plotvane::TextWidth(0.5, "4.00") - 0.25, 90, 0.5}), texts[1].v);
}

TEST_F(ValueChartsTest, PressureTrapezoidKeepsAFiniteTextHeight) {
  // 1e300 does not fit a float, like NaN and infinity, so the height falls back to 1.0.
  for (double h : {kNaN, kInf, 1e300}) {
    ExpectDrawsSafely("text height beyond a float", [&] {
      SketchPainter p;
      p.DrawPressureTrapezoid(&g2, {0, 0}, {10, 6}, 2, 4, 1, 3, h);
      EXPECT_EQ(1.0f, p.Style().textHeight);
      EXPECT_EQ(16, p.Style().fontSize);
    });
  }
  ExpectDrawsSafely("a NaN box", [&] { painter.DrawPressureTrapezoid(&g2, {kNaN, 0}, {10, kInf}, 2, 4, 1, 3, 1); });
}

// ---- Silhouette columns ------------------------------------------------------------------------------------------

SketchSilhouetteItem Item(int group, const char* label, std::vector<double> values, double width, double reference,
                          double shift = 0, double offset = 1) {
  SketchSilhouetteItem item;
  item.group = group;
  item.label = label;
  item.values = std::move(values);
  item.width = width;
  item.reference = reference;
  item.shift = shift;
  item.offset = offset;
  return item;
}

TEST_F(ValueChartsTest, SilhouettesAreNormalisedPerGroup) {
  const std::vector<SketchSilhouetteItem> items = {
      Item(0, "", {0, 0.5, 1}, 1, 2),
      Item(1, "S1", {2, 1, 0.5}, 2, 0),
      Item(1, "S2", {1, 1, 1}, 1, 0, -0.5, 1),
  };
  const double levels[4] = {0.5, 1, 1.5, 2};
  painter.DrawSilhouetteColumns(&g2, {0, 0}, {20, 10}, items, levels, 0, 0, 0.6);
  // Group 0's reference 2 maps each level l to y = 10 - l / 2 * 10.
  EXPECT_EQ((std::vector<double>{7.5, 5, 2.5, 0}), HorizontalsY(0)) << "levels over the reference maximum 2";
  const auto polygons = Elements(Kind::Polygon);
  ASSERT_EQ(4u, polygons.size()) << "three items: two columns (fill and outline each)";
  // Pitch W / 2 = 10, gap 1, body 9. Column 1 at u = 0.5, full width: widths 2, 1, 0.5 over the group's 2.
  EXPECT_EQ((std::vector<double>{0.5, 10, 9.5, 10, 5, 5, 2.75, 0, 0.5, 0}), polygons[1].v);
  EXPECT_EQ(0xD4D4D4, polygons[0].pen.colour);
  EXPECT_EQ(0x808080, polygons[1].pen.colour);
  // Column 2 at u = 10.5, half width centred (t = u + 0.25 body), moved right by 0.25 body for its shift.
  const double t = 10.5 + 2.25 + 2.25;
  EXPECT_EQ((std::vector<double>{t, 10, t + 4.5, 10, t + 4.5, 5, t + 4.5, 0, t, 0}), polygons[3].v);
  const auto texts = Elements(Kind::Text);
  ASSERT_EQ(2u, texts.size());
  EXPECT_EQ("S1", texts[0].text);
  // S1 is centred on column 1's middle, 0.5 + 9 / 2 = 5, and sits half of the 0.6 text height
  // below y = 10.
  EXPECT_TRUE(Near(5 - plotvane::TextWidth(0.6f, "S1") / 2, texts[0].v[0]));
  EXPECT_TRUE(Near(10 + 0.3, texts[0].v[1], 1e-6));
  EXPECT_EQ(16, painter.Style().fontSize);
  EXPECT_EQ(0.6f, painter.Style().textHeight);
}

TEST_F(ValueChartsTest, SilhouettesWithTooFewItemsOrValues) {
  const double levels[4] = {0.5, 1, 1.5, 2};
  struct Case {
    const char* rule;
    std::vector<SketchSilhouetteItem> items;
    size_t levelLines, columns, texts;
    size_t outlinePoints;  // of the first column
  };
  // outlinePoints counts the first column's outline points, which grow with the item's usable
  // values.
  const Case cases[] = {
      {"no item: nothing", {}, 0, 0, 0, 0},
      {"item 0 alone: the level lines, no column", {Item(0, "", {0, 1}, 1, 2)}, 4, 0, 0, 0},
      {"an item with more values than item 0: those without a height are left out",
       {Item(0, "", {0, 1}, 1, 2), Item(1, "S", {1, 1, 1, 1}, 1, 0)}, 4, 1, 1, 4},
      {"an item with fewer values than item 0: its own values", {Item(0, "", {0, 0.5, 1}, 1, 2), Item(1, "S", {1}, 1, 0)},
       4, 1, 1, 3},
      {"a group without width or reference: the label only",
       {Item(0, "", {0, 1}, 1, 2), Item(1, "S", {1, 1}, 0, 0)}, 4, 0, 1, 0},
      {"no reference in group 0: no level lines", {Item(0, "", {0, 1}, 1, 0), Item(1, "S", {1, 1}, 1, 0)}, 0, 1, 1,
       4},
      {"negative and huge group numbers", {Item(0, "", {0, 1}, 1, 2), Item(-5, "A", {1, 1}, 1, 0),
                                           Item(2000000000, "B", {1, 1}, 1, 0)}, 4, 2, 2, 4},
      {"NaN values", {Item(0, "", {0, kNaN}, 1, 2), Item(1, "S", {kNaN, 1}, kNaN, kInf)}, 4, 0, 1, 0},
  };
  for (const Case& c : cases) {
    ExpectDrawsSafely(c.rule, [&] {
      SketchPainter p;
      p.DrawSilhouetteColumns(&g2, {0, 0}, {20, 10}, c.items, levels, 0, 0, 0.6);
    });
    EXPECT_EQ(c.levelLines, Lines(0).size()) << c.rule;
    const auto polygons = Elements(Kind::Polygon);
    EXPECT_EQ(2 * c.columns, polygons.size()) << c.rule;
    if (!polygons.empty()) {
      EXPECT_EQ(2 * c.outlinePoints, polygons[0].v.size()) << c.rule;
    }
    EXPECT_EQ(c.texts, Texts().size()) << c.rule;
  }
  ExpectDrawsSafely("null levels and a NaN text height", [&] {
    painter.DrawSilhouetteColumns(&g2, {0, 0}, {20, 10}, {Item(0, "", {0, 1}, 1, 2), Item(1, "S", {1, 1}, 1, 0)},
                                  nullptr, kNaN, kNaN, kNaN);
  });
  EXPECT_TRUE(Lines(0).empty());
  // A null levels pointer draws no level line, yet the label S is still written.
  EXPECT_EQ(1u, Texts().size());
}

TEST_F(ValueChartsTest, NullGraphDrawsNothingAndKeepsTheStyle) {
  painter.DrawValueBars(nullptr, {0, 0}, {20, 10}, 0.8, 10, 20, {Bar("a", 5)}, "", "");
  painter.DrawPressureTrapezoid(nullptr, {0, 0}, {10, 6}, 2, 4, 1, 3, 0.5);
  painter.DrawSilhouetteColumns(nullptr, {0, 0}, {20, 10}, {}, nullptr, 0, 0, 0.5);
  // These are the painter's values before any drawing. The trapezoid would have set the text
  // height to 0.5 with a graph.
  EXPECT_EQ(1.0f, painter.Style().textHeight);
  EXPECT_EQ(3, painter.Style().fillStyle);
}

}  // namespace
