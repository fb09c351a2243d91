// The window table: classes, creation and destruction, the parent/owner tree, styles, geometry, texts,
// visibility, enabling, focus, capture, keyboard state, cursors and the default window procedure.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/ui/detail/state.h"
#include "platform/win/codepage.h"
#include "platform/win/errhandlingapi.h"

namespace ui::detail {

// Packs a handle into one 64-bit value: the kind in the top 8 bits, the low 24 bits of the
// generation in bits 32 to 55, and the index plus one in the low 32 bits. Index 0 with generation
// 1 and kind 1 gives 0x0100000100000001; the plus one keeps a zero low word free for DecodeHandle
// to reject.
void* EncodeHandle(HandleKind kind, uint32_t index, uint32_t gen) {
  const uint64_t v = (static_cast<uint64_t>(kind) << 56) | (static_cast<uint64_t>(gen & 0xFFFFFF) << 32) |
                     (static_cast<uint64_t>(index) + 1);
  return reinterpret_cast<void*>(static_cast<uintptr_t>(v));
}

// Reverses EncodeHandle: a value whose top byte names another kind, or whose low word is zero, is
// refused. It only unpacks index and generation; nothing here checks them against a table.
bool DecodeHandle(const void* h, HandleKind kind, uint32_t& index, uint32_t& gen) {
  const uint64_t v = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(h));
  if ((v >> 56) != kind) return false;
  const uint64_t low = v & 0xFFFFFFFFu;
  if (low == 0) return false;
  index = static_cast<uint32_t>(low - 1);
  gen = static_cast<uint32_t>((v >> 32) & 0xFFFFFF);
  return true;
}

// The state is built on the first call and never deleted, so every function in this file shares
// the one instance through S().
State& S() {
  static State* state = new State();  // lives for the process: windows may outlive static destructors
  return *state;
}

// A null handle short-cuts to nullptr; every caller in this file treats a nullptr from here as an
// unknown or already destroyed window.
Window* W(HWND h) { return h ? S().windows.Get(h) : nullptr; }

// Sets both the numeric error for GetLastError and the text that ui::LastUiError returns.
void SetError(DWORD code, const std::string& text) {
  SetLastError(code);
  S().lastError = text;
}

// Destroyed windows wait in the graveyard while any procedure is running (dispatchDepth above
// zero), so a procedure still on the stack for a destroyed window keeps its Window object.
// Swapping into a local empties the graveyard before the objects are freed at the end of the
// block.
void CollectGarbage() {
  State& s = S();
  if (s.dispatchDepth == 0 && !s.graveyard.empty()) {
    std::vector<std::unique_ptr<Window>> dead;
    dead.swap(s.graveyard);
  }
}

// Class and property names are keyed by their upper-case code page 1252 form, which makes every
// lookup through this key case-insensitive.
std::string UpperName(const std::string& name) { return winplat::ToUpperCp1252(name); }

bool IsClass(HWND h, const char* name) {
  Window* w = W(h);
  return w && winplat::EqualsNoCaseCp1252(w->className, name);
}

// Returns 0 for an unknown window or one without a procedure. The procedure is read before the
// call and dispatchDepth is raised around it, so a window destroyed inside the call is not freed
// until the outermost CallProc collects the graveyard.
LRESULT CallProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = W(h);
  if (!w || !w->proc) return 0;
  WNDPROC proc = w->proc;
  State& s = S();
  ++s.dispatchDepth;
  LRESULT r = proc(h, msg, wp, lp);
  --s.dispatchDepth;
  CollectGarbage();
  return r;
}

// Derives the non-client border widths from the style bits. The frame width is the first match of
// thick frame 4, dialog frame 3, plain border 1; a caption adds 19 at the top, an edge 2 or 1 on
// every side, a scroll bar 17. WS_OVERLAPPEDWINDOW gives left 4, top 23, right 4, bottom 4.
RECT NonClientInsets(const Window& w) {
  RECT in{0, 0, 0, 0};
  int frame = 0;
  if (w.style & WS_THICKFRAME)
    frame = 4;
  else if ((w.style & WS_DLGFRAME) || (w.exStyle & WS_EX_DLGMODALFRAME) || (w.isDialog && (w.style & DS_MODALFRAME)))
    frame = 3;
  else if (w.style & WS_BORDER)
    frame = 1;
  in.left = in.right = in.top = in.bottom = frame;
  // Both caption bits must be set; WS_CAPTION combines WS_BORDER and WS_DLGFRAME, so a plain
  // border alone adds no caption height.
  if ((w.style & WS_CAPTION) == WS_CAPTION) in.top += 19;
  if (w.exStyle & WS_EX_CLIENTEDGE) {
    in.left += 2;
    in.top += 2;
    in.right += 2;
    in.bottom += 2;
  } else if (w.exStyle & WS_EX_STATICEDGE) {
    in.left += 1;
    in.top += 1;
    in.right += 1;
    in.bottom += 1;
  }
  if (w.style & WS_VSCROLL) in.right += 17;
  if (w.style & WS_HSCROLL) in.bottom += 17;
  return in;
}

// The client rectangle always starts at 0,0; its size is the window size less the insets, clamped
// at zero. A 100 by 50 window with WS_BORDER and WS_VSCROLL has insets 1,1,18,1 and a client area
// of 81 by 48.
RECT ClientRectOf(const Window& w) {
  RECT in = NonClientInsets(w);
  int cx = (w.rect.right - w.rect.left) - in.left - in.right;
  int cy = (w.rect.bottom - w.rect.top) - in.top - in.bottom;
  return RECT{0, 0, std::max(cx, 0), std::max(cy, 0)};
}

// A child's rect is relative to its parent's client area, so the walk adds each rect's corner and
// then the parent's insets, stopping at the first window without WS_CHILD, whose rect is taken as
// screen coordinates. A child at 10,5 in a top-level window at 100,200 with insets 4 and 23 lands
// at 114,228.
POINT WindowOriginOnScreen(HWND h) {
  POINT p{0, 0};
  Window* w = W(h);
  while (w) {
    p.x += w->rect.left;
    p.y += w->rect.top;
    if (!(w->style & WS_CHILD) || !w->parent) break;
    Window* parent = W(w->parent);
    if (!parent) break;
    RECT in = NonClientInsets(*parent);
    p.x += in.left;
    p.y += in.top;
    w = parent;
  }
  return p;
}

// Adds the window's own insets to its outer origin, giving the screen point of client 0,0.
POINT ClientOriginOnScreen(HWND h) {
  POINT p = WindowOriginOnScreen(h);
  if (Window* w = W(h)) {
    RECT in = NonClientInsets(*w);
    p.x += in.left;
    p.y += in.top;
  }
  return p;
}

// Climbs parents only through WS_CHILD windows; a child whose parent is unknown counts as its own
// top level. Returns nullptr only when h itself is unknown.
HWND TopLevelOf(HWND h) {
  Window* w = W(h);
  while (w && (w->style & WS_CHILD) && w->parent && W(w->parent)) {
    h = w->parent;
    w = W(h);
  }
  return w ? h : nullptr;
}

// Tells the backend, if one is set, that the top-level window containing h has changed.
void NotifyBackend(HWND h) {
  if (S().backend) S().backend->WindowChanged(TopLevelOf(h));
}

// WM_COMMAND carries the control id in the low word (cut to 16 bits) and the code in the high
// word. Without a parent nothing is sent and 0 comes back.
LRESULT NotifyParentCommand(HWND ctl, UINT code) {
  Window* w = W(ctl);
  if (!w || !w->parent) return 0;
  HWND parent = w->parent;
  return SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(w->id), code),
                     reinterpret_cast<LPARAM>(ctl));
}

// Fills the header's sender, id and code before sending, and passes back the parent's answer; the
// up-down control's Step treats a nonzero answer to UDN_DELTAPOS as refusing the step.
LRESULT NotifyParent(HWND ctl, UINT code, NMHDR* hdr) {
  Window* w = W(ctl);
  if (!w || !w->parent) return 0;
  HWND parent = w->parent;
  hdr->hwndFrom = ctl;
  hdr->idFrom = static_cast<UINT_PTR>(w->id);
  hdr->code = code;
  return SendMessage(parent, WM_NOTIFY, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(hdr));
}

// Every built-in class is global. A bg below zero leaves no background brush, so DefWindowProc's
// WM_ERASEBKGND erases nothing and returns 0. The class name string lives in info.name, so the
// copied WNDCLASS drops its pointer.
static void RegisterBuiltin(const char* name, WNDPROC proc, UINT style, int bg, LPCSTR cursor) {
  WNDCLASS wc{};
  wc.style = style | CS_GLOBALCLASS;
  wc.lpfnWndProc = proc;
  wc.lpszClassName = name;
  wc.hbrBackground = bg >= 0 ? GetSysColorBrush(bg) : nullptr;
  wc.hCursor = LoadCursor(nullptr, cursor);
  ClassInfo info;
  info.name = name;
  info.wc = wc;
  info.wc.lpszClassName = nullptr;
  S().classes[UpperName(name)] = info;
}

// Runs once per process. RegisterClass, GetClassInfo and CreateWindowEx each call it first, so the
// built-in names are taken before any user class and a user class named Button is refused as
// existing.
void RegisterBuiltinClasses() {
  State& s = S();
  if (s.classesRegistered) return;
  s.classesRegistered = true;
  RegisterBuiltin("Button", ButtonProc, CS_DBLCLKS | CS_PARENTDC, -1, IDC_ARROW);
  RegisterBuiltin("Static", StaticProc, CS_PARENTDC, -1, IDC_ARROW);
  RegisterBuiltin("Edit", EditProc, CS_DBLCLKS | CS_PARENTDC, -1, IDC_IBEAM);
  RegisterBuiltin("ListBox", ListBoxProc, CS_DBLCLKS | CS_PARENTDC, -1, IDC_ARROW);
  RegisterBuiltin("ComboBox", ComboBoxProc, CS_DBLCLKS | CS_PARENTDC, -1, IDC_ARROW);
  RegisterBuiltin("ScrollBar", ScrollBarProc, CS_DBLCLKS | CS_PARENTDC, -1, IDC_ARROW);
  RegisterBuiltin("SysTreeView32", TreeProc, CS_DBLCLKS, COLOR_WINDOW, IDC_ARROW);
  RegisterBuiltin("SysListView32", ListViewProc, CS_DBLCLKS, COLOR_WINDOW, IDC_ARROW);
  RegisterBuiltin("SysTabControl32", TabProc, CS_DBLCLKS | CS_PARENTDC, -1, IDC_ARROW);
  RegisterBuiltin("ToolbarWindow32", ToolbarProc, CS_DBLCLKS, COLOR_BTNFACE, IDC_ARROW);
  RegisterBuiltin("tooltips_class32", TooltipProc, CS_SAVEBITS, COLOR_INFOBK, IDC_ARROW);
  RegisterBuiltin("SysHeader32", HeaderProc, CS_DBLCLKS, COLOR_BTNFACE, IDC_ARROW);
  RegisterBuiltin("msctls_progress32", ProgressProc, 0, -1, IDC_ARROW);
  RegisterBuiltin("msctls_updown32", UpDownProc, 0, -1, IDC_ARROW);
  RegisterBuiltin("#32770", DialogClassProc, CS_DBLCLKS | CS_SAVEBITS, COLOR_BTNFACE, IDC_ARROW);
}

}  // namespace ui::detail

using namespace ui::detail;

// An integer atom becomes the name "#<number>" in buf, so atom 32770 finds the class registered as
// "#32770". The returned pointer is into buf when the atom path is taken, so buf must outlive its
// use.
static const char* ClassNameOf(LPCSTR cls, std::string& buf) {
  if (IS_INTRESOURCE(cls)) {
    buf = "#" + std::to_string(static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(cls)));
    return buf.c_str();
  }
  return cls;
}

// Name and procedure are required; an integer-atom name is refused. The returned atom is 0xC000
// plus the class count after the insert: with only the 15 built-in classes registered the first
// user class gets 0xC010.
ATOM RegisterClass(const WNDCLASS* wc) {
  RegisterBuiltinClasses();
  if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !wc->lpfnWndProc) {
    SetError(ERROR_INVALID_PARAMETER, "RegisterClass: class without name or window procedure");
    return 0;
  }
  std::string key = UpperName(wc->lpszClassName);
  State& s = S();
  if (s.classes.count(key)) {
    SetError(ERROR_CLASS_ALREADY_EXISTS, std::string("RegisterClass: class exists: ") + wc->lpszClassName);
    return 0;
  }
  ClassInfo info;
  info.name = wc->lpszClassName;
  info.wc = *wc;
  info.wc.lpszClassName = nullptr;
  // Only a string menu name is kept; an integer menu resource is dropped along with the pointer.
  if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName)) info.menuName = wc->lpszMenuName;
  info.wc.lpszMenuName = nullptr;
  s.classes[key] = info;
  return static_cast<ATOM>(0xC000 + s.classes.size());
}

// Removes only the class entry; windows already made keep the procedure, style, brush and cursor
// that AddWindow copied from it.
BOOL UnregisterClass(LPCSTR name, HINSTANCE) {
  if (!name || IS_INTRESOURCE(name)) return FALSE;
  return S().classes.erase(UpperName(name)) ? TRUE : FALSE;
}

// The returned lpszClassName points into the stored class entry, so it is valid only while the
// class stays registered.
BOOL GetClassInfo(HINSTANCE, LPCSTR name, LPWNDCLASS out) {
  RegisterBuiltinClasses();
  if (!name || IS_INTRESOURCE(name) || !out) return FALSE;
  auto it = S().classes.find(UpperName(name));
  if (it == S().classes.end()) {
    SetError(ERROR_CANNOT_FIND_WND_CLASS, std::string("unknown window class ") + name);
    return FALSE;
  }
  *out = it->second.wc;
  out->lpszClassName = it->second.name.c_str();
  return TRUE;
}

// Copies at most n - 1 characters and always terminates; the result is the count copied, without
// the terminator.
int GetClassName(HWND h, LPSTR buf, int n) {
  Window* w = W(h);
  if (!w || !buf || n <= 0) return 0;
  int len = static_cast<int>(std::min<size_t>(w->className.size(), static_cast<size_t>(n - 1)));
  memcpy(buf, w->className.data(), static_cast<size_t>(len));
  buf[len] = 0;
  return len;
}

namespace {

// The class of a new window, after the checks of its parent; nullptr (with the error set) when it cannot be made.
const ClassInfo* CreationClass(const char* clsName, DWORD style, HWND parent) {
  State& s = S();
  auto it = s.classes.find(UpperName(clsName));
  if (it == s.classes.end()) {
    SetError(ERROR_CANNOT_FIND_WND_CLASS, std::string("CreateWindowEx: unknown window class '") + clsName + "'");
    return nullptr;
  }
  // The class is checked first, then the parent; a parent handle is allowed for a top-level
  // window, where it becomes the owner.
  if (parent && !W(parent)) {
    SetError(ERROR_INVALID_WINDOW_HANDLE, "CreateWindowEx: unknown parent window");
    return nullptr;
  }
  if ((style & WS_CHILD) && !parent) {
    SetError(ERROR_INVALID_PARAMETER, "CreateWindowEx: child window without parent");
    return nullptr;
  }
  return &it->second;
}

// Enters a window of the class into the table (a child among its parent's children) before any message.
HWND AddWindow(const ClassInfo& ci, const CREATESTRUCT& cs, DWORD style, HWND parent, HMENU menu) {
  auto win = std::make_unique<Window>();
  win->className = ci.name;
  win->proc = ci.wc.lpfnWndProc;
  win->classProc = ci.wc.lpfnWndProc;
  win->classStyle = ci.wc.style;
  win->classBackground = ci.wc.hbrBackground;
  win->classCursor = ci.wc.hCursor;
  win->style = style;
  win->exStyle = cs.dwExStyle;
  // For a child the menu argument is its control id; for a top-level window it stays a menu and
  // the parent argument becomes an owner, lifted to that parent's top-level window.
  if (style & WS_CHILD) {
    win->parent = parent;
    win->id = static_cast<LONG_PTR>(reinterpret_cast<UINT_PTR>(menu));
  } else {
    win->owner = parent ? TopLevelOf(parent) : nullptr;
    win->menu = menu;
  }
  win->rect = RECT{cs.x, cs.y, cs.x + std::max(cs.cx, 0), cs.y + std::max(cs.cy, 0)};
  win->text = cs.lpszName && !IS_INTRESOURCE(cs.lpszName) ? cs.lpszName : "";
  // Extra window bytes are kept in 8-byte slots, rounded up: cbWndExtra of 12 gives (12 + 7) / 8 =
  // 2 slots.
  win->extra.assign(static_cast<size_t>(std::max(ci.wc.cbWndExtra, 0) + 7) / 8, 0);
  HWND h = static_cast<HWND>(S().windows.Add(std::move(win)));
  W(h)->self = h;
  // A new child goes to the end of its parent's children, so GW_HWNDPREV from it names the sibling
  // created just before unless z-order calls have moved them.
  if (parent && (style & WS_CHILD)) W(parent)->children.push_back(h);
  return h;
}

// WM_NCCREATE and WM_CREATE; false when the window refused (or did not survive) them.
bool SendCreation(HWND h, CREATESTRUCT& cs) {
  // The create hook sees the handle before any message. dispatchDepth is held across both messages
  // so a window destroyed during them stays in the graveyard and W(h) reports it gone. WM_NCCREATE
  // must answer nonzero and WM_CREATE must not answer -1.
  State& s = S();
  if (s.createHook) s.createHook(h, &cs);
  ++s.dispatchDepth;
  bool ok = CallProc(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) != 0;
  if (ok && W(h)) ok = CallProc(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) != -1;
  --s.dispatchDepth;
  return ok && W(h);
}

// A created window hears its size and place, its parent WM_PARENTNOTIFY; WS_VISIBLE shows it.
void AfterCreation(HWND h) {
  // Each step looks the window up again, because any procedure called here may destroy it. WM_SIZE
  // gets the client size and WM_MOVE the rect's top-left corner.
  if (Window* w = W(h)) {
    RECT c = ClientRectOf(*w);
    CallProc(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right, c.bottom));
    if (W(h)) CallProc(h, WM_MOVE, 0, MAKELPARAM(w->rect.left, w->rect.top));
  }
  if (Window* w = W(h)) {
    if (w->parent && !(w->exStyle & WS_EX_NOPARENTNOTIFY) && (w->style & WS_CHILD))
      SendMessage(w->parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, static_cast<WORD>(w->id)),
                  reinterpret_cast<LPARAM>(h));
  }
  if (Window* w = W(h)) {
    if (w->style & WS_VISIBLE) {
      // WS_VISIBLE is cleared first so ShowWindow sees a change, sending WM_SHOWWINDOW,
      // invalidating and activating a top-level window.
      w->style &= ~WS_VISIBLE;
      ShowWindow(h, SW_SHOW);
    }
  }
}

}  // namespace

HWND CreateWindowEx(DWORD exStyle, LPCSTR cls, LPCSTR name, DWORD style, int x, int y, int cx, int cy,
                    HWND parent, HMENU menu, HINSTANCE inst, LPVOID param) {
  RegisterBuiltinClasses();
  std::string buf;
  const char* clsName = cls ? ClassNameOf(cls, buf) : "";
  const ClassInfo* ci = CreationClass(clsName, style, parent);
  if (!ci) return nullptr;
  // A default x puts the window at 0 and turns a default y into 0; a default y with a given x is
  // kept as passed.
  if (x == CW_USEDEFAULT) x = 0, y = (y == CW_USEDEFAULT ? 0 : y);
  // A default width gives 640 and turns a default height into 480.
  if (cx == CW_USEDEFAULT) cx = 640, cy = (cy == CW_USEDEFAULT ? 480 : cy);
  CREATESTRUCT cs{};
  cs.lpCreateParams = param;
  cs.hInstance = inst;
  cs.hMenu = menu;
  cs.hwndParent = parent;
  cs.cx = cx;
  cs.cy = cy;
  cs.x = x;
  cs.y = y;
  cs.style = static_cast<LONG>(style);
  cs.lpszName = name;
  cs.lpszClass = clsName;
  cs.dwExStyle = exStyle;
  HWND h = AddWindow(*ci, cs, style, parent, menu);
  // On refusal the window is destroyed if it still exists and freed at once; the error is set
  // afterwards so it is what callers see.
  if (!SendCreation(h, cs)) {
    if (W(h)) DestroyWindow(h);
    CollectGarbage();
    SetError(ERROR_INVALID_PARAMETER, std::string("CreateWindowEx: creation of '") + clsName + "' refused");
    return nullptr;
  }
  AfterCreation(h);
  CollectGarbage();
  // AfterCreation's messages may destroy the window, so success is checked once more.
  return W(h) ? h : nullptr;
}

HWND CreateWindow(LPCSTR cls, LPCSTR name, DWORD style, int x, int y, int cx, int cy, HWND parent, HMENU menu,
                  HINSTANCE inst, LPVOID param) {
  return CreateWindowEx(0, cls, name, style, x, y, cx, cy, parent, menu, inst, param);
}

// Follows parents only through WS_CHILD links, so an owned top-level window is never inside its
// owner's subtree.
static bool InSubtree(HWND root, HWND h) {
  while (h) {
    if (h == root) return true;
    Window* w = W(h);
    if (!w) return false;
    h = (w->style & WS_CHILD) ? w->parent : nullptr;
  }
  return false;
}

// WM_DESTROY reaches a window before its children. The destroying flag is set first, so a
// DestroyWindow on the same window from inside the message returns FALSE. The children list is
// copied because handlers may change it.
static void SendDestroyTree(HWND h) {
  Window* w = W(h);
  if (!w) return;
  w->destroying = true;
  CallProc(h, WM_DESTROY, 0, 0);
  w = W(h);
  if (!w) return;
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) SendDestroyTree(c);
}

// Children are finished before their parent, each getting WM_NCDESTROY last. Then its timers and
// queued messages are dropped, it leaves its parent's list and the focus, capture and active
// slots, and its object moves to the graveyard; the destroy hook runs after W(h) already returns
// nullptr.
static void FinishDestroyTree(HWND h) {
  Window* w = W(h);
  if (!w) return;
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) FinishDestroyTree(c);
  CallProc(h, WM_NCDESTROY, 0, 0);
  State& s = S();
  w = W(h);
  if (!w) return;
  s.timers.erase(std::remove_if(s.timers.begin(), s.timers.end(), [h](const Timer& t) { return t.hwnd == h; }),
                 s.timers.end());
  s.queue.erase(std::remove_if(s.queue.begin(), s.queue.end(), [h](const MSG& m) { return m.hwnd == h; }),
                s.queue.end());
  if (w->parent) {
    if (Window* p = W(w->parent)) {
      auto& ch = p->children;
      ch.erase(std::remove(ch.begin(), ch.end(), h), ch.end());
      if (p->lastFocus == h) p->lastFocus = nullptr;
    }
  }
  if (s.focus == h) s.focus = nullptr;
  if (s.capture == h) s.capture = nullptr;
  if (s.active == h) s.active = nullptr;
  s.graveyard.push_back(s.windows.Remove(h));
  if (s.destroyHook) s.destroyHook(h);
}

// dispatchDepth stays raised for the whole teardown, so no Window object in the tree is freed
// until the final CollectGarbage.
BOOL DestroyWindow(HWND h) {
  Window* w = W(h);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE, "DestroyWindow: unknown window");
    return FALSE;
  }
  if (w->destroying) return FALSE;
  State& s = S();
  ++s.dispatchDepth;
  // Owned top-level windows go first.
  for (void* o : s.windows.Handles()) {
    Window* ow = W(static_cast<HWND>(o));
    if (ow && ow->owner == h && !(ow->style & WS_CHILD)) DestroyWindow(static_cast<HWND>(o));
  }
  // Focus inside the tree is dropped without sending WM_KILLFOCUS.
  if (s.focus && InSubtree(h, s.focus)) {
    HWND parent = W(h) && (W(h)->style & WS_CHILD) ? W(h)->parent : nullptr;
    s.focus = nullptr;
    (void)parent;
  }
  if (s.capture && InSubtree(h, s.capture)) ReleaseCapture();
  // The window is hidden before any destroy message; a parent that is painting is not invalidated.
  if (W(h) && (W(h)->style & WS_VISIBLE)) {
    W(h)->style &= ~WS_VISIBLE;
    // A parent that is painting now paints the uncovered area anyway.
    HWND parent = W(h)->parent;
    if (parent && W(parent) && !W(parent)->painting) InvalidateRect(parent, nullptr, TRUE);
  }
  // The parent hears WM_PARENTNOTIFY before any WM_DESTROY reaches the tree.
  if (Window* ww = W(h)) {
    if (ww->parent && (ww->style & WS_CHILD) && !(ww->exStyle & WS_EX_NOPARENTNOTIFY))
      SendMessage(ww->parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, static_cast<WORD>(ww->id)),
                  reinterpret_cast<LPARAM>(h));
  }
  SendDestroyTree(h);
  FinishDestroyTree(h);
  --s.dispatchDepth;
  NotifyBackend(h);
  CollectGarbage();
  return TRUE;
}

BOOL IsWindow(HWND h) { return W(h) ? TRUE : FALSE; }

// True for any depth of WS_CHILD nesting under parent; an owned window is not a child.
BOOL IsChild(HWND parent, HWND h) {
  Window* w = W(h);
  while (w && (w->style & WS_CHILD)) {
    if (w->parent == parent) return TRUE;
    w = W(w->parent);
  }
  return FALSE;
}

// A child answers its parent and a top-level window its owner.
HWND GetParent(HWND h) {
  Window* w = W(h);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE, "GetParent: unknown window");
    return nullptr;
  }
  return (w->style & WS_CHILD) ? w->parent : w->owner;
}

// Refuses, returning nullptr without an error, when newParent lies in child's own subtree. A
// parent makes the window a child; detaching clears WS_CHILD. The rect is left as it was.
HWND SetParent(HWND child, HWND newParent) {
  Window* w = W(child);
  if (!w || (newParent && !W(newParent))) {
    SetError(ERROR_INVALID_WINDOW_HANDLE, "SetParent: unknown window");
    return nullptr;
  }
  if (newParent && InSubtree(child, newParent)) return nullptr;
  HWND old = w->parent;
  if (old) {
    if (Window* p = W(old)) {
      auto& ch = p->children;
      ch.erase(std::remove(ch.begin(), ch.end(), child), ch.end());
    }
  }
  w->parent = newParent;
  if (newParent) {
    W(newParent)->children.push_back(child);
    w->style |= WS_CHILD;
    w->style &= ~WS_POPUP;
  } else {
    w->style &= ~WS_CHILD;
  }
  return old;
}

// GA_ROOTOWNER alternates top-level lookup and owner until a top-level window has no owner.
HWND GetAncestor(HWND h, UINT flags) {
  Window* w = W(h);
  if (!w) return nullptr;
  switch (flags) {
    case GA_PARENT: return (w->style & WS_CHILD) ? w->parent : nullptr;
    case GA_ROOT: return TopLevelOf(h);
    case GA_ROOTOWNER: {
      HWND r = TopLevelOf(h);
      while (Window* rw = W(r)) {
        if (!rw->owner) break;
        r = TopLevelOf(rw->owner);
      }
      return r;
    }
  }
  return nullptr;
}

// A child's siblings are its parent's children in list order; top-level windows are every
// non-child window in the table's handle order.
static std::vector<HWND> Siblings(HWND h) {
  Window* w = W(h);
  if (!w) return {};
  if ((w->style & WS_CHILD) && W(w->parent)) return W(w->parent)->children;
  std::vector<HWND> tops;
  for (void* x : S().windows.Handles()) {
    Window* o = W(static_cast<HWND>(x));
    if (o && !(o->style & WS_CHILD)) tops.push_back(static_cast<HWND>(x));
  }
  return tops;
}

// First and last are the ends of the sibling list; GW_HWNDPREV of the first and GW_HWNDNEXT of the
// last give nullptr.
HWND GetWindow(HWND h, UINT cmd) {
  Window* w = W(h);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE, "GetWindow: unknown window");
    return nullptr;
  }
  switch (cmd) {
    case GW_CHILD: return w->children.empty() ? nullptr : w->children.front();
    case GW_OWNER: return w->owner;
    case GW_HWNDFIRST:
    case GW_HWNDLAST:
    case GW_HWNDNEXT:
    case GW_HWNDPREV: {
      std::vector<HWND> sib = Siblings(h);
      if (sib.empty()) return nullptr;
      if (cmd == GW_HWNDFIRST) return sib.front();
      if (cmd == GW_HWNDLAST) return sib.back();
      auto it = std::find(sib.begin(), sib.end(), h);
      if (it == sib.end()) return nullptr;
      if (cmd == GW_HWNDNEXT) return (it + 1) == sib.end() ? nullptr : *(it + 1);
      return it == sib.begin() ? nullptr : *(it - 1);
    }
  }
  return nullptr;
}

HWND GetTopWindow(HWND h) { return h ? GetWindow(h, GW_CHILD) : nullptr; }
HWND GetNextWindow(HWND h, UINT cmd) { return GetWindow(h, cmd); }
HWND GetDesktopWindow() { return nullptr; }

// Only top-level windows, the first match in handle order; the class compares case-insensitively,
// the title exactly, and a null or integer-atom class matches any class.
HWND FindWindow(LPCSTR cls, LPCSTR name) {
  for (void* x : S().windows.Handles()) {
    Window* w = W(static_cast<HWND>(x));
    if (!w || (w->style & WS_CHILD)) continue;
    if (cls && !IS_INTRESOURCE(cls) && !winplat::EqualsNoCaseCp1252(w->className, cls)) continue;
    if (name && w->text != name) continue;
    return static_cast<HWND>(x);
  }
  return nullptr;
}

// For a dialog, indices 0 to 23 first try the three dialog fields. Any other non-negative index is
// a byte offset into the extra slots divided by 8, so offsets 0 to 7 all read slot 0.
LONG_PTR GetWindowLongPtr(HWND h, int index) {
  Window* w = W(h);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE, "GetWindowLongPtr: unknown window");
    return 0;
  }
  if (w->isDialog && index >= 0 && index < 24) {
    if (index == DWLP_MSGRESULT) return w->dlgResult;
    if (index == DWLP_DLGPROC) return reinterpret_cast<LONG_PTR>(w->dlgProc);
    if (index == DWLP_USER) return w->dlgUser;
  }
  switch (index) {
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HWNDPARENT: return reinterpret_cast<LONG_PTR>((w->style & WS_CHILD) ? w->parent : w->owner);
    // The style goes through LONG, so a style with the top bit set comes back negative.
    case GWL_STYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->exStyle));
    case GWL_USERDATA: return w->userData;
    case GWL_ID: return w->id;
    case GWL_HINSTANCE: return 0;
  }
  if (index >= 0 && static_cast<size_t>(index / 8) < w->extra.size()) return w->extra[static_cast<size_t>(index / 8)];
  SetError(ERROR_INVALID_PARAMETER, "GetWindowLongPtr: bad index");
  return 0;
}

// The old value is read through GetWindowLongPtr, which also sets the error for a bad index. For a
// dialog, indices 0 to 23 return there without reaching the switch or the extra slots.
LONG_PTR SetWindowLongPtr(HWND h, int index, LONG_PTR v) {
  Window* w = W(h);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE, "SetWindowLongPtr: unknown window");
    return 0;
  }
  LONG_PTR old = GetWindowLongPtr(h, index);
  if (w->isDialog && index >= 0 && index < 24) {
    if (index == DWLP_MSGRESULT) w->dlgResult = v;
    if (index == DWLP_DLGPROC) w->dlgProc = reinterpret_cast<DLGPROC>(v);
    if (index == DWLP_USER) w->dlgUser = v;
    return old;
  }
  switch (index) {
    case GWL_WNDPROC:
      // A zero procedure is ignored and the current one stays.
      if (v) w->proc = reinterpret_cast<WNDPROC>(v);
      return old;
    case GWL_HWNDPARENT:
      if (!(w->style & WS_CHILD)) w->owner = reinterpret_cast<HWND>(v);
      return old;
    case GWL_STYLE: {
      DWORD ns = static_cast<DWORD>(v);
      // The new style is stored without any message or repaint.
      w->style = ns;
      return old;
    }
    case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(v); return old;
    case GWL_USERDATA: w->userData = v; return old;
    case GWL_ID: w->id = v; return old;
    case GWL_HINSTANCE: return 0;
  }
  if (index >= 0 && static_cast<size_t>(index / 8) < w->extra.size()) {
    w->extra[static_cast<size_t>(index / 8)] = v;
    return old;
  }
  return 0;
}

LONG GetWindowLong(HWND h, int index) { return static_cast<LONG>(GetWindowLongPtr(h, index)); }
LONG SetWindowLong(HWND h, int index, LONG v) { return static_cast<LONG>(SetWindowLongPtr(h, index, v)); }

// Property names are matched case-insensitively, and setting an existing name replaces its data.
BOOL SetProp(HWND h, LPCSTR name, HANDLE data) {
  Window* w = W(h);
  if (!w || !name) return FALSE;
  w->props[UpperName(name)] = data;
  return TRUE;
}
HANDLE GetProp(HWND h, LPCSTR name) {
  Window* w = W(h);
  if (!w || !name) return nullptr;
  auto it = w->props.find(UpperName(name));
  return it == w->props.end() ? nullptr : it->second;
}
HANDLE RemoveProp(HWND h, LPCSTR name) {
  Window* w = W(h);
  if (!w || !name) return nullptr;
  auto it = w->props.find(UpperName(name));
  if (it == w->props.end()) return nullptr;
  HANDLE d = it->second;
  w->props.erase(it);
  return d;
}

// Minimized and maximized flags follow the command even when visibility does not change; only a
// change of visibility sends WM_SHOWWINDOW. SW_MINIMIZE on a visible window sets minimized and
// sends nothing. The result is the earlier visibility.
BOOL ShowWindow(HWND h, int cmd) {
  Window* w = W(h);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE, "ShowWindow: unknown window");
    return FALSE;
  }
  const bool was = (w->style & WS_VISIBLE) != 0;
  const bool show = cmd != SW_HIDE;
  if (cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED || cmd == SW_SHOWMINNOACTIVE || cmd == SW_FORCEMINIMIZE)
    w->minimized = true, w->maximized = false;
  else if (cmd == SW_MAXIMIZE)
    w->maximized = true, w->minimized = false;
  else if (cmd == SW_RESTORE || cmd == SW_SHOWNORMAL)
    w->minimized = w->maximized = false;
  if (was != show) {
    CallProc(h, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    w = W(h);
    if (!w) return was;
    if (show)
      w->style |= WS_VISIBLE;
    else
      w->style &= ~WS_VISIBLE;
    if (show) {
      InvalidateRect(h, nullptr, TRUE);
      // Showing a top-level window activates it, except with SW_SHOWNA and SW_SHOWNOACTIVATE.
      if (!(w->style & WS_CHILD) && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE) SetActiveWindow(h);
    } else {
      State& s = S();
      // Hiding drops focus held in the subtree without WM_KILLFOCUS and repaints the parent unless
      // it is painting.
      if (s.focus && InSubtree(h, s.focus)) s.focus = nullptr;
      if (w->parent && (w->style & WS_CHILD) && W(w->parent) && !W(w->parent)->painting)
        InvalidateRect(w->parent, nullptr, TRUE);
    }
    NotifyBackend(h);
  }
  return was ? TRUE : FALSE;
}

// Visible only when the window and every WS_CHILD ancestor up to the top-level window have
// WS_VISIBLE.
BOOL IsWindowVisible(HWND h) {
  Window* w = W(h);
  if (!w) return FALSE;
  while (w) {
    if (!(w->style & WS_VISIBLE)) return FALSE;
    if (!(w->style & WS_CHILD)) return TRUE;
    w = W(w->parent);
  }
  return TRUE;
}

BOOL IsIconic(HWND h) { Window* w = W(h); return w && w->minimized; }
BOOL IsZoomed(HWND h) { Window* w = W(h); return w && w->maximized; }

// Returns the earlier disabled state. Disabling first moves focus out of the subtree (sending
// WM_KILLFOCUS) and releases a capture inside it, then sends WM_ENABLE.
BOOL EnableWindow(HWND h, BOOL enable) {
  Window* w = W(h);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE, "EnableWindow: unknown window");
    return FALSE;
  }
  const BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
  if (enable && wasDisabled) {
    w->style &= ~WS_DISABLED;
    CallProc(h, WM_ENABLE, TRUE, 0);
    InvalidateRect(h, nullptr, TRUE);
  } else if (!enable && !wasDisabled) {
    w->style |= WS_DISABLED;
    State& s = S();
    if (s.focus && InSubtree(h, s.focus)) SetFocus(nullptr);
    if (s.capture && InSubtree(h, s.capture)) ReleaseCapture();
    CallProc(h, WM_ENABLE, FALSE, 0);
    InvalidateRect(h, nullptr, TRUE);
  }
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND h) {
  Window* w = W(h);
  return w && !(w->style & WS_DISABLED);
}

BOOL SetWindowPos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags) {
  Window* w = W(h);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE, "SetWindowPos: unknown window");
    return FALSE;
  }
  WINDOWPOS wp{};
  wp.hwnd = h;
  wp.hwndInsertAfter = after;
  wp.x = (flags & SWP_NOMOVE) ? w->rect.left : x;
  wp.y = (flags & SWP_NOMOVE) ? w->rect.top : y;
  wp.cx = (flags & SWP_NOSIZE) ? w->rect.right - w->rect.left : std::max(cx, 0);
  wp.cy = (flags & SWP_NOSIZE) ? w->rect.bottom - w->rect.top : std::max(cy, 0);
  wp.flags = flags;
  // The procedure may change the position and size in wp during WM_WINDOWPOSCHANGING; the stored
  // rect is built from wp afterwards.
  CallProc(h, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
  w = W(h);
  if (!w) return FALSE;
  RECT old = w->rect;
  RECT nr{wp.x, wp.y, wp.x + std::max(wp.cx, 0), wp.y + std::max(wp.cy, 0)};
  const bool moved = nr.left != old.left || nr.top != old.top;
  const bool sized = (nr.right - nr.left) != (old.right - old.left) || (nr.bottom - nr.top) != (old.bottom - old.top);
  w->rect = nr;
  if (!(flags & SWP_NOZORDER) && w->parent && (w->style & WS_CHILD)) {
    if (Window* p = W(w->parent)) {
      auto& ch = p->children;
      auto it = std::find(ch.begin(), ch.end(), h);
      // HWND_BOTTOM moves the child to the end of its parent's list, HWND_TOP and HWND_TOPMOST to
      // the front, and a known window puts it right after that window.
      if (it != ch.end() && (after == HWND_TOP || after == HWND_BOTTOM || W(after))) {
        ch.erase(it);
        if (after == HWND_BOTTOM)
          ch.push_back(h);
        else if (after == HWND_TOP || after == HWND_TOPMOST)
          ch.insert(ch.begin(), h);
        else {
          auto at = std::find(ch.begin(), ch.end(), after);
          ch.insert(at == ch.end() ? ch.end() : at + 1, h);
        }
      }
    }
  }
  // NOMOVE and NOSIZE are added for what did not change, so the default WM_WINDOWPOSCHANGED
  // handler sends WM_MOVE and WM_SIZE only for real changes.
  if (!moved) wp.flags |= SWP_NOMOVE;
  if (!sized) wp.flags |= SWP_NOSIZE;
  if (moved || sized || (flags & SWP_FRAMECHANGED)) CallProc(h, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
  if (flags & SWP_SHOWWINDOW) ShowWindow(h, SW_SHOWNA);
  if (flags & SWP_HIDEWINDOW) ShowWindow(h, SW_HIDE);
  if ((moved || sized) && W(h) && !(flags & SWP_NOREDRAW)) {
    InvalidateRect(h, nullptr, TRUE);
    if (W(h)->parent && (W(h)->style & WS_CHILD)) InvalidateRect(W(h)->parent, nullptr, TRUE);
  }
  NotifyBackend(h);
  return TRUE;
}

// Keeps the z-order and never activates; a FALSE repaint adds SWP_NOREDRAW, which skips
// invalidating the window and its parent.
BOOL MoveWindow(HWND h, int x, int y, int cx, int cy, BOOL repaint) {
  return SetWindowPos(h, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL GetWindowRect(HWND h, LPRECT r) {
  Window* w = W(h);
  if (!w || !r) {
    SetError(ERROR_INVALID_WINDOW_HANDLE, "GetWindowRect: unknown window");
    return FALSE;
  }
  // The stored size placed at the window's screen origin.
  POINT o = WindowOriginOnScreen(h);
  *r = RECT{o.x, o.y, o.x + (w->rect.right - w->rect.left), o.y + (w->rect.bottom - w->rect.top)};
  return TRUE;
}

BOOL GetClientRect(HWND h, LPRECT r) {
  Window* w = W(h);
  if (!w || !r) {
    SetError(ERROR_INVALID_WINDOW_HANDLE, "GetClientRect: unknown window");
    return FALSE;
  }
  *r = ClientRectOf(*w);
  return TRUE;
}

// Grows the rectangle by the insets NonClientInsets gives for the style; the menu flag is not
// used. 0,0,200,100 with WS_OVERLAPPEDWINDOW becomes -4,-23,204,104.
BOOL AdjustWindowRectEx(LPRECT r, DWORD style, BOOL, DWORD exStyle) {
  if (!r) return FALSE;
  Window tmp;
  tmp.style = style;
  tmp.exStyle = exStyle;
  RECT in = NonClientInsets(tmp);
  r->left -= in.left;
  r->top -= in.top;
  r->right += in.right;
  r->bottom += in.bottom;
  return TRUE;
}

BOOL GetWindowPlacement(HWND h, WINDOWPLACEMENT* p) {
  Window* w = W(h);
  if (!w || !p) return FALSE;
  p->flags = 0;
  p->showCmd = w->minimized ? SW_SHOWMINIMIZED : w->maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  p->rcNormalPosition = w->rect;
  return TRUE;
}

BOOL SetWindowPlacement(HWND h, const WINDOWPLACEMENT* p) {
  if (!W(h) || !p) return FALSE;
  const RECT& r = p->rcNormalPosition;
  SetWindowPos(h, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER);
  ShowWindow(h, static_cast<int>(p->showCmd));
  return TRUE;
}

BOOL ClientToScreen(HWND h, LPPOINT p) {
  if (!W(h) || !p) return FALSE;
  POINT o = ClientOriginOnScreen(h);
  p->x += o.x;
  p->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND h, LPPOINT p) {
  if (!W(h) || !p) return FALSE;
  POINT o = ClientOriginOnScreen(h);
  p->x -= o.x;
  p->y -= o.y;
  return TRUE;
}

// A null window stands for screen coordinates. The offset packs into the result with dx in the low
// word and dy in the high word: from client origin 10,20 to 4,8 gives dx 6 and dy 12.
int MapWindowPoints(HWND from, HWND to, LPPOINT pts, UINT n) {
  POINT a = from ? ClientOriginOnScreen(from) : POINT{0, 0};
  POINT b = to ? ClientOriginOnScreen(to) : POINT{0, 0};
  if ((from && !W(from)) || (to && !W(to))) return 0;
  const int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; i < n; ++i) {
    pts[i].x += dx;
    pts[i].y += dy;
  }
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

// Children are searched from the back of the list, skipping hidden ones, against their whole
// window rects; the hit child is searched in turn, and h itself comes back when no child is hit.
static HWND DeepestChildAt(HWND h, POINT screen) {
  Window* w = W(h);
  if (!w) return nullptr;
  std::vector<HWND> kids = w->children;
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    Window* c = W(*it);
    if (!c || !(c->style & WS_VISIBLE)) continue;
    RECT r;
    GetWindowRect(*it, &r);
    if (screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom) {
      // Group boxes are transparent to the mouse.
      if (winplat::EqualsNoCaseCp1252(c->className, "Button") && (c->style & BS_TYPEMASK) == BS_GROUPBOX) continue;
      return DeepestChildAt(*it, screen);
    }
  }
  return h;
}

namespace ui {
HWND ChildAtPoint(HWND top, POINT screen) { return DeepestChildAt(top, screen); }
}  // namespace ui

// Top-level windows are tried from the last handle to the first; the first visible one containing
// the point is searched down to its deepest child.
HWND WindowFromPoint(POINT p) {
  std::vector<void*> all = S().windows.Handles();
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    HWND h = static_cast<HWND>(*it);
    Window* w = W(h);
    if (!w || (w->style & WS_CHILD) || !(w->style & WS_VISIBLE)) continue;
    RECT r;
    GetWindowRect(h, &r);
    if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) return DeepestChildAt(h, p);
  }
  return nullptr;
}

// p is in the parent's client coordinates. Only direct children are tested, with no check of
// visibility or enabling; a miss inside the client area gives the parent, outside it nullptr.
HWND ChildWindowFromPoint(HWND parent, POINT p) {
  Window* w = W(parent);
  if (!w) return nullptr;
  POINT s = p;
  ClientToScreen(parent, &s);
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
    RECT r;
    if (!GetWindowRect(*it, &r)) continue;
    if (s.x >= r.left && s.x < r.right && s.y >= r.top && s.y < r.bottom) return *it;
  }
  RECT c = ClientRectOf(*w);
  return (p.x >= 0 && p.y >= 0 && p.x < c.right && p.y < c.bottom) ? parent : nullptr;
}

BOOL BringWindowToTop(HWND h) { return SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

// Goes through WM_SETTEXT so class procedures see the change; a null text sets an empty one.
BOOL SetWindowText(HWND h, LPCSTR text) {
  if (!W(h)) {
    SetError(ERROR_INVALID_WINDOW_HANDLE, "SetWindowText: unknown window");
    return FALSE;
  }
  return SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

// buf[0] is cleared first, so a procedure that copies nothing still leaves an empty string.
int GetWindowText(HWND h, LPSTR buf, int n) {
  if (!W(h) || !buf || n <= 0) return 0;
  buf[0] = 0;
  return static_cast<int>(SendMessage(h, WM_GETTEXT, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(buf)));
}

int GetWindowTextLength(HWND h) {
  if (!W(h)) return 0;
  return static_cast<int>(SendMessage(h, WM_GETTEXTLENGTH, 0, 0));
}

// ---- Focus, activation, capture, keys, cursors ----

HWND SetFocus(HWND h) {
  // The top-level window is activated first, then focus changes, then WM_KILLFOCUS goes to the old
  // window. WM_SETFOCUS is sent only if focus is still h after that. The nearest dialog ancestor,
  // up to the top-level window, remembers h as its last focus.
  State& s = S();
  if (h && !W(h)) {
    SetError(ERROR_INVALID_WINDOW_HANDLE, "SetFocus: unknown window");
    return nullptr;
  }
  HWND old = s.focus;
  if (old == h) return old;
  if (h) {
    HWND top = TopLevelOf(h);
    if (top != s.active) SetActiveWindow(top);
  }
  s.focus = h;
  if (old && W(old)) CallProc(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(h), 0);
  if (h && W(h) && s.focus == h) {
    for (HWND p = W(h)->parent; p && W(p); p = W(p)->parent) {
      if (W(p)->isDialog) {
        W(p)->lastFocus = h;
        break;
      }
      if (!(W(p)->style & WS_CHILD)) break;
    }
    CallProc(h, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  }
  return old && W(old) ? old : nullptr;
}

HWND GetFocus() {
  State& s = S();
  if (s.focus && !W(s.focus)) s.focus = nullptr;
  return s.focus;
}

// Always works on the top-level window; the old one hears WA_INACTIVE before the new one hears
// WA_ACTIVE.
HWND SetActiveWindow(HWND h) {
  State& s = S();
  if (h && !W(h)) return nullptr;
  h = h ? TopLevelOf(h) : nullptr;
  HWND old = s.active;
  if (old == h) return old;
  s.active = h;
  if (old && W(old)) CallProc(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(h));
  if (h && W(h)) CallProc(h, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
  return old && W(old) ? old : nullptr;
}

HWND GetActiveWindow() {
  State& s = S();
  if (s.active && !W(s.active)) s.active = nullptr;
  return s.active;
}
// TRUE when there was an earlier active window, or when h's top-level window is active now.
BOOL SetForegroundWindow(HWND h) { return SetActiveWindow(h) != nullptr || GetActiveWindow() == TopLevelOf(h); }
HWND GetForegroundWindow() { return GetActiveWindow(); }

// The desktop hears of the new capture before the old holder gets WM_CAPTURECHANGED; setting the
// same window again sends nothing.
HWND SetCapture(HWND h) {
  State& s = S();
  if (!W(h)) return nullptr;
  HWND old = s.capture;
  s.capture = h;
  if (s.desktop && old != h) s.desktop->CaptureChanged(h);
  if (old && old != h && W(old)) CallProc(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(h));
  return old && W(old) ? old : nullptr;
}

// The holder gets WM_CAPTURECHANGED with lParam 0 even when it released the capture itself, as the
// up-down control does on button-up after clearing its pressed arrow.
BOOL ReleaseCapture() {
  State& s = S();
  HWND old = s.capture;
  s.capture = nullptr;
  if (s.desktop && old) s.desktop->CaptureChanged(nullptr);
  if (old && W(old)) CallProc(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() {
  State& s = S();
  if (s.capture && !W(s.capture)) s.capture = nullptr;
  return s.capture;
}

// Bit 0x80 of the stored key byte becomes the down bit 0x8000 and bit 0x01 the toggle; keys
// outside 0 to 255 read 0.
SHORT GetKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  BYTE k = S().keys[vk];
  return static_cast<SHORT>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}
SHORT GetAsyncKeyState(int vk) { return GetKeyState(vk); }

// An integer resource keeps its id; any named cursor gets the one fixed id. Cursors use generation
// 1 and icons generation 2 of the same handle kind.
HCURSOR LoadCursor(HINSTANCE, LPCSTR name) {
  ULONG_PTR id = IS_INTRESOURCE(name) ? reinterpret_cast<ULONG_PTR>(name) : 32512;
  return static_cast<HCURSOR>(EncodeHandle(kCursorHandle, static_cast<uint32_t>(id), 1));
}
HCURSOR SetCursor(HCURSOR c) {
  HCURSOR old = S().cursor;
  S().cursor = c;
  return old;
}
HCURSOR GetCursor() { return S().cursor; }
BOOL GetCursorPos(LPPOINT p) {
  if (!p) return FALSE;
  *p = S().cursorPos;
  return TRUE;
}
namespace {
// The rectangle the cursor is confined to (screen coordinates); none when empty.
RECT g_cursorClip{};
bool g_cursorClipped = false;
}  // namespace

// Inside a clip the point is kept between left and right - 1 and top and bottom - 1; the max
// guards a clip narrower than one pixel. Clip 0,0,100,50 turns 150,-5 into 99,0.
BOOL SetCursorPos(int x, int y) {
  if (g_cursorClipped) {
    x = std::clamp<int>(x, g_cursorClip.left, std::max<int>(g_cursorClip.left, g_cursorClip.right - 1));
    y = std::clamp<int>(y, g_cursorClip.top, std::max<int>(g_cursorClip.top, g_cursorClip.bottom - 1));
  }
  S().cursorPos = POINT{x, y};
  return TRUE;
}
// Only records the clip; the current cursor position is not moved into it.
BOOL ClipCursor(const RECT* lpRect) {
  g_cursorClipped = lpRect != nullptr;
  g_cursorClip = lpRect ? *lpRect : RECT{};
  return TRUE;
}
BOOL GetClipCursor(LPRECT lpRect) {
  if (!lpRect) return FALSE;
  *lpRect = g_cursorClipped ? g_cursorClip : RECT{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};
  return TRUE;
}
// Only a counter: each call adds or takes one and returns the new count.
int ShowCursor(BOOL show) {
  static int count = 0;
  count += show ? 1 : -1;
  return count;
}
HICON LoadIcon(HINSTANCE, LPCSTR name) {
  ULONG_PTR id = IS_INTRESOURCE(name) ? reinterpret_cast<ULONG_PTR>(name) : 32512;
  return reinterpret_cast<HICON>(EncodeHandle(kCursorHandle, static_cast<uint32_t>(id), 2));
}
BOOL DestroyIcon(HICON) { return TRUE; }
UINT GetDoubleClickTime() { return 500; }
// Every beep is counted for BeepCount and passed to the desktop if one is set.
BOOL MessageBeep(UINT) {
  ++S().beeps;
  if (ui::Desktop* d = S().desktop) d->Beep();
  return TRUE;
}

// ---- The default window procedure ----

namespace {

LRESULT DefOnSetText(HWND h, Window* w, LPARAM lp) {
  const char* t = reinterpret_cast<const char*>(lp);
  w->text = t ? t : "";
  InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

// wp is the buffer size: text Hello with wp 4 yields Hel and returns 3, the count without the
// terminator.
LRESULT DefOnGetText(Window* w, WPARAM wp, LPARAM lp) {
  char* buf = reinterpret_cast<char*>(lp);
  if (!buf || wp == 0) return 0;
  size_t n = std::min(w->text.size(), static_cast<size_t>(wp) - 1);
  memcpy(buf, w->text.data(), n);
  buf[n] = 0;
  return static_cast<LRESULT>(n);
}

LRESULT DefOnSetFont(HWND h, Window* w, WPARAM wp, LPARAM lp) {
  w->font = reinterpret_cast<HFONT>(wp);
  if (lp) InvalidateRect(h, nullptr, TRUE);
  return 0;
}

LRESULT DefOnClose(HWND h) {
  DestroyWindow(h);
  return 0;
}

// The low four bits of the command are masked off before comparing with SC_CLOSE.
LRESULT DefOnSysCommand(HWND h, WPARAM wp) {
  if ((wp & 0xFFF0) == SC_CLOSE) SendMessage(h, WM_CLOSE, 0, 0);
  return 0;
}

// No class brush means nothing is erased and 0 is returned.
LRESULT DefOnEraseBackground(Window* w, WPARAM wp) {
  HBRUSH br = w->classBackground;
  if (!br) return 0;
  RECT c = ClientRectOf(*w);
  FillRect(reinterpret_cast<HDC>(wp), &c, br);
  return 1;
}

// Pairs BeginPaint with EndPaint without drawing anything.
LRESULT DefOnPaint(HWND h) {
  PAINTSTRUCT ps;
  BeginPaint(h, &ps);
  EndPaint(h, &ps);
  return 0;
}

// The client rect is taken before WM_MOVE; the flags come from SetWindowPos, which marks unchanged
// position and size.
LRESULT DefOnWindowPosChanged(HWND h, Window* w, LPARAM lp) {
  const WINDOWPOS* pos = reinterpret_cast<const WINDOWPOS*>(lp);
  RECT c = ClientRectOf(*w);
  if (pos && !(pos->flags & SWP_NOMOVE)) CallProc(h, WM_MOVE, 0, MAKELPARAM(w->rect.left, w->rect.top));
  if (pos && !(pos->flags & SWP_NOSIZE) && W(h))
    CallProc(h, WM_SIZE, w->minimized ? SIZE_MINIMIZED : w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
             MAKELPARAM(c.right, c.bottom));
  return 0;
}

// The right button's release asks for the context menu at that point.
LRESULT DefOnRightButtonUp(HWND h, LPARAM lp) {
  POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  ClientToScreen(h, &p);
  SendMessage(h, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h), MAKELPARAM(p.x, p.y));
  return 0;
}

// Context menus, wheel turns and help requests go up from a child to its parent.
LRESULT DefToParent(Window* w, UINT msg, WPARAM wp, LPARAM lp) {
  if ((w->style & WS_CHILD) && w->parent) return SendMessage(w->parent, msg, wp, lp);
  return 0;
}

// The parent may set the cursor first; else the class cursor in the client area, the arrow elsewhere.
LRESULT DefOnSetCursor(HWND h, Window* w, WPARAM wp, LPARAM lp) {
  if ((w->style & WS_CHILD) && w->parent && SendMessage(w->parent, WM_SETCURSOR, wp, lp)) return TRUE;
  w = W(h);
  if (w && LOWORD(lp) == HTCLIENT && w->classCursor) {
    SetCursor(w->classCursor);
    return TRUE;
  }
  if (LOWORD(lp) != HTCLIENT) SetCursor(LoadCursor(nullptr, IDC_ARROW));
  return FALSE;
}

// Checks run outside the window, client area, vertical bar, horizontal bar, caption; the corner
// where both scroll bars meet falls through to HTBORDER.
LRESULT DefOnHitTest(HWND h, Window* w, LPARAM lp) {
  POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  RECT wr;
  GetWindowRect(h, &wr);
  if (p.x < wr.left || p.x >= wr.right || p.y < wr.top || p.y >= wr.bottom) return HTNOWHERE;
  ScreenToClient(h, &p);
  RECT c = ClientRectOf(*w);
  if (p.x >= 0 && p.y >= 0 && p.x < c.right && p.y < c.bottom) return HTCLIENT;
  if ((w->style & WS_VSCROLL) && p.x >= c.right && p.y < c.bottom) return HTVSCROLL;
  if ((w->style & WS_HSCROLL) && p.y >= c.bottom && p.x < c.right) return HTHSCROLL;
  if ((w->style & WS_CAPTION) == WS_CAPTION && p.y < 0) return HTCAPTION;
  return HTBORDER;
}

LRESULT DefOnSetRedraw(HWND h, Window* w, WPARAM wp) {
  w->redraw = wp != 0;
  if (wp) InvalidateRect(h, nullptr, TRUE);
  return 0;
}

LRESULT DefOnCancelMode(HWND h) {
  if (S().capture == h) ReleaseCapture();
  return 0;
}

// A character as a code point: one of code page 1252 comes as WM_CHAR; one it lacks cannot be taken (a beep).
LRESULT DefOnUniChar(HWND h, WPARAM wp, LPARAM lp) {
  if (wp == UNICODE_NOCHAR) return FALSE;
  const int byte = winplat::Cp1252ByteOf(static_cast<uint32_t>(wp));
  if (byte >= 0) SendMessage(h, WM_CHAR, static_cast<WPARAM>(byte), lp);
  else MessageBeep(MB_ICONEXCLAMATION);
  return FALSE;
}

// Edits and list boxes on the window colour, the other controls on the button face.
LRESULT DefOnCtlColor(UINT msg, WPARAM wp) {
  HDC dc = reinterpret_cast<HDC>(wp);
  const bool window = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(window ? COLOR_WINDOW : COLOR_BTNFACE));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(window ? COLOR_WINDOW : COLOR_BTNFACE));
}

}  // namespace

// WM_NCCREATE answers TRUE so SendCreation goes on; any message not listed answers 0.
LRESULT DefWindowProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = W(h);
  if (!w) return 0;
  switch (msg) {
    case WM_NCCREATE: return TRUE;
    case WM_SETTEXT: return DefOnSetText(h, w, lp);
    case WM_GETTEXT: return DefOnGetText(w, wp, lp);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_SETFONT: return DefOnSetFont(h, w, wp, lp);
    case WM_GETFONT: return reinterpret_cast<LRESULT>(w->font);
    case WM_CLOSE: return DefOnClose(h);
    // Code page 1252 is single-byte: an input method's character arrives as one ordinary character.
    case WM_IME_CHAR: return SendMessage(h, WM_CHAR, wp & 0xFF, lp);
    case WM_UNICHAR: return DefOnUniChar(h, wp, lp);
    case WM_SYSCOMMAND: return DefOnSysCommand(h, wp);
    case WM_ERASEBKGND: return DefOnEraseBackground(w, wp);
    case WM_PAINT: return DefOnPaint(h);
    case WM_WINDOWPOSCHANGED: return DefOnWindowPosChanged(h, w, lp);
    case WM_RBUTTONUP: return DefOnRightButtonUp(h, lp);
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
    case WM_HELP: return DefToParent(w, msg, wp, lp);
    case WM_SETCURSOR: return DefOnSetCursor(h, w, wp, lp);
    case WM_NCHITTEST: return DefOnHitTest(h, w, lp);
    case WM_NCLBUTTONDOWN: return DefOnNcLButtonDown(h, wp, lp);
    case WM_MOUSEACTIVATE: return MA_ACTIVATE;
    case WM_SETREDRAW: return DefOnSetRedraw(h, w, wp);
    case WM_CANCELMODE: return DefOnCancelMode(h);
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return DefOnCtlColor(msg, wp);
    case WM_GETMINMAXINFO: return 0;
    case WM_NCDESTROY: return 0;
  }
  return 0;
}

// Calls the procedure directly, without the dispatchDepth guard and garbage collection that
// CallProc adds.
LRESULT CallWindowProc(WNDPROC proc, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (!proc) return 0;
  return proc(h, msg, wp, lp);
}

// ---- Rectangles ----

BOOL SetRect(LPRECT r, int l, int t, int rr, int b) {
  if (!r) return FALSE;
  *r = RECT{l, t, rr, b};
  return TRUE;
}
BOOL SetRectEmpty(LPRECT r) { return SetRect(r, 0, 0, 0, 0); }
BOOL CopyRect(LPRECT d, const RECT* s) {
  if (!d || !s) return FALSE;
  *d = *s;
  return TRUE;
}
BOOL InflateRect(LPRECT r, int dx, int dy) {
  if (!r) return FALSE;
  r->left -= dx;
  r->right += dx;
  r->top -= dy;
  r->bottom += dy;
  return TRUE;
}
BOOL OffsetRect(LPRECT r, int dx, int dy) {
  if (!r) return FALSE;
  r->left += dx;
  r->right += dx;
  r->top += dy;
  r->bottom += dy;
  return TRUE;
}
// A null rectangle counts as empty, as does one with no width or no height.
BOOL IsRectEmpty(const RECT* r) { return !r || r->left >= r->right || r->top >= r->bottom; }
// An empty intersection stores a zero rectangle and returns FALSE.
BOOL IntersectRect(LPRECT d, const RECT* a, const RECT* b) {
  if (!d || !a || !b) return FALSE;
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(&r)) {
    *d = RECT{0, 0, 0, 0};
    return FALSE;
  }
  *d = r;
  return TRUE;
}
// An empty side yields the other side unchanged; FALSE only when both are empty.
BOOL UnionRect(LPRECT d, const RECT* a, const RECT* b) {
  if (!d || !a || !b) return FALSE;
  if (IsRectEmpty(a)) {
    *d = *b;
    return !IsRectEmpty(b);
  }
  if (IsRectEmpty(b)) {
    *d = *a;
    return TRUE;
  }
  *d = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
            std::max(a->bottom, b->bottom)};
  return TRUE;
}
// The right and bottom edges are outside the rectangle.
BOOL PtInRect(const RECT* r, POINT p) {
  return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}
BOOL EqualRect(const RECT* a, const RECT* b) {
  return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

namespace ui {
std::string LastUiError() { return S().lastError; }
void SetCreateHook(CreateHook hook) { S().createHook = hook; }
void SetDestroyHook(DestroyHook hook) { S().destroyHook = hook; }
int WindowCount() { return S().windows.Count(); }
unsigned long BeepCount() { return S().beeps; }
void SetBackend(Backend* backend) { S().backend = backend; }
// The desktop also becomes the backend; a later SetBackend can point the backend elsewhere.
void SetDesktop(Desktop* desktop) {
  S().desktop = desktop;
  S().backend = desktop;
}
Desktop* GetDesktop() { return S().desktop; }

namespace {
DesktopLostHook g_desktopLost;
}  // namespace

void SetDesktopLostHook(DesktopLostHook hook) { g_desktopLost = std::move(hook); }

// The desktop is cleared first. The status is the hook's answer, or 1 when there is no hook and
// the reason goes to stderr; every output stream is flushed before _Exit skips the exit handlers.
void DesktopLost(const std::string& why) {
  SetDesktop(nullptr);
  // The hook runs once: a second loss while it runs ends the process without it.
  const DesktopLostHook hook = std::exchange(g_desktopLost, nullptr);
  int status = 1;
  if (hook)
    status = hook(why);
  else
    std::fprintf(stderr, "%s\n", why.c_str());
  std::fflush(nullptr);
  // Nothing of the desktop may run again, not even the exit handlers of its libraries.
  std::_Exit(status);
}
// The resource id LoadCursor packed into the handle; 0 for null or any handle of another kind.
// Icon handles share the kind, so they give their id too.
int CursorResourceId(HCURSOR cursor) {
  uint32_t index, gen;
  return cursor && DecodeHandle(cursor, kCursorHandle, index, gen) ? static_cast<int>(index) : 0;
}
}  // namespace ui
