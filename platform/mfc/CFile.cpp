#include "platform/mfc/CFile.h"

#include <algorithm>
#include <cstring>

#include "platform/win/windows.h"

IMPLEMENT_DYNAMIC(CFile, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace {

CString FullPath(LPCTSTR lpszFileName) {
  if (!lpszFileName || !*lpszFileName) return CString();
  char buf[MAX_PATH];
  DWORD n = ::GetFullPathName(lpszFileName, sizeof buf, buf, nullptr);
  if (n == 0 || n >= sizeof buf) return CString();
  return CString(buf, static_cast<int>(n));
}

void FileTimeOrNull(const CTime& time, FILETIME& ft, const FILETIME*& pft) {
  pft = nullptr;
  if (time.GetTime() != 0 && time.GetAsFileTime(ft)) pft = &ft;
}

CTime TimeOf(const FILETIME& ft) { return (ft.dwLowDateTime == 0 && ft.dwHighDateTime == 0) ? CTime() : CTime(ft); }

// Position of the last path separator ('\', '/' or a drive's ':'), -1 when none.
int LastSeparator(const CString& path) {
  for (int i = path.GetLength() - 1; i >= 0; --i) {
    char c = path.GetAt(i);
    if (c == '\\' || c == '/' || c == ':') return i;
  }
  return -1;
}

}  // namespace

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}

CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags) : CFile() {
  CFileException e;
  if (!Open(lpszFileName, nOpenFlags, &e)) AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CFile::~CFile() {
  if (m_hFile != hFileNull && m_bCloseOnDelete) Abort();
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  ASSERT(m_hFile == hFileNull);
  if (m_hFile != hFileNull) Abort();
  auto fail = [&](int cause, LONG lOsError) {
    if (pError) {
      pError->m_cause = cause;
      pError->m_lOsError = lOsError;
      pError->m_strFileName = lpszFileName;
    }
    return FALSE;
  };

  DWORD dwAccess;
  switch (nOpenFlags & 3) {
    case modeRead: dwAccess = GENERIC_READ; break;
    case modeWrite: dwAccess = GENERIC_WRITE; break;
    case modeReadWrite: dwAccess = GENERIC_READ | GENERIC_WRITE; break;
    default: return fail(CFileException::genericException, ERROR_INVALID_PARAMETER);
  }
  DWORD dwShareMode;
  switch (nOpenFlags & 0x70) {
    case shareCompat:
    case shareExclusive: dwShareMode = 0; break;
    case shareDenyWrite: dwShareMode = FILE_SHARE_READ; break;
    case shareDenyRead: dwShareMode = FILE_SHARE_WRITE; break;
    case shareDenyNone: dwShareMode = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: return fail(CFileException::genericException, ERROR_INVALID_PARAMETER);
  }
  DWORD dwCreateFlag;
  if (nOpenFlags & modeCreate) {
    dwCreateFlag = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
  } else {
    dwCreateFlag = OPEN_EXISTING;
  }
  DWORD dwFlags = FILE_ATTRIBUTE_NORMAL;
  if (nOpenFlags & osNoBuffer) dwFlags |= FILE_FLAG_NO_BUFFERING;
  if (nOpenFlags & osWriteThrough) dwFlags |= FILE_FLAG_WRITE_THROUGH;
  if (nOpenFlags & osRandomAccess) dwFlags |= FILE_FLAG_RANDOM_ACCESS;
  if (nOpenFlags & osSequentialScan) dwFlags |= FILE_FLAG_SEQUENTIAL_SCAN;

  CString fullPath = FullPath(lpszFileName);
  if (fullPath.IsEmpty()) return fail(CFileException::badPath, ERROR_INVALID_NAME);

  HANDLE hFile = ::CreateFile(lpszFileName, dwAccess, dwShareMode, nullptr, dwCreateFlag, dwFlags, nullptr);
  if (hFile == INVALID_HANDLE_VALUE) {
    LONG err = static_cast<LONG>(::GetLastError());
    return fail(CFileException::OsErrorToException(err), err);
  }
  m_hFile = hFile;
  m_bCloseOnDelete = TRUE;
  m_strFileName = fullPath;
  return TRUE;
}

ULONGLONG CFile::GetPosition() const {
  LARGE_INTEGER zero{}, pos{};
  if (!::SetFilePointerEx(m_hFile, zero, &pos, FILE_CURRENT)) {
    CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), m_strFileName);
  }
  return static_cast<ULONGLONG>(pos.QuadPart);
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
  if (nFrom != begin && nFrom != current && nFrom != end) AfxThrowInvalidArgException();
  LARGE_INTEGER dist{}, pos{};
  dist.QuadPart = lOff;
  if (!::SetFilePointerEx(m_hFile, dist, &pos, nFrom)) {
    CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), m_strFileName);
  }
  return static_cast<ULONGLONG>(pos.QuadPart);
}

ULONGLONG CFile::GetLength() const {
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(m_hFile, &size)) {
    CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), m_strFileName);
  }
  return static_cast<ULONGLONG>(size.QuadPart);
}

void CFile::SetLength(ULONGLONG dwNewLen) {
  Seek(static_cast<LONGLONG>(dwNewLen), begin);
  if (!::SetEndOfFile(m_hFile)) CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), m_strFileName);
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
  if (nCount == 0) return 0;
  if (!lpBuf) AfxThrowInvalidArgException();
  DWORD dwRead = 0;
  if (!::ReadFile(m_hFile, lpBuf, nCount, &dwRead, nullptr)) {
    CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), m_strFileName);
  }
  return dwRead;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
  if (nCount == 0) return;
  if (!lpBuf) AfxThrowInvalidArgException();
  DWORD nWritten = 0;
  if (!::WriteFile(m_hFile, lpBuf, nCount, &nWritten, nullptr)) {
    CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), m_strFileName);
  }
  if (nWritten != nCount) AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

void CFile::Flush() {
  if (m_hFile == hFileNull) return;
  if (!::FlushFileBuffers(m_hFile)) CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), m_strFileName);
}

void CFile::Close() {
  BOOL bError = FALSE;
  LONG err = 0;
  if (m_hFile != hFileNull) {
    bError = !::CloseHandle(m_hFile);
    if (bError) err = static_cast<LONG>(::GetLastError());
  }
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
  CString name = m_strFileName;
  m_strFileName.Empty();
  if (bError) CFileException::ThrowOsError(err, name);
}

void CFile::Abort() {
  if (m_hFile != hFileNull) ::CloseHandle(m_hFile);
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
  m_strFileName.Empty();
}

void CFile::LockRange(ULONGLONG, ULONGLONG) { AfxThrowNotSupportedException(); }
void CFile::UnlockRange(ULONGLONG, ULONGLONG) { AfxThrowNotSupportedException(); }
CFile* CFile::Duplicate() const { AfxThrowNotSupportedException(); }

CString CFile::GetFileName() const { return m_strFileName.Mid(LastSeparator(m_strFileName) + 1); }

CString CFile::GetFileTitle() const {
  CString name = GetFileName();
  int dot = name.ReverseFind('.');
  return dot > 0 ? name.Left(dot) : name;
}

CString CFile::GetFilePath() const { return m_strFileName; }

void CFile::SetFilePath(LPCTSTR lpszNewName) { m_strFileName = lpszNewName; }

BOOL CFile::GetStatus(CFileStatus& rStatus) const {
  rStatus = CFileStatus();
  size_t n = std::min(static_cast<size_t>(m_strFileName.GetLength()), sizeof rStatus.m_szFullName - 1);
  std::memcpy(rStatus.m_szFullName, m_strFileName.GetString(), n);
  if (m_hFile == hFileNull) return FALSE;
  FILETIME ftCreate, ftAccess, ftModify;
  if (!::GetFileTime(m_hFile, &ftCreate, &ftAccess, &ftModify)) return FALSE;
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(m_hFile, &size)) return FALSE;
  rStatus.m_size = static_cast<ULONGLONG>(size.QuadPart);
  rStatus.m_ctime = TimeOf(ftCreate);
  rStatus.m_atime = TimeOf(ftAccess);
  rStatus.m_mtime = TimeOf(ftModify);
  if (!m_strFileName.IsEmpty()) {
    DWORD attr = ::GetFileAttributes(m_strFileName);
    rStatus.m_attribute = attr == INVALID_FILE_ATTRIBUTES ? 0 : static_cast<BYTE>(attr & ~FILE_ATTRIBUTE_NORMAL);
  }
  return TRUE;
}

void CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName) {
  if (!::MoveFile(lpszOldName, lpszNewName)) {
    CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), lpszOldName);
  }
}

void CFile::Remove(LPCTSTR lpszFileName) {
  if (!::DeleteFile(lpszFileName)) CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), lpszFileName);
}

BOOL CFile::GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus) {
  rStatus = CFileStatus();
  CString fullPath = FullPath(lpszFileName);
  if (fullPath.IsEmpty()) return FALSE;
  std::memcpy(rStatus.m_szFullName, fullPath.GetString(), static_cast<size_t>(fullPath.GetLength()) + 1);
  // The attribute query takes the name literally: a wildcard never matches another file.
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!::GetFileAttributesEx(lpszFileName, GetFileExInfoStandard, &data)) return FALSE;
  rStatus.m_attribute = static_cast<BYTE>(data.dwFileAttributes & ~FILE_ATTRIBUTE_NORMAL);
  rStatus.m_size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  rStatus.m_ctime = TimeOf(data.ftCreationTime);
  rStatus.m_atime = TimeOf(data.ftLastAccessTime);
  rStatus.m_mtime = TimeOf(data.ftLastWriteTime);
  return TRUE;
}

void CFile::SetStatus(LPCTSTR lpszFileName, const CFileStatus& status) {
  DWORD wAttr = ::GetFileAttributes(lpszFileName);
  if (wAttr == INVALID_FILE_ATTRIBUTES) CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), lpszFileName);
  DWORD wNewAttr = status.m_attribute;
  BOOL bChangeAttr = (wAttr & 0xFF & ~FILE_ATTRIBUTE_NORMAL) != wNewAttr;
  // A read-only file accepts no new times: clear the flag first.
  if (bChangeAttr && (wAttr & readOnly)) {
    if (!::SetFileAttributes(lpszFileName, wNewAttr)) {
      CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), lpszFileName);
    }
  }
  FILETIME ftC, ftA, ftM;
  const FILETIME *pC, *pA, *pM;
  FileTimeOrNull(status.m_ctime, ftC, pC);
  FileTimeOrNull(status.m_atime, ftA, pA);
  FileTimeOrNull(status.m_mtime, ftM, pM);
  if ((pA || pM) && !(wNewAttr & directory)) {
    HANDLE hFile = ::CreateFile(lpszFileName, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) {
      CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), lpszFileName);
    }
    BOOL ok = ::SetFileTime(hFile, pC, pA, pM);
    LONG err = ok ? 0 : static_cast<LONG>(::GetLastError());
    ::CloseHandle(hFile);
    if (!ok) CFileException::ThrowOsError(err, lpszFileName);
  }
  if (bChangeAttr && !(wAttr & readOnly)) {
    if (!::SetFileAttributes(lpszFileName, wNewAttr)) {
      CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), lpszFileName);
    }
  }
}
