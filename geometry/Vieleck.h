// A simple polygon with straight edges in a plane, kept as local 2D coordinates x0, y0, x1, y1, … Vertex
// n (and any index beyond) is vertex 0, so edge i runs from vertex i to vertex i + 1. Every constructor
// except the default one validates: at least three distinct vertices, no overlapping or crossing edges,
// non-zero area; a valid polygon runs counterclockwise in its plane. The binary form is the plane alone.
#pragma once

#include "geometry/Ebene.h"

class CTebVieleck : public CTebFlaeche {
 public:
  CTebVieleck();
  CTebVieleck(const CTebVieleck& other);
  // Global points taken to the plane's local coordinates (local z and w dropped).
  CTebVieleck(const CTebEbene& plane, const CTebDPunktArray& points);
  CTebVieleck(const CTebEbene& plane, const CTebPunktArray& points);
  CTebVieleck(const CTebEbene& plane, const CTebPunkt* points, int n);
  // Local coordinates as given.
  CTebVieleck(const CTebEbene& plane, const double* xs, const double* ys, int n);
  CTebVieleck& operator=(const CTebVieleck& other);

  CTebVieleck& Assign(const CTebVieleck& other);
  // Sets valid; removes repeated vertices and brings the vertices into counterclockwise order.
  void Validate();

  int VertexCount() const;
  CTebPunkt GetLocalPunkt(int i) const;
  CTebPunkt GetPunkt(int i) const;
  double SignedArea() const;

  int IsDegenerate() const override;
  // The boundary counts as inside.
  int Contains(const CTebPunkt& p) const override;
  // t: the parameter of P on the first edge it lies on.
  int IsOnBoundary(const CTebPunkt& p, double* t, int flag) const override;
  // The meeting points of the line with the edges, repeats removed.
  int IntersectGerade(const CTebGerade& line, CTebPunktArray& out) const override;
  // The centroid; (0, 0, 0) for an area of at most 1e-6.
  CTebPunkt GetRefPunkt() const override;
  // The winding-number test on local coordinates.
  virtual int ContainsLocal(double x, double y) const;

  int32_t valid = 0;
  CTebDoubleArray coords;

 private:
  template <class Points>
  void SetFromGlobal(const CTebEbene& plane, const Points& points, int n);
  CTebGerade LocalEdge(int i) const;
  CTebGerade GlobalEdge(int i) const;
  bool HasEdgeConflict(int n) const;
};
