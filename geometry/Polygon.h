// A chain of vertices in a plane whose segments are straight or circular arcs. Vertices are kept in the
// plane's local coordinates; w of vertex i is the bulge of segment i (vertex i to i + 1): with h half the
// chord, the sagitta is |w|·h, a positive w puts the arc's midpoint to the right of the chord's direction.
// Segments with |w| ≤ 1e-6 are straight. The chain is open; the w of the final vertex belongs to no
// segment.
#pragma once

#include "geometry/Ebene.h"
#include "geometry/Kreisbogen.h"

class CTebPolygon : public CTebEbene {
 public:
  CTebPolygon();
  explicit CTebPolygon(const CTebEbene& plane);
  CTebPolygon(const CTebPunkt& p1, const CTebPunkt& p2, const CTebPunkt& p3);
  CTebPolygon(const CTebVektor& origin, const CTebVektor& u, const CTebVektor& v);
  CTebPolygon(int axis, const CTebPunkt& point);
  CTebPolygon(const CTebPolygon& other);
  CTebPolygon& operator=(const CTebPolygon& other);

  // The plane, the vertex count and the vertices. A negative count raises CInvalidArgException; a count
  // beyond the data is cut to the vertices whose bytes begin in the file.
  void ReadFile(FILE* file) override;
  void ReadStream(CFile& file) override;
  void WriteFile(FILE* file) const override;
  void WriteStream(CFile& file) const override;

  CTebPolygon& Assign(const CTebPolygon& other);

  int SegmentCount() const;
  // 9 for an arc, 5 for a straight segment, 0 for an invalid index or a null chord.
  int SegmentType(int i) const;
  // The arc of segment i in global coordinates, running counterclockwise in its own frame from vertex
  // i + 1 to vertex i.
  int ArcOfSegment(int i, CTebKreisbogen& out) const;
  // Makes segment i the arc of radius |r| of at most a half circle (r > 0 bends it to the left).
  int SetBulgeFromRadius(int i, double r);
  double SegmentLength(int i) const;
  int PointAtFraction(int i, double f, CTebPunkt& out) const;
  // Appends the outline as global points with the arcs broken into chords (n per full circle); returns the
  // number appended.
  int Tessellate(CTebPunktArray& out, int n) const;
  int NearestStraightSegment(const CTebPunkt& p, CTebGerade& out) const;
  int ExtendToPolygon(const CTebGerade& s, int atEnd, CTebGerade& out) const;

  CTebDPunktArray vertices;

 private:
  CTebPunkt GlobalVertex(int i) const;
  CTebGerade LocalChord(int i) const;
  template <class Source>
  void ReadVertices(Source& source);
};
