// The edge-marked rectangle, the bent plate and the bolt row against the recorded calls of the 2D graph.
#include "tests/sketch/ElementsTestSupport.h"

namespace {

using sketchtest::ExpectNear;
using sketchtest::ExpectPoints;

// The helpers read the 2D graph's recorded calls since the last Mark().
class PanelsTest : public sketchtest::ElementsTest {
 protected:
  // The outlines of polygons drawn with a fill pass (every second one).
  std::vector<std::vector<XY>> Outlines() const {
    // The loop starts at index 1 and steps by 2, so when polygons come in pairs it keeps the
    // second of each pair. A trailing unpaired polygon is skipped.
    std::vector<std::vector<XY>> out;
    const auto polygons = NumbersOf("DrawPolygon");
    for (size_t i = 1; i < polygons.size(); i += 2) out.push_back(Points(polygons[i]));
    return out;
  }
};

// Only the single codes 1, 2, 4 and 8 draw a solid edge, and 3 draws none, so the code is matched
// whole rather than read as bits. For example, code 2 on the box (0, 0)-(4, 2) gives the one line
// from (4, 0) to (4, 2).
TEST_F(PanelsTest, FrameBoxSolidEdgeByCode) {
  struct Case {
    const char* rule;
    int code;
    std::vector<std::vector<double>> lines;
  };
  const Case cases[] = {
      {"1: the edge x = x1", 1, {{0, 0, 0, 2}}},
      {"2: the edge x = x2", 2, {{4, 0, 4, 2}}},
      {"4: the edge y = y2", 4, {{0, 2, 4, 2}}},
      {"8: the edge y = y1", 8, {{0, 0, 4, 0}}},
      {"3: no solid edge", 3, {}},
      {"0: no solid edge", 0, {}},
  };
  for (const Case& c : cases) {
    Mark();
    painter.DrawFrameBox(&g2, {0, 0}, {4, 2}, c.code);
    EXPECT_EQ(c.lines, NumbersOf("DrawLine")) << c.rule;
    // The same box is drawn twice, first the hatch fill and then the outline.
    EXPECT_EQ(2u, NumbersOf("DrawRectangle").size()) << c.rule << ": hatched, then outlined";
    const auto pens = Named({"SetPen"});
    ASSERT_GE(pens.size(), 3u);
    EXPECT_EQ("SetPen(0,4,1,1)", pens[1].ToString()) << c.rule << ": dashed pen, hatch fill";
    // The last two pens sent carry the same settings, which means the style was put back.
    EXPECT_EQ(pens[pens.size() - 2].ToString(), pens.back().ToString()) << c.rule << ": restored twice";
  }
}

// The arguments are x = 10, y = 0, H = 4 and tp = 1. The end-line depth is (4 - 1) / 4 + 1 = 1.75,
// so the lines run from y 4 down to 2.25. The plate spans from x - left to the last bolt plus
// right: 10 - 2 = 8 to 15 + 3 = 18.
TEST_F(PanelsTest, BoltRowPlateAndEndLines) {
  struct Case {
    const char* rule;
    int side;
    std::vector<double> offsets;
    double left, right;
    std::vector<std::vector<double>> lines;
    std::vector<double> plate;
    size_t circles;
  };
  const Case cases[] = {
      {"both overhangs 0: no dashed end line", 0, {0, 5}, 0, 0, {{10, 0, 10, 4}, {15, 0, 15, 4}}, {10, 3, 15, 4}, 4},
      {"overhangs: dashed end lines a quarter of H - tp plus tp deep",
       0,
       {0, 5},
       2,
       3,
       {{8, 4, 8, 2.25}, {10, 0, 10, 4}, {15, 0, 15, 4}, {18, 4, 18, 2.25}},
       {8, 3, 18, 4},
       4},
      {"no bolts: the plate from x - left to x + right, a negative overhang counts 0",
       0,
       {},
       -2,
       3,
       {{12, 4, 12, 2.25}, {13, 4, 13, 2.25}},
       {10, 3, 13, 4},
       0},
      {"side 1: the plate below y", 1, {0}, 0, 0, {{10, 0, 10, -4}}, {10, -3, 10, -4}, 2},
  };
  for (const Case& c : cases) {
    Mark();
    painter.DrawBoltRow(&g2, c.side, 0x00FFFF, 10, 0, c.offsets, 4, 1, 1, c.left, c.right);
    EXPECT_EQ(c.lines, NumbersOf("DrawLine")) << c.rule;
    const auto rects = NumbersOf("DrawRectangle");
    // The plate is drawn as a fill and then an outline, so there are exactly two rectangles, and
    // the first holds its corners.
    ASSERT_EQ(2u, rects.size()) << c.rule;
    ExpectNear(c.plate, rects[0], c.rule);
    EXPECT_EQ(c.circles, Circles().size()) << c.rule << ": a bolt and its axis dot each";
  }
}

// The arguments are origin (0, 0), then 5, 3, 1, 4 and a thickness of 0.5. Adding 16 to the shape
// code mirrors everything in x, so shape 17 is shape 1 with every x negated, including the profile
// moved to x = -4.
TEST_F(PanelsTest, ObliqueBoxOutlines) {
  const XYVector profile{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  struct Case {
    const char* rule;
    int shape;
    std::vector<XY> plate, strip, moved;
  };
  const Case cases[] = {
      {"0: a U of 10 points, strip 2 w2 long",
       0,
       {{0, 0}, {0, 5}, {3, 5}, {3, 4}, {8, 4}, {8, -0.2}, {7.5, -0.2}, {7.5, 4}, {0.5, 4}, {0.5, 0}},
       {{0, -0.2}, {0, 0.2}, {8, 0.2}, {8, -0.2}},
       {{3, -1}, {5, -1}, {5, 1}, {3, 1}}},
      {"1: an L of 6 points hanging below, strip w2 long",
       1,
       {{0, 0}, {0, -5}, {3, -5}, {3, -4}, {0.5, -4}, {0.5, 0}},
       {{0, -0.2}, {0, 0.2}, {4, 0.2}, {4, -0.2}},
       {{3, -1}, {5, -1}, {5, 1}, {3, 1}}},
      {"17: the L mirrored in x, the profile too",
       17,
       {{0, 0}, {0, -5}, {-3, -5}, {-3, -4}, {-0.5, -4}, {-0.5, 0}},
       {{0, -0.2}, {0, 0.2}, {-4, 0.2}, {-4, -0.2}},
       {{-3, -1}, {-5, -1}, {-5, 1}, {-3, 1}}},
  };
  for (const Case& c : cases) {
    Mark();
    // The square profile of half-size 1 comes back shifted so that it centres on x = 4, or on x =
    // -4 when mirrored.
    painter.DrawObliqueBox(&g2, c.shape, 0x00FFFF, 0, 0, 5, 3, 1, 4, 0.5, profile);
    const auto outlines = Outlines();
    // Each case expects three filled polygons, in this order: the bent plate, the strip 0.4 thick
    // about y = 0, and the moved profile.
    ASSERT_EQ(3u, outlines.size()) << c.rule;
    ExpectPoints(c.plate, outlines[0], c.rule);
    ExpectPoints(c.strip, outlines[1], c.rule);
    ExpectPoints(c.moved, outlines[2], c.rule);
    const auto lines = NumbersOf("DrawLine");
    ASSERT_EQ(1u, lines.size()) << c.rule;
    // The single line lies at x = 3 or x = -3, so only its magnitude is compared.
    EXPECT_EQ(3.0, std::fabs(lines[0][0])) << c.rule << ": the flange's end face";
  }
}

}  // namespace

namespace {

// The panel pairs draw exactly what two hooked pieces with the scaled numbers draw.
TEST_F(PanelsTest, SpanPairsScaleToTheSpanAndDrawTwoPieces) {
  // Here l and m are the two widths, o is the reference the band heights scale by, and t and u are
  // flags passed through to the pieces.
  struct Case {
    const char* rule;
    double l, m, o;
    bool t, u;
    // Left and right piece: band heights a, b, hook width c; arrow heads d1, d2.
    double a1, b1, c1, a2, b2, c2, d1, d2;
  };
  // Box (0, 0)-(20, 10), e = 1, f = 2, g = 3, h = 4, r = 2.
  const Case cases[] = {
      {"bands by the reference, hooks by the larger width", 2, 1, 5, true, false, 2, 4, 1, 4, 2, 0.5, 1.5, -2},
      {"l = m: both hooks 0.05 W", 3, 3, 5, false, true, 2, 4, 1, 4, 2, 1, 0, 1},
      {"o = 0: band heights 0 instead of infinite", 2, 1, 0, true, true, 0, 0, 1, 0, 0, 0.5, 1.5, 1},
      {"l = m = 0: hook widths 0 instead of no number", 0, 0, 5, true, true, 2, 4, 0, 4, 2, 0, 1.5, 1},
  };
  // Both variants are checked with the same cases: the plain pair against two DrawHookedPanel
  // calls, and the offset pair against two DrawHookedPanelOffset calls.
  for (const bool offset : {false, true}) {
    for (const Case& c : cases) {
      // The expected calls come from a separate graph with recording on, where the two pieces are
      // drawn directly: the left one on x 0 to 10 and the right one on x 15 to 20.
      CPlotvane2D expected;
      expected.Model().EnableCallLog(true);
      SketchPainter reference;
      if (offset) {
        // The last argument is 0.0 for the left piece and 0.7 for the right piece, the same 0.7
        // that the pair receives.
        reference.DrawHookedPanelOffset(&expected, 0, 0, 10, 10, c.a1, c.b1, c.c1, c.d1, c.d2, 0.0);
        reference.DrawHookedPanelOffset(&expected, 15, 0, 20, 10, c.a2, c.b2, c.c2, c.d1, c.d2, 0.7);
      } else {
        reference.DrawHookedPanel(&expected, 0, 0, 10, 10, c.a1, c.b1, c.c1, c.d1, c.d2, true);
        reference.DrawHookedPanel(&expected, 15, 0, 20, 10, c.a2, c.b2, c.c2, c.d1, c.d2, false);
      }
      // A fresh painter starts from the same style as the reference painter, so the style calls
      // match too.
      SketchPainter p;
      Mark();
      if (offset)
        p.DrawSpanPairOffset(&g2, 0, 0, 20, 10, 1, 2, 3, 4, c.l, c.m, c.o, 2, c.t, c.u, 0.7);
      else
        p.DrawSpanPair(&g2, 0, 0, 20, 10, 1, 2, 3, 4, c.l, c.m, c.o, 2, c.t, c.u);
      // Every recorded call is compared, style changes included. In the first case the hooks are 1
      // for l = 2 and 0.5 for m = 1, which is 0.05 x 20 for the larger width and scaled by m / l
      // for the other.
      EXPECT_EQ(sketchtest::CallTexts(expected.Model().Calls()), Calls2D()) << c.rule << (offset ? ", offset" : "");
    }
  }
  // Without a graph the pieces draw nothing.
  painter.DrawSpanPair(nullptr, 0, 0, 20, 10, 1, 2, 3, 4, 1, 1, 0, 2, true, true);
}

}  // namespace
