// The typed grid: cell types and values, enabling, layout by weights, focus and Tab, context menus, hooks.
#include "grid/OrvanGridCtrl.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "env/MenuCreator.h"
#include "formula/OrvanParser.h"

#include "grid/GridCellRich.h"

IMPLEMENT_DYNCREATE(COrvanGridCtrl, CGridCtrl)

BEGIN_MESSAGE_MAP(COrvanGridCtrl, CGridCtrl)
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_SIZE()
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

namespace {
// Background for read-only, disabled, check and radio cells.
const COLORREF kGrey = RGB(224, 224, 224);
const COLORREF kGreyText = RGB(128, 128, 128);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);
// Background of the marked row's editable cells; the next colour is used for its read-only cells.
const COLORREF kMarked = RGB(128, 192, 255);
const COLORREF kMarkedReadOnly = RGB(120, 160, 200);
// Centred single-line format for headings, buttons and group header cells.
const UINT kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
// Control ID given to the group header window when it is created.
const UINT kGroupHeaderId = 0xFFFF;
}  // namespace

// Tab handling and single-click editing are on for every typed grid.
COrvanGridCtrl::COrvanGridCtrl() {
  SetTabHook(true);
  SetEditOnSingleClick(TRUE);
}

COrvanGridCtrl::~COrvanGridCtrl() { m_cells.clear(); }

// Looks up the cell's type record. A missing record means a plain text cell, which is why every
// type query falls back to typeText.
COrvanGridCtrl::cellInfo* COrvanGridCtrl::Info(int row, int col) const {
  auto it = m_cells.find(Key(row, col));
  return it == m_cells.end() ? nullptr : it->second.get();
}

// ---- Set-up and layout ----
void COrvanGridCtrl::Setup(int rows, int cols, int fixedRows, int fixedCols) {
  // Any negative count leaves the grid unchanged.
  if (rows < 0 || cols < 0 || fixedRows < 0 || fixedCols < 0) return;
  if (::IsWindow(m_hWnd)) {
    if (CWnd* parent = GetParent()) SetFont(parent->GetFont(), TRUE);
    ModifyStyle(WS_BORDER, 0);
    ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
  }
  GetDefaultCell(FALSE, FALSE)->SetBackColour(kWhite);
  m_nSetupRows = rows;
  m_nSetupCols = cols;
  m_nSetupFixedRows = fixedRows;
  m_nSetupFixedCols = fixedCols;
  // Return is mapped to Tab, so it moves between cells and out of the grid.
  SetReturnKeyCode(VK_TAB);
  // Weights start at 0, every column visible, and saved row heights at 0 until they are read
  // below.
  m_weights.assign(static_cast<size_t>(cols), 0);
  m_visible.assign(static_cast<size_t>(cols), 1);
  m_rowHeights.assign(static_cast<size_t>(rows), 0);
  CGridCtrl::SetRowCount(rows);
  CGridCtrl::SetColumnCount(cols);
  CGridCtrl::SetFixedRowCount(fixedRows);
  CGridCtrl::SetFixedColumnCount(fixedCols);
  SetTrackFocusCell(FALSE);
  ResetSelectedRange();
  EnableSelection(FALSE);
  SetRowResize(FALSE);
  SetColumnResize(FALSE);
  // The heights are saved here so that ShowRow can restore a hidden row.
  for (int r = 0; r < rows && r < GetRowCount(); ++r) m_rowHeights[static_cast<size_t>(r)] = GetRowHeight(r);
  for (int r = fixedRows; r < GetRowCount(); ++r) OnInitRow(r);
  m_groupTexts.RemoveAll();
  for (int c = 0; c < cols; ++c) m_groupTexts.Add(CString());
  // Setup must precede the group header, because the header reads the fixed row height and the
  // column count.
  if (m_bGroupHeader) CreateGroupHeader();
  m_bSetup = TRUE;
}

// Places the header over the grid's top edge in parent coordinates with the fixed row height. On
// creation the grid moves down by height+1 so the header sits above it; a later call only moves
// the header.
void COrvanGridCtrl::CreateGroupHeader() {
  CWnd* parent = GetParent();
  if (!::IsWindow(m_hWnd) || !parent) return;
  GetWindowRect(&m_rectWindow);
  parent->ScreenToClient(&m_rectWindow);
  const int height = GetFixedRowHeight();
  CRect rect(m_rectWindow.left, m_rectWindow.top, m_rectWindow.right, m_rectWindow.top + height);
  if (::IsWindow(m_groupHeader.GetSafeHwnd())) {
    m_groupHeader.MoveWindow(&rect);
    return;
  }
  if (!m_groupHeader.Create(rect, parent, kGroupHeaderId, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP)) return;
  m_groupHeader.SetFont(parent->GetFont(), TRUE);
  m_groupHeader.ModifyStyle(WS_BORDER, 0);
  m_groupHeader.ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
  m_groupHeader.SetTrackFocusCell(FALSE);
  m_groupHeader.EnableSelection(FALSE);
  m_groupHeader.SetRowResize(FALSE);
  m_groupHeader.SetColumnResize(FALSE);
  m_groupHeader.SetGridBkColor(::GetSysColor(COLOR_MENU));
  SetWindowPos(nullptr, m_rectWindow.left, m_rectWindow.top + height + 1, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Returns 0 without a group header, else the fixed row height, else the first non-zero row height.
int COrvanGridCtrl::GetGroupHeaderHeight() const {
  if (!m_bGroupHeader) return 0;
  if (GetFixedRowCount() > 0) return GetFixedRowHeight();
  for (int r = 0; r < GetRowCount(); ++r)
    if (GetRowHeight(r) != 0) return GetRowHeight(r);
  return 0;
}

// Splits the client width among visible columns by weight, rounding to the nearest pixel, and
// gives hidden columns width 0. The last visible column is set to 1 before StretchFinalColumn
// runs. Example: weights 1, 2, 1 on 400 pixels give 100 and 200, and the third column gets 1.
void COrvanGridCtrl::AutoSizeColumns() {
  if (!m_bSetup || m_nSetupRows == 0 || !::IsWindow(m_hWnd)) return;
  long sum = 0;
  int cols = std::min<int>(GetColumnCount(), static_cast<int>(m_weights.size()));
  for (int c = 0; c < cols; ++c)
    if (m_visible[static_cast<size_t>(c)]) sum += m_weights[static_cast<size_t>(c)];
  CRect client;
  GetClientRect(&client);
  int last = cols - 1;
  while (last >= 0 && !m_visible[static_cast<size_t>(last)]) --last;
  for (int c = 0; c < cols; ++c) {
    int width = 0;
    if (c == last)
      width = 1;
    else if (m_visible[static_cast<size_t>(c)] && sum > 0)
      width = static_cast<int>(static_cast<double>(m_weights[static_cast<size_t>(c)]) * client.Width() / sum + 0.5);
    SetColumnWidth(c, std::max(width, 0));
  }
  StretchFinalColumn();
  Redraw();
  LayoutGroupHeader();
}

// Builds the groups from m_groupTexts. Each non-empty text starts a group, an empty text widens
// the previous group, and column 0 always starts one. Example: "A", "", "B", "" at 50 pixels each
// give A=100 and B=100. The header is placed just above the grid.
void COrvanGridCtrl::LayoutGroupHeader() {
  CWnd* parent = GetParent();
  if (!m_bGroupHeader || !::IsWindow(m_groupHeader.GetSafeHwnd()) || !parent) return;
  int rowHeight = GetGroupHeaderHeight();
  if (rowHeight == 0) return;
  CRect rect;
  GetWindowRect(&rect);
  parent->ScreenToClient(&rect);
  m_groupHeader.MoveWindow(rect.left, rect.top - rowHeight - 1, rect.Width(), rowHeight + 1);
  std::vector<CString> texts;
  std::vector<int> widths;
  const int cols = std::min<int>(GetColumnCount(), static_cast<int>(m_groupTexts.GetSize()));
  for (int c = 0; c < cols; ++c) {
    const CString& text = m_groupTexts[c];
    if (!text.IsEmpty() || texts.empty()) {
      texts.push_back(text);
      widths.push_back(0);
    }
    widths.back() += GetColumnWidth(c);
  }
  const int groups = static_cast<int>(texts.size());
  const int headerCols = m_groupHeader.GetColumnCount();
  // An existing header only has its widths updated. A spare column after at least two groups gets
  // width 1 and is stretched.
  if (headerCols > 0) {
    for (int g = 0; g < groups && g < headerCols; ++g) m_groupHeader.SetColumnWidth(g, widths[static_cast<size_t>(g)]);
    if (groups >= 2 && groups <= headerCols - 1) {
      m_groupHeader.SetColumnWidth(groups, 1);
      m_groupHeader.StretchFinalColumn();
    }
  } else if (groups > 0) {
    m_groupHeader.SetRowCount(1);
    m_groupHeader.SetFixedRowCount(1);
    m_groupHeader.SetColumnCount(groups);
    for (int g = 0; g < groups; ++g) {
      m_groupHeader.SetItemFormat(0, g, kCentred);
      m_groupHeader.SetItemText(0, g, texts[static_cast<size_t>(g)]);
      m_groupHeader.SetColumnWidth(g, widths[static_cast<size_t>(g)]);
    }
    if (groups > 1) {
      m_groupHeader.SetColumnWidth(groups - 1, 1);
      m_groupHeader.StretchFinalColumn();
    }
  }
  m_groupHeader.Invalidate();
}

void COrvanGridCtrl::SetGroupText(int col, LPCTSTR text) {
  // An out-of-range column throws. A null text is stored as empty, and LayoutGroupHeader reads it
  // when it forms the groups.
  if (col < 0 || col >= m_groupTexts.GetSize()) AfxThrowInvalidArgException();
  m_groupTexts[col] = text ? text : "";
}

CString COrvanGridCtrl::GetGroupText(int col) const {
  if (col < 0 || col >= m_groupTexts.GetSize()) AfxThrowInvalidArgException();
  return m_groupTexts[col];
}

void COrvanGridCtrl::SetGroupHeaderText(int col, LPCTSTR text) {
  // Throws unless the header already has that column and a row.
  if (col < 0 || col >= m_groupHeader.GetColumnCount() || m_groupHeader.GetRowCount() < 1)
    AfxThrowInvalidArgException();
  m_groupHeader.SetItemText(0, col, text);
  if (::IsWindow(m_groupHeader.GetSafeHwnd())) m_groupHeader.Invalidate();
}

void COrvanGridCtrl::SetColumnWeight(int col, int weight) {
  // Out-of-range columns are ignored; the weight takes effect at the next AutoSizeColumns.
  if (col >= 0 && col < static_cast<int>(m_weights.size())) m_weights[static_cast<size_t>(col)] = weight;
}

void COrvanGridCtrl::SetColumnVisible(int col, BOOL visible, BOOL relayout) {
  if (col < 0 || col >= static_cast<int>(m_visible.size())) return;
  if ((m_visible[static_cast<size_t>(col)] != 0) != (visible != FALSE)) m_visible[static_cast<size_t>(col)] = visible ? 1 : 0;
  // With relayout FALSE, the change shows only at the next AutoSizeColumns.
  if (relayout) AutoSizeColumns();
}

BOOL COrvanGridCtrl::IsColumnVisible(int col) const {
  return col >= 0 && col < static_cast<int>(m_visible.size()) && m_visible[static_cast<size_t>(col)];
}

// Hiding saves the current height and sets it to 0; showing restores the saved height. A row
// already in the requested state is left alone.
void COrvanGridCtrl::ShowRow(int row, BOOL show) {
  if (row < 0 || row >= m_nSetupRows || row >= static_cast<int>(m_rowHeights.size())) return;
  bool shown = GetRowHeight(row) != 0;
  if (shown == (show != FALSE)) return;
  if (show) {
    SetRowHeight(row, m_rowHeights[static_cast<size_t>(row)]);
  } else {
    m_rowHeights[static_cast<size_t>(row)] = GetRowHeight(row);
    SetRowHeight(row, 0);
  }
  Redraw();
}

// Keeps the typed records, saved heights and m_nSetupRows in step with the base row count. Records
// of removed rows are dropped, and each new row gets its height saved and OnInitRow.
BOOL COrvanGridCtrl::SetRowCount(int rows) {
  if (rows < 0) return FALSE;
  int old = GetRowCount();
  if (!CGridCtrl::SetRowCount(rows)) return FALSE;
  m_nSetupRows = rows;
  m_rowHeights.resize(static_cast<size_t>(rows), 0);
  for (auto it = m_cells.begin(); it != m_cells.end();)
    it = it->second->row >= rows ? m_cells.erase(it) : std::next(it);
  for (int r = old; r < rows; ++r) {
    m_rowHeights[static_cast<size_t>(r)] = GetRowHeight(r);
    OnInitRow(r);
  }
  if (rows != old) AutoSizeColumns();
  return TRUE;
}

void COrvanGridCtrl::Redraw(BOOL bErase) {
  if (::IsWindow(m_hWnd)) Invalidate(bErase);
  if (m_bGroupHeader && ::IsWindow(m_groupHeader.GetSafeHwnd())) m_groupHeader.Invalidate(bErase);
}

void COrvanGridCtrl::OnSize(UINT nType, int cx, int cy) {
  // A nested size message that arrives while the base handler or ResetScrollBars runs returns at
  // once.
  static bool s_inSize = false;  // one flag for every typed grid of the process
  if (s_inSize || !::IsWindow(m_hWnd)) return;
  s_inSize = true;
  // The in-place editor is closed before the layout changes under it.
  EndEditing();
  CGridCtrl::OnSize(nType, cx, cy);
  ResetScrollBars();
  s_inSize = false;
}

void COrvanGridCtrl::OnShowWindow(BOOL bShow, UINT nStatus) {
  CGridCtrl::OnShowWindow(bShow, nStatus);
  if (m_bGroupHeader && ::IsWindow(m_groupHeader.GetSafeHwnd())) m_groupHeader.ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

// Takes keyboard focus, scrolls the cell into view unless it is (-1, -1), and sets the focus cell.
// OnCellSelecting then marks the row and clears the linked grids.
void COrvanGridCtrl::SetFocusToCell(int row, int col) {
  if (::IsWindow(m_hWnd) && ::GetFocus() != m_hWnd) SetFocus();
  if (row != -1 && col != -1) EnsureVisible(row, col);
  SetFocusCell(row, col);
  OnCellSelecting(row, col);
  RedrawCell(row, col);
}

void COrvanGridCtrl::MarkRow(int row) {
  const int fixedRows = GetFixedRowCount(), fixedCols = GetFixedColumnCount();
  const int rows = GetRowCount(), cols = GetColumnCount();
  // First restores the old marked row: grey for check, radio and read-only cells, white otherwise.
  // Buttons keep their own colour.
  if (m_nMarkedRow >= fixedRows && m_nMarkedRow < rows) {
    for (int c = fixedCols; c < cols; ++c) {
      int type = GetCellType(m_nMarkedRow, c);
      if (type == typeButton) continue;
      COLORREF back = type == typeCheck || type == typeRadio || IsCellReadOnly(m_nMarkedRow, c) ? kGrey : kWhite;
      SetItemBkColour(m_nMarkedRow, c, back);
    }
  }
  // A row outside the non-fixed rows only unmarks, leaving m_nMarkedRow at -1.
  if (row >= fixedRows && row < rows) {
    for (int c = fixedCols; c < cols; ++c) {
      if (GetCellType(row, c) == typeButton) continue;
      SetItemBkColour(row, c, IsCellReadOnly(row, c) ? kMarkedReadOnly : kMarked);
    }
    m_nMarkedRow = row;
  } else {
    m_nMarkedRow = -1;
  }
  Redraw();
}

BOOL COrvanGridCtrl::GetFocusCell(int& row, int& col) const {
  CCellID id = CGridCtrl::GetFocusCell();
  row = id.row;
  col = id.col;
  return IsValid(id);
}

void COrvanGridCtrl::AddLinkedGrid(COrvanGridCtrl* grid) {
  // A null grid and the grid itself are refused; the same grid can be added more than once.
  if (grid && grid != this) m_linkedGrids.push_back(grid);
}

// Each linked grid loses its mark and focus cell, so only the grid being selected shows a
// selection.
void COrvanGridCtrl::OnCellSelecting(int row, int) {
  if (m_bMarkSelectedRow || m_cMarkSelectedRow) MarkRow(row);
  for (COrvanGridCtrl* linked : m_linkedGrids) {
    linked->MarkRow(-1);
    linked->SetFocusCell(-1, -1);
  }
}

void COrvanGridCtrl::OnBeginEditCell(int row, int col, int) {
  SetFocusCell(row, col);
  // Marks the grid as in use, which OnSetFocus and OnKillFocus test.
  m_bActive = TRUE;
}

// ---- Context menu ----
void COrvanGridCtrl::AddMenuItem(const CCellRange& range, LPCTSTR text, int id, int flags) {
  // The item appears in the context menu only for cells inside range, as tested by InRange in
  // OnRButtonUp.
  menuItem item;
  item.range = range;
  item.text = text ? text : "";
  item.id = id;
  item.flags = flags;
  m_menuItems.push_back(item);
}

void COrvanGridCtrl::AddMenuItem(LPCTSTR text, int id, int flags) {
  // Uses a range that starts at cell (0, 0).
  AddMenuItem(CCellRange(0, 0, 0x40000000, 0x40000000), text, id, flags);
}

void COrvanGridCtrl::SetRowMenu(int lastCol) {
  static const char* const kEntries[] = {"Zeile löschen", "Zeile kopieren", "Zeile einfügen", "Zeile duplizieren",
                                         "Leerzeile einfügen"};
  ClearMenuItems();
  // A negative lastCol means the range ends at m_nSetupCols. The range starts at row 1 and ends at
  // the last set-up row.
  const int last = lastCol < 0 ? m_nSetupCols : lastCol;
  const CCellRange rows(1, 0, m_nSetupRows - 1, last);
  // Five entries with command ids 1 to 5, replacing all earlier items.
  for (int i = 0; i < 5; ++i) AddMenuItem(rows, kEntries[i], i + 1, 0);
}

void COrvanGridCtrl::OnRButtonUp(UINT nFlags, CPoint point) {
  const BOOL mouseClick = m_bMouseClick;  // set by the right button going down
  m_bMouseClick = FALSE;
  CCellID cell = GetCellFromPoint(point);
  if (!IsValid(cell)) return;
  CMenuCreator menu;
  UINT highest = 0;
  bool entries = false;
  // Only items whose range contains the clicked cell are listed. The highest of their ids is kept
  // so that variable entries can take ids above it.
  for (const menuItem& item : m_menuItems) {
    if (!item.range.InRange(cell)) continue;
    // Any item whose text contains "Separator" is added as a separator.
    menu.AddEntry(item.text, static_cast<UINT>(item.id), item.text.Find("Separator") >= 0, item.flags != 0);
    highest = std::max(highest, static_cast<UINT>(item.id));
    entries = true;
  }
  std::map<UINT, CString> variables;  // command id -> variable name
  cellInfo* info = Info(cell.row, cell.col);
  // A formula cell adds one entry per variable of its scope. Example: a highest id of 5 and three
  // variables give ids 6, 7 and 8. A separator is added first only when other entries exist.
  if (info && info->type == typeCDouble && info->value && info->value->GetScope()) {
    CStringArray lines, names;
    info->value->GetScope()->GetVariableList(lines, names);
    if (entries) menu.AddEntry("Seperator1", 0, TRUE);
    for (INT_PTR i = 0; i < lines.GetSize() && i < names.GetSize(); ++i) {
      UINT id = highest + 1 + static_cast<UINT>(i);
      menu.AddEntry(lines[i], id);
      variables[id] = names[i];
    }
  }
  // With no entries, no menu appears and the row is not marked.
  if (menu.GetEntries().GetSize() == 0) return;
  MarkRow(cell.row);
  Redraw();
  CPoint screen = point;
  ClientToScreen(&screen);
  UINT chosen = menu.TrackMenu(screen.x, screen.y, this);
  auto variable = variables.find(chosen);
  // Choosing a variable inserts it into the cell. Any other non-zero choice goes to OnMenuCommand,
  // and 0 (nothing chosen) does nothing.
  if (variable != variables.end()) {
    InsertVariable(cell.row, cell.col, variable->second);
  } else if (chosen != 0) {
    // The base release handler runs only when the right button also went down in this grid.
    if (mouseClick) CGridCtrl::OnRButtonUp(nFlags, point);
    OnMenuCommand(cell.row, cell.col, static_cast<int>(chosen));
  }
}

// Appends the name to a formula ending in an operator or an opening parenthesis, else replaces the value by
// it; then opens the editor with the caret at the end.
void COrvanGridCtrl::InsertVariable(int row, int col, const CString& name) {
  // Editing is ended first so that any typed text is stored before the value is read.
  if (IsItemEditing(row, col)) EndEditing();
  CDouble value = GetCellCDouble(row, col);
  CString text = value.GetText();
  const char lastChar = text.IsEmpty() ? '\0' : text[text.GetLength() - 1];
  // The '\0' test is needed because strchr would match a string's terminator. Example: "a+" with
  // name b gives "a+b", while "3" with name x gives "x".
  if (lastChar != '\0' && strchr("(*+-/", lastChar))
    text += name;
  else
    text = name;
  value.SetText(text);
  SetCellCDouble(row, col, value);
  OnCellValueChanged(row, col, typeCDouble);
  // Reopens the editor unless it is already open.
  if (!IsItemEditing(row, col)) OnEditCell(row, col, CPoint(-1, -1), VK_LBUTTON);
}

// ---- Mouse ----
void COrvanGridCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  // The flag is set during the base handler so that a focus change caused by the click keeps the
  // clicked cell.
  m_bMouseClick = TRUE;
  CGridCtrl::OnLButtonDown(nFlags, point);
  m_bMouseClick = FALSE;
}

void COrvanGridCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
  m_bMouseClick = TRUE;
  CGridCtrl::OnLButtonUp(nFlags, point);
  m_bMouseClick = FALSE;
  if (!::IsWindow(m_hWnd)) return;
  CCellID cell = GetCellFromPoint(point);
  // Skipped when the window no longer exists after the base handler.
  if (IsValid(cell)) OnCellClicked(cell.row, cell.col);
}

void COrvanGridCtrl::OnRButtonDown(UINT nFlags, CPoint point) {
  m_bMouseClick = TRUE;  // stays set for the context menu of the button's release
  CGridCtrl::OnRButtonDown(nFlags, point);
}

// ---- Focus ----
void COrvanGridCtrl::OnSetFocus(CWnd* pOldWnd) {
  // Default runs first so the base focus handling completes. A click keeps the current focus cell,
  // and a grid already in use with a valid focus cell stays as it is.
  Default();
  if (!m_bTabHook) return;
  if (m_bMouseClick) {
    CCellID focus = CGridCtrl::GetFocusCell();
    SetFocusToCell(focus.row, focus.col);
    return;
  }
  if (m_bActive && IsValid(CGridCtrl::GetFocusCell())) return;
  if (CWnd* parent = GetParent()) {
    CWnd* next = parent->GetNextDlgTabItem(this, FALSE);
    // Focus coming back from the next tab item that is not a grid means Shift+Tab, so entry starts
    // at the last editable cell, as it also does when OnTabKey of another grid set m_bStartAtEnd.
    bool fromNext = next && pOldWnd && next->GetSafeHwnd() == pOldWnd->GetSafeHwnd() &&
                    !next->IsKindOf(RUNTIME_CLASS(CGridCtrl));
    CCellID start;
    if (fromNext || m_bStartAtEnd)
      FindLastEditable(start);
    else
      FindFirstEditable(start);
    m_bStartAtEnd = FALSE;
    SetFocusToCell(start.row, start.col);
  }
  m_bActive = TRUE;
}

void COrvanGridCtrl::OnKillFocus(CWnd* pNewWnd) {
  Default();
  HWND next = pNewWnd ? pNewWnd->GetSafeHwnd() : nullptr;
  HWND parent = ::GetParent(m_hWnd);
  // Focus that stays in the grid's own Edit editor or a child of the grid, or that leaves the
  // dialog, keeps the selection. Any other dialog control clears the mark and the focus cell.
  if (!next || !parent || !::IsChild(parent, next)) return;  // outside the dialog
  char cls[16] = {};
  ::GetClassName(next, cls, sizeof(cls));
  if (strcasecmp(cls, "Edit") == 0) return;
  if (::IsChild(m_hWnd, next)) return;  // the in-place list of a combo cell
  if (!m_bActive) return;
  m_bActive = FALSE;
  MarkRow(-1);
  SetFocusCell(-1, -1);
  Redraw();
}

// ---- Tab ----
BOOL COrvanGridCtrl::FindFirstEditable(CCellID& cell) {
  for (int pass = 0; pass < 2; ++pass)
    for (int r = GetFixedRowCount(); r < GetRowCount(); ++r)
      for (int c = GetFixedColumnCount(); c < GetColumnCount(); ++c) {
        CCellID id(r, c);
        if (IsCellHidden(id)) continue;
        CGridCellBase* p = GetCell(r, c);
        if (pass == 1 || (p && p->IsEditable())) {
          cell = id;
          return pass == 0;
        }
      }
  cell = CCellID(0, 0);
  return FALSE;
}

// Mirrors FindFirstEditable, scanning backwards from the bottom-right cell.
BOOL COrvanGridCtrl::FindLastEditable(CCellID& cell) {
  for (int pass = 0; pass < 2; ++pass)
    for (int r = GetRowCount() - 1; r >= GetFixedRowCount(); --r)
      for (int c = GetColumnCount() - 1; c >= GetFixedColumnCount(); --c) {
        CCellID id(r, c);
        if (IsCellHidden(id)) continue;
        CGridCellBase* p = GetCell(r, c);
        if (pass == 1 || (p && p->IsEditable())) {
          cell = id;
          return pass == 0;
        }
      }
  cell = CCellID(0, 0);
  return FALSE;
}

bool COrvanGridCtrl::OnTabKey(int row, int col, bool shift) {
  if (!m_bTabHook) return false;
  CCellID first, last, cur(row, col);
  // Tab stays inside the grid unless the cell is the last editable one, or the first for
  // Shift+Tab. With no editable cell, Tab always leaves.
  if (FindFirstEditable(first) && FindLastEditable(last) && (shift ? cur != first : cur != last)) return false;
  CWnd* parent = GetParent();
  if (!parent) return false;
  CWnd* next = this;
  // Walks the dialog's tab order, skipping windows without text, for at most 10000 steps. Reaching
  // a null window or this grid again keeps the focus here.
  for (int guard = 0; guard < 10000; ++guard) {
    next = parent->GetNextDlgTabItem(next, shift);
    if (!next || next->GetSafeHwnd() == m_hWnd) return false;
    if (next->GetWindowTextLength() > 0) break;
  }
  // Also covers the case where the step limit ran out on a window without text.
  if (!next || next->GetSafeHwnd() == m_hWnd || next->GetWindowTextLength() == 0) return false;
  MarkRow(-1);
  SetFocusCell(-1, -1);
  Redraw();
  // A typed target grid learns whether to start at its last editable cell.
  if (auto* typed = dynamic_cast<COrvanGridCtrl*>(next)) typed->m_bStartAtEnd = shift;
  next->SetFocus();
  return true;
}

// ---- Editing ----
void COrvanGridCtrl::OnEditCell(int nRow, int nCol, CPoint point, UINT nChar) {
  cellInfo* info = Info(nRow, nCol);
  int type = info ? info->type : typeText;
  // Before editing a double or constant CDouble cell, its text is reparsed with a comma as the
  // decimal point and rewritten in %lg. Example: "1,50" becomes "1.5".
  if (info && (type == typeDouble || (type == typeCDouble && (!info->value || info->value->IsConstant())))) {
    double v = 0;
    CString text = CGridCtrl::GetItemText(nRow, nCol);
    text.Replace(",", ".");
    if (sscanf(text, info->scanFormat.IsEmpty() ? "%lf" : info->scanFormat.GetString(), &v) == 1) {
      CString plain;
      plain.Format("%lg", v);
      CGridCtrl::GetCell(nRow, nCol)->SetText(plain);
    }
  }
  // Combo, combo list and rich-text cells do not open on Tab.
  if ((type == typeCombo || type == typeComboList || type == typeRich) && nChar == VK_TAB) return;
  // A formula cell is edited as its formula text rather than its computed value.
  if (info && type == typeCDouble && info->value && !info->value->IsConstant())
    CGridCtrl::GetCell(nRow, nCol)->SetText(info->value->GetText());
  CGridCtrl::OnEditCell(nRow, nCol, point, nChar);
  // OnBeginEditCell runs only when the editor actually opened.
  if (IsItemEditing(nRow, nCol)) OnBeginEditCell(nRow, nCol, type);
}

void COrvanGridCtrl::OnEndEditCell(int nRow, int nCol, CString str) {
  // A nested call made while one is running returns at once.
  if (m_bInEndEdit) return;
  m_bInEndEdit = TRUE;
  cellInfo* info = Info(nRow, nCol);
  int type = info ? info->type : typeText;
  // Double text is reformatted with the display format; text that does not parse is kept as typed.
  if (info && type == typeDouble) {
    str.Replace(",", ".");
    double v = 0;
    if (sscanf(str, "%lf", &v) == 1) str = FormatValue(*info, v);
  } else if (info && type == typeCDouble) {
    // A CDouble cell with a value object stores the text as its formula, is underlined when not
    // constant, and displays the computed value. Empty text sets the value to 0.0 and leaves the
    // display empty.
    if (!str.IsEmpty()) {
      if (info->value) {
        info->value->SetText(str);
        SetUnderlined(nRow, nCol, !info->value->IsConstant());
        str = FormatValue(*info, info->value->GetValue());
      } else {
        str.Replace(",", ".");
        double v = 0;
        if (ScanValue(*info, str, v)) str = FormatValue(*info, v);
      }
    } else if (info->value) {
      *info->value = 0.0;
    }
  }
  CGridCtrl::OnEndEditCell(nRow, nCol, str);
  m_bInEndEdit = FALSE;
  // Called after the guard is cleared, so the handler may end editing again.
  OnCellValueChanged(nRow, nCol, type);
}

// ---- Types and values ----
CString COrvanGridCtrl::FormatValue(const cellInfo& info, double value) const {
  CString out;
  // Uses the display format, or %lg when none is set.
  out.Format(info.displayFormat.IsEmpty() ? "%lg" : info.displayFormat.GetString(), value);
  return out;
}

bool COrvanGridCtrl::ScanValue(const cellInfo& info, CString text, double& value) const {
  text.Replace(",", ".");
  // True only when exactly one value was read. A comma counts as the decimal point.
  return sscanf(text, info.scanFormat.IsEmpty() ? "%lf" : info.scanFormat.GetString(), &value) == 1;
}

void COrvanGridCtrl::SetUnderlined(int row, int col, BOOL underline) {
  CGridCellBase* cell = CGridCtrl::GetCell(row, col);
  // A cell without its own font is left unchanged.
  if (!cell || !cell->GetFont()) return;
  LOGFONT lf = *cell->GetFont();
  lf.lfUnderline = underline ? 1 : 0;
  cell->SetFont(&lf);
}

int COrvanGridCtrl::SetCellType(int row, int col, int type) {
  CGridCellBase* cell = CGridCtrl::GetCell(row, col);
  // A missing cell, typeHeaderRow or a type outside typeText..typeRich changes nothing and returns
  // the current type.
  if (!cell || type == typeHeaderRow || type < typeText || type > typeRich) {
    cellInfo* info = Info(row, col);
    return info ? info->type : typeText;
  }
  // Creates the record once; an existing record keeps its formats, factor and value.
  auto record = [&](preDefCellType t) -> cellInfo& {
    auto& slot = m_cells[Key(row, col)];
    if (!slot) {
      slot = std::make_unique<cellInfo>();
      slot->row = row;
      slot->col = col;
    }
    slot->type = t;
    return *slot;
  };
  // Replaces the cell class only when it differs and reports whether it did, so the default state
  // and colours below apply only on a real change.
  auto replace = [&](CRuntimeClass* rtc) {
    if (strcmp(CGridCtrl::GetCell(row, col)->GetRuntimeClass()->m_lpszClassName, rtc->m_lpszClassName) == 0) return false;
    SetCellClass(row, col, rtc);
    return true;
  };
  switch (type) {
    case typeText:
    case typeInt:
    case typeDouble:
    case typeCDouble: {
      replace(RUNTIME_CLASS(CGridCell));
      if (type == typeText) {
        // Plain text cells carry no record, so the record is removed.
        m_cells.erase(Key(row, col));
        return typeText;
      }
      cellInfo& info = record(static_cast<preDefCellType>(type));
      if (type == typeInt) {
        // Integer cells always use %ld, overriding any earlier format.
        info.scanFormat = info.displayFormat = "%ld";
        break;
      }
      if (type == typeCDouble && !info.value) info.value = std::make_unique<CDouble>();
      if (info.displayFormat.IsEmpty()) info.displayFormat = "%lg";
      if (info.scanFormat.IsEmpty()) info.scanFormat = "%lf";
      break;
    }
    case typeCheck:
    case typeRadio:
      // New check and radio cells become read-only for the grid and grey.
      if (replace(type == typeCheck ? RUNTIME_CLASS(CGridCellCheck) : RUNTIME_CLASS(COrvanGridCellRadio))) {
        SetItemState(row, col, GetItemState(row, col) | GVIS_READONLY);
        SetItemBkColour(row, col, kGrey);
      }
      record(static_cast<preDefCellType>(type));
      break;
    case typeCombo:
    case typeComboList:
      replace(RUNTIME_CLASS(CGridCellCombo));
      // CBS_DROPDOWN allows typing, and CBS_DROPDOWNLIST allows choosing from the list only.
      static_cast<CGridCellCombo*>(CGridCtrl::GetCell(row, col))
          ->SetStyle(type == typeCombo ? CBS_DROPDOWN : CBS_DROPDOWNLIST);
      record(static_cast<preDefCellType>(type));
      break;
    case typeButton:
      if (replace(RUNTIME_CLASS(CGridCellButton))) {
        SetItemState(row, col, GetItemState(row, col) | GVIS_READONLY);
        SetItemFormat(row, col, kCentred);
        SetItemBkColour(row, col, CLR_DEFAULT);
      }
      record(typeButton);
      break;
    case typeRich:
      replace(RUNTIME_CLASS(COrvanGridCellRich));
      record(typeRich);
      break;
    default:
      break;
  }
  cellInfo* info = Info(row, col);
  return info ? info->type : typeText;
}

int COrvanGridCtrl::GetCellType(int row, int col) const {
  cellInfo* info = Info(row, col);
  return info ? info->type : typeText;
}

CString COrvanGridCtrl::GetCellText(int row, int col) {
  EndEditing();
  // Returns an empty string for any typed cell; only plain text cells give their text.
  return Info(row, col) ? CString() : CGridCtrl::GetItemText(row, col);
}

CString COrvanGridCtrl::SetCellText(int row, int col, LPCTSTR text) {
  CString old = CGridCtrl::GetItemText(row, col);
  SetItemText(row, col, text);
  return old;
}

int COrvanGridCtrl::GetCellInt(int row, int col) {
  EndEditing();
  cellInfo* info = Info(row, col);
  if (!info || info->type != typeInt) return 0;
  long v = 0;
  // Text that cannot be read leaves v at 0.
  sscanf(CGridCtrl::GetItemText(row, col), info->scanFormat, &v);
  return static_cast<int>(v);
}

int COrvanGridCtrl::SetCellInt(int row, int col, int value) {
  cellInfo* info = Info(row, col);
  if (!info || info->type != typeInt) return 0;
  int old = GetCellInt(row, col);
  CString text;
  text.Format(info->displayFormat, static_cast<long>(value));
  SetItemText(row, col, text);
  return old;
}

double COrvanGridCtrl::GetCellDouble(int row, int col) {
  EndEditing();
  cellInfo* info = Info(row, col);
  if (!info || info->type != typeDouble) return 0;
  double v = 0;
  if (!ScanValue(*info, CGridCtrl::GetItemText(row, col), v)) return 0;
  // The stored text is the value times factor. Example: factor 100 and value 0.25 give the text
  // "25", which reads back as 0.25. A factor of 0 reads as 0.
  return info->factor != 0 ? v / info->factor : 0;
}

double COrvanGridCtrl::SetCellDouble(int row, int col, double value) {
  cellInfo* info = Info(row, col);
  if (!info || info->type != typeDouble) return 0;
  double old = GetCellDouble(row, col);
  SetItemText(row, col, FormatValue(*info, value * info->factor));
  return old;
}

CDouble COrvanGridCtrl::GetCellCDouble(int row, int col) {
  EndEditing();
  cellInfo* info = Info(row, col);
  if (!info || info->type != typeCDouble) return CDouble();
  // The value object takes priority; without it, the displayed text is parsed.
  if (info->value) return *info->value;
  double v = 0;
  ScanValue(*info, CGridCtrl::GetItemText(row, col), v);
  return CDouble(v);
}

CDouble COrvanGridCtrl::SetCellCDouble(int row, int col, const CDouble& value) {
  cellInfo* info = Info(row, col);
  if (!info || info->type != typeCDouble) return CDouble();
  CDouble old = GetCellCDouble(row, col);
  // Creates the value object if missing. The display shows the computed value, underlined when it
  // is a formula.
  if (!info->value) info->value = std::make_unique<CDouble>();
  *info->value = value;
  SetItemText(row, col, FormatValue(*info, info->value->GetValue()));
  SetUnderlined(row, col, !info->value->IsConstant());
  return old;
}

// Returns the cell only when its recorded type matches, and treats check and radio cells through
// the check cell interface.
CGridCellCheck* COrvanGridCtrl::BoxCell(int row, int col, int type) const {
  return GetCellType(row, col) == type ? static_cast<CGridCellCheck*>(CGridCtrl::GetCell(row, col)) : nullptr;
}

BOOL COrvanGridCtrl::GetCheck(int row, int col) {
  EndEditing();
  CGridCellCheck* box = BoxCell(row, col, typeCheck);
  return box ? box->GetCheck() : FALSE;
}

BOOL COrvanGridCtrl::SetCheck(int row, int col, BOOL checked) {
  CGridCellCheck* box = BoxCell(row, col, typeCheck);
  return box ? box->SetCheck(checked) : FALSE;
}

BOOL COrvanGridCtrl::GetRadio(int row, int col) {
  EndEditing();
  CGridCellCheck* box = BoxCell(row, col, typeRadio);
  return box ? box->GetCheck() : FALSE;
}

BOOL COrvanGridCtrl::SetRadio(int row, int col, BOOL checked) {
  CGridCellCheck* box = BoxCell(row, col, typeRadio);
  return box ? box->SetCheck(checked) : FALSE;
}

int COrvanGridCtrl::GetComboIndex(int row, int col) {
  EndEditing();
  int type = GetCellType(row, col);
  if (type != typeCombo && type != typeComboList) return -1;
  CStringArray items;
  static_cast<CGridCellCombo*>(CGridCtrl::GetCell(row, col))->GetOptions(items);
  CString text = CGridCtrl::GetItemText(row, col);
  int found = -1;
  // With duplicate options, the last match is returned; no match gives -1.
  for (int i = 0; i < items.GetSize(); ++i)
    if (items[i] == text) found = i;
  return found;
}

int COrvanGridCtrl::SetComboIndex(int row, int col, int index) {
  int type = GetCellType(row, col);
  if (type != typeCombo && type != typeComboList) return -1;
  int old = GetComboIndex(row, col);
  CStringArray items;
  static_cast<CGridCellCombo*>(CGridCtrl::GetCell(row, col))->GetOptions(items);
  // Index -1 clears the text and any other out-of-range index leaves it. The old index is
  // returned.
  if (index >= 0 && index < items.GetSize())
    SetItemText(row, col, items[index]);
  else if (index == -1)
    SetItemText(row, col, "");
  return old;
}

CString COrvanGridCtrl::GetComboText(int row, int col) {
  EndEditing();
  int type = GetCellType(row, col);
  return type == typeCombo || type == typeComboList ? CGridCtrl::GetItemText(row, col) : CString();
}

CString COrvanGridCtrl::SetComboText(int row, int col, LPCTSTR text) {
  int type = GetCellType(row, col);
  if (type != typeCombo && type != typeComboList) return CString();
  CString old = CGridCtrl::GetItemText(row, col);
  SetItemText(row, col, text);
  return old;
}

void COrvanGridCtrl::SetComboItems(int row, int col, const CStringArray& items) {
  int type = GetCellType(row, col);
  if (type == typeCombo || type == typeComboList)
    static_cast<CGridCellCombo*>(CGridCtrl::GetCell(row, col))->SetOptions(items);
}

int COrvanGridCtrl::GetComboItems(int row, int col, CStringArray& items) {
  EndEditing();
  int type = GetCellType(row, col);
  if (type != typeCombo && type != typeComboList) return 0;
  return static_cast<CGridCellCombo*>(CGridCtrl::GetCell(row, col))->GetOptions(items);
}

CString COrvanGridCtrl::GetButtonText(int row, int col) {
  EndEditing();
  return GetCellType(row, col) == typeButton ? CGridCtrl::GetItemText(row, col) : CString();
}

CString COrvanGridCtrl::SetButtonText(int row, int col, LPCTSTR text) {
  if (GetCellType(row, col) != typeButton) return CString();
  CString old = CGridCtrl::GetItemText(row, col);
  SetItemText(row, col, text);
  return old;
}

CString COrvanGridCtrl::GetRichText(int row, int col) {
  return GetCellType(row, col) == typeRich ? CGridCtrl::GetItemText(row, col) : CString();
}

CString COrvanGridCtrl::SetRichText(int row, int col, LPCTSTR text) {
  // The cell is converted to a rich-text cell first; failing that, nothing is written.
  if (SetCellType(row, col, typeRich) != typeRich) return CString();
  CString old = CGridCtrl::GetItemText(row, col);
  SetItemText(row, col, text);
  return old;
}

// A heading drawn with markup: a rich-text cell that counts as fixed and looks like the fixed row.
void COrvanGridCtrl::SetHeaderRow(int row, int col, LPCTSTR text) {
  if (SetCellType(row, col, typeRich) != typeRich) return;
  CGridCellBase* cell = CGridCtrl::GetCell(row, col);
  if (!cell) return;
  cell->SetState(cell->GetState() | GVIS_FIXED | GVIS_FIXEDROW);
  const CGridDefaultCell* fixedRow = GetDefaultCell(TRUE, FALSE);
  cell->SetBackColour(fixedRow->GetBackColour());
  cell->SetTextColour(fixedRow->GetTextColour());
  cell->SetFormat(kCentred);
  SetItemText(row, col, text);
}

void COrvanGridCtrl::SetHeaderText(int row, int col, LPCTSTR text) {
  SetItemFormat(row, col, kCentred);
  SetCellText(row, col, text);
}

void COrvanGridCtrl::SetCellFormat(int row, int col, LPCTSTR scan, LPCTSTR display, double factor) {
  cellInfo* info = Info(row, col);
  if (!info || (info->type != typeInt && info->type != typeDouble && info->type != typeCDouble)) return;
  info->scanFormat = scan ? scan : "";
  info->displayFormat = display ? display : "";
  info->factor = factor;
}

void COrvanGridCtrl::SetTypedCell(int row, int col, int type, LPCTSTR displayFormat) {
  SetCellType(row, col, type);
  if (displayFormat && *displayFormat) SetCellFormat(row, col, "%lf", displayFormat, 1.0);
  // Text-like types are aligned left and all others centred.
  bool left = type == typeText || type == typeCombo || type == typeComboList || type == typeRich;
  SetCellAlignment(row, col, left ? 0 : 1);
}

void COrvanGridCtrl::SetCellAlignment(int row, int col, int alignment) {
  static const UINT align[3] = {DT_LEFT, DT_CENTER, DT_RIGHT};
  if (alignment < 0 || alignment > 2) return;
  SetItemFormat(row, col, 0x8824u | align[alignment]);
}

void COrvanGridCtrl::SetCellColours(int row, int col, COLORREF text, COLORREF back) {
  SetItemFgColour(row, col, text);
  SetItemBkColour(row, col, back);
}

void COrvanGridCtrl::SetCellTextColour(int row, int col, COLORREF text) { SetItemFgColour(row, col, text); }

void COrvanGridCtrl::SetCellFontStyle(int row, int col, BOOL underline, BOOL italic, BOOL bold) {
  CGridCellBase* cell = CGridCtrl::GetCell(row, col);
  if (!cell || !cell->GetFont()) return;
  LOGFONT lf = *cell->GetFont();
  lf.lfUnderline = underline ? 1 : 0;
  lf.lfItalic = italic ? 1 : 0;
  lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  cell->SetFont(&lf);
}

// ---- Enabling ----
BOOL COrvanGridCtrl::IsCellEditable(int row, int col) const {
  CGridCellBase* cell = CGridCtrl::GetCell(row, col);
  if (!cell) return FALSE;
  int type = GetCellType(row, col);
  // Check and radio cells are judged by their disabled flag, and all other cells by GVIS_READONLY.
  if (type == typeCheck || type == typeRadio) return !static_cast<CGridCellCheck*>(cell)->IsDisabled();
  return (cell->GetState() & GVIS_READONLY) == 0;
}

BOOL COrvanGridCtrl::IsCellEmpty(int row, int col) const {
  // Only a CDouble cell with no text counts as empty.
  return GetCellType(row, col) == typeCDouble && CGridCtrl::GetItemText(row, col).IsEmpty();
}

void COrvanGridCtrl::SetCellReadOnly(int row, int col, BOOL readOnly) {
  CGridCellBase* cell = CGridCtrl::GetCell(row, col);
  if (!cell) return;
  int type = GetCellType(row, col);
  if (type == typeCheck || type == typeRadio) {
    static_cast<CGridCellCheck*>(cell)->SetDisabled(readOnly);
    return;
  }
  // Button cells stay GVIS_READONLY either way and show the state only by grey or black text.
  if (type == typeButton) {
    cell->SetBackColour(CLR_DEFAULT);
    cell->SetTextColour(readOnly ? kGreyText : kBlack);
    SetItemState(row, col, GVIS_READONLY);
    return;
  }
  cell->SetBackColour(readOnly ? kGrey : kWhite);
  // Replaces the whole item state, so other state flags are cleared.
  SetItemState(row, col, readOnly ? GVIS_READONLY : 0u);
}

void COrvanGridCtrl::SetColumnReadOnly(int col, BOOL readOnly) {
  for (int r = GetFixedRowCount(); r < GetRowCount(); ++r) SetCellReadOnly(r, col, readOnly);
}

void COrvanGridCtrl::EnableCell(int row, int col, BOOL enable, BOOL clear) {
  CGridCellBase* cell = CGridCtrl::GetCell(row, col);
  if (!cell) return;
  int type = GetCellType(row, col);
  // Check, button and radio cells are switched through SetCellReadOnly. Other cells get colours
  // and state, and their text is wiped only when disabling with clear set.
  if (type == typeCheck || type == typeButton || type == typeRadio) {
    SetCellReadOnly(row, col, !enable);
    return;
  }
  cell->SetBackColour(enable ? kWhite : kGrey);
  cell->SetTextColour(enable ? kBlack : kGreyText);
  SetItemState(row, col, enable ? 0u : GVIS_READONLY);
  if (clear && !enable) SetItemText(row, col, "");
}

void COrvanGridCtrl::EnableColumn(int col, BOOL enable) {
  // Only typed cells (those with a record) are switched here, while EnableGrid switches only plain
  // text cells.
  for (int r = GetFixedRowCount(); r < GetRowCount(); ++r)
    if (Info(r, col)) EnableCell(r, col, enable);
  Redraw();
}

void COrvanGridCtrl::EnableRow(int row, BOOL enable) {
  for (int c = GetFixedColumnCount(); c < GetColumnCount(); ++c)
    if (Info(row, c)) EnableCell(row, c, enable);
  Redraw();
}

void COrvanGridCtrl::EnableGrid(BOOL enable) {
  COLORREF text = enable ? kBlack : kGreyText;
  GetDefaultCell(TRUE, FALSE)->SetTextColour(text);
  GetDefaultCell(FALSE, TRUE)->SetTextColour(text);
  GetDefaultCell(TRUE, TRUE)->SetTextColour(text);
  const bool header = m_bGroupHeader && ::IsWindow(m_groupHeader.GetSafeHwnd());
  if (header) {
    m_groupHeader.GetDefaultCell(TRUE, FALSE)->SetTextColour(text);
    m_groupHeader.GetDefaultCell(FALSE, TRUE)->SetTextColour(text);
    m_groupHeader.GetDefaultCell(TRUE, TRUE)->SetTextColour(text);
  }
  for (int r = GetFixedRowCount(); r < GetRowCount(); ++r)
    for (int c = GetFixedColumnCount(); c < GetColumnCount(); ++c)
      if (!Info(r, c)) EnableCell(r, c, enable);
  // The window itself is enabled or disabled after the cells.
  if (::IsWindow(m_hWnd)) EnableWindow(enable);
  if (header) m_groupHeader.Invalidate();
  Redraw();
}

// ---- Exchange ----
CString COrvanGridCtrl::ReadText(int row, int col, CString& v, BOOL onlyIfEditable) {
  // When onlyIfEditable is set and the cell is not editable, v keeps its value; v is returned
  // either way.
  if (!onlyIfEditable || IsCellEditable(row, col)) v = GetCellText(row, col);
  return v;
}
int COrvanGridCtrl::ReadInt(int row, int col, int& v, BOOL onlyIfEditable) {
  if (!onlyIfEditable || IsCellEditable(row, col)) v = GetCellInt(row, col);
  return v;
}
double COrvanGridCtrl::ReadDouble(int row, int col, double& v, BOOL onlyIfEditable) {
  if (!onlyIfEditable || IsCellEditable(row, col)) v = GetCellDouble(row, col);
  return v;
}
int COrvanGridCtrl::ReadCheck(int row, int col, int& v, BOOL onlyIfEditable) {
  if (!onlyIfEditable || IsCellEditable(row, col)) v = GetCheck(row, col);
  return v;
}
CDouble COrvanGridCtrl::ReadCDouble(int row, int col, CDouble& v, BOOL onlyIfEditable) {
  if (!onlyIfEditable || IsCellEditable(row, col)) v = GetCellCDouble(row, col);
  return v;
}
void COrvanGridCtrl::WriteText(int row, int col, const CString& v, BOOL clearIfNotEditable) {
  // Writes an empty text when clearing a cell that is not editable.
  SetCellText(row, col, clearIfNotEditable && !IsCellEditable(row, col) ? "" : v.GetString());
}
void COrvanGridCtrl::WriteDouble(int row, int col, double v, BOOL clearIfNotEditable) {
  if (clearIfNotEditable && !IsCellEditable(row, col))
    SetCellText(row, col, "");
  else
    SetCellDouble(row, col, v);
}
void COrvanGridCtrl::WriteCheck(int row, int col, int v, BOOL clearIfNotEditable) {
  // Check, radio and combo index writes skip a non-editable cell instead of clearing it.
  if (clearIfNotEditable && !IsCellEditable(row, col)) return;
  SetCheck(row, col, v);
}
void COrvanGridCtrl::WriteCDouble(int row, int col, const CDouble& v, BOOL clearIfNotEditable) {
  if (clearIfNotEditable && !IsCellEditable(row, col))
    SetCellText(row, col, "");
  else
    SetCellCDouble(row, col, v);
}

int COrvanGridCtrl::ReadRadio(int row, int col, int& v, BOOL onlyIfEditable) {
  if (!onlyIfEditable || IsCellEditable(row, col)) v = GetRadio(row, col);
  return v;
}
int COrvanGridCtrl::ReadComboIndex(int row, int col, int& v, BOOL onlyIfEditable) {
  if (!onlyIfEditable || IsCellEditable(row, col)) v = GetComboIndex(row, col);
  return v;
}
CString COrvanGridCtrl::ReadComboText(int row, int col, CString& v, BOOL onlyIfEditable) {
  if (!onlyIfEditable || IsCellEditable(row, col)) v = GetComboText(row, col);
  return v;
}
void COrvanGridCtrl::WriteInt(int row, int col, int v, BOOL clearIfNotEditable) {
  if (clearIfNotEditable && !IsCellEditable(row, col))
    SetCellText(row, col, "");
  else
    SetCellInt(row, col, v);
}
void COrvanGridCtrl::WriteComboText(int row, int col, const CString& v, BOOL clearIfNotEditable) {
  if (clearIfNotEditable && !IsCellEditable(row, col))
    SetCellText(row, col, "");
  else
    SetComboText(row, col, v);
}
void COrvanGridCtrl::WriteRadio(int row, int col, int v, BOOL clearIfNotEditable) {
  if (clearIfNotEditable && !IsCellEditable(row, col)) return;
  SetRadio(row, col, v);
}
void COrvanGridCtrl::WriteComboIndex(int row, int col, int v, BOOL clearIfNotEditable) {
  if (clearIfNotEditable && !IsCellEditable(row, col)) return;
  SetComboIndex(row, col, v);
}

BOOL COrvanGridCtrl::IntValueDiffers(int row, int col, int value, BOOL onlyIfEditable) {
  // Reads into a copy of value according to the cell type. A skipped read leaves the copy equal to
  // value, so FALSE is returned.
  int copy = value;
  switch (GetCellType(row, col)) {
    case typeCheck: ReadCheck(row, col, copy, onlyIfEditable); break;
    case typeCombo:
    case typeComboList: ReadComboIndex(row, col, copy, onlyIfEditable); break;
    case typeRadio: ReadRadio(row, col, copy, onlyIfEditable); break;
    default: ReadInt(row, col, copy, onlyIfEditable); break;
  }
  return copy != value;
}

BOOL COrvanGridCtrl::TextValueDiffers(int row, int col, const CString& value, BOOL onlyIfEditable) {
  CString copy = value;
  ReadText(row, col, copy, onlyIfEditable);
  return copy != value;
}

BOOL COrvanGridCtrl::CDoubleValueDiffers(int row, int col, const CDouble& value, BOOL onlyIfEditable) {
  CDouble copy = value;
  ReadCDouble(row, col, copy, onlyIfEditable);
  return copy != value;
}

void COrvanGridCtrl::SetCellFont(int row, int col, LPCTSTR face, BOOL italic, BOOL underline, int height, int weight) {
  CGridCellBase* cell = CGridCtrl::GetCell(row, col);
  if (!cell || !cell->GetFont()) return;
  LOGFONT lf = *cell->GetFont();
  if (face) {
    // The face name is cut to fit LOGFONT, always with a terminator. A height of -1 keeps the
    // cell's height.
    strncpy(lf.lfFaceName, face, sizeof(lf.lfFaceName) - 1);
    lf.lfFaceName[sizeof(lf.lfFaceName) - 1] = 0;
  }
  lf.lfItalic = italic ? 1 : 0;
  lf.lfUnderline = underline ? 1 : 0;
  if (height != -1) lf.lfHeight = height;
  lf.lfWeight = weight;
  cell->SetFont(&lf);
}

void COrvanGridCtrl::SetSymbolText(int row, int col, LPCTSTR text, BOOL symbol, BOOL header) {
  // Uses the Symbol font when symbol is set and Verdana otherwise, at normal weight.
  SetCellFont(row, col, symbol ? "Symbol" : "Verdana", FALSE, FALSE, -1, FW_NORMAL);
  if (header)
    SetHeaderText(row, col, text);
  else
    SetCellText(row, col, text);
}

// ---- Rich-text cells ----
// Every paint builds the child controls of the non-fixed rich-text cells anew.
void COrvanGridCtrl::OnDraw(CDC* pDC) {
  for (const auto& entry : m_cells) {
    const cellInfo* info = entry.second.get();
    // Only rich-text cells outside the fixed rows and columns are reset before the base paint.
    if (!info || info->type != typeRich || info->row < GetFixedRowCount() || info->col < GetFixedColumnCount()) continue;
    CGridCellBase* cell = CGridCtrl::GetCell(info->row, info->col);
    if (cell && cell->IsKindOf(RUNTIME_CLASS(COrvanGridCellRich))) static_cast<COrvanGridCellRich*>(cell)->DestroyRichControl();
  }
  CGridCtrl::OnDraw(pDC);
}
