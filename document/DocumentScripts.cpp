#include "document/DocumentScripts.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "document/QuvoSubData.h"
#include "env/Folders.h"
#include "env/Settings.h"
#include "env/TranslatedText.h"
#include "platform/mfc/AfxMsgBox.h"
#include "platform/qxscript/qxscript.h"
#include "platform/vanq/vanq.h"
#include "platform/win/codepage.h"
#include "platform/win/errhandlingapi.h"
#include "platform/win/fileapi.h"
#include "platform/win/pathmap.h"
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

// Shows the session's last error, if any, to the user; TRUE when there was none. A macro file that is not
// there is no error.
BOOL EditOnError(int session, LPCTSTR path) {
  const std::vector<qxscript::LoadOutcome> loads = qxscript::LoadOutcomes(session);
  if (!loads.empty() && loads.back().missing) return TRUE;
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
  // A file that begins with a UTF-8 byte-order mark is edited as the characters the script host reads (so the
  // error's line and column fit) and written back in UTF-8 behind its mark; one whose text the editor cannot
  // show whole is not edited.
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  const bool utf8 = std::string_view(text).substr(0, kMark.size()) == kMark;
  std::string shown = text;
  if (utf8) {
    bool lossless = false;
    shown = winplat::Utf8ToCp1252(std::string_view(text).substr(kMark.size()), &lossless);
    if (!lossless) {
      SayMacroFileFailure("Die Makrodatei %s kann nicht bearbeitet werden:\n%s", path,
                          "Sie enth\xE4lt Zeichen, die der Skripteditor nicht darstellen kann.");
      return FALSE;
    }
  }
  // The editor takes a text: a file holding a NUL byte would lose everything behind it.
  if (shown.find('\0') != std::string::npos) {
    SayMacroFileFailure("Die Makrodatei %s kann nicht bearbeitet werden:\n%s", path, "Sie enth\xE4lt ein Nullzeichen.");
    return FALSE;
  }
  // A file that is not there yet is said in the editor (by the path the user knows it under) and made only
  // when the user gives it a text.
  CString said = error ? error : "";
  if (!exists && said.IsEmpty()) {
    const CString note = VANQ_Translate("Orvan Eingabe", "tragon_i_Quvo", "DlgVBS",
                                        "Die Makrodatei %s gibt es noch nicht. Sie wird mit dem Text angelegt, "
                                        "den Sie hier schreiben und mit OK speichern.");
    said = FormatTranslated(note, {CString(winplat::HostPathsInText(path).c_str())});
  }
  const CString edited = QXSCRIPT_EditMacro(session, CString(shown.c_str()), said, line, column);
  if (exists ? edited.str() == shown : edited.IsEmpty()) return TRUE;  // unchanged: the file keeps its time stamp
  const std::string written = utf8 ? std::string(kMark) + winplat::Cp1252ToUtf8(edited.str()) : edited.str();
  if (winplat::ReplaceFileAtomically(path, written)) return TRUE;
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

const char* DocumentHookName(int hook) {
  static const char* const kHookNames[] = {"OnInitDocument", "OnExitDocument", "OnStartCalculation",
                                           "OnEndCalculation"};
  if (hook < HOOK_INIT_DOCUMENT || hook > HOOK_END_CALCULATION) return nullptr;
  return kHookNames[hook - 1];
}

CString FormatDocumentHookCall(int hook, const CString& positionFileName) {
  const char* name = DocumentHookName(hook);
  if (!name) return CString();
  CString baseName;
  CString folder;
  SplitPositionFileName(positionFileName, baseName, folder);
  CString call;
  call.Format("%s( \"%s\", \"%s\")", name, QuotedArgument(baseName).GetString(),
              QuotedArgument(folder).GetString());
  return call;
}

CString DescribeScriptFailure(const ScriptFailure& failure) {
  const auto translate = [](const char* text) { return VANQ_Translate("Orvan Eingabe", "tragon_i_Quvo", "DlgVBS", text); };
  // The macro file is named by the path the user knows it under.
  CString where = failure.file.IsEmpty()
                      ? translate("Dokumentskript")
                      : FormatTranslated(translate("Makrodatei %s"),
                                         {CString(winplat::HostPathsInText(failure.file.GetString()).c_str())});
  if (failure.line > 0)
    where += FormatTranslated(translate(", Zeile %d, Spalte %d"), {failure.line, failure.column});
  if (failure.hook.IsEmpty())
    return FormatTranslated(translate("Skript nicht geladen (%s): %s"), {where, failure.error});
  return FormatTranslated(translate("Fehler in %s (%s): %s"), {failure.hook, where, failure.error});
}

namespace {

ScriptFailure FailureOfLoad(const qxscript::LoadOutcome& load) {
  ScriptFailure failure;
  failure.file = load.file;
  failure.error = load.error;
  failure.line = load.line;
  failure.column = load.column;
  failure.readError = load.readError;
  return failure;
}

bool Failed(const qxscript::LoadOutcome& load) { return !load.error.IsEmpty() && !load.missing; }

}  // namespace

std::vector<ScriptFailure> LoadFailuresOf(int session) {
  std::vector<ScriptFailure> failures;
  for (const qxscript::LoadOutcome& load : qxscript::LoadOutcomes(session))
    if (Failed(load)) failures.push_back(FailureOfLoad(load));
  return failures;
}

BOOL FindCallLoadFailure(int session, LPCTSTR name, BOOL callFailed, ScriptFailure& failure) {
  const std::vector<qxscript::LoadOutcome> loads = qxscript::LoadOutcomes(session);
  if (std::none_of(loads.begin(), loads.end(), Failed)) return FALSE;
  CString routine(name);
  routine.Trim();
  const int load = qxscript::RoutineLoad(session, routine);
  if (load >= 0) {
    const qxscript::LoadOutcome& outcome = loads[static_cast<size_t>(load)];
    if (!Failed(outcome)) return FALSE;
    failure = FailureOfLoad(outcome);
    return TRUE;
  }
  if (!callFailed) return FALSE;  // a built-in function
  for (const qxscript::LoadOutcome& outcome : loads) {
    if (Failed(outcome) && !outcome.compiled) {
      failure = FailureOfLoad(outcome);
      return TRUE;
    }
  }
  return FALSE;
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
  // Read before the script is edited: what failed is what the session holds now.
  m_scriptFailures = LoadFailuresOf(m_hSession);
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
  if (call.IsEmpty()) return;
  const CString name = DocumentHookName(hook);
  // A hook holds one failure at most: that of its last run.
  std::erase_if(m_scriptFailures, [&name](const ScriptFailure& f) { return f.hook == name; });
  QXSCRIPT_Execute(m_hSession, call);
  // A hook the scripts do not define is no failure: a document without it is normal.
  const int load = qxscript::RoutineLoad(m_hSession, name);
  if (load < 0) return;
  ScriptFailure failure;
  failure.error = QXSCRIPT_GetLastError(m_hSession, &failure.line, &failure.column);
  if (failure.error.IsEmpty()) return;
  failure.hook = name;
  const std::vector<qxscript::LoadOutcome> loads = qxscript::LoadOutcomes(m_hSession);
  if (static_cast<size_t>(load) < loads.size()) failure.file = loads[static_cast<size_t>(load)].file;
  m_scriptFailures.push_back(failure);
}
