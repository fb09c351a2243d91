// The RTF formula engine on engineering documents (a paragraph of prose of about 100 bytes before every
// formula; formulas with numbers, references to earlier results, Symbol letters, units):
//  - ScanFormulas on a 10 MB document, next to the bound of finding every "\cf" of the same bytes with
//    memchr;
//  - CalculateSubDocument of documents with 100, 1,000 and 10,000 formulas (the cost must grow linearly);
//  - CalculateSubDocument of 12,500 formula lines in one formula-coloured run (one colour switch before them,
//    as the rich-text engine writes consecutive formula paragraphs) beside the same lines each followed by
//    black text: the block must cost at most twice as much.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/BenchDocument.h"
#include "document/FormulaEvaluation.h"
#include "document/QuvoSubData.h"
#include "document/RtfScan.h"
#include "formula/FormulaEngine.h"
#include "formula/OrvanParser.h"
#include "formula/VarDef.h"
#include "platform/win/winplat_registry.h"

namespace {

constexpr COLORREF kColor = RGB(7, 13, 255);

const char* const kHeader =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial;}"
    "{\\f1\\froman\\fprq2\\fcharset2{\\*\\panose 05050102010706020507}Symbol;}}\r\n"
    "{\\colortbl ;\\red7\\green13\\blue255;\\red0\\green0\\blue0;}\r\n"
    "{\\*\\generator Msftedit 5.41.21.2510;}\\viewkind4\\uc1\\pard\\lang1031\\f0\\fs20 ";

// A paragraph of prose and one formula, number i.
void AppendSection(std::string& text, int i) {
  char prose[256];
  std::snprintf(prose, sizeof prose,
                "\\pard\\f0\\fs20 Die St\\'fctze in Achse %d tr\\'e4gt die Deckenlast aus \\b Pos. 12\\b0 ; "
                "Eigengewicht nach DIN 1055-1.\\par\r\n",
                i);
  text += prose;
  char formula[160];
  const int previous = i - 1;
  switch (i % 4) {
    case 0:
      std::snprintf(formula, sizeof formula, "\\cf1 g%d = %d,5 * 0,24 = 0.00 [kN/m]\\cf0\\par\r\n", i, i % 50 + 1);
      break;
    case 1:
      std::snprintf(formula, sizeof formula, "\\cf1 q%d = g%d * 1,35 + 2 = 0.00 [kN/m]\\cf0\\par\r\n", i, previous);
      break;
    case 2:
      std::snprintf(formula, sizeof formula, "\\cf1\\f1 s\\f0 %d = q%d / 10 = #.## [N/mm\\'b2]\\cf0\\par\r\n", i,
                    previous);
      break;
    default:
      std::snprintf(formula, sizeof formula, "\\cf1 M%d = sigma%d * 5,0^2 / 8\\cf0\\par\r\n", i, previous);
      break;
  }
  text += formula;
}

std::string MakeDocument(int formulas, size_t minimumBytes = 0) {
  std::string text = kHeader;
  for (int i = 0; i < formulas || text.size() < minimumBytes; ++i) AppendSection(text, i);
  text += "}\r\n";
  return text;
}

void Fill(CRtfChunkBuffer& buffer, const std::string& text) {
  buffer.Clear();
  buffer.AppendCopy(text.c_str(), static_cast<int>(text.size()) + 1);
}

using benchdoc::Owner;
using benchdoc::PrivateRegistry;

void BM_ScanFormulas(benchmark::State& state) {
  const std::string text = MakeDocument(0, static_cast<size_t>(state.range(0)) << 20);
  CRtfChunkBuffer buffer;
  Fill(buffer, text);
  CFormulaList list;
  for (auto _ : state) {
    ScanFormulas(buffer, list, kColor);
    benchmark::DoNotOptimize(list.GetData());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  state.counters["formulas"] = static_cast<double>(list.GetSize());
}

// The bound: every "\cf" of the same bytes found with memchr.
void BM_MemchrColorWords(benchmark::State& state) {
  const std::string text = MakeDocument(0, static_cast<size_t>(state.range(0)) << 20);
  size_t found = 0;
  for (auto _ : state) {
    found = 0;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (const void* hit = std::memchr(p, '\\', static_cast<size_t>(end - p))) {
      const char* q = static_cast<const char*>(hit);
      if (end - q >= 3 && q[1] == 'c' && q[2] == 'f') ++found;
      p = q + 1;
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  state.counters["colour_words"] = static_cast<double>(found);
}

// Calculates the document once, then once per iteration (calculating a calculated document: every
// iteration does the same work).
void CalculateRepeatedly(benchmark::State& state, const std::string& text) {
  PrivateRegistry registry;
  FormulaEngineStartup();
  DocumentEngineStartup();
  {
    Owner owner;
    CQuvoSubData part;
    part.m_pOwner = &owner;
    Fill(part.m_rtfText, text);
    CalculateSubDocument(part.m_rtfText, kColor, part);
    for (auto _ : state) {
      CalculateSubDocument(part.m_rtfText, kColor, part);
      benchmark::DoNotOptimize(part.m_rtfText.GetBlock(0));
    }
    state.counters["bytes"] = static_cast<double>(part.m_rtfText.GetBlockSize(0));
  }
  DocumentEngineShutdown();
  FormulaEngineShutdown();
}

void BM_CalculateSubDocument(benchmark::State& state) {
  CalculateRepeatedly(state, MakeDocument(static_cast<int>(state.range(0))));
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// 12,500 formula lines: range(0) 1 in one formula-coloured run, 0 each in a run of its own behind black text.
void BM_FormulaLines(benchmark::State& state) {
  constexpr int kLines = 12500;
  const bool block = state.range(0) != 0;
  std::string text = kHeader;
  if (block) text += "\\cf1 ";
  char line[128];
  for (int i = 0; i < kLines; ++i) {
    std::snprintf(line, sizeof line, "a%d = %d,5 * 2 = 0.00 [kN]", i, i % 50);
    text += block ? "" : "\\cf1 ";
    text += line;
    text += block ? "\\par\r\n" : "\\cf0  Last\\par\r\n";
  }
  text += block ? "\\cf0}\r\n" : "}\r\n";
  CalculateRepeatedly(state, text);
  state.SetItemsProcessed(state.iterations() * kLines);
}

BENCHMARK(BM_ScanFormulas)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormulaLines)->ArgName("one_run")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemchrColorWords)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalculateSubDocument)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
