// The tab control: a row of tabs over a body, the current tab, hit testing, and TCN_SELCHANGING/TCN_SELCHANGE
// to the parent when the user changes tabs.
#include <algorithm>

#include "platform/ui/detail/controls.h"

namespace ui::detail {

namespace {

// An image of -1 means none. The image index is stored and returned but not drawn.
struct TabItem {
  std::string text;
  LPARAM param = 0;
  int image = -1;
};

// cur is -1 when no tab is selected. The image list is not owned and is never destroyed here.
struct TabData : ControlData {
  std::vector<TabItem> items;
  int cur = -1;
  HIMAGELIST images = nullptr;
};

// The height of the tab row and the body's offset below the control's top.
int RowHeight(HWND h) { return FontHeight(WindowFont(h)) + 10; }

// Lays the tabs out left to right in a single row starting at x = 2, each one its text width plus
// 12 wide and the font height plus 8 tall. For example, with a font height of 13 and text widths
// of 30 and 50, the rectangles are {2,2,44,23} and {44,2,106,23}. There is no wrapping, so tabs
// can run past the control's right edge.
std::vector<RECT> TabRects(HWND h, TabData* d) {
  std::vector<RECT> out;
  const int th = FontHeight(WindowFont(h)) + 8;
  int x = 2;
  for (const TabItem& t : d->items) {
    const int wdt = TextWidth(WindowFont(h), t.text) + 12;
    out.push_back(RECT{x, 2, x + wdt, 2 + th});
    x += wdt;
  }
  return out;
}

// A change of tab by the user, unless the parent refuses TCN_SELCHANGING.
void TabUserSelect(HWND h, TabData* d, int i) {
  // An index out of range, or the current tab, does nothing and sends no notification.
  if (i < 0 || i >= static_cast<int>(d->items.size()) || i == d->cur) return;
  NMHDR nm{};
  // A nonzero answer to TCN_SELCHANGING vetoes the change.
  if (NotifyParent(h, TCN_SELCHANGING, &nm)) return;
  // The parent's handler may destroy the control, so its data is looked up again before use.
  if (!(d = Data<TabData>(h))) return;
  d->cur = i;
  InvalidateRect(h, nullptr, TRUE);
  NotifyParent(h, TCN_SELCHANGE, &nm);
}

void ApplyItem(TabItem& item, const TCITEM* t) {
  // Only the fields in the mask change. TCIF_TEXT with a null pszText leaves the text as it was.
  if ((t->mask & TCIF_TEXT) && t->pszText) item.text = t->pszText;
  if (t->mask & TCIF_PARAM) item.param = t->lParam;
  if (t->mask & TCIF_IMAGE) item.image = t->iImage;
}

// ---- Message handlers ----

LRESULT OnInsertItem(HWND h, TabData* d, int n, int i, LPARAM lp) {
  const TCITEM* t = reinterpret_cast<const TCITEM*>(lp);
  if (!t || i < 0) return -1;
  TabItem item;
  ApplyItem(item, t);
  // An index past the end appends, and the index actually used is returned.
  const int at = std::min(i, n);
  d->items.insert(d->items.begin() + at, item);
  // Any insert while nothing is selected makes tab 0 current. Otherwise a current tab at or after
  // the insertion point shifts right; for example, cur 1 with an insert at 0 becomes cur 2.
  if (d->cur < 0) d->cur = 0;
  else if (d->cur >= at && n > 0) ++d->cur;
  InvalidateRect(h, nullptr, TRUE);
  return at;
}

LRESULT OnDeleteItem(HWND h, TabData* d, int n, int i) {
  if (i < 0 || i >= n) return FALSE;
  d->items.erase(d->items.begin() + i);
  // Deleting the current tab leaves no selection and sends no notification. Tabs after the deleted
  // one shift left.
  if (d->cur == i) d->cur = -1;
  else if (d->cur > i) --d->cur;
  InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

LRESULT OnDeleteAllItems(HWND h, TabData* d) {
  d->items.clear();
  d->cur = -1;
  InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

// The program's choice of tab: no notification.
LRESULT OnSetCurSel(HWND h, TabData* d, int n, int i) {
  int old = d->cur;
  if (i < 0 || i >= n) {
    d->cur = -1;
    InvalidateRect(h, nullptr, TRUE);
    return -1;
  }
  d->cur = i;
  InvalidateRect(h, nullptr, TRUE);
  return old;
}

LRESULT OnSetCurFocus(HWND h, TabData* d, int i) {
  // Unlike TCM_SETCURSEL, this goes through the user path, so the parent is notified and can
  // refuse.
  TabUserSelect(h, d, i);
  return 0;
}

LRESULT OnGetItem(TabData* d, int n, int i, LPARAM lp) {
  TCITEM* t = reinterpret_cast<TCITEM*>(lp);
  if (!t || i < 0 || i >= n) return FALSE;
  const TabItem& item = d->items[static_cast<size_t>(i)];
  // The text is copied by CopyText, bounded by cchTextMax.
  if (t->mask & TCIF_TEXT) CopyText(item.text, t->pszText, t->cchTextMax);
  if (t->mask & TCIF_PARAM) t->lParam = item.param;
  if (t->mask & TCIF_IMAGE) t->iImage = item.image;
  return TRUE;
}

LRESULT OnSetItem(HWND h, TabData* d, int n, int i, LPARAM lp) {
  const TCITEM* t = reinterpret_cast<const TCITEM*>(lp);
  if (!t || i < 0 || i >= n) return FALSE;
  ApplyItem(d->items[static_cast<size_t>(i)], t);
  InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

// Returns the same client-coordinate rectangle that painting and hit testing use.
LRESULT OnGetItemRect(HWND h, TabData* d, int n, int i, LPARAM lp) {
  std::vector<RECT> r = TabRects(h, d);
  if (i < 0 || i >= n || !lp) return FALSE;
  *reinterpret_cast<RECT*>(lp) = r[static_cast<size_t>(i)];
  return TRUE;
}

LRESULT OnHitTest(HWND h, TabData* d, int n, LPARAM lp) {
  TCHITTESTINFO* ht = reinterpret_cast<TCHITTESTINFO*>(lp);
  if (!ht) return -1;
  std::vector<RECT> r = TabRects(h, d);
  // The first tab containing the point wins, and a point over no tab reports TCHT_NOWHERE.
  for (int k = 0; k < n; ++k)
    if (PtInRect(&r[static_cast<size_t>(k)], ht->pt)) {
      ht->flags = TCHT_ONITEMLABEL;
      return k;
    }
  ht->flags = TCHT_NOWHERE;
  return -1;
}

// With wp the window rectangle for a display rectangle, else the display rectangle of a window one.
LRESULT OnAdjustRect(HWND h, WPARAM wp, LPARAM lp) {
  RECT* r = reinterpret_cast<RECT*>(lp);
  if (!r) return 0;
  // For example, with a font height of 13 the row height is 23, so the window rectangle
  // {0,0,200,150} gives the display rectangle {4,25,196,146}. A nonzero wp applies the reverse.
  const int th = RowHeight(h);
  if (wp) {
    r->left -= 4, r->right += 4, r->top -= th + 2, r->bottom += 4;
  } else {
    r->left += 4, r->right -= 4, r->top += th + 2, r->bottom -= 4;
  }
  return 0;
}

// Returns the old list; neither list is destroyed by the control.
LRESULT OnSetImageList(TabData* d, LPARAM lp) {
  HIMAGELIST o = d->images;
  d->images = reinterpret_cast<HIMAGELIST>(lp);
  return reinterpret_cast<LRESULT>(o);
}

LRESULT OnButtonDown(HWND h, Window* w, LPARAM lp) {
  if (!(w->style & TCS_FOCUSNEVER)) SetFocus(h);
  TCHITTESTINFO ht{POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}, 0};
  // The hit test goes through the control's own message rather than a direct call. The data is
  // looked up again afterwards because SetFocus and the message may run other handlers.
  int k = static_cast<int>(SendMessage(h, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&ht)));
  if (TabData* d = Data<TabData>(h); d && k >= 0) TabUserSelect(h, d, k);
  NMHDR nm{};
  // NM_CLICK is sent even when no tab was hit, but only if the window still exists.
  if (W(h)) NotifyParent(h, NM_CLICK, &nm);
  return 0;
}

LRESULT OnKeyDown(HWND h, TabData* d, WPARAM wp) {
  // Arrows step one tab and stop at the ends, because TabUserSelect ignores out-of-range indices.
  // With no selection, Right selects tab 0.
  if (wp == VK_LEFT) TabUserSelect(h, d, d->cur - 1);
  if (wp == VK_RIGHT) TabUserSelect(h, d, d->cur + 1);
  return 0;
}

LRESULT OnPaint(HWND h, Window* w, TabData* d, int n) {
  return PaintWith(h, [&](HDC dc) {
    RECT c = ClientRectOf(*w);
    FillSolid(dc, c, GetSysColor(COLOR_BTNFACE));
    std::vector<RECT> rects = TabRects(h, d);
    // The body starts at RowHeight, 2 pixels below the bottom of the tab rectangles, which end at
    // the font height plus 10.
    RECT body{0, RowHeight(h), c.right, c.bottom};
    DrawEdge(dc, &body, EDGE_RAISED, BF_RECT);
    for (int k = 0; k < n; ++k) {
      RECT r = rects[static_cast<size_t>(k)];
      // The current tab grows 2 pixels on each side and 1 more at the bottom, so it overlaps the
      // top edge of the body.
      if (k == d->cur) InflateRect(&r, 2, 2), r.bottom += 1;
      DrawEdge(dc, &r, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT | BF_MIDDLE);
      DrawTextIn(dc, d->items[static_cast<size_t>(k)].text, r, DT_SINGLELINE | DT_CENTER | DT_VCENTER, GetSysColor(COLOR_BTNTEXT),
                 WindowFont(h));
    }
  });
}

}  // namespace

LRESULT TabProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = W(h);
  if (!w) return 0;
  TabData* d = Data<TabData>(h);
  // The item count is read once before dispatch, and each handler uses it only before changing the
  // items. wp is read as a signed index for every message.
  const int n = static_cast<int>(d->items.size());
  const int i = static_cast<int>(static_cast<LONG_PTR>(wp));
  switch (msg) {
    case TCM_INSERTITEM: return OnInsertItem(h, d, n, i, lp);
    case TCM_DELETEITEM: return OnDeleteItem(h, d, n, i);
    case TCM_DELETEALLITEMS: return OnDeleteAllItems(h, d);
    case TCM_GETITEMCOUNT: return n;
    case TCM_GETCURSEL: return d->cur;
    case TCM_SETCURSEL: return OnSetCurSel(h, d, n, i);
    case TCM_GETCURFOCUS: return d->cur;
    case TCM_SETCURFOCUS: return OnSetCurFocus(h, d, i);
    case TCM_GETITEM: return OnGetItem(d, n, i, lp);
    case TCM_SETITEM: return OnSetItem(h, d, n, i, lp);
    case TCM_GETITEMRECT: return OnGetItemRect(h, d, n, i, lp);
    case TCM_HITTEST: return OnHitTest(h, d, n, lp);
    case TCM_ADJUSTRECT: return OnAdjustRect(h, wp, lp);
    case TCM_SETIMAGELIST: return OnSetImageList(d, lp);
    case TCM_GETIMAGELIST: return reinterpret_cast<LRESULT>(d->images);
    case TCM_GETROWCOUNT: return 1;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN: return OnButtonDown(h, w, lp);
    case WM_KEYDOWN: return OnKeyDown(h, d, wp);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return OnPaint(h, w, d, n);
  }
  return DefWindowProc(h, msg, wp, lp);
}

}  // namespace ui::detail
