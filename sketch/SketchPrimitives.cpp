// The painter's 2D primitives: lines, filled shapes, arrows, force arrows, angle marks, dimensions, the axis
// symbol, texts and the brick pattern.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "env/TextFunctions.h"
#include "geometry/EngineeringFunctions.h"
#include "geometry/PointListHelpers.h"
#include "platform/plotvane/CPlotvane2D.h"
#include "sketch/SketchFree.h"
#include "sketch/SketchPainter.h"

namespace {

constexpr int kHighlightPen = 0xC04040;
constexpr int kAxisSymbolGrey = 0x808080;
// A brick pattern of more cells than this is not drawn cell by cell (background and border only).
constexpr double kMaxBrickCells = 250000.0;

// The triangular head at the tip (x, y) pointing in the direction theta: length back along the shaft,
// halfWidth to each side.
XYVector HeadPoints(double x, double y, double theta, double length, double halfWidth) {
  // Each base corner lies length back from the tip along theta and halfWidth to either side of the
  // shaft. For theta 0, tip (10, 0), length 3 and halfWidth 1, the corners are (7, -1) and (7, 1).
  const double c = std::cos(theta), s = std::sin(theta);
  return {XY{x, y}, XY{x - length * c + halfWidth * s, y - length * s - halfWidth * c},
          XY{x - length * c - halfWidth * s, y - length * s + halfWidth * c}};
}

void BeginBackground(CPlotvane2D* wnd, int colour) {
  // A colour of 0 means no background, so the call is skipped and the graph's current text
  // background is left as it is.
  if (colour != 0) wnd->SetTextBackground(colour, 2);
}

// Coordinates of a polygon as the two arrays the graph takes. The graph refuses counts beyond its limit;
// a list longer than any int32 count is passed on as that refused count.
void PolygonToGraph(CPlotvane2D* wnd, const XYVector& points) {
  // The graph takes separate x and y arrays, so the points are copied out first.
  std::vector<double> xs(points.size()), ys(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    xs[i] = points[i].x;
    ys[i] = points[i].y;
  }
  const size_t limit = static_cast<size_t>(std::numeric_limits<int32_t>::max());
  wnd->DrawPolygon(static_cast<int32_t>(std::min(points.size(), limit)), xs.data(), ys.data());
}

}  // namespace

// ---- Lines and shapes -------------------------------------------------------------------------------------------

void SketchDrawLine(CPlotvane2D* wnd, double x1, double y1, double x2, double y2) {
  // A null window is ignored here, as in every primitive below.
  if (wnd) wnd->DrawLine(x1, y1, x2, y2);
}

void SketchDrawPolyline(CPlotvane2D* wnd, XYVector points) {
  if (!wnd) return;
  // Draws one segment per pair of neighbouring points and does not close the shape. With fewer
  // than two points nothing is drawn.
  for (size_t i = 1; i < points.size(); ++i)
    wnd->DrawLine(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
}

void SketchPainter::DrawParabola(CPlotvane2D* wnd, double x1, double y1, double x2, double y2, double x3, double y3,
                                 int n) {
  if (!wnd) return;
  XYVector points;
  // The n points produced by AppendParabolaPoints are joined as an open polyline.
  AppendParabolaPoints(XY{x1, y1}, XY{x2, y2}, XY{x3, y3}, n, points);
  SketchDrawPolyline(wnd, std::move(points));
}

void SketchPainter::DrawFilledPolygon(CPlotvane2D* wnd, XYVector points) {
  if (!wnd || points.empty()) return;
  // Two passes share the same outline. First the fill is drawn with fillColor, unless fillStyle is
  // 3. Then the outline is drawn on top with lineColor and style 3. Nothing re-applies the stored
  // style afterwards, so the outline pen stays selected.
  if (current_.fillStyle != 3) {
    wnd->SetPen(current_.fillColor, current_.lineKind, current_.fillStyle, current_.penFlag);
    PolygonToGraph(wnd, points);
  }
  wnd->SetPen(current_.lineColor, current_.lineKind, 3, current_.penFlag);
  PolygonToGraph(wnd, points);
}

void SketchPainter::DrawFilledRectangle(CPlotvane2D* wnd, double x1, double y1, double x2, double y2) {
  if (!wnd) return;
  if (current_.fillStyle != 3) {
    wnd->SetPen(current_.fillColor, current_.lineKind, current_.fillStyle, current_.penFlag);
    wnd->DrawRectangle(x1, y1, x2, y2);
  }
  wnd->SetPen(current_.lineColor, current_.lineKind, 3, current_.penFlag);
  wnd->DrawRectangle(x1, y1, x2, y2);
  // Re-selects the stored style after the two pass-specific pens.
  ApplyStyle2D(wnd);
}

void SketchPainter::DrawFilledCircle(CPlotvane2D* wnd, double cx, double cy, double diameter) {
  if (!wnd) return;
  // ex is the point one radius to the right of the centre. It serves as both the start and the end
  // of the arc.
  const double ex = cx + diameter / 2;
  // Unlike the polygon and rectangle, the fill pass here runs even when fillStyle is 3.
  wnd->SetPen(current_.fillColor, current_.lineKind, current_.fillStyle, current_.penFlag);
  wnd->DrawArc(cx, cy, ex, cy, ex, cy);
  wnd->SetPen(current_.lineColor, current_.lineKind, 3, current_.penFlag);
  wnd->DrawArc(cx, cy, ex, cy, ex, cy);
  ApplyStyle2D(wnd);
}

void SketchPainter::DrawCircle(CPlotvane2D* wnd, double cx, double cy, double diameter) {
  // Goes through the filled version, so the current fill settings apply.
  DrawFilledCircle(wnd, cx, cy, diameter);
}

// ---- Arrows -----------------------------------------------------------------------------------------------------

void SketchPainter::DrawArrow(CPlotvane2D* wnd, double x1, double y1, double x2, double y2, double headLength,
                              int backgroundColour) {
  if (!wnd) return;
  double dy = y2 - y1;
  // A difference that rounds to 0 at four decimals becomes 0.0001, so AtanRatio never sees an
  // exact zero.
  if (RoundDecimals(dy, 4) == 0.0) dy = 0.0001;
  double dx = x2 - x1;
  double base = 0.0;
  // A leftward shaft (dx < 0) adds pi to the angle. A vertical shaft gets dx = 0.0001 and keeps
  // base 0.
  if (RoundDecimals(dx, 4) == 0.0)
    dx = 0.0001;
  else if (dx < 0)
    base = kGeoPi;
  const double theta = AtanRatio(dx, dy) + base;
  // The head is a third of its length wide to each side, so two thirds of its length wide in all.
  XYVector head = HeadPoints(x2, y2, theta, headLength, headLength / 3.0);
  if (backgroundColour != 0) {
    wnd->SetTextBackground(backgroundColour, 2);
    // With a background colour, the shaft uses the highlight pen. The background is cleared and
    // the style re-applied at the end.
    wnd->SetPen(kHighlightPen, 0, 3, TRUE);
  }
  wnd->DrawLine(x1, y1, x2, y2);
  DrawFilledPolygon(wnd, std::move(head));
  if (backgroundColour != 0) {
    wnd->SetTextBackground(0, 0);
    ApplyStyle2D(wnd);
  }
}

void SketchPainter::DrawArrowHead(CPlotvane2D* wnd, XY tip, double angleDegrees, double headLength,
                                  double headWidth) {
  if (!wnd) return;
  // HeadPoints takes half the width, hence headWidth / 2.
  DrawFilledPolygon(wnd, HeadPoints(tip.x, tip.y, DegToRad(angleDegrees), headLength, headWidth / 2));
}

void SketchPainter::DrawArrowHeadEq(CPlotvane2D* wnd, XY tip, double angleDegrees, double size) {
  // Equal length and width.
  DrawArrowHead(wnd, tip, angleDegrees, size, size);
}

void SketchPainter::DrawForce(CPlotvane2D* wnd, double x, double y, int kind, double angleDegrees,
                              const CString& label) {
  if (!wnd || kind == 0) return;
  // With no arrow length set, the text height is used.
  const double length = current_.arrowLength > 0 ? current_.arrowLength : current_.textHeight;
  // kind 1 gives anchor 0, kind 2 gives -1, and any other non-zero kind gives 1. kind 0 has
  // already returned.
  const int anchor = kind == 1 ? 0 : kind == 2 ? -1 : 1;
  const double theta = DegToRad(angleDegrees);
  // The vector is negated, so it points against the given angle. For 0 degrees and length 2, dx is
  // -2 and dy is 0.
  const double dx = -std::cos(theta) * length;
  const double dy = -std::sin(theta) * length;
  // The arrow is drawn twice: first in forceColor with fill style 0, then with colour 0 and style
  // 3 over it.
  wnd->SetPen(current_.forceColor, 0, 0, FALSE);
  wnd->DrawForceArrow(x, y, dx, dy, -1.0, anchor, 0.0, TRUE);
  wnd->SetPen(0, 0, 3, FALSE);
  wnd->DrawForceArrow(x, y, dx, dy, -1.0, anchor, 0.0, TRUE);
  if (!label.IsEmpty()) {
    const double w = wnd->GetTextWidth(current_.textHeight, label);
    // The label is centred on x at y - 1.8 dy - textHeight. For 90 degrees and length 2, dy is -2,
    // so the label sits 3.6 - textHeight above y.
    DrawText(wnd, x - w / 2, y - 1.8 * dy - current_.textHeight, label, 0);
  }
}

// ---- Marks and dimensions ---------------------------------------------------------------------------------------

void SketchPainter::DrawAngleArc(CPlotvane2D* wnd, double x1, double y1, double x2, double y2, double angle,
                                 const char* text, int backgroundColour) {
  if (!wnd) return;
  const double degrees = RadToDeg(angle);
  // Angles under half a degree in magnitude are not marked at all.
  if (degrees > -0.5 && degrees < 0.5) return;
  // Without a text, the label is the absolute angle in degrees, formatted with two decimals.
  const CString label = text && *text ? CString(text) : FormatDouble(std::fabs(degrees), 2);

  // e is the end of the second leg. It lies at the same distance from (x1, y1) as (x2, y2), turned
  // by |angle|. The three sign flips pick the quadrant from the leg's direction and the angle's
  // sign.
  const double length = Hypot(x2 - x1, y2 - y1);
  const double v = AtanRatio(y1 - y2, x2 - x1);
  const double theta = kGeoPi - (v + std::fabs(angle));
  double c = length * std::cos(theta), s = length * std::sin(theta);
  if (y1 < y2) c = -c, s = -s;
  if (angle < 0) c = -c;
  if (x2 < x1) c = -c, s = -s;
  const XY e{x1 + s, y1 + c};

  // The text sits halfway up between the two leg ends, and to the left or right of everything
  // drawn.
  const double ty = (e.y + y2) / 2;
  double tx;
  if (x1 == x2)
    tx = x2;
  else if (s < 0)
    tx = MinOf3(x1 - length, x2, e.x) - wnd->GetTextWidth(current_.textHeight, label);
  else
    tx = MaxOf3(x1 + length, x2, e.x);

  // Every style change below is undone by RestoreStyle2D at the end.
  SaveStyle();
  BeginBackground(wnd, backgroundColour);
  current_.lineColor = current_.dimensionColor;
  current_.lineKind = 0;
  ApplyStyle2D(wnd);
  current_.fillColor = current_.dimensionColor;
  current_.fillStyle = 3;
  ApplyStyle2D(wnd);
  // penFlag is cleared only when no background is used.
  if (backgroundColour == 0) {
    current_.penFlag = 0;
    ApplyStyle2D(wnd);
  }
  wnd->DrawLine(x1, y1, x2, y2);
  wnd->DrawLine(x1, y1, e.x, e.y);
  // For a negative angle the arc's end points are swapped, which reverses the sense in which it
  // runs between the legs.
  if (angle > 0)
    wnd->DrawArc(x1, y1, x2, y2, e.x, e.y);
  else
    wnd->DrawArc(x1, y1, e.x, e.y, x2, y2);
  wnd->DrawText(tx, ty, 0.0, current_.textHeight, label);
  wnd->SetTextBackground(0, 0);
  RestoreStyle2D(wnd);
}

void SketchPainter::DrawDimension(CPlotvane2D* wnd, double x1, double y1, double x2, double y2, double e, double f,
                                  const char* text, int backgroundColour, double markSize, int option) {
  // A dimension of zero length is skipped.
  if (!wnd || (x1 == x2 && y1 == y2)) return;
  // The default mark size is half the text height.
  if (markSize <= 0) markSize = current_.textHeight / 2;
  // A negative e moves both x values left by |e| + 1 and sets e to 1. For e = -0.0001, the shift
  // is 1.0001.
  if (e < 0) {
    const double shift = std::fabs(e) + 1;
    x1 -= shift;
    x2 -= shift;
    e = 1.0;
  }
  SaveStyle();
  BeginBackground(wnd, backgroundColour);
  current_.lineColor = current_.dimensionColor;
  current_.lineKind = 0;
  ApplyStyle2D(wnd);
  wnd->DrawDimension(x1, y1, x2, y2, e, f, current_.textHeight, markSize, text ? text : "", 2, FALSE,
                     static_cast<short>(option));
  wnd->SetTextBackground(0, 0);
  RestoreStyle2D(wnd);
}

void SketchPainter::DrawDimensionAuto(CPlotvane2D* wnd, double x1, double y1, double x2, double y2, const char* text,
                                      int backgroundColour, double markSize, int option) {
  // Unequal y values (at four decimals) give e = -0.0001, which DrawDimension turns into a left
  // shift of 1.0001 with e = 1. The same test on x sets f.
  const double e = EqualRounded(y1, y2, 4) ? 0.0 : -0.0001;
  const double f = EqualRounded(x1, x2, 4) ? 0.0 : -0.0001;
  DrawDimension(wnd, x1, y1, x2, y2, e, f, text, backgroundColour, markSize, option);
}

void SketchPainter::DrawAxisSymbol(CPlotvane2D* wnd, unsigned flags, bool xLeftwards, const char* xLabel,
                                   bool yUpwards, const char* yLabel, int percent) {
  if (!wnd) return;
  if (!xLabel) xLabel = "";
  if (!yLabel) yLabel = "";
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  wnd->GetWorld(&x1, &y1, &x2, &y2);
  // h is percent per cent of the smaller of the two AxisDistance values.
  const double h = percent * MinOf2(AxisDistance(x2, x1), AxisDistance(y2, y1)) / 100;

  double ox = 0, oy = 0;
  // Flags are tested in order, so 0x02 wins over 0x01 and 0x20 wins over both. Likewise 0x04 wins
  // over 0x08, and 0x10 over both.
  if (flags & 0x01) ox = x1;
  if (flags & 0x02) ox = x2;
  if (flags & 0x20) ox = (x1 + x2) / 2;
  if (flags & 0x08) oy = y1;
  if (flags & 0x04) oy = y2;
  if (flags & 0x10) oy = (y1 + y2) / 2;
  // At an edge, the origin moves inwards by h when the arrow would otherwise point out of the
  // world.
  if ((flags & 0x01) && xLeftwards) ox += h;
  if ((flags & 0x02) && !xLeftwards) ox -= h;
  if ((flags & 0x04) && yUpwards) oy -= h;
  if ((flags & 0x08) && !yUpwards) oy += h;
  // Centred origins move half of h against the arrow, so the arrow straddles the centre.
  if (flags & 0x20) ox += xLeftwards ? h / 2 : -h / 2;
  if (flags & 0x10) oy += yUpwards ? -h / 2 : h / 2;

  const XY xTip{ox + (xLeftwards ? -h : h), oy};
  const XY yTip{ox, oy + (yUpwards ? h : -h)};
  const double textHeight = 0.35 * h;
  // The label width is subtracted only for a rightward x arrow, so the label ends at the tip.
  const double w = xLeftwards ? 0.0 : wnd->GetTextWidth(textHeight, xLabel);
  const double d = yUpwards ? -0.1 * h : 0.45 * h;
  const XY xText{xTip.x - w, xTip.y - d};
  const XY yText{yTip.x + 0.125 * h, yTip.y - (yUpwards ? 0.35 * h : 0.0)};

  SaveStyle();
  current_.lineColor = current_.fillColor = kAxisSymbolGrey;
  current_.lineKind = 0;
  current_.fillStyle = 0;
  ApplyStyle2D(wnd);
  // The font size and text height are applied after the colours, before the arrows and texts use
  // them.
  current_.fontSize = 16;
  current_.textHeight = static_cast<float>(textHeight);
  ApplyStyle2D(wnd);
  DrawArrow(wnd, ox, oy, xTip.x, xTip.y, 0.25 * h, 0);
  DrawArrow(wnd, ox, oy, yTip.x, yTip.y, 0.25 * h, 0);
  DrawText(wnd, xText.x, xText.y, xLabel, 0);
  DrawText(wnd, yText.x, yText.y, yLabel, 0);
  RestoreStyle2D(wnd);
}

// ---- Texts ------------------------------------------------------------------------------------------------------

void SketchPainter::DrawText(CPlotvane2D* wnd, double x, double y, const CString& text, int backgroundColour) {
  DrawTextAngle(wnd, 0.0, x, y, text, backgroundColour);
}

void SketchPainter::DrawTextAngle(CPlotvane2D* wnd, double angleDegrees, double x, double y, const CString& text,
                                  int backgroundColour) {
  if (!wnd) return;
  // penFlag is normalised to 0 or 1. It is put back after drawing, since the background branch
  // overwrites it.
  const int penFlag = current_.penFlag != 0 ? 1 : 0;
  if (backgroundColour != 0) {
    wnd->SetTextBackground(backgroundColour, 2);
    current_.penFlag = 1;
    // Text on a background uses dimensionColor with penFlag set.
    wnd->SetPen(current_.dimensionColor, current_.lineKind, current_.fillStyle, current_.penFlag);
    wnd->DrawText(x, y, angleDegrees, current_.textHeight, text);
    wnd->SetTextBackground(0, 0);
    current_.penFlag = penFlag;
    ApplyStyle2D(wnd);
  } else {
    // Any background left over from an earlier call is cleared before plain text is drawn.
    wnd->SetTextBackground(0, 0);
    wnd->DrawText(x, y, angleDegrees, current_.textHeight, text);
    current_.penFlag = penFlag;
  }
}

void SketchPainter::DrawAlignedText(CPlotvane2D* wnd, double x, double y, int flags, const CString& text,
                                    int backgroundColour) {
  if (!wnd) return;
  const double w = wnd->GetTextWidth(current_.textHeight, text);
  // Flag 0x02 right-aligns at x and flag 0x20 centres on it. With both set, the text moves left by
  // 1.5 times its width.
  if (flags & 0x02) x -= w;
  if (flags & 0x20) x -= w / 2;
  DrawText(wnd, x, y, text, backgroundColour);
}

// ---- Brick pattern ------------------------------------------------------------------------------------------------

XYPairVector BrickPatternCells(double x1, double y1, double x2, double y2, double height, double length,
                               double gap) {
  XYPairVector cells;
  // A non-positive or non-finite height, a zero or non-finite length, or non-finite corners all
  // give no cells. A negative length falls back to twice the height, and an invalid gap to 0.
  if (!(height > 0) || !std::isfinite(height) || length == 0 || !std::isfinite(length)) return cells;
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return cells;
  if (!(gap >= 0) || !std::isfinite(gap)) gap = 0;
  const double xmin = std::min(x1, x2), xmax = std::max(x1, x2);
  const double ymin = std::min(y1, y2), ymax = std::max(y1, y2);
  const double width = xmax - xmin;
  const double u = length > 0 ? length : 2 * height;
  // Rows times bricks per row (plus the cut ones at both ends) bounds the count before any cell is made.
  const double rows = std::ceil((ymax - ymin) / (height + gap)) + 1;
  const double perRow = std::ceil(width / (u + gap)) + 2;
  // The negated comparison also rejects NaN. For a 10 by 10 area with height 1, length 2 and gap
  // 0.05: rows = 10 + 1 = 11 and perRow = 5 + 2 = 7, so 77 cells are allowed.
  if (!(rows * perRow <= kMaxBrickCells)) return cells;

  // Whole bricks are centred, with half the remainder at each side. a1 is offset by half a brick.
  // For width 10 and u 3, a0 = xmin + 0.5 and a1 = xmin + 2.
  double a0 = xmin + (width - std::trunc(width / u) * u) / 2;
  double a1 = a0 + u / 2;
  // A brick longer than the area makes every later row a single cell spanning the full width.
  if (length > width) a0 = a1 = xmax;

  double bottom = ymin, top = ymin + height;
  double firstRight = xmin + u;
  // Row 0 starts with a full brick at xmin. After that, rows alternate between a0 and a1 for the
  // first joint, which staggers the bond.
  for (int row = 0; bottom < ymax; ++row) {
    const double cellTop = std::min(ymax, top);
    double x = xmin, right = firstRight;
    // The doubled limit is a second guard on the cell count, in case the estimate above falls
    // short.
    while (x < xmax && cells.size() < static_cast<size_t>(2 * kMaxBrickCells)) {
      const double cellRight = std::min(xmax, right);
      cells.push_back(XYPair{XY{x, bottom}, XY{cellRight, cellTop}});
      const double next = cellRight + gap;
      // Coordinates too large for the brick to move them: stop rather than repeat the same cell.
      if (!(next > x) && !(next + u > right)) break;
      x = next;
      right = x + u;
    }
    const double nextBottom = cellTop + gap;
    // The same guard applies to rows.
    if (!(nextBottom > bottom)) break;
    bottom = nextBottom;
    top = bottom + height;
    firstRight = row % 2 == 0 ? a0 : a1;
  }
  return cells;
}

void SketchPainter::DrawBrickPattern(CPlotvane2D* wnd, double x1, double y1, double x2, double y2, int brickColour,
                                     int mortarColour, int borderColour, double brickHeight, double brickLength) {
  if (!wnd) return;
  SaveStyle();
  // The whole area is first painted in the mortar colour, so the gaps between bricks show it.
  current_.lineColor = current_.fillColor = mortarColour;
  current_.lineKind = 0;
  current_.fillStyle = 0;
  ApplyStyle2D(wnd);
  DrawFilledRectangle(wnd, x1, y1, x2, y2);

  const XYPairVector cells = BrickPatternCells(x1, y1, x2, y2, brickHeight,
                                               brickLength > 0 ? brickLength : 2 * brickHeight, brickHeight * 0.05);
  current_.lineColor = mortarColour;
  current_.lineKind = 0;
  ApplyStyle2D(wnd);
  current_.fillColor = brickColour;
  current_.fillStyle = 0;
  ApplyStyle2D(wnd);
  // Each brick is filled in brickColour and outlined in the mortar colour.
  for (const XYPair& cell : cells) DrawFilledRectangle(wnd, cell.p1.x, cell.p1.y, cell.p2.x, cell.p2.y);

  current_.fillColor = mortarColour;
  current_.lineColor = borderColour;
  current_.lineKind = 0;
  current_.fillStyle = 3;
  ApplyStyle2D(wnd);
  // fillStyle 3 makes DrawFilledRectangle skip its fill pass, so only the border is drawn, in
  // borderColour.
  DrawFilledRectangle(wnd, x1, y1, x2, y2);
  RestoreStyle2D(wnd);
}
