// Painting: invalidating and redrawing cells, the backgrounds of the four areas, the cells and the grid lines.
#include "grid/GridCtrl.h"
#include "grid/MemDC.h"

#include <algorithm>

// Marks one cell's area dirty so the next paint redraws it. It returns false when the window is
// gone, drawing is off, the cell is invalid or GetCellOrigin fails.
BOOL CGridCtrl::InvalidateCellRect(const CCellID& cell) {
  if (!::IsWindow(m_hWnd) || !m_bAllowDraw || !IsValid(cell)) return FALSE;
  CRect rect;
  if (!GetCellOrigin(cell.row, cell.col, &rect.TopLeft())) return FALSE;
  GetCellRect(cell.row, cell.col, &rect);
  // The rectangle grows by one pixel to the right and bottom. InvalidateRect leaves out those
  // edges, and the grid lines sit exactly on rect.right and rect.bottom (see RedrawCell), so this
  // includes them.
  rect.right++;
  rect.bottom++;
  InvalidateRect(&rect, TRUE);
  return TRUE;
}

BOOL CGridCtrl::InvalidateCellRect(const CCellRange& cellRange) {
  if (!::IsWindow(m_hWnd) || !m_bAllowDraw || !IsValid(cellRange)) return FALSE;
  // Clips the requested range to the visible one so that only on-screen cells are turned into
  // pixels. For example, rows 5..40 with visible rows 10..30 become rows 10..30.
  CCellRange vis = GetVisibleCellRange();
  CCellRange r(std::max(cellRange.GetMinRow(), vis.GetMinRow()), std::max(cellRange.GetMinCol(), vis.GetMinCol()),
               std::min(cellRange.GetMaxRow(), vis.GetMaxRow()), std::min(cellRange.GetMaxCol(), vis.GetMaxCol()));
  CRect rect;
  if (!GetCellRangeRect(r, &rect)) return FALSE;
  rect.right++;
  rect.bottom++;
  InvalidateRect(&rect, TRUE);
  return TRUE;
}

// With a DC the cell is drawn into it at once, with its background and, for a non-fixed cell, its grid
// lines. Without one the cell's rectangle is invalidated: windows of this layer are drawn by painting only.
BOOL CGridCtrl::RedrawCell(int nRow, int nCol, CDC* pDC) {
  if (!m_bAllowDraw || !::IsWindow(m_hWnd) || !IsCellVisible(nRow, nCol)) return FALSE;
  CRect rect;
  if (!GetCellRect(nRow, nCol, &rect)) return FALSE;
  if (!pDC || !pDC->GetSafeHdc()) {
    InvalidateCellRect(CCellID(nRow, nCol));
    return TRUE;
  }
  if (CGridCellBase* cell = GetCell(nRow, nCol)) {
    cell->SetCoords(nRow, nCol);
    cell->Draw(pDC, nRow, nCol, rect, TRUE);
  }
  // Lines go only on the bottom and right edges, each one pixel past its end, because LineTo
  // leaves out its end point. Fixed cells get none, as OnDraw draws lines only over the non-fixed
  // area.
  if (!IsCellFixed(nRow, nCol) && m_nGridLines != GVL_NONE) {
    // A width of 0 gives a one-pixel cosmetic pen.
    CPen pen(PS_SOLID, 0, m_crGridLineColour);
    CPen* oldPen = pDC->SelectObject(&pen);
    if (m_nGridLines & GVL_HORZ) {
      pDC->MoveTo(rect.left, rect.bottom);
      pDC->LineTo(rect.right + 1, rect.bottom);
    }
    if (m_nGridLines & GVL_VERT) {
      pDC->MoveTo(rect.right, rect.top);
      pDC->LineTo(rect.right, rect.bottom + 1);
    }
    // The previous pen is put back so that the caller's DC is left as it was before the local pen
    // is destroyed.
    pDC->SelectObject(oldPen);
  }
  return TRUE;
}

BOOL CGridCtrl::RedrawRow(int nRow) {
  if (nRow < 0 || nRow >= m_nRows || !::IsWindow(m_hWnd)) return FALSE;
  BOOL all = TRUE;
  // RedrawCell is evaluated before && so that every cell is still tried after a failure. The
  // result is true only if all calls succeeded; hidden cells make it false.
  for (int c = 0; c < m_nCols; ++c) all = RedrawCell(nRow, c) && all;
  return all;
}

BOOL CGridCtrl::RedrawColumn(int nCol) {
  if (nCol < 0 || nCol >= m_nCols || !::IsWindow(m_hWnd)) return FALSE;
  BOOL all = TRUE;
  // As RedrawRow, down every row of one column.
  for (int r = 0; r < m_nRows; ++r) all = RedrawCell(r, nCol) && all;
  return all;
}

// ---- Painting ----
BOOL CGridCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CGridCtrl::OnPaint() {
  CPaintDC dc(this);
  // m_bDoubleBuffer only chooses whether OnDraw gets a CMemDC built on the paint DC or the paint
  // DC itself. The drawing code is the same either way.
  if (m_bDoubleBuffer) {
    CMemDC mem(&dc);
    OnDraw(&mem);
  } else {
    OnDraw(&dc);
  }
}

namespace {
// CLR_DEFAULT is replaced by the system window colour so that FillSolidRect always gets a real
// colour.
COLORREF BackOf(const CGridCellBase* cell) {
  COLORREF c = cell->GetBackColour();
  return c == CLR_DEFAULT ? ::GetSysColor(COLOR_WINDOW) : c;
}
}  // namespace

// The backgrounds of the four areas inside the clip box; cells are then drawn without erasing.
void CGridCtrl::EraseBkgnd(CDC* pDC) {
  CRect clip, vis;
  if (pDC->GetClipBox(&clip) == ERROR) return;
  GetVisibleCellRange(&vis);
  // F and H are the pixel extents of the fixed columns and fixed rows. The fixed corner is the
  // fixed-row, fixed-column default cell; the left strip uses the fixed-column default and the top
  // strip the fixed-row default, with each fill limited by the clip box.
  const int F = GetFixedColumnWidth(), H = GetFixedRowHeight();
  if (clip.left < F && clip.top < H) pDC->FillSolidRect(CRect(clip.left, clip.top, F, H), BackOf(GetDefaultCell(TRUE, TRUE)));
  if (clip.left < F && clip.top < vis.bottom)
    pDC->FillSolidRect(CRect(clip.left, std::max<int>(clip.top, H), F, vis.bottom), BackOf(GetDefaultCell(FALSE, TRUE)));
  // The top strip starts at F - 1, one pixel left of the fixed-column edge.
  if (clip.top < H && clip.right > F && clip.left < vis.right)
    pDC->FillSolidRect(CRect(F - 1, clip.top, vis.right, H), BackOf(GetDefaultCell(TRUE, FALSE)));
  // The body is the intersection of the visible cells, the clip box and the non-fixed area. For
  // example, clip (0,0)-(500,300), F 60, H 20, vis right 400 and bottom 250 give
  // (60,20)-(400,250).
  CRect cells(std::max<int>({vis.left, clip.left, F}), std::max<int>({vis.top, clip.top, H}),
              std::min<int>(vis.right, clip.right), std::min<int>(vis.bottom, clip.bottom));
  if (cells.left < cells.right && cells.top < cells.bottom) pDC->FillSolidRect(&cells, BackOf(GetDefaultCell(FALSE, FALSE)));
  // Space right of the last visible column and below the last visible row gets m_crGridBkColour
  // instead of a cell colour.
  if (clip.right > vis.right)
    pDC->FillSolidRect(CRect(std::max<int>(vis.right, clip.left), clip.top, clip.right, clip.bottom), m_crGridBkColour);
  if (clip.bottom > vis.bottom && clip.left < vis.right)
    pDC->FillSolidRect(CRect(clip.left, std::max<int>(vis.bottom, clip.top), vis.right, clip.bottom), m_crGridBkColour);
}

void CGridCtrl::OnDraw(CDC* pDC) {
  if (!pDC || !::IsWindow(m_hWnd) || !m_bAllowDraw) return;
  CRect clip;
  if (pDC->GetClipBox(&clip) == ERROR) return;
  CRect vis;
  // vis receives the pixel rectangle of the visible cells, and range receives their row and column
  // indices.
  CCellRange range = GetVisibleCellRange(&vis);
  // A virtual grid's owner learns which cells are about to be asked for, and when the asking is over.
  if (m_bVirtualMode) SendCacheHintToParent(range);
  // Backgrounds are painted first, which is why drawArea passes FALSE to Draw and no cell erases
  // its own background.
  EraseBkgnd(pDC);
  const int F = GetFixedColumnWidth(), H = GetFixedRowHeight();
  // Draws the cells of rows r0..r1 by columns c0..c1 laid out from (left, top), skipping hidden rows and
  // columns and whatever lies outside the clip box.
  auto drawArea = [&](int r0, int r1, int c0, int c1, int left, int top) {
    // A negative start index means there is nothing to draw in that area.
    if (r0 < 0 || c0 < 0) return;
    CRect rect;
    rect.top = top;
    for (int r = r0; r <= r1 && r < m_nRows; ++r) {
      const int h = GetRowHeight(r);
      // A row of zero height is hidden: it is skipped without moving rect.top.
      if (h <= 0) continue;
      // A cell spans h pixels inclusive, so its bottom is top + h - 1 and the next row starts one
      // pixel lower. For example, top 20 and h 25 give pixels 20..44, and the next row starts at
      // 45.
      rect.bottom = rect.top + h - 1;
      // Rows are laid out downwards, so once a row starts below the clip box no later row can
      // intersect it. Rows above the box are passed over but still advance rect.top.
      if (rect.top > clip.bottom) break;
      if (rect.bottom >= clip.top) {
        rect.left = left;
        for (int c = c0; c <= c1 && c < m_nCols; ++c) {
          const int w = GetColumnWidth(c);
          if (w <= 0) continue;
          rect.right = rect.left + w - 1;
          if (rect.left > clip.right) break;
          if (rect.right >= clip.left) {
            if (CGridCellBase* cell = GetCell(r, c)) {
              cell->SetCoords(r, c);
              cell->Draw(pDC, r, c, rect, FALSE);
            }
          }
          rect.left = rect.right + 1;
        }
      }
      rect.top = rect.bottom + 1;
    }
  };
  // The fixed corner is always drawn at the origin. Fixed columns of the visible rows are placed
  // from H, fixed rows of the visible columns from F, and the scrolled body at (F, H), so headers
  // stay put while the body scrolls.
  drawArea(0, m_nFixedRows - 1, 0, m_nFixedCols - 1, 0, 0);
  drawArea(range.GetMinRow(), range.GetMaxRow(), 0, m_nFixedCols - 1, 0, H);
  drawArea(0, m_nFixedRows - 1, range.GetMinCol(), range.GetMaxCol(), F, 0);
  drawArea(range.GetMinRow(), range.GetMaxRow(), range.GetMinCol(), range.GetMaxCol(), F, H);
  if (m_nGridLines != GVL_NONE) {
    CPen pen(PS_SOLID, 0, m_crGridLineColour);
    CPen* oldPen = pDC->SelectObject(&pen);
    if (m_nGridLines & GVL_HORZ) {
      // Each horizontal line lies on a cell's last pixel row, starting from H - 1 plus each
      // visible row's height. For example, H 20 and heights 25, 25 give y 44 and 69, the
      // rect.bottom values drawArea used.
      int yy = H - 1;
      // The r >= 0 test stops the loop at once when the visible range has a negative start.
      for (int r = range.GetMinRow(); r >= 0 && r <= range.GetMaxRow(); ++r) {
        const int h = GetRowHeight(r);
        if (h <= 0) continue;
        yy += h;
        pDC->MoveTo(F, yy);
        pDC->LineTo(vis.right, yy);
      }
    }
    if (m_nGridLines & GVL_VERT) {
      int xx = F - 1;
      for (int c = range.GetMinCol(); c >= 0 && c <= range.GetMaxCol(); ++c) {
        const int w = GetColumnWidth(c);
        if (w <= 0) continue;
        xx += w;
        pDC->MoveTo(xx, H);
        pDC->LineTo(xx, vis.bottom);
      }
    }
    pDC->SelectObject(oldPen);
  }
  if (m_bVirtualMode) SendCacheHintToParent(CCellRange(-1, -1, -1, -1));
}
