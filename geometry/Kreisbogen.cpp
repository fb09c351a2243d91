/*
 * Implements the circular arc as an inherited plane frame whose origin is the centre, plus radius,
 * start and sweep. Values that pass through SetArc are normalised, while file reading stores them
 * as read. Queries map points into the local frame with toLocal, where the circle is x² + y² = r²
 * in z = 0, and map results back with toGlobal; most of them refuse a degenerate arc. CircleLine
 * is the core intersection routine: CircleCircle reduces to it through the radical line, and
 * IntersectGerade, the Pick methods and ExtendToKreis build on its points.
 */
#include "geometry/Kreisbogen.h"

#include <climits>
#include <cmath>

#include "geometry/NumHelpers.h"
#include "geometry/PlaneAngles.h"
#include "geometry/detail/BinaryIO.h"
#include "geometry/detail/GeoMath.h"

// Until a setter runs, the zero radius makes IsDegenerate true, so the queries that check it
// return 0.
CTebKreisbogen::CTebKreisbogen() : CTebFlaeche(kGeoTypeKreisbogen) {}

CTebKreisbogen::CTebKreisbogen(const CTebKreisbogen& other) : CTebFlaeche(kGeoTypeKreisbogen) { SetFrom(other); }

CTebKreisbogen::CTebKreisbogen(const CTebEbene& plane, double r, double s, double w) : CTebFlaeche(kGeoTypeKreisbogen) {
  SetInEbene(plane, r, s, w);
}

CTebKreisbogen::CTebKreisbogen(const CTebPunkt& p1, const CTebPunkt& p2, const CTebPunkt& p3, double r, double s,
                               double w)
    : CTebFlaeche(kGeoTypeKreisbogen) {
  SetByPunkte(p1, p2, p3, r, s, w);
}

CTebKreisbogen::CTebKreisbogen(const CTebEbene& plane, const CTebPunkt& p1, const CTebPunkt& p2, const CTebPunkt& p3)
    : CTebFlaeche(kGeoTypeKreisbogen) {
  SetThroughPunkte(plane, p1, p2, p3);
}

CTebKreisbogen& CTebKreisbogen::operator=(const CTebKreisbogen& other) {
  SetFrom(other);
  return *this;
}

namespace {

// The binary layout is the plane data followed by radius, start and sweep; the read and write
// helpers must keep the same order. Read values bypass SetArc, so a file can hold an unnormalised
// or non-finite sweep.
template <class Source>
void ReadArcValues(Source& source, CTebKreisbogen& arc) {
  geoio::ReadDouble(source, arc.radius);
  geoio::ReadDouble(source, arc.start);
  geoio::ReadDouble(source, arc.sweep);
}

template <class Sink>
void WriteArcValues(Sink& sink, const CTebKreisbogen& arc) {
  geoio::WriteDouble(sink, arc.radius);
  geoio::WriteDouble(sink, arc.start);
  geoio::WriteDouble(sink, arc.sweep);
}

}  // namespace

void CTebKreisbogen::ReadFile(FILE* file) {
  CTebEbene::ReadFile(file);
  ReadArcValues(file, *this);
}

void CTebKreisbogen::ReadStream(CFile& file) {
  CTebEbene::ReadStream(file);
  ReadArcValues(file, *this);
}

void CTebKreisbogen::WriteFile(FILE* file) const {
  CTebEbene::WriteFile(file);
  WriteArcValues(file, *this);
}

void CTebKreisbogen::WriteStream(CFile& file) const {
  CTebEbene::WriteStream(file);
  WriteArcValues(file, *this);
}

// Example: SetArc(−5, s, 2π) gives radius 5, and since 2π normalises to 0 the sweep becomes 2π; a
// zero sweep likewise means a full circle, never an empty arc.
void CTebKreisbogen::SetArc(double r, double s, double w) {
  radius = std::fabs(r);
  start = NormaliseAngle(s);
  sweep = NormaliseAngle(w);
  if (std::fabs(sweep) <= kGeoEps) sweep = kGeoTwoPi;
}

// CopyPlane then SetArc, so a copy is renormalised even when the source was read unnormalised from
// a file.
void CTebKreisbogen::SetFrom(const CTebKreisbogen& other) {
  CopyPlane(other);
  SetArc(other.radius, other.start, other.sweep);
}

void CTebKreisbogen::SetInEbene(const CTebEbene& plane, double r, double s, double w) {
  CTebEbene::Assign(plane);
  SetArc(r, s, w);
}

void CTebKreisbogen::SetByPunkte(const CTebPunkt& p1, const CTebPunkt& p2, const CTebPunkt& p3, double r, double s,
                                 double w) {
  SetPunkte(p1, p2, p3);
  SetArc(r, s, w);
}

CTebKreisbogen& CTebKreisbogen::Assign(const CTebKreisbogen& other) {
  SetFrom(other);
  return *this;
}

int CTebKreisbogen::IsDegenerate() const { return IsDegenerateFrame() || radius <= kGeoEps; }

// GetUV's success is the only gate; its a and b are discarded, and x, y come from toLocal, where
// the centre is the origin.
int CTebKreisbogen::LocalXY(const CTebPunkt& p, double& x, double& y) const {
  double a = 0.0;
  double b = 0.0;
  if (!GetUV(p, a, b)) return 0;
  const CTebPunkt local = toLocal.Transform(p);
  x = local.x;
  y = local.y;
  return 1;
}

CTebPunkt CTebKreisbogen::GetRefPunkt() const { return CTebPunkt(origin); }

// Compares the in-plane distance from the centre with the radius, so points up to 1e-6 beyond the
// rim still count.
int CTebKreisbogen::Contains(const CTebPunkt& p) const {
  if (IsDegenerate()) return 0;
  double x = 0.0;
  double y = 0.0;
  if (!LocalXY(p, x, y)) return 0;
  return radius - std::sqrt(x * x + y * y) >= -kGeoEps;
}

// With withinArc 0 the test is against the full circle while the angle is still written, which is
// how other methods obtain a point's relative angle.
int CTebKreisbogen::IsOnBoundary(const CTebPunkt& p, double* angle, int withinArc) const {
  if (IsDegenerate()) return 0;
  double x = 0.0;
  double y = 0.0;
  if (!LocalXY(p, x, y)) return 0;
  if (!(std::fabs(std::sqrt(x * x + y * y) - radius) <= kGeoEps)) return 0;
  // Example: a point at local angle π/2 against a start of 3π/2 gives −π, normalised to π.
  const double a = NormaliseAngle(AngleXY(x, y) - start);
  if (angle) *angle = a;
  if (!withinArc) return 1;
  return IsFullCircle() || a <= sweep + kGeoEps || a >= 6.283184307179586;
}

// SetSize replaces earlier contents of out; the points come from the full circle, not only the
// arc.
int CTebKreisbogen::IntersectGerade(const CTebGerade& line, CTebPunktArray& out) const {
  CTebPunkt pts[2];
  const int n = CircleLine(line, pts);
  out.SetSize(n);
  for (int i = 0; i < n; ++i) out[i] = pts[i];
  return n;
}

// Both a near-zero and a near-2π sweep count as full; SetArc never stores the former, but file
// reading can.
int CTebKreisbogen::IsFullCircle() const { return sweep <= kGeoEps || sweep + kGeoEps >= kGeoTwoPi; }

// theta is relative to start; the point is built at local z = 0 and mapped back into space.
CTebPunkt CTebKreisbogen::PointAtAngle(double theta) const {
  const double phi = start + theta;
  return toGlobal.Transform(CTebPunkt(radius * std::cos(phi), radius * std::sin(phi), 0.0));
}

CTebPunkt CTebKreisbogen::StartPunkt() const { return PointAtAngle(0.0); }

int CTebKreisbogen::HasTessellatableSweep() const { return std::isfinite(sweep) && sweep <= kGeoTwoPi + kGeoEps; }

// Appends without clearing out. Example: sweep π/2 with k = 4 adds the points at relative angles
// 0, π/8, π/4, 3π/8 and π/2, and returns 5.
int CTebKreisbogen::Tessellate(CTebPunktArray& out, int n) const {
  if (IsDegenerate() || !HasTessellatableSweep()) return 0;
  const int k = ArcSegmentCount(sweep, n);
  if (k <= 0 || k == INT_MAX) return 0;  // a saturated count would overflow k + 1
  for (int i = 0; i <= k; ++i) out.Add(PointAtAngle(i * sweep / k));
  return k + 1;
}

// Chord i joins the points at angles i·step and (i + 1)·step, the same subdivision Tessellate
// uses.
int CTebKreisbogen::Chords(CTebGeradeArray& out, int n) const {
  if (IsDegenerate() || !HasTessellatableSweep()) return 0;
  const int k = ArcSegmentCount(sweep, n);
  if (k <= 0 || k == INT_MAX) return 0;
  const double step = sweep / k;
  for (int i = 0; i < k; ++i) out.Add(CTebGerade(PointAtAngle(i * step), PointAtAngle((i + 1) * step)));
  return k;
}

// From c = 2r·sin(angle/2); for example, a chord as long as the radius gives 2·asin(0.5) = π/3.
int CTebKreisbogen::ChordAngle(double c, double& angle) const {
  if (IsDegenerate()) return 0;
  angle = 2 * geomath::SafeAsin(c / 2 / radius);
  return 1;
}

// The segment of length len is centred on the point at relative angle theta and runs from t − h to
// t + h along (−sin φ, cos φ), the direction of increasing angle. It is built in local coordinates
// and then mapped back.
int CTebKreisbogen::Tangent(double theta, double len, CTebGerade& out) const {
  if (IsDegenerate() || len <= kGeoEps) return 0;
  const double phi = start + theta;
  const CTebPunkt t(radius * std::cos(phi), radius * std::sin(phi), 0.0);
  const CTebPunkt h(-len / 2 * std::sin(phi), len / 2 * std::cos(phi), 0.0);
  out.SetPunkte(toGlobal.Transform(t.SubPunkt(h)), toGlobal.Transform(t.AddPunkt(h)));
  return 1;
}

// The distance is taken in space from the centre, without projecting P into the plane; a point at
// the centre gives d = radius and side 0.
int CTebKreisbogen::DistToKreis(const CTebPunkt& p, double& d, int* side) const {
  if (IsDegenerate()) return 0;
  const CTebVektor w = p.Sub(origin);
  const double d0 = w.IsNull() ? -radius : w.Length() - radius;
  d = std::fabs(d0);
  if (side) *side = d0 <= 0.0 ? 0 : 2;
  return 1;
}

// The centre itself has no direction and is refused. P − centre is scaled to the radius, so the
// probe lies on the circle and IsOnBoundary only supplies its angle; dist is written before that
// test, so it can be set even when 0 is returned.
int CTebKreisbogen::AngleOfProjection(const CTebPunkt& p, double& angle, double* dist) const {
  if (IsDegenerate() || p.IsEqual(origin)) return 0;
  CTebVektor w = p.Sub(origin);
  const double len = w.Length();
  if (dist) *dist = std::fabs(len - radius);
  w.SetLength(radius);
  return IsOnBoundary(origin.AddPunkt(w), &angle, 0);
}

// The result can lie outside the sweep, since the projection is onto the full circle.
int CTebKreisbogen::NearestPunkt(const CTebPunkt& p, CTebPunkt& q, double* dist) const {
  double angle = 0.0;
  if (!AngleOfProjection(p, angle, dist)) return 0;
  q = PointAtAngle(angle);
  return 1;
}

// The split is at half the sweep; an angle past the sweep's end also counts as the end half.
int CTebKreisbogen::IsNearerEnd(const CTebPunkt& p, int& atEnd) const {
  double angle = 0.0;
  if (!AngleOfProjection(p, angle, nullptr)) return 0;
  atEnd = angle >= sweep * 0.5 ? 1 : 0;
  return 1;
}

// Circular distances from a to the start (0) and to the end (sweep). Example: sweep 1 and a = 6
// give ds = min(6, 2π − 6) ≈ 0.283 and de = min(5, 2π − 5) ≈ 1.283, so the point is nearer the
// start.
void CTebKreisbogen::EndDistances(double a, double& ds, double& de) const {
  ds = std::fmin(a, kGeoTwoPi - a);
  const double off = std::fabs(a - sweep);
  de = std::fmin(off, kGeoTwoPi - off);
}

// A tie goes to the start (0), and a point off the circle also gives 0.
int CTebKreisbogen::IsNearerEndAngle(const CTebPunkt& p) const {
  double a = 0.0;
  if (!IsOnBoundary(p, &a, 0)) return 0;
  double ds = 0.0;
  double de = 0.0;
  EndDistances(a, ds, de);
  return ds > de;
}

int CTebKreisbogen::CircleLine(const CTebGerade& line, CTebPunkt out[2]) const {
  if (IsDegenerate() || line.IsNull()) return 0;
  CTebPunkt x;
  // When PiercePoint finds a point, it is the only candidate and counts only if it lies on the
  // full circle.
  if (PiercePoint(line, x)) {
    double a = 0.0;
    if (!IsOnBoundary(x, &a, 0)) return 0;
    out[0] = x;
    return 1;
  }
  const CTebPunkt a = toLocal.Transform(line.PointAt(0.0));
  const CTebPunkt b = toLocal.Transform(line.PointAt(1.0));
  // Otherwise both defining points must lie in the plane (local |z| ≤ 1e-6), or there is no
  // intersection.
  if (!(std::fabs(a.z) <= kGeoEps && std::fabs(b.z) <= kGeoEps)) return 0;
  const double f = a.x;
  const double g = a.y;
  const double h = b.x - a.x;
  const double l = b.y - a.y;
  // Substituting a + t(b − a) into x² + y² = r² gives a0·t² + b0·t + c0 = 0 with roots −pp ±
  // √disc. Example: r = 1, a = (−2, 0), b = (2, 0) give c0 = 3, b0 = −16, a0 = 16, pp = −0.5, disc
  // = 0.0625, t = 0.25 and 0.75, points (−1, 0) and (1, 0).
  const double c0 = f * f + g * g - radius * radius;
  const double b0 = 2 * h * f + 2 * l * g;
  const double a0 = h * h + l * l;
  if (!(std::fabs(a0) > kGeoEps)) return 0;
  const double pp = b0 / a0 / 2;
  const double disc = pp * pp - c0 / a0;
  if (!(disc >= 0.0)) return 0;
  // A discriminant of at most 1e-6 counts as tangent and yields the single point at t ≈ −pp; with
  // two points the smaller parameter comes first.
  const int count = disc <= kGeoEps ? 1 : 2;
  const CTebGerade local(a, b);
  out[0] = toGlobal.Transform(local.PointAt(-pp - std::sqrt(disc)));
  if (count == 2) out[1] = toGlobal.Transform(local.PointAt(-pp + std::sqrt(disc)));
  return count;
}

int CTebKreisbogen::CircleCircle(const CTebKreisbogen& other, CTebPunkt out[2]) const {
  if (IsDegenerate() || other.IsDegenerate()) return 0;
  double ua = 0.0;
  double va = 0.0;
  // The three GetUV checks require the other circle's centre and frame tips to be expressible in
  // this plane; ua and va are scratch.
  if (!GetUV(other.origin, ua, va) || !GetUV(other.origin.AddPunkt(other.u), ua, va) ||
      !GetUV(other.origin.AddPunkt(other.v), ua, va)) {
    return 0;
  }
  const CTebPunkt c1 = toLocal.Transform(origin);
  const CTebPunkt c2 = toLocal.Transform(other.origin);
  // Concentric circles have no radical line and return 0.
  if (c1.IsEqual(c2)) return 0;
  const double r1 = radius;
  const double r2 = other.radius;
  // Subtracting the two circle equations leaves the radical line a·x + b·y = c, which holds any
  // common points. Example: r1 = r2 = 1 with centres (0, 0) and (1, 0) give a = 2, b = 0, c = 1,
  // so the line x = 0.5 meets the circles at (0.5, ±√0.75).
  const double a = 2 * (c2.x - c1.x);
  const double b = 2 * (c2.y - c1.y);
  const double c = r1 * r1 - c1.x * c1.x - c1.y * c1.y - (r2 * r2 - c2.x * c2.x - c2.y * c2.y);
  CTebPunkt q1;
  CTebPunkt q2;
  // Two points on that line, at x = 0 and x = 1; when |b| ≤ 1e-6 the line is nearly vertical and
  // is sampled at y = 0 and y = 1 instead.
  if (std::fabs(b) > kGeoEps) {
    q1.Set(0.0, c / b, 0.0);
    q2.Set(1.0, c / b - a / b, 0.0);
  } else {
    q1.Set(c / a, 0.0, 0.0);
    q2.Set(c / a - b / a, 1.0, 0.0);
  }
  return CircleLine(CTebGerade(toGlobal.Transform(q1), toGlobal.Transform(q2)), out);
}

int CTebKreisbogen::PickPunkt(CTebPunkt pts[2], int n, int nearStart, CTebPunkt& out) const {
  double a0 = 0.0;
  double a1 = 0.0;
  // IsOnBoundary's result is ignored, so a point off the circle keeps angle 0 and counts as lying
  // at the start; with n < 2, the caller's pts[1] is overwritten by pts[0].
  IsOnBoundary(pts[0], &a0, 0);
  if (n < 2) {
    pts[1] = pts[0];
    a1 = a0;
  } else {
    IsOnBoundary(pts[1], &a1, 0);
  }
  double ds0 = 0.0;
  double de0 = 0.0;
  double ds1 = 0.0;
  double de1 = 0.0;
  EndDistances(a0, ds0, de0);
  EndDistances(a1, ds1, de1);
  int chosen = -1;
  // Only points nearer the requested end qualify; of two, the one with the smaller distance to
  // that end wins, a tie going to pts[1]; if none qualifies, 0 is returned.
  if (nearStart) {
    const bool q0 = de0 > ds0;
    const bool q1 = de1 > ds1;
    if (q0 && q1) {
      chosen = ds1 > ds0 ? 0 : 1;
    } else if (q0) {
      chosen = 0;
    } else if (q1) {
      chosen = 1;
    }
  } else {
    const bool q0 = ds0 > de0;
    const bool q1 = ds1 > de1;
    if (q0 && q1) {
      chosen = de1 > de0 ? 0 : 1;
    } else if (q0) {
      chosen = 0;
    } else if (q1) {
      chosen = 1;
    }
  }
  if (chosen < 0) return 0;
  out = pts[chosen];
  return 1;
}

int CTebKreisbogen::PickGeradePunkt(const CTebGerade& line, int nearStart, CTebPunkt& out) const {
  CTebPunkt pts[2];
  const int n = CircleLine(line, pts);
  if (n <= 0) return 0;
  return PickPunkt(pts, n, nearStart, out);
}

int CTebKreisbogen::PickPunktKreis(const CTebKreisbogen& other, int nearStart, CTebPunkt& out) const {
  CTebPunkt pts[2];
  const int n = CircleCircle(other, pts);
  if (n <= 0) return 0;
  return PickPunkt(pts, n, nearStart, out);
}

int CTebKreisbogen::ExtendToKreis(const CTebGerade& s, int atEnd, CTebGerade& out) const {
  CTebPunktArray pts;
  const int n = IntersectGerade(s, pts);
  if (n <= 0) return 0;
  bool candidate[2] = {false, false};
  double t[2] = {0.0, 0.0};
  for (int i = 0; i < n && i < 2; ++i) {
    double a = 0.0;
    // Candidates lie on the arc but not on S itself; OnLine still writes their parameter t on S.
    candidate[i] = !s.OnLine(pts[i], t[i], 1) && IsOnBoundary(pts[i], &a, 1);
  }
  int chosen = -1;
  // At the end, points beyond it (t > 1) qualify and the smaller t, the nearest, wins; at the
  // start t < 0 is required and the larger t wins. Ties go to the second point.
  if (atEnd) {
    const bool c0 = candidate[0] && t[0] > 1.0;
    const bool c1 = candidate[1] && t[1] > 1.0;
    if (c0 && c1) {
      chosen = t[1] > t[0] ? 0 : 1;
    } else if (c0) {
      chosen = 0;
    } else if (c1) {
      chosen = 1;
    }
  } else {
    const bool c0 = candidate[0] && t[0] < 0.0;
    const bool c1 = candidate[1] && t[1] < 0.0;
    if (c0 && c1) {
      chosen = t[0] > t[1] ? 0 : 1;
    } else if (c0) {
      chosen = 0;
    } else if (c1) {
      chosen = 1;
    }
  }
  if (chosen < 0) return 0;
  out.SetPunkte(atEnd ? s.EndPunkt() : s.StartPunkt(), pts[chosen]);
  return 1;
}

void CTebKreisbogen::SetThroughPunkte(const CTebEbene& plane, const CTebPunkt& p1, const CTebPunkt& p2,
                                      const CTebPunkt& p3) {
  // q1 and q3 give the radius and angles: unchanged for a degenerate plane, otherwise projected
  // into the given plane by zeroing their local z.
  CTebPunkt q1(p1);
  CTebPunkt q3(p3);
  if (plane.IsDegenerateFrame()) {
    SetPunkte(p1, p2, p3);
  } else {
    CTebEbene::Assign(plane);
    auto project = [this](const CTebPunkt& p) {
      CTebPunkt local = toLocal.Transform(p);
      local.z = 0.0;
      return toGlobal.Transform(local);
    };
    q1 = project(p1);
    q3 = project(p3);
  }
  if (IsDegenerateFrame()) return;
  // The centre is the meeting point of the perpendicular bisectors of p1p2 and p1p3, each a unit
  // segment from a chord midpoint, perpendicular within this plane. If a bisector or the meeting
  // point can't be found, the plane stays set and the arc values stay unchanged.
  const CTebGerade chord12(p1, p2);
  const CTebGerade chord13(p1, p3);
  CTebGerade bisector12;
  CTebGerade bisector13;
  if (!chord12.PerpendicularSegment(bisector12, 0.5, 1.0, *this) ||
      !chord13.PerpendicularSegment(bisector13, 0.5, 1.0, *this)) {
    return;
  }
  CTebPunkt centre;
  if (!bisector12.Intersect(bisector13, centre)) return;
  double a1 = 0.0;
  double a3 = 0.0;
  if (!q1.Sub(centre).AngleIn(a1, *this) || !q3.Sub(centre).AngleIn(a3, *this)) return;
  const CTebVektor xAxis(u);
  // (u × v) × u lies in the plane and is perpendicular to u, so the frame moved to the centre
  // keeps u as its x axis with an orthogonal y axis.
  const CTebVektor yAxis = u.Cross(v).Cross(u);
  SetOriginUV(centre, xAxis, yAxis);
  // The arc runs counterclockwise from p1 to p3, and p2 only fixes the centre. Example: a1 = 3π/2
  // and a3 = π/2 give a sweep of −π, which is stored as π.
  SetArc(q1.DistTo(centre), a1, a3 - a1);
}
