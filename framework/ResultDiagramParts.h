// What the result diagrams share (ResultDiagram.cpp, ResultMemberDiagram.cpp): their pens and the graph calls
// that leave out what is not finite, bounded point access, the value range and axis, the band under a
// segment of a curve and the texts of values and titles.
#pragma once

#include <cmath>
#include <initializer_list>

#include "framework/BaseData.h"
#include "platform/plotvane/CPlotvane2D.h"
#include "platform/plotvane/Canvas.h"

namespace resultdiagram {

using CResult = CBaseData::CResult;
using plotvane::kFillNone;
using plotvane::kFillSolid;
using plotvane::kLineDashed;
using plotvane::kLineDotted;
using plotvane::kLineSolid;

constexpr int kBlack = 0;
constexpr int kPositiveFill = 0xFFDAB5;  // bands above 0; below 0 each diagram has its own colour
constexpr int kGridColour = 0xC0C0C0;
// Values within this of 0 count as 0 (ticks, bars, the zero line, a flat curve).
constexpr double kSmall = 1e-4;
// The text height is this share of the diagram's width.
constexpr double kWidthPerTextHeight = 48;
// Angles in degrees: x labels stand upright.
constexpr double kUpright = 90.0;
// The titles' height in text heights.
constexpr double kTitleHeight = 1.5;

inline bool Finite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// The graph calls of the diagrams; an element with a coordinate or size that is not finite is left out.
class Guarded2D {
 public:
  explicit Guarded2D(CPlotvane2D* wnd) : wnd_(wnd) {}
  void Set(int colour, int kind, int fill) { wnd_->SetPen(colour, kind, fill, FALSE); }
  // The pens of the diagrams: bands and the black lines over them, grid lines, texts and the axes.
  void BandPen(int colour, int fill = kFillSolid) { Set(colour, kLineSolid, fill); }
  void OutlinePen(int fill) { Set(kBlack, kLineSolid, fill); }
  void GridPen() { Set(kGridColour, kLineDotted, kFillNone); }
  void TextPen() { Set(kBlack, kLineDotted, kFillNone); }
  void AxisPen() { Set(kBlack, kLineDashed, kFillNone); }
  void Line(double x1, double y1, double x2, double y2) {
    if (Finite({x1, y1, x2, y2})) wnd_->DrawLine(x1, y1, x2, y2);
  }
  void Polygon(const double (&xs)[4], const double (&ys)[4]) {
    for (int i = 0; i < 4; ++i)
      if (!Finite({xs[i], ys[i]})) return;
    wnd_->DrawPolygon(4, xs, ys);
  }
  void Rectangle(double x1, double y1, double x2, double y2) {
    if (Finite({x1, y1, x2, y2})) wnd_->DrawRectangle(x1, y1, x2, y2);
  }
  void Text(double x, double y, double angle, double height, const CString& text) {
    if (Finite({x, y, angle, height})) wnd_->DrawText(x, y, angle, height, text);
  }
  void Leader(double px, double py, double tx, double ty, double angle, double height, const CString& text) {
    if (Finite({px, py, tx, ty, angle, height})) wnd_->DrawLeaderText(px, py, tx, ty, angle, height, text);
  }

 private:
  CPlotvane2D* wnd_;
};

// Point access bounded by the values: a trailing partial point is ignored; a point without a
// point-of-interest flag counts as unmarked.
class Points {
 public:
  explicit Points(const CResult& r)
      : r_(r), per_(CResult::ValuesPerPoint(r.m_type)), n_(r.GetPointCount()) {}
  int Count() const { return n_; }
  double X(int k) const { return r_.m_values[k * per_]; }
  double V(int k, int j = 1) const { return r_.m_values[k * per_ + j]; }
  bool Marked(int k) const { return k < r_.m_poi.GetSize() && r_.m_poi[k] != 0; }
  bool AnyMarked() const {
    for (int k = 0; k < n_; ++k)
      if (Marked(k)) return true;
    return false;
  }
  double FirstX() const { return n_ > 0 ? X(0) : 0.0; }
  double LastX() const { return n_ > 0 ? X(n_ - 1) : 0.0; }
  // The values of a point that the diagram shows: one for kCurve, two for kEnvelope and kBars.
  int ValueCount() const { return per_ >= 3 ? 2 : per_ >= 2 ? 1 : 0; }
  // Whether the segment from point k to k + 1 lies above 0 on average (its band's colour).
  bool PositiveMean(int k) const { return (V(k) + V(k + 1)) / 2 > 0; }

 private:
  const CResult& r_;
  int per_;
  int n_;
};

struct Range {
  double min = 0.0, max = 0.0, xMin = 0.0, xMax = 0.0;
};

// The curve's value range: the stored one when it is set and finite, otherwise the range of the finite
// values (0 to 0 when there is none), so that a curve whose extremes were never set still draws.
Range ValueRange(const CResult& r, const Points& p);

// The value axis of a diagram: the value v lies at y = (maximum - v) * y scale + y offset.
struct ValueAxis {
  ValueAxis(const CResult& r, const Points& p) : range(ValueRange(r, p)), scale(r.m_scale), offset(r.m_yOffset) {}
  double Y(double v) const { return (range.max - v) * scale + offset; }
  // The base line of the 2D bands: at the minimum when it is above 0, at the maximum when it is below 0, else
  // at 0.
  double BandBase() const { return range.min > 0 ? Y(range.min) : range.max < 0 ? Y(range.max) : Y(0); }

  const Range range;
  const double scale, offset;
};

// The band of segment k (from point k to k + 1) of a kCurve curve: down from the curve to the base line.
struct Quad {
  double xs[4], ys[4];
};
Quad CurveBand(const Points& p, const ValueAxis& axis, double base, int k);

inline double TextHeightFor(double width) { return width / kWidthPerTextHeight; }

// The value with the digits ("%.*lf").
CString Number(double value, int digits);
// The value with its unit; an empty unit adds nothing.
CString WithUnit(const CString& number, const CString& unit);
// The title, with the unit in brackets when there is one.
CString TitleText(const CResult& r);

}  // namespace resultdiagram
