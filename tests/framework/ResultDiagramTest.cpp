/*
 * Tests CBaseData::CResult drawing: DrawDiagram and DrawMemberDiagram draw a result curve into the
 * fixture's 2D graph g2, and DrawDiagram3D draws into the 3D graph g3. The tests read back the
 * recorded elements by kind: polygons for the bands between curve and base line, leader texts for
 * value labels, plain texts for tick and x labels, and force arrows. They also check members the
 * drawing fills in, such as m_gridX, m_textHeight, m_axisLine and m_drawnYMax. For type 0 the
 * values are x,y pairs; m_poi holds one mark flag per point, and marked points replace the extreme
 * labels with grid lines and labels of their own. One test renders the model to pixels, PNG and
 * SVG and checks colours and label texts there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "framework/BaseData.h"
#include "platform/plotvane/Render2D.h"
#include "platform/plotvane/RenderFiles.h"
#include "tests/sketch/SketchTestSupport.h"

namespace {

using CResult = CBaseData::CResult;
using plotvane::Element2D;
using Kind = Element2D::Kind;
using ResultDiagram = sketchtest::SketchTest;

// Feeds non-finite extremes, values and scales into the drawing.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// The colours the bands are expected to use: positive, negative, and negative on a member diagram.
constexpr int kPositive = 0xFFDAB5, kNegative = 0x5A5AFF, kMemberNegative = 0x4040C0;

// Every test curve uses two digits and unit "kN" unless the test changes them, so labels read like
// "3.00 kN".
CResult Curve(int type, std::vector<float> values, float min, float max) {
  CResult r;
  r.m_type = type;
  for (float v : values) r.m_values.Add(v);
  r.m_min = min;
  r.m_max = max;
  r.m_nDigits = 2;
  r.m_unit = "kN";
  return r;
}

std::vector<const Element2D*> OfKind(const CPlotvane2D& g, Kind kind) {
  std::vector<const Element2D*> out;
  // The const_cast only lets Model() be called through the const reference; the elements are just
  // read.
  for (const Element2D& e : const_cast<CPlotvane2D&>(g).Model().Elements())
    if (e.kind == kind) out.push_back(&e);
  return out;
}

std::vector<std::string> Texts(const CPlotvane2D& g, Kind kind) {
  std::vector<std::string> out;
  for (const Element2D* e : OfKind(g, kind)) out.push_back(e->text);
  return out;
}

// Only elements whose pen.fill is 0 are kept, in drawing order.
std::vector<int> FillColours(const CPlotvane2D& g, Kind kind) {
  std::vector<int> out;
  for (const Element2D* e : OfKind(g, kind))
    if (e->pen.fill == 0) out.push_back(e->pen.colour);
  return out;
}

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
  for (const std::string& t : texts)
    if (t == text) return true;
  return false;
}

TEST_F(ResultDiagram, TypeZeroBandsStandOnTheZeroLine) {
  // x 0..3 with values -1, 2, 1, -3; the range -2..3 holds zero, so the base is Y(0) = 3.
  CResult r = Curve(0, {0, -1, 1, 2, 2, 1, 3, -3}, -2, 3);
  r.DrawDiagram(&g2);
  const std::vector<const Element2D*> bands = OfKind(g2, Kind::Polygon);
  ASSERT_EQ(bands.size(), 3u);
  // Y(v) is 3 - v here (maximum 3 at the top): the corners (0,Y(0)), (0,Y(-1)), (1,Y(2)), (1,Y(0))
  // give 0,3 0,4 1,1 1,3.
  EXPECT_EQ(bands[0]->v, (std::vector<double>{0, 3, 0, 4, 1, 1, 1, 3}));
  // The colours match the sign of each band's mean: (-1+2)/2 = 0.5 and (2+1)/2 = 1.5 are positive,
  // and (1-3)/2 = -1 is negative.
  EXPECT_EQ(FillColours(g2, Kind::Polygon), (std::vector<int>{kPositive, kPositive, kNegative}));
  // The text height is the x range divided by 48: 3 / 48.
  EXPECT_FLOAT_EQ(r.m_textHeight, 3.0f / 48);
  // No marked points: the extreme labels of the stored minimum and maximum.
  const std::vector<std::string> leaders = Texts(g2, Kind::LeaderText);
  EXPECT_TRUE(Contains(leaders, "-2.00 kN"));
  EXPECT_TRUE(Contains(leaders, "3.00 kN"));
}

TEST_F(ResultDiagram, BaseLineFollowsTheRange) {
  struct Case {
    const char* rule;
    float min, max;
    double base;
  } cases[] = {
      {"minimum above 0: the base is Y(minimum)", 1, 4, 3},
      {"maximum below 0: the base is Y(maximum)", -4, -1, 0},
      {"range over 0: the base is Y(0)", -1, 4, 4},
  };
  // With Y(v) = max - v: Y(1) = 4 - 1 = 3, Y(-1) = -1 - (-1) = 0, and Y(0) = 4.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    g2.Clear();
    CResult r = Curve(0, {0, c.min, 1, c.max}, c.min, c.max);
    r.DrawDiagram(&g2);
    const std::vector<const Element2D*> bands = OfKind(g2, Kind::Polygon);
    ASSERT_EQ(bands.size(), 1u);
    // v[1] and v[7] are the y of the first and last polygon corners, both on the base line.
    EXPECT_EQ(bands[0]->v[1], c.base);
    EXPECT_EQ(bands[0]->v[7], c.base);
  }
}

TEST_F(ResultDiagram, ValueLabels) {
  struct Case {
    const char* rule;
    int type;
    std::vector<float> values;
    float min, max;
    int absolute;
    std::vector<std::string> present, absent;
  } cases[] = {
      {"type 3 with equal values: one label without Max=", 3, {0, 5, 5, 4, 0, 0}, 0, 5, 0, {"5.00 kN"},
       {"Max=5.00 kN", "Min=5.00 kN"}},
      {"type 3 with different values: Max= and Min=", 3, {0, 5, -2, 4, 0, 0}, -2, 5, 0,
       {"Max=5.00 kN", "Min=-2.00 kN"}, {"5.00 kN"}},
      {"absolute flag: the minimum -4.5 is labelled 4.50", 0, {0, -4.5f, 4, 1}, -4.5f, 1, 1, {"4.50 kN"},
       {"-4.50 kN"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    g2.Clear();
    CResult r = Curve(c.type, c.values, c.min, c.max);
    // With the flag set, labels show magnitudes, so the minimum -4.5 reads "4.50 kN".
    r.m_bAbsolut = c.absolute;
    r.DrawDiagram(&g2);
    const std::vector<std::string> leaders = Texts(g2, Kind::LeaderText);
    for (const std::string& t : c.present) EXPECT_TRUE(Contains(leaders, t)) << t;
    for (const std::string& t : c.absent) EXPECT_FALSE(Contains(leaders, t)) << t;
  }
}

TEST_F(ResultDiagram, MarkedPointsGiveGridLinesAndLabels) {
  // Two points at x 2 (a jump from 1 to -3): the label there shows the larger magnitude.
  CResult r = Curve(0, {0, 1, 2, 1, 2, -3, 4, 0}, -3, 1);
  // Only the second point, (2,1), is marked; the point (2,-3) shares its x, so one grid line at 2
  // and one label for the larger magnitude, with one digit.
  for (int flag : {0, 1, 0, 0}) r.m_poi.Add(flag);
  r.m_nDigits = 1;
  r.DrawDiagram(&g2);
  ASSERT_EQ(r.m_gridX.GetSize(), 1);
  EXPECT_EQ(r.m_gridX[0], 2.0f);
  EXPECT_EQ(Texts(g2, Kind::LeaderText), (std::vector<std::string>{"-3.0 kN"}));
  EXPECT_TRUE(Contains(Texts(g2, Kind::Text), "2.0"));  // the x label
}

TEST_F(ResultDiagram, PointAccessIsBoundedByValuesAndFlags) {
  struct Case {
    const char* rule;
    int type;
    int valueCount;
    int flagCount;
    size_t bands;
    int gridLines;
  } cases[] = {
      {"values not a multiple of the point size: the partial point is left out", 0, 7, 3, 2, 3},
      {"fewer flags than points: the others unmarked", 0, 8, 1, 3, 1},
      {"more flags than points: the extra flags unread", 0, 4, 10, 1, 2},
      {"type 2 with a partial point", 2, 8, 3, 1, 2},
      {"one point: no band", 0, 2, 1, 0, 1},
      {"no values", 0, 0, 5, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    g2.Clear();
    CResult r;
    r.m_type = c.type;
    // Values cycle 0, 1, 2, so every count forms points with in-range values; with 7 values only 3
    // whole x,y points remain, giving 2 bands.
    for (int i = 0; i < c.valueCount; ++i) r.m_values.Add(static_cast<float>(i % 3));
    // Every flag marks its point, so the grid line count is the smaller of the point count and the
    // flag count.
    for (int i = 0; i < c.flagCount; ++i) r.m_poi.Add(1);
    r.m_min = 0;
    r.m_max = 2;
    r.DrawDiagram(&g2);
    EXPECT_EQ(OfKind(g2, Kind::Polygon).size(), c.bands);
    EXPECT_EQ(r.m_gridX.GetSize(), c.gridLines);
  }
}

TEST_F(ResultDiagram, UnsetOrNonFiniteRangesDrawOnlyFiniteCoordinates) {
  struct Case {
    const char* rule;
    std::vector<float> values;
    float min, max;
    float scale;
    size_t bands;
  } cases[] = {
      {"extremes never set: the values' own range", {0, -1, 1, 2, 2, 1}, 1e10f, -1e10f, 1, 2},
      {"extremes not finite", {0, -1, 1, 2, 2, 1}, kNaN, INFINITY, 1, 2},
      {"a value not finite: its bands are left out", {0, -1, 1, kNaN, 2, 1, 3, 0}, -1, 2, 1, 1},
      {"a y scale not finite: no bands", {0, -1, 1, 2}, -1, 2, kNaN, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    g2.Clear();
    CResult r = Curve(0, c.values, c.min, c.max);
    r.m_scale = c.scale;
    // Marks the second point so the marked-point path also runs on each range.
    for (int i = 0; i < static_cast<int>(c.values.size()) / 2; ++i) r.m_poi.Add(i == 1);
    EXPECT_NO_THROW(r.DrawDiagram(&g2));
    EXPECT_NO_THROW(r.DrawMemberDiagram(&g2, true, true));
    EXPECT_NO_THROW(r.DrawDiagram3D(&g3));
    // A lower bound, so extra bands from other parts of the drawing do not fail the case.
    EXPECT_GE(OfKind(g2, Kind::Polygon).size(), c.bands);
    double x1, y1, x2, y2;
    // Extents is checked only when the graph reports any.
    if (g2.Model().Extents(x1, y1, x2, y2)) {
      // Drawn around the values, not around +-1e10.
      EXPECT_LT(std::fabs(x1) + std::fabs(x2) + std::fabs(y1) + std::fabs(y2), 1e6);
    }
  }
}

TEST_F(ResultDiagram, ValueTicks) {
  struct Case {
    const char* rule;
    float min, max;
    int digits, count;
    std::vector<std::string> labels;
  } cases[] = {
      {"digits below 1: the integers from trunc(min + 0.5) to trunc(max)", -2, 3, 0, 5,
       {"-1", "0", "1", "2", "3"}},
      {"otherwise the axis ticks within the range", 0, 10, 1, 5,
       {"0.0", "1.2", "2.5", "3.8", "5.0", "6.2", "7.5", "8.8", "10.0"}},
      {"tick count 0: no value labels", 0, 10, 1, 0, {}},
      {"far from zero a flat range gives one tick (no endless stepping)", 1e17f, 1e17f, 0, 5,
       {"99999998430674944"}}  // 1e17 as a float,
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    g2.Clear();
    CResult r = Curve(0, {0, c.min, 1, c.max}, c.min, c.max);
    r.m_nDigits = c.digits;
    r.m_tickCount = c.count;
    // With no unit and no title, the only plain texts left are the value tick labels.
    r.m_unit = "";
    r.m_showTitle = 0;
    r.DrawDiagram(&g2);
    EXPECT_EQ(Texts(g2, Kind::Text), c.labels);
  }
}

TEST_F(ResultDiagram, MemberDiagramOnAHorizontalMember) {
  CResult r = Curve(0, {0, 2, 1, -1, 2, 1, 3, -2}, -2, 2);
  r.m_xStart = 0;
  r.m_xEnd = 4.8f;  // text height 0.1
  r.m_originX = 10;
  r.m_originY = 20;
  for (double p : {1.0, 2.0, 3.0}) r.m_arrowPositions.Add(p);
  for (int k : {1, 0, 2}) r.m_arrowKinds.Add(k);
  // From the axis start 10, arrows at positions 1 and 3 land at x 11 and 13; kind 0 at 2 draws
  // none.
  r.DrawMemberDiagram(&g2, false, true);

  EXPECT_FLOAT_EQ(r.m_textHeight, 0.1f);
  // The axis is the zero line: y scale * maximum + origin y.
  EXPECT_EQ((std::vector<float>{r.m_axisLine[0], r.m_axisLine[1], r.m_axisLine[2], r.m_axisLine[3]}),
            (std::vector<float>{10, 22, 10 + 4.8f, 22}));
  // Kind 0 draws no arrow; each arrow is drawn twice (fill, then outline) at axis start + position.
  const std::vector<const Element2D*> arrows = OfKind(g2, Kind::ForceArrow);
  ASSERT_EQ(arrows.size(), 4u);
  EXPECT_EQ(arrows[0]->v[0], 11);
  EXPECT_EQ(arrows[2]->v[0], 13);
  EXPECT_EQ(arrows[0]->v[5], 0);   // kind 1: anchor 0
  EXPECT_EQ(arrows[2]->v[5], -1);  // kind 2: anchor -1
  // A mean of 0 counts as negative.
  EXPECT_EQ(FillColours(g2, Kind::Polygon), (std::vector<int>{kPositive, kMemberNegative, kMemberNegative}));
  // End points and local extremes carry labels with 3 decimals; their x join the grid list.
  EXPECT_EQ(Texts(g2, Kind::LeaderText),
            (std::vector<std::string>{"2.000 kN", "-1.000 kN", "1.000 kN", "-2.000 kN"}));
  // One grid entry for each of the four labels.
  EXPECT_EQ(r.m_gridX.GetSize(), 4);
  EXPECT_GE(r.m_drawnYMax, 22.0f);
}

TEST_F(ResultDiagram, DiagramIn3DColoursBandsBySign) {
  CResult r = Curve(0, {0, 1, 1, 2, 2, -3}, -3, 2);
  r.DrawDiagram3D(&g3);
  const sketchtest::Calls calls = Calls3D();
  ASSERT_FALSE(calls.empty());
  // The first call sets unit axes before anything is drawn.
  EXPECT_EQ(calls[0], "SetAxes(0,0,0,1,0,0,0,1,0,0,0,1,1)");
  std::vector<std::string> styles;
  for (const std::string& c : calls)
    if (c.rfind("SetStyle", 0) == 0) styles.push_back(c);
  // Each band sets its fill style, then the outline style; the positive band comes first, then the
  // negative one.
  EXPECT_EQ(styles, (std::vector<std::string>{"SetStyle(16711680,1,0,0,\"\")", "SetStyle(0,1,0,0,\"\")",
                                              "SetStyle(255,1,0,0,\"\")", "SetStyle(0,1,0,0,\"\")"}));
  int polygons = 0;
  for (const plotvane::Element3D& e : g3.Model().Elements()) {
    if (e.kind != plotvane::Element3D::Kind::Polygon) continue;
    ++polygons;
    // Twelve floats form four x,y,z corners; points[1] is the first corner's y, on the base Y(0) =
    // 2 - 0 = 2.
    ASSERT_EQ(e.points.size(), 12u);
    EXPECT_EQ(e.points[1], 2.0f);  // the base Y(0) with the range over 0
    EXPECT_TRUE(e.filled);
  }
  EXPECT_EQ(polygons, 2);
}

// Pixels of about the colour (COLORREF) in a rendered picture (0x00RRGGBB pixels).
int CountColour(const std::vector<uint32_t>& pixels, int colour) {
  int n = 0;
  for (uint32_t p : pixels) {
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    if (std::abs(r - (colour & 0xFF)) <= 8 && std::abs(g - ((colour >> 8) & 0xFF)) <= 8 &&
        std::abs(b - ((colour >> 16) & 0xFF)) <= 8)
      ++n;
  }
  return n;
}

TEST_F(ResultDiagram, PictureShowsBandsAndLabels) {
  // A moment curve over 10 m, positive in the field and negative over the support, marked at 4 m.
  CResult r = Curve(0, {0, 0, 2, 3, 4, 4, 6, 2, 8, -1.5f, 10, -2}, -2, 4);
  for (int flag : {0, 0, 1, 0, 0, 0}) r.m_poi.Add(flag);
  r.m_unit = "kNm";
  r.m_title = "Moment";
  r.m_titleFlag = 1;
  r.DrawDiagram(&g2);
  // Fitting the view first brings the whole diagram into the rendered picture.
  g2.ZoomToFit();

  const int w = 800, h = 500;
  const std::vector<uint32_t> pixels = plotvane::RenderImage(g2.Model(), w, h);
  ASSERT_EQ(pixels.size(), static_cast<size_t>(w) * h);
  EXPECT_GT(CountColour(pixels, kPositive), 2000);  // the field's bands
  EXPECT_GT(CountColour(pixels, kNegative), 200);   // the support's band

  // The PNG and SVG stay in the artifact folder after the test; the SVG is read back to find the
  // label texts.
  std::filesystem::create_directories(FRAMEWORK_ARTIFACT_DIR);
  const std::string base = std::string(FRAMEWORK_ARTIFACT_DIR) + "/result_diagram";
  EXPECT_TRUE(plotvane::SavePng(g2.Model(), w, h, base + ".png"));
  ASSERT_TRUE(plotvane::SaveSvg(g2.Model(), w, h, base + ".svg"));
  std::ifstream in(base + ".svg", std::ios::binary);
  std::stringstream svg;
  svg << in.rdbuf();
  // The marked point's label, the title with its unit, and the tick labels at the range ends.
  for (const char* label : {"4.00 kNm", "Moment (kNm)", "4.00", "-2.00"})
    EXPECT_NE(svg.str().find(label), std::string::npos) << label;
}

TEST_F(ResultDiagram, NullGraphsDrawNothing) {
  CResult r = Curve(0, {0, 1, 1, 2}, 1, 2);
  r.DrawDiagram(nullptr);
  r.DrawMemberDiagram(nullptr, false, false);
  r.DrawDiagram3D(nullptr);
  // With no graph the drawing also leaves the grid list empty.
  EXPECT_TRUE(r.m_gridX.GetSize() == 0);
}

}  // namespace
