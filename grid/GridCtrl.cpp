// The grid control: structure, cell access, notifications, geometry, painting, keyboard, mouse, selection,
// clipboard, sorting and text files.
#include "grid/GridCtrl.h"
#include "grid/MemDC.h"
#include "platform/win/winplat_files.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <climits>
#include <string>

IMPLEMENT_DYNCREATE(CGridCtrl, CWnd)

BEGIN_MESSAGE_MAP(CGridCtrl, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_MOUSEWHEEL()
  ON_WM_GETDLGCODE()
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
  ON_MESSAGE(WM_IME_CHAR, OnImeChar)
  ON_WM_SYSCOLORCHANGE()
  ON_MESSAGE(WM_SETFONT, OnSetFont)
  ON_MESSAGE(WM_GETFONT, OnGetFont)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_SETCURSOR()
  ON_WM_CAPTURECHANGED()
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_NOTIFY(GVN_ENDLABELEDIT, IDC_INPLACE_CONTROL, OnEndInPlaceEdit)
  ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
  ON_COMMAND(ID_EDIT_CUT, OnEditCut)
  ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
  ON_COMMAND(ID_EDIT_SELECT_ALL, OnEditSelectAll)
  ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCut)
  ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
  ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
  ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateEditSelectAll)
END_MESSAGE_MAP()

namespace {

void RegisterGridClass() {
  WNDCLASS wc{};
  if (::GetClassInfo(AfxGetInstanceHandle(), GRIDCTRL_CLASSNAME, &wc)) return;
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ::DefWindowProc;
  wc.hInstance = AfxGetInstanceHandle();
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1);
  wc.lpszClassName = GRIDCTRL_CLASSNAME;
  ::RegisterClass(&wc);
}

// Counts are kept to what 16-bit selection keys and int pixel sums can address.
constexpr int kMaxCount = 0x7FFF;

}  // namespace

// ---- Construction ----
CGridCtrl::CGridCtrl(int nRows, int nCols, int nFixedRows, int nFixedCols) {
  RegisterGridClass();
  m_crGridBkColour = ::GetSysColor(COLOR_BTNFACE);
  m_crGridLineColour = RGB(192, 192, 192);
  m_pRtcDefault = RUNTIME_CLASS(CGridCell);
  ReadWheelLines();
  SetupDefaultCells();
  SetRowCount(nRows);
  SetColumnCount(nCols);
  SetFixedRowCount(nFixedRows);
  SetFixedColumnCount(nFixedCols);
  ClearSelectionMaps();
  m_bModified = FALSE;
}

CGridCtrl::~CGridCtrl() {
  DeleteAllItems();
  if (::IsWindow(m_hWnd)) DestroyWindow();
}

void CGridCtrl::SetupDefaultCells() {
  for (CGridDefaultCell* c : DefaultCells()) {
    c->SetGrid(this);
    c->SetTextColour(::GetSysColor(COLOR_WINDOWTEXT));
    c->SetBackColour(::GetSysColor(COLOR_BTNFACE));
  }
  m_cellDefault.SetBackColour(::GetSysColor(COLOR_WINDOW));
  RememberSystemColours();
}

void CGridCtrl::RememberSystemColours() {
  m_crWindowText = ::GetSysColor(COLOR_WINDOWTEXT);
  m_crWindowColour = ::GetSysColor(COLOR_WINDOW);
}

void CGridCtrl::ReadWheelLines() {
  UINT lines = 3;
  if (::SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0)) m_nRowsPerWheelNotch = static_cast<int>(lines);
}

// Default cells still showing the old system colours follow the new ones; colours set by the program stay.
void CGridCtrl::FollowSystemColours() {
  for (CGridDefaultCell* c : DefaultCells()) {
    if (c->GetTextColour() == m_crWindowText) c->SetTextColour(::GetSysColor(COLOR_WINDOWTEXT));
    if (c->GetBackColour() == m_crWindowColour) c->SetBackColour(::GetSysColor(COLOR_WINDOW));
  }
  m_crGridBkColour = ::GetSysColor(COLOR_BTNFACE);
  RememberSystemColours();
}

void CGridCtrl::OnSysColorChange() {
  Default();
  FollowSystemColours();
}

void CGridCtrl::OnSettingChange(UINT, LPCTSTR) {
  Default();
  FollowSystemColours();
  ReadWheelLines();
}

// The window's font goes to the four default cells, which take their sizes from it.
LRESULT CGridCtrl::OnSetFont(WPARAM wParam, LPARAM) {
  LRESULT result = Default();
  LOGFONT lf{};
  if (!wParam || ::GetObject(reinterpret_cast<HGDIOBJ>(wParam), sizeof(lf), &lf) == 0) return result;
  for (CGridDefaultCell* c : DefaultCells()) c->SetFont(&lf);
  Refresh();
  return result;
}

LRESULT CGridCtrl::OnGetFont(WPARAM, LPARAM) {
  CFont* font = m_cellDefault.GetFontObject();
  return font ? reinterpret_cast<LRESULT>(font->GetSafeHandle()) : 0;
}

BOOL CGridCtrl::Create(const RECT& rect, CWnd* parent, UINT nID, DWORD dwStyle) {
  if (!CWnd::Create(GRIDCTRL_CLASSNAME, nullptr, dwStyle, rect, parent, nID)) return FALSE;
  m_TitleTip.Create(this);
  m_arRowHeights.assign(static_cast<size_t>(m_nRows), static_cast<UINT>(m_cellDefault.GetHeight()));
  m_arColWidths.assign(static_cast<size_t>(m_nCols), static_cast<UINT>(m_cellDefault.GetWidth()));
  ResetScrollBars();
  return TRUE;
}

void CGridCtrl::OnDestroy() {
  m_TitleTip.Hide();
  EndEditing();
  CWnd::OnDestroy();
}

// ---- Structure ----
CGridCellBase* CGridCtrl::CreateCell(int nRow, int nCol) {
  if (!m_pRtcDefault || !m_pRtcDefault->IsDerivedFrom(RUNTIME_CLASS(CGridCellBase))) return nullptr;
  auto* cell = static_cast<CGridCellBase*>(m_pRtcDefault->CreateObject());
  if (!cell) return nullptr;
  cell->SetGrid(this);
  cell->SetCoords(nRow, nCol);
  if (nCol < m_nFixedCols) cell->SetState(cell->GetState() | GVIS_FIXED | GVIS_FIXEDCOL);
  if (nRow < m_nFixedRows) cell->SetState(cell->GetState() | GVIS_FIXED | GVIS_FIXEDROW);
  cell->SetFormat(GetDefaultCell(nRow < m_nFixedRows, nCol < m_nFixedCols)->GetFormat());
  return cell;
}

void CGridCtrl::DestroyCell(int nRow, int nCol) {
  if (!IsValid(nRow, nCol)) return;
  SetItemState(nRow, nCol, 0);
  if (m_bVirtualMode || static_cast<size_t>(nRow) >= m_RowData.size() ||
      static_cast<size_t>(nCol) >= m_RowData[static_cast<size_t>(nRow)].size())
    return;
  CGridCellBase*& cell = m_RowData[static_cast<size_t>(nRow)][static_cast<size_t>(nCol)];
  delete cell;
  cell = nullptr;
}

BOOL CGridCtrl::SetRowCount(int nRows) {
  if (nRows == m_nRows) return TRUE;
  if (nRows < 0 || nRows > kMaxCount) return FALSE;
  m_idTopLeftCell = CCellID();
  if (nRows < m_nFixedRows) m_nFixedRows = nRows;
  if (m_idCurrentCell.row >= nRows) SetFocusCell(-1, -1);
  int oldRows = m_nRows;
  if (nRows < oldRows) {
    for (int r = nRows; r < oldRows; ++r)
      for (int c = 0; c < m_nCols; ++c) DestroyCell(r, c);
    if (!m_bVirtualMode) m_RowData.resize(static_cast<size_t>(nRows));
  }
  m_arRowHeights.resize(static_cast<size_t>(nRows), static_cast<UINT>(m_cellDefault.GetHeight()));
  m_nRows = nRows;
  if (nRows > oldRows && !m_bVirtualMode) {
    m_RowData.resize(static_cast<size_t>(nRows));
    for (int r = oldRows; r < nRows; ++r) {
      m_RowData[static_cast<size_t>(r)].resize(static_cast<size_t>(m_nCols), nullptr);
      for (int c = 0; c < m_nCols; ++c) m_RowData[static_cast<size_t>(r)][static_cast<size_t>(c)] = CreateCell(r, c);
    }
  }
  SetModified();
  ResetScrollBars();
  Refresh();
  return TRUE;
}

BOOL CGridCtrl::SetColumnCount(int nCols) {
  if (nCols == m_nCols) return TRUE;
  if (nCols < 0 || nCols > kMaxCount) return FALSE;
  m_idTopLeftCell = CCellID();
  if (nCols < m_nFixedCols) m_nFixedCols = nCols;
  if (m_idCurrentCell.col >= nCols) SetFocusCell(-1, -1);
  int oldCols = m_nCols;
  if (nCols < oldCols)
    for (int r = 0; r < m_nRows; ++r)
      for (int c = nCols; c < oldCols; ++c) DestroyCell(r, c);
  m_arColWidths.resize(static_cast<size_t>(nCols), static_cast<UINT>(m_cellFixedColDef.GetWidth()));
  for (int r = 0; r < m_nRows && static_cast<size_t>(r) < m_RowData.size(); ++r) {
    Row& row = m_RowData[static_cast<size_t>(r)];
    row.resize(static_cast<size_t>(nCols), nullptr);
    for (int c = oldCols; c < nCols; ++c) row[static_cast<size_t>(c)] = CreateCell(r, c);
  }
  m_nCols = nCols;
  SetModified();
  ResetScrollBars();
  Refresh();
  return TRUE;
}

void CGridCtrl::ApplyFixedBits() {
  if (m_bVirtualMode) return;
  for (int r = 0; r < m_nRows; ++r)
    for (int c = 0; c < m_nCols; ++c) {
      CGridCellBase* cell = GetCell(r, c);
      if (!cell) continue;
      DWORD s = cell->GetState() & ~static_cast<DWORD>(GVIS_FIXED | GVIS_FIXEDROW | GVIS_FIXEDCOL);
      if (r < m_nFixedRows) s |= GVIS_FIXED | GVIS_FIXEDROW;
      if (c < m_nFixedCols) s |= GVIS_FIXED | GVIS_FIXEDCOL;
      if (s != cell->GetState() && ((s ^ cell->GetState()) & (GVIS_FIXEDROW | GVIS_FIXEDCOL))) {
        cell->SetTextColour(CLR_DEFAULT);
        cell->SetBackColour(CLR_DEFAULT);
      }
      cell->SetState(s);
    }
}

BOOL CGridCtrl::SetFixedRowCount(int nFixedRows) {
  if (nFixedRows == m_nFixedRows) return TRUE;
  if (nFixedRows < 0) return FALSE;
  SetSelectedRange(-1, -1, -1, -1);
  m_idTopLeftCell = CCellID();
  if (nFixedRows > m_nRows && !SetRowCount(nFixedRows)) return FALSE;
  if (m_idCurrentCell.row < nFixedRows) SetFocusCell(-1, -1);
  m_nFixedRows = nFixedRows;
  ApplyFixedBits();
  Refresh();
  return TRUE;
}

BOOL CGridCtrl::SetFixedColumnCount(int nFixedCols) {
  if (nFixedCols == m_nFixedCols) return TRUE;
  if (nFixedCols < 0) return FALSE;
  SetSelectedRange(-1, -1, -1, -1);
  m_idTopLeftCell = CCellID();
  if (nFixedCols > m_nCols && !SetColumnCount(nFixedCols)) return FALSE;
  if (m_idCurrentCell.col < nFixedCols) SetFocusCell(-1, -1);
  m_nFixedCols = nFixedCols;
  ApplyFixedBits();
  Refresh();
  return TRUE;
}

int CGridCtrl::InsertColumn(LPCTSTR strHeading, UINT nFormat, int nColumn) {
  if (m_bVirtualMode || (nColumn >= 0 && (nColumn < m_nFixedCols || nColumn > m_nCols))) return -1;
  if (m_nCols >= kMaxCount) return -1;
  m_idTopLeftCell = CCellID();
  SetSelectedRange(-1, -1, -1, -1);
  if (m_nRows < 1) SetRowCount(1);
  if (nColumn < 0) nColumn = m_nCols;
  m_arColWidths.insert(m_arColWidths.begin() + nColumn, 0);
  for (int r = 0; r < m_nRows; ++r) {
    Row& row = m_RowData[static_cast<size_t>(r)];
    row.insert(row.begin() + nColumn, nullptr);
  }
  m_nCols++;
  for (int r = 0; r < m_nRows; ++r) {
    m_RowData[static_cast<size_t>(r)][static_cast<size_t>(nColumn)] = CreateCell(r, nColumn);
    for (int c = nColumn + 1; c < m_nCols; ++c)
      if (CGridCellBase* cell = GetCell(r, c)) cell->SetCoords(r, c);
  }
  SetItemText(0, nColumn, strHeading);
  for (int r = 0; r < m_nRows; ++r) SetItemFormat(r, nColumn, nFormat);
  CGridCellBase* head = GetCell(0, nColumn);
  m_arColWidths[static_cast<size_t>(nColumn)] = static_cast<UINT>(head ? head->GetTextExtent(strHeading).cx : 0);
  if (m_idCurrentCell.col >= nColumn) m_idCurrentCell.col++;
  SetModified();
  ResetScrollBars();
  return nColumn;
}

int CGridCtrl::InsertRow(LPCTSTR strHeading, int nRow) {
  if (m_bVirtualMode || (nRow >= 0 && (nRow < m_nFixedRows || nRow >= m_nRows))) return -1;
  if (m_nRows >= kMaxCount) return -1;
  m_idTopLeftCell = CCellID();
  SetSelectedRange(-1, -1, -1, -1);
  if (m_nCols < 1) SetColumnCount(1);
  if (nRow < 0) nRow = m_nRows;
  m_RowData.insert(m_RowData.begin() + nRow, Row(static_cast<size_t>(m_nCols), nullptr));
  m_arRowHeights.insert(m_arRowHeights.begin() + nRow, 0);
  m_nRows++;
  for (int c = 0; c < m_nCols; ++c) m_RowData[static_cast<size_t>(nRow)][static_cast<size_t>(c)] = CreateCell(nRow, c);
  for (int r = nRow + 1; r < m_nRows; ++r)
    for (int c = 0; c < m_nCols; ++c)
      if (CGridCellBase* cell = GetCell(r, c)) cell->SetCoords(r, c);
  SetItemText(nRow, 0, strHeading);
  CGridCellBase* head = GetCell(nRow, 0);
  UINT h = static_cast<UINT>(m_cellFixedRowDef.GetHeight());
  if (strHeading && *strHeading && head) h = static_cast<UINT>(head->GetTextExtent(strHeading).cy);
  m_arRowHeights[static_cast<size_t>(nRow)] = h;
  if (m_idCurrentCell.row >= nRow) m_idCurrentCell.row++;
  SetModified();
  ResetScrollBars();
  return nRow;
}

BOOL CGridCtrl::DeleteColumn(int nColumn) {
  if (nColumn < 0 || nColumn >= m_nCols) return FALSE;
  SetSelectedRange(-1, -1, -1, -1);
  for (int r = 0; r < m_nRows; ++r) {
    DestroyCell(r, nColumn);
    if (static_cast<size_t>(r) >= m_RowData.size()) continue;
    Row& row = m_RowData[static_cast<size_t>(r)];
    if (static_cast<size_t>(nColumn) < row.size()) row.erase(row.begin() + nColumn);
  }
  m_arColWidths.erase(m_arColWidths.begin() + nColumn);
  m_nCols--;
  if (nColumn < m_nFixedCols) m_nFixedCols--;
  if (nColumn == m_idCurrentCell.col)
    m_idCurrentCell = CCellID();
  else if (nColumn < m_idCurrentCell.col)
    m_idCurrentCell.col--;
  m_idTopLeftCell = CCellID();
  SetModified();
  ResetScrollBars();
  return TRUE;
}

BOOL CGridCtrl::DeleteRow(int nRow) {
  if (nRow < 0 || nRow >= m_nRows) return FALSE;
  SetSelectedRange(-1, -1, -1, -1);
  for (int c = 0; c < m_nCols; ++c) DestroyCell(nRow, c);
  if (static_cast<size_t>(nRow) < m_RowData.size()) m_RowData.erase(m_RowData.begin() + nRow);
  m_arRowHeights.erase(m_arRowHeights.begin() + nRow);
  m_nRows--;
  if (nRow < m_nFixedRows) m_nFixedRows--;
  if (nRow == m_idCurrentCell.row)
    m_idCurrentCell = CCellID();
  else if (nRow < m_idCurrentCell.row)
    m_idCurrentCell.row--;
  m_idTopLeftCell = CCellID();
  SetModified();
  ResetScrollBars();
  return TRUE;
}

BOOL CGridCtrl::DeleteNonFixedRows() {
  SetSelectedRange(-1, -1, -1, -1);
  for (int r = m_nRows - 1; r >= m_nFixedRows; --r) DeleteRow(r);
  return TRUE;
}

BOOL CGridCtrl::DeleteAllItems() {
  ResetSelectedRange();
  EndEditing();
  m_arColWidths.clear();
  m_arRowHeights.clear();
  for (int r = 0; r < m_nRows; ++r)
    for (int c = 0; c < m_nCols; ++c) DestroyCell(r, c);
  m_RowData.clear();
  m_idCurrentCell = m_idTopLeftCell = CCellID();
  m_nRows = m_nFixedRows = m_nCols = m_nFixedCols = 0;
  ResetScrollBars();
  SetSortColumn(-1);
  return TRUE;
}

// ---- Attributes ----
void CGridCtrl::SetGridLines(int nWhichLines) {
  m_nGridLines = nWhichLines;
  Refresh();
}

void CGridCtrl::SetListMode(BOOL bEnableListMode) {
  ResetSelectedRange();
  SetSortColumn(-1);
  m_bListMode = bEnableListMode;
  SetFixedRowSelection(FALSE);
  Refresh();
}

void CGridCtrl::SetRedraw(BOOL bAllowDraw, BOOL bResetScrollBars) {
  if (bAllowDraw && !m_bAllowDraw) {
    m_bAllowDraw = TRUE;
    Refresh();
  }
  m_bAllowDraw = bAllowDraw;
  if (bResetScrollBars) ResetScrollBars();
}

void CGridCtrl::Refresh() {
  if (::IsWindow(m_hWnd) && m_bAllowDraw) Invalidate();
}

// ---- Cells ----
CGridCellBase* CGridCtrl::GetCell(int nRow, int nCol) const {
  if (!IsValid(nRow, nCol)) return nullptr;
  if (m_bVirtualMode) return VirtualCell(nRow, nCol);
  if (static_cast<size_t>(nRow) >= m_RowData.size()) return nullptr;
  const Row& row = m_RowData[static_cast<size_t>(nRow)];
  if (static_cast<size_t>(nCol) >= row.size()) return nullptr;
  return row[static_cast<size_t>(nCol)];
}

BOOL CGridCtrl::SetCell(int nRow, int nCol, CGridCellBase* pCell) {
  if (m_bVirtualMode || !IsValid(nRow, nCol)) return FALSE;
  if (pCell) pCell->SetCoords(nRow, nCol);
  m_RowData[static_cast<size_t>(nRow)][static_cast<size_t>(nCol)] = pCell;
  return TRUE;
}

BOOL CGridCtrl::SetCellClass(int nRow, int nCol, CRuntimeClass* pRuntimeClass) {
  if (m_bVirtualMode || !IsValid(nRow, nCol) || !pRuntimeClass ||
      !pRuntimeClass->IsDerivedFrom(RUNTIME_CLASS(CGridCellBase)))
    return FALSE;
  CGridCellBase* old = GetCell(nRow, nCol);
  if (old && strcmp(old->GetRuntimeClass()->m_lpszClassName, pRuntimeClass->m_lpszClassName) == 0) return TRUE;
  auto* cell = static_cast<CGridCellBase*>(pRuntimeClass->CreateObject());
  if (!cell) return FALSE;
  cell->SetGrid(this);
  if (old) cell->Assign(*old);
  SetCell(nRow, nCol, cell);
  delete old;
  return TRUE;
}

BOOL CGridCtrl::SetDefaultCellClass(CRuntimeClass* pRuntimeClass) {
  if (!pRuntimeClass || !pRuntimeClass->IsDerivedFrom(RUNTIME_CLASS(CGridCellBase))) return FALSE;
  m_pRtcDefault = pRuntimeClass;
  return TRUE;
}

CGridDefaultCell* CGridCtrl::GetDefaultCell(BOOL bFixedRow, BOOL bFixedCol) const {
  auto* self = const_cast<CGridCtrl*>(this);
  if (bFixedRow && bFixedCol) return &self->m_cellFixedRowColDef;
  if (bFixedRow) return &self->m_cellFixedRowDef;
  if (bFixedCol) return &self->m_cellFixedColDef;
  return &self->m_cellDefault;
}

BOOL CGridCtrl::IsCellOfClass(int nRow, int nCol, LPCTSTR szClassName) const {
  CGridCellBase* cell = GetCell(nRow, nCol);
  return cell && szClassName && strcmp(cell->GetRuntimeClass()->m_lpszClassName, szClassName) == 0;
}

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

BOOL CGridCtrl::SetItemTextFmt(int nRow, int nCol, LPCTSTR szFmt, ...) {
  if (!szFmt) return FALSE;
  va_list args;
  va_start(args, szFmt);
  va_list copy;
  va_copy(copy, args);
  int n = vsnprintf(nullptr, 0, szFmt, copy);
  va_end(copy);
  std::string buf(n > 0 ? static_cast<size_t>(n) + 1 : 1, '\0');
  if (n > 0) vsnprintf(buf.data(), buf.size(), szFmt, args);
  va_end(args);
  return SetItemText(nRow, nCol, buf.c_str());
}

BOOL CGridCtrl::SetItemTextFmtID(int nRow, int nCol, UINT nID, ...) {
  CString fmt;
  if (!fmt.LoadString(nID)) return FALSE;
  va_list args;
  va_start(args, nID);
  va_list copy;
  va_copy(copy, args);
  int n = vsnprintf(nullptr, 0, fmt.GetString(), copy);
  va_end(copy);
  std::string buf(n > 0 ? static_cast<size_t>(n) + 1 : 1, '\0');
  if (n > 0) vsnprintf(buf.data(), buf.size(), fmt.GetString(), args);
  va_end(args);
  return SetItemText(nRow, nCol, buf.c_str());
}

BOOL CGridCtrl::SetItemState(int nRow, int nCol, UINT state) {
  if (!IsValid(nRow, nCol)) return FALSE;
  CGridCellBase* cell = GetCell(nRow, nCol);
  DWORD key = SelKey(nRow, nCol);
  bool selectedNow = m_SelectedCellMap.count(key) != 0;
  if (selectedNow && !(state & GVIS_SELECTED))
    m_SelectedCellMap.erase(key);
  else if (!selectedNow && (state & GVIS_SELECTED))
    m_SelectedCellMap[key] = CCellID(nRow, nCol);
  if (!cell || m_bVirtualMode) return FALSE;
  cell->SetState(state);
  return TRUE;
}

UINT CGridCtrl::GetItemState(int nRow, int nCol) const {
  CGridCellBase* cell = GetCell(nRow, nCol);
  return cell ? static_cast<UINT>(cell->GetState()) : 0;
}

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
const LOGFONT* CGridCtrl::GetItemFont(int nRow, int nCol) {
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell) return GetDefaultCell(nRow >= 0 && nRow < m_nFixedRows, nCol >= 0 && nCol < m_nFixedCols)->GetFont();
  return cell->GetFont();
}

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

void CGridCtrl::SetModified(BOOL bModified, int nRow, int nCol) {
  if (nCol < 0 || nCol == m_nSortColumn) m_nSortColumn = -1;
  if (nRow >= 0 && nCol >= 0) {
    CGridCellBase* cell = GetCell(nRow, nCol);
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
  if (!m_bModified && !m_bVirtualMode)
    for (int r = 0; r < m_nRows; ++r)
      for (int c = 0; c < m_nCols; ++c)
        if (CGridCellBase* cell = GetCell(r, c)) cell->SetState(cell->GetState() & ~static_cast<DWORD>(GVIS_MODIFIED));
}

BOOL CGridCtrl::GetModified(int nRow, int nCol) const {
  if (nRow < 0 || nCol < 0) return m_bModified;
  return (GetItemState(nRow, nCol) & GVIS_MODIFIED) != 0;
}

BOOL CGridCtrl::IsValid(const CCellRange& range) const {
  return range.IsValid() && range.GetMaxRow() < m_nRows && range.GetMaxCol() < m_nCols;
}

BOOL CGridCtrl::IsCellEditable(int nRow, int nCol) const {
  return m_bEditable && IsValid(nRow, nCol) && !(GetItemState(nRow, nCol) & GVIS_READONLY);
}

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

LRESULT CGridCtrl::SendCacheHintToParent(const CCellRange& range) const {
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

// ---- Geometry ----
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

void CGridCtrl::EnsureVisible(int nRow, int nCol) {
  if (!m_bAllowDraw || !IsValid(nRow, nCol) || !::IsWindow(m_hWnd)) return;
  CRect client;
  GetClientRect(&client);
  CCellID tl = GetTopLeftScrollCell();
  CCellID old = tl;
  // Rows: bring the top-left row down to the cell or up until the cell's bottom edge is inside.
  if (nRow >= m_nFixedRows) {
    if (nRow < tl.row) tl.row = nRow;
    long y = GetFixedRowHeight();
    for (int r = tl.row; r <= nRow; ++r) y += GetRowHeight(r);
    while (y > client.bottom && tl.row < nRow) y -= GetRowHeight(tl.row++);
  }
  if (nCol >= m_nFixedCols) {
    if (nCol < tl.col) tl.col = nCol;
    long x = GetFixedColumnWidth();
    for (int c = tl.col; c <= nCol; ++c) x += GetColumnWidth(c);
    while (x > client.right && tl.col < nCol) x -= GetColumnWidth(tl.col++);
  }
  if (tl == old) return;
  long y = 0;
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
  const int bit = nBar == SB_HORZ ? kHorzBarShown : nBar == SB_VERT ? kVertBarShown : 0;
  if (!bit || ((m_nBarState & bit) != 0) == (bEnable != FALSE)) return;
  if (bEnable)
    m_nBarState |= bit;
  else
    m_nBarState &= ~bit;
  if (::IsWindow(m_hWnd)) ::ShowScrollBar(m_hWnd, nBar, bEnable);
}

void CGridCtrl::ResetScrollBars() {
  m_idTopLeftCell = CCellID();
  if (!m_bAllowDraw || !::IsWindow(m_hWnd)) return;
  // The area the client would have without bars.
  CRect area;
  GetClientRect(&area);
  const int barW = ::GetSystemMetrics(SM_CXVSCROLL), barH = ::GetSystemMetrics(SM_CYHSCROLL);
  if (::GetWindowLong(m_hWnd, GWL_STYLE) & WS_VSCROLL) area.right += barW;
  if (::GetWindowLong(m_hWnd, GWL_STYLE) & WS_HSCROLL) area.bottom += barH;
  long availW = area.Width() - GetFixedColumnWidth();
  long availH = area.Height() - GetFixedRowHeight();
  if (availW <= 0 || availH <= 0) {
    ::ShowScrollBar(m_hWnd, SB_BOTH, FALSE);
    return;
  }
  const long nonFixedH = GetTotalHeight() - GetFixedRowHeight();
  const long nonFixedW = GetTotalWidth() - GetFixedColumnWidth();
  if (nonFixedH > availH) availW -= barW;
  if (nonFixedW > availW) availH -= barH;
  m_nVScrollMax = availH < nonFixedH ? static_cast<int>(std::min<long>(nonFixedH - 1, INT_MAX)) : 0;
  m_nHScrollMax = availW < nonFixedW ? static_cast<int>(std::min<long>(nonFixedW - 1, INT_MAX)) : 0;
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
  si.fMask |= SIF_DISABLENOSCROLL;
  si.nMax = m_nVScrollMax;
  si.nPage = m_nVScrollMax ? static_cast<UINT>(std::max<long>(availH, 0)) : 0;
  si.nPos = m_nVScrollPos;
  ::SetScrollInfo(m_hWnd, SB_VERT, &si, FALSE);
}

int CGridCtrl::GetScrollPosition(int nBar, BOOL) { return nBar == SB_HORZ ? m_nHScrollPos : m_nVScrollPos; }

BOOL CGridCtrl::SetScrollPosition(int nBar, int nPos, BOOL bRedraw) {
  m_idTopLeftCell = CCellID();
  if (nBar == SB_HORZ)
    m_nHScrollPos = std::clamp(nPos, 0, m_nHScrollMax);
  else
    m_nVScrollPos = std::clamp(nPos, 0, m_nVScrollMax);
  if (::IsWindow(m_hWnd)) ::SetScrollPos(m_hWnd, nBar, nBar == SB_HORZ ? m_nHScrollPos : m_nVScrollPos, bRedraw);
  return TRUE;
}

BOOL CGridCtrl::InvalidateCellRect(const CCellID& cell) {
  if (!::IsWindow(m_hWnd) || !m_bAllowDraw || !IsValid(cell)) return FALSE;
  CRect rect;
  if (!GetCellOrigin(cell.row, cell.col, &rect.TopLeft())) return FALSE;
  GetCellRect(cell.row, cell.col, &rect);
  rect.right++;
  rect.bottom++;
  InvalidateRect(&rect, TRUE);
  return TRUE;
}

BOOL CGridCtrl::InvalidateCellRect(const CCellRange& cellRange) {
  if (!::IsWindow(m_hWnd) || !m_bAllowDraw || !IsValid(cellRange)) return FALSE;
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
  if (!IsCellFixed(nRow, nCol) && m_nGridLines != GVL_NONE) {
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
    pDC->SelectObject(oldPen);
  }
  return TRUE;
}

BOOL CGridCtrl::RedrawRow(int nRow) {
  if (nRow < 0 || nRow >= m_nRows || !::IsWindow(m_hWnd)) return FALSE;
  BOOL all = TRUE;
  for (int c = 0; c < m_nCols; ++c) all = RedrawCell(nRow, c) && all;
  return all;
}

BOOL CGridCtrl::RedrawColumn(int nCol) {
  if (nCol < 0 || nCol >= m_nCols || !::IsWindow(m_hWnd)) return FALSE;
  BOOL all = TRUE;
  for (int r = 0; r < m_nRows; ++r) all = RedrawCell(r, nCol) && all;
  return all;
}

CPoint CGridCtrl::GetPointInCell(int nRow, int nCol, CPoint point) {
  CPoint origin;
  if (!GetCellOrigin(nRow, nCol, &origin)) return CPoint(0, 0);
  return CPoint(point.x - origin.x, point.y - origin.y);
}

// ---- Automatic sizing ----
BOOL CGridCtrl::AutoSizeColumn(int nCol, UINT nAutoSizeStyle, BOOL bResetScroll) {
  if (nCol < 0 || nCol >= m_nCols || GetColumnWidth(nCol) == 0) return FALSE;
  UINT style = nAutoSizeStyle ? nAutoSizeStyle : static_cast<UINT>(m_nAutoSizeColumnStyle);
  int first = (style & GVS_HEADER) ? 0 : m_nFixedRows;
  int last = (style & GVS_DATA) ? m_nRows : m_nFixedRows;
  CDC* dc = ::IsWindow(m_hWnd) ? GetDC() : nullptr;
  int width = 0;
  for (int r = first; r < last; ++r)
    if (CGridCellBase* cell = GetCell(r, nCol)) width = std::max<int>(width, cell->GetCellExtent(dc).cx);
  if (dc) ReleaseDC(dc);
  m_arColWidths[static_cast<size_t>(nCol)] = static_cast<UINT>(width);
  if (bResetScroll) ResetScrollBars();
  return TRUE;
}

void CGridCtrl::AutoSizeColumns(UINT nAutoSizeStyle) {
  for (int c = 0; c < m_nCols; ++c)
    if (GetColumnWidth(c) > 0) AutoSizeColumn(c, nAutoSizeStyle, FALSE);
  ResetScrollBars();
}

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
  long d = client.Width() - GetTotalWidth();
  int n = 0;
  for (int c = first; c < m_nCols; ++c)
    if (GetColumnWidth(c) > 0) ++n;
  if (n == 0) return;
  long each = d / n, rest = d % n;
  for (int c = first; c < m_nCols; ++c) {
    if (GetColumnWidth(c) == 0) continue;
    long w = GetColumnWidth(c) + each;
    if (rest > 0) { ++w; --rest; }
    else if (rest < 0) { --w; ++rest; }
    m_arColWidths[static_cast<size_t>(c)] = static_cast<UINT>(std::max<long>(w, 0));
  }
  ResetScrollBars();
}

void CGridCtrl::ExpandRowsToFit(BOOL bExpandFixed) {
  if (!::IsWindow(m_hWnd)) return;
  int first = bExpandFixed ? 0 : m_nFixedRows;
  if (m_nRows <= first) return;
  CRect client;
  GetClientRect(&client);
  long d = client.Height() - GetTotalHeight();
  int n = 0;
  for (int r = first; r < m_nRows; ++r)
    if (GetRowHeight(r) > 0) ++n;
  if (n == 0) return;
  long each = d / n, rest = d % n;
  for (int r = first; r < m_nRows; ++r) {
    if (GetRowHeight(r) == 0) continue;
    long h = GetRowHeight(r) + each;
    if (rest > 0) { ++h; --rest; }
    else if (rest < 0) { --h; ++rest; }
    m_arRowHeights[static_cast<size_t>(r)] = static_cast<UINT>(std::max<long>(h, 0));
  }
  ResetScrollBars();
}

void CGridCtrl::ExpandToFit(BOOL bExpandFixed) {
  ExpandColumnsToFit(bExpandFixed);
  ExpandRowsToFit(bExpandFixed);
  ExpandColumnsToFit(bExpandFixed);
  Refresh();
}

void CGridCtrl::FillClientWithCells() {
  if (!::IsWindow(m_hWnd)) return;
  CRect client;
  GetClientRect(&client);
  const int w = std::max(m_cellDefault.GetWidth(), 1), h = std::max(m_cellDefault.GetHeight(), 1);
  SetColumnCount(std::min(client.Width() / w + 1, kMaxCount));
  SetRowCount(std::min(client.Height() / h + 1, kMaxCount));
  SetFixedRowCount(1);
  SetFixedColumnCount(1);
  ExpandToFit();
}

void CGridCtrl::StretchFinalColumn() {
  if (!::IsWindow(m_hWnd)) return;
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

// ---- Scrolling messages ----
void CGridCtrl::OnSize(UINT, int, int) {
  static bool inSize = false;
  if (inSize) return;
  inSize = true;
  EndEditing();
  ResetScrollBars();
  inSize = false;
}

int CGridCtrl::ScrollRows(int nBar, UINT code) {
  bool vert = nBar == SB_VERT;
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
      if (pos > 0 && idx > fixed) {
        int i = idx - 1;
        while (i > fixed && size(i) == 0) --i;
        pos = std::max(0, pos - size(i));
      }
      break;
    case SB_LINEDOWN:
      if (pos < maxPos && idx >= 0) {
        int i = idx;
        while (i < count - 1 && size(i) == 0) ++i;
        pos = std::min(maxPos, pos + std::max(size(i), 1));
      }
      break;
    case SB_PAGEUP:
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
      if (::IsWindow(m_hWnd) && ::GetScrollInfo(m_hWnd, nBar, &si)) pos = std::clamp(si.nTrackPos, 0, maxPos);
      break;
    }
    default:
      break;
  }
  if (pos != old) {
    m_idTopLeftCell = CCellID();
    if (::IsWindow(m_hWnd)) ::SetScrollPos(m_hWnd, nBar, pos, TRUE);
    Refresh();
  }
  return pos - old;
}

void CGridCtrl::OnHScroll(UINT nSBCode, UINT, CScrollBar*) {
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
  int notches = zDelta / WHEEL_DELTA;
  if (m_nRowsPerWheelNotch == -1) {
    for (int i = 0; i < std::abs(notches); ++i)
      PostMessage(WM_VSCROLL, notches > 0 ? SB_PAGEUP : SB_PAGEDOWN, 0);
  } else {
    int lines = std::abs(notches) * m_nRowsPerWheelNotch;
    for (int i = 0; i < lines; ++i) PostMessage(WM_VSCROLL, notches > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
  }
  return TRUE;
}

// ---- Painting ----
BOOL CGridCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CGridCtrl::OnPaint() {
  CPaintDC dc(this);
  if (m_bDoubleBuffer) {
    CMemDC mem(&dc);
    OnDraw(&mem);
  } else {
    OnDraw(&dc);
  }
}

namespace {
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
  const int F = GetFixedColumnWidth(), H = GetFixedRowHeight();
  if (clip.left < F && clip.top < H) pDC->FillSolidRect(CRect(clip.left, clip.top, F, H), BackOf(GetDefaultCell(TRUE, TRUE)));
  if (clip.left < F && clip.top < vis.bottom)
    pDC->FillSolidRect(CRect(clip.left, std::max<int>(clip.top, H), F, vis.bottom), BackOf(GetDefaultCell(FALSE, TRUE)));
  if (clip.top < H && clip.right > F && clip.left < vis.right)
    pDC->FillSolidRect(CRect(F - 1, clip.top, vis.right, H), BackOf(GetDefaultCell(TRUE, FALSE)));
  CRect cells(std::max<int>({vis.left, clip.left, F}), std::max<int>({vis.top, clip.top, H}),
              std::min<int>(vis.right, clip.right), std::min<int>(vis.bottom, clip.bottom));
  if (cells.left < cells.right && cells.top < cells.bottom) pDC->FillSolidRect(&cells, BackOf(GetDefaultCell(FALSE, FALSE)));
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
  CCellRange range = GetVisibleCellRange(&vis);
  // A virtual grid's owner learns which cells are about to be asked for, and when the asking is over.
  if (m_bVirtualMode) SendCacheHintToParent(range);
  EraseBkgnd(pDC);
  const int F = GetFixedColumnWidth(), H = GetFixedRowHeight();
  // Draws the cells of rows r0..r1 by columns c0..c1 laid out from (left, top), skipping hidden rows and
  // columns and whatever lies outside the clip box.
  auto drawArea = [&](int r0, int r1, int c0, int c1, int left, int top) {
    if (r0 < 0 || c0 < 0) return;
    CRect rect;
    rect.top = top;
    for (int r = r0; r <= r1 && r < m_nRows; ++r) {
      const int h = GetRowHeight(r);
      if (h <= 0) continue;
      rect.bottom = rect.top + h - 1;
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
  drawArea(0, m_nFixedRows - 1, 0, m_nFixedCols - 1, 0, 0);
  drawArea(range.GetMinRow(), range.GetMaxRow(), 0, m_nFixedCols - 1, 0, H);
  drawArea(0, m_nFixedRows - 1, range.GetMinCol(), range.GetMaxCol(), F, 0);
  drawArea(range.GetMinRow(), range.GetMaxRow(), range.GetMinCol(), range.GetMaxCol(), F, H);
  if (m_nGridLines != GVL_NONE) {
    CPen pen(PS_SOLID, 0, m_crGridLineColour);
    CPen* oldPen = pDC->SelectObject(&pen);
    if (m_nGridLines & GVL_HORZ) {
      int yy = H - 1;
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

// ---- Keyboard and editing ----
UINT CGridCtrl::OnGetDlgCode() {
  UINT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
  if (m_bHandleTabKey && ::GetKeyState(VK_CONTROL) >= 0) code |= DLGC_WANTTAB;
  return code;
}

BOOL CGridCtrl::FindNextCell(CCellID start, int rowStep, int colStep, CCellID& next, BOOL bEditableOnly) {
  if (!IsValid(start) || m_nRows <= m_nFixedRows || m_nCols <= m_nFixedCols) return FALSE;
  CCellID cand = start;
  long guard = static_cast<long>(m_nRows) * m_nCols + 2;
  while (guard-- > 0) {
    cand.row += rowStep;
    cand.col += colStep;
    if (cand.col >= m_nCols) {
      cand.col = m_nFixedCols;
      cand.row += 1;
    }
    if (cand.row >= m_nRows) cand.row = m_nFixedRows;
    if (cand.col < m_nFixedCols) {
      cand.col = m_nCols - 1;
      cand.row -= 1;
    }
    if (cand.row < m_nFixedRows) cand.row = m_nRows - 1;
    if (!IsCellHidden(cand)) {
      CGridCellBase* cell = GetCell(cand.row, cand.col);
      if (!bEditableOnly || (cell && cell->IsEditable())) {
        next = cand;
        return cand != start;
      }
    }
    if (cand == start) return FALSE;
  }
  return FALSE;
}

void CGridCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  (void)nRepCnt;
  (void)nFlags;
  ProcessKey(nChar);
}

void CGridCtrl::ProcessKey(UINT nChar) {
  m_TitleTip.Hide();
  if (!IsValid(m_idCurrentCell)) {
    Default();
    return;
  }
  bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
  bool shift = ::GetKeyState(VK_SHIFT) < 0;
  CCellID next = m_idCurrentCell;
  if (ctrl) {
    switch (nChar) {
      case VK_INSERT:
      case 'C': OnEditCopy(); break;
      case 'A': OnEditSelectAll(); break;
      case 'V': OnEditPaste(); break;
      case 'X': OnEditCut(); break;
      default: break;
    }
  }
  if (shift && nChar == VK_INSERT) {
    OnEditPaste();
    Default();
    return;
  }
  bool hStep = false, vStep = false;
  CCellID found;
  switch (nChar) {
    case VK_SPACE:
      if (CGridCellBase* cell = GetCell(m_idCurrentCell.row, m_idCurrentCell.col)) cell->OnKeyToggle();
      Default();
      return;
    case VK_DELETE:
      ClearSelectedCells();
      break;
    case VK_DOWN:
    case VK_UP: {
      int step = nChar == VK_DOWN ? 1 : -1;
      if (FindNextCell(m_idCurrentCell, step, 0, found, TRUE) || FindNextCell(m_idCurrentCell, step, 0, found, FALSE))
        next.row = found.row;
      break;
    }
    case VK_RIGHT:
    case VK_LEFT: {
      int step = nChar == VK_RIGHT ? 1 : -1;
      if (FindNextCell(m_idCurrentCell, 0, step, found, TRUE) || FindNextCell(m_idCurrentCell, 0, step, found, FALSE))
        next.col = found.col;
      break;
    }
    case VK_TAB: {
      if (m_bTabHook && OnTabKey(m_idCurrentCell.row, m_idCurrentCell.col, shift)) return;
      int step = shift ? -1 : 1;
      if (FindNextCell(m_idCurrentCell, 0, step, found, TRUE) || FindNextCell(m_idCurrentCell, 0, step, found, FALSE))
        next = found;
      break;
    }
    case VK_PRIOR:
    case VK_NEXT: {
      CCellID before = GetTopLeftScrollCell();
      SendMessage(WM_VSCROLL, nChar == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN, 0);
      CCellID after = GetTopLeftScrollCell();
      int d = after.row - before.row;
      if (d != 0)
        next.row = std::clamp(next.row + d, m_nFixedRows, m_nRows - 1);
      else
        next.row = nChar == VK_PRIOR ? m_nFixedRows : m_nRows - 1;
      vStep = true;
      break;
    }
    case VK_HOME:
      if (ctrl) {
        SendMessage(WM_VSCROLL, SB_TOP, 0);
        next.row = m_nFixedRows;
        vStep = true;
      }
      SendMessage(WM_HSCROLL, SB_LEFT, 0);
      hStep = true;
      next.col = m_nFixedCols;
      while (next.col < m_nCols - 1 && GetColumnWidth(next.col) == 0) ++next.col;
      while (next.row < m_nRows - 1 && GetRowHeight(next.row) == 0) ++next.row;
      break;
    case VK_END:
      if (ctrl) {
        SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
        next.row = m_nRows - 1;
        vStep = true;
      }
      SendMessage(WM_HSCROLL, SB_RIGHT, 0);
      hStep = true;
      next.col = m_nCols - 1;
      while (next.col > m_nFixedCols && GetColumnWidth(next.col) == 0) --next.col;
      while (next.row > m_nFixedRows && GetRowHeight(next.row) == 0) --next.row;
      break;
    case VK_F2:
      OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), VK_LBUTTON);
      break;
    default:
      Default();
      return;
  }
  if (next != m_idCurrentCell) {
    if (m_MouseMode == MOUSE_NOTHING) {
      m_PrevSelectedCellMap.clear();
      m_MouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
      if (!shift || nChar == VK_TAB) m_SelectionStartCell = next;
      SendMessageToParent(next.row, next.col, GVN_SELCHANGING);
      OnSelecting(next);
      SendMessageToParent(next.row, next.col, GVN_SELCHANGED);
      m_MouseMode = MOUSE_NOTHING;
    }
    SetFocusCell(next);
    if (!IsCellVisible(next.row, next.col)) {
      switch (nChar) {
        case VK_TAB: SendMessage(WM_HSCROLL, shift ? SB_LINELEFT : SB_LINERIGHT, 0); hStep = true; break;
        case VK_LEFT: SendMessage(WM_HSCROLL, SB_LINELEFT, 0); hStep = true; break;
        case VK_RIGHT: SendMessage(WM_HSCROLL, SB_LINERIGHT, 0); hStep = true; break;
        case VK_UP: SendMessage(WM_VSCROLL, SB_LINEUP, 0); vStep = true; break;
        case VK_DOWN: SendMessage(WM_VSCROLL, SB_LINEDOWN, 0); vStep = true; break;
        default: break;
      }
      EnsureVisible(next);
      Refresh();
    }
    EnsureVisible(next);
    if (hStep) SendMessage(WM_HSCROLL, SB_ENDSCROLL, 0);
    if (vStep) SendMessage(WM_VSCROLL, SB_ENDSCROLL, 0);
  }
  OnKeyDownDone(next.row, next.col, nChar);
}

void CGridCtrl::OnChar(UINT nChar, UINT, UINT) {
  if (::GetKeyState(VK_CONTROL) >= 0 && m_MouseMode == MOUSE_NOTHING && nChar != VK_ESCAPE &&
      !(nChar == VK_TAB && m_bHandleTabKey))
    OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), nChar);
  Default();
}

// Characters of an input method open the editor like typed ones; Tab never comes this way.
LRESULT CGridCtrl::OnImeChar(WPARAM wParam, LPARAM) {
  if (::GetKeyState(VK_CONTROL) >= 0 && m_MouseMode == MOUSE_NOTHING && wParam != VK_ESCAPE)
    OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), static_cast<UINT>(wParam));
  return 0;
}

void CGridCtrl::OnEditCell(int nRow, int nCol, CPoint point, UINT nChar) {
  m_TitleTip.Hide();
  if (!IsValid(nRow, nCol) || !IsCellEditable(nRow, nCol)) return;
  EnsureVisible(nRow, nCol);
  if (!IsCellVisible(nRow, nCol)) return;
  CRect rect;
  if (!GetCellRect(nRow, nCol, &rect)) return;
  if (SendMessageToParent(nRow, nCol, GVN_BEGINLABELEDIT) < 0) return;
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (cell) cell->Edit(nRow, nCol, rect, point, IDC_INPLACE_CONTROL, nChar);
}

void CGridCtrl::OnEndEditCell(int nRow, int nCol, CString str) {
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell) return;
  CString old = cell->GetText();
  if (str != old) {
    cell->SetText(str);
    if (ValidateEdit(nRow, nCol, str) && SendMessageToParent(nRow, nCol, GVN_ENDLABELEDIT) >= 0) {
      SetModified(TRUE, nRow, nCol);
      RedrawCell(nRow, nCol);
    } else {
      cell->SetText(old);
    }
  }
  if (CGridCellBase* now = GetCell(nRow, nCol)) now->OnEndEdit();
}

BOOL CGridCtrl::ValidateEdit(int nRow, int nCol, LPCTSTR str) {
  CGridCellBase* cell = GetCell(nRow, nCol);
  return cell ? cell->ValidateEdit(str) : TRUE;
}

void CGridCtrl::EndEditing() {
  CGridCellBase* cell = GetCell(m_idCurrentCell.row, m_idCurrentCell.col);
  if (cell) cell->EndEdit();
}

void CGridCtrl::OnEndInPlaceEdit(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  if (!::IsWindow(m_hWnd) || !pNMHDR) return;
  auto* info = reinterpret_cast<GV_DISPINFO*>(pNMHDR);
  OnEndEditCell(info->item.row, info->item.col, info->item.strText);
  UINT key = static_cast<UINT>(info->item.lParam);
  if (key == VK_RETURN) key = static_cast<UINT>(m_nReturnKeyCode);
  if (key == VK_TAB || (key >= VK_PRIOR && key <= VK_DOWN)) {
    ProcessKey(key);
    OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), key);
  }
}

void CGridCtrl::SetCellTextGuarded(int nRow, int nCol, LPCTSTR text) {
  if (!IsCellEditable(nRow, nCol)) return;
  if (SendMessageToParent(nRow, nCol, GVN_BEGINLABELEDIT) < 0) return;
  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell) return;
  CString old = cell->GetText();
  if (old == text) return;
  cell->SetText(text);
  if (ValidateEdit(nRow, nCol, text) && SendMessageToParent(nRow, nCol, GVN_ENDLABELEDIT) >= 0) {
    SetModified(TRUE, nRow, nCol);
    RedrawCell(nRow, nCol);
  } else {
    cell->SetText(old);
  }
}

// ---- Mouse ----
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
    SendMessageToParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col, GVN_SELCHANGING);
    if (!::IsWindow(self)) return;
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
  }
  m_LastMousePoint = point;
}

void CGridCtrl::OnMouseMove(UINT, CPoint point) {
  if (!::IsWindow(m_hWnd)) return;
  CRect client;
  GetClientRect(&client);
  if (!client.PtInRect(point) && m_MouseMode != MOUSE_DRAGGING) return;

  if (!m_bLMouseButtonDown || m_MouseMode == MOUSE_NOTHING) {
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

CPoint CGridCtrl::GetPointInCellPublic(const CCellID& cell, CPoint point) {
  CPoint origin;
  if (!GetCellOrigin(cell.row, cell.col, &origin)) return CPoint(0, 0);
  return CPoint(point.x - origin.x, point.y - origin.y);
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

// ---- Selection and focus ----
CCellID CGridCtrl::SetFocusCell(CCellID cell) {
  if (cell == m_idCurrentCell) return m_idCurrentCell;
  CCellID prev = m_idCurrentCell;
  if (cell.row >= 0 && cell.row < m_nFixedRows) cell.row = m_nFixedRows;
  if (cell.col >= 0 && cell.col < m_nFixedCols) cell.col = m_nFixedCols;
  m_idCurrentCell = cell;
  if (IsValid(prev)) {
    SetItemState(prev.row, prev.col, GetItemState(prev.row, prev.col) & ~static_cast<UINT>(GVIS_FOCUSED));
    RedrawCell(prev.row, prev.col);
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
  if (!m_bEnableSelection || !IsValid(currentCell) || IsCellFixed(currentCell.row, currentCell.col)) return;
  int r0 = m_SelectionStartCell.row, c0 = m_SelectionStartCell.col;
  SetSelectedRange(std::min(r0, currentCell.row), std::min(c0, currentCell.col), std::max(r0, currentCell.row),
                   std::max(c0, currentCell.col), bForceRedraw, bSelectCells);
}

void CGridCtrl::SelectColumns(CCellID currentCell, BOOL bForceRedraw, BOOL bSelectCells) {
  if (!m_bEnableSelection || !IsValid(currentCell) || currentCell.col < m_nFixedCols) return;
  int c0 = m_bSingleColSelection ? currentCell.col : m_SelectionStartCell.col;
  if (c0 < 0) c0 = currentCell.col;
  SetSelectedRange(m_nFixedRows, std::min(c0, currentCell.col), m_nRows - 1, std::max(c0, currentCell.col),
                   bForceRedraw, bSelectCells);
}

void CGridCtrl::SelectRows(CCellID currentCell, BOOL bForceRedraw, BOOL bSelectCells) {
  if (!m_bEnableSelection || !IsValid(currentCell) || currentCell.row < m_nFixedRows) return;
  int r0 = (m_bSingleRowSelection && m_bListMode) ? currentCell.row : m_SelectionStartCell.row;
  if (r0 < 0) r0 = currentCell.row;
  SetSelectedRange(std::min(r0, currentCell.row), m_nFixedCols, std::max(r0, currentCell.row), m_nCols - 1,
                   bForceRedraw, bSelectCells);
}

void CGridCtrl::SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol, BOOL bForceRepaint,
                                 BOOL bSelectCells) {
  if (!m_bEnableSelection) return;
  (void)bForceRepaint;
  if (nMinRow >= 0 && nMinRow < m_nFixedRows) nMinRow = m_nFixedRows;
  if (nMaxRow >= 0 && nMaxRow < m_nFixedRows) nMaxRow = m_nFixedRows;
  if (nMinCol >= 0 && nMinCol < m_nFixedCols) nMinCol = m_nFixedCols;
  if (nMaxCol >= 0 && nMaxCol < m_nFixedCols) nMaxCol = m_nFixedCols;
  CCellRange range(nMinRow, nMinCol, nMaxRow, nMaxCol);
  bool rangeOk = bSelectCells && IsValid(range);
  // Cells leaving the selection: those in neither the kept selection nor the new range.
  std::vector<CCellID> leaving;
  for (const auto& [key, id] : m_SelectedCellMap)
    if (!(rangeOk && range.InRange(id)) && !m_PrevSelectedCellMap.count(key)) leaving.push_back(id);
  for (const CCellID& id : leaving) {
    SetItemState(id.row, id.col, GetItemState(id.row, id.col) & ~static_cast<UINT>(GVIS_SELECTED));
    RedrawCell(id.row, id.col);
  }
  if (bSelectCells) {
    for (const auto& [key, id] : m_PrevSelectedCellMap)
      if (IsValid(id) && !m_SelectedCellMap.count(key)) {
        SetItemState(id.row, id.col, GetItemState(id.row, id.col) | GVIS_SELECTED);
        RedrawCell(id.row, id.col);
      }
    if (rangeOk) {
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
  m_PrevSelectedCellMap.clear();
  SetSelectedRange(-1, -1, -1, -1);
  SetFocusCell(-1, -1);
}

void CGridCtrl::ClearSelectionMaps() {
  m_SelectedCellMap.clear();
  m_PrevSelectedCellMap.clear();
}

CCellRange CGridCtrl::GetSelectedCellRange() const {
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
  for (const auto& [key, id] : m_SelectedCellMap) keys.push_back(key);
  return keys;
}

CCellID CGridCtrl::FindNextItem(CCellID& cell, int nFlags) const {
  auto matches = [&](int r, int c) {
    UINT s = GetItemState(r, c);
    UINT want = static_cast<UINT>(nFlags & 0x1F);
    if ((nFlags & GVNI_MODIFIED) && (s & GVIS_MODIFIED)) return true;
    return (s & want & 0x1F & ~static_cast<UINT>(GVNI_MODIFIED)) != 0 ||
           ((want & GVNI_FIXED) && (s & GVIS_FIXED));
  };
  if ((nFlags & GVNI_ALL) == GVNI_ALL) {
    int r = cell.row <= 0 ? m_nFixedRows : cell.row;
    int c = cell.col + 1;
    for (; r < m_nRows; ++r, c = m_nFixedCols)
      for (; c < m_nCols; ++c)
        if (matches(r, c)) return CCellID(r, c);
    return CCellID();
  }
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

// ---- Clearing and the clipboard ----
void CGridCtrl::ClearSelectedCells() {
  if (!m_bEditable) return;
  std::vector<CCellID> cells;
  for (const auto& [key, id] : m_SelectedCellMap) cells.push_back(id);
  for (const CCellID& id : cells) SetCellTextGuarded(id.row, id.col, "");
}

void CGridCtrl::ClearCells(CCellRange Selection) {
  if (!IsValid(Selection)) return;
  for (int r = Selection.GetMinRow(); r <= Selection.GetMaxRow(); ++r)
    for (int c = Selection.GetMinCol(); c <= Selection.GetMaxCol(); ++c)
      if (!IsCellHidden(CCellID(r, c))) SetCellTextGuarded(r, c, "");
  Refresh();
}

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
  out += '\0';
  return out;
}

COleDataSource* CGridCtrl::CopySelectionAsText() {
  CCellRange sel = GetSelectedCellRange();
  if (!IsValid(sel)) return nullptr;
  if (m_bVirtualMode) SendCacheHintToParent(sel);
  std::string text = CopySelectionText();
  if (m_bVirtualMode) SendCacheHintToParent(CCellRange(-1, -1, -1, -1));
  if (text.empty()) return nullptr;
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

void CGridCtrl::OnEditCut() {
  if (!m_bEditable) return;
  if (COleDataSource* source = CopySelectionAsText()) source->SetClipboard();
  ClearSelectedCells();
}

void CGridCtrl::OnEditSelectAll() {
  SendMessageToParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col, GVN_SELCHANGING);
  SelectAllCells();
  SendMessageToParent(m_idCurrentCell.row, m_idCurrentCell.col, GVN_SELCHANGED);
}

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

// ---- Drag and drop ----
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

DROPEFFECT CGridCtrl::OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  if (!pDataObject || !pDataObject->IsDataAvailable(CF_TEXT)) return DROPEFFECT_NONE;
  m_LastDragOverCell = GetCellFromPoint(point, FALSE);
  if (!IsValid(m_LastDragOverCell) || !IsCellEditable(m_LastDragOverCell)) return DROPEFFECT_NONE;
  const CCellID& c = m_LastDragOverCell;
  SetItemState(c.row, c.col, GetItemState(c.row, c.col) | GVIS_DROPHILITED);
  RedrawCell(c.row, c.col);
  return (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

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

void CGridCtrl::OnDragLeave() {
  const CCellID& c = m_LastDragOverCell;
  if (!IsValid(c)) return;
  SetItemState(c.row, c.col, GetItemState(c.row, c.col) & ~static_cast<UINT>(GVIS_DROPHILITED));
  RedrawCell(c.row, c.col);
}

BOOL CGridCtrl::OnDrop(COleDataObject* pDataObject, DROPEFFECT, CPoint) {
  m_MouseMode = MOUSE_NOTHING;
  if (!m_bAllowDragAndDrop || !IsValid(m_LastDragOverCell) || !IsCellEditable(m_LastDragOverCell)) return FALSE;
  OnDragLeave();
  BOOL ok = PasteText(m_LastDragOverCell, pDataObject, FALSE);
  m_bDroppedHere = ok;
  return ok;
}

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

BOOL CGridCtrl::PasteTextData(CCellID cell, const std::string& text, BOOL bSelectPastedCells) {
  if (!IsValid(cell) || !IsCellEditable(cell)) return FALSE;
  CCellRange pasted(cell.row, cell.col, -1, -1);
  size_t pos = 0;
  int line = 0;
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    size_t end = nl == std::string::npos ? text.size() : nl;
    int row = cell.row + line;
    while (row < m_nRows && GetRowHeight(row) == 0) {
      ++row;
      ++line;
    }
    if (row >= m_nRows) break;
    size_t p = pos;
    int colIndex = 0;
    while (p < end) {
      size_t tab = text.find('\t', p);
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
  m_LastPastedRange = pasted;
  if (bSelectPastedCells)
    SetSelectedRange(pasted, TRUE);
  else {
    ResetSelectedRange();
    Refresh();
  }
  return TRUE;
}

// ---- Sorting ----
void CGridCtrl::SetSortColumn(int nCol) {
  if (m_nSortColumn >= 0) InvalidateCellRect(CCellID(0, m_nSortColumn));
  m_nSortColumn = nCol;
  if (nCol >= 0) InvalidateCellRect(CCellID(0, nCol));
}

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
  long x = strtol(a->GetText(), nullptr, 10), y = strtol(b->GetText(), nullptr, 10);
  return x < y ? -1 : (x > y ? 1 : 0);
}

BOOL CGridCtrl::SortTextItems(int nCol, BOOL bAscending, LPARAM data) {
  return SortItems(CompareCellTexts, nCol, bAscending, data);
}

BOOL CGridCtrl::SortItems(int nCol, BOOL bAscending, LPARAM data) {
  return SortItems(m_pfnCompare ? m_pfnCompare : CompareCellTexts, nCol, bAscending, data);
}

BOOL CGridCtrl::SortItems(PFNLVCOMPARE pfnCompare, int nCol, BOOL bAscending, LPARAM data) {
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

BOOL CGridCtrl::SortItemsRange(PFNLVCOMPARE pfnCompare, int nCol, BOOL bAscending, LPARAM data, int low, int high) {
  if (nCol >= m_nCols) return FALSE;
  auto cellAt = [&](int r) { return reinterpret_cast<LPARAM>(GetCell(r, nCol)); };
  // The smaller part recurses and the larger one loops, so the depth stays logarithmic.
  while (low < high) {
    LPARAM pivot = cellAt((low + high) / 2);
    int lo = low, hi = high;
    while (lo <= hi) {
      if (bAscending) {
        while (lo < high && pfnCompare(cellAt(lo), pivot, data) < 0) ++lo;
        while (hi > low && pfnCompare(cellAt(hi), pivot, data) > 0) --hi;
      } else {
        while (lo < high && pfnCompare(cellAt(lo), pivot, data) > 0) ++lo;
        while (hi > low && pfnCompare(cellAt(hi), pivot, data) < 0) --hi;
      }
      if (lo <= hi) {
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

// ---- Text files ----
BOOL CGridCtrl::Load(LPCTSTR szFileName, TCHAR chSeparator) {
  if (m_bVirtualMode || !szFileName) return FALSE;
  std::string bytes;
  if (!winplat::ReadWholeFile(szFileName, bytes)) {
    CString msg;
    msg.Format("%s could not be opened.", szFileName);
    AfxMessageBox(msg, MB_OK);
    return FALSE;
  }
  DeleteAllItems();
  BOOL wasDrawing = m_bAllowDraw;
  m_bAllowDraw = FALSE;
  BOOL complete = TRUE;
  auto split = [&](const std::string& line, auto&& each) {
    size_t p = 0;
    int index = 0;
    while (true) {
      size_t q = line.find(chSeparator, p);
      size_t end = q == std::string::npos ? line.size() : q;
      if (!each(index++, line.substr(p, end - p))) return;
      if (q == std::string::npos) return;
      p = q + 1;
    }
  };
  std::istringstream in(bytes);
  std::string line;
  bool heading = true;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (heading) {
      heading = false;
      split(line, [&](int, const std::string& field) {
        if (InsertColumn(field.c_str(), DT_CENTER | DT_VCENTER | DT_SINGLELINE, -1) >= 0) return true;
        complete = FALSE;
        return false;
      });
      continue;
    }
    if (line.empty()) continue;
    int row = -1;
    split(line, [&](int index, const std::string& field) {
      if (index == 0) {
        row = InsertRow(field.c_str(), -1);
        if (row < 0) complete = FALSE;
        return row >= 0;
      }
      if (index >= m_nCols) {
        complete = FALSE;
        return false;
      }
      SetItemText(row, index, field.c_str());
      return true;
    });
    if (row < 0 && m_nRows >= kMaxCount) break;
  }
  m_bAllowDraw = wasDrawing;
  AutoSizeColumns(static_cast<UINT>(m_nAutoSizeColumnStyle));
  Refresh();
  if (!complete) AfxMessageBox("Unable to load grid data", MB_OK);
  return complete;
}

BOOL CGridCtrl::Save(LPCTSTR szFileName, TCHAR chSeparator) {
  if (!szFileName) return FALSE;
  std::string out;
  for (int r = 0; r < m_nRows; ++r)
    for (int c = 0; c < m_nCols; ++c) {
      out += GetItemText(r, c).GetString();
      if (c < m_nCols - 1)
        out += chSeparator;
      else
        out += "\r\n";
    }
  // Written whole into a temporary file beside it and put in place, so a failed save keeps the old file.
  if (!winplat::ReplaceFileAtomically(szFileName, out)) {
    AfxMessageBox("Unable to save grid list", MB_OK);
    return FALSE;
  }
  return TRUE;
}

// ---- Virtual mode ----
void CGridCtrl::SetVirtualMode(BOOL bVirtual) {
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

void CGridCtrl::SetCallbackFunc(GRIDCALLBACK pCallback, LPARAM lParam) {
  m_pfnCallback = pCallback;
  m_lParam = lParam;
}

CGridCellBase* CGridCtrl::VirtualCell(int nRow, int nCol) const {
  // One shared cell stands for every cell of a virtual grid; it lives as long as the process.
  static CGridCell* fallback = new CGridCell;
  auto* self = const_cast<CGridCtrl*>(this);
  fallback->Reset();
  fallback->SetGrid(self);
  fallback->SetCoords(nRow, nCol);
  DWORD state = m_SelectedCellMap.count(SelKey(nRow, nCol)) ? GVIS_SELECTED : 0;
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
  if (dispinfo.item.crBkClr != CLR_DEFAULT) fallback->SetBackColour(dispinfo.item.crBkClr);
  if (dispinfo.item.crFgClr != CLR_DEFAULT) fallback->SetTextColour(dispinfo.item.crFgClr);
  fallback->SetImage(dispinfo.item.iImage);
  fallback->SetData(dispinfo.item.lParam);
  return fallback;
}
