// Showing a polygon field in the 3D graph (filled, as edges, or each polygon in a colour of a palette) and
// splitting its polygons into triangles through the graph. A polygon the graph refuses is skipped; no error
// of the graph leaves these operations.
#include <cmath>
#include <utility>

#include "env/TextFunctions.h"
#include "geometry/DebugDumper.h"
#include "geometry/PointListHelpers.h"
#include "platform/mfc/AfxMsgBox.h"
#include "platform/mfc/CArray.h"
#include "platform/plotvane/CPlotvane3D.h"
#include "platform/plotvane/Plotvane.h"
#include "platform/win/winuser.h"
#include "sketch/PolyField.h"
#include "sketch/SketchFree.h"
#include "sketch/SketchNumbers.h"

namespace {

constexpr int kPalette[9] = {0x000080, 0x008000, 0x800000, 0x40C0C0, 0x0064B4,
                             0xC0C0C0, 0x3CA0FC, 0xFFFF00, 0xFF3787};

using sketch::FloatPolygon;

// The polygon as floats for the graph and its point count; 0 (nothing converted) when the graph would refuse it.
short FloatsOf(const XYZVector& polygon, CArray<float, float>& xyz) {
  if (!FloatPolygon(polygon)) return 0;
  return static_cast<short>(XYZVectorToFloatArray(polygon, xyz));
}

void ReportPolygonError(int index, const XYZVector& polygon) {
  CString text = "DEBUG-MESSAGE: CPolyField::Draw(..) ==> Fehler in der Methode DrawPolygonPtr bei Polygon Nr. ";
  text += IntToText(static_cast<uint32_t>(index), 10);
  text += "\nNachfolgend das Polygon!";
  AfxMessageBox(text, MB_OK | MB_ICONERROR, 0);
  DebugDumper dumper;
  dumper.SetMessageBoxFlags();
  dumper.DumpXYZVector(polygon);
}

}  // namespace

void CPolyField::Draw(CPlotvane3D* target, bool asEdges, bool showErrors) {
  CPlotvane3D* g = target ? target : graph;
  if (!g || polygons.empty()) return;
  try {
    if (rgbcolor != kNoColour) g->SetStyle(rgbcolor, reflective, "", 0, 0.0f);
  } catch (const plotvane::Error&) {
    return;  // a graph that takes no style takes no polygon either
  }
  for (size_t i = 0; i < polygons.size(); ++i) {
    const XYZVector& polygon = polygons[i];
    try {
      if (asEdges) {
        for (size_t k = 0; k + 1 < polygon.size(); ++k) {
          if (!FloatPolygon(std::span<const XYZ>(&polygon[k], 2))) break;  // the polygon's later edges are left out too
          SketchDrawLine3D(g, polygon[k], polygon[k + 1]);
        }
        continue;
      }
      if (polygon.empty()) continue;
      CArray<float, float> xyz;
      const short n = FloatsOf(polygon, xyz);
      if (n == 0) {
        if (showErrors) ReportPolygonError(static_cast<int>(i), polygon);
        continue;
      }
      g->DrawPolygon(n, xyz.GetData(), TRUE);
    } catch (const plotvane::Error&) {
      if (showErrors && !asEdges) ReportPolygonError(static_cast<int>(i), polygon);
    }
  }
}

void CPolyField::DrawColoured(CPlotvane3D* target) {
  CPlotvane3D* g = target ? target : graph;
  if (!g) return;
  for (size_t i = 0; i < polygons.size(); ++i) {
    try {
      g->SetStyle(kPalette[i % 9], reflective, "", 0, 0.0f);
      if (polygons[i].empty()) continue;
      CArray<float, float> xyz;
      const short n = FloatsOf(polygons[i], xyz);
      if (n == 0) continue;
      g->DrawPolygon(n, xyz.GetData(), TRUE);
    } catch (const plotvane::Error&) {
      // a graph that takes no style takes no polygon either
    }
  }
}

namespace {

// Removes repeated neighbours cyclically (a last point repeating the first removes the first; a polygon of
// one repeated point vanishes).
void RemoveRepeatedNeighbours(XYZVector& polygon) {
  size_t i = 0;
  while (i < polygon.size()) {
    const size_t n = polygon.size();
    const size_t next = (i + 1) % n;
    const XYZ& p = polygon[i];
    const XYZ& q = polygon[next];
    if (std::fabs(q.x - p.x) < p.tolerance && std::fabs(q.y - p.y) < p.tolerance &&
        std::fabs(q.z - p.z) < p.tolerance) {
      polygon.erase(polygon.begin() + static_cast<std::ptrdiff_t>(next));
    } else {
      ++i;
    }
  }
}

}  // namespace

int CPolyField::Triangulate() {
  XYZVectorVector triangles;
  for (XYZVector polygon : polygons) {
    RemoveRepeatedNeighbours(polygon);
    if (polygon.size() <= 2 || !graph) continue;
    CArray<float, float> xyz;
    CArray<float, float> floats;
    try {
      const short c = FloatsOf(polygon, xyz);
      if (c == 0) continue;
      const int32_t v = graph->Triangulate(c, xyz.GetData());
      if (v <= 0) continue;
      floats.SetSize(v);
      graph->GetTriangles(floats.GetData());
    } catch (const plotvane::Error&) {
      continue;  // a graph that is gone gives no triangles
    }
    XYZVector points;
    FloatArrayToXYZVector(floats, points);
    for (size_t k = 0; k + 2 < points.size(); k += 3)
      triangles.push_back(XYZVector{points[k], points[k + 1], points[k + 2], points[k]});
  }
  polygons = std::move(triangles);
  triangulated = true;
  return GetPolygonCount();
}
