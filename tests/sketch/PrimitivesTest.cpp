// The painter's 2D primitives against the calls and elements the graph records.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "SketchTestSupport.h"
#include "sketch/SketchFree.h"

namespace {

using plotvane::Element2D;
using sketchtest::Calls;
using sketchtest::ErrorOf;
using sketchtest::SketchTest;

// Fixture over SketchTest, which supplies the graph g2, the painter and the Mark and Calls2D
// helpers. The tests call Mark just before the drawing whose recorded calls Calls2D is then
// compared with.
class Primitives : public SketchTest {
 protected:
  // Walks the recorded elements from the newest back and returns the first of the wanted kind. If
  // none is found it records a non-fatal failure and returns a default element, so the test goes
  // on.
  const Element2D& Last(Element2D::Kind kind) {
    const auto& elements = g2.Model().Elements();
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
      if (it->kind == kind) return *it;
    ADD_FAILURE() << "no element of that kind";
    // Static, so the returned reference stays valid after the function returns.
    static const Element2D none{};
    return none;
  }
  // Count before and after a refused call shows that a refused call records nothing, not even part
  // of its output.
  size_t Count() { return g2.Model().Elements().size(); }
};

TEST_F(Primitives, LinesAndPolylines) {
  Mark();
  SketchDrawLine(&g2, 0, 0, 1, 2);
  SketchDrawPolyline(&g2, {{0, 0}, {1, 0}, {1, 1}});
  SketchDrawPolyline(&g2, {{5, 5}});  // one point: nothing
  // A polyline of n points becomes n − 1 DrawLine calls, here the two after the single line. The
  // one-point polyline adds none.
  EXPECT_EQ(Calls2D(), Calls({"DrawLine(0,0,1,2)", "DrawLine(0,0,1,0)", "DrawLine(1,0,1,1)"}));
}

TEST_F(Primitives, FilledShapesPasses) {
  painter.SetStyle(nullptr, 1, 0, 2, 0);
  Mark();
  painter.DrawFilledPolygon(&g2, {{0, 0}, {1, 0}, {0, 1}});
  // A filled polygon is drawn twice with the same DrawPolygon call, each time after its own
  // SetPen: first the fill pass, then the outline pass with the style's pen.
  EXPECT_EQ(Calls2D(), Calls({"SetPen(2,0,0,1)", "DrawPolygon(3,0,1,0,0,0,1)", "SetPen(1,0,3,1)",
                              "DrawPolygon(3,0,1,0,0,0,1)"}));
  painter.SetFillStyle(nullptr, 3);
  Mark();
  painter.DrawFilledRectangle(&g2, 0, 0, 2, 1);  // fill style 3: outline pass only, then the style
  EXPECT_EQ(Calls2D(), Calls({"SetPen(1,0,3,1)", "DrawRectangle(0,0,2,1)", "SetPen(1,0,3,1)"}));
  Mark();
  painter.DrawCircle(&g2, 1, 1, 2);  // circles always fill
  EXPECT_EQ(Calls2D(), Calls({"SetPen(2,0,3,1)", "DrawArc(1,1,2,1,2,1)", "SetPen(1,0,3,1)", "DrawArc(1,1,2,1,2,1)",
                              "SetPen(1,0,3,1)"}));
}

// No fixed buffer: any polygon the graph takes is drawn whole; longer ones are the graph's error.
TEST_F(Primitives, FilledPolygonLengths) {
  // 1500 points on the unit circle, each 0.004 rad apart.
  XYVector ring;
  for (int i = 0; i < 1500; ++i) ring.push_back(XY{std::cos(i * 0.004), std::sin(i * 0.004)});
  painter.DrawFilledPolygon(&g2, ring);
  // Element data stores x and y in turn, so 1500 points give 3000 values.
  EXPECT_EQ(Last(Element2D::Kind::Polygon).v.size(), 3000u);

  XYVector huge(100000, XY{1, 1});
  for (size_t i = 0; i < huge.size(); ++i) huge[i].x = static_cast<double>(i);
  const size_t before = Count();
  // 100000 points exceed what the graph accepts. ErrorOf catches the graph's error code, and the
  // unchanged count shows nothing was partly drawn.
  EXPECT_EQ(ErrorOf([&] { painter.DrawFilledPolygon(&g2, huge); }), plotvane::ErrorCode::CountOutOfRange);
  EXPECT_EQ(Count(), before);

  const double nan = std::numeric_limits<double>::quiet_NaN();
  // One NaN coordinate is enough to refuse the whole polygon. The arrow below is refused the same
  // way, and `before` still holds because neither call adds an element.
  EXPECT_EQ(ErrorOf([&] { painter.DrawFilledPolygon(&g2, {{0, 0}, {nan, 1}, {1, 1}}); }),
            plotvane::ErrorCode::NonFinite);
  EXPECT_EQ(ErrorOf([&] { painter.DrawArrow(&g2, 0, 0, nan, 1, 1); }), plotvane::ErrorCode::NonFinite);
  EXPECT_EQ(Count(), before);
}

struct ArrowCase {
  const char* rule;
  double x1, y1, x2, y2, head;
  // Expected head corners, compared with a 2e-4 tolerance so the 0.0001 that replaces a zero dx or
  // dy does not matter.
  XY tip, left, right;  // head points in drawing order
};

TEST_F(Primitives, ArrowHeads) {
  // The head's base lies one head length back from the tip, and its half-width is a third of the
  // head length. Head 3 gives a base at x = 0 with y = ±1. Head 1.5 gives a base at y = 0.5 with x
  // = ±0.5.
  const ArrowCase cases[] = {
      {"horizontal: dy replaced by 0.0001", 0, 0, 3, 0, 3, {3, 0}, {0, -1}, {0, 1}},
      {"vertical: dx replaced by 0.0001, symmetric head", 0, 0, 0, 2, 1.5, {0, 2}, {0.5, 0.5}, {-0.5, 0.5}},
      {"leftwards: base angle pi", 3, 0, 0, 0, 3, {0, 0}, {3, 1}, {3, -1}},
  };
  for (const ArrowCase& c : cases) {
    SCOPED_TRACE(c.rule);
    painter.DrawArrow(&g2, c.x1, c.y1, c.x2, c.y2, c.head);
    // Line first, then the head polygon as the last element.
    const Element2D& line = g2.Model().Elements().at(Count() - 2);  // fill style 3: the outline pass only
    EXPECT_EQ(line.kind, Element2D::Kind::Line);
    const std::vector<double>& v = Last(Element2D::Kind::Polygon).v;
    ASSERT_EQ(v.size(), 6u);
    const XY want[3] = {c.tip, c.left, c.right};
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(v[2 * i], want[i].x, 2e-4) << i;
      EXPECT_NEAR(v[2 * i + 1], want[i].y, 2e-4) << i;
    }
  }
  // With line colour 4, the arrow's closing SetPen below restores colour 4 after the highlight
  // pen.
  painter.SetPen(nullptr, 4, 0);
  Mark();
  painter.DrawArrow(&g2, 0, 0, 3, 0, 3, 0xFF);  // background: highlight pen around the arrow
  const Calls calls = Calls2D();
  // Calls 3 and 4 draw the head and are not checked here. The highlight wraps the arrow between a
  // background on and a background off.
  ASSERT_EQ(calls.size(), 7u);
  EXPECT_EQ(calls[0], "SetTextBackground(255,2)");
  EXPECT_EQ(calls[1], "SetPen(12599360,0,3,1)");
  EXPECT_EQ(calls[2], "DrawLine(0,0,3,0)");
  EXPECT_EQ(calls[5], "SetTextBackground(0,0)");
  EXPECT_EQ(calls[6], "SetPen(4,0,3,1)");

  // Angle in degrees. v[2], v[3] is the first base corner (1.5, −3) and v[4] the other corner's x.
  painter.DrawArrowHeadEq(&g2, XY{0, 0}, 90, 3);  // pointing up: base 3 below, 1.5 to each side
  const std::vector<double>& v = Last(Element2D::Kind::Polygon).v;
  EXPECT_NEAR(v[2], 1.5, 1e-12);
  EXPECT_NEAR(v[3], -3, 1e-12);
  EXPECT_NEAR(v[4], -1.5, 1e-12);
}

TEST_F(Primitives, Force) {
  // A text height of 2: with no arrow length set, this becomes the force arrow's length, the −2 in
  // the recorded call.
  painter.SetTextSize(nullptr, 2.0f, 16);
  Mark();
  painter.DrawForce(&g2, 1, 1, 0, 0, "F");  // kind 0: nothing
  EXPECT_TRUE(Calls2D().empty());
  painter.DrawForce(&g2, 1, 1, 2, 0, "");  // no arrow length: the text height
  EXPECT_EQ(Calls2D(), Calls({"SetPen(4210880,0,0,0)", "DrawForceArrow(1,1,-2,-0,-1,-1,0,1)", "SetPen(0,0,3,0)",
                              "DrawForceArrow(1,1,-2,-0,-1,-1,0,1)"}));
  painter.Style().arrowLength = 3;
  painter.DrawForce(&g2, 0, 0, 7, 90, "P");  // other kinds anchor 1; the label below the tail
  const Element2D& text = Last(Element2D::Kind::Text);
  EXPECT_EQ(text.text, "P");
  // The label lies 1.8 arrow lengths minus the text height from the anchor: 1.8·3 − 2 = 3.4. It is
  // centred on its own width in x.
  EXPECT_NEAR(text.v.at(1), 1.8 * 3 - 2, 1e-9);
  EXPECT_NEAR(text.v.at(0), -g2.GetTextWidth(2.0, "P") / 2, 1e-9);
}

TEST_F(Primitives, AngleArc) {
  const double deg = 3.14159265358979323846 / 180;
  // Legs of length 1 from the origin, the first along +x. The second ends at (cos 30°, sin 30°),
  // and the label is the angle in degrees with two decimals.
  painter.DrawAngleArc(&g2, 0, 0, 1, 0, 30 * deg);
  const auto& e = g2.Model().Elements();
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[1].kind, Element2D::Kind::Line);
  EXPECT_NEAR(e[1].v[2], 0.8660254, 1e-6);  // second leg turned counter-clockwise
  EXPECT_NEAR(e[1].v[3], 0.5, 1e-6);
  EXPECT_EQ(e[2].kind, Element2D::Kind::Arc);
  EXPECT_EQ(e[2].v[2], 1.0);  // arc from the first leg
  EXPECT_EQ(e[3].text, "30.00");
  EXPECT_NEAR(e[3].v[0], 1.0, 1e-9);
  EXPECT_NEAR(e[3].v[1], 0.25, 1e-7);  // the vertical angle is 1.7e-8 short of pi/2
  EXPECT_EQ(e[3].pen.colour, 0xC04040);

  Mark();
  painter.DrawAngleArc(&g2, 0, 0, 1, 0, 0.4 * deg);  // below half a degree: nothing
  EXPECT_TRUE(Calls2D().empty());
  // Half a degree is drawn while 0.4 degrees is not. For a negative angle the arc starts at the
  // second leg, hence the y of −sin 0.5°.
  painter.DrawAngleArc(&g2, 0, 0, 1, 0, -0.5 * deg, "a");  // clockwise: the arc runs from the second leg
  const Element2D& arc = Last(Element2D::Kind::Arc);
  EXPECT_NEAR(arc.v[3], -std::sin(0.5 * deg), 1e-7);
  EXPECT_EQ(arc.v[4], 1.0);
  EXPECT_EQ(Last(Element2D::Kind::Text).text, "a");
  EXPECT_EQ(Calls2D().back(), "SetPen(0,0,3,1)");  // the style restored
}

TEST_F(Primitives, Dimensions) {
  Mark();
  painter.DrawDimension(&g2, 1, 1, 1, 1, 0, 0, "x");  // equal points: nothing
  EXPECT_TRUE(Calls2D().empty());
  // Both x are moved |e| + 1 = 3 left, 5 → 2 and 8 → 5, and e becomes 1.
  painter.DrawDimension(&g2, 5, 0, 8, 0, -2, 0, "3");  // e < 0: x moved |e| + 1 left, e = 1
  const Element2D& d = Last(Element2D::Kind::Dimension);
  EXPECT_EQ(d.v[0], 2);
  EXPECT_EQ(d.v[2], 5);
  EXPECT_EQ(d.v[4], 1);
  EXPECT_EQ(d.v[6], 1);    // text height
  EXPECT_EQ(d.v[7], 0.5);  // mark size: half the text height
  EXPECT_EQ(d.text, "3");
  painter.DrawDimensionAuto(&g2, 0, 0, 4, 0, "4");  // level: e = 0; x differ: f = -0.0001
  EXPECT_EQ(Last(Element2D::Kind::Dimension).v[4], 0);
  EXPECT_EQ(Last(Element2D::Kind::Dimension).v[5], -0.0001);
}

TEST_F(Primitives, AlignedAndBackgroundTexts) {
  const double w = g2.GetTextWidth(1.0, "Text");
  // w is the text width at height 1. Flags 0x22 shift the text 1.5 widths left of x and 0x20 half
  // a width: 10 − 1.5w.
  painter.DrawAlignedText(&g2, 10, 0, 0x22, "Text");  // right and centred: one and a half widths
  EXPECT_NEAR(Last(Element2D::Kind::Text).v[0], 10 - 1.5 * w, 1e-12);
  painter.DrawAlignedText(&g2, 10, 0, 0x20, "Text");
  EXPECT_NEAR(Last(Element2D::Kind::Text).v[0], 10 - 0.5 * w, 1e-12);

  painter.SetPenFlag(nullptr, 5);
  Mark();
  painter.DrawText(&g2, 1, 2, "H", 0xFF);
  // Text with a background uses the same wrapping as the highlighted arrow: background on,
  // highlight pen, the text, background off, then the style's pen restored.
  EXPECT_EQ(Calls2D(), Calls({"SetTextBackground(255,2)", "SetPen(12599360,0,3,1)", "DrawText(1,2,0,1,\"H\")",
                              "SetTextBackground(0,0)", "SetPen(0,0,3,1)"}));
  EXPECT_EQ(painter.Style().penFlag, 1);  // reduced to 0 or 1
}

TEST_F(Primitives, AxisSymbol) {
  g2.SetWorld(0, 0, 20, 10);
  painter.DrawAxisSymbol(&g2, 0x01 | 0x08, false, "x", true, "z", 20);  // h = 2, lower left corner
  std::vector<const Element2D*> lines;
  for (const Element2D& e : g2.Model().Elements())
    if (e.kind == Element2D::Kind::Line) lines.push_back(&e);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]->v, (std::vector<double>{0, 0, 2, 0}));
  EXPECT_EQ(lines[1]->v, (std::vector<double>{0, 0, 0, 2}));
  EXPECT_EQ(lines[0]->pen.colour, 0x808080);
  EXPECT_EQ(Last(Element2D::Kind::Text).text, "z");
  EXPECT_NEAR(Last(Element2D::Kind::Text).v[0], 0.25, 1e-12);
  EXPECT_NEAR(Last(Element2D::Kind::Text).v[3], 0.7, 1e-6);
  // The label's smaller text height is reset to the style's 1.0 afterwards.
  EXPECT_EQ(painter.Style().textHeight, 1.0f);
}

struct BrickCase {
  const char* rule;
  double x1, y1, x2, y2, height, length, gap;
  std::vector<double> starts;  // x of each cell, row after row
};

TEST_F(Primitives, BrickCells) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Cells step by length plus gap: 2 + 0.05 gives 0, 2.05, 4.1, 6.15, 8.2. In the 5-wide box, row
  // one is 0, 2, 4. Row two begins with a cell of half the remainder 5 − 2·2 = 1, so its bricks
  // start at 0.5.
  const BrickCase cases[] = {
      {"one row, the last brick cut at the box", 0, 0, 10, 1, 1, 2, 0.05, {0, 2.05, 4.1, 6.15, 8.2}},
      {"second row starts with the centred remainder", 0, 0, 5, 2, 1, 2, 0, {0, 2, 4, 0, 0.5, 2.5, 4.5}},
      {"brick longer than the box", 0, 0, 1, 1, 1, 2, 0, {0}},
      {"length below zero: twice the height", 0, 0, 4, 1, 1, -1, 0, {0, 2}},
      {"zero height: empty", 0, 0, 10, 1, 0, 2, 0.05, {}},
      {"negative height: empty", 0, 0, 10, 1, -1, 2, 0.05, {}},
      {"height not finite: empty", 0, 0, 10, 1, nan, 2, 0.05, {}},
      {"infinite height: empty", 0, 0, 10, 1, inf, 2, 0.05, {}},
      {"zero length: empty", 0, 0, 10, 1, 1, 0, 0.05, {}},
      {"length not finite: empty", 0, 0, 10, 1, 1, nan, 0.05, {}},
      {"box not finite: empty", 0, 0, inf, 1, 1, 2, 0.05, {}},
      {"gap going backwards: taken as none", 0, 0, 4, 1, 1, 2, -5, {0, 2}},
      {"tiny bricks in a huge box: empty, not endless", 0, 0, 1e9, 1e9, 1e-6, 1e-6, 0, {}},
  };
  for (const BrickCase& c : cases) {
    SCOPED_TRACE(c.rule);
    const XYPairVector cells = BrickPatternCells(c.x1, c.y1, c.x2, c.y2, c.height, c.length, c.gap);
    ASSERT_EQ(cells.size(), c.starts.size());
    for (size_t i = 0; i < cells.size(); ++i) EXPECT_NEAR(cells[i].p1.x, c.starts[i], 1e-12) << i;
  }
  const XYPairVector row = BrickPatternCells(0, 0, 10, 1, 1, 2, 0.05);
  // The last brick of the row is cut at the box's far corner (10, 1).
  EXPECT_EQ(row.back().p2.x, 10);
  EXPECT_EQ(row.back().p2.y, 1);
}

TEST_F(Primitives, BrickPattern) {
  painter.DrawBrickPattern(&g2, 0, 0, 4, 1, 0x0000FF, 0xC0C0C0, 0, 1, 0);
  // background fill and outline, two bricks (fill and outline each), the border outline
  size_t rectangles = 0;
  for (const Element2D& e : g2.Model().Elements()) rectangles += e.kind == Element2D::Kind::Rectangle;
  // Element order: background fill and outline, then fill and outline for each of the two bricks,
  // then the border. Element 2, the first brick fill, carries the brick colour.
  EXPECT_EQ(rectangles, 2u + 4u + 1u);
  EXPECT_EQ(Last(Element2D::Kind::Rectangle).pen.colour, 0);
  EXPECT_EQ(g2.Model().Elements().at(2).pen.colour, 0x0000FF);
  // The fill style is back at 3 after the pattern.
  EXPECT_EQ(painter.Style().fillStyle, 3);
}

TEST_F(Primitives, NullGraphDrawsNothing) {
  painter.DrawParabola(nullptr, 0, 0, 1, 1, 2, 0, 4);
  painter.DrawFilledPolygon(nullptr, {{0, 0}, {1, 0}, {0, 1}});
  painter.DrawFilledRectangle(nullptr, 0, 0, 1, 1);
  painter.DrawFilledCircle(nullptr, 0, 0, 1);
  painter.DrawArrow(nullptr, 0, 0, 1, 1, 1, 5);
  painter.DrawArrowHead(nullptr, XY{}, 0, 1, 1);
  painter.DrawForce(nullptr, 0, 0, 1, 0, "F");
  painter.DrawAngleArc(nullptr, 0, 0, 1, 0, 1);
  painter.DrawDimension(nullptr, 0, 0, 1, 0, 0, 0, "d");
  painter.DrawAxisSymbol(nullptr, 1, false, "x", true, "y", 10);
  painter.DrawText(nullptr, 0, 0, "t", 5);
  painter.DrawAlignedText(nullptr, 0, 0, 2, "t");
  painter.DrawBrickPattern(nullptr, 0, 0, 1, 1, 1, 2, 3, 0.1, 0.2);
  SketchDrawLine(nullptr, 0, 0, 1, 1);
  SketchDrawPolyline(nullptr, {{0, 0}, {1, 1}});
  // None of the null-graph calls changes the painter's style, even those that switch pens when a
  // graph is given.
  EXPECT_EQ(painter.Style().lineColor, 0);
  EXPECT_EQ(painter.Style().fillStyle, 3);
}

TEST_F(Primitives, Parabola) {
  painter.DrawParabola(&g2, 0, 0, 1, 1, 2, 0, 4);
  size_t lines = 0;
  for (const Element2D& e : g2.Model().Elements()) lines += e.kind == Element2D::Kind::Line;
  // This call gives four line segments, the last ending at x = 2.
  EXPECT_EQ(lines, 4u);
  EXPECT_EQ(Last(Element2D::Kind::Line).v[2], 2);
}

}  // namespace
