// A canvas on a cairo context: any surface (image, SVG, PDF). Texts in Liberation Sans.
#pragma once

#include "platform/plotvane/Canvas.h"

typedef struct _cairo cairo_t;

namespace plotvane {

class CairoCanvas : public Canvas {
 public:
  // The context stays the caller's; the canvas saves its state and gives it back at destruction.
  explicit CairoCanvas(cairo_t* cr);
  ~CairoCanvas() override;
  CairoCanvas(const CairoCanvas&) = delete;
  CairoCanvas& operator=(const CairoCanvas&) = delete;

  void BeginPage(int w, int h, COLORREF background) override;
  void Line(double x1, double y1, double x2, double y2, const Stroke& stroke) override;
  void Polyline(std::span<const PointD> points, const Stroke& stroke) override;
  void Polygon(std::span<const PointD> points, const Stroke* stroke, const Fill* fill) override;
  void Ellipse(double cx, double cy, double rx, double ry, const Stroke* stroke, const Fill* fill) override;
  void Arc(double cx, double cy, double r, double a0, double a1, const Stroke& stroke) override;
  void Text(double x, double y, double angleDeg, double pixelHeight, std::string_view cp1252, COLORREF colour,
            const Fill* background) override;
  double TextWidth(double pixelHeight, std::string_view cp1252) override;
  void EndPage() override;

 private:
  void FillAndStroke(const Stroke* stroke, const Fill* fill);
  bool SetStroke(const Stroke& stroke);  // false: nothing to stroke
  void SetColour(COLORREF colour);

  cairo_t* cr_;
};

}  // namespace plotvane
