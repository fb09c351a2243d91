// The painter's 3D primitives: lines, polygons, solids swept from registered outlines, the pyramid, the axis
// cross, texts and the triangulation through the 3D graph. The 3D style is the caller's.
#include <algorithm>
#include <cmath>

#include "geometry/GeoObjekt.h"
#include "geometry/PointListHelpers.h"
#include "geometry/Polygon.h"
#include "geometry/Vieleck.h"
#include "platform/mfc/CArray.h"
#include "platform/plotvane/CPlotvane3D.h"
#include "platform/plotvane/Plotvane.h"
#include "sketch/SketchFree.h"
#include "sketch/SketchNumbers.h"
#include "sketch/SketchPainter.h"

namespace {

using sketch::Float3;

// The graph takes polyline and polygon counts as short: a longer list is refused, never cut.
short ShortCount(size_t n) {
  // A count above plotvane::kMaxCount throws plotvane::Error with CountOutOfRange, so callers
  // never get a shortened polygon.
  if (n > static_cast<size_t>(plotvane::kMaxCount))
    throw plotvane::Error(plotvane::ErrorCode::CountOutOfRange, "more points than a 3D polygon takes");
  return static_cast<short>(n);
}

// A circle of n points registered directly in the graph (not in the painter's list); the handle negated
// when the solid flag is off.
int32_t AddCircleOutline(CPlotvane3D* wnd, float diameter, int n, bool solid) {
  CArray<float, float> xy;
  // The sign of the diameter is dropped: a diameter of -4 gives a circle of radius 2.
  XYVectorToFloatArray(CircleXYVector(std::fabs(diameter) / 2, n), xy);
  const int32_t handle = wnd->AddOutline(n, xy.GetData());
  return solid ? handle : -handle;
}

}  // namespace

// ---- Lines, polygons, texts ---------------------------------------------------------------------------------------

void SketchDrawLine3D(CPlotvane3D* wnd, XYZ p1, XYZ p2) {
  if (!wnd) return;
  const Float3 a(p1), b(p2);
  // The two points are packed as x, y, z each, in order, and drawn as a polyline of two points.
  const float points[6] = {a.v[0], a.v[1], a.v[2], b.v[0], b.v[1], b.v[2]};
  wnd->DrawPolyline(2, points);
}

void SketchPainter::DrawPolygon3D(CPlotvane3D* wnd, XYZVector points, bool asLines) {
  if (!wnd) return;
  // Each point joins the next, and the last is not joined back to the first, so n points give n -
  // 1 lines. Fewer than two points draw nothing, and no count limit applies on this path.
  if (asLines) {
    for (size_t i = 1; i < points.size(); ++i) SketchDrawLine3D(wnd, points[i - 1], points[i]);
    return;
  }
  if (points.empty()) return;
  // The count is taken before the points are moved into the float array.
  const short n = ShortCount(points.size());
  CArray<float, float> xyz;
  XYZVectorToFloatArray(std::move(points), xyz);
  wnd->DrawPolygon(n, xyz.GetData(), TRUE);
}

void SketchPainter::DrawPlanePolygons3D(CPlotvane3D* wnd, XYZVectorVector polygons) {
  if (!wnd) return;
  // Each polygon is drawn filled, never as lines, and the same count limit applies to each one.
  for (XYZVector& polygon : polygons) DrawPolygon3D(wnd, std::move(polygon), false);
}

void SketchPainter::DrawTebPolygon3D(CPlotvane3D* wnd, const CTebPolygon& polygon) {
  if (!wnd) return;
  DrawPolygon3D(wnd, TebPolygonToXYZVector(polygon), false);
}

void SketchPainter::DrawTebVieleck3D(CPlotvane3D* wnd, const CTebVieleck& vieleck) {
  if (!wnd) return;
  XYZVector points;
  // Vertices are taken in index order, with z kept, as one filled polygon.
  for (int i = 0; i < vieleck.VertexCount(); ++i) {
    const CTebPunkt p = vieleck.GetPunkt(i);
    points.push_back(MakeXYZ(p.x, p.y, p.z));
  }
  DrawPolygon3D(wnd, std::move(points), false);
}

void SketchPainter::DrawLabel3D(CPlotvane3D* wnd, const CTebPunkt& point) {
  // A label is a point mark with a fixed size of 1.0, the colour 0x4040C0 and no text.
  DrawPointMark3D(wnd, MakeXYZ(point.x, point.y, point.z), 1.0, true, false, 0x4040C0, "");
}

void SketchDrawText3D(CPlotvane3D* wnd, XYZ point, const char* text) {
  if (!wnd) return;
  const Float3 p(point);
  // A null text is sent as an empty string.
  wnd->DrawText(p.v, text ? text : "");
}

void SketchDrawAxisCross3D(CPlotvane3D* wnd, XYZ origin, XYZ lengths, bool labels) {
  if (!wnd) return;
  // Each end moves from the origin along one axis only: origin (1, 2, 3) with lengths (5, 5, 5)
  // gives the X end (6, 2, 3).
  const XYZ ends[3] = {MakeXYZ(origin.x + lengths.x, origin.y, origin.z),
                       MakeXYZ(origin.x, origin.y + lengths.y, origin.z),
                       MakeXYZ(origin.x, origin.y, origin.z + lengths.z)};
  for (const XYZ& end : ends) SketchDrawLine3D(wnd, origin, end);
  // The axis lines are drawn even without labels, and each label sits at its axis tip.
  if (!labels) return;
  SketchDrawText3D(wnd, ends[0], "X");
  SketchDrawText3D(wnd, ends[1], "Y");
  SketchDrawText3D(wnd, ends[2], "Z");
}

void SketchSetAxisTitles3D(CPlotvane3D* wnd, BOOL show, LPCTSTR x, LPCTSTR y, LPCTSTR z) {
  if (wnd) wnd->SetAxisTitles(show, x, y, z);
}

// ---- Solids -------------------------------------------------------------------------------------------------------

void SketchAddSolid3D(CPlotvane3D* wnd, int32_t handle1, int32_t handle2, XYZ p1, XYZ p2) {
  if (!wnd) return;
  const Float3 a(p1), b(p2);
  wnd->AddSolid(a.v, b.v, handle1, handle2, 0.0f);
}

void SketchAddSolidCopy3D(CPlotvane3D* wnd, XYZ p1, XYZ p2, int32_t handle1, int32_t handle2) {
  // A second handle of -1 reuses the first: handles 7 and -1 sweep outline 7 to outline 7.
  SketchAddSolid3D(wnd, handle1, handle2 == -1 ? handle1 : handle2, p1, p2);
}

void SketchPainter::DrawOutlineSolid3D(CPlotvane3D* wnd, XYVector outline, XYZ p1, XYZ p2) {
  if (!wnd) return;
  // The outline is registered once and used at both ends, so the section stays the same along the
  // solid.
  const int32_t handle = RegisterOutline3D(wnd, std::move(outline));
  SketchAddSolid3D(wnd, handle, handle, p1, p2);
}

void SketchPainter::DrawPrism3D(CPlotvane3D* wnd, XYVector outline, double z1, double z2) {
  if (!wnd) return;
  // A closing point that repeats the first is dropped, so a square given as five points becomes
  // four. A one-point outline is its own closing point, so it ends up empty.
  if (!outline.empty() && outline.back().x == outline.front().x && outline.back().y == outline.front().y)
    outline.pop_back();
  if (outline.empty()) return;
  // x negated (with no negative zero): the graph lays an outline swept down the z axis mirrored in x, so the
  // prism's section is the outline as given.
  for (XY& p : outline) p.x = 0.0 - p.x;
  int32_t handle = RegisterOutline3D(wnd, std::move(outline));
  // With the solid flag off, the handle is negated, as AddCircleOutline does.
  if (!current_.solidFlag) handle = -handle;
  // The sweep runs from the higher z to the lower: z1 = 0 and z2 = 3 sweep from (0, 0, 3) to (0,
  // 0, 0).
  SketchAddSolid3D(wnd, handle, handle, MakeXYZ(0, 0, std::max(z1, z2)), MakeXYZ(0, 0, std::min(z1, z2)));
}

void SketchPainter::DrawPrismXY3D(CPlotvane3D* wnd, XYVector outline, double z1, double z2) {
  DrawPrism3D(wnd, std::move(outline), z1, z2);
}

void SketchPainter::DrawSquarePrism3D(CPlotvane3D* wnd, double x, double y, double z1, double z2, double side,
                                      bool draw) {
  if (!wnd || !draw) return;
  const double h = side / 2;
  // The square hangs below y and is centred on x: x = 0, y = 0 and side 2 give (-1, 0), (1, 0),
  // (1, -2), (-1, -2).
  DrawPrism3D(wnd, XYVector{XY{x - h, y}, XY{x + h, y}, XY{x + h, y - side}, XY{x - h, y - side}}, z1, z2);
}

void SketchPainter::DrawCylinder3D(CPlotvane3D* wnd, XYZ p1, XYZ p2, float diameter, int points) {
  // A zero diameter draws nothing. A negative diameter is drawn at its size.
  if (!wnd || diameter == 0.0f) return;
  const int n = sketch::CirclePoints(points, current_.solidFlag != 0);
  // Zero circle points from sketch::CirclePoints means nothing is drawn.
  if (n == 0) return;
  const int32_t handle = AddCircleOutline(wnd, diameter, n, current_.solidFlag != 0);
  SketchAddSolid3D(wnd, handle, handle, p1, p2);
}

void SketchPainter::DrawFrustum3D(CPlotvane3D* wnd, XYZ p1, XYZ p2, float diameter1, float diameter2, int points) {
  if (!wnd) return;
  const bool solid = current_.solidFlag != 0;
  const int n = sketch::CirclePoints(points, solid);
  if (n == 0) return;
  const int32_t a = AddCircleOutline(wnd, diameter1, n, solid);
  const int32_t b = AddCircleOutline(wnd, diameter2, n, solid);
  // The diameter2 outline goes first. Each coordinate is sorted on its own: p1 = (0, 5, 0) and p2
  // = (0, 0, 0) sweep from (0, 0, 0) to (0, 5, 0).
  SketchAddSolid3D(wnd, b, a, MakeXYZ(std::min(p1.x, p2.x), std::min(p1.y, p2.y), std::min(p1.z, p2.z)),
                   MakeXYZ(std::max(p1.x, p2.x), std::max(p1.y, p2.y), std::max(p1.z, p2.z)));
}

void SketchPainter::DrawPyramid3D(CPlotvane3D* wnd, XYZ apex, double side) {
  if (!wnd) return;
  const double x = apex.x, y = apex.y, z = apex.z, s = side, h = side / 2;
  // Four triangles run from the apex to the edges of a square base, which lies s below the apex in
  // y with half-side h in x and z. Apex (0, 0, 0) with side 2 puts the corners at y = -2 and x, z
  // = ±1. The base face itself is not drawn.
  DrawPlanePolygons3D(wnd, XYZVectorVector{
                               {apex, MakeXYZ(x - h, y - s, z + h), MakeXYZ(x + h, y - s, z + h)},
                               {apex, MakeXYZ(x - h, y - s, z - h), MakeXYZ(x + h, y - s, z - h)},
                               {apex, MakeXYZ(x - h, y - s, z - h), MakeXYZ(x - h, y - s, z + h)},
                               {apex, MakeXYZ(x + h, y - s, z - h), MakeXYZ(x + h, y - s, z + h)},
                           });
}

// ---- Triangulation ------------------------------------------------------------------------------------------------

int SketchPainter::TriangulatePolygon3D(CPlotvane3D* wnd, XYZVector polygon, XYZVectorVector* triangles) {
  // The output is cleared first, so it is empty after every early return.
  if (triangles) triangles->clear();
  if (!wnd || polygon.empty()) return 0;
  // Sizes beyond INT32_MAX are clamped, not refused.
  const int32_t n = static_cast<int32_t>(std::min<size_t>(polygon.size(), INT32_MAX));
  CArray<float, float> xyz;
  XYZVectorToFloatArray(std::move(polygon), xyz);
  const int32_t m = wnd->Triangulate(n, xyz.GetData());
  // The graph's result is treated as the number of floats to fetch. A result of zero or below
  // gives no triangles.
  if (m <= 0) return 0;
  CArray<float, float> floats;
  floats.SetSize(m);
  wnd->GetTriangles(floats.GetData());
  // Whole triangles only: an incomplete rest is ignored.
  floats.SetSize(m - m % 9);
  XYZVector points;
  FloatArrayToXYZVector(floats, points);
  int count = 0;
  for (size_t i = 0; i + 2 < points.size(); i += 3, ++count)
    if (triangles) triangles->push_back(XYZVector{points[i], points[i + 1], points[i + 2], points[i]});
  return count;
}

int SketchPainter::Triangulate3D(CPlotvane3D* wnd, XYZVectorVector polygons, XYZVectorVector* triangles) {
  if (triangles) triangles->clear();
  if (!wnd) return 0;
  int total = 0;
  XYZVectorVector one;
  for (XYZVector& polygon : polygons) {
    // TriangulatePolygon3D clears one on each call, so triangles from one polygon are never
    // carried into the next.
    total += TriangulatePolygon3D(wnd, std::move(polygon), &one);
    if (triangles) triangles->insert(triangles->end(), one.begin(), one.end());
  }
  return total;
}
