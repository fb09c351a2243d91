// The desktop seam: what a screen backend adds to ui::Backend (its own loop for the layer's modal loops,
// popup menus, capture, the clipboard shared with other programs) and the layer's state it reads. Without a
// desktop set, the layer stays headless and none of this is called. With one set, the user answers what a
// script would: a modal dialog without a pending modal script, TrackPopupMenu without a pushed choice, a
// combo box's list, and a window's own scroll bars wait in the desktop's loop; scripts still come first.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/ui/uiplat.h"

namespace ui {

class Desktop : public Backend {
 public:
  // Runs the desktop's loop until done() holds (true) or WM_QUIT was taken (false; the quit stays pending).
  virtual bool RunUntil(const std::function<bool()>& done) = 0;
  // Handles the desktop's pending events without waiting (the layer's pump calls it first).
  virtual void Poll() = 0;
  // Shows what changed and waits for the desktop's next event or the next due timer, dispatching none of the
  // layer's messages (a loop of its own takes them).
  virtual void Wait() = 0;
  // Shows a popup menu at a screen point and returns the command chosen (0 for none).
  virtual UINT TrackMenu(HMENU menu, int x, int y, HWND owner) = 0;
  virtual void CaptureChanged(HWND capture) = 0;
  // The clipboard: Pull brings another program's contents into the layer's clipboard (through
  // SetClipboardContents) when the desktop's clipboard changed; Push offers the layer's contents.
  virtual void ClipboardPull() = 0;
  virtual void ClipboardPush(const std::map<UINT, std::string>& formats) = 0;
  // Sounds the desktop's bell (MessageBeep).
  virtual void Beep() = 0;
};
// Sets (or, with nullptr, removes) the desktop; it is the layer's backend meanwhile.
void SetDesktop(Desktop* desktop);
Desktop* GetDesktop();

// The desktop took the windows away from outside: a shown window destroyed by another program or the window
// system, or the connection to the display lost. The backend calls DesktopLost, which removes the desktop
// (the layer is headless from then on, every window still there), runs the hook once so that it can keep what
// the windows hold, and ends the process with the hook's status; without a hook it writes the reason to
// standard error and ends with status 1.
using DesktopLostHook = std::function<int(const std::string& why)>;
void SetDesktopLostHook(DesktopLostHook hook);
[[noreturn]] void DesktopLost(const std::string& why);

// Key messages a desktop posts carry this bit in lParam: their characters come from the desktop's input
// method as WM_CHAR, so TranslateMessage makes none.
constexpr LPARAM kDesktopKeyFlag = 0x10000000;

// For a loop of its own (a drag loop): waits until a message is pending; false when none can come (headless:
// nothing waits) or WM_QUIT is pending.
bool WaitForMessage();

// RenderWindow for a screen of `scale` device pixels per pixel (1 to 4): the picture has scale times the
// window's pixels (the surface's device scale set), the primitives stay in the window's pixels.
Rendering RenderWindowAtScale(HWND hwnd, int scale);

// The layer's state a desktop reads.
int MillisecondsToNextTimer();  // -1 when no timer runs
UINT MouseKeyFlags();           // the MK_ flags of mouse messages from the keyboard state
int CursorResourceId(HCURSOR cursor);  // the IDC_ number (32512 for the arrow), 0 for none
// The deepest visible child of a window under a screen point (the window itself when none is).
HWND ChildAtPoint(HWND top, POINT screen);
// The clipboard's blocks by format (bytes as stored), and replacing them all (not through OpenClipboard).
std::map<UINT, std::string> ClipboardContents();
void SetClipboardContents(const std::map<UINT, std::string>& formats);

}  // namespace ui
