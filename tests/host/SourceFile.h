// A file of the source tree (examples, fixtures) as the host tests read it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

inline std::string SourceFile(const std::string& relative) {
  return (std::filesystem::path(QUVO_SOURCE_DIR) / relative).string();
}

// The host program's runs under the leak checker pass over the font library's kept configuration
// (lsan-host.supp); the variable is the test's own and is put back after it.
inline void SuppressFontLibraryLeaksOfHostRuns() {
  const std::string options = "suppressions=" + SourceFile("tests/host/lsan-host.supp") + ":print_suppressions=0";
  setenv("LSAN_OPTIONS", options.c_str(), 1);
}
