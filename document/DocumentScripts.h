// The scripts of the calculation document: the macro files named in the settings, the file-level editing
// of a macro file, and the call texts of the document's hooks.
#pragma once

#include "env/SettingsKeys.h"
#include "platform/mfc/CString.h"
#include "platform/win/windef.h"

// The maker's and the user's macro file from the settings; by default "VBScriptORVAN.bas" and
// "VBScriptUSER.bas" in the installation root.
void GetMacroFilePaths(CString& makerFile, CString& userFile);

// Lets the user edit a macro file at an error position (no error: empty text, line and column -1): the
// file's text (empty for a missing file) goes to QXSCRIPT_EditMacro and the returned text replaces the
// file atomically; an existing file whose text comes back unchanged is not written. FALSE, the file untouched
// and the user told the file and the reason, when an existing file cannot be read, holds a NUL byte (the
// editor's text would end there) or the new text cannot be written.
BOOL EditMacroFile(int session, LPCTSTR path, LPCTSTR error, int line, int column);

// The base name (behind the last "\" or "/", without its last four characters) and the folder (before
// that separator) of a position's complete file name.
void SplitPositionFileName(const CString& fileName, CString& baseName, CString& folder);

// The call text of a document hook (DocumentHook 1 to 4) for a position file, e.g.
// OnInitDocument( "Pos 3", "C:\Projekte\P1"); every '"' of name and folder is doubled. Empty for
// another number.
CString FormatDocumentHookCall(int hook, const CString& positionFileName);
