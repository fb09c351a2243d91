// Check-box, radio, push-button and drop-down list cells.
#include "grid/GridCellTypes.h"

#include <algorithm>

#include "grid/GridCtrl.h"

IMPLEMENT_DYNAMIC(CGridCellPlaced, CGridCell)
IMPLEMENT_DYNCREATE(CGridCellCheck, CGridCellPlaced)
IMPLEMENT_DYNCREATE(COrvanGridCellRadio, CGridCellCheck)
IMPLEMENT_DYNCREATE(CGridCellButton, CGridCellPlaced)
IMPLEMENT_DYNCREATE(CGridCellCombo, CGridCellPlaced)
IMPLEMENT_DYNAMIC(CInPlaceList, CComboBox)
IMPLEMENT_DYNAMIC(CComboEdit, CEdit)

// ---- Check and radio ----
BOOL CGridCellCheck::SetCheck(BOOL bChecked) {
  // Returns the previous value. The cell is repainted only after a Draw has recorded its rectangle
  // and while the grid window exists. Unlike a click or key toggle, this does not call
  // OnCheckChanged.
  BOOL old = m_bChecked;
  m_bChecked = bChecked;
  if (!m_Rect.IsRectEmpty() && m_pGrid && ::IsWindow(m_pGrid->GetSafeHwnd())) m_pGrid->InvalidateRect(&m_Rect);
  return old;
}

BOOL CGridCellCheck::SetDisabled(BOOL bDisabled) {
  BOOL old = m_bDisabled;
  m_bDisabled = bDisabled;
  if (!m_Rect.IsRectEmpty() && m_pGrid && ::IsWindow(m_pGrid->GetSafeHwnd())) m_pGrid->InvalidateRect(&m_Rect);
  return old;
}

// A square of scroll-bar width, placed at the cell's top-left moved in by margin-1, then shifted
// right by half the spare width. With m_Rect (100,20)-(160,40), side 17 and margin 3, it starts at
// (102,22)-(119,39); the shift is (60-17)/2 = 21, giving (123,22)-(140,39).
CRect CGridCellCheck::GetCheckPlacement() {
  int side = ::GetSystemMetrics(SM_CXHSCROLL);
  CRect place = m_Rect;
  int margin = static_cast<int>(GetMargin());
  place.OffsetRect(margin - 1, margin - 1);
  place.right = place.left + side;
  place.bottom = place.top + side;
  int shift = (m_Rect.Width() - side) / 2;
  if (shift > 0) place.OffsetRect(shift, 0);
  return place;
}

BOOL CGridCellCheck::Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd) {
  BOOL result = CGridCell::Draw(pDC, nRow, nCol, rect, bEraseBkgnd);
  // m_Rect must be stored before GetCheckPlacement, which reads it; the box is then shrunk by one
  // pixel on the right and bottom.
  m_Rect = rect;
  CRect box = GetCheckPlacement();
  box.right--;
  box.bottom--;
  UINT state = BoxStyle() | (m_bChecked ? DFCS_CHECKED : 0u) | (m_bDisabled ? DFCS_INACTIVE : 0u);
  pDC->DrawFrameControl(&box, DFC_BUTTON, state);
  return result;
}

// Moves the text's left edge past the box by twice the margin plus the box side, capped at the
// right edge so the rectangle never inverts. With margin 3 and side 17, left 100 becomes 123.
BOOL CGridCellCheck::GetTextRect(LPRECT pRect) {
  BOOL ok = CGridCell::GetTextRect(pRect);
  if (ok) {
    int shift = 2 * static_cast<int>(GetMargin()) + ::GetSystemMetrics(SM_CXHSCROLL);
    pRect->left = std::min<LONG>(pRect->left + shift, pRect->right);
  }
  return ok;
}

CSize CGridCellCheck::GetCellExtent(CDC* pDC) {
  CSize size = CGridCell::GetCellExtent(pDC);
  // The box side plus both margins is added to the width and to the height alike.
  int add = ::GetSystemMetrics(SM_CXHSCROLL) + 2 * static_cast<int>(GetMargin());
  return CSize(size.cx + add, size.cy + add);
}

// Disabled boxes ignore the key; SetCheck repaints, then the grid is told of the change.
void CGridCellCheck::OnKeyToggle() {
  if (m_bDisabled) return;
  SetCheck(!GetCheck());
  if (m_pGrid) m_pGrid->OnCheckChanged(m_nRow, m_nCol);
}

// The point arrives relative to the cell's top-left and is moved into m_Rect's coordinates before
// the hit test. Only a press inside the box toggles, and the flag is flipped directly rather than
// through SetCheck.
void CGridCellCheck::OnClick(CPoint point) {
  if (m_bDisabled) return;
  point.Offset(m_Rect.left, m_Rect.top);
  if (!GetCheckPlacement().PtInRect(point)) return;
  m_bChecked = !m_bChecked;
  if (m_pGrid && ::IsWindow(m_pGrid->GetSafeHwnd())) m_pGrid->InvalidateRect(&m_Rect, TRUE);
  if (m_pGrid) m_pGrid->OnCheckChanged(m_nRow, m_nCol);
}

// ---- Button ----
BOOL CGridCellButton::Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd) {
  // The cell is drawn twice. The first pass paints the background, then the push-button frame goes
  // over it. The second pass, without erasing, puts the text on the button face, and its result is
  // returned.
  m_Rect = rect;
  CGridCell::Draw(pDC, nRow, nCol, rect, bEraseBkgnd);
  CRect face = rect;
  face.DeflateRect(1, 1);
  pDC->DrawFrameControl(&face, DFC_BUTTON, DFCS_BUTTONPUSH);
  return CGridCell::Draw(pDC, nRow, nCol, rect, FALSE);
}

// Insets the text by the margin on the left, right and bottom, whatever the base call returned.
BOOL CGridCellButton::GetTextRect(LPRECT pRect) {
  BOOL ok = CGridCell::GetTextRect(pRect);
  int m = static_cast<int>(GetMargin());
  pRect->left += m;
  pRect->right -= m;
  pRect->bottom -= m;
  return ok;
}

CSize CGridCellButton::GetCellExtent(CDC* pDC) {
  CSize size = CGridCell::GetCellExtent(pDC);
  int add = ::GetSystemMetrics(SM_CXHSCROLL) + 2 * static_cast<int>(GetMargin());
  return CSize(size.cx + add, size.cy + add);
}

// A key acts as a click on the button but does not repaint.
void CGridCellButton::OnKeyToggle() {
  if (m_pGrid) m_pGrid->OnButtonClicked(m_nRow, m_nCol);
}

// Only presses inside the face, one pixel in from the cell edge, count.
void CGridCellButton::OnClick(CPoint point) {
  point.Offset(m_Rect.left, m_Rect.top);
  CRect face = m_Rect;
  face.DeflateRect(1, 1);
  if (!face.PtInRect(point)) return;
  if (m_pGrid && ::IsWindow(m_pGrid->GetSafeHwnd())) m_pGrid->InvalidateRect(&m_Rect, TRUE);
  if (m_pGrid) m_pGrid->OnButtonClicked(m_nRow, m_nCol);
}

// ---- Combo ----
CGridCellCombo::~CGridCellCombo() {
  // The pointer is cleared and the list made silent before destruction. A silent list's EndEdit
  // returns at once, and its PostNcDestroy deletes the object.
  if (auto* list = static_cast<CInPlaceList*>(m_pEditWnd)) {
    m_pEditWnd = nullptr;
    list->m_bSilent = TRUE;
    list->DestroyWindow();
  }
}

void CGridCellCombo::SetOptions(const CStringArray& options) {
  m_Strings.RemoveAll();
  for (int i = 0; i < options.GetSize(); ++i) m_Strings.Add(options[i]);
}

int CGridCellCombo::GetOptions(CStringArray& options) const {
  options.RemoveAll();
  for (int i = 0; i < m_Strings.GetSize(); ++i) options.Add(m_Strings[i]);
  return static_cast<int>(options.GetSize());
}

BOOL CGridCellCombo::Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd) {
  m_Rect = rect;
  int cx = ::GetSystemMetrics(SM_CXVSCROLL), cy = ::GetSystemMetrics(SM_CYHSCROLL);
  // While the list is open, the text is blanked for the draw and restored after, so it does not
  // show under the list.
  if (m_bEditing) {
    CString saved = m_strText;
    m_strText.Empty();
    BOOL r = CGridCell::Draw(pDC, nRow, nCol, rect, bEraseBkgnd);
    m_strText = saved;
    return r;
  }
  BOOL result = CGridCell::Draw(pDC, nRow, nCol, rect, bEraseBkgnd);
  // The drop arrow is drawn only for cells the grid calls editable and only when the cell is wider
  // and taller than the arrow's height: a 16-pixel-high cell with 17-pixel arrows gets none.
  if (m_pGrid && m_pGrid->IsCellEditable(nRow, nCol) && cy < rect.Width() && cy < rect.Height()) {
    CRect arrow(rect.right - cx, rect.top, rect.right, rect.top + cy);
    pDC->DrawFrameControl(&arrow, DFC_SCROLL, DFCS_SCROLLDOWN);
  }
  return result;
}

CSize CGridCellCombo::GetCellExtent(CDC* pDC) {
  CSize size = CGridCell::GetCellExtent(pDC);
  return CSize(size.cx + ::GetSystemMetrics(SM_CXVSCROLL), size.cy + ::GetSystemMetrics(SM_CYHSCROLL));
}

BOOL CGridCellCombo::Edit(int nRow, int nCol, CRect rect, CPoint, UINT nID, UINT nChar) {
  // A second request while the list is open succeeds without building a new one. m_bEditing is set
  // before the list exists and is reset if no window could be created; in that case the object is
  // deleted here, and otherwise the list owns itself.
  if (m_bEditing) return TRUE;
  m_bEditing = TRUE;
  auto* list = new CInPlaceList(GetGrid(), rect, m_dwStyle, nID, nRow, nCol, GetTextColour(), GetBackColour(),
                                m_Strings, GetText(), nChar);
  if (!list->GetSafeHwnd()) {
    delete list;
    m_bEditing = FALSE;
    return FALSE;
  }
  m_pEditWnd = list;
  return TRUE;
}

void CGridCellCombo::EndEdit() {
  if (m_pEditWnd) static_cast<CInPlaceList*>(m_pEditWnd)->EndEdit();
}

CWnd* CGridCellCombo::GetEditWnd() const {
  // CBS_DROPDOWNLIST shares a bit with CBS_DROPDOWN, so the full mask is compared. A drop-down
  // list has no edit part and gives null.
  if (!m_pEditWnd || (m_dwStyle & CBS_DROPDOWNLIST) == CBS_DROPDOWNLIST) return nullptr;
  return static_cast<CInPlaceList*>(m_pEditWnd)->GetEdit();
}

// ---- The edit part of the drop-down list ----
BEGIN_MESSAGE_MAP(CComboEdit, CEdit)
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

namespace {
bool IsPageOrArrow(UINT nChar) {
  return nChar == VK_PRIOR || nChar == VK_NEXT || nChar == VK_DOWN || nChar == VK_UP || nChar == VK_RIGHT ||
         nChar == VK_LEFT;
}
}  // namespace

CWnd* CComboEdit::Owner() const {
  CWnd* owner = GetOwner();
  return owner ? owner : GetParent();
}

// Key messages are translated and dispatched straight to the edit and reported as handled, so the
// message loop's dialog-key and accelerator processing never takes Tab, Return or Escape. System
// characters are swallowed.
BOOL CComboEdit::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) {
    ::TranslateMessage(pMsg);
    ::DispatchMessage(pMsg);
    return TRUE;
  }
  if (pMsg->message == WM_SYSCHAR) return TRUE;
  return CEdit::PreTranslateMessage(pMsg);
}

void CComboEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  CWnd* owner = Owner();
  // Ctrl with a page or arrow key goes to the list instead of moving the caret, but only for the
  // combo's own edit child.
  if (IsPageOrArrow(nChar) && ::GetKeyState(VK_CONTROL) < 0 && GetDlgCtrlID() == IDC_COMBO_EDIT && owner) {
    owner->SendMessage(WM_KEYDOWN, nChar, static_cast<LPARAM>(MAKELONG(nRepCnt, nFlags)));
    return;
  }
  CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CComboEdit::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
  CWnd* owner = Owner();
  // Tab, Return and Escape go to the list on release, where LeaveOnKey ends the edit.
  if ((nChar == VK_TAB || nChar == VK_RETURN || nChar == VK_ESCAPE) && owner) {
    owner->SendMessage(WM_KEYUP, nChar, static_cast<LPARAM>(MAKELONG(nRepCnt, nFlags)));
    return;
  }
  CEdit::OnKeyUp(nChar, nRepCnt, nFlags);
}

void CComboEdit::OnKillFocus(CWnd* pNewWnd) {
  CEdit::OnKillFocus(pNewWnd);
  // The edit is ended only when the owner is an in-place list.
  if (auto* list = dynamic_cast<CInPlaceList*>(Owner())) list->EndEdit();
}

// ---- The drop-down list ----
BEGIN_MESSAGE_MAP(CInPlaceList, CComboBox)
  ON_WM_KILLFOCUS()
  ON_WM_CHAR()
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
  ON_WM_GETDLGCODE()
  ON_CONTROL_REFLECT(CBN_CLOSEUP, OnCloseUp)
  ON_CONTROL_REFLECT(CBN_DROPDOWN, OnDropDown)
END_MESSAGE_MAP()

CInPlaceList::CInPlaceList(CWnd* pParent, CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn,
                           COLORREF /*crFore*/, COLORREF /*crBack*/, const CStringArray& items,
                           CString sInitText, UINT nFirstChar)
    : m_dwStyle(dwStyle), m_sInitText(sInitText), m_nRow(nRow), m_nCol(nColumn) {
  // Visible lines follow the item count but stay within 4 to 15: 2 items give 4, 30 give 15.
  m_nNumLines = std::clamp(static_cast<int>(items.GetSize()), 4, 15);
  int cellHeight = rect.Height();
  CRect drop = rect;
  // The created height includes the dropped list: with a 20-pixel cell and 6 items, it is bottom +
  // one scroll-bar height + 120.
  drop.bottom = rect.bottom + ::GetSystemMetrics(SM_CYHSCROLL) + cellHeight * m_nNumLines;
  // On failure the object is left without a window; Edit checks for that and deletes it.
  if (!Create(dwStyle | WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | CBS_AUTOHSCROLL, drop, pParent, nID)) return;
  for (int i = 0; i < items.GetSize(); ++i) AddString(items[i]);
  SetFont(pParent->GetFont());
  // Index -1 sets the height of the selection field, matching it to the cell.
  SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), cellHeight);
  SendMessage(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(GetCorrectDropWidth()));
  // SelectString matches by prefix; when nothing matches, the cell text is put in unchanged.
  if (SelectString(-1, m_sInitText) == CB_ERR) SetWindowText(m_sInitText);
  ShowDropDown(TRUE);
  if ((dwStyle & CBS_DROPDOWNLIST) == CBS_DROPDOWNLIST) {
    SetFocus();
    return;
  }
  // The edit child is subclassed so that CComboEdit's key and focus handlers receive its messages.
  if (HWND edit = ::GetDlgItem(m_hWnd, IDC_COMBO_EDIT)) m_edit.SubclassWindow(edit);
  SetFocus();
  const int end = GetWindowTextLength();
  // The key that opened the editor decides the start. A click or Return keeps the text with the
  // caret at the end, and Backspace puts the caret at the end and deletes the last character.
  // Page, Home, End and arrow keys select everything. Any other character replaces the text:
  // starting on "abc" with 'x' leaves "x".
  if (nFirstChar == VK_LBUTTON || nFirstChar == VK_RETURN) {
    SetEditSel(end, end);
  } else if (nFirstChar == VK_BACK) {
    SetEditSel(end, end);
    SendMessage(WM_CHAR, nFirstChar);
  } else if (nFirstChar >= VK_PRIOR && nFirstChar <= VK_DOWN) {
    SetEditSel(0, -1);
  } else {
    SetEditSel(0, -1);
    SendMessage(WM_CHAR, nFirstChar);
  }
}

// Width of the widest item plus a vertical scroll-bar width plus the width of "0", capped at 200
// pixels. A widest item of 150 with 17 and 7 gives 174; a widest item of 190 gives 200.
int CInPlaceList::GetCorrectDropWidth() {
  const int maxWidth = 200;
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetFont());
  int width = 0;
  for (int i = 0; i < GetCount(); ++i) {
    CString s;
    GetLBText(i, s);
    width = std::max<int>(width, dc.GetTextExtent(s).cx);
  }
  width += ::GetSystemMetrics(SM_CXVSCROLL) + dc.GetTextExtent("0").cx;
  dc.SelectObject(old);
  return std::min(width, maxWidth);
}

// The list deletes itself once its window is gone, so nothing may use or delete it after
// destruction.
void CInPlaceList::PostNcDestroy() { delete this; }

// The drop width is recomputed each time the list opens.
void CInPlaceList::OnDropDown() { SendMessage(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(GetCorrectDropWidth())); }

void CInPlaceList::OnKillFocus(CWnd* pNewWnd) {
  CComboBox::OnKillFocus(pNewWnd);
  // Focus moving to the combo itself does not end the edit.
  if (pNewWnd && pNewWnd->GetSafeHwnd() == m_hWnd) return;
  if ((m_dwStyle & CBS_DROPDOWNLIST) != CBS_DROPDOWNLIST) return;  // the edit part ends the edit
  EndEdit();
}

bool CInPlaceList::LeaveOnKey(UINT nChar) {
  // Escape restores the opening text, and Tab is recorded as Return. Moving focus to the grid
  // leads through the kill-focus path to EndEdit, which reports the recorded key.
  if (nChar != VK_TAB && nChar != VK_RETURN && nChar != VK_ESCAPE) return false;
  if (nChar == VK_ESCAPE) SetWindowText(m_sInitText);
  m_nLastChar = nChar == VK_TAB ? VK_RETURN : nChar;
  GetParent()->SetFocus();
  return true;
}

void CInPlaceList::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (LeaveOnKey(nChar)) return;
  CComboBox::OnChar(nChar, nRepCnt, nFlags);
}

// The edit part passes the release of Tab, Return and Escape on, since their characters go to it.
void CInPlaceList::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (LeaveOnKey(nChar)) return;
  CComboBox::OnKeyUp(nChar, nRepCnt, nFlags);
}

void CInPlaceList::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // Ctrl with a page or arrow key leaves the editor, recording that key for the end-of-edit
  // notification.
  if ((nChar == VK_PRIOR || nChar == VK_NEXT || nChar == VK_DOWN || nChar == VK_UP || nChar == VK_RIGHT ||
       nChar == VK_LEFT) &&
      ::GetKeyState(VK_CONTROL) < 0) {
    m_nLastChar = nChar;
    GetParent()->SetFocus();
    return;
  }
  CComboBox::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CInPlaceList::OnCloseUp() {
  // When the drop closes, the chosen item's text goes into the grid at once and the grid learns
  // its index. Nothing happens when there is no selection or the parent is not a live grid.
  auto* grid = dynamic_cast<CGridCtrl*>(GetParent());
  int sel = GetCurSel();
  if (!grid || !::IsWindow(grid->GetSafeHwnd()) || sel == CB_ERR) return;
  CString text;
  GetLBText(sel, text);
  grid->SetItemText(m_nRow, m_nCol, text);
  grid->OnComboSelChanged(m_nRow, m_nCol, sel);
}

void CInPlaceList::EndEdit() {
  // This static guard is shared by every list and stops re-entry: the notification hides the
  // editor, which can move focus and reach EndEdit again through OnKillFocus.
  static bool inEnd = false;
  if (inEnd || m_bSilent || !::IsWindow(m_hWnd)) return;
  inEnd = true;
  CString str;
  GetWindowText(str);
  // The key is read and cleared, and the handle saved, before notifying, because the notification
  // may destroy the window and with it this object.
  const UINT lastKey = m_nLastChar;
  m_nLastChar = 0;
  HWND self = m_hWnd;
  NotifyEndLabelEdit(self, m_nRow, m_nCol, str, lastKey);
  inEnd = false;
  // Closing is posted rather than done here, and only if the window still exists.
  if (::IsWindow(self)) ::PostMessage(self, WM_CLOSE, 0, 0);
}
