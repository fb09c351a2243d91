#include "document/editor/QuvoDlgInputVal.h"

#include "platform/vanq/vanq.h"
#include "resources/EditorIds.h"
#include "resources/FindDialogIds.h"
#include "resources/SuiteResources.h"

CQuvoDlgInputVal::CQuvoDlgInputVal(CWnd* pParent) : CDialog(IDD_QUVO_INPUTVAL, pParent) {
  suiteres::RegisterSuiteResources();
}

void CQuvoDlgInputVal::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_QUVO_INPUTVAL_GRID, m_grid);
}

BOOL CQuvoDlgInputVal::OnInitDialog() {
  CDialog::OnInitDialog();
  VANQ_HWNDTranslate(m_hWnd, "Orvan Eingabe", "tragon_i_Quvo", "DlgInputVal");
  if (m_pInputValues) {
    for (INT_PTR i = 0; i < m_pInputValues->GetSize(); ++i) {
      CQuvoSubData::CVariableDef& value = m_pInputValues->ElementAt(i);
      CString unit = value.unit;
      if (unit.IsEmpty() && i < static_cast<INT_PTR>(m_formulaUnits.size())) unit = m_formulaUnits[i];
      unit.Replace("%", "%%");  // the unit is text inside the display format
      CString format;
      format.Format("%%.2lf [%s]", unit.GetString());
      // A value without a description is labelled with its variable's name.
      m_grid.AddDoubleRow(value.desc.IsEmpty() ? value.varName : value.desc, &value.val, format, 1.0);
    }
  }
  m_grid.InitGrid();
  m_grid.Exchange(FALSE);
  m_shown.clear();
  for (int i = 0; i < m_grid.GetRowListCount(); ++i) m_shown.emplace_back(m_pInputValues->GetAt(i).val, ValueText(i));
  m_grid.SetColumnWeight(0, 75);
  m_grid.SetColumnWeight(1, 25);
  m_grid.AutoSizeColumns();
  return TRUE;
}

void CQuvoDlgInputVal::OnOK() {
  // The grid reads every value back from its two-decimal text: a value whose text the user left alone keeps
  // its digits.
  if (!m_grid.Exchange(TRUE)) return;
  for (size_t i = 0; i < m_shown.size(); ++i) {
    if (ValueText(static_cast<int>(i)) == m_shown[i].second) m_pInputValues->ElementAt(i).val = m_shown[i].first;
  }
  CDialog::OnOK();
}

CString CQuvoDlgInputVal::ValueText(int index) {
  CCellID label, value;
  m_grid.GetRowCells(index, label, value);
  m_grid.EndEditing();
  return m_grid.GetItemText(value.row, value.col);
}
