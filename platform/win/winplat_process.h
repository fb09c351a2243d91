// Started programs: what became of the files a program makes in its private folder (the stand-in
// converters' results), also of programs nobody waits for.
#pragma once

#include <string>
#include <vector>

#include "platform/win/windef.h"

// A started program ended without making one of its results (a code of this layer, beside those of windef.h).
#define ERROR_PROGRAM_MADE_NO_FILE 0x20000003L
#define ERROR_PROCESS_ABORTED 1067L

namespace winplat {

// One file a started program was to make, put at its place (a host path) once the program has ended.
struct ProgramResult {
  std::string place;
  DWORD error = 0;  // 0 when it was put there; else why it is not: ERROR_PROGRAM_MADE_NO_FILE, or the error of
                    // reading or writing it (ERROR_PROCESS_ABORTED when the program did not end of itself)
};

// The results of a process that has ended, in the order of its files; false for no process handle
// (ERROR_INVALID_HANDLE) and while it runs (ERROR_BUSY).
bool GetProgramResults(HANDLE process, std::vector<ProgramResult>& results);

// The places of the results of programs still running, in the order they were started.
std::vector<std::string> PendingProgramResults();
// Waits until every program with results still to place has ended and its results are placed or not; their
// outcomes, in the order the programs were started. Results of programs that ended before are not repeated.
std::vector<ProgramResult> WaitForProgramResults();

}  // namespace winplat
