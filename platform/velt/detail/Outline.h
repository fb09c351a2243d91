// Regions bounded by straight lines and circular arcs: their integrals in closed form, clipping at an
// axis-parallel line, extents and the plastic section modulus. Coordinates: y to the right, z up.
#pragma once

#include <string>
#include <vector>

namespace velt::detail {

struct Point {
  double y = 0;
  double z = 0;
};

// A corner of a polygon and the radius of the tangent arc that rounds it (0: a sharp corner). A left turn
// of the counterclockwise outline is a convex corner (a toe), a right turn a concave one (a root fillet).
struct Corner {
  double y = 0;
  double z = 0;
  double r = 0;
};

// One piece of a closed boundary: a line from a to b, or an arc about c from angle start over sweep
// (radians, counterclockwise positive) that runs from a to b.
struct Edge {
  Point a;
  Point b;
  bool arc = false;
  Point c;
  double radius = 0;
  double start = 0;
  double sweep = 0;
};

using Boundary = std::vector<Edge>;

// Integrals over the enclosed region (counterclockwise boundaries count positive): area, first moments
// sy = integral of y, sz = integral of z, second moments yy, zz, yz about the origin.
struct Moments {
  double area = 0;
  double sy = 0;
  double sz = 0;
  double yy = 0;
  double zz = 0;
  double yz = 0;
};

enum class Axis { Y, Z };

// Replaces each rounded corner of the closed polygon by its tangent arc. False with a message when the
// polygon has fewer than three corners, a zero-length side, or radii whose arcs do not fit the sides.
bool RoundCorners(const std::vector<Corner>& corners, Boundary& out, std::string& error);

Moments Integrate(const Boundary& boundary);

// The part of the region whose coordinate on axis is at least c, as a closed boundary (empty when none).
Boundary KeepAtLeast(const Boundary& boundary, Axis axis, double c);

// Smallest and largest coordinate on axis over the boundary, arcs included.
void Extent(const Boundary& boundary, Axis axis, double& lo, double& hi);

// The plastic section modulus for bending with the neutral line parallel to the other axis: the line that
// halves the area, and the first moments of both halves about it added up.
double PlasticModulus(const Boundary& boundary, Axis axis);

}  // namespace velt::detail
