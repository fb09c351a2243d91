/*
 * Keeps the check items in the order they are added. Each AddItem overload fills one item, aimed
 * at either a grid cell or a focus window, and appends it. GetItem and the counts read the list,
 * and JumpToField drives the main dialog to an item's target.
 */
#include "framework/PlauCtrlV2.h"

#include "framework/MainDlgBase.h"
#include "grid/OrvanGridCtrl.h"
#include "platform/mfc/CException.h"

void CPlauCtrlV2::AddItem(int severity, LPCTSTR text, int page, COrvanGridCtrl* grid, int row, int column) {
  CPlauItem item;
  // Only the error severity gets icon 0. A warning or any other value gets 1, yet an unknown
  // severity counts as neither an error nor a warning.
  item.kind = severity == kPlauSeverityError ? 0 : 1;
  item.severity = severity;
  item.text = text ? text : "";
  item.page = page;
  item.grid = grid;
  item.row = row;
  item.column = column;
  m_items.push_back(item);
}

void CPlauCtrlV2::AddItem(int severity, LPCTSTR text, int page, CWnd* focusWnd, bool sendCommand) {
  CPlauItem item;
  item.kind = severity == kPlauSeverityError ? 0 : 1;
  item.severity = severity;
  item.text = text ? text : "";
  item.page = page;
  item.focusWnd = focusWnd;
  item.sendCommand = sendCommand;
  m_items.push_back(item);
}

int CPlauCtrlV2::CountBySeverity(int severity) const {
  int n = 0;
  for (const CPlauItem& item : m_items) n += item.severity == severity;
  return n;
}

CPlauCtrlV2::CPlauItem CPlauCtrlV2::GetItem(int index) const {
  if (index < 0 || index >= GetCount()) AfxThrowInvalidArgException();
  return m_items[static_cast<size_t>(index)];
}

bool CPlauCtrlV2::HasTarget(const CPlauItem& item) {
  return item.page >= 0 || item.row >= 0 || item.column >= 0 || item.grid != nullptr;
}

void CPlauCtrlV2::JumpToField(const CPlauItem& item) {
  if (!HasTarget(item) || !m_pMainDlg || !m_pTabCtrl) return;
  if (item.page >= 0) m_pMainDlg->SelectTab(item.page, m_pTabCtrl);
  if (item.grid) item.grid->SetFocusToCell(item.row, item.column);
  if (item.focusWnd) {
    item.focusWnd->SetFocus();
    CWnd* parent = item.focusWnd->GetParent();
    // Sent after the focus has moved, with notification code 0 and the control's ID, the way a
    // button click arrives.
    if (item.sendCommand && parent) parent->SendMessage(WM_COMMAND, MAKEWPARAM(item.focusWnd->GetDlgCtrlID(), 0), 0);
  }
  m_pMainDlg->RedrawWindow();
}
