// Scroll bars: the scroll bar control and the scroll bars of a window's frame, with the scroll functions
// that set and read either.
#include <algorithm>

#include "platform/ui/detail/controls.h"

namespace ui::detail {

namespace {

// Maps a window and a bar code to the ScrollBarState that holds its range, page and position.
// SB_HORZ and SB_VERT pick the frame bars of any known window. SB_CTL is accepted only for a
// ScrollBar-class window, and it shares the vscroll slot whether the control is vertical or
// horizontal. Any other code, or an unknown window, gives null, and every scroll function below
// treats null as failure.
ScrollBarState* Bar(HWND h, int bar) {
  Window* w = W(h);
  if (!w) return nullptr;
  if (bar == SB_HORZ) return &w->hscroll;
  if (bar == SB_VERT) return &w->vscroll;
  if (bar == SB_CTL && IsClass(h, "ScrollBar")) return &w->vscroll;
  return nullptr;
}

// The orientation of a scroll bar control comes only from SBS_VERT in its style; without it the
// control is horizontal.
bool IsVertical(const Window* w) { return (w->style & SBS_VERT) != 0; }

// ---- Message handlers ----

// A press on an arrow scrolls a line, one on the shaft a page; the parent hears it and the end of scrolling.
LRESULT OnButtonDown(HWND h, Window* w, LPARAM lp) {
  const bool vert = IsVertical(w);
  RECT c = ClientRectOf(*w);
  // The length runs along the bar and the press position is measured on the same axis. The arrow
  // buttons are square, so their length equals the bar's thickness a.
  const int len = vert ? c.bottom : c.right, pos = vert ? GET_Y_LPARAM(lp) : GET_X_LPARAM(lp);
  const int a = vert ? c.right : c.bottom;
  // For example, a vertical bar 17 wide and 200 tall gives: y below 17 is a line up, y of 183 or
  // more is a line down, y below 100 is a page up, and anything else is a page down. The shaft is
  // split at its midpoint and no thumb is involved.
  UINT code = pos < a ? SB_LINEUP : pos >= len - a ? SB_LINEDOWN : pos < len / 2 ? SB_PAGEUP : SB_PAGEDOWN;
  // The handler never moves the position itself; the position changes only through SetScrollPos or
  // SBM_SETPOS. With no parent, a press does nothing.
  if (w->parent) {
    SendMessage(w->parent, vert ? WM_VSCROLL : WM_HSCROLL, code, reinterpret_cast<LPARAM>(h));
    SendMessage(w->parent, vert ? WM_VSCROLL : WM_HSCROLL, SB_ENDSCROLL, reinterpret_cast<LPARAM>(h));
  }
  return 0;
}

// Fills the shaft and draws the two arrow squares, sized like the hit areas in OnButtonDown. No
// thumb is drawn.
LRESULT OnPaint(HWND h, Window* w) {
  return PaintWith(h, [&](HDC dc) {
    const bool vert = IsVertical(w);
    RECT c = ClientRectOf(*w);
    FillSolid(dc, c, GetSysColor(COLOR_SCROLLBAR));
    const int a = vert ? c.right : c.bottom;
    RECT b1 = vert ? RECT{0, 0, c.right, a} : RECT{0, 0, a, c.bottom};
    RECT b2 = vert ? RECT{0, c.bottom - a, c.right, c.bottom} : RECT{c.right - a, 0, c.right, c.bottom};
    DrawFrameControl(dc, &b1, DFC_SCROLL, vert ? DFCS_SCROLLUP : DFCS_SCROLLLEFT);
    DrawFrameControl(dc, &b2, DFC_SCROLL, vert ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT);
  });
}

// SBM_SETRANGE and SBM_SETRANGEREDRAW share this handler, and only the REDRAW form repaints. The
// range passes through SetScrollInfo, so the position is clamped into it.
LRESULT OnSetRange(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  SetScrollRange(h, SB_CTL, static_cast<int>(wp), static_cast<int>(lp), msg == SBM_SETRANGEREDRAW);
  return 0;
}

// wp and lp point at the ints that receive the minimum and the maximum; GetScrollRange skips a
// null one.
LRESULT OnGetRange(HWND h, WPARAM wp, LPARAM lp) {
  GetScrollRange(h, SB_CTL, reinterpret_cast<LPINT>(wp), reinterpret_cast<LPINT>(lp));
  return 0;
}

// A frame scroll bar shows while its range exceeds the page (always, disabled, with SIF_DISABLENOSCROLL);
// the window is told its new size when one comes or goes.
void UpdateFrameBar(HWND h, int bar, ScrollBarState* s, UINT mask) {
  Window* w = W(h);
  // An nPage of 0 means no page was given, so any range with max above min needs the bar. With a
  // page, the range must be at least one page long. For example, min 0 and max 99 with page 50
  // give 50 <= 99, so the bar is needed; with page 100, 100 > 99, so it is hidden.
  const bool needed = s->nMax > s->nMin && (s->nPage == 0 || static_cast<int>(s->nPage) <= s->nMax - s->nMin);
  const DWORD flag = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
  const bool had = (w->style & flag) != 0;
  // With SIF_DISABLENOSCROLL the style bit stays set whatever the range, and only the enabled flag
  // follows the need.
  if (mask & SIF_DISABLENOSCROLL) {
    w->style |= flag;
    s->enabled = needed;
  } else if (needed) {
    w->style |= flag;
  } else {
    w->style &= ~flag;
  }
  // WM_SIZE goes out only when the style bit actually flipped, so repeated calls with the same
  // outcome send nothing.
  if (had != ((w->style & flag) != 0)) {
    RECT c = ClientRectOf(*w);
    SendMessage(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right, c.bottom));
  }
}

}  // namespace

// Each SBM_ message is routed to the same public scroll functions used for frame bars, with
// SB_CTL, so the control's state lives in w->vscroll. SBM_ENABLE_ARROWS tells ESB_DISABLE_BOTH
// apart from every other value and nothing more.
LRESULT ScrollBarProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = W(h);
  if (!w) return 0;
  switch (msg) {
    // The parameter roles differ by message: SBM_SETPOS takes the position in wp and the redraw
    // flag in lp, while SBM_SETSCROLLINFO takes the redraw flag in wp and the info in lp.
    case SBM_SETPOS: return SetScrollPos(h, SB_CTL, static_cast<int>(wp), static_cast<BOOL>(lp));
    case SBM_GETPOS: return GetScrollPos(h, SB_CTL);
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: return OnSetRange(h, msg, wp, lp);
    case SBM_GETRANGE: return OnGetRange(h, wp, lp);
    case SBM_SETSCROLLINFO: return SetScrollInfo(h, SB_CTL, reinterpret_cast<LPCSCROLLINFO>(lp), static_cast<BOOL>(wp));
    case SBM_GETSCROLLINFO: return GetScrollInfo(h, SB_CTL, reinterpret_cast<LPSCROLLINFO>(lp));
    case SBM_ENABLE_ARROWS: w->vscroll.enabled = wp != ESB_DISABLE_BOTH; return TRUE;
    case WM_LBUTTONDOWN: return OnButtonDown(h, w, lp);
    // Erasing is skipped because OnPaint fills the whole client area itself.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return OnPaint(h, w);
  }
  return DefWindowProc(h, msg, wp, lp);
}

}  // namespace ui::detail

using namespace ui::detail;

// Copies the masked fields into the state, then clamps nPos into [nMin, nMax - (nPage - 1)]. The
// clamp runs on every call, even without SIF_POS, so a new range or page pulls an old position
// back inside. For example, min 0, max 99 and page 10 give maxPos 90, so a position of 95 becomes
// 90. If the maximum is below the minimum, the upper bound is raised to nMin. The return value is
// the clamped position.
int SetScrollInfo(HWND h, int bar, LPCSCROLLINFO si, BOOL redraw) {
  ScrollBarState* s = Bar(h, bar);
  if (!s || !si) return 0;
  if (si->fMask & SIF_RANGE) {
    s->nMin = si->nMin;
    s->nMax = si->nMax;
  }
  if (si->fMask & SIF_PAGE) s->nPage = si->nPage;
  if (si->fMask & SIF_POS) s->nPos = si->nPos;
  // A page of 0 or 1 subtracts nothing, so maxPos is nMax.
  const int maxPos = s->nMax - std::max<int>(static_cast<int>(s->nPage) - 1, 0);
  s->nPos = std::clamp(s->nPos, s->nMin, std::max(s->nMin, maxPos));
  // Only frame bars change the window style and size. A control's visibility is left to
  // ShowScrollBar.
  if (bar != SB_CTL) UpdateFrameBar(h, bar, s, si->fMask);
  if (redraw) InvalidateRect(h, nullptr, TRUE);
  return s->nPos;
}

// Fills only the fields named in fMask and leaves the caller's other fields untouched.
BOOL GetScrollInfo(HWND h, int bar, LPSCROLLINFO si) {
  ScrollBarState* s = Bar(h, bar);
  if (!s || !si) return FALSE;
  if (si->fMask & SIF_RANGE) {
    si->nMin = s->nMin;
    si->nMax = s->nMax;
  }
  if (si->fMask & SIF_PAGE) si->nPage = s->nPage;
  if (si->fMask & SIF_POS) si->nPos = s->nPos;
  if (si->fMask & SIF_TRACKPOS) si->nTrackPos = s->nTrackPos;
  return TRUE;
}

// Returns the position from before the call, unlike SetScrollInfo, which returns the new one.
// Because it goes through SetScrollInfo, the clamp and the frame-bar update both apply.
int SetScrollPos(HWND h, int bar, int pos, BOOL redraw) {
  ScrollBarState* s = Bar(h, bar);
  if (!s) return 0;
  int old = s->nPos;
  SCROLLINFO si{sizeof(si), SIF_POS, 0, 0, 0, pos, 0};
  SetScrollInfo(h, bar, &si, redraw);
  return old;
}
int GetScrollPos(HWND h, int bar) {
  ScrollBarState* s = Bar(h, bar);
  return s ? s->nPos : 0;
}
BOOL SetScrollRange(HWND h, int bar, int lo, int hi, BOOL redraw) {
  // No SIF_DISABLENOSCROLL is passed, so a frame bar whose range becomes empty is hidden rather
  // than disabled.
  SCROLLINFO si{sizeof(si), SIF_RANGE, lo, hi, 0, 0, 0};
  // The result reports only whether the bar exists; the clamped position from SetScrollInfo is
  // discarded.
  return Bar(h, bar) ? (SetScrollInfo(h, bar, &si, redraw), TRUE) : FALSE;
}
BOOL GetScrollRange(HWND h, int bar, LPINT lo, LPINT hi) {
  ScrollBarState* s = Bar(h, bar);
  if (!s) return FALSE;
  if (lo) *lo = s->nMin;
  if (hi) *hi = s->nMax;
  return TRUE;
}
// For SB_CTL, the control window itself is shown or hidden. For frame bars, the style bits are
// forced and WM_SIZE is sent every time, unlike UpdateFrameBar, which sends it only when a bit
// changes.
BOOL ShowScrollBar(HWND h, int bar, BOOL show) {
  Window* w = W(h);
  if (!w) return FALSE;
  DWORD flags = bar == SB_BOTH ? (WS_HSCROLL | WS_VSCROLL) : bar == SB_VERT ? WS_VSCROLL : bar == SB_HORZ ? WS_HSCROLL : 0;
  if (bar == SB_CTL) return ShowWindow(h, show ? SW_SHOW : SW_HIDE), TRUE;
  if (show) w->style |= flags; else w->style &= ~flags;
  RECT c = ClientRectOf(*w);
  SendMessage(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right, c.bottom));
  return TRUE;
}
BOOL EnableScrollBar(HWND h, UINT bar, UINT arrows) {
  // SB_BOTH applies the same arrows to each frame bar. Because && short-circuits, a failure on the
  // horizontal bar leaves the vertical bar untouched.
  if (bar == SB_BOTH) return EnableScrollBar(h, SB_HORZ, arrows) && EnableScrollBar(h, SB_VERT, arrows);
  ScrollBarState* s = Bar(h, static_cast<int>(bar));
  if (!s) return FALSE;
  // Only ESB_DISABLE_BOTH disables the bar. Any partial arrow code leaves the whole bar enabled.
  s->enabled = arrows != ESB_DISABLE_BOTH;
  return TRUE;
}
