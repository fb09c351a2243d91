// Rendering of the graph models: the world window fitted to the client, pens, fills, texts and the controls'
// own symbols as pixels of the expected colours in the expected places; SVG with its texts; the 3D painter's
// order, solids and view. Pictures go to the artifacts folder for review.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/plotvane/Model2D.h"
#include "platform/plotvane/Model3D.h"
#include "platform/plotvane/Render2D.h"
#include "platform/plotvane/Render3D.h"
#include "platform/plotvane/RenderFiles.h"

namespace {

using plotvane::Model2D;
using plotvane::Model3D;

// COLORREF keeps red in the low byte and blue in the third, so kRed is 0x0000FF and kBlue
// 0xFF0000. kGreen is a darker green than full intensity.
constexpr COLORREF kRed = 0x0000FF, kGreen = 0x00A000, kBlue = 0xFF0000, kWhite = 0xFFFFFF;

// Creates the artifacts folder on each call, so any test can save a picture there without setting
// it up first.
std::string Artifact(const std::string& name) {
  std::filesystem::create_directories(PLOTVANE_ARTIFACT_DIR);
  return std::string(PLOTVANE_ARTIFACT_DIR) + "/" + name;
}

// Reads the whole file in binary mode, so the SVG and PDF checks see the exact bytes that were
// written. A file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A rendered picture with its mapping; colours compared per channel within a tolerance (antialiasing).
struct Picture {
  // The pixel size of the rendering. At() and the counting methods use it to keep every read
  // inside the buffer.
  int w = 0, h = 0;
  // Row-major pixels, w per row. A 3D picture fills only these and leaves map empty.
  std::vector<uint32_t> pixels;
  // The world-to-device mapping the 2D renderer used for this picture, so tests can probe by world
  // coordinates.
  plotvane::WorldToDevice map;

  // Swaps the red and blue bytes, so pixels can be compared directly with COLORREF constants.
  COLORREF At(int x, int y) const {
    // A pixel outside the picture reads as 0xFFFFFFFF. Its three low channels match white in
    // Near(), so probes off the edge count as background.
    if (x < 0 || y < 0 || x >= w || y >= h) return 0xFFFFFFFF;
    const uint32_t p = pixels[static_cast<size_t>(y) * w + x];  // 0x00RRGGBB
    return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
  }
  // Each of the three colour bytes must differ by at most tolerance. A tolerance of 0 demands the
  // exact colour, which some cases use for solid fills free of antialiasing.
  static bool Near(COLORREF a, COLORREF b, int tolerance = 40) {
    // The shifts 0, 8 and 16 cover red, green and blue. The top byte is ignored.
    for (int shift = 0; shift < 24; shift += 8)
      if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
        return false;
    return true;
  }
  // The colour at a world point.
  COLORREF AtWorld(double x, double y) const {
    // Flooring picks the pixel that contains the mapped point. Plain truncation would differ for
    // negative device coordinates.
    const plotvane::PointD p = map.ToDevice(x, y);
    return At(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
  }
  // How many pixels of the world rectangle have (about) the colour.
  int CountWorld(double x1, double y1, double x2, double y2, COLORREF colour, int tolerance = 40) const {
    // Both corners are mapped first. World y grows upward while device y grows downward, so the
    // min and max below reorder them.
    const plotvane::PointD a = map.ToDevice(x1, y1), b = map.ToDevice(x2, y2);
    int n = 0;
    // The integer bounds are inclusive, so even a tiny world rectangle such as 4.9..5.1 covers at
    // least one pixel row and column.
    for (int y = static_cast<int>(std::min(a.y, b.y)); y <= static_cast<int>(std::max(a.y, b.y)); ++y)
      for (int x = static_cast<int>(std::min(a.x, b.x)); x <= static_cast<int>(std::max(a.x, b.x)); ++x)
        if (x >= 0 && y >= 0 && x < w && y < h && Near(At(x, y), colour, tolerance)) ++n;
    return n;
  }
  // Pixels darker than light grey in the device rectangle.
  int CountInk(int x1, int y1, int x2, int y2) const {
    int n = 0;
    for (int y = y1; y < y2; ++y)
      for (int x = x1; x < x2; ++x)
        if (x >= 0 && y >= 0 && x < w && y < h) {
          const COLORREF c = At(x, y);
          // A pixel counts as ink when its channel sum is below 480, that is, a mean below 160.
          // White background and light tints do not count; black text and dark lines do.
          if ((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF) < 3 * 160) ++n;
        }
    return n;
  }
};

Picture Draw(const Model2D& model, int w, int h, const std::string& artifact = "") {
  // The image and the mapping come from separate calls for the same model and size. The test
  // assumes both use the same fit.
  Picture p{w, h, plotvane::RenderImage(model, w, h), plotvane::MappingOf(model, w, h)};
  // A picture is saved for review only when a name is given. A failed save is a non-fatal
  // expectation, so the pixel checks still run.
  if (!artifact.empty()) {
    EXPECT_TRUE(plotvane::SavePng(model, w, h, Artifact(artifact)));
  }
  return p;
}

// ---- The world window ----

struct FitCase {
  // A readable statement of the rule each row checks. SCOPED_TRACE shows it when a row fails.
  const char* rule;
  double x1, y1, x2, y2;
  int w, h;
  // The expected world-to-pixel scale. Every row fits (client's limiting side − 16) pixels to the
  // world's extent: (100 − 16) / 10 = 8.4.
  double scale;
  double wx, wy, dx, dy;  // a world point and where it shows
};

// For (0,0)-(10,10) in 200x100: the 84 pixels of the square sit centred. World x 0 falls at (200 −
// 84) / 2 = 58 and world y 0 at 100 − 8 = 92. The far corner is at 58 + 84 = 142 and 8.
TEST(Render2DTest, FitsTheWorldWindowAtOneScaleCentred) {
  // A degenerate or non-finite extent falls back to one unit: (100 − 16) / 1 = 84. A horizontal
  // line uses its length, (200 − 16) / 10 = 18.4, since its height is zero.
  const FitCase cases[] = {
      {"(0,0)-(10,10) in 200x100: the height limits, the square is centred", 0, 0, 10, 10, 200, 100, 8.4, 0, 0, 58, 92},
      {"the same, its far corner", 0, 0, 10, 10, 200, 100, 8.4, 10, 10, 142, 8},
      {"corners given in any order", 10, 10, 0, 0, 200, 100, 8.4, 5, 5, 100, 50},
      {"a wide world in a tall client: the width limits", 0, 0, 10, 1, 100, 200, 8.4, 5, 0.5, 50, 100},
      {"a line along x fits by its length", 0, 5, 10, 5, 200, 100, 18.4, 0, 5, 8, 50},
      {"a single point shows one unit about it", 3, 3, 3, 3, 200, 100, 84, 3, 3, 100, 50},
      {"a non-finite corner shows one unit about the origin", NAN, 0, 1, 1, 200, 100, 84, 0, 0, 100, 50},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.rule);
    // FitWorld must accept the corners in either order and produce the same mapping.
    const plotvane::WorldToDevice m = plotvane::FitWorld(c.x1, c.y1, c.x2, c.y2, c.w, c.h);
    EXPECT_NEAR(m.scale, c.scale, 1e-9);
    const plotvane::PointD d = m.ToDevice(c.wx, c.wy);
    EXPECT_NEAR(d.x, c.dx, 1e-9);
    EXPECT_NEAR(d.y, c.dy, 1e-9);
    // The round trip through ToWorld checks that the two directions of the mapping are exact
    // inverses for every row.
    const plotvane::PointD back = m.ToWorld(d.x, d.y);
    EXPECT_NEAR(back.x, c.wx, 1e-9);
    EXPECT_NEAR(back.y, c.wy, 1e-9);
  }
}

// A title's second and third arguments are its keypad position and size, not world coordinates.
// Adding one must not widen the extents, so the scale stays at the line's 8.4.
TEST(Render2DTest, AutomaticWorldIsTheExtentsOfTheElements) {
  Model2D m;
  m.DrawLine(0, 0, 10, 10);
  m.DrawTitle("far away titles do not count", 9, 12);
  // No SetWorld call yet, so the mapping comes from the drawn elements. The line from 0,0 to 10,10
  // gives the same 8.4 as the fit cases' square.
  const plotvane::WorldToDevice automatic = plotvane::MappingOf(m, 200, 100);
  EXPECT_NEAR(automatic.scale, 8.4, 1e-9);
  // An explicit world replaces the extents. 20x10 in 200x100 is limited by height: 84 / 10 = 8.4
  // against 184 / 20 = 9.2. World x 10, the middle, lands at pixel 100.
  m.SetWorld(0, 0, 20, 10);
  const plotvane::WorldToDevice set = plotvane::MappingOf(m, 200, 100);
  EXPECT_NEAR(set.scale, 8.4, 1e-9);
  EXPECT_NEAR(set.ToDevice(10, 5).x, 100, 1e-9);
}

// ---- Pens, fills, texts and symbols as pixels ----

struct PixelCase {
  const char* rule;
  // Each case draws into a fresh model whose world is fixed to 0..10. The check probes in world
  // coordinates through the picture's map.
  std::function<void(Model2D&)> draw;  // into the world (0,0)-(10,10), 400x400 pixels
  std::function<void(const Picture&)> check;
};

// Under the fit the first test expects, 416 pixels give (416 − 16) / 10 = 40 pixels per world
// unit. A tenth of a unit, as in the 4.9..5.1 probes, is then about four pixels.
TEST(Render2DTest, DrawsElementsWithTheirPens) {
  const PixelCase cases[] = {
      {"a line in its pen colour along its path, nothing beside it",
       [](Model2D& m) {
         m.SetPen(kRed, 0, 3, TRUE);
         m.DrawLine(1, 5, 9, 5);
       },
       [](const Picture& p) {
         // A 0.2-unit square around the line's middle must hold red. The region two units above
         // must have none, so the line is not drawn thick or offset.
         EXPECT_GT(p.CountWorld(4.9, 4.9, 5.1, 5.1, kRed), 0);
         EXPECT_EQ(p.CountWorld(4, 6, 6, 8, kRed), 0);
       }},
      {"line kind 4 draws nothing",
       [](Model2D& m) {
         m.SetPen(kRed, 4, 3, TRUE);
         m.DrawLine(1, 5, 9, 5);
       },
       [](const Picture& p) { EXPECT_EQ(p.CountWorld(1, 4, 9, 6, kRed), 0); }},
      {"line kind 1 is dashed: colour and gaps along the line",
       [](Model2D& m) {
         m.SetPen(kRed, 1, 3, TRUE);
         m.DrawLine(1, 5, 9, 5);
       },
       [](const Picture& p) {
         int red = 0, gaps = 0;
         // Sampling stops half a unit short of each end. Only the body of the dashed line, 7 units
         // or about 280 pixels, is scanned along its own pixel row.
         const plotvane::PointD a = p.map.ToDevice(1.5, 5), b = p.map.ToDevice(8.5, 5);
         for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
           const COLORREF c = p.At(x, static_cast<int>(a.y));
           red += Picture::Near(c, kRed) ? 1 : 0;
           gaps += Picture::Near(c, kWhite) ? 1 : 0;
         }
         // More than 20 pixels of each colour shows both dashes and gaps. A solid or an absent
         // line would fail one of the two counts.
         EXPECT_GT(red, 20);
         EXPECT_GT(gaps, 20);
       }},
      {"fill style 0 fills a polygon in the pen colour",
       [](Model2D& m) {
         // Fill style 0 with pen kind 0. The centre pixel must be exactly the pen colour.
         m.SetPen(kBlue, 0, 0, FALSE);
         const double xs[] = {2, 8, 8, 2}, ys[] = {2, 2, 8, 8};
         m.DrawPolygon(4, xs, ys);
       },
       [](const Picture& p) { EXPECT_TRUE(Picture::Near(p.AtWorld(5, 5), kBlue, 0)); }},
      {"fill style 3 leaves the inside empty and outlines in the pen colour",
       [](Model2D& m) {
         m.SetPen(kBlue, 0, 3, TRUE);
         m.DrawRectangle(2, 2, 8, 8);
       },
       [](const Picture& p) {
         // With fill style 3 the centre stays pure white. Blue must appear only in the thin strip
         // around the left edge at x = 2.
         EXPECT_TRUE(Picture::Near(p.AtWorld(5, 5), kWhite, 0));
         EXPECT_GT(p.CountWorld(1.95, 4.9, 2.05, 5.1, kBlue), 0);
       }},
      {"a hatch shows the pen colour and the background inside",
       [](Model2D& m) {
         m.SetPen(kBlue, 0, 6, FALSE);
         m.DrawRectangle(2, 2, 8, 8);
       },
       [](const Picture& p) {
         // A hatch mixes both colours inside. The blue count allows a wide tolerance for
         // antialiased hatch lines, while white must be nearly exact, so both must be present in
         // quantity.
         EXPECT_GT(p.CountWorld(3, 3, 7, 7, kBlue, 60), 100);
         EXPECT_GT(p.CountWorld(3, 3, 7, 7, kWhite, 10), 100);
       }},
      {"a text in the pen colour at its world height, from its baseline up",
       [](Model2D& m) {
         m.SetPen(kGreen, 0, 3, FALSE);
         m.DrawText(1, 4, 0, 2, "HHHH");
       },
       [](const Picture& p) {
         // DrawText's fourth argument is the world height, 2 here, with the baseline at y = 4. Ink
         // must appear just above the baseline. None may appear beyond about 0.3 units above 6 or
         // below 4.
         EXPECT_GT(p.CountWorld(1, 4, 5, 5.4, kGreen), 50);
         EXPECT_EQ(p.CountWorld(1, 6.3, 9, 9, kGreen, 100), 0);
         EXPECT_EQ(p.CountWorld(1, 0, 9, 3.7, kGreen, 100), 0);
       }},
      {"a text turned by 90 degrees runs upwards",
       [](Model2D& m) {
         m.SetPen(kGreen, 0, 3, FALSE);
         m.DrawText(5, 1, 90, 2, "HHHH");
       },
       [](const Picture& p) {
         // Turned 90 degrees counterclockwise, the glyphs' tops face −x. The ink therefore lies
         // left of the anchor at x = 5 and climbs from y = 1.
         EXPECT_GT(p.CountWorld(3.5, 1.5, 5, 5, kGreen), 50);
         EXPECT_EQ(p.CountWorld(5.5, 0, 10, 10, kGreen, 100), 0);
       }},
      {"object mode 2 fills the background of later texts with its colour",
       [](Model2D& m) {
         // SetTextBackground sets the colour and mode for texts drawn afterwards. 0x00FFFF must
         // then appear around the glyphs nearly exactly, with tolerance 10.
         m.SetTextBackground(0x00FFFF, 2);
         m.DrawText(1, 4, 0, 2, "H H");
       },
       [](const Picture& p) { EXPECT_GT(p.CountWorld(1, 4, 3, 5.5, 0x00FFFF, 10), 50); }},
      {"a full circle (start equal to end) fills with the pen",
       [](Model2D& m) {
         m.SetPen(kRed, 0, 0, FALSE);
         // DrawArc takes a centre, a start point and an end point. Start and end are both (8,5),
         // radius 3, which gives a full filled circle. The point (5,8.5) lies outside the radius
         // and stays white.
         m.DrawArc(5, 5, 8, 5, 8, 5);
       },
       [](const Picture& p) {
         EXPECT_TRUE(Picture::Near(p.AtWorld(5, 5), kRed, 0));
         EXPECT_TRUE(Picture::Near(p.AtWorld(5, 8.5), kWhite, 0));
       }},
      {"an arc runs counterclockwise from start to end",
       [](Model2D& m) {
         m.SetPen(kRed, 0, 3, TRUE);
         m.DrawArc(5, 5, 8, 5, 2, 5);  // the upper half
       },
       [](const Picture& p) {
         // From (8,5) to (2,5) counterclockwise passes the top point (5,8). The bottom point (5,2)
         // must stay free, or the arc would be clockwise or a full circle.
         EXPECT_GT(p.CountWorld(4.9, 7.9, 5.1, 8.1, kRed), 0);
         EXPECT_EQ(p.CountWorld(4, 1.5, 6, 2.5, kRed), 0);
       }},
      {"a point is a disc of its size",
       [](Model2D& m) {
         m.SetPen(kRed, 0, 3, FALSE);
         m.DrawPoint(5, 5, 1);
       },
       [](const Picture& p) {
         EXPECT_TRUE(Picture::Near(p.AtWorld(5, 5), kRed, 0));
         // The pixel one unit from the centre is white, so a point of size 1 reaches less than one
         // unit from its centre.
         EXPECT_TRUE(Picture::Near(p.AtWorld(5, 6), kWhite, 0));
       }},
      {"force arrow, anchor 0: the tip at the point",
       [](Model2D& m) {
         m.SetPen(kRed, 0, 0, FALSE);
         // Arguments 4, 0 are the arrow's vector, four units along +x. Anchor 0 puts the tip at
         // (5,5), so the body spans about 1..5 and nothing lies right of the point.
         m.DrawForceArrow(5, 5, 4, 0, -1, 0, 0, TRUE);
       },
       [](const Picture& p) {
         // (4.5,5) lies in the head near the tip. Fill 0 paints it solid in the pen colour.
         EXPECT_TRUE(Picture::Near(p.AtWorld(2, 5), kRed, 0));
         EXPECT_TRUE(Picture::Near(p.AtWorld(4.5, 5), kRed, 0));
         EXPECT_TRUE(Picture::Near(p.AtWorld(6, 5), kWhite, 0));
       }},
      {"force arrow, anchor -1: the tail at the point",
       [](Model2D& m) {
         m.SetPen(kRed, 0, 0, FALSE);
         // Anchor −1 starts the tail at (5,5), so the arrow covers about 5..9. The point (4,5),
         // behind the tail, stays white.
         m.DrawForceArrow(5, 5, 4, 0, -1, -1, 0, TRUE);
       },
       [](const Picture& p) {
         EXPECT_TRUE(Picture::Near(p.AtWorld(6, 5), kRed, 0));
         EXPECT_TRUE(Picture::Near(p.AtWorld(4, 5), kWhite, 0));
       }},
      {"force arrow, anchor 1: centred on the point",
       [](Model2D& m) {
         m.SetPen(kRed, 0, 0, FALSE);
         // Anchor 1 centres the four-unit arrow on the point, covering about 3..7. Both 3.5 and
         // 6.5 are red; 2.5 is beyond the tail.
         m.DrawForceArrow(5, 5, 4, 0, -1, 1, 0, TRUE);
       },
       [](const Picture& p) {
         EXPECT_TRUE(Picture::Near(p.AtWorld(3.5, 5), kRed, 0));
         EXPECT_TRUE(Picture::Near(p.AtWorld(6.5, 5), kRed, 0));
         EXPECT_TRUE(Picture::Near(p.AtWorld(2.5, 5), kWhite, 0));
       }},
      {"force arrow with fill 3: the outline only",
       [](Model2D& m) {
         m.SetPen(kRed, 0, 3, FALSE);
         // The vector 0, 8 is vertical and centred at (5,5), so the arrow spans y 1..9 with the
         // head near the top.
         m.DrawForceArrow(5, 5, 0, 8, 4, 1, 0, TRUE);
       },
       [](const Picture& p) {
         // Fill 3 leaves the head hollow. The outline must still put more than 30 red pixels into
         // the strip.
         EXPECT_TRUE(Picture::Near(p.AtWorld(5, 7.5), kWhite, 0));  // inside the head
         EXPECT_GT(p.CountWorld(4, 1, 6, 9, kRed), 30);
       }},
      {"point load: the arrow stops a gap short of the point and reaches out to the ordinate",
       [](Model2D& m) {
         m.SetPen(kBlue, 0, 0, FALSE);
         // DrawPointLoad at (5,2), direction (0,−1), length 6. The shaft must show at y 4..6. A
         // gap right above the point up to 2.8 stays empty, and nothing shows above 8.3.
         m.DrawPointLoad(5, 2, 0, -1, 6, "");
       },
       [](const Picture& p) {
         EXPECT_GT(p.CountWorld(4.9, 4, 5.1, 6, kBlue, 100), 0);
         EXPECT_EQ(p.CountWorld(4.5, 2, 5.5, 2.8, kBlue, 100), 0);
         EXPECT_EQ(p.CountWorld(4.5, 8.3, 5.5, 10, kBlue, 100), 0);
       }},
      {"line load: a tinted trapezoid from the gap out to the ordinates, arrows inside",
       [](Model2D& m) {
         m.SetPen(kBlue, 0, 0, FALSE);
         // A line load from (1,2) to (9,2) with ordinates 3 and 6. The two ordinates set the
         // trapezoid's height at the start and the end.
         m.DrawLineLoad(1, 2, 9, 2, 0, -0.5, 3, 6, "", "");
       },
       [](const Picture& p) {
         // 0xFFBFBF is a lightened blue, the pen colour mixed toward white. It fills the band
         // between the gap and the shorter ordinate.
         EXPECT_GT(p.CountWorld(1.2, 3, 8.8, 4, 0xFFBFBF, 20), 100);  // the tint
         EXPECT_GT(p.CountWorld(1, 2.5, 9, 4, kBlue, 60), 20);          // arrows
         EXPECT_EQ(p.CountWorld(2, 2.05, 8, 2.4, kBlue, 100), 0);       // the gap stays free
         // At the start the ordinate is 3, so the tint ends near y = 5 and the band 5.4..7 is free
         // there. At the end it reaches 2 + 6 = 8.
         EXPECT_EQ(p.CountWorld(1.2, 5.4, 1.6, 7, 0xFFBFBF, 20), 0);     // the first ordinate is short
         EXPECT_GT(p.CountWorld(8.3, 7, 8.8, 8, 0xFFBFBF, 20), 0);       // the second reaches 8
       }},
      {"dimension with ticks and extension lines, the length as text",
       [](Model2D& m) {
         m.SetPen(0, 0, 3, FALSE);
         // An empty text makes the dimension show its measured length with the given 2 decimals.
         // The SVG check relies on this for ">10.00<".
         m.DrawDimension(1, 5, 9, 5, 0, -1, 1, 0.5, "", 2, FALSE, 0);
       },
       [](const Picture& p) {
         // Ink must lie on the dimension line's own row between x 3 and 7. The bounds use a thin
         // band of y 4.95..5.05, with the device y of 5.05 as the upper pixel bound.
         EXPECT_GT(p.CountInk(static_cast<int>(p.map.ToDevice(3, 0).x), static_cast<int>(p.map.ToDevice(0, 5.05).y),
                              static_cast<int>(p.map.ToDevice(7, 0).x), static_cast<int>(p.map.ToDevice(0, 4.95).y)),
                   0);
         // extension lines reach below the line (the offset side) and above it, towards the object
         EXPECT_GT(p.CountWorld(0.95, 4, 1.05, 4.6, 0, 150), 0);
         // Colour 0 with tolerance 150 counts dark pixels. One extension line is probed below the
         // line at x = 1, the other above it at x = 9.
         EXPECT_GT(p.CountWorld(8.95, 5.5, 9.05, 5.9, 0, 150), 0);
         // the text sits above the line
         EXPECT_GT(p.CountWorld(4, 5.1, 6, 6.1, 0, 150), 10);
         EXPECT_EQ(p.CountWorld(3, 3.5, 7, 4.9, 0, 150), 0);
       }},
  };
  for (const PixelCase& c : cases) {
    SCOPED_TRACE(c.rule);
    Model2D m;
    // Fixing the world makes the 416-pixel picture map every case the same way, whatever the case
    // draws.
    m.SetWorld(0, 0, 10, 10);
    c.draw(m);
    // Each picture is rendered and checked at once and not saved. The artifact name is left empty.
    c.check(Draw(m, 416, 416));
  }
}

// Each expected box is the picture's third or quarter where the keypad key would sit, in device
// pixels of a 400x300 picture.
TEST(Render2DTest, TitlesSitLikeTheKeysOfAKeypad) {
  struct Case {
    const char* rule;
    short position;
    int x1, y1, x2, y2;  // where the title's ink is
  } cases[] = {
      {"7 top left", 7, 0, 0, 100, 50},   {"9 top right", 9, 300, 0, 400, 50},
      {"5 centre", 5, 150, 125, 250, 175}, {"1 bottom left", 1, 0, 250, 100, 300},
      {"0 counts as the centre", 0, 150, 125, 250, 175},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    Model2D m;
    // Pen kind 4 draws nothing, so this white degenerate rectangle only gives the model a world
    // without any ink. All ink then comes from the title.
    m.SetPen(kWhite, 4, 3, FALSE);
    m.DrawRectangle(0, 0, 1, 0);
    // The third argument is the title's size. With 20 there is enough ink to pass the threshold of
    // 30 pixels.
    m.DrawTitle("Title", c.position, 20);
    const Picture p = Draw(m, 400, 300);
    const int inside = p.CountInk(c.x1, c.y1, c.x2, c.y2);
    EXPECT_GT(inside, 30);
    // Equal totals prove that no ink lies outside the expected box.
    EXPECT_EQ(p.CountInk(0, 0, 400, 300), inside);
  }
}

// The review picture of the 2D symbols, and the texts of its SVG.
TEST(Render2DTest, SymbolsPictureAndItsSvg) {
  // The model combines every 2D symbol so the review picture shows them together. Its texts become
  // the SVG expectations below.
  Model2D m;
  m.SetPen(0x404040, 0, 3, FALSE);
  m.DrawRectangle(0, 0, 10, 1);
  // COLORREF 0xC04040 is a blue. Its line load's tint 0xE0B0B0 is checked over the middle of the
  // load.
  m.SetPen(0xC04040, 0, 0, FALSE);
  m.DrawLineLoad(0, 1, 10, 1, 0, -0.3, 1.5, 3, "q1 = 2.00 kN/m", "q2 = 4.00 kN/m");
  m.SetPen(0x4040C0, 0, 0, FALSE);
  // The same arrow is drawn twice: filled in the pen colour, then in black with fill 3 for its
  // outline. The fill check probes inside the body with tolerance 10.
  m.DrawForceArrow(0, 0.5, -2, 0, -1, 0, 0, TRUE);
  m.SetPen(0, 0, 3, FALSE);
  m.DrawForceArrow(0, 0.5, -2, 0, -1, 0, 0, TRUE);
  m.SetPen(0x008000, 0, 0, FALSE);
  // A float argument is passed where a double is accepted.
  m.DrawPointLoad(3, -0.2f, 0, 0.2f, 2, "F = 10.00 kN");
  m.SetPen(0, 0, 3, FALSE);
  // With an empty text this dimension shows its length, 10 over 0..10, with two decimals. The SVG
  // must hold ">10.00<".
  m.DrawDimension(0, -3, 10, -3, 0, -1, 0.4, 0.25, "", 2, FALSE, 0);
  // A vertical dimension with its own text and 1 decimal. The given text is expected verbatim in
  // the SVG.
  m.DrawDimension(12, 0, 12, 1, 1, 0, 0.4, 0.25, "h = 1.00 m", 1, FALSE, 0);
  m.DrawLeaderText(7, 0.5, 8, -1.5, 0, 0.4, "Max=3.25 kNm");
  m.DrawArc(-3, -3, -2, -3, -3, -2);
  m.DrawPoint(-3, -3, 0.2);
  m.SetTextBackground(0xE0FFFF, 2);
  // The text holds a non-ASCII letter and the XML special characters < & >. The SVG must carry it
  // as UTF-8 with entities.
  m.DrawText(-3, 3, 30, 0.5, "Lastübernahme <&>");
  m.DrawTitle("Symbole", 8, 16);
  const Picture p = Draw(m, 800, 500, "symbols2d.png");
  // The tint must cover at least 100 pixels in the band between the gap and the ordinates.
  EXPECT_GT(p.CountWorld(0.5, 1.5, 9.5, 3, 0xE0B0B0, 40), 100);  // the line load's tint
  EXPECT_GT(p.CountWorld(0.5, 0.4, 1.8, 0.6, 0x4040C0, 10), 10);  // the filled force arrow

  const std::string svg = Artifact("symbols2d.svg");
  ASSERT_TRUE(plotvane::SaveSvg(m, 800, 500, svg));
  const std::string text = ReadFile(svg);
  // A u8 literal has type char8_t in C++20, so it is reinterpreted as char to build a std::string
  // with the same UTF-8 bytes.
  const std::string umlaut = reinterpret_cast<const char*>(u8"Lastübernahme &lt;&amp;&gt;");
  for (const std::string& expected : {std::string("q1 = 2.00 kN/m"), std::string("q2 = 4.00 kN/m"),
                                     std::string("F = 10.00 kN"), std::string(">10.00<"), std::string("h = 1.00 m"),
                                     std::string("Max=3.25 kNm"), std::string("Symbole"), umlaut}) {
    // The failing string is streamed into the message, so the report names the missing text.
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  }
  // The file must end with the closing tag and a newline. The last seven bytes are "</svg>\n".
  EXPECT_EQ(text.rfind("</svg>\n"), text.size() - 7);
  const std::string pdf = Artifact("symbols2d.pdf");
  ASSERT_TRUE(plotvane::SavePdf(m, 800, 500, pdf));
  // Every PDF file starts with the bytes %PDF-.
  EXPECT_EQ(ReadFile(pdf).substr(0, 5), "%PDF-");
}

// Saving into a missing folder fails with false. Invalid sizes fail before the target file is
// touched.
TEST(Render2DTest, PictureFilesFailCleanly) {
  Model2D m;
  m.DrawLine(0, 0, 1, 1);
  // The path names a folder that the test assumes does not exist.
  const std::string missing = "/nonexistent-folder-of-plotvane/x.png";
  EXPECT_FALSE(plotvane::SavePng(m, 100, 100, missing));
  EXPECT_FALSE(plotvane::SaveSvg(m, 100, 100, "/nonexistent-folder-of-plotvane/x.svg"));
  const std::string kept = Artifact("kept.png");
  { std::ofstream(kept) << "old"; }
  // Width 0 and height 100000 are both rejected. The file written just before must still read
  // "old", so a failing save leaves an existing file as it was.
  EXPECT_FALSE(plotvane::SavePng(m, 0, 100, kept));
  EXPECT_FALSE(plotvane::SavePdf(m, 100, 100000, kept));
  EXPECT_EQ(ReadFile(kept), "old");
  // A negative width gives an empty pixel buffer.
  EXPECT_TRUE(plotvane::RenderImage(m, -1, 10).empty());
  ASSERT_TRUE(plotvane::SavePng(m, 100, 100, kept));
  // A PNG file starts with one byte followed by the letters PNG, so bytes 1..3 are compared.
  EXPECT_EQ(ReadFile(kept).substr(1, 3), "PNG");
}

// Extreme coordinates and sizes draw what can be drawn and end.
TEST(Render2DTest, ExtremeGeometryEnds) {
  // Each element uses sizes near the limits of double or float, or zero lengths. Only termination
  // and the output size are checked, not the picture.
  Model2D m;
  m.SetPen(kRed, 0, 6, TRUE);
  m.DrawRectangle(-1e300, -1e300, 1e300, 1e300);
  m.DrawLine(0, 0, 1e-300, 1e-300);
  m.DrawText(0, 0, 0, 1e300, "huge");
  m.DrawArc(0, 0, 1e300, 0, 0, 1e300);
  m.DrawForceArrow(0, 0, 1e-300, 0, -1, 0, 0, TRUE);
  m.DrawLineLoad(0, 0, 1, 0, 0, 0, 1e30f, 0, "a", "b");
  m.DrawDimension(0, 0, 0, 0, 0, 0, 0, 0, "", 2, FALSE, 0);
  // The buffer must still hold exactly w·h pixels.
  EXPECT_EQ(plotvane::RenderImage(m, 300, 200).size(), 300u * 200u);
  EXPECT_TRUE(plotvane::SaveSvg(m, 300, 200, Artifact("extreme.svg")));
}

// ---- 3D ----

Picture Draw3D(const Model3D& model, int w, int h, const std::string& artifact = "") {
  // The 3D renderer has no 2D mapping, so map is left default. Probes go through ProjectionOf in
  // At3D.
  Picture p{w, h, plotvane::RenderImage(model, w, h), {}};
  if (!artifact.empty()) {
    EXPECT_TRUE(plotvane::SavePng(model, w, h, Artifact(artifact)));
  }
  return p;
}

void Square(Model3D& m, COLORREF colour, float y, float size) {
  // Four corners of a square of side 2·size in the plane at height y, given as x, y, z triples.
  const float pts[] = {-size, y, -size, size, y, -size, size, y, size, -size, y, size};
  // COLORREF is cast to the signed style colour. The values used here are all below 2^31.
  m.SetStyle(static_cast<int32_t>(colour), FALSE, "", 0, 0);
  m.DrawPolygon(4, pts, TRUE);
}

// Each case draws the same two faces in a different order. The result must not depend on the
// order.
TEST(Render3DTest, NearFacesHideFarOnesWhateverTheOrder) {
  // Looking down the y axis (the eye above): a larger y is nearer.
  struct Case {
    const char* rule;
    bool redFirst;
  } cases[] = {{"the near red face drawn last", false}, {"the near red face drawn first", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    Model3D m;
    // SetView(FALSE, TRUE, FALSE) looks down the y axis, as ProjectionFollowsTheView confirms. The
    // red face at y = 1 is nearer than the blue one at y = −1.
    m.SetView(FALSE, TRUE, FALSE);
    if (c.redFirst) Square(m, kRed, 1, 1);
    Square(m, kBlue, -1, 2);
    if (!c.redFirst) Square(m, kRed, 1, 1);
    const Picture p = Draw3D(m, 200, 200);
    // The centre lies on both faces, and red must win there.
    EXPECT_TRUE(Picture::Near(p.At(100, 100), kRed, 10));
    // Pixel row 30 lies outside the 2x2 red face but inside the 4x4 blue one.
    EXPECT_TRUE(Picture::Near(p.At(100, 30), kBlue, 10));  // the far face shows around the near one
  }
}

// Where a model point shows in a picture of the model.
COLORREF At3D(const Picture& p, const Model3D& m, double x, double y, double z) {
  // The projection is recomputed for the picture's size. It must match the one the renderer fitted
  // when drawing.
  const double pt[] = {x, y, z};
  const plotvane::PointD d = plotvane::ProjectionOf(m, p.w, p.h).ToDevice(pt);
  return p.At(static_cast<int>(std::floor(d.x)), static_cast<int>(std::floor(d.y)));
}

// One channel well above the two others (COLORREF: red in the low byte).
bool Dominant(COLORREF c, int shift) {
  // For red, shift 0, "other" is blue. For blue, shift 16, it is red. Green is always the third
  // channel.
  const int v = (c >> shift) & 0xFF, g = (c >> 8) & 0xFF, other = shift == 0 ? (c >> 16) & 0xFF : c & 0xFF;
  // The channel must exceed 80 and lead the others by more than 50. Shaded faces pass, while
  // white, grey and black fail.
  return v > 80 && v > g + 50 && v > other + 50;
}
bool Reddish(COLORREF c) { return Dominant(c, 0); }
bool Bluish(COLORREF c) { return Dominant(c, 16); }
// Unlike Bluish, Blue demands nearly the exact constant, so any shading or seam along a cut fails.
bool Blue(COLORREF c) { return Picture::Near(c, kBlue, 8); }

// A box over x1 ... x2, z1 ... z2 standing from y1 up to y2 (an outline swept up the y axis lies in x and -z).
void Box(Model3D& m, COLORREF colour, float x1, float z1, float x2, float z2, float y1, float y2) {
  // The outline is traced in outline coordinates, and its second coordinate is the negated z.
  const float outline[] = {x1, -z1, x2, -z1, x2, -z2, x1, -z2};
  m.SetStyle(static_cast<int32_t>(colour), TRUE, "", 0, 0);
  // AddOutline returns a handle. The same handle serves as both the start and the end outline,
  // which makes a prism.
  const int32_t h = m.AddOutline(4, outline);
  const float a[] = {0, y1, 0}, b[] = {0, y2, 0};
  m.AddSolid(a, b, h, h, 0);
}

// xyz holds x, y, z triples, so the vertex count is a third of its size.
void Polygon(Model3D& m, COLORREF colour, std::vector<float> xyz) {
  m.SetStyle(static_cast<int32_t>(colour), FALSE, "", 0, 0);
  m.DrawPolygon(static_cast<short>(xyz.size() / 3), xyz.data(), TRUE);
}

void Line(Model3D& m, COLORREF colour, std::vector<float> xyz) {
  m.SetStyle(static_cast<int32_t>(colour), FALSE, "", 0, 0);
  m.DrawPolyline(static_cast<short>(xyz.size() / 3), xyz.data());
}

// Parts whose mean depth misleads: whatever is nearer at a point shows there, in either drawing order.
TEST(Render3DTest, NearerPartsHideFartherOnes) {
  // A probe names a model point and the colour test the pixel there must pass.
  struct Probe {
    double x, y, z;
    bool (*shows)(COLORREF);
    const char* what;
  };
  struct Case {
    const char* rule;
    std::array<BOOL, 3> view;
    std::function<void(Model3D&)> red, blue;
    std::vector<Probe> probes;
  } cases[] = {
      {"a box standing near the far corner of a large floor is in front of the floor", {TRUE, TRUE, TRUE},
       [](Model3D& m) { Box(m, kRed, 0.5f, 0.5f, 1.5f, 1.5f, 0, 1); },
       [](Model3D& m) { Polygon(m, kBlue, {0, 0, 0, 10, 0, 0, 10, 0, 10, 0, 0, 10}); },
       {{1, 1, 1, Reddish, "the box's top"}, {5, 0, 5, Bluish, "the floor"}}},
      {"a line passing behind a face, nearer on average, is hidden by it", {FALSE, TRUE, FALSE},
       [](Model3D& m) { Line(m, kRed, {0, -1, 0, 20, 5, 0}); },
       [](Model3D& m) { Polygon(m, kBlue, {-1, 0, -1, 1, 0, -1, 1, 0, 1, -1, 0, 1}); },
       {{0.3, 0, 0, Bluish, "the face over the line"}, {0.6, 0, 0, Bluish, "the face over the line"},
        {19, 4.7, 0, Reddish, "the line beside the face"}}},
      {"faces that pierce each other: each shows where it is nearer", {FALSE, FALSE, TRUE},
       [](Model3D& m) { Polygon(m, kRed, {-1, -1, -1.31f, 1, -1, 0.69f, 1, 1, 0.69f, -1, 1, -1.31f}); },
       [](Model3D& m) { Polygon(m, kBlue, {-2, -2, 0, 2, -2, 0, 2, 2, 0, -2, 2, 0}); },
       {{0.7, 0, 0.39, Reddish, "the tilted face above"},
        {-0.5, 0, 0, Bluish, "the flat face above"},
        {0.31, 1.5, 0, Blue, "the flat face where a cut through it shows no seam"}}},
  };
  // Every case runs in both drawing orders, so a result that depends on the order fails one of
  // them.
  for (const Case& c : cases) {
    for (bool redFirst : {true, false}) {
      SCOPED_TRACE(std::string(c.rule) + (redFirst ? ", red drawn first" : ", red drawn last"));
      Model3D m;
      m.SetView(c.view[0], c.view[1], c.view[2]);
      (redFirst ? c.red : c.blue)(m);
      (redFirst ? c.blue : c.red)(m);
      // Only the run with red drawn last is saved. The pointer difference gives the case's index
      // for the file name.
      const Picture p = Draw3D(m, 300, 300, redFirst ? "" : "hiding_" + std::to_string(&c - cases) + ".png");
      for (const Probe& probe : c.probes) {
        // Each probe projects its model point with the current projection. A failure reports the
        // colour in hex.
        const COLORREF at = At3D(p, m, probe.x, probe.y, probe.z);
        EXPECT_TRUE(probe.shows(at)) << probe.what << ": " << std::hex << at;
      }
    }
  }
}

// The outline's x, y and the sweep from p1 to p2 are right-handed: swept up the z axis the outline lies as
// given, swept down it mirrored in x.
TEST(Render3DTest, OutlinesFollowTheSweep) {
  // A right triangle in outline coordinates, 4 along x and 2 along y.
  const float triangle[] = {0, 0, 4, 0, 0, 2};
  struct Case {
    const char* rule;
    float z1, z2;
    double shownX;
  } cases[] = {{"swept up", 0, 1, 1}, {"swept down", 1, 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    Model3D m;
    m.SetView(FALSE, FALSE, TRUE);
    m.SetStyle(static_cast<int32_t>(kRed), TRUE, "", 0, 0);
    const int32_t h = m.AddOutline(3, triangle);
    // Swept up from z = 0 to 1, the outline keeps its x. Swept down from 1 to 0, it is mirrored,
    // so the solid lies at negative x.
    const float a[] = {0, 0, c.z1}, b[] = {0, 0, c.z2};
    m.AddSolid(a, b, h, h, 0);
    // Lines on both sides, so that both places are in the picture.
    const float left[] = {-5, -1, 0, -5, 3, 0}, right[] = {5, -1, 0, 5, 3, 0};
    m.DrawPolyline(2, left);
    m.DrawPolyline(2, right);
    const Picture p = Draw3D(m, 300, 200);
    // The probe at x = ±1, y = 0.5 on the face at z = 1 lies inside the triangle, whose x runs to
    // 4 and y to 2. It is red on one side and white on the other.
    EXPECT_TRUE(Reddish(At3D(p, m, c.shownX, 0.5, 1)));
    EXPECT_TRUE(Picture::Near(At3D(p, m, -c.shownX, 0.5, 1), kWhite, 0));
  }
}

// y is up on the screen whatever the view; looking down the y axis, x still runs to the right.
TEST(Render3DTest, ProjectionFollowsTheView) {
  // These are the normalised screen components of the isometric axes. The y axis has length 2/√6
  // and x and z each have √(1/2 + 1/6).
  const double r2 = 1 / std::sqrt(2.0), r6 = 1 / std::sqrt(6.0);
  struct Case {
    const char* rule;
    std::array<BOOL, 3> view;
    std::array<std::array<double, 2>, 3> shown;  // where the unit x, y and z axes point on the screen (y down)
  } cases[] = {
      {"from the front: x to the right, y up", {FALSE, FALSE, TRUE}, {{{1, 0}, {0, -1}, {0, 0}}}},
      {"from above the front: the x-y plane upright, its back higher up", {FALSE, TRUE, TRUE},
       {{{1, 0}, {0, -r2}, {0, r2}}}},
      {"from above: x to the right, the back (-z) up", {FALSE, TRUE, FALSE}, {{{1, 0}, {0, 0}, {0, 1}}}},
      {"isometric: y up, x to the right and z to the left, both falling", {TRUE, TRUE, TRUE},
       {{{r2, r6}, {0, -2 * r6}, {-r2, r6}}}},
      {"from the x side: y up, the back (-z) to the right", {TRUE, FALSE, FALSE}, {{{0, 0}, {0, -1}, {-1, 0}}}},
  };
  // A single diagonal gives the model extents, so ProjectionOf has something to fit for every
  // view.
  Model3D m;
  const float line[] = {-1, -1, -1, 1, 1, 1};
  // The same model is reused for every view; only SetView changes between cases.
  m.DrawPolyline(2, line);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    m.SetView(c.view[0], c.view[1], c.view[2]);
    const plotvane::Projection3D pr = plotvane::ProjectionOf(m, 200, 200);
    const double o[] = {0, 0, 0};
    const plotvane::PointD origin = pr.ToDevice(o);
    for (int axis = 0; axis < 3; ++axis) {
      double unit[] = {0, 0, 0};
      unit[axis] = 1;
      const plotvane::PointD d = pr.ToDevice(unit);
      // Dividing by the scale removes the fit's pixel size, leaving the screen direction of each
      // unit axis.
      EXPECT_NEAR((d.x - origin.x) / pr.scale, c.shown[axis][0], 1e-9) << "axis " << axis;
      EXPECT_NEAR((d.y - origin.y) / pr.scale, c.shown[axis][1], 1e-9) << "axis " << axis;
    }
  }
  // In the front view, +z points toward the viewer, so a larger z must give a larger Depth.
  m.SetView(FALSE, FALSE, TRUE);
  const double o[] = {0, 0, 0}, z[] = {0, 0, 1};
  const plotvane::Projection3D front = plotvane::ProjectionOf(m, 200, 200);
  EXPECT_GT(front.Depth(z), front.Depth(o));
}

// The fit makes room for the texts: none reaches the picture's edge, whether its size is in pixels or in world
// units, above its anchor or, with descenders, below it.
TEST(Render3DTest, TextsStayInsideThePicture) {
  // pixels is the text size in pixels and height its size in world units. Each case sets only one
  // of them.
  struct Case {
    const char* rule;
    short pixels;
    float height;
    std::vector<float> line;
    std::array<float, 3> at;
    const char* text;
  } cases[] = {
      {"a text in pixels at the right end of a line", 24, 0, {0, 0, 0, 10, 0, 0}, {10, 0, 0}, "right end"},
      {"a text in world units at the right end of a line", 0, 2, {0, 0, 0, 10, 0, 0}, {10, 0, 0}, "right end"},
      {"a text at the top of a line reaches up by its height", 40, 0, {0, 0, 0, 0, 10, 0}, {0, 10, 0}, "Top"},
      {"descenders under the lowest point", 80, 0, {0, 0, 0, 0, 10, 0}, {0, 0, 0}, "gjy"},
  };
  // Ink in the outer half of the margin on any side means a text reached too close to the edge.
  constexpr int kBorder = plotvane::kMargin3D / 2;  // the margin's outer half
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    Model3D m;
    m.SetView(FALSE, FALSE, TRUE);
    m.SetStyle(0, FALSE, "", c.pixels, c.height);
    m.DrawPolyline(2, c.line.data());
    m.DrawText(c.at.data(), c.text);
    const Picture p = Draw3D(m, 400, 300);
    EXPECT_GT(p.CountInk(0, 0, 400, 300), 100) << "the text shows";
    // The four strips overlap in the corners. Since the expected sum is zero, counting the corners
    // twice does no harm.
    const int edges = p.CountInk(0, 0, 400, kBorder) + p.CountInk(0, 300 - kBorder, 400, 300) +
                      p.CountInk(0, 0, kBorder, 300) + p.CountInk(400 - kBorder, 0, 400, 300);
    EXPECT_EQ(edges, 0);
  }
}

// Texts in pixels too large for the picture at any scale leave the points half of it, in its middle.
TEST(Render3DTest, TextsTooLargeForThePictureLeaveThePointsHalfOfIt) {
  // At 40 pixels this title cannot fit 200 pixels at any scale, so the fit cannot make room for
  // it.
  Model3D m;
  m.SetView(FALSE, FALSE, TRUE);
  m.SetStyle(0, FALSE, "", 40, 0);
  const float line[] = {0, 0, 0, 10, 0, 0}, at[] = {10, 0, 0};
  m.DrawPolyline(2, line);
  m.DrawText(at, "a title far wider than the picture");
  // The line's ends are expected at pixels 55 and 145, centred on 100. Its y sits in the middle of
  // the 100-pixel height.
  const plotvane::Projection3D pr = plotvane::ProjectionOf(m, 200, 100);
  const double a[] = {0, 0, 0}, b[] = {10, 0, 0};
  EXPECT_NEAR(pr.ToDevice(a).x, 55, 1e-9);
  EXPECT_NEAR(pr.ToDevice(b).x, 145, 1e-9);
  EXPECT_NEAR(pr.ToDevice(a).y, 50, 1e-9);
}

// A 2x2 square swept four units up y forms a column. The outline's sign decides between faces and
// a wireframe.
TEST(Render3DTest, SolidsAreSweptOutlines) {
  const float square[] = {-1, -1, 1, -1, 1, 1, -1, 1};
  const float p1[] = {0, 0, 0}, p2[] = {0, 4, 0};  // a column
  struct Case {
    const char* rule;
    bool wire;
  } cases[] = {{"positive handles: shaded faces", false}, {"a negative handle: a wireframe", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    Model3D m;
    m.SetView(TRUE, TRUE, TRUE);
    m.SetBackground(0xF0F0F0);
    m.SetStyle(0x0000C0, TRUE, "", 0, 0);
    const int32_t h = m.AddOutline(4, square);
    // The column's colour 0x0000C0 is red in COLORREF. A negative handle at both ends selects the
    // wireframe.
    m.AddSolid(p1, p2, c.wire ? -h : h, c.wire ? -h : h, 0);
    const Picture p = Draw3D(m, 200, 200, c.wire ? "solid_wire.png" : "solid.png");
    // The window from x 80 to 119 and y 60 to 139 covers 3200 pixels in the column's middle.
    int reddish = 0, background = 0;
    for (int y = 60; y < 140; ++y)
      for (int x = 80; x < 120; ++x) {
        const COLORREF col = p.At(x, y);
        // Reddish here means red above 60 with green and blue below 30, a stricter test than
        // Reddish().
        if ((col & 0xFF) > 60 && ((col >> 8) & 0xFF) < 30 && ((col >> 16) & 0xFF) < 30) ++reddish;
        if (col == 0xF0F0F0) ++background;
      }
    // A wireframe leaves most of the window as exact background, over 2000 of 3200, with some red
    // lines. Shaded faces must fill over 3000.
    if (c.wire) {
      EXPECT_GT(background, 2000);
      EXPECT_GT(reddish, 20);
    } else {
      EXPECT_GT(reddish, 3000);
    }
    // The corner pixel must show the colour set by SetBackground, exactly.
    EXPECT_TRUE(Picture::Near(p.At(2, 2), 0xF0F0F0, 0));
  }
}

// The review picture of the 3D symbols: a prism, a cylinder frustum, loads, a diagram, a dimension, axes.
TEST(Render3DTest, SymbolsPictureAndItsSvg) {
  Model3D m;
  m.SetBackground(0xFFFFFF);
  // The axes start at the origin with unit vectors along x, y and z. Their titles must reach the
  // SVG.
  m.SetAxes(std::array<float, 3>{0, 0, 0}.data(), std::array<float, 3>{1, 0, 0}.data(),
            std::array<float, 3>{0, 1, 0}.data(), std::array<float, 3>{0, 0, 1}.data(), TRUE);
  m.SetAxisTitles(TRUE, "X", "Y", "Z");
  m.SetStyle(0x808080, TRUE, "Arial", 12, 0);
  // A 4x1 rectangle swept two units up y gives the prism.
  const float rect[] = {0, 0, 4, 0, 4, 1, 0, 1};
  const int32_t h = m.AddOutline(4, rect);
  const float a[] = {0, 0, 0}, b[] = {0, 2, 0};
  m.AddSolid(a, b, h, h, 0);
  std::vector<float> big, small;
  // Two concentric 24-gons of radius 0.8 and 0.4 around (6, 0.5).
  for (int i = 0; i < 24; ++i) {
    const double t = i * 2 * 3.14159265358979 / 24;
    big.insert(big.end(), {static_cast<float>(6 + 0.8 * std::cos(t)), static_cast<float>(0.5 + 0.8 * std::sin(t))});
    small.insert(small.end(), {static_cast<float>(6 + 0.4 * std::cos(t)), static_cast<float>(0.5 + 0.4 * std::sin(t))});
  }
  // Different start and end outlines make the sweep taper from the larger to the smaller one,
  // giving the frustum.
  const int32_t hb = m.AddOutline(24, big.data()), hs = m.AddOutline(24, small.data());
  m.SetStyle(0xC04040, TRUE, "Arial", 12, 0);
  m.AddSolid(a, b, hb, hs, 0);
  m.SetStyle(0x4040C0, TRUE, "Arial", 12, 0);
  const float top[] = {2, 2, -0.5f}, down[] = {0, -1, 0};
  // The third and fourth arguments are 0.2 and 1.5, passed as floats.
  m.DrawPointLoad3D(top, down, 0.2f, 1.5f, "F = 12.00 kN");
  const float l1[] = {0, 2, 0}, l2[] = {4, 2, 0};
  m.DrawLineLoad3D(l1, l2, down, 0.2f, 0.6f, 1.2f, 2, "q1", "q2");
  const float pts[] = {0, 0, 1.5f, 2, 0, 1.5f, 4, 0, 1.5f}, dir[] = {0, 1, 0}, values[] = {0.5f, 1, 0.25f};
  m.SetStyle(0x00A000, TRUE, "Arial", 12, 0);
  // Three points along x at z = 1.5 with values 0.5, 1 and 0.25, drawn in the direction (0,1,0).
  m.DrawDiagram3D(3, pts, dir, 0.1f, values, "M = 1.00 kNm");
  m.SetStyle(0, TRUE, "Arial", 12, 0);
  const float d1[] = {0, 0, 0.5f}, d2[] = {4, 0, 0.5f}, off[] = {0, 0, 0.6f}, dd[] = {1, 0, 0};
  // The dimension runs from x 0 to 4 at z = 0.5 and is offset by 0.6 in z. Its text "4.00 m" is
  // given.
  m.DrawDimension3D(d1, d2, off, dd, "4.00 m");
  const float ap[] = {6, 2.2f, -0.5f}, a1[] = {0, -1, 0}, a2[] = {0, 1, 0};
  m.DrawArrow(ap, a1, a2, -1, TRUE);
  const float txt[] = {0, 2.5f, 0};
  m.DrawText(txt, "Prisma");
  const Picture p = Draw3D(m, 600, 450, "symbols3d.png");
  // Over 2000 ink pixels in 600x450 show that the symbols were drawn at all. Details are left to
  // the saved picture.
  EXPECT_GT(p.CountInk(0, 0, 600, 450), 2000);
  const std::string svg = Artifact("symbols3d.svg");
  ASSERT_TRUE(plotvane::SaveSvg(m, 600, 450, svg));
  const std::string text = ReadFile(svg);
  // Axis titles are matched with the surrounding > and <. A bare "X" could also match elsewhere in
  // the file.
  for (const char* expected : {"F = 12.00 kN", "q1", "q2", "M = 1.00 kNm", "4.00 m", "Prisma", ">X<", ">Z<"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
}

}  // namespace
