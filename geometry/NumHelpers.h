// Free numeric helpers of the geometry library: swaps and ordered swaps, Shell sorts, angle normalisation
// and classification, rounding to digits and to a grid, arc segment counts and a cubic solver.
#pragma once

#include "geometry/GeoObjekt.h"

void Swap(char& a, char& b);
void Swap(int& a, int& b);
void Swap(double& a, double& b);
// Afterwards a ≥ b.
void OrderDesc(int& a, int& b);
void OrderDesc(double& a, double& b);
// Afterwards a ≤ b.
void OrderAsc(int& a, int& b);
void OrderAsc(double& a, double& b);
// a becomes the componentwise minimum, b the maximum; returns a.
CTebPunkt& SortMinMax(CTebPunkt& a, CTebPunkt& b);

// Shell sorts in place of n elements; equal elements are never exchanged.
void ShellSort(int* values, int n, int ascending);
void ShellSort(double* values, int n, int ascending);
void SortDesc(int* values, int n);
void SortDesc(double* values, int n);
// Ascending by x (axis 0), y (1) or z (any other).
void SortPunkte(CTebPunkt* points, int n, int axis);

// The angle in [0, 2π), through the direction (cos x, sin x) in the XY reference plane.
double NormaliseAngle(double x);
// 0 to 3: the quarter of the circle that the normalised angle lies in.
int AngleQuadrant(double x);
// 0 for text directions that would read upside down (below −π/3, or between 2π/3 and 5π/3).
int IsReadableAngle(double x);
// The angle turned by π when it is not readable, normalised.
double ReadableAngle(double x);
// rest = |f·π/2| with f the signed fractional part of x / (π/2); 1 when rest ≤ 1e-6.
int IsRightAngleMultiple(double x, double& rest);
// The number of chords of an arc: |n| for n ≤ 0, otherwise n per full circle (one more for a remainder).
int ArcSegmentCount(double sweep, int n);

// ⌊p·f + 0.51⌋ / p + ip with ip, f the integer and fractional parts and p = 10^digits (digits taken as an
// unsigned 16-bit count).
double RoundTo(double x, int digits);
// Rounds |value| to the grid of step 1/n, then to the decimals it returns (⌈log10 n − 1e-6⌉); the sign is
// kept. A step count n ≤ 0 has no grid: the value stays and 0 is returned.
int RoundToGrid(int n, double& value);
double RoundedFmod(double a, double b, int digits);

// The real roots of a·x³ + b·x² + c·x + d = 0; returns how many were written (0 to 3).
int SolveCubic(double a, double b, double c, double d, double roots[3]);
