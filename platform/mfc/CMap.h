// CMap and the typed maps of the class library: a hash table of unique keys. Iteration (GetStartPosition,
// GetNextAssoc) runs in insertion order, so it is the same on every run. Removing the key just returned by
// GetNextAssoc during an iteration is allowed.
#pragma once

#include <utility>
#include <vector>

#include "platform/mfc/AfxTempl.h"

// Each entry is a CAssoc on two chains: its bucket's singly linked chain for lookup, and a doubly
// linked insertion list for iteration. A POSITION is the CAssoc's address.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
 public:
  class CPair {
   public:
    // The key is const, so PLookup callers cannot change it away from its stored hash.
    const KEY key;
    VALUE value;

   protected:
    // Only CAssoc builds pairs. The value is value-initialized, which is 0 for pointers and WORD.
    explicit CPair(ARG_KEY keyval) : key(keyval), value() {}
  };

 protected:
  class CAssoc : public CPair {
   public:
    CAssoc(ARG_KEY keyval, UINT hash) : CPair(keyval), nHashValue(hash) {}
    CAssoc* pNextInBucket = nullptr;
    CAssoc* pPrev = nullptr;  // insertion order
    CAssoc* pNext = nullptr;
    // The cached hash is compared before CompareElements and lets Rehash re-bucket entries without
    // hashing their keys again.
    UINT nHashValue;
  };

 public:
  explicit CMap(INT_PTR nBlockSize = 10) { (void)nBlockSize; }
  CMap(const CMap&) = delete;
  CMap& operator=(const CMap&) = delete;
  ~CMap() override { RemoveAll(); }

  INT_PTR GetCount() const { return m_nCount; }
  INT_PTR GetSize() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0; }

  // rValue is left unchanged when the key is missing.
  BOOL Lookup(ARG_KEY key, VALUE& rValue) const {
    const CAssoc* pAssoc = Find(key);
    if (!pAssoc) return FALSE;
    rValue = pAssoc->value;
    return TRUE;
  }
  const CPair* PLookup(ARG_KEY key) const { return Find(key); }
  CPair* PLookup(ARG_KEY key) { return Find(key); }

  // The value of key, inserted (value-initialized) when missing.
  VALUE& operator[](ARG_KEY key) {
    // An existing key keeps its place in the iteration order. Only a new key goes to the end.
    if (CAssoc* pAssoc = Find(key)) return pAssoc->value;
    return Insert(key)->value;
  }
  void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }

  BOOL RemoveKey(ARG_KEY key) {
    // No buckets means nothing has been inserted since construction or RemoveAll.
    if (m_buckets.empty()) return FALSE;
    UINT nHash = HashKey<ARG_KEY>(key);
    // ppPrev holds the link that points at the current entry, so one store takes it out of the
    // bucket, whether it is first in the chain or further along.
    CAssoc** ppPrev = &m_buckets[nHash % m_buckets.size()];
    for (CAssoc* pAssoc = *ppPrev; pAssoc; ppPrev = &pAssoc->pNextInBucket, pAssoc = *ppPrev) {
      if (pAssoc->nHashValue == nHash && CompareElements<KEY, std::remove_reference_t<ARG_KEY>>(&pAssoc->key, &key)) {
        *ppPrev = pAssoc->pNextInBucket;
        Unlink(pAssoc);
        return TRUE;
      }
    }
    return FALSE;
  }
  void RemoveAll() {
    while (m_pHead) Unlink(m_pHead);
    // The next Insert rebuilds the table at m_nHashTableSize.
    m_buckets.clear();
  }

  POSITION GetStartPosition() const { return reinterpret_cast<POSITION>(m_pHead); }
  void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const {
    // A loop may start from BEFORE_START_POSITION as well as from GetStartPosition.
    if (rNextPosition == BEFORE_START_POSITION) rNextPosition = GetStartPosition();
    if (!rNextPosition) AfxThrowInvalidArgException();
    CAssoc* pAssoc = reinterpret_cast<CAssoc*>(rNextPosition);
    rKey = pAssoc->key;
    rValue = pAssoc->value;
    // The next entry is read now, before the caller can remove the returned key.
    rNextPosition = reinterpret_cast<POSITION>(pAssoc->pNext);
  }
  const CPair* PGetFirstAssoc() const { return m_pHead; }
  CPair* PGetFirstAssoc() { return m_pHead; }
  const CPair* PGetNextAssoc(const CPair* pAssoc) const {
    if (!pAssoc) AfxThrowInvalidArgException();
    return static_cast<const CAssoc*>(pAssoc)->pNext;
  }
  CPair* PGetNextAssoc(const CPair* pAssoc) {
    if (!pAssoc) AfxThrowInvalidArgException();
    return static_cast<const CAssoc*>(pAssoc)->pNext;
  }

  UINT GetHashTableSize() const { return m_nHashTableSize; }
  // The initial number of buckets; the table grows by itself as entries are added.
  void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE) {
    (void)bAllocNow;
    // Zero buckets would make the modulo in Find and Insert divide by zero.
    if (hashSize == 0) AfxThrowInvalidArgException();
    m_nHashTableSize = hashSize;
    // A table that already exists is rebuilt now. Otherwise the size is used at the first Insert.
    if (!m_buckets.empty()) Rehash(hashSize);
  }

  void Serialize(CArchive& ar) override {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
      // Entries are stored in insertion order, so loading rebuilds that same order.
      ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
      for (CAssoc* p = m_pHead; p; p = p->pNext) {
        KEY key(p->key);
        SerializeElements<KEY>(ar, &key, 1);
        SerializeElements<VALUE>(ar, &p->value, 1);
      }
    } else {
      // Loading merges into the existing entries. A repeated key overwrites its value and keeps
      // its first position.
      DWORD_PTR nCount = ar.ReadCount();
      while (nCount-- > 0) {
        KEY key{};
        VALUE value{};
        SerializeElements<KEY>(ar, &key, 1);
        SerializeElements<VALUE>(ar, &value, 1);
        (*this)[key] = std::move(value);
      }
    }
  }

 private:
  CAssoc* Find(ARG_KEY key) const {
    if (m_buckets.empty()) return nullptr;
    UINT nHash = HashKey<ARG_KEY>(key);
    for (CAssoc* pAssoc = m_buckets[nHash % m_buckets.size()]; pAssoc; pAssoc = pAssoc->pNextInBucket) {
      if (pAssoc->nHashValue == nHash && CompareElements<KEY, std::remove_reference_t<ARG_KEY>>(&pAssoc->key, &key)) {
        return pAssoc;
      }
    }
    return nullptr;
  }
  CAssoc* Insert(ARG_KEY key) {
    if (m_buckets.empty()) m_buckets.assign(m_nHashTableSize, nullptr);
    // The table grows before the new entry is hashed, once the count reaches twice the bucket
    // count. For example, with 17 buckets the 35th insert first rehashes to 69.
    if (static_cast<size_t>(m_nCount) >= 2 * m_buckets.size()) Rehash(static_cast<UINT>(m_buckets.size() * 4 + 1));
    CAssoc* pAssoc = new CAssoc(key, HashKey<ARG_KEY>(key));
    CAssoc*& bucket = m_buckets[pAssoc->nHashValue % m_buckets.size()];
    pAssoc->pNextInBucket = bucket;
    bucket = pAssoc;
    // The new entry goes to the tail of the insertion list, so iteration follows insertion order.
    AfxLinkNodeAfter(m_pHead, m_pTail, m_pTail, pAssoc);
    ++m_nCount;
    return pAssoc;
  }
  // Only the bucket links are rebuilt, and no entry is allocated or freed. m_nHashTableSize keeps
  // its value.
  void Rehash(UINT nBuckets) {
    m_buckets.assign(nBuckets, nullptr);
    for (CAssoc* p = m_pHead; p; p = p->pNext) {
      CAssoc*& bucket = m_buckets[p->nHashValue % nBuckets];
      p->pNextInBucket = bucket;
      bucket = p;
    }
  }
  // Takes the entry out of the insertion list and frees it (the bucket chain is the caller's business).
  void Unlink(CAssoc* pAssoc) {
    AfxUnlinkNode(m_pHead, m_pTail, pAssoc);
    --m_nCount;
    delete pAssoc;
  }

  std::vector<CAssoc*> m_buckets;
  // This bucket count is used when the first entry is inserted.
  UINT m_nHashTableSize = 17;
  CAssoc* m_pHead = nullptr;
  CAssoc* m_pTail = nullptr;
  INT_PTR m_nCount = 0;
};

class CMapStringToPtr : public CMap<CString, LPCTSTR, void*, void*> {
  DECLARE_DYNAMIC(CMapStringToPtr)
 public:
  explicit CMapStringToPtr(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};

class CMapStringToOb : public CMap<CString, LPCTSTR, CObject*, CObject*> {
  DECLARE_SERIAL(CMapStringToOb)
 public:
  explicit CMapStringToOb(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};

class CMapStringToString : public CMap<CString, LPCTSTR, CString, LPCTSTR> {
  DECLARE_SERIAL(CMapStringToString)
 public:
  explicit CMapStringToString(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};

class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {
  DECLARE_DYNAMIC(CMapPtrToPtr)
 public:
  explicit CMapPtrToPtr(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};

class CMapPtrToWord : public CMap<void*, void*, WORD, WORD> {
  DECLARE_DYNAMIC(CMapPtrToWord)
 public:
  explicit CMapPtrToWord(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};

class CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {
  DECLARE_DYNAMIC(CMapWordToPtr)
 public:
  explicit CMapWordToPtr(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};

class CMapWordToOb : public CMap<WORD, WORD, CObject*, CObject*> {
  DECLARE_SERIAL(CMapWordToOb)
 public:
  explicit CMapWordToOb(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};
