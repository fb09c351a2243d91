// The grid control's frame: its message map, construction, system colours and font, and its structure
// (rows, columns, fixed counts and attributes).
#include "grid/GridCtrl.h"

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

// Registers the window class once per instance handle: when GetClassInfo already finds
// GRIDCTRL_CLASSNAME, later grids reuse it. CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive,
// and the background brush is the COLOR_3DFACE index plus one, as window classes expect for system
// colours.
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

}  // namespace

// ---- Construction ----
CGridCtrl::CGridCtrl(int nRows, int nCols, int nFixedRows, int nFixedCols) {
  // The order matters: the class must exist before Create, and the default cells must be set up
  // before SetRowCount and SetColumnCount, because CreateCell copies the format of a default cell.
  // The counts are set before the fixed counts, which clamp to them.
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
  // Cleared last because SetRowCount and SetColumnCount mark the grid modified.
  m_bModified = FALSE;
}

CGridCtrl::~CGridCtrl() {
  // Frees every cell before the window goes, since the cells are held only in m_RowData.
  DeleteAllItems();
  if (::IsWindow(m_hWnd)) DestroyWindow();
}

void CGridCtrl::SetupDefaultCells() {
  for (CGridDefaultCell* c : DefaultCells()) {
    c->SetGrid(this);
    c->SetTextColour(::GetSysColor(COLOR_WINDOWTEXT));
    c->SetBackColour(::GetSysColor(COLOR_BTNFACE));
  }
  // All four default cells first get the button-face background, and then only the plain data
  // default cell is switched to the window colour; RememberSystemColours records the pair that
  // FollowSystemColours compares against.
  m_cellDefault.SetBackColour(::GetSysColor(COLOR_WINDOW));
  RememberSystemColours();
}

void CGridCtrl::RememberSystemColours() {
  m_crWindowText = ::GetSysColor(COLOR_WINDOWTEXT);
  m_crWindowColour = ::GetSysColor(COLOR_WINDOW);
}

void CGridCtrl::ReadWheelLines() {
  UINT lines = 3;
  // The preset 3 stays only when the call fails; otherwise the system value is cast to int as it
  // stands.
  if (::SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0)) m_nRowsPerWheelNotch = static_cast<int>(lines);
}

// Default cells still showing the old system colours follow the new ones; colours set by the program stay.
void CGridCtrl::FollowSystemColours() {
  // A colour is replaced only when it still equals the recorded system value. For example,
  // m_cellDefault keeps its old COLOR_WINDOW background only until the system colour changes; a
  // background set by the program to another value stays as it is.
  for (CGridDefaultCell* c : DefaultCells()) {
    if (c->GetTextColour() == m_crWindowText) c->SetTextColour(::GetSysColor(COLOR_WINDOWTEXT));
    if (c->GetBackColour() == m_crWindowColour) c->SetBackColour(::GetSysColor(COLOR_WINDOW));
  }
  m_crGridBkColour = ::GetSysColor(COLOR_BTNFACE);
  RememberSystemColours();
}

void CGridCtrl::OnSysColorChange() {
  // The message reaches the default window procedure before the grid recolours its cells.
  Default();
  FollowSystemColours();
}

void CGridCtrl::OnSettingChange(UINT, LPCTSTR) {
  Default();
  FollowSystemColours();
  // Unlike OnSysColorChange, this also rereads the wheel-scroll line count.
  ReadWheelLines();
}

// The window's font goes to the four default cells, which take their sizes from it.
LRESULT CGridCtrl::OnSetFont(WPARAM wParam, LPARAM) {
  // Default runs first, so the window handles WM_SETFONT itself. A zero handle, or one that
  // GetObject cannot read into a LOGFONT, then leaves the cell fonts unchanged.
  LRESULT result = Default();
  LOGFONT lf{};
  if (!wParam || ::GetObject(reinterpret_cast<HGDIOBJ>(wParam), sizeof(lf), &lf) == 0) return result;
  for (CGridDefaultCell* c : DefaultCells()) c->SetFont(&lf);
  Refresh();
  return result;
}

LRESULT CGridCtrl::OnGetFont(WPARAM, LPARAM) {
  // Answers with the plain data default cell's font handle, or 0 when that cell has no font
  // object.
  CFont* font = m_cellDefault.GetFontObject();
  return font ? reinterpret_cast<LRESULT>(font->GetSafeHandle()) : 0;
}

BOOL CGridCtrl::Create(const RECT& rect, CWnd* parent, UINT nID, DWORD dwStyle) {
  if (!CWnd::Create(GRIDCTRL_CLASSNAME, nullptr, dwStyle, rect, parent, nID)) return FALSE;
  m_TitleTip.Create(this);
  // Row heights and column widths are rebuilt only once the window exists, so every row and column
  // gets m_cellDefault's size, replacing the sizes SetRowCount and SetColumnCount chose during
  // construction.
  m_arRowHeights.assign(static_cast<size_t>(m_nRows), static_cast<UINT>(m_cellDefault.GetHeight()));
  m_arColWidths.assign(static_cast<size_t>(m_nCols), static_cast<UINT>(m_cellDefault.GetWidth()));
  ResetScrollBars();
  return TRUE;
}

void CGridCtrl::OnDestroy() {
  // Any in-place editor is ended while the grid window still exists, before the base class
  // destroys it.
  m_TitleTip.Hide();
  EndEditing();
  CWnd::OnDestroy();
}

// ---- Structure ----
CGridCellBase* CGridCtrl::CreateCell(int nRow, int nCol) {
  // Returns nullptr when the default class is unset or is not a CGridCellBase, and also when
  // CreateObject fails. For example, with one fixed row and one fixed column, cell (0,3) gets
  // GVIS_FIXED|GVIS_FIXEDROW and takes the format of GetDefaultCell(TRUE, FALSE).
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
  // The state is reset through SetItemState even in virtual mode, where no cell object is stored;
  // the bounds check after it covers rows and columns that m_RowData does not hold.
  SetItemState(nRow, nCol, 0);
  if (m_bVirtualMode || static_cast<size_t>(nRow) >= m_RowData.size() ||
      static_cast<size_t>(nCol) >= m_RowData[static_cast<size_t>(nRow)].size())
    return;
  CGridCellBase*& cell = m_RowData[static_cast<size_t>(nRow)][static_cast<size_t>(nCol)];
  delete cell;
  // The slot is left null so a later resize or erase of the row never sees a freed pointer.
  cell = nullptr;
}

BOOL CGridCtrl::SetRowCount(int nRows) {
  if (nRows == m_nRows) return TRUE;
  // kMaxCount keeps each row index within the 16 bits of a selection key.
  if (nRows < 0 || nRows > kMaxCount) return FALSE;
  m_idTopLeftCell = CCellID();
  if (nRows < m_nFixedRows) m_nFixedRows = nRows;
  if (m_idCurrentCell.row >= nRows) SetFocusCell(-1, -1);
  int oldRows = m_nRows;
  // Shrinking frees the cells of the dropped rows before the vector is cut. For example, going
  // from 5 rows to 3 destroys rows 3 and 4 in every column.
  if (nRows < oldRows) {
    for (int r = nRows; r < oldRows; ++r)
      for (int c = 0; c < m_nCols; ++c) DestroyCell(r, c);
    if (!m_bVirtualMode) m_RowData.resize(static_cast<size_t>(nRows));
  }
  m_arRowHeights.resize(static_cast<size_t>(nRows), static_cast<UINT>(m_cellDefault.GetHeight()));
  m_nRows = nRows;
  // New rows are filled only outside virtual mode, each cell created with its own coordinates so
  // it gets the fixed bits and format that fit them.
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
  // New columns take the fixed-column default cell's width.
  m_arColWidths.resize(static_cast<size_t>(nCols), static_cast<UINT>(m_cellFixedColDef.GetWidth()));
  // The loop is bounded by m_RowData.size() as well, so in virtual mode, where m_RowData holds
  // nothing, no cells are created.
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
      // The three fixed bits are cleared and rebuilt from the current counts. When the row or
      // column membership changes, the colours go back to CLR_DEFAULT. For example, raising the
      // fixed rows from 1 to 2 makes cell (1,2) gain GVIS_FIXED|GVIS_FIXEDROW and lose its own
      // colours.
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
  // When there are fewer rows than the requested fixed count, the grid grows to that count first;
  // if the growth fails, the fixed count stays unchanged.
  if (nFixedRows > m_nRows && !SetRowCount(nFixedRows)) return FALSE;
  // A focus cell inside the new fixed area, or an unset focus with row -1, is cleared.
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
  // A negative nColumn appends; otherwise the index must lie between the fixed columns and
  // m_nCols, both ends included. Virtual grids refuse the insert.
  if (m_bVirtualMode || (nColumn >= 0 && (nColumn < m_nFixedCols || nColumn > m_nCols))) return -1;
  if (m_nCols >= kMaxCount) return -1;
  m_idTopLeftCell = CCellID();
  SetSelectedRange(-1, -1, -1, -1);
  // At least one row is made, so row 0 exists to take the heading.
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
    // The cells to the right move up by one, so their stored coordinates are updated. For example,
    // inserting at column 1 of 3 turns the old columns 1 and 2 into 2 and 3.
    for (int c = nColumn + 1; c < m_nCols; ++c)
      if (CGridCellBase* cell = GetCell(r, c)) cell->SetCoords(r, c);
  }
  SetItemText(0, nColumn, strHeading);
  for (int r = 0; r < m_nRows; ++r) SetItemFormat(r, nColumn, nFormat);
  CGridCellBase* head = GetCell(0, nColumn);
  // The width is the heading's text extent, or 0 when row 0 has no cell.
  m_arColWidths[static_cast<size_t>(nColumn)] = static_cast<UINT>(head ? head->GetTextExtent(strHeading).cx : 0);
  if (m_idCurrentCell.col >= nColumn) m_idCurrentCell.col++;
  SetModified();
  ResetScrollBars();
  return nColumn;
}

int CGridCtrl::InsertRow(LPCTSTR strHeading, int nRow) {
  // Here an explicit index must already be a row (below m_nRows); appending is only possible with
  // -1.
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
  // An empty heading keeps the fixed-row default height; otherwise the row is as tall as the
  // heading's text extent.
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
    // The row and column bounds checks let the same loop run in virtual mode, where the rows hold
    // no slots.
    if (static_cast<size_t>(r) >= m_RowData.size()) continue;
    Row& row = m_RowData[static_cast<size_t>(r)];
    if (static_cast<size_t>(nColumn) < row.size()) row.erase(row.begin() + nColumn);
  }
  m_arColWidths.erase(m_arColWidths.begin() + nColumn);
  m_nCols--;
  // Deleting inside the fixed area shrinks the fixed count, so the fixed columns stay the leading
  // ones.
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
  // Rows are deleted from the bottom up, so the indices still to be deleted never shift.
  for (int r = m_nRows - 1; r >= m_nFixedRows; --r) DeleteRow(r);
  return TRUE;
}

BOOL CGridCtrl::DeleteAllItems() {
  ResetSelectedRange();
  // Editing ends before any cell is freed.
  EndEditing();
  m_arColWidths.clear();
  m_arRowHeights.clear();
  // m_nRows and m_nCols still hold the old counts here, so IsValid in DestroyCell accepts every
  // cell; they are zeroed only afterwards.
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
  // List mode also turns off selection by clicking fixed rows, and it drops any sort.
  SetFixedRowSelection(FALSE);
  Refresh();
}

void CGridCtrl::SetRedraw(BOOL bAllowDraw, BOOL bResetScrollBars) {
  if (bAllowDraw && !m_bAllowDraw) {
    // m_bAllowDraw must be TRUE before Refresh, which does nothing while drawing is off.
    m_bAllowDraw = TRUE;
    Refresh();
  }
  m_bAllowDraw = bAllowDraw;
  if (bResetScrollBars) ResetScrollBars();
}

void CGridCtrl::Refresh() {
  // Does nothing when there is no window yet or drawing is suspended through SetRedraw.
  if (::IsWindow(m_hWnd) && m_bAllowDraw) Invalidate();
}
