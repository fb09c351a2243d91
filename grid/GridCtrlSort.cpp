// Sorting: the rows below the fixed ones ordered by one column with a compare function.
#include "grid/GridCtrl.h"

#include <cstdlib>
#include <cstring>
#include <utility>

// Invalidates the heading cell in row 0 of both the old and the new sort column so both repaint. A
// negative nCol leaves no sort column.
void CGridCtrl::SetSortColumn(int nCol) {
  if (m_nSortColumn >= 0) InvalidateCellRect(CCellID(0, m_nSortColumn));
  m_nSortColumn = nCol;
  if (nCol >= 0) InvalidateCellRect(CCellID(0, nCol));
}

// Each LPARAM is a cell pointer as passed by SortItemsRange. A missing cell compares equal to
// anything. strcmp orders by byte value, so "B" sorts before "a".
int CGridCtrl::CompareCellTexts(LPARAM lParam1, LPARAM lParam2, LPARAM) {
  auto* a = reinterpret_cast<CGridCellBase*>(lParam1);
  auto* b = reinterpret_cast<CGridCellBase*>(lParam2);
  if (!a || !b) return 0;
  return strcmp(a->GetText(), b->GetText());
}

int CGridCtrl::CompareCellNumbers(LPARAM lParam1, LPARAM lParam2, LPARAM) {
  auto* a = reinterpret_cast<CGridCellBase*>(lParam1);
  auto* b = reinterpret_cast<CGridCellBase*>(lParam2);
  if (!a || !b) return 0;
  // strtol reads leading decimal digits only, so "12x" reads as 12 and "abc" reads as 0, equal to
  // "0".
  long x = strtol(a->GetText(), nullptr, 10), y = strtol(b->GetText(), nullptr, 10);
  return x < y ? -1 : (x > y ? 1 : 0);
}

BOOL CGridCtrl::SortTextItems(int nCol, BOOL bAscending, LPARAM data) {
  return SortItems(CompareCellTexts, nCol, bAscending, data);
}

BOOL CGridCtrl::SortItems(int nCol, BOOL bAscending, LPARAM data) {
  // Uses the compare function held in m_pfnCompare, falling back to the text compare when none is
  // set.
  return SortItems(m_pfnCompare ? m_pfnCompare : CompareCellTexts, nCol, bAscending, data);
}

BOOL CGridCtrl::SortItems(PFNLVCOMPARE pfnCompare, int nCol, BOOL bAscending, LPARAM data) {
  // Refused for a column outside the grid and in virtual mode. Selection and focus are cleared
  // because rows move under them. Only the rows from m_nFixedRows to the last row are sorted.
  if (nCol < 0 || nCol >= m_nCols || m_bVirtualMode) return FALSE;
  SetSortColumn(nCol);
  m_bAscending = bAscending;
  ResetSelectedRange();
  SetFocusCell(-1, -1);
  BOOL ok = SortItemsRange(pfnCompare ? pfnCompare : CompareCellTexts, nCol, bAscending, data, m_nFixedRows,
                           m_nRows - 1);
  Refresh();
  return ok;
}

// Quicksort over the inclusive row range low..high, keyed on the cells of nCol. Each swap
// exchanges whole rows, meaning row data and row height, and then stamps every cell of both rows
// with its new coordinates.
BOOL CGridCtrl::SortItemsRange(PFNLVCOMPARE pfnCompare, int nCol, BOOL bAscending, LPARAM data, int low, int high) {
  if (nCol >= m_nCols) return FALSE;
  auto cellAt = [&](int r) { return reinterpret_cast<LPARAM>(GetCell(r, nCol)); };
  // The smaller part recurses and the larger one loops, so the depth stays logarithmic.
  while (low < high) {
    LPARAM pivot = cellAt((low + high) / 2);
    int lo = low, hi = high;
    while (lo <= hi) {
      // A descending sort flips the sign tests, so the larger cells gather at the low end.
      if (bAscending) {
        while (lo < high && pfnCompare(cellAt(lo), pivot, data) < 0) ++lo;
        while (hi > low && pfnCompare(cellAt(hi), pivot, data) > 0) --hi;
      } else {
        while (lo < high && pfnCompare(cellAt(lo), pivot, data) > 0) ++lo;
        while (hi > low && pfnCompare(cellAt(hi), pivot, data) < 0) --hi;
      }
      if (lo <= hi) {
        // Cells that compare equal are not swapped, but lo and hi still step past them so the
        // partition always advances.
        if (pfnCompare(cellAt(lo), cellAt(hi), data) != 0) {
          std::swap(m_RowData[static_cast<size_t>(lo)], m_RowData[static_cast<size_t>(hi)]);
          std::swap(m_arRowHeights[static_cast<size_t>(lo)], m_arRowHeights[static_cast<size_t>(hi)]);
          for (int c = 0; c < m_nCols; ++c) {
            if (CGridCellBase* a = GetCell(lo, c)) a->SetCoords(lo, c);
            if (CGridCellBase* b = GetCell(hi, c)) b->SetCoords(hi, c);
          }
        }
        ++lo;
        --hi;
      }
    }
    if (hi - low < high - lo) {
      if (low < hi) SortItemsRange(pfnCompare, nCol, bAscending, data, low, hi);
      low = lo;
    } else {
      if (lo < high) SortItemsRange(pfnCompare, nCol, bAscending, data, lo, high);
      high = hi;
    }
  }
  return TRUE;
}
