// A popup menu built from entries addressed by backslash paths; TrackMenu shows it and returns the command.
#pragma once

#include "platform/mfc/AfxWin.h"

class CMenuCreator {
 public:
  class CEntry {
   public:
    CString text;
    UINT flags = 0;  // a leaf's menu flags: 0 or MF_SEPARATOR, with MF_CHECKED when checked
    UINT id = 0;
    CArray<CEntry*, CEntry*> children;  // owned, insertion order
    CEntry* parent = nullptr;
    ~CEntry();
  };

  CMenuCreator() = default;
  ~CMenuCreator();
  CMenuCreator(const CMenuCreator&) = delete;
  CMenuCreator& operator=(const CMenuCreator&) = delete;

  // Walks the path's levels (case-sensitive), creating the missing ones; only a final level that is created
  // gets the id and the flags. An empty path adds nothing.
  void AddEntry(LPCTSTR path, UINT id, BOOL separator = FALSE, BOOL checked = FALSE);
  // Shows the menu at the screen point for the window; the chosen command, 0 for none.
  UINT TrackMenu(int x, int y, CWnd* wnd);
  void RemoveAll();
  const CArray<CEntry*, CEntry*>& GetEntries() const { return m_entries; }

 private:
  static void Build(CMenu& menu, const CArray<CEntry*, CEntry*>& level);
  CArray<CEntry*, CEntry*> m_entries;
};
