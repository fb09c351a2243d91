#include "platform/mfc/AfxMsgBox.h"

#include <mutex>
#include <string>

#include "platform/mfc/CString.h"
#include "platform/win/winuser.h"

namespace {

std::mutex& AppNameMutex() {
  static std::mutex m;
  return m;
}

std::string* AppNameSlot() {
  static std::string name;
  return &name;
}

bool& AppNameSet() {
  static bool set = false;
  return set;
}

}  // namespace

LPCTSTR AfxGetAppName() {
  std::lock_guard<std::mutex> lock(AppNameMutex());
  return AppNameSet() ? AppNameSlot()->c_str() : nullptr;
}

void AfxSetAppName(LPCTSTR lpszAppName) {
  std::lock_guard<std::mutex> lock(AppNameMutex());
  AppNameSet() = lpszAppName != nullptr;
  AppNameSlot()->assign(lpszAppName ? lpszAppName : "");
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT /*nIDHelp*/) {
  std::string caption;  // a copy: the name may be replaced while the box is shown
  bool hasCaption;
  {
    std::lock_guard<std::mutex> lock(AppNameMutex());
    hasCaption = AppNameSet();
    caption = *AppNameSlot();
  }
  LPCTSTR lpszCaption = hasCaption ? caption.c_str() : nullptr;
  return ::MessageBox(nullptr, lpszText ? lpszText : "", lpszCaption, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
  CString text;
  text.LoadString(nIDPrompt);
  return AfxMessageBox(text, nType, nIDHelp == static_cast<UINT>(-1) ? nIDPrompt : nIDHelp);
}
