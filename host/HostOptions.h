// What a call of tragon2005 asks for, as its arguments give it. The program reads its arguments before it
// loads anything (main.cpp), so that a wrong call and --help cost no library; the calculation and the editing
// session run in the host library (HostRun.cpp), which it loads then.
#pragma once

#include <string>
#include <vector>

struct HostOptions {
  bool output = false;
  bool pdf = false;
  bool docx = false;
  bool silent = false;
  std::string newPosition, newFrom;  // --new, --from
  std::string edit;                  // --edit
  std::vector<std::string> files;

  // --edit, or --new without --from: one position in a window.
  bool Interactive() const { return !edit.empty() || (!newPosition.empty() && newFrom.empty()); }
};

// The host library and its entry point: extern "C" int TragonRun(const HostOptions*), which returns the
// program's exit status.
inline constexpr const char kHostRunLibrary[] = "libtragon_run.so";
inline constexpr const char kHostRunEntry[] = "TragonRun";
using HostRunFunc = int (*)(const HostOptions*);
