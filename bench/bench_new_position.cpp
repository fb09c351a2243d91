// New positions from sheets (`tragon2005 --new P.qxx --from SHEET.rtf`) on a 100 MB sheet as a word processor
// writes it: 1.2 million paragraphs, each a group with its full format, ten of them formulas.
//  - the conversion alone (the engine reads the sheet and writes it as the editor's control does), with the
//    peak of the bytes it holds allocated at once beyond the sheet itself;
//  - the host program's whole call, the position calculated after it is made, with the process's peak memory.
// Goals: 3 s and 4 times the sheet's size in memory.
//  - the host program's whole call on a sheet of a million formula paragraphs (33 MB) in one formula-coloured
//    run, as the engine itself writes consecutive formula paragraphs: the calculation grows linearly.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "bench/BenchHost.h"
#include "host/NewPosition.h"

// The bytes allocated through operator new and not yet freed, and their peak since the last reset.
namespace {
std::atomic<long long> g_live{0}, g_peak{0};

void Count(void* p) {
  const long long now = g_live += static_cast<long long>(malloc_usable_size(p));
  long long peak = g_peak.load(std::memory_order_relaxed);
  while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
}
}  // namespace

// Not inlined, so that the compiler does not pair the malloc inside with a delete elsewhere.
[[gnu::noinline]] void* operator new(size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  Count(p);
  return p;
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
  if (!p) return;
  g_live -= static_cast<long long>(malloc_usable_size(p));
  std::free(p);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }

namespace {

constexpr size_t kSheetBytes = 100u << 20;
constexpr int kFormulas = 10;

// A sheet of about `bytes` as a word processor saves it: a paragraph per line of prose, every run a group with
// its full format, a formula run in the formula colour every tenth of the way.
std::string Sheet(size_t bytes) {
  std::string text =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Liberation Serif;}{\\f1\\froman\\fprq2"
      "\\fcharset2 Symbol;}}{\\colortbl;\\red0\\green0\\blue0;\\red7\\green13\\blue255;}\r\n"
      "{\\stylesheet{\\s0\\snext0\\ql\\widctlpar\\hyphpar0\\ltrpar\\loch\\f0\\fs24\\lang1031 Normal;}}\r\n";
  text.reserve(bytes + 4096);
  const size_t paragraph = 87;  // the bytes of one paragraph below
  const size_t paragraphs = bytes / paragraph;
  char line[256];
  for (size_t i = 0; i < paragraphs; ++i) {
    if (i % (paragraphs / kFormulas) == paragraphs / kFormulas / 2)
      std::snprintf(line, sizeof line, "\\pard\\plain \\s0\\ql{\\loch\\cf2\\f0\\fs20 a%zu = 2,5 = 0.00 [m]}\\par\r\n", i);
    else
      std::snprintf(line, sizeof line, "\\pard\\plain \\s0\\ql{\\loch\\f0\\fs20 Zeile %07zu: Lastermittlung f\\'fcr St\\'fctzen}\\par\r\n", i);
    text += line;
  }
  return text + "}";
}

void BM_SheetConversion(benchmark::State& state) {
  const std::string sheet = Sheet(kSheetBytes);
  size_t written = 0;
  long long peak = 0;
  for (auto _ : state) {
    g_peak = g_live.load();
    const long long before = g_live.load();
    const std::string rtf = SheetAsTheEditorWritesIt(sheet);
    peak = std::max(peak, g_peak.load() - before);
    written = rtf.size();
    benchmark::DoNotOptimize(rtf.data());
  }
  state.counters["sheet_MB"] = static_cast<double>(sheet.size()) / (1 << 20);
  state.counters["written_MB"] = static_cast<double>(written) / (1 << 20);
  state.counters["peak_alloc_MB"] = static_cast<double>(peak) / (1 << 20);
  state.counters["peak_per_sheet"] = static_cast<double>(peak) / static_cast<double>(sheet.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sheet.size()));
}
BENCHMARK(BM_SheetConversion)->Unit(benchmark::kMillisecond)->Iterations(2);

// A million formula paragraphs behind one colour switch.
std::string FormulaSheet() {
  std::string text =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl ;\\red7\\green13\\blue255;}"
      "\\pard\\f0\\fs20\\cf1 ";
  char line[64];
  for (int i = 0; i < 1000000; ++i) {
    std::snprintf(line, sizeof line, "a%d = %d*2 = 0.00\\par\r\n", i, i % 1000);
    text += line;
  }
  return text + "\\cf0}";
}

// `tragon2005 --new P.qxx --from SHEET.rtf`: the sheet read, converted and saved as a new position, which is
// then calculated and saved again, as a user runs it.
void NewPositionFromSheet(benchmark::State& state, const std::string& text) {
  benchhost::PrivateFolder folder{"new-position"};  // the sheet, the positions and the settings file
  const std::string sheet = folder.path + "/Sheet.rtf", position = folder.path + "/P.qxx";
  std::ofstream(sheet, std::ios::binary) << text;
  double peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(position);
    state.ResumeTiming();
    double run = 0;
    if (benchhost::RunHost({"--new", position, "--from", sheet}, &run) != 0) {
      state.SkipWithError("the host program failed");
      break;
    }
    peak = std::max(peak, run);
  }
  const double sheetMb = static_cast<double>(std::filesystem::file_size(sheet)) / (1 << 20);
  state.counters["sheet_MB"] = sheetMb;
  state.counters["peak_rss_MB"] = peak;
  state.counters["peak_per_sheet"] = peak / sheetMb;
}

void BM_NewPositionFromSheet(benchmark::State& state) { NewPositionFromSheet(state, Sheet(kSheetBytes)); }
BENCHMARK(BM_NewPositionFromSheet)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_NewPositionFromFormulaSheet(benchmark::State& state) { NewPositionFromSheet(state, FormulaSheet()); }
BENCHMARK(BM_NewPositionFromFormulaSheet)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
