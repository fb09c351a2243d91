/*
 * Stores an open chain of bulged vertices in a plane's local frame and derives the geometry of
 * each segment from it. Reading and writing use one layout: the plane part from the base class, a
 * 32-bit vertex count, then four doubles per vertex. ArcOfSegment rebuilds a circular arc from a
 * chord and its bulge. SegmentLength, PointAtFraction, Tessellate and ExtendToPolygon call it
 * first and fall back to the straight chord when it returns 0. Segment indices run from 0 to
 * SegmentCount() − 1, and segment i joins vertex i and vertex i + 1.
 */
#include "geometry/Polygon.h"

#include <cmath>

#include "geometry/detail/BinaryIO.h"
#include "geometry/detail/ReferencePlane.h"

CTebPolygon::CTebPolygon() : CTebEbene(kGeoTypePolygon) {}
CTebPolygon::CTebPolygon(const CTebEbene& plane) : CTebEbene(kGeoTypePolygon, plane) {}

CTebPolygon::CTebPolygon(const CTebPunkt& p1, const CTebPunkt& p2, const CTebPunkt& p3) : CTebEbene(kGeoTypePolygon) {
  SetPunkte(p1, p2, p3);
}

CTebPolygon::CTebPolygon(const CTebVektor& o, const CTebVektor& nu, const CTebVektor& nv) : CTebEbene(kGeoTypePolygon) {
  SetOriginUV(o, nu, nv);
}

CTebPolygon::CTebPolygon(int axis, const CTebPunkt& point) : CTebEbene(kGeoTypePolygon) { SetCoordPlane(axis, point); }

CTebPolygon::CTebPolygon(const CTebPolygon& other) : CTebEbene(kGeoTypePolygon, other), vertices(other.vertices) {}

CTebPolygon& CTebPolygon::operator=(const CTebPolygon& other) { return Assign(other); }

CTebPolygon& CTebPolygon::Assign(const CTebPolygon& other) {
  if (this != &other) {
    CopyPlane(other);
    vertices.Copy(other.vertices);
  }
  return *this;
}

template <class Source>
void CTebPolygon::ReadVertices(Source& source) {
  int32_t count = 0;
  // A short read of the count returns before anything is changed, so the old vertices stay as they
  // were.
  if (geoio::ReadInt32(source, count) < sizeof count) return;
  if (count < 0) AfxThrowInvalidArgException();
  // Existing vertices beyond the new count are dropped; the kept ones serve as starting values for
  // the components that get overwritten.
  const INT_PTR kept = count < vertices.GetSize() ? count : vertices.GetSize();
  vertices.SetSize(kept);
  // Vertices are added as their bytes arrive, so a count larger than the data allocates nothing more.
  for (int32_t i = 0; i < count; ++i) {
    // Components that are not read keep these starting values: the old vertex's for a reused slot,
    // the default point's for a new one.
    CTebDPunkt vertex = i < kept ? vertices[i] : CTebDPunkt();
    double values[4] = {vertex.x, vertex.y, vertex.z, vertex.w};
    const size_t got = geoio::ReadDoubles(source, values, 4);
    if (got == 0) {
      vertices.SetSize(i);
      return;
    }
    vertex.Set(values[0], values[1], values[2], values[3]);
    if (i < kept) {
      vertices[i] = vertex;
    } else {
      vertices.Add(vertex);
    }
    // got counts bytes, not doubles. A vertex whose bytes start but end early is kept as the last
    // one.
    if (got < 4 * sizeof(double)) {
      vertices.SetSize(i + 1);
      return;
    }
  }
}

void CTebPolygon::ReadFile(FILE* file) {
  CTebEbene::ReadFile(file);
  ReadVertices(file);
}

void CTebPolygon::ReadStream(CFile& file) {
  CTebEbene::ReadStream(file);
  ReadVertices(file);
}

void CTebPolygon::WriteFile(FILE* file) const {
  CTebEbene::WriteFile(file);
  geoio::WriteInt32(file, static_cast<int32_t>(vertices.GetSize()));
  for (const CTebDPunkt& vertex : vertices) vertex.WriteFile(file);
}

void CTebPolygon::WriteStream(CFile& file) const {
  CTebEbene::WriteStream(file);
  geoio::WriteInt32(file, static_cast<int32_t>(vertices.GetSize()));
  for (const CTebDPunkt& vertex : vertices) vertex.WriteStream(file);
}

// Vertex count minus one, so an empty chain gives −1 and every index check in this class fails.
int CTebPolygon::SegmentCount() const { return static_cast<int>(vertices.GetSize()) - 1; }

CTebPunkt CTebPolygon::GlobalVertex(int i) const {
  const CTebDPunkt& v = vertices[i];
  // w is dropped; only x, y, z go through the local-to-global transform.
  return toGlobal.Transform(CTebPunkt(v.x, v.y, v.z));
}

// No bounds check: callers must ensure i + 1 is a valid vertex index.
CTebGerade CTebPolygon::LocalChord(int i) const {
  const CTebDPunkt& a = vertices[i];
  const CTebDPunkt& b = vertices[i + 1];
  return CTebGerade(CTebPunkt(a.x, a.y, a.z), CTebPunkt(b.x, b.y, b.z));
}

int CTebPolygon::SegmentType(int i) const {
  if (i < 0 || i > SegmentCount() - 1) return 0;
  // A zero-length chord is type 0 even when its vertex carries a bulge.
  if (LocalChord(i).ScaledLength(1.0) <= kGeoEps) return 0;
  return std::fabs(vertices[i].w) > kGeoEps ? kGeoTypeKreisbogen : kGeoTypeGerade;
}

int CTebPolygon::ArcOfSegment(int i, CTebKreisbogen& out) const {
  if (i < 0 || i > SegmentCount() - 1) return 0;
  const double w = vertices[i].w;
  if (!(std::fabs(w) > kGeoEps)) return 0;
  const CTebGerade chord = LocalChord(i);
  const CTebPunkt mid = chord.PointAt(0.5);
  // h is half the chord. The perpendicular of length −w·h at the midpoint ends at the arc's
  // midpoint (top), so s is the sagitta |w|·h.
  const double h = chord.ScaledLength(0.5);
  CTebGerade perpendicular;
  if (!chord.PerpendicularSegment(perpendicular, 0.5, -w * h, geoconst::ReferencePlaneXY())) return 0;
  const CTebPunkt top = perpendicular.EndPunkt();
  const double s = top.DistTo(mid);
  // From h² = s(2r − s). With h = 1 and w = 1: s = 1 and r = 1, a half circle. With h = 2 and w =
  // 0.5: s = 1 and r = (4 + 1)/2 = 2.5.
  const double r = (h * h / s + s) / 2;
  // Moves from the arc midpoint a distance r towards the chord. For the half circle this lands on
  // mid; for r = 2.5 and s = 1 it lands 1.5 beyond mid.
  const CTebPunkt centre = top.AddPunkt(mid.SubPunkt(top).ScaledPunkt(r / s));
  // Directions go to global coordinates through the frame's rotation.
  const CTebPunkt centreGlobal = toGlobal.Transform(centre);
  const CTebPunkt chordDir = toGlobal.Transform(chord.direction).SubPunkt(origin);
  const CTebPunkt topDir = toGlobal.Transform(top.SubPunkt(mid)).SubPunkt(origin);
  CTebKreisbogen arc;
  // A full circle (sweep 2π) around the centre, oriented by the chord and by the direction to the
  // arc midpoint, so that the angles of both end vertices can be read off it.
  arc.SetByPunkte(centreGlobal, centreGlobal.AddPunkt(chordDir), centreGlobal.AddPunkt(topDir), r, 0.0, kGeoTwoPi);
  double a1 = 0.0;
  double a0 = 0.0;
  // If either end vertex is not found on the circle, the segment is treated as having no arc.
  if (!arc.IsOnBoundary(GlobalVertex(i + 1), &a1, 0) || !arc.IsOnBoundary(GlobalVertex(i), &a0, 0)) return 0;
  // The arc starts at vertex i + 1's angle and sweeps to vertex i's angle.
  arc.SetArc(r, a1, a0 - a1);
  out = arc;
  return 1;
}

int CTebPolygon::SetBulgeFromRadius(int i, double r) {
  if (i < 0 || i > SegmentCount() - 1 || std::fabs(r) <= kGeoEps) return 0;
  const CTebGerade chord = LocalChord(i);
  if (chord.IsNull()) return 0;
  const double h = chord.ScaledLength(0.5);
  // d is the centre's distance from the chord and |r| − d is the sagitta. For |r| ≤ h, d is 0 and
  // w = |r|/h. Example: h = 2 and r = −2.5 give d = 1.5 and w = 0.5.
  const double d = std::fabs(r) > h ? std::sqrt(r * r - h * h) : 0.0;
  double w = (std::fabs(r) - d) / h;
  // The sign convention: a positive radius gives a negative bulge, which bends the arc to the
  // left.
  if (r > 0.0) w = -w;
  vertices[i].w = w;
  return 1;
}

double CTebPolygon::SegmentLength(int i) const {
  if (i < 0 || i > SegmentCount() - 1) return 0.0;
  CTebKreisbogen arc;
  // Arc length is radius times sweep. Straight segments, and arcs that cannot be built, use the
  // chord length instead.
  if (ArcOfSegment(i, arc)) return arc.radius * arc.sweep;
  return LocalChord(i).ScaledLength(1.0);
}

int CTebPolygon::PointAtFraction(int i, double f, CTebPunkt& out) const {
  if (i < 0 || i > SegmentCount() - 1) return 0;
  CTebKreisbogen arc;
  if (ArcOfSegment(i, arc)) {
    // The arc runs from vertex i + 1 to vertex i. When its start is not vertex i, the fraction is
    // counted from the far end: f = 0.25 becomes 0.75 of the sweep.
    const double angle = arc.StartPunkt().IsEqual(GlobalVertex(i)) ? f * arc.sweep : (1 - f) * arc.sweep;
    out = arc.PointAtAngle(angle);
    return 1;
  }
  // The point on the local chord goes to global coordinates; ToGlobal's return value is the
  // result.
  return ToGlobal(LocalChord(i).PointAt(f), out);
}

int CTebPolygon::Tessellate(CTebPunktArray& out, int n) const {
  const int count = static_cast<int>(vertices.GetSize());
  if (IsDegenerateFrame() || count < 2) return 0;
  int added = 0;
  CTebPunkt prev = GlobalVertex(0);
  for (int i = 1; i < count; ++i) {
    const CTebPunkt cur = GlobalVertex(i);
    CTebKreisbogen arc;
    if (ArcOfSegment(i - 1, arc)) {
      // out may already hold points; first marks where this arc's points begin.
      const INT_PTR first = out.GetSize();
      const int k = arc.Tessellate(out, n);
      if (k > 0) {
        // Arc points come out from vertex i + 1 towards vertex i. They are reversed in place when
        // they do not start at the previous vertex, so the outline keeps its direction.
        if (out[first].IsNotEqual(prev)) {
          for (INT_PTR a = first, b = out.GetSize() - 1; a < b; ++a, --b) {
            const CTebPunkt t(out[a]);
            out[a] = out[b];
            out[b] = t;
          }
        }
        // The arc's first point repeats the last point already appended, so it is removed; added
        // is corrected to match.
        if (added > 0) {
          out.RemoveAt(first);
          --added;
        }
        added += k;
      }
    } else {
      // A segment's start point is added only when this call has appended nothing yet, so shared
      // vertices appear once. Straight A, B, C gives A, B, C and returns 3.
      if (added == 0) {
        out.Add(prev);
        added = 1;
      }
      out.Add(cur);
      ++added;
    }
    prev = cur;
  }
  return added;
}

int CTebPolygon::NearestStraightSegment(const CTebPunkt& p, CTebGerade& out) const {
  const int count = static_cast<int>(vertices.GetSize());
  if (IsDegenerateFrame() || count < 2) return 0;
  out = CTebGerade();
  double best = 0.0;
  for (int i = 1; i < count; ++i) {
    // Bulged segments are skipped by their w alone, without trying to build the arc.
    if (std::fabs(vertices[i - 1].w) > kGeoEps) continue;
    const CTebGerade chord(GlobalVertex(i - 1), GlobalVertex(i));
    CTebPunkt foot;
    double d = 0.0;
    double t = 0.0;
    // Only chords whose foot of the perpendicular lies within the segment count. d may be signed,
    // hence the fabs below.
    if (!chord.FootPunkt(p, foot, &d) || !chord.OnLine(foot, t, 1)) continue;
    // A tie keeps the earlier segment.
    if (out.IsNull() || std::fabs(d) < best) {
      best = std::fabs(d);
      out = chord;
    }
  }
  return !out.IsNull();
}

int CTebPolygon::ExtendToPolygon(const CTebGerade& s, int atEnd, CTebGerade& out) const {
  const int count = static_cast<int>(vertices.GetSize());
  if (IsDegenerateFrame() || count < 2 || s.IsNull()) return 0;
  out = CTebGerade();
  for (int i = 1; i < count; ++i) {
    CTebGerade candidate;
    CTebKreisbogen arc;
    int found = 0;
    // Each segment yields an extension of s to it at the chosen end. The shortest extension found
    // wins. A bulged segment whose arc cannot be built is tried as its straight chord.
    if (ArcOfSegment(i - 1, arc)) {
      found = arc.ExtendToKreis(s, atEnd, candidate);
    } else {
      found = CTebGerade(GlobalVertex(i - 1), GlobalVertex(i)).ExtendToGerade(s, atEnd, candidate, 1);
    }
    if (found && (out.IsNull() || out.ScaledLength(1.0) > candidate.ScaledLength(1.0))) out = candidate;
  }
  return !out.IsNull();
}
