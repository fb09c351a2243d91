// A plane given by an origin and two spanning vectors u and v, with an orthonormal local frame: x along u,
// z along the normal u × v, y = z × x on the side of v. The same object stands for the parallelogram
// origin, origin + u, origin + u + v, origin + v. toGlobal holds the unit axes as columns 0 to 2 and the
// origin as column 3; toLocal is its inverse. A plane is degenerate when u or v is null, v is a multiple
// of u, or a coordinate of origin, u or v is not finite; operations that need a proper plane return 0 then.
#pragma once

#include <vector>

#include "geometry/Gerade.h"
#include "geometry/Matrix.h"

class CTebEbene : public CTebGeoObjekt {
 public:
  // Origin, u and v (0, 0, 0), both matrices the identity (no frame is built).
  CTebEbene();
  // Origin p1, u = p2 − p1, v = p3 − p1.
  CTebEbene(const CTebPunkt& p1, const CTebPunkt& p2, const CTebPunkt& p3);
  CTebEbene(const CTebVektor& origin, const CTebVektor& u, const CTebVektor& v);
  // The coordinate plane of the axis index (0 XY, 1 ZX, any other YZ) through the point.
  CTebEbene(int axis, const CTebPunkt& point);
  CTebEbene(const CTebEbene& other);
  CTebEbene& operator=(const CTebEbene& other);

  void ReadFile(FILE* file) override;
  void ReadStream(CFile& file) override;
  void WriteFile(FILE* file) const override;
  void WriteStream(CFile& file) const override;

  int SetPunkte(const CTebPunkt& p1, const CTebPunkt& p2, const CTebPunkt& p3);
  int SetOriginUV(const CTebPunkt& origin, const CTebPunkt& u, const CTebPunkt& v);
  CTebEbene& Assign(const CTebEbene& other);
  int SetCoordPlane(int axis, const CTebPunkt& point);
  // 1 when toLocal could be computed and the plane is not degenerate.
  int RebuildFrame();
  int IsDegenerateFrame() const;

  int ToGlobal(const CTebPunkt& local, CTebPunkt& out) const;
  int ToLocal(const CTebPunkt& global, CTebPunkt& out) const;
  int ToGlobalInPlace(CTebPunkt& p) const;
  int ToLocalInPlace(CTebPunkt& p) const;
  // origin + a·u + b·v.
  CTebPunkt PointAt(double a, double b) const;
  // The oblique coordinates along u and v of a point in the plane; 0 when it is not in the plane.
  int GetUV(const CTebPunkt& p, double& a, double& b) const;
  // The local z of P (positive on the side of u × v).
  int SignedDist(const CTebPunkt& p, double& d) const;

  // The meeting point of a line with the plane; 0 for a line parallel to the plane (or in it).
  int PiercePoint(const CTebGerade& line, CTebPunkt& p) const;
  // 1 when the segment p1–p2 neither crosses nor touches the plane.
  int IsSameSide(const CTebPunkt& p1, const CTebPunkt& p2) const;
  // The line from P along the normal to the plane (null when P lies in it).
  int PerpendicularFrom(const CTebPunkt& p, CTebGerade& out) const;
  int NormalAt(double a, double b, CTebGerade& out) const;
  int ProjectGerade(const CTebGerade& g, CTebGerade& out) const;
  // Projects the lines into the plane and merges collinear ones that touch or overlap.
  int MergeGeraden(CTebGeradeArray& lines) const;
  int DistToGerade(const CTebGerade& line, double& d) const;
  int AngleToGerade(const CTebGerade& line, double& angle) const;

  int AngleToEbene(const CTebEbene& other, double& angle) const;
  // A line through this origin parallel to the line where the planes meet.
  int IntersectionDir(const CTebEbene& other, CTebGerade& out) const;
  // The chord in which Q crosses this parallelogram (the lines of opposite edges, possibly outside it).
  int CutByPlane(const CTebEbene& q, CTebGerade& out) const;
  int EdgeLines(std::vector<CTebGerade>& out) const;

  // Each maps origin, origin + u and origin + v with a matrix and sets the plane through the images.
  int RotateEbene(double ax, double ay, double az);
  int ScaleEbene(double a, double b, double c);
  int TranslateEbene(double a, double b, double c);
  int TranslateEbene(const CTebPunkt& offset);
  int TransformEbene(const CTebMatrix& m);

  CTebVektor origin;
  CTebVektor u;
  CTebVektor v;
  CTebMatrix toGlobal;
  CTebMatrix toLocal;

 protected:
  explicit CTebEbene(int32_t type);
  CTebEbene(int32_t type, const CTebEbene& plane);
  // Origin, u, v and the frame of the other plane (the frame is a function of the three).
  void CopyPlane(const CTebEbene& other);
};

// An area in a plane: the operations that the plane polygons and the arcs override.
class CTebFlaeche : public CTebEbene {
 public:
  CTebFlaeche();
  CTebFlaeche(const CTebFlaeche& other);
  CTebFlaeche& operator=(const CTebFlaeche&) = default;

  virtual int IsDegenerate() const;
  virtual int IsOnBoundary(const CTebPunkt& p, double* param, int flag) const;
  virtual int IntersectGerade(const CTebGerade& line, CTebPunktArray& out) const;
  virtual int Contains(const CTebPunkt& p) const;
  virtual CTebPunkt GetRefPunkt() const;

 protected:
  explicit CTebFlaeche(int32_t type);
};
