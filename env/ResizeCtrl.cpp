#include "env/ResizeCtrl.h"

namespace {

// The offset of an edge: p / -100 * S in single precision, truncated toward zero.
int Offset(int share, int size) {
  return static_cast<int>(static_cast<float>(share) / -100.0f * static_cast<float>(size));
}

bool RelativeRect(HWND reference, HWND child, RECT& out) {
  if (!::IsWindow(reference) || !::IsWindow(child)) return false;
  RECT ref, r;
  ::GetWindowRect(reference, &ref);
  ::GetWindowRect(child, &r);
  ::OffsetRect(&r, -ref.left, -ref.top);
  out = r;
  return true;
}

}  // namespace

void CResizeCtrl::Add(HWND wnd, int shareX, int shareY, int shareWidth, int shareHeight, int baseLeft, int baseTop,
                      int baseRight, int baseBottom) {
  m_controls.Add(wnd);
  m_baseLeft.Add(baseLeft);
  m_baseTop.Add(baseTop);
  m_baseRight.Add(baseRight);
  m_baseBottom.Add(baseBottom);
  m_shareX.Add(shareX);
  m_shareY.Add(shareY);
  m_shareWidth.Add(shareWidth);
  m_shareHeight.Add(shareHeight);
}

void CResizeCtrl::Resize(const RECT& client) {
  const int w = client.right - client.left;
  const int h = client.bottom - client.top;
  if (w <= 0 || h <= 0) return;
  for (INT_PTR i = 0; i < m_controls.GetSize(); ++i) {
    const int x = m_baseLeft[i] + client.left - Offset(m_shareX[i], w);
    const int y = m_baseTop[i] + client.top - Offset(m_shareY[i], h);
    const int width = m_baseRight[i] - Offset(m_shareWidth[i], w) - x;
    const int height = m_baseBottom[i] - Offset(m_shareHeight[i], h) - y;
    ::SetWindowPos(m_controls[i], nullptr, x, y, width, height, SWP_NOZORDER);
  }
}

int CResizeCtrl::GetEntry(HWND wnd, int& shareX, int& shareY, int& shareWidth, int& shareHeight, int& baseLeft,
                          int& baseTop, int& baseRight, int& baseBottom) const {
  int n = 0;
  for (INT_PTR i = 0; i < m_controls.GetSize(); ++i) {
    if (m_controls[i] != wnd) continue;
    ++n;
    shareX = m_shareX[i];
    shareY = m_shareY[i];
    shareWidth = m_shareWidth[i];
    shareHeight = m_shareHeight[i];
    baseLeft = m_baseLeft[i];
    baseTop = m_baseTop[i];
    baseRight = m_baseRight[i];
    baseBottom = m_baseBottom[i];
  }
  return n;
}

int CResizeCtrl::SetEntry(HWND wnd, int shareX, int shareY, int shareWidth, int shareHeight, int baseLeft,
                          int baseTop, int baseRight, int baseBottom) {
  int n = 0;
  for (INT_PTR i = 0; i < m_controls.GetSize(); ++i) {
    if (m_controls[i] != wnd) continue;
    ++n;
    m_shareX[i] = shareX;
    m_shareY[i] = shareY;
    m_shareWidth[i] = shareWidth;
    m_shareHeight[i] = shareHeight;
    m_baseLeft[i] = baseLeft;
    m_baseTop[i] = baseTop;
    m_baseRight[i] = baseRight;
    m_baseBottom[i] = baseBottom;
  }
  return n;
}

BOOL GetRelativeRect(HWND reference, HWND child, RECT* rect) {
  RECT r;
  if (!RelativeRect(reference, child, r)) return FALSE;
  if (rect) *rect = r;
  return TRUE;
}

void GetRelativeLeftTop(HWND reference, HWND child, int& left, int& top) {
  RECT r{0, 0, 0, 0};
  RelativeRect(reference, child, r);
  left = r.left;
  top = r.top;
}

int GetRelativeWidth(HWND reference, HWND child) {
  RECT r{0, 0, 0, 0};
  RelativeRect(reference, child, r);
  return r.right - r.left;
}

int GetRelativeHeight(HWND reference, HWND child) {
  RECT r{0, 0, 0, 0};
  RelativeRect(reference, child, r);
  return r.bottom - r.top;
}

BOOL HasParentAndGrandparent(HWND dialog, int controlId) {
  HWND control = ::GetDlgItem(dialog, controlId);
  HWND parent = control ? ::GetParent(control) : nullptr;
  return parent && ::IsWindow(parent) && ::GetParent(parent) && ::IsWindow(::GetParent(parent));
}
