// The class library's exceptions.
//
// Exceptions are thrown as pointers to heap objects and deleted by the handler that takes them:
//
//   try { file.Write(p, n); }
//   catch (CFileException* e) { ... e->m_cause ...; e->Delete(); }
//   catch (CException* e) { e->Delete(); }
//
// Delete() (never `delete e`) frees an exception: the shared out-of-memory exception is a static object that
// Delete() leaves alone. The TRY/CATCH/END_CATCH macros delete the exception at the end of the handler unless
// the handler re-throws it with THROW_LAST().
#pragma once

#include "platform/mfc/CObject.h"
#include "platform/mfc/CString.h"
#include "platform/win/windef.h"

typedef UINT* PUINT;

class CException : public CObject {
  DECLARE_DYNAMIC(CException)
 public:
  CException() : m_bAutoDelete(TRUE) {}
  explicit CException(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete) {}

  // Copies the message, cut to nMaxError - 1 characters and terminated; FALSE when there is none.
  virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const;
  // Shows the message in a message box (nMessageID's text when the exception has none); returns the answer.
  virtual int ReportError(UINT nType = 0 /* MB_OK */, UINT nMessageID = 0);
  // Frees a heap exception; does nothing for a static one.
  void Delete();

  BOOL m_bAutoDelete;
};

class CSimpleException : public CException {
  DECLARE_DYNAMIC(CSimpleException)
 public:
  CSimpleException() = default;
  explicit CSimpleException(BOOL bAutoDelete) : CException(bAutoDelete) {}
  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;

 protected:
  virtual LPCTSTR GetDefaultMessage() const { return "An unsupported operation was attempted."; }
};

class CMemoryException : public CSimpleException {
  DECLARE_DYNAMIC(CMemoryException)
 public:
  CMemoryException() = default;
  explicit CMemoryException(BOOL bAutoDelete) : CSimpleException(bAutoDelete) {}

 protected:
  LPCTSTR GetDefaultMessage() const override { return "Out of memory."; }
};

class CNotSupportedException : public CSimpleException {
  DECLARE_DYNAMIC(CNotSupportedException)
 public:
  CNotSupportedException() = default;
  explicit CNotSupportedException(BOOL bAutoDelete) : CSimpleException(bAutoDelete) {}

 protected:
  LPCTSTR GetDefaultMessage() const override { return "An unsupported operation was attempted."; }
};

class CInvalidArgException : public CSimpleException {
  DECLARE_DYNAMIC(CInvalidArgException)
 public:
  CInvalidArgException() = default;
  explicit CInvalidArgException(BOOL bAutoDelete) : CSimpleException(bAutoDelete) {}

 protected:
  LPCTSTR GetDefaultMessage() const override { return "Invalid argument."; }
};

class CResourceException : public CSimpleException {
  DECLARE_DYNAMIC(CResourceException)
 public:
  CResourceException() = default;
  explicit CResourceException(BOOL bAutoDelete) : CSimpleException(bAutoDelete) {}

 protected:
  LPCTSTR GetDefaultMessage() const override { return "A required resource was unavailable."; }
};

// Thrown after the user has been told about a failure: handlers stay silent.
class CUserException : public CSimpleException {
  DECLARE_DYNAMIC(CUserException)
 public:
  CUserException() = default;
  explicit CUserException(BOOL bAutoDelete) : CSimpleException(bAutoDelete) {}
  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;
};

class CFileException : public CException {
  DECLARE_DYNAMIC(CFileException)
 public:
  enum {
    none,
    genericException,
    generic = genericException,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile
  };

  explicit CFileException(int cause = none, LONG lOsError = -1, LPCTSTR lpszArchiveName = nullptr)
      : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszArchiveName) {}

  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;

  // The cause for a Windows error code (genericException for codes without a better one).
  static int OsErrorToException(LONG lOsError);
  static int ErrnoToException(int nErrno);
  // Throw a CFileException for the error; nothing for 0.
  static void ThrowOsError(LONG lOsError, LPCTSTR lpszFileName = nullptr);
  static void ThrowErrno(int nErrno, LPCTSTR lpszFileName = nullptr);

  int m_cause;
  LONG m_lOsError;
  CString m_strFileName;
};

class CArchiveException : public CException {
  DECLARE_DYNAMIC(CArchiveException)
 public:
  enum { none, genericException, generic = genericException, readOnly, endOfFile, writeOnly, badIndex, badClass,
         badSchema, bufferFull };

  explicit CArchiveException(int cause = none, LPCTSTR lpszArchiveName = nullptr)
      : m_cause(cause), m_strFileName(lpszArchiveName) {}

  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;

  int m_cause;
  CString m_strFileName;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowInvalidArgException();
[[noreturn]] void AfxThrowResourceException();
[[noreturn]] void AfxThrowUserException();
[[noreturn]] void AfxThrowFileException(int cause, LONG lOsError = -1, LPCTSTR lpszFileName = nullptr);
[[noreturn]] void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName = nullptr);

// What the exception being handled says, for a report to the user; call it only inside a catch handler. The
// message of a CException (which is deleted: the handler must not use it afterwards), the text of a standard
// exception, "An unknown error has occurred." for any other. FALSE for a CUserException, which is deleted
// too: the user has been told already.
BOOL AfxDescribeCurrentException(CString& message);

// Deletes the caught exception when the handler ends (unless THROW_LAST() passes it on).
template <class E>
struct AfxExceptionGuard {
  E* p;
  ~AfxExceptionGuard() {
    if (p) p->Delete();
  }
};

#define TRY try
#define CATCH(class_name, e) \
  catch (class_name * e) {   \
    AfxExceptionGuard<class_name> afx_exception_guard{e};
#define AND_CATCH(class_name, e) \
  }                              \
  catch (class_name * e) {       \
    AfxExceptionGuard<class_name> afx_exception_guard{e};
#define END_CATCH }
#define CATCH_ALL(e) CATCH(CException, e)
#define AND_CATCH_ALL(e) AND_CATCH(CException, e)
#define END_CATCH_ALL }
#define THROW(e) throw e
#define THROW_LAST()                     \
  do {                                   \
    afx_exception_guard.p = nullptr;     \
    throw;                               \
  } while (0)
