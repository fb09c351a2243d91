// Symbols of the sketch painter: the bolt with head, washers and nut (2D polygons or a 3D polygon field), the
// face symbol in 2D and as flat 3D cylinders, and the 3D support symbol with its plate. The brick wall is in
// SketchBrickWall3D.cpp.
//
// Input that is not finite (as the floats the graphs take), or that makes a point so, draws nothing; the support
// symbol then draws its arrow without the plate.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "geometry/EngineeringFunctions.h"
#include "geometry/PointListHelpers.h"
#include "platform/plotvane/CPlotvane2D.h"
#include "platform/plotvane/CPlotvane3D.h"
#include "sketch/PolyField.h"
#include "sketch/SketchFree.h"
#include "sketch/SketchNumbers.h"
#include "sketch/SketchPainter.h"

namespace {

using sketch::FiniteAsFloat;

// The grey display colour the bolts are filled with.
constexpr int kBoltGrey = 0x808080;

// One circle of the face symbol: offsets and diameter in sizes, and its depths in 3D as shares of the size
// beyond the head's two faces (z side, k side).
struct FaceCircle {
  int colour;
  double dx, dy, diameter;
  double zShift, kShift;
};

constexpr FaceCircle kFaceCircles[] = {
    {0x000000, -0.34, 0.34, 0.45, 0.003, -0.003},  // left ear
    {0x000000, 0.34, 0.34, 0.45, 0.003, -0.003},   // right ear
    {0x3CA0FC, 0, 0, 1, 0, 0},                     // head
    {0x4040C0, 0, -0.1, 0.6, -0.003, 0.003},       // mouth
    {0x3CA0FC, 0, 0.07, 0.7, -0.006, 0.006},       // face over the mouth: the mouth shows as a smile
    {0xC04040, -0.24, 0.2, 0.2, -0.009, 0.009},    // left eye
    {0xC04040, 0.24, 0.2, 0.2, -0.009, 0.009},     // right eye
};

}  // namespace

// ---- Bolt ---------------------------------------------------------------------------------------------------------

void SketchPainter::DrawBolt(CPlotvane2D* wnd, int size, int set, XY p1, XY p2, double diameter) {
  if (!wnd) return;
  BoltSize b;
  if (!LookUpBoltSize(size, set, diameter, b) || !FiniteAsFloat({p1.x, p1.y, p2.x, p2.y, diameter})) return;
  const double d = b.d, kh = b.kh, m = b.m, s = b.s, dw = b.dw, p = b.p, t = b.t;
  const double L = Distance2D(p1.x, p1.y, p2.x, p2.y);
  const double end = L + p + m;  // the nut's far face
  XYVector points{
      // head
      {-(t + kh), -s / 2}, {-(t + kh), s / 2}, {-t, s / 2}, {-t, -s / 2},
      // shank with its chamfered end
      {-t, -d / 2}, {-t, d / 2}, {end + p / 2, d / 2}, {end + p, d / 2 - p / 4}, {end + p, p / 4 - d / 2},
      {end + p / 2, -d / 2},
      // washer under the nut
      {L, -dw / 2}, {L, dw / 2}, {L + p, dw / 2}, {L + p, -dw / 2},
      // nut
      {L + p, -s / 2}, {L + p, s / 2}, {end, s / 2}, {end, -s / 2},
      // washer under the head
      {-t, -dw / 2}, {-t, dw / 2}, {0, dw / 2}, {0, -dw / 2}};
  RotateXYVector(points, 0, 0, DirectionAngle(p1.x, p1.y, p2.x, p2.y));
  TranslateXYVector(points, p1.x, p1.y);
  for (const XY& q : points) {
    if (!FiniteAsFloat({q.x, q.y})) return;
  }

  SaveStyle();
  current_.lineColor = 0;
  current_.lineKind = 0;
  current_.fillColor = kBoltGrey;
  current_.fillStyle = 0;
  ApplyStyle2D(wnd);
  auto part = [&](size_t from, size_t n) {
    DrawFilledPolygon(wnd, XYVector(points.begin() + from, points.begin() + from + n));
  };
  part(0, 4);   // head
  part(4, 6);   // shank
  part(10, 4);  // washer under the nut
  part(14, 4);  // nut
  if (set != 0) part(18, 4);
  RestoreStyle2D(wnd);
  ApplyStyle2D(wnd);
}

void SketchPainter::DrawBolt3D(CPlotvane3D* wnd, int size, int set, XYZ p1, XYZ p2, double diameter) {
  if (!wnd) return;
  CPolyField field(wnd, current_.lineColor, true);
  field.MakeBolt(size, set, p1, p2, diameter);
  field.Draw(wnd, false, false);
}

// ---- Face symbol ------------------------------------------------------------------------------------------------

void SketchDrawFace(CPlotvane2D* wnd, double x, double y, double size, bool clearFirst, bool fitAfterwards) {
  if (!wnd) return;
  if (clearFirst) SketchClear2D(wnd);
  if (FiniteAsFloat({x, y, size})) {
    SketchPainter painter;
    for (const FaceCircle& c : kFaceCircles) {
      painter.SetStyle(wnd, c.colour, 0, c.colour, 0);
      painter.DrawFilledCircle(wnd, x + c.dx * size, y + c.dy * size, static_cast<float>(c.diameter * size));
    }
  }
  if (fitAfterwards) SketchFitAll(wnd);
}

void SketchPainter::DrawFace3D(CPlotvane3D* wnd, XYZ centre, double size, bool prepareView, bool finish) {
  if (!wnd) return;
  if (prepareView) {
    SketchSetView3D(wnd, FALSE, TRUE, TRUE);
    SketchSetBackground3D(wnd, -1);
  }
  const double k = 0.34 * size;
  std::vector<std::pair<XYZ, XYZ>> axes;  // each circle's z-side and k-side centre
  for (const FaceCircle& c : kFaceCircles) {
    const double x = centre.x + c.dx * size, y = centre.y + c.dy * size;
    axes.emplace_back(MakeXYZ(x, y, centre.z + c.zShift * size), MakeXYZ(x, y, k + c.kShift * size));
  }
  const bool finite = std::all_of(axes.begin(), axes.end(), [&](const auto& a) {
    return FiniteAsFloat({a.first.x, a.first.y, a.first.z, a.second.z, size});
  });
  if (finite) {
    SetLineColor(wnd, 0, false);
    for (size_t i = 0; i < axes.size(); ++i) {
      const FaceCircle& c = kFaceCircles[i];
      if (current_.lineColor != c.colour) SetLineColor(wnd, c.colour, false);
      DrawCylinder3D(wnd, axes[i].first, axes[i].second, static_cast<float>(c.diameter * size), 28);
    }
  }
  // The last step repaints; it erases nothing.
  if (finish) wnd->Redraw();
}

// ---- Support symbol ---------------------------------------------------------------------------------------------

void SketchPainter::DrawSupport3D(CPlotvane3D* wnd, XYZ p, int kind, XYZ directionFlags) {
  if (!wnd || kind == 0) return;
  const double s = current_.arrowLength;
  if (!FiniteAsFloat({p.x, p.y, p.z, s})) return;
  wnd->SetStyle(current_.forceColor, current_.flag3D, current_.fontName, static_cast<short>(current_.fontSize),
                current_.textHeight);
  const bool fx = directionFlags.x != 0, fy = directionFlags.y != 0, fz = directionFlags.z != 0;
  const float point[3] = {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
  const float direction[3] = {fx ? -1.0f : 0.0f, fy ? -1.0f : 0.0f, fz ? -1.0f : 0.0f};
  const float none[3] = {0, 0, 0};
  wnd->DrawArrow(point, direction, none, 0.0f - static_cast<float>(s), TRUE);
  if (kind != 1 || !(fx || fy || fz)) return;
  if (!FiniteAsFloat({p.x - 0.75 * std::fabs(s), p.x + 0.75 * std::fabs(s), p.y - 0.75 * std::fabs(s),
                      p.y + 0.75 * std::fabs(s), p.z - 0.75 * std::fabs(s), p.z + 0.75 * std::fabs(s)})) {
    return;  // a plate beyond the graph's floats
  }

  // The plate across the first flagged axis of z, y, x: (a, b) the in-plane coordinates, c across.
  auto at = [&](double a, double b, double c) {
    if (fz) return MakeXYZ(a, b, c);
    if (fy) return MakeXYZ(a, c, b);
    return MakeXYZ(c, a, b);
  };
  const double a0 = fz || fy ? p.x : p.y;
  const double b0 = fz ? p.y : p.z;
  const double c0 = fz ? p.z : fy ? p.y : p.x;
  const double h = 0.25 * s;
  XYZVector near, far;
  for (const auto& [da, db] : {std::pair{-h, -h}, std::pair{-h, h}, std::pair{h, h}, std::pair{h, -h}}) {
    near.push_back(at(a0 + da, b0 + db, c0 - 0.65 * s));
    far.push_back(at(a0 + da, b0 + db, c0 - 0.75 * s));
  }
  XYZVectorVector faces{near, far};
  for (size_t i = 0; i < 4; ++i) {
    const size_t j = (i + 1) % 4;
    faces.push_back(XYZVector{near[i], near[j], far[j], far[i]});
  }
  DrawPlanePolygons3D(wnd, std::move(faces));
}

void SketchPainter::DrawRoundCylinder3D(CPlotvane3D* wnd, XYZ p1, XYZ p2, double diameter) {
  if (!wnd || !FiniteAsFloat({p1.x, p1.y, p1.z, p2.x, p2.y, p2.z, diameter})) return;
  DrawCylinder3D(wnd, p1, p2, static_cast<float>(diameter), 28);
}
