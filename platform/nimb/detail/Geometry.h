// Plane geometry of the section engine: the union of convex polygons as outline loops, rounded corners,
// and exact area integrals over outlines of straight and circular segments.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace nimb::detail {

struct Pt {
  double y = 0, z = 0;
};

inline Pt Sub(Pt a, Pt b) { return {a.y - b.y, a.z - b.z}; }
inline Pt Add(Pt a, Pt b) { return {a.y + b.y, a.z + b.z}; }
inline Pt Mul(Pt a, double s) { return {a.y * s, a.z * s}; }
inline double Dot(Pt a, Pt b) { return a.y * b.y + a.z * b.z; }
inline double Cross(Pt a, Pt b) { return a.y * b.z - a.z * b.y; }
inline double Len(Pt a) { return std::hypot(a.y, a.z); }
inline double Dist(Pt a, Pt b) { return Len(Sub(a, b)); }

// Distance of p from the segment a-b and the parameter of its nearest point.
inline double SegDist(Pt p, Pt a, Pt b, double* param) {
  const Pt d = Sub(b, a);
  const double l2 = Dot(d, d);
  double t = l2 > 0 ? Dot(Sub(p, a), d) / l2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  if (param) *param = t;
  return Dist(p, Add(a, Mul(d, t)));
}

// A boundary segment: a line from a to b, or (arc) a circular arc from a to b about c, counterclockwise when
// dir is +1 and clockwise when -1 (always the shorter way round).
struct Seg {
  bool arc = false;
  Pt a, b, c;
  int dir = 0;
};
// A closed loop of segments, each starting where the previous one ends. Outer loops run counterclockwise,
// holes clockwise.
using Loop = std::vector<Seg>;

// The boundary of the union of convex polygons (each counterclockwise, at least three distinct corners) as
// polygon loops without collinear or repeated corners. eps: the length below which points coincide.
std::vector<std::vector<Pt>> UnionOutline(const std::vector<std::vector<Pt>>& polygons, double eps);

// A corner to round: the loop corner at `at` (within tol) gets an arc of radius r tangent to both edges.
struct Rounding {
  Pt at;
  double r = 0;
};
// Turns polygon loops into segment loops, rounding the requested corners whose arcs fit on their edges.
std::vector<Loop> RoundCorners(const std::vector<std::vector<Pt>>& loops, const std::vector<Rounding>& roundings,
                               double tol);

// Integrals over the region the loops enclose (about the origin): A, Sy = int z, Sz = int y, Iyy = int z^2,
// Izz = int y^2, Iyz = int y z.
struct Moments {
  double A = 0, Sy = 0, Sz = 0, Iyy = 0, Izz = 0, Iyz = 0;
};
Moments Integrate(const std::vector<Loop>& loops);
// Area and first moment of the part with z <= c (A, Sy) or with y <= c (A, Sz).
Moments IntegrateBelow(const std::vector<Loop>& loops, double c);
Moments IntegrateLeftOf(const std::vector<Loop>& loops, double c);

struct Box {
  double ymin = 0, ymax = 0, zmin = 0, zmax = 0;
  bool empty = true;
};
Box Extent(const std::vector<Loop>& loops);
double Perimeter(const std::vector<Loop>& loops);

}  // namespace nimb::detail
