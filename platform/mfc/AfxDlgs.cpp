// CFileDialog over the window layer's file dialog.
#include "platform/mfc/AfxDlgs.h"

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR, LPCTSTR, DWORD dwFlags, LPCTSTR, CWnd* pParentWnd)
    : m_ofn{}, m_bOpenFileDialog(bOpenFileDialog) {
  m_pParentWnd = pParentWnd;
  m_ofn.lStructSize = sizeof(m_ofn);
  m_ofn.Flags = dwFlags;
}

INT_PTR CFileDialog::DoModal() { return IDCANCEL; }
CString CFileDialog::GetPathName() const { return CString(); }
CString CFileDialog::GetFileName() const { return CString(); }
CString CFileDialog::GetFileExt() const { return CString(); }
CString CFileDialog::GetFileTitle() const { return CString(); }
CString CFileDialog::GetFolderPath() const { return CString(); }
void CFileDialog::SetControlText(int, LPCTSTR) {}
void CFileDialog::HideControl(int) {}
void CFileDialog::SetDefExt(LPCSTR) {}
BOOL CFileDialog::OnInitDialog() { return CDialog::OnInitDialog(); }
BOOL CFileDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return CDialog::OnNotify(wParam, lParam, pResult);
}
UINT_PTR CFileDialog::HookProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
CString CFileDialog::FrameText(UINT) const { return CString(); }
