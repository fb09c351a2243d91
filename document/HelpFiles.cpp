#include "document/HelpFiles.h"

#include "env/Folders.h"
#include "platform/mfc/AfxMsgBox.h"
#include "platform/mfc/CString.h"
#include "platform/win/shellapi.h"
#include "platform/win/winuser.h"

namespace {

void OpenInFolder(const CString& folder, LPCTSTR name) {
  CString path;
  path.Format("%s\\%s", folder.GetString(), name ? name : "");
  if (reinterpret_cast<INT_PTR>(ShellExecute(nullptr, "open", path, nullptr, nullptr, SW_SHOWNORMAL)) == SE_ERR_FNF)
    ShowFileNotFound(path);
}

}  // namespace

void OpenHelpFile(LPCTSTR fileName, LPCTSTR /*topic*/) { OpenInFolder(GetHostExeFolder(), fileName); }

void OpenSuiteFolderFile(LPCTSTR relativePath) { OpenInFolder(GetInstallRoot(), relativePath); }

void ShowFileNotFound(LPCTSTR path) {
  CString text;
  text.Format("Datei '%s' nicht gefunden!", path);
  AfxMessageBox(text, MB_OK);
}
