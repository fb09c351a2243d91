// Pictures of the 2D charts: hooked panels, moment diagrams, value charts and envelopes, kept as PNG and SVG
// artifacts for review and checked for what they must show.
#include <cmath>
#include <string>
#include <vector>

#include "sketch/SketchCharts2D.h"
#include "sketch/SketchFree.h"
#include "sketch/SketchRecords.h"
#include "tests/sketch/PictureSupport.h"

namespace {

// The colours handed to the painters, repeated in the checks that count pixels of each colour
// inside a box of world coordinates.
constexpr int kRed = 0x4040C0, kGreen = 0x40C040, kMiddle = 0xFF3787;
constexpr int kLightOrange = 0x80C0FF, kLightBlue = 0xFFD0A0, kGrey = 0xD4D4D4;

using ChartPicturesTest = sketchtest::PictureTest;

TEST_F(ChartPicturesTest, HookedPanels) {
  World();
  painter.DrawHookedPanel(&g2, 4, 4, 20, 20, 2, 2, 1, 0.6, 0.5, true);
  painter.DrawHookedPanelOffset(&g2, 28, 4, 44, 20, 2, 2, 1, 0.6, 0.5, 1.5);
  // Each check names a box in world units, a colour and a pixel count; the last box lies between
  // the two panels at x 20 and 28 and expects a red count of 0.
  Check("hooked_panels", {},
        {{"the left piece's red outer edge", 3.8, 6, 4.2, 18, kRed, 40},
         {"the right piece's red inner edge at x1 + v", 29.3, 6, 29.7, 18, kRed, 40},
         {"the green top border", 6, 19.8, 18, 20.2, kGreen, 60},
         {"the middle line", 6, 11.8, 18, 12.2, kMiddle, 60},
         {"black hooks and arrows", 2, 3, 5, 7, 0x000000, 30},
         {"nothing red between the pieces", 21.5, 0, 26.5, 24, kRed, 0}});
}

TEST_F(ChartPicturesTest, MomentDiagrams) {
  World();
  // Positive moment: base at y2 = 18, extreme at y1 = 6, x = 4 + 2.5 x 26 / 6.
  SketchDrawMomentDiagram(&g2, {4, 6}, {30, 18}, 6, 2.5, 45.6, true, kLightOrange, "A", "B", 0.8, true);
  // Negative moment: base at y1 = 6, extreme at y2 = 18, x = 40.
  SketchDrawMomentDiagram(&g2, {34, 6}, {46, 18}, 4, 2, -20, false, kLightBlue, "C", "D", 0.8, false);
  // The positive diagram's extreme lies at x = 4 + 2.5 × 26 / 6 ≈ 14.83, so its fill check spans
  // about 12.83 to 16.83.
  const double xm = 4 + 2.5 * 26 / 6;
  // The titles print the extreme moment with two decimals, 45.6 as 45.60 and -20 as -20.00, beside
  // the end labels A to D.
  Check("moment_diagrams", {"max M=45.60 kNm", "max M=-20.00 kNm", "A", "B", "C", "D"},
        {{"the positive diagram filled about its extreme", xm - 2, 7, xm + 2, 17, kLightOrange, 1500},
         {"no fill above the positive diagram's base", 4, 18.5, 30, 24, kLightOrange, 0},
         {"the negative diagram filled about its extreme", 38, 7, 42, 17, kLightBlue, 1000},
         {"no fill below the negative diagram's arrows", 35, 0, 45, 3.5, kLightBlue, 0},
         {"the grey grid", 4, 6, 30, 18, 0xC0C0C0, 200}});
}

TEST_F(ChartPicturesTest, ValueCharts) {
  World();
  painter.SetTextSize(&g2, 0.7f, 16);
  // The values 3, 7 and 11, set against the levels 5 and 10, pick the bars' first, second and
  // third colours, as the three bar checks expect.
  const std::vector<SketchValueLabel> bars = {{0x00C000, 0x00C0C0, 0x0000FF, "a", 3, ""},
                                             {0x00C000, 0x00C0C0, 0x0000FF, "b", 7, ""},
                                             {0x00C000, 0x00C0C0, 0x0000FF, "c", 11, ""}};
  painter.DrawValueBars(&g2, {2, 4}, {20, 20}, 0.7, 5, 10, bars, "", "");
  // The trapezoid's two end values appear as the labels 12.50 and 30.00.
  painter.DrawPressureTrapezoid(&g2, {23, 8}, {32, 20}, 12.5, 30, 1, 3, 0.7);
  SketchSilhouetteItem heights, s1, s2;
  // The first column holds the heights, with reference set; S1 and S2 share group 1, and S2 is
  // narrower, with width 0.6.
  heights.values = {0, 0.3, 0.6, 1};
  heights.width = 1;
  heights.reference = 1;
  s1.group = s2.group = 1;
  s1.label = "S1";
  s1.values = {1, 0.8, 0.5, 0.2};
  s1.width = 1;
  s1.offset = 1;
  s2.label = "S2";
  s2.values = {0.6, 0.6, 0.4, 0.4};
  s2.width = 0.6;
  s2.offset = 1;
  const double levels[4] = {0.25, 0.5, 0.75, 1};
  painter.DrawSilhouetteColumns(&g2, {35, 2}, {47, 20}, {heights, s1, s2}, levels, 0, 0, 0.7);
  Check("value_charts", {"a", "b", "c", "3.00", "7.00", "11.00", "5.00", "10.00", "12.50", "30.00", "S1", "S2"},
        {{"the low bar in the colour below level1", 2, 14, 9, 19.5, 0x00C000, 200},
         {"the middle bar between the levels", 8, 10, 14, 19.5, 0x00C0C0, 300},
         {"the high bar above level2", 14, 5, 20, 19.5, 0x0000FF, 500},
         {"the trapezoid's grey", 24, 12, 31, 19.5, kGrey, 2000},
         {"the silhouettes' grey", 36, 3, 46, 19.5, kGrey, 2000}});
}

TEST_F(ChartPicturesTest, Envelopes) {
  World();
  fXZZVector values;
  // Twenty-one samples at x 0, 0.5, ..., 10; at x 0 the lower curve is -0.5 and the upper 1.0,
  // which appear as the labels -0.50 and 1.00.
  for (int i = 0; i <= 20; ++i) {
    const float x = float(i) / 2;
    values.push_back({x, -3.0f * std::sin(x / 3) - 0.5f, 4.0f * std::sin(x / 2.5f) + 1.0f});
  }
  painter.SetTextSize(&g2, 0.7f, 16);
  // The same values are drawn three ways: with 1 as a band about the upper axis, with 2 as a
  // mirrored band, and with 1 again, turned by 0.3, in the lower box.
  painter.DrawEnvelopeDiagram(&g2, {2, 12}, {22, 22}, 0, values, 1, kLightBlue);
  painter.DrawEnvelopeDiagram(&g2, {26, 2}, {46, 12}, 0, values, 2, kLightOrange);
  painter.DrawEnvelopeDiagram(&g2, {4, 0}, {16, 6}, 0.3, values, 1, kGrey);
  Check("envelopes", {"5.00", "-3.49", "-0.50", "1.00", "-2.03"},
        {{"the band about the upper axis", 3, 13, 21, 21, kLightBlue, 3000},
         {"the mirrored band", 27, 3, 45, 11, kLightOrange, 3000},
         {"the turned band", 4, 0, 18, 10, kGrey, 800}});
}

}  // namespace
