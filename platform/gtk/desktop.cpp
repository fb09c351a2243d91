// The desktop's entry points and its loop: the layer's messages are handled first, then changed windows are
// shown, then the loop waits in GTK's main loop for the next event, the next due timer or nothing (a GLib
// timeout stands for the timer). Headless, the entry points only pump the layer's queue.
#include "platform/gtk/desktop.h"

#include <clocale>
#include <cstdlib>

#include "platform/gtk/gtkdesk.h"
#include "platform/ui/uiplat.h"
#include "platform/ui/winui.h"
#include "platform/win/winplat_msgbox.h"

// Last: its macros (None, KeyPress, Bool) would change names of the headers above.
#include <X11/Xlib.h>

namespace gtkdesk {

namespace {

GtkDesktop* g_desk = nullptr;

bool QuitPending() {
  MSG m;
  return PeekMessage(&m, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
}

gboolean TimerDue(gpointer fired) {
  *static_cast<bool*>(fired) = true;
  return G_SOURCE_REMOVE;
}

// Xlib ends the process when this returns, and the connection is of no use any more.
int OnDisplayLost(Display*) { Lost("the connection to the display was lost"); }

}  // namespace

GtkDesktop& Desk() { return *g_desk; }

void Lost(const std::string& why) {
  winplat::SetMessageBoxPresenter(nullptr);
  ui::DesktopLost(why);
}

// The layer's messages until none is left; a paint of a window the desktop shows renders that window instead
// (with paints false, the pump stops at the first paint: input first, pictures once at the end).
void GtkDesktop::PumpLayer(bool paints) {
  std::set<HWND> rendered;
  for (int guard = 0; guard < 100000; ++guard) {
    MSG m;
    if (!PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE) || m.message == WM_QUIT) break;
    if (m.message == WM_PAINT && !paints) break;
    if (m.message == WM_PAINT && !rendered.count(m.hwnd) && PresentWindowOf(m.hwnd)) {
      rendered.insert(m.hwnd);
      continue;
    }
    skipPoll_ = true;
    ui::PumpMessages(1);
    skipPoll_ = false;
  }
  if (!paints) return;
  Sync();
  PresentDirty();
  ApplyCursor();
}

bool GtkDesktop::Turn(bool mayBlock, const std::function<bool()>* done) {
  PumpLayer(true);
  if (QuitPending()) return false;
  if (done && (*done)()) return true;
  MSG m;
  // One event at a time, each handled by the layer before the next is routed (a press that takes the capture
  // gets the moves and the release that follow it, a key the modifiers held when it was pressed), also the one
  // the wait routed.
  if (mayBlock && !PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) {
    Wait();
    PumpLayer(false);
  }
  for (int n = 0; n < 1000 && g_main_context_pending(nullptr); ++n) {
    g_main_context_iteration(nullptr, FALSE);
    PumpLayer(false);
    if (QuitPending() || (done && (*done)())) break;
  }
  PumpLayer(true);
  return !QuitPending();
}

void GtkDesktop::Wait() {
  Sync();
  PresentDirty();
  ApplyCursor();
  const int timer = ui::MillisecondsToNextTimer();
  if (timer == 0) return;
  bool fired = false;
  const guint source = timer > 0 ? g_timeout_add(static_cast<guint>(timer), TimerDue, &fired) : 0;
  g_main_context_iteration(nullptr, TRUE);
  if (source && !fired) g_source_remove(source);
}

bool GtkDesktop::RunUntil(const std::function<bool()>& done) {
  while (!done()) {
    if (!Turn(true, &done)) return false;
  }
  Sync();
  PresentDirty();
  return true;
}

void GtkDesktop::Beep() { gdk_display_beep(gdk_display_get_default()); }

void GtkDesktop::Poll() {
  // The pump of a long command (a progress dialog's) keeps the windows painted and the desktop answered.
  if (skipPoll_) {
    skipPoll_ = false;
    return;
  }
  if (polling_) return;
  ++polling_;
  Sync();
  PresentDirty();
  for (int n = 0; n < 1000 && g_main_context_pending(nullptr); ++n) g_main_context_iteration(nullptr, FALSE);
  --polling_;
}

}  // namespace gtkdesk

namespace ui {

bool StartDesktop(std::string* why) {
  if (gtkdesk::g_desk) return true;
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    if (why) *why = "no display (DISPLAY is not set)";
    return false;
  }
  // The X11 backend: windows are placed where the layer puts them.
  gdk_set_allowed_backends("x11");
  if (!gtk_init_check(nullptr, nullptr)) {
    if (why) *why = std::string("cannot open display ") + display;
    return false;
  }
  // GTK took the user's locale; numbers are written and read in the C form everywhere (results, files), so
  // a German desktop must not turn "54.02" into "54,02".
  std::setlocale(LC_NUMERIC, "C");
  XSetIOErrorHandler(gtkdesk::OnDisplayLost);
  gtkdesk::g_desk = new gtkdesk::GtkDesktop();
  SetDesktop(gtkdesk::g_desk);
  gtkdesk::InstallFileChooser();
  gtkdesk::InstallMessageBoxes();
  gtkdesk::InstallPrintSpooler();
  return true;
}

bool DesktopRunning() { return gtkdesk::g_desk != nullptr; }

bool DesktopIterate(bool mayBlock) {
  if (!gtkdesk::g_desk) {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return false;
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    return true;
  }
  if (gtkdesk::g_desk->Turn(mayBlock)) return true;
  MSG quit;
  PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
  return false;
}

unsigned long DesktopPaintCount() { return gtkdesk::g_desk ? gtkdesk::g_desk->paints : 0; }

int RunMessageLoop() {
  MSG msg;
  if (!gtkdesk::g_desk) {
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return static_cast<int>(msg.wParam);
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    return -1;
  }
  while (gtkdesk::g_desk->Turn(true)) {
  }
  PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
  return static_cast<int>(msg.wParam);
}

}  // namespace ui

const ui::DesktopEntryPoints* QuvoDesktopEntryPoints() {
  static const ui::DesktopEntryPoints entries{&ui::StartDesktop, &ui::DesktopRunning, &ui::DesktopIterate,
                                              &ui::DesktopPaintCount};
  return &entries;
}
