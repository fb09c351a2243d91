// The 3D graph model: the outline registry and solids, the style in force, the view, triangulation through the
// control, the call log and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/plotvane/Model3D.h"

namespace {

using plotvane::Element3D;
using plotvane::ErrorCode;
using plotvane::Model3D;
using Kind = Element3D::Kind;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

ErrorCode CodeOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const plotvane::Error& e) {
    EXPECT_NE(std::string(e.what()), "");
    return e.code();
  }
  ADD_FAILURE() << "accepted";
  return ErrorCode::FileError;
}

TEST(Model3D, OutlineHandlesAndSolids) {
  Model3D m;
  const float square[] = {0, 0, 1, 0, 1, 1, 0, 1};
  const float tri[] = {0, 0, 2, 0, 0, 2};
  EXPECT_EQ(m.AddOutline(4, square), 1);
  EXPECT_EQ(m.AddOutline(3, tri), 2);
  ASSERT_NE(m.Outline(2), nullptr);
  EXPECT_EQ(*m.Outline(2), std::vector<float>(tri, tri + 6));
  EXPECT_EQ(m.Outline(-2), m.Outline(2)) << "a negative handle names the same outline";
  EXPECT_EQ(m.Outline(3), nullptr);
  EXPECT_EQ(m.Outline(0), nullptr);
  EXPECT_EQ(m.Outline(std::numeric_limits<int32_t>::min()), nullptr);

  const float p1[] = {0, 0, 0}, p2[] = {0, 0, 3};
  m.AddSolid(p1, p2, 1, 1, 0);
  m.AddSolid(p1, p2, -2, -2, 0);
  ASSERT_EQ(m.Elements().size(), 2u);
  const Element3D& solid = m.Elements()[0];
  EXPECT_EQ(solid.kind, Kind::Solid);
  EXPECT_EQ(solid.points, (std::vector<float>{0, 0, 0, 0, 0, 3}));
  EXPECT_TRUE(solid.filled);
  const Element3D& wire = m.Elements()[1];
  EXPECT_EQ(wire.h1, -2) << "the sign is kept for drawing";
  EXPECT_FALSE(wire.filled) << "a negative handle turns the solid flag off";

  EXPECT_EQ(CodeOf([&] { m.AddSolid(p1, p2, 1, 3, 0); }), ErrorCode::InvalidArgument);
  EXPECT_EQ(CodeOf([&] { m.AddSolid(p1, p2, 0, 1, 0); }), ErrorCode::InvalidArgument);
  EXPECT_EQ(m.Elements().size(), 2u);

  m.Clear();
  EXPECT_EQ(m.Outline(1), nullptr) << "Clear forgets the outlines";
  EXPECT_EQ(m.AddOutline(3, tri), 1) << "and handles start again at 1";
}

TEST(Model3D, ElementsCarryTheStyleInForce) {
  Model3D m;
  const float pts[] = {0, 0, 0, 1, 0, 0, 1, 1, 0};
  m.DrawPolyline(3, pts);
  m.SetStyle(static_cast<int32_t>(0xFEFFFFFFu), FALSE, "Arial", 16, 0.35f);
  m.DrawPolygon(3, pts, TRUE);
  m.DrawText(pts, "A");
  const float d1[] = {-1, 0, 0}, d2[] = {1, 0, 0};
  m.DrawArrow(pts, d1, d2, -2, TRUE);
  ASSERT_EQ(m.Elements().size(), 4u);
  EXPECT_EQ(m.Elements()[0].colour, 0);
  EXPECT_EQ(m.Elements()[0].flag, TRUE);
  const Element3D& poly = m.Elements()[1];
  EXPECT_EQ(static_cast<uint32_t>(poly.colour), 0xFEFFFFFFu) << "colours keep all 32 bits";
  EXPECT_EQ(poly.flag, FALSE);
  EXPECT_TRUE(poly.filled);
  EXPECT_EQ(m.Elements()[2].font, "Arial");
  EXPECT_EQ(m.Elements()[2].size, 16);
  EXPECT_EQ(m.Elements()[2].height, 0.35f);
  EXPECT_EQ(m.Elements()[3].v, std::vector<float>{-2});
  EXPECT_EQ(m.Elements()[3].flag, TRUE) << "an arrow's flag is its own argument";
}

TEST(Model3D, DiagramAndLoadsKeepTheirArguments) {
  Model3D m;
  const float pts[] = {0, 0, 0, 2, 0, 0}, dir[] = {0, 0, -1}, values[] = {1.5f, -2};
  m.DrawDiagram3D(2, pts, dir, 0.2f, values, "q");
  m.DrawLineLoad3D(pts, pts + 3, dir, 0.5f, 1, 2, 2, "a", "b");
  ASSERT_EQ(m.Elements().size(), 2u);
  EXPECT_EQ(m.Elements()[0].points, std::vector<float>(pts, pts + 6));
  EXPECT_EQ(m.Elements()[0].v, (std::vector<float>{0, 0, -1, 0.2f, 1.5f, -2}));
  EXPECT_EQ(m.Elements()[1].points, (std::vector<float>{0, 0, 0, 2, 0, 0, 0, 0, -1}));
  EXPECT_EQ(m.Elements()[1].v, (std::vector<float>{0.5f, 1, 2, 2}));
  EXPECT_EQ(m.Elements()[1].text2, "b");
}

TEST(Model3D, ViewDirectionFromTheThreeFlags) {
  struct Row {
    const char* rule;
    BOOL x, y, z;
    std::array<double, 3> dir;
  };
  const double r2 = 1 / std::sqrt(2.0), r3 = 1 / std::sqrt(3.0);
  const Row rows[] = {
      {"all off: isometric", FALSE, FALSE, FALSE, {r3, r3, r3}},
      {"y and z: from the front above", FALSE, TRUE, TRUE, {0, r2, r2}},
      {"z only: from above", FALSE, FALSE, TRUE, {0, 0, 1}},
      {"all on: isometric", TRUE, TRUE, TRUE, {r3, r3, r3}},
  };
  for (const Row& r : rows) {
    Model3D m;
    m.SetView(r.x, r.y, r.z);
    const std::array<double, 3> d = m.ViewDirection();
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(d[k], r.dir[k], 1e-12) << r.rule;
  }
}

TEST(Model3D, TriangulateThroughTheControl) {
  Model3D m;
  // The concave L: (0,0) (2,0) (2,1) (1,1) (1,2) (0,2), area 3.
  const float l[] = {0, 0, 0, 2, 0, 0, 2, 1, 0, 1, 1, 0, 1, 2, 0, 0, 2, 0};
  const int32_t count = m.Triangulate(6, l);
  ASSERT_EQ(count, 36) << "four triangles of nine floats";
  std::vector<float> tris(count);
  m.GetTriangles(tris.data());
  double area = 0;
  for (int t = 0; t < 4; ++t) {
    const float* p = &tris[9 * t];
    area += std::fabs((p[3] - p[0]) * (p[7] - p[1]) - (p[6] - p[0]) * (p[4] - p[1])) / 2;
    const double cx = (p[0] + p[3] + p[6]) / 3, cy = (p[1] + p[4] + p[7]) / 3;
    EXPECT_TRUE(cx > 0 && cy > 0 && (cx < 1 || cy < 1) && cx < 2 && cy < 2) << "centroid inside the L";
  }
  EXPECT_NEAR(area, 3, 1e-9);

  const float line[] = {0, 0, 0, 1, 0, 0, 2, 0, 0};
  EXPECT_EQ(m.Triangulate(3, line), 0) << "points on one line give no triangles";
  EXPECT_EQ(m.LastTriangulationError(), plotvane::TriangulationError::NoArea);
  EXPECT_TRUE(m.Triangles().empty()) << "the last result replaces the earlier one";
  m.GetTriangles(nullptr);  // nothing to copy

  const float bad[] = {0, 0, 0, 1, kNaN, 0, 0, 1, 0};
  EXPECT_EQ(m.Triangulate(3, bad), 0);
  EXPECT_EQ(m.LastTriangulationError(), plotvane::TriangulationError::NonFinite);

  std::vector<float> huge(3 * 100000);
  for (size_t i = 0; i < 100000; ++i) {
    huge[3 * i] = std::cos(i * 2 * M_PI / 100000);
    huge[3 * i + 1] = std::sin(i * 2 * M_PI / 100000);
  }
  try {
    m.Triangulate(100000, huge.data());
    ADD_FAILURE() << "a 100,000-point polygon was accepted";
  } catch (const plotvane::Error& e) {
    EXPECT_EQ(e.code(), ErrorCode::CountOutOfRange);
    EXPECT_NE(std::string(e.what()).find("100000"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("32767"), std::string::npos) << e.what();
  }
}

TEST(Model3D, RefusedCallsStoreNothing) {
  const float p[] = {0, 0, 0, 1, 0, 0, 1, 1, 0}, nanP[] = {0, kNaN, 0}, infP[] = {kInf, 0, 0};
  struct Row {
    const char* rule;
    std::function<void(Model3D&)> call;
    ErrorCode code;
  };
  const Row rows[] = {
      {"negative count", [=](Model3D& m) { m.DrawPolyline(-1, p); }, ErrorCode::CountOutOfRange},
      {"NaN point", [=](Model3D& m) { m.DrawPolygon(1, nanP, TRUE); }, ErrorCode::NonFinite},
      {"infinite point", [=](Model3D& m) { m.DrawText(infP, "x"); }, ErrorCode::NonFinite},
      {"null points", [](Model3D& m) { m.DrawPolyline(3, nullptr); }, ErrorCode::NullArgument},
      {"outline count beyond 32767", [=](Model3D& m) { m.AddOutline(32768, p); }, ErrorCode::CountOutOfRange},
      {"empty outline", [](Model3D& m) { m.AddOutline(0, nullptr); }, ErrorCode::InvalidArgument},
      {"null outline", [](Model3D& m) { m.AddOutline(3, nullptr); }, ErrorCode::NullArgument},
      {"null direction", [=](Model3D& m) { m.DrawPointLoad3D(p, nullptr, 1, 1, "F"); }, ErrorCode::NullArgument},
      {"NaN length", [=](Model3D& m) { m.DrawArrow(p, p, p, kNaN, TRUE); }, ErrorCode::NonFinite},
      {"null diagram values", [=](Model3D& m) { m.DrawDiagram3D(2, p, p, 1, nullptr, ""); },
       ErrorCode::NullArgument},
      {"null dimension point", [=](Model3D& m) { m.DrawDimension3D(p, p, nullptr, p, ""); },
       ErrorCode::NullArgument},
      {"NaN text height", [](Model3D& m) { m.SetStyle(0, TRUE, "", 10, kNaN); }, ErrorCode::NonFinite},
      {"null axis", [=](Model3D& m) { m.SetAxes(p, p, nullptr, p, TRUE); }, ErrorCode::NullArgument},
      {"triangulation count beyond 32767", [=](Model3D& m) { m.Triangulate(40000, p); },
       ErrorCode::CountOutOfRange},
      {"triangulation without points", [](Model3D& m) { m.Triangulate(3, nullptr); }, ErrorCode::NullArgument},
  };
  for (const Row& r : rows) {
    Model3D m;
    m.EnableCallLog(true);
    m.SetStyle(0xFF, TRUE, "Arial", 12, 1);
    const size_t calls = m.Calls().size();
    try {
      r.call(m);
      ADD_FAILURE() << r.rule << ": accepted";
    } catch (const plotvane::Error& e) {
      EXPECT_EQ(e.code(), r.code) << r.rule;
    }
    EXPECT_TRUE(m.Elements().empty()) << r.rule;
    EXPECT_EQ(m.Calls().size(), calls) << r.rule;
    EXPECT_EQ(m.Style().height, 1) << r.rule;
    EXPECT_FALSE(m.Axes().set) << r.rule;
  }
}

TEST(Model3D, CallLogRecordsFloatsAsTheirShortestDecimal) {
  Model3D m;
  m.EnableCallLog(true);
  const float pts[] = {0.1f, 0.2f, 0.3f, 1, 2, 3};
  m.DrawPolygon(2, pts, TRUE);
  m.SetStyle(0xC04040, TRUE, "Arial", 16, 0.35f);
  const float xy[] = {0, 0, 1, 0, 0, 1};
  m.AddOutline(3, xy);
  m.AddSolid(pts, pts + 3, 1, -1, 0.5f);
  m.SetAxisTitles(TRUE, "x", "y", "z");
  const std::vector<std::string> expected = {
      "DrawPolygon(2,0.1,0.2,0.3,1,2,3,1)",
      "SetStyle(12599360,1,16,0.35,\"Arial\")",
      "AddOutline(3,0,0,1,0,0,1)",
      "AddSolid(0.1,0.2,0.3,1,2,3,1,-1,0.5)",
      "SetAxisTitles(1,\"x\",\"y\",\"z\")",
  };
  std::vector<std::string> got;
  for (const plotvane::Call& c : m.Calls()) got.push_back(c.ToString());
  EXPECT_EQ(got, expected);
}

}  // namespace
