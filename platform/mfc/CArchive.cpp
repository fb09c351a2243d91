/*
 * Buffers bytes between a CFile and typed values, strings and CObjects. Storing appends to
 * m_buffer and writes it to the file once it reaches m_nBufSize. Loading reads ahead into m_buffer
 * and hands out bytes from m_nBufPos. Objects and classes share one index sequence: WriteObject
 * and WriteClass record each first write in m_storeMap under m_nMapCount, and ReadObject and
 * ReadClass rebuild the same numbering in m_loadArray, so later occurrences travel as indexes.
 * Flush or Close must run before the file is used directly, because otherwise buffered bytes are
 * unwritten or already read ahead.
 */
#include "platform/mfc/CArchive.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "platform/mfc/CException.h"
#include "platform/mfc/CFile.h"

namespace {

// Tags of stored objects and classes.
constexpr WORD wNullTag = 0;
// wNewClassTag comes before a class stored in full. A WORD with wClassTag set refers to an earlier
// class by index. wBigObjectTag escapes to a following DWORD index, in which dwBigClassTag marks a
// class.
constexpr WORD wNewClassTag = 0xFFFF;
constexpr WORD wClassTag = 0x8000;
constexpr DWORD dwBigClassTag = 0x80000000;
constexpr WORD wBigObjectTag = 0x7FFF;
// Caps the index count that objects and classes share, so no index reaches the dwBigClassTag bit.
constexpr DWORD nMaxMapCount = 0x3FFFFFFE;
// Load returns nullptr for a stored name of 64 bytes or more, so the name plus its terminator
// always fits szClassName.
constexpr WORD kMaxClassNameLength = 64;

}  // namespace

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void* /*lpBuf*/)
    : m_pFile(pFile), m_nMode(nMode), m_nBufSize(nBufSize > 0 ? static_cast<size_t>(nBufSize) : 4096) {
  if (!pFile) AfxThrowInvalidArgException();
  m_strFileName = pFile->GetFilePath();
  // Seeding slot 0 keeps loaded indexes equal to stored ones: m_nMapCount starts at 1 when
  // storing, so the first class or object read lands at index 1 here.
  m_loadArray.push_back({nullptr, false});  // index 0: the null tag
}

CArchive::~CArchive() {
  if (m_pFile && !(m_nMode & bNoFlushOnDelete)) {
    try {
      Close();
    } catch (CException* e) {
      e->Delete();  // a destructor cannot report it; call Close() to see errors
    }
  }
}

void CArchive::Throw(int cause) const { AfxThrowArchiveException(cause, m_strFileName); }

void CArchive::CheckLoading() const {
  if (!m_pFile) Throw(CArchiveException::genericException);
  if (IsStoring()) Throw(CArchiveException::writeOnly);
}

void CArchive::CheckStoring() const {
  if (!m_pFile) Throw(CArchiveException::genericException);
  if (IsLoading()) Throw(CArchiveException::readOnly);
}

UINT CArchive::GetObjectSchema() {
  UINT nResult = m_nObjectSchema;
  m_nObjectSchema = static_cast<UINT>(-1);  // only the first call after loading an object gets it
  return nResult;
}

bool CArchive::FillBuffer() {
  m_buffer.resize(m_nBufSize);
  m_nBufPos = 0;
  UINT n = m_pFile->Read(m_buffer.data(), static_cast<UINT>(m_buffer.size()));
  m_buffer.resize(n);
  // At end of file the buffer is left empty, so IsBufferEmpty holds and Read stops.
  return n > 0;
}

UINT CArchive::Read(void* lpBuf, UINT nMax) {
  CheckLoading();
  if (nMax == 0) return 0;
  if (!lpBuf) AfxThrowInvalidArgException();
  BYTE* out = static_cast<BYTE*>(lpBuf);
  UINT nRead = 0;
  while (nRead < nMax) {
    // Refills only once every buffered byte is used; a refill that gets nothing ends the loop, so
    // the result falls below nMax only at end of file.
    if (m_nBufPos >= m_buffer.size() && !FillBuffer()) break;
    size_t n = std::min(static_cast<size_t>(nMax - nRead), m_buffer.size() - m_nBufPos);
    std::memcpy(out + nRead, m_buffer.data() + m_nBufPos, n);
    m_nBufPos += n;
    nRead += static_cast<UINT>(n);
  }
  return nRead;
}

void CArchive::ReadExactly(void* lpBuf, size_t n) {
  // Every Get goes through here, so a fixed-size value cut short by the end of the file throws
  // endOfFile instead of returning partial bytes.
  if (Read(lpBuf, static_cast<UINT>(n)) != n) Throw(CArchiveException::endOfFile);
}

void CArchive::Write(const void* lpBuf, UINT nMax) {
  CheckStoring();
  if (nMax == 0) return;
  if (!lpBuf) AfxThrowInvalidArgException();
  const BYTE* in = static_cast<const BYTE*>(lpBuf);
  m_buffer.insert(m_buffer.end(), in, in + nMax);
  // Small writes collect in memory. With a 4096-byte size, a 4000-byte write stays buffered, and a
  // following 200-byte write sends all 4200 bytes in one file write.
  if (m_buffer.size() >= m_nBufSize) Flush();
}

void CArchive::Flush() {
  if (!m_pFile) return;
  if (IsStoring()) {
    if (!m_buffer.empty()) {
      std::vector<BYTE> pending;
      // Swapping first leaves m_buffer empty even if the file write throws, so those bytes are not
      // sent twice.
      pending.swap(m_buffer);
      m_pFile->Write(pending.data(), static_cast<UINT>(pending.size()));
    }
  } else {
    // Give back what was read ahead, so the file stands right after the last byte used.
    size_t unread = m_buffer.size() - m_nBufPos;
    m_buffer.clear();
    m_nBufPos = 0;
    // Example: 4096 bytes read ahead with 96 consumed seeks back 4000, leaving the file at byte 96
    // of that block.
    if (unread > 0) m_pFile->Seek(-static_cast<LONGLONG>(unread), CFile::current);
  }
}

void CArchive::Close() {
  if (!m_pFile) return;
  Flush();
  // With m_pFile null, later reads and writes throw genericException and the destructor skips
  // Close.
  m_pFile = nullptr;
}

// Drops buffered bytes without writing them or seeking back, and detaches from the file.
void CArchive::Abort() {
  m_buffer.clear();
  m_nBufPos = 0;
  m_pFile = nullptr;
}

BOOL CArchive::ReadString(CString& rString) {
  CheckLoading();
  std::string line;
  char ch;
  bool any = false;
  // Reads one byte at a time through the buffer. A bare "\n" gives TRUE and an empty string; FALSE
  // comes only when the file ends before any byte.
  while (Read(&ch, 1) == 1) {
    any = true;
    if (ch == '\n') break;
    line += ch;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  rString = CString(line);
  return any;
}

LPTSTR CArchive::ReadString(LPTSTR lpsz, UINT nMax) {
  CheckLoading();
  if (!lpsz || nMax == 0) AfxThrowInvalidArgException();
  UINT n = 0;
  bool any = false;
  char ch;
  // n + 1 < nMax keeps room for the terminator. With nMax 4, "abcdef\n" gives "abc", and the rest
  // waits for the next call.
  while (n + 1 < nMax && Read(&ch, 1) == 1) {
    any = true;
    if (ch == '\n') break;
    lpsz[n++] = ch;
  }
  if (n > 0 && lpsz[n - 1] == '\r') --n;
  lpsz[n] = '\0';
  return any ? lpsz : nullptr;
}

void CArchive::WriteString(LPCTSTR lpsz) {
  if (!lpsz) AfxThrowInvalidArgException();
  // No line end is added; the caller writes it.
  Write(lpsz, static_cast<UINT>(std::strlen(lpsz)));
}

void CArchive::WriteCount(DWORD_PTR dwCount) {
  // 10 is written as the WORD 10. 0x10000 is written as the WORD 0xFFFF, then the DWORD 0x10000.
  // 0xFFFF itself takes the escape because it is the marker.
  if (dwCount < 0xFFFF) {
    *this << static_cast<WORD>(dwCount);
    return;
  }
  *this << static_cast<WORD>(0xFFFF);
  if (dwCount < 0xFFFFFFFF) {
    *this << static_cast<DWORD>(dwCount);
    return;
  }
  *this << static_cast<DWORD>(0xFFFFFFFF);
  *this << static_cast<unsigned long long>(dwCount);
}

DWORD_PTR CArchive::ReadCount() {
  WORD wCount = Get<WORD>();
  if (wCount != 0xFFFF) return wCount;
  DWORD dwCount = Get<DWORD>();
  if (dwCount != 0xFFFFFFFF) return dwCount;
  return static_cast<DWORD_PTR>(Get<unsigned long long>());
}

CArchive& operator<<(CArchive& ar, const CString& str) {
  size_t n = static_cast<size_t>(str.GetLength());
  // Length 300 is written as BYTE 0xFF, then WORD 300. Lengths 0xFFFE and 0xFFFF go one level
  // further because the reader treats those WORD values as markers.
  if (n < 0xFF) {
    ar << static_cast<BYTE>(n);
  } else if (n < 0xFFFE) {
    ar << static_cast<BYTE>(0xFF) << static_cast<WORD>(n);
  } else if (n < 0xFFFFFFFF) {
    ar << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << static_cast<DWORD>(n);
  } else {
    ar << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << static_cast<DWORD>(0xFFFFFFFF)
       << static_cast<unsigned long long>(n);
  }
  // Characters are written as they are, with no terminator.
  ar.Write(str.GetString(), static_cast<UINT>(n));
  return ar;
}

CArchive& operator>>(CArchive& ar, CString& str) {
  // Length: BYTE, or 0xFF + WORD, or 0xFF 0xFFFF + DWORD (+ QWORD). 0xFF 0xFFFE marks 16-bit characters.
  bool wide = false;
  unsigned long long n = ar.Get<BYTE>();
  if (n == 0xFF) {
    n = ar.Get<WORD>();
    if (n == 0xFFFE) {
      wide = true;
      n = ar.Get<BYTE>();
      // After the 16-bit marker the length starts again from a BYTE prefix; a WORD of 0xFFFF then
      // falls through to the DWORD step below.
      if (n == 0xFF) n = ar.Get<WORD>();
    }
    if (n == 0xFFFF) {
      n = ar.Get<DWORD>();
      if (n == 0xFFFFFFFF) n = ar.Get<unsigned long long>();
    }
  }
  std::string text;
  // Read in pieces: a corrupt length cannot allocate more than the archive holds.
  char chunk[4096];
  while (n > 0) {
    // want is at most 2048, so the 16-bit case's want * 2 bytes still fit in chunk.
    size_t want = static_cast<size_t>(std::min<unsigned long long>(n, sizeof chunk / 2));
    if (wide) {
      ar.ReadExactly(chunk, want * 2);
      for (size_t i = 0; i < want; ++i) {
        unsigned ch = static_cast<unsigned char>(chunk[2 * i]) | (static_cast<unsigned char>(chunk[2 * i + 1]) << 8);
        // Each 16-bit character keeps its value only when it is below 0x100; any other becomes
        // '?'.
        text += ch < 0x100 ? static_cast<char>(ch) : '?';
      }
    } else {
      ar.ReadExactly(chunk, want);
      text.append(chunk, want);
    }
    n -= want;
  }
  str = CString(text);
  return ar;
}

void CRuntimeClass::Store(CArchive& ar) const {
  WORD nLen = static_cast<WORD>(std::strlen(m_lpszClassName));
  ar << static_cast<WORD>(m_wSchema) << nLen;
  ar.Write(m_lpszClassName, nLen);
}

CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum) {
  WORD wSchema, nLen;
  ar >> wSchema >> nLen;
  if (pwSchemaNum) *pwSchemaNum = wSchema;
  // The schema is already reported even when the name is rejected.
  if (nLen >= kMaxClassNameLength) return nullptr;
  char szClassName[kMaxClassNameLength + 1];
  if (ar.Read(szClassName, nLen) != nLen) return nullptr;
  szClassName[nLen] = '\0';
  return FromName(szClassName);
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef) {
  if (!pClassRef) AfxThrowInvalidArgException();
  CheckStoring();
  if (pClassRef->m_wSchema == 0xFFFF) Throw(CArchiveException::badClass);  // not serializable
  auto it = m_storeMap.find(pClassRef);
  if (it != m_storeMap.end()) {
    DWORD nClassIndex = it->second;
    // Class index 3 is written as the WORD 0x8003. Indexes from wBigObjectTag up are written as
    // wBigObjectTag, then a DWORD with dwBigClassTag set.
    if (nClassIndex < wBigObjectTag) {
      *this << static_cast<WORD>(wClassTag | nClassIndex);
    } else {
      *this << wBigObjectTag << static_cast<DWORD>(dwBigClassTag | nClassIndex);
    }
    return;
  }
  *this << wNewClassTag;
  pClassRef->Store(*this);
  if (m_nMapCount >= nMaxMapCount) Throw(CArchiveException::badIndex);
  // The index is given only after Store, matching ReadClass, which appends the class after loading
  // it.
  m_storeMap[pClassRef] = m_nMapCount++;
}

void CArchive::WriteObject(const CObject* pOb) {
  CheckStoring();
  if (!pOb) {
    *this << wNullTag;
    return;
  }
  auto it = m_storeMap.find(pOb);
  if (it != m_storeMap.end()) {
    DWORD nObIndex = it->second;
    if (nObIndex < wBigObjectTag) {
      *this << static_cast<WORD>(nObIndex);
    } else {
      *this << wBigObjectTag << nObIndex;
    }
    return;
  }
  WriteClass(pOb->GetRuntimeClass());
  if (m_nMapCount >= nMaxMapCount) Throw(CArchiveException::badIndex);
  // The object is indexed before Serialize, so a reference back to it from inside its own
  // Serialize is written as an index.
  m_storeMap[pOb] = m_nMapCount++;
  const_cast<CObject*>(pOb)->Serialize(*this);
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag) {
  CheckLoading();
  WORD wTag = Get<WORD>();
  DWORD obTag;
  if (wTag == wBigObjectTag) {
    obTag = Get<DWORD>();
  } else {
    // Turns a WORD tag into the DWORD form. 0x8003 becomes 0x80000003; an object tag such as 5
    // stays 5. wNewClassTag is caught by the wTag test below before its converted value matters.
    obTag = (static_cast<DWORD>(wTag & wClassTag) << 16) | (wTag & ~wClassTag);
  }
  if (wTag != wNewClassTag && !(obTag & dwBigClassTag)) {
    // An object (or the null tag), not a class.
    if (!pObTag) Throw(CArchiveException::badIndex);
    *pObTag = obTag;
    return nullptr;
  }
  CRuntimeClass* pClassRef;
  UINT nSchema;
  if (wTag == wNewClassTag) {
    pClassRef = CRuntimeClass::Load(*this, &nSchema);
    // Only serializable classes are made from a stored name, as only they are ever written.
    if (!pClassRef || pClassRef->m_wSchema == 0xFFFF) Throw(CArchiveException::badClass);
    // A class without VERSIONABLE_SCHEMA loads only when its stored schema equals its current one.
    if (!(pClassRef->m_wSchema & VERSIONABLE_SCHEMA) && pClassRef->m_wSchema != nSchema) {
      Throw(CArchiveException::badSchema);
    }
    m_loadArray.push_back({pClassRef, true});
  } else {
    DWORD nClassIndex = obTag & ~dwBigClassTag;
    if (nClassIndex == 0 || nClassIndex >= m_loadArray.size() || !m_loadArray[nClassIndex].isClass) {
      Throw(CArchiveException::badIndex);
    }
    pClassRef = static_cast<CRuntimeClass*>(m_loadArray[nClassIndex].p);
    // A back reference reports the class's current schema, not the one that was stored.
    nSchema = pClassRef->m_wSchema;
  }
  if (pClassRefRequested && !pClassRef->IsDerivedFrom(pClassRefRequested)) Throw(CArchiveException::badClass);
  if (pSchema) *pSchema = nSchema;
  if (pObTag) *pObTag = obTag;
  return pClassRef;
}

void CArchive::SerializeClass(const CRuntimeClass* pClassRef) {
  if (IsStoring()) {
    WriteClass(pClassRef);
  } else {
    ReadClass(pClassRef);
  }
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested) {
  UINT nSchema = 0;
  DWORD obTag = 0;
  CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &nSchema, &obTag);
  if (!pClassRef) {
    // Tag 0 is the null tag written for a null object.
    if (obTag == 0) return nullptr;
    if (obTag >= m_loadArray.size() || m_loadArray[obTag].isClass) Throw(CArchiveException::badIndex);
    CObject* pOb = static_cast<CObject*>(m_loadArray[obTag].p);
    if (pClassRefRequested && !pOb->IsKindOf(pClassRefRequested)) Throw(CArchiveException::badClass);
    return pOb;
  }
  std::unique_ptr<CObject> pOb(pClassRef->CreateObject());
  if (!pOb) Throw(CArchiveException::badClass);
  if (m_loadArray.size() >= nMaxMapCount) Throw(CArchiveException::badIndex);
  // Appended before Serialize, as in WriteObject, so nested back references to this object
  // resolve.
  m_loadArray.push_back({pOb.get(), false});
  // Serialize can read the stored schema once through GetObjectSchema.
  m_nObjectSchema = nSchema;
  pOb->Serialize(*this);
  return pOb.release();
}
