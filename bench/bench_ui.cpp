// The window layer: messages through the queue and the pre-translation chain (plain and through the class
// library's message maps), creating and destroying a dialog of 50 controls, rendering it to PNG.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "platform/mfc/AfxWin.h"
#include "platform/ui/uiplat.h"

namespace {

LRESULT CountingProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  static volatile long count = 0;
  if (msg == WM_USER) {
    count = count + 1;
    return 0;
  }
  return DefWindowProc(h, msg, wp, lp);
}

BOOL PassThrough(MSG* m) { return m->message == WM_USER + 1; }

void RegisterFiftyControlDialog() {
  std::string rc = "950 DIALOGEX 0, 0, 400, 300\nSTYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION\nCAPTION \"Bench\"\n"
                   "FONT 8, \"MS Sans Serif\"\nBEGIN\n";
  for (int i = 0; i < 50; ++i) {
    const int x = 5 + (i % 5) * 78, y = 5 + (i / 5) * 28;
    const char* kinds[] = {"LTEXT \"Text %d\",%d,%d,%d,70,10", "EDITTEXT %d,%d,%d,70,12",
                           "AUTOCHECKBOX \"Check %d\",%d,%d,%d,70,10", "PUSHBUTTON \"Button %d\",%d,%d,%d,70,14",
                           "COMBOBOX %d,%d,%d,70,60,CBS_DROPDOWN"};
    char line[128];
    const int kind = i % 5;
    if (kind == 1 || kind == 4)
      snprintf(line, sizeof(line), kinds[kind], 1000 + i, x, y);
    else
      snprintf(line, sizeof(line), kinds[kind], i, 1000 + i, x, y);
    rc += std::string("  ") + line + "\n";
  }
  rc += "END\n";
  ui::ResourceSet set;
  std::string err;
  if (!ui::ParseResourceScript(rc, set, err)) fprintf(stderr, "%s\n", err.c_str());
  ui::RegisterResourceSet(set);
}

void BM_QueueAndPreTranslate(benchmark::State& state) {
  WNDCLASS wc{};
  wc.lpfnWndProc = CountingProc;
  wc.lpszClassName = "BenchCounter";
  RegisterClass(&wc);
  HWND h = CreateWindowEx(0, "BenchCounter", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ui::SetPreTranslateHook(PassThrough);
  for (auto _ : state) {
    for (int i = 0; i < 1000000; ++i) {
      PostMessage(h, WM_USER, 0, 0);
      if ((i & 1023) == 1023) ui::PumpMessages(2000);
    }
    ui::PumpMessages(2000000);
  }
  ui::SetPreTranslateHook(nullptr);
  DestroyWindow(h);
  state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_QueueAndPreTranslate)->Unit(benchmark::kMillisecond);

// A class-library window whose message map takes a command and a user message: every message goes through the
// class library's pre-translation chain, its window procedure and a map look-up.
class CBenchWnd : public CWnd {
 public:
  long count = 0;

 protected:
  afx_msg LRESULT OnUser(WPARAM, LPARAM) {
    ++count;
    return 0;
  }
  afx_msg void OnCommand5() { ++count; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBenchWnd, CWnd)
  ON_MESSAGE(WM_USER, OnUser)
  ON_COMMAND(5, OnCommand5)
END_MESSAGE_MAP()

void BM_MessageMapDispatch(benchmark::State& state) {
  CBenchWnd wnd;
  wnd.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
  for (auto _ : state) {
    for (int i = 0; i < 1000000; ++i) {
      if (i & 1) PostMessage(wnd, WM_USER, 0, 0);
      else PostMessage(wnd, WM_COMMAND, 5, 0);
      if ((i & 1023) == 1023) ui::PumpMessages(2000);
    }
    ui::PumpMessages(2000000);
  }
  wnd.DestroyWindow();
  state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_MessageMapDispatch)->Unit(benchmark::kMillisecond);

void BM_CreateDestroyDialog50(benchmark::State& state) {
  RegisterFiftyControlDialog();
  for (auto _ : state) {
    HWND dlg = CreateDialogParam(nullptr, MAKEINTRESOURCE(950), nullptr, nullptr, 0);
    benchmark::DoNotOptimize(dlg);
    DestroyWindow(dlg);
  }
}
BENCHMARK(BM_CreateDestroyDialog50)->Unit(benchmark::kMicrosecond);

void BM_RenderDialog50ToPng(benchmark::State& state) {
  RegisterFiftyControlDialog();
  HWND dlg = CreateDialogParam(nullptr, MAKEINTRESOURCE(950), nullptr, nullptr, 0);
  const std::string path = "/tmp/bench_ui_dialog.png";
  for (auto _ : state) benchmark::DoNotOptimize(ui::RenderWindowToPng(dlg, path));
  DestroyWindow(dlg);
  std::remove(path.c_str());
}
BENCHMARK(BM_RenderDialog50ToPng)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
