/*
 * Implements the point, weighted point and vector classes. Each constructor passes its own type
 * code to the protected base constructor. Binary input and output go through the ReadXYZ and
 * WriteXYZ templates, which serve both FILE* and CFile through the geoio overloads. Comparisons
 * use per-component tolerance, while nullness uses Euclidean length. Multiples, angles and lengths
 * build on IsNull and MultipleFactor. Segment and polygon tests hand off to CTebGerade::OnLine and
 * CTebVieleck::Contains.
 */
#include "geometry/GeoObjekt.h"

#include <cmath>

#include "geometry/Gerade.h"
#include "geometry/Vieleck.h"
#include "geometry/detail/BinaryIO.h"
#include "geometry/detail/GeoMath.h"

// None of these writers stores a type code, so a reader must already know which class the next
// record belongs to.
void CTebGeoObjekt::ReadFile(FILE*) {}
void CTebGeoObjekt::ReadStream(CFile&) {}
void CTebGeoObjekt::WriteFile(FILE*) const {}
void CTebGeoObjekt::WriteStream(CFile&) const {}

// CTebPunkt

CTebPunkt::CTebPunkt() : CTebGeoObjekt(kGeoTypePunkt) {}
CTebPunkt::CTebPunkt(double x, double y, double z) : CTebGeoObjekt(kGeoTypePunkt), x(x), y(y), z(z) {}
// The copy gets kGeoTypePunkt even when the source is a vector or weighted point.
CTebPunkt::CTebPunkt(const CTebPunkt& other) : CTebGeoObjekt(kGeoTypePunkt), x(other.x), y(other.y), z(other.z) {}
CTebPunkt::CTebPunkt(const double xyz[3]) : CTebGeoObjekt(kGeoTypePunkt), x(xyz[0]), y(xyz[1]), z(xyz[2]) {}
CTebPunkt::CTebPunkt(int32_t type, double x, double y, double z) : CTebGeoObjekt(type), x(x), y(y), z(z) {}

namespace {

template <class Source>
void ReadXYZ(Source& source, CTebPunkt& p) {
  // The order x, y, z is the record layout; a short read leaves the later fields unchanged.
  geoio::ReadDouble(source, p.x);
  geoio::ReadDouble(source, p.y);
  geoio::ReadDouble(source, p.z);
}

template <class Sink>
void WriteXYZ(Sink& sink, const CTebPunkt& p) {
  geoio::WriteDouble(sink, p.x);
  geoio::WriteDouble(sink, p.y);
  geoio::WriteDouble(sink, p.z);
}

}  // namespace

void CTebPunkt::ReadFile(FILE* file) { ReadXYZ(file, *this); }
void CTebPunkt::ReadStream(CFile& file) { ReadXYZ(file, *this); }
void CTebPunkt::WriteFile(FILE* file) const { WriteXYZ(file, *this); }
void CTebPunkt::WriteStream(CFile& file) const { WriteXYZ(file, *this); }

void CTebPunkt::Set(double nx, double ny, double nz) {
  x = nx;
  y = ny;
  z = nz;
}

void CTebPunkt::Set(const double xyz[3]) { Set(xyz[0], xyz[1], xyz[2]); }

void CTebPunkt::Get(double xyz[3]) const {
  xyz[0] = x;
  xyz[1] = y;
  xyz[2] = z;
}

CTebPunkt& CTebPunkt::Assign(const CTebPunkt& other) {
  Set(other.x, other.y, other.z);
  return *this;
}

// The tolerance applies per axis, not to the distance: points 1e-6 apart on every axis count as
// equal although they are about 1.73e-6 apart.
int CTebPunkt::IsEqual(const CTebPunkt& o) const {
  return std::fabs(x - o.x) <= kGeoEps && std::fabs(y - o.y) <= kGeoEps && std::fabs(z - o.z) <= kGeoEps;
}

int CTebPunkt::IsNotEqual(const CTebPunkt& o) const {
  return std::fabs(x - o.x) > kGeoEps || std::fabs(y - o.y) > kGeoEps || std::fabs(z - o.z) > kGeoEps;
}

CTebPunkt CTebPunkt::AddPunkt(const CTebPunkt& o) const { return CTebPunkt(x + o.x, y + o.y, z + o.z); }
CTebPunkt CTebPunkt::SubPunkt(const CTebPunkt& o) const { return CTebPunkt(x - o.x, y - o.y, z - o.z); }
// A component-wise product, not a dot or cross product.
CTebPunkt CTebPunkt::MulPunkt(const CTebPunkt& o) const { return CTebPunkt(x * o.x, y * o.y, z * o.z); }
CTebPunkt CTebPunkt::ScaledPunkt(double s) const { return CTebPunkt(s * x, s * y, s * z); }
// Add and Sub give vectors, while AddPunkt and SubPunkt give points; the choice fixes the result's
// type code.
CTebVektor CTebPunkt::Add(const CTebPunkt& o) const { return CTebVektor(x + o.x, y + o.y, z + o.z); }
CTebVektor CTebPunkt::Sub(const CTebPunkt& o) const { return CTebVektor(x - o.x, y - o.y, z - o.z); }

CTebVektor CTebPunkt::Cross(const CTebPunkt& o) const {
  // For example, (1,0,0) × (0,1,0) = (0,0,1).
  return CTebVektor(y * o.z - o.y * z, z * o.x - o.z * x, x * o.y - o.x * y);
}

CTebVektor CTebPunkt::Scaled(double s) const { return CTebVektor(s * x, s * y, s * z); }

CTebPunkt& CTebPunkt::ScaleInPlace(double s) {
  Set(s * x, s * y, s * z);
  return *this;
}

CTebPunkt& CTebPunkt::AddInPlace(const CTebPunkt& o) {
  Set(x + o.x, y + o.y, z + o.z);
  return *this;
}

CTebPunkt& CTebPunkt::SubInPlace(const CTebPunkt& o) {
  Set(x - o.x, y - o.y, z - o.z);
  return *this;
}

double CTebPunkt::Dot(const CTebPunkt& o) const { return x * o.x + y * o.y + z * o.z; }

double CTebPunkt::DistTo(const CTebPunkt& o) const {
  const double dx = x - o.x;
  const double dy = y - o.y;
  const double dz = z - o.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double CTebPunkt::Length() const { return std::sqrt(x * x + y * y + z * z); }

double CTebPunkt::ScaledLength(double s) const {
  const double sx = s * x;
  const double sy = s * y;
  const double sz = s * z;
  return std::sqrt(sx * sx + sy * sy + sz * sz);
}

// Uses the Euclidean length, so (1e-6, 1e-6, 0) is not null (length about 1.41e-6) even though
// each component is within tolerance.
int CTebPunkt::IsNull() const { return ScaledLength(1.0) <= kGeoEps; }

int CTebPunkt::IsAxisParallel() const {
  // Counts components within tolerance. For example, (0,0,5) has two such components and counts as
  // axis-parallel, while (1,1,0) has one and does not.
  const int small = (std::fabs(x) <= kGeoEps) + (std::fabs(y) <= kGeoEps) + (std::fabs(z) <= kGeoEps);
  return small >= 2;
}

namespace {

// The factor t with t·d = p, taken from the first component of d above the tolerance; from the largest
// component when none is (a direction longer than the tolerance whose components are all below it).
double MultipleFactor(const CTebPunkt& d, const CTebPunkt& p) {
  if (std::fabs(d.x) > kGeoEps) return p.x / d.x;
  if (std::fabs(d.y) > kGeoEps) return p.y / d.y;
  if (std::fabs(d.z) > kGeoEps) return p.z / d.z;
  const double ax = std::fabs(d.x);
  const double ay = std::fabs(d.y);
  const double az = std::fabs(d.z);
  if (ax >= ay && ax >= az) return p.x / d.x;
  if (ay >= az) return p.y / d.y;
  return p.z / d.z;
}

}  // namespace

int CTebPunkt::IsMultipleOf(const CTebPunkt& p, double& t) const {
  // A non-null direction has a largest component above zero, so MultipleFactor's fallback never
  // divides by zero.
  if (IsNull()) return 0;
  t = MultipleFactor(*this, p);
  // With d = (0,2,0) and p = (0,3,0), t = 1.5 and the result is 1. With p = (1,3,0), t is still
  // written as 1.5, but the x component differs and the result is 0.
  return CTebPunkt(t * x, t * y, t * z).IsEqual(p);
}

int CTebPunkt::IsMultipleWithin(const CTebPunkt& p, double& t, double tol) const {
  if (IsNull()) return 0;
  t = MultipleFactor(*this, p);
  // Unlike IsMultipleOf this uses the caller's tolerance with a strict test, so tol ≤ 0 always
  // yields 0.
  return std::fabs(t * x - p.x) < tol && std::fabs(t * y - p.y) < tol && std::fabs(t * z - p.z) < tol;
}

int CTebPunkt::AngleTo(const CTebPunkt& o, double& angle) const {
  const double la = Length();
  const double lb = o.Length();
  // Both lengths are checked before dividing, so a near-zero vector never reaches the cosine
  // division.
  if (la <= kGeoEps || lb <= kGeoEps) return 0;
  angle = geomath::SafeAcos(Dot(o) / (la * lb));
  return 1;
}

int CTebPunkt::SetLength(double len) {
  if (IsNull() || len <= kGeoEps) return 0;
  // f is the ratio of the new length to the current one. For example, (3,4,0) with len 10 gives f
  // = 2 and (6,8,0).
  const double f = len / ScaledLength(1.0);
  Set(x * f, y * f, z * f);
  return 1;
}

void CTebPunkt::DimetricProject() {
  const double a7 = -0.12217304763960307;
  const double a42 = -0.7330382858376184;
  // The old coordinates are copied because x is overwritten before y is computed from it.
  const double px = x;
  const double py = y;
  const double pz = z;
  x = px * std::cos(a7) + 0.7 * py * std::cos(a42);
  y = pz + px * std::sin(a7) - 0.7 * py * std::sin(a42);
  z = 0.0;
}

int CTebPunkt::IsOnSegment(const CTebPunkt& a, const CTebPunkt& b) const {
  // Matching an endpoint is tested first, so a point equal to A passes even when A equals B and
  // the line would be null.
  if (IsEqual(a) || IsEqual(b)) return 1;
  const double dAB = a.DistTo(b);
  const double dAP = a.DistTo(*this);
  const double dBP = b.DistTo(*this);
  // This rejects points beyond either end. With A(0,0,0), B(2,0,0) and P(3,0,0), dAP = 3 > 2 gives
  // 0; OnLine then checks collinearity only.
  if (dAB >= dAP && dBP <= dAB) {
    double t = 0.0;
    return CTebGerade(a, b).OnLine(*this, t, 0);
  }
  return 0;
}

int CTebPunkt::IsOnSegment(const CTebGerade& line) const { return IsOnSegment(line.StartPunkt(), line.EndPunkt()); }

int CTebPunkt::IsInside(const CTebVieleck& polygon) const { return polygon.Contains(*this); }

// CTebDPunkt

CTebDPunkt::CTebDPunkt() : CTebPunkt(kGeoTypeDPunkt, 0.0, 0.0, 0.0) {}
CTebDPunkt::CTebDPunkt(const CTebPunkt& p, double w) : CTebPunkt(kGeoTypeDPunkt, p.x, p.y, p.z), w(w) {}
CTebDPunkt::CTebDPunkt(double x, double y, double z, double w) : CTebPunkt(kGeoTypeDPunkt, x, y, z), w(w) {}
CTebDPunkt::CTebDPunkt(const double xyz[3], double w) : CTebPunkt(kGeoTypeDPunkt, xyz[0], xyz[1], xyz[2]), w(w) {}
CTebDPunkt::CTebDPunkt(const CTebDPunkt& o) : CTebPunkt(kGeoTypeDPunkt, o.x, o.y, o.z), w(o.w) {}

// The fourth value follows x, y, z, so a weighted record is four doubles.
void CTebDPunkt::ReadFile(FILE* file) {
  ReadXYZ(file, *this);
  geoio::ReadDouble(file, w);
}

void CTebDPunkt::ReadStream(CFile& file) {
  ReadXYZ(file, *this);
  geoio::ReadDouble(file, w);
}

void CTebDPunkt::WriteFile(FILE* file) const {
  WriteXYZ(file, *this);
  geoio::WriteDouble(file, w);
}

void CTebDPunkt::WriteStream(CFile& file) const {
  WriteXYZ(file, *this);
  geoio::WriteDouble(file, w);
}

void CTebDPunkt::Set(const CTebPunkt& p, double nw) { Set(p.x, p.y, p.z, nw); }

void CTebDPunkt::Set(double nx, double ny, double nz, double nw) {
  CTebPunkt::Set(nx, ny, nz);
  w = nw;
}

void CTebDPunkt::Set(const double xyz[3], double nw) { Set(xyz[0], xyz[1], xyz[2], nw); }

CTebDPunkt& CTebDPunkt::Assign(const CTebDPunkt& o) {
  Set(o.x, o.y, o.z, o.w);
  return *this;
}

int CTebDPunkt::IsEqual(const CTebDPunkt& o) const {
  // The cast selects the base test for x, y, z; w is then compared with the same tolerance.
  return CTebPunkt::IsEqual(static_cast<const CTebPunkt&>(o)) && std::fabs(w - o.w) <= kGeoEps;
}

int CTebDPunkt::IsNotEqual(const CTebDPunkt& o) const {
  return CTebPunkt::IsNotEqual(static_cast<const CTebPunkt&>(o)) || std::fabs(w - o.w) > kGeoEps;
}

CTebDPunkt CTebDPunkt::AddPunkt(const CTebPunkt& o) const { return CTebDPunkt(x + o.x, y + o.y, z + o.z, w); }
CTebDPunkt CTebDPunkt::SubPunkt(const CTebPunkt& o) const { return CTebDPunkt(x - o.x, y - o.y, z - o.z, w); }

// CTebVektor

CTebVektor::CTebVektor() : CTebPunkt(kGeoTypeVektor, 0.0, 0.0, 0.0) {}
CTebVektor::CTebVektor(double x, double y, double z) : CTebPunkt(kGeoTypeVektor, x, y, z) {}
CTebVektor::CTebVektor(const CTebPunkt& p) : CTebPunkt(kGeoTypeVektor, p.x, p.y, p.z) {}
CTebVektor::CTebVektor(const CTebVektor& o) : CTebPunkt(kGeoTypeVektor, o.x, o.y, o.z) {}

CTebVektor& CTebVektor::Assign(const CTebPunkt& p) {
  Set(p.x, p.y, p.z);
  return *this;
}

// The expanded scalar triple product. For example, (1,0,0), (0,1,0), (0,0,1) gives 1. It is 0 for
// coplanar arguments and changes sign when two arguments swap.
double Det3(const CTebPunkt& a, const CTebPunkt& b, const CTebPunkt& c) {
  return a.x * b.y * c.z - a.x * c.y * b.z + b.x * c.y * a.z - b.x * a.y * c.z + c.x * a.y * b.z - c.x * b.y * a.z;
}
