// Helpers of the collection templates: POSITION, element comparison, key hashing, element serialization.
//
// CMap hashes keys with HashKey<ARG_KEY>: integers, enums, pointers, LPCSTR and CString are provided; other key
// types need a specialization `template <> UINT HashKey<ARG_KEY>(ARG_KEY key)` declared before the map is used.
#pragma once

#include <cstring>
#include <type_traits>

#include "platform/mfc/CArchive.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CObject.h"
#include "platform/mfc/CString.h"
#include "platform/win/windef.h"

// Element accessors: bounds checks carry no signal for coverage-guided fuzzing, so clang's coverage
// instrumentation leaves them out (their comparisons ran in every loop over a collection).
#if defined(__clang__)
#define AFX_ACCESSOR __attribute__((always_inline, no_sanitize("coverage"))) inline
#else
#define AFX_ACCESSOR inline
#endif

struct AfxPosition_ {};
typedef AfxPosition_* POSITION;
#define BEFORE_START_POSITION ((POSITION)-1L)

// The doubly linked node lists of the collections (nodes with pPrev and pNext): links a node in after pPrev
// (at the head when NULL), and takes one out; head and tail follow.
template <class NODE>
void AfxLinkNodeAfter(NODE*& pHead, NODE*& pTail, NODE* pPrev, NODE* pNode) {
  pNode->pPrev = pPrev;
  pNode->pNext = pPrev ? pPrev->pNext : pHead;
  (pNode->pPrev ? pNode->pPrev->pNext : pHead) = pNode;
  (pNode->pNext ? pNode->pNext->pPrev : pTail) = pNode;
}

template <class NODE>
void AfxUnlinkNode(NODE*& pHead, NODE*& pTail, NODE* pNode) {
  (pNode->pPrev ? pNode->pPrev->pNext : pHead) = pNode->pNext;
  (pNode->pNext ? pNode->pNext->pPrev : pTail) = pNode->pPrev;
}

template <class TYPE, class ARG_TYPE>
BOOL CompareElements(const TYPE* pElement1, const ARG_TYPE* pElement2) {
  return *pElement1 == *pElement2;
}

template <class T>
inline constexpr bool afx_dependent_false = false;

template <class ARG_KEY>
UINT HashKey(ARG_KEY key) {
  using K = std::remove_cv_t<std::remove_reference_t<ARG_KEY>>;
  if constexpr (std::is_pointer_v<K> || std::is_integral_v<K> || std::is_enum_v<K>) {
    unsigned long long v;
    if constexpr (std::is_pointer_v<K>) {
      v = reinterpret_cast<uintptr_t>(key);
    } else {
      v = static_cast<unsigned long long>(key);
    }
    v *= 0x9E3779B97F4A7C15ull;  // spreads consecutive keys over the table
    return static_cast<UINT>(v >> 32);
  } else {
    static_assert(afx_dependent_false<K>, "no HashKey for this key type: declare a specialization");
    return 0;
  }
}

inline UINT AfxHashString(const char* key, size_t n) {
  UINT nHash = 0;
  for (size_t i = 0; i < n; ++i) nHash = (nHash << 5) + nHash + static_cast<unsigned char>(key[i]);
  return nHash;
}

template <>
inline UINT HashKey<LPCSTR>(LPCSTR key) {
  return key ? AfxHashString(key, std::strlen(key)) : 0;
}
template <>
inline UINT HashKey<const CString&>(const CString& key) {
  // Up to the first NUL, as for LPCSTR: equal keys compare as C strings.
  return AfxHashString(key.GetString(), std::strlen(key.GetString()));
}
template <>
inline UINT HashKey<CString>(CString key) {
  return HashKey<const CString&>(key);
}

// Stores or loads nCount elements. Plain data goes as raw bytes, CString with its length prefix, CObject
// pointers as objects; other types need a specialization (the default throws CNotSupportedException).
// Whether a type is complete (pointers to opaque handle types such as HTREEITEM are stored as bytes).
template <typename T, typename = void>
struct AfxIsComplete : std::false_type {};
template <typename T>
struct AfxIsComplete<T, std::void_t<decltype(sizeof(T))>> : std::true_type {};

template <class TYPE>
void SerializeElements(CArchive& ar, TYPE* pElements, INT_PTR nCount) {
  if (nCount <= 0) return;
  if constexpr (std::is_same_v<TYPE, CString>) {
    for (INT_PTR i = 0; i < nCount; ++i) {
      if (ar.IsStoring()) {
        ar << pElements[i];
      } else {
        ar >> pElements[i];
      }
    }
  } else if constexpr (std::conjunction_v<std::is_pointer<TYPE>,
                                          AfxIsComplete<std::remove_cv_t<std::remove_pointer_t<TYPE>>>,
                                          std::is_base_of<CObject, std::remove_cv_t<std::remove_pointer_t<TYPE>>>>) {
    using T = std::remove_cv_t<std::remove_pointer_t<TYPE>>;
    for (INT_PTR i = 0; i < nCount; ++i) {
      if (ar.IsStoring()) {
        ar.WriteObject(pElements[i]);
      } else {
        pElements[i] = static_cast<TYPE>(ar.ReadObject(T::GetThisClass()));
      }
    }
  } else if constexpr (std::is_trivially_copyable_v<TYPE> && !std::is_pointer_v<TYPE>) {
    UINT nBytes = static_cast<UINT>(static_cast<size_t>(nCount) * sizeof(TYPE));
    if (ar.IsStoring()) {
      ar.Write(pElements, nBytes);
    } else if (ar.Read(pElements, nBytes) != nBytes) {
      AfxThrowArchiveException(CArchiveException::endOfFile);
    }
  } else {
    AfxThrowNotSupportedException();
  }
}
