// Classifying a formula piece by its plain text: the validators of names, expressions and results, the
// decimals a result asks for, the kinds of ParseFormula, and what cuts the text the engine reads: a character
// outside the language in an expression (also one the plain text holds out), or a result field behind parts
// that are no name or expression. A cut formula is marked, never evaluated from the part before the cut.
#include <array>
#include <cmath>
#include <string>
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
  static const std::array<const BYTE*, 4> tables = [] {
    InitFormulaTables();
    return std::array<const BYTE*, 4>{GetFormulaCharTable(FORMULA_NAME_CHARS), GetFormulaCharTable(FORMULA_EXPRESSION_CHARS),
                                      GetFormulaCharTable(FORMULA_RESULT_CHARS), GetFormulaCharTable(FORMULA_NUMBER_CHARS)};
  }();
  return tables[static_cast<size_t>(charClass)];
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
  }
};

// The same plain text from its last "=" on: its characters, and the offset of that "=" (-1 when there is
// none).
struct PlainFromLastEquals : rtfengine::PlainTextVisitor {
  static constexpr bool kCellBlank = true;
  std::string_view s;
  std::string chars;
  int lastEquals = -1;
  size_t direct = 0;  // the leading characters that stand in the RTF as they are, from the "=" on
  explicit PlainFromLastEquals(std::string_view text) : s(text) {}
  void Text(size_t from, size_t to) {
    const size_t equals = s.substr(from, to - from).rfind('=');
    if (equals != std::string_view::npos) {
      from += equals;
      lastEquals = static_cast<int>(from);
      chars.clear();
      direct = 0;
    }
    if (lastEquals < 0) return;
    if (direct == chars.size() && from == static_cast<size_t>(lastEquals) + direct) direct += to - from;
    chars.append(s, from, to - from);
  }
  void Blank(size_t) {
    if (lastEquals >= 0) chars += ' ';
  }
  size_t Open(size_t at) { return rtfengine::ErrorMarkEnd(s, at); }
};

// The offsets of two characters of that plain text, counted from the last "=" (first <= last).
struct PlainOffsetsAt : rtfengine::PlainTextVisitor {
  static constexpr bool kCellBlank = true;
  std::string_view s;
  size_t lastEquals;
  size_t first;
  size_t last;
  size_t count = 0;  // characters from the last "=" so far
  int firstOffset = -1;
  int lastOffset = -1;
  PlainOffsetsAt(std::string_view text, size_t equals, size_t f, size_t l)
      : s(text), lastEquals(equals), first(f), last(l) {}
  void Text(size_t from, size_t to) {
    if (to <= lastEquals) return;
    if (from < lastEquals) from = lastEquals;
    if (first >= count && first < count + (to - from)) firstOffset = static_cast<int>(from + (first - count));
    if (last >= count && last < count + (to - from)) lastOffset = static_cast<int>(from + (last - count));
    count += to - from;
  }
  void Blank(size_t at) {
    if (at < lastEquals) return;
    if (count == first) firstOffset = static_cast<int>(at);
    if (count == last) lastOffset = static_cast<int>(at);
    ++count;
  }
  size_t Open(size_t at) { return rtfengine::ErrorMarkEnd(s, at); }
};

// Where the result text stands in a formula's RTF: its first occurrence in the plain text at or behind the
// last "=" there; -1 when there is none. Control words or an earlier error mark may stand between its
// characters ("1\\ulwave 2" and "1[(...)]2" read "12"): the result reaches from its first to its last
// character, and what stands between goes with it. length tells the result's length in the RTF.
int FindResultPosition(std::string_view rtf, std::string_view result, int& length) {
  length = static_cast<int>(result.size());
  if (result.empty()) return -1;
  PlainFromLastEquals tail(rtf);
  rtfengine::WalkRtfText(rtf, tail);
  if (tail.lastEquals < 0) return -1;
  const size_t at = tail.chars.find(result);
  if (at == std::string::npos) return -1;
  if (at + result.size() <= tail.direct) return tail.lastEquals + static_cast<int>(at);
  PlainOffsetsAt offsets(rtf, static_cast<size_t>(tail.lastEquals), at, at + result.size() - 1);
  rtfengine::WalkRtfText(rtf, offsets);
  length = offsets.lastOffset + 1 - offsets.firstOffset;
  return offsets.firstOffset;
}

void SetResultPlace(CFormula& formula, std::string_view text) {
  int length = 0;
  formula.resultPos = FindResultPosition(View(formula.rtfText), text, length);
  formula.resultLength = length;
}

// The unit written without brackets behind the result: read from where the word begins in the RTF up to the
// next "[" or the end. It is the formula's unit also where a bracketed part follows it: the mark of a check
// or a user function, which the calculation writes there.
void ReadUnitBehindResult(CFormula& formula, std::string_view result, std::string_view word) {
  if (word.empty()) return;
  const std::string_view rtf = View(formula.rtfText);
  PlainFromLastEquals tail(rtf);
  rtfengine::WalkRtfText(rtf, tail);
  if (tail.lastEquals < 0) return;
  const size_t at = tail.chars.find(result);
  const size_t unit = at == std::string::npos ? at : tail.chars.find(word, at + result.size());
  if (unit == std::string::npos) return;
  PlainOffsetsAt offsets(rtf, static_cast<size_t>(tail.lastEquals), unit, unit);
  rtfengine::WalkRtfText(rtf, offsets);
  if (offsets.firstOffset < 0) return;
  size_t end = static_cast<size_t>(offsets.firstOffset);
  while (end < rtf.size() && (rtf[end] != '[' || rtfengine::IsEscaped(rtf, end))) ++end;
  formula.ReadUnit(offsets.firstOffset, static_cast<int>(end));
}

void Assign(CString& to, std::string_view text) { to.SetString(text.data(), static_cast<int>(text.size())); }

bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The text without the white space that CString::Trim takes off.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsWhiteSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsWhiteSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Without fromEnd: the longest leading run of members of the table behind leading blanks; with fromEnd:
// the longest trailing run before trailing blanks.
std::string_view ClassRun(std::string_view s, const BYTE* table, bool fromEnd) {
  if (!fromEnd) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return s.substr(0, static_cast<size_t>(LeadingRun(s, table)));
  }
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s.substr(s.size() - static_cast<size_t>(TrailingRun(s, table)));
}

// Whether the text holds "SUMME" in any case (no letter of code page 1252 beyond ASCII folds to one of its
// letters).
bool HoldsSumWord(std::string_view s) {
  static constexpr std::string_view kWord = "summe";
  for (size_t i = 0; i + kWord.size() <= s.size(); ++i) {
    size_t k = 0;
    while (k < kWord.size() && (s[i + k] | 0x20) == kWord[k]) ++k;
    if (k == kWord.size()) return true;
  }
  return false;
}

// The validators on a part of the plain text: whether they accept it, with the validated part in `part`
// (the trimmed text when they do not; see IsFormulaName and the others).
bool NameIn(std::string_view text, std::string_view& part) {
  const std::string_view s = Trimmed(text);
  part = s;
  if (HoldsSumWord(s)) return false;
  const int leading = LeadingRun(s, Table(FORMULA_EXPRESSION_CHARS));
  const int trailing = TrailingRun(s, Table(FORMULA_NAME_CHARS));
  if (trailing == 0 || trailing < leading) return false;
  const std::string_view name = s.substr(s.size() - static_cast<size_t>(trailing));
  if (rtfengine::IsDigit(name.front())) return false;
  part = name;
  return true;
}

bool ExpressionIn(std::string_view text, std::string_view& part) {
  const std::string_view s = Trimmed(text);
  part = s.substr(0, static_cast<size_t>(LeadingRun(s, Table(FORMULA_EXPRESSION_CHARS))));
  return !part.empty();
}

bool ResultIn(std::string_view text, std::string_view& part) {
  const std::string_view s = Trimmed(text);
  part = s;
  const int expression = LeadingRun(s, Table(FORMULA_EXPRESSION_CHARS));
  const int result = LeadingRun(s, Table(FORMULA_RESULT_CHARS));
  if (result == 0 || result < expression) return false;
  part = s.substr(0, static_cast<size_t>(result));
  return true;
}

// Characters of a unit written without brackets ("kN/m2", "m³", "%"): letters (also those of code page 1252),
// digits and the signs units are written with. A unit begins with a letter, "%", "°" or "µ".
bool UnitCharacter(unsigned char c, bool first) {
  const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
  if (letter || c == '%' || c == 0xB0 || c == 0xB5) return true;
  if (first) return false;
  return rtfengine::IsDigit(static_cast<char>(c)) || c == '_' || c == '/' || c == '^' || c == '*' || c == '.' ||
         c == 0xB2 || c == 0xB3 || c == 0xB7;
}

// A unit written without brackets behind a result: one word of unit characters behind at least one blank, with
// nothing but white space behind it; empty when `rest` is no such unit.
std::string_view UnitWordIn(std::string_view rest) {
  if (rest.empty() || !IsWhiteSpace(rest.front())) return {};
  const std::string_view word = Trimmed(rest);
  for (size_t i = 0; i < word.size(); ++i)
    if (!UnitCharacter(static_cast<unsigned char>(word[i]), i == 0)) return {};
  return word;
}

// A result field behind an expression: a result text followed by nothing, by a character no expression holds
// or by a unit without brackets (UnitWordIn, in `unit`); a placeholder's "#" stands for the digit a calculation
// writes in its place, so that the field reads the same once its number stands there ("#.## m" as "6.00 m",
// "# m#" as no result). Or what a calculation writes for a value beyond the double range or none ("inf",
// "-inf", "nan", "-nan"), so that the next calculation finds the formula again.
bool CalculatedResultIn(std::string_view text, std::string_view& part, std::string_view* unit = nullptr) {
  const std::string_view s = Trimmed(text);
  part = s;
  const size_t result = static_cast<size_t>(LeadingRun(s, Table(FORMULA_RESULT_CHARS)));
  if (result > 0) {
    const std::string_view rest = s.substr(result);
    const std::string_view word = UnitWordIn(rest);
    if (rest.empty() || !Member(Table(FORMULA_EXPRESSION_CHARS), rest.front()) || !word.empty()) {
      part = s.substr(0, result);
      if (unit) *unit = word;
      return true;
    }
  }
  const size_t sign = !s.empty() && s.front() == '-' ? 1 : 0;
  const std::string_view word = s.substr(sign, 3);
  if (word != "inf" && word != "nan") return false;
  if (s.size() > sign + 3 && Member(Table(FORMULA_NAME_CHARS), s[sign + 3])) return false;
  part = s.substr(0, sign + 3);
  if (unit) *unit = UnitWordIn(s.substr(sign + 3));
  return true;
}

// GetResultDigits of a text whose "," are taken as ".".
int ResultDigits(std::string_view text) {
  char small[kMaxFormulaText + 1];
  std::string large;
  std::string_view s = text;
  if (text.find(',') != std::string_view::npos) {
    char* copy = small;
    if (text.size() > sizeof small) {
      large.resize(text.size());
      copy = large.data();
    }
    for (size_t i = 0; i < text.size(); ++i) copy[i] = text[i] == ',' ? '.' : text[i];
    s = std::string_view(copy, text.size());
  }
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

// Kind 3 from an expression and a result text (both already validated).
void SetCheck(CFormula& formula, std::string_view expression, std::string_view result) {
  formula.kind = CFormula::KIND_CHECK;
  formula.name.Empty();
  Assign(formula.expression, expression);
  Assign(formula.result, result);
  formula.digits = ResultDigits(result);
  SetResultPlace(formula, result);
}

// A part of the plain text: [begin, end).
struct Span {
  int begin;
  int end;
};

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
  const std::string_view left = Trimmed(s.substr(static_cast<size_t>(span.begin), static_cast<size_t>(span.end - span.begin)));
  if (left.empty()) return COrvanParser::CParserWarning(kFormulaExpected, formula_warning::kNameExpected.data());
  return COrvanParser::CParserWarning(kFormulaUnexpectedToken, formula_warning::UnexpectedToken(left).c_str());
}

// A run shaped as a formula whose result field stands behind parts that do not classify (a name that a
// paste turned into "?", a lost name, a number on the left): the result field is no result, so the run is
// cut. g and h are the offsets of its "=" (h -1 for one); the part behind the last must be a result.
void CutUnclassified(CFormula& formula, int g, int h) {
  const std::string_view plain = View(formula.plainText);
  std::string_view result;
  if (!CalculatedResultIn(plain.substr(static_cast<size_t>((h < 0 ? g : h) + 1)), result)) return;
  if (h >= 0 && h != g + 1) {
    std::string_view name;
    formula.cut = NameIn(plain.substr(0, static_cast<size_t>(g)), name) ? ExpressionCut(formula, Span{g + 1, h}, 0)
                                                                          : NameCut(formula, Span{0, g});
    if (formula.cut.code == 0) formula.cut = COrvanParser::CParserWarning(kFormulaUnexpectedEnd, formula_warning::kUnexpectedEnd.data());
  } else {
    formula.cut = ExpressionCut(formula, Span{0, g}, 0);
    if (formula.cut.code == 0)
      formula.cut = h < 0 ? COrvanParser::CParserWarning(kFormulaExpected, formula_warning::kNameExpected.data())
                          : COrvanParser::CParserWarning(kFormulaUnexpectedEnd, formula_warning::kUnexpectedEnd.data());
  }
  Assign(formula.result, result);
  SetResultPlace(formula, result);
}

}  // namespace

void ExtractClassRun(CString& text, const BYTE* table, BOOL fromEnd) {
  text = CString(ClassRun(View(text), table, fromEnd));
}

BOOL IsFormulaName(CString& text) {
  std::string_view part;
  const bool name = NameIn(View(text), part);
  text = CString(part);
  return name;
}

BOOL IsFormulaExpression(CString& text) {
  std::string_view part;
  const bool expression = ExpressionIn(View(text), part);
  text = CString(part);
  return expression;
}

BOOL IsFormulaResult(CString& text) {
  std::string_view part;
  const bool result = ResultIn(View(text), part);
  text = CString(part);
  return result;
}

BOOL IsFormulaNumber(CString& text) {
  if (text.Find('=') >= 0) return FALSE;
  const std::string_view run = ClassRun(View(text), Table(FORMULA_NUMBER_CHARS), false);
  if (run.empty()) return FALSE;
  text = CString(run);
  return TRUE;
}

int GetResultDigits(CString& text) {
  text.Replace(',', '.');
  return ResultDigits(View(text));
}

int ParseFormula(CFormula& formula) {
  formula.kind = CFormula::KIND_NONE;
  formula.resultPos = -1;
  formula.cut = COrvanParser::CParserWarning();
  // The parts below are views of the plain text; the record's other texts take copies.
  const std::string_view plain = View(formula.plainText);
  if (plain.size() > static_cast<size_t>(kMaxFormulaText)) return formula.kind;
  const int n = static_cast<int>(plain.size());
  const auto left = [&plain](int end) { return plain.substr(0, static_cast<size_t>(end)); };
  const auto part = [&plain](int from, int end) {
    return plain.substr(static_cast<size_t>(from), static_cast<size_t>(end - from));
  };

  const size_t firstEquals = plain.find('=');
  if (firstEquals == std::string_view::npos) {
    const std::string_view run = ClassRun(plain, Table(FORMULA_NUMBER_CHARS), false);
    if (!run.empty()) {
      formula.kind = CFormula::KIND_NUMBER;
      Assign(formula.result, run);
    }
    return formula.kind;
  }
  const int g = static_cast<int>(firstEquals);
  const size_t secondEquals = plain.find('=', firstEquals + 1);
  const int h = secondEquals == std::string_view::npos ? -1 : static_cast<int>(secondEquals);
  if (h >= 0 && plain.find('=', secondEquals + 1) != std::string_view::npos) return formula.kind;

  std::string_view name;
  std::string_view expression;
  std::string_view value;
  std::string_view unit;  // written without brackets behind the result
  if (h < 0) {
    // A name and a number: the number is the result too; a name and an expression: no result.
    const bool isName = NameIn(left(g), name);
    const bool number = isName && ResultIn(part(g + 1, n), value);
    if (number || (isName && ExpressionIn(part(g + 1, n), expression))) {
      formula.kind = CFormula::KIND_DEFINITION;
      Assign(formula.name, name);
      Assign(formula.expression, number ? value : expression);
      formula.digits = ResultDigits(View(formula.expression));
      if (number) {
        SetResultPlace(formula, View(formula.expression));
      } else {
        formula.resultPos = -1;
        formula.resultLength = 0;
      }
      formula.cut = ExpressionCut(formula, Span{g + 1, n}, formula.expression.GetLength());
      return formula.kind;
    }
    if (ExpressionIn(left(g), expression) && CalculatedResultIn(part(g + 1, n), value, &unit)) {
      SetCheck(formula, expression, value);
      ReadUnitBehindResult(formula, value, unit);
      formula.cut = ExpressionCut(formula, Span{0, g}, static_cast<int>(expression.size()));
      return formula.kind;
    }
    CutUnclassified(formula, g, h);
    return formula.kind;
  }

  if (h == g + 1 && ExpressionIn(left(g), expression) && CalculatedResultIn(part(h + 1, n), value, &unit)) {
    SetCheck(formula, expression, value);
    ReadUnitBehindResult(formula, value, unit);
    formula.cut = ExpressionCut(formula, Span{0, g}, static_cast<int>(expression.size()));
    return formula.kind;
  }
  if (NameIn(left(g), name) && ExpressionIn(part(g + 1, h), expression) &&
      CalculatedResultIn(part(h + 1, n), value, &unit)) {
    SetCheck(formula, expression, value);
    ReadUnitBehindResult(formula, value, unit);
    formula.kind = CFormula::KIND_FULL;
    Assign(formula.name, name);
    formula.cut = ExpressionCut(formula, Span{g + 1, h}, static_cast<int>(expression.size()));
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
