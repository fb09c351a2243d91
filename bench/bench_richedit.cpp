// The rich-text engine on calculation sheets of formula lines and tables (prose with umlauts, formula runs in
// the formula colour with Symbol letters, superscripts and error marks, a table row every tenth section):
//  - stream-in: ReadRtf of 1 MB and 10 MB in the engine's own profile (what the control reads back) and as a
//    word processor writes it (groups around every run, \loch and \hich, \uN letters);
//  - stream-out: WriteRtf of the same documents;
//  - find over 10 MB: a word that is not there (the whole text searched), case-insensitive and whole-word.
// Goals: 100 MB/s in, 200 MB/s out.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "platform/richedit/RichEditor.h"
#include "platform/richedit/RtfReader.h"
#include "platform/richedit/RtfWriter.h"

namespace {

const char kHeader[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman\\fcharset2 Symbol;}}\r\n"
    "{\\colortbl ;\\red7\\green13\\blue255;}\r\n\\viewkind4\\uc1\\pard\\f0\\fs20 ";

// Section i as the editor writes it: prose, three formula lines, and every tenth section a table row with a
// formula in its second cell.
void AppendSection(std::string& text, int i) {
  char section[1024];
  std::snprintf(section, sizeof section,
                "Die St\\'fctze in Achse %d tr\\'e4gt die Deckenlast aus \\b Pos. 12\\b0 ; Eigengewicht nach DIN "
                "1055-1, Nutzlast nach Kategorie A.\\par\r\n"
                "\\cf1 l%d = 4,5 = 4.50 [m]\\cf0  St\\'fctzweite\\par\r\n"
                "\\cf1\\f1 s\\f0 %d = 2*l%d = 9.00 [kN/m\\super 2\\nosupersub ]\\cf0  Spannung\\par\r\n"
                "\\cf1\\ulwave x%d = zz + 1 = 1.00[('zz' nicht definiert)]\\ulnone\\cf0\\par\r\n",
                i, i, i, i, i);
  text += section;
  if (i % 10 == 0) {
    std::snprintf(section, sizeof section,
                  "\\trowd\\trgaph70\\trleft0\\cellx3000\\cellx6000\\pard\\intbl Last %d\\cell\\cf1 q%d = 1,5 = "
                  "1.50 [kN/m]\\cf0\\cell\\row\r\n\\pard ",
                  i, i);
    text += section;
  }
}

// The same section as a word processor writes it: every run a group with its full format.
void AppendOfficeSection(std::string& text, int i) {
  char section[2048];
  std::snprintf(section, sizeof section,
                "\\pard\\plain \\s0\\ql\\ltrpar{\\hich\\af0\\loch\\cf0\\fs20\\lang1031\\f0\\loch Die St\\u252\\'fctze "
                "in Achse %d tr\\u228\\'e4gt die Deckenlast aus }{\\b\\hich\\af0\\loch\\f0 Pos. 12}{\\loch\\f0 ; "
                "Eigengewicht nach DIN 1055-1.}\r\n\\par \\pard\\plain \\s0\\ql{\\hich\\af0\\loch\\cf1\\fs20\\f0\\loch "
                "l%d = 4,5 = 4.50 [m]}{\\loch\\cf0\\f0  St\\u252\\'fctzweite}\r\n\\par \\pard\\plain \\s0\\ql{\\hich"
                "\\af1\\loch\\cf1\\fs20\\f1 s}{\\loch\\cf1\\f0 %d = 2*l%d = 9.00 [kN/m}{\\super\\cf1 2}{\\cf1 ]}\r\n"
                "\\par ",
                i, i, i, i);
  text += section;
}

std::string Sheet(size_t bytes, bool office) {
  std::string text = kHeader;
  for (int i = 1; text.size() < bytes; ++i) office ? AppendOfficeSection(text, i) : AppendSection(text, i);
  text += "Ende\\par\r\n}";
  return text;
}

// The document in the engine's profile, as the control streams it out: ~size bytes.
const std::string& Profile(size_t size) {
  static std::string one, ten;
  std::string& s = size < (5u << 20) ? one : ten;
  if (s.empty()) {
    s = richedit::WriteRtf(richedit::ReadRtf(Sheet(size, false), richedit::RichCharFormat(), richedit::kAlignLeft));
    s.pop_back();  // the stream's NUL
  }
  return s;
}

const std::string& Office(size_t size) {
  static std::string one, ten;
  std::string& s = size < (5u << 20) ? one : ten;
  if (s.empty()) s = Sheet(size, true);
  return s;
}

void StreamIn(benchmark::State& state, const std::string& rtf) {
  for (auto _ : state) {
    richedit::RichDocument doc = richedit::ReadRtf(rtf, richedit::RichCharFormat(), richedit::kAlignLeft);
    benchmark::DoNotOptimize(doc.paragraphs.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(rtf.size()));
  state.counters["paragraphs"] = static_cast<double>(
      richedit::ReadRtf(rtf, richedit::RichCharFormat(), richedit::kAlignLeft).paragraphs.size());
}

void BM_StreamInProfile(benchmark::State& state) { StreamIn(state, Profile(static_cast<size_t>(state.range(0)))); }
BENCHMARK(BM_StreamInProfile)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

void BM_StreamInOffice(benchmark::State& state) { StreamIn(state, Office(static_cast<size_t>(state.range(0)))); }
BENCHMARK(BM_StreamInOffice)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

void BM_StreamOut(benchmark::State& state) {
  const richedit::RichDocument doc = richedit::ReadRtf(Profile(static_cast<size_t>(state.range(0))),
                                                       richedit::RichCharFormat(), richedit::kAlignLeft);
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string rtf = richedit::WriteRtf(doc);
    bytes = rtf.size();
    benchmark::DoNotOptimize(rtf.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_StreamOut)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

// Find over the 10 MB document's text: a word that is not there, so the whole text is searched. Bytes
// processed are the text's characters.
void BM_Find(benchmark::State& state) {
  const richedit::RichEditor editor(
      richedit::ReadRtf(Profile(10 << 20), richedit::RichCharFormat(), richedit::kAlignLeft));
  richedit::RichFindOptions options;
  options.matchCase = state.range(0) != 0;
  options.wholeWord = state.range(1) != 0;
  const std::u32string what = U"Stahlbetonst\u00fctze";
  for (auto _ : state) benchmark::DoNotOptimize(editor.Find(what, 0, richedit::kRichEnd, options));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(editor.Document().Length()));
}
BENCHMARK(BM_Find)->ArgNames({"case", "word"})->Args({1, 0})->Args({0, 0})->Args({0, 1})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
