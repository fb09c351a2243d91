// Free functions over the point records and lists: makers, conversions to and from the geometry objects and
// the float arrays of the graph controls, in-place moves, rotations, scalings and mirrors, and two tests on
// 3D point lists. Every XYZ built from coordinates carries the tolerance 0.0001.
#pragma once

#include "geometry/PointLists.h"
#include "geometry/Polygon.h"
#include "geometry/Vieleck.h"
#include "platform/mfc/CArray.h"

XY MakeXY(double x, double y);
XY MakeXYFromFloats(float x, float y);
XYPair MakeXYPair(const XY& p1, const XY& p2);
XYPairValue MakeXYPairValue(const XY& p1, const XY& p2, float value);
XYZ MakeXYZ(double x, double y, double z);
// A copy with the tolerance reset to 0.0001.
XYZ CopyXYZ(const XYZ& p);
XYZ MakeXYZFromXY(const XY& p, double z);
XYZ XYZWithX(double x, const XYZ& p);
XY XYZToXY(const XYZ& p);

XYVector MakeXYVector1(const XY& p1);
XYVector MakeXYVector2(const XY& p1, const XY& p2);
XYVector MakeXYVector3(const XY& p1, const XY& p2, const XY& p3);
XYVector MakeXYVector4(const XY& p1, const XY& p2, const XY& p3, const XY& p4);
XYVector MakeXYVector5(const XY& p1, const XY& p2, const XY& p3, const XY& p4, const XY& p5);
XYVector MakeXYVector6(const XY& p1, const XY& p2, const XY& p3, const XY& p4, const XY& p5, const XY& p6);
XYVector MakeXYVector7(const XY& p1, const XY& p2, const XY& p3, const XY& p4, const XY& p5, const XY& p6,
                       const XY& p7);
XYVector MakeXYVector8(const XY& p1, const XY& p2, const XY& p3, const XY& p4, const XY& p5, const XY& p6,
                       const XY& p7, const XY& p8);
XYVector MakeXYVector9(const XY& p1, const XY& p2, const XY& p3, const XY& p4, const XY& p5, const XY& p6,
                       const XY& p7, const XY& p8, const XY& p9);
XYVector MakeXYVector10(const XY& p1, const XY& p2, const XY& p3, const XY& p4, const XY& p5, const XY& p6,
                        const XY& p7, const XY& p8, const XY& p9, const XY& p10);
XYZVector MakeXYZVector2(const XYZ& p1, const XYZ& p2);
XYZVector MakeXYZVector3(const XYZ& p1, const XYZ& p2, const XYZ& p3);
XYZVector MakeXYZVector4(const XYZ& p1, const XYZ& p2, const XYZ& p3, const XYZ& p4);
XYZVector MakeXYZVector5(const XYZ& p1, const XYZ& p2, const XYZ& p3, const XYZ& p4, const XYZ& p5);
XYZVector MakeXYZVector6(const XYZ& p1, const XYZ& p2, const XYZ& p3, const XYZ& p4, const XYZ& p5, const XYZ& p6);

// n points (r cos(i·2π/n), r sin(i·2π/n)); empty for n ≤ 0.
XYVector CircleXYVector(double r, int n);
// (sin a, −cos a) of the angle in degrees: 0 gives (0, −1), 90 gives (1, 0).
XY DirectionXY(double degrees);
XYZ DirectionXYZ(double degrees);
XYZ InterpolateXYZ(const XYZ& a, const XYZ& b, double percent);

XYZVector XYVectorToXYZVector(XYVector points, double z);
CTebPunkt XYZToTebPunkt(const XYZ& p);
CTebGerade XYZToTebGerade(const XYZ& a, const XYZ& b);
CTebEbene XYZToTebEbene(const XYZ& a, const XYZ& b, const XYZ& c);
XYZVector TebGeradeToXYZVector(const CTebGerade& line);
XYZVector TebEbeneToXYZVector(const CTebEbene& plane);
// The outline with arc segments tessellated (one chord per full circle).
XYZVector TebPolygonToXYZVector(const CTebPolygon& polygon);
// With at least three points: the plane polygon in the plane through points 0, 1, 2; else a default one.
CTebVieleck XYZVectorToTebVieleck(XYZVector points);
int XYVectorToFloatArray(XYVector points, CArray<float, float>& out);
int XYZVectorToFloatArray(XYZVector points, CArray<float, float>& out);
int XYZToFloatArray(const XYZ& p, CArray<float, float>& out);
int FloatArrayToXYVector(const CArray<float, float>& in, XYVector& out);
int FloatArrayToXYZVector(const CArray<float, float>& in, XYZVector& out);

void TranslateXYVector(XYVector& points, double dx, double dy);
void TranslateXYArray(XY* points, int n, double dx, double dy);
void TranslateXYZVector(XYZVector& points, const XYZ& offset);
void TranslateXYZArray(XYZ* points, int n, const XYZ& offset);
// Counterclockwise about (cx, cy); nothing for an angle of exactly 0.
void RotateXYVector(XYVector& points, double cx, double cy, double angle);
void RotateXYArray(XY* points, int n, double cx, double cy, double angle);
void RotateMoveXYVector(XYVector& points, double angle, double dx, double dy);
void RotateMoveXYArray(XY* points, int n, double angle, double dx, double dy);
// Rotations about x, then y, then z through the library's matrices.
void RotateXYZArray(XYZ* points, int n, double ax, double ay, double az);
void ScaleXYVector(XYVector& points, double cx, double cy, double f);
void ScaleXYVectorXY(XYVector& points, double cx, double cy, double fx, double fy);
void ScaleXYZVector(XYZVector& points, const XYZ& centre, const XYZ& factors);
// mirrorX: x' = a − x; mirrorY: y' = b − y.
void MirrorXYVector(XYVector& points, double a, double b, bool mirrorY, bool mirrorX);
void MirrorXYArray(XY* points, int n, double a, double b, bool mirrorY, bool mirrorX);

// The same closed polygon, starting at any corner and running either way (tolerance of A's points).
bool IsSameXYZPolygon(XYZVector a, XYZVector b);
// All points lie in the plane of the first three.
bool IsPlanarXYZVector(XYZVector points);
bool ArePlanarXYZVectors(XYZVector a, XYZVector b);
