// The model behind the 3D graph control: polylines, polygons, solids swept from registered outlines, loads,
// diagrams, dimensions, texts and arrows, each with the style in force; background, view, axes, axis titles,
// the context menu, the last triangulation and, when switched on, a log of every dispatch call.
//
// Points are float triples (x, y, z). Outlines are x, y pairs registered by AddOutline under the handles 1, 2, ...
// (Clear forgets them). AddSolid names two outlines by handle; a negative handle is the same outline with the solid
// flag off (drawn as a wireframe), kept with its sign in the element; an unknown handle is refused.
// View: SetView(x, y, z) puts the eye along the direction whose components are 1 for each TRUE argument and 0
// otherwise, looking at the scene's centre; all FALSE gives the isometric direction (1, 1, 1). The y axis points
// up on the screen, except when the eye looks straight down the y axis (0, 1, 0): then -z points up, x to the right.
// Refusals: a count below 0 or beyond kMaxCount, a null array with a count above 0, a non-finite coordinate and an
// unknown outline handle throw plotvane::Error and change nothing. A null text counts as "".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/plotvane/Plotvane.h"
#include "platform/plotvane/Triangulation.h"

namespace plotvane {

struct Element3D {
  enum class Kind { Polyline, Polygon, Solid, PointLoad, LineLoad, Diagram, Dimension, Text, Arrow };
  Kind kind = Kind::Polyline;
  // Points (x, y, z each):
  //   Polyline, Polygon: the points; Solid: p1, p2; PointLoad: point, direction; LineLoad: p1, p2, direction;
  //   Diagram: the n points; Dimension: the four points; Text: the point; Arrow: point, d1, d2.
  std::vector<float> points;
  // Further numbers in call order: Solid {f}; PointLoad {length, f}; LineLoad {a, b, c, the long};
  //   Diagram {dx, dy, dz, size, value0 .. value(n-1)}; Arrow {length}.
  std::vector<float> v;
  std::string text, text2;
  int32_t colour = 0;  // the style's colour in force
  BOOL flag = FALSE;   // the style's flag in force; Arrow: its own BOOL argument
  BOOL filled = FALSE;  // Polygon: the filled argument; Solid: TRUE when both handles are positive
  int32_t h1 = 0, h2 = 0;  // Solid: the outline handles as given (sign kept)
  // The style's text settings in force.
  std::string font;
  short size = 0;
  float height = 0;
};

struct Style3D {
  int32_t colour = 0;
  BOOL flag = TRUE;
  std::string font;
  short size = 0;
  float height = 0;
};

struct Axes3D {
  bool set = false;
  std::array<float, 3> origin{}, x{}, y{}, z{};
  BOOL flag = FALSE;
};

struct AxisTitles3D {
  BOOL on = FALSE;
  std::string x, y, z;
};

class Model3D {
 public:
  Model3D() = default;

  // Dispatch operations (ids in comments).
  void Clear();                                                       // 1: elements, outlines, menu entries
  void SetBackground(int32_t colour);                                 // 12
  void SetView(BOOL x, BOOL y, BOOL z);                               // 23
  void DrawPolyline(short n, const float* xyz);                       // 2
  void DrawPolygon(short n, const float* xyz, BOOL filled);           // 3
  void SetAxes(const float* origin, const float* x, const float* y, const float* z, BOOL flag);  // 11
  int32_t AddOutline(int32_t n, const float* xy);                     // 5: n points; returns the handle
  void AddSolid(const float* p1, const float* p2, int32_t h1, int32_t h2, float f);  // 6
  void DrawPointLoad3D(const float* p, const float* dir, float length, float f, LPCTSTR text);  // 13
  void DrawLineLoad3D(const float* p1, const float* p2, const float* dir, float a, float b, float c, int32_t k,
                      LPCTSTR text1, LPCTSTR text2);  // 14
  void DrawDiagram3D(int32_t n, const float* xyz, const float* dir, float size, const float* values,
                     LPCTSTR text);  // 15
  void DrawDimension3D(const float* p1, const float* p2, const float* p3, const float* p4, LPCTSTR text);  // 18
  void SetStyle(int32_t colour, BOOL flag, LPCTSTR font, short size, float height);  // 16: for later elements
  void DrawText(const float* p, LPCTSTR text);                                      // 17
  void DrawArrow(const float* p, const float* d1, const float* d2, float length, BOOL flag);  // 22
  void AddMenuItem(LPCTSTR text, int32_t id, BOOL enabled, BOOL checked);           // 36
  void SetAxisTitles(BOOL on, LPCTSTR x, LPCTSTR y, LPCTSTR z);                      // 38
  // 39: triangulates the outline of n points and keeps the result; returns its float count (nine per
  // triangle), 0 for an outline that gives none (the reason in LastTriangulationError()).
  int32_t Triangulate(int32_t n, const float* xyz);
  void GetTriangles(float* out);  // 40: copies the last result

  // State.
  const std::vector<Element3D>& Elements() const { return elements_; }
  // The points of outline |handle|; nullptr for an unknown handle.
  const std::vector<float>* Outline(int32_t handle) const;
  std::vector<MenuItem> MenuItems() const { return menu_; }
  const Style3D& Style() const { return style_; }
  int32_t Background() const { return background_; }
  const std::array<BOOL, 3>& View() const { return view_; }
  // The unit vector from the scene towards the eye (see the view above).
  std::array<double, 3> ViewDirection() const;
  const Axes3D& Axes() const { return axes_; }
  const AxisTitles3D& AxisTitles() const { return axisTitles_; }
  const std::vector<float>& Triangles() const { return triangles_; }
  TriangulationError LastTriangulationError() const { return triangulationError_; }

  // The call log (off by default); LogCall records a call the wrapper handles itself (SaveBitmap).
  void EnableCallLog(bool on) { logOn_ = on; }
  const std::vector<Call>& Calls() const { return calls_; }
  void LogCall(int dispid, const char* name, std::vector<double> numbers, std::vector<std::string> texts);

 private:
  Element3D& Add(Element3D::Kind kind, std::vector<float> points);

  std::vector<Element3D> elements_;
  std::vector<std::vector<float>> outlines_;
  std::vector<MenuItem> menu_;
  std::vector<Call> calls_;
  Style3D style_;
  int32_t background_ = 0xFFFFFF;
  std::array<BOOL, 3> view_{FALSE, FALSE, FALSE};
  Axes3D axes_;
  AxisTitles3D axisTitles_;
  std::vector<float> triangles_;
  TriangulationError triangulationError_ = TriangulationError::None;
  bool logOn_ = false;
};

}  // namespace plotvane
