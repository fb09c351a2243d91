// The model behind the 2D graph control: the elements drawn with the pen, object and text background in force,
// the world window, the titles, the context menu and, when switched on, a log of every dispatch call.
//
// Objects: SetTextBackground (dispatch id 21) begins an object; the elements that follow carry its id and mode
// (mode 3: the object can be dragged). Mode 2 also fills the background of later texts with the colour given as
// the first argument; mode 0 turns the background off. SetElementPen (id 37) re-pens every element of an object.
// World window: SetWorld with four zeros makes it automatic, the extents of the geometric elements (titles
// excluded); ZoomToFit makes it automatic as well.
// Refusals: a count below 0 or beyond kMaxCount, a null array with a count above 0 and a non-finite number
// throw plotvane::Error and change nothing. A null text counts as "".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/plotvane/Plotvane.h"

namespace plotvane {

struct Element2D {
  enum class Kind { Line, Rectangle, Polygon, Text, LeaderText, Dimension, PointLoad, LineLoad, Arc, Point, Title,
                    ForceArrow };
  Kind kind = Kind::Line;
  // The numeric arguments in call order (floats widened); a polygon holds x0, y0, x1, y1, ...
  std::vector<double> v;
  std::string text, text2;
  short s1 = 0, s2 = 0;  // dimension: the two shorts; title: position and font size
  BOOL b = FALSE;        // dimension and force arrow: the flag
  Pen pen;
  int32_t objectId = 0, objectMode = 0;
  int32_t textBackground = -1;  // -1 none, else the colour
};

class Model2D {
 public:
  Model2D() = default;

  // Dispatch operations (ids in comments).
  // 1: elements, titles and menu entries go, and so does the object in force (object 0, mode 0, no text
  // background); the pen and the world window stay.
  void Clear();
  void Redraw();                                             // 55
  void ZoomToFit();                                          // 15: the world window becomes automatic
  void SetAutoScale(BOOL on);                                // 2
  void SetDisplayFlag(BOOL on);                              // 17
  void DrawLine(double x1, double y1, double x2, double y2);       // 3
  void DrawRectangle(double x1, double y1, double x2, double y2);  // 6
  void DrawPolygon(int32_t n, const double* xs, const double* ys);  // 5: closed
  void DrawText(double x, double y, double angle, double height, LPCTSTR text);  // 7: angle in degrees
  void DrawLeaderText(double px, double py, double tx, double ty, double angle, double height,
                      LPCTSTR text);  // 9
  void DrawDimension(double x1, double y1, double x2, double y2, double e, double f, double g, double h,
                     LPCTSTR text, short s1, BOOL b, short s2);  // 11
  void SetTextBackground(int32_t value, int32_t mode);  // 21: begins object `value` with `mode`
  void DrawPointLoad(float x, float y, float a, float b, float c, LPCTSTR text);  // 22
  void DrawLineLoad(float x1, float y1, float x2, float y2, float dx, float dy, float o1, float o2, LPCTSTR text1,
                    LPCTSTR text2);  // 23
  void DrawArc(double cx, double cy, double sx, double sy, double ex, double ey);  // 24: start == end: circle
  void DrawPoint(double x, double y, double size);                                 // 29
  void DrawTitle(LPCTSTR text, short position, short size);  // 30; replaces the title at that position
  double GetTextWidth(double height, LPCTSTR text);                                // 31: world units
  void SetWorld(double x1, double y1, double x2, double y2);                       // 34: all 0 = automatic
  void GetWorld(double* x1, double* y1, double* x2, double* y2);                    // 51: the effective window
  void SetPen(int32_t colour, int32_t kind, int32_t fill, BOOL flag);              // 35: for later elements
  void SetElementPen(int32_t element, int32_t colour, int32_t kind, int32_t fill);  // 37: re-pens object
  void DrawForceArrow(double x, double y, double dx, double dy, double head, double anchor, double c,
                      BOOL b);                                                      // 45
  void AddMenuItem(LPCTSTR text, int32_t id, BOOL enabled, BOOL checked);           // 53

  // State.
  const std::vector<Element2D>& Elements() const { return elements_; }
  std::vector<MenuItem> MenuItems() const { return menu_; }
  const Pen& CurrentPen() const { return pen_; }
  int32_t CurrentObject() const { return object_; }
  int32_t CurrentMode() const { return mode_; }
  int32_t TextBackground() const { return textBackground_; }
  BOOL DisplayFlag() const { return displayFlag_; }
  BOOL AutoScale() const { return autoScale_; }
  // The world window as set (all zeros: automatic).
  void GetSetWorld(double& x1, double& y1, double& x2, double& y2) const;

  // The extents of the geometric elements (titles excluded); false when there are none.
  bool Extents(double& x1, double& y1, double& x2, double& y2) const;
  // SetWorld's window, or the extents when it is automatic ((0, 0, 0, 0) without elements).
  void GetEffectiveWorld(double& x1, double& y1, double& x2, double& y2) const;
  // The object id of the topmost (last drawn) element within tolerance of a world point; -1 for none. Closed
  // shapes (rectangles, polygons, text boxes, line-load areas) are hit inside as well; titles never.
  int HitTest(double wx, double wy, double tolerance) const;
  // Moves every element of object id by (dx, dy) when the object is movable (mode 3).
  void MoveObject(int32_t id, double dx, double dy);

  // The call log (off by default); LogCall records a call the wrapper handles itself (SaveMetafile).
  void EnableCallLog(bool on) { logOn_ = on; }
  const std::vector<Call>& Calls() const { return calls_; }
  void LogCall(int dispid, const char* name, std::vector<double> numbers, std::vector<std::string> texts);

 private:
  Element2D& Add(Element2D::Kind kind, std::vector<double> v);

  std::vector<Element2D> elements_;
  std::vector<MenuItem> menu_;
  std::vector<Call> calls_;
  Pen pen_;
  int32_t object_ = 0, mode_ = 0, textBackground_ = -1;
  BOOL displayFlag_ = FALSE, autoScale_ = TRUE;
  double world_[4] = {0, 0, 0, 0};
  bool logOn_ = false;
};

}  // namespace plotvane
