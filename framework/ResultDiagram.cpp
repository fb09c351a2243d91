// Result curves drawn as diagrams: filled bands with labels, grid lines and ticks in a 2D graph, or as bands in
// a 3D graph (along an inclined member: ResultMemberDiagram.cpp).
#include <algorithm>
#include <cmath>
#include <vector>

#include "env/TextFunctions.h"
#include "framework/BaseData.h"
#include "framework/ResultDiagramParts.h"
#include "platform/plotvane/CPlotvane2D.h"
#include "platform/plotvane/CPlotvane3D.h"
#include "sketch/AxisTicks.h"

namespace resultdiagram {

Range ValueRange(const CResult& r, const Points& p) {
  Range range;
  if (Finite({r.m_min, r.m_max}) && r.m_min <= r.m_max) {
    range.min = r.m_min;
    range.max = r.m_max;
    range.xMin = std::isfinite(r.m_xMin) ? r.m_xMin : p.FirstX();
    range.xMax = std::isfinite(r.m_xMax) ? r.m_xMax : p.FirstX();
    return range;
  }
  bool any = false;
  for (int k = 0; k < p.Count(); ++k) {
    for (int j = 1; j <= p.ValueCount(); ++j) {
      const double x = p.X(k), v = p.V(k, j);
      if (!Finite({x, v})) continue;
      if (!any || v < range.min) range.min = v, range.xMin = x;
      if (!any || v > range.max) range.max = v, range.xMax = x;
      any = true;
    }
  }
  return range;
}

Quad CurveBand(const Points& p, const ValueAxis& axis, double base, int k) {
  return {{p.X(k), p.X(k), p.X(k + 1), p.X(k + 1)}, {base, axis.Y(p.V(k)), axis.Y(p.V(k + 1)), base}};
}

CString Number(double value, int digits) {
  CString text;
  text.Format("%.*lf", ClampDigits(digits), value);
  return text;
}

CString WithUnit(const CString& number, const CString& unit) {
  return unit.IsEmpty() ? number : number + " " + unit;
}

CString TitleText(const CResult& r) { return r.m_unit.IsEmpty() ? r.m_title : r.m_title + " (" + r.m_unit + ")"; }

namespace {

// Integer ticks (digits below 1) beyond this many give way to the axis-tick rule.
constexpr double kMaxIntegerTicks = 1000;
// Shares of the diagram's width: the half-width of a bar and the height of its labels.
constexpr double kWidthPerBarHalf = 80;
constexpr double kWidthPerBarLabel = 50;
constexpr double kMirrored = 180.0;  // degrees: labels mirrored to the left
constexpr int kNegativeFill = 0x5A5AFF;
constexpr int kPositive3D = 0xFF0000;
constexpr int kNegative3D = 0x0000FF;

// The value ticks of the diagram, within [min, max].
std::vector<double> ValueTicks(const CResult& r, const Range& range) {
  std::vector<double> ticks;
  if (r.m_tickCount < 1) return ticks;
  const double first = std::trunc(range.min + 0.5), last = std::trunc(range.max);
  if (r.m_nDigits < 1 && last - first < kMaxIntegerTicks) {
    // Counted, not stepped: far from zero, t + 1 may equal t.
    for (int i = 0; i <= static_cast<int>(last - first); ++i) ticks.push_back(first + i);
  } else {
    CArray<double, double> values;
    AxisTicks(range.min, range.max, r.m_tickCount, &values);
    ticks.assign(values.GetData(), values.GetData() + values.GetSize());
  }
  std::erase_if(ticks, [&](double t) { return t < range.min || t > range.max; });
  return ticks;
}

// The bars of a kBars point from the break values between 0, value 2 and value 1.
void DrawBars(Guarded2D& pen, double x, double d, double v1, double v2, const ValueAxis& axis) {
  std::vector<double> breaks;
  if (v2 > kSmall) breaks.push_back(0.0);
  breaks.push_back(v2);
  if (v1 > kSmall && v2 < -kSmall) breaks.push_back(0.0);
  if (std::fabs(v1 - v2) > kSmall) breaks.push_back(v1);
  if (v1 < -kSmall) breaks.push_back(0.0);
  const double low = std::min(v1, v2), high = std::max(v1, v2);
  for (size_t i = 0; i + 1 < breaks.size(); ++i) {
    const double mean = (breaks[i] + breaks[i + 1]) / 2;
    const bool inside = mean >= low && mean <= high;
    const double y1 = axis.Y(breaks[i]), y2 = axis.Y(breaks[i + 1]);
    pen.BandPen(mean > 0 ? kPositiveFill : kNegativeFill, inside ? kFillSolid : kFillNone);
    pen.Rectangle(x - d, y1, x + d, y2);
    pen.OutlinePen(kFillNone);
    pen.Rectangle(x - d, y1, x + d, y2);
  }
}

// The value of larger magnitude of a point (value 1 on a tie).
double LargerValue(const Points& p, int k) {
  if (p.ValueCount() < 2) return p.V(k);
  return std::fabs(p.V(k, 2)) > std::fabs(p.V(k, 1)) ? p.V(k, 2) : p.V(k, 1);
}

// DrawDiagram's steps, each one named after what it draws.
class CurveDiagram {
 public:
  CurveDiagram(CResult& r, CPlotvane2D* wnd)
      : r_(r), pen_(wnd), p_(r), axis_(r, p_), firstX_(p_.FirstX()), lastX_(p_.LastX()),
        labelSide_(r.m_labelDirection != 0 ? -1.0 : 1.0), atMinimum_(r.m_sideFlag != 0) {}

  std::vector<double> Ticks() const { return ValueTicks(r_, axis_.range); }

  // The grid lines stand at the marked points.
  void CollectMarkedGrid() {
    r_.m_gridX.RemoveAll();
    for (int k = 0; k < p_.Count(); ++k)
      if (p_.Marked(k)) r_.m_gridX.Add(static_cast<float>(p_.X(k)));
  }

  void DrawBands() {
    if (r_.m_type == CResult::kCurve)
      DrawCurveBands();
    else if (r_.m_type == CResult::kEnvelope)
      DrawEnvelopeBands();
    else if (r_.m_type == CResult::kBars)
      DrawBarsWithLabels();
  }

  // The text height follows the width unless the curve keeps its own.
  void SetTextHeight() {
    if (!r_.m_keepHeight) r_.m_textHeight = static_cast<float>(TextHeightFor(lastX_ - firstX_));
    th_ = r_.m_textHeight;
  }

  void DrawGridLines() {
    pen_.GridPen();
    for (int i = 0; i < r_.m_gridX.GetSize(); ++i) {
      const double gx = r_.m_gridX[i];
      if (!atMinimum_)
        pen_.Line(gx, axis_.offset - 2 * th_, gx, axis_.Y(axis_.range.min));
      else
        pen_.Line(gx, axis_.offset, gx, axis_.Y(axis_.range.min) + 2 * th_);
    }
  }

  // Each tick's value beside the axis, with a grid line across the diagram.
  void DrawValueLabels(const std::vector<double>& ticks) {
    for (double t : ticks) {
      const CString text = Number(r_.m_bAbsolut ? std::fabs(t) : t, r_.m_nDigits);
      const double y = axis_.Y(t);
      pen_.TextPen();
      if (!atMinimum_)
        pen_.Text(r_.m_labelAngle != 0 ? -th_ : -4 * th_, y - th_ / 2, r_.m_labelAngle, th_, text);
      else
        pen_.Text(-4 * th_, y + th_ / 2, r_.m_labelAngle, th_, text);
      pen_.GridPen();
      pen_.Line(-th_, y, lastX_, y);
    }
  }

  void DrawZeroLine() {
    if (!(axis_.range.min < kSmall && axis_.range.max > -kSmall)) return;
    pen_.AxisPen();
    pen_.Line(firstX_ - th_, axis_.Y(0), lastX_, axis_.Y(0));
  }

  // kCurve and kEnvelope: without marked points the minimum and the maximum, else at each distinct x of a
  // marked point the value of larger magnitude found there (a later point wins a tie).
  void DrawExtremeLabels() {
    if (r_.m_type != CResult::kCurve && r_.m_type != CResult::kEnvelope) return;
    pen_.TextPen();
    const int n = p_.Count();
    if (!p_.AnyMarked()) {
      if (n > 0) {
        LabelValue(axis_.range.xMin, axis_.range.min);
        LabelValue(axis_.range.xMax, axis_.range.max);
      }
      return;
    }
    std::vector<double> done;
    for (int k = 0; k < n; ++k) {
      const double x = p_.X(k);
      if (!p_.Marked(k) || std::find(done.begin(), done.end(), x) != done.end()) continue;
      done.push_back(x);
      double best = LargerValue(p_, k);
      for (int m = 0; m < n; ++m)
        if (p_.X(m) == x && std::fabs(LargerValue(p_, m)) >= std::fabs(best)) best = LargerValue(p_, m);
      LabelValue(x, best);
    }
  }

  void DrawTitle() {
    if (!r_.m_showTitle) return;
    pen_.TextPen();
    const double titleX = r_.m_labelAngle == 0 ? firstX_ : lastX_;
    const double height = kTitleHeight * th_;
    const double aboveMinimum = axis_.Y(axis_.range.min) + 2 * th_;
    if (!atMinimum_ && r_.m_titleFlag)
      pen_.Text(titleX - 2 * th_, aboveMinimum, r_.m_labelAngle, height, TitleText(r_));
    else if (atMinimum_ && !r_.m_titleFlag)
      pen_.Text(firstX_, axis_.offset - 2 * th_, r_.m_labelAngle, height, TitleText(r_));
    else
      pen_.Text(titleX, aboveMinimum, r_.m_labelAngle, height, TitleText(r_));
  }

  // The x of each grid line, upright beside its end.
  void DrawXLabels() {
    pen_.TextPen();
    for (int i = 0; i < r_.m_gridX.GetSize(); ++i) {
      const double gx = r_.m_gridX[i];
      const CString text = Number(gx, r_.m_nDigits);
      if (!atMinimum_)
        pen_.Text(gx + th_ / 2, axis_.offset - 4 * th_, r_.m_labelAngle + kUpright, th_, text);
      else
        pen_.Text(gx - th_ / 2, axis_.Y(axis_.range.min) + 4 * th_, r_.m_labelAngle + kUpright, th_, text);
    }
  }

 private:
  void DrawCurveBands() {
    const double base = axis_.BandBase();
    for (int k = 0; k + 1 < p_.Count(); ++k) {
      const Quad band = CurveBand(p_, axis_, base, k);
      pen_.BandPen(p_.PositiveMean(k) ? kPositiveFill : kNegativeFill);
      pen_.Polygon(band.xs, band.ys);
      pen_.OutlinePen(kFillSolid);
      pen_.Line(band.xs[1], band.ys[1], band.xs[2], band.ys[2]);
    }
  }

  void DrawEnvelopeBands() {
    for (int k = 0; k + 1 < p_.Count(); ++k) {
      const double x0 = p_.X(k), x1 = p_.X(k + 1);
      const double a0 = axis_.Y(p_.V(k, 1)), b0 = axis_.Y(p_.V(k, 2));
      const double a1 = axis_.Y(p_.V(k + 1, 1)), b1 = axis_.Y(p_.V(k + 1, 2));
      const double xs[4] = {x0, x0, x1, x1}, ys[4] = {a0, b0, b1, a1};
      pen_.BandPen(kPositiveFill);
      pen_.Polygon(xs, ys);
      pen_.OutlinePen(kFillSolid);
      pen_.Line(x0, a0, x1, a1);
      pen_.Line(x0, b0, x1, b1);
    }
  }

  // A bar at each point with a value off 0; "Max=" and "Min=" labels, or one label when the two are equal.
  void DrawBarsWithLabels() {
    const double width = lastX_ - firstX_;
    const double d = width / kWidthPerBarHalf, h = width / kWidthPerBarLabel;
    const double angle = r_.m_labelDirection != 0 ? kMirrored : 0.0;
    for (int k = 0; k < p_.Count(); ++k) {
      const double x = p_.X(k), v1 = p_.V(k, 1), v2 = p_.V(k, 2);
      if (!(std::fabs(v1) > kSmall || std::fabs(v2) > kSmall)) continue;
      DrawBars(pen_, x, d, v1, v2, axis_);
      pen_.TextPen();
      const double tx = x + labelSide_ * 3 * h, y1 = axis_.Y(v1), y2 = axis_.Y(v2);
      if (std::fabs(v1 - v2) <= kSmall) {
        pen_.Leader(x, y1, tx, y1 - h, angle, h, WithUnit(Number(v1, r_.m_nDigits), r_.m_unit));
      } else {
        pen_.Leader(x, y1, tx, y1 - h, angle, h, WithUnit("Max=" + Number(v1, r_.m_nDigits), r_.m_unit));
        pen_.Leader(x, y2, tx, y2 + h, angle, h, WithUnit("Min=" + Number(v2, r_.m_nDigits), r_.m_unit));
      }
    }
  }

  void LabelValue(double x, double v) {
    const CString text = WithUnit(Number(r_.m_bAbsolut ? std::fabs(v) : v, r_.m_nDigits), r_.m_unit);
    const double y = axis_.Y(v);
    pen_.Leader(x, y, x + 3 * th_, y + labelSide_ * th_, r_.m_labelDirection, th_, text);
  }

  CResult& r_;
  Guarded2D pen_;
  const Points p_;
  const ValueAxis axis_;
  const double firstX_, lastX_;
  const double labelSide_;  // 1: labels to the right of their point, -1: mirrored to the left
  const bool atMinimum_;    // the side flag: x labels on the minimum's side, not the y offset's
  double th_ = 0;
};

// The bands of a curve in the 3D graph, on the base line at the minimum when it is above 0, else at 0.
void DrawBands3D(const CResult& r, CPlotvane3D* wnd) {
  const float origin[3] = {0, 0, 0}, ex[3] = {1, 0, 0}, ey[3] = {0, 1, 0}, ez[3] = {0, 0, 1};
  wnd->SetAxes(origin, ex, ey, ez, TRUE);
  const Points p(r);
  const bool drawn = r.m_type == CResult::kCurve || r.m_type == CResult::kEnvelope || r.m_type == CResult::kBars;
  const int n = drawn ? p.Count() : 0;
  const ValueAxis axis(r, p);
  const double base = axis.range.min > 0 ? axis.Y(axis.range.min) : axis.Y(0);
  for (int k = 0; k + 1 < n; ++k) {
    const double x0 = p.X(k), x1 = p.X(k + 1), y0 = axis.Y(p.V(k)), y1 = axis.Y(p.V(k + 1));
    if (!Finite({x0, x1, y0, y1, base})) continue;
    const float quad[12] = {float(x0), float(base), 0, float(x0), float(y0), 0,
                            float(x1), float(y1),   0, float(x1), float(base), 0};
    if (!Finite({quad[1], quad[4], quad[7], quad[10], quad[0], quad[6]})) continue;
    wnd->SetStyle(p.PositiveMean(k) ? kPositive3D : kNegative3D, TRUE, "", 0, 0.0f);
    wnd->DrawPolygon(4, quad, TRUE);
    const float line[6] = {float(x0), float(y0), 0, float(x1), float(y1), 0};
    wnd->SetStyle(kBlack, TRUE, "", 0, 0.0f);
    wnd->DrawPolyline(2, line);
  }
}

}  // namespace
}  // namespace resultdiagram

void CBaseData::CResult::DrawDiagram(CPlotvane2D* wnd) {
  if (wnd == nullptr) return;
  resultdiagram::CurveDiagram diagram(*this, wnd);
  const std::vector<double> ticks = diagram.Ticks();
  diagram.CollectMarkedGrid();
  diagram.DrawBands();
  diagram.SetTextHeight();
  diagram.DrawGridLines();
  wnd->Redraw();
  diagram.DrawValueLabels(ticks);
  diagram.DrawZeroLine();
  diagram.DrawExtremeLabels();
  diagram.DrawTitle();
  diagram.DrawXLabels();
}

void CBaseData::CResult::DrawDiagram3D(CPlotvane3D* wnd) {
  if (wnd == nullptr) return;
  resultdiagram::DrawBands3D(*this, wnd);
}
