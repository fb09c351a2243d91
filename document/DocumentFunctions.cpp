#include "document/DocumentFunctions.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "document/DocumentScripts.h"
#include "document/detail/FormulaPass.h"
#include "document/detail/RtfText.h"
#include "formula/Double.h"
#include "platform/qxscript/qxscript.h"
#include "platform/vanq/vanq.h"
#include "platform/win/winplat_numbers.h"

using rtfengine::FormulaNumberText;
using rtfengine::View;
using rtfengine::WholePart;

namespace {

// The sum functions, in the order they are applied; each is followed by its count as "<name>(%ld)".
constexpr const char* kSumNames[] = {"SUMME", "Summe", "summe"};

CString Translate(LPCTSTR text) { return VANQ_Translate("Orvan Eingabe", "tragon_i_Quvo", "RichEditCtrl", text); }

// The count of a sum written "<name>(n)" at the start of the text, 0 when it is not written so.
long SumCount(std::string_view at, std::string_view name) {
  if (at.size() <= name.size() || at.substr(0, name.size()) != name || at[name.size()] != '(') return 0;
  long count = 0;
  return winplat::ReadLeadingLong(at.substr(name.size() + 1), count) > 0 ? count : 0;
}

// Whether the scan read the formula's text at the offset inside a Symbol run.
bool InSymbolRun(const CFormula& formula, size_t offset) {
  const long long position = static_cast<long long>(formula.start) + static_cast<long long>(offset);
  bool symbol = false;
  for (const int entry : formula.symbolSwitches) {
    // A switch counts from the offset behind its digits on ("\f1[": the "[" is read in the Symbol font).
    if ((entry < 0 ? -static_cast<long long>(entry) : entry) > position) break;
    symbol = entry < 0;
  }
  return symbol;
}

// The mark with what of the replaced part decides how the document behind it is scanned (font switches,
// summation markers), in front of its closing "]". A mark with font switches of its own (druckeas) keeps
// only the part's switches that follow its own, so that replacing the mark the next time keeps the same;
// in place of a part none of whose switches names a font of the table (a switch beyond the table changes
// nothing for the scan), it switches back to the font in effect before the part: the Symbol font inside a
// Symbol run, else the Arial font. Group braces that the part leaves unpaired stay too, last.
CString MarkKeeping(const CFormula& formula, const CString& mark, size_t at, size_t removed) {
  const std::string_view part = View(formula.rtfText).substr(at, removed);
  const rtfengine::ScanStateWords lost = rtfengine::FindScanStateWords(part);
  const rtfengine::ScanStateWords own = rtfengine::FindScanStateWords(View(mark));
  const std::vector<std::string_view>& switches = lost.fontSwitches;
  size_t first = 0;
  if (!own.fontSwitches.empty() && switches.size() >= own.fontSwitches.size() &&
      std::equal(own.fontSwitches.begin(), own.fontSwitches.end(), switches.begin()))
    first = own.fontSwitches.size();
  CString kept;
  for (size_t k = first; k < switches.size(); ++k) kept += CString(switches[k]);
  const auto namesAFont = [&formula](std::string_view word) {
    size_t digits = 2;  // behind "\f"
    return rtfengine::ReadDigits(word, digits) < formula.fontCount;
  };
  if (!own.fontSwitches.empty() && first == 0 && formula.symbolFont >= 0 && formula.arialFont >= 0 &&
      std::none_of(switches.begin(), switches.end(), namesAFont)) {
    CString back;
    back.Format("\\f%d", InSymbolRun(formula, at) ? formula.symbolFont : formula.arialFont);
    if (View(back) != own.fontSwitches.back()) kept += back;
  }
  if (!kept.IsEmpty()) kept += ' ';
  for (const std::string_view marker : lost.sumMarkers) kept += CString(marker);
  // A part that runs over the end of a group or into a new one ("[m}" of "{\cf1 x = 1 [m}"): its braces
  // that find no partner inside it stay, so the document's groups stay as they were.
  int unmatchedOpens = 0;
  int unmatchedCloses = 0;
  for (size_t k = 0; k < part.size(); ++k) {
    if ((part[k] != '{' && part[k] != '}') || rtfengine::IsEscaped(part, k)) continue;
    if (part[k] == '{')
      ++unmatchedOpens;
    else if (unmatchedOpens > 0)
      --unmatchedOpens;
    else
      ++unmatchedCloses;
  }
  kept += CString('}', unmatchedCloses);
  kept += CString('{', unmatchedOpens);
  if (kept.IsEmpty() || mark.IsEmpty() || mark[mark.GetLength() - 1] != ']') return mark;
  CString written = mark;
  written.Insert(mark.GetLength() - 1, kept);
  return written;
}

// Writes a mark in place of the last bracketed part of the formula's RTF text as its plain text reads it
// (appends it when there is none); a result position behind it moves along. The error mark of the last
// calculation is no such part: the rewrite removes it, and a mark in its place would be written again
// behind it the next time. The font switches and summation markers of the part stay, inside the mark.
void WriteMark(CFormula& formula, const CString& mark) {
  CString& text = formula.rtfText;
  int at = text.GetLength();
  int removed = 0;
  rtfengine::WalkBracketParts(View(text), [&](const rtfengine::BracketPart& part) {
    if (part.errorMark) return;
    at = static_cast<int>(part.open);
    removed = static_cast<int>(part.end - part.open);
  });
  CString written = MarkKeeping(formula, mark, static_cast<size_t>(at), static_cast<size_t>(removed));
  text.Delete(at, removed);
  // Appended behind a control word that the text leaves open, the mark would be read as part of it, and
  // behind a "\uN" character short of its fallback as the fallback: a blank ends the one, a brace the other.
  if (removed == 0 && rtfengine::WalkPlainText(View(text), [](size_t, char) {}))
    written.Insert(0, rtfengine::EndsInUnicodeFallback(View(text)) ? "{}" : " ");
  text.Insert(at, written);
  if (formula.resultPos < 0) return;
  const int resultLength = formula.resultLength > 0 ? formula.resultLength : 0;
  if (at + removed <= formula.resultPos) {
    formula.resultPos += written.GetLength() - removed;
  } else if (at < formula.resultPos + resultLength) {
    formula.resultPos = -1;  // the old result is gone with the bracketed part
    formula.resultLength = 0;
  }
}

struct Call {
  CString name;                  // as written between "@" and "("
  std::vector<CString> texts;    // the arguments' values as number texts
  std::vector<double> values;
};

// The marks of a check that is not met, before translation: the limit, then the words.
constexpr const char* kUnmetCheckMarks[] = {"[<%.*lf Nicht erfüllt!]", "[>%.*lf Nicht erfüllt!]"};

CString CheckFunction(CFormula& formula, const Call& call, bool maximum) {
  if (call.values.empty()) return CString();
  const double x = call.values[0];
  const double limit = call.values.size() > 1 ? call.values[1] : 1.0;
  const double tolerance = 0.5 * std::pow(10.0, -formula.digits);
  const bool kept = maximum ? x < limit + tolerance : x > limit - tolerance;
  CString mark;
  if (kept)
    mark.Format(maximum ? "[<%.*lf]" : "[>%.*lf]", formula.digits, limit);
  else
    mark.Format(rtfengine::InAnyFont(View(Translate(kUnmetCheckMarks[maximum ? 0 : 1]))), formula.digits, limit);
  WriteMark(formula, mark);
  return call.texts[0];
}

// druckeas (n; d): the area of N bars of diameter d mm in cm²; druckeasb (n; d; s): of N-legged stirrups at
// spacing s cm, per metre.
CString ReinforcementFunction(CFormula& formula, const Call& call, bool stirrups) {
  const size_t needed = stirrups ? 3 : 2;
  if (call.values.size() < needed) return CString();
  const long bars = WholePart(call.values[0] + 0.5);
  const double d = call.values[1];
  const double radius = d / 10 * 0.5;
  double area = radius * radius * 3.1415927 * static_cast<double>(bars);
  const long diameter = WholePart(d / 10 * 10);
  const bool fonts = formula.symbolFont != -1 && formula.arialFont != -1;
  const long symbolFont = formula.symbolFont;
  const long arialFont = formula.arialFont;
  CString mark;
  if (stirrups) {
    const double spacing = call.values[2];
    area = area * 100 / spacing;
    if (fonts)
      mark.Format(Translate("[%ld-schnittig, \\f%ld %c\\f%ld  %ld alle %.1lf cm]"), bars, symbolFont, 198, arialFont,
                  diameter, spacing);
    else
      mark.Format(Translate("[%ld-schnittig, $SYMBOL_D$ %ld alle %.1lf cm]"), bars, diameter, spacing);
  } else {
    if (fonts)
      mark.Format(rtfengine::InAnyFont(View(Translate("[gewählt: %ld \\f%ld %c\\f%ld  %ld]"))), bars, symbolFont, 198,
                  arialFont, diameter);
    else
      mark.Format(rtfengine::InAnyFont(View(Translate("[gewählt: %ld $SYMBOL_D$ %ld]"))), bars, diameter);
  }
  WriteMark(formula, mark);
  return FormulaNumberText(area);
}

CString ExtremeFunction(const Call& call, bool maximum) {
  if (call.values.empty()) return CString();
  double extreme = maximum ? -1e10 : 1e10;
  for (const double value : call.values)
    if (maximum ? value > extreme : value < extreme) extreme = value;
  return FormulaNumberText(extreme);
}

CString UserFunction(CFormula& formula, const Call& call, int session) {
  CString text = call.name;
  for (size_t k = 0; k < call.texts.size(); ++k) text.AppendFormat("%c %s", k == 0 ? '(' : ',', call.texts[k].GetString());
  if (!call.texts.empty()) text += ')';
  const double value = QXSCRIPT_Execute(session, text);
  CString error = QXSCRIPT_GetLastError(session, nullptr, nullptr);
  // A routine of a script that did not load whole computes without what the script failed to do (or is
  // missing with it): the formula shows that script's error.
  ScriptFailure failure;
  if (FindCallLoadFailure(session, call.name, !error.IsEmpty(), failure)) error = DescribeScriptFailure(failure);
  // The first error of a formula stays when a later call succeeds or fails too.
  if (!error.IsEmpty() && formula.error.text.IsEmpty()) formula.error = COrvanParser::CParserWarning(0, error);
  const CString strResult = QXSCRIPT_GetStrResult(session);
  if (!strResult.IsEmpty()) {
    CString text = rtfengine::EscapeMarkText(strResult);
    // A text that ends in an escape ("\'df") would be read as a control word running on over the "]" and
    // the text behind it: an empty group ends the escape.
    if (rtfengine::WalkPlainText(View(text), [](size_t, char) {})) text += "{}";
    WriteMark(formula, "[" + text + "]");
  }
  return FormulaNumberText(value);
}

// Replaces the first "@" call of the expression; false when there is none.
bool ReplaceCall(CFormula& formula, int session, COrvanParser& scope) {
  CString& expression = formula.expression;
  const int at = expression.Find('@');
  if (at < 0) return false;
  const std::string_view s = View(expression);
  const size_t n = s.size();
  Call call;
  std::vector<std::string_view> arguments;
  size_t callEnd = n;
  const size_t open = s.find('(', static_cast<size_t>(at));
  if (open == std::string_view::npos) {
    call.name = CString(s.substr(static_cast<size_t>(at) + 1));
  } else {
    call.name = CString(s.substr(static_cast<size_t>(at) + 1, open - static_cast<size_t>(at) - 1));
    int depth = 1;
    size_t argumentStart = open + 1;
    size_t i = open + 1;
    for (; i < n; ++i) {
      const char c = s[i];
      if (c == '(') {
        ++depth;
      } else if (c == ')') {
        if (--depth == 0) break;
      } else if (c == ';' && depth == 1) {
        arguments.push_back(s.substr(argumentStart, i - argumentStart));
        argumentStart = i + 1;
      }
    }
    const std::string_view lastArgument = s.substr(argumentStart, i - argumentStart);
    if (!arguments.empty() || !lastArgument.empty()) arguments.push_back(lastArgument);
    callEnd = i < n ? i + 1 : n;
  }

  for (const std::string_view argument : arguments) {
    CDouble value(0.0, &scope);
    value.SetText(CString(argument));
    const double v = value.GetValue();
    // The next evaluation empties the scope's warnings: an argument's warning (an undefined name read as 0)
    // is the formula's error unless it has one already.
    if (scope.GetWarningCount() > 0 && formula.error.text.IsEmpty()) formula.error = scope.GetWarnings()[0];
    call.values.push_back(v);
    call.texts.push_back(FormulaNumberText(v));
  }

  CString lower = call.name;
  lower.MakeLower();
  CString replacement;
  if (lower == "checkmax")
    replacement = CheckFunction(formula, call, true);
  else if (lower == "checkmin")
    replacement = CheckFunction(formula, call, false);
  else if (lower == "druckeas")
    replacement = ReinforcementFunction(formula, call, false);
  else if (lower == "druckeasb")
    replacement = ReinforcementFunction(formula, call, true);
  else if (lower == "max")
    replacement = ExtremeFunction(call, true);
  else if (lower == "min")
    replacement = ExtremeFunction(call, false);
  else
    replacement = UserFunction(formula, call, session);

  expression = CString(s.substr(0, static_cast<size_t>(at))) + replacement + CString(s.substr(callEnd));
  return true;
}

}  // namespace

namespace rtfengine {

CSumSource::CSumSource(const CFormulaList& list, INT_PTR end) {
  for (INT_PTR j = 0; j < end && j < list.GetSize(); ++j) Add(list[j]);
}

void CSumSource::Add(const CFormula& formula) {
  const int index = GetCount();
  double value = 0.0;
  if (formula.cut.code == 0 && !formula.result.IsEmpty()) {
    CString text = formula.result;
    text.Replace(',', '.');
    if (!ReadLeadingNumber(text, value)) value = 0.0;
  }
  const int before = index > 0 ? m_nearest.back() : -1;
  int first = -1;
  if (formula.inSumRange) first = before == index - 1 && before >= 0 ? m_rangeFirst.back() : index;
  m_values.push_back(value);
  m_nearest.push_back(formula.inSumRange ? index : before);
  m_rangeFirst.push_back(first);
  if (formula.cut.code != 0) {
    m_cutAt.push_back(index);
    m_cuts.push_back(formula.cut);
  }
}

double CSumSource::Sum(long long from, long long to, const COrvanParser::CParserWarning*& cut) {
  if (from < 0) from = 0;
  to = std::min(to, static_cast<long long>(GetCount()) - 1);
  double sum = 0.0;
  for (long long j = from; j <= to; ++j) sum += m_values[static_cast<size_t>(j)];
  if (!cut && from <= to) {
    const auto at = std::lower_bound(m_cutAt.begin(), m_cutAt.end(), from);
    if (at != m_cutAt.end() && *at <= to) cut = &m_cuts[static_cast<size_t>(at - m_cutAt.begin())];
  }
  return sum;
}

double CSumSource::RangeSum(const CFormula& formula, const COrvanParser::CParserWarning*& cut) {
  const int count = GetCount();
  const int before = count > 0 ? m_nearest.back() : -1;
  if (formula.inSumRange) {
    // The record itself is the nearest: its sequence up to the record before it.
    const int first = before == count - 1 && before >= 0 ? m_rangeFirst.back() : count;
    return Sum(first, count - 1, cut);
  }
  if (before < 0) return 0.0;
  return Sum(m_rangeFirst[static_cast<size_t>(before)], before, cut);
}

void ApplyDocumentFunctions(CFormula& formula, int session, COrvanParser& scope, CSumSource& sums) {
  const int i = sums.GetCount();
  for (const char* name : kSumNames) {
    CString& expression = formula.expression;
    const int pos = expression.Find(name);
    if (pos < 0) continue;
    const std::string_view s = View(expression);
    const long count = SumCount(s.substr(static_cast<size_t>(pos)), name);
    double sum = 0.0;
    size_t replacedEnd = 0;
    const COrvanParser::CParserWarning* cut = nullptr;  // a summed formula whose text was cut
    if (count != 0) {
      // A negative count names no record.
      if (count > 0) sum = sums.Sum(static_cast<long long>(i) - count, static_cast<long long>(i) - 1, cut);
      const size_t close = s.find(')', static_cast<size_t>(pos) + 5);
      replacedEnd = close == std::string_view::npos ? s.size() : close + 1;
    } else {
      sum = sums.RangeSum(formula, cut);
      replacedEnd = static_cast<size_t>(pos) + 5;
    }
    // The sum misses what the cut formula's text stands for: its mark is the sum's too.
    if (cut && formula.error.text.IsEmpty()) formula.error = *cut;
    expression = CString(s.substr(0, static_cast<size_t>(pos))) + FormulaNumberText(sum) + CString(s.substr(replacedEnd));
  }
  while (ReplaceCall(formula, session, scope)) {
  }
}

}  // namespace rtfengine

void ApplyDocumentFunctions(CFormulaList& list, int i, int session, COrvanParser& scope) {
  rtfengine::CSumSource sums(list, i);
  rtfengine::ApplyDocumentFunctions(list[i], session, scope, sums);
}

CUnmetCheckMarks::CUnmetCheckMarks() {
  static const char kHex[] = "0123456789abcdef";
  // Both marks end in the same words: each form is searched for once.
  const auto add = [this](std::string form) {
    if (std::find(m_texts.begin(), m_texts.end(), form) == m_texts.end()) m_texts.push_back(std::move(form));
  };
  for (const char* mark : kUnmetCheckMarks) {
    // The mark's fixed text behind the limit (" Nicht erfüllt!]"), which no met check writes: as the
    // calculation writes it ("\uN?", see InAnyFont), with its letters beyond ASCII as "\'hh", as the rich-edit
    // control writes them in a font of code page 1252, or as bytes, as older calculations wrote them.
    const CString format = Translate(mark);
    const int limit = format.Find("%.*lf");
    const CString words = limit >= 0 ? format.Mid(limit + 5) : format;
    if (words.IsEmpty()) continue;
    add(std::string(View(rtfengine::InAnyFont(View(words)))));
    std::string escaped;
    for (const char c : View(words)) {
      const auto b = static_cast<unsigned char>(c);
      if (b < 0x80) {
        escaped += c;
      } else {
        escaped += "\\'";
        escaped += kHex[b >> 4];
        escaped += kHex[b & 15];
      }
    }
    add(std::string(View(words)));
    add(std::move(escaped));
  }
}

BOOL CUnmetCheckMarks::In(const CFormula& formula) const {
  const std::string_view text = View(formula.rtfText);
  for (const std::string& mark : m_texts)
    if (text.find(mark) != std::string_view::npos) return TRUE;
  return FALSE;
}

BOOL HasUnmetCheck(const CFormula& formula) { return CUnmetCheckMarks().In(formula); }
