// Selecting with the mouse, Shift and Ctrl; copying a range and pasting it elsewhere; resizing a column by
// dragging its border.
#include "GridTestSupport.h"

namespace gridtest {
namespace {

TEST_F(GridTest, ShiftAndCtrlClicksBuildTheSelection) {
  CGridCtrl* g = MakeGrid(6, 6);
  ClickCell(1, 1);
  EXPECT_EQ(g->GetFocusCell(), CCellID(1, 1));
  // The anchor stays at (1,1), so rows 1 to 3 by columns 1 to 2 give 3 * 2 = 6 cells.
  ClickCell(3, 2, MK_SHIFT);
  EXPECT_EQ(g->GetSelectedCellRange(), CCellRange(1, 1, 3, 2));
  EXPECT_EQ(g->GetSelectedCount(), 6);
  ClickCell(5, 5, MK_CONTROL);
  EXPECT_EQ(g->GetSelectedCount(), 7);
  ClickCell(2, 2, MK_CONTROL);  // a selected cell: deselected, the rest stays
  EXPECT_EQ(g->GetSelectedCount(), 6);
  EXPECT_FALSE(g->IsCellSelected(2, 2));
  EXPECT_TRUE(g->IsCellSelected(1, 1));
  EXPECT_TRUE(g->IsCellSelected(5, 5));
  ClickCell(4, 4);
  EXPECT_EQ(g->GetSelectedCount(), 1);
  // Each of the five clicks sent one NM_CLICK to the owner.
  EXPECT_EQ(owner.Count(NM_CLICK), 5);
}

TEST_F(GridTest, KeyboardShiftSelectionExtendsFromTheAnchor) {
  CGridCtrl* g = MakeGrid(6, 6);
  ClickCell(2, 2);
  ui::KeyPress(VK_DOWN, MK_SHIFT);
  ui::KeyPress(VK_RIGHT, MK_SHIFT);
  // Shift with the arrows keeps the anchor at (2,2) and moves only the focus, so the range runs
  // from the anchor to the focus.
  EXPECT_EQ(g->GetSelectedCellRange(), CCellRange(2, 2, 3, 3));
  EXPECT_EQ(g->GetFocusCell(), CCellID(3, 3));
  // An unshifted arrow collapses the selection to the new focus cell.
  ui::KeyPress(VK_DOWN);
  EXPECT_EQ(g->GetSelectedCount(), 1);
}

TEST_F(GridTest, HeadingClicksSelectColumnsAndRowsAndDropTheFocus) {
  CGridCtrl* g = MakeGrid(5, 5);
  ClickCell(2, 2);
  // A click on the heading in row 0 selects that column's non-fixed rows 1 to 4.
  ClickCell(0, 3);
  EXPECT_FALSE(g->IsValid(g->GetFocusCell()));
  EXPECT_EQ(g->GetSelectedCellRange(), CCellRange(1, 3, 4, 3));
  ClickCell(2, 0);
  EXPECT_EQ(g->GetSelectedCellRange(), CCellRange(2, 1, 2, 4));
  EXPECT_EQ(g->SetFocusCell(0, 0), CCellID());
  EXPECT_EQ(g->GetFocusCell(), CCellID(1, 1));  // a fixed request is raised to the first non-fixed cell
}

TEST_F(GridTest, CopyingARangeGivesTabSeparatedRowsAndPastingItElsewhereRestoresTheTexts) {
  CGridCtrl* g = MakeGrid(8, 6);
  const char* texts[2][3] = {{"a", "b", "c"}, {"d", "e", "f"}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) g->SetItemText(1 + r, 1 + c, texts[r][c]);
  ClickCell(1, 1);
  ClickCell(2, 3, MK_SHIFT);
  ui::KeyPress('C', MK_CONTROL);
  // Cells are joined by tabs and rows by a newline, with none after the last row; the 12 bytes are
  // the 11 characters plus the terminating zero, because Clipboard() keeps the whole global block.
  EXPECT_EQ(Clipboard(), std::string("a\tb\tc\nd\te\tf\0", 12));
  // Pasting the 2 by 3 block at focus (5,2) fills rows 5 to 6, columns 2 to 4, and selects that
  // block.
  ClickCell(5, 2);
  ui::KeyPress('V', MK_CONTROL);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(Text(5 + r, 2 + c), texts[r][c]);
  EXPECT_EQ(g->GetSelectedCellRange(), CCellRange(5, 2, 6, 4));
  // Copying the pasted range again gives the same bytes.
  ui::KeyPress('C', MK_CONTROL);
  EXPECT_EQ(Clipboard(), std::string("a\tb\tc\nd\te\tf\0", 12));
}

TEST_F(GridTest, PasteSplitsAtTabsAndLineEndsOnly) {
  struct Case {
    const char* name;
    std::string clip;
    std::vector<std::vector<std::string>> want;  // rows from the focus cell (2,1), three columns
  };
  const Case cases[] = {
      {"comma stays in its cell", "1,5\t2", {{"1,5", "2", "r2c3"}}},
      {"CR LF lines", "x\r\ny\r\n", {{"x", "r2c2", "r2c3"}, {"y", "r3c2", "r3c3"}}},
      {"empty line takes a row", "p\n\nq", {{"p", "r2c2", "r2c3"}, {"r3c1", "r3c2", "r3c3"}, {"q", "r4c2", "r4c3"}}},
      {"empty field in the middle", "u\t\tw", {{"u", "", "w"}}},
  };
  for (const Case& c : cases) {
    CGridCtrl* g = MakeGrid(8, 6);
    ClickCell(2, 1);
    // With no selection, the paste starts at the focus cell (2,1).
    g->SetSelectedRange(-1, -1, -1, -1);
    SetClipboard(c.clip);
    ui::KeyPress('V', MK_CONTROL);
    // An empty line leaves its row's texts unchanged but still takes a row, while an empty field
    // clears its cell.
    for (size_t r = 0; r < c.want.size(); ++r)
      for (size_t k = 0; k < 3; ++k)
        EXPECT_EQ(Text(2 + static_cast<int>(r), 1 + static_cast<int>(k)), c.want[r][k]) << c.name;
  }
}

TEST_F(GridTest, PasteLeavesReadOnlyCellsAndGoesOn) {
  CGridCtrl* g = MakeGrid(4, 5);
  g->SetItemState(1, 2, g->GetItemState(1, 2) | GVIS_READONLY);
  ClickCell(1, 1);
  // The read-only cell (1,2) skips "B", yet "C" still lands in column 3 rather than shifting left.
  SetClipboard("A\tB\tC");
  ui::KeyPress('V', MK_CONTROL);
  EXPECT_EQ(Text(1, 1), "A");
  EXPECT_EQ(Text(1, 2), "r1c2");
  EXPECT_EQ(Text(1, 3), "C");
}

TEST_F(GridTest, PasteIntoAnOpenEditorGoesToTheEditor) {
  CGridCtrl* g = MakeGrid(4, 4);
  g->SetFocusCell(1, 1);
  ui::KeyPress(VK_F2);
  SetClipboard("zz");
  g->OnEditPaste();
  ASSERT_TRUE(g->IsItemEditing(1, 1));
  CString shown;
  g->GetCell(1, 1)->GetEditWnd()->GetWindowText(shown);
  EXPECT_NE(std::string(shown.GetString()).find("zz"), std::string::npos);
  // The neighbouring cell keeps its text, so the paste did not spread over the cells.
  EXPECT_EQ(Text(1, 2), "r1c2");
  ui::KeyPress(VK_ESCAPE);
}

TEST_F(GridTest, CutClearsTheSelectionAndDeleteKeepsReadOnlyTexts) {
  CGridCtrl* g = MakeGrid(4, 4);
  g->SetItemState(1, 2, g->GetItemState(1, 2) | GVIS_READONLY);
  ClickCell(1, 1);
  ClickCell(1, 2, MK_SHIFT);
  ui::KeyPress('X', MK_CONTROL);
  // The ten bytes are "r1c1\tr1c2" (nine characters) plus the zero; the read-only text is copied
  // but only (1,1) is cleared.
  EXPECT_EQ(Clipboard(), std::string("r1c1\tr1c2\0", 10));
  EXPECT_EQ(Text(1, 1), "");
  EXPECT_EQ(Text(1, 2), "r1c2");
}

TEST_F(GridTest, DraggingAColumnBorderResizesTheColumn) {
  CGridCtrl* g = MakeGrid(4, 4);
  for (int c = 0; c < 4; ++c) g->SetColumnWidth(c, 60);
  HWND h = g->GetSafeHwnd();
  // The border between column 1 and 2 lies at x = 120; drag it to x = 150.
  ::SendMessage(h, WM_MOUSEMOVE, 0, MAKELPARAM(119, 5));
  ::SendMessage(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(119, 5));
  ::SendMessage(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(150, 5));
  ::SendMessage(h, WM_LBUTTONUP, 0, MAKELPARAM(150, 5));
  // Pressing at 119, one pixel left of the border, grabs it; the 30 px drag widens column 1 from
  // 60 to 90 px and leaves column 2 at 60 px.
  EXPECT_EQ(g->GetColumnWidth(1), 90);
  EXPECT_EQ(g->GetColumnWidth(2), 60);
  // Dragging it left of the column's start hides the column.
  ::SendMessage(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(149, 5));
  ::SendMessage(h, WM_LBUTTONUP, 0, MAKELPARAM(20, 5));
  // The second drag grabs the border at its new place, 60 + 90 = 150, and releases at 20, left of
  // column 1's start at 60.
  EXPECT_EQ(g->GetColumnWidth(1), 0);
}

TEST_F(GridTest, HostilePastesEndWithDefinedResults) {
  CGridCtrl* g = MakeGrid(20, 5);
  std::string lines;
  // 100000 two-cell lines far exceed the 20 by 5 grid.
  for (int i = 0; i < 100000; ++i) lines += "L" + std::to_string(i) + "\tx\n";
  std::string big(10 * 1024 * 1024, 'q');
  // Ten MiB of 'q' with a separator every 1000 bytes from byte 100: a newline where i / 1000 is
  // even and a tab where it is odd, so the first field is exactly 100 'q's.
  for (size_t i = 100; i < big.size(); i += 1000) big[i] = (i / 1000) % 2 ? '\t' : '\n';
  for (const std::string* clip : {&lines, &big}) {
    g->ResetSelectedRange();
    g->SetFocusCell(1, 1);
    SetClipboard(*clip);
    ui::KeyPress('V', MK_CONTROL);
    // No rows or columns are added, however much text arrives.
    EXPECT_EQ(g->GetRowCount(), 20);
    EXPECT_EQ(g->GetColumnCount(), 5);
  }
  // The big paste's first field, 100 'q's, lands in the focus cell (1,1).
  EXPECT_EQ(Text(1, 1).substr(0, 100), std::string(100, 'q'));
}

}  // namespace
}  // namespace gridtest

namespace gridtest {
namespace {

TEST_F(GridTest, TitleTipsShowCutOffTextsOnlyAndGoAwayOnMovesAndKeys) {
  CGridCtrl* g = MakeGrid(4, 4);
  for (int c = 0; c < 4; ++c) g->SetColumnWidth(c, 50);
  // The 50 px columns cut this text off, while "r2c2" fits.
  g->SetItemText(1, 1, "a text far too long for its narrow cell");
  HWND h = g->GetSafeHwnd();
  CPoint shortCell = Center(2, 2), longCell = Center(1, 1);
  ::SendMessage(h, WM_MOUSEMOVE, 0, MAKELPARAM(shortCell.x, shortCell.y));
  EXPECT_FALSE(g->GetTitleTip().IsShown());
  ::SendMessage(h, WM_MOUSEMOVE, 0, MAKELPARAM(longCell.x, longCell.y));
  ASSERT_TRUE(g->GetTitleTip().IsShown());
  // The tip shows the full text, padded with one space on each side.
  EXPECT_EQ(std::string(g->GetTitleTip().GetShownText().GetString()), " a text far too long for its narrow cell ");
  // A move out of the cell reaches the tip (it holds the capture), which hides and hands the move on.
  CPoint far = shortCell;
  // The point in the short cell goes from grid coordinates to screen coordinates to tip
  // coordinates, because the move is sent to the tip window.
  g->ClientToScreen(&far);
  g->GetTitleTip().ScreenToClient(&far);
  ::SendMessage(g->GetTitleTip().GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(far.x, far.y));
  ui::PumpMessages();
  EXPECT_FALSE(g->GetTitleTip().IsShown());
  ::SendMessage(h, WM_MOUSEMOVE, 0, MAKELPARAM(longCell.x, longCell.y));
  ASSERT_TRUE(g->GetTitleTip().IsShown());
  g->SetFocusCell(1, 1);
  // A key press hides the tip and still moves the focus down one row.
  ui::KeyPress(VK_DOWN);
  EXPECT_FALSE(g->GetTitleTip().IsShown());
  EXPECT_EQ(g->GetFocusCell(), CCellID(2, 1));
}

}  // namespace
}  // namespace gridtest
