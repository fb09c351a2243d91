// CStdioFile: a CFile with line-wise text access. Text mode (the default; typeBinary switches it off) writes
// "\n" as "\r\n" and reads "\r\n" as "\n", in Read/Write and in the string functions alike.
#pragma once

#include <vector>

#include "platform/mfc/CFile.h"

class CStdioFile : public CFile {
  DECLARE_DYNAMIC(CStdioFile)
 public:
  CStdioFile() = default;
  CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags);

  BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;

  // Writes the text (a CFileException on failure).
  virtual void WriteString(LPCTSTR lpsz);
  // Like fgets: at most nMax - 1 characters, up to and including a "\n"; NULL at the end of the file.
  virtual LPTSTR ReadString(LPTSTR lpsz, UINT nMax);
  // The next line without its "\n"; FALSE at the end of the file.
  virtual BOOL ReadString(CString& rString);

  UINT Read(void* lpBuf, UINT nCount) override;
  void Write(const void* lpBuf, UINT nCount) override;
  ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
  ULONGLONG GetPosition() const override;
  void SetLength(ULONGLONG dwNewLen) override;
  void Close() override;
  void Abort() override;

  BOOL IsTextMode() const { return m_bText; }

 private:
  int NextByte();  // -1 at the end
  int PeekByte();  // -1 at the end
  int NextChar();  // with the text-mode line-end conversion
  void DropReadAhead();

  BOOL m_bText = TRUE;
  std::vector<char> m_readAhead;  // bytes read from the file but not yet consumed
  size_t m_nReadPos = 0;
};
