// The common controls: tree, list view (report view), tab control, header and image lists.
#include <algorithm>
#include <cstring>

#include "platform/ui/detail/gdi.h"
#include "platform/win/codepage.h"

namespace uiimpl {

// Implements a tree view, a report-style list view, a tab control and image lists on top of the
// shared window layer. Each window procedure fetches its per-control state (a ControlData
// subclass) with Data<T>, answers the control's messages against that state and paints from it in
// WM_PAINT. Tree items live in a HandleTable keyed by HTREEITEM and are linked through parent
// handles and child vectors, while list items and tabs sit in vectors indexed by position. After
// every notification sent to the parent, the procedures fetch their data again, because the
// parent's handler runs its own code and may change or destroy the control. Image lists are a
// process-wide handle table of cairo surfaces, one surface per image, drawn through a temporary
// bitmap. CopyText is the shared helper that copies a string into a caller buffer of cap bytes,
// truncating it and always ending it with a NUL when cap is positive.
static void CopyText(const std::string& s, LPSTR buf, int cap) {
  if (!buf || cap <= 0) return;
  size_t n = std::min(s.size(), static_cast<size_t>(cap - 1));
  memcpy(buf, s.data(), n);
  buf[n] = 0;
}

// ---- Tree ----

struct TreeItem {
  std::string text;
  // Null for top-level items, which are kept in TreeData::roots instead of a parent's children.
  HTREEITEM parent = nullptr;
  std::vector<HTREEITEM> children;
  LPARAM param = 0;
  // cChildren is the child count the caller declared, used only while children is empty so that an
  // item whose children have not been added yet can still show a button and be expanded.
  int image = 0, selImage = 0, cChildren = 0;
  // TVIS_ bits; TVIS_SELECTED is set and cleared by TreeSelect to follow the caret.
  UINT state = 0;
};

struct TreeData : ControlData {
  // Owns every item at every depth; the HTREEITEM values returned to callers are the keys into
  // this table.
  HandleTable<TreeItem> items{kTreeItemHandle};
  std::vector<HTREEITEM> roots;
  // Selected item, or null when nothing is selected.
  HTREEITEM caret = nullptr;
  // Item drawn in the top row; when it is null or no longer visible, painting and hit-testing
  // start from the first visible item.
  HTREEITEM firstVisible = nullptr;
  HIMAGELIST images = nullptr;
  // Zero means the row height comes from the font (see TreeItemHeight).
  int itemHeight = 0;
};

// The caller must pass null or a live handle, because the result of Get is dereferenced without a
// check.
static std::vector<HTREEITEM>& Siblings(TreeData* d, HTREEITEM parent) {
  if (parent) return d->items.Get(parent)->children;
  return d->roots;
}

// For example, a font 13 px high gives 17 px rows unless TVM_SETITEMHEIGHT stored a nonzero
// height.
static int TreeItemHeight(HWND h, TreeData* d) { return d->itemHeight ? d->itemHeight : FontHeight(WindowFont(h)) + 4; }

// Visible items in display order.
static void Visible(TreeData* d, const std::vector<HTREEITEM>& level, std::vector<HTREEITEM>& out, bool all = false) {
  // Depth-first preorder: an item is followed by its subtree only when it is expanded, or always
  // when all is set. A root A (expanded, children B and C) followed by a collapsed D with child E
  // yields A, B, C, D.
  for (HTREEITEM i : level) {
    out.push_back(i);
    TreeItem* it = d->items.Get(i);
    if (it && (all || (it->state & TVIS_EXPANDED))) Visible(d, it->children, out, all);
  }
}

// Counts ancestors, so roots are depth 0; each level adds 19 px of indent in hit-testing, rect and
// paint code.
static int Depth(TreeData* d, HTREEITEM i) {
  int k = 0;
  for (TreeItem* it = d->items.Get(i); it && it->parent; it = d->items.Get(it->parent)) ++k;
  return k;
}

static void FillTvItem(TreeData* d, HTREEITEM i, TVITEM& tv) {
  TreeItem* it = d->items.Get(i);
  if (!it) return;
  tv.hItem = i;
  if (tv.mask & TVIF_TEXT) CopyText(it->text, tv.pszText, tv.cchTextMax);
  if (tv.mask & TVIF_PARAM) tv.lParam = it->param;
  if (tv.mask & TVIF_IMAGE) tv.iImage = it->image;
  if (tv.mask & TVIF_SELECTEDIMAGE) tv.iSelectedImage = it->selImage;
  // A zero stateMask returns every state bit instead of none.
  if (tv.mask & TVIF_STATE) tv.state = it->state & (tv.stateMask ? tv.stateMask : 0xFFFFFFFF);
  // Real children always report 1; otherwise the declared count is passed through.
  if (tv.mask & TVIF_CHILDREN) tv.cChildren = it->children.empty() ? it->cChildren : 1;
}

static void DeleteTreeItem(HWND h, TreeData* d, HTREEITEM i) {
  TreeItem* it = d->items.Get(i);
  if (!it) return;
  // Children are deleted first, so the parent is notified about leaves before their ancestors; the
  // child list is copied because each recursive call erases itself from it.
  std::vector<HTREEITEM> kids = it->children;
  for (HTREEITEM k : kids) DeleteTreeItem(h, d, k);
  it = d->items.Get(i);
  NMTREEVIEW nm{};
  nm.itemOld.hItem = i;
  nm.itemOld.lParam = it->param;
  nm.itemOld.mask = TVIF_HANDLE | TVIF_PARAM;
  // TVN_DELETEITEM goes out while the item is still in the table, so the parent can still read its
  // lParam and query it.
  NotifyParent(h, TVN_DELETEITEM, &nm.hdr);
  // The parent's handler may have destroyed the control or deleted this item, so both are fetched
  // again before unlinking.
  d = Data<TreeData>(h);
  if (!d || !(it = d->items.Get(i))) return;
  auto& sib = Siblings(d, it->parent);
  sib.erase(std::remove(sib.begin(), sib.end(), i), sib.end());
  // Clearing the caret and top row keeps them from holding a handle that the table no longer
  // knows.
  if (d->caret == i) d->caret = nullptr;
  if (d->firstVisible == i) d->firstVisible = nullptr;
  d->items.Remove(i);
}

static bool TreeSelect(HWND h, TreeData* d, HTREEITEM i, UINT action) {
  // A null i is allowed and clears the selection; an unknown non-null handle fails.
  if (i && !d->items.Get(i)) return false;
  // Reselecting the current item succeeds without sending any notification.
  if (d->caret == i) return true;
  NMTREEVIEW nm{};
  nm.action = action;
  nm.itemOld.hItem = d->caret;
  nm.itemOld.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
  if (TreeItem* o = d->items.Get(d->caret)) nm.itemOld.lParam = o->param, nm.itemOld.state = o->state;
  nm.itemNew.hItem = i;
  nm.itemNew.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
  if (TreeItem* n = d->items.Get(i)) nm.itemNew.lParam = n->param, nm.itemNew.state = n->state;
  // A nonzero reply to TVN_SELCHANGING vetoes the change and leaves the caret where it was.
  if (NotifyParent(h, TVN_SELCHANGING, &nm.hdr)) return false;
  d = Data<TreeData>(h);
  if (!d) return false;
  // Only the old and new items have TVIS_SELECTED changed, so the bit stays on just the caret
  // item.
  if (TreeItem* o = d->items.Get(d->caret)) o->state &= ~TVIS_SELECTED;
  d->caret = i;
  if (TreeItem* n = d->items.Get(i)) n->state |= TVIS_SELECTED;
  InvalidateRect(h, nullptr, TRUE);
  // TVN_SELCHANGED reuses the structure filled before the change, so itemOld and itemNew still
  // describe the state before the switch.
  NotifyParent(h, TVN_SELCHANGED, &nm.hdr);
  return true;
}

static bool TreeExpand(HWND h, TreeData* d, HTREEITEM i, UINT code) {
  TreeItem* it = d->items.Get(i);
  if (!it) return false;
  const bool expanded = (it->state & TVIS_EXPANDED) != 0;
  // The low two bits of code select the action; with TVE_TOGGLE, an expanded item asks to collapse
  // and a collapsed one to expand.
  const bool want = (code & 3) == TVE_TOGGLE ? !expanded : (code & 3) == TVE_EXPAND;
  // Asking for the state the item already has succeeds without notifying the parent.
  if (want == expanded) return true;
  // An item with no children and no declared children cannot be expanded or collapsed.
  if (it->children.empty() && it->cChildren == 0) return false;
  NMTREEVIEW nm{};
  nm.action = want ? TVE_EXPAND : TVE_COLLAPSE;
  nm.itemNew.hItem = i;
  nm.itemNew.lParam = it->param;
  nm.itemNew.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
  // A nonzero reply to TVN_ITEMEXPANDING cancels; the parent may also insert children during this
  // call, which is why the item is fetched again afterwards.
  if (NotifyParent(h, TVN_ITEMEXPANDING, &nm.hdr)) return false;
  d = Data<TreeData>(h);
  if (!d || !(it = d->items.Get(i))) return false;
  // TVIS_EXPANDEDONCE is set on the first expansion and is never cleared by collapsing.
  if (want) it->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
  else it->state &= ~TVIS_EXPANDED;
  InvalidateRect(h, nullptr, TRUE);
  NotifyParent(h, TVN_ITEMEXPANDED, &nm.hdr);
  return true;
}

static HTREEITEM TreeHit(HWND h, TreeData* d, POINT p, UINT* flags) {
  std::vector<HTREEITEM> vis;
  Visible(d, d->roots, vis);
  auto start = std::find(vis.begin(), vis.end(), d->firstVisible);
  // The row index is counted from firstVisible, falling back to 0 when that item is null or
  // hidden.
  size_t first = start == vis.end() ? 0 : static_cast<size_t>(start - vis.begin());
  const int ih = TreeItemHeight(h, d);
  if (p.y < 0) {
    if (flags) *flags = TVHT_NOWHERE;
    return nullptr;
  }
  // For example, with 17 px rows, firstVisible at index 3 and y = 40, the row is 3 + 40 / 17 = 5.
  size_t idx = first + static_cast<size_t>(p.y / ih);
  if (idx >= vis.size()) {
    if (flags) *flags = TVHT_NOWHERE;
    return nullptr;
  }
  // Indent is 19 px per level plus one more step for the button, so a depth-1 item gives indent
  // 38: x below 19 is ONITEMINDENT, 19 to 37 is ONITEMBUTTON, and 38 or more is ONITEMLABEL.
  const int indent = 19 * (Depth(d, vis[idx]) + 1);
  if (flags) *flags = p.x < indent - 19 ? TVHT_ONITEMINDENT : p.x < indent ? TVHT_ONITEMBUTTON : TVHT_ONITEMLABEL;
  return vis[idx];
}

LRESULT TreeProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = W(h);
  if (!w) return 0;
  TreeData* d = Data<TreeData>(h);
  switch (msg) {
    case TVM_INSERTITEM: {
      const TVINSERTSTRUCT* is = reinterpret_cast<const TVINSERTSTRUCT*>(lp);
      if (!is) return 0;
      // TVI_ROOT and null both insert at the top level; a parent handle that is not in the table
      // makes the insert fail with 0.
      HTREEITEM parent = (is->hParent == TVI_ROOT || !is->hParent) ? nullptr : is->hParent;
      if (parent && !d->items.Get(parent)) return 0;
      auto it = std::make_unique<TreeItem>();
      it->parent = parent;
      const TVITEM& tv = is->item;
      // Callback text is not stored, so such items keep an empty label.
      if ((tv.mask & TVIF_TEXT) && tv.pszText && tv.pszText != LPSTR_TEXTCALLBACK) it->text = tv.pszText;
      if (tv.mask & TVIF_PARAM) it->param = tv.lParam;
      if (tv.mask & TVIF_IMAGE) it->image = tv.iImage;
      if (tv.mask & TVIF_SELECTEDIMAGE) it->selImage = tv.iSelectedImage;
      // TVIS_SELECTED is stripped because selection is only given through the caret by TreeSelect.
      if (tv.mask & TVIF_STATE) it->state = tv.state & tv.stateMask & ~TVIS_SELECTED;
      if (tv.mask & TVIF_CHILDREN) it->cChildren = tv.cChildren;
      // The label is copied here because the item is moved into the table on the next line and the
      // sort comparison below needs it.
      const std::string text = it->text;
      HTREEITEM item = static_cast<HTREEITEM>(d->items.Add(std::move(it)));
      auto& sib = Siblings(d, parent);
      auto pos = sib.end();
      // TVI_FIRST goes to the front. TVI_SORT goes before the first sibling that compares greater,
      // so equal labels keep insertion order. A named sibling puts the item after it, while
      // TVI_LAST, null or an unknown handle append. For example, sorted "banana" among
      // "apple","Cherry" lands before "Cherry".
      if (is->hInsertAfter == TVI_FIRST) {
        pos = sib.begin();
      } else if (is->hInsertAfter == TVI_SORT) {
        pos = std::find_if(sib.begin(), sib.end(), [&](HTREEITEM o) {
          return winplat::CompareNoCaseCp1252(d->items.Get(o)->text, text) > 0;
        });
      } else if (is->hInsertAfter != TVI_LAST && is->hInsertAfter) {
        auto at = std::find(sib.begin(), sib.end(), is->hInsertAfter);
        if (at != sib.end()) pos = at + 1;
      }
      sib.insert(pos, item);
      // The first insert into an empty tree sets the top row to the first root.
      if (!d->firstVisible) d->firstVisible = d->roots.empty() ? nullptr : d->roots.front();
      if (w->redraw) InvalidateRect(h, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(item);
    }
    case TVM_DELETEITEM: {
      HTREEITEM i = reinterpret_cast<HTREEITEM>(lp);
      if (i == TVI_ROOT || !i) {
        // Deleting the root deletes every top-level subtree; a copy is iterated because
        // DeleteTreeItem removes entries from roots.
        std::vector<HTREEITEM> roots = d->roots;
        for (HTREEITEM r : roots) DeleteTreeItem(h, d, r);
        if ((d = Data<TreeData>(h))) d->firstVisible = nullptr;
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
      }
      if (!d->items.Get(i)) return FALSE;
      DeleteTreeItem(h, d, i);
      // If the deleted item was the top row, the view restarts at the first root.
      if ((d = Data<TreeData>(h)) && !d->firstVisible && !d->roots.empty()) d->firstVisible = d->roots.front();
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    // The count covers items at every depth, not just the roots.
    case TVM_GETCOUNT: return d->items.Count();
    case TVM_GETNEXTITEM: {
      HTREEITEM i = reinterpret_cast<HTREEITEM>(lp);
      TreeItem* it = d->items.Get(i);
      switch (wp) {
        case TVGN_ROOT: return d->roots.empty() ? 0 : reinterpret_cast<LRESULT>(d->roots.front());
        case TVGN_CARET: return reinterpret_cast<LRESULT>(d->caret);
        // When no top row is set, the first root is reported as the first visible item.
        case TVGN_FIRSTVISIBLE: return reinterpret_cast<LRESULT>(d->firstVisible ? d->firstVisible : (d->roots.empty() ? nullptr : d->roots.front()));
        // No drop-highlight item is tracked, so this always answers 0.
        case TVGN_DROPHILITE: return 0;
        case TVGN_CHILD:
          if (!i || i == TVI_ROOT) return d->roots.empty() ? 0 : reinterpret_cast<LRESULT>(d->roots.front());
          return it && !it->children.empty() ? reinterpret_cast<LRESULT>(it->children.front()) : 0;
        case TVGN_PARENT: return it ? reinterpret_cast<LRESULT>(it->parent) : 0;
        case TVGN_NEXT:
        case TVGN_PREVIOUS: {
          if (!it) return 0;
          auto& sib = Siblings(d, it->parent);
          // The item is always in its parent's list, so pos is valid; TVGN_NEXT past the last
          // sibling and TVGN_PREVIOUS before the first return 0.
          auto pos = std::find(sib.begin(), sib.end(), i);
          if (wp == TVGN_NEXT) return (pos + 1) < sib.end() ? reinterpret_cast<LRESULT>(*(pos + 1)) : 0;
          return pos != sib.begin() ? reinterpret_cast<LRESULT>(*(pos - 1)) : 0;
        }
        // These follow the current expansion state; an item hidden under a collapsed ancestor is
        // not in vis and yields 0.
        case TVGN_NEXTVISIBLE:
        case TVGN_PREVIOUSVISIBLE:
        case TVGN_LASTVISIBLE: {
          std::vector<HTREEITEM> vis;
          Visible(d, d->roots, vis);
          if (wp == TVGN_LASTVISIBLE) return vis.empty() ? 0 : reinterpret_cast<LRESULT>(vis.back());
          auto pos = std::find(vis.begin(), vis.end(), i);
          if (pos == vis.end()) return 0;
          if (wp == TVGN_NEXTVISIBLE) return (pos + 1) < vis.end() ? reinterpret_cast<LRESULT>(*(pos + 1)) : 0;
          return pos != vis.begin() ? reinterpret_cast<LRESULT>(*(pos - 1)) : 0;
        }
      }
      return 0;
    }
    case TVM_SELECTITEM: {
      HTREEITEM i = reinterpret_cast<HTREEITEM>(lp);
      // A caret change goes through TreeSelect and can be vetoed. TVGN_FIRSTVISIBLE only scrolls
      // when the handle is known, and other codes return TRUE without effect.
      if (wp == TVGN_CARET) return TreeSelect(h, d, i, TVC_UNKNOWN);
      if (wp == TVGN_FIRSTVISIBLE && d->items.Get(i)) d->firstVisible = i;
      return TRUE;
    }
    case TVM_GETITEM: {
      TVITEM* tv = reinterpret_cast<TVITEM*>(lp);
      if (!tv || !d->items.Get(tv->hItem)) return FALSE;
      FillTvItem(d, tv->hItem, *tv);
      return TRUE;
    }
    case TVM_SETITEM: {
      const TVITEM* tv = reinterpret_cast<const TVITEM*>(lp);
      TreeItem* it = tv ? d->items.Get(tv->hItem) : nullptr;
      if (!it) return FALSE;
      // Only the fields named in mask change, and only state bits inside stateMask are replaced.
      if ((tv->mask & TVIF_TEXT) && tv->pszText && tv->pszText != LPSTR_TEXTCALLBACK) it->text = tv->pszText;
      if (tv->mask & TVIF_PARAM) it->param = tv->lParam;
      if (tv->mask & TVIF_IMAGE) it->image = tv->iImage;
      if (tv->mask & TVIF_SELECTEDIMAGE) it->selImage = tv->iSelectedImage;
      if (tv->mask & TVIF_CHILDREN) it->cChildren = tv->cChildren;
      if (tv->mask & TVIF_STATE) it->state = (it->state & ~tv->stateMask) | (tv->state & tv->stateMask);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case TVM_GETITEMSTATE: {
      TreeItem* it = d->items.Get(reinterpret_cast<HTREEITEM>(wp));
      // lp is a mask of the TVIS_ bits to return.
      return it ? (it->state & static_cast<UINT>(lp)) : 0;
    }
    case TVM_EXPAND: return TreeExpand(h, d, reinterpret_cast<HTREEITEM>(lp), static_cast<UINT>(wp));
    case TVM_ENSUREVISIBLE: {
      HTREEITEM i = reinterpret_cast<HTREEITEM>(lp);
      TreeItem* it = d->items.Get(i);
      if (!it) return FALSE;
      // Every collapsed ancestor is opened directly by setting TVIS_EXPANDED, without
      // TVN_ITEMEXPANDING notifications.
      for (HTREEITEM p = it->parent; p; p = d->items.Get(p)->parent) d->items.Get(p)->state |= TVIS_EXPANDED;
      std::vector<HTREEITEM> vis;
      Visible(d, d->roots, vis);
      // per is the number of whole rows in the client area, at least 1.
      const int per = std::max<int>(1, ClientRectOf(*w).bottom / TreeItemHeight(h, d));
      auto pos = std::find(vis.begin(), vis.end(), i), first = std::find(vis.begin(), vis.end(), d->firstVisible);
      // An item above the top row becomes the top row. An item more than per rows below becomes
      // the bottom row: with per = 10, the top at index 5 and the item at 20, the new top is
      // vis[11].
      if (first == vis.end() || pos < first) d->firstVisible = i;
      else if (pos - first >= per) d->firstVisible = *(pos - per + 1);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case TVM_HITTEST: {
      TVHITTESTINFO* ht = reinterpret_cast<TVHITTESTINFO*>(lp);
      if (!ht) return 0;
      ht->hItem = TreeHit(h, d, ht->pt, &ht->flags);
      return reinterpret_cast<LRESULT>(ht->hItem);
    }
    case TVM_GETITEMRECT: {
      RECT* r = reinterpret_cast<RECT*>(lp);
      if (!r) return FALSE;
      // As with the Win32 message, the RECT passed in carries the item handle in its first bytes
      // on input, so the handle is read before the rect is overwritten.
      HTREEITEM i = *reinterpret_cast<HTREEITEM*>(lp);
      std::vector<HTREEITEM> vis;
      Visible(d, d->roots, vis);
      auto pos = std::find(vis.begin(), vis.end(), i);
      if (pos == vis.end()) return FALSE;
      auto first = std::find(vis.begin(), vis.end(), d->firstVisible);
      // Rows are counted from the top row, so an item scrolled above it gets a negative row and a
      // rect above the client area.
      const int row = static_cast<int>(pos - (first == vis.end() ? vis.begin() : first));
      const int ih = TreeItemHeight(h, d);
      const int indent = 19 * (Depth(d, i) + 1);
      RECT c = ClientRectOf(*w);
      *r = wp ? RECT{indent, row * ih, indent + TextWidth(WindowFont(h), d->items.Get(i)->text) + 4, (row + 1) * ih}
              : RECT{0, row * ih, c.right, (row + 1) * ih};
      return TRUE;
    }
    case TVM_SETIMAGELIST: {
      HIMAGELIST old = d->images;
      // Only the normal list is stored; any other type leaves the list unchanged but still returns
      // the current normal list.
      if (wp == TVSIL_NORMAL) d->images = reinterpret_cast<HIMAGELIST>(lp);
      return reinterpret_cast<LRESULT>(old);
    }
    case TVM_GETIMAGELIST: return reinterpret_cast<LRESULT>(d->images);
    // Returns the previous effective height; passing 0 brings back the font-based height.
    case TVM_SETITEMHEIGHT: { int old = TreeItemHeight(h, d); d->itemHeight = static_cast<int>(wp); return old; }
    case TVM_GETITEMHEIGHT: return TreeItemHeight(h, d);
    // Fixed at 19 px, the same step the hit-test, rect and paint code use.
    case TVM_GETINDENT: return 19;
    // Integer division, so a partly shown row at the bottom is not counted.
    case TVM_GETVISIBLECOUNT: return ClientRectOf(*w).bottom / TreeItemHeight(h, d);
    case TVM_SORTCHILDREN: {
      HTREEITEM p = reinterpret_cast<HTREEITEM>(lp);
      if (p == TVI_ROOT) p = nullptr;
      if (p && !d->items.Get(p)) return FALSE;
      auto& sib = Siblings(d, p);
      // Only this one sibling list is reordered. Labels are compared case-insensitively in code
      // page 1252, and the stable sort keeps equal labels in their current order.
      std::stable_sort(sib.begin(), sib.end(), [d](HTREEITEM a, HTREEITEM b) {
        return winplat::CompareNoCaseCp1252(d->items.Get(a)->text, d->items.Get(b)->text) < 0;
      });
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: {
      // Taking focus sends WM_SETFOCUS, which notifies the parent, so the data is fetched again
      // before hit-testing.
      SetFocus(h);
      if (!(d = Data<TreeData>(h))) return 0;
      UINT flags = 0;
      HTREEITEM i = TreeHit(h, d, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}, &flags);
      if (msg == WM_RBUTTONDOWN) {
        NMHDR nm{};
        // A zero reply to NM_RCLICK means the parent did not handle it, so WM_CONTEXTMENU follows
        // with screen coordinates, provided the window still exists.
        if (!NotifyParent(h, NM_RCLICK, &nm) && W(h)) {
          POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
          ClientToScreen(h, &p);
          SendMessage(h, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h), MAKELPARAM(p.x, p.y));
        }
        return 0;
      }
      // A click on the expand button only toggles the item and does not select it; a click
      // elsewhere on an item selects it.
      if (i && (flags & TVHT_ONITEMBUTTON)) TreeExpand(h, d, i, TVE_TOGGLE);
      else if (i) TreeSelect(h, d, i, TVC_BYMOUSE);
      NMHDR nm{};
      if (W(h)) NotifyParent(h, msg == WM_LBUTTONDBLCLK ? NM_DBLCLK : NM_CLICK, &nm);
      // A double-click toggles expansion after NM_DBLCLK, so the parent sees the double-click
      // before the item opens or closes.
      if (msg == WM_LBUTTONDBLCLK && i && W(h) && (d = Data<TreeData>(h))) TreeExpand(h, d, i, TVE_TOGGLE);
      return 0;
    }
    case WM_RBUTTONUP: return 0;  // the context menu came with the button press
    case WM_KEYDOWN: {
      NMTVKEYDOWN kd{};
      kd.wVKey = static_cast<WORD>(wp);
      // The parent is told about every key first; its reply is not checked, and the data is
      // fetched again afterwards.
      NotifyParent(h, TVN_KEYDOWN, &kd.hdr);
      if (!(d = Data<TreeData>(h))) return 0;
      std::vector<HTREEITEM> vis;
      Visible(d, d->roots, vis);
      auto pos = std::find(vis.begin(), vis.end(), d->caret);
      TreeItem* it = d->items.Get(d->caret);
      HTREEITEM target = nullptr;
      switch (wp) {
        // Down with no caret goes to the first visible item and stays put on the last; Up with no
        // caret, or at the first item, goes to the first item.
        case VK_DOWN: target = pos == vis.end() ? (vis.empty() ? nullptr : vis.front()) : (pos + 1 < vis.end() ? *(pos + 1) : *pos); break;
        case VK_UP: target = pos == vis.end() || pos == vis.begin() ? (vis.empty() ? nullptr : vis.front()) : *(pos - 1); break;
        case VK_HOME: target = vis.empty() ? nullptr : vis.front(); break;
        case VK_END: target = vis.empty() ? nullptr : vis.back(); break;
        case VK_RIGHT:
          // Right on a collapsed item expands it without moving; on an expanded one it moves to
          // the first child. Left collapses an expanded item, otherwise moves to the parent, which
          // is null for roots so nothing happens.
          if (it && !(it->state & TVIS_EXPANDED)) TreeExpand(h, d, d->caret, TVE_EXPAND);
          else if (it && !it->children.empty()) target = it->children.front();
          break;
        case VK_LEFT:
          if (it && (it->state & TVIS_EXPANDED)) TreeExpand(h, d, d->caret, TVE_COLLAPSE);
          else if (it) target = it->parent;
          break;
      }
      if (target) TreeSelect(h, d, target, TVC_BYKEYBOARD);
      return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      // Repaint because the selection colour depends on whether the tree has focus.
      InvalidateRect(h, nullptr, TRUE);
      NMHDR nm{};
      NotifyParent(h, msg == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS, &nm);
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      if (w->redraw) {
        RECT c = ClientRectOf(*w);
        std::vector<HTREEITEM> vis;
        Visible(d, d->roots, vis);
        auto first = std::find(vis.begin(), vis.end(), d->firstVisible);
        const int ih = TreeItemHeight(h, d);
        int y = 0;
        // Rows are drawn from the top row down and stop at the bottom of the client area.
        for (auto i = first == vis.end() ? vis.begin() : first; i != vis.end() && y < c.bottom; ++i, y += ih) {
          TreeItem* it = d->items.Get(*i);
          const int x = 19 * Depth(d, *i) + 3;
          // The button is a 9 x 9 px box 4 px right of the row's start. The horizontal stroke is
          // always drawn, and the vertical stroke is added only while the item is collapsed,
          // turning the minus into a plus.
          if ((w->style & TVS_HASBUTTONS) && (!it->children.empty() || it->cChildren)) {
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
          // The label starts one 19 px step right of the button column and moves another 19 px
          // when an image list is set; the selected image is used for the caret item.
          int tx = x + 19;
          if (d->images) {
            // (ih - 16) / 2 centres a 16 px image vertically in the row.
            ImageList_Draw(d->images, *i == d->caret ? it->selImage : it->image, dc, tx, y + (ih - 16) / 2, ILD_NORMAL);
            tx += 19;
          }
          // The caret is highlighted only while focused or with TVS_SHOWSELALWAYS; without focus
          // it uses the button-face colour and normal text colour.
          const bool sel = *i == d->caret && (GetFocus() == h || (w->style & TVS_SHOWSELALWAYS));
          RECT tr{tx, y, tx + TextWidth(WindowFont(h), it->text) + 4, y + ih};
          if (sel) FillSolid(dc, tr, GetSysColor(GetFocus() == h ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
          DrawTextIn(dc, it->text, RECT{tr.left + 2, tr.top, tr.right, tr.bottom}, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX,
                     GetSysColor(sel && GetFocus() == h ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT), WindowFont(h));
        }
      }
      EndPaint(h, &ps);
      return 0;
    }
  }
  return DefWindowProc(h, msg, wp, lp);
}

// ---- List view (report view) ----

struct LvItem {
  // texts[0] is the item label and texts[k] the text of column k; the vector can be shorter than
  // the column count, and missing entries read as empty.
  std::vector<std::string> texts;
  LPARAM param = 0;
  UINT state = 0;
  int image = 0;
};
struct LvColumn {
  std::string text;
  // Width in pixels used when LVCF_WIDTH is not given.
  int width = 50;
  int fmt = 0;
};
struct ListViewData : ControlData {
  std::vector<LvItem> items;
  std::vector<LvColumn> columns;
  DWORD exStyle = 0;
  // Row count used only with LVS_OWNERDATA, where items stays empty and the parent supplies text.
  int virtualCount = 0;
  // Indexed by the wp of LVM_SETIMAGELIST, limited to 0 through 2.
  HIMAGELIST images[3] = {};
  // Index of the first row drawn below the header.
  int top = 0;
  // Selection mark index, -1 for none.
  int mark = -1;
};

static int LvCount(HWND h, ListViewData* d) {
  return (W(h)->style & LVS_OWNERDATA) ? d->virtualCount : static_cast<int>(d->items.size());
}

static std::string LvText(HWND h, ListViewData* d, int i, int sub) {
  if (W(h)->style & LVS_OWNERDATA) {
    // With owner data, the text is requested from the parent through LVN_GETDISPINFO into a
    // 512-byte buffer; the parent may fill the buffer or point pszText at its own string.
    char buf[512] = {};
    NMLVDISPINFO di{};
    di.item.mask = LVIF_TEXT;
    di.item.iItem = i;
    di.item.iSubItem = sub;
    di.item.pszText = buf;
    di.item.cchTextMax = sizeof(buf);
    NotifyParent(h, LVN_GETDISPINFO, &di.hdr);
    return di.item.pszText && di.item.pszText != LPSTR_TEXTCALLBACK ? di.item.pszText : "";
  }
  const LvItem& it = d->items[static_cast<size_t>(i)];
  // A column past the end of the item's texts reads as an empty string.
  return static_cast<size_t>(sub) < it.texts.size() ? it.texts[static_cast<size_t>(sub)] : std::string();
}

static bool LvSetState(HWND h, ListViewData* d, int i, UINT state, UINT mask) {
  // Owner-data lists keep no per-item state, so every state change fails.
  if (W(h)->style & LVS_OWNERDATA) return false;
  LvItem& it = d->items[static_cast<size_t>(i)];
  // Only bits inside mask change: state 0x3 with mask 0x2 and new state 0 becomes 0x1. An
  // unchanged result succeeds without notifying.
  const UINT ns = (it.state & ~mask) | (state & mask);
  if (ns == it.state) return true;
  NMLISTVIEW nm{};
  nm.iItem = i;
  nm.uChanged = LVIF_STATE;
  nm.uOldState = it.state;
  nm.uNewState = ns;
  nm.lParam = it.param;
  // A nonzero reply to LVN_ITEMCHANGING vetoes the change. The parent may also remove items, hence
  // the fresh fetch and bounds check before storing.
  if (NotifyParent(h, LVN_ITEMCHANGING, &nm.hdr)) return false;
  if (!(d = Data<ListViewData>(h)) || i >= static_cast<int>(d->items.size())) return false;
  d->items[static_cast<size_t>(i)].state = ns;
  NotifyParent(h, LVN_ITEMCHANGED, &nm.hdr);
  return true;
}

// Header height is the font height plus 6, or 0 when LVS_NOCOLUMNHEADER hides it; rows are the
// font height plus 4.
static int LvHeader(HWND h) { return (W(h)->style & LVS_NOCOLUMNHEADER) ? 0 : FontHeight(WindowFont(h)) + 6; }
static int LvRow(HWND h) { return FontHeight(WindowFont(h)) + 4; }

LRESULT ListViewProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = W(h);
  if (!w) return 0;
  ListViewData* d = Data<ListViewData>(h);
  // n and i are computed once on entry. Cases that send notifications fetch d again but keep using
  // these values, so they bound-check against d->items where it matters.
  const int n = LvCount(h, d);
  const int i = static_cast<int>(static_cast<LONG_PTR>(wp));
  switch (msg) {
    case LVM_INSERTCOLUMN: {
      const LVCOLUMN* c = reinterpret_cast<const LVCOLUMN*>(lp);
      if (!c) return -1;
      LvColumn col;
      if ((c->mask & LVCF_TEXT) && c->pszText) col.text = c->pszText;
      if (c->mask & LVCF_WIDTH) col.width = c->cx;
      if (c->mask & LVCF_FMT) col.fmt = c->fmt;
      // Positions past the end append and negative ones insert at 0; the returned index is where
      // the column really went.
      int at = std::clamp(i, 0, static_cast<int>(d->columns.size()));
      d->columns.insert(d->columns.begin() + at, col);
      for (auto& it : d->items)
        if (static_cast<size_t>(at) <= it.texts.size() && at > 0) it.texts.insert(it.texts.begin() + at, std::string());
      InvalidateRect(h, nullptr, TRUE);
      return at;
    }
    case LVM_DELETECOLUMN:
      if (i < 0 || i >= static_cast<int>(d->columns.size())) return FALSE;
      d->columns.erase(d->columns.begin() + i);
      for (auto& it : d->items)
        if (static_cast<size_t>(i) < it.texts.size()) it.texts.erase(it.texts.begin() + i);
      return TRUE;
    case LVM_GETCOLUMNWIDTH: return (i >= 0 && i < static_cast<int>(d->columns.size())) ? d->columns[static_cast<size_t>(i)].width : 0;
    case LVM_SETCOLUMNWIDTH: {
      if (i < 0 || i >= static_cast<int>(d->columns.size())) return FALSE;
      int width = static_cast<int>(lp);
      // Autosize takes the widest text in the column plus 12 px, starting from the header text
      // width with USEHEADER or from 0 otherwise; with owner data, each row costs one
      // LVN_GETDISPINFO.
      if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
        width = width == LVSCW_AUTOSIZE_USEHEADER ? TextWidth(WindowFont(h), d->columns[static_cast<size_t>(i)].text) + 12 : 0;
        for (int k = 0; k < n; ++k) width = std::max(width, TextWidth(WindowFont(h), LvText(h, d, k, i)) + 12);
      }
      d->columns[static_cast<size_t>(i)].width = width;
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case LVM_GETCOLUMN: {
      LVCOLUMN* c = reinterpret_cast<LVCOLUMN*>(lp);
      if (!c || i < 0 || i >= static_cast<int>(d->columns.size())) return FALSE;
      const LvColumn& col = d->columns[static_cast<size_t>(i)];
      if (c->mask & LVCF_TEXT) CopyText(col.text, c->pszText, c->cchTextMax);
      if (c->mask & LVCF_WIDTH) c->cx = col.width;
      if (c->mask & LVCF_FMT) c->fmt = col.fmt;
      return TRUE;
    }
    case LVM_SETCOLUMN: {
      const LVCOLUMN* c = reinterpret_cast<const LVCOLUMN*>(lp);
      if (!c || i < 0 || i >= static_cast<int>(d->columns.size())) return FALSE;
      LvColumn& col = d->columns[static_cast<size_t>(i)];
      if ((c->mask & LVCF_TEXT) && c->pszText) col.text = c->pszText;
      if (c->mask & LVCF_WIDTH) col.width = c->cx;
      if (c->mask & LVCF_FMT) col.fmt = c->fmt;
      return TRUE;
    }
    case LVM_INSERTITEM: {
      const LVITEM* it = reinterpret_cast<const LVITEM*>(lp);
      // Owner-data lists have no stored items, so inserts fail with -1.
      if (!it || (w->style & LVS_OWNERDATA)) return -1;
      LvItem item;
      item.texts.push_back((it->mask & LVIF_TEXT) && it->pszText && it->pszText != LPSTR_TEXTCALLBACK ? it->pszText : "");
      if (it->mask & LVIF_PARAM) item.param = it->lParam;
      if (it->mask & LVIF_IMAGE) item.image = it->iImage;
      if (it->mask & LVIF_STATE) item.state = it->state & it->stateMask;
      int at = std::clamp(it->iItem, 0, n);
      // A sort style ignores iItem. Ascending skips past every existing label that compares less
      // than or equal, so equal labels go after the older ones. Descending skips labels that
      // compare greater. Inserting "b" ascending into "a","c" lands at 1.
      if (w->style & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
        at = 0;
        const bool asc = (w->style & LVS_SORTASCENDING) != 0;
        while (at < n && ((winplat::CompareNoCaseCp1252(d->items[static_cast<size_t>(at)].texts[0], item.texts[0]) <= 0) == asc)) ++at;
      }
      d->items.insert(d->items.begin() + at, item);
      // The selection mark follows its item when an insert lands at or before it.
      if (d->mark >= at) ++d->mark;
      NMLISTVIEW nm{};
      nm.iItem = at;
      NotifyParent(h, LVN_INSERTITEM, &nm.hdr);
      InvalidateRect(h, nullptr, TRUE);
      return at;
    }
    case LVM_DELETEITEM: {
      if (i < 0 || i >= n || (w->style & LVS_OWNERDATA)) return FALSE;
      NMLISTVIEW nm{};
      nm.iItem = i;
      nm.lParam = d->items[static_cast<size_t>(i)].param;
      // LVN_DELETEITEM goes out before the erase so the parent can still read the item's lParam;
      // the index is checked again afterwards in case the parent removed items.
      NotifyParent(h, LVN_DELETEITEM, &nm.hdr);
      if (!(d = Data<ListViewData>(h)) || i >= static_cast<int>(d->items.size())) return FALSE;
      d->items.erase(d->items.begin() + i);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case LVM_DELETEALLITEMS: {
      NMLISTVIEW nm{};
      nm.iItem = -1;
      NotifyParent(h, LVN_DELETEALLITEMS, &nm.hdr);
      // Resetting top puts the next rows at the start of the view.
      if ((d = Data<ListViewData>(h))) d->items.clear(), d->virtualCount = 0, d->top = 0;
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case LVM_SETITEMCOUNT:
      // Only owner-data lists keep a count here, and negative counts become 0; for other lists the
      // message just repaints.
      if (w->style & LVS_OWNERDATA) d->virtualCount = std::max(0, i);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    case LVM_GETITEMCOUNT: return n;
    case LVM_SETITEM:
    case LVM_SETITEMTEXT: {
      const LVITEM* it = reinterpret_cast<const LVITEM*>(lp);
      // LVM_SETITEMTEXT takes the row from wp, LVM_SETITEM from iItem; both read the column from
      // iSubItem.
      const int idx = msg == LVM_SETITEMTEXT ? i : (it ? it->iItem : -1);
      if (!it || idx < 0 || idx >= n || (w->style & LVS_OWNERDATA)) return FALSE;
      LvItem& item = d->items[static_cast<size_t>(idx)];
      // Columns from 0 through 255 are accepted, and texts grows to reach the column, padding with
      // empty strings.
      if ((msg == LVM_SETITEMTEXT || (it->mask & LVIF_TEXT)) && it->iSubItem >= 0 && it->iSubItem < 256) {
        if (item.texts.size() <= static_cast<size_t>(it->iSubItem)) item.texts.resize(static_cast<size_t>(it->iSubItem) + 1);
        item.texts[static_cast<size_t>(it->iSubItem)] = it->pszText && it->pszText != LPSTR_TEXTCALLBACK ? it->pszText : "";
      }
      if (msg == LVM_SETITEM) {
        if (it->mask & LVIF_PARAM) item.param = it->lParam;
        if (it->mask & LVIF_IMAGE) item.image = it->iImage;
        // State changes go through LvSetState, so they send the change notifications and can be
        // vetoed.
        if (it->mask & LVIF_STATE) LvSetState(h, d, idx, it->state, it->stateMask);
      }
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case LVM_GETITEM:
    case LVM_GETITEMTEXT: {
      LVITEM* it = reinterpret_cast<LVITEM*>(lp);
      const int idx = msg == LVM_GETITEMTEXT ? i : (it ? it->iItem : -1);
      if (!it || idx < 0 || idx >= n) return msg == LVM_GETITEMTEXT ? 0 : FALSE;
      std::string t = LvText(h, d, idx, it->iSubItem);
      if (msg == LVM_GETITEMTEXT || (it->mask & LVIF_TEXT)) CopyText(t, it->pszText, it->cchTextMax);
      // LVM_GETITEMTEXT returns the number of characters copied: a 10-character text into a 6-byte
      // buffer returns 5.
      if (msg == LVM_GETITEMTEXT) return static_cast<LRESULT>(std::min<size_t>(t.size(), it->cchTextMax > 0 ? static_cast<size_t>(it->cchTextMax - 1) : 0));
      if (!(w->style & LVS_OWNERDATA)) {
        const LvItem& item = d->items[static_cast<size_t>(idx)];
        if (it->mask & LVIF_PARAM) it->lParam = item.param;
        if (it->mask & LVIF_IMAGE) it->iImage = item.image;
        if (it->mask & LVIF_STATE) it->state = item.state & it->stateMask;
      }
      return TRUE;
    }
    case LVM_SETITEMSTATE: {
      const LVITEM* it = reinterpret_cast<const LVITEM*>(lp);
      if (!it) return FALSE;
      if (i == -1) {
        // wp of -1 applies the state to every row; the data is fetched again for each row because
        // every call may notify the parent.
        for (int k = 0; k < n; ++k) LvSetState(h, Data<ListViewData>(h), k, it->state, it->stateMask);
      } else if (i >= 0 && i < n) {
        LvSetState(h, d, i, it->state, it->stateMask);
      }
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case LVM_GETITEMSTATE:
      return (i >= 0 && i < n && !(w->style & LVS_OWNERDATA)) ? (d->items[static_cast<size_t>(i)].state & static_cast<UINT>(lp)) : 0;
    case LVM_GETNEXTITEM: {
      const UINT flags = LOWORD(lp);
      // The search starts after i, so -1 searches from row 0. With no flags the next row is
      // returned; with owner data any flag gives -1 because no state is kept.
      for (int k = i + 1; k < n; ++k) {
        if (w->style & LVS_OWNERDATA) return flags ? -1 : k;
        const UINT st = d->items[static_cast<size_t>(k)].state;
        if ((flags & LVNI_SELECTED) && !(st & LVIS_SELECTED)) continue;
        if ((flags & LVNI_FOCUSED) && !(st & LVIS_FOCUSED)) continue;
        return k;
      }
      return -1;
    }
    case LVM_GETSELECTEDCOUNT:
      // Counts stored items only, so owner-data lists always report 0.
      return std::count_if(d->items.begin(), d->items.end(), [](const LvItem& x) { return (x.state & LVIS_SELECTED) != 0; });
    case LVM_FINDITEM: {
      const LVFINDINFO* fi = reinterpret_cast<const LVFINDINFO*>(lp);
      if (!fi) return -1;
      // Searching starts after row i. An lParam match counts only for stored items; string
      // searches compare labels in upper case, and LVFI_PARTIAL matches a prefix, so "ab" finds
      // "ABC".
      for (int k = i + 1; k < n; ++k) {
        if ((fi->flags & LVFI_PARAM) && !(w->style & LVS_OWNERDATA) && d->items[static_cast<size_t>(k)].param == fi->lParam) return k;
        if ((fi->flags & (LVFI_STRING | LVFI_PARTIAL)) && fi->psz) {
          std::string t = winplat::ToUpperCp1252(LvText(h, d, k, 0)), key = winplat::ToUpperCp1252(fi->psz);
          if ((fi->flags & LVFI_PARTIAL) ? t.compare(0, key.size(), key) == 0 : t == key) return k;
        }
      }
      return -1;
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      DWORD old = d->exStyle;
      // A zero wp means every style bit is replaced by lp.
      const DWORD mask = wp ? static_cast<DWORD>(wp) : 0xFFFFFFFF;
      d->exStyle = (d->exStyle & ~mask) | (static_cast<DWORD>(lp) & mask);
      return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return d->exStyle;
    case LVM_SETIMAGELIST: {
      if (i < 0 || i > 2) return 0;
      HIMAGELIST old = d->images[i];
      d->images[i] = reinterpret_cast<HIMAGELIST>(lp);
      return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETIMAGELIST: return (i >= 0 && i <= 2) ? reinterpret_cast<LRESULT>(d->images[i]) : 0;
    case LVM_ENSUREVISIBLE: {
      if (i < 0 || i >= n) return FALSE;
      const int per = std::max(1, (ClientRectOf(*w).bottom - LvHeader(h)) / LvRow(h));
      // Only the top row changes, and no repaint is requested. With 10 rows per page, top 0 and i
      // = 15, top becomes 6.
      if (i < d->top) d->top = i;
      else if (i >= d->top + per) d->top = i - per + 1;
      return TRUE;
    }
    case LVM_GETTOPINDEX: return d->top;
    case LVM_GETCOUNTPERPAGE: return std::max(1, (ClientRectOf(*w).bottom - LvHeader(h)) / LvRow(h));
    case LVM_GETITEMRECT:
    case LVM_GETSUBITEMRECT: {
      RECT* r = reinterpret_cast<RECT*>(lp);
      if (!r || i < 0 || i >= n) return FALSE;
      // Rows above top give a y above the header.
      const int y = LvHeader(h) + (i - d->top) * LvRow(h);
      int x0 = 0, x1 = 0;
      // As with the Win32 message, the column index for LVM_GETSUBITEMRECT comes in through
      // r->top.
      const int sub = msg == LVM_GETSUBITEMRECT ? r->top : -1;
      for (size_t k = 0; k < d->columns.size(); ++k) {
        if (static_cast<int>(k) == sub) x0 = x1;
        x1 += d->columns[k].width;
        if (static_cast<int>(k) == sub) break;
      }
      *r = RECT{sub >= 0 ? x0 : 0, y, x1, y + LvRow(h)};
      return TRUE;
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
      LVHITTESTINFO* ht = reinterpret_cast<LVHITTESTINFO*>(lp);
      if (!ht) return -1;
      const int y = ht->pt.y - LvHeader(h);
      // Points over the header, or below the last row, give iItem -1.
      const int k = y < 0 ? -1 : d->top + y / LvRow(h);
      ht->iItem = (k >= 0 && k < n) ? k : -1;
      ht->flags = ht->iItem >= 0 ? LVHT_ONITEMLABEL : LVHT_NOWHERE;
      ht->iSubItem = 0;
      int x = 0;
      for (size_t c = 0; c < d->columns.size(); ++c) {
        // iSubItem is the column under the point, or 0 when the point lies right of all columns.
        if (ht->pt.x >= x && ht->pt.x < x + d->columns[c].width) ht->iSubItem = static_cast<int>(c);
        x += d->columns[c].width;
      }
      return ht->iItem;
    }
    case LVM_GETSELECTIONMARK: return d->mark;
    // The new mark is stored without checking the range, and the old one is returned.
    case LVM_SETSELECTIONMARK: { int old = d->mark; d->mark = static_cast<int>(lp); return old; }
    case LVM_SORTITEMS: {
      PFNLVCOMPARE cmp = reinterpret_cast<PFNLVCOMPARE>(lp);
      if (!cmp || (w->style & LVS_OWNERDATA)) return FALSE;
      // The compare callback receives the two items' lParam values and wp as its third argument;
      // the stable sort keeps tied items in order.
      std::stable_sort(d->items.begin(), d->items.end(), [&](const LvItem& a, const LvItem& b) {
        return cmp(a.param, b.param, static_cast<LPARAM>(wp)) < 0;
      });
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case LVM_REDRAWITEMS:
    case LVM_UPDATE: InvalidateRect(h, nullptr, TRUE); return TRUE;
    // No header window or edit control exists, so both answer 0; colour setters return TRUE
    // without storing anything.
    case LVM_GETHEADER: return 0;
    case LVM_GETEDITCONTROL: return 0;
    case LVM_SETBKCOLOR: case LVM_SETTEXTCOLOR: case LVM_SETTEXTBKCOLOR: return TRUE;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: {
      SetFocus(h);
      if (!(d = Data<ListViewData>(h))) return 0;
      LVHITTESTINFO ht{};
      ht.pt = POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      // The hit-test goes through SendMessage, so the row and column follow the same
      // LVM_SUBITEMHITTEST logic as callers outside.
      SendMessage(h, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&ht));
      // A left press on the header reports LVN_COLUMNCLICK with the column under the pointer and
      // selects nothing.
      if (ht.pt.y < LvHeader(h) && msg == WM_LBUTTONDOWN) {
        NMLISTVIEW nm{};
        nm.iItem = -1;
        nm.iSubItem = ht.iSubItem;
        NotifyParent(h, LVN_COLUMNCLICK, &nm.hdr);
        return 0;
      }
      if (ht.iItem >= 0 && !(W(h)->style & LVS_OWNERDATA)) {
        // A plain click clears selection and focus from every other row, then selects and focuses
        // the clicked row. Holding Ctrl, unless LVS_SINGLESEL, keeps the other rows. Each state
        // change can notify, so the data is fetched again at each step.
        const bool ctrl = GetKeyState(VK_CONTROL) < 0 && !(W(h)->style & LVS_SINGLESEL);
        if (!ctrl)
          for (int k = 0; k < static_cast<int>(d->items.size()); ++k)
            if (k != ht.iItem && (d = Data<ListViewData>(h)) && k < static_cast<int>(d->items.size()))
              LvSetState(h, d, k, 0, LVIS_SELECTED | LVIS_FOCUSED);
        if ((d = Data<ListViewData>(h)) && ht.iItem < static_cast<int>(d->items.size()))
          LvSetState(h, d, ht.iItem, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        if ((d = Data<ListViewData>(h))) d->mark = ht.iItem;
      }
      NMITEMACTIVATE nm{};
      nm.iItem = ht.iItem;
      nm.iSubItem = ht.iSubItem;
      nm.ptAction = ht.pt;
      const UINT code = msg == WM_RBUTTONDOWN ? NM_RCLICK : msg == WM_LBUTTONDBLCLK ? NM_DBLCLK : NM_CLICK;
      // Clicks are reported even on empty space, with iItem -1; an unhandled right click becomes
      // WM_CONTEXTMENU at the press point in screen coordinates.
      if (W(h) && !NotifyParent(h, code, &nm.hdr) && msg == WM_RBUTTONDOWN && W(h)) {
        POINT p = ht.pt;
        ClientToScreen(h, &p);
        SendMessage(h, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h), MAKELPARAM(p.x, p.y));
      }
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    }
    case WM_RBUTTONUP: return 0;
    case WM_KEYDOWN: {
      NMLVKEYDOWN kd{};
      kd.wVKey = static_cast<WORD>(wp);
      NotifyParent(h, LVN_KEYDOWN, &kd.hdr);
      if (!(d = Data<ListViewData>(h)) || (W(h)->style & LVS_OWNERDATA)) return 0;
      const int cnt = static_cast<int>(d->items.size());
      // cur is the focused row or -1. Down or Up with no focus both go to row 0, and Down on the
      // last row keeps to == cur, so nothing changes.
      int cur = static_cast<int>(SendMessage(h, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
      int to = cur;
      if (wp == VK_DOWN) to = std::min(cnt - 1, cur + 1);
      else if (wp == VK_UP) to = std::max(0, cur - 1);
      else if (wp == VK_HOME) to = 0;
      else if (wp == VK_END) to = cnt - 1;
      // An empty list gives to = -1 and is skipped. Otherwise every row is cleared and then the
      // target selected, each through LvSetState so the parent sees every change.
      if (to != cur && to >= 0) {
        for (int k = 0; k < cnt; ++k)
          if ((d = Data<ListViewData>(h)) && k < static_cast<int>(d->items.size())) LvSetState(h, d, k, 0, LVIS_SELECTED | LVIS_FOCUSED);
        if ((d = Data<ListViewData>(h)) && to < static_cast<int>(d->items.size()))
          LvSetState(h, d, to, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        SendMessage(h, LVM_ENSUREVISIBLE, static_cast<WPARAM>(to), FALSE);
      }
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      RECT c = ClientRectOf(*w);
      HFONT font = WindowFont(h);
      const int hh = LvHeader(h), rh = LvRow(h);
      int x = 0;
      // x ends as the total width of all columns, which is also the width of the selected-row fill
      // below.
      if (hh) {
        for (const LvColumn& col : d->columns) {
          RECT r{x, 0, x + col.width, hh};
          DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH);
          DrawTextIn(dc, col.text, RECT{r.left + 4, r.top, r.right - 4, r.bottom}, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX,
                     GetSysColor(COLOR_BTNTEXT), font);
          x += col.width;
        }
      }
      for (int k = d->top, y = hh; k < n && y < c.bottom; ++k, y += rh) {
        const bool sel = !(w->style & LVS_OWNERDATA) && (d->items[static_cast<size_t>(k)].state & LVIS_SELECTED);
        if (sel) FillSolid(dc, RECT{0, y, x, y + rh}, GetSysColor(GetFocus() == h ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
        int cx = 0;
        // With no columns, a single column fills the client width and shows the item label.
        for (size_t col = 0; col < std::max<size_t>(d->columns.size(), 1); ++col) {
          const int width = d->columns.empty() ? c.right : d->columns[col].width;
          const int fmt = d->columns.empty() ? 0 : d->columns[col].fmt;
          UINT al = (fmt & LVCFMT_RIGHT) ? DT_RIGHT : (fmt & LVCFMT_CENTER) ? DT_CENTER : DT_LEFT;
          DrawTextIn(dc, LvText(h, d, k, static_cast<int>(col)), RECT{cx + 4, y, cx + width - 4, y + rh},
                     DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX | al,
                     GetSysColor(sel && GetFocus() == h ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT), font);
          // Gridlines are a 1 px line in button-face colour on each column's right edge and along
          // each row's bottom.
          if (d->exStyle & LVS_EX_GRIDLINES) FillSolid(dc, RECT{cx + width - 1, y, cx + width, y + rh}, GetSysColor(COLOR_BTNFACE));
          cx += width;
        }
        if (d->exStyle & LVS_EX_GRIDLINES) FillSolid(dc, RECT{0, y + rh - 1, cx, y + rh}, GetSysColor(COLOR_BTNFACE));
      }
      EndPaint(h, &ps);
      return 0;
    }
  }
  return DefWindowProc(h, msg, wp, lp);
}

// The header class has no behaviour of its own; every message gets default handling.
LRESULT HeaderProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProc(h, msg, wp, lp); }

// ---- Tab control ----

struct TabItem {
  std::string text;
  LPARAM param = 0;
  // -1 means no image.
  int image = -1;
};
struct TabData : ControlData {
  std::vector<TabItem> items;
  // Index of the selected tab, or -1 when none.
  int cur = -1;
  HIMAGELIST images = nullptr;
};

static std::vector<RECT> TabRects(HWND h, TabData* d) {
  std::vector<RECT> out;
  const int th = FontHeight(WindowFont(h)) + 8;
  // Tabs form one row starting at x 2, each as wide as its text plus 12 px and as tall as the font
  // plus 8; widths 30 and 40 give tabs at 2-44 and 44-96.
  int x = 2;
  for (const TabItem& t : d->items) {
    const int wdt = TextWidth(WindowFont(h), t.text) + 12;
    out.push_back(RECT{x, 2, x + wdt, 2 + th});
    x += wdt;
  }
  return out;
}

// Used for user-driven changes: out-of-range or current indexes are ignored, and a nonzero reply
// to TCN_SELCHANGING vetoes, unlike TCM_SETCURSEL, which sends nothing.
static void TabUserSelect(HWND h, TabData* d, int i) {
  if (i < 0 || i >= static_cast<int>(d->items.size()) || i == d->cur) return;
  NMHDR nm{};
  if (NotifyParent(h, TCN_SELCHANGING, &nm)) return;
  if (!(d = Data<TabData>(h))) return;
  d->cur = i;
  InvalidateRect(h, nullptr, TRUE);
  NotifyParent(h, TCN_SELCHANGE, &nm);
}

LRESULT TabProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = W(h);
  if (!w) return 0;
  TabData* d = Data<TabData>(h);
  const int n = static_cast<int>(d->items.size());
  const int i = static_cast<int>(static_cast<LONG_PTR>(wp));
  switch (msg) {
    case TCM_INSERTITEM: {
      const TCITEM* t = reinterpret_cast<const TCITEM*>(lp);
      if (!t || i < 0) return -1;
      TabItem item;
      if ((t->mask & TCIF_TEXT) && t->pszText) item.text = t->pszText;
      if (t->mask & TCIF_PARAM) item.param = t->lParam;
      if (t->mask & TCIF_IMAGE) item.image = t->iImage;
      // Indexes past the end append.
      const int at = std::min(i, n);
      d->items.insert(d->items.begin() + at, item);
      // The first tab added to a control with none selected becomes current; inserting at or
      // before the current tab shifts it right so it stays on the same tab.
      if (d->cur < 0) d->cur = 0;
      else if (d->cur >= at && n > 0) ++d->cur;
      InvalidateRect(h, nullptr, TRUE);
      return at;
    }
    case TCM_DELETEITEM:
      if (i < 0 || i >= n) return FALSE;
      d->items.erase(d->items.begin() + i);
      // Deleting the current tab leaves no tab selected; deleting one before it shifts the index
      // down.
      if (d->cur == i) d->cur = -1;
      else if (d->cur > i) --d->cur;
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    case TCM_DELETEALLITEMS: d->items.clear(); d->cur = -1; InvalidateRect(h, nullptr, TRUE); return TRUE;
    case TCM_GETITEMCOUNT: return n;
    case TCM_GETCURSEL: return d->cur;
    case TCM_SETCURSEL: {
      int old = d->cur;
      // An out-of-range index clears the selection and returns -1; no notifications are sent.
      if (i < 0 || i >= n) {
        d->cur = -1;
        InvalidateRect(h, nullptr, TRUE);
        return -1;
      }
      d->cur = i;
      InvalidateRect(h, nullptr, TRUE);
      return old;
    }
    // Focus is not tracked apart from the selection.
    case TCM_GETCURFOCUS: return d->cur;
    case TCM_SETCURFOCUS: TabUserSelect(h, d, i); return 0;
    case TCM_GETITEM: {
      TCITEM* t = reinterpret_cast<TCITEM*>(lp);
      if (!t || i < 0 || i >= n) return FALSE;
      if (t->mask & TCIF_TEXT) CopyText(d->items[static_cast<size_t>(i)].text, t->pszText, t->cchTextMax);
      if (t->mask & TCIF_PARAM) t->lParam = d->items[static_cast<size_t>(i)].param;
      if (t->mask & TCIF_IMAGE) t->iImage = d->items[static_cast<size_t>(i)].image;
      return TRUE;
    }
    case TCM_SETITEM: {
      const TCITEM* t = reinterpret_cast<const TCITEM*>(lp);
      if (!t || i < 0 || i >= n) return FALSE;
      if ((t->mask & TCIF_TEXT) && t->pszText) d->items[static_cast<size_t>(i)].text = t->pszText;
      if (t->mask & TCIF_PARAM) d->items[static_cast<size_t>(i)].param = t->lParam;
      if (t->mask & TCIF_IMAGE) d->items[static_cast<size_t>(i)].image = t->iImage;
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case TCM_GETITEMRECT: {
      std::vector<RECT> r = TabRects(h, d);
      // Rects are computed before the range check; out-of-range indexes and a null lp fail.
      if (i < 0 || i >= n || !lp) return FALSE;
      *reinterpret_cast<RECT*>(lp) = r[static_cast<size_t>(i)];
      return TRUE;
    }
    case TCM_HITTEST: {
      TCHITTESTINFO* ht = reinterpret_cast<TCHITTESTINFO*>(lp);
      if (!ht) return -1;
      std::vector<RECT> r = TabRects(h, d);
      for (int k = 0; k < n; ++k)
        if (PtInRect(&r[static_cast<size_t>(k)], ht->pt)) {
          ht->flags = TCHT_ONITEMLABEL;
          return k;
        }
      ht->flags = TCHT_NOWHERE;
      return -1;
    }
    case TCM_ADJUSTRECT: {
      RECT* r = reinterpret_cast<RECT*>(lp);
      if (!r) return 0;
      const int th = FontHeight(WindowFont(h)) + 10;
      // A nonzero wp grows a display rect into a window rect; zero shrinks a window rect to the
      // display area. With a 13 px font the top moves by 25 px (font + 10 for the strip, plus 2)
      // and the other sides by 4.
      if (wp) {
        r->left -= 4, r->right += 4, r->top -= th + 2, r->bottom += 4;
      } else {
        r->left += 4, r->right -= 4, r->top += th + 2, r->bottom -= 4;
      }
      return 0;
    }
    case TCM_SETIMAGELIST: { HIMAGELIST o = d->images; d->images = reinterpret_cast<HIMAGELIST>(lp); return reinterpret_cast<LRESULT>(o); }
    case TCM_GETIMAGELIST: return reinterpret_cast<LRESULT>(d->images);
    case TCM_GETROWCOUNT: return 1;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN: {
      // With TCS_FOCUSNEVER, clicks change the tab without taking focus.
      if (!(w->style & TCS_FOCUSNEVER)) SetFocus(h);
      TCHITTESTINFO ht{POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}, 0};
      int k = static_cast<int>(SendMessage(h, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&ht)));
      if ((d = Data<TabData>(h)) && k >= 0) TabUserSelect(h, d, k);
      NMHDR nm{};
      if (W(h)) NotifyParent(h, NM_CLICK, &nm);
      return 0;
    }
    case WM_KEYDOWN:
      // Left and Right step one tab; stepping past either end is ignored by TabUserSelect.
      if (wp == VK_LEFT) TabUserSelect(h, d, d->cur - 1);
      if (wp == VK_RIGHT) TabUserSelect(h, d, d->cur + 1);
      return 0;
    // Erasing is skipped because WM_PAINT fills the whole client area first.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      RECT c = ClientRectOf(*w);
      FillSolid(dc, c, GetSysColor(COLOR_BTNFACE));
      std::vector<RECT> rects = TabRects(h, d);
      const int th = FontHeight(WindowFont(h)) + 10;
      // The body starts at font + 10, just under the tabs, which end at font + 10 (top 2 plus
      // height font + 8).
      RECT body{0, th, c.right, c.bottom};
      DrawEdge(dc, &body, EDGE_RAISED, BF_RECT);
      for (int k = 0; k < n; ++k) {
        RECT r = rects[static_cast<size_t>(k)];
        // The current tab is drawn 2 px larger on each side and 1 px lower so it overlaps the
        // body's top edge.
        if (k == d->cur) InflateRect(&r, 2, 2), r.bottom += 1;
        DrawEdge(dc, &r, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT | BF_MIDDLE);
        DrawTextIn(dc, d->items[static_cast<size_t>(k)].text, r, DT_SINGLELINE | DT_CENTER | DT_VCENTER, GetSysColor(COLOR_BTNTEXT),
                   WindowFont(h));
      }
      EndPaint(h, &ps);
      return 0;
    }
  }
  return DefWindowProc(h, msg, wp, lp);
}

// ---- Image lists ----

struct ImageListObj {
  int cx = 16, cy = 16;
  UINT flags = 0;
  // Stored and returned by the colour getters, but not used in drawing.
  COLORREF bk = CLR_NONE;
  // One cx x cy ARGB32 surface per image, owned by the list and destroyed with it.
  std::vector<cairo_surface_t*> images;
  ~ImageListObj() {
    for (cairo_surface_t* s : images) cairo_surface_destroy(s);
  }
};

static HandleTable<ImageListObj>& ImageLists() {
  // Created once on first use and never deleted, so the table is not destroyed at process exit.
  static auto* t = new HandleTable<ImageListObj>(kImageListHandle);
  return *t;
}

}  // namespace uiimpl

using namespace uiimpl;

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int) {
  // Sizes outside 1 to 1024 px are refused with null; the initial and grow counts are not read.
  if (cx <= 0 || cy <= 0 || cx > 1024 || cy > 1024) return nullptr;
  auto il = std::make_unique<ImageListObj>();
  il->cx = cx;
  il->cy = cy;
  il->flags = flags;
  return static_cast<HIMAGELIST>(ImageLists().Add(std::move(il)));
}
BOOL ImageList_Destroy(HIMAGELIST h) { return ImageLists().Remove(h) ? TRUE : FALSE; }
int ImageList_GetImageCount(HIMAGELIST h) {
  ImageListObj* il = ImageLists().Get(h);
  return il ? static_cast<int>(il->images.size()) : 0;
}
BOOL ImageList_SetImageCount(HIMAGELIST h, UINT n) {
  ImageListObj* il = ImageLists().Get(h);
  if (!il) return FALSE;
  // Shrinking destroys surfaces from the end; growing appends new cx x cy surfaces, which cairo
  // creates fully transparent.
  while (il->images.size() > n) {
    cairo_surface_destroy(il->images.back());
    il->images.pop_back();
  }
  while (il->images.size() < n) il->images.push_back(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, il->cx, il->cy));
  return TRUE;
}

// Slices src left to right into tiles cx wide, one image per tile, and returns the index of the
// first added image. A 48 px strip with cx 16 gives 3 images, a 40 px strip gives 2, a 10 px strip
// gives 1 padded with transparency, and a zero-width strip adds none.
static int AddCut(ImageListObj* il, cairo_surface_t* src, COLORREF mask, bool useMask) {
  if (!src) return -1;
  const int w = cairo_image_surface_get_width(src), hgt = cairo_image_surface_get_height(src);
  const int first = static_cast<int>(il->images.size());
  // The flush is needed before cairo reads the source surface's pixels.
  cairo_surface_flush(src);
  for (int x = 0; x + il->cx <= w || (x == 0 && w > 0); x += il->cx) {
    cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, il->cx, il->cy);
    cairo_t* cr = cairo_create(img);
    cairo_set_source_surface(cr, src, -x, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    if (useMask) {
      cairo_surface_flush(img);
      unsigned char* data = cairo_image_surface_get_data(img);
      const int stride = cairo_image_surface_get_stride(img);
      // The colour key is packed as 0xRRGGBB to match the low 24 bits of a cairo ARGB32 pixel;
      // matching pixels are set to 0, fully transparent.
      const uint32_t key = (GetRValue(mask) << 16) | (GetGValue(mask) << 8) | GetBValue(mask);
      // Only rows that exist in the source are scanned.
      for (int y = 0; y < std::min(il->cy, hgt); ++y)
        for (int k = 0; k < il->cx; ++k) {
          uint32_t& px = *reinterpret_cast<uint32_t*>(data + y * stride + k * 4);
          if ((px & 0xFFFFFF) == key) px = 0;
        }
      // Marking the surface dirty tells cairo the pixels were changed directly.
      cairo_surface_mark_dirty(img);
    }
    il->images.push_back(img);
    // Stops once a tile reaches the right edge of the source.
    if (x + il->cx >= w) break;
  }
  return first;
}

// The second bitmap argument is not read.
int ImageList_Add(HIMAGELIST h, HBITMAP bmp, HBITMAP) {
  ImageListObj* il = ImageLists().Get(h);
  return il ? AddCut(il, BitmapSurface(bmp), 0, false) : -1;
}
int ImageList_AddMasked(HIMAGELIST h, HBITMAP bmp, COLORREF mask) {
  ImageListObj* il = ImageLists().Get(h);
  return il ? AddCut(il, BitmapSurface(bmp), mask, true) : -1;
}
int ImageList_ReplaceIcon(HIMAGELIST h, int i, HICON) {
  ImageListObj* il = ImageLists().Get(h);
  if (!il) return -1;
  cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, il->cx, il->cy);
  // An index out of range, including -1, appends a new surface and returns its index instead of
  // replacing one.
  if (i < 0 || i >= static_cast<int>(il->images.size())) {
    il->images.push_back(img);
    return static_cast<int>(il->images.size()) - 1;
  }
  cairo_surface_destroy(il->images[static_cast<size_t>(i)]);
  il->images[static_cast<size_t>(i)] = img;
  return i;
}
BOOL ImageList_Replace(HIMAGELIST h, int i, HBITMAP bmp, HBITMAP) {
  ImageListObj* il = ImageLists().Get(h);
  if (!il || i < 0 || i >= static_cast<int>(il->images.size())) return FALSE;
  ImageListObj tmp;
  tmp.cx = il->cx;
  tmp.cy = il->cy;
  // The bitmap is cut in a temporary list with the same tile size, and only its first tile is
  // used.
  if (AddCut(&tmp, BitmapSurface(bmp), 0, false) < 0 || tmp.images.empty()) return FALSE;
  cairo_surface_destroy(il->images[static_cast<size_t>(i)]);
  il->images[static_cast<size_t>(i)] = tmp.images.front();
  // The adopted tile is erased from tmp before tmp goes out of scope, so the temporary's
  // destructor frees only the unused tiles.
  tmp.images.erase(tmp.images.begin());
  return TRUE;
}
BOOL ImageList_Remove(HIMAGELIST h, int i) {
  ImageListObj* il = ImageLists().Get(h);
  if (!il) return FALSE;
  // -1 removes every image.
  if (i == -1) return ImageList_SetImageCount(h, 0);
  if (i < 0 || i >= static_cast<int>(il->images.size())) return FALSE;
  cairo_surface_destroy(il->images[static_cast<size_t>(i)]);
  il->images.erase(il->images.begin() + i);
  return TRUE;
}
BOOL ImageList_Draw(HIMAGELIST h, int i, HDC dc, int x, int y, UINT) {
  ImageListObj* il = ImageLists().Get(h);
  if (!il || i < 0 || i >= static_cast<int>(il->images.size())) return FALSE;
  // cairo_surface_reference adds a reference for the temporary bitmap, leaving the list's own
  // reference in place.
  HBITMAP tmp = BitmapFromSurface(cairo_surface_reference(il->images[static_cast<size_t>(i)]));
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, tmp);
  // The whole cx x cy tile is copied with SRCCOPY; the style argument is not read.
  BitBlt(dc, x, y, il->cx, il->cy, mem, 0, 0, SRCCOPY);
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(tmp);
  return TRUE;
}
BOOL ImageList_GetIconSize(HIMAGELIST h, int* cx, int* cy) {
  ImageListObj* il = ImageLists().Get(h);
  if (!il) return FALSE;
  if (cx) *cx = il->cx;
  if (cy) *cy = il->cy;
  return TRUE;
}
COLORREF ImageList_SetBkColor(HIMAGELIST h, COLORREF c) {
  ImageListObj* il = ImageLists().Get(h);
  if (!il) return CLR_NONE;
  COLORREF o = il->bk;
  il->bk = c;
  return o;
}
COLORREF ImageList_GetBkColor(HIMAGELIST h) {
  ImageListObj* il = ImageLists().Get(h);
  return il ? il->bk : CLR_NONE;
}
HIMAGELIST ImageList_LoadBitmap(HINSTANCE inst, LPCSTR name, int cx, int grow, COLORREF mask) {
  HBITMAP b = LoadBitmap(inst, name);
  if (!b) return nullptr;
  BITMAP bm{};
  GetObject(b, sizeof(bm), &bm);
  // The list's image height is the bitmap's height, and tiles are cx wide; ILC_MASK is set only
  // when a colour key is given.
  HIMAGELIST il = ImageList_Create(cx, bm.bmHeight, ILC_COLOR32 | (mask != CLR_NONE ? ILC_MASK : 0), 4, grow);
  // With CLR_NONE no colour is keyed out; otherwise pixels of the mask colour become transparent.
  if (mask != CLR_NONE) ImageList_AddMasked(il, b, mask); else ImageList_Add(il, b, nullptr);
  DeleteObject(b);
  return il;
}
