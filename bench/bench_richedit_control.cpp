// The rich-edit control through its window ("RICHEDIT50W", headless): a character typed and taken back at the
// end and in the middle of documents of 1,000, 10,000 and 100,000 paragraphs with the re-layout (goal: under
// 1 ms, whatever the length), Enter in the middle, painting a screenful, and streaming 1 MB of RTF in and out.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/richeditctrl/richedit.h"
#include "platform/ui/uiplat.h"

namespace {

std::string Rtf(int paragraphs) {
  std::string rtf = R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\fcharset2 Symbol;}}{\colortbl ;\red7\green13\blue255;}\f0\fs20 )";
  for (int i = 0; i < paragraphs; ++i)
    rtf += "Absatz " + std::to_string(i) + R"( \cf1 q = 12,5 kN/m * l\super 2\nosupersub  / {\f1 s}\cf0  mit Text, )"
           R"(der an der Breite umbricht und weiterl\'e4uft\par )";
  rtf += "}";
  return rtf;
}

struct Source {
  const std::string* text;
  size_t pos = 0;
};

DWORD CALLBACK ReadSource(DWORD_PTR cookie, LPBYTE buf, LONG cb, LONG* done) {
  auto* s = reinterpret_cast<Source*>(cookie);
  const size_t n = std::min(static_cast<size_t>(cb), s->text->size() - s->pos);
  std::memcpy(buf, s->text->data() + s->pos, n);
  s->pos += n;
  *done = static_cast<LONG>(n);
  return 0;
}

DWORD CALLBACK WriteSink(DWORD_PTR cookie, LPBYTE buf, LONG cb, LONG* done) {
  reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(buf), static_cast<size_t>(cb));
  *done = cb;
  return 0;
}

LRESULT StreamIn(HWND h, const std::string& rtf) {
  Source s{&rtf};
  EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&s), 0, ReadSource};
  return SendMessage(h, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&es));
}

HWND NewControl() {
  ui::RegisterRichEditClass();
  HWND h = CreateWindowEx(0, MSFTEDIT_CLASS, "", WS_POPUP | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN,
                          0, 0, 720, 500, nullptr, nullptr, nullptr, nullptr);
  SendMessage(h, EM_EXLIMITTEXT, 0, 0x7FFFFFFF);  // as the document's control: no text limit
  SetFocus(h);
  return h;
}

// One control per document length, laid out and painted once.
HWND Control(int paragraphs) {
  static std::map<int, HWND> made;
  HWND& h = made[paragraphs];
  if (!h) {
    h = NewControl();
    StreamIn(h, Rtf(paragraphs));
    UpdateWindow(h);
  }
  return h;
}

LONG Length(HWND h) {
  GETTEXTLENGTHEX g{GTL_NUMCHARS, 1200};
  return static_cast<LONG>(SendMessage(h, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&g), 0));
}

// The caret at a fraction of the text (0: start, 1: end), then typing key and Backspace.
void TypeAndTakeBack(benchmark::State& state, double where, WPARAM key) {
  HWND h = Control(static_cast<int>(state.range(0)));
  const LONG at = static_cast<LONG>(Length(h) * where);
  SendMessage(h, EM_SETSEL, at, at);
  const LONG before = Length(h);
  SendMessage(h, WM_CHAR, key, 0);
  const bool typed = Length(h) == before + 1;
  SendMessage(h, WM_CHAR, VK_BACK, 0);
  if (!typed || Length(h) != before) state.SkipWithError("the key did not edit the text");
  for (auto _ : state) {
    SendMessage(h, WM_CHAR, key, 0);
    SendMessage(h, WM_CHAR, VK_BACK, 0);
  }
  state.SetItemsProcessed(2 * state.iterations());
}

void BM_TypeAtTheEnd(benchmark::State& state) { TypeAndTakeBack(state, 1.0, 'x'); }
BENCHMARK(BM_TypeAtTheEnd)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_TypeInTheMiddle(benchmark::State& state) { TypeAndTakeBack(state, 0.5, 'x'); }
BENCHMARK(BM_TypeInTheMiddle)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_EnterInTheMiddle(benchmark::State& state) { TypeAndTakeBack(state, 0.5, '\r'); }
BENCHMARK(BM_EnterInTheMiddle)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A screenful in the middle of 10,000 paragraphs painted by WM_PAINT into the window's surface.
void BM_PaintAScreenful(benchmark::State& state) {
  HWND h = Control(10000);
  const LONG at = Length(h) / 2;
  SendMessage(h, EM_SETSEL, at, at);
  SendMessage(h, EM_SCROLLCARET, 0, 0);
  for (auto _ : state) {
    InvalidateRect(h, nullptr, TRUE);
    UpdateWindow(h);
  }
}
BENCHMARK(BM_PaintAScreenful)->Unit(benchmark::kMillisecond);

const std::string& OneMegabyte() {
  static const std::string rtf = [] {
    int n = 1;
    while (Rtf(n).size() < (1u << 20)) n *= 2;
    int lo = n / 2, hi = n;  // the fewest paragraphs reaching 1 MB
    while (lo + 1 < hi) (Rtf((lo + hi) / 2).size() < (1u << 20) ? lo : hi) = (lo + hi) / 2;
    return Rtf(hi);
  }();
  return rtf;
}

void BM_StreamInOneMegabyte(benchmark::State& state) {
  static HWND h = NewControl();
  const std::string& rtf = OneMegabyte();
  for (auto _ : state) benchmark::DoNotOptimize(StreamIn(h, rtf));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(rtf.size()));
}
BENCHMARK(BM_StreamInOneMegabyte)->Unit(benchmark::kMillisecond);

void BM_StreamOutOneMegabyte(benchmark::State& state) {
  static HWND h = NewControl();
  StreamIn(h, OneMegabyte());
  size_t bytes = 0;
  for (auto _ : state) {
    std::string out;
    EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&out), 0, WriteSink};
    SendMessage(h, EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&es));
    bytes = out.size();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
  state.counters["rtf_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_StreamOutOneMegabyte)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
