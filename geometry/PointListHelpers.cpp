/*
 * Converts and transforms the plain XY and XYZ point records. Every XYZ these functions build goes
 * through MakeXYZ and so gets kXYZTolerance. Conversions to the geometry objects go coordinate by
 * coordinate through CTebPunkt, and the reverse walks base and direction or origin, u and v. The
 * array forms do the in-place work, and the vector forms pass their data pointer and size to them.
 * The polygon and planarity tests use the first point's tolerance and the plane's GetUV
 * respectively.
 */
#include "geometry/PointListHelpers.h"

#include <cmath>

#include "geometry/Matrix.h"

XY MakeXY(double x, double y) { return XY{x, y}; }
XY MakeXYFromFloats(float x, float y) { return XY{x, y}; }
XYPair MakeXYPair(const XY& p1, const XY& p2) { return XYPair{p1, p2}; }
XYPairValue MakeXYPairValue(const XY& p1, const XY& p2, float value) { return XYPairValue{p1, p2, value}; }
// The tolerance is the first member of XYZ, and the coordinates follow.
XYZ MakeXYZ(double x, double y, double z) { return XYZ{kXYZTolerance, x, y, z}; }
// Any tolerance set on p is not carried over.
XYZ CopyXYZ(const XYZ& p) { return MakeXYZ(p.x, p.y, p.z); }
XYZ MakeXYZFromXY(const XY& p, double z) { return MakeXYZ(p.x, p.y, z); }
XYZ XYZWithX(double x, const XYZ& p) { return MakeXYZ(x, p.y, p.z); }
XY XYZToXY(const XYZ& p) { return XY{p.x, p.y}; }

XYVector MakeXYVector1(const XY& p1) { return {p1}; }
XYVector MakeXYVector2(const XY& p1, const XY& p2) { return {p1, p2}; }
XYVector MakeXYVector3(const XY& p1, const XY& p2, const XY& p3) { return {p1, p2, p3}; }
XYVector MakeXYVector4(const XY& p1, const XY& p2, const XY& p3, const XY& p4) { return {p1, p2, p3, p4}; }
XYVector MakeXYVector5(const XY& p1, const XY& p2, const XY& p3, const XY& p4, const XY& p5) {
  return {p1, p2, p3, p4, p5};
}
XYVector MakeXYVector6(const XY& p1, const XY& p2, const XY& p3, const XY& p4, const XY& p5, const XY& p6) {
  return {p1, p2, p3, p4, p5, p6};
}
XYVector MakeXYVector7(const XY& p1, const XY& p2, const XY& p3, const XY& p4, const XY& p5, const XY& p6,
                       const XY& p7) {
  return {p1, p2, p3, p4, p5, p6, p7};
}
XYVector MakeXYVector8(const XY& p1, const XY& p2, const XY& p3, const XY& p4, const XY& p5, const XY& p6,
                       const XY& p7, const XY& p8) {
  return {p1, p2, p3, p4, p5, p6, p7, p8};
}
XYVector MakeXYVector9(const XY& p1, const XY& p2, const XY& p3, const XY& p4, const XY& p5, const XY& p6,
                       const XY& p7, const XY& p8, const XY& p9) {
  return {p1, p2, p3, p4, p5, p6, p7, p8, p9};
}
XYVector MakeXYVector10(const XY& p1, const XY& p2, const XY& p3, const XY& p4, const XY& p5, const XY& p6,
                        const XY& p7, const XY& p8, const XY& p9, const XY& p10) {
  return {p1, p2, p3, p4, p5, p6, p7, p8, p9, p10};
}
XYZVector MakeXYZVector2(const XYZ& p1, const XYZ& p2) { return {p1, p2}; }
XYZVector MakeXYZVector3(const XYZ& p1, const XYZ& p2, const XYZ& p3) { return {p1, p2, p3}; }
XYZVector MakeXYZVector4(const XYZ& p1, const XYZ& p2, const XYZ& p3, const XYZ& p4) { return {p1, p2, p3, p4}; }
XYZVector MakeXYZVector5(const XYZ& p1, const XYZ& p2, const XYZ& p3, const XYZ& p4, const XYZ& p5) {
  return {p1, p2, p3, p4, p5};
}
XYZVector MakeXYZVector6(const XYZ& p1, const XYZ& p2, const XYZ& p3, const XYZ& p4, const XYZ& p5, const XYZ& p6) {
  return {p1, p2, p3, p4, p5, p6};
}

// Starts at (r, 0) and steps counterclockwise by 2π/n, without repeating the first point.
XYVector CircleXYVector(double r, int n) {
  XYVector points;
  if (n <= 0) return points;
  points.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double a = i * kGeoPi * 2 / n;
    points.push_back(XY{r * std::cos(a), r * std::sin(a)});
  }
  return points;
}

XY DirectionXY(double degrees) {
  // Degrees to radians. Zero degrees points along −y.
  const double a = degrees * 0.017453292519943295;
  return XY{std::sin(a), -std::cos(a)};
}

XYZ DirectionXYZ(double degrees) {
  const double a = degrees * 0.017453292519943295;
  return MakeXYZ(std::sin(a), -std::cos(a), 0.0);
}

// The percent is on a 0 to 100 scale: 50 gives the midpoint.
XYZ InterpolateXYZ(const XYZ& a, const XYZ& b, double percent) { return XYZChain(a, b).PointAt(percent); }

XYZVector XYVectorToXYZVector(XYVector points, double z) {
  XYZVector out;
  out.reserve(points.size());
  for (const XY& p : points) out.push_back(MakeXYZ(p.x, p.y, z));
  return out;
}

CTebPunkt XYZToTebPunkt(const XYZ& p) { return CTebPunkt(p.x, p.y, p.z); }

CTebGerade XYZToTebGerade(const XYZ& a, const XYZ& b) { return CTebGerade(XYZToTebPunkt(a), XYZToTebPunkt(b)); }

CTebEbene XYZToTebEbene(const XYZ& a, const XYZ& b, const XYZ& c) {
  return CTebEbene(XYZToTebPunkt(a), XYZToTebPunkt(b), XYZToTebPunkt(c));
}

namespace {

XYZ FromTebPunkt(const CTebPunkt& p) { return MakeXYZ(p.x, p.y, p.z); }

}  // namespace

XYZVector TebGeradeToXYZVector(const CTebGerade& line) {
  // The second point is one direction step from the base, so the line's parameter scale is kept.
  return {FromTebPunkt(line.base), FromTebPunkt(line.base.AddPunkt(line.direction))};
}

XYZVector TebEbeneToXYZVector(const CTebEbene& plane) {
  return {FromTebPunkt(plane.origin), FromTebPunkt(plane.origin.AddPunkt(plane.u)),
          FromTebPunkt(plane.origin.AddPunkt(plane.v))};
}

XYZVector TebPolygonToXYZVector(const CTebPolygon& polygon) {
  CTebPunktArray outline;
  // Arcs are split into one chord per full circle before the corners are copied.
  polygon.Tessellate(outline, 1);
  XYZVector out;
  out.reserve(static_cast<size_t>(outline.GetSize()));
  for (const CTebPunkt& p : outline) out.push_back(FromTebPunkt(p));
  return out;
}

CTebVieleck XYZVectorToTebVieleck(XYZVector points) {
  // Fewer than three points cannot define the plane, so a default polygon comes back.
  if (points.size() < 3) return CTebVieleck();
  const CTebEbene plane = XYZToTebEbene(points[0], points[1], points[2]);
  CTebPunktArray global;
  global.SetSize(static_cast<INT_PTR>(points.size()));
  // All points, the first three included, are passed in global coordinates together with the plane
  // they define.
  for (size_t i = 0; i < points.size(); ++i) global[static_cast<INT_PTR>(i)] = XYZToTebPunkt(points[i]);
  return CTebVieleck(plane, global);
}

int XYVectorToFloatArray(XYVector points, CArray<float, float>& out) {
  // The output is emptied and its memory released before the x, y pairs are appended as floats.
  // The returned count is the number of points, which is half the floats.
  out.RemoveAll();
  out.FreeExtra();
  for (const XY& p : points) {
    out.Add(static_cast<float>(p.x));
    out.Add(static_cast<float>(p.y));
  }
  return static_cast<int>(points.size());
}

int XYZVectorToFloatArray(XYZVector points, CArray<float, float>& out) {
  out.RemoveAll();
  out.FreeExtra();
  for (const XYZ& p : points) {
    out.Add(static_cast<float>(p.x));
    out.Add(static_cast<float>(p.y));
    out.Add(static_cast<float>(p.z));
  }
  return static_cast<int>(points.size());
}

int XYZToFloatArray(const XYZ& p, CArray<float, float>& out) { return XYZVectorToFloatArray(XYZVector{p}, out); }

int FloatArrayToXYVector(const CArray<float, float>& in, XYVector& out) {
  out.clear();
  // Floats are read in pairs, so a trailing odd one is ignored: 5 floats give 2 points.
  const INT_PTR n = in.GetSize() / 2;
  for (INT_PTR i = 0; i < n; ++i) out.push_back(XY{in[2 * i], in[2 * i + 1]});
  return static_cast<int>(n);
}

int FloatArrayToXYZVector(const CArray<float, float>& in, XYZVector& out) {
  out.clear();
  // Any one or two leftover floats past the last full triple are ignored.
  const INT_PTR n = in.GetSize() / 3;
  for (INT_PTR i = 0; i < n; ++i) out.push_back(MakeXYZ(in[3 * i], in[3 * i + 1], in[3 * i + 2]));
  return static_cast<int>(n);
}

void TranslateXYVector(XYVector& points, double dx, double dy) {
  // An empty vector may give a null data pointer, which the array form skips.
  TranslateXYArray(points.data(), static_cast<int>(points.size()), dx, dy);
}

void TranslateXYArray(XY* points, int n, double dx, double dy) {
  // A zero offset returns early. For n ≤ 0 the loop does nothing.
  if (!points || (dx == 0.0 && dy == 0.0)) return;
  for (int i = 0; i < n; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
}

void TranslateXYZVector(XYZVector& points, const XYZ& offset) {
  TranslateXYZArray(points.data(), static_cast<int>(points.size()), offset);
}

void TranslateXYZArray(XYZ* points, int n, const XYZ& offset) {
  if (!points || n <= 0 || (offset.x == 0.0 && offset.y == 0.0 && offset.z == 0.0)) return;
  for (int i = 0; i < n; ++i) {
    points[i].x += offset.x;
    points[i].y += offset.y;
    points[i].z += offset.z;
  }
}

void RotateXYVector(XYVector& points, double cx, double cy, double angle) {
  RotateXYArray(points.data(), static_cast<int>(points.size()), cx, cy, angle);
}

void RotateXYArray(XY* points, int n, double cx, double cy, double angle) {
  if (!points || angle == 0.0) return;
  // Standard rotation about (cx, cy): a quarter turn about the origin takes (1, 0) to (0, 1).
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  for (int i = 0; i < n; ++i) {
    const double x = points[i].x - cx;
    const double y = points[i].y - cy;
    points[i].x = c * x - s * y + cx;
    points[i].y = s * x + c * y + cy;
  }
}

void RotateMoveXYVector(XYVector& points, double angle, double dx, double dy) {
  RotateMoveXYArray(points.data(), static_cast<int>(points.size()), angle, dx, dy);
}

void RotateMoveXYArray(XY* points, int n, double angle, double dx, double dy) {
  // Rotates about the origin first and only then moves, so the offset itself is not rotated.
  RotateXYArray(points, n, 0.0, 0.0, angle);
  TranslateXYArray(points, n, dx, dy);
}

void RotateXYZArray(XYZ* points, int n, double ax, double ay, double az) {
  if (!points) return;
  CTebMatrix rx;
  CTebMatrix ry;
  CTebMatrix rz;
  // Each axis has its own matrix, and they are applied to every point in the order x, y, z.
  rx.Rotate(ax, 0.0, 0.0);
  ry.Rotate(0.0, ay, 0.0);
  rz.Rotate(0.0, 0.0, az);
  for (int i = 0; i < n; ++i) {
    const CTebPunkt p = rz.Transform(ry.Transform(rx.Transform(XYZToTebPunkt(points[i]))));
    // Rebuilding through MakeXYZ resets each point's tolerance.
    points[i] = MakeXYZ(p.x, p.y, p.z);
  }
}

void ScaleXYVector(XYVector& points, double cx, double cy, double f) { ScaleXYVectorXY(points, cx, cy, f, f); }

void ScaleXYVectorXY(XYVector& points, double cx, double cy, double fx, double fy) {
  for (XY& p : points) {
    // A factor of 0 collapses the axis onto the centre, and a negative factor also mirrors it.
    p.x = cx + fx * (p.x - cx);
    p.y = cy + fy * (p.y - cy);
  }
}

void ScaleXYZVector(XYZVector& points, const XYZ& centre, const XYZ& factors) {
  for (XYZ& p : points) {
    p.x = centre.x + factors.x * (p.x - centre.x);
    p.y = centre.y + factors.y * (p.y - centre.y);
    p.z = centre.z + factors.z * (p.z - centre.z);
  }
}

void MirrorXYVector(XYVector& points, double a, double b, bool mirrorY, bool mirrorX) {
  MirrorXYArray(points.data(), static_cast<int>(points.size()), a, b, mirrorY, mirrorX);
}

// The flags arrive as mirrorY, then mirrorX, while a pairs with mirrorX and b with mirrorY.
void MirrorXYArray(XY* points, int n, double a, double b, bool mirrorY, bool mirrorX) {
  if (!points) return;
  for (int i = 0; i < n; ++i) {
    if (mirrorX) points[i].x = a - points[i].x;
    if (mirrorY) points[i].y = b - points[i].y;
  }
}

namespace {

bool Matches(const XYZ& a, const XYZ& b) {
  // Uses only a's tolerance and strict comparisons, so the test can differ when the arguments are
  // swapped.
  return std::fabs(a.x - b.x) < a.tolerance && std::fabs(a.y - b.y) < a.tolerance && std::fabs(a.z - b.z) < a.tolerance;
}

bool InPlane(const CTebEbene& plane, const XYZ& p) {
  double a = 0.0;
  double b = 0.0;
  // A point counts as in the plane when GetUV succeeds for it. The u, v results are discarded.
  return plane.GetUV(XYZToTebPunkt(p), a, b) != 0;
}

}  // namespace

bool IsSameXYZPolygon(XYZVector a, XYZVector b) {
  const size_t n = a.size();
  if (n != b.size() || n < 3) return false;
  size_t j = 0;
  while (j < n && !Matches(a[0], b[j])) ++j;
  if (j == n) return false;
  for (size_t k = 1; k < n; ++k) {
    // The next corner of a may match b's following or preceding neighbour, and the following one
    // is tried first. For example, a = P, Q, R against b = R, Q, P steps from j = 2 to 1 to 0.
    const size_t f = (j + 1) % n;
    const size_t o = j == 0 ? n - 1 : j - 1;
    if (Matches(a[k], b[f])) {
      j = f;
    } else if (Matches(a[k], b[o])) {
      j = o;
    } else {
      return false;
    }
  }
  return true;
}

bool IsPlanarXYZVector(XYZVector points) {
  if (points.size() < 3) return false;
  // The plane is built from points 1, 0 and 2, and only points from the fourth on are tested
  // against it.
  const CTebEbene plane(XYZToTebPunkt(points[1]), XYZToTebPunkt(points[0]), XYZToTebPunkt(points[2]));
  for (size_t i = 3; i < points.size(); ++i) {
    if (!InPlane(plane, points[i])) return false;
  }
  return true;
}

bool ArePlanarXYZVectors(XYZVector a, XYZVector b) {
  // a's plane is used when a has three points, and then every point of b is tested. Otherwise b's
  // plane tests all of a. With neither list large enough, the result is false.
  if (a.size() >= 3) {
    const CTebEbene plane(XYZToTebPunkt(a[1]), XYZToTebPunkt(a[0]), XYZToTebPunkt(a[2]));
    for (size_t i = 3; i < a.size(); ++i) {
      if (!InPlane(plane, a[i])) return false;
    }
    for (const XYZ& p : b) {
      if (!InPlane(plane, p)) return false;
    }
    return true;
  }
  if (b.size() >= 3) {
    const CTebEbene plane = XYZToTebEbene(b[1], b[0], b[2]);
    for (const XYZ& p : a) {
      if (!InPlane(plane, p)) return false;
    }
    for (size_t i = 3; i < b.size(); ++i) {
      if (!InPlane(plane, b[i])) return false;
    }
    return true;
  }
  return false;
}
