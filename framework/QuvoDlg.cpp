#include "framework/QuvoDlg.h"

#include "framework/InterfaceProtocol.h"
#include "resources/EditorIds.h"
#include "resources/MainDialogIds.h"

IMPLEMENT_DYNCREATE(CQuvoDlg, CMainDlgBase)

BEGIN_MESSAGE_MAP(CQuvoDlg, CMainDlgBase)
ON_WM_SIZE()
ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CQuvoDlg::CQuvoDlg() : CMainDlgBase(IDD_QUVO_MAIN) {
  m_data.m_pDlg = this;
  m_subDlg.m_pSubData = &m_data.m_subData;
  m_data.m_subData.m_pEditor = &m_subDlg;
  m_subDlg.m_bRestricted = FALSE;
}

CQuvoDlg::~CQuvoDlg() {
  // The host's id dies with the dialog, so a stale id is refused rather than followed.
  if (m_hostId != 0) UnregisterInterfaceObject(m_hostId);
  // The windows go while every member is alive; then the members: the editor, the data, the layout.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
  m_data.m_subData.m_pEditor = nullptr;
}

BOOL CQuvoDlg::OnInitDialog() {
  CMainDlgBase::OnInitDialog();
  if (m_subDlg.Create(IDD_QUVO_SUBDLG, this)) LayoutEditor();
  return TRUE;
}

BOOL CQuvoDlg::UpdateDataAll(BOOL save) {
  // An editor whose window is gone holds no text: the document part keeps its own rather than an empty one.
  const bool editor = m_subDlg.GetSafeHwnd() != nullptr;
  if (save) {
    UpdateData(TRUE);
    if (editor) m_subDlg.SyncDocument(TRUE);
    return 1;
  }
  if (editor) m_subDlg.SyncDocument(FALSE);
  return UpdateData(FALSE);
}

void CQuvoDlg::OnSize(UINT nType, int cx, int cy) {
  CMainDlgBase::OnSize(nType, cx, cy);
  LayoutEditor();
}

void CQuvoDlg::LayoutEditor() {
  if (m_subDlg.GetSafeHwnd() == nullptr) return;
  if (m_resize.GetCount() == 0) m_resize.Add(m_subDlg.GetSafeHwnd(), 0, 0, 100, 100, 0, 0, 0, 0);
  CRect client;
  GetClientRect(&client);
  m_resize.Resize(client);
}

void CQuvoDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CMainDlgBase::OnShowWindow(bShow, nStatus);
  if (m_subDlg.GetSafeHwnd() != nullptr) m_subDlg.ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}
