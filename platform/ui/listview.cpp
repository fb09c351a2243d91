// The list view control in report view: columns, items with sub-item texts, item states with the
// LVN_ITEMCHANGING/LVN_ITEMCHANGED notifications, owner data (texts asked of the parent), sorting, hit
// testing, mouse and keyboard selection. The header class is a plain window.
#include <algorithm>

#include "platform/ui/detail/controls.h"
#include "platform/win/codepage.h"

namespace ui::detail {

namespace {

// texts[0] is the item's label and texts[k] is sub-item k. The vector can be shorter than the
// column count, and a missing entry reads as empty.
struct LvItem {
  std::vector<std::string> texts;
  LPARAM param = 0;
  UINT state = 0;
  int image = 0;
};

struct LvColumn {
  std::string text;
  int width = 50;
  int fmt = 0;
};

// items is used only without LVS_OWNERDATA, and virtualCount is the item count with it. images
// holds three image lists that are only stored and returned. top is the first visible row, and
// mark is the selection mark, -1 for none.
struct ListViewData : ControlData {
  std::vector<LvItem> items;
  std::vector<LvColumn> columns;
  DWORD exStyle = 0;
  int virtualCount = 0;
  HIMAGELIST images[3] = {};
  int top = 0;
  int mark = -1;
};

constexpr UINT kSelFocus = LVIS_SELECTED | LVIS_FOCUSED;

bool IsOwnerData(HWND h) { return (W(h)->style & LVS_OWNERDATA) != 0; }
int ItemCount(ListViewData* d) { return static_cast<int>(d->items.size()); }
bool HasColumn(ListViewData* d, int i) { return i >= 0 && i < static_cast<int>(d->columns.size()); }

int LvCount(HWND h, ListViewData* d) { return IsOwnerData(h) ? d->virtualCount : ItemCount(d); }

// A sub-item's text; owner data asks the parent (LVN_GETDISPINFO).
std::string LvText(HWND h, ListViewData* d, int i, int sub) {
  if (IsOwnerData(h)) {
    char buf[512] = {};
    NMLVDISPINFO di{};
    di.item.mask = LVIF_TEXT;
    di.item.iItem = i;
    di.item.iSubItem = sub;
    di.item.pszText = buf;
    di.item.cchTextMax = sizeof(buf);
    NotifyParent(h, LVN_GETDISPINFO, &di.hdr);
    // The parent may write into buf or point pszText at its own text. Null or LPSTR_TEXTCALLBACK
    // gives an empty string.
    return di.item.pszText && di.item.pszText != LPSTR_TEXTCALLBACK ? di.item.pszText : "";
  }
  const LvItem& it = d->items[static_cast<size_t>(i)];
  return static_cast<size_t>(sub) < it.texts.size() ? it.texts[static_cast<size_t>(sub)] : std::string();
}

// Changes an item's state unless the parent refuses LVN_ITEMCHANGING.
bool LvSetState(HWND h, ListViewData* d, int i, UINT state, UINT mask) {
  // Owner-data items keep no state here, so every change fails.
  if (IsOwnerData(h)) return false;
  LvItem& it = d->items[static_cast<size_t>(i)];
  // Bits inside mask come from state and the rest are kept. State 0x3 with mask 0x2 and state 0
  // gives 0x1.
  const UINT ns = (it.state & ~mask) | (state & mask);
  // An unchanged state succeeds without any notification.
  if (ns == it.state) return true;
  NMLISTVIEW nm{};
  nm.iItem = i;
  nm.uChanged = LVIF_STATE;
  nm.uOldState = it.state;
  nm.uNewState = ns;
  nm.lParam = it.param;
  // A nonzero reply to LVN_ITEMCHANGING vetoes the change.
  if (NotifyParent(h, LVN_ITEMCHANGING, &nm.hdr)) return false;
  // The parent's handler can change the items or end the control, so the data is looked up again
  // and the index checked before writing.
  if (!(d = Data<ListViewData>(h)) || i >= ItemCount(d)) return false;
  d->items[static_cast<size_t>(i)].state = ns;
  NotifyParent(h, LVN_ITEMCHANGED, &nm.hdr);
  return true;
}

// Sets the state of item `i` when the item is still there after the notifications so far.
void SetStateIfPresent(HWND h, int i, UINT state, UINT mask) {
  ListViewData* d = Data<ListViewData>(h);
  // Each call looks the data up again, because the previous state change ran the parent's
  // notification handlers.
  if (d && i < ItemCount(d)) LvSetState(h, d, i, state, mask);
}

// Selects and focuses item `to` alone (every other one is deselected first, `except` excepted).
void SelectOnly(HWND h, int count, int to, int except) {
  // Each deselection notifies the parent separately. The target item keeps its state through this
  // loop only when it is passed as except.
  for (int k = 0; k < count; ++k)
    if (k != except) SetStateIfPresent(h, k, 0, kSelFocus);
  SetStateIfPresent(h, to, kSelFocus, kSelFocus);
}

int LvHeader(HWND h) { return (W(h)->style & LVS_NOCOLUMNHEADER) ? 0 : FontHeight(WindowFont(h)) + 6; }
int LvRow(HWND h) { return FontHeight(WindowFont(h)) + 4; }
// Never less than 1. With a client bottom of 200 and a 14-pixel font, the header is 20 and each
// row 18, giving 180/18 = 10 rows.
int PerPage(HWND h, Window* w) { return std::max(1, (ClientRectOf(*w).bottom - LvHeader(h)) / LvRow(h)); }

// ---- Message handlers: columns ----

void ApplyColumn(LvColumn& col, const LVCOLUMN* c) {
  // Only the fields named in the mask change, and a null text is skipped.
  if ((c->mask & LVCF_TEXT) && c->pszText) col.text = c->pszText;
  if (c->mask & LVCF_WIDTH) col.width = c->cx;
  if (c->mask & LVCF_FMT) col.fmt = c->fmt;
}

LRESULT OnInsertColumn(HWND h, ListViewData* d, int i, LPARAM lp) {
  const LVCOLUMN* c = reinterpret_cast<const LVCOLUMN*>(lp);
  if (!c) return -1;
  LvColumn col;
  ApplyColumn(col, c);
  // Out-of-range positions are clamped, so 10 with 3 columns appends at 3.
  int at = std::clamp(i, 0, static_cast<int>(d->columns.size()));
  d->columns.insert(d->columns.begin() + at, col);
  for (auto& it : d->items)
    if (static_cast<size_t>(at) <= it.texts.size() && at > 0) it.texts.insert(it.texts.begin() + at, std::string());
  InvalidateRect(h, nullptr, TRUE);
  return at;
}

LRESULT OnDeleteColumn(ListViewData* d, int i) {
  if (!HasColumn(d, i)) return FALSE;
  d->columns.erase(d->columns.begin() + i);
  for (auto& it : d->items)
    if (static_cast<size_t>(i) < it.texts.size()) it.texts.erase(it.texts.begin() + i);
  return TRUE;
}

// LVSCW_AUTOSIZE fits the widest text, LVSCW_AUTOSIZE_USEHEADER the header's too.
LRESULT OnSetColumnWidth(HWND h, ListViewData* d, int n, int i, LPARAM lp) {
  if (!HasColumn(d, i)) return FALSE;
  int width = static_cast<int>(lp);
  if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
    // The auto width starts from the header text plus 12 pixels of padding when the header counts,
    // or from 0 otherwise. It then takes the widest of all n texts in the column, asking the
    // parent for each one in owner data.
    width = width == LVSCW_AUTOSIZE_USEHEADER ? TextWidth(WindowFont(h), d->columns[static_cast<size_t>(i)].text) + 12 : 0;
    for (int k = 0; k < n; ++k) width = std::max(width, TextWidth(WindowFont(h), LvText(h, d, k, i)) + 12);
  }
  d->columns[static_cast<size_t>(i)].width = width;
  InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

LRESULT OnGetColumn(ListViewData* d, int i, LPARAM lp) {
  LVCOLUMN* c = reinterpret_cast<LVCOLUMN*>(lp);
  if (!c || !HasColumn(d, i)) return FALSE;
  const LvColumn& col = d->columns[static_cast<size_t>(i)];
  if (c->mask & LVCF_TEXT) CopyText(col.text, c->pszText, c->cchTextMax);
  if (c->mask & LVCF_WIDTH) c->cx = col.width;
  if (c->mask & LVCF_FMT) c->fmt = col.fmt;
  return TRUE;
}

LRESULT OnSetColumn(ListViewData* d, int i, LPARAM lp) {
  const LVCOLUMN* c = reinterpret_cast<const LVCOLUMN*>(lp);
  if (!c || !HasColumn(d, i)) return FALSE;
  ApplyColumn(d->columns[static_cast<size_t>(i)], c);
  return TRUE;
}

// ---- Message handlers: items ----

// Where a new item goes: its index, or its place in the sort order of LVS_SORTASCENDING/DESCENDING.
int InsertPosition(Window* w, ListViewData* d, int n, int index, const std::string& text) {
  // Without a sort style the index is clamped into 0..n. With one, the scan moves past the items
  // that come first. Ascending passes labels that compare at or below the text, so equal labels
  // land after the existing ones. Descending passes labels that compare above it; with "c","a" and
  // the new label "b", it lands at 1.
  int at = std::clamp(index, 0, n);
  if (w->style & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
    at = 0;
    const bool asc = (w->style & LVS_SORTASCENDING) != 0;
    while (at < n && ((winplat::CompareNoCaseCp1252(d->items[static_cast<size_t>(at)].texts[0], text) <= 0) == asc)) ++at;
  }
  return at;
}

LRESULT OnInsertItem(HWND h, Window* w, ListViewData* d, int n, LPARAM lp) {
  const LVITEM* it = reinterpret_cast<const LVITEM*>(lp);
  // Owner data keeps no items, so inserts fail with -1.
  if (!it || (w->style & LVS_OWNERDATA)) return -1;
  LvItem item;
  // A new item holds only its label. Sub-item texts are added later through LVM_SETITEM or
  // LVM_SETITEMTEXT.
  item.texts.push_back((it->mask & LVIF_TEXT) && it->pszText && it->pszText != LPSTR_TEXTCALLBACK ? it->pszText : "");
  if (it->mask & LVIF_PARAM) item.param = it->lParam;
  if (it->mask & LVIF_IMAGE) item.image = it->iImage;
  if (it->mask & LVIF_STATE) item.state = it->state & it->stateMask;
  const int at = InsertPosition(w, d, n, it->iItem, item.texts[0]);
  d->items.insert(d->items.begin() + at, item);
  // Keeps the selection mark on the same item when the insert lands at or before it.
  if (d->mark >= at) ++d->mark;
  NMLISTVIEW nm{};
  nm.iItem = at;
  NotifyParent(h, LVN_INSERTITEM, &nm.hdr);
  InvalidateRect(h, nullptr, TRUE);
  return at;
}

LRESULT OnDeleteItem(HWND h, Window* w, ListViewData* d, int n, int i) {
  if (i < 0 || i >= n || (w->style & LVS_OWNERDATA)) return FALSE;
  NMLISTVIEW nm{};
  nm.iItem = i;
  nm.lParam = d->items[static_cast<size_t>(i)].param;
  NotifyParent(h, LVN_DELETEITEM, &nm.hdr);
  // The LVN_DELETEITEM handler may have changed the list, so the data and index are checked again
  // before erasing.
  if (!(d = Data<ListViewData>(h)) || i >= ItemCount(d)) return FALSE;
  d->items.erase(d->items.begin() + i);
  InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

LRESULT OnDeleteAllItems(HWND h) {
  NMLISTVIEW nm{};
  nm.iItem = -1;
  NotifyParent(h, LVN_DELETEALLITEMS, &nm.hdr);
  // The parent is told before anything is removed. Clearing also resets the owner-data count and
  // the scroll position.
  if (ListViewData* d = Data<ListViewData>(h)) d->items.clear(), d->virtualCount = 0, d->top = 0;
  InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

LRESULT OnSetItemCount(HWND h, Window* w, ListViewData* d, int i) {
  // Only owner data takes the count, clamped at 0. Other styles just repaint.
  if (w->style & LVS_OWNERDATA) d->virtualCount = std::max(0, i);
  InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

// LVM_SETITEM (the item's index in the LVITEM) and LVM_SETITEMTEXT (in wp, the text only).
LRESULT OnSetItem(HWND h, Window* w, ListViewData* d, int n, UINT msg, int i, LPARAM lp) {
  const LVITEM* it = reinterpret_cast<const LVITEM*>(lp);
  const int idx = msg == LVM_SETITEMTEXT ? i : (it ? it->iItem : -1);
  if (!it || idx < 0 || idx >= n || (w->style & LVS_OWNERDATA)) return FALSE;
  LvItem& item = d->items[static_cast<size_t>(idx)];
  // Sub-item indexes 0..255 are accepted. The text vector grows with empty strings to reach one,
  // so iSubItem 3 on a label-only item leaves 4 texts.
  if ((msg == LVM_SETITEMTEXT || (it->mask & LVIF_TEXT)) && it->iSubItem >= 0 && it->iSubItem < 256) {
    if (item.texts.size() <= static_cast<size_t>(it->iSubItem)) item.texts.resize(static_cast<size_t>(it->iSubItem) + 1);
    item.texts[static_cast<size_t>(it->iSubItem)] = it->pszText && it->pszText != LPSTR_TEXTCALLBACK ? it->pszText : "";
  }
  if (msg == LVM_SETITEM) {
    if (it->mask & LVIF_PARAM) item.param = it->lParam;
    if (it->mask & LVIF_IMAGE) item.image = it->iImage;
    // State goes through LvSetState, so the parent's veto applies. Param and image are written
    // directly.
    if (it->mask & LVIF_STATE) LvSetState(h, d, idx, it->state, it->stateMask);
  }
  InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

// LVM_GETITEM (the item's index in the LVITEM) and LVM_GETITEMTEXT (in wp; returns the text's length).
LRESULT OnGetItem(HWND h, Window* w, ListViewData* d, int n, UINT msg, int i, LPARAM lp) {
  LVITEM* it = reinterpret_cast<LVITEM*>(lp);
  const int idx = msg == LVM_GETITEMTEXT ? i : (it ? it->iItem : -1);
  if (!it || idx < 0 || idx >= n) return msg == LVM_GETITEMTEXT ? 0 : FALSE;
  std::string t = LvText(h, d, idx, it->iSubItem);
  if (msg == LVM_GETITEMTEXT || (it->mask & LVIF_TEXT)) CopyText(t, it->pszText, it->cchTextMax);
  // Returns the copied length, which is the text's length capped at cchTextMax-1. A 10-character
  // text and a 5-character buffer give 4, and a buffer of 0 or less gives 0.
  if (msg == LVM_GETITEMTEXT) return static_cast<LRESULT>(std::min<size_t>(t.size(), it->cchTextMax > 0 ? static_cast<size_t>(it->cchTextMax - 1) : 0));
  // Owner data fills only the text.
  if (!(w->style & LVS_OWNERDATA)) {
    const LvItem& item = d->items[static_cast<size_t>(idx)];
    if (it->mask & LVIF_PARAM) it->lParam = item.param;
    if (it->mask & LVIF_IMAGE) it->iImage = item.image;
    if (it->mask & LVIF_STATE) it->state = item.state & it->stateMask;
  }
  return TRUE;
}

// Item -1 changes every item.
LRESULT OnSetItemState(HWND h, ListViewData* d, int n, int i, LPARAM lp) {
  const LVITEM* it = reinterpret_cast<const LVITEM*>(lp);
  if (!it) return FALSE;
  if (i == -1) {
    // The data is fetched again for every item, because each change runs the parent's handlers.
    for (int k = 0; k < n; ++k) LvSetState(h, Data<ListViewData>(h), k, it->state, it->stateMask);
  } else if (i >= 0 && i < n) {
    LvSetState(h, d, i, it->state, it->stateMask);
  }
  InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

LRESULT OnGetItemState(Window* w, ListViewData* d, int n, int i, LPARAM lp) {
  // The requested bits come in lp, and owner data answers 0.
  if (i < 0 || i >= n || (w->style & LVS_OWNERDATA)) return 0;
  return d->items[static_cast<size_t>(i)].state & static_cast<UINT>(lp);
}

// The next item after `i` with the states LVNI_SELECTED and LVNI_FOCUSED ask for.
LRESULT OnGetNextItem(Window* w, ListViewData* d, int n, int i, LPARAM lp) {
  // The search starts after i, so -1 starts at item 0. With both flags an item must be selected
  // and focused. Owner data has no states, so the first candidate is returned only when no flag is
  // asked for, and any flag gives -1.
  const UINT flags = LOWORD(lp);
  for (int k = i + 1; k < n; ++k) {
    if (w->style & LVS_OWNERDATA) return flags ? -1 : k;
    const UINT st = d->items[static_cast<size_t>(k)].state;
    if ((flags & LVNI_SELECTED) && !(st & LVIS_SELECTED)) continue;
    if ((flags & LVNI_FOCUSED) && !(st & LVIS_FOCUSED)) continue;
    return k;
  }
  return -1;
}

LRESULT OnGetSelectedCount(ListViewData* d) {
  // Counts stored items only, so owner data gives 0.
  return std::count_if(d->items.begin(), d->items.end(), [](const LvItem& x) { return (x.state & LVIS_SELECTED) != 0; });
}

// By parameter or by the first column's text (whole or its beginning), ignoring case.
LRESULT OnFindItem(HWND h, Window* w, ListViewData* d, int n, int i, LPARAM lp) {
  const LVFINDINFO* fi = reinterpret_cast<const LVFINDINFO*>(lp);
  if (!fi) return -1;
  // The search starts after i and does not wrap. A parameter match is tested before the text match
  // for each item.
  for (int k = i + 1; k < n; ++k) {
    if ((fi->flags & LVFI_PARAM) && !(w->style & LVS_OWNERDATA) && d->items[static_cast<size_t>(k)].param == fi->lParam) return k;
    if ((fi->flags & (LVFI_STRING | LVFI_PARTIAL)) && fi->psz) {
      std::string t = winplat::ToUpperCp1252(LvText(h, d, k, 0)), key = winplat::ToUpperCp1252(fi->psz);
      // Both sides are uppercased in code page 1252. LVFI_PARTIAL matches a prefix, so "Ab" finds
      // "abc".
      if ((fi->flags & LVFI_PARTIAL) ? t.compare(0, key.size(), key) == 0 : t == key) return k;
    }
  }
  return -1;
}

LRESULT OnSetExtendedStyle(ListViewData* d, WPARAM wp, LPARAM lp) {
  DWORD old = d->exStyle;
  // A wp of 0 changes every bit. The previous style is returned.
  const DWORD mask = wp ? static_cast<DWORD>(wp) : 0xFFFFFFFF;
  d->exStyle = (d->exStyle & ~mask) | (static_cast<DWORD>(lp) & mask);
  return old;
}

LRESULT OnSetImageList(ListViewData* d, int i, LPARAM lp) {
  if (i < 0 || i > 2) return 0;
  HIMAGELIST old = d->images[i];
  d->images[i] = reinterpret_cast<HIMAGELIST>(lp);
  return reinterpret_cast<LRESULT>(old);
}

LRESULT OnEnsureVisible(HWND h, Window* w, ListViewData* d, int n, int i) {
  if (i < 0 || i >= n) return FALSE;
  const int per = PerPage(h, w);
  // Scrolls as little as needed. An item above the view becomes the top row, and one below becomes
  // the last row: with 10 rows per page, top 0 and i=15, top becomes 6. No repaint is asked for
  // here.
  if (i < d->top) d->top = i;
  else if (i >= d->top + per) d->top = i - per + 1;
  return TRUE;
}

// LVM_GETITEMRECT gives the whole row; LVM_GETSUBITEMRECT the column the rectangle's top names.
LRESULT OnGetItemRect(HWND h, ListViewData* d, int n, UINT msg, int i, LPARAM lp) {
  RECT* r = reinterpret_cast<RECT*>(lp);
  if (!r || i < 0 || i >= n) return FALSE;
  // Rows above the view get a negative y.
  const int y = LvHeader(h) + (i - d->top) * LvRow(h);
  int x0 = 0, x1 = 0;
  // LVM_GETSUBITEMRECT names the column in the rectangle's top on input. x0 and x1 bound that
  // column, so widths 50,80,60 with column 1 give 50..130. For the whole row, or for a column
  // number past the last, the rectangle runs from 0 to the total width.
  const int sub = msg == LVM_GETSUBITEMRECT ? r->top : -1;
  for (size_t k = 0; k < d->columns.size(); ++k) {
    if (static_cast<int>(k) == sub) x0 = x1;
    x1 += d->columns[k].width;
    if (static_cast<int>(k) == sub) break;
  }
  *r = RECT{sub >= 0 ? x0 : 0, y, x1, y + LvRow(h)};
  return TRUE;
}

LRESULT OnHitTest(HWND h, ListViewData* d, int n, LPARAM lp) {
  LVHITTESTINFO* ht = reinterpret_cast<LVHITTESTINFO*>(lp);
  if (!ht) return -1;
  const int y = ht->pt.y - LvHeader(h);
  // Points in the header give -1, and so do points past the last row, which report LVHT_NOWHERE.
  // The sub-item is the column under x, or 0 when x lies beyond every column.
  const int k = y < 0 ? -1 : d->top + y / LvRow(h);
  ht->iItem = (k >= 0 && k < n) ? k : -1;
  ht->flags = ht->iItem >= 0 ? LVHT_ONITEMLABEL : LVHT_NOWHERE;
  ht->iSubItem = 0;
  int x = 0;
  for (size_t c = 0; c < d->columns.size(); ++c) {
    if (ht->pt.x >= x && ht->pt.x < x + d->columns[c].width) ht->iSubItem = static_cast<int>(c);
    x += d->columns[c].width;
  }
  return ht->iItem;
}

LRESULT OnSetSelectionMark(ListViewData* d, LPARAM lp) {
  int old = d->mark;
  d->mark = static_cast<int>(lp);
  return old;
}

LRESULT OnSortItems(HWND h, Window* w, ListViewData* d, WPARAM wp, LPARAM lp) {
  PFNLVCOMPARE cmp = reinterpret_cast<PFNLVCOMPARE>(lp);
  if (!cmp || (w->style & LVS_OWNERDATA)) return FALSE;
  // The parent's callback compares item parameters, with wp passed through. The stable sort keeps
  // items the callback calls equal in their old order.
  std::stable_sort(d->items.begin(), d->items.end(), [&](const LvItem& a, const LvItem& b) {
    return cmp(a.param, b.param, static_cast<LPARAM>(wp)) < 0;
  });
  InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

LRESULT OnInvalidate(HWND h) {
  InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

// ---- Message handlers: input ----

LRESULT NotifyColumnClick(HWND h, int sub) {
  NMLISTVIEW nm{};
  nm.iItem = -1;
  nm.iSubItem = sub;
  NotifyParent(h, LVN_COLUMNCLICK, &nm.hdr);
  return 0;
}

// A press selects the item under it (alone, unless Ctrl adds it in a multiple-selection view).
void SelectByMouse(HWND h, int item) {
  ListViewData* d = Data<ListViewData>(h);
  if (item < 0 || !d || IsOwnerData(h)) return;
  // Ctrl only adds in a view without LVS_SINGLESEL. Adding sets the item selected and focused and
  // never toggles it off.
  const bool ctrl = GetKeyState(VK_CONTROL) < 0 && !(W(h)->style & LVS_SINGLESEL);
  if (ctrl) SetStateIfPresent(h, item, kSelFocus, kSelFocus);
  else SelectOnly(h, ItemCount(d), item, item);
  // The data is fetched again, since the state changes ran parent code.
  if ((d = Data<ListViewData>(h))) d->mark = item;
}

// A press on the header clicks a column; one on the items selects and tells the parent (NM_CLICK,
// NM_DBLCLK, NM_RCLICK); a right press the parent leaves alone asks for the context menu.
LRESULT OnButtonDown(HWND h, UINT msg, LPARAM lp) {
  SetFocus(h);
  if (!Data<ListViewData>(h)) return 0;
  LVHITTESTINFO ht{};
  ht.pt = POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  // Hit testing goes through the control's own message so the column under the point comes back
  // too.
  SendMessage(h, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&ht));
  // Only a left press in the header row clicks a column. Other presses there have item -1, which
  // SelectByMouse ignores.
  if (ht.pt.y < LvHeader(h) && msg == WM_LBUTTONDOWN) return NotifyColumnClick(h, ht.iSubItem);
  SelectByMouse(h, ht.iItem);
  NMITEMACTIVATE nm{};
  nm.iItem = ht.iItem;
  nm.iSubItem = ht.iSubItem;
  nm.ptAction = ht.pt;
  const UINT code = msg == WM_RBUTTONDOWN ? NM_RCLICK : msg == WM_LBUTTONDBLCLK ? NM_DBLCLK : NM_CLICK;
  // W(h) is checked because the parent's handler can destroy the control. A right press the parent
  // answers with 0 sends WM_CONTEXTMENU in screen coordinates.
  if (W(h) && !NotifyParent(h, code, &nm.hdr) && msg == WM_RBUTTONDOWN && W(h)) {
    POINT p = ht.pt;
    ClientToScreen(h, &p);
    SendMessage(h, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h), MAKELPARAM(p.x, p.y));
  }
  InvalidateRect(h, nullptr, TRUE);
  return 0;
}

// The parent hears the key (LVN_KEYDOWN); arrows, Home and End move the selection.
LRESULT OnKeyDown(HWND h, WPARAM wp) {
  NMLVKEYDOWN kd{};
  kd.wVKey = static_cast<WORD>(wp);
  NotifyParent(h, LVN_KEYDOWN, &kd.hdr);
  ListViewData* d = Data<ListViewData>(h);
  if (!d || IsOwnerData(h)) return 0;
  const int cnt = ItemCount(d);
  // The focused item is the current one, or -1 when there is none. From -1 both Down and Up go to
  // 0, and in an empty list Down and End give -1.
  const int cur = static_cast<int>(SendMessage(h, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
  int to = cur;
  if (wp == VK_DOWN) to = std::min(cnt - 1, cur + 1);
  else if (wp == VK_UP) to = std::max(0, cur - 1);
  else if (wp == VK_HOME) to = 0;
  else if (wp == VK_END) to = cnt - 1;
  if (to == cur || to < 0) return 0;
  // -1 excepts nothing, so every item is deselected before the target is selected and focused.
  SelectOnly(h, cnt, to, -1);
  SendMessage(h, LVM_ENSUREVISIBLE, static_cast<WPARAM>(to), FALSE);
  return 0;
}

// ---- Painting ----

// The column headers; gives the width of all columns.
int PaintHeader(HWND h, ListViewData* d, HDC dc, HFONT font) {
  const int hh = LvHeader(h);
  int x = 0;
  // With LVS_NOCOLUMNHEADER nothing is drawn and 0 is returned.
  if (!hh) return 0;
  for (const LvColumn& col : d->columns) {
    RECT r{x, 0, x + col.width, hh};
    DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH);
    DrawTextIn(dc, col.text, RECT{r.left + 4, r.top, r.right - 4, r.bottom}, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX,
               GetSysColor(COLOR_BTNTEXT), font);
    x += col.width;
  }
  return x;
}

void PaintRow(HWND h, Window* w, ListViewData* d, HDC dc, HFONT font, int k, int y, int width) {
  const int rh = LvRow(h);
  const RECT c = ClientRectOf(*w);
  const bool focus = GetFocus() == h;
  // Owner-data rows are never drawn as selected.
  const bool sel = !(w->style & LVS_OWNERDATA) && (d->items[static_cast<size_t>(k)].state & LVIS_SELECTED);
  if (sel) FillSolid(dc, RECT{0, y, width, y + rh}, GetSysColor(focus ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
  int cx = 0;
  // With no columns, one column as wide as the client area shows the label.
  for (size_t col = 0; col < std::max<size_t>(d->columns.size(), 1); ++col) {
    const int cw = d->columns.empty() ? c.right : d->columns[col].width;
    const int fmt = d->columns.empty() ? 0 : d->columns[col].fmt;
    UINT al = (fmt & LVCFMT_RIGHT) ? DT_RIGHT : (fmt & LVCFMT_CENTER) ? DT_CENTER : DT_LEFT;
    DrawTextIn(dc, LvText(h, d, k, static_cast<int>(col)), RECT{cx + 4, y, cx + cw - 4, y + rh},
               DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX | al,
               GetSysColor(sel && focus ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT), font);
    // Grid lines are drawn on each column's right edge and along each row's bottom edge.
    if (d->exStyle & LVS_EX_GRIDLINES) FillSolid(dc, RECT{cx + cw - 1, y, cx + cw, y + rh}, GetSysColor(COLOR_BTNFACE));
    cx += cw;
  }
  if (d->exStyle & LVS_EX_GRIDLINES) FillSolid(dc, RECT{0, y + rh - 1, cx, y + rh}, GetSysColor(COLOR_BTNFACE));
}

LRESULT OnPaint(HWND h, Window* w, ListViewData* d, int n) {
  return PaintWith(h, [&](HDC dc) {
    RECT c = ClientRectOf(*w);
    HFONT font = WindowFont(h);
    const int rh = LvRow(h);
    const int width = PaintHeader(h, d, dc, font);
    // Rows are painted from the top index until the items run out or the client bottom is reached.
    for (int k = d->top, y = LvHeader(h); k < n && y < c.bottom; ++k, y += rh) PaintRow(h, w, d, dc, font, k, y, width);
  });
}

}  // namespace

LRESULT ListViewProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = W(h);
  if (!w) return 0;
  ListViewData* d = Data<ListViewData>(h);
  // The count is taken once, before any handler runs.
  const int n = LvCount(h, d);
  // wp is read as signed, so a WPARAM of -1 arrives as item -1.
  const int i = static_cast<int>(static_cast<LONG_PTR>(wp));
  switch (msg) {
    case LVM_INSERTCOLUMN: return OnInsertColumn(h, d, i, lp);
    case LVM_DELETECOLUMN: return OnDeleteColumn(d, i);
    case LVM_GETCOLUMNWIDTH: return HasColumn(d, i) ? d->columns[static_cast<size_t>(i)].width : 0;
    case LVM_SETCOLUMNWIDTH: return OnSetColumnWidth(h, d, n, i, lp);
    case LVM_GETCOLUMN: return OnGetColumn(d, i, lp);
    case LVM_SETCOLUMN: return OnSetColumn(d, i, lp);
    case LVM_INSERTITEM: return OnInsertItem(h, w, d, n, lp);
    case LVM_DELETEITEM: return OnDeleteItem(h, w, d, n, i);
    case LVM_DELETEALLITEMS: return OnDeleteAllItems(h);
    case LVM_SETITEMCOUNT: return OnSetItemCount(h, w, d, i);
    case LVM_GETITEMCOUNT: return n;
    case LVM_SETITEM:
    case LVM_SETITEMTEXT: return OnSetItem(h, w, d, n, msg, i, lp);
    case LVM_GETITEM:
    case LVM_GETITEMTEXT: return OnGetItem(h, w, d, n, msg, i, lp);
    case LVM_SETITEMSTATE: return OnSetItemState(h, d, n, i, lp);
    case LVM_GETITEMSTATE: return OnGetItemState(w, d, n, i, lp);
    case LVM_GETNEXTITEM: return OnGetNextItem(w, d, n, i, lp);
    case LVM_GETSELECTEDCOUNT: return OnGetSelectedCount(d);
    case LVM_FINDITEM: return OnFindItem(h, w, d, n, i, lp);
    case LVM_SETEXTENDEDLISTVIEWSTYLE: return OnSetExtendedStyle(d, wp, lp);
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return d->exStyle;
    case LVM_SETIMAGELIST: return OnSetImageList(d, i, lp);
    case LVM_GETIMAGELIST: return (i >= 0 && i <= 2) ? reinterpret_cast<LRESULT>(d->images[i]) : 0;
    case LVM_ENSUREVISIBLE: return OnEnsureVisible(h, w, d, n, i);
    case LVM_GETTOPINDEX: return d->top;
    case LVM_GETCOUNTPERPAGE: return PerPage(h, w);
    case LVM_GETITEMRECT:
    case LVM_GETSUBITEMRECT: return OnGetItemRect(h, d, n, msg, i, lp);
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: return OnHitTest(h, d, n, lp);
    case LVM_GETSELECTIONMARK: return d->mark;
    case LVM_SETSELECTIONMARK: return OnSetSelectionMark(d, lp);
    case LVM_SORTITEMS: return OnSortItems(h, w, d, wp, lp);
    case LVM_REDRAWITEMS:
    case LVM_UPDATE: return OnInvalidate(h);
    case LVM_GETHEADER: return 0;
    case LVM_GETEDITCONTROL: return 0;
    case LVM_SETBKCOLOR:
    case LVM_SETTEXTCOLOR:
    // Colours are accepted but not stored.
    case LVM_SETTEXTBKCOLOR: return TRUE;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: return OnButtonDown(h, msg, lp);
    // Swallowed, since the right press already handled the context menu.
    case WM_RBUTTONUP: return 0;
    case WM_KEYDOWN: return OnKeyDown(h, wp);
    case WM_PAINT: return OnPaint(h, w, d, n);
  }
  return DefWindowProc(h, msg, wp, lp);
}

// The header class does only default processing.
LRESULT HeaderProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProc(h, msg, wp, lp); }

}  // namespace ui::detail
