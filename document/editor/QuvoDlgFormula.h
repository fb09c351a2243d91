// The formula overview (dialog 11505, "Übersicht Formeln"): every formula of the document in a grid where
// the engineer ticks the export and input values; OK rebuilds both lists of the document part.
#pragma once

#include "document/editor/FormulaGrid.h"
#include "platform/mfc/AfxWin.h"

class CQuvoDlgFormula : public CDialog {
 public:
  explicit CQuvoDlgFormula(CWnd* pParent = nullptr);

  // The formula list and the document part's export and input values, not owned; set before DoModal.
  void SetLists(CFormulaList* formulas, CFormulaGrid::CVariableDefList* exports,
                CFormulaGrid::CVariableDefList* inputs);

  CFormulaGrid& GetGrid() { return m_grid; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CFormulaGrid m_grid;  // control 11556
};
