// Starting and calculating: the module's load sequence; the host program started, and on the shipped example
// project (process start included, beside an empty program), and its PDF conversions; a position read,
// calculated, written and saved through the module library's calcFunc (with and without the printable
// output), and a project of positions through the host program in one process. Runs in the build's
// installation (install/bin) with a settings file of its own.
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
class BenchRoot : public benchhost::PrivateFolder {
 public:
  BenchRoot() : PrivateFolder("position") {
    winplat::SetMessageBoxEcho(false);
    winplat::SetMainModulePathForTests(winplat::ToWindowsPath(QUVO_INSTALL_DIR "/bin/tragon2005").c_str());
  }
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

// Runs the program (its path first) with its output thrown away; the seconds it took from the start to its
// end, negative when it could not be started or failed. *peakMb gets its peak resident memory.
double TimedRun(std::vector<std::string> args, double* peakMb = nullptr) {
  int status = -1;
  const double seconds = benchhost::Run(std::move(args), &status, peakMb);
  return status == 0 ? seconds : -1;
}

// Runs the host program on copies of the files; false when it could not be started or failed.
bool RunHost(std::vector<std::string> args) { return benchhost::RunHost(std::move(args)) == 0; }

// The host program with the arguments, and an empty program (/bin/true) started the same way right before it
// in every iteration: the iteration's time is the host's; "x_empty" is the ratio of the host's mean time to
// the empty program's, "maxrss_MB" the host's peak resident memory. `prepare` runs outside the timing.
template <class Prepare>
void HostBesideEmptyProgram(benchmark::State& state, const std::vector<std::string>& args, Prepare prepare) {
  double host = 0, empty = 0;
  double peakMb = 0;
  for (auto _ : state) {
    prepare();
    const double emptySeconds = TimedRun({"/bin/true"});
    const double hostSeconds = TimedRun(benchhost::HostCommand(args), &peakMb);
    if (emptySeconds < 0 || hostSeconds < 0) {
      state.SkipWithError("the host program failed");
      return;
    }
    state.SetIterationTime(hostSeconds);
    host += hostSeconds;
    empty += emptySeconds;
  }
  state.counters["x_empty"] = host / empty;
  state.counters["maxrss_MB"] = peakMb;
}

// Starting the host program and leaving it at once: what every call pays before any work.
void BM_HostHelp(benchmark::State& state) {
  HostBesideEmptyProgram(state, {"--help"}, [] {});
}
BENCHMARK(BM_HostHelp)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

// The shipped example project (three positions, one taking over the loads of another) in a private folder;
// each call gets fresh copies.
class ExampleProject {
 public:
  explicit ExampleProject(const std::string& folder) : folder_(folder) {
    std::filesystem::create_directories(folder_);
    Copy();
  }
  void Copy() const {
    for (const char* name : kNames)
      std::filesystem::copy_file(std::string(QUVO_SOURCE_DIR "/examples/project/") + name, folder_ + "/" + name,
                                 std::filesystem::copy_options::overwrite_existing);
  }
  std::vector<std::string> Files(size_t count = 3) const {
    std::vector<std::string> files;
    for (size_t i = 0; i < count; ++i) files.push_back(folder_ + "/" + kNames[i]);
    return files;
  }

 private:
  static constexpr const char* kNames[] = {"Beam.qxx", "Column.qxx", "Slab.qxx"};
  std::string folder_;
};

// The host program on the example project with output: process and library start, load sequence,
// calculation.
void BM_HostExampleProject(benchmark::State& state) {
  const ExampleProject project(BenchFolder() + "/example");
  std::vector<std::string> args = {"--output"};
  for (const std::string& file : project.Files()) args.push_back(file);
  RunHost(args);  // creates the settings keys, as the first run on a machine does
  HostBesideEmptyProgram(state, args, [&] { project.Copy(); });
}
BENCHMARK(BM_HostExampleProject)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

// --pdf on the first n positions of the example project: LibreOffice converts them all in one start, so three
// take little longer than one. Skipped without LibreOffice.
void BM_HostPdf(benchmark::State& state) {
  bool office = false;
  for (std::string path = std::getenv("PATH") ? std::getenv("PATH") : "", dir; !office && !path.empty();) {
    dir = path.substr(0, path.find(':'));
    path.erase(0, dir.size() + 1);
    office = ::access((dir + "/soffice").c_str(), X_OK) == 0;
  }
  if (!office) {
    state.SkipWithError("LibreOffice (soffice) is not installed");
    return;
  }
  const ExampleProject project(BenchFolder() + "/pdf");
  std::vector<std::string> args = {"--pdf"};
  for (const std::string& file : project.Files(static_cast<size_t>(state.range(0)))) args.push_back(file);
  for (auto _ : state) {
    state.PauseTiming();
    project.Copy();
    state.ResumeTiming();
    if (!RunHost(args)) {
      state.SkipWithError("the host program failed");
      break;
    }
  }
}
BENCHMARK(BM_HostPdf)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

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

// A sheet of n formula runs, each behind a line of prose, reading no other formula.
std::string RunsSheet(int n) {
  std::string text = kHeader;
  char line[160];
  for (int i = 0; i < n; ++i) {
    std::snprintf(line, sizeof line, "Last %d: \\cf1 q%d = %d,5 * 1,35 = 0.00 [kN/m]\\cf0\\par\r\n", i, i, i % 1000);
    text += line;
  }
  return text + "}\r\n";
}

// One position of 200,000 formula runs (about 9 MB of text), and one of 10^6 (the host's hostile-input case,
// which must end within seconds and bounded memory), calculated with output by the host program: its time,
// and its peak memory as "maxrss_MB". Every run calculates a fresh copy of the position as written.
void BM_HostFormulaRuns(benchmark::State& state) {
  Installation& inst = Install();
  const int formulas = static_cast<int>(state.range(0));
  const std::string written = inst.Write("Runs" + std::to_string(formulas) + ".qxx", RunsSheet(formulas), "");
  const std::string position = inst.root + "/Runs.qxx";
  const auto copy = [&] {
    std::filesystem::copy_file(written, position, std::filesystem::copy_options::overwrite_existing);
  };
  HostBesideEmptyProgram(state, {"--output", position}, copy);
  state.SetItemsProcessed(state.iterations() * formulas);
}
BENCHMARK(BM_HostFormulaRuns)->Arg(200000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_HostFormulaRuns)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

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
