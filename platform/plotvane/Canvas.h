// The drawing surface the graph renderers paint on: device units (pixels), origin top left, y down.
// Colours are 0x00BBGGRR. Texts are code page 1252 bytes; a canvas converts them where it needs to.
#pragma once

#include <span>
#include <string_view>

#include "platform/win/windef.h"

namespace plotvane {

struct PointD {
  double x = 0, y = 0;
};

// Line kinds: 0 solid, 1 dashed, 2 dotted, 3 dash-dot, 4 invisible (nothing is stroked); others solid.
struct Stroke {
  COLORREF colour = 0;
  double width = 1;
  int dash = 0;
};

// Fill styles: 0 solid, 1 horizontal hatch, 2 vertical hatch, 3 none, 4 diagonal "/" hatch, 5 diagonal "\"
// hatch, 6 cross hatch, 7 diagonal cross hatch; others solid.
struct Fill {
  COLORREF colour = 0;
  int style = 0;
};

inline constexpr int kLineSolid = 0, kLineDashed = 1, kLineDotted = 2, kLineDashDot = 3, kLineNone = 4;
inline constexpr int kFillSolid = 0, kFillHorizontal = 1, kFillVertical = 2, kFillNone = 3, kFillDiagonalUp = 4,
                     kFillDiagonalDown = 5, kFillCross = 6, kFillDiagonalCross = 7;

class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual void BeginPage(int w, int h, COLORREF background) = 0;
  virtual void Line(double x1, double y1, double x2, double y2, const Stroke& stroke) = 0;
  virtual void Polyline(std::span<const PointD> points, const Stroke& stroke) = 0;
  // Either may be null: no outline, no fill.
  virtual void Polygon(std::span<const PointD> points, const Stroke* stroke, const Fill* fill) = 0;
  virtual void Ellipse(double cx, double cy, double rx, double ry, const Stroke* stroke, const Fill* fill) = 0;
  // Angles in degrees counterclockwise on screen (y up), from a0 to a1.
  virtual void Arc(double cx, double cy, double r, double a0, double a1, const Stroke& stroke) = 0;
  // (x, y) is the left end of the text's baseline; the text turns counterclockwise about it by angleDeg.
  // pixelHeight is the em size. A background fills the text's box first.
  virtual void Text(double x, double y, double angleDeg, double pixelHeight, std::string_view cp1252,
                    COLORREF colour, const Fill* background) = 0;
  // The advance width of a text at the given em size, in device units.
  virtual double TextWidth(double pixelHeight, std::string_view cp1252) = 0;
  virtual void EndPage() = 0;
};

}  // namespace plotvane
