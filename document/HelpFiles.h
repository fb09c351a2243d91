// Openers of the suite's help and data files through the desktop's "open" action. A file that is not there
// is reported with a message naming it; the shell's other answers are not looked at.
#pragma once

#include "platform/win/windef.h"

// Opens the file in the host executable's folder. The topic is accepted for the callers and not used.
void OpenHelpFile(LPCTSTR fileName, LPCTSTR topic);
// Opens a file below the installation root.
void OpenSuiteFolderFile(LPCTSTR relativePath);
// The message that a file a command reads is not there, naming it.
void ShowFileNotFound(LPCTSTR path);
