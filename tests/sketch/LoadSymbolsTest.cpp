/*
 * Tests the load and force symbols by drawing them onto recording graphs (g2 for 2D, g3 for 3D)
 * and comparing the logged calls, or their numeric arguments, with expected values. Each test is
 * table driven. For each row it calls Mark, makes one drawing through a fresh SketchPainter or a
 * 3D free function, then reads back only the calls made after that mark. The 2D symbols are
 * covered first: line load, line-load diagram, point load, point-load arrow, and force and moment
 * symbols. The 3D loads follow, and then non-finite input and null graphs, which must leave both
 * logs empty and the painter's style unchanged.
 */
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "geometry/EngineeringFunctions.h"
#include "geometry/EngineeringHelpers.h"
#include "geometry/PointListHelpers.h"
#include "platform/plotvane/TextMetrics.h"
#include "sketch/SketchFree.h"
#include "tests/sketch/SketchTestSupport.h"

namespace {

using sketchtest::Calls;
using sketchtest::CallTexts;
using sketchtest::Named;

// NaN and infinity are used to spoil one argument at a time in NonFiniteInputDrawsNothing.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The number count must match exactly, and ASSERT stops the test before indexing. Each number then
// only has to lie within a relative tolerance.
void ExpectNumbers(const plotvane::Call& call, const std::vector<double>& expected, const std::string& what) {
  ASSERT_EQ(expected.size(), call.numbers.size()) << what << ": " << call.ToString();
  for (size_t i = 0; i < expected.size(); ++i) {
    // The tolerance is 1e-6 for expected values up to 1 in magnitude, and 1e-6 of the value above
    // that, e.g. 1e-5 for an expected 10. This lets sine and cosine results compare.
    EXPECT_NEAR(expected[i], call.numbers[i], 1e-6 * std::max(1.0, std::fabs(expected[i])))
        << what << ", number " << i << ": " << call.ToString();
  }
}

// Keeps its own mark into g2's log beside the base fixture's mark, so that name-filtered queries
// see the same span as Calls2D.
class LoadSymbolsTest : public sketchtest::SketchTest {
 protected:
  // Picks from g2's whole call log the calls named in names, passing mark2_ so that only calls
  // after the last Mark are picked.
  std::vector<plotvane::Call> Calls2DNamed(std::set<std::string> names) {
    return Named(g2.Model().Calls(), std::move(names), mark2_);
  }
  // Each row calls this before its drawing. It forwards to the base mark first and then records
  // g2's log length, so both views start at the same call.
  void Mark() {
    SketchTest::Mark();
    mark2_ = g2.Model().Calls().size();
  }

 private:
  // This is 0 until the first Mark, so tests that draw once with the fixture's painter and no Mark
  // query the whole log.
  size_t mark2_ = 0;
};

// ---- Line load through the graph's own operation ------------------------------------------------------------

TEST_F(LoadSymbolsTest, LineLoadSendsTheLoadBetweenTheBackgroundAndStylePens) {
  struct Case {
    const char* rule;
    int background;
    Calls expected;
  };
  // The two rows differ only in the first two calls, background off with the style pen against
  // background 65535 mode 2 with the load colour. Everything from DrawLineLoad on is the same.
  const Case cases[] = {
      {"without background: background off and the style's pen, then the load colour",
       0,
       {"SetTextBackground(0,0)", "SetPen(0,0,3,1)", "SetPen(12599360,0,0,1)",
        "DrawLineLoad(0,0,10,0,0,-1,2,4,\"q1\",\"q2\")", "SetTextBackground(0,0)", "SetPen(12599360,0,0,1)",
        "SetPen(0,0,3,1)", "SetPen(0,0,3,1)"}},
      {"a background colour fills behind the symbol and takes the highlight pen",
       0x00FFFF,
       {"SetTextBackground(65535,2)", "SetPen(12599360,0,3,1)", "SetPen(12599360,0,0,1)",
        "DrawLineLoad(0,0,10,0,0,-1,2,4,\"q1\",\"q2\")", "SetTextBackground(0,0)", "SetPen(12599360,0,0,1)",
        "SetPen(0,0,3,1)", "SetPen(0,0,3,1)"}},
  };
  for (const Case& c : cases) {
    SketchPainter p;
    Mark();
    // With maximum 10 and length 4, the values 5 and 10 become ordinates 2 and 4. Percent 25 of
    // length 4 gives a gap of 1, sent as the direction (0, -1).
    p.DrawLineLoad(&g2, {0, 0}, {10, 0}, 10, 4, 5, 10, 0, c.background, "q1", "q2", 25);
    EXPECT_EQ(c.expected, Calls2D()) << c.rule;
    // The pen switches around the load must not leave the painter's own style changed.
    EXPECT_EQ(0, p.Style().lineColor) << c.rule;
    EXPECT_EQ(3, p.Style().fillStyle) << c.rule;
  }
}

TEST_F(LoadSymbolsTest, LineLoadOrdinatesAndDirection) {
  const double vertical = kVerticalAngle;
  struct Case {
    const char* rule;
    XY p1, p2;
    double maximum, length, v1, v2, angle, percent;
    std::vector<double> expected;  // x1, y1, x2, y2, dx, dy, o1, o2; empty: nothing drawn
  };
  // Worked: value 5 of maximum 10 is 5/10*4 = 2 long. A zero value, or a negative one counted as
  // 0, becomes 1.5 gaps, i.e. 1.5 at gap 1. With default percent 10 the gap is 0.4, below half the
  // text height 0.5, so dy becomes -0.5.
  const Case cases[] = {
      {"values scaled to the length by the maximum", {0, 0}, {10, 0}, 10, 4, 5, 10, 0, 25,
       {0, 0, 10, 0, 0, -1, 2, 4}},
      {"a zero first value is raised to 1.5 gaps", {0, 0}, {10, 0}, 10, 4, 0, 5, 0, 25,
       {0, 0, 10, 0, 0, -1, 1.5, 2}},
      {"a negative value counts as 0", {0, 0}, {10, 0}, 10, 4, -3, 5, 0, 25, {0, 0, 10, 0, 0, -1, 1.5, 2}},
      {"negative and zero values draw nothing", {0, 0}, {10, 0}, 10, 4, -5, 0, 0, 25, {}},
      {"points equal to 4 decimals draw nothing", {1, 1}, {1.00004, 0.99996}, 10, 4, 5, 5, 0, 25, {}},
      {"no maximum: the values themselves", {0, 0}, {10, 0}, 0, 4, 3, 5, 0, 25, {0, 0, 10, 0, 0, -1, 3, 5}},
      {"a negative maximum: the values themselves", {0, 0}, {10, 0}, -2, 4, 3, 5, 0, 25,
       {0, 0, 10, 0, 0, -1, 3, 5}},
      {"default gap of 10 per cent, the short dy raised to half the text height", {0, 0}, {10, 0}, 10, 4, 5, 10,
       0, -1, {0, 0, 10, 0, 0, -0.5, 2, 4}},
      {"angle 90 loads along +x", {0, 0}, {0, 10}, 10, 4, 5, 10, 90, 25,
       {0, 0, 0, 10, 1, -std::cos(M_PI / 2) * 0.5, 2, 4}},
      {"a short dx is raised to half the text height on its own", {0, 0}, {10, 0}, 10, 4, 5, 10, 10, 25,
       {0, 0, 10, 0, std::sin(DegToRad(10)) * 0.5, -std::cos(DegToRad(10)), 2, 4}},
      {"angle -1 on a vertical element: the direction AtanRatio gives a zero run", {0, 0}, {0, 10}, 10, 4, 5,
       10, -1, 25,
       {0, 0, 0, 10, std::sin(DegToRad(RadToDeg(vertical))), -std::cos(DegToRad(RadToDeg(vertical))) * 0.5, 2,
        4}},
      {"angle -1 on a rising element: its direction", {0, 0}, {4, 4}, 10, 4, 5, 10, -1, 25,
       {0, 0, 4, 4, std::sqrt(0.5), -std::sqrt(0.5), 2, 4}},
  };
  // An empty expected vector means the whole log after the mark is empty, pens included, not just
  // that no DrawLineLoad was sent.
  for (const Case& c : cases) {
    SketchPainter p;
    Mark();
    p.DrawLineLoad(&g2, c.p1, c.p2, c.maximum, c.length, c.v1, c.v2, c.angle, 0, "", "", c.percent);
    const auto loads = Calls2DNamed({"DrawLineLoad"});
    if (c.expected.empty()) {
      EXPECT_TRUE(Calls2D().empty()) << c.rule;
      continue;
    }
    // Exactly one DrawLineLoad per drawing, and its eight numbers are checked in the order given
    // in Case.
    ASSERT_EQ(1u, loads.size()) << c.rule;
    ExpectNumbers(loads[0], c.expected, c.rule);
  }
  // The vertical angle is not pi/2: dy keeps the cosine of the stand-in angle.
  SketchPainter p;
  Mark();
  p.DrawLineLoad(&g2, {0, 0}, {0, 10}, 10, 4, 5, 10, -1, 0, "", "", 25);
  const auto loads = Calls2DNamed({"DrawLineLoad"});
  ASSERT_EQ(1u, loads.size());
  EXPECT_LT(loads[0].numbers[5], -1e-9);
}

// ---- Line-load diagram drawn by the painter ----------------------------------------------------------------

TEST_F(LoadSymbolsTest, LineLoadDiagramDrawsAreaOrdinatesBaseAndArrows) {
  struct Case {
    const char* rule;
    double maximum, v1, v2;
    Calls lines;  // the element's lines, then the arrow shafts (with background, then without)
  };
  // Element (0, 0)-(10, 0), length 4: the ordinates start at 0.8 and end at 0.4 L + |v| / max 0.6 L.
  const Case cases[] = {
      {"positive values: arrows from the element to the ordinate ends", 10, 5, 10,
       {"DrawLine(0,0.8,0,2.8)", "DrawLine(10,0.8,10,4)", "DrawLine(0,2.8,10,4)", "DrawLine(0,0.8,10,0.8)",
        "DrawLine(0,0,0,2.8)", "DrawLine(10,0,10,4)", "DrawLine(0,0,0,2.8)", "DrawLine(10,0,10,4)"}},
      {"a negative value turns its arrow towards the element", 10, -5, 10,
       {"DrawLine(0,0.8,0,2.8)", "DrawLine(10,0.8,10,4)", "DrawLine(0,2.8,10,4)", "DrawLine(0,0.8,10,0.8)",
        "DrawLine(0,2.8,0,0)", "DrawLine(10,0,10,4)", "DrawLine(0,2.8,0,0)", "DrawLine(10,0,10,4)"}},
      {"a zero value keeps the inner ordinate", 10, 0, 10,
       {"DrawLine(0,0.8,0,1.6)", "DrawLine(10,0.8,10,4)", "DrawLine(0,1.6,10,4)", "DrawLine(0,0.8,10,0.8)",
        "DrawLine(0,0,0,1.6)", "DrawLine(10,0,10,4)", "DrawLine(0,0,0,1.6)", "DrawLine(10,0,10,4)"}},
      {"a maximum of zero or below draws the full ordinate", 0, 5, -2,
       {"DrawLine(0,0.8,0,4)", "DrawLine(10,0.8,10,4)", "DrawLine(0,4,10,4)", "DrawLine(0,0.8,10,0.8)",
        "DrawLine(0,0,0,4)", "DrawLine(10,4,10,0)", "DrawLine(0,0,0,4)", "DrawLine(10,4,10,0)"}},
      {"both values zero draw nothing", 10, 0, 0, {}},
  };
  // Each row expects four element lines, then the two arrow shafts drawn twice. A negative value
  // swaps an arrow's start and end.
  for (const Case& c : cases) {
    SketchPainter p;
    Mark();
    // Percent -1 is passed, and the expected lines above are all derived from fixed fractions of
    // the length 4.
    p.DrawLineLoadDiagram(&g2, {0, 0}, {10, 0}, c.maximum, 4, c.v1, c.v2, 0, 0, "", "", -1);
    EXPECT_EQ(c.lines, CallTexts(Calls2DNamed({"DrawLine"}))) << c.rule;
    // Both values zero must leave no call at all, not just no lines.
    if (c.lines.empty()) {
      EXPECT_TRUE(Calls2D().empty()) << c.rule;
    }
  }
}

TEST_F(LoadSymbolsTest, LineLoadDiagramAreaIsFilledAndOutlinedWithAndWithoutBackground) {
  // Uses the fixture's painter without Mark, so the whole g2 log is searched.
  painter.DrawLineLoadDiagram(&g2, {0, 0}, {10, 0}, 10, 4, 5, 10, 0, 0x00FFFF, "", "", -1);
  // The area P1, G1, G2, Q1: a background pass and a plain pass, each a fill and an outline.
  int areas = 0;
  for (const auto& call : Calls2DNamed({"DrawPolygon"})) {
    // A polygon call carries the point count, then the x values, then the y values. So 9 numbers
    // starting with 4 is the quadrilateral P1, G1, G2, Q1, with ordinate ends 2.8 and 4 as worked
    // above.
    if (call.numbers.size() == 9 && call.numbers[0] == 4) {
      ExpectNumbers(call, {4, 0, 0, 10, 10, 0.8, 2.8, 4, 0.8}, "area");
      ++areas;
    }
  }
  // Four matching polygons: a fill and an outline in each of the two passes.
  EXPECT_EQ(4, areas);
  // Backgrounds: the area, the element's lines and the two arrows with background, each switched off after.
  const Calls backgrounds = CallTexts(Calls2DNamed({"SetTextBackground"}));
  // Only the first four background switches are checked, and ASSERT guards that indexing.
  ASSERT_GE(backgrounds.size(), 4u);
  EXPECT_EQ("SetTextBackground(65535,2)", backgrounds[0]);
  EXPECT_EQ("SetTextBackground(0,0)", backgrounds[1]);
  EXPECT_EQ("SetTextBackground(65535,2)", backgrounds[2]);
  EXPECT_EQ("SetTextBackground(0,0)", backgrounds[3]);
  // The base line in the fill colour, dashed.
  const Calls all = Calls2D();
  // The base line (0, 0.8)-(10, 0.8) is found by its call text, and the call just before it must
  // set the pen.
  const auto base = std::find(all.begin(), all.end(), "DrawLine(0,0.8,10,0.8)");
  ASSERT_NE(all.end(), base);
  EXPECT_EQ("SetPen(16767669,1,0,1)", *(base - 1));
}

TEST_F(LoadSymbolsTest, LineLoadDiagramWithTheSecondPointOnTheLeftEqualsTheExchangedPoints) {
  // A second graph outside the fixture, whose log has to be switched on by hand before drawing.
  CPlotvane2D other;
  other.Model().EnableCallLog(true);
  SketchPainter p1, p2;
  // g2 gets the points with the second one on the left. The other graph gets them exchanged, with
  // the same tilt and texts.
  p1.DrawLineLoadDiagram(&g2, {10, 2}, {0, 0}, 10, 4, 5, 10, 0.3, 0, "left", "right", -1);
  p2.DrawLineLoadDiagram(&other, {0, 0}, {10, 2}, 10, 4, 5, 10, 0.3, 0, "left", "right", -1);
  // The two logs must match call for call, so the painter orders the points before any call
  // reaches the graph.
  EXPECT_EQ(CallTexts(other.Model().Calls()), Calls2D());
  // Guards against both logs being empty and so trivially equal.
  EXPECT_FALSE(Calls2D().empty());
}

TEST_F(LoadSymbolsTest, LineLoadDiagramTextsAtTheOrdinatesOrOnceInTheMiddle) {
  // Must equal the painter style's default text height, since every DrawText is expected to carry
  // it as its fourth number.
  const double h = 1.0;  // the style's text height
  const double wa = plotvane::TextWidth(h, "A");
  const double wb = plotvane::TextWidth(h, "BB");
  struct Case {
    const char* rule;
    const char *text1, *text2;
    std::vector<std::vector<double>> positions;  // x, y of each DrawText
    std::vector<std::string> texts;
  };
  // Element (0, 0)-(10, 0), length 4, ordinate ends 2.8 and 4: texts 0.1 L below them, the middle at 3.4.
  const Case cases[] = {
      {"both texts: each centred over its ordinate, kept a text height below the length", "A", "BB",
       {{-wa / 2, 2.4}, {10 - wb / 2, 3}}, {"A", "BB"}},
      {"only text1: once in the middle", "A", "", {{5 - wa / 2, 3}}, {"A"}},
      {"only text2: once at the middle position (placed by text1's width)", "", "BB", {{5, 3}}, {"BB"}},
      {"no text: nothing written", "", "", {}, {}},
  };
  // Each DrawText carries x, y, an angle of 0 and the text height. The single text string is
  // compared separately.
  for (const Case& r : cases) {
    SketchPainter p;
    Mark();
    p.DrawLineLoadDiagram(&g2, {0, 0}, {10, 0}, 10, 4, 5, 10, 0, 0, r.text1, r.text2, -1);
    const auto texts = Calls2DNamed({"DrawText"});
    ASSERT_EQ(r.texts.size(), texts.size()) << r.rule;
    for (size_t i = 0; i < texts.size(); ++i) {
      EXPECT_EQ(std::vector<std::string>{r.texts[i]}, texts[i].texts) << r.rule;
      ExpectNumbers(texts[i], {r.positions[i][0], r.positions[i][1], 0, h}, r.rule);
    }
  }
}

TEST_F(LoadSymbolsTest, LineLoadDiagramTextsInTheLoadColourAndTheStyleRestored) {
  painter.Style().dimensionColor = 0x00FF00;
  painter.Style().lineLoadColor = 0x112233;
  painter.Style().lineKind = 2;
  // The drawing gets a background and text "A" while three style fields are set to non-default
  // values.
  painter.DrawLineLoadDiagram(&g2, {0, 0}, {10, 0}, 10, 4, 5, 10, 0, 0x00FFFF, "A", "", -1);
  bool sawText = false;
  // Reads the model's drawn elements rather than the call log, to see the pen each text was
  // actually drawn with.
  for (const auto& e : g2.Model().Elements()) {
    if (e.kind != plotvane::Element2D::Kind::Text) continue;
    sawText = true;
    EXPECT_EQ(0x112233, e.pen.colour);
  }
  EXPECT_TRUE(sawText);
  // The style fields set above must come back unchanged after the drawing.
  EXPECT_EQ(0x00FF00, painter.Style().dimensionColor);
  EXPECT_EQ(2, painter.Style().lineKind);
  EXPECT_EQ(0, painter.Style().lineColor);
}

TEST_F(LoadSymbolsTest, LineLoadDiagramTiltAndTurnedElement) {
  // Tilt pi/2 lays the ordinates along the element; a vertical element turns everything by 90 degrees.
  painter.DrawLineLoadDiagram(&g2, {0, 0}, {10, 0}, 10, 4, 5, 10, M_PI / 2, 0, "", "", -1);
  auto lines = Calls2DNamed({"DrawLine"});
  ASSERT_FALSE(lines.empty());
  ExpectNumbers(lines[0], {0.8, 0, 2.8, 0}, "tilted P1-G1");
  // Mark and a fresh painter, so lines[0] below belongs to the vertical element only.
  Mark();
  SketchPainter p;
  p.DrawLineLoadDiagram(&g2, {0, 0}, {0, 10}, 10, 4, 5, 10, 0, 0, "", "", -1);
  lines = Calls2DNamed({"DrawLine"});
  ASSERT_FALSE(lines.empty());
  // On the vertical element (0, 0)-(0, 10) the ordinates go towards -x. The line G1-G2 then runs
  // from (-2.8, 0) to (-4, 10).
  ExpectNumbers(lines[0], {-0.8, 0, -2.8, 0}, "vertical element P1-G1");
  ExpectNumbers(lines[2], {-2.8, 0, -4, 10}, "vertical element G1-G2");
}

// ---- Point load through the graph's own operation ----------------------------------------------------------

TEST_F(LoadSymbolsTest, PointLoadSendsTheLoadAndWritesNoLabelWhenEmpty) {
  // An empty label adds no DrawText. The load is sent with direction (0, -1) times gap 1 and
  // length 2.
  painter.DrawPointLoad(&g2, {2, 3}, 10, 4, 5, 0, 0, "", 25, false, 0);
  const Calls expected{"SetTextBackground(0,0)", "SetPen(0,0,3,1)",          "SetPen(12599360,0,0,1)",
                       "DrawPointLoad(2,3,0,-1,2,\"\")", "SetTextBackground(0,0)", "SetPen(12599360,0,0,1)",
                       "SetPen(0,0,3,1)",        "SetPen(0,0,3,1)"};
  EXPECT_EQ(expected, Calls2D());
}

TEST_F(LoadSymbolsTest, PointLoadArrowLengthAndLabelAtTheTail) {
  const double w = plotvane::TextWidth(1.0, "F");
  struct Case {
    const char* rule;
    double maximum, value, angle;
    bool doubleSymbol;
    std::vector<std::vector<double>> loads;  // x, y, dx, dy, length of each DrawPointLoad
    std::vector<double> label;               // x, y of the label; empty: none
  };
  // p (2, 3), length 4, percent 25: gap 1; value 5 of 10 is 2 long.
  const Case cases[] = {
      {"angle 0 points in -y, the label above", 10, 5, 0, false, {{2, 3, 0, -1, 2}}, {2, 5}},
      {"angle -1 means 0", 10, 5, -1, false, {{2, 3, 0, -1, 2}}, {2, 5}},
      {"angle 90 points in +x, the label on the left", 10, 5, 90, false,
       {{2, 3, 1, -std::cos(M_PI / 2), 2}}, {2 - (w + 2), 2.5}},
      {"angle 180 points in +y, the label below", 10, 5, 180, false, {{2, 3, 0, 1, 2}}, {2 - 0.5 * w, 0}},
      {"angle 270 points in -x, the label on the right", 10, 5, 270, false, {{2, 3, -1, 0, 2}}, {4, 2.5}},
      {"angle 45: the label at the point", 10, 5, 45, false, {{2, 3, std::sqrt(0.5), -std::sqrt(0.5), 2}},
       {2, 3}},
      {"short loads are 1.5 gaps long", 10, 1, 0, false, {{2, 3, 0, -1, 1.5}}, {2, 4.5}},
      {"no maximum: the value itself", 0, 3, 0, false, {{2, 3, 0, -1, 3}}, {2, 6}},
      {"double symbol: a gap longer, a second arrow a gap behind the tip", 10, 5, 0, true,
       {{2, 3, 0, -1, 3}, {2, 4, 0, -1, 2}}, {2, 6}},
      {"a zero value draws nothing", 10, 0, 0, false, {}, {}},
      {"a negative value draws nothing", 10, -5, 0, false, {}, {}},
  };
  for (const Case& c : cases) {
    SketchPainter p;
    Mark();
    // The angle is in degrees here: 90 gives direction (1, ~0).
    p.DrawPointLoad(&g2, {2, 3}, c.maximum, 4, c.value, c.angle, 0, "F", 25, c.doubleSymbol, 0);
    const auto loads = Calls2DNamed({"DrawPointLoad"});
    ASSERT_EQ(c.loads.size(), loads.size()) << c.rule;
    for (size_t i = 0; i < loads.size(); ++i) ExpectNumbers(loads[i], c.loads[i], c.rule);
    const auto texts = Calls2DNamed({"DrawText"});
    // No label is also taken to mean that nothing at all was logged for that row.
    if (c.label.empty()) {
      EXPECT_TRUE(Calls2D().empty()) << c.rule;
      continue;
    }
    ASSERT_EQ(1u, texts.size()) << c.rule;
    ExpectNumbers(texts[0], {c.label[0], c.label[1], 0, 1}, c.rule);
  }
}

TEST_F(LoadSymbolsTest, PointLoadLabelTakesTheAlignmentFlags) {
  const double w = plotvane::TextWidth(1.0, "F");
  // At angle 45 the label would sit at p (2, 3). Flag 0x20 shifts it left by half its width.
  painter.DrawPointLoad(&g2, {2, 3}, 10, 4, 5, 45, 0, "F", 25, false, 0x20);
  const auto texts = Calls2DNamed({"DrawText"});
  ASSERT_EQ(1u, texts.size());
  ExpectNumbers(texts[0], {2 - w / 2, 3, 0, 1}, "centred label");
}

// ---- Point-load arrow drawn by the painter -----------------------------------------------------------------

TEST_F(LoadSymbolsTest, PointLoadArrowPointsAtThePointOrAwayFromIt) {
  struct Case {
    const char* rule;
    double maximum, value, angle;
    std::vector<double> shaft;  // the arrow's line, drawn twice; empty: nothing
  };
  // p (1, 1), length 4: the arrow starts 0.4 L + |value| / max 0.6 L from p.
  const Case cases[] = {
      {"a positive load points at p", 10, 5, 0, {1, 3.8, 1, 1}},
      {"a negative load points away from p", 10, -5, 0, {1, 1, 1, 3.8}},
      {"the angle turns the arrow counter-clockwise", 10, 5, M_PI / 2, {-1.8, 1, 1, 1}},
      {"a maximum of zero or below draws the full ordinate", 0, 5, 0, {1, 5, 1, 1}},
      {"a zero value draws nothing", 10, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SketchPainter p;
    Mark();
    p.DrawPointLoadArrow(&g2, {1, 1}, c.maximum, 4, c.value, c.angle, 0, "", -1);
    const auto lines = Calls2DNamed({"DrawLine"});
    if (c.shaft.empty()) {
      EXPECT_TRUE(Calls2D().empty()) << c.rule;
      continue;
    }
    // The shaft is expected twice with identical coordinates.
    ASSERT_EQ(2u, lines.size()) << c.rule;
    ExpectNumbers(lines[0], c.shaft, c.rule);
    ExpectNumbers(lines[1], c.shaft, c.rule);
  }
}

TEST_F(LoadSymbolsTest, PointLoadArrowLabelAboveTheTailKeptWithinTheLength) {
  const double w = plotvane::TextWidth(1.0, "F");
  struct Case {
    const char* rule;
    double value;
    std::vector<double> position;
  };
  const Case cases[] = {
      {"0.1 L below the arrow's tail, centred", 5, {1 - w / 2, 1 + 2.4}},
      {"no higher than the length less the text height", 10, {1 - w / 2, 1 + 3}},
  };
  for (const Case& c : cases) {
    SketchPainter p;
    Mark();
    p.DrawPointLoadArrow(&g2, {1, 1}, 10, 4, c.value, 0, 0, "F", -1);
    const auto texts = Calls2DNamed({"DrawText"});
    ASSERT_EQ(1u, texts.size()) << c.rule;
    ExpectNumbers(texts[0], {c.position[0], c.position[1], 0, 1}, c.rule);
  }
}

// ---- Force and moment symbols --------------------------------------------------------------------------------

TEST_F(LoadSymbolsTest, ForceSymbolsWithoutFlags) {
  struct Case {
    const char* rule;
    bool labels;
    Calls expected;
  };
  const Case cases[] = {
      {"labels on: only the redraw and the text size", true,
       {"Redraw()", "SetPen(0,0,3,1)", "SetPen(0,0,0,1)", "SetPen(0,0,3,1)", "SetPen(0,0,3,1)",
        "SetPen(0,0,3,1)"}},
      {"labels off: the solid black pen and back", false,
       {"SetPen(0,0,0,1)", "SetPen(0,0,3,1)", "SetPen(0,0,3,1)", "SetPen(0,0,3,1)"}},
  };
  for (const Case& c : cases) {
    SketchPainter p;
    Mark();
    // The text height stays 1.0 afterwards even though 2.5 is passed, which the check below
    // asserts.
    p.DrawForceSymbols(&g2, {0, 0}, -1, -1, 2.5, c.labels, false, false, false, false, false, false);
    EXPECT_EQ(c.expected, Calls2D()) << c.rule;
    EXPECT_EQ(1.0f, p.Style().textHeight) << c.rule;
  }
}

TEST_F(LoadSymbolsTest, ForceSymbolsEachFlag) {
  struct Case {
    const char* rule;
    int flag;  // 0 H left, 1 P above, 2 M right, 3 H right, 4 P below, 5 M left
    Calls drawn;
  };
  // p (0, 0), text height 1: arrow length 2, head 0.75, arrows stop a quarter head short of p.
  const Case cases[] = {
      {"P from above", 1, {"DrawLine(0,2,0,0.1875)", "DrawText(-1,1,0,1,\"P\")"}},
      {"H from the left", 0, {"DrawLine(-2,0,-0.1875,0)", "DrawText(-2,0,0,1,\"H\")"}},
      {"H from the right", 3, {"DrawLine(2,0,0.1875,0)", "DrawText(1,0,0,1,\"H\")"}},
      {"P from below", 4, {"DrawLine(0,-2,0,-0.1875)", "DrawText(-1,-2,0,1,\"P\")"}},
      {"M at the right: the arc and an arrow to its right end", 2,
       {"DrawArc(0,0,1,1,-1,1)", "DrawLine(0.8,1.132,1,1)", "DrawText(1.25,1.25,0,1,\"M\")"}},
      {"M at the left: the same arc, the arrow to its left end", 5,
       {"DrawArc(0,0,1,1,-1,1)", "DrawLine(-0.8,1.132,-1,1)", "DrawText(-1.5,1.5,0,1,\"M\")"}},
  };
  for (const Case& c : cases) {
    // Exactly one of the six flags is set per row, in the order given by the comment on flag.
    bool f[6] = {};
    f[c.flag] = true;
    SketchPainter p;
    Mark();
    p.DrawForceSymbols(&g2, {0, 0}, -1, -1, -1, true, f[0], f[1], f[2], f[3], f[4], f[5]);
    EXPECT_EQ(c.drawn, CallTexts(Calls2DNamed({"DrawLine", "DrawArc", "DrawText"}))) << c.rule;
  }
}

TEST_F(LoadSymbolsTest, ForceSymbolsOrderPensOfTheArcAndNoLabelsWhenOff) {
  painter.DrawForceSymbols(&g2, {0, 0}, 4, 1, 1, true, true, true, true, true, true, true);
  Calls labels;
  for (const auto& call : Calls2DNamed({"DrawText"})) labels.push_back(call.texts.at(0));
  // The labels come out in the order P, H, H, P, M, M, not in the argument order of the flags.
  EXPECT_EQ((Calls{"P", "H", "H", "P", "M", "M"}), labels);
  const Calls all = Calls2D();
  for (size_t i = 0; i < all.size(); ++i) {
    // rfind with position 0 is a starts-with test on the call text.
    if (all[i].rfind("DrawArc(", 0) != 0) continue;
    ASSERT_LT(i + 1, all.size());
    EXPECT_EQ("SetPen(0,0,3,1)", all[i - 1]);  // the arc is not filled
    EXPECT_EQ("SetPen(0,0,0,1)", all[i + 1]);
  }
  Mark();
  SketchPainter p;
  // Labels off but every flag set: still four force arrows plus one arrow per moment (6 lines) and
  // two arcs, with no text.
  p.DrawForceSymbols(&g2, {0, 0}, 4, 1, 1, false, true, true, true, true, true, true);
  EXPECT_TRUE(Calls2DNamed({"DrawText"}).empty());
  EXPECT_EQ(6u, Calls2DNamed({"DrawLine"}).size());
  EXPECT_EQ(2u, Calls2DNamed({"DrawArc"}).size());
}

// ---- 3D loads -------------------------------------------------------------------------------------------------

TEST_F(LoadSymbolsTest, LineLoad3DOrdinatesAndTheSamePointTest) {
  struct Case {
    const char* rule;
    XYZ p2;
    double maximum, v1, v2, percent;
    std::vector<double> expected;  // p1, p2, direction, gap, o1, o2, 2; empty: nothing
  };
  // p1 (0, 0, 0), length 4, direction (0, 0, -1).
  const Case cases[] = {
      {"values scaled to the length", MakeXYZ(10, 0, 0), 10, 5, 10, 25, {0, 0, 0, 10, 0, 0, 0, 0, -1, 1, 2, 4, 2}},
      {"default gap 20 per cent, ordinates at least 1.5 gaps", MakeXYZ(10, 0, 0), 10, 1, 10, -1,
       {0, 0, 0, 10, 0, 0, 0, 0, -1, 0.8, 1.2, 4, 2}},
      {"no maximum: the values themselves", MakeXYZ(10, 0, 0), 0, 3, 5, 25,
       {0, 0, 0, 10, 0, 0, 0, 0, -1, 1, 3, 5, 2}},
      {"negative values are raised to 1.5 gaps", MakeXYZ(10, 0, 0), 10, -5, 10, 25,
       {0, 0, 0, 10, 0, 0, 0, 0, -1, 1, 1.5, 4, 2}},
      {"both values zero draw nothing", MakeXYZ(10, 0, 0), 10, 0, 0, 25, {}},
      {"points differing only in z draw nothing", MakeXYZ(0, 0, 5), 10, 5, 10, 25, {}},
  };
  for (const Case& c : cases) {
    Mark();
    // A free function, so no painter is needed. Mark still resets the 3D span read by Calls3D.
    SketchDrawLineLoad3D(&g3, MakeXYZ(0, 0, 0), c.p2, c.maximum, 4, c.v1, c.v2, MakeXYZ(0, 0, -1), "a", "b", c.percent);
    const auto calls = Named(g3.Model().Calls(), {"DrawLineLoad3D"});
    const Calls all = Calls3D();
    if (c.expected.empty()) {
      EXPECT_TRUE(all.empty()) << c.rule;
      continue;
    }
    // A single entry in the whole 3D log means the line load is sent as one call with no pen
    // changes around it.
    ASSERT_EQ(1u, all.size()) << c.rule;
    ExpectNumbers(calls.back(), c.expected, c.rule);
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), calls.back().texts) << c.rule;
  }
}

TEST_F(LoadSymbolsTest, PointLoad3DSizeDoesNotDependOnTheValue) {
  struct Case {
    const char* rule;
    double value, percent;
    std::vector<double> expected;  // point, direction, gap, length; empty: nothing
  };
  const Case cases[] = {
      {"the gap is 20 per cent of the length by default", 5, -1, {1, 2, 3, 0, 0, -1, 0.8, 4}},
      {"another value, the same symbol", 500, -1, {1, 2, 3, 0, 0, -1, 0.8, 4}},
      {"a negative value draws too", -5, 50, {1, 2, 3, 0, 0, -1, 2, 4}},
      {"a zero value draws nothing", 0, -1, {}},
  };
  for (const Case& c : cases) {
    Mark();
    SketchDrawPointLoad3D(&g3, MakeXYZ(1, 2, 3), 10, 4, c.value, MakeXYZ(0, 0, -1), "P", c.percent);
    const auto calls = Named(g3.Model().Calls(), {"DrawPointLoad3D"});
    if (c.expected.empty()) {
      EXPECT_TRUE(Calls3D().empty()) << c.rule;
      continue;
    }
    ASSERT_EQ(1u, Calls3D().size()) << c.rule;
    ExpectNumbers(calls.back(), c.expected, c.rule);
    EXPECT_EQ(std::vector<std::string>{"P"}, calls.back().texts) << c.rule;
  }
}

// ---- Bad input and null graphs ------------------------------------------------------------------------------

TEST_F(LoadSymbolsTest, NonFiniteInputDrawsNothing) {
  enum class Symbol { LineLoad, Diagram, PointLoad, PointLoadArrow, ForceSymbols, LineLoad3D, PointLoad3D };
  // The arguments every symbol is drawn with; each row spoils one.
  struct Args {
    // These defaults draw every symbol, as the control drawing at the end proves. Designated
    // initializers in the rows must follow this field order.
    double x = 0, x2 = 10, maximum = 10, length = 4, value = 5, angle = 0, percent = -1, z = 0;
  };
  struct Case {
    const char* rule;
    Symbol symbol;
    Args a;
  };
  const Case cases[] = {
      {"line load, NaN value", Symbol::LineLoad, {.value = kNaN}},
      {"line load, infinite value", Symbol::LineLoad, {.value = kInf}},
      {"line load, infinite length", Symbol::LineLoad, {.length = kInf}},
      {"line load, NaN angle", Symbol::LineLoad, {.angle = kNaN}},
      {"line load, NaN point", Symbol::LineLoad, {.x = kNaN}},
      {"line load, beyond the float range", Symbol::LineLoad, {.x2 = 1e300}},
      {"line load, NaN maximum", Symbol::LineLoad, {.maximum = kNaN}},
      {"diagram, NaN value", Symbol::Diagram, {.value = kNaN}},
      {"diagram, NaN value without maximum", Symbol::Diagram, {.maximum = 0, .value = kNaN}},
      {"diagram, infinite length", Symbol::Diagram, {.length = kInf}},
      {"diagram, NaN tilt", Symbol::Diagram, {.angle = kNaN}},
      {"diagram, infinite point", Symbol::Diagram, {.x2 = kInf}},
      {"point load, infinite value", Symbol::PointLoad, {.value = kInf}},
      {"point load, NaN angle", Symbol::PointLoad, {.angle = kNaN}},
      {"point load, NaN percent", Symbol::PointLoad, {.percent = kNaN}},
      {"point-load arrow, NaN value", Symbol::PointLoadArrow, {.value = kNaN}},
      {"point-load arrow, infinite length", Symbol::PointLoadArrow, {.length = kInf}},
      {"point-load arrow, infinite angle", Symbol::PointLoadArrow, {.angle = kInf}},
      {"force symbols, NaN point", Symbol::ForceSymbols, {.x = kNaN}},
      {"force symbols, infinite arrow", Symbol::ForceSymbols, {.length = kInf}},
      {"3D line load, NaN value", Symbol::LineLoad3D, {.value = kNaN}},
      {"3D line load, infinite point", Symbol::LineLoad3D, {.z = kInf}},
      {"3D point load, NaN value", Symbol::PointLoad3D, {.value = kNaN}},
      {"3D point load, NaN length", Symbol::PointLoad3D, {.length = kNaN}},
      {"3D point load, infinite point", Symbol::PointLoad3D, {.z = kInf}},
  };
  for (const Case& c : cases) {
    SketchPainter p;
    Mark();
    const Args& a = c.a;
    // The fields map differently per symbol. Line loads fix their first value at 5 and take value
    // as the second. The force symbols take length as their first number after the point.
    auto draw = [&] {
      switch (c.symbol) {
        case Symbol::LineLoad:
          p.DrawLineLoad(&g2, {a.x, 0}, {a.x2, 0}, a.maximum, a.length, 5, a.value, a.angle, 0, "", "", a.percent);
          break;
        case Symbol::Diagram:
          p.DrawLineLoadDiagram(&g2, {a.x, 0}, {a.x2, 0}, a.maximum, a.length, 5, a.value, a.angle, 0, "", "",
                                a.percent);
          break;
        case Symbol::PointLoad:
          p.DrawPointLoad(&g2, {a.x, 0}, a.maximum, a.length, a.value, a.angle, 0, "F", a.percent, true, 0);
          break;
        case Symbol::PointLoadArrow:
          p.DrawPointLoadArrow(&g2, {a.x, 0}, a.maximum, a.length, a.value, a.angle, 0, "F", a.percent);
          break;
        case Symbol::ForceSymbols:
          // Only x and length reach the force symbols, so only those two fields can spoil them.
          p.DrawForceSymbols(&g2, {a.x, 0}, a.length, -1, -1, true, true, true, true, true, true, true);
          break;
        case Symbol::LineLoad3D:
          SketchDrawLineLoad3D(&g3, MakeXYZ(a.x, 0, a.z), MakeXYZ(a.x2, 0, 0), a.maximum, a.length, 5, a.value,
                               MakeXYZ(0, 0, -1), "", "", a.percent);
          break;
        case Symbol::PointLoad3D:
          SketchDrawPointLoad3D(&g3, MakeXYZ(a.x, 0, a.z), a.maximum, a.length, a.value, MakeXYZ(0, 0, -1), "",
                                a.percent);
          break;
      }
    };
    // A spoilt argument must neither throw nor log anything on either graph. It must also not
    // leave the style's line colour changed.
    EXPECT_NO_THROW(draw()) << c.rule;
    EXPECT_TRUE(Calls2D().empty()) << c.rule;
    EXPECT_TRUE(Calls3D().empty()) << c.rule;
    EXPECT_EQ(0, p.Style().lineColor) << c.rule;
  }
  // The same arguments unspoilt draw every symbol.
  Mark();
  SketchPainter p;
  p.DrawLineLoad(&g2, {0, 0}, {10, 0}, 10, 4, 5, 5, 0, 0, "", "", -1);
  p.DrawLineLoadDiagram(&g2, {0, 0}, {10, 0}, 10, 4, 5, 5, 0, 0, "", "", -1);
  p.DrawPointLoad(&g2, {0, 0}, 10, 4, 5, 0, 0, "F", -1, true, 0);
  p.DrawPointLoadArrow(&g2, {0, 0}, 10, 4, 5, 0, 0, "F", -1);
  p.DrawForceSymbols(&g2, {0, 0}, 4, -1, -1, true, true, true, true, true, true, true);
  SketchDrawLineLoad3D(&g3, MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), 10, 4, 5, 5, MakeXYZ(0, 0, -1), "", "", -1);
  SketchDrawPointLoad3D(&g3, MakeXYZ(0, 0, 0), 10, 4, 5, MakeXYZ(0, 0, -1), "", -1);
  // One DrawLineLoad. Two DrawPointLoad calls, because the double symbol is on. Two arcs from the
  // two moment flags, and one 3D call from each 3D function.
  EXPECT_EQ(1u, Calls2DNamed({"DrawLineLoad"}).size());
  EXPECT_EQ(2u, Calls2DNamed({"DrawPointLoad"}).size());
  EXPECT_EQ(2u, Calls2DNamed({"DrawArc"}).size());
  EXPECT_EQ(2u, Calls3D().size());
}

TEST_F(LoadSymbolsTest, NullGraphsDrawNothingAndKeepTheStyle) {
  SketchPainter p;
  // A non-default line colour, so a style reset by a null-graph call would show.
  p.Style().lineColor = 0x123456;
  p.DrawLineLoad(nullptr, {0, 0}, {10, 0}, 10, 4, 5, 5, 0, 0x00FFFF, "a", "b", -1);
  p.DrawLineLoadDiagram(nullptr, {0, 0}, {10, 0}, 10, 4, 5, 5, 0, 0x00FFFF, "a", "b", -1);
  p.DrawPointLoad(nullptr, {0, 0}, 10, 4, 5, 0, 0x00FFFF, "F", -1, true, 0);
  p.DrawPointLoadArrow(nullptr, {0, 0}, 10, 4, 5, 0, 0x00FFFF, "F", -1);
  p.DrawForceSymbols(nullptr, {0, 0}, -1, -1, 3, true, true, true, true, true, true, true);
  SketchDrawLineLoad3D(nullptr, MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), 10, 4, 5, 5, MakeXYZ(0, 0, -1), "", "", -1);
  SketchDrawPointLoad3D(nullptr, MakeXYZ(0, 0, 0), 10, 4, 5, MakeXYZ(0, 0, -1), "", -1);
  // All seven calls on a null graph must return without touching the style, backgrounds and labels
  // included.
  EXPECT_EQ(0x123456, p.Style().lineColor);
  EXPECT_EQ(1.0f, p.Style().textHeight);
}

}  // namespace
