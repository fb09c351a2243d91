#include "platform/mfc/AfxMsgBox.h"

#include <string>

#include "platform/mfc/CString.h"
#include "platform/win/winplat_msgbox.h"
#include "platform/win/winuser.h"

// The application's name is the window layer's application title, which its own controls' boxes carry too.
LPCTSTR AfxGetAppName() { return winplat::ApplicationTitle(); }

void AfxSetAppName(LPCTSTR lpszAppName) { winplat::SetApplicationTitle(lpszAppName); }

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT /*nIDHelp*/) {
  std::string caption;  // a copy: the name may be replaced while the box is shown
  const bool hasCaption = winplat::GetApplicationTitle(caption);
  LPCTSTR lpszCaption = hasCaption ? caption.c_str() : nullptr;
  return ::MessageBox(nullptr, lpszText ? lpszText : "", lpszCaption, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
  CString text;
  text.LoadString(nIDPrompt);
  return AfxMessageBox(text, nType, nIDHelp == static_cast<UINT>(-1) ? nIDPrompt : nIDHelp);
}
