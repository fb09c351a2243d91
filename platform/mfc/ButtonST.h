// A push button showing a bitmap: the normal image while enabled, the disabled one (given, or a greyed copy
// of the normal image) while disabled. The button keeps its BN_CLICKED behaviour.
#pragma once

#include "platform/mfc/AfxCmn.h"

class CButtonST : public CButton {
  DECLARE_DYNAMIC(CButtonST)
 public:
  CButtonST() = default;
  ~CButtonST() override;

  // Loads the BITMAP resources (disabledId 0: a greyed copy of the normal image) and shows the image that
  // fits the button's state; works before and after the window exists. FALSE when normalId is no bitmap.
  BOOL SetBitmaps(UINT normalId, UINT disabledId = 0);
  HBITMAP GetNormalBitmap() const { return m_hbmNormal; }
  HBITMAP GetDisabledBitmap() const { return m_hbmDisabled; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  void PreSubclassWindow() override;

 private:
  void ShowStateImage();
  void FreeBitmaps();
  HBITMAP m_hbmNormal = nullptr;
  HBITMAP m_hbmDisabled = nullptr;
};
