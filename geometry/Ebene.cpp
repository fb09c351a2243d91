/*
 * Implements the plane and its parallelogram. Each setter ends in RebuildFrame, which derives
 * toGlobal and toLocal from origin, u and v, and most queries first call IsDegenerateFrame and
 * return 0 for a degenerate plane. Some queries work in the local frame (SignedDist,
 * ProjectGerade); others solve small linear systems directly (PiercePoint, GetUV). MergeGeraden,
 * IntersectionDir, DistToGerade and CutByPlane are built from these. Files hold only the three
 * vectors, and CTebFlaeche adds neutral defaults for area operations.
 */
#include "geometry/Ebene.h"

#include <cmath>

#include "geometry/detail/GeoMath.h"

CTebEbene::CTebEbene() : CTebGeoObjekt(kGeoTypeEbene) {}

CTebEbene::CTebEbene(int32_t type) : CTebGeoObjekt(type) {}

// Protected so that derived types can keep their own type code while copying the plane data.
CTebEbene::CTebEbene(int32_t type, const CTebEbene& plane) : CTebGeoObjekt(type) { CopyPlane(plane); }

CTebEbene::CTebEbene(const CTebPunkt& p1, const CTebPunkt& p2, const CTebPunkt& p3) : CTebGeoObjekt(kGeoTypeEbene) {
  SetPunkte(p1, p2, p3);
}

CTebEbene::CTebEbene(const CTebVektor& o, const CTebVektor& nu, const CTebVektor& nv) : CTebGeoObjekt(kGeoTypeEbene) {
  SetOriginUV(o, nu, nv);
}

CTebEbene::CTebEbene(int axis, const CTebPunkt& point) : CTebGeoObjekt(kGeoTypeEbene) { SetCoordPlane(axis, point); }

// The copy always carries kGeoTypeEbene, even when other is a derived type, whereas operator=
// keeps this object's type and copies only the plane data.
CTebEbene::CTebEbene(const CTebEbene& other) : CTebGeoObjekt(kGeoTypeEbene) { CopyPlane(other); }

CTebEbene& CTebEbene::operator=(const CTebEbene& other) {
  CopyPlane(other);
  return *this;
}

// The matrices are copied rather than rebuilt because they depend only on origin, u and v. Writing
// those public fields directly without calling RebuildFrame leaves toGlobal and toLocal stale.
void CTebEbene::CopyPlane(const CTebEbene& other) {
  origin.Assign(other.origin);
  u.Assign(other.u);
  v.Assign(other.v);
  toGlobal = other.toGlobal;
  toLocal = other.toLocal;
}

// Only the three vectors are stored, in the order origin, u, v that the write methods use; the
// matrices are derived again after reading.
void CTebEbene::ReadFile(FILE* file) {
  origin.ReadFile(file);
  u.ReadFile(file);
  v.ReadFile(file);
  RebuildFrame();
}

void CTebEbene::ReadStream(CFile& file) {
  origin.ReadStream(file);
  u.ReadStream(file);
  v.ReadStream(file);
  RebuildFrame();
}

void CTebEbene::WriteFile(FILE* file) const {
  origin.WriteFile(file);
  u.WriteFile(file);
  v.WriteFile(file);
}

void CTebEbene::WriteStream(CFile& file) const {
  origin.WriteStream(file);
  u.WriteStream(file);
  v.WriteStream(file);
}

// u and v are edge vectors from p1, not unit vectors, and their lengths set the size of the
// parallelogram and the scale of PointAt and GetUV.
int CTebEbene::SetPunkte(const CTebPunkt& p1, const CTebPunkt& p2, const CTebPunkt& p3) {
  origin.Assign(p1);
  u.Assign(p2.Sub(p1));
  v.Assign(p3.Sub(p1));
  return RebuildFrame();
}

int CTebEbene::SetOriginUV(const CTebPunkt& o, const CTebPunkt& nu, const CTebPunkt& nv) {
  origin.Assign(o);
  u.Assign(nu);
  v.Assign(nv);
  return RebuildFrame();
}

CTebEbene& CTebEbene::Assign(const CTebEbene& other) {
  CopyPlane(other);
  return *this;
}

// Axis 0 gives normal +z, axis 1 gives normal +y (u = z, v = x, z × x = y), and any other value
// gives normal +x.
int CTebEbene::SetCoordPlane(int axis, const CTebPunkt& point) {
  switch (axis) {
    case 0:
      return SetOriginUV(point, CTebVektor(1, 0, 0), CTebVektor(0, 1, 0));
    case 1:
      return SetOriginUV(point, CTebVektor(0, 0, 1), CTebVektor(1, 0, 0));
    default:
      return SetOriginUV(point, CTebVektor(0, 1, 0), CTebVektor(0, 0, 1));
  }
}

// Each entry is the cosine of the angle between a frame axis and a world axis, which equals that
// component of the axis's unit vector, so the columns come out normalized although u, n and e2 are
// not. Example: u (2,0,0) and v (0,3,0) give n (0,0,6) and e2 = n × u = (0,12,0), so the rotation
// part is the identity and column 3 holds the origin. When AngleTo returns 0, the entry keeps its
// identity value.
int CTebEbene::RebuildFrame() {
  const CTebVektor e1(u);
  const CTebVektor n = u.Cross(v);
  const CTebVektor e2 = n.Cross(u);
  const CTebVektor axes[3] = {CTebVektor(1, 0, 0), CTebVektor(0, 1, 0), CTebVektor(0, 0, 1)};
  toGlobal.SetIdentity();
  const double originAt[3] = {origin.x, origin.y, origin.z};
  for (int r = 0; r < 3; ++r) {
    double angle = 0.0;
    if (e1.AngleTo(axes[r], angle)) toGlobal.m[r][0] = std::cos(angle);
    if (e2.AngleTo(axes[r], angle)) toGlobal.m[r][1] = std::cos(angle);
    if (n.AngleTo(axes[r], angle)) toGlobal.m[r][2] = std::cos(angle);
    toGlobal.m[r][3] = originAt[r];
  }
  const int inverted = toGlobal.Invert(toLocal);
  return inverted && !IsDegenerateFrame();
}

// The finiteness test runs first, so IsNull and IsMultipleOf only ever see finite components.
int CTebEbene::IsDegenerateFrame() const {
  const double values[9] = {origin.x, origin.y, origin.z, u.x, u.y, u.z, v.x, v.y, v.z};
  for (double value : values) {
    if (!std::isfinite(value)) return 1;
  }
  if (u.IsNull() || v.IsNull()) return 1;
  double t = 0.0;
  return u.IsMultipleOf(v, t);
}

int CTebEbene::ToGlobal(const CTebPunkt& local, CTebPunkt& out) const {
  if (IsDegenerateFrame()) return 0;
  out = toGlobal.Transform(local);
  return 1;
}

int CTebEbene::ToLocal(const CTebPunkt& global, CTebPunkt& out) const {
  if (IsDegenerateFrame()) return 0;
  out = toLocal.Transform(global);
  return 1;
}

// The copy keeps the input apart from the point that is overwritten with the result.
int CTebEbene::ToGlobalInPlace(CTebPunkt& p) const { return ToGlobal(CTebPunkt(p), p); }
int CTebEbene::ToLocalInPlace(CTebPunkt& p) const { return ToLocal(CTebPunkt(p), p); }

CTebPunkt CTebEbene::PointAt(double a, double b) const {
  return CTebPunkt(origin.x + a * u.x + b * v.x, origin.y + a * u.y + b * v.y, origin.z + a * u.z + b * v.z);
}

// Intersects the line origin + t·u with the line p − s·v: at the meeting point, origin + a·u = p −
// b·v. Example: origin 0, u (1,0,0), v (0,1,0), p (2,3,0): the first line is reached at ta = 2 and
// the second at tb = 3. A point off the plane gives skew lines, and Intersect fails.
int CTebEbene::GetUV(const CTebPunkt& p, double& a, double& b) const {
  if (IsDegenerateFrame()) return 0;
  const CTebGerade l1(origin, u);
  const CTebGerade l2(CTebVektor(p), CTebVektor(-v.x, -v.y, -v.z));
  CTebPunkt x;
  if (!l1.Intersect(l2, x)) return 0;
  double ta = 0.0;
  double tb = 0.0;
  l1.IntersectParam(l2, ta);
  l2.IntersectParam(l1, tb);
  a = ta;
  b = tb;
  return 1;
}

// The frame axes are unit vectors, so local z is the signed distance along the normal; for a
// degenerate plane ToLocal returns 0 and so does this method.
int CTebEbene::SignedDist(const CTebPunkt& p, double& d) const {
  CTebPunkt local;
  if (!ToLocal(p, local)) return 0;
  d = local.z;
  return 1;
}

// Solves base + t·dir = origin + a·u + b·v by Cramer's rule, with dir, −u and −v as columns; only
// t is needed. A determinant near zero means dir lies in the span of u and v.
int CTebEbene::PiercePoint(const CTebGerade& line, CTebPunkt& p) const {
  if (IsDegenerateFrame() || line.IsNull()) return 0;
  const CTebVektor mu(-u.x, -u.y, -u.z);
  const CTebVektor mv(-v.x, -v.y, -v.z);
  const double det = Det3(line.direction, mu, mv);
  // The negated test also rejects a NaN determinant. The threshold applies to the raw triple
  // product, whose size grows with the lengths of the direction, u and v.
  if (!(std::fabs(det) > kGeoEps)) return 0;
  const double t = Det3(origin.SubPunkt(line.base), mu, mv) / det;
  p = line.PointAt(t);
  return 1;
}

int CTebEbene::IsSameSide(const CTebPunkt& p1, const CTebPunkt& p2) const {
  const CTebGerade g(p1, p2);
  CTebPunkt x;
  // A degenerate plane, a null line or a segment parallel to the plane all make PiercePoint fail,
  // and each counts as the same side.
  if (!PiercePoint(g, x)) return 1;
  return x.IsOnSegment(g) ? 0 : 1;
}

int CTebEbene::PerpendicularFrom(const CTebPunkt& p, CTebGerade& out) const {
  if (IsDegenerateFrame()) return 0;
  CTebGerade normal;
  // The normal direction is u × v unscaled; the output line runs from p to its foot on the plane.
  normal.SetBaseDir(p, u.Cross(v));
  CTebPunkt x;
  if (!PiercePoint(normal, x)) return 0;
  out.SetPunkte(p, x);
  return 1;
}

int CTebEbene::NormalAt(double a, double b, CTebGerade& out) const {
  if (IsDegenerateFrame()) return 0;
  out.SetBaseDir(PointAt(a, b), u.Cross(v));
  return 1;
}

int CTebEbene::ProjectGerade(const CTebGerade& g, CTebGerade& out) const {
  if (g.IsNull() || IsDegenerateFrame()) return 0;
  // Two points of g (parameters 0 and 1) are mapped to local coordinates, flattened to z = 0 and
  // mapped back. A line perpendicular to the plane collapses to one point, which yields a null
  // line and 0.
  CTebPunkt a = toLocal.Transform(g.PointAt(0.0));
  CTebPunkt b = toLocal.Transform(g.PointAt(1.0));
  a.z = 0.0;
  b.z = 0.0;
  const CTebGerade projected(toGlobal.Transform(a), toGlobal.Transform(b));
  if (projected.IsNull()) return 0;
  out = projected;
  return 1;
}

int CTebEbene::MergeGeraden(CTebGeradeArray& lines) const {
  if (IsDegenerateFrame()) return 0;
  for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
    CTebGerade projected;
    // A line that cannot be projected stays in the array unchanged.
    if (ProjectGerade(lines[i], projected)) lines[i] = projected;
  }
  INT_PTR p = 0;
  // A merge restarts the q scan for the same p, because the longer joined line may now reach a
  // line skipped earlier; p advances only after a full scan without merges. The signed bound makes
  // an empty array skip the loop (0 − 1 = −1).
  while (p < lines.GetSize() - 1) {
    bool merged = false;
    for (INT_PTR q = p + 1; q < lines.GetSize(); ++q) {
      const CTebGerade& g = lines[p];
      const CTebGerade& h = lines[q];
      CTebGerade joined;
      // The joined line is accepted only if it is no longer than the two parts together, so there
      // is no gap between them. Example, taking ScaledLength(1.0) as the length: [0,2] and [1,3]
      // give [0,3], with 3 ≤ 4, so they merge; [0,1] and [2,3] give 3 > 2, so they stay apart.
      if (g.UnionCollinear(h, joined) &&
          joined.ScaledLength(1.0) - (g.ScaledLength(1.0) + h.ScaledLength(1.0)) <= kGeoEps) {
        lines[p] = joined;
        lines.RemoveAt(q);
        merged = true;
        break;
      }
    }
    if (!merged) ++p;
  }
  return 1;
}

int CTebEbene::DistToGerade(const CTebGerade& line, double& d) const {
  if (IsDegenerateFrame() || line.IsNull()) return 0;
  CTebPunkt x;
  // A line that meets the plane has distance 0. A parallel line reports the signed distance of its
  // base point, which can be negative.
  if (PiercePoint(line, x)) {
    d = 0.0;
    return 1;
  }
  return SignedDist(line.base, d);
}

int CTebEbene::AngleToGerade(const CTebGerade& line, double& angle) const {
  if (IsDegenerateFrame() || line.IsNull()) return 0;
  CTebPunkt x;
  // The height of the point one direction length beyond the pierce point gives the sine of the
  // angle. Example: direction (1,0,1) against the XY plane gives h = 1 and a length of √2, so
  // asin(0.707) is 45°. A parallel line gives 0.
  if (PiercePoint(line, x)) {
    double h = 0.0;
    SignedDist(x.AddPunkt(line.direction), h);
    angle = geomath::SafeAsin(std::fabs(h) / line.direction.Length());
  } else {
    angle = 0.0;
  }
  return 1;
}

int CTebEbene::AngleToEbene(const CTebEbene& other, double& angle) const {
  if (IsDegenerateFrame() || other.IsDegenerateFrame()) return 0;
  const CTebVektor n1 = u.Cross(v);
  const CTebVektor n2 = other.u.Cross(other.v);
  double a = 0.0;
  if (!n1.AngleTo(n2, a)) {
    angle = 0.0;
  } else if (std::fabs(a) - kGeoHalfPi >= kGeoEps) {
    angle = a - kGeoHalfPi;
  } else {
    angle = a > 0.0 ? a + kGeoHalfPi : a - kGeoHalfPi;
  }
  return 1;
}

int CTebEbene::IntersectionDir(const CTebEbene& other, CTebGerade& out) const {
  if (IsDegenerateFrame() || other.IsDegenerateFrame()) return 0;
  const CTebPunkt a = origin.AddPunkt(other.u);
  const CTebPunkt b = origin.AddPunkt(other.v);
  double ua = 0.0;
  double va = 0.0;
  // Both probe points lying in this plane means other's u and v are parallel to it, so the planes
  // are parallel and have no common direction. ua and va are only scratch values.
  if (GetUV(a, ua, va) && GetUV(b, ua, va)) return 0;
  const CTebGerade g(a, b);
  CTebPunkt x;
  // g lies in the copy of the other plane moved to this origin, so both x and origin lie on that
  // copy and on this plane, and origin → x points along the intersection.
  if (PiercePoint(g, x)) {
    out.SetPunkte(origin, x);
    return 1;
  }
  // When g is parallel to this plane, its direction already lies in both planes, and the
  // projection carries it into this plane.
  return ProjectGerade(g, out);
}

int CTebEbene::CutByPlane(const CTebEbene& q, CTebGerade& out) const {
  std::vector<CTebGerade> edges;
  EdgeLines(edges);
  CTebPunkt points[4];
  int edgeOf[4];
  int count = 0;
  // The edges are full lines: EdgeLines puts 0 and 3 along u and 1 and 2 along v. A plane parallel
  // to u misses 0 and 3 and leaves only the two v edges, which are used without a segment test.
  for (int e = 0; e < 4; ++e) {
    CTebPunkt x;
    if (q.PiercePoint(edges[e], x)) {
      points[count] = x;
      edgeOf[count] = e;
      ++count;
    }
  }
  if (count < 2) return 0;
  // With 3 or 4 hits, the ones on their actual edge segments are used when exactly two are found;
  // otherwise the first two hits remain.
  if (count > 2) {
    CTebPunkt inside[4];
    int n = 0;
    for (int i = 0; i < count; ++i) {
      if (points[i].IsOnSegment(edges[edgeOf[i]])) inside[n++] = points[i];
    }
    if (n == 2) {
      points[0] = inside[0];
      points[1] = inside[1];
    }
  }
  out.SetPunkte(points[0], points[1]);
  return 1;
}

// Four edges in a fixed order: o–ou, o–ov, ou–ouv, ov–ouv. CutByPlane relies on that order when it
// indexes edges.
int CTebEbene::EdgeLines(std::vector<CTebGerade>& out) const {
  out.clear();
  const CTebPunkt o(origin);
  const CTebPunkt ou = origin.AddPunkt(u);
  const CTebPunkt ov = origin.AddPunkt(v);
  const CTebPunkt ouv = PointAt(1.0, 1.0);
  out.emplace_back(o, ou);
  out.emplace_back(o, ov);
  out.emplace_back(ou, ouv);
  out.emplace_back(ov, ouv);
  return 1;
}

// Mapping three points rather than u and v makes a translation cancel in the differences, so u and
// v keep their values, while rotation and scaling act on them. SetPunkte then rebuilds the frame.
int CTebEbene::TransformEbene(const CTebMatrix& m) {
  const CTebPunkt p1 = m.Transform(origin);
  const CTebPunkt p2 = m.Transform(origin.AddPunkt(u));
  const CTebPunkt p3 = m.Transform(origin.AddPunkt(v));
  return SetPunkte(p1, p2, p3);
}

int CTebEbene::RotateEbene(double ax, double ay, double az) {
  CTebMatrix m;
  m.Rotate(ax, ay, az);
  return TransformEbene(m);
}

int CTebEbene::ScaleEbene(double a, double b, double c) {
  CTebMatrix m;
  m.Scale(a, b, c);
  return TransformEbene(m);
}

int CTebEbene::TranslateEbene(double a, double b, double c) {
  CTebMatrix m;
  m.Translate(a, b, c);
  return TransformEbene(m);
}

int CTebEbene::TranslateEbene(const CTebPunkt& offset) { return TranslateEbene(offset.x, offset.y, offset.z); }

// CTebFlaeche

CTebFlaeche::CTebFlaeche() : CTebEbene(kGeoTypeFlaeche) {}
CTebFlaeche::CTebFlaeche(int32_t type) : CTebEbene(type) {}
CTebFlaeche::CTebFlaeche(const CTebFlaeche& other) : CTebEbene(kGeoTypeFlaeche, other) {}

// Neutral defaults for derived areas: not degenerate, nothing on the boundary, no intersections,
// nothing contained, and the plane origin as the reference point.
int CTebFlaeche::IsDegenerate() const { return 0; }
int CTebFlaeche::IsOnBoundary(const CTebPunkt&, double*, int) const { return 0; }
int CTebFlaeche::IntersectGerade(const CTebGerade&, CTebPunktArray&) const { return 0; }
int CTebFlaeche::Contains(const CTebPunkt&) const { return 0; }
CTebPunkt CTebFlaeche::GetRefPunkt() const { return CTebPunkt(origin); }
