// Drag and drop: dragging the selection out as text, and the drop target's events.
#include "grid/GridCtrl.h"

#include <vector>

// The text data and a snapshot of the selected ids are taken before the owner is notified. The
// local handle is checked after each call that hands control to other code, and the data source is
// freed here on every path. DoDragDrop returns only when the drag ends, by which time OnDrop may
// have set m_bDroppedHere.
void CGridCtrl::OnBeginDrag() {
  if (!m_bAllowDragAndDrop || !::IsWindow(m_hWnd)) return;
  COleDataSource* source = CopySelectionAsText();
  if (!source) return;
  CCellRange sel = GetSelectedCellRange();
  std::vector<CCellID> dragged;
  for (const auto& [key, id] : m_SelectedCellMap) dragged.push_back(id);
  HWND self = m_hWnd;
  SendMessageToParent(sel.GetMinRow(), sel.GetMinCol(), GVN_BEGINDRAG);
  if (!::IsWindow(self)) {
    delete source;
    return;
  }
  m_MouseMode = MOUSE_DRAGGING;
  m_bLMouseButtonDown = FALSE;
  m_bDroppedHere = FALSE;
  DROPEFFECT effect = source->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
  delete source;
  if (!::IsWindow(self)) return;
  if (m_MouseMode == MOUSE_DRAGGING) m_MouseMode = MOUSE_NOTHING;
  // A move empties the dragged cells, except those a drop on this grid has just filled.
  if ((effect & DROPEFFECT_MOVE) && m_bEditable)
    for (const CCellID& id : dragged)
      if (!(m_bDroppedHere && m_LastPastedRange.InRange(id))) SetCellTextGuarded(id.row, id.col, "");
  m_bDroppedHere = FALSE;
}

// The cell under the point is remembered and highlighted for OnDragLeave and OnDrop. Holding Ctrl
// asks for a copy, otherwise a move.
DROPEFFECT CGridCtrl::OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  if (!pDataObject || !pDataObject->IsDataAvailable(CF_TEXT)) return DROPEFFECT_NONE;
  m_LastDragOverCell = GetCellFromPoint(point, FALSE);
  if (!IsValid(m_LastDragOverCell) || !IsCellEditable(m_LastDragOverCell)) return DROPEFFECT_NONE;
  const CCellID& c = m_LastDragOverCell;
  SetItemState(c.row, c.col, GetItemState(c.row, c.col) | GVIS_DROPHILITED);
  RedrawCell(c.row, c.col);
  return (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

// Leaving the cell area removes the highlight and forgets the cell. Over a cell that is not
// editable, the previous highlight stays and no drop is offered.
DROPEFFECT CGridCtrl::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  if (!pDataObject || !pDataObject->IsDataAvailable(CF_TEXT) || !m_bEditable) return DROPEFFECT_NONE;
  CCellID cell = GetCellFromPoint(point, FALSE);
  if (!IsValid(cell)) {
    OnDragLeave();
    m_LastDragOverCell = CCellID(-1, -1);
    return DROPEFFECT_NONE;
  }
  if (!IsCellEditable(cell)) return DROPEFFECT_NONE;
  if (cell != m_LastDragOverCell) {
    OnDragLeave();
    m_LastDragOverCell = cell;
    SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GVIS_DROPHILITED);
    RedrawCell(cell.row, cell.col);
  }
  return (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

// m_LastDragOverCell is kept, so OnDrop can still paste at it after the highlight is removed.
void CGridCtrl::OnDragLeave() {
  const CCellID& c = m_LastDragOverCell;
  if (!IsValid(c)) return;
  SetItemState(c.row, c.col, GetItemState(c.row, c.col) & ~static_cast<UINT>(GVIS_DROPHILITED));
  RedrawCell(c.row, c.col);
}

// The paste goes to the last cell the drag was over, not to the drop point, and the pasted cells
// are not selected. m_bDroppedHere tells OnBeginDrag whether this grid received the drop.
BOOL CGridCtrl::OnDrop(COleDataObject* pDataObject, DROPEFFECT, CPoint) {
  m_MouseMode = MOUSE_NOTHING;
  if (!m_bAllowDragAndDrop || !IsValid(m_LastDragOverCell) || !IsCellEditable(m_LastDragOverCell)) return FALSE;
  OnDragLeave();
  BOOL ok = PasteText(m_LastDragOverCell, pDataObject, FALSE);
  m_bDroppedHere = ok;
  return ok;
}

// The current cell is drawn into a bitmap one pixel larger than its rectangle, which is added with
// the default background colour as the mask colour. The hot spot is the bitmap's bottom-right
// corner. The DC is released on every path after GetDC, and the caller owns the returned list.
CImageList* CGridCtrl::CreateDragImage(CPoint* pHotSpot) {
  CRect rect;
  CGridCellBase* cell = GetCell(m_idCurrentCell.row, m_idCurrentCell.col);
  if (!cell || !::IsWindow(m_hWnd) || !GetCellRect(m_idCurrentCell, &rect)) return nullptr;
  const int w = rect.Width() + 1, h = rect.Height() + 1;
  if (pHotSpot) *pHotSpot = CPoint(w, h);
  CDC* dc = GetDC();
  if (!dc) return nullptr;
  CDC memDC;
  CBitmap bitmap;
  auto* list = new CImageList;
  bool ok = memDC.CreateCompatibleDC(dc) && bitmap.CreateCompatibleBitmap(dc, w, h) &&
            list->Create(w, h, ILC_MASK, 1, 1);
  if (ok) {
    CBitmap* old = memDC.SelectObject(&bitmap);
    cell->Draw(&memDC, m_idCurrentCell.row, m_idCurrentCell.col, CRect(0, 0, w, h), TRUE);
    memDC.SelectObject(old);
    ok = list->Add(&bitmap, m_cellDefault.GetBackColour()) >= 0;
  }
  ReleaseDC(dc);
  if (!ok) {
    delete list;
    return nullptr;
  }
  return list;
}
