// Guarded drawing for the element sketches: every call sends its shape only when all its numbers are drawable
// (SketchChecks.h), so a degenerate input leaves out what cannot be drawn instead of making the graph throw.
#pragma once

#include "platform/mfc/CString.h"
#include "platform/plotvane/CPlotvane2D.h"
#include "sketch/SketchChecks.h"
#include "sketch/SketchPainter.h"

class SketchSend {
 public:
  SketchSend(SketchPainter& painter, CPlotvane2D* wnd) : painter_(painter), wnd_(wnd) {}

  void Line(double x1, double y1, double x2, double y2) {
    if (Drawable({x1, y1, x2, y2})) wnd_->DrawLine(x1, y1, x2, y2);
  }
  void Rectangle(double x1, double y1, double x2, double y2) {
    if (Drawable({x1, y1, x2, y2})) wnd_->DrawRectangle(x1, y1, x2, y2);
  }
  void FilledRectangle(double x1, double y1, double x2, double y2) {
    if (Drawable({x1, y1, x2, y2})) painter_.DrawFilledRectangle(wnd_, x1, y1, x2, y2);
  }
  void Polygon(XYVector points) {
    if (DrawablePoints(points)) painter_.DrawFilledPolygon(wnd_, std::move(points));
  }
  void Circle(double cx, double cy, double diameter) {
    if (Drawable({cx, cy, diameter})) painter_.DrawFilledCircle(wnd_, cx, cy, diameter);
  }
  void Arrow(double x1, double y1, double x2, double y2, double headLength) {
    if (Drawable({x1, y1, x2, y2, headLength})) painter_.DrawArrow(wnd_, x1, y1, x2, y2, headLength);
  }
  void ArrowHead(XY tip, double angleDegrees, double length, double width) {
    if (Drawable({tip.x, tip.y, length, width})) painter_.DrawArrowHead(wnd_, tip, angleDegrees, length, width);
  }
  void Arc(double cx, double cy, double sx, double sy, double ex, double ey) {
    if (Drawable({cx, cy, sx, sy, ex, ey})) wnd_->DrawArc(cx, cy, sx, sy, ex, ey);
  }
  // The painter's text at the style's height.
  void Text(double angleDegrees, double x, double y, const CString& text) {
    if (Drawable({angleDegrees, x, y, painter_.Style().textHeight}))
      painter_.DrawTextAngle(wnd_, angleDegrees, x, y, text, 0);
  }
  // The graph's own text at the given height.
  void GraphText(double x, double y, double angleDegrees, double height, const CString& text) {
    if (Drawable({x, y, angleDegrees, height})) wnd_->DrawText(x, y, angleDegrees, height, text);
  }
  double TextWidth(double height, const CString& text) {
    if (!Drawable({height})) return 0.0;
    return wnd_->GetTextWidth(height, text);
  }
  void Dimension(XY a, XY b, double e, double f, const CString& text, int background) {
    if (Drawable({a.x, a.y, b.x, b.y, e, f, painter_.Style().textHeight}))
      painter_.DrawDimension(wnd_, a.x, a.y, b.x, b.y, e, f, text, background);
  }
  void DimensionAuto(XY a, XY b, const CString& text, int background) {
    if (Drawable({a.x, a.y, b.x, b.y, painter_.Style().textHeight}))
      painter_.DrawDimensionAuto(wnd_, a.x, a.y, b.x, b.y, text, background);
  }
  void AngleArc(XY corner, XY leg, double angle, const CString& text, int background) {
    if (Drawable({corner.x, corner.y, leg.x, leg.y, angle, painter_.Style().textHeight}))
      painter_.DrawAngleArc(wnd_, corner.x, corner.y, leg.x, leg.y, angle, text, background);
  }

 private:
  SketchPainter& painter_;
  CPlotvane2D* wnd_;
};
