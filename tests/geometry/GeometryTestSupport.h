// Comparisons of geometry objects in the tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/Gerade.h"

namespace geotest {

inline constexpr double kNear = 1e-12;

inline testing::AssertionResult PunktNear(const CTebPunkt& p, double x, double y, double z, double tol = kNear) {
  if (std::fabs(p.x - x) <= tol && std::fabs(p.y - y) <= tol && std::fabs(p.z - z) <= tol) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << "(" << p.x << ", " << p.y << ", " << p.z << ") is not (" << x << ", " << y
                                     << ", " << z << ") within " << tol;
}

inline testing::AssertionResult PunktNear(const CTebPunkt& p, const CTebPunkt& q, double tol = kNear) {
  return PunktNear(p, q.x, q.y, q.z, tol);
}

inline testing::AssertionResult LineNear(const CTebGerade& g, const CTebPunkt& from, const CTebPunkt& to,
                                         double tol = kNear) {
  testing::AssertionResult start = PunktNear(g.StartPunkt(), from, tol);
  if (!start) return start << " (start point)";
  testing::AssertionResult end = PunktNear(g.EndPunkt(), to, tol);
  if (!end) return end << " (end point)";
  return testing::AssertionSuccess();
}

}  // namespace geotest
