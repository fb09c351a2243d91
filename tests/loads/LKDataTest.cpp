// The load-combination data: design codes and their category numberings, groups and categories, defaults,
// titles, default factors and the actions made from load cases.
#include <gtest/gtest.h>

#include "loads/LKData.h"
#include "tests/loads/LoadsTestSupport.h"

namespace loadstest {
namespace {

class LKDataTest : public ScriptedLoadsTest {};

CLKData::LK_EinwType Action(int einw, int position, int hhhh, int category) {
  CLKData::LK_EinwType a;
  a.einw = einw;
  a.indexGruppe = position;
  a.indexGruppeHHHH = hhhh;
  a.indexKategorie = category;
  return a;
}

// The category of a variable action (group position 1) after changing from one code to another, for the
// categories 0 to 17: codes 0, 4 and 5 share a numbering, code 3 has another, codes 1 and 2 keep theirs.
TEST_F(LKDataTest, ReCodesCategoriesBetweenEveryPairOfDesignCodes) {
  const std::vector<int> same = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
  const std::vector<int> dinToEc = {1, 3, 4, 5, 6, 7, 8, 11, 10, 12, 15, 16, 12, 13, 14, 15, 16, 17};
  const std::vector<int> ecToDin = {0, 0, 1, 1, 2, 3, 4, 5, 6, 8, 8, 7, 9, 11, 11, 10, 11, 17};
  for (int from = 0; from <= 5; ++from) {
    for (int to = 0; to <= 5; ++to) {
      const bool fromDin = from == 0 || from == 4 || from == 5, toDin = to == 0 || to == 4 || to == 5;
      const std::vector<int>& expected = fromDin && to == 3 ? dinToEc : from == 3 && toDin ? ecToDin : same;
      CLKData lk;
      lk.lknorm = from;
      for (int k = 0; k <= 17; ++k) lk.einwirkungen.push_back(Action(k + 1, k % 2 ? 1 : 2, 1, k));
      lk.einwirkungen.push_back(Action(30, 0, 0, 3));  // permanent: never re-coded
      lk.einwirkungen.push_back(Action(31, 3, 3, 3));  // accidental position: never re-coded
      lk.SetNorm(to);
      for (int k = 0; k <= 17; ++k)
        EXPECT_EQ(lk.einwirkungen[static_cast<size_t>(k)].indexKategorie, expected[static_cast<size_t>(k)])
            << from << " -> " << to << ", category " << k;
      EXPECT_EQ(lk.einwirkungen[18].indexKategorie, 3);
      EXPECT_EQ(lk.einwirkungen[19].indexKategorie, 3);
      EXPECT_TRUE(lk.normSet);
      EXPECT_EQ(m_pexa->norms.back(), CLKData::GetNormName(to).GetString());
    }
  }
}

TEST_F(LKDataTest, TheTablesHoldOverTheRoundTripOfAnEdgeCase) {
  CLKData lk;
  lk.lknorm = 0;
  lk.einwirkungen.push_back(Action(1, 1, 1, 3));
  lk.SetNorm(3);
  EXPECT_EQ(lk.einwirkungen[0].indexKategorie, 5);
  lk.SetNorm(0);
  EXPECT_EQ(lk.einwirkungen[0].indexKategorie, 3);  // entry 5 of the table back to the shared numbering
  const size_t calls = m_pexa->norms.size();
  lk.SetNorm(0);
  EXPECT_EQ(lk.einwirkungen[0].indexKategorie, 3);
  EXPECT_EQ(m_pexa->norms.size(), calls + 1);
  lk.SetNorm(7);  // no library code: selects nothing
  EXPECT_EQ(m_pexa->norms.size(), calls + 1);
}

TEST_F(LKDataTest, GroupListHidesGroupsBySwitchesAndMode) {
  CLKData lk;
  lk.SetNorm(0);
  CStringArray names;
  auto list = [&] {
    lk.GetGroupList(names);
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) out.push_back(names[i].GetString());
    return out;
  };
  EXPECT_EQ(list(), (std::vector<std::string>{"Ständig", "Veränderlich", "Außergewöhnlich", "Vorspannung"}));
  EXPECT_EQ(lk.groupIndexMap, (std::vector<int>{0, 1, 3, 4}));
  EXPECT_EQ(lk.FindGroupPosition(3), 2);
  EXPECT_EQ(lk.FindGroupPosition(2), -1);
  EXPECT_EQ(lk.FindGroupPosition(-1), -1);
  EXPECT_EQ(lk.GetGroupLibraryIndex(3), 4);
  EXPECT_EQ(lk.GetGroupLibraryIndex(4), -1);
  lk.mitAlternativLasten = lk.showGroupType5 = lk.showGroupType6 = true;
  EXPECT_EQ(list().size(), 7u);
  lk.modus = 1;
  EXPECT_EQ(list(), (std::vector<std::string>{"Ständig", "Veränderlich", "Erdbeben", "Bauzustand"}));
}

TEST_F(LKDataTest, TitlesShowTheCategoryExceptForCategoryZeroAndModeOne) {
  CLKData lk;
  lk.SetNorm(0);
  lk.einwirkungen = {Action(1, 0, 0, 0), Action(2, 1, 1, 7), Action(3, 1, 1, 0), Action(4, 9, 1, 1)};
  CStringArray titles;
  lk.BuildTitles(titles);
  ASSERT_EQ(titles.GetSize(), 4);
  EXPECT_STREQ(titles[0], "1: Ständig");
  EXPECT_STREQ(titles[1], "2: Veränderlich, Schnee");
  EXPECT_STREQ(titles[2], "3: Veränderlich");
  EXPECT_STREQ(titles[3], "4: ");
  lk.modus = 1;
  lk.BuildTitles(titles);
  EXPECT_STREQ(titles[1], "2: Veränderlich");
}

struct KledCase {
  int code, group, category, kled;
  bool nichtAufteilen;
};

TEST_F(LKDataTest, DefaultDurationClassAndSplittingFollowTheCodes) {
  const KledCase cases[] = {
      {0, 0, 0, 0, false},  {0, 4, 0, 0, false}, {0, 3, 0, 4, false},  {0, 1, 2, 1, false},  {0, 1, 3, 3, false},
      {0, 1, 6, 3, true},   {0, 1, 7, 3, false}, {0, 1, 1, 2, false},  {0, 1, 12, 0, false}, {4, 1, 6, 3, true},
      {5, 1, 6, 3, false},  {5, 1, 5, 3, false}, {2, 1, 6, 3, true},   {2, 1, 9, 0, false},  {3, 1, 8, 3, true},
      {3, 1, 11, 3, false}, {3, 1, 6, 2, false}, {3, 1, 17, 0, false}, {1, 1, 0, 0, false},  {0, 9, 0, 0, false},
  };
  for (const KledCase& c : cases) {
    CLKData lk;
    lk.SetNorm(c.code);
    // The category count is that of the group asked for, whatever group the library had selected.
    CStringArray ignored;
    lk.GetCategoryList("Außergewöhnlich", ignored);
    EXPECT_EQ(lk.DefaultKLED(c.group, c.category), c.kled) << c.code << "/" << c.group << "/" << c.category;
    EXPECT_EQ(lk.DefaultNichtAufteilen(c.category), c.nichtAufteilen) << c.code << "/" << c.group << "/" << c.category;
  }
  CStringArray names;
  CLKData::GetKLEDNames(names);
  ASSERT_EQ(names.GetSize(), 5);
  EXPECT_STREQ(names[4], "sehr kurz");
}

TEST_F(LKDataTest, DefaultFactorsComeFromTheVariableGroupAndTheirSituations) {
  CLKData lk;
  lk.lknorm = 0;
  lk.GInfFactor = 0.9;
  lk.LoadDefaultFactors();
  const auto& s = lk.sicherheitsbeiwerte;
  ASSERT_EQ(s.kombinationsbeiwerte.size(), 12u);
  EXPECT_STREQ(s.kombinationsbeiwerte[7].name, "Schnee");
  EXPECT_DOUBLE_EQ(s.kombinationsbeiwerte[7].psi0, 0.2);  // group 1
  EXPECT_DOUBLE_EQ(s.kombinationsbeiwerte[7].psi1, 0.07);
  EXPECT_DOUBLE_EQ(m_pexa->variables["GInfFactor"], 0.9);
  // The scripted library answers (kind + situation / 100, the same + 1000).
  struct Expect {
    double value;
    double expected;
  };
  const Expect gammas[] = {
      {s.gamma_g_guenstig, 0.00},   {s.gamma_g_unguenstig, 1000.00}, {s.gamma_q_guenstig, 1.00},
      {s.gamma_q_unguenstig, 1001}, {s.gamma_g_inf, 0.06},           {s.gamma_g_sup, 1000.06},
      {s.gamma_a, 3.01},            {s.gamma_g_stb1, 0.06},          {s.gamma_g_dst1, 1000.06},
      {s.gamma_g_stb2, 0.07},       {s.gamma_g_dst2, 1000.07},       {s.gamma_g_stb3, 0.08},
      {s.gamma_g_dst3, 1000.08},    {s.gamma_q_dst1, 1001.06},       {s.gamma_q_dst2, 1001.07},
      {s.gamma_q_dst3, 1001.08},    {s.gamma_g_1, 1000.09},          {s.gamma_g_2, 1000.10},
      {s.gamma_g_3, 1000.11},       {s.gamma_q_1, 1001.09},          {s.gamma_q_2, 1001.10},
      {s.gamma_q_3, 1001.11},       {s.gamma_e0g_1, 1.2},            {s.gamma_e0g_2, 1.1},
      {s.gamma_e0g_3, 1.0}};
  for (size_t i = 0; i < std::size(gammas); ++i) EXPECT_DOUBLE_EQ(gammas[i].value, gammas[i].expected) << i;
}

TEST_F(LKDataTest, WithoutAVariableGroupTheLastGroupGivesTheFactors) {
  m_pexa->overrideSet = true;
  m_pexa->overrideGroups = {{"Ständig", 0, {"G"}}, {"Sonder", 3, {"S1", "S2"}}};
  CLKData lk;
  lk.LoadDefaultFactors();
  ASSERT_EQ(lk.sicherheitsbeiwerte.kombinationsbeiwerte.size(), 2u);
  EXPECT_STREQ(lk.sicherheitsbeiwerte.kombinationsbeiwerte[1].name, "S2");
  for (const auto& [group, category] : m_pexa->psiRequests) EXPECT_EQ(group, 1);  // never one past the end
  m_pexa->overrideGroups.clear();
  m_pexa->psiRequests.clear();
  lk.LoadDefaultFactors();
  EXPECT_TRUE(lk.sicherheitsbeiwerte.kombinationsbeiwerte.empty());
  EXPECT_TRUE(m_pexa->psiRequests.empty());
}

TEST_F(LKDataTest, ActionsTakeTheTextsOfTheirLoadCases) {
  CLKData lk;
  lk.lastfaelle = {{1, 1}, {2, 1}, {3, 2}, {7, 5}, {8, -3}, {9, 100000}};
  lk.einwirkungen = {Action(2, 1, 1, 0), Action(9, 1, 1, 0)};
  lk.removeEmptyEinwirkungen = false;
  lk.UpdateEinwirkungenFromLastfaelle();
  ASSERT_EQ(lk.einwirkungen.size(), 4u);
  EXPECT_EQ(lk.einwirkungen[0].einw, 2);
  EXPECT_STREQ(lk.einwirkungen[0].lastfaelle, "3 ");
  EXPECT_STREQ(lk.einwirkungen[1].lastfaelle, "");  // action 9: no load case
  EXPECT_EQ(lk.einwirkungen[2].einw, 1);
  EXPECT_STREQ(lk.einwirkungen[2].lastfaelle, "1 , 2 ");
  EXPECT_EQ(lk.einwirkungen[3].einw, 5);  // numbers 3 and 4 name no load case: no action for them
  EXPECT_STREQ(lk.GetLastfallText(1), "1 , 2 ");
  EXPECT_STREQ(lk.GetLastfallText(0), "");
  lk.removeEmptyEinwirkungen = true;
  lk.UpdateEinwirkungenFromLastfaelle();
  ASSERT_EQ(lk.einwirkungen.size(), 3u);
  EXPECT_EQ(lk.einwirkungen[1].einw, 1);
}

TEST_F(LKDataTest, DefaultActionsInSimplifiedMode) {
  CLKData lk;
  lk.modus = 1;
  lk.lastfaelle = {{1, 1}, {2, 2}, {3, 3}, {4, 3}};
  ASSERT_TRUE(lk.CreateDefaultEinwirkungen());
  ASSERT_EQ(lk.einwirkungen.size(), 3u);
  EXPECT_EQ(lk.einwirkungen[1].indexKLED, 2);
  EXPECT_EQ(lk.einwirkungen[2].indexKategorie, 6);
  EXPECT_TRUE(lk.einwirkungen[2].einwNichtAufteilen);
  EXPECT_STREQ(lk.einwirkungen[2].lastfaelle, "3 , 4 ");
  EXPECT_TRUE(Messages().empty());

  lk.lastfaelle.push_back({5, 4});
  EXPECT_FALSE(lk.CreateDefaultEinwirkungen());
  EXPECT_EQ(Messages(), std::vector<std::string>{"vereinfachte Kombinationsregeln können nicht generiert werden, "
                                                 "da EinwirkungsNr. > 3 vorhanden"});
  lk.modus = 3;
  EXPECT_FALSE(lk.CreateDefaultEinwirkungen());
}

TEST_F(LKDataTest, ChecksAndQueries) {
  CLKData lk;
  lk.einwirkungen = {Action(1, 0, 0, 0), Action(2, 2, 2, 1), Action(3, 4, 3, 0), Action(0, 1, 1, 0)};
  EXPECT_TRUE(lk.HasAlternativeEinwirkung());
  EXPECT_TRUE(lk.HasAccidental());
  EXPECT_TRUE(lk.HasGroupPosition4());
  EXPECT_EQ(lk.FindEinwirkung(2).indexGruppe, 2);
  EXPECT_EQ(lk.FindEinwirkung(7).einw, 0);
  lk.einwirkungen.push_back(Action(0, 1, 1, 0));
  EXPECT_TRUE(lk.CheckUniqueNumbers());
  lk.einwirkungen.push_back(Action(2, 1, 1, 0));
  EXPECT_FALSE(lk.CheckUniqueNumbers());
  lk.SetModus(4);
  EXPECT_EQ(lk.modus, 4);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Einwirkung 2 ist mehrfach definiert worden",
                                                  "CLKData::SetModus unzulässiger Modus vorgegeben"}));
}

TEST_F(LKDataTest, ChangeNormSetsDurationClassesAndDropsCombinations) {
  CLKData lk;
  lk.SetNorm(0);
  lk.einwirkungen = {Action(1, 1, 1, 6)};
  lk.results.resize(2);
  lk.ChangeNorm(0);
  EXPECT_EQ(lk.results.size(), 2u);
  lk.ChangeNorm(3);
  EXPECT_EQ(lk.einwirkungen[0].indexKategorie, 8);
  EXPECT_EQ(lk.einwirkungen[0].indexKLED, 3);
  EXPECT_TRUE(lk.results.empty());
}

TEST_F(LKDataTest, CopiesKeepTheirOwnSession) {
  {
    CLKData a;
    a.lknorm = 3;
    a.einwirkungen = {Action(1, 0, 0, 0)};
    CLKData b(a);
    CLKData c;
    const int session = c.GetSession();
    c = a;
    EXPECT_NE(a.GetSession(), b.GetSession());
    EXPECT_EQ(c.GetSession(), session);
    EXPECT_EQ(c.lknorm, 3);
    EXPECT_EQ(b.einwirkungen.size(), 1u);
    EXPECT_EQ(m_pexa->openSessions, 3);
  }
  EXPECT_EQ(m_pexa->openSessions, 0);
}

}  // namespace
}  // namespace loadstest
