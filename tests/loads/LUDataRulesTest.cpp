// The rules of a load transfer between module families: directions, load types, the reading of reaction
// values and folder headers, and the split of forces and moments.
#include <gtest/gtest.h>

#include "tests/loads/LoadsTestSupport.h"

namespace loadstest {
namespace {

// A code's axis is its absolute value minus 10, and a negative code reverses the values, as the
// test reads them.
struct Codes {
  int force = 0;   // 0: none; 10 x, 11 y, 12 z, -10 negative x, -11 negative y
  int moment = 0;
};

// For one pair of families: the number of direction options, the codes for definitions in
// direction 2, and for directions 0 and 1 the codes for each user choice r from 0 to 3.
struct DirectionRow {
  const char* source;
  const char* own;
  int options;
  Codes k2;
  Codes k0[4];
  Codes k1[4];
  // When true, the k = 2 codes apply only for r up to 3; r = 4 then leaves the definition as
  // built.
  bool k2NeedsValidR = false;
};

// F moves only the force, B moves force and moment to the same code, P gives each its own code,
// and N changes nothing.
constexpr Codes F(int c) { return {c, 0}; }
constexpr Codes B(int c) { return {c, c}; }
constexpr Codes P(int f, int m) { return {f, m}; }
constexpr Codes N{};

// The direction table: per pair of families the options and the codes for k = 2, for k = 0 and k = 1 with
// r = 0 to 3.
const DirectionRow kDirections[] = {
    {"velmd1", "paxos3", 4, F(12), {F(10), F(11), F(-10), F(-11)}, {N, N, N, N}},
    {"velmd1", "feskb1", 4, F(12), {F(10), F(11), F(-10), F(-11)}, {N, N, N, N}},
    {"velmd1", "drelb2", 2, F(12), {F(11), F(-11), N, N}, {N, N, N, N}},
    {"drelb2", "paxos3", 4, B(12), {B(10), B(11), B(-10), B(-11)}, {B(11), B(10), B(-11), B(-10)}},
    {"drelb2", "feskb1", 4, B(12), {B(10), B(11), B(-10), B(-11)}, {B(11), B(10), B(-11), B(-10)}},
    {"drelb2", "drelb1", 4, B(12), {B(10), B(-11), B(-10), B(11)}, {B(11), B(10), B(-11), B(-10)}, true},
    {"drelb2", "velmd1", 2, F(12), {N, N, N, N}, {F(11), F(-11), N, N}},
    {"paxos3", "drelb2", 4, B(12), {P(10, 11), P(-11, 10), P(-10, -11), P(11, -10)},
     {P(11, 10), P(10, -11), P(-11, -10), P(-10, 11)}},
    {"feskb1", "drelb2", 4, B(12), {P(10, 11), P(-11, 10), P(-10, -11), P(11, -10)},
     {P(11, 10), P(10, -11), P(-11, -10), P(-10, 11)}},
    {"paxos3", "velmd1", 4, F(10), {F(11), F(11), F(-11), F(-11)}, {F(11), F(11), F(-11), F(-11)}},
    {"feskb1", "velmd1", 4, F(10), {F(11), F(11), F(-11), F(-11)}, {F(11), F(11), F(-11), F(-11)}},
    {"paxos3", "paxos1", 4, B(12), {P(10, 11), P(11, 10), P(-10, -11), P(-11, -10)},
     {P(11, 10), P(-10, 11), P(-11, -10), P(-10, -11)}},
    {"feskb1", "paxos3", 4, B(12), {P(10, 11), P(11, 10), P(-10, -11), P(-11, -10)},
     {P(11, 10), P(-10, 11), P(-11, -10), P(-10, -11)}},
    {"velmd1", "velmd2", 0, N, {N, N, N, N}, {N, N, N, N}},
    {"keshs1", "drelb2", 0, N, {N, N, N, N}, {N, N, N, N}},
    {"drelb2", "quvo", 0, N, {N, N, N, N}, {N, N, N, N}},
};

// Every field gets a distinct value, so a swap of maximum and minimum or a sign change shows up in
// the compared vectors.
CLUDataObj::LastDef Definition(int k) {
  CLUDataObj::LastDef d;
  d.iRichtg = k;
  d.Amax = 5.0;
  d.Amin = -2.0;
  d.Ag = 1.0;
  d.AmaxG = 4.0;
  d.AminG = -3.0;
  d.Mmax = 7.0;
  d.Mmin = -1.0;
  d.Mg = 0.5;
  d.MmaxG = 6.0;
  d.MminG = -0.5;
  return d;
}

// Forces(0..4) are, in order, Amax, Amin, Ag, AmaxG and AminG; Moments(0..4) follow the same order
// for the M fields.
std::vector<double> Forces(CLUDataObj::LastDef& d) {
  std::vector<double> v;
  for (int i = 0; i < 5; ++i) v.push_back(d.Forces(i)->GetValue());
  return v;
}

std::vector<double> Moments(CLUDataObj::LastDef& d) {
  std::vector<double> v;
  for (int i = 0; i < 5; ++i) v.push_back(d.Moments(i)->GetValue());
  return v;
}

TEST(DirectionRuleTest, EveryPairOfFamiliesEveryAxisAndChoice) {
  // Reversal negates each value and swaps each maximum with its minimum: Amax' = -Amin = 2, Amin'
  // = -Amax = -5, Ag' = -1, AmaxG' = -AminG = 3, AminG' = -AmaxG = -4.
  const std::vector<double> forces = {5, -2, 1, 4, -3}, forcesReversed = {2, -5, -1, 3, -4};
  const std::vector<double> moments = {7, -1, 0.5, 6, -0.5}, momentsReversed = {1, -7, -0.5, 0.5, -6};
  for (const DirectionRow& row : kDirections) {
    for (int k = 0; k <= 2; ++k) {
      // r runs to 4, one past the table, where the codes stay N.
      for (int r = 0; r <= 4; ++r) {
        Codes codes;
        if (k == 2) codes = (!row.k2NeedsValidR || r <= 3) ? row.k2 : N;
        else if (r <= 3) codes = k == 0 ? row.k0[r] : row.k1[r];
        CLUDataObj t;
        t.progModul = row.source;
        t.ownProgModul = row.own;
        t.richtung = r;
        CLUDataObj::LastDef d = Definition(k);
        t.ApplyDirectionRule(d);
        const std::string label = std::string(row.source) + " -> " + row.own + " k=" + std::to_string(k) +
                                  " r=" + std::to_string(r);
        // The option count depends only on the families, so it is checked for every k and r.
        EXPECT_EQ(t.directionOptions.GetSize(), row.options) << label;
        // Without a force code the direction stays k; otherwise it is the code's axis, so -11
        // gives 1.
        const int direction = codes.force == 0 ? k : std::abs(codes.force) - 10;
        EXPECT_EQ(d.iRichtg, direction) << label;
        EXPECT_EQ(Forces(d), codes.force < 0 ? forcesReversed : forces) << label;
        // iRichtgM is -1 when the moment is not moved.
        EXPECT_EQ(d.iRichtgM, codes.moment == 0 ? -1 : std::abs(codes.moment) - 10) << label;
        // Moments are reversed only when the moment code is negative and on the force's axis:
        // B(-10) reverses them, but P(11, -10) puts the force on axis 1 and the moment on axis 0,
        // so the moments stay.
        const bool momentsTurn = codes.moment < 0 && direction == std::abs(codes.moment) - 10;
        EXPECT_EQ(Moments(d), momentsTurn ? momentsReversed : moments) << label;
      }
    }
  }
}

TEST(DirectionRuleTest, OptionTextsOfBeamToBeam) {
  // GetDirectionOptions fills the texts and also sets the family flags again on each call, as the
  // switch of the source to "drelh5" shows.
  CLUDataObj t;
  t.progModul = "drelb2";
  t.ownProgModul = "drelb1";
  CStringArray texts;
  t.GetDirectionOptions(texts);
  ASSERT_EQ(texts.GetSize(), 4);
  EXPECT_STREQ(texts[3], "Ax wirkt in negativer y-Richtg des Trägers");
  EXPECT_TRUE(t.beamToBeam);
  EXPECT_FALSE(t.roofToBeam);
  EXPECT_TRUE(t.roofOrBeamRule);
  t.progModul = "drelh5";
  t.GetDirectionOptions(texts);
  EXPECT_TRUE(t.roofToBeam);
  EXPECT_FALSE(t.beamToBeam);
}

struct TypeRow {
  const char* source;
  const char* own;
  int einzelLast, streckenLast, richtung;
  double e;
  int type;
  double scale;
};

TEST(LoadTypeRuleTest, TypesAndScalingByFamilies) {
  // velmd1 to drelb2 makes a line load unless einzelLast is 1, which gives a point load with
  // forces times e = 2.5, while an e of 0.0005 scales by 1. drelb2 to drelb1 with streckenLast 1
  // divides by e (4 gives 0.25), or by 1 when e is 0. feskb1 to drelb2 alternates: richtung 0 and
  // 2 give line loads, 1 and 3 point loads.
  const TypeRow rows[] = {
      {"velmd1", "drelb2", 0, 0, 0, 2.5, LT_LINIENLAST_MOMENT, 1},  {"velmd1", "drelb2", 1, 0, 0, 2.5, LT_EINZELLAST_MOMENT, 2.5},
      {"velmd1", "feskb1", 1, 0, 0, 2.0, LT_EINZELLAST_MOMENT, 2},  {"velmd1", "paxos3", 0, 0, 0, 2.0, LT_EINZELLAST_MOMENT, 2},
      {"velmd1", "paxos3", 0, 0, 0, 0.0005, LT_EINZELLAST_MOMENT, 1}, {"drelb2", "paxos3", 0, 0, 0, 3, LT_EINZELLAST_MOMENT, 1},
      {"drelb2", "velmd1", 0, 0, 0, 3, LT_EINZELLAST_MOMENT, 1},    {"paxos3", "drelb2", 0, 0, 0, 3, LT_EINZELLAST_MOMENT, 1},
      {"feskb1", "drelb2", 0, 0, 0, 3, LT_LINIENLAST_MOMENT, 1},    {"feskb1", "drelb2", 0, 0, 1, 3, LT_EINZELLAST_MOMENT, 1},
      {"feskb1", "drelb2", 0, 0, 2, 3, LT_LINIENLAST_MOMENT, 1},    {"feskb1", "drelb2", 0, 0, 3, 3, LT_EINZELLAST_MOMENT, 1},
      {"paxos3", "velmd1", 0, 0, 0, 3, LT_EINZELLAST_MOMENT, 1},    {"feskb1", "velmd1", 0, 0, 0, 3, LT_LINIENLAST_MOMENT, 1},
      {"paxos3", "feskb1", 0, 0, 0, 3, LT_EINZELLAST_MOMENT, 1},    {"drelh5", "drelb2", 0, 0, 0, 3, LT_LINIENLAST_MOMENT, 1},
      {"drelh5", "drelb2", 1, 0, 0, 3, LT_EINZELLAST_MOMENT, 3},    {"drelb2", "drelb1", 0, 0, 0, 4, LT_EINZELLAST_MOMENT, 1},
      {"drelb2", "drelb1", 0, 1, 0, 4, LT_LINIENLAST_MOMENT, 0.25}, {"drelb2", "drelb1", 0, 1, 0, 0, LT_LINIENLAST_MOMENT, 1},
      {"quvo", "paxos3", 0, 0, 0, 3, LT_EINZELLAST_MOMENT, 1},
  };
  for (const TypeRow& row : rows) {
    CLUDataObj t;
    t.progModul = row.source;
    t.ownProgModul = row.own;
    t.einzelLast = row.einzelLast;
    t.streckenLast = row.streckenLast;
    t.richtung = row.richtung;
    t.e = row.e;
    CLUDataObj::LastDef d = Definition(2);
    t.ApplyLoadTypeRule(d);
    const std::string label = std::string(row.source) + " -> " + row.own;
    EXPECT_EQ(d.iLastTyp, row.type) << label;
    EXPECT_DOUBLE_EQ(d.Amax.GetValue(), 5.0 * row.scale) << label;
    EXPECT_DOUBLE_EQ(d.AminG.GetValue(), -3.0 * row.scale) << label;
    // Only the forces are scaled; the moments keep their values.
    EXPECT_DOUBLE_EQ(d.Mmax.GetValue(), 7.0) << label;
  }
}

struct ValueRow {
  const char* source;
  int kind;
  const char* unit;
  const char* desc;
  int type;             // expected; the definition starts with type 6
  const char* field;    // the one value set to 9, or "" for none
};

TEST(ReadValueTest, UnitsGiveTypesAndDescriptionsGiveTheValue) {
  // The unit sets the type: kN gives a point load with moment and kN/m gives LT_GLEICHLAST, while
  // an unknown unit such as "t" leaves type 6. Descriptions match regardless of case, and kNm
  // sends "max" to Mmax. "quer" sets Amax only for drels3, a source of kind 0 sets the type but no
  // value, and an empty description sets neither.
  const ValueRow rows[] = {
      {"drelb2", 1, "kN", "max", LT_EINZELLAST_MOMENT, "Amax"},    {"drelb2", 1, "kNm", "Max", LT_EINZELLAST_MOMENT, "Mmax"},
      {"drelb2", 1, "kN/m", "min", LT_GLEICHLAST, "Amin"},          {"drelb2", 1, "kNm/m", "max", LT_LINIENLAST_MOMENT, "Mmax"},
      {"drelb2", 1, "t", "MAXIMAL", 6, "Amax"},                      {"drelb2", 1, "kN", "A (g)", LT_EINZELLAST_MOMENT, "Ag"},
      {"drelb2", 1, "kN", "A (max-g)", LT_EINZELLAST_MOMENT, "AmaxG"}, {"drelb2", 1, "kNm", "M (min-g)", LT_EINZELLAST_MOMENT, "MminG"},
      {"drelb2", 1, "kN", "quer", LT_EINZELLAST_MOMENT, ""},        {"drels3", 1, "kN", "quer", LT_EINZELLAST_MOMENT, "Amax"},
      {"quvo", 0, "kN", "max", LT_EINZELLAST_MOMENT, ""},           {"drelb2", 1, "kN", "", 6, ""},
  };
  // The order is Forces(0..4) followed by Moments(0..4), matching the loop below.
  const char* const names[10] = {"Amax", "Amin", "Ag", "AmaxG", "AminG", "Mmax", "Mmin", "Mg", "MmaxG", "MminG"};
  for (const ValueRow& row : rows) {
    HQXDOC doc = QXDOM_CreateDoc("t");
    HQXELEM value = QXDOM_AddChildElement(QXDOM_GetRootElement(doc), "value");
    QXDOM_SetString(value, "desc", row.desc);
    QXDOM_SetString(value, "unit", row.unit);
    QXDOM_SetDouble(value, "val", 9.0);
    CLUDataObj t;
    t.progModul = row.source;
    t.sourceKind = row.kind;
    // The preset type 6 shows which rows leave the type unchanged.
    t.currentDef.iLastTyp = 6;
    t.ReadValue(value);
    QXDOM_CloseDoc(doc);
    const std::string label = std::string(row.unit) + " " + row.desc;
    EXPECT_EQ(t.currentDef.iLastTyp, row.type) << label;
    for (int i = 0; i < 10; ++i) {
      CDouble* v = i < 5 ? t.currentDef.Forces(i) : t.currentDef.Moments(i - 5);
      EXPECT_EQ(v->GetValue(), std::string(names[i]) == row.field ? 9.0 : 0.0) << label << " " << names[i];
    }
  }
}

TEST(SplitForceMomentTest, SplitsOnlyDefinitionsWithMomentsAboveTheThreshold) {
  struct Row {
    const char* source;
    double force, moment;
    size_t count;
    int momentDirection;  // iRichtg of the first definition afterwards
  };
  // A definition is split only when both the force and the moment are above the threshold: a force
  // of 5 with a moment of 0.005, or a force of 0 or 0.005 with a moment of 3, stays as one
  // definition.
  const Row rows[] = {{"paxos3", 5, 0.005, 1, 1},  {"paxos3", 5, 3, 2, 1}, {"paxos3", 0, 3, 1, 1},
                      {"drelb1", 5, 3, 2, 2},     {"paxos3", 0.005, 3, 1, 1}};
  for (const Row& row : rows) {
    CLUDataObj t;
    t.progModul = row.source;
    CLUDataObj::LastDef d;
    d.iRichtg = 1;
    d.Amax = row.force;
    d.Mmin = row.moment;
    t.lastDefs = {d};
    t.SplitForceMoment();
    ASSERT_EQ(t.lastDefs.size(), row.count) << row.force << "/" << row.moment;
    // After a split, the first definition carries only the moment, in direction 1 for paxos3 and 2
    // for drelb1, and the second carries only the force in the original direction 1.
    EXPECT_EQ(t.lastDefs[0].iRichtg, row.momentDirection);
    if (row.count == 2) {
      EXPECT_EQ(t.lastDefs[0].Amax.GetValue(), 0.0);
      EXPECT_EQ(t.lastDefs[0].Mmin.GetValue(), row.moment);
      EXPECT_EQ(t.lastDefs[1].Amax.GetValue(), row.force);
      EXPECT_EQ(t.lastDefs[1].Mmin.GetValue(), 0.0);
      EXPECT_EQ(t.lastDefs[1].iRichtg, 1);
    }
  }
}

TEST(FolderHeaderTest, NumbersDescriptionsAndTranslatedNumbers) {
  struct Row {
    const char* source;
    const char* desc;
    int iEinw;
    const char* einwDesc;
  };
  // drelb2 reads a leading number, and "Extremalwerte" as 0 with a lowercased description. drels3
  // takes a trailing number, or -1. paxob3 translates the number through the source actions. quvo,
  // and drelb2 text without a number, keep the preset 7 and "vorher".
  const Row rows[] = {
      {"drelb2", "Extremalwerte", 0, "extremalwerte"}, {"drelb2", "3: Schnee", 3, "3: Schnee"},
      {"drelb2", "x-x", 7, "vorher"},                   {"drelb2", " 12 Wind", 12, " 12 Wind"},
      {"drels3", "Lasten EW 2", 2, "Lasten EW 2"},      {"drels3", "Lasten", -1, "Lasten"},
      {"paxob3", "1: G", 1, "1: G"},                    {"paxob3", "2: Q1", 2, "2: Q1"},
      {"paxob3", "3: Q2", 5, "3: Q2"},                  {"paxob3", "4: Q3", -1, "4: Q3"},
      {"paxob3", "7: Alt", 6, "7: Alt"},                {"paxob3", "8: Alt", 8, "8: Alt"},
      {"paxob3", "14: A", 9, "14: A"},                  {"quvo", "3: Schnee", 7, "vorher"},
  };
  for (const Row& row : rows) {
    CLUDataObj t;
    t.progModul = row.source;
    t.sourceKind = std::string(row.source) == "quvo" ? 0 : 1;
    auto action = [](int einw, int group, int alternative) {
      CLKData::LK_EinwType a;
      a.einw = einw;
      a.indexGruppeHHHH = group;
      a.alternativgruppe = alternative;
      return a;
    };
    // Variable 2 and 5, alternative 6 and (converted) 8, accidental 9.
    t.source.einwirkungen = {action(1, 0, 0), action(2, 1, 0), action(5, 1, 0), action(6, 2, 0), action(8, 1, -1),
                             action(9, 3, 0)};
    // For paxob3, folder 1 stays 1 and folders 2 and 3 become the variable actions 2 and 5, while
    // folder 4 finds none (-1). Folder 7 gives alternative action 6, 8 gives the converted 8, and
    // 14 gives accidental 9. Rows that read no number show these preset values.
    t.currentDef.iEinw = 7;
    t.currentDef.EinwDesc = "vorher";
    HQXDOC doc = QXDOM_CreateDoc("t");
    HQXELEM folder = QXDOM_AddChildElement(QXDOM_GetRootElement(doc), "folder");
    QXDOM_SetString(folder, "desc", row.desc);
    t.ReadFolderHeader(folder);
    QXDOM_CloseDoc(doc);
    EXPECT_EQ(t.currentDef.iEinw, row.iEinw) << row.source << " " << row.desc;
    EXPECT_STREQ(t.currentDef.EinwDesc, row.einwDesc) << row.source << " " << row.desc;
  }
}

}  // namespace
}  // namespace loadstest
