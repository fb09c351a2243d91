// A borderless popup that shows the whole text of a cell whose text is cut off, placed over the cell.
#pragma once

#include "platform/mfc/AfxWin.h"

#define TITLETIP_CLASSNAME "ZTitleTip"

class CTitleTip : public CWnd {
  DECLARE_DYNAMIC(CTitleTip)
 public:
  CTitleTip();
  ~CTitleTip() override;
  using CWnd::Create;
  BOOL Create(CWnd* pParentWnd);
  // Shows the text over rectTitle (parent client coordinates) when it does not fit there; dwOffset is the
  // horizontal text offset, lpHoverRect the area the mouse may move in (rectTitle when NULL).
  void Show(CRect rectTitle, LPCTSTR lpszTitleText, int xoffset = 0, LPRECT lpHoverRect = nullptr,
            const LOGFONT* lpLogFont = nullptr, COLORREF crTextClr = CLR_DEFAULT, COLORREF crBackClr = CLR_DEFAULT);
  void Hide();
  BOOL IsShown() const { return m_hWnd && ::IsWindowVisible(m_hWnd); }
  CString GetShownText() const { return m_strShown; }

 protected:
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 protected:
  void Forward(UINT message, UINT nFlags, CPoint point);
  CWnd* m_pParentWnd = nullptr;
  CRect m_rectTitle{0, 0, 0, 0};
  CRect m_rectHover{0, 0, 0, 0};
  DWORD m_dwLastLButtonDown = static_cast<DWORD>(-1);
  DWORD m_dwDblClickMsecs = 500;
  BOOL m_bCreated = FALSE;
  CString m_strShown;
  CFont m_font;
  COLORREF m_crText = CLR_DEFAULT, m_crBack = CLR_DEFAULT;
};
