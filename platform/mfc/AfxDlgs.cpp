// CFileDialog over the window layer's file dialog: the object takes over the explorer child dialog when it
// is made and turns the frame's notifications into its virtual operations.
#include "platform/mfc/AfxDlgs.h"

#include <cstring>
#include <vector>

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

namespace {

// The dialogs whose DoModal runs, innermost last: the hook gives the child it sees first to the last one.
std::vector<CFileDialog*>& Running() {
  static std::vector<CFileDialog*> running;
  return running;
}

}  // namespace

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : m_ofn{}, m_bOpenFileDialog(bOpenFileDialog) {
  m_pParentWnd = pParentWnd;
  m_ofn.lStructSize = sizeof(m_ofn);
  m_ofn.lpstrFile = m_szFileName;
  m_ofn.nMaxFile = sizeof(m_szFileName);
  m_ofn.lpstrFileTitle = m_szFileTitle;
  m_ofn.nMaxFileTitle = sizeof(m_szFileTitle);
  m_ofn.Flags = dwFlags | OFN_ENABLEHOOK | OFN_EXPLORER;
  m_ofn.lpfnHook = &CFileDialog::HookProc;
  if (lpszDefExt) {
    m_strDefExt = lpszDefExt;
    m_ofn.lpstrDefExt = m_strDefExt;
  }
  if (lpszFileName) {
    strncpy(m_szFileName, lpszFileName, sizeof(m_szFileName) - 1);
    m_szFileName[sizeof(m_szFileName) - 1] = 0;
  }
  if (lpszFilter) {
    m_filter = lpszFilter;
    for (char& c : m_filter)
      if (c == '|') c = '\0';
    // The list ends with an empty text also when the caller left out the final "||".
    if (!m_filter.empty() && m_filter.back() != '\0') m_filter.push_back('\0');
    m_ofn.lpstrFilter = m_filter.c_str();
  }
}

INT_PTR CFileDialog::DoModal() {
  if (m_hWnd) return -1;
  HWND owner = nullptr;
  CWnd::GetSafeOwner(m_pParentWnd, &owner);
  m_ofn.hwndOwner = owner;
  Running().push_back(this);
  const BOOL ok = m_bOpenFileDialog ? ::GetOpenFileName(&m_ofn) : ::GetSaveFileName(&m_ofn);
  Running().pop_back();
  if (m_hWnd && !::IsWindow(m_hWnd)) m_hWnd = nullptr;
  return ok ? IDOK : IDCANCEL;
}

// The hook procedure of every CFileDialog: at WM_INITDIALOG the running object takes the child over (from
// then on the child's messages go through its message map) and initialises.
UINT_PTR CFileDialog::HookProc(HWND hWnd, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG || Running().empty()) return 0;
  CFileDialog* dlg = Running().back();
  if (dlg->m_hWnd || !dlg->SubclassWindow(hWnd)) return 0;
  return static_cast<UINT_PTR>(dlg->OnInitDialog());
}

BOOL CFileDialog::OnInitDialog() { return CDialog::OnInitDialog(); }

BOOL CFileDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* n = reinterpret_cast<const OFNOTIFY*>(lParam);
  if (!n || n->hdr.hwndFrom != ::GetParent(m_hWnd)) return CDialog::OnNotify(wParam, lParam, pResult);
  LRESULT result = 0;
  switch (n->hdr.code) {
    case CDN_INITDONE: OnInitDone(); break;
    case CDN_SELCHANGE: OnFileNameChange(); break;
    case CDN_FOLDERCHANGE: OnFolderChange(); break;
    case CDN_TYPECHANGE: OnTypeChange(); break;
    case CDN_FILEOK:
      result = OnFileNameOK() ? 1 : 0;
      if (m_hWnd) ::SetWindowLongPtr(m_hWnd, DWLP_MSGRESULT, result);
      break;
    default: return CDialog::OnNotify(wParam, lParam, pResult);
  }
  *pResult = result;
  return TRUE;
}

CString CFileDialog::FrameText(UINT message) const {
  if (!m_hWnd || !::IsWindow(m_hWnd)) return CString();
  HWND frame = ::GetParent(m_hWnd);
  const LRESULT need = ::SendMessage(frame, message, 0, 0);
  if (need <= 0) return CString();
  std::vector<char> buf(static_cast<size_t>(need) + 1, 0);
  ::SendMessage(frame, message, static_cast<WPARAM>(buf.size()), reinterpret_cast<LPARAM>(buf.data()));
  return CString(buf.data());
}

CString CFileDialog::GetPathName() const {
  CString running = FrameText(CDM_GETFILEPATH);
  return running.IsEmpty() ? CString(m_ofn.lpstrFile) : running;
}

CString CFileDialog::GetFileName() const {
  const CString path = GetPathName();
  return path.Mid(path.ReverseFind('\\') + 1);
}

CString CFileDialog::GetFileExt() const {
  const CString name = GetFileName();
  const int dot = name.ReverseFind('.');
  return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const {
  const CString name = GetFileName();
  const int dot = name.ReverseFind('.');
  return dot < 0 ? name : name.Left(dot);
}

CString CFileDialog::GetFolderPath() const {
  CString running = FrameText(CDM_GETFOLDERPATH);
  if (!running.IsEmpty()) return running;
  const CString path(m_ofn.lpstrFile);
  const int cut = path.ReverseFind('\\');
  return cut < 0 ? CString() : path.Left(cut < 3 ? cut + 1 : cut);
}

void CFileDialog::SetControlText(int nID, LPCTSTR lpsz) {
  if (m_hWnd) ::SendMessage(::GetParent(m_hWnd), CDM_SETCONTROLTEXT, static_cast<WPARAM>(nID), reinterpret_cast<LPARAM>(lpsz));
}

void CFileDialog::HideControl(int nID) {
  if (m_hWnd) ::SendMessage(::GetParent(m_hWnd), CDM_HIDECONTROL, static_cast<WPARAM>(nID), 0);
}

void CFileDialog::SetDefExt(LPCSTR lpsz) {
  if (m_hWnd) ::SendMessage(::GetParent(m_hWnd), CDM_SETDEFEXT, 0, reinterpret_cast<LPARAM>(lpsz));
}
