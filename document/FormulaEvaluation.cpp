#include "document/FormulaEvaluation.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "document/DocumentFunctions.h"
#include "document/FormulaRewrite.h"
#include "document/QuvoSubData.h"
#include "document/RtfScan.h"
#include "document/detail/FormulaPass.h"
#include "document/detail/RtfText.h"
#include "formula/Double.h"
#include "formula/FormulaWarnings.h"
#include "platform/qxscript/qxscript.h"
#include "platform/win/winplat_numbers.h"

using rtfengine::View;

namespace {

CString Fixed(int digits, double value) {
  CString text;
  text.Format("%.*lf", digits, value);
  return text;
}

int Evaluate(CFormulaList& list, int i, int session, COrvanParser& scope, LPCTSTR prefix,
             const FormulaMarkSettings& settings, rtfengine::CSumSource& sums) {
  CFormula& formula = list[i];
  formula.error = COrvanParser::CParserWarning();
  // A cut text is marked with its cut and keeps its result field as it stands: nothing of it is evaluated,
  // and it defines nothing.
  if (formula.cut.code != 0) {
    formula.error = formula.cut;
    MarkFormulaRtf(formula, scope, settings);
    formula.result.Empty();  // what the field shows is no result (the formula overview, sums)
    return 1;
  }
  // A character the plain text cannot hold elsewhere (in the name) is the formula's error; its name is not
  // what the text shows, so it defines no variable.
  const CFormula::HeldOut* unreadable = nullptr;
  for (const CFormula::HeldOut& held : formula.heldOut) {
    if (held.unicode) {
      unreadable = &held;
      break;
    }
  }
  const bool readable = unreadable == nullptr;
  if (!readable && formula.kind >= CFormula::KIND_DEFINITION)
    formula.error = COrvanParser::CParserWarning(kFormulaBadCharacter,
                                                 formula_warning::BadUnicodeCharacter(unreadable->character).c_str());
  rtfengine::ApplyDocumentFunctions(list, i, session, scope, sums);
  CString key = formula.name;
  if (prefix) key.Format("%s\\%s", prefix, formula.name.GetString());

  switch (formula.kind) {
    case CFormula::KIND_DEFINITION: {
      CDouble value(0.0, &scope);
      value.SetText(formula.expression);
      const double first = value.GetValue();
      // An input value that the evaluator cannot read ("5,5,5", "#.##") keeps its text, and with it its
      // mark: a number written in its place would come from a part of it and read clean the next time.
      const bool keepText = formula.resultPos >= 0 && scope.GetWarningCount() > 0;
      if (readable) scope.SetVariable(key, formula.name, formula.unit, first);
      formula.result = keepText ? formula.expression : Fixed(formula.digits, value.GetValue());
      break;
    }
    case CFormula::KIND_CHECK:
    case CFormula::KIND_FULL: {
      CDouble value(0.0, &scope);
      value.SetText(formula.expression);
      const double v = value.GetValue();
      formula.result = Fixed(formula.digits, v);
      if (formula.kind == CFormula::KIND_FULL && readable) scope.SetVariable(key, formula.name, formula.unit, v);
      break;
    }
    default:
      return 1;
  }
  RewriteFormulaRtf(formula, formula.result, scope, settings);
  return 1;
}

void RunPass(CRtfChunkBuffer& buffer, COLORREF color, CFormulaList& list, int session, COrvanParser* parent,
             COrvanParser* scope, LPCTSTR prefix) {
  ScanFormulas(buffer, list, color);
  std::unique_ptr<COrvanParser> own;
  if (!scope) {
    own = std::make_unique<COrvanParser>();
    scope = own.get();
  }
  if (parent) scope->SetParent(parent);
  const FormulaMarkSettings settings = FormulaMarkSettings::Read();
  rtfengine::CSumSource sums(list);
  for (INT_PTR i = 0; i < list.GetSize(); ++i) {
    ParseFormula(list[i]);
    Evaluate(list, static_cast<int>(i), session, *scope, prefix, settings, sums);
  }
  RebuildFormulaText(buffer, list);
}

void PassHandler(CRtfChunkBuffer& text, COLORREF formulaColor, int session, COrvanParser& scope) {
  CFormulaList list;
  RunFormulaPass(text, formulaColor, list, session, nullptr, &scope, nullptr);
}

}  // namespace

int EvaluateFormula(CFormulaList& list, int i, int session, COrvanParser& scope, LPCTSTR prefix) {
  rtfengine::CSumSource sums(list);
  return Evaluate(list, i, session, scope, prefix, FormulaMarkSettings::Read(), sums);
}

int64_t CalculationStepBudget() { return qxscript::StepLimit() * kCalculationStepFactor; }

void RunFormulaPass(CRtfChunkBuffer& buffer, COLORREF color, CFormulaList& list, int session, COrvanParser* parent,
                    COrvanParser* scope, LPCTSTR prefix) {
  list.RemoveAll();
  if (buffer.GetBlockCount() != 1) return;
  const qxscript::StepBudget steps(session, CalculationStepBudget());
  RunPass(buffer, color, list, session, parent, scope, prefix);
}

void CalculateSubDocument(CRtfChunkBuffer& buffer, COLORREF color, CQuvoSubData& part) {
  if (!part.m_pOwner || buffer.GetBlockCount() != 1) return;
  // One budget for the hooks and every user function of the calculation (the pass keeps it).
  const qxscript::StepBudget steps(part.m_hSession, CalculationStepBudget());
  COrvanParser& scope = part.m_pOwner->GetModuleScope();
  scope.RemoveAll();
  part.RefreshImports(TRUE);
  part.ExecuteDocumentHook(HOOK_START_CALCULATION);
  CFormulaList list;
  RunFormulaPass(buffer, color, list, part.m_hSession, nullptr, &scope, nullptr);
  part.ExecuteDocumentHook(HOOK_END_CALCULATION);

  for (INT_PTR i = 0; i < part.m_exportValues.GetSize();) {
    CQuvoSubData::CVariableDef& exportValue = part.m_exportValues[i];
    CDouble value(0.0, &scope);
    value.SetText(exportValue.varName);
    exportValue.val = value.GetValue();
    if (scope.GetWarningCount() > 0)
      part.m_exportValues.RemoveAt(i);
    else
      ++i;
  }
}

FormulaSummary SummariseFormulas(const CRtfChunkBuffer& buffer, COLORREF color) {
  InitFormulaTables();
  FormulaSummary summary;
  CFormulaList list;
  ScanFormulas(buffer, list, color);
  const std::string_view text = rtfengine::DocumentText(buffer);
  bool wavy = false;  // the underline's state at the start of the next piece
  size_t scanned = 0;
  for (CFormula& formula : list) {
    const size_t start = std::min(static_cast<size_t>(std::max(formula.start, 0)), text.size());
    if (start >= scanned) {
      wavy = WavyBehind(text.substr(scanned, start - scanned), wavy);
      scanned = start;
    }
    const bool wavyBefore = wavy;
    const size_t end = std::min(static_cast<size_t>(std::max(formula.end, 0)), text.size());
    if (end >= scanned) {
      wavy = WavyBehind(text.substr(scanned, end - scanned), wavy);
      scanned = end;
    }
    if (ParseFormula(formula) < CFormula::KIND_DEFINITION && formula.cut.code == 0) continue;
    ++summary.formulas;
    if (ShowsWavyUnderline(formula, wavyBefore)) ++summary.errorMarks;
    if (HasUnmetCheck(formula)) ++summary.unmetChecks;
  }
  return summary;
}

void DocumentEngineStartup() {
  InitFormulaTables();
  SetFormulaPassHandler(PassHandler);
}

void DocumentEngineShutdown() { SetFormulaPassHandler(nullptr); }
