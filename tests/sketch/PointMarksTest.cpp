// Point marks with their coordinate texts, in 2D and 3D, and the zigzag line.
#include <gtest/gtest.h>

#include "SketchTestSupport.h"
#include "geometry/PointListHelpers.h"
#include "sketch/SketchFree.h"

namespace {

using sketchtest::Calls;
using sketchtest::SketchTest;

class PointMarks : public SketchTest {};

// The pen colour 7 set here is the caller's style, which DrawPointMark must put back after drawing
// its own mark in colour 255.
TEST_F(PointMarks, CrossAndCoordinateText) {
  painter.SetPen(nullptr, 7, 1);
  Mark();
  painter.DrawPointMark(&g2, XY{1, 2}, 0.4, true, 255, "A");
  // Each cross arm reaches the size 0.4 to either side of (1,2), so x and y run from 0.6 to 1.4
  // and 1.6 to 2.4. The text shows both coordinates with two decimals, then a blank, then the
  // label. The pen with colour 7 is then set twice.
  EXPECT_EQ(Calls2D(), Calls({"SetPen(255,1,3,0)", "DrawLine(0.6,2,1.4,2)", "DrawLine(1,1.6,1,2.4)",
                              "SetTextBackground(0,0)", "DrawText(1,2,0,0.1000000015,\"(1.00,2.00) A\")", "SetPen(7,1,3,1)",
                              "SetPen(7,1,3,1)"}));
  EXPECT_EQ(painter.Style().textHeight, 1.0f);  // put back after the text
  EXPECT_EQ(painter.Style().lineColor, 7);

  // The coordinate -1.005 is written with two decimals, as -1.00.
  painter.DrawPointMark(&g2, XY{-1.005, 0}, 1, true, 0, "");  // empty label: the text ends with the blank
  EXPECT_EQ(g2.Model().Elements().back().text, "(-1.00,0.00) ");

  Mark();
  painter.DrawPointMarks(&g2, {{0, 0}, {1, 1}}, 1, false, 0, "");
  // An empty point list adds no calls, so the count below comes only from the two points drawn
  // just above.
  painter.DrawPointMarks(&g2, {}, 1, true, 0, "x");
  EXPECT_EQ(Calls2D().size(), 2u * 5u);  // pen, two lines, style twice per mark
}

TEST_F(PointMarks, Marks3D) {
  Mark();
  // Each of the three polylines runs from -2 to +2 about the point along one axis. The coordinate
  // text and the label each get their own style before being drawn, and the caller's style comes
  // back at the end.
  painter.DrawPointMark3D(&g3, MakeXYZ(1, 2, 3), 2, false, true, 0xFF, "P");
  EXPECT_EQ(Calls3D(), Calls({"SetStyle(255,1,16,1,\"Arial\")", "DrawPolyline(2,-1,2,3,3,2,3)",
                              "DrawPolyline(2,1,0,3,1,4,3)", "DrawPolyline(2,1,2,1,1,2,5)",
                              "SetStyle(0,1,2,0.6666667,\"Arial\")", "DrawText(1,2,3,\"(1.00,2.00,3.00)\")",
                              "SetStyle(0,1,2,0.6666667,\"Arial\")", "DrawText(1,2,3,\"P\")",
                              "SetStyle(0,1,16,1,\"Arial\")", "SetStyle(0,1,16,1,\"Arial\")"}));

  Mark();
  painter.DrawPointMark3DDefault(&g3, MakeXYZ(0, 0, 0), "");  // axis colours, no texts
  const Calls calls = Calls3D();
  ASSERT_EQ(calls.size(), 9u);
  EXPECT_EQ(calls[1], "SetStyle(4210880,1,16,1,\"Arial\")");
  EXPECT_EQ(calls[3], "SetStyle(4243520,1,16,1,\"Arial\")");
  EXPECT_EQ(calls[5], "SetStyle(12599360,1,16,1,\"Arial\")");
  // The z arm reaches from -5 to 5.
  EXPECT_EQ(calls[6], "DrawPolyline(2,0,0,-5,0,0,5)");  // size: five text heights

  Mark();
  painter.DrawPointMarks3D(&g3, {MakeXYZ(0, 0, 0), MakeXYZ(1, 1, 1)}, 1e9, false, true, 0, "");
  // With a size of 1e9, the style's third value stops at 32767.
  EXPECT_EQ(Calls3D().at(4), "SetStyle(0,1,32767,333333344,\"Arial\")");  // a huge size keeps to a short
  painter.DrawLabel3D(&g3, CTebPunkt(1, 2, 3));
  // The label marker is a segment along z, from one unit below the point to one unit above it.
  EXPECT_EQ(g3.Model().Elements().back().points, (std::vector<float>{1, 2, 2, 1, 2, 4}));
}

struct ZigzagCase {
  const char* rule;
  XY p1, p2;
  int count;
  double amplitude;
  XYVector expected;
};

TEST_F(PointMarks, Zigzag) {
  const ZigzagCase cases[] = {
      {"first vertex on the left of travel", {0, 0}, {0, 4}, 4, 1,
       {{0, 0}, {-0.5, 0.5}, {0.5, 1.5}, {-0.5, 2.5}, {0.5, 3.5}, {0, 4}}},
      {"no amplitude: twice the step", {0, 0}, {2, 0}, 2, 0, {{0, 0}, {0.5, 1}, {1.5, -1}, {2, 0}}},
      {"count 0: the two ends", {1, 1}, {3, 1}, 0, 1, {{1, 1}, {3, 1}}},
      {"negative count: the two ends", {1, 1}, {3, 1}, -3, 1, {{1, 1}, {3, 1}}},
  };
  for (const ZigzagCase& c : cases) {
    SCOPED_TRACE(c.rule);
    // The seeded point (9,9) shows that BuildZigzag appends to the list rather than replacing its
    // contents.
    XYVector out{{9, 9}};  // existing points stay in front
    BuildZigzag(&out, c.p1, c.p2, c.count, c.amplitude);
    // The expected size is one larger than the case's points because of the seed.
    ASSERT_EQ(out.size(), c.expected.size() + 1);
    EXPECT_EQ(out[0].x, 9);
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_NEAR(out[i + 1].x, c.expected[i].x, 1e-7) << i;
      EXPECT_NEAR(out[i + 1].y, c.expected[i].y, 1e-7) << i;
    }
  }
  // The output list is null here, so the call gives no result that could be checked.
  BuildZigzag(nullptr, XY{}, XY{1, 1}, 3, 1);
}

TEST_F(PointMarks, NullGraphDrawsNothing) {
  painter.DrawPointMark(nullptr, XY{}, 1, true, 0, "a");
  painter.DrawPointMarks(nullptr, {{0, 0}}, 1, true, 0, "a");
  painter.DrawPointMark3D(nullptr, MakeXYZ(0, 0, 0), 1, true, true, 0, "a");
  painter.DrawPointMarks3D(nullptr, {MakeXYZ(0, 0, 0)}, 1, true, true, 0, "a");
  painter.DrawPointMark3DDefault(nullptr, MakeXYZ(0, 0, 0), "a");
  // Text height stays 1 because none of the calls drew anything.
  EXPECT_EQ(painter.Style().textHeight, 1.0f);
}

}  // namespace
