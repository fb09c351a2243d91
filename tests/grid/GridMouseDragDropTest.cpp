// The grid's mouse gestures (dividers, single-click editing, the right button, the selection timer), its
// clipboard data objects and command states, and dragging cell text from one place to another.
#include "GridTestSupport.h"

namespace gridtest {
namespace {

// An owner that also counts the BN_CLICKED commands of its controls.
class CCommandOwner : public COwnerWnd {
 public:
  int clicked = 0;

 protected:
  // Tests the notification code in the high word of wParam, then passes every command on to the
  // base owner so its own recording still happens.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (HIWORD(wParam) == BN_CLICKED) ++clicked;
    return COwnerWnd::OnCommand(wParam, lParam);
  }
};

// Remembers what a command-update handler said.
class CTestCmdUI : public CCmdUI {
 public:
  // Stays -1 when no update handler called Enable, so a test can tell "disabled" (0) apart from
  // "never answered".
  int enabled = -1;
  void Enable(BOOL bOn) override { enabled = bOn ? 1 : 0; }
};

// A popup that takes the mouse capture when it gets kCaptureNow.
constexpr UINT kCaptureNow = WM_USER + 7;
// Window procedure of the popup: on kCaptureNow it calls SetCapture, so a grid holding the capture
// loses it while a drag loop is running; everything else gets default processing.
LRESULT CALLBACK ThiefProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == kCaptureNow) ::SetCapture(h);
  return ::DefWindowProc(h, msg, w, l);
}
// The class is registered on each call; a repeated RegisterClass fails, but the class from the
// first call stays registered, so CreateWindowEx still succeeds.
HWND MakeCaptureThief() {
  WNDCLASS wc{};
  wc.lpfnWndProc = ThiefProc;
  wc.hInstance = AfxGetInstanceHandle();
  wc.lpszClassName = "GridTestCaptureThief";
  ::RegisterClass(&wc);
  return ::CreateWindowEx(0, "GridTestCaptureThief", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                          AfxGetInstanceHandle(), nullptr);
}

std::string Bytes(COleDataObject& data) {
  HGLOBAL h = data.GetGlobalData(CF_TEXT);
  if (!h) return "<none>";
  std::string out(static_cast<const char*>(::GlobalLock(h)), ::GlobalSize(h));
  ::GlobalUnlock(h);
  ::GlobalFree(h);
  return out;
}

// Packs the client point into lParam and delivers the message synchronously, so the grid has
// handled it when Send returns.
void Send(CGridCtrl* g, UINT msg, WPARAM w, CPoint p) {
  ::SendMessage(g->GetSafeHwnd(), msg, w, MAKELPARAM(p.x, p.y));
}

// ---- Data objects and the clipboard ----

TEST_F(GridTest, CopySelectionAsTextCachesTheSelectionBytesAndNothingWithoutASelection) {
  CGridCtrl* g = MakeGrid(8, 6);
  const char* texts[2][3] = {{"a", "b", "c"}, {"d", "e", "f"}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) g->SetItemText(1 + r, 1 + c, texts[r][c]);
  // Nothing is selected yet, so there is nothing to copy and no data source.
  EXPECT_EQ(g->CopySelectionAsText(), nullptr);
  g->SetSelectedRange(1, 1, 2, 3);
  // The caller owns the returned data source.
  std::unique_ptr<COleDataSource> source(g->CopySelectionAsText());
  ASSERT_NE(source, nullptr);
  COleDataObject data;
  data.Attach(source.get());
  EXPECT_TRUE(data.IsDataAvailable(CF_TEXT));
  EXPECT_FALSE(data.IsDataAvailable(CF_UNICODETEXT));
  // Cells are joined by tabs and rows by a newline, with no line break after the last row: 6
  // letters, 4 tabs and 1 newline make 11 characters, plus the NUL, 12 bytes.
  EXPECT_EQ(Bytes(data), std::string("a\tb\tc\nd\te\tf\0", 12));
  // The clipboard gets the same bytes through the copy command.
  ::SendMessage(g->GetSafeHwnd(), WM_COMMAND, ID_EDIT_COPY, 0);
  EXPECT_EQ(Clipboard(), std::string("a\tb\tc\nd\te\tf\0", 12));
}

TEST_F(GridTest, VirtualCopyHintsTheOwnerBeforeAndAfter) {
  CGridCtrl* g = MakeGrid(6, 5, 1, 1, false);
  g->SetVirtualMode(TRUE);
  g->SetRowCount(6);
  g->SetColumnCount(5);
  g->SetFixedRowCount(1);
  g->SetFixedColumnCount(1);
  // Rows 2 to 3, columns 1 to 2 of the virtual grid.
  g->SetSelectedRange(2, 1, 3, 2);
  owner.codes.clear();
  owner.cells.clear();
  std::unique_ptr<COleDataSource> source(g->CopySelectionAsText());
  ASSERT_NE(source, nullptr);
  // Keeps only the cells that came with GVN_ODCACHEHINT notifications, in the order they were
  // sent.
  std::vector<std::pair<int, int>> hints;
  for (size_t i = 0; i < owner.codes.size(); ++i)
    if (owner.codes[i] == GVN_ODCACHEHINT) hints.push_back(owner.cells[i]);
  // The first two fields of the hint's range: its top-left.
  EXPECT_EQ(hints, (std::vector<std::pair<int, int>>{{2, 1}, {-1, -1}}));
}

TEST_F(GridTest, PasteTextFromADataObject) {
  struct Case {
    const char* name;
    std::string clip;
    CCellID target;
    std::vector<std::pair<CCellID, std::string>> want;
    BOOL result;
  };
  // The comma stays inside its cell because only tabs split fields; a trailing CR LF adds no empty
  // row, so r4c1 is untouched; the read-only (1,2) is skipped while C still reaches (1,3); a
  // read-only or out-of-range target refuses the paste; "p\0q" ends at the NUL.
  const Case cases[] = {
      {"tab and comma", "1,5\t2", CCellID(2, 1), {{CCellID(2, 1), "1,5"}, {CCellID(2, 2), "2"}, {CCellID(2, 3), "r2c3"}}, TRUE},
      {"CR LF lines, nothing after the last", "x\r\ny\r\n", CCellID(2, 1),
       {{CCellID(2, 1), "x"}, {CCellID(3, 1), "y"}, {CCellID(4, 1), "r4c1"}}, TRUE},
      {"read-only cell skipped", "A\tB\tC", CCellID(1, 1),
       {{CCellID(1, 1), "A"}, {CCellID(1, 2), "r1c2"}, {CCellID(1, 3), "C"}}, TRUE},
      {"read-only target refused", "Z", CCellID(1, 2), {{CCellID(1, 2), "r1c2"}}, FALSE},
      {"text up to the first NUL", std::string("p\0q", 3), CCellID(3, 3), {{CCellID(3, 3), "p"}}, TRUE},
      {"invalid target", "Z", CCellID(9, 9), {}, FALSE},
  };
  for (const Case& c : cases) {
    CGridCtrl* g = MakeGrid(8, 6);
    // Each fresh grid gets (1,2) read-only; the expected texts rely on the fixture's default cell
    // texts of the form rRcC.
    g->SetItemState(1, 2, g->GetItemState(1, 2) | GVIS_READONLY);
    auto* source = new COleDataSource;
    // One byte more than the string so the terminating NUL of c_str is copied as well.
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, c.clip.size() + 1);
    memcpy(::GlobalLock(h), c.clip.c_str(), c.clip.size() + 1);
    ::GlobalUnlock(h);
    source->CacheGlobalData(CF_TEXT, h);
    COleDataObject data;
    // With auto-release the data object releases the source when it goes out of scope, so there is
    // no delete here.
    data.Attach(source, TRUE);
    EXPECT_EQ(g->PasteText(c.target, &data, TRUE), c.result) << c.name;
    for (const auto& [cell, text] : c.want) EXPECT_EQ(Text(cell.row, cell.col), text) << c.name;
  }
  CGridCtrl* g = MakeGrid(4, 4);
  COleDataObject empty;
  empty.AttachClipboard();
  // The expectation depends on the clipboard holding no CF_TEXT at this point.
  EXPECT_FALSE(g->PasteText(CCellID(1, 1), &empty, TRUE));  // no CF_TEXT on the clipboard
  EXPECT_EQ(Text(1, 1), "r1c1");
}

TEST_F(GridTest, PasteWithNothingSelectedGoesToTheFocusCellOrIntoItsEditor) {
  CGridCtrl* g = MakeGrid(5, 5);
  // Only a focus cell and no selected range: the paste starts at the focus cell and runs along the
  // row.
  g->SetFocusCell(3, 2);
  SetClipboard("v\tw");
  ::SendMessage(g->GetSafeHwnd(), WM_COMMAND, ID_EDIT_PASTE, 0);
  EXPECT_EQ(Text(3, 2), "v");
  EXPECT_EQ(Text(3, 3), "w");
  g->ResetSelectedRange();
  g->SetFocusCell(2, 2);
  // F2 opens the editor on the focus cell (2,2).
  ui::KeyPress(VK_F2);
  ASSERT_TRUE(g->IsItemEditing(2, 2));
  SetClipboard("in editor");
  ::SendMessage(g->GetSafeHwnd(), WM_COMMAND, ID_EDIT_PASTE, 0);
  CString shown;
  g->GetCell(2, 2)->GetEditWnd()->GetWindowText(shown);
  // The pasted text only has to appear somewhere in the editor's text.
  EXPECT_NE(std::string(shown.GetString()).find("in editor"), std::string::npos);
  EXPECT_EQ(Text(2, 3), "r2c3");
  ui::KeyPress(VK_ESCAPE);
}

TEST_F(GridTest, EditCommandStatesFollowSelectionEditabilityAndClipboard) {
  CGridCtrl* g = MakeGrid(4, 4);
  // DoUpdate with FALSE as its second argument disables nothing by itself and returns whether an
  // update handler ran; the handler's answer is read from Enable.
  auto state = [&](UINT id) {
    CTestCmdUI ui;
    ui.m_nID = id;
    EXPECT_TRUE(ui.DoUpdate(g, FALSE)) << id;
    return ui.enabled;
  };
  // A fresh grid has neither a selection nor a focus cell.
  EXPECT_EQ(state(ID_EDIT_COPY), 0);
  EXPECT_EQ(state(ID_EDIT_CUT), 0);
  EXPECT_EQ(state(ID_EDIT_PASTE), 0);  // no focus cell
  EXPECT_EQ(state(ID_EDIT_SELECT_ALL), 1);
  // The click selects (1,1) and gives it the focus, which enables copy and cut.
  ClickCell(1, 1);
  EXPECT_EQ(state(ID_EDIT_COPY), 1);
  EXPECT_EQ(state(ID_EDIT_CUT), 1);
  EXPECT_EQ(state(ID_EDIT_PASTE), 0);  // nothing on the clipboard
  SetClipboard("t");
  EXPECT_EQ(state(ID_EDIT_PASTE), 1);
  // A grid that cannot be edited turns off cut and paste but still allows copying.
  g->SetEditable(FALSE);
  EXPECT_EQ(state(ID_EDIT_CUT), 0);
  EXPECT_EQ(state(ID_EDIT_PASTE), 0);
  EXPECT_EQ(state(ID_EDIT_COPY), 1);
  // With selection off, select-all is disabled.
  g->EnableSelection(FALSE);
  EXPECT_EQ(state(ID_EDIT_SELECT_ALL), 0);
}

// ---- Mouse ----

TEST_F(GridTest, ColumnDividerDragHidesOrKeepsOnePixelAndRespectsTheUnhideRule) {
  struct Case {
    const char* name;
    BOOL allowHide, unhide;
    int hiddenCol;  // -1: none
    int pressX, releaseX;
    int sizedCol, width;
  };
  // Columns of 60 pixels: the fixed column 0..59, column 1 60..119, column 2 120..179.
  const Case cases[] = {
      {"left of the origin hides", TRUE, TRUE, -1, 119, 20, 1, 0},
      {"left of the origin keeps one pixel", FALSE, TRUE, -1, 119, 20, 1, 1},
      {"right border widens", TRUE, TRUE, -1, 118, 150, 1, 90},
      {"left border sizes the column to the left", TRUE, TRUE, -1, 121, 100, 1, 40},
      {"hidden column left of the border unhides", TRUE, TRUE, 2, 121, 150, 2, 30},
      {"hidden column skipped when it may not unhide", TRUE, FALSE, 2, 121, 150, 1, 90},
  };
  for (const Case& c : cases) {
    CGridCtrl* g = MakeGrid(4, 5);
    // All columns, the fixed one included, are 60 pixels wide, which the coordinates in the cases
    // rely on.
    for (int col = 0; col < 5; ++col) g->SetColumnWidth(col, 60);
    if (c.hiddenCol >= 0) g->SetColumnWidth(c.hiddenCol, 0);
    g->SetColumnHide(c.allowHide);
    g->SetHiddenColUnhide(c.unhide);
    Send(g, WM_LBUTTONDOWN, MK_LBUTTON, CPoint(c.pressX, 5));
    // The press near a border in the fixed row starts column sizing.
    EXPECT_EQ(g->GetMouseMode(), CGridCtrl::MOUSE_SIZING_COL) << c.name;
    Send(g, WM_MOUSEMOVE, MK_LBUTTON, CPoint(c.releaseX, 5));
    Send(g, WM_LBUTTONUP, 0, CPoint(c.releaseX, 5));
    EXPECT_EQ(g->GetColumnWidth(c.sizedCol), c.width) << c.name;
    EXPECT_EQ(g->GetMouseMode(), CGridCtrl::MOUSE_NOTHING) << c.name;
    // The release ends the sizing and gives the mouse capture back.
    EXPECT_EQ(::GetCapture(), nullptr) << c.name;
  }
}

TEST_F(GridTest, RowDividerDragAndPressesOutsideTheHeadingsDoNotResize) {
  CGridCtrl* g = MakeGrid(6, 4);
  for (int r = 0; r < 6; ++r) g->SetRowHeight(r, 20);
  // The border under row 1 lies at y = 40, inside the fixed column.
  Send(g, WM_LBUTTONDOWN, MK_LBUTTON, CPoint(10, 39));
  // Row 1 spans y 20 to 39, so releasing at 55 makes it 55 - 20 = 35 pixels high.
  Send(g, WM_LBUTTONUP, 0, CPoint(10, 55));
  EXPECT_EQ(g->GetRowHeight(1), 35);
  // The same border in the cell area is no divider: the press selects.
  Send(g, WM_LBUTTONDOWN, MK_LBUTTON, CPoint(100, 59));
  // Press and release on the same point in the cell area: a plain click on cell (2,1).
  Send(g, WM_LBUTTONUP, 0, CPoint(100, 59));
  EXPECT_EQ(g->GetRowHeight(2), 20);
  EXPECT_EQ(g->GetFocusCell(), CCellID(2, 1));
  // A grid without fixed columns offers no row resizing.
  CGridCtrl* plain = MakeGrid(6, 4, 1, 0);
  for (int r = 0; r < 6; ++r) plain->SetRowHeight(r, 20);
  // x = 10 now lies in a normal cell, so the press starts a cell selection instead of sizing.
  Send(plain, WM_LBUTTONDOWN, MK_LBUTTON, CPoint(10, 59));
  EXPECT_EQ(plain->GetMouseMode(), CGridCtrl::MOUSE_SELECT_CELLS);
  Send(plain, WM_LBUTTONUP, 0, CPoint(10, 80));
  EXPECT_EQ(plain->GetRowHeight(2), 20);
}

TEST_F(GridTest, DoubleClickOnADividerAutoSizesTheColumnOrRowLeftOrAboveIt) {
  CGridCtrl* g = MakeGrid(5, 4);
  for (int c = 0; c < 4; ++c) g->SetColumnWidth(c, 60);
  g->SetItemText(3, 1, "a much longer text than sixty pixels hold");
  // Records the width that fits the long text, then each loop turn shrinks column 1 back to 60
  // before the double-click.
  g->AutoSizeColumn(1, GVS_BOTH);
  const int fitted = g->GetColumnWidth(1);
  ASSERT_GT(fitted, 60);
  for (int x : {118, 121}) {  // right border of column 1, left border of column 2
    g->SetColumnWidth(1, 60);
    // A double-click on either side of the border between columns 1 and 2 fits column 1 to its
    // content and leaves column 2 at 60.
    Send(g, WM_LBUTTONDBLCLK, MK_LBUTTON, CPoint(x, 5));
    EXPECT_EQ(g->GetColumnWidth(1), fitted) << x;
    EXPECT_EQ(g->GetColumnWidth(2), 60) << x;
  }
  // Text on two lines in the fixed column of row 2, so that row's fitted height exceeds one line.
  g->SetItemText(2, 0, "two\nlines");
  g->AutoSizeRow(2);
  const int tall = g->GetRowHeight(2);
  g->SetRowHeight(2, 5);
  CPoint origin;
  ASSERT_TRUE(g->GetCellOrigin(2, 0, &origin));
  // With row 2 shrunk to 5 pixels, origin.y + 4 is its last line, on the border beneath it in the
  // fixed column, so the double-click autosizes row 2.
  Send(g, WM_LBUTTONDBLCLK, MK_LBUTTON, CPoint(10, origin.y + 4));
  EXPECT_EQ(g->GetRowHeight(2), tall);
}

TEST_F(GridTest, SingleClickEditingOpensEditableCellsWithTwoCommandsAndOnlyFocusesReadOnlyOnes) {
  // This test builds its own owner that counts BN_CLICKED, and creates the grid as that owner's
  // child instead of using MakeGrid.
  CCommandOwner cmdOwner;
  ASSERT_TRUE(cmdOwner.Make());
  auto* g = new CGridCtrl(5, 5, 1, 1);
  grid.reset(g);
  ASSERT_TRUE(g->Create(CRect(0, 0, 400, 300), &cmdOwner, 100));
  g->SetEditOnSingleClick(TRUE);
  g->SetItemState(2, 3, GVIS_READONLY);
  ClickCell(2, 2);
  EXPECT_TRUE(g->IsItemEditing(2, 2));
  // An editable cell opened by a single click produces two BN_CLICKED commands at the owner.
  EXPECT_EQ(cmdOwner.clicked, 2);
  ui::KeyPress(VK_ESCAPE);
  // Lets the Escape that closed the editor be fully processed before the next click.
  ui::PumpMessages();
  cmdOwner.clicked = 0;
  // A read-only cell only takes the focus and the selection, with a single BN_CLICKED.
  ClickCell(2, 3);
  EXPECT_FALSE(g->IsItemEditing(2, 3));
  EXPECT_EQ(g->GetFocusCell(), CCellID(2, 3));
  EXPECT_TRUE(g->IsCellSelected(2, 3));
  EXPECT_EQ(cmdOwner.clicked, 1);
  // Destroys the grid while its parent cmdOwner still exists.
  grid.reset();
}

TEST_F(GridTest, RightClickFocusesTheFirstNonFixedCellAndNotifiesTheOwner) {
  struct Case {
    CCellID clicked, focus;
  };
  // A click on a fixed cell moves the focus to the first non-fixed cell in its column, its row or
  // both; a click on a normal cell focuses that cell.
  const Case cases[] = {
      {CCellID(0, 2), CCellID(1, 2)}, {CCellID(3, 0), CCellID(3, 1)}, {CCellID(0, 0), CCellID(1, 1)},
      {CCellID(2, 3), CCellID(2, 3)}};
  CGridCtrl* g = MakeGrid(5, 5);
  for (const Case& c : cases) {
    owner.codes.clear();
    owner.cells.clear();
    // Only the button release is sent; no press comes before it.
    Send(g, WM_RBUTTONUP, 0, Center(c.clicked.row, c.clicked.col));
    EXPECT_EQ(g->GetFocusCell(), c.focus) << c.clicked.row << "," << c.clicked.col;
    ASSERT_EQ(owner.Count(NM_RCLICK), 1);
    // NM_RCLICK reports the clicked cell, fixed ones included, not the cell that got the focus.
    EXPECT_EQ(owner.cells.back(), std::make_pair(c.clicked.row, c.clicked.col));
  }
  owner.codes.clear();
  owner.cells.clear();
  Send(g, WM_RBUTTONUP, 0, CPoint(395, 295));  // below and right of every cell
  ASSERT_EQ(owner.Count(NM_RCLICK), 1);
  // A point beside all cells is reported as (-1,-1).
  EXPECT_EQ(owner.cells.back(), std::make_pair(-1, -1));
}

TEST_F(GridTest, PressOnTheFocusCellPreparesTheEditAndAMoveCancelsIt) {
  CGridCtrl* g = MakeGrid(5, 5);
  // The first click focuses and selects (2,2).
  ClickCell(2, 2);
  CPoint p = Center(2, 2);
  // A second press on the cell that already has the focus prepares to edit it.
  Send(g, WM_LBUTTONDOWN, MK_LBUTTON, p);
  EXPECT_EQ(g->GetMouseMode(), CGridCtrl::MOUSE_PREPARE_EDIT);
  // Moving two pixels while the button is down turns the prepared edit into a prepared drag.
  Send(g, WM_MOUSEMOVE, MK_LBUTTON, p + CPoint(2, 0));
  EXPECT_EQ(g->GetMouseMode(), CGridCtrl::MOUSE_PREPARE_DRAG);
  Send(g, WM_LBUTTONUP, 0, p + CPoint(2, 0));
  EXPECT_FALSE(g->IsItemEditing(2, 2));
  EXPECT_EQ(g->GetSelectedCount(), 0);  // the release in prepare drag clears the selection
  EXPECT_EQ(g->GetFocusCell(), CCellID(2, 2));
  // A press and release without a move on the focus cell opens the editor.
  ClickCell(2, 2);
  EXPECT_TRUE(g->IsItemEditing(2, 2));
  ui::KeyPress(VK_ESCAPE);
  // Without drag and drop a press on another selected cell selects it alone and takes the focus there.
  ClickCell(3, 3, MK_SHIFT);
  // Shift-click from (2,2) to (3,3) selects the 2 x 2 block.
  ASSERT_EQ(g->GetSelectedCount(), 4);
  ClickCell(2, 3);
  EXPECT_EQ(g->GetFocusCell(), CCellID(2, 3));
  EXPECT_EQ(g->GetSelectedCount(), 1);
  EXPECT_TRUE(g->IsCellSelected(2, 3));
}

TEST_F(GridTest, CtrlClickInListModeDeselectsTheWholeRowAndKeepsTheOthers) {
  CGridCtrl* g = MakeGrid(6, 5);
  g->SetListMode(TRUE);
  ClickCell(2, 2);
  ClickCell(3, 2, MK_SHIFT);
  // In list mode whole rows are selected: rows 2 and 3 times the 4 non-fixed columns make 8 cells.
  ASSERT_EQ(g->GetSelectedCount(), 8);
  // Ctrl-click on a selected cell of row 2 drops all of row 2, leaving the 4 cells of row 3.
  ClickCell(2, 3, MK_CONTROL);
  EXPECT_EQ(g->GetSelectedCount(), 4);
  for (int c = 1; c < 5; ++c) {
    EXPECT_FALSE(g->IsCellSelected(2, c)) << c;
    EXPECT_TRUE(g->IsCellSelected(3, c)) << c;
  }
  EXPECT_EQ(g->GetFocusCell(), CCellID(2, 3));
}

TEST_F(GridTest, CursorShowsDividersAndTheArrowElsewhere) {
  CGridCtrl* g = MakeGrid(5, 5);
  for (int c = 0; c < 5; ++c) g->SetColumnWidth(c, 60);
  for (int r = 0; r < 5; ++r) g->SetRowHeight(r, 20);
  struct Case {
    CPoint at;
    LPCSTR cursor;
  };
  // With 60 x 20 cells: x 119 is column 1's right border in the fixed row, y 39 is the border
  // under row 1 in the fixed column, and (90,50) lies inside a normal cell.
  const Case cases[] = {{CPoint(119, 5), IDC_SIZEWE}, {CPoint(10, 39), IDC_SIZENS}, {CPoint(90, 50), IDC_ARROW}};
  for (const Case& c : cases) {
    // The move message and the real cursor both go to the test point before WM_SETCURSOR; clearing
    // the cursor first means GetCursor only shows what the grid set.
    Send(g, WM_MOUSEMOVE, 0, c.at);
    CPoint screen = c.at;
    g->ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    ::SetCursor(nullptr);
    EXPECT_TRUE(::SendMessage(g->GetSafeHwnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(g->GetSafeHwnd()),
                              MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, c.cursor)) << c.at.x << "," << c.at.y;
  }
}

TEST_F(GridTest, SelectionDragScrollsTowardsTheMouseUntilReleaseOrCaptureLoss) {
  ui::AdvanceClock(0);  // timers on the test clock from here on
  CGridCtrl* g = MakeGrid(60, 4);
  CPoint start = Center(2, 1);
  // A press on a normal cell starts a cell selection.
  Send(g, WM_LBUTTONDOWN, MK_LBUTTON, start);
  ASSERT_EQ(g->GetMouseMode(), CGridCtrl::MOUSE_SELECT_CELLS);
  CRect client;
  g->GetClientRect(&client);
  // Only the real cursor moves, 30 pixels below the client area; no WM_MOUSEMOVE is sent, so any
  // scrolling after the clock steps comes from the grid's timer.
  CPoint below(start.x, client.bottom + 30);
  g->ClientToScreen(&below);
  ::SetCursorPos(below.x, below.y);
  // Two steps of 30 ms on the test clock.
  ui::AdvanceClock(30);
  ui::AdvanceClock(30);
  const int scrolled = g->GetScrollPosition(SB_VERT);
  EXPECT_GT(scrolled, 0);
  CCellRange sel = g->GetSelectedCellRange();
  EXPECT_EQ(sel.GetMinRow(), 2);
  // The selection now reaches past the first fully visible row, and the focus follows its bottom
  // row.
  EXPECT_GT(sel.GetMaxRow(), g->GetFullyVisibleCellRange().GetMinRow());
  EXPECT_EQ(g->GetFocusCell().row, sel.GetMaxRow());
  Send(g, WM_LBUTTONUP, 0, start);
  // After the release more time passes without further scrolling.
  ui::AdvanceClock(100);
  EXPECT_EQ(g->GetScrollPosition(SB_VERT), scrolled);

  // A lost capture stops the timer as well.
  Send(g, WM_LBUTTONDOWN, MK_LBUTTON, Center(3, 1));
  // The owner takes the capture, so the grid loses it in the middle of a selection.
  owner.SetCapture();
  ui::AdvanceClock(100);
  EXPECT_EQ(g->GetScrollPosition(SB_VERT), scrolled);
  ::ReleaseCapture();
}

// ---- Drag and drop ----

class GridDragTest : public GridTest {
 protected:
  // A grid of 8 x 6 with drag and drop allowed and its drop target registered; (1,1)-(2,2) selected.
  CGridCtrl* MakeDragGrid() {
    CGridCtrl* g = MakeGrid(8, 6);
    g->EnableDragAndDrop(TRUE);
    // Register succeeds only once per target, as the registration test below shows.
    EXPECT_TRUE(g->GetDropTarget().Register(g));
    ClickCell(1, 1);
    ClickCell(2, 2, MK_SHIFT);
    // Clears what the set-up clicks sent, so tests see only notifications from the drag.
    owner.codes.clear();
    owner.cells.clear();
    return g;
  }
  // Presses on the selected cell (1,1), queues the messages the drag loop takes, and starts the drag with a
  // small move.
  void Drag(CGridCtrl* g, const std::vector<MSG>& queued) {
    CPoint from = Center(1, 1);
    Send(g, WM_LBUTTONDOWN, MK_LBUTTON, from);
    // With drag and drop enabled, a press on a selected cell prepares a drag instead of selecting.
    ASSERT_EQ(g->GetMouseMode(), CGridCtrl::MOUSE_PREPARE_DRAG);
    // These must be posted before the move below, because the drag loop runs inside that
    // synchronous call and takes them from the queue.
    for (const MSG& m : queued) ::PostMessage(m.hwnd, m.message, m.wParam, m.lParam);
    Send(g, WM_MOUSEMOVE, MK_LBUTTON, from + CPoint(3, 0));
    // Handles whatever the drag loop left in the queue.
    ui::PumpMessages();
  }
  // A message for the centre of the given cell, in client coordinates.
  MSG At(CGridCtrl* g, UINT msg, WPARAM w, int row, int col) {
    CPoint p = Center(row, col);
    return MSG{g->GetSafeHwnd(), msg, w, MAKELPARAM(p.x, p.y), 0, {}};
  }
  // The 2 x 2 block whose top-left is the given cell, row by row.
  std::vector<std::string> Block(int row, int col) {
    return {Text(row, col), Text(row, col + 1), Text(row + 1, col), Text(row + 1, col + 1)};
  }
};

// Texts of the selected block (1,1)-(2,2) before any drag.
const std::vector<std::string> kSource = {"r1c1", "r1c2", "r2c1", "r2c2"};

TEST_F(GridDragTest, DropMovesOrCopiesTheTextAndRefusesReadOnlyCells) {
  struct Case {
    const char* name;
    UINT keys;
    bool readOnlyTarget;
    std::vector<std::string> source, target;
  };
  const std::vector<std::string> empty = {"", "", "", ""}, untouched = {"r4c3", "r4c4", "r5c3", "r5c4"};
  // A plain drag empties the source and fills the target; with Ctrl both keep the texts; when the
  // target's top-left cell is read-only nothing changes.
  const Case cases[] = {
      {"plain drag moves", 0, false, empty, kSource},
      {"Ctrl drag copies", MK_CONTROL, false, kSource, kSource},
      {"read-only target refused", 0, true, kSource, {"r4c3", "r4c4", "r5c3", "r5c4"}},
  };
  for (const Case& c : cases) {
    CGridCtrl* g = MakeDragGrid();
    if (c.readOnlyTarget) g->SetItemState(4, 3, GVIS_READONLY);
    Drag(g, {At(g, WM_MOUSEMOVE, MK_LBUTTON | c.keys, 4, 3), At(g, WM_LBUTTONUP, c.keys, 4, 3)});
    EXPECT_EQ(Block(1, 1), c.source) << c.name;
    EXPECT_EQ(Block(4, 3), c.target) << c.name;
    EXPECT_EQ(g->GetMouseMode(), CGridCtrl::MOUSE_NOTHING) << c.name;
    // The drop highlight is gone from the target once the drag is over, whatever the outcome.
    EXPECT_EQ(g->GetItemState(4, 3) & GVIS_DROPHILITED, 0u) << c.name;
    ASSERT_GE(owner.Count(GVN_BEGINDRAG), 1) << c.name;
    // The first GVN_BEGINDRAG reports the pressed cell (1,1).
    auto it = std::find(owner.codes.begin(), owner.codes.end(), GVN_BEGINDRAG);
    EXPECT_EQ(owner.cells[static_cast<size_t>(it - owner.codes.begin())], std::make_pair(1, 1)) << c.name;
  }
}

TEST_F(GridDragTest, DropOnAnOverlappingRangeKeepsThePastedCells) {
  CGridCtrl* g = MakeDragGrid();
  // Drops the block (1,1)-(2,2) on (2,2), so source and target share cell (2,2).
  Drag(g, {At(g, WM_MOUSEMOVE, MK_LBUTTON, 2, 2), At(g, WM_LBUTTONUP, 0, 2, 2)});
  // The moved texts win over the clearing of the source: (2,2) ends up holding "r1c1".
  EXPECT_EQ(Block(2, 2), kSource);
  EXPECT_EQ(Text(1, 1), "");
  EXPECT_EQ(Text(1, 2), "");
  EXPECT_EQ(Text(2, 1), "");
}

TEST_F(GridDragTest, EscapeOrALostCaptureCancelsAndAnUnregisteredGridTakesNoDrop) {
  HWND thief = MakeCaptureThief();
  ASSERT_NE(thief, nullptr);
  struct Case {
    const char* name;
    bool escape, steal, revoke;
  };
  const Case cases[] = {{"Escape", true, false, false},
                        {"capture lost", false, true, false},
                        {"target not registered", false, false, true}};
  for (const Case& c : cases) {
    CGridCtrl* g = MakeDragGrid();
    // Revoking the target leaves the grid without a registered drop target.
    if (c.revoke) g->GetDropTarget().Revoke();
    std::vector<MSG> queued = {At(g, WM_MOUSEMOVE, MK_LBUTTON, 4, 3)};
    // An Escape between the move and the release cancels the drag.
    if (c.escape) queued.push_back(MSG{g->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}});
    // Posted to the popup so that it takes the capture while the drag loop runs.
    if (c.steal) queued.push_back(MSG{thief, kCaptureNow, 0, 0, 0, {}});
    queued.push_back(At(g, WM_LBUTTONUP, 0, 4, 3));
    Drag(g, queued);
    // In every case the source block and the target cell keep their texts.
    EXPECT_EQ(Block(1, 1), kSource) << c.name;
    EXPECT_EQ(Text(4, 3), "r4c3") << c.name;
    EXPECT_EQ(g->GetItemState(4, 3) & GVIS_DROPHILITED, 0u) << c.name;
    EXPECT_EQ(g->GetMouseMode(), CGridCtrl::MOUSE_NOTHING) << c.name;
    ::ReleaseCapture();
  }
}

TEST_F(GridDragTest, OnlyOneRegistrationPerTargetAndOnlyForGrids) {
  CGridCtrl* g = MakeGrid(4, 4);
  CGridDropTarget& target = g->GetDropTarget();
  EXPECT_FALSE(target.IsRegistered());  // the grid creates its target but does not register it
  // A target registers only on a grid, so the plain owner window is refused.
  EXPECT_FALSE(target.Register(&owner));
  EXPECT_TRUE(target.Register(g));
  // A second registration of the same target fails.
  EXPECT_FALSE(target.Register(g));
  CGridDropTarget other;
  // Refused while the grid window already has another target registered.
  EXPECT_FALSE(other.Register(g));  // the window has its target
  target.Revoke();
  // After the first target is revoked the window is free for another.
  EXPECT_TRUE(other.Register(g));
  // Drag scrolling answers by the Ctrl key over the grid only.
  EXPECT_EQ(other.OnDragScroll(g, MK_CONTROL, CPoint(5, 5)), static_cast<DROPEFFECT>(DROPEFFECT_COPY));
  EXPECT_EQ(other.OnDragScroll(g, 0, CPoint(5, 5)), static_cast<DROPEFFECT>(DROPEFFECT_MOVE));
  // Over a window that is not a grid no effect is offered.
  EXPECT_EQ(other.OnDragScroll(&owner, 0, CPoint(5, 5)), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
}

TEST_F(GridDragTest, DragImageShowsTheFocusCell) {
  CGridCtrl* g = MakeGrid(4, 4);
  CPoint hot;
  // Without a focus cell there is no drag image.
  EXPECT_EQ(g->CreateDragImage(&hot), nullptr);
  g->SetFocusCell(2, 2);
  std::unique_ptr<CImageList> image(g->CreateDragImage(&hot));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetImageCount(), 1);
  // The hot spot lies at the width and height of the focus cell.
  EXPECT_EQ(hot, CPoint(g->GetColumnWidth(2), g->GetRowHeight(2)));
  EXPECT_TRUE(image->BeginDrag(0, hot));
  EXPECT_TRUE(CImageList::DragEnter(g, CPoint(1, 1)));
  EXPECT_TRUE(CImageList::DragMove(CPoint(2, 2)));
  CImageList::EndDrag();
  // After EndDrag there is no drag image left to move.
  EXPECT_FALSE(CImageList::DragMove(CPoint(3, 3)));
}

TEST_F(GridDragTest, MessagesAfterTheGridIsDestroyedDoNothing) {
  CGridCtrl* g = MakeDragGrid();
  HWND h = g->GetSafeHwnd();
  CPoint p = Center(1, 1);
  // Only the window is destroyed; the grid object remains and the fixture still owns it.
  g->DestroyWindow();
  owner.codes.clear();
  const UINT messages[] = {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONUP,
                           WM_SETCURSOR,   WM_TIMER,     WM_CAPTURECHANGED};
  // After destruction each of these messages, aimed at (1,1) with the left button down, is
  // answered with 0.
  for (UINT m : messages) EXPECT_EQ(::SendMessage(h, m, MK_LBUTTON, MAKELPARAM(p.x, p.y)), 0) << m;
  EXPECT_EQ(::SendMessage(h, WM_COMMAND, ID_EDIT_PASTE, 0), 0);
  ui::PumpMessages();
  // None of the messages sent above produced a notification to the owner.
  EXPECT_TRUE(owner.codes.empty());
  COleDataObject data;
  data.AttachClipboard();
  // Called directly, the drop target offers no effect and refuses the drop on a grid without a
  // window.
  EXPECT_EQ(g->GetDropTarget().OnDragEnter(g, &data, 0, p), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
  EXPECT_FALSE(g->GetDropTarget().OnDrop(g, &data, DROPEFFECT_COPY, p));
  // These handlers are called on the windowless grid directly; the test only checks that they
  // return.
  g->OnBeginDrag();
  g->OnEditCopy();
  g->OnEditPaste();
}

}  // namespace
}  // namespace gridtest
