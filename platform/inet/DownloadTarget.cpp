#include "platform/inet/DownloadTarget.h"

#include <unistd.h>

#include <atomic>

#include "platform/win/errhandlingapi.h"
#include "platform/win/fileapi.h"
#include "platform/win/winplat_files.h"

CDownloadTarget::~CDownloadTarget() { Discard(); }

BOOL CDownloadTarget::Open(LPCTSTR winPath) {
  Discard();
  if (!winPath || !*winPath) {
    SetLastError(ERROR_INVALID_NAME);
    return FALSE;
  }
  static std::atomic<unsigned> counter{0};
  m_target = winPath;
  for (int attempt = 0; attempt < 16; ++attempt) {
    m_part = m_target + ".part-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    m_file = winplat::OpenFile(m_part.c_str(), "wbx");
    if (m_file) return TRUE;
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  m_part.clear();
  return FALSE;
}

BOOL CDownloadTarget::Write(const void* data, size_t count) {
  if (!m_file) return FALSE;
  return count == 0 || std::fwrite(data, 1, count, m_file) == count ? TRUE : FALSE;
}

BOOL CDownloadTarget::Commit() {
  if (!m_file) return FALSE;
  const bool written = std::fflush(m_file) == 0 && !std::ferror(m_file);
  const bool closed = std::fclose(m_file) == 0;
  m_file = nullptr;
  if (!written || !closed || !MoveFileEx(m_part.c_str(), m_target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    Discard();
    return FALSE;
  }
  m_part.clear();
  return TRUE;
}

void CDownloadTarget::Discard() {
  if (m_file) {
    std::fclose(m_file);
    m_file = nullptr;
  }
  if (!m_part.empty()) {
    const DWORD error = GetLastError();
    DeleteFile(m_part.c_str());
    SetLastError(error);
    m_part.clear();
  }
}
