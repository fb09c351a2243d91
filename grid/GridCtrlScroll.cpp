// Scrolling: the scroll bars and their ranges, scrolling a cell into view, and the scroll, size and wheel
// messages.
#include "grid/GridCtrl.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

// Computes the top-left scroll cell that would bring the cell fully into view, then converts it to
// pixel scroll positions. Fixed rows or columns need no scrolling and are left out.
void CGridCtrl::EnsureVisible(int nRow, int nCol) {
  if (!m_bAllowDraw || !IsValid(nRow, nCol) || !::IsWindow(m_hWnd)) return;
  CRect client;
  GetClientRect(&client);
  CCellID tl = GetTopLeftScrollCell();
  CCellID old = tl;
  // Rows: bring the top-left row down to the cell or up until the cell's bottom edge is inside.
  if (nRow >= m_nFixedRows) {
    // A cell above the current top row simply becomes the new top row.
    if (nRow < tl.row) tl.row = nRow;
    long y = GetFixedRowHeight();
    // y is the cell's bottom edge with tl.row at the top. Rows are then dropped off the top until
    // that edge fits, stopping at nRow itself. For example, fixed height 20, rows of 30, client
    // bottom 100, tl 1 and nRow 4 give y 140; dropping rows 1 and 2 leaves y 80 and tl 3.
    for (int r = tl.row; r <= nRow; ++r) y += GetRowHeight(r);
    while (y > client.bottom && tl.row < nRow) y -= GetRowHeight(tl.row++);
  }
  // Same as for rows, with widths measured against client.right.
  if (nCol >= m_nFixedCols) {
    if (nCol < tl.col) tl.col = nCol;
    long x = GetFixedColumnWidth();
    for (int c = tl.col; c <= nCol; ++c) x += GetColumnWidth(c);
    while (x > client.right && tl.col < nCol) x -= GetColumnWidth(tl.col++);
  }
  // If the top-left cell did not change, the cell is already in view, so no scrolling or repaint
  // happens.
  if (tl == old) return;
  long y = 0;
  // The scroll position is the pixel sum of the non-fixed rows (or columns) before the new top
  // one. It is capped at INT_MAX before narrowing, and SetScrollPosition then clamps it to the
  // bar's range.
  for (int r = m_nFixedRows; r < tl.row; ++r) y += GetRowHeight(r);
  long x = 0;
  for (int c = m_nFixedCols; c < tl.col; ++c) x += GetColumnWidth(c);
  SetScrollPosition(SB_VERT, static_cast<int>(std::min<long>(y, INT_MAX)), FALSE);
  SetScrollPosition(SB_HORZ, static_cast<int>(std::min<long>(x, INT_MAX)), FALSE);
  Refresh();
}

// Shows or hides a bar (SB_HORZ, SB_VERT or SB_BOTH); the window is called only when the state changes.
void CGridCtrl::EnableScrollBars(int nBar, BOOL bEnable) {
  if (nBar == SB_BOTH) {
    EnableScrollBars(SB_HORZ, bEnable);
    EnableScrollBars(SB_VERT, bEnable);
    return;
  }
  // m_nBarState keeps one bit per bar for what was last requested. Any bar other than SB_HORZ or
  // SB_VERT maps to 0 and is ignored.
  const int bit = nBar == SB_HORZ ? kHorzBarShown : nBar == SB_VERT ? kVertBarShown : 0;
  // Both sides are reduced to bool, so any nonzero bEnable counts as enabling.
  if (!bit || ((m_nBarState & bit) != 0) == (bEnable != FALSE)) return;
  if (bEnable)
    m_nBarState |= bit;
  else
    m_nBarState &= ~bit;
  if (::IsWindow(m_hWnd)) ::ShowScrollBar(m_hWnd, nBar, bEnable);
}

void CGridCtrl::ResetScrollBars() {
  // m_idTopLeftCell is cleared here and wherever the scroll position changes (SetScrollPosition,
  // ScrollRows).
  m_idTopLeftCell = CCellID();
  if (!m_bAllowDraw || !::IsWindow(m_hWnd)) return;
  // The area the client would have without bars.
  CRect area;
  GetClientRect(&area);
  const int barW = ::GetSystemMetrics(SM_CXVSCROLL), barH = ::GetSystemMetrics(SM_CYHSCROLL);
  // The widths of bars currently shown are added back, so the result does not depend on whether
  // bars are visible right now.
  if (::GetWindowLong(m_hWnd, GWL_STYLE) & WS_VSCROLL) area.right += barW;
  if (::GetWindowLong(m_hWnd, GWL_STYLE) & WS_HSCROLL) area.bottom += barH;
  long availW = area.Width() - GetFixedColumnWidth();
  long availH = area.Height() - GetFixedRowHeight();
  // With no room beyond the fixed area, both bars are hidden and the old maxima and positions are
  // left untouched.
  if (availW <= 0 || availH <= 0) {
    ::ShowScrollBar(m_hWnd, SB_BOTH, FALSE);
    return;
  }
  const long nonFixedH = GetTotalHeight() - GetFixedRowHeight();
  const long nonFixedW = GetTotalWidth() - GetFixedColumnWidth();
  // A needed vertical bar takes width, which can in turn call for a horizontal bar that takes
  // height. For example, availW 400, availH 300, nonFixedH 500, nonFixedW 390 and barW 17 give
  // availW 383, which is less than 390, so availH becomes 300 - barH.
  if (nonFixedH > availH) availW -= barW;
  if (nonFixedW > availW) availH -= barH;
  // Each maximum is the last non-fixed pixel index (size - 1), or 0 when everything fits. A
  // maximum of 0 hides the bar below.
  m_nVScrollMax = availH < nonFixedH ? static_cast<int>(std::min<long>(nonFixedH - 1, INT_MAX)) : 0;
  m_nHScrollMax = availW < nonFixedW ? static_cast<int>(std::min<long>(nonFixedW - 1, INT_MAX)) : 0;
  // Keeps the current positions inside ranges that may have shrunk.
  m_nVScrollPos = std::min(m_nVScrollPos, m_nVScrollMax);
  m_nHScrollPos = std::min(m_nHScrollPos, m_nHScrollMax);
  EnableScrollBars(SB_VERT, m_nVScrollMax > 0);
  EnableScrollBars(SB_HORZ, m_nHScrollMax > 0);
  if (!::IsWindow(m_hWnd)) return;
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_PAGE | SIF_RANGE | SIF_POS;
  si.nMax = m_nHScrollMax;
  si.nPage = m_nHScrollMax ? static_cast<UINT>(std::max<long>(availW, 0)) : 0;
  si.nPos = m_nHScrollPos;
  ::SetScrollInfo(m_hWnd, SB_HORZ, &si, FALSE);
  // SIF_DISABLENOSCROLL is added only for the vertical bar. It makes Windows disable the bar
  // rather than remove it when the new range leaves it nothing to scroll.
  si.fMask |= SIF_DISABLENOSCROLL;
  si.nMax = m_nVScrollMax;
  si.nPage = m_nVScrollMax ? static_cast<UINT>(std::max<long>(availH, 0)) : 0;
  si.nPos = m_nVScrollPos;
  ::SetScrollInfo(m_hWnd, SB_VERT, &si, FALSE);
}

// The second argument is ignored, and the cached member is returned rather than asking the window.
int CGridCtrl::GetScrollPosition(int nBar, BOOL) { return nBar == SB_HORZ ? m_nHScrollPos : m_nVScrollPos; }

BOOL CGridCtrl::SetScrollPosition(int nBar, int nPos, BOOL bRedraw) {
  // Clamped into [0, max]; for example, max 499 and nPos 600 store 499.
  m_idTopLeftCell = CCellID();
  if (nBar == SB_HORZ)
    m_nHScrollPos = std::clamp(nPos, 0, m_nHScrollMax);
  else
    m_nVScrollPos = std::clamp(nPos, 0, m_nVScrollMax);
  if (::IsWindow(m_hWnd)) ::SetScrollPos(m_hWnd, nBar, nBar == SB_HORZ ? m_nHScrollPos : m_nVScrollPos, bRedraw);
  return TRUE;
}

// ---- Scrolling messages ----
void CGridCtrl::OnSize(UINT, int, int) {
  // The static flag blocks re-entry, because showing or hiding bars in ResetScrollBars changes the
  // client size and can send WM_SIZE again. Being static, the flag is shared by every grid window
  // in the process.
  static bool inSize = false;
  if (inSize) return;
  inSize = true;
  EndEditing();
  ResetScrollBars();
  inSize = false;
}

int CGridCtrl::ScrollRows(int nBar, UINT code) {
  bool vert = nBar == SB_VERT;
  // pos refers to the member itself, so every case below updates the stored scroll position
  // directly.
  int& pos = vert ? m_nVScrollPos : m_nHScrollPos;
  int maxPos = vert ? m_nVScrollMax : m_nHScrollMax;
  CRect client(0, 0, 0, 0);
  if (::IsWindow(m_hWnd)) GetClientRect(&client);
  int page = vert ? client.Height() - GetFixedRowHeight() : client.Width() - GetFixedColumnWidth();
  int old = pos;
  CCellID tl = GetTopLeftScrollCell();
  int idx = vert ? tl.row : tl.col;
  int fixed = vert ? m_nFixedRows : m_nFixedCols;
  int count = vert ? m_nRows : m_nCols;
  auto size = [&](int i) { return vert ? GetRowHeight(i) : GetColumnWidth(i); };
  switch (code) {
    case SB_LINEUP:
      // Steps back by the size of the row or column before the top one, passing hidden zero-size
      // ones on the way. For example, top row 5, row 4 hidden and row 3 of height 25 lower pos by
      // 25.
      if (pos > 0 && idx > fixed) {
        int i = idx - 1;
        while (i > fixed && size(i) == 0) --i;
        pos = std::max(0, pos - size(i));
      }
      break;
    case SB_LINEDOWN:
      // Steps forward by the top row's or column's size, or that of the next shown one. The step
      // is at least one pixel so a zero size cannot stall scrolling.
      if (pos < maxPos && idx >= 0) {
        int i = idx;
        while (i < count - 1 && size(i) == 0) ++i;
        pos = std::min(maxPos, pos + std::max(size(i), 1));
      }
      break;
    case SB_PAGEUP:
      // The page is at least one pixel, so a client no larger than the fixed area still moves.
      if (pos > 0) pos = std::max(0, pos - std::max(page, 1));
      break;
    case SB_PAGEDOWN:
      if (pos < maxPos) pos = std::min(maxPos, pos + std::max(page, 1));
      break;
    case SB_TOP:
      pos = 0;
      break;
    case SB_BOTTOM:
      pos = maxPos;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      SCROLLINFO si{};
      si.cbSize = sizeof(si);
      si.fMask = SIF_TRACKPOS;
      // The thumb position is read through SIF_TRACKPOS, not from the message's 16-bit position,
      // and is clamped to the range.
      if (::IsWindow(m_hWnd) && ::GetScrollInfo(m_hWnd, nBar, &si)) pos = std::clamp(si.nTrackPos, 0, maxPos);
      break;
    }
    default:
      break;
  }
  // Only a real change clears the cached top-left cell, moves the bar and repaints. The signed
  // pixel distance moved is returned.
  if (pos != old) {
    m_idTopLeftCell = CCellID();
    if (::IsWindow(m_hWnd)) ::SetScrollPos(m_hWnd, nBar, pos, TRUE);
    Refresh();
  }
  return pos - old;
}

void CGridCtrl::OnHScroll(UINT nSBCode, UINT, CScrollBar*) {
  // Editing is ended and the title tip hidden first, so neither stays over cells that move.
  EndEditing();
  m_TitleTip.Hide();
  ScrollRows(SB_HORZ, nSBCode);
}

void CGridCtrl::OnVScroll(UINT nSBCode, UINT, CScrollBar*) {
  EndEditing();
  m_TitleTip.Hide();
  ScrollRows(SB_VERT, nSBCode);
}

BOOL CGridCtrl::OnMouseWheel(UINT, short zDelta, CPoint) {
  // Integer division means that deltas smaller than WHEEL_DELTA scroll nothing; 240 gives 2
  // notches.
  int notches = zDelta / WHEEL_DELTA;
  // -1 means one page per notch. A positive delta scrolls up. Messages are posted, so the steps
  // run later, one at a time, through OnVScroll.
  if (m_nRowsPerWheelNotch == -1) {
    for (int i = 0; i < std::abs(notches); ++i)
      PostMessage(WM_VSCROLL, notches > 0 ? SB_PAGEUP : SB_PAGEDOWN, 0);
  } else {
    int lines = std::abs(notches) * m_nRowsPerWheelNotch;
    for (int i = 0; i < lines; ++i) PostMessage(WM_VSCROLL, notches > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
  }
  return TRUE;
}
