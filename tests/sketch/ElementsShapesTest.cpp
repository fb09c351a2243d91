// Rotated rectangles, the stepped foot and the curved arrow against the recorded calls of the 2D graph.
#include <cmath>

#include "tests/sketch/ElementsTestSupport.h"

namespace {

using sketchtest::ExpectNear;
using sketchtest::ExpectPoints;

// Adds nothing to ElementsTest; it only gives these tests their own suite name.
class ShapesTest : public sketchtest::ElementsTest {};

// Each case lists the corners in the order A, B, D, E, with width w along u = (cos angle, sin
// angle) and length l along its normal n. For the quarter turn u = (0, 1) and n = (-1, 0), so A =
// (5, 5) + (0, 1) + (-0.5, 0) = (4.5, 6).
TEST_F(ShapesTest, RotatedRectangleCorners) {
  struct Case {
    const char* rule;
    XY centre;
    double angle, width, length;
    std::vector<XY> corners;
  };
  const Case cases[] = {
      {"angle 0: A = P + w/2 u + l/2 n, then B, D, E", {0, 0}, 0.0, 2, 1, {{1, 0.5}, {-1, 0.5}, {-1, -0.5}, {1, -0.5}}},
      {"a quarter turn swaps the sides", {5, 5}, M_PI / 2, 2, 1, {{4.5, 6}, {4.5, 4}, {5.5, 4}, {5.5, 6}}},
  };
  for (const Case& c : cases) {
    // With fill style 0 the painter logs a fill polygon and then an outline polygon, so the
    // corners are read from the second.
    painter.Style().fillStyle = 0;
    // Marking before each case makes NumbersOf see only the calls of this drawing.
    Mark();
    painter.DrawRotatedRect(&g2, c.centre, c.angle, c.width, c.length);
    const auto polygons = NumbersOf("DrawPolygon");
    ASSERT_EQ(2u, polygons.size()) << c.rule << ": fill and outline";
    ExpectPoints(c.corners, Points(polygons[1]), c.rule);
  }
}

// A zero colour leaves its dimension or angle arc out, while the rectangle is outlined once in
// every case.
TEST_F(ShapesTest, DimensionedRectangleDrawsOnlyMarksWithAColourAndText) {
  struct Case {
    const char* rule;
    int c1, c2, c3;
    size_t dimensions, arcs;
  };
  const Case cases[] = {
      {"every int 0: only the rectangle", 0, 0, 0, 0, 0},
      {"both dimensions and the angle mark", 0x00FFFF, 0x00FFFF, 0x00FFFF, 2, 1},
      {"only the second dimension", 0, 0x00FFFF, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SketchPainter p;
    p.Style().lineColor = 0x123456;
    const SketchStyle before = p.Style();
    Mark();
    p.DrawRotatedRectDimensioned(&g2, {0, 0}, 0.5, 4, 2, true, 0.5, "w", c.c1, "l", c.c2, "a", c.c3);
    EXPECT_EQ(1u, NumbersOf("DrawPolygon").size()) << c.rule << ": the outline (fill style 3)";
    EXPECT_EQ(c.dimensions, NumbersOf("DrawDimension").size()) << c.rule;
    EXPECT_EQ(c.arcs, NumbersOf("DrawArc").size()) << c.rule;
    const auto calls = Calls2D();
    // This pen is sent to the graph even when all three colours are 0 and no mark is drawn.
    EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), "SetPen(12599360,0,3,1)"))
        << c.rule << ": the mark pen reaches the graph";
    // The dimensions save the style themselves: the rectangle's own saved style still comes back.
    EXPECT_EQ(before.lineColor, p.Style().lineColor) << c.rule;
    EXPECT_EQ(before.fillStyle, p.Style().fillStyle) << c.rule;
    ASSERT_GE(calls.size(), 2u);
    // 1193046 is 0x123456 in decimal, so the last pen sent to the graph carries the caller's line
    // colour from above.
    EXPECT_EQ("SetPen(1193046,0,3,1)", calls.back()) << c.rule;
    EXPECT_EQ(calls[calls.size() - 2], calls.back()) << c.rule << ": restored style sent twice";
  }
}

// Widths of 0 and -1 return before any call. With width 1 the shaft, plate and block are each
// filled and then outlined, so their outlines are polygons 1, 3 and 5.
TEST_F(ShapesTest, SteppedFootRectanglesAlongTheSegment) {
  Mark();
  painter.DrawSteppedFoot(&g2, {0, 0}, {0, 0}, 0.0, 2);
  painter.DrawSteppedFoot(&g2, {0, 10}, {0, 0}, -1.0, 2);
  EXPECT_TRUE(Calls2D().empty()) << "a width of 0 or below draws nothing";

  // From (0, 10) down to (0, 0): the local frame is not turned, p2 is its origin and the plate sits at p1.
  painter.Style().fillStyle = 0;
  Mark();
  painter.DrawSteppedFoot(&g2, {0, 10}, {0, 0}, 1.0, 2.0);
  const auto polygons = NumbersOf("DrawPolygon");
  ASSERT_EQ(6u, polygons.size());
  // The plate is 1.7 by 0.4 and starts at p1's y of 10, the block 1.4 by 1.0 sits on it, and the
  // shaft runs from p2 up to y = 12.
  ExpectPoints({{-0.5, 0}, {-0.5, 12}, {0.5, 12}, {0.5, 0}}, Points(polygons[1]), "shaft");
  ExpectPoints({{-0.85, 10}, {-0.85, 10.4}, {0.85, 10.4}, {0.85, 10}}, Points(polygons[3]), "plate, 1.7 b wide");
  ExpectPoints({{-0.7, 10.4}, {-0.7, 11.4}, {0.7, 11.4}, {0.7, 10.4}}, Points(polygons[5]), "block, 1.4 b wide");
}

// The arc stops atan(headShare) short of the tip angle, and a line closes the gap. For sweep 90
// and 25 percent, beta = atan(0.25) ≈ 0.245, so the arc ends near (2.43, 9.70) and the line runs
// on to (0, 10).
TEST_F(ShapesTest, CurvedArrowEndsShortOfTheTip) {
  struct Case {
    const char* rule;
    double sweep, percent;
    double headShare;  // of the radius
  };
  const Case cases[] = {
      {"a negative percentage means 60", 90, -5, 0.6},
      {"the given percentage", 90, 25, 0.25},
      {"sweep 0: the arc's end lies before its start", 0, 60, 0.6},
  };
  for (const Case& c : cases) {
    Mark();
    painter.DrawCurvedArrow(&g2, {0, 0}, {10, 0}, c.sweep, c.percent, -1);
    const double t1 = c.sweep * M_PI / 180, beta = std::atan(c.headShare);
    const auto arcs = NumbersOf("DrawArc");
    ASSERT_EQ(1u, arcs.size()) << c.rule;
    // The arc's numbers are the centre, then the start point, then the end point.
    ExpectNear({0, 0, 10, 0, 10 * std::cos(t1 - beta), 10 * std::sin(t1 - beta)}, arcs[0], c.rule);
    const auto lines = NumbersOf("DrawLine");
    ASSERT_EQ(1u, lines.size()) << c.rule;
    ExpectNear({10 * std::cos(t1 - beta), 10 * std::sin(t1 - beta), 10 * std::cos(t1), 10 * std::sin(t1)}, lines[0],
               c.rule);
  }
}

// 65535 is 0x00FFFF in decimal: the highlight colour becomes the text background, and the last
// background call sets it back to 0.
TEST_F(ShapesTest, CurvedArrowHighlight) {
  Mark();
  painter.DrawCurvedArrow(&g2, {0, 0}, {10, 0}, 90, -1, 0x00FFFF);
  const auto calls = Calls2D();
  EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), "SetTextBackground(65535,2)"));
  EXPECT_EQ("SetTextBackground(0,0)", Named({"SetTextBackground"}).back().ToString());
  Mark();
  // Centre and start coincide, so the radius is 0.
  painter.DrawCurvedArrow(&g2, {0, 0}, {0, 0}, 90, -1, -1);
  EXPECT_EQ(1u, NumbersOf("DrawArc").size()) << "a centre on the start draws a point-sized arc without failing";
}

}  // namespace
