// A straight line from a base point along a direction; also the segment from the base point (parameter 0)
// to base + direction (parameter 1). A line whose direction is at most 1e-6 long is null; almost every
// operation refuses it.
#pragma once

#include "geometry/GeoObjekt.h"

class CTebGerade : public CTebGeoObjekt {
 public:
  CTebGerade();
  // Through two points: base p1, direction p2 − p1.
  CTebGerade(const CTebPunkt& p1, const CTebPunkt& p2);
  // Base and direction as they are.
  CTebGerade(const CTebVektor& base, const CTebVektor& direction);
  CTebGerade(const CTebGerade& other);
  CTebGerade& operator=(const CTebGerade&) = default;

  void ReadFile(FILE* file) override;
  void ReadStream(CFile& file) override;
  void WriteFile(FILE* file) const override;
  void WriteStream(CFile& file) const override;

  void SetPunkte(const CTebPunkt& p1, const CTebPunkt& p2);
  void SetBaseDir(const CTebPunkt& base, const CTebPunkt& direction);
  CTebGerade& Assign(const CTebGerade& other);

  CTebPunkt PointAt(double t) const;
  CTebPunkt StartPunkt() const;
  CTebPunkt EndPunkt() const;
  int IsNull() const;
  double ScaledLength(double s) const;
  void Reverse();
  CTebGerade Reversed() const;

  // P lies on the line (within 1e-6 per component); t is its parameter, written whenever the line is not
  // null. With withinSegment also −1e-6 ≤ t ≤ 1.000001.
  int OnLine(const CTebPunkt& p, double& t, int withinSegment) const;
  // out = the line from P to its foot on this line; 0 when P lies on the line.
  int PerpendicularFrom(const CTebPunkt& p, CTebGerade& out) const;
  // The parameter of P's foot; dist (when given) is the distance, written before the result is known.
  int FootParam(const CTebPunkt& p, double& t, double* dist) const;
  int FootPunkt(const CTebPunkt& p, CTebPunkt& foot, double* dist) const;
  // atEnd = 1 when the foot lies at the end half (t ≥ 0.5).
  int IsNearerEnd(const CTebPunkt& p, int& atEnd) const;
  int DistToPunkt(const CTebPunkt& p, double& d) const;

  // The parameter on this line of the meeting point with B, from two coordinate equations (skew lines get
  // a parameter too).
  int IntersectParam(const CTebGerade& b, double& t) const;
  // The meeting point; it must lie on B within 1e-6 per component.
  int Intersect(const CTebGerade& b, CTebPunkt& p) const;
  int IntersectWithin(const CTebGerade& b, CTebPunkt& p, double tol) const;
  int AngleTo(const CTebGerade& b, double& angle) const;
  // Parallel lines: their distance; otherwise the signed distance Det3(d, e, a − b) / |d × e|.
  int DistToGerade(const CTebGerade& b, double& d) const;
  int IntersectSegment(const CTebGerade& b) const;
  // Lengthens segment S until it meets this line: out runs from S's end (atEnd) or start to the point.
  int ExtendToGerade(const CTebGerade& s, int atEnd, CTebGerade& out, int withinThis) const;
  // The union of two collinear segments.
  int UnionCollinear(const CTebGerade& b, CTebGerade& out) const;
  // The meeting point with z = 0 (axis 0), y = 0 (1) or x = 0 (2); 0 for any other axis.
  int IntersectCoordPlane(CTebPunkt& p, unsigned char axis) const;

  // Angles and offsets within a plane.
  int AngleIn(double& angle, const CTebEbene& plane) const;
  int IsParallelIn(const CTebGerade& other, const CTebEbene& plane) const;
  int IsPerpendicularIn(const CTebGerade& other, const CTebEbene& plane) const;
  // The parallel at the distance, to the left (counterclockwise side) for a positive distance.
  int OffsetParallel(CTebGerade& out, double dist, const CTebEbene& plane) const;
  // The segment from PointAt(t) of the length perpendicular to the line, to the left for a positive length.
  int PerpendicularSegment(CTebGerade& out, double t, double len, const CTebEbene& plane) const;
  // Turns the line about the axis through PointAt(t) along the plane's normal.
  void RotateAbout(double t, double angle, const CTebEbene& plane);

  CTebVektor base;
  CTebVektor direction;
};

typedef CArray<CTebGerade, const CTebGerade&> CTebGeradeArray;
