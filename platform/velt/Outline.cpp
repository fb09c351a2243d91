#include "platform/velt/detail/Outline.h"

#include <algorithm>
#include <cmath>

namespace velt::detail {

namespace {

constexpr double kPi = 3.14159265358979323846;

double Coord(const Point& p, Axis axis) { return axis == Axis::Y ? p.y : p.z; }

Point OnArc(const Point& c, double radius, double angle) {
  return {c.y + radius * std::cos(angle), c.z + radius * std::sin(angle)};
}

// Green's theorem for the straight piece from a to b, with the origin as the common apex.
void AddLine(Moments& m, const Point& a, const Point& b) {
  const double cross = a.y * b.z - b.y * a.z;
  m.area += cross / 2;
  m.sy += (a.y + b.y) * cross / 6;
  m.sz += (a.z + b.z) * cross / 6;
  m.yy += (a.y * a.y + a.y * b.y + b.y * b.y) * cross / 12;
  m.zz += (a.z * a.z + a.z * b.z + b.z * b.z) * cross / 12;
  m.yz += (a.y * b.z + 2 * a.y * a.z + 2 * b.y * b.z + b.y * a.z) * cross / 24;
}

// The arc is its chord plus the circular segment between chord and arc: the sector about the centre
// minus the triangle of centre and chord, both signed by the sweep.
void AddArc(Moments& m, const Edge& e) {
  AddLine(m, e.a, e.b);
  const double r = e.radius;
  const double t0 = e.start;
  const double t1 = e.start + e.sweep;
  const double r2 = r * r;
  const double r3 = r2 * r / 3;
  const double r4 = r2 * r2 / 4;
  const double area = r2 * e.sweep / 2;
  const double dsin = std::sin(t1) - std::sin(t0);
  const double dcos = std::cos(t0) - std::cos(t1);
  const double dsin2 = (std::sin(2 * t1) - std::sin(2 * t0)) / 4;
  const double sinSq = (std::sin(t1) * std::sin(t1) - std::sin(t0) * std::sin(t0)) / 2;
  const double cy = e.c.y;
  const double cz = e.c.z;
  m.area += area;
  m.sy += cy * area + r3 * dsin;
  m.sz += cz * area + r3 * dcos;
  m.yy += cy * cy * area + 2 * cy * r3 * dsin + r4 * (e.sweep / 2 + dsin2);
  m.zz += cz * cz * area + 2 * cz * r3 * dcos + r4 * (e.sweep / 2 - dsin2);
  m.yz += cy * cz * area + cy * r3 * dcos + cz * r3 * dsin + r4 * sinSq;
  Moments triangle;
  AddLine(triangle, e.c, e.a);
  AddLine(triangle, e.a, e.b);
  AddLine(triangle, e.b, e.c);
  m.area -= triangle.area;
  m.sy -= triangle.sy;
  m.sz -= triangle.sz;
  m.yy -= triangle.yy;
  m.zz -= triangle.zz;
  m.yz -= triangle.yz;
}

Edge Line(const Point& a, const Point& b) {
  Edge e;
  e.a = a;
  e.b = b;
  return e;
}

Edge SubArc(const Edge& e, double u0, double u1) {
  Edge piece = e;
  piece.start = e.start + u0 * e.sweep;
  piece.sweep = (u1 - u0) * e.sweep;
  piece.a = u0 == 0 ? e.a : OnArc(e.c, e.radius, piece.start);
  piece.b = u1 == 1 ? e.b : OnArc(e.c, e.radius, piece.start + piece.sweep);
  return piece;
}

// Fractions of the sweep (strictly inside) where the arc meets the line coordinate == c.
std::vector<double> ArcCrossings(const Edge& e, Axis axis, double c) {
  std::vector<double> result;
  const double centre = Coord(e.c, axis);
  double s = (c - centre) / e.radius;
  if (s < -1 || s > 1) return result;
  double base = axis == Axis::Z ? std::asin(s) : std::acos(s);
  double other = axis == Axis::Z ? kPi - base : -base;
  for (double angle : {base, other}) {
    double delta = e.sweep > 0 ? angle - e.start : e.start - angle;
    delta = std::fmod(delta, 2 * kPi);
    if (delta < 0) delta += 2 * kPi;
    double u = delta / std::fabs(e.sweep);
    if (u > 0 && u < 1) result.push_back(u);
  }
  std::sort(result.begin(), result.end());
  return result;
}

void SetCoord(Point& p, Axis axis, double value) { (axis == Axis::Y ? p.y : p.z) = value; }

}  // namespace

bool RoundCorners(const std::vector<Corner>& corners, Boundary& out, std::string& error) {
  out.clear();
  const size_t n = corners.size();
  if (n < 3) {
    error = "the outline has fewer than three corners";
    return false;
  }
  struct Rounded {
    Point t1, t2, c;
    double tangent = 0, start = 0, sweep = 0, r = 0;
  };
  std::vector<Rounded> rounded(n);
  for (size_t i = 0; i < n; ++i) {
    const Corner& p = corners[(i + n - 1) % n];
    const Corner& q = corners[i];
    const Corner& s = corners[(i + 1) % n];
    double d1y = q.y - p.y, d1z = q.z - p.z, d2y = s.y - q.y, d2z = s.z - q.z;
    double l1 = std::hypot(d1y, d1z), l2 = std::hypot(d2y, d2z);
    if (!(l1 > 0) || !(l2 > 0)) {
      error = "the outline has a side of zero length";
      return false;
    }
    d1y /= l1, d1z /= l1, d2y /= l2, d2z /= l2;
    Rounded& r = rounded[i];
    r.t1 = r.t2 = {q.y, q.z};
    const double turn = std::atan2(d1y * d2z - d1z * d2y, d1y * d2y + d1z * d2z);
    if (q.r > 0 && std::fabs(turn) > 1e-12) {
      r.r = q.r;
      r.tangent = q.r * std::tan(std::fabs(turn) / 2);
      r.t1 = {q.y - d1y * r.tangent, q.z - d1z * r.tangent};
      r.t2 = {q.y + d2y * r.tangent, q.z + d2z * r.tangent};
      const double side = turn > 0 ? 1 : -1;
      r.c = {r.t1.y - d1z * q.r * side, r.t1.z + d1y * q.r * side};
      r.start = std::atan2(r.t1.z - r.c.z, r.t1.y - r.c.y);
      r.sweep = turn;
    }
  }
  for (size_t i = 0; i < n; ++i) {
    const Corner& q = corners[i];
    const Corner& s = corners[(i + 1) % n];
    if (rounded[i].tangent + rounded[(i + 1) % n].tangent > std::hypot(s.y - q.y, s.z - q.z) * (1 + 1e-12)) {
      error = "the radii do not fit the dimensions";
      return false;
    }
  }
  for (size_t i = 0; i < n; ++i) {
    const Rounded& r = rounded[i];
    const Point& from = rounded[(i + n - 1) % n].t2;
    if (from.y != r.t1.y || from.z != r.t1.z) out.push_back(Line(from, r.t1));
    if (r.r > 0) {
      Edge e;
      e.a = r.t1;
      e.b = r.t2;
      e.arc = true;
      e.c = r.c;
      e.radius = r.r;
      e.start = r.start;
      e.sweep = r.sweep;
      out.push_back(e);
    }
  }
  return true;
}

Moments Integrate(const Boundary& boundary) {
  Moments m;
  for (const Edge& e : boundary) {
    if (e.arc)
      AddArc(m, e);
    else
      AddLine(m, e.a, e.b);
  }
  return m;
}

Boundary KeepAtLeast(const Boundary& boundary, Axis axis, double c) {
  Boundary kept;
  for (const Edge& e : boundary) {
    if (!e.arc) {
      const double va = Coord(e.a, axis), vb = Coord(e.b, axis);
      if (va >= c && vb >= c) {
        kept.push_back(e);
      } else if ((va >= c) != (vb >= c)) {
        Point x{e.a.y + (e.b.y - e.a.y) * (c - va) / (vb - va), e.a.z + (e.b.z - e.a.z) * (c - va) / (vb - va)};
        SetCoord(x, axis, c);
        kept.push_back(va >= c ? Line(e.a, x) : Line(x, e.b));
      }
      continue;
    }
    std::vector<double> cuts = ArcCrossings(e, axis, c);
    cuts.insert(cuts.begin(), 0.0);
    cuts.push_back(1.0);
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
      const double mid = (cuts[k] + cuts[k + 1]) / 2;
      if (Coord(OnArc(e.c, e.radius, e.start + mid * e.sweep), axis) < c) continue;
      Edge piece = SubArc(e, cuts[k], cuts[k + 1]);
      if (cuts[k] > 0) SetCoord(piece.a, axis, c);
      if (cuts[k + 1] < 1) SetCoord(piece.b, axis, c);
      kept.push_back(piece);
    }
  }
  // What was cut away between two kept pieces starts and ends on the line: close each gap along it.
  Boundary closed;
  for (size_t i = 0; i < kept.size(); ++i) {
    closed.push_back(kept[i]);
    const Point& end = kept[i].b;
    const Point& next = kept[(i + 1) % kept.size()].a;
    if (end.y != next.y || end.z != next.z) closed.push_back(Line(end, next));
  }
  return closed;
}

void Extent(const Boundary& boundary, Axis axis, double& lo, double& hi) {
  lo = HUGE_VAL;
  hi = -HUGE_VAL;
  auto take = [&](const Point& p) {
    lo = std::min(lo, Coord(p, axis));
    hi = std::max(hi, Coord(p, axis));
  };
  for (const Edge& e : boundary) {
    take(e.a);
    take(e.b);
    if (!e.arc) continue;
    for (int quarter = 0; quarter < 4; ++quarter) {
      const double angle = quarter * kPi / 2;
      double delta = e.sweep > 0 ? angle - e.start : e.start - angle;
      delta = std::fmod(delta, 2 * kPi);
      if (delta < 0) delta += 2 * kPi;
      if (delta < std::fabs(e.sweep)) take(OnArc(e.c, e.radius, angle));
    }
  }
}

double PlasticModulus(const Boundary& boundary, Axis axis) {
  const Moments whole = Integrate(boundary);
  if (!(whole.area > 0)) return 0;
  double lo = 0, hi = 0;
  Extent(boundary, axis, lo, hi);
  const double half = whole.area / 2;
  for (int i = 0; i < 200 && hi - lo > 1e-13 * (1 + std::fabs(hi) + std::fabs(lo)); ++i) {
    const double mid = (lo + hi) / 2;
    if (Integrate(KeepAtLeast(boundary, axis, mid)).area > half)
      lo = mid;
    else
      hi = mid;
  }
  const double line = (lo + hi) / 2;
  const Moments upper = Integrate(KeepAtLeast(boundary, axis, line));
  const double firstUpper = axis == Axis::Y ? upper.sy : upper.sz;
  const double firstWhole = axis == Axis::Y ? whole.sy : whole.sz;
  const double above = firstUpper - line * upper.area;
  const double below = line * (whole.area - upper.area) - (firstWhole - firstUpper);
  return above + below;
}

}  // namespace velt::detail
