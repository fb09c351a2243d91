// Small numeric helpers of the shared library: right-triangle functions with the special angle of vertical
// directions, and table interpolation.
#pragma once

// The angle that stands in for a vertical direction wherever a tangent would be infinite: 90° less
// 0.000001°, not π/2.
inline constexpr double kVerticalAngle = 1.5707963093416042;

// floor(v·1e10 + 0.5) / 1e10.
double Round10(double v);
double MulSin(double angle, double a);
double MulCos(double angle, double a);
// sin(angle)·a / cos(angle).
double MulTan(double angle, double a);
// atan(b / a); kVerticalAngle when a rounded to 10 decimals is 0.
double AtanRatio(double a, double b);

// Piecewise-linear value of the table (xs[i], ys[i]), xs rising: 0 for x ≤ 0, ys[n−1] for x ≥ xs[n−1], the
// interpolation on the first interval with xs[i] < x ≤ xs[i+1], otherwise 0. 0 for n < 1.
double InterpolateTable(int n, const double* xs, const double* ys, double x);
