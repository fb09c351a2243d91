// CString members that reach the string resources of the Windows layer.
#include <vector>

#include "platform/mfc/CString.h"
#include "platform/win/winuser.h"

BOOL CString::LoadString(UINT nID) {
  std::vector<char> buf(256);
  for (;;) {
    int n = ::LoadString(nullptr, nID, buf.data(), static_cast<int>(buf.size()));
    if (n <= 0) {
      Empty();
      return FALSE;
    }
    if (static_cast<size_t>(n) < buf.size() - 1) {
      m_str.assign(buf.data(), static_cast<size_t>(n));
      return TRUE;
    }
    buf.resize(buf.size() * 2);  // the text may have been cut: try a larger buffer
  }
}
