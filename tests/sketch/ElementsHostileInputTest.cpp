// The 2D element sketches driven with hostile numbers (NaN, infinities, huge, tiny, zero and negative sizes and
// counts) from a fixed seed: none of them lets the graph throw, and none takes long.
#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include "tests/sketch/ElementsTestSupport.h"

namespace {

// Signed zeros, magnitudes near the smallest double, values large enough that products or squares
// overflow, both infinities and NaN, mixed with a few ordinary numbers so that some calls pass
// their first checks and reach the drawing code.
constexpr double kValues[] = {0.0,  -0.0, 1.0,    -1.0,   0.5,     3.0,     1e-308, -1e-308,
                              1e20, 1e150, -1e150, 1e200,  1e308,  -1e308, std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                              M_PI / 2, 2.0, 7.0};
// Counts and codes include zero, negatives, values next to powers of two, and plus or minus 2^30,
// so loops that repeat a given number of times or read flag bits meet extreme counts.
constexpr int kInts[] = {0, 1, 2, 3, 4, 7, 8, 9, 16, 17, 32, 34, -1, 361, 1 << 30, -(1 << 30)};

class HostileInputTest : public sketchtest::ElementsTest {
 protected:
  // A fixed seed gives the same sequence on every run, so a failing round number can be replayed.
  std::mt19937 rng{20261215};
  // The modulo picks one entry of the table, and each call advances the generator shared by D, I,
  // P and S.
  double D() { return kValues[rng() % std::size(kValues)]; }
  int I() { return kInts[rng() % std::size(kInts)]; }
  XY P() { return {D(), D()}; }
  // The lowest bit of the draw picks either the empty text or a non-empty one.
  CString S() { return rng() % 2 ? "" : "text"; }

  // Each sketch gets 400 rounds, and the graph is cleared before each one so earlier rounds don't
  // pile up. The first round for which ErrorOf reports an error stops the test, and the message
  // names the sketch and the round.
  void Run(const char* what, const std::function<void()>& draw) {
    for (int i = 0; i < 400; ++i) {
      g2.Clear();
      // Recording is switched off so the hostile rounds don't build up a call log.
      g2.Model().EnableCallLog(false);
      const auto error = sketchtest::ErrorOf(draw);
      ASSERT_FALSE(error.has_value()) << what << ", round " << i;
    }
  }
};

TEST_F(HostileInputTest, NoSketchLetsTheGraphThrow) {
  SketchPainter& p = painter;
  CPlotvane2D* g = &g2;
  Run("value scale", [&] {
    // C++ leaves the order of argument evaluation unspecified, so which draw lands in which
    // parameter can differ between compilers. Each build still repeats its own sequence.
    p.DrawValueScale(g, P(), P(), I(), D(), D(), {{0xFF, S(), D()}, {0xFF00, S(), D()}}, S(), S());
  });
  Run("bar chart", [&] {
    p.DrawBarChart(g, P(), P(), D(), D(), {{0, 0, S(), D(), S(), S()}, {0, 0, S(), D(), S(), S()}}, S(), S(), D(),
                   D(), true, true);
  });
  Run("rotated rectangle", [&] {
    p.DrawRotatedRectDimensioned(g, P(), D(), D(), D(), true, D(), "a", I(), "b", I(), "c", I());
  });
  Run("stepped foot", [&] { p.DrawSteppedFoot(g, P(), P(), D(), D()); });
  Run("curved arrow", [&] { p.DrawCurvedArrow(g, P(), P(), D(), D(), I()); });
  Run("beam", [&] { p.DrawBeamSection(g, P(), P(), D(), D(), D()); });
  Run("round section", [&] { p.DrawRoundSection(g, P(), P(), D(), I(), I()); });
  Run("rectangular section", [&] { p.DrawRectSection(g, P(), P(), D(), D(), I(), I()); });
  Run("stepped section", [&] {
    p.DrawStepSection(g, P(), P(), D(), D(), D(), D(), I(), I(), I(), D(), D(), D());
  });
  Run("dot group", [&] { p.DrawDotGroup(g, P(), I(), D()); });
  Run("pin", [&] { p.DrawPinSymbol(g, P(), D()); });
  Run("wall", [&] {
    p.DrawWallBackfill(g, D(), D(), D(), D(), D(), D(), D(), D(), I(), I(), 0, I(), I(), I(), true, true, D());
  });
  // Run clears only g2, so this lambda clears the 3D graph and turns off its log in every round.
  Run("wall in 3D", [&] {
    g3.Clear();
    g3.Model().EnableCallLog(false);
    p.DrawWallBackfill3D(&g3, g, D(), D(), D(), D(), D(), D(), D(), D(), true, true, D());
  });
  Run("sloped block", [&] { p.DrawSlopedBlock(g, P(), P(), D(), D(), D(), D(), S(), S()); });
  Run("frame box", [&] { p.DrawFrameBox(g, P(), P(), I()); });
  Run("bent plate", [&] { p.DrawObliqueBox(g, I(), I(), D(), D(), D(), D(), D(), D(), D(), {P(), P(), P()}); });
  Run("bolt row", [&] { p.DrawBoltRow(g, I(), I(), D(), D(), {D(), D()}, D(), D(), D(), D(), D()); });
}

}  // namespace
