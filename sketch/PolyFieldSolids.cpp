// The solid builders of the polygon field: lofts between two 3D outlines, extrusions of 2D sections along the
// line between two points, boxes and arrows. Each empties the field, adds the side faces and then the two end
// faces (closed by repeating their first point), and returns the polygon count.
#include <cmath>

#include "geometry/EngineeringFunctions.h"
#include "geometry/GeoObjekt.h"
#include "geometry/Matrix.h"
#include "geometry/PointListHelpers.h"
#include "sketch/PolyField.h"

namespace {

bool Finite(const XYZ& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

bool Finite(const XYZVector& points) {
  for (const XYZ& p : points)
    if (!Finite(p)) return false;
  return true;
}

bool Finite(const XYVector& points) {
  for (const XY& p : points)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  return true;
}

XYZVector Closed(XYZVector outline) {
  if (!outline.empty()) outline.push_back(outline.front());
  return outline;
}

// -1, 0 or 1 with the dead band of the angle table.
int Sign(double d) { return d < -1e-5 ? -1 : (d > 1e-5 ? 1 : 0); }

struct Angles {
  double ax = 0.0;
  double ay = 0.0;
};

// The rotations (degrees) that turn the local frame, whose −z axis is the extrusion's, onto the direction d.
Angles ExtrusionAngles(double dx, double dy, double dz, double length) {
  const double alpha = RadToDeg(AtanRatio(dy, Cathetus(dy, length)));
  const double beta = RadToDeg(AtanRatio(dz, dx));
  const int sx = Sign(dx), sy = Sign(dy), sz = Sign(dz);
  double ax = 0.0;
  if (sy < 0) ax = sx == 0 ? (sz == 0 ? -90.0 : (sz < 0 ? 270.0 - alpha : alpha + 270.0)) : 270.0 - alpha;
  if (sy > 0) ax = sx == 0 ? (sz == 0 ? 90.0 : (sz < 0 ? 90.0 - alpha : alpha + 90.0)) : 90.0 - alpha;
  double ay = 0.0;
  if (sx == 0) {
    ay = sy == 0 && sz > 0 ? 180.0 : 0.0;
  } else if (sz < 0) {
    ay = beta;
  } else if (sz > 0) {
    ay = beta + 180.0;
  } else if (sy == 0) {
    ay = sx < 0 ? 90.0 : 270.0;
  } else {
    // dz zero, dy not: beta for dx < 0, beta + 180 for dx > 0.
    ay = sx < 0 ? beta : beta + 180.0;
  }
  return {ax, ay};
}

// The faces between outlines a and b: side quadrilaterals when the counts agree or one is a single point,
// then both outlines as end faces. An empty outline gives no side faces and an empty end face. False when
// the counts do not fit.
bool SolidFaces(const XYZVector& a, const XYZVector& b, XYZVectorVector& out) {
  const size_t na = a.size(), nb = b.size();
  if (na != nb && na != 1 && nb != 1) return false;
  if (na > 0 && nb > 0) {
    const size_t n = na > nb ? na : nb;
    for (size_t i = 0; i < n; ++i)
      out.push_back({a[i % na], b[i % nb], b[(i + 1) % nb], a[(i + 1) % na]});
  }
  out.push_back(Closed(a));
  out.push_back(Closed(b));
  return true;
}

}  // namespace

int CPolyField::Loft(const XYZVector& a, const XYZVector& b) {
  Clear();
  if (!Finite(a) || !Finite(b)) return 0;
  XYZVectorVector faces;
  if (!SolidFaces(a, b, faces)) return 0;
  Add(faces);
  return GetPolygonCount();
}

int CPolyField::Extrude(const XYZ& from, const XYZ& to, const XYVector& section1, const XYVector& section2) {
  Clear();
  if (!Finite(from) || !Finite(to) || !Finite(section1) || !Finite(section2)) return 0;
  const double length = DistanceXYZ(from, to);
  if (!std::isfinite(length)) return 0;
  const double dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
  XYZVector a = XYVectorToXYZVector(section1, 0.0);
  XYZVector b = XYVectorToXYZVector(section2, -length);
  const Angles angles = ExtrusionAngles(dx, dy, dz, length);
  CTebMatrix mx, my;
  mx.Rotate(DegToRad(angles.ax), 0, 0);
  my.Rotate(0, DegToRad(angles.ay), 0);
  for (XYZVector* outline : {&a, &b}) {
    for (XYZ& p : *outline) {
      const CTebPunkt r = my.Transform(mx.Transform(XYZToTebPunkt(p)));
      p = MakeXYZ(r.x + from.x, r.y + from.y, r.z + from.z);
    }
  }
  XYZVectorVector faces;
  if (!SolidFaces(a, b, faces)) return 0;
  Add(faces);
  return GetPolygonCount();
}

int CPolyField::Extrude(const XYZ& from, const XYZ& to, const XYVector& section) {
  return Extrude(from, to, section, section);
}

int CPolyField::MakeBox(const XYZ& from, const XYZ& to, double width, double height) {
  const double w = width / 2, h = height / 2;
  return Extrude(from, to, XYVector{{-w, -h}, {-w, h}, {w, h}, {w, -h}});
}

int CPolyField::MakeArrow(const XYZ& tip, const XYZ& direction, int style, double size) {
  Clear();
  if (style == 0) return 0;
  const auto along = [&](double f) {
    return MakeXYZ(tip.x - f * size * direction.x, tip.y - f * size * direction.y, tip.z - f * size * direction.z);
  };
  const XYZ base = along(1.0);
  const double s = size / 2;
  const XYVector square{{-s, -s}, {-s, s}, {s, s}, {s, -s}};
  if (Extrude(tip, base, XYVector{{0.0, 0.0}}, square) == 0) return 0;
  if (style == 1) {
    CPolyField stem = WorkingField(kNoColour);
    stem.Extrude(along(1.1), along(1.2), square, square);
    Add(stem);
  }
  rgbcolor = 0x4040C0;
  return GetPolygonCount();
}
