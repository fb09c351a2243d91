// The rich-edit control class.
#include "platform/mfc/AfxRich.h"

#include <vector>

IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

BOOL CRichEditCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  // The class is registered before the window is made, and WS_CHILD is always added to the style.
  if (!AfxInitRichEdit2()) return FALSE;
  return CreateEx(0, MSFTEDIT_CLASS, "", dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

CString CRichEditCtrl::GetSelText() const {
  CHARRANGE cr{0, 0};
  GetSel(cr);
  // The buffer holds the selection plus a terminator; for example, 3..7 gives 5 bytes, and an
  // empty or reversed range gives 1.
  std::vector<char> buf(static_cast<size_t>(cr.cpMax > cr.cpMin ? cr.cpMax - cr.cpMin : 0) + 1, 0);
  const LRESULT n = SendMessage(EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(buf.data()));
  // The count the control returns, not the terminator, sets the string's length.
  return CString(buf.data(), static_cast<int>(n < 0 ? 0 : n));
}

int CRichEditCtrl::GetTextRange(int nFirst, int nLast, CString& refString) const {
  // A negative nLast means the end of the text, and an nLast below nFirst gives an empty range.
  if (nLast < 0) nLast = static_cast<int>(GetTextLength());
  if (nLast < nFirst) nLast = nFirst;
  std::vector<char> buf(static_cast<size_t>(nLast - nFirst) + 1, 0);
  TEXTRANGE tr{{nFirst, nLast}, buf.data()};
  const LRESULT n = SendMessage(EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&tr));
  refString = CString(buf.data(), static_cast<int>(n < 0 ? 0 : n));
  return refString.GetLength();
}

CPoint CRichEditCtrl::GetCharPos(long lChar) const {
  POINTL pt{0, 0};
  // EM_POSFROMCHAR takes the point's address in wParam and the character index in lParam.
  SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&pt), lChar);
  return CPoint(pt.x, pt.y);
}

int CRichEditCtrl::CharFromPos(CPoint pt) const {
  POINTL p{pt.x, pt.y};
  return static_cast<int>(SendMessage(EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&p)));
}

IRichEditOle* CRichEditCtrl::GetIRichEditOle() const {
  IRichEditOle* ole = nullptr;
  SendMessage(EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole));
  return ole;
}

DWORD CRichEditCtrl::GetCharFormatOf(WPARAM scope, void* cf, UINT size) const {
  // cbSize is set from the caller's size, so one helper serves each format structure that starts
  // with cbSize.
  static_cast<CHARFORMAT*>(cf)->cbSize = size;
  return static_cast<DWORD>(SendMessage(EM_GETCHARFORMAT, scope, reinterpret_cast<LPARAM>(cf)));
}

BOOL CRichEditCtrl::SetCharFormatOf(WPARAM scope, void* cf, UINT size) {
  static_cast<CHARFORMAT*>(cf)->cbSize = size;
  return static_cast<BOOL>(SendMessage(EM_SETCHARFORMAT, scope, reinterpret_cast<LPARAM>(cf)));
}

DWORD CRichEditCtrl::GetParaFormatOf(void* pf, UINT size) const {
  static_cast<PARAFORMAT*>(pf)->cbSize = size;
  return static_cast<DWORD>(SendMessage(EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(pf)));
}

BOOL CRichEditCtrl::SetParaFormatOf(void* pf, UINT size) {
  static_cast<PARAFORMAT*>(pf)->cbSize = size;
  return static_cast<BOOL>(SendMessage(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(pf)));
}

BOOL AfxInitRichEdit2() { return ui::RegisterRichEditClass(); }
