// The design codes: their group and category lists, the orders the load data relies on, and the factors
// against the published tables.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "PexaTestSupport.h"

namespace {

using pexatest::CategoryNames;
using pexatest::GroupNames;
using pexatest::Session;

// Group names in the order every code lists them, so a group's position is also its type; a code
// with fewer groups lists only a leading part of this list.
const std::vector<std::string> kGroups = {
    "Ständige Einwirkungen",         "Veränderliche Einwirkungen",       "Alternative veränderliche Einwirkungen",
    "Außergewöhnliche Einwirkungen", "Unabhängige ständige Einwirkungen", "Vorspannung",
    "Erdbeben"};

// For each code, the group list must match the leading part of kGroups, group i must report type
// i, and the permanent groups must each carry the single category "Ständige Einwirkung".
TEST(PexaCodes, GroupsAndTheirTypesPerCode) {
  struct Case {
    const char* code;
    // The expected group count; DIN 18800 has 5, so only the first five names and types are
    // compared for it.
    size_t groups;
  } cases[] = {{"DIN 1055-100", 7}, {"DIN 18800", 5}, {"SIA 260:2003", 7},
               {"EC", 7},           {"EC_NAD", 7},    {"EC_NAF", 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Session s(c.code);
    const std::vector<std::string> names = GroupNames(s);
    // ASSERT rather than EXPECT: a wrong count ends the test before names[i] could be read past
    // kGroups, which has 7 entries.
    ASSERT_EQ(names.size(), c.groups);
    for (size_t i = 0; i < names.size(); ++i) {
      EXPECT_EQ(names[i], kGroups[i]);
      // The type equals the position, so the load data can use a group index directly as its type.
      EXPECT_EQ(PEXA_GetLastGruppeType(s, static_cast<int>(i)), static_cast<int>(i));
    }
    // The variable and the alternative variable group carry the same categories.
    EXPECT_EQ(CategoryNames(s, 1), CategoryNames(s, 2));
    EXPECT_EQ(CategoryNames(s, 0), std::vector<std::string>{"Ständige Einwirkung"});
    // Group 4 ("Unabhängige ständige Einwirkungen") exists even for DIN 18800, whose 5 groups
    // reach index 4.
    EXPECT_EQ(CategoryNames(s, 4), std::vector<std::string>{"Ständige Einwirkung"});
  }
}

// Compares the variable group's (index 1) category list for each code against the expected list,
// in order.
TEST(PexaCodes, VariableCategoryListsPerCode) {
  const std::vector<std::string> shared = {
      "Nutzlasten Kategorie A, B",   "Nutzlasten Kategorie C, D",    "Nutzlasten Kategorie E",
      "Verkehrslasten Kategorie F",  "Verkehrslasten Kategorie G",   "Dachlasten Kategorie H",
      "Windlasten",                  "Schneelasten bis NN +1000 m",  "Schneelasten über NN +1000 m",
      "Temperatureinwirkungen",      "Kranlasten",                   "Sonstige Einwirkungen"};
  // The French annex copies the shared list and renames only the two snow entries, at positions 7
  // and 8.
  std::vector<std::string> french = shared;
  french[7] = "Schneelasten bis 1000 m";
  french[8] = "Schneelasten über 1000 m";
  // The plain code splits the imposed categories A to D into separate entries and adds settlements
  // and construction stages, which gives 17 entries against 12.
  const std::vector<std::string> en = {"Nutzlasten Kategorie A",
                                       "Nutzlasten Kategorie B",
                                       "Nutzlasten Kategorie C",
                                       "Nutzlasten Kategorie D",
                                       "Nutzlasten Kategorie E",
                                       "Verkehrslasten Kategorie F",
                                       "Verkehrslasten Kategorie G",
                                       "Dachlasten Kategorie H",
                                       "Windlasten",
                                       "Schneelasten Finnland, Island, Norwegen, Schweden",
                                       "Schneelasten über 1000 m",
                                       "Schneelasten bis 1000 m",
                                       "Temperatureinwirkungen",
                                       "Baugrundsetzungen",
                                       "Einwirkungen im Bauzustand",
                                       "Kranlasten",
                                       "Sonstige Einwirkungen"};
  const std::vector<std::string> sia = {"Nutzlasten Kategorie A, B", "Nutzlasten Kategorie C, D",
                                        "Nutzlasten Kategorie E",    "Verkehrslasten Kategorie F",
                                        "Verkehrslasten Kategorie G", "Dachlasten Kategorie H",
                                        "Wind",                       "Schnee",
                                        "Temperatur"};
  struct Case {
    const char* code;
    // Held by reference: the cases bind to the local lists above, which stay alive for the whole
    // loop.
    const std::vector<std::string>& categories;
  } cases[] = {{"DIN 1055-100", shared}, {"EC_NAD", shared}, {"EC_NAF", french}, {"EC", en},
               {"SIA 260:2003", sia}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Session s(c.code);
    EXPECT_EQ(CategoryNames(s, 1), c.categories);
  }
  // DIN 18800 has no category breakdown: its variable group carries one generic category.
  Session din18800("DIN 18800");
  EXPECT_EQ(CategoryNames(din18800, 1), std::vector<std::string>{"Veränderliche Einwirkung"});
}

// The load data re-codes categories between the shared numbering (codes 0, 4, 5) and that of code 3 with
// fixed tables; the lists must make those tables map like to like.
TEST(PexaCodes, RecodingTablesMapLikeToLike) {
  // Maps shared category k to its index in the plain code's 17-entry list. For example, k=0 ("A,
  // B") goes to 1 ("Kategorie B"), and k=7 (snow up to 1000 m) goes to 11 ("Schneelasten bis 1000
  // m").
  const int toEc[12] = {1, 3, 4, 5, 6, 7, 8, 11, 10, 12, 15, 16};
  // Maps back from the plain code to the shared numbering, many to one. Entries 0 and 1 (A and B)
  // both give 0, and 13 and 14 (settlements, construction stage) fall into 11 ("Sonstige").
  const int fromEc[17] = {0, 0, 1, 1, 2, 3, 4, 5, 6, 8, 8, 7, 9, 11, 11, 10, 11};
  Session nad("EC_NAD"), ec("EC");
  // These sizes keep every toEc and fromEc value inside the lists it indexes.
  ASSERT_EQ(CategoryNames(nad, 1).size(), 12u);
  ASSERT_EQ(CategoryNames(ec, 1).size(), 17u);
  // Crane psi2 is a variable, so both sessions get the same value before crane category 10
  // (plain-code 15) is compared.
  PEXA_SetVariable(nad, "psi2_kran", 0.6);
  PEXA_SetVariable(ec, "psi2_kran", 0.6);
  for (int k = 0; k < 12; ++k) {
    SCOPED_TRACE(k);
    // For example, k=6 (wind): toEc gives 8, and fromEc[8] is 6 again.
    EXPECT_EQ(fromEc[toEc[k]], k);  // there and back is the identity
    if (k == 11) continue;          // "other actions": the German annex has a row, EN 1990 has none
    const pexatest::Psi a = pexatest::GetPsi(nad, 1, k), b = pexatest::GetPsi(ec, 1, toEc[k]);
    EXPECT_DOUBLE_EQ(a.psi0, b.psi0);
    EXPECT_DOUBLE_EQ(a.psi1, b.psi1);
    EXPECT_DOUBLE_EQ(a.psi2, b.psi2);
  }
  // The wind-like categories that are not split, the storage category of long duration.
  EXPECT_EQ(CategoryNames(nad, 1)[6], "Windlasten");
  EXPECT_EQ(CategoryNames(ec, 1)[8], "Windlasten");
  Session sia("SIA 260:2003"), din("DIN 1055-100");
  EXPECT_EQ(CategoryNames(sia, 1)[6], "Wind");
  EXPECT_EQ(CategoryNames(din, 1)[6], "Windlasten");
  // Checks the names behind two mapping entries: shared category 2 is category E, and plain-code
  // 11 is the target of shared 7.
  EXPECT_EQ(CategoryNames(nad, 1)[2], "Nutzlasten Kategorie E");
  EXPECT_EQ(CategoryNames(ec, 1)[11], "Schneelasten bis 1000 m");
}

// Combination factors against the published tables: EN 1990 Table A1.1, DIN EN 1990/NA Table NA.A.1.1,
// NF EN 1990/NA Table A1.1(F), DIN 1055-100 Table A.2, SIA 260 Table 2, EN 1991-3 Table A.2 (cranes).
TEST(PexaCodes, CombinationFactorsFromTheTables) {
  struct Case {
    const char* code;
    int category;
    double psi0, psi1, psi2;
  } cases[] = {
      {"EC", 0, 0.7, 0.5, 0.3},           {"EC", 2, 0.7, 0.7, 0.6},           {"EC", 4, 1.0, 0.9, 0.8},
      {"EC", 5, 0.7, 0.7, 0.6},           {"EC", 6, 0.7, 0.5, 0.3},           {"EC", 7, 0.0, 0.0, 0.0},
      {"EC", 8, 0.6, 0.2, 0.0},           {"EC", 9, 0.7, 0.5, 0.2},           {"EC", 10, 0.7, 0.5, 0.2},
      {"EC", 11, 0.5, 0.2, 0.0},          {"EC", 12, 0.6, 0.5, 0.0},          {"EC", 16, 1.0, 1.0, 1.0},
      {"EC_NAD", 0, 0.7, 0.5, 0.3},       {"EC_NAD", 1, 0.7, 0.7, 0.6},       {"EC_NAD", 2, 1.0, 0.9, 0.8},
      {"EC_NAD", 3, 0.7, 0.7, 0.6},       {"EC_NAD", 4, 0.7, 0.5, 0.3},       {"EC_NAD", 5, 0.0, 0.0, 0.0},
      {"EC_NAD", 6, 0.6, 0.2, 0.0},       {"EC_NAD", 7, 0.5, 0.2, 0.0},       {"EC_NAD", 8, 0.7, 0.5, 0.2},
      {"EC_NAD", 9, 0.6, 0.5, 0.0},       {"EC_NAD", 11, 0.8, 0.7, 0.5},      {"EC_NAF", 6, 0.6, 0.2, 0.0},
      {"EC_NAF", 7, 0.5, 0.2, 0.0},       {"EC_NAF", 8, 0.7, 0.5, 0.2},       {"EC_NAF", 11, 1.0, 1.0, 1.0},
      {"DIN 1055-100", 0, 0.7, 0.5, 0.3}, {"DIN 1055-100", 2, 1.0, 0.9, 0.8}, {"DIN 1055-100", 6, 0.6, 0.5, 0.0},
      {"DIN 1055-100", 7, 0.5, 0.2, 0.0}, {"DIN 1055-100", 11, 0.8, 0.7, 0.5}, {"SIA 260:2003", 1, 0.7, 0.7, 0.6},
      {"SIA 260:2003", 2, 1.0, 0.9, 0.8}, {"SIA 260:2003", 6, 0.6, 0.5, 0.0}, {"SIA 260:2003", 8, 0.6, 0.5, 0.0},
      {"DIN 18800", 0, 0.9, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " category " + std::to_string(c.category));
    Session s(c.code);
    const pexatest::Psi psi = pexatest::GetPsi(s, 1, c.category);
    EXPECT_DOUBLE_EQ(psi.psi0, c.psi0);
    EXPECT_DOUBLE_EQ(psi.psi1, c.psi1);
    EXPECT_DOUBLE_EQ(psi.psi2, c.psi2);
    // The alternative variable group (index 2) must give the same psi0 as group 1 for the same
    // category; only psi0 is checked there.
    const pexatest::Psi alternative = pexatest::GetPsi(s, 2, c.category);
    EXPECT_DOUBLE_EQ(alternative.psi0, c.psi0);
  }
}

TEST(PexaCodes, VariablesSteerSnowCranesAndFavourablePermanentActions) {
  Session sia("SIA 260:2003");
  // The altitude h selects SIA's snow factors. Category 7 is "Schnee"; at 600 it gets 0.6/0.2/0.0,
  // and at 1400 psi1 and psi2 rise to 0.5/0.2.
  PEXA_SetVariable(sia, "h", 600.0);
  pexatest::Psi snow = pexatest::GetPsi(sia, 1, 7);
  EXPECT_DOUBLE_EQ(snow.psi0, 0.6);
  EXPECT_DOUBLE_EQ(snow.psi1, 0.2);
  EXPECT_DOUBLE_EQ(snow.psi2, 0.0);
  PEXA_SetVariable(sia, "h", 1400.0);
  snow = pexatest::GetPsi(sia, 1, 7);
  EXPECT_DOUBLE_EQ(snow.psi1, 0.5);
  EXPECT_DOUBLE_EQ(snow.psi2, 0.2);

  Session nad("EC_NAD");
  // psi2_kran replaces only the crane psi2 (shared category 10); psi0 1.0 and psi1 0.9 stay at
  // their table values.
  PEXA_SetVariable(nad, "psi2_kran", 0.77);
  const pexatest::Psi crane = pexatest::GetPsi(nad, 1, 10);
  EXPECT_DOUBLE_EQ(crane.psi0, 1.0);
  EXPECT_DOUBLE_EQ(crane.psi1, 0.9);
  EXPECT_DOUBLE_EQ(crane.psi2, 0.77);

  // PEXA_GetGamma writes two values. For kind 0, situation 0 the table gives 1.00/1.35; GInfFactor
  // moves the first to 0.9 and leaves 1.35.
  double gamma[2] = {};
  PEXA_SetVariable(nad, "GInfFactor", 0.9);
  PEXA_GetGamma(nad, 0, 0, gamma);
  EXPECT_DOUBLE_EQ(gamma[0], 0.9);
  EXPECT_DOUBLE_EQ(gamma[1], 1.35);
  // Unknown names and values that are no numbers change nothing.
  PEXA_SetVariable(nad, "GInfFactor", std::numeric_limits<double>::quiet_NaN());
  PEXA_SetVariable(nad, "gamma_x", 5.0);
  PEXA_GetGamma(nad, 0, 0, gamma);
  EXPECT_DOUBLE_EQ(gamma[0], 0.9);
}

// The pairs the load data reads (kind, situation), against EN 1990 Tables A1.2(A) to (C) and A1.3 with the
// annexes, DIN 1055-100 Table A.3, SIA 260 Table 1 and DIN 18800-1 Elements 710 to 718.
TEST(PexaCodes, PartialFactorPairsFromTheTables) {
  // kind and situation choose the pair the load data reads; first and second are the two values
  // written to gamma.
  struct Case {
    const char* code;
    int kind, situation;
    double first, second;
  } cases[] = {
      {"EC_NAD", 0, 0, 1.00, 1.35},  {"EC_NAD", 1, 0, 0.00, 1.50},  {"EC_NAD", 3, 1, 1.00, 1.00},
      {"EC_NAD", 0, 1, 1.00, 1.00},  {"EC_NAD", 0, 6, 0.90, 1.10},  {"EC_NAD", 1, 6, 0.00, 1.50},
      {"EC_NAD", 0, 7, 0.90, 1.10},  {"EC_NAD", 0, 8, 1.00, 1.00},  {"EC_NAD", 1, 8, 0.00, 1.00},
      {"EC_NAD", 0, 9, 1.00, 1.00},  {"EC_NAD", 1, 9, 0.00, 1.30},  {"EC_NAD", 1, 10, 0.00, 1.30},
      {"EC_NAD", 1, 11, 0.00, 1.00}, {"EC_NAD", 1, 12, 0.00, 1.00}, {"EC", 0, 0, 1.00, 1.35},
      {"EC", 1, 9, 0.00, 1.30},      {"EC_NAF", 0, 0, 1.00, 1.35},  {"EC_NAF", 0, 6, 0.90, 1.10},
      {"DIN 1055-100", 0, 0, 1.00, 1.35}, {"DIN 1055-100", 0, 6, 0.90, 1.10},
      {"SIA 260:2003", 0, 0, 0.80, 1.35}, {"SIA 260:2003", 1, 0, 0.00, 1.50},
      {"SIA 260:2003", 0, 6, 0.90, 1.10}, {"SIA 260:2003", 1, 9, 0.00, 1.30},
      {"DIN 18800", 0, 0, 1.00, 1.35},    {"DIN 18800", 1, 0, 0.00, 1.50},
      {"DIN 18800", 0, 6, 0.90, 1.35},    {"DIN 18800", 0, 9, 0.00, 0.00},
      // Kinds and situations that name nothing.
      {"EC_NAD", 2, 0, 0.0, 0.0},    {"EC_NAD", 0, 3, 0.0, 0.0},    {"EC_NAD", 0, 13, 0.0, 0.0},
      {"EC_NAD", -1, 0, 0.0, 0.0},   {"EC_NAD", 0, -1, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.kind) + "," + std::to_string(c.situation));
    Session s(c.code);
    // Preset to -1, so the zero cases prove that the call writes zeros for unknown kinds and
    // situations instead of leaving the array untouched.
    double gamma[2] = {-1, -1};
    PEXA_GetGamma(s, c.kind, c.situation, gamma);
    EXPECT_DOUBLE_EQ(gamma[0], c.first);
    EXPECT_DOUBLE_EQ(gamma[1], c.second);
  }
}

TEST(PexaCodes, BadIndicesAndNamesGiveZerosAndEmptyTexts) {
  Session s("EC_NAD");
  // An unknown code name and nullptr are both rejected.
  EXPECT_FALSE(PEXA_SetNorm(s, "EC_NAX"));
  EXPECT_FALSE(PEXA_SetNorm(s, nullptr));
  EXPECT_EQ(PEXA_GetNumOfLastGruppen(s), 7);  // the selection stays
  // Index 7 is one past the seven groups of EC_NAD.
  EXPECT_EQ(std::string(PEXA_GetLastGruppe(s, 7).GetString()), "");
  EXPECT_EQ(std::string(PEXA_GetLastGruppe(s, -1).GetString()), "");
  EXPECT_EQ(PEXA_GetLastGruppeType(s, 99), 0);
  // Out-of-range group (-1, 7), out-of-range category (-1, 12 of 0..11), and category 1 of group
  // 0, which has only one category; each must give psi values summing to zero.
  for (const auto& [group, category] : {std::pair{-1, 0}, {7, 0}, {1, -1}, {1, 12}, {0, 1}}) {
    const pexatest::Psi psi = pexatest::GetPsi(s, group, category);
    EXPECT_EQ(psi.psi0 + psi.psi1 + psi.psi2, 0.0) << group << "," << category;
  }
  // Selecting a group by name drives the category count and texts that follow: 12 for the variable
  // group here.
  EXPECT_TRUE(PEXA_SetLastGruppe(s, "Veränderliche Einwirkungen"));
  EXPECT_EQ(PEXA_GetNumOfLastKat(s), 12);
  EXPECT_EQ(std::string(PEXA_GetLastKat(s, 12).GetString()), "");
  // A failed selection clears the previous one, so the count drops from 12 to 0 and index 0 gives
  // an empty text.
  EXPECT_FALSE(PEXA_SetLastGruppe(s, "Verkehr"));
  EXPECT_EQ(PEXA_GetNumOfLastKat(s), 0);  // a failed selection selects nothing
  EXPECT_EQ(std::string(PEXA_GetLastKat(s, 0).GetString()), "");

  // A session with no code gives no groups and writes zeros into both gamma slots, which the -1
  // presets make visible.
  Session none;  // no code selected yet
  EXPECT_EQ(PEXA_GetNumOfLastGruppen(none), 0);
  double gamma[2] = {-1, -1};
  PEXA_GetGamma(none, 0, 0, gamma);
  EXPECT_EQ(gamma[0] + gamma[1], 0.0);
}

}  // namespace
