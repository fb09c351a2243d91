// The module's application object and its load sequence: the process-wide objects built in a fixed order
// when the module library is loaded and destroyed in reverse when it is unloaded.
#pragma once

#include "platform/mfc/CString.h"

class CDlgQuvoApp {
 public:
  // Loads the rich-edit library ("MSFTEDIT.DLL", which registers the control's window classes); when it is
  // missing, says "Could not load the RichControl Dll." with a warning icon and goes on. The library stays
  // loaded for the life of the process.
  CDlgQuvoApp();
  ~CDlgQuvoApp() = default;
  CDlgQuvoApp(const CDlgQuvoApp&) = delete;
  CDlgQuvoApp& operator=(const CDlgQuvoApp&) = delete;
};

// The application's title: the caption of AfxMessageBox while the module is loaded.
inline constexpr char kQuvoAppTitle[] = "QX-Quvo";

// Builds the module's process-wide objects in the load order; a nested call only counts. Run by the module
// library's load, callable from tests.
void ModuleLoad();
// Destroys them in reverse order when the last ModuleLoad is undone.
void ModuleUnload();
bool IsModuleLoaded();

// The last choices of the single-value import dialog.
CString& LastImportPosition();
CString& LastImportVariable();
