// Data sources, data objects, drop targets and the drag loop.
#include "platform/mfc/AfxOle.h"
#include "platform/ui/uidesktop.h"

#include <cstdio>
#include <cstring>

// Keeps a process-wide map from window handles to drop targets, caches global memory blocks per
// clipboard format in data sources, and reads them back through data objects that give the caller
// a copy of each block. A drag runs DoDragDrop's own message loop. The loop captures the mouse and
// passes mouse moves and releases to DragState, which finds the registered target under the cursor
// and calls its enter, scroll, over and leave handlers. The loop ends on a button release, Escape,
// a lost capture, WM_QUIT, or an empty queue when the wait reports false. SetClipboard instead
// hands the blocks to the clipboard and deletes the source.
IMPLEMENT_DYNAMIC(COleDataSource, CCmdTarget)
IMPLEMENT_DYNAMIC(COleDropTarget, CCmdTarget)
IMPLEMENT_DYNAMIC(COleException, CException)

BOOL COleException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  // The help context is cleared before the buffer check, so it is set on every return.
  if (pnHelpContext) *pnHelpContext = 0;
  if (!lpszError || nMaxError == 0) return FALSE;
  // The code is printed as eight hex digits of its 32-bit value, and snprintf cuts the text to fit
  // nMaxError including the terminator.
  std::snprintf(lpszError, nMaxError, "An OLE operation failed with the code 0x%08lX.",
                static_cast<unsigned long>(static_cast<DWORD>(m_sc)));
  return TRUE;
}

// A null pointer fails every dynamic_cast and so gives E_UNEXPECTED.
SCODE COleException::Process(const CException* pAnyException) {
  if (const auto* ole = dynamic_cast<const COleException*>(pAnyException)) return ole->m_sc;
  if (dynamic_cast<const CMemoryException*>(pAnyException)) return E_OUTOFMEMORY;
  if (dynamic_cast<const CNotSupportedException*>(pAnyException)) return E_NOTIMPL;
  return E_UNEXPECTED;
}

// Thrown as a pointer to a heap object, so handlers catch it by pointer.
void AfxThrowOleException(SCODE sc) { throw new COleException(sc); }

namespace {

// Allocated once and never destroyed, so the map stays usable while static drop targets are
// destroyed at exit.
std::map<HWND, COleDropTarget*>& Targets() {
  static auto* m = new std::map<HWND, COleDropTarget*>();
  return *m;
}

void PurgeDeadWindows() {
  auto& m = Targets();
  // erase returns the following iterator, so each entry is stepped past exactly once, whether it
  // is kept or erased.
  for (auto it = m.begin(); it != m.end();) it = ::IsWindow(it->first) ? std::next(it) : m.erase(it);
}

// Copies a block into a new movable, shareable block of the same size, or returns nullptr when the
// source cannot be locked or the allocation fails.
HGLOBAL CopyBlock(HGLOBAL h) {
  SIZE_T n = ::GlobalSize(h);
  const void* src = ::GlobalLock(h);
  if (!src) return nullptr;
  HGLOBAL copy = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, n);
  if (void* dst = copy ? ::GlobalLock(copy) : nullptr) {
    if (n) std::memcpy(dst, src, n);
    ::GlobalUnlock(copy);
  }
  ::GlobalUnlock(h);
  return copy;
}

}  // namespace

HRESULT RegisterDragDrop(HWND hwnd, COleDropTarget* pTarget) {
  if (!::IsWindow(hwnd) || !pTarget) return DRAGDROP_E_INVALIDHWND;
  // Purging first lets a handle reused after its window died register again instead of being
  // reported as already registered.
  PurgeDeadWindows();
  if (Targets().count(hwnd)) return DRAGDROP_E_ALREADYREGISTERED;
  Targets()[hwnd] = pTarget;
  return S_OK;
}

HRESULT RevokeDragDrop(HWND hwnd) {
  PurgeDeadWindows();
  return Targets().erase(hwnd) ? S_OK : DRAGDROP_E_NOTREGISTERED;
}

COleDropTarget* AfxOleFindDropTarget(HWND hwnd, HWND* pTargetWnd) {
  // Climbs through the parents, so a child control inside a registered frame yields the frame's
  // target and handle.
  for (HWND h = hwnd; h && ::IsWindow(h); h = ::GetParent(h)) {
    auto it = Targets().find(h);
    if (it != Targets().end()) {
      if (pTargetWnd) *pTargetWnd = h;
      return it->second;
    }
  }
  if (pTargetWnd) *pTargetWnd = nullptr;
  return nullptr;
}

// ---- Data source ----
COleDataSource::~COleDataSource() { Empty(); }

// The source owns every cached block, so each is freed here.
void COleDataSource::Empty() {
  for (auto& kv : m_cache) ::GlobalFree(kv.second);
  m_cache.clear();
}

void COleDataSource::CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal) {
  auto it = m_cache.find(cfFormat);
  // Caching the same handle again does not free it, which would leave a freed block in the map.
  if (it != m_cache.end() && it->second != hGlobal) ::GlobalFree(it->second);
  m_cache[cfFormat] = hGlobal;
}

HGLOBAL COleDataSource::CopyGlobalData(CLIPFORMAT cfFormat) const {
  auto it = m_cache.find(cfFormat);
  return it == m_cache.end() ? nullptr : CopyBlock(it->second);
}

BOOL COleDataSource::SetClipboard() {
  BOOL ok = ::OpenClipboard(nullptr);
  if (ok) {
    ::EmptyClipboard();
    // Blocks the clipboard accepted are set to null, so the sweep below frees only refused blocks,
    // or every block when the clipboard did not open.
    for (auto& kv : m_cache)
      if (::SetClipboardData(kv.first, kv.second)) kv.second = nullptr;
    ::CloseClipboard();
  }
  for (auto& kv : m_cache)
    if (kv.second) ::GlobalFree(kv.second);
  m_cache.clear();
  // Only the local ok is used after the self-deletion.
  delete this;
  return ok;
}

namespace {

// The state of one drag: the target under the mouse and the effect it answered last.
struct DragState {
  // Points at DoDragDrop's local data object for the length of the drag.
  COleDataObject* data = nullptr;
  // The caller's dwEffects, which masks every effect a target answers.
  DWORD allowed = 0;
  HWND targetWnd = nullptr;
  COleDropTarget* target = nullptr;
  // The last masked answer; a release drops only when this is not DROPEFFECT_NONE.
  DROPEFFECT effect = DROPEFFECT_NONE;

  void Leave() {
    // OnDragLeave is skipped when the window is gone, but the state is reset either way, so the
    // next Move sees no current target.
    if (target && ::IsWindow(targetWnd)) target->OnDragLeave(CWnd::FromHandle(targetWnd));
    target = nullptr;
    targetWnd = nullptr;
    effect = DROPEFFECT_NONE;
  }
  // For example, a scroll answer of 0x80000002 with COPY|MOVE (3) allowed gives MOVE (2).
  DROPEFFECT Allowed(DROPEFFECT e) const { return e & allowed & ~static_cast<DROPEFFECT>(DROPEFFECT_SCROLL); }
  // The mouse at a screen point with the key state: leaves the old target, enters or drags over the new one.
  void Move(POINT screen, DWORD keys) {
    HWND under = ::WindowFromPoint(screen);
    HWND wnd = nullptr;
    COleDropTarget* now = under ? AfxOleFindDropTarget(under, &wnd) : nullptr;
    // A change of target object or of registered window counts as leaving one and entering the
    // other. Entering returns at once, so that position gets OnDragEnter but no OnDragOver.
    if (now != target || wnd != targetWnd) {
      Leave();
      if (!now) return;
      target = now;
      targetWnd = wnd;
      CPoint pt(screen);
      ::ScreenToClient(wnd, &pt);
      effect = Allowed(target->OnDragEnter(CWnd::FromHandle(wnd), data, keys, pt));
      return;
    }
    if (!target) return;
    CPoint pt(screen);
    ::ScreenToClient(targetWnd, &pt);
    CWnd* pWnd = CWnd::FromHandle(targetWnd);
    // The window is checked again after OnDragScroll returns. If it is gone, the previous effect
    // stays.
    DROPEFFECT scroll = target->OnDragScroll(pWnd, keys, pt);
    if (scroll & DROPEFFECT_SCROLL)
      effect = Allowed(scroll);
    else if (::IsWindow(targetWnd))
      effect = Allowed(target->OnDragOver(pWnd, data, keys, pt));
  }
};

// WM_MOUSEWHEEL also lies in this range, and the loop handles it separately.
bool IsMouseMessage(UINT m) { return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST; }

}  // namespace

DROPEFFECT COleDataSource::DoDragDrop(DWORD dwEffects, LPCRECT, void*) {
  COleDataObject data;
  // Not auto-released, so the Release at the end leaves this source alive.
  data.Attach(this, FALSE);
  DragState drag;
  drag.data = &data;
  drag.allowed = dwEffects;
  // The drag uses the capture window, or the focus window when none has capture. With neither,
  // losing capture cannot cancel it.
  HWND capture = ::GetCapture();
  if (!capture) capture = ::GetFocus();
  if (capture) ::SetCapture(capture);
  DROPEFFECT result = DROPEFFECT_NONE;
  // Bounded: a window that never validates its paint cannot keep the loop going.
  for (int guard = 0; guard < 100000; ++guard) {
    if (capture && ::GetCapture() != capture) {
      drag.Leave();
      break;
    }
    MSG msg;
    if (!::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // On the desktop the user is still dragging: wait for the next message.
      if (ui::WaitForMessage()) continue;
      // When the wait reports false, an empty queue cancels the drag.
      drag.Leave();
      break;
    }
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
      drag.Leave();
      break;
    }
    // Key messages are swallowed, apart from Escape above. Other messages, including the wheel,
    // are dispatched so that painting and timers still reach their windows.
    if (!IsMouseMessage(msg.message) || msg.message == WM_MOUSEWHEEL) {
      if (msg.message == WM_QUIT) {
        ::PostQuitMessage(static_cast<int>(msg.wParam));
        drag.Leave();
        break;
      }
      if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) continue;
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
      continue;
    }
    // Coordinates are relative to msg.hwnd's client area, and a message without a window is used
    // as screen coordinates.
    POINT screen{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    if (msg.hwnd) {
      if (!::IsWindow(msg.hwnd)) continue;
      ::ClientToScreen(msg.hwnd, &screen);
    }
    // The low word holds the MK_ button flags, and Control and Shift are added from the keyboard
    // state.
    DWORD keys = static_cast<DWORD>(LOWORD(msg.wParam));
    if (::GetKeyState(VK_CONTROL) < 0) keys |= MK_CONTROL;
    if (::GetKeyState(VK_SHIFT) < 0) keys |= MK_SHIFT;
    bool up = msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONUP || msg.message == WM_MBUTTONUP;
    // Button presses and other mouse messages change nothing; only moves and releases update the
    // target.
    if (msg.message != WM_MOUSEMOVE && !up) continue;
    drag.Move(screen, keys);
    if (!up) continue;
    // A release drops only over a live target whose last answer allowed an effect. Otherwise the
    // target just gets OnDragLeave.
    if (drag.target && drag.effect != DROPEFFECT_NONE && ::IsWindow(drag.targetWnd)) {
      CPoint pt(screen);
      ::ScreenToClient(drag.targetWnd, &pt);
      COleDropTarget* target = drag.target;
      drag.target = nullptr;
      // The result takes the effect only when OnDrop accepts.
      if (target->OnDrop(CWnd::FromHandle(drag.targetWnd), &data, drag.effect, pt)) result = drag.effect;
    } else {
      drag.Leave();
    }
    // Any release ends the drag, whether it dropped or not.
    break;
  }
  // The capture is released only if this drag still holds it.
  if (capture && ::GetCapture() == capture) ::ReleaseCapture();
  data.Release();
  return result;
}

// ---- Data object ----
BOOL COleDataObject::AttachClipboard() {
  Release();
  // Nothing is read here: each later call reads the clipboard as it is then.
  m_bClipboard = TRUE;
  return TRUE;
}

void COleDataObject::Attach(COleDataSource* pSource, BOOL bAutoRelease) {
  // Releasing first deletes an earlier owned source and clears the clipboard flag, so the object
  // reads from only one place.
  Release();
  m_pSource = pSource;
  m_bAutoRelease = bAutoRelease;
}

COleDataSource* COleDataObject::Detach() {
  COleDataSource* s = m_pSource;
  m_pSource = nullptr;
  m_bAutoRelease = FALSE;
  m_bClipboard = FALSE;
  return s;
}

void COleDataObject::Release() {
  if (m_bAutoRelease) delete m_pSource;
  m_pSource = nullptr;
  m_bAutoRelease = FALSE;
  m_bClipboard = FALSE;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT cfFormat) const {
  // The source and the clipboard flag are never both set, because each attach releases the other.
  if (m_pSource) return m_pSource->HasFormat(cfFormat);
  return m_bClipboard && ::IsClipboardFormatAvailable(cfFormat);
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT cfFormat) const {
  if (m_pSource) return m_pSource->CopyGlobalData(cfFormat);
  // The clipboard is open only while the copy is made, and the copy belongs to the caller.
  if (!m_bClipboard || !::OpenClipboard(nullptr)) return nullptr;
  HANDLE h = ::GetClipboardData(cfFormat);
  HGLOBAL copy = h ? CopyBlock(h) : nullptr;
  ::CloseClipboard();
  return copy;
}

// ---- Drop target ----
BOOL COleDropTarget::Register(CWnd* pWnd) {
  // A target serves one window, so a second Register before Revoke fails.
  if (m_hWnd || !pWnd || !::IsWindow(pWnd->GetSafeHwnd())) return FALSE;
  if (FAILED(RegisterDragDrop(pWnd->GetSafeHwnd(), this))) return FALSE;
  m_hWnd = pWnd->GetSafeHwnd();
  return TRUE;
}

void COleDropTarget::Revoke() {
  auto& m = Targets();
  // Removes every map entry that points at this target, whichever window it was registered for.
  for (auto it = m.begin(); it != m.end();) it = it->second == this ? m.erase(it) : std::next(it);
  m_hWnd = nullptr;
}

// With these defaults the effect stays DROPEFFECT_NONE, so a plain COleDropTarget never receives a
// drop.
DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
void COleDropTarget::OnDragLeave(CWnd*) {}
BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
DROPEFFECT COleDropTarget::OnDragScroll(CWnd*, DWORD, CPoint) { return DROPEFFECT_NONE; }
