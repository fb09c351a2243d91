/*
 * Implements the folder-browser calls declared in the header on top of a dialog class:
 * SHBrowseForFolder runs a modal CFolderDialog whose tree has one item per folder path and loads
 * sub-folders only when an item is expanded or searched. Item-id lists are heap objects holding a
 * path, empty for the virtual top item. CBrowseForFolder fills a BROWSEINFO record and passes
 * itself as the callback data, so BrowseCallback can route dialog events to its virtual hooks. It
 * records the dialog window in m_hwnd while the dialog is shown, and its send methods work only
 * then.
 */
#include "env/BrowseForFolder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/fileapi.h"
#include "resources/SuiteResources.h"

namespace {

const char kComputer[] = "Arbeitsplatz";

// Copies a text into a buffer of MAX_PATH characters, cut when longer.
void CopyPath(char* dst, const CString& text) {
  // Stops one short of MAX_PATH so the closing zero fits: a 300-character text copies 259
  // characters and puts the zero at index 259.
  const size_t n = std::min(static_cast<size_t>(text.GetLength()), static_cast<size_t>(MAX_PATH - 1));
  memcpy(dst, static_cast<LPCTSTR>(text), n);
  dst[n] = '\0';
}


// Adds exactly one backslash: "C:\" with "x" gives "C:\x", and "C:\a" with "x" gives "C:\a\x".
CString Join(const CString& folder, const CString& name) {
  CString p = folder;
  if (p.IsEmpty() || p[p.GetLength() - 1] != '\\') p += '\\';
  return p + name;
}

// Drops trailing backslashes but keeps a drive root as "C:\": "C:\a\\" becomes "C:\a", and both
// "C:" and "C:\\" become "C:\".
CString Trimmed(CString path) {
  while (path.GetLength() > 3 && path[path.GetLength() - 1] == '\\') path.Delete(path.GetLength() - 1);
  if (path.GetLength() == 2 && path[1] == ':') path += '\\';
  return path;
}

// Sub-folders of a folder, sorted by name.
std::vector<CString> SubFolders(const CString& folder) {
  std::vector<CString> names;
  WIN32_FIND_DATA fd;
  // Lists every entry of the folder; a missing or unreadable folder yields an empty list.
  HANDLE h = ::FindFirstFile(Join(folder, "*"), &fd);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    CString name(fd.cFileName);
    if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != "." && name != "..") names.push_back(name);
  } while (::FindNextFile(h, &fd));
  ::FindClose(h);
  std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
  return names;
}

// The empty path is the virtual top item, a drive root shows as "C:", and any other folder shows
// by its last name.
CString DisplayName(const CString& path) {
  if (path.IsEmpty()) return kComputer;
  CString p = Trimmed(path);
  if (p.GetLength() == 3 && p[1] == ':') return p.Left(2);
  return p.Mid(p.ReverseFind('\\') + 1);
}

// The dialog of SHBrowseForFolder: the folder tree, the title, a status line, OK and Cancel.
class CFolderDialog : public CDialog {
 public:
  // The caller's record is read live for the flags, title, root and callback while the dialog
  // runs.
  explicit CFolderDialog(BROWSEINFO* bi) : CDialog(IDD_BROWSE_FOLDER, CWnd::FromHandle(bi->hwndOwner)), m_bi(bi) {}
  CString m_chosen;
  bool m_chosenIsFolder = false;

 protected:
  void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_BROWSE_TREE, m_tree); }

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_BROWSE_TITLE, m_bi->lpszTitle ? m_bi->lpszTitle : "");
    if (!(m_bi->ulFlags & BIF_STATUSTEXT)) GetDlgItem(IDC_BROWSE_STATUS)->ShowWindow(SW_HIDE);
    HTREEITEM top;
    // With a root, that folder is the only top item; without one, the virtual item is the top,
    // with the drive "C:\" as its single child.
    if (m_bi->pidlRoot && !m_bi->pidlRoot->path.IsEmpty()) {
      top = AddItem(TVI_ROOT, Trimmed(m_bi->pidlRoot->path));
    } else {
      top = AddItem(TVI_ROOT, CString());
      AddItem(top, "C:\\");
    }
    m_tree.Expand(top, TVE_EXPAND);
    m_tree.SelectItem(top);
    // The hook runs after the top item is selected, so a BFFM_SETSELECTION sent from it replaces
    // that selection.
    Callback(BFFM_INITIALIZED, 0);
    UpdateOk();
    return TRUE;
  }

  void OnOK() override {
    HTREEITEM sel = m_tree.GetSelectedItem();
    if (!sel) return;
    m_chosen = PathOf(sel);
    // Choosing the virtual item still ends with IDOK, but it leaves an empty path.
    m_chosenIsFolder = !m_chosen.IsEmpty();
    EndDialog(IDOK);
  }

  afx_msg void OnItemExpanding(NMHDR* nm, LRESULT* result) {
    // Fill returns at once for an item that already has children, so expanding again adds nothing
    // twice.
    Fill(reinterpret_cast<NMTREEVIEW*>(nm)->itemNew.hItem);
    *result = 0;
  }

  afx_msg void OnSelChanged(NMHDR*, LRESULT* result) {
    *result = 0;
    HTREEITEM sel = m_tree.GetSelectedItem();
    if (!sel) return;
    UpdateOk();
    // The hook gets a list that lives only during the call; it must use ILClone to keep it.
    ITEMIDLIST_ item{PathOf(sel)};
    Callback(BFFM_SELCHANGED, reinterpret_cast<LPARAM>(&item));
  }

  afx_msg LRESULT OnSetStatusText(WPARAM, LPARAM lParam) {
    SetDlgItemText(IDC_BROWSE_STATUS, reinterpret_cast<LPCTSTR>(lParam));
    return 0;
  }

  afx_msg LRESULT OnEnableOk(WPARAM, LPARAM lParam) {
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(lParam != 0);
    return 0;
  }

  // wParam TRUE: lParam is a path; FALSE: an item-id list.
  afx_msg LRESULT OnSetSelection(WPARAM wParam, LPARAM lParam) {
    // A null item list gives an empty path, which ExpandTo never matches, so the selection stays
    // as it is.
    CString path = wParam ? CString(reinterpret_cast<LPCTSTR>(lParam))
                          : (lParam ? reinterpret_cast<LPCITEMIDLIST>(lParam)->path : CString());
    if (HTREEITEM item = ExpandTo(Trimmed(path))) {
      m_tree.EnsureVisible(item);
      m_tree.SelectItem(item);
    }
    return 0;
  }
  DECLARE_MESSAGE_MAP()

 private:
  // Item data is an index into m_paths, which only grows, so every index stays valid for the
  // dialog's lifetime.
  HTREEITEM AddItem(HTREEITEM parent, const CString& path) {
    m_paths.push_back(path);
    HTREEITEM item = m_tree.InsertItem(TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN, DisplayName(path), 0, 0, 0, 0,
                                       static_cast<LPARAM>(m_paths.size() - 1), parent, TVI_LAST);
    TVITEM tv{};
    tv.mask = TVIF_CHILDREN | TVIF_HANDLE;
    tv.hItem = item;
    // The virtual item, and any folder that has sub-folders, gets an expand button; this lists
    // each folder's content once when its item is added.
    tv.cChildren = path.IsEmpty() || !SubFolders(path).empty() ? 1 : 0;
    m_tree.SetItem(&tv);
    return item;
  }

  CString PathOf(HTREEITEM item) const {
    // An index out of range reads as an empty path, like the virtual item.
    size_t i = static_cast<size_t>(m_tree.GetItemData(item));
    return i < m_paths.size() ? m_paths[i] : CString();
  }

  void Fill(HTREEITEM item) {
    CString path = PathOf(item);
    // The virtual item's child is added in OnInitDialog, so this only fills real folders.
    if (path.IsEmpty() || m_tree.GetChildItem(item)) return;
    for (const CString& name : SubFolders(path)) AddItem(item, Join(path, name));
  }

  // Expands the tree down to the folder of the path (names compared ignoring case); its item or null.
  HTREEITEM ExpandTo(const CString& path) {
    // Depth-first search with an explicit stack that fills and expands only the items whose path
    // prefixes the target. For "C:\a\b", "C:\" and then "C:\a" are opened, while "C:\ab" fails the
    // prefix "C:\ab\" and stays unloaded.
    std::vector<HTREEITEM> todo;
    for (HTREEITEM i = m_tree.GetRootItem(); i; i = m_tree.GetNextSiblingItem(i)) todo.push_back(i);
    while (!todo.empty()) {
      HTREEITEM item = todo.back();
      todo.pop_back();
      CString p = Trimmed(PathOf(item));
      if (!p.IsEmpty() && p.CompareNoCase(path) == 0) return item;
      CString prefix = p.IsEmpty() || p[p.GetLength() - 1] == '\\' ? p : p + "\\";
      if (!p.IsEmpty() && path.Left(prefix.GetLength()).CompareNoCase(prefix) != 0) continue;
      Fill(item);
      m_tree.Expand(item, TVE_EXPAND);
      for (HTREEITEM c = m_tree.GetChildItem(item); c; c = m_tree.GetNextSiblingItem(c)) todo.push_back(c);
    }
    return nullptr;
  }

  void UpdateOk() {
    HTREEITEM sel = m_tree.GetSelectedItem();
    // OK is disabled for the virtual item only when BIF_RETURNONLYFSDIRS is set; otherwise the
    // state set by a BFFM_ENABLEOK from the hook stays.
    const bool fs = sel && !PathOf(sel).IsEmpty();
    if (m_bi->ulFlags & BIF_RETURNONLYFSDIRS)
      if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(fs);
  }

  void Callback(UINT msg, LPARAM lParam) {
    // The hook gets the dialog's window, which is how CBrowseForFolder learns m_hwnd.
    if (m_bi->lpfn) m_bi->lpfn(m_hWnd, msg, lParam, m_bi->lParam);
  }

  BROWSEINFO* m_bi;
  CTreeCtrl m_tree;
  std::vector<CString> m_paths;
};

BEGIN_MESSAGE_MAP(CFolderDialog, CDialog)
  ON_NOTIFY(TVN_ITEMEXPANDING, IDC_BROWSE_TREE, OnItemExpanding)
  ON_NOTIFY(TVN_SELCHANGED, IDC_BROWSE_TREE, OnSelChanged)
  ON_MESSAGE(BFFM_SETSTATUSTEXT, OnSetStatusText)
  ON_MESSAGE(BFFM_ENABLEOK, OnEnableOk)
  ON_MESSAGE(BFFM_SETSELECTION, OnSetSelection)
END_MESSAGE_MAP()

}  // namespace

LPITEMIDLIST ILClone(LPCITEMIDLIST pidl) { return pidl ? new ITEMIDLIST_{pidl->path} : nullptr; }

void ILFree(LPITEMIDLIST pidl) { delete pidl; }

// Fails for a null list or the virtual item, clearing the buffer when one is given.
BOOL SHGetPathFromIDList(LPCITEMIDLIST pidl, LPSTR pszPath) {
  if (!pidl || pidl->path.IsEmpty() || !pszPath) {
    if (pszPath) pszPath[0] = '\0';
    return FALSE;
  }
  CopyPath(pszPath, pidl->path);
  return TRUE;
}

LPITEMIDLIST SHBrowseForFolder(BROWSEINFO* lpbi) {
  if (!lpbi) return nullptr;
  suiteres::RegisterSuiteResources();
  CFolderDialog dlg(lpbi);
  if (dlg.DoModal() != IDOK) return nullptr;
  // Choosing the virtual item puts its name here and still returns a list, one with an empty path.
  if (lpbi->pszDisplayName) CopyPath(lpbi->pszDisplayName, DisplayName(dlg.m_chosen));
  return new ITEMIDLIST_{dlg.m_chosen};
}

LPITEMIDLIST PathToItemIdList(LPCTSTR path) {
  CString p(path ? path : "");
  // A file path also passes this check, since only existence is tested.
  if (p.GetLength() >= MAX_PATH || p.IsEmpty() || ::GetFileAttributes(p) == INVALID_FILE_ATTRIBUTES) {
    AfxMessageBox("Fehler beim Erzeugen der ItemIDList");
    return nullptr;
  }
  // "D:\proj\" is stored as "D:\proj".
  return new ITEMIDLIST_{Trimmed(p)};
}

// ---- CBrowseForFolder ----

CBrowseForFolder::CBrowseForFolder(HWND owner, LPCITEMIDLIST root, LPCTSTR title) {
  m_bi.hwndOwner = owner;
  m_bi.pszDisplayName = m_displayName;
  m_bi.lpfn = &BrowseCallback;
  // The object itself is the callback data, so it must stay alive and in place while Browse runs.
  m_bi.lParam = reinterpret_cast<LPARAM>(this);
  SetRoot(root);
  SetTitle(title);
}

CBrowseForFolder::CBrowseForFolder(HWND owner, LPCITEMIDLIST root, int titleId) : CBrowseForFolder(owner, root) {
  if (titleId > 0) SetTitleFromResource(titleId);
}

// Frees only the browser's own copy of the root.
CBrowseForFolder::~CBrowseForFolder() { ILFree(m_root); }

void CBrowseForFolder::SetOwner(HWND owner) {
  // Like the other setters, this does nothing while the dialog is shown, because the dialog reads
  // m_bi live.
  if (!m_hwnd) m_bi.hwndOwner = owner;
}

void CBrowseForFolder::SetRoot(LPCITEMIDLIST root) {
  if (m_hwnd) return;
  ILFree(m_root);
  // Keeps a private copy, so the caller may free its list at once, as CProjectBrowser does.
  m_root = ILClone(root);
  m_bi.pidlRoot = m_root;
}

void CBrowseForFolder::SetFlags(UINT flags) {
  if (!m_hwnd) m_bi.ulFlags = flags;
}

void CBrowseForFolder::SetTitle(LPCTSTR title) {
  if (m_hwnd) return;
  m_strTitle = title ? title : "";
  // The record points into m_strTitle, which stays valid until the next SetTitle; a null title
  // leaves the dialog's title empty.
  m_bi.lpszTitle = title ? static_cast<LPCTSTR>(m_strTitle) : nullptr;
}

BOOL CBrowseForFolder::SetTitleFromResource(int titleId) {
  if (m_hwnd) return FALSE;
  // Titles longer than the buffer are cut by LoadString.
  char buf[512] = {0};
  if (titleId <= 0 || ::LoadString(AfxGetResourceHandle(), static_cast<UINT>(titleId), buf, sizeof(buf)) <= 0)
    return FALSE;
  SetTitle(buf);
  return TRUE;
}

int CBrowseForFolder::BrowseCallback(HWND hwnd, UINT msg, LPARAM lParam, LPARAM data) {
  auto* self = reinterpret_cast<CBrowseForFolder*>(data);
  // Set on every callback, so from BFFM_INITIALIZED on the send methods reach the dialog; Browse
  // clears it when the dialog ends.
  self->m_hwnd = hwnd;
  if (msg == BFFM_INITIALIZED) self->OnInitialized();
  else if (msg == BFFM_SELCHANGED) self->OnSelChanged(reinterpret_cast<LPCITEMIDLIST>(lParam));
  return 0;
}

BOOL CBrowseForFolder::Browse() {
  // After a cancel or a virtual choice this stays empty, while m_strPath keeps its earlier value.
  m_displayName[0] = '\0';
  LPITEMIDLIST chosen = SHBrowseForFolder(&m_bi);
  m_hwnd = nullptr;
  if (!chosen) return FALSE;
  char path[MAX_PATH] = {0};
  BOOL ok = SHGetPathFromIDList(chosen, path);
  ILFree(chosen);
  if (!ok) return FALSE;
  // Replaces the folder name written by SHBrowseForFolder with the full path.
  CopyPath(m_displayName, path);
  m_strPath = path;
  return TRUE;
}

void CBrowseForFolder::EnableOK(BOOL enable) {
  if (m_hwnd) ::SendMessage(m_hwnd, BFFM_ENABLEOK, 0, enable);
}

void CBrowseForFolder::SetSelectionPath(LPCTSTR path) {
  if (m_hwnd) ::SendMessage(m_hwnd, BFFM_SETSELECTION, TRUE, reinterpret_cast<LPARAM>(path));
}

void CBrowseForFolder::SetSelectionItem(LPCITEMIDLIST item) {
  if (m_hwnd) ::SendMessage(m_hwnd, BFFM_SETSELECTION, FALSE, reinterpret_cast<LPARAM>(item));
}

void CBrowseForFolder::SetStatusText(LPCTSTR text) {
  if (m_hwnd) ::SendMessage(m_hwnd, BFFM_SETSTATUSTEXT, 0, reinterpret_cast<LPARAM>(text));
}

CProjectBrowser::CProjectBrowser(LPCTSTR title, LPCTSTR rootFolder)
    : CBrowseForFolder(AfxHwndOf(AfxGetMainWnd()), nullptr, title) {
  // Flag values 1, 4 and 8 together give the 13 named in the header.
  SetFlags(BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT | BIF_RETURNFSANCESTORS);
  CString root(rootFolder ? rootFolder : "");
  if (!root.IsEmpty()) {
    // The added backslash is trimmed again by PathToItemIdList; an invalid root shows the message
    // and leaves the virtual top item as the root.
    if (root[root.GetLength() - 1] != '\\') root += '\\';
    LPITEMIDLIST pidl = PathToItemIdList(root);
    SetRoot(pidl);
    ILFree(pidl);
  }
}
