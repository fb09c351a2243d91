// The 3D brick wall: building walls of 100 to 10,000 brick cells into a 3D graph, with and without an opening,
// the brick cells alone with their cut at the opening, and rendering the 10,000-cell wall to pixels.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/plotvane/CPlotvane3D.h"
#include "platform/plotvane/RenderFiles.h"
#include "sketch/SketchFree.h"
#include "sketch/SketchPainter.h"

namespace {

// Courses of 0.2 with bricks of 0.4 and joints of 0.02: a square wall of side s holds about (s / 0.21)² / 2
// cells; the side for about the given number of cells.
double SideFor(double cells) { return 0.21 * std::sqrt(2 * cells); }

void DrawWall(CPlotvane3D& graph, double side, bool opening) {
  SketchPainter painter;
  const XY p3{opening ? side / 3 : 0, opening ? side / 3 : 0}, p4{opening ? side / 2 : 0, opening ? side / 2 : 0};
  painter.DrawBrickWallOpening3D(&graph, XY{0, 0}, XY{side, side}, 0, 0.3, p3, p4, 0x2848B0, 0xC8C8C8, 0.2, 0.01, 1,
                                 1, 0, -1, -1, -1, 0);
}

void BM_BrickWall(benchmark::State& state) {
  const double side = SideFor(double(state.range(0)));
  const bool opening = state.range(1) != 0;
  CPlotvane3D graph;
  size_t solids = 0;
  for (auto _ : state) {
    graph.Clear();
    DrawWall(graph, side, opening);
    solids = graph.Model().Elements().size();
  }
  state.counters["solids"] = double(solids);
  state.counters["solids/s"] = benchmark::Counter(double(solids), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BrickWall)
    ->ArgsProduct({{100, 1000, 10000}, {0, 1}})
    ->ArgNames({"cells", "opening"})
    ->Unit(benchmark::kMillisecond);

void BM_BrickCellsWithCut(benchmark::State& state) {
  const double side = SideFor(double(state.range(0)));
  size_t cells = 0;
  for (auto _ : state) {
    XYPairVector c = BrickPatternCells(0, 0, side, side, 0.2, 0.4, 0.02);
    CutBrickCells(&c, XY{side / 3, side / 3}, XY{side / 2, side / 2});
    cells = c.size();
    benchmark::DoNotOptimize(c.data());
  }
  state.counters["cells"] = double(cells);
}
BENCHMARK(BM_BrickCellsWithCut)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_RenderBrickWall(benchmark::State& state) {
  CPlotvane3D graph;
  SketchSetView3D(&graph, TRUE, TRUE, TRUE);
  DrawWall(graph, SideFor(10000), true);
  for (auto _ : state) benchmark::DoNotOptimize(plotvane::RenderImage(graph.Model(), 1000, 700).data());
  state.counters["solids"] = double(graph.Model().Elements().size());
}
BENCHMARK(BM_RenderBrickWall)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
