// The 3D element sketches against the graph's recorded calls: boxes with dimensions, dimension lines, value
// diagrams, planes, strips, tapers, pins, rods, grids, lattices and arrows, with their degenerate inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "SketchTestSupport.h"
#include "geometry/Ebene.h"
#include "geometry/Gerade.h"
#include "geometry/PointListHelpers.h"
#include "platform/plotvane/RenderFiles.h"
#include "sketch/SketchFree.h"

namespace {

using plotvane::Element3D;
using sketchtest::Calls;
using sketchtest::SketchTest;

// These feed the degenerate cases, where each sketch is expected to record nothing.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

class Sketch3DElements : public SketchTest {
 protected:
  const std::vector<Element3D>& Elements() { return g3.Model().Elements(); }
  // Each match adds the bool as 0 or 1.
  int Count(Element3D::Kind kind) {
    int n = 0;
    for (const Element3D& e : Elements()) n += e.kind == kind;
    return n;
  }
  // Calls of one name since the last Mark.
  Calls Named(const std::string& name) {
    Calls out;
    // The call must start with the name followed by "(", so a call whose name only begins with the
    // given name is not counted.
    for (const std::string& c : Calls3D())
      if (c.rfind(name + "(", 0) == 0) out.push_back(c);
    return out;
  }
};

// ---- Grids and lattices -----------------------------------------------------------------------------------------

struct LineCase {
  const char* rule;
  std::function<void(CPlotvane3D*)> draw;
  Calls expected;
};

// Each case draws once into g3 and compares the recorded calls, then draws again into a null
// graph. For the lattice with n = 2 and size (10, 20, 30), the x-lines pair y = 0, 10, 20 with z =
// 0, 15, 30. That is k/2 of each other size for k = 0, 1, 2, giving three lines per axis.
TEST_F(Sketch3DElements, GridsAndLattices) {
  const XYZ o = MakeXYZ(0, 0, 0);
  const LineCase cases[] = {
      {"lattice n = 2: x-lines, then y-lines, then z-lines, each at k/n of the other two sizes",
       [&](CPlotvane3D* w) { SketchDrawLattice3D(w, o, MakeXYZ(10, 20, 30), 2); },
       {"DrawPolyline(2,0,0,0,10,0,0)", "DrawPolyline(2,0,10,15,10,10,15)", "DrawPolyline(2,0,20,30,10,20,30)",
        "DrawPolyline(2,0,0,0,0,20,0)", "DrawPolyline(2,5,0,15,5,20,15)", "DrawPolyline(2,10,0,30,10,20,30)",
        "DrawPolyline(2,0,0,0,0,0,30)", "DrawPolyline(2,5,10,0,5,10,30)", "DrawPolyline(2,10,20,0,10,20,30)"}},
      {"lattice n = 0: the three axis lines from the corner, no division by zero",
       [&](CPlotvane3D* w) { SketchDrawLattice3D(w, MakeXYZ(1, 2, 3), MakeXYZ(10, 20, 30), 0); },
       {"DrawPolyline(2,1,2,3,11,2,3)", "DrawPolyline(2,1,2,3,1,22,3)", "DrawPolyline(2,1,2,3,1,2,33)"}},
      {"lattice n < 0: nothing", [&](CPlotvane3D* w) { SketchDrawLattice3D(w, o, MakeXYZ(1, 1, 1), -1); }, {}},
      {"grid n = 2 over the square: x = 0, 5, 10, then y = 0, 5, 10",
       [&](CPlotvane3D* w) {
         // The corners are P1 = origin, P2 = (10, 0, 0), P3 = (10, 10, 0) and P4 = (0, 10, 0).
         // With n = 2 this gives lines parallel to P1-P4 at x = 0, 5, 10, then lines parallel to
         // P1-P2 at y = 0, 5, 10.
         SketchDrawGrid3D(w, o, MakeXYZ(10, 0, 0), MakeXYZ(10, 10, 0), MakeXYZ(0, 10, 0), 2);
       },
       {"DrawPolyline(2,0,0,0,0,10,0)", "DrawPolyline(2,5,0,0,5,10,0)", "DrawPolyline(2,10,0,0,10,10,0)",
        "DrawPolyline(2,0,0,0,10,0,0)", "DrawPolyline(2,0,5,0,10,5,0)", "DrawPolyline(2,0,10,0,10,10,0)"}},
      {"grid n = 0: only P1-P4 and P1-P2, no division by zero",
       [&](CPlotvane3D* w) {
         SketchDrawGrid3D(w, o, MakeXYZ(10, 0, 0), MakeXYZ(10, 10, 0), MakeXYZ(0, 10, 0), 0);
       },
       {"DrawPolyline(2,0,0,0,0,10,0)", "DrawPolyline(2,0,0,0,10,0,0)"}},
      {"grid n < 0: nothing",
       [&](CPlotvane3D* w) { SketchDrawGrid3D(w, o, MakeXYZ(1, 0, 0), MakeXYZ(1, 1, 0), MakeXYZ(0, 1, 0), -3); },
       {}},
      {"grid with a corner that is not finite: nothing",
       [&](CPlotvane3D* w) { SketchDrawGrid3D(w, o, MakeXYZ(kNaN, 0, 0), MakeXYZ(1, 1, 0), MakeXYZ(0, 1, 0), 2); },
       {}},
      {"lattice of an infinite size: nothing",
       [&](CPlotvane3D* w) { SketchDrawLattice3D(w, o, MakeXYZ(kInf, 1, 1), 2); }, {}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.rule);
    // Mark starts a fresh window for Calls3D, so the calls of the previous case do not enter the
    // comparison.
    Mark();
    c.draw(&g3);
    EXPECT_EQ(Calls3D(), c.expected);
    c.draw(nullptr);  // a null graph: nothing, no crash
  }
}

// Hostile counts are bounded: repeated parts at 4,096 as in the 2D sketches, circles at the 32,767 points the
// graph takes (more would take gigabytes and minutes).
TEST_F(Sketch3DElements, CountsAreBounded) {
  // A count of the int maximum must be clamped. For example, the grid gives 4,096 + 1 = 4,097
  // lines each way.
  constexpr int kMax = std::numeric_limits<int>::max();
  const XYZ o = MakeXYZ(0, 0, 0), top = MakeXYZ(0, 0, 8);
  struct Case {
    const char* rule;
    std::function<void()> draw;
    // lines and solids are the expected element counts. circlePoints is the expected size of the
    // largest outline, and 0 means the outline is not checked.
    int lines, solids, circlePoints;
  } cases[] = {
      {"grid: 4,097 lines each way",
       [&] { SketchDrawGrid3D(&g3, o, MakeXYZ(10, 0, 0), MakeXYZ(10, 10, 0), MakeXYZ(0, 10, 0), kMax); }, 2 * 4097, 0,
       0},
      {"lattice: 4,097 lines along each axis", [&] { SketchDrawLattice3D(&g3, o, MakeXYZ(1, 2, 3), kMax); }, 3 * 4097,
       0, 0},
      {"sloped strips: 4,096 and the closing edge",
       [&] { painter.DrawSlopedStrips3D(&g3, o, MakeXYZ(2, 4, 1), 2, kMax); }, 0, 4097, 0},
      {"cylinder", [&] { painter.DrawCylinder3D(&g3, o, top, 2, kMax); }, 0, 1, 32767},
      {"cylinder with the solid flag off: half of the count is still too many",
       [&] {
         // The flag is off for this case only and is set back to 1, so the later cases draw with
         // it on.
         painter.SetSolidFlag3D(nullptr, 0);
         painter.DrawCylinder3D(&g3, o, top, 2, kMax);
         painter.SetSolidFlag3D(nullptr, 1);
       },
       0, 1, 32767},
      {"frustum", [&] { painter.DrawFrustum3D(&g3, o, top, 2, 1, kMax); }, 0, 1, 32767},
      {"round taper", [&] { painter.DrawTaperRound3D(&g3, o, top, 2, 1, kMax, 2); }, 0, 2, 32767},
  };
  // Only the recorded elements are inspected below, not the call log.
  g3.Model().EnableCallLog(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    // Clearing the model before each case makes Count see that case's elements alone.
    g3.Clear();
    c.draw();
    EXPECT_EQ(Count(Element3D::Kind::Polyline), c.lines);
    EXPECT_EQ(Count(Element3D::Kind::Solid), c.solids);
    size_t most = 0;
    for (const Element3D& e : Elements())
      if (e.kind == Element3D::Kind::Solid)
        for (int32_t h : {e.h1, e.h2}) most = std::max(most, g3.Model().Outline(h)->size() / 2);
    if (c.circlePoints > 0) {
      EXPECT_EQ(most, size_t(c.circlePoints));
    }
  }
}

// ---- Dimension line and diagram ---------------------------------------------------------------------------------

struct DimensionCase {
  const char* rule;
  XYZ p1, p2;
  const char* call;
};

// The painter is expected to send the dimension style first, then the dimension with its text
// point 0.001 from P1. The text point moves along y when the points differ in x alone, and along x
// otherwise. For P1 = (1, 1, 1) and P2 = (-2, 1, 3), the text point is (1.001, 1, 1) and the
// direction is (-3, 0, 2). A y difference of 0.00005 counts as none, so that case moves along y.
TEST_F(Sketch3DElements, DimensionLineOffsetsTheTextPointAlongOneAxis) {
  const DimensionCase cases[] = {
      {"equal points: the text point moves along x", MakeXYZ(1, 2, 3), MakeXYZ(1, 2, 3),
       "DrawDimension3D(1,2,3,1,2,3,1.001,2,3,0,0,0,\"d\")"},
      {"a line along x alone: along y", MakeXYZ(0, 0, 0), MakeXYZ(2, 0, 0),
       "DrawDimension3D(0,0,0,2,0,0,0,0.001,0,2,0,0,\"d\")"},
      {"points differing in y or z: along x; the direction is P2 - P1", MakeXYZ(1, 1, 1), MakeXYZ(-2, 1, 3),
       "DrawDimension3D(1,1,1,-2,1,3,1.001,1,1,-3,0,2,\"d\")"},
      {"differences within the point tolerance count as none", MakeXYZ(0, 0, 0), MakeXYZ(4, 0.00005, 0),
       "DrawDimension3D(0,0,0,4,5e-05,0,0,0.001,0,4,5e-05,0,\"d\")"},
  };
  for (const DimensionCase& c : cases) {
    SCOPED_TRACE(c.rule);
    Mark();
    painter.DrawDimensionLine3D(&g3, c.p1, c.p2, "d");
    // 12599360 is 0xC04040 written in decimal, the colour checked below.
    EXPECT_EQ(Calls3D(), Calls({"SetStyle(12599360,1,16,1,\"Arial\")", c.call}));
  }
  // The dimension colour and line kind 0 stay in the painter's style.
  EXPECT_EQ(painter.Style().lineColor, 0xC04040);
  EXPECT_EQ(painter.Style().lineKind, 0);

  Mark();
  // A NaN coordinate and one past the largest float must both be dropped before any call, the
  // style call included.
  painter.DrawDimensionLine3D(&g3, MakeXYZ(kNaN, 0, 0), MakeXYZ(1, 0, 0), "d");
  painter.DrawDimensionLine3D(&g3, MakeXYZ(0, 0, 0), MakeXYZ(1e39, 0, 0), "d");  // beyond the floats
  EXPECT_TRUE(Calls3D().empty());
}

struct DiagramCase {
  const char* rule;
  std::vector<std::pair<XYZ, float>> values;
  double maximum, scale, percent;
  Calls expected;
};

// With maximum 10 and scale 2, each value becomes value / maximum × scale, so 5, 10 and 0 give 1,
// 2 and 0. A negative percent puts the head at 20 % of the scale, which is 0.4. When every value
// scales to 0, or no entry is left, nothing is drawn.
TEST_F(Sketch3DElements, LoadDiagramScalesItsValues) {
  const XYZ a = MakeXYZ(0, 0, 0), b = MakeXYZ(1, 0, 0), c = MakeXYZ(2, 0, 0);
  const DiagramCase cases[] = {
      {"values over the maximum times the scale, at least 1.5 heads; head 20 % of the scale",
       {{a, 5}, {b, 10}, {c, 0}}, 10, 2, -1,
       {"DrawDiagram3D(3,0,0,0,1,0,0,2,0,0,0,0,1,0.4,1,2,0.6,\"q\")"}},
      {"no maximum: the values as they are", {{a, 5}, {b, -1}}, 0, 2, 50,
       {"DrawDiagram3D(2,0,0,0,1,0,0,0,0,1,1,5,1.5,\"q\")"}},
      {"every value 0: nothing", {{a, 0}, {b, 0}}, 10, 2, -1, {}},
      {"no values: nothing", {}, 10, 2, -1, {}},
      {"an entry whose point is not finite is left out", {{MakeXYZ(kNaN, 0, 0), 5}, {b, 10}}, 10, 2, -1,
       {"DrawDiagram3D(1,1,0,0,0,0,1,0.4,2,\"q\")"}},
      {"a maximum so small that the ordinate overflows the floats: left out", {{a, 5}}, 1e-300, 2, -1, {}},
      {"a scale that is not finite: nothing", {{a, 5}}, 10, kInf, -1, {}},
  };
  for (const DiagramCase& d : cases) {
    SCOPED_TRACE(d.rule);
    Mark();
    // The direction (0, 0, 1) and the text "q" are the same in every case.
    painter.DrawLoadDiagram3D(&g3, d.values, d.maximum, d.scale, MakeXYZ(0, 0, 1), "q", d.percent);
    EXPECT_EQ(Calls3D(), d.expected);
  }
  // A null graph must be a no-op even for values that would draw.
  painter.DrawLoadDiagram3D(nullptr, {{a, 5}}, 10, 2, MakeXYZ(0, 0, 1), "q", -1);
}

// ---- Box ----------------------------------------------------------------------------------------------------------

TEST_F(Sketch3DElements, BoxWithDimensions) {
  // Footprint 2 x 1 about (0, 0) in x-z, heights 0 to 3, dimensions 0.5 away.
  Mark();
  // The width dimension lies on the edge at z = 0.5, moved out by the 0.5 offset to z = 1. The
  // depth dimension stands at x = 1 + 0.5 = 1.5. Each text point is 0.001 from its first point.
  painter.DrawBox3DDimensioned(&g3, MakeXYZ(9, 3, 9), MakeXYZ(0, 0, 0), 0, 2, 1, 0.5, 2, "w", 3, "h", 1, "d");
  // Named keeps drawing order: top, bottom, then the four sides, of which the first and last are
  // checked.
  const Calls polygons = Named("DrawPolygon");
  ASSERT_EQ(polygons.size(), 6u);
  EXPECT_EQ(polygons[0], "DrawPolygon(4,1,3,0.5,-1,3,0.5,-1,3,-0.5,1,3,-0.5,1)");  // top
  EXPECT_EQ(polygons[1], "DrawPolygon(4,1,0,0.5,-1,0,0.5,-1,0,-0.5,1,0,-0.5,1)");  // bottom
  EXPECT_EQ(polygons[2], "DrawPolygon(4,1,3,0.5,-1,3,0.5,-1,0,0.5,1,0,0.5,1)");    // side C1-C2
  EXPECT_EQ(polygons[5], "DrawPolygon(4,1,3,-0.5,1,3,0.5,1,0,0.5,1,0,-0.5,1)");    // side C4-C1
  EXPECT_EQ(Named("DrawDimension3D"),
            Calls({"DrawDimension3D(-1,3,1,1,3,1,-1,3.001,1,2,0,0,\"w\")",
                   "DrawDimension3D(-1,3,1,-1,0,1,-0.999,3,1,0,-3,0,\"h\")",
                   "DrawDimension3D(1.5,3,-0.5,1.5,3,0.5,1.501,3,-0.5,0,0,1,\"d\")"}));

  // Turned by a quarter: the width runs along z.
  Mark();
  // The top face is taken as the sixth element from the end, the first of the last six recorded.
  painter.DrawBox3DDimensioned(&g3, MakeXYZ(0, 1, 0), MakeXYZ(0, 0, 0), std::acos(-1.0) / 2, 2, 1, 0, 0, "", 0, "",
                               0, "");
  const std::vector<float>& top = Elements()[Elements().size() - 6].points;
  EXPECT_NEAR(top[0], 0.5, 1e-6);  // C1 = centre + e - f/2 with e = (0, -1), f = (-1, 0)
  EXPECT_NEAR(top[2], -1.0, 1e-6);

  // All three values 0: no dimension even with texts; one value 0: that one is left out.
  Mark();
  // With every dimension value 0, the texts alone draw no dimension.
  painter.DrawBox3DDimensioned(&g3, MakeXYZ(0, 1, 0), MakeXYZ(0, 0, 0), 0, 2, 1, 0.5, 0, "w", 0, "h", 0, "d");
  EXPECT_TRUE(Named("DrawDimension3D").empty());
  EXPECT_EQ(Named("DrawPolygon").size(), 6u);
  Mark();
  painter.DrawBox3DDimensioned(&g3, MakeXYZ(0, 1, 0), MakeXYZ(0, 0, 0), 0, 2, 1, 0.5, 0, "w", 1, "h", 0, "d");
  ASSERT_EQ(Named("DrawDimension3D").size(), 1u);
  EXPECT_NE(Named("DrawDimension3D")[0].find("\"h\""), std::string::npos);
  Mark();
  // A NaN angle drops the whole box, its faces included.
  painter.DrawBox3DDimensioned(&g3, MakeXYZ(0, 1, 0), MakeXYZ(0, 0, 0), kNaN, 2, 1, 0.5, 1, "w", 1, "h", 1, "d");
  EXPECT_TRUE(Calls3D().empty());
}

// ---- Plane, strips ----------------------------------------------------------------------------------------------

TEST_F(Sketch3DElements, PlaneAsPolygonOrLines) {
  // The plane is O = (0, 0, 0), U = (2, 0, 0), V = (0, 1, 0). The full forms add Q = U + V - O =
  // (2, 1, 0).
  const CTebEbene plane(CTebPunkt(0, 0, 0), CTebPunkt(2, 0, 0), CTebPunkt(0, 1, 0));
  struct Case {
    const char* rule;
    bool lines, full;
    Calls expected;
  } cases[] = {
      {"full polygon: O, U, Q, V", false, true, {"DrawPolygon(4,0,0,0,2,0,0,2,1,0,0,1,0,1)"}},
      {"triangle: O, U, V", false, false, {"DrawPolygon(3,0,0,0,2,0,0,0,1,0,1)"}},
      {"full as lines: O-U, U-Q, Q-V, V-O", true, true,
       {"DrawPolyline(2,0,0,0,2,0,0)", "DrawPolyline(2,2,0,0,2,1,0)", "DrawPolyline(2,2,1,0,0,1,0)",
        "DrawPolyline(2,0,1,0,0,0,0)"}},
      {"as lines: O-U, U-V, V-O", true, false,
       {"DrawPolyline(2,0,0,0,2,0,0)", "DrawPolyline(2,2,0,0,0,1,0)", "DrawPolyline(2,0,1,0,0,0,0)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    Mark();
    painter.DrawPlane3D(&g3, plane, c.lines, c.full);
    EXPECT_EQ(Calls3D(), c.expected);
  }
}

// Each expected prism count is one more than the number of strips, for the closing edge. Counts 0
// and 1 both give five strips, so 6; count 3 gives 4.
TEST_F(Sketch3DElements, SlopedStrips) {
  struct Case {
    const char* rule;
    int count;
    int prisms;
  } cases[] = {
      {"count 0 draws five strips and the closing edge", 0, 6},
      {"count 1 draws five strips", 1, 6},
      {"count 3 draws three", 3, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    Mark();
    painter.DrawSlopedStrips3D(&g3, MakeXYZ(0, 0, 0), MakeXYZ(2, 4, 1), 2, c.count);
    EXPECT_EQ(Named("AddSolid").size(), size_t(c.prisms));
    // Black while drawing; the style restored and sent twice at the end.
    const Calls styles = Named("SetStyle");
    // The three style calls are black while drawing, then the kept style twice.
    ASSERT_EQ(styles.size(), 3u);
    EXPECT_EQ(styles[0], "SetStyle(0,1,16,1,\"Arial\")");
  }
  // Side 2 slopes from P1.x up to P2.x: the first strip (0, -1)-(2, 0), mirrored in x by the prism.
  const size_t first = painter.Outlines().size() - 4;
  EXPECT_EQ(*g3.Model().Outline(painter.Outlines()[first].handle), (std::vector<float>{0, -4.0f / 2, -2, 0}));
  // Another side slopes the other way; the closing edge stands at xb.
  Mark();
  // With side 1 and count 5 there are six outlines. The first slopes the other way, and the last
  // is the closing edge.
  painter.DrawSlopedStrips3D(&g3, MakeXYZ(0, 0, 0), MakeXYZ(2, 4, 1), 1, 5);
  EXPECT_EQ(*g3.Model().Outline(painter.Outlines()[painter.Outlines().size() - 6].handle),
            (std::vector<float>{-2, -1, 0, 0}));
  EXPECT_EQ(*g3.Model().Outline(painter.Outlines().back().handle), (std::vector<float>{0, 4, 0, 0}));
  Mark();
  // A NaN in P1 must drop every call.
  painter.DrawSlopedStrips3D(&g3, MakeXYZ(0, kNaN, 0), MakeXYZ(2, 4, 1), 1, 5);
  EXPECT_TRUE(Calls3D().empty());
}

// ---- Tapers -----------------------------------------------------------------------------------------------------

struct TaperCase {
  const char* rule;
  bool round;
  BYTE solid;
  int points, steps;
  size_t solids;
};

// Each solid is expected with two outlines, and steps stop at six. A round taper needs more than
// two points after the flag halves them. So 5 points with the flag off become 2, and nothing is
// drawn.
TEST_F(Sketch3DElements, TaperSteps) {
  const TaperCase cases[] = {
      {"round, 0 steps: nothing", true, 1, 24, 0, 0},
      {"round, 3 steps", true, 1, 24, 3, 3},
      {"round, 10 steps stop after six halvings", true, 1, 24, 10, 6},
      {"rectangular, 10 steps: six", false, 1, 0, 10, 6},
      {"rectangular, negative steps: nothing", false, 1, 0, -2, 0},
      {"round without points: nothing, no division by zero", true, 1, 0, 4, 0},
      {"round with two points: nothing", true, 1, 2, 4, 0},
      {"round with five points halved to two (solid flag off): nothing", true, 0, 5, 4, 0},
      {"round with negative points: nothing", true, 1, -6, 4, 0},
  };
  for (const TaperCase& c : cases) {
    SCOPED_TRACE(c.rule);
    // The flag is set for each case, so a case with 0 does not affect the next.
    painter.SetSolidFlag3D(nullptr, c.solid);
    Mark();
    if (c.round) {
      painter.DrawTaperRound3D(&g3, MakeXYZ(0, 0, 0), MakeXYZ(0, 0, 8), 2, 1, c.points, c.steps);
    } else {
      painter.DrawTaperRect3D(&g3, MakeXYZ(0, 0, 0), MakeXYZ(0, 0, 8), 1, 2, 1, c.steps);
    }
    EXPECT_EQ(Named("AddSolid").size(), c.solids);
    EXPECT_EQ(Named("AddOutline").size(), 2 * c.solids);
  }
}

TEST_F(Sketch3DElements, TaperSectionsAndPoints) {
  Mark();
  // Step 1 spans z = 4 to 8 and step 2 spans z = 2 to 4, each taking half of what remains below. A
  // diameter of -2 counts as 2, so the outlines start at radius 1 and 0.5. The 8 points are stored
  // as 16 floats.
  painter.DrawTaperRound3D(&g3, MakeXYZ(0, 0, 0), MakeXYZ(0, 0, 8), -2, 1, 8, 2);  // -2: made positive
  const Calls solids = Named("AddSolid");
  ASSERT_EQ(solids.size(), 2u);
  // Step 1 from the half-way point to P2, the second outline (next size) first; step 2 from 25 % on.
  const std::vector<Element3D>& e = Elements();
  const Element3D& s1 = e[e.size() - 2];
  const Element3D& s2 = e[e.size() - 1];
  EXPECT_EQ(s1.points, (std::vector<float>{0, 0, 4, 0, 0, 8}));
  EXPECT_EQ(s2.points, (std::vector<float>{0, 0, 2, 0, 0, 4}));
  EXPECT_FLOAT_EQ((*g3.Model().Outline(s1.h2))[0], 1.0f);   // current: diameter 2
  EXPECT_FLOAT_EQ((*g3.Model().Outline(s1.h1))[0], 0.5f);   // next: diameter 1
  EXPECT_EQ(g3.Model().Outline(s1.h1)->size(), 16u);
  EXPECT_FLOAT_EQ((*g3.Model().Outline(s2.h2))[0], 0.5f);   // the next became the current
  EXPECT_FLOAT_EQ((*g3.Model().Outline(s2.h1))[0], 0.5f);   // min(size 2, ...)

  // Solid flag off: half the points and both handles negated.
  painter.SetSolidFlag3D(nullptr, 0);
  // With the flag off, the 8 points become 4 (8 floats) and both handles are negated. The outline
  // is therefore looked up by the negated handle.
  painter.DrawTaperRound3D(&g3, MakeXYZ(0, 0, 0), MakeXYZ(0, 0, 8), 2, 1, 8, 1);
  EXPECT_LT(e.back().h1, 0);
  EXPECT_LT(e.back().h2, 0);
  EXPECT_EQ(g3.Model().Outline(-e.back().h1)->size(), 8u);
  painter.SetSolidFlag3D(nullptr, 1);

  // The rectangle: closed five points of width w and height h.
  painter.DrawTaperRect3D(&g3, MakeXYZ(0, 0, 0), MakeXYZ(0, 0, 8), 1, 4, 2, 1);
  EXPECT_EQ(*g3.Model().Outline(e.back().h2), (std::vector<float>{2, 0.5, 2, -0.5, -2, -0.5, -2, 0.5, 2, 0.5}));

  Mark();
  // An infinite z in P1 and a NaN diameter must each drop their whole taper.
  painter.DrawTaperRect3D(&g3, MakeXYZ(0, 0, kInf), MakeXYZ(0, 0, 8), 1, 4, 2, 3);
  painter.DrawTaperRound3D(&g3, MakeXYZ(0, 0, 0), MakeXYZ(0, 0, 8), std::nanf(""), 1, 8, 3);
  EXPECT_TRUE(Calls3D().empty());
}

// ---- Pin, rod, arrow --------------------------------------------------------------------------------------------

TEST_F(Sketch3DElements, PinRodAndArrow) {
  // A distinct colour shows whether the symbols restore the style. 1193046 below is 0x123456 in
  // decimal.
  painter.SetLineColor3D(nullptr, 0x123456, false);
  Mark();
  // The pin's solid is expected to run from (1, 2, 0) to (1, 2, 5), between the two heights at the
  // point (1, 2).
  painter.DrawPinSymbol3D(&g3, XY{1, 2}, 0, 5, 10);
  EXPECT_EQ(Named("AddSolid"), Calls({"AddSolid(1,2,0,1,2,5,1,1,0)"}));
  EXPECT_EQ(Named("DrawPolygon").size(), 8u);  // two pyramids of four triangles
  const Calls styles = Named("SetStyle");
  ASSERT_EQ(styles.size(), 2u);
  EXPECT_EQ(styles[0], "SetStyle(0,1,16,1,\"Arial\")");
  EXPECT_EQ(styles[1], "SetStyle(1193046,1,16,1,\"Arial\")");  // restored
  EXPECT_EQ(g3.Model().Outline(1)->size(), 56u);  // 28 points, diameter 2
  EXPECT_FLOAT_EQ((*g3.Model().Outline(1))[0], 1.0f);
  // The pyramids' apexes 0.12 s below the centre, at both heights.
  EXPECT_EQ(Named("DrawPolygon")[0].substr(0, 22), "DrawPolygon(3,1,0.8,0,");
  EXPECT_EQ(Named("DrawPolygon")[4].substr(0, 22), "DrawPolygon(3,1,0.8,5,");

  Mark();
  // A negative diameter draws the rod as a bare line, and 0 draws nothing, so one polyline is
  // recorded.
  painter.DrawRod3D(&g3, CTebGerade(CTebPunkt(0, 0, 0), CTebPunkt(0, 0, 3)), -1);
  painter.DrawRod3D(&g3, CTebGerade(CTebPunkt(0, 0, 0), CTebPunkt(0, 0, 3)), 0);  // no diameter: nothing
  EXPECT_EQ(Calls3D(), Calls({"DrawPolyline(2,0,0,0,0,0,3)"}));
  // With a positive diameter, the last element still carries the axis end points.
  painter.DrawRod3D(&g3, CTebGerade(CTebPunkt(1, 0, 0), CTebPunkt(1, 0, 3)), 0.5);
  EXPECT_EQ(Elements().back().points, (std::vector<float>{1, 0, 0, 1, 0, 3}));

  Mark();
  // The arrow switches to its own style, draws, and sends the kept style twice, so the painter's
  // line colour is unchanged.
  painter.DrawArrow3D(&g3, MakeXYZ(1, 2, 3), MakeXYZ(0, 2, -1), 3);
  EXPECT_EQ(Calls3D(), Calls({"SetStyle(4210880,1,16,1,\"Arial\")", "DrawArrow(1,2,3,0,-1,-1,0,1,1,-3,1)",
                              "SetStyle(1193046,1,16,1,\"Arial\")", "SetStyle(1193046,1,16,1,\"Arial\")"}));
  EXPECT_EQ(painter.Style().lineColor, 0x123456);
}

// Every element sketch given a null graph must record no call and add no painter outline.
TEST_F(Sketch3DElements, NullGraphDrawsNothing) {
  const XYZ o = MakeXYZ(0, 0, 0), p = MakeXYZ(1, 1, 1);
  painter.DrawBox3DDimensioned(nullptr, o, p, 0, 1, 1, 1, 1, "w", 1, "h", 1, "d");
  painter.DrawDimensionLine3D(nullptr, o, p, "d");
  painter.DrawPlane3D(nullptr, CTebEbene(CTebPunkt(0, 0, 0), CTebPunkt(1, 0, 0), CTebPunkt(0, 1, 0)), true, true);
  painter.DrawSlopedStrips3D(nullptr, o, p, 2, 5);
  painter.DrawTaperRound3D(nullptr, o, p, 1, 2, 12, 3);
  painter.DrawTaperRect3D(nullptr, o, p, 1, 1, 2, 3);
  painter.DrawPinSymbol3D(nullptr, XY{0, 0}, 0, 1, 1);
  painter.DrawRod3D(nullptr, CTebGerade(CTebPunkt(0, 0, 0), CTebPunkt(0, 0, 3)), 1);
  painter.DrawArrow3D(nullptr, o, p, 1);
  EXPECT_TRUE(painter.Outlines().empty());
  EXPECT_TRUE(g3.Model().Calls().empty());
}

}  // namespace

// ---- Hostile numbers --------------------------------------------------------------------------------------------

namespace {

// Every 3D element sketch and symbol with one kind of number in every place, in the sizes alone and in the
// points alone: no sketch throws (the graph refuses any coordinate that is not finite as a float).
TEST_F(Sketch3DElements, HostileNumbersNeverReachTheGraph) {
  // The values are zero, negative, tiny, just under the float limit, past it, huge, NaN and both
  // infinities.
  const double values[] = {0, -1, 1e-300, 3e38, -3e38, 1e39, -1e300, kNaN, kInf, -kInf};
  for (double v : values) {
    for (int where = 0; where < 3; ++where) {
      SCOPED_TRACE(std::to_string(v) + (where == 0 ? " everywhere" : where == 1 ? " in sizes" : " in points"));
      // where = 0 puts v in sizes and coordinates, 1 puts it in sizes only with coordinates 1, and
      // 2 puts it in coordinates only with sizes 2.
      const double s = where == 2 ? 2.0 : v;  // sizes
      const double c = where == 1 ? 1.0 : v;  // coordinates
      const XYZ p = MakeXYZ(c, 1, c), q = MakeXYZ(2, c, 3);
      const XY a{c, 0}, b{4, c};
      const CTebEbene plane(CTebPunkt(c, 0, 0), CTebPunkt(1, s, 0), CTebPunkt(0, 1, s));
      // These are created for each value and placement and shared by all sketches of that round.
      CPlotvane3D g;
      CPlotvane2D g2d;
      SketchPainter sp;
      // The arrow length in the style also takes the hostile size.
      sp.Style().arrowLength = s;
      const std::pair<const char*, std::function<void()>> sketches[] = {
          {"box", [&] { sp.DrawBox3DDimensioned(&g, p, q, s, s, s, s, s, "w", s, "h", s, "d"); }},
          {"dimension line", [&] { sp.DrawDimensionLine3D(&g, p, q, "d"); }},
          {"diagram",
           [&] { sp.DrawLoadDiagram3D(&g, {{p, float(s)}, {q, 1.0f}}, s, s, MakeXYZ(0, 0, s), "q", s); }},
          {"plane", [&] { sp.DrawPlane3D(&g, plane, false, true); }},
          {"plane as lines", [&] { sp.DrawPlane3D(&g, plane, true, true); }},
          {"strips", [&] { sp.DrawSlopedStrips3D(&g, p, q, 2, 5); }},
          {"round taper", [&] { sp.DrawTaperRound3D(&g, p, q, float(s), 1.0f, 12, 6); }},
          {"rectangular taper", [&] { sp.DrawTaperRect3D(&g, p, q, float(s), float(s), 1.0f, 6); }},
          {"pin", [&] { sp.DrawPinSymbol3D(&g, a, c, s, s); }},
          {"rod", [&] { sp.DrawRod3D(&g, CTebGerade(CTebPunkt(c, 0, 0), CTebPunkt(0, s, 0)), s); }},
          {"arrow", [&] { sp.DrawArrow3D(&g, p, q, s); }},
          {"grid", [&] { SketchDrawGrid3D(&g, p, q, MakeXYZ(s, s, 0), MakeXYZ(0, s, c), 3); }},
          {"lattice", [&] { SketchDrawLattice3D(&g, p, MakeXYZ(s, s, s), 3); }},
          {"bolt", [&] { sp.DrawBolt(&g2d, 20, 1, a, b, s); }},
          {"3D bolt", [&] { sp.DrawBolt3D(&g, 20, 1, p, q, s); }},
          {"face", [&] { SketchDrawFace(&g2d, c, c, s, false, false); }},
          {"3D face", [&] { sp.DrawFace3D(&g, p, s, true, true); }},
          {"support across z", [&] { sp.DrawSupport3D(&g, p, 1, MakeXYZ(0, 0, 1)); }},
          {"support across x", [&] { sp.DrawSupport3D(&g, p, 1, MakeXYZ(1, 0, 0)); }},
          {"round cylinder", [&] { sp.DrawRoundCylinder3D(&g, p, q, s); }},
          {"wall with an opening",
           [&] { sp.DrawBrickWallOpening3D(&g, a, b, c, s, {1, 1}, {2, s}, 1, 2, s, 0.01, 1, 1, 0, s, s, s, 0); }},
          {"wall in the y-z face",
           [&] { sp.DrawBrickWall3D(&g, a, b, c, s, 1, 2, s, 0.01, 0, 1, 1, -1, -1, -1, 1); }},
      };
      // A plotvane::Error from any sketch is reported with its name and the loop goes on, so one
      // run lists every sketch that failed.
      for (const auto& [name, draw] : sketches) {
        try {
          draw();
        } catch (const plotvane::Error& e) {
          ADD_FAILURE() << name << ": " << e.what();
        }
      }
    }
  }
}

}  // namespace

// ---- Picture ----------------------------------------------------------------------------------------------------

namespace {

std::string ReadFile(const std::string& path) {
  // Binary mode keeps the bytes as they are, and the iterator pair copies the whole file. A file
  // that cannot be opened gives an empty string.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A dimensioned box, a taper, a pin, a support, a 3D bolt, a value diagram, a lattice and the face symbol, as
// PNG and SVG; the box shows in its colour, the dimension and diagram texts are written.
TEST_F(Sketch3DElements, PictureOfTheElements) {
  constexpr int kW = 800, kH = 600;
  constexpr int kBox = 0x30A0E0;  // orange
  // The client size is set to the picture size used by the saves and the render below.
  g3.SetClientSize(kW, kH);
  SketchSetBackground3D(&g3, -1);
  SketchSetView3D(&g3, TRUE, TRUE, TRUE);
  painter.SetLineColor3D(&g3, kBox, false);
  painter.DrawBox3DDimensioned(&g3, MakeXYZ(0, 3, 0), MakeXYZ(0, 0, 0), 0.3, 4, 2, 0.5, 4, "4.00 m", 3, "3.00 m", 2,
                               "2.00 m");
  painter.SetLineColor3D(&g3, 0x808080, false);
  painter.DrawTaperRound3D(&g3, MakeXYZ(7, 0, 0), MakeXYZ(7, 4, 0), 2, 0.5, 24, 6);
  painter.DrawPinSymbol3D(&g3, XY{-6, 0}, 0, 3, 2);
  painter.Style().arrowLength = 2;
  painter.DrawSupport3D(&g3, MakeXYZ(0, -2, 6), 1, MakeXYZ(0, 1, 0));  // down: the arrow along -y
  painter.DrawBolt3D(&g3, 20, 1, MakeXYZ(-9, 0, -4), MakeXYZ(-9, 0, -2), 0.5);
  painter.DrawLoadDiagram3D(&g3, {{MakeXYZ(-4, 4, -5), 2}, {MakeXYZ(0, 4, -5), 4}, {MakeXYZ(4, 4, -5), 1}}, 4, 2,
                            MakeXYZ(0, 1, 0), "q = 4 kN/m", -1);
  SketchDrawLattice3D(&g3, MakeXYZ(9, -3, -6), MakeXYZ(3, 3, 3), 2);
  painter.DrawFace3D(&g3, MakeXYZ(3, -9, 0), 3, false, true);

  const std::string dir = SKETCH_ARTIFACT_DIR;
  ASSERT_TRUE(plotvane::SavePng(g3.Model(), kW, kH, dir + "/elements_3d.png"));
  ASSERT_TRUE(plotvane::SaveSvg(g3.Model(), kW, kH, dir + "/elements_3d.svg"));
  const std::string svg = ReadFile(dir + "/elements_3d.svg");
  // Each text is expected as element content, between ">" and "<".
  for (const char* text : {"4.00 m", "3.00 m", "2.00 m", "q = 4 kN/m"})
    EXPECT_NE(svg.find(std::string(">") + text + "<"), std::string::npos) << text;
  const std::vector<uint32_t> pixels = plotvane::RenderImage(g3.Model(), kW, kH);
  ASSERT_EQ(pixels.size(), size_t(kW) * kH);
  int orange = 0, red = 0;
  for (uint32_t p : pixels) {
    // Each pixel is split into red, green and blue from its low three bytes.
    const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
    orange += r > g + 20 && g > b + 40;          // the box's faces (shaded)
    red += r > 120 && g < 90 && b < 90;          // the support arrow and plate in the force colour
  }
  // These thresholds only require that the box and the support visibly show; the bools above each
  // add 0 or 1.
  EXPECT_GT(orange, 3000) << "the box";
  EXPECT_GT(red, 30) << "the support";
}

}  // namespace
