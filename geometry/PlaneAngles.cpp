// Angles, rotations and offsets of directions and lines within a plane. Directions go into a plane's
// local frame as ToLocal(origin + d) and back as ToGlobal(local) − origin.
#include "geometry/PlaneAngles.h"

#include <cmath>

#include "geometry/Ebene.h"

// Each quadrant uses atan of a positive or negative ratio and then shifts it. (−1, −1) gives
// atan(1) + π = 5π/4, and (1, −1) gives 2π − π/4. With y = 0, only a negative x gives π, so (0, 0)
// and (−0.0, 0) give 0.
double AngleXY(double x, double y) {
  if (y < 0.0) {
    if (x < 0.0) return std::atan(y / x) + kGeoPi;
    if (x > 0.0) return kGeoTwoPi - std::atan(std::fabs(y) / x);
    return 4.71238898038469;
  }
  if (y > 0.0) {
    if (x < 0.0) return kGeoPi - std::atan(y / std::fabs(x));
    if (x > 0.0) return std::atan(y / x);
    return kGeoHalfPi;
  }
  return x < 0.0 ? kGeoPi : 0.0;
}

namespace {

// The local components of a direction; 0 for a degenerate plane.
int LocalDirection(const CTebPunkt& d, const CTebEbene& plane, CTebPunkt& local) {
  // The direction is passed as the point origin + d, so the plane's translation cancels and only
  // its components in the plane's frame remain.
  return plane.ToLocal(plane.origin.AddPunkt(d), local);
}

// The global point of a local point in a plane with the given origin and the plane's u and v: the plane's
// rotation with the translation replaced.
CTebPunkt GlobalAt(const CTebEbene& plane, const CTebPunkt& origin, const CTebPunkt& local) {
  // The translation column is replaced while the plane's rotation is kept, so a local offset is
  // laid out from the given point instead of from the plane origin.
  CTebMatrix m(plane.toGlobal);
  m.m[0][3] = origin.x;
  m.m[1][3] = origin.y;
  m.m[2][3] = origin.z;
  return m.Transform(local);
}

}  // namespace

int CTebVektor::AngleIn(double& angle, const CTebEbene& plane) const {
  CTebPunkt local;
  if (!LocalDirection(*this, plane, local)) return 0;
  // A direction normal to the plane has no in-plane angle, so it fails like a degenerate plane.
  if (CTebPunkt(local.x, local.y, 0.0).IsNull()) return 0;
  angle = AngleXY(local.x, local.y);
  return 1;
}

int CTebVektor::TurnDirection(const CTebVektor& other, int& code, const CTebEbene& plane) const {
  double a1 = 0.0;
  double a2 = 0.0;
  if (!AngleIn(a1, plane) || !other.AngleIn(a2, plane)) return 0;
  // The difference is brought into [0, 2π). Code 0 means other lies up to π counterclockwise of
  // this direction, and 2 means it lies further. For example, a1 = 3π/2 and a2 = π/4 give 3π/4 and
  // code 0.
  double diff = a2 - a1;
  while (diff < 0.0) diff += kGeoTwoPi;
  while (diff >= kGeoTwoPi) diff -= kGeoTwoPi;
  code = diff >= 0.0 && diff <= kGeoPi ? 0 : 2;
  return 1;
}

int CTebVektor::PerpendicularIn(CTebVektor& out, double len, const CTebEbene& plane) const {
  out.Assign(*this);
  // A positive len turns by +π/2 and any other len by −π/2. The result is then scaled to |len|,
  // and SetLength's result is returned.
  out.RotateIn(len > 0.0 ? kGeoHalfPi : -kGeoHalfPi, plane);
  return out.SetLength(std::fabs(len));
}

void CTebPunkt::RotateIn(double angle, const CTebEbene& plane) {
  CTebPunkt local;
  if (!LocalDirection(*this, plane, local)) return;
  // Only the in-plane part turns. The local z, the component along the plane normal, is kept.
  // Degenerate planes and normal directions are left unchanged.
  const CTebPunkt flat(local.x, local.y, 0.0);
  if (flat.IsNull()) return;
  const double phi = AngleXY(local.x, local.y);
  const double rho = flat.Length();
  const CTebPunkt turned(rho * std::cos(phi + angle), rho * std::sin(phi + angle), local.z);
  CTebPunkt global;
  plane.ToGlobal(turned, global);
  // Subtracting the origin undoes the origin added by LocalDirection, leaving a direction again.
  Assign(global.SubPunkt(plane.origin));
}

void CTebPunkt::RotateAboutIn(const CTebPunkt& centre, double angle, const CTebEbene& plane) {
  // The point is rotated as its offset from the centre and then put back on the centre.
  CTebVektor d = Sub(centre);
  d.RotateIn(angle, plane);
  Assign(centre.AddPunkt(d));
}

int CTebGerade::AngleIn(double& angle, const CTebEbene& plane) const { return direction.AngleIn(angle, plane); }

int CTebGerade::IsParallelIn(const CTebGerade& other, const CTebEbene& plane) const {
  double a1 = 0.0;
  double a2 = 0.0;
  if (!AngleIn(a1, plane) || !other.AngleIn(a2, plane)) return 0;
  // |cos| near 1 accepts both the same and the opposite direction. The perpendicular test uses
  // |sin| in the same way.
  return std::fabs(std::fabs(std::cos(a1 - a2)) - 1.0) <= kGeoEps;
}

int CTebGerade::IsPerpendicularIn(const CTebGerade& other, const CTebEbene& plane) const {
  double a1 = 0.0;
  double a2 = 0.0;
  if (!AngleIn(a1, plane) || !other.AngleIn(a2, plane)) return 0;
  return std::fabs(std::fabs(std::sin(a1 - a2)) - 1.0) <= kGeoEps;
}

int CTebGerade::OffsetParallel(CTebGerade& out, double dist, const CTebEbene& plane) const {
  double angle = 0.0;
  if (!AngleIn(angle, plane)) return 0;
  // The offset lies on the left-hand normal in the plane, so a positive dist moves the line
  // counterclockwise of its direction. Both ends get the same offset.
  const double a = angle + kGeoHalfPi;
  const CTebPunkt offset(dist * std::cos(a), dist * std::sin(a), 0.0);
  const CTebGerade moved(GlobalAt(plane, StartPunkt(), offset), GlobalAt(plane, EndPunkt(), offset));
  if (moved.IsNull()) return 0;
  out = moved;
  return 1;
}

int CTebGerade::PerpendicularSegment(CTebGerade& out, double t, double len, const CTebEbene& plane) const {
  double angle = 0.0;
  if (!AngleIn(angle, plane)) return 0;
  const CTebPunkt p = PointAt(t);
  const double a = angle + kGeoHalfPi;
  // The segment starts at PointAt(t) and points left for a positive len, right for a negative len.
  const CTebGerade segment(p, GlobalAt(plane, p, CTebPunkt(len * std::cos(a), len * std::sin(a), 0.0)));
  if (segment.IsNull()) return 0;
  out = segment;
  return 1;
}

void CTebGerade::RotateAbout(double t, double angle, const CTebEbene& plane) {
  // Both end points turn about the point at parameter t, and the line is rebuilt from them.
  const CTebPunkt c = PointAt(t);
  CTebPunkt s = StartPunkt();
  CTebPunkt e = EndPunkt();
  s.RotateAboutIn(c, angle, plane);
  e.RotateAboutIn(c, angle, plane);
  SetPunkte(s, e);
}
