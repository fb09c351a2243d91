// The title tip of the grid.
#include "grid/TitleTip.h"

IMPLEMENT_DYNAMIC(CTitleTip, CWnd)

BEGIN_MESSAGE_MAP(CTitleTip, CWnd)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_PAINT()
END_MESSAGE_MAP()

CTitleTip::CTitleTip() {
  WNDCLASS wc{};
  if (!::GetClassInfo(AfxGetInstanceHandle(), TITLETIP_CLASSNAME, &wc)) {
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_INFOBK + 1);
    wc.lpszClassName = TITLETIP_CLASSNAME;
    ::RegisterClass(&wc);
  }
  m_dwDblClickMsecs = ::GetDoubleClickTime();
}

CTitleTip::~CTitleTip() {
  if (::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CTitleTip::Create(CWnd* pParentWnd) {
  if (m_bCreated && ::IsWindow(m_hWnd)) return TRUE;
  m_pParentWnd = pParentWnd;
  m_bCreated = CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, TITLETIP_CLASSNAME, nullptr, WS_POPUP | WS_BORDER,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr);
  return m_bCreated;
}

void CTitleTip::Show(CRect rectTitle, LPCTSTR lpszTitleText, int xoffset, LPRECT lpHoverRect,
                     const LOGFONT* lpLogFont, COLORREF crTextClr, COLORREF crBackClr) {
  if (!m_pParentWnd || !::IsWindow(m_pParentWnd->GetSafeHwnd())) return;
  if (!::IsWindow(m_hWnd) && !Create(m_pParentWnd)) return;
  if (rectTitle.IsRectEmpty() || IsShown()) return;
  m_rectHover = lpHoverRect ? CRect(*lpHoverRect) : rectTitle;
  m_rectHover.right++;
  m_rectHover.bottom++;
  m_pParentWnd->ClientToScreen(&m_rectHover);
  ScreenToClient(&m_rectHover);
  if (!::GetFocus()) return;
  m_rectTitle = CRect(-xoffset - 1, -1, rectTitle.Width() - xoffset, rectTitle.Height() + 1);
  m_pParentWnd->ClientToScreen(&rectTitle);
  CString text = CString(" ") + (lpszTitleText ? lpszTitleText : "") + " ";
  CClientDC dc(this);
  m_font.DeleteObject();
  CFont* font = m_pParentWnd->GetFont();
  if (lpLogFont && m_font.CreateFontIndirect(lpLogFont)) font = &m_font;
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  CSize size = dc.GetTextExtent(text);
  TEXTMETRIC tm{};
  dc.GetTextMetrics(&tm);
  if (old) dc.SelectObject(old);
  int overhang = tm.tmOverhang;
  int left = rectTitle.left + xoffset;
  if (rectTitle.right - xoffset >= left + size.cx + overhang + xoffset) return;  // the text fits
  m_strShown = text;
  m_crText = crTextClr;
  m_crBack = crBackClr;
  ::SetWindowPos(m_hWnd, HWND_TOP, left, rectTitle.top, xoffset + size.cx + overhang, rectTitle.Height(),
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
  SetCapture();
}

void CTitleTip::Hide() {
  if (!::IsWindow(m_hWnd)) return;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  ShowWindow(SW_HIDE);
}

void CTitleTip::OnPaint() {
  CPaintDC dc(this);
  CRect rect;
  GetClientRect(&rect);
  if (m_crBack != CLR_DEFAULT) dc.FillSolidRect(&rect, m_crBack);
  if (m_crText != CLR_DEFAULT) dc.SetTextColor(m_crText);
  dc.SetBkMode(TRANSPARENT);
  CFont* font = m_font.GetSafeHandle() ? &m_font : (m_pParentWnd ? m_pParentWnd->GetFont() : nullptr);
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  dc.TextOut(0, 0, m_strShown);
  if (old) dc.SelectObject(old);
}

void CTitleTip::Forward(UINT message, UINT nFlags, CPoint point) {
  ClientToScreen(&point);
  Hide();
  HWND target = ::WindowFromPoint(point);
  if (!target || target == m_hWnd) target = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr;
  if (!target) return;
  CPoint client = point;
  ::ScreenToClient(target, &client);
  ::PostMessage(target, message, nFlags, MAKELPARAM(client.x, client.y));
}

void CTitleTip::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_rectTitle.PtInRect(point)) return;
  Forward(WM_MOUSEMOVE, nFlags, point);
}

void CTitleTip::OnLButtonDown(UINT nFlags, CPoint point) {
  DWORD now = ::GetTickCount();
  bool dbl = m_dwLastLButtonDown != static_cast<DWORD>(-1) && now - m_dwLastLButtonDown <= m_dwDblClickMsecs;
  m_dwLastLButtonDown = now;
  Forward(dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, nFlags, point);
}

void CTitleTip::OnLButtonDblClk(UINT nFlags, CPoint point) { Forward(WM_LBUTTONDBLCLK, nFlags, point); }
