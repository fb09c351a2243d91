// The 3D brick wall: the mortar body around an opening, the cut of the brick cells, the three faces, the
// corners in any order, degenerate course heights, and pictures of a wall with an opening, from the front and
// obliquely.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "SketchTestSupport.h"
#include "geometry/PointListHelpers.h"
#include "platform/plotvane/Render3D.h"
#include "platform/plotvane/RenderFiles.h"
#include "sketch/SketchFree.h"

namespace {

using plotvane::Element3D;
using sketchtest::Calls;
using sketchtest::SketchTest;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kBrick = 0x2848B0;   // a brick red
constexpr int kMortar = 0xC8C8C8;  // light grey

// A prism as the painter sends it: the outline (x mirrored back) and its two heights.
struct Prism {
  std::vector<XY> outline;
  double zHigh = 0, zLow = 0;
};

class BrickWall3D : public SketchTest {
 protected:
  std::vector<Prism> Prisms(const CPlotvane3D& graph) {
    std::vector<Prism> out;
    for (const Element3D& e : graph.Model().Elements()) {
      if (e.kind != Element3D::Kind::Solid) continue;
      Prism p;
      const std::vector<float>& xy = *graph.Model().Outline(std::abs(e.h1));
      for (size_t i = 0; i + 1 < xy.size(); i += 2) p.outline.push_back(XY{0.0 - xy[i], xy[i + 1]});
      p.zHigh = e.points[2];
      p.zLow = e.points[5];
      out.push_back(p);
    }
    return out;
  }
  // The colour in force for each solid.
  std::vector<int32_t> SolidColours() {
    std::vector<int32_t> out;
    for (const Element3D& e : g3.Model().Elements())
      if (e.kind == Element3D::Kind::Solid) out.push_back(e.colour);
    return out;
  }
  void Wall(CPlotvane3D* g, XY p1, XY p2, XY p3, XY p4, double course = 0.2, XYZ face = MakeXYZ(1, 1, 0),
            int flag = 0) {
    painter.DrawBrickWallOpening3D(g, p1, p2, 0, 0.3, p3, p4, kBrick, kMortar, course, 0.01, face.x, face.y,
                                   face.z, -1, -1, -1, flag);
  }
};

void ExpectOutline(const Prism& p, const std::vector<XY>& expected, const char* what) {
  ASSERT_EQ(p.outline.size(), expected.size()) << what;
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(p.outline[i].x, expected[i].x, 1e-5) << what << " point " << i;
    EXPECT_NEAR(p.outline[i].y, expected[i].y, 1e-5) << what << " point " << i;
  }
}

TEST_F(BrickWall3D, BodyAroundTheOpening) {
  Wall(&g3, {0, 0}, {4, 3}, {1, 1}, {2, 2});
  const std::vector<Prism> prisms = Prisms(g3);
  ASSERT_GT(prisms.size(), 4u);
  ExpectOutline(prisms[0], {{0.03, 0.03}, {0.03, 0.97}, {3.97, 0.97}, {3.97, 0.03}}, "below");
  ExpectOutline(prisms[1], {{0.03, 2.97}, {3.97, 2.97}, {3.97, 2.03}, {0.03, 2.03}}, "above");
  ExpectOutline(prisms[2], {{0.03, 0.97}, {0.03, 2.03}, {0.97, 2.03}, {0.97, 0.97}}, "left");
  ExpectOutline(prisms[3], {{3.97, 0.97}, {3.97, 2.03}, {2.03, 2.03}, {2.03, 0.97}}, "right");
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(prisms[i].zHigh, 0.27, 1e-6);
    EXPECT_NEAR(prisms[i].zLow, 0.03, 1e-6);
  }
  // The bricks: brick colour, through the full thickness, none reaching into the opening.
  const std::vector<int32_t> colours = SolidColours();
  for (size_t i = 4; i < prisms.size(); ++i) {
    EXPECT_EQ(colours[i], kBrick);
    EXPECT_NEAR(prisms[i].zHigh, 0.3, 1e-6);
    EXPECT_NEAR(prisms[i].zLow, 0, 1e-6);
    double x1 = 1e9, x2 = -1e9, y1 = 1e9, y2 = -1e9;
    for (const XY& q : prisms[i].outline) {
      x1 = std::min(x1, q.x), x2 = std::max(x2, q.x), y1 = std::min(y1, q.y), y2 = std::max(y2, q.y);
    }
    const bool overlaps = x1 < 2 - 1e-6 && x2 > 1 + 1e-6 && y1 < 2 - 1e-6 && y2 > 1 + 1e-6;
    EXPECT_FALSE(overlaps) << "brick " << i << " (" << x1 << ", " << y1 << ")-(" << x2 << ", " << y2 << ")";
  }
  EXPECT_EQ(colours[0], kMortar);
  // The graph is left with the default style.
  const Calls calls = Calls3D();
  EXPECT_EQ(calls[calls.size() - 1], "SetStyle(0,1,16,1,\"Arial\")");
  EXPECT_EQ(calls[calls.size() - 2], "SetStyle(0,1,16,1,\"Arial\")");
  // The painter it was called on is untouched.
  EXPECT_TRUE(painter.Outlines().empty());
  EXPECT_EQ(painter.Style().lineColor, 0);
}

struct CutCase {
  const char* rule;
  XYPairVector cells, expected;
};

TEST_F(BrickWall3D, CellsCutAtTheOpening) {
  auto cell = [](double xa, double ya, double xb, double yb) { return XYPair{XY{xa, ya}, XY{xb, yb}}; };
  const CutCase cases[] = {
      {"two corners inside: shortened to the opening's left edge, no extra cell",
       {cell(0.5, 1.5, 1.5, 1.7)}, {cell(0.5, 1.5, 1, 1.7)}},
      {"only the upper-left corner inside: the right part stays, the part below the opening comes back",
       {cell(1.5, 0.5, 2.5, 1.3)}, {cell(2, 0.5, 2.5, 1.3), cell(2, 1, 1.5, 0.5)}},
      {"both corners inside: dropped", {cell(1.2, 1.2, 1.6, 1.4)}, {}},
      {"no corner inside, spanning the opening: whole", {cell(0.5, 1.2, 2.5, 1.4)}, {cell(0.5, 1.2, 2.5, 1.4)}},
      {"only the lower-right corner inside", {cell(0.5, 1.5, 1.5, 2.5)},
       {cell(0.5, 1.5, 1, 2.5), cell(1.5, 2, 1, 2.5)}},
      {"only the upper-right corner inside", {cell(0.5, 0.5, 1.5, 1.5)},
       {cell(0.5, 0.5, 1, 1.5), cell(1.5, 1, 1, 0.5)}},
      {"only the lower-left corner inside", {cell(1.5, 1.5, 2.5, 2.5)},
       {cell(2, 1.5, 2.5, 2.5), cell(2, 2.5, 1.5, 2)}},
      {"the lower edge below the opening: cut at its bottom", {cell(1.2, 0.5, 1.8, 1.5)}, {cell(1.2, 0.5, 1.8, 1)}},
      {"the upper edge above: cut at its top", {cell(1.2, 1.5, 1.8, 2.5)}, {cell(1.2, 2, 1.8, 2.5)}},
      {"the bounds belong to the opening", {cell(1, 1, 2, 2)}, {}},
      {"dropped cells leave the others in order, extra cells at the end",
       {cell(1.5, 0.5, 2.5, 1.3), cell(1.2, 1.2, 1.6, 1.4), cell(3, 0, 3.5, 0.2)},
       {cell(2, 0.5, 2.5, 1.3), cell(3, 0, 3.5, 0.2), cell(2, 1, 1.5, 0.5)}},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.rule);
    XYPairVector cells = c.cells;
    CutBrickCells(&cells, XY{1, 1}, XY{2, 2});
    ASSERT_EQ(cells.size(), c.expected.size());
    for (size_t i = 0; i < cells.size(); ++i) {
      EXPECT_DOUBLE_EQ(cells[i].p1.x, c.expected[i].p1.x) << i;
      EXPECT_DOUBLE_EQ(cells[i].p1.y, c.expected[i].p1.y) << i;
      EXPECT_DOUBLE_EQ(cells[i].p2.x, c.expected[i].p2.x) << i;
      EXPECT_DOUBLE_EQ(cells[i].p2.y, c.expected[i].p2.y) << i;
    }
  }
  CutBrickCells(nullptr, XY{1, 1}, XY{2, 2});
}

struct FaceCase {
  const char* rule;
  XY p2;
  double z2;
  XYZ face;
  int flag;
  std::vector<XY> firstBrick;
  double zHigh, zLow;
};

TEST_F(BrickWall3D, TheThreeFaces) {
  // Blocks from (0, 0, 0), courses 0.5 high, bricks 1 long: the first brick of each face.
  const FaceCase cases[] = {
      {"x-y face: the cell in x, y; through z", {4, 2}, 0.3, MakeXYZ(1, 1, 0), 0,
       {{0, 0}, {0, 0.5}, {1, 0.5}, {1, 0}}, 0.3, 0},
      {"x-z face: the cell in x, z; through y", {4, 0.3}, 4, MakeXYZ(1, 0, 1), 0,
       {{0, 0}, {0, 0.3}, {1, 0.3}, {1, 0}}, 0.5, 0},
      {"y-z face, flag clear: bricks along y, courses along z", {0.3, 4}, 4, MakeXYZ(0, 1, 1), 0,
       {{0, 0}, {0.3, 0}, {0.3, 1}, {0, 1}}, 0.5, 0},
      {"y-z face, flag set (low byte): courses along y, bricks along -z", {0.3, 4}, 4, MakeXYZ(0, 1, 1), 0x101,
       {{0, 0}, {0.3, 0}, {0.3, 0.5}, {0, 0.5}}, 4, 3},
      {"y-z face, only a high byte: flag clear", {0.3, 4}, 4, MakeXYZ(0, 1, 1), 0x100,
       {{0, 0}, {0.3, 0}, {0.3, 1}, {0, 1}}, 0.5, 0},
      {"a face within the tolerance", {4, 2}, 0.3, MakeXYZ(1.005, 0.995, 0.009), 0,
       {{0, 0}, {0, 0.5}, {1, 0.5}, {1, 0}}, 0.3, 0},
  };
  for (const FaceCase& c : cases) {
    SCOPED_TRACE(c.rule);
    CPlotvane3D g;
    painter.DrawBrickWallOpening3D(&g, XY{0, 0}, c.p2, 0, c.z2, XY{0, 0}, XY{0, 0}, kBrick, kMortar, 0.5, 0.01,
                                   c.face.x, c.face.y, c.face.z, -1, -1, -1, c.flag);
    const std::vector<Prism> prisms = Prisms(g);
    ASSERT_GT(prisms.size(), 2u);
    ExpectOutline(prisms[1], c.firstBrick, c.rule);
    EXPECT_NEAR(prisms[1].zHigh, c.zHigh, 1e-6);
    EXPECT_NEAR(prisms[1].zLow, c.zLow, 1e-6);
  }
}

TEST_F(BrickWall3D, OpeningsOnlyInTheXYFace) {
  const size_t cells = BrickPatternCells(0, 0, 4, 0.3, 0.2, 0.4, 0.02).size();
  struct Case {
    const char* rule;
    XYZ face;
    XY p3, p4;
    size_t solids;
  } cases[] = {
      {"an opening with the x-z face is ignored: one body, all cells", MakeXYZ(1, 0, 1), {1, 0.1}, {2, 0.2},
       1 + cells},
      {"a face vector matching none draws the body only", MakeXYZ(1, 1, 1), {1, 1}, {2, 2}, 1},
      {"no opening when p3 equals p4", MakeXYZ(1, 1, 0), {1, 1}, {1, 1},
       1 + BrickPatternCells(0, 0, 4, 1, 0.2, 0.4, 0.02).size()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    CPlotvane3D g;
    painter.DrawBrickWallOpening3D(&g, {0, 0}, {4, 1}, 0.3, 0, c.p3, c.p4, kBrick, kMortar, 0.2, 0.01, c.face.x,
                                   c.face.y, c.face.z, -1, -1, -1, 0);
    EXPECT_EQ(Prisms(g).size(), c.solids);
  }
  // The wall without an opening never cuts.
  painter.DrawBrickWall3D(&g3, {0, 0}, {4, 3}, 0, 0.3, kBrick, kMortar, 0.2, 0.01, 1, 1, 0, -1, -1, -1, 0);
  EXPECT_EQ(Prisms(g3).size(), 1 + BrickPatternCells(0, 0, 4, 3, 0.2, 0.4, 0.02).size());
}

// Corners in any order give the same wall as ordered ones.
TEST_F(BrickWall3D, CornersAreNormalised) {
  CPlotvane3D ordered, reversed;
  Wall(&ordered, {0, 0}, {4, 3}, {1, 1}, {2, 2});
  Wall(&reversed, {4, 3}, {0, 0}, {2, 2}, {1, 1});
  const std::vector<Prism> a = Prisms(ordered), b = Prisms(reversed);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) ExpectOutline(b[i], a[i].outline, "reversed corners");
  CPlotvane3D mixed;
  Wall(&mixed, {0, 3}, {4, 0}, {1, 2}, {2, 1});
  EXPECT_EQ(Prisms(mixed).size(), a.size());
}

TEST_F(BrickWall3D, DegenerateCourseHeights) {
  struct Case {
    const char* rule;
    double course;
  } cases[] = {{"course height 0: no bricks", 0}, {"negative course height: no bricks", -0.2},
               {"course height not finite: no bricks", kNaN}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    CPlotvane3D g;
    Wall(&g, {0, 0}, {4, 3}, {0, 0}, {0, 0}, c.course);
    const std::vector<Prism> prisms = Prisms(g);
    ASSERT_EQ(prisms.size(), 1u);  // the body alone, with the defaults' recess of nothing
    ExpectOutline(prisms[0], {{0, 0}, {0, 3}, {4, 3}, {4, 0}}, c.rule);
  }
  // A block that is not finite draws nothing; an opening that is not finite counts as none.
  Mark();
  Wall(&g3, {0, kNaN}, {4, 3}, {1, 1}, {2, 2});
  Wall(nullptr, {0, 0}, {4, 3}, {1, 1}, {2, 2});
  EXPECT_TRUE(Calls3D().empty());
  CPlotvane3D g;
  Wall(&g, {0, 0}, {4, 3}, {kNaN, 1}, {2, 2});
  EXPECT_EQ(Prisms(g).size(), 1 + BrickPatternCells(0, 0, 4, 3, 0.2, 0.4, 0.02).size());
}

// An opening reaching beyond the block: the body strips stay inside the body.
TEST_F(BrickWall3D, OpeningBeyondTheBlock) {
  Wall(&g3, {0, 0}, {4, 3}, {3, 1}, {6, 2});
  for (const Prism& p : Prisms(g3)) {
    for (const XY& q : p.outline) {
      EXPECT_GE(q.x, -1e-6);
      EXPECT_LE(q.x, 4 + 1e-6);
    }
  }
}

// ---- Picture ----------------------------------------------------------------------------------------------------

struct Rgb {
  int r, g, b;
};
Rgb FromPixel(uint32_t p) { return {int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)}; }
bool Reddish(Rgb p) { return p.r > p.g + 40 && p.r > p.b + 40; }
bool Greyish(Rgb p) { return std::abs(p.r - p.g) < 16 && std::abs(p.g - p.b) < 16 && p.r > 90 && p.r < 245; }
bool White(Rgb p) { return p.r > 245 && p.g > 245 && p.b > 245; }

// Pixels of a picture of the 3D graph at points of the model.
struct Picture {
  int w, h;
  std::vector<uint32_t> pixels;
  plotvane::Projection3D projection;
  Picture(const CPlotvane3D& g, int w_, int h_)
      : w(w_), h(h_), pixels(plotvane::RenderImage(g.Model(), w_, h_)),
        projection(plotvane::ProjectionOf(g.Model(), w_, h_)) {}
  Rgb At(double x, double y, double z) const {
    const double p[3] = {x, y, z};
    const plotvane::PointD d = projection.ToDevice(p);
    const int px = int(std::floor(d.x)), py = int(std::floor(d.y));
    if (px < 0 || py < 0 || px >= w || py >= h) return {255, 255, 255};
    return FromPixel(pixels[size_t(py) * w + px]);
  }
  // Pixels of a box (x1, y1)-(x2, y2) at height z that pass the test.
  int Count(double x1, double y1, double x2, double y2, double z, bool (*test)(Rgb)) const {
    const double a[3] = {x1, y1, z}, b[3] = {x2, y2, z};
    const plotvane::PointD pa = projection.ToDevice(a), pb = projection.ToDevice(b);
    int n = 0;
    for (int y = int(std::min(pa.y, pb.y)); y < int(std::max(pa.y, pb.y)); ++y)
      for (int x = int(std::min(pa.x, pb.x)); x < int(std::max(pa.x, pb.x)); ++x)
        if (x >= 0 && y >= 0 && x < w && y < h) n += test(FromPixel(pixels[size_t(y) * w + x]));
    return n;
  }
};

// The wall (0, 0)-(4, 3) with the opening (1, 1)-(2, 2) seen from the view, kept as name.png and name.svg.
Picture WallPicture(CPlotvane3D& g3, SketchPainter& painter, std::array<BOOL, 3> view, int w, int h,
                    const std::string& name) {
  g3.SetClientSize(w, h);
  SketchSetBackground3D(&g3, -1);
  SketchSetView3D(&g3, view[0], view[1], view[2]);
  painter.DrawBrickWallOpening3D(&g3, {0, 0}, {4, 3}, 0, 0.3, {1, 1}, {2, 2}, kBrick, kMortar, 0.2, 0.01, 1, 1, 0,
                                 -1, -1, -1, 0);
  const std::string dir = SKETCH_ARTIFACT_DIR;
  EXPECT_TRUE(plotvane::SavePng(g3.Model(), w, h, dir + "/" + name + ".png"));
  EXPECT_TRUE(plotvane::SaveSvg(g3.Model(), w, h, dir + "/" + name + ".svg"));
  return Picture(g3, w, h);
}

TEST_F(BrickWall3D, PictureOfAWallWithAnOpening) {
  // Straight at the x-y face (y up): the opening at x 1 ... 2, y 1 ... 2, where its numbers put it.
  const Picture p = WallPicture(g3, painter, {FALSE, FALSE, TRUE}, 640, 480, "brick_wall_front");
  EXPECT_GT(p.Count(1.1, 1.1, 1.9, 1.9, 0.3, White), 3000) << "the opening shows the background";
  EXPECT_EQ(p.Count(1.1, 1.1, 1.9, 1.9, 0.3, Reddish), 0) << "no brick in the opening";
  EXPECT_GT(p.Count(2.1, 0.1, 3.9, 2.9, 0.3, Reddish), 10000) << "bricks beside the opening";
  EXPECT_GT(p.Count(0.1, 0.1, 3.9, 2.9, 0.3, Greyish), 800) << "the mortar joints between the bricks";
  EXPECT_GT(p.Count(0.1, 0.1, 0.9, 2.9, 0.3, Reddish), 3000) << "bricks on the other side";
}

// Seen obliquely, the wall stands and the recessed joints lie behind the bricks' faces: every brick's front face
// shows whole, in the brick's colour.
TEST_F(BrickWall3D, PictureOfAWallSeenObliquely) {
  const Picture p = WallPicture(g3, painter, {TRUE, TRUE, TRUE}, 960, 720, "brick_wall_oblique");
  XYPairVector cells = BrickPatternCells(0, 0, 4, 3, 0.2, 0.4, 0.02);
  CutBrickCells(&cells, {1, 1}, {2, 2});
  int probes = 0;
  for (const XYPair& c : cells) {
    const double w = c.p2.x - c.p1.x, h = c.p2.y - c.p1.y;
    if (w < 0.1 || h < 0.1) continue;  // slivers cut at the opening
    for (double fx : {0.2, 0.5, 0.8})
      for (double fy : {0.25, 0.5, 0.75}) {
        const double x = c.p1.x + fx * w, y = c.p1.y + fy * h;
        ++probes;
        EXPECT_TRUE(Reddish(p.At(x, y, 0.3))) << "the brick's face at (" << x << ", " << y << ")";
      }
  }
  EXPECT_GT(probes, 900);
  // The wall stands: each course shows above the one below it.
  for (double y = 0.1; y < 2.8; y += 0.22) {
    const double lower[3] = {3.5, y, 0.3}, upper[3] = {3.5, y + 0.22, 0.3};
    EXPECT_LT(p.projection.ToDevice(upper).y, p.projection.ToDevice(lower).y - 5) << "the course above y " << y;
  }
  // The mortar lies deeper behind the faces (0.03) than the joints are wide (0.02): from this side the bricks'
  // sides hide it.
  int mortar = 0;
  for (uint32_t pixel : p.pixels) {
    const Rgb c = FromPixel(pixel);
    mortar += Greyish(c) && c.r == c.g && c.g == c.b;
  }
  EXPECT_EQ(mortar, 0);
}

}  // namespace
