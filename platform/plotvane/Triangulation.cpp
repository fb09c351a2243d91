#include "platform/plotvane/Triangulation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <set>
#include <tuple>

namespace plotvane {

namespace {

struct P2 {
  double x, y;
};

double Cross(P2 o, P2 a, P2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The cleaned outline in the projection plane, counterclockwise; orig maps a vertex to its input point.
struct Outline {
  std::vector<P2> p;
  std::vector<size_t> orig;
};

// Drops repeated points and points whose edges lie on one line until none is left; empty when fewer than
// three points remain. Linear: each removal re-examines only the two neighbours.
Outline Clean(const std::vector<P2>& pts) {
  const size_t n = pts.size();
  std::vector<size_t> prev(n), next(n);
  std::vector<bool> alive(n, true);
  for (size_t i = 0; i < n; ++i) {
    prev[i] = (i + n - 1) % n;
    next[i] = (i + 1) % n;
  }
  auto redundant = [&](size_t v) {
    const P2 a = pts[prev[v]], b = pts[v], c = pts[next[v]];
    const double ux = b.x - a.x, uy = b.y - a.y, wx = c.x - b.x, wy = c.y - b.y;
    if ((ux == 0 && uy == 0) || (wx == 0 && wy == 0)) return true;
    const double cr = ux * wy - uy * wx;
    constexpr double kSine = 1e-6;
    return cr * cr <= kSine * kSine * (ux * ux + uy * uy) * (wx * wx + wy * wy);
  };
  size_t count = n;
  std::vector<size_t> work(n);
  for (size_t i = 0; i < n; ++i) work[i] = n - 1 - i;
  while (!work.empty() && count >= 3) {
    const size_t v = work.back();
    work.pop_back();
    if (!alive[v] || !redundant(v)) continue;
    alive[v] = false;
    --count;
    next[prev[v]] = next[v];
    prev[next[v]] = prev[v];
    work.push_back(prev[v]);
    work.push_back(next[v]);
  }
  Outline out;
  if (count < 3) return out;
  out.p.reserve(count);
  out.orig.reserve(count);
  size_t start = 0;
  while (!alive[start]) ++start;
  size_t v = start;
  do {
    out.p.push_back(pts[v]);
    out.orig.push_back(v);
    v = next[v];
  } while (v != start);
  return out;
}

// Splits a counterclockwise outline into y-monotone pieces by a sweep from the top and triangulates each.
class MonotoneTriangulator {
 public:
  explicit MonotoneTriangulator(const std::vector<P2>& p) : p_(p), n_(p.size()) {}

  // Triangles as vertex triples, counterclockwise; false when the pieces did not close (a crossing outline).
  bool Run(std::vector<std::array<size_t, 3>>& tris) {
    diagonals_.reserve(n_);
    tris_.reserve(n_ - 2);
    AddDiagonals();
    const bool closed = SplitAndTriangulate();
    tris = std::move(tris_);
    return closed;
  }

 private:
  enum class Kind { Start, Split, End, Merge, Regular };

  const std::vector<P2>& p_;
  const size_t n_;
  std::vector<std::pair<size_t, size_t>> diagonals_;
  std::vector<std::array<size_t, 3>> tris_;

  size_t Next(size_t v) const { return v + 1 == n_ ? 0 : v + 1; }
  size_t Prev(size_t v) const { return v == 0 ? n_ - 1 : v - 1; }

  // Sweep order: higher y first, then lower x, then index (a strict total order even for touching points).
  bool Above(size_t a, size_t b) const {
    if (p_[a].y != p_[b].y) return p_[a].y > p_[b].y;
    if (p_[a].x != p_[b].x) return p_[a].x < p_[b].x;
    return a < b;
  }

  Kind KindOf(size_t v) const {
    const size_t a = Prev(v), b = Next(v);
    const bool convex = Cross(p_[a], p_[v], p_[b]) > 0;
    if (Above(v, a) && Above(v, b)) return convex ? Kind::Start : Kind::Split;
    if (Above(a, v) && Above(b, v)) return convex ? Kind::End : Kind::Merge;
    return Kind::Regular;
  }

  // The sweep status holds the edges (v, v + 1) that run downwards with the interior to their right, ordered
  // left to right along the sweep line. kProbe stands for the current vertex in look-ups.
  static constexpr size_t kProbe = static_cast<size_t>(-1);
  struct EdgeLess {
    const MonotoneTriangulator* t;
    const size_t* probe;
    // Whether point q lies left of edge e (on it counts as right of it).
    bool PointLeft(size_t q, size_t e) const {
      return Cross(t->p_[e], t->p_[t->Next(e)], t->p_[q]) < 0;
    }
    bool PointOn(size_t q, size_t e) const {
      return Cross(t->p_[e], t->p_[t->Next(e)], t->p_[q]) == 0;
    }
    bool operator()(size_t a, size_t b) const {
      if (a == b) return false;
      if (a == kProbe) return PointLeft(*probe, b);
      if (b == kProbe) return !PointLeft(*probe, a);
      // Test the edge that entered later against the other one, at its top point (then its bottom point).
      if (!t->Above(a, b)) {
        if (!PointOn(a, b)) return PointLeft(a, b);
        return PointLeft(t->Next(a), b);
      }
      if (!PointOn(b, a)) return !PointLeft(b, a);
      return !PointLeft(t->Next(b), a);
    }
  };
  using Status = std::set<size_t, EdgeLess>;

  void AddDiagonals() {
    std::vector<size_t> order(n_);
    for (size_t i = 0; i < n_; ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return Above(a, b); });
    std::vector<Kind> kind(n_);
    for (size_t v = 0; v < n_; ++v) kind[v] = KindOf(v);

    size_t probe = 0;
    Status status(EdgeLess{this, &probe});
    std::vector<Status::iterator> where(n_, status.end());
    std::vector<size_t> helper(n_, 0);

    auto insert = [&](size_t e) {
      auto [it, fresh] = status.insert(e);
      if (fresh) where[e] = it;
      helper[e] = e;
    };
    // Ends edge e at v: a diagonal to its helper when that is a merge vertex.
    auto finish = [&](size_t e, size_t v) {
      if (where[e] == status.end()) return;  // not in the status: a self-intersecting outline
      if (kind[helper[e]] == Kind::Merge) diagonals_.emplace_back(v, helper[e]);
      status.erase(where[e]);
      where[e] = status.end();
    };
    // The edge directly left of v, or none.
    auto leftOf = [&](size_t v) -> size_t {
      probe = v;
      auto it = status.lower_bound(kProbe);
      if (it == status.begin()) return kProbe;
      return *std::prev(it);
    };

    for (size_t v : order) {
      switch (kind[v]) {
        case Kind::Start:
          insert(v);
          break;
        case Kind::End:
          finish(Prev(v), v);
          break;
        case Kind::Split: {
          const size_t e = leftOf(v);
          if (e != kProbe) {
            diagonals_.emplace_back(v, helper[e]);
            helper[e] = v;
          }
          insert(v);
          break;
        }
        case Kind::Merge: {
          finish(Prev(v), v);
          const size_t e = leftOf(v);
          if (e != kProbe) {
            if (kind[helper[e]] == Kind::Merge) diagonals_.emplace_back(v, helper[e]);
            helper[e] = v;
          }
          break;
        }
        case Kind::Regular:
          if (Above(Prev(v), v)) {  // interior to the right: the outline runs downwards here
            finish(Prev(v), v);
            insert(v);
          } else {
            const size_t e = leftOf(v);
            if (e != kProbe) {
              if (kind[helper[e]] == Kind::Merge) diagonals_.emplace_back(v, helper[e]);
              helper[e] = v;
            }
          }
          break;
      }
    }
  }

  // Walks the faces that the outline's edges and the diagonals bound (each to the left of its edges) and
  // triangulates each.
  bool SplitAndTriangulate() {
    // Outgoing half-edges per vertex, counterclockwise by direction (compressed rows).
    std::vector<size_t> first(n_ + 1, 0);
    for (size_t v = 0; v < n_; ++v) ++first[v + 1];
    for (auto [a, b] : diagonals_) {
      if (a == b) continue;
      ++first[a + 1];
      ++first[b + 1];
    }
    for (size_t v = 0; v < n_; ++v) first[v + 1] += first[v];
    std::vector<size_t> to(first[n_]);
    std::vector<size_t> fill(first.begin(), first.end() - 1);
    for (size_t v = 0; v < n_; ++v) to[fill[v]++] = Next(v);
    for (auto [a, b] : diagonals_) {
      if (a == b) continue;
      to[fill[a]++] = b;
      to[fill[b]++] = a;
    }
    auto half = [](P2 d) { return d.y > 0 || (d.y == 0 && d.x > 0) ? 0 : 1; };
    auto angleLess = [&](P2 a, P2 b) {
      if (half(a) != half(b)) return half(a) < half(b);
      return a.x * b.y - a.y * b.x > 0;
    };
    auto dir = [&](size_t from, size_t target) {
      return P2{p_[target].x - p_[from].x, p_[target].y - p_[from].y};
    };
    for (size_t v = 0; v < n_; ++v) {
      std::sort(to.begin() + first[v], to.begin() + first[v + 1],
                [&](size_t a, size_t b) { return angleLess(dir(v, a), dir(v, b)); });
    }
    // Arriving at v from u, the face continues along the first outgoing edge clockwise from the way back.
    auto nextHalf = [&](size_t u, size_t v) -> size_t {
      const P2 back = dir(v, u);
      auto b = to.begin() + first[v], e = to.begin() + first[v + 1];
      auto it = std::lower_bound(b, e, back, [&](size_t w, P2 d) { return angleLess(dir(v, w), d); });
      if (it == b) it = e;
      return static_cast<size_t>(std::prev(it) - to.begin());
    };
    std::vector<size_t> from(to.size());
    for (size_t v = 0; v < n_; ++v)
      for (size_t h = first[v]; h < first[v + 1]; ++h) from[h] = v;

    std::vector<bool> seen(to.size(), false);
    std::vector<size_t> face;
    face.reserve(n_);
    for (size_t h0 = 0; h0 < to.size(); ++h0) {
      if (seen[h0]) continue;
      face.clear();
      size_t h = h0;
      bool closed = false;
      while (!seen[h]) {
        seen[h] = true;
        face.push_back(from[h]);
        h = nextHalf(from[h], to[h]);
        if (h == h0) {
          closed = true;
          break;
        }
      }
      if (!closed) return false;
      if (face.size() >= 3) TriangulateMonotone(face);
    }
    return true;
  }

  void Emit(size_t a, size_t b, size_t c) {
    const double cr = Cross(p_[a], p_[b], p_[c]);
    if (cr > 0) tris_.push_back({a, b, c});
    else if (cr < 0) tris_.push_back({a, c, b});
  }

  // The stack walk over a y-monotone counterclockwise face: linear after the sort of its vertices.
  void TriangulateMonotone(const std::vector<size_t>& face) {
    const size_t k = face.size();
    if (k == 3) {
      Emit(face[0], face[1], face[2]);
      return;
    }
    size_t top = 0, bottom = 0;
    for (size_t i = 1; i < k; ++i) {
      if (Above(face[i], face[top])) top = i;
      if (Above(face[bottom], face[i])) bottom = i;
    }
    // Walking counterclockwise from the top runs down the left chain, on from the bottom up the right one:
    // merged, the two give the vertices in sweep order (a permutation of them for any face).
    std::vector<std::pair<size_t, bool>> u;  // vertex, on the left chain
    u.reserve(k);
    size_t l = top, r = (top + k - 1) % k;
    while (u.size() < k) {
      const bool takeLeft = l != bottom && (r == bottom || Above(face[l], face[r]));
      if (takeLeft) {
        u.emplace_back(face[l], true);
        l = (l + 1) % k;
      } else {
        u.emplace_back(face[r], r == bottom);
        r = (r + k - 1) % k;
      }
    }

    std::vector<std::pair<size_t, bool>> stack{u[0], u[1]};
    for (size_t j = 2; j + 1 < k; ++j) {
      const auto cur = u[j];
      if (cur.second != stack.back().second) {
        for (size_t i = 0; i + 1 < stack.size(); ++i) Emit(cur.first, stack[i].first, stack[i + 1].first);
        stack = {u[j - 1], cur};
      } else {
        auto last = stack.back();
        stack.pop_back();
        while (!stack.empty()) {
          const size_t a = last.first, b = stack.back().first, c = cur.first;
          const double turn = cur.second ? Cross(p_[b], p_[a], p_[c]) : Cross(p_[c], p_[a], p_[b]);
          if (turn <= 0) break;
          Emit(b, a, c);
          last = stack.back();
          stack.pop_back();
        }
        stack.push_back(last);
        stack.push_back(cur);
      }
    }
    const size_t lastVertex = u[k - 1].first;
    for (size_t i = 0; i + 1 < stack.size(); ++i) Emit(lastVertex, stack[i].first, stack[i + 1].first);
  }
};

size_t DistinctPoints(std::span<const float> xyz, size_t n) {
  std::vector<std::tuple<float, float, float>> pts(n);
  for (size_t i = 0; i < n; ++i) pts[i] = {xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]};
  std::sort(pts.begin(), pts.end());
  return static_cast<size_t>(std::unique(pts.begin(), pts.end()) - pts.begin());
}

}  // namespace

Triangulation TriangulatePolygon(std::span<const float> xyz) {
  Triangulation result;
  const size_t n = xyz.size() / 3;
  for (size_t i = 0; i < 3 * n; ++i) {
    if (!std::isfinite(xyz[i])) {
      result.error = TriangulationError::NonFinite;
      return result;
    }
  }
  // Newell normal; the projection drops its largest component's axis.
  double nx = 0, ny = 0, nz = 0;
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    const double x0 = xyz[3 * i], y0 = xyz[3 * i + 1], z0 = xyz[3 * i + 2];
    const double x1 = xyz[3 * j], y1 = xyz[3 * j + 1], z1 = xyz[3 * j + 2];
    nx += (y0 - y1) * (z0 + z1);
    ny += (z0 - z1) * (x0 + x1);
    nz += (x0 - x1) * (y0 + y1);
  }
  int u = 0, v = 1;  // axes kept
  if (std::fabs(nx) > std::fabs(ny) && std::fabs(nx) > std::fabs(nz)) {
    u = 1, v = 2;
  } else if (std::fabs(ny) > std::fabs(nz)) {
    u = 2, v = 0;
  }
  std::vector<P2> pts(n);
  for (size_t i = 0; i < n; ++i) pts[i] = {xyz[3 * i + u], xyz[3 * i + v]};

  Outline outline = n >= 3 ? Clean(pts) : Outline{};
  double area2 = 0;
  for (size_t i = 0, m = outline.p.size(); i < m; ++i) {
    const P2 a = outline.p[i], b = outline.p[(i + 1) % m];
    area2 += Cross(outline.p[0], a, b);
  }
  if (outline.p.size() < 3 || area2 == 0) {
    result.error = DistinctPoints(xyz, n) < 3 ? TriangulationError::TooFewPoints : TriangulationError::NoArea;
    return result;
  }
  // A clockwise outline is mirrored for the sweep: the triangles, counterclockwise there, then keep the
  // outline's winding.
  if (area2 < 0) {
    for (P2& p : outline.p) p.x = -p.x;
  }
  // A simple outline gives m - 2 triangles covering its area; anything else means that it crosses itself.
  std::vector<std::array<size_t, 3>> tris;
  const bool closed = MonotoneTriangulator(outline.p).Run(tris);
  double sum2 = 0;
  for (const auto& t : tris) sum2 += Cross(outline.p[t[0]], outline.p[t[1]], outline.p[t[2]]);
  const double area = std::fabs(area2);
  if (!closed || tris.size() + 2 != outline.p.size() || std::fabs(sum2 - area) > 1e-7 * area) {
    result.error = TriangulationError::SelfIntersecting;
    return result;
  }
  result.triangles.reserve(9 * tris.size());
  for (const auto& t : tris) {
    for (size_t c : t) {
      const size_t o = outline.orig[c];
      result.triangles.insert(result.triangles.end(), xyz.begin() + 3 * o, xyz.begin() + 3 * o + 3);
    }
  }
  return result;
}

const char* TriangulationErrorText(TriangulationError error) {
  switch (error) {
    case TriangulationError::None: return "";
    case TriangulationError::NonFinite: return "a coordinate is not a finite number";
    case TriangulationError::TooFewPoints: return "fewer than three distinct points";
    case TriangulationError::NoArea: return "the points enclose no area";
    case TriangulationError::SelfIntersecting: return "the outline crosses itself";
  }
  return "";
}

}  // namespace plotvane
