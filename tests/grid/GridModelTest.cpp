// The grid's structure, cell access and owner notifications, driven through the grid's operations.
#include "GridTestSupport.h"
#include "platform/win/winplat_strings.h"

namespace gridtest {
namespace {

TEST_F(GridTest, StructureKeepsFixedCountsStateBitsAndFocusInStep) {
  // One row, three columns, and no fixed cells to start with.
  CGridCtrl* g = MakeGrid(1, 3, 0, 0);
  // Raising the fixed row count beyond the row count grows the grid to 3 rows.
  EXPECT_TRUE(g->SetFixedRowCount(3));
  EXPECT_EQ(g->GetRowCount(), 3);
  for (int r = 0; r < 3; ++r) EXPECT_EQ(g->GetItemState(r, 1) & 0x30u, 0x30u) << r;
  EXPECT_TRUE(g->SetRowCount(6));
  EXPECT_TRUE(g->SetFixedColumnCount(1));
  EXPECT_EQ(g->GetItemState(4, 0) & 0x50u, 0x50u);
  EXPECT_EQ(g->GetItemState(4, 1) & 0x70u, 0u);
  // The cells answer from the same bits.
  struct Want { int row, col; BOOL fixedRow, fixedCol; };
  for (const Want& w : {Want{1, 0, TRUE, TRUE}, Want{1, 2, TRUE, FALSE}, Want{4, 0, FALSE, TRUE}, Want{4, 2, FALSE, FALSE}}) {
    CGridCellBase* cell = g->GetCell(w.row, w.col);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->IsFixedRow(), w.fixedRow) << w.row << "," << w.col;
    EXPECT_EQ(cell->IsFixedCol(), w.fixedCol) << w.row << "," << w.col;
    EXPECT_FALSE(cell->IsDropHighlighted());
  }
  g->SetItemState(4, 2, g->GetItemState(4, 2) | GVIS_DROPHILITED);
  EXPECT_TRUE(g->GetCell(4, 2)->IsDropHighlighted());
  g->SetFocusCell(5, 2);
  // Shrinking to 2 rows also lowers the fixed row count from 3 to 2. The focus at row 5 is no
  // longer valid.
  EXPECT_TRUE(g->SetRowCount(2));
  EXPECT_EQ(g->GetFixedRowCount(), 2);
  EXPECT_FALSE(g->IsValid(g->GetFocusCell()));
}

TEST_F(GridTest, InsertAndDeleteFollowTheirPositionRules) {
  CGridCtrl* g = MakeGrid(3, 3);
  // Inserting at the row count or before the fixed row is refused with -1, while -1 as the
  // position appends at index 3.
  EXPECT_EQ(g->InsertRow("", g->GetRowCount()), -1);
  EXPECT_EQ(g->InsertRow("", 0), -1);  // before a fixed row
  EXPECT_EQ(g->InsertRow("new", -1), 3);
  EXPECT_EQ(Text(3, 0), "new");
  g->SetFocusCell(2, 2);
  EXPECT_TRUE(g->DeleteColumn(1));
  // Deleting column 1 shifts the focus from (2,2) to (2,1). Deleting the focus column itself
  // leaves no valid focus.
  EXPECT_EQ(g->GetFocusCell(), CCellID(2, 1));
  EXPECT_TRUE(g->DeleteColumn(1));
  EXPECT_FALSE(g->IsValid(g->GetFocusCell()));

  CGridCtrl empty;
  // On a grid with no rows and no window, the first inserted column also creates a row for its
  // heading and answers index 0.
  EXPECT_EQ(empty.InsertColumn("Head", DT_CENTER | DT_VCENTER | DT_SINGLELINE, -1), 0);
  EXPECT_EQ(empty.GetRowCount(), 1);
  EXPECT_EQ(std::string(empty.GetItemText(0, 0).GetString()), "Head");
}

TEST_F(GridTest, ModifiedFlagsFollowContentNotLooks) {
  CGridCtrl* g = MakeGrid(3, 3);
  EXPECT_FALSE(g->GetModified());
  g->SetItemBkColour(1, 1, RGB(255, 0, 0));
  g->SetItemFormat(1, 1, DT_RIGHT);
  EXPECT_FALSE(g->GetModified());
  g->SetItemText(1, 2, "x");
  EXPECT_TRUE(g->GetModified());
  EXPECT_TRUE(g->GetModified(1, 2));
  g->SetModified(FALSE);
  EXPECT_FALSE(g->GetModified(1, 2));

  CGridCtrl fresh;
  // Setting a fresh grid's row count to 0 does not mark it modified.
  EXPECT_TRUE(fresh.SetRowCount(0));
  EXPECT_FALSE(fresh.GetModified());
}

TEST_F(GridTest, FormattedTextsTakeTheirFormatFromAStringOrAResource) {
  CGridCtrl* g = MakeGrid(3, 3);
  EXPECT_TRUE(g->SetItemTextFmt(1, 1, "%d kN", 12));
  EXPECT_EQ(Text(1, 1), "12 kN");
  winplat::RegisterStringResource(61001, "Pos. %s: %.2f m");
  EXPECT_TRUE(g->SetItemTextFmtID(1, 2, 61001, "B1", 2.5));
  EXPECT_EQ(Text(1, 2), "Pos. B1: 2.50 m");
  // 61002 was never registered, so the call fails and the cell keeps its text.
  EXPECT_FALSE(g->SetItemTextFmtID(2, 2, 61002, 1));  // no such resource: the text stays
  EXPECT_EQ(Text(2, 2), "r2c2");
}

TEST_F(GridTest, SelectedCellMapKeysHoldColumnHighAndRowLow) {
  CGridCtrl* g = MakeGrid(8, 6);
  g->SetSelectedRange(5, 3, 5, 3);
  ASSERT_EQ(g->GetSelectedKeys().size(), 1u);
  // Worked: cell (5,3) gives the key 3*65536+5.
  EXPECT_EQ(g->GetSelectedKeys()[0], (3u << 16) | 5u);
  EXPECT_TRUE(g->IsCellSelected(5, 3));
}

TEST_F(GridTest, OutOfRangeAccessAnswersDefinedValues) {
  CGridCtrl* g = MakeGrid(3, 3);
  struct Case { int row, col; };
  for (Case c : {Case{-1, 0}, Case{0, -1}, Case{3, 0}, Case{0, 3}, Case{INT_MAX, INT_MAX}, Case{INT_MIN, 1}}) {
    EXPECT_EQ(Text(c.row, c.col), "");
    EXPECT_FALSE(g->SetItemText(c.row, c.col, "x"));
    EXPECT_EQ(g->GetItemState(c.row, c.col), 0u);
    EXPECT_EQ(g->GetItemImage(c.row, c.col), -1);
    EXPECT_EQ(g->GetCell(c.row, c.col), nullptr);
    // Out-of-range rows give a height of -1, and in-range rows are only compared with themselves.
    EXPECT_EQ(g->GetRowHeight(c.row), c.row >= 0 && c.row < 3 ? g->GetRowHeight(c.row) : -1);
    EXPECT_NE(g->GetItemFont(c.row, c.col), nullptr);  // the default cell's
  }
}

TEST_F(GridTest, NegativeAndHugeCountsAreRefusedAndChangeNothing) {
  CGridCtrl* g = MakeGrid(4, 4);
  // Every count here, from negatives to INT_MAX, is refused by all four setters and leaves the 4x4
  // grid with its one fixed row.
  for (int n : {-1, -1000, INT_MIN, 0x8000, INT_MAX}) {
    EXPECT_FALSE(g->SetRowCount(n)) << n;
    EXPECT_FALSE(g->SetColumnCount(n)) << n;
    EXPECT_FALSE(g->SetFixedRowCount(n)) << n;
    EXPECT_FALSE(g->SetFixedColumnCount(n)) << n;
  }
  EXPECT_EQ(g->GetRowCount(), 4);
  EXPECT_EQ(g->GetColumnCount(), 4);
  EXPECT_EQ(g->GetFixedRowCount(), 1);
  // A negative height and column 9, outside the 4 columns, are refused.
  EXPECT_FALSE(g->SetRowHeight(1, -5));
  EXPECT_FALSE(g->SetColumnWidth(9, 10));
}

TEST_F(GridTest, GeometryMapsPointsToCellsWithAndWithoutFixedCells) {
  CGridCtrl* g = MakeGrid(5, 5);
  for (int c = 0; c < 5; ++c) g->SetColumnWidth(c, 50);
  for (int r = 0; r < 5; ++r) g->SetRowHeight(r, 20);
  // (10,30) lies in fixed column 0, row 1. Without fixed cells the lookup gives column -1, and
  // with them it gives (1,0).
  EXPECT_EQ(g->GetCellFromPoint(CPoint(10, 30), FALSE).col, -1);
  EXPECT_EQ(g->GetCellFromPoint(CPoint(10, 30), TRUE), CCellID(1, 0));
  EXPECT_EQ(g->GetCellFromPoint(CPoint(120, 50), TRUE), CCellID(2, 2));
  CRect r;
  ASSERT_TRUE(g->GetCellRect(2, 2, &r));
  // Worked: with 50-pixel columns and 20-pixel rows, cell (2,2) spans x 100 to 149 and y 40 to 59.
  // Right and bottom are the last pixels inside the cell.
  EXPECT_EQ(r, CRect(100, 40, 149, 59));
  g->SetColumnWidth(2, 0);
  // A zero-width column counts as hidden, and AutoSizeColumn refuses it.
  EXPECT_FALSE(g->AutoSizeColumn(2));
  EXPECT_TRUE(g->IsCellHidden(CCellID(1, 2)));
}

TEST_F(GridTest, ScrollingMovesTheNonFixedCellsUnderTheHeadings) {
  CGridCtrl* g = MakeGrid(100, 4);
  for (int r = 0; r < 100; ++r) g->SetRowHeight(r, 20);
  g->ResetScrollBars();
  // Worked: 99 non-fixed rows of 20 pixels give 1980 pixels, so the maximum is 1979.
  EXPECT_EQ(g->GetScrollMaximum(SB_VERT), 99 * 20 - 1);
  CRect scrolled;
  ::SendMessage(g->GetSafeHwnd(), WM_VSCROLL, SB_LINEDOWN, 0);
  // One line down puts row 2 at the top, so row 1 has no on-screen rectangle.
  EXPECT_EQ(g->GetTopLeftScrollCell(), CCellID(2, 1));
  EXPECT_FALSE(g->GetCellRect(1, 1, &scrolled));  // scrolled out
  ::SendMessage(g->GetSafeHwnd(), WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_TRUE(g->IsCellVisible(99, 1));
  g->EnsureVisible(1, 1);
  EXPECT_EQ(g->GetTopLeftScrollCell().row, 1);
  // A grid whose cells all fit has no scrolling.
  CGridCtrl* small = MakeGrid(3, 3);
  EXPECT_EQ(small->GetScrollMaximum(SB_VERT), 0);
  EXPECT_EQ(small->GetScrollMaximum(SB_HORZ), 0);
}

TEST_F(GridTest, MessagesAndCallsAfterDestructionAreHarmless) {
  CGridCtrl* g = MakeGrid(5, 5);
  HWND hwnd = g->GetSafeHwnd();
  g->DestroyWindow();
  EXPECT_FALSE(::IsWindow(hwnd));
  // Messages to the destroyed handle answer 0, and the posted character is pumped without effect.
  EXPECT_EQ(::SendMessage(hwnd, WM_KEYDOWN, VK_DOWN, 0), 0);
  ::PostMessage(hwnd, WM_CHAR, 'x', 0);
  ui::PumpMessages();
  // The object still answers without its window.
  EXPECT_TRUE(g->SetItemText(1, 1, "still"));
  EXPECT_TRUE(g->SetRowCount(10));
  g->EnsureVisible(9, 4);
  g->OnEditCopy();
  g->OnEditPaste();
  grid.reset();
  EXPECT_EQ(::SendMessage(hwnd, WM_LBUTTONDOWN, 0, 0), 0);
}

}  // namespace
}  // namespace gridtest

namespace gridtest {
namespace {

// Counts each call in the int that calls points to, and fills the text as "v<row>.<col>", for
// example "v123.7" for row 123, column 7.
BOOL VirtualTexts(GV_DISPINFO* info, LPARAM calls) {
  ++*reinterpret_cast<int*>(calls);
  info->item.strText.Format("v%d.%d", info->item.row, info->item.col);
  return TRUE;
}

TEST_F(GridTest, AVirtualGridAsksForItsCellsAndStoresNone) {
  CGridCtrl* g = MakeGrid(0, 0, 0, 0, false);
  int calls = 0;
  g->SetVirtualMode(TRUE);
  g->SetCallbackFunc(VirtualTexts, reinterpret_cast<LPARAM>(&calls));
  ASSERT_TRUE(g->SetRowCount(20000));
  ASSERT_TRUE(g->SetColumnCount(30));
  g->SetFixedRowCount(1);
  g->SetFixedColumnCount(1);
  // A virtual grid is not editable, and SetItemText, InsertRow and sorting are refused. Texts
  // still come from the callback.
  EXPECT_FALSE(g->IsEditable());
  EXPECT_EQ(Text(123, 7), "v123.7");
  EXPECT_FALSE(g->SetItemText(5, 5, "x"));
  EXPECT_EQ(Text(5, 5), "v5.5");
  EXPECT_EQ(g->InsertRow("r"), -1);
  EXPECT_FALSE(g->SortTextItems(2, TRUE));
  EXPECT_EQ(g->GetItemState(0, 3) & 0x30u, 0x30u);
  // Painting asks only for the shown cells.
  calls = 0;
  g->SetDoubleBuffering(FALSE);
  ui::Rendering pic = ui::RenderWindow(g->GetSafeHwnd());
  CCellRange vis = g->GetVisibleCellRange();
  EXPECT_NE(pic.FindText("v1.1"), nullptr);
  // Painting must ask fewer than four times per cell of the visible range widened by two rows and
  // columns, far below the 20000x30 cells.
  EXPECT_LT(calls, 4 * (vis.GetMaxRow() + 2) * (vis.GetMaxCol() + 2));
  // The owner is told the shown range before the cells are asked for, and the empty range afterwards.
  std::vector<std::pair<int, int>> hints;
  for (size_t i = 0; i < owner.codes.size(); ++i)
    if (owner.codes[i] == GVN_ODCACHEHINT) hints.push_back(owner.cells[i]);
  ASSERT_GE(hints.size(), 2u);
  // The owner's code and cell lists run in step. The second-to-last hint is the visible range's
  // top-left cell, and the last is (-1,-1).
  EXPECT_EQ(hints[hints.size() - 2], std::make_pair(vis.GetMinRow(), vis.GetMinCol()));
  EXPECT_EQ(hints.back(), std::make_pair(-1, -1));
  // Selection and copying work through the asked texts.
  g->SetSelectedRange(1, 1, 2, 2);
  // Copying reads the selected cells through the callback, in the same tab-, newline- and
  // NUL-delimited 20-byte form.
  EXPECT_EQ(g->CopySelectionText(), std::string("v1.1\tv1.2\nv2.1\tv2.2\0", 20));
  EXPECT_TRUE(g->DeleteRow(3));
  EXPECT_TRUE(g->DeleteColumn(3));
  EXPECT_EQ(g->GetRowCount(), 19999);
  // Without a callback the owner answers.
  g->SetCallbackFunc(nullptr, 0);
  // With no callback, the grid sends GVN_GETDISPINFO to the owner once for this cell, and the
  // owner's answer is empty.
  EXPECT_EQ(Text(2, 2), "");
  EXPECT_EQ(owner.Count(GVN_GETDISPINFO), 1);
  g->SetVirtualMode(FALSE);
  // Leaving virtual mode drops every row. The grid then stores and answers texts itself again.
  EXPECT_EQ(g->GetRowCount(), 0);
  EXPECT_TRUE(g->SetRowCount(3));
  EXPECT_TRUE(g->SetColumnCount(3));
  EXPECT_TRUE(g->SetItemText(1, 1, "stored"));
  EXPECT_EQ(Text(1, 1), "stored");
}

}  // namespace
}  // namespace gridtest
