#include "env/ShortInfoDlg.h"

#include "resources/SuiteResources.h"

BEGIN_MESSAGE_MAP(CShortInfoDlg, CDialog)
  ON_WM_TIMER()
END_MESSAGE_MAP()

CShortInfoDlg::CShortInfoDlg(CWnd* pParent) : CDialog(IDD_SHORTINFO, pParent) { suiteres::RegisterSuiteResources(); }

void CShortInfoDlg::SetText(LPCTSTR text, int milliseconds) {
  m_strText = text;
  m_nDisplayTime = milliseconds;
}

BOOL CShortInfoDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(IDC_SHORTINFO_TEXT, m_strText);
  SetTimer(kTimerId, static_cast<UINT>(m_nDisplayTime > 0 ? m_nDisplayTime : 0), nullptr);
  return FALSE;  // no control gets the focus
}

void CShortInfoDlg::OnTimer(UINT_PTR id) {
  CDialog::OnTimer(id);
  if (id == kTimerId) {
    KillTimer(kTimerId);
    OnOK();
  }
}
