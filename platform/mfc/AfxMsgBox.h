// Message boxes of the class library, shown through the Windows layer's MessageBox (which never blocks).
#pragma once

#include "platform/win/windef.h"

// The caption of AfxMessageBox; NULL (the default) leaves the Windows layer's default caption.
LPCTSTR AfxGetAppName();
void AfxSetAppName(LPCTSTR lpszAppName);

int AfxMessageBox(LPCTSTR lpszText, UINT nType = 0 /* MB_OK */, UINT nIDHelp = 0);
// The text is the string resource nIDPrompt (empty when there is none).
int AfxMessageBox(UINT nIDPrompt, UINT nType = 0 /* MB_OK */, UINT nIDHelp = static_cast<UINT>(-1));
