// The Linux programs standing in for the suite's sibling programs and the shell's verbs.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win/codepage.h"
#include "platform/win/detail/handletable.h"
#include "platform/win/detail/programs.h"
#include "platform/win/fileapi.h"
#include "platform/win/libloaderapi.h"
#include "platform/win/pathmap.h"
#include "platform/win/shellapi.h"
#include "platform/win/winplat_cmdline.h"
#include "platform/win/handleapi.h"
#include "platform/win/errhandlingapi.h"

using namespace winplat::detail;

namespace {

std::string BaseName(const std::string& program) {
  const size_t slash = program.find_last_of("\\/");
  return slash == std::string::npos ? program : program.substr(slash + 1);
}

bool Is(const std::string& base, const char* name) {
  return winplat::EqualsNoCaseCp1252(base, name) || winplat::EqualsNoCaseCp1252(base, std::string(name) + ".exe");
}

// The host path of a file named by a Windows path; empty when it does not map.
std::string HostFile(const std::string& win) {
  DWORD err = 0;
  return winplat::ToHostPath(win.c_str(), &err);
}

std::string HostFolderOf(const std::string& host) {
  const size_t slash = host.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : host.substr(0, slash);
}

const std::vector<std::string> kOffice = {"soffice", "libreoffice"};

// The folder part of a Windows path, made full; empty for a bare name.
std::string WindowsFolderOf(const std::string& program) {
  if (program.find_first_of("\\/:") == std::string::npos) return std::string();
  const std::string full = winplat::FullWindowsPath(program.c_str());
  const size_t slash = full.find_last_of('\\');
  return slash == std::string::npos ? full : full.substr(0, slash);
}

// Whether the program is one of this installation's: a bare name (looked up beside the host program first),
// or a path in the host program's folder or in the installation root above it.
bool IsInstallationProgram(const std::string& program) {
  const std::string folder = WindowsFolderOf(program);
  if (folder.empty()) return true;
  char module[4096];
  const DWORD n = GetModuleFileName(nullptr, module, sizeof module);
  if (n == 0 || n >= sizeof module) return false;
  std::string hostFolder(module, n);
  for (int level = 0; level < 2; ++level) {
    const size_t slash = hostFolder.find_last_of('\\');
    if (slash == std::string::npos) return false;
    hostFolder.erase(slash);
    if (winplat::EqualsNoCaseCp1252(folder, hostFolder)) return true;
  }
  return false;
}

// A file URL of a host path, every byte but the unreserved ones and "/" percent-encoded.
std::string FileUrl(const std::string& host) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (const unsigned char c : host) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
        c == '_' || c == '.' || c == '~') {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

// A new private folder in the temporary folder; empty when none can be made.
std::string MakePrivateFolder(const char* prefix) {
  char temp[MAX_PATH * 4];
  const DWORD n = GetTempPath(sizeof temp, temp);
  if (n == 0 || n >= sizeof temp) return std::string();
  std::string folder = HostFile(temp);
  if (folder.empty()) return std::string();
  if (folder.back() != '/') folder += '/';
  std::string templ = folder + prefix + "XXXXXX";
  return ::mkdtemp(templ.data()) ? templ : std::string();
}

// The name LibreOffice gives a file converted to the extension: the final extension replaced.
std::string ConvertedName(const std::string& host, const std::string& extension) {
  const size_t slash = host.find_last_of('/');
  std::string name = slash == std::string::npos ? host : host.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name + extension;
}

// The file's extension when it is a short one of ASCII letters and digits ("" otherwise).
std::string PlainExtension(const std::string& host) {
  const std::string name = host.substr(host.find_last_of('/') + 1);
  const size_t dot = name.find_last_of('.');
  if (dot == std::string::npos || dot == 0 || name.size() - dot > 9) return std::string();
  for (size_t i = dot + 1; i < name.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i])) || static_cast<unsigned char>(name[i]) >= 0x80)
      return std::string();
  return name.substr(dot);
}

// The file put into the folder under the name, as a hard link where it can be, else as a copy; 0 or the error.
DWORD PutInto(const std::string& file, const std::string& name) {
  if (::linkat(AT_FDCWD, file.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  std::error_code ec;
  std::filesystem::copy_file(file, name, ec);
  return ec ? ErrnoToWin32(ec.value()) : 0;
}

// LibreOffice converting the files into the given filter's format, all in one start. Each
// conversion has a profile of its own (instances sharing one hand their work to each other or collide, and
// the user's home need not be writable) and works in a private folder: it reads the files under short ASCII
// names there ("1.rtf", "2.rtf", ...; it cannot load every name the system can hold, and says no more than
// that) and writes its results there; they are put beside their files, under the files' names, as outputs once
// it has ended, through no link that stands there. Its own lines go to a log.
void OfficeConversion(const std::string& office, const std::string& filter, const std::string& extension,
                      const std::vector<std::string>& hostFiles, StandIn& out) {
  out.extras.privateFolder = MakePrivateFolder("quvo-office.");
  const std::string converted = out.extras.privateFolder + "/converted", given = out.extras.privateFolder + "/in";
  if (out.extras.privateFolder.empty() || ::mkdir(converted.c_str(), 0700) != 0 || ::mkdir(given.c_str(), 0700) != 0) {
    const int err = errno;
    out.failure = err ? ErrnoToWin32(err) : ERROR_PATH_NOT_FOUND;
    return;
  }
  out.argv = {office, "-env:UserInstallation=" + FileUrl(out.extras.privateFolder), "--headless", "--norestore",
              "--convert-to", filter, "--outdir", converted};
  for (size_t i = 0; i < hostFiles.size(); ++i) {
    const std::string& file = hostFiles[i];
    const std::string shortName = std::to_string(i + 1);
    const std::string in = given + "/" + shortName + PlainExtension(file);
    if (DWORD err = PutInto(file, in)) {
      out.failure = err;
      return;
    }
    out.argv.push_back(in);
    const std::string folder = HostFolderOf(file);
    out.extras.results.emplace_back(converted + "/" + shortName + extension,
                                    (folder == "/" ? "" : folder) + "/" + ConvertedName(file, extension));
  }
  out.extras.outputLog = out.extras.privateFolder + "/output.log";
}

}  // namespace

bool winplat::detail::FindFirstProgram(const std::vector<std::string>& names, std::string& name, std::string& found) {
  for (const std::string& candidate : names) {
    if (ResolveProgram(candidate, found) == 0) {
      name = candidate;
      return true;
    }
  }
  return false;
}

bool winplat::detail::SiblingStandIn(const std::string& program, const std::vector<std::string>& args,
                                     StandIn& out) {
  const std::string base = BaseName(program);
  const bool viewer = Is(base, "tevodoc"), pdf = Is(base, "TevoPdf"), docx = Is(base, "TevoDocx");
  if (!viewer && !pdf && !docx) return false;
  if (!IsInstallationProgram(program)) return false;
  if (args.size() < 2) return false;
  std::vector<std::string> files;
  for (size_t i = 1; i < args.size() && (i == 1 || !viewer); ++i) {
    files.push_back(args[i].empty() ? std::string() : HostFile(args[i]));
    if (files.back().empty()) return false;
  }
  out = StandIn();
  if (viewer) {
    out.argv = {"xdg-open", files.front()};
    out.missingError = ERROR_OPENER_NOT_INSTALLED;
    return true;
  }
  out.missingError = ERROR_OFFICE_NOT_INSTALLED;
  std::string name, found;
  if (!FindFirstProgram(kOffice, name, found)) {
    out.argv = {kOffice[0], files.front()};  // fails as not installed
    return true;
  }
  OfficeConversion(name, pdf ? "pdf" : "docx:MS Word 2007 XML", pdf ? ".pdf" : ".docx", files, out);
  return true;
}

HINSTANCE ShellExecute(HWND, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR, LPCSTR lpDirectory, INT) {
  const std::string verb = lpOperation ? lpOperation : "open";
  if (!lpFile || !*lpFile) return reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(SE_ERR_FNF));
  std::vector<std::string> programs;
  if (winplat::EqualsNoCaseCp1252(verb, "open") || verb.empty()) {
    programs = {"xdg-open"};
  } else if (winplat::EqualsNoCaseCp1252(verb, "print")) {
    programs = {"lp", "lpr"};
  } else {
    SetLastError(ERROR_NO_ASSOCIATION);
    return reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(SE_ERR_NOASSOC));
  }
  const std::string file = HostFile(lpFile);
  if (file.empty() || ::access(file.c_str(), F_OK) != 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(SE_ERR_FNF));
  }
  std::string name, host;
  if (!FindFirstProgram(programs, name, host)) {
    SetLastError(ERROR_NO_ASSOCIATION);
    return reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(SE_ERR_NOASSOC));
  }
  std::string cwd;
  if (lpDirectory && *lpDirectory) cwd = HostFile(lpDirectory);
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (!SpawnProcess(host, {name, file}, nullptr, cwd, &si, &pi)) return reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(SE_ERR_FNF));
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  SetLastError(ERROR_SUCCESS);
  return reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(42));
}
