// Cells of the grid control: the base with text drawing, the text cell, the default cell, the in-place editor.
#include "grid/GridCell.h"

#include <algorithm>
#include <cstring>

#include "grid/GridCtrl.h"

// DYNCREATE lets the grid create text and default cells from their runtime class; the base and the
// editor only get type information.
IMPLEMENT_DYNAMIC(CGridCellBase, CObject)
IMPLEMENT_DYNCREATE(CGridCell, CGridCellBase)
IMPLEMENT_DYNCREATE(CGridDefaultCell, CGridCell)
IMPLEMENT_DYNAMIC(CInPlaceEdit, CEdit)

// ---- CGridCellBase ----
BOOL CGridCellBase::IsEditable() const {
  // A cell is editable only when it belongs to a grid, the grid allows editing, and the cell is
  // not read-only.
  CGridCtrl* g = GetGrid();
  return g && g->IsEditable() && !IsReadOnly();
}

// One of the grid's default cells, chosen by the cell's fixed-row and fixed-column state bits. A
// cell without a grid has none, and its inherited getters then fall back to 0 or null.
CGridCellBase* CGridCellBase::GetDefaultCell() const {
  CGridCtrl* g = GetGrid();
  if (!g) return nullptr;
  DWORD s = GetState();
  return g->GetDefaultCell((s & GVIS_FIXEDROW) != 0, (s & GVIS_FIXEDCOL) != 0);
}

void CGridCellBase::Assign(const CGridCellBase& other) {
  if (&other == this) return;
  SetGrid(other.GetGrid());
  SetText(other.GetText());
  SetImage(other.GetImage());
  SetData(other.GetData());
  SetState(other.GetState());
  SetFormat(other.GetFormat());
  SetTextColour(other.GetTextColour());
  SetBackColour(other.GetBackColour());
  // Null rather than the other cell's inherited font, so a copy of a cell without its own font
  // keeps following the default cell.
  SetFont(other.IsDefaultFont() ? nullptr : other.GetFont());
  SetMargin(other.GetMargin());
}

void CGridCellBase::Reset() { m_nState = 0; }

namespace {
// The size of the cell's image when the grid's image list holds it.
bool ImageSize(CGridCtrl* g, int image, CSize& size) {
  CImageList* list = g ? g->GetImageList() : nullptr;
  if (!list || !list->GetSafeHandle() || image < 0 || image >= list->GetImageCount()) return false;
  int cx = 0, cy = 0;
  if (!::ImageList_GetIconSize(list->GetSafeHandle(), &cx, &cy)) return false;
  size = CSize(cx, cy);
  return true;
}
}  // namespace

BOOL CGridCellBase::Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd) {
  CGridCtrl* g = GetGrid();
  CGridCellBase* def = GetDefaultCell();
  // Without a grid, a DC or a default cell nothing is drawn, and neither is an empty rectangle.
  if (!g || !pDC || !def) return FALSE;
  if (rect.Width() <= 0 || rect.Height() <= 0) return FALSE;
  // Every selection and colour change below is undone by RestoreDC, on both the editing return and
  // the normal end.
  int saved = pDC->SaveDC();
  pDC->SetBkMode(TRANSPARENT);
  COLORREF textClr = GetTextColour() == CLR_DEFAULT ? def->GetTextColour() : GetTextColour();
  COLORREF backClr = GetBackColour() == CLR_DEFAULT ? def->GetBackColour() : GetBackColour();
  // A colour of the cell's own is always painted: the grid's background fill knows only the default cells.
  if (GetBackColour() != CLR_DEFAULT) bEraseBkgnd = TRUE;
  // Colours resolve in three steps: the cell's own, else the default cell's, else a system colour
  // (button face for fixed cells, window colour for others).
  if (textClr == CLR_DEFAULT) textClr = ::GetSysColor(COLOR_WINDOWTEXT);
  if (backClr == CLR_DEFAULT) backClr = ::GetSysColor(IsFixed() ? COLOR_BTNFACE : COLOR_WINDOW);
  const bool gridLines = g->GetGridLines() != GVL_NONE;
  if (IsFocused() || IsDropHighlighted()) {
    if (IsSelected()) {
      backClr = ::GetSysColor(COLOR_HIGHLIGHT);
      textClr = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
      bEraseBkgnd = TRUE;
    }
    // The fill takes in the pixel to the right and below, where the grid line lies. With grid
    // lines shown the rectangle is shrunk back afterwards, so the focus frame and text stay inside
    // the cell.
    rect.right++;
    rect.bottom++;
    if (bEraseBkgnd) pDC->FillSolidRect(&rect, backClr);
    if (gridLines) {
      rect.right--;
      rect.bottom--;
    }
    if (g->GetFrameFocusCell()) {
      CPen pen(PS_SOLID, 2, textClr);
      CPen* old = pDC->SelectObject(&pen);
      pDC->SelectStockObject(NULL_BRUSH);
      // A hollow 2-pixel frame in the text colour, drawn inset by one pixel so its left and top
      // halves are not clipped.
      pDC->Rectangle(rect.left + 1, rect.top + 1, rect.right, rect.bottom);
      pDC->SelectObject(old);
    }
    pDC->SetTextColor(textClr);
    rect.DeflateRect(0, 1, 1, 1);
  } else if (IsSelected()) {
    // A selected cell that is not focused is always filled with the highlight colour, whatever
    // bEraseBkgnd says.
    CRect fill(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
    pDC->FillSolidRect(&fill, ::GetSysColor(COLOR_HIGHLIGHT));
    textClr = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    pDC->SetTextColor(textClr);
  } else {
    if (bEraseBkgnd) {
      CRect fill(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
      pDC->FillSolidRect(&fill, backClr);
    }
    pDC->SetTextColor(textClr);
  }
  if (IsFixed() && gridLines) {
    CRect edge(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
    CCellID focus = g->GetFocusCell();
    // The fixed header of the focus cell's row or column is drawn sunken when the grid tracks the
    // focus cell; other fixed cells are drawn raised.
    if (g->GetTrackFocusCell() && g->IsValid(focus) && (focus.row == nRow || focus.col == nCol)) {
      pDC->DrawEdge(&edge, BDR_SUNKENINNER, BF_RECT);
    } else {
      pDC->Draw3dRect(&edge, ::GetSysColor(COLOR_3DHIGHLIGHT), ::GetSysColor(COLOR_3DDKSHADOW));
    }
    rect.DeflateRect(1, 1);
  }
  // An editing cell gets only its background and edges; the in-place editor window shows the text.
  if (IsEditing()) {
    pDC->RestoreDC(saved);
    return TRUE;
  }
  // On a printer no font is selected here; PrintCell handles printing.
  if (!pDC->IsPrinting()) {
    CFont* font = GetFontObject();
    if (font && font->GetSafeHandle()) pDC->SelectObject(font);
  }
  const int margin = static_cast<int>(GetMargin());
  rect.DeflateRect(margin, 0);
  CSize image;
  // The image is drawn only if it fits in the cell including the margins just removed.
  if (ImageSize(g, GetImage(), image) && image.cx + 1 <= rect.Width() + 2 * margin &&
      image.cy + 1 <= rect.Height() + 2 * margin)
    g->GetImageList()->Draw(pDC, GetImage(), rect.TopLeft(), ILD_NORMAL);
  if (nRow == 0 && g->GetSortColumn() == nCol && nCol >= 0) {
    // Arrow size comes from the font's line height minus 4, capped by the cell height minus 4.
    // With a 13-pixel line in a 20-pixel cell, h = min(9, 16) = 9.
    int h = std::min<int>(static_cast<int>(pDC->GetTextExtent("M", 1).cy) - 4, rect.Height() - 4);
    if (h > 0 && h < rect.Width() + 2 * margin) {
      const LOGFONT* lf = GetFont();
      // An escapement of 900 (tenths of a degree) means vertical text; its arrow is centred
      // horizontally instead of sitting at the right edge.
      const bool vertical = lf && lf->lfEscapement == 900;
      const int x = vertical ? rect.left + (rect.Width() - h) / 2 : rect.right - h;
      const int y = rect.bottom - 2;
      CPen light(PS_SOLID, 1, ::GetSysColor(COLOR_3DHIGHLIGHT));
      CPen shadow(PS_SOLID, 1, ::GetSysColor(COLOR_3DSHADOW));
      CPen* old = pDC->SelectObject(&light);
      // Ascending draws an upward triangle and descending a downward one; the light pen draws the
      // lit edges and the shadow pen the rest, giving a raised look.
      if (g->GetSortAscending()) {
        pDC->MoveTo(x + h / 2, y - h);
        pDC->LineTo(x + h, y);
        pDC->LineTo(x, y);
        pDC->SelectObject(&shadow);
        pDC->LineTo(x + h / 2, y - h);
      } else {
        pDC->MoveTo(x, y - h);
        pDC->LineTo(x + h / 2, y);
        pDC->SelectObject(&shadow);
        pDC->MoveTo(x + h / 2, y);
        pDC->LineTo(x + h, y - h);
        pDC->LineTo(x, y - h);
      }
      pDC->SelectObject(old);
      // Horizontal text loses the arrow's width, so it cannot run under the arrow.
      if (!vertical) rect.right -= h;
    }
  }
  GetTextRect(&rect);
  // DT_NOPREFIX shows '&' literally instead of as a mnemonic underline.
  pDC->DrawText(GetText(), -1, &rect, GetFormat() | DT_NOPREFIX);
  pDC->RestoreDC(saved);
  return TRUE;
}

BOOL CGridCellBase::GetTextRect(LPRECT pRect) {
  CSize image;
  // Moves the text start past the margin, the image and a 1-pixel gap, whenever the grid's image
  // list holds the image.
  if (pRect && ImageSize(GetGrid(), GetImage(), image))
    pRect->left += static_cast<int>(GetMargin()) + image.cx + 1;
  return TRUE;
}


CSize CGridCellBase::GetTextExtent(LPCTSTR str, CDC* pDC) {
  CGridCtrl* g = GetGrid();
  CGridDefaultCell* def = static_cast<CGridDefaultCell*>(GetDefaultCell());
  // An empty text, or a grid without a window, measures as the default cell's size.
  if (!str || !*str || !g || !::IsWindow(g->GetSafeHwnd())) {
    if (def) return CSize(def->GetWidth(), def->GetHeight());
    return CSize(0, 0);
  }
  // Uses the caller's DC or borrows the grid's; only a borrowed one is released below.
  CDC* dc = pDC ? pDC : g->GetDC();
  if (!dc) return def ? CSize(def->GetWidth(), def->GetHeight()) : CSize(0, 0);
  CFont* oldFont = nullptr;
  CFont* font = GetFontObject();
  if (font && font->GetSafeHandle()) oldFont = dc->SelectObject(font);
  CSize size;
  DWORD fmt = GetFormat();
  // For wrapped text, the widest '\n'-separated line sets the width, and DT_CALCRECT then gives
  // the height at that width. The loop also measures an empty last line after a trailing newline.
  if ((fmt & DT_WORDBREAK) && !(fmt & DT_SINGLELINE)) {
    CRect r(0, 0, 0, 0);
    CString s(str);
    int widest = 0;
    int start = 0;
    while (start <= s.GetLength()) {
      int nl = s.Find('\n', start);
      int end = nl < 0 ? s.GetLength() : nl;
      widest = std::max(widest, static_cast<int>(dc->GetTextExtent(s.Mid(start, end - start)).cx));
      if (nl < 0) break;
      start = nl + 1;
    }
    r.right = widest + 1;
    dc->DrawText(str, -1, &r, fmt | DT_CALCRECT);
    size = CSize(r.Width(), r.Height());
  } else {
    size = dc->GetTextExtent(str, static_cast<int>(strlen(str)));
  }
  if (oldFont) dc->SelectObject(oldFont);
  if (!pDC) g->ReleaseDC(dc);
  int margin = static_cast<int>(GetMargin());
  // Margins are added as 4 on the width and 2 on the height; with margin 4 a 50 by 13 text becomes
  // 66 by 21.
  size.cx += 4 * margin;
  size.cy += 2 * margin;
  return size;
}

CSize CGridCellBase::GetCellExtent(CDC* pDC) {
  CSize size = GetTextExtent(GetText(), pDC);
  CSize image;
  if (ImageSize(GetGrid(), GetImage(), image)) {
    size.cx += image.cx + 1;
    // The image sits beside the text, so widths add while the height is the larger of the two.
    size.cy = std::max<LONG>(size.cy, image.cy + 1);
  }
  return size;
}

// Printing: colours only when the grid prints shaded (a cell's own background, the fixed cells' defaults),
// grey text on a two-colour printer; otherwise black on white.
BOOL CGridCellBase::PrintCell(CDC* pDC, int, int, CRect rect) {
  CGridCtrl* g = GetGrid();
  if (!g || !pDC || !pDC->GetSafeHdc() || rect.Width() <= 0 || rect.Height() <= 0) return FALSE;
  int saved = pDC->SaveDC();
  pDC->SetBkMode(TRANSPARENT);
  CGridCellBase* def = GetDefaultCell();
  const COLORREF own = GetBackColour();
  const COLORREF defBack = def ? def->GetBackColour() : CLR_DEFAULT;
  bool hasBack = false;
  COLORREF back = 0, text = RGB(0, 0, 0);
  if (g->GetShadedPrinting()) {
    if (IsFixed()) {
      // Fixed cells print their own or the default background; other cells print only their own
      // background, and only when it differs from the default's.
      back = own != CLR_DEFAULT ? own : defBack;
      hasBack = back != CLR_DEFAULT;
    } else if (own != CLR_DEFAULT && own != defBack) {
      back = own;
      hasBack = true;
    }
    // The cell's own text colour is used only when the cell has its own background; otherwise the
    // default cell's, and black when neither is set.
    text = own != CLR_DEFAULT ? GetTextColour() : (def ? def->GetTextColour() : CLR_DEFAULT);
    if (text == CLR_DEFAULT) text = def && def->GetTextColour() != CLR_DEFAULT ? def->GetTextColour() : RGB(0, 0, 0);
    if (!hasBack && pDC->GetDeviceCaps(NUMCOLORS) == 2) {
      // Luminance weights 0.30, 0.59, 0.11 turn the colour to grey; pure red (255, 0, 0) becomes
      // grey 76.
      const int grey = static_cast<int>(GetRValue(text) * 0.30 + GetGValue(text) * 0.59 + GetBValue(text) * 0.11);
      text = RGB(grey, grey, grey);
    }
    if (hasBack) {
      CRect fill(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
      pDC->FillSolidRect(&fill, back);
    }
  }
  pDC->SetTextColor(text);
  CFont* font = GetFontObject();
  if (font && font->GetSafeHandle()) pDC->SelectObject(font);
  if (IsFixed() && g->GetGridLines() != GVL_NONE) {
    CRect edge(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
    pDC->Draw3dRect(&edge, ::GetSysColor(COLOR_3DHIGHLIGHT), ::GetSysColor(COLOR_3DDKSHADOW));
    rect.DeflateRect(1, 1);
  }
  const int margin = static_cast<int>(GetMargin());
  rect.DeflateRect(margin, 0);
  CSize image;
  if (ImageSize(g, GetImage(), image)) {
    g->GetImageList()->Draw(pDC, GetImage(), rect.TopLeft(), ILD_NORMAL);
    // The text starts after the image and one margin.
    rect.left += image.cx + margin;
  }
  pDC->DrawText(GetText(), -1, &rect, GetFormat() | DT_NOPREFIX);
  pDC->RestoreDC(saved);
  return TRUE;
}

// ---- CGridCell ----
CGridCell::CGridCell() { Reset(); }

// Silencing the editor keeps its EndEdit from notifying the grid about a cell that is going away;
// DestroyWindow leads to PostNcDestroy, which deletes the editor.
CGridCell::~CGridCell() {
  if (m_pEditWnd) {
    auto* edit = static_cast<CInPlaceEdit*>(m_pEditWnd);
    edit->m_bSilent = TRUE;
    edit->DestroyWindow();
  }
  delete m_plfFont;
}

// The -1 format and margin are sentinels meaning "take the default cell's". The editor pointer is
// only dropped here, not destroyed.
void CGridCell::Reset() {
  CGridCellBase::Reset();
  m_strText.Empty();
  m_nImage = -1;
  m_lParam = 0;
  m_pGrid = nullptr;
  m_bEditing = FALSE;
  m_pEditWnd = nullptr;
  m_nFormat = static_cast<DWORD>(-1);
  m_crBkClr = m_crFgClr = CLR_DEFAULT;
  m_nMargin = static_cast<UINT>(-1);
  delete m_plfFont;
  m_plfFont = nullptr;
}

// A null font returns the cell to the default cell's font; otherwise the LOGFONT is copied into
// storage the cell owns.
void CGridCell::SetFont(const LOGFONT* plf) {
  if (!plf) {
    delete m_plfFont;
    m_plfFont = nullptr;
    return;
  }
  if (!m_plfFont) m_plfFont = new LOGFONT;
  *m_plfFont = *plf;
}

DWORD CGridCell::GetFormat() const {
  if (m_nFormat == static_cast<DWORD>(-1)) {
    CGridCellBase* def = GetDefaultCell();
    return def ? def->GetFormat() : 0;
  }
  return m_nFormat;
}

const LOGFONT* CGridCell::GetFont() const {
  if (m_plfFont) return m_plfFont;
  CGridCellBase* def = GetDefaultCell();
  return def ? def->GetFont() : nullptr;
}

CFont* CGridCell::GetFontObject() const {
  if (!m_plfFont) {
    CGridCellBase* def = GetDefaultCell();
    return def ? def->GetFontObject() : nullptr;
  }
  // A cell with its own font shares one font object made from it.
  static CFont* shared = new CFont;
  // Each call deletes and recreates the one shared object from this cell's font, so a returned
  // pointer shows the font of the most recent caller.
  shared->DeleteObject();
  shared->CreateFontIndirect(m_plfFont);
  return shared;
}

UINT CGridCell::GetMargin() const {
  if (m_nMargin == static_cast<UINT>(-1)) {
    CGridCellBase* def = GetDefaultCell();
    return def ? def->GetMargin() : 0;
  }
  return m_nMargin;
}

BOOL CGridCell::Edit(int nRow, int nCol, CRect rect, CPoint, UINT nID, UINT nChar) {
  if (m_bEditing) {
    // A key arriving while already editing is passed on to the open editor as a character.
    if (m_pEditWnd) m_pEditWnd->SendMessage(WM_CHAR, nChar);
    return TRUE;
  }
  DWORD style = ES_LEFT;
  DWORD fmt = GetFormat();
  // The editor's alignment follows the cell format: right, else centre, else left.
  if (fmt & DT_RIGHT)
    style = ES_RIGHT;
  else if (fmt & DT_CENTER)
    style = ES_CENTER;
  m_bEditing = TRUE;
  m_pEditWnd = new CInPlaceEdit(GetGrid(), rect, style, nID, nRow, nCol, GetText(), nChar);
  // If the editor window could not be created, the object is freed and the cell leaves the editing
  // state.
  if (!m_pEditWnd->GetSafeHwnd()) {
    delete m_pEditWnd;
    m_pEditWnd = nullptr;
    m_bEditing = FALSE;
    return FALSE;
  }
  return TRUE;
}

void CGridCell::EndEdit() {
  if (m_pEditWnd) static_cast<CInPlaceEdit*>(m_pEditWnd)->EndEdit();
}

// Only clears the state: the editor deletes itself in PostNcDestroy.
void CGridCell::OnEndEdit() {
  m_bEditing = FALSE;
  m_pEditWnd = nullptr;
}

// ---- CGridDefaultCell ----
CGridDefaultCell::CGridDefaultCell() {
  // Single line, vertically centred, with an ellipsis for text that does not fit.
  m_nFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
  m_crFgClr = CLR_DEFAULT;
  m_crBkClr = CLR_DEFAULT;
  // Replaced by SetFont below with the width of one blank in the font.
  m_nMargin = 4;
  LOGFONT lf{};
  lf.lfHeight = -11;
  lf.lfWeight = FW_NORMAL;
  strcpy(lf.lfFaceName, "MS Sans Serif");
  SetFont(&lf);
}

CGridDefaultCell::~CGridDefaultCell() { m_Font.DeleteObject(); }

// A null font is ignored, unlike CGridCell::SetFont. Without a screen DC the font is still set,
// but margin and size keep their old values.
void CGridDefaultCell::SetFont(const LOGFONT* plf) {
  if (!plf) return;
  m_Font.DeleteObject();
  m_Font.CreateFontIndirect(plf);
  m_lfFont = *plf;
  HDC hdc = ::GetDC(nullptr);
  if (!hdc) return;
  HGDIOBJ old = ::SelectObject(hdc, m_Font.GetSafeHandle());
  SIZE blank{}, xs{};
  ::GetTextExtentPoint32(hdc, " ", 1, &blank);
  ::GetTextExtentPoint32(hdc, " XXXXXXXXXXXX ", 14, &xs);
  ::SelectObject(hdc, old);
  ::ReleaseDC(nullptr, hdc);
  // Width is that of twelve X characters between two blanks; height is 1.5 times the text height,
  // so a 13-pixel line gives 19.
  m_nMargin = static_cast<UINT>(blank.cx);
  if (xs.cx > 0) m_Size.cx = xs.cx;
  if (xs.cy > 0) m_Size.cy = xs.cy * 3 / 2;
}

// ---- CInPlaceEdit ----
BEGIN_MESSAGE_MAP(CInPlaceEdit, CEdit)
  ON_WM_KILLFOCUS()
  ON_WM_CHAR()
  ON_WM_KEYDOWN()
  ON_WM_GETDLGCODE()
  ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

CInPlaceEdit::CInPlaceEdit(CWnd* pParent, CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn,
                           CString sInitText, UINT nFirstChar)
    : m_nRow(nRow), m_nColumn(nColumn), m_sInitText(sInitText), m_Rect(rect) {
  // A failed Create leaves the object without a window, which CGridCell::Edit checks.
  if (!Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | dwStyle, rect, pParent, nID)) return;
  SetFont(pParent->GetFont());
  SetWindowText(sInitText);
  SetFocus();
  // A click or Return puts the caret at the end. Backspace does the same and replays itself,
  // deleting the last character. Navigation keys select all. Any other character selects all and
  // is replayed so it replaces the text, as WM_IME_CHAR above 127.
  switch (nFirstChar) {
    case VK_LBUTTON:
    case VK_RETURN:
      SetSel(sInitText.GetLength(), -1);
      return;
    case VK_BACK:
      SetSel(sInitText.GetLength(), -1);
      PostMessage(WM_CHAR, nFirstChar);
      return;
    case VK_TAB:
    case VK_SPACE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      SetSel(0, -1);
      return;
    default:
      SetSel(0, -1);
  }
  PostMessage(nFirstChar > 127 ? WM_IME_CHAR : WM_CHAR, nFirstChar);
}

// The editor owns itself: destroying the window deletes the object, so it must never be deleted
// while its window exists.
void CInPlaceEdit::PostNcDestroy() { delete this; }

void CInPlaceEdit::OnKillFocus(CWnd* pNewWnd) {
  CEdit::OnKillFocus(pNewWnd);
  // Losing focus is what ends the edit, which is why the key handlers below only record the key
  // and give focus to the parent.
  EndEdit();
}

void CInPlaceEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_TAB || nChar == VK_RETURN) {
    m_nLastChar = nChar;
    GetParent()->SetFocus();
    return;
  }
  if (nChar == VK_ESCAPE) {
    // Restoring the initial text first makes the end notification carry the unedited text.
    SetWindowText(m_sInitText);
    m_nLastChar = nChar;
    GetParent()->SetFocus();
    return;
  }
  CEdit::OnChar(nChar, nRepCnt, nFlags);
  CString str;
  GetWindowText(str);
  CWindowDC dc(this);
  CFont* pFontDC = dc.SelectObject(GetFont());
  CSize size = dc.GetTextExtent(str + "  ");
  dc.SelectObject(pFontDC);
  CRect parentRect;
  GetParent()->GetClientRect(&parentRect);
  // Widens the editor to fit the text plus two blanks, no further than the parent's right edge; it
  // never shrinks.
  if (size.cx > m_Rect.Width()) {
    m_Rect.right = std::min<int>(m_Rect.left + size.cx, parentRect.right);
    MoveWindow(&m_Rect);
  }
}

void CInPlaceEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
  // Up and Down always leave the editor; Page Up, Page Down, Left and Right leave it only with
  // Ctrl held or m_bExitOnArrows set.
  if (nChar == VK_UP || nChar == VK_DOWN ||
      ((nChar == VK_PRIOR || nChar == VK_NEXT || nChar == VK_LEFT || nChar == VK_RIGHT) && (ctrl || m_bExitOnArrows))) {
    m_nLastChar = nChar;
    GetParent()->SetFocus();
    return;
  }
  CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

// Asking for all keys keeps Tab, Return and Escape from being taken by dialog navigation, so they
// reach OnChar.
UINT CInPlaceEdit::OnGetDlgCode() { return DLGC_WANTALLKEYS; }

void CInPlaceEdit::OnRButtonUp(UINT nFlags, CPoint point) {
  CWnd* parent = GetParent();
  ClientToScreen(&point);
  parent->ScreenToClient(&point);
  // The right click is passed to the grid in the grid's client coordinates, as if made on the
  // cell.
  if (auto* grid = dynamic_cast<CGridCtrl*>(parent)) grid->OnRButtonUp(nFlags, point);
}

// Sends GVN_ENDLABELEDIT to the editor's parent with the text, and the key that ended the edit in
// lParam. The editor is hidden first, so the parent's handler sees the cell without it.
void NotifyEndLabelEdit(HWND editor, int row, int col, const CString& text, UINT lastKey) {
  GV_DISPINFO dispinfo{};
  dispinfo.hdr.hwndFrom = editor;
  dispinfo.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(editor));
  dispinfo.hdr.code = static_cast<UINT>(GVN_ENDLABELEDIT);
  dispinfo.item.mask = GVIF_TEXT | GVIF_PARAM;
  dispinfo.item.row = row;
  dispinfo.item.col = col;
  dispinfo.item.strText = text;
  dispinfo.item.lParam = static_cast<LPARAM>(lastKey);
  HWND owner = ::GetParent(editor);
  ::ShowWindow(editor, SW_HIDE);
  if (owner) ::SendMessage(owner, WM_NOTIFY, dispinfo.hdr.idFrom, reinterpret_cast<LPARAM>(&dispinfo));
}

void CInPlaceEdit::EndEdit() {
  static bool inEnd = false;
  // The static guard is shared by all editors and stops re-entry while focus moves during the
  // notification. A silenced editor, or one whose window is gone, sends nothing.
  if (inEnd || m_bSilent || !::IsWindow(m_hWnd)) return;
  inEnd = true;
  CString str;
  GetWindowText(str);
  HWND self = m_hWnd;
  NotifyEndLabelEdit(self, m_nRow, m_nColumn, str, m_nLastChar);
  inEnd = false;
  // The handler may already have destroyed the window, so WM_CLOSE is sent only if it still
  // exists. Closing deletes this object, so no member may be used after it.
  if (::IsWindow(self)) ::SendMessage(self, WM_CLOSE, 0, 0);
}
