#include "sketch/AxisTicks.h"

#include <algorithm>
#include <cmath>

#include "geometry/EngineeringFunctions.h"
#include "platform/plotvane/CPlotvane2D.h"

namespace {

// Counts above this are taken as this: the tick list stays a size a diagram can show.
constexpr int kMaxTickCount = 1000;
constexpr double kMinRange = 1e-8;

}  // namespace

void AxisTicks(double lower, double upper, int count, CArray<double, double>* ticks) {
  if (ticks == nullptr) return;
  ticks->RemoveAll();
  if (!std::isfinite(lower)) return;
  const double range = upper - lower;
  // A range too small, reversed or not finite: the single lower tick.
  if (!std::isfinite(range) || !(range >= kMinRange)) {
    ticks->Add(lower);
    return;
  }
  count = std::min(count, kMaxTickCount);
  double step = std::pow(10.0, static_cast<int>(std::log10(range)));
  // range / step starts below 10 and doubles with every halving, so the loop ends with range / step below
  // max(2 * count, 10).
  while (static_cast<int>(range / step) < count) step /= 2;
  const double first = std::trunc(lower / step - 0.5);
  const double last = std::trunc(upper / step + 0.5);
  const int n = static_cast<int>(last - first) + 1;
  for (int k = 0; k < n; ++k) ticks->Add((first + k) * step);
}

void DrawForceSymbol(CPlotvane2D* wnd, double x, double y, double length, int kind, double angleDeg) {
  if (wnd == nullptr || kind == kNoForceSymbol) return;
  const double theta = DegToRad(angleDeg);
  const double dx = -std::cos(theta) * length;
  const double dy = -std::sin(theta) * length;
  const int anchor = kind == 1 ? 0 : kind == 2 ? -1 : 1;
  wnd->SetPen(0x4040C0, 0, 0, FALSE);
  wnd->DrawForceArrow(x, y, dx, dy, -1.0, anchor, 0.0, TRUE);
  wnd->SetPen(0, 0, 3, FALSE);
  wnd->DrawForceArrow(x, y, dx, dy, -1.0, anchor, 0.0, TRUE);
}
