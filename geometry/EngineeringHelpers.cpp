/*
 * Implements the triangle helpers and the table interpolation declared in EngineeringHelpers.h.
 */
#include "geometry/EngineeringHelpers.h"

#include <cmath>

double Round10(double v) { return std::floor(v * 1e10 + 0.5) / 1e10; }
double MulSin(double angle, double a) { return std::sin(angle) * a; }
double MulCos(double angle, double a) { return std::cos(angle) * a; }
double MulTan(double angle, double a) { return std::sin(angle) * a / std::cos(angle); }

double AtanRatio(double a, double b) {
  if (Round10(a) == 0.0) return kVerticalAngle;
  return std::atan(b / a);
}

double InterpolateTable(int n, const double* xs, const double* ys, double x) {
  if (x <= 0.0 || n < 1 || !xs || !ys) return 0.0;
  if (x >= xs[n - 1]) return ys[n - 1];
  for (int i = 0; i + 1 < n; ++i) {
    // Each interval is open on the left. With xs {1, 3}, ys {10, 20} and x = 2 this gives 10 +
    // 10/2·1 = 15, but x = 0.5 matches no interval and falls through to 0.
    if (xs[i] < x && x <= xs[i + 1]) return ys[i] + (ys[i + 1] - ys[i]) / (xs[i + 1] - xs[i]) * (x - xs[i]);
  }
  return 0.0;
}
