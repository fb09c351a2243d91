#include "env/ExternalPrograms.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/mfc/AfxMsgBox.h"

namespace {

// Shows the system's text for the error, in the user's language, under the application's title.
void ShowStartError(DWORD error) {
  char text[1024] = {0};
  DWORD length = ::FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                 text, sizeof(text), nullptr);
  if (length == 0) std::snprintf(text, sizeof(text), "Fehler %lu", static_cast<unsigned long>(error));
  AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}

// Starts the command line; on failure shows the error (unless quiet) and returns FALSE.
BOOL StartProcess(LPCTSTR commandLine, int showCommand, PROCESS_INFORMATION& process, bool quiet = false) {
  std::memset(&process, 0, sizeof(process));
  ::SetLastError(ERROR_SUCCESS);
  size_t length = commandLine ? std::strlen(commandLine) : 0;
  if (length > static_cast<size_t>(kMaxCommandLineLength)) {
    if (!quiet) ShowStartError(ERROR_FILENAME_EXCED_RANGE);
    ::SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return FALSE;
  }
  // The system may write into the command line buffer: give it a private copy of the whole line.
  std::vector<char> buffer(length + 1, '\0');
  if (length > 0) std::memcpy(buffer.data(), commandLine, length);
  STARTUPINFO startup;
  std::memset(&startup, 0, sizeof(startup));
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(showCommand);
  if (!::CreateProcess(nullptr, buffer.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr, nullptr,
                       &startup, &process)) {
    DWORD error = ::GetLastError();
    if (error != ERROR_SUCCESS && !quiet) ShowStartError(error);
    ::SetLastError(error);
    return FALSE;
  }
  return TRUE;
}

void CloseProcessHandles(PROCESS_INFORMATION& process) {
  if (process.hThread) ::CloseHandle(process.hThread);
  if (process.hProcess) ::CloseHandle(process.hProcess);
  process.hThread = nullptr;
  process.hProcess = nullptr;
}

}  // namespace

BOOL RunProcess(LPCTSTR commandLine, int showCommand) {
  PROCESS_INFORMATION process;
  if (!StartProcess(commandLine, showCommand, process)) return FALSE;
  CloseProcessHandles(process);
  return TRUE;
}

DWORD RunProcessAndWait(LPCTSTR commandLine, int showCommand) {
  PROCESS_INFORMATION process;
  if (!StartProcess(commandLine, showCommand, process)) return 0;
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exitCode = 0;
  if (!::GetExitCodeProcess(process.hProcess, &exitCode)) exitCode = 0;
  CloseProcessHandles(process);
  return exitCode;
}

namespace {

ProcessOutcome RunAndCollect(LPCTSTR commandLine, int showCommand, bool quiet) {
  ProcessOutcome outcome;
  PROCESS_INFORMATION process;
  if (!StartProcess(commandLine, showCommand, process, quiet)) {
    outcome.startError = ::GetLastError() ? ::GetLastError() : static_cast<DWORD>(ERROR_INVALID_FUNCTION);
    return outcome;
  }
  ::WaitForSingleObject(process.hProcess, INFINITE);
  if (!::GetExitCodeProcess(process.hProcess, &outcome.exitCode)) outcome.exitCode = 0;
  winplat::GetProgramResults(process.hProcess, outcome.results);
  CloseProcessHandles(process);
  return outcome;
}

}  // namespace

ProcessOutcome RunProcessAndWaitQuietly(LPCTSTR commandLine) { return RunAndCollect(commandLine, SW_HIDE, true); }

ProcessOutcome RunProcessAndWaitForResults(LPCTSTR commandLine, int showCommand) {
  return RunAndCollect(commandLine, showCommand, false);
}

CExecProg::CExecProg(LPCTSTR commandLine, BOOL waitForEnd, DWORD pollIntervalMs, const void* callerValue,
                     size_t callerValueSize)
    : m_strCommandLine(commandLine), m_bWaitForEnd(waitForEnd), m_dwPollIntervalMs(pollIntervalMs), m_dwThreadId(0) {
  std::memset(m_callerValue, 0, sizeof(m_callerValue));
  if (callerValue) std::memcpy(m_callerValue, callerValue, std::min(callerValueSize, kCallerValueSize));
}

CExecProg::~CExecProg() {
  // Without the wait flag the program's windows are asked to close. No window of another process can be
  // reached here, so the list holds none and nothing is sent.
  if (!m_bWaitForEnd) m_windows.RemoveAll();
}

void CExecProg::CollectThreadWindows() {
  // Top-level windows of the started thread would be appended here; windows of other processes do not
  // exist for this platform's window layer.
}

bool CExecProg::HasShownWindow() const { return false; }

int CExecProg::Run() {
  PROCESS_INFORMATION process;
  if (!StartProcess(m_strCommandLine, SW_SHOWNORMAL, process)) return 0;
  m_dwThreadId = process.dwThreadId;
  for (;;) {
    bool ended = ::WaitForSingleObject(process.hProcess, 1) != WAIT_TIMEOUT;
    ::Sleep(250);
    CollectThreadWindows();
    if (ended || HasShownWindow()) break;
  }
  if (m_bWaitForEnd) {
    DWORD poll = m_dwPollIntervalMs;
    while (::WaitForSingleObject(process.hProcess, poll) == WAIT_TIMEOUT) OnWaiting();
    OnFinished();
  }
  CloseProcessHandles(process);
  return 1;
}

void CExecProg::GetWindows(CArray<HWND, HWND>& windows) const { windows.Copy(m_windows); }

BOOL CExecProg::IsAnyWindowAlive() const { return FALSE; }
