// Openers of the suite's help and data files through the desktop's "open" action. The result is not
// looked at: a file that cannot be opened is not reported.
#pragma once

#include "platform/win/windef.h"

// Opens the file in the host executable's folder. The topic is accepted for the callers and not used.
void OpenHelpFile(LPCTSTR fileName, LPCTSTR topic);
// Opens a file below the installation root.
void OpenSuiteFolderFile(LPCTSTR relativePath);
