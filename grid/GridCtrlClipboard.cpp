// The clipboard: clearing cells, the selection as tab-separated text, cut, copy and paste.
#include "grid/GridCtrl.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// The selected ids are copied out before any cell is written, so the cells cleared are exactly
// those selected when the call began. Nothing is done unless the grid is editable.
void CGridCtrl::ClearSelectedCells() {
  if (!m_bEditable) return;
  std::vector<CCellID> cells;
  for (const auto& [key, id] : m_SelectedCellMap) cells.push_back(id);
  for (const CCellID& id : cells) SetCellTextGuarded(id.row, id.col, "");
}

// Hidden cells inside the range keep their text, and the grid is repainted once after the loop.
void CGridCtrl::ClearCells(CCellRange Selection) {
  if (!IsValid(Selection)) return;
  for (int r = Selection.GetMinRow(); r <= Selection.GetMaxRow(); ++r)
    for (int c = Selection.GetMinCol(); c <= Selection.GetMaxCol(); ++c)
      if (!IsCellHidden(CCellID(r, c))) SetCellTextGuarded(r, c, "");
  Refresh();
}

// Rows are separated by newlines and columns by tabs. Hidden rows and columns are skipped with no
// empty field left in their place. Unselected cells inside the bounding range give empty fields;
// for example, a,b over c,d all selected gives "a\tb\nc\td".
std::string CGridCtrl::CopySelectionText() {
  CCellRange sel = GetSelectedCellRange();
  if (!IsValid(sel)) return std::string();
  std::string out;
  bool firstRow = true;
  for (int r = sel.GetMinRow(); r <= sel.GetMaxRow(); ++r) {
    if (GetRowHeight(r) == 0) continue;
    if (!firstRow) out += '\n';
    firstRow = false;
    bool firstCol = true;
    for (int c = sel.GetMinCol(); c <= sel.GetMaxCol(); ++c) {
      if (GetColumnWidth(c) == 0) continue;
      if (!firstCol) out += '\t';
      firstCol = false;
      CGridCellBase* cell = GetCell(r, c);
      if (cell && cell->IsSelected()) out += cell->GetText();
    }
  }
  // The terminator is made part of the string, so copying size() bytes into global memory yields
  // null-terminated CF_TEXT.
  out += '\0';
  return out;
}

COleDataSource* CGridCtrl::CopySelectionAsText() {
  CCellRange sel = GetSelectedCellRange();
  if (!IsValid(sel)) return nullptr;
  // In virtual mode the owner is told which range is about to be read, and afterwards gets a hint
  // with an all -1 range.
  if (m_bVirtualMode) SendCacheHintToParent(sel);
  std::string text = CopySelectionText();
  if (m_bVirtualMode) SendCacheHintToParent(CCellRange(-1, -1, -1, -1));
  if (text.empty()) return nullptr;
  // The handle is passed to the data source through CacheGlobalData, and the data source is
  // returned to the caller; on a lock failure the handle is freed here.
  HGLOBAL mem = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, text.size());
  void* p = mem ? ::GlobalLock(mem) : nullptr;
  if (!p) {
    if (mem) ::GlobalFree(mem);
    return nullptr;
  }
  memcpy(p, text.data(), text.size());
  ::GlobalUnlock(mem);
  auto* source = new COleDataSource;
  source->CacheGlobalData(CF_TEXT, mem);
  return source;
}

void CGridCtrl::OnEditCopy() {
  if (COleDataSource* source = CopySelectionAsText()) source->SetClipboard();
}

// The selected cells are cleared even when nothing was placed on the clipboard.
void CGridCtrl::OnEditCut() {
  if (!m_bEditable) return;
  if (COleDataSource* source = CopySelectionAsText()) source->SetClipboard();
  ClearSelectedCells();
}

// GVN_SELCHANGING carries the cell where the left button went down, and GVN_SELCHANGED carries the
// current cell.
void CGridCtrl::OnEditSelectAll() {
  SendMessageToParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col, GVN_SELCHANGING);
  SelectAllCells();
  SendMessageToParent(m_idCurrentCell.row, m_idCurrentCell.col, GVN_SELCHANGED);
}

// The target is the top-left of the selection, else the current cell, else the top-left scroll
// cell. If that cell is being edited in an edit control, the paste goes to the editor instead of
// the cells.
void CGridCtrl::OnEditPaste() {
  if (!m_bEditable) return;
  CCellRange sel = GetSelectedCellRange();
  CCellID target = IsValid(sel) ? sel.GetTopLeft() : m_idCurrentCell;
  if (!IsValid(target)) target = GetTopLeftScrollCell();
  if (!IsValid(target)) return;
  CGridCellBase* cell = GetCell(target.row, target.col);
  if (cell && cell->IsEditing() && cell->GetEditWnd() && cell->GetEditWnd()->IsKindOf(RUNTIME_CLASS(CEdit))) {
    cell->GetEditWnd()->SendMessage(WM_PASTE);
    return;
  }
  COleDataObject data;
  data.AttachClipboard();
  PasteText(target, &data, TRUE);
}

void CGridCtrl::OnUpdateEditCopy(CCmdUI* pCmdUI) { pCmdUI->Enable(GetSelectedCount() > 0); }

void CGridCtrl::OnUpdateEditCut(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bEditable && GetSelectedCount() > 0); }

void CGridCtrl::OnUpdateEditPaste(CCmdUI* pCmdUI) {
  pCmdUI->Enable(IsValid(m_idCurrentCell) && IsCellEditable(m_idCurrentCell) &&
                 ::IsClipboardFormatAvailable(CF_TEXT));
}

void CGridCtrl::OnUpdateEditSelectAll(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bEnableSelection); }

// strnlen caps the text at the block's GlobalSize, so a block without a terminator is not read
// past its end. The handle from GetGlobalData is freed once its text has been copied.
BOOL CGridCtrl::PasteText(CCellID cell, COleDataObject* pDataObject, BOOL bSelectPastedCells) {
  if (!IsValid(cell) || !IsCellEditable(cell) || !pDataObject || !pDataObject->IsDataAvailable(CF_TEXT)) return FALSE;
  HGLOBAL mem = pDataObject->GetGlobalData(CF_TEXT);
  if (!mem) return FALSE;
  std::string text;
  SIZE_T size = ::GlobalSize(mem);
  if (const char* p = static_cast<const char*>(::GlobalLock(mem))) {
    text.assign(p, strnlen(p, size));
    ::GlobalUnlock(mem);
  }
  ::GlobalFree(mem);
  return PasteTextData(cell, text, bSelectPastedCells);
}

// Lines map to rows and tab-separated fields to columns, starting at cell. Hidden rows and columns
// push a field on to the next visible one, and fields are trimmed. For example, "1\t2\n3" at (2,1)
// writes (2,1)=1, (2,2)=2 and (3,1)=3, and the pasted range becomes rows 2..3 by columns 1..2.
BOOL CGridCtrl::PasteTextData(CCellID cell, const std::string& text, BOOL bSelectPastedCells) {
  if (!IsValid(cell) || !IsCellEditable(cell)) return FALSE;
  CCellRange pasted(cell.row, cell.col, -1, -1);
  size_t pos = 0;
  int line = 0;
  // The <= lets the empty line after a trailing newline be visited; it writes nothing because its
  // start equals its end.
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    size_t end = nl == std::string::npos ? text.size() : nl;
    int row = cell.row + line;
    while (row < m_nRows && GetRowHeight(row) == 0) {
      ++row;
      // line moves together with row, so the next text line lands below the skipped rows.
      ++line;
    }
    // Running past the last row ends the whole paste, while running past the last column only
    // drops the rest of that line.
    if (row >= m_nRows) break;
    size_t p = pos;
    int colIndex = 0;
    while (p < end) {
      size_t tab = text.find('\t', p);
      // A tab found beyond this line's newline belongs to a later line, so the field ends at the
      // line end.
      if (tab == std::string::npos || tab > end) tab = end;
      int col = cell.col + colIndex;
      while (col < m_nCols && GetColumnWidth(col) == 0) {
        ++col;
        ++colIndex;
      }
      if (col >= m_nCols) break;
      CString field(text.substr(p, tab - p).c_str());
      field.Trim();
      SetCellTextGuarded(row, col, field);
      SetItemState(row, col, GetItemState(row, col) & ~static_cast<UINT>(GVIS_SELECTED));
      pasted.SetMaxRow(std::max(pasted.GetMaxRow(), row));
      pasted.SetMaxCol(std::max(pasted.GetMaxCol(), col));
      p = tab + 1;
      ++colIndex;
    }
    ++line;
    if (nl == std::string::npos) break;
    pos = nl + 1;
  }
  // OnBeginDrag reads this range to spare cells a drop on this grid has just filled.
  m_LastPastedRange = pasted;
  if (bSelectPastedCells)
    SetSelectedRange(pasted, TRUE);
  else {
    ResetSelectedRange();
    Refresh();
  }
  return TRUE;
}
