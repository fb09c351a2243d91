// Points and vectors of 3D model space as double triples, and the vector arithmetic the 3D renderer needs.
#pragma once

#include <array>
#include <cmath>

namespace plotvane {

using P3 = std::array<double, 3>;

// Model points are floats: lengths below this share of the coordinates' size are rounding (a few float steps).
inline constexpr double kFloatRounding = 0x1p-21;

inline P3 Add(P3 a, P3 b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline P3 Sub(P3 a, P3 b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline P3 Mul(P3 a, double k) { return {a[0] * k, a[1] * k, a[2] * k}; }
inline double Dot(P3 a, P3 b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline P3 Cross(P3 a, P3 b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline double Norm(P3 a) { return std::sqrt(Dot(a, a)); }
// The unit vector along a; zero for a zero or non-finite a.
inline P3 Unit(P3 a) {
  const double n = Norm(a);
  return n > 0 && std::isfinite(n) ? Mul(a, 1 / n) : P3{0, 0, 0};
}

// Newell's normal of a polygon: perpendicular to its plane, as long as twice its area, pointing the way from
// which its points run counterclockwise.
template <class Points>
P3 NewellNormal(const Points& pts) {
  P3 n{0, 0, 0};
  const size_t count = pts.size();
  for (size_t i = 0; i < count; ++i) {
    const P3& a = pts[i];
    const P3& b = pts[(i + 1) % count];
    n = Add(n, P3{(a[1] - b[1]) * (a[2] + b[2]), (a[2] - b[2]) * (a[0] + b[0]), (a[0] - b[0]) * (a[1] + b[1])});
  }
  return n;
}

}  // namespace plotvane
