// An off-screen device context for flicker-free painting: drawing goes into a bitmap of the paint DC's clip
// box, which is copied to the paint DC in one piece when the object goes away. On a printer DC it draws
// straight into that DC.
#pragma once

#include "platform/mfc/AfxWin.h"

class CMemDC : public CDC {
 public:
  explicit CMemDC(CDC* pDC);
  ~CMemDC() override;
  CMemDC(const CMemDC&) = delete;
  CMemDC& operator=(const CMemDC&) = delete;
  // Whether drawing goes into the off-screen bitmap.
  bool IsOffScreen() const { return m_bMemDC; }
  const CRect& GetRect() const { return m_rect; }

 private:
  CDC* m_pDC;
  CBitmap m_bitmap;
  CBitmap* m_oldBitmap = nullptr;
  CRect m_rect{0, 0, 0, 0};
  bool m_bMemDC = false;
};
