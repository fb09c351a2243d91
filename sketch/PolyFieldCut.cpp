// Cutting polygon fields: a triangle clipped by a plane, a whole field cut by a plane with optional cap faces
// (the outlines the cut edges form in the plane), cuts by the planes of another field's or of one polygon's
// triangles; and the list clean-ups the cuts use (repeated values, points, collinear points, polygons).
#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <utility>

#include "geometry/EngineeringFunctions.h"
#include "geometry/GeoObjekt.h"
#include "geometry/Gerade.h"
#include "geometry/PointListHelpers.h"
#include "sketch/PolyField.h"

namespace {

XYZ ToXYZ(const CTebPunkt& p) { return MakeXYZ(p.x, p.y, p.z); }

// The edge a–b is cut by the chord when the chord meets its line within 1e-4 at a point of the segment.
bool EdgeCut(const CTebPunkt& a, const CTebPunkt& b, const CTebGerade& chord, CTebPunkt& at) {
  const CTebGerade edge(a, b);
  return edge.IntersectWithin(chord, at, 1e-4) && at.IsOnSegment(edge);
}

bool SameRounded(const XYZ& a, const XYZ& b) {
  return EqualRounded(a.x, b.x, 3) && EqualRounded(a.y, b.y, 3) && EqualRounded(a.z, b.z, 3);
}

struct Segment {
  XYZ a;
  XYZ b;
};

}  // namespace

XYZVector CPolyField::ClipTriangle(const CTebEbene& triangle, const CTebEbene& cut, const CutSide& side) {
  CTebPunkt p0(triangle.origin.x, triangle.origin.y, triangle.origin.z);
  CTebPunkt p1 = p0.AddPunkt(triangle.u);
  CTebPunkt p2 = p0.AddPunkt(triangle.v);
  const CTebPunkt q(side.x, side.y, side.z);
  const bool k0 = (cut.IsSameSide(p0, q) != 0) == side.keep;
  const bool k1 = (cut.IsSameSide(p1, q) != 0) == side.keep;
  const bool k2 = (cut.IsSameSide(p2, q) != 0) == side.keep;
  if (!k0) {
    if (k1) {
      SwapPunkte(p0, p1);
    } else if (k2) {
      SwapPunkte(p0, p2);
    } else {
      return {};
    }
  }
  CTebGerade chord;
  if (!triangle.CutByPlane(cut, chord)) chord = CTebGerade();
  XYZVector piece{ToXYZ(p0)};
  CTebPunkt at;
  piece.push_back(EdgeCut(p0, p1, chord, at) ? ToXYZ(at) : ToXYZ(p1));
  if (EdgeCut(p1, p2, chord, at)) piece.push_back(ToXYZ(at));
  piece.push_back(EdgeCut(p0, p2, chord, at) ? ToXYZ(at) : ToXYZ(p2));
  return piece;
}

void CPolyField::CutByPlane(const CTebEbene& cut, const CutSide& side, bool addCaps) {
  if (!triangulated) Triangulate();
  XYZVectorVector pieces;
  for (const XYZVector& polygon : polygons) {
    if (polygon.size() < 3) continue;
    XYZVector piece = ClipTriangle(XYZToTebEbene(polygon[0], polygon[1], polygon[2]), cut, side);
    if (!piece.empty()) pieces.push_back(std::move(piece));
  }
  polygons = std::move(pieces);
  if (addCaps) {
    const XYZVectorVector caps = CapFaces(cut);
    polygons.insert(polygons.end(), caps.begin(), caps.end());
  }
  triangulated = false;
}

XYZVectorVector CPolyField::CapFaces(const CTebEbene& plane) const {
  const auto inPlane = [&](const XYZ& p) {
    double a = 0, b = 0;
    return plane.GetUV(XYZToTebPunkt(p), a, b) != 0;
  };
  std::vector<Segment> segments;
  for (const XYZVector& polygon : polygons) {
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i)
      if (inPlane(polygon[i]) && inPlane(polygon[(i + 1) % n])) segments.push_back({polygon[i], polygon[(i + 1) % n]});
  }
  XYZVectorVector outlines;
  while (segments.size() >= 2) {
    const size_t m = segments.size();
    XYZVector outline{segments[0].a};
    INTVector used{0};
    size_t lastFound = 0, j = 0;
    XYZ c = segments[0].b;
    for (size_t round = 0; round < m; ++round) {
      bool found = false;
      for (size_t probe = 0; probe < m && !found; ++probe) {
        j = (j + 1) % m;
        if (j == lastFound) continue;
        const bool first = SameRounded(segments[j].a, c), second = SameRounded(segments[j].b, c);
        if (!first && !second) continue;
        found = true;
        lastFound = j;
        used.push_back(static_cast<int>(j));
        outline.push_back(c);
        if (first) c = segments[j].b;
        if (second) c = segments[j].a;
      }
      // A round without a match changes nothing, and neither would the rounds after it.
      if (!found) break;
    }
    RemoveDuplicateInts(used);
    SortInts(used, false);
    for (int index : used) segments.erase(segments.begin() + index);
    RemoveDuplicatePoints(outline);
    RemoveCollinearPoints(outline);
    outlines.push_back(std::move(outline));
  }
  return outlines;
}

void CPolyField::CutByField(const CPolyField& cutter, const CutSide& side, bool addCaps, bool separately) {
  CPolyField triangles(cutter);
  triangles.Triangulate();
  CPolyField original(*this);
  // Triangulated once here rather than in every cut of a copy: the same triangles either way.
  if (!original.triangulated) original.Triangulate();
  Clear();
  CPolyField piece = WorkingField(kNoColour);
  if (!separately) piece = original;
  for (const XYZVector& t : triangles.polygons) {
    if (t.size() < 3) continue;
    if (separately) piece = original;
    piece.CutByPlane(XYZToTebEbene(t[0], t[1], t[2]), side, addCaps);
    if (separately) Add(piece);
  }
  if (!separately) Add(piece);
  if (GetPolygonCount() > 150) RemoveDuplicatePolygons();
}

void CPolyField::CutByPolygon(const XYZVector& polygon, const CutSide& side, bool addCaps) {
  CPolyField cutter = WorkingField(kNoColour);
  cutter.Add(polygon);
  CutByField(cutter, side, addCaps, true);
}

void CPolyField::RemoveCollinearPoints(XYZVector& polygon) {
  const size_t n = polygon.size();
  if (n <= 2) return;
  std::vector<bool> marked(n, false);
  CTebPunkt prev = XYZToTebPunkt(polygon[0]);
  size_t idx = 1;
  CTebPunkt next = XYZToTebPunkt(polygon[2]);
  for (size_t round = 0; round < n; ++round) {
    const CTebPunkt p = XYZToTebPunkt(polygon[idx]);
    if (p.IsOnSegment(CTebGerade(prev, next)))
      marked[idx] = true;
    else
      prev = p;
    idx = (idx + 1) % n;
    next = XYZToTebPunkt(polygon[(idx + 1) % n]);
  }
  for (size_t i = n; i-- > 0;)
    if (marked[i]) polygon.erase(polygon.begin() + static_cast<std::ptrdiff_t>(i));
}

void CPolyField::RemoveDuplicatePolygons() {
  const size_t count = polygons.size();
  if (count < 2) return;
  // Equal polygons have equal point counts and coordinate sums that differ by less than the count times the
  // tolerance; only such candidates are compared, in a list sorted by the x sum.
  double maxTolerance = 0;
  std::vector<double> sumX(count, 0.0), sumY(count, 0.0), sumZ(count, 0.0);
  for (size_t i = 0; i < count; ++i) {
    for (const XYZ& p : polygons[i]) {
      sumX[i] += p.x, sumY[i] += p.y, sumZ[i] += p.z;
      maxTolerance = std::max(maxTolerance, p.tolerance);
    }
  }
  const bool prefilter = std::isfinite(maxTolerance);
  std::vector<size_t> order(count);
  std::iota(order.begin(), order.end(), size_t{0});
  if (prefilter)
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      return std::less<double>()(sumX[a], sumX[b]) || (std::isnan(sumX[b]) && !std::isnan(sumX[a]));
    });
  std::vector<bool> removed(count, false);
  for (size_t i = 0; i + 1 < count; ++i) {
    if (removed[i]) continue;
    const XYZVector& a = polygons[i];
    if (a.size() < 3) continue;
    const double bound = static_cast<double>(a.size()) * maxTolerance * (1 + 1e-9) + 1e-12;
    const auto candidate = [&](size_t j) {
      return j > i && !removed[j] && polygons[j].size() == a.size() && std::fabs(sumY[i] - sumY[j]) <= bound &&
             std::fabs(sumZ[i] - sumZ[j]) <= bound;
    };
    if (!prefilter || !std::isfinite(sumX[i])) {
      for (size_t j = i + 1; j < count; ++j)
        if (!removed[j] && IsSameXYZPolygon(a, polygons[j])) removed[j] = true;
      continue;
    }
    auto lo = std::lower_bound(order.begin(), order.end(), sumX[i] - bound,
                               [&](size_t k, double v) { return sumX[k] < v; });
    for (auto it = lo; it != order.end() && sumX[*it] <= sumX[i] + bound; ++it)
      if (candidate(*it) && IsSameXYZPolygon(a, polygons[*it])) removed[*it] = true;
  }
  XYZVectorVector kept;
  kept.reserve(count);
  for (size_t i = 0; i < count; ++i)
    if (!removed[i]) kept.push_back(std::move(polygons[i]));
  polygons = std::move(kept);
}

void RemoveDuplicateInts(INTVector& list) {
  for (size_t i = 0; i < list.size(); ++i) {
    const int value = list[i];
    list.erase(std::remove(list.begin() + static_cast<std::ptrdiff_t>(i) + 1, list.end(), value), list.end());
  }
}

void RemoveDuplicatePoints(XYZVector& list) {
  for (size_t i = 0; i < list.size(); ++i) {
    const XYZ p = list[i];
    list.erase(std::remove_if(list.begin() + static_cast<std::ptrdiff_t>(i) + 1, list.end(),
                              [&](const XYZ& q) {
                                return std::fabs(q.x - p.x) < q.tolerance && std::fabs(q.y - p.y) < q.tolerance &&
                                       std::fabs(q.z - p.z) < q.tolerance;
                              }),
               list.end());
  }
}

void SortInts(INTVector& list, bool ascending) {
  if (ascending)
    std::sort(list.begin(), list.end());
  else
    std::sort(list.begin(), list.end(), std::greater<int>());
}

void SwapPunkte(CTebPunkt& a, CTebPunkt& b) {
  std::swap(a.x, b.x);
  std::swap(a.y, b.y);
  std::swap(a.z, b.z);
}
