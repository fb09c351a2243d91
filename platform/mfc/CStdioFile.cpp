#include "platform/mfc/CStdioFile.h"

#include <string>

IMPLEMENT_DYNAMIC(CStdioFile, CFile)

namespace {
constexpr size_t kReadAheadSize = 4096;
}

CStdioFile::CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags) {
  CFileException e;
  if (!Open(lpszFileName, nOpenFlags, &e)) AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

BOOL CStdioFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  m_readAhead.clear();
  m_nReadPos = 0;
  m_bText = (nOpenFlags & typeBinary) == 0;
  return CFile::Open(lpszFileName, nOpenFlags & ~static_cast<UINT>(typeText | typeBinary), pError);
}

int CStdioFile::PeekByte() {
  if (m_nReadPos >= m_readAhead.size()) {
    m_readAhead.resize(kReadAheadSize);
    m_nReadPos = 0;
    UINT n = CFile::Read(m_readAhead.data(), static_cast<UINT>(m_readAhead.size()));
    m_readAhead.resize(n);
    if (n == 0) return -1;
  }
  return static_cast<unsigned char>(m_readAhead[m_nReadPos]);
}

int CStdioFile::NextByte() {
  int c = PeekByte();
  if (c >= 0) ++m_nReadPos;
  return c;
}

int CStdioFile::NextChar() {
  int c = NextByte();
  if (m_bText && c == '\r' && PeekByte() == '\n') c = NextByte();
  return c;
}

void CStdioFile::DropReadAhead() {
  size_t unread = m_readAhead.size() - m_nReadPos;
  m_readAhead.clear();
  m_nReadPos = 0;
  if (unread > 0) CFile::Seek(-static_cast<LONGLONG>(unread), current);
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount) {
  if (nCount == 0) return 0;
  if (!lpBuf) AfxThrowInvalidArgException();
  char* out = static_cast<char*>(lpBuf);
  UINT n = 0;
  for (int c; n < nCount && (c = NextChar()) >= 0;) out[n++] = static_cast<char>(c);
  return n;
}

void CStdioFile::Write(const void* lpBuf, UINT nCount) {
  if (nCount == 0) return;
  if (!lpBuf) AfxThrowInvalidArgException();
  DropReadAhead();
  if (!m_bText) {
    CFile::Write(lpBuf, nCount);
    return;
  }
  const char* in = static_cast<const char*>(lpBuf);
  std::string converted;
  converted.reserve(nCount + nCount / 8);
  for (UINT i = 0; i < nCount; ++i) {
    if (in[i] == '\n') converted += '\r';
    converted += in[i];
  }
  CFile::Write(converted.data(), static_cast<UINT>(converted.size()));
}

void CStdioFile::WriteString(LPCTSTR lpsz) {
  if (!lpsz) AfxThrowInvalidArgException();
  Write(lpsz, static_cast<UINT>(std::char_traits<char>::length(lpsz)));
}

LPTSTR CStdioFile::ReadString(LPTSTR lpsz, UINT nMax) {
  if (!lpsz || nMax == 0) AfxThrowInvalidArgException();
  UINT n = 0;
  bool any = false;
  while (n + 1 < nMax) {
    int c = NextChar();
    if (c < 0) break;
    any = true;
    lpsz[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  lpsz[n] = '\0';
  return (any || nMax == 1) ? lpsz : nullptr;
}

BOOL CStdioFile::ReadString(CString& rString) {
  std::string line;
  int c;
  while ((c = NextChar()) >= 0 && c != '\n') line += static_cast<char>(c);
  rString = CString(line);
  return c == '\n' || !line.empty();
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom) {
  DropReadAhead();
  return CFile::Seek(lOff, nFrom);
}

ULONGLONG CStdioFile::GetPosition() const {
  return CFile::GetPosition() - (m_readAhead.size() - m_nReadPos);
}

void CStdioFile::SetLength(ULONGLONG dwNewLen) {
  DropReadAhead();
  CFile::SetLength(dwNewLen);
}

void CStdioFile::Close() {
  m_readAhead.clear();
  m_nReadPos = 0;
  CFile::Close();
}

void CStdioFile::Abort() {
  m_readAhead.clear();
  m_nReadPos = 0;
  CFile::Abort();
}
