// Arbitrary bytes as a document file holding a stored polygon field (the root's child "feld"): read it, draw it
// filled, as edges and coloured into a graph with its call log on, triangulate it and cut it by the plane
// z = 0 with caps. Reading keeps no point that is not finite, nothing the field does throws, no call reaches
// the graph with a coordinate that is not finite, triangles are closed four-point lists, the cut keeps nothing
// above the plane, and a field written and read again is the same field.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "geometry/PointListHelpers.h"
#include "platform/plotvane/CPlotvane3D.h"
#include "platform/qxdom/qxdom.h"
#include "sketch/PolyField.h"

namespace {

std::string g_inHost;
std::string g_inWin;

bool Finite(const XYZVectorVector& polygons) {
  for (const XYZVector& p : polygons)
    for (const XYZ& q : p)
      if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_inHost = fuzzsupport::MemoryFile(fuzzsupport::SubFolder("fields") + "/in.qxx");
  g_inWin = fuzzsupport::WinPath(g_inHost);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  winplat::SetMemoryFile(g_inHost, std::string(reinterpret_cast<const char*>(data), size));
  HQXDOC doc = QXDOM_OpenDoc(g_inWin.c_str());
  if (!doc) return 0;
  HQXELEM root = QXDOM_GetRootElement(doc);

  CPlotvane3D graph;
  graph.Model().EnableCallLog(true);
  CPolyField field(&graph);
  field.Read(root, "feld");
  FUZZ_CHECK(Finite(field.Polygons()));

  // Written and read again: the same polygons, flags and colour.
  field.Write(root, "copy");
  CPolyField again(&graph, 0, false);
  again.Read(root, "copy");
  FUZZ_CHECK(again.GetRgbColor() == field.GetRgbColor() && again.IsTriangulated() == field.IsTriangulated() &&
             again.IsReflective() == field.IsReflective());
  FUZZ_CHECK(again.GetPolygonCount() == field.GetPolygonCount());
  for (int i = 0; i < field.GetPolygonCount(); ++i) {
    const XYZVector& a = field.Polygons()[i];
    const XYZVector& b = again.Polygons()[i];
    FUZZ_CHECK(a.size() == b.size());
    for (size_t k = 0; k < a.size(); ++k) FUZZ_CHECK(a[k].x == b[k].x && a[k].y == b[k].y && a[k].z == b[k].z);
  }
  QXDOM_CloseDoc(doc);

  field.Draw();
  field.Draw(nullptr, true, false);
  field.DrawColoured();
  for (const plotvane::Call& call : graph.Model().Calls())
    for (double n : call.numbers) FUZZ_CHECK(std::isfinite(n));

  CPolyField triangles(field);
  const int count = triangles.Triangulate();
  FUZZ_CHECK(count == triangles.GetPolygonCount() && triangles.IsTriangulated());
  for (const XYZVector& t : triangles.Polygons())
    FUZZ_CHECK(t.size() == 4 && t[0].x == t[3].x && t[0].y == t[3].y && t[0].z == t[3].z);

  // The geometry decides sides with fixed tolerances (1e-4); beyond a million units rounding exceeds them, so
  // there only finiteness is checked.
  double extent = 0;
  for (const XYZVector& p : triangles.Polygons())
    for (const XYZ& q : p) extent = std::max({extent, std::fabs(q.x), std::fabs(q.y), std::fabs(q.z)});
  const CTebEbene plane = XYZToTebEbene(MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(0, 1, 0));
  triangles.CutByPlane(plane, CutSide{0, 0, -1, true}, true);
  FUZZ_CHECK(Finite(triangles.Polygons()));
  // Nothing of a piece lies above the plane beyond the rounding of its own coordinates.
  if (extent <= 1e6) {
    for (const XYZVector& p : triangles.Polygons()) {
      double scale = 1.0;
      for (const XYZ& q : p) scale = std::max(scale, std::fabs(q.x) + std::fabs(q.y) + std::fabs(q.z));
      for (const XYZ& q : p) FUZZ_CHECK(q.z <= 1e-6 * scale);
    }
  }
  triangles.RemoveDuplicatePolygons();
  return 0;
}
