// Geometry: row heights and column widths, the top-left scroll cell, visible ranges, cell rectangles and the
// cell under a point.
#include "grid/GridCtrl.h"

#include <algorithm>
#include <climits>

int CGridCtrl::GetRowHeight(int nRow) const {
  return nRow >= 0 && nRow < m_nRows ? static_cast<int>(m_arRowHeights[static_cast<size_t>(nRow)]) : -1;
}
int CGridCtrl::GetColumnWidth(int nCol) const {
  return nCol >= 0 && nCol < m_nCols ? static_cast<int>(m_arColWidths[static_cast<size_t>(nCol)]) : -1;
}
BOOL CGridCtrl::SetRowHeight(int row, int height) {
  if (row < 0 || row >= m_nRows || height < 0) return FALSE;
  m_arRowHeights[static_cast<size_t>(row)] = static_cast<UINT>(height);
  ResetScrollBars();
  return TRUE;
}
BOOL CGridCtrl::SetColumnWidth(int col, int width) {
  if (col < 0 || col >= m_nCols || width < 0) return FALSE;
  m_arColWidths[static_cast<size_t>(col)] = static_cast<UINT>(width);
  ResetScrollBars();
  return TRUE;
}
int CGridCtrl::GetFixedRowHeight() const {
  long h = 0;
  for (int i = 0; i < m_nFixedRows; ++i) h += GetRowHeight(i);
  return static_cast<int>(std::min<long>(h, INT_MAX));
}
int CGridCtrl::GetFixedColumnWidth() const {
  long w = 0;
  for (int i = 0; i < m_nFixedCols; ++i) w += GetColumnWidth(i);
  return static_cast<int>(std::min<long>(w, INT_MAX));
}
long CGridCtrl::GetTotalHeight() const {
  long h = 0;
  for (UINT v : m_arRowHeights) h += static_cast<long>(v);
  return h;
}
long CGridCtrl::GetTotalWidth() const {
  long w = 0;
  for (UINT v : m_arColWidths) w += static_cast<long>(v);
  return w;
}

CCellID CGridCtrl::GetTopLeftScrollCell(BOOL bForceRecalculation) {
  if (m_idTopLeftCell.row >= 0 && m_idTopLeftCell.col >= 0 && !bForceRecalculation) return m_idTopLeftCell;
  int hpos = m_nHScrollPos, vpos = m_nVScrollPos;
  int col = m_nFixedCols, x = 0;
  while (x < hpos && col < m_nCols - 1) x += GetColumnWidth(col++);
  int row = m_nFixedRows, y = 0;
  while (y < vpos && row < m_nRows - 1) y += GetRowHeight(row++);
  m_idTopLeftCell = CCellID(row, col);
  return m_idTopLeftCell;
}

CCellRange CGridCtrl::GetVisibleCellRange(CRect* pRect, BOOL bForceRecalculation) {
  CRect client(0, 0, 0, 0);
  if (::IsWindow(m_hWnd)) GetClientRect(&client);
  CCellID tl = GetTopLeftScrollCell(bForceRecalculation);
  int bottom = GetFixedRowHeight(), maxRow = tl.row - 1;
  for (int r = tl.row; r < m_nRows && bottom < client.bottom; ++r) {
    bottom += GetRowHeight(r);
    maxRow = r;
  }
  int right = GetFixedColumnWidth(), maxCol = tl.col - 1;
  for (int c = tl.col; c < m_nCols && right < client.right; ++c) {
    right += GetColumnWidth(c);
    maxCol = c;
  }
  if (pRect) *pRect = CRect(0, 0, std::min<int>(right, client.right), std::min<int>(bottom, client.bottom));
  return CCellRange(tl.row, tl.col, maxRow, maxCol);
}

CCellRange CGridCtrl::GetFullyVisibleCellRange(BOOL bForceRecalculation) {
  CRect rect;
  CCellRange range = GetVisibleCellRange(&rect, bForceRecalculation);
  CRect client(0, 0, 0, 0);
  if (::IsWindow(m_hWnd)) GetClientRect(&client);
  CRect cell;
  if (range.GetMaxRow() >= range.GetMinRow() && GetCellRect(range.GetMaxRow(), range.GetMinCol(), &cell) &&
      cell.bottom >= client.bottom && range.GetMaxRow() > range.GetMinRow())
    range.SetMaxRow(range.GetMaxRow() - 1);
  if (range.GetMaxCol() >= range.GetMinCol() && GetCellRect(range.GetMinRow(), range.GetMaxCol(), &cell) &&
      cell.right >= client.right && range.GetMaxCol() > range.GetMinCol())
    range.SetMaxCol(range.GetMaxCol() - 1);
  return range;
}

BOOL CGridCtrl::GetCellOrigin(int nRow, int nCol, LPPOINT p) {
  if (!IsValid(nRow, nCol) || !p) return FALSE;
  CCellID tl;
  if (nRow >= m_nFixedRows || nCol >= m_nFixedCols) tl = GetTopLeftScrollCell();
  if ((nRow >= m_nFixedRows && nRow < tl.row) || (nCol >= m_nFixedCols && nCol < tl.col)) return FALSE;
  long x = 0, y = 0;
  if (nCol < m_nFixedCols) {
    for (int i = 0; i < nCol; ++i) x += GetColumnWidth(i);
  } else {
    x = GetFixedColumnWidth();
    for (int i = tl.col; i < nCol; ++i) x += GetColumnWidth(i);
  }
  if (nRow < m_nFixedRows) {
    for (int i = 0; i < nRow; ++i) y += GetRowHeight(i);
  } else {
    y = GetFixedRowHeight();
    for (int i = tl.row; i < nRow; ++i) y += GetRowHeight(i);
  }
  p->x = static_cast<int>(std::min<long>(x, INT_MAX / 2));
  p->y = static_cast<int>(std::min<long>(y, INT_MAX / 2));
  return TRUE;
}

BOOL CGridCtrl::GetCellRect(int nRow, int nCol, LPRECT pRect) {
  POINT p;
  if (!pRect || !GetCellOrigin(nRow, nCol, &p)) return FALSE;
  pRect->left = p.x;
  pRect->top = p.y;
  pRect->right = p.x + GetColumnWidth(nCol) - 1;
  pRect->bottom = p.y + GetRowHeight(nRow) - 1;
  return TRUE;
}

BOOL CGridCtrl::GetCellRangeRect(const CCellRange& cellRange, LPRECT lpRect) {
  POINT a, b;
  if (!lpRect || !GetCellOrigin(cellRange.GetMinRow(), cellRange.GetMinCol(), &a) ||
      !GetCellOrigin(cellRange.GetMaxRow(), cellRange.GetMaxCol(), &b))
    return FALSE;
  lpRect->left = a.x;
  lpRect->top = a.y;
  lpRect->right = b.x + GetColumnWidth(cellRange.GetMaxCol()) - 1;
  lpRect->bottom = b.y + GetRowHeight(cellRange.GetMaxRow()) - 1;
  return TRUE;
}

BOOL CGridCtrl::GetTextRect(int nRow, int nCol, LPRECT pRect) {
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell || !GetCellRect(nRow, nCol, pRect)) return FALSE;
  return cell->GetTextRect(pRect);
}

CSize CGridCtrl::GetTextExtent(int nRow, int nCol, LPCTSTR str) {
  CGridCellBase* cell = GetCell(nRow, nCol);
  return cell ? cell->GetTextExtent(str) : CSize(0, 0);
}

CCellID CGridCtrl::GetCellFromPoint(CPoint point, BOOL bAllowFixedCellCheck) {
  CCellID cell;
  CCellID tl = GetTopLeftScrollCell();
  if (!bAllowFixedCellCheck && !IsValid(tl)) return cell;
  int fixedW = GetFixedColumnWidth();
  if (point.x < 0 || (!bAllowFixedCellCheck && point.x < fixedW)) {
    cell.col = -1;
  } else if (point.x < fixedW) {
    int x = 0, c = 0;
    while (c < m_nFixedCols && point.x >= x + GetColumnWidth(c)) x += GetColumnWidth(c++);
    cell.col = c < m_nFixedCols ? c : -1;
  } else {
    long x = fixedW;
    int c = tl.col;
    while (c < m_nCols && point.x >= x + GetColumnWidth(c)) x += GetColumnWidth(c++);
    cell.col = c < m_nCols ? c : -1;
  }
  int fixedH = GetFixedRowHeight();
  if (point.y < 0 || (!bAllowFixedCellCheck && point.y < fixedH)) {
    cell.row = -1;
  } else if (point.y < fixedH) {
    int y = 0, r = 0;
    while (r < m_nFixedRows && point.y >= y + GetRowHeight(r)) y += GetRowHeight(r++);
    cell.row = r < m_nFixedRows ? r : -1;
  } else {
    long y = fixedH;
    int r = tl.row;
    while (r < m_nRows && point.y >= y + GetRowHeight(r)) y += GetRowHeight(r++);
    cell.row = r < m_nRows ? r : -1;
  }
  return cell;
}

BOOL CGridCtrl::IsCellVisible(int nRow, int nCol) {
  if (!::IsWindow(m_hWnd)) return FALSE;
  POINT p;
  if (!GetCellOrigin(nRow, nCol, &p)) return FALSE;
  CRect client;
  GetClientRect(&client);
  return p.x < client.right && p.y < client.bottom;
}

CPoint CGridCtrl::GetPointInCell(int nRow, int nCol, CPoint point) {
  CPoint origin;
  if (!GetCellOrigin(nRow, nCol, &origin)) return CPoint(0, 0);
  return CPoint(point.x - origin.x, point.y - origin.y);
}

CPoint CGridCtrl::GetPointInCellPublic(const CCellID& cell, CPoint point) {
  return GetPointInCell(cell.row, cell.col, point);
}
