// The result diagram along an inclined member: a curve's bands sheared onto the member, its axis with force
// arrows, extreme labels and, when asked for, a value scale with grid lines.
#include <algorithm>
#include <cmath>

#include "framework/BaseData.h"
#include "framework/ResultDiagramParts.h"
#include "geometry/EngineeringFunctions.h"
#include "geometry/EngineeringHelpers.h"
#include "platform/plotvane/CPlotvane2D.h"
#include "sketch/AxisTicks.h"

namespace resultdiagram {
namespace {

constexpr int kMemberNegativeFill = 0x4040C0;
constexpr int kWhite = 0xFFFFFF;
constexpr double kArrowDownwards = 270.0;  // degrees: force arrows point down onto the member
// A curve within this of 0 everywhere is lifted to kSmall; a y scale within kZeroScale of 0 becomes 1; the
// value scale has this many steps; labels and x labels have fixed digits.
constexpr double kFlatCurve = 1e-5;
constexpr double kZeroScale = 1e-8;
constexpr int kValueScaleSteps = 4;
constexpr int kMemberValueDigits = 3;
constexpr int kMemberXDigits = 2;

// The member diagram's text height: a share of the member's length, or the stored height when that is larger.
// It is stored in the curve.
double MemberTextHeight(CResult& r) {
  double th = TextHeightFor(static_cast<double>(r.m_xEnd) - r.m_xStart);
  if (r.m_textHeight > 0 && r.m_textHeight > th) th = r.m_textHeight;
  r.m_textHeight = static_cast<float>(th);
  return th;
}

// A kCurve curve that is 0 everywhere gets kSmall at every point, so that its band shows.
void LiftFlatCurve(CResult& r) {
  const Points p(r);
  const int n = r.m_type == CResult::kCurve ? p.Count() : 0;
  bool allNearZero = true;
  for (int k = 0; k < n; ++k) allNearZero = allNearZero && std::fabs(p.V(k)) <= kFlatCurve;
  if (!allNearZero) return;
  const int per = CResult::ValuesPerPoint(CResult::kCurve);
  for (int k = 0; k < n; ++k) r.m_values[k * per + 1] = static_cast<float>(kSmall);
}

// DrawMemberDiagram's steps: a kCurve diagram sheared onto an inclined member.
class MemberDiagram {
 public:
  MemberDiagram(CResult& r, CPlotvane2D* wnd, bool shifted, double th)
      : r_(r), wnd_(wnd), pen_(wnd), p_(r), n_(r.m_type == CResult::kCurve ? p_.Count() : 0), axis_(r, p_),
        shifted_(shifted), th_(th), angle_(r.m_angle),
        rise_(MulTan(angle_, static_cast<double>(r.m_xEnd) - r.m_xStart)) {}

  // The member's axis at the value 0, from x start to x end.
  void PlaceAxis() {
    const double base = axis_.scale * axis_.range.max + r_.m_originY + axis_.offset;
    r_.m_axisLine[0] = r_.m_originX + r_.m_xStart;
    r_.m_axisLine[1] = static_cast<float>(base);
    r_.m_axisLine[2] = r_.m_originX + r_.m_xEnd;
    r_.m_axisLine[3] = static_cast<float>(base + rise_);
    Widen(r_.m_axisLine[1]);
    Widen(r_.m_axisLine[3]);
  }

  // The force arrows on the axis; their positions are measured along the horizontal.
  void DrawArrows() {
    if (r_.m_arrowLength <= 0) r_.m_arrowLength = th_ / 2;
    const int arrows = static_cast<int>(std::min(r_.m_arrowPositions.GetSize(), r_.m_arrowKinds.GetSize()));
    for (int i = 0; i < arrows; ++i) {
      if (r_.m_arrowKinds[i] == kNoForceSymbol) continue;
      const double along = HypotFromAngle(angle_, r_.m_arrowPositions[i]);
      const double x = r_.m_axisLine[0] + along, y = r_.m_axisLine[1] + std::tan(angle_) * along;
      if (Finite({x, y, r_.m_arrowLength}))
        DrawForceSymbol(wnd_, x, y, r_.m_arrowLength, r_.m_arrowKinds[i], kArrowDownwards);
    }
  }

  void DrawBands() {
    const double base = axis_.BandBase();
    for (int k = 0; k + 1 < n_; ++k) {
      const Quad band = CurveBand(p_, axis_, base, k);
      double xs[4], ys[4];
      for (int i = 0; i < 4; ++i) {
        Shear(band.xs[i], band.ys[i], xs[i], ys[i]);
        Widen(ys[i]);
      }
      pen_.BandPen(p_.PositiveMean(k) ? kPositiveFill : kMemberNegativeFill);
      pen_.Polygon(xs, ys);
      pen_.OutlinePen(kFillNone);
      pen_.Polygon(xs, ys);
    }
  }

  // The axis line; a titled diagram reserves its title's place with an invisible white line.
  void DrawAxis(bool titled) {
    pen_.AxisPen();
    pen_.Line(r_.m_axisLine[0], r_.m_axisLine[1], r_.m_axisLine[2], r_.m_axisLine[3]);
    if (!titled) return;
    const double x = TitleX();
    pen_.Set(kWhite, kLineDotted, kFillSolid);
    pen_.Line(x, r_.m_drawnYMax + 3 * th_, x, r_.m_drawnYMax + 5 * th_);
  }

  // Values from the minimum to the maximum in equal steps, each with a grid line across the member.
  void DrawValueScale() {
    const Range& range = axis_.range;
    for (int i = 0; i <= kValueScaleSteps; ++i) {
      const double v = range.min + (range.max - range.min) * i / kValueScaleSteps;
      double x1, y1, x2, y2;
      Shear(r_.m_xStart, axis_.Y(v), x1, y1);
      Shear(r_.m_xEnd, axis_.Y(v), x2, y2);
      pen_.TextPen();
      pen_.Text(r_.m_originX - 4 * th_, y1 - th_ / 2, 0.0, th_, Number(v, kMemberValueDigits));
      pen_.GridPen();
      pen_.Line(x1, y1, x2, y2);
    }
  }

  // The end points and every point smaller or larger than both neighbouring distinct values; their x join the
  // grid list.
  void DrawExtremeLabels() {
    pen_.TextPen();
    for (int k = 0; k < n_; ++k) {
      if (!IsExtreme(k)) continue;
      const double x = p_.X(k), v = p_.V(k);
      double sx, sy;
      Shear(x, axis_.Y(v), sx, sy);
      pen_.Leader(sx, sy, sx + 2 * th_, sy + th_, 0.0, th_, WithUnit(Number(v, kMemberValueDigits), r_.m_unit));
      r_.m_gridX.Add(static_cast<float>(x));
    }
  }

  // With the value scale: grid lines across the member at the grid list's x, with their x upright.
  void DrawGridLines() {
    for (int i = 0; i < r_.m_gridX.GetSize(); ++i) {
      const double gx = r_.m_gridX[i];
      double x1, y1, x2, y2, tx, ty;
      Shear(gx, axis_.offset - 2 * th_, x1, y1);
      Shear(gx, axis_.Y(axis_.range.min), x2, y2);
      Shear(gx + th_ / 2, axis_.offset - 4 * th_, tx, ty);
      pen_.GridPen();
      pen_.Line(x1, y1, x2, y2);
      pen_.TextPen();
      pen_.Text(tx, ty, kUpright, th_, Number(gx, kMemberXDigits));
    }
  }

  // The title centred over the axis above the drawn diagram.
  void DrawTitle() {
    const CString title = TitleText(r_);
    const double height = kTitleHeight * th_;
    if (!Finite({height})) return;
    pen_.TextPen();
    pen_.Text(TitleX() - wnd_->GetTextWidth(height, title) / 2, r_.m_drawnYMax + 3 * th_, 0.0, height, title);
  }

 private:
  void Widen(double y) {
    if (!std::isfinite(y)) return;
    r_.m_drawnYMin = static_cast<float>(std::min<double>(r_.m_drawnYMin, y));
    r_.m_drawnYMax = static_cast<float>(std::max<double>(r_.m_drawnYMax, y));
  }

  // A point of the diagram sheared onto the member and moved by the origin (and the member when shifted).
  void Shear(double x, double y, double& sx, double& sy) const {
    sx = x - MulCos(M_PI / 2 - angle_, y);
    sy = y + MulTan(angle_, sx);
    sx += r_.m_originX + (shifted_ ? r_.m_xEnd : 0.0);
    sy += r_.m_originY + (shifted_ ? rise_ : 0.0);
  }

  // An end point, or smaller or larger than both neighbouring distinct values (points of equal x skipped).
  bool IsExtreme(int k) const {
    if (k == 0 || k == n_ - 1) return true;
    const double x = p_.X(k), v = p_.V(k);
    int before = k - 1, after = k + 1;
    while (before >= 0 && p_.X(before) == x) --before;
    while (after < n_ && p_.X(after) == x) ++after;
    if (before < 0 || after >= n_) return false;
    const double a = p_.V(before), b = p_.V(after);
    return (v < a && v < b) || (v > a && v > b);
  }

  double TitleX() const { return (static_cast<double>(r_.m_axisLine[0]) + r_.m_axisLine[2]) / 2; }

  CResult& r_;
  CPlotvane2D* wnd_;
  Guarded2D pen_;
  const Points p_;
  const int n_;
  const ValueAxis axis_;
  const bool shifted_;
  const double th_;
  const double angle_;
  const double rise_;
};

}  // namespace
}  // namespace resultdiagram

void CBaseData::CResult::DrawMemberDiagram(CPlotvane2D* wnd, bool shifted, bool titled) {
  if (wnd == nullptr) return;
  m_gridX.RemoveAll();
  const double th = resultdiagram::MemberTextHeight(*this);
  resultdiagram::LiftFlatCurve(*this);
  if (std::fabs(m_scale) <= resultdiagram::kZeroScale) m_scale = 1.0f;
  resultdiagram::MemberDiagram diagram(*this, wnd, shifted, th);
  diagram.PlaceAxis();
  diagram.DrawArrows();
  diagram.DrawBands();
  diagram.DrawAxis(titled);
  wnd->Redraw();
  if (m_valueScale) diagram.DrawValueScale();
  diagram.DrawExtremeLabels();
  if (m_valueScale) diagram.DrawGridLines();
  if (titled) diagram.DrawTitle();
}

