// The local file of a download: the bytes go to a new file beside it, which takes the file's place only
// when the download is complete. Until then an existing file keeps its bytes; a download that fails leaves
// nothing behind.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "platform/win/windef.h"

class CDownloadTarget {
 public:
  CDownloadTarget() = default;
  ~CDownloadTarget();  // removes the new file unless committed
  CDownloadTarget(const CDownloadTarget&) = delete;
  CDownloadTarget& operator=(const CDownloadTarget&) = delete;

  // Creates the new file in the folder of the Windows path (which must exist); FALSE with GetLastError set
  // when it cannot be created.
  BOOL Open(LPCTSTR winPath);
  BOOL Write(const void* data, size_t count);
  FILE* File() const { return m_file; }
  // Closes the new file and puts it in the target's place; FALSE (and nothing left behind) on failure.
  BOOL Commit();
  // Closes and removes the new file.
  void Discard();

 private:
  std::string m_target;
  std::string m_part;
  FILE* m_file = nullptr;
};
