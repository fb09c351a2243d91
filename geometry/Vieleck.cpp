/*
 * Builds straight-edged polygons in a plane from global points or from local coordinates. Each
 * constructor except the default one, and Assign, ends in Validate, which cleans the coordinate
 * list, checks simplicity and area, makes the order counterclockwise and sets valid. Contains,
 * ContainsLocal, IsOnBoundary and IntersectGerade return 0 when valid is 0, so otherwise they can
 * rely on at least three distinct vertices in a simple counterclockwise outline. Points move
 * between global and local through the plane's transforms. Edge tests use CTebGerade's
 * tolerance-based OnLine, Intersect and UnionCollinear.
 */
#include "geometry/Vieleck.h"

#include <algorithm>
#include <cmath>
#include <vector>

CTebVieleck::CTebVieleck() : CTebFlaeche(kGeoTypeVieleck) {}

CTebVieleck::CTebVieleck(const CTebVieleck& other) : CTebFlaeche(kGeoTypeVieleck) {
  CopyPlane(other);
  coords.Copy(other.coords);
  Validate();
}

template <class Points>
void CTebVieleck::SetFromGlobal(const CTebEbene& plane, const Points& points, int n) {
  CTebEbene::Assign(plane);
  coords.RemoveAll();
  // For n ≤ 0 the list stays empty, and Validate then marks the polygon invalid.
  if (n > 0) coords.SetSize(2 * static_cast<INT_PTR>(n));
  for (int i = 0; i < n; ++i) {
    CTebPunkt local;
    ToLocal(points[i], local);
    coords[2 * i] = local.x;
    coords[2 * i + 1] = local.y;
  }
  Validate();
}

CTebVieleck::CTebVieleck(const CTebEbene& plane, const CTebDPunktArray& points) : CTebFlaeche(kGeoTypeVieleck) {
  SetFromGlobal(plane, points, static_cast<int>(points.GetSize()));
}

CTebVieleck::CTebVieleck(const CTebEbene& plane, const CTebPunktArray& points) : CTebFlaeche(kGeoTypeVieleck) {
  SetFromGlobal(plane, points, static_cast<int>(points.GetSize()));
}

CTebVieleck::CTebVieleck(const CTebEbene& plane, const CTebPunkt* points, int n) : CTebFlaeche(kGeoTypeVieleck) {
  // A null pointer is treated as zero points.
  SetFromGlobal(plane, points, points ? n : 0);
}

CTebVieleck::CTebVieleck(const CTebEbene& plane, const double* xs, const double* ys, int n)
    : CTebFlaeche(kGeoTypeVieleck) {
  CTebEbene::Assign(plane);
  // Missing arrays or n ≤ 0 leave the coordinate list empty.
  if (xs && ys && n > 0) {
    coords.SetSize(2 * static_cast<INT_PTR>(n));
    for (int i = 0; i < n; ++i) {
      coords[2 * i] = xs[i];
      coords[2 * i + 1] = ys[i];
    }
  }
  Validate();
}

CTebVieleck& CTebVieleck::operator=(const CTebVieleck& other) { return Assign(other); }

CTebVieleck& CTebVieleck::Assign(const CTebVieleck& other) {
  if (this != &other) {
    CopyPlane(other);
    coords.Copy(other.coords);
  }
  // Validate runs even on self-assignment, which may still reorder or clean the coordinates.
  Validate();
  return *this;
}

int CTebVieleck::VertexCount() const { return static_cast<int>(coords.GetSize() / 2); }

CTebPunkt CTebVieleck::GetLocalPunkt(int i) const {
  // Any index at or beyond the count reads vertex 0 (not i mod n); this closes edge n − 1.
  if (i >= VertexCount()) i = 0;
  return CTebPunkt(coords[2 * static_cast<INT_PTR>(i)], coords[2 * static_cast<INT_PTR>(i) + 1], 0.0);
}

CTebPunkt CTebVieleck::GetPunkt(int i) const {
  CTebPunkt global;
  ToGlobal(GetLocalPunkt(i), global);
  return global;
}

CTebGerade CTebVieleck::LocalEdge(int i) const { return CTebGerade(GetLocalPunkt(i), GetLocalPunkt(i + 1)); }

CTebGerade CTebVieleck::GlobalEdge(int i) const { return CTebGerade(GetPunkt(i), GetPunkt(i + 1)); }

// Shoelace sum, positive for counterclockwise order. Unit square (0,0), (1,0), (1,1), (0,1): the
// terms are 0, 1, 1, 0, so the area is 1.
double CTebVieleck::SignedArea() const {
  const int n = VertexCount();
  const double* c = coords.GetData();
  double sum = 0.0;
  for (int i = 0; i < n; ++i) {
    const int j = i + 1 < n ? i + 1 : 0;
    sum += c[2 * i] * c[2 * j + 1] - c[2 * j] * c[2 * i + 1];
  }
  return 0.5 * sum;
}

namespace {

struct EdgeBox {
  double xmin, xmax, ymin, ymax;
  int edge;
};

// The two edges (a < b, in the edge order of the check) overlap collinearly or cross; n is the vertex count.
bool EdgesConflict(const CTebGerade& ea, const CTebGerade& eb, int a, int b, int n) {
  CTebGerade joined;
  // A collinear overlap makes the joined line shorter than the two edges together. Lengths 2 and 2
  // overlapping by 1 join to 3 < 4; edges that only touch end to end give no conflict.
  if (ea.UnionCollinear(eb, joined) &&
      joined.ScaledLength(1.0) - ea.ScaledLength(1.0) - eb.ScaledLength(1.0) < -kGeoEps) {
    return true;
  }
  // Neighbours meet at their shared vertex, so meeting there is no crossing. The pair (0, n − 1)
  // closes the ring.
  const bool neighbours = a + 1 >= b || (a == 0 && b == n - 1);
  if (neighbours) return false;
  CTebPunkt p;
  double t = 0.0;
  double s = 0.0;
  return ea.Intersect(eb, p) && ea.OnLine(p, t, 1) && eb.OnLine(p, s, 1);
}

}  // namespace

// Any pair of edges that overlap collinearly or cross (neighbours only by overlapping). Only edges whose
// boxes, widened by more than the tolerances of both tests allow, overlap can conflict; they are found by
// a sweep along x.
bool CTebVieleck::HasEdgeConflict(int n) const {
  std::vector<CTebGerade> edges;
  edges.reserve(static_cast<size_t>(n));
  std::vector<EdgeBox> boxes;
  boxes.reserve(static_cast<size_t>(n));
  for (int e = 0; e < n; ++e) {
    edges.push_back(LocalEdge(e));
    const CTebPunkt a = GetLocalPunkt(e);
    const CTebPunkt b = GetLocalPunkt(e + 1);
    const double scale = std::max(std::max(std::fabs(a.x), std::fabs(a.y)), std::max(std::fabs(b.x), std::fabs(b.y)));
    // The margin grows with edge length and coordinate size, so that near misses the tolerance
    // tests would accept are not filtered out.
    const double margin = 1e-5 + 2e-6 * a.DistTo(b) + 1e-9 * scale;
    boxes.push_back({std::min(a.x, b.x) - margin, std::max(a.x, b.x) + margin, std::min(a.y, b.y) - margin,
                     std::max(a.y, b.y) + margin, e});
  }
  std::sort(boxes.begin(), boxes.end(), [](const EdgeBox& l, const EdgeBox& r) { return l.xmin < r.xmin; });
  for (size_t i = 0; i < boxes.size(); ++i) {
    const EdgeBox& bi = boxes[i];
    // Boxes are sorted by xmin, so once a box starts beyond bi.xmax, no later box can overlap bi
    // in x.
    for (size_t j = i + 1; j < boxes.size() && boxes[j].xmin <= bi.xmax; ++j) {
      const EdgeBox& bj = boxes[j];
      if (bj.ymax < bi.ymin || bj.ymin > bi.ymax) continue;
      const int a = std::min(bi.edge, bj.edge);
      const int b = std::max(bi.edge, bj.edge);
      if (EdgesConflict(edges[static_cast<size_t>(a)], edges[static_cast<size_t>(b)], a, b, n)) return true;
    }
  }
  return false;
}

void CTebVieleck::Validate() {
  valid = 0;
  int n = VertexCount();
  // Too few vertices or a degenerate frame mark the polygon invalid without touching coords.
  if (IsDegenerateFrame() || n <= 2) return;
  // Repeated vertices: a vertex equal to its successor (the last one to the first) goes, until fewer than
  // three remain.
  std::vector<double> kept;
  kept.reserve(2 * static_cast<size_t>(n));
  const int original = n;
  for (int k = 0; k < original; ++k) {
    const CTebPunkt vk(coords[2 * k], coords[2 * k + 1], 0.0);
    if (n >= 3) {
      // The last vertex is compared with the first kept vertex, so a closing duplicate of vertex 0
      // goes. Example: (0,0), (0,0), (1,0), (0,1) loses its first vertex and keeps 3.
      const CTebPunkt next = k == original - 1 ? CTebPunkt(kept[0], kept[1], 0.0)
                                               : CTebPunkt(coords[2 * k + 2], coords[2 * k + 3], 0.0);
      if (vk.IsEqual(next)) {
        --n;
        continue;
      }
    }
    kept.push_back(vk.x);
    kept.push_back(vk.y);
  }
  // Removed vertices stay removed even when a later check fails.
  coords.SetSize(static_cast<INT_PTR>(kept.size()));
  std::copy(kept.begin(), kept.end(), coords.GetData());
  if (n < 3) return;
  for (double c : kept) {
    if (!std::isfinite(c)) return;
  }
  if (HasEdgeConflict(n)) return;
  const double a = SignedArea();
  if (!(std::isfinite(a) && std::fabs(a) > kGeoEps)) return;
  if (a < 0.0) {
    double* c = coords.GetData();
    // Swaps vertex i with vertex n − 1 − i; for odd n the middle vertex stays.
    for (int i = 0; i < n / 2; ++i) {
      std::swap(c[2 * i], c[2 * (n - 1 - i)]);
      std::swap(c[2 * i + 1], c[2 * (n - 1 - i) + 1]);
    }
    // An area that rounding alone made (it does not keep its size the other way round) is none.
    if (!(SignedArea() > kGeoEps)) return;
  }
  valid = 1;
}

int CTebVieleck::IsDegenerate() const { return valid == 0; }

int CTebVieleck::ContainsLocal(double x, double y) const {
  if (!valid) return 0;
  const int n = VertexCount();
  const double* c = coords.GetData();
  const CTebPunkt p(x, y, 0.0);
  for (int i = 0; i < n; ++i) {
    // A point on the segment lies within its box widened by the tolerances of OnLine; the test is skipped
    // only for points clearly outside (never for NaN).
    const int j = i + 1 < n ? i + 1 : 0;
    const double ax = c[2 * i];
    const double ay = c[2 * i + 1];
    const double bx = c[2 * j];
    const double by = c[2 * j + 1];
    const double margin = 2e-6 * (1.0 + std::fabs(bx - ax) + std::fabs(by - ay)) +
                          1e-15 * (std::fabs(ax) + std::fabs(ay) + std::fabs(x) + std::fabs(y));
    if (x < std::min(ax, bx) - margin || x > std::max(ax, bx) + margin || y < std::min(ay, by) - margin ||
        y > std::max(ay, by) + margin) {
      continue;
    }
    double t = 0.0;
    if (LocalEdge(i).OnLine(p, t, 1)) return 1;
  }
  // Quadrants around (x, y) numbered counterclockwise: 0 lower left, 1 lower right, 2 upper right,
  // 3 upper left. Points at height y count as lower.
  auto quadrant = [x, y](double vx, double vy) {
    if (vy <= y) return vx <= x ? 0 : 1;
    return vx > x ? 2 : 3;
  };
  int w = 0;
  double px = c[2 * (n - 1)];
  double py = c[2 * (n - 1) + 1];
  // Starting from the last vertex makes the first step the closing edge.
  int qp = quadrant(px, py);
  for (int i = 0; i < n; ++i) {
    const double vx = c[2 * i];
    const double vy = c[2 * i + 1];
    const int qi = quadrant(vx, vy);
    // A step of 1 is a quarter turn counterclockwise and 3 is a quarter turn clockwise. A step of
    // 2 crosses the diagonal, and the side of the crossing decides the sign. Unit square around
    // (0.5, 0.5): four steps of 1 give w = 4.
    switch (((qi - qp) % 4 + 4) % 4) {
      case 1:
        ++w;
        break;
      case 3:
        --w;
        break;
      case 2: {
        // An edge jumping to the opposite quadrant with a height difference of at most 1e-6 makes
        // the point count as outside.
        if (std::fabs(vy - py) <= kGeoEps) return 0;
        const double xs = (vx - px) * (y - py) / (vy - py) + px;
        // Exactly on the edge where it crosses height y, so it counts as inside.
        if (x == xs) return 1;
        if ((x > xs) == (vy > py)) {
          w -= 2;
        } else {
          w += 2;
        }
        break;
      }
      default:
        break;
    }
    px = vx;
    py = vy;
    qp = qi;
  }
  if (w == 4 || w == -4) return 1;
  if (w == 0) return 0;
  // w counts quarter turns. Other multiples of 4, such as ±8, count as inside; anything else
  // counts as outside.
  return w % 4 == 0 ? 1 : 0;
}

int CTebVieleck::Contains(const CTebPunkt& p) const {
  if (!valid) return 0;
  double a = 0.0;
  double b = 0.0;
  // A point for which GetUV fails counts as outside; a and b are not used further.
  if (!GetUV(p, a, b)) return 0;
  // Local z is ignored; only x and y go to the winding test.
  const CTebPunkt local = toLocal.Transform(p);
  return ContainsLocal(local.x, local.y);
}

int CTebVieleck::IsOnBoundary(const CTebPunkt& p, double* t, int) const {
  if (!valid) return 0;
  double a = 0.0;
  double b = 0.0;
  if (!GetUV(p, a, b)) return 0;
  const int n = VertexCount();
  for (int i = 0; i < n; ++i) {
    double param = 0.0;
    if (GlobalEdge(i).OnLine(p, param, 1)) {
      if (t) *t = param;
      return 1;
    }
  }
  return 0;
}

int CTebVieleck::IntersectGerade(const CTebGerade& line, CTebPunktArray& out) const {
  if (!valid || line.IsNull()) return 0;
  out.RemoveAll();
  const int n = VertexCount();
  for (int i = 0; i < n; ++i) {
    const CTebGerade edge = GlobalEdge(i);
    CTebPunkt p;
    double t = 0.0;
    // Only meeting points within an edge's extent are kept. A line through a vertex hits both
    // edges there, which the loop below merges.
    if (edge.Intersect(line, p) && edge.OnLine(p, t, 1)) out.Add(p);
  }
  // Later duplicates are removed, so each point keeps its first occurrence.
  for (INT_PTR i = 0; i < out.GetSize() - 1; ++i) {
    for (INT_PTR j = out.GetSize() - 1; j > i; --j) {
      if (out[j].IsEqual(out[i])) out.RemoveAt(j);
    }
  }
  return static_cast<int>(out.GetSize());
}

CTebPunkt CTebVieleck::GetRefPunkt() const {
  const double a = SignedArea();
  // The signed area appears in the divisor below, so both vertex orders give the same centroid.
  // Validity is not checked.
  if (!(std::fabs(a) > kGeoEps)) return CTebPunkt(0.0, 0.0, 0.0);
  const int n = VertexCount();
  const double* c = coords.GetData();
  double sx = 0.0;
  double sy = 0.0;
  for (int i = 0; i < n; ++i) {
    const int j = i + 1 < n ? i + 1 : 0;
    const double g = c[2 * i] * c[2 * j + 1] - c[2 * j] * c[2 * i + 1];
    sx += (c[2 * i] + c[2 * j]) * g;
    sy += (c[2 * i + 1] + c[2 * j + 1]) * g;
  }
  CTebPunkt centroid;
  // Unit square: sx = 2 + 1 = 3, and 3 / 6 / 1 = 0.5, so the centroid's local x is 0.5.
  ToGlobal(CTebPunkt(sx / 6 / a, sy / 6 / a, 0.0), centroid);
  return centroid;
}
