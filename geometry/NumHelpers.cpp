/*
 * Implements the numeric helpers. The swaps feed the ordered swaps and the sorts. One 1-based
 * Shell sort core serves both the value sorts and the point sort, each passing its own comparison
 * and exchange lambdas. The angle helpers all normalise through the reference plane and AngleXY.
 * Grid rounding and RoundedFmod are built on RoundTo. The cubic solver falls back to a linear or
 * quadratic equation when the leading coefficients are within kGeoEps of zero.
 */
#include "geometry/NumHelpers.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "geometry/PlaneAngles.h"
#include "geometry/detail/GeoMath.h"
#include "geometry/detail/ReferencePlane.h"

void Swap(char& a, char& b) {
  const char t = a;
  a = b;
  b = t;
}

void Swap(int& a, int& b) {
  const int t = a;
  a = b;
  b = t;
}

void Swap(double& a, double& b) {
  const double t = a;
  a = b;
  b = t;
}

void OrderDesc(int& a, int& b) {
  if (a < b) Swap(a, b);
}

void OrderDesc(double& a, double& b) {
  if (b > a) Swap(a, b);
}

void OrderAsc(int& a, int& b) {
  if (b < a) Swap(a, b);
}

void OrderAsc(double& a, double& b) {
  if (a > b) Swap(a, b);
}

// Each axis is ordered on its own, so the results may differ from both inputs: (1, 5, 0) and (3,
// 2, 0) become (1, 2, 0) and (3, 5, 0).
CTebPunkt& SortMinMax(CTebPunkt& a, CTebPunkt& b) {
  if (a.x > b.x) Swap(a.x, b.x);
  if (a.y > b.y) Swap(a.y, b.y);
  if (a.z > b.z) Swap(a.z, b.z);
  return a;
}

namespace {

// Positions count from 1; outOfOrder(j, k) tells whether the elements at j and k (j < k) must change places.
template <class OutOfOrder, class Exchange>
void ShellSortBy(int n, OutOfOrder outOfOrder, Exchange exchange) {
  // Gaps halve from n / 2 down to 1, so n = 5 runs gaps 2 and 1. The final gap-1 pass is an
  // insertion sort, which leaves the whole range ordered. For n ≤ 1 the loop does nothing.
  for (int gap = n / 2; gap > 0; gap /= 2) {
    for (int i = gap + 1; i <= n; ++i) {
      for (int j = i - gap; j > 0 && outOfOrder(j, j + gap); j -= gap) exchange(j, j + gap);
    }
  }
}

template <class T>
void ShellSortValues(T* values, int n, int ascending) {
  // A null array is left alone. Any nonzero ascending sorts upward, and 0 sorts downward.
  if (!values) return;
  ShellSortBy(
      n,
      [&](int j, int k) { return ascending ? values[j - 1] > values[k - 1] : values[j - 1] < values[k - 1]; },
      [&](int j, int k) { Swap(values[j - 1], values[k - 1]); });
}

}  // namespace

void ShellSort(int* values, int n, int ascending) { ShellSortValues(values, n, ascending); }
void ShellSort(double* values, int n, int ascending) { ShellSortValues(values, n, ascending); }
void SortDesc(int* values, int n) { ShellSort(values, n, 0); }
void SortDesc(double* values, int n) { ShellSort(values, n, 0); }

void SortPunkte(CTebPunkt* points, int n, int axis) {
  if (!points) return;
  // Any axis other than 0 or 1 sorts by z.
  auto key = [axis](const CTebPunkt& p) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; };
  ShellSortBy(
      n, [&](int j, int k) { return key(points[j - 1]) > key(points[k - 1]); },
      [&](int j, int k) {
        // The exchange goes through a copy and Set, so only the three coordinates of the two
        // points change places.
        const CTebPunkt t(points[j - 1]);
        points[j - 1].Set(points[k - 1].x, points[k - 1].y, points[k - 1].z);
        points[k - 1].Set(t.x, t.y, t.z);
      });
}

double NormaliseAngle(double x) {
  const CTebEbene& plane = geoconst::ReferencePlaneXY();
  const CTebPunkt local = plane.toLocal.Transform(CTebPunkt(std::cos(x), std::sin(x), 0.0));
  return AngleXY(local.x, local.y);
}

// Each boundary belongs to the next quadrant, so an angle of exactly kGeoHalfPi gives 1.
int AngleQuadrant(double x) {
  const double a = NormaliseAngle(x);
  if (a < kGeoHalfPi) return 0;
  if (a < kGeoPi) return 1;
  if (a < 4.71238898038469) return 2;
  return 3;
}

// Tests x as given, without normalising it. For example, 7.0 counts as readable and −2.0 does not.
int IsReadableAngle(double x) {
  if (x < -1.0471975511965976) return 0;
  if (2.0943951023931953 < x && x < 5.235987755982989) return 0;
  return 1;
}

double ReadableAngle(double x) { return NormaliseAngle(IsReadableAngle(x) ? x : x + kGeoPi); }

// f counts from the integer part toward zero. A quotient of 2.0000001 gives a tiny rest and 1,
// while 1.9999999 gives a rest near π/2 and 0.
int IsRightAngleMultiple(double x, double& rest) {
  double whole = 0.0;
  const double f = std::modf(x / kGeoHalfPi, &whole);
  rest = std::fabs(f * kGeoHalfPi);
  return rest <= kGeoEps;
}

int ArcSegmentCount(double sweep, int n) {
  // A count n ≤ 0 is taken as the chord count itself. INT_MIN maps to INT_MAX because its negation
  // would overflow.
  if (n <= 0) return n == INT_MIN ? INT_MAX : -n;
  int k = geomath::SaturateToInt(sweep / kGeoTwoPi * n);
  // Adds one chord when k chords of 2π/n do not match the sweep within kGeoEps. A sweep of π with
  // n = 8 stays at 4. The k < INT_MAX check keeps the increment from overflowing.
  if (std::fabs(sweep - kGeoTwoPi / n * k) > kGeoEps && k < INT_MAX) ++k;
  return k;
}

double RoundTo(double x, int digits) {
  // Negative digits wrap to large counts: −1 becomes 65535. The power then overflows to infinity,
  // and x comes back unchanged.
  const uint16_t count = static_cast<uint16_t>(digits);
  const double p = std::pow(10.0, count);
  if (std::isinf(p)) return x;
  double ip = 0.0;
  const double f = std::modf(x, &ip);
  // For 2.345 and 2 digits: p = 100, ip = 2 and f = 0.345, so ⌊34.5 + 0.51⌋ = 35 and the result is
  // 2.35. For −2.345, ⌊−34.5 + 0.51⌋ = −34 gives −2.34.
  return std::floor(p * f + 0.51) / p + ip;
}

int RoundToGrid(int n, double& value) {
  if (n <= 0) return 0;
  // The decimals needed for a step of 1/n: n = 10 gives ⌈1 − 1e-6⌉ = 1, and n = 4 gives ⌈0.602⌉ =
  // 1.
  const int decimals = geomath::SaturateToInt(std::ceil(std::log10(static_cast<double>(n)) - kGeoEps));
  const double d = 1.0 / n;
  const double magnitude = std::fabs(value);
  const double g = std::trunc(magnitude / d) * d;
  // A remainder of at least half a step rounds up. For n = 10 and −0.37, g = 0.3, the remainder
  // 0.07 ≥ 0.05 gives 0.4, and the value becomes −0.4.
  const double grid = magnitude - g + kGeoEps >= d / 2 ? g + d : g;
  const double rounded = RoundTo(grid, decimals);
  value = value < 0.0 ? -rounded : rounded;
  return decimals;
}

double RoundedFmod(double a, double b, int digits) {
  // Both operands are rounded before the remainder and the remainder is rounded again. When b
  // rounds to 0, fmod yields NaN.
  return RoundTo(std::fmod(RoundTo(a, digits), RoundTo(b, digits)), digits);
}

namespace {

double SignOf(double t) { return t < 0.0 ? -1.0 : 1.0; }

// The sign is split off because pow of a negative base with a fractional exponent yields NaN.
double CubeRoot(double t) { return SignOf(t) * std::pow(std::fabs(t), 0.3333333333333333); }

}  // namespace

int SolveCubic(double a, double b, double c, double d, double roots[3]) {
  // With both leading terms near zero, the equation is linear. It has no root when c is also near
  // zero.
  if (std::fabs(a) <= kGeoEps && std::fabs(b) <= kGeoEps) {
    if (std::fabs(c) > kGeoEps) {
      roots[0] = -d / c;
      return 1;
    }
    return 0;
  }
  if (std::fabs(a) <= kGeoEps) {
    // The quadratic is divided by b to give x² + (c/b)x + d/b. A zero discriminant still writes
    // two equal roots and returns 2.
    const double cb = c / b;
    const double disc = cb * cb / 4 - d / b;
    if (disc >= 0.0) {
      roots[0] = -cb / 2 + std::sqrt(disc);
      roots[1] = -cb / 2 - std::sqrt(disc);
      return 2;
    }
    return 0;
  }
  // The substitution x = t − s gives the depressed cubic t³ + p·t + q = 0, and delta decides how
  // many real roots it has.
  const double bb = b / a;
  const double q = 2 * (bb * bb * bb) / 27 - bb * (c / a) / 3 + d / a;
  const double p = c / a - bb * bb / 3;
  const double delta = q * q / 4 + p * p * p / 27;
  const double h = -q / 2;
  const double s = bb / 3;
  if (delta > 0.0) {
    roots[0] = CubeRoot(h + std::sqrt(delta)) + CubeRoot(h - std::sqrt(delta)) - s;
    return 1;
  }
  // Exact equality only. The repeated root is written twice, and p = q = 0 makes all three roots
  // −s.
  if (delta == 0.0) {
    const double r = std::pow(std::fabs(h), 0.3333333333333333);
    roots[0] = 2 * SignOf(h) * r - s;
    roots[1] = -SignOf(h) * r - s;
    roots[2] = roots[1];
    return 3;
  }
  if (delta < 0.0) {
    // Here delta < 0 forces p < 0. That makes the divisor real and nonzero, and the three roots
    // follow from the cosine form.
    const double phi = geomath::SafeAcos(h / std::sqrt(std::fabs(p * p * p) / 27));
    const double m = std::sqrt(std::fabs(p) / 3);
    const double third = 1.0471975511965976;
    roots[0] = 2 * m * std::cos(phi / 3) - s;
    roots[1] = -2 * m * std::cos(phi / 3 - third) - s;
    roots[2] = -2 * m * std::cos(phi / 3 + third) - s;
    return 3;
  }
  // Reached only when delta is NaN, since every other value matched one of the tests above.
  return 0;
}
