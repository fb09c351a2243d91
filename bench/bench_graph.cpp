// The graph library: triangulation of polygons of 10 to 100,000 vertices in a tilted plane, a wobbling star
// (few monotone pieces) and a comb with a tooth every three vertices (a split or merge vertex for each tooth).
// Rendering: 10,000 2D elements (lines, polygons, texts, or a mix of every kind) and 1,000 3D solids at
// 1000 x 700 pixels, to pixels only, to a PNG file, and to the metafile or bitmap the controls save; one huge
// text on a small picture; 3D scenes whose hiding order would take quadratic time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "platform/plotvane/BmpWriter.h"
#include "platform/plotvane/EmfWriter.h"
#include "platform/plotvane/Model2D.h"
#include "platform/plotvane/Model3D.h"
#include "platform/plotvane/RenderFiles.h"
#include "platform/plotvane/Triangulation.h"

namespace {

// Flat points into the plane through (1, 2, 3) spanned by (0.6, 0.8, 0) and (0, 0, 1).
void AddTilted(std::vector<float>& xyz, double u, double v) {
  xyz.insert(xyz.end(), {float(1 + 0.6 * u), float(2 + 0.8 * u), float(3 + v)});
}

std::vector<float> Star(int n) {
  std::vector<float> xyz;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * std::numbers::pi * i / n, r = 100 + 10 * std::sin(7 * a);
    AddTilted(xyz, r * std::cos(a), r * std::sin(a));
  }
  return xyz;
}

// A bar with teeth hanging down along its bottom and standing up along its top, n / 3 teeth in all.
std::vector<float> Comb(int n) {
  const int half = n / 6 > 0 ? n / 6 : 1;
  const double w = 100.0 / half;
  std::vector<float> xyz;
  for (int i = 0; i < half; ++i) {
    AddTilted(xyz, w * 2 * i, 0);
    AddTilted(xyz, w * (2 * i + 0.5), -10 - (i % 7));
    AddTilted(xyz, w * (2 * i + 1), 0);
  }
  for (int i = half; i-- > 0;) {
    AddTilted(xyz, w * (2 * i + 1.5), 5);
    AddTilted(xyz, w * (2 * i + 1), 15 + (i % 5));
    AddTilted(xyz, w * (2 * i + 0.5), 5);
  }
  return xyz;
}

void Run(benchmark::State& state, const std::vector<float>& xyz) {
  size_t triangles = 0;
  for (auto _ : state) {
    auto r = plotvane::TriangulatePolygon(xyz);
    triangles = r.triangles.size() / 9;
    benchmark::DoNotOptimize(r.triangles.data());
  }
  // Float rounding puts some points of the finest outlines on one line with their neighbours: they give no
  // triangle.
  if (triangles == 0 || triangles + 2 > xyz.size() / 3) state.SkipWithError("wrong triangle count");
  state.counters["triangles"] = static_cast<double>(triangles);
  state.SetComplexityN(static_cast<int64_t>(xyz.size() / 3));
}

void BM_TriangulateStar(benchmark::State& state) { Run(state, Star(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_TriangulateStar)->RangeMultiplier(10)->Range(10, 100000)->Complexity(benchmark::oNLogN);

void BM_TriangulateComb(benchmark::State& state) { Run(state, Comb(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_TriangulateComb)->RangeMultiplier(10)->Range(10, 100000)->Complexity(benchmark::oNLogN);

// ---- Rendering ----

constexpr int kWidth = 1000, kHeight = 700, kElements2D = 10000, kSolids = 1000;

enum Mix { kLines, kPolygons, kTexts, kMixed };

// Elements spread over a 100 x 70 world in a grid, pens changing every few elements.
plotvane::Model2D Model2DOf(Mix mix) {
  plotvane::Model2D m;
  m.SetDisplayFlag(TRUE);
  m.SetWorld(0, 0, 100, 70);
  for (int i = 0; i < kElements2D; ++i) {
    const double x = (i % 100) * 1.0, y = (i / 100) * 0.7;
    if (i % 7 == 0) m.SetPen(0x102030 * (i % 8), i % 4, (i / 7) % 8, TRUE);
    const int kind = mix == kMixed ? i % 9 : int(mix);
    switch (kind) {
      case kLines: m.DrawLine(x, y, x + 3, y + 2); break;
      case kPolygons: {
        const double xs[] = {x, x + 2, x + 2.5, x + 1, x - 0.5}, ys[] = {y, y, y + 1, y + 2, y + 1};
        m.DrawPolygon(5, xs, ys);
        break;
      }
      case kTexts: m.DrawText(x, y, (i % 4) * 30.0, 0.8, "Text 123"); break;
      case 3: m.DrawRectangle(x, y, x + 1.5, y + 0.6); break;
      case 4: m.DrawArc(x, y, x + 1, y, x, y + 1); break;
      case 5: m.DrawPoint(x, y, 0.3); break;
      case 6: m.DrawDimension(x, y, x + 4, y, 0, 1, 0.5, 0.3, "", 1, FALSE, 0); break;
      case 7: m.DrawPointLoad(float(x), float(y), 0.2f, 1.5f, 2.0f, "F"); break;
      default: m.DrawForceArrow(x, y, 1, 1, -1, 0, 0.0, i % 2); break;
    }
  }
  return m;
}

// Prisms of a ten-sided outline standing in a grid, with varying heights and colours.
plotvane::Model3D Model3DOf() {
  plotvane::Model3D m;
  std::vector<float> ring;
  for (int i = 0; i < 10; ++i) {
    const double a = 2 * std::numbers::pi * i / 10;
    ring.insert(ring.end(), {float(0.4 * std::cos(a)), float(0.4 * std::sin(a))});
  }
  const int32_t outline = m.AddOutline(10, ring.data());
  for (int i = 0; i < kSolids; ++i) {
    if (i % 10 == 0) m.SetStyle(0x3060C0 + 0x10 * (i / 10), TRUE, "Arial", 10, 0.5f);
    const float x = float(i % 40), y = float(i / 40);
    const float p1[] = {x, y, 0}, p2[] = {x, y, 1.0f + float(i % 5)};
    m.AddSolid(p1, p2, outline, outline, 0);
  }
  return m;
}

// A temporary file for the picture files, removed at the end.
struct TempPath {
  std::string path;
  TempPath(const char* suffix) {
    char name[] = "/tmp/bench-graph-XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    std::remove(name);
    path = std::string(name) + suffix;
  }
  ~TempPath() { std::remove(path.c_str()); }
};

void BM_Render2DPixels(benchmark::State& state) {
  const auto model = Model2DOf(Mix(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(plotvane::RenderImage(model, kWidth, kHeight).data());
  state.counters["elements"] = kElements2D;
}
BENCHMARK(BM_Render2DPixels)->DenseRange(kLines, kMixed)->Unit(benchmark::kMillisecond);

void BM_Render2DPng(benchmark::State& state) {
  const auto model = Model2DOf(Mix(state.range(0)));
  const TempPath file(".png");
  for (auto _ : state)
    if (!plotvane::SavePng(model, kWidth, kHeight, file.path)) state.SkipWithError("no PNG written");
}
BENCHMARK(BM_Render2DPng)->DenseRange(kLines, kMixed)->Unit(benchmark::kMillisecond);

void BM_Render2DMetafile(benchmark::State& state) {
  const auto model = Model2DOf(Mix(state.range(0)));
  size_t bytes = 0;
  for (auto _ : state) bytes = plotvane::MetafileOf(model, kWidth, kHeight).size();
  state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_Render2DMetafile)->DenseRange(kLines, kMixed)->Unit(benchmark::kMillisecond);

// One text some 5,000 pixels high on a small picture (a text height meant for another world's units): its
// glyphs must not cost seconds.
void BM_Render2DHugeText(benchmark::State& state) {
  plotvane::Model2D model;
  model.SetDisplayFlag(TRUE);
  model.SetWorld(0, 0, 10, 10);
  model.DrawText(0, 0, 0, 1500, "WM&@");
  for (auto _ : state) benchmark::DoNotOptimize(plotvane::RenderImage(model, 64, 48).data());
}
BENCHMARK(BM_Render2DHugeText)->Unit(benchmark::kMillisecond);

void BM_Render3DPixels(benchmark::State& state) {
  const auto model = Model3DOf();
  for (auto _ : state) benchmark::DoNotOptimize(plotvane::RenderImage(model, kWidth, kHeight).data());
  state.counters["solids"] = kSolids;
}
BENCHMARK(BM_Render3DPixels)->Unit(benchmark::kMillisecond);

void BM_Render3DPng(benchmark::State& state) {
  const auto model = Model3DOf();
  const TempPath file(".png");
  for (auto _ : state)
    if (!plotvane::SavePng(model, kWidth, kHeight, file.path)) state.SkipWithError("no PNG written");
}
BENCHMARK(BM_Render3DPng)->Unit(benchmark::kMillisecond);

void BM_Render3DBitmap(benchmark::State& state) {
  const auto model = Model3DOf();
  for (auto _ : state) benchmark::DoNotOptimize(plotvane::BitmapOf(model, kWidth, kHeight).data());
}
BENCHMARK(BM_Render3DBitmap)->Unit(benchmark::kMillisecond);

// Scenes whose partition for hiding costs more than n log n: 0, the 32,767 sides of a cylinder drawn as
// polygons of their own (every side's plane has all the others behind it); 1, 4,097 lines through 4,097
// parallel faces.
plotvane::Model3D HostileOf(int64_t kind) {
  plotvane::Model3D m;
  m.SetView(TRUE, TRUE, TRUE);
  m.SetStyle(0x3060C0, TRUE, "Arial", 10, 0);
  constexpr int kSides = 32767, kRows = 4097;
  for (int i = 0; kind == 0 && i < kSides; ++i) {
    const double a = 2 * std::numbers::pi * i / kSides, b = 2 * std::numbers::pi * (i + 1) / kSides;
    const float x1 = float(std::cos(a)), y1 = float(std::sin(a)), x2 = float(std::cos(b)), y2 = float(std::sin(b));
    const float side[] = {x1, y1, 0, x2, y2, 0, x2, y2, 4, x1, y1, 4};
    m.DrawPolygon(4, side, TRUE);
  }
  for (int i = 0; kind == 1 && i < kRows; ++i) {
    const float y = float(i) / kRows;
    const float face[] = {0, y, 0, 1, y + 0.5f, 0, 1, y + 0.5f, 1, 0, y, 1};
    m.DrawPolygon(4, face, TRUE);
    const float line[] = {float(i) / kRows, 0, 0.5f, float(i) / kRows, 1.5f, 0.5f};
    m.DrawPolyline(2, line);
  }
  return m;
}

void BM_Render3DHostile(benchmark::State& state) {
  const auto model = HostileOf(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(plotvane::RenderImage(model, kWidth, kHeight).data());
}
BENCHMARK(BM_Render3DHostile)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
