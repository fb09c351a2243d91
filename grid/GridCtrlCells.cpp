// Cell access: the cells and their items (text, data, image, format, colours, font, state), the modified
// flag, the notifications to the owner and the cells a virtual grid asks its owner for.
#include "grid/GridCtrl.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The printf-formatted text; empty when the format cannot be applied.
std::string FormatText(const char* fmt, va_list args) {
  // The length is measured first on a va_copy because vsnprintf consumes the list it is given, and
  // args is needed again for the real write; for "%d" with 42, n is 2 and the buffer holds 3
  // characters, the last one for the terminator.
  va_list copy;
  va_copy(copy, args);
  int n = vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  // When n is 0 or negative (an empty result or a format error), the buffer is a single null
  // character, so callers reading it through c_str() get empty text.
  std::string buf(n > 0 ? static_cast<size_t>(n) + 1 : 1, '\0');
  if (n > 0) vsnprintf(buf.data(), buf.size(), fmt, args);
  return buf;
}

}  // namespace

// IsValid checks the coordinates against the grid's counts, but the row vector and each row are
// still checked by size before indexing. Any miss yields nullptr, which every caller here treats
// as failure. In virtual mode the result is the shared cell that VirtualCell refills on each call.
CGridCellBase* CGridCtrl::GetCell(int nRow, int nCol) const {
  if (!IsValid(nRow, nCol)) return nullptr;
  if (m_bVirtualMode) return VirtualCell(nRow, nCol);
  if (static_cast<size_t>(nRow) >= m_RowData.size()) return nullptr;
  const Row& row = m_RowData[static_cast<size_t>(nRow)];
  if (static_cast<size_t>(nCol) >= row.size()) return nullptr;
  return row[static_cast<size_t>(nCol)];
}

// Only the pointer is replaced; the previous cell is not deleted here, so the caller keeps
// responsibility for it (SetCellClass deletes it afterwards). A null pCell leaves the slot empty.
BOOL CGridCtrl::SetCell(int nRow, int nCol, CGridCellBase* pCell) {
  if (m_bVirtualMode || !IsValid(nRow, nCol)) return FALSE;
  if (pCell) pCell->SetCoords(nRow, nCol);
  m_RowData[static_cast<size_t>(nRow)][static_cast<size_t>(nCol)] = pCell;
  return TRUE;
}

// Swaps a cell for a new object of the given runtime class and keeps its contents through Assign.
// The old cell is deleted only after the new one has copied from it and has been stored, so the
// slot never points at freed memory.
BOOL CGridCtrl::SetCellClass(int nRow, int nCol, CRuntimeClass* pRuntimeClass) {
  if (m_bVirtualMode || !IsValid(nRow, nCol) || !pRuntimeClass ||
      !pRuntimeClass->IsDerivedFrom(RUNTIME_CLASS(CGridCellBase)))
    return FALSE;
  CGridCellBase* old = GetCell(nRow, nCol);
  // An identical class name means nothing needs replacing, and the call reports success without
  // creating an object.
  if (old && strcmp(old->GetRuntimeClass()->m_lpszClassName, pRuntimeClass->m_lpszClassName) == 0) return TRUE;
  auto* cell = static_cast<CGridCellBase*>(pRuntimeClass->CreateObject());
  if (!cell) return FALSE;
  cell->SetGrid(this);
  if (old) cell->Assign(*old);
  SetCell(nRow, nCol, cell);
  delete old;
  return TRUE;
}

// Only the stored class changes; cells that already exist keep their own class.
BOOL CGridCtrl::SetDefaultCellClass(CRuntimeClass* pRuntimeClass) {
  if (!pRuntimeClass || !pRuntimeClass->IsDerivedFrom(RUNTIME_CLASS(CGridCellBase))) return FALSE;
  m_pRtcDefault = pRuntimeClass;
  return TRUE;
}

// The const_cast lets a const method hand out a writable pointer to one of the four member default
// cells. A cell that is in both a fixed row and a fixed column gets the corner default.
CGridDefaultCell* CGridCtrl::GetDefaultCell(BOOL bFixedRow, BOOL bFixedCol) const {
  auto* self = const_cast<CGridCtrl*>(this);
  if (bFixedRow && bFixedCol) return &self->m_cellFixedRowColDef;
  if (bFixedRow) return &self->m_cellFixedRowDef;
  if (bFixedCol) return &self->m_cellFixedColDef;
  return &self->m_cellDefault;
}

// The match is on the exact class name, with no check for derived classes. A null name gives
// FALSE.
BOOL CGridCtrl::IsCellOfClass(int nRow, int nCol, LPCTSTR szClassName) const {
  CGridCellBase* cell = GetCell(nRow, nCol);
  return cell && szClassName && strcmp(cell->GetRuntimeClass()->m_lpszClassName, szClassName) == 0;
}

// Virtual mode is refused because GetCell would return the shared cell that the next lookup
// resets, so the text would not last. A successful write marks the cell modified, and SetModified
// also drops the sort column if this is the sorted column.
BOOL CGridCtrl::SetItemText(int nRow, int nCol, LPCTSTR str) {
  CGridCellBase* cell = m_bVirtualMode ? nullptr : GetCell(nRow, nCol);
  if (!cell) return FALSE;
  cell->SetText(str);
  SetModified(TRUE, nRow, nCol);
  return TRUE;
}

CString CGridCtrl::GetItemText(int nRow, int nCol) const {
  CGridCellBase* cell = GetCell(nRow, nCol);
  return cell ? CString(cell->GetText()) : CString();
}

// A format that cannot be applied gives empty text, so the cell is cleared instead of being left
// unchanged.
BOOL CGridCtrl::SetItemTextFmt(int nRow, int nCol, LPCTSTR szFmt, ...) {
  if (!szFmt) return FALSE;
  va_list args;
  va_start(args, szFmt);
  std::string text = FormatText(szFmt, args);
  va_end(args);
  return SetItemText(nRow, nCol, text.c_str());
}

// The format comes from a string resource; if it does not load, FALSE is returned and the cell is
// not touched.
BOOL CGridCtrl::SetItemTextFmtID(int nRow, int nCol, UINT nID, ...) {
  CString fmt;
  if (!fmt.LoadString(nID)) return FALSE;
  va_list args;
  va_start(args, nID);
  std::string text = FormatText(fmt.GetString(), args);
  va_end(args);
  return SetItemText(nRow, nCol, text.c_str());
}

// The selection map is updated before the cell is checked, so in virtual mode the GVIS_SELECTED
// bit is still recorded and later read back by VirtualCell, even though FALSE is returned.
BOOL CGridCtrl::SetItemState(int nRow, int nCol, UINT state) {
  if (!IsValid(nRow, nCol)) return FALSE;
  CGridCellBase* cell = GetCell(nRow, nCol);
  DWORD key = SelKey(nRow, nCol);
  bool selectedNow = m_SelectedCellMap.count(key) != 0;
  if (selectedNow && !(state & GVIS_SELECTED))
    m_SelectedCellMap.erase(key);
  else if (!selectedNow && (state & GVIS_SELECTED))
    m_SelectedCellMap[key] = CCellID(nRow, nCol);
  // In virtual mode the other state bits are not stored anywhere.
  if (!cell || m_bVirtualMode) return FALSE;
  cell->SetState(state);
  return TRUE;
}

UINT CGridCtrl::GetItemState(int nRow, int nCol) const {
  CGridCellBase* cell = GetCell(nRow, nCol);
  return cell ? static_cast<UINT>(cell->GetState()) : 0;
}

// Shared body of the setters below: it fails in virtual mode or on a missing cell, applies expr,
// and marks the cell modified only when modify is true. Data and image count as edits; format,
// colours and font do not.
#define GRID_CELL_SETTER(expr, modify)                                      \
  CGridCellBase* cell = m_bVirtualMode ? nullptr : GetCell(nRow, nCol);    \
  if (!cell) return FALSE;                                                 \
  expr;                                                                    \
  if (modify) SetModified(TRUE, nRow, nCol);                               \
  return TRUE;

BOOL CGridCtrl::SetItemData(int nRow, int nCol, LPARAM lParam) { GRID_CELL_SETTER(cell->SetData(lParam), true) }
BOOL CGridCtrl::SetItemImage(int nRow, int nCol, int iImage) { GRID_CELL_SETTER(cell->SetImage(iImage), true) }
BOOL CGridCtrl::SetItemFormat(int nRow, int nCol, UINT nFormat) { GRID_CELL_SETTER(cell->SetFormat(nFormat), false) }
BOOL CGridCtrl::SetItemBkColour(int nRow, int nCol, COLORREF cr) { GRID_CELL_SETTER(cell->SetBackColour(cr), false) }
BOOL CGridCtrl::SetItemFgColour(int nRow, int nCol, COLORREF cr) { GRID_CELL_SETTER(cell->SetTextColour(cr), false) }
BOOL CGridCtrl::SetItemFont(int nRow, int nCol, const LOGFONT* lf) { GRID_CELL_SETTER(cell->SetFont(lf), false) }

LPARAM CGridCtrl::GetItemData(int nRow, int nCol) const {
  CGridCellBase* cell = GetCell(nRow, nCol);
  return cell ? cell->GetData() : 0;
}
// -1 stands for "no image" when the cell is missing; the other getters return 0.
int CGridCtrl::GetItemImage(int nRow, int nCol) const {
  CGridCellBase* cell = GetCell(nRow, nCol);
  return cell ? cell->GetImage() : -1;
}
UINT CGridCtrl::GetItemFormat(int nRow, int nCol) const {
  CGridCellBase* cell = GetCell(nRow, nCol);
  return cell ? static_cast<UINT>(cell->GetFormat()) : 0;
}
COLORREF CGridCtrl::GetItemBkColour(int nRow, int nCol) const {
  CGridCellBase* cell = GetCell(nRow, nCol);
  return cell ? cell->GetBackColour() : 0;
}
COLORREF CGridCtrl::GetItemFgColour(int nRow, int nCol) const {
  CGridCellBase* cell = GetCell(nRow, nCol);
  return cell ? cell->GetTextColour() : 0;
}
// When the cell is missing, the font comes from the default cell for the fixed region the
// coordinates fall in; for example, row 0 with one fixed row and column 5 with one fixed column
// gives the fixed-row default.
const LOGFONT* CGridCtrl::GetItemFont(int nRow, int nCol) {
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell) return GetDefaultCell(nRow >= 0 && nRow < m_nFixedRows, nCol >= 0 && nCol < m_nFixedCols)->GetFont();
  return cell->GetFont();
}

// Text, data, image and state go through the Set* methods, so they update the modified flag and
// the selection map. Format, colours, font and margin are written straight to the cell and do not
// mark it modified.
BOOL CGridCtrl::SetItem(const GV_ITEM* pItem) {
  if (!pItem || m_bVirtualMode) return FALSE;
  CGridCellBase* cell = GetCell(pItem->row, pItem->col);
  if (!cell) return FALSE;
  if (pItem->mask & GVIF_TEXT) SetItemText(pItem->row, pItem->col, pItem->strText);
  if (pItem->mask & GVIF_PARAM) SetItemData(pItem->row, pItem->col, pItem->lParam);
  if (pItem->mask & GVIF_IMAGE) SetItemImage(pItem->row, pItem->col, pItem->iImage);
  if (pItem->mask & GVIF_STATE) SetItemState(pItem->row, pItem->col, pItem->nState);
  if (pItem->mask & GVIF_FORMAT) cell->SetFormat(pItem->nFormat);
  if (pItem->mask & GVIF_BKCLR) cell->SetBackColour(pItem->crBkClr);
  if (pItem->mask & GVIF_FGCLR) cell->SetTextColour(pItem->crFgClr);
  if (pItem->mask & GVIF_FONT) cell->SetFont(&pItem->lfFont);
  if (pItem->mask & GVIF_MARGIN) cell->SetMargin(pItem->nMargin);
  return TRUE;
}

// Only the fields named in the mask are filled. lfFont is left as the caller set it when the cell
// has no font of its own. In virtual mode the values come from the owner through VirtualCell.
BOOL CGridCtrl::GetItem(GV_ITEM* pItem) {
  if (!pItem) return FALSE;
  CGridCellBase* cell = GetCell(pItem->row, pItem->col);
  if (!cell) return FALSE;
  if (pItem->mask & GVIF_TEXT) pItem->strText = cell->GetText();
  if (pItem->mask & GVIF_PARAM) pItem->lParam = cell->GetData();
  if (pItem->mask & GVIF_IMAGE) pItem->iImage = cell->GetImage();
  if (pItem->mask & GVIF_STATE) pItem->nState = static_cast<UINT>(cell->GetState());
  if (pItem->mask & GVIF_FORMAT) pItem->nFormat = cell->GetFormat();
  if (pItem->mask & GVIF_BKCLR) pItem->crBkClr = cell->GetBackColour();
  if (pItem->mask & GVIF_FGCLR) pItem->crFgClr = cell->GetTextColour();
  if ((pItem->mask & GVIF_FONT) && cell->GetFont()) pItem->lfFont = *cell->GetFont();
  if (pItem->mask & GVIF_MARGIN) pItem->nMargin = cell->GetMargin();
  return TRUE;
}

// A grid-wide change (nCol < 0) or a change in the sorted column resets m_nSortColumn to -1.
// Setting one cell's flag also sets the grid flag, while clearing it leaves the grid flag alone.
// For example, SetModified(FALSE) clears m_bModified, and the sweep then strips GVIS_MODIFIED from
// every cell.
void CGridCtrl::SetModified(BOOL bModified, int nRow, int nCol) {
  if (nCol < 0 || nCol == m_nSortColumn) m_nSortColumn = -1;
  if (nRow >= 0 && nCol >= 0) {
    CGridCellBase* cell = GetCell(nRow, nCol);
    // A missing cell ends the call before the sweep, although the sort column may already have
    // been reset.
    if (!cell) return;
    if (bModified) {
      cell->SetState(cell->GetState() | GVIS_MODIFIED);
      m_bModified = TRUE;
    } else {
      cell->SetState(cell->GetState() & ~static_cast<DWORD>(GVIS_MODIFIED));
    }
  } else {
    m_bModified = bModified;
  }
  // The sweep runs whenever the grid flag ends up false, including after a single cell's flag has
  // been cleared.
  if (!m_bModified && !m_bVirtualMode)
    for (int r = 0; r < m_nRows; ++r)
      for (int c = 0; c < m_nCols; ++c)
        if (CGridCellBase* cell = GetCell(r, c)) cell->SetState(cell->GetState() & ~static_cast<DWORD>(GVIS_MODIFIED));
}

BOOL CGridCtrl::GetModified(int nRow, int nCol) const {
  if (nRow < 0 || nCol < 0) return m_bModified;
  return (GetItemState(nRow, nCol) & GVIS_MODIFIED) != 0;
}

// Only the upper bounds are compared with the grid's counts; everything else is left to
// range.IsValid().
BOOL CGridCtrl::IsValid(const CCellRange& range) const {
  return range.IsValid() && range.GetMaxRow() < m_nRows && range.GetMaxCol() < m_nCols;
}

BOOL CGridCtrl::IsCellEditable(int nRow, int nCol) const {
  return m_bEditable && IsValid(nRow, nCol) && !(GetItemState(nRow, nCol) & GVIS_READONLY);
}

// A row of zero height or a column of zero width hides the cell.
BOOL CGridCtrl::IsCellHidden(const CCellID& cell) const {
  return GetRowHeight(cell.row) == 0 || GetColumnWidth(cell.col) == 0;
}

BOOL CGridCtrl::IsCellSelected(int nRow, int nCol) const {
  return (GetItemState(nRow, nCol) & GVIS_SELECTED) != 0;
}

BOOL CGridCtrl::IsItemEditing(int nRow, int nCol) const {
  CGridCellBase* cell = GetCell(nRow, nCol);
  return cell && cell->IsEditing();
}

// ---- Notifications ----
LRESULT CGridCtrl::SendCacheHintToParent(const CCellRange& range) const {
  // The owner window is preferred and the parent is the fallback; with no usable window, 0 is
  // returned. SendMessage is synchronous, so the stack-held hint stays valid while the owner reads
  // it.
  if (!::IsWindow(m_hWnd)) return 0;
  HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
  if (!owner) owner = ::GetParent(m_hWnd);
  if (!owner || !::IsWindow(owner)) return 0;
  GV_CACHEHINT hint{NMHDR{}, range};
  hint.hdr.hwndFrom = m_hWnd;
  hint.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  hint.hdr.code = static_cast<UINT>(GVN_ODCACHEHINT);
  return ::SendMessage(owner, WM_NOTIFY, hint.hdr.idFrom, reinterpret_cast<LPARAM>(&hint));
}

// The owner is looked up the same way as for the cache hint; the return value is whatever the
// owner's WM_NOTIFY handler returns.
LRESULT CGridCtrl::SendMessageToParent(int nRow, int nCol, int nMessage) const {
  if (!::IsWindow(m_hWnd)) return 0;
  HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
  if (!owner) owner = ::GetParent(m_hWnd);
  if (!owner || !::IsWindow(owner)) return 0;
  NM_GRIDVIEW nmgv{};
  nmgv.iRow = nRow;
  nmgv.iColumn = nCol;
  nmgv.hdr.hwndFrom = m_hWnd;
  nmgv.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  nmgv.hdr.code = static_cast<UINT>(nMessage);
  return ::SendMessage(owner, WM_NOTIFY, nmgv.hdr.idFrom, reinterpret_cast<LPARAM>(&nmgv));
}

// ---- Virtual mode ----
void CGridCtrl::SetVirtualMode(BOOL bVirtual) {
  // Existing items are deleted before the mode flips, so no cells of the old mode remain. Entering
  // virtual mode turns off editing, sorting on click and fixed-row/column selection; leaving it
  // does not restore them.
  DeleteAllItems();
  m_bVirtualMode = bVirtual;
  if (bVirtual) {
    m_bEditable = FALSE;
    m_bSortOnClick = FALSE;
    m_bFixedColumnSelection = FALSE;
    m_bFixedRowSelection = FALSE;
    m_nAutoSizeColumnStyle = GVS_HEADER;
  }
}

// When a callback is set, VirtualCell calls it with lParam instead of sending GVN_GETDISPINFO.
void CGridCtrl::SetCallbackFunc(GRIDCALLBACK pCallback, LPARAM lParam) {
  m_pfnCallback = pCallback;
  m_lParam = lParam;
}

CGridCellBase* CGridCtrl::VirtualCell(int nRow, int nCol) const {
  // One shared cell stands for every cell of a virtual grid; it lives as long as the process.
  static CGridCell* fallback = new CGridCell;
  auto* self = const_cast<CGridCtrl*>(this);
  // A pointer returned by an earlier call shows the newest cell's values after any later call,
  // because each call resets and refills the same object.
  fallback->Reset();
  fallback->SetGrid(self);
  fallback->SetCoords(nRow, nCol);
  DWORD state = m_SelectedCellMap.count(SelKey(nRow, nCol)) ? GVIS_SELECTED : 0;
  // For example, with one fixed row and one fixed column, cell (0,0) gets GVIS_FIXED,
  // GVIS_FIXEDROW and GVIS_FIXEDCOL.
  if (nRow < m_nFixedRows) state |= GVIS_FIXED | GVIS_FIXEDROW;
  if (nCol < m_nFixedCols) state |= GVIS_FIXED | GVIS_FIXEDCOL;
  if (CCellID(nRow, nCol) == m_idCurrentCell) state |= GVIS_FOCUSED;
  fallback->SetState(state);
  GV_DISPINFO dispinfo{};
  dispinfo.item.row = nRow;
  dispinfo.item.col = nCol;
  dispinfo.item.mask = 0xFFFFFFFFu;
  dispinfo.item.nState = state;
  if (m_pfnCallback) {
    m_pfnCallback(&dispinfo, m_lParam);
  } else if (::IsWindow(m_hWnd)) {
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    if (!owner) owner = ::GetParent(m_hWnd);
    dispinfo.hdr.hwndFrom = m_hWnd;
    dispinfo.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    dispinfo.hdr.code = static_cast<UINT>(GVN_GETDISPINFO);
    if (owner) ::SendMessage(owner, WM_NOTIFY, dispinfo.hdr.idFrom, reinterpret_cast<LPARAM>(&dispinfo));
  }
  fallback->SetText(dispinfo.item.strText);
  // Colours are applied only when the owner changed them from CLR_DEFAULT, so the colours left by
  // Reset stay otherwise; text, image and data are always copied.
  if (dispinfo.item.crBkClr != CLR_DEFAULT) fallback->SetBackColour(dispinfo.item.crBkClr);
  if (dispinfo.item.crFgClr != CLR_DEFAULT) fallback->SetTextColour(dispinfo.item.crFgClr);
  fallback->SetImage(dispinfo.item.iImage);
  fallback->SetData(dispinfo.item.lParam);
  return fallback;
}
