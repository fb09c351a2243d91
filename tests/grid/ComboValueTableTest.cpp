// The values behind combo cells: entries, look-ups, removal, sub-tables, and reading and writing the typed
// grid's combo cells through a table.
#include <functional>
#include <memory>

#include "GridTestSupport.h"
#include "grid/ComboValueTable.h"
#include "grid/OrvanGridCtrl.h"

namespace gridtest {
namespace {

// Converts a CString for comparisons and failure messages.
std::string S(const CString& text) { return text.GetString(); }

// Three entries added by text only, so position, key and value default to 0, 1 and 2 in turn.
ComboValueTable Abc() {
  ComboValueTable table;
  table.AddTexts(STRVector{CString("a"), CString("b"), CString("c")});
  return table;
}

// Each Add fills whatever it is not given with the number of entries so far. "b" (second) gets
// position and value 1; "c" gets key and position 2; "f" (sixth) gets 5 for all three; "e" keeps
// its explicit position 20.
TEST(ComboValueTableTest, AddFillsWhatIsNotGivenWithTheListLengths) {
  ComboValueTable table;
  table.Add("a");              // (0, 0, 0.0)
  table.Add(7, "b");           // key given
  table.Add(2.5, "c");         // value given
  table.Add(9, 4.5, "d");      // key and value given
  table.Add(20, 30, 40.0, "e");
  CStringArray more;
  more.Add("f");
  table.AddTexts(more);
  EXPECT_EQ(table.GetPositions(), (INTVector{0, 1, 2, 3, 20, 5}));
  EXPECT_EQ(table.GetKeys(), (INTVector{0, 7, 2, 9, 30, 5}));
  EXPECT_EQ(table.GetValues(), (DBLVector{0, 1, 2.5, 4.5, 40, 5}));
  CStringArray texts;
  // The stale entry must be gone, with only six texts left, so CopyTextsTo replaces the array's
  // contents instead of appending.
  texts.Add("stale");
  table.CopyTextsTo(texts);
  ASSERT_EQ(texts.GetSize(), 6);
  EXPECT_EQ(S(texts[0]) + S(texts[5]), "af");
}

TEST(ComboValueTableTest, LookUpsFindTheFirstExactMatchOrTheDefault) {
  ComboValueTable table = Abc();
  // The added entry is the fourth, at position 10, so look-ups by position and by index differ for
  // it.
  table.Add(10, 99, 1.0, "b");  // a second "b" and a second value 1.0 at position 10
  struct Case {
    const char* rule;
    int got;
    int expected;
  };
  const Case cases[] = {
      {"the key of a text", table.KeyOfText("b", -1), 1},
      {"an unknown text has the default key", table.KeyOfText("x", -1), -1},
      {"texts compare case-sensitively", table.PositionOfText("B", 7), 7},
      {"the first matching text wins", table.PositionOfText("b", -1), 1},
      {"the first exact value wins", table.PositionOfValue(1.0, -1), 1},
      {"a value close by is no match", table.PositionOfValue(1.0000001, -1), -1},
      {"the position of a key", table.PositionOfKey(99, -1), 10},
      {"an explicit position is an entry's position, not its index", table.IndexOfPosition(10), 3},
      {"an unknown position has no index", table.IndexOfPosition(4), -1},
      {"the key at a position", table.GetKey(10, -1), 99},
      {"no key at an unknown position", table.GetKey(3, -5), -5},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.rule;
  // GetValue and GetText take a position; position 3 does not exist here, so the default comes
  // back.
  EXPECT_DOUBLE_EQ(table.GetValue(2, -1), 2.0);
  EXPECT_EQ(S(table.GetText(3, "none")), "none");
  EXPECT_EQ(table.GetCount(), 4);
}

TEST(ComboValueTableTest, RemoveTakesOutTheKeysEntryAndNothingForAnUnknownKey) {
  struct Case {
    const char* rule;
    std::vector<int> removed;
    INTVector positions;
    INTVector keys;
    std::string texts;
  };
  // Remove takes a key and returns the count left. The remaining entries keep their keys but are
  // renumbered to positions 0..n−1.
  const Case cases[] = {
      {"the entry goes and positions are numbered again", {0}, {0, 1}, {1, 2}, "bc"},
      {"an unknown key removes nothing", {5}, {0, 1, 2}, {0, 1, 2}, "abc"},
      {"a key removed twice removes once", {1, 1}, {0, 1}, {0, 2}, "ac"},
      {"the last entry can go", {0, 1, 2}, {}, {}, ""},
  };
  for (const Case& c : cases) {
    ComboValueTable table = Abc();
    int count = -1;
    // count keeps only the last call's result.
    for (int key : c.removed) count = table.Remove(key);
    EXPECT_EQ(count, static_cast<int>(c.positions.size())) << c.rule;
    EXPECT_EQ(table.GetPositions(), c.positions) << c.rule;
    EXPECT_EQ(table.GetKeys(), c.keys) << c.rule;
    std::string texts;
    for (const CString& t : table.GetTexts()) texts += S(t);
    EXPECT_EQ(texts, c.texts) << c.rule;
  }
  ComboValueTable empty;
  EXPECT_EQ(empty.Remove(0), 0);
  // An explicit position far beyond the entries does not steer removal.
  ComboValueTable spread;
  spread.Add(40, 3, 0.0, "x");
  spread.Add(50, 4, 0.0, "y");
  // Entries at positions 40 and 50: removing key 4 leaves "x", now at position 0.
  EXPECT_EQ(spread.Remove(4), 1);
  EXPECT_EQ(S(spread.GetTexts()[0]), "x");
  EXPECT_EQ(spread.GetPositions(), (INTVector{0}));
}

TEST(ComboValueTableTest, SubTablesAreCopiedWithTheTableAndPointersAreNeverOwned) {
  ComboValueTable table = Abc();
  ComboValueTable sub;
  sub.AddTexts(STRVector{CString("S235")});
  // Sub-tables are addressed by key; key 2 of Abc is at position 2.
  table.SetSubTable(2, sub);  // position 2: the table grows with empty tables before it
  EXPECT_EQ(table.GetSubTable(1).GetCount(), 0);
  EXPECT_EQ(S(table.GetSubTable(2).GetText(0, "")), "S235");
  table.tag = 5;
  ComboValueTable copy = table;
  // Clear empties this table's sub-tables. The copy keeps its own "S235", so copying duplicates
  // the sub-tables.
  table.Clear();
  EXPECT_EQ(table.tag, 5);  // the caller's fields survive Clear
  EXPECT_EQ(table.GetSubTable(2).GetCount(), 0);
  EXPECT_EQ(S(copy.GetSubTable(2).GetText(0, "")), "S235");
  EXPECT_EQ(copy.tag, 5);

  ComboValueTable other;
  // Only the address is stored; the other table stays owned by this test.
  copy.SetSubTablePointer(1, &other);
  EXPECT_EQ(copy.GetSubTablePointer(1), &other);
  EXPECT_EQ(copy.GetSubTablePointer(0), nullptr);  // the slots before are empty
  EXPECT_EQ(copy.GetSubTablePointer(42), nullptr);  // an unknown key addresses position 0

  ComboValueTable negative;
  negative.Add(-3, 1, 0.0, "x");
  negative.SetSubTable(1, sub);  // a negative position addresses no slot
  EXPECT_EQ(negative.GetSubTable(1).GetCount(), 0);
}

// Beyond the stored pointers the caller gets a new empty table of its own (deleted here: a leak or a table
// shared between calls shows under the sanitizers).
TEST(ComboValueTableTest, SubTablePointerBeyondTheListIsANewTableTheCallerOwns) {
  ComboValueTable other;
  const ComboValueTable none = Abc();
  ComboValueTable stored = Abc();
  stored.SetSubTablePointer(1, &other);
  ComboValueTable negative;
  negative.Add(-3, 1, 0.0, "x");
  negative.SetSubTablePointer(1, &other);  // a negative position addresses no slot
  struct Case {
    const char* rule;
    const ComboValueTable& table;
    int key;
  } cases[] = {
      {"no pointer stored at all", none, 1},
      {"a position beyond the stored pointers", stored, 2},
      {"a negative position is in no slot", negative, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    // Each unique_ptr deletes the table it receives, so a table the caller does not own, or one
    // shared between the two calls, would fail under the sanitizers.
    std::unique_ptr<ComboValueTable> first(c.table.GetSubTablePointer(c.key));
    std::unique_ptr<ComboValueTable> second(c.table.GetSubTablePointer(c.key));
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(first.get(), &other);
    EXPECT_EQ(first->GetCount(), 0);
  }
}

// Fixture: MakeCells builds a fresh 4 × 4 typed grid for each test and fills both combo cells from
// the same three-entry table.
class ComboCellTest : public GridTest {
 protected:
  // A typed grid with a combo cell at (1, 1) and a read-only combo cell at (1, 2).
  COrvanGridCtrl* MakeCells() {
    auto* g = new COrvanGridCtrl;
    // The fixture's grid member takes the new control before Create, so the test's own pointer g
    // is never the owner.
    grid.reset(g);
    EXPECT_TRUE(g->Create(CRect(0, 0, 400, 300), &owner, 100));
    g->Setup(4, 4, 1, 1);
    g->SetCellType(1, 1, COrvanGridCtrl::typeComboList);
    g->SetCellType(1, 2, COrvanGridCtrl::typeComboList);
    g->SetCellReadOnly(1, 2, TRUE);
    table.Add(10, 1.5, "S235");
    table.Add(20, 2.5, "S355");
    table.Add(30, 3.5, "S460");
    // A last argument of -1 leaves the editable cell without a selection; 0 selects position 0 in
    // the read-only cell.
    table.FillCombo(*g, 1, 1, -1);
    table.FillCombo(*g, 1, 2, 0);
    return g;
  }
  ComboValueTable table;
};

TEST_F(ComboCellTest, ReadingGivesTheSelectedEntryAndLeavesVariablesOfCellsThatCannotBeRead) {
  COrvanGridCtrl* g = MakeCells();
  int key = 7;
  double value = 0;
  CString text = "x";
  int position = 9;
  // Read functions return whether they changed the variable. With no selection, the key is left
  // alone but the value and position become -1 and the text becomes empty.
  EXPECT_FALSE(table.ReadKey(*g, 1, 1, key)) << "no selection: the key stays";
  EXPECT_EQ(key, 7);
  EXPECT_TRUE(table.ReadValue(*g, 1, 1, value)) << "no selection reads -1";
  EXPECT_DOUBLE_EQ(value, -1);
  EXPECT_TRUE(table.ReadText(*g, 1, 1, text));
  EXPECT_EQ(S(text), "");
  EXPECT_TRUE(ReadComboPosition(*g, 1, 1, position));
  EXPECT_EQ(position, -1);

  g->SetComboIndex(1, 1, 2);
  EXPECT_TRUE(table.ReadKey(*g, 1, 1, key));
  EXPECT_EQ(key, 30);
  // The key is already 30, so nothing changes and false comes back.
  EXPECT_FALSE(table.ReadKey(*g, 1, 1, key)) << "the same key again is no change";
  EXPECT_TRUE(table.ReadValue(*g, 1, 1, value));
  EXPECT_DOUBLE_EQ(value, 3.5);
  EXPECT_TRUE(table.ReadText(*g, 1, 1, text));
  EXPECT_EQ(S(text), "S460");
  EXPECT_TRUE(ReadComboPosition(*g, 1, 1, position));
  EXPECT_EQ(position, 2);
  CDouble number(3.5);
  // A CDouble already holding 3.5 is unchanged. A formula is replaced by the constant 3.5, which
  // counts as a change.
  EXPECT_FALSE(table.ReadCDouble(*g, 1, 1, number));
  CDouble formula("1+2");
  EXPECT_TRUE(table.ReadCDouble(*g, 1, 1, formula));
  EXPECT_TRUE(formula.IsConstant());
  EXPECT_DOUBLE_EQ(formula.GetValue(), 3.5);

  // Read-only cells and negative rows are not read.
  key = 7;
  // A read-only cell or a negative row is not read, so every variable keeps its earlier value.
  EXPECT_FALSE(table.ReadKey(*g, 1, 2, key));
  EXPECT_FALSE(table.ReadValue(*g, -1, 1, value));
  EXPECT_FALSE(ReadComboPosition(*g, 1, 2, position));
  EXPECT_EQ(key, 7);
  EXPECT_DOUBLE_EQ(value, 3.5);
  EXPECT_EQ(position, 2);
}

TEST_F(ComboCellTest, WritingSelectsTheFoundEntryOrPositionZeroAndShowsTextInOtherCells) {
  COrvanGridCtrl* g = MakeCells();
  struct Case {
    const char* rule;
    std::function<void()> write;
    int row, col;
    std::string expected;
  };
  // The cases run in order on the same grid, so each one starts from the selection the previous
  // one left. The empty-text case therefore still shows "S460". Read-only cells show the given
  // text instead of an entry.
  const Case cases[] = {
      {"a key selects its entry", [&] { table.WriteKey(*g, 1, 1, 20, "ro"); }, 1, 1, "S355"},
      {"an unknown key selects position 0", [&] { table.WriteKey(*g, 1, 1, 99, "ro"); }, 1, 1, "S235"},
      {"a value selects its entry", [&] { table.WriteValue(*g, 1, 1, 3.5, "ro"); }, 1, 1, "S460"},
      {"a value no entry has selects position 0", [&] { table.WriteValue(*g, 1, 1, 4.0, "ro"); }, 1, 1, "S235"},
      {"a text selects its entry", [&] { table.WriteText(*g, 1, 1, "S355", "ro"); }, 1, 1, "S355"},
      {"a read-only cell shows the text", [&] { table.WriteKey(*g, 1, 2, 20, "fest"); }, 1, 2, "fest"},
      {"a read-only cell shows the read-only text", [&] { table.WriteText(*g, 1, 2, "S355", "nur"); }, 1, 2, "nur"},
      {"a position selects it", [&] { WriteComboPosition(*g, 1, 1, 2, "ro"); }, 1, 1, "S460"},
      {"a position on a cell without selection is kept",
       [&] { g->SetComboIndex(1, 1, -1); WriteComboPosition(*g, 1, 1, 1, "ro"); }, 1, 1, "S355"},
      {"a position beyond the list selects position 0", [&] { WriteComboPosition(*g, 1, 1, 3, "ro"); }, 1, 1, "S235"},
      {"a position on a read-only cell shows the text", [&] { WriteComboPosition(*g, 1, 2, 1, "txt"); }, 1, 2, "txt"},
      {"a filled text selects its entry", [&] { table.FillComboWithText(*g, 1, 1, "S460"); }, 1, 1, "S460"},
      {"a filled empty text selects nothing new", [&] { table.FillComboWithText(*g, 1, 1, ""); }, 1, 1, "S460"},
      {"a filled unknown text clears the cell", [&] { table.FillComboWithText(*g, 1, 1, "S690"); }, 1, 1, ""},
  };
  for (const Case& c : cases) {
    c.write();
    EXPECT_EQ(S(g->GetItemText(c.row, c.col)), c.expected) << c.rule;
  }
  CStringArray items;
  // Writing text into the read-only cell leaves its three combo items in place.
  EXPECT_EQ(g->GetComboItems(1, 2, items), 3);  // texts shown in a read-only cell keep its list
  // Writing to a cell outside the grid changes nothing and does not fail.
  table.WriteKey(*g, -1, 1, 20, "x");
  WriteComboPosition(*g, 9, 9, 0, "x");
}

}  // namespace
}  // namespace gridtest
