// The scripts of the calculation document: the macro files named in the settings, the file-level editing
// of a macro file, and the call texts of the document's hooks.
#pragma once

#include <vector>

#include "env/SettingsKeys.h"
#include "platform/mfc/CString.h"
#include "platform/win/windef.h"

// The maker's and the user's macro file from the settings; by default "VBScriptORVAN.bas" and
// "VBScriptUSER.bas" in the installation root.
void GetMacroFilePaths(CString& makerFile, CString& userFile);

// Lets the user edit a macro file at an error position (no error: empty text, line and column -1): the
// file's text goes to QXSCRIPT_EditMacro and the returned text replaces the file atomically; an existing file
// whose text comes back unchanged is not written. A missing file is edited from an empty text, the editor
// saying (without an error to show) that the file is not there yet, by its host path; it is made only when
// the editor returns a text that is not empty. FALSE, the file untouched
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

// The name of a document hook (DocumentHook 1 to 4), e.g. "OnInitDocument"; null for another number.
const char* DocumentHookName(int hook);

// A script of the document that failed: a source that did not load whole (a macro file that is there, the
// document script), or a hook that the scripts define and that stopped with an error.
struct ScriptFailure {
  CString hook;   // the hook's name; empty for a load
  CString file;   // the macro file (of the load, of the hook's routine); empty for the document script
  CString error;  // the script host's message
  int line = 0;   // the error's position in its source, 0 when it has none
  int column = 0;
  DWORD readError = 0;  // the read's error of a macro file that is there but cannot be read (winplat::UnreadFile)
  bool operator==(const ScriptFailure&) const = default;
};

// The failure as the document says it (error marks, messages): "Skript nicht geladen (Dokumentskript, Zeile 2,
// Spalte 1): Division durch Null", "Fehler in OnStartCalculation (Makrodatei /home/m.bas, Zeile 3, Spalte 5): ...".
CString DescribeScriptFailure(const ScriptFailure& failure);

// The loads of a session that failed, in order; a macro file that is not there is no failure.
std::vector<ScriptFailure> LoadFailuresOf(int session);

// The failed load that a formula's call of the user function `name` depends on: the load that added the
// routine when it failed (its top-level code stopped); for a call that failed on a name no routine has, the
// first load that added nothing (it did not compile or could not be read). FALSE when there is none.
BOOL FindCallLoadFailure(int session, LPCTSTR name, BOOL callFailed, ScriptFailure& failure);
