// Polygon triangulation: covers exactly the outline's area with triangles of its own points, in any plane and
// either winding; repeated, collinear and bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "platform/plotvane/Triangulation.h"

namespace {

using plotvane::TriangulatePolygon;
using plotvane::TriangulationError;

using V3 = std::array<double, 3>;

V3 Sub(V3 a, V3 b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V3 CrossP(V3 a, V3 b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Dot(V3 a, V3 b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Length(V3 a) { return std::sqrt(Dot(a, a)); }

V3 Point(const std::vector<float>& xyz, size_t i) { return {xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]}; }

// Twice the vector area (Newell) of a closed outline.
V3 Newell(const std::vector<float>& xyz) {
  V3 n{0, 0, 0};
  const size_t count = xyz.size() / 3;
  for (size_t i = 0; i < count; ++i) {
    const V3 c = CrossP(Point(xyz, i), Point(xyz, (i + 1) % count));
    for (int k = 0; k < 3; ++k) n[k] += c[k];
  }
  return n;
}

std::vector<float> Flat(const std::vector<std::array<double, 2>>& xy) {
  std::vector<float> out;
  for (auto [x, y] : xy) out.insert(out.end(), {float(x), float(y), 0.0f});
  return out;
}

// The outline rotated into a tilted plane and moved away from the origin.
std::vector<float> Tilted(const std::vector<float>& flat) {
  const double a = 0.7, b = -1.1;  // about x, then about z
  std::vector<float> out;
  for (size_t i = 0; i < flat.size() / 3; ++i) {
    const V3 p = Point(flat, i);
    const double y1 = p[1] * std::cos(a) - p[2] * std::sin(a), z1 = p[1] * std::sin(a) + p[2] * std::cos(a);
    const double x2 = p[0] * std::cos(b) - y1 * std::sin(b), y2 = p[0] * std::sin(b) + y1 * std::cos(b);
    out.insert(out.end(), {float(x2 + 3), float(y2 - 5), float(z1 + 7)});
  }
  return out;
}

std::vector<float> Reversed(const std::vector<float>& xyz) {
  std::vector<float> out;
  for (size_t i = xyz.size() / 3; i-- > 0;) out.insert(out.end(), {xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]});
  return out;
}

// Checks what every result must keep: whole triangles, each corner one of the input's points bit for bit.
void ExpectCornersFromInput(const std::vector<float>& input, const std::vector<float>& tris) {
  ASSERT_EQ(tris.size() % 9, 0u);
  std::set<std::tuple<float, float, float>> points;
  for (size_t i = 0; i < input.size() / 3; ++i) points.insert({input[3 * i], input[3 * i + 1], input[3 * i + 2]});
  for (size_t i = 0; i < tris.size() / 3; ++i)
    ASSERT_TRUE(points.count({tris[3 * i], tris[3 * i + 1], tris[3 * i + 2]})) << "corner " << i;
}

// Triangulates a simple outline and checks that the triangles cover its area exactly, with the outline's
// winding, n - 2 of them when no point is redundant. Returns the triangles.
std::vector<float> ExpectExactCover(const std::vector<float>& xyz, size_t expectedTriangles) {
  const auto r = TriangulatePolygon(xyz);
  EXPECT_EQ(r.error, TriangulationError::None);
  ExpectCornersFromInput(xyz, r.triangles);
  EXPECT_EQ(r.triangles.size() / 9, expectedTriangles);
  const V3 normal = Newell(xyz);
  const double area = Length(normal) / 2;
  double sum = 0;
  for (size_t t = 0; t < r.triangles.size() / 9; ++t) {
    const V3 a = Point(r.triangles, 3 * t), b = Point(r.triangles, 3 * t + 1), c = Point(r.triangles, 3 * t + 2);
    const V3 n = CrossP(Sub(b, a), Sub(c, a));
    EXPECT_GT(Dot(n, normal), 0) << "triangle " << t << " is wound against the outline";
    sum += Length(n) / 2;
  }
  EXPECT_NEAR(sum, area, 1e-5 * area);
  return r.triangles;
}

// Random simple outlines, counterclockwise in the xy plane.
std::vector<std::array<double, 2>> Star(size_t n, std::mt19937& rng) {
  std::uniform_real_distribution<double> radius(0.2, 1.0);
  std::vector<std::array<double, 2>> out;
  for (size_t i = 0; i < n; ++i) {
    const double a = 2 * std::numbers::pi * (i + 0.5) / n, r = radius(rng);
    out.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return out;
}

// A bar of length 2 with teeth of random depth along its top and its bottom: many split and merge vertices.
std::vector<std::array<double, 2>> Comb(size_t teeth, std::mt19937& rng) {
  std::uniform_real_distribution<double> depth(0.5, 3.0);
  std::vector<std::array<double, 2>> out;
  const double w = 1.0 / teeth;
  for (size_t i = 0; i < teeth; ++i) {  // bottom, left to right: teeth hang down
    out.push_back({w * 2 * i, 0});
    out.push_back({w * (2 * i + 0.5), -depth(rng)});
    out.push_back({w * (2 * i + 1), 0});
  }
  for (size_t i = teeth; i-- > 0;) {  // top, right to left: teeth stand up
    out.push_back({w * (2 * i + 1.5), 1});
    out.push_back({w * (2 * i + 1), 1 + depth(rng)});
    out.push_back({w * (2 * i + 0.5), 1});
  }
  return out;
}

// A strip wound three times around the origin, of at least 60 steps.
std::vector<std::array<double, 2>> Spiral(size_t steps) {
  steps = std::max<size_t>(steps, 60);
  std::vector<std::array<double, 2>> out;
  const double turns = 3, pitch = 1.0, width = 0.6;
  for (size_t i = 0; i <= steps; ++i) {
    const double t = 2 * std::numbers::pi * turns * i / steps, r = 1 + pitch * t / (2 * std::numbers::pi);
    out.push_back({(r + width) * std::cos(t), (r + width) * std::sin(t)});
  }
  for (size_t i = steps + 1; i-- > 0;) {
    const double t = 2 * std::numbers::pi * turns * i / steps, r = 1 + pitch * t / (2 * std::numbers::pi);
    out.push_back({r * std::cos(t), r * std::sin(t)});
  }
  return out;
}

TEST(Triangulation, ConcaveLShapeGivesFourTrianglesWithCentroidsInside) {
  const auto xyz = Flat({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
  const auto tris = ExpectExactCover(xyz, 4);
  for (size_t t = 0; t < tris.size() / 9; ++t) {
    const double cx = (tris[9 * t] + tris[9 * t + 3] + tris[9 * t + 6]) / 3;
    const double cy = (tris[9 * t + 1] + tris[9 * t + 4] + tris[9 * t + 7]) / 3;
    EXPECT_TRUE(cx > 0 && cx < 2 && cy > 0 && cy < 2 && !(cx > 1 && cy > 1)) << cx << ", " << cy;
  }
}

TEST(Triangulation, RandomSimpleOutlinesInAnyPlaneAndWindingCoverTheirArea) {
  std::mt19937 rng(2412);
  for (size_t n : {3u, 4u, 7u, 40u, 500u, 5000u}) {
    std::vector<std::vector<float>> outlines{Flat(Star(n, rng)), Flat(Comb(n, rng)), Flat(Spiral(n))};
    for (size_t k = 0; k < outlines.size(); ++k) {
      const auto& flat = outlines[k];
      const size_t points = flat.size() / 3;
      for (const auto& xyz : {flat, Reversed(flat), Tilted(flat), Reversed(Tilted(flat))}) {
        SCOPED_TRACE(testing::Message() << "outline " << k << ", " << points << " points");
        ExpectExactCover(xyz, points - 2);
      }
    }
  }
}

TEST(Triangulation, OutlinesInEachCoordinatePlane) {
  // The L-shape with its normal along +x, -y and +z: the projection drops each axis in turn.
  const std::vector<std::array<double, 2>> l{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  for (int axis = 0; axis < 3; ++axis) {
    std::vector<float> xyz;
    for (auto [a, b] : l) {
      std::array<float, 3> p{};
      p[(axis + 1) % 3] = float(a);
      p[(axis + 2) % 3] = float(b);
      p[axis] = 4.0f;
      xyz.insert(xyz.end(), p.begin(), p.end());
    }
    ExpectExactCover(xyz, 4);
    ExpectExactCover(Reversed(xyz), 4);
  }
}

TEST(Triangulation, RepeatedAndCollinearPointsGiveNoExtraTriangles) {
  struct Case {
    const char* rule;
    std::vector<std::array<double, 2>> outline;
    size_t triangles;
  };
  const Case cases[] = {
      {"last point repeats the first", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 2},
      {"a point repeated in place", {{0, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}, 2},
      {"points inside the edges", {{0, 0}, {0.5, 0}, {1, 0}, {1, 0.25}, {1, 1}, {0, 1}, {0, 0.5}}, 2},
      {"a spike out and back along a line", {{0, 0}, {1, 0}, {3, 0}, {1, 0}, {1, 1}, {0, 1}}, 2},
      {"a collinear run in an L", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {1, 2}, {0, 2}, {0, 1}}, 4},
      {"horizontal edges at one height", {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 0}, {3, 0}, {3, 2}, {0, 2}}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    ExpectExactCover(Flat(c.outline), c.triangles);
    ExpectExactCover(Tilted(Reversed(Flat(c.outline))), c.triangles);
  }
}

TEST(Triangulation, BadInputGivesNoTrianglesAndAnError) {
  const float inf = INFINITY, nan = NAN;
  struct Case {
    const char* rule;
    std::vector<float> xyz;
    TriangulationError error;
  };
  const Case cases[] = {
      {"no point", {}, TriangulationError::TooFewPoints},
      {"two points", {0, 0, 0, 1, 0, 0}, TriangulationError::TooFewPoints},
      {"an incomplete third point", {0, 0, 0, 1, 0, 0, 1, 1}, TriangulationError::TooFewPoints},
      {"three equal points", {1, 2, 3, 1, 2, 3, 1, 2, 3}, TriangulationError::TooFewPoints},
      {"two distinct points repeated", {0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1}, TriangulationError::TooFewPoints},
      {"points on one line", {0, 0, 0, 1, 1, 1, 3, 3, 3, 2, 2, 2}, TriangulationError::NoArea},
      {"a line run back and forth", {0, 0, 0, 2, 0, 0, 1, 0, 0, 3, 0, 0}, TriangulationError::NoArea},
      {"two squares meeting at a point with opposite windings",
       {0, 0, 0, 1, 0, 0, 1, 1, 0, 1, 2, 0, 2, 2, 0, 2, 1, 0, 1, 1, 0, 0, 1, 0}, TriangulationError::NoArea},
      {"a NaN coordinate", {0, 0, 0, 1, 0, 0, 1, nan, 0}, TriangulationError::NonFinite},
      {"an infinite coordinate", {0, 0, 0, 1, 0, 0, 1, 1, -inf}, TriangulationError::NonFinite},
  };
  for (const Case& c : cases) {
    const auto r = TriangulatePolygon(c.xyz);
    EXPECT_EQ(r.error, c.error) << c.rule;
    EXPECT_TRUE(r.triangles.empty()) << c.rule;
    EXPECT_STRNE(plotvane::TriangulationErrorText(r.error), "") << c.rule;
  }
}

TEST(Triangulation, CrossingOutlinesAreRefused) {
  std::mt19937 rng(77);
  std::uniform_real_distribution<float> coord(-1, 1);
  std::vector<std::vector<float>> crossing{
      {0, 0, 0, 2, 0, 0, 2, 2, 0, 1, -1, 0, 0, 2, 0},  // an edge crossing two others
      // Found by fuzzing: the pieces gave more triangles than points (on a grid, z = x + 2y).
      {12, 12, 36, 7, 0, 7, 9, 1, 11, 7, 8, 23, 13, 10, 33, 1, 12, 25, 0, 9, 18, 1, 14, 29, 14, 14, 42, 14, 7, 28,
       8, 13, 34, 10, 1, 12},
  };
  for (size_t n : {30u, 1000u}) {  // points in random order
    std::vector<float> xyz;
    for (size_t i = 0; i < n; ++i) xyz.insert(xyz.end(), {coord(rng), coord(rng), 0.0f});
    crossing.push_back(xyz);
  }
  for (size_t k = 0; k < crossing.size(); ++k) {
    const auto r = TriangulatePolygon(crossing[k]);
    EXPECT_EQ(r.error, TriangulationError::SelfIntersecting) << "outline " << k;
    EXPECT_TRUE(r.triangles.empty()) << "outline " << k;
  }
  // A bow tie's two loops cancel: no area.
  EXPECT_EQ(TriangulatePolygon(std::vector<float>{0, 0, 0, 1, 1, 0, 1, 0, 0, 0, 1, 0}).error, TriangulationError::NoArea);
}

}  // namespace
