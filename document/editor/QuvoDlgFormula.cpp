/*
 * Shows the document's formulas in a grid for choosing export and input values. SetLists hands the
 * grid its three lists before DoModal, OnInitDialog fills the grid from them, and OnOK writes the
 * grid back into them, so Cancel leaves all three lists as they were.
 */
#include "document/editor/QuvoDlgFormula.h"

#include "platform/vanq/vanq.h"
#include "resources/EditorIds.h"
#include "resources/FindDialogIds.h"
#include "resources/SuiteResources.h"

CQuvoDlgFormula::CQuvoDlgFormula(CWnd* pParent) : CDialog(IDD_QUVO_FORMULA, pParent) {
  suiteres::RegisterSuiteResources();
}

void CQuvoDlgFormula::SetLists(CFormulaList* formulas, CFormulaGrid::CVariableDefList* exports,
                               CFormulaGrid::CVariableDefList* inputs) {
  m_grid.m_pFormulas = formulas;
  m_grid.m_pExportValues = exports;
  m_grid.m_pInputValues = inputs;
}

void CQuvoDlgFormula::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_QUVO_FORMULA_GRID, m_grid);
}

BOOL CQuvoDlgFormula::OnInitDialog() {
  CDialog::OnInitDialog();
  VANQ_HWNDTranslate(m_hWnd, "Orvan Eingabe", "tragon_i_Quvo", "DlgFormula");
  m_grid.InitGrid();
  // Exchange(FALSE) reads the lists into the grid, so SetLists must have been called before the
  // dialog opens.
  m_grid.Exchange(FALSE);
  m_grid.AutoSizeColumns();
  return TRUE;
}

void CQuvoDlgFormula::OnOK() {
  m_grid.Exchange(TRUE);
  CDialog::OnOK();
}
