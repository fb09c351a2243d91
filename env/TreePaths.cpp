#include "env/TreePaths.h"

#include <vector>

#include "env/StartupLog.h"

namespace {

bool HasWindow(CTreeCtrl* tree) { return tree && tree->m_hWnd && ::IsWindow(tree->m_hWnd); }

std::vector<CString> SplitPath(const CString& path) {
  std::vector<CString> parts;
  int start = 0;
  for (;;) {
    int pos = path.Find('\\', start);
    if (pos < 0) {
      parts.push_back(path.Mid(start));
      return parts;
    }
    parts.push_back(path.Mid(start, pos - start));
    start = pos + 1;
  }
}

bool TextMatches(const CString& a, LPCTSTR b, BOOL ignoreCase) {
  return ignoreCase ? a.CompareNoCase(b) == 0 : a.Compare(b) == 0;
}

HTREEITEM FirstChild(CTreeCtrl* tree, HTREEITEM parent) {
  return parent && parent != TVI_ROOT ? tree->GetChildItem(parent) : tree->GetRootItem();
}

CString TrimLeadingBlanks(LPCTSTR path) {
  CString s(path);
  s.TrimLeft(' ');
  return s;
}

int FindLevels(HTREEITEM& item, HTREEITEM start, const CString& path, const DWORD_PTR* data, CTreeCtrl* tree,
               BOOL ignoreCase) {
  item = nullptr;
  HTREEITEM parent = start;
  const std::vector<CString> levels = SplitPath(path);
  for (size_t level = 0; level < levels.size(); ++level) {
    HTREEITEM found = nullptr;
    for (HTREEITEM c = FirstChild(tree, parent); c; c = tree->GetNextSiblingItem(c)) {
      if (TextMatches(tree->GetItemText(c), levels[level], ignoreCase) ||
          (level == 0 && data && tree->GetItemData(c) == *data)) {
        found = c;
        break;
      }
    }
    if (!found) return 0;
    parent = found;
  }
  item = parent;
  return 1;
}

}  // namespace

int FindTreeItemByPath(HTREEITEM& item, HTREEITEM start, LPCTSTR path, CTreeCtrl* tree, BOOL ignoreCase) {
  item = nullptr;
  if (!HasWindow(tree) || !path) return 0;
  return FindLevels(item, start, CString(path), nullptr, tree, ignoreCase);
}

int FindTreeItemByPathOrData(HTREEITEM& item, HTREEITEM start, LPCTSTR path, DWORD_PTR data, CTreeCtrl* tree,
                             BOOL ignoreCase) {
  item = nullptr;
  if (!HasWindow(tree) || !path) return 0;
  CString trimmed = TrimLeadingBlanks(path);
  if (trimmed.IsEmpty()) return 0;
  return FindLevels(item, start, trimmed, &data, tree, ignoreCase);
}

int InsertTreeItemByPath(HTREEITEM& item, LPCTSTR path, CTreeCtrl* tree, HTREEITEM insertAfter, BOOL ignoreCase) {
  item = nullptr;
  if (!HasWindow(tree) || !path || !*path) return 0;
  if (FindTreeItemByPath(item, nullptr, path, tree, ignoreCase)) return 1;
  CString full(path);
  HTREEITEM parent = TVI_ROOT;
  CString text = full;
  int cut = full.ReverseFind('\\');
  if (cut >= 0) {
    CString parentPath = full.Left(cut);
    text = full.Mid(cut + 1);
    if (parentPath.IsEmpty() || !InsertTreeItemByPath(parent, parentPath, tree, insertAfter, ignoreCase)) {
      // An empty first level: the item goes to the top level.
      if (parentPath.IsEmpty()) parent = TVI_ROOT;
      else return 0;
    }
  }
  item = tree->InsertItem(text, parent, insertAfter ? insertAfter : TVI_LAST);
  return item ? 1 : 0;
}

int InsertTreeItemByPathEx(HTREEITEM& item, LPCTSTR path, DWORD_PTR data, int image, CTreeCtrl* tree,
                           HTREEITEM insertAfter, BOOL ignoreCase) {
  item = nullptr;
  if (!HasWindow(tree) || !path) return 0;
  CString trimmed = TrimLeadingBlanks(path);
  if (trimmed.IsEmpty()) return 0;
  if (!InsertTreeItemByPath(item, trimmed, tree, insertAfter, ignoreCase)) return 0;
  tree->SetItemData(item, data);
  tree->SetItemImage(item, image, image);
  return 1;
}

int DeleteTreeItemByPath(LPCTSTR path, CTreeCtrl* tree, BOOL ignoreCase) {
  HTREEITEM item = nullptr;
  if (!FindTreeItemByPath(item, nullptr, path, tree, ignoreCase)) return 0;
  return tree->DeleteItem(item) ? 1 : 0;
}

int SelectTreeItemByPath(HTREEITEM& item, LPCTSTR path, CTreeCtrl* tree, BOOL ignoreCase) {
  item = nullptr;
  if (!HasWindow(tree)) return 0;
  int found = path ? FindTreeItemByPath(item, nullptr, path, tree, ignoreCase) : 0;
  if (found) {
    tree->EnsureVisible(item);
    tree->SelectItem(item);
  } else {
    tree->SelectItem(tree->GetFirstVisibleItem());
  }
  RedrawTree(tree);
  return found;
}

int GetTreeItemPath(CString& path, HTREEITEM item, CTreeCtrl* tree) {
  path.Empty();
  if (!HasWindow(tree) || !item) return 0;
  std::vector<CString> texts;
  for (HTREEITEM i = item; i; i = tree->GetParentItem(i)) texts.push_back(tree->GetItemText(i));
  for (size_t k = texts.size(); k-- > 0;) {
    path += texts[k];
    if (k) path += '\\';
  }
  return 1;
}

void CollectTreeItems(HTREEITEM item, CTreeCtrl* tree, CArray<HTREEITEM, HTREEITEM>& items, BOOL includeItem) {
  if (!HasWindow(tree)) return;
  const bool root = !item || item == TVI_ROOT;
  if (includeItem && !root) {
    items.Add(item);
    for (HTREEITEM c = tree->GetChildItem(item); c; c = tree->GetNextSiblingItem(c))
      CollectTreeItems(c, tree, items, TRUE);
    return;
  }
  std::vector<HTREEITEM> children;
  for (HTREEITEM c = FirstChild(tree, root ? nullptr : item); c; c = tree->GetNextSiblingItem(c)) children.push_back(c);
  if (includeItem) {  // the invisible root: every top-level item with its subtree
    for (HTREEITEM c : children) CollectTreeItems(c, tree, items, TRUE);
    return;
  }
  for (HTREEITEM c : children) items.Add(c);
  for (HTREEITEM c : children) CollectTreeItems(c, tree, items, FALSE);
}

void DumpTreeToLog(CTreeCtrl* tree, LPCTSTR logFile) {
  if (!HasWindow(tree)) return;
  HTREEITEM first = tree->GetRootItem();
  if (!first) return;
  CArray<HTREEITEM, HTREEITEM> items;
  CollectTreeItems(first, tree, items, FALSE);
  for (INT_PTR i = 0; i < items.GetSize(); ++i) {
    CString path;
    GetTreeItemPath(path, items[i], tree);
    AppendLogLine(logFile, path);
  }
}

void RedrawTree(CTreeCtrl* tree) {
  if (!HasWindow(tree)) return;
  tree->SetRedraw(TRUE);
  tree->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
}
