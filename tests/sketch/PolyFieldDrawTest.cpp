// Drawing polygon fields into the 3D graph (filled, as edges, coloured per polygon), the errors of the graph
// that stay inside, and the triangulation through the graph.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "SketchTestSupport.h"
#include "geometry/PointListHelpers.h"
#include "platform/win/winplat_msgbox.h"
#include "platform/win/winuser.h"
#include "sketch/PolyField.h"

namespace {

using sketchtest::Calls;
using sketchtest::SketchTest;

const XYZVector kTriangle{MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(0, 1, 0)};
const XYZVector kClosedTriangle{MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(0, 1, 0), MakeXYZ(0, 0, 0)};

class PolyFieldDraw : public SketchTest {};

TEST_F(PolyFieldDraw, FilledWithAndWithoutColour) {
  CPolyField plain(&g3);
  plain.Add(kTriangle);
  plain.Add(XYZVector{});  // skipped
  Mark();
  plain.Draw();
  EXPECT_EQ(Calls3D(), Calls({"DrawPolygon(3,0,0,0,1,0,0,0,1,0,1)"}));  // no style of its own

  CPolyField coloured(nullptr, 0x123456, true);
  coloured.Add(kTriangle);
  coloured.Add(kClosedTriangle);
  Mark();
  coloured.Draw(&g3);  // into the graph given, not its own
  EXPECT_EQ(Calls3D(), Calls({"SetStyle(1193046,1,0,0,\"\")", "DrawPolygon(3,0,0,0,1,0,0,0,1,0,1)",
                              "DrawPolygon(4,0,0,0,1,0,0,0,1,0,0,0,0,1)"}));
  CPolyField empty(&g3, 0x123456, true);
  Mark();
  empty.Draw();
  EXPECT_TRUE(Calls3D().empty());  // not even the style
}

TEST_F(PolyFieldDraw, Edges) {
  CPolyField field(&g3, 0x0000FF, false);
  field.Add(kClosedTriangle);  // closed: three edges
  field.Add(kTriangle);        // open: two, the closing edge not drawn
  field.Add(XYZVector{MakeXYZ(5, 5, 5)});
  Mark();
  field.Draw(nullptr, true, false);
  EXPECT_EQ(Calls3D(), Calls({"SetStyle(255,0,0,0,\"\")", "DrawPolyline(2,0,0,0,1,0,0)", "DrawPolyline(2,1,0,0,0,1,0)",
                              "DrawPolyline(2,0,1,0,0,0,0)", "DrawPolyline(2,0,0,0,1,0,0)",
                              "DrawPolyline(2,1,0,0,0,1,0)"}));
}

TEST_F(PolyFieldDraw, ColouredPerPolygon) {
  CPolyField field(&g3, 0x123456, true);
  for (int i = 0; i < 10; ++i) field.Add(i == 3 ? XYZVector{} : kTriangle);
  Mark();
  field.DrawColoured();
  const Calls calls = Calls3D();
  ASSERT_EQ(calls.size(), 19u);  // ten styles, nine polygons (the empty one only sets its style)
  EXPECT_EQ(calls[0], "SetStyle(128,1,0,0,\"\")");
  EXPECT_EQ(calls[6], "SetStyle(4243648,1,0,0,\"\")");  // polygon 3, empty: its style 0x40C0C0, no polygon
  EXPECT_EQ(calls[7], "SetStyle(25780,1,0,0,\"\")");    // polygon 4: 0x0064B4
  EXPECT_EQ(calls[17], "SetStyle(128,1,0,0,\"\")");      // the tenth starts the palette again
}

// Errors of the graph stay inside the drawing: a polygon the graph refuses is skipped, the rest drawn.
TEST_F(PolyFieldDraw, GraphErrorsStayInside) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  CPolyField field(&g3, CPolyField::kNoColour, true);
  field.Add(XYZVector{MakeXYZ(0, 0, nan), MakeXYZ(1, 0, 0), MakeXYZ(0, 1, 0)});
  field.Add(XYZVector(40000, MakeXYZ(1, 1, 1)));  // more points than the graph takes
  field.Add(XYZVector{MakeXYZ(1e39, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(0, 1, 0)});  // beyond a float
  field.Add(kTriangle);
  winplat::ClearMessageBoxLog();
  winplat::SetMessageBoxEcho(false);
  EXPECT_NO_THROW(field.Draw());
  EXPECT_NO_THROW(field.Draw(nullptr, true, false));
  EXPECT_NO_THROW(field.DrawColoured());
  EXPECT_TRUE(winplat::GetMessageBoxLog().empty());  // silently without showErrors
  const auto polygons = [&] {
    int n = 0;
    for (const auto& e : g3.Model().Elements()) n += e.kind == plotvane::Element3D::Kind::Polygon;
    return n;
  };
  EXPECT_EQ(polygons(), 2);  // the good triangle, filled and coloured
  CPolyField triangles(field);
  EXPECT_EQ(triangles.Triangulate(), 1);
  for (const plotvane::Call& call : g3.Model().Calls())
    for (double n : call.numbers) EXPECT_TRUE(std::isfinite(n)) << call.ToString();  // nothing reached the graph

  field.Draw(nullptr, false, true);
  const auto boxes = winplat::GetMessageBoxLog();
  winplat::SetMessageBoxEcho(true);
  ASSERT_EQ(boxes.size(), 6u);  // per refused polygon: the message and the polygon's listing
  EXPECT_EQ(boxes[0].text,
            "DEBUG-MESSAGE: CPolyField::Draw(..) ==> Fehler in der Methode DrawPolygonPtr bei Polygon Nr. 0\n"
            "Nachfolgend das Polygon!");
  EXPECT_EQ(boxes[0].type & MB_ICONERROR, static_cast<UINT>(MB_ICONERROR));
  EXPECT_NE(boxes[2].text.find("Polygon Nr. 1\n"), std::string::npos);
  EXPECT_NE(boxes[4].text.find("Polygon Nr. 2"), std::string::npos);
}

TEST_F(PolyFieldDraw, GraphWhoseWindowIsGone) {
  CPlotvane3D graph;
  ASSERT_TRUE(graph.CreateEx(0, "STATIC", "", WS_POPUP, 0, 0, 100, 50, nullptr, nullptr));
  ASSERT_TRUE(graph.DestroyWindow());
  CPolyField field(&graph, 0x123456, true);
  field.Add(kTriangle);
  EXPECT_NO_THROW(field.Draw());
  EXPECT_NO_THROW(field.Draw(nullptr, true, true));
  EXPECT_NO_THROW(field.DrawColoured());
  EXPECT_EQ(field.Triangulate(), 0);  // nothing the graph can triangulate
}

struct TriangulateCase {
  const char* rule;
  XYZVector polygon;
  int triangles;
};

TEST_F(PolyFieldDraw, TriangulationOfASquareAndOfDegeneratePolygons) {
  const XYZ a = MakeXYZ(0, 0, 0), b = MakeXYZ(2, 0, 0), c = MakeXYZ(2, 2, 0), d = MakeXYZ(0, 2, 0);
  const TriangulateCase cases[] = {
      {"a square: two triangles", {a, b, c, d}, 2},
      {"a closed square: the repeat removes the first point", {a, b, c, d, a}, 2},
      {"repeats within the tolerance are removed", {a, b, MakeXYZ(2, 0.00005, 0), c, d}, 2},
      {"two distinct points are dropped", {a, b, a, b}, 0},
      {"one point repeated shrinks to nothing", {a, a, a}, 0},
      {"one point", {a}, 0},
      {"no point", {}, 0},
      {"collinear points enclose nothing", {a, MakeXYZ(1, 0, 0), b}, 0},
      {"a NaN point gives no triangles", {a, b, MakeXYZ(std::nan(""), 1, 0)}, 0},
      {"a bow tie crosses itself", {a, c, b, d}, 0},
  };
  for (const TriangulateCase& t : cases) {
    SCOPED_TRACE(t.rule);
    CPolyField field(&g3);
    field.Add(t.polygon);
    EXPECT_EQ(field.Triangulate(), t.triangles);
    EXPECT_TRUE(field.IsTriangulated());
    double area = 0;
    for (const XYZVector& tri : field.Polygons()) {
      ASSERT_EQ(tri.size(), 4u);  // closed: the first corner again
      EXPECT_EQ(tri[3].x, tri[0].x);
      EXPECT_EQ(tri[3].y, tri[0].y);
      EXPECT_EQ(tri[3].z, tri[0].z);
      area += std::fabs((tri[1].x - tri[0].x) * (tri[2].y - tri[0].y) - (tri[2].x - tri[0].x) * (tri[1].y - tri[0].y)) / 2;
    }
    EXPECT_NEAR(area, t.triangles ? 4.0 : 0.0, 1e-4);
  }
  CPolyField empty;
  EXPECT_EQ(empty.Triangulate(), 0);
  EXPECT_TRUE(empty.IsTriangulated());

  // The triangles of all polygons in order; the field's own graph when it was given none.
  CPolyField field;
  field.Add(XYZVector{a, b, c, d});
  field.Add(XYZVector{a, b});
  field.Add(kTriangle);
  EXPECT_EQ(field.Triangulate(), 3);
  EXPECT_EQ(field.Polygons()[2][1].x, 1);
}

}  // namespace
