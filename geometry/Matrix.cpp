/*
 * Implements the 4×4 transform. The Set methods fill the whole matrix with one building block,
 * while Rotate, Scale and Translate post-multiply such a block onto it, so the newest step acts on
 * a point first. Transform applies the upper three rows to (x, y, z, 1) and snaps tiny results to
 * zero. Invert works on a copy and reports success apart from the result it writes.
 */
#include "geometry/Matrix.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "geometry/detail/BinaryIO.h"

namespace {

// Pivots and transformed coordinates at or below this magnitude count as zero.
constexpr double kPivotEps = 1e-15;

double Snap(double v) { return std::fabs(v) <= kPivotEps ? 0.0 : v; }

}  // namespace

CTebMatrix::CTebMatrix() { SetIdentity(); }

CTebMatrix::CTebMatrix(const CTebMatrix& other) { std::memcpy(m, other.m, sizeof m); }

CTebMatrix& CTebMatrix::operator=(const CTebMatrix& other) {
  // memmove allows the source and target to be the same object.
  std::memmove(m, other.m, sizeof m);
  return *this;
}

// The 16 doubles are read and written in memory order, row by row, including the fourth row.
void CTebMatrix::ReadFile(FILE* file) { geoio::ReadDoubles(file, &m[0][0], 16); }
void CTebMatrix::ReadStream(CFile& file) { geoio::ReadDoubles(file, &m[0][0], 16); }
void CTebMatrix::WriteFile(FILE* file) const { geoio::WriteDoubles(file, &m[0][0], 16); }
void CTebMatrix::WriteStream(CFile& file) const { geoio::WriteDoubles(file, &m[0][0], 16); }

void CTebMatrix::SetIdentity() {
  for (auto& row : m) {
    for (double& v : row) v = 0.0;
  }
  m[0][0] = m[1][1] = m[2][2] = m[3][3] = 1.0;
}

CTebMatrix& CTebMatrix::Assign(const CTebMatrix& other) { return *this = other; }

// r starts as the identity, but every element is overwritten.
CTebMatrix CTebMatrix::Multiply(const CTebMatrix& b) const {
  CTebMatrix r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      double s = 0.0;
      for (int k = 0; k < 4; ++k) s += m[i][k] * b.m[k][j];
      r.m[i][j] = s;
    }
  }
  return r;
}

// b starts as the identity and receives every row and column operation done on the copy a. Each
// step moves the largest-magnitude element of the remaining lower-right block to (pos, pos) by one
// row swap and one column swap, and records the column in col.
int CTebMatrix::Invert(CTebMatrix& result) const {
  double a[4][4];
  std::memcpy(a, m, sizeof a);
  CTebMatrix b;
  int col[4] = {0, 1, 2, 3};
  int ok = 1;
  for (int pos = 0; pos < 4; ++pos) {
    int pr = pos;
    int pc = pos;
    double best = 0.0;
    for (int r = pos; r < 4; ++r) {
      for (int c = pos; c < 4; ++c) {
        if (std::fabs(a[r][c]) > best) {
          best = std::fabs(a[r][c]);
          pr = r;
          pc = c;
        }
      }
    }
    if (pr != pos) {
      for (int c = 0; c < 4; ++c) {
        std::swap(a[pos][c], a[pr][c]);
        std::swap(b.m[pos][c], b.m[pr][c]);
      }
    }
    if (pc != pos) {
      for (int r = 0; r < 4; ++r) {
        std::swap(a[r][pos], a[r][pc]);
        std::swap(b.m[r][pos], b.m[r][pc]);
      }
      col[pos] = pc;
    }
    const double p = a[pos][pos];
    // A pivot of at most 1e-15 marks failure, but elimination still runs with the unscaled row, so
    // result is always written.
    if (std::fabs(p) <= kPivotEps) {
      ok = 0;
    } else {
      for (int c = 0; c < 4; ++c) {
        a[pos][c] /= p;
        b.m[pos][c] /= p;
      }
    }
    // Clears column pos in every other row, so a ends up diagonal.
    for (int r = 0; r < 4; ++r) {
      if (r == pos) continue;
      const double f = a[r][pos];
      for (int c = 0; c < 4; ++c) {
        b.m[r][c] -= f * b.m[pos][c];
        a[r][c] -= f * a[pos][c];
      }
    }
  }
  // The recorded column swaps are undone in reverse order, on both the rows and the columns of b.
  for (int pos = 3; pos >= 0; --pos) {
    const int c = col[pos];
    if (c == pos) continue;
    for (int k = 0; k < 4; ++k) std::swap(b.m[pos][k], b.m[c][k]);
    for (int k = 0; k < 4; ++k) std::swap(b.m[k][pos], b.m[k][c]);
  }
  for (int i = 0; i < 4; ++i) {
    if (!(std::fabs(a[i][i]) > kPivotEps)) ok = 0;
  }
  result = b;
  return ok;
}

void CTebMatrix::SetRotationX(double a) {
  SetIdentity();
  m[1][1] = std::cos(a);
  m[1][2] = -std::sin(a);
  m[2][1] = std::sin(a);
  m[2][2] = std::cos(a);
}

void CTebMatrix::SetRotationY(double a) {
  SetIdentity();
  m[0][0] = std::cos(a);
  m[0][2] = std::sin(a);
  m[2][0] = -std::sin(a);
  m[2][2] = std::cos(a);
}

// Example: SetRotationZ(π/2) maps (1, 0, 0) to (cos, sin) ≈ (6e-17, 1), which Transform snaps to
// (0, 1, 0).
void CTebMatrix::SetRotationZ(double a) {
  SetIdentity();
  m[0][0] = std::cos(a);
  m[0][1] = -std::sin(a);
  m[1][0] = std::sin(a);
  m[1][1] = std::cos(a);
}

void CTebMatrix::SetScale(double a, double b, double c) {
  SetIdentity();
  if (std::fabs(a) > kGeoEps) m[0][0] = a;
  if (std::fabs(b) > kGeoEps) m[1][1] = b;
  if (std::fabs(c) > kGeoEps) m[2][2] = c;
}

void CTebMatrix::SetTranslation(double a, double b, double c) {
  SetIdentity();
  m[0][3] = a;
  m[1][3] = b;
  m[2][3] = c;
}

void CTebMatrix::SetTranslation(const CTebPunkt& p) { SetTranslation(p.x, p.y, p.z); }

// Post-multiplied, so for a point Rz acts first, then Ry, then Rx, then the existing matrix.
void CTebMatrix::Rotate(double ax, double ay, double az) {
  CTebMatrix r;
  if (std::fabs(ax) > kGeoEps) {
    r.SetRotationX(ax);
    *this = Multiply(r);
  }
  if (std::fabs(ay) > kGeoEps) {
    r.SetRotationY(ay);
    *this = Multiply(r);
  }
  if (std::fabs(az) > kGeoEps) {
    r.SetRotationZ(az);
    *this = Multiply(r);
  }
}

// Example: Translate(1, 0, 0) on the identity, then Scale(2, 1, 1), gives T·S, so (1, 0, 0) is
// first scaled to (2, 0, 0) and then moved to (3, 0, 0).
void CTebMatrix::Scale(double a, double b, double c) {
  CTebMatrix s;
  s.SetScale(a, b, c);
  *this = Multiply(s);
}

void CTebMatrix::Translate(double a, double b, double c) {
  CTebMatrix t;
  t.SetTranslation(a, b, c);
  *this = Multiply(t);
}

void CTebMatrix::Translate(const CTebPunkt& p) { Translate(p.x, p.y, p.z); }

// The fourth row is ignored: w is taken as 1 and there is no perspective division.
CTebPunkt CTebMatrix::Transform(const CTebPunkt& p) const {
  const double x = m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3];
  const double y = m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3];
  const double z = m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3];
  return CTebPunkt(Snap(x), Snap(y), Snap(z));
}
