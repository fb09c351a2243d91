// Typing into cells, navigation across fixed and hidden cells with the selection following, the clipboard keys,
// F2 and Escape, and the owner's vetoes.
#include "GridTestSupport.h"

namespace gridtest {
namespace {

TEST_F(GridTest, TypingIntoACellStoresTheTextOnReturn) {
  CGridCtrl* g = MakeGrid(4, 4);
  g->SetFocusCell(1, 1);
  // Typing a character while a cell has the focus opens that cell's editor with the character in
  // it.
  ui::TypeText("42");
  ASSERT_TRUE(g->IsItemEditing(1, 1));
  ui::KeyPress(VK_RETURN);
  EXPECT_EQ(Text(1, 1), "42");
  EXPECT_TRUE(g->GetModified(1, 1));
  EXPECT_EQ(owner.Count(GVN_BEGINLABELEDIT), 2);  // the edit, then the editor opened again on Return
  EXPECT_EQ(owner.Count(GVN_ENDLABELEDIT), 1);
  // A plain grid keeps the focus on Return (the Tab hook answers "handled"): the editor is open again there.
  EXPECT_EQ(g->GetFocusCell(), CCellID(1, 1));
  EXPECT_TRUE(g->IsItemEditing(1, 1));
  ui::KeyPress(VK_ESCAPE);
  EXPECT_FALSE(g->IsItemEditing(1, 1));
  EXPECT_EQ(Text(1, 1), "42");
}

TEST_F(GridTest, F2OpensTheEditorAndEscapeKeepsTheOldText) {
  CGridCtrl* g = MakeGrid(4, 4);
  g->SetFocusCell(2, 2);
  ui::KeyPress(VK_F2);
  ASSERT_TRUE(g->IsItemEditing(2, 2));
  CWnd* edit = g->GetCell(2, 2)->GetEditWnd();
  ASSERT_NE(edit, nullptr);
  CString shown;
  edit->GetWindowText(shown);
  // The editor opens holding the cell's current text, "r2c2".
  EXPECT_EQ(std::string(shown.GetString()), "r2c2");
  ui::TypeText("zz");
  ui::KeyPress(VK_ESCAPE);
  EXPECT_FALSE(g->IsItemEditing(2, 2));
  EXPECT_EQ(Text(2, 2), "r2c2");
  // Escape discards "zz", so no cell counts as modified.
  EXPECT_FALSE(g->GetModified());
  // Escape typed into the grid starts no edit.
  ui::KeyPress(VK_ESCAPE);
  EXPECT_FALSE(g->IsItemEditing(2, 2));
}

TEST_F(GridTest, AnInputMethodCharacterOpensTheEditorWithIt) {
  CGridCtrl* g = MakeGrid(4, 4);
  g->SetFocusCell(1, 2);
  // Escape as an input-method character opens no editor. Both messages answer 0, and the editor
  // for the second opens only after the pump.
  EXPECT_EQ(g->SendMessage(WM_IME_CHAR, VK_ESCAPE, 0), 0);
  EXPECT_FALSE(g->IsItemEditing(1, 2));
  EXPECT_EQ(g->SendMessage(WM_IME_CHAR, 0xE4, 0), 0);  // a-umlaut in code page 1252
  ui::PumpMessages();
  ASSERT_TRUE(g->IsItemEditing(1, 2));
  ui::KeyPress(VK_RETURN);
  EXPECT_EQ(Text(1, 2), "\xE4");
}

TEST_F(GridTest, ReturnInTheEditorOfATabGridMovesOnAndOpensTheNextEditor) {
  CTabGrid* g = MakeGrid<CTabGrid>(3, 4);
  g->SetFocusCell(1, 3);
  ui::TypeText("v");
  ui::KeyPress(VK_RETURN);
  EXPECT_EQ(Text(1, 3), "v");
  EXPECT_EQ(g->GetFocusCell(), CCellID(2, 1));  // wrapped to the first non-fixed column of the next row
  EXPECT_TRUE(g->IsItemEditing(2, 1));
  // Escape closes the reopened editor so the test ends with no editor open.
  ui::KeyPress(VK_ESCAPE);
}

// One navigation case: the focus cell, a key with its modifier flags, and the focus cell expected
// afterwards.
struct NavCase {
  const char* name;
  int row, col;
  UINT key, mods;
  int wantRow, wantCol;
};

// Each case uses a fresh 5x5 grid with one fixed row and column, so the non-fixed cells are rows
// and columns 1 to 4. Column 2 has zero width and row 3 zero height, and navigation skips both.
// Worked: Tab from (1,1) lands on (1,3), and Down from (2,1) lands on (4,1).
TEST_F(GridTest, KeysWalkAroundFixedAndHiddenCells) {
  const NavCase cases[] = {
      {"tab wraps to the next row", 1, 4, VK_TAB, 0, 2, 1},
      {"tab on the last cell wraps to the first", 4, 4, VK_TAB, 0, 1, 1},
      {"shift-tab on the first wraps to the last", 1, 1, VK_TAB, MK_SHIFT, 4, 4},
      {"tab skips the hidden column", 1, 1, VK_TAB, 0, 1, 3},
      {"down skips the hidden row", 2, 1, VK_DOWN, 0, 4, 1},
      {"up from the first row wraps to the last", 1, 1, VK_UP, 0, 4, 1},
      {"left never reaches a fixed column", 1, 1, VK_LEFT, 0, 1, 4},
      {"right keeps the row", 1, 4, VK_RIGHT, 0, 1, 1},
      {"home", 3 + 1, 4, VK_HOME, 0, 4, 1},
      {"ctrl-end", 1, 1, VK_END, MK_CONTROL, 4, 4},
  };
  for (const NavCase& c : cases) {
    CTabGrid* g = MakeGrid<CTabGrid>(5, 5);
    g->SetColumnWidth(2, 0);
    g->SetRowHeight(3, 0);
    g->SetFocusCell(c.row, c.col);
    ui::KeyPress(c.key, c.mods);
    // On failure the case name and the actual focus cell are printed.
    EXPECT_EQ(g->GetFocusCell(), CCellID(c.wantRow, c.wantCol)) << c.name << ": got " << g->GetFocusCell().row
                                                                << "," << g->GetFocusCell().col;
  }
}

struct KeySelectCase {
  const char* name;
  int row, col;  // clicked first: the focus cell and the anchor of the selection
  UINT key, mods;
  CCellID focus;
  CCellRange selected;
};

TEST_F(GridTest, KeysMoveTheFocusAndTheSelectionFollowsFromItsAnchor) {
  // Columns 1 and 4 are hidden: the shown non-fixed cells are rows 1..5 of columns 2 and 3.
  const KeySelectCase cases[] = {
      {"end: the last shown column of the row", 2, 2, VK_END, 0, CCellID(2, 3), CCellRange(2, 3, 2, 3)},
      {"ctrl-end: the last row's last shown column", 1, 2, VK_END, MK_CONTROL, CCellID(5, 3), CCellRange(5, 3, 5, 3)},
      {"home: the first shown column of the row", 2, 3, VK_HOME, 0, CCellID(2, 2), CCellRange(2, 2, 2, 2)},
      {"ctrl-home: the first row's first shown column", 4, 3, VK_HOME, MK_CONTROL, CCellID(1, 2),
       CCellRange(1, 2, 1, 2)},
      {"page down with nothing to scroll: the last row", 2, 2, VK_NEXT, 0, CCellID(5, 2), CCellRange(5, 2, 5, 2)},
      {"page up with nothing to scroll: the first row", 4, 3, VK_PRIOR, 0, CCellID(1, 3), CCellRange(1, 3, 1, 3)},
      {"shift-down extends from the anchor", 2, 2, VK_DOWN, MK_SHIFT, CCellID(3, 2), CCellRange(2, 2, 3, 2)},
      {"shift-end extends along the row", 2, 2, VK_END, MK_SHIFT, CCellID(2, 3), CCellRange(2, 2, 2, 3)},
      {"shift-page-down extends to the last row", 2, 3, VK_NEXT, MK_SHIFT, CCellID(5, 3), CCellRange(2, 3, 5, 3)},
      {"shift-tab moves back and starts the selection anew", 2, 3, VK_TAB, MK_SHIFT, CCellID(2, 2),
       CCellRange(2, 2, 2, 2)},
      {"ctrl-a selects every non-fixed cell and keeps the focus", 3, 3, 'A', MK_CONTROL, CCellID(3, 3),
       CCellRange(1, 1, 5, 4)},
      {"an unbound key changes nothing", 3, 2, VK_F5, 0, CCellID(3, 2), CCellRange(3, 2, 3, 2)},
  };
  for (const KeySelectCase& c : cases) {
    // Columns 1 and 4 of the 6x5 grid get zero width, leaving columns 2 and 3 shown. Ctrl-A still
    // selects through the hidden columns, up to (5,4).
    CTabGrid* g = MakeGrid<CTabGrid>(6, 5);
    g->SetColumnWidth(1, 0);
    g->SetColumnWidth(4, 0);
    // The click sets both the focus and the anchor that shifted keys extend from.
    ClickCell(c.row, c.col);
    ASSERT_EQ(g->GetFocusCell(), CCellID(c.row, c.col)) << c.name;
    ui::KeyPress(c.key, c.mods);
    EXPECT_EQ(g->GetFocusCell(), c.focus) << c.name;
    EXPECT_EQ(g->GetSelectedCellRange(), c.selected) << c.name;
    // No navigation key leaves an editor open on the new focus cell.
    EXPECT_FALSE(g->IsItemEditing(c.focus.row, c.focus.col)) << c.name;
  }
}

TEST_F(GridTest, PageKeysKeepTheFocusAtItsPlaceInTheScrolledView) {
  // 60 rows do not fit the window, so the page keys scroll instead of jumping to the ends.
  CGridCtrl* g = MakeGrid(60, 3);
  g->SetFocusCell(3, 1);
  ui::KeyPress(VK_NEXT);
  const int top = g->GetTopLeftScrollCell().row;
  ASSERT_GT(top, 3);
  // Worked: the focus at row 3 is two rows below top row 1. After Page Down, it stays two rows
  // below the new top, at top+2. Page Up restores both.
  EXPECT_EQ(g->GetFocusCell(), CCellID(top + 2, 1));
  ui::KeyPress(VK_PRIOR);
  EXPECT_EQ(g->GetTopLeftScrollCell().row, 1);
  EXPECT_EQ(g->GetFocusCell(), CCellID(3, 1));
}

TEST_F(GridTest, ClipboardKeysAndDeleteActOnTheSelection) {
  CGridCtrl* g = MakeGrid(6, 4);
  ClickCell(1, 2);
  ClickCell(2, 3, MK_SHIFT);
  ui::KeyPress(VK_INSERT, MK_CONTROL);  // copies
  // The copied text separates columns with tabs and rows with newlines, then ends with a NUL. That
  // makes 4+1+4+1+4+1+4+1 = 20 bytes, which is why the expected string is built with an explicit
  // length.
  EXPECT_EQ(Clipboard(), std::string("r1c2\tr1c3\nr2c2\tr2c3\0", 20));
  ClickCell(4, 1);
  ui::KeyPress(VK_INSERT, MK_SHIFT);  // pastes and selects what it pasted
  EXPECT_EQ(Text(4, 1), "r1c2");
  EXPECT_EQ(Text(5, 2), "r2c3");
  EXPECT_EQ(g->GetSelectedCellRange(), CCellRange(4, 1, 5, 2));
  // Delete empties only the pasted range. (4,3) outside it and the copied source (1,2) keep their
  // texts.
  ui::KeyPress(VK_DELETE);
  for (int r = 4; r <= 5; ++r)
    for (int c = 1; c <= 2; ++c) EXPECT_EQ(Text(r, c), "") << r << "," << c;
  EXPECT_EQ(Text(4, 3), "r4c3");
  EXPECT_EQ(Text(1, 2), "r1c2");
}

TEST_F(GridTest, TabOnAPlainGridIsLeftToTheHook) {
  CGridCtrl* g = MakeGrid(3, 3);
  g->SetFocusCell(1, 1);
  ui::KeyPress(VK_TAB);
  // While the Tab hook is on, Tab on a plain grid moves nothing and opens no editor. With the hook
  // off, Tab moves to the next column.
  EXPECT_EQ(g->GetFocusCell(), CCellID(1, 1));
  EXPECT_FALSE(g->IsItemEditing(1, 1));
  g->SetTabHook(false);
  ui::KeyPress(VK_TAB);
  EXPECT_EQ(g->GetFocusCell(), CCellID(1, 2));
}

TEST_F(GridTest, HooksSeeTheSelectionStepAndTheNewFocusCell) {
  CTabGrid* g = MakeGrid<CTabGrid>(4, 4);
  g->EnableSelection(FALSE);
  g->SetFocusCell(1, 1);
  ui::KeyPress(VK_DOWN);
  ui::KeyPress(VK_DELETE);
  // Down logs one "selecting" step and one "done" entry, and Delete, which does not move the
  // focus, logs only another "done" for the same cell.
  std::vector<std::string> want = {"selecting 2,1", "done 2,1 40", "done 2,1 46"};
  EXPECT_EQ(g->hooks, want);
}

TEST_F(GridTest, OwnerVetoesStopEditsAndKeepOldTexts) {
  CGridCtrl* g = MakeGrid(3, 3);
  g->SetFocusCell(1, 1);
  // Answering -1 to GVN_BEGINLABELEDIT stops the editor from opening, so the typed "a" is lost.
  owner.answers[GVN_BEGINLABELEDIT] = -1;
  ui::TypeText("a");
  EXPECT_FALSE(g->IsItemEditing(1, 1));
  EXPECT_EQ(Text(1, 1), "r1c1");

  owner.answers.clear();
  // Answering -1 to GVN_ENDLABELEDIT rejects the new text when the edit ends, so the cell keeps
  // its old text and is not modified.
  owner.answers[GVN_ENDLABELEDIT] = -1;
  ui::TypeText("b");
  ui::KeyPress(VK_ESCAPE);  // the editor closes with the typed text replaced back
  ui::KeyPress(VK_F2);
  ui::TypeText("new");
  g->SetFocus();  // losing the focus ends the edit and stores the text
  ui::PumpMessages();
  EXPECT_EQ(Text(1, 1), "r1c1");
  EXPECT_FALSE(g->GetModified(1, 1));
}

TEST_F(GridTest, ReadOnlyCellsAndANonEditableGridOpenNoEditor) {
  CGridCtrl* g = MakeGrid(3, 3);
  // GVIS_READONLY is added to the cell's existing state bits, and F2 then opens nothing.
  g->SetItemState(1, 1, g->GetItemState(1, 1) | GVIS_READONLY);
  g->SetFocusCell(1, 1);
  ui::KeyPress(VK_F2);
  EXPECT_FALSE(g->IsItemEditing(1, 1));
  // With the grid made non-editable, typing on an ordinary cell neither opens an editor nor
  // changes the text.
  g->SetEditable(FALSE);
  g->SetFocusCell(1, 2);
  ui::TypeText("q");
  EXPECT_FALSE(g->IsItemEditing(1, 2));
  EXPECT_EQ(Text(1, 2), "r1c2");
}

}  // namespace
}  // namespace gridtest
