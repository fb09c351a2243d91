// The desktop backend (platform/gtk), loaded when the host first asks for a window instead of linked, so that
// a calculation maps no GTK and no X11. The calls are those of platform/gtk/desktop.h; until the backend has
// started, the window layer runs headless.
#pragma once

#include <string>

// Loads the backend and starts it on the display the environment names. False, with the reason in *why,
// when its library cannot be loaded or no display can be opened.
bool StartDesktopBackend(std::string* why);
bool DesktopBackendRunning();
// While it runs: one turn of its loop (ui::DesktopIterate); false when WM_QUIT was taken.
bool DesktopBackendIterate(bool mayBlock);
// While it runs: paints of native windows completed so far; 0 before.
unsigned long DesktopBackendPaintCount();
