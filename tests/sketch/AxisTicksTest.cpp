/*
 * Checks AxisTicks, which fills an array with evenly stepped tick values covering a range, and
 * DrawForceSymbol, which draws an arrow for a force kind and angle. The tick cases show the step
 * halving until the range holds the requested count and the end rounding outward. Bounds that are
 * inverted, not finite or overflowing give only the lower value, or no tick at all. Huge counts
 * stay bounded. The symbol cases compare the recorded pen and arrow calls for each kind, and a
 * null graph must draw nothing.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "sketch/AxisTicks.h"
#include "tests/sketch/SketchTestSupport.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Returns the ticks as a vector so whole results compare with EXPECT_EQ; the seeded 99 must be
// absent from every expected result.
std::vector<double> Ticks(double lower, double upper, int count) {
  CArray<double, double> ticks;
  ticks.Add(99);  // emptied first
  AxisTicks(lower, upper, count, &ticks);
  return std::vector<double>(ticks.GetData(), ticks.GetData() + ticks.GetSize());
}

// Multiples of step for i from from to to, both included: Steps(1.25, 0, 8) is 0, 1.25, ..., 10,
// nine values.
std::vector<double> Steps(double step, int from, int to) {
  std::vector<double> v;
  for (int i = from; i <= to; ++i) v.push_back(i * step);
  return v;
}

TEST(AxisTicks, StepHalvesUntilTheRangeHoldsTheCount) {
  struct Case {
    const char* rule;
    double lower, upper;
    int count;
    std::vector<double> expected;
  } cases[] = {
      {"a range below 1e-8: the lower value only", 2, 2.000000001, 5, {2}},
      {"10 -> 5 -> 2.5 -> 1.25 gives 8 steps", 0, 10, 5, Steps(1.25, 0, 8)},
      {"step 1 already holds 7 steps; the end rounds up", 0, 7.5, 5, Steps(1, 0, 8)},
      {"a range below 1: the step starts at 1", 0, 0.5, 2, Steps(0.25, 0, 2)},
      {"negative bounds round toward zero", -2, 3, 5, Steps(1, -2, 3)},
      {"count 0 keeps the first step", 0, 10, 0, Steps(10, 0, 1)},
      {"upper below lower: the lower value only", 5, 1, 5, {5}},
      {"extremes never set (1e10, -1e10): the lower value only", 1e10, -1e10, 5, {1e10}},
      {"upper not finite: the lower value only", 0, kInf, 5, {0}},
      {"upper NaN: the lower value only", 0, kNaN, 5, {0}},
      {"a range that overflows: the lower value only", -1e308, 1e308, 5, {-1e308}},
      {"lower not finite: no tick", kNaN, 1, 5, {}},
      {"lower infinite: no tick", -kInf, 1, 5, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    EXPECT_EQ(Ticks(c.lower, c.upper, c.count), c.expected);
  }
}

TEST(AxisTicks, HugeCountsStayBounded) {
  for (int count : {1000, 5000, INT_MAX}) {
    SCOPED_TRACE(count);
    const std::vector<double> ticks = Ticks(0, 1, count);
    // For counts 1000, 5000 and INT_MAX alike, at least 1000 and at most 2003 ticks still span 0
    // to 1, so the tick count stays bounded however large the request.
    EXPECT_LE(ticks.size(), 2u * 1000 + 3);
    ASSERT_GE(ticks.size(), 1000u);
    EXPECT_LE(ticks.front(), 0.0);
    EXPECT_GE(ticks.back(), 1.0);
  }
  // Far from zero the ticks still follow the step.
  const std::vector<double> far = Ticks(1e15, 1e15 + 1, 5);
  ASSERT_FALSE(far.empty());
  // The one-unit range near 1e15 must still give at most 13 ticks, and they must reach both
  // bounds.
  EXPECT_LE(far.size(), 13u);
  EXPECT_LE(far.front(), 1e15);
  EXPECT_GE(far.back(), 1e15 + 1);
}

using ForceSymbol = sketchtest::SketchTest;

TEST_F(ForceSymbol, RedArrowThenItsOutline) {
  struct Case {
    const char* rule;
    int kind;
    double angle;
    sketchtest::Calls expected;
  } cases[] = {
      {"kind 1: anchor 0; angle 0 points the arrow back along x", 1, 0,
       {"SetPen(4210880,0,0,0)", "DrawForceArrow(1,2,-3,-0,-1,0,0,1)", "SetPen(0,0,3,0)",
        "DrawForceArrow(1,2,-3,-0,-1,0,0,1)"}},
      {"kind 2: anchor -1", 2, 0,
       {"SetPen(4210880,0,0,0)", "DrawForceArrow(1,2,-3,-0,-1,-1,0,1)", "SetPen(0,0,3,0)",
        "DrawForceArrow(1,2,-3,-0,-1,-1,0,1)"}},
      {"any other kind: anchor 1; 270 degrees points up", 5, 270,
       {"SetPen(4210880,0,0,0)", "DrawForceArrow(1,2,5.510910596e-16,3,-1,1,0,1)", "SetPen(0,0,3,0)",
        "DrawForceArrow(1,2,5.510910596e-16,3,-1,1,0,1)"}},
      {"kind 0 draws nothing", 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    // Each case's expected list holds only the calls made after this mark.
    Mark();
    DrawForceSymbol(&g2, 1, 2, 3, c.kind, c.angle);
    EXPECT_EQ(Calls2D(), c.expected);
  }
  DrawForceSymbol(nullptr, 1, 2, 3, 1, 0);  // a null graph: nothing, no crash
}

}  // namespace
