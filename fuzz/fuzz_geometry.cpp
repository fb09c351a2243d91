// Arbitrary bytes read as the binary form of every geometry class, through a C stream and through a CFile:
// both readers must leave the same object, and what was read must write and read back to the same bytes.
// The objects read then go through the queries of their class (lines, planes, arcs, polygons with arc
// segments, plane polygons built from them, matrices) and the numeric helpers get values from the input.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "geometry/EngineeringHelpers.h"
#include "geometry/Kreisbogen.h"
#include "geometry/Matrix.h"
#include "geometry/NumHelpers.h"
#include "geometry/PlaneAngles.h"
#include "geometry/PointListHelpers.h"
#include "geometry/Polygon.h"
#include "geometry/Vieleck.h"
#include "geometry/XYLine.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CMemFile.h"

namespace {

template <class T>
std::string Written(const T& object) {
  CMemFile mem;
  object.WriteStream(mem);
  std::string bytes(static_cast<size_t>(mem.GetLength()), '\0');
  mem.SeekToBegin();
  if (!bytes.empty()) mem.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  return bytes;
}

// Reads the object from the bytes; false when the reader raised the invalid-argument exception.
template <class T>
bool ReadStream(T& object, const std::string& bytes) {
  CMemFile mem(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())), static_cast<UINT>(bytes.size()));
  try {
    object.ReadStream(mem);
  } catch (CInvalidArgException* e) {
    e->Delete();
    return false;
  }
  return true;
}

template <class T>
bool ReadFile(T& object, const std::string& bytes) {
  if (bytes.empty()) return true;
  FILE* f = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
  if (!f) return true;
  bool ok = true;
  try {
    object.ReadFile(f);
  } catch (CInvalidArgException* e) {
    e->Delete();
    ok = false;
  }
  std::fclose(f);
  return ok;
}

// Both readers agree, and the object read writes bytes that read back to themselves.
template <class T>
T ReadChecked(const std::string& bytes) {
  T viaStream;
  T viaFile;
  const bool okStream = ReadStream(viaStream, bytes);
  const bool okFile = ReadFile(viaFile, bytes);
  FUZZ_CHECK(okStream == okFile);
  const std::string written = Written(viaStream);
  FUZZ_CHECK(written == Written(viaFile));
  T again;
  FUZZ_CHECK(ReadStream(again, written));
  FUZZ_CHECK(Written(again) == written);
  return viaStream;
}

// Values taken from the input, in order; zeros once it is used up.
class Values {
 public:
  explicit Values(const std::string& bytes) : m_bytes(bytes) {}
  double Double() {
    double v = 0;
    if (m_pos + sizeof v <= m_bytes.size()) std::memcpy(&v, m_bytes.data() + m_pos, sizeof v);
    m_pos += sizeof v;
    return v;
  }
  int Small(int range) {
    const int v = m_pos < m_bytes.size() ? static_cast<unsigned char>(m_bytes[m_pos]) : 0;
    ++m_pos;
    return v % range - range / 2;
  }
  CTebPunkt Punkt() {
    const double x = Double();
    const double y = Double();
    return CTebPunkt(x, y, Double());
  }

 private:
  const std::string& m_bytes;
  size_t m_pos = 0;
};

void LinesAndPlanes(const CTebGerade& g, const CTebGerade& h, const CTebEbene& plane, Values& in) {
  CTebPunkt p;
  CTebGerade out;
  double t = 0;
  double d = 0;
  int flag = 0;
  const CTebPunkt q = in.Punkt();
  g.Intersect(h, p);
  g.IntersectWithin(h, p, 0.01);
  g.OnLine(q, t, 1);
  g.FootPunkt(q, p, &d);
  g.IsNearerEnd(q, flag);
  g.DistToPunkt(q, d);
  g.DistToGerade(h, d);
  g.ExtendToGerade(h, 1, out, 1);
  g.ExtendToGerade(h, 0, out, 0);
  g.UnionCollinear(h, out);
  g.IntersectCoordPlane(p, static_cast<unsigned char>(in.Small(8) + 4));
  g.IntersectSegment(h);
  q.IsOnSegment(g);

  plane.PiercePoint(g, p);
  plane.IsSameSide(g.StartPunkt(), g.EndPunkt());
  plane.PerpendicularFrom(q, out);
  plane.ProjectGerade(g, out);
  plane.DistToGerade(g, d);
  plane.AngleToGerade(g, d);
  plane.GetUV(q, t, d);
  plane.CutByPlane(CTebEbene(g.base, h.base, q), out);
  plane.IntersectionDir(CTebEbene(g.base, h.base, q), out);
  plane.AngleToEbene(CTebEbene(g.base, h.base, q), d);
  CTebPunkt local;
  if (plane.ToLocal(q, local)) plane.ToGlobal(local, p);
  CTebGeradeArray lines;
  lines.Add(g);
  lines.Add(h);
  lines.Add(g.Reversed());
  plane.MergeGeraden(lines);

  CTebVektor v(g.direction);
  v.AngleIn(d, plane);
  v.TurnDirection(h.direction, flag, plane);
  CTebVektor perp;
  v.PerpendicularIn(perp, in.Double(), plane);
  v.RotateIn(in.Double(), plane);
  g.OffsetParallel(out, in.Double(), plane);
  g.PerpendicularSegment(out, in.Double(), in.Double(), plane);
  g.IsParallelIn(h, plane);
  CTebGerade turned(g);
  turned.RotateAbout(in.Double(), in.Double(), plane);
  CTebPunkt dimetric(q);
  dimetric.DimetricProject();

  CTebEbene moved(plane);
  moved.RotateEbene(in.Double(), in.Double(), in.Double());
  moved.ScaleEbene(in.Double(), in.Double(), in.Double());
  moved.TranslateEbene(q);
}

void Arcs(const CTebKreisbogen& arc, const CTebGerade& g, Values& in) {
  CTebPunkt pts[2];
  CTebPunkt p;
  CTebGerade out;
  double a = 0;
  int flag = 0;
  const CTebPunkt q = in.Punkt();
  CTebPunktArray points;
  arc.Tessellate(points, in.Small(64));
  CTebGeradeArray chords;
  arc.Chords(chords, in.Small(64));
  arc.CircleLine(g, pts);
  arc.ExtendToKreis(g, 1, out);
  arc.ExtendToKreis(g, 0, out);
  arc.PickGeradePunkt(g, 1, p);
  arc.NearestPunkt(q, p, &a);
  arc.IsNearerEnd(q, flag);
  arc.IsNearerEndAngle(q);
  arc.DistToKreis(q, a, &flag);
  arc.ChordAngle(in.Double(), a);
  arc.Tangent(in.Double(), in.Double(), out);
  arc.Contains(q);
  arc.IsOnBoundary(q, &a, 1);
  CTebKreisbogen other(arc);
  other.SetOriginUV(arc.origin.AddPunkt(q), arc.u, arc.v);
  arc.CircleCircle(other, pts);
  arc.PickPunktKreis(other, 0, p);
  CTebPunkt pick[2] = {q, g.base};
  arc.PickPunkt(pick, 2, 1, p);
  const CTebKreisbogen through(arc, g.StartPunkt(), g.EndPunkt(), q);
  through.IsDegenerate();
}

void Polygons(const CTebPolygon& polygon, const CTebGerade& g, Values& in) {
  CTebPunktArray outline;
  polygon.Tessellate(outline, in.Small(32) + 16);
  CTebPunkt p;
  CTebGerade out;
  for (int i = -1; i <= polygon.SegmentCount(); ++i) {
    polygon.SegmentType(i);
    polygon.SegmentLength(i);
    polygon.PointAtFraction(i, 0.5, p);
  }
  polygon.NearestStraightSegment(g.base, out);
  polygon.ExtendToPolygon(g, 1, out);
  polygon.ExtendToPolygon(g, 0, out);
  CTebPolygon bent(polygon);
  if (bent.SegmentCount() > 0) bent.SetBulgeFromRadius(0, in.Double());

  // The outline as a plane polygon in the chain's plane; a valid one contains its own vertices.
  const CTebVieleck v(polygon, outline);
  if (v.valid) {
    for (int i = 0; i < v.VertexCount(); ++i) {
      const CTebPunkt corner = v.GetLocalPunkt(i);
      FUZZ_CHECK(v.ContainsLocal(corner.x, corner.y) == 1);
    }
    FUZZ_CHECK(v.SignedArea() > 0);
  }
  CTebPunktArray hits;
  v.IntersectGerade(g, hits);
  double t = 0;
  v.IsOnBoundary(g.base, &t, 0);
  v.Contains(g.EndPunkt());
  v.GetRefPunkt();

  XYZVector xyz = TebPolygonToXYZVector(polygon);
  IsPlanarXYZVector(xyz);
  XYZVector shifted(xyz);
  if (!shifted.empty()) std::rotate(shifted.begin(), shifted.begin() + 1, shifted.end());
  IsSameXYZPolygon(xyz, shifted);
  ArePlanarXYZVectors(xyz, shifted);
  CArray<float, float> floats;
  XYZVectorToFloatArray(xyz, floats);
  XYZVector back;
  FUZZ_CHECK(FloatArrayToXYZVector(floats, back) == static_cast<int>(xyz.size()));
}

void Numbers(Values& in) {
  double roots[3];
  SolveCubic(in.Double(), in.Double(), in.Double(), in.Double(), roots);
  double value = in.Double();
  RoundToGrid(in.Small(400), value);
  RoundTo(in.Double(), in.Small(1000));
  RoundedFmod(in.Double(), in.Double(), in.Small(40));
  double rest = 0;
  IsRightAngleMultiple(in.Double(), rest);
  ArcSegmentCount(in.Double(), in.Small(1 << 8));
  ReadableAngle(in.Double());
  AngleQuadrant(in.Double());
  AngleXY(in.Double(), in.Double());
  const double xs[3] = {in.Double(), in.Double(), in.Double()};
  const double ys[3] = {in.Double(), in.Double(), in.Double()};
  InterpolateTable(3, xs, ys, in.Double());
  double sortable[4] = {in.Double(), in.Double(), in.Double(), in.Double()};
  ShellSort(sortable, 4, in.Small(2));
  const XYLine line(in.Double(), in.Double(), in.Double(), in.Double());
  IntersectXYLines(line, line.Offset(in.Double()));
  line.PerpendicularThrough(in.Double(), in.Double());
  line.IntersectWithLineThrough(in.Double(), in.Double(), in.Double(), in.Double());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // Every class reads the same bytes; the second line and the plane start further in, so they differ.
  const std::string later = size > 24 ? bytes.substr(24) : std::string();
  ReadChecked<CTebPunkt>(bytes);
  ReadChecked<CTebDPunkt>(bytes);
  ReadChecked<CTebVektor>(bytes);
  const CTebGerade g = ReadChecked<CTebGerade>(bytes);
  const CTebGerade h = ReadChecked<CTebGerade>(later);
  const CTebEbene plane = ReadChecked<CTebEbene>(later);
  ReadChecked<CTebFlaeche>(bytes);
  ReadChecked<CTebVieleck>(bytes);
  const CTebKreisbogen arc = ReadChecked<CTebKreisbogen>(bytes);
  const CTebPolygon polygon = ReadChecked<CTebPolygon>(bytes);
  const CTebMatrix m = ReadChecked<CTebMatrix>(bytes);

  Values in(bytes);
  LinesAndPlanes(g, h, plane, in);
  Arcs(arc, h, in);
  Polygons(polygon, h, in);
  CTebMatrix inverse;
  m.Invert(inverse);
  m.Multiply(inverse).Transform(g.base);
  CTebEbene transformed(plane);
  transformed.TransformEbene(m);
  Numbers(in);
  return 0;
}
