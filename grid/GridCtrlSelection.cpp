// Selection and focus: the focus cell, selecting cells, rows, columns or all, and finding cells by state.
#include "grid/GridCtrl.h"

#include <algorithm>
#include <vector>

// Returns the previous focus cell. Asking for the current one returns it without redrawing.
CCellID CGridCtrl::SetFocusCell(CCellID cell) {
  if (cell == m_idCurrentCell) return m_idCurrentCell;
  CCellID prev = m_idCurrentCell;
  // Indices inside the fixed area move to the first non-fixed one, while negative indices are kept
  // and mean no focus. For example, with one fixed row, (0,3) becomes (1,3).
  if (cell.row >= 0 && cell.row < m_nFixedRows) cell.row = m_nFixedRows;
  if (cell.col >= 0 && cell.col < m_nFixedCols) cell.col = m_nFixedCols;
  m_idCurrentCell = cell;
  if (IsValid(prev)) {
    // The old cell loses GVIS_FOCUSED and is redrawn before the new one gains it.
    SetItemState(prev.row, prev.col, GetItemState(prev.row, prev.col) & ~static_cast<UINT>(GVIS_FOCUSED));
    RedrawCell(prev.row, prev.col);
    // With m_bTrackFocusCell, the fixed cells in the focus cell's column and row are redrawn too,
    // for both the old and the new focus.
    if (m_bTrackFocusCell) {
      for (int r = 0; r < m_nFixedRows; ++r) RedrawCell(r, prev.col);
      for (int c = 0; c < m_nFixedCols; ++c) RedrawCell(prev.row, c);
    }
  }
  if (IsValid(m_idCurrentCell)) {
    SetItemState(m_idCurrentCell.row, m_idCurrentCell.col,
                 GetItemState(m_idCurrentCell.row, m_idCurrentCell.col) | GVIS_FOCUSED);
    RedrawCell(m_idCurrentCell.row, m_idCurrentCell.col);
    if (m_bTrackFocusCell) {
      for (int r = 0; r < m_nFixedRows; ++r) RedrawCell(r, m_idCurrentCell.col);
      for (int c = 0; c < m_nFixedCols; ++c) RedrawCell(m_idCurrentCell.row, c);
    }
  }
  return prev;
}

// OnCellSelecting runs even when selection is off. m_MouseMode then chooses which Select method
// extends the selection.
void CGridCtrl::OnSelecting(const CCellID& currentCell) {
  OnCellSelecting(currentCell.row, currentCell.col);
  if (!m_bEnableSelection) return;
  switch (m_MouseMode) {
    case MOUSE_SELECT_ALL: SelectAllCells(); break;
    case MOUSE_SELECT_COL: SelectColumns(currentCell, FALSE); break;
    case MOUSE_SELECT_ROW: SelectRows(currentCell, FALSE); break;
    case MOUSE_SELECT_CELLS: SelectCells(currentCell, FALSE); break;
    default: break;
  }
}

void CGridCtrl::SelectAllCells() {
  if (!m_bEnableSelection) return;
  SetSelectedRange(m_nFixedRows, m_nFixedCols, m_nRows - 1, m_nCols - 1);
}

void CGridCtrl::SelectCells(CCellID currentCell, BOOL bForceRedraw, BOOL bSelectCells) {
  // Selects the rectangle between m_SelectionStartCell and the current cell with corners put in
  // order. For example, start (5,4) and current (2,6) give rows 2..5 and columns 4..6.
  if (!m_bEnableSelection || !IsValid(currentCell) || IsCellFixed(currentCell.row, currentCell.col)) return;
  int r0 = m_SelectionStartCell.row, c0 = m_SelectionStartCell.col;
  SetSelectedRange(std::min(r0, currentCell.row), std::min(c0, currentCell.col), std::max(r0, currentCell.row),
                   std::max(c0, currentCell.col), bForceRedraw, bSelectCells);
}

void CGridCtrl::SelectColumns(CCellID currentCell, BOOL bForceRedraw, BOOL bSelectCells) {
  if (!m_bEnableSelection || !IsValid(currentCell) || currentCell.col < m_nFixedCols) return;
  // Spans from the start column unless single-column selection is on. A negative start (none
  // recorded) falls back to the current column. Every non-fixed row is covered.
  int c0 = m_bSingleColSelection ? currentCell.col : m_SelectionStartCell.col;
  if (c0 < 0) c0 = currentCell.col;
  SetSelectedRange(m_nFixedRows, std::min(c0, currentCell.col), m_nRows - 1, std::max(c0, currentCell.col),
                   bForceRedraw, bSelectCells);
}

void CGridCtrl::SelectRows(CCellID currentCell, BOOL bForceRedraw, BOOL bSelectCells) {
  if (!m_bEnableSelection || !IsValid(currentCell) || currentCell.row < m_nFixedRows) return;
  // Single-row selection applies only when list mode is also on.
  int r0 = (m_bSingleRowSelection && m_bListMode) ? currentCell.row : m_SelectionStartCell.row;
  if (r0 < 0) r0 = currentCell.row;
  SetSelectedRange(std::min(r0, currentCell.row), m_nFixedCols, std::max(r0, currentCell.row), m_nCols - 1,
                   bForceRedraw, bSelectCells);
}

void CGridCtrl::SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol, BOOL bForceRepaint,
                                 BOOL bSelectCells) {
  if (!m_bEnableSelection) return;
  (void)bForceRepaint;
  // Indices inside the fixed area move to the first non-fixed one. Negatives are kept, so
  // (-1,-1,-1,-1) builds an invalid range and the call only deselects.
  if (nMinRow >= 0 && nMinRow < m_nFixedRows) nMinRow = m_nFixedRows;
  if (nMaxRow >= 0 && nMaxRow < m_nFixedRows) nMaxRow = m_nFixedRows;
  if (nMinCol >= 0 && nMinCol < m_nFixedCols) nMinCol = m_nFixedCols;
  if (nMaxCol >= 0 && nMaxCol < m_nFixedCols) nMaxCol = m_nFixedCols;
  CCellRange range(nMinRow, nMinCol, nMaxRow, nMaxCol);
  // When bSelectCells is FALSE or the range is invalid, only cells outside m_PrevSelectedCellMap
  // are cleared.
  bool rangeOk = bSelectCells && IsValid(range);
  // Cells leaving the selection: those in neither the kept selection nor the new range.
  std::vector<CCellID> leaving;
  // Cells leaving the selection are collected first and changed afterwards, so m_SelectedCellMap
  // is walked before any cell state is touched.
  for (const auto& [key, id] : m_SelectedCellMap)
    if (!(rangeOk && range.InRange(id)) && !m_PrevSelectedCellMap.count(key)) leaving.push_back(id);
  for (const CCellID& id : leaving) {
    SetItemState(id.row, id.col, GetItemState(id.row, id.col) & ~static_cast<UINT>(GVIS_SELECTED));
    RedrawCell(id.row, id.col);
  }
  if (bSelectCells) {
    // Cells kept from an earlier selection get GVIS_SELECTED back if they are valid and no longer
    // in m_SelectedCellMap.
    for (const auto& [key, id] : m_PrevSelectedCellMap)
      if (IsValid(id) && !m_SelectedCellMap.count(key)) {
        SetItemState(id.row, id.col, GetItemState(id.row, id.col) | GVIS_SELECTED);
        RedrawCell(id.row, id.col);
      }
    if (rangeOk) {
      // Only cells not already in m_SelectedCellMap get the flag. The whole range is then
      // invalidated once instead of redrawing cell by cell.
      for (int r = nMinRow; r <= nMaxRow; ++r)
        for (int c = nMinCol; c <= nMaxCol; ++c)
          if (!m_SelectedCellMap.count(SelKey(r, c))) SetItemState(r, c, GetItemState(r, c) | GVIS_SELECTED);
      InvalidateCellRect(range);
    }
  }
}

void CGridCtrl::SetSelectedRange(const CCellRange& Range, BOOL bForceRepaint, BOOL bSelectCells) {
  SetSelectedRange(Range.GetMinRow(), Range.GetMinCol(), Range.GetMaxRow(), Range.GetMaxCol(), bForceRepaint,
                   bSelectCells);
}

void CGridCtrl::ResetSelectedRange() {
  // The kept selection is emptied first, so the following call deselects every cell before the
  // focus is removed.
  m_PrevSelectedCellMap.clear();
  SetSelectedRange(-1, -1, -1, -1);
  SetFocusCell(-1, -1);
}

// Empties both maps without changing any cell state or redrawing.
void CGridCtrl::ClearSelectionMaps() {
  m_SelectedCellMap.clear();
  m_PrevSelectedCellMap.clear();
}

CCellRange CGridCtrl::GetSelectedCellRange() const {
  // Starts with min above max, so an empty selection returns (m_nRows, m_nCols, -1, -1). For
  // example, selected (2,3) and (4,1) give rows 2..4 and columns 1..3.
  CCellRange sel(m_nRows, m_nCols, -1, -1);
  for (const auto& [key, id] : m_SelectedCellMap) {
    (void)key;
    sel.SetMinRow(std::min(sel.GetMinRow(), id.row));
    sel.SetMinCol(std::min(sel.GetMinCol(), id.col));
    sel.SetMaxRow(std::max(sel.GetMaxRow(), id.row));
    sel.SetMaxCol(std::max(sel.GetMaxCol(), id.col));
  }
  return sel;
}

std::vector<DWORD> CGridCtrl::GetSelectedKeys() const {
  std::vector<DWORD> keys;
  // Keys come in the map's iteration order.
  for (const auto& [key, id] : m_SelectedCellMap) keys.push_back(key);
  return keys;
}

CCellID CGridCtrl::FindNextItem(CCellID& cell, int nFlags) const {
  // A cell matches if GVNI_MODIFIED is asked and it has GVIS_MODIFIED, if its state shares a bit
  // with the low five bits of nFlags other than GVNI_MODIFIED, or if GVNI_FIXED is asked and it
  // has GVIS_FIXED.
  auto matches = [&](int r, int c) {
    UINT s = GetItemState(r, c);
    UINT want = static_cast<UINT>(nFlags & 0x1F);
    if ((nFlags & GVNI_MODIFIED) && (s & GVIS_MODIFIED)) return true;
    return (s & want & 0x1F & ~static_cast<UINT>(GVNI_MODIFIED)) != 0 ||
           ((want & GVNI_FIXED) && (s & GVIS_FIXED));
  };
  // GVNI_ALL scans row by row from just after the given cell, with later rows starting at
  // m_nFixedCols. A row of 0 or less starts at the first non-fixed row. For example, (3,7) with 10
  // columns checks (3,8), (3,9), then row 4.
  if ((nFlags & GVNI_ALL) == GVNI_ALL) {
    int r = cell.row <= 0 ? m_nFixedRows : cell.row;
    int c = cell.col + 1;
    for (; r < m_nRows; ++r, c = m_nFixedCols)
      for (; c < m_nCols; ++c)
        if (matches(r, c)) return CCellID(r, c);
    return CCellID();
  }
  // Directions are tried as below, above, right, then left, and the first match wins. The given
  // cell is never returned; an empty CCellID means nothing matched.
  if (nFlags & GVNI_BELOW)
    for (int r = cell.row + 1; r < m_nRows; ++r)
      if (matches(r, cell.col)) return CCellID(r, cell.col);
  if (nFlags & GVNI_ABOVE)
    for (int r = cell.row - 1; r >= m_nFixedRows; --r)
      if (matches(r, cell.col)) return CCellID(r, cell.col);
  if (nFlags & GVNI_TORIGHT)
    for (int c = cell.col + 1; c < m_nCols; ++c)
      if (matches(cell.row, c)) return CCellID(cell.row, c);
  if (nFlags & GVNI_TOLEFT)
    for (int c = cell.col - 1; c >= m_nFixedCols; --c)
      if (matches(cell.row, c)) return CCellID(cell.row, c);
  return CCellID();
}
