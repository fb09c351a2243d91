/*
 * Base dialog code: records the window size once initialisation has run, switches tabs on either
 * of two kinds of tab control and then calls the hook, and creates a new position file by copying
 * a preset document and opening the copy.
 */
#include "framework/MainDlgBase.h"

#include <cstring>

#include "env/FileSystem.h"
#include "env/Folders.h"
#include "env/OrvanTabCtrl.h"
#include "env/Settings.h"
#include "platform/win/fileapi.h"

IMPLEMENT_DYNCREATE(CMainDlgBase, CDialog)

BEGIN_MESSAGE_MAP(CMainDlgBase, CDialog)
ON_WM_DESTROY()
ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CMainDlgBase::CMainDlgBase() = default;

CMainDlgBase::CMainDlgBase(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd) {}

BOOL CMainDlgBase::OnInitDialog() {
  CDialog::OnInitDialog();
  CRect rect;
  GetWindowRect(&rect);
  // Measured after CDialog::OnInitDialog, so it is the size of the created window.
  m_initialWidth = rect.Width();
  m_initialHeight = rect.Height();
  return TRUE;
}

void CMainDlgBase::GetInitialSize(int& width, int& height) const {
  width = m_initialWidth;
  height = m_initialHeight;
}

void CMainDlgBase::SelectTab(int tab, CWnd* tabCtrl) {
  if (tabCtrl == nullptr || tabCtrl->GetSafeHwnd() == nullptr) return;
  // Compares the runtime class name as text, so only an object whose runtime class is reported
  // under exactly that name gets the page-id path; any other takes the standard tab messages.
  if (std::strcmp(tabCtrl->GetRuntimeClass()->m_lpszClassName, "COrvanTabCtrl") == 0) {
    auto* pages = static_cast<COrvanTabCtrl*>(tabCtrl);
    if (tab != 0 && pages->GetCurPageId() == tab) return;
    pages->SelectPageById(tab);
  } else {
    // TCM_GETCURSEL gives the selected index, or -1 when none is selected.
    if (tab != 0 && static_cast<int>(tabCtrl->SendMessage(TCM_GETCURSEL)) == tab) return;
    tabCtrl->SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(tab));
  }
  OnTabChanged();
}

CString CMainDlgBase::GetPresetFilePath(const CString& progCode, const CString& moduleCode) {
  CString folder;
  // A missing registry text and an empty one both fall back to the data folder.
  if (!ReadRegistryText(HKEY_CURRENT_USER, "software\\Orvan\\INI\\start", "VorlagenDir", folder) ||
      folder.IsEmpty())
    folder = GetDataFolder() + "\\Vorlagen";
  // Program "ABC" with module "D" gives "<folder>\QX-ABC_D Vorbelegung.qxx"; without a module,
  // "<folder>\QX-ABC Vorbelegung.qxx".
  CString path = folder + "\\QX-" + progCode;
  if (!moduleCode.IsEmpty()) path += "_" + moduleCode;
  return path + " Vorbelegung.qxx";
}

HQXDOC CMainDlgBase::CreatePositionFromPreset(const CString& progCode, const CString& moduleCode,
                                              const CString& newPath) {
  // Without the copy the path may name an unrelated older file: never open that one as the new position.
  if (!CopyFileKeepStatus(newPath, GetPresetFilePath(progCode, moduleCode))) return nullptr;
  // The copy may take the preset's read-only attribute; only that bit is cleared, so the opened
  // document can be saved.
  const DWORD attributes = ::GetFileAttributes(newPath);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    ::SetFileAttributes(newPath, attributes & ~FILE_ATTRIBUTE_READONLY);
  // Null when the copy cannot be opened; otherwise the caller owns the document and closes it.
  return QXDOM_OpenDoc(newPath);
}
