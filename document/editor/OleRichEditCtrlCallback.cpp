// The OLE callback of the document's rich-edit control: a storage for each embedded object in a temporary
// compound file; every other request is accepted without doing anything.
#include <cwchar>

#include "document/editor/OleRichEditCtrl.h"
#include "platform/mfc/AfxOle.h"

COleRichEditCtrl::IExRichEditOleCallback::IExRichEditOleCallback() {
  const HRESULT hr = StgCreateDocfile(nullptr, STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE,
                                      0, &m_pStorage);
  if (hr != S_OK || !m_pStorage) {
    m_pStorage = nullptr;
    AfxThrowOleException(FAILED(hr) ? hr : E_UNEXPECTED);
  }
}

COleRichEditCtrl::IExRichEditOleCallback::~IExRichEditOleCallback() {
  if (m_pStorage) m_pStorage->Release();
}

HRESULT COleRichEditCtrl::IExRichEditOleCallback::QueryInterface(REFIID riid, void** ppvObject) {
  if (!ppvObject) return E_POINTER;
  *ppvObject = nullptr;
  if (riid != IID_IUnknown && riid != IID_IRichEditOleCallback) return E_NOINTERFACE;
  *ppvObject = this;
  AddRef();
  return S_OK;
}

ULONG COleRichEditCtrl::IExRichEditOleCallback::AddRef() { return static_cast<ULONG>(++m_dwRef); }

ULONG COleRichEditCtrl::IExRichEditOleCallback::Release() {
  const int count = --m_dwRef;
  if (count == 0) delete this;
  return static_cast<ULONG>(count);
}

HRESULT COleRichEditCtrl::IExRichEditOleCallback::GetNewStorage(LPSTORAGE* lplpstg) {
  if (!lplpstg) return E_POINTER;
  *lplpstg = nullptr;
  ++m_iNumStorages;
  wchar_t name[32];
  std::swprintf(name, sizeof name / sizeof name[0], L"REOLEStorage%d", m_iNumStorages);
  const HRESULT hr = m_pStorage->CreateStorage(name, STGM_TRANSACTED | STGM_READWRITE | STGM_CREATE | STGM_SHARE_EXCLUSIVE,
                                               0, 0, lplpstg);
  if (hr != S_OK || !*lplpstg) {
    *lplpstg = nullptr;
    AfxThrowOleException(FAILED(hr) ? hr : E_UNEXPECTED);
  }
  return S_OK;
}

HRESULT COleRichEditCtrl::IExRichEditOleCallback::GetInPlaceContext(LPOLEINPLACEFRAME*, LPOLEINPLACEUIWINDOW*,
                                                                   LPOLEINPLACEFRAMEINFO) {
  return S_OK;
}
HRESULT COleRichEditCtrl::IExRichEditOleCallback::ShowContainerUI(BOOL) { return S_OK; }
HRESULT COleRichEditCtrl::IExRichEditOleCallback::QueryInsertObject(LPCLSID, LPSTORAGE, LONG) { return S_OK; }
HRESULT COleRichEditCtrl::IExRichEditOleCallback::DeleteObject(LPOLEOBJECT) { return S_OK; }
HRESULT COleRichEditCtrl::IExRichEditOleCallback::QueryAcceptData(LPDATAOBJECT, CLIPFORMAT*, DWORD, BOOL, HGLOBAL) {
  return S_OK;
}
HRESULT COleRichEditCtrl::IExRichEditOleCallback::ContextSensitiveHelp(BOOL) { return S_OK; }
HRESULT COleRichEditCtrl::IExRichEditOleCallback::GetClipboardData(CHARRANGE*, DWORD, LPDATAOBJECT*) {
  return E_NOTIMPL;
}
HRESULT COleRichEditCtrl::IExRichEditOleCallback::GetDragDropEffect(BOOL, DWORD, LPDWORD) { return S_OK; }
HRESULT COleRichEditCtrl::IExRichEditOleCallback::GetContextMenu(WORD, LPOLEOBJECT, CHARRANGE*, HMENU*) {
  return S_OK;
}
