// Load-transfer records and list: stored form, bounds on stored tables, line or point loads, the refresh's
// clean-up of own actions and what the transfer dialog asks.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/loads/LoadsTestSupport.h"

namespace loadstest {
namespace {

// Each test gets a fresh document holding input/lastUebernahme, the element the list reads and
// writes, and the document is closed after the test.
class LUDataTest : public LoadsTest {
 protected:
  void SetUp() override {
    LoadsTest::SetUp();
    m_doc = QXDOM_CreateDoc("t");
    m_list = QXDOM_AddChildElement(QXDOM_AddChildElement(QXDOM_GetRootElement(m_doc), "input"), "lastUebernahme");
  }
  void TearDown() override { QXDOM_CloseDoc(m_doc); }

  // Stores dataLength and each value as four bytes, lowest byte first; length and byte count may
  // disagree, which the bound test relies on.
  static void SetTable(HQXELEM lu, const char* name, int length, std::vector<int32_t> values) {
    HQXELEM table = QXDOM_AddChildElement(lu, name);
    QXDOM_SetInt(table, "dataLength", length);
    std::vector<unsigned char> bytes;
    for (int32_t v : values)
      for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * b)));
    QXDOM_SetBinData(table, "data", static_cast<DWORD>(bytes.size()), bytes.data(), 1);
  }

  HQXDOC m_doc = nullptr;
  HQXELEM m_list = nullptr;
};

TEST_F(LUDataTest, ReadsAStoredTransfer) {
  HQXELEM lu = QXDOM_AddChildElement(m_list, "lu");
  QXDOM_SetString(lu, "position", "Pos1");
  QXDOM_SetString(lu, "auflager", "A");
  QXDOM_SetInt(lu, "einwModus", 2);
  // A stored factor or e of 0 is read as 1.0, and eModByUser 7 is read as true.
  QXDOM_SetDouble(lu, "Faktor", 0.0);
  QXDOM_SetDouble(lu, "e", 0.0);
  QXDOM_SetInt(lu, "aktiv", 1);
  QXDOM_SetInt(lu, "eModByUser", 7);
  QXDOM_SetDouble(lu, "xa", 2.0);
  // The child "xa" with an expression makes xa non-constant, although a plain value of 2.0 is also
  // stored.
  QXDOM_SetString(QXDOM_AddChildElement(lu, "xa"), "exp", "1+1");
  SetTable(lu, "EinwSrc2DestMax", 3, {0, 4, -2});
  HQXELEM load = QXDOM_AddChildElement(lu, "load");
  QXDOM_SetInt(load, "lc", 4);
  QXDOM_SetDouble(load, "val2", 6.5);

  CLUDataList list;
  list.ReadData(QXDOM_GetParentElement(m_list));
  ASSERT_EQ(list.GetSize(), 1);
  const CLUDataObj& t = list.GetAt(0);
  EXPECT_STREQ(t.position, "Pos1");
  EXPECT_EQ(t.einwModus, 2);
  EXPECT_DOUBLE_EQ(t.Faktor, 1.0);
  EXPECT_DOUBLE_EQ(t.e, 1.0);
  EXPECT_TRUE(t.aktiv);
  EXPECT_TRUE(t.eModByUser);
  EXPECT_FALSE(t.xa.IsConstant());
  EXPECT_EQ(t.EinwSrc2DestMax, (std::vector<int>{0, 4, -2}));
  EXPECT_TRUE(t.EinwSrc2DestMin.empty());
  ASSERT_EQ(t.loads.size(), 1u);
  EXPECT_DOUBLE_EQ(t.loads[0].val2.GetValue(), 6.5);
  // Slot 0 reads the maximum table. Entries of 0 or below, sources past the table, a slot whose
  // table is empty, and slot 2 all give -1.
  EXPECT_EQ(t.GetMapping(1, 0), 4);
  EXPECT_EQ(t.GetMapping(0, 0), -1);   // 0 names no own action
  EXPECT_EQ(t.GetMapping(2, 0), -1);
  EXPECT_EQ(t.GetMapping(3, 0), -1);
  EXPECT_EQ(t.GetMapping(1, 1), -1);
  EXPECT_EQ(t.GetMapping(1, 2), -1);

  CLUDataObj missing;
  // Reading from a null element fails.
  EXPECT_FALSE(missing.ReadData(nullptr));
}

TEST_F(LUDataTest, ReloadLoadsReadsTheElementReadLastWhileItExists) {
  HQXELEM lu = QXDOM_AddChildElement(m_list, "lu");
  QXDOM_SetInt(lu, "aktiv", 1);
  QXDOM_SetInt(QXDOM_AddChildElement(lu, "load"), "lc", 4);
  CLUDataObj t;
  t.ReloadLoads();  // nothing read yet
  EXPECT_TRUE(t.loads.empty());
  ASSERT_TRUE(t.ReadData(lu));
  t.loads.clear();
  // After ReadData, the loads are read again from the element read last.
  t.ReloadLoads();
  ASSERT_EQ(t.loads.size(), 1u);
  EXPECT_EQ(t.loads[0].lc, 4);
  QXDOM_DeleteElement(lu);
  // Once that element is deleted, the loads already held stay.
  t.ReloadLoads();
  EXPECT_EQ(t.loads.size(), 1u);
}

struct TableCase {
  int dataLength;
  std::vector<int32_t> stored;
  size_t expected;
};

TEST_F(LUDataTest, StoredTableLengthsAreBoundedByTheirBytes) {
  // The size is dataLength capped at stored bytes divided by 4: 5 with two values gives 2, 1 with
  // three gives 1, and zero or a negative length gives 0.
  const TableCase cases[] = {
      {3, {1, 2, 3}, 3},       {5, {1, 2}, 2},         {-4, {1, 2}, 0},
      {2147483647, {1, 2}, 2}, {0, {1, 2}, 0},         {1, {9, 9, 9}, 1},
  };
  for (const TableCase& c : cases) {
    HQXELEM lu = QXDOM_AddChildElement(m_list, "lu");
    SetTable(lu, "EinwSrc2DestMin", c.dataLength, c.stored);
    CLUDataObj t;
    t.ReadData(lu);
    EXPECT_EQ(t.EinwSrc2DestMin.size(), c.expected) << c.dataLength;
  }
}

TEST_F(LUDataTest, WritesTablesAndLoadsOfActiveTransfersOnly) {
  CLUDataObj t;
  t.position = "Pos1";
  t.auflager = "A";
  // 70000 checks that values wider than 16 bits survive.
  t.EinwSrc2DestMax = {0, 3, 70000};
  t.xa = CDouble("2*2");
  CLoad load;
  load.lc = 3;
  load.ltype = LT_GLEICHLAST;
  load.length = 2.5;
  load.val2 = 4.0;
  t.loads = {load};
  t.progModul = "drelb2";
  t.ownProgModul = "paxos3";
  // Writing for drelb2 to paxos3 also turns the object's own load into a point load with moment
  // and length 0.
  t.WriteData(m_list);
  EXPECT_EQ(t.loads[0].ltype, LT_EINZELLAST_MOMENT);
  EXPECT_EQ(t.loads[0].length.GetValue(), 0.0);

  t.aktiv = false;
  // Second element, for an inactive transfer: its tables are written but its loads are not.
  t.WriteData(m_list);

  CLUDataObj active, inactive;
  HQXELEM first = QXDOM_FindFirstChild(m_list, "lu");
  active.ReadData(first);
  inactive.ReadData(QXDOM_FindNextChild(first, "lu"));
  EXPECT_EQ(active.EinwSrc2DestMax, (std::vector<int>{0, 3, 70000}));
  // The empty minimum table writes no element.
  EXPECT_EQ(QXDOM_FindFirstChild(first, "EinwSrc2DestMin"), nullptr);
  EXPECT_DOUBLE_EQ(active.xa.GetValue(), 4.0);
  ASSERT_EQ(active.loads.size(), 1u);
  EXPECT_EQ(active.loads[0].ltype, LT_EINZELLAST_MOMENT);
  EXPECT_FALSE(inactive.aktiv);
  EXPECT_TRUE(inactive.loads.empty());
  EXPECT_EQ(inactive.EinwSrc2DestMax.size(), 3u);
}

struct LineCase {
  const char* source;
  const char* own;
  int einzelLast, streckenLast, richtung;
  bool line;
};

TEST(LineLoadTest, DependsOnTheFamiliesAndTheUsersChoice) {
  // velmd1 gives line loads with no own family, to drelb2 unless einzelLast is 1, and to feskb1,
  // but point loads to paxos3. drelb2 to drelb1 follows streckenLast. feskb1 gives line loads to
  // velmd1 even with einzelLast 1, and to drelb1 for richtung 2 but not 1.
  const LineCase cases[] = {
      {"velmd1", "", 0, 0, 0, true},       {"velmd1", "drelb2", 0, 0, 0, true}, {"velmd1", "feskb1", 0, 0, 0, true},
      {"velmd1", "drelb2", 1, 0, 0, false}, {"velmd1", "paxos3", 0, 0, 0, false}, {"drelb2", "drelb1", 0, 1, 0, true},
      {"drelb2", "drelb1", 0, 0, 0, false}, {"feskb1", "velmd1", 1, 0, 0, true}, {"feskb1", "drelb1", 0, 0, 2, true},
      {"feskb1", "drelb1", 0, 0, 1, false}, {"paxos3", "drelb1", 0, 1, 0, false}, {"quvo", "quvo", 0, 0, 0, false},
  };
  for (const LineCase& c : cases) {
    CLUDataObj t;
    t.progModul = c.source;
    t.ownProgModul = c.own;
    t.einzelLast = c.einzelLast;
    t.streckenLast = c.streckenLast;
    t.richtung = c.richtung;
    EXPECT_EQ(t.IsLineLoad(), c.line) << c.source << " -> " << c.own;
  }
}

TEST_F(LUDataTest, AnEmptyListLeavesTheStoredTransfersAndTheData) {
  FakeOwner owner("PAXO", "S3", 0);
  HQXELEM input = QXDOM_GetParentElement(m_list);
  QXDOM_SetString(QXDOM_AddChildElement(m_list, "lu"), "position", "Old");
  CLUDataList empty;
  empty.owner = &owner;
  // Writing an empty list keeps the stored transfer "Old" and adds no lastUeberlagerung element.
  empty.WriteData(input);
  EXPECT_STREQ(QXDOM_GetString(QXDOM_FindFirstChild(m_list, "lu"), "position"), "Old");
  EXPECT_EQ(QXDOM_FindFirstChild(input, "lastUeberlagerung"), nullptr);

  owner.AddTransfer("Pos1", "A", 1);
  // With one transfer, the list element is rewritten with it, only one list element exists
  // afterwards, and lastUeberlagerung is written.
  owner.transfers.WriteData(input);
  HQXELEM list = QXDOM_FindFirstChild(input, "lastUebernahme");
  EXPECT_STREQ(QXDOM_GetString(QXDOM_FindFirstChild(list, "lu"), "position"), "Pos1");
  EXPECT_EQ(QXDOM_FindNextChild(list, "lastUebernahme"), nullptr);
  EXPECT_NE(QXDOM_FindFirstChild(input, "lastUeberlagerung"), nullptr);
}

TEST_F(LUDataTest, RefreshRemovesEarlierTransferActionsAndLoneAlternativeGroups) {
  FakeOwner owner("PAXO", "S3", 0);
  auto action = [](int einw, int luda, int group) {
    CLKData::LK_EinwType a;
    a.einw = einw;
    a.indexLuda = luda;
    a.alternativgruppe = group;
    return a;
  };
  owner.lk.einwirkungen = {action(1, 0, 0), action(2, 1, 3), action(3, 0, 3), action(4, 0, 5),
                           action(5, 0, 5), action(6, 2, 0), action(7, 0, 250)};
  // Actions 2 and 6 carry a nonzero indexLuda, action 3 shares group 3 with 2, actions 4 and 5
  // share group 5, and action 7 is alone in group 250.
  CLUDataList none;
  EXPECT_EQ(none.RefreshAll(), 0);
  // Both refreshes return 0, yet the owner's actions are cleaned: 2 and 6 are removed, groups 3
  // and 250 are set to 0 once they have one member, and group 5 keeps its pair.
  EXPECT_EQ(owner.transfers.RefreshAll(), 0);
  std::vector<std::pair<int, int>> left;
  for (const auto& a : owner.lk.einwirkungen) left.emplace_back(a.einw, a.alternativgruppe);
  EXPECT_EQ(left, (std::vector<std::pair<int, int>>{{1, 0}, {3, 0}, {4, 5}, {5, 5}, {7, 0}}));
}

TEST_F(LUDataTest, AlternativeGroupsAndTransferInfo) {
  FakeOwner owner("PAXO", "S3", 0);
  CLUDataObj& t = owner.AddTransfer("Pos1", "A", 2);
  t.owner = &owner;
  CLKData::LK_EinwType a;
  // Own actions 1, 2 and 3 end up in alternative groups 1, 3 and 3.
  for (int g = 1; g <= 3; ++g) {
    a.einw = g;
    a.alternativgruppe = g == 2 ? 3 : g;
    owner.lk.einwirkungen.push_back(a);
  }
  // Groups 1 and 3 are taken, so the first free group is 2.
  EXPECT_EQ(t.NextFreeAlternativeGroup(), 2);
  t.createdGroups = {3};
  // Dissolving created group 3 sets both of its members to 0, leaves group 1 alone and empties
  // createdGroups.
  t.DissolveCreatedGroups();
  EXPECT_EQ(owner.lk.einwirkungen[1].alternativgruppe, 0);
  EXPECT_EQ(owner.lk.einwirkungen[2].alternativgruppe, 0);
  EXPECT_EQ(owner.lk.einwirkungen[0].alternativgruppe, 1);
  EXPECT_TRUE(t.createdGroups.empty());

  CString position, support;
  double xaValue = 0, xlValue = 0;
  bool x = true, y = true, z = true;
  // Without loads, GetTransferInfo returns false and clears all three flags.
  EXPECT_FALSE(owner.transfers.GetTransferInfo(0, position, support, xaValue, xlValue, x, y, z));
  EXPECT_FALSE(x || y || z);
  CLoad load;
  load.val4 = 2.0;
  t.loads = {load};
  t.xa = 1.5;
  // A load with val4 set marks only y as acting.
  EXPECT_TRUE(owner.transfers.GetTransferInfo(0, position, support, xaValue, xlValue, x, y, z));
  EXPECT_STREQ(position, "Pos1");
  EXPECT_DOUBLE_EQ(xaValue, 1.5);
  EXPECT_TRUE(y);
  EXPECT_FALSE(x || z);
  // Index 1 is past the single transfer, so the call returns false.
  EXPECT_FALSE(owner.transfers.GetTransferInfo(1, position, support, xaValue, xlValue, x, y, z));
}

}  // namespace
}  // namespace loadstest
