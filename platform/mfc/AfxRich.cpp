// The rich-edit control class.
#include "platform/mfc/AfxRich.h"

IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

BOOL CRichEditCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  if (!AfxInitRichEdit2()) return FALSE;
  return CreateEx(0, RICHEDIT_CLASS, "", dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

BOOL AfxInitRichEdit2() { return ui::RegisterRichEditClass(); }
