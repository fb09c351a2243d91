#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "formula/ExpressionEvaluator.h"
#include "formula/FormulaNotation.h"
#include "formula/OrvanParser.h"
#include "tests/formula/FormulaTestSupport.h"

namespace {

using ValueCase = FormulaCase<double>;
using ErrorCase = FormulaCase<WarningList>;

// The language tables evaluate in a scope holding a = 2, b = 1 and c = 3.
template <class Case>
class LanguageTable : public testing::TestWithParam<Case> {
 protected:
  LanguageTable() {
    scope.SetVariable("a", "", "", 2.0);
    scope.SetVariable("b", "", "", 1.0);
    scope.SetVariable("c", "", "", 3.0);
  }
  COrvanParser scope;
};

using LanguageValues = LanguageTable<ValueCase>;
using LanguageErrors = LanguageTable<ErrorCase>;

TEST_P(LanguageValues, EvaluatesThroughAScope) {
  EvalOutcome r = Eval(scope, GetParam().text);
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.warnings.empty()) << r.warnings.front().second;
  EXPECT_DOUBLE_EQ(r.value, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Arithmetic, LanguageValues,
    testing::Values(ValueCase{"1+2*3", 7}, ValueCase{"(1+2)*3", 9}, ValueCase{"10-4-3", 3}, ValueCase{"8/4/2", 1},
                    ValueCase{"2^3^2", 64}, ValueCase{"-2^2", -4}, ValueCase{"2^-1", 0.5}, ValueCase{"2*-3", -6},
                    ValueCase{"-(1+2)*2", -6}, ValueCase{"(1)-2", -1}, ValueCase{"2,5*2", 5}, ValueCase{".5+.5", 1},
                    ValueCase{"a*.5", 1}, ValueCase{"1e3", 1000}, ValueCase{"1.e2", 100}, ValueCase{"1.", 1},
                    ValueCase{"2 ; 3", 3}, ValueCase{"pi", 3.141592653589793}, ValueCase{"e", 2.718281828459045},
                    ValueCase{"  \t a \r\n+ b ", 3}));

INSTANTIATE_TEST_SUITE_P(
    ComparisonsAndLogic, LanguageValues,
    testing::Values(ValueCase{"1<2<3", 1}, ValueCase{"3>2>1", 0}, ValueCase{"1<=1", 1}, ValueCase{"2>=3", 0},
                    ValueCase{"1==1", 1}, ValueCase{"1!=1", 0}, ValueCase{"0.1+0.2==0.3", 0},
                    ValueCase{"1+1==2", 1}, ValueCase{"2&&3", 1}, ValueCase{"1&&0", 0}, ValueCase{"0||0", 0},
                    ValueCase{"0||5", 1}, ValueCase{"!0", 1}, ValueCase{"!3", 0}, ValueCase{"!0+1", 2},
                    ValueCase{"a .GT. b .AND. c", 1}, ValueCase{"a .lt. b .or. c .eq. 3", 1},
                    ValueCase{"a .LE. 2 .AND. a .GE. 2 .AND. a .NE. 3", 1}, ValueCase{".TRUE. .AND. .FALSE.", 0},
                    ValueCase{".true. .OR. .false.", 1}));

INSTANTIATE_TEST_SUITE_P(
    Assignments, LanguageValues,
    testing::Values(ValueCase{"a = 5; a * 3", 15}, ValueCase{"a *= 4; a", 8}, ValueCase{"a /= 4", 0.5},
                    ValueCase{"a = b = 7; a + b", 14}, ValueCase{"pi = 3; pi", 3}));

TEST_P(LanguageErrors, FailWithExactWarnings) {
  EvalOutcome r = Eval(scope, GetParam().text);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.value, kUntouched);
  EXPECT_EQ(r.warnings, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, LanguageErrors,
    testing::Values(
        ErrorCase{"", {{0x80, "Unerwartetes Symbol: <end of expression>"}}},
        ErrorCase{"1;", {{0x80, "Unerwartetes Symbol: <end of expression>"}}},
        ErrorCase{"1 +", {{0x80, "Unerwartetes Symbol: <end of expression>"}}},
        ErrorCase{"a += 1", {{0x80, "Unerwartetes Symbol: ="}}},
        ErrorCase{"1/0", {{0x40, "Division durch Null."}}},
        ErrorCase{"a /= (b - 1)", {{0x40, "Division durch Null."}}},
        ErrorCase{"if(0; 1/0; 2)", {{0x40, "Division durch Null."}}},
        ErrorCase{"sin(1;2)", {{0x200, "')' erwartet."}}},
        ErrorCase{"max(1)", {{0x200, "';' erwartet."}}},
        ErrorCase{"(1", {{0x200, "')' erwartet."}}},
        ErrorCase{"Sin(1)", {{0x10, "'Sin' nicht implementiert."}}},
        ErrorCase{"1.2.3", {{4, "Fehlerhaftes Zahlenformat: '1.2.3'"}}},
        ErrorCase{"1e-5", {{4, "Fehlerhaftes Zahlenformat: '1e'"}}},
        ErrorCase{"1e999", {{4, "Fehlerhaftes Zahlenformat: '1e999'"}}},
        ErrorCase{"1 & 2", {{8, "Unerlaubtes Zeichen ('&')"}}},
        ErrorCase{"1 | 2", {{8, "Unerlaubtes Zeichen ('|')"}}},
        ErrorCase{"a + ä", {{8, "Unerlaubtes Zeichen ('ä')"}}},
        ErrorCase{"_x", {{8, "Unerlaubtes Zeichen ('_')"}}},
        ErrorCase{"1 \x01", {{8, "Unerlaubtes Zeichen (ASCII 1)"}}},
        ErrorCase{"1 = 2", {{0x100, "Unerwartete Zeichen: = 2"}}},
        ErrorCase{"2 a", {{0x100, "Unerwartete Zeichen: a"}}},
        ErrorCase{"a .Gt. b", {{0x100, "Unerwartete Zeichen: 0.Gt0. b"}}},
        ErrorCase{"sqrt(-1)", {{4, "Fehler in sqrt"}}},
        // The domain error is reported even after an undefined name.
        ErrorCase{"y + sqrt(-1)", {{0x20, "'y' nicht definiert"}, {4, "Fehler in sqrt"}}},
        ErrorCase{"y + 1/0", {{0x20, "'y' nicht definiert"}, {0x40, "Division durch Null."}}}));

TEST(Language, UndefinedNamesEvaluateAsZeroWithOneWarningEach) {
  COrvanParser scope;
  EvalOutcome r = Eval(scope, "x + x + 2*y");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.value, 0.0);
  EXPECT_EQ(r.warnings, (WarningList{{0x20, "'x' nicht definiert"}, {0x20, "'y' nicht definiert"}}));
}

TEST(Language, AssignmentsStayInsideTheFormula) {
  COrvanParser scope;
  scope.SetVariable("a", "", "", 1.0);
  EvalOutcome r = Eval(scope, "a = 2; a * 3");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.value, 6.0);
  EXPECT_TRUE(r.warnings.empty());
  EXPECT_EQ(scope.FindVariable("a")->value, 1.0);

  r = Eval(scope, "n = 2; n * 3");  // a new name is noted as undefined
  EXPECT_EQ(r.value, 6.0);
  EXPECT_EQ(r.warnings, (WarningList{{0x20, "'n' nicht definiert"}}));
  EXPECT_EQ(scope.FindVariable("n"), nullptr);
}

TEST(Language, FunctionNamesAreVariablesWithoutParenthesis) {
  COrvanParser scope;
  scope.SetVariable("sin", "", "", 4.0);
  EvalOutcome r = Eval(scope, "sin * sin (0)");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.value, 0.0);
  EXPECT_EQ(Eval(scope, "sin + 1").value, 5.0);
}

// The evaluator on its own: no rewrite, so a sign directly before a digit belongs to the number.
TEST(Evaluator, WithoutRewriteSignsBindToNumbers) {
  struct Case {
    const char* text;
    double value;
    const char* failure;  // null: success
  } cases[] = {
      {"-2^2", 4, nullptr},
      {"2^-1", 0.5, nullptr},
      {"(1)-2", 0, "Unerwartete Zeichen: -2"},  // after ')' the sign starts a number
      {"1e+2", 100, nullptr},
      {"3 -1", 2, nullptr},
      {"1e-400", 0, nullptr},  // underflow reads as the nearest double
      {"-2.5e-320", -2.5e-320, nullptr},
  };
  for (const Case& c : cases) {
    CExpressionEvaluator evaluator(c.text);
    if (!c.failure) {
      EXPECT_EQ(evaluator.Evaluate(), c.value) << c.text;
    } else {
      EXPECT_THROW(evaluator.Evaluate(), std::runtime_error) << c.text;
      ASSERT_EQ(evaluator.GetMessages().size(), 1u);
      EXPECT_EQ(evaluator.GetMessages()[0], c.failure);
    }
  }
}

// What an evaluation of a text gives, with a = 2 and b = 1 in the evaluator's table.
struct Reading {
  bool ok = false;
  double value = 0.0;
  std::string exception;
  std::vector<std::string> messages;
  std::vector<int> codes;
  bool operator==(const Reading&) const = default;
};

Reading Read(const std::string& text, bool signsApart) {
  CExpressionEvaluator evaluator(text);
  evaluator.SetVariable("a", 2.0);
  evaluator.SetVariable("b", 1.0);
  if (signsApart) evaluator.SetSignsApart();
  Reading r;
  try {
    r.value = evaluator.Evaluate();
    r.ok = true;
  } catch (const std::runtime_error& e) {
    r.exception = e.what();
  }
  r.messages = evaluator.GetMessages();
  r.codes = evaluator.GetCodes();
  return r;
}

// A text whose rewrite only puts blanks around its signs is read as it is, its signs apart: it must read
// exactly as its rewrite, failures and their quotes included.
TEST(Evaluator, SignsApartReadAsTheRewrite) {
  const char* texts[] = {
      "a+b-3",          // binary signs
      "-2^2",           // a sign before a digit is an operator, not part of the number
      "2^-1", "2*-3", "2--3", "+-+1", "(1)-2",
      "1e+2",           // and no sign of an exponent: "1e" is a bad number
      "2E-",
      "a+=1", "b-=1",   // no "+=" or "-="
      "a=-1; a", "a==+2", "a!=-2",
      "a+b 3-b",        // the rest quoted by the error shows the blanks
      "2 (b-1)", "a+",
      "sqrt(-1)", "x-sqrt(-4)", "if(a>-1;+3;-4)", "max(-a;-b)",
  };
  for (const char* text : texts) {
    ASSERT_EQ(FormulaRewriteOf(text), FormulaRewrite::kSigns) << text;
    EXPECT_EQ(Read(text, true), Read(RewriteFormulaText(text), false)) << text;
  }
  EXPECT_EQ(Read("a+b 3-b", true).messages, std::vector<std::string>{"Unerwartete Zeichen: 3 - b"});
}

TEST(Evaluator, OwnTableHidesConstantsAndKeepsValuesBetweenTexts) {
  CExpressionEvaluator evaluator("pi + e");
  evaluator.SetVariable("pi", 3.0);
  EXPECT_EQ(evaluator.Evaluate(), 3.0 + 2.718281828459045);
  EXPECT_EQ(evaluator.Evaluate("q = 4"), 4.0);
  EXPECT_EQ(evaluator.Evaluate("q * pi"), 12.0);
}

TEST(Evaluator, ExceptionTextsAreEnglish) {
  struct Case {
    const char* text;
    const char* english;
  } cases[] = {
      {"1/0", "Divide by zero"},
      {"(1", "')' expected."},
      {"foo(1)", "Function 'foo' not implemented."},
      {"*", "Unexpected token: *"},
      {"1 $", "Unexpected character: $"},
      {"\x02", "Unexpected character (decimal 2)"},
      {"1 1", "Unexpected text at end of expression: 1"},
      {"1.2.", "Bad numeric literal: 1.2."},
  };
  for (const Case& c : cases) {
    CExpressionEvaluator evaluator(c.text);
    try {
      evaluator.Evaluate();
      ADD_FAILURE() << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.english);
    }
  }
}

}  // namespace
