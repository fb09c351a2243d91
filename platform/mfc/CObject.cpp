/*
 * Implements the run-time class registry as a singly linked list of CRuntimeClass records, each
 * added by a static AFX_CLASSINIT object. FromName and CreateObject(name) search that list
 * linearly, while IsDerivedFrom follows m_pBaseClass links up to CObject.
 */
#include "platform/mfc/CObject.h"

#include <cstring>

#include "platform/mfc/CArchive.h"

namespace {

// Head of the registered classes; a function-local static, so registration works in any static-init order.
CRuntimeClass*& ClassListHead() {
  static CRuntimeClass* head = nullptr;
  return head;
}

}  // namespace

CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr,
                                       nullptr};
static AFX_CLASSINIT afx_init_CObject(RUNTIME_CLASS(CObject));

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* pNewClass) {
  CRuntimeClass*& head = ClassListHead();
  // Registering the same record twice would point it at itself or an earlier entry and make the
  // list loop, so repeats are skipped.
  for (CRuntimeClass* p = head; p; p = p->m_pNextClass) {
    if (p == pNewClass) return;
  }
  pNewClass->m_pNextClass = head;
  head = pNewClass;
}

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
  // The walk starts at the class itself, so a class counts as derived from itself.
  for (const CRuntimeClass* p = this; p; p = p->m_pBaseClass) {
    if (p == pBaseClass) return TRUE;
  }
  return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName) {
  if (!lpszClassName) return nullptr;
  for (CRuntimeClass* p = ClassListHead(); p; p = p->m_pNextClass) {
    if (std::strcmp(p->m_lpszClassName, lpszClassName) == 0) return p;
  }
  return nullptr;
}

CObject* CRuntimeClass::CreateObject(LPCSTR lpszClassName) {
  CRuntimeClass* p = FromName(lpszClassName);
  return p ? p->CreateObject() : nullptr;
}

CRuntimeClass* CObject::GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }

// IMPLEMENT_DYNAMIC and IMPLEMENT_DYNCREATE store 0xFFFF, so only IMPLEMENT_SERIAL classes pass.
BOOL CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }

void CObject::Serialize(CArchive&) {}

void CObject::Dump(CDumpContext& dc) const {
  dc << "a " << GetRuntimeClass()->m_lpszClassName << " at " << static_cast<const void*>(this) << "\n";
}
