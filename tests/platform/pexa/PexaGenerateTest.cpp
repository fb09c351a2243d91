// Generation of combinations: the EN 1990 expressions over the defined actions, per check kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PexaTestSupport.h"

namespace {

using pexatest::Combinations;
using pexatest::RulesOfKind;
using pexatest::Session;

// Permanent action 1 (load case 1), imposed load category A/B (2), snow up to 1000 m (3) and wind (4) under
// EN 1990 with the German annex: gamma_G 1.35, gamma_Q 1.50; psi 0.7/0.5/0.3, 0.5/0.2/0.0, 0.6/0.2/0.0.
void DefineBuilding(int s, int permanentOption) {
  PEXA_ClearLFEW(s);
  PEXA_DefEinw(s, 1, 0, 0, permanentOption);
  PEXA_DefEinw(s, 2, 1, 0, 0);
  PEXA_DefEinw(s, 3, 1, 7, 0);
  PEXA_DefEinw(s, 4, 1, 6, 0);
  for (int lc = 1; lc <= 4; ++lc) PEXA_SetLastfall(s, lc, lc);
}

void EnableOnly(int s, std::initializer_list<int> kinds) {
  for (int k = 0; k < 16; ++k) PEXA_EnableNachweis(s, k, FALSE);
  for (int k : kinds) PEXA_EnableNachweis(s, k, TRUE);
}

TEST(PexaGenerate, BuildingUnderTheGermanAnnexAsWrittenOutFromEn1990) {
  Session s("EC_NAD");
  DefineBuilding(s, 0);
  EnableOnly(s, {0, 3, 4, 5});
  ASSERT_TRUE(PEXA_Calc(s));
  const std::vector<pexatest::Generated> all = Combinations(s);

  // 6.10: each variable action leading in turn, the others accompanying with gamma_Q psi0 or absent.
  const std::vector<std::string> fundamental = {
      "1.35*(1)",
      "1.35*(1) + 1.50*(2) + 1.50*0.50*(3) + 1.50*0.60*(4)",
      "1.35*(1) + 1.50*(2) + 1.50*0.50*(3)",
      "1.35*(1) + 1.50*(2) + 1.50*0.60*(4)",
      "1.35*(1) + 1.50*(2)",
      "1.35*(1) + 1.50*(3) + 1.50*0.70*(2) + 1.50*0.60*(4)",
      "1.35*(1) + 1.50*(3) + 1.50*0.70*(2)",
      "1.35*(1) + 1.50*(3) + 1.50*0.60*(4)",
      "1.35*(1) + 1.50*(3)",
      "1.35*(1) + 1.50*(4) + 1.50*0.70*(2) + 1.50*0.50*(3)",
      "1.35*(1) + 1.50*(4) + 1.50*0.70*(2)",
      "1.35*(1) + 1.50*(4) + 1.50*0.50*(3)",
      "1.35*(1) + 1.50*(4)",
  };
  EXPECT_EQ(RulesOfKind(all, "GZT ständig/vorübergehend (6.10)"), fundamental);

  // 6.14b: G + Q1 + psi0 Qi.
  const std::vector<std::string> characteristic = {
      "(1)",
      "(1) + (2) + 0.50*(3) + 0.60*(4)", "(1) + (2) + 0.50*(3)", "(1) + (2) + 0.60*(4)", "(1) + (2)",
      "(1) + (3) + 0.70*(2) + 0.60*(4)", "(1) + (3) + 0.70*(2)", "(1) + (3) + 0.60*(4)", "(1) + (3)",
      "(1) + (4) + 0.70*(2) + 0.50*(3)", "(1) + (4) + 0.70*(2)", "(1) + (4) + 0.50*(3)", "(1) + (4)",
  };
  EXPECT_EQ(RulesOfKind(all, "GZG charakteristisch (6.14b)"), characteristic);

  // 6.15b: G + psi1 Q1 + psi2 Qi; psi2 of snow and wind is 0, so they accompany nothing.
  const std::vector<std::string> frequent = {
      "(1)", "(1) + 0.50*(2)", "(1) + 0.20*(3) + 0.30*(2)", "(1) + 0.20*(3)",
      "(1) + 0.20*(4) + 0.30*(2)", "(1) + 0.20*(4)",
  };
  EXPECT_EQ(RulesOfKind(all, "GZG häufig (6.15b)"), frequent);

  // 6.16b: G + psi2 Qi.
  EXPECT_EQ(RulesOfKind(all, "GZG quasi-ständig (6.16b)"), (std::vector<std::string>{"(1) + 0.30*(2)", "(1)"}));
  EXPECT_EQ(all.size(), fundamental.size() + characteristic.size() + frequent.size() + 2);

  // The factor vectors: one factor per load case, 0 where a load case does not act.
  ASSERT_EQ(PEXA_GetNumOfFaktoren(s), 4);
  EXPECT_EQ(all[1].factors, (std::vector<double>{1.35, 1.5, 1.5 * 0.5, 1.5 * 0.6}));
  EXPECT_EQ(all[4].factors, (std::vector<double>{1.35, 1.5, 0.0, 0.0}));
  EXPECT_EQ(all[13].factors, (std::vector<double>{1.0, 0.0, 0.0, 0.0}));
  const size_t frequentFirst = fundamental.size() + characteristic.size();
  EXPECT_EQ(all[frequentFirst + 2].factors, (std::vector<double>{1.0, 0.3, 0.2, 0.0}));
}

TEST(PexaGenerate, FavourablePermanentCaseAndEquilibrium) {
  Session s("EC_NAD");
  DefineBuilding(s, 1);
  EnableOnly(s, {0, 2});
  ASSERT_TRUE(PEXA_Calc(s));
  const std::vector<pexatest::Generated> all = Combinations(s);
  const std::vector<std::string> fundamental = RulesOfKind(all, "GZT ständig/vorübergehend (6.10)");
  ASSERT_EQ(fundamental.size(), 26u);
  EXPECT_EQ(fundamental[0], "1.35*(1)");
  EXPECT_EQ(fundamental[1], "1.00*(1)");
  EXPECT_EQ(fundamental[3], "1.00*(1) + 1.50*(2) + 1.50*0.50*(3) + 1.50*0.60*(4)");
  // EQU (Table NA.A.1.2(A)): destabilising 1.10 and stabilising 0.90 whatever the option.
  const std::vector<std::string> equ = RulesOfKind(all, "GZT Lagesicherheit (EQU) ständig (6.10)");
  ASSERT_EQ(equ.size(), 26u);
  EXPECT_EQ(equ[0], "1.10*(1)");
  EXPECT_EQ(equ[1], "0.90*(1)");
  EXPECT_EQ(equ[25], "0.90*(1) + 1.50*(4)");

  PEXA_SetVariable(s, "GInfFactor", 0.95);
  ASSERT_TRUE(PEXA_Calc(s));
  EXPECT_EQ(std::string(PEXA_GetKombiStr(s, 1).GetString()), "0.95*(1)");
}

TEST(PexaGenerate, AlternativeLoadCasesExcludeEachOtherAndOneSourceActsTogether) {
  Session s("EC_NAD");
  EnableOnly(s, {0});
  PEXA_DefEinw(s, 1, 0, 0, 0);  // two permanent actions of one source: one factor for both
  PEXA_DefEinw(s, 2, 0, 0, 0);
  PEXA_DefEinw(s, 3, 2, 6, 0);  // wind from the left (3) or the right (4)
  PEXA_SetLastfall(s, 1, 1);
  PEXA_SetLastfall(s, 2, 2);
  PEXA_SetLastfall(s, 3, 3);
  PEXA_SetLastfall(s, 4, 3);
  ASSERT_TRUE(PEXA_Calc(s));
  const std::vector<pexatest::Generated> all = Combinations(s);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].rule, "1.35*(1) + 1.35*(2)");
  EXPECT_EQ(all[1].rule, "1.35*(1) + 1.35*(2) + 1.50*(3)");
  EXPECT_EQ(all[2].rule, "1.35*(1) + 1.35*(2) + 1.50*(4)");

  // Independent permanent actions (group 4) take their unfavourable and favourable values each on its own.
  PEXA_ClearLFEW(s);
  PEXA_DefEinw(s, 1, 4, 0, 1);
  PEXA_DefEinw(s, 2, 4, 0, 1);
  PEXA_SetLastfall(s, 1, 1);
  PEXA_SetLastfall(s, 2, 2);
  ASSERT_TRUE(PEXA_Calc(s));
  std::vector<std::string> rules;
  for (const pexatest::Generated& g : Combinations(s)) rules.push_back(g.rule);
  EXPECT_EQ(rules, (std::vector<std::string>{"1.35*(1) + 1.35*(2)", "1.35*(1) + 1.00*(2)",
                                              "1.00*(1) + 1.35*(2)", "1.00*(1) + 1.00*(2)"}));
}

TEST(PexaGenerate, AccidentalSeismicAndPrestress) {
  Session s("EC_NAD");
  EnableOnly(s, {1, 11, 14});
  PEXA_DefEinw(s, 1, 0, 0, 0);
  PEXA_DefEinw(s, 2, 1, 0, 0);  // imposed, psi1 0.5, psi2 0.3
  PEXA_DefEinw(s, 3, 3, 0, 0);  // two accidental load cases: never together
  PEXA_DefEinw(s, 4, 5, 0, 0);  // prestress
  PEXA_DefEinw(s, 5, 6, 0, 0);  // earthquake
  PEXA_SetLastfall(s, 1, 1);
  PEXA_SetLastfall(s, 2, 2);
  PEXA_SetLastfall(s, 3, 3);
  PEXA_SetLastfall(s, 4, 3);
  PEXA_SetLastfall(s, 5, 4);
  PEXA_SetLastfall(s, 6, 5);
  ASSERT_TRUE(PEXA_Calc(s));
  const std::vector<pexatest::Generated> all = Combinations(s);
  EXPECT_EQ(RulesOfKind(all, "GZT außergewöhnlich (6.11b)"),
            (std::vector<std::string>{"1.00*(1) + 1.00*(5) + 1.00*(3)", "1.00*(1) + 1.00*(5) + 1.00*(3) + 0.50*(2)",
                                      "1.00*(1) + 1.00*(5) + 1.00*(4)",
                                      "1.00*(1) + 1.00*(5) + 1.00*(4) + 0.50*(2)"}));
  EXPECT_EQ(RulesOfKind(all, "GZT außergewöhnlich, Leiteinwirkung quasi-ständig (6.11b)"),
            (std::vector<std::string>{"1.00*(1) + 1.00*(5) + 1.00*(3)", "1.00*(1) + 1.00*(5) + 1.00*(3) + 0.30*(2)",
                                      "1.00*(1) + 1.00*(5) + 1.00*(4)",
                                      "1.00*(1) + 1.00*(5) + 1.00*(4) + 0.30*(2)"}));
  EXPECT_EQ(RulesOfKind(all, "GZT Erdbeben (6.12b)"),
            (std::vector<std::string>{"1.00*(1) + 1.00*(5) + 1.00*(6) + 0.30*(2)", "1.00*(1) + 1.00*(5) + 1.00*(6)"}));
  EXPECT_EQ(all.size(), 10u);

  // Without an accidental action the accidental kinds give nothing.
  PEXA_ClearLFEW(s);
  PEXA_DefEinw(s, 1, 0, 0, 0);
  PEXA_SetLastfall(s, 1, 1);
  EXPECT_FALSE(PEXA_Calc(s));
  EXPECT_EQ(PEXA_GetNumOfKombi(s), 0);
}

TEST(PexaGenerate, PlainEurocodeOffersExpressions610aAnd610b) {
  Session s("EC");
  EnableOnly(s, {12, 13});
  PEXA_DefEinw(s, 1, 0, 0, 1);
  PEXA_DefEinw(s, 2, 1, 0, 0);  // category A, psi0 0.7
  PEXA_DefEinw(s, 3, 1, 8, 0);  // wind, psi0 0.6
  for (int lc = 1; lc <= 3; ++lc) PEXA_SetLastfall(s, lc, lc);
  ASSERT_TRUE(PEXA_Calc(s));
  const std::vector<pexatest::Generated> all = Combinations(s);
  // 6.10a: every variable action with psi0; the leading one is no different.
  EXPECT_EQ(RulesOfKind(all, "GZT ständig/vorübergehend (6.10a)"),
            (std::vector<std::string>{"1.35*(1)", "1.00*(1)", "1.35*(1) + 1.50*0.70*(2) + 1.50*0.60*(3)",
                                      "1.00*(1) + 1.50*0.70*(2) + 1.50*0.60*(3)", "1.35*(1) + 1.50*0.70*(2)",
                                      "1.00*(1) + 1.50*0.70*(2)", "1.35*(1) + 1.50*0.60*(3)",
                                      "1.00*(1) + 1.50*0.60*(3)"}));
  // 6.10b: xi = 0.85 on the unfavourable permanent action.
  const std::vector<std::string> b = RulesOfKind(all, "GZT ständig/vorübergehend (6.10b)");
  ASSERT_EQ(b.size(), 10u);
  EXPECT_EQ(b[0], "0.85*1.35*(1)");
  EXPECT_EQ(b[1], "1.00*(1)");
  EXPECT_EQ(b[2], "0.85*1.35*(1) + 1.50*(2) + 1.50*0.60*(3)");
  EXPECT_DOUBLE_EQ(all[8].factors[0], 0.85 * 1.35);

  // The annexes of Germany and France use 6.10: the kinds give nothing there.
  Session nad("EC_NAD");
  EnableOnly(nad, {12, 13});
  PEXA_DefEinw(nad, 1, 0, 0, 1);
  PEXA_SetLastfall(nad, 1, 1);
  EXPECT_FALSE(PEXA_Calc(nad));
}

TEST(PexaGenerate, Din18800BasicCombinations) {
  Session s("DIN 18800");
  EnableOnly(s, {0, 1, 2, 3, 4, 5});
  PEXA_DefEinw(s, 1, 0, 0, 0);
  PEXA_DefEinw(s, 2, 1, 0, 0);
  PEXA_DefEinw(s, 3, 1, 0, 0);
  for (int lc = 1; lc <= 3; ++lc) PEXA_SetLastfall(s, lc, lc);
  ASSERT_TRUE(PEXA_Calc(s));
  const std::vector<pexatest::Generated> all = Combinations(s);
  EXPECT_EQ(RulesOfKind(all, "Grundkombination 1"),
            (std::vector<std::string>{"1.35*(1)", "1.35*(1) + 1.50*(2)", "1.35*(1) + 1.50*(3)"}));
  EXPECT_EQ(RulesOfKind(all, "Grundkombination 2"),
            (std::vector<std::string>{"1.35*(1) + 1.50*0.90*(2) + 1.50*0.90*(3)", "1.35*(1) + 1.50*0.90*(2)",
                                      "1.35*(1) + 1.50*0.90*(3)", "1.35*(1)"}));
  EXPECT_EQ(RulesOfKind(all, "Lagesicherheit").size(), 10u);
  EXPECT_EQ(RulesOfKind(all, "Gebrauchstauglichkeit, Grundkombination 1"),
            (std::vector<std::string>{"(1)", "(1) + (2)", "(1) + (3)"}));
  EXPECT_EQ(RulesOfKind(all, "Gebrauchstauglichkeit, Grundkombination 2"),
            (std::vector<std::string>{"(1) + 0.90*(2) + 0.90*(3)", "(1) + 0.90*(2)", "(1) + 0.90*(3)", "(1)"}));
}

TEST(PexaGenerate, RulesWithoutFactorsAndLoadCasesOfUnknownActions) {
  Session s("EC_NAD");
  DefineBuilding(s, 0);
  EnableOnly(s, {0});
  PEXA_SetNoGammaPsi(s, TRUE);
  PEXA_SetLastfall(s, 7, 99);          // no such action: left out, but the factor vector has its place
  PEXA_SetLastfall(s, 2000000000, 1);  // beyond the load-case numbers taken
  PEXA_SetLastfall(s, -3, 1);
  ASSERT_TRUE(PEXA_Calc(s));
  EXPECT_EQ(std::string(PEXA_GetKombiStr(s, 1).GetString()), "(1) + (2) + (3) + (4)");
  ASSERT_EQ(PEXA_GetNumOfFaktoren(s), 7);
  std::vector<double> factors(7, -1.0);
  PEXA_GetKombi(s, 1, factors.data());
  EXPECT_EQ(factors, (std::vector<double>{1.35, 1.5, 1.5 * 0.5, 1.5 * 0.6, 0.0, 0.0, 0.0}));
  PEXA_GetKombi(s, 99, factors.data());  // a bad index gives zeros
  EXPECT_EQ(factors, std::vector<double>(7, 0.0));
  EXPECT_EQ(std::string(PEXA_GetKombiStr(s, 99).GetString()), "");
  EXPECT_EQ(std::string(PEXA_GetKombiTypStr(s, -1).GetString()), "");

  PEXA_ClearLFEW(s);
  EXPECT_EQ(PEXA_GetNumOfKombi(s), 0);
  EXPECT_EQ(PEXA_GetNumOfFaktoren(s), 0);
  EXPECT_FALSE(PEXA_Calc(s));
}

// Many alternative actions would give millions of combinations: generation stops at its limit, keeps what
// it found and says so.
TEST(PexaGenerate, AHugeNumberOfActionsIsCapped) {
  Session s("EC_NAD");
  EnableOnly(s, {0, 3});
  PEXA_DefEinw(s, 1, 0, 0, 1);
  PEXA_SetLastfall(s, 1, 1);
  int lc = 2;
  for (int a = 2; a <= 40; ++a) {
    PEXA_DefEinw(s, a, 2, a % 12, 0);
    for (int k = 0; k < 3; ++k) PEXA_SetLastfall(s, lc++, a);
  }
  EXPECT_FALSE(PEXA_Calc(s));
  EXPECT_GT(PEXA_GetNumOfKombi(s), 0);
  EXPECT_LE(PEXA_GetNumOfKombi(s), 10000);
  EXPECT_EQ(std::string(PEXA_GetKombiStr(s, 0).GetString()), "1.35*(1)");
}

}  // namespace
