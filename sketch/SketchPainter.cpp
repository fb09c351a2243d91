#include "sketch/SketchPainter.h"

#include <cmath>

#include "geometry/EngineeringFunctions.h"
#include "geometry/PointListHelpers.h"
#include "platform/mfc/CArray.h"
#include "platform/plotvane/CPlotvane2D.h"
#include "platform/plotvane/CPlotvane3D.h"
#include "platform/plotvane/Plotvane.h"
#include "sketch/SketchFree.h"

namespace {

constexpr int kWhite = 0xFFFFFF;
constexpr int kHighlightPen = 0xC04040;
// The suite's 3D background display colour, which -1 stands for.
constexpr int kBackground3D = 0xFFFFFF;

}  // namespace

SketchPainter::SketchPainter() = default;

// ---- Styles ---------------------------------------------------------------------------------------------------

void SketchPainter::ApplyStyle2D(CPlotvane2D* wnd) {
  if (!wnd) return;
  wnd->SetPen(current_.lineColor, current_.lineKind, current_.fillStyle, current_.penFlag);
}

void SketchPainter::ApplyStyle3D(CPlotvane3D* wnd) {
  if (!wnd) return;
  wnd->SetStyle(current_.lineColor, current_.flag3D, current_.fontName, static_cast<short>(current_.fontSize),
                current_.textHeight);
}

void SketchPainter::ApplyStyle(SketchGraph wnd) {
  if (wnd.Graph3D()) {
    ApplyStyle3D(wnd.Graph3D());
  } else {
    ApplyStyle2D(wnd.Graph2D());
  }
}

void SketchPainter::SaveStyle() { saved_ = current_; }

void SketchPainter::RestoreStyle2D(CPlotvane2D* wnd) {
  current_ = saved_;
  ApplyStyle2D(wnd);
}

void SketchPainter::RestoreStyle3D(CPlotvane3D* wnd) {
  current_ = saved_;
  ApplyStyle3D(wnd);
}

void SketchPainter::SetLineColor(SketchGraph wnd, int colour, bool alsoFill) {
  current_.lineColor = colour;
  if (alsoFill) current_.fillColor = colour;
  ApplyStyle(wnd);
}

void SketchPainter::SetPen(SketchGraph wnd, int colour, int lineKind) {
  current_.lineColor = colour;
  current_.lineKind = lineKind;
  ApplyStyle(wnd);
}

void SketchPainter::SetLineKind(SketchGraph wnd, int lineKind) {
  current_.lineKind = lineKind;
  ApplyStyle(wnd);
}

void SketchPainter::SetFillColor(SketchGraph wnd, int colour) {
  current_.fillColor = colour;
  ApplyStyle(wnd);
}

void SketchPainter::SetFillStyle(SketchGraph wnd, int fillStyle) {
  current_.fillStyle = fillStyle;
  ApplyStyle(wnd);
}

void SketchPainter::SetFill(SketchGraph wnd, int fillColour, int fillStyle) {
  current_.fillColor = fillColour;
  current_.fillStyle = fillStyle;
  ApplyStyle(wnd);
}

void SketchPainter::SetStyle(SketchGraph wnd, int lineColour, int lineKind, int fillColour, int fillStyle) {
  current_.lineColor = lineColour;
  current_.lineKind = lineKind;
  current_.fillColor = fillColour;
  current_.fillStyle = fillStyle;
  ApplyStyle(wnd);
}

void SketchPainter::SetFontName(SketchGraph wnd, LPCTSTR fontName) {
  current_.fontName = fontName;
  ApplyStyle(wnd);
}

void SketchPainter::SetFont(SketchGraph wnd, LPCTSTR fontName, float textHeight) {
  current_.fontName = fontName;
  current_.textHeight = textHeight;
  ApplyStyle(wnd);
}

void SketchPainter::SetTextSize(SketchGraph wnd, float textHeight, short fontSize) {
  current_.textHeight = textHeight;
  current_.fontSize = fontSize;
  ApplyStyle(wnd);
}

void SketchPainter::SetPenFlag(CPlotvane2D* wnd, int flag) {
  current_.penFlag = flag;
  ApplyStyle2D(wnd);
}

void SketchPainter::SetStyleFlag3D(CPlotvane3D* wnd, BYTE flag) {
  current_.flag3D = flag;
  ApplyStyle3D(wnd);
}

void SketchPainter::SetSolidFlag3D(CPlotvane3D* wnd, BYTE flag) {
  current_.solidFlag = flag;
  ApplyStyle3D(wnd);
}

void SketchPainter::SetHighlight(CPlotvane2D* wnd, int colour) {
  if (!wnd) return;
  if (colour != 0) {
    wnd->SetTextBackground(colour, 2);
    wnd->SetPen(kHighlightPen, 0, 3, TRUE);
  } else {
    wnd->SetTextBackground(0, 0);
    ApplyStyle2D(wnd);
  }
}

// ---- Window set-up and world coordinates ----------------------------------------------------------------------

double SketchPainter::InitWindow(CPlotvane2D* wnd, double x1, double y1, double x2, double y2, double percent,
                                 double* height, bool applyTextHeight, bool clear) {
  if (height) *height = 0.0;
  if (!wnd) return 0.0;
  if (clear) wnd->Clear();
  current_.lineColor = kWhite;
  current_.lineKind = 4;
  ApplyStyle2D(wnd);
  wnd->DrawLine(x1, y1, x2, y2);
  wnd->Redraw();
  wnd->SetWorld(0.0, 0.0, 0.0, 0.0);
  XY lo, hi;
  FitWorldToClient(wnd, &lo, &hi, true);
  const double h = AxisDistance(hi.y, lo.y) * percent * 0.01;
  if (clear) wnd->Clear();
  if (applyTextHeight) {
    current_.fontSize = 16;
    current_.textHeight = static_cast<float>(h);
    ApplyStyle2D(wnd);
  }
  if (height) *height = h;
  return h;
}

void SketchPainter::DrawExtentsLine(CPlotvane2D* wnd, double x1, double y1, double x2, double y2, int colour) {
  if (!wnd) return;
  wnd->Clear();
  current_.lineColor = colour;
  current_.lineKind = 4;
  ApplyStyle2D(wnd);
  if (colour != kWhite) {
    current_.lineKind = 3;
    ApplyStyle2D(wnd);
  }
  wnd->DrawLine(x1, y1, x2, y2);
  wnd->Redraw();
}

void SketchPainter::ShowTitle(CPlotvane2D* wnd, LPCTSTR text, short position, bool zoom, int fontSize) {
  if (!wnd) return;
  wnd->SetPen(kWhite, 4, 3, FALSE);
  wnd->DrawRectangle(0.0, 0.0, 1.0, 0.0);
  wnd->DrawTitle(text, position, static_cast<short>(fontSize == -1 ? current_.fontSize : fontSize));
  if (zoom) wnd->ZoomToFit();
}

void SketchPainter::FitWorldToClient(CPlotvane2D* wnd, XY* min, XY* max, bool markCorners) {
  if (min) *min = XY{};
  if (max) *max = XY{};
  if (!wnd) return;
  wnd->Redraw();
  int cw = 0, ch = 0;
  wnd->GetClientSize(cw, ch);
  wnd->SetAutoScale(FALSE);
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  wnd->GetWorld(&x1, &y1, &x2, &y2);

  const double a = static_cast<double>(cw) / static_cast<double>(ch);
  // A client without area has no aspect to fit: the world window stays as it is.
  if (ch > 0 && cw > 0 && std::isfinite(a)) {
    const double w = AxisDistance(x2, x1);
    const double h = AxisDistance(y2, y1);
    const double r = w / h;
    double newW = w, newH = h;
    if (a > r)
      newW = h * a;
    else
      newH = w / a;
    x1 -= (newW - w) / 2;
    x2 += (newW - w) / 2;
    y1 -= (newH - h) / 2;
    y2 += (newH - h) / 2;
  }

  if (markCorners) {
    const int colour = current_.lineColor;
    const int kind = current_.lineKind;
    current_.lineColor = kWhite;
    current_.lineKind = 4;
    ApplyStyle2D(wnd);
    wnd->DrawPoint(x1, y1, 0.0001);
    wnd->DrawPoint(x2, y2, 0.0001);
    current_.lineColor = colour;
    current_.lineKind = kind;
    ApplyStyle2D(wnd);
  }
  if (min) *min = XY{x1, y1};
  if (max) *max = XY{x2, y2};
}

XY SketchPainter::GetWorldMin(CPlotvane2D* wnd) {
  XY lo, hi;
  FitWorldToClient(wnd, &lo, &hi, true);
  return lo;
}

XY SketchPainter::GetWorldMax(CPlotvane2D* wnd) {
  XY lo, hi;
  FitWorldToClient(wnd, &lo, &hi, true);
  return hi;
}

double SketchPainter::GetWorldWidth(CPlotvane2D* wnd) {
  XY lo, hi;
  FitWorldToClient(wnd, &lo, &hi, true);
  return AxisDistance(hi.x, lo.x);
}

double SketchPainter::GetWorldHeight(CPlotvane2D* wnd) {
  XY lo, hi;
  FitWorldToClient(wnd, &lo, &hi, true);
  return AxisDistance(hi.y, lo.y);
}

// ---- Text measures ----------------------------------------------------------------------------------------------

double SketchPainter::GetTextWidth(CPlotvane2D* wnd, LPCTSTR text, float height) {
  if (!wnd) return 0.0;
  return wnd->GetTextWidth(height == -1.0f ? current_.textHeight : height, text);
}

double SketchPainter::GetTextWidthOr(CPlotvane2D* wnd, LPCTSTR text, float height) {
  return GetTextWidth(wnd, text, height);
}

double SketchPainter::GetTextWidthAt(CPlotvane2D* wnd, LPCTSTR text) {
  return GetTextWidth(wnd, text, current_.textHeight);
}

// ---- 3D outlines --------------------------------------------------------------------------------------------------

int32_t SketchPainter::RegisterOutline3D(CPlotvane3D* wnd, XYVector points) {
  if (!wnd) return 0;
  if (points.empty()) throw plotvane::Error(plotvane::ErrorCode::InvalidArgument, "empty outline");
  CArray<float, float> xy;
  XYVectorToFloatArray(points, xy);
  const int32_t handle = wnd->AddOutline(static_cast<int32_t>(points.size()), xy.GetData());
  outlines_.push_back(SketchOutline{handle, std::move(points)});
  return handle;
}

// ---- Free window operations -------------------------------------------------------------------------------------

void SketchClear2D(CPlotvane2D* wnd) {
  if (wnd) wnd->Clear();
}

void SketchClear3D(CPlotvane3D* wnd) {
  if (wnd) wnd->Clear();
}

void SketchRedraw(CPlotvane2D* wnd) {
  if (wnd) wnd->Redraw();
}

void SketchFitAll(CPlotvane2D* wnd) {
  if (!wnd) return;
  wnd->ZoomToFit();
  wnd->SetWorld(0.0, 0.0, 0.0, 0.0);
}

void SketchSetBackground3D(CPlotvane3D* wnd, int colour) {
  if (wnd) wnd->SetBackground(colour == -1 ? kBackground3D : colour);
}

void SketchSetView3D(CPlotvane3D* wnd, BOOL a, BOOL b, BOOL c) {
  if (wnd) wnd->SetView(a, b, c);
}

void SketchShowMessage(CPlotvane2D* wnd, LPCTSTR text) {
  if (!wnd) return;
  SketchPainter painter;
  wnd->Clear();
  painter.Style().lineColor = kWhite;
  painter.Style().lineKind = 3;
  painter.ApplyStyle2D(wnd);
  wnd->DrawLine(0.0, 0.0, 1.0, 1.0);
  wnd->Redraw();
  wnd->SetPen(kWhite, 4, 3, FALSE);
  wnd->DrawRectangle(0.0, 0.0, 1.0, 0.0);
  wnd->DrawTitle(text, 4, 16);
  wnd->ZoomToFit();
  wnd->SetWorld(0.0, 0.0, 0.0, 0.0);
}

XY SketchGetWorldMin(CPlotvane2D* wnd) {
  if (!wnd) return XY{};
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  wnd->GetWorld(&x1, &y1, &x2, &y2);
  return XY{x1, y1};
}

XY SketchGetWorldMax(CPlotvane2D* wnd) {
  if (!wnd) return XY{};
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  wnd->GetWorld(&x1, &y1, &x2, &y2);
  return XY{x2, y2};
}

double SketchTextHeightForWindow(CPlotvane2D* wnd, double width, double height, double percent) {
  SketchPainter painter;
  double out = 0.0;
  return painter.InitWindow(wnd, 0.0, 0.0, width, height, percent, &out, FALSE, TRUE);
}
