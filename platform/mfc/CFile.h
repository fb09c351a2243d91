// CFile: binary file access over the Windows layer (Windows paths, share modes and error codes). Failures of
// Read, Write, Seek, SetLength, Flush, Close and the static operations throw CFileException; Open returns
// FALSE and fills the given exception object instead.
#pragma once

#include "platform/mfc/CException.h"
#include "platform/mfc/CObject.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CTime.h"
#include "platform/win/windef.h"

struct CFileStatus {
  CTime m_ctime;          // creation
  CTime m_mtime;          // last change
  CTime m_atime;          // last access
  ULONGLONG m_size = 0;
  BYTE m_attribute = 0;   // CFile::Attribute bits
  BYTE m_padding = 0;
  TCHAR m_szFullName[MAX_PATH] = {};
};

class CFile : public CObject {
  DECLARE_DYNAMIC(CFile)
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000,
    osNoBuffer = 0x10000,
    osWriteThrough = 0x20000,
    osRandomAccess = 0x40000,
    osSequentialScan = 0x80000,
  };
  enum Attribute { normal = 0x00, readOnly = 0x01, hidden = 0x02, system = 0x04, volume = 0x08, directory = 0x10,
                   archive = 0x20 };
  enum SeekPosition { begin = 0, current = 1, end = 2 };

  static const HANDLE hFileNull;

  CFile();
  // Attaches an open handle; the destructor does not close it.
  explicit CFile(HANDLE hFile);
  // Opens the file; CFileException when it cannot.
  CFile(LPCTSTR lpszFileName, UINT nOpenFlags);
  ~CFile() override;
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  operator HANDLE() const { return m_hFile; }

  // share*: others may open the file only as the flag allows (shareCompat is exclusive). modeCreate empties
  // or creates the file (with modeNoTruncate an existing file is kept). FALSE on failure, with pError filled.
  virtual BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);

  virtual ULONGLONG GetPosition() const;
  virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
  void SeekToBegin() { Seek(0, begin); }
  ULONGLONG SeekToEnd() { return Seek(0, end); }
  virtual ULONGLONG GetLength() const;
  // The file ends at dwNewLen (zeros added when it grows); the position moves there.
  virtual void SetLength(ULONGLONG dwNewLen);

  // Fewer bytes than asked only at the end of the file.
  virtual UINT Read(void* lpBuf, UINT nCount);
  // All or a CFileException (diskFull when the system wrote less).
  virtual void Write(const void* lpBuf, UINT nCount);
  virtual void Flush();
  virtual void Close();
  // Closes without reporting errors.
  virtual void Abort();
  virtual void LockRange(ULONGLONG dwPos, ULONGLONG dwCount);
  virtual void UnlockRange(ULONGLONG dwPos, ULONGLONG dwCount);
  virtual CFile* Duplicate() const;

  virtual CString GetFileName() const;   // "name.ext"
  virtual CString GetFileTitle() const;  // "name"
  virtual CString GetFilePath() const;   // the full path
  virtual void SetFilePath(LPCTSTR lpszNewName);
  BOOL GetStatus(CFileStatus& rStatus) const;

  static void Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName);
  static void Remove(LPCTSTR lpszFileName);
  // FALSE when the file does not exist or its status cannot be read.
  static BOOL GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus);
  // Sets the times that are not 0 and the attributes.
  static void SetStatus(LPCTSTR lpszFileName, const CFileStatus& status);

  HANDLE m_hFile;
  BOOL m_bCloseOnDelete;
  CString m_strFileName;
};
