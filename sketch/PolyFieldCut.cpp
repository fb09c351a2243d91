// Cutting polygon fields: a triangle clipped by a plane, a whole field cut by a plane with optional cap faces
// (the outlines the cut edges form in the plane), cuts by the planes of another field's or of one polygon's
// triangles; and the list clean-ups the cuts use (repeated values, points, collinear points, polygons).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "geometry/EngineeringFunctions.h"
#include "geometry/GeoObjekt.h"
#include "geometry/Gerade.h"
#include "geometry/PointListHelpers.h"
#include "sketch/PolyField.h"

namespace {

XYZ ToXYZ(const CTebPunkt& p) { return MakeXYZ(p.x, p.y, p.z); }

// The edge a–b is cut by the chord when the chord meets its line within 1e-4 at a point of the segment. A null
// chord (the cutting plane passes through a corner of the triangle's parallelogram) does not tell where: the
// edge is then cut where it pierces the cutting plane. So is an edge whose ends lie on either side of the plane
// (q marks a side) when rounding keeps the chord from meeting it (corners far apart).
bool EdgeCut(const CTebPunkt& a, const CTebPunkt& b, const CTebGerade& chord, const CTebEbene& cut,
             const CTebPunkt& q, CTebPunkt& at) {
  const CTebGerade edge(a, b);
  if (chord.IsNull() ? cut.PiercePoint(edge, at) && at.IsOnSegment(edge)
                     : edge.IntersectWithin(chord, at, 1e-4) && at.IsOnSegment(edge))
    return true;
  return (cut.IsSameSide(a, q) != 0) != (cut.IsSameSide(b, q) != 0) && cut.PiercePoint(edge, at);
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
  if (!triangle.CutByPlane(cut, chord)) chord = CTebGerade();  // null
  XYZVector piece{ToXYZ(p0)};
  CTebPunkt at;
  piece.push_back(EdgeCut(p0, p1, chord, cut, q, at) ? ToXYZ(at) : ToXYZ(p1));
  if (EdgeCut(p1, p2, chord, cut, q, at)) piece.push_back(ToXYZ(at));
  piece.push_back(EdgeCut(p0, p2, chord, cut, q, at) ? ToXYZ(at) : ToXYZ(p2));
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
    // A round without a match changes nothing, and neither would the rounds after it. The next match depends
    // only on the last one and the current point: once such a state recurs, the rounds left add only points and
    // segments the outline already has, which the clean-ups below remove.
    std::set<std::tuple<size_t, double, double, double>> states;
    for (size_t round = 0; round < m; ++round) {
      if (!states.emplace(lastFound, c.x, c.y, c.z).second) break;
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

// Cells of a grid of the given size holding points; a cell is not made for a coordinate that is not finite or
// too far out.
using CellKey = std::tuple<int64_t, int64_t, int64_t>;
struct CellHash {
  size_t operator()(const CellKey& k) const {
    const auto h = [](int64_t v) { return std::hash<int64_t>()(v); };
    return h(std::get<0>(k)) * 73856093u ^ h(std::get<1>(k)) * 19349663u ^ h(std::get<2>(k)) * 83492791u;
  }
};
std::optional<CellKey> CellOf(const XYZ& p, double size) {
  const double c[3] = {std::floor(p.x / size), std::floor(p.y / size), std::floor(p.z / size)};
  for (double v : c)
    if (!(std::fabs(v) < 1e15)) return std::nullopt;
  return CellKey{static_cast<int64_t>(c[0]), static_cast<int64_t>(c[1]), static_cast<int64_t>(c[2])};
}

}  // namespace

void CPolyField::RemoveDuplicatePolygons() {
  const size_t count = polygons.size();
  if (count < 2) return;
  // A polygon equal to polygon i has a point within i's tolerance of i's first point: in that point's cell or a
  // neighbouring one of a grid as fine as the largest tolerance. Only those polygons, and the ones with a point
  // outside the grid, are compared with it.
  double cell = 0;
  for (const XYZVector& polygon : polygons)
    for (const XYZ& p : polygon) cell = std::max(cell, p.tolerance);
  if (!(cell > 0)) return;  // no point matches another
  const bool grid = std::isfinite(cell);
  std::unordered_map<CellKey, std::vector<size_t>, CellHash> cells;
  std::vector<size_t> outside;
  for (size_t i = 0; i < count && grid; ++i) {
    for (const XYZ& p : polygons[i]) {
      const std::optional<CellKey> key = CellOf(p, cell);
      if (!key) {
        if (outside.empty() || outside.back() != i) outside.push_back(i);
        continue;
      }
      std::vector<size_t>& members = cells[*key];
      if (members.empty() || members.back() != i) members.push_back(i);
    }
  }
  std::vector<bool> removed(count, false);
  std::vector<size_t> candidates;
  for (size_t i = 0; i + 1 < count; ++i) {
    const XYZVector& a = polygons[i];
    if (removed[i] || a.size() < 3) continue;
    candidates.clear();
    const std::optional<CellKey> key = grid ? CellOf(a[0], cell) : std::nullopt;
    if (!key) {
      for (size_t j = i + 1; j < count; ++j) candidates.push_back(j);
    } else {
      for (int64_t dx = -1; dx <= 1; ++dx)
        for (int64_t dy = -1; dy <= 1; ++dy)
          for (int64_t dz = -1; dz <= 1; ++dz) {
            const auto found = cells.find({std::get<0>(*key) + dx, std::get<1>(*key) + dy, std::get<2>(*key) + dz});
            if (found == cells.end()) continue;
            for (size_t j : found->second)
              if (j > i) candidates.push_back(j);
          }
      for (size_t j : outside)
        if (j > i) candidates.push_back(j);
      std::sort(candidates.begin(), candidates.end());
      candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    }
    for (size_t j : candidates)
      if (!removed[j] && IsSameXYZPolygon(a, polygons[j])) removed[j] = true;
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
