// The geometry library: area, centroid, containment and validation of plane polygons of 10 to 100,000
// vertices, tessellation of arcs and of polygons with arc segments, and chains of matrices.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "geometry/Kreisbogen.h"
#include "geometry/Matrix.h"
#include "geometry/Polygon.h"
#include "geometry/Vieleck.h"

namespace {

// A star-shaped outline of n vertices in a tilted plane: a circle whose radius wobbles.
CTebVieleck StarPolygon(int n) {
  const CTebEbene plane(CTebPunkt(1, 2, 3), CTebPunkt(2, 3, 3), CTebPunkt(1, 2, 5));
  std::vector<double> xs(static_cast<size_t>(n));
  std::vector<double> ys(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double a = i * kGeoTwoPi / n;
    const double r = 100 + 10 * std::sin(7 * a);
    xs[static_cast<size_t>(i)] = r * std::cos(a);
    ys[static_cast<size_t>(i)] = r * std::sin(a);
  }
  return CTebVieleck(plane, xs.data(), ys.data(), n);
}

void BM_PolygonArea(benchmark::State& state) {
  const CTebVieleck polygon = StarPolygon(static_cast<int>(state.range(0)));
  if (!polygon.valid) state.SkipWithError("invalid polygon");
  for (auto _ : state) benchmark::DoNotOptimize(polygon.SignedArea());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PolygonArea)->RangeMultiplier(10)->Range(10, 100000)->Complexity(benchmark::oN);

void BM_PolygonCentroid(benchmark::State& state) {
  const CTebVieleck polygon = StarPolygon(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(polygon.GetRefPunkt());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PolygonCentroid)->RangeMultiplier(10)->Range(10, 100000)->Complexity(benchmark::oN);

// Containment of a global point: the boundary pass and the winding count, one inside and one outside point.
void BM_PolygonContains(benchmark::State& state) {
  const CTebVieleck polygon = StarPolygon(static_cast<int>(state.range(0)));
  CTebPunkt inside;
  CTebPunkt outside;
  polygon.ToGlobal(CTebPunkt(5, 3, 0), inside);
  polygon.ToGlobal(CTebPunkt(150, 3, 0), outside);
  for (auto _ : state) {
    benchmark::DoNotOptimize(polygon.Contains(inside));
    benchmark::DoNotOptimize(polygon.Contains(outside));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PolygonContains)->RangeMultiplier(10)->Range(10, 100000)->Complexity(benchmark::oN);

// Validation: repeated vertices, edge conflicts (pairs found by a sweep over edge boxes), orientation.
void BM_PolygonValidate(benchmark::State& state) {
  const CTebVieleck polygon = StarPolygon(static_cast<int>(state.range(0)));
  CTebVieleck copy;
  for (auto _ : state) {
    copy = polygon;
    benchmark::DoNotOptimize(copy.valid);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PolygonValidate)->RangeMultiplier(10)->Range(10, 100000)->Complexity(benchmark::oNLogN);

void BM_ArcTessellate(benchmark::State& state) {
  const CTebKreisbogen arc(CTebEbene(CTebPunkt(1, 2, 3), CTebPunkt(2, 3, 3), CTebPunkt(1, 2, 5)), 5, 0.3, 3.0);
  CTebPunktArray points;
  const int perCircle = static_cast<int>(state.range(0));
  for (auto _ : state) {
    points.RemoveAll();
    benchmark::DoNotOptimize(arc.Tessellate(points, perCircle));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ArcTessellate)->RangeMultiplier(8)->Range(8, 32768)->Complexity(benchmark::oN);

// A chain of n bulged segments (alternating sides), 16 chords per full circle.
void BM_PolygonTessellate(benchmark::State& state) {
  CTebPolygon chain(CTebEbene(CTebPunkt(1, 2, 3), CTebPunkt(2, 3, 3), CTebPunkt(1, 2, 5)));
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i <= n; ++i) chain.vertices.Add(CTebDPunkt(i, (i % 3) * 0.5, 0, i % 2 ? 0.5 : -0.7));
  CTebPunktArray points;
  for (auto _ : state) {
    points.RemoveAll();
    benchmark::DoNotOptimize(chain.Tessellate(points, 16));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PolygonTessellate)->RangeMultiplier(10)->Range(10, 10000)->Complexity(benchmark::oN);

// A chain of n rotations, scalings and translations multiplied out, then applied to a point and inverted.
void BM_MatrixChain(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<CTebMatrix> steps(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    steps[static_cast<size_t>(i)].Rotate(0.01 * i, 0.02, -0.03 * i);
    steps[static_cast<size_t>(i)].Translate(i, -i, 0.5);
  }
  for (auto _ : state) {
    CTebMatrix m;
    for (const CTebMatrix& step : steps) m = m.Multiply(step);
    CTebMatrix inverse;
    benchmark::DoNotOptimize(m.Invert(inverse));
    benchmark::DoNotOptimize(inverse.Transform(m.Transform(CTebPunkt(1, 2, 3))));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MatrixChain)->RangeMultiplier(10)->Range(1, 10000)->Complexity(benchmark::oN);

// Points through one plane's frame and back (the frame of a plane polygon or an arc).
void BM_PlaneRoundTrip(benchmark::State& state) {
  const CTebEbene plane(CTebPunkt(1, 2, 3), CTebPunkt(2, 3, 3), CTebPunkt(1, 2, 5));
  CTebPunkt p(4, 5, 6);
  for (auto _ : state) {
    CTebPunkt local;
    plane.ToLocal(p, local);
    plane.ToGlobal(local, p);
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_PlaneRoundTrip);

}  // namespace

BENCHMARK_MAIN();
