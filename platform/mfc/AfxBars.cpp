// Control bars: layout through WM_SIZEPARENT, forwarding to the owner, and the toolbar over its control.
#include "platform/mfc/AfxBars.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CToolBarCtrl, CWnd)
IMPLEMENT_DYNAMIC(CControlBar, CWnd)
IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

// ---- CToolBarCtrl ----

BOOL CToolBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  if (!CWnd::Create(TOOLBARCLASSNAME, nullptr, dwStyle, rect, pParentWnd, nID)) return FALSE;
  SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
  return TRUE;
}

int CToolBarCtrl::AddBitmap(int nNumButtons, UINT nBitmapID) {
  TBADDBITMAP ab{AfxGetInstanceHandle(), nBitmapID};
  if (!ab.hInst) ab.hInst = reinterpret_cast<HINSTANCE>(1);  // a resource id, not a bitmap handle
  return static_cast<int>(SendMessage(TB_ADDBITMAP, static_cast<WPARAM>(nNumButtons), reinterpret_cast<LPARAM>(&ab)));
}

int CToolBarCtrl::AddBitmap(int nNumButtons, CBitmap* pBitmap) {
  TBADDBITMAP ab{nullptr, reinterpret_cast<UINT_PTR>(pBitmap ? pBitmap->m_hObject : nullptr)};
  return static_cast<int>(SendMessage(TB_ADDBITMAP, static_cast<WPARAM>(nNumButtons), reinterpret_cast<LPARAM>(&ab)));
}

CSize CToolBarCtrl::GetButtonSize() const {
  const LRESULT r = SendMessage(TB_GETBUTTONSIZE);
  return CSize(LOWORD(r), HIWORD(r));
}

// ---- CControlBar ----

void CControlBar::SetBarStyle(DWORD dwStyle) {
  m_dwStyle = dwStyle;
  if (!m_hWnd) return;
  // The toolbar control shows tooltips while its style says so.
  if (IsKindOf(RUNTIME_CLASS(CToolBar)))
    ModifyStyle(dwStyle & CBRS_TOOLTIPS ? 0 : TBSTYLE_TOOLTIPS, dwStyle & CBRS_TOOLTIPS ? TBSTYLE_TOOLTIPS : 0);
}

void CControlBar::SetOwner(CWnd* pOwnerWnd) {
  m_hWndOwner = AfxHwndOf(pOwnerWnd);
  // The toolbar control sends its clicks to the owner.
  if (m_hWnd && IsKindOf(RUNTIME_CLASS(CToolBar))) SendMessage(TB_SETPARENT, reinterpret_cast<WPARAM>(GetOwner()->m_hWnd));
}

CWnd* CControlBar::GetOwner() const {
  if (m_hWndOwner && ::IsWindow(m_hWndOwner)) return CWnd::FromHandle(m_hWndOwner);
  return GetParent();
}

void CControlBar::SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom) {
  m_cxLeftBorder = cxLeft;
  m_cyTopBorder = cyTop;
  m_cxRightBorder = cxRight;
  m_cyBottomBorder = cyBottom;
}

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  CSize size;
  size.cx = bStretch && bHorz ? 32767 : m_cxLeftBorder + m_cxRightBorder;
  size.cy = bStretch && !bHorz ? 32767 : m_cyTopBorder + m_cyBottomBorder;
  return size;
}

LRESULT CControlBar::OnSizeParent(AFX_SIZEPARENTPARAMS* p) {
  const DWORD align = m_dwStyle & CBRS_ALIGN_ANY;
  if (!p || !align || !(GetStyle() & WS_VISIBLE)) return 0;
  const BOOL horz = (align & CBRS_ORIENT_HORZ) != 0;
  CSize size = CalcFixedLayout(p->bStretch, horz);
  CRect bar = p->rect;
  if (horz) {
    size.cx = std::min<LONG>(size.cx, bar.Width());
    size.cy = std::min<LONG>(size.cy, bar.Height());
    if (align & CBRS_ALIGN_TOP) {
      bar.bottom = bar.top + size.cy;
      p->rect.top += size.cy;
    } else {
      bar.top = bar.bottom - size.cy;
      p->rect.bottom -= size.cy;
    }
    bar.right = bar.left + size.cx;
    p->sizeTotal.cy += size.cy;
    p->sizeTotal.cx = std::max(p->sizeTotal.cx, size.cx);
  } else {
    size.cx = std::min<LONG>(size.cx, bar.Width());
    size.cy = std::min<LONG>(size.cy, bar.Height());
    if (align & CBRS_ALIGN_LEFT) {
      bar.right = bar.left + size.cx;
      p->rect.left += size.cx;
    } else {
      bar.left = bar.right - size.cx;
      p->rect.right -= size.cx;
    }
    bar.bottom = bar.top + size.cy;
    p->sizeTotal.cx += size.cx;
    p->sizeTotal.cy = std::max(p->sizeTotal.cy, size.cy);
  }
  if (p->hDWP) MoveWindow(&bar);
  return 0;
}

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZEPARENT: return OnSizeParent(reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam));
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
      LRESULT r = 0;
      if (OnWndMsg(message, wParam, lParam, &r)) return r;
      CWnd* owner = GetOwner();
      if (owner && owner->m_hWnd != m_hWnd) return owner->SendMessage(message, wParam, lParam);
      return DefWindowProc(message, wParam, lParam);
    }
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// ---- Layout of the bars in their parent ----

void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag, LPRECT lpRectParam,
                          LPCRECT lpRectClient, BOOL bStretch) {
  if (!m_hWnd) return;
  AFX_SIZEPARENTPARAMS layout;
  layout.bStretch = bStretch;
  static char moveBars;  // any non-null hDWP tells the bars to move
  layout.hDWP = (nFlag & reposQuery) ? nullptr : &moveBars;
  if (lpRectClient) layout.rect = *lpRectClient;
  else ::GetClientRect(m_hWnd, &layout.rect);
  HWND leftOver = nullptr;
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    const UINT id = static_cast<UINT>(::GetDlgCtrlID(child));
    if (id == nIDLeftOver) leftOver = child;
    else if (id >= nIDFirst && id <= nIDLast) ::SendMessage(child, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
  }
  if (nFlag & reposQuery) {
    if (!lpRectParam) return;
    if (bStretch) *lpRectParam = layout.rect;
    else *lpRectParam = RECT{0, 0, layout.sizeTotal.cx, layout.sizeTotal.cy};
    return;
  }
  if (!nIDLeftOver || !leftOver) return;
  RECT r = layout.rect;
  if ((nFlag & reposExtra) && lpRectParam) {
    r.left += lpRectParam->left;
    r.top += lpRectParam->top;
    r.right -= lpRectParam->right;
    r.bottom -= lpRectParam->bottom;
  }
  ::MoveWindow(leftOver, r.left, r.top, std::max<LONG>(0, r.right - r.left), std::max<LONG>(0, r.bottom - r.top), TRUE);
}

// ---- CToolBar ----

CToolBar::~CToolBar() {
  m_ctrl.m_hWnd = nullptr;
  if (m_hbmImages) ::DeleteObject(m_hbmImages);
}

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  return CreateEx(pParentWnd, 0, dwStyle, CRect(0, 0, 0, 0), nID);
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders, UINT nID) {
  SetBorders(rcBorders.left, rcBorders.top, rcBorders.right, rcBorders.bottom);
  m_dwStyle = dwStyle & CBRS_ALL;
  DWORD wndStyle = (dwStyle & ~static_cast<DWORD>(CBRS_ALL)) | (dwCtrlStyle & 0xFFFF) | WS_CHILD;
  if (m_dwStyle & CBRS_TOOLTIPS) wndStyle |= TBSTYLE_TOOLTIPS;
  if (!CWnd::Create(TOOLBARCLASSNAME, nullptr, wndStyle, CRect(0, 0, 0, 0), pParentWnd, nID)) return FALSE;
  SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
  SetSizes(m_sizeButton, m_sizeImage);
  return TRUE;
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage) {
  m_sizeButton = sizeButton;
  m_sizeImage = sizeImage;
  if (!m_hWnd) return;
  SendMessage(TB_SETBITMAPSIZE, 0, MAKELONG(sizeImage.cx, sizeImage.cy));
  SendMessage(TB_SETBUTTONSIZE, 0, MAKELONG(sizeButton.cx, sizeButton.cy));
  Invalidate();
}

BOOL CToolBar::LoadToolBar(UINT nIDResource) {
  const ui::ToolbarTemplate* t = ui::FindToolbarTemplate(static_cast<int>(nIDResource));
  if (!t || !m_hWnd) return FALSE;
  const std::vector<UINT> ids = t->buttons;  // the template may be replaced while we work
  SendMessage(TB_SETIMAGELIST, 0, 0);  // the images of an earlier load would keep their size
  SetSizes(CSize(t->buttonWidth + 7, t->buttonHeight + 7), CSize(t->buttonWidth, t->buttonHeight));
  if (!SetButtons(ids.data(), static_cast<int>(ids.size()))) return FALSE;
  return LoadBitmap(nIDResource);
}

BOOL CToolBar::LoadBitmap(UINT nIDResource) {
  HBITMAP bmp = ::LoadBitmap(nullptr, MAKEINTRESOURCE(nIDResource));
  if (!bmp || !m_hWnd) {
    if (bmp) ::DeleteObject(bmp);
    return FALSE;
  }
  BITMAP bm{};
  ::GetObject(bmp, sizeof(bm), &bm);
  SendMessage(TB_SETIMAGELIST, 0, 0);  // drops the images of an earlier bitmap
  TBADDBITMAP ab{nullptr, reinterpret_cast<UINT_PTR>(bmp)};
  const int count = m_sizeImage.cx > 0 ? bm.bmWidth / m_sizeImage.cx : 0;
  if (SendMessage(TB_ADDBITMAP, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(&ab)) < 0) {
    ::DeleteObject(bmp);
    return FALSE;
  }
  if (m_hbmImages) ::DeleteObject(m_hbmImages);
  m_hbmImages = bmp;
  Invalidate();
  return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount) {
  if (!m_hWnd || nIDCount < 0) return FALSE;
  while (SendMessage(TB_BUTTONCOUNT) > 0) SendMessage(TB_DELETEBUTTON, 0);
  if (nIDCount == 0) return TRUE;
  std::vector<TBBUTTON> buttons(static_cast<size_t>(nIDCount));
  int image = 0;
  for (int i = 0; i < nIDCount; ++i) {
    TBBUTTON& b = buttons[static_cast<size_t>(i)];
    b.fsState = TBSTATE_ENABLED;
    b.idCommand = lpIDArray ? static_cast<int>(lpIDArray[i]) : 0;
    if (b.idCommand == ID_SEPARATOR) {
      b.fsStyle = TBSTYLE_SEP;
      b.iBitmap = 0;
    } else {
      b.fsStyle = TBSTYLE_BUTTON;
      b.iBitmap = image++;
    }
  }
  return SendMessage(TB_ADDBUTTONS, static_cast<WPARAM>(nIDCount), reinterpret_cast<LPARAM>(buttons.data())) != 0;
}

int CToolBar::GetCount() const { return m_hWnd ? static_cast<int>(SendMessage(TB_BUTTONCOUNT)) : 0; }

int CToolBar::CommandToIndex(UINT nIDFind) const {
  return m_hWnd ? static_cast<int>(SendMessage(TB_COMMANDTOINDEX, nIDFind)) : -1;
}

UINT CToolBar::GetItemID(int nIndex) const {
  TBBUTTON b{};
  if (!m_hWnd || !SendMessage(TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&b))) return 0;
  return static_cast<UINT>(b.idCommand);
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const {
  if (!lpRect) return;
  *lpRect = RECT{};
  if (m_hWnd) SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect));
}

UINT CToolBar::GetButtonStyle(int nIndex) const {
  TBBUTTON b{};
  if (!m_hWnd || !SendMessage(TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&b))) return 0;
  return static_cast<UINT>(MAKELONG(b.fsStyle, b.fsState)) ^ TBBS_DISABLED;
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle) {
  UINT id = 0, old = 0;
  int image = 0;
  GetButtonInfo(nIndex, id, old, image);
  SetButtonInfo(nIndex, id, nStyle, image);
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const {
  TBBUTTON b{};
  if (!m_hWnd || !SendMessage(TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&b))) {
    nID = 0;
    nStyle = 0;
    iImage = 0;
    return;
  }
  nID = static_cast<UINT>(b.idCommand);
  nStyle = static_cast<UINT>(MAKELONG(b.fsStyle, b.fsState)) ^ TBBS_DISABLED;
  iImage = b.iBitmap;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage) {
  if (!m_hWnd || nIndex < 0 || nIndex >= GetCount()) return;
  TBBUTTONINFO info{};
  info.cbSize = sizeof(info);
  info.dwMask = TBIF_BYINDEX | TBIF_COMMAND | TBIF_STYLE | TBIF_STATE | TBIF_IMAGE | TBIF_SIZE;
  const UINT flipped = nStyle ^ TBBS_DISABLED;
  info.idCommand = static_cast<int>(nID);
  info.fsStyle = static_cast<BYTE>(LOWORD(flipped));
  info.fsState = static_cast<BYTE>(HIWORD(flipped));
  // A separator's image is its width.
  const bool sep = (info.fsStyle & TBSTYLE_SEP) != 0;
  info.iImage = sep ? 0 : iImage;
  info.cx = static_cast<WORD>(sep ? std::max(iImage, 0) : 0);
  SendMessage(TB_SETBUTTONINFO, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&info));
}

CToolBarCtrl& CToolBar::GetToolBarCtrl() const {
  m_ctrl.m_hWnd = m_hWnd;
  return m_ctrl;
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  CSize size = CControlBar::CalcFixedLayout(bStretch, bHorz);
  SIZE natural{0, 0};
  if (m_hWnd) SendMessage(TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&natural));
  if (bHorz) {
    if (!bStretch) size.cx += natural.cx;
    size.cy += std::max<LONG>(natural.cy, m_sizeButton.cy);
  } else {
    size.cx += std::max<LONG>(natural.cx, m_sizeButton.cx);
    if (!bStretch) size.cy += natural.cy;
  }
  return size;
}
