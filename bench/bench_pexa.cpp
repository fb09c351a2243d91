// Combination generation: a building with several variable actions, and a case that runs into the limits.
#include <benchmark/benchmark.h>

#include "platform/pexa/pexa.h"

namespace {

// One permanent action with the favourable case and `variable` variable actions, every second one with two
// alternative load cases; all sixteen check kinds on.
void Define(int s, int variable) {
  PEXA_ClearLFEW(s);
  for (int k = 0; k < 16; ++k) PEXA_EnableNachweis(s, k, TRUE);
  PEXA_DefEinw(s, 1, 0, 0, 1);
  PEXA_SetLastfall(s, 1, 1);
  int lc = 2;
  for (int a = 2; a < 2 + variable; ++a) {
    const bool alternative = a % 2 == 0;
    PEXA_DefEinw(s, a, alternative ? 2 : 1, a % 12, 0);
    for (int k = 0; k < (alternative ? 2 : 1); ++k) PEXA_SetLastfall(s, lc++, a);
  }
}

void BM_GenerateBuilding(benchmark::State& state) {
  const int s = PEXA_StartSession();
  PEXA_SetNorm(s, "EC_NAD");
  Define(s, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    PEXA_Calc(s);
    benchmark::DoNotOptimize(PEXA_GetNumOfKombi(s));
  }
  state.counters["combinations"] = PEXA_GetNumOfKombi(s);
  PEXA_CloseSession(s);
}
BENCHMARK(BM_GenerateBuilding)->Arg(3)->Arg(5)->Arg(7)->Unit(benchmark::kMillisecond);

// Forty alternative actions: generation stops at its limits; this measures how long that takes.
void BM_GenerateCapped(benchmark::State& state) {
  const int s = PEXA_StartSession();
  PEXA_SetNorm(s, "EC_NAD");
  Define(s, 40);
  for (auto _ : state) benchmark::DoNotOptimize(PEXA_Calc(s));
  state.counters["combinations"] = PEXA_GetNumOfKombi(s);
  PEXA_CloseSession(s);
}
BENCHMARK(BM_GenerateCapped)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
