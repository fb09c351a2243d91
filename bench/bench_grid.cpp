// The grid control: filling a 10,000 x 20 grid, painting a screenful, scrolling page by page through it,
// sorting it by a column and copying all of it to the clipboard. Painting is measured at two grid sizes with
// the same window, so that its cost can be seen to follow the visible cells, not the grid.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "grid/GridCtrl.h"

namespace {

constexpr int kRows = 10000;
constexpr int kCols = 20;

struct Host {
  CWnd owner;
  std::unique_ptr<CGridCtrl> grid;
  explicit Host(int rows) {
    ui::ResetForTests();
    owner.CreateEx(0, AfxRegisterWndClass(0), "Bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                   nullptr);
    grid = std::make_unique<CGridCtrl>(rows, kCols, 1, 1);
    grid->Create(CRect(0, 0, 780, 560), &owner, 100);
    Fill(*grid);
  }
  ~Host() {
    grid.reset();
    ui::ResetForTests();
  }
  static void Fill(CGridCtrl& g) {
    char buf[32];
    for (int r = 0; r < g.GetRowCount(); ++r)
      for (int c = 0; c < g.GetColumnCount(); ++c) {
        snprintf(buf, sizeof(buf), "%d", (r * 7919 + c * 104729) % 100003);
        g.SetItemText(r, c, buf);
      }
  }
};

void BM_Fill(benchmark::State& state) {
  for (auto _ : state) {
    CGridCtrl g(kRows, kCols, 1, 1);
    Host::Fill(g);
    benchmark::DoNotOptimize(g.GetItemText(kRows - 1, kCols - 1));
  }
  state.SetItemsProcessed(state.iterations() * kRows * kCols);
}
BENCHMARK(BM_Fill)->Unit(benchmark::kMillisecond);

void BM_PaintScreenful(benchmark::State& state) {
  Host host(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    ui::Rendering pic = ui::RenderWindow(host.grid->GetSafeHwnd());
    benchmark::DoNotOptimize(pic.width);
  }
  CCellRange vis = host.grid->GetVisibleCellRange();
  state.counters["visible_cells"] = vis.Count();
}
BENCHMARK(BM_PaintScreenful)->Arg(100)->Arg(kRows)->Unit(benchmark::kMillisecond);

void BM_ScrollPageByPage(benchmark::State& state) {
  Host host(kRows);
  int pages = 0;
  for (auto _ : state) {
    ::SendMessage(host.grid->GetSafeHwnd(), WM_VSCROLL, SB_TOP, 0);
    pages = 0;
    while (host.grid->GetScrollPosition(SB_VERT) < host.grid->GetScrollMaximum(SB_VERT)) {
      ::SendMessage(host.grid->GetSafeHwnd(), WM_VSCROLL, SB_PAGEDOWN, 0);
      ui::PumpMessages();  // each page is painted
      ++pages;
    }
  }
  state.counters["pages"] = pages;
}
BENCHMARK(BM_ScrollPageByPage)->Unit(benchmark::kMillisecond);

void BM_SortByColumn(benchmark::State& state) {
  Host host(kRows);
  bool ascending = true;
  for (auto _ : state) {
    host.grid->SortItems(CGridCtrl::CompareCellNumbers, 3, ascending);
    ascending = !ascending;
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SortByColumn)->Unit(benchmark::kMillisecond);

void BM_CopyAll(benchmark::State& state) {
  Host host(kRows);
  host.grid->SelectAllCells();
  for (auto _ : state) host.grid->OnEditCopy();
  state.SetItemsProcessed(state.iterations() * (kRows - 1) * (kCols - 1));
}
BENCHMARK(BM_CopyAll)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
