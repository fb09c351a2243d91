// The bolt (2D), the face symbol (2D and 3D) and the 3D support symbol against the graphs' recorded calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "SketchTestSupport.h"
#include "geometry/PointListHelpers.h"
#include "sketch/SketchFree.h"

namespace {

using plotvane::Element2D;
using plotvane::Element3D;
using sketchtest::Calls;
using sketchtest::SketchTest;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class SketchSymbols : public SketchTest {
 protected:
  // The outlines of the filled polygons drawn since the last Mark (each is drawn twice: fill, outline).
  std::vector<std::vector<double>> Polygons2D() {
    std::vector<std::vector<double>> out;
    const auto& e = g2.Model().Elements();
    for (size_t i = first2_; i < e.size(); ++i) {
      if (e[i].kind == Element2D::Kind::Polygon && e[i].pen.fill == 3) out.push_back(e[i].v);
    }
    return out;
  }
  void Start() {
    Mark();
    first2_ = g2.Model().Elements().size();
  }
  Calls Named3D(const std::string& name) {
    Calls out;
    for (const std::string& c : Calls3D())
      if (c.rfind(name + "(", 0) == 0) out.push_back(c);
    return out;
  }

 private:
  size_t first2_ = 0;
};

// ---- Bolt -------------------------------------------------------------------------------------------------------

struct BoltRowCase {
  const char* rule;
  int size;
  size_t polygons;
  double headHalfWidth;  // s / 2 of the row (set 0)
};

TEST_F(SketchSymbols, BoltRowSelection) {
  const BoltRowCase cases[] = {
      {"a nominal size selects its row", 20, 4, 15},
      {"size 3 is row 3, nominal 22", 3, 4, 17},
      {"size 0 is row 0, nominal 12", 0, 4, 9},
      {"size 14 is no size: nothing", 14, 0, 0},
      {"size 40 exceeds 36: nothing", 40, 0, 0},
      {"size -1 read as unsigned exceeds 36: nothing", -1, 0, 0},
  };
  for (const BoltRowCase& c : cases) {
    SCOPED_TRACE(c.rule);
    Start();
    painter.DrawBolt(&g2, c.size, 0, XY{0, 0}, XY{50, 0}, 0);
    const auto polygons = Polygons2D();
    ASSERT_EQ(polygons.size(), c.polygons);
    if (!polygons.empty()) {
      EXPECT_DOUBLE_EQ(polygons[0][3], c.headHalfWidth);  // the head's second y
    }
  }
}

struct BoltShapeCase {
  const char* rule;
  int set;
  double diameter;
  std::vector<std::vector<double>> polygons;  // x0, y0, x1, y1, ...
};

TEST_F(SketchSymbols, BoltShapes) {
  const BoltShapeCase cases[] = {
      {"size 16, set 0: head, shank with chamfer to 82, nut washer 50-58, nut 58-74",
       0,
       0,
       {{-10, -12, -10, 12, 0, 12, 0, -12},
        {0, -8, 0, 8, 78, 8, 82, 6, 82, -6, 78, -8},
        {50, -15, 50, 15, 58, 15, 58, -15},
        {58, -12, 58, 12, 74, 12, 74, -12}}},
      {"diameter 8 halves every dimension, not the clamped length",
       0,
       8,
       {{-5, -6, -5, 6, 0, 6, 0, -6},
        {0, -4, 0, 4, 64, 4, 66, 3, 66, -3, 64, -4},
        {50, -7.5, 50, 7.5, 54, 7.5, 54, -7.5},
        {54, -6, 54, 6, 62, 6, 62, -6}}},
      {"set 1 adds the head washer and moves the head back by t",
       1,
       0,
       {{-14, -13.5, -14, 13.5, -4, 13.5, -4, -13.5},
        {-4, -8, -4, 8, 69, 8, 71, 7, 71, -7, 69, -8},
        {50, -15, 50, 15, 54, 15, 54, -15},
        {54, -13.5, 54, 13.5, 67, 13.5, 67, -13.5},
        {-4, -15, -4, 15, 0, 15, 0, -15}}},
  };
  for (const BoltShapeCase& c : cases) {
    SCOPED_TRACE(c.rule);
    Start();
    painter.DrawBolt(&g2, 16, c.set, XY{0, 0}, XY{50, 0}, c.diameter);
    EXPECT_EQ(Polygons2D(), c.polygons);
  }
}

TEST_F(SketchSymbols, BoltStyleAndDirection) {
  painter.SetPen(nullptr, 0x123456, 2);
  Start();
  painter.DrawBolt(&g2, 16, 0, XY{1, 1}, XY{1, 51}, 0);
  const Calls calls = Calls2D();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0], "SetPen(0,0,0,1)");  // black lines
  EXPECT_EQ(calls[1], "SetPen(8421504,0,0,1)");  // grey fill pass
  EXPECT_EQ(calls[calls.size() - 2], "SetPen(1193046,2,3,1)");  // restored and applied twice
  EXPECT_EQ(calls.back(), "SetPen(1193046,2,3,1)");
  // Turned to the north about p1: the head's corner (-10, -12) lands at (1 + 12, 1 - 10).
  const auto polygons = Polygons2D();
  ASSERT_EQ(polygons.size(), 4u);
  EXPECT_NEAR(polygons[0][0], 13, 1e-5);
  EXPECT_NEAR(polygons[0][1], -9, 1e-5);
  EXPECT_NEAR(polygons[3][4], 1 - 12, 1e-5);  // the nut's far corner
  EXPECT_NEAR(polygons[3][5], 75, 1e-5);

  // Equal points: drawn along the direction angle of no distance, with L = 0. Not finite: nothing.
  Start();
  painter.DrawBolt(&g2, 16, 0, XY{0, 0}, XY{0, 0}, 0);
  EXPECT_EQ(Polygons2D().size(), 4u);
  Start();
  painter.DrawBolt(&g2, 16, 0, XY{kNaN, 0}, XY{0, 0}, 0);
  painter.DrawBolt(nullptr, 16, 0, XY{0, 0}, XY{1, 0}, 0);
  EXPECT_TRUE(Calls2D().empty());
}

struct Bolt3DCase {
  const char* rule;
  int size, set;
  XYZ p2;
  size_t polygons;
  double zMin, zMax;
};

// The 3D bolt is the polygon field of the bolt builder, drawn as polygons in the style's line colour.
TEST_F(SketchSymbols, Bolt3DIsAPolygonField) {
  const Bolt3DCase cases[] = {
      {"size 20, set 0: head from -13, end cone to 81 + 2; 94 polygons", 20, 0, MakeXYZ(0, 0, 50), 94, -13, 83},
      {"set 1 adds the head washer and moves the head back by t = 4: 120 polygons", 20, 1, MakeXYZ(0, 0, 50), 120,
       -17, 50 + 4 + 16 + 2 + 1},
      {"size 3 is nominal 22", 3, 0, MakeXYZ(0, 0, 50), 94, -14, 50 + 8 + 20 + 6},
      {"size 14: nothing", 14, 0, MakeXYZ(0, 0, 50), 0, 0, 0},
      {"size -1: nothing", -1, 0, MakeXYZ(0, 0, 50), 0, 0, 0},
      {"no clamped length: no axis, nothing", 20, 0, MakeXYZ(0, 0, 0), 0, 0, 0},
      {"a point that is not finite: nothing", 20, 0, MakeXYZ(0, kNaN, 50), 0, 0, 0},
  };
  painter.SetLineColor3D(nullptr, 0x123456, false);
  for (const Bolt3DCase& c : cases) {
    SCOPED_TRACE(c.rule);
    CPlotvane3D g;
    g.Model().EnableCallLog(true);
    painter.DrawBolt3D(&g, c.size, c.set, MakeXYZ(0, 0, 0), c.p2, 0);
    ASSERT_EQ(g.Model().Elements().size(), c.polygons);
    if (c.polygons == 0) {
      EXPECT_TRUE(g.Model().Calls().empty());
      continue;
    }
    EXPECT_EQ(g.Model().Calls()[0].ToString(), "SetStyle(1193046,1,0,0,\"\")");
    double lo = 1e9, hi = -1e9;
    for (const Element3D& e : g.Model().Elements()) {
      EXPECT_EQ(e.kind, Element3D::Kind::Polygon);
      for (size_t i = 2; i < e.points.size(); i += 3) {
        lo = std::min<double>(lo, e.points[i]);
        hi = std::max<double>(hi, e.points[i]);
      }
    }
    EXPECT_NEAR(lo, c.zMin, 1e-4);
    EXPECT_NEAR(hi, c.zMax, 1e-4);
  }
  painter.DrawBolt3D(nullptr, 20, 0, MakeXYZ(0, 0, 0), MakeXYZ(0, 0, 50), 0);
}

// ---- Face symbol ------------------------------------------------------------------------------------------------

TEST_F(SketchSymbols, Face2D) {
  Start();
  SketchDrawFace(&g2, 0, 0, 10, false, false);
  Calls arcs;
  for (const std::string& c : Calls2D())
    if (c.rfind("DrawArc", 0) == 0) arcs.push_back(c);
  ASSERT_EQ(arcs.size(), 14u);  // seven circles, fill and outline
  const Calls centres = {"DrawArc(-3.4,3.4,-1.15,3.4,-1.15,3.4)", "DrawArc(3.4,3.4,5.65,3.4,5.65,3.4)",
                         "DrawArc(0,0,5,0,5,0)",                  "DrawArc(0,-1,3,-1,3,-1)",
                         "DrawArc(0,0.7,3.5,0.7,3.5,0.7)",        "DrawArc(-2.4,2,-1.4,2,-1.4,2)",
                         "DrawArc(2.4,2,3.4,2,3.4,2)"};
  for (size_t i = 0; i < centres.size(); ++i) EXPECT_EQ(arcs[2 * i], centres[i]) << i;
  // Each colour as line and fill colour: the fill pass of the head in orange.
  const Calls calls = Calls2D();
  EXPECT_EQ(calls.front(), "SetPen(0,0,0,1)");
  EXPECT_NE(std::find(calls.begin(), calls.end(), "SetPen(3973372,0,0,1)"), calls.end());
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Clear()"), 0);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "ZoomToFit()"), 0);

  Start();
  SketchDrawFace(&g2, 0, 0, 10, true, true);
  EXPECT_EQ(Calls2D().front(), "Clear()");
  EXPECT_EQ(Calls2D()[Calls2D().size() - 2], "ZoomToFit()");
  EXPECT_EQ(Calls2D().back(), "SetWorld(0,0,0,0)");
  Start();
  SketchDrawFace(nullptr, 0, 0, 10, true, true);
  EXPECT_TRUE(Calls2D().empty());
}

TEST_F(SketchSymbols, Face3DIsAStackOfFlatCylinders) {
  Mark();
  painter.DrawFace3D(&g3, MakeXYZ(0, 0, 0), 10, true, true);
  const Calls calls = Calls3D();
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[0], "SetView(0,1,1)");
  EXPECT_EQ(calls[1], "SetBackground(16777215)");
  // The finish repaints and erases nothing.
  EXPECT_EQ(calls.back(), "Redraw()");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Clear()"), 0);
  EXPECT_EQ(g3.Model().Elements().size(), 7u);
  // The colour set before each change: black, orange, red, orange, blue; kept afterwards.
  Calls colours;
  for (const std::string& c : Named3D("SetStyle")) colours.push_back(c.substr(0, c.find(',')));
  EXPECT_EQ(colours, Calls({"SetStyle(0", "SetStyle(3973372", "SetStyle(4210880", "SetStyle(3973372",
                            "SetStyle(12599360"}));
  EXPECT_EQ(painter.Style().lineColor, 0xC04040);
  // Depths: from the centre's z side to 0.34 size, each later circle 0.003 size further on both sides.
  EXPECT_EQ(Named3D("AddSolid"),
            Calls({"AddSolid(-3.4,3.4,0.03,-3.4,3.4,3.37,1,1,0)", "AddSolid(3.4,3.4,0.03,3.4,3.4,3.37,2,2,0)",
                   "AddSolid(0,0,0,0,0,3.4,3,3,0)", "AddSolid(0,-1,-0.03,0,-1,3.43,4,4,0)",
                   "AddSolid(0,0.7,-0.06,0,0.7,3.46,5,5,0)", "AddSolid(-2.4,2,-0.09,-2.4,2,3.49,6,6,0)",
                   "AddSolid(2.4,2,-0.09,2.4,2,3.49,7,7,0)"}));
  EXPECT_EQ(g3.Model().Outline(3)->size(), 56u);  // 28 points
  EXPECT_FLOAT_EQ((*g3.Model().Outline(3))[0], 5.0f);

  Mark();
  painter.DrawFace3D(&g3, MakeXYZ(0, 0, 0), 10, false, false);
  EXPECT_TRUE(Named3D("SetView").empty());
  EXPECT_TRUE(Named3D("Redraw").empty());
  EXPECT_EQ(Named3D("AddSolid").size(), 7u);
  Mark();
  painter.DrawFace3D(&g3, MakeXYZ(0, 0, 0), kNaN, false, true);  // no circle, the repaint still comes
  EXPECT_EQ(Calls3D(), Calls({"Redraw()"}));
}

// ---- Support symbol ---------------------------------------------------------------------------------------------

struct SupportCase {
  const char* rule;
  int kind;
  XYZ flags;
  Calls expected;
};

TEST_F(SketchSymbols, Support3D) {
  const std::string style = "SetStyle(4210880,1,16,1,\"Arial\")";
  const SupportCase cases[] = {
      {"kind 0: nothing", 0, MakeXYZ(0, 0, 1), {}},
      {"z flag, kind 1: an arrow against z and a plate 0.65 s to 0.75 s back along z",
       1,
       MakeXYZ(0, 0, 1),
       {style, "DrawArrow(1,2,3,0,0,-1,0,0,0,-2,1)", "DrawPolygon(4,0.5,1.5,1.7,0.5,2.5,1.7,1.5,2.5,1.7,1.5,1.5,1.7,1)",
        "DrawPolygon(4,0.5,1.5,1.5,0.5,2.5,1.5,1.5,2.5,1.5,1.5,1.5,1.5,1)",
        "DrawPolygon(4,0.5,1.5,1.7,0.5,2.5,1.7,0.5,2.5,1.5,0.5,1.5,1.5,1)",
        "DrawPolygon(4,0.5,2.5,1.7,1.5,2.5,1.7,1.5,2.5,1.5,0.5,2.5,1.5,1)",
        "DrawPolygon(4,1.5,2.5,1.7,1.5,1.5,1.7,1.5,1.5,1.5,1.5,2.5,1.5,1)",
        "DrawPolygon(4,1.5,1.5,1.7,0.5,1.5,1.7,0.5,1.5,1.5,1.5,1.5,1.5,1)"}},
      {"other kinds: the arrow only", 2, MakeXYZ(1, 1, 1), {style, "DrawArrow(1,2,3,-1,-1,-1,0,0,0,-2,1)"}},
      {"kind 1 without flags: an arrow of no direction, no plate", 1, MakeXYZ(0, 0, 0),
       {style, "DrawArrow(1,2,3,0,0,0,0,0,0,-2,1)"}},
  };
  painter.Style().arrowLength = 2;
  for (const SupportCase& c : cases) {
    SCOPED_TRACE(c.rule);
    Mark();
    painter.DrawSupport3D(&g3, MakeXYZ(1, 2, 3), c.kind, c.flags);
    EXPECT_EQ(Calls3D(), c.expected);
  }
  // x and z flags: the arrow against both, the plate across z.
  Mark();
  painter.DrawSupport3D(&g3, MakeXYZ(1, 2, 3), 1, MakeXYZ(1, 0, 1));
  EXPECT_EQ(Calls3D()[1], "DrawArrow(1,2,3,-1,0,-1,0,0,0,-2,1)");
  EXPECT_EQ(Calls3D()[2], "DrawPolygon(4,0.5,1.5,1.7,0.5,2.5,1.7,1.5,2.5,1.7,1.5,1.5,1.7,1)");
  // y flag alone, the support under a point (y is up in the 3D graph): the arrow down, squares across y with
  // corners in x and z.
  Mark();
  painter.DrawSupport3D(&g3, MakeXYZ(1, 2, 3), 1, MakeXYZ(0, 1, 0));
  EXPECT_EQ(Calls3D()[1], "DrawArrow(1,2,3,0,-1,0,0,0,0,-2,1)");
  EXPECT_EQ(Calls3D()[2], "DrawPolygon(4,0.5,0.7,2.5,0.5,0.7,3.5,1.5,0.7,3.5,1.5,0.7,2.5,1)");
  // x flag alone: across x with corners in y and z.
  Mark();
  painter.DrawSupport3D(&g3, MakeXYZ(1, 2, 3), 1, MakeXYZ(1, 0, 0));
  EXPECT_EQ(Calls3D()[2], "DrawPolygon(4,-0.3,1.5,2.5,-0.3,1.5,3.5,-0.3,2.5,3.5,-0.3,2.5,2.5,1)");
  // The style record is not changed; an arrow length of 0 passes 0 and a plate of no size.
  EXPECT_EQ(painter.Style().lineColor, 0);
  painter.Style().arrowLength = 0;
  Mark();
  painter.DrawSupport3D(&g3, MakeXYZ(1, 2, 3), 1, MakeXYZ(0, 0, 1));
  EXPECT_EQ(Calls3D()[1], "DrawArrow(1,2,3,0,0,-1,0,0,0,0,1)");
  EXPECT_EQ(Calls3D()[2], "DrawPolygon(4,1,2,3,1,2,3,1,2,3,1,2,3,1)");

  Mark();
  painter.DrawRoundCylinder3D(&g3, MakeXYZ(0, 0, 0), MakeXYZ(0, 0, 1), 2);
  EXPECT_EQ(Named3D("AddOutline").size(), 1u);
  EXPECT_EQ(Named3D("AddSolid").size(), 1u);
  EXPECT_EQ(g3.Model().Outline(g3.Model().Elements().back().h1)->size(), 56u);
  Mark();
  painter.DrawSupport3D(nullptr, MakeXYZ(1, 2, 3), 1, MakeXYZ(0, 0, 1));
  painter.DrawRoundCylinder3D(nullptr, MakeXYZ(0, 0, 0), MakeXYZ(0, 0, 1), 2);
  painter.DrawFace3D(nullptr, MakeXYZ(0, 0, 0), 1, true, true);
  EXPECT_TRUE(Calls3D().empty());
}

}  // namespace
