// Pictures of the 2D element sketches, one per family, kept as PNG and SVG artifacts for review and checked for
// what they must show.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/plotvane/Render3D.h"
#include "sketch/SketchElements2D.h"
#include "tests/sketch/ElementsTestSupport.h"
#include "tests/sketch/PictureSupport.h"

namespace {

// Going by the names, colours keep red in the low byte and blue in the high byte, so kBlue is
// 0xFF0000.
constexpr int kRed = 0x0000FF, kGreen = 0x00A000, kBlue = 0xFF0000, kOrange = 0x0080FF;

using ElementsPicturesTest = sketchtest::PictureTest;

TEST_F(ElementsPicturesTest, ValueScaleAndBarChart) {
  World();
  painter.DrawValueScale(&g2, {4, 3}, {20, 21}, 3, 0.8, 3.0, {{kRed, "req", 1.5}, {kGreen, "prov", 2.4}},
                         "utilisation", "value");
  // The chart box runs from y 2 to 18 with a maximum of 1. Bar A at 0.8 reaches 18 - 12.8 = 5.2,
  // and bar B at 0.4 reaches 11.6. That is why the band from y 2 to 10 above B must show no
  // orange.
  painter.DrawBarChart(&g2, {28, 2}, {46, 18}, 0.8, 1.0,
                       {{kBlue, 0, "A", 0.8, "0.80", ""}, {kOrange, 0, "B", 0.4, "0.40", "x"}}, "Bars", "share",
                       0, 2, true, true);
  // Upright scale: step 18 / 3.5, the markers at 3 + 3 step x m / 3.
  const double step = 18 / 3.5;
  // The numbers work out to step = 5.14, yRed = 3 + 5.14 x 1.5 = 10.71 and yGreen = 3 + 5.14 x 2.4
  // = 15.34. Each marker probe is a band 0.4 high about its line.
  const double yRed = 3 + step * 1.5, yGreen = 3 + step * 2.4;
  // Bars hang from y2 = 18: B ends at 18 - 0.4 x 16.
  Check("value_scale_bar_chart", {"1.00", "2.00", "3.00", "req", "prov", "A", "B", "Bars", "share"},
        {{"the red marker line", 6, yRed - 0.2, 18, yRed + 0.2, kRed, 40},
         {"the green marker line", 6, yGreen - 0.2, 18, yGreen + 0.2, kGreen, 40},
         {"no marker colour below the red line", 5, 3.2, 19, yRed - 1, kRed, 0},
         {"bar A filled blue", 28, 6, 37, 17, kBlue, 2000},
         {"bar B filled orange", 37, 12, 46, 17, kOrange, 1000},
         {"bar B ends at its height", 37, 2, 46, 10, kOrange, 0}});
}

TEST_F(ElementsPicturesTest, RotatedShapes) {
  World();
  painter.SetStyle(&g2, 0, 0, kOrange, 0);
  // The probe box from (8, 10) to (12, 14) lies about the centre (10, 12), so it stays inside the
  // fill whatever the rotation.
  painter.DrawRotatedRectDimensioned(&g2, {10, 12}, 0.4, 10, 5, true, 1.5, "w = 10", 0xC0FFFF, "l = 5", 0xC0FFFF,
                                     "", 0xC0FFFF);
  painter.SetStyle(&g2, 0, 0, 0x808080, 0);
  // The foot runs upright from (30, 20) to (30, 6), so its shaft probe is a thin band about x =
  // 30.
  painter.DrawSteppedFoot(&g2, {30, 20}, {30, 6}, 2, 3);
  painter.SetStyle(&g2, kRed, 0, kRed, 0);
  // The arrow joins (41, 12) and (45, 12). All its red is expected at y 12 or above, and the band
  // from y 2 to 11 must stay free of it.
  painter.DrawCurvedArrow(&g2, {41, 12}, {45, 12}, 180, -1, -1);
  Check("rotated_shapes", {"w = 10", "l = 5"},
        {{"the rectangle's orange fill about its centre", 8, 10, 12, 14, kOrange, 1000},
         {"the foot's grey shaft", 29.6, 8, 30.4, 18, 0x808080, 100},
         {"the curved arrow in red", 36, 12, 46, 17, kRed, 40},
         {"nothing red below the arrow's sweep", 36, 2, 46, 11, kRed, 0}});
}

TEST_F(ElementsPicturesTest, Sections) {
  World();
  // The beam and the stepped section fill in the caller's fill colour.
  painter.SetFill(&g2, 0xB0E0FF, 0);
  painter.DrawBeamSection(&g2, {2, 14}, {20, 20}, 0, 3, 6);
  painter.DrawRoundSection(&g2, {24, 13}, {34, 23}, 1, 0x30, 8);
  painter.DrawRectSection(&g2, {36, 13}, {46, 23}, 3, 5, 0x30, 3);
  painter.DrawStepSection(&g2, {2, 1}, {20, 11}, 6, 3, 3, 3, 4, 4, 2, 0.6, 0.1, 0.2);
  painter.DrawPinSymbol(&g2, {30, 6}, 6);
  // Kinds 1 to 8 are placed 1.5 apart, from x 35.5 to 46, all at y = 3.
  for (int kind = 1; kind <= 8; ++kind) painter.DrawDotGroup(&g2, {34 + 1.5 * kind, 3}, kind, 0.15);
  Check("sections", {},
        {{"the beam in the caller's fill", 4, 15, 18, 16.5, 0xB0E0FF, 1000},
         {"the stepped section in the caller's fill", 5, 1.5, 17, 4, 0xB0E0FF, 2000},
         {"the round section's grey face", 27, 16, 31, 20, 0xD4D4D4, 1000},
         {"the rectangle's grey face", 38.5, 14, 43.5, 22, 0xD4D4D4, 1000},
         {"black bar dots in the round section", 24, 13, 34, 23, 0x000000, 50},
         {"the pin's triangle", 28, 1.5, 32, 5, 0x000000, 100},
         {"the dot groups", 35, 1.5, 47, 4.5, 0x000000, 60}});
}

TEST_F(ElementsPicturesTest, WallWithBackfill) {
  // No World() call precedes this one, so the wall keeps the graph's own units. Its numbers are in
  // hundreds.
  painter.DrawWallBackfill(&g2, 600, 500, 700, 0.1, 0.3, 10, 15, 60, 0, 0, 0, 0, 0, 0, true, true, 1);
  // The probes come from the same geometry function, with the same numbers, so they follow the
  // drawn outline.
  const SketchWallGeometry g = SketchWallBackfillGeometry(600, 500, 700, 0.1, 0.3, 60);
  const XY p6 = g.outline[6], p9 = g.outline[9];
  // The SVG writes UTF-8.
  Check("wall_backfill", {"5.00 m", "7.00 m", "17.19 \xC2\xB0", "10.00 kN/m\xC2\xB2", "15.00 kN/m\xC2\xB2"},
        {{"the soil's brown fill", p6.x + 20, 20, p9.x - 20, 400, 0x1E5584, 2000},
         {"the wall's grey", 10, 10, 40, 150, 0x808080, 200}});
}

TEST_F(ElementsPicturesTest, SlopedBlockAndPanels) {
  World();
  painter.DrawSlopedBlock(&g2, {2, 2}, {20, 22}, 1, 0.5, 2, 0.6, "1.00", "0.50");
  painter.DrawFrameBox(&g2, {24, 14}, {32, 22}, 1);
  painter.DrawObliqueBox(&g2, 0, kRed, 36, 16, 4, 3, 0.5, 3, 0.4, {{-1, -2}, {1, -2}, {1, 2}, {-1, 2}});
  painter.DrawBoltRow(&g2, 0, kBlue, 26, 2, {0, 4, 8, 12}, 6, 1.5, 1, 1, 1);
  Check("sloped_block_panels", {"1.00", "0.50", "2.00 m", "0.60 m"},
        {{"the block's light upper part", 17, 17, 19.5, 21.5, 0xD4D4D4, 200},
         {"the block's lower part", 17, 3, 19.5, 14, 0xC0C0C0, 200},
         {"the profile filled red", 38.5, 14.5, 39.5, 17.5, kRed, 100},
         {"the plate filled blue", 26, 6.6, 38, 7.9, kBlue, 300},
         {"the frame box's solid edge", 23.8, 14, 24.2, 22, 0x000000, 20}});
}

TEST_F(ElementsPicturesTest, WallIn3D) {
  constexpr int kSize = 480;
  // The client size matches the 480 x 480 renders, so the projection and the pixels share one
  // frame.
  g3.SetClientSize(kSize, kSize);
  painter.DrawWallBackfill3D(&g3, &g2, 600, 500, 700, 0.1, 0.3, 10, 15, 60, true, true, 1);
  const std::string dir = SKETCH_ARTIFACT_DIR;
  ASSERT_TRUE(plotvane::SavePng(g3.Model(), kSize, kSize, dir + "/wall_backfill_3d.png"));
  ASSERT_TRUE(plotvane::SaveSvg(g3.Model(), kSize, kSize, dir + "/wall_backfill_3d.svg"));
  sketchtest::ExpectPngAndSvg(dir + "/wall_backfill_3d.png", dir + "/wall_backfill_3d.svg", {"5.00 m", "7.00 m"});
  sketchtest::ExpectWellFormedSvg(dir + "/wall_backfill_3d.svg");
  const sketchtest::Image image{kSize, kSize, plotvane::RenderImage(g3.Model(), kSize, kSize)};
  // The projection is taken from the same model and size as the image, so ToDevice gives pixel
  // positions in it.
  const plotvane::Projection3D projection = plotvane::ProjectionOf(g3.Model(), kSize, kSize);
  using sketchtest::Rgb;
  // On the section's face (z = 0), where its numbers put them: the backfill (the upper region, blue) between the
  // wall and the dimension lines at the soil's far end, the wall grey, nothing on the other side of the wall
  // (the point is chosen so that the toe is not behind it).
  const SketchWallOutline p = SketchWallBackfillGeometry(600, 500, 700, 0.1, 0.3, 60).outline;
  // A probe is a point on the face z = 0 together with a test on the colour found there.
  struct Probe {
    const char* what;
    double x, y;
    bool (*shows)(Rgb);
  } probes[] = {
      {"the backfill halfway to the soil's far end", p[6].x / 2, 250,
       [](Rgb c) { return c.b > c.r + 40 && c.b > c.g + 40; }},
      {"the wall between its faces", (p[0].x + p[1].x + p[2].x + p[3].x) / 4, 300,
       [](Rgb c) { return std::abs(c.r - c.g) < 8 && std::abs(c.g - c.b) < 8 && c.r > 60 && c.r < 200; }},
      {"nothing beyond the wall", p[4].x * 0.75, 680, [](Rgb c) { return c.r > 245 && c.g > 245 && c.b > 245; }},
  };
  for (const Probe& probe : probes) {
    const double at[3] = {probe.x, probe.y, 0};
    const plotvane::PointD d = projection.ToDevice(at);
    // The point must land inside the picture before the row-major pixel index is used. The device
    // coordinates are cut to whole pixels.
    ASSERT_TRUE(d.x >= 0 && d.y >= 0 && d.x < kSize && d.y < kSize) << probe.what;
    const Rgb c = sketchtest::FromPixel(image.pixels[size_t(d.y) * kSize + size_t(d.x)]);
    EXPECT_TRUE(probe.shows(c)) << probe.what << ": " << c.r << ", " << c.g << ", " << c.b;
  }
  // The section stands upright with x to the right: the toe low and right of the wall, the soil's far end left.
  auto shown = [&](XY q) {
    const double at[3] = {q.x, q.y, 0};
    return projection.ToDevice(at);
  };
  // Device y grows downwards, so a larger y means lower in the picture.
  EXPECT_GT(shown(p[4]).y, shown(p[9]).y) << "the toe below the terrain at the wall";
  EXPECT_LT(shown(p[1]).y, shown(p[0]).y) << "the back face's top above its foot";
  EXPECT_GT(shown(p[4]).x, std::max(shown(p[1]).x, shown(p[2]).x)) << "the toe right of the wall";
  EXPECT_LT(shown(p[6]).x, shown(p[0]).x) << "the soil's far end left of the wall";
  // No text is cut off: nothing reaches the picture's edge.
  constexpr int kEdge = 4;
  // Any channel below 245 counts as drawn, which tolerates near-white antialiasing.
  auto drawn = [](Rgb c) { return c.r < 245 || c.g < 245 || c.b < 245; };
  // Four strips 4 pixels deep run along the top, bottom, left and right. Corner pixels are counted
  // twice, which cannot matter because the sum must be 0.
  EXPECT_EQ(0, image.Count(0, 0, kSize, kEdge, drawn) + image.Count(0, kSize - kEdge, kSize, kSize, drawn) +
                   image.Count(0, 0, kEdge, kSize, drawn) + image.Count(kSize - kEdge, 0, kSize, kSize, drawn));
}

}  // namespace
