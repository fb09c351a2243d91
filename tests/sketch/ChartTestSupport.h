// The chart tests' fixture: the elements the 2D graph holds, picked by kind and pen colour, and a run of a
// sketch that must neither throw nor send a number that is not finite.
#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "tests/sketch/SketchTestSupport.h"

namespace sketchtest {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

class ChartTest : public SketchTest {
 protected:
  using Kind = plotvane::Element2D::Kind;

  // Elements of the kind drawn since the last Clear; colour -1: any pen colour.
  std::vector<plotvane::Element2D> Elements(Kind kind, int colour = -1) {
    std::vector<plotvane::Element2D> out;
    for (const plotvane::Element2D& e : g2.Model().Elements()) {
      if (e.kind == kind && (colour < 0 || e.pen.colour == colour)) out.push_back(e);
    }
    return out;
  }
  std::vector<std::vector<double>> Lines(int colour = -1) {
    std::vector<std::vector<double>> out;
    for (const plotvane::Element2D& e : Elements(Kind::Line, colour)) out.push_back(e.v);
    return out;
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> out;
    for (const plotvane::Element2D& e : Elements(Kind::Text)) out.push_back(e.text);
    return out;
  }

  // Runs the drawing on a cleared graph: nothing may throw, and every number the graph took is finite.
  void ExpectDrawsSafely(const char* rule, const std::function<void()>& draw) {
    g2.Clear();
    Mark();
    EXPECT_NO_THROW(draw()) << rule;
    for (const plotvane::Call& c : g2.Model().Calls()) {
      for (double v : c.numbers) ASSERT_TRUE(std::isfinite(v)) << rule << ": " << c.ToString();
    }
  }
};

inline bool Near(double a, double b, double tolerance = 1e-9) { return std::fabs(a - b) <= tolerance; }

}  // namespace sketchtest
