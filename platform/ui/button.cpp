// The button control: push buttons, check boxes, radio buttons, group boxes and owner-drawn buttons.
#include <algorithm>

#include "platform/ui/detail/controls.h"

namespace ui::detail {

namespace {

struct ButtonData : ControlData {
  UINT check = 0;
  bool pushed = false;
  bool focused = false;
  HANDLE image = nullptr;
};

UINT BType(Window* w) { return w->style & BS_TYPEMASK; }
bool IsPush(UINT type) { return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON; }

// Unchecks the other auto radio buttons of the group `h` belongs to.
void UncheckRadioGroup(HWND h, HWND parent) {
  Window* p = W(parent);
  if (!p) return;
  auto& kids = p->children;
  auto pos = std::find(kids.begin(), kids.end(), h);
  if (pos == kids.end()) return;
  size_t i = static_cast<size_t>(pos - kids.begin()), s = i, e = i + 1;
  while (s > 0 && !(W(kids[s])->style & WS_GROUP)) --s;
  while (e < kids.size() && !(W(kids[e])->style & WS_GROUP)) ++e;
  for (size_t k = s; k < e; ++k) {
    if (kids[k] == h) continue;
    Window* o = W(kids[k]);
    if (o && IsClass(kids[k], "Button") && BType(o) == BS_AUTORADIOBUTTON) {
      Data<ButtonData>(kids[k])->check = 0;
      InvalidateRect(kids[k], nullptr, TRUE);
    }
  }
}

void ButtonClicked(HWND h) {
  Window* w = W(h);
  if (!w) return;
  ButtonData* d = Data<ButtonData>(h);
  switch (BType(w)) {
    case BS_AUTOCHECKBOX: d->check = d->check ? 0 : 1; break;
    case BS_AUTO3STATE: d->check = (d->check + 1) % 3; break;
    case BS_AUTORADIOBUTTON:
      d->check = 1;
      UncheckRadioGroup(h, w->parent);
      break;
  }
  InvalidateRect(h, nullptr, TRUE);
  NotifyParentCommand(h, BN_CLICKED);
}

// ---- Painting ----

void PaintOwnerDrawn(HWND h, Window* w, ButtonData* d, HDC dc, RECT r) {
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = static_cast<UINT>(w->id);
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = (d->pushed ? ODS_SELECTED : 0) | ((w->style & WS_DISABLED) ? ODS_DISABLED : 0) | (GetFocus() == h ? ODS_FOCUS : 0);
  dis.hwndItem = h;
  dis.hDC = dc;
  dis.rcItem = r;
  if (w->parent) SendMessage(w->parent, WM_DRAWITEM, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&dis));
}

void PaintGroupBox(HWND h, Window* w, HDC dc, RECT r, COLORREF text) {
  HFONT font = WindowFont(h);
  const int th = FontHeight(font);
  RECT frame{r.left, r.top + th / 2, r.right, r.bottom};
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  if (w->text.empty()) return;
  const int tw = TextWidth(font, w->text) + 4;
  RECT tr{r.left + 8, r.top, r.left + 8 + tw, r.top + th};
  FillSolid(dc, tr, GetSysColor(COLOR_BTNFACE));
  DrawTextIn(dc, w->text, RECT{tr.left + 2, tr.top, tr.right, tr.bottom}, DT_SINGLELINE | DT_LEFT, text, font);
}

void DrawCentredBitmap(HDC dc, HANDLE image, RECT r) {
  BITMAP bm{};
  GetObject(image, sizeof(bm), &bm);
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, image);
  BitBlt(dc, (r.right - bm.bmWidth) / 2, (r.bottom - bm.bmHeight) / 2, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
  SelectObject(mem, old);
  DeleteDC(mem);
}

void PaintPushButton(HWND h, Window* w, ButtonData* d, HDC dc, RECT r, COLORREF text) {
  const bool disabled = (w->style & WS_DISABLED) != 0;
  RECT b = r;
  if (BType(w) == BS_DEFPUSHBUTTON) {
    HBRUSH fr = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
    FrameRect(dc, &b, fr);
    DeleteObject(fr);
    InflateRect(&b, -1, -1);
  }
  DrawFrameControl(dc, &b, DFC_BUTTON, DFCS_BUTTONPUSH | ((d->pushed || d->check) ? DFCS_PUSHED : 0) | (disabled ? DFCS_INACTIVE : 0));
  if (d->image && (w->style & BS_BITMAP)) {
    DrawCentredBitmap(dc, d->image, r);
  } else {
    RECT tr = r;
    if (d->pushed) OffsetRect(&tr, 1, 1);
    DrawTextIn(dc, w->text, tr, DT_SINGLELINE | DT_CENTER | DT_VCENTER, text, WindowFont(h));
  }
  if (GetFocus() == h) {
    RECT f = r;
    InflateRect(&f, -4, -4);
    DrawFocusRect(dc, &f);
  }
}

// Check boxes and radio buttons.
void PaintCheckBox(HWND h, Window* w, ButtonData* d, HDC dc, RECT r, COLORREF text) {
  const UINT type = BType(w);
  const bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
  const bool left = (w->style & BS_LEFTTEXT) != 0;
  RECT box{left ? r.right - 13 : r.left, r.top, left ? r.right : r.left + 13, r.bottom};
  UINT st = (radio ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK) | (d->check ? DFCS_CHECKED : 0) |
            ((w->style & WS_DISABLED) ? DFCS_INACTIVE : 0) | (d->pushed ? DFCS_PUSHED : 0);
  DrawFrameControl(dc, &box, DFC_BUTTON, st);
  RECT tr{left ? r.left : r.left + 17, r.top, left ? r.right - 17 : r.right, r.bottom};
  HFONT font = WindowFont(h);
  if (w->style & BS_MULTILINE) {
    // The text wrapped at the right edge, its lines centred as a block.
    RECT need = tr;
    HGDIOBJ old = SelectObject(dc, font);
    DrawText(dc, w->text.c_str(), static_cast<int>(w->text.size()), &need, DT_WORDBREAK | DT_LEFT | DT_CALCRECT);
    SelectObject(dc, old);
    tr.top += std::max(0L, static_cast<long>((tr.bottom - tr.top) - (need.bottom - need.top)) / 2);
    DrawTextIn(dc, w->text, tr, DT_WORDBREAK | DT_LEFT, text, font);
    return;
  }
  DrawTextIn(dc, w->text, tr, DT_SINGLELINE | DT_VCENTER | DT_LEFT, text, font);
}

void PaintButton(HWND h, HDC dc) {
  Window* w = W(h);
  ButtonData* d = Data<ButtonData>(h);
  RECT r = ClientRectOf(*w);
  const UINT type = BType(w);
  if (type == BS_OWNERDRAW) return PaintOwnerDrawn(h, w, d, dc, r);
  const COLORREF text = GetSysColor((w->style & WS_DISABLED) ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
  if (type == BS_GROUPBOX) return PaintGroupBox(h, w, dc, r, text);
  if (IsPush(type) || (w->style & BS_PUSHLIKE)) return PaintPushButton(h, w, d, dc, r, text);
  PaintCheckBox(h, w, d, dc, r, text);
}

// ---- Message handlers ----

LRESULT OnGetDlgCode(UINT type) {
  if (type == BS_GROUPBOX) return DLGC_STATIC;
  if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
  if (type == BS_PUSHBUTTON || type == BS_OWNERDRAW) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
  if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) return DLGC_BUTTON | DLGC_RADIOBUTTON;
  return DLGC_BUTTON;
}

LRESULT OnButtonDown(HWND h, UINT type) {
  if (type == BS_GROUPBOX) return 0;
  SetFocus(h);
  SetCapture(h);
  if (ButtonData* d = Data<ButtonData>(h)) d->pushed = true;
  InvalidateRect(h, nullptr, TRUE);
  return 0;
}

LRESULT OnButtonUp(HWND h, Window* w, ButtonData* d, LPARAM lp) {
  if (!d->pushed) return 0;
  d->pushed = false;
  if (GetCapture() == h) ReleaseCapture();
  InvalidateRect(h, nullptr, TRUE);
  RECT c = ClientRectOf(*w);
  POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  if (PtInRect(&c, p)) ButtonClicked(h);
  return 0;
}

LRESULT OnCaptureChanged(HWND h, ButtonData* d) {
  if (d->pushed) {
    d->pushed = false;
    InvalidateRect(h, nullptr, TRUE);
  }
  return 0;
}

LRESULT OnKeyDown(HWND h, ButtonData* d, WPARAM wp) {
  if (wp == VK_SPACE) {
    d->pushed = true;
    InvalidateRect(h, nullptr, TRUE);
  }
  return 0;
}

LRESULT OnKeyUp(HWND h, ButtonData* d, WPARAM wp) {
  if (wp == VK_SPACE && d->pushed) {
    d->pushed = false;
    ButtonClicked(h);
  }
  return 0;
}

LRESULT OnClick(HWND h) {
  if (IsWindowEnabled(h)) ButtonClicked(h);
  return 0;
}

LRESULT OnSetCheck(HWND h, ButtonData* d, UINT type, WPARAM wp) {
  if (!IsPush(type)) {
    d->check = static_cast<UINT>(wp) & 3;
    InvalidateRect(h, nullptr, TRUE);
  }
  return 0;
}

LRESULT OnGetState(HWND h, ButtonData* d) { return d->check | (d->pushed ? BST_PUSHED : 0) | (GetFocus() == h ? BST_FOCUS : 0); }

LRESULT OnSetState(HWND h, ButtonData* d, WPARAM wp) {
  d->pushed = wp != 0;
  InvalidateRect(h, nullptr, TRUE);
  return 0;
}

LRESULT OnSetStyle(HWND h, Window* w, WPARAM wp, LPARAM lp) {
  w->style = (w->style & ~BS_TYPEMASK) | (static_cast<DWORD>(wp) & BS_TYPEMASK);
  if (lp) InvalidateRect(h, nullptr, TRUE);
  return 0;
}

LRESULT OnSetImage(HWND h, ButtonData* d, LPARAM lp) {
  HANDLE old = d->image;
  d->image = reinterpret_cast<HANDLE>(lp);
  InvalidateRect(h, nullptr, TRUE);
  return reinterpret_cast<LRESULT>(old);
}

LRESULT OnSetFocus(HWND h, Window* w) {
  InvalidateRect(h, nullptr, TRUE);
  if (w->style & BS_NOTIFY) NotifyParentCommand(h, BN_SETFOCUS);
  return 0;
}

LRESULT OnKillFocus(HWND h, Window* w, ButtonData* d) {
  if (d->pushed) d->pushed = false;
  InvalidateRect(h, nullptr, TRUE);
  if (w->style & BS_NOTIFY) NotifyParentCommand(h, BN_KILLFOCUS);
  return 0;
}

LRESULT OnPaint(HWND h, UINT type) {
  return PaintWith(h, [&](HDC dc) {
    if (!IsPush(type) && type != BS_OWNERDRAW) {
      HBRUSH b = nullptr;
      CtlColor(h, dc, WM_CTLCOLORBTN, &b);
      RECT c = ClientRectOf(*W(h));
      if (b) FillRect(dc, &c, b);
    }
    if (W(h)) PaintButton(h, dc);
  });
}

}  // namespace

LRESULT ButtonProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = W(h);
  if (!w) return 0;
  ButtonData* d = Data<ButtonData>(h);
  const UINT type = BType(w);
  switch (msg) {
    case WM_GETDLGCODE: return OnGetDlgCode(type);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return OnButtonDown(h, type);
    case WM_LBUTTONUP: return OnButtonUp(h, w, d, lp);
    case WM_CAPTURECHANGED: return OnCaptureChanged(h, d);
    case WM_KEYDOWN: return OnKeyDown(h, d, wp);
    case WM_KEYUP: return OnKeyUp(h, d, wp);
    case WM_CHAR: return 0;
    case BM_CLICK: return OnClick(h);
    case BM_GETCHECK: return d->check;
    case BM_SETCHECK: return OnSetCheck(h, d, type, wp);
    case BM_GETSTATE: return OnGetState(h, d);
    case BM_SETSTATE: return OnSetState(h, d, wp);
    case BM_SETSTYLE: return OnSetStyle(h, w, wp, lp);
    case BM_SETIMAGE: return OnSetImage(h, d, lp);
    case BM_GETIMAGE: return reinterpret_cast<LRESULT>(d->image);
    case WM_SETFOCUS: return OnSetFocus(h, w);
    case WM_KILLFOCUS: return OnKillFocus(h, w, d);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return OnPaint(h, type);
  }
  return DefWindowProc(h, msg, wp, lp);
}

}  // namespace ui::detail
