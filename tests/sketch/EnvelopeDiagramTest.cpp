/*
 * Checks DrawEnvelopeDiagram, which draws a band between the two values of each position along a
 * dashed axis inside a rectangle, labels and cross-marks their extrema, and then restores the
 * caller's style. The fixture clears g2, marks it and draws into (0, 0)-(20, 10). It then reads
 * the band's outline polygon, the text labels and the crosses from the recorded elements. The
 * tests cover scaling, the label and crowding rules, turning by the angle (mode 2 turns about the
 * right end), degenerate and non-finite input, an oversized band, and a null graph or empty list.
 */
#include <cmath>
#include <string>
#include <vector>

#include "tests/sketch/ChartTestSupport.h"

namespace {

using sketchtest::kInf;
using sketchtest::kNaN;
using sketchtest::Near;

constexpr int kBand = 0xFFD0A0;

class EnvelopeDiagramTest : public sketchtest::ChartTest {
 protected:
  // Into the rectangle (0, 0)-(20, 10): W = 20, H = 10, the axis at y = 5.
  void Draw(const fXZZVector& values, int mode = 1, double angle = 0) {
    // Clearing and marking first lets a test draw several times and look only at the latest
    // drawing.
    g2.Clear();
    Mark();
    painter.DrawEnvelopeDiagram(&g2, {20, 10}, {0, 0}, angle, values, mode, kBand);
  }
  // The band's outline (its outline pass).
  std::vector<double> Band() {
    // The band is drawn as a fill polygon in the band colour and an outline polygon with fill
    // style 3. The first outline is returned, or an empty list when no band was drawn.
    for (const auto& e : Elements(Kind::Polygon)) {
      if (e.pen.fill == 3) return e.v;
    }
    return {};
  }
  struct Label {
    std::string text;
    double x, y;
    bool operator==(const Label&) const = default;
  };
  std::vector<Label> Labels() {
    std::vector<Label> out;
    for (const auto& e : Elements(Kind::Text)) out.push_back({e.text, e.v[0], e.v[1]});
    return out;
  }
  // The crosses of the point marks: two lines each, in the mark colour 0 at line kind 0.
  size_t Crosses() {
    size_t n = 0;
    // The dashed axis has line kind 1, so only the cross lines are counted, two to a cross.
    for (const auto& e : Elements(Kind::Line, 0)) n += e.pen.kind == 0;
    return n / 2;
  }
};

TEST_F(EnvelopeDiagramTest, BandLabelsAndAxis) {
  // Positions 0 to 10 span W = 20, so sx = 2 and x = 5 lands at 10. The largest magnitude, 4,
  // fills half the height, so sy = 5 / 4 = 1.25. That puts -2 at 5 + 2.5 = 7.5 and 4 at 5 - 5 = 0.
  Draw({{0, 0, 0}, {5, -2, 4}, {10, 0, 0}});
  EXPECT_EQ((std::vector<double>{0, 5, 0, 5, 10, 7.5, 20, 5, 20, 5, 20, 5, 10, 0, 0, 5}), Band())
      << "sx = 2, sy = 1.25: zmin = -2 above, zmax = 4 below the axis";
  const auto polygons = Elements(Kind::Polygon);
  ASSERT_EQ(2u, polygons.size());
  EXPECT_EQ(kBand, polygons[0].pen.colour) << "the fill pass in the band colour";
  EXPECT_EQ((std::vector<Label>{{"-2.00", 10, 7.5}, {"4.00", 10, 0}}), Labels()) << "the ends (0) get no label";
  EXPECT_EQ(2u, Crosses());
  const auto axis = Elements(Kind::Line);
  ASSERT_FALSE(axis.empty());
  EXPECT_EQ((std::vector<double>{0, 5, 20, 5}), axis[0].v);
  EXPECT_EQ(1, axis[0].pen.kind) << "dashed";
  EXPECT_EQ(3, axis[0].pen.fill);
  // The crosses: a third of the text height on each side.
  const auto lines = Elements(Kind::Line);
  ASSERT_GE(lines.size(), 3u);
  // The cross at (10, 7.5) starts 1/3 to its left, a third of a text height of 1.
  EXPECT_TRUE(Near(10 - 1.0 / 3, lines[1].v[0], 1e-6) && Near(7.5, lines[1].v[1]))
      << lines[1].v[0] << " " << lines[1].v[1] << " " << lines[1].v[2] << " " << lines[1].v[3];
  EXPECT_EQ(0, painter.Style().lineColor);
  EXPECT_EQ(3, painter.Style().fillStyle) << "the style restored";
}

TEST_F(EnvelopeDiagramTest, TheCallersStyleComesBackAfterThePointMarks) {
  painter.SetStyle(&g2, 0x0000FF, 2, 0x00FF00, 5);
  const SketchStyle before = painter.Style();
  Draw({{0, 0, 0}, {5, -2, 4}, {10, 0, 0}});
  EXPECT_EQ(before.lineColor, painter.Style().lineColor);
  EXPECT_EQ(before.lineKind, painter.Style().lineKind);
  EXPECT_EQ(before.fillColor, painter.Style().fillColor);
  EXPECT_EQ(before.fillStyle, painter.Style().fillStyle);
  const auto calls = Calls2D();
  ASSERT_GE(calls.size(), 2u);
  // 255 is 0x0000FF in decimal: the caller's pen closes the drawing twice over.
  EXPECT_EQ("SetPen(255,2,5,1)", calls[calls.size() - 1]);
  EXPECT_EQ("SetPen(255,2,5,1)", calls[calls.size() - 2]);
}

// A plateau of equal values makes no extremum, and end values of 0.005 stay under the 0.01 limit,
// so they get no label and no cross. In the crowded case sy = 5 / 2 = 2.5, so -1.95 sits at 5 +
// 1.95 × 2.5 = 9.875.
TEST_F(EnvelopeDiagramTest, LabelRules) {
  struct Case {
    const char* rule;
    fXZZVector values;
    int mode;
    std::vector<Label> labels;
    size_t crosses;
  };
  const Case cases[] = {
      {"a plateau makes no extremum", {{0, 0, 0}, {2, 3, 3}, {4, 3, 3}, {6, 0, 0}}, 1, {}, 0},
      {"ends beyond 0.01 are labelled, with their own sign", {{0, -2, 2}, {10, 0.005f, -0.005f}}, 1,
       {{"-2.00", 0, 10}, {"2.00", 0, 0}}, 2},
      {"mode 2: the element at xmin at the right end, keeping its text", {{0, -2, 2}, {10, 0.005f, -0.005f}}, 2,
       {{"-2.00", 20, 10}, {"2.00", 20, 0}}, 2},
      {"crowded extrema: the later ones keep their crosses but lose their texts",
       {{0, 0, 0}, {50, -2, 0}, {51, -1.95f, 0}, {52, -2, 0}, {100, 0, 0}}, 1,
       {{"-2.00", 10, 10}, {"", 10.2, 9.875}, {"", 10.4, 10}}, 3},
  };
  for (const Case& c : cases) {
    Draw(c.values, c.mode);
    const auto labels = Labels();
    ASSERT_EQ(c.labels.size(), labels.size()) << c.rule;
    for (size_t i = 0; i < labels.size(); ++i) {
      EXPECT_EQ(c.labels[i].text, labels[i].text) << c.rule << " " << i;
      EXPECT_TRUE(Near(c.labels[i].x, labels[i].x, 1e-5) && Near(c.labels[i].y, labels[i].y, 1e-5))
          << c.rule << " " << i << ": " << labels[i].x << ", " << labels[i].y;
    }
    EXPECT_EQ(c.crosses, Crosses()) << c.rule;
  }
}

TEST_F(EnvelopeDiagramTest, TurnedAndMirrored) {
  // Turned by 90 degrees about the left end of the axis, (0, 5): x runs up.
  Draw({{0, 0, 0}, {5, -2, 4}, {10, 0, 0}}, 1, M_PI / 2);
  const auto band = Band();
  ASSERT_EQ(16u, band.size());
  EXPECT_TRUE(Near(0, band[0]) && Near(5, band[1]));
  EXPECT_TRUE(Near(-2.5, band[4], 1e-9) && Near(15, band[5], 1e-9)) << band[4] << ", " << band[5];
  EXPECT_TRUE(Near(0, band[6], 1e-9) && Near(25, band[7], 1e-9));
  const auto texts = Elements(Kind::Text);
  ASSERT_EQ(2u, texts.size());
  EXPECT_TRUE(Near(90, texts[0].v[2])) << "texts at the angle in degrees";
  // Mode 2 turns about the right end (20, 5).
  Draw({{0, 0, 0}, {5, -2, 4}, {10, 0, 0}}, 2, M_PI / 2);
  const auto mirrored = Elements(Kind::Line);
  ASSERT_FALSE(mirrored.empty());
  EXPECT_TRUE(Near(20, mirrored[0].v[0], 1e-9) && Near(-15, mirrored[0].v[1], 1e-9) &&
              Near(20, mirrored[0].v[2], 1e-9) && Near(5, mirrored[0].v[3], 1e-9))
      << "the axis from (W, 0) - W turned, then + W, to the right end";
}

// One element, or equal positions, give no x range, so each element goes to the middle x = 10. A
// NaN value or position drops that point from the band; with the NaN position, the remaining x
// from 0 to 10 still span the width.
TEST_F(EnvelopeDiagramTest, DegenerateListsDrawWhatCanBeDrawn) {
  struct Case {
    const char* rule;
    fXZZVector values;
    std::vector<double> band;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"one element: at the middle of the axis, listed twice per curve (the second crowded out)",
       {{5, -2, 4}}, {0, 5, 10, 7.5, 20, 5, 10, 0}, {"-2.00", "", "4.00", ""}},
      {"all x equal: every element at the middle", {{3, -1, 1}, {3, -2, 2}},
       {0, 5, 10, 7.5, 10, 10, 20, 5, 10, 0, 10, 2.5}, {"-1.00", "-2.00", "1.00", "2.00"}},
      {"all values 0: the band lies on the axis", {{0, 0, 0}, {10, 0, 0}}, {0, 5, 0, 5, 20, 5, 20, 5, 20, 5, 0, 5},
       {}},
      {"a NaN value: its point left out of the band, no label from it", {{0, 0, 0}, {5, kNaN, 4}, {10, 0, 0}},
       {0, 5, 0, 5, 20, 5, 20, 5, 20, 5, 10, 0, 0, 5}, {"4.00"}},
      {"a NaN position: left out of the extents", {{0, 0, 0}, {kNaN, -1, 1}, {10, -2, 2}},
       {0, 5, 0, 5, 20, 10, 20, 5, 20, 0, 0, 5}, {"-2.00", "2.00"}},
  };
  for (const Case& c : cases) {
    ExpectDrawsSafely(c.rule, [&] { Draw(c.values); });
    EXPECT_EQ(c.band, Band()) << c.rule;
    EXPECT_EQ(c.texts, Texts()) << c.rule;
  }
  // These inputs only have to draw safely, all in mode 2 with p1 and p2 passed directly.
  struct Odd {
    const char* rule;
    fXZZVector values;
    XY p1, p2;
    double angle;
  };
  const Odd odd[] = {
      {"infinite values", {{0, float(kInf), -float(kInf)}, {1, 1, 2}}, {0, 0}, {20, 10}, 0},
      {"infinite positions", {{-float(kInf), 1, 1}, {float(kInf), 1, 2}}, {0, 0}, {20, 10}, 0},
      {"a NaN angle", {{0, 1, 1}, {1, 1, 2}}, {0, 0}, {20, 10}, kNaN},
      {"a NaN rectangle", {{0, 1, 1}, {1, 1, 2}}, {kNaN, 0}, {20, kInf}, 0},
      {"a rectangle beyond the float range", {{0, 1, 1}, {1, -1, 2}}, {-1e300, -1e300}, {1e300, 1e300}, 0},
      {"the float extremes", {{-3.4e38f, 3.4e38f, -3.4e38f}, {3.4e38f, -3.4e38f, 3.4e38f}}, {0, 0}, {20, 10}, 0},
  };
  for (const Odd& o : odd) {
    ExpectDrawsSafely(o.rule, [&] { painter.DrawEnvelopeDiagram(&g2, o.p1, o.p2, o.angle, o.values, 2, kBand); });
  }
}

TEST_F(EnvelopeDiagramTest, TooManyPointsForTheGraphLeaveTheBandOut) {
  fXZZVector values;
  for (int i = 0; i < 20000; ++i) values.push_back({float(i), float(i % 7), float(-(i % 5))});
  // 20,000 elements make 2 × 20,000 + 2 = 40,002 band points, too many for the graph, so the band
  // is left out.
  ExpectDrawsSafely("a band of 40,002 points", [&] { Draw(values); });
  EXPECT_TRUE(Band().empty());
  EXPECT_FALSE(Elements(Kind::Line).empty()) << "axis and marks still drawn";
}

TEST_F(EnvelopeDiagramTest, NothingWithoutGraphOrValues) {
  // Neither a null graph nor an empty list sends any call, and fill style 3 stays in place.
  painter.DrawEnvelopeDiagram(nullptr, {0, 0}, {20, 10}, 0, {{0, 1, 1}}, 1, kBand);
  Draw({});
  EXPECT_TRUE(Calls2D().empty());
  EXPECT_EQ(3, painter.Style().fillStyle);
}

}  // namespace
