// The rich-edit control's OLE side: the interface ids, IRichEditOle (which is also the window's
// ITextDocument), and the container's callback that gives embedded items their storages.
#include "platform/ui/richeditctrl/richeditole.h"

#include <algorithm>

#include "platform/ui/richeditctrl/detail/richedittom.h"
#include "platform/ui/richeditctrl/tom.h"

const IID IID_IRichEditOle = {0x00020D00, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IRichEditOleCallback = {0x00020D03, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IOleObject = {0x00000112, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IDataObject = {0x0000010E, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_ITextDocument = {0x8CC497C0, 0xA1DF, 0x11CE, {0x80, 0x98, 0x00, 0xAA, 0x00, 0x47, 0xBE, 0x5D}};
const IID IID_ITextSelection = {0x8CC497C1, 0xA1DF, 0x11CE, {0x80, 0x98, 0x00, 0xAA, 0x00, 0x47, 0xBE, 0x5D}};
const IID IID_ITextRange = {0x8CC497C2, 0xA1DF, 0x11CE, {0x80, 0x98, 0x00, 0xAA, 0x00, 0x47, 0xBE, 0x5D}};
const IID IID_ITextFont = {0x8CC497C3, 0xA1DF, 0x11CE, {0x80, 0x98, 0x00, 0xAA, 0x00, 0x47, 0xBE, 0x5D}};
const IID IID_ITextPara = {0x8CC497C4, 0xA1DF, 0x11CE, {0x80, 0x98, 0x00, 0xAA, 0x00, 0x47, 0xBE, 0x5D}};

namespace ui::detail {

// One object per window, for IRichEditOle and ITextDocument. It names its window by handle, so it outlives
// the window safely: then every call fails.
class RichEditOle final : public IRichEditOle, public ITextDocument {
 public:
  explicit RichEditOle(HWND h) : h_(h) {}

  // ---- IUnknown (both bases) ----
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (riid == IID_IUnknown || riid == IID_IRichEditOle)
      *ppv = static_cast<IRichEditOle*>(this);
    else if (riid == IID_ITextDocument)
      *ppv = static_cast<ITextDocument*>(this);
    else
      return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  // ---- IRichEditOle ----
  HRESULT GetClientSite(LPOLECLIENTSITE* site) override {
    if (site) *site = nullptr;
    return E_NOTIMPL;
  }
  LONG GetObjectCount() override {
    RichEditData* d = RichData(h_);
    return d ? static_cast<LONG>(ObjectPositions(*d).size()) : 0;
  }
  LONG GetLinkCount() override { return 0; }
  HRESULT GetObject(LONG iob, REOBJECT* obj, DWORD flags) override {
    RichEditData* d = RichData(h_);
    if (!d) return kObjectReleased;
    if (!obj) return E_INVALIDARG;
    const std::vector<size_t> at = ObjectPositions(*d);
    size_t index = at.size();
    if (iob == static_cast<LONG>(REO_IOB_SELECTION)) {
      const size_t min = d->ed.Selection().Min();
      index = static_cast<size_t>(std::find(at.begin(), at.end(), min) - at.begin());
    } else if (iob == static_cast<LONG>(REO_IOB_USE_CP)) {
      index = static_cast<size_t>(std::find(at.begin(), at.end(), static_cast<size_t>(std::max<LONG>(obj->cp, 0))) - at.begin());
    } else if (iob >= 0) {
      index = static_cast<size_t>(iob);
    }
    if (index >= at.size()) return E_INVALIDARG;
    obj->cp = static_cast<LONG>(at[index]);
    obj->clsid = CLSID{};
    obj->poleobj = nullptr;
    obj->polesite = nullptr;
    obj->pstg = nullptr;
    if ((flags & REO_GETOBJ_PSTG) && index < d->storages.size()) {
      obj->pstg = d->storages[index];
      obj->pstg->AddRef();
    }
    obj->dvaspect = 1;  // content
    return S_OK;
  }
  HRESULT InsertObject(REOBJECT*) override { return E_NOTIMPL; }
  HRESULT ConvertObject(LONG, REFCLSID, LPCSTR) override { return E_NOTIMPL; }
  HRESULT ActivateAs(REFCLSID, REFCLSID) override { return E_NOTIMPL; }
  HRESULT SetHostNames(LPCSTR, LPCSTR) override { return S_OK; }
  HRESULT SetLinkAvailable(LONG, BOOL) override { return E_NOTIMPL; }
  HRESULT SetDvaspect(LONG, DWORD) override { return E_NOTIMPL; }
  HRESULT HandsOffStorage(LONG) override { return S_OK; }
  HRESULT SaveCompleted(LONG, LPSTORAGE) override { return S_OK; }
  HRESULT InPlaceDeactivate() override { return S_OK; }
  HRESULT ContextSensitiveHelp(BOOL) override { return S_OK; }
  HRESULT GetClipboardData(CHARRANGE*, DWORD, LPDATAOBJECT* data) override {
    if (data) *data = nullptr;
    return E_NOTIMPL;
  }
  HRESULT ImportDataObject(LPDATAOBJECT, CLIPFORMAT, HGLOBAL) override { return E_NOTIMPL; }

  // ---- ITextDocument ----
  HRESULT GetSelection(ITextSelection** sel) override {
    if (!sel) return E_INVALIDARG;
    *sel = RichData(h_) ? NewTextSelection(h_) : nullptr;
    return *sel ? S_OK : kObjectReleased;
  }
  HRESULT GetStoryCount(LONG* count) override {
    if (!count) return E_INVALIDARG;
    *count = 1;
    return S_OK;
  }
  HRESULT GetSaved(LONG* value) override {
    RichEditData* d = RichData(h_);
    if (!d) return kObjectReleased;
    if (!value) return E_INVALIDARG;
    *value = d->ed.Modified() ? tomFalse : tomTrue;
    return S_OK;
  }
  HRESULT SetSaved(LONG value) override {
    RichEditData* d = RichData(h_);
    if (!d) return kObjectReleased;
    d->ed.SetModified(value == tomFalse);
    return S_OK;
  }
  HRESULT Freeze(LONG* count) override {
    if (count) *count = ++frozen_;
    return S_OK;
  }
  HRESULT Unfreeze(LONG* count) override {
    if (frozen_ > 0) --frozen_;
    if (count) *count = frozen_;
    if (frozen_ == 0 && RichData(h_)) InvalidateRect(h_, nullptr, TRUE);
    return S_OK;
  }
  HRESULT BeginEditCollection() override { return E_NOTIMPL; }
  HRESULT EndEditCollection() override { return E_NOTIMPL; }
  HRESULT Undo(LONG count, LONG* done) override { return Steps(count, done, false); }
  HRESULT Redo(LONG count, LONG* done) override { return Steps(count, done, true); }
  HRESULT Range(LONG cp1, LONG cp2, ITextRange** range) override {
    if (!range) return E_INVALIDARG;
    *range = RichData(h_) ? NewTextRange(h_, cp1, cp2) : nullptr;
    return *range ? S_OK : kObjectReleased;
  }
  HRESULT RangeFromPoint(LONG x, LONG y, ITextRange** range) override {
    RichEditData* d = RichData(h_);
    if (!range) return E_INVALIDARG;
    *range = nullptr;
    if (!d) return kObjectReleased;
    POINT pt{x, y};
    ScreenToClient(h_, &pt);
    const LONG cp = static_cast<LONG>(PositionFromPoint(h_, d, pt));
    *range = NewTextRange(h_, cp, cp);
    return S_OK;
  }

 private:
  ~RichEditOle() = default;

  static std::vector<size_t> ObjectPositions(const RichEditData& d) {
    std::vector<size_t> at;
    size_t pos = 0;
    for (const richedit::RichParagraph& p : d.ed.Document().paragraphs) {
      for (const richedit::RichRun& r : p.runs) {
        if (!r.object.empty()) at.push_back(pos);
        pos += r.text.size();
      }
      ++pos;
    }
    return at;
  }

  HRESULT Steps(LONG count, LONG* done, bool redo) {
    RichEditData* d = RichData(h_);
    if (!d) return kObjectReleased;
    LONG n = 0;
    while (n < count && (redo ? d->ed.Redo() : d->ed.Undo())) ++n;
    if (done) *done = n;
    if (n) TomTouched(h_);
    return n == count ? S_OK : S_FALSE;
  }

  HWND h_;
  ULONG refs_ = 1;
  LONG frozen_ = 0;
};

LRESULT OnSetOleCallback(RichEditData* d, LPARAM lp) {
  auto* callback = reinterpret_cast<IRichEditOleCallback*>(lp);
  if (callback) callback->AddRef();
  if (d->callback) d->callback->Release();
  d->callback = callback;
  return TRUE;
}

LRESULT OnGetOleInterface(HWND h, RichEditData* d, LPARAM lp) {
  auto** out = reinterpret_cast<IRichEditOle**>(lp);
  if (!out) return FALSE;
  if (!d->ole) d->ole = new RichEditOle(h);
  d->ole->AddRef();
  *out = d->ole;
  return TRUE;
}

void StoreEmbeddedItems(RichEditData* d, const richedit::RichDocument& piece) {
  if (!d->callback) return;
  for (const richedit::RichParagraph& p : piece.paragraphs)
    for (const richedit::RichRun& r : p.runs) {
      if (r.object.empty()) continue;
      IStorage* storage = nullptr;
      if (SUCCEEDED(d->callback->GetNewStorage(&storage)) && storage) d->storages.push_back(storage);
    }
}

void ReleaseOle(RichEditData* d) {
  for (IStorage* s : d->storages) s->Release();
  d->storages.clear();
  if (d->callback) d->callback->Release();
  d->callback = nullptr;
  if (d->ole) static_cast<IRichEditOle*>(d->ole)->Release();
  d->ole = nullptr;
}

}  // namespace ui::detail
