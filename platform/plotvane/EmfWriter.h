// An enhanced metafile recorder: a canvas whose drawing becomes metafile records in memory. One device unit
// is one pixel of the reference device; the page keeps its pixel size and a frame at a nominal 96 dpi.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/plotvane/Canvas.h"

namespace plotvane {

class Model2D;

class EmfCanvas : public Canvas {
 public:
  EmfCanvas();
  ~EmfCanvas() override;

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

  // The whole metafile once EndPage has run (header, records, end record); empty before.
  const std::string& Bytes() const { return bytes_; }

 private:
  struct Rect {
    int32_t left = 0, top = 0, right = -1, bottom = -1;  // empty while right < left
  };
  void Record(uint32_t type, const std::vector<uint32_t>& words);
  void RecordBytes(uint32_t type, const std::string& payload);
  uint32_t SelectPen(const Stroke* stroke);
  uint32_t SelectBrush(const Fill* fill);
  void Include(double x, double y, double pad);

  std::string records_;  // every record after the header
  std::string bytes_;
  uint32_t recordCount_ = 0;
  uint32_t nextHandle_ = 1;
  uint32_t maxHandles_ = 1;
  int width_ = 0, height_ = 0;
  Rect bounds_;
};

// The metafile of a 2D model drawn at w x h.
std::string MetafileOf(const Model2D& model, int w, int h);

}  // namespace plotvane
