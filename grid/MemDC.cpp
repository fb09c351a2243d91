#include "grid/MemDC.h"

CMemDC::CMemDC(CDC* pDC) : m_pDC(pDC) {
  if (!pDC || !pDC->GetSafeHdc()) return;
  pDC->GetClipBox(&m_rect);
  if (!pDC->IsPrinting() && m_rect.Width() > 0 && m_rect.Height() > 0 && CreateCompatibleDC(pDC) &&
      m_bitmap.CreateCompatibleBitmap(pDC, m_rect.Width(), m_rect.Height())) {
    m_oldBitmap = SelectObject(&m_bitmap);
    SetWindowOrg(m_rect.left, m_rect.top);
    FillSolidRect(&m_rect, pDC->GetBkColor());
    m_bMemDC = true;
    return;
  }
  if (GetSafeHdc()) DeleteDC();
  // Printing, or no memory for the bitmap: draw into the given DC.
  m_hDC = pDC->GetSafeHdc();
  m_hAttribDC = pDC->m_hAttribDC;
}

CMemDC::~CMemDC() {
  if (m_bMemDC) {
    m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top, SRCCOPY);
    SelectObject(m_oldBitmap);
  } else {
    // The handle belongs to the given DC.
    m_hDC = nullptr;
    m_hAttribDC = nullptr;
  }
}
