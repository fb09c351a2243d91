// The list box control: single, multiple and extended selection over the shared item list.
#include <algorithm>

#include "platform/ui/detail/controls.h"

namespace ui::detail {

namespace {

// True for either LBS_MULTIPLESEL or LBS_EXTENDEDSEL.
bool IsMulti(const Window* w) { return (w->style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }

// The item at a client point's height (may be past the last item).
int ItemAt(HWND h, ListData* d, LPARAM lp) { return d->top + GET_Y_LPARAM(lp) / std::max(ListItemHeight(h, d), 1); }

// Out-of-range indexes are ignored. In a multiple-selection box, or an extended one with Ctrl
// held, the item's selection is toggled and the caret moves to it. Otherwise LB_SETCURSEL in the
// shared list code selects it alone. The parent hears LBN_SELCHANGE only with LBS_NOTIFY.
void SelectByUser(HWND h, ListData* d, int i) {
  Window* w = W(h);
  const bool multi = IsMulti(w);
  if (i < 0 || i >= static_cast<int>(d->items.size())) return;
  // GetKeyState is negative while the key is down.
  if (multi && (w->style & LBS_MULTIPLESEL || GetKeyState(VK_CONTROL) < 0)) {
    d->items[static_cast<size_t>(i)].selected = !d->items[static_cast<size_t>(i)].selected;
    d->cur = i;
  } else {
    ListMessage(h, d, LB_SETCURSEL, static_cast<WPARAM>(i), 0, false, multi);
  }
  InvalidateRect(h, nullptr, TRUE);
  if (w->style & LBS_NOTIFY) NotifyParentCommand(h, LBN_SELCHANGE);
}

// ---- Message handlers ----

LRESULT OnListMessage(HWND h, Window* w, ListData* d, UINT msg, WPARAM wp, LPARAM lp) {
  // The sort and multi-selection flags come from the style. Every routed message repaints the box,
  // including plain queries.
  LRESULT r = ListMessage(h, d, msg, wp, lp, (w->style & LBS_SORT) != 0, IsMulti(w));
  InvalidateRect(h, nullptr, TRUE);
  return r;
}

LRESULT OnGetItemRect(HWND h, Window* w, ListData* d, WPARAM wp, LPARAM lp) {
  const int i = static_cast<int>(wp);
  if (i < 0 || i >= static_cast<int>(d->items.size()) || !lp) return LB_ERR;
  const int ih = ListItemHeight(h, d);
  RECT c = ClientRectOf(*w);
  *reinterpret_cast<RECT*>(lp) = RECT{0, (i - d->top) * ih, c.right, (i - d->top + 1) * ih};
  return 0;
}

LRESULT OnItemFromPoint(HWND h, ListData* d, LPARAM lp) {
  const int i = ItemAt(h, d, lp);
  const bool outside = i >= static_cast<int>(d->items.size());
  // The low word is the item and the high word is 1 when the point lies below the last item. In
  // that case the index is clamped to the last item, or 0 when the list is empty. With 3 items and
  // a point mapping to 7, the result is MAKELRESULT(2,1).
  return MAKELRESULT(outside ? std::max(0, static_cast<int>(d->items.size()) - 1) : i, outside ? 1 : 0);
}

LRESULT OnButtonDown(HWND h, ListData* d, LPARAM lp) {
  SetFocus(h);
  const int i = ItemAt(h, d, lp);
  // A press below the last item only takes focus.
  if (i < static_cast<int>(d->items.size())) SelectByUser(h, d, i);
  return 0;
}

LRESULT OnDoubleClick(HWND h, ListData* d, LPARAM lp) {
  SetFocus(h);
  const int i = ItemAt(h, d, lp);
  if (i < static_cast<int>(d->items.size()) && W(h) && (W(h)->style & LBS_NOTIFY)) NotifyParentCommand(h, LBN_DBLCLK);
  return 0;
}

LRESULT OnKeyDown(HWND h, ListData* d, WPARAM wp) {
  // Moves from the caret. Up at 0 and Down at the last item leave i unchanged, and keys other than
  // Up, Down, Home and End return at once.
  int i = d->cur;
  const int n = static_cast<int>(d->items.size());
  switch (wp) {
    case VK_UP: i = std::max(0, i - 1); break;
    case VK_DOWN: i = std::min(n - 1, i + 1); break;
    case VK_HOME: i = 0; break;
    case VK_END: i = n - 1; break;
    default: return 0;
  }
  // An empty list makes Down and End give -1, so n>0 guards the selection. Selecting only when the
  // index changed avoids a repeated LBN_SELCHANGE.
  if (n > 0 && i != d->cur) SelectByUser(h, d, i);
  return 0;
}

LRESULT OnFocus(HWND h, Window* w, UINT code) {
  InvalidateRect(h, nullptr, TRUE);
  if (w->style & LBS_NOTIFY) NotifyParentCommand(h, code);
  return 0;
}

LRESULT OnPaint(HWND h, ListData* d) {
  return PaintWith(h, [&](HDC dc) {
    HBRUSH b = nullptr;
    // The parent's WM_CTLCOLORLISTBOX brush, if one is returned, fills the client area before the
    // items are drawn.
    CtlColor(h, dc, WM_CTLCOLORLISTBOX, &b);
    if (Window* w = W(h)) {
      RECT c = ClientRectOf(*w);
      if (b) FillRect(dc, &c, b);
      PaintList(h, dc, d, c, GetFocus() == h);
    }
  });
}

// Messages from LB_ADDSTRING up to, but not including, LB_ITEMFROMPOINT go to the shared list
// code. LB_GETITEMRECT is the exception and is handled in this file.
bool IsListMessage(UINT msg) { return msg >= LB_ADDSTRING && msg < LB_ITEMFROMPOINT && msg != LB_GETITEMRECT; }

}  // namespace

LRESULT ListBoxProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = W(h);
  if (!w) return 0;
  ListData* d = Data<ListData>(h);
  if (IsListMessage(msg)) return OnListMessage(h, w, d, msg, wp, lp);
  switch (msg) {
    case LB_GETITEMRECT: return OnGetItemRect(h, w, d, wp, lp);
    case LB_ITEMFROMPOINT: return OnItemFromPoint(h, d, lp);
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN: return OnButtonDown(h, d, lp);
    case WM_LBUTTONDBLCLK: return OnDoubleClick(h, d, lp);
    case WM_KEYDOWN: return OnKeyDown(h, d, wp);
    case WM_SETFOCUS: return OnFocus(h, w, LBN_SETFOCUS);
    case WM_KILLFOCUS: return OnFocus(h, w, LBN_KILLFOCUS);
    // Reports the background as erased, since OnPaint fills it itself.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return OnPaint(h, d);
    case WM_CREATE: BorderToClientEdge(w); return 0;
  }
  return DefWindowProc(h, msg, wp, lp);
}

}  // namespace ui::detail
