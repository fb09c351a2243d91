// Data transfer objects of the class library: a data source that caches global memory blocks per clipboard
// format and hands them to the clipboard or to a drag, a data object that reads from the clipboard or from a
// dragged source, and drop targets registered per window. The drag runs its own loop on the layer's queue:
// it captures the mouse, takes the posted mouse and key messages, tells the registered target under the
// mouse, drops on a button release, cancels on Escape, on a lost capture or when no message is pending.
#pragma once

#include <map>

#include "platform/mfc/AfxWin.h"
#include "platform/win/objbase.h"

typedef DWORD DROPEFFECT;
#define DROPEFFECT_NONE 0
#define DROPEFFECT_COPY 1
#define DROPEFFECT_MOVE 2
#define DROPEFFECT_LINK 4
#define DROPEFFECT_SCROLL 0x80000000

#define DRAGDROP_S_DROP ((HRESULT)0x00040100L)
#define DRAGDROP_S_CANCEL ((HRESULT)0x00040101L)
#define DRAGDROP_E_NOTREGISTERED ((HRESULT)0x80040100L)
#define DRAGDROP_E_ALREADYREGISTERED ((HRESULT)0x80040101L)
#define DRAGDROP_E_INVALIDHWND ((HRESULT)0x80040102L)

typedef WORD CLIPFORMAT;

class COleDataSource;
class COleDropTarget;

// Registers the drop target of a window; one target per window. Entries of destroyed windows are dropped.
HRESULT RegisterDragDrop(HWND hwnd, COleDropTarget* pTarget);
HRESULT RevokeDragDrop(HWND hwnd);
// The target registered for the window or its nearest registered ancestor, nullptr when none.
COleDropTarget* AfxOleFindDropTarget(HWND hwnd, HWND* pTargetWnd = nullptr);

class COleDataSource : public CCmdTarget {
  DECLARE_DYNAMIC(COleDataSource)
 public:
  COleDataSource() = default;
  ~COleDataSource() override;
  COleDataSource(const COleDataSource&) = delete;
  COleDataSource& operator=(const COleDataSource&) = delete;

  // Takes over the block (freed with the source); a block cached before for the format is freed.
  void CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal);
  void Empty();
  BOOL HasFormat(CLIPFORMAT cfFormat) const { return m_cache.count(cfFormat) != 0; }
  // A copy of the cached block (the caller frees it), nullptr when the format is not cached.
  HGLOBAL CopyGlobalData(CLIPFORMAT cfFormat) const;
  // Hands the cached blocks to the clipboard. The clipboard owns the source from then on: it is deleted
  // here, so it must have been made with new and is not used afterwards. FALSE (and the source is deleted
  // all the same) when the clipboard cannot be opened.
  BOOL SetClipboard();
  // Runs the drag loop with the effects allowed; the effect of the drop, DROPEFFECT_NONE when cancelled or
  // refused.
  DROPEFFECT DoDragDrop(DWORD dwEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                        LPCRECT lpRectStartDrag = nullptr, void* pDropSource = nullptr);

 private:
  std::map<CLIPFORMAT, HGLOBAL> m_cache;
};

class COleDataObject {
 public:
  COleDataObject() = default;
  ~COleDataObject() { Release(); }
  COleDataObject(const COleDataObject&) = delete;
  COleDataObject& operator=(const COleDataObject&) = delete;

  // Reads from the clipboard from now on.
  BOOL AttachClipboard();
  // Reads from a data source (not owned unless bAutoRelease; an owned one is deleted by Release).
  void Attach(COleDataSource* pSource, BOOL bAutoRelease = FALSE);
  COleDataSource* Detach();
  void Release();
  BOOL IsDataAvailable(CLIPFORMAT cfFormat) const;
  // A copy of the data as a new global block (the caller frees it), nullptr when not available.
  HGLOBAL GetGlobalData(CLIPFORMAT cfFormat) const;

 private:
  COleDataSource* m_pSource = nullptr;
  BOOL m_bAutoRelease = FALSE;
  BOOL m_bClipboard = FALSE;
};

class COleDropTarget : public CCmdTarget {
  DECLARE_DYNAMIC(COleDropTarget)
 public:
  COleDropTarget() = default;
  ~COleDropTarget() override { Revoke(); }
  COleDropTarget(const COleDropTarget&) = delete;
  COleDropTarget& operator=(const COleDropTarget&) = delete;

  virtual BOOL Register(CWnd* pWnd);
  virtual void Revoke();
  HWND GetRegisteredWindow() const { return m_hWnd; }

  // Points are in the client coordinates of pWnd; dwKeyState holds MK_ flags.
  virtual DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  virtual DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  virtual void OnDragLeave(CWnd* pWnd);
  virtual BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
  // Asked before each drag-over; an answer with DROPEFFECT_SCROLL replaces the drag-over.
  virtual DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point);

 protected:
  HWND m_hWnd = nullptr;
};

typedef LONG SCODE;

// A failed OLE call: the status code it returned.
class COleException : public CException {
  DECLARE_DYNAMIC(COleException)
 public:
  explicit COleException(SCODE sc = 0) : m_sc(sc) {}
  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;
  // The status code an exception stands for: m_sc of a COleException, E_OUTOFMEMORY for a
  // CMemoryException, E_NOTIMPL for a CNotSupportedException, E_UNEXPECTED for any other.
  static SCODE Process(const CException* pAnyException);

  SCODE m_sc;
};

[[noreturn]] void AfxThrowOleException(SCODE sc);

// The OLE libraries need no initialisation here; kept for callers that ask.
inline BOOL AfxOleInit() { return TRUE; }
