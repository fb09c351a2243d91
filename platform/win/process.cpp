// CreateProcess and process handles. Programs start from an argument vector with posix_spawn, never through
// a shell; a reaper thread per child collects its exit status, so no child stays a zombie.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/win/codepage.h"
#include "platform/win/detail/fileinternal.h"
#include "platform/win/detail/programs.h"
#include "platform/win/libloaderapi.h"
#include "platform/win/pathmap.h"
#include "platform/win/processthreadsapi.h"
#include "platform/win/winplat_cmdline.h"
#include "platform/win/winplat_files.h"
#include "platform/win/winplat_process.h"

// The parent's environment, handed to each child that CreateProcess starts without an environment
// block of its own.
extern char** environ;

using namespace winplat::detail;

namespace {

// Shared through shared_ptr by the process handle, the thread handle, the reaper thread and the
// Placing list, so it lives until the last of them lets go; the destructor closes the pidfd.
struct ProcessState {
  ~ProcessState() {
    if (pidfd >= 0) close(pidfd);
  }
  pid_t pid = 0;
  // Stays -1 when pidfd_open fails; TerminateProcess then signals by process id instead.
  int pidfd = -1;
  std::string program;  // the name it was started by
  SpawnExtras extras;   // the private folder is removed when the child has ended
  // Guarded by WaitMutex():
  std::vector<DWORD> resultErrors;  // of each result once the child has ended (0: placed)
  bool exited = false;
  // Reads STILL_ACTIVE until the reaper sets the real code together with exited.
  DWORD exitCode = STILL_ACTIVE;
  // Set by the first TerminateProcess only; its code is used only when the child ended by a
  // signal, not when it exited by itself first.
  bool terminated = false;
  DWORD terminateCode = 0;
};

class ProcessObject : public Waitable {
 public:
  explicit ProcessObject(std::shared_ptr<ProcessState> s) : state(std::move(s)) {}
  // Signaled once the reaper has marked the child exited, after its results were placed.
  bool IsSignaled() const override { return state->exited; }
  std::shared_ptr<ProcessState> state;
};

// The main thread of a process: it ends with the process.
class ThreadObject : public ProcessObject {
 public:
  using ProcessObject::ProcessObject;
};

void RemovePrivateFolder(const std::string& folder) {
  // Failures of the removal are dropped; an empty name means the child has no private folder.
  std::error_code ignored;
  if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
}

// The last lines of the child's log on standard error, each after the program's name.
void ShowLastLines(const std::string& program, const std::string& log) {
  constexpr size_t kLines = 10;
  std::string text;
  if (log.empty() || !winplat::ReadWholeHostFile(log, winplat::FileKind::kProgramLog, text)) return;
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    // find gives npos for a last line without a line feed; min clamps it to the end, and at then
    // passes the end, ending the loop.
    const size_t end = std::min(text.find('\n', at), text.size());
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(std::move(line));
    at = end + 1;
  }
  // With no '/' find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is used.
  const std::string name = program.substr(program.find_last_of('/') + 1);
  // Starts kLines from the end: with 25 lines, at index 15.
  for (size_t i = lines.size() > kLines ? lines.size() - kLines : 0; i < lines.size(); ++i)
    std::fputs((winplat::EscapeControls(name) + ": " + winplat::EscapeControls(lines[i]) + "\n").c_str(), stderr);
  std::fflush(stderr);
}

// What the child made in its private folder, put at its places; for each result 0, or why it is not there.
std::vector<DWORD> PlaceResults(const SpawnExtras& extras) {
  // One entry per result, in the order of extras.results, which GetProgramResults and
  // WaitForProgramResults index by.
  std::vector<DWORD> errors;
  for (const auto& [made, place] : extras.results) {
    std::string bytes;
    struct stat st;
    // Only a missing file counts as not made; any other lstat failure goes on to the read, which
    // reports its own error.
    if (::lstat(made.c_str(), &st) != 0 && errno == ENOENT)
      errors.push_back(ERROR_PROGRAM_MADE_NO_FILE);
    else if (!winplat::ReadWholeHostFile(made, winplat::FileKind::kConverted, bytes) ||
             !winplat::WriteOutputHostFile(place, bytes))
      errors.push_back(GetLastError() ? GetLastError() : static_cast<DWORD>(ERROR_CANNOT_MAKE));
    else
      errors.push_back(0);
  }
  return errors;
}

// The children whose results are placed when they end, until then.
std::vector<std::shared_ptr<ProcessState>>& Placing() {
  // Allocated once and never freed, so it stays usable by reaper threads during static
  // destruction.
  static auto* placing = new std::vector<std::shared_ptr<ProcessState>>;  // guarded by WaitMutex()
  return *placing;
}

// Runs on its own detached thread per child, blocking in waitpid and retrying when a signal
// interrupts it.
void Reap(std::shared_ptr<ProcessState> state) {
  int status = 0;
  pid_t r;
  do {
    r = waitpid(state->pid, &status, 0);
  } while (r < 0 && errno == EINTR);
  // Its results in place and the private folder gone before anyone learns of the end. A child that was
  // killed leaves no result.
  const bool ended = r >= 0 && WIFEXITED(status);
  // A child that did not exit normally keeps ERROR_PROCESS_ABORTED for every result, since
  // PlaceResults runs only for a normal exit.
  std::vector<DWORD> errors(state->extras.results.size(), static_cast<DWORD>(ERROR_PROCESS_ABORTED));
  if (ended) errors = PlaceResults(state->extras);
  const bool placed = std::all_of(errors.begin(), errors.end(), [](DWORD e) { return e == 0; });
  // The log is shown when any result failed, the child was killed, or it exited with a code other
  // than 0.
  if (!placed || !ended || WEXITSTATUS(status) != 0) ShowLastLines(state->program, state->extras.outputLog);
  RemovePrivateFolder(state->extras.privateFolder);
  {
    // Results, Placing and the exit code change under one lock, so a waiter that sees exited also
    // sees the results.
    std::lock_guard<std::mutex> lock(WaitMutex());
    state->resultErrors = std::move(errors);
    std::erase(Placing(), state);
    state->exited = true;
    // waitpid failing gives 0; a normal exit gives its status; a kill after TerminateProcess gives
    // the caller's code; another signal gives 128 plus its number, e.g. SIGSEGV (11) gives 139.
    if (r < 0)
      state->exitCode = 0;
    else if (WIFEXITED(status))
      state->exitCode = static_cast<DWORD>(WEXITSTATUS(status));
    else if (state->terminated)
      state->exitCode = state->terminateCode;
    else if (WIFSIGNALED(status))
      state->exitCode = 128 + static_cast<DWORD>(WTERMSIG(status));
    else
      state->exitCode = 0;
  }
  // Wakes WaitForProgramResults and any other waiter on WaitChanged, after the lock is released.
  WaitChanged().notify_all();
}

bool EndsWithNoCase(const std::string& s, const char* suffix) {
  size_t n = std::strlen(suffix);
  // Compares the tail under code page 1252 case rules, so "TOOL.EXE" ends with ".exe".
  return s.size() >= n && winplat::EqualsNoCaseCp1252(s.substr(s.size() - n), suffix);
}

// Checks one host path; 0 when it is a program that can run.
DWORD CheckProgram(const std::string& host) {
  struct stat st;
  // A missing file gives ERROR_FILE_NOT_FOUND; a folder, or a file without an execute bit or
  // execute permission for this user, gives ERROR_ACCESS_DENIED.
  if (host.empty() || stat(host.c_str(), &st) != 0) return ERROR_FILE_NOT_FOUND;
  if (S_ISDIR(st.st_mode)) return ERROR_ACCESS_DENIED;
  if (access(host.c_str(), X_OK) != 0 || !(st.st_mode & 0111)) return ERROR_ACCESS_DENIED;
  return 0;
}

}  // namespace

// The host path of the program to start, or the error.
DWORD winplat::detail::ResolveProgram(const std::string& name, std::string& found) {
  if (name.empty()) return ERROR_FILE_NOT_FOUND;
  // Any '\', '/' or ':' makes the name a path, which skips the program folder and the PATH search.
  const bool hasFolder = name.find_first_of("\\/:") != std::string::npos;
  const bool exe = EndsWithNoCase(name, ".exe");
  // "tool.exe" also tries "tool", as host programs usually have no suffix.
  const std::string base = exe ? name.substr(0, name.size() - 4) : name;
  // Stays ERROR_FILE_NOT_FOUND unless some candidate existed but could not run; then
  // ERROR_ACCESS_DENIED is what the caller gets.
  DWORD best = ERROR_FILE_NOT_FOUND;
  auto tryHost = [&](const std::string& host) {
    DWORD e = CheckProgram(host);
    if (e == 0) {
      found = host;
      return true;
    }
    if (e == ERROR_ACCESS_DENIED) best = e;
    return false;
  };
  auto tryWin = [&](const std::string& win) {
    DWORD err = 0;
    std::string host = winplat::ToHostPath(win.c_str(), &err);
    return !host.empty() && tryHost(host);
  };
  // A bare name is looked up in the host program's folder first, as Windows does: a file of that name in
  // the current folder (a project folder, say) does not take the place of the suite's own program.
  if (!hasFolder && !base.empty()) {
    char module[4096];
    DWORD n = GetModuleFileName(nullptr, module, sizeof module);
    // n equal to the buffer size means the module name was cut off, so the program folder is not
    // tried.
    if (n > 0 && n < sizeof module) {
      std::string folder = module;
      folder = folder.substr(0, folder.find_last_of('\\'));
      if (tryWin(folder + "\\" + name) || (exe && tryWin(folder + "\\" + base))) return 0;
    }
  }
  // Then the name as a Windows path, taken from the current folder when relative.
  if (tryWin(name)) return 0;
  if (exe && !base.empty() && tryWin(base)) return 0;
  if (hasFolder || base.empty()) return best;
  const char* path = std::getenv("PATH");
  // PATH entries are host folders and tryHost maps nothing, so the name is converted to UTF-8
  // here.
  std::string hostBase = winplat::Cp1252ToUtf8(base);
  // Splits PATH at ':'; the last entry has no colon and leaves rest empty, ending the loop.
  for (std::string rest = path ? path : ""; !rest.empty();) {
    size_t colon = rest.find(':');
    std::string dir = rest.substr(0, colon);
    rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
    if (dir.empty() || dir[0] != '/') continue;  // relative PATH entries are not searched
    if (tryHost(dir + "/" + hostBase)) return 0;
  }
  return best;
}

namespace {

// The pointers point into `strings`, which must stay alive and unchanged while they are used; the
// closing nullptr ends the argv or envp array.
std::vector<char*> CStrings(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

// Security attributes, handle inheritance and creation flags are accepted and ignored.
BOOL CreateProcess(LPCSTR lpApplicationName, LPSTR lpCommandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                   BOOL, DWORD, LPVOID lpEnvironment, LPCSTR lpCurrentDirectory, LPSTARTUPINFOA lpStartupInfo,
                   LPPROCESS_INFORMATION lpProcessInformation) {
  if (!lpStartupInfo || !lpProcessInformation) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  // Zeroed first so every failure leaves null handles and ids.
  std::memset(lpProcessInformation, 0, sizeof *lpProcessInformation);
  std::vector<std::string> args = winplat::SplitCommandLine(lpCommandLine);
  // The application name wins over args[0]; args[0] then still reaches the child as written.
  std::string program = lpApplicationName ? lpApplicationName : (args.empty() ? "" : args[0]);
  if (program.empty()) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  // args is empty only for an empty command line with an application name given; the child then
  // gets that name as argv[0].
  if (args.empty()) args.push_back(program);

  std::string host;
  // Collects the child's argv and extras; for a program found directly the extras stay empty.
  StandIn run;
  if (DWORD err = ResolveProgram(program, host)) {
    // A sibling program of the suite that is not installed: the Linux program standing in for it, if any.
    if (err != ERROR_FILE_NOT_FOUND || !SiblingStandIn(program, args, run)) return Fail(err, FALSE);
    if (DWORD standInErr = run.failure ? run.failure : ResolveProgram(run.argv[0], host)) {
      // Each failure after SiblingStandIn removes the private folder it may have made.
      RemovePrivateFolder(run.extras.privateFolder);
      return Fail(standInErr == ERROR_FILE_NOT_FOUND && !run.failure ? run.missingError : standInErr, FALSE);
    }
  } else {
    // Arguments are code page 1252 inside and go to the host program as UTF-8.
    for (const std::string& a : args) run.argv.push_back(winplat::Cp1252ToUtf8(a));
  }

  std::string cwd;
  DWORD cwdError = 0;
  if (lpCurrentDirectory) {
    // A mapping error is kept; a mapped path that is not an existing folder gives ERROR_DIRECTORY.
    cwd = winplat::ToHostPath(lpCurrentDirectory, &cwdError);
    struct stat st;
    if (!cwd.empty() && (stat(cwd.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))) cwdError = ERROR_DIRECTORY;
  }
  if (cwdError) {
    RemovePrivateFolder(run.extras.privateFolder);
    return Fail(cwdError, FALSE);
  }
  return SpawnProcess(host, std::move(run.argv), lpEnvironment, cwd, lpStartupInfo, lpProcessInformation, run.extras);
}

BOOL winplat::detail::SpawnProcess(const std::string& host, std::vector<std::string> argv, LPVOID lpEnvironment,
                                   const std::string& cwd, LPSTARTUPINFOA lpStartupInfo,
                                   LPPROCESS_INFORMATION lpProcessInformation, const SpawnExtras& extras) {
  std::vector<std::string> envStrings;
  if (lpEnvironment) {
    // The block holds NUL-ended strings and ends at an empty one; each is converted to UTF-8.
    for (const char* p = static_cast<const char*>(lpEnvironment); *p; p += std::strlen(p) + 1)
      envStrings.push_back(winplat::Cp1252ToUtf8(p));
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // The child starts with no blocked signals and SIGPIPE at its default action, whatever the
  // parent set.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  // The child changes to the folder before exec, so the parent's current folder stays untouched.
  if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  std::vector<std::shared_ptr<FileObject>> keep;  // the redirected files stay open until the child started
  DWORD setupError = 0;
  if (lpStartupInfo->dwFlags & STARTF_USESTDHANDLES) {
    HANDLE std3[3] = {lpStartupInfo->hStdInput, lpStartupInfo->hStdOutput, lpStartupInfo->hStdError};
    for (int i = 0; i < 3; ++i) {
      // A null or invalid handle leaves that stream as the child inherits it.
      if (!std3[i] || std3[i] == INVALID_HANDLE_VALUE) continue;
      auto f = FindHandleAs<FileObject>(std3[i]);
      if (!f) {
        setupError = ERROR_INVALID_HANDLE;
        break;
      }
      // Slot i becomes descriptor i: input 0, output 1, error 2.
      posix_spawn_file_actions_adddup2(&actions, f->fd, i);
      keep.push_back(f);
    }
  }
  // Whether the caller redirects this standard stream itself.
  const auto own = [&](HANDLE h) {
    return (lpStartupInfo->dwFlags & STARTF_USESTDHANDLES) && h && h != INVALID_HANDLE_VALUE;
  };
  if (!extras.outputLog.empty()) {
    // The log is opened in the child, for the standard streams the caller does not redirect.
    constexpr int kLogFlags = O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW;
    // Neither stream redirected: the log opens on 1 and 2 copies it; only output redirected: the
    // log opens on 2; only error redirected: the log opens on 1 alone.
    if (!own(lpStartupInfo->hStdOutput)) {
      posix_spawn_file_actions_addopen(&actions, 1, extras.outputLog.c_str(), kLogFlags, 0600);
      if (!own(lpStartupInfo->hStdError)) posix_spawn_file_actions_adddup2(&actions, 1, 2);
    } else if (!own(lpStartupInfo->hStdError)) {
      posix_spawn_file_actions_addopen(&actions, 2, extras.outputLog.c_str(), kLogFlags, 0600);
    }
  }
  int rc = -1;
  pid_t pid = 0;
  if (!setupError) {
    std::vector<char*> cargv = CStrings(argv);
    std::vector<char*> cenv = CStrings(envStrings);
    rc = posix_spawn(&pid, host.c_str(), &actions, &attr, cargv.data(), lpEnvironment ? cenv.data() : environ);
  }
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  // The private folder goes whenever the child did not start.
  if (setupError || rc != 0) RemovePrivateFolder(extras.privateFolder);
  if (setupError) return Fail(setupError, FALSE);
  // posix_spawn reports errors as its return value, not in errno.
  if (rc != 0) return Fail(rc == ENOENT ? ERROR_FILE_NOT_FOUND : ErrnoToWin32(rc), FALSE);

  auto state = std::make_shared<ProcessState>();
  state->pid = pid;
  state->program = argv.empty() ? host : argv[0];
  state->extras = extras;
  state->pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));  // signals reach this child even after its id is reused
  // Listed before the reaper thread starts, so its erase always finds the entry and
  // PendingProgramResults sees the child from now on.
  if (!extras.results.empty()) {
    std::lock_guard<std::mutex> lock(WaitMutex());
    Placing().push_back(state);
  }
  // The thread's own shared_ptr keeps the state alive after both handles are closed.
  std::thread(Reap, state).detach();
  lpProcessInformation->hProcess = AddHandle(std::make_shared<ProcessObject>(state));
  lpProcessInformation->hThread = AddHandle(std::make_shared<ThreadObject>(state));
  lpProcessInformation->dwProcessId = static_cast<DWORD>(pid);
  // The thread id is the process id, as the thread handle stands for the main thread.
  lpProcessInformation->dwThreadId = static_cast<DWORD>(pid);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode) {
  auto p = FindHandleAs<ProcessObject>(hProcess);
  // A thread handle shares the state but is refused here, as Windows refuses it for process
  // functions.
  if (!p || std::dynamic_pointer_cast<ThreadObject>(p)) return Fail(ERROR_INVALID_HANDLE, FALSE);
  if (!lpExitCode) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  std::lock_guard<std::mutex> lock(WaitMutex());
  *lpExitCode = p->state->exited ? p->state->exitCode : STILL_ACTIVE;
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode) {
  auto p = FindHandleAs<ProcessObject>(hProcess);
  if (!p || std::dynamic_pointer_cast<ThreadObject>(p)) return Fail(ERROR_INVALID_HANDLE, FALSE);
  std::lock_guard<std::mutex> lock(WaitMutex());
  // An ended child cannot be terminated, as on Windows.
  if (p->state->exited) return Fail(ERROR_ACCESS_DENIED, FALSE);
  if (!p->state->terminated) {
    p->state->terminated = true;
    p->state->terminateCode = uExitCode;
  }
  int r = p->state->pidfd >= 0 ? static_cast<int>(syscall(SYS_pidfd_send_signal, p->state->pidfd, SIGKILL, nullptr, 0))
                               : kill(p->state->pid, SIGKILL);
  // ESRCH means the child is already gone; the reaper records its end, so this still succeeds.
  if (r != 0 && errno != ESRCH) return Fail(ErrnoToWin32(errno), FALSE);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

DWORD GetProcessId(HANDLE hProcess) {
  auto p = FindHandleAs<ProcessObject>(hProcess);
  if (!p || std::dynamic_pointer_cast<ThreadObject>(p)) return Fail(ERROR_INVALID_HANDLE, static_cast<DWORD>(0));
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(p->state->pid);
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }
DWORD GetCurrentThreadId() { return static_cast<DWORD>(syscall(SYS_gettid)); }

bool winplat::GetProgramResults(HANDLE hProcess, std::vector<ProgramResult>& results) {
  auto p = FindHandleAs<ProcessObject>(hProcess);
  if (!p || std::dynamic_pointer_cast<ThreadObject>(p)) return Fail(ERROR_INVALID_HANDLE, false);
  std::lock_guard<std::mutex> lock(WaitMutex());
  // Results exist only once the reaper has placed them and marked the child exited.
  if (!p->state->exited) return Fail(ERROR_BUSY, false);
  results.clear();
  for (size_t i = 0; i < p->state->extras.results.size(); ++i)
    results.push_back({p->state->extras.results[i].second, p->state->resultErrors[i]});
  SetLastError(ERROR_SUCCESS);
  return true;
}

std::vector<std::string> winplat::PendingProgramResults() {
  std::vector<std::string> places;
  std::lock_guard<std::mutex> lock(WaitMutex());
  // The places of results whose children have not ended yet.
  for (const auto& state : Placing())
    for (const auto& [made, place] : state->extras.results) places.push_back(place);
  return places;
}

std::vector<winplat::ProgramResult> winplat::WaitForProgramResults() {
  std::unique_lock<std::mutex> lock(WaitMutex());
  // A copy of the list at the time of the call: children started later are not waited for, and the
  // reaper erasing entries does not disturb the wait.
  const std::vector<std::shared_ptr<ProcessState>> waited = Placing();
  WaitChanged().wait(lock, [&] {
    return std::all_of(waited.begin(), waited.end(), [](const auto& state) { return state->exited; });
  });
  std::vector<ProgramResult> results;
  for (const auto& state : waited)
    for (size_t i = 0; i < state->extras.results.size(); ++i)
      results.push_back({state->extras.results[i].second, state->resultErrors[i]});
  return results;
}
