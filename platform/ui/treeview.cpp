// The tree view control: items under checked handles, expanding and collapsing, the caret (selection),
// hit testing, keyboard navigation and the TVN_ notifications to the parent.
#include <algorithm>

#include "platform/ui/detail/controls.h"
#include "platform/win/codepage.h"

namespace ui::detail {

namespace {

constexpr int kIndent = 19;

struct TreeItem {
  std::string text;
  HTREEITEM parent = nullptr;
  std::vector<HTREEITEM> children;
  LPARAM param = 0;
  int image = 0, selImage = 0, cChildren = 0;
  UINT state = 0;
};

struct TreeData : ControlData {
  HandleTable<TreeItem> items{kTreeItemHandle};
  std::vector<HTREEITEM> roots;
  HTREEITEM caret = nullptr;
  HTREEITEM firstVisible = nullptr;
  HIMAGELIST images = nullptr;
  int itemHeight = 0;
};

LRESULT FromItem(HTREEITEM i) { return reinterpret_cast<LRESULT>(i); }
HTREEITEM ItemOf(LPARAM lp) { return reinterpret_cast<HTREEITEM>(lp); }
HTREEITEM FirstRoot(TreeData* d) { return d->roots.empty() ? nullptr : d->roots.front(); }

std::vector<HTREEITEM>& Siblings(TreeData* d, HTREEITEM parent) {
  if (parent) return d->items.Get(parent)->children;
  return d->roots;
}

int TreeItemHeight(HWND h, TreeData* d) { return d->itemHeight ? d->itemHeight : FontHeight(WindowFont(h)) + 4; }

// Items in display order: the expanded ones' children follow them (with `all`, every item's).
void Visible(TreeData* d, const std::vector<HTREEITEM>& level, std::vector<HTREEITEM>& out, bool all = false) {
  for (HTREEITEM i : level) {
    out.push_back(i);
    TreeItem* it = d->items.Get(i);
    if (it && (all || (it->state & TVIS_EXPANDED))) Visible(d, it->children, out, all);
  }
}

std::vector<HTREEITEM> VisibleItems(TreeData* d) {
  std::vector<HTREEITEM> vis;
  Visible(d, d->roots, vis);
  return vis;
}

int Depth(TreeData* d, HTREEITEM i) {
  int k = 0;
  for (TreeItem* it = d->items.Get(i); it && it->parent; it = d->items.Get(it->parent)) ++k;
  return k;
}

// Takes the members of a TVITEM that its mask names (the text when it is not a callback).
void ApplyTvItem(TreeItem* it, const TVITEM& tv) {
  if ((tv.mask & TVIF_TEXT) && tv.pszText && tv.pszText != LPSTR_TEXTCALLBACK) it->text = tv.pszText;
  if (tv.mask & TVIF_PARAM) it->param = tv.lParam;
  if (tv.mask & TVIF_IMAGE) it->image = tv.iImage;
  if (tv.mask & TVIF_SELECTEDIMAGE) it->selImage = tv.iSelectedImage;
  if (tv.mask & TVIF_CHILDREN) it->cChildren = tv.cChildren;
}

void FillTvItem(TreeData* d, HTREEITEM i, TVITEM& tv) {
  TreeItem* it = d->items.Get(i);
  if (!it) return;
  tv.hItem = i;
  if (tv.mask & TVIF_TEXT) CopyText(it->text, tv.pszText, tv.cchTextMax);
  if (tv.mask & TVIF_PARAM) tv.lParam = it->param;
  if (tv.mask & TVIF_IMAGE) tv.iImage = it->image;
  if (tv.mask & TVIF_SELECTEDIMAGE) tv.iSelectedImage = it->selImage;
  if (tv.mask & TVIF_STATE) tv.state = it->state & (tv.stateMask ? tv.stateMask : 0xFFFFFFFF);
  if (tv.mask & TVIF_CHILDREN) tv.cChildren = it->children.empty() ? it->cChildren : 1;
}

// Deletes an item after its children; the parent hears TVN_DELETEITEM for each.
void DeleteTreeItem(HWND h, TreeData* d, HTREEITEM i) {
  TreeItem* it = d->items.Get(i);
  if (!it) return;
  std::vector<HTREEITEM> kids = it->children;
  for (HTREEITEM k : kids) DeleteTreeItem(h, d, k);
  it = d->items.Get(i);
  NMTREEVIEW nm{};
  nm.itemOld.hItem = i;
  nm.itemOld.lParam = it->param;
  nm.itemOld.mask = TVIF_HANDLE | TVIF_PARAM;
  NotifyParent(h, TVN_DELETEITEM, &nm.hdr);
  d = Data<TreeData>(h);
  if (!d || !(it = d->items.Get(i))) return;
  auto& sib = Siblings(d, it->parent);
  sib.erase(std::remove(sib.begin(), sib.end(), i), sib.end());
  if (d->caret == i) d->caret = nullptr;
  if (d->firstVisible == i) d->firstVisible = nullptr;
  d->items.Remove(i);
}

void DescribeItem(TreeData* d, HTREEITEM i, TVITEM& tv) {
  tv.hItem = i;
  tv.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
  if (TreeItem* it = d->items.Get(i)) tv.lParam = it->param, tv.state = it->state;
}

// Moves the caret to `i` unless the parent refuses TVN_SELCHANGING.
bool TreeSelect(HWND h, TreeData* d, HTREEITEM i, UINT action) {
  if (i && !d->items.Get(i)) return false;
  if (d->caret == i) return true;
  NMTREEVIEW nm{};
  nm.action = action;
  DescribeItem(d, d->caret, nm.itemOld);
  DescribeItem(d, i, nm.itemNew);
  if (NotifyParent(h, TVN_SELCHANGING, &nm.hdr)) return false;
  d = Data<TreeData>(h);
  if (!d) return false;
  if (TreeItem* o = d->items.Get(d->caret)) o->state &= ~TVIS_SELECTED;
  d->caret = i;
  if (TreeItem* n = d->items.Get(i)) n->state |= TVIS_SELECTED;
  InvalidateRect(h, nullptr, TRUE);
  NotifyParent(h, TVN_SELCHANGED, &nm.hdr);
  return true;
}

// Expands, collapses or toggles an item unless the parent refuses TVN_ITEMEXPANDING.
bool TreeExpand(HWND h, TreeData* d, HTREEITEM i, UINT code) {
  TreeItem* it = d->items.Get(i);
  if (!it) return false;
  const bool expanded = (it->state & TVIS_EXPANDED) != 0;
  const bool want = (code & 3) == TVE_TOGGLE ? !expanded : (code & 3) == TVE_EXPAND;
  if (want == expanded) return true;
  if (it->children.empty() && it->cChildren == 0) return false;
  NMTREEVIEW nm{};
  nm.action = want ? TVE_EXPAND : TVE_COLLAPSE;
  nm.itemNew.hItem = i;
  nm.itemNew.lParam = it->param;
  nm.itemNew.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
  if (NotifyParent(h, TVN_ITEMEXPANDING, &nm.hdr)) return false;
  d = Data<TreeData>(h);
  if (!d || !(it = d->items.Get(i))) return false;
  if (want) it->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
  else it->state &= ~TVIS_EXPANDED;
  InvalidateRect(h, nullptr, TRUE);
  NotifyParent(h, TVN_ITEMEXPANDED, &nm.hdr);
  return true;
}

// The position of the first visible item in the display order (0 when it is unknown).
std::vector<HTREEITEM>::const_iterator FirstShown(TreeData* d, const std::vector<HTREEITEM>& vis) {
  auto first = std::find(vis.begin(), vis.end(), d->firstVisible);
  return first == vis.end() ? vis.begin() : first;
}

HTREEITEM TreeHit(HWND h, TreeData* d, POINT p, UINT* flags) {
  const std::vector<HTREEITEM> vis = VisibleItems(d);
  const size_t first = static_cast<size_t>(FirstShown(d, vis) - vis.begin());
  const int ih = TreeItemHeight(h, d);
  const size_t idx = p.y < 0 ? vis.size() : first + static_cast<size_t>(p.y / ih);
  if (idx >= vis.size()) {
    if (flags) *flags = TVHT_NOWHERE;
    return nullptr;
  }
  const int indent = kIndent * (Depth(d, vis[idx]) + 1);
  if (flags) *flags = p.x < indent - kIndent ? TVHT_ONITEMINDENT : p.x < indent ? TVHT_ONITEMBUTTON : TVHT_ONITEMLABEL;
  return vis[idx];
}

// ---- Message handlers: items ----

// Where among its siblings an item goes: first, last, sorted by text or after a given sibling.
std::vector<HTREEITEM>::iterator InsertPosition(TreeData* d, std::vector<HTREEITEM>& sib, HTREEITEM after, const std::string& text) {
  if (after == TVI_FIRST) return sib.begin();
  if (after == TVI_SORT)
    return std::find_if(sib.begin(), sib.end(), [&](HTREEITEM o) { return winplat::CompareNoCaseCp1252(d->items.Get(o)->text, text) > 0; });
  if (after != TVI_LAST && after) {
    auto at = std::find(sib.begin(), sib.end(), after);
    if (at != sib.end()) return at + 1;
  }
  return sib.end();
}

LRESULT OnInsertItem(HWND h, Window* w, TreeData* d, LPARAM lp) {
  const TVINSERTSTRUCT* is = reinterpret_cast<const TVINSERTSTRUCT*>(lp);
  if (!is) return 0;
  HTREEITEM parent = (is->hParent == TVI_ROOT || !is->hParent) ? nullptr : is->hParent;
  if (parent && !d->items.Get(parent)) return 0;
  auto it = std::make_unique<TreeItem>();
  it->parent = parent;
  ApplyTvItem(it.get(), is->item);
  if (is->item.mask & TVIF_STATE) it->state = is->item.state & is->item.stateMask & ~TVIS_SELECTED;
  const std::string text = it->text;
  HTREEITEM item = static_cast<HTREEITEM>(d->items.Add(std::move(it)));
  auto& sib = Siblings(d, parent);
  sib.insert(InsertPosition(d, sib, is->hInsertAfter, text), item);
  if (!d->firstVisible) d->firstVisible = FirstRoot(d);
  if (w->redraw) InvalidateRect(h, nullptr, TRUE);
  return FromItem(item);
}

LRESULT OnDeleteItem(HWND h, TreeData* d, LPARAM lp) {
  HTREEITEM i = ItemOf(lp);
  if (i == TVI_ROOT || !i) {
    std::vector<HTREEITEM> roots = d->roots;
    for (HTREEITEM r : roots) DeleteTreeItem(h, d, r);
    if ((d = Data<TreeData>(h))) d->firstVisible = nullptr;
    InvalidateRect(h, nullptr, TRUE);
    return TRUE;
  }
  if (!d->items.Get(i)) return FALSE;
  DeleteTreeItem(h, d, i);
  if ((d = Data<TreeData>(h)) && !d->firstVisible && !d->roots.empty()) d->firstVisible = d->roots.front();
  InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

LRESULT NextSibling(TreeData* d, HTREEITEM i, TreeItem* it, bool next) {
  if (!it) return 0;
  auto& sib = Siblings(d, it->parent);
  auto pos = std::find(sib.begin(), sib.end(), i);
  if (next) return (pos + 1) < sib.end() ? FromItem(*(pos + 1)) : 0;
  return pos != sib.begin() ? FromItem(*(pos - 1)) : 0;
}

LRESULT NextVisible(TreeData* d, HTREEITEM i, WPARAM code) {
  const std::vector<HTREEITEM> vis = VisibleItems(d);
  if (code == TVGN_LASTVISIBLE) return vis.empty() ? 0 : FromItem(vis.back());
  auto pos = std::find(vis.begin(), vis.end(), i);
  if (pos == vis.end()) return 0;
  if (code == TVGN_NEXTVISIBLE) return (pos + 1) < vis.end() ? FromItem(*(pos + 1)) : 0;
  return pos != vis.begin() ? FromItem(*(pos - 1)) : 0;
}

LRESULT OnGetNextItem(TreeData* d, WPARAM wp, LPARAM lp) {
  HTREEITEM i = ItemOf(lp);
  TreeItem* it = d->items.Get(i);
  switch (wp) {
    case TVGN_ROOT: return FromItem(FirstRoot(d));
    case TVGN_CARET: return FromItem(d->caret);
    case TVGN_FIRSTVISIBLE: return FromItem(d->firstVisible ? d->firstVisible : FirstRoot(d));
    case TVGN_DROPHILITE: return 0;
    case TVGN_CHILD:
      if (!i || i == TVI_ROOT) return FromItem(FirstRoot(d));
      return it && !it->children.empty() ? FromItem(it->children.front()) : 0;
    case TVGN_PARENT: return it ? FromItem(it->parent) : 0;
    case TVGN_NEXT:
    case TVGN_PREVIOUS: return NextSibling(d, i, it, wp == TVGN_NEXT);
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE:
    case TVGN_LASTVISIBLE: return NextVisible(d, i, wp);
  }
  return 0;
}

LRESULT OnSelectItem(HWND h, TreeData* d, WPARAM wp, LPARAM lp) {
  HTREEITEM i = ItemOf(lp);
  if (wp == TVGN_CARET) return TreeSelect(h, d, i, TVC_UNKNOWN);
  if (wp == TVGN_FIRSTVISIBLE && d->items.Get(i)) d->firstVisible = i;
  return TRUE;
}

LRESULT OnGetItem(TreeData* d, LPARAM lp) {
  TVITEM* tv = reinterpret_cast<TVITEM*>(lp);
  if (!tv || !d->items.Get(tv->hItem)) return FALSE;
  FillTvItem(d, tv->hItem, *tv);
  return TRUE;
}

LRESULT OnSetItem(HWND h, TreeData* d, LPARAM lp) {
  const TVITEM* tv = reinterpret_cast<const TVITEM*>(lp);
  TreeItem* it = tv ? d->items.Get(tv->hItem) : nullptr;
  if (!it) return FALSE;
  ApplyTvItem(it, *tv);
  if (tv->mask & TVIF_STATE) it->state = (it->state & ~tv->stateMask) | (tv->state & tv->stateMask);
  InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

LRESULT OnGetItemState(TreeData* d, WPARAM wp, LPARAM lp) {
  TreeItem* it = d->items.Get(reinterpret_cast<HTREEITEM>(wp));
  return it ? (it->state & static_cast<UINT>(lp)) : 0;
}

// Expands the item's ancestors and scrolls it into view.
LRESULT OnEnsureVisible(HWND h, Window* w, TreeData* d, LPARAM lp) {
  HTREEITEM i = ItemOf(lp);
  TreeItem* it = d->items.Get(i);
  if (!it) return FALSE;
  for (HTREEITEM p = it->parent; p; p = d->items.Get(p)->parent) d->items.Get(p)->state |= TVIS_EXPANDED;
  const std::vector<HTREEITEM> vis = VisibleItems(d);
  const int per = std::max<int>(1, ClientRectOf(*w).bottom / TreeItemHeight(h, d));
  auto pos = std::find(vis.begin(), vis.end(), i), first = std::find(vis.begin(), vis.end(), d->firstVisible);
  if (first == vis.end() || pos < first) d->firstVisible = i;
  else if (pos - first >= per) d->firstVisible = *(pos - per + 1);
  InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

LRESULT OnHitTest(HWND h, TreeData* d, LPARAM lp) {
  TVHITTESTINFO* ht = reinterpret_cast<TVHITTESTINFO*>(lp);
  if (!ht) return 0;
  ht->hItem = TreeHit(h, d, ht->pt, &ht->flags);
  return FromItem(ht->hItem);
}

// The rectangle comes in holding the item's handle; with wp the text's rectangle, else the whole row's.
LRESULT OnGetItemRect(HWND h, Window* w, TreeData* d, WPARAM wp, LPARAM lp) {
  RECT* r = reinterpret_cast<RECT*>(lp);
  if (!r) return FALSE;
  HTREEITEM i = *reinterpret_cast<HTREEITEM*>(lp);
  const std::vector<HTREEITEM> vis = VisibleItems(d);
  auto pos = std::find(vis.begin(), vis.end(), i);
  if (pos == vis.end()) return FALSE;
  const int row = static_cast<int>(pos - FirstShown(d, vis));
  const int ih = TreeItemHeight(h, d);
  const int indent = kIndent * (Depth(d, i) + 1);
  RECT c = ClientRectOf(*w);
  *r = wp ? RECT{indent, row * ih, indent + TextWidth(WindowFont(h), d->items.Get(i)->text) + 4, (row + 1) * ih}
          : RECT{0, row * ih, c.right, (row + 1) * ih};
  return TRUE;
}

LRESULT OnSetImageList(TreeData* d, WPARAM wp, LPARAM lp) {
  HIMAGELIST old = d->images;
  if (wp == TVSIL_NORMAL) d->images = reinterpret_cast<HIMAGELIST>(lp);
  return reinterpret_cast<LRESULT>(old);
}

LRESULT OnSetItemHeight(HWND h, TreeData* d, WPARAM wp) {
  int old = TreeItemHeight(h, d);
  d->itemHeight = static_cast<int>(wp);
  return old;
}

LRESULT OnSortChildren(HWND h, TreeData* d, LPARAM lp) {
  HTREEITEM p = ItemOf(lp);
  if (p == TVI_ROOT) p = nullptr;
  if (p && !d->items.Get(p)) return FALSE;
  auto& sib = Siblings(d, p);
  std::stable_sort(sib.begin(), sib.end(), [d](HTREEITEM a, HTREEITEM b) {
    return winplat::CompareNoCaseCp1252(d->items.Get(a)->text, d->items.Get(b)->text) < 0;
  });
  InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

// ---- Message handlers: input ----

// A right press tells the parent (NM_RCLICK); unless it handles it, the tree asks for its context menu.
LRESULT OnRightButtonDown(HWND h, LPARAM lp) {
  SetFocus(h);
  if (!Data<TreeData>(h)) return 0;
  NMHDR nm{};
  if (!NotifyParent(h, NM_RCLICK, &nm) && W(h)) {
    POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    ClientToScreen(h, &p);
    SendMessage(h, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h), MAKELPARAM(p.x, p.y));
  }
  return 0;
}

// A press on an item's button toggles it, one elsewhere on it selects it; a double click toggles too.
LRESULT OnButtonDown(HWND h, UINT msg, LPARAM lp) {
  SetFocus(h);
  TreeData* d = Data<TreeData>(h);
  if (!d) return 0;
  UINT flags = 0;
  HTREEITEM i = TreeHit(h, d, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}, &flags);
  if (i && (flags & TVHT_ONITEMBUTTON)) TreeExpand(h, d, i, TVE_TOGGLE);
  else if (i) TreeSelect(h, d, i, TVC_BYMOUSE);
  NMHDR nm{};
  if (W(h)) NotifyParent(h, msg == WM_LBUTTONDBLCLK ? NM_DBLCLK : NM_CLICK, &nm);
  if (msg == WM_LBUTTONDBLCLK && i && W(h) && (d = Data<TreeData>(h))) TreeExpand(h, d, i, TVE_TOGGLE);
  return 0;
}

HTREEITEM KeyTarget(HWND h, TreeData* d, WPARAM vk) {
  const std::vector<HTREEITEM> vis = VisibleItems(d);
  auto pos = std::find(vis.begin(), vis.end(), d->caret);
  TreeItem* it = d->items.Get(d->caret);
  HTREEITEM front = vis.empty() ? nullptr : vis.front();
  switch (vk) {
    case VK_DOWN: return pos == vis.end() ? front : (pos + 1 < vis.end() ? *(pos + 1) : *pos);
    case VK_UP: return pos == vis.end() || pos == vis.begin() ? front : *(pos - 1);
    case VK_HOME: return front;
    case VK_END: return vis.empty() ? nullptr : vis.back();
    case VK_RIGHT:
      if (it && !(it->state & TVIS_EXPANDED)) TreeExpand(h, d, d->caret, TVE_EXPAND);
      else if (it && !it->children.empty()) return it->children.front();
      return nullptr;
    case VK_LEFT:
      if (it && (it->state & TVIS_EXPANDED)) TreeExpand(h, d, d->caret, TVE_COLLAPSE);
      else if (it) return it->parent;
      return nullptr;
  }
  return nullptr;
}

// The parent hears the key (TVN_KEYDOWN); arrows, Home and End move the caret, right and left expand and
// collapse.
LRESULT OnKeyDown(HWND h, WPARAM wp) {
  NMTVKEYDOWN kd{};
  kd.wVKey = static_cast<WORD>(wp);
  NotifyParent(h, TVN_KEYDOWN, &kd.hdr);
  TreeData* d = Data<TreeData>(h);
  if (!d) return 0;
  if (HTREEITEM target = KeyTarget(h, d, wp)) TreeSelect(h, d, target, TVC_BYKEYBOARD);
  return 0;
}

LRESULT OnFocus(HWND h, UINT code) {
  InvalidateRect(h, nullptr, TRUE);
  NMHDR nm{};
  NotifyParent(h, code, &nm);
  return 0;
}

// ---- Painting ----

void PaintButton(HDC dc, TreeItem* it, int x, int y, int ih) {
  RECT b{x + 4, y + ih / 2 - 4, x + 13, y + ih / 2 + 5};
  HBRUSH fr = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
  FrameRect(dc, &b, fr);
  DeleteObject(fr);
  HPEN p = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
  HGDIOBJ op = SelectObject(dc, p);
  MoveToEx(dc, b.left + 2, y + ih / 2, nullptr);
  LineTo(dc, b.right - 2, y + ih / 2);
  if (!(it->state & TVIS_EXPANDED)) {
    MoveToEx(dc, x + 8, b.top + 2, nullptr);
    LineTo(dc, x + 8, b.bottom - 2);
  }
  SelectObject(dc, op);
  DeleteObject(p);
}

void PaintItem(HWND h, Window* w, TreeData* d, HDC dc, HTREEITEM i, int y, int ih) {
  TreeItem* it = d->items.Get(i);
  const int x = kIndent * Depth(d, i) + 3;
  if ((w->style & TVS_HASBUTTONS) && (!it->children.empty() || it->cChildren)) PaintButton(dc, it, x, y, ih);
  int tx = x + kIndent;
  if (d->images) {
    ImageList_Draw(d->images, i == d->caret ? it->selImage : it->image, dc, tx, y + (ih - 16) / 2, ILD_NORMAL);
    tx += kIndent;
  }
  const bool focus = GetFocus() == h;
  const bool sel = i == d->caret && (focus || (w->style & TVS_SHOWSELALWAYS));
  RECT tr{tx, y, tx + TextWidth(WindowFont(h), it->text) + 4, y + ih};
  if (sel) FillSolid(dc, tr, GetSysColor(focus ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
  DrawTextIn(dc, it->text, RECT{tr.left + 2, tr.top, tr.right, tr.bottom}, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX,
             GetSysColor(sel && focus ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT), WindowFont(h));
}

LRESULT OnPaint(HWND h, Window* w, TreeData* d) {
  return PaintWith(h, [&](HDC dc) {
    if (!w->redraw) return;
    RECT c = ClientRectOf(*w);
    const std::vector<HTREEITEM> vis = VisibleItems(d);
    const int ih = TreeItemHeight(h, d);
    int y = 0;
    for (auto i = FirstShown(d, vis); i != vis.end() && y < c.bottom; ++i, y += ih) PaintItem(h, w, d, dc, *i, y, ih);
  });
}

}  // namespace

LRESULT TreeProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = W(h);
  if (!w) return 0;
  TreeData* d = Data<TreeData>(h);
  switch (msg) {
    case TVM_INSERTITEM: return OnInsertItem(h, w, d, lp);
    case TVM_DELETEITEM: return OnDeleteItem(h, d, lp);
    case TVM_GETCOUNT: return d->items.Count();
    case TVM_GETNEXTITEM: return OnGetNextItem(d, wp, lp);
    case TVM_SELECTITEM: return OnSelectItem(h, d, wp, lp);
    case TVM_GETITEM: return OnGetItem(d, lp);
    case TVM_SETITEM: return OnSetItem(h, d, lp);
    case TVM_GETITEMSTATE: return OnGetItemState(d, wp, lp);
    case TVM_EXPAND: return TreeExpand(h, d, ItemOf(lp), static_cast<UINT>(wp));
    case TVM_ENSUREVISIBLE: return OnEnsureVisible(h, w, d, lp);
    case TVM_HITTEST: return OnHitTest(h, d, lp);
    case TVM_GETITEMRECT: return OnGetItemRect(h, w, d, wp, lp);
    case TVM_SETIMAGELIST: return OnSetImageList(d, wp, lp);
    case TVM_GETIMAGELIST: return reinterpret_cast<LRESULT>(d->images);
    case TVM_SETITEMHEIGHT: return OnSetItemHeight(h, d, wp);
    case TVM_GETITEMHEIGHT: return TreeItemHeight(h, d);
    case TVM_GETINDENT: return kIndent;
    case TVM_GETVISIBLECOUNT: return ClientRectOf(*w).bottom / TreeItemHeight(h, d);
    case TVM_SORTCHILDREN: return OnSortChildren(h, d, lp);
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return OnButtonDown(h, msg, lp);
    case WM_RBUTTONDOWN: return OnRightButtonDown(h, lp);
    case WM_RBUTTONUP: return 0;  // the context menu came with the button press
    case WM_KEYDOWN: return OnKeyDown(h, wp);
    case WM_SETFOCUS: return OnFocus(h, NM_SETFOCUS);
    case WM_KILLFOCUS: return OnFocus(h, NM_KILLFOCUS);
    case WM_PAINT: return OnPaint(h, w, d);
  }
  return DefWindowProc(h, msg, wp, lp);
}

}  // namespace ui::detail
