// Pictures of polygon fields drawn through the 3D graph, kept as PNG artifacts for review: a bolt with nut and
// washers, a cube cut at half height with its cap, an extruded I profile. Each is checked for what it must show.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "geometry/PointListHelpers.h"
#include "platform/plotvane/CPlotvane3D.h"
#include "platform/plotvane/RenderFiles.h"
#include "sketch/PolyField.h"
#include "sketch/SketchFree.h"

namespace {

constexpr int kW = 400, kH = 400;

struct Rgb {
  int r, g, b;
};
Rgb FromPixel(uint32_t p) { return {int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)}; }

// Pixels (0x00RRGGBB) of the box [x1, x2) x [y1, y2) that pass the test.
int Count(const std::vector<uint32_t>& pixels, const std::function<bool(Rgb)>& test, int x1 = 0, int y1 = 0,
          int x2 = kW, int y2 = kH) {
  int n = 0;
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x < x2; ++x) n += test(FromPixel(pixels[size_t(y) * kW + x]));
  return n;
}

bool Bluish(Rgb p) { return p.b > p.r + 40 && p.b > p.g + 20; }
bool Reddish(Rgb p) { return p.r > p.g + 40 && p.r > p.b + 40; }
bool Greenish(Rgb p) { return p.g > p.r + 40 && p.g > p.b + 40; }
bool White(Rgb p) { return p.r > 245 && p.g > 245 && p.b > 245; }

// The rows [first, last] that hold a pixel passing the test; {-1, -1} when none.
std::pair<int, int> Rows(const std::vector<uint32_t>& pixels, const std::function<bool(Rgb)>& test) {
  int first = -1, last = -1;
  for (int y = 0; y < kH; ++y) {
    if (Count(pixels, test, 0, y, kW, y + 1) > 0) {
      if (first < 0) first = y;
      last = y;
    }
  }
  return {first, last};
}

class PolyFieldPictures : public ::testing::Test {
 protected:
  PolyFieldPictures() {
    graph.SetClientSize(kW, kH);
    SketchSetBackground3D(&graph, -1);
  }
  std::vector<uint32_t> Save(const std::string& name) {
    const std::string path = std::string(SKETCH_ARTIFACT_DIR) + "/" + name;
    EXPECT_TRUE(plotvane::SavePng(graph.Model(), kW, kH, path));
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << path;
    std::vector<uint32_t> pixels = plotvane::RenderImage(graph.Model(), kW, kH);
    EXPECT_EQ(pixels.size(), size_t(kW) * kH);
    return pixels;
  }
  CPlotvane3D graph;
};

// An M20 bolt with washers under head and nut (blue), its axis vertical: a tall blue shape on white.
TEST_F(PolyFieldPictures, BoltWithNutAndWashers) {
  CPolyField bolt(&graph, 0xC04040, true);
  ASSERT_EQ(bolt.MakeBolt(20, 1, MakeXYZ(0, 0, 0), MakeXYZ(0, 50, 0), 0), 120);
  bolt.Draw();
  const std::vector<uint32_t> pixels = Save("polyfield_bolt.png");
  ASSERT_FALSE(pixels.empty());
  EXPECT_GE(Count(pixels, Bluish), 8000) << "the bolt's faces";
  EXPECT_EQ(Count(pixels, Reddish), 0);
  const auto [top, bottom] = Rows(pixels, Bluish);
  EXPECT_GT(bottom - top, 200) << "the bolt stands upright over most of the height";
  EXPECT_GE(Count(pixels, White, 0, 0, 40, 40), 1500) << "white background in the corner";
  // Head and nut are wider than the shank: the widest row of the lower and upper parts beats the middle.
  const auto width = [&](int y) { return Count(pixels, Bluish, 0, y, kW, y + 1); };
  int headWidth = 0, shankWidth = kW;
  for (int y = bottom - 30; y <= bottom; ++y) headWidth = std::max(headWidth, width(y));
  for (int y = (top + bottom) / 2 - 5; y <= (top + bottom) / 2 + 5; ++y) shankWidth = std::min(shankWidth, width(y));
  EXPECT_GT(headWidth, shankWidth + 10);
}

// The unit cube cut at y = 0.5: the lower half in red, its cap in green, seen from above.
TEST_F(PolyFieldPictures, CutCube) {
  CPolyField cube(&graph, 0x0000E0, true);
  cube.MakeBox(MakeXYZ(0.5, 0, 0.5), MakeXYZ(0.5, 1, 0.5), 1, 1);
  cube.CutByPlane(XYZToTebEbene(MakeXYZ(0, 0.5, 0), MakeXYZ(0, 0.5, 1), MakeXYZ(1, 0.5, 0)), {0.5, 0, 0.5, true},
                  true);
  ASSERT_EQ(cube.GetPolygonCount(), 11);
  CPolyField cap(&graph, 0x00C000, true);
  cap.Add(cube.Polygons().back());
  cube.RemovePolygon(10);
  // A marker at the cube's former top corner keeps the scene's extents those of the whole cube.
  CPolyField corner(&graph, 0xFFFFFF, true);
  corner.Add(XYZVector{MakeXYZ(0, 1, 0), MakeXYZ(0, 1.001, 0), MakeXYZ(0.001, 1, 0)});
  cube.Draw();
  cap.Draw();
  corner.Draw(nullptr, true);  // a white line on white
  const std::vector<uint32_t> pixels = Save("polyfield_cut_cube.png");
  ASSERT_FALSE(pixels.empty());
  EXPECT_GE(Count(pixels, Reddish), 3000) << "the side faces of the lower half";
  EXPECT_GE(Count(pixels, Greenish), 3000) << "the cap on top of the lower half";
  // Nothing of the cube above the cap: the green lies above the red, and the top rows are empty.
  const auto [capTop, capBottom] = Rows(pixels, Greenish);
  const auto [sideTop, sideBottom] = Rows(pixels, Reddish);
  EXPECT_LT(capTop, sideTop + 3);
  EXPECT_GT(sideBottom, capBottom);
  EXPECT_EQ(Count(pixels, [](Rgb p) { return !White(p); }, 0, 0, kW, capTop - 20), 0) << "the upper half is gone";
}

// An I profile extruded along x: two flanges and a web, shaded faces in orange.
TEST_F(PolyFieldPictures, ExtrudedProfile) {
  const double b = 2, h = 3, tf = 0.3, tw = 0.2;
  const XYVector section{{-b / 2, -h / 2},      {b / 2, -h / 2},       {b / 2, -h / 2 + tf}, {tw / 2, -h / 2 + tf},
                         {tw / 2, h / 2 - tf},  {b / 2, h / 2 - tf},   {b / 2, h / 2},       {-b / 2, h / 2},
                         {-b / 2, h / 2 - tf},  {-tw / 2, h / 2 - tf}, {-tw / 2, -h / 2 + tf}, {-b / 2, -h / 2 + tf}};
  CPolyField beam(&graph, 0x30A0E0, true);
  ASSERT_EQ(beam.Extrude(MakeXYZ(0, 0, 0), MakeXYZ(8, 0, 0), section), 14);
  beam.Draw();
  const std::vector<uint32_t> pixels = Save("polyfield_extruded_profile.png");
  ASSERT_FALSE(pixels.empty());
  std::vector<int> shades;
  const int orange = Count(pixels, [&](Rgb p) {
    const bool is = p.r > p.g + 20 && p.g > p.b + 40;
    if (is && p.r > 60) {
      bool known = false;
      for (int s : shades) known = known || std::abs(s - p.r) < 12;
      if (!known) shades.push_back(p.r);
    }
    return is;
  });
  EXPECT_GE(orange, 6000) << "the beam's faces";
  EXPECT_GE(shades.size(), 2u) << "faces of different brightness";
}

}  // namespace
