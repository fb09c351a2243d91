// The load-combination data over the load-combination library of platform/pexa (not the scripted one): the
// default factors that a position stores for each design code against the values of the standards, the
// re-coding of categories between design codes by the names the library gives them, groups, titles and
// defaults by the library's lists, the generated combinations of a small case under EN 1990 against the
// combinations written out by hand, and the protocols as RTF.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "loads/LKData.h"
#include "tests/loads/LoadsTestSupport.h"

namespace loadstest {
namespace {

class StandardTablesTest : public LoadsTest {
 protected:
  void SetUp() override {
    LoadsTest::SetUp();
    m_doc = QXDOM_CreateDoc("t");
    m_input = QXDOM_AddChildElement(QXDOM_GetRootElement(m_doc), "input");
  }
  void TearDown() override { QXDOM_CloseDoc(m_doc); }

  static CLKData::LK_EinwType Action(int einw, int position, int category) {
    CLKData::LK_EinwType a;
    a.einw = einw;
    a.indexGruppe = a.indexGruppeHHHH = position;
    a.indexKategorie = category;
    return a;
  }

  static std::vector<std::string> Names(const CStringArray& names) {
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) out.push_back(names[i].GetString());
    return out;
  }

  // The names of the categories of the variable group ("Veränderliche Einwirkungen") of a design code.
  static std::vector<std::string> VariableCategories(int code) {
    CLKData lk;
    lk.SetNorm(code);
    CStringArray names;
    lk.GetCategoryList("Veränderliche Einwirkungen", names);
    return Names(names);
  }

  HQXDOC m_doc = nullptr;
  HQXELEM m_input = nullptr;
};

// ---------------------------------------------------------------------------------------------------------
// Default factors

struct Psi {
  const char* name;
  double psi0, psi1, psi2;
};

// The 25 partial factors in the order of the data model (gamma_g_guenstig ... gamma_e0g_3).
using Gammas = std::vector<double>;

struct CodeFactors {
  int code;
  std::vector<Psi> psi;
  Gammas gammas;
};

std::vector<double> StoredGammas(const CLKData::LK_SicherheitsbeiwerteType& s) {
  return {s.gamma_g_guenstig, s.gamma_g_unguenstig, s.gamma_q_guenstig, s.gamma_q_unguenstig, s.gamma_g_sup,
          s.gamma_g_inf,      s.gamma_a,            s.gamma_g_stb1,     s.gamma_g_stb2,       s.gamma_g_stb3,
          s.gamma_g_dst1,     s.gamma_g_dst2,       s.gamma_g_dst3,     s.gamma_q_dst1,       s.gamma_q_dst2,
          s.gamma_q_dst3,     s.gamma_g_1,          s.gamma_g_2,        s.gamma_g_3,          s.gamma_q_1,
          s.gamma_q_2,        s.gamma_q_3,          s.gamma_e0g_1,      s.gamma_e0g_2,        s.gamma_e0g_3};
}

// The partial factors of the EN 1990 family in the order of StoredGammas:
//   STR/GEO set B (EN 1990 Table A1.2(B); DIN EN 1990/NA Tabelle NA.A.1.2(B); NF EN 1990/NA Tableau
//   A1.2(B)(F); DIN 1055-100 Tabelle A.3): gamma_G,inf 1.00, gamma_G,sup 1.35, gamma_Q 1.50 (0 favourable);
//   EQU set A (Table A1.2(A)): gamma_G,inf 0.90, gamma_G,sup 1.10, gamma_Q 1.50, in the persistent and the
//   transient situation, 1.00 in the accidental one (Table A1.3);
//   GEO set C (Table A1.2(C)): gamma_G 1.00, gamma_Q 1.30; accidental 1.00 (Table A1.3);
//   accidental action gamma_A 1.00 (Table A1.3); gamma_e0g fixed 1.2, 1.1, 1.0 (the module's own values).
const Gammas kEnGammas = {1.00, 1.35, 0.00, 1.50, 1.10, 0.90, 1.00, 0.90, 0.90, 1.00, 1.10, 1.10, 1.00,
                          1.50, 1.50, 1.00, 1.00, 1.00, 1.00, 1.30, 1.30, 1.00, 1.2,  1.1,  1.0};

const CodeFactors kFactors[] = {
    // DIN 1055-100:2001-03, Tabelle A.2. Wind psi1 0.5 (not 0.2 as in the later national annex to EN 1990).
    {0,
     {{"Nutzlasten Kategorie A, B", 0.7, 0.5, 0.3},
      {"Nutzlasten Kategorie C, D", 0.7, 0.7, 0.6},
      {"Nutzlasten Kategorie E", 1.0, 0.9, 0.8},
      {"Verkehrslasten Kategorie F", 0.7, 0.7, 0.6},
      {"Verkehrslasten Kategorie G", 0.7, 0.5, 0.3},
      {"Dachlasten Kategorie H", 0.0, 0.0, 0.0},
      {"Windlasten", 0.6, 0.5, 0.0},
      {"Schneelasten bis NN +1000 m", 0.5, 0.2, 0.0},
      {"Schneelasten über NN +1000 m", 0.7, 0.5, 0.2},
      {"Temperatureinwirkungen", 0.6, 0.5, 0.0},
      {"Kranlasten", 1.0, 0.9, 0.0},  // psi2 is "psi2_kran", which the load data passes for codes 3 to 5 only
      {"Sonstige Einwirkungen", 0.8, 0.7, 0.5}},
     kEnGammas},
    // DIN 18800-1:1990-11: one combination factor psi = 0.9 (Element 710); gamma_F = 1.35 for permanent and
    // 1.5 for variable actions, 1.0 for favourable permanent ones (Elements 710, 711); accidental
    // combinations 1.0 (Element 714); position stability 0.9 for favourable permanent actions (Element 718).
    // No transient, geotechnical or seismic sets.
    {1,
     {{"Veränderliche Einwirkung", 0.9, 0.0, 0.0}},
     {1.00, 1.35, 0.00, 1.50, 1.35, 0.90, 1.00, 0.90, 0.00, 0.00, 1.35, 0.00, 0.00,
      1.50, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00, 1.2, 1.1, 1.0}},
    // SIA 260:2003, Tabelle 2 (snow of a site up to 1000 m: "h" = 1 m here) and Tabelle 1: Typ 2 gamma_G,sup
    // 1.35, gamma_G,inf 0.80, gamma_Q 1.50; Typ 1 1.10 / 0.90 / 1.50; Typ 3 1.00 / 1.00 / 1.30;
    // accidental 1.00.
    {2,
     {{"Nutzlasten Kategorie A, B", 0.7, 0.5, 0.3},
      {"Nutzlasten Kategorie C, D", 0.7, 0.7, 0.6},
      {"Nutzlasten Kategorie E", 1.0, 0.9, 0.8},
      {"Verkehrslasten Kategorie F", 0.7, 0.7, 0.6},
      {"Verkehrslasten Kategorie G", 0.7, 0.5, 0.3},
      {"Dachlasten Kategorie H", 0.0, 0.0, 0.0},
      {"Wind", 0.6, 0.5, 0.0},
      {"Schnee", 0.6, 0.2, 0.0},
      {"Temperatur", 0.6, 0.5, 0.0}},
     {0.80, 1.35, 0.00, 1.50, 1.10, 0.90, 1.00, 0.90, 0.90, 1.00, 1.10, 1.10, 1.00,
      1.50, 1.50, 1.00, 1.00, 1.00, 1.00, 1.30, 1.30, 1.00, 1.2, 1.1, 1.0}},
    // EN 1990:2002+A1:2005, Table A1.1; cranes EN 1991-3 Table A.2 with psi2 = "psi2_kran" (0.77). Rows the
    // table does not have are taken without reduction (1.0).
    {3,
     {{"Nutzlasten Kategorie A", 0.7, 0.5, 0.3},
      {"Nutzlasten Kategorie B", 0.7, 0.5, 0.3},
      {"Nutzlasten Kategorie C", 0.7, 0.7, 0.6},
      {"Nutzlasten Kategorie D", 0.7, 0.7, 0.6},
      {"Nutzlasten Kategorie E", 1.0, 0.9, 0.8},
      {"Verkehrslasten Kategorie F", 0.7, 0.7, 0.6},
      {"Verkehrslasten Kategorie G", 0.7, 0.5, 0.3},
      {"Dachlasten Kategorie H", 0.0, 0.0, 0.0},
      {"Windlasten", 0.6, 0.2, 0.0},
      {"Schneelasten Finnland, Island, Norwegen, Schweden", 0.7, 0.5, 0.2},
      {"Schneelasten über 1000 m", 0.7, 0.5, 0.2},
      {"Schneelasten bis 1000 m", 0.5, 0.2, 0.0},
      {"Temperatureinwirkungen", 0.6, 0.5, 0.0},
      {"Baugrundsetzungen", 1.0, 1.0, 1.0},
      {"Einwirkungen im Bauzustand", 1.0, 1.0, 1.0},
      {"Kranlasten", 1.0, 0.9, 0.77},
      {"Sonstige Einwirkungen", 1.0, 1.0, 1.0}},
     kEnGammas},
    // DIN EN 1990/NA:2010-12, Tabelle NA.A.1.1 (wind psi1 0.2; other actions 0.8 / 0.7 / 0.5).
    {4,
     {{"Nutzlasten Kategorie A, B", 0.7, 0.5, 0.3},
      {"Nutzlasten Kategorie C, D", 0.7, 0.7, 0.6},
      {"Nutzlasten Kategorie E", 1.0, 0.9, 0.8},
      {"Verkehrslasten Kategorie F", 0.7, 0.7, 0.6},
      {"Verkehrslasten Kategorie G", 0.7, 0.5, 0.3},
      {"Dachlasten Kategorie H", 0.0, 0.0, 0.0},
      {"Windlasten", 0.6, 0.2, 0.0},
      {"Schneelasten bis NN +1000 m", 0.5, 0.2, 0.0},
      {"Schneelasten über NN +1000 m", 0.7, 0.5, 0.2},
      {"Temperatureinwirkungen", 0.6, 0.5, 0.0},
      {"Kranlasten", 1.0, 0.9, 0.77},
      {"Sonstige Einwirkungen", 0.8, 0.7, 0.5}},
     kEnGammas},
    // NF EN 1990/NA, Tableau A1.1(F) (categories A to H, wind, snow and temperature as EN 1990 Table A1.1).
    {5,
     {{"Nutzlasten Kategorie A, B", 0.7, 0.5, 0.3},
      {"Nutzlasten Kategorie C, D", 0.7, 0.7, 0.6},
      {"Nutzlasten Kategorie E", 1.0, 0.9, 0.8},
      {"Verkehrslasten Kategorie F", 0.7, 0.7, 0.6},
      {"Verkehrslasten Kategorie G", 0.7, 0.5, 0.3},
      {"Dachlasten Kategorie H", 0.0, 0.0, 0.0},
      {"Windlasten", 0.6, 0.2, 0.0},
      {"Schneelasten bis 1000 m", 0.5, 0.2, 0.0},
      {"Schneelasten über 1000 m", 0.7, 0.5, 0.2},
      {"Temperatureinwirkungen", 0.6, 0.5, 0.0},
      {"Kranlasten", 1.0, 0.9, 0.77},
      {"Sonstige Einwirkungen", 1.0, 1.0, 1.0}},
     kEnGammas},
};

TEST_F(StandardTablesTest, StoredDefaultFactorsOfEveryDesignCodeAreThoseOfTheStandard) {
  for (const CodeFactors& expected : kFactors) {
    QXDOM_DeleteAllElements(m_input, "lastUeberlagerung");
    CLKData lk;
    lk.SetNorm(expected.code);
    lk.WriteData(m_input);
    CLKData stored;
    stored.ReadData(m_input);
    const auto& sets = stored.sicherheitsbeiwerte.kombinationsbeiwerte;
    ASSERT_EQ(sets.size(), expected.psi.size()) << "code " << expected.code;
    for (size_t i = 0; i < sets.size(); ++i) {
      const std::string label = "code " + std::to_string(expected.code) + ", category " + std::to_string(i);
      EXPECT_STREQ(sets[i].name, expected.psi[i].name) << label;
      EXPECT_DOUBLE_EQ(sets[i].psi0, expected.psi[i].psi0) << label;
      EXPECT_DOUBLE_EQ(sets[i].psi1, expected.psi[i].psi1) << label;
      EXPECT_DOUBLE_EQ(sets[i].psi2, expected.psi[i].psi2) << label;
    }
    const std::vector<double> gammas = StoredGammas(stored.sicherheitsbeiwerte);
    ASSERT_EQ(gammas.size(), expected.gammas.size());
    for (size_t i = 0; i < gammas.size(); ++i)
      EXPECT_DOUBLE_EQ(gammas[i], expected.gammas[i]) << "code " << expected.code << ", factor " << i;
  }
}

TEST_F(StandardTablesTest, SnowOfSia260FollowsTheAltitudeAndGInfFactorScalesTheFavourablePermanentFactor) {
  // SIA 260:2003 Tabelle 2, Schnee: sites above 1000 m psi 0.6 / 0.5 / 0.2.
  CLKData lk;
  lk.SetNorm(2);
  lk.schneeHoehe = 1200.0;
  lk.GInfFactor = 0.9;
  lk.WriteData(m_input);
  ASSERT_EQ(lk.sicherheitsbeiwerte.kombinationsbeiwerte.size(), 9u);
  EXPECT_DOUBLE_EQ(lk.sicherheitsbeiwerte.kombinationsbeiwerte[7].psi1, 0.5);
  EXPECT_DOUBLE_EQ(lk.sicherheitsbeiwerte.kombinationsbeiwerte[7].psi2, 0.2);
  EXPECT_DOUBLE_EQ(lk.sicherheitsbeiwerte.gamma_g_guenstig, 0.8 * 0.9);
  EXPECT_DOUBLE_EQ(lk.sicherheitsbeiwerte.gamma_g_unguenstig, 1.35);

  // The crane factor of the EN 1990 codes is the position's "psi2_kran".
  CLKData crane;
  crane.SetNorm(4);
  crane.psi2_kran = 0.6;
  crane.WriteData(m_input);
  EXPECT_DOUBLE_EQ(crane.sicherheitsbeiwerte.kombinationsbeiwerte[10].psi2, 0.6);
}

// ---------------------------------------------------------------------------------------------------------
// Re-coding between design codes

// Every variable category of a code of the shared numbering ("DIN 1055-100", "EC_NAD", "EC_NAF") becomes,
// under "EC", the category of the same action; and back. Pairs without a re-coding table keep the number.
TEST_F(StandardTablesTest, ReCodingKeepsTheActionBetweenEveryPairOfDesignCodes) {
  // Shared numbering -> "EC" (names of the "EC" list).
  const std::vector<std::string> toEc = {
      "Nutzlasten Kategorie B",  "Nutzlasten Kategorie D",    "Nutzlasten Kategorie E",
      "Verkehrslasten Kategorie F", "Verkehrslasten Kategorie G", "Dachlasten Kategorie H",
      "Windlasten",              "Schneelasten bis 1000 m",   "Schneelasten über 1000 m",
      "Temperatureinwirkungen",  "Kranlasten",                "Sonstige Einwirkungen"};
  // "EC" -> shared numbering (names of the "EC_NAD" list): A and B to A, B; C and D to C, D; the Nordic snow
  // and snow above 1000 m to snow above 1000 m; settlements, execution and other actions to other actions.
  const std::vector<std::string> fromEc = {
      "Nutzlasten Kategorie A, B",   "Nutzlasten Kategorie A, B",    "Nutzlasten Kategorie C, D",
      "Nutzlasten Kategorie C, D",   "Nutzlasten Kategorie E",       "Verkehrslasten Kategorie F",
      "Verkehrslasten Kategorie G",  "Dachlasten Kategorie H",       "Windlasten",
      "Schneelasten über NN +1000 m", "Schneelasten über NN +1000 m", "Schneelasten bis NN +1000 m",
      "Temperatureinwirkungen",      "Sonstige Einwirkungen",        "Sonstige Einwirkungen",
      "Kranlasten",                  "Sonstige Einwirkungen"};
  const std::vector<std::string> nad = VariableCategories(4);

  for (int from = 0; from <= 5; ++from) {
    const std::vector<std::string> source = VariableCategories(from);
    for (int to = 0; to <= 5; ++to) {
      const std::vector<std::string> target = VariableCategories(to);
      for (size_t k = 0; k < source.size(); ++k) {
        CLKData lk;
        lk.SetNorm(from);
        lk.einwirkungen = {Action(1, 1, static_cast<int>(k)), Action(2, 2, static_cast<int>(k))};
        lk.SetNorm(to);
        const std::string label = std::to_string(from) + " -> " + std::to_string(to) + ": " + source[k];
        for (const CLKData::LK_EinwType& a : lk.einwirkungen) {
          const size_t category = static_cast<size_t>(a.indexKategorie);
          const std::string name = category < target.size() ? target[category] : "";
          const bool shared = from == 0 || from == 4 || from == 5;
          if (shared && to == 3) {
            EXPECT_EQ(name, toEc[k]) << label;
          } else if (from == 3 && (to == 0 || to == 4 || to == 5)) {
            ASSERT_LT(category, nad.size()) << label;
            EXPECT_EQ(nad[category], fromEc[k]) << label;
          } else {
            EXPECT_EQ(a.indexKategorie, static_cast<int>(k)) << label;  // no table: the number stays
          }
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------------------
// Groups, titles, defaults

TEST_F(StandardTablesTest, GroupsTitlesAndDefaultsComeFromTheLibrarysLists) {
  CLKData lk;
  lk.SetNorm(4);
  CStringArray names;
  lk.GetGroupList(names);
  EXPECT_EQ(Names(names), (std::vector<std::string>{"Ständige Einwirkungen", "Veränderliche Einwirkungen",
                                                    "Außergewöhnliche Einwirkungen",
                                                    "Unabhängige ständige Einwirkungen"}));
  EXPECT_EQ(lk.groupIndexMap, (std::vector<int>{0, 1, 3, 4}));
  lk.mitAlternativLasten = lk.showGroupType5 = lk.showGroupType6 = true;
  lk.GetGroupList(names);
  EXPECT_EQ(lk.groupIndexMap, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  lk.modus = 1;
  lk.GetGroupList(names);
  EXPECT_EQ(Names(names), (std::vector<std::string>{"Ständige Einwirkungen", "Veränderliche Einwirkungen",
                                                    "Vorspannung", "Erdbeben"}));
  lk.modus = 3;
  lk.mitAlternativLasten = lk.showGroupType5 = lk.showGroupType6 = false;

  lk.einwirkungen = {Action(1, 0, 0), Action(2, 1, 0), Action(3, 1, 7), Action(4, 1, 6), Action(5, 2, 0)};
  lk.einwirkungen[4].indexGruppeHHHH = 3;
  CStringArray titles;
  lk.BuildTitles(titles);
  EXPECT_EQ(Names(titles), (std::vector<std::string>{"1: Ständige Einwirkungen", "2: Veränderliche Einwirkungen",
                                                     "3: Veränderliche Einwirkungen, Schneelasten bis NN +1000 m",
                                                     "4: Veränderliche Einwirkungen, Windlasten",
                                                     "5: Außergewöhnliche Einwirkungen"}));
  lk.WriteData(m_input);
  std::vector<std::string> descs;
  for (const auto& a : lk.einwirkungen) descs.push_back(a.desc.GetString());
  EXPECT_EQ(descs, (std::vector<std::string>{"1: Ständige Einwirkung", "2: Nutzlasten Kategorie A, B",
                                             "3: Schneelasten bis NN +1000 m", "4: Windlasten", "5: Anprall"}));

  // "DIN 18800" has no prestress and no seismic group.
  CLKData steel;
  steel.SetNorm(1);
  steel.showGroupType5 = steel.showGroupType6 = true;
  steel.GetGroupList(names);
  EXPECT_EQ(steel.groupIndexMap, (std::vector<int>{0, 1, 3, 4}));
}

// A position of the simplified mode without actions whose load cases use actions 1 to 3 gets
// the three default actions: permanent, variable (category 0) and wind (category 6 of the shared numbering,
// not split, short duration), each with the text of its load cases.
TEST_F(StandardTablesTest, ASimplifiedPositionWithoutActionsGetsTheThreeDefaultActions) {
  HQXELEM stored = QXDOM_AddChildElement(m_input, "lastUeberlagerung");
  QXDOM_SetInt(stored, "modus", 1);
  QXDOM_SetInt(stored, "lknorm", 4);
  QXDOM_SetInt(stored, "version", 2);
  HQXELEM cases = QXDOM_AddChildElement(stored, "lastfaelle");
  for (const auto& [lf, einw] : std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 2}, {4, 3}}) {
    HQXELEM c = QXDOM_AddChildElement(cases, "lastfall");
    QXDOM_SetInt(c, "lf", lf);
    QXDOM_SetInt(c, "einw", einw);
  }
  CLKData lk;
  lk.ReadData(m_input);
  lk.SetNorm(QXDOM_GetInt(stored, "lknorm"));
  ASSERT_EQ(lk.einwirkungen.size(), 3u);
  std::vector<std::vector<int>> fields;
  for (const auto& a : lk.einwirkungen)
    fields.push_back({a.einw, a.indexGruppe, a.indexGruppeHHHH, a.indexKategorie, a.indexKLED, a.einwNichtAufteilen});
  EXPECT_EQ(fields, (std::vector<std::vector<int>>{{1, 0, 0, 0, 0, 0}, {2, 1, 1, 0, 2, 0}, {3, 1, 1, 6, 3, 1}}));
  EXPECT_STREQ(lk.einwirkungen[0].lastfaelle, "1 , 2 ");
  EXPECT_STREQ(lk.einwirkungen[2].lastfaelle, "4 ");
  CStringArray titles;
  lk.BuildTitles(titles);
  EXPECT_EQ(Names(titles), (std::vector<std::string>{"1: Ständige Einwirkungen", "2: Veränderliche Einwirkungen",
                                                     "3: Veränderliche Einwirkungen"}));
  CStringArray categories;
  lk.GetCategoryList("Veränderliche Einwirkungen", categories);
  EXPECT_STREQ(categories[lk.einwirkungen[2].indexKategorie], "Windlasten");
}

struct DefaultRow {
  int code;
  const char* category;  // a name of the code's variable group
  int kled;
  bool nichtAufteilen;
};

TEST_F(StandardTablesTest, DurationClassAndSplittingOfWindSnowAndStoragePerCode) {
  const DefaultRow rows[] = {
      {0, "Windlasten", 3, true},           {0, "Schneelasten bis NN +1000 m", 3, false},
      {0, "Nutzlasten Kategorie E", 1, false}, {0, "Nutzlasten Kategorie A, B", 2, false},
      {4, "Windlasten", 3, true},           {4, "Schneelasten bis NN +1000 m", 3, false},
      {5, "Windlasten", 3, false},          {5, "Schneelasten bis 1000 m", 3, false},
      {3, "Windlasten", 3, true},           {3, "Schneelasten bis 1000 m", 3, false},
      {3, "Nutzlasten Kategorie E", 2, false}, {2, "Wind", 3, true},
      {2, "Schnee", 3, false},              {1, "Veränderliche Einwirkung", 0, false},
  };
  for (const DefaultRow& row : rows) {
    const std::vector<std::string> categories = VariableCategories(row.code);
    const auto it = std::find(categories.begin(), categories.end(), row.category);
    ASSERT_NE(it, categories.end()) << row.category;
    const int category = static_cast<int>(it - categories.begin());
    CLKData lk;
    lk.SetNorm(row.code);
    CStringArray ignored;
    lk.GetCategoryList("Veränderliche Einwirkungen", ignored);
    EXPECT_EQ(lk.DefaultKLED(1, category), row.kled) << row.code << " " << row.category;
    EXPECT_EQ(lk.DefaultNichtAufteilen(category), row.nichtAufteilen) << row.code << " " << row.category;
    EXPECT_EQ(lk.DefaultKLED(0, 0), 0);
    EXPECT_EQ(lk.DefaultKLED(3, 0), row.code == 1 ? 0 : 4);
  }
}

// ---------------------------------------------------------------------------------------------------------
// Generation under EN 1990

// Permanent (1), imposed load of category B (2), snow at a site up to 1000 m (3) and wind (4), one load case
// each, under "EC" (EN 1990 with the recommended values): gamma_G,sup 1.35, gamma_G,inf 1.00, gamma_Q 1.50
// (Table A1.2(B)); EQU 1.10 / 0.90 / 1.50 (Table A1.2(A)); psi of Table A1.1: imposed B 0.7 / 0.5 / 0.3,
// snow 0.5 / 0.2 / 0.0, wind 0.6 / 0.2 / 0.0. The position's default check switches pass 6.10, EQU 6.10,
// 6.14b, 6.15b and 6.16b. Each variable action leads in turn, the others accompany or are absent; the
// permanent action is taken unfavourable and favourable (nachweisMitGammaInf); terms with a factor 0 are
// left out, and a combination equal to an earlier one of its kind is not repeated.
struct Rule {
  const char* kind;
  const char* rule;
};

const char* const k610 = "GZT ständig/vorübergehend (6.10)";
const char* const kEqu = "GZT Lagesicherheit (EQU) ständig (6.10)";
const char* const kChar = "GZG charakteristisch (6.14b)";
const char* const kFreq = "GZG häufig (6.15b)";
const char* const kQuasi = "GZG quasi-ständig (6.16b)";

const Rule kHandWritten[] = {
    // 6.10: sum gamma_G G + gamma_Q Q1 + sum gamma_Q psi0 Qi
    {k610, "1.35*(1)"},
    {k610, "1.00*(1)"},
    {k610, "1.35*(1) + 1.50*(2) + 1.50*0.50*(3) + 1.50*0.60*(4)"},
    {k610, "1.00*(1) + 1.50*(2) + 1.50*0.50*(3) + 1.50*0.60*(4)"},
    {k610, "1.35*(1) + 1.50*(2) + 1.50*0.50*(3)"},
    {k610, "1.00*(1) + 1.50*(2) + 1.50*0.50*(3)"},
    {k610, "1.35*(1) + 1.50*(2) + 1.50*0.60*(4)"},
    {k610, "1.00*(1) + 1.50*(2) + 1.50*0.60*(4)"},
    {k610, "1.35*(1) + 1.50*(2)"},
    {k610, "1.00*(1) + 1.50*(2)"},
    {k610, "1.35*(1) + 1.50*(3) + 1.50*0.70*(2) + 1.50*0.60*(4)"},
    {k610, "1.00*(1) + 1.50*(3) + 1.50*0.70*(2) + 1.50*0.60*(4)"},
    {k610, "1.35*(1) + 1.50*(3) + 1.50*0.70*(2)"},
    {k610, "1.00*(1) + 1.50*(3) + 1.50*0.70*(2)"},
    {k610, "1.35*(1) + 1.50*(3) + 1.50*0.60*(4)"},
    {k610, "1.00*(1) + 1.50*(3) + 1.50*0.60*(4)"},
    {k610, "1.35*(1) + 1.50*(3)"},
    {k610, "1.00*(1) + 1.50*(3)"},
    {k610, "1.35*(1) + 1.50*(4) + 1.50*0.70*(2) + 1.50*0.50*(3)"},
    {k610, "1.00*(1) + 1.50*(4) + 1.50*0.70*(2) + 1.50*0.50*(3)"},
    {k610, "1.35*(1) + 1.50*(4) + 1.50*0.70*(2)"},
    {k610, "1.00*(1) + 1.50*(4) + 1.50*0.70*(2)"},
    {k610, "1.35*(1) + 1.50*(4) + 1.50*0.50*(3)"},
    {k610, "1.00*(1) + 1.50*(4) + 1.50*0.50*(3)"},
    {k610, "1.35*(1) + 1.50*(4)"},
    {k610, "1.00*(1) + 1.50*(4)"},
    // EQU: 6.10 with the factors of set A
    {kEqu, "1.10*(1)"},
    {kEqu, "0.90*(1)"},
    {kEqu, "1.10*(1) + 1.50*(2) + 1.50*0.50*(3) + 1.50*0.60*(4)"},
    {kEqu, "0.90*(1) + 1.50*(2) + 1.50*0.50*(3) + 1.50*0.60*(4)"},
    {kEqu, "1.10*(1) + 1.50*(2) + 1.50*0.50*(3)"},
    {kEqu, "0.90*(1) + 1.50*(2) + 1.50*0.50*(3)"},
    {kEqu, "1.10*(1) + 1.50*(2) + 1.50*0.60*(4)"},
    {kEqu, "0.90*(1) + 1.50*(2) + 1.50*0.60*(4)"},
    {kEqu, "1.10*(1) + 1.50*(2)"},
    {kEqu, "0.90*(1) + 1.50*(2)"},
    {kEqu, "1.10*(1) + 1.50*(3) + 1.50*0.70*(2) + 1.50*0.60*(4)"},
    {kEqu, "0.90*(1) + 1.50*(3) + 1.50*0.70*(2) + 1.50*0.60*(4)"},
    {kEqu, "1.10*(1) + 1.50*(3) + 1.50*0.70*(2)"},
    {kEqu, "0.90*(1) + 1.50*(3) + 1.50*0.70*(2)"},
    {kEqu, "1.10*(1) + 1.50*(3) + 1.50*0.60*(4)"},
    {kEqu, "0.90*(1) + 1.50*(3) + 1.50*0.60*(4)"},
    {kEqu, "1.10*(1) + 1.50*(3)"},
    {kEqu, "0.90*(1) + 1.50*(3)"},
    {kEqu, "1.10*(1) + 1.50*(4) + 1.50*0.70*(2) + 1.50*0.50*(3)"},
    {kEqu, "0.90*(1) + 1.50*(4) + 1.50*0.70*(2) + 1.50*0.50*(3)"},
    {kEqu, "1.10*(1) + 1.50*(4) + 1.50*0.70*(2)"},
    {kEqu, "0.90*(1) + 1.50*(4) + 1.50*0.70*(2)"},
    {kEqu, "1.10*(1) + 1.50*(4) + 1.50*0.50*(3)"},
    {kEqu, "0.90*(1) + 1.50*(4) + 1.50*0.50*(3)"},
    {kEqu, "1.10*(1) + 1.50*(4)"},
    {kEqu, "0.90*(1) + 1.50*(4)"},
    // 6.14b: G + Q1 + sum psi0 Qi
    {kChar, "(1)"},
    {kChar, "(1) + (2) + 0.50*(3) + 0.60*(4)"},
    {kChar, "(1) + (2) + 0.50*(3)"},
    {kChar, "(1) + (2) + 0.60*(4)"},
    {kChar, "(1) + (2)"},
    {kChar, "(1) + (3) + 0.70*(2) + 0.60*(4)"},
    {kChar, "(1) + (3) + 0.70*(2)"},
    {kChar, "(1) + (3) + 0.60*(4)"},
    {kChar, "(1) + (3)"},
    {kChar, "(1) + (4) + 0.70*(2) + 0.50*(3)"},
    {kChar, "(1) + (4) + 0.70*(2)"},
    {kChar, "(1) + (4) + 0.50*(3)"},
    {kChar, "(1) + (4)"},
    // 6.15b: G + psi1,1 Q1 + sum psi2,i Qi (snow and wind have psi2 = 0)
    {kFreq, "(1)"},
    {kFreq, "(1) + 0.50*(2)"},
    {kFreq, "(1) + 0.20*(3) + 0.30*(2)"},
    {kFreq, "(1) + 0.20*(3)"},
    {kFreq, "(1) + 0.20*(4) + 0.30*(2)"},
    {kFreq, "(1) + 0.20*(4)"},
    // 6.16b: G + sum psi2,i Qi
    {kQuasi, "(1) + 0.30*(2)"},
    {kQuasi, "(1)"},
};

class En1990Test : public StandardTablesTest {
 protected:
  void MakeSmallCase(CLKData& lk, int modus) {
    lk.SetNorm(3);
    lk.modus = modus;
    lk.einwirkungen = {Action(1, 0, 0), Action(2, 1, 1), Action(3, 1, 11), Action(4, 1, 8)};
    lk.lastfaelle = {{1, 1}, {2, 2}, {3, 3}, {4, 4}};
    lk.UpdateEinwirkungenFromLastfaelle();
  }
};

TEST_F(En1990Test, GeneratedCombinationsAreThoseWrittenOutByHand) {
  CLKData lk;
  MakeSmallCase(lk, 3);
  lk.readFactors = true;
  ASSERT_TRUE(lk.Generate());
  ASSERT_EQ(lk.results.size(), std::size(kHandWritten));
  for (size_t i = 0; i < lk.results.size(); ++i) {
    EXPECT_STREQ(lk.results[i].art, kHandWritten[i].kind) << i;
    EXPECT_STREQ(lk.results[i].regel, kHandWritten[i].rule) << i;
    EXPECT_STREQ(lk.results[i].regelUser, kHandWritten[i].rule) << i;
  }
  // The factors of each load case: "1.35*(1) + 1.50*(2) + 1.50*0.50*(3) + 1.50*0.60*(4)".
  ASSERT_EQ(lk.results[2].factors.size(), 4u);
  EXPECT_DOUBLE_EQ(lk.results[2].factors[0], 1.35);
  EXPECT_DOUBLE_EQ(lk.results[2].factors[1], 1.5);
  EXPECT_DOUBLE_EQ(lk.results[2].factors[2], 0.75);
  EXPECT_DOUBLE_EQ(lk.results[2].factors[3], 0.9);

  // Written and read back, the combinations stay.
  lk.WriteData(m_input);
  CLKData back;
  back.ReadData(m_input);
  ASSERT_EQ(back.results.size(), std::size(kHandWritten));
  EXPECT_STREQ(back.results[72].regel, "(1)");
}

TEST_F(En1990Test, ExpressionsSixTenAAndBWhereTheCodeAsksForThem) {
  CLKData lk;
  MakeSmallCase(lk, 3);
  lk.checkSwitch4 = lk.checkSwitch5 = lk.checkSwitch6 = lk.checkSwitch7 = false;
  lk.checkSwitch1 = false;
  lk.checkSwitch15 = true;  // kinds 12 and 13 of "EC": 6.10a and 6.10b (xi = 0.85, EN 1990 Table A1.2(B))
  ASSERT_TRUE(lk.Generate());
  std::vector<std::string> rules;
  for (const auto& r : lk.results) rules.push_back(std::string(r.art.GetString()) + ": " + r.regel.GetString());
  ASSERT_FALSE(rules.empty());
  // 6.10a: sum gamma_G G + sum gamma_Q psi0 Qi (every variable action accompanying).
  EXPECT_NE(std::find(rules.begin(), rules.end(),
                      "GZT ständig/vorübergehend (6.10a): 1.35*(1) + 1.50*0.70*(2) + 1.50*0.50*(3) + 1.50*0.60*(4)"),
            rules.end());
  // 6.10b: sum xi gamma_G G + gamma_Q Q1 + sum gamma_Q psi0 Qi.
  EXPECT_NE(std::find(rules.begin(), rules.end(),
                      "GZT ständig/vorübergehend (6.10b): 0.85*1.35*(1) + 1.50*(2) + 1.50*0.50*(3) + 1.50*0.60*(4)"),
            rules.end());
  for (const std::string& rule : rules) EXPECT_EQ(rule.find("(6.10)"), std::string::npos) << rule;

  // The German and the French annexes use 6.10: the same switch passes nothing for them.
  CLKData german;
  MakeSmallCase(german, 3);
  german.SetNorm(4);
  german.checkSwitch1 = german.checkSwitch4 = german.checkSwitch5 = german.checkSwitch6 = german.checkSwitch7 = false;
  german.checkSwitch15 = true;
  german.Generate();
  for (const auto& r : german.results) EXPECT_EQ(std::string(r.art).find("6.10a"), std::string::npos);
}

TEST_F(En1990Test, PseudoLoadCasesOfModeTwoNameTheLoadCasesOfTheirActions) {
  CLKData lk;
  MakeSmallCase(lk, 2);
  lk.checkSwitch4 = lk.checkSwitch5 = lk.checkSwitch6 = lk.checkSwitch7 = false;  // 6.10 only
  ASSERT_TRUE(lk.Generate());
  ASSERT_FALSE(lk.results.empty());
  // Pseudo load cases: 1 permanent, 2 and 3 the maximum and minimum of action 2, 4 and 5 of action 3, 6 and 7
  // of action 4; the maximum and the minimum of one action exclude each other.
  EXPECT_STREQ(lk.results[0].regel, "1.35*(1)");
  EXPECT_STREQ(lk.results[0].regelUser, "1.35*(1 )");
  bool found = false;
  for (const auto& r : lk.results) {
    if (r.regel == "1.35*(1) + 1.50*(2) + 1.50*0.50*(4) + 1.50*0.60*(6)") {
      EXPECT_STREQ(r.regelUser, "1.35*(1 ) + 1.50*(max 2 ) + 1.50*0.50*(max 3 ) + 1.50*0.60*(max 4 )");
      found = true;
    }
    EXPECT_EQ(r.regel.Find("(2) + 1.50*(3)"), -1) << r.regel;  // never maximum and minimum together
  }
  EXPECT_TRUE(found);
}

// ---------------------------------------------------------------------------------------------------------
// Protocols

TEST_F(StandardTablesTest, ProtocolsAreRtfDocumentsOfTheFactorsAndTheRules) {
  FakeOwner owner("PAXO", "S3", 4);
  CLKData& lk = owner.lk;
  lk.lastfaelle = {{1, 1}, {2, 2}};
  lk.einwirkungen = {Action(1, 0, 0), Action(2, 1, 6)};
  lk.UpdateEinwirkungenFromLastfaelle();
  ASSERT_TRUE(lk.Generate());
  lk.WriteProtocols();
  HQXELEM files = QXDOM_FindFirstChild(QXDOM_GetRootElement(owner.doc), "rtfFiles");
  ASSERT_NE(files, nullptr);
  const std::string factors = QXDOM_GetString(files, "lastueberlagerung_gammaPsi").GetString();
  const std::string rules = QXDOM_GetString(files, "lastueberlagerung_kombRegeln").GetString();
  EXPECT_EQ(factors.rfind("{\\rtf1", 0), 0u);
  EXPECT_EQ(rules.rfind("{\\rtf1", 0), 0u);
  ASSERT_NE(factors.find_last_not_of("\r\n"), std::string::npos);
  EXPECT_EQ(factors[factors.find_last_not_of("\r\n")], '}');
  EXPECT_NE(factors.find("EC_NAD"), std::string::npos);
  EXPECT_NE(factors.find("Windlasten"), std::string::npos);
  EXPECT_NE(factors.find("1.35"), std::string::npos);
  EXPECT_NE(rules.find("1.35*(1) + 1.50*(2)"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_empty(m_project));

  // The user's rules take the place of the generated ones.
  lk.userRules = true;
  lk.results.resize(1);
  lk.results[0].regel = "2.00*(1)";
  lk.results[0].art = "eigene";
  lk.WriteProtocols();
  const std::string user = QXDOM_GetString(files, "lastueberlagerung_kombRegeln").GetString();
  EXPECT_NE(user.find("2.00*(1)"), std::string::npos);
  EXPECT_EQ(user.find("1.35*(1) + 1.50*(2)"), std::string::npos);
}

}  // namespace
}  // namespace loadstest
