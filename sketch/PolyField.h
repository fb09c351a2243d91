// A polygon field: a set of 3D polygons with one colour, drawn into the 3D graph and stored in the document
// store. The sketches build fields from solids (lofts, extrusions, boxes, arrows, bolts, wheels), cut them by
// planes and draw them.
//
// The class's operations live in five sources by concern: PolyField.cpp (the field, its edits and its stored
// form), PolyFieldDraw.cpp (drawing and triangulation), PolyFieldCut.cpp (cuts and the list functions),
// PolyFieldSolids.cpp (lofts, extrusions, boxes, arrows) and PolyFieldParts.cpp (bolts and crane wheels).
//
// Polygons are open point lists (the edge from the last point back to the first is implied); some builders
// store them closed, with the first point repeated. Every point a field creates has the tolerance 1e-4.
//
// The graph: a field draws and triangulates through the graph it is given and never destroys that one. Given
// none, it makes an unattached graph of its own, which copies share and the last of them releases. Errors of
// the graph never leave Draw, DrawColoured or Triangulate: a polygon the graph refuses (a non-finite point,
// more points than the graph takes) is skipped. The builders refuse non-finite input and draw nothing.
#pragma once

#include <memory>

#include "geometry/Ebene.h"
#include "geometry/PointLists.h"
#include "platform/mfc/CString.h"
#include "platform/qxdom/qxdom.h"

class CPlotvane3D;

// The side of a cutting plane to keep: the side of the reference point Q when keep is true, else the other.
struct CutSide {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  bool keep = true;
};

class CPolyField {
 public:
  // The colour value that means "no colour of its own": drawing keeps the graph's style.
  static constexpr int kNoColour = static_cast<int>(0xFEFFFFFF);

  explicit CPolyField(CPlotvane3D* graph = nullptr, int rgbcolor = kNoColour, bool reflective = true);
  CPolyField(const CPolyField& other);
  CPolyField& operator=(const CPolyField& other);
  ~CPolyField();
  CPolyField& Assign(const CPolyField& other);

  // Null: a new unattached graph of the field's own.
  void SetGraph(CPlotvane3D* graph);
  CPlotvane3D* GetGraph() const { return graph; }
  int GetRgbColor() const { return rgbcolor; }
  void SetRgbColor(int colour) { rgbcolor = colour; }
  bool IsReflective() const { return reflective; }
  bool IsTriangulated() const { return triangulated; }
  int GetPolygonCount() const { return static_cast<int>(polygons.size()); }
  bool IsEmpty() const { return polygons.empty(); }
  XYZVectorVector GetPolygons() const { return polygons; }
  // The polygons without a copy.
  const XYZVectorVector& Polygons() const { return polygons; }

  // ---- Adding and removing -------------------------------------------------------------------------------
  // Triangulated only when both fields were.
  void Add(const CPolyField& other);
  void Add(const CPolyField& other, const XYZ& offset);
  void Add(const XYZVectorVector& list);
  void Add(const XYZVector& polygon);
  void Clear();
  void RemovePolygon(int index);
  // from to to inclusive; nothing unless 0 <= from <= to < count.
  void RemovePolygons(int from, int to);

  // ---- Moving and shaping (triangulated stays) -------------------------------------------------------------
  void Translate(const XYZ& offset);
  // About the origin.
  void Scale(const XYZ& factors);
  // Radians: about x first, then y, then z.
  void Rotate(double ax, double ay, double az);
  // x becomes 2·x0 − x (the orientation of each polygon reverses).
  void MirrorX(double x0);
  void MirrorY(double y0);

  // ---- Stored form: one child element of parent named name ---------------------------------------------------
  // Replaces every child of that name by one.
  void Write(HQXELEM parent, const CString& name) const;
  // Without such a child: no polygons, the flags and the colour as they were. Points with a coordinate that is
  // not finite are left out.
  void Read(HQXELEM parent, const CString& name);

  // ---- Drawing and triangulation (PolyFieldDraw.cpp) ---------------------------------------------------------
  // Into graph, or the field's own when graph is null. As edges: the open polylines of the polygons.
  void Draw(CPlotvane3D* graph = nullptr, bool asEdges = false, bool showErrors = false);
  // Each polygon in the next colour of a palette of nine.
  void DrawColoured(CPlotvane3D* graph = nullptr);
  // Replaces the polygons by closed four-point triangles through the field's graph; returns their number.
  int Triangulate();

  // ---- Cuts (PolyFieldCut.cpp) --------------------------------------------------------------------------------
  // The kept part of the triangle (origin, origin + u, origin + v): three or four points, or none.
  static XYZVector ClipTriangle(const CTebEbene& triangle, const CTebEbene& cut, const CutSide& side);
  void CutByPlane(const CTebEbene& cut, const CutSide& side, bool addCaps);
  // The closed outlines that the field's edges lying in the plane form.
  XYZVectorVector CapFaces(const CTebEbene& plane) const;
  void CutByField(const CPolyField& cutter, const CutSide& side, bool addCaps, bool separately);
  void CutByPolygon(const XYZVector& polygon, const CutSide& side, bool addCaps);
  // Removes each point that lies on the segment between its neighbours.
  static void RemoveCollinearPoints(XYZVector& polygon);
  // Removes polygons equal to an earlier one (any start, either direction).
  void RemoveDuplicatePolygons();

  // ---- Solids (PolyFieldSolids.cpp): each empties the field first and returns the polygon count -------------
  int Loft(const XYZVector& a, const XYZVector& b);
  // section1 stands at from, section2 at to.
  int Extrude(const XYZ& from, const XYZ& to, const XYVector& section1, const XYVector& section2);
  int Extrude(const XYZ& from, const XYZ& to, const XYVector& section);
  int MakeBox(const XYZ& from, const XYZ& to, double width, double height);
  // style 0 builds nothing, 1 a head and a stem, any other a head only.
  int MakeArrow(const XYZ& tip, const XYZ& direction, int style, double size);

  // ---- Bolts and crane wheels (PolyFieldParts.cpp): 0 and the field unchanged when refused ----------------
  // a under the head, b under the nut; size a nominal diameter 12 ... 36 or a row 0 ... 7; set 0 without head
  // washer. diameter > 0 scales the row to that shank diameter.
  int MakeBolt(int size, int set, const XYZ& a, const XYZ& b, double diameter);
  // Washer and nut at a, the shank to b.
  int MakeBoltEnd(const XYZ& a, const XYZ& b, double d, double h);
  // Axis along x through centre; the profile name's extents in the catalogue, divided by scale.
  int MakeWheel(const XYZ& centre, const CString& name, int n, double scale);
  int MakeFlangedWheel(const XYZ& centre, const CString& name, int n, double scale);

 private:
  // An empty working field on this field's graph with the given colour, reflective.
  CPolyField WorkingField(int colour) const;
  // Clears the field and adds the parts in order; the polygon count.
  int Assemble(const CPolyField* const* parts, int count);
  int BuildWheel(const XYZ& centre, const CString& name, int n, double scale, LPCTSTR series, bool bothFlanges);

  CPlotvane3D* graph = nullptr;
  bool triangulated = false;
  XYZVectorVector polygons;
  int rgbcolor = kNoColour;
  bool reflective = true;
  // The graph the field made for itself, shared by its copies.
  std::shared_ptr<CPlotvane3D> ownGraph_;
};

// The dimensions of a bolt of the size table: shank diameter d, head height kh, nut height m, hexagon size s
// (the diameter of its corners' circle), washer diameter dw, thickness p of the washer under the nut and
// t of the washer under the head (0 in set 0, p in set 1).
struct BoltSize {
  double d = 0, kh = 0, m = 0, s = 0, dw = 0, p = 0, t = 0;
};
// The row of a nominal size 12, 16, 20, 22, 24, 27, 30, 36 or of a row number 0 to 7 in set 0 (set == 0) or 1,
// every value scaled by diameter / d when diameter > 0. False for any other size.
bool LookUpBoltSize(int size, int set, double diameter, BoltSize& out);

// Empties target and appends copies of the polygons of source.
void CopyPolygonList(const XYZVectorVector& source, XYZVectorVector& target);
// For each value, every later equal value is removed; the order of the rest stays.
void RemoveDuplicateInts(INTVector& list);
// The same for points: a later point within its own tolerance (strictly, each coordinate) is removed.
void RemoveDuplicatePoints(XYZVector& list);
void SortInts(INTVector& list, bool ascending);
void SwapPunkte(CTebPunkt& a, CTebPunkt& b);
