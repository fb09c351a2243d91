// Tree items addressed by backslash paths of item texts, one text per level. Every function returns 0 (or
// does nothing) when the tree control has no window. Level texts match case-sensitively or ignoring case;
// the item found on a level is always the first matching child in tree order.
#pragma once

#include "platform/mfc/AfxCmn.h"

int FindTreeItemByPath(HTREEITEM& item, HTREEITEM start, LPCTSTR path, CTreeCtrl* tree, BOOL ignoreCase);
// As FindTreeItemByPath after removing leading blanks; on level 1 an item also matches by its item data.
int FindTreeItemByPathOrData(HTREEITEM& item, HTREEITEM start, LPCTSTR path, DWORD_PTR data, CTreeCtrl* tree,
                             BOOL ignoreCase);
// Finds the path or inserts it with its missing parent levels, each after insertAfter (text only).
int InsertTreeItemByPath(HTREEITEM& item, LPCTSTR path, CTreeCtrl* tree, HTREEITEM insertAfter, BOOL ignoreCase);
// As InsertTreeItemByPath after removing leading blanks; the item then gets the data and the image (normal and
// selected).
int InsertTreeItemByPathEx(HTREEITEM& item, LPCTSTR path, DWORD_PTR data, int image, CTreeCtrl* tree,
                           HTREEITEM insertAfter, BOOL ignoreCase);
int DeleteTreeItemByPath(LPCTSTR path, CTreeCtrl* tree, BOOL ignoreCase);
// Selects the path's item (made visible), else the first visible item; then redraws the tree at once.
int SelectTreeItemByPath(HTREEITEM& item, LPCTSTR path, CTreeCtrl* tree, BOOL ignoreCase);
int GetTreeItemPath(CString& path, HTREEITEM item, CTreeCtrl* tree);
// With includeItem: the item and its subtree in depth-first pre-order. Without: the item's children, then
// child by child each child's collection the same way. A null item (or TVI_ROOT) stands for the invisible root
// above the top-level items.
void CollectTreeItems(HTREEITEM item, CTreeCtrl* tree, CArray<HTREEITEM, HTREEITEM>& items, BOOL includeItem);
// Appends the path of every item below the first top-level item to the log file, one line each.
void DumpTreeToLog(CTreeCtrl* tree, LPCTSTR logFile);
void RedrawTree(CTreeCtrl* tree);
