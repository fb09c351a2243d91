#include "platform/plotvane/PaintOrder3D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "platform/plotvane/Triangulation.h"

namespace plotvane {

namespace {

struct Plane {
  P3 n{0, 0, 0};  // unit normal
  double d = 0;
  double Distance(const P3& p) const { return Dot(n, p) - d; }
};

// Where points lie against a plane: bits of the front and the back side; 0 is on the plane.
constexpr int kFront = 1, kBack = 2, kBoth = 3;

// Candidate faces tried for a partitioning plane, and the faces each candidate is tried against.
constexpr size_t kCandidates = 6;
constexpr size_t kSamples = 128;
// A cut costs this many faces of imbalance between the two sides.
constexpr int64_t kCutCost = 8;

struct Node {
  enum class Kind { Split, Group, Sorted };
  Kind kind = Kind::Group;
  Plane plane;
  // Split: the faces and lines on the plane. Group: the faces of one group (or none) and the lines of the cell.
  // Sorted: what the cell holds, painted by depth.
  std::vector<uint32_t> faces, lines;
  int32_t front = -1, back = -1;
};

class Partition {
 public:
  Partition(const std::vector<Shape3D>& shapes, P3 toward) : shapes_(shapes), toward_(toward) {}

  std::vector<Piece3D> Run() {
    SetTolerance();
    std::vector<uint32_t> faces, lines;
    for (uint32_t i = 0; i < shapes_.size(); ++i) AddShape(i, faces, lines);
    const double n = static_cast<double>(faces.size());
    budget_ = static_cast<int64_t>(24 * n * (std::log2(n + 2) + 1)) + 200000;
    maxPieces_ = 8 * pieces_.size() + 100000;
    nodes_.emplace_back();
    Build(std::move(faces));
    for (uint32_t line : lines) Insert(line);
    return Paint();
  }

 private:
  // ---- Pieces ----

  void SetTolerance() {
    P3 lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
    double size = 0;
    for (const Shape3D& s : shapes_)
      for (const P3& p : s.pts)
        for (int k = 0; k < 3; ++k) {
          lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
          size = std::max(size, std::fabs(p[k]));
        }
    for (int k = 0; k < 3; ++k)
      if (hi[k] >= lo[k]) size = std::max(size, hi[k] - lo[k]);
    eps_ = size > 0 && std::isfinite(size) ? size * kFloatRounding : 1e-300;
    area_ = eps_ * eps_;
  }

  uint32_t NewPiece(std::vector<P3> pts, std::vector<bool> outline, uint32_t shape, bool face, const Plane& plane,
                    int32_t group) {
    pieces_.push_back(Piece3D{std::move(pts), std::move(outline), shape, face});
    planes_.push_back(plane);
    groups_.push_back(group);
    return static_cast<uint32_t>(pieces_.size() - 1);
  }

  uint32_t NewLine(std::vector<P3> pts, uint32_t shape) { return NewPiece(std::move(pts), {}, shape, false, {}, -1); }

  // A face that encloses no area, as its closed outline.
  uint32_t NewOutline(uint32_t shape) {
    std::vector<P3> closed = shapes_[shape].pts;
    closed.push_back(closed.front());
    return NewLine(std::move(closed), shape);
  }

  // The plane of a polygon; false when it encloses no area.
  bool PlaneOf(const std::vector<P3>& pts, Plane& plane) const {
    const P3 nn = NewellNormal(pts);
    const double len = Norm(nn);
    if (!(len > area_) || !std::isfinite(len)) return false;
    P3 c{0, 0, 0};
    for (const P3& p : pts) c = Add(c, p);
    plane.n = Mul(nn, 1 / len);
    plane.d = Dot(plane.n, Mul(c, 1.0 / static_cast<double>(pts.size())));
    return true;
  }

  bool FlatAndConvex(const std::vector<P3>& pts, const Plane& plane) const {
    const size_t n = pts.size();
    for (const P3& p : pts)
      if (std::fabs(plane.Distance(p)) > eps_) return false;
    for (size_t i = 0; i < n; ++i) {
      const P3 u = Sub(pts[(i + 1) % n], pts[i]), w = Sub(pts[(i + 2) % n], pts[(i + 1) % n]);
      if (Dot(Cross(u, w), plane.n) < -eps_ * Norm(Add(u, w))) return false;  // a corner turning back
    }
    return true;
  }

  void AddShape(uint32_t index, std::vector<uint32_t>& faces, std::vector<uint32_t>& lines) {
    const Shape3D& s = shapes_[index];
    if (!s.face || s.pts.size() < 3) {
      if (s.pts.size() >= 2) lines.push_back(NewLine(s.pts, index));
      return;
    }
    Plane plane;
    if (!PlaneOf(s.pts, plane)) {
      lines.push_back(NewOutline(index));
      return;
    }
    if (s.group >= 0 && s.cap) {
      if (caps_.size() <= size_t(s.group)) caps_.resize(size_t(s.group) + 1);
      caps_[size_t(s.group)].push_back(plane);
    }
    if (FlatAndConvex(s.pts, plane)) {
      faces.push_back(NewPiece(s.pts, std::vector<bool>(s.pts.size(), true), index, true, plane, s.group));
      return;
    }
    const size_t before = faces.size();
    AddTriangles(index, faces);
    if (faces.size() == before) lines.push_back(NewOutline(index));  // only slivers
  }

  // A concave or non-planar face as triangles of its own points; one that cannot be triangulated (it crosses
  // itself) as a fan of triangles about its first point.
  void AddTriangles(uint32_t index, std::vector<uint32_t>& faces) {
    const std::vector<P3>& pts = shapes_[index].pts;
    const size_t n = pts.size();
    std::vector<float> xyz;
    xyz.reserve(3 * n);
    for (const P3& p : pts)
      for (double v : p) xyz.push_back(static_cast<float>(v));
    Triangulation t = TriangulatePolygon(xyz);
    if (t.error != TriangulationError::None || t.triangles.empty()) {
      t.triangles.clear();
      for (size_t i = 1; i + 1 < n; ++i)
        for (size_t c : {size_t(0), i, i + 1}) t.triangles.insert(t.triangles.end(), &xyz[3 * c], &xyz[3 * c + 3]);
    }
    // The triangles hold the input's floats bit for bit: each corner is found again among the points.
    auto key = [](const float* f) {
      uint32_t b[3];
      std::memcpy(b, f, sizeof b);
      return uint64_t(b[0]) ^ (uint64_t(b[1]) << 21) ^ (uint64_t(b[2]) << 42);
    };
    std::unordered_multimap<uint64_t, size_t> where;
    where.reserve(n);
    for (size_t i = 0; i < n; ++i) where.emplace(key(&xyz[3 * i]), i);
    auto find = [&](const float* f) -> size_t {
      auto range = where.equal_range(key(f));
      size_t best = n;
      for (auto it = range.first; it != range.second; ++it)
        if (std::memcmp(&xyz[3 * it->second], f, 3 * sizeof(float)) == 0) best = std::min(best, it->second);
      return best;
    };
    for (size_t k = 0; k + 9 <= t.triangles.size(); k += 9) {
      const size_t c[3] = {find(&t.triangles[k]), find(&t.triangles[k + 3]), find(&t.triangles[k + 6])};
      if (c[0] == n || c[1] == n || c[2] == n) continue;
      std::vector<P3> tri{pts[c[0]], pts[c[1]], pts[c[2]]};
      Plane plane;
      if (!PlaneOf(tri, plane)) continue;
      std::vector<bool> outline(3);
      for (int e = 0; e < 3; ++e) outline[e] = OnOutline(pts, c[e], c[(e + 1) % 3]);
      faces.push_back(NewPiece(std::move(tri), std::move(outline), index, true, plane, shapes_[index].group));
    }
  }

  // Whether the segment between points a and b of an outline runs along the outline: they are neighbours, or
  // the few points between them (one way round) lie on the segment.
  bool OnOutline(const std::vector<P3>& pts, size_t a, size_t b) const {
    const size_t n = pts.size();
    constexpr size_t kGap = 8;
    for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
      const size_t steps = (to + n - from) % n;
      if (steps == 0 || steps > kGap) continue;
      const P3 u = Sub(pts[to], pts[from]);
      const double len = Norm(u);
      bool along = true;
      for (size_t k = 1; k < steps && along; ++k) {
        const P3 w = Sub(pts[(from + k) % n], pts[from]);
        along = Norm(Cross(u, w)) <= eps_ * len && Dot(u, w) >= 0 && Dot(u, w) <= len * len;
      }
      if (along) return true;
    }
    return false;
  }

  int Classify(uint32_t piece, const Plane& plane) const {
    int side = 0;
    for (const P3& p : pieces_[piece].pts) {
      const double d = plane.Distance(p);
      if (d > eps_) {
        side |= kFront;
      } else if (d < -eps_) {
        side |= kBack;
      }
      if (side == kBoth) break;
    }
    return side;
  }

  int SideOf(double d) const { return d > eps_ ? 1 : (d < -eps_ ? -1 : 0); }

  // Cuts a convex face by the plane into its front and back parts (either may come out empty: -1).
  std::pair<int64_t, int64_t> SplitFace(uint32_t piece, const Plane& plane) {
    const std::vector<P3> pts = pieces_[piece].pts;
    const std::vector<bool> outline = pieces_[piece].outline;
    const size_t n = pts.size();
    std::vector<double> dist(n);
    std::vector<int> side(n);
    for (size_t i = 0; i < n; ++i) {
      dist[i] = plane.Distance(pts[i]);
      side[i] = SideOf(dist[i]);
    }
    std::vector<P3> fp, bp;
    std::vector<bool> fo, bo;
    for (size_t i = 0; i < n; ++i) {
      const size_t j = (i + 1) % n;
      const bool edge = outline[i];
      if (side[i] == 0) {
        fp.push_back(pts[i]), fo.push_back(side[j] >= 0 && edge);
        bp.push_back(pts[i]), bo.push_back(side[j] <= 0 && edge);
      } else if (side[i] > 0) {
        fp.push_back(pts[i]), fo.push_back(edge);
      } else {
        bp.push_back(pts[i]), bo.push_back(edge);
      }
      if (side[i] * side[j] < 0) {
        const P3 x = Add(pts[i], Mul(Sub(pts[j], pts[i]), dist[i] / (dist[i] - dist[j])));
        // The part being left goes on along the cut, the part being entered along the edge.
        fp.push_back(x), fo.push_back(side[i] < 0 && edge);
        bp.push_back(x), bo.push_back(side[i] > 0 && edge);
      }
    }
    const uint32_t shape = pieces_[piece].shape;
    const Plane own = planes_[piece];
    const int32_t group = groups_[piece];
    auto make = [&](std::vector<P3>& p, std::vector<bool>& o) -> int64_t {
      return p.size() < 3 ? -1 : NewPiece(std::move(p), std::move(o), shape, true, own, group);
    };
    const int64_t f = make(fp, fo);
    const int64_t b = make(bp, bo);
    return {f, b};
  }

  // Cuts a polyline at the plane into runs, each wholly on one side or on the plane.
  std::vector<std::pair<int, uint32_t>> SplitLine(uint32_t piece, const Plane& plane) {
    const std::vector<P3> pts = pieces_[piece].pts;
    const uint32_t shape = pieces_[piece].shape;
    std::vector<std::pair<int, uint32_t>> runs;
    std::vector<P3> run{pts[0]};
    int runSide = 2;  // not yet known
    auto flush = [&](const P3& next) {
      if (run.size() >= 2) runs.emplace_back(runSide, NewLine(std::move(run), shape));
      run = {next};
    };
    auto segment = [&](const P3& a, const P3& b, int s) {
      if (runSide != 2 && s != runSide) flush(a);
      runSide = s;
      run.push_back(b);
    };
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      const double da = plane.Distance(pts[i]), db = plane.Distance(pts[i + 1]);
      const int sa = SideOf(da), sb = SideOf(db);
      if (sa * sb < 0) {
        const P3 x = Add(pts[i], Mul(Sub(pts[i + 1], pts[i]), da / (da - db)));
        segment(pts[i], x, sa);
        segment(x, pts[i + 1], sb);
      } else {
        segment(pts[i], pts[i + 1], sa != 0 ? sa : sb);
      }
    }
    flush(pts.back());
    return runs;
  }

  // ---- The partition ----

  // Past the budget of steps or pieces, nothing is partitioned or cut any more: cells are painted by depth and a
  // line that crosses a plane is painted with that plane's faces.
  bool Spent() const { return work_ > budget_ || pieces_.size() > maxPieces_; }

  bool OneGroup(const std::vector<uint32_t>& set) const {
    const int32_t g = groups_[set.front()];
    if (g < 0) return false;
    for (uint32_t f : set)
      if (groups_[f] != g) return false;
    return true;
  }

  // The plane that parts the set best: few cuts, sides of like size. Candidates are faces spread over the set
  // and the end faces of their solids; the latter only when faces lie wholly on either side. Either way both
  // parts come out smaller than the set: a face's own plane takes at least the face out of it.
  Plane Choose(const std::vector<uint32_t>& set) {
    const size_t m = set.size();
    struct Candidate {
      Plane plane;
      bool mustPart;
    };
    std::vector<Candidate> candidates;
    const size_t k = std::min(kCandidates, m);
    for (size_t i = 0; i < k; ++i) {
      const uint32_t f = set[i * m / k];
      candidates.push_back({planes_[f], false});
      const int32_t g = groups_[f];
      if (g >= 0 && size_t(g) < caps_.size())
        for (const Plane& p : caps_[size_t(g)]) candidates.push_back({p, true});
    }
    if (m <= 2) return candidates.front().plane;
    const size_t stride = std::max<size_t>(1, m / kSamples);
    int64_t best = INT64_MAX;
    Plane chosen = candidates.front().plane;
    for (const Candidate& c : candidates) {
      int64_t front = 0, back = 0, cuts = 0;
      for (size_t i = 0; i < m; i += stride) {
        const int side = Classify(set[i], c.plane);
        front += side == kFront;
        back += side == kBack;
        cuts += side == kBoth;
        ++work_;
      }
      if (c.mustPart && (front == 0 || back == 0)) continue;
      const int64_t score = kCutCost * cuts + std::abs(front - back);
      if (score < best) best = score, chosen = c.plane;
    }
    return chosen;
  }

  void Build(std::vector<uint32_t> all) {
    std::vector<std::pair<int32_t, std::vector<uint32_t>>> stack;
    stack.emplace_back(0, std::move(all));
    while (!stack.empty()) {
      auto [index, set] = std::move(stack.back());
      stack.pop_back();
      if (set.empty()) continue;
      if (OneGroup(set) || Spent()) {
        nodes_[size_t(index)].kind = OneGroup(set) ? Node::Kind::Group : Node::Kind::Sorted;
        nodes_[size_t(index)].faces = std::move(set);
        continue;
      }
      const Plane plane = Choose(set);
      std::vector<uint32_t> on, front, back;
      for (uint32_t f : set) {
        const int side = Classify(f, plane);
        if (side == 0) {
          on.push_back(f);
        } else if (side == kFront) {
          front.push_back(f);
        } else if (side == kBack) {
          back.push_back(f);
        } else {
          const auto [a, b] = SplitFace(f, plane);
          if (a >= 0) front.push_back(uint32_t(a));
          if (b >= 0) back.push_back(uint32_t(b));
        }
      }
      work_ += static_cast<int64_t>(set.size());
      Node& node = nodes_[size_t(index)];
      node.kind = Node::Kind::Split;
      node.plane = plane;
      node.faces = std::move(on);
      if (!front.empty()) stack.emplace_back(Child(index, true), std::move(front));
      if (!back.empty()) stack.emplace_back(Child(index, false), std::move(back));
    }
  }

  int32_t NewNode() {
    nodes_.emplace_back();
    return static_cast<int32_t>(nodes_.size() - 1);
  }

  int32_t Child(int32_t index, bool front) {
    int32_t child = front ? nodes_[size_t(index)].front : nodes_[size_t(index)].back;
    if (child >= 0) return child;
    child = NewNode();
    (front ? nodes_[size_t(index)].front : nodes_[size_t(index)].back) = child;
    return child;
  }

  // Lines follow the partition down to the node whose plane holds them or to a cell.
  void Insert(uint32_t line) {
    std::vector<std::pair<int32_t, uint32_t>> stack{{0, line}};
    while (!stack.empty()) {
      const auto [index, piece] = stack.back();
      stack.pop_back();
      if (nodes_[size_t(index)].kind != Node::Kind::Split) {
        nodes_[size_t(index)].lines.push_back(piece);
        continue;
      }
      const Plane plane = nodes_[size_t(index)].plane;
      ++work_;
      const int side = Classify(piece, plane);
      if (side == 0 || (side == kBoth && Spent())) {
        nodes_[size_t(index)].lines.push_back(piece);
      } else if (side != kBoth) {
        stack.emplace_back(Child(index, side == kFront), piece);
      } else {
        for (const auto& [s, run] : SplitLine(piece, plane)) {
          if (s == 0) {
            nodes_[size_t(index)].lines.push_back(run);
          } else {
            stack.emplace_back(Child(index, s > 0), run);
          }
        }
      }
    }
  }

  // ---- Painting ----

  double Depth(uint32_t piece) const {
    const std::vector<P3>& pts = pieces_[piece].pts;
    double d = 0;
    for (const P3& p : pts) d += Dot(p, toward_);
    return d / static_cast<double>(pts.size());
  }

  void Emit(uint32_t piece, std::vector<Piece3D>& out) { out.push_back(std::move(pieces_[piece])); }

  // A group's faces with the cell's lines: a line goes right after the first face (in the order the faces come)
  // whose plane it lies on or in front of; lines behind every face come first. The faces face the viewer.
  void EmitGroup(Node& node, std::vector<Piece3D>& out) {
    std::vector<uint32_t> behind = std::move(node.lines);
    std::vector<std::vector<uint32_t>> after(node.faces.size());
    for (size_t i = 0; i < node.faces.size() && !behind.empty(); ++i) {
      Plane plane = planes_[node.faces[i]];
      if (Dot(plane.n, toward_) < 0) plane.n = Mul(plane.n, -1), plane.d = -plane.d;
      std::vector<uint32_t> still;
      for (uint32_t line : behind) {
        ++work_;
        const int side = Classify(line, plane);
        if (side != kBoth || Spent()) {
          (side == kBack ? still : after[i]).push_back(line);
          continue;
        }
        for (const auto& [s, run] : SplitLine(line, plane)) (s < 0 ? still : after[i]).push_back(run);
      }
      behind = std::move(still);
    }
    for (uint32_t line : behind) Emit(line, out);
    for (size_t i = node.faces.size(); i-- > 0;) {
      Emit(node.faces[i], out);
      for (uint32_t line : after[i]) Emit(line, out);
    }
  }

  void EmitSorted(Node& node, std::vector<Piece3D>& out) {
    std::vector<std::pair<double, uint32_t>> all;
    for (uint32_t f : node.faces) all.emplace_back(Depth(f), f);
    for (uint32_t l : node.lines) all.emplace_back(Depth(l), l);
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [depth, piece] : all) Emit(piece, out);
  }

  std::vector<Piece3D> Paint() {
    std::vector<Piece3D> out;
    out.reserve(pieces_.size());
    // Faces on one plane in the order they were drawn.
    auto byShape = [&](uint32_t a, uint32_t b) {
      return pieces_[a].shape != pieces_[b].shape ? pieces_[a].shape < pieces_[b].shape : a < b;
    };
    std::vector<std::pair<int32_t, bool>> stack{{0, false}};  // node, and whether to paint its own plane now
    while (!stack.empty()) {
      const auto [index, own] = stack.back();
      stack.pop_back();
      if (index < 0) continue;
      Node& node = nodes_[size_t(index)];
      if (node.kind == Node::Kind::Group) {
        std::sort(node.faces.begin(), node.faces.end(), byShape);
        EmitGroup(node, out);
      } else if (node.kind == Node::Kind::Sorted) {
        EmitSorted(node, out);
      } else if (own) {
        std::sort(node.faces.begin(), node.faces.end(), byShape);
        for (uint32_t f : node.faces) Emit(f, out);
        for (uint32_t l : node.lines) Emit(l, out);
      } else {
        const bool viewerInFront = Dot(node.plane.n, toward_) >= 0;
        const int32_t near = viewerInFront ? node.front : node.back, far = viewerInFront ? node.back : node.front;
        stack.emplace_back(near, false);
        stack.emplace_back(index, true);
        stack.emplace_back(far, false);
      }
    }
    return out;
  }

  const std::vector<Shape3D>& shapes_;
  const P3 toward_;
  double eps_ = 0, area_ = 0;
  std::vector<Piece3D> pieces_;
  std::vector<Plane> planes_;    // of each face piece
  std::vector<int32_t> groups_;  // of each piece
  std::vector<std::vector<Plane>> caps_;  // the end faces' planes of each group
  std::vector<Node> nodes_;
  int64_t work_ = 0, budget_ = 0;
  size_t maxPieces_ = 0;
};

}  // namespace

std::vector<Piece3D> PaintOrder(const std::vector<Shape3D>& shapes, P3 toward) {
  return Partition(shapes, toward).Run();
}

}  // namespace plotvane
