#include "document/DocumentScripts.h"

#include <string>

#include "document/QuvoSubData.h"
#include "env/Folders.h"
#include "env/Settings.h"
#include "env/TranslatedText.h"
#include "platform/mfc/AfxMsgBox.h"
#include "platform/qxscript/qxscript.h"
#include "platform/vanq/vanq.h"
#include "platform/win/errhandlingapi.h"
#include "platform/win/fileapi.h"
#include "platform/win/winplat_files.h"

namespace {

CString DefaultMacroFile(const char* format) {
  CString root = GetInstallRoot();
  if (root.IsEmpty() || root[root.GetLength() - 1] != '\\') root += '\\';
  CString path;
  path.Format(format, root.GetString());
  return path;
}

// A text as the content of a double-quoted script string.
CString QuotedArgument(CString text) {
  text.Replace("\"", "\"\"");
  return text;
}

// Shows the session's last error, if any, to the user; TRUE when there was none.
BOOL EditOnError(int session, LPCTSTR path) {
  int line = 0;
  int column = 0;
  const CString error = QXSCRIPT_GetLastError(session, &line, &column);
  if (error.IsEmpty()) return TRUE;
  EditMacroFile(session, path, error, line, column);
  return FALSE;
}

// Tells the user why a macro file was not edited: the file and the reason.
void SayMacroFileFailure(const char* pattern, LPCTSTR path, const char* reason) {
  const CString text = VANQ_Translate("Orvan Eingabe", "tragon_i_Quvo", "DlgVBS", pattern);
  AfxMessageBox(FormatTranslated(text, {path, reason}), MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

void GetMacroFilePaths(CString& makerFile, CString& userFile) {
  makerFile = ReadSettingText(kQuvoSettingsSubKey, kMakerMacroFileValue, DefaultMacroFile("%sVBScriptORVAN.bas"));
  userFile = ReadSettingText(kQuvoSettingsSubKey, kUserMacroFileValue, DefaultMacroFile("%sVBScriptUSER.bas"));
}

BOOL EditMacroFile(int session, LPCTSTR path, LPCTSTR error, int line, int column) {
  if (!path || !*path) return FALSE;
  std::string text;
  const bool exists = ::GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES;
  if (exists && !winplat::ReadWholeFile(path, winplat::FileKind::kMacroFile, text)) {
    const std::string reason = winplat::ReadFailureReason(winplat::FileKind::kMacroFile, ::GetLastError());
    SayMacroFileFailure("Die Makrodatei %s kann nicht gelesen werden:\n%s", path, reason.c_str());
    return FALSE;
  }
  // The editor takes a text: a file holding a NUL byte would lose everything behind it.
  if (text.find('\0') != std::string::npos) {
    SayMacroFileFailure("Die Makrodatei %s kann nicht bearbeitet werden:\n%s", path, "Sie enth\xE4lt ein Nullzeichen.");
    return FALSE;
  }
  const CString edited = QXSCRIPT_EditMacro(session, CString(text.c_str()), error ? error : "", line, column);
  if (exists && edited.str() == text) return TRUE;  // unchanged: the file keeps its time stamp
  if (winplat::ReplaceFileAtomically(path, edited.str())) return TRUE;
  const std::string reason = winplat::WriteFailureReason(::GetLastError());
  SayMacroFileFailure("Die Makrodatei %s kann nicht geschrieben werden:\n%s", path, reason.c_str());
  return FALSE;
}

void SplitPositionFileName(const CString& fileName, CString& baseName, CString& folder) {
  const int backslash = fileName.ReverseFind('\\');
  const int slash = fileName.ReverseFind('/');
  const int separator = backslash > slash ? backslash : slash;
  const CString name = fileName.Mid(separator + 1);
  baseName = name.Left(name.GetLength() - 4);
  folder = separator >= 0 ? fileName.Left(separator) : CString();
}

CString FormatDocumentHookCall(int hook, const CString& positionFileName) {
  static const char* const kHookNames[] = {"OnInitDocument", "OnExitDocument", "OnStartCalculation",
                                           "OnEndCalculation"};
  if (hook < HOOK_INIT_DOCUMENT || hook > HOOK_END_CALCULATION) return CString();
  CString baseName;
  CString folder;
  SplitPositionFileName(positionFileName, baseName, folder);
  CString call;
  call.Format("%s( \"%s\", \"%s\")", kHookNames[hook - 1], QuotedArgument(baseName).GetString(),
              QuotedArgument(folder).GetString());
  return call;
}

// ---------------------------------------------------------------------------------------------------------
// The document part's scripts

BOOL CQuvoSubData::LoadMacros(BOOL silent) {
  QXSCRIPT_ClearSession(m_hSession);
  CString makerFile;
  CString userFile;
  GetMacroFilePaths(makerFile, userFile);

  BOOL result = TRUE;
  for (const CString* file : {&makerFile, &userFile}) {
    QXSCRIPT_LoadMacroFile(m_hSession, *file);
    if (!silent && !EditOnError(m_hSession, *file)) result = FALSE;
  }

  QXSCRIPT_AddMacro(m_hSession, m_sScript);
  if (!silent) {
    int line = 0;
    int column = 0;
    const CString error = QXSCRIPT_GetLastError(m_hSession, &line, &column);
    if (!error.IsEmpty()) {
      m_sScript = QXSCRIPT_EditMacro(m_hSession, m_sScript, error, line, column);
      result = FALSE;
    }
  }
  return result;
}

void CQuvoSubData::ExecuteDocumentHook(int hook) {
  if (!m_pOwner) return;
  const CString call = FormatDocumentHookCall(hook, m_pOwner->GetPositionFileName());
  if (!call.IsEmpty()) QXSCRIPT_Execute(m_hSession, call);
}
