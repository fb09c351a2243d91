// CArchive: binary store and load of values, strings and CObjects through a CFile.
//
// Values are little-endian; strings and counts use the class library's length prefixes; objects are written
// with their class name and schema the first time and as back references afterwards, and are created by
// name (IMPLEMENT_SERIAL) when loaded. Reading past the end throws CArchiveException::endOfFile.
#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include "platform/mfc/CObject.h"
#include "platform/mfc/CString.h"
#include "platform/win/windef.h"

class CFile;

class CArchive {
 public:
  enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

  CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
  ~CArchive();
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  BOOL IsLoading() const { return (m_nMode & load) != 0; }
  BOOL IsStoring() const { return (m_nMode & load) == 0; }
  BOOL IsByteSwapping() const { return FALSE; }
  BOOL IsBufferEmpty() const { return m_nBufPos >= m_buffer.size(); }
  CFile* GetFile() const { return m_pFile; }
  UINT GetObjectSchema();
  void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

  // Up to nMax bytes; fewer only at the end of the file.
  UINT Read(void* lpBuf, UINT nMax);
  void Write(const void* lpBuf, UINT nMax);
  void Flush();
  // Writes what is buffered (storing) and detaches from the file, which stays open.
  void Close();
  void Abort();

  // Text lines ending in "\r\n" (the line end is not part of the string).
  BOOL ReadString(CString& rString);
  LPTSTR ReadString(LPTSTR lpsz, UINT nMax);
  void WriteString(LPCTSTR lpsz);

  void WriteObject(const CObject* pOb);
  // NULL for a stored null object; CArchiveException::badClass when the object is not of pClassRefRequested.
  CObject* ReadObject(const CRuntimeClass* pClassRefRequested);
  void WriteClass(const CRuntimeClass* pClassRef);
  CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr, UINT* pSchema = nullptr,
                           DWORD* pObTag = nullptr);
  void SerializeClass(const CRuntimeClass* pClassRef);

  void WriteCount(DWORD_PTR dwCount);
  DWORD_PTR ReadCount();

  CArchive& operator<<(bool b) { return Put<BYTE>(b ? 1 : 0); }
  CArchive& operator<<(char ch) { return Put(ch); }
  CArchive& operator<<(signed char ch) { return Put(ch); }
  CArchive& operator<<(BYTE by) { return Put(by); }
  CArchive& operator<<(short n) { return Put(n); }
  CArchive& operator<<(WORD w) { return Put(w); }
  CArchive& operator<<(int n) { return Put(n); }
  CArchive& operator<<(unsigned int u) { return Put(u); }
  CArchive& operator<<(long l) { return Put(static_cast<long long>(l)); }
  CArchive& operator<<(unsigned long ul) { return Put(static_cast<unsigned long long>(ul)); }
  CArchive& operator<<(long long ll) { return Put(ll); }
  CArchive& operator<<(unsigned long long ull) { return Put(ull); }
  CArchive& operator<<(float f) { return Put(f); }
  CArchive& operator<<(double d) { return Put(d); }
  CArchive& operator<<(const CObject* pOb) {
    WriteObject(pOb);
    return *this;
  }

  CArchive& operator>>(bool& b) {
    BYTE by = Get<BYTE>();
    b = by != 0;
    return *this;
  }
  CArchive& operator>>(char& ch) { return Take(ch); }
  CArchive& operator>>(signed char& ch) { return Take(ch); }
  CArchive& operator>>(BYTE& by) { return Take(by); }
  CArchive& operator>>(short& n) { return Take(n); }
  CArchive& operator>>(WORD& w) { return Take(w); }
  CArchive& operator>>(int& n) { return Take(n); }
  CArchive& operator>>(unsigned int& u) { return Take(u); }
  CArchive& operator>>(long& l) {
    l = static_cast<long>(Get<long long>());
    return *this;
  }
  CArchive& operator>>(unsigned long& ul) {
    ul = static_cast<unsigned long>(Get<unsigned long long>());
    return *this;
  }
  CArchive& operator>>(long long& ll) { return Take(ll); }
  CArchive& operator>>(unsigned long long& ull) { return Take(ull); }
  CArchive& operator>>(float& f) { return Take(f); }
  CArchive& operator>>(double& d) { return Take(d); }
  CArchive& operator>>(CObject*& pOb) {
    pOb = ReadObject(nullptr);
    return *this;
  }
  CArchive& operator>>(const CObject*& pOb) {
    pOb = ReadObject(nullptr);
    return *this;
  }

  friend CArchive& operator<<(CArchive& ar, const CString& str);
  friend CArchive& operator>>(CArchive& ar, CString& str);

  CFile* m_pFile;
  CString m_strFileName;

 private:
  template <class T>
  CArchive& Put(T value) {
    Write(&value, sizeof value);
    return *this;
  }
  template <class T>
  T Get() {
    T value;
    ReadExactly(&value, sizeof value);
    return value;
  }
  template <class T>
  CArchive& Take(T& value) {
    value = Get<T>();
    return *this;
  }
  void ReadExactly(void* lpBuf, size_t n);
  bool FillBuffer();
  void CheckLoading() const;
  void CheckStoring() const;
  [[noreturn]] void Throw(int cause) const;

  UINT m_nMode;
  UINT m_nObjectSchema = static_cast<UINT>(-1);
  std::vector<BYTE> m_buffer;  // storing: bytes not yet written; loading: bytes read ahead
  size_t m_nBufPos = 0;        // loading: next unread byte of m_buffer
  size_t m_nBufSize;
  DWORD m_nMapCount = 1;                   // next object/class index (0 is the null tag)
  std::map<const void*, DWORD> m_storeMap;  // storing: objects and classes already written
  struct LoadEntry {
    void* p;
    bool isClass;
  };
  std::vector<LoadEntry> m_loadArray;  // loading: index -> object or class read so far
};
