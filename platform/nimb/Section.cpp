// The section engine from wall lines to records: the walls' solid outline with its area values, the
// thin-walled parts with their torsion and warping values, and the records of the whole section.
#include "platform/nimb/detail/Section.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/nimb/detail/Geometry.h"
#include "platform/nimb/detail/SectionWalls.h"

namespace nimb::detail {
namespace {

// Points closer than this share of the largest coordinate or thickness coincide.
constexpr double kCoincidentShare = 1e-10;

Wall MakeWall(const WallLine& wl, size_t index, double eps) {
  Wall w;
  w.index = index;
  const NIMBdefWLine& l = wl.line;
  w.s = {l.y1, l.z1};
  w.e = {l.y2, l.z2};
  w.t1 = std::max(0.0, l.t1);
  w.t2 = std::max(0.0, l.t2);
  w.r[RadiusIndex(kStart, kLeftFace)] = l.r0;
  w.r[RadiusIndex(kStart, kRightFace)] = l.r1;
  w.r[RadiusIndex(kEnd, kLeftFace)] = l.r2;
  w.r[RadiusIndex(kEnd, kRightFace)] = l.r3;
  const Pt d = Sub(w.e, w.s);
  const double len = Len(d);
  if (!(len > eps) || !(std::max(w.t1, w.t2) > eps)) return w;
  w.valid = true;
  w.n = Mul(Pt{-d.z, d.y}, 1.0 / len);
  // Share of the thickness on the left: centred, all left or all right.
  const double left = l.flag == NIMB_WALL_LEFT ? 1.0 : l.flag == NIMB_WALL_RIGHT ? 0.0 : 0.5;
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

// The outline corner where the face from fa to fb ends (atEnd) or starts: of the outline's corners on the face
// (within tol), the one farthest along it or the first. False when the outline runs along no part of it.
bool CornerOfFace(const std::vector<std::vector<Pt>>& loops, Pt fa, Pt fb, bool atEnd, double tol, Pt& corner) {
  bool found = false;
  double best = 0;
  for (const auto& loop : loops)
    for (size_t i = 0; i < loop.size(); ++i) {
      const Pt p = loop[i], q = loop[(i + 1) % loop.size()];
      double tp, tq;
      if (SegDist(p, fa, fb, &tp) > tol || SegDist(q, fa, fb, &tq) > tol) continue;
      for (auto [pt, t] : {std::pair{p, tp}, std::pair{q, tq}})
        if (!found || (atEnd ? t > best : t < best)) {
          found = true;
          best = t;
          corner = pt;
        }
    }
  return found;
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
    for (int end : {kStart, kEnd})
      for (int face : {kLeftFace, kRightFace}) {
        const double radius = w->r[RadiusIndex(end, face)];
        if (!(radius > 0)) continue;
        const bool left = face == kLeftFace;
        const Pt fa = left ? w->ls : w->rs, fb = left ? w->le : w->re;
        if (!(Dist(fa, fb) > eps)) continue;
        Pt corner;
        if (CornerOfFace(loops, fa, fb, end == kEnd, tol, corner)) roundings.push_back({corner, radius});
      }
  return RoundCorners(loops, roundings, tol);
}

std::vector<NIMBdefDrawPt> DrawPoints(const std::vector<Loop>& loops) {
  std::vector<NIMBdefDrawPt> pts;
  for (const Loop& loop : loops) {
    if (loop.empty()) continue;
    pts.push_back({loop.front().a.y, loop.front().a.z, NIMB_POINT_START});
    for (const Seg& s : loop) {
      if (s.arc) pts.push_back({s.c.y, s.c.z, s.dir > 0 ? NIMB_POINT_ARC_CCW : NIMB_POINT_ARC_CW});
      pts.push_back({s.b.y, s.b.z, NIMB_POINT_LINE});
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

// The steps of ComputeSection, in its order ---------------------------------------------------------------

// The largest magnitude of the finite coordinates and thicknesses (0 when there is none).
double LargestValue(const std::vector<WallLine>& lines) {
  double scale = 0;
  for (const WallLine& l : lines) {
    const NIMBdefWLine& w = l.line;
    for (double v : {w.y1, w.z1, w.y2, w.z2, w.t1, w.t2})
      if (std::isfinite(v)) scale = std::max(scale, std::fabs(v));
  }
  return scale;
}

std::vector<Wall> MakeWalls(const std::vector<WallLine>& lines, double eps) {
  std::vector<Wall> walls;
  for (size_t i = 0; i < lines.size(); ++i) walls.push_back(MakeWall(lines[i], i, eps));
  return walls;
}

std::vector<const Wall*> ValidWalls(const std::vector<Wall>& walls) {
  std::vector<const Wall*> valid;
  for (const Wall& w : walls)
    if (w.valid) valid.push_back(&w);
  return valid;
}

// The thin-walled section's area values: those of the walls' own polygons, overlaps counted twice. The moduli
// stay those of the solid outline.
void TakeWallPolygonSums(const std::vector<const Wall*>& walls, Solid& solid) {
  std::vector<Loop> polys;
  for (const Wall* w : walls) {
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

// The thin-walled parts: the components of the centre-line graph, numbered in the order of their first wall.
struct Parts {
  std::vector<int> comp;                // the component (its root node) of each node
  std::vector<int> compOfPart;
  std::vector<std::vector<int>> edges;  // the edges of each part
  std::vector<bool> openComp;           // per component: no closed cell (set by PartOf)
  int Count() const { return static_cast<int>(compOfPart.size()); }
};

// Also sets each valid wall's part.
Parts FindParts(std::vector<Wall>& walls, const ThinModel& thin) {
  Parts parts;
  std::vector<int>& comp = parts.comp;
  comp.resize(thin.nodes.size());
  std::iota(comp.begin(), comp.end(), 0);
  auto find = [&](int x) {
    while (comp[x] != x) x = comp[x] = comp[comp[x]];
    return x;
  };
  for (const Edge& e : thin.edges) comp[find(e.a)] = find(e.b);
  for (size_t i = 0; i < thin.nodes.size(); ++i) comp[i] = find(static_cast<int>(i));
  std::vector<int> partOfComp(thin.nodes.size(), -1);
  int nParts = 0;
  for (Wall& w : walls) {
    if (!w.valid) continue;
    const int c = comp[thin.nodeOfEnd[kStart][w.index]];
    if (partOfComp[c] < 0) partOfComp[c] = nParts++;
    w.part = partOfComp[c];
  }
  parts.compOfPart.resize(nParts);
  for (size_t c = 0; c < partOfComp.size(); ++c)
    if (partOfComp[c] >= 0) parts.compOfPart[partOfComp[c]] = static_cast<int>(c);
  parts.openComp.assign(thin.nodes.size(), true);
  parts.edges.resize(nParts);
  for (size_t id = 0; id < thin.edges.size(); ++id)
    parts.edges[walls[thin.edges[id].wall].part].push_back(static_cast<int>(id));
  return parts;
}

std::vector<const Wall*> WallsOfPart(const std::vector<Wall>& walls, int part) {
  std::vector<const Wall*> pw;
  for (const Wall& w : walls)
    if (w.valid && w.part == part) pw.push_back(&w);
  return pw;
}

void TakeAreaValues(const Solid& s, NIMBdefTqs& t) {
  t.A = s.A;
  t.yc = s.yc;
  t.zc = s.zc;
  t.Iy = s.Iyy;
  t.Iz = s.Izz;
  t.Iyz = s.Iyz;
  t.ymin = s.box.ymin;
  t.ymax = s.box.ymax;
  t.zmin = s.box.zmin;
  t.zmax = s.box.zmax;
}

// The open torsion constant of the centre-line edges (thickness running linearly along each); their lengths
// are added to t.length.
double EdgeTorsion(const ThinModel& thin, const std::vector<int>& edges, NIMBdefTqs& t) {
  double open = 0;
  for (int id : edges) {
    const Edge& e = thin.edges[id];
    const double len = Dist(thin.nodes[e.a].p, thin.nodes[e.b].p);
    open += len * (e.ta + e.tb) * (e.ta * e.ta + e.tb * e.tb) / 12;
    t.length += len;
  }
  return open;
}

// A wall's element: its centre line with the ends moved onto the walls it joins; its torsion share takes in
// the overhangs cut off there.
NIMBdefTqe ElementOf(const Wall& w, const ThinModel& thin) {
  NIMBdefTqe el{};
  const size_t i = w.index;
  el.y1 = thin.ends[kStart][i].y;
  el.z1 = thin.ends[kStart][i].z;
  el.y2 = thin.ends[kEnd][i].y;
  el.z2 = thin.ends[kEnd][i].z;
  el.t1 = w.t1;
  el.t2 = w.t2;
  el.length = Dist(thin.ends[kStart][i], thin.ends[kEnd][i]);
  el.A = el.length * (w.t1 + w.t2) / 2;
  el.It = el.length * (w.t1 + w.t2) * (w.t1 * w.t1 + w.t2 * w.t2) / 12 + thin.overhangIt[kStart][i] +
          thin.overhangIt[kEnd][i];
  el.angle = std::atan2(el.z2 - el.z1, el.y2 - el.y1);
  el.r0 = w.r[RadiusIndex(kStart, kLeftFace)];
  el.r1 = w.r[RadiusIndex(kStart, kRightFace)];
  el.r2 = w.r[RadiusIndex(kEnd, kLeftFace)];
  el.r3 = w.r[RadiusIndex(kEnd, kRightFace)];
  return el;
}

// The closed cells of a part: the independent cycles of its centre-line graph (a wall shorter than its node
// tolerance has no edge: no cell either).
long CellsOf(const ThinModel& thin, const std::vector<int>& edges) {
  if (edges.empty()) return 0;
  std::vector<int> nodes;
  for (int id : edges) nodes.push_back(thin.edges[id].a), nodes.push_back(thin.edges[id].b);
  std::sort(nodes.begin(), nodes.end());
  nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
  return static_cast<long>(edges.size()) + 1 - static_cast<long>(nodes.size());
}

// The section's torsion constants, summed over its parts.
struct Torsion {
  double open = 0, closed = 0;
};

// The record and elements of thin-walled part p. single: the section is this one part, whose area values are
// those of the whole section (solid); shape: the recognised shape, or null.
SectionPart PartOf(int p, const std::vector<Wall>& walls, const ThinModel& thin, Parts& parts, const Solid& solid,
                   bool single, const NIMBdefSqs* shape, double eps, Torsion& torsion) {
  SectionPart part;
  NIMBdefTqs& t = part.tqs;
  const std::vector<int>& edges = parts.edges[p];
  const std::vector<const Wall*> pw = WallsOfPart(walls, p);
  TakeAreaValues(single ? solid : SolidOf(OutlineOf(pw, eps), false), t);
  t.nElements = static_cast<double>(pw.size());
  t.tmin = HUGE_VAL;
  t.tmax = 0;
  double open = EdgeTorsion(thin, edges, t);
  for (const Wall* w : pw) {
    t.tmin = std::min({t.tmin, w->t1, w->t2});
    t.tmax = std::max({t.tmax, w->t1, w->t2});
    part.elements.push_back(ElementOf(*w, thin));
    open += thin.overhangIt[kStart][w->index] + thin.overhangIt[kEnd][w->index];
  }
  if (pw.empty()) t.tmin = 0;
  const long cells = CellsOf(thin, edges);
  t.nCells = static_cast<double>(std::max(0L, cells));
  const double closed = cells > 0 ? ClosedTorsion(thin, edges) : 0;
  if (cells > 0) parts.openComp[parts.compOfPart[p]] = false;
  if (shape) {
    double rmax = 0;
    for (const Wall* w : pw) rmax = std::max(rmax, MaxRadius(*w));
    open = RolledTorsion(*shape, rmax, open);
  }
  t.It = open + closed;
  torsion.open += open;
  torsion.closed += closed;
  const Thin tw = ThinValues(thin, edges, parts.comp, parts.openComp);
  t.ym = tw.warping ? tw.ym : t.yc;
  t.zm = tw.warping ? tw.zm : t.zc;
  t.Iw = tw.Aww;
  return part;
}

NIMBdefGqs WholeGqs(const Solid& solid, const Thin& tw, const Torsion& torsion) {
  NIMBdefGqs g{};
  g.A = solid.A;
  g.Ito = torsion.open;
  g.Itg = torsion.closed;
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
  return g;
}

NIMBdefSection SectionValuesOf(const NIMBdefGqs& g, const Solid& solid) {
  const Box& box = solid.box;
  NIMBdefSection v{};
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
  return v;
}

}  // namespace

SectionResult ComputeSection(const std::vector<WallLine>& lines, bool thinWalled) {
  SectionResult res;
  const double scale = LargestValue(lines);
  if (!(scale > 0)) return res;
  const double eps = scale * kCoincidentShare;
  std::vector<Wall> walls = MakeWalls(lines, eps);
  const std::vector<const Wall*> valid = ValidWalls(walls);
  if (valid.empty()) return res;

  const std::vector<Loop> outline = OutlineOf(valid, eps);
  res.outline = DrawPoints(outline);
  Solid solid = SolidOf(outline, true);
  if (thinWalled) TakeWallPolygonSums(valid, solid);

  const ThinModel thin = BuildThin(walls, eps);
  Parts parts = FindParts(walls, thin);
  const bool single = parts.Count() == 1;
  res.hasShape = single && Recognise(walls, lines, thin, solid.box, res.sqs);

  Torsion torsion;
  std::vector<int> allEdges;
  for (int p = 0; p < parts.Count(); ++p) {
    res.parts.push_back(PartOf(p, walls, thin, parts, solid, single, res.hasShape ? &res.sqs : nullptr, eps, torsion));
    allEdges.insert(allEdges.end(), parts.edges[p].begin(), parts.edges[p].end());
  }
  const Thin tw = ThinValues(thin, allEdges, parts.comp, parts.openComp);
  res.gqs = WholeGqs(solid, tw, torsion);
  res.values = SectionValuesOf(res.gqs, solid);
  return res;
}

}  // namespace nimb::detail
