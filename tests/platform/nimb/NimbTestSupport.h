// Helpers of the cross-section library's tests.
#pragma once

#include <string>
#include <vector>

#include "platform/nimb/nimb.h"

inline NIMBdefWLine Wall(double y1, double z1, double y2, double z2, double t, BYTE flag = 0) {
  NIMBdefWLine l{};
  l.flag = flag;
  l.y1 = y1;
  l.z1 = z1;
  l.y2 = y2;
  l.z2 = z2;
  l.t1 = l.t2 = t;
  return l;
}

inline NIMBdefSection Values(int h) {
  NIMBdefSection v{};
  NIMBEXT_GetSectionValues(h, &v.A);
  return v;
}

inline std::vector<NIMBdefDrawPt> Outline(int h) {
  int n = 0;
  NIMB_PRO_GetDrawingPoints(h, nullptr, &n);
  std::vector<NIMBdefDrawPt> pts(n);
  NIMB_PRO_GetDrawingPoints(h, pts.data(), &n);
  return pts;
}

// A calculation handle deleted at the end of the scope.
class Section {
 public:
  Section() : h_(NIMB_PRO_Create()) {}
  ~Section() { NIMB_PRO_Delete(h_); }
  Section(const Section&) = delete;
  Section& operator=(const Section&) = delete;
  int operator*() const { return h_; }

 private:
  int h_;
};
