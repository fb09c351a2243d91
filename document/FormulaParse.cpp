// Classifying a formula piece by its plain text: the validators of names, expressions and results, the
// decimals a result asks for, the kinds of ParseFormula, and what cuts the text the engine reads: a character
// outside the language in an expression (also one the plain text holds out), or a result field behind parts
// that are no name or expression. A cut formula is marked, never evaluated from the part before the cut.
#include <cmath>
#include <string_view>
#include <vector>

#include "document/FormulaEvaluation.h"
#include "document/detail/RtfText.h"
#include "formula/FormulaWarnings.h"
#include "platform/win/codepage.h"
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

// The plain text as the scan reads it: an error mark passed over whole, a cell boundary a blank.
struct PlainWithOffsets : rtfengine::PlainTextVisitor {
  static constexpr bool kCellBlank = true;
  std::string_view s;
  std::vector<int> offsets;
  std::string chars;
  int lastEquals = -1;
  // Room for every character at once: the plain text is never longer than the RTF.
  explicit PlainWithOffsets(std::string_view text) : s(text) {
    offsets.reserve(text.size());
    chars.reserve(text.size());
  }
  void Text(size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) Keep(i, s[i]);
  }
  void Blank(size_t at) { Keep(at, ' '); }
  size_t Open(size_t at) { return rtfengine::ErrorMarkEnd(s, at); }
  void Keep(size_t offset, char c) {
    offsets.push_back(static_cast<int>(offset));
    chars += c;
    if (c == '=') lastEquals = static_cast<int>(offset);
  }
};

// Where the result text stands in a formula's RTF: its first occurrence in the plain text at or behind the
// last "=" there; -1 when there is none. Control words or an earlier error mark may stand between its
// characters ("1\\ulwave 2" and "1[(...)]2" read "12"): the result reaches from its first to its last
// character, and what stands between goes with it. length tells the result's length in the RTF.
int FindResultPosition(const CString& rtf, const CString& result, int& length) {
  length = result.GetLength();
  if (result.IsEmpty()) return -1;
  const std::string_view s = View(rtf);
  const std::string_view wanted = View(result);
  PlainWithOffsets walk(s);
  rtfengine::WalkRtfText(s, walk);
  const std::vector<int>& plain = walk.offsets;
  const std::string& plainChars = walk.chars;
  const int lastEquals = walk.lastEquals;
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

// A part of the plain text: [begin, end).
struct Span {
  int begin;
  int end;
};

bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The warning for a character the engine cannot read: its code page 1252 byte where there is one.
COrvanParser::CParserWarning BadCharacter(char32_t character) {
  const int byte = winplat::Cp1252ByteOf(character);
  const std::string text = byte >= 0 ? formula_warning::BadCharacter(static_cast<unsigned char>(byte))
                                     : formula_warning::BadUnicodeCharacter(character);
  return COrvanParser::CParserWarning(kFormulaBadCharacter, text.c_str());
}

// The first character that the plain text holds out of the span (a dropped one standing at its end
// included), nullptr when there is none.
const CFormula::HeldOut* HeldOutIn(const CFormula& formula, Span span) {
  for (const CFormula::HeldOut& held : formula.heldOut) {
    if (held.at < span.begin) continue;
    if (held.unicode ? held.at < span.end : held.at <= span.end) return &held;
    break;
  }
  return nullptr;
}

// Why the expression in the span is not read whole: the first character behind its validated run of
// `validated` characters (which begins at the span's first character other than white space) up to the
// first bracketed part, trailing white space and group braces aside ("2*M}" as a word processor closes its
// group, "{}" that ends a "\uN" character's fallback); or a character held out of the plain text before it.
// Code 0 when it is read whole.
COrvanParser::CParserWarning ExpressionCut(const CFormula& formula, Span span, int validated) {
  const std::string_view s = View(formula.plainText);
  int first = span.begin;
  while (first < span.end && IsWhiteSpace(s[static_cast<size_t>(first)])) ++first;
  const int behind = first + validated;
  // A bracketed part inside the validated run ("0,3[...]3") is no unit's: the run reads on over it.
  if (formula.bracketAt >= behind && formula.bracketAt < span.end) span.end = formula.bracketAt;
  int stop = span.end;
  while (stop > behind && (IsWhiteSpace(s[static_cast<size_t>(stop - 1)]) || s[static_cast<size_t>(stop - 1)] == '{' ||
                           s[static_cast<size_t>(stop - 1)] == '}'))
    --stop;
  int bad = behind;
  while (bad < stop && IsWhiteSpace(s[static_cast<size_t>(bad)])) ++bad;
  if (bad >= stop) bad = -1;
  const CFormula::HeldOut* held = HeldOutIn(formula, Span{span.begin, bad >= 0 ? bad : span.end});
  if (held) return BadCharacter(held->character);
  if (bad >= 0) return BadCharacter(winplat::Cp1252CodePoint(static_cast<unsigned char>(s[static_cast<size_t>(bad)])));
  return {};
}

// Why a left side is no name: a character outside the language in it, none at all, or what it is.
COrvanParser::CParserWarning NameCut(const CFormula& formula, Span span) {
  const std::string_view s = View(formula.plainText);
  const BYTE* expression = Table(FORMULA_EXPRESSION_CHARS);
  int bad = -1;
  for (int i = span.begin; i < span.end && bad < 0; ++i)
    if (!Member(expression, s[static_cast<size_t>(i)]) && !IsWhiteSpace(s[static_cast<size_t>(i)])) bad = i;
  if (const CFormula::HeldOut* held = HeldOutIn(formula, Span{span.begin, bad >= 0 ? bad : span.end}))
    return BadCharacter(held->character);
  if (bad >= 0) return BadCharacter(winplat::Cp1252CodePoint(static_cast<unsigned char>(s[static_cast<size_t>(bad)])));
  CString left = formula.plainText.Mid(span.begin, span.end - span.begin);
  left.Trim();
  if (left.IsEmpty()) return COrvanParser::CParserWarning(kFormulaExpected, formula_warning::kNameExpected.data());
  return COrvanParser::CParserWarning(kFormulaUnexpectedToken, formula_warning::UnexpectedToken(View(left)).c_str());
}

// A result field behind an expression: a result text, or what a calculation writes for a value beyond the
// double range or none ("inf", "-inf", "nan", "-nan"), so that the next calculation finds the formula again.
bool IsCalculatedResult(CString& text) {
  if (IsFormulaResult(text)) return true;
  CString trimmed = text;
  trimmed.Trim();
  std::string_view s = View(trimmed);
  const size_t sign = !s.empty() && s.front() == '-' ? 1 : 0;
  const std::string_view word = s.substr(sign, 3);
  if (word != "inf" && word != "nan") return false;
  if (s.size() > sign + 3 && Member(Table(FORMULA_NAME_CHARS), s[sign + 3])) return false;
  text = CString(s.substr(0, sign + 3));
  return true;
}

// A run shaped as a formula whose result field stands behind parts that do not classify (a name that a
// paste turned into "?", a lost name, a number on the left): the result field is no result, so the run is
// cut. g and h are the offsets of its "=" (h -1 for one); the part behind the last must be a result.
void CutUnclassified(CFormula& formula, int g, int h) {
  const CString& plain = formula.plainText;
  CString result = plain.Mid((h < 0 ? g : h) + 1);
  if (!IsCalculatedResult(result)) return;
  if (h >= 0 && h != g + 1) {
    CString name = plain.Left(g);
    formula.cut = IsFormulaName(name) ? ExpressionCut(formula, Span{g + 1, h}, 0) : NameCut(formula, Span{0, g});
    if (formula.cut.code == 0) formula.cut = COrvanParser::CParserWarning(kFormulaUnexpectedEnd, formula_warning::kUnexpectedEnd.data());
  } else {
    formula.cut = ExpressionCut(formula, Span{0, g}, 0);
    if (formula.cut.code == 0)
      formula.cut = h < 0 ? COrvanParser::CParserWarning(kFormulaExpected, formula_warning::kNameExpected.data())
                          : COrvanParser::CParserWarning(kFormulaUnexpectedEnd, formula_warning::kUnexpectedEnd.data());
  }
  formula.result = result;
  SetResultPlace(formula, result);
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
    if (!std::isfinite(value)) return 2;  // "inf" written for a value beyond the range: the default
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
  formula.cut = COrvanParser::CParserWarning();
  const CString& plain = formula.plainText;
  if (plain.GetLength() > kMaxFormulaText) return formula.kind;
  const int n = plain.GetLength();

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
    // A name and a number: the number is the result too; a name and an expression: no result.
    const bool number = IsFormulaName(name) && IsFormulaResult(value);
    CString expression = right;
    if (!number) name = left;
    if (number || (IsFormulaName(name) && IsFormulaExpression(expression))) {
      formula.kind = CFormula::KIND_DEFINITION;
      formula.name = name;
      formula.expression = number ? value : expression;
      CString digits = formula.expression;
      formula.digits = GetResultDigits(digits);
      if (number) {
        SetResultPlace(formula, formula.expression);
      } else {
        formula.resultPos = -1;
        formula.resultLength = 0;
      }
      formula.cut = ExpressionCut(formula, Span{g + 1, n}, formula.expression.GetLength());
      return formula.kind;
    }
    expression = left;
    value = right;
    if (IsFormulaExpression(expression) && IsCalculatedResult(value)) {
      SetCheck(formula, expression, value);
      formula.cut = ExpressionCut(formula, Span{0, g}, expression.GetLength());
      return formula.kind;
    }
    CutUnclassified(formula, g, h);
    return formula.kind;
  }

  if (h == g + 1) {
    CString expression = plain.Left(g);
    CString value = plain.Mid(h + 1);
    if (IsFormulaExpression(expression) && IsCalculatedResult(value)) {
      SetCheck(formula, expression, value);
      formula.cut = ExpressionCut(formula, Span{0, g}, expression.GetLength());
      return formula.kind;
    }
  }
  CString name = plain.Left(g);
  CString expression = plain.Mid(g + 1, h - g - 1);
  CString value = plain.Mid(h + 1);
  if (IsFormulaName(name) && IsFormulaExpression(expression) && IsCalculatedResult(value)) {
    SetCheck(formula, expression, value);
    formula.kind = CFormula::KIND_FULL;
    formula.name = name;
    formula.cut = ExpressionCut(formula, Span{g + 1, h}, expression.GetLength());
    return formula.kind;
  }
  CutUnclassified(formula, g, h);
  return formula.kind;
}

BOOL ReplaceFormulaExpression(CFormula& formula, const CString& text) {
  if (formula.kind != CFormula::KIND_FULL || formula.expression.IsEmpty()) return FALSE;
  const std::string_view s = View(formula.rtfText);
  PlainWithOffsets walk(s);
  rtfengine::WalkRtfText(s, walk);
  const std::string_view expression = View(formula.expression);
  const size_t equals = walk.chars.find('=');
  const size_t at = equals == std::string::npos ? equals : walk.chars.find(expression, equals + 1);
  if (at == std::string::npos) return FALSE;
  const int from = walk.offsets[at], to = walk.offsets[at + expression.size() - 1] + 1;
  if (formula.resultPos >= 0 && to > formula.resultPos) return FALSE;
  formula.rtfText = formula.rtfText.Left(from) + text + formula.rtfText.Mid(to);
  if (formula.resultPos >= 0) formula.resultPos += text.GetLength() - (to - from);
  formula.expression = text;
  return TRUE;
}
