// The typed grid's layout (weights, hidden columns, the column-group header), focus entry and Tab between
// controls and grids, the context menu with registered entries and formula variables, row marking, linked
// grids, and the edit part of an editable drop-down list.
#include <algorithm>
#include <cstring>

#include "GridTestSupport.h"
#include "formula/OrvanParser.h"
#include "grid/OrvanGridCtrl.h"

namespace gridtest {
namespace {

std::string S(const CString& s) { return s.GetString(); }

// A typed grid that records the hooks these tests follow.
class CHookGrid : public COrvanGridCtrl {
 public:
  std::vector<std::string> log;
  void OnInitRow(int row) override { log.push_back("init " + std::to_string(row)); }
  void OnCellValueChanged(int row, int col, int type) override {
    log.push_back("changed " + std::to_string(row) + "," + std::to_string(col) + " " + std::to_string(type));
  }
  void OnMenuCommand(int row, int col, int id) override {
    log.push_back("menu " + std::to_string(row) + "," + std::to_string(col) + " " + std::to_string(id));
  }
};

class TypedLayoutTest : public GridTest {
 protected:
  void TearDown() override {
    second.reset();
    GridTest::TearDown();
  }
  // A typed grid of the given size (one fixed row and column) with an edit "before" and a button "After"
  // around it in the tab order.
  // With the header on, the group texts are given before the first layout builds the header's cells.
  CHookGrid* Make(int rows, int cols, CRect rect = CRect(0, 0, 400, 300), bool header = false,
                  const std::vector<const char*>& groups = {}) {
    before.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 410, 100, 430), &owner, 201);
    before.SetWindowText("before");
    auto* g = new CHookGrid;
    grid.reset(g);
    EXPECT_TRUE(g->Create(rect, &owner, 100));
    after.Create("After", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(110, 410, 200, 430), &owner, 202);
    g->EnableColumnGroupHeader(header);
    g->Setup(rows, cols, 1, 1);
    for (int c = 0; c < cols; ++c) g->SetColumnWeight(c, 1);
    for (size_t c = 0; c < groups.size(); ++c) g->SetGroupText(static_cast<int>(c), groups[c]);
    g->AutoSizeColumns();
    return g;
  }
  // A second typed grid after the button in the tab order.
  CHookGrid* MakeSecond(int rows, int cols, LPCTSTR text) {
    second = std::make_unique<CHookGrid>();
    EXPECT_TRUE(second->Create(CRect(410, 0, 630, 200), &owner, 300));
    second->SetWindowText(text);
    second->Setup(rows, cols, 1, 1);
    for (int c = 0; c < cols; ++c) second->SetColumnWeight(c, 1);
    second->AutoSizeColumns();
    return second.get();
  }
  CHookGrid* G() { return static_cast<CHookGrid*>(grid.get()); }
  void RightClickCell(int row, int col) {
    CPoint p = Center(row, col);
    ui::RightClick(grid->GetSafeHwnd(), p.x, p.y);
  }

  CEdit before;
  CButton after;
  std::unique_ptr<CHookGrid> second;
};

TEST_F(TypedLayoutTest, ColumnsTakeTheirWeightsShareOfTheWidthAndTheLastVisibleOneIsStretched) {
  struct Case {
    const char* name;
    int hidden;  // column hidden, -1 none
    std::vector<int> widths;
  };
  const Case cases[] = {
      {"all visible", -1, {200, 100, 200}},
      {"last hidden", 2, {333, 167, 0}},
      {"middle hidden", 1, {250, 0, 250}},
  };
  for (const Case& c : cases) {
    CHookGrid* g = Make(3, 3, CRect(0, 0, 517, 300));  // a 500-pixel client beside the vertical bar
    g->SetColumnWeight(0, 20);
    g->SetColumnWeight(1, 10);
    g->SetColumnWeight(2, 20);
    g->SetColumnWeight(7, 99);  // outside: ignored
    if (c.hidden >= 0) g->SetColumnVisible(c.hidden, FALSE, FALSE);
    g->AutoSizeColumns();
    std::vector<int> widths;
    for (int col = 0; col < 3; ++col) widths.push_back(g->GetColumnWidth(col));
    EXPECT_EQ(widths, c.widths) << c.name;
    EXPECT_FALSE(g->IsColumnVisible(7));
    before.DestroyWindow();
    after.DestroyWindow();
  }
}

TEST_F(TypedLayoutTest, TheColumnGroupHeaderSpansTheColumnsOfEachGroupAboveTheGrid) {
  // Groups "" (column 0), "Lasten" (columns 1 and 2) and "Werte" (column 3), each column 100 wide.
  CHookGrid* g = Make(4, 4, CRect(0, 40, 417, 300), true, {"", "Lasten", "", "Werte"});  // 400-pixel client
  CGridCtrl& header = g->GetColumnGroupHeader();
  ASSERT_TRUE(::IsWindow(header.GetSafeHwnd()));
  EXPECT_EQ(header.GetParent()->GetSafeHwnd(), owner.GetSafeHwnd());
  const int fixed = g->GetFixedRowHeight();
  EXPECT_EQ(g->GetGroupHeaderHeight(), fixed);
  CRect gridRect;
  g->GetWindowRect(&gridRect);
  owner.ScreenToClient(&gridRect);
  EXPECT_EQ(gridRect.top, 40 + fixed + 1);  // moved down below the header
  ASSERT_EQ(header.GetColumnCount(), 3);
  std::vector<std::string> texts;
  std::vector<int> widths;
  for (int c = 0; c < 3; ++c) {
    texts.push_back(S(header.GetItemText(0, c)));
    widths.push_back(header.GetColumnWidth(c));
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"", "Lasten", "Werte"}));
  EXPECT_EQ(widths, (std::vector<int>{100, 200, 100}));  // the last group stretched over the rest
  EXPECT_EQ(header.GetItemFormat(0, 1), 37u);
  CRect headerRect;
  header.GetWindowRect(&headerRect);
  owner.ScreenToClient(&headerRect);
  EXPECT_EQ(headerRect, CRect(0, gridRect.top - fixed - 1, 417, gridRect.top));

  // Laid out again, the header keeps its cells and takes the new group widths.
  g->SetColumnVisible(3, FALSE);
  EXPECT_EQ(header.GetColumnWidth(0), 133);
  EXPECT_EQ(header.GetColumnWidth(1), 267);
  EXPECT_EQ(header.GetColumnWidth(2), 0);
  EXPECT_EQ(S(g->GetGroupText(1)), "Lasten");
  g->SetGroupText(1, "Neu");  // the header keeps its cells: the text goes through SetGroupHeaderText
  g->AutoSizeColumns();
  EXPECT_EQ(S(header.GetItemText(0, 1)), "Lasten");
  g->SetGroupHeaderText(2, "Ergebnisse");
  EXPECT_EQ(S(header.GetItemText(0, 2)), "Ergebnisse");

  // It is shown and hidden with the grid.
  g->ShowWindow(SW_HIDE);
  EXPECT_FALSE(header.IsWindowVisible());
  g->ShowWindow(SW_SHOW);
  EXPECT_TRUE(header.IsWindowVisible());

  // Indexes outside raise the argument exception.
  for (int col : {-1, 4}) {
    bool thrown = false;
    try {
      g->SetGroupText(col, "x");
    } catch (CInvalidArgException* e) {
      thrown = true;
      e->Delete();
    }
    EXPECT_TRUE(thrown) << col;
  }
  bool thrown = false;
  try {
    g->SetGroupHeaderText(3, "x");
  } catch (CInvalidArgException* e) {
    thrown = true;
    e->Delete();
  }
  EXPECT_TRUE(thrown);
}

TEST_F(TypedLayoutTest, WithoutTheHeaderSwitchedOnNoHeaderGridExists) {
  CHookGrid* g = Make(3, 3);
  EXPECT_FALSE(::IsWindow(g->GetColumnGroupHeader().GetSafeHwnd()));
  EXPECT_EQ(g->GetGroupHeaderHeight(), 0);
  CRect r;
  g->GetWindowRect(&r);
  owner.ScreenToClient(&r);
  EXPECT_EQ(r.top, 0);
}

TEST_F(TypedLayoutTest, ASizeChangeEndsAnOpenEditAndKeepsItsText) {
  CHookGrid* g = Make(4, 3);
  g->SetFocusToCell(2, 1);
  ui::KeyPress(VK_F2);
  ASSERT_TRUE(g->IsItemEditing(2, 1));
  g->GetCell(2, 1)->GetEditWnd()->SetWindowText("neu");
  g->MoveWindow(0, 0, 300, 200);
  ui::PumpMessages();
  EXPECT_FALSE(g->IsItemEditing(2, 1));
  EXPECT_EQ(Text(2, 1), "neu");
}

TEST_F(TypedLayoutTest, FocusEntryStartsAtTheFirstOrTheLastEditableCellByWhereTheFocusCameFrom) {
  struct Case {
    const char* name;
    bool fromAfter;   // the focus comes from the control following the grid (Shift+Tab)
    bool startAtEnd;  // SetStartAtEnd before
    CCellID start;
  };
  const Case cases[] = {
      {"from the control before", false, false, CCellID(1, 1)},
      {"Shift+Tab from the following control", true, false, CCellID(3, 2)},
      {"start-at-last flag", false, true, CCellID(3, 2)},
  };
  for (const Case& c : cases) {
    CHookGrid* g = Make(4, 4);
    g->SetCellReadOnly(3, 3, TRUE);  // not editable: the last editable cell is (3, 2)
    (c.fromAfter ? static_cast<CWnd&>(after) : static_cast<CWnd&>(before)).SetFocus();
    g->SetStartAtEnd(c.startAtEnd);
    g->SetFocus();
    ui::PumpMessages();
    EXPECT_EQ(g->GetFocusCell(), c.start) << c.name;
    EXPECT_TRUE(g->IsActive()) << c.name;
    before.DestroyWindow();
    after.DestroyWindow();
  }
}

TEST_F(TypedLayoutTest, TabLeavesTheGridForTheNextControlWithATextAndEntersATypedGridAtItsEnd) {
  CHookGrid* g = Make(3, 3);
  g->SetWindowText("Erstes Raster");
  after.SetWindowText("");  // a control without text is skipped
  CHookGrid* g2 = MakeSecond(3, 3, "Zweites Raster");
  g->SetFocusToCell(2, 2);  // the last editable cell
  g->MarkRow(2);
  ui::KeyPress(VK_TAB);
  EXPECT_EQ(::GetFocus(), g2->GetSafeHwnd());
  EXPECT_EQ(g2->GetFocusCell(), CCellID(1, 1));
  EXPECT_FALSE(g->IsValid(g->GetFocusCell()));
  EXPECT_EQ(g->GetMarkedRow(), -1);
  EXPECT_FALSE(g->IsActive());

  // Shift+Tab on the first cell of the second grid walks back into the first, which starts at its end.
  ui::KeyPress(VK_TAB, MK_SHIFT);
  EXPECT_EQ(::GetFocus(), g->GetSafeHwnd());
  EXPECT_EQ(g->GetFocusCell(), CCellID(2, 2));
  EXPECT_FALSE(g2->IsValid(g2->GetFocusCell()));

  // Inside the grid Tab and Shift+Tab move between the editable cells.
  ui::KeyPress(VK_TAB, MK_SHIFT);
  EXPECT_EQ(g->GetFocusCell(), CCellID(2, 1));
  EXPECT_EQ(::GetFocus(), g->GetSafeHwnd());

  // With the Tab hook off the grid keeps Tab to itself and wraps.
  g->SetFocusToCell(2, 2);
  g->SetTabNavigation(FALSE);
  ui::KeyPress(VK_TAB);
  EXPECT_EQ(::GetFocus(), g->GetSafeHwnd());
}

TEST_F(TypedLayoutTest, LosingTheFocusToAnotherControlDeactivatesTheGridButNotToAnEditField) {
  CHookGrid* g = Make(3, 3);
  g->SetFocusToCell(1, 2);
  g->MarkRow(1);
  ASSERT_TRUE(g->IsActive());
  before.SetFocus();  // an edit control: nothing changes
  EXPECT_TRUE(g->IsActive());
  EXPECT_EQ(g->GetMarkedRow(), 1);
  EXPECT_EQ(g->GetFocusCell(), CCellID(1, 2));
  g->SetFocus();
  after.SetFocus();
  EXPECT_FALSE(g->IsActive());
  EXPECT_EQ(g->GetMarkedRow(), -1);
  EXPECT_FALSE(g->IsValid(g->GetFocusCell()));
}

TEST_F(TypedLayoutTest, ARightClickWithoutMenuEntriesDoesNothingAtAll) {
  CHookGrid* g = Make(4, 4);
  g->SetCellType(2, 2, COrvanGridCtrl::typeInt);  // not a value cell: no variables
  g->AddMenuItem(CCellRange(1, 1, 1, 1), "Nur hier", 9);
  g->SetFocusToCell(1, 1);
  owner.codes.clear();
  RightClickCell(2, 2);
  EXPECT_TRUE(ui::LastTrackedMenu().empty());
  EXPECT_EQ(g->GetFocusCell(), CCellID(1, 1));
  EXPECT_EQ(g->GetMarkedRow(), -1);
  EXPECT_EQ(owner.Count(NM_RCLICK), 0);  // not even the grid's own right-button handling
  EXPECT_EQ(std::count_if(g->log.begin(), g->log.end(), [](const std::string& e) { return e.rfind("menu", 0) == 0; }), 0);
}

TEST_F(TypedLayoutTest, TheRowMenuReachesOnMenuCommandAndNothingChosenLeavesTheRowMarked) {
  CHookGrid* g = Make(4, 4);
  g->SetRowMenu(2);
  ui::PushMenuChoice(3);
  owner.codes.clear();
  RightClickCell(2, 1);
  std::vector<std::string> texts;
  for (const ui::MenuItemView& item : ui::LastTrackedMenu()) texts.push_back(item.text + "=" + std::to_string(item.id));
  EXPECT_EQ(texts, (std::vector<std::string>{"Zeile löschen=1", "Zeile kopieren=2", "Zeile einfügen=3",
                                             "Zeile duplizieren=4", "Leerzeile einfügen=5"}));
  EXPECT_EQ(g->log.back(), "menu 2,1 3");
  EXPECT_EQ(owner.Count(NM_RCLICK), 1);  // the grid's right-button handling ran for the click
  EXPECT_EQ(g->GetMarkedRow(), 2);

  // Called without a right button going down (as the drop-down list does), only the hook runs.
  owner.codes.clear();
  ui::PushMenuChoice(5);
  g->OnRButtonUp(0, Center(3, 2));
  EXPECT_EQ(g->log.back(), "menu 3,2 5");
  EXPECT_EQ(owner.Count(NM_RCLICK), 0);

  // Nothing chosen: no command, the row stays marked.
  size_t logged = g->log.size();
  RightClickCell(1, 1);
  EXPECT_EQ(g->log.size(), logged);
  EXPECT_EQ(g->GetMarkedRow(), 1);
  // Outside the rows and columns of the row menu there is no menu.
  ui::ClearMenuChoices();
  for (CCellID cell : {CCellID(1, 3), CCellID(0, 1)}) {
    RightClickCell(cell.row, cell.col);
    EXPECT_EQ(g->GetMarkedRow(), 1) << cell.row << "," << cell.col;
  }
}

TEST_F(TypedLayoutTest, ChoosingAVariableExtendsOrReplacesTheFormulaOfAValueCell) {
  COrvanParser scope;
  scope.SetVariable("b", "Breite", "m", 2.0);
  scope.SetVariable("Lasten\\q", "Flächenlast", "kN/m2", 5.0);
  struct Case {
    const char* formula;
    const char* result;
  };
  const Case cases[] = {{"2*", "2*b"}, {"3", "b"}, {"(", "(b"}, {"1+", "1+b"}, {"4-", "4-b"}, {"8/", "8/b"},
                        {"a+1", "b"}};
  for (const Case& c : cases) {
    CHookGrid* g = Make(3, 3);
    g->SetCellType(1, 1, COrvanGridCtrl::typeCDouble);
    CDouble value(c.formula);
    value.SetScope(&scope);
    g->SetCellCDouble(1, 1, value);
    g->log.clear();
    ui::PushMenuChoiceByPath("Breite\t(b=2 m)");
    RightClickCell(1, 1);
    EXPECT_EQ(g->log, (std::vector<std::string>{"changed 1,1 7"})) << c.formula;
    // The editor is open on the formula with the caret at its end.
    ASSERT_TRUE(g->IsItemEditing(1, 1)) << c.formula;
    auto* edit = static_cast<CEdit*>(g->GetCell(1, 1)->GetEditWnd());
    CString shown;
    edit->GetWindowText(shown);
    EXPECT_EQ(S(shown), c.result);
    int from = -1, to = -1;
    edit->GetSel(from, to);
    EXPECT_EQ(from, static_cast<int>(strlen(c.result)));
    EXPECT_EQ(to, from);
    ui::KeyPress(VK_ESCAPE);
    CDouble now = g->GetCellCDouble(1, 1);
    EXPECT_EQ(S(now.GetText()), c.result) << c.formula;
    EXPECT_EQ(now.GetScope(), &scope);
    before.DestroyWindow();
    after.DestroyWindow();
  }
}

TEST_F(TypedLayoutTest, VariablesFollowTheRegisteredEntriesWithPathsAsSubmenus) {
  COrvanParser scope;
  scope.SetVariable("b", "Breite", "m", 2.0);
  scope.SetVariable("Lasten\\q", "Flächenlast", "kN/m2", 5.0);
  CHookGrid* g = Make(3, 3);
  g->SetCellType(1, 1, COrvanGridCtrl::typeCDouble);
  g->SetCellCDouble(1, 1, CDouble(1.0, &scope));
  g->AddMenuItem("Kopieren", 7);
  g->AddMenuItem("Separator A", 0);
  g->AddMenuItem("Einfügen", 4);
  g->log.clear();
  ui::PushMenuChoiceByPath("Lasten\\Flächenlast\t(q=5 kN/m2)");
  RightClickCell(1, 1);
  std::vector<ui::MenuItemView> menu = ui::LastTrackedMenu();
  ASSERT_EQ(menu.size(), 6u);
  EXPECT_EQ(menu[0].id, 7u);
  EXPECT_TRUE(menu[1].flags & MF_SEPARATOR);  // "Separator" in the text
  EXPECT_EQ(menu[2].text, "Einfügen");
  EXPECT_TRUE(menu[3].flags & MF_SEPARATOR);  // before the variables
  // Sorted by full name: "Lasten\q" before "b"; ids count on from the highest registered one.
  EXPECT_EQ(menu[4].text, "Lasten");
  ASSERT_EQ(menu[4].children.size(), 1u);
  EXPECT_EQ(menu[4].children[0].text, "Flächenlast\t(q=5 kN/m2)");
  EXPECT_EQ(menu[4].children[0].id, 8u);
  EXPECT_EQ(menu[5].text, "Breite\t(b=2 m)");
  EXPECT_EQ(menu[5].id, 9u);
  EXPECT_EQ(g->log, (std::vector<std::string>{"changed 1,1 7"}));  // not a menu command
  ui::KeyPress(VK_ESCAPE);
  EXPECT_EQ(S(g->GetCellCDouble(1, 1).GetText()), "q");

  // Without registered entries the variables come alone, without a separator.
  g->ClearMenuItems();
  RightClickCell(1, 1);
  menu = ui::LastTrackedMenu();
  ASSERT_EQ(menu.size(), 2u);
  EXPECT_EQ(menu[0].text, "Lasten");
  EXPECT_EQ(menu[1].id, 2u);
}

TEST_F(TypedLayoutTest, MarkRowColoursEachKindOfCellAndPaintsItBack) {
  CHookGrid* g = Make(4, 6);
  g->SetCellReadOnly(1, 2, TRUE);
  g->SetCellType(1, 3, COrvanGridCtrl::typeCheck);
  g->SetCellType(1, 4, COrvanGridCtrl::typeButton);
  g->SetCellType(1, 5, COrvanGridCtrl::typeCheck);
  g->SetCellReadOnly(1, 5, TRUE);  // a disabled check box
  struct Case {
    int col;
    COLORREF marked, after;
  };
  const Case cases[] = {
      {1, RGB(128, 192, 255), RGB(255, 255, 255)},  // editable text
      {2, RGB(120, 160, 200), RGB(224, 224, 224)},  // read-only text
      {3, RGB(128, 192, 255), RGB(224, 224, 224)},  // check box
      {4, CLR_DEFAULT, CLR_DEFAULT},                // button: untouched
      {5, RGB(120, 160, 200), RGB(224, 224, 224)},  // disabled check box
  };
  const COLORREF fixedBefore = g->GetItemBkColour(1, 0);
  g->MarkRow(1);
  EXPECT_EQ(g->GetMarkedRow(), 1);
  for (const Case& c : cases) EXPECT_EQ(g->GetItemBkColour(1, c.col), c.marked) << c.col;
  EXPECT_EQ(g->GetItemBkColour(1, 0), fixedBefore);  // the fixed column stays
  // The painted row shows the colours.
  ui::Rendering pic = ui::RenderWindow(g->GetSafeHwnd());
  for (int col : {1, 2}) {
    CRect r;
    ASSERT_TRUE(g->GetCellRect(1, col, &r));
    EXPECT_EQ(pic.PixelAt(r.right - 2, r.top + 2), cases[col - 1].marked) << col;
  }
  g->MarkRow(0);  // a fixed row: nothing marked
  EXPECT_EQ(g->GetMarkedRow(), -1);
  for (const Case& c : cases) EXPECT_EQ(g->GetItemBkColour(1, c.col), c.after) << c.col;
  EXPECT_EQ(g->GetItemBkColour(0, 1), CLR_DEFAULT);
}

TEST_F(TypedLayoutTest, SelectingACellMarksItsRowOnRequestAndClearsTheLinkedGrids) {
  CHookGrid* g = Make(4, 4);
  CHookGrid* g2 = MakeSecond(4, 3, "Zweites");
  g->AddLinkedGrid(g2);
  g2->SetFocusCell(2, 1);
  g2->MarkRow(2);
  g->SetFocusToCell(1, 1);
  EXPECT_EQ(g->GetMarkedRow(), -1);  // the switches are off
  EXPECT_EQ(g2->GetMarkedRow(), -1);
  EXPECT_FALSE(g2->IsValid(g2->GetFocusCell()));
  EXPECT_EQ(g2->GetItemBkColour(2, 1), RGB(255, 255, 255));
  for (int which = 0; which < 2; ++which) {
    g->SetMarkSelectedRow(which == 0);
    g->SetMarkSelectedRowFlag(which == 1);
    g->SetFocusToCell(3 - which, 2);
    EXPECT_EQ(g->GetMarkedRow(), 3 - which) << which;
    EXPECT_EQ(g->GetItemBkColour(3 - which, 2), RGB(128, 192, 255));
  }
  // Clicking a cell selects it the same way.
  ClickCell(1, 3);
  EXPECT_EQ(g->GetMarkedRow(), 1);
}

TEST_F(TypedLayoutTest, ChangingTheRowCountDropsTheTypedCellsOfRemovedRowsAndInitialisesNewOnes) {
  CHookGrid* g = Make(5, 3);
  EXPECT_EQ(g->log, (std::vector<std::string>{"init 1", "init 2", "init 3", "init 4"}));
  g->SetCellType(3, 1, COrvanGridCtrl::typeCDouble);
  g->SetCellType(4, 2, COrvanGridCtrl::typeInt);
  g->SetCellType(2, 1, COrvanGridCtrl::typeInt);
  g->log.clear();
  ASSERT_TRUE(g->SetRowCount(3));
  EXPECT_TRUE(g->log.empty());
  g->AddRow();
  g->AddRow();
  EXPECT_EQ(g->GetRowCount(), 5);
  EXPECT_EQ(g->log, (std::vector<std::string>{"init 3", "init 4"}));
  EXPECT_EQ(g->GetCellType(3, 1), 0);
  EXPECT_EQ(g->GetCellType(4, 2), 0);
  EXPECT_EQ(g->GetCellType(2, 1), COrvanGridCtrl::typeInt);
  g->RemoveBottomRow();
  EXPECT_EQ(g->GetRowCount(), 4);
}

// ---- The edit part of an editable drop-down list ----

class ComboEditTest : public TypedLayoutTest {
 protected:
  CHookGrid* MakeCombo() {
    CHookGrid* g = Make(4, 4);
    g->SetCellType(1, 1, COrvanGridCtrl::typeCombo);
    CStringArray items;
    items.Add("S235");
    items.Add("S355");
    g->SetComboItems(1, 1, items);
    g->SetComboText(1, 1, "S235");
    g->SetFocusToCell(1, 1);
    return g;
  }
  CEdit* Edit() { return static_cast<CEdit*>(grid->GetCell(1, 1)->GetEditWnd()); }
};

TEST_F(ComboEditTest, TheFirstCharacterPlacesTheCaretOrReplacesTheText) {
  struct Case {
    UINT first;
    const char* text;
    int selFrom, selTo;
  };
  const Case cases[] = {
      {VK_LBUTTON, "S235", 4, 4}, {VK_RETURN, "S235", 4, 4}, {VK_BACK, "S23", 3, 3},
      {VK_HOME, "S235", 0, 4},    {VK_DOWN, "S235", 0, 4},   {'Q', "Q", 1, 1},
  };
  for (const Case& c : cases) {
    CHookGrid* g = MakeCombo();
    g->OnEditCell(1, 1, CPoint(-1, -1), c.first);
    CEdit* edit = Edit();
    ASSERT_NE(edit, nullptr) << c.first;
    EXPECT_TRUE(edit->IsKindOf(RUNTIME_CLASS(CComboEdit)));
    EXPECT_EQ(edit->GetDlgCtrlID(), 1001);
    EXPECT_EQ(::GetFocus(), edit->GetSafeHwnd());
    CString text;
    edit->GetWindowText(text);
    EXPECT_EQ(S(text), c.text) << c.first;
    int from = -1, to = -1;
    edit->GetSel(from, to);
    EXPECT_EQ(from, c.selFrom) << c.first;
    EXPECT_EQ(to, c.selTo) << c.first;
    ui::KeyPress(VK_ESCAPE);
    ui::PumpMessages();
    EXPECT_FALSE(g->IsItemEditing(1, 1));
    EXPECT_EQ(Text(1, 1), "S235");  // Escape restored the text
    before.DestroyWindow();
    after.DestroyWindow();
  }
}

TEST_F(ComboEditTest, ItsKeysAndItsFocusLossEndTheListsEdit) {
  struct Case {
    const char* name;
    UINT key, mods;
    CCellID focusAfter;  // the grid's focus cell afterwards
  };
  const Case cases[] = {
      {"Tab", VK_TAB, 0, CCellID(1, 2)},
      {"Return (counts as Tab)", VK_RETURN, 0, CCellID(1, 2)},
      {"Ctrl+Down", VK_DOWN, MK_CONTROL, CCellID(2, 1)},
      {"Ctrl+PageDown", VK_NEXT, MK_CONTROL, CCellID(3, 1)},
  };
  for (const Case& c : cases) {
    CHookGrid* g = MakeCombo();
    ui::TypeText("x");  // opens the list; the character replaces the text
    ASSERT_TRUE(g->IsItemEditing(1, 1)) << c.name;
    ASSERT_EQ(::GetFocus(), Edit()->GetSafeHwnd());
    ui::TypeText("y");
    ui::KeyPress(c.key, c.mods);
    ui::PumpMessages();
    EXPECT_EQ(Text(1, 1), "xy") << c.name;
    EXPECT_EQ(g->GetFocusCell(), c.focusAfter) << c.name;
    g->EndEditing();
    ui::PumpMessages();
    before.DestroyWindow();
    after.DestroyWindow();
  }
  // Plain arrows stay in the edit part; losing the focus ends the edit with the typed text.
  CHookGrid* g = MakeCombo();
  ui::TypeText("z");
  ui::KeyPress(VK_LEFT);
  EXPECT_TRUE(g->IsItemEditing(1, 1));
  after.SetFocus();
  ui::PumpMessages();
  EXPECT_FALSE(g->IsItemEditing(1, 1));
  EXPECT_EQ(Text(1, 1), "z");
}

}  // namespace
}  // namespace gridtest
