// Messages: sending with a nesting limit, the posted queue, timers on the platform clock, the paint cycle,
// keyboard translation, the pump with its pre-translation hook, and simulated input.
#include <algorithm>

#include "platform/ui/detail/state.h"
#include "platform/win/timeapi.h"
#include "platform/win/winplat_clock.h"

namespace {
// SendMessage refuses nesting past this depth with ERROR_STACK_OVERFLOW, so a handler that keeps
// sending to itself fails with an error instead of exhausting the real stack.
constexpr int kMaxSendDepth = 200;
}

namespace ui::detail {

// Picks the due timer with the earliest due time, the first in the list on a tie, and copies it
// out. It neither filters by window nor reschedules.
bool NextDueTimer(Timer& out) {
  State& s = S();
  const ULONGLONG now = GetTickCount64();
  const Timer* best = nullptr;
  for (const Timer& t : s.timers)
    if (t.due <= now && (!best || t.due < best->due)) best = &t;
  if (!best) return false;
  out = *best;
  return true;
}

}  // namespace ui::detail

using namespace ui::detail;

LRESULT SendMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  State& s = S();
  if (!W(h)) {
    SetError(ERROR_INVALID_WINDOW_HANDLE, "SendMessage: message " + std::to_string(msg) + " to an unknown window");
    return 0;
  }
  if (s.sendDepth >= kMaxSendDepth) {
    SetError(ERROR_STACK_OVERFLOW, "SendMessage: nesting deeper than " + std::to_string(kMaxSendDepth) +
                                       " (message " + std::to_string(msg) + " refused)");
    return 0;
  }
  // The depth is counted only around the call, so every return path leaves it balanced.
  ++s.sendDepth;
  LRESULT r = CallProc(h, msg, wp, lp);
  --s.sendDepth;
  return r;
}

BOOL PostMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  // A null window is allowed and makes a thread message. Each message is stamped with the tick
  // count and cursor position that GetMessageTime and GetMessagePos report while it is dispatched.
  if (h && !W(h)) {
    SetError(ERROR_INVALID_WINDOW_HANDLE, "PostMessage: unknown window");
    return FALSE;
  }
  MSG m{h, msg, wp, lp, GetTickCount(), S().cursorPos};
  S().queue.push_back(m);
  return TRUE;
}

// The thread id is ignored, and the message goes to the one queue with a null window.
BOOL PostThreadMessage(DWORD, UINT msg, WPARAM wp, LPARAM lp) { return PostMessage(nullptr, msg, wp, lp); }

void PostQuitMessage(int code) {
  State& s = S();
  // Only a flag is set. PeekMessage offers WM_QUIT once no posted message matches, so messages
  // already queued are delivered first.
  s.quit = true;
  s.quitCode = code;
}

static bool Matches(const MSG& m, HWND filter, UINT lo, UINT hi) {
  // A filter of -1 matches only thread messages. A window filter also matches its descendants
  // through IsChild, and null matches everything. lo = hi = 0 means any message.
  if (filter == reinterpret_cast<HWND>(-1)) {
    if (m.hwnd) return false;
  } else if (filter && m.hwnd != filter && !IsChild(filter, m.hwnd)) {
    return false;
  }
  if (lo == 0 && hi == 0) return true;
  return m.message >= lo && m.message <= hi;
}

static bool NeedsPaint(HWND h) {
  Window* w = W(h);
  return w && w->hasInvalid && w->redraw && IsWindowVisible(h);
}

BOOL PeekMessage(LPMSG out, HWND filter, UINT lo, UINT hi, UINT remove) {
  State& s = S();
  if (filter && filter != reinterpret_cast<HWND>(-1) && !W(filter)) {
    SetError(ERROR_INVALID_WINDOW_HANDLE, "PeekMessage: unknown window filter");
    return FALSE;
  }
  // Priority is posted messages in FIFO order first, then WM_QUIT, then a due timer, then
  // WM_PAINT. Timer and paint messages are made on demand and never stored in the queue.
  for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
    if (!Matches(*it, filter, lo, hi)) continue;
    if (out) *out = *it;
    if (remove & PM_REMOVE) s.queue.erase(it);
    return TRUE;
  }
  if (s.quit && (lo == 0 || (WM_QUIT >= lo && WM_QUIT <= hi))) {
    if (out) *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(s.quitCode), 0, GetTickCount(), s.cursorPos};
    // Removing clears the flag, so WM_QUIT is delivered once per PostQuitMessage.
    if (remove & PM_REMOVE) s.quit = false;
    return TRUE;
  }
  Timer t;
  if ((lo == 0 && hi == 0) || (WM_TIMER >= lo && WM_TIMER <= hi)) {
    std::vector<Timer> due;
    const ULONGLONG now = GetTickCount64();
    for (const Timer& x : s.timers)
      if (x.due <= now && Matches(MSG{x.hwnd, WM_TIMER, 0, 0, 0, {}}, filter, 0, 0)) due.push_back(x);
    if (!due.empty()) {
      t = *std::min_element(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return a.due < b.due; });
      if (out)
        *out = MSG{t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), GetTickCount(), s.cursorPos};
      if (remove & PM_REMOVE) {
        for (Timer& x : s.timers)
          if (x.hwnd == t.hwnd && x.id == t.id) x.due = (x.due + x.elapse > now) ? x.due + x.elapse : now + x.elapse;
      }
      return TRUE;
    }
  }
  // WM_PAINT goes to the first window in handle order that needs painting. PM_REMOVE has no effect
  // here: it keeps coming until hasInvalid is cleared by DispatchMessage, ValidateRect or
  // PaintNow.
  if ((lo == 0 && hi == 0) || (WM_PAINT >= lo && WM_PAINT <= hi)) {
    for (void* x : s.windows.Handles()) {
      HWND h = static_cast<HWND>(x);
      if (!NeedsPaint(h)) continue;
      MSG m{h, WM_PAINT, 0, 0, GetTickCount(), s.cursorPos};
      if (!Matches(m, filter, 0, 0)) continue;
      if (out) *out = m;
      return TRUE;
    }
  }
  return FALSE;
}

BOOL GetMessage(LPMSG out, HWND filter, UINT lo, UINT hi) {
  if (filter && !W(filter)) return -1;
  MSG m;
  // Never blocks: an empty queue gives WM_NULL and TRUE, so callers loop instead of waiting.
  if (!PeekMessage(&m, filter, lo, hi, PM_REMOVE)) m = MSG{nullptr, WM_NULL, 0, 0, GetTickCount(), S().cursorPos};
  if (out) *out = m;
  return m.message == WM_QUIT ? FALSE : TRUE;
}

static int CharOfKey(UINT vk, bool shift, bool ctrl) {
  // With Ctrl held a letter gives a control code (Ctrl+C is 3). Otherwise the case follows Shift
  // XOR the Caps Lock toggle bit: Shift with Caps Lock on gives lowercase.
  if (vk >= 'A' && vk <= 'Z') {
    if (ctrl) return static_cast<int>(vk - 'A' + 1);
    const bool caps = (GetKeyState(VK_CAPITAL) & 1) != 0;
    return (shift != caps) ? static_cast<int>(vk) : static_cast<int>(vk - 'A' + 'a');
  }
  // With Ctrl held, nothing but a letter gives a character.
  if (ctrl) return -1;
  if (vk >= '0' && vk <= '9') {
    static const char shifted[] = "=!\"\xA7$%&/()";
    // Shifted digits come from a fixed table indexed by digit, and unshifted digits give
    // themselves.
    return shift ? static_cast<unsigned char>(shifted[vk - '0']) : static_cast<int>(vk);
  }
  // Numpad digits ignore Shift. -1 at the end means the key makes no character.
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<int>('0' + (vk - VK_NUMPAD0));
  switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_ESCAPE: return 27;
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return ',';
    case VK_DIVIDE: return '/';
    case 0xBB: return shift ? '*' : '+';
    case 0xBC: return shift ? ';' : ',';
    case 0xBD: return shift ? '_' : '-';
    case 0xBE: return shift ? ':' : '.';
  }
  return -1;
}

BOOL TranslateMessage(const MSG* m) {
  if (!m || (m->message != WM_KEYDOWN && m->message != WM_SYSKEYDOWN)) return FALSE;
  // A desktop posts the characters of its own keys, so translating them as well would double them.
  if (m->lParam & ui::kDesktopKeyFlag) return FALSE;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  int ch = CharOfKey(static_cast<UINT>(m->wParam), shift, ctrl);
  if (ch < 0) return FALSE;
  MSG c = *m;
  c.message = m->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  c.wParam = static_cast<WPARAM>(ch);
  // The character goes to the front of the queue, so it is the next message delivered, ahead of
  // anything already queued.
  S().queue.push_front(c);
  return TRUE;
}

LRESULT DispatchMessage(const MSG* m) {
  if (!m) return 0;
  State& s = S();
  // A timer with a callback runs it, also one of the thread (no window).
  if (m->message == WM_TIMER && m->lParam) {
    TIMERPROC proc = reinterpret_cast<TIMERPROC>(m->lParam);
    ++s.dispatchDepth;
    proc(m->hwnd, WM_TIMER, m->wParam, GetTickCount());
    --s.dispatchDepth;
    CollectGarbage();
    return 0;
  }
  if (!m->hwnd) return 0;
  // The current message is restored afterwards, so after a nested pump inside a handler
  // GetMessagePos and GetMessageTime again report the outer message.
  MSG saved = s.current;
  s.current = *m;
  LRESULT r = SendMessage(m->hwnd, m->message, m->wParam, m->lParam);
  s.current = saved;
  if (m->message == WM_PAINT) {
    if (Window* w = W(m->hwnd)) w->hasInvalid = false;  // a window that does not validate is not painted again
  }
  return r;
}

DWORD GetMessagePos() {
  const POINT& p = S().current.pt;
  // Each coordinate is cut to 16 bits, so a negative x comes back as a large word unless the
  // caller sign-extends it.
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}
LONG GetMessageTime() { return static_cast<LONG>(S().current.time); }
BOOL InSendMessage() { return FALSE; }

// ---- Timers ----

UINT_PTR SetTimer(HWND h, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  State& s = S();
  if (h && !W(h)) {
    SetError(ERROR_INVALID_WINDOW_HANDLE, "SetTimer: unknown window");
    return 0;
  }
  // Thread timers get a fresh id from a counter on every call, so the id argument is ignored and
  // each call adds a new timer. Window timers are keyed by window and id, and setting the same
  // pair again resets its period, due time and callback.
  if (!h) {
    static UINT_PTR next = 0x7000;
    id = ++next;
  }
  // A period of 0 becomes 1 ms.
  const UINT ms = std::max<UINT>(elapse, 1);
  const ULONGLONG due = GetTickCount64() + ms;
  for (Timer& t : s.timers) {
    if (t.hwnd == h && t.id == id) {
      t.elapse = ms;
      t.due = due;
      t.proc = proc;
      return h ? (id ? id : 1) : id;
    }
  }
  s.timers.push_back(Timer{h, id, ms, due, proc});
  return h ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND h, UINT_PTR id) {
  State& s = S();
  // Only the first timer with this window and id is removed.
  auto it = std::find_if(s.timers.begin(), s.timers.end(), [&](const Timer& t) { return t.hwnd == h && t.id == id; });
  if (it == s.timers.end()) return FALSE;
  s.timers.erase(it);
  // A WM_TIMER already posted stays; generated ones simply stop.
  return TRUE;
}

// ---- Invalidation ----

static void Invalidate(HWND h, const RECT* r, bool erase, bool children) {
  Window* w = W(h);
  if (!w) return;
  // The rectangle is clipped to the client area. A null rectangle stands for the whole client area
  // and is recorded even when that area is empty, while a rectangle wholly outside adds nothing.
  RECT c = ClientRectOf(*w);
  RECT add = r ? *r : c;
  IntersectRect(&add, &add, &c);
  if (!IsRectEmpty(&add) || !r) {
    // Dirty areas accumulate as a bounding box: (0,0,10,10) and then (20,20,30,30) give
    // (0,0,30,30).
    if (w->hasInvalid)
      UnionRect(&w->invalid, &w->invalid, &add);
    else
      w->invalid = add;
    w->hasInvalid = true;
    if (erase) w->eraseNeeded = true;
  }
  if (children) {
    // The child list is copied before recursing. Children are invalidated over their whole client
    // area.
    std::vector<HWND> kids = w->children;
    for (HWND k : kids) Invalidate(k, nullptr, erase, true);
  }
}

BOOL InvalidateRect(HWND h, const RECT* r, BOOL erase) {
  // A null window returns TRUE and does nothing.
  if (!h) return TRUE;
  if (!W(h)) {
    SetError(ERROR_INVALID_WINDOW_HANDLE, "InvalidateRect: unknown window");
    return FALSE;
  }
  Invalidate(h, r, erase != FALSE, false);
  NotifyBackend(h);
  return TRUE;
}

BOOL ValidateRect(HWND h, const RECT*) {
  Window* w = W(h);
  if (!w) return FALSE;
  // The rectangle is ignored, and the whole window is validated.
  w->hasInvalid = false;
  w->eraseNeeded = false;
  return TRUE;
}

BOOL GetUpdateRect(HWND h, LPRECT r, BOOL) {
  Window* w = W(h);
  if (!w) return FALSE;
  if (r) *r = w->hasInvalid ? w->invalid : RECT{0, 0, 0, 0};
  // The return value says whether a non-empty area is pending, and the rectangle is zeroed when
  // none is.
  return w->hasInvalid && !IsRectEmpty(&w->invalid);
}

static void PaintNow(HWND h, bool children) {
  // WM_PAINT is sent synchronously, and the dirty state is then cleared whether or not the handler
  // validated.
  if (NeedsPaint(h)) SendMessage(h, WM_PAINT, 0, 0);
  if (Window* w = W(h)) w->hasInvalid = false;
  if (!children) return;
  Window* w = W(h);
  if (!w) return;
  // The child list is copied because painting may change it.
  std::vector<HWND> kids = w->children;
  for (HWND k : kids) PaintNow(k, true);
}

BOOL UpdateWindow(HWND h) {
  if (!W(h)) return FALSE;
  PaintNow(h, false);
  return TRUE;
}

BOOL RedrawWindow(HWND h, const RECT* r, HRGN, UINT flags) {
  if (!W(h)) return FALSE;
  // The steps run in a fixed order: invalidate, then validate, then paint. RDW_ERASENOW is handled
  // the same as RDW_UPDATENOW, and the region is ignored.
  if (flags & RDW_INVALIDATE) Invalidate(h, r, (flags & RDW_ERASE) != 0, (flags & RDW_ALLCHILDREN) != 0);
  if (flags & RDW_VALIDATE) ValidateRect(h, r);
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) PaintNow(h, (flags & RDW_ALLCHILDREN) != 0);
  NotifyBackend(h);
  return TRUE;
}

// The offsets are ignored, and the whole window is just invalidated and erased.
BOOL ScrollWindow(HWND h, int, int, const RECT*, const RECT*) { return InvalidateRect(h, nullptr, TRUE); }

// ---- The pump and simulated input ----

namespace ui {

// A hook that returns true consumes the message, so it is neither translated nor dispatched.
void SetPreTranslateHook(PreTranslateHook hook) { S().preTranslate = hook; }
PreTranslateHook GetPreTranslateHook() { return S().preTranslate; }

static HWND DialogAncestor(HWND h) {
  HWND found = nullptr;
  // Climbs from h through WS_CHILD parents and stops at the first top-level window. found is
  // overwritten at each dialog, so the outermost dialog in the chain wins.
  for (Window* w = W(h); w; w = W(h)) {
    if (w->isDialog) found = h;
    if (!(w->style & WS_CHILD)) break;
    h = w->parent;
  }
  return found;
}

int PumpMessages(int maxMessages) {
  State& s = S();
  // The desktop is polled first so that its input is queued before the loop reads the queue.
  if (s.desktop) s.desktop->Poll();
  int n = 0;
  MSG m;
  while (n < maxMessages && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    ++n;
    // Taking WM_QUIT with PM_REMOVE cleared the quit flag, so it is set again for outer loops and
    // the pump stops.
    if (m.message == WM_QUIT) {
      s.quit = true;
      s.quitCode = static_cast<int>(m.wParam);
      break;
    }
    if (s.preTranslate && s.preTranslate(&m)) continue;
    // Paint and timer messages skip IsDialogMessage.
    if (m.hwnd && m.message != WM_PAINT && m.message != WM_TIMER) {
      HWND dlg = DialogAncestor(m.hwnd);
      if (dlg && IsDialogMessage(dlg, &m)) continue;
    }
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  CollectGarbage();
  return n;
}

bool WaitForMessage() {
  State& s = S();
  MSG m;
  // Without a desktop this reduces to a single peek. With one, it waits between peeks for at most
  // a million rounds.
  for (int turns = 0; s.desktop && turns < 1000000; ++turns) {
    if (PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) return m.message != WM_QUIT;
    s.desktop->Wait();
  }
  return PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE) && m.message != WM_QUIT;
}

int MillisecondsToNextTimer() {
  const State& s = S();
  if (s.timers.empty()) return -1;
  ULONGLONG due = s.timers.front().due;
  for (const Timer& t : s.timers) due = std::min(due, t.due);
  const ULONGLONG now = GetTickCount64();
  // -1 means no timers and 0 means one is overdue. Otherwise the wait is capped at INT_MAX
  // milliseconds.
  return due <= now ? 0 : static_cast<int>(std::min<ULONGLONG>(due - now, 0x7FFFFFFF));
}

void AdvanceClock(int ms) {
  // The platform clock is switched to the test clock, so the steps below move it by exact amounts.
  if (!winplat::IsClockFakeForTests()) winplat::SetClockForTests(1700000000000LL);
  PumpMessages();
  if (ms <= 0) return;
  State& s = S();
  ULONGLONG now = GetTickCount64();
  const ULONGLONG target = now + static_cast<ULONGLONG>(ms);
  for (int guard = 0; guard < 1000000; ++guard) {
    ULONGLONG next = target;
    // Time moves to whichever comes first, the earliest due timer or the target, and never
    // backwards for an overdue timer. Pumping after each step lets each timer fire at its own time
    // and reschedule. With ms = 250 and a 100 ms timer starting at 0, the steps land at 100, 200
    // and 250, and the timer fires twice.
    for (const Timer& t : s.timers) next = std::min(next, std::max(t.due, now));
    if (next > now) winplat::AdvanceClockForTests(static_cast<int64_t>(next - now));
    now = GetTickCount64();
    PumpMessages();
    if (now >= target) break;
  }
}

static void SetKey(UINT vk, bool down) {
  // 0x80 marks the key as down and 0x01 is its toggle. The toggle flips only on an up-to-down
  // change, so repeated presses without a release flip Caps Lock once. The key code is masked to
  // index the 256-entry table.
  BYTE& k = S().keys[vk & 0xFF];
  if (down) {
    if (!(k & 0x80)) k ^= 0x01;
    k |= 0x80;
  } else {
    k &= static_cast<BYTE>(~0x80);
  }
}

void SetKeyDown(UINT vk, bool down) { SetKey(vk, down); }

UINT MouseKeyFlags() {
  UINT k = 0;
  if (GetKeyState(VK_LBUTTON) < 0) k |= MK_LBUTTON;
  if (GetKeyState(VK_RBUTTON) < 0) k |= MK_RBUTTON;
  if (GetKeyState(VK_MBUTTON) < 0) k |= MK_MBUTTON;
  if (GetKeyState(VK_SHIFT) < 0) k |= MK_SHIFT;
  if (GetKeyState(VK_CONTROL) < 0) k |= MK_CONTROL;
  return k;
}

static bool InputAllowed(HWND h) {
  // Input is blocked when the window or any ancestor up to the top-level window is disabled. It is
  // also blocked when the chain reaches a parent that no longer exists, since W(h) is then null.
  for (Window* w = W(h); w; w = W(h)) {
    if (w->style & WS_DISABLED) return false;
    if (!(w->style & WS_CHILD)) break;
    h = w->parent;
  }
  return W(h) != nullptr;
}

// Posts a mouse message for a point given in the client coordinates of hwnd, to the capture window when
// there is one.
static void PostMouse(HWND hwnd, UINT msg, int x, int y, WPARAM extra = 0) {
  POINT screen{x, y};
  ClientToScreen(hwnd, &screen);
  // The cursor moves even when the input is then blocked.
  S().cursorPos = screen;
  HWND target = GetCapture() ? GetCapture() : hwnd;
  if (!InputAllowed(target)) return;
  POINT p = screen;
  if (msg == WM_MOUSEWHEEL) {
    // A wheel message carries screen coordinates in lParam and the delta in the high word of
    // wParam.
    PostMessage(target, msg, MAKEWPARAM(MouseKeyFlags(), extra), MAKELPARAM(screen.x, screen.y));
    return;
  }
  ScreenToClient(target, &p);
  if (msg == WM_MOUSEMOVE || msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN) {
    // WM_SETCURSOR is sent synchronously first, and its handler may destroy the target, hence the
    // check below.
    SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(HTCLIENT, msg));
  }
  if (!W(target)) return;
  PostMessage(target, msg, MouseKeyFlags(), MAKELPARAM(p.x, p.y));
}

void MouseMove(HWND h, int x, int y) {
  if (!W(h)) return;
  PostMouse(h, WM_MOUSEMOVE, x, y);
  PumpMessages();
}

static void ButtonClick(HWND h, int x, int y, UINT down, UINT up, UINT vk) {
  if (!W(h)) return;
  // The button stays down while the down message is pumped, so handlers see it pressed through
  // GetKeyState and MouseKeyFlags.
  SetKey(vk, true);
  PostMouse(h, down, x, y);
  PumpMessages();
  SetKey(vk, false);
  // The release goes to the window if it still exists, or else to the capture window.
  if (W(h) || GetCapture()) {
    HWND target = W(h) ? h : GetCapture();
    PostMouse(target, up, x, y);
  }
  PumpMessages();
}

void Click(HWND h, int x, int y) { ButtonClick(h, x, y, WM_LBUTTONDOWN, WM_LBUTTONUP, VK_LBUTTON); }

void DoubleClick(HWND h, int x, int y) {
  Click(h, x, y);
  if (!W(h)) return;
  Window* w = W(h);
  // The second press is a double click only for classes with CS_DBLCLKS, and a plain second press
  // otherwise.
  const bool dbl = w && (w->classStyle & CS_DBLCLKS);
  ButtonClick(h, x, y, dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, WM_LBUTTONUP, VK_LBUTTON);
}

void RightClick(HWND h, int x, int y) { ButtonClick(h, x, y, WM_RBUTTONDOWN, WM_RBUTTONUP, VK_RBUTTON); }

void MouseWheel(HWND h, int x, int y, int delta) {
  if (!W(h)) return;
  // The delta is cut to 16 bits: -120 becomes 0xFF88.
  PostMouse(h, WM_MOUSEWHEEL, x, y, static_cast<WPARAM>(static_cast<WORD>(static_cast<short>(delta))));
  PumpMessages();
}

void ClickCenter(HWND h) {
  RECT r;
  if (!GetClientRect(h, &r)) return;
  // The point is the middle of the client area, in client coordinates.
  Click(h, r.right / 2, r.bottom / 2);
}

void KeyPress(UINT vk, UINT modifiers) {
  // The modifiers mix mouse-key bits (MK_SHIFT, MK_CONTROL) with FALT for ALT.
  const bool alt = (modifiers & FALT) != 0;
  if (modifiers & MK_SHIFT) SetKey(VK_SHIFT, true);
  if (modifiers & MK_CONTROL) SetKey(VK_CONTROL, true);
  if (alt) SetKey(VK_MENU, true);
  HWND target = GetFocus() ? GetFocus() : GetActiveWindow();
  if (target && InputAllowed(target)) {
    SetKey(vk, true);
    // The lParam holds a repeat count of 1. With ALT, bit 29 is set as the context code.
    PostMessage(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, alt ? (1 | (1 << 29)) : 1);
    PumpMessages();
    SetKey(vk, false);
    // The target is found again because handling the key-down may move the focus.
    target = GetFocus() ? GetFocus() : GetActiveWindow();
    // The key-up lParam sets the previous-state and transition bits.
    if (target) PostMessage(target, alt ? WM_SYSKEYUP : WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
    PumpMessages();
  }
  // The modifiers are released even when no window took the key.
  if (modifiers & MK_SHIFT) SetKey(VK_SHIFT, false);
  if (modifiers & MK_CONTROL) SetKey(VK_CONTROL, false);
  if (alt) SetKey(VK_MENU, false);
}

void TypeText(const std::string& text) {
  // Each byte is posted as WM_CHAR to the current focus and pumped on its own. Typing stops at the
  // first byte that finds no focus or blocked input.
  for (unsigned char c : text) {
    HWND target = GetFocus();
    if (!target || !InputAllowed(target)) return;
    PostMessage(target, WM_CHAR, c, 1);
    PumpMessages();
  }
}

void ResetForTests() {
  State& s = S();
  // Top-level windows are destroyed first and any windows still left afterwards, so child windows
  // normally go with their parents.
  for (void* x : s.windows.Handles()) {
    Window* w = W(static_cast<HWND>(x));
    if (w && !(w->style & WS_CHILD) && !w->destroying) DestroyWindow(static_cast<HWND>(x));
  }
  for (void* x : s.windows.Handles())
    if (W(static_cast<HWND>(x))) DestroyWindow(static_cast<HWND>(x));
  // With every window gone, the queues, timers, key state, scripts and the other shared tables are
  // cleared.
  s.queue.clear();
  s.timers.clear();
  s.focus = s.capture = s.active = nullptr;
  std::fill(std::begin(s.keys), std::end(s.keys), 0);
  s.quit = false;
  s.sendDepth = 0;
  s.lastError.clear();
  s.modalScripts.clear();
  s.modalFailures.clear();
  s.modalStack.clear();
  s.menuChoices.clear();
  s.lastMenu.clear();
  s.cursorPos = POINT{0, 0};
  ClipCursor(nullptr);
  ResetClipboard();
  ResetMenus();
  ResetSysColors();
  ResetGdiRenderState();
  CollectGarbage();
}

}  // namespace ui
