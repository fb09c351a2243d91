// The painter's 3D primitives: polygons, solids from registered outlines, and triangulation through the graph.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "SketchTestSupport.h"
#include "geometry/PointListHelpers.h"
#include "sketch/SketchFree.h"

namespace {

using plotvane::Element3D;
using sketchtest::Calls;
using sketchtest::ErrorOf;
using sketchtest::SketchTest;

// Fixture whose helpers read the elements stored in g3's model, not its call log, so they still
// see everything drawn before a Mark.
class Sketch3D : public SketchTest {
 protected:
  const std::vector<Element3D>& Elements() { return g3.Model().Elements(); }
  // Walks the elements from the end so the most recent solid is returned even when polygons were
  // added after it. With no solid it records a non-fatal failure and returns a static default
  // element, so the caller gets a valid reference and the test keeps running.
  const Element3D& LastSolid() {
    for (auto it = Elements().rbegin(); it != Elements().rend(); ++it)
      if (it->kind == Element3D::Kind::Solid) return *it;
    ADD_FAILURE() << "no solid";
    static const Element3D none{};
    return none;
  }
};

TEST_F(Sketch3D, LinesAndPolygons) {
  Mark();
  SketchDrawLine3D(&g3, MakeXYZ(0, 0, 0), MakeXYZ(1, 2, 3));
  painter.DrawPolygon3D(&g3, {MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(1, 1, 0)}, true);  // open, as lines
  painter.DrawPolygon3D(&g3, {MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(1, 1, 0)}, false);
  painter.DrawPolygon3D(&g3, {}, false);                // empty: nothing
  painter.DrawPolygon3D(&g3, {MakeXYZ(5, 5, 5)}, true);  // one point as lines: nothing
  SketchDrawText3D(&g3, MakeXYZ(0.1, 0, 0), "T");
  // The open triangle gives one two-point polyline per edge with no closing edge. The closed
  // triangle gives a single DrawPolygon ending in 1. The empty list and the lone point add no
  // call.
  EXPECT_EQ(Calls3D(), Calls({"DrawPolyline(2,0,0,0,1,2,3)", "DrawPolyline(2,0,0,0,1,0,0)",
                              "DrawPolyline(2,1,0,0,1,1,0)", "DrawPolygon(3,0,0,0,1,0,0,1,1,0,1)",
                              "DrawText(0.1,0,0,\"T\")"}));

  Mark();
  SketchDrawAxisCross3D(&g3, MakeXYZ(1, 1, 1), MakeXYZ(2, 3, 4), true);
  // Each axis runs from the origin to the origin plus that component of the lengths, e.g. x to (1
  // + 2, 1, 1) = (3, 1, 1). The X, Y and Z labels sit at the line ends because the flag is true.
  EXPECT_EQ(Calls3D(), Calls({"DrawPolyline(2,1,1,1,3,1,1)", "DrawPolyline(2,1,1,1,1,4,1)",
                              "DrawPolyline(2,1,1,1,1,1,5)", "DrawText(3,1,1,\"X\")", "DrawText(1,4,1,\"Y\")",
                              "DrawText(1,1,5,\"Z\")"}));
}

// Longer lists than the graph's short count are refused whole, never cut to a wrapped count.
TEST_F(Sketch3D, PolygonBeyondTheCountIsRefused) {
  // 40000 points is above 32767, the largest count a signed 16-bit value holds.
  XYZVector many(40000, MakeXYZ(0, 0, 0));
  // Gives every point its own x.
  for (size_t i = 0; i < many.size(); ++i) many[i].x = static_cast<double>(i);
  EXPECT_EQ(ErrorOf([&] { painter.DrawPolygon3D(&g3, many, false); }), plotvane::ErrorCode::CountOutOfRange);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(ErrorOf([&] { SketchDrawLine3D(&g3, MakeXYZ(0, nan, 0), MakeXYZ(1, 1, 1)); }),
            plotvane::ErrorCode::NonFinite);
  // Both refusals happen before anything reaches the model.
  EXPECT_TRUE(Elements().empty());
}

TEST_F(Sketch3D, PyramidAndPlanePolygons) {
  // With apex (0, 2, 0) and size 2 the four faces share the apex and have their base corners at ±1
  // in x and z on y = 0.
  painter.DrawPyramid3D(&g3, MakeXYZ(0, 2, 0), 2);
  ASSERT_EQ(Elements().size(), 4u);
  EXPECT_EQ(Elements()[0].points, (std::vector<float>{0, 2, 0, -1, 0, 1, 1, 0, 1}));
  EXPECT_EQ(Elements()[3].points, (std::vector<float>{0, 2, 0, 1, 0, -1, 1, 0, 1}));
}

TEST_F(Sketch3D, Prisms) {
  // A closed square: the repeated point dropped, every x mirrored.
  painter.DrawPrism3D(&g3, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 1, 3);
  ASSERT_EQ(painter.Outlines().size(), 1u);
  const int32_t h = painter.Outlines()[0].handle;
  EXPECT_EQ(*g3.Model().Outline(h), (std::vector<float>{0, 0, -1, 0, -1, 1, 0, 1}));
  EXPECT_EQ(LastSolid().points, (std::vector<float>{0, 0, 3, 0, 0, 1}));
  EXPECT_EQ(LastSolid().h1, h);
  EXPECT_EQ(LastSolid().h2, h);

  // The flag is held by the painter, so a null graph still switches it.
  painter.SetSolidFlag3D(nullptr, 0);  // solid flag off: handles negated
  painter.DrawPrismXY3D(&g3, {{0, 0}, {2, 0}, {2, 2}}, 0, 1);
  // Index 1 because the first prism registered outline 0.
  EXPECT_EQ(LastSolid().h1, -painter.Outlines()[1].handle);

  // Count kept to show that the next two calls add no element.
  const size_t before = Elements().size();
  painter.DrawSquarePrism3D(&g3, 0, 0, 0, 1, 2, false);  // draw flag off
  painter.DrawPrism3D(&g3, {{3, 3}}, 0, 1);  // only the closing point: nothing remains
  EXPECT_EQ(Elements().size(), before);
  painter.SetSolidFlag3D(nullptr, 1);
  // The outline spans x from -1 to 1 and y from 0 to -2.
  painter.DrawSquarePrism3D(&g3, 0, 0, 0, 1, 2, true);
  EXPECT_EQ(*g3.Model().Outline(painter.Outlines().back().handle),
            (std::vector<float>{1, 0, -1, 0, -1, -2, 1, -2}));
}

TEST_F(Sketch3D, OutlineSolidsAndCopies) {
  painter.DrawOutlineSolid3D(&g3, {{0, 0}, {1, 0}, {0, 1}}, MakeXYZ(0, 0, 0), MakeXYZ(0, 0, 2));
  const int32_t h = painter.Outlines().back().handle;
  EXPECT_EQ(LastSolid().h1, h);
  EXPECT_EQ(LastSolid().h2, h);
  Mark();
  // A second handle of -1 repeats the first, recorded as h, h.
  SketchAddSolidCopy3D(&g3, MakeXYZ(0, 0, 0), MakeXYZ(1, 1, 1), h, -1);  // -1: handle 1 twice
  // Handles pass through as given, a negative one included.
  SketchAddSolid3D(&g3, h, -h, MakeXYZ(0, 0, 0), MakeXYZ(1, 1, 1));
  EXPECT_EQ(Calls3D(), Calls({"AddSolid(0,0,0,1,1,1," + std::to_string(h) + "," + std::to_string(h) + ",0)",
                              "AddSolid(0,0,0,1,1,1," + std::to_string(h) + "," + std::to_string(-h) + ",0)"}));
  // An empty outline throws, unlike a null graph, which draws nothing silently.
  EXPECT_EQ(ErrorOf([&] { painter.DrawOutlineSolid3D(&g3, {}, MakeXYZ(0, 0, 0), MakeXYZ(1, 1, 1)); }),
            plotvane::ErrorCode::InvalidArgument);
}

TEST_F(Sketch3D, CylindersAndFrustums) {
  painter.SetSolidFlag3D(nullptr, 0);
  // Flag 0 halves 24 to 12 points, so 24 floats. The first x, 1.0, is the radius of diameter 2.
  painter.DrawCylinder3D(&g3, MakeXYZ(0, 0, 0), MakeXYZ(0, 0, 5), 2.0f, 24);  // solid flag off: 12 points
  const Element3D& cylinder = LastSolid();
  ASSERT_LT(cylinder.h1, 0);
  EXPECT_EQ(cylinder.h2, cylinder.h1);
  // The cylinder's handle is negated, so it is negated back for the lookup.
  const std::vector<float>* circle = g3.Model().Outline(-cylinder.h1);
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle->size(), 24u);
  EXPECT_FLOAT_EQ((*circle)[0], 1.0f);
  EXPECT_TRUE(painter.Outlines().empty());  // circles go to the graph directly

  painter.SetSolidFlag3D(nullptr, 1);
  // Corners given in reverse order still give min (0, 0, 0) and max (1, 1, 4). h1's outline starts
  // at 0.5, half the second diameter 1; h2's starts at 1.0, half of 2.
  painter.DrawFrustum3D(&g3, MakeXYZ(1, 1, 4), MakeXYZ(0, 0, 0), 2.0f, 1.0f, 8);
  const Element3D& frustum = LastSolid();
  EXPECT_EQ(frustum.points, (std::vector<float>{0, 0, 0, 1, 1, 4}));  // componentwise min and max corners
  EXPECT_FLOAT_EQ((*g3.Model().Outline(frustum.h1))[0], 0.5f);  // the second diameter first
  EXPECT_FLOAT_EQ((*g3.Model().Outline(frustum.h2))[0], 1.0f);
}

struct FewPointsCase {
  const char* rule;
  BYTE solid;
  int points;
  float diameter;
};

// Too few circle points or no diameter: nothing drawn and nothing registered.
TEST_F(Sketch3D, CirclesWithoutAShapeDrawNothing) {
  // With flag 0 the count 5 is halved by integer division to 2, too few for a circle.
  const FewPointsCase cases[] = {
      {"no points", 1, 0, 1.0f},
      {"two points", 1, 2, 1.0f},
      {"five points halved to two", 0, 5, 1.0f},
      {"negative count", 1, -8, 1.0f},
      {"zero diameter cylinder", 1, 24, 0.0f},
  };
  for (const FewPointsCase& c : cases) {
    SCOPED_TRACE(c.rule);
    painter.SetSolidFlag3D(nullptr, c.solid);
    Mark();
    painter.DrawCylinder3D(&g3, MakeXYZ(0, 0, 0), MakeXYZ(0, 0, 1), c.diameter, c.points);
    // The frustum has its own diameters 1 and 2, so the zero-diameter row tests only the cylinder.
    if (c.diameter != 0.0f) painter.DrawFrustum3D(&g3, MakeXYZ(0, 0, 0), MakeXYZ(0, 0, 1), 1, 2, c.points);
    EXPECT_TRUE(Calls3D().empty());
  }
  EXPECT_TRUE(Elements().empty());
}

TEST_F(Sketch3D, TriangulationThroughTheGraph) {
  // The stale entry shows the output is replaced, not appended to.
  XYZVectorVector triangles{{MakeXYZ(9, 9, 9)}};
  EXPECT_EQ(painter.TriangulatePolygon3D(&g3, {MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(0, 1, 0)}, &triangles), 1);
  ASSERT_EQ(triangles.size(), 1u);
  ASSERT_EQ(triangles[0].size(), 4u);  // closed: the first point repeated
  EXPECT_EQ(triangles[0][3].x, triangles[0][0].x);
  EXPECT_EQ(triangles[0][3].y, triangles[0][0].y);

  const XYZVector lShape{MakeXYZ(0, 0, 0), MakeXYZ(2, 0, 0), MakeXYZ(2, 1, 0),
                         MakeXYZ(1, 1, 0), MakeXYZ(1, 2, 0), MakeXYZ(0, 2, 0)};
  // A six-point polygon gives 6 - 2 = 4 triangles. Their areas, half the xy cross product each,
  // sum to 2 * 2 - 1 * 1 = 3.
  EXPECT_EQ(painter.TriangulatePolygon3D(&g3, lShape, &triangles), 4);
  double area = 0;
  for (const XYZVector& t : triangles)
    area += std::fabs((t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y)) / 2;
  EXPECT_NEAR(area, 3.0, 1e-6);

  // Several polygons: all triangles in order, the counts summed.
  EXPECT_EQ(painter.Triangulate3D(&g3, {lShape, {MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(0, 1, 0)}}, &triangles),
            5);
  EXPECT_EQ(triangles.size(), 5u);
  EXPECT_EQ(triangles[4][1].x, 1.0);

  EXPECT_EQ(painter.TriangulatePolygon3D(&g3, {}, &triangles), 0);  // no point
  EXPECT_TRUE(triangles.empty());
  triangles.push_back({MakeXYZ(1, 1, 1)});
  // A null graph also returns 0 and clears the stale entry.
  EXPECT_EQ(painter.Triangulate3D(nullptr, {lShape}, &triangles), 0);  // null graph
  EXPECT_TRUE(triangles.empty());
}

TEST_F(Sketch3D, NullGraphDrawsNothing) {
  painter.DrawPolygon3D(nullptr, {MakeXYZ(0, 0, 0)}, false);
  painter.DrawPrism3D(nullptr, {{0, 0}, {1, 0}, {1, 1}}, 0, 1);
  painter.DrawOutlineSolid3D(nullptr, {{0, 0}, {1, 0}, {1, 1}}, MakeXYZ(0, 0, 0), MakeXYZ(0, 0, 1));
  painter.DrawCylinder3D(nullptr, MakeXYZ(0, 0, 0), MakeXYZ(0, 0, 1), 1, 12);
  painter.DrawFrustum3D(nullptr, MakeXYZ(0, 0, 0), MakeXYZ(0, 0, 1), 1, 2, 12);
  painter.DrawPyramid3D(nullptr, MakeXYZ(0, 0, 0), 1);
  painter.DrawLabel3D(nullptr, CTebPunkt(1, 2, 3));
  SketchDrawLine3D(nullptr, MakeXYZ(0, 0, 0), MakeXYZ(1, 1, 1));
  SketchDrawText3D(nullptr, MakeXYZ(0, 0, 0), "t");
  SketchDrawAxisCross3D(nullptr, MakeXYZ(0, 0, 0), MakeXYZ(1, 1, 1), true);
  SketchAddSolidCopy3D(nullptr, MakeXYZ(0, 0, 0), MakeXYZ(1, 1, 1), 1, -1);
  SketchSetAxisTitles3D(nullptr, TRUE, "x", "y", "z");
  // Besides drawing nothing, no call registers an outline with the painter.
  EXPECT_TRUE(painter.Outlines().empty());
}

}  // namespace
