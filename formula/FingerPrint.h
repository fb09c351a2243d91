// A 16-byte content digest computed by the document store; compared as four 32-bit words.
#pragma once

#include "platform/qxdom/qxdom.h"
#include "platform/win/windef.h"

class CFingerPrint {
 public:
  static constexpr int kSize = 16;

  CFingerPrint();
  explicit CFingerPrint(const BYTE* bytes);
  virtual ~CFingerPrint();

  CFingerPrint(const CFingerPrint&) = default;
  CFingerPrint& operator=(const CFingerPrint&) = default;

  // Digest of an element's subtree / of a file of the kind; on failure the digest is all zeros and FALSE
  // returned.
  BOOL FromElement(HQXELEM element);
  BOOL FromFile(LPCTSTR path, winplat::FileKind kind);

  void Reset();
  BOOL IsZero() const;
  const BYTE* GetData() const { return m_bytes; }
  BYTE* GetBuffer() { return m_bytes; }
  void SetData(const BYTE* bytes);

  bool operator==(const CFingerPrint& other) const;
  bool operator!=(const CFingerPrint& other) const { return !(*this == other); }

 private:
  BYTE m_bytes[kSize];
};
