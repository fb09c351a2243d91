// Rolled shapes among the sections: I sections, channels and angles recognised from their walls, and the
// closed forms of their torsion constants.
#include <algorithm>
#include <cmath>

#include "platform/nimb/detail/SectionWalls.h"
#include "platform/nimb/nimb.h"

namespace nimb::detail {
namespace {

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

// An I section or channel: a vertical web and two horizontal flanges, centred on the web or on one side of it.
bool RecogniseIOrChannel(const std::vector<const Wall*>& v, double tol, NIMBdefSqs& q) {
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
  const bool centred =
      std::fabs((ty.lo + ty.hi) / 2 - yw) <= tol * 10 && std::fabs((by.lo + by.hi) / 2 - yw) <= tol * 10;
  const bool right = ty.lo >= wy.lo - tol && by.lo >= wy.lo - tol && ty.hi > wy.hi + tol && by.hi > wy.hi + tol;
  const bool left = ty.hi <= wy.hi + tol && by.hi <= wy.hi + tol && ty.lo < wy.lo - tol && by.lo < wy.lo - tol;
  if (centred) {
    q.Ptyp = NIMB_SHAPE_I;
    q.bo = ty.hi - ty.lo;
    q.bu = by.hi - by.lo;
  } else if (right || left) {
    q.Ptyp = NIMB_SHAPE_CHANNEL;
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
  q.pTopY = q.Ptyp == NIMB_SHAPE_I ? (ty.lo + ty.hi) / 2 : right ? wy.lo + q.bo / 2 : wy.hi - q.bo / 2;
  q.pTopZ = tz.hi - to / 2;
  q.pBottomY = q.Ptyp == NIMB_SHAPE_I ? (by.lo + by.hi) / 2 : right ? wy.lo + q.bu / 2 : wy.hi - q.bu / 2;
  q.pBottomZ = bz.lo + tu / 2;
  return true;
}

int OtherEnd(int end) { return end == kStart ? kEnd : kStart; }

// The largest radius of both faces at one end of each of two walls.
double LargestRadius(const Wall& a, int endA, const Wall& b, int endB) {
  return std::max({a.r[RadiusIndex(endA, kLeftFace)], a.r[RadiusIndex(endA, kRightFace)],
                   b.r[RadiusIndex(endB, kLeftFace)], b.r[RadiusIndex(endB, kRightFace)]});
}

// An angle: a vertical leg and a horizontal one (the foot) that meet at one end of each, the heel.
bool RecogniseAngle(const std::vector<Wall>& walls, const std::vector<const Wall*>& v, const ThinModel& thin,
                    const Box& box, double tol, NIMBdefSqs& q) {
  const Wall* leg = IsVertical(*v[0]) ? v[0] : IsVertical(*v[1]) ? v[1] : nullptr;
  const Wall* foot = leg == v[0] ? v[1] : v[0];
  if (!leg || !IsHorizontal(*foot)) return false;
  const size_t li = static_cast<size_t>(leg - walls.data()), fi = static_cast<size_t>(foot - walls.data());
  int heelLeg = -1, heelFoot = -1;
  for (int a : {kStart, kEnd})
    for (int b : {kStart, kEnd})
      if (thin.nodeOfEnd[a][li] >= 0 && thin.nodeOfEnd[a][li] == thin.nodeOfEnd[b][fi]) heelLeg = a, heelFoot = b;
  if (heelLeg < 0) return false;
  q.Ptyp = NIMB_SHAPE_ANGLE;
  q.h = box.zmax - box.zmin;
  q.bo = box.ymax - box.ymin;
  q.ts = (leg->t1 + leg->t2) / 2;
  q.to = (foot->t1 + foot->t2) / 2;
  q.hs = q.h - q.to;
  q.r = LargestRadius(*leg, heelLeg, *foot, heelFoot);
  q.r2 = LargestRadius(*leg, OtherEnd(heelLeg), *foot, OtherEnd(heelFoot));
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

}  // namespace

double MaxRadius(const Wall& w) { return std::max({0.0, w.r[0], w.r[1], w.r[2], w.r[3]}); }

bool Recognise(const std::vector<Wall>& walls, const std::vector<WallLine>& lines, const ThinModel& thin,
               const Box& box, NIMBdefSqs& q) {
  std::vector<const Wall*> v;
  for (const Wall& w : walls)
    if (w.valid) v.push_back(&w);
  q = NIMBdefSqs{};
  q.Ptyp = NIMB_SHAPE_NONE;
  for (const WallLine& l : lines)
    if (l.group != NIMB_GROUP_ROLLED) {
      q.kind = l.group;
      break;
    }
  const double tol = 1e-6 * std::max(box.ymax - box.ymin, box.zmax - box.zmin);
  if (v.size() == 3) return RecogniseIOrChannel(v, tol, q);
  if (v.size() == 2) return RecogniseAngle(walls, v, thin, box, tol, q);
  return false;
}

double RolledTorsion(const NIMBdefSqs& q, double rmax, double thinWalled) {
  if (q.kind != NIMB_GROUP_ROLLED) return thinWalled;
  const bool equalFlanges = std::fabs(q.bo - q.bu) < 1e-5 && std::fabs(q.to - q.tu) < 1e-5;
  if (q.Ptyp == NIMB_SHAPE_I && equalFlanges) return NIMB_RolledITorsion(q.bo, q.to, q.ts, q.hs, rmax);
  const double r = std::max(0.0, q.r);  // a radius below zero rounds nothing
  if (q.Ptyp == NIMB_SHAPE_CHANNEL && equalFlanges) return NIMB_RolledUTorsion(q.h, q.bo, q.ts, q.to, q.slope, r);
  if (q.Ptyp == NIMB_SHAPE_ANGLE) return NIMB_RolledLTorsion(q.h, q.bo, q.ts, q.to, r);
  return thinWalled;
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
