#include "platform/qxdom/qxdom.h"

#include <cstring>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/qxdom/detail/QxFingerPrint.h"
#include "platform/qxdom/detail/QxHandleTable.h"
#include "platform/qxdom/detail/QxText.h"
#include "platform/qxdom/detail/QxTree.h"
#include "platform/qxdom/detail/QxXmlFile.h"
#include "platform/win/errhandlingapi.h"
#include "platform/win/pathmap.h"
#include "platform/win/winplat_files.h"

static_assert(sizeof(void*) >= sizeof(uint64_t), "handles carry 64-bit ids");

namespace {

using namespace qxdom;

struct Store {
  std::mutex mutex;
  HandleTable table;
  std::unordered_set<Doc*> docs;
};

// Never destroyed: documents left open at exit stay reachable, and no call can meet a destroyed store.
Store& TheStore() {
  static Store* store = new Store;
  return *store;
}

using Lock = std::lock_guard<std::mutex>;

uint64_t Id(const void* h) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(h)); }
template <class H>
H ToHandle(uint64_t id) {
  return reinterpret_cast<H>(static_cast<uintptr_t>(id));
}

// The object of a handle (store lock held); null for an unknown or wrongly typed handle.
Doc* Get(HQXDOC h) { return static_cast<Doc*>(TheStore().table.Get(Id(h), HandleKind::Doc)); }
Elem* Get(HQXELEM h) { return static_cast<Elem*>(TheStore().table.Get(Id(h), HandleKind::Elem)); }
Attr* Get(HQXATTR h) { return static_cast<Attr*>(TheStore().table.Get(Id(h), HandleKind::Attr)); }

HQXELEM HandleOf(Elem* e) {
  if (!e) return nullptr;
  if (!e->handle) e->handle = TheStore().table.Add(HandleKind::Elem, e);
  return ToHandle<HQXELEM>(e->handle);
}

HQXATTR HandleOf(Attr* a) {
  if (!a) return nullptr;
  if (!a->handle) a->handle = TheStore().table.Add(HandleKind::Attr, a);
  return ToHandle<HQXATTR>(a->handle);
}

void ReleaseAttr(Attr* a) {
  if (a->handle) TheStore().table.Remove(a->handle);
  a->handle = 0;
}

void ReleaseSubtree(Elem* top) {
  for (Elem* e = top; e; e = NextInSubtree(top, e)) {
    if (e->handle) TheStore().table.Remove(e->handle);
    e->handle = 0;
    for (Attr* a = e->firstAttr; a; a = a->next) ReleaseAttr(a);
  }
}

void DeleteSubtree(Elem* e) {
  ReleaseSubtree(e);
  Unlink(*e);
  FreeSubtree(e);
}

bool ValidName(LPCSTR name) { return name && *name; }

Attr* FindNamedAttr(HQXELEM elem, LPCSTR name) {
  Elem* e = Get(elem);
  return e && name ? FindAttr(*e, name) : nullptr;
}

// fn applied, under the store lock, to the object of a handle; the fallback for an unknown handle.
template <class R, class H, class Fn>
R Locked(H handle, Fn fn, R fallback = R()) {
  Lock lock(TheStore().mutex);
  auto* object = Get(handle);
  return object ? fn(*object) : fallback;
}

// The same for the attribute of an element named by its name.
template <class R, class Fn>
R LockedAttr(HQXELEM elem, LPCSTR name, Fn fn, R fallback = R()) {
  Lock lock(TheStore().mutex);
  Attr* a = FindNamedAttr(elem, name);
  return a ? fn(*a) : fallback;
}

Elem* NextNamed(Elem* from, LPCSTR name) {
  for (Elem* c = from; c; c = c->next)
    if (!name || c->name == name) return c;
  return nullptr;
}

Elem* NextWithAttr(Elem* from, LPCSTR attr, LPCSTR text) {
  if (!attr) return nullptr;
  std::string_view wanted = text ? text : "";
  for (Elem* c = from; c; c = c->next) {
    Attr* a = FindAttr(*c, attr);
    if (a && a->value == wanted) return c;
  }
  return nullptr;
}

// First child at every step of a '\'-separated path from the root; empty steps are skipped.
Elem* ElementAtPath(Doc& d, LPCSTR path) {
  Elem* e = d.root;
  std::string_view rest = path ? path : "";
  while (e && !rest.empty()) {
    size_t cut = rest.find('\\');
    std::string_view step = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    if (step.empty()) continue;
    Elem* c = e->first;
    while (c && c->name != step) c = c->next;
    e = c;
  }
  return e;
}

std::string CompletePath(LPCSTR path) {
  std::string full = winplat::FullWindowsPath(path);
  return full.empty() ? std::string(path) : full;
}

CString TextOf(const std::string& s) { return CString(s.c_str()); }

// A number attribute; the default when it is missing, and when it does not read as a number with flag set
// (0 without).
template <class T>
T NumberWithDefault(HQXELEM elem, LPCSTR name, T defaultValue, int flag, bool (*parse)(std::string_view, T&)) {
  auto read = [=](const Attr& a) {
    T v{};
    return parse(a.value, v) ? v : flag ? defaultValue : T();
  };
  return LockedAttr<T>(elem, name, read, defaultValue);
}

CString NameOf(const Attr& a) { return TextOf(a.name); }
CString ValueOf(const Attr& a) { return TextOf(a.value); }
BOOL IsBinary(const Attr& a) { return a.binary; }

int IntOf(const Attr& a) {
  int v = 0;
  return ParseLeadingInt(a.value, v) ? v : 0;
}

double DoubleOf(const Attr& a) {
  double v = 0.0;
  return ParseLeadingDouble(a.value, v) ? v : 0.0;
}

DWORD LengthOf(const Attr& a) {
  return a.value.size() > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<DWORD>(a.value.size());
}

DWORD CopyBytes(const Attr& a, void* buffer, DWORD size) {
  DWORD n = LengthOf(a);
  if (n > size) n = size;
  if (n && buffer) std::memcpy(buffer, a.value.data(), n);
  return buffer ? n : 0;
}

// Copies the whole value; FALSE without a buffer unless the value is empty.
BOOL CopyAllBytes(const Attr& a, void* buffer) {
  if (!buffer && !a.value.empty()) return FALSE;
  CopyBytes(a, buffer, LengthOf(a));
  return TRUE;
}

BOOL SetValue(HQXELEM elem, LPCSTR name, std::string_view value, bool binary) {
  if (!ValidName(name)) return FALSE;
  Lock lock(TheStore().mutex);
  Elem* e = Get(elem);
  if (!e) return FALSE;
  SetAttr(*e, name, value, binary);
  return TRUE;
}

// Serialises a live document under the lock; writes outside it.
BOOL Save(HQXDOC doc, LPCSTR newPath) {
  std::string bytes, windowsPath;
  {
    Lock lock(TheStore().mutex);
    Doc* d = Get(doc);
    if (!d) return FALSE;
    windowsPath = newPath ? std::string(newPath) : d->path;
    if (windowsPath.empty()) return FALSE;
    bytes = SerializeDocument(*d);
  }
  if (!winplat::ReplaceFileAtomically(windowsPath.c_str(), bytes)) return FALSE;
  if (newPath) {
    std::string full = CompletePath(newPath);
    Lock lock(TheStore().mutex);
    if (Doc* d = Get(doc)) d->path = full;
  }
  return TRUE;
}

}  // namespace

// Documents ---------------------------------------------------------------------------------------------

HQXDOC QXDOM_CreateDoc(LPCSTR name) {
  Doc* d = new Doc;
  d->label = name ? name : "";
  Lock lock(TheStore().mutex);
  d->handle = TheStore().table.Add(HandleKind::Doc, d);
  TheStore().docs.insert(d);
  return ToHandle<HQXDOC>(d->handle);
}

HQXDOC QXDOM_OpenDoc(LPCSTR path, winplat::FileKind kind) {
  CString ignored;
  return QXDOM_OpenDocWithError(path, ignored, kind);
}

HQXDOC QXDOM_OpenDocWithError(LPCSTR path, CString& error, winplat::FileKind kind, DWORD languageId) {
  error.Empty();
  if (!ValidName(path)) {
    error = "no file name";
    return nullptr;
  }
  std::string bytes;
  if (!winplat::ReadWholeFile(path, kind, bytes)) {
    error = winplat::ReadFailureReason(kind, GetLastError(), languageId).c_str();
    return nullptr;
  }
  std::unique_ptr<Doc> doc = ParseDocumentInPlace(bytes);
  if (!doc) {
    // The parse changed the bytes: where the file breaks is told of the file read again.
    std::string why;
    if (!winplat::ReadWholeFile(path, kind, bytes)) {
      error = winplat::ReadFailureReason(kind, GetLastError(), languageId).c_str();
      return nullptr;
    }
    doc = ParseDocument(bytes, &why);
    if (!doc) {
      error = why.c_str();
      return nullptr;
    }
  }
  doc->path = CompletePath(path);
  Lock lock(TheStore().mutex);
  Doc* d = doc.release();
  d->handle = TheStore().table.Add(HandleKind::Doc, d);
  TheStore().docs.insert(d);
  return ToHandle<HQXDOC>(d->handle);
}

BOOL QXDOM_SaveDoc(HQXDOC doc) { return Save(doc, nullptr); }

BOOL QXDOM_GetDocBytes(HQXDOC doc, std::string& bytes) {
  bytes.clear();
  Lock lock(TheStore().mutex);
  Doc* d = Get(doc);
  if (!d) return FALSE;
  bytes = SerializeDocument(*d);
  return TRUE;
}

BOOL QXDOM_SaveDocAs(HQXDOC doc, LPCSTR path) {
  if (!ValidName(path)) return FALSE;
  return Save(doc, path);
}

BOOL QXDOM_CloseDoc(HQXDOC doc) {
  Doc* d;
  {
    Lock lock(TheStore().mutex);
    d = Get(doc);
    if (!d) return FALSE;
    ReleaseSubtree(d->root);
    TheStore().table.Remove(d->handle);
    TheStore().docs.erase(d);
  }
  delete d;  // unreachable through any handle now
  return TRUE;
}

CString QXDOM_GetCompleteFileName(HQXDOC doc) {
  return Locked<CString>(doc, [](Doc& d) { return TextOf(d.path); });
}

HQXELEM QXDOM_GetRootElement(HQXDOC doc) {
  return Locked<HQXELEM>(doc, [](Doc& d) { return HandleOf(d.root); });
}

HQXDOC QXDOM_GetDocOfElement(HQXELEM elem) {
  return Locked<HQXDOC>(elem, [](Elem& e) { return ToHandle<HQXDOC>(e.doc->handle); });
}

// Elements ----------------------------------------------------------------------------------------------

HQXELEM QXDOM_GetParentElement(HQXELEM elem) {
  return Locked<HQXELEM>(elem, [](Elem& e) { return HandleOf(e.parent); });
}

HQXELEM QXDOM_FindFirstChild(HQXELEM elem, LPCSTR name) {
  return Locked<HQXELEM>(elem, [name](Elem& e) { return HandleOf(NextNamed(e.first, name)); });
}

HQXELEM QXDOM_FindNextChild(HQXELEM child, LPCSTR name) {
  return Locked<HQXELEM>(child, [name](Elem& e) { return HandleOf(NextNamed(e.next, name)); });
}

HQXELEM QXDOM_FindFirstChildWithAttr(HQXELEM elem, LPCSTR attr, LPCSTR text) {
  return Locked<HQXELEM>(elem, [=](Elem& e) { return HandleOf(NextWithAttr(e.first, attr, text)); });
}

HQXELEM QXDOM_FindNextChildWithAttr(HQXELEM child, LPCSTR attr, LPCSTR text) {
  return Locked<HQXELEM>(child, [=](Elem& e) { return HandleOf(NextWithAttr(e.next, attr, text)); });
}

HQXELEM QXDOM_GetFirstChild(HQXELEM elem) { return QXDOM_FindFirstChild(elem, nullptr); }

HQXELEM QXDOM_GetNextChild(HQXELEM child) { return QXDOM_FindNextChild(child, nullptr); }

CString QXDOM_GetElementName(HQXELEM elem) {
  return Locked<CString>(elem, [](Elem& e) { return TextOf(e.name); });
}

HQXELEM QXDOM_AddChildElement(HQXELEM elem, LPCSTR name) {
  if (!ValidName(name)) return nullptr;
  return Locked<HQXELEM>(elem, [name](Elem& e) { return HandleOf(AppendChild(e, name)); });
}

BOOL QXDOM_DeleteElement(HQXELEM elem) {
  return Locked<BOOL>(elem, [](Elem& e) {
    if (!e.parent) return FALSE;
    DeleteSubtree(&e);
    return TRUE;
  });
}

int QXDOM_DeleteAllElements(HQXELEM parent, LPCSTR name) {
  if (!name) return 0;
  Lock lock(TheStore().mutex);
  Elem* p = Get(parent);
  if (!p) return 0;
  int count = 0;
  for (Elem* c = p->first; c;) {
    Elem* next = c->next;
    if (c->name == name) {
      DeleteSubtree(c);
      ++count;
    }
    c = next;
  }
  return count;
}

BOOL QXDOM_CloneElementTree(HQXELEM source, HQXELEM target) {
  Lock lock(TheStore().mutex);
  Elem* s = Get(source);
  Elem* t = Get(target);
  if (!s || !t) return FALSE;
  // Copy first: target may lie inside source's subtree.
  Elem* copy = CopySubtree(*s, t->doc);
  for (Attr* a = copy->firstAttr; a; a = a->next) SetAttr(*t, a->name, a->value, a->binary);
  while (Elem* c = copy->first) {
    Unlink(*c);
    AdoptChild(*t, c);
  }
  FreeSubtree(copy);
  return TRUE;
}

CString QXDOM_MakeValidElementName(LPCSTR text) { return TextOf(MakeValidName(text ? text : "")); }

// Attributes --------------------------------------------------------------------------------------------

CString QXDOM_GetString(HQXELEM elem, LPCSTR name) { return LockedAttr<CString>(elem, name, ValueOf); }

int QXDOM_GetInt(HQXELEM elem, LPCSTR name) { return LockedAttr<int>(elem, name, IntOf); }

double QXDOM_GetDouble(HQXELEM elem, LPCSTR name) { return LockedAttr<double>(elem, name, DoubleOf); }

int QXDOM_GetIntWithDefault(HQXELEM elem, LPCSTR name, int defaultValue, int flag) {
  return NumberWithDefault(elem, name, defaultValue, flag, ParseLeadingInt);
}

double QXDOM_GetDoubleWithDefault(HQXELEM elem, LPCSTR name, double defaultValue, int flag) {
  return NumberWithDefault(elem, name, defaultValue, flag, ParseLeadingDouble);
}

BOOL QXDOM_SetString(HQXELEM elem, LPCSTR name, LPCSTR value) {
  return SetValue(elem, name, value ? value : "", false);
}

BOOL QXDOM_SetInt(HQXELEM elem, LPCSTR name, int value) { return SetValue(elem, name, FormatInt(value), false); }

BOOL QXDOM_SetDouble(HQXELEM elem, LPCSTR name, double value) {
  return SetValue(elem, name, FormatDouble(value), false);
}

BOOL QXDOM_DeleteAttr(HQXELEM elem, LPCSTR name) {
  Lock lock(TheStore().mutex);
  Elem* e = Get(elem);
  Attr* a = e && name ? FindAttr(*e, name) : nullptr;
  if (!a) return FALSE;
  ReleaseAttr(a);
  RemoveAttr(*e, a);
  return TRUE;
}

BOOL QXDOM_IsBinaryAttr(HQXELEM elem, LPCSTR name) { return LockedAttr<BOOL>(elem, name, IsBinary); }

int QXDOM_GetIntByPath(HQXDOC doc, LPCSTR path, LPCSTR name, int defaultValue) {
  Lock lock(TheStore().mutex);
  Doc* d = Get(doc);
  Elem* e = d && name ? ElementAtPath(*d, path) : nullptr;
  Attr* a = e ? FindAttr(*e, name) : nullptr;
  return a ? IntOf(*a) : defaultValue;
}

BOOL QXDOM_SetIntByPath(HQXDOC doc, LPCSTR path, LPCSTR name, int value) {
  if (!ValidName(name)) return FALSE;
  Lock lock(TheStore().mutex);
  Doc* d = Get(doc);
  Elem* e = d ? ElementAtPath(*d, path) : nullptr;
  if (!e) return FALSE;
  SetAttr(*e, name, FormatInt(value), false);
  return TRUE;
}

DWORD QXDOM_GetBinDataLength(HQXELEM elem, LPCSTR name) { return LockedAttr<DWORD>(elem, name, LengthOf); }

BOOL QXDOM_GetBinData(HQXELEM elem, LPCSTR name, void* buffer) {
  return LockedAttr<BOOL>(elem, name, [buffer](const Attr& a) { return CopyAllBytes(a, buffer); });
}

DWORD QXDOM_GetBinDataEx(HQXELEM elem, LPCSTR name, void* buffer, DWORD bufferSize) {
  return LockedAttr<DWORD>(elem, name, [=](const Attr& a) { return CopyBytes(a, buffer, bufferSize); });
}

BOOL QXDOM_SetBinData(HQXELEM elem, LPCSTR name, DWORD length, const void* bytes, int /*flag*/) {
  if (!bytes && length) return FALSE;
  return SetValue(elem, name, std::string_view(static_cast<const char*>(bytes), bytes ? length : 0), true);
}

BOOL QXDOM_StoreFileInAttr(HQXELEM elem, LPCSTR name, LPCSTR path, int /*flag*/, winplat::FileKind kind) {
  if (!ValidName(name) || !ValidName(path)) return FALSE;
  std::string bytes;
  if (!winplat::ReadWholeFile(path, kind, bytes)) return FALSE;
  return SetValue(elem, name, bytes, true);
}

HQXATTR QXDOM_GetFirstAttrHandle(HQXELEM elem) {
  return Locked<HQXATTR>(elem, [](Elem& e) { return HandleOf(e.firstAttr); });
}

HQXATTR QXDOM_GetNextAttrHandle(HQXATTR attr) {
  return Locked<HQXATTR>(attr, [](Attr& a) { return HandleOf(a.next); });
}

CString QXDOM_GetAttrNameByHandle(HQXATTR attr) { return Locked<CString>(attr, NameOf); }

CString QXDOM_GetStringByHandle(HQXATTR attr) { return Locked<CString>(attr, ValueOf); }

int QXDOM_GetIntByHandle(HQXATTR attr) { return Locked<int>(attr, IntOf); }

double QXDOM_GetDoubleByHandle(HQXATTR attr) { return Locked<double>(attr, DoubleOf); }

BOOL QXDOM_IsBinaryAttrByHandle(HQXATTR attr) { return Locked<BOOL>(attr, IsBinary); }

DWORD QXDOM_GetBinDataLengthByHandle(HQXATTR attr) { return Locked<DWORD>(attr, LengthOf); }

BOOL QXDOM_GetBinDataByHandle(HQXATTR attr, void* buffer) {
  return Locked<BOOL>(attr, [buffer](const Attr& a) { return CopyAllBytes(a, buffer); });
}

DWORD QXDOM_GetBinDataByHandleEx(HQXATTR attr, void* buffer, DWORD bufferSize) {
  return Locked<DWORD>(attr, [=](const Attr& a) { return CopyBytes(a, buffer, bufferSize); });
}

// Fingerprints ------------------------------------------------------------------------------------------

BOOL QXDOM_GetFingerPrint(HQXELEM elem, BYTE out[16]) {
  if (!out) return FALSE;
  std::memset(out, 0, 16);
  return Locked<BOOL>(elem, [out](Elem& e) {
    FingerPrintElement(e, out);
    return TRUE;
  });
}

BOOL QXDOM_GetFingerPrintOfFile(LPCSTR path, winplat::FileKind kind, BYTE out[16]) {
  if (!out) return FALSE;
  std::memset(out, 0, 16);
  std::string bytes;
  if (!ValidName(path) || !winplat::ReadWholeFile(path, kind, bytes)) return FALSE;
  if (std::unique_ptr<Doc> doc = ParseDocument(bytes))
    FingerPrintElement(*doc->root, out);
  else
    FingerPrintBytes(bytes, out);
  return TRUE;
}
