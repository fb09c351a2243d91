// CString: the class library's 8-bit string. Holds code page 1252 bytes (any byte value, embedded bytes above
// 127 included); case operations fold the letters of code page 1252. Indexes and lengths are int.
//
// Formatting follows printf in the C locale. Pass a CString to Format as (LPCTSTR)s or s.GetString(): the
// object itself cannot travel through "...".
#pragma once

#include <cstdarg>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/win/windef.h"

class CString {
 public:
  CString() = default;
  CString(const CString&) = default;
  CString(CString&&) noexcept = default;
  CString(LPCSTR lpsz);  // NULL gives the empty string
  CString(LPCSTR lpch, int nLength);
  CString(const unsigned char* lpsz);
  explicit CString(char ch, int nRepeat = 1);
  explicit CString(std::string_view sv) : m_str(sv) {}
  ~CString() = default;

  CString& operator=(const CString&) = default;
  CString& operator=(CString&&) noexcept = default;
  CString& operator=(LPCSTR lpsz);
  CString& operator=(const unsigned char* lpsz);
  CString& operator=(char ch);

  CString& operator+=(const CString& str);
  CString& operator+=(LPCSTR lpsz);
  CString& operator+=(char ch);

  operator LPCTSTR() const { return m_str.c_str(); }
  LPCTSTR GetString() const { return m_str.c_str(); }
  const std::string& str() const { return m_str; }

  int GetLength() const { return static_cast<int>(m_str.size()); }
  BOOL IsEmpty() const { return m_str.empty(); }
  void Empty() { m_str.clear(); }

  // Index 0..GetLength() (the terminating NUL may be read); outside: CInvalidArgException.
  char GetAt(int nIndex) const;
  char operator[](int nIndex) const { return GetAt(nIndex); }
  // Index 0..GetLength()-1; outside: CInvalidArgException.
  void SetAt(int nIndex, char ch);

  // A writable buffer of at least nMinBufLength characters plus the terminator; the string holds what is
  // written there after ReleaseBuffer (-1: up to the first NUL, never beyond the buffer).
  LPTSTR GetBuffer();
  LPTSTR GetBuffer(int nMinBufLength);
  LPTSTR GetBufferSetLength(int nNewLength);
  void ReleaseBuffer(int nNewLength = -1);
  LPTSTR LockBuffer() { return GetBuffer(); }
  void UnlockBuffer() {}
  void FreeExtra() { m_str.shrink_to_fit(); }
  void Preallocate(int nLength);
  void Truncate(int nNewLength);
  void SetString(LPCSTR lpsz);
  void SetString(LPCSTR lpsz, int nLength);

  void Append(const CString& str) { m_str += str.m_str; }
  void Append(LPCSTR lpsz);
  void Append(LPCSTR lpsz, int nLength);
  void AppendChar(char ch) { m_str += ch; }

  int Compare(LPCSTR lpsz) const;
  int CompareNoCase(LPCSTR lpsz) const;  // code page 1252 letters folded to lower case
  int Collate(LPCSTR lpsz) const { return Compare(lpsz); }  // the C locale collates by bytes
  int CollateNoCase(LPCSTR lpsz) const { return CompareNoCase(lpsz); }

  int Find(char ch, int nStart = 0) const;
  int Find(LPCSTR lpszSub, int nStart = 0) const;
  int ReverseFind(char ch) const;
  int FindOneOf(LPCSTR lpszCharSet) const;

  // Counts and positions are clamped to the string.
  CString Mid(int nFirst) const;
  CString Mid(int nFirst, int nCount) const;
  CString Left(int nCount) const;
  CString Right(int nCount) const;
  CString SpanIncluding(LPCSTR lpszCharSet) const;
  CString SpanExcluding(LPCSTR lpszCharSet) const;

  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();

  int Replace(char chOld, char chNew);           // number replaced (0 when both are equal)
  int Replace(LPCSTR lpszOld, LPCSTR lpszNew);   // number replaced; an empty old text replaces nothing
  int Remove(char ch);                           // number removed
  int Insert(int nIndex, char ch);               // new length
  int Insert(int nIndex, LPCSTR lpsz);           // new length
  int Delete(int nIndex, int nCount = 1);        // new length

  // White space is the ASCII set " \t\n\v\f\r".
  CString& Trim();
  CString& Trim(char chTarget);
  CString& Trim(LPCSTR lpszTargets);
  CString& TrimLeft();
  CString& TrimLeft(char chTarget);
  CString& TrimLeft(LPCSTR lpszTargets);
  CString& TrimRight();
  CString& TrimRight(char chTarget);
  CString& TrimRight(LPCSTR lpszTargets);

  void Format(LPCSTR lpszFormat, ...) __attribute__((format(printf, 2, 3)));
  void Format(UINT nFormatID, ...);  // format text from the string resources
  void AppendFormat(LPCSTR lpszFormat, ...) __attribute__((format(printf, 2, 3)));
  void FormatV(LPCSTR lpszFormat, va_list args) __attribute__((format(printf, 2, 0)));
  void AppendFormatV(LPCSTR lpszFormat, va_list args) __attribute__((format(printf, 2, 0)));

  // The next token after iStart, skipping leading delimiters; iStart moves past it. At the end: an empty
  // string and iStart = -1.
  CString Tokenize(LPCSTR pszTokens, int& iStart) const;

  // The string resource nID; FALSE (and an empty string) when there is none.
  BOOL LoadString(UINT nID);

  static int StringLength(LPCSTR psz);

  friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
  friend bool operator==(const CString& a, LPCSTR b) { return a.Compare(b) == 0; }
  friend bool operator==(LPCSTR a, const CString& b) { return b.Compare(a) == 0; }
  friend bool operator==(const CString& a, char b) { return a.m_str.size() == 1 && a.m_str[0] == b; }
  friend bool operator==(char a, const CString& b) { return b == a; }
  friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
  friend bool operator!=(const CString& a, LPCSTR b) { return !(a == b); }
  friend bool operator!=(LPCSTR a, const CString& b) { return !(a == b); }
  friend bool operator!=(const CString& a, char b) { return !(a == b); }
  friend bool operator!=(char a, const CString& b) { return !(a == b); }
  friend bool operator<(const CString& a, const CString& b) { return a.m_str < b.m_str; }
  friend bool operator<(const CString& a, LPCSTR b) { return a.Compare(b) < 0; }
  friend bool operator<(LPCSTR a, const CString& b) { return b.Compare(a) > 0; }
  friend bool operator>(const CString& a, const CString& b) { return a.m_str > b.m_str; }
  friend bool operator>(const CString& a, LPCSTR b) { return a.Compare(b) > 0; }
  friend bool operator>(LPCSTR a, const CString& b) { return b.Compare(a) < 0; }
  friend bool operator<=(const CString& a, const CString& b) { return a.m_str <= b.m_str; }
  friend bool operator<=(const CString& a, LPCSTR b) { return a.Compare(b) <= 0; }
  friend bool operator<=(LPCSTR a, const CString& b) { return b.Compare(a) >= 0; }
  friend bool operator>=(const CString& a, const CString& b) { return a.m_str >= b.m_str; }
  friend bool operator>=(const CString& a, LPCSTR b) { return a.Compare(b) >= 0; }
  friend bool operator>=(LPCSTR a, const CString& b) { return b.Compare(a) <= 0; }

  friend CString operator+(const CString& a, const CString& b);
  friend CString operator+(const CString& a, LPCSTR b);
  friend CString operator+(LPCSTR a, const CString& b);
  friend CString operator+(const CString& a, char b);
  friend CString operator+(char a, const CString& b);

 private:
  std::string m_str;
};

typedef CString CStringA;

std::ostream& operator<<(std::ostream& os, const CString& s);

template <>
struct std::hash<CString> {
  size_t operator()(const CString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};
