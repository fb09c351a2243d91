// CCmdTarget, CCmdUI and CWnd: the object map of windows, message routing through message maps, command
// and notification routing with reflection, command-update requests.
#include <unordered_map>
#include <vector>

#include "platform/mfc/AfxWin.h"

// Keeps a process-wide map from window handles to CWnd objects and routes window messages through
// it. AfxWndProc finds the object, pushes the message on a stack, calls WindowProc and then
// releases temporaries. Message maps are static entry tables chained to base maps, and FindEntry
// walks them from derived to base. WM_COMMAND and WM_NOTIFY are first offered back to the sending
// child as reflected messages, then to the parent's own entries. CCmdUI lets update handlers
// enable, check or retitle a menu item or control, and DoUpdate can disable items that have no
// handler. To bind a new window, CreateEx or AfxSetPendingWindow must set the pending object
// before the window exists; the destroy hook later unmaps it.
IMPLEMENT_DYNAMIC(CCmdTarget, CObject)
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

// ---- Message maps ----

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  // The entry with a null pfn ends the table, because FindEntry's inner loop stops at the first
  // null pfn, so every map table must end with one.
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
  // A null base-map pointer ends FindEntry's chain walk, so this map is the root of every chain.
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

// The first match wins, so a derived entry shadows a base entry for the same key. WM_COMMAND and
// WM_NOTIFY match on code and ID range, their reflected forms on code only, and other messages on
// message alone. Example: an entry with nID 100 and nLastID 110 matches WM_COMMAND for ID 105 but
// not for 111. Returns null when no map matches.
const AFX_MSGMAP_ENTRY* CCmdTarget::FindEntry(UINT nMessage, UINT nCode, UINT nID) const {
  const bool ranged = nMessage == WM_COMMAND || nMessage == WM_NOTIFY;
  const bool coded = ranged || nMessage == WM_REFLECT_BASE + WM_COMMAND || nMessage == WM_REFLECT_BASE + WM_NOTIFY;
  for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
      if (e->nMessage != nMessage) continue;
      if (coded && e->nCode != nCode) continue;
      if (ranged && (nID < e->nID || nID > e->nLastID)) continue;
      return e;
    }
  }
  return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
  (void)pHandlerInfo;
  // For CN_UPDATE_COMMAND_UI, pExtra is the CCmdUI that DoUpdate passes, and it reaches the
  // handler as lParam.
  const AFX_MSGMAP_ENTRY* e = FindEntry(WM_COMMAND, static_cast<UINT>(nCode), nID);
  if (!e) return FALSE;
  LRESULT r = 0;
  // The handler's BOOL decides whether the command counts as handled; its LRESULT is dropped.
  return e->pfn(this, nID, reinterpret_cast<LPARAM>(pExtra), &r);
}

void CCmdTarget::BeginWaitCursor() {
  if (CWinApp* app = AfxGetApp()) app->BeginWaitCursor();
  else ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
}

void CCmdTarget::EndWaitCursor() {
  if (CWinApp* app = AfxGetApp()) app->EndWaitCursor();
  else ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
}

// The wait cursor lasts as long as the object; the destructor sets the arrow, not whatever cursor
// was shown before.
CWaitCursor::CWaitCursor() { ::SetCursor(::LoadCursor(nullptr, IDC_WAIT)); }
CWaitCursor::~CWaitCursor() { ::SetCursor(::LoadCursor(nullptr, IDC_ARROW)); }

// ---- Command-update requests ----

void CCmdUI::Enable(BOOL bOn) {
  // A menu target takes priority over m_pOther, and m_nIndex is a position, not a command ID.
  if (m_pMenu) {
    ::EnableMenuItem(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : MF_GRAYED));
  } else if (m_pOther) {
    m_pOther->EnableWindow(bOn);
  }
  // DoUpdate reads this flag to tell whether a handler already chose the enabled state.
  m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) {
  if (m_pMenu) {
    ::CheckMenuItem(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
  } else if (m_pOther) {
    // nCheck goes to the control unchanged, so values other than 0 and 1 pass through as given.
    m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck));
  }
}

void CCmdUI::SetRadio(BOOL bOn) { SetCheck(bOn ? 1 : 0); }

void CCmdUI::SetText(LPCTSTR lpszText) {
  if (m_pMenu) {
    // The current state is read so that ModifyMenu keeps the checked and grayed flags; other state
    // flags are dropped.
    UINT state = ::GetMenuState(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION);
    ::ModifyMenu(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION | MF_STRING | (state & (MF_CHECKED | MF_GRAYED)), m_nID,
                 lpszText);
  } else if (m_pOther) {
    m_pOther->SetWindowText(lpszText);
  }
}

// Returns whether an update handler claimed the command. When none did and bDisableIfNoHndler is
// set, the item is enabled only if a CN_COMMAND entry exists for m_nID.
BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
  // The flag is reset before dispatch so that an Enable call made by the handler is seen
  // afterwards.
  m_bEnableChanged = FALSE;
  BOOL handled = pTarget && pTarget->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this, nullptr);
  // A handler that returns FALSE but called Enable still keeps its choice.
  if (!handled && bDisableIfNoHndler && !m_bEnableChanged) {
    // Disabled unless some command handler exists for the id.
    BOOL hasHandler = pTarget && pTarget->FindEntry(WM_COMMAND, CN_COMMAND, m_nID) != nullptr;
    Enable(hasHandler);
  }
  return handled;
}

// ---- The object map ----

struct AfxWndMaps {
  // These objects belong to their callers. Hook and Attach add entries; Detach, the destructor and
  // the destroy hook remove them.
  std::unordered_map<HWND, CWnd*> permanent;
  // Holds the wrappers made by FromHandle, which belong to this map and are deleted when their
  // window is destroyed.
  std::unordered_map<HWND, CWnd*> temporary;
  // Cleared once a window binds to it, so at most one window binds to each request.
  CWnd* pending = nullptr;  // the object whose window is being created
  struct Current {
    HWND hWnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  // AfxWndProc pushes and pops an entry around each dispatch, so nested sends stack up and Default
  // can replay the message.
  std::vector<Current> current;  // messages being handled, innermost last

  static AfxWndMaps& Get() {
    // The maps are allocated once and never freed, so CWnd destructors that run late in teardown
    // still find them.
    static AfxWndMaps* maps = new AfxWndMaps;  // outlives every window object
    return *maps;
  }

  // Saves the previous procedure in m_pfnSuper for DefWindowProc. If the window already uses
  // AfxWndProc, m_pfnSuper is left alone so that no call loops back into AfxWndProc.
  static void Hook(CWnd* w, HWND h) {
    w->m_hWnd = h;
    Get().permanent[h] = w;
    WNDPROC old = reinterpret_cast<WNDPROC>(::GetWindowLongPtr(h, GWL_WNDPROC));
    if (old != &AfxWndProc) {
      w->m_pfnSuper = old;
      ::SetWindowLongPtr(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc));
    }
  }

  static void OnCreate(HWND h, LPCREATESTRUCT) {
    AfxWndMaps& m = Get();
    // A window created while no object is pending stays unmapped.
    if (!m.pending) return;
    CWnd* w = m.pending;
    m.pending = nullptr;
    Hook(w, h);
  }

  static void OnDestroyed(HWND h) {
    AfxWndMaps& m = Get();
    auto t = m.temporary.find(h);
    if (t != m.temporary.end()) {
      CWnd* w = t->second;
      m.temporary.erase(t);
      // The handle is cleared before the delete so that the destructor does not unmap or destroy
      // the dying window.
      w->m_hWnd = nullptr;
      delete w;
    }
    auto p = m.permanent.find(h);
    if (p != m.permanent.end()) {
      CWnd* w = p->second;
      m.permanent.erase(p);
      w->m_hWnd = nullptr;
      // Permanent objects are not deleted here; PostNcDestroy is their notice that the window is
      // gone.
      w->m_pfnSuper = nullptr;
      w->PostNcDestroy();
    }
  }
};

// Offers the message to the target's object, then to each parent while the current window is a
// child, then to the app. Returns TRUE as soon as one of them consumes the message.
BOOL AfxPreTranslateMessage(MSG* msg) {
  for (HWND h = msg->hwnd; h && ::IsWindow(h);) {
    CWnd* w = CWnd::FromHandlePermanent(h);
    if (w && w->PreTranslateMessage(msg)) return TRUE;
    if (!(::GetWindowLong(h, GWL_STYLE) & WS_CHILD)) break;
    h = ::GetParent(h);
  }
  if (CWinApp* app = AfxGetApp()) return app->PreTranslateMessage(msg);
  return FALSE;
}

void AfxSetPendingWindow(CWnd* pWnd) { AfxWndMaps::Get().pending = pWnd; }

// The CWnd constructor runs this again if another component has replaced the pretranslate hook.
void AfxInitWindowHooks() {
  ui::SetCreateHook(&AfxWndMaps::OnCreate);
  ui::SetDestroyHook(&AfxWndMaps::OnDestroyed);
  ui::SetPreTranslateHook(&AfxPreTranslateMessage);
}

// Messages for unmapped handles go straight to ::DefWindowProc. The stack entry is popped only
// after WindowProc returns, so Default called inside the handler still finds it.
LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  AfxWndMaps& m = AfxWndMaps::Get();
  auto it = m.permanent.find(hWnd);
  if (it == m.permanent.end()) return ::DefWindowProc(hWnd, message, wParam, lParam);
  CWnd* w = it->second;
  m.current.push_back({hWnd, message, wParam, lParam});
  AfxEnterMessage();
  LRESULT r = w->WindowProc(message, wParam, lParam);
  m.current.pop_back();
  AfxReleaseTemporaries();
  return r;
}

// The class name is built from the style and the three handles in hex, so repeated arguments reuse
// one registration. Example: style 0x8 with null handles gives "Afx:8:0:0:0". Names are kept for
// the life of the process.
LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
  static std::vector<CString>* names = new std::vector<CString>;
  CString name;
  name.Format("Afx:%x:%llx:%llx:%llx", nClassStyle, static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(hCursor)),
              static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(hbrBackground)),
              static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(hIcon)));
  for (const CString& n : *names)
    if (n == name) return n;
  WNDCLASS wc{};
  wc.style = nClassStyle;
  // Windows of these classes get AfxWndProc only through Hook.
  wc.lpfnWndProc = &::DefWindowProc;
  wc.hCursor = hCursor;
  wc.hbrBackground = hbrBackground;
  wc.hIcon = hIcon;
  wc.lpszClassName = name;
  ::RegisterClass(&wc);
  names->push_back(name);
  return names->back();
}

// ---- CWnd ----

CWnd::CWnd() {
  // The hook check runs on every construction, so replaced hooks are put back.
  static bool hooked = false;
  if (!hooked || ui::GetPreTranslateHook() != &AfxPreTranslateMessage) {
    AfxInitWindowHooks();
    hooked = true;
  }
}

CWnd::~CWnd() {
  // Temporary wrappers never destroy their window; only a permanent object with a handle does.
  if (m_hWnd && !m_bTemp) {
    AfxWndMaps& m = AfxWndMaps::Get();
    HWND h = m_hWnd;
    if (::IsWindow(h)) {
      // The saved procedure is restored and the entry removed first, so messages sent during
      // DestroyWindow, and the destroy hook, no longer reach this object.
      if (m_pfnSuper) ::SetWindowLongPtr(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
      m.permanent.erase(h);
      m_hWnd = nullptr;
      ::DestroyWindow(h);
    } else {
      m.permanent.erase(h);
    }
  }
  // Stops a pending pointer from outliving an object that dies before its window is created.
  if (AfxWndMaps::Get().pending == this) AfxWndMaps::Get().pending = nullptr;
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
  auto& p = AfxWndMaps::Get().permanent;
  auto it = p.find(hWnd);
  return it == p.end() ? nullptr : it->second;
}

// Returns null for a bad handle, otherwise the permanent object, else a cached or new temporary.
// Callers must not keep temporaries, since they are deleted when the window is destroyed.
CWnd* CWnd::FromHandle(HWND hWnd) {
  if (!hWnd || !::IsWindow(hWnd)) return nullptr;
  if (CWnd* w = FromHandlePermanent(hWnd)) return w;
  auto& t = AfxWndMaps::Get().temporary;
  auto it = t.find(hWnd);
  if (it != t.end()) return it->second;
  CWnd* w = new CWnd;
  w->m_hWnd = hWnd;
  w->m_bTemp = true;
  t[hWnd] = w;
  return w;
}

BOOL CWnd::Attach(HWND hWndNew) {
  // Attach maps the handle without changing its window procedure, so messages reach this object
  // only if the window already uses AfxWndProc.
  if (!hWndNew || !::IsWindow(hWndNew) || m_hWnd || FromHandlePermanent(hWndNew)) return FALSE;
  m_hWnd = hWndNew;
  AfxWndMaps::Get().permanent[hWndNew] = this;
  return TRUE;
}

// Unmaps the object without destroying the window or restoring its procedure.
HWND CWnd::Detach() {
  HWND h = m_hWnd;
  if (h) AfxWndMaps::Get().permanent.erase(h);
  m_hWnd = nullptr;
  return h;
}

// Unlike Attach, this installs AfxWndProc so that messages flow through WindowProc.
// PreSubclassWindow runs after the hook.
BOOL CWnd::SubclassWindow(HWND hWnd) {
  if (!hWnd || !::IsWindow(hWnd) || m_hWnd || FromHandlePermanent(hWnd)) return FALSE;
  AfxWndMaps::Hook(this, hWnd);
  PreSubclassWindow();
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  HWND h = ::GetDlgItem(AfxHwndOf(pParent), static_cast<int>(nID));
  return h ? SubclassWindow(h) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
  if (m_hWnd && m_pfnSuper) ::SetWindowLongPtr(m_hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  m_pfnSuper = nullptr;
  return Detach();
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
  // The default class has CS_DBLCLKS, the arrow cursor and no brush or icon.
  if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
  return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
  if (m_hWnd) return FALSE;
  CREATESTRUCT cs{};
  cs.dwExStyle = dwExStyle;
  cs.lpszClass = lpszClassName;
  cs.lpszName = lpszWindowName;
  cs.style = static_cast<LONG>(dwStyle);
  cs.x = x;
  cs.y = y;
  cs.cx = nWidth;
  cs.cy = nHeight;
  cs.hwndParent = hWndParent;
  cs.hMenu = nIDorHMenu;
  cs.lpCreateParams = lpParam;
  if (!PreCreateWindow(cs)) {
    // A refused create ends in PostNcDestroy, the same as a destroyed window.
    PostNcDestroy();
    return FALSE;
  }
  AfxWndMaps& m = AfxWndMaps::Get();
  // Set during creation so the create hook can bind the new handle while the window is being
  // built.
  m.pending = this;
  HWND h = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx,
                            cs.cy, cs.hwndParent, cs.hMenu, nullptr, cs.lpCreateParams);
  // Cleared if no window consumed it, so the next created window is not bound here.
  if (m.pending == this) m.pending = nullptr;
  if (!h) {
    m_hWnd = nullptr;
    return FALSE;
  }
  return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
  return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, AfxHwndOf(pParentWnd),
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, void*) {
  // WS_CHILD is always added.
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  // The object is unmapped by the destroy hook, not here.
  return ::DestroyWindow(m_hWnd);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT r = 0;
  if (!OnWndMsg(message, wParam, lParam, &r)) r = DefWindowProc(message, wParam, lParam);
  return r;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pfnSuper) return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Replays the innermost message on the stack for this window; returns 0 when none is being
// handled.
LRESULT CWnd::Default() {
  auto& cur = AfxWndMaps::Get().current;
  for (auto it = cur.rbegin(); it != cur.rend(); ++it)
    if (it->hWnd == m_hWnd) return DefWindowProc(it->message, it->wParam, it->lParam);
  return 0;
}

// Commands come first, then notifications, the message map and the built-in WM_INITMENUPOPUP. A
// map entry for WM_INITMENUPOPUP replaces the built-in handling, and a FALSE from any handler
// leaves the message to WindowProc's default.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    *pResult = 0;
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    LRESULT r = 0;
    if (!OnNotify(wParam, lParam, &r)) return FALSE;
    *pResult = r;
    return TRUE;
  }
  const AFX_MSGMAP_ENTRY* e = FindEntry(message, 0, 0);
  if (e) {
    LRESULT r = 0;
    if (e->pfn(this, wParam, lParam, &r)) {
      *pResult = r;
      return TRUE;
    }
    return FALSE;
  }
  if (message == WM_INITMENUPOPUP) {
    OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), LOWORD(lParam), HIWORD(lParam));
    *pResult = 0;
    return TRUE;
  }
  return FALSE;
}

BOOL CWnd::ReflectLastMsg(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  CWnd* child = FromHandlePermanent(hWndChild);
  if (!child) return FALSE;
  return child->OnChildNotify(message, wParam, lParam, pResult);
}

// Looks up WM_REFLECT_BASE plus the message with its notification code, ignoring the control ID.
// For WM_COMMAND the code is HIWORD(wParam); for WM_NOTIFY it is NMHDR::code.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  UINT code = 0;
  if (message == WM_COMMAND) code = HIWORD(wParam);
  else if (message == WM_NOTIFY) code = reinterpret_cast<NMHDR*>(lParam)->code;
  else return FALSE;
  const AFX_MSGMAP_ENTRY* e = FindEntry(WM_REFLECT_BASE + message, code, 0);
  if (!e) return FALSE;
  LRESULT r = 0;
  BOOL handled = e->pfn(this, wParam, lParam, &r);
  if (handled && pResult) *pResult = r;
  return handled;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT nID = LOWORD(wParam);
  UINT nCode = HIWORD(wParam);
  HWND hCtrl = reinterpret_cast<HWND>(lParam);
  if (hCtrl) {
    LRESULT r = 0;
    // A reflection handled by the child ends routing.
    if (ReflectLastMsg(hCtrl, WM_COMMAND, wParam, lParam, &r)) return TRUE;
    // If a handler destroyed this window, routing stops here and the command counts as handled.
    if (!::IsWindow(m_hWnd)) return TRUE;
  } else if (nCode == 1) {
    // Accelerators send code 1, which is rewritten so that they reach CN_COMMAND entries.
    nCode = CN_COMMAND;  // accelerators
  }
  return OnCmdMsg(nID, static_cast<int>(nCode), nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
  NMHDR* nm = reinterpret_cast<NMHDR*>(lParam);
  if (!nm) return FALSE;
  // wParam is not forwarded, so reflected notify handlers receive 0 in it.
  if (ReflectLastMsg(nm->hwndFrom, WM_NOTIFY, 0, lParam, pResult)) return TRUE;
  const UINT nID = static_cast<UINT>(nm->idFrom);
  const AFX_MSGMAP_ENTRY* e = FindEntry(WM_NOTIFY, nm->code, nID);
  if (!e) return FALSE;
  LRESULT r = 0;
  BOOL handled = e->pfn(this, nID, lParam, &r);
  if (handled) *pResult = r;
  return handled;
}

void CWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu) {
  if (bSysMenu || !pPopupMenu) return;
  CCmdUI ui;
  ui.m_pMenu = pPopupMenu;
  const UINT count = pPopupMenu->GetMenuItemCount();
  for (UINT i = 0; i < count; ++i) {
    UINT id = pPopupMenu->GetMenuItemID(static_cast<int>(i));
    if (id == 0 || id == static_cast<UINT>(-1)) continue;  // separators and submenus
    ui.m_nIndex = i;
    ui.m_nID = id;
    // FALSE leaves items without a handler in their current state.
    ui.DoUpdate(this, FALSE);
  }
}

// Visits direct children only, not deeper descendants.
void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
  for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    int id = ::GetDlgCtrlID(h);
    // Skips IDs that are zero, negative or 0xFFFF.
    if (id <= 0 || id == 0xFFFF) continue;
    CCmdUI ui;
    ui.m_nID = static_cast<UINT>(id);
    ui.m_pOther = FromHandle(h);
    ui.DoUpdate(pTarget, bDisableIfNoHndler);
  }
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange dx(this, bSaveAndValidate);
  try {
    // Only a CUserException ends the exchange with FALSE; other exceptions pass through.
    DoDataExchange(&dx);
  } catch (CUserException* e) {
    e->Delete();
    return FALSE;
  }
  return TRUE;
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep) {
  std::vector<HWND> kids;
  // The child list is captured first so that handlers which create or destroy siblings do not
  // disturb the walk; each handle is checked again before use.
  for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) kids.push_back(h);
  for (HWND h : kids) {
    if (!::IsWindow(h)) continue;
    ::SendMessage(h, message, wParam, lParam);
    if (bDeep && ::IsWindow(h)) FromHandle(h)->SendMessageToDescendants(message, wParam, lParam, TRUE);
  }
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  DWORD style = GetStyle();
  // Example: style 0x11 with remove 0x10 and add 0x2 gives 0x3. When nothing changes, the window
  // is left untouched and FALSE is returned.
  DWORD ns = (style & ~dwRemove) | dwAdd;
  if (ns == style) return FALSE;
  ::SetWindowLong(m_hWnd, GWL_STYLE, static_cast<LONG>(ns));
  // nFlags is applied while size, position and Z order are held fixed.
  if (nFlags) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | nFlags);
  return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  DWORD style = GetExStyle();
  DWORD ns = (style & ~dwRemove) | dwAdd;
  if (ns == style) return FALSE;
  ::SetWindowLong(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(ns));
  if (nFlags) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | nFlags);
  return TRUE;
}

CWnd* CWnd::GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }

CWnd* CWnd::GetTopLevelParent() const { return FromHandle(::GetAncestor(m_hWnd, GA_ROOT)); }

// Starts from pParent or else the main window, then climbs to the first window that is not a
// child. Returns null when neither window exists.
CWnd* CWnd::GetSafeOwner(CWnd* pParent, HWND* pWndTop) {
  HWND h = AfxHwndOf(pParent);
  if (!h) h = AfxHwndOf(AfxGetMainWnd());
  while (h && (::GetWindowLong(h, GWL_STYLE) & WS_CHILD)) h = ::GetParent(h);
  if (pWndTop) *pWndTop = h;
  return FromHandle(h);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
  return ::SetWindowPos(m_hWnd, AfxHwndOf(pWndInsertAfter), x, y, cx, cy, nFlags);
}

// A RECT is handled as two POINTs, its top-left and bottom-right corners.
void CWnd::ClientToScreen(LPRECT lpRect) const { ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(lpRect), 2); }
void CWnd::ScreenToClient(LPRECT lpRect) const { ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(lpRect), 2); }

// The reference is the given owner, else the parent for a child or the owner otherwise, else the
// work area. Example: a 200x100 window in an 800x600 area at the origin goes to (300, 250).
void CWnd::CenterWindow(CWnd* pAlternateOwner) {
  RECT me, area;
  ::GetWindowRect(m_hWnd, &me);
  HWND ref = AfxHwndOf(pAlternateOwner);
  if (!ref) ref = (GetStyle() & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
  if (ref) ::GetWindowRect(ref, &area);
  else ::SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
  int w = me.right - me.left, h = me.bottom - me.top;
  POINT p{area.left + (area.right - area.left - w) / 2, area.top + (area.bottom - area.top - h) / 2};
  // A child's position is given in its parent's client coordinates.
  if (GetStyle() & WS_CHILD) ::ScreenToClient(::GetParent(m_hWnd), &p);
  ::SetWindowPos(m_hWnd, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::GetWindowText(CString& rString) const {
  int n = ::GetWindowTextLength(m_hWnd);
  // One extra byte holds the terminator, so a length of 0 yields an empty string.
  std::vector<char> buf(static_cast<size_t>(n) + 1, 0);
  ::GetWindowText(m_hWnd, buf.data(), n + 1);
  rString = buf.data();
}

int CWnd::GetDlgItemText(int nID, CString& rString) const {
  rString.Empty();
  HWND h = ::GetDlgItem(m_hWnd, nID);
  if (!h) return 0;
  // May create a temporary wrapper for the control.
  FromHandle(h)->GetWindowText(rString);
  return rString.GetLength();
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
  ::SendMessage(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(pFont ? pFont->m_hObject : nullptr), bRedraw);
}

CFont* CWnd::GetFont() const {
  HFONT f = reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0));
  return f ? CFont::FromHandle(f) : nullptr;
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
  return reinterpret_cast<HICON>(::SendMessage(m_hWnd, WM_SETICON, bBigIcon, reinterpret_cast<LPARAM>(hIcon)));
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn* prgnUpdate, UINT flags) {
  return ::RedrawWindow(m_hWnd, lpRectUpdate, prgnUpdate ? static_cast<HRGN>(prgnUpdate->m_hObject) : nullptr, flags);
}

CDC* CWnd::GetDC() {
  HDC dc = ::GetDC(m_hWnd);
  return dc ? CDC::FromHandle(dc) : nullptr;
}

int CWnd::ReleaseDC(CDC* pDC) {
  if (!pDC) return 0;
  HDC dc = pDC->m_hDC;
  return ::ReleaseDC(m_hWnd, dc);
}

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask) const {
  // cbSize and fMask are filled in here, so callers need not set them.
  lpScrollInfo->cbSize = sizeof(SCROLLINFO);
  lpScrollInfo->fMask = nMask;
  return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
}
