// The editor on a calculation sheet of 1,000 formulas (a line of prose before each; numbers, references to
// earlier results, units, results with two decimals), in a headless host window:
//  - F5: the text streamed out of the control, calculated, streamed back in with the work after insertion,
//    selection and zoom restored, the document stored (goal: under 50 ms);
//  - opening the editor on the sheet as the host's SetData does it (SyncDocument(FALSE): stream-in, the
//    owner's variables, the formula pass and the calculation; goal: under 100 ms);
//  - keeping the selection at its characters: the plain texts of a sheet before and after a calculation that
//    changed every result's length aligned, and a selection mapped (1,000 and 10,000 formulas; goal: a small
//    part of F5, growing with the text).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/BenchDocument.h"
#include "document/FormulaEvaluation.h"
#include "document/editor/QuvoSubDlg.h"
#include "document/editor/TextAlignment.h"
#include "formula/FormulaEngine.h"
#include "formula/VarDef.h"
#include "platform/win/winplat_registry.h"
#include "resources/EditorIds.h"
#include "resources/SuiteResources.h"

namespace {

std::string MakeSheet(int formulas) {
  std::string text =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
      "{\\f1\\froman\\fcharset2 Symbol;}}{\\colortbl ;\\red0\\green0\\blue0;\\red7\\green13\\blue255;}"
      "\\pard\\f0\\fs20 ";
  for (int i = 0; i < formulas; ++i) {
    char section[320];
    if (i % 2 == 0)
      std::snprintf(section, sizeof section,
                    "Deckenlast in Achse %d aus Eigengewicht und Ausbau:\\par "
                    "\\cf2 g%d = %d,5 * 0,24 + 1,2 = 0.00 [kN/m]\\cf0\\par ",
                    i, i, i % 40 + 1);
    else
      std::snprintf(section, sizeof section,
                    "Bemessungswert mit Teilsicherheitsbeiwert:\\par "
                    "\\cf2 q%d = g%d * 1,35 + 1,5 * 2,0 = 0.00 [kN/m]\\cf0\\par ",
                    i, i - 1);
    text += section;
  }
  return text + "}";
}

class CHost : public CWnd {
 public:
  BOOL Make() {
    return CreateEx(0, AfxRegisterWndClass(0), "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1000, 800, nullptr,
                    nullptr);
  }
};

// A registry file of the process's own, the engines started, and the editor in its host window on a
// document part; removed again at the end.
class Editor {
 public:
  Editor() {
    FormulaEngineStartup();
    DocumentEngineStartup();
    suiteres::RegisterSuiteResources();
    if (!m_host.Make()) std::abort();
    m_part.m_pOwner = &m_owner;
    m_part.m_pEditor = &m_editor;
    m_editor.m_pSubData = &m_part;
    m_editor.m_bRestricted = FALSE;
    if (!m_editor.Create(IDD_QUVO_SUBDLG, &m_host)) std::abort();
    m_editor.MoveWindow(0, 0, 980, 760);
    m_editor.ShowWindow(SW_SHOW);
    if (!m_editor.GetDocumentCtrl().GetSafeHwnd()) std::abort();
  }
  ~Editor() {
    m_editor.DestroyWindow();
    m_host.DestroyWindow();
    DocumentEngineShutdown();
    FormulaEngineShutdown();
  }

  void Open(const std::string& sheet) {
    m_part.m_rtfText.Clear();
    m_part.m_rtfText.AppendCopy(sheet.c_str(), static_cast<int>(sheet.size()) + 1);
    m_editor.SyncDocument(FALSE);
  }

  benchdoc::PrivateRegistry m_registry;
  benchdoc::Owner m_owner;
  CQuvoSubData m_part;
  CHost m_host;
  CQuvoSubDlg m_editor;
};

void BM_EditorF5(benchmark::State& state) {
  Editor editor;
  const std::string sheet = MakeSheet(static_cast<int>(state.range(0)));
  editor.Open(sheet);  // calculates: every F5 calculates a calculated sheet and does the same work
  editor.m_editor.GetDocumentCtrl().SetSel(100, 120);
  for (auto _ : state) editor.m_editor.Calculate();
  const FormulaSummary summary = SummariseFormulas(editor.m_part.m_rtfText, kFormulaColor);
  state.counters["bytes"] = static_cast<double>(editor.m_part.m_rtfText.GetBlockSize(0));
  state.counters["formulas"] = summary.formulas;
  state.counters["error_marks"] = summary.errorMarks;
}

void BM_EditorOpen(benchmark::State& state) {
  Editor editor;
  const std::string sheet = MakeSheet(static_cast<int>(state.range(0)));
  for (auto _ : state) editor.Open(sheet);
}

// The sheet's plain text with every result written as given.
std::string PlainSheet(int formulas, const char* result) {
  std::string text;
  for (int i = 0; i < formulas; ++i) {
    char section[200];
    std::snprintf(section, sizeof section,
                  "Deckenlast in Achse %d aus Eigengewicht und Ausbau:\rg%d = %d,5 * 0,24 + 1,2 = %s [kN/m]\r", i, i,
                  i % 40 + 1, result);
    text += section;
  }
  return text;
}

void BM_SelectionAfterF5(benchmark::State& state) {
  const std::string before = PlainSheet(static_cast<int>(state.range(0)), "0.00");
  const std::string after = PlainSheet(static_cast<int>(state.range(0)), "12.75");
  const long start = static_cast<long>(before.size() / 2), end = start + 100;
  for (auto _ : state) {
    const CTextAlignment moved(before, after);
    benchmark::DoNotOptimize(moved.Map(start) + moved.Map(end));
  }
  state.counters["chars"] = static_cast<double>(before.size());
}

BENCHMARK(BM_EditorF5)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectionAfterF5)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorOpen)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
