// The folder browser: a modal dialog with the folder tree of the file system (run by the window layer's
// modal driver), and the project browser that asks for a project folder below a given root.
#pragma once

#include "platform/mfc/AfxCmn.h"

// An item-id list names one folder of the browser: a file-system folder by its Windows path, or the virtual
// top folder ("Arbeitsplatz") with an empty path. Made by PathToItemIdList or the dialog; freed with
// ILFree (the shell's allocator).
struct ITEMIDLIST_ {
  CString path;
};
typedef ITEMIDLIST_* LPITEMIDLIST;
typedef const ITEMIDLIST_* LPCITEMIDLIST;
LPITEMIDLIST ILClone(LPCITEMIDLIST pidl);
void ILFree(LPITEMIDLIST pidl);
// The file-system path of a list; FALSE for the virtual folder.
BOOL SHGetPathFromIDList(LPCITEMIDLIST pidl, LPSTR pszPath);

#define BIF_RETURNONLYFSDIRS 0x0001
#define BIF_DONTGOBELOWDOMAIN 0x0002
#define BIF_STATUSTEXT 0x0004
#define BIF_RETURNFSANCESTORS 0x0008
#define BFFM_INITIALIZED 1
#define BFFM_SELCHANGED 2
#define BFFM_SETSTATUSTEXT (WM_USER + 100)
#define BFFM_ENABLEOK (WM_USER + 101)
#define BFFM_SETSELECTION (WM_USER + 102)
typedef int (*BFFCALLBACK)(HWND hwnd, UINT uMsg, LPARAM lParam, LPARAM lpData);

struct BROWSEINFO {
  HWND hwndOwner = nullptr;
  LPCITEMIDLIST pidlRoot = nullptr;
  LPSTR pszDisplayName = nullptr;  // MAX_PATH characters
  LPCSTR lpszTitle = nullptr;
  UINT ulFlags = 0;
  BFFCALLBACK lpfn = nullptr;
  LPARAM lParam = 0;
  int iImage = 0;
};
// Shows the folder dialog modally; the chosen item's list (the caller frees it with ILFree), or null when the
// user cancelled. The display name gets the chosen folder's name.
LPITEMIDLIST SHBrowseForFolder(BROWSEINFO* lpbi);

// The item-id list of an existing folder (or file); null after the message "Fehler beim Erzeugen der
// ItemIDList" when the path cannot be parsed.
LPITEMIDLIST PathToItemIdList(LPCTSTR path);

class CBrowseForFolder {
 public:
  CBrowseForFolder(HWND owner = nullptr, LPCITEMIDLIST root = nullptr, LPCTSTR title = nullptr);
  CBrowseForFolder(HWND owner, LPCITEMIDLIST root, int titleId);
  virtual ~CBrowseForFolder();
  CBrowseForFolder(const CBrowseForFolder&) = delete;
  CBrowseForFolder& operator=(const CBrowseForFolder&) = delete;

  // Change the record only while the dialog is not shown.
  void SetOwner(HWND owner);
  void SetRoot(LPCITEMIDLIST root);  // the browser keeps a copy
  void SetFlags(UINT flags);
  void SetTitle(LPCTSTR title);
  BOOL SetTitleFromResource(int titleId);

  // Shows the dialog modally; TRUE with the chosen path when the user chose a file-system folder.
  BOOL Browse();
  CString GetPath() const { return m_strPath; }
  CString GetTitle() const { return m_strTitle; }
  UINT GetFlags() const { return m_bi.ulFlags; }

  // While the dialog is shown (from the hooks); nothing otherwise.
  void EnableOK(BOOL enable);
  void SetSelectionPath(LPCTSTR path);
  void SetSelectionItem(LPCITEMIDLIST item);
  void SetStatusText(LPCTSTR text);

 protected:
  virtual void OnInitialized() {}
  virtual void OnSelChanged(LPCITEMIDLIST item) { (void)item; }
  HWND m_hwnd = nullptr;  // the dialog while it is shown

 private:
  static int BrowseCallback(HWND hwnd, UINT msg, LPARAM lParam, LPARAM data);
  CString m_strTitle;
  BROWSEINFO m_bi;
  char m_displayName[MAX_PATH] = {0};
  LPITEMIDLIST m_root = nullptr;
  CString m_strPath;
};

// Asks for the project folder below a root folder (option flags 13), owned by the application's main window.
class CProjectBrowser : public CBrowseForFolder {
 public:
  CProjectBrowser(LPCTSTR title, LPCTSTR rootFolder);
};
