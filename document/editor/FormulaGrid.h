// The grid of the formula overview: one row per formula with its name, expression and result, and the
// ticks that make a named result an export or input value of the document part.
#pragma once

#include "document/FormulaRecord.h"
#include "document/QuvoSubData.h"
#include "grid/OrvanGridCtrl.h"

class CFormulaGrid : public COrvanGridCtrl {
 public:
  using CVariableDefList = CArray<CQuvoSubData::CVariableDef, const CQuvoSubData::CVariableDef&>;

  enum Column : int {
    COL_DESC = 0,        // "Bezeichnung": editable while the row is ticked
    COL_NAME = 1,        // "Variable"
    COL_EXPRESSION = 2,  // "Ausdruck"
    COL_RESULT = 3,      // "Ergebnis": the result text read as a number
    COL_UNIT = 4,        // "Einheit": editable while the row is ticked
    COL_EXPORT = 5,      // "Export"
    COL_INPUT = 6,       // "Eingabe"
    COLUMN_COUNT = 7,
  };

  // The lists, not owned; set before InitGrid.
  CFormulaList* m_pFormulas = nullptr;
  CVariableDefList* m_pExportValues = nullptr;
  CVariableDefList* m_pInputValues = nullptr;

  // One header row, seven columns with translated headers and their weights.
  void InitGrid() override;
  // FALSE: the lists into the rows; TRUE: both value lists rebuilt from the ticked rows. A row without a
  // name is never ticked and never written.
  void Exchange(BOOL save);
  // Description and unit of the row are editable exactly while one of its ticks is set; a ticked row whose
  // unit is empty takes the formula's unit.
  void OnCheckChanged(int row, int col) override;

 private:
  void UpdateTextCells(int row);
  // A ticked row of a named formula whose unit is empty takes the formula's own unit (the engineer can change
  // it afterwards).
  void TakeFormulaUnit(int row);
  BOOL RowHasName(int row) const;
};
