/*
 * Implements CTebGerade, a line stored as a base point and a direction vector, so t = 0 is the
 * start point and t = 1 the end point. Most queries reduce to OnLine, which expresses a point's
 * offset as a multiple of the direction. Foot points, distances, intersections and extensions
 * build on OnLine, PerpendicularFrom and IntersectParam. A record is the base followed by the
 * direction, each as a CTebPunkt record.
 */
#include "geometry/Gerade.h"

#include <algorithm>
#include <cmath>

CTebGerade::CTebGerade() : CTebGeoObjekt(kGeoTypeGerade) {}

CTebGerade::CTebGerade(const CTebPunkt& p1, const CTebPunkt& p2)
    : CTebGeoObjekt(kGeoTypeGerade), base(p1), direction(p2.Sub(p1)) {}

CTebGerade::CTebGerade(const CTebVektor& b, const CTebVektor& d)
    : CTebGeoObjekt(kGeoTypeGerade), base(b), direction(d) {}

CTebGerade::CTebGerade(const CTebGerade& o)
    : CTebGeoObjekt(kGeoTypeGerade), base(o.base), direction(o.direction) {}

void CTebGerade::ReadFile(FILE* file) {
  base.ReadFile(file);
  direction.ReadFile(file);
}

void CTebGerade::ReadStream(CFile& file) {
  base.ReadStream(file);
  direction.ReadStream(file);
}

void CTebGerade::WriteFile(FILE* file) const {
  base.WriteFile(file);
  direction.WriteFile(file);
}

void CTebGerade::WriteStream(CFile& file) const {
  base.WriteStream(file);
  direction.WriteStream(file);
}

void CTebGerade::SetPunkte(const CTebPunkt& p1, const CTebPunkt& p2) {
  base.Assign(p1);
  direction.Assign(p2.Sub(p1));
}

void CTebGerade::SetBaseDir(const CTebPunkt& b, const CTebPunkt& d) {
  base.Assign(b);
  direction.Assign(d);
}

CTebGerade& CTebGerade::Assign(const CTebGerade& o) {
  SetBaseDir(o.base, o.direction);
  return *this;
}

CTebPunkt CTebGerade::PointAt(double t) const {
  return CTebPunkt(base.x + t * direction.x, base.y + t * direction.y, base.z + t * direction.z);
}

CTebPunkt CTebGerade::StartPunkt() const { return CTebPunkt(base); }
CTebPunkt CTebGerade::EndPunkt() const { return base.AddPunkt(direction); }
int CTebGerade::IsNull() const { return direction.IsNull(); }
double CTebGerade::ScaledLength(double s) const { return direction.ScaledLength(s); }

void CTebGerade::Reverse() { SetPunkte(EndPunkt(), StartPunkt()); }

CTebGerade CTebGerade::Reversed() const {
  CTebGerade r(*this);
  r.Reverse();
  return r;
}

int CTebGerade::OnLine(const CTebPunkt& p, double& t, int withinSegment) const {
  if (IsNull()) return 0;
  // t is written whenever the line is not null, even when the point is off the line.
  if (!direction.IsMultipleOf(p.SubPunkt(base), t)) return 0;
  // The segment window is [−1e-6, 1.000001].
  if (withinSegment && !(t >= -kGeoEps && t <= 1.000001)) return 0;
  return 1;
}

int CTebGerade::PerpendicularFrom(const CTebPunkt& p, CTebGerade& out) const {
  if (IsNull()) return 0;
  // Projection parameter t = (p − base)·d / (d·d). With base (0,0,0), d (2,0,0) and p (1,3,0), t =
  // 0.5, the foot is (1,0,0) and the direction of perp is (0,−3,0).
  const double t = p.SubPunkt(base).Dot(direction) / direction.Dot(direction);
  const CTebPunkt foot = PointAt(t);
  CTebGerade perp;
  perp.SetBaseDir(p, foot.SubPunkt(p));
  // A point on the line gives a null perpendicular and the result 0.
  if (perp.IsNull()) return 0;
  out = perp;
  return 1;
}

int CTebGerade::FootParam(const CTebPunkt& p, double& t, double* dist) const {
  if (IsNull()) return 0;
  CTebGerade perp;
  CTebPunkt foot(p);
  double d = 0.0;
  // If p lies on the line, the perpendicular fails, so the foot stays p and the distance 0.
  if (PerpendicularFrom(p, perp)) {
    foot = perp.EndPunkt();
    d = perp.ScaledLength(1.0);
  }
  if (dist) *dist = d;
  return OnLine(foot, t, 0);
}

int CTebGerade::FootPunkt(const CTebPunkt& p, CTebPunkt& foot, double* dist) const {
  double t = 0.0;
  if (!FootParam(p, t, dist)) return 0;
  foot = PointAt(t);
  return 1;
}

int CTebGerade::IsNearerEnd(const CTebPunkt& p, int& atEnd) const {
  double t = 0.0;
  if (!FootParam(p, t, nullptr)) return 0;
  // The foot counts as nearer the end from the midpoint t = 0.5 on.
  atEnd = t >= 0.5 ? 1 : 0;
  return 1;
}

int CTebGerade::DistToPunkt(const CTebPunkt& p, double& d) const {
  double t = 0.0;
  if (OnLine(p, t, 0)) {
    d = 0.0;
    return 1;
  }
  CTebGerade through;
  // A line through p parallel to this one sends DistToGerade into its parallel branch.
  through.SetBaseDir(p, direction);
  return DistToGerade(through, d);
}

// Eliminates s from base + t·d = b.base + s·e using two coordinate equations. The pairs (x,y),
// (x,z), (y,x), (y,z), (z,x), (z,y) are tried until the divisor k exceeds the tolerance. Parallel
// lines give 0. Skew lines still get a t, because a third equation is never checked here.
int CTebGerade::IntersectParam(const CTebGerade& bl, double& t) const {
  if (IsNull() || bl.IsNull()) return 0;
  const CTebVektor& d = direction;
  const CTebVektor& e = bl.direction;
  const CTebVektor& a = base;
  const CTebVektor& b = bl.base;
  double k = 0.0;
  if (std::fabs(e.x) > kGeoEps) {
    k = d.x / e.x * e.y - d.y;
    if (std::fabs(k) > kGeoEps) {
      t = (a.y - b.y - (a.x - b.x) / e.x * e.y) / k;
      return 1;
    }
    k = d.x / e.x * e.z - d.z;
    if (std::fabs(k) > kGeoEps) {
      t = (a.z - b.z - (a.x - b.x) / e.x * e.z) / k;
      return 1;
    }
  }
  if (std::fabs(e.y) > kGeoEps) {
    k = d.y / e.y * e.x - d.x;
    if (std::fabs(k) > kGeoEps) {
      // For example, d (2,0,0) from the origin and e (0,2,0) from (1,−1,0) give k = −2 and t = (−1
      // − 0)/−2 = 0.5.
      t = (a.x - b.x - (a.y - b.y) / e.y * e.x) / k;
      return 1;
    }
    k = d.y / e.y * e.z - d.z;
    if (std::fabs(k) > kGeoEps) {
      t = (a.z - b.z - (a.y - b.y) / e.y * e.z) / k;
      return 1;
    }
  }
  if (std::fabs(e.z) > kGeoEps) {
    k = d.z / e.z * e.x - d.x;
    if (std::fabs(k) > kGeoEps) {
      t = (a.x - b.x - (a.z - b.z) / e.z * e.x) / k;
      return 1;
    }
    k = d.z / e.z * e.y - d.y;
    if (std::fabs(k) > kGeoEps) {
      t = (a.y - b.y - (a.z - b.z) / e.z * e.y) / k;
      return 1;
    }
  }
  return 0;
}

int CTebGerade::Intersect(const CTebGerade& b, CTebPunkt& p) const {
  double t = 0.0;
  if (!IntersectParam(b, t)) return 0;
  const CTebPunkt q = PointAt(t);
  double s = 0.0;
  // This check supplies the missing third equation. In the example, q = (1,0,0) lies on b with s =
  // 0.5.
  if (!b.direction.IsMultipleOf(q.SubPunkt(b.base), s)) return 0;
  p = q;
  return 1;
}

int CTebGerade::IntersectWithin(const CTebGerade& b, CTebPunkt& p, double tol) const {
  double t = 0.0;
  if (!IntersectParam(b, t)) return 0;
  const CTebPunkt q = PointAt(t);
  double s = 0.0;
  if (!b.direction.IsMultipleWithin(q.SubPunkt(b.base), s, tol)) return 0;
  p = q;
  return 1;
}

int CTebGerade::AngleTo(const CTebGerade& b, double& angle) const { return direction.AngleTo(b.direction, angle); }

int CTebGerade::DistToGerade(const CTebGerade& b, double& d) const {
  if (IsNull() || b.IsNull()) return 0;
  const CTebVektor n = direction.Cross(b.direction);
  const double len = n.Length();
  // For parallel lines the distance is the length of the perpendicular from b's base, or 0 when
  // that base lies on this line.
  if (len <= kGeoEps) {
    CTebGerade perp;
    d = PerpendicularFrom(b.base, perp) ? perp.ScaledLength(1.0) : 0.0;
    return 1;
  }
  // Otherwise the triple product over |d × e| is the distance along the common normal, negative or
  // positive depending on orientation.
  d = Det3(direction, b.direction, base.SubPunkt(b.base)) / len;
  return 1;
}

int CTebGerade::IntersectSegment(const CTebGerade& b) const {
  CTebPunkt p;
  // This line is infinite; only b is treated as a segment.
  return Intersect(b, p) && p.IsOnSegment(b);
}

int CTebGerade::ExtendToGerade(const CTebGerade& s, int atEnd, CTebGerade& out, int withinThis) const {
  CTebPunkt p;
  if (!Intersect(s, p)) return 0;
  double t = 0.0;
  if (withinThis && !OnLine(p, t, 1)) return 0;
  double st = 0.0;
  // The intersection must lie outside s. OnLine still writes st, so st > 1.000001 or st < −1e-6
  // decides which end of s is extended.
  if (s.OnLine(p, st, 1)) return 0;
  if (atEnd) {
    if (!(st >= 0.0)) return 0;
    out.SetPunkte(s.EndPunkt(), p);
  } else {
    if (!(st <= 1.0)) return 0;
    out.SetPunkte(s.StartPunkt(), p);
  }
  return 1;
}

int CTebGerade::UnionCollinear(const CTebGerade& b, CTebGerade& out) const {
  if (IsNull() || b.IsNull()) return 0;
  double t0 = 0.0;
  double t1 = 0.0;
  if (!OnLine(b.StartPunkt(), t0, 0) || !OnLine(b.EndPunkt(), t1, 0)) return 0;
  // The result spans the union of [0, 1] and b's parameters. For example, (0,0,0)→(1,0,0) with b
  // (2,0,0)→(3,0,0) gives t0 = 2, t1 = 3 and (0,0,0)→(3,0,0), spanning the gap.
  const double lo = std::min(0.0, std::min(t0, t1));
  const double hi = std::max(1.0, std::max(t0, t1));
  out.SetPunkte(PointAt(lo), PointAt(hi));
  return 1;
}

int CTebGerade::IntersectCoordPlane(CTebPunkt& p, unsigned char axis) const {
  double b = 0.0;
  double d = 0.0;
  switch (axis) {
    case 0:
      b = base.z;
      d = direction.z;
      break;
    case 1:
      b = base.y;
      d = direction.y;
      break;
    case 2:
      b = base.x;
      d = direction.x;
      break;
    default:
      return 0;
  }
  // axis 0 meets z = 0, 1 meets y = 0 and 2 meets x = 0. t = −b/d zeroes that coordinate, and a
  // direction parallel to the plane gives 0.
  if (std::fabs(d) <= kGeoEps) return 0;
  p = PointAt(-b / d);
  return 1;
}
