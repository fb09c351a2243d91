// CList and the typed lists of the class library: a doubly linked list addressed by POSITION.
// A NULL position, or head/tail access on an empty list, throws CInvalidArgException.
#pragma once

#include <utility>

#include "platform/mfc/AfxTempl.h"

// Each element lives in its own node allocated with new. A POSITION is that node's address and
// stays valid until the node is removed.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
 protected:
  struct CNode {
    CNode* pNext;
    CNode* pPrev;
    TYPE data;
  };

 public:
  // nBlockSize is accepted and ignored, because nodes are not pooled.
  explicit CList(INT_PTR nBlockSize = 10) { (void)nBlockSize; }
  CList(const CList&) = delete;
  CList& operator=(const CList&) = delete;
  ~CList() override { RemoveAll(); }

  INT_PTR GetCount() const { return m_nCount; }
  INT_PTR GetSize() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0; }

  TYPE& GetHead() { return NonEmpty(m_pNodeHead)->data; }
  const TYPE& GetHead() const { return NonEmpty(m_pNodeHead)->data; }
  TYPE& GetTail() { return NonEmpty(m_pNodeTail)->data; }
  const TYPE& GetTail() const { return NonEmpty(m_pNodeTail)->data; }

  // The data is moved out before Unlink deletes the node that holds it.
  TYPE RemoveHead() {
    CNode* pNode = NonEmpty(m_pNodeHead);
    TYPE value(std::move(pNode->data));
    Unlink(pNode);
    return value;
  }
  TYPE RemoveTail() {
    CNode* pNode = NonEmpty(m_pNodeTail);
    TYPE value(std::move(pNode->data));
    Unlink(pNode);
    return value;
  }

  POSITION AddHead(ARG_TYPE newElement) { return InsertBefore(nullptr, newElement); }
  POSITION AddTail(ARG_TYPE newElement) { return InsertAfter(nullptr, newElement); }
  // The copy lets a list be added to itself. Walking the copy from tail to head keeps the order,
  // for example {1,2} added to {3}: 2, then 1 go in front, giving {1,2,3}.
  void AddHead(const CList* pNewList) {
    if (!pNewList) AfxThrowInvalidArgException();
    CList copy;
    for (CNode* p = pNewList->m_pNodeHead; p; p = p->pNext) copy.AddTail(p->data);
    for (CNode* p = copy.m_pNodeTail; p; p = p->pPrev) AddHead(p->data);
  }
  // Without the copy, AddTail(this) would keep meeting the nodes it just appended and never stop.
  void AddTail(const CList* pNewList) {
    if (!pNewList) AfxThrowInvalidArgException();
    CList copy;
    for (CNode* p = pNewList->m_pNodeHead; p; p = p->pNext) copy.AddTail(p->data);
    for (CNode* p = copy.m_pNodeHead; p; p = p->pNext) AddTail(p->data);
  }

  // Unlink lowers m_nCount, so the count reaches 0 with the last node.
  void RemoveAll() {
    while (m_pNodeHead) Unlink(m_pNodeHead);
  }

  POSITION GetHeadPosition() const { return ToPos(m_pNodeHead); }
  POSITION GetTailPosition() const { return ToPos(m_pNodeTail); }

  // The element at rPosition; rPosition moves to the next (previous) one, NULL past the end.
  TYPE& GetNext(POSITION& rPosition) { return Step(rPosition, &CNode::pNext)->data; }
  const TYPE& GetNext(POSITION& rPosition) const { return Step(rPosition, &CNode::pNext)->data; }
  TYPE& GetPrev(POSITION& rPosition) { return Step(rPosition, &CNode::pPrev)->data; }
  const TYPE& GetPrev(POSITION& rPosition) const { return Step(rPosition, &CNode::pPrev)->data; }

  TYPE& GetAt(POSITION position) { return FromPos(position)->data; }
  const TYPE& GetAt(POSITION position) const { return FromPos(position)->data; }
  void SetAt(POSITION pos, ARG_TYPE newElement) { FromPos(pos)->data = newElement; }
  void RemoveAt(POSITION position) { Unlink(FromPos(position)); }

  // A NULL position inserts at the head (InsertBefore) or the tail (InsertAfter).
  POSITION InsertBefore(POSITION position, ARG_TYPE newElement) {
    // The new node goes after pOld's predecessor. On an empty list pOld is NULL, so it becomes the
    // head.
    CNode* pOld = position ? FromPos(position) : m_pNodeHead;
    return Link(pOld ? pOld->pPrev : nullptr, newElement);
  }
  POSITION InsertAfter(POSITION position, ARG_TYPE newElement) {
    return Link(position ? FromPos(position) : m_pNodeTail, newElement);
  }

  // The first element equal to searchValue after startAfter (from the head when NULL); NULL when none.
  POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const {
    // Passing the last found position as startAfter lets a loop visit every match in turn.
    CNode* pNode = startAfter ? FromPos(startAfter)->pNext : m_pNodeHead;
    for (; pNode; pNode = pNode->pNext) {
      if (CompareElements<TYPE, std::remove_reference_t<ARG_TYPE>>(&pNode->data, &searchValue)) {
        return ToPos(pNode);
      }
    }
    return nullptr;
  }
  // The position of the nIndex-th element; NULL when outside the list.
  POSITION FindIndex(INT_PTR nIndex) const {
    // The walk from the head costs nIndex steps, for example index 2 in {a,b,c} takes two steps
    // and gives c.
    if (nIndex < 0 || nIndex >= m_nCount) return nullptr;
    CNode* pNode = m_pNodeHead;
    while (nIndex-- > 0) pNode = pNode->pNext;
    return ToPos(pNode);
  }

  // Loading appends to the elements already in the list and does not clear it first.
  void Serialize(CArchive& ar) override {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
      ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
      for (CNode* p = m_pNodeHead; p; p = p->pNext) SerializeElements<TYPE>(ar, &p->data, 1);
    } else {
      DWORD_PTR nCount = ar.ReadCount();
      while (nCount-- > 0) {
        TYPE element{};
        SerializeElements<TYPE>(ar, &element, 1);
        AddTail(element);
      }
    }
  }

 private:
  static POSITION ToPos(CNode* pNode) { return reinterpret_cast<POSITION>(pNode); }
  static CNode* FromPos(POSITION pos) {
    // BEFORE_START_POSITION is rejected, so list iteration must start from GetHeadPosition or
    // GetTailPosition.
    if (!pos || pos == BEFORE_START_POSITION) AfxThrowInvalidArgException();
    return reinterpret_cast<CNode*>(pos);
  }
  // The node at rPosition; rPosition moves along the link.
  static CNode* Step(POSITION& rPosition, CNode* CNode::*link) {
    CNode* pNode = FromPos(rPosition);
    // At the last node the link is NULL, which ends a loop of the form while (pos).
    rPosition = ToPos(pNode->*link);
    return pNode;
  }
  static CNode* NonEmpty(CNode* pNode) {
    if (!pNode) AfxThrowInvalidArgException();
    return pNode;
  }
  // A new node after pPrev (at the head when NULL).
  POSITION Link(CNode* pPrev, ARG_TYPE newElement) {
    // If the allocation or the element copy throws, the links and the count are untouched, because
    // both are changed afterwards.
    CNode* pNew = new CNode{nullptr, nullptr, TYPE(newElement)};
    AfxLinkNodeAfter(m_pNodeHead, m_pNodeTail, pPrev, pNew);
    ++m_nCount;
    return ToPos(pNew);
  }
  void Unlink(CNode* pNode) {
    AfxUnlinkNode(m_pNodeHead, m_pNodeTail, pNode);
    --m_nCount;
    // Any POSITION that still refers to this node is invalid from here on.
    delete pNode;
  }

  CNode* m_pNodeHead = nullptr;
  CNode* m_pNodeTail = nullptr;
  INT_PTR m_nCount = 0;
};

class CStringList : public CList<CString, const CString&> {
  DECLARE_SERIAL(CStringList)
 public:
  explicit CStringList(INT_PTR nBlockSize = 10) : CList(nBlockSize) {}
  using CList::AddHead;
  using CList::AddTail;
  using CList::Find;
  // The using declarations above keep the CString overloads visible, which these LPCTSTR overloads
  // would otherwise hide.
  POSITION AddHead(LPCTSTR newElement) { return CList::AddHead(CString(newElement)); }
  POSITION AddTail(LPCTSTR newElement) { return CList::AddTail(CString(newElement)); }
  POSITION Find(LPCTSTR searchValue, POSITION startAfter = nullptr) const {
    return CList::Find(CString(searchValue), startAfter);
  }
};

// Removing an entry frees only its node and never the object the pointer refers to.
class CPtrList : public CList<void*, void*> {
  DECLARE_DYNAMIC(CPtrList)
 public:
  explicit CPtrList(INT_PTR nBlockSize = 10) : CList(nBlockSize) {}
};

class CObList : public CList<CObject*, CObject*> {
  DECLARE_SERIAL(CObList)
 public:
  explicit CObList(INT_PTR nBlockSize = 10) : CList(nBlockSize) {}
};
