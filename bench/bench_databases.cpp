// The engineering databases over the shipped data: the databases' part of the module's load sequence
// (material handler with both material databases, handle cache, catalogue loaded on first use), and the
// section values of every shipped profile, from the cache document and computed by the library.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "databases/DatabasesStartup.h"
#include "databases/MateHandler.h"
#include "databases/StdProfile.h"
#include "platform/velt/velt.h"
#include "platform/win/pathmap.h"
#include "platform/win/shlobj.h"
#include "platform/win/winplat.h"
#include "platform/win/winplat_msgbox.h"

namespace fs = std::filesystem;

namespace {

// An installation of the shipped databases in a private folder: root/bin/host is the host program, so the
// installation root (and, without the common data folder, the data folder) is root. withCache: the profile
// cache document beside the profile database.
class Installation {
 public:
  explicit Installation(bool withCache) {
    char pattern[] = "/tmp/quvo-bench-db-XXXXXX";
    root_ = mkdtemp(pattern);
    fs::create_directories(root_ / "bin");
    fs::path shipped = fs::path(NIMB_SHIPPED_DB).parent_path();
    fs::path source = fs::path(QUVO_SOURCE_DIR) / "resources" / "databases";
    fs::copy_file(source / "material.dat", root_ / "material.dat");
    fs::copy_file(source / "user.material.dat", root_ / "user.material.dat");
    fs::copy_file(shipped / "profil.nbw", root_ / "profil.nbw");
    if (withCache) fs::copy_file(shipped / "profil.v2.nbb", root_ / "profil.v2.nbb");
    std::string registry = (root_ / "registry.reg").string();
    setenv("QUVO_REGISTRY_FILE", registry.c_str(), 1);
    winplat::ResetRegistryForTests(registry.c_str());
    winplat::SetMainModulePathForTests(winplat::ToWindowsPath((root_ / "bin" / "host").string()).c_str());
    winplat::SetSpecialFolderForTests(CSIDL_COMMON_APPDATA, winplat::ToWindowsPath(root_.string()).c_str());
    winplat::SetSpecialFolderForTests(CSIDL_APPDATA, winplat::ToWindowsPath(root_.string()).c_str());
    winplat::SetMessageBoxEcho(false);
    VELT_RegisterModule();
  }
  ~Installation() {
    DatabasesShutdown();
    fs::remove_all(root_);
  }
  void TruncateLog() const { fs::remove(root_ / "startup.log"); }

 private:
  fs::path root_;
};

// What the module does at load and what the import dialog's first opening adds: both material databases
// opened, the catalogue read, the material tree's top level and every series with its profile names listed.
void BM_DatabaseLoadSequence(benchmark::State& state) {
  Installation installation(true);
  for (auto _ : state) {
    DatabasesStartup();
    g_StdProfile->EnsureLoaded();
    CStringArray kategorien, series, names;
    g_MateHandler->GetKategorien(kategorien);
    g_StdProfile->GetSeriesNames(series);
    for (INT_PTR s = 0; s < series.GetSize(); ++s) g_StdProfile->GetProfileNames(series[s], names, -1);
    benchmark::DoNotOptimize(names.GetSize());
    DatabasesShutdown();
    state.PauseTiming();
    installation.TruncateLog();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DatabaseLoadSequence)->Unit(benchmark::kMillisecond);

// Section records of every shipped profile, after a fresh catalogue load; arg 1 with the cache document,
// 0 computed by the cross-section library.
void BM_SectionValuesOfEveryProfile(benchmark::State& state) {
  Installation installation(state.range(0) != 0);
  DatabasesStartup();
  int profiles = 0;
  for (auto _ : state) {
    g_StdProfile->Unload();
    g_StdProfile->EnsureLoaded();
    profiles = 0;
    for (int s = 0; s < g_StdProfile->GetSeriesCount(); ++s) {
      for (int p = 0, n = g_StdProfile->GetProfileCount(s); p < n; ++p) {
        NIMBdefGqs gqs{};
        g_StdProfile->GetProfileData(s, p, &gqs, nullptr, nullptr);
        benchmark::DoNotOptimize(gqs.A);
        ++profiles;
      }
    }
    state.PauseTiming();
    installation.TruncateLog();
    state.ResumeTiming();
  }
  state.counters["profiles"] = profiles;
}
BENCHMARK(BM_SectionValuesOfEveryProfile)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The value table (through the profile calculator) of every shipped profile.
void BM_ValueTableOfEveryProfile(benchmark::State& state) {
  Installation installation(true);
  DatabasesStartup();
  g_StdProfile->EnsureLoaded();
  for (auto _ : state) {
    for (int s = 0; s < g_StdProfile->GetSeriesCount(); ++s) {
      for (int p = 0, n = g_StdProfile->GetProfileCount(s); p < n; ++p) {
        CStringArray labels, symbols, units;
        std::vector<double> values;
        g_StdProfile->GetValueTable(s, p, labels, symbols, values, units);
        benchmark::DoNotOptimize(values.data());
      }
    }
  }
}
BENCHMARK(BM_ValueTableOfEveryProfile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
