#include "platform/mfc/CRect.h"

#include <algorithm>

BOOL CRect::IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2) {
  RECT a = *lpRect1, b = *lpRect2;  // copies: either may be this rectangle
  RECT r = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
  if (a.left >= a.right || a.top >= a.bottom || b.left >= b.right || b.top >= b.bottom || r.left >= r.right ||
      r.top >= r.bottom) {
    SetRectEmpty();
    return FALSE;
  }
  CopyRect(&r);
  return TRUE;
}

BOOL CRect::UnionRect(LPCRECT lpRect1, LPCRECT lpRect2) {
  CRect a(lpRect1), b(lpRect2);
  if (a.IsRectEmpty()) {
    if (b.IsRectEmpty()) {
      SetRectEmpty();
      return FALSE;
    }
    CopyRect(&b);
    return TRUE;
  }
  if (b.IsRectEmpty()) {
    CopyRect(&a);
    return TRUE;
  }
  SetRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom));
  return TRUE;
}

BOOL CRect::SubtractRect(LPCRECT lpRectSrc1, LPCRECT lpRectSrc2) {
  CRect src(lpRectSrc1), cut;
  if (src.IsRectEmpty()) {
    SetRectEmpty();
    return FALSE;
  }
  if (!cut.IntersectRect(&src, lpRectSrc2)) {
    CopyRect(&src);
    return TRUE;
  }
  // Only a cut that spans the full width or height leaves a rectangle.
  if (cut.left == src.left && cut.right == src.right) {
    if (cut.top == src.top) {
      src.top = cut.bottom;
    } else if (cut.bottom == src.bottom) {
      src.bottom = cut.top;
    }
  } else if (cut.top == src.top && cut.bottom == src.bottom) {
    if (cut.left == src.left) {
      src.left = cut.right;
    } else if (cut.right == src.right) {
      src.right = cut.left;
    }
  }
  if (src.IsRectEmpty()) {
    SetRectEmpty();
    return FALSE;
  }
  CopyRect(&src);
  return TRUE;
}
