// Machine parts as polygon fields, each assembled from extrusions of circles: a bolt with head, washers, nut
// and chamfered end from a table of nominal sizes, a bolt end with washer and nut in fixed proportions, and
// two kinds of crane wheel sized by the profile catalogue. A builder that refuses its input returns 0 and
// leaves the field as it was.
#include <cmath>

#include "databases/ProfileOutlines.h"
#include "geometry/EngineeringFunctions.h"
#include "geometry/Gerade.h"
#include "geometry/PointListHelpers.h"
#include "platform/plotvane/Plotvane.h"
#include "sketch/PolyField.h"

namespace {

struct BoltRow {
  double d;
  double kh[2];
  double m[2];
  double s[2];
  double dw;
  double p[2];  // set 1: also the head washer's thickness t
};

// Nominal sizes M12 to M36: set 0 without, set 1 with a washer under the head.
constexpr BoltRow kBoltRows[] = {
    {12, {8, 8}, {12, 10}, {18, 22}, 24, {8, 3}},  {16, {10, 10}, {16, 13}, {24, 27}, 30, {8, 4}},
    {20, {13, 13}, {19, 16}, {30, 32}, 37, {8, 4}}, {22, {14, 14}, {20, 18}, {34, 36}, 39, {8, 4}},
    {24, {15, 15}, {22, 19}, {36, 36}, 44, {8, 4}}, {27, {17, 17}, {25, 22}, {41, 41}, 50, {8, 5}},
    {30, {19, 19}, {26, 24}, {46, 46}, 56, {8, 5}}, {36, {23, 23}, {31.5, 29}, {55, 55}, 60, {8, 6}},
};

// The row of a nominal size or of a row number 0 to 7; -1 for any other size.
int BoltRowOf(int size) {
  if (static_cast<unsigned>(size) > 36u) return -1;
  for (int row = 0; row < 8; ++row)
    if (kBoltRows[row].d == size) return row;
  return size < 8 ? size : -1;
}

}  // namespace

bool LookUpBoltSize(int size, int set, double diameter, BoltSize& out) {
  const int row = BoltRowOf(size);
  if (row < 0) return false;
  const BoltRow& r = kBoltRows[row];
  const int k = set == 0 ? 0 : 1;
  const double f = diameter > 0 ? diameter / r.d : 1.0;
  out.d = r.d * f;
  out.kh = r.kh[k] * f;
  out.m = r.m[k] * f;
  out.s = r.s[k] * f;
  out.dw = r.dw * f;
  out.p = r.p[k] * f;
  out.t = k == 0 ? 0.0 : out.p;
  return true;
}

namespace {

bool Finite(const XYZ& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Lengths below this count as zero.
constexpr double kZeroLength = 1e-6;

// Points on the line from a towards b at a distance from a (negative: beyond a, away from b).
class Axis {
 public:
  Axis(const XYZ& a, const XYZ& b) : line_(XYZToTebGerade(a, b)), length_(DistanceXYZ(a, b)) {}
  bool Usable() const { return std::isfinite(length_) && length_ > kZeroLength; }
  double Length() const { return length_; }
  XYZ At(double distance) const {
    const CTebPunkt p = line_.PointAt(distance / length_);
    return MakeXYZ(p.x, p.y, p.z);
  }

 private:
  CTebGerade line_;
  double length_;
};

}  // namespace

CPolyField CPolyField::WorkingField(int colour) const {
  CPolyField field(graph, colour, true);
  field.ownGraph_ = ownGraph_;
  return field;
}

int CPolyField::Assemble(const CPolyField* const* parts, int count) {
  Clear();
  for (int i = 0; i < count; ++i) Add(*parts[i]);
  return GetPolygonCount();
}

int CPolyField::MakeBolt(int size, int set, const XYZ& a, const XYZ& b, double diameter) {
  if (!graph) return 0;
  BoltSize row;
  if (!LookUpBoltSize(size, set, diameter, row) || !Finite(a) || !Finite(b) || !std::isfinite(diameter)) return 0;
  const Axis axis(a, b);
  if (!axis.Usable()) return 0;
  const double d = row.d, kh = row.kh, m = row.m, s = row.s, dw = row.dw, p = row.p, t = row.t;
  const double length = axis.Length();

  CPolyField head = WorkingField(rgbcolor), headWasher = WorkingField(rgbcolor), shank = WorkingField(rgbcolor),
             nutWasher = WorkingField(rgbcolor), nut = WorkingField(rgbcolor), end = WorkingField(rgbcolor);
  const XYVector hexagon = CircleXYVector(s / 2, 6), washer = CircleXYVector(dw / 2, 24),
                 shaft = CircleXYVector(d / 2, 24);
  const double endStart = length + p + m + p / 2;
  bool built = head.Extrude(axis.At(-(kh + t)), axis.At(-t), hexagon) > 0 &&
               shank.Extrude(axis.At(0), axis.At(endStart), shaft) > 0 &&
               nutWasher.Extrude(axis.At(length), axis.At(length + p), washer) > 0 &&
               nut.Extrude(axis.At(length + p), axis.At(length + p + m), hexagon) > 0 &&
               end.Extrude(axis.At(endStart), axis.At(length + p + m + 3 * p / 4), shaft,
                           CircleXYVector(d / 4, 24)) > 0;
  if (built && t != 0) built = headWasher.Extrude(axis.At(-t), axis.At(0), washer) > 0;
  if (!built) return 0;
  if (t != 0) {
    const CPolyField* parts[] = {&head, &headWasher, &shank, &nutWasher, &nut, &end};
    return Assemble(parts, 6);
  }
  const CPolyField* parts[] = {&head, &shank, &nutWasher, &nut, &end};
  return Assemble(parts, 5);
}

int CPolyField::MakeBoltEnd(const XYZ& a, const XYZ& b, double d, double h) {
  if (!graph || !(d > 0) || !std::isfinite(d) || !std::isfinite(h) || !Finite(a) || !Finite(b)) return 0;
  const Axis axis(a, b);
  if (!axis.Usable()) return 0;
  const XYZ p1 = axis.At(-0.2 * h), p2 = axis.At(-(0.2 + 0.5) * h), p3 = axis.At(-(0.2 + 0.5 + 0.3) * h);
  CPolyField shank = WorkingField(rgbcolor), hexagon = WorkingField(rgbcolor), washer = WorkingField(rgbcolor);
  if (shank.Extrude(p3, b, CircleXYVector(d * 0.5, 12)) == 0 ||
      hexagon.Extrude(p2, p1, CircleXYVector(1.4 * d * 0.5, 6)) == 0 ||
      washer.Extrude(p1, a, CircleXYVector(1.7 * d * 0.5, 12)) == 0)
    return 0;
  const CPolyField* parts[] = {&shank, &hexagon, &washer};
  return Assemble(parts, 3);
}

int CPolyField::BuildWheel(const XYZ& centre, const CString& name, int n, double scale, LPCTSTR series,
                           bool bothFlanges) {
  if (!(scale > 0) || !std::isfinite(scale) || !Finite(centre) || n > plotvane::kMaxCount) return 0;
  double w1 = 0, h1 = 0, w2 = 0, h2 = 0;
  GetProfileExtents(series, name, &w1, &h1, nullptr);
  GetProfileExtents(series, name + " rolle", &w2, &h2, nullptr);
  w1 /= scale, h1 /= scale, w2 /= scale, h2 /= scale;
  const auto at = [&](double x) { return MakeXYZ(x, centre.y, centre.z); };
  const double x0 = centre.x;
  CPolyField tread = WorkingField(rgbcolor), first = WorkingField(rgbcolor), second = WorkingField(rgbcolor);
  bool built = tread.Extrude(at(x0 - h2 / 2), at(x0 + h2 / 2), CircleXYVector(w2 / 2, n)) > 0 &&
               first.Extrude(at(x0 - h1 / 2), at(x0 - h2 / 2), CircleXYVector(w1 / 2, n)) > 0;
  if (built && bothFlanges)
    built = second.Extrude(at(x0 + h1 / 2), at(x0 + h2 / 2), CircleXYVector(w1 / 2, n)) > 0;
  if (!built) return 0;
  const CPolyField* parts[] = {&tread, &first, &second};
  return Assemble(parts, bothFlanges ? 3 : 2);
}

int CPolyField::MakeWheel(const XYZ& centre, const CString& name, int n, double scale) {
  return BuildWheel(centre, name, n, scale, "Rollen", true);
}

int CPolyField::MakeFlangedWheel(const XYZ& centre, const CString& name, int n, double scale) {
  return BuildWheel(centre, name, n, scale, "Spurkranz", false);
}
