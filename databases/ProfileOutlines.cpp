/*
 * Derives outline points and drawing dimensions of standard profiles from the global g_StdProfile,
 * and builds outlines for parametric sections. Each query has an index form ending in At and a
 * name form that resolves series and profile names to indices through Resolve and then delegates.
 * Output pointers may be null, and every requested output is zeroed first, so a missing profile
 * yields zeros. The Fill and Make functions build polygons at the origin, then shift them with
 * TranslateXYVector.
 */
#include "databases/ProfileOutlines.h"

#include <algorithm>
#include <cmath>

#include "databases/StdProfile.h"
#include "geometry/PointListHelpers.h"

namespace {

// Zero and Set skip null pointers, so callers request only the outputs they need.
void Zero(double* p) {
  if (p) *p = 0;
}

void Set(double* p, double v) {
  if (p) *p = v;
}

// Both indices start at -1 and keep it unless FindProfile sets them, and -1 makes the index forms
// return zeros.
void Resolve(LPCTSTR series, LPCTSTR profile, int& s, int& p) {
  s = p = -1;
  if (g_StdProfile) g_StdProfile->FindProfile(series, profile, s, p);
}

// Width and height of the axis-aligned bounding box; both are zero for an empty list.
void Extent(const XYVector& points, double& width, double& height) {
  width = height = 0;
  if (points.empty()) return;
  auto [minX, maxX] = std::minmax_element(points.begin(), points.end(),
                                          [](const XY& a, const XY& b) { return a.x < b.x; });
  auto [minY, maxY] = std::minmax_element(points.begin(), points.end(),
                                          [](const XY& a, const XY& b) { return a.y < b.y; });
  width = std::fabs(maxX->x - minX->x);
  height = std::fabs(maxY->y - minY->y);
}

}  // namespace

// Contour coordinates are multiplied by scale/100: scale 100 keeps them, scale 1000 multiplies
// them by 10. The result is then shifted by (cx, cy).
void GetProfileOutlinePointsAt(int series, int profile, XYVector& points, double cx, double cy, double scale) {
  points.clear();
  if (!g_StdProfile) return;
  std::vector<double> x, y;
  g_StdProfile->GetContourPoints(series, profile, x, y, 3);
  for (size_t i = 0; i < x.size(); ++i) points.push_back({x[i] * scale / 100.0, y[i] * scale / 100.0});
  TranslateXYVector(points, cx, cy);
}

void GetProfileOutlinePoints(LPCTSTR series, LPCTSTR profile, XYVector& points, double cx, double cy,
                             double scale) {
  int s, p;
  Resolve(series, profile, s, p);
  GetProfileOutlinePointsAt(s, p, points, cx, cy, scale);
}

// Returns -1 when the global or the profile is missing, otherwise the profile type. The extents
// use the outline at scale 1000, i.e. ten times contour units.
int GetProfileExtentsAt(int series, int profile, double* width, double* height, double* part) {
  Zero(width);
  Zero(height);
  Zero(part);
  if (!g_StdProfile) return -1;
  g_StdProfile->EnsureLoaded();
  if (!g_StdProfile->GetProfile(series, profile)) return -1;
  XYVector points;
  GetProfileOutlinePointsAt(series, profile, points, 0, 0, 1000);
  double w, h;
  Extent(points, w, h);
  Set(width, w);
  Set(height, h);
  int handle = g_StdProfile->MakeProfileHandle(series, profile, -1);
  NIMB_PRO_Calculate(handle);
  NIMBdefTqs record{};
  // part is -10 times zmin of the group-0 result, e.g. zmin -2.5 gives 25; it is 0 when the result
  // cannot be read.
  double value = NIMB_PRO_GetResultTqs(handle, 0, &record) < 0 ? 0 : -10.0 * record.zmin;
  Set(part, value);
  NIMB_PRO_Delete(handle);
  return g_StdProfile->GetProfileType(series, profile);
}

int GetProfileExtents(LPCTSTR series, LPCTSTR profile, double* width, double* height, double* part) {
  int s, p;
  Resolve(series, profile, s, p);
  return GetProfileExtentsAt(s, p, width, height, part);
}

// Returns 0 for a missing profile, because GetProfileExtentsAt zeroes part first.
double GetPartOffsetAt(int series, int profile) {
  double part = 0;
  GetProfileExtentsAt(series, profile, nullptr, nullptr, &part);
  return part;
}

double GetPartOffset(LPCTSTR series, LPCTSTR profile) {
  int s, p;
  Resolve(series, profile, s, p);
  return GetPartOffsetAt(s, p);
}

// Type 0 profiles report their section dimensions times 10. Other types fill only bu and h, from
// the outline extents.
void GetProfileDimensionsAt(int series, int profile, double* bo, double* bu, double* h, double* to, double* tu,
                            double* ts, double* r) {
  for (double* p : {bo, bu, h, to, tu, ts, r}) Zero(p);
  if (series < 0 || profile < 0 || !g_StdProfile) return;
  int type = g_StdProfile->GetProfileType(series, profile);
  if (type == 0) {
    NIMBdefSqs sqs{};
    std::vector<SBlechRadien> radii;
    g_StdProfile->GetProfileData(series, profile, nullptr, &sqs, &radii);
    Set(bo, 10 * sqs.bo);
    Set(bu, 10 * sqs.bu);
    Set(h, 10 * sqs.hs);
    Set(to, 10 * sqs.to);
    Set(tu, 10 * sqs.tu);
    Set(ts, 10 * sqs.ts);
    bool any = false;
    double m = 0;
    // Nonzero radii are folded in turn into the midpoint of the running value and the next radius,
    // e.g. 2, 0, 4, 6 gives 2, then 3, then 4.5, so r is 45. Without any nonzero radius, r is 0.
    for (const SBlechRadien& record : radii) {
      for (double v : record.r) {
        if (v == 0) continue;
        if (!any) {
          m = v;
          any = true;
        } else {
          double lo = std::min(m, v), hi = std::max(m, v);
          m = lo + (hi - lo) * 0.5;
        }
      }
    }
    Set(r, any ? 10 * m : 0);
  } else {
    double width = 0, height = 0;
    GetProfileExtentsAt(series, profile, &width, &height, nullptr);
    Set(bu, width);
    Set(h, height);
  }
}

void GetProfileDimensions(LPCTSTR series, LPCTSTR profile, double* bo, double* bu, double* h, double* to,
                          double* tu, double* ts, double* r) {
  int s, p;
  Resolve(series, profile, s, p);
  GetProfileDimensionsAt(s, p, bo, bu, h, to, tu, ts, r);
}

// Type 5 gives 10*bo, 10*(hs+ts) and 10*ts. Other types give outline height as first and width as
// second, and leave third at 0.
void GetWebFlangeDimensionsAt(int series, int profile, double* first, double* second, double* third) {
  Zero(first);
  Zero(second);
  Zero(third);
  if (series < 0 || profile < 0 || !g_StdProfile) return;
  if (g_StdProfile->GetProfileType(series, profile) == 5) {
    NIMBdefSqs sqs{};
    g_StdProfile->GetProfileData(series, profile, nullptr, &sqs, nullptr);
    Set(first, 10 * sqs.bo);
    Set(third, 10 * sqs.ts);
    Set(second, 10 * sqs.hs + 10 * sqs.ts);
  } else {
    double width = 0, height = 0;
    GetProfileExtentsAt(series, profile, &width, &height, nullptr);
    Set(first, height);
    Set(second, width);
  }
}

void GetWebFlangeDimensions(LPCTSTR series, LPCTSTR profile, double* first, double* second, double* third) {
  int s, p;
  Resolve(series, profile, s, p);
  GetWebFlangeDimensionsAt(s, p, first, second, third);
}

// Scale 10 divides the contour by 10 and the extent is multiplied back by 10, so a contour 20 wide
// reports 20.
void GetOutlineSizeAt(int series, int profile, double* width, double* height) {
  Zero(width);
  Zero(height);
  XYVector points;
  GetProfileOutlinePointsAt(series, profile, points, 0, 0, 10);
  double w, h;
  Extent(points, w, h);
  Set(width, w * 10);
  Set(height, h * 10);
}

void GetOutlineSize(LPCTSTR series, LPCTSTR profile, double* width, double* height) {
  int s, p;
  Resolve(series, profile, s, p);
  GetOutlineSizeAt(s, p, width, height);
}

// c is the overall width and d the height, e the flange thickness, f the web thickness and g the
// chamfer leg where web meets flange. w = (c-f)/2 is the flange overhang, e.g. c=100, f=6 gives
// 47. The 16 points run up the left side and end at the bottom right; the shift centres the box on
// centre.
void FillISectionOutline(XYVector& points, double c, double d, double e, double f, double g, const XY& centre) {
  double w = (c - f) / 2;
  points = {{0, 0},         {0, e},         {w - g, e},         {w, e + g},         {w, d - e - g}, {w - g, d - e},
            {0, d - e},     {0, d},         {c, d},             {c, d - e},         {c - w + g, d - e},
            {c - w, d - e - g}, {c - w, e + g}, {c - w + g, e}, {c, e},             {c, 0}};
  TranslateXYVector(points, centre.x - c / 2, centre.y - d / 2);
}

XYVector MakeISectionOutline(double cx, double cy, double c, double d, double e, double f, double g) {
  XYVector points;
  FillISectionOutline(points, c, d, e, f, g, XY{cx, cy});
  return points;
}

// The first 16 points trace the outer contour with h in place of the overhang. The path returns to
// (0, 0), then closes an inner rectangle from (h+f, e) to (c-h-f, d-e).
void FillBoxSectionOutline(XYVector& points, double c, double d, double e, double f, double g, double h,
                           const XY& centre) {
  points = {{0, 0},         {0, e},         {h - g, e},     {h, e + g},         {h, d - e - g},
            {h - g, d - e}, {0, d - e},     {0, d},         {c, d},             {c, d - e},
            {c - h + g, d - e}, {c - h, d - e - g}, {c - h, e + g}, {c - h + g, e}, {c, e},
            {c, 0},         {0, 0},         {h + f, e},     {h + f, d - e},     {c - h - f, d - e},
            {c - h - f, e}, {h + f, e}};
  TranslateXYVector(points, centre.x - c / 2, centre.y - d / 2);
}

XYVector MakeBoxSectionOutline(double cx, double cy, double c, double d, double e, double f, double g, double h) {
  XYVector points;
  FillBoxSectionOutline(points, c, d, e, f, g, h, XY{cx, cy});
  return points;
}

// The bottom flange is b wide and e thick, and the web reaches l = c+e. The top flange, a wide and
// d thick, sits centred above it. The shift puts x = b/2 and y = e + c/2, the middle of the web,
// at centre.
void FillMonoSymmetricIOutline(XYVector& points, double a, double b, double c, double d, double e, double f,
                               double g, const XY& centre) {
  double w = (b - f) / 2;
  double l = c + e;
  points = {{0, 0},         {0, e},         {w - g, e},         {w, e + g},     {w, l - g},
            {w - g, l},     {(b - a) / 2, l}, {(b - a) / 2, l + d}, {(b + a) / 2, l + d}, {(b + a) / 2, l},
            {b - w + g, l}, {b - w, l - g}, {b - w, e + g},     {b - w + g, e}, {b, e},
            {b, 0}};
  TranslateXYVector(points, centre.x - b / 2, centre.y - (c / 2 + e));
}

// Corners start at smaller x and larger y and go to larger x first.
XYVector MakeRectangleOutline(double cx, double cy, double w, double h) {
  return {{cx - w / 2, cy + h / 2}, {cx + w / 2, cy + h / 2}, {cx + w / 2, cy - h / 2}, {cx - w / 2, cy - h / 2}};
}

// Kind 0 gives n points on a circle of radius s, with 28 when n < 1; e.g. n=4, s=2 gives about
// (2,0), (0,2), (-2,0), (0,-2). Kind 1 scales a 20-point four-armed outline whose arms reach ±s.
// Any other kind gives an empty list.
XYVector MakeSectionOutline(int kind, double cx, double cy, double s, int n) {
  XYVector points;
  if (kind == 0) {
    if (n < 1) n = 28;
    const double pi = 3.14159265358979323846;
    for (int k = 0; k < n; ++k) {
      double angle = k * 2 * pi / n;
      // Each coordinate is rounded through float precision before being stored as a double.
      points.push_back({static_cast<double>(static_cast<float>(s * std::cos(angle))),
                        static_cast<double>(static_cast<float>(s * std::sin(angle)))});
    }
  } else if (kind == 1) {
    const double q[20][2] = {{0.35, 1},     {0.4, 0.55},    {0.55, 0.55},   {0.55, 0.4},  {1, 0.35},
                             {1, -0.35},    {0.55, -0.4},   {0.55, -0.55},  {0.4, -0.55}, {0.35, -1},
                             {-0.35, -1},   {-0.4, -0.55},  {-0.55, -0.55}, {-0.55, -0.4}, {-1, -0.35},
                             {-1, 0.35},    {-0.55, 0.4},   {-0.55, 0.55},  {-0.4, 0.55}, {-0.35, 1}};
    for (const auto& p : q) points.push_back({p[0] * s, p[1] * s});
  }
  TranslateXYVector(points, cx, cy);
  return points;
}
