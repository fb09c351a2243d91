// Starting programs inside the layer: resolving a program name, spawning from an argument vector, and the
// Linux programs that stand in for the suite's sibling programs.
#pragma once

#include <string>
#include <vector>

#include "platform/win/processthreadsapi.h"

namespace winplat::detail {

// The host path of a program given by a Windows path or a bare name (host folder first, then as written,
// then PATH); 0, or the error (ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED).
DWORD ResolveProgram(const std::string& name, std::string& found);

// Starts the host program with the argument vector (UTF-8) in the host folder cwd (empty: the current one).
BOOL SpawnProcess(const std::string& host, std::vector<std::string> argv, LPVOID environment, const std::string& cwd,
                  LPSTARTUPINFOA startupInfo, LPPROCESS_INFORMATION processInformation);

// When `program` names a sibling program of the suite (the viewer "tevodoc.exe", the converters
// "TevoPdf.exe" and "TevoDocx.exe"), the argument vector (UTF-8, host paths) of the Linux program standing in
// for it: the desktop's opener for the viewer, LibreOffice headless for the conversions. `args` is the split
// command line (code page 1252, Windows paths) with the program first; its first argument is the file. False
// when the program is no sibling or the command names no file.
bool SiblingStandIn(const std::string& program, const std::vector<std::string>& args, std::vector<std::string>& out);

// The first of the programs that resolves, in `found`; false when none does.
bool FindFirstProgram(const std::vector<std::string>& names, std::string& name, std::string& found);

}  // namespace winplat::detail
