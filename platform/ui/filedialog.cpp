// The common file dialog: GetOpenFileName, GetSaveFileName and the chooser seam.
#include "platform/ui/commdlg.h"

namespace {
DWORD g_lastError = 0;
ui::FileChooser* g_chooser = nullptr;
}  // namespace

BOOL GetOpenFileName(LPOPENFILENAME) {
  g_lastError = CDERR_DIALOGFAILURE;
  return FALSE;
}

BOOL GetSaveFileName(LPOPENFILENAME) {
  g_lastError = CDERR_DIALOGFAILURE;
  return FALSE;
}

DWORD CommDlgExtendedError() { return g_lastError; }

namespace ui {
FileChooser* SetFileChooser(FileChooser* chooser) {
  FileChooser* old = g_chooser;
  g_chooser = chooser;
  return old;
}
}  // namespace ui
