// Result curves drawn as diagrams: filled bands with labels, grid lines and ticks in a 2D graph, along an
// inclined member, or as bands in a 3D graph.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "env/TextFunctions.h"
#include "framework/BaseData.h"
#include "geometry/EngineeringFunctions.h"
#include "geometry/EngineeringHelpers.h"
#include "platform/plotvane/CPlotvane2D.h"
#include "platform/plotvane/CPlotvane3D.h"
#include "sketch/AxisTicks.h"

namespace {

using CResult = CBaseData::CResult;

constexpr int kPositiveFill = 0xFFDAB5;
constexpr int kNegativeFill = 0x5A5AFF;
constexpr int kMemberNegativeFill = 0x4040C0;
constexpr int kGridColour = 0xC0C0C0;
constexpr int kDashed = 2;
constexpr int kSolidFill = 0;
constexpr int kNoFill = 3;
constexpr double kSmall = 1e-4;
// Integer ticks (digits below 1) beyond this many give way to the axis-tick rule.
constexpr double kMaxIntegerTicks = 1000;

bool Finite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// The graph calls of the diagrams; an element with a coordinate or size that is not finite is left out.
class Guarded2D {
 public:
  explicit Guarded2D(CPlotvane2D* wnd) : wnd_(wnd) {}
  void Set(int colour, int kind, int fill) { wnd_->SetPen(colour, kind, fill, FALSE); }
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
  // The values of a point that the diagram shows: one for type 0, two for types 2 and 3.
  int ValueCount() const { return per_ >= 3 ? 2 : per_ >= 2 ? 1 : 0; }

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

CString Number(double value, int digits) {
  CString text;
  text.Format("%.*lf", ClampDigits(digits), value);
  return text;
}

// The value with its unit; an empty unit adds nothing.
CString WithUnit(const CString& number, const CString& unit) {
  return unit.IsEmpty() ? number : number + " " + unit;
}

CString TitleText(const CResult& r) { return r.m_unit.IsEmpty() ? r.m_title : r.m_title + " (" + r.m_unit + ")"; }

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

// The bars of a type-3 point from the break values between 0, value 2 and value 1.
void DrawBars(Guarded2D& pen, double x, double d, double v1, double v2, const auto& Y) {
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
    pen.Set(mean > 0 ? kPositiveFill : kNegativeFill, 0, inside ? kSolidFill : kNoFill);
    pen.Rectangle(x - d, Y(breaks[i]), x + d, Y(breaks[i + 1]));
    pen.Set(0, 0, kNoFill);
    pen.Rectangle(x - d, Y(breaks[i]), x + d, Y(breaks[i + 1]));
  }
}

// The value of larger magnitude of a point (value 1 on a tie).
double LargerValue(const Points& p, int k) {
  if (p.ValueCount() < 2) return p.V(k);
  return std::fabs(p.V(k, 2)) > std::fabs(p.V(k, 1)) ? p.V(k, 2) : p.V(k, 1);
}

}  // namespace

void CBaseData::CResult::DrawDiagram(CPlotvane2D* wnd) {
  if (wnd == nullptr) return;
  Guarded2D pen(wnd);
  const Points p(*this);
  const int n = p.Count();
  const Range range = ValueRange(*this, p);
  const double scale = m_scale, offset = m_yOffset;
  auto Y = [&](double v) { return (range.max - v) * scale + offset; };
  const double firstX = p.FirstX(), lastX = p.LastX();
  const double width = lastX - firstX;
  const double s = m_labelDirection != 0 ? -1.0 : 1.0;

  const std::vector<double> ticks = ValueTicks(*this, range);

  m_gridX.RemoveAll();
  for (int k = 0; k < n; ++k)
    if (p.Marked(k)) m_gridX.Add(static_cast<float>(p.X(k)));

  if (m_type == 0) {
    const double base = range.min > 0 ? Y(range.min) : range.max < 0 ? Y(range.max) : Y(0);
    for (int k = 0; k + 1 < n; ++k) {
      const double x0 = p.X(k), x1 = p.X(k + 1), y0 = Y(p.V(k)), y1 = Y(p.V(k + 1));
      const double xs[4] = {x0, x0, x1, x1}, ys[4] = {base, y0, y1, base};
      pen.Set((p.V(k) + p.V(k + 1)) / 2 > 0 ? kPositiveFill : kNegativeFill, 0, kSolidFill);
      pen.Polygon(xs, ys);
      pen.Set(0, 0, kSolidFill);
      pen.Line(x0, y0, x1, y1);
    }
  } else if (m_type == 2) {
    for (int k = 0; k + 1 < n; ++k) {
      const double x0 = p.X(k), x1 = p.X(k + 1);
      const double a0 = Y(p.V(k, 1)), b0 = Y(p.V(k, 2)), a1 = Y(p.V(k + 1, 1)), b1 = Y(p.V(k + 1, 2));
      const double xs[4] = {x0, x0, x1, x1}, ys[4] = {a0, b0, b1, a1};
      pen.Set(kPositiveFill, 0, kSolidFill);
      pen.Polygon(xs, ys);
      pen.Set(0, 0, kSolidFill);
      pen.Line(x0, a0, x1, a1);
      pen.Line(x0, b0, x1, b1);
    }
  } else if (m_type == 3) {
    const double d = width / 80, h = width / 50;
    const double angle = m_labelDirection != 0 ? 180.0 : 0.0;
    for (int k = 0; k < n; ++k) {
      const double x = p.X(k), v1 = p.V(k, 1), v2 = p.V(k, 2);
      if (!(std::fabs(v1) > kSmall || std::fabs(v2) > kSmall)) continue;
      DrawBars(pen, x, d, v1, v2, Y);
      pen.Set(0, kDashed, kNoFill);
      if (std::fabs(v1 - v2) <= kSmall) {
        pen.Leader(x, Y(v1), x + s * 3 * h, Y(v1) - h, angle, h, WithUnit(Number(v1, m_nDigits), m_unit));
      } else {
        pen.Leader(x, Y(v1), x + s * 3 * h, Y(v1) - h, angle, h, WithUnit("Max=" + Number(v1, m_nDigits), m_unit));
        pen.Leader(x, Y(v2), x + s * 3 * h, Y(v2) + h, angle, h, WithUnit("Min=" + Number(v2, m_nDigits), m_unit));
      }
    }
  }

  if (!m_keepHeight) m_textHeight = static_cast<float>(width / 48);
  const double th = m_textHeight;

  pen.Set(kGridColour, kDashed, kNoFill);
  for (int i = 0; i < m_gridX.GetSize(); ++i) {
    const double gx = m_gridX[i];
    if (m_sideFlag == 0)
      pen.Line(gx, offset - 2 * th, gx, Y(range.min));
    else
      pen.Line(gx, offset, gx, Y(range.min) + 2 * th);
  }
  wnd->Redraw();

  for (double t : ticks) {
    const CString text = Number(m_bAbsolut ? std::fabs(t) : t, m_nDigits);
    pen.Set(0, kDashed, kNoFill);
    if (m_sideFlag == 0)
      pen.Text(m_labelAngle != 0 ? -th : -4 * th, Y(t) - th / 2, m_labelAngle, th, text);
    else
      pen.Text(-4 * th, Y(t) + th / 2, m_labelAngle, th, text);
    pen.Set(kGridColour, kDashed, kNoFill);
    pen.Line(-th, Y(t), lastX, Y(t));
  }

  if (range.min < kSmall && range.max > -kSmall) {
    pen.Set(0, 1, kNoFill);
    pen.Line(firstX - th, Y(0), lastX, Y(0));
  }

  if (m_type == 0 || m_type == 2) {
    pen.Set(0, kDashed, kNoFill);
    auto label = [&](double x, double v) {
      const CString text = WithUnit(Number(m_bAbsolut ? std::fabs(v) : v, m_nDigits), m_unit);
      pen.Leader(x, Y(v), x + 3 * th, Y(v) + s * th, m_labelDirection, th, text);
    };
    if (!p.AnyMarked()) {
      if (n > 0) {
        label(range.xMin, range.min);
        label(range.xMax, range.max);
      }
    } else {
      std::vector<double> done;
      for (int k = 0; k < n; ++k) {
        const double x = p.X(k);
        if (!p.Marked(k) || std::find(done.begin(), done.end(), x) != done.end()) continue;
        done.push_back(x);
        double best = LargerValue(p, k);
        for (int m = 0; m < n; ++m)
          if (p.X(m) == x && std::fabs(LargerValue(p, m)) >= std::fabs(best)) best = LargerValue(p, m);
        label(x, best);
      }
    }
  }

  if (m_showTitle) {
    pen.Set(0, kDashed, kNoFill);
    const double titleX = m_labelAngle == 0 ? firstX : lastX;
    if (m_sideFlag == 0 && m_titleFlag)
      pen.Text(titleX - 2 * th, Y(range.min) + 2 * th, m_labelAngle, 1.5 * th, TitleText(*this));
    else if (m_sideFlag && !m_titleFlag)
      pen.Text(firstX, offset - 2 * th, m_labelAngle, 1.5 * th, TitleText(*this));
    else
      pen.Text(titleX, Y(range.min) + 2 * th, m_labelAngle, 1.5 * th, TitleText(*this));
  }

  pen.Set(0, kDashed, kNoFill);
  for (int i = 0; i < m_gridX.GetSize(); ++i) {
    const double gx = m_gridX[i];
    const CString text = Number(gx, m_nDigits);
    if (m_sideFlag == 0)
      pen.Text(gx + th / 2, offset - 4 * th, m_labelAngle + 90, th, text);
    else
      pen.Text(gx - th / 2, Y(range.min) + 4 * th, m_labelAngle + 90, th, text);
  }
}

void CBaseData::CResult::DrawMemberDiagram(CPlotvane2D* wnd, bool shifted, bool titled) {
  if (wnd == nullptr) return;
  Guarded2D pen(wnd);
  const Points p(*this);
  const int n = m_type == 0 ? p.Count() : 0;
  m_gridX.RemoveAll();
  double th = (static_cast<double>(m_xEnd) - m_xStart) / 48;
  if (m_textHeight > 0 && m_textHeight > th) th = m_textHeight;
  m_textHeight = static_cast<float>(th);
  const double angle = m_angle;
  const double rise = MulTan(angle, static_cast<double>(m_xEnd) - m_xStart);

  bool allNearZero = true;
  for (int k = 0; k < n; ++k) allNearZero = allNearZero && std::fabs(p.V(k)) <= 1e-5;
  if (allNearZero)
    for (int k = 0; k < n; ++k) m_values[k * 2 + 1] = static_cast<float>(kSmall);
  if (std::fabs(m_scale) <= 1e-8) m_scale = 1.0f;

  const Range range = ValueRange(*this, p);
  const double scale = m_scale, offset = m_yOffset;
  auto Y = [&](double v) { return (range.max - v) * scale + offset; };
  auto widen = [&](double y) {
    if (!std::isfinite(y)) return;
    m_drawnYMin = static_cast<float>(std::min<double>(m_drawnYMin, y));
    m_drawnYMax = static_cast<float>(std::max<double>(m_drawnYMax, y));
  };
  // A point of the diagram sheared onto the member and moved by the origin (and the member when shifted).
  auto shear = [&](double x, double y, double& sx, double& sy) {
    sx = x - MulCos(M_PI / 2 - angle, y);
    sy = y + MulTan(angle, sx);
    sx += m_originX + (shifted ? m_xEnd : 0.0);
    sy += m_originY + (shifted ? rise : 0.0);
  };

  const double base = scale * range.max + m_originY + offset;
  m_axisLine[0] = m_originX + m_xStart;
  m_axisLine[1] = static_cast<float>(base);
  m_axisLine[2] = m_originX + m_xEnd;
  m_axisLine[3] = static_cast<float>(base + rise);
  widen(m_axisLine[1]);
  widen(m_axisLine[3]);

  if (m_arrowLength <= 0) m_arrowLength = th / 2;
  const int arrows = static_cast<int>(std::min(m_arrowPositions.GetSize(), m_arrowKinds.GetSize()));
  for (int i = 0; i < arrows; ++i) {
    if (m_arrowKinds[i] == 0) continue;
    // The position is measured along the horizontal; the arrow sits on the inclined axis above it.
    const double along = HypotFromAngle(angle, m_arrowPositions[i]);
    const double x = m_axisLine[0] + along, y = m_axisLine[1] + std::tan(angle) * along;
    if (Finite({x, y, m_arrowLength})) DrawForceSymbol(wnd, x, y, m_arrowLength, m_arrowKinds[i], 270.0);
  }

  const double bandBase = range.min > 0 ? Y(range.min) : range.max < 0 ? Y(range.max) : Y(0);
  for (int k = 0; k + 1 < n; ++k) {
    const double px[4] = {p.X(k), p.X(k), p.X(k + 1), p.X(k + 1)};
    const double py[4] = {bandBase, Y(p.V(k)), Y(p.V(k + 1)), bandBase};
    double xs[4], ys[4];
    for (int i = 0; i < 4; ++i) {
      shear(px[i], py[i], xs[i], ys[i]);
      widen(ys[i]);
    }
    pen.Set((p.V(k) + p.V(k + 1)) / 2 > 0 ? kPositiveFill : kMemberNegativeFill, 0, kSolidFill);
    pen.Polygon(xs, ys);
    pen.Set(0, 0, kNoFill);
    pen.Polygon(xs, ys);
  }

  pen.Set(0, 1, kNoFill);
  pen.Line(m_axisLine[0], m_axisLine[1], m_axisLine[2], m_axisLine[3]);
  const double titleX = (static_cast<double>(m_axisLine[0]) + m_axisLine[2]) / 2;
  if (titled) {
    pen.Set(0xFFFFFF, kDashed, kSolidFill);
    pen.Line(titleX, m_drawnYMax + 3 * th, titleX, m_drawnYMax + 5 * th);
  }
  wnd->Redraw();

  if (m_valueScale) {
    for (int i = 0; i <= 4; ++i) {
      const double v = range.min + (range.max - range.min) * i / 4;
      double x1, y1, x2, y2;
      shear(m_xStart, Y(v), x1, y1);
      shear(m_xEnd, Y(v), x2, y2);
      CString text;
      text.Format("%.3lf", v);
      pen.Set(0, kDashed, kNoFill);
      pen.Text(m_originX - 4 * th, y1 - th / 2, 0.0, th, text);
      pen.Set(kGridColour, kDashed, kNoFill);
      pen.Line(x1, y1, x2, y2);
    }
  }

  // Extreme labels: the end points and every point smaller or larger than both neighbouring distinct values.
  pen.Set(0, kDashed, kNoFill);
  for (int k = 0; k < n; ++k) {
    const double x = p.X(k), v = p.V(k);
    int before = k - 1, after = k + 1;
    while (before >= 0 && p.X(before) == x) --before;
    while (after < n && p.X(after) == x) ++after;
    bool label = k == 0 || k == n - 1;
    if (!label && before >= 0 && after < n) {
      const double a = p.V(before), b = p.V(after);
      label = (v < a && v < b) || (v > a && v > b);
    }
    if (!label) continue;
    double sx, sy;
    shear(x, Y(v), sx, sy);
    CString text;
    text.Format("%.3lf", v);
    pen.Leader(sx, sy, sx + 2 * th, sy + th, 0.0, th, WithUnit(text, m_unit));
    m_gridX.Add(static_cast<float>(x));
  }

  if (m_valueScale) {
    for (int i = 0; i < m_gridX.GetSize(); ++i) {
      const double gx = m_gridX[i];
      double x1, y1, x2, y2, tx, ty;
      shear(gx, offset - 2 * th, x1, y1);
      shear(gx, Y(range.min), x2, y2);
      shear(gx + th / 2, offset - 4 * th, tx, ty);
      pen.Set(kGridColour, kDashed, kNoFill);
      pen.Line(x1, y1, x2, y2);
      CString text;
      text.Format("%.2lf", gx);
      pen.Set(0, kDashed, kNoFill);
      pen.Text(tx, ty, 90.0, th, text);
    }
  }

  if (titled) {
    const CString title = TitleText(*this);
    const double height = 1.5 * th;
    if (Finite({height})) {
      pen.Set(0, kDashed, kNoFill);
      pen.Text(titleX - wnd->GetTextWidth(height, title) / 2, m_drawnYMax + 3 * th, 0.0, height, title);
    }
  }
}

void CBaseData::CResult::DrawDiagram3D(CPlotvane3D* wnd) {
  if (wnd == nullptr) return;
  const float origin[3] = {0, 0, 0}, ex[3] = {1, 0, 0}, ey[3] = {0, 1, 0}, ez[3] = {0, 0, 1};
  wnd->SetAxes(origin, ex, ey, ez, TRUE);
  const Points p(*this);
  const int n = m_type == 0 || m_type == 2 || m_type == 3 ? p.Count() : 0;
  const Range range = ValueRange(*this, p);
  const double scale = m_scale, offset = m_yOffset;
  auto Y = [&](double v) { return (range.max - v) * scale + offset; };
  const double base = range.min > 0 ? Y(range.min) : Y(0);
  for (int k = 0; k + 1 < n; ++k) {
    const double x0 = p.X(k), x1 = p.X(k + 1), y0 = Y(p.V(k)), y1 = Y(p.V(k + 1));
    if (!Finite({x0, x1, y0, y1, base})) continue;
    const float quad[12] = {float(x0), float(base), 0, float(x0), float(y0), 0,
                            float(x1), float(y1),   0, float(x1), float(base), 0};
    if (!Finite({quad[1], quad[4], quad[7], quad[10], quad[0], quad[6]})) continue;
    wnd->SetStyle((p.V(k) + p.V(k + 1)) / 2 > 0 ? 0xFF0000 : 0x0000FF, TRUE, "", 0, 0.0f);
    wnd->DrawPolygon(4, quad, TRUE);
    const float line[6] = {float(x0), float(y0), 0, float(x1), float(y1), 0};
    wnd->SetStyle(0, TRUE, "", 0, 0.0f);
    wnd->DrawPolyline(2, line);
  }
}
