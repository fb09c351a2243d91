// Proportional layout of the child controls of a resizable window: every registered control has a base
// rectangle and four percentages of the client width and height that its edges follow.
#pragma once

#include "platform/mfc/AfxWin.h"

class CResizeCtrl {
 public:
  CResizeCtrl() = default;
  virtual ~CResizeCtrl() = default;

  // Appends an entry; the same window may be added more than once.
  void Add(HWND wnd, int shareX, int shareY, int shareWidth, int shareHeight, int baseLeft, int baseTop,
           int baseRight, int baseBottom);
  // Lays out every entry for the client rectangle; an empty or negative size changes nothing.
  void Resize(const RECT& client);
  // The values of the window's entries (the last one wins); returns the number of entries with that window.
  int GetEntry(HWND wnd, int& shareX, int& shareY, int& shareWidth, int& shareHeight, int& baseLeft, int& baseTop,
               int& baseRight, int& baseBottom) const;
  // Overwrites the values of every entry with that window; returns their number.
  int SetEntry(HWND wnd, int shareX, int shareY, int shareWidth, int shareHeight, int baseLeft, int baseTop,
               int baseRight, int baseBottom);
  int GetCount() const { return static_cast<int>(m_controls.GetSize()); }

 private:
  CArray<HWND, HWND> m_controls;
  CArray<int, int> m_baseLeft, m_baseTop, m_baseRight, m_baseBottom;
  CArray<int, int> m_shareX, m_shareY, m_shareWidth, m_shareHeight;
};

// The child's screen rectangle shifted by the reference window's top-left screen corner. When either window
// does not exist the rectangle is empty and GetRelativeRect returns FALSE, leaving *rect as it was.
BOOL GetRelativeRect(HWND reference, HWND child, RECT* rect);
void GetRelativeLeftTop(HWND reference, HWND child, int& left, int& top);
int GetRelativeWidth(HWND reference, HWND child);
int GetRelativeHeight(HWND reference, HWND child);
// Whether the dialog's control has a parent and a grandparent that are windows.
BOOL HasParentAndGrandparent(HWND dialog, int controlId);
