// The static control: texts, frames, rectangles, etched lines, bitmaps, icons and owner-drawn statics.
#include "platform/ui/detail/controls.h"

namespace ui::detail {

namespace {

// The image slot is shared by bitmaps and icons. The control never deletes the handle; OnSetImage
// returns the previous one to the caller.
struct StaticData : ControlData {
  HANDLE image = nullptr;
};

// Draws the bitmap at its own size at the client origin, with no scaling or centring. The previous
// object is put back into the memory DC before the DC is deleted, so the bitmap is not left
// selected.
void DrawBitmapAtOrigin(HDC dc, HANDLE image) {
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, image);
  BITMAP bm{};
  GetObject(image, sizeof(bm), &bm);
  BitBlt(dc, 0, 0, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
  SelectObject(mem, old);
  DeleteDC(mem);
}

// The parent does all the drawing. It gets the control id both as wParam and in CtlID, the whole
// client rectangle as rcItem, and the paint DC.
void PaintOwnerDrawn(HWND h, Window* w, HDC dc, RECT c) {
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_STATIC;
  dis.CtlID = static_cast<UINT>(w->id);
  dis.itemAction = ODA_DRAWENTIRE;
  dis.hwndItem = h;
  dis.hDC = dc;
  dis.rcItem = c;
  SendMessage(w->parent, WM_DRAWITEM, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&dis));
}

// The DrawText format of a text static.
UINT TextFormat(DWORD style) {
  const UINT type = style & SS_TYPEMASK;
  // For example, SS_CENTER with SS_CENTERIMAGE gives DT_CENTER | DT_WORDBREAK | DT_SINGLELINE |
  // DT_VCENTER.
  UINT fmt = type == SS_CENTER ? DT_CENTER : type == SS_RIGHT ? DT_RIGHT : DT_LEFT;
  if (type == SS_LEFTNOWORDWRAP || type == SS_SIMPLE) fmt |= DT_SINGLELINE; else fmt |= DT_WORDBREAK;
  if (style & SS_NOPREFIX) fmt |= DT_NOPREFIX;
  if (style & SS_CENTERIMAGE) fmt |= DT_SINGLELINE | DT_VCENTER;
  // The ellipsis styles form a two-bit field, so each one is compared under the SS_WORDELLIPSIS
  // mask rather than tested as a single bit.
  if ((style & SS_WORDELLIPSIS) == SS_ENDELLIPSIS) fmt |= DT_END_ELLIPSIS | DT_SINGLELINE;
  if ((style & SS_WORDELLIPSIS) == SS_PATHELLIPSIS) fmt |= DT_PATH_ELLIPSIS | DT_SINGLELINE;
  return fmt;
}

void PaintRectangle(HDC dc, UINT type, RECT c) {
  const int idx[] = {COLOR_WINDOWFRAME, COLOR_BTNSHADOW, COLOR_WINDOW};
  // This relies on the six rectangle types being consecutive: black, grey and white rectangles,
  // then black, grey and white frames. The offset mod 3 picks the colour, and the <= test chooses
  // a fill or a frame. For example, SS_GRAYFRAME is offset 4, 4 % 3 = 1 gives COLOR_BTNSHADOW, and
  // the rectangle is framed.
  HBRUSH br = CreateSolidBrush(GetSysColor(idx[(type - SS_BLACKRECT) % 3]));
  if (type <= SS_WHITERECT) FillRect(dc, &c, br); else FrameRect(dc, &c, br);
  DeleteObject(br);
}

void PaintStatic(HWND h, Window* w, StaticData* d, HDC dc, HBRUSH b, COLORREF text) {
  RECT c = ClientRectOf(*w);
  const UINT type = w->style & SS_TYPEMASK;
  if (type == SS_ETCHEDHORZ) {
    // The horizontal etched line is drawn in a 2-pixel strip at the top, whatever the control's
    // height.
    RECT e{c.left, c.top, c.right, c.top + 2};
    DrawEdge(dc, &e, EDGE_ETCHED, BF_TOP);
  } else if (type == SS_ETCHEDVERT) {
    DrawEdge(dc, &c, EDGE_ETCHED, BF_LEFT);
  } else if (type == SS_ETCHEDFRAME) {
    DrawEdge(dc, &c, EDGE_ETCHED, BF_RECT);
  } else if (type >= SS_BLACKRECT && type <= SS_WHITEFRAME) {
    PaintRectangle(dc, type, c);
  } else if (type == SS_BITMAP && d->image) {
    DrawBitmapAtOrigin(dc, d->image);
  } else if (type == SS_ICON) {
    if (d->image) DrawIcon(dc, 0, 0, static_cast<HICON>(d->image));
  } else if (type == SS_OWNERDRAW) {
    PaintOwnerDrawn(h, w, dc, c);
  } else {
    if (b) FillRect(dc, &c, b);
    DrawTextIn(dc, w->text, c, TextFormat(w->style), text, WindowFont(h));
  }
  // The sunken border is drawn last, over whatever the type painted.
  if (w->style & SS_SUNKEN) DrawEdge(dc, &c, BDR_SUNKENOUTER, BF_RECT);
}

// ---- Message handlers ----

LRESULT OnNotifyClick(HWND h, Window* w, UINT code) {
  // Clicks reach this handler only with SS_NOTIFY, because WM_NCHITTEST answers HTTRANSPARENT
  // without it.
  if (w->style & SS_NOTIFY) NotifyParentCommand(h, code);
  return 0;
}

// The caller gets the previous handle back; STM_SETIMAGE passes the image in lp and STM_SETICON
// passes it in wp.
LRESULT OnSetImage(HWND h, StaticData* d, HANDLE image) {
  HANDLE old = d->image;
  d->image = image;
  InvalidateRect(h, nullptr, TRUE);
  return reinterpret_cast<LRESULT>(old);
}

LRESULT OnPaint(HWND h, StaticData* d) {
  return PaintWith(h, [&](HDC dc) {
    HBRUSH b = nullptr;
    // The parent may set DC colours and supply a background brush. If it gives none, b stays null
    // and the text branch fills nothing.
    CtlColor(h, dc, WM_CTLCOLORSTATIC, &b);
    // The window is looked up again after the parent's colour handler has run, and painting stops
    // if it is gone.
    Window* w = W(h);
    if (!w) return;
    const COLORREF text = (w->style & WS_DISABLED) ? GetSysColor(COLOR_GRAYTEXT) : GetTextColor(dc);
    PaintStatic(h, w, d, dc, b, text);
  });
}

}  // namespace

LRESULT StaticProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = W(h);
  if (!w) return 0;
  StaticData* d = Data<StaticData>(h);
  switch (msg) {
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_NCHITTEST: return (w->style & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_LBUTTONDOWN: return OnNotifyClick(h, w, STN_CLICKED);
    case WM_LBUTTONDBLCLK: return OnNotifyClick(h, w, STN_DBLCLK);
    case STM_SETIMAGE: return OnSetImage(h, d, reinterpret_cast<HANDLE>(lp));
    case STM_SETICON: return OnSetImage(h, d, reinterpret_cast<HANDLE>(wp));
    case STM_GETIMAGE:
    case STM_GETICON: return reinterpret_cast<LRESULT>(d->image);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return OnPaint(h, d);
  }
  return DefWindowProc(h, msg, wp, lp);
}

}  // namespace ui::detail
