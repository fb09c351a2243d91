// Main dimensions of catalogue profiles in millimetres and outline polygons of standard section shapes.
// Functions ending in At take (series index, profile index); their twins take (series name, profile name).
// Outputs may be null and are set to 0 first.
#pragma once

#include "geometry/PointLists.h"
#include "platform/mfc/CString.h"

void GetProfileDimensionsAt(int series, int profile, double* bo, double* bu, double* h, double* to, double* tu,
                            double* ts, double* r);
void GetProfileDimensions(LPCTSTR series, LPCTSTR profile, double* bo, double* bu, double* h, double* to,
                          double* tu, double* ts, double* r);
void GetWebFlangeDimensionsAt(int series, int profile, double* first, double* second, double* third);
void GetWebFlangeDimensions(LPCTSTR series, LPCTSTR profile, double* first, double* second, double* third);
void GetOutlineSizeAt(int series, int profile, double* width, double* height);
void GetOutlineSize(LPCTSTR series, LPCTSTR profile, double* width, double* height);
// The profile type, or -1.
int GetProfileExtentsAt(int series, int profile, double* width, double* height, double* part);
int GetProfileExtents(LPCTSTR series, LPCTSTR profile, double* width, double* height, double* part);
double GetPartOffsetAt(int series, int profile);
double GetPartOffset(LPCTSTR series, LPCTSTR profile);
void GetProfileOutlinePointsAt(int series, int profile, XYVector& points, double cx, double cy, double scale);
void GetProfileOutlinePoints(LPCTSTR series, LPCTSTR profile, XYVector& points, double cx, double cy,
                             double scale);

XYVector MakeSectionOutline(int kind, double cx, double cy, double s, int n);
XYVector MakeISectionOutline(double cx, double cy, double c, double d, double e, double f, double g);
void FillISectionOutline(XYVector& points, double c, double d, double e, double f, double g, const XY& centre);
XYVector MakeBoxSectionOutline(double cx, double cy, double c, double d, double e, double f, double g, double h);
void FillBoxSectionOutline(XYVector& points, double c, double d, double e, double f, double g, double h,
                           const XY& centre);
void FillMonoSymmetricIOutline(XYVector& points, double a, double b, double c, double d, double e, double f,
                               double g, const XY& centre);
XYVector MakeRectangleOutline(double cx, double cy, double w, double h);
