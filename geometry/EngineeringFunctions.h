// The shared library's small numeric functions beside those of EngineeringHelpers.h: right-triangle and
// angle functions, distances, extremes, rounding and range tests, parabolas, the direction angle of a
// segment, a colour ramp, the timber factor and a message-box wrapper. Angles are radians.
#pragma once

#include <cstdint>

#include "env/PointTypes.h"
#include "geometry/EngineeringHelpers.h"
#include "geometry/PointLists.h"
#include "platform/mfc/CArray.h"
#include "platform/mfc/CString.h"
#include "platform/win/windef.h"

double MulCot(double angle, double a);
// Angle between side a and hypotenuse b; kVerticalAngle when a is exactly 0.
double AdjacentAngle(double a, double b);
// Angle opposite side a; kVerticalAngle when the other side is 0.
double OppositeAngle(double a, double b);
double Cathetus(double a, double b);
double Hypot(double a, double b);
double HypotFromAngle(double angle, double a);
double HypotFromAngleCot(double angle, double a);
double DegToRad(double x);
double RadToDeg(double x);
double IntAtan2(int y, int x);
// Direction of (x1, y1) -> (x2, y2) in [0, 2π): east 0, north kVerticalAngle, west π, south π + kVerticalAngle.
double DirectionAngle(double x1, double y1, double x2, double y2);
double SegmentAngle(double x1, double y1, double x2, double y2);
XY PointOnCircle(double cx, double cy, double angle, double r);

double Distance2D(double x1, double y1, double x2, double y2);
double DistanceXY(const XY& p1, const XY& p2);
double DistanceXYZ(const XYZ& a, const XYZ& b);
double AxisDistance(double a, double b);
double MidValue(double a, double b);
XY MidPointXY(double x1, double y1, double x2, double y2);
XY MaxXY(double x1, double y1, double x2, double y2);
XY MinXY(double x1, double y1, double x2, double y2);
double MaxOf2(double a, double b);
double MaxOf3(double a, double b, double c);
double MaxOf4(double a, double b, double c, double d);
double MaxOf5(double a, double b, double c, double d, double e);
double MinOf2(double a, double b);
double MinOf3(double a, double b, double c);
double MinOf4(double a, double b, double c, double d);
double MinOf5(double a, double b, double c, double d, double e);
// The first n values of the argument list (the first one for n < 1).
double MaxOfN(int n, ...);
double MinOfN(int n, ...);
int MaxOfNInt(int n, ...);
int MinOfNInt(int n, ...);

bool IsBetween(double v, double b, double c);
bool IsOutside(double v, double b, double c);
bool IsIntBetween(int v, int b, int c);
bool IsIntOutside(int v, int b, int c);
bool IsNearRelative(double a, double b, double c);
bool EqualRounded(double a, double b, int n);
double RoundDecimals(double x, int n);
double RoundToStep(double a, double b);
bool IsInfinite(double x);
double ClampNonNegative(double x);
double Divide(double a, double b);
double DivideByComplement(double a, double b);
int SignOf(int a);
double IntToDouble(int a);
double PowInt(int base, int power);
int64_t MakeInt64(int low, int high);
void AppendDoubles(CArray<double, double>& values, double a);
void AppendDoubles(CArray<double, double>& values, double a, double b);
void AppendDoubles(CArray<double, double>& values, double a, double b, double c);
void AppendDoubles(CArray<double, double>& values, double a, double b, double c, double d);

// Appends p1 and n points of the parabola through the three points (middle point nudged where coordinates
// are equal), towards increasing x.
void AppendParabolaPoints(const XY& p1, const XY& p2, const XY& p3, int n, XYVector& out);
XY ParabolaPointAt(double x1, double y1, double x2, double y2, double x3, double y3, double dx);

// kind "NH", "BS", "LH" or "FSH"; design-code ids 3 and 32 are the Eurocode 5 ones.
double TimberFactor(const CString& kind, double p, int normId, double t);
COLORREF ColourRamp(unsigned a);
int ShowMessage(LPCTSTR caption, LPCTSTR text, UINT type);
