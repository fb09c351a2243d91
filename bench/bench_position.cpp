// Starting and calculating: the module's load sequence, the host program on the shipped example project
// (process start included); a position read, calculated, written and saved through the module library's
// calcFunc (with and without the printable output), and a project of positions through the host program in
// one process. Runs in the build's installation (install/bin) with a settings file of its own.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchHost.h"
#include "framework/DlgQuvoApp.h"
#include "framework/InterfaceProtocol.h"
#include "framework/QuvoData.h"
#include "platform/win/libloaderapi.h"
#include "platform/win/pathmap.h"
#include "platform/win/winplat_modules.h"
#include "platform/win/winplat_msgbox.h"

namespace {

typedef int (*CalcFunc)(int, int);

const std::string kHeader =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial;}"
    "{\\f1\\froman\\fprq2\\fcharset2 Symbol;}}\r\n{\\colortbl ;\\red7\\green13\\blue255;}\r\n"
    "{\\*\\generator Msftedit 5.41.21.2510;}\\viewkind4\\uc1\\pard\\lang1031\\f0\\fs20 ";

// A sheet of n formulas, each in a line of typical engineering prose (about 100 bytes).
std::string Sheet(int n) {
  std::string text = kHeader + "\\cf1 a0 = 1,5 = 0.00 [kN/m]\\cf0\\par\r\n";
  for (int i = 1; i < n; ++i) {
    text += "Lastanteil aus Ausbau und Trennw\\'e4nden nach Abschnitt " + std::to_string(i) + ", charakteristisch: ";
    text += "\\cf1 a" + std::to_string(i) + " = a" + std::to_string(i - 1) + "*1,001 + 0,5 = 0.00 [kN/m]\\cf0\\par\r\n";
  }
  return text + "}\r\n";
}

// A private folder for the positions and the settings file, removed at the end; the module runs as the
// installed host's.
class BenchRoot {
 public:
  BenchRoot() {
    std::filesystem::create_directories(path);
    setenv("QUVO_REGISTRY_FILE", (path + "/registry.reg").c_str(), 1);
    winplat::SetMessageBoxEcho(false);
    winplat::SetMainModulePathForTests(winplat::ToWindowsPath(QUVO_INSTALL_DIR "/bin/tragon2005").c_str());
  }
  ~BenchRoot() { std::filesystem::remove_all(path); }
  BenchRoot(const BenchRoot&) = delete;
  BenchRoot& operator=(const BenchRoot&) = delete;

  const std::string path =
      std::filesystem::temp_directory_path() / ("quvo-bench-position-" + std::to_string(getpid()));
};

const std::string& BenchFolder() {
  static BenchRoot root;
  return root.path;
}

// The load sequence and the unload, as a host's loading and unloading of the module library runs them (the
// first round creates the settings keys; the later ones find them). Registered first: it needs the module
// not loaded.
void BM_LoadSequence(benchmark::State& state) {
  BenchFolder();
  if (IsModuleLoaded()) {
    state.SkipWithError("the module is loaded already");
    return;
  }
  for (auto _ : state) {
    ModuleLoad();
    ModuleUnload();
  }
}
BENCHMARK(BM_LoadSequence)->Unit(benchmark::kMillisecond);

// Runs the host program on copies of the files; false when it could not be started or failed.
bool RunHost(const std::vector<std::string>& args) { return benchhost::RunHost(args) == 0; }

// The host program on the shipped example project (three positions, one taking over the loads of another),
// with output: process and library start, load sequence, calculation. Each run gets fresh copies.
void BM_HostExampleProject(benchmark::State& state) {
  const std::string folder = BenchFolder() + "/example";
  std::filesystem::create_directories(folder);
  const char* names[] = {"Beam.qxx", "Column.qxx", "Slab.qxx"};
  std::vector<std::string> args = {"--output"};
  for (const char* name : names) args.push_back(folder + "/" + name);
  const auto copy = [&] {
    for (const char* name : names)
      std::filesystem::copy_file(std::string(QUVO_SOURCE_DIR "/examples/project/") + name, folder + "/" + name,
                                 std::filesystem::copy_options::overwrite_existing);
  };
  copy();
  RunHost(args);  // creates the settings keys, as the first run on a machine does
  for (auto _ : state) {
    state.PauseTiming();
    copy();
    state.ResumeTiming();
    if (!RunHost(args)) {
      state.SkipWithError("the host program failed");
      break;
    }
  }
}
BENCHMARK(BM_HostExampleProject)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

struct Installation {
  std::string root = BenchFolder();
  HMODULE module = nullptr;
  CalcFunc calc = nullptr;

  Installation() {
    module = LoadLibrary("DlgQuvo.dll");
    calc = module ? reinterpret_cast<CalcFunc>(GetProcAddress(module, "calcFunc")) : nullptr;
  }
  ~Installation() {
    if (module) FreeLibrary(module);
  }
  Installation(const Installation&) = delete;
  Installation& operator=(const Installation&) = delete;

  std::string Write(const std::string& name, int formulas) { return Write(name, Sheet(formulas), ""); }

  std::string Write(const std::string& name, const std::string& sheet, const char* script) {
    const std::string path = root + "/" + name;
    HQXDOC doc = QXDOM_CreateDoc("");
    {
      CQuvoData data;
      data.m_hDoc = doc;
      data.m_strProgName = "Quvo";
      data.m_dVersion = 2.1;
      data.m_subData.m_sScript = script;
      data.m_subData.m_rtfText.AppendCopy(sheet.c_str(), static_cast<int>(sheet.size()) + 1);
      data.m_subData.m_bIsEmpty = FALSE;
      data.WriteDoc(doc);
    }
    QXDOM_SaveDocAs(doc, winplat::ToWindowsPath(path).c_str());
    QXDOM_CloseDoc(doc);
    return path;
  }
};

Installation& Install() {
  static Installation installation;
  return installation;
}

void CalcPosition(benchmark::State& state, int output, const std::string& path) {
  Installation& inst = Install();
  const std::string win = winplat::ToWindowsPath(path);
  for (auto _ : state) {
    HQXDOC doc = QXDOM_OpenDoc(win.c_str());
    benchmark::DoNotOptimize(inst.calc(DocumentValue(doc), output));
    QXDOM_SaveDoc(doc);
    QXDOM_CloseDoc(doc);
  }
}

void CalcSheet(benchmark::State& state, int output) {
  if (!Install().calc) {
    state.SkipWithError("the module library is not installed");
    return;
  }
  const int formulas = static_cast<int>(state.range(0));
  CalcPosition(state, output, Install().Write("P" + std::to_string(formulas) + ".qxx", formulas));
  state.SetComplexityN(formulas);
  state.SetItemsProcessed(state.iterations() * formulas);
}

void BM_CalcFunc(benchmark::State& state) { CalcSheet(state, 0); }
void BM_CalcFuncWithOutput(benchmark::State& state) { CalcSheet(state, 1); }
BENCHMARK(BM_CalcFunc)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_CalcFuncWithOutput)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// A position of n formulas that each call a user function that never ends: the calculation's script steps
// are bounded as a whole, so the position takes as long as its step budget allows, however many formulas
// call the function.
void BM_CalcFuncRunawayScript(benchmark::State& state) {
  if (!Install().calc) {
    state.SkipWithError("the module library is not installed");
    return;
  }
  const int formulas = static_cast<int>(state.range(0));
  std::string sheet = kHeader + "\\cf1 ";
  for (int i = 0; i < formulas; ++i) sheet += "w" + std::to_string(i) + " = @Spin(1) = 0\\par\r\n";
  sheet += "\\cf0}\r\n";
  const char* script = "Function Spin(x)\r\n  Do: c = c + 1: Loop\r\nEnd Function\r\n";
  CalcPosition(state, 0, Install().Write("R" + std::to_string(formulas) + ".qxx", sheet, script));
}
BENCHMARK(BM_CalcFuncRunawayScript)->Arg(15)->Arg(150)->Unit(benchmark::kMillisecond)->Iterations(1);

// A project of n positions of 1,000 formulas, calculated with output by one run of the host program.
void BM_HostProject(benchmark::State& state) {
  Installation& inst = Install();
  const int positions = static_cast<int>(state.range(0));
  std::vector<std::string> args = {"--output"};
  for (int i = 0; i < positions; ++i) args.push_back(inst.Write("H" + std::to_string(i) + ".qxx", 1000));
  for (auto _ : state) {
    if (!RunHost(args)) {
      state.SkipWithError("the host program failed");
      break;
    }
  }
  state.SetComplexityN(positions);
  state.SetItemsProcessed(state.iterations() * positions);
}
BENCHMARK(BM_HostProject)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
