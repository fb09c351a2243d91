// The 2D graph control's own symbols, drawn in world units through a world-to-device mapping:
//
// - Dimension line (x1, y1)-(x2, y2), e, f, g, h, text, marks, flag, option: the dimension line joins the two
//   points; (e, f) is the side it lies on, seen from the measured object (only its direction counts; (0, 0) is
//   the left of the direction from the first to the second point). Extension lines (option 0; any other option
//   leaves them out) cross the dimension line at both ends, reaching one mark size beyond it and two mark sizes
//   back towards the object. Marks at both ends, h (the mark size) long: 1 arrow heads pointing at the ends,
//   2 oblique ticks at 45 degrees, 0 none, others arrow heads. The text, at height g, is centred above the line
//   as it is read; flag FALSE turns it with the line (read from below or from the right), TRUE keeps it level.
//   An empty text shows the measured length with two decimals.
// - Leader text (px, py) to (tx, ty), angle, height: a dot at the point, a line from it to (tx, ty) where the
//   text starts (left end of its baseline, turned by the angle) and a shelf line under the text.
// - Force arrow (x, y), (dx, dy), head, anchor, -, solid: the arrow runs along (dx, dy) with the length of that
//   vector; anchor 0 puts the tip at the point, -1 the tail, 1 (any other value) the middle. head is the head
//   length (-1 or any value not above 0: a third of the arrow, at most the whole arrow). solid TRUE draws the
//   arrow as one closed outline (shaft a tenth of the length wide, head two fifths of its length wide), filled
//   by the pen; FALSE draws a line with a filled head.
// - Point load (x, y), (dx, dy), o, text: the load acts along (dx, dy); the arrow's tip stops |(dx, dy)| short of
//   the point (the gap), its tail lies o from the point; the text sits beyond the tail. Filled head in the pen
//   colour, a fifth of the arrow long.
// - Line load (x1, y1)-(x2, y2), (dx, dy), o1, o2, text1, text2: a trapezoid beside the element on the side the
//   load comes from, from the gap |(dx, dy)| out to the ordinates o1 and o2 at the two ends; filled with a light
//   tint of the pen colour (fill style 0), hatched (other styles) or left empty (3); arrows along the load inside
//   it, tips on the gap line; text1 beyond the first ordinate, text2 beyond the second.
// - Arc centre, start, end: counterclockwise from start to end about the centre with the radius of the start
//   point; start equal to end is a full circle, filled by the pen.
// - Point (x, y), size: a disc of diameter size, at least three pixels across.
// Load texts are drawn 12 pixels high; every other text at its world height.
#pragma once

#include <string_view>

#include "platform/plotvane/Canvas.h"
#include "platform/plotvane/Render2D.h"

namespace plotvane {

// What a symbol draws with: the mapping, the pen as stroke and fill, the text colour and background.
struct SymbolContext {
  Canvas& canvas;
  const WorldToDevice& map;
  Stroke stroke;
  const Fill* fill = nullptr;  // the pen's fill; nullptr for none
  COLORREF textColour = 0;
  const Fill* textBackground = nullptr;
};

inline constexpr double kLoadTextPixels = 12;

void DrawDimensionSymbol(const SymbolContext& c, double x1, double y1, double x2, double y2, double e, double f,
                         double textHeight, double markSize, std::string_view text, int marks, bool level,
                         int option);
void DrawLeaderSymbol(const SymbolContext& c, double px, double py, double tx, double ty, double angle,
                      double height, std::string_view text);
void DrawForceArrowSymbol(const SymbolContext& c, double x, double y, double dx, double dy, double head,
                          double anchor, bool solid);
void DrawPointLoadSymbol(const SymbolContext& c, double x, double y, double dx, double dy, double o,
                         std::string_view text);
void DrawLineLoadSymbol(const SymbolContext& c, double x1, double y1, double x2, double y2, double dx, double dy,
                        double o1, double o2, std::string_view text1, std::string_view text2);
void DrawArcSymbol(const SymbolContext& c, double cx, double cy, double sx, double sy, double ex, double ey);
void DrawPointSymbol(const SymbolContext& c, double x, double y, double size);
// A text at world height, (x, y) the left end of its baseline, turned counterclockwise by angle degrees.
void DrawWorldText(const SymbolContext& c, double x, double y, double angle, double height, std::string_view text);

}  // namespace plotvane
