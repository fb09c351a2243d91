// The up-down (spin) control: a position stepped within a range by two arrows or the buddy's arrow keys,
// shown in the buddy window as a number.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/detail/controls.h"
#include "platform/win/timeapi.h"

namespace ui::detail {

namespace {

struct UpDownData : ControlData {
  int lower = 100, upper = 0, pos = 0;  // the default range runs from 100 down to 0
  HWND buddy = nullptr;
  int base = 10;
  std::vector<UDACCEL> accel{{0, 1}};
  int pressed = 0;  // +1 the up (right) arrow, -1 the down (left) arrow held
  ULONGLONG pressedAt = 0;
};

// Holding an arrow repeats the step: first after kFirstRepeatMs, then every kRepeatMs; the accelerations
// tell the increment by the seconds held.
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeatMs = 500, kRepeatMs = 100;

// Buddies whose procedure the control replaced (for their arrow keys): the procedure it replaced and the
// control; a control that let go of its buddy leaves the entry with no control, forwarding everything.
struct BuddyHook {
  WNDPROC old = nullptr;
  HWND upDown = nullptr;
};
std::map<HWND, BuddyHook>& BuddyHooks() {
  static std::map<HWND, BuddyHook> hooks;
  return hooks;
}

bool IsHorizontal(const Window* w) { return (w->style & UDS_HORZ) != 0; }
int Lowest(const UpDownData* d) { return std::min(d->lower, d->upper); }
int Highest(const UpDownData* d) { return std::max(d->lower, d->upper); }
int Clamp(const UpDownData* d, int p) { return std::clamp(p, Lowest(d), Highest(d)); }

// ---- The buddy's text ----

std::string FormatPos(const Window* w, const UpDownData* d, int pos) {
  char buf[32];
  if (d->base == 16) {
    snprintf(buf, sizeof buf, "0x%X", static_cast<unsigned>(pos));
    return buf;
  }
  snprintf(buf, sizeof buf, "%d", pos);
  std::string digits = buf;
  if (w->style & UDS_NOTHOUSANDS) return digits;
  const size_t sign = digits[0] == '-' ? 1 : 0;
  for (size_t at = digits.size(); at > sign + 3; at -= 3) digits.insert(at - 3, 1, '.');
  return digits;
}

// The number a buddy's text shows (thousands points dropped); false when it shows none.
bool ParsePos(const UpDownData* d, const std::string& text, int& out) {
  std::string t;
  for (char c : text)
    if (c != '.' || d->base == 16) t += c;
  const size_t b = t.find_first_not_of(" \t"), e = t.find_last_not_of(" \t");
  if (b == std::string::npos) return false;
  t = t.substr(b, e - b + 1);
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(t.c_str(), &end, d->base == 16 ? 16 : 10);
  if (errno != 0 || !end || *end || v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

bool SetsBuddyText(const Window* w, const UpDownData* d) { return (w->style & UDS_SETBUDDYINT) && d->buddy && W(d->buddy); }

void ShowPos(HWND h, UpDownData* d) {
  Window* w = W(h);
  if (!w || !SetsBuddyText(w, d)) return;
  const std::string text = FormatPos(w, d, d->pos);
  SetWindowText(d->buddy, text.c_str());
}

// The position after reading the buddy's text: a number within the range becomes the position; false when
// the text shows none or one outside the range (the position stays).
bool ReadBuddy(HWND h, UpDownData* d) {
  Window* w = W(h);
  if (!w || !SetsBuddyText(w, d)) return true;
  char buf[64];
  GetWindowText(d->buddy, buf, sizeof buf);
  int v = 0;
  if (!ParsePos(d, buf, v) || v != Clamp(d, v)) return false;
  d->pos = v;
  return true;
}

// ---- Buddy ----

LRESULT CALLBACK BuddyProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);

void ReleaseBuddy(UpDownData* d) {
  auto it = BuddyHooks().find(d->buddy);
  if (it != BuddyHooks().end()) {
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtr(d->buddy, GWLP_WNDPROC)) == &BuddyProc) {
      SetWindowLongPtr(d->buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.old));
      BuddyHooks().erase(it);
    } else {
      it->second.upDown = nullptr;  // another procedure sits on top of ours: ours forwards from now on
    }
  }
  d->buddy = nullptr;
}

// The control moves to the buddy's right (left) edge at the buddy's height; the buddy gives up the room.
void AlignToBuddy(HWND h, Window* w, UpDownData* d) {
  if (!(w->style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) return;
  Window* b = W(d->buddy);
  if (!b || b->parent != w->parent) return;
  RECT br = b->rect;
  const int uw = w->rect.right - w->rect.left, bh = br.bottom - br.top;
  const int overlap = std::min(2, uw);
  const int bw = std::max(0, static_cast<int>(br.right - br.left) - uw + overlap);
  int x;
  if (w->style & UDS_ALIGNRIGHT) {
    x = br.left + bw - overlap;
    MoveWindow(d->buddy, br.left, br.top, bw, bh, TRUE);
  } else {
    x = br.left;
    MoveWindow(d->buddy, br.left + uw - overlap, br.top, bw, bh, TRUE);
  }
  MoveWindow(h, x, br.top, uw, bh, TRUE);
}

HWND SetBuddy(HWND h, UpDownData* d, HWND buddy) {
  HWND old = d->buddy;
  ReleaseBuddy(d);
  Window* w = W(h);
  if (!w || !buddy || !W(buddy) || buddy == h) return old;
  d->buddy = buddy;
  if (w->style & UDS_ARROWKEYS) {
    auto it = BuddyHooks().find(buddy);
    if (it != BuddyHooks().end()) {
      it->second.upDown = h;
    } else {
      BuddyHook hook{reinterpret_cast<WNDPROC>(GetWindowLongPtr(buddy, GWLP_WNDPROC)), h};
      BuddyHooks()[buddy] = hook;
      SetWindowLongPtr(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BuddyProc));
    }
  }
  AlignToBuddy(h, w, d);
  return old;
}

// ---- Stepping ----

// The increment after holding for `heldMs`: the last acceleration whose seconds have passed.
int Increment(const UpDownData* d, ULONGLONG heldMs) {
  UINT inc = 1;
  for (const UDACCEL& a : d->accel)
    if (static_cast<ULONGLONG>(a.nSec) * 1000 <= heldMs) inc = a.nInc;
  return static_cast<int>(std::max<UINT>(1, inc));
}

// One step by `dir` (+1 towards the upper bound) of `inc`: the buddy's text is read first, the parent may
// refuse the step (UDN_DELTAPOS), then the position moves (wrapping with UDS_WRAP, else stopping at the
// bound), the buddy shows it and the parent hears of it.
void Step(HWND h, UpDownData* d, int dir, int inc = 1) {
  Window* w = W(h);
  if (!w) return;
  ReadBuddy(h, d);
  const int delta = (d->upper >= d->lower ? dir : -dir) * inc;
  NMUPDOWN nm{};
  nm.iPos = d->pos;
  nm.iDelta = delta;
  if (NotifyParent(h, UDN_DELTAPOS, &nm.hdr)) return;
  d = Data<UpDownData>(h);
  w = W(h);
  if (!w || !d) return;
  const long long target = static_cast<long long>(d->pos) + nm.iDelta;
  int next;
  if (target > Highest(d)) next = (w->style & UDS_WRAP) ? Lowest(d) : Highest(d);
  else if (target < Lowest(d)) next = (w->style & UDS_WRAP) ? Highest(d) : Lowest(d);
  else next = static_cast<int>(target);
  if (next == d->pos) return;
  d->pos = next;
  ShowPos(h, d);
  if (w->parent)
    SendMessage(w->parent, IsHorizontal(w) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, next & 0xFFFF),
                reinterpret_cast<LPARAM>(h));
}

void EndScroll(HWND h) {
  Window* w = W(h);
  if (w && w->parent)
    SendMessage(w->parent, IsHorizontal(w) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(h));
}

// The arrow under a point: +1 the upper (right) half, -1 the lower (left) one.
int ArrowAt(const Window* w, LPARAM lp) {
  RECT c = ClientRectOf(*w);
  if (IsHorizontal(w)) return GET_X_LPARAM(lp) >= c.right / 2 ? 1 : -1;
  return GET_Y_LPARAM(lp) < c.bottom / 2 ? 1 : -1;
}

// ---- Message handlers ----

LRESULT OnCreate(HWND h, Window* w, UpDownData* d) {
  if (w->style & UDS_AUTOBUDDY) {
    HWND prev = GetWindow(h, GW_HWNDPREV);
    if (prev) SetBuddy(h, d, prev);
  }
  return 0;
}

LRESULT OnSetRange(HWND h, UpDownData* d, int lower, int upper) {
  d->lower = lower;
  d->upper = upper;
  d->pos = Clamp(d, d->pos);
  InvalidateRect(h, nullptr, TRUE);
  return 0;
}

LRESULT OnGetRange32(UpDownData* d, WPARAM wp, LPARAM lp) {
  if (wp) *reinterpret_cast<int*>(wp) = d->lower;
  if (lp) *reinterpret_cast<int*>(lp) = d->upper;
  return 0;
}

LRESULT OnSetPos(HWND h, UpDownData* d, int pos) {
  const int old = d->pos;
  d->pos = Clamp(d, pos);
  ShowPos(h, d);
  return old;
}

LRESULT OnGetPos(HWND h, UpDownData* d) {
  const bool ok = ReadBuddy(h, d);
  return MAKELRESULT(static_cast<WORD>(d->pos), ok ? 0 : 1);
}

LRESULT OnGetPos32(HWND h, UpDownData* d, LPARAM lp) {
  const bool ok = ReadBuddy(h, d);
  if (lp) *reinterpret_cast<BOOL*>(lp) = ok ? FALSE : TRUE;
  return d->pos;
}

LRESULT OnSetAccel(UpDownData* d, WPARAM wp, LPARAM lp) {
  const auto* a = reinterpret_cast<const UDACCEL*>(lp);
  if (!a || wp == 0) return FALSE;
  d->accel.assign(a, a + wp);
  return TRUE;
}

LRESULT OnGetAccel(UpDownData* d, WPARAM wp, LPARAM lp) {
  auto* a = reinterpret_cast<UDACCEL*>(lp);
  if (a) std::copy_n(d->accel.begin(), std::min<size_t>(wp, d->accel.size()), a);
  return static_cast<LRESULT>(d->accel.size());
}

LRESULT OnSetBase(UpDownData* d, WPARAM wp) {
  if (wp != 10 && wp != 16) return 0;
  const int old = d->base;
  d->base = static_cast<int>(wp);
  return old;
}

LRESULT OnButtonDown(HWND h, Window* w, UpDownData* d, LPARAM lp) {
  if (!IsWindowEnabled(h)) return 0;
  d->pressed = ArrowAt(w, lp);
  d->pressedAt = GetTickCount64();
  SetCapture(h);
  InvalidateRect(h, nullptr, TRUE);
  Step(h, d, d->pressed, Increment(d, 0));
  if ((d = Data<UpDownData>(h)) && d->pressed) SetTimer(h, kRepeatTimer, kFirstRepeatMs, nullptr);
  return 0;
}

LRESULT OnTimer(HWND h, UpDownData* d, WPARAM id) {
  if (id != kRepeatTimer) return 0;
  if (!d->pressed) {
    KillTimer(h, kRepeatTimer);
    return 0;
  }
  SetTimer(h, kRepeatTimer, kRepeatMs, nullptr);
  Step(h, d, d->pressed, Increment(d, GetTickCount64() - d->pressedAt));
  return 0;
}

LRESULT OnButtonUp(HWND h, UpDownData* d) {
  KillTimer(h, kRepeatTimer);
  if (!d->pressed) return 0;
  d->pressed = 0;
  if (GetCapture() == h) ReleaseCapture();
  InvalidateRect(h, nullptr, TRUE);
  EndScroll(h);
  return 0;
}

LRESULT OnKeyDown(HWND h, UpDownData* d, WPARAM vk) {
  if (!(GetWindowLong(h, GWL_STYLE) & UDS_ARROWKEYS)) return 0;
  if (vk == VK_UP || vk == VK_RIGHT) Step(h, d, 1, Increment(d, 0));
  else if (vk == VK_DOWN || vk == VK_LEFT) Step(h, d, -1, Increment(d, 0));
  return 0;
}

LRESULT OnKeyUp(HWND h, WPARAM vk) {
  if ((GetWindowLong(h, GWL_STYLE) & UDS_ARROWKEYS) &&
      (vk == VK_UP || vk == VK_DOWN || vk == VK_LEFT || vk == VK_RIGHT))
    EndScroll(h);
  return 0;
}

LRESULT OnPaint(HWND h, Window* w, UpDownData* d) {
  return PaintWith(h, [&](HDC dc) {
    RECT c = ClientRectOf(*w);
    const bool horz = IsHorizontal(w);
    RECT up = horz ? RECT{c.right / 2, 0, c.right, c.bottom} : RECT{0, 0, c.right, c.bottom / 2};
    RECT down = horz ? RECT{0, 0, c.right / 2, c.bottom} : RECT{0, c.bottom / 2, c.right, c.bottom};
    const UINT off = IsWindowEnabled(h) ? 0 : DFCS_INACTIVE;
    DrawFrameControl(dc, &up, DFC_SCROLL, (horz ? DFCS_SCROLLRIGHT : DFCS_SCROLLUP) | off | (d->pressed > 0 ? DFCS_PUSHED : 0));
    DrawFrameControl(dc, &down, DFC_SCROLL,
                     (horz ? DFCS_SCROLLLEFT : DFCS_SCROLLDOWN) | off | (d->pressed < 0 ? DFCS_PUSHED : 0));
  });
}

LRESULT OnDestroy(UpDownData* d) {
  ReleaseBuddy(d);
  return 0;
}

// The buddy's procedure while the control takes its arrow keys.
LRESULT CALLBACK BuddyProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  auto it = BuddyHooks().find(h);
  if (it == BuddyHooks().end()) return DefWindowProc(h, msg, wp, lp);
  const BuddyHook hook = it->second;
  if (msg == WM_NCDESTROY) BuddyHooks().erase(it);
  const bool arrow = wp == VK_UP || wp == VK_DOWN || (hook.upDown && (GetWindowLong(hook.upDown, GWL_STYLE) & UDS_HORZ) &&
                                                      (wp == VK_LEFT || wp == VK_RIGHT));
  if (hook.upDown && W(hook.upDown) && arrow && (msg == WM_KEYDOWN || msg == WM_KEYUP)) {
    UINT vk = static_cast<UINT>(wp);
    if (msg == WM_KEYDOWN) {
      if (UpDownData* d = Data<UpDownData>(hook.upDown))
        Step(hook.upDown, d, vk == VK_UP || vk == VK_RIGHT ? 1 : -1, Increment(d, 0));
    } else {
      EndScroll(hook.upDown);
    }
    return 0;
  }
  return CallWindowProc(hook.old, h, msg, wp, lp);
}

}  // namespace

LRESULT UpDownProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = W(h);
  if (!w) return 0;
  UpDownData* d = Data<UpDownData>(h);
  switch (msg) {
    case WM_CREATE: return OnCreate(h, w, d);
    case UDM_SETRANGE: return OnSetRange(h, d, static_cast<short>(HIWORD(lp)), static_cast<short>(LOWORD(lp)));
    case UDM_GETRANGE: return MAKELRESULT(static_cast<WORD>(d->upper), static_cast<WORD>(d->lower));
    case UDM_SETRANGE32: return OnSetRange(h, d, static_cast<int>(wp), static_cast<int>(lp));
    case UDM_GETRANGE32: return OnGetRange32(d, wp, lp);
    case UDM_SETPOS: return OnSetPos(h, d, static_cast<short>(LOWORD(lp)));
    case UDM_GETPOS: return OnGetPos(h, d);
    case UDM_SETPOS32: return OnSetPos(h, d, static_cast<int>(lp));
    case UDM_GETPOS32: return OnGetPos32(h, d, lp);
    case UDM_SETBUDDY: return reinterpret_cast<LRESULT>(SetBuddy(h, d, reinterpret_cast<HWND>(wp)));
    case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(d->buddy && W(d->buddy) ? d->buddy : nullptr);
    case UDM_SETACCEL: return OnSetAccel(d, wp, lp);
    case UDM_GETACCEL: return OnGetAccel(d, wp, lp);
    case UDM_SETBASE: return OnSetBase(d, wp);
    case UDM_GETBASE: return d->base;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return OnButtonDown(h, w, d, lp);
    case WM_LBUTTONUP: return OnButtonUp(h, d);
    case WM_CAPTURECHANGED: d->pressed = 0; KillTimer(h, kRepeatTimer); return 0;
    case WM_TIMER: return OnTimer(h, d, wp);
    case WM_KEYDOWN: return OnKeyDown(h, d, wp);
    case WM_KEYUP: return OnKeyUp(h, wp);
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_ENABLE: InvalidateRect(h, nullptr, TRUE); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return OnPaint(h, w, d);
    case WM_DESTROY: return OnDestroy(d);
  }
  return DefWindowProc(h, msg, wp, lp);
}

}  // namespace ui::detail
