// The combo box control: simple, drop-down and drop-down list kinds over the shared item list, with an
// edit child for the kinds that have one.
#include <algorithm>
#include <cstring>

#include "platform/ui/detail/controls.h"

namespace ui::detail {

namespace {

struct ComboData : ListData {
  HWND edit = nullptr;
  bool dropped = false;
  int limit = 0;
};

UINT ComboType(Window* w) { return w->style & 3; }
bool HasCur(ComboData* d) { return d->cur >= 0 && d->cur < static_cast<int>(d->items.size()); }
const std::string& CurText(ComboData* d) { return d->items[static_cast<size_t>(d->cur)].text; }

void SyncEdit(ComboData* d) {
  if (d->edit && W(d->edit) && HasCur(d)) SetWindowText(d->edit, CurText(d).c_str());
}

void UserSelect(HWND h, ComboData* d, int i) {
  if (i < 0 || i >= static_cast<int>(d->items.size()) || i == d->cur) return;
  d->cur = i;
  for (size_t k = 0; k < d->items.size(); ++k) d->items[k].selected = static_cast<int>(k) == i;
  SyncEdit(d);
  InvalidateRect(h, nullptr, TRUE);
  NotifyParentCommand(h, CBN_SELCHANGE);
}

// The edit child: forwards arrow keys to the combo box and reports its changes as the combo box's.
LRESULT EditSubclass(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  HWND combo = GetParent(h);
  if (msg == WM_KEYDOWN && (wp == VK_UP || wp == VK_DOWN) && combo) return SendMessage(combo, msg, wp, lp);
  // Focus leaving the combo box altogether closes its list.
  if (msg == WM_KILLFOCUS && combo && reinterpret_cast<HWND>(wp) != combo && SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0))
    SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
  return EditProc(h, msg, wp, lp);
}

int FieldHeight(HWND h, RECT c) { return std::min<int>(c.bottom, FontHeight(WindowFont(h)) + 6); }

// ---- Message handlers ----

LRESULT OnCreate(HWND h, Window* w, ComboData* d) {
  if (ComboType(w) == CBS_DROPDOWNLIST) return 0;
  RECT c = ClientRectOf(*w);
  d->edit = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 1, 1, c.right - 18, FieldHeight(h, c) - 2, h,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_COMBO_EDIT)), nullptr, nullptr);
  if (Window* e = W(d->edit)) e->proc = EditSubclass;
  return 0;
}

// A combo box message carried out as the list box message `lb`.
LRESULT OnMapped(HWND h, Window* w, ComboData* d, UINT lb, WPARAM wp, LPARAM lp) {
  LRESULT r = ListMessage(h, d, lb, wp, lp, (w->style & CBS_SORT) != 0, false);
  InvalidateRect(h, nullptr, TRUE);
  return r;
}

LRESULT OnResetContent(HWND h, Window* w, ComboData* d) {
  LRESULT r = OnMapped(h, w, d, LB_RESETCONTENT, 0, 0);
  if (d->edit) SetWindowText(d->edit, "");
  return r;
}

LRESULT OnSetCurSel(HWND h, Window* w, ComboData* d, WPARAM wp, LPARAM lp) {
  LRESULT r = OnMapped(h, w, d, LB_SETCURSEL, wp, lp);
  if (d->edit) SetWindowText(d->edit, d->cur >= 0 ? CurText(d).c_str() : "");
  return r;
}

LRESULT OnSelectString(HWND h, Window* w, ComboData* d, WPARAM wp, LPARAM lp) {
  LRESULT r = OnMapped(h, w, d, LB_SELECTSTRING, wp, lp);
  SyncEdit(d);
  return r;
}

LRESULT OnLimitText(ComboData* d, WPARAM wp) {
  d->limit = static_cast<int>(wp);
  if (d->edit) SendMessage(d->edit, EM_LIMITTEXT, wp, 0);
  return TRUE;
}

LRESULT OnSetEditSel(ComboData* d, LPARAM lp) {
  if (!d->edit) return CB_ERR;
  SendMessage(d->edit, EM_SETSEL, LOWORD(lp), static_cast<SHORT>(HIWORD(lp)));
  return TRUE;
}

LRESULT OnShowDropDown(HWND h, ComboData* d, WPARAM wp) {
  if ((wp != 0) != d->dropped) {
    d->dropped = wp != 0;
    NotifyParentCommand(h, d->dropped ? CBN_DROPDOWN : CBN_CLOSEUP);
  }
  return TRUE;
}

LRESULT OnGetDroppedControlRect(HWND h, LPARAM lp) {
  if (lp) GetWindowRect(h, reinterpret_cast<RECT*>(lp));
  return TRUE;
}

// Without an edit child the text chooses the item that equals it.
LRESULT OnSetText(HWND h, ComboData* d, WPARAM wp, LPARAM lp) {
  if (d->edit) return SendMessage(d->edit, WM_SETTEXT, wp, lp);
  int k = ListFind(d->items, -1, reinterpret_cast<const char*>(lp), true);
  if (k < 0) return CB_ERR;
  d->cur = k;
  InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

LRESULT OnGetText(ComboData* d, UINT msg, WPARAM wp, LPARAM lp) {
  if (d->edit) return SendMessage(d->edit, msg, wp, lp);
  const std::string t = HasCur(d) ? CurText(d) : "";
  if (msg == WM_GETTEXTLENGTH) return static_cast<LRESULT>(t.size());
  char* buf = reinterpret_cast<char*>(lp);
  if (!buf || wp == 0) return 0;
  size_t n = std::min(t.size(), static_cast<size_t>(wp) - 1);
  memcpy(buf, t.data(), n);
  buf[n] = 0;
  return static_cast<LRESULT>(n);
}

LRESULT OnSetFont(HWND h, ComboData* d, WPARAM wp, LPARAM lp) {
  if (d->edit) SendMessage(d->edit, WM_SETFONT, wp, lp);
  return DefWindowProc(h, WM_SETFONT, wp, lp);
}

// Notifications of the edit child become the combo box's own.
LRESULT OnCommand(HWND h, ComboData* d, WPARAM wp, LPARAM lp) {
  if (reinterpret_cast<HWND>(lp) != d->edit || !d->edit) return 0;
  if (HIWORD(wp) == EN_CHANGE) NotifyParentCommand(h, CBN_EDITCHANGE);
  else if (HIWORD(wp) == EN_UPDATE) NotifyParentCommand(h, CBN_EDITUPDATE);
  else if (HIWORD(wp) == EN_SETFOCUS) NotifyParentCommand(h, CBN_SETFOCUS);
  else if (HIWORD(wp) == EN_KILLFOCUS) NotifyParentCommand(h, CBN_KILLFOCUS);
  return 0;
}

LRESULT OnSetFocus(HWND h, ComboData* d) {
  if (d->edit && W(d->edit)) {
    SetFocus(d->edit);
    SendMessage(d->edit, EM_SETSEL, 0, -1);
  } else {
    NotifyParentCommand(h, CBN_SETFOCUS);
  }
  InvalidateRect(h, nullptr, TRUE);
  return 0;
}

LRESULT OnKillFocus(HWND h, ComboData* d, WPARAM wp) {
  if (d->edit && reinterpret_cast<HWND>(wp) == d->edit) return 0;  // the focus moves into its edit child
  if (d->dropped) SendMessage(h, CB_SHOWDROPDOWN, FALSE, 0);
  if (!d->edit) NotifyParentCommand(h, CBN_KILLFOCUS);
  InvalidateRect(h, nullptr, TRUE);
  return 0;
}

// On the desktop the list drops as a popup of its own, over whatever lies below the box; the item chosen
// there becomes the selection. False when no desktop runs.
bool DropOnDesktop(HWND h) {
  ui::Desktop* desk = S().desktop;
  if (!desk) return false;
  NotifyParentCommand(h, CBN_DROPDOWN);  // the parent may fill the list now
  ComboData* d = Data<ComboData>(h);
  if (!d || !W(h)) return true;
  HMENU menu = CreatePopupMenu();
  for (size_t k = 0; k < d->items.size(); ++k) {
    std::string label;
    for (char c : d->items[k].text) label += c == '&' ? std::string("&&") : std::string(1, c);
    AppendMenu(menu, MF_STRING | (static_cast<int>(k) == d->cur ? MF_CHECKED : 0), static_cast<UINT_PTR>(k + 1),
               label.c_str());
  }
  RECT r;
  GetWindowRect(h, &r);
  const UINT chosen = desk->TrackMenu(menu, r.left, r.top + FieldHeight(h, ClientRectOf(*W(h))), h);
  DestroyMenu(menu);
  if (!W(h)) return true;
  if (chosen && (d = Data<ComboData>(h))) UserSelect(h, d, static_cast<int>(chosen) - 1);
  if (W(h)) NotifyParentCommand(h, CBN_CLOSEUP);
  return true;
}

LRESULT OnButtonDown(HWND h, ComboData* d) {
  if (!d->edit) SetFocus(h);
  if (DropOnDesktop(h)) return 0;
  SendMessage(h, CB_SHOWDROPDOWN, !d->dropped, 0);
  return 0;
}

LRESULT OnKeyDown(HWND h, ComboData* d, WPARAM wp) {
  const int n = static_cast<int>(d->items.size());
  if (wp == VK_DOWN && n) UserSelect(h, d, std::min(n - 1, d->cur + 1));
  else if (wp == VK_UP && n) UserSelect(h, d, std::max(0, d->cur - 1));
  else if (wp == VK_F4 && !DropOnDesktop(h)) SendMessage(h, CB_SHOWDROPDOWN, !d->dropped, 0);
  return 0;
}

// Typing goes to the edit child; without one, a character chooses the next item it begins.
LRESULT OnChar(HWND h, ComboData* d, WPARAM wp, LPARAM lp) {
  if (d->edit && W(d->edit)) return SendMessage(d->edit, WM_CHAR, wp, lp);
  if (!d->edit && wp >= 32) {
    char s[2] = {static_cast<char>(wp), 0};
    int k = ListFind(d->items, d->cur, s, false);
    if (k >= 0) UserSelect(h, d, k);
  }
  return 0;
}

void PaintCombo(HWND h, Window* w, ComboData* d, HDC dc) {
  RECT c = ClientRectOf(*w);
  RECT field{c.left, c.top, c.right, c.top + FieldHeight(h, c)};
  FillSolid(dc, field, GetSysColor((w->style & WS_DISABLED) ? COLOR_BTNFACE : COLOR_WINDOW));
  DrawEdge(dc, &field, EDGE_SUNKEN, BF_RECT);
  RECT btn{field.right - 18, field.top + 2, field.right - 2, field.bottom - 2};
  DrawFrameControl(dc, &btn, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | (d->dropped ? DFCS_PUSHED : 0));
  if (!d->edit && HasCur(d)) {
    RECT tr{field.left + 4, field.top, btn.left - 2, field.bottom};
    const bool focus = GetFocus() == h;
    if (focus) FillSolid(dc, RECT{tr.left - 1, tr.top + 3, tr.right, tr.bottom - 3}, GetSysColor(COLOR_HIGHLIGHT));
    DrawTextIn(dc, CurText(d), tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX,
               GetSysColor(focus ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT), WindowFont(h));
  }
  if (d->dropped || ComboType(w) == CBS_SIMPLE) {
    RECT list{c.left, field.bottom, c.right, c.bottom};
    FillSolid(dc, list, GetSysColor(COLOR_WINDOW));
    HBRUSH fr = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
    FrameRect(dc, &list, fr);
    DeleteObject(fr);
    InflateRect(&list, -1, -1);
    PaintList(h, dc, d, list, false);
  }
}

LRESULT OnPaint(HWND h, ComboData* d) {
  return PaintWith(h, [&](HDC dc) {
    if (Window* w = W(h)) PaintCombo(h, w, d, dc);
  });
}

}  // namespace

LRESULT ComboBoxProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = W(h);
  if (!w) return 0;
  ComboData* d = Data<ComboData>(h);
  switch (msg) {
    case WM_CREATE: return OnCreate(h, w, d);
    case CB_ADDSTRING: return OnMapped(h, w, d, LB_ADDSTRING, wp, lp);
    case CB_INSERTSTRING: return OnMapped(h, w, d, LB_INSERTSTRING, wp, lp);
    case CB_DELETESTRING: return OnMapped(h, w, d, LB_DELETESTRING, wp, lp);
    case CB_RESETCONTENT: return OnResetContent(h, w, d);
    case CB_GETCOUNT: return OnMapped(h, w, d, LB_GETCOUNT, wp, lp);
    case CB_GETCURSEL: return d->cur;
    case CB_SETCURSEL: return OnSetCurSel(h, w, d, wp, lp);
    case CB_GETLBTEXT: return OnMapped(h, w, d, LB_GETTEXT, wp, lp);
    case CB_GETLBTEXTLEN: return OnMapped(h, w, d, LB_GETTEXTLEN, wp, lp);
    case CB_GETITEMDATA: return OnMapped(h, w, d, LB_GETITEMDATA, wp, lp);
    case CB_SETITEMDATA: return OnMapped(h, w, d, LB_SETITEMDATA, wp, lp);
    case CB_FINDSTRING: return OnMapped(h, w, d, LB_FINDSTRING, wp, lp);
    case CB_FINDSTRINGEXACT: return OnMapped(h, w, d, LB_FINDSTRINGEXACT, wp, lp);
    case CB_SELECTSTRING: return OnSelectString(h, w, d, wp, lp);
    case CB_GETITEMHEIGHT: return FontHeight(WindowFont(h)) + 2;
    case CB_SETITEMHEIGHT: return 0;
    case CB_LIMITTEXT: return OnLimitText(d, wp);
    case CB_SETEDITSEL: return OnSetEditSel(d, lp);
    case CB_GETEDITSEL: return d->edit ? SendMessage(d->edit, EM_GETSEL, wp, lp) : CB_ERR;
    case CB_SHOWDROPDOWN: return OnShowDropDown(h, d, wp);
    case CB_GETDROPPEDSTATE: return d->dropped;
    case CB_GETDROPPEDCONTROLRECT: return OnGetDroppedControlRect(h, lp);
    case CB_GETDROPPEDWIDTH:
    case CB_SETDROPPEDWIDTH: return ClientRectOf(*w).right;
    case WM_SETTEXT: return OnSetText(h, d, wp, lp);
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: return OnGetText(d, msg, wp, lp);
    case WM_SETFONT: return OnSetFont(h, d, wp, lp);
    case WM_COMMAND: return OnCommand(h, d, wp, lp);
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS: return OnSetFocus(h, d);
    case WM_KILLFOCUS: return OnKillFocus(h, d, wp);
    case WM_LBUTTONDOWN: return OnButtonDown(h, d);
    case WM_KEYDOWN: return OnKeyDown(h, d, wp);
    case WM_CHAR: return OnChar(h, d, wp, lp);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return OnPaint(h, d);
  }
  return DefWindowProc(h, msg, wp, lp);
}

}  // namespace ui::detail
