// The rich-text layout: laying out a document of 10,000 paragraphs, one changed paragraph re-laid out at the
// end, in the middle and at the start of it (goal: well under 1 ms, about the same wherever it is), painting
// a screenful and hit testing a point.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "platform/richedit/RtfReader.h"
#include "platform/ui/richeditctrl/richlayout.h"

namespace {

richedit::RichDocument Document(int paragraphs) {
  std::string rtf = R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\fcharset2 Symbol;}}{\colortbl ;\red7\green13\blue255;}\f0\fs20 )";
  for (int i = 0; i < paragraphs; ++i)
    rtf += "Absatz " + std::to_string(i) + R"( \cf1 q = 12,5 kN/m * l\super 2\nosupersub  / {\f1 s}\cf0  mit Text, )"
           R"(der an der Breite der Seite umbricht und eine zweite Zeile beginnt\par )";
  rtf += "}";
  richedit::RichCharFormat base;
  base.face = "Arial";
  return richedit::ReadRtf(rtf, base, richedit::kAlignLeft);
}

struct Laid {
  richedit::RichDocument doc = Document(10000);
  ui::RichLayout layout;
  Laid() {
    layout.SetDocument(&doc);
    layout.SetFormatRect(RECT{20, 5, 700, 500});
    layout.SetLineWidth(6000);
    layout.Layout();
  }
};

void BM_LayOutTenThousandParagraphs(benchmark::State& state) {
  Laid l;
  for (auto _ : state) l.layout.Layout();
  state.counters["lines"] = static_cast<double>(l.layout.LineCount());
}
BENCHMARK(BM_LayOutTenThousandParagraphs)->Unit(benchmark::kMillisecond);

// A character typed into one paragraph (at the end, in the middle, at the start of the document).
void BM_OneParagraphChanged(benchmark::State& state) {
  static Laid l;
  const size_t para = std::min(static_cast<size_t>(state.range(0)) * (l.doc.paragraphs.size() - 1) / 2,
                               l.doc.paragraphs.size() - 2);  // the last paragraph with text
  std::u32string& text = l.doc.paragraphs[para].runs.front().text;
  for (auto _ : state) {
    text.push_back(U'x');
    l.layout.Update(para, 1, 1);
    text.pop_back();
    l.layout.Update(para, 1, 1);
  }
  state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_OneParagraphChanged)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_PaintAScreenful(benchmark::State& state) {
  static Laid l;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(dc, 720, 500);
  HGDIOBJ old = SelectObject(dc, bmp);
  ui::RichPaintOptions options;
  const POINT scroll{0, l.layout.TotalHeight() / 2};
  for (auto _ : state) l.layout.Paint(dc, RECT{0, 0, 720, 500}, scroll, options);
  SelectObject(dc, old);
  DeleteObject(bmp);
  DeleteDC(dc);
}
BENCHMARK(BM_PaintAScreenful)->Unit(benchmark::kMillisecond);

void BM_PositionAtAPoint(benchmark::State& state) {
  static Laid l;
  const int height = l.layout.TotalHeight();
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(l.layout.PositionAt(POINT{30 + (i * 7) % 400, (i * 7919) % height}));
    ++i;
  }
}
BENCHMARK(BM_PositionAtAPoint);

}  // namespace

BENCHMARK_MAIN();
