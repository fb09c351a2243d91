// Keyboard and in-place editing: navigation keys, the clipboard keys, typed characters that open a cell's
// editor, and the end of an edit.
#include "grid/GridCtrl.h"

#include <algorithm>

UINT CGridCtrl::OnGetDlgCode() {
  UINT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
  if (m_bHandleTabKey && ::GetKeyState(VK_CONTROL) >= 0) code |= DLGC_WANTTAB;
  return code;
}

BOOL CGridCtrl::FindNextCell(CCellID start, int rowStep, int colStep, CCellID& next, BOOL bEditableOnly) {
  if (!IsValid(start) || m_nRows <= m_nFixedRows || m_nCols <= m_nFixedCols) return FALSE;
  CCellID cand = start;
  long guard = static_cast<long>(m_nRows) * m_nCols + 2;
  while (guard-- > 0) {
    cand.row += rowStep;
    cand.col += colStep;
    if (cand.col >= m_nCols) {
      cand.col = m_nFixedCols;
      cand.row += 1;
    }
    if (cand.row >= m_nRows) cand.row = m_nFixedRows;
    if (cand.col < m_nFixedCols) {
      cand.col = m_nCols - 1;
      cand.row -= 1;
    }
    if (cand.row < m_nFixedRows) cand.row = m_nRows - 1;
    if (!IsCellHidden(cand)) {
      CGridCellBase* cell = GetCell(cand.row, cand.col);
      if (!bEditableOnly || (cell && cell->IsEditable())) {
        next = cand;
        return cand != start;
      }
    }
    if (cand == start) return FALSE;
  }
  return FALSE;
}

void CGridCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  (void)nRepCnt;
  (void)nFlags;
  ProcessKey(nChar);
}

// A key pressed in the grid (or passed on by a cell's editor): the clipboard keys, Space, Delete and F2 act on
// the focus cell or the selection; the navigation keys move the focus cell and the selection with it.
void CGridCtrl::ProcessKey(UINT nChar) {
  m_TitleTip.Hide();
  if (!IsValid(m_idCurrentCell)) {
    Default();
    return;
  }
  const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
  const bool shift = ::GetKeyState(VK_SHIFT) < 0;
  CCellID next = m_idCurrentCell;
  if (ProcessClipboardKey(nChar, ctrl, shift)) {
    Default();
    return;
  }
  bool hStep = false, vStep = false;
  switch (nChar) {
    case VK_SPACE:
      if (CGridCellBase* cell = GetCell(m_idCurrentCell.row, m_idCurrentCell.col)) cell->OnKeyToggle();
      Default();
      return;
    case VK_DELETE:
      ClearSelectedCells();
      break;
    case VK_F2:
      OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), VK_LBUTTON);
      break;
    case VK_TAB:
      if (m_bTabHook && OnTabKey(m_idCurrentCell.row, m_idCurrentCell.col, shift)) return;
      next = StepKeyTarget(nChar, shift, next);
      break;
    case VK_DOWN:
    case VK_UP:
    case VK_RIGHT:
    case VK_LEFT:
      next = StepKeyTarget(nChar, shift, next);
      break;
    case VK_PRIOR:
    case VK_NEXT:
      next = PageKeyTarget(nChar == VK_PRIOR, next);
      vStep = true;
      break;
    case VK_HOME:
    case VK_END:
      next = EdgeKeyTarget(nChar == VK_END, ctrl, next, vStep);
      hStep = true;
      break;
    default:
      Default();
      return;
  }
  if (next != m_idCurrentCell) MoveFocusByKey(next, nChar, shift, hStep, vStep);
  OnKeyDownDone(next.row, next.col, nChar);
}

// Ctrl+C or Ctrl+Insert copies, Ctrl+X cuts, Ctrl+V and Shift+Insert paste, Ctrl+A selects all; true when the
// key was one of them.
bool CGridCtrl::ProcessClipboardKey(UINT nChar, bool ctrl, bool shift) {
  bool handled = false;
  if (ctrl) {
    handled = true;
    switch (nChar) {
      case VK_INSERT:
      case 'C': OnEditCopy(); break;
      case 'A': OnEditSelectAll(); break;
      case 'V': OnEditPaste(); break;
      case 'X': OnEditCut(); break;
      default: handled = false; break;
    }
  }
  if (shift && nChar == VK_INSERT) {
    OnEditPaste();
    handled = true;
  }
  return handled;
}

// An arrow key moves the focus along its row or column, Tab (Shift+Tab backwards) on through the rows: to the
// next editable cell that way, else to the next shown one; `next` stays where there is none.
CCellID CGridCtrl::StepKeyTarget(UINT nChar, bool shift, CCellID next) {
  int rowStep = 0, colStep = 0;
  switch (nChar) {
    case VK_DOWN: rowStep = 1; break;
    case VK_UP: rowStep = -1; break;
    case VK_RIGHT: colStep = 1; break;
    case VK_LEFT: colStep = -1; break;
    default: colStep = shift ? -1 : 1; break;  // Tab
  }
  CCellID found;
  if (!FindNextCell(m_idCurrentCell, rowStep, colStep, found, TRUE) &&
      !FindNextCell(m_idCurrentCell, rowStep, colStep, found, FALSE))
    return next;
  if (nChar == VK_TAB) return found;
  if (rowStep != 0)
    next.row = found.row;
  else
    next.col = found.col;
  return next;
}

// Page Up and Page Down scroll a page and move the focus as many rows as the view moved; where it could not
// move, to the first or last row.
CCellID CGridCtrl::PageKeyTarget(bool up, CCellID next) {
  CCellID before = GetTopLeftScrollCell();
  SendMessage(WM_VSCROLL, up ? SB_PAGEUP : SB_PAGEDOWN, 0);
  CCellID after = GetTopLeftScrollCell();
  int d = after.row - before.row;
  if (d != 0)
    next.row = std::clamp(next.row + d, m_nFixedRows, m_nRows - 1);
  else
    next.row = up ? m_nFixedRows : m_nRows - 1;
  return next;
}

// Home and End move the focus to the first or last shown column, with Ctrl to the first or last shown row too,
// and scroll there; vStep tells that the rows scrolled.
CCellID CGridCtrl::EdgeKeyTarget(bool end, bool ctrl, CCellID next, bool& vStep) {
  if (ctrl) {
    SendMessage(WM_VSCROLL, end ? SB_BOTTOM : SB_TOP, 0);
    next.row = end ? m_nRows - 1 : m_nFixedRows;
    vStep = true;
  }
  SendMessage(WM_HSCROLL, end ? SB_RIGHT : SB_LEFT, 0);
  if (end) {
    next.col = m_nCols - 1;
    while (next.col > m_nFixedCols && GetColumnWidth(next.col) == 0) --next.col;
    while (next.row > m_nFixedRows && GetRowHeight(next.row) == 0) --next.row;
  } else {
    next.col = m_nFixedCols;
    while (next.col < m_nCols - 1 && GetColumnWidth(next.col) == 0) ++next.col;
    while (next.row < m_nRows - 1 && GetRowHeight(next.row) == 0) ++next.row;
  }
  return next;
}

// Moves the focus to the cell a key chose: the selection follows (from its anchor with Shift, except for Tab),
// the view scrolls a line towards a cell out of sight, and the scroll bars that moved hear the end of it.
void CGridCtrl::MoveFocusByKey(CCellID next, UINT nChar, bool shift, bool hStep, bool vStep) {
  if (m_MouseMode == MOUSE_NOTHING) {
    m_PrevSelectedCellMap.clear();
    m_MouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
    if (!shift || nChar == VK_TAB) m_SelectionStartCell = next;
    SendMessageToParent(next.row, next.col, GVN_SELCHANGING);
    OnSelecting(next);
    SendMessageToParent(next.row, next.col, GVN_SELCHANGED);
    m_MouseMode = MOUSE_NOTHING;
  }
  SetFocusCell(next);
  if (!IsCellVisible(next.row, next.col)) {
    switch (nChar) {
      case VK_TAB: SendMessage(WM_HSCROLL, shift ? SB_LINELEFT : SB_LINERIGHT, 0); hStep = true; break;
      case VK_LEFT: SendMessage(WM_HSCROLL, SB_LINELEFT, 0); hStep = true; break;
      case VK_RIGHT: SendMessage(WM_HSCROLL, SB_LINERIGHT, 0); hStep = true; break;
      case VK_UP: SendMessage(WM_VSCROLL, SB_LINEUP, 0); vStep = true; break;
      case VK_DOWN: SendMessage(WM_VSCROLL, SB_LINEDOWN, 0); vStep = true; break;
      default: break;
    }
    EnsureVisible(next);
    Refresh();
  }
  EnsureVisible(next);
  if (hStep) SendMessage(WM_HSCROLL, SB_ENDSCROLL, 0);
  if (vStep) SendMessage(WM_VSCROLL, SB_ENDSCROLL, 0);
}

void CGridCtrl::OnChar(UINT nChar, UINT, UINT) {
  if (::GetKeyState(VK_CONTROL) >= 0 && m_MouseMode == MOUSE_NOTHING && nChar != VK_ESCAPE &&
      !(nChar == VK_TAB && m_bHandleTabKey))
    OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), nChar);
  Default();
}

// Characters of an input method open the editor like typed ones; Tab never comes this way.
LRESULT CGridCtrl::OnImeChar(WPARAM wParam, LPARAM) {
  if (::GetKeyState(VK_CONTROL) >= 0 && m_MouseMode == MOUSE_NOTHING && wParam != VK_ESCAPE)
    OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), static_cast<UINT>(wParam));
  return 0;
}

// ---- In-place editing ----
void CGridCtrl::OnEditCell(int nRow, int nCol, CPoint point, UINT nChar) {
  m_TitleTip.Hide();
  if (!IsValid(nRow, nCol) || !IsCellEditable(nRow, nCol)) return;
  EnsureVisible(nRow, nCol);
  if (!IsCellVisible(nRow, nCol)) return;
  CRect rect;
  if (!GetCellRect(nRow, nCol, &rect)) return;
  if (SendMessageToParent(nRow, nCol, GVN_BEGINLABELEDIT) < 0) return;
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (cell) cell->Edit(nRow, nCol, rect, point, IDC_INPLACE_CONTROL, nChar);
}

void CGridCtrl::OnEndEditCell(int nRow, int nCol, CString str) {
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell) return;
  StoreEditedText(nRow, nCol, cell, str);
  if (CGridCellBase* now = GetCell(nRow, nCol)) now->OnEndEdit();
}

BOOL CGridCtrl::ValidateEdit(int nRow, int nCol, LPCTSTR str) {
  CGridCellBase* cell = GetCell(nRow, nCol);
  return cell ? cell->ValidateEdit(str) : TRUE;
}

void CGridCtrl::EndEditing() {
  CGridCellBase* cell = GetCell(m_idCurrentCell.row, m_idCurrentCell.col);
  if (cell) cell->EndEdit();
}

void CGridCtrl::OnEndInPlaceEdit(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  if (!::IsWindow(m_hWnd) || !pNMHDR) return;
  auto* info = reinterpret_cast<GV_DISPINFO*>(pNMHDR);
  OnEndEditCell(info->item.row, info->item.col, info->item.strText);
  UINT key = static_cast<UINT>(info->item.lParam);
  if (key == VK_RETURN) key = static_cast<UINT>(m_nReturnKeyCode);
  if (key == VK_TAB || (key >= VK_PRIOR && key <= VK_DOWN)) {
    ProcessKey(key);
    OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), key);
  }
}

void CGridCtrl::SetCellTextGuarded(int nRow, int nCol, LPCTSTR text) {
  if (!IsCellEditable(nRow, nCol)) return;
  if (SendMessageToParent(nRow, nCol, GVN_BEGINLABELEDIT) < 0) return;
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (cell) StoreEditedText(nRow, nCol, cell, text);
}

// A changed text goes into the cell and stays when the cell validates it and the owner accepts
// GVN_ENDLABELEDIT (the cell is then modified); otherwise the old text comes back.
void CGridCtrl::StoreEditedText(int nRow, int nCol, CGridCellBase* cell, const CString& text) {
  CString old = cell->GetText();
  if (text == old) return;
  cell->SetText(text);
  if (ValidateEdit(nRow, nCol, text) && SendMessageToParent(nRow, nCol, GVN_ENDLABELEDIT) >= 0) {
    SetModified(TRUE, nRow, nCol);
    RedrawCell(nRow, nCol);
  } else {
    cell->SetText(old);
  }
}
