// The painting order of 3D faces and lines: whatever is cut, every shape comes back whole in its pieces (areas
// and lengths add up), a piece's outline marks exactly the shape's own edges, and scenes that defeat the
// partition still come back whole in a bounded number of pieces.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/plotvane/PaintOrder3D.h"

namespace {

using plotvane::P3;
using plotvane::Piece3D;
using plotvane::Shape3D;

plotvane::Shape3D Face(std::vector<P3> pts) { return Shape3D{std::move(pts), true, -1, false}; }
plotvane::Shape3D Line(std::vector<P3> pts) { return Shape3D{std::move(pts), false, -1, false}; }

double Area(const std::vector<P3>& pts) { return plotvane::Norm(plotvane::NewellNormal(pts)) / 2; }
double Length(const std::vector<P3>& pts, bool closed) {
  double sum = 0;
  for (size_t i = 0; i + 1 < pts.size() + (closed ? 1 : 0); ++i)
    sum += plotvane::Norm(plotvane::Sub(pts[(i + 1) % pts.size()], pts[i]));
  return sum;
}

// The sides of a cylinder of n sides, each a face of its own.
std::vector<Shape3D> Sides(int n) {
  std::vector<Shape3D> out;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * std::numbers::pi * i / n, b = 2 * std::numbers::pi * (i + 1) / n;
    const P3 p{std::cos(a), std::sin(a), 0}, q{std::cos(b), std::sin(b), 0};
    out.push_back(Face({p, q, {q[0], q[1], 4}, {p[0], p[1], 4}}));
  }
  return out;
}

// Faces and lines crossing them: n slanted parallel faces and n lines through all of them.
std::vector<Shape3D> Crossing(int n) {
  std::vector<Shape3D> out;
  for (int i = 0; i < n; ++i) {
    const double y = double(i) / n;
    out.push_back(Face({{0, y, 0}, {1, y + 0.5, 0}, {1, y + 0.5, 1}, {0, y, 1}}));
    out.push_back(Line({{y, 0, 0.5}, {y, 1.5, 0.5}}));
  }
  return out;
}

TEST(PaintOrderTest, EveryShapeComesBackWhole) {
  struct Case {
    const char* rule;
    std::vector<Shape3D> shapes;
    size_t maxPieces;
    bool flat = true;  // the faces' areas add up (a face in no plane has no area of its own)
  } cases[] = {
      {"faces piercing each other: one is cut along the other",
       {Face({{-1, -1, -1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, -1}}), Face({{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}})},
       3},
      {"a line through a face: cut where it pierces it",
       {Face({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}), Line({{0, 0, -1}, {0.5, 0, 1}})},
       3},
      {"a concave face: triangles of its own points",
       {Face({{0, 0, 0}, {3, 0, 0}, {3, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}})},
       4},
      {"a face in no plane: triangles", {Face({{0, 0, 0}, {2, 0, 0}, {2, 2, 1}, {0, 2, 0}})}, 2, false},
      {"a face without area: its outline", {Face({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}})}, 1},
      {"2,000 faces that surround one another", Sides(2000), 2000},
      {"4,097 lines through 4,097 parallel faces: the cutting stops at its budget", Crossing(4097), 200000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    const std::vector<Piece3D> pieces = plotvane::PaintOrder(c.shapes, P3{1, 0.8, 0.6});
    EXPECT_LE(pieces.size(), c.maxPieces);
    std::vector<double> area(c.shapes.size()), outline(c.shapes.size()), length(c.shapes.size());
    for (const Piece3D& p : pieces) {
      ASSERT_LT(p.shape, c.shapes.size());
      if (!p.face) {
        length[p.shape] += Length(p.pts, false);
        continue;
      }
      ASSERT_TRUE(c.shapes[p.shape].face);
      ASSERT_EQ(p.outline.size(), p.pts.size());
      area[p.shape] += Area(p.pts);
      for (size_t i = 0; i < p.pts.size(); ++i)
        if (p.outline[i]) outline[p.shape] += plotvane::Norm(plotvane::Sub(p.pts[(i + 1) % p.pts.size()], p.pts[i]));
    }
    for (size_t i = 0; i < c.shapes.size(); ++i) {
      const Shape3D& s = c.shapes[i];
      if (s.face && Area(s.pts) > 0) {
        if (c.flat) {
          EXPECT_NEAR(area[i], Area(s.pts), 1e-9 * (1 + Area(s.pts))) << "shape " << i;
        }
        EXPECT_NEAR(outline[i], Length(s.pts, true), 1e-9 * (1 + Length(s.pts, true))) << "shape " << i;
      } else {
        EXPECT_NEAR(length[i], Length(s.pts, s.face), 1e-9 * (1 + Length(s.pts, s.face))) << "shape " << i;
      }
    }
  }
}

}  // namespace
