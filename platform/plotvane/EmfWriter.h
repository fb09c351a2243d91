// An enhanced metafile recorder: a canvas whose drawing becomes metafile records in memory. One device unit
// is one pixel of the reference device; the page keeps its pixel size and a frame at a nominal 96 dpi.
#pragma once

#include <cstdint>
#include <initializer_list>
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
  // A selected object: its handle (a stock object has the top bit set; 0 none) and what it was made of.
  struct Slot {
    uint32_t handle = 0;
    uint64_t key = 0;
  };
  // Makes room for a record of so many bytes: a full piece is put aside.
  void Room(size_t bytes);
  void Record(uint32_t type, std::initializer_list<uint32_t> words);
  void Record(uint32_t type, std::span<const uint32_t> words);
  void RecordBytes(uint32_t type, const std::string& payload);
  uint32_t NewHandle();
  // Selects the handle into the slot and deletes the object it replaces.
  void Select(Slot& slot, uint32_t handle, uint64_t key);
  void SelectPen(const Stroke* stroke);
  void SelectBrush(const Fill* fill);
  void SelectFont(double pixelHeight, double angleDeg);
  void Hatch(std::span<const PointD> points, const Fill& fill);
  // Bounds, count and points of a polyline or polygon record.
  std::vector<uint32_t> PointRecord(std::span<const PointD> points, double pad);

  std::vector<std::string> pieces_;  // the records so far, after room for the header
  size_t size_ = 0;                  // their bytes
  std::string records_;              // the latest records
  std::string bytes_;
  uint32_t recordCount_ = 0;
  std::vector<uint32_t> live_;  // handles of the objects in use
  uint32_t maxHandles_ = 0;
  Slot pen_, brush_, font_;
  uint32_t textColour_ = 0xFFFFFFFFu;
  int width_ = 1, height_ = 1;
};

// The metafile of a 2D model drawn at w x h.
std::string MetafileOf(const Model2D& model, int w, int h);

// One record of a metafile: its type and where its bytes lie.
struct MetafileRecord {
  uint32_t type = 0;
  size_t offset = 0, size = 0;
};
// The records of a metafile, header first and end record last; empty when the bytes are no whole metafile
// (a record size below 8, not a multiple of 4 or beyond the end, a header whose byte or record count differs
// from what the records give, a missing end record or bytes after it).
std::vector<MetafileRecord> MetafileRecords(std::string_view bytes);

}  // namespace plotvane
