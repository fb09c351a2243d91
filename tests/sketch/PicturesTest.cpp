// Pictures of the load symbols, of a 3D prism with a point mark and of a prism seen along its axis, kept as
// artifacts for review and checked for what they must show.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "geometry/PointListHelpers.h"
#include "platform/plotvane/Render2D.h"
#include "platform/plotvane/Render3D.h"
#include "platform/plotvane/RenderFiles.h"
#include "sketch/SketchFree.h"
#include "tests/sketch/PictureSupport.h"
#include "tests/sketch/SketchTestSupport.h"

namespace {

using sketchtest::ExpectPngAndSvg;
using sketchtest::FromColour;
using sketchtest::Image;
using sketchtest::Near;
using sketchtest::Rgb;

constexpr int kLoadColour = 0xC04040;   // blue
constexpr int kForceColour = 0x4040C0;  // red
constexpr int kLoadAreaFill = 0xFFDAB5;

class PicturesTest : public sketchtest::SketchTest {};

TEST_F(PicturesTest, LoadSymbols) {
  constexpr int kW = 960, kH = 480;
  g2.SetClientSize(kW, kH);
  // Not cleared after the fit: its invisible line and corner points keep the world (0, 0)-(48, 24).
  const double h = painter.InitWindow(&g2, 0, 0, 48, 24, 3, nullptr, true, false);
  ASSERT_GT(h, 0.5);
  painter.SetPen(&g2, 0, 0);

  // Upper row: loads on elements at y = 14.
  SketchDrawLine(&g2, 4, 14, 14, 14);
  SketchDrawLine(&g2, 18, 14, 30, 14);
  painter.DrawLineLoad(&g2, {4, 14}, {14, 14}, 10, 5, 6, 10, 0, 0, "q1 = 6.0", "q2 = 10.0", -1);
  painter.DrawLineLoadDiagram(&g2, {18, 14}, {30, 14}, 10, 6, 4, -8, 0, 0, "4.0 kN/m", "-8.0 kN/m", -1);
  painter.DrawPointLoad(&g2, {36, 14}, 10, 6, 10, 0, 0, "F = 10 kN", -1, false, 0x20);
  painter.DrawPointLoadArrow(&g2, {44, 14}, 10, 6, 7, 0, 0, "P = 7", -1);
  // Lower row: the force and moment symbols, a force arrow and a double point load.
  painter.DrawForceSymbols(&g2, {8, 4}, 3, 0.8, -1, true, true, true, true, true, true, true);
  painter.Style().arrowLength = 4;
  painter.DrawForce(&g2, 24, 4, 1, 90, "N = 25 kN");
  painter.DrawPointLoad(&g2, {40, 4}, 10, 4, 10, 90, 0, "M", -1, true, 0);

  const std::string dir = SKETCH_ARTIFACT_DIR;
  ASSERT_TRUE(plotvane::SavePng(g2.Model(), kW, kH, dir + "/load_symbols.png"));
  ASSERT_TRUE(plotvane::SaveSvg(g2.Model(), kW, kH, dir + "/load_symbols.svg"));
  ExpectPngAndSvg(dir + "/load_symbols.png", dir + "/load_symbols.svg",
                  {"q1 = 6.0", "q2 = 10.0", "4.0 kN/m", "-8.0 kN/m", "F = 10 kN", "P = 7", "N = 25 kN", "P", "H",
                   "M"});

  Image image{kW, kH, plotvane::RenderImage(g2.Model(), kW, kH)};
  ASSERT_EQ(size_t(kW) * kH, image.pixels.size());
  const plotvane::WorldToDevice map = plotvane::MappingOf(g2.Model(), kW, kH);
  // Pixels near a colour in the world box (x1, y1)-(x2, y2).
  auto countIn = [&](double x1, double y1, double x2, double y2, int colour) {
    const plotvane::PointD a = map.ToDevice(x1, y2), b = map.ToDevice(x2, y1);
    return image.Count(int(a.x), int(a.y), int(b.x), int(b.y), [&](Rgb p) { return Near(p, FromColour(colour)); });
  };
  struct Region {
    const char* what;
    double x1, y1, x2, y2;
    int colour;
  };
  const Region shown[] = {
      {"the graph's line load in the load colour", 3, 14, 15, 21, kLoadColour},
      {"the diagram's arrows in the load colour", 17, 14, 31, 21, kLoadColour},
      {"the diagram's area in its light fill", 17, 14, 31, 21, kLoadAreaFill},
      {"the graph's point load in the load colour", 33, 14, 39, 21, kLoadColour},
      {"the point-load arrow in the load colour", 42, 14, 46, 21, kLoadColour},
      {"the force and moment symbols in black", 4, 0, 12, 8, 0x000000},
      {"the force arrow filled red", 20, 0, 28, 8, kForceColour},
      {"the double point load in the load colour", 32, 1, 42, 7, kLoadColour},
  };
  for (const Region& r : shown) EXPECT_GE(countIn(r.x1, r.y1, r.x2, r.y2, r.colour), 15) << r.what;
  // Nothing blue below the beams of the upper row (the loads act from above), nothing red away from the force.
  EXPECT_EQ(0, countIn(1, 9, 31, 13.5, kLoadColour)) << "loads under their elements";
  EXPECT_EQ(0, countIn(0, 9, 48, 24, kForceColour)) << "red outside the force arrow";
}

TEST_F(PicturesTest, PrismWithPointMark) {
  constexpr int kW = 400, kH = 400;
  g3.SetClientSize(kW, kH);
  SketchSetBackground3D(&g3, -1);
  constexpr int kFace = 0x30A0E0;  // orange
  painter.SetLineColor3D(&g3, kFace, true);
  painter.DrawPrism3D(&g3, {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}, 0, 3);
  painter.DrawPointMark3D(&g3, MakeXYZ(1, 1, 3), 1.2, true, true, 0, "");  // the middle of the front face

  const std::string dir = SKETCH_ARTIFACT_DIR;
  ASSERT_TRUE(plotvane::SavePng(g3.Model(), kW, kH, dir + "/prism_point_mark.png"));
  ASSERT_TRUE(plotvane::SaveSvg(g3.Model(), kW, kH, dir + "/prism_point_mark.svg"));
  ExpectPngAndSvg(dir + "/prism_point_mark.png", dir + "/prism_point_mark.svg", {"(1.00,1.00,3.00)"});

  Image image{kW, kH, plotvane::RenderImage(g3.Model(), kW, kH)};
  ASSERT_EQ(size_t(kW) * kH, image.pixels.size());
  // The faces: orange shades (flat shading), at least two faces of different brightness.
  std::vector<int> shades;
  image.Count([&](Rgb p) {
    const bool orange = p.r > p.g + 20 && p.g > p.b + 40;
    if (orange && p.r > 60) {
      bool known = false;
      for (int s : shades) known = known || std::abs(s - p.r) < 12;
      if (!known) shades.push_back(p.r);
    }
    return orange;
  });
  EXPECT_GE(image.Count([](Rgb p) { return p.r > p.g + 20 && p.g > p.b + 40; }), 2000) << "the prism's faces";
  EXPECT_GE(shades.size(), 2u) << "faces of different brightness";
  // The mark's three axis lines, thin and smoothed: pixels tinted red, green and blue where they cross the white.
  struct Axis {
    const char* what;
    std::function<bool(Rgb)> test;
  };
  const Axis axes[] = {
      {"red x line", [](Rgb p) { return p.r > p.g + 40 && std::abs(p.g - p.b) < 16; }},
      {"green y line", [](Rgb p) { return p.g > p.r + 40 && std::abs(p.r - p.b) < 16; }},
      {"blue z line", [](Rgb p) { return p.b > p.r + 40 && std::abs(p.r - p.g) < 16; }},
  };
  for (const Axis& a : axes) EXPECT_GE(image.Count(a.test), 10) << a.what;
}

// A prism stands on its own outline: seen along z, the triangle (0, 0), (4, 0), (0, 2) covers itself, not its
// mirror image.
TEST_F(PicturesTest, PrismCoversItsOutline) {
  constexpr int kW = 400, kH = 300;
  g3.SetClientSize(kW, kH);
  SketchSetBackground3D(&g3, -1);
  SketchSetView3D(&g3, FALSE, FALSE, TRUE);
  painter.SetLineColor3D(&g3, 0x30A0E0, true);
  painter.DrawPrism3D(&g3, {{0, 0}, {4, 0}, {0, 2}}, 0, 1);
  // The axes from -4 to 4 keep both places in the picture.
  SketchDrawAxisCross3D(&g3, MakeXYZ(-4, 0, 0), MakeXYZ(8, 2, 0), false);
  const std::string dir = SKETCH_ARTIFACT_DIR;
  ASSERT_TRUE(plotvane::SavePng(g3.Model(), kW, kH, dir + "/prism_triangle.png"));
  Image image{kW, kH, plotvane::RenderImage(g3.Model(), kW, kH)};
  const plotvane::Projection3D projection = plotvane::ProjectionOf(g3.Model(), kW, kH);
  struct Probe {
    const char* what;
    double x, y;
    bool face;
  } probes[] = {
      {"inside, near the right angle", 0.5, 0.5, true}, {"inside, near the far corner", 3.2, 0.2, true},
      {"inside, near the top corner", 0.2, 1.5, true},  {"the mirror image's place", -1.5, 0.5, false},
      {"beyond the long edge", 3, 1.5, false},
  };
  for (const Probe& p : probes) {
    const double at[3] = {p.x, p.y, 1};
    const plotvane::PointD d = projection.ToDevice(at);
    const Rgb c = sketchtest::FromPixel(image.pixels[size_t(d.y) * kW + size_t(d.x)]);
    const bool orange = c.r > c.g + 20 && c.g > c.b + 40;
    const bool white = c.r > 245 && c.g > 245 && c.b > 245;
    EXPECT_TRUE(p.face ? orange : white) << p.what << ": " << c.r << ", " << c.g << ", " << c.b;
  }
}

}  // namespace
