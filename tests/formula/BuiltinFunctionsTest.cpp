#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "formula/BuiltinFunctions.h"
#include "formula/OrvanParser.h"
#include "tests/formula/FormulaTestSupport.h"

namespace {

using FunctionCase = FormulaCase<double>;

class BuiltinValues : public testing::TestWithParam<FunctionCase> {};

TEST_P(BuiltinValues, InRadians) {
  COrvanParser scope;
  EvalOutcome r = Eval(scope, GetParam().text);
  ASSERT_TRUE(r.ok) << GetParam().text;
  EXPECT_TRUE(r.warnings.empty());
  if (std::isinf(GetParam().expected))
    EXPECT_EQ(r.value, GetParam().expected);
  else
    EXPECT_NEAR(r.value, GetParam().expected, 1e-12 * std::max(1.0, std::fabs(GetParam().expected)));
}

const double kPi = 3.141592653589793;
const double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    OneArgument, BuiltinValues,
    testing::Values(FunctionCase{"abs(-2.5)", 2.5}, FunctionCase{"sin(pi/2)", 1}, FunctionCase{"cos(pi)", -1},
                    FunctionCase{"tan(pi/4)", 1}, FunctionCase{"cot(pi/4)", 1}, FunctionCase{"asin(1)", kPi / 2},
                    FunctionCase{"acos(-1)", kPi}, FunctionCase{"atan(1)", kPi / 4}, FunctionCase{"acot(0)", kPi / 2},
                    FunctionCase{"sinh(1)", std::sinh(1.0)}, FunctionCase{"cosh(1)", std::cosh(1.0)},
                    FunctionCase{"tanh(1)", std::tanh(1.0)}, FunctionCase{"coth(1)", 1 / std::tanh(1.0)},
                    FunctionCase{"arsinh(1)", std::asinh(1.0)}, FunctionCase{"arcosh(2)", std::acosh(2.0)},
                    FunctionCase{"artanh(0.5)", std::atanh(0.5)}, FunctionCase{"arcoth(2)", std::atanh(0.5)},
                    FunctionCase{"exp(1)", 2.718281828459045}, FunctionCase{"log(e)", 1},
                    FunctionCase{"log10(1000)", 3}, FunctionCase{"sqrt(16)", 4}, FunctionCase{"ceil(1.2)", 2},
                    FunctionCase{"floor(-1.2)", -2}, FunctionCase{"int(-2.7)", -2}, FunctionCase{"int(2.7)", 2},
                    FunctionCase{"int(3e9)", -2147483648.0}, FunctionCase{"int(-3e9)", -2147483648.0},
                    FunctionCase{"rad(180)", kPi}, FunctionCase{"grad(pi)", 180}, FunctionCase{"sqrt(0)", 0}));

INSTANTIATE_TEST_SUITE_P(
    SeveralArguments, BuiltinValues,
    testing::Values(FunctionCase{"min(2;1)", 1}, FunctionCase{"max(2;1)", 2}, FunctionCase{"min(-1;3)", -1},
                    FunctionCase{"mod(7;3)", 1}, FunctionCase{"mod(-7;3)", -1}, FunctionCase{"mod(7,5;2)", 1.5},
                    FunctionCase{"pow(2;10)", 1024}, FunctionCase{"if(1;2;3)", 2}, FunctionCase{"if(0;2;3)", 3},
                    FunctionCase{"if(1 < 2; 10; 20) + max(1;2)", 12}, FunctionCase{"ndate(1;3;2000)", 109574},
                    FunctionCase{"ndate(1;3;2000) - ndate(28;2;2000)", 2},
                    FunctionCase{"ndate(1;3;2001) - ndate(28;2;2001)", 1},
                    FunctionCase{"ndate(1;1;2001) - ndate(1;1;2000)", 366},
                    FunctionCase{"ndate(31;12;2024) - ndate(1;1;2024)", 365}));

// Infinities are results, not errors.
INSTANTIATE_TEST_SUITE_P(Infinities, BuiltinValues,
                         testing::Values(FunctionCase{"log(0)", -kInf}, FunctionCase{"exp(1000)", kInf},
                                         FunctionCase{"cot(0)", kInf}, FunctionCase{"artanh(1)", kInf}));

using DomainCase = FormulaCase<const char*>;  // the expected warning of code 4

class BuiltinDomainErrors : public testing::TestWithParam<DomainCase> {};

TEST_P(BuiltinDomainErrors, FailWithCodeFour) {
  COrvanParser scope;
  EvalOutcome r = Eval(scope, GetParam().text);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.value, kUntouched);
  EXPECT_EQ(r.warnings, (WarningList{{4, GetParam().expected}}));
}

INSTANTIATE_TEST_SUITE_P(
    Domains, BuiltinDomainErrors,
    testing::Values(DomainCase{"asin(1.5)", "Fehler in asin"}, DomainCase{"acos(-2)", "Fehler in acos"},
                    DomainCase{"log(-1)", "Fehler in log"}, DomainCase{"log10(-0.1)", "Fehler in log10"},
                    DomainCase{"sqrt(-1)", "Fehler in sqrt"}, DomainCase{"mod(1;0)", "Divide by zero in mod"},
                    // NaN results fail under the function's name.
                    DomainCase{"arcosh(0.5)", "Fehler in arcosh"}, DomainCase{"artanh(2)", "Fehler in artanh"},
                    DomainCase{"pow(-8;1/3)", "Fehler in pow"}, DomainCase{"sin(exp(1000))", "Fehler in sin"},
                    DomainCase{"roll(2000000;6)", "Fehler in roll"}));

struct AngleCase {
  const char* unit;  // registry text; null: value missing
  const char* text;
  double expected;
  friend void PrintTo(const AngleCase& c, std::ostream* os) {
    *os << "unit " << SafeLabel(c.unit ? c.unit : "missing") << " " << SafeLabel(c.text);
  }
};

// Leaves the process in radians again, whatever the test stored.
class AngleUnitTest : public testing::Test {
 protected:
  void TearDown() override { SetAngleUnitAndRestart(nullptr); }
};

class AngleUnits : public testing::TestWithParam<AngleCase> {
 protected:
  void TearDown() override { SetAngleUnitAndRestart(nullptr); }
};

TEST_P(AngleUnits, ReadFromTheRegistry) {
  SetAngleUnitAndRestart(GetParam().unit);
  COrvanParser scope;
  EvalOutcome r = Eval(scope, GetParam().text);
  ASSERT_TRUE(r.ok);
  EXPECT_NEAR(r.value, GetParam().expected, 1e-12) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Units, AngleUnits,
    testing::Values(AngleCase{"1", "sin(90)", 1}, AngleCase{"1", "asin(1)", 90}, AngleCase{"1", "cos(180)", -1},
                    AngleCase{"1", "tan(45)", 1}, AngleCase{"1", "cot(45)", 1}, AngleCase{"1", "atan(1)", 45},
                    AngleCase{"1", "acot(1)", 45}, AngleCase{"1", "acos(0)", 90}, AngleCase{"1", "rad(180)", kPi},
                    AngleCase{"2", "cos(100)", 0}, AngleCase{"2", "sin(100)", 1}, AngleCase{"2", "asin(1)", 100},
                    AngleCase{"2", "atan(1)", 50}, AngleCase{"2", "grad(pi)", 180}, AngleCase{"0", "sin(90)", std::sin(90.0)},
                    AngleCase{nullptr, "asin(1)", kPi / 2}, AngleCase{"7", "asin(1)", kPi / 2},
                    AngleCase{"grad", "asin(1)", kPi / 2}));

TEST_F(AngleUnitTest, IsReadOncePerStartUp) {
  SetAngleUnitAndRestart("1");
  COrvanParser scope;
  EXPECT_NEAR(Eval(scope, "asin(1)").value, 90, 1e-12);
  // A later change of the stored value takes effect only after the next start-up.
  SetSuiteSetting("angleUnit", "2");
  EXPECT_NEAR(Eval(scope, "asin(1)").value, 90, 1e-12);
  SetAngleUnitAndRestart("2");
  EXPECT_NEAR(Eval(scope, "asin(1)").value, 100, 1e-12);
}

TEST(Random, RangesWithASeededGenerator) {
  SeedRandom(12345);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = RandomBelow(6);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 6);
    seen.insert(v);
    ASSERT_EQ(RandomBelow(1), 0);
    ASSERT_EQ(RandomBelow(0), 0);
    ASSERT_EQ(RandomBelow(-3), 0);
    long long dice = RollDice(3, 6);
    ASSERT_GE(dice, 3);
    ASSERT_LE(dice, 18);
  }
  EXPECT_EQ(seen.size(), 6u);
  EXPECT_EQ(RollDice(0, 6), 0);
  EXPECT_EQ(RollDice(-2, 6), 0);
  EXPECT_EQ(RollDice(4, 0), 4);  // sides < 1: every value is 1
}

TEST(Random, PercentChanceIsNPercent) {
  SeedRandom(777);
  int hits1 = 0, hits50 = 0;
  for (int i = 0; i < 20000; ++i) {
    ASSERT_FALSE(PercentChance(0));
    ASSERT_FALSE(PercentChance(-5));
    ASSERT_TRUE(PercentChance(100));
    ASSERT_TRUE(PercentChance(250));
    hits1 += PercentChance(1);
    hits50 += PercentChance(50);
  }
  EXPECT_GT(hits1, 100);  // about 200 expected
  EXPECT_LT(hits1, 320);
  EXPECT_GT(hits50, 9500);
  EXPECT_LT(hits50, 10500);
}

TEST(Random, SameSeedSameSequenceThroughFormulas) {
  COrvanParser scope;
  SeedRandom(99);
  std::vector<double> first;
  for (int i = 0; i < 50; ++i) first.push_back(Eval(scope, "rand(1000) + 1000*roll(3;6) + percent(50)").value);
  SeedRandom(99);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Eval(scope, "rand(1000) + 1000*roll(3;6) + percent(50)").value, first[i]);
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(Eval(scope, "rand(1)").value, 0.0);
    EXPECT_EQ(Eval(scope, "percent(0)").value, 0.0);
    EXPECT_EQ(Eval(scope, "percent(100)").value, 1.0);
    double r = Eval(scope, "roll(3; 6)").value;
    EXPECT_GE(r, 3.0);
    EXPECT_LE(r, 18.0);
  }
}

TEST(DateNumber, CountsDaysAcrossLeapYears) {
  EXPECT_EQ(DateNumber(1, 3, 2000) - DateNumber(28, 2, 2000), 2);
  EXPECT_EQ(DateNumber(1, 3, 2001) - DateNumber(28, 2, 2001), 1);
  EXPECT_EQ(DateNumber(1, 1, 2024) - DateNumber(31, 12, 2023), 1);
  // Huge years must not overflow an integer conversion.
  EXPECT_TRUE(std::isfinite(DateNumber(1, 1, 1e300)));
}

}  // namespace
