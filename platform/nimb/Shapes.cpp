// Wall lines of rolled shapes.
#include <initializer_list>

#include "platform/nimb/nimb.h"

namespace nimb {
namespace {

NIMBdefWLine Line(BYTE flag, double y1, double z1, double y2, double z2, double t1, double t2) {
  NIMBdefWLine l{};
  l.flag = flag;
  l.y1 = y1;
  l.z1 = z1;
  l.y2 = y2;
  l.z2 = z2;
  l.t1 = t1;
  l.t2 = t2;
  return l;
}

bool Positive(std::initializer_list<double> values) {
  for (double v : values)
    if (!(v > 0)) return false;
  return true;
}

}  // namespace

int AddRolledI(int handle, double h, double b, double tw, double tf, double r) {
  if (!Positive({h, b, tw, tf}) || !(r >= 0) || !(h > 2 * tf) || !(b > tw)) return -1;
  const double zf = (h - tf) / 2;
  NIMBdefWLine web = Line(NIMB_WALL_CENTRED, 0, -zf, 0, zf, tw, tw);
  web.r0 = web.r1 = web.r2 = web.r3 = r;
  if (NIMB_PRO_AddWLine(handle, web) < 0) return -1;
  if (NIMB_PRO_AddWLine(handle, Line(NIMB_WALL_CENTRED, -b / 2, zf, b / 2, zf, tf, tf)) < 0) return -1;
  if (NIMB_PRO_AddWLine(handle, Line(NIMB_WALL_CENTRED, -b / 2, -zf, b / 2, -zf, tf, tf)) < 0) return -1;
  return 0;
}

int AddChannel(int handle, double h, double b, double tw, double tf, double r1, double r2, double slope,
               double tfAt) {
  if (!Positive({h, b, tw, tf}) || !(r1 >= 0) || !(r2 >= 0) || !(slope >= 0) || !(b > tw) || !(tfAt >= 0) ||
      !(tfAt <= b))
    return -1;
  // The thickness holds at tfAt and grows towards the web.
  const double t1 = tf + slope * (tfAt - tw), t2 = tf - slope * (b - tfAt);
  if (!(t2 > 0) || !(h > 2 * t1)) return -1;
  NIMBdefWLine web = Line(NIMB_WALL_RIGHT, 0, -h / 2, 0, h / 2, tw, tw);
  web.r1 = web.r3 = r1;
  NIMBdefWLine top = Line(NIMB_WALL_RIGHT, tw, h / 2, b, h / 2, t1, t2);
  top.r3 = r2;
  NIMBdefWLine bottom = Line(NIMB_WALL_LEFT, tw, -h / 2, b, -h / 2, t1, t2);
  bottom.r2 = r2;
  for (const NIMBdefWLine& l : {web, top, bottom})
    if (NIMB_PRO_AddWLine(handle, l) < 0) return -1;
  return 0;
}

int AddAngle(int handle, double h, double b, double t, double r1, double r2) {
  if (!Positive({h, b, t}) || !(r1 >= 0) || !(r2 >= 0) || !(h > t) || !(b > t)) return -1;
  NIMBdefWLine foot = Line(NIMB_WALL_LEFT, 0, 0, b, 0, t, t);
  foot.r0 = r1;
  foot.r2 = r2;
  NIMBdefWLine leg = Line(NIMB_WALL_RIGHT, 0, 0, 0, h, t, t);
  leg.r3 = r2;
  if (NIMB_PRO_AddWLine(handle, foot) < 0 || NIMB_PRO_AddWLine(handle, leg) < 0) return -1;
  return 0;
}

}  // namespace nimb
