// Automatic sizing: rows and columns sized to their cells' contents, or expanded to fill the client area.
#include "grid/GridCtrl.h"

#include <algorithm>
#include <vector>

namespace {

// Adds d pixels (fewer for a negative d) to the shown sizes from first to count - 1 in equal shares, the
// remainder a pixel each to the first of them, no size below 0; false when none is shown.
bool ShareOut(std::vector<UINT>& sizes, int first, int count, long d) {
  auto size = [&](int i) { return static_cast<int>(sizes[static_cast<size_t>(i)]); };
  int n = 0;
  for (int i = first; i < count; ++i)
    if (size(i) > 0) ++n;
  if (n == 0) return false;
  // For example, d 10 over 3 sizes gives 4, 3, 3. For d -10, each is -3 and rest -1 (division
  // truncates toward zero), giving -4, -3, -3.
  long each = d / n, rest = d % n;
  for (int i = first; i < count; ++i) {
    if (size(i) == 0) continue;
    long s = size(i) + each;
    if (rest > 0) { ++s; --rest; }
    else if (rest < 0) { --s; ++rest; }
    sizes[static_cast<size_t>(i)] = static_cast<UINT>(std::max<long>(s, 0));
  }
  return true;
}

}  // namespace

BOOL CGridCtrl::AutoSizeColumn(int nCol, UINT nAutoSizeStyle, BOOL bResetScroll) {
  if (nCol < 0 || nCol >= m_nCols || GetColumnWidth(nCol) == 0) return FALSE;
  // A style of 0 means m_nAutoSizeColumnStyle is used. GVS_HEADER brings in the fixed rows,
  // GVS_DATA the rows after them.
  UINT style = nAutoSizeStyle ? nAutoSizeStyle : static_cast<UINT>(m_nAutoSizeColumnStyle);
  int first = (style & GVS_HEADER) ? 0 : m_nFixedRows;
  int last = (style & GVS_DATA) ? m_nRows : m_nFixedRows;
  // Without a window the DC passed to GetCellExtent is null.
  CDC* dc = ::IsWindow(m_hWnd) ? GetDC() : nullptr;
  int width = 0;
  for (int r = first; r < last; ++r)
    if (CGridCellBase* cell = GetCell(r, nCol)) width = std::max<int>(width, cell->GetCellExtent(dc).cx);
  if (dc) ReleaseDC(dc);
  // The width becomes the widest extent found, with nothing added for padding.
  m_arColWidths[static_cast<size_t>(nCol)] = static_cast<UINT>(width);
  // AutoSizeColumns passes FALSE so the bars are reset only once, after the whole loop.
  if (bResetScroll) ResetScrollBars();
  return TRUE;
}

void CGridCtrl::AutoSizeColumns(UINT nAutoSizeStyle) {
  for (int c = 0; c < m_nCols; ++c)
    if (GetColumnWidth(c) > 0) AutoSizeColumn(c, nAutoSizeStyle, FALSE);
  ResetScrollBars();
}

// Unlike AutoSizeColumn, this takes every column into account and has no style.
BOOL CGridCtrl::AutoSizeRow(int nRow, BOOL bResetScroll) {
  if (nRow < 0 || nRow >= m_nRows || GetRowHeight(nRow) == 0) return FALSE;
  CDC* dc = ::IsWindow(m_hWnd) ? GetDC() : nullptr;
  int height = 0;
  for (int c = 0; c < m_nCols; ++c)
    if (CGridCellBase* cell = GetCell(nRow, c)) height = std::max<int>(height, cell->GetCellExtent(dc).cy);
  if (dc) ReleaseDC(dc);
  m_arRowHeights[static_cast<size_t>(nRow)] = static_cast<UINT>(height);
  if (bResetScroll) ResetScrollBars();
  return TRUE;
}

void CGridCtrl::AutoSizeRows() {
  for (int r = 0; r < m_nRows; ++r)
    if (GetRowHeight(r) > 0) AutoSizeRow(r, FALSE);
  ResetScrollBars();
}

void CGridCtrl::AutoSize(UINT nAutoSizeStyle) {
  UINT style = nAutoSizeStyle ? nAutoSizeStyle : static_cast<UINT>(m_nAutoSizeColumnStyle);
  int first = (style & GVS_HEADER) ? 0 : m_nFixedRows;
  int last = (style & GVS_DATA) ? m_nRows : m_nFixedRows;
  // Rows in scope start at height 1, so in the pass below their heights can only grow to their
  // tallest extent. Hidden rows keep 0.
  for (int r = first; r < last; ++r)
    if (GetRowHeight(r) > 0) m_arRowHeights[static_cast<size_t>(r)] = 1;
  CDC* dc = ::IsWindow(m_hWnd) ? GetDC() : nullptr;
  for (int c = 0; c < m_nCols; ++c) {
    if (GetColumnWidth(c) == 0) continue;
    UINT& w = m_arColWidths[static_cast<size_t>(c)];
    w = 0;
    for (int r = first; r < last; ++r) {
      if (GetRowHeight(r) == 0) continue;
      CGridCellBase* cell = GetCell(r, c);
      if (!cell) continue;
      CSize e = cell->GetCellExtent(dc);
      // Negative extents count as 0 before they become unsigned. Each row height is taken in the
      // same pass as the column widths.
      w = std::max<UINT>(w, static_cast<UINT>(std::max<LONG>(e.cx, 0)));
      UINT& h = m_arRowHeights[static_cast<size_t>(r)];
      h = std::max<UINT>(h, static_cast<UINT>(std::max<LONG>(e.cy, 0)));
    }
  }
  if (dc) ReleaseDC(dc);
  ResetScrollBars();
  Refresh();
}

void CGridCtrl::ExpandColumnsToFit(BOOL bExpandFixed) {
  if (!::IsWindow(m_hWnd)) return;
  int first = bExpandFixed ? 0 : m_nFixedCols;
  if (m_nCols <= first) return;
  CRect client;
  GetClientRect(&client);
  // The gap between client and total width is shared among the shown columns. For example, client
  // 600, total 540 and 4 shown columns give each 15 more pixels; a negative gap shrinks them.
  if (ShareOut(m_arColWidths, first, m_nCols, client.Width() - GetTotalWidth())) ResetScrollBars();
}

void CGridCtrl::ExpandRowsToFit(BOOL bExpandFixed) {
  if (!::IsWindow(m_hWnd)) return;
  int first = bExpandFixed ? 0 : m_nFixedRows;
  if (m_nRows <= first) return;
  CRect client;
  GetClientRect(&client);
  if (ShareOut(m_arRowHeights, first, m_nRows, client.Height() - GetTotalHeight())) ResetScrollBars();
}

void CGridCtrl::ExpandToFit(BOOL bExpandFixed) {
  // The second column pass uses the client width left after the row pass, whose ResetScrollBars
  // may have shown or hidden a bar.
  ExpandColumnsToFit(bExpandFixed);
  ExpandRowsToFit(bExpandFixed);
  ExpandColumnsToFit(bExpandFixed);
  Refresh();
}

void CGridCtrl::FillClientWithCells() {
  if (!::IsWindow(m_hWnd)) return;
  CRect client;
  GetClientRect(&client);
  // Default sizes are at least 1 so the divisions are defined. One extra cell makes the grid reach
  // past the edge. For example, width 500 and default 80 give 7 columns, capped at kMaxCount.
  const int w = std::max(m_cellDefault.GetWidth(), 1), h = std::max(m_cellDefault.GetHeight(), 1);
  SetColumnCount(std::min(client.Width() / w + 1, kMaxCount));
  SetRowCount(std::min(client.Height() / h + 1, kMaxCount));
  SetFixedRowCount(1);
  SetFixedColumnCount(1);
  ExpandToFit();
}

void CGridCtrl::StretchFinalColumn() {
  if (!::IsWindow(m_hWnd)) return;
  // The search stops at index 0, and a result of 0 returns, so column 0 is never stretched. The
  // last column only ever grows.
  int last = m_nCols - 1;
  while (last > 0 && GetColumnWidth(last) == 0) --last;
  if (last <= 0) return;
  CRect client;
  GetClientRect(&client);
  long d = client.Width() - GetTotalWidth();
  if (d > 0) m_arColWidths[static_cast<size_t>(last)] += static_cast<UINT>(d);
  ResetScrollBars();
  Refresh();
}
