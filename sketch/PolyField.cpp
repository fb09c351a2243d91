// The polygon field itself: construction and copying, the graph it owns when given none, adding and removing
// polygons, moves, scalings, rotations and mirrors, and its stored form in the document store.
#include "sketch/PolyField.h"

#include <cmath>
#include <utility>

#include "geometry/GeoObjekt.h"
#include "geometry/Matrix.h"
#include "geometry/PointListHelpers.h"
#include "platform/plotvane/CPlotvane3D.h"

CPolyField::CPolyField(CPlotvane3D* graph, int rgbcolor, bool reflective)
    : rgbcolor(rgbcolor), reflective(reflective) {
  SetGraph(graph);
}

CPolyField::CPolyField(const CPolyField& other) { Assign(other); }

CPolyField& CPolyField::operator=(const CPolyField& other) { return Assign(other); }

CPolyField::~CPolyField() = default;

CPolyField& CPolyField::Assign(const CPolyField& other) {
  if (this == &other) return *this;
  graph = other.graph;
  ownGraph_ = other.ownGraph_;
  triangulated = other.triangulated;
  CopyPolygonList(other.polygons, polygons);
  rgbcolor = other.rgbcolor;
  reflective = other.reflective;
  return *this;
}

void CPolyField::SetGraph(CPlotvane3D* g) {
  if (g) {
    graph = g;
    ownGraph_.reset();
    return;
  }
  ownGraph_ = std::make_shared<CPlotvane3D>();
  graph = ownGraph_.get();
}

// ---- Adding and removing ----------------------------------------------------------------------------------------

void CPolyField::Add(const CPolyField& other) {
  const bool both = triangulated && other.triangulated;
  const XYZVectorVector copy = other.polygons;  // other may be this field
  polygons.insert(polygons.end(), copy.begin(), copy.end());
  triangulated = both;
}

void CPolyField::Add(const CPolyField& other, const XYZ& offset) {
  const bool both = triangulated && other.triangulated;
  XYZVectorVector copy = other.polygons;
  for (XYZVector& polygon : copy) TranslateXYZVector(polygon, offset);
  polygons.insert(polygons.end(), copy.begin(), copy.end());
  triangulated = both;
}

void CPolyField::Add(const XYZVectorVector& list) {
  triangulated = false;
  const XYZVectorVector copy = list;
  polygons.insert(polygons.end(), copy.begin(), copy.end());
}

void CPolyField::Add(const XYZVector& polygon) {
  triangulated = false;
  polygons.push_back(XYZVector(polygon));
}

void CPolyField::Clear() {
  polygons.clear();
  triangulated = false;
}

void CPolyField::RemovePolygon(int index) {
  if (index >= 0 && index < GetPolygonCount()) polygons.erase(polygons.begin() + index);
}

void CPolyField::RemovePolygons(int from, int to) {
  if (from >= 0 && to < GetPolygonCount() && from <= to) polygons.erase(polygons.begin() + from, polygons.begin() + to + 1);
}

void CopyPolygonList(const XYZVectorVector& source, XYZVectorVector& target) {
  if (&source == &target) return;
  target.clear();
  target.insert(target.end(), source.begin(), source.end());
}

// ---- Moving and shaping -----------------------------------------------------------------------------------------

void CPolyField::Translate(const XYZ& offset) {
  for (XYZVector& polygon : polygons) TranslateXYZVector(polygon, offset);
}

void CPolyField::Scale(const XYZ& factors) {
  const XYZ origin = MakeXYZ(0, 0, 0);
  for (XYZVector& polygon : polygons) ScaleXYZVector(polygon, origin, factors);
}

void CPolyField::Rotate(double ax, double ay, double az) {
  CTebMatrix mx, my, mz;
  mx.Rotate(ax, 0, 0);
  my.Rotate(0, ay, 0);
  mz.Rotate(0, 0, az);
  for (XYZVector& polygon : polygons) {
    for (XYZ& p : polygon) {
      const CTebPunkt r = mz.Transform(my.Transform(mx.Transform(XYZToTebPunkt(p))));
      p = MakeXYZ(r.x, r.y, r.z);
    }
  }
}

void CPolyField::MirrorX(double x0) {
  for (XYZVector& polygon : polygons)
    for (XYZ& p : polygon) p.x = p.x - 2 * (p.x - x0);
}

void CPolyField::MirrorY(double y0) {
  for (XYZVector& polygon : polygons)
    for (XYZ& p : polygon) p.y = p.y - 2 * (p.y - y0);
}

// ---- Stored form ------------------------------------------------------------------------------------------------

void CPolyField::Write(HQXELEM parent, const CString& name) const {
  QXDOM_DeleteAllElements(parent, name);
  HQXELEM field = QXDOM_AddChildElement(parent, name);
  if (!field) return;
  QXDOM_SetInt(field, "istriangulated", triangulated ? 1 : 0);
  QXDOM_SetInt(field, "rgbcolor", rgbcolor);
  QXDOM_SetInt(field, "reflective", reflective ? 1 : 0);
  for (const XYZVector& polygon : polygons) {
    HQXELEM element = QXDOM_AddChildElement(field, "polygon");
    if (!element) continue;
    for (const XYZ& p : polygon) {
      HQXELEM point = QXDOM_AddChildElement(element, "p");
      QXDOM_SetDouble(point, "x", p.x);
      QXDOM_SetDouble(point, "y", p.y);
      QXDOM_SetDouble(point, "z", p.z);
    }
  }
}

void CPolyField::Read(HQXELEM parent, const CString& name) {
  polygons.clear();
  HQXELEM field = QXDOM_FindFirstChild(parent, name);
  if (!field) return;
  triangulated = QXDOM_GetInt(field, "istriangulated") != 0;
  rgbcolor = QXDOM_GetInt(field, "rgbcolor");
  reflective = QXDOM_GetInt(field, "reflective") != 0;
  for (HQXELEM element = QXDOM_FindFirstChild(field, "polygon"); element;
       element = QXDOM_FindNextChild(element, "polygon")) {
    XYZVector polygon;
    for (HQXELEM point = QXDOM_FindFirstChild(element, "p"); point; point = QXDOM_FindNextChild(point, "p")) {
      const XYZ p = MakeXYZ(QXDOM_GetDouble(point, "x"), QXDOM_GetDouble(point, "y"), QXDOM_GetDouble(point, "z"));
      if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) polygon.push_back(p);
    }
    polygons.push_back(std::move(polygon));
  }
}
