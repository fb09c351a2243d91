// Loads and own actions made from load definitions: the mapping of source actions, the loads per mode, the
// envelopes of alternative groups, and the finish (sorting, factor, lone groups).
#include <gtest/gtest.h>

#include "tests/loads/LoadsTestSupport.h"

namespace loadstest {
namespace {

// Fixture that wires a transfer from family "drelb2" to family "paxos3" to a fake owner, whose
// action list receives the own actions; each test fills source actions, definitions or mapping
// tables on m_transfer and then runs either every step or a single one.
class TransferLoadsTest : public LoadsTest {
 protected:
  TransferLoadsTest() : m_owner("PAXO", "S3", 0) {
    // The transfer writes new own actions into m_owner.lk.einwirkungen through this pointer, and
    // the helpers below read them back from there.
    m_transfer.owner = &m_owner;
    m_transfer.index = 1;
    m_transfer.progModul = "drelb2";
    m_transfer.ownProgModul = "paxos3";
  }

  // The group goes into both group fields, and the tests use alternative 0 for an action that
  // belongs to no alternative group.
  static CLKData::LK_EinwType Action(int einw, int group, int category, int alternative = 0, const char* desc = "") {
    CLKData::LK_EinwType a;
    a.einw = einw;
    a.indexGruppe = a.indexGruppeHHHH = group;
    a.indexKategorie = category;
    a.alternativgruppe = alternative;
    a.desc = desc;
    return a;
  }
  // Builds a single load with moment in direction 2, whose force values land in val2, the value
  // Loads() reports; only the maximum and minimum forces are set.
  static CLUDataObj::LastDef Def(int einw, double max, double min, int direction = 2) {
    CLUDataObj::LastDef d;
    d.iEinw = einw;
    d.iRichtg = direction;
    d.iLastTyp = LT_EINZELLAST_MOMENT;
    d.Amax = max;
    d.Amin = min;
    return d;
  }
  // The steps that follow the reading of the definitions.
  void Run(int einwModus) {
    m_transfer.einwModus = einwModus;
    // The category mode follows the action mode: 2 gives 1, 3 gives 2, and 0 or 1 give 0.
    m_transfer.einwKatModus = einwModus == 2 ? 1 : einwModus == 3 ? 2 : 0;
    // Group extremes and the source mapping come first, then each definition adds its loads in
    // stored order, then the group envelopes, and FinishLoads sorts and scales last.
    m_transfer.CollectGroupExtremes();
    m_transfer.MapSourceActions();
    for (const CLUDataObj::LastDef& d : m_transfer.lastDefs) m_transfer.BuildLoads(d);
    m_transfer.BuildGroupEnvelopeLoads();
    m_transfer.FinishLoads();
  }
  // (lc, value in z) of every load.
  std::vector<std::pair<int, double>> Loads() const {
    std::vector<std::pair<int, double>> out;
    // Only the z value is compared, so tests on other axes read the loads directly.
    for (const CLoad& load : m_transfer.loads) out.emplace_back(load.lc, load.val2.GetValue());
    return out;
  }
  // (number, group, category, alternative group, maxmin) of every own action.
  std::vector<std::vector<int>> OwnActions() const {
    std::vector<std::vector<int>> out;
    // maxmin is 1 for the own action that takes a minimum, as the second action of each pair below
    // shows.
    for (const auto& a : m_owner.lk.einwirkungen)
      out.push_back({a.einw, a.indexGruppeHHHH, a.indexKategorie, a.alternativgruppe, a.maxmin});
    return out;
  }

  // Declared before m_transfer, so it is built first and destroyed last, and it outlives the
  // pointer the transfer holds.
  FakeOwner m_owner;
  CLUDataObj m_transfer;
};

TEST_F(TransferLoadsTest, ModeZeroPutsTheEnvelopeOnAPermanentAndAVariableAction) {
  // A definition with only a permanent share 10 and a variable share 5: mode 0 makes a permanent
  // own action 1 in group 0 for the 10 and a variable own action 2 in group 1 for the 5.
  m_transfer.source.einwirkungen = {Action(1, 0, 0)};
  CLUDataObj::LastDef d = Def(0, 0, 0);
  d.Ag = 10.0;
  d.AmaxG = 5.0;
  m_transfer.lastDefs = {d};
  Run(0);
  EXPECT_EQ(OwnActions(), (std::vector<std::vector<int>>{{1, 0, 0, 0, 0}, {2, 1, 0, 0, 0}}));
  EXPECT_EQ(Loads(), (std::vector<std::pair<int, double>>{{1, 10.0}, {2, 5.0}}));
  EXPECT_STREQ(m_transfer.loads[0].desc, "extremal");
  EXPECT_STREQ(m_owner.lk.einwirkungen[0].desc, "1: Ständige Einwirkung");  // the category of the library
  // A nonzero indexLuda marks an action as made by a transfer; the refresh test in LUDataTest
  // removes such actions.
  EXPECT_EQ(m_owner.lk.einwirkungen[0].indexLuda, 1);
}

TEST_F(TransferLoadsTest, ModeZeroNamesTheOwnActionsThatTakeTheShares) {
  // The new permanent action is numbered 6, one above the highest existing number, and the loads
  // come out sorted by lc.
  m_owner.lk.einwirkungen = {Action(5, 1, 0)};
  m_transfer.source.einwirkungen = {Action(1, 0, 0)};
  CLUDataObj::LastDef d = Def(0, 0, 0);
  d.Ag = 10.0;
  d.AmaxG = 7.0;
  m_transfer.lastDefs = {d};
  Run(0);
  // The permanent share goes to a new permanent action, the rest to the variable action 5.
  EXPECT_EQ(OwnActions(), (std::vector<std::vector<int>>{{5, 1, 0, 0, 0}, {6, 0, 0, 0, 0}}));
  EXPECT_EQ(Loads(), (std::vector<std::pair<int, double>>{{5, 7.0}, {6, 10.0}}));
}

TEST_F(TransferLoadsTest, ModeTwoMakesAPairOfActionsForANegativeMinimum) {
  // Mode 2 with maximum 5 and minimum -3: the negative minimum gets its own action 2, paired with
  // maximum action 1 in alternative group 1, and slot 1 of source action 1's mapping names it.
  m_transfer.source.einwirkungen = {Action(1, 1, 1, 0, "1: Nutzlast")};
  m_transfer.lastDefs = {Def(1, 5.0, -3.0)};
  Run(2);
  EXPECT_EQ(OwnActions(), (std::vector<std::vector<int>>{{1, 1, 1, 1, 0}, {2, 1, 1, 1, 1}}));
  EXPECT_EQ(Loads(), (std::vector<std::pair<int, double>>{{1, 5.0}, {2, -3.0}}));
  EXPECT_STREQ(m_transfer.loads[1].desc, "infolge Einw. 1: Nutzlast");
  EXPECT_EQ(m_transfer.GetMapping(1, 1), 2);

  // Own actions and loads are cleared but the source stays; a positive minimum 2 gives only the
  // maximum action and its load, outside any group.
  m_owner.lk.einwirkungen.clear();
  m_transfer.loads.clear();
  m_transfer.lastDefs = {Def(1, 5.0, 2.0)};
  Run(2);
  EXPECT_EQ(OwnActions(), (std::vector<std::vector<int>>{{1, 1, 1, 0, 0}}));
  EXPECT_EQ(Loads(), (std::vector<std::pair<int, double>>{{1, 5.0}}));
}

TEST_F(TransferLoadsTest, NearlyEqualExtremesDropTheMinimum) {
  // Mode 3 keeps a minimum only when it differs enough from the maximum: 4.0005 against 4.0 is
  // dropped, while 3.9 gives a second load on a new action 2.
  m_transfer.source.einwirkungen = {Action(1, 1, 1)};
  m_transfer.lastDefs = {Def(1, 4.0, 4.0005)};
  Run(3);
  EXPECT_EQ(Loads(), (std::vector<std::pair<int, double>>{{1, 4.0}}));
  m_owner.lk.einwirkungen.clear();
  m_transfer.loads.clear();
  m_transfer.lastDefs = {Def(1, 4.0, 3.9)};
  Run(3);
  EXPECT_EQ(Loads(), (std::vector<std::pair<int, double>>{{1, 4.0}, {2, 3.9}}));
}

TEST_F(TransferLoadsTest, TinyValuesMakeNothing) {
  m_transfer.source.einwirkungen = {Action(1, 1, 1)};
  m_transfer.lastDefs = {Def(1, 0.0009, -0.0009)};
  // Nothing is cleared between modes, so a mode that made something would also fail every later
  // mode.
  for (int mode = 0; mode <= 3; ++mode) {
    Run(mode);
    EXPECT_TRUE(m_transfer.loads.empty()) << mode;
    EXPECT_TRUE(m_owner.lk.einwirkungen.empty()) << mode;
  }
}

TEST_F(TransferLoadsTest, ExistingOwnActionsTakeSourceActionsOfTheirGroupAndCategory) {
  // Own action 1 matches permanent source action 1, and own actions 4 and 7 match group 1 category
  // 6, with 7 marked as the minimum action; no action is added, 5 goes to 4 and -1 to 7.
  m_owner.lk.einwirkungen = {Action(1, 0, 0), Action(4, 1, 6), Action(7, 1, 6)};
  m_owner.lk.einwirkungen[2].maxmin = 1;
  m_transfer.source.einwirkungen = {Action(1, 0, 0), Action(2, 1, 6)};
  m_transfer.lastDefs = {Def(1, 3.0, 3.0), Def(2, 5.0, -1.0)};
  Run(2);
  EXPECT_EQ(m_owner.lk.einwirkungen.size(), 3u);
  EXPECT_EQ(Loads(), (std::vector<std::pair<int, double>>{{1, 3.0}, {4, 5.0}, {7, -1.0}}));
}

TEST_F(TransferLoadsTest, SignsComeFromTheSourceActionThatTheNumberNames) {
  // Sources 10 and 20 share group 1 but differ in category; the definition names 20 with maximum 0
  // and minimum -4, so the own actions take category 2 and only the minimum gives a load.
  m_transfer.source.einwirkungen = {Action(10, 1, 1), Action(20, 1, 2)};
  m_transfer.lastDefs = {Def(20, 0.0, -4.0)};
  Run(2);
  ASSERT_EQ(m_owner.lk.einwirkungen.size(), 2u);
  EXPECT_EQ(OwnActions()[0], (std::vector<int>{1, 1, 2, 1, 1}));  // the minimum action of source action 20
  EXPECT_EQ(Loads(), (std::vector<std::pair<int, double>>{{1, -4.0}}));
}

// A mapping table holds 0 where a source action has no own action (the tables grow with new entries 0):
// such an entry is "none", never an own action number 0 that would take the load away.
TEST_F(TransferLoadsTest, AnEmptyMappingEntryIsNoneNotActionZero) {
  // The maximum table maps source 2 to own action 3, and source 1's entry 0 means it has none;
  // BuildLoads is called directly, without Run.
  m_owner.lk.einwirkungen = {Action(3, 1, 4)};
  m_transfer.source.einwirkungen = {Action(1, 1, 1, 0, "1: Q"), Action(2, 1, 2, 0, "2: S")};
  m_transfer.einwModus = 1;
  m_transfer.EinwSrc2DestMax = {0, 0, 3};
  // In mode 1 the maximum 5 of source 1 gets a new action 4 with source 1's group and category,
  // and the minimum 1.0 gives no load.
  m_transfer.BuildLoads(Def(1, 5.0, 1.0));
  EXPECT_EQ(OwnActions(), (std::vector<std::vector<int>>{{3, 1, 4, 0, 0}, {4, 1, 1, 0, 0}}));
  EXPECT_EQ(Loads(), (std::vector<std::pair<int, double>>{{4, 5.0}}));
  EXPECT_EQ(m_transfer.GetMapping(1, 0), 4);

  // Mode 2: an empty minimum entry makes the minimum action, paired with the maximum in a new group.
  m_transfer.loads.clear();
  m_transfer.einwModus = 2;
  m_transfer.EinwSrc2DestMin = {0, 0, 0};
  // The maximum 6 goes to action 3 through the maximum table, the minimum -2 goes to a new action
  // 5, and both end up in alternative group 1.
  m_transfer.BuildLoads(Def(2, 6.0, -2.0));
  EXPECT_EQ(Loads(), (std::vector<std::pair<int, double>>{{3, 6.0}, {5, -2.0}}));
  EXPECT_EQ(m_owner.lk.einwirkungen[0].alternativgruppe, 1);
  EXPECT_EQ(m_owner.lk.einwirkungen[2].alternativgruppe, 1);
}

// A definition whose number names no source action makes neither a load nor an own action.
TEST_F(TransferLoadsTest, ADefinitionOfNoSourceActionMakesNothing) {
  m_transfer.source.einwirkungen = {Action(1, 1, 1, 0, "1: Q")};
  // Definition 7 names no source action; definition 1, with equal extremes 2, gives one action and
  // one load.
  m_transfer.lastDefs = {Def(7, 5.0, -1.0), Def(1, 2.0, 2.0)};
  Run(2);
  EXPECT_EQ(OwnActions(), (std::vector<std::vector<int>>{{1, 1, 1, 0, 0}}));
  EXPECT_EQ(Loads(), (std::vector<std::pair<int, double>>{{1, 2.0}}));
}

TEST_F(TransferLoadsTest, AnAlternativeGroupActingInOneDirectionGetsOneEnvelope) {
  // Group 1 acts in z only; group 2 has no member; group 3 has a member without values.
  m_transfer.source.einwirkungen = {Action(1, 0, 0, 0, "1: G"), Action(2, 1, 1, 1, "2: Q1"),
                                    Action(3, 1, 2, 1, "3: Q2"), Action(5, 1, 7, 3, "5: W")};
  // Mode 1: both variable members of group 1 get own actions, but the group gives one envelope
  // load in z, with the larger maximum 6 (against 4) and the description of source 2.
  m_transfer.lastDefs = {Def(2, 6.0, 1.0), Def(3, 4.0, -2.0)};
  Run(1);
  EXPECT_EQ(OwnActions(), (std::vector<std::vector<int>>{{1, 1, 1, 1, 0}, {2, 1, 2, 1, 0}}));
  ASSERT_EQ(m_transfer.loads.size(), 1u);
  EXPECT_EQ(m_transfer.loads[0].lc, 1);
  EXPECT_EQ(m_transfer.loads[0].direction, 2);
  EXPECT_DOUBLE_EQ(m_transfer.loads[0].val2.GetValue(), 6.0);
  EXPECT_STREQ(m_transfer.loads[0].desc, "infolge Einw. 2: Q1");
  // Indexed by alternative group 0 to 3; groups without members or without values also count as
  // single-direction.
  EXPECT_EQ(m_transfer.singleDirectionGroup, (std::vector<bool>{true, true, true, true}));
}

TEST_F(TransferLoadsTest, AGroupActingInTwoDirectionsTakesAFreeOwnActionOfTheGroupForBothExtremes) {
  m_owner.lk.einwirkungen = {Action(9, 1, 1, 1)};
  m_transfer.source.einwirkungen = {Action(2, 1, 1, 1)};
  // One definition in z (6, -1) and one in x (4, 0), so group 1 acts in two directions.
  m_transfer.lastDefs = {Def(2, 6.0, -1.0, 2), Def(2, 4.0, 0.0, 0)};
  Run(2);
  EXPECT_FALSE(m_transfer.singleDirectionGroup[1]);
  // The free own action 9 of the same group and category takes both slots, so no own action is
  // added.
  EXPECT_EQ(m_owner.lk.einwirkungen.size(), 1u);
  EXPECT_EQ(m_transfer.GetMapping(2, 0), 9);
  EXPECT_EQ(m_transfer.GetMapping(2, 1), 9);
  // The three loads are both extremes in z and the maximum 4 in x; the x minimum of 0 gives no
  // load.
  ASSERT_EQ(m_transfer.loads.size(), 3u);
  for (const CLoad& load : m_transfer.loads) EXPECT_EQ(load.lc, 9);
}

TEST(SetLoadValuesTest, PutsForceAndMomentOnTheirAxes) {
  struct Row {
    int type, r, rm;
    std::vector<double> values;
  };
  // Forces are at 0 to 2 and moments at 3 to 5. A line moment goes to rm, or without one to 3+r. A
  // point load with moment on r=0 puts the moment at 4, and on r=1 at 3. A line load with moment
  // on r=2 uses 5 unless rm names another axis.
  const Row rows[] = {
      {LT_GLEICHLAST, 1, -1, {0, 3, 0, 0, 0, 0}},        {LT_LINIENMOMENT, 1, -1, {0, 0, 0, 0, 7, 0}},
      {LT_LINIENMOMENT, 1, 2, {0, 0, 0, 0, 0, 7}},       {LT_EINZELLAST_MOMENT, 0, -1, {3, 0, 0, 0, 7, 0}},
      {LT_EINZELLAST_MOMENT, 1, -1, {0, 3, 0, 7, 0, 0}}, {LT_LINIENLAST_MOMENT, 2, -1, {0, 0, 3, 0, 0, 7}},
      {LT_LINIENLAST_MOMENT, 2, 0, {0, 0, 3, 7, 0, 0}},  {LT_EINZELLAST, 2, -1, {0, 0, 0, 0, 0, 0}},
  };
  for (const Row& row : rows) {
    CLoad load;
    // val0 is preset to 99, so each row also checks that values not set are cleared.
    load.val0 = 99.0;
    CLUDataObj::SetLoadValues(load, row.type, row.r, row.rm, 3.0, 7.0);
    std::vector<double> values;
    for (int i = 0; i < kLoadValueCount; ++i) values.push_back(load.Val(i).GetValue());
    EXPECT_EQ(values, row.values) << row.type << "/" << row.r << "/" << row.rm;
  }
  CLoad load;
  load.lc = 1;
  load.val5 = 0.002;
  // A load with lc 1 and a single value of 0.002 counts as valid; direction 3 makes it invalid.
  EXPECT_TRUE(CLUDataObj::IsValidLoad(load));
  load.direction = 3;
  EXPECT_FALSE(CLUDataObj::IsValidLoad(load));
}

TEST_F(TransferLoadsTest, FinishSortsScalesAndDissolvesLoneGroups) {
  // Own action 1 is alone in group 4, and 2 and 3 share group 6; both groups are marked as made by
  // the transfer, and the loads are given out of lc order with factor -1.
  m_owner.lk.einwirkungen = {Action(1, 1, 0, 4), Action(2, 1, 0, 6), Action(3, 1, 0, 6)};
  m_transfer.createdGroups = {4, 6};
  CLoad a, b;
  a.lc = 3;
  a.val2 = CDouble("2+1");
  b.lc = 1;
  b.val0 = -2.0;
  m_transfer.loads = {a, b};
  m_transfer.Faktor = -1.0;
  m_transfer.FinishLoads();
  // Sorted by lc, then each value is multiplied by -1: -2 in x becomes 2, and the expression 2+1
  // in z becomes a constant -3.
  EXPECT_EQ(Loads(), (std::vector<std::pair<int, double>>{{1, 0.0}, {3, -3.0}}));
  EXPECT_DOUBLE_EQ(m_transfer.loads[0].val0.GetValue(), 2.0);
  EXPECT_TRUE(m_transfer.loads[1].val2.IsConstant());
  // Group 4 had one member and is dissolved; group 6 keeps both of its members.
  EXPECT_EQ(m_owner.lk.einwirkungen[0].alternativgruppe, 0);
  EXPECT_EQ(m_owner.lk.einwirkungen[1].alternativgruppe, 6);
}

}  // namespace
}  // namespace loadstest
