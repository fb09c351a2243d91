// Cutting polygon fields: a triangle clipped by a plane, a whole field cut by a plane with optional cap faces
// (the outlines the cut edges form in the plane), cuts by the planes of another field's or of one polygon's
// triangles; and the list clean-ups the cuts use (repeated values, points, collinear points, polygons).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <tuple>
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

// The class of a coordinate under EqualRounded(…, 3): its value in thousandths, rounded, as a saturated int.
int32_t Thousandths(double v) {
  const double r = std::floor(1000.0 * v + 0.5);
  if (!(r == r)) return 0;
  if (r >= 2147483647.0) return INT32_MAX;
  if (r <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(r);
}

using PointKey = std::tuple<int32_t, int32_t, int32_t>;
PointKey KeyOf(const XYZ& p) { return {Thousandths(p.x), Thousandths(p.y), Thousandths(p.z)}; }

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
  // The segments stay at their indices; those of finished outlines leave the live set. Probing the live
  // segments cyclically after the last match for the first one with an end equal to the current point (to
  // 3 decimals) is a look-up of the point's class: the candidates' smallest index after it, else the smallest.
  std::set<size_t> live;
  std::map<PointKey, std::set<size_t>> byEnd;
  for (size_t i = 0; i < segments.size(); ++i) {
    live.insert(i);
    byEnd[KeyOf(segments[i].a)].insert(i);
    byEnd[KeyOf(segments[i].b)].insert(i);
  }
  const auto next = [&](const XYZ& c, size_t after, size_t skip) -> std::optional<size_t> {
    const auto bucket = byEnd.find(KeyOf(c));
    if (bucket == byEnd.end()) return std::nullopt;
    const std::set<size_t>& candidates = bucket->second;
    for (auto it = candidates.upper_bound(after); it != candidates.end(); ++it)
      if (*it != skip) return *it;
    for (auto it = candidates.begin(); it != candidates.end() && *it <= after; ++it)
      if (*it != skip) return *it;
    return std::nullopt;
  };
  XYZVectorVector outlines;
  while (live.size() >= 2) {
    const size_t m = live.size();
    const size_t start = *live.begin();
    XYZVector outline{segments[start].a};
    INTVector used{static_cast<int>(start)};
    size_t lastFound = start;
    XYZ c = segments[start].b;
    // A round without a match changes nothing, and neither would the rounds after it.
    for (size_t round = 0; round < m; ++round) {
      const std::optional<size_t> j = next(c, lastFound, lastFound);
      if (!j) break;
      const Segment& s = segments[*j];
      const bool first = SameRounded(s.a, c), second = SameRounded(s.b, c);
      lastFound = *j;
      used.push_back(static_cast<int>(*j));
      outline.push_back(c);
      if (first) c = s.b;
      if (second) c = s.a;
    }
    RemoveDuplicateInts(used);
    for (int index : used) {
      live.erase(static_cast<size_t>(index));
      byEnd[KeyOf(segments[index].a)].erase(static_cast<size_t>(index));
      byEnd[KeyOf(segments[index].b)].erase(static_cast<size_t>(index));
    }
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

namespace {

// Every two points differ by at least d in some coordinate (all finite): such a polygon can equal another only
// point for point, so both have the same coordinate sums up to the count times the tolerance. Larger polygons
// are not examined.
bool Separated(const XYZVector& polygon, double d) {
  if (polygon.size() > 64) return false;
  for (const XYZ& p : polygon)
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
  for (size_t k = 0; k < polygon.size(); ++k)
    for (size_t l = k + 1; l < polygon.size(); ++l)
      if (std::fabs(polygon[k].x - polygon[l].x) < d && std::fabs(polygon[k].y - polygon[l].y) < d &&
          std::fabs(polygon[k].z - polygon[l].z) < d)
        return false;
  return true;
}

}  // namespace

void CPolyField::RemoveDuplicatePolygons() {
  const size_t count = polygons.size();
  if (count < 2) return;
  double maxTolerance = 0;
  for (const XYZVector& polygon : polygons)
    for (const XYZ& p : polygon) maxTolerance = std::max(maxTolerance, p.tolerance);
  if (!std::isfinite(maxTolerance)) maxTolerance = 0;
  // Separated polygons are compared only with separated ones whose sums lie within the bound (found in a list
  // sorted by the x sum) and with every polygon that is not separated; the others with every later one.
  std::vector<double> sumX(count, 0.0), sumY(count, 0.0), sumZ(count, 0.0);
  std::vector<bool> separated(count, false);
  std::vector<size_t> order, loose;
  for (size_t i = 0; i < count; ++i) {
    for (const XYZ& p : polygons[i]) sumX[i] += p.x, sumY[i] += p.y, sumZ[i] += p.z;
    separated[i] = maxTolerance > 0 && Separated(polygons[i], 2 * maxTolerance) && std::isfinite(sumX[i]) &&
                   std::isfinite(sumY[i]) && std::isfinite(sumZ[i]);
    (separated[i] ? order : loose).push_back(i);
  }
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sumX[a] < sumX[b]; });
  std::vector<bool> removed(count, false);
  const auto compare = [&](size_t i, size_t j) {
    if (j > i && !removed[j] && IsSameXYZPolygon(polygons[i], polygons[j])) removed[j] = true;
  };
  for (size_t i = 0; i + 1 < count; ++i) {
    if (removed[i] || polygons[i].size() < 3) continue;
    if (!separated[i]) {
      for (size_t j = i + 1; j < count; ++j) compare(i, j);
      continue;
    }
    const double bound = static_cast<double>(polygons[i].size()) * maxTolerance * (1 + 1e-9) + 1e-12;
    auto it = std::lower_bound(order.begin(), order.end(), sumX[i] - bound,
                               [&](size_t k, double v) { return sumX[k] < v; });
    for (; it != order.end() && sumX[*it] <= sumX[i] + bound; ++it)
      if (polygons[*it].size() == polygons[i].size() && std::fabs(sumY[i] - sumY[*it]) <= bound &&
          std::fabs(sumZ[i] - sumZ[*it]) <= bound)
        compare(i, *it);
    for (size_t j : loose) compare(i, j);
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
