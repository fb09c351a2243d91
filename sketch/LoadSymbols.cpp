// Load symbols: line loads and point loads drawn through the graphs' own load operations or by the painter
// from polygons, arrows and texts, their 3D counterparts, and the sign-convention symbol of forces and moments.
//
// Every symbol works out all it sends before it sends anything: when a value, maximum, length or angle is not
// finite (or a coordinate leaves the float range of the graphs' load operations) the symbol draws nothing. The
// painter-drawn line-load diagram and point-load arrow draw the full ordinate when the maximum is zero or
// below (a zero value keeps the inner ordinate).
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <span>
#include <utility>

#include "geometry/EngineeringFunctions.h"
#include "geometry/EngineeringHelpers.h"
#include "geometry/PointListHelpers.h"
#include "platform/plotvane/CPlotvane2D.h"
#include "platform/plotvane/CPlotvane3D.h"
#include "sketch/SketchNumbers.h"
#include "sketch/SketchFree.h"
#include "sketch/SketchPainter.h"

namespace {

using sketch::FiniteAsFloat;
using sketch::LoadOrdinate;
using sketch::Share;

// Fill of the painter-drawn load areas.
constexpr int kLoadAreaFill = 0xFFDAB5;

// Share of the variable part of a painter-drawn ordinate: |value| / maximum, the full ordinate for a maximum of
// zero or below.
double OrdinateShare(double value, double maximum) {
  if (maximum > 0.0) return std::fabs(value) / maximum;
  return value != 0.0 ? 1.0 : 0.0;
}

bool SameRounded(double x1, double y1, double x2, double y2) {
  return EqualRounded(x1, x2, 4) && EqualRounded(y1, y2, 4);
}

// An empty text is not drawn and measures 0 without asking the graph.
double WidthOf(SketchPainter& painter, CPlotvane2D* wnd, const CString& text) {
  return text.IsEmpty() ? 0.0 : painter.GetTextWidthAt(wnd, text);
}

CArray<float, float> Floats(const XYZ& p) {
  CArray<float, float> out;
  XYZToFloatArray(p, out);
  return out;
}

}  // namespace

void SketchPainter::DrawLineLoad(CPlotvane2D* wnd, XY p1, XY p2, double maximum, double length, double v1,
                                 double v2, double angleDegrees, int backgroundColour, const CString& text1,
                                 const CString& text2, double percent) {
  if (!wnd || !Finite({maximum, v1, v2})) return;
  const double g = Share(length, percent, 10.0);
  v1 = std::max(0.0, v1);
  v2 = std::max(0.0, v2);
  if (v1 == 0.0 && v2 == 0.0) return;
  if (SameRounded(p1.x, p1.y, p2.x, p2.y)) return;
  const double o1 = LoadOrdinate(v1, maximum, length, g);
  const double o2 = LoadOrdinate(v2, maximum, length, g);

  if (angleDegrees == -1.0) angleDegrees = RadToDeg(AtanRatio(p2.x - p1.x, p2.y - p1.y));
  const double theta = DegToRad(angleDegrees);
  double dx = std::sin(theta) * g;
  double dy = -std::cos(theta) * g;
  const double a = current_.textHeight / 2.0;
  if (0.0 < std::fabs(dy) && std::fabs(dy) < a) dy = -std::cos(theta) * a;
  if (0.0 < std::fabs(dx) && std::fabs(dx) < a) dx = std::sin(theta) * a;
  if (!FiniteAsFloat({p1.x, p1.y, p2.x, p2.y, dx, dy, o1, o2})) return;

  SaveStyle();
  SetHighlight(wnd, backgroundColour);
  current_.lineColor = current_.lineLoadColor;
  current_.fillColor = current_.lineLoadColor;
  current_.lineKind = 0;
  current_.fillStyle = 0;
  ApplyStyle2D(wnd);
  wnd->DrawLineLoad(static_cast<float>(p1.x), static_cast<float>(p1.y), static_cast<float>(p2.x),
                    static_cast<float>(p2.y), static_cast<float>(dx), static_cast<float>(dy),
                    static_cast<float>(o1), static_cast<float>(o2), text1, text2);
  wnd->SetTextBackground(0, 0);
  ApplyStyle2D(wnd);
  RestoreStyle2D(wnd);
  ApplyStyle2D(wnd);
}

void SketchPainter::DrawLineLoadDiagram(CPlotvane2D* wnd, XY p1, XY p2, double maximum, double length,
                                        double v1, double v2, double tilt, int backgroundColour,
                                        const CString& text1, const CString& text2, double percent) {
  if (!wnd) return;
  if (p1.x == p2.x && p1.y == p2.y) return;
  if (p2.x < p1.x) std::swap(p1, p2);
  if (v1 == 0.0 && v2 == 0.0) return;
  const double L = length;
  const double head = Share(L, percent, 35.0);
  const double t1 = 0.4 * L + OrdinateShare(v1, maximum) * 0.6 * L;
  const double t2 = 0.4 * L + OrdinateShare(v2, maximum) * 0.6 * L;
  if (!Finite({p1.x, p1.y, p2.x, p2.y, maximum, L, v1, v2, head, t1, t2, tilt})) return;
  const double D = DistanceXY(p1, p2);
  const double ss = std::sin(tilt);
  const double cs = std::cos(tilt);

  // Local coordinates: along the element, across it.
  enum { P0, P1, G1, Q0, Q1, G2, T1, T2, T3, kCount };
  XY pt[kCount];
  pt[P0] = {0.0, 0.0};
  pt[P1] = {0.2 * L * ss, 0.2 * L * cs};
  pt[G1] = {t1 * ss, t1 * cs};
  pt[Q0] = {D, 0.0};
  pt[Q1] = {D + 0.2 * L * ss, 0.2 * L * cs};
  pt[G2] = {D + t2 * ss, t2 * cs};
  const double w1 = WidthOf(*this, wnd, text1);
  const double w2 = WidthOf(*this, wnd, text2);
  const double h = current_.textHeight;
  pt[T1] = {pt[G1].x - w1 / 2.0, pt[G1].y - 0.1 * L};
  pt[T2] = {pt[G2].x - w2 / 2.0, pt[G2].y - 0.1 * L};
  pt[T3] = {(pt[G1].x + pt[G2].x) / 2.0 - w1 / 2.0, (pt[G1].y + pt[G2].y) / 2.0 - 0.1 * L};
  for (int i : {T1, T2, T3}) {
    if (pt[i].y + h > L) pt[i].y = L - h;
  }
  const double direction = SegmentAngle(p1.x, p1.y, p2.x, p2.y);
  RotateMoveXYArray(pt, kCount, direction, p1.x, p1.y);
  if (!FinitePoints(pt)) return;

  SaveStyle();
  current_.lineColor = current_.lineLoadColor;
  current_.lineKind = 4;
  current_.fillColor = kLoadAreaFill;
  current_.fillStyle = 0;
  ApplyStyle2D(wnd);

  const XYVector area{pt[P1], pt[G1], pt[G2], pt[Q1]};
  SetHighlight(wnd, backgroundColour);
  DrawFilledPolygon(wnd, area);
  wnd->SetTextBackground(0, 0);
  ApplyStyle2D(wnd);
  DrawFilledPolygon(wnd, area);

  SetHighlight(wnd, backgroundColour);
  current_.lineKind = 0;
  ApplyStyle2D(wnd);
  wnd->DrawLine(pt[P1].x, pt[P1].y, pt[G1].x, pt[G1].y);
  wnd->DrawLine(pt[Q1].x, pt[Q1].y, pt[G2].x, pt[G2].y);
  wnd->DrawLine(pt[G1].x, pt[G1].y, pt[G2].x, pt[G2].y);
  wnd->SetTextBackground(0, 0);
  ApplyStyle2D(wnd);

  current_.lineColor = kLoadAreaFill;
  current_.lineKind = 1;
  ApplyStyle2D(wnd);
  wnd->DrawLine(pt[P1].x, pt[P1].y, pt[Q1].x, pt[Q1].y);
  current_.lineColor = current_.lineLoadColor;
  current_.fillColor = current_.lineLoadColor;
  current_.lineKind = 0;
  current_.fillStyle = 0;
  ApplyStyle2D(wnd);

  // A negative value turns its arrow round: from the ordinate's end to the element.
  if (v1 < 0.0) std::swap(pt[P0], pt[G1]);
  if (v2 < 0.0) std::swap(pt[Q0], pt[G2]);
  DrawArrow(wnd, pt[P0].x, pt[P0].y, pt[G1].x, pt[G1].y, head, backgroundColour);
  DrawArrow(wnd, pt[Q0].x, pt[Q0].y, pt[G2].x, pt[G2].y, head, backgroundColour);
  DrawArrow(wnd, pt[P0].x, pt[P0].y, pt[G1].x, pt[G1].y, head, 0);
  DrawArrow(wnd, pt[Q0].x, pt[Q0].y, pt[G2].x, pt[G2].y, head, 0);

  const int dimensionColour = current_.dimensionColor;
  current_.dimensionColor = current_.lineLoadColor;
  const double textAngle = RadToDeg(direction);
  if (!text1.IsEmpty() && !text2.IsEmpty()) {
    DrawTextAngle(wnd, textAngle, pt[T1].x, pt[T1].y, text1, backgroundColour);
    DrawTextAngle(wnd, textAngle, pt[T2].x, pt[T2].y, text2, backgroundColour);
  } else if (!text1.IsEmpty() || !text2.IsEmpty()) {
    DrawTextAngle(wnd, textAngle, pt[T3].x, pt[T3].y, text1.IsEmpty() ? text2 : text1, backgroundColour);
  }
  current_.dimensionColor = dimensionColour;

  RestoreStyle2D(wnd);
  ApplyStyle2D(wnd);
}

void SketchPainter::DrawPointLoad(CPlotvane2D* wnd, XY p, double maximum, double length, double value,
                                  double angleDegrees, int backgroundColour, const CString& label, double percent,
                                  bool doubleSymbol, int alignmentFlags) {
  if (!wnd || !Finite({maximum, value})) return;
  const double g = Share(length, percent, 10.0);
  if (!(value > 0.0)) return;
  const double b = maximum > 0.0 ? value / maximum * length : value;
  const double s = std::max(1.5 * g, b);
  if (angleDegrees == -1.0) angleDegrees = 0.0;
  const double theta = DegToRad(angleDegrees);
  const double dx = std::sin(theta) * g;
  const double dy = -std::cos(theta) * g;
  const double o = doubleSymbol ? s + g : s;
  const XY second = PointOnCircle(p.x, p.y, DegToRad(angleDegrees + 90.0), g);
  if (!FiniteAsFloat({p.x, p.y, dx, dy, o}) || (doubleSymbol && !FiniteAsFloat({second.x, second.y, o - g}))) {
    return;
  }

  // The label sits at the tail of the arrow.
  XY q = p;
  if (!label.IsEmpty()) {
    const double w = WidthOf(*this, wnd, label);
    const double h = current_.textHeight;
    if (angleDegrees == 0.0) {
      q = {p.x, p.y + o};
    } else if (angleDegrees == 90.0) {
      q = {p.x - (w + o), p.y - 0.5 * h};
    } else if (angleDegrees == 180.0) {
      q = {p.x - 0.5 * w, p.y - (h + o)};
    } else if (angleDegrees == 270.0) {
      q = {p.x + o, p.y - 0.5 * h};
    }
  }

  SaveStyle();
  SetHighlight(wnd, backgroundColour);
  current_.lineColor = current_.lineLoadColor;
  current_.fillColor = current_.lineLoadColor;
  current_.lineKind = 0;
  current_.fillStyle = 0;
  ApplyStyle2D(wnd);
  wnd->DrawPointLoad(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(dx),
                     static_cast<float>(dy), static_cast<float>(o), "");
  if (doubleSymbol) {
    wnd->DrawPointLoad(static_cast<float>(second.x), static_cast<float>(second.y), static_cast<float>(dx),
                       static_cast<float>(dy), static_cast<float>(o - g), "");
  }
  if (!label.IsEmpty()) DrawAlignedText(wnd, q.x, q.y, alignmentFlags, label, backgroundColour);
  wnd->SetTextBackground(0, 0);
  ApplyStyle2D(wnd);
  RestoreStyle2D(wnd);
  ApplyStyle2D(wnd);
}

void SketchPainter::DrawPointLoadArrow(CPlotvane2D* wnd, XY p, double maximum, double length, double value,
                                       double angle, int backgroundColour, const CString& label, double percent) {
  if (!wnd) return;
  if (value == 0.0) return;
  const double L = length;
  const double head = Share(L, percent, 35.0);
  const double tip = 0.4 * L + OrdinateShare(value, maximum) * 0.6 * L;
  if (!Finite({p.x, p.y, maximum, L, value, head, tip, angle})) return;

  enum { A, C, T, kCount };
  XY pt[kCount];
  pt[A] = {0.0, 0.0};
  pt[C] = {0.0, tip};
  const double w = WidthOf(*this, wnd, label);
  const double h = current_.textHeight;
  pt[T] = {-w / 2.0, tip - 0.1 * L};
  if (pt[T].y + h > L) pt[T].y = L - h;
  RotateMoveXYArray(pt, kCount, angle, p.x, p.y);
  if (!FinitePoints(pt)) return;

  SaveStyle();
  current_.lineColor = current_.lineLoadColor;
  current_.lineKind = 4;
  current_.fillColor = kLoadAreaFill;
  current_.fillStyle = 0;
  ApplyStyle2D(wnd);
  current_.lineColor = current_.lineLoadColor;
  current_.fillColor = current_.lineLoadColor;
  current_.lineKind = 0;
  current_.fillStyle = 0;
  ApplyStyle2D(wnd);

  // A positive load points at p; a negative one away from it.
  if (value < 0.0) std::swap(pt[A], pt[C]);
  DrawArrow(wnd, pt[C].x, pt[C].y, pt[A].x, pt[A].y, head, backgroundColour);
  DrawArrow(wnd, pt[C].x, pt[C].y, pt[A].x, pt[A].y, head, 0);
  if (!label.IsEmpty()) DrawTextAngle(wnd, RadToDeg(angle), pt[T].x, pt[T].y, label, backgroundColour);
  RestoreStyle2D(wnd);
  ApplyStyle2D(wnd);
}

void SketchPainter::DrawForceSymbols(CPlotvane2D* wnd, XY p, double arrowLength, double headLength,
                                     double textHeight, bool labels, bool hFromLeft, bool pFromAbove,
                                     bool mAtRight, bool hFromRight, bool pFromBelow, bool mAtLeft) {
  if (!wnd) return;
  const double h = textHeight == -1.0 ? current_.textHeight : textHeight;
  const double L = arrowLength == -1.0 ? 2.0 * h : arrowLength;
  const double head = headLength == -1.0 ? 0.75 * h : headLength;
  if (!Finite({p.x, p.y, h, L, head})) return;
  const double x = p.x;
  const double y = p.y;
  const double k = 0.25 * head;

  SaveStyle();
  if (labels) {
    wnd->Redraw();
    current_.fontSize = 16;
    current_.textHeight = static_cast<float>(h);
    ApplyStyle2D(wnd);
  }
  current_.lineColor = 0;
  current_.lineKind = 0;
  current_.fillColor = 0;
  current_.fillStyle = 0;
  ApplyStyle2D(wnd);

  auto label = [&](double lx, double ly, const char* text) {
    if (labels) DrawText(wnd, lx, ly, text, 0);
  };
  auto moment = [&](double sign) {
    wnd->SetPen(0, 0, 3, current_.penFlag);
    wnd->DrawArc(x, y, x + L / 2.0, y + L / 2.0, x - L / 2.0, y + L / 2.0);
    wnd->SetPen(0, 0, 0, current_.penFlag);
    DrawArrow(wnd, x + sign * 0.4 * L, y + 0.5 * L + 0.066 * L, x + sign * L / 2.0, y + L / 2.0, head, 0);
  };
  if (pFromAbove) {
    DrawArrow(wnd, x, y + L, x, y + k, head, 0);
    label(x - h, y + L - h, "P");
  }
  if (hFromLeft) {
    DrawArrow(wnd, x - L, y, x - k, y, head, 0);
    label(x - L, y, "H");
  }
  if (hFromRight) {
    DrawArrow(wnd, x + L, y, x + k, y, head, 0);
    label(x + L - h, y, "H");
  }
  if (pFromBelow) {
    DrawArrow(wnd, x, y - L, x, y - k, head, 0);
    label(x - h, y - L, "P");
  }
  if (mAtRight) {
    moment(1.0);
    label(x + L / 2.0 + 0.25 * h, y + L / 2.0 + 0.25 * h, "M");
  }
  if (mAtLeft) {
    moment(-1.0);
    label(x - L / 2.0 - 0.5 * h, y + L / 2.0 + 0.5 * h, "M");
  }
  wnd->SetPen(0, 0, 3, current_.penFlag);
  RestoreStyle2D(wnd);
  ApplyStyle2D(wnd);
}

void SketchDrawLineLoad3D(CPlotvane3D* wnd, XYZ p1, XYZ p2, double maximum, double length, double v1, double v2,
                          XYZ direction, const CString& text1, const CString& text2, double percent) {
  if (!wnd || !Finite({maximum, v1, v2})) return;
  if (v1 == 0.0 && v2 == 0.0) return;
  // Points that differ only in z count as the same point.
  if (SameRounded(p1.x, p1.y, p2.x, p2.y)) return;
  const double g = Share(length, percent, 20.0);
  const double o1 = LoadOrdinate(v1, maximum, length, g);
  const double o2 = LoadOrdinate(v2, maximum, length, g);
  if (!FiniteAsFloat({p1.x, p1.y, p1.z, p2.x, p2.y, p2.z, direction.x, direction.y, direction.z, g, o1, o2})) {
    return;
  }
  const CArray<float, float> a = Floats(p1), b = Floats(p2), d = Floats(direction);
  wnd->DrawLineLoad3D(a.GetData(), b.GetData(), d.GetData(), static_cast<float>(g), static_cast<float>(o1),
                      static_cast<float>(o2), 2, text1, text2);
}

void SketchDrawPointLoad3D(CPlotvane3D* wnd, XYZ p, double /*maximum*/, double length, double value,
                           XYZ direction, const CString& label, double percent) {
  if (!wnd || !std::isfinite(value)) return;
  if (value == 0.0) return;
  const double g = Share(length, percent, 20.0);
  if (!FiniteAsFloat({p.x, p.y, p.z, direction.x, direction.y, direction.z, g, length})) return;
  const CArray<float, float> a = Floats(p), d = Floats(direction);
  wnd->DrawPointLoad3D(a.GetData(), d.GetData(), static_cast<float>(g), static_cast<float>(length), label);
}
