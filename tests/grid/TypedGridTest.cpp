// The typed grid: cell types and typed values (numbers with factors, values with formulas in a scope), Tab
// through the editable cells and on to the next control, the context menu's entries, and the cell types'
// rendering.
#include "GridTestSupport.h"
#include "formula/FormulaEngine.h"
#include "tests/support/EngineEnvironment.h"
#include "formula/OrvanParser.h"
#include "grid/OrvanGridCtrl.h"

namespace gridtest {
namespace {

// The formula engine runs for the whole test process.
testing::Environment* const g_environment = AddEngineEnvironment<FormulaEngineStartup, FormulaEngineShutdown>();

// A typed grid that records its hooks.
class CLogGrid : public COrvanGridCtrl {
 public:
  std::vector<std::string> log;
  void OnCellValueChanged(int row, int col, int type) override {
    log.push_back("changed " + std::to_string(row) + "," + std::to_string(col) + " " + std::to_string(type));
  }
  void OnMenuCommand(int row, int col, int id) override {
    log.push_back("menu " + std::to_string(row) + "," + std::to_string(col) + " " + std::to_string(id));
  }
  void OnCheckChanged(int row, int col) override {
    log.push_back("check " + std::to_string(row) + "," + std::to_string(col));
  }
  void OnButtonClicked(int row, int col) override {
    log.push_back("button " + std::to_string(row) + "," + std::to_string(col));
  }
};

class TypedGridTest : public GridTest {
 protected:
  // Builds the window order around the grid: an edit created before it and a push button created
  // after it, so the Tab test has a control on each side. The grid then gets every column at
  // weight 1 and every row at 22 pixels.
  CLogGrid* MakeTyped(int rows, int cols) {
    before.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 310, 100, 330), &owner, 201);
    before.SetWindowText("before");
    auto* g = new CLogGrid;
    // The fixture's grid member takes ownership and destroys the grid; g stays a typed pointer so
    // the test can read the log and call the typed grid's own methods.
    grid.reset(g);
    EXPECT_TRUE(g->Create(CRect(0, 0, 400, 300), &owner, 100));
    after.Create("After", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(110, 310, 200, 330), &owner, 202);
    g->Setup(rows, cols, 1, 1);
    // Every column is given weight 1 before AutoSizeColumns, so the columns share the width
    // equally; tests that need other weights set them afterwards and lay out again.
    for (int c = 0; c < cols; ++c) g->SetColumnWeight(c, 1);
    g->AutoSizeColumns();
    // The layout test relies on this 22: after ShowRow hides row 1 and shows it again, the row
    // must come back at exactly this height.
    for (int r = 0; r < rows; ++r) g->SetRowHeight(r, 22);
    return g;
  }
  CEdit before;
  CButton after;
};

// The factor scales between the stored and the shown value. 0.25 is shown as 0.25 x 100 = 25,
// printed by "%.1lf" as "25.0". Typed text is divided back by the factor: "12,5" is read with the
// comma as decimal point, giving 12.5 / 100 = 0.125.
TEST_F(TypedGridTest, NumberCellsShowValueTimesFactorAndReadTypedTextBack) {
  CLogGrid* g = MakeTyped(4, 4);
  EXPECT_EQ(g->SetCellType(1, 1, COrvanGridCtrl::typeDouble), COrvanGridCtrl::typeDouble);
  g->SetCellFormat(1, 1, "%lf", "%.1lf", 100.0);
  g->SetCellDouble(1, 1, 0.25);
  EXPECT_EQ(Text(1, 1), "25.0");
  EXPECT_DOUBLE_EQ(g->GetCellDouble(1, 1), 0.25);
  g->SetFocusToCell(1, 1);
  ui::KeyPress(VK_F2);
  CString shown;
  ASSERT_TRUE(g->IsItemEditing(1, 1));
  g->GetCell(1, 1)->GetEditWnd()->GetWindowText(shown);
  // The edit box shows the scaled value without the one decimal place that the display format
  // adds.
  EXPECT_EQ(std::string(shown.GetString()), "25");  // the plain number to edit
  g->GetCell(1, 1)->GetEditWnd()->SetWindowText("12,5");
  ui::KeyPress(VK_RETURN);
  EXPECT_EQ(Text(1, 1), "12.5");
  EXPECT_DOUBLE_EQ(g->GetCellDouble(1, 1), 0.125);
  // Committing the edit with Return reports the cell's row, column and type through
  // OnCellValueChanged; the search finds that line anywhere in the log.
  EXPECT_NE(std::find(g->log.begin(), g->log.end(), "changed 1,1 2"), g->log.end());
  ui::KeyPress(VK_ESCAPE);

  EXPECT_EQ(g->SetCellType(2, 1, COrvanGridCtrl::typeInt), COrvanGridCtrl::typeInt);
  g->SetCellInt(2, 1, -42);
  EXPECT_EQ(Text(2, 1), "-42");
  EXPECT_EQ(g->GetCellInt(2, 1), -42);
  // Once a cell is typed, its value lives in the typed field, so GetCellText answers empty.
  // Setting the type back to text returns 0 and leaves the formatted "-42" as the plain text.
  EXPECT_EQ(std::string(g->GetCellText(2, 1).GetString()), "");  // typed cells have no plain text
  EXPECT_EQ(g->SetCellType(2, 1, COrvanGridCtrl::typeText), 0);
  EXPECT_EQ(g->GetCellType(2, 1), 0);
  EXPECT_EQ(std::string(g->GetCellText(2, 1).GetString()), "-42");
}

// A value cell keeps the formula text together with the scope it was typed in. The scope variable
// b = 2 gives 3*b = 6, printed with the unit by "%.2lf m". Changing b to 4 in the same scope makes
// the next read of the cell answer 12 without any edit, so the value is evaluated from the scope
// when it is read.
TEST_F(TypedGridTest, ValueCellsKeepFormulasEvaluatedInTheirScope) {
  CLogGrid* g = MakeTyped(4, 4);
  COrvanParser scope;
  scope.SetVariable("b", "Breite", "m", 2.0);
  g->SetCellType(1, 2, COrvanGridCtrl::typeCDouble);
  g->SetCellFormat(1, 2, "%lf", "%.2lf m", 1.0);
  g->SetCellCDouble(1, 2, CDouble(1.5, &scope));
  EXPECT_EQ(Text(1, 2), "1.50 m");
  EXPECT_FALSE(g->GetCell(1, 2)->GetFont()->lfUnderline);
  // The user types a formula: its value shows with the unit, underlined; the formula stays in the value.
  g->SetFocusToCell(1, 2);
  ui::KeyPress(VK_F2);
  ASSERT_TRUE(g->IsItemEditing(1, 2));
  g->GetCell(1, 2)->GetEditWnd()->SetWindowText("3*b");
  // The edit ends by the grid taking the focus rather than by Return; pumping the messages lets
  // that focus change commit the typed formula before the checks run.
  g->SetFocus();
  ui::PumpMessages();
  EXPECT_EQ(Text(1, 2), "6.00 m");
  CDouble v = g->GetCellCDouble(1, 2);
  EXPECT_FALSE(v.IsConstant());
  EXPECT_EQ(std::string(v.GetFormula().GetString()), "3*b");
  EXPECT_TRUE(g->GetCell(1, 2)->GetFont()->lfUnderline);
  scope.SetVariable("b", "Breite", "m", 4.0);
  EXPECT_DOUBLE_EQ(g->GetCellCDouble(1, 2).GetValue(), 12.0);
  // Editing it again shows the formula.
  ui::KeyPress(VK_F2);
  CString shown;
  g->GetCell(1, 2)->GetEditWnd()->GetWindowText(shown);
  EXPECT_EQ(std::string(shown.GetString()), "3*b");
  ui::KeyPress(VK_ESCAPE);
}

TEST_F(TypedGridTest, CheckComboAndButtonCellsAnswerTheirTypesAndNeutralValuesOtherwise) {
  CLogGrid* g = MakeTyped(5, 4);
  g->SetCellType(1, 1, COrvanGridCtrl::typeCheck);
  g->SetCellType(1, 2, COrvanGridCtrl::typeComboList);
  g->SetCellType(1, 3, COrvanGridCtrl::typeButton);
  CStringArray items;
  items.Add("S235");
  items.Add("S355");
  items.Add("S235");
  g->SetComboItems(1, 2, items);
  // SetCheck answers the previous state, which is unchecked for a new check cell. The new check
  // cell starts with the grey background 224,224,224.
  EXPECT_FALSE(g->SetCheck(1, 1, TRUE));
  EXPECT_TRUE(g->GetCheck(1, 1));
  EXPECT_EQ(g->GetItemBkColour(1, 1), RGB(224, 224, 224));
  g->SetItemBkColour(1, 1, RGB(1, 2, 3));
  g->SetCellType(1, 1, COrvanGridCtrl::typeCheck);  // the same class again keeps the background
  EXPECT_EQ(g->GetItemBkColour(1, 1), RGB(1, 2, 3));
  // SetComboIndex answers -1 here. GetComboIndex answers 2 and not 0, because "S235" stands at
  // both index 0 and index 2.
  EXPECT_EQ(g->SetComboIndex(1, 2, 0), -1);
  EXPECT_EQ(g->GetComboIndex(1, 2), 2);  // the text stands twice: the later index
  // With 3 items, the valid indices are 0 to 2. Index 3 is ignored, so the text stays "S235".
  g->SetComboIndex(1, 2, 3);             // the item count: nothing changes
  EXPECT_EQ(std::string(g->GetComboText(1, 2).GetString()), "S235");
  // Index -1 clears the combo text.
  g->SetComboIndex(1, 2, -1);
  EXPECT_EQ(std::string(g->GetComboText(1, 2).GetString()), "");
  g->SetButtonText(1, 3, "...");
  EXPECT_EQ(std::string(g->GetButtonText(1, 3).GetString()), "...");
  // Other types answer neutral values.
  EXPECT_FALSE(g->GetCheck(1, 3));
  EXPECT_EQ(g->GetComboIndex(1, 1), -1);
  EXPECT_DOUBLE_EQ(g->GetCellDouble(1, 2), 0.0);
  // Space toggles the focus check cell; a disabled one stays.
  g->SetFocusToCell(1, 1);
  ui::KeyPress(VK_SPACE);
  EXPECT_FALSE(g->GetCheck(1, 1));
  // Making the cell read-only blocks the Space toggle. It also blocks WriteCheck and ReadCheck
  // when their last argument is TRUE: the check stays off and var keeps its 7.
  g->SetCellReadOnly(1, 1, TRUE);
  ui::KeyPress(VK_SPACE);
  EXPECT_FALSE(g->GetCheck(1, 1));
  int var = 7;
  g->WriteCheck(1, 1, 1, TRUE);
  EXPECT_FALSE(g->GetCheck(1, 1));
  g->ReadCheck(1, 1, var, TRUE);
  EXPECT_EQ(var, 7);
  // The log has only one entry, from the first Space press. SetCheck and WriteCheck change the
  // check without calling OnCheckChanged.
  EXPECT_EQ(g->log, (std::vector<std::string>{"check 1,1"}));
}

TEST_F(TypedGridTest, ExchangeRespectsEditabilityAndChangeTestsUseTheCellsType) {
  CLogGrid* g = MakeTyped(4, 4);
  g->SetCellType(1, 1, COrvanGridCtrl::typeDouble);
  g->SetCellDouble(1, 1, 2.5);
  g->SetCellReadOnly(1, 1, TRUE);
  double d = 9.0;
  // With TRUE as last argument, the read honours the read-only state; with FALSE it reads 2.5
  // anyway.
  g->ReadDouble(1, 1, d, TRUE);
  EXPECT_DOUBLE_EQ(d, 9.0);  // a read-only cell leaves the variable alone
  g->ReadDouble(1, 1, d, FALSE);
  EXPECT_DOUBLE_EQ(d, 2.5);
  g->SetCellText(2, 1, "alt");
  g->SetCellReadOnly(2, 1, TRUE);
  g->WriteText(2, 1, "neu", TRUE);
  EXPECT_EQ(Text(2, 1), "");  // a read-only text cell is emptied
  g->SetCellType(3, 1, COrvanGridCtrl::typeComboList);
  CStringArray items;
  items.Add("a");
  items.Add("b");
  g->SetComboItems(3, 1, items);
  // For a combo cell, IntValueDiffers compares against the selected index, here 1.
  g->WriteComboIndex(3, 1, 1);
  EXPECT_FALSE(g->IntValueDiffers(3, 1, 1));
  EXPECT_TRUE(g->IntValueDiffers(3, 1, 0));
  g->SetCellText(1, 2, "x");
  EXPECT_FALSE(g->TextValueDiffers(1, 2, "x"));
  EXPECT_TRUE(g->TextValueDiffers(1, 2, "y"));
  g->SetCellReadOnly(1, 2, TRUE);
  // With TRUE, a read-only cell never counts as differing, even though "x" and "y" differ.
  EXPECT_FALSE(g->TextValueDiffers(1, 2, "y", TRUE));
  g->SetCellType(2, 2, COrvanGridCtrl::typeCDouble);
  g->SetCellCDouble(2, 2, CDouble(4.0));
  EXPECT_FALSE(g->CDoubleValueDiffers(2, 2, CDouble(4.0)));
  EXPECT_TRUE(g->CDoubleValueDiffers(2, 2, CDouble(5.0)));
  // Disabling the grid greys untyped cells with background 224 and text 128. Typed cells do not
  // get GVIS_READONLY set.
  g->EnableGrid(FALSE);
  EXPECT_EQ(g->GetItemBkColour(1, 3), RGB(224, 224, 224));  // an untyped cell greys
  EXPECT_EQ(g->GetItemFgColour(1, 3), RGB(128, 128, 128));
  EXPECT_EQ(g->GetItemState(2, 2) & GVIS_READONLY, 0u);  // a typed cell keeps its state
}

TEST_F(TypedGridTest, ClicksToggleACheckBoxOnlyInsideItsBoxAndPressButtons) {
  CLogGrid* g = MakeTyped(4, 4);
  g->SetCellType(1, 1, COrvanGridCtrl::typeCheck);
  g->SetCellType(2, 1, COrvanGridCtrl::typeButton);
  g->SetButtonText(2, 1, "Go");
  // The check box placement is only known after a paint, so the cell is rendered before it is
  // asked for GetCheckPlacement.
  ui::RenderWindow(g->GetSafeHwnd());  // the cells learn where they are drawn
  auto* check = static_cast<CGridCellCheck*>(g->GetCell(1, 1));
  CRect box = check->GetCheckPlacement();
  CRect cell;
  g->GetCellRect(1, 1, &cell);
  ::SendMessage(g->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.left + 1, cell.bottom - 1));
  ::SendMessage(g->GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(cell.left + 1, cell.bottom - 1));
  EXPECT_FALSE(g->GetCheck(1, 1));
  CPoint in = box.CenterPoint();
  ::SendMessage(g->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(in.x, in.y));
  ::SendMessage(g->GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(in.x, in.y));
  EXPECT_TRUE(g->GetCheck(1, 1));
  // A click on the button cell reports through OnButtonClicked. The log's two entries show that
  // each click reached its hook exactly once.
  ClickCell(2, 1);
  EXPECT_EQ(g->log, (std::vector<std::string>{"check 1,1", "button 2,1"}));
}

TEST_F(TypedGridTest, TabRunsThroughTheEditableCellsAndOnToTheNextControl) {
  CLogGrid* g = MakeTyped(3, 4);
  g->SetCellReadOnly(1, 2, TRUE);
  before.SetFocus();
  ui::KeyPress(VK_TAB);  // the dialog manager is not involved: the grid takes the focus from here
  g->SetFocus();
  ui::PumpMessages();
  // The first focus cell is 1,1, the first cell after the fixed row 0 and fixed column 0.
  EXPECT_EQ(g->GetFocusCell(), CCellID(1, 1));
  std::vector<CCellID> path;
  // The loop stops early if the focus leaves the grid. It expects four moves along the row, then
  // wrapping to the next row. The path skips the read-only cell 1,2 and the fixed column 0.
  for (int i = 0; i < 4; ++i) {
    ui::KeyPress(VK_TAB);
    if (::GetFocus() != g->GetSafeHwnd()) break;
    path.push_back(g->GetFocusCell());
  }
  EXPECT_EQ(path, (std::vector<CCellID>{CCellID(1, 3), CCellID(2, 1), CCellID(2, 2), CCellID(2, 3)}));
  ui::KeyPress(VK_TAB);  // from the last editable cell on to the button
  EXPECT_EQ(::GetFocus(), after.GetSafeHwnd());
  // Leaving the grid by Tab also clears its focus cell.
  EXPECT_FALSE(g->IsValid(g->GetFocusCell()));
}

TEST_F(TypedGridTest, TheContextMenuOffersTheEntriesRegisteredForTheCell) {
  CLogGrid* g = MakeTyped(4, 4);
  // This entry belongs only to rows 1 to 3 of column 1; the entry without a range is offered in
  // every cell.
  g->AddMenuItem(CCellRange(1, 1, 3, 1), "Zeile einfügen", 501);
  g->AddMenuItem("Alles löschen", 502);
  // Each queued choice is what the next tracked menu returns. The grid hands that id to
  // OnMenuCommand together with the cell that was right-clicked.
  ui::PushMenuChoice(501);
  CPoint p = Center(2, 1);
  ui::RightClick(g->GetSafeHwnd(), p.x, p.y);
  std::vector<ui::MenuItemView> shown = ui::LastTrackedMenu();
  // In cell 2,1 both entries show, with the range entry first. In cell 2,2 only the general entry
  // shows.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "Zeile einfügen");
  EXPECT_EQ(shown[1].id, 502u);
  p = Center(2, 2);
  ui::PushMenuChoice(502);
  ui::RightClick(g->GetSafeHwnd(), p.x, p.y);
  ASSERT_EQ(ui::LastTrackedMenu().size(), 1u);
  EXPECT_EQ(g->log, (std::vector<std::string>{"menu 2,1 501", "menu 2,2 502"}));
}

TEST_F(TypedGridTest, LayoutByWeightsFillsTheWidthAndHiddenColumnsTakeNone) {
  CLogGrid* g = MakeTyped(3, 4);
  g->SetColumnWeight(0, 1);
  g->SetColumnWeight(1, 2);
  g->SetColumnWeight(2, 1);
  g->SetColumnWeight(3, 0);
  g->SetColumnVisible(2, FALSE);
  CRect client;
  g->GetClientRect(&client);
  // The vertical bar stays, disabled, when nothing scrolls: 400 pixels less the bar.
  ASSERT_EQ(client.Width(), 383);
  EXPECT_EQ(g->GetColumnWidth(2), 0);
  // The hidden column 2 is left out of the sum, so the weights 1, 2 and 0 add up to 3.
  EXPECT_EQ(g->GetColumnWidth(0), 128);  // 1 x 383 / 3, rounded
  EXPECT_EQ(g->GetColumnWidth(1), 255);  // 2 x 383 / 3, rounded
  EXPECT_EQ(g->GetColumnWidth(3), 1);    // the last visible column, not stretched: the rounding filled the width
  // 128 + 255 + 1 = 384, one pixel more than the client width because of rounding.
  EXPECT_GE(g->GetTotalWidth(), client.Width());
  g->SetColumnWeight(0, 0);
  g->SetColumnWeight(1, 0);
  g->AutoSizeColumns();  // weights summing to 0 leave the width to the last column
  EXPECT_EQ(g->GetTotalWidth(), client.Width());
  EXPECT_EQ(g->GetColumnWidth(3), client.Width());
  // The base grid's sizing by content stays reachable; hidden columns stay hidden.
  g->SetCellText(1, 3, "a rather long text in the cell");
  // The base class's AutoSizeColumns is called explicitly, bypassing the weight layout. It sizes
  // column 3 to its text, which is wider than 100 but narrower than the client.
  g->CGridCtrl::AutoSizeColumns(GVS_BOTH);
  EXPECT_GT(g->GetColumnWidth(3), 100);
  EXPECT_LT(g->GetColumnWidth(3), client.Width());
  EXPECT_EQ(g->GetColumnWidth(1), 0);  // weight 0 left it hidden
  EXPECT_EQ(g->GetColumnWidth(2), 0);
  g->ShowRow(1, FALSE);
  EXPECT_EQ(g->GetRowHeight(1), 0);
  g->ShowRow(1, TRUE);
  EXPECT_EQ(g->GetRowHeight(1), 22);
}

TEST_F(TypedGridTest, TheRenderedTypedGridShowsEveryCellType) {
  CLogGrid* g = MakeTyped(7, 3);
  COrvanParser scope;
  scope.SetVariable("h", "", "m", 0.5);
  g->SetHeaderText(0, 1, "Wert");
  g->SetHeaderText(0, 2, "Art");
  struct Row { int type; const char* name; };
  // Each row pairs a type number with the name written beside it in column 2. The values set below
  // use the setter that matches that row's name.
  const Row rows[] = {{0, "Text"}, {2, "Zahl"}, {3, "Prüfen"}, {5, "Liste"}, {6, "Knopf"}, {7, "Formel"}};
  for (int i = 0; i < 6; ++i) {
    g->SetCellText(i + 1, 2, rows[i].name);
    g->SetCellType(i + 1, 1, rows[i].type);
  }
  g->SetCellText(1, 1, "frei");
  g->SetCellDouble(2, 1, 2.5);
  g->SetCheck(3, 1, TRUE);
  CStringArray items;
  items.Add("S355");
  g->SetComboItems(4, 1, items);
  g->SetComboIndex(4, 1, 0);
  g->SetButtonText(5, 1, "...");
  g->SetCellFormat(6, 1, "%lf", "%.2lf m", 1.0);
  CDouble f("2*h");
  f.SetScope(&scope);
  g->SetCellCDouble(6, 1, f);
  g->SetFocusToCell(2, 1);
  g->SetDoubleBuffering(FALSE);
  ui::Rendering pic = ui::RenderWindow(g->GetSafeHwnd());
  ASSERT_TRUE(ui::SavePng(pic, std::string(GRID_ARTIFACT_DIR) + "/typed_grid.png"));
  // "2.5" appears with no format set on its cell. "1.00 m" is 2*h with h = 0.5, printed through
  // "%.2lf m".
  for (const char* text : {"Wert", "frei", "2.5", "S355", "...", "1.00 m", "Prüfen"}) {
    const ui::Primitive* t = pic.FindText(text);
    ASSERT_NE(t, nullptr) << text;
  }
  int row = 0;
  // rowsOf is indexed by a running counter, in the same order as the texts. Each text must start
  // inside column 1 of its row: its left edge plus one pixel, at mid-height, lies in that cell's
  // rectangle.
  for (const char* text : {"frei", "2.5", "S355", "...", "1.00 m"}) {
    const int rowsOf[] = {1, 2, 4, 5, 6};
    CRect cell;
    ASSERT_TRUE(g->GetCellRect(rowsOf[row++], 1, &cell));
    const ui::Primitive* t = pic.FindText(text);
    EXPECT_TRUE(cell.PtInRect(CPoint(t->bounds.left + 1, (t->bounds.top + t->bounds.bottom) / 2))) << text;
  }
  // The formula value is drawn with a named font face.
  EXPECT_EQ(pic.FindText("1.00 m")->face.empty(), false);
  // The check box is drawn checked; the focus cell is framed.
  CRect focus;
  g->GetCellRect(2, 1, &focus);
  // One pixel inside the left edge of the focus cell 2,1, at mid-height, must be black, because
  // the focus cell is framed.
  EXPECT_EQ(pic.PixelAt(focus.left + 1, (focus.top + focus.bottom) / 2), RGB(0, 0, 0));
  auto* check = static_cast<CGridCellCheck*>(g->GetCell(3, 1));
  CRect box = check->GetCheckPlacement();
  // This counts the pixels whose red channel is below 100 inside the box, with 3 pixels trimmed
  // from each side. More than 3 such pixels count as a drawn check mark.
  int dark = 0;
  for (int y = box.top + 3; y < box.bottom - 3; ++y)
    for (int x = box.left + 3; x < box.right - 3; ++x) dark += GetRValue(pic.PixelAt(x, y)) < 100;
  EXPECT_GT(dark, 3);  // the check mark
  g->SetCheck(3, 1, FALSE);
  pic = ui::RenderWindow(g->GetSafeHwnd());
  int darkAfter = 0;
  for (int y = box.top + 3; y < box.bottom - 3; ++y)
    for (int x = box.left + 3; x < box.right - 3; ++x) darkAfter += GetRValue(pic.PixelAt(x, y)) < 100;
  // After unchecking and rendering again, the same area must have no dark pixel at all.
  EXPECT_EQ(darkAfter, 0);
}

}  // namespace
}  // namespace gridtest
