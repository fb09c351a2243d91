// Starting other programs from a command line, with or without waiting for their end.
#pragma once

#include <vector>

#include "platform/mfc/CArray.h"
#include "platform/mfc/CString.h"
#include "platform/win/windows.h"
#include "platform/win/winplat_process.h"

// Longest command line accepted (the system's limit); a longer one is refused with
// ERROR_FILENAME_EXCED_RANGE without starting anything. Lines of 260 characters or more are started whole.
inline constexpr int kMaxCommandLineLength = 32767;

// Starts the program and returns at once; nonzero when it was started. A failure shows the system's
// text for the error in a message box under the application's title (AfxMessageBox).
BOOL RunProcess(LPCTSTR commandLine, int showCommand);
// Starts the program, waits for its end and returns its exit code; 0 when starting failed.
DWORD RunProcessAndWait(LPCTSTR commandLine, int showCommand);

// What a program started by RunProcessAndWaitQuietly did.
struct ProcessOutcome {
  DWORD startError = 0;  // why it did not start (0 when it did)
  DWORD exitCode = 0;
  std::vector<winplat::ProgramResult> results;  // the files it was to make (a stand-in converter's), in order
};
// Starts the program and waits for its end, showing nothing: a failure is the caller's to tell.
ProcessOutcome RunProcessAndWaitQuietly(LPCTSTR commandLine);
// Starts the program and waits for its end; a program that cannot start is said as RunProcess says it, what
// it made or failed to make is the caller's to tell.
ProcessOutcome RunProcessAndWaitForResults(LPCTSTR commandLine, int showCommand);

// Starts a program, waits until it shows a top-level window (or ends) and, with the wait flag, until it
// ends, calling the hooks meanwhile. Windows of other processes are not visible on this platform, so the
// window search finds none and the first wait ends when the process ends.
class CExecProg {
 public:
  static constexpr size_t kCallerValueSize = 16;

  // `callerValue` (optional) gives up to kCallerValueSize bytes kept for derived classes.
  CExecProg(LPCTSTR commandLine, BOOL waitForEnd, DWORD pollIntervalMs, const void* callerValue = nullptr,
            size_t callerValueSize = 0);
  virtual ~CExecProg();
  CExecProg(const CExecProg&) = delete;
  CExecProg& operator=(const CExecProg&) = delete;

  // 1 after the program showed a window (and, with the wait flag, ended); 0 when starting failed.
  virtual int Run();
  // Called after every poll interval that passed while waiting for the end.
  virtual void OnWaiting() {}
  // Called once after the end.
  virtual void OnFinished() {}

  void GetWindows(CArray<HWND, HWND>& windows) const;
  BOOL IsAnyWindowAlive() const;

 protected:
  const BYTE* GetCallerValue() const { return m_callerValue; }

  CString m_strCommandLine;
  BOOL m_bWaitForEnd;
  DWORD m_dwPollIntervalMs;
  BYTE m_callerValue[kCallerValueSize];
  CArray<HWND, HWND> m_windows;
  DWORD m_dwThreadId;

 private:
  void CollectThreadWindows();
  bool HasShownWindow() const;
};
