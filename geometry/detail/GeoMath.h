// Numeric guards of the geometry library: inverse cosine and sine of arguments that rounding carried just
// beyond ±1, and conversions of doubles to int that saturate instead of overflowing.
#pragma once

#include <climits>
#include <cmath>

namespace geomath {

// The argument is clamped to [−1, 1] first; NaN stays NaN.
inline double SafeAcos(double c) {
  if (c > 1.0) c = 1.0;
  if (c < -1.0) c = -1.0;
  return std::acos(c);
}

inline double SafeAsin(double s) {
  if (s > 1.0) s = 1.0;
  if (s < -1.0) s = -1.0;
  return std::asin(s);
}

// The value truncated toward zero; beyond the int range the nearest end of it, NaN gives 0.
inline int SaturateToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return INT_MAX;
  if (v <= -2147483648.0) return INT_MIN;
  return static_cast<int>(v);
}

}  // namespace geomath
