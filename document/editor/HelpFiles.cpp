/*
 * Joins a folder and a file name with a backslash and hands the path to the shell's "open" verb:
 * help files come from the host executable's folder, other files from the installation root.
 */
#include "document/editor/HelpFiles.h"

#include "env/Folders.h"
#include "platform/mfc/CString.h"
#include "platform/win/shellapi.h"
#include "platform/win/winuser.h"

namespace {

void OpenInFolder(const CString& folder, LPCTSTR name) {
  CString path;
  path.Format("%s\\%s", folder.GetString(), name ? name : "");
  ShellExecute(nullptr, "open", path, nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace

void OpenHelpFile(LPCTSTR fileName, LPCTSTR /*topic*/) { OpenInFolder(GetHostExeFolder(), fileName); }

void OpenSuiteFolderFile(LPCTSTR relativePath) { OpenInFolder(GetInstallRoot(), relativePath); }
