// Drawing a 2D graph model on a canvas. The model's world window (set, or the extents of its elements when
// none is set) is fitted into the client at one scale for x and y, centred, inside a small margin; world y
// points up.
#pragma once

#include "platform/plotvane/Canvas.h"

namespace plotvane {

class Model2D;

// The world-to-device mapping of a client of w x h pixels.
struct WorldToDevice {
  double scale = 1;       // pixels per world unit
  double originX = 0;     // device x of world x = 0
  double originY = 0;     // device y of world y = 0
  PointD ToDevice(double wx, double wy) const { return {originX + wx * scale, originY - wy * scale}; }
  PointD ToWorld(double dx, double dy) const { return {(dx - originX) / scale, (originY - dy) / scale}; }
};

// Pixels left free on each side of the fitted world window.
inline constexpr int kMargin2D = 8;

// The mapping that fits the world (x1, y1)-(x2, y2) into w x h; an empty extent shows one unit about it.
WorldToDevice FitWorld(double x1, double y1, double x2, double y2, int w, int h);
// The mapping the model is drawn with (its effective world window).
WorldToDevice MappingOf(const Model2D& model, int w, int h);

// Draws the whole page on white: the elements in order, each with its pen, then the titles. The pen: line kind
// 0 solid, 1 dashed, 2 dotted, 3 dash-dot, 4 invisible (no line), other kinds solid; the flag TRUE draws lines
// two pixels wide (the highlight pass of a sketch), FALSE one pixel. Fill style 0 fills closed shapes (rectangles,
// polygons, circles, solid force arrows, load trapezoids) in the pen colour, 3 leaves them empty, 1 horizontal,
// 2 vertical, 4 "/", 5 "\", 6 cross and 7 diagonal cross hatching; others fill solid. Texts take the pen colour
// and the object's text background. Titles are black, font size in pixels (12 when not above 0), placed like the
// keys of a numeric keypad: 7 8 9 along the top, 4 5 6 across the middle, 1 2 3 along the bottom (others: 5).
void Render(const Model2D& model, Canvas& canvas, int w, int h);

}  // namespace plotvane
