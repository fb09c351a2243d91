// The GTK desktop's parts inside the library: the loop (desktop.cpp), native windows showing the layer's
// pictures (nativewindow.cpp), input (input.cpp, keys.cpp), and the services (clipboard.cpp, popupmenu.cpp,
// filechooser.cpp, messagebox.cpp).
#pragma once

#include <gtk/gtk.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/ui/uidesktop.h"

namespace gtkdesk {

// A top-level window of the layer shown as a GTK window. A window with a caption shows its client area under
// the desktop's own title bar; a popup shows its whole window.
struct Native {
  HWND hwnd = nullptr;
  GtkWidget* window = nullptr;
  GtkWidget* area = nullptr;
  GtkIMContext* im = nullptr;
  bool decorated = false;
  bool shown = false;
  bool dirty = true;
  RECT applied{};  // the content's screen rectangle last given to or taken from the desktop
  std::string title;
  std::shared_ptr<void> picture;  // the last rendering (a cairo surface of the whole window)
  POINT pictureOffset{0, 0};      // where the content starts in the picture
};

class GtkDesktop : public ui::Desktop {
 public:
  // Backend and desktop seam.
  void WindowChanged(HWND topLevel) override;
  bool RunUntil(const std::function<bool()>& done) override;
  void Poll() override;
  void Wait() override;
  UINT TrackMenu(HMENU menu, int x, int y, HWND owner) override;
  void CaptureChanged(HWND capture) override;
  void ClipboardPull() override;
  void ClipboardPush(const std::map<UINT, std::string>& formats) override;
  void Beep() override;

  // One turn of the loop; false when WM_QUIT is pending.
  bool Turn(bool mayBlock, const std::function<bool()>* done = nullptr);
  void PumpLayer(bool paints);
  unsigned long paints = 0;

  // Native windows (nativewindow.cpp).
  Native* Find(HWND h);
  Native* FindByWidget(GtkWidget* w);
  void Sync();                // creates, shows, hides, moves and drops native windows for the changed ones
  bool PresentWindowOf(HWND h);  // renders the native window holding h now; false when none holds it
  void PresentDirty();
  void ApplyCursor();
  POINT ContentOrigin(const Native& n) const { return POINT{n.applied.left, n.applied.top}; }

  // Input (input.cpp).
  void Connect(Native& n);
  // The last press or release of a key or mouse button: a popup menu it opens is popped up with it.
  void KeepTrigger(const GdkEvent* e);
  const GdkEvent* Trigger() const { return trigger_; }

 private:
  void Create(HWND h);
  void Drop(HWND h);
  std::map<HWND, std::unique_ptr<Native>> natives_;
  std::set<HWND> changed_;
  HWND lastActive_ = nullptr;
  int rendering_ = 0;
  int appliedCursor_ = -1;
  bool skipPoll_ = false;
  int polling_ = 0;
  GdkEvent* trigger_ = nullptr;
  friend struct Input;
};

GtkDesktop& Desk();

// The desktop took the windows away (a window destroyed from outside, the display's connection lost): its
// services are dropped and the layer ends the process (ui::DesktopLost).
[[noreturn]] void Lost(const std::string& why);

// Keys (keys.cpp): the virtual key of a key event (0 for none) and the WM_CHAR a key gives that the input
// method does not (Return, Backspace, Tab, Escape, Ctrl+letter), -1 for none.
UINT VirtualKeyOf(const GdkEventKey* e);
int ControlCharOf(UINT vk, bool ctrl);

// The services, installed by StartDesktop.
void InstallFileChooser();
void InstallMessageBoxes();
void InstallPrintSpooler();

}  // namespace gtkdesk
