// The bitmap push button: the image that fits the enabled state, swapped when the state changes.
#include "platform/mfc/ButtonST.h"

IMPLEMENT_DYNAMIC(CButtonST, CButton)

CButtonST::~CButtonST() {
  // The window may still show the images: take them off before they go.
  if (m_hWnd && ::IsWindow(m_hWnd)) SendMessage(BM_SETIMAGE, IMAGE_BITMAP, 0);
  FreeBitmaps();
}

void CButtonST::FreeBitmaps() {
  if (m_hbmDisabled && m_hbmDisabled != m_hbmNormal) ::DeleteObject(m_hbmDisabled);
  if (m_hbmNormal) ::DeleteObject(m_hbmNormal);
  m_hbmNormal = m_hbmDisabled = nullptr;
}

BOOL CButtonST::SetBitmaps(UINT normalId, UINT disabledId) {
  HBITMAP normal = ::LoadBitmap(nullptr, MAKEINTRESOURCE(normalId));
  if (!normal) return FALSE;
  HBITMAP disabled = disabledId ? ::LoadBitmap(nullptr, MAKEINTRESOURCE(disabledId)) : nullptr;
  if (m_hWnd && ::IsWindow(m_hWnd)) SendMessage(BM_SETIMAGE, IMAGE_BITMAP, 0);
  FreeBitmaps();
  m_hbmNormal = normal;
  m_hbmDisabled = disabled ? disabled : normal;
  ShowStateImage();
  return TRUE;
}

void CButtonST::ShowStateImage() {
  if (!m_hWnd || !m_hbmNormal) return;
  if (!(GetStyle() & BS_BITMAP)) ModifyStyle(0, BS_BITMAP);
  HBITMAP want = IsWindowEnabled() ? m_hbmNormal : m_hbmDisabled;
  if (reinterpret_cast<HBITMAP>(SendMessage(BM_GETIMAGE, IMAGE_BITMAP)) != want)
    SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(want));
}

void CButtonST::PreSubclassWindow() {
  CButton::PreSubclassWindow();
  ShowStateImage();
}

LRESULT CButtonST::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ENABLE) {
    // The state has changed when WM_ENABLE arrives: show its image before the repaint.
    ShowStateImage();
  }
  return CButton::WindowProc(message, wParam, lParam);
}
