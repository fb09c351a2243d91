#include "document/FormulaEvaluation.h"

#include <algorithm>
#include <memory>
#include <optional>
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

// The result text of a value with the decimals (as "%.*lf" writes it); the text keeps its storage.
void SetFixed(CString& text, int digits, double value) {
  const winplat::FixedText fixed(value, digits);
  text.SetString(fixed.view().data(), static_cast<int>(fixed.view().size()));
}

// Evaluates the record that follows the records of the sums.
int Evaluate(CFormula& formula, int session, COrvanParser& scope, LPCTSTR prefix, const FormulaMarkSettings& settings,
             rtfengine::CSumSource& sums) {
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
  rtfengine::ApplyDocumentFunctions(formula, session, scope, sums);
  CString key = formula.name;
  if (prefix) key.Format("%s\\%s", prefix, formula.name.GetString());
  // The field's length in the plain text, which the new result takes.
  const int field = formula.kind == CFormula::KIND_DEFINITION ? formula.expression.GetLength()
                                                               : formula.result.GetLength();

  switch (formula.kind) {
    case CFormula::KIND_DEFINITION: {
      CDouble value(0.0, &scope);
      value.SetText(formula.expression);
      const double first = value.GetValue();
      // An input value that the evaluator cannot read ("5,5,5", "#.##") keeps its text, and with it its
      // mark: a number written in its place would come from a part of it and read clean the next time.
      const bool keepText = formula.resultPos >= 0 && scope.GetWarningCount() > 0;
      if (readable) scope.SetVariable(key, formula.name, formula.unit, first);
      if (keepText)
        formula.result = formula.expression;
      else
        SetFixed(formula.result, formula.digits, value.GetValue());
      break;
    }
    case CFormula::KIND_CHECK:
    case CFormula::KIND_FULL: {
      CDouble value(0.0, &scope);
      value.SetText(formula.expression);
      const double v = value.GetValue();
      SetFixed(formula.result, formula.digits, v);
      if (formula.kind == CFormula::KIND_FULL && readable) scope.SetVariable(key, formula.name, formula.unit, v);
      break;
    }
    default:
      return 1;
  }
  // A result that would make the text longer than a formula is read keeps the field as it stands, marked:
  // written, it would leave a text that is no formula the next time.
  if (formula.resultPos >= 0 && formula.plainText.GetLength() - field + formula.result.GetLength() > kMaxFormulaText) {
    if (formula.error.code == 0)
      formula.error = COrvanParser::CParserWarning(kFormulaBadNumber, formula_warning::kResultTooLong.data());
    MarkFormulaRtf(formula, scope, settings);
    return 1;
  }
  RewriteFormulaRtf(formula, formula.result, scope, settings);
  return 1;
}

// What SummariseFormulas counts, record by record in text order.
class FormulaCounter {
 public:
  // The record, parsed, and the text in front of it since the record before.
  void Count(std::string_view between, const CFormula& formula) {
    m_wavy = WavyBehind(between, m_wavy);
    const bool wavyBefore = m_wavy;
    m_wavy = WavyBehind(rtfengine::View(formula.rtfText), m_wavy);
    if (formula.kind < CFormula::KIND_DEFINITION && formula.cut.code == 0) return;
    ++m_summary.formulas;
    if (ShowsWavyUnderline(formula, wavyBefore)) ++m_summary.errorMarks;
    if (!m_unmet) m_unmet.emplace();
    if (m_unmet->In(formula)) ++m_summary.unmetChecks;
  }
  const FormulaSummary& Summary() const { return m_summary; }

 private:
  bool m_wavy = false;  // the underline's state at the start of the next piece
  FormulaSummary m_summary;
  std::optional<CUnmetCheckMarks> m_unmet;  // read at the first formula
};

// The scope of a pass: the given one, else one of its own; the parent, when given, becomes its parent.
class PassScope {
 public:
  PassScope(COrvanParser* parent, COrvanParser* scope) : m_scope(scope) {
    if (!m_scope) {
      m_own = std::make_unique<COrvanParser>();
      m_scope = m_own.get();
    }
    if (parent) m_scope->SetParent(parent);
  }
  COrvanParser& operator*() const { return *m_scope; }

 private:
  std::unique_ptr<COrvanParser> m_own;
  COrvanParser* m_scope;
};

void RunPass(CRtfChunkBuffer& buffer, COLORREF color, CFormulaList& list, int session, COrvanParser* parent,
             COrvanParser* scope, LPCTSTR prefix) {
  ScanFormulas(buffer, list, color);
  const PassScope passScope(parent, scope);
  const FormulaMarkSettings settings = FormulaMarkSettings::Read();
  rtfengine::CSumSource sums;
  for (CFormula& formula : list) {
    ParseFormula(formula);
    Evaluate(formula, session, *passScope, prefix, settings, sums);
    sums.Add(formula);
  }
  RebuildFormulaText(buffer, list);
}

// The pass without a list; with `counted`, the records are also counted as they are written.
void PassWithoutList(CRtfChunkBuffer& buffer, COLORREF color, int session, COrvanParser& scope,
                     std::optional<FormulaSummary>* counted) {
  if (counted) counted->reset();
  if (buffer.GetBlockCount() != 1) return;
  const qxscript::StepBudget steps(session, CalculationStepBudget());
  const FormulaMarkSettings settings = FormulaMarkSettings::Read();
  rtfengine::CSumSource sums;
  const std::string_view text = rtfengine::DocumentText(buffer);
  // Most results take the room of the field they replace.
  rtfengine::CFormulaTextWriter writer(text, text.size() + text.size() / 8);
  FormulaCounter counter;
  size_t position = 0;  // behind the last record put, in the old text
  // Each record is evaluated and written as the scan hands it on; written, it reads as the formula it was
  // read as, so it is counted as it was read.
  ScanFormulas(buffer, color, [&](CFormula& formula) {
    ParseFormula(formula);
    Evaluate(formula, session, scope, nullptr, settings, sums);
    sums.Add(formula);
    const size_t start = static_cast<size_t>(std::max(formula.start, 0));
    if (writer.Put(formula) && counted) {
      counter.Count(text.substr(position, start - position), formula);
      position = static_cast<size_t>(formula.end);
    }
    return true;
  });
  // The counts stand for the new text only when the buffer holds it.
  if (writer.Finish(buffer) && counted) *counted = counter.Summary();
}

void PassHandler(CRtfChunkBuffer& text, COLORREF formulaColor, int session, COrvanParser& scope) {
  RunFormulaPass(text, formulaColor, session, scope);
}

}  // namespace

int EvaluateFormula(CFormulaList& list, int i, int session, COrvanParser& scope, LPCTSTR prefix) {
  rtfengine::CSumSource sums(list, i);
  return Evaluate(list[i], session, scope, prefix, FormulaMarkSettings::Read(), sums);
}

int64_t CalculationStepBudget() { return qxscript::StepLimit() * kCalculationStepFactor; }

void RunFormulaPass(CRtfChunkBuffer& buffer, COLORREF color, CFormulaList& list, int session, COrvanParser* parent,
                    COrvanParser* scope, LPCTSTR prefix) {
  list.RemoveAll();
  if (buffer.GetBlockCount() != 1) return;
  const qxscript::StepBudget steps(session, CalculationStepBudget());
  RunPass(buffer, color, list, session, parent, scope, prefix);
}

void RunFormulaPass(CRtfChunkBuffer& buffer, COLORREF color, int session, COrvanParser& scope) {
  PassWithoutList(buffer, color, session, scope, nullptr);
}

std::optional<FormulaSummary> RunCountingPass(CRtfChunkBuffer& buffer, COLORREF color, int session,
                                              COrvanParser& scope) {
  std::optional<FormulaSummary> counted;
  PassWithoutList(buffer, color, session, scope, &counted);
  return counted;
}

std::optional<FormulaSummary> CalculateSubDocument(CRtfChunkBuffer& buffer, COLORREF color, CQuvoSubData& part) {
  std::optional<FormulaSummary> counted;
  if (!part.m_pOwner || buffer.GetBlockCount() != 1) return counted;
  // One budget for the hooks and every user function of the calculation (the pass keeps it).
  const qxscript::StepBudget steps(part.m_hSession, CalculationStepBudget());
  COrvanParser& scope = part.m_pOwner->GetModuleScope();
  scope.RemoveAll();
  part.RefreshImports(TRUE);
  part.ExecuteDocumentHook(HOOK_START_CALCULATION);
  counted = RunCountingPass(buffer, color, part.m_hSession, scope);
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
  return counted;
}

FormulaSummary SummariseFormulas(const CRtfChunkBuffer& buffer, COLORREF color) {
  FormulaCounter counter;
  const std::string_view text = rtfengine::DocumentText(buffer);
  size_t position = 0;
  ScanFormulas(buffer, color, [&](CFormula& formula) {
    // The scan's records follow one another, each with its piece as its RTF text.
    const size_t start = std::min(static_cast<size_t>(std::max(formula.start, 0)), text.size());
    const std::string_view between = start >= position ? text.substr(position, start - position) : std::string_view();
    position = std::max(position, std::min(static_cast<size_t>(std::max(formula.end, 0)), text.size()));
    ParseFormula(formula);
    counter.Count(between, formula);
    return true;
  });
  return counter.Summary();
}

BOOL HoldsFormula(const CRtfChunkBuffer& buffer, COLORREF color) {
  BOOL found = FALSE;
  ScanFormulas(buffer, color, [&found](CFormula& formula) {
    found = ParseFormula(formula) >= CFormula::KIND_DEFINITION || formula.cut.code != 0;
    return !found;
  });
  return found;
}

void DocumentEngineStartup() {
  InitFormulaTables();
  SetFormulaPassHandler(PassHandler);
}

void DocumentEngineShutdown() { SetFormulaPassHandler(nullptr); }
