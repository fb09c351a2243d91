// Polygon fields: triangulating fields of 10 to 10,000 polygons through the 3D graph, cutting them by a plane
// (with cap faces) and by the planes of a box, and removing duplicate polygons. The fields are rows of boxes
// (six faces each), so that a cut through them closes one cap per box.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "geometry/PointListHelpers.h"
#include "platform/plotvane/CPlotvane3D.h"
#include "sketch/PolyField.h"

namespace {

// n polygons: boxes of six faces on a square grid, each one unit across and two high, standing on z = 0.
CPolyField Boxes(CPlotvane3D* graph, int n) {
  CPolyField field(graph);
  const int boxes = std::max(1, n / 6);
  const int side = static_cast<int>(std::ceil(std::sqrt(boxes)));
  CPolyField box(graph);
  for (int i = 0; i < boxes; ++i) {
    const double x = 2.0 * (i % side), y = 2.0 * (i / side);
    box.MakeBox(MakeXYZ(x, y, 0), MakeXYZ(x, y, 2), 1, 1);
    field.Add(box);
  }
  return field;
}

CTebEbene HalfHeight() { return XYZToTebEbene(MakeXYZ(0, 0, 1), MakeXYZ(1, 0, 1), MakeXYZ(0, 1, 1)); }

void BM_Triangulate(benchmark::State& state) {
  CPlotvane3D graph;
  const CPolyField field = Boxes(&graph, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CPolyField copy(field);
    benchmark::DoNotOptimize(copy.Triangulate());
  }
  state.SetComplexityN(field.GetPolygonCount());
  state.counters["polygons"] = field.GetPolygonCount();
}
BENCHMARK(BM_Triangulate)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMicrosecond)->Complexity();

void BM_CutByPlane(benchmark::State& state) {
  CPlotvane3D graph;
  CPolyField field = Boxes(&graph, static_cast<int>(state.range(0)));
  field.Triangulate();
  const bool caps = state.range(1) != 0;
  for (auto _ : state) {
    CPolyField copy(field);
    copy.CutByPlane(HalfHeight(), CutSide{0, 0, 0, true}, caps);
    benchmark::DoNotOptimize(copy.GetPolygonCount());
  }
  state.SetComplexityN(field.GetPolygonCount());
}
BENCHMARK(BM_CutByPlane)
    ->ArgsProduct({{10, 100, 1000, 10000}, {0, 1}})
    ->ArgNames({"polygons", "caps"})
    ->Unit(benchmark::kMicrosecond);

// Cut by the twelve triangle planes of a box around the middle of the field, one after another.
void BM_CutByBox(benchmark::State& state) {
  CPlotvane3D graph;
  const CPolyField field = Boxes(&graph, static_cast<int>(state.range(0)));
  CPolyField cutter(&graph);
  const double mid = std::sqrt(std::max<int64_t>(1, state.range(0) / 6));
  cutter.MakeBox(MakeXYZ(mid, mid, -1), MakeXYZ(mid, mid, 1.5), mid, mid);
  for (auto _ : state) {
    CPolyField copy(field);
    copy.CutByField(cutter, CutSide{mid, mid, 0, true}, false, false);
    benchmark::DoNotOptimize(copy.GetPolygonCount());
  }
}
BENCHMARK(BM_CutByBox)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMicrosecond);

// Every polygon twice, the copies reversed.
void BM_RemoveDuplicatePolygons(benchmark::State& state) {
  CPlotvane3D graph;
  CPolyField field = Boxes(&graph, static_cast<int>(state.range(0) / 2));
  XYZVectorVector reversed = field.GetPolygons();
  for (XYZVector& p : reversed) std::reverse(p.begin(), p.end());
  field.Add(reversed);
  for (auto _ : state) {
    CPolyField copy(field);
    copy.RemoveDuplicatePolygons();
    benchmark::DoNotOptimize(copy.GetPolygonCount());
  }
  state.SetComplexityN(field.GetPolygonCount());
}
BENCHMARK(BM_RemoveDuplicatePolygons)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
