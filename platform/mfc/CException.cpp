#include "platform/mfc/CException.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>

#include "platform/mfc/AfxMsgBox.h"

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CSimpleException, CException)
IMPLEMENT_DYNAMIC(CMemoryException, CSimpleException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CSimpleException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CSimpleException)
IMPLEMENT_DYNAMIC(CResourceException, CSimpleException)
IMPLEMENT_DYNAMIC(CUserException, CSimpleException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)

namespace {

const char kUnknownError[] = "An unknown error has occurred.";

BOOL CopyMessage(const CString& text, LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) {
  if (pnHelpContext) *pnHelpContext = 0;
  if (!lpszError || nMaxError == 0) return FALSE;
  size_t n = std::min(static_cast<size_t>(text.GetLength()), static_cast<size_t>(nMaxError) - 1);
  std::memcpy(lpszError, text.GetString(), n);
  lpszError[n] = '\0';
  return TRUE;
}

CString WithFileName(LPCTSTR format, const CString& name) {
  CString text;
  text.Format(format, name.IsEmpty() ? "an unnamed file" : name.GetString());
  return text;
}

// Windows error codes that windef.h does not name.
enum : LONG {
  kErrorBadFormat = 11,
  kErrorCurrentDirectory = 16,
  kErrorBadUnit = 20,
  kErrorCrc = 23,
  kErrorSeek = 25,
  kErrorSectorNotFound = 27,
  kErrorWriteFault = 29,
  kErrorReadFault = 30,
  kErrorGenFailure = 31,
  kErrorLockViolation = 33,
  kErrorWrongDisk = 34,
  kErrorSharingBufferExceeded = 36,
  kErrorDriveLocked = 108,
  kErrorSeekOnDevice = 132,
  kErrorLockFailed = 167,
};

}  // namespace

BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  if (pnHelpContext) *pnHelpContext = 0;
  if (lpszError && nMaxError > 0) *lpszError = '\0';
  return FALSE;
}

int CException::ReportError(UINT nType, UINT nMessageID) {
  char text[512];
  if (GetErrorMessage(text, sizeof text)) return AfxMessageBox(text, nType);
  if (nMessageID != 0) return AfxMessageBox(nMessageID, nType);
  return AfxMessageBox(kUnknownError, nType);
}

void CException::Delete() {
  if (m_bAutoDelete) delete this;
}

BOOL CSimpleException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  return CopyMessage(GetDefaultMessage(), lpszError, nMaxError, pnHelpContext);
}

BOOL CUserException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  return CException::GetErrorMessage(lpszError, nMaxError, pnHelpContext);
}

BOOL CFileException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  LPCTSTR format;
  switch (m_cause) {
    case none: format = "No error occurred on %s."; break;
    case fileNotFound: format = "%s was not found."; break;
    case badPath: format = "%s contains an invalid path."; break;
    case tooManyOpenFiles: format = "%s could not be opened because there are too many open files."; break;
    case accessDenied: format = "Access to %s was denied."; break;
    case invalidFile: format = "An invalid file handle was used with %s."; break;
    case removeCurrentDir: format = "%s could not be removed because it is the current folder."; break;
    case directoryFull: format = "%s could not be created because the folder is full."; break;
    case badSeek: format = "Seek failed on %s."; break;
    case hardIO: format = "A hardware I/O error was reported while accessing %s."; break;
    case sharingViolation: format = "A sharing violation occurred while accessing %s."; break;
    case lockViolation: format = "A locking violation occurred while accessing %s."; break;
    case diskFull: format = "Disk full while accessing %s."; break;
    case endOfFile: format = "An attempt was made to access %s past its end."; break;
    default: format = "An unexpected error occurred while accessing %s."; break;
  }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  return CopyMessage(WithFileName(format, m_strFileName), lpszError, nMaxError, pnHelpContext);
#pragma GCC diagnostic pop
}

int CFileException::OsErrorToException(LONG lOsError) {
  switch (lOsError) {
    case NO_ERROR: return none;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_HANDLE:
    case ERROR_NO_MORE_FILES:
      return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_NOT_SAME_DEVICE:
    case kErrorWrongDisk:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_BUFFER_OVERFLOW:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
      return badPath;
    case ERROR_TOO_MANY_OPEN_FILES:
    case kErrorSharingBufferExceeded:
      return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_INVALID_ACCESS:
    case ERROR_WRITE_PROTECT:
    case ERROR_FILE_EXISTS:
    case ERROR_CANNOT_MAKE:
    case ERROR_ALREADY_EXISTS:
    case ERROR_BUSY:
    case ERROR_PRIVILEGE_NOT_HELD:
      return accessDenied;
    case kErrorBadFormat:
    case ERROR_BAD_EXE_FORMAT:
      return invalidFile;
    case kErrorCurrentDirectory:
    case ERROR_DIR_NOT_EMPTY:
      return removeCurrentDir;
    case ERROR_NEGATIVE_SEEK:
    case kErrorSeekOnDevice:
    case kErrorSeek:
      return badSeek;
    case kErrorBadUnit:
    case ERROR_NOT_READY:
    case kErrorCrc:
    case kErrorSectorNotFound:
    case kErrorWriteFault:
    case kErrorReadFault:
    case kErrorGenFailure:
      return hardIO;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case kErrorLockViolation:
    case kErrorDriveLocked:
    case kErrorLockFailed:
      return lockViolation;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
      return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    default: return genericException;
  }
}

int CFileException::ErrnoToException(int nErrno) {
  switch (nErrno) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EXDEV:
      return badPath;
    case EMFILE:
    case ENFILE:
      return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EEXIST:
    case EISDIR:
      return accessDenied;
    case EBADF: return invalidFile;
    case ENOTEMPTY:
    case EBUSY:
      return removeCurrentDir;
    case ESPIPE:
    case EINVAL:
      return badSeek;
    case EIO: return hardIO;
    case ENOSPC:
    case EFBIG:
      return diskFull;
    default: return genericException;
  }
}

void CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName) {
  if (lOsError != 0) AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

void CFileException::ThrowErrno(int nErrno, LPCTSTR lpszFileName) {
  if (nErrno != 0) AfxThrowFileException(ErrnoToException(nErrno), nErrno, lpszFileName);
}

BOOL CArchiveException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  LPCTSTR format;
  switch (m_cause) {
    case none: format = "No error occurred on %s."; break;
    case readOnly: format = "An attempt was made to write to %s while it was open for reading."; break;
    case endOfFile: format = "An attempt was made to read %s past its end."; break;
    case writeOnly: format = "An attempt was made to read from %s while it was open for writing."; break;
    case badIndex: format = "%s has an invalid format."; break;
    case badClass: format = "%s contains an unexpected object."; break;
    case badSchema: format = "%s contains an unexpected schema."; break;
    case bufferFull: format = "The archive buffer of %s is full."; break;
    default: format = "An unexpected error occurred while reading or writing %s."; break;
  }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  return CopyMessage(WithFileName(format, m_strFileName), lpszError, nMaxError, pnHelpContext);
#pragma GCC diagnostic pop
}

void AfxThrowMemoryException() {
  // Static: no allocation is needed to report that memory ran out.
  static CMemoryException exception(FALSE);
  throw &exception;
}

void AfxThrowNotSupportedException() { throw new CNotSupportedException; }
void AfxThrowInvalidArgException() { throw new CInvalidArgException; }
void AfxThrowResourceException() { throw new CResourceException; }
void AfxThrowUserException() { throw new CUserException; }

void AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName) {
  throw new CFileException(cause, lOsError, lpszFileName);
}

void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName) {
  throw new CArchiveException(cause, lpszArchiveName);
}

BOOL AfxDescribeCurrentException(CString& message) {
  message = kUnknownError;
  try {
    throw;
  } catch (CUserException* e) {
    e->Delete();
    return FALSE;
  } catch (CException* e) {
    char text[512];
    if (e->GetErrorMessage(text, sizeof text) && text[0]) message = text;
    e->Delete();
  } catch (const std::exception& e) {
    if (e.what() && *e.what()) message = e.what();
  } catch (...) {
  }
  return TRUE;
}
