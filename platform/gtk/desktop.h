// The desktop: the screen backend of the window layer, chosen at run time. The layer runs headless until
// StartDesktop succeeds; module code never asks which backend runs.
#pragma once

#include <string>

namespace ui {

// Starts the GTK backend on the display the environment names. False, with the reason in *why, when no
// display can be opened; the layer then stays headless.
bool StartDesktop(std::string* why);
bool DesktopRunning();
// Runs the message loop until WM_QUIT and returns its exit code (the PostQuitMessage code). Headless: handles
// what is pending and returns the code of a WM_QUIT taken meanwhile, or -1 when none came.
int RunMessageLoop();
// One turn of the loop: handles what is pending (and, when mayBlock, waits for the next event first); false
// when WM_QUIT was taken.
bool DesktopIterate(bool mayBlock);
// Paints of native windows completed so far (a picture shown on screen counts once).
unsigned long DesktopPaintCount();

// The entry points above for a program that loads this library when a window is asked for, instead of
// linking it (the host: a calculation maps no GTK and no X11); it looks up kDesktopEntryPoints.
struct DesktopEntryPoints {
  bool (*startDesktop)(std::string* why);
  bool (*desktopRunning)();
  bool (*desktopIterate)(bool mayBlock);
  unsigned long (*desktopPaintCount)();
};
constexpr const char kDesktopLibrary[] = "platform_gtk";  // libplatform_gtk.so
constexpr const char kDesktopEntryPoints[] = "QuvoDesktopEntryPoints";

}  // namespace ui

extern "C" const ui::DesktopEntryPoints* QuvoDesktopEntryPoints();
