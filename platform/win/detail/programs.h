// Starting programs inside the layer: resolving a program name, spawning from an argument vector, and the
// Linux programs that stand in for the suite's sibling programs.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/win/processthreadsapi.h"

namespace winplat::detail {

// The host path of a program given by a Windows path or a bare name (host folder first, then as written,
// then PATH); 0, or the error (ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED).
DWORD ResolveProgram(const std::string& name, std::string& found);

// What a started program gets beyond its arguments.
struct SpawnExtras {
  std::string privateFolder;  // a folder made for the program, removed (with its contents) when it has ended
  // A file (in the private folder) that takes the program's standard output and error unless the caller
  // redirects them; when the program fails (ends with a status other than 0, or a result is not placed) its
  // last lines are shown on standard error, each after the program's name, their control characters escaped.
  std::string outputLog;
  // Files the program makes in the private folder, each put at its host path once the program has ended of
  // itself, as an output is written (winplat::WriteOutputHostFile: a link at the name is replaced, never
  // followed); what became of each is kept for winplat::GetProgramResults and WaitForProgramResults.
  std::vector<std::pair<std::string, std::string>> results;
};

// Starts the host program with the argument vector (UTF-8) in the host folder cwd (empty: the current one).
// On failure the private folder of the extras is removed at once.
BOOL SpawnProcess(const std::string& host, std::vector<std::string> argv, LPVOID environment, const std::string& cwd,
                  LPSTARTUPINFOA startupInfo, LPPROCESS_INFORMATION processInformation,
                  const SpawnExtras& extras = {});

// The Linux program standing in for a sibling program of the suite.
struct StandIn {
  std::vector<std::string> argv;              // UTF-8, host paths; the program first
  DWORD missingError = ERROR_FILE_NOT_FOUND;  // the error when that program is not installed
  DWORD failure = 0;                          // when set, what keeps it from starting (no private folder)
  SpawnExtras extras;
};

// When `program` names a sibling program of this installation (the viewer "tevodoc.exe", the converters
// "TevoPdf.exe" and "TevoDocx.exe", by a bare name or in the host program's folder or the installation root
// above it), the Linux program standing in for it: the desktop's opener for the viewer, LibreOffice headless
// for the conversions, with a private profile and a private folder where it reads the files under short ASCII
// names and writes its results, which are put beside the files, under their names, as outputs (its own lines
// are kept off the terminal unless it fails; see SpawnExtras). A file that cannot be put into that folder
// keeps it from starting (`failure`).
// `args` is the split command line (code page 1252, Windows paths) with the program first; its first
// argument is the file. The converters take more files of the first one's folder, all converted by one start
// of LibreOffice, each result beside the first file. False when the program is no sibling of this
// installation or the command names no file: it is then missing like any other program.
bool SiblingStandIn(const std::string& program, const std::vector<std::string>& args, StandIn& out);

// The first of the programs that resolves, in `found`; false when none does.
bool FindFirstProgram(const std::vector<std::string>& names, std::string& name, std::string& found);

}  // namespace winplat::detail
