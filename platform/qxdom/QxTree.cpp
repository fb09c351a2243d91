#include "platform/qxdom/detail/QxTree.h"

#include "platform/win/winplat_memory.h"

namespace qxdom {
namespace {

constexpr size_t kIndexThreshold = 12;

void BuildIndex(Elem& e) {
  e.attrIndex = std::make_unique<std::unordered_map<std::string_view, Attr*>>();
  e.attrIndex->reserve(e.attrCount * 2);
  for (Attr* a = e.firstAttr; a; a = a->next) e.attrIndex->emplace(a->name, a);
}

void CopyAttrs(const Elem& src, Elem& dst) {
  for (const Attr* a = src.firstAttr; a; a = a->next) AppendAttr(dst, a->name, a->value, a->binary);
}

// Sibling lists (the children of an element, its attributes) are linked both ways with a first and a last.
template <class Node>
void LinkLast(Node*& first, Node*& last, Node* n) {
  n->prev = last;
  (last ? last->next : first) = n;
  last = n;
}

template <class Node>
void UnlinkFrom(Node*& first, Node*& last, Node* n) {
  (n->prev ? n->prev->next : first) = n->next;
  (n->next ? n->next->prev : last) = n->prev;
}

}  // namespace

Elem::~Elem() {
  Attr* a = firstAttr;
  while (a) {
    Attr* next = a->next;
    delete a;
    a = next;
  }
}

Doc::Doc() : root(new Elem("root", this)) {}

Doc::~Doc() { FreeSubtree(root); }

Attr* FindAttr(const Elem& e, std::string_view name) {
  if (e.attrIndex) {
    auto it = e.attrIndex->find(name);
    return it == e.attrIndex->end() ? nullptr : it->second;
  }
  for (Attr* a = e.firstAttr; a; a = a->next)
    if (a->name == name) return a;
  return nullptr;
}

Attr* AppendAttr(Elem& e, std::string name, std::string value, bool binary) {
  Attr* a = new Attr;
  a->name = std::move(name);
  a->value = std::move(value);
  a->binary = binary;
  LinkLast(e.firstAttr, e.lastAttr, a);
  ++e.attrCount;
  if (e.attrIndex)
    e.attrIndex->emplace(a->name, a);
  else if (e.attrCount > kIndexThreshold)
    BuildIndex(e);
  return a;
}

Attr* SetAttr(Elem& e, std::string_view name, std::string_view value, bool binary) {
  if (Attr* a = FindAttr(e, name)) {
    winplat::AssignLarge(a->value, value);
    a->binary = binary;
    return a;
  }
  std::string copy;
  winplat::AssignLarge(copy, value);
  return AppendAttr(e, std::string(name), std::move(copy), binary);
}

void RemoveAttr(Elem& e, Attr* a) {
  if (e.attrIndex) e.attrIndex->erase(a->name);
  UnlinkFrom(e.firstAttr, e.lastAttr, a);
  --e.attrCount;
  delete a;
}

Elem* AppendChild(Elem& parent, std::string name) {
  Elem* c = new Elem(std::move(name), parent.doc);
  AdoptChild(parent, c);
  return c;
}

void AdoptChild(Elem& parent, Elem* c) {
  c->parent = &parent;
  LinkLast(parent.first, parent.last, c);
  ++parent.childCount;
}

void Unlink(Elem& e) {
  Elem* p = e.parent;
  if (!p) return;
  UnlinkFrom(p->first, p->last, &e);
  --p->childCount;
  e.parent = e.prev = e.next = nullptr;
}

void FreeSubtree(Elem* top) {
  Elem* n = top;
  while (n) {
    if (Elem* c = n->first) {
      // Detach the first child and descend; the parent's next child is then its first.
      n->first = c->next;
      n = c;
    } else {
      Elem* up = n == top ? nullptr : n->parent;
      delete n;
      n = up;
    }
  }
}

Elem* NextInSubtree(const Elem* top, const Elem* e) {
  if (e->first) return e->first;
  while (e != top && !e->next) e = e->parent;
  return e == top ? nullptr : e->next;
}

Elem* CopySubtree(const Elem& src, Doc* doc) {
  Elem* copyTop = new Elem(src.name, doc);
  CopyAttrs(src, *copyTop);
  const Elem* s = &src;
  Elem* d = copyTop;
  for (;;) {
    if (s->first) {
      s = s->first;
      d = AppendChild(*d, s->name);
      CopyAttrs(*s, *d);
      continue;
    }
    while (s != &src && !s->next) {
      s = s->parent;
      d = d->parent;
    }
    if (s == &src) break;
    s = s->next;
    d = AppendChild(*d->parent, s->name);
    CopyAttrs(*s, *d);
  }
  return copyTop;
}

}  // namespace qxdom
