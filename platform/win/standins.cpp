// The Linux programs standing in for the suite's sibling programs and the shell's verbs.
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/codepage.h"
#include "platform/win/detail/handletable.h"
#include "platform/win/detail/programs.h"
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

// LibreOffice converting the file into the given filter's format beside it.
std::vector<std::string> OfficeConversion(const std::string& office, const std::string& filter,
                                          const std::string& hostFile) {
  return {office, "--headless", "--norestore", "--convert-to", filter, "--outdir", HostFolderOf(hostFile), hostFile};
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
                                     std::vector<std::string>& out) {
  const std::string base = BaseName(program);
  const bool viewer = Is(base, "tevodoc"), pdf = Is(base, "TevoPdf"), docx = Is(base, "TevoDocx");
  if (!viewer && !pdf && !docx) return false;
  if (args.size() < 2 || args[1].empty()) return false;
  const std::string file = HostFile(args[1]);
  if (file.empty()) return false;
  std::string name, found;
  if (viewer) {
    out = {"xdg-open", file};
    return true;
  }
  // The first LibreOffice program installed; "soffice" (failing as missing) when there is none.
  if (!FindFirstProgram(kOffice, name, found)) name = kOffice[0];
  out = OfficeConversion(name, pdf ? "pdf" : "docx:MS Word 2007 XML", file);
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
