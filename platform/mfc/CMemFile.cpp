/*
 * Implements CMemFile's in-memory file with three sizes: m_nBufferSize is how much memory is
 * allocated, m_nFileSize is how many bytes the file holds, and m_nPosition is the read/write
 * point, which may lie past the end. Write and SetLength call GrowFile when they need more room.
 * GrowFile moves a caller's buffer into a heap copy, and from then on the object owns and frees
 * that copy. Close frees only an owned buffer and resets every field, so the destructor, Attach
 * and Abort all go through it.
 */
#include "platform/mfc/CMemFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(CMemFile, CFile)

CMemFile::CMemFile(UINT nGrowBytes) : m_nGrowBytes(nGrowBytes) {}

CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) : m_nGrowBytes(0) {
  Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile() { Close(); }

void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) {
  Close();
  if (!lpBuffer && nBufferSize != 0) AfxThrowInvalidArgException();
  m_lpBuffer = lpBuffer;
  m_nBufferSize = nBufferSize;
  m_nGrowBytes = nGrowBytes;
  // With nGrowBytes 0 the buffer's contents are the file. Otherwise the buffer is only room to
  // write into, and the file starts at length 0.
  m_nFileSize = nGrowBytes == 0 ? nBufferSize : 0;
  m_nPosition = 0;
  m_bAutoDelete = FALSE;
}

// m_bAutoDelete goes back to TRUE, so the next growth calls realloc on a null pointer, which
// allocates a fresh block.
BYTE* CMemFile::Detach() {
  BYTE* lpBuffer = m_lpBuffer;
  m_lpBuffer = nullptr;
  m_nFileSize = m_nBufferSize = m_nPosition = 0;
  m_bAutoDelete = TRUE;
  return lpBuffer;
}

void CMemFile::GrowFile(size_t dwNewLen) {
  if (dwNewLen <= m_nBufferSize) return;
  if (m_nGrowBytes == 0) AfxThrowMemoryException();
  size_t newSize = m_nBufferSize;
  // The size grows in whole steps, for example buffer 1024, step 1024, need 2500: 2048, then 3072.
  while (newSize < dwNewLen) {
    size_t next = newSize + m_nGrowBytes;
    // An unsigned wrap shows up as a sum smaller than its start.
    if (next < newSize) AfxThrowMemoryException();
    newSize = next;
  }
  BYTE* lpNew;
  if (m_bAutoDelete) {
    lpNew = static_cast<BYTE*>(std::realloc(m_lpBuffer, newSize));
  } else {
    // The caller's buffer stays theirs: continue in a heap copy.
    lpNew = static_cast<BYTE*>(std::malloc(newSize));
    // Only the file's bytes are copied out of the caller's buffer.
    if (lpNew && m_nFileSize > 0) std::memcpy(lpNew, m_lpBuffer, m_nFileSize);
  }
  if (!lpNew) AfxThrowMemoryException();
  // The new tail is zeroed, so SetLength growth reads back as zeros.
  std::memset(lpNew + m_nBufferSize, 0, newSize - m_nBufferSize);
  m_lpBuffer = lpNew;
  m_nBufferSize = newSize;
  m_bAutoDelete = TRUE;
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom) {
  long long base;
  switch (nFrom) {
    case begin: base = 0; break;
    case current: base = static_cast<long long>(m_nPosition); break;
    case end: base = static_cast<long long>(m_nFileSize); break;
    default: AfxThrowInvalidArgException();
  }
  long long pos = base + lOff;
  // Negative results and overflow from a positive offset throw. Seeking past the end is allowed
  // and leaves the length unchanged.
  if (pos < 0 || (lOff > 0 && pos < base)) AfxThrowFileException(CFileException::badSeek);
  m_nPosition = static_cast<size_t>(pos);
  return m_nPosition;
}

void CMemFile::SetLength(ULONGLONG dwNewLen) {
  if (dwNewLen > m_nBufferSize) GrowFile(static_cast<size_t>(dwNewLen));
  // Zeroing the cut tail means a later growth inside the buffer reads zeros, not old data.
  if (dwNewLen < m_nFileSize && m_lpBuffer) {
    std::memset(m_lpBuffer + dwNewLen, 0, m_nFileSize - static_cast<size_t>(dwNewLen));
  }
  m_nFileSize = static_cast<size_t>(dwNewLen);
  if (m_nPosition > m_nFileSize) m_nPosition = m_nFileSize;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount) {
  if (nCount == 0) return 0;
  if (!lpBuf) AfxThrowInvalidArgException();
  // This covers a position moved past the end by Seek.
  if (m_nPosition >= m_nFileSize) return 0;
  size_t n = std::min(static_cast<size_t>(nCount), m_nFileSize - m_nPosition);
  std::memcpy(lpBuf, m_lpBuffer + m_nPosition, n);
  m_nPosition += n;
  return static_cast<UINT>(n);
}

void CMemFile::Write(const void* lpBuf, UINT nCount) {
  if (nCount == 0) return;
  if (!lpBuf) AfxThrowInvalidArgException();
  size_t end = m_nPosition + nCount;
  if (end < m_nPosition) AfxThrowMemoryException();
  if (end > m_nBufferSize) GrowFile(end);
  // memmove keeps working when lpBuf points into this same buffer.
  std::memmove(m_lpBuffer + m_nPosition, lpBuf, nCount);
  m_nPosition = end;
  if (end > m_nFileSize) m_nFileSize = end;
}

void CMemFile::Close() {
  if (m_bAutoDelete) std::free(m_lpBuffer);
  m_lpBuffer = nullptr;
  m_nFileSize = m_nBufferSize = m_nPosition = 0;
  m_bAutoDelete = TRUE;
}
