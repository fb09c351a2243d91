// The cross-section library: section values of every profile of the shipped standard database, and opening
// and listing that database.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/nimb/nimb.h"

namespace {

// Paths of every profile of the database, breadth-first.
std::vector<std::string> Profiles(int db) {
  std::vector<std::string> out, queue{""};
  char name[NIMB_MAX_PATH];
  for (size_t i = 0; i < queue.size(); ++i)
    for (int kind = NIMB_DB_GetFirstFolderMember(db, queue[i].c_str(), name); kind >= 0;
         kind = NIMB_DB_GetNextFolderMember(db, name))
      (kind == 0 ? out : queue).push_back(queue[i] + "\\" + name);
  return out;
}

void BM_SectionValuesOfEveryShippedProfile(benchmark::State& state) {
  const int db = NIMB_DB_Open(NIMB_SHIPPED_DB, 0);
  std::vector<int> handles;
  for (const std::string& p : Profiles(db)) {
    handles.push_back(NIMB_PRO_Create());
    NIMB_DB_GetProject(db, p.c_str(), handles.back());
  }
  NIMB_DB_Close(db);
  if (handles.empty()) state.SkipWithError("no shipped database");
  double values[24];
  for (auto _ : state) {
    for (int h : handles) {
      NIMB_PRO_Move(h, 0, 0);  // the walls changed: computed anew
      NIMBEXT_GetSectionValues(h, values);
      benchmark::DoNotOptimize(values[0]);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(handles.size()));
  for (int h : handles) NIMB_PRO_Delete(h);
}
BENCHMARK(BM_SectionValuesOfEveryShippedProfile)->Unit(benchmark::kMillisecond);

void BM_OpenAndListShippedDatabase(benchmark::State& state) {
  for (auto _ : state) {
    const int db = NIMB_DB_Open(NIMB_SHIPPED_DB, 0);
    benchmark::DoNotOptimize(Profiles(db).size());
    NIMB_DB_Close(db);
  }
}
BENCHMARK(BM_OpenAndListShippedDatabase)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
