// The desktop backend's entry points (not yet built: the layer stays headless).
#include "platform/gtk/desktop.h"

#include "platform/ui/uiplat.h"
#include "platform/ui/winui.h"

namespace ui {

bool StartDesktop(std::string* why) {
  if (why) *why = "the desktop backend is not built";
  return false;
}

bool DesktopRunning() { return false; }

bool DesktopIterate(bool) {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) return false;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return true;
}

unsigned long DesktopPaintCount() { return 0; }

int RunMessageLoop() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) return static_cast<int>(msg.wParam);
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return -1;
}

}  // namespace ui
