#include "host/DesktopBackend.h"

#include "platform/gtk/desktop.h"
#include "platform/win/libloaderapi.h"
#include "platform/win/winplat_modules.h"

namespace {

// The backend's entry points once its library is loaded; it stays loaded until the end.
const ui::DesktopEntryPoints* g_entries = nullptr;

bool Load(std::string* why) {
  if (g_entries) return true;
  const std::string file = std::string("lib") + ui::kDesktopLibrary + ".so";
  HMODULE library = LoadLibrary(ui::kDesktopLibrary);
  if (!library) {
    *why = "cannot load the desktop backend " + file + ": " + winplat::GetLastLoaderMessage();
    return false;
  }
  const auto entries =
      reinterpret_cast<const ui::DesktopEntryPoints* (*)()>(GetProcAddress(library, ui::kDesktopEntryPoints));
  if (!entries) {
    FreeLibrary(library);
    *why = file + " is no desktop backend (it has no " + ui::kDesktopEntryPoints + ")";
    return false;
  }
  g_entries = entries();
  return true;
}

}  // namespace

bool StartDesktopBackend(std::string* why) { return Load(why) && g_entries->startDesktop(why); }

bool DesktopBackendRunning() { return g_entries && g_entries->desktopRunning(); }

bool DesktopBackendIterate(bool mayBlock) { return g_entries->desktopIterate(mayBlock); }

unsigned long DesktopBackendPaintCount() { return g_entries ? g_entries->desktopPaintCount() : 0; }
