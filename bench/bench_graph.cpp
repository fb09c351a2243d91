// The graph library: triangulation of polygons of 10 to 100,000 vertices in a tilted plane, a wobbling star
// (few monotone pieces) and a comb with a tooth every three vertices (a split or merge vertex for each tooth).
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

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

}  // namespace

BENCHMARK_MAIN();
