// Helpers the built-in controls share, and the item list of list boxes and combo boxes.
#include "platform/ui/detail/controls.h"

#include <algorithm>
#include <cstring>

#include "platform/win/codepage.h"

namespace ui::detail {

COLORREF CtlColor(HWND h, HDC dc, UINT msg, HBRUSH* brush) {
  Window* w = W(h);
  HBRUSH b = nullptr;
  if (w && w->parent) b = reinterpret_cast<HBRUSH>(SendMessage(w->parent, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(h)));
  if (!b) b = reinterpret_cast<HBRUSH>(DefWindowProc(h, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(h)));
  if (brush) *brush = b;
  return GetTextColor(dc);
}

void CopyText(const std::string& s, LPSTR buf, int cap) {
  if (!buf || cap <= 0) return;
  size_t n = std::min(s.size(), static_cast<size_t>(cap - 1));
  memcpy(buf, s.data(), n);
  buf[n] = 0;
}

void BorderToClientEdge(Window* w) {
  if (!(w->style & WS_BORDER)) return;
  w->style &= ~WS_BORDER;
  w->exStyle |= WS_EX_CLIENTEDGE;
}

// ---- The item list ----

int ListFind(const std::vector<ListItem>& items, int start, const char* s, bool exact) {
  if (!s) return LB_ERR;
  const int n = static_cast<int>(items.size());
  const std::string key = winplat::ToUpperCp1252(s);
  for (int k = 1; k <= n; ++k) {
    int i = (start + k + n) % n;
    if (start < 0) i = k - 1;
    std::string t = winplat::ToUpperCp1252(items[static_cast<size_t>(i)].text);
    if (exact ? t == key : t.compare(0, key.size(), key) == 0) return i;
  }
  return LB_ERR;
}

static int ListInsert(ListData* d, int at, const char* s, bool sorted) {
  ListItem it;
  it.text = s ? s : "";
  int n = static_cast<int>(d->items.size());
  if (sorted) {
    at = 0;
    while (at < n && winplat::CompareNoCaseCp1252(d->items[static_cast<size_t>(at)].text, it.text) <= 0) ++at;
  } else if (at < 0 || at > n) {
    at = n;
  }
  d->items.insert(d->items.begin() + at, it);
  if (d->cur >= at) ++d->cur;
  return at;
}

static LRESULT ListDelete(ListData* d, int i) {
  const int n = static_cast<int>(d->items.size());
  if (i < 0 || i >= n) return LB_ERR;
  d->items.erase(d->items.begin() + i);
  if (d->cur == i) d->cur = -1; else if (d->cur > i) --d->cur;
  return n - 1;
}

static LRESULT ListSetCurSel(ListData* d, int i) {
  const int n = static_cast<int>(d->items.size());
  if (i < -1 || i >= n) {
    d->cur = -1;
    for (auto& it : d->items) it.selected = false;
    return LB_ERR;
  }
  d->cur = i;
  for (int k = 0; k < n; ++k) d->items[static_cast<size_t>(k)].selected = k == i;
  return i < 0 ? LB_ERR : i;
}

static LRESULT ListSetSel(ListData* d, bool select, int idx) {
  const int n = static_cast<int>(d->items.size());
  for (int k = 0; k < n; ++k)
    if (idx == -1 || k == idx) d->items[static_cast<size_t>(k)].selected = select;
  if (idx >= 0 && idx < n) d->cur = idx;
  return 0;
}

static LRESULT ListGetSelItems(ListData* d, int cap, int* out) {
  const int n = static_cast<int>(d->items.size());
  int k = 0;
  for (int j = 0; j < n && k < cap; ++j)
    if (d->items[static_cast<size_t>(j)].selected) out[k++] = j;
  return k;
}

static LRESULT ListGetText(ListData* d, int i, LPARAM lp) {
  if (i < 0 || i >= static_cast<int>(d->items.size())) return LB_ERR;
  if (lp) strcpy(reinterpret_cast<char*>(lp), d->items[static_cast<size_t>(i)].text.c_str());
  return static_cast<LRESULT>(d->items[static_cast<size_t>(i)].text.size());
}

static LRESULT ListSetItemData(ListData* d, int i, LPARAM lp) {
  if (i < 0 || i >= static_cast<int>(d->items.size())) return LB_ERR;
  d->items[static_cast<size_t>(i)].data = lp;
  return 0;
}

LRESULT ListMessage(HWND h, ListData* d, UINT msg, WPARAM wp, LPARAM lp, bool sorted, bool multi) {
  const int n = static_cast<int>(d->items.size());
  const int i = static_cast<int>(static_cast<LONG_PTR>(wp));
  const bool in = i >= 0 && i < n;
  const char* text = reinterpret_cast<const char*>(lp);
  switch (msg) {
    case LB_ADDSTRING: return ListInsert(d, -1, text, sorted);
    case LB_INSERTSTRING: return ListInsert(d, i, text, false);
    case LB_DELETESTRING: return ListDelete(d, i);
    case LB_RESETCONTENT: d->items.clear(); d->cur = -1; d->top = 0; return 0;
    case LB_GETCOUNT: return n;
    case LB_GETCURSEL: return d->cur;
    case LB_SETCURSEL: return ListSetCurSel(d, i);
    case LB_GETTEXT: return ListGetText(d, i, lp);
    case LB_GETTEXTLEN: return in ? static_cast<LRESULT>(d->items[static_cast<size_t>(i)].text.size()) : LB_ERR;
    case LB_GETITEMDATA: return in ? d->items[static_cast<size_t>(i)].data : LB_ERR;
    case LB_SETITEMDATA: return ListSetItemData(d, i, lp);
    case LB_FINDSTRING: return ListFind(d->items, i, text, false);
    case LB_FINDSTRINGEXACT: return ListFind(d->items, i, text, true);
    case LB_SELECTSTRING: {
      const int k = ListFind(d->items, i, text, false);
      if (k >= 0) ListMessage(h, d, LB_SETCURSEL, static_cast<WPARAM>(k), 0, sorted, multi);
      return k;
    }
    case LB_GETSEL: return in ? d->items[static_cast<size_t>(i)].selected : LB_ERR;
    case LB_SETSEL: return ListSetSel(d, wp != 0, static_cast<int>(lp));
    case LB_GETSELCOUNT: return std::count_if(d->items.begin(), d->items.end(), [](const ListItem& x) { return x.selected; });
    case LB_GETSELITEMS: return ListGetSelItems(d, i, reinterpret_cast<int*>(lp));
    case LB_GETTOPINDEX: return d->top;
    case LB_SETTOPINDEX: d->top = std::clamp(i, 0, std::max(0, n - 1)); return 0;
    case LB_GETCARETINDEX: return d->cur;
    case LB_SETCARETINDEX: d->cur = in ? i : d->cur; return 0;
    case LB_GETITEMHEIGHT: return ListItemHeight(h, d);
    case LB_SETITEMHEIGHT: d->itemHeight = static_cast<int>(lp); return 0;
  }
  return LB_ERR;
}

int ListItemHeight(HWND h, ListData* d) { return d->itemHeight ? d->itemHeight : FontHeight(WindowFont(h)); }

void PaintList(HWND h, HDC dc, ListData* d, RECT c, bool focus) {
  const int ih = ListItemHeight(h, d);
  HFONT font = WindowFont(h);
  for (int i = d->top, y = c.top; i < static_cast<int>(d->items.size()) && y < c.bottom; ++i, y += ih) {
    RECT r{c.left, y, c.right, y + ih};
    const bool sel = d->items[static_cast<size_t>(i)].selected;
    if (sel) FillSolid(dc, r, GetSysColor(COLOR_HIGHLIGHT));
    DrawTextIn(dc, d->items[static_cast<size_t>(i)].text, RECT{r.left + 2, r.top, r.right, r.bottom},
               DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER, GetSysColor(sel ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT), font);
    if (focus && i == d->cur) DrawFocusRect(dc, &r);
  }
}

}  // namespace ui::detail
