// 3D element sketches: a dimensioned box, the 3D dimension line, the value diagram, a plane, sloped strips,
// tapered solids, the pin symbol, a rod, grids, lattices and the 3D arrow.
//
// Degenerate input draws what can be drawn: a grid or lattice of zero divisions draws its first lines without
// a division by zero, a round taper without enough circle points draws nothing, and a sketch whose points are
// not finite as floats draws nothing rather than let the graph refuse it. Divisions of grids and lattices and
// the count of sloped strips are bounded by kMaxSketchRepeats, circle points by what the graph takes.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "geometry/Ebene.h"
#include "geometry/EngineeringFunctions.h"
#include "geometry/Gerade.h"
#include "geometry/PointListHelpers.h"
#include "platform/mfc/CArray.h"
#include "platform/plotvane/CPlotvane3D.h"
#include "sketch/SketchFree.h"
#include "sketch/SketchNumbers.h"
#include "sketch/SketchPainter.h"

namespace {

using sketch::FiniteAsFloat;
using sketch::Float3;

bool AllFinite(std::initializer_list<XYZ> points) {
  for (const XYZ& p : points) {
    if (!FiniteAsFloat(p)) return false;
  }
  return true;
}

XYZ Add(const XYZ& a, const XYZ& b) { return MakeXYZ(a.x + b.x, a.y + b.y, a.z + b.z); }
XYZ Sub(const XYZ& a, const XYZ& b) { return MakeXYZ(a.x - b.x, a.y - b.y, a.z - b.z); }
XYZ Scale(const XYZ& a, double f) { return MakeXYZ(a.x * f, a.y * f, a.z * f); }

// Signed difference b - a along one axis: its size by AxisDistance, positive unless a is greater.
double AxisStep(double a, double b) { return a > b ? -AxisDistance(a, b) : AxisDistance(a, b); }

// The k-th of n + 1 points from a along the step (step 0 when n is 0, so that the first point stands alone).
XYZ StepPoint(const XYZ& a, const XYZ& to, int k, int n) {
  return n == 0 ? a : Add(a, Scale(Sub(to, a), static_cast<double>(k) / n));
}

XYZ FromTebPunkt(const CTebPunkt& p) { return MakeXYZ(p.x, p.y, p.z); }

}  // namespace

// ---- Box, dimension line, diagram ---------------------------------------------------------------------------------

void SketchPainter::DrawBox3DDimensioned(CPlotvane3D* wnd, XYZ p1, XYZ p2, double angle, double width, double depth,
                                         double offset, double value1, const CString& text1, double value2,
                                         const CString& text2, double value3, const CString& text3) {
  if (!wnd) return;
  const double ylo = std::min(p1.y, p2.y), yhi = std::max(p1.y, p2.y);
  const double psi = -angle;
  const double ex = std::cos(psi), ez = std::sin(psi);  // e along the width
  const double fx = std::sin(psi), fz = -std::cos(psi);  // f along the depth
  const double w = width, d = depth, c = offset;
  // Footprint corners in (x, z).
  const XY c1{p2.x + w / 2 * ex - d / 2 * fx, p2.z + w / 2 * ez - d / 2 * fz};
  const XY c2{c1.x - w * ex, c1.y - w * ez};
  const XY c3{c2.x + d * fx, c2.y + d * fz};
  const XY c4{c3.x + w * ex, c3.y + w * ez};
  auto at = [](const XY& c, double y) { return MakeXYZ(c.x, y, c.y); };
  const XYZ t1 = at(c1, yhi), t2 = at(c2, yhi), t3 = at(c3, yhi), t4 = at(c4, yhi);
  const XYZ b1 = at(c1, ylo), b2 = at(c2, ylo), b3 = at(c3, ylo), b4 = at(c4, ylo);
  if (!AllFinite({t1, t2, t3, t4, b1, b2, b3, b4})) return;
  DrawPlanePolygons3D(wnd, XYZVectorVector{{t1, t2, t3, t4},
                                           {b1, b2, b3, b4},
                                           {t1, t2, b2, b1},
                                           {t2, t3, b3, b2},
                                           {t3, t4, b4, b3},
                                           {t4, t1, b1, b4}});

  const XY off{-c * fx, -c * fz};  // -c·f
  const XY w1{c2.x + off.x, c2.y + off.y};
  if (value1 != 0) DrawDimensionLine3D(wnd, at(w1, yhi), at(XY{c1.x + off.x, c1.y + off.y}, yhi), text1);
  if (value2 != 0) DrawDimensionLine3D(wnd, at(w1, yhi), at(w1, ylo), text2);
  if (value3 != 0) {
    const XY d1{c4.x + c * ex, c4.y + c * ez};
    DrawDimensionLine3D(wnd, at(d1, yhi), at(XY{d1.x - d * fx, d1.y - d * fz}, yhi), text3);
  }
}

void SketchPainter::DrawDimensionLine3D(CPlotvane3D* wnd, XYZ p1, XYZ p2, const CString& text) {
  if (!wnd || !AllFinite({p1, p2})) return;
  current_.lineColor = current_.dimensionColor;
  current_.lineKind = 0;
  ApplyStyle3D(wnd);
  // The text point: P1 moved a little across the line, along x unless the line runs along x alone.
  const double t = p1.tolerance;
  const bool differYZ = std::fabs(p1.y - p2.y) > t || std::fabs(p1.z - p2.z) > t;
  const bool differX = std::fabs(p1.x - p2.x) > t;
  XYZ offset = p1;
  if (!differYZ && differX) {
    offset.y += 0.001;
  } else {
    offset.x += 0.001;
  }
  const XYZ direction = MakeXYZ(AxisStep(p1.x, p2.x), AxisStep(p1.y, p2.y), AxisStep(p1.z, p2.z));
  if (!AllFinite({offset, direction})) return;
  const Float3 a(p1), b(p2), o(offset), d(direction);
  wnd->DrawDimension3D(a.v, b.v, o.v, d.v, text);
}

void SketchPainter::DrawLoadDiagram3D(CPlotvane3D* wnd, const std::vector<std::pair<XYZ, float>>& values,
                                      double maximum, double scale, XYZ direction, const CString& text,
                                      double headPercent) {
  if (!wnd) return;
  if (std::all_of(values.begin(), values.end(), [](const auto& v) { return v.second == 0.0f; })) return;
  const double head = sketch::Share(scale, headPercent, 20.0);
  if (!FiniteAsFloat({head, maximum}) || !FiniteAsFloat(direction)) return;
  CArray<float, float> points, ordinates;
  for (const auto& [point, value] : values) {
    const double o = sketch::LoadOrdinate(value, maximum, scale, head);
    if (!FiniteAsFloat(point) || !FiniteAsFloat({o})) continue;
    const Float3 p(point);
    for (float f : p.v) points.Add(f);
    ordinates.Add(static_cast<float>(o));
  }
  if (ordinates.IsEmpty()) return;
  const Float3 d(direction);
  wnd->DrawDiagram3D(static_cast<int32_t>(ordinates.GetSize()), points.GetData(), d.v, static_cast<float>(head),
                     ordinates.GetData(), text);
}

// ---- Plane, strips, tapers ------------------------------------------------------------------------------------------

void SketchPainter::DrawPlane3D(CPlotvane3D* wnd, CTebEbene plane, bool asLines, bool full) {
  if (!wnd) return;
  XYZVector corners = TebEbeneToXYZVector(plane);  // O, U, V
  const XYZ q = FromTebPunkt(plane.PointAt(1, 1));
  if (!AllFinite({corners[0], corners[1], corners[2], q})) return;
  if (full) corners.insert(corners.begin() + 2, q);
  if (asLines) {
    corners.push_back(corners.front());
    DrawPolygon3D(wnd, std::move(corners), true);
    return;
  }
  DrawPolygon3D(wnd, std::move(corners), false);
}

void SketchPainter::DrawSlopedStrips3D(CPlotvane3D* wnd, XYZ p1, XYZ p2, int side, int count) {
  if (!wnd || !AllFinite({p1, p2})) return;
  const int m = count < 2 ? 5 : std::min(count, kMaxSketchRepeats);
  const double o = std::fabs(p2.y - p1.y) / (m - 1);
  const double xa = side == 2 ? p1.x : p2.x;
  const double xb = side == 2 ? p2.x : p1.x;
  SaveStyle();
  SetPen(wnd, 0, 0);
  for (int k = 0; k < m; ++k) {
    const double yk = p1.y + k * o;
    DrawPrism3D(wnd, XYVector{XY{xa, yk - o}, XY{xb, yk}}, p1.z, p2.z);
  }
  DrawPrism3D(wnd, XYVector{XY{xb, p2.y}, XY{xb, p1.y}}, p1.z, p2.z);
  RestoreStyle3D(wnd);
  ApplyStyle3D(wnd);
}

namespace {

// The sections of a tapered solid at sizes a (the current one) and b (the next one), as x, y outlines.
template <class Section>
void DrawTaper(CPlotvane3D* wnd, const XYZ& p1, const XYZ& p2, double size1, double size2, int steps, bool solid,
               Section section) {
  if (steps <= 0 || !AllFinite({p1, p2}) || !FiniteAsFloat({size1, size2})) return;
  const double span = AxisDistance(size1, size2);
  double current = size1, next = size2, p = 100;
  XYZ previous = p2;
  for (int step = 0; step < steps; ++step) {
    p /= 2;
    if (p < 1) break;
    const XYZ q = InterpolateXYZ(p1, p2, p);
    CArray<float, float> a, b;
    XYVectorToFloatArray(section(current), a);
    XYVectorToFloatArray(section(next), b);
    int32_t first = wnd->AddOutline(static_cast<int32_t>(a.GetSize() / 2), a.GetData());
    int32_t second = wnd->AddOutline(static_cast<int32_t>(b.GetSize() / 2), b.GetData());
    if (!solid) {
      first = -first;
      second = -second;
    }
    SketchAddSolid3D(wnd, second, first, q, previous);
    previous = q;
    current = next;
    next = std::min(size2, size1 + std::sqrt(p / 100) * span);
  }
}

}  // namespace

void SketchPainter::DrawTaperRound3D(CPlotvane3D* wnd, XYZ p1, XYZ p2, float diameter1, float diameter2, int points,
                                     int steps) {
  if (!wnd) return;
  const bool solid = current_.solidFlag != 0;
  const int k = sketch::CirclePoints(points, solid);
  if (k == 0) return;
  DrawTaper(wnd, p1, p2, std::fabs(diameter1), std::fabs(diameter2), steps, solid,
            [k](double diameter) { return CircleXYVector(diameter / 2, k); });
}

void SketchPainter::DrawTaperRect3D(CPlotvane3D* wnd, XYZ p1, XYZ p2, float height, float width1, float width2,
                                    int steps) {
  if (!wnd) return;
  const double h = std::fabs(height);
  if (!FiniteAsFloat({h})) return;
  DrawTaper(wnd, p1, p2, std::fabs(width1), std::fabs(width2), steps, current_.solidFlag != 0, [h](double w) {
    return XYVector{XY{w / 2, h / 2}, XY{w / 2, -h / 2}, XY{-w / 2, -h / 2}, XY{-w / 2, h / 2}, XY{w / 2, h / 2}};
  });
}

// ---- Pin, rod, arrow ----------------------------------------------------------------------------------------------

void SketchPainter::DrawPinSymbol3D(CPlotvane3D* wnd, XY centre, double z1, double z2, double size) {
  if (!wnd) return;
  // The pyramids reach 3/8 s to the sides and 0.87 s down from the centre.
  const double r = 0.375 * std::fabs(size);
  if (!FiniteAsFloat({centre.x - r, centre.x + r, centre.y - 0.87 * std::fabs(size), z1 - r, z1 + r, z2 - r, z2 + r}))
    return;
  SaveStyle();
  SetLineColor(wnd, 0, false);
  DrawCylinder3D(wnd, MakeXYZ(centre.x, centre.y, z1), MakeXYZ(centre.x, centre.y, z2), static_cast<float>(0.2 * size),
                 28);
  DrawPyramid3D(wnd, MakeXYZ(centre.x, centre.y - 0.12 * size, z1), 0.75 * size);
  DrawPyramid3D(wnd, MakeXYZ(centre.x, centre.y - 0.12 * size, z2), 0.75 * size);
  RestoreStyle3D(wnd);
}

void SketchPainter::DrawRod3D(CPlotvane3D* wnd, CTebGerade line, double diameter) {
  if (!wnd) return;
  const XYZ b = FromTebPunkt(line.base);
  const XYZ e = Add(b, FromTebPunkt(line.direction));
  if (!AllFinite({b, e}) || !FiniteAsFloat({diameter})) return;
  if (diameter >= 0) {
    DrawCylinder3D(wnd, b, e, static_cast<float>(diameter), 28);
  } else {
    SketchDrawLine3D(wnd, b, e);
  }
}

void SketchPainter::DrawArrow3D(CPlotvane3D* wnd, XYZ point, XYZ axis, double length) {
  if (!wnd || !FiniteAsFloat(point) || !FiniteAsFloat({length})) return;
  SaveStyle();
  current_.lineColor = current_.forceColor;
  ApplyStyle3D(wnd);
  const float a[3] = {axis.x != 0 ? -1.0f : 0.0f, axis.y != 0 ? -1.0f : 0.0f, axis.z != 0 ? -1.0f : 0.0f};
  const float b[3] = {-a[0] + 0.0f, -a[1] + 0.0f, -a[2] + 0.0f};
  const Float3 p(point);
  wnd->DrawArrow(p.v, a, b, 0.0f - static_cast<float>(length), TRUE);
  RestoreStyle3D(wnd);
  ApplyStyle3D(wnd);
}

// ---- Grid and lattice ---------------------------------------------------------------------------------------------

void SketchDrawGrid3D(CPlotvane3D* wnd, XYZ p1, XYZ p2, XYZ p3, XYZ p4, int n) {
  if (!wnd || n < 0 || !AllFinite({p1, p2, p3, p4})) return;
  n = std::min(n, kMaxSketchRepeats);
  for (int k = 0; k <= n; ++k) SketchDrawLine3D(wnd, StepPoint(p1, p2, k, n), StepPoint(p4, p3, k, n));
  for (int k = 0; k <= n; ++k) SketchDrawLine3D(wnd, StepPoint(p1, p4, k, n), StepPoint(p2, p3, k, n));
}

void SketchDrawLattice3D(CPlotvane3D* wnd, XYZ corner, XYZ size, int n) {
  if (!wnd || n < 0 || !AllFinite({corner, size, Add(corner, size)})) return;
  n = std::min(n, kMaxSketchRepeats);
  const XYZ dx = MakeXYZ(size.x, 0, 0), dy = MakeXYZ(0, size.y, 0), dz = MakeXYZ(0, 0, size.z);
  for (int k = 0; k <= n; ++k) {
    const XYZ a = StepPoint(corner, Add(corner, Add(dy, dz)), k, n);
    SketchDrawLine3D(wnd, a, Add(a, dx));
  }
  for (int k = 0; k <= n; ++k) {
    const XYZ a = StepPoint(corner, Add(corner, Add(dx, dz)), k, n);
    SketchDrawLine3D(wnd, a, Add(a, dy));
  }
  for (int k = 0; k <= n; ++k) {
    const XYZ a = StepPoint(corner, Add(corner, Add(dx, dy)), k, n);
    SketchDrawLine3D(wnd, a, Add(a, dz));
  }
}
