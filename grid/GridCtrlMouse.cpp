// Mouse: clicks that focus, select and edit cells, sizing rows and columns by their dividers, title tips,
// the cursor and the auto-scroll of a selection drag.
#include "grid/GridCtrl.h"

#include <algorithm>
#include <cstdlib>

BOOL CGridCtrl::MouseOverColumnDivider(CPoint point) {
  if (point.y >= GetFixedRowHeight()) return FALSE;
  CCellID cell = GetCellFromPoint(point);
  CPoint start;
  if (!IsValid(cell) || !GetCellOrigin(cell.row, cell.col, &start)) return FALSE;
  int end = start.x + GetColumnWidth(cell.col);
  return (point.x - start.x < m_nResizeCaptureRange && cell.col != 0) || end - point.x < m_nResizeCaptureRange;
}

BOOL CGridCtrl::MouseOverRowDivider(CPoint point) {
  if (point.x >= GetFixedColumnWidth()) return FALSE;
  CCellID cell = GetCellFromPoint(point);
  CPoint start;
  if (!IsValid(cell) || !GetCellOrigin(cell.row, cell.col, &start)) return FALSE;
  int end = start.y + GetRowHeight(cell.row);
  return (point.y - start.y < m_nResizeCaptureRange && cell.row != 0) || end - point.y < m_nResizeCaptureRange;
}

BOOL CGridCtrl::IsInTextArea(const CCellID& cell, CPoint point) {
  CRect text;
  return GetTextRect(cell.row, cell.col, &text) && text.PtInRect(point);
}

void CGridCtrl::InvertTrackingLine(CPoint point, bool vertical) {
  if (!::IsWindow(m_hWnd)) return;
  CRect client;
  GetClientRect(&client);
  CRect line = vertical ? CRect(point.x - 1, client.top, point.x + 1, client.bottom)
                        : CRect(client.left, point.y - 1, client.right, point.y + 1);
  if (CDC* dc = GetDC()) {
    dc->InvertRect(&line);
    ReleaseDC(dc);
  }
}

void CGridCtrl::StartSizingColumn(CPoint point) {
  m_MouseMode = MOUSE_SIZING_COL;
  const int last = m_nCols - 1;
  CPoint start;
  if (!GetCellOrigin(0, m_LeftClickDownCell.col, &start)) return;
  bool leftBorder = point.x - start.x < m_nResizeCaptureRange;
  CRect visible;
  GetVisibleCellRange(&visible);
  // A last column narrower than the capture range is sized from the right edge of the visible cells.
  if (GetColumnWidth(last) < m_nResizeCaptureRange && std::abs(point.x - visible.right) < m_nResizeCaptureRange) {
    m_LeftClickDownCell.col = last;
    leftBorder = false;
  } else if (leftBorder && m_LeftClickDownCell.col > 0) {
    --m_LeftClickDownCell.col;
  }
  if (!m_bHiddenColUnhide) {
    while (m_LeftClickDownCell.col >= 0 && GetColumnWidth(m_LeftClickDownCell.col) == 0) --m_LeftClickDownCell.col;
    if (m_LeftClickDownCell.col < 0) {
      m_MouseMode = MOUSE_NOTHING;
      return;
    }
  }
  InvertTrackingLine(point, true);
  if (GetCellOrigin(0, m_LeftClickDownCell.col, &start)) {
    CRect client;
    GetClientRect(&client);
    CRect clip(start.x + 1, client.top, start.x + 1 + client.Width() - GetFixedColumnWidth(), client.bottom);
    ClientToScreen(&clip);
    ::ClipCursor(&clip);
  }
}

void CGridCtrl::StartSizingRow(CPoint point) {
  m_MouseMode = MOUSE_SIZING_ROW;
  const int last = m_nRows - 1;
  CPoint start;
  if (!GetCellOrigin(m_LeftClickDownCell.row, 0, &start)) return;
  bool topBorder = point.y - start.y < m_nResizeCaptureRange;
  CRect visible;
  GetVisibleCellRange(&visible);
  if (GetRowHeight(last) < m_nResizeCaptureRange && std::abs(point.y - visible.bottom) < m_nResizeCaptureRange) {
    m_LeftClickDownCell.row = last;
    topBorder = false;
  } else if (topBorder && m_LeftClickDownCell.row > 0) {
    --m_LeftClickDownCell.row;
  }
  if (!m_bHiddenRowUnhide) {
    while (m_LeftClickDownCell.row >= 0 && GetRowHeight(m_LeftClickDownCell.row) == 0) --m_LeftClickDownCell.row;
    if (m_LeftClickDownCell.row < 0) {
      m_MouseMode = MOUSE_NOTHING;
      return;
    }
  }
  InvertTrackingLine(point, false);
  if (GetCellOrigin(m_LeftClickDownCell.row, 0, &start)) {
    CRect client;
    GetClientRect(&client);
    CRect clip(client.left, start.y + 1, client.right, start.y + 1 + client.Height() - GetFixedRowHeight());
    ClientToScreen(&clip);
    ::ClipCursor(&clip);
  }
}

void CGridCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  HWND self = m_hWnd;
  SetFocus();
  if (!::IsWindow(self)) return;
  m_bLMouseButtonDown = TRUE;
  m_LeftClickDownPoint = point;
  m_LeftClickDownCell = GetCellFromPoint(point);
  if (!IsValid(m_LeftClickDownCell)) return;
  const bool ctrl = (nFlags & MK_CONTROL) != 0;
  if (!(nFlags & MK_SHIFT))
    m_SelectionStartCell = m_LeftClickDownCell;
  else if (!IsValid(m_SelectionStartCell))
    m_SelectionStartCell = m_idCurrentCell;
  EndEditing();
  if (!::IsWindow(self)) return;
  if (CGridCellBase* cell = GetCell(m_LeftClickDownCell.row, m_LeftClickDownCell.col))
    cell->OnClickDown(GetPointInCellPublic(m_LeftClickDownCell, point));
  const bool inText = IsInTextArea(m_LeftClickDownCell, point);

  // A press on the focus cell's text prepares its editor; the release opens it.
  if (m_LeftClickDownCell == m_idCurrentCell && !ctrl && inText && IsCellEditable(m_LeftClickDownCell)) {
    m_MouseMode = MOUSE_PREPARE_EDIT;
    return;
  }
  if (IsCellSelected(m_LeftClickDownCell.row, m_LeftClickDownCell.col)) {
    if (ctrl) {
      // Ctrl on a selected cell deselects it (its row in list mode) and keeps the rest.
      SetFocusCell(m_LeftClickDownCell);
      int c0 = m_bListMode ? m_nFixedCols : m_LeftClickDownCell.col;
      int c1 = m_bListMode ? m_nCols - 1 : m_LeftClickDownCell.col;
      for (int c = c0; c <= c1; ++c) {
        int r = m_LeftClickDownCell.row;
        m_PrevSelectedCellMap.erase(SelKey(r, c));
        SetItemState(r, c, GetItemState(r, c) & ~static_cast<UINT>(GVIS_SELECTED));
        RedrawCell(r, c);
      }
      return;
    }
    // Without drag and drop the press selects anew from here, so the focus comes along.
    if (m_bAllowDragAndDrop)
      m_MouseMode = MOUSE_PREPARE_DRAG;
    else
      SetFocusCell(m_LeftClickDownCell);
  } else if (m_MouseMode != MOUSE_OVER_COL_DIVIDE && m_MouseMode != MOUSE_OVER_ROW_DIVIDE) {
    if (!IsCellFixed(m_LeftClickDownCell.row, m_LeftClickDownCell.col))
      SetFocusCell(m_LeftClickDownCell);
    else
      SetFocusCell(-1, -1);
  }

  SetCapture();
  if (m_MouseMode == MOUSE_NOTHING) {
    if (m_bAllowColumnResize && MouseOverColumnDivider(point)) {
      ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
      m_MouseMode = MOUSE_OVER_COL_DIVIDE;
    } else if (m_bAllowRowResize && MouseOverRowDivider(point)) {
      ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
      m_MouseMode = MOUSE_OVER_ROW_DIVIDE;
    }
  }

  if (m_MouseMode == MOUSE_OVER_COL_DIVIDE) {
    StartSizingColumn(point);
  } else if (m_MouseMode == MOUSE_OVER_ROW_DIVIDE) {
    StartSizingRow(point);
  } else if (m_MouseMode != MOUSE_PREPARE_DRAG) {
    if (!StartSelectingByMouse(ctrl)) return;
  }
  m_LastMousePoint = point;
}

// A press that selects: from the pressed cell, a fixed row's cell (a column or all) or a fixed column's cell
// (a row or all); with Ctrl the selection so far is kept. The auto-scroll timer runs while the mouse selects.
// False when the owner destroyed the grid on GVN_SELCHANGING.
bool CGridCtrl::StartSelectingByMouse(bool ctrl) {
  HWND self = m_hWnd;
  SendMessageToParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col, GVN_SELCHANGING);
  if (!::IsWindow(self)) return false;
  m_PrevSelectedCellMap.clear();
  if (ctrl) m_PrevSelectedCellMap = m_SelectedCellMap;
  if (m_LeftClickDownCell.row < m_nFixedRows) {
    OnFixedRowClick(m_LeftClickDownCell);
  } else if (m_LeftClickDownCell.col < m_nFixedCols) {
    OnFixedColumnClick(m_LeftClickDownCell);
  } else {
    m_MouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
    OnSelecting(m_LeftClickDownCell);
  }
  if (::IsWindow(self) && (m_MouseMode == MOUSE_SELECT_ALL || m_MouseMode == MOUSE_SELECT_COL ||
                           m_MouseMode == MOUSE_SELECT_ROW || m_MouseMode == MOUSE_SELECT_CELLS))
    SetTimer(GRID_AUTOSCROLL_TIMER, GRID_AUTOSCROLL_MS, nullptr);
  return true;
}

void CGridCtrl::OnMouseMove(UINT, CPoint point) {
  if (!::IsWindow(m_hWnd)) return;
  CRect client;
  GetClientRect(&client);
  if (!client.PtInRect(point) && m_MouseMode != MOUSE_DRAGGING) return;

  if (!m_bLMouseButtonDown || m_MouseMode == MOUSE_NOTHING) {
    HoverAt(point);
    m_LastMousePoint = point;
    return;
  }

  if (!IsValid(m_LeftClickDownCell)) {
    m_LastMousePoint = point;
    return;
  }
  switch (m_MouseMode) {
    case MOUSE_SELECT_ALL:
    case MOUSE_SELECT_COL:
    case MOUSE_SELECT_ROW:
    case MOUSE_SELECT_CELLS: {
      CCellID cell = GetCellFromPoint(point);
      if (!IsValid(cell)) break;
      if (cell != m_idCurrentCell) {
        OnSelecting(cell);
        if (!IsCellFixed(cell.row, cell.col) || m_MouseMode == MOUSE_SELECT_COL || m_MouseMode == MOUSE_SELECT_ROW)
          SetFocusCell(cell);
      }
      break;
    }
    case MOUSE_SIZING_COL:
      InvertTrackingLine(m_LastMousePoint, true);
      InvertTrackingLine(point, true);
      break;
    case MOUSE_SIZING_ROW:
      InvertTrackingLine(m_LastMousePoint, false);
      InvertTrackingLine(point, false);
      break;
    case MOUSE_PREPARE_EDIT:
    case MOUSE_PREPARE_DRAG:
      m_MouseMode = MOUSE_PREPARE_DRAG;
      m_LastMousePoint = point;
      OnBeginDrag();
      return;
    default:
      break;
  }
  m_LastMousePoint = point;
}

// The mouse moving while no press selects, sizes or drags: the cursor shows a divider that can be dragged, the
// cell under the mouse hears of it and its title tip shows.
void CGridCtrl::HoverAt(CPoint point) {
  if (m_bAllowColumnResize && MouseOverColumnDivider(point)) {
    if (m_MouseMode != MOUSE_OVER_COL_DIVIDE) {
      ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
      m_MouseMode = MOUSE_OVER_COL_DIVIDE;
    }
  } else if (m_bAllowRowResize && MouseOverRowDivider(point)) {
    if (m_MouseMode != MOUSE_OVER_ROW_DIVIDE) {
      ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
      m_MouseMode = MOUSE_OVER_ROW_DIVIDE;
    }
  } else if (m_MouseMode != MOUSE_NOTHING) {
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    m_MouseMode = MOUSE_NOTHING;
  }
  if (m_MouseMode == MOUSE_NOTHING && !(m_bVirtualMode && !m_bTitleTips)) {
    CCellID cell = GetCellFromPoint(point);
    CGridCellBase* c = IsValid(cell) ? GetCell(cell.row, cell.col) : nullptr;
    if (c) c->OnMouseOver();
    CRect cellRect, textRect;
    if (m_bTitleTips && c && !m_bRMouseButtonDown && !c->IsEditing() && GetCellRect(cell, &cellRect)) {
      CString tip = GetTitleTipText(cell.row, cell.col);
      if (tip.IsEmpty()) tip = c->GetTipText();
      textRect = cellRect;
      if (!tip.IsEmpty() && c->GetTipTextRect(&textRect)) {
        textRect.DeflateRect(static_cast<int>(c->GetMargin()), 0);
        m_TitleTip.Show(textRect, tip, 0, &cellRect, c->GetFont(), c->GetTextColour(), c->GetBackColour());
      }
    }
  }
}

void CGridCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
  HWND self = m_hWnd;
  Default();
  m_bLMouseButtonDown = FALSE;
  ::ClipCursor(nullptr);
  if (::GetCapture() == self) ::ReleaseCapture();
  if (!::IsWindow(self)) return;
  KillTimer(GRID_AUTOSCROLL_TIMER);
  const int mode = m_MouseMode;

  if (mode == MOUSE_PREPARE_EDIT) {
    OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, GetPointInCellPublic(m_idCurrentCell, point), VK_LBUTTON);
  } else if (mode == MOUSE_PREPARE_DRAG) {
    if (CGridCellBase* c = GetCell(m_idCurrentCell.row, m_idCurrentCell.col))
      c->OnClick(GetPointInCellPublic(m_idCurrentCell, point));
    SendMessageToParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col, NM_CLICK);
    SendMessageToParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col, GVN_SELCHANGING);
    m_PrevSelectedCellMap.clear();
    SetSelectedRange(-1, -1, -1, -1);
    SendMessageToParent(m_idCurrentCell.row, m_idCurrentCell.col, GVN_SELCHANGED);
  } else if (mode == MOUSE_SIZING_COL) {
    InvertTrackingLine(m_LastMousePoint, true);
    CPoint origin;
    if (point != m_LeftClickDownPoint && (point.x != 0 || point.y != 0) &&
        GetCellOrigin(0, m_LeftClickDownCell.col, &origin)) {
      SetColumnWidth(m_LeftClickDownCell.col, std::max<int>(point.x - origin.x, m_bAllowColHide ? 0 : 1));
      ResetScrollBars();
      Invalidate();
    }
  } else if (mode == MOUSE_SIZING_ROW) {
    InvertTrackingLine(m_LastMousePoint, false);
    CPoint origin;
    if (point != m_LeftClickDownPoint && (point.x != 0 || point.y != 0) &&
        GetCellOrigin(m_LeftClickDownCell.row, 0, &origin)) {
      SetRowHeight(m_LeftClickDownCell.row, std::max<int>(point.y - origin.y, m_bAllowRowHide ? 0 : 1));
      ResetScrollBars();
      Invalidate();
    }
  } else {
    SendMessageToParent(m_idCurrentCell.row, m_idCurrentCell.col, GVN_SELCHANGED);
    if (!::IsWindow(self)) return;
    if (CGridCellBase* c = GetCell(m_idCurrentCell.row, m_idCurrentCell.col))
      c->OnClick(GetPointInCellPublic(m_idCurrentCell, point));
    SendMessageToParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col, NM_CLICK);
  }
  if (!::IsWindow(self)) return;

  // Single-click editing: the press and release once more open the editor of the cell just focused.
  if (m_bEditOnSingleClick && mode != MOUSE_PREPARE_EDIT && IsValid(m_LeftClickDownCell) &&
      IsCellEditable(m_LeftClickDownCell) && !IsCellFixed(m_LeftClickDownCell.row, m_LeftClickDownCell.col) &&
      IsInTextArea(m_LeftClickDownCell, point)) {
    m_bEditOnSingleClick = FALSE;
    m_MouseMode = MOUSE_NOTHING;
    OnLButtonDown(nFlags, point);
    if (::IsWindow(self)) OnLButtonUp(nFlags, point);
    m_bEditOnSingleClick = TRUE;
    if (!::IsWindow(self)) return;
  }

  m_MouseMode = MOUSE_NOTHING;
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  HWND owner = ::GetParent(self);
  if (IsValid(m_LeftClickDownCell) && owner)
    ::PostMessage(owner, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(self));
}

void CGridCtrl::OnLButtonDblClk(UINT, CPoint point) {
  HWND self = m_hWnd;
  CCellID cell = GetCellFromPoint(point);
  if (IsValid(cell)) {
    CPoint start;
    if (m_bAllowColumnResize && MouseOverColumnDivider(point) && GetCellOrigin(cell.row, cell.col, &start)) {
      int col = cell.col;
      if (point.x - start.x < m_nResizeCaptureRange) --col;
      while (col >= 0 && GetColumnWidth(col) == 0) --col;
      if (col >= 0) {
        AutoSizeColumn(col, static_cast<UINT>(m_nAutoSizeColumnStyle));
        Invalidate();
      }
    } else if (m_bAllowRowResize && MouseOverRowDivider(point) && GetCellOrigin(cell.row, cell.col, &start)) {
      int row = cell.row;
      if (point.y - start.y < m_nResizeCaptureRange) --row;
      while (row >= 0 && GetRowHeight(row) == 0) --row;
      if (row >= 0) {
        AutoSizeRow(row);
        Invalidate();
      }
    } else if (m_MouseMode == MOUSE_NOTHING) {
      CPoint inCell = GetPointInCellPublic(cell, point);
      bool fixed = IsCellFixed(cell.row, cell.col);
      if (!fixed && IsValid(m_LeftClickDownCell) && IsCellEditable(m_LeftClickDownCell) && IsInTextArea(cell, point))
        OnEditCell(cell.row, cell.col, inCell, VK_LBUTTON);
      else if (m_bListMode && !fixed && IsInTextArea(cell, point))
        OnEditCell(cell.row, cell.col, inCell, VK_LBUTTON);
      if (!::IsWindow(self)) return;
      if (CGridCellBase* c = GetCell(cell.row, cell.col)) c->OnDoubleClick(inCell);
      SendMessageToParent(cell.row, cell.col, NM_DBLCLK);
    }
  }
  if (::IsWindow(self)) Default();
}

void CGridCtrl::OnRButtonDown(UINT nFlags, CPoint point) {
  CWnd::OnRButtonDown(nFlags, point);
  m_bRMouseButtonDown = TRUE;
}

void CGridCtrl::OnRButtonUp(UINT nFlags, CPoint point) {
  HWND self = m_hWnd;
  CWnd::OnRButtonUp(nFlags, point);
  m_bRMouseButtonDown = FALSE;
  if (!::IsWindow(self)) return;
  EndEditing();
  if (!::IsWindow(self)) return;
  CCellID cell = GetCellFromPoint(point);
  if (!IsValid(cell)) {
    SendMessageToParent(-1, -1, NM_RCLICK);
    return;
  }
  SetFocusCell(-1, -1);
  CCellID inner(std::max(cell.row, m_nFixedRows), std::max(cell.col, m_nFixedCols));
  if (IsValid(inner)) {
    OnSelecting(inner);
    SetFocusCell(inner);
  }
  if (!::IsWindow(self)) return;
  if (CGridCellBase* c = GetCell(cell.row, cell.col)) c->OnRightClick(GetPointInCellPublic(cell, point));
  SendMessageToParent(cell.row, cell.col, NM_RCLICK);
}

BOOL CGridCtrl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  if (nHitTest != HTCLIENT) return CWnd::OnSetCursor(pWnd, nHitTest, message);
  switch (m_MouseMode) {
    case MOUSE_OVER_ROW_DIVIDE: ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS)); return TRUE;
    case MOUSE_OVER_COL_DIVIDE: ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE)); return TRUE;
    case MOUSE_DRAGGING: return TRUE;
    default: break;
  }
  if (!m_bVirtualMode) {
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    CCellID cell = GetCellFromPoint(pt);
    if (CGridCellBase* c = IsValid(cell) ? GetCell(cell.row, cell.col) : nullptr)
      if (c->OnSetCursor()) return TRUE;
  }
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  return TRUE;
}

void CGridCtrl::OnCaptureChanged(CWnd* pWnd) {
  if (pWnd && pWnd->GetSafeHwnd() == m_hWnd) return;
  if (::IsWindow(m_hWnd)) KillTimer(GRID_AUTOSCROLL_TIMER);
  if (m_MouseMode == MOUSE_DRAGGING) m_MouseMode = MOUSE_NOTHING;
}

void CGridCtrl::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == GRID_AUTOSCROLL_TIMER)
    OnAutoScrollTimer();
  else
    CWnd::OnTimer(nIDEvent);
}

void CGridCtrl::OnAutoScrollTimer() {
  if (!m_bLMouseButtonDown || (m_MouseMode != MOUSE_SELECT_ALL && m_MouseMode != MOUSE_SELECT_COL &&
                               m_MouseMode != MOUSE_SELECT_ROW && m_MouseMode != MOUSE_SELECT_CELLS))
    return;
  CRect client;
  GetClientRect(&client);
  const int fixedW = GetFixedColumnWidth(), fixedH = GetFixedRowHeight();
  CPoint pt;
  ::GetCursorPos(&pt);
  ScreenToClient(&pt);
  if (pt.y >= client.bottom)
    SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
  else if (pt.y < fixedH)
    SendMessage(WM_VSCROLL, SB_LINEUP, 0);
  if (pt.x >= client.right)
    SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
  else if (pt.x < fixedW)
    SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
  if (!::IsWindow(m_hWnd)) return;
  // The nearest point inside the scrolling area.
  pt.x = std::clamp<int>(pt.x, fixedW, std::max<int>(fixedW, client.right - 1));
  pt.y = std::clamp<int>(pt.y, fixedH, std::max<int>(fixedH, client.bottom - 1));
  CCellID cell = GetCellFromPoint(pt);
  if (!IsValid(cell) || cell == m_idCurrentCell) return;
  OnSelecting(cell);
  if (!IsCellFixed(cell.row, cell.col)) SetFocusCell(cell);
}

void CGridCtrl::OnFixedRowClick(CCellID& cell) {
  if (!IsValid(cell)) return;
  if (m_bSortOnClick) {
    CWaitCursor wait;
    if (cell.col == m_nSortColumn)
      SortItems(cell.col, !m_bAscending);
    else
      SortItems(cell.col, TRUE);
    Invalidate();
  }
  if (m_bFixedRowSelection) {
    m_MouseMode = (cell.col < m_nFixedCols) ? MOUSE_SELECT_ALL : MOUSE_SELECT_COL;
    OnSelecting(cell);
  }
}

void CGridCtrl::OnFixedColumnClick(CCellID& cell) {
  if (!IsValid(cell)) return;
  if (m_bFixedColumnSelection) {
    m_MouseMode = (cell.row < m_nFixedRows) ? MOUSE_SELECT_ALL : MOUSE_SELECT_ROW;
    OnSelecting(cell);
  }
}
