// The property grid: rows bound to the caller's variables, shown and taken back through Exchange.
#include "GridTestSupport.h"
#include "formula/OrvanParser.h"
#include "grid/SimpleGrid.h"

namespace gridtest {
namespace {

TEST_F(GridTest, APropertyGridShowsItsVariablesAndTakesEditedValuesBack) {
  auto* g = new CSimpleGrid;
  grid.reset(g);
  ASSERT_TRUE(g->Create(CRect(0, 0, 400, 300), &owner, 100));
  COrvanParser scope;
  scope.SetVariable("l", "", "m", 3.0);
  CDouble span(0.0, &scope);
  span.SetText("2*l");
  double width = 1.5, thickness = 0.2;
  BOOL fixed = TRUE;
  int grade = 1;
  CStringArray grades;
  grades.Add("S235");
  grades.Add("S355");
  // Each add returns the new row's index in the order the rows were added.
  EXPECT_EQ(g->AddHeaderRow("Querschnitt"), 0);
  EXPECT_EQ(g->AddValueRow("Spannweite", &span, "%.2lf [m]"), 1);
  EXPECT_EQ(g->AddDoubleRow("Breite", &width, "%.2lf [m]", 1.0), 2);
  EXPECT_EQ(g->AddDoubleRow("Dicke", &thickness, "%.1lf [cm]", 100.0), 3);  // its own factor after a value row
  EXPECT_EQ(g->AddCheckRow("Eingespannt", &fixed), 4);
  EXPECT_EQ(g->AddListComboRow("Stahl", &grade, grades), 5);
  g->InitGrid();
  g->Exchange(FALSE);
  // The formula 2*l with l = 3 from the scope gives 6, formatted with "%.2lf [m]".
  EXPECT_EQ(Text(1, 1), "6.00 [m]");
  EXPECT_TRUE(g->GetCell(1, 1)->GetFont()->lfUnderline);
  EXPECT_EQ(Text(2, 1), "1.50 [m]");
  // The factor 100 shows 0.2 as 20.0 [cm].
  EXPECT_EQ(Text(3, 1), "20.0 [cm]");
  EXPECT_TRUE(g->GetCheck(4, 1));
  // Index 1 picks the second entry, S355.
  EXPECT_EQ(Text(5, 1), "S355");
  EXPECT_EQ(g->GetCell(0, 0)->GetFont()->lfWeight, FW_BOLD);
  EXPECT_EQ(Text(0, 1), "");
  EXPECT_FALSE(g->IsCellEditable(0, 1));
  EXPECT_FALSE(g->IsCellEditable(2, 0));  // labels are read-only

  g->SetFocusToCell(2, 1);
  ui::KeyPress(VK_F2);
  ASSERT_TRUE(g->IsItemEditing(2, 1));
  // The comma is read as the decimal point, giving 2.25.
  g->GetCell(2, 1)->GetEditWnd()->SetWindowText("2,25");
  // Taking the focus back to the grid ends the editor and writes its text into the cell before
  // Exchange reads it.
  g->SetFocus();
  ui::PumpMessages();
  g->SetComboIndex(5, 1, 0);
  g->SetCheck(4, 1, FALSE);
  ASSERT_TRUE(g->Exchange(TRUE));
  EXPECT_DOUBLE_EQ(width, 2.25);
  // Thickness was not edited, so it comes back unchanged at 0.2.
  EXPECT_DOUBLE_EQ(thickness, 0.2);
  EXPECT_FALSE(fixed);
  EXPECT_EQ(grade, 0);
  // The span keeps its formula rather than turning into its value.
  EXPECT_FALSE(span.IsConstant());
  EXPECT_EQ(std::string(span.GetFormula().GetString()), "2*l");
}

TEST_F(GridTest, AHorizontalPropertyGridPutsLabelsInRowZero) {
  auto* g = new CSimpleGrid;
  grid.reset(g);
  ASSERT_TRUE(g->Create(CRect(0, 0, 400, 300), &owner, 100));
  CString name = "Träger";
  int count = 3;
  // In horizontal mode, labels go in row 0 and values in row 1, with one column per entry.
  g->SetHorizontal(TRUE);
  g->AddTextRow("Name", &name);
  g->AddIntRow("Anzahl", &count);
  g->InitGrid();
  g->Exchange(FALSE);
  CCellID label, value;
  // Entry 1, "Anzahl", has its label at (0,1) and its value at (1,1); entry 0's value sits in
  // column 0.
  g->GetRowCells(1, label, value);
  EXPECT_EQ(label, CCellID(0, 1));
  EXPECT_EQ(value, CCellID(1, 1));
  EXPECT_EQ(Text(0, 1), "Anzahl");
  EXPECT_EQ(Text(1, 1), "3");
  EXPECT_EQ(Text(1, 0), "Träger");
  g->SetRow(7, "none", nullptr);  // beyond the last row: nothing
  EXPECT_EQ(g->GetRowListCount(), 2);
  g->RemoveAllRows();
  EXPECT_EQ(g->GetRowListCount(), 0);
}

}  // namespace
}  // namespace gridtest
