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

const BYTE* Table(FormulaCharClass charClass) {
  InitFormulaTables();
  return GetFormulaCharTable(charClass);
}

bool Member(const BYTE* table, char c) { return table[static_cast<unsigned char>(c)] != 0; }

int LeadingRun(std::string_view text, const BYTE* table) {
  size_t i = 0;
  while (i < text.size() && Member(table, text[i])) ++i;
  return static_cast<int>(i);
}

int TrailingRun(std::string_view text, const BYTE* table) {
  size_t i = text.size();
  while (i > 0 && Member(table, text[i - 1])) --i;
  return static_cast<int>(text.size() - i);
}

// Where the result text stands in a formula's RTF: its first occurrence in the plain text at or behind the
// last "=" there; -1 when there is none. Control words or an earlier error mark may stand between its
// characters ("1\\ulwave 2" and "1[(...)]2" read "12"): the result reaches from its first to its last
// character, and what stands between goes with it. length tells the result's length in the RTF.
int FindResultPosition(const CString& rtf, const CString& result, int& length) {
  length = result.GetLength();
  if (result.IsEmpty()) return -1;
  const std::string_view s = View(rtf);
  const std::string_view wanted = View(result);
  std::vector<int> plain;
  std::string plainChars;
  int lastEquals = -1;
  rtfengine::WalkPlainText(s, [&](size_t offset, char c) {
    plain.push_back(static_cast<int>(offset));
    plainChars += c;
    if (c == '=') lastEquals = static_cast<int>(offset);
  });
  if (lastEquals < 0) return -1;
  for (size_t k = 0; k + wanted.size() <= plain.size(); ++k) {
    if (plain[k] < lastEquals || plainChars.compare(k, wanted.size(), wanted) != 0) continue;
    length = plain[k + wanted.size() - 1] + 1 - plain[k];
    return plain[k];
  }
  return -1;
}

void SetResultPlace(CFormula& formula, const CString& text) {
  int length = 0;
  formula.resultPos = FindResultPosition(formula.rtfText, text, length);
  formula.resultLength = length;
}

// Kind 3 from an expression and a result text (both already validated).
void SetCheck(CFormula& formula, const CString& expression, const CString& result) {
  formula.kind = CFormula::KIND_CHECK;
  formula.name.Empty();
  formula.expression = expression;
  formula.result = result;
  CString digits = result;
  formula.digits = GetResultDigits(digits);
  SetResultPlace(formula, formula.result);
}

CString Fixed(int digits, double value) {
  CString text;
  text.Format("%.*lf", digits, value);
  return text;
}

int Evaluate(CFormulaList& list, int i, int session, COrvanParser& scope, LPCTSTR prefix,
             const FormulaMarkSettings& settings, rtfengine::CSumSource& sums) {
  CFormula& formula = list[i];
  formula.error = COrvanParser::CParserWarning();
  // A character the plain text cannot hold is the formula's error; its name is not what the text shows, so
  // it defines no variable.
  const bool readable = formula.unreadable == 0;
  if (!readable && formula.kind >= CFormula::KIND_DEFINITION)
    formula.error = COrvanParser::CParserWarning(kFormulaBadCharacter,
                                                 formula_warning::BadUnicodeCharacter(formula.unreadable).c_str());
  rtfengine::ApplyDocumentFunctions(list, i, session, scope, sums);
  CString key = formula.name;
  if (prefix) key.Format("%s\\%s", prefix, formula.name.GetString());

  switch (formula.kind) {
    case CFormula::KIND_DEFINITION: {
      CDouble value(0.0, &scope);
      value.SetText(formula.expression);
      if (readable) scope.SetVariable(key, formula.name, formula.unit, value.GetValue());
      formula.result = Fixed(formula.digits, value.GetValue());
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

void ExtractClassRun(CString& text, const BYTE* table, BOOL fromEnd) {
  std::string_view s = View(text);
  if (!fromEnd) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    text = CString(s.substr(0, static_cast<size_t>(LeadingRun(s, table))));
  } else {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    text = CString(s.substr(s.size() - static_cast<size_t>(TrailingRun(s, table))));
  }
}

BOOL IsFormulaName(CString& text) {
  text.Trim();
  CString upper = text;
  upper.MakeUpper();
  if (upper.Find("SUMME") >= 0) return FALSE;
  const std::string_view s = View(text);
  const int leading = LeadingRun(s, Table(FORMULA_EXPRESSION_CHARS));
  const int trailing = TrailingRun(s, Table(FORMULA_NAME_CHARS));
  if (trailing == 0 || trailing < leading) return FALSE;
  const std::string_view name = s.substr(s.size() - static_cast<size_t>(trailing));
  if (rtfengine::IsDigit(name.front())) return FALSE;
  text = CString(name);
  return TRUE;
}

BOOL IsFormulaExpression(CString& text) {
  text.Trim();
  const std::string_view s = View(text);
  text = CString(s.substr(0, static_cast<size_t>(LeadingRun(s, Table(FORMULA_EXPRESSION_CHARS)))));
  return !text.IsEmpty();
}

BOOL IsFormulaResult(CString& text) {
  text.Trim();
  const std::string_view s = View(text);
  const int expression = LeadingRun(s, Table(FORMULA_EXPRESSION_CHARS));
  const int result = LeadingRun(s, Table(FORMULA_RESULT_CHARS));
  if (result == 0 || result < expression) return FALSE;
  text = CString(s.substr(0, static_cast<size_t>(result)));
  return TRUE;
}

BOOL IsFormulaNumber(CString& text) {
  if (text.Find('=') >= 0) return FALSE;
  CString run = text;
  ExtractClassRun(run, Table(FORMULA_NUMBER_CHARS), FALSE);
  if (run.IsEmpty()) return FALSE;
  text = run;
  return TRUE;
}

int GetResultDigits(CString& text) {
  text.Replace(',', '.');
  const std::string_view s = View(text);
  double value = 0.0;
  if (winplat::ReadLeadingDouble(s, value) > 0) {
    const size_t point = s.find('.');
    if (point == std::string_view::npos) return 0;
    int count = 0;
    for (size_t i = point + 1; i < s.size() && rtfengine::IsDigit(s[i]); ++i) ++count;
    return count;
  }
  const size_t pattern = s.find("#.");
  if (pattern == std::string_view::npos) return 2;
  int count = 0;
  for (size_t i = pattern + 2; i < s.size() && s[i] == '#'; ++i) ++count;
  return count;
}

int ParseFormula(CFormula& formula) {
  formula.kind = CFormula::KIND_NONE;
  formula.resultPos = -1;
  const CString& plain = formula.plainText;
  if (plain.GetLength() > kMaxFormulaText) return formula.kind;

  const int g = plain.Find('=');
  if (g < 0) {
    CString run = plain;
    ExtractClassRun(run, Table(FORMULA_NUMBER_CHARS), FALSE);
    if (!run.IsEmpty()) {
      formula.kind = CFormula::KIND_NUMBER;
      formula.result = run;
    }
    return formula.kind;
  }
  const int h = plain.Find('=', g + 1);
  if (h >= 0 && plain.Find('=', h + 1) >= 0) return formula.kind;

  if (h < 0) {
    const CString left = plain.Left(g);
    const CString right = plain.Mid(g + 1);
    CString name = left;
    CString value = right;
    if (IsFormulaName(name) && IsFormulaResult(value)) {
      formula.kind = CFormula::KIND_DEFINITION;
      formula.name = name;
      formula.expression = value;
      CString digits = value;
      formula.digits = GetResultDigits(digits);
      SetResultPlace(formula, formula.expression);
      return formula.kind;
    }
    name = left;
    CString expression = right;
    if (IsFormulaName(name) && IsFormulaExpression(expression)) {
      formula.kind = CFormula::KIND_DEFINITION;
      formula.name = name;
      formula.expression = expression;
      CString digits = expression;
      formula.digits = GetResultDigits(digits);
      formula.resultPos = -1;
      formula.resultLength = 0;
      return formula.kind;
    }
    expression = left;
    value = right;
    if (IsFormulaExpression(expression) && IsFormulaResult(value)) SetCheck(formula, expression, value);
    return formula.kind;
  }

  if (h == g + 1) {
    CString expression = plain.Left(g);
    CString value = plain.Mid(h + 1);
    if (IsFormulaExpression(expression) && IsFormulaResult(value)) {
      SetCheck(formula, expression, value);
      return formula.kind;
    }
  }
  CString name = plain.Left(g);
  CString expression = plain.Mid(g + 1, h - g - 1);
  CString value = plain.Mid(h + 1);
  if (IsFormulaName(name) && IsFormulaExpression(expression) && IsFormulaResult(value)) {
    SetCheck(formula, expression, value);
    formula.kind = CFormula::KIND_FULL;
    formula.name = name;
  }
  return formula.kind;
}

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
    if (ParseFormula(formula) < CFormula::KIND_DEFINITION) continue;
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
