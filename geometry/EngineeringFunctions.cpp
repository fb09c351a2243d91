/*
 * Collects numeric helpers for drafting: right-triangle sides and angles, direction angles and
 * distances, min and max over fixed and variadic argument lists, range and tolerance tests,
 * rounding, a parabola through three points, a factor chosen by a kind string and a norm id, and
 * two Windows helpers for colours and message boxes. The functions stand alone apart from small
 * shared pieces such as MidValue, the Extreme template and MakeParabola.
 */
#include "geometry/EngineeringFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>

#include "env/GlobalUtilities.h"
#include "platform/win/winuser.h"

namespace {
constexpr double kDegree = 0.017453292519943295;
}

// a times the cotangent of the angle; at angle 0 the sine is 0, so the result is infinite or NaN.
double MulCot(double angle, double a) { return std::cos(angle) * a / std::sin(angle); }

// b is the hypotenuse and a the leg next to the angle. Example: a = 3, b = 5 gives the other leg 4
// and atan(4/3) ≈ 0.927. When |a| exceeds |b| the square root is NaN.
double AdjacentAngle(double a, double b) {
  if (a == 0.0) return kVerticalAngle;
  return std::atan(std::sqrt(b * b - a * a) / a);
}

// Same triangle, with the angle opposite a: a = 3, b = 5 gives atan(3/4) ≈ 0.644. A zero remaining
// leg returns kVerticalAngle.
double OppositeAngle(double a, double b) {
  double c = std::sqrt(b * b - a * a);
  if (c == 0.0) return kVerticalAngle;
  return std::atan(a / c);
}

double Cathetus(double a, double b) { return std::sqrt(b * b - a * a); }
double Hypot(double a, double b) { return std::sqrt(a * a + b * b); }

// o is the leg opposite the angle when a is the adjacent leg. Example: 45° and a = 1 give o = 1
// and a result of √2.
double HypotFromAngle(double angle, double a) {
  double o = a * std::tan(angle);
  return std::sqrt(a * a + o * o);
}

double HypotFromAngleCot(double angle, double a) {
  double o = a * (std::cos(angle) / std::sin(angle));
  return std::sqrt(a * a + o * o);
}

double DegToRad(double x) { return x * 0.017453292519943295; }
double RadToDeg(double x) { return x * 57.29577951308232; }
double IntAtan2(int y, int x) { return std::atan2(static_cast<double>(y), static_cast<double>(x)); }

double DirectionAngle(double x1, double y1, double x2, double y2) {
  double dx = x2 - x1, dy = y2 - y1;
  double base;
  // Picks a base angle in degrees by quadrant. Axis directions fall into the branches as follows:
  // straight up and +x get base 0, while straight down, −x and a zero vector get base 180.
  if (dx < 0 && dy > 0) {
    base = 90;
  } else if (dx <= 0 && dy <= 0) {
    base = 180;
  } else if (dx > 0 && dy < 0) {
    base = 270;
  } else {
    base = 0;
  }
  base *= kDegree;
  // Quadrants II and IV add the size of AtanRatio. The others add |atan(dy/dx)|: for example,
  // (0,0)→(1,1) gives 45° and (0,0)→(−1,−1) gives 180° + 45° = 225°, both returned in radians.
  if ((dx < 0 && 0 < dy) || (dy < 0 && 0 < dx)) return base + std::fabs(AtanRatio(dy, dx));
  // When Round10 makes dx 0, kVerticalAngle is added instead of dividing by dx.
  if (Round10(dx) == 0.0) return base + kVerticalAngle;
  return base + std::fabs(std::atan(dy / dx));
}

double SegmentAngle(double x1, double y1, double x2, double y2) { return DirectionAngle(x1, y1, x2, y2); }

XY PointOnCircle(double cx, double cy, double angle, double r) { return {cx + r * std::cos(angle), cy + r * std::sin(angle)}; }

double Distance2D(double x1, double y1, double x2, double y2) {
  return std::sqrt((y1 - y2) * (y1 - y2) + (x1 - x2) * (x1 - x2));
}
double DistanceXY(const XY& p1, const XY& p2) { return Distance2D(p1.x, p1.y, p2.x, p2.y); }
double DistanceXYZ(const XYZ& a, const XYZ& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// Same sign: the difference of the sizes; otherwise their sum. Example: −2 and 3 give 5, and 2 and
// 5 give 3.
double AxisDistance(double a, double b) {
  if ((a < 0 && b < 0) || (a > 0 && b > 0)) return std::fabs(std::fabs(a) - std::fabs(b));
  return std::fabs(a) + std::fabs(b);
}

// Works in either argument order, since it always measures from the lower value.
double MidValue(double a, double b) {
  double lo = std::min(a, b), hi = std::max(a, b);
  return lo + (hi - lo) * 0.5;
}
XY MidPointXY(double x1, double y1, double x2, double y2) { return {MidValue(x1, x2), MidValue(y1, y2)}; }
XY MaxXY(double x1, double y1, double x2, double y2) { return {std::max(x1, x2), std::max(y1, y2)}; }
XY MinXY(double x1, double y1, double x2, double y2) { return {std::min(x1, x2), std::min(y1, y2)}; }
double MaxOf2(double a, double b) { return std::max(a, b); }
double MaxOf3(double a, double b, double c) { return std::max({a, b, c}); }
double MaxOf4(double a, double b, double c, double d) { return std::max({a, b, c, d}); }
double MaxOf5(double a, double b, double c, double d, double e) { return std::max({a, b, c, d, e}); }
double MinOf2(double a, double b) { return std::min(a, b); }
double MinOf3(double a, double b, double c) { return std::min({a, b, c}); }
double MinOf4(double a, double b, double c, double d) { return std::min({a, b, c, d}); }
double MinOf5(double a, double b, double c, double d, double e) { return std::min({a, b, c, d, e}); }

namespace {
// The first argument is read before the loop, so n must be at least 1; n ≤ 0 still reads one.
template <class T, bool Max>
T Extreme(int n, va_list args) {
  T result = va_arg(args, T);
  for (int i = 1; i < n; ++i) {
    T v = va_arg(args, T);
    if (Max ? v > result : v < result) result = v;
  }
  return result;
}
}  // namespace

// The arguments must really be doubles: MaxOfN(3, 1.0, 2.5, 2.0) returns 2.5, whereas an int
// literal such as 1 would be read as the wrong type.
double MaxOfN(int n, ...) {
  va_list args;
  va_start(args, n);
  double r = Extreme<double, true>(n, args);
  va_end(args);
  return r;
}
double MinOfN(int n, ...) {
  va_list args;
  va_start(args, n);
  double r = Extreme<double, false>(n, args);
  va_end(args);
  return r;
}
// int arguments, where char and short are promoted to int by the call; a double passed here would
// be read as the wrong type.
int MaxOfNInt(int n, ...) {
  va_list args;
  va_start(args, n);
  int r = Extreme<int, true>(n, args);
  va_end(args);
  return r;
}
int MinOfNInt(int n, ...) {
  va_list args;
  va_start(args, n);
  int r = Extreme<int, false>(n, args);
  va_end(args);
  return r;
}

// Both bounds are inclusive and may be given in either order.
bool IsBetween(double v, double b, double c) { return std::min(b, c) <= v && v <= std::max(b, c); }
bool IsOutside(double v, double b, double c) { return !IsBetween(v, b, c); }
bool IsIntBetween(int v, int b, int c) { return std::min(b, c) <= v && v <= std::max(b, c); }
bool IsIntOutside(int v, int b, int c) { return !IsIntBetween(v, b, c); }

// a must lie within the fraction c of b. Example: b = 100, c = 0.1 accepts 90 to 110. For a
// negative b, lo is above hi, which the second branch covers: b = −100 accepts −110 to −90.
bool IsNearRelative(double a, double b, double c) {
  double lo = (1 - c) * b, hi = (1 + c) * b;
  return (a >= 0 && lo <= a && a <= hi) || (a <= 0 && hi <= a && a <= lo);
}

namespace {
// The 32-bit conversion of a rounded value; values outside the int range saturate instead of being
// undefined.
int32_t ToInt32(double v) {
  // v == v is false only for NaN, which maps to 0, so two NaN inputs compare equal in
  // EqualRounded.
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(v);
}
}  // namespace

// Scales by 10^n (1 for n ≤ 0) and rounds half up before comparing. Example: n = 2 maps 1.231 and
// 1.234 both to 123, so they are equal, while 1.236 maps to 124. Values beyond the int range
// saturate, so they compare equal at the limit.
bool EqualRounded(double a, double b, int n) {
  double f = n <= 0 ? 1.0 : IntPower(10, n);
  return ToInt32(std::floor(f * a + 0.5)) == ToInt32(std::floor(f * b + 0.5));
}

// Example: 2.346 with n = 2 gives floor(234.6 + 0.5) = 235, which is 2.35.
double RoundDecimals(double x, int n) {
  double f = IntPower(10, n);
  return std::floor(f * x + 0.5) / f;
}

// Rounds to the nearest multiple of b, but a value exactly halfway stays down because the test is
// strict. Example with b = 5: 7 gives 5, 7.5 gives 5 and 8 gives 10.
double RoundToStep(double a, double b) {
  double c = std::trunc(a / b) * b;
  return a > c + b / 2 ? c + b : c;
}

bool IsInfinite(double x) { return std::isinf(x); }
double ClampNonNegative(double x) { return x < 0 ? 0 : x; }
double Divide(double a, double b) { return a / b; }
double DivideByComplement(double a, double b) { return a / (1 - b); }
// Zero counts as positive.
int SignOf(int a) { return a < 0 ? -1 : 1; }
double IntToDouble(int a) { return a; }
double PowInt(int base, int power) { return std::pow(static_cast<double>(base), static_cast<double>(power)); }
// low is cast through uint32_t so that its sign bit does not fill the high half. Example: low −1
// and high 0 give 4294967295.
int64_t MakeInt64(int low, int high) {
  return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) | static_cast<uint32_t>(low));
}
void AppendDoubles(CArray<double, double>& values, double a) { values.Add(a); }
void AppendDoubles(CArray<double, double>& values, double a, double b) {
  values.Add(a);
  values.Add(b);
}
void AppendDoubles(CArray<double, double>& values, double a, double b, double c) {
  AppendDoubles(values, a, b);
  values.Add(c);
}
void AppendDoubles(CArray<double, double>& values, double a, double b, double c, double d) {
  AppendDoubles(values, a, b);
  AppendDoubles(values, c, d);
}

namespace {
struct Parabola {
  double x1, y1, a, b;
};
// Fits y = y1 + a·s² + b·s with s = x − x1 through the three points, solving two equations for a
// and b. Example: (0,0), (1,1), (2,4) give a = 1 and b = 0, which is y = s².
Parabola MakeParabola(double x1, double y1, double x2, double y2, double x3, double y3) {
  // Equal x or y values are moved by 0.01, so h and the denominator of a are not zero.
  if (x2 == x1) x2 += 0.01;
  if (y2 == y1) y2 += 0.01;
  if (x2 == x3) x2 += 0.01;
  if (y2 == y3) y2 += 0.01;
  double h = x2 - x1, d = x3 - x1, e2 = y2 - y1, e3 = y3 - y1;
  double a = (e3 * h - e2 * d) / (d * d * h - h * h * d);
  double b = e2 / h - h * a;
  return {x1, y1, a, b};
}
}  // namespace

// Adds p1 and then n further points at equal steps of |x3 − x1| / n, for n + 1 points in all. With
// (0,0), (1,1), (2,4) and n = 2, the points are (0,0), (1,1) and (2,4). n ≤ 0 adds only p1.
void AppendParabolaPoints(const XY& p1, const XY& p2, const XY& p3, int n, XYVector& out) {
  out.push_back(p1);
  if (n <= 0) return;
  Parabola p = MakeParabola(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
  double step = std::fabs(p3.x - p1.x) / n;
  for (int k = 1; k <= n; ++k) {
    double s = k * step;
    out.push_back({p1.x + s, p1.y + p.a * s * s + p.b * s});
  }
}

XY ParabolaPointAt(double x1, double y1, double x2, double y2, double x3, double y3, double dx) {
  Parabola p = MakeParabola(x1, y1, x2, y2, x3, y3);
  return {x1 + dx, y1 + p.a * dx * dx + p.b * dx};
}

double TimberFactor(const CString& kind, double p, int normId, double t) {
  // For norm ids 3 and 32, thresholds on p pick a fixed value. For BS and LH the test at 450 runs
  // after the one at 290, so it overrides it. FSH returns directly.
  if (normId == 3 || normId == 32) {
    double r = 0;
    if (kind.Compare("NH") == 0) {
      if (p >= 290) r = 0.8;
    } else if (kind.Compare("BS") == 0 || kind.Compare("LH") == 0) {
      if (p >= 290) r = 0.7;
      if (p >= 450) r = 0.55;
    } else if (kind.Compare("FSH") == 0) {
      if (p >= 450) return 0.7;
    }
    // No threshold matched, so the formula applies. Example: NH with p = 200 and t = 2 gives 0.65
    // · 1.5 · 1 = 0.975. p = 0 or t = 0 divides by zero.
    if (r < 0.01) return 0.65 * std::sqrt(450 / p) * std::sqrt(20 / (10 * t));
    return r;
  }
  // Other norm ids use fixed values per kind, and unknown kinds give 0.
  if (kind.Compare("NH") == 0) return 0.8;
  if (kind.Compare("BS") == 0) return 0.7;
  if (kind.Compare("LH") == 0) return p > 450 ? 0.7 : 0.5;
  return 0;
}

// Red rises and green falls by 2 per step, each taken modulo 256 in unsigned arithmetic. Example:
// a = 10 gives (70, 230, 0), and a = 126 gives red 302 % 256 = 46 and green 254, because 250 − 252
// wraps.
COLORREF ColourRamp(unsigned a) { return RGB((50 + 2 * a) % 256, (250 - 2 * a) % 256, 0); }

// Caption comes first here but second in MessageBox; there is no owner window.
int ShowMessage(LPCTSTR caption, LPCTSTR text, UINT type) { return MessageBox(nullptr, text, caption, type); }
