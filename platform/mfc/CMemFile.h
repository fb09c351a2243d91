// CMemFile: a CFile kept in memory. An owned buffer grows by nGrowBytes steps; an attached buffer with
// nGrowBytes 0 has a fixed size, and writing past it throws CMemoryException.
#pragma once

#include <cstddef>

#include "platform/mfc/CFile.h"

class CMemFile : public CFile {
  DECLARE_DYNAMIC(CMemFile)
 public:
  explicit CMemFile(UINT nGrowBytes = 1024);
  // Uses the caller's buffer (not freed here). With nGrowBytes 0 the file holds the whole buffer; otherwise
  // it starts empty and may move to a heap buffer when it grows.
  CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
  ~CMemFile() override;

  void Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
  // Hands the buffer to the caller (free() it when it was allocated here) and empties the file.
  BYTE* Detach();

  ULONGLONG GetPosition() const override { return m_nPosition; }
  ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
  ULONGLONG GetLength() const override { return m_nFileSize; }
  void SetLength(ULONGLONG dwNewLen) override;
  UINT Read(void* lpBuf, UINT nCount) override;
  void Write(const void* lpBuf, UINT nCount) override;
  void Flush() override {}
  void Close() override;
  void Abort() override { Close(); }
  void LockRange(ULONGLONG, ULONGLONG) override { AfxThrowNotSupportedException(); }
  void UnlockRange(ULONGLONG, ULONGLONG) override { AfxThrowNotSupportedException(); }
  CFile* Duplicate() const override { AfxThrowNotSupportedException(); }

 protected:
  void GrowFile(size_t dwNewLen);

  UINT m_nGrowBytes;
  size_t m_nPosition = 0;
  size_t m_nBufferSize = 0;
  size_t m_nFileSize = 0;
  BYTE* m_lpBuffer = nullptr;
  BOOL m_bAutoDelete = TRUE;  // the buffer was allocated here
};
