// The shell's verbs on files.
#pragma once

#include "platform/win/windef.h"

#define SE_ERR_FNF 2
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_NOASSOC 31

// Carries out a verb on a file without waiting: "open" (or null) hands it to the desktop's opener
// (xdg-open), "print" to the print spooler (lp, else lpr). A value above 32 when the program started;
// SE_ERR_FNF for a missing file, SE_ERR_NOASSOC for another verb or when no program for it is installed.
HINSTANCE ShellExecute(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR lpDirectory,
                       INT nShowCmd);
