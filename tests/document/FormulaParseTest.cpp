// Classifying formula texts: the validators, the result digits and the formula kinds.
#include <gtest/gtest.h>

#include <string>

#include "document/FormulaEvaluation.h"
#include "document/RtfScan.h"

namespace {

TEST(FormulaValidators, AcceptAndCutAsTheCharacterClassesSay) {
  using Validator = BOOL (*)(CString&);
  const struct {
    const char* what;
    Validator validator;
    const char* text;
    bool accepted;
    const char* cut;
  } cases[] = {
      {"name", IsFormulaName, " A ", true, "A"},
      {"name", IsFormulaName, "a_1", true, "a_1"},
      {"name", IsFormulaName, "M x", false, ""},      // the expression run is longer than the name
      {"name", IsFormulaName, "1a", false, ""},       // begins with a digit
      {"name", IsFormulaName, "Summe1", false, ""},   // SUMME in any case
      {"name", IsFormulaName, "xsUmMey", false, ""},
      {"name", IsFormulaName, "{alpha}", false, ""},  // braces of a Symbol group
      {"name", IsFormulaName, "L\xe4nge", true, "nge"},
      {"name", IsFormulaName, "", false, ""},
      {"expression", IsFormulaExpression, " b * h [", true, "b * h "},
      {"expression", IsFormulaExpression, "@max(1;2) ", true, "@max(1;2)"},
      {"expression", IsFormulaExpression, "[x]", false, ""},
      {"result", IsFormulaResult, " 15.00 ", true, "15.00"},
      {"result", IsFormulaResult, "#.##", true, "#.##"},
      {"result", IsFormulaResult, "5,00", true, "5,00"},
      {"result", IsFormulaResult, "-", true, "-"},
      {"result", IsFormulaResult, "5#", true, "5#"},
      {"result", IsFormulaResult, "5 kN", false, ""},
      {"result", IsFormulaResult, "x", false, ""},
      {"number", IsFormulaNumber, " 5,5 kN", true, "5,5"},
      {"number", IsFormulaNumber, "-3", true, "-3"},
      {"number", IsFormulaNumber, "a = 5", false, ""},
      {"number", IsFormulaNumber, "kN", false, ""},
  };
  for (const auto& c : cases) {
    CString text(c.text);
    EXPECT_EQ(c.validator(text) != FALSE, c.accepted) << c.what << " '" << c.text << "'";
    if (c.accepted) {
      EXPECT_EQ(text, c.cut) << c.what << " '" << c.text << "'";
    }
  }
}

TEST(FormulaValidators, ExtractClassRunFromEitherEnd) {
  InitFormulaTables();
  CString text("  12,5ab");
  ExtractClassRun(text, GetFormulaCharTable(FORMULA_NUMBER_CHARS), FALSE);
  EXPECT_EQ(text, "12,5");
  text = "ab 12  ";
  ExtractClassRun(text, GetFormulaCharTable(FORMULA_NUMBER_CHARS), TRUE);
  EXPECT_EQ(text, "12");
  text = "abc";
  ExtractClassRun(text, GetFormulaCharTable(FORMULA_NAME_CHARS), TRUE);
  EXPECT_EQ(text, "abc");
}

TEST(GetResultDigits, FromNumbersAndPatterns) {
  const std::string hugeInteger = "1" + std::string(400, '0') + ",5";
  const std::string hugeAfter = "1" + std::string(400, '0') + ".5";
  const struct {
    const char* text;
    int digits;
    const char* after;
  } cases[] = {
      {"5.00", 2, "5.00"}, {"5,000", 3, "5.000"}, {"5", 0, "5"},     {"5.", 0, "5."},  {" 0.0 ", 1, " 0.0 "},
      {"#.###", 3, "#.###"}, {"#", 2, "#"},     {"-", 2, "-"},     {"1.5#", 1, "1.5#"}, {"#,#", 1, "#.#"},
      // Numbers as the C library reads them: an exponent, the hexadecimal form, a leading point, a sign
      {"1e2", 0, "1e2"},           // 100, written without a point
      {"1E5,5", 1, "1E5.5"},       // the point behind the number still counts
      {"1,5e999", 2, "1.5e999"},   // beyond the double range: the default
      {hugeInteger.c_str(), 2, hugeAfter.c_str()},  // 401 digits without exponent are beyond it too
      {"0x1,8", 1, "0x1.8"},       // hexadecimal
      {",25", 2, ".25"},           // no digit before the point
      {"-,5", 1, "-.5"},
      {"+5,250", 3, "+5.250"},
      {"5,5,5", 1, "5.5.5"},       // the digits behind the first point
      {"12,5kN", 1, "12.5kN"},     // text behind the number
      {"inf", 2, "inf"},           // no finite number: the default
      {"-nan", 2, "-nan"},
  };
  for (const auto& c : cases) {
    CString text(c.text);
    EXPECT_EQ(GetResultDigits(text), c.digits) << c.text;
    EXPECT_EQ(text, c.after) << c.text;
  }
}

CFormula Record(const std::string& rtf) {
  CFormula formula;
  formula.rtfText = CString(rtf.c_str());
  RtfToPlainText(formula.plainText, formula.rtfText, 0, nullptr);
  return formula;
}

TEST(ParseFormula, KindsNamesExpressionsResultsAndDigits) {
  const struct {
    const char* plain;
    int kind;
    const char* name;
    const char* expression;
    const char* result;
    int digits;
    int resultPos;  // in "\cf1 " + plain
  } cases[] = {
      {"A = 5", 2, "A", "5", "", 0, 9},
      {"A = 5,00", 2, "A", "5,00", "", 2, 9},
      {"A = b * h", 2, "A", "b * h", "", 2, -1},
      {"A = 5 kN", 2, "A", "5 kN", "", 0, -1},  // the right side is no pure number
      {"b * h = 0.0", 3, "", "b * h", "0.0", 1, 13},
      {"A = b * h = #.###", 4, "A", "b * h", "#.###", 3, 17},
      {"A == #.##", 3, "", "A", "#.##", 2, 10},
      // A unit written as one word behind the result; a placeholder reads as the number written in its place.
      {"A = b * h = 0.00 m", 4, "A", "b * h", "0.00", 2, 17},
      {"A = b * h = #.## m", 4, "A", "b * h", "#.##", 2, 17},
      {"b * h = 0.0 kN/m", 3, "", "b * h", "0.0", 1, 13},
      {"A = b * h = # m#", 0, "", "", "", 2, -1},
      {"A = b * h = #.## + 2", 0, "", "", "", 2, -1},
      {"A = b * h = 0.00 m 2", 0, "", "", "", 2, -1},
      {"Summe1 = 3", 3, "", "Summe1", "3", 0, 14},
      {"1a = 3", 3, "", "1a", "3", 0, 10},
      {"M x = 3", 3, "", "M x", "3", 0, 11},
      {"a = b = c = 1", 0, "", "", "", 2, -1},
      {"-", 1, "", "", "-", 2, -1},
      {"5,5 kN", 1, "", "", "5,5", 2, -1},
      {"kN", 0, "", "", "", 2, -1},
      {"x = ", 0, "", "", "", 2, -1},
      {"= 5", 0, "", "", "5", 2, 7},         // cut: the result field of a lost name
      {"A =  = 5", 0, "", "", "5", 2, 12},
  };
  for (const auto& c : cases) {
    CFormula formula = Record(std::string("\\cf1 ") + c.plain);
    EXPECT_EQ(ParseFormula(formula), c.kind) << c.plain;
    EXPECT_EQ(formula.kind, c.kind) << c.plain;
    EXPECT_EQ(formula.name, c.name) << c.plain;
    EXPECT_EQ(formula.expression, c.expression) << c.plain;
    EXPECT_EQ(formula.result, c.result) << c.plain;
    EXPECT_EQ(formula.digits, c.digits) << c.plain;
    EXPECT_EQ(formula.resultPos, c.resultPos) << c.plain;
  }
}

TEST(ParseFormula, ResultIsFoundOutsideControlWordsAndMarks) {
  const struct {
    const char* rtf;
    const char* result;
    int resultPos;
    int resultLength = -1;  // -1: the result's own length
  } cases[] = {
      {"\\cf1 x = 3 =\\b1 1", "1", 16},                 // not the "1" of "\b1"
      {"\\cf1 x = 3 =\\fs20 20", "20", 18},
      {"\\cf1 x = y = 2.0[(a = 2.0)]", "2.0", 13},     // not behind the "=" of the old message
      {"\\cf1 x = y = 2.0 [a=b]", "2.0", 13},
      {"\\cf1 x = 2 = 2", "2", 13},                    // not the same text before the last "="
      {"\\cf1 x = y = 1\\b 2", "12", 13, 5},          // a control word between its characters goes with it
      {"\\cf1 x = y =\\b  1\\i 5", "15", 16, 5},     // behind a control word, with one between
      {"\\cf1 x = y = 1[(a)]2", "12", 13, 7},          // an old mark between its characters
  };
  for (const auto& c : cases) {
    CFormula formula = Record(c.rtf);
    ParseFormula(formula);
    EXPECT_EQ(formula.result, c.result) << c.rtf;
    EXPECT_EQ(formula.resultPos, c.resultPos) << c.rtf;
    const int length = c.resultLength >= 0 ? c.resultLength : static_cast<int>(std::string(c.result).size());
    EXPECT_EQ(formula.resultLength, length) << c.rtf;
  }
}

TEST(ParseFormula, TextsLongerThan255CharactersAreNoFormula) {
  CFormula formula = Record("\\cf1 x = " + std::string(251, '1'));
  EXPECT_EQ(formula.plainText.GetLength(), 255);
  EXPECT_EQ(ParseFormula(formula), 2);
  formula = Record("\\cf1 x = " + std::string(252, '1'));
  EXPECT_EQ(ParseFormula(formula), 0);
}

}  // namespace
