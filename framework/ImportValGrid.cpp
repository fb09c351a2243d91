/*
 * Keeps the grid rows and m_values in step: each change first runs Exchange(TRUE) to take the
 * edited variable names into m_values, then changes the list, then runs Exchange(FALSE) to rebuild
 * every row from it. Row 0 is the header, so value i sits in row i + 1.
 */
#include "framework/ImportValGrid.h"

#include "platform/vanq/vanq.h"

namespace {

struct ColumnSpec {
  LPCTSTR header;
  int weight;
};
constexpr ColumnSpec kColumns[CImportValGrid::COLUMN_COUNT] = {
    {"Beschreibung", 60}, {"Variable", 20}, {"Wert/Einheit", 20}};

CString Translate(LPCTSTR text) { return VANQ_Translate("Orvan Eingabe", "tragon_i_common", "ImportValGrid", text); }

}  // namespace

void CImportValGrid::InitGrid() {
  Setup(1, COLUMN_COUNT, 1, 0);
  for (int c = 0; c < COLUMN_COUNT; ++c) {
    SetHeaderText(0, c, Translate(kColumns[c].header));
    SetColumnWeight(c, kColumns[c].weight);
  }
}

void CImportValGrid::OnInitRow(int row) {
  for (int c = 0; c < COLUMN_COUNT; ++c) {
    SetTypedCell(row, c, typeText);
    SetCellReadOnly(row, c, c != COL_VARIABLE);
  }
}

void CImportValGrid::Exchange(BOOL save) {
  const int count = static_cast<int>(m_values.GetSize());
  if (save) {
    EndEditing();
    // The GetRowCount bound stops at the rows actually shown; values without a row keep the names
    // they had.
    for (int i = 0; i < count && i + 1 < GetRowCount(); ++i) m_values[i].varName = GetCellText(i + 1, COL_VARIABLE);
    return;
  }
  SetRowCount(1);  // no cell of an earlier value stays
  SetRowCount(count + 1);
  for (int i = 0; i < count; ++i) {
    const CImportData::ImpVal& value = m_values[i];
    CString shown;
    // Two decimals, then the unit: 3.14159 with "kN" shows as "3.14 kN".
    shown.Format("%.2lf %s", value.value, value.unit.GetString());
    SetCellText(i + 1, COL_PATH, value.varPath);
    SetCellText(i + 1, COL_VARIABLE, value.varName);
    SetCellText(i + 1, COL_VALUE, shown);
  }
  ClearMenuItems();
  // The delete item covers rows 1 to count in every column; with no values none is added, so an
  // empty grid offers no delete.
  if (count > 0) AddMenuItem(CCellRange(1, 0, count, COLUMN_COUNT - 1), Translate("Wert löschen"), kDeleteCommand);
  Redraw();
}

void CImportValGrid::AddValue(const CImportData::ImpVal& value) {
  Exchange(TRUE);
  for (INT_PTR i = 0; i < m_values.GetSize(); ++i) {
    if (m_values[i].varPath == value.varPath) {
      m_values[i] = value;
      Exchange(FALSE);
      return;
    }
  }
  m_values.Add(value);
  Exchange(FALSE);
}

void CImportValGrid::RemoveValue(const CImportData::ImpVal& value) {
  Exchange(TRUE);
  // Walking backwards keeps the indexes not yet visited valid while RemoveAt shifts the values
  // behind.
  for (INT_PTR i = m_values.GetSize() - 1; i >= 0; --i)
    if (m_values[i].varPath == value.varPath) m_values.RemoveAt(i);
  Exchange(FALSE);
}

void CImportValGrid::RemoveAllValues() {
  // No Exchange(TRUE) first: names edited in the rows go with the values.
  m_values.RemoveAll();
  Exchange(FALSE);
}

void CImportValGrid::OnMenuCommand(int row, int, int id) {
  // Row 1 stands for m_values[0]; the header row and rows past the list are ignored.
  if (id != kDeleteCommand || row < 1 || row > m_values.GetSize()) return;
  Exchange(TRUE);
  m_values.RemoveAt(row - 1);
  Exchange(FALSE);
  // The dialog is told only after the rows were rebuilt, so it already sees the list without the
  // value.
  if (m_pDlg) m_pDlg->OnGridValueDeleted();
}
