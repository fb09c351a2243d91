/*
 * Shows a formula list in a grid, one row per formula below the header row, and writes the ticked
 * rows back into two value lists. Exchange(FALSE) rebuilds every row from the formula list and
 * ticks each row whose name appears in the export or input list. Exchange(TRUE) empties both lists
 * and adds one entry for each tick of a named row. Row r always stands for formula r - 1, and in
 * between OnCheckChanged keeps a row's description and unit editable only while the row is ticked.
 */
#include "document/editor/FormulaGrid.h"

#include "formula/Double.h"
#include "platform/vanq/vanq.h"

namespace {

CString Translate(LPCTSTR text) { return VANQ_Translate("Orvan Eingabe", "tragon_i_Quvo", "FormulaGrid", text); }

struct ColumnSpec {
  LPCTSTR header;
  int weight;
};
// Indexed by the column enum, so the order here must follow COL_DESC to COL_INPUT.
constexpr ColumnSpec kColumns[CFormulaGrid::COLUMN_COUNT] = {
    {"Bezeichnung", 20}, {"Variable", 10}, {"Ausdruck", 20}, {"Ergebnis", 5},
    {"Einheit", 5},      {"Export", 5},    {"Eingabe", 5},
};

// The result text's leading number; 0 when it does not begin with one.
double ResultValue(const CFormula& formula) {
  double value = 0.0;
  return ReadLeadingNumber(formula.result, value) ? value : 0.0;
}

}  // namespace

void CFormulaGrid::InitGrid() {
  Setup(1, COLUMN_COUNT, 1, 0);
  for (int c = 0; c < COLUMN_COUNT; ++c) {
    SetHeaderText(0, c, Translate(kColumns[c].header));
    SetColumnWeight(c, kColumns[c].weight);
  }
}

BOOL CFormulaGrid::RowHasName(int row) const {
  // Row 0 is the header, so row 1 maps to formula 0. Without a list, and for the header or a row
  // past the list's end, the answer is FALSE.
  return m_pFormulas && row >= 1 && row <= m_pFormulas->GetSize() && !m_pFormulas->GetAt(row - 1).name.IsEmpty();
}

void CFormulaGrid::UpdateTextCells(int row) {
  // A row without a name writes no value, so its texts stay read-only whatever its ticks.
  const BOOL ticked = RowHasName(row) && (GetCheck(row, COL_EXPORT) || GetCheck(row, COL_INPUT));
  SetCellReadOnly(row, COL_DESC, !ticked);
  SetCellReadOnly(row, COL_UNIT, !ticked);
}

void CFormulaGrid::TakeFormulaUnit(int row) {
  if (!RowHasName(row) || !(GetCheck(row, COL_EXPORT) || GetCheck(row, COL_INPUT))) return;
  // Only an empty unit is filled, so a unit the user typed is kept.
  if (GetCellText(row, COL_UNIT).IsEmpty()) SetCellText(row, COL_UNIT, m_pFormulas->GetAt(row - 1).unit);
}

void CFormulaGrid::OnCheckChanged(int row, int) {
  TakeFormulaUnit(row);
  UpdateTextCells(row);
  Redraw();
}

void CFormulaGrid::Exchange(BOOL save) {
  const int formulas = m_pFormulas ? static_cast<int>(m_pFormulas->GetSize()) : 0;
  if (save) {
    // With either list missing, nothing is read and both lists keep their old entries.
    if (!m_pExportValues || !m_pInputValues) return;
    // Ends any edit in progress before the cells are read.
    EndEditing();
    m_pExportValues->RemoveAll();
    m_pInputValues->RemoveAll();
    for (int r = 1; r < GetRowCount() && r <= formulas; ++r) {
      if (!RowHasName(r)) continue;
      CQuvoSubData::CVariableDef value;
      value.desc = GetCellText(r, COL_DESC);
      value.varName = GetCellText(r, COL_NAME);
      value.val = ResultValue(m_pFormulas->GetAt(r - 1));  // the number the row shows, unrounded
      value.unit = GetCellText(r, COL_UNIT);
      // A row with both ticks goes into both lists.
      if (GetCheck(r, COL_EXPORT)) m_pExportValues->Add(value);
      if (GetCheck(r, COL_INPUT)) m_pInputValues->Add(value);
    }
    return;
  }
  SetRowCount(1);  // no cell of an earlier filling stays
  SetRowCount(formulas + 1);
  for (int i = 0; i < formulas; ++i) {
    const CFormula& formula = m_pFormulas->GetAt(i);
    const int r = i + 1;
    SetTypedCell(r, COL_NAME, typeText);
    SetTypedCell(r, COL_EXPRESSION, typeText);
    SetTypedCell(r, COL_RESULT, typeDouble);
    for (const int c : {COL_NAME, COL_EXPRESSION, COL_RESULT}) SetCellReadOnly(r, c, TRUE);
    SetCellType(r, COL_EXPORT, typeCheck);
    SetCellType(r, COL_INPUT, typeCheck);
    if (formula.name.IsEmpty()) {
      SetCellReadOnly(r, COL_EXPORT, TRUE);
    } else {
      SetCellText(r, COL_NAME, formula.name);
      // Each list entry with this row's name ticks the column and copies its description and unit.
      // The input list runs second, so for a name found in both lists the input entry's texts win.
      auto tick = [&](const CVariableDefList* values, int col) {
        if (!values) return;
        for (INT_PTR v = 0; v < values->GetSize(); ++v) {
          const CQuvoSubData::CVariableDef& def = values->GetAt(v);
          if (def.varName != formula.name) continue;
          SetCheck(r, col, TRUE);
          SetCellText(r, COL_DESC, def.desc);
          SetCellText(r, COL_UNIT, def.unit);
        }
      };
      tick(m_pExportValues, COL_EXPORT);
      tick(m_pInputValues, COL_INPUT);
      TakeFormulaUnit(r);
    }
    UpdateTextCells(r);
    SetCellText(r, COL_EXPRESSION, formula.expression);
    SetCellDouble(r, COL_RESULT, ResultValue(formula));
  }
  Redraw();
}
