// The host's editing session on the desktop (a virtual X server when there is no display: the program starts
// itself again under xvfb-run), on a position of 1,000 formulas:
//  - start to the first painted window: the program table read, the position opened, the module's dialog made
//    and filled (the document calculated), the frame shown until its first paint is complete (goal: under
//    500 ms; the first iteration includes loading the module library);
//  - key press to repainted line: a key pressed and released through the X server's test extension, until
//    the paint that shows the changed line is complete (goal: under 16 ms).
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchHost.h"
#include "framework/ProgDB.h"
#include "host/DesktopBackend.h"
#include "host/EditSession.h"
#include "host/NewPosition.h"
#include "platform/win/pathmap.h"
#include "platform/win/winplat_modules.h"
#include "platform/win/winplat_msgbox.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Calculation sheet lines: a formula in the formula colour after a line of prose.
std::string Sheet(int formulas) {
  std::string text =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
      "{\\colortbl ;\\red7\\green13\\blue255;}\\pard\\f0\\fs20 \\cf1 s0 = 2,5 = 0.00 [m]\\cf0\\par ";
  for (int i = 1; i < formulas; ++i)
    text += "Feld " + std::to_string(i) + ", Spannweite aus dem vorigen Feld verl\\'e4ngert:\\par \\cf1 s" +
            std::to_string(i) + " = s" + std::to_string(i - 1) + " + 0,01 = 0.00 [m]\\cf0\\par ";
  return text + "}";
}

// A private folder with the position, the settings file of the process's own; the host's installation is
// the build's.
class Workspace : public benchhost::PrivateFolder {
 public:
  Workspace() : PrivateFolder("desktop") {
    winplat::SetMessageBoxEcho(false);
    winplat::SetMainModulePathForTests(winplat::ToWindowsPath(QUVO_INSTALL_DIR "/bin/tragon2005").c_str());
    const std::string sheet = path + "/Bench.rtf";
    FILE* f = std::fopen(sheet.c_str(), "wb");
    const std::string rtf = Sheet(1000);
    if (!f || std::fwrite(rtf.data(), 1, rtf.size(), f) != rtf.size() || std::fclose(f) != 0) std::abort();
    CProgDB table;
    const CProgDB::CProgEntry* program = table.FindEntry("Quvo", "");
    if (!program || MakeNewPosition(position, sheet, program->progVersion) == MadePosition::kNone) std::abort();
  }
  const std::string position = path + "/Bench.qxx";
};

Workspace& Work() {
  static Workspace work;
  return work;
}

// Pumps until a paint of a native window completes after `count`; false after two seconds without one.
bool PumpUntilPainted(EditSession& session, unsigned long count) {
  const auto limit = Clock::now() + std::chrono::seconds(2);
  while (DesktopBackendPaintCount() <= count) {
    if (Clock::now() > limit) return false;
    session.Pump(false);
  }
  return true;
}

// Opens the benchmark's position in the session and pumps until its window was painted; false (the
// benchmark skipped with the reason) when either fails.
bool OpenPainted(EditSession& session, benchmark::State& state) {
  const unsigned long painted = DesktopBackendPaintCount();
  std::string why;
  if (!session.Open(Work().position, &why)) {
    state.SkipWithError(why.c_str());
    return false;
  }
  if (!PumpUntilPainted(session, painted)) {
    state.SkipWithError("the window was not painted within 2 s");
    return false;
  }
  return true;
}

void BM_StartToFirstPaint(benchmark::State& state) {
  Work();  // the installation is set before the program table reads it
  for (auto _ : state) {
    const auto start = Clock::now();
    CProgDB table;
    EditSession session(table);
    if (!OpenPainted(session, state)) return;
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}
BENCHMARK(BM_StartToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The X server's test extension, loaded at run time (xdotool brings it): key events as a keyboard sends them.
class FakeKeyboard {
 public:
  FakeKeyboard() {
    void* x11 = dlopen("libX11.so.6", RTLD_NOW);
    void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
    if (!x11 || !xtst) return;
    auto open = reinterpret_cast<void* (*)(const char*)>(dlsym(x11, "XOpenDisplay"));
    auto keysym = reinterpret_cast<unsigned long (*)(const char*)>(dlsym(x11, "XStringToKeysym"));
    auto keycode = reinterpret_cast<unsigned char (*)(void*, unsigned long)>(dlsym(x11, "XKeysymToKeycode"));
    m_flush = reinterpret_cast<int (*)(void*)>(dlsym(x11, "XFlush"));
    m_fake = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(dlsym(xtst, "XTestFakeKeyEvent"));
    if (!open || !keysym || !keycode || !m_flush || !m_fake) return;
    m_display = open(nullptr);
    if (m_display) {
      m_a = keycode(m_display, keysym("a"));
      m_backspace = keycode(m_display, keysym("BackSpace"));
    }
  }
  bool Ready() const { return m_display && m_a && m_backspace; }
  void Press(bool backspace) {
    const unsigned key = backspace ? m_backspace : m_a;
    m_fake(m_display, key, 1, 0);
    m_fake(m_display, key, 0, 0);
    m_flush(m_display);
  }

 private:
  void* m_display = nullptr;
  int (*m_flush)(void*) = nullptr;
  int (*m_fake)(void*, unsigned, int, unsigned long) = nullptr;
  unsigned m_a = 0, m_backspace = 0;
};

// Gives the frame the keyboard focus of the X server (there is no window manager to do it).
bool FocusWindow(const std::string& title) {
  std::vector<std::string> args = {"xdotool", "search", "--sync", "--name", "^" + title + "$", "windowfocus", "--sync"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_KeyToRepaintedLine(benchmark::State& state) {
  Work();  // the installation is set before the program table reads it
  CProgDB table;
  EditSession session(table);
  if (!OpenPainted(session, state)) return;
  FakeKeyboard keyboard;
  if (!keyboard.Ready() || !FocusWindow("Bench.qxx - tragon2005")) {
    state.SkipWithError("no X test extension or the window could not get the focus");
    return;
  }
  bool backspace = false;
  for (auto _ : state) {
    const unsigned long painted = DesktopBackendPaintCount();
    const auto start = Clock::now();
    keyboard.Press(backspace);
    if (!PumpUntilPainted(session, painted)) {
      state.SkipWithError("no repaint within 2 s of a key press");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    backspace = !backspace;
  }
}
BENCHMARK(BM_KeyToRepaintedLine)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
  std::string why;
  if (!StartDesktopBackend(&why)) {
    // No display: the benchmark starts itself again on a virtual X server, once.
    if (!std::getenv("QUVO_BENCH_DESKTOP_XVFB")) {
      setenv("QUVO_BENCH_DESKTOP_XVFB", "1", 1);
      std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-s"),
                                 const_cast<char*>("-screen 0 1280x1024x24")};
      for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
      args.push_back(nullptr);
      execvp("xvfb-run", args.data());
    }
    std::fprintf(stderr, "bench_desktop: no desktop: %s\n", why.c_str());
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
