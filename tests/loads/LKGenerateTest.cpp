// Combination generation: what is handed to the library per mode, the check kinds per design code, the
// combinations taken back and the pseudo load-case texts.
#include <gtest/gtest.h>

#include "tests/loads/LoadsTestSupport.h"

namespace loadstest {
namespace {

class GenerateTest : public ScriptedLoadsTest {
 protected:
  static CLKData::LK_EinwType Action(int einw, int position, int category, const char* cases) {
    CLKData::LK_EinwType a;
    a.einw = einw;
    a.indexGruppe = position;
    a.indexGruppeHHHH = position;
    a.indexKategorie = category;
    a.lastfaelle = cases;
    return a;
  }
  std::vector<std::string> Calls(const char* prefix) const {
    std::vector<std::string> out;
    for (const std::string& call : m_pexa->calls)
      if (call.rfind(prefix, 0) == 0) out.push_back(call);
    return out;
  }
};

TEST_F(GenerateTest, ModeThreeHandsOverLoadCasesAndActions) {
  CLKData lk;
  lk.SetNorm(0);
  lk.nachweisMitGammaInf = false;
  lk.lastfaelle = {{1, 1}, {2, 2}, {3, 0}, {4, 3}};
  lk.einwirkungen = {Action(1, 0, 0, ""), Action(2, 1, 40, ""), Action(3, 2, 1, ""), Action(0, 1, 0, "")};
  lk.einwirkungen[2].indexGruppeHHHH = 3;  // accidental
  lk.einwirkungen[2].lastfallMax = 9;
  ASSERT_TRUE(lk.Generate());
  EXPECT_EQ(Calls("SetLastfall"), (std::vector<std::string>{"SetLastfall 1 1", "SetLastfall 2 2", "SetLastfall 4 3"}));
  EXPECT_EQ(Calls("DefEinw"), (std::vector<std::string>{"DefEinw 1 0 0 0", "DefEinw 2 1 0 1", "DefEinw 3 3 0 1"}));
  EXPECT_EQ(lk.einwirkungen[1].indexKategorie, 0);  // outside the group's categories
  EXPECT_EQ(lk.einwirkungen[2].lastfallMax, 0);
  EXPECT_EQ(lk.einwirkungen[2].indexGruppeHHHH, 3);  // library index of listed group 2
  ASSERT_EQ(lk.results.size(), 3u);
  EXPECT_STREQ(lk.results[1].art, "GZG");
  EXPECT_STREQ(lk.results[1].regel, "1.35*(1) + 1.50*(2)");
  EXPECT_STREQ(lk.results[1].regelUser, "1.35*(1) + 1.50*(2)");
  EXPECT_TRUE(lk.results[1].factors.empty());
  EXPECT_DOUBLE_EQ(m_pexa->variables["GInfFactor"], 1.0);

  lk.readFactors = true;
  lk.libVarNames.Add("x");
  lk.libVarValues = {2.5, 7.0};
  ASSERT_TRUE(lk.Generate());
  EXPECT_EQ(lk.results[2].factors, (std::vector<double>{1.35, 0.0, 1.5}));
  EXPECT_DOUBLE_EQ(m_pexa->variables["x"], 2.5);
}

TEST_F(GenerateTest, ModeTwoUsesPseudoLoadCasesAndPutsTheirTextsIntoTheRules) {
  CLKData lk;
  lk.SetNorm(3);
  lk.modus = 2;
  lk.einwirkungen = {Action(5, 0, 0, "1 , 2 "), Action(7, 1, 8, "3 "), Action(8, 2, 0, "4 ")};
  ASSERT_TRUE(lk.Generate());
  EXPECT_EQ(Calls("SetLastfall"), (std::vector<std::string>{"SetLastfall 1 5", "SetLastfall 2 7", "SetLastfall 3 7",
                                                            "SetLastfall 4 8", "SetLastfall 5 8"}));
  // The permanent action is defined under the number its pseudo load case names.
  EXPECT_EQ(Calls("DefEinw"), (std::vector<std::string>{"DefEinw 5 0 0 1", "DefEinw 7 2 8 0", "DefEinw 8 3 0 0"}));
  EXPECT_EQ(lk.einwirkungen[1].lastfallMax, 2);
  EXPECT_EQ(lk.einwirkungen[1].lastfallMin, 3);
  ASSERT_EQ(lk.results.size(), 5u);
  EXPECT_STREQ(lk.results[2].regel, "1.35*(1) + 1.50*(3)");
  EXPECT_STREQ(lk.results[2].regelUser, "1.35*(1 , 2 ) + 1.50*(min 3 )");
  EXPECT_DOUBLE_EQ(m_pexa->variables["psi2_kran"], 0.77);
}

struct CheckCase {
  int code;
  std::vector<std::pair<int, bool>> expected;
};

TEST_F(GenerateTest, PassesTheCheckKindsOfEachDesignCode) {
  // Switches s1 to s16: on for odd numbers; s2 with an accidental action and s3 decide kind 1.
  const bool T = true, F = false;
  const CheckCase cases[] = {
      {0, {{0, T}, {1, T}, {2, F}, {3, T}, {4, F}, {5, T}, {6, F}, {7, T}, {8, F}, {9, T}, {10, F}, {11, T}, {12, F},
           {13, T}, {14, T}, {15, F}}},
      {1, {{0, T}, {1, T}, {2, F}, {3, T}, {4, T}, {5, F}}},
      {2, {{0, T}, {1, T}, {2, F}, {3, T}, {4, T}, {5, F}, {6, T}, {7, F}, {8, T}, {9, F}, {10, T}, {11, F}, {12, T},
           {13, T}, {14, F}}},
      {3, {{0, T}, {1, T}, {2, F}, {3, T}, {4, F}, {5, T}, {6, F}, {7, T}, {8, F}, {9, T}, {10, F}, {11, T}, {12, T},
           {13, T}, {14, F}}},
      {4, {{0, T}, {1, T}, {2, F}, {3, T}, {4, F}, {5, T}, {6, F}, {7, T}, {8, F}, {9, T}, {10, F}, {11, T}, {12, F},
           {13, T}, {14, T}, {15, F}}},
      {6, {}},
  };
  for (const CheckCase& c : cases) {
    m_pexa->checks.clear();
    CLKData lk;
    lk.SetNorm(c.code);
    bool* switches[16] = {&lk.checkSwitch1,  &lk.checkSwitch2,  &lk.checkSwitch3,  &lk.checkSwitch4,
                          &lk.checkSwitch5,  &lk.checkSwitch6,  &lk.checkSwitch7,  &lk.checkSwitch8,
                          &lk.checkSwitch9,  &lk.checkSwitch10, &lk.checkSwitch11, &lk.checkSwitch12,
                          &lk.checkSwitch13, &lk.checkSwitch14, &lk.checkSwitch15, &lk.checkSwitch16};
    for (int i = 0; i < 16; ++i) *switches[i] = i % 2 == 0;
    lk.lastfaelle = {{1, 1}};
    lk.einwirkungen = {Action(1, 0, 0, "1 ")};
    ASSERT_TRUE(lk.Generate()) << c.code;
    EXPECT_EQ(m_pexa->checks, c.expected) << "code " << c.code;
  }
}

TEST_F(GenerateTest, KindOneFollowsAccidentalActions) {
  for (const auto& [s2, s3, accidental, expected] :
       std::vector<std::tuple<bool, bool, bool, bool>>{{true, false, false, false}, {true, false, true, true},
                                                       {false, false, true, false}, {false, true, false, true}}) {
    m_pexa->checks.clear();
    CLKData lk;
    lk.SetNorm(0);
    lk.checkSwitch2 = s2;
    lk.checkSwitch3 = s3;
    lk.lastfaelle = {{1, 1}, {2, 2}};
    lk.einwirkungen = {Action(1, 0, 0, ""), Action(2, accidental ? 3 : 1, 0, "")};
    ASSERT_TRUE(lk.Generate());
    ASSERT_GE(m_pexa->checks.size(), 2u);
    EXPECT_EQ(m_pexa->checks[1], std::make_pair(1, expected));
  }
}

TEST_F(GenerateTest, RefusesWithoutLoadCasesActionsOrUniqueNumbers) {
  CLKData lk;
  lk.SetNorm(0);
  lk.skipGeneration = true;
  EXPECT_FALSE(lk.Generate());
  EXPECT_TRUE(m_pexa->calls.empty());
  lk.skipGeneration = false;
  EXPECT_FALSE(lk.Generate());
  EXPECT_TRUE(Messages().empty());

  lk.lastfaelle = {{1, 4}};
  lk.results.resize(3);
  EXPECT_FALSE(lk.Generate());
  lk.einwirkungen = {Action(4, 1, 0, ""), Action(4, 0, 0, "")};
  EXPECT_FALSE(lk.Generate());
  EXPECT_EQ(lk.results.size(), 3u);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Es ist keine Einwirkung definiert worden",
                                                  "Einwirkung 4 ist mehrfach definiert worden"}));
  EXPECT_TRUE(Calls("Calc").empty());
}

}  // namespace
}  // namespace loadstest
