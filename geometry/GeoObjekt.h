// The base of the geometry objects and the point-like classes: points, points with a fourth value, vectors.
// Tolerances: coordinates are equal within 1e-6, lengths and angles of at most 1e-6 count as zero. Tests
// and queries return 1 or 0; a query that fails leaves its outputs unwritten unless its comment says so.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/mfc/CArray.h"
#include "platform/mfc/CFile.h"

class CTebGerade;
class CTebEbene;
class CTebVektor;
class CTebVieleck;

// The tolerance of the whole library.
inline constexpr double kGeoEps = 1e-6;
inline constexpr double kGeoPi = 3.141592653589793;
inline constexpr double kGeoHalfPi = 1.5707963267948966;
inline constexpr double kGeoTwoPi = 6.283185307179586;

// Type codes of the classes (3 and 10 are not assigned).
enum GeoTypeCode : int32_t {
  kGeoTypeObjekt = 0,
  kGeoTypePunkt = 1,
  kGeoTypeDPunkt = 2,
  kGeoTypeVektor = 4,
  kGeoTypeGerade = 5,
  kGeoTypeEbene = 6,
  kGeoTypePolygon = 7,
  kGeoTypeFlaeche = 8,
  kGeoTypeKreisbogen = 9,
  kGeoTypeVieleck = 11,
};

// The common base: a type code set by every constructor (a copy gets the code of its own class) and four
// virtual input and output operations that read or write the object's binary form (little-endian doubles
// and 32-bit counts, no header). Readers take a file opened in binary mode; a short read leaves the fields
// that were not read completely as they were. Assignment copies coordinates, never the type code.
class CTebGeoObjekt {
 public:
  CTebGeoObjekt() = default;
  CTebGeoObjekt(const CTebGeoObjekt&) {}
  CTebGeoObjekt& operator=(const CTebGeoObjekt&) { return *this; }
  virtual ~CTebGeoObjekt() = default;

  virtual void ReadFile(FILE* file);
  virtual void ReadStream(CFile& file);
  virtual void WriteFile(FILE* file) const;
  virtual void WriteStream(CFile& file) const;

  int32_t GetTypeCode() const { return m_type; }

 protected:
  explicit CTebGeoObjekt(int32_t type) : m_type(type) {}

  int32_t m_type = kGeoTypeObjekt;
};

class CTebPunkt : public CTebGeoObjekt {
 public:
  CTebPunkt();
  CTebPunkt(double x, double y, double z);
  CTebPunkt(const CTebPunkt& other);
  explicit CTebPunkt(const double xyz[3]);
  CTebPunkt& operator=(const CTebPunkt&) = default;

  void ReadFile(FILE* file) override;
  void ReadStream(CFile& file) override;
  void WriteFile(FILE* file) const override;
  void WriteStream(CFile& file) const override;

  void Set(double x, double y, double z);
  void Set(const double xyz[3]);
  void Get(double xyz[3]) const;
  CTebPunkt& Assign(const CTebPunkt& other);

  int IsEqual(const CTebPunkt& other) const;
  int IsNotEqual(const CTebPunkt& other) const;

  CTebPunkt AddPunkt(const CTebPunkt& other) const;
  CTebPunkt SubPunkt(const CTebPunkt& other) const;
  CTebPunkt MulPunkt(const CTebPunkt& other) const;
  CTebPunkt ScaledPunkt(double s) const;
  CTebVektor Add(const CTebPunkt& other) const;
  CTebVektor Sub(const CTebPunkt& other) const;
  // this x other.
  CTebVektor Cross(const CTebPunkt& other) const;
  CTebVektor Scaled(double s) const;
  CTebPunkt& ScaleInPlace(double s);
  CTebPunkt& AddInPlace(const CTebPunkt& other);
  CTebPunkt& SubInPlace(const CTebPunkt& other);

  double Dot(const CTebPunkt& other) const;
  double DistTo(const CTebPunkt& other) const;
  double Length() const;
  // The length of (s x, s y, s z).
  double ScaledLength(double s) const;

  int IsNull() const;
  // Two or three components of at most 1e-6 (a null vector counts as parallel to an axis).
  int IsAxisParallel() const;
  // This object is a direction d: t·d equals p. t comes from the first component of d above 1e-6 (x, y,
  // z), or from the largest one when none is; it is written whenever d is not null.
  int IsMultipleOf(const CTebPunkt& p, double& t) const;
  // The same with each component of t·d − p below tol (strictly).
  int IsMultipleWithin(const CTebPunkt& p, double& t, double tol) const;
  // The angle to the other vector in [0, π]; 0 when either length is at most 1e-6.
  int AngleTo(const CTebPunkt& other, double& angle) const;
  // Scales to the length; 0 (unchanged) for a null object or len ≤ 1e-6.
  int SetLength(double len);
  // Projects in place onto the drawing plane of the dimetric view (7° and 42°, depth 0.7 for y).
  void DimetricProject();

  // This point lies on the segment A–B.
  int IsOnSegment(const CTebPunkt& a, const CTebPunkt& b) const;
  int IsOnSegment(const CTebGerade& line) const;
  // Contains of the plane polygon for this point.
  int IsInside(const CTebVieleck& polygon) const;

  // This object as a direction turned by the angle about the plane's normal (local components; nothing for
  // a degenerate plane or a direction along the normal).
  void RotateIn(double angle, const CTebEbene& plane);
  // This point turned about the axis through the centre along the plane's normal.
  void RotateAboutIn(const CTebPunkt& centre, double angle, const CTebEbene& plane);

  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

 protected:
  CTebPunkt(int32_t type, double x, double y, double z);
};

// A vertex with a fourth value (in a polygon with arc segments the bulge of the segment it starts).
class CTebDPunkt : public CTebPunkt {
 public:
  CTebDPunkt();
  CTebDPunkt(const CTebPunkt& point, double w);
  CTebDPunkt(double x, double y, double z, double w);
  CTebDPunkt(const double xyz[3], double w);
  CTebDPunkt(const CTebDPunkt& other);
  CTebDPunkt& operator=(const CTebDPunkt&) = default;

  void ReadFile(FILE* file) override;
  void ReadStream(CFile& file) override;
  void WriteFile(FILE* file) const override;
  void WriteStream(CFile& file) const override;

  using CTebPunkt::Set;
  void Set(const CTebPunkt& point, double w);
  void Set(double x, double y, double z, double w);
  void Set(const double xyz[3], double w);
  CTebDPunkt& Assign(const CTebDPunkt& other);

  using CTebPunkt::IsEqual;
  using CTebPunkt::IsNotEqual;
  // All four values within 1e-6.
  int IsEqual(const CTebDPunkt& other) const;
  int IsNotEqual(const CTebDPunkt& other) const;

  // x, y, z added or subtracted; w is this object's.
  CTebDPunkt AddPunkt(const CTebPunkt& other) const;
  CTebDPunkt SubPunkt(const CTebPunkt& other) const;

  double w = 0.0;
};

class CTebVektor : public CTebPunkt {
 public:
  CTebVektor();
  CTebVektor(double x, double y, double z);
  explicit CTebVektor(const CTebPunkt& point);
  CTebVektor(const CTebVektor& other);
  CTebVektor& operator=(const CTebVektor&) = default;

  CTebVektor& Assign(const CTebPunkt& point);

  // The direction angle in the plane in [0, 2π) from the local x and y components; 0 for a degenerate plane
  // or a direction along the normal.
  int AngleIn(double& angle, const CTebEbene& plane) const;
  // code 0 when the other direction is reached by a counterclockwise turn of at most π, else 2.
  int TurnDirection(const CTebVektor& other, int& code, const CTebEbene& plane) const;
  // out = this turned by +π/2 (len > 0) or −π/2 and scaled to |len|; the result of the scaling.
  int PerpendicularIn(CTebVektor& out, double len, const CTebEbene& plane) const;
};

// a · (b × c).
double Det3(const CTebPunkt& a, const CTebPunkt& b, const CTebPunkt& c);

typedef CArray<CTebPunkt, const CTebPunkt&> CTebPunktArray;
typedef CArray<CTebDPunkt, const CTebDPunkt&> CTebDPunktArray;
typedef CArray<double, double> CTebDoubleArray;
