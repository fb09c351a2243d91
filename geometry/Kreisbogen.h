// A circular arc (or full circle) in a plane with its centre at the plane's origin. Angles are measured in
// the plane's local frame from its x axis, counterclockwise seen from the normal u × v; the arc runs from
// start (in [0, 2π)) over sweep (in (0, 2π], 2π a full circle). Angles relative to the start are such θ,
// normalised into [0, 2π).
#pragma once

#include "geometry/Ebene.h"

class CTebKreisbogen : public CTebFlaeche {
 public:
  // The default plane; radius, start and sweep 0 until a setter runs.
  CTebKreisbogen();
  CTebKreisbogen(const CTebKreisbogen& other);
  CTebKreisbogen(const CTebEbene& plane, double r, double start, double sweep);
  CTebKreisbogen(const CTebPunkt& p1, const CTebPunkt& p2, const CTebPunkt& p3, double r, double start,
                 double sweep);
  // The arc through three points (SetThroughPunkte).
  CTebKreisbogen(const CTebEbene& plane, const CTebPunkt& p1, const CTebPunkt& p2, const CTebPunkt& p3);
  CTebKreisbogen& operator=(const CTebKreisbogen& other);

  void ReadFile(FILE* file) override;
  void ReadStream(CFile& file) override;
  void WriteFile(FILE* file) const override;
  void WriteStream(CFile& file) const override;

  int IsDegenerate() const override;
  // P lies on the circle; *angle (required) is its angle relative to the start. withinArc also requires
  // the angle to lie on the arc.
  int IsOnBoundary(const CTebPunkt& p, double* angle, int withinArc) const override;
  int IntersectGerade(const CTebGerade& line, CTebPunktArray& out) const override;
  // The whole disc (the sweep is not considered).
  int Contains(const CTebPunkt& p) const override;
  CTebPunkt GetRefPunkt() const override;

  virtual void SetFrom(const CTebKreisbogen& other);
  virtual void SetInEbene(const CTebEbene& plane, double r, double start, double sweep);
  virtual void SetByPunkte(const CTebPunkt& p1, const CTebPunkt& p2, const CTebPunkt& p3, double r, double start,
                           double sweep);
  // radius |r|; start and sweep normalised, a sweep of at most 1e-6 becomes 2π.
  virtual void SetArc(double r, double start, double sweep);

  CTebKreisbogen& Assign(const CTebKreisbogen& other);
  // The arc through p1, p2, p3 in the plane (or, for a degenerate plane, in the plane of the points).
  void SetThroughPunkte(const CTebEbene& plane, const CTebPunkt& p1, const CTebPunkt& p2, const CTebPunkt& p3);

  int IsFullCircle() const;
  CTebPunkt PointAtAngle(double theta) const;
  CTebPunkt StartPunkt() const;
  // Appends the k + 1 points of the arc's k chords (ArcSegmentCount of the sweep); returns k + 1, 0 when
  // nothing is appended.
  int Tessellate(CTebPunktArray& out, int n) const;
  int Chords(CTebGeradeArray& out, int n) const;
  // The central angle of a chord of length c.
  int ChordAngle(double c, double& angle) const;
  int Tangent(double theta, double len, CTebGerade& out) const;
  // d = the distance from the circle; side 0 inside or on it, 2 outside.
  int DistToKreis(const CTebPunkt& p, double& d, int* side) const;
  int AngleOfProjection(const CTebPunkt& p, double& angle, double* dist) const;
  int NearestPunkt(const CTebPunkt& p, CTebPunkt& q, double* dist) const;
  int IsNearerEnd(const CTebPunkt& p, int& atEnd) const;
  int IsNearerEndAngle(const CTebPunkt& p) const;
  // Intersections with a line and with a coplanar circle; the count (0 to 2).
  int CircleLine(const CTebGerade& line, CTebPunkt out[2]) const;
  int CircleCircle(const CTebKreisbogen& other, CTebPunkt out[2]) const;
  // Chooses one of n points on the circle: the nearer to the start (nearStart) or to the end.
  int PickPunkt(CTebPunkt pts[2], int n, int nearStart, CTebPunkt& out) const;
  int PickGeradePunkt(const CTebGerade& line, int nearStart, CTebPunkt& out) const;
  int PickPunktKreis(const CTebKreisbogen& other, int nearStart, CTebPunkt& out) const;
  // Lengthens segment S to the arc: out runs from S's end (atEnd) or start to the nearest meeting point.
  int ExtendToKreis(const CTebGerade& s, int atEnd, CTebGerade& out) const;

  double radius = 0.0;
  double start = 0.0;
  double sweep = 0.0;

 private:
  int LocalXY(const CTebPunkt& p, double& x, double& y) const;
  // The angle relative to the start, and the distances of that angle from the start and the end.
  void EndDistances(double a, double& ds, double& de) const;
  // A sweep that can be tessellated: finite and at most a full circle.
  int HasTessellatableSweep() const;
};
