// Helpers of the document store tests: a private temporary folder and small file utilities.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/qxdom/qxdom.h"
#include "tests/support/TempDir.h"

// A unique folder below the temporary folder, removed with its files at the end of the test.
using TempFolder = quvotest::TempDir;

inline std::string ReadHost(const std::string& hostPath) { return quvotest::ReadHostFile(hostPath); }
inline void WriteHost(const std::string& hostPath, const std::string& bytes) {
  quvotest::WriteHostFile(hostPath, bytes);
}

using Digest = std::array<BYTE, 16>;

inline Digest FingerPrint(HQXELEM e) {
  Digest d{};
  QXDOM_GetFingerPrint(e, d.data());
  return d;
}

inline std::string Str(const CString& s) { return std::string(static_cast<LPCSTR>(s)); }
