// A 4×4 homogeneous transformation, row-major m[row][column]. Points are column vectors: (x, y, z) becomes
// M·(x, y, z, 1); the translation is the fourth column. Not a geometry object, but with the same five
// virtual slots; its binary form is the 16 elements row by row.
#pragma once

#include <cstdio>

#include "geometry/GeoObjekt.h"

class CTebMatrix {
 public:
  CTebMatrix();
  CTebMatrix(const CTebMatrix& other);
  CTebMatrix& operator=(const CTebMatrix& other);
  virtual ~CTebMatrix() = default;

  virtual void ReadFile(FILE* file);
  virtual void ReadStream(CFile& file);
  virtual void WriteFile(FILE* file) const;
  virtual void WriteStream(CFile& file) const;

  void SetIdentity();
  CTebMatrix& Assign(const CTebMatrix& other);
  // this·B.
  CTebMatrix Multiply(const CTebMatrix& b) const;
  // Gauss–Jordan with full pivoting; 0 when a pivot is at most 1e-15 (result then meaningless).
  int Invert(CTebMatrix& result) const;

  void SetRotationX(double a);
  void SetRotationY(double a);
  void SetRotationZ(double a);
  // A factor of at most 1e-6 in magnitude leaves 1 on its axis.
  void SetScale(double a, double b, double c);
  void SetTranslation(double a, double b, double c);
  void SetTranslation(const CTebPunkt& p);

  // this·Rx·Ry·Rz, each only for an angle above 1e-6 in magnitude.
  void Rotate(double ax, double ay, double az);
  void Scale(double a, double b, double c);
  void Translate(double a, double b, double c);
  void Translate(const CTebPunkt& p);

  // M·p; result components of at most 1e-15 in magnitude become exactly 0.
  CTebPunkt Transform(const CTebPunkt& p) const;

  double m[4][4];
};
