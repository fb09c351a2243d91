// Wide strings with a stored length, interface ids of the basics, and the in-memory compound file.
#include "platform/win/objbase.h"

#include <cwchar>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/win/comobject.h"

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IStream = {0x0000000C, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IStorage = {0x0000000B, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// ---- BSTR: the length (in characters) sits in the UINT before the first character ----

BSTR SysAllocStringLen(const OLECHAR* psz, UINT n) {
  if (n > (1u << 28)) return nullptr;
  void* block = ::operator new(sizeof(UINT) + (static_cast<size_t>(n) + 1) * sizeof(OLECHAR), std::nothrow);
  if (!block) return nullptr;
  *static_cast<UINT*>(block) = n;
  BSTR s = reinterpret_cast<BSTR>(static_cast<char*>(block) + sizeof(UINT));
  if (psz)
    std::wmemcpy(s, psz, n);
  else
    std::wmemset(s, 0, n);
  s[n] = 0;
  return s;
}

BSTR SysAllocString(const OLECHAR* psz) {
  if (!psz) return nullptr;
  return SysAllocStringLen(psz, static_cast<UINT>(std::wcslen(psz)));
}

void SysFreeString(BSTR bstr) {
  if (bstr) ::operator delete(reinterpret_cast<char*>(bstr) - sizeof(UINT));
}

UINT SysStringLen(BSTR bstr) { return bstr ? *reinterpret_cast<const UINT*>(reinterpret_cast<const char*>(bstr) - sizeof(UINT)) : 0; }

// ---- The in-memory compound file ----

namespace {

template <class Interface>
using RefCounted = winplat::ComObject<Interface>;

// A stream's bytes, shared by the storage that holds it and the stream objects opened on it.
using Bytes = std::shared_ptr<std::vector<BYTE>>;

class MemoryStream final : public RefCounted<IStream> {
 public:
  explicit MemoryStream(Bytes bytes) : bytes_(std::move(bytes)) {}
  HRESULT QueryInterface(REFIID riid, void** ppv) override { return Answer(riid, {&IID_IStream}, ppv); }
  HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override {
    if (!pv && cb) return STG_E_INVALIDPOINTER;
    const size_t n = pos_ < bytes_->size() ? std::min<size_t>(cb, bytes_->size() - pos_) : 0;
    if (n) std::memcpy(pv, bytes_->data() + pos_, n);
    pos_ += n;
    if (pcbRead) *pcbRead = static_cast<ULONG>(n);
    return S_OK;
  }
  HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) override {
    if (!pv && cb) return STG_E_INVALIDPOINTER;
    if (pos_ + cb > bytes_->size()) bytes_->resize(pos_ + cb);
    if (cb) std::memcpy(bytes_->data() + pos_, pv, cb);
    pos_ += cb;
    if (pcbWritten) *pcbWritten = cb;
    return S_OK;
  }
  HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPos) override {
    LONGLONG base = 0;
    if (origin == STREAM_SEEK_CUR)
      base = static_cast<LONGLONG>(pos_);
    else if (origin == STREAM_SEEK_END)
      base = static_cast<LONGLONG>(bytes_->size());
    else if (origin != STREAM_SEEK_SET)
      return STG_E_INVALIDFUNCTION;
    const LONGLONG to = base + move.QuadPart;
    if (to < 0) return STG_E_INVALIDFUNCTION;
    pos_ = static_cast<size_t>(to);
    if (newPos) newPos->QuadPart = static_cast<ULONGLONG>(pos_);
    return S_OK;
  }
  HRESULT SetSize(ULARGE_INTEGER size) override {
    if (size.QuadPart > (1ull << 31)) return STG_E_INSUFFICIENTMEMORY;
    bytes_->resize(static_cast<size_t>(size.QuadPart));
    return S_OK;
  }
  HRESULT Commit(DWORD) override { return S_OK; }
  HRESULT Revert() override { return S_OK; }

 private:
  Bytes bytes_;
  size_t pos_ = 0;
};

class MemoryStorage;

// What a storage holds: named streams and sub-storages (kept alive by the parent's reference).
struct Elements {
  std::map<std::wstring, Bytes> streams;
  std::map<std::wstring, MemoryStorage*> storages;
};

bool ValidName(const OLECHAR* name) {
  if (!name || !*name) return false;
  const size_t n = std::wcslen(name);
  return n < 32 && std::wcspbrk(name, L"\\/:!") == nullptr;
}

class MemoryStorage final : public RefCounted<IStorage> {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override { return Answer(riid, {&IID_IStorage}, ppv); }
  HRESULT CreateStream(const OLECHAR* name, DWORD mode, DWORD, DWORD, IStream** ppstm) override {
    if (!ppstm) return STG_E_INVALIDPOINTER;
    *ppstm = nullptr;
    if (!ValidName(name)) return STG_E_INVALIDNAME;
    if (!(mode & STGM_CREATE) && Exists(name)) return STG_E_FILEALREADYEXISTS;
    DropElement(name);
    Bytes bytes = std::make_shared<std::vector<BYTE>>();
    elements_.streams[name] = bytes;
    *ppstm = new MemoryStream(bytes);
    return S_OK;
  }
  HRESULT OpenStream(const OLECHAR* name, void*, DWORD, DWORD, IStream** ppstm) override {
    if (!ppstm) return STG_E_INVALIDPOINTER;
    *ppstm = nullptr;
    auto it = name ? elements_.streams.find(name) : elements_.streams.end();
    if (it == elements_.streams.end()) return STG_E_FILENOTFOUND;
    *ppstm = new MemoryStream(it->second);
    return S_OK;
  }
  HRESULT CreateStorage(const OLECHAR* name, DWORD mode, DWORD, DWORD, IStorage** ppstg) override {
    if (!ppstg) return STG_E_INVALIDPOINTER;
    *ppstg = nullptr;
    if (!ValidName(name)) return STG_E_INVALIDNAME;
    if (!(mode & STGM_CREATE) && Exists(name)) return STG_E_FILEALREADYEXISTS;
    DropElement(name);
    auto* child = new MemoryStorage;  // one reference held here, one for the caller
    elements_.storages[name] = child;
    child->AddRef();
    *ppstg = child;
    return S_OK;
  }
  HRESULT OpenStorage(const OLECHAR* name, IStorage*, DWORD, void*, DWORD, IStorage** ppstg) override {
    if (!ppstg) return STG_E_INVALIDPOINTER;
    *ppstg = nullptr;
    auto it = name ? elements_.storages.find(name) : elements_.storages.end();
    if (it == elements_.storages.end()) return STG_E_FILENOTFOUND;
    it->second->AddRef();
    *ppstg = it->second;
    return S_OK;
  }
  HRESULT Commit(DWORD) override { return S_OK; }
  HRESULT Revert() override { return S_OK; }
  HRESULT DestroyElement(const OLECHAR* name) override {
    if (!name || !Exists(name)) return STG_E_FILENOTFOUND;
    DropElement(name);
    return S_OK;
  }
  HRESULT RenameElement(const OLECHAR* from, const OLECHAR* to) override {
    if (!from || !Exists(from)) return STG_E_FILENOTFOUND;
    if (!ValidName(to)) return STG_E_INVALIDNAME;
    if (Exists(to)) return STG_E_FILEALREADYEXISTS;
    if (auto s = elements_.streams.find(from); s != elements_.streams.end()) {
      elements_.streams[to] = s->second;
      elements_.streams.erase(s);
    } else {
      auto g = elements_.storages.find(from);
      elements_.storages[to] = g->second;
      elements_.storages.erase(g);
    }
    return S_OK;
  }
  HRESULT SetClass(REFCLSID) override { return S_OK; }

 private:
  ~MemoryStorage() override {
    for (auto& [name, child] : elements_.storages) child->Release();
  }
  bool Exists(const OLECHAR* name) const { return elements_.streams.count(name) || elements_.storages.count(name); }
  void DropElement(const OLECHAR* name) {
    elements_.streams.erase(name);
    if (auto it = elements_.storages.find(name); it != elements_.storages.end()) {
      it->second->Release();
      elements_.storages.erase(it);
    }
  }

  Elements elements_;
};

}  // namespace

HRESULT StgCreateDocfile(const OLECHAR* pwcsName, DWORD grfMode, DWORD, IStorage** ppstgOpen) {
  if (!ppstgOpen) return STG_E_INVALIDPOINTER;
  *ppstgOpen = nullptr;
  if (pwcsName) return STG_E_INVALIDNAME;
  (void)grfMode;
  *ppstgOpen = new MemoryStorage;
  return S_OK;
}
