#include "framework/OutputViewing.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "document/editor/HelpFiles.h"
#include "env/ExternalPrograms.h"
#include "env/Folders.h"
#include "env/RegSettings.h"
#include "platform/mfc/AfxMsgBox.h"
#include "platform/mfc/AfxRich.h"
#include "platform/mfc/CException.h"
#include "platform/win/errhandlingapi.h"
#include "platform/win/windows.h"
#include "platform/win/winplat_files.h"

namespace {

const char kOpenError[] = "Fehler beim \xD6" "ffnen der Datei ";
const char kConvertError[] = "Fehler beim Umwandeln der Datei ";

// Whether the file opens for reading as the viewer and the converters open it (a long path is no reason to
// refuse); the system's error when not.
bool CanRead(LPCTSTR path, DWORD* error = nullptr) {
  if (!path || !*path) {
    if (error) *error = ERROR_FILE_NOT_FOUND;
    return false;
  }
  const HANDLE file = ::CreateFile(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    if (error) *error = ::GetLastError();
    return false;
  }
  ::CloseHandle(file);
  return true;
}

void ShowOpenError(LPCTSTR path) { AfxMessageBox(CString(kOpenError) + path, MB_OK); }

// Inside a catch handler: what failed while the file at path was converted.
void ShowConversionFailure(LPCTSTR path) {
  CString what;
  if (AfxDescribeCurrentException(what)) AfxMessageBox(CString(kConvertError) + (path ? path : "") + ":\n" + what, MB_OK);
}

// "%s \"%s\"": the program, a blank and the file in double quotes.
CString CommandLine(const CString& program, LPCTSTR path) {
  CString line;
  line.Format("%s \"%s\"", static_cast<LPCTSTR>(program), path);
  return line;
}

int IntSetting(LPCTSTR name) {
  int value = 0;
  if (GlobalSettings) GlobalSettings->GetInt("", name, value, 0);
  return value;
}

CString ViewerProgram() {
  if (GlobalSettings) return GlobalSettings->m_strLister;
  return GetHostExeFolder() + "\\tevodoc.exe";
}

// Hands the control the next bytes of a text read whole (the cookie: its std::string_view, moved on).
DWORD ReadTextChunk(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* read) {
  auto* rest = reinterpret_cast<std::string_view*>(cookie);
  const size_t n = std::min(rest->size(), static_cast<size_t>(size > 0 ? size : 0));
  std::memcpy(buffer, rest->data(), n);
  rest->remove_prefix(n);
  *read = static_cast<LONG>(n);
  return 0;
}

bool IsRichEdit(HWND hwnd) {
  char name[32] = {};
  ::GetClassName(hwnd, name, sizeof name);
  return std::strcmp(name, MSFTEDIT_CLASS) == 0 || std::strcmp(name, RICHEDIT_CLASS) == 0;
}

}  // namespace

void OpenOutputDocument(LPCTSTR path) {
  if (!CanRead(path)) {
    ShowOpenError(path);
    return;
  }
  int format = IntSetting("formatOutput");
  int openPdf = IntSetting("bPDF_Open");
  CString lower(path);
  lower.MakeLower();
  if (lower.Find("gesamtdokument") >= 0) format = openPdf = 0;
  switch (format) {
    case 0:
      RunProcess(CommandLine(ViewerProgram(), path), SW_SHOWNORMAL);
      break;
    case 1:
      ConvertRtfToPdf(path, openPdf != 0);
      break;
    case 2:
      ConvertRtfToDocx(path);
      break;
    default:
      break;
  }
}

namespace {

// Why the converter's k-th file was not made, in the language asked for (see winplat::SystemErrorText); empty
// when it was.
CString ConversionFailure(const ProcessOutcome& outcome, size_t k, DWORD languageId) {
  CString why;
  if (outcome.startError)
    why = winplat::WriteFailureReason(outcome.startError, languageId).c_str();
  else if (k >= outcome.results.size() && outcome.exitCode != 0)
    why.Format(winplat::IsEnglish(languageId) ? "the converter ended with status %lu"
                                              : "der Konverter endete mit dem Status %lu",
               static_cast<unsigned long>(outcome.exitCode));
  else if (k < outcome.results.size() && outcome.results[k].error)
    why = winplat::WriteFailureReason(outcome.results[k].error, languageId).c_str();
  return why;
}

}  // namespace

void ConvertRtfToPdf(LPCTSTR path, BOOL openPdf) {
  try {
    if (!CanRead(path)) {
      ShowOpenError(path);
      return;
    }
    const ProcessOutcome outcome = RunProcessAndWaitForResults(CommandLine("TevoPdf.exe", path), SW_SHOWNORMAL);
    if (outcome.startError) return;  // said
    // A PDF that was not made is said; an older one of the same name is not opened in its place.
    const CString why = ConversionFailure(outcome, 0, 0);
    if (!why.IsEmpty()) {
      AfxMessageBox(CString(kConvertError) + path + ":\n" + why, MB_OK);
      return;
    }
    if (openPdf) {
      CString pdf(path);
      pdf = pdf.Left(pdf.GetLength() >= 4 ? pdf.GetLength() - 4 : 0) + ".pdf";
      ShellExecute(nullptr, "open", pdf, nullptr, nullptr, SW_SHOWNORMAL);
    }
  } catch (...) {
    ShowConversionFailure(path);
  }
}

void ConvertRtfToDocx(LPCTSTR path, BOOL wait) {
  if (!CanRead(path)) {
    ShowOpenError(path);
    return;
  }
  if (wait)
    RunProcessAndWait(CommandLine("TevoDocx.exe", path), SW_SHOWNORMAL);
  else
    RunProcess(CommandLine("TevoDocx.exe", path), SW_SHOWNORMAL);
}

void ConvertRtfFiles(const CStringArray& paths, BOOL docx, CStringArray& reasons) {
  // Said by the host, in English.
  const auto reason = [](DWORD error) {
    return CString(winplat::WriteFailureReason(error, winplat::kEnglish).c_str());
  };
  reasons.RemoveAll();
  reasons.SetSize(paths.GetSize());
  // One start of the converter for each folder, in the order first met.
  struct Run {
    CString folder, commandLine;
    std::vector<INT_PTR> files;
  };
  std::vector<Run> runs;
  for (INT_PTR i = 0; i < paths.GetSize(); ++i) {
    const CString& path = paths[i];
    DWORD error = 0;
    if (!CanRead(path, &error)) {
      reasons[i] = "the RTF file cannot be read: " + reason(error);
      continue;
    }
    const CString folder = path.Left(std::max(path.ReverseFind('\\'), 0));
    auto run = std::find_if(runs.begin(), runs.end(), [&](const Run& r) { return r.folder == folder; });
    if (run == runs.end()) {
      runs.push_back({folder, CommandLine(docx ? "TevoDocx.exe" : "TevoPdf.exe", path), {i}});
    } else {
      run->commandLine += " \"" + path + "\"";
      run->files.push_back(i);
    }
  }
  for (const Run& run : runs) {
    const ProcessOutcome outcome = RunProcessAndWaitQuietly(run.commandLine);
    for (size_t k = 0; k < run.files.size(); ++k) reasons[run.files[k]] = ConversionFailure(outcome, k, winplat::kEnglish);
  }
}

void PrintDocument(LPCTSTR path) {
  if (!CanRead(path)) {
    ShowFileNotFound(path);
    return;
  }
  ShellExecute(nullptr, "print", path, nullptr, nullptr, SW_HIDE);
}

BOOL LoadOutputPreview(CWnd* richEdit, LPCTSTR path) {
  if (!richEdit || !::IsWindow(richEdit->GetSafeHwnd()) || !IsRichEdit(richEdit->GetSafeHwnd())) return FALSE;
  std::string bytes;
  if (!path || !*path || !winplat::ReadWholeFile(path, winplat::FileKind::kPrintable, bytes)) return FALSE;
  std::string_view rest = bytes;
  EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&rest), 0, &ReadTextChunk};
  richEdit->SendMessage(EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&es));
  richEdit->Invalidate();
  richEdit->UpdateWindow();
  CHARRANGE start{0, 0};
  richEdit->SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&start));
  return TRUE;
}
