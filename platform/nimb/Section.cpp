#include "platform/nimb/detail/Section.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/nimb/detail/Geometry.h"

namespace nimb::detail {
namespace {

Pt Sub(Pt a, Pt b) { return {a.y - b.y, a.z - b.z}; }
Pt Add(Pt a, Pt b) { return {a.y + b.y, a.z + b.z}; }
Pt Mul(Pt a, double s) { return {a.y * s, a.z * s}; }
double Dot(Pt a, Pt b) { return a.y * b.y + a.z * b.z; }
double Cross(Pt a, Pt b) { return a.y * b.z - a.z * b.y; }
double Len(Pt a) { return std::hypot(a.y, a.z); }
double Dist(Pt a, Pt b) { return Len(Sub(a, b)); }

// Distance of p from the segment a-b and the parameter of its nearest point.
double SegDist(Pt p, Pt a, Pt b, double* param) {
  const Pt d = Sub(b, a);
  const double l2 = Dot(d, d);
  double t = l2 > 0 ? Dot(Sub(p, a), d) / l2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  if (param) *param = t;
  return Dist(p, Add(a, Mul(d, t)));
}

// A wall with its geometry.
struct Wall {
  size_t index = 0;  // into the caller's lines
  bool valid = false;
  Pt s, e;           // the line
  Pt n;              // unit left normal
  double t1 = 0, t2 = 0;
  Pt ls, le, rs, re;  // left face from ls to le, right face from rs to re
  Pt ms, me;          // centre line
  std::vector<Pt> poly;
  double r[4] = {0, 0, 0, 0};
  int part = -1;
};

Wall MakeWall(const WallLine& wl, size_t index, double eps) {
  Wall w;
  w.index = index;
  const NIMBdefWLine& l = wl.line;
  w.s = {l.y1, l.z1};
  w.e = {l.y2, l.z2};
  w.t1 = std::max(0.0, l.t1);
  w.t2 = std::max(0.0, l.t2);
  w.r[0] = l.r0;
  w.r[1] = l.r1;
  w.r[2] = l.r2;
  w.r[3] = l.r3;
  const Pt d = Sub(w.e, w.s);
  const double len = Len(d);
  if (!(len > eps) || !(std::max(w.t1, w.t2) > eps)) return w;
  w.valid = true;
  w.n = Mul(Pt{-d.z, d.y}, 1.0 / len);
  // Share of the thickness on the left: centred, all left or all right.
  const double left = l.flag == 1 ? 1.0 : l.flag == 2 ? 0.0 : 0.5;
  w.ls = Add(w.s, Mul(w.n, left * w.t1));
  w.le = Add(w.e, Mul(w.n, left * w.t2));
  w.rs = Sub(w.s, Mul(w.n, (1 - left) * w.t1));
  w.re = Sub(w.e, Mul(w.n, (1 - left) * w.t2));
  w.ms = Mul(Add(w.ls, w.rs), 0.5);
  w.me = Mul(Add(w.le, w.re), 0.5);
  for (Pt p : {w.rs, w.re, w.le, w.ls})
    if (w.poly.empty() || Dist(p, w.poly.back()) > eps) w.poly.push_back(p);
  if (w.poly.size() > 1 && Dist(w.poly.front(), w.poly.back()) <= eps) w.poly.pop_back();
  if (w.poly.size() < 3) w.valid = false;
  return w;
}

// The rounded outline of a set of walls.
std::vector<Loop> OutlineOf(const std::vector<const Wall*>& walls, double eps) {
  std::vector<std::vector<Pt>> polys;
  for (const Wall* w : walls) polys.push_back(w->poly);
  const std::vector<std::vector<Pt>> loops = UnionOutline(polys, eps);
  // Each radius rounds the outline corner where that face's part of the outline ends.
  std::vector<Rounding> roundings;
  const double tol = eps * 1000;
  for (const Wall* w : walls)
    for (int k = 0; k < 4; ++k) {
      if (!(w->r[k] > 0)) continue;
      const bool left = k == 0 || k == 2;
      const bool atEnd = k >= 2;
      const Pt fa = left ? w->ls : w->rs, fb = left ? w->le : w->re;
      const double flen = Dist(fa, fb);
      if (!(flen > eps)) continue;
      bool found = false;
      double best = 0;
      Pt bestPt;
      for (const auto& loop : loops)
        for (size_t i = 0; i < loop.size(); ++i) {
          const Pt p = loop[i], q = loop[(i + 1) % loop.size()];
          double tp, tq;
          if (SegDist(p, fa, fb, &tp) > tol || SegDist(q, fa, fb, &tq) > tol) continue;
          for (auto [pt, t] : {std::pair{p, tp}, std::pair{q, tq}})
            if (!found || (atEnd ? t > best : t < best)) {
              found = true;
              best = t;
              bestPt = pt;
            }
        }
      if (found) roundings.push_back({bestPt, w->r[k]});
    }
  return RoundCorners(loops, roundings, tol);
}

std::vector<NIMBdefDrawPt> DrawPoints(const std::vector<Loop>& loops) {
  std::vector<NIMBdefDrawPt> pts;
  for (const Loop& loop : loops) {
    if (loop.empty()) continue;
    pts.push_back({loop.front().a.y, loop.front().a.z, 0});
    for (const Seg& s : loop) {
      if (s.arc) pts.push_back({s.c.y, s.c.z, s.dir > 0 ? 2 : -2});
      pts.push_back({s.b.y, s.b.z, 1});
    }
  }
  return pts;
}

// Area values about the centroid, principal axes, moduli.
struct Solid {
  double A = 0, yc = 0, zc = 0, Iyy = 0, Izz = 0, Iyz = 0;
  Box box;
  double perimeter = 0, Wply = 0, Wplz = 0, yp = 0, zp = 0;
};

Solid SolidOf(const std::vector<Loop>& loops, bool plastic) {
  Solid s;
  const Moments m = Integrate(loops);
  s.box = Extent(loops);
  s.perimeter = Perimeter(loops);
  if (!(m.A > 0)) return s;
  s.A = m.A;
  s.yc = m.Sz / m.A;
  s.zc = m.Sy / m.A;
  s.Iyy = m.Iyy - m.A * s.zc * s.zc;
  s.Izz = m.Izz - m.A * s.yc * s.yc;
  s.Iyz = m.Iyz - m.A * s.yc * s.zc;
  if (!plastic) return s;
  // The area-halving axes, by bisection; the plastic modulus is the first moment of both halves about it.
  auto halve = [&](bool horizontal, double lo, double hi, double& axis, double& w) {
    for (int it = 0; it < 200 && hi - lo > 1e-13 * (std::fabs(lo) + std::fabs(hi) + 1e-300); ++it) {
      const double mid = (lo + hi) / 2;
      const Moments part = horizontal ? IntegrateBelow(loops, mid) : IntegrateLeftOf(loops, mid);
      (part.A < m.A / 2 ? lo : hi) = mid;
    }
    axis = (lo + hi) / 2;
    const Moments part = horizontal ? IntegrateBelow(loops, axis) : IntegrateLeftOf(loops, axis);
    const double first = horizontal ? m.Sy : m.Sz;
    const double firstBelow = horizontal ? part.Sy : part.Sz;
    w = (first - firstBelow - axis * (m.A - part.A)) - (firstBelow - axis * part.A);
  };
  halve(true, s.box.zmin, s.box.zmax, s.zp, s.Wply);
  halve(false, s.box.ymin, s.box.ymax, s.yp, s.Wplz);
  return s;
}

// The thin-walled model: centre lines joined where a wall's end touches another wall, split where others
// join them.
struct Node {
  Pt p;
  double t = 0;
};
struct Edge {
  int a = 0, b = 0;
  double ta = 0, tb = 0;
  size_t wall = 0;  // index into the walls
};

struct ThinModel {
  std::vector<Node> nodes;
  std::vector<Edge> edges;
  std::vector<Pt> ends[2];  // moved centre-line ends of each wall
  std::vector<int> nodeOfEnd[2];
  // The open torsion constant of the overhangs cut off at the ends of each wall: Saint-Venant's share is taken
  // over the walls' full length, the warping over the centre lines alone.
  std::vector<double> overhangIt[2];
};

int FindNode(ThinModel& m, Pt p, double t, double eps) {
  for (size_t i = 0; i < m.nodes.size(); ++i)
    if (Dist(m.nodes[i].p, p) <= std::max(eps, 0.25 * std::min(t, m.nodes[i].t))) return static_cast<int>(i);
  m.nodes.push_back({p, t});
  return static_cast<int>(m.nodes.size() - 1);
}

ThinModel BuildThin(const std::vector<Wall>& walls, double eps) {
  ThinModel m;
  const size_t n = walls.size();
  m.ends[0].resize(n);
  m.ends[1].resize(n);
  m.nodeOfEnd[0].assign(n, -1);
  m.nodeOfEnd[1].assign(n, -1);
  m.overhangIt[0].assign(n, 0.0);
  m.overhangIt[1].assign(n, 0.0);
  std::vector<bool> joined[2] = {std::vector<bool>(n, false), std::vector<bool>(n, false)};
  const double tol = eps * 1000;
  for (size_t i = 0; i < n; ++i) {
    if (!walls[i].valid) continue;
    for (int e = 0; e < 2; ++e) {
      const Pt p = e == 0 ? walls[i].ms : walls[i].me;
      Pt best = p;
      double bestDist = HUGE_VAL;
      for (size_t j = 0; j < n; ++j) {
        if (j == i || !walls[j].valid) continue;
        double t;
        const double d = SegDist(p, walls[j].ms, walls[j].me, &t);
        if (d <= 0.5 * std::max(walls[j].t1, walls[j].t2) + tol && d < bestDist) {
          bestDist = d;
          best = Add(walls[j].ms, Mul(Sub(walls[j].me, walls[j].ms), t));
        }
      }
      m.ends[e][i] = best;
      joined[e][i] = bestDist < HUGE_VAL;
    }
  }
  for (size_t i = 0; i < n; ++i) {
    if (!walls[i].valid) continue;
    m.nodeOfEnd[0][i] = FindNode(m, m.ends[0][i], walls[i].t1, tol);
    m.nodeOfEnd[1][i] = FindNode(m, m.ends[1][i], walls[i].t2, tol);
  }
  // Centre lines meet at the centre lines: a free end that overhangs the junction of another wall by no more
  // than half that wall's thickness (a web running on to the outer face of a flange that starts at its side)
  // ends at the junction instead.
  std::vector<int> endsAtNode(m.nodes.size(), 0);
  for (size_t i = 0; i < n; ++i)
    for (int e = 0; e < 2; ++e)
      if (walls[i].valid) ++endsAtNode[m.nodeOfEnd[e][i]];
  for (size_t i = 0; i < n; ++i) {
    if (!walls[i].valid) continue;
    const Pt a = m.ends[0][i], b = m.ends[1][i];
    const double len = Dist(a, b);
    const double near = std::max(tol, 0.25 * std::max(walls[i].t1, walls[i].t2));
    for (int e = 0; e < 2; ++e) {
      if (joined[e][i] || endsAtNode[m.nodeOfEnd[e][i]] != 1) continue;
      int junction = -1;
      double shortest = HUGE_VAL;
      for (size_t j = 0; j < n; ++j) {
        if (j == i || !walls[j].valid) continue;
        for (int f = 0; f < 2; ++f) {
          const int k = m.nodeOfEnd[f][j];
          double t;
          if (k == m.nodeOfEnd[e][i] || SegDist(m.nodes[k].p, a, b, &t) > near) continue;
          const double overhang = (e == 0 ? t : 1 - t) * len;
          const double thickness = f == 0 ? walls[j].t1 : walls[j].t2;
          if (overhang <= 0.5 * thickness + tol && overhang < 0.5 * len && overhang < shortest) {
            shortest = overhang;
            junction = k;
          }
        }
      }
      if (junction < 0) continue;
      const double t = e == 0 ? walls[i].t1 : walls[i].t2;
      m.overhangIt[e][i] = shortest * t * t * t / 3;
      m.nodeOfEnd[e][i] = junction;
      m.ends[e][i] = m.nodes[junction].p;
    }
  }
  // Split each centre line at the nodes that lie inside it (the ends of trimmed overhangs are no longer nodes).
  std::vector<bool> used(m.nodes.size(), false);
  for (size_t i = 0; i < n; ++i)
    for (int e = 0; e < 2; ++e)
      if (walls[i].valid) used[m.nodeOfEnd[e][i]] = true;
  for (size_t i = 0; i < n; ++i) {
    if (!walls[i].valid) continue;
    const Pt a = m.ends[0][i], b = m.ends[1][i];
    const double len = Dist(a, b);
    std::vector<std::pair<double, int>> stops{{0.0, m.nodeOfEnd[0][i]}, {1.0, m.nodeOfEnd[1][i]}};
    for (size_t k = 0; k < m.nodes.size(); ++k) {
      if (!used[k] || static_cast<int>(k) == stops[0].second || static_cast<int>(k) == stops[1].second) continue;
      double t;
      const double d = SegDist(m.nodes[k].p, a, b, &t);
      const double near = std::max(tol, 0.25 * std::max(walls[i].t1, walls[i].t2));
      if (d <= near && t * len > near && (1 - t) * len > near) stops.push_back({t, static_cast<int>(k)});
    }
    std::sort(stops.begin(), stops.end());
    for (size_t k = 1; k < stops.size(); ++k) {
      if (stops[k - 1].second == stops[k].second) continue;
      const double ta = walls[i].t1 + (walls[i].t2 - walls[i].t1) * stops[k - 1].first;
      const double tb = walls[i].t1 + (walls[i].t2 - walls[i].t1) * stops[k].first;
      m.edges.push_back({stops[k - 1].second, stops[k].second, ta, tb, i});
    }
  }
  return m;
}

// Gauss points on an edge: position, thickness weight and length weight.
constexpr double kG3x[3] = {0.1127016653792583, 0.5, 0.8872983346207417};
constexpr double kG3w[3] = {0.2777777777777778, 0.4444444444444444, 0.2777777777777778};

// Thin-walled values of a set of edges (one or more parts without closed cells).
struct Thin {
  double A = 0, yc = 0, zc = 0, Iyy = 0, Izz = 0, Iyz = 0;
  double ym = 0, zm = 0, Ayw = 0, Azw = 0, Aww = 0;
  double Byy = 0, Bzz = 0, Bww = 0;
  bool warping = false;
};

// omega: sectorial coordinate (about the pole) at each node, per component normalised later.
Thin ThinValues(const ThinModel& m, const std::vector<int>& edgeIds, const std::vector<int>& comp,
                const std::vector<bool>& openComp) {
  Thin r;
  auto forEach = [&](auto&& fn) {
    for (int id : edgeIds) {
      const Edge& e = m.edges[id];
      const Pt a = m.nodes[e.a].p, b = m.nodes[e.b].p;
      const double len = Dist(a, b);
      for (int k = 0; k < 3; ++k) {
        const double s = kG3x[k];
        const Pt p = Add(a, Mul(Sub(b, a), s));
        const double w = kG3w[k] * len * (e.ta + (e.tb - e.ta) * s);
        fn(e, s, p, w);
      }
    }
  };
  double sy = 0, sz = 0;
  forEach([&](const Edge&, double, Pt p, double w) {
    r.A += w;
    sy += w * p.y;
    sz += w * p.z;
  });
  if (!(r.A > 0)) return r;
  r.yc = sy / r.A;
  r.zc = sz / r.A;
  const Pt c{r.yc, r.zc};
  forEach([&](const Edge&, double, Pt p, double w) {
    const Pt q = Sub(p, c);
    r.Iyy += w * q.z * q.z;
    r.Izz += w * q.y * q.y;
    r.Iyz += w * q.y * q.z;
  });
  r.ym = r.yc;
  r.zm = r.zc;

  // Sectorial coordinate about the centroid along spanning trees of the open components.
  const size_t nn = m.nodes.size();
  std::vector<double> omega(nn, 0);
  std::vector<bool> seen(nn, false);
  std::vector<std::vector<int>> adj(nn);
  bool any = false;
  for (int id : edgeIds) {
    const Edge& e = m.edges[id];
    if (!openComp[comp[e.a]]) continue;
    adj[e.a].push_back(id);
    adj[e.b].push_back(id);
    any = true;
  }
  if (!any) return r;
  for (size_t start = 0; start < nn; ++start) {
    if (seen[start] || adj[start].empty()) continue;
    std::vector<int> queue{static_cast<int>(start)};
    seen[start] = true;
    for (size_t qi = 0; qi < queue.size(); ++qi) {
      const int u = queue[qi];
      for (int id : adj[u]) {
        const Edge& e = m.edges[id];
        const int v = e.a == u ? e.b : e.a;
        if (seen[v]) continue;
        seen[v] = true;
        omega[v] = omega[u] + Cross(Sub(m.nodes[u].p, c), Sub(m.nodes[v].p, m.nodes[u].p));
        queue.push_back(v);
      }
    }
  }
  // Normalise per component.
  std::vector<double> compArea(comp.size() ? *std::max_element(comp.begin(), comp.end()) + 1 : 0, 0.0);
  std::vector<double> compOmega(compArea.size(), 0.0);
  auto omegaAt = [&](const Edge& e, double s) { return omega[e.a] + (omega[e.b] - omega[e.a]) * s; };
  forEach([&](const Edge& e, double s, Pt, double w) {
    if (!openComp[comp[e.a]]) return;
    compArea[comp[e.a]] += w;
    compOmega[comp[e.a]] += w * omegaAt(e, s);
  });
  double Iyw = 0, Izw = 0;
  forEach([&](const Edge& e, double s, Pt p, double w) {
    if (!openComp[comp[e.a]]) return;
    const double om = omegaAt(e, s) - compOmega[comp[e.a]] / compArea[comp[e.a]];
    const Pt q = Sub(p, c);
    Iyw += w * q.y * om;
    Izw += w * q.z * om;
  });
  const double det = r.Izz * r.Iyy - r.Iyz * r.Iyz;
  if (!(std::fabs(det) > 0)) return r;
  // Moving the pole from the centroid by (ay, az) makes the products with y and z vanish.
  const double ay = (r.Izz * Izw - r.Iyz * Iyw) / det;
  const double az = (r.Iyz * Izw - r.Iyy * Iyw) / det;
  r.ym = r.yc + ay;
  r.zm = r.zc + az;
  r.warping = true;
  std::vector<double> compMean(compArea.size(), 0.0);
  forEach([&](const Edge& e, double s, Pt p, double w) {
    if (!openComp[comp[e.a]]) return;
    const Pt q = Sub(p, c);
    compMean[comp[e.a]] += w * (omegaAt(e, s) - ay * q.z + az * q.y);
  });
  double byy = 0, bzz = 0, bww = 0;
  forEach([&](const Edge& e, double s, Pt p, double w) {
    const Pt q = Sub(p, c);
    const double rr = q.y * q.y + q.z * q.z;
    byy += w * q.z * rr;
    bzz += w * q.y * rr;
    if (!openComp[comp[e.a]]) return;
    const double om = omegaAt(e, s) - ay * q.z + az * q.y - compMean[comp[e.a]] / compArea[comp[e.a]];
    r.Ayw += w * q.y * om;
    r.Azw += w * q.z * om;
    r.Aww += w * om * om;
    bww += w * om * rr;
  });
  r.Byy = r.Iyy > 0 ? byy / r.Iyy - 2 * (r.zm - r.zc) : 0;
  r.Bzz = r.Izz > 0 ? bzz / r.Izz - 2 * (r.ym - r.yc) : 0;
  r.Bww = r.Aww > 1e-12 * r.Iyy * r.Iyy / r.A ? bww / r.Aww : 0;
  return r;
}

// Torsion constant of closed cells by Bredt's rule over the fundamental cycles of one component.
double ClosedTorsion(const ThinModel& m, const std::vector<int>& edgeIds) {
  std::vector<int> nodes;
  for (int id : edgeIds) {
    nodes.push_back(m.edges[id].a);
    nodes.push_back(m.edges[id].b);
  }
  if (nodes.empty()) return 0;
  std::sort(nodes.begin(), nodes.end());
  nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
  const size_t cycles = edgeIds.size() + 1 - nodes.size();
  if (cycles == 0 || cycles > 64) return 0;
  std::vector<int> parent(m.nodes.size(), -1), parentEdge(m.nodes.size(), -1), depth(m.nodes.size(), 0);
  std::vector<bool> seen(m.nodes.size(), false), tree(m.edges.size(), false);
  std::vector<std::vector<int>> adj(m.nodes.size());
  for (int id : edgeIds) {
    adj[m.edges[id].a].push_back(id);
    adj[m.edges[id].b].push_back(id);
  }
  std::vector<int> queue{nodes.front()};
  seen[nodes.front()] = true;
  for (size_t qi = 0; qi < queue.size(); ++qi) {
    const int u = queue[qi];
    for (int id : adj[u]) {
      const int v = m.edges[id].a == u ? m.edges[id].b : m.edges[id].a;
      if (seen[v]) continue;
      seen[v] = true;
      parent[v] = u;
      parentEdge[v] = id;
      depth[v] = depth[u] + 1;
      tree[id] = true;
      queue.push_back(v);
    }
  }
  // Each cycle: a list of (edge, +1 when run from a to b).
  std::vector<std::vector<std::pair<int, int>>> cyc;
  std::vector<double> area;
  for (int id : edgeIds) {
    if (tree[id] || m.edges[id].a == m.edges[id].b) continue;
    const Edge& e = m.edges[id];
    // Path b -> ... -> lca <- ... <- a, closed by the edge a -> b.
    std::vector<std::pair<int, int>> c{{id, 1}};
    std::vector<int> pts{e.a, e.b};
    int u = e.b, v = e.a;
    std::vector<std::pair<int, int>> tail;
    std::vector<int> tailPts;
    while (u != v) {
      if (depth[u] >= depth[v]) {
        const int pe = parentEdge[u];
        c.push_back({pe, m.edges[pe].a == u ? 1 : -1});
        u = parent[u];
        pts.push_back(u);
      } else {
        const int pe = parentEdge[v];
        tail.push_back({pe, m.edges[pe].b == v ? 1 : -1});
        v = parent[v];
        tailPts.push_back(v);
      }
      if (u < 0 || v < 0) return 0;
    }
    for (size_t k = tail.size(); k-- > 0;) c.push_back(tail[k]);
    pts.pop_back();
    for (size_t k = tailPts.size(); k-- > 0;) pts.push_back(tailPts[k]);
    double a2 = 0;
    for (size_t k = 0; k < pts.size(); ++k) {
      const Pt p = m.nodes[pts[k]].p, q = m.nodes[pts[(k + 1) % pts.size()]].p;
      a2 += Cross(p, q);
    }
    cyc.push_back(std::move(c));
    area.push_back(a2 / 2);
  }
  const size_t nc = cyc.size();
  if (nc == 0) return 0;
  auto flex = [&](int id) {
    const Edge& e = m.edges[id];
    const double len = Dist(m.nodes[e.a].p, m.nodes[e.b].p);
    const double ta = std::max(e.ta, 1e-300), tb = std::max(e.tb, 1e-300);
    if (std::fabs(ta - tb) <= 1e-12 * std::max(ta, tb)) return len / ta;
    return len * std::log(tb / ta) / (tb - ta);
  };
  std::vector<std::vector<double>> F(nc, std::vector<double>(nc + 1, 0.0));
  for (size_t i = 0; i < nc; ++i) {
    for (size_t j = 0; j < nc; ++j)
      for (auto [ei, si] : cyc[i])
        for (auto [ej, sj] : cyc[j])
          if (ei == ej) F[i][j] += si * sj * flex(ei);
    F[i][nc] = 2 * area[i];
  }
  for (size_t col = 0; col < nc; ++col) {
    size_t piv = col;
    for (size_t row = col + 1; row < nc; ++row)
      if (std::fabs(F[row][col]) > std::fabs(F[piv][col])) piv = row;
    if (!(std::fabs(F[piv][col]) > 0)) return 0;
    std::swap(F[piv], F[col]);
    for (size_t row = 0; row < nc; ++row) {
      if (row == col) continue;
      const double f = F[row][col] / F[col][col];
      for (size_t k = col; k <= nc; ++k) F[row][k] -= f * F[col][k];
    }
  }
  double it = 0;
  for (size_t i = 0; i < nc; ++i) it += 2 * area[i] * F[i][nc] / F[i][i];
  return std::isfinite(it) ? std::fabs(it) : 0;
}

bool IsVertical(const Wall& w) { return std::fabs(w.e.y - w.s.y) <= 1e-9 * Dist(w.s, w.e); }
bool IsHorizontal(const Wall& w) { return std::fabs(w.e.z - w.s.z) <= 1e-9 * Dist(w.s, w.e); }

// Quad extents of a wall.
struct Range {
  double lo, hi;
};
Range YRange(const Wall& w) {
  double lo = HUGE_VAL, hi = -HUGE_VAL;
  for (Pt p : w.poly) lo = std::min(lo, p.y), hi = std::max(hi, p.y);
  return {lo, hi};
}
Range ZRange(const Wall& w) {
  double lo = HUGE_VAL, hi = -HUGE_VAL;
  for (Pt p : w.poly) lo = std::min(lo, p.z), hi = std::max(hi, p.z);
  return {lo, hi};
}
double MaxRadius(const Wall& w) { return std::max({0.0, w.r[0], w.r[1], w.r[2], w.r[3]}); }

// Recognises I sections, channels and angles among sections of one part.
bool Recognise(const std::vector<Wall>& walls, const std::vector<WallLine>& lines, const ThinModel& thin,
               const Box& box, NIMBdefSqs& q) {
  std::vector<const Wall*> v;
  for (const Wall& w : walls)
    if (w.valid) v.push_back(&w);
  q = NIMBdefSqs{};
  q.Ptyp = -1;
  for (const WallLine& l : lines)
    if (l.group != 0) {
      q.kind = l.group;
      break;
    }
  const double tol = 1e-6 * std::max(box.ymax - box.ymin, box.zmax - box.zmin);
  if (v.size() == 3) {
    const Wall* web = nullptr;
    std::vector<const Wall*> flanges;
    for (const Wall* w : v) {
      if (IsVertical(*w) && !web)
        web = w;
      else if (IsHorizontal(*w))
        flanges.push_back(w);
    }
    if (!web || flanges.size() != 2) return false;
    const Wall* top = flanges[0];
    const Wall* bottom = flanges[1];
    if (ZRange(*top).hi < ZRange(*bottom).hi) std::swap(top, bottom);
    const Range wz = ZRange(*web), wy = YRange(*web);
    const Range tz = ZRange(*top), bz = ZRange(*bottom), ty = YRange(*top), by = YRange(*bottom);
    // The web runs from flange to flange.
    if (wz.hi < tz.lo - tol || wz.hi > tz.hi + tol || wz.lo > bz.hi + tol || wz.lo < bz.lo - tol) return false;
    const double yw = (wy.lo + wy.hi) / 2;
    const double tw = wy.hi - wy.lo;
    const double to = (top->t1 + top->t2) / 2, tu = (bottom->t1 + bottom->t2) / 2;
    const bool centred = std::fabs((ty.lo + ty.hi) / 2 - yw) <= tol * 10 && std::fabs((by.lo + by.hi) / 2 - yw) <= tol * 10;
    const bool right = ty.lo >= wy.lo - tol && by.lo >= wy.lo - tol && ty.hi > wy.hi + tol && by.hi > wy.hi + tol;
    const bool left = ty.hi <= wy.hi + tol && by.hi <= wy.hi + tol && ty.lo < wy.lo - tol && by.lo < wy.lo - tol;
    if (centred) {
      q.Ptyp = 0;
      q.bo = ty.hi - ty.lo;
      q.bu = by.hi - by.lo;
    } else if (right || left) {
      q.Ptyp = 1;
      q.bo = right ? ty.hi - wy.lo : wy.hi - ty.lo;
      q.bu = right ? by.hi - wy.lo : wy.hi - by.lo;
    } else {
      return false;
    }
    q.h = tz.hi - bz.lo;
    q.to = to;
    q.tu = tu;
    q.ts = tw;
    q.hs = q.h - to - tu;
    q.r = MaxRadius(*web);
    q.r2 = std::max(MaxRadius(*top), MaxRadius(*bottom));
    const double ltop = Dist(top->s, top->e), lbot = Dist(bottom->s, bottom->e);
    q.slope = std::max(std::fabs(top->t1 - top->t2) / ltop, std::fabs(bottom->t1 - bottom->t2) / lbot);
    q.pWebY = q.pWebTopY = q.pWebBottomY = yw;
    q.pWebTopZ = tz.hi - to;
    q.pWebBottomZ = bz.lo + tu;
    q.pWebZ = (q.pWebTopZ + q.pWebBottomZ) / 2;
    q.pTopY = q.Ptyp == 0 ? (ty.lo + ty.hi) / 2 : right ? wy.lo + q.bo / 2 : wy.hi - q.bo / 2;
    q.pTopZ = tz.hi - to / 2;
    q.pBottomY = q.Ptyp == 0 ? (by.lo + by.hi) / 2 : right ? wy.lo + q.bu / 2 : wy.hi - q.bu / 2;
    q.pBottomZ = bz.lo + tu / 2;
    return true;
  }
  if (v.size() == 2) {
    const Wall* leg = IsVertical(*v[0]) ? v[0] : IsVertical(*v[1]) ? v[1] : nullptr;
    const Wall* foot = leg == v[0] ? v[1] : v[0];
    if (!leg || !IsHorizontal(*foot)) return false;
    const size_t li = static_cast<size_t>(leg - walls.data()), fi = static_cast<size_t>(foot - walls.data());
    // The legs meet at one end of each.
    int heelLeg = -1, heelFoot = -1;
    for (int a = 0; a < 2; ++a)
      for (int b = 0; b < 2; ++b)
        if (thin.nodeOfEnd[a][li] >= 0 && thin.nodeOfEnd[a][li] == thin.nodeOfEnd[b][fi]) heelLeg = a, heelFoot = b;
    if (heelLeg < 0) return false;
    q.Ptyp = 5;
    q.h = box.zmax - box.zmin;
    q.bo = box.ymax - box.ymin;
    q.ts = (leg->t1 + leg->t2) / 2;
    q.to = (foot->t1 + foot->t2) / 2;
    q.hs = q.h - q.to;
    q.r = std::max({leg->r[heelLeg * 2], leg->r[heelLeg * 2 + 1], foot->r[heelFoot * 2], foot->r[heelFoot * 2 + 1]});
    q.r2 = std::max({leg->r[(1 - heelLeg) * 2], leg->r[(1 - heelLeg) * 2 + 1], foot->r[(1 - heelFoot) * 2],
                     foot->r[(1 - heelFoot) * 2 + 1]});
    q.slope = std::max(std::fabs(leg->t1 - leg->t2) / Dist(leg->s, leg->e),
                       std::fabs(foot->t1 - foot->t2) / Dist(foot->s, foot->e));
    const Range ly = YRange(*leg), fz = ZRange(*foot), fy = YRange(*foot);
    q.pWebY = q.pWebTopY = q.pWebBottomY = (ly.lo + ly.hi) / 2;
    const bool footLow = fz.lo <= box.zmin + tol;
    q.pWebTopZ = footLow ? box.zmax : box.zmax - q.to;
    q.pWebBottomZ = footLow ? box.zmin + q.to : box.zmin;
    q.pWebZ = (q.pWebTopZ + q.pWebBottomZ) / 2;
    q.pTopY = q.pBottomY = (fy.lo + fy.hi) / 2;
    q.pTopZ = q.pBottomZ = (fz.lo + fz.hi) / 2;
    return true;
  }
  return false;
}

// The closed forms of rolled shapes (every wall of group 0, equal flanges); other sections keep the
// thin-walled sum. rmax: the largest radius of the part's walls.
double RolledTorsion(const NIMBdefSqs& q, double rmax, double thinWalled) {
  if (q.kind != 0) return thinWalled;
  const bool equalFlanges = std::fabs(q.bo - q.bu) < 1e-5 && std::fabs(q.to - q.tu) < 1e-5;
  if (q.Ptyp == 0 && equalFlanges) return NIMB_RolledITorsion(q.bo, q.to, q.ts, q.hs, rmax);
  const double r = std::max(0.0, q.r);  // a radius below zero rounds nothing
  if (q.Ptyp == 1 && equalFlanges) return NIMB_RolledUTorsion(q.h, q.bo, q.ts, q.to, q.slope, r);
  if (q.Ptyp == 5) return NIMB_RolledLTorsion(q.h, q.bo, q.ts, q.to, r);
  return thinWalled;
}

}  // namespace

SectionResult ComputeSection(const std::vector<WallLine>& lines, bool thinWalled) {
  SectionResult res;
  double scale = 0;
  for (const WallLine& l : lines) {
    const NIMBdefWLine& w = l.line;
    for (double v : {w.y1, w.z1, w.y2, w.z2, w.t1, w.t2})
      if (std::isfinite(v)) scale = std::max(scale, std::fabs(v));
  }
  if (!(scale > 0)) return res;
  const double eps = scale * 1e-10;
  std::vector<Wall> walls;
  for (size_t i = 0; i < lines.size(); ++i) walls.push_back(MakeWall(lines[i], i, eps));
  std::vector<const Wall*> valid;
  for (const Wall& w : walls)
    if (w.valid) valid.push_back(&w);
  if (valid.empty()) return res;

  const std::vector<Loop> outline = OutlineOf(valid, eps);
  res.outline = DrawPoints(outline);
  Solid solid = SolidOf(outline, true);
  if (thinWalled) {
    // The walls' own polygons, overlaps counted twice; moduli of the solid outline.
    std::vector<Loop> polys;
    for (const Wall* w : valid) {
      Loop loop;
      for (size_t i = 0; i < w->poly.size(); ++i)
        loop.push_back({false, w->poly[i], w->poly[(i + 1) % w->poly.size()], {}, 0});
      polys.push_back(std::move(loop));
    }
    const Solid sum = SolidOf(polys, false);
    solid.A = sum.A;
    solid.yc = sum.yc;
    solid.zc = sum.zc;
    solid.Iyy = sum.Iyy;
    solid.Izz = sum.Izz;
    solid.Iyz = sum.Iyz;
  }

  // Thin-walled parts: the components of the centre-line graph.
  ThinModel thin = BuildThin(walls, eps);
  std::vector<int> comp(thin.nodes.size());
  std::iota(comp.begin(), comp.end(), 0);
  auto find = [&](int x) {
    while (comp[x] != x) x = comp[x] = comp[comp[x]];
    return x;
  };
  for (const Edge& e : thin.edges) comp[find(e.a)] = find(e.b);
  for (size_t i = 0; i < thin.nodes.size(); ++i) comp[i] = find(static_cast<int>(i));
  // Number the components in the order of their first wall.
  std::vector<int> partOfComp(thin.nodes.size(), -1);
  int nParts = 0;
  for (Wall& w : walls) {
    if (!w.valid) continue;
    const int c = comp[thin.nodeOfEnd[0][w.index]];
    if (partOfComp[c] < 0) partOfComp[c] = nParts++;
    w.part = partOfComp[c];
  }
  std::vector<int> partComp(nParts);
  for (size_t c = 0; c < partOfComp.size(); ++c)
    if (partOfComp[c] >= 0) partComp[partOfComp[c]] = static_cast<int>(c);
  std::vector<bool> openComp(thin.nodes.size(), true);
  std::vector<std::vector<int>> partEdges(nParts);
  for (size_t id = 0; id < thin.edges.size(); ++id) partEdges[walls[thin.edges[id].wall].part].push_back(static_cast<int>(id));

  const Box box = solid.box;
  res.hasShape = nParts == 1 && Recognise(walls, lines, thin, box, res.sqs);

  double itOpen = 0, itClosed = 0;
  std::vector<int> allEdges;
  for (int p = 0; p < nParts; ++p) {
    SectionPart part;
    NIMBdefTqs& t = part.tqs;
    std::vector<const Wall*> pw;
    for (const Wall& w : walls)
      if (w.valid && w.part == p) pw.push_back(&w);
    const std::vector<Loop> ploops = nParts == 1 ? outline : OutlineOf(pw, eps);
    const Solid ps = nParts == 1 ? solid : SolidOf(ploops, false);
    t.A = ps.A;
    t.yc = ps.yc;
    t.zc = ps.zc;
    t.Iy = ps.Iyy;
    t.Iz = ps.Izz;
    t.Iyz = ps.Iyz;
    t.ymin = ps.box.ymin;
    t.ymax = ps.box.ymax;
    t.zmin = ps.box.zmin;
    t.zmax = ps.box.zmax;
    t.nElements = static_cast<double>(pw.size());
    t.tmin = HUGE_VAL;
    t.tmax = 0;
    double open = 0;
    for (int id : partEdges[p]) {
      const Edge& e = thin.edges[id];
      const double len = Dist(thin.nodes[e.a].p, thin.nodes[e.b].p);
      open += len * (e.ta + e.tb) * (e.ta * e.ta + e.tb * e.tb) / 12;
      t.length += len;
    }
    for (const Wall* w : pw) {
      t.tmin = std::min({t.tmin, w->t1, w->t2});
      t.tmax = std::max({t.tmax, w->t1, w->t2});
      NIMBdefTqe el{};
      const size_t i = w->index;
      el.y1 = thin.ends[0][i].y;
      el.z1 = thin.ends[0][i].z;
      el.y2 = thin.ends[1][i].y;
      el.z2 = thin.ends[1][i].z;
      el.t1 = w->t1;
      el.t2 = w->t2;
      el.length = Dist(thin.ends[0][i], thin.ends[1][i]);
      el.A = el.length * (w->t1 + w->t2) / 2;
      el.It = el.length * (w->t1 + w->t2) * (w->t1 * w->t1 + w->t2 * w->t2) / 12 + thin.overhangIt[0][i] +
              thin.overhangIt[1][i];
      open += thin.overhangIt[0][i] + thin.overhangIt[1][i];
      el.angle = std::atan2(el.z2 - el.z1, el.y2 - el.y1);
      el.r0 = w->r[0];
      el.r1 = w->r[1];
      el.r2 = w->r[2];
      el.r3 = w->r[3];
      part.elements.push_back(el);
    }
    if (pw.empty()) t.tmin = 0;
    std::vector<int> nodesOfPart;
    for (int id : partEdges[p]) nodesOfPart.push_back(thin.edges[id].a), nodesOfPart.push_back(thin.edges[id].b);
    std::sort(nodesOfPart.begin(), nodesOfPart.end());
    nodesOfPart.erase(std::unique(nodesOfPart.begin(), nodesOfPart.end()), nodesOfPart.end());
    // A wall shorter than its node tolerance has no edge: no cell either.
    const long cells = partEdges[p].empty()
                           ? 0
                           : static_cast<long>(partEdges[p].size()) + 1 - static_cast<long>(nodesOfPart.size());
    t.nCells = static_cast<double>(std::max(0L, cells));
    const double closed = cells > 0 ? ClosedTorsion(thin, partEdges[p]) : 0;
    if (cells > 0) openComp[partComp[p]] = false;
    if (res.hasShape) {
      double rmax = 0;
      for (const Wall* w : pw) rmax = std::max(rmax, MaxRadius(*w));
      open = RolledTorsion(res.sqs, rmax, open);
    }
    t.It = open + closed;
    itOpen += open;
    itClosed += closed;
    const Thin tw = ThinValues(thin, partEdges[p], comp, openComp);
    t.ym = tw.warping ? tw.ym : t.yc;
    t.zm = tw.warping ? tw.zm : t.zc;
    t.Iw = tw.Aww;
    allEdges.insert(allEdges.end(), partEdges[p].begin(), partEdges[p].end());
    res.parts.push_back(std::move(part));
  }

  const Thin tw = ThinValues(thin, allEdges, comp, openComp);
  NIMBdefGqs& g = res.gqs;
  g.A = solid.A;
  g.Ito = itOpen;
  g.Itg = itClosed;
  g.y0 = solid.yc;
  g.z0 = solid.zc;
  g.Ayy = solid.Iyy;
  g.Ayz = solid.Iyz;
  g.Azz = solid.Izz;
  g.Ayw = tw.Ayw;
  g.Azw = tw.Azw;
  g.Aww = tw.Aww;
  g.phi = 0.5 * std::atan2(-2 * solid.Iyz, solid.Iyy - solid.Izz);
  g.ym = tw.warping ? tw.ym : solid.yc;
  g.zm = tw.warping ? tw.zm : solid.zc;
  g.Byy = tw.Byy;
  g.Bzz = tw.Bzz;
  g.Bww = tw.Bww;

  NIMBdefSection& v = res.values;
  v.A = g.A;
  v.Iy = g.Ayy;
  v.Iz = g.Azz;
  v.Iyz = g.Ayz;
  v.yc = g.y0;
  v.zc = g.z0;
  const double ez = std::max(box.zmax - solid.zc, solid.zc - box.zmin);
  const double ey = std::max(box.ymax - solid.yc, solid.yc - box.ymin);
  v.Wy = ez > 0 ? solid.Iyy / ez : 0;
  v.Wz = ey > 0 ? solid.Izz / ey : 0;
  v.Wply = solid.Wply;
  v.Wplz = solid.Wplz;
  v.It = g.Ito + g.Itg;
  v.Iw = g.Aww;
  v.ym = g.ym;
  v.zm = g.zm;
  const double mean = (solid.Iyy + solid.Izz) / 2;
  const double rad = std::hypot((solid.Iyy - solid.Izz) / 2, solid.Iyz);
  v.I1 = mean + rad;
  v.I2 = mean - rad;
  v.phi = g.phi;
  v.ymin = box.ymin;
  v.ymax = box.ymax;
  v.zmin = box.zmin;
  v.zmax = box.zmax;
  v.perimeter = solid.perimeter;
  v.yp = solid.yp;
  v.zp = solid.zp;
  return res;
}

}  // namespace nimb::detail

double NIMB_RolledITorsion(double b, double t, double s, double hs, double r) {
  const double flange = (b * t * t * t / 3) * (1 - 0.63 * t / b);
  const double alpha = (0.145 + 0.1 * r / t) * s / t;
  const double d = ((t + r) * (t + r) + s * (r + s / 4)) / (2 * r + t);
  return 2 * flange + hs * s * s * s / 3 + 2 * alpha * d * d * d * d;
}

namespace {

// α D⁴ of a web-flange junction of plates t1 and t2 thick with the root radius r (El Darwish and Johnston).
double CornerJunction(double t1, double t2, double r) {
  const double t = std::min(t1, t2), T = std::max(t1, t2);
  const double q = t / T;
  const double alpha = -0.0908 + 0.2621 * q + 0.1231 * r / T - 0.0752 * q * r / T - 0.0945 * q * q;
  const double d = 2 * (3 * r + t + T - std::sqrt(2 * (2 * r + t) * (2 * r + T)));
  return alpha * d * d * d * d;
}

// Each free end of a plate: the thin-plate sum b t³/3 counts it 0.105 t⁴ too high.
double FreeEnd(double t) { return 0.105 * t * t * t * t; }

}  // namespace

double NIMB_RolledUTorsion(double h, double b, double tw, double tf, double slope, double r) {
  const double t = slope > 0.065 ? tf + slope * tw / 2 : tf;
  return 2 * (b - tw) * t * t * t / 3 + h * tw * tw * tw / 3 + 2 * CornerJunction(tw, t, r) - 2 * FreeEnd(t);
}

double NIMB_RolledLTorsion(double h, double b, double th, double tb, double r) {
  return (b * tb * tb * tb + (h - tb) * th * th * th) / 3 + CornerJunction(th, tb, r) - FreeEnd(th) - FreeEnd(tb);
}
