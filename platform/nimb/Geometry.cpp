#include "platform/nimb/detail/Geometry.h"

#include <algorithm>
#include <cmath>

namespace nimb::detail {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Strictly inside a counterclockwise convex polygon.
bool InsideConvex(const std::vector<Pt>& poly, Pt p) {
  const size_t n = poly.size();
  for (size_t i = 0; i < n; ++i) {
    const Pt& a = poly[i];
    const Pt& b = poly[(i + 1) % n];
    if (Cross(Sub(b, a), Sub(p, a)) <= 0) return false;
  }
  return true;
}

struct Piece {
  Pt a, b;
  bool used = false;
};

// Removes corners where the loop goes straight on or turns back onto itself.
std::vector<Pt> Simplify(std::vector<Pt> loop, double eps) {
  bool changed = true;
  while (changed && loop.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < loop.size() && loop.size() >= 3; ++i) {
      const Pt prev = loop[(i + loop.size() - 1) % loop.size()];
      const Pt cur = loop[i];
      const Pt next = loop[(i + 1) % loop.size()];
      const Pt d1 = Sub(cur, prev);
      const Pt d2 = Sub(next, cur);
      const double l1 = Len(d1), l2 = Len(d2);
      if (l1 <= eps || l2 <= eps || std::fabs(Cross(d1, d2)) <= eps * std::max(l1, l2)) {
        loop.erase(loop.begin() + static_cast<long>(i));
        changed = true;
        --i;
      }
    }
  }
  if (loop.size() < 3) loop.clear();
  return loop;
}

}  // namespace

std::vector<std::vector<Pt>> UnionOutline(const std::vector<std::vector<Pt>>& polygons, double eps) {
  struct Edge {
    Pt a, b;
    size_t poly;
  };
  std::vector<Edge> edges;
  for (size_t k = 0; k < polygons.size(); ++k) {
    const auto& p = polygons[k];
    for (size_t i = 0; i < p.size(); ++i) {
      const Pt a = p[i], b = p[(i + 1) % p.size()];
      if (Dist(a, b) > eps) edges.push_back({a, b, k});
    }
  }
  // Split every edge where another edge crosses it or ends on it; keep the pieces with the union's outside
  // on their right.
  const double delta = eps * 100;
  std::vector<Piece> pieces;
  std::vector<double> cuts;
  for (const Edge& e : edges) {
    const Pt d = Sub(e.b, e.a);
    const double len = Len(d);
    cuts.assign({0.0, 1.0});
    for (const Edge& f : edges) {
      if (f.poly == e.poly) continue;
      for (Pt q : {f.a, f.b}) {
        const Pt w = Sub(q, e.a);
        if (std::fabs(Cross(d, w)) <= eps * len) {
          const double t = Dot(w, d) / (len * len);
          if (t > 0 && t < 1) cuts.push_back(t);
        }
      }
      const Pt g = Sub(f.b, f.a);
      const double den = Cross(d, g);
      if (std::fabs(den) > 1e-12 * len * Len(g)) {
        const Pt w = Sub(f.a, e.a);
        const double t = Cross(w, g) / den;
        const double u = Cross(w, d) / den;
        if (t > 0 && t < 1 && u >= 0 && u <= 1) cuts.push_back(t);
      }
    }
    std::sort(cuts.begin(), cuts.end());
    const Pt n = Mul(Pt{-d.z, d.y}, 1.0 / len);
    double last = 0;
    for (size_t i = 1; i < cuts.size(); ++i) {
      if ((cuts[i] - last) * len <= eps) continue;
      const Pt a = Add(e.a, Mul(d, last)), b = Add(e.a, Mul(d, cuts[i]));
      last = cuts[i];
      const Pt right = Sub(Mul(Add(a, b), 0.5), Mul(n, delta));
      bool outside = true;
      for (const auto& p : polygons)
        if (InsideConvex(p, right)) {
          outside = false;
          break;
        }
      if (!outside) continue;
      bool duplicate = false;
      for (const Piece& q : pieces)
        if (Dist(q.a, a) <= eps && Dist(q.b, b) <= eps) {
          duplicate = true;
          break;
        }
      if (!duplicate) pieces.push_back({a, b});
    }
  }

  // Chain the pieces into loops; where several go on from one point, the one turning most to the left.
  std::vector<std::vector<Pt>> loops;
  for (size_t s = 0; s < pieces.size(); ++s) {
    if (pieces[s].used) continue;
    pieces[s].used = true;
    std::vector<Pt> loop{pieces[s].a};
    Pt cur = pieces[s].b;
    Pt dir = Sub(pieces[s].b, pieces[s].a);
    bool closed = false;
    for (size_t guard = 0; guard <= pieces.size(); ++guard) {
      if (Dist(cur, loop.front()) <= eps * 4) {
        closed = true;
        break;
      }
      loop.push_back(cur);
      long best = -1;
      double bestTurn = -10;
      for (size_t j = 0; j < pieces.size(); ++j) {
        if (pieces[j].used || Dist(pieces[j].a, cur) > eps * 4) continue;
        const Pt nd = Sub(pieces[j].b, pieces[j].a);
        const double turn = std::atan2(Cross(dir, nd), Dot(dir, nd));
        if (turn > bestTurn) {
          bestTurn = turn;
          best = static_cast<long>(j);
        }
      }
      if (best < 0) break;
      pieces[best].used = true;
      dir = Sub(pieces[best].b, pieces[best].a);
      cur = pieces[best].b;
    }
    if (!closed) continue;
    std::vector<Pt> simple = Simplify(std::move(loop), eps);
    if (!simple.empty()) loops.push_back(std::move(simple));
  }
  return loops;
}

std::vector<Loop> RoundCorners(const std::vector<std::vector<Pt>>& loops, const std::vector<Rounding>& roundings,
                               double tol) {
  std::vector<Loop> out;
  for (const auto& poly : loops) {
    const size_t n = poly.size();
    if (n < 3) continue;
    // Tangent length, centre and tangent points of each corner that is rounded.
    struct Corner {
      double d = 0;
      Pt t1, t2, c;
      int dir = 0;
    };
    std::vector<Corner> corners(n);
    for (size_t i = 0; i < n; ++i) {
      const Pt v = poly[i];
      double r = 0;
      for (const Rounding& rq : roundings)
        if (rq.r > 0 && Dist(rq.at, v) <= tol) {
          r = rq.r;
          break;
        }
      if (!(r > 0)) continue;
      const Pt prev = poly[(i + n - 1) % n], next = poly[(i + 1) % n];
      const double l1 = Dist(prev, v), l2 = Dist(next, v);
      const Pt u1 = Mul(Sub(prev, v), 1.0 / l1), u2 = Mul(Sub(next, v), 1.0 / l2);
      const double theta = std::acos(std::clamp(Dot(u1, u2), -1.0, 1.0));
      if (theta < 1e-6 || theta > kPi - 1e-6) continue;
      const double d = r / std::tan(theta / 2);
      if (!(d < l1 && d < l2)) continue;
      Corner& c = corners[i];
      c.d = d;
      c.t1 = Add(v, Mul(u1, d));
      c.t2 = Add(v, Mul(u2, d));
      const Pt bis = Add(u1, u2);
      c.c = Add(v, Mul(bis, (r / std::sin(theta / 2)) / Len(bis)));
      c.dir = Cross(Sub(c.t1, c.c), Sub(c.t2, c.c)) > 0 ? 1 : -1;
    }
    // Two arcs that would overlap on one edge: the later one is dropped.
    for (size_t i = 0; i < n; ++i) {
      Corner& a = corners[i];
      Corner& b = corners[(i + 1) % n];
      if (a.d > 0 && b.d > 0 && a.d + b.d > Dist(poly[i], poly[(i + 1) % n])) b = Corner{};
    }
    Loop loop;
    auto startOf = [&](size_t i) { return corners[i].d > 0 ? corners[i].t2 : poly[i]; };
    for (size_t i = 0; i < n; ++i) {
      const size_t j = (i + 1) % n;
      const Pt from = startOf(i);
      const Pt to = corners[j].d > 0 ? corners[j].t1 : poly[j];
      loop.push_back({false, from, to, {}, 0});
      if (corners[j].d > 0) loop.push_back({true, corners[j].t1, corners[j].t2, corners[j].c, corners[j].dir});
    }
    out.push_back(std::move(loop));
  }
  return out;
}

namespace {

// Gauss-Legendre nodes and weights on [0, 1].
constexpr double kG3x[3] = {0.1127016653792583, 0.5, 0.8872983346207417};
constexpr double kG3w[3] = {0.2777777777777778, 0.4444444444444444, 0.2777777777777778};
constexpr double kG8x[8] = {0.019855071751231856, 0.10166676129318664, 0.2372337950418355, 0.4082826787521751,
                            0.5917173212478249,   0.7627662049581645,  0.8983332387068134, 0.9801449282487681};
constexpr double kG8w[8] = {0.05061426814518813, 0.11119051722668724, 0.15685332293894363, 0.18134189168918100,
                            0.18134189168918100, 0.15685332293894363, 0.11119051722668724, 0.05061426814518813};

// Accumulates the boundary forms of one point: with dz (the y-integrals of the integrands) or with dy.
void AddDz(Moments& m, double y, double z, double dz, double w) {
  const double f = w * dz;
  m.A += f * y;
  m.Sz += f * y * y / 2;
  m.Sy += f * y * z;
  m.Izz += f * y * y * y / 3;
  m.Iyy += f * y * z * z;
  m.Iyz += f * y * y * z / 2;
}
void AddDy(Moments& m, double y, double z, double dy, double w) {
  const double f = -w * dy;
  m.A += f * z;
  m.Sz += f * y * z;
  m.Sy += f * z * z / 2;
}

using Form = void (*)(Moments&, double, double, double, double);

// A line piece between the parameters s0 and s1 of a -> b.
void LinePart(Moments& m, Pt a, Pt b, double s0, double s1, bool dz, Form form) {
  const Pt d = Sub(b, a);
  const double h = s1 - s0;
  for (int k = 0; k < 3; ++k) {
    const double s = s0 + h * kG3x[k];
    form(m, a.y + s * d.y, a.z + s * d.z, dz ? d.z : d.y, kG3w[k] * h);
  }
}

// An arc piece from angle t0 to t1 about c with radius r, in steps of at most 45 degrees.
void ArcPart(Moments& m, Pt c, double r, double t0, double t1, bool dz, Form form) {
  const double span = std::fabs(t1 - t0);
  const int steps = span < 2 * kPi ? std::max(1, static_cast<int>(std::ceil(span / (kPi / 4)))) : 8;
  const double h = (t1 - t0) / steps;
  for (int s = 0; s < steps; ++s)
    for (int k = 0; k < 8; ++k) {
      const double t = t0 + h * (s + kG8x[k]);
      const double ct = std::cos(t), st = std::sin(t);
      form(m, c.y + r * ct, c.z + r * st, dz ? r * ct : -r * st, kG8w[k] * h);
    }
}

struct ArcAngles {
  double r, t0, t1;
};
ArcAngles AnglesOf(const Seg& s) {
  const double r = Dist(s.a, s.c);
  const double t0 = std::atan2(s.a.z - s.c.z, s.a.y - s.c.y);
  double t1 = std::atan2(s.b.z - s.c.z, s.b.y - s.c.y);
  if (s.dir > 0) {
    while (t1 < t0) t1 += 2 * kPi;
  } else {
    while (t1 > t0) t1 -= 2 * kPi;
  }
  return {r, t0, t1};
}

// Integrates the loops with the form, keeping only the part where coordinate (z when dz, else y) <= c; with
// c infinite everything counts.
Moments Run(const std::vector<Loop>& loops, double c, bool dz) {
  Moments m;
  const Form form = dz ? AddDz : AddDy;
  auto coord = [dz](double y, double z) { return dz ? z : y; };
  for (const Loop& loop : loops)
    for (const Seg& s : loop) {
      if (!s.arc) {
        const double ca = coord(s.a.y, s.a.z), cb = coord(s.b.y, s.b.z);
        if (ca <= c && cb <= c) {
          LinePart(m, s.a, s.b, 0, 1, dz, form);
        } else if (ca <= c || cb <= c) {
          const double t = (c - ca) / (cb - ca);
          if (ca <= c)
            LinePart(m, s.a, s.b, 0, t, dz, form);
          else
            LinePart(m, s.a, s.b, t, 1, dz, form);
        }
        continue;
      }
      const ArcAngles g = AnglesOf(s);
      const double lo = std::min(g.t0, g.t1), hi = std::max(g.t0, g.t1);
      std::vector<double> cuts{lo, hi};
      if (std::isfinite(c) && g.r > 0) {
        const double v = (c - coord(s.c.y, s.c.z)) / g.r;
        if (v > -1 && v < 1) {
          // z = cz + r sin t or y = cy + r cos t crosses c.
          const double base1 = dz ? std::asin(v) : std::acos(v);
          const double base2 = dz ? kPi - base1 : -base1;
          for (double b : {base1, base2})
            for (int k = -3; k <= 3; ++k) {
              const double t = b + 2 * kPi * k;
              if (t > lo && t < hi) cuts.push_back(t);
            }
        }
      }
      std::sort(cuts.begin(), cuts.end());
      for (size_t i = 1; i < cuts.size(); ++i) {
        const double mid = (cuts[i - 1] + cuts[i]) / 2;
        if (coord(s.c.y + g.r * std::cos(mid), s.c.z + g.r * std::sin(mid)) > c) continue;
        if (g.t1 >= g.t0)
          ArcPart(m, s.c, g.r, cuts[i - 1], cuts[i], dz, form);
        else
          ArcPart(m, s.c, g.r, cuts[i], cuts[i - 1], dz, form);
      }
    }
  return m;
}

}  // namespace

Moments Integrate(const std::vector<Loop>& loops) { return Run(loops, HUGE_VAL, true); }
Moments IntegrateBelow(const std::vector<Loop>& loops, double c) { return Run(loops, c, true); }
Moments IntegrateLeftOf(const std::vector<Loop>& loops, double c) { return Run(loops, c, false); }

Box Extent(const std::vector<Loop>& loops) {
  Box b;
  auto take = [&b](Pt p) {
    if (b.empty) {
      b = {p.y, p.y, p.z, p.z, false};
      return;
    }
    b.ymin = std::min(b.ymin, p.y);
    b.ymax = std::max(b.ymax, p.y);
    b.zmin = std::min(b.zmin, p.z);
    b.zmax = std::max(b.zmax, p.z);
  };
  for (const Loop& loop : loops)
    for (const Seg& s : loop) {
      take(s.a);
      take(s.b);
      if (!s.arc) continue;
      const ArcAngles g = AnglesOf(s);
      const double lo = std::min(g.t0, g.t1), hi = std::max(g.t0, g.t1);
      for (int k = -8; k <= 8; ++k) {
        const double t = k * kPi / 2;
        if (t > lo && t < hi) take({s.c.y + g.r * std::cos(t), s.c.z + g.r * std::sin(t)});
      }
    }
  return b;
}

double Perimeter(const std::vector<Loop>& loops) {
  double p = 0;
  for (const Loop& loop : loops)
    for (const Seg& s : loop) {
      if (!s.arc) {
        p += Dist(s.a, s.b);
      } else {
        const ArcAngles g = AnglesOf(s);
        p += g.r * std::fabs(g.t1 - g.t0);
      }
    }
  return p;
}

}  // namespace nimb::detail
