/*
 * Shows the older check's messages in the shared dialog template. SetMessages turns each text into
 * a message with the error icon, and OnInitDialog builds the tree from them with 16-pixel icons,
 * so SetMessages has to be called before DoModal.
 */
#include "framework/PlausibilitaetDlg.h"

#include "env/TreePaths.h"
#include "resources/PlausibilityIds.h"
#include "resources/SuiteResources.h"

CPlausibilitaetDlg::CPlausibilitaetDlg(CWnd* pParent) : CDialog(IDD_PLAUSIBILITY, pParent) {
  suiteres::RegisterSuiteResources();
}

void CPlausibilitaetDlg::SetMessages(const CStringArray& texts) {
  m_messages.clear();
  for (INT_PTR i = 0; i < texts.GetSize(); ++i) m_messages.push_back({texts[i], 0});
}

void CPlausibilitaetDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PLAU_TREE, m_tree);
}

BOOL CPlausibilitaetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  HTREEITEM last = nullptr;
  FillPlausibilityTree(m_tree, m_images, 16, m_messages, nullptr, &last);
  // Only the last message is scrolled into view; no item is selected.
  if (last) m_tree.EnsureVisible(last);
  RedrawTree(&m_tree);
  // The jump and "Berechnung starten" belong to the newer check; here they would have nothing to do.
  if (CWnd* jump = GetDlgItem(IDC_PLAU_JUMP)) jump->ShowWindow(SW_HIDE);
  if (CWnd* calculate = GetDlgItem(IDC_PLAU_CALCULATE)) calculate->ShowWindow(SW_HIDE);
  UpdateData(FALSE);
  return TRUE;
}
