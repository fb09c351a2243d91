// The 2D element sketches' fixture: the recorded calls since Mark() filtered by name, their numbers compared
// with a tolerance, the dot centres of filled circles and the texts drawn.
#pragma once

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "sketch/SketchElements2D.h"
#include "tests/sketch/SketchTestSupport.h"

namespace sketchtest {

inline void ExpectNear(const std::vector<double>& expected, const std::vector<double>& actual,
                       const std::string& what) {
  ASSERT_EQ(expected.size(), actual.size()) << what;
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(expected[i], actual[i], 1e-6 * std::max(1.0, std::fabs(expected[i]))) << what << ", number " << i;
}

class ElementsTest : public SketchTest {
 protected:
  void Mark() {
    SketchTest::Mark();
    from_ = g2.Model().Calls().size();
  }
  std::vector<plotvane::Call> Named(const std::set<std::string>& names) const {
    std::vector<plotvane::Call> out;
    const auto& calls = g2.Model().Calls();
    for (size_t i = from_; i < calls.size(); ++i) {
      if (names.count(calls[i].name)) out.push_back(calls[i]);
    }
    return out;
  }
  std::vector<std::vector<double>> NumbersOf(const std::string& name) const {
    std::vector<std::vector<double>> out;
    for (const plotvane::Call& c : Named({name})) out.push_back(c.numbers);
    return out;
  }
  // Centres of the circles the painter filled: each is a fill arc and an outline arc with the same numbers.
  std::vector<XY> Circles() const {
    std::vector<XY> out;
    const auto arcs = NumbersOf("DrawArc");
    for (size_t i = 0; i + 1 < arcs.size(); i += 2) out.push_back({arcs[i][0], arcs[i][1]});
    return out;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const plotvane::Call& c : Named({"DrawText", "DrawDimension"})) out.push_back(c.texts.at(0));
    return out;
  }
  // Polygon points from a logged DrawPolygon (n, xs..., ys...).
  static std::vector<XY> Points(const std::vector<double>& polygon) {
    const size_t n = static_cast<size_t>(polygon.at(0));
    std::vector<XY> out;
    for (size_t i = 0; i < n; ++i) out.push_back({polygon.at(1 + i), polygon.at(1 + n + i)});
    return out;
  }

 private:
  size_t from_ = 0;
};

inline void ExpectPoints(const std::vector<XY>& expected, const std::vector<XY>& actual, const std::string& what) {
  ASSERT_EQ(expected.size(), actual.size()) << what;
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(expected[i].x, actual[i].x, 1e-6) << what << ", point " << i;
    EXPECT_NEAR(expected[i].y, actual[i].y, 1e-6) << what << ", point " << i;
  }
}

}  // namespace sketchtest
