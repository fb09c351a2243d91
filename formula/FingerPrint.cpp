#include "formula/FingerPrint.h"

#include <cstdint>
#include <cstring>

CFingerPrint::CFingerPrint() { Reset(); }

CFingerPrint::CFingerPrint(const BYTE* bytes) { SetData(bytes); }

CFingerPrint::~CFingerPrint() = default;

void CFingerPrint::Reset() { std::memset(m_bytes, 0, sizeof m_bytes); }

void CFingerPrint::SetData(const BYTE* bytes) {
  if (bytes)
    std::memcpy(m_bytes, bytes, sizeof m_bytes);
  else
    Reset();
}

BOOL CFingerPrint::IsZero() const { return *this == CFingerPrint(); }

BOOL CFingerPrint::FromElement(HQXELEM element) {
  Reset();
  if (!element) return FALSE;
  if (QXDOM_GetFingerPrint(element, m_bytes)) return TRUE;
  Reset();
  return FALSE;
}

BOOL CFingerPrint::FromFile(LPCTSTR path, winplat::FileKind kind) {
  Reset();
  if (!path) return FALSE;
  if (QXDOM_GetFingerPrintOfFile(path, kind, m_bytes)) return TRUE;
  Reset();
  return FALSE;
}

bool CFingerPrint::operator==(const CFingerPrint& other) const {
  for (int i = 0; i < kSize; i += 4) {
    uint32_t a, b;
    std::memcpy(&a, m_bytes + i, 4);
    std::memcpy(&b, other.m_bytes + i, 4);
    if (a != b) return false;
  }
  return true;
}
