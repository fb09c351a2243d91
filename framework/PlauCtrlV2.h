// The item list of the newer plausibility check: errors and warnings, each naming the input field it
// concerns, and the jump to that field. The dialog that shows the list is CPlauCtrlV2::CPlauDlg (PlauDlg.h).
#pragma once

#include <vector>

#include "platform/mfc/CString.h"

class CWnd;
class CMainDlgBase;
class COrvanGridCtrl;

inline constexpr int kPlauSeverityError = 0x2000;
inline constexpr int kPlauSeverityWarning = 0x3000;

class CPlauCtrlV2 {
 public:
  struct CPlauItem {
    int kind = 0;                        // 0 error, 1 anything else: the icon index
    int severity = kPlauSeverityError;
    CString text;                        // backslashes make tree levels
    int page = -1;                       // tab page of the main dialog, -1 none
    COrvanGridCtrl* grid = nullptr;      // the grid holding the field
    int row = -1;
    int column = -1;
    CWnd* focusWnd = nullptr;            // a control to receive the focus
    bool sendCommand = false;            // then send its parent a command from it
  };

  class CPlauDlg;
  class CPlauTreeCtrl;

  explicit CPlauCtrlV2(CMainDlgBase* mainDlg = nullptr, CWnd* tabCtrl = nullptr)
      : m_pMainDlg(mainDlg), m_pTabCtrl(tabCtrl) {}

  void AddItem(int severity, LPCTSTR text, int page, COrvanGridCtrl* grid, int row, int column);
  void AddItem(int severity, LPCTSTR text, int page, CWnd* focusWnd, bool sendCommand);
  int GetCount() const { return static_cast<int>(m_items.size()); }
  int CountErrors() const { return CountBySeverity(kPlauSeverityError); }
  int CountWarnings() const { return CountBySeverity(kPlauSeverityWarning); }
  int CountBySeverity(int severity) const;
  // A copy of an item; an index outside the list throws the class library's range error.
  CPlauItem GetItem(int index) const;
  // Whether the item's page, row or column is 0 or more, or its grid is set.
  static bool HasTarget(const CPlauItem& item);
  void Clear() { m_items.clear(); }
  // Moves the user to the item's field: its tab page, its grid cell, its focus window (with a command to the
  // window's parent when asked), then repaints the main dialog. Nothing for an item without a target or
  // without a main dialog and tab control; a page below 0 leaves the tab as it is.
  void JumpToField(const CPlauItem& item);

  CMainDlgBase* m_pMainDlg;
  CWnd* m_pTabCtrl;

 private:
  std::vector<CPlauItem> m_items;
};
