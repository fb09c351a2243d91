// The thin-walled model of a section: the walls' centre lines as a graph of nodes and edges, its sectorial
// values (shear centre, warping, Wagner coefficients) and the torsion constant of its closed cells.
#include <algorithm>
#include <cmath>

#include "platform/nimb/detail/SectionWalls.h"

namespace nimb::detail {
namespace {

int FindNode(ThinModel& m, Pt p, double t, double eps) {
  for (size_t i = 0; i < m.nodes.size(); ++i)
    if (Dist(m.nodes[i].p, p) <= std::max(eps, 0.25 * std::min(t, m.nodes[i].t))) return static_cast<int>(i);
  m.nodes.push_back({p, t});
  return static_cast<int>(m.nodes.size() - 1);
}

// Gauss points on an edge: position, thickness weight and length weight.
constexpr double kG3x[3] = {0.1127016653792583, 0.5, 0.8872983346207417};
constexpr double kG3w[3] = {0.2777777777777778, 0.4444444444444444, 0.2777777777777778};

}  // namespace

ThinModel BuildThin(const std::vector<Wall>& walls, double eps) {
  ThinModel m;
  const size_t n = walls.size();
  m.ends[kStart].resize(n);
  m.ends[kEnd].resize(n);
  m.nodeOfEnd[kStart].assign(n, -1);
  m.nodeOfEnd[kEnd].assign(n, -1);
  m.overhangIt[kStart].assign(n, 0.0);
  m.overhangIt[kEnd].assign(n, 0.0);
  std::vector<bool> joined[2] = {std::vector<bool>(n, false), std::vector<bool>(n, false)};
  const double tol = eps * 1000;
  for (size_t i = 0; i < n; ++i) {
    if (!walls[i].valid) continue;
    for (int e : {kStart, kEnd}) {
      const Pt p = e == kStart ? walls[i].ms : walls[i].me;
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
    m.nodeOfEnd[kStart][i] = FindNode(m, m.ends[kStart][i], walls[i].t1, tol);
    m.nodeOfEnd[kEnd][i] = FindNode(m, m.ends[kEnd][i], walls[i].t2, tol);
  }
  // Centre lines meet at the centre lines: a free end that overhangs the junction of another wall by no more
  // than half that wall's thickness (a web running on to the outer face of a flange that starts at its side)
  // ends at the junction instead.
  std::vector<int> endsAtNode(m.nodes.size(), 0);
  for (size_t i = 0; i < n; ++i)
    for (int e : {kStart, kEnd})
      if (walls[i].valid) ++endsAtNode[m.nodeOfEnd[e][i]];
  for (size_t i = 0; i < n; ++i) {
    if (!walls[i].valid) continue;
    const Pt a = m.ends[kStart][i], b = m.ends[kEnd][i];
    const double len = Dist(a, b);
    const double near = std::max(tol, 0.25 * std::max(walls[i].t1, walls[i].t2));
    for (int e : {kStart, kEnd}) {
      if (joined[e][i] || endsAtNode[m.nodeOfEnd[e][i]] != 1) continue;
      int junction = -1;
      double shortest = HUGE_VAL;
      for (size_t j = 0; j < n; ++j) {
        if (j == i || !walls[j].valid) continue;
        for (int f : {kStart, kEnd}) {
          const int k = m.nodeOfEnd[f][j];
          double t;
          if (k == m.nodeOfEnd[e][i] || SegDist(m.nodes[k].p, a, b, &t) > near) continue;
          const double overhang = (e == kStart ? t : 1 - t) * len;
          const double thickness = f == kStart ? walls[j].t1 : walls[j].t2;
          if (overhang <= 0.5 * thickness + tol && overhang < 0.5 * len && overhang < shortest) {
            shortest = overhang;
            junction = k;
          }
        }
      }
      if (junction < 0) continue;
      const double t = e == kStart ? walls[i].t1 : walls[i].t2;
      m.overhangIt[e][i] = shortest * t * t * t / 3;
      m.nodeOfEnd[e][i] = junction;
      m.ends[e][i] = m.nodes[junction].p;
    }
  }
  // Split each centre line at the nodes that lie inside it (the ends of trimmed overhangs are no longer nodes).
  std::vector<bool> used(m.nodes.size(), false);
  for (size_t i = 0; i < n; ++i)
    for (int e : {kStart, kEnd})
      if (walls[i].valid) used[m.nodeOfEnd[e][i]] = true;
  for (size_t i = 0; i < n; ++i) {
    if (!walls[i].valid) continue;
    const Pt a = m.ends[kStart][i], b = m.ends[kEnd][i];
    const double len = Dist(a, b);
    std::vector<std::pair<double, int>> stops{{0.0, m.nodeOfEnd[kStart][i]}, {1.0, m.nodeOfEnd[kEnd][i]}};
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

}  // namespace nimb::detail
