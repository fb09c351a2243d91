// The tooltip control: tools by window or by id and rectangle, the hover delay on the layer's timers, the
// text asked from the tool's window with TTN_NEEDTEXTA or TTN_NEEDTEXTW, and a popup that shows it until the
// mouse leaves the tool, a button goes down or the pop-up time is over.
#include <algorithm>
#include <cstring>

#include "platform/ui/commctrl.h"
#include "platform/ui/detail/controls.h"
#include "platform/win/codepage.h"

namespace ui::detail {

namespace {

// Timer ids: all three live on the tooltip window itself, and Hide kills every one of them.
constexpr UINT_PTR kShowTimer = 1;   // the initial delay ran out: show
constexpr UINT_PTR kPopTimer = 2;    // the tip was shown long enough
constexpr UINT_PTR kLeaveTimer = 3;  // polls the cursor while the tip shows
// While a tip is up, the cursor is checked against the tool's area at this interval in
// milliseconds.
constexpr UINT kLeavePollMs = 100;
// In milliseconds. The pop time defaults to ten times this and the reshow time to a fifth, so 5000
// and 100.
constexpr UINT kDefaultInitial = 500;
// The text is inset by this on every side. TipSize adds 2 * kPad + 2 to the width, so text 100
// wide makes a tip 108 wide.
constexpr int kPad = 3;
constexpr int kCursorHeight = 20;  // the tip opens below the cursor

// One registered tool. The pair hwnd and id is its key, and no two tools share it.
struct Tool {
  // TTF_ bits from the caller. With TTF_IDISHWND set, id holds the tool's own window and rect is
  // not read.
  UINT flags = 0;
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  // In client coordinates of hwnd.
  RECT rect{};
  HINSTANCE hinst = nullptr;
  // True for LPSTR_TEXTCALLBACK: the text is asked for again from the window on each show, never
  // stored.
  bool callback = false;
  UINT resource = 0;  // a string resource id when hinst is set
  std::string text;
  LPARAM param = 0;
};

// Per-window state of a tooltip, reached through Data<TooltipData>.
struct TooltipData : ControlData {
  std::vector<Tool> tools;
  bool active = true;
  // An index into tools. OnDelTool shifts it when an earlier tool is erased.
  int current = -1;     // the tool under the mouse
  int suppressed = -1;  // the tool a click hid the tip of, until the mouse leaves it
  bool shown = false;
  // Kept for OnPaint, which draws it.
  std::string text;     // the text shown
  // Delays in milliseconds: before the first show, how long a tip stays, and before showing again
  // right after a tip was hidden.
  UINT initial = kDefaultInitial, autopop = kDefaultInitial * 10, reshow = kDefaultInitial / 5;
  // Stored and returned by the max-width messages.
  int maxWidth = -1;
  // CLR_DEFAULT means the system info colors are used when painting.
  COLORREF bk = CLR_DEFAULT, fg = CLR_DEFAULT;
};

bool Same(const Tool& t, HWND hwnd, UINT_PTR id) { return t.hwnd == hwnd && t.id == id; }

// Gives the index of the tool whose hwnd and uId match ti, or -1 for a null ti or no match.
int Find(const TooltipData* d, const TOOLINFO* ti) {
  if (!ti) return -1;
  for (size_t i = 0; i < d->tools.size(); ++i)
    if (Same(d->tools[i], ti->hwnd, ti->uId)) return static_cast<int>(i);
  return -1;
}

// Sorts ti's text into one of four kinds: callback, nothing (null), a resource id (hinst set and
// an integer resource), or a copied string.
void SetText(Tool& t, const TOOLINFO* ti) {
  t.hinst = ti->hinst;
  t.callback = ti->lpszText == LPSTR_TEXTCALLBACK;
  t.resource = 0;
  t.text.clear();
  if (t.callback || !ti->lpszText) return;
  if (ti->hinst && IS_INTRESOURCE(ti->lpszText)) t.resource = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(ti->lpszText));
  else t.text = ti->lpszText;
}

// lpszText is set only for callback tools. For any other tool the caller's pointer is left alone,
// and the text comes from TTM_GETTEXT.
void FillInfo(const Tool& t, TOOLINFO* ti) {
  ti->uFlags = t.flags;
  ti->hwnd = t.hwnd;
  ti->uId = t.id;
  ti->rect = t.rect;
  ti->hinst = t.hinst;
  ti->lParam = t.param;
  if (t.callback) ti->lpszText = LPSTR_TEXTCALLBACK;
}

// The tool's window gets the request: the parent of a window tool, else the tool's hwnd.
HWND AskWindow(const Tool& t) {
  if ((t.flags & TTF_IDISHWND) && !t.hwnd) return GetParent(reinterpret_cast<HWND>(t.id));
  return t.hwnd;
}

std::string ResourceText(UINT id) {
  char buf[1024];
  // This reads from the null instance, not the tool's hinst. Text longer than the buffer is cut by
  // LoadString.
  const int n = LoadString(nullptr, id, buf, sizeof(buf));
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

// The wide text in code page 1252 ('?' for characters it lacks), up to the terminator.
std::string FromWide(const WCHAR* s) {
  std::string out;
  for (; s && *s; ++s) {
    const int b = winplat::Cp1252ByteOf(static_cast<uint32_t>(*s));
    out += static_cast<char>(b < 0 ? '?' : b);
  }
  return out;
}

// Asks the tool's window for the text, in the format the window says it wants.
std::string AskText(HWND tip, const Tool& t) {
  HWND to = AskWindow(t);
  if (!to || !IsWindow(to)) return std::string();
  const bool wide = SendMessage(to, WM_NOTIFYFORMAT, reinterpret_cast<WPARAM>(tip), NF_QUERY) == NFR_UNICODE;
  if (wide) {
    NMTTDISPINFOW nm{};
    nm.hdr.hwndFrom = tip;
    nm.hdr.idFrom = t.id;
    nm.hdr.code = TTN_NEEDTEXTW;
    nm.uFlags = t.flags;
    nm.lParam = t.param;
    nm.lpszText = nm.szText;
    SendMessage(to, WM_NOTIFY, static_cast<WPARAM>(t.id), reinterpret_cast<LPARAM>(&nm));
    // This ends the 80-char buffer in case the window filled it without a terminator.
    nm.szText[79] = 0;
    // An answer with hinst set and an integer in lpszText names a string resource.
    if (nm.hinst && nm.lpszText && IS_INTRESOURCE(nm.lpszText))
      return ResourceText(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(nm.lpszText)));
    return FromWide(nm.lpszText);
  }
  NMTTDISPINFOA nm{};
  nm.hdr.hwndFrom = tip;
  nm.hdr.idFrom = t.id;
  nm.hdr.code = TTN_NEEDTEXTA;
  nm.uFlags = t.flags;
  nm.lParam = t.param;
  nm.lpszText = nm.szText;  // the answer may point elsewhere
  SendMessage(to, WM_NOTIFY, static_cast<WPARAM>(t.id), reinterpret_cast<LPARAM>(&nm));
  nm.szText[79] = 0;
  if (nm.hinst && nm.lpszText && IS_INTRESOURCE(nm.lpszText))
    return ResourceText(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(nm.lpszText)));
  if (!nm.lpszText || nm.lpszText == LPSTR_TEXTCALLBACK) return std::string();
  return nm.lpszText;
}

// Callback and resource text is fetched fresh on every call. Only plain text comes from the tool.
std::string TextOf(HWND tip, const Tool& t) {
  if (t.callback) return AskText(tip, t);
  if (t.resource) return ResourceText(t.resource);
  return t.text;
}

// The tool's area on the screen.
RECT ToolScreenRect(const Tool& t) {
  RECT r{};
  // A window tool covers its whole window.
  if (t.flags & TTF_IDISHWND) {
    GetWindowRect(reinterpret_cast<HWND>(t.id), &r);
    return r;
  }
  r = t.rect;
  POINT o{0, 0};
  ClientToScreen(t.hwnd, &o);
  OffsetRect(&r, o.x, o.y);
  return r;
}

// The tool under a point of a relayed message (screen coordinates), -1 for none.
int ToolAt(const TooltipData* d, HWND from, POINT screen) {
  // The first match in insertion order wins. A window tool matches only by the window the message
  // came from, with no point test.
  for (size_t i = 0; i < d->tools.size(); ++i) {
    const Tool& t = d->tools[i];
    if (t.flags & TTF_IDISHWND) {
      if (reinterpret_cast<HWND>(t.id) == from) return static_cast<int>(i);
      continue;
    }
    if (t.hwnd != from) continue;
    RECT r = ToolScreenRect(t);
    if (PtInRect(&r, screen)) return static_cast<int>(i);
  }
  return -1;
}

void Notify(HWND tip, const Tool& t, UINT code) {
  HWND to = AskWindow(t);
  if (!to || !IsWindow(to)) return;
  NMHDR nm{tip, t.id, code};
  SendMessage(to, WM_NOTIFY, static_cast<WPARAM>(t.id), reinterpret_cast<LPARAM>(&nm));
}

// Timers are killed even when nothing is shown, so a pending show is cancelled too.
void Hide(HWND h, TooltipData* d) {
  KillTimer(h, kShowTimer);
  KillTimer(h, kPopTimer);
  KillTimer(h, kLeaveTimer);
  if (!d->shown) return;
  d->shown = false;
  ShowWindow(h, SW_HIDE);
  // d is looked up again, since the window and its data may be gone once ShowWindow returns.
  if (!(d = Data<TooltipData>(h))) return;
  // TTN_POP goes to the current tool's window only when a tip was actually visible.
  if (d->current >= 0 && d->current < static_cast<int>(d->tools.size())) Notify(h, d->tools[static_cast<size_t>(d->current)], TTN_POP);
}

SIZE TipSize(HWND h, const std::string& text) {
  HFONT f = WindowFont(h);
  return SIZE{TextWidth(f, text) + 2 * kPad + 2, FontHeight(f) + 2 * kPad};
}

// Shows the current tool's tip below the cursor, kept on the screen.
void Show(HWND h) {
  TooltipData* d = Data<TooltipData>(h);
  if (!d || !d->active || d->current < 0 || d->current >= static_cast<int>(d->tools.size())) return;
  // A copy, because asking for the text sends messages whose receiver may add or delete tools.
  const Tool tool = d->tools[static_cast<size_t>(d->current)];
  std::string text = TextOf(h, tool);
  if (!(d = Data<TooltipData>(h))) return;
  // A tool with no text shows nothing and starts no timers.
  if (text.empty()) return;
  d->text = text;
  SetWindowText(h, text.c_str());
  const SIZE s = TipSize(h, text);
  POINT p;
  GetCursorPos(&p);
  int x = p.x, y = p.y + kCursorHeight;
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  // The tip is moved left to fit the screen. On a 1024-wide screen with a 200-wide tip and the
  // cursor at x 900, x becomes 824.
  if (sw > 0 && x + s.cx > sw) x = std::max(0, sw - s.cx);
  // When it does not fit below, it goes above the cursor. With screen height 768, the cursor at y
  // 760 and tip height 20, y is 740.
  if (sh > 0 && y + s.cy > sh) y = std::max(0, p.y - s.cy);
  d->shown = true;
  SetWindowPos(h, HWND_TOPMOST, x, y, s.cx, s.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  InvalidateRect(h, nullptr, TRUE);
  if (!(d = Data<TooltipData>(h))) return;
  SetTimer(h, kPopTimer, d->autopop, nullptr);
  SetTimer(h, kLeaveTimer, kLeavePollMs, nullptr);
  Notify(h, tool, TTN_SHOW);
}

// ---- Message handlers ----

LRESULT OnRelay(HWND h, TooltipData* d, const MSG* m) {
  if (!m || !d->active) return 0;
  POINT screen = m->pt;
  // Mouse messages carry client coordinates of m->hwnd in lParam. Other messages, and the wheel,
  // use the screen point in pt.
  if (m->message >= WM_MOUSEFIRST && m->message <= WM_MOUSELAST && m->message != WM_MOUSEWHEEL) {
    screen = POINT{GET_X_LPARAM(m->lParam), GET_Y_LPARAM(m->lParam)};
    ClientToScreen(m->hwnd, &screen);
  }
  switch (m->message) {
    case WM_MOUSEMOVE: {
      const int at = ToolAt(d, m->hwnd, screen);
      // A click's suppression lasts only while the mouse stays on that tool.
      if (at != d->suppressed) d->suppressed = -1;
      // Nothing to do while the tip of this tool is up, or while still over no tool.
      if (at == d->current && (d->shown || at < 0)) return 0;
      const bool wasShown = d->shown;
      Hide(h, d);
      if (!(d = Data<TooltipData>(h))) return 0;
      d->current = at;
      // Every move over a tool without a shown tip restarts the timer, so the tip waits for the
      // mouse to rest. Right after a tip was hidden by leaving it, the shorter reshow delay is
      // used.
      if (at >= 0 && at != d->suppressed) SetTimer(h, kShowTimer, wasShown ? d->reshow : d->initial, nullptr);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      // The tool clicked on, or -1, gets no tip until the mouse leaves it.
      d->suppressed = ToolAt(d, m->hwnd, screen);
      Hide(h, d);
      return 0;
  }
  return 0;
}

LRESULT OnTimer(HWND h, TooltipData* d, WPARAM id) {
  if (id == kShowTimer) {
    KillTimer(h, kShowTimer);
    Show(h);
  } else if (id == kPopTimer) {
    // current is kept, so the next move over the same tool restarts the show delay.
    Hide(h, d);
  } else if (id == kLeaveTimer && d->current >= 0 && d->current < static_cast<int>(d->tools.size())) {
    POINT p;
    GetCursorPos(&p);
    RECT r = ToolScreenRect(d->tools[static_cast<size_t>(d->current)]);
    if (!PtInRect(&r, p)) {
      Hide(h, d);
      // Clearing current lets the next entry into the same tool start a new delay.
      if ((d = Data<TooltipData>(h))) d->current = -1;
    }
  }
  return 0;
}

LRESULT OnAddTool(TooltipData* d, const TOOLINFO* ti) {
  // A tool needs an owner window unless it is a window tool.
  if (!ti || (!ti->hwnd && !(ti->uFlags & TTF_IDISHWND))) return FALSE;
  const int at = Find(d, ti);
  Tool t;
  t.flags = ti->uFlags;
  t.hwnd = ti->hwnd;
  t.id = ti->uId;
  t.rect = ti->rect;
  t.param = ti->lParam;
  SetText(t, ti);
  // Adding a key that is already present replaces that tool, so keys stay unique.
  if (at >= 0) d->tools[static_cast<size_t>(at)] = t;
  else d->tools.push_back(t);
  return TRUE;
}

LRESULT OnDelTool(HWND h, TooltipData* d, const TOOLINFO* ti) {
  const int at = Find(d, ti);
  if (at < 0) return 0;
  if (at == d->current) {
    Hide(h, d);
    if (!(d = Data<TooltipData>(h))) return 0;
    d->current = -1;
  } else if (at < d->current) {
    --d->current;
  }
  if (at == d->suppressed) d->suppressed = -1;
  else if (at < d->suppressed) --d->suppressed;
  d->tools.erase(d->tools.begin() + at);
  return 0;
}

LRESULT OnGetText(HWND h, TooltipData* d, WPARAM wp, TOOLINFO* ti) {
  const int at = Find(d, ti);
  if (at < 0 || !ti->lpszText || ti->lpszText == LPSTR_TEXTCALLBACK) return 0;
  const std::string text = TextOf(h, d->tools[static_cast<size_t>(at)]);
  // wp is the caller's buffer size. Zero means 80.
  CopyText(text, ti->lpszText, wp ? static_cast<int>(wp) : 80);
  return 0;
}

LRESULT OnSetDelay(TooltipData* d, WPARAM which, LPARAM lp) {
  // Only the low word counts, read as signed. A negative value restores the default.
  const int ms = static_cast<int>(static_cast<short>(LOWORD(lp)));
  const UINT v = ms < 0 ? kDefaultInitial : static_cast<UINT>(ms);
  switch (which) {
    case TTDT_AUTOMATIC:
      d->initial = v;
      // AUTOMATIC derives all three from one value: 1000 gives an initial 1000, pop 10000 and
      // reshow 200.
      d->autopop = v * 10;
      d->reshow = v / 5;
      break;
    case TTDT_INITIAL: d->initial = v; break;
    case TTDT_AUTOPOP: d->autopop = ms < 0 ? kDefaultInitial * 10 : v; break;
    case TTDT_RESHOW: d->reshow = ms < 0 ? kDefaultInitial / 5 : v; break;
  }
  return 0;
}

LRESULT OnGetDelay(const TooltipData* d, WPARAM which) {
  switch (which) {
    case TTDT_INITIAL: return d->initial;
    case TTDT_AUTOPOP: return d->autopop;
    case TTDT_RESHOW: return d->reshow;
  }
  // TTDT_AUTOMATIC and unknown kinds give -1.
  return -1;
}

LRESULT OnHitTest(TooltipData* d, TTHITTESTINFO* hi) {
  if (!hi) return FALSE;
  // hi->pt is in client coordinates of hi->hwnd.
  POINT screen = hi->pt;
  ClientToScreen(hi->hwnd, &screen);
  const int at = ToolAt(d, hi->hwnd, screen);
  if (at < 0) return FALSE;
  FillInfo(d->tools[static_cast<size_t>(at)], &hi->ti);
  return TRUE;
}

LRESULT OnPaint(HWND h, TooltipData* d) {
  return PaintWith(h, [&](HDC dc) {
    RECT c = ClientRectOf(*W(h));
    FillSolid(dc, c, d->bk == CLR_DEFAULT ? GetSysColor(COLOR_INFOBK) : d->bk);
    // The frame brush is made and freed on each paint.
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
    FrameRect(dc, &c, frame);
    DeleteObject(frame);
    DrawTextIn(dc, d->text, RECT{c.left + kPad + 1, c.top, c.right - kPad, c.bottom},
               DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX, d->fg == CLR_DEFAULT ? GetSysColor(COLOR_INFOTEXT) : d->fg,
               WindowFont(h));
  });
}

LRESULT SetColor(HWND h, COLORREF& c, WPARAM wp) {
  // wp holds the COLORREF. CLR_DEFAULT returns to the system color.
  c = static_cast<COLORREF>(wp);
  InvalidateRect(h, nullptr, TRUE);
  return 0;
}

}  // namespace

LRESULT TooltipProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = W(h);
  if (!w) return 0;
  TooltipData* d = Data<TooltipData>(h);
  TOOLINFO* ti = reinterpret_cast<TOOLINFO*>(lp);
  switch (msg) {
    case TTM_ACTIVATE:
      // An inactive tooltip ignores relayed events until it is activated again.
      d->active = wp != 0;
      if (!d->active) Hide(h, d);
      return 0;
    case TTM_ADDTOOL: return OnAddTool(d, ti);
    case TTM_DELTOOL: return OnDelTool(h, d, ti);
    case TTM_NEWTOOLRECT: {
      const int at = Find(d, ti);
      if (at >= 0) d->tools[static_cast<size_t>(at)].rect = ti->rect;
      return 0;
    }
    case TTM_RELAYEVENT: return OnRelay(h, d, reinterpret_cast<const MSG*>(lp));
    case TTM_GETTOOLINFO: {
      const int at = Find(d, ti);
      if (at < 0) return FALSE;
      FillInfo(d->tools[static_cast<size_t>(at)], ti);
      return TRUE;
    }
    case TTM_SETTOOLINFO: {
      const int at = Find(d, ti);
      if (at >= 0) {
        Tool& t = d->tools[static_cast<size_t>(at)];
        // hwnd and id are the lookup key and stay unchanged.
        t.flags = ti->uFlags;
        t.rect = ti->rect;
        t.param = ti->lParam;
        SetText(t, ti);
      }
      return 0;
    }
    case TTM_UPDATETIPTEXT: {
      const int at = Find(d, ti);
      if (at < 0) return 0;
      SetText(d->tools[static_cast<size_t>(at)], ti);
      // Showing again re-reads the text and resizes the tip to it.
      if (d->shown && at == d->current) Show(h);
      return 0;
    }
    case TTM_HITTEST: return OnHitTest(d, reinterpret_cast<TTHITTESTINFO*>(lp));
    case TTM_GETTEXT: return OnGetText(h, d, wp, ti);
    case TTM_GETTOOLCOUNT: return static_cast<LRESULT>(d->tools.size());
    case TTM_ENUMTOOLS:
      if (!ti || wp >= d->tools.size()) return FALSE;
      FillInfo(d->tools[wp], ti);
      return TRUE;
    case TTM_GETCURRENTTOOL:
      // The current tool is reported only while its tip is visible.
      if (!d->shown || d->current < 0) return FALSE;
      if (ti) FillInfo(d->tools[static_cast<size_t>(d->current)], ti);
      return TRUE;
    case TTM_SETDELAYTIME: return OnSetDelay(d, wp, lp);
    case TTM_GETDELAYTIME: return OnGetDelay(d, wp);
    case TTM_SETMAXTIPWIDTH: {
      const int old = d->maxWidth;
      d->maxWidth = static_cast<int>(lp);
      return old;
    }
    case TTM_GETMAXTIPWIDTH: return d->maxWidth;
    case TTM_SETTIPBKCOLOR: return SetColor(h, d->bk, wp);
    case TTM_SETTIPTEXTCOLOR: return SetColor(h, d->fg, wp);
    case TTM_POP: Hide(h, d); return 0;
    case TTM_POPUP: Show(h); return 0;
    case TTM_UPDATE: InvalidateRect(h, nullptr, TRUE); return 0;
    case TTM_TRACKACTIVATE:
    case TTM_TRACKPOSITION: return 0;
    // The mouse reaching the tip itself hides it.
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN: Hide(h, d); return 0;
    case WM_TIMER: return OnTimer(h, d, wp);
    // Claimed as erased because OnPaint fills the whole client area.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return OnPaint(h, d);
    // Clicks on the tip never take activation from the application's window.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
  }
  return DefWindowProc(h, msg, wp, lp);
}

}  // namespace ui::detail
