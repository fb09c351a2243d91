// The paint cycle's device contexts and rendering windows to pictures: a rendering session paints a window
// with its visible children, frames, captions and scroll bars into one cairo surface and records every
// primitive.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "platform/ui/detail/gdi.h"
#include "platform/win/codepage.h"

namespace ui::detail {

// Holds the state of one RenderWindowAtScale call: the root window being rendered, its window
// origin on screen (subtracted from screen positions to get surface positions), the context on the
// shared surface, where drawn primitives are appended, and, for each window PaintTree is painting,
// the client DC it made, so BeginPaint inside that window's WM_PAINT hands back the same DC.
struct RenderSession {
  HWND root = nullptr;
  POINT rootOrigin{0, 0};
  cairo_t* cr = nullptr;
  std::vector<ui::Primitive>* record = nullptr;
  std::map<HWND, HDC> paintDCs;
};

// Non-null only while RenderWindowAtScale runs; it saves the previous value and puts it back, so a
// render started during another one restores the outer session afterwards.
static RenderSession* g_session = nullptr;

// Walks up from h through child windows only: true when the walk reaches the session root, false
// when it meets a top-level window that is not the root or a handle that no longer names a window.
static bool InSession(HWND h) {
  if (!g_session) return false;
  for (Window* w = W(h); w; w = W(h)) {
    if (h == g_session->root) return true;
    if (!(w->style & WS_CHILD)) return false;
    h = w->parent;
  }
  return false;
}

// A DC on the session surface for a window's client area (or whole window).
static HDC SessionDC(HWND h, bool whole) {
  // Builds a DC that draws on the session surface with stock pen, brush and font. Its origin is
  // the window or client origin relative to the root's window origin: root at screen (100,50) and
  // client origin (130,90) give origin (30,40).
  auto dc = std::make_unique<DC>();
  dc->window = h;
  dc->fromRender = true;
  DCState& st = dc->st;
  st.pen = GetStockObject(BLACK_PEN);
  st.brush = GetStockObject(WHITE_BRUSH);
  st.font = GetStockObject(SYSTEM_FONT);
  POINT o = whole ? WindowOriginOnScreen(h) : ClientOriginOnScreen(h);
  dc->origin = POINT{o.x - g_session->rootOrigin.x, o.y - g_session->rootOrigin.y};
  Window* w = W(h);
  // The size comes from the window rectangle for a whole-window DC and from the client rectangle
  // otherwise; only right and bottom are used, as width and height.
  RECT c = whole ? RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top} : ClientRectOf(*w);
  RECT b{dc->origin.x, dc->origin.y, dc->origin.x + c.right, dc->origin.y + c.bottom};
  // Clipped to every ancestor's client area.
  for (HWND p = (w->style & WS_CHILD) ? w->parent : nullptr; p && W(p); p = (W(p)->style & WS_CHILD) ? W(p)->parent : nullptr) {
    POINT po = ClientOriginOnScreen(p);
    RECT pc = ClientRectOf(*W(p));
    RECT pr{po.x - g_session->rootOrigin.x, po.y - g_session->rootOrigin.y, 0, 0};
    pr.right = pr.left + pc.right;
    pr.bottom = pr.top + pc.bottom;
    IntersectRect(&b, &b, &pr);
    // Clipping stops at the root, so ancestors above it never clip the picture even when the root
    // is itself a child.
    if (p == g_session->root) break;
  }
  dc->bounds = b;
  // A separate cairo context on the same target keeps this DC's drawing state apart from the
  // session's context.
  dc->cr = cairo_create(cairo_get_target(g_session->cr));
  dc->record = g_session->record;
  return NewDC(std::move(dc));
}

// Falls back to DEFAULT_GUI_FONT when the window is unknown, has no font, or its font handle no
// longer names an object.
HFONT WindowFont(HWND h) {
  Window* w = W(h);
  if (w && w->font && Obj(w->font)) return w->font;
  return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// The brush is made and deleted per call, so callers own nothing afterwards.
void FillSolid(HDC dc, const RECT& r, COLORREF c) {
  HBRUSH b = CreateSolidBrush(c);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

// Only the font is put back; the DC is left with the given text colour and transparent background
// mode.
void DrawTextIn(HDC dc, const std::string& text, RECT r, UINT format, COLORREF color, HFONT font) {
  HGDIOBJ old = SelectObject(dc, font);
  SetTextColor(dc, color);
  SetBkMode(dc, TRANSPARENT);
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
  SelectObject(dc, old);
}

// A handle that is not a font is measured as the default GUI font, at scale 1.0 and rounded to
// whole pixels.
int TextWidth(HFONT font, const std::string& text) {
  GdiObj* o = Obj(font);
  LOGFONT lf = o && o->type == OBJ_FONT ? o->font : DefaultGuiFont();
  return static_cast<int>(std::lround(TextWidthOf(lf, 1.0, text)));
}

int FontHeight(HFONT font) {
  GdiObj* o = Obj(font);
  LOGFONT lf = o && o->type == OBJ_FONT ? o->font : DefaultGuiFont();
  return MetricsOf(lf, 1.0).height;
}

// The parts of a scroll bar in r: its two arrow squares and its thumb (empty when it has none); the track
// between the arrows is `track` pixels long.
struct ScrollBarParts {
  RECT first{}, second{}, thumb{};
  int arrow = 0, track = 0, thumbLength = 0;
};

// Arrow squares take the bar's thickness. Example: a vertical bar 17 wide and 200 tall has
// 17-pixel arrows and a 166-pixel track; with nMin 0, nMax 99, nPage 10 and nPos 45, the thumb is
// max(8, 166*10/100) = 16 long and starts (166-16)*45/90 = 75 pixels into the track.
static ScrollBarParts PartsOf(RECT r, bool vert, const ScrollBarState& sb) {
  ScrollBarParts p;
  const int a = vert ? (r.right - r.left) : (r.bottom - r.top);
  p.arrow = a;
  p.first = vert ? RECT{r.left, r.top, r.right, r.top + a} : RECT{r.left, r.top, r.left + a, r.bottom};
  p.second = vert ? RECT{r.left, r.bottom - a, r.right, r.bottom} : RECT{r.right - a, r.top, r.right, r.bottom};
  p.track = (vert ? r.bottom - r.top : r.right - r.left) - 2 * a;
  const int range = sb.nMax - sb.nMin + 1;
  // A thumb is laid out only when the track exceeds 8 pixels, the range is positive and the bar is
  // enabled; otherwise thumb stays empty.
  if (p.track > 8 && range > 0 && sb.enabled) {
    // Without a page size the thumb is a square as long as an arrow; with one it is proportional
    // but never shorter than 8 pixels.
    int thumb = sb.nPage ? std::max(8, static_cast<int>(static_cast<long long>(p.track) * static_cast<int>(sb.nPage) / range)) : a;
    thumb = std::min(thumb, p.track);
    // The number of positions the thumb can take; a page of 0 counts as 1. The 64-bit products
    // keep large tracks times large ranges from overflowing.
    const int span = range - std::max<int>(static_cast<int>(sb.nPage), 1);
    const int pos = span > 0 ? static_cast<int>(static_cast<long long>(p.track - thumb) * (sb.nPos - sb.nMin) / span) : 0;
    p.thumb = vert ? RECT{r.left, r.top + a + pos, r.right, r.top + a + pos + thumb}
                   : RECT{r.left + a + pos, r.top, r.left + a + pos + thumb, r.bottom};
    p.thumbLength = thumb;
  }
  return p;
}

// The whole bar is filled first, then both arrows (shown inactive when disabled) and, if there is
// one, a raised thumb on top.
static void DrawScrollBar(HDC dc, RECT r, bool vert, const ScrollBarState& sb) {
  FillSolid(dc, r, GetSysColor(COLOR_SCROLLBAR));
  ScrollBarParts p = PartsOf(r, vert, sb);
  const UINT dis = sb.enabled ? 0 : DFCS_INACTIVE;
  DrawFrameControl(dc, &p.first, DFC_SCROLL, (vert ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | dis);
  DrawFrameControl(dc, &p.second, DFC_SCROLL, (vert ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | dis);
  if (!IsRectEmpty(&p.thumb)) DrawEdge(dc, &p.thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

// A window's own scroll bar in its window coordinates.
static RECT NonClientBarRect(const Window& w, bool vert) {
  RECT in = NonClientInsets(w);
  const int cw = w.rect.right - w.rect.left, ch = w.rect.bottom - w.rect.top;
  return vert ? RECT{cw - in.right, in.top, cw - in.right + 17, ch - in.bottom}
              : RECT{in.left, ch - in.bottom, cw - in.right, ch - in.bottom + 17};
}

void DrawScrollBarsNonClient(HWND h, HDC dc) {
  Window* w = W(h);
  if (!w) return;
  if (w->style & WS_VSCROLL) DrawScrollBar(dc, NonClientBarRect(*w, true), true, w->vscroll);
  if (w->style & WS_HSCROLL) DrawScrollBar(dc, NonClientBarRect(*w, false), false, w->hscroll);
}

// A press on a window's own scroll bar: an arrow scrolls a line, the track a page, the thumb follows the mouse
// (SB_THUMBTRACK) until the button comes up (SB_THUMBPOSITION), then SB_ENDSCROLL.
LRESULT DefOnNcLButtonDown(HWND h, WPARAM hit, LPARAM lp) {
  Window* w = W(h);
  // Hits other than the two scroll bars return 0 without doing anything.
  if (!w || (hit != HTVSCROLL && hit != HTHSCROLL)) return 0;
  const bool vert = hit == HTVSCROLL;
  const UINT msg = vert ? WM_VSCROLL : WM_HSCROLL;
  const POINT origin = WindowOriginOnScreen(h);
  // The lParam point is on screen; subtracting the window origin puts it in the same coordinates
  // as NonClientBarRect.
  const POINT at{GET_X_LPARAM(lp) - origin.x, GET_Y_LPARAM(lp) - origin.y};
  // A copy taken at the press: dragging measures from this nPos even while handlers change the
  // live state.
  const ScrollBarState sb = vert ? w->vscroll : w->hscroll;
  const ScrollBarParts p = PartsOf(NonClientBarRect(*w, vert), vert, sb);
  if (!sb.enabled) return 0;
  const int along = vert ? at.y : at.x;
  auto send = [&](int code, int pos) {
    // The window may be destroyed by any handler, so each send checks it still exists; the
    // position travels in the 16-bit high word.
    if (W(h)) SendMessage(h, msg, MAKEWPARAM(code, static_cast<WORD>(pos)), 0);
  };
  // The comma expression sends the line step, then SB_ENDSCROLL, then returns 0.
  if (PtInRect(&p.first, at)) return send(SB_LINEUP, 0), send(SB_ENDSCROLL, 0), 0;
  if (PtInRect(&p.second, at)) return send(SB_LINEDOWN, 0), send(SB_ENDSCROLL, 0), 0;
  // A bar with no thumb ignores presses on its track.
  if (IsRectEmpty(&p.thumb)) return 0;
  const int thumbStart = vert ? p.thumb.top : p.thumb.left;
  if (along < thumbStart) return send(SB_PAGEUP, 0), send(SB_ENDSCROLL, 0), 0;
  if (along >= thumbStart + p.thumbLength) return send(SB_PAGEDOWN, 0), send(SB_ENDSCROLL, 0), 0;
  // The thumb: its position follows the mouse by the distance moved.
  const int span = (sb.nMax - sb.nMin + 1) - std::max<int>(static_cast<int>(sb.nPage), 1);
  const int room = p.track - p.thumbLength;
  // Example: 150 pixels of room, a span of 90 and a 30-pixel drag give 30*90/150 = 18 positions
  // past the starting nPos, clamped to nMin..nMin+span.
  auto posAt = [&](POINT screen) {
    const int moved = (vert ? screen.y - GET_Y_LPARAM(lp) : screen.x - GET_X_LPARAM(lp));
    const int pos = room > 0 ? sb.nPos + static_cast<int>(static_cast<long long>(moved) * span / room) : sb.nPos;
    return std::clamp(pos, sb.nMin, sb.nMin + std::max(span, 0));
  };
  int pos = sb.nPos;
  // With capture, mouse messages keep coming to h while the local loop runs; the loop ends when
  // capture is lost, after a million messages, or as below.
  SetCapture(h);
  for (int guard = 0; guard < 1000000 && GetCapture() == h; ++guard) {
    MSG m;
    if (!PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (!ui::WaitForMessage()) break;  // headless nothing more comes
      continue;
    }
    // WM_QUIT is posted again so the outer message loop still sees it after this loop stops.
    if (m.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    constexpr UINT kNcLButtonUp = WM_NCLBUTTONDOWN + 1;
    const bool nonClient = m.message == WM_NCMOUSEMOVE || m.message == kNcLButtonUp;
    if ((m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP || nonClient) && m.hwnd == h) {
      POINT screen{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
      // Client-area mouse messages carry client coordinates and are turned into screen ones;
      // non-client ones already are on screen.
      if (!nonClient) ClientToScreen(h, &screen);
      pos = posAt(screen);
      if (Window* ww = W(h)) (vert ? ww->vscroll : ww->hscroll).nTrackPos = pos;
      // The release point is not sent as SB_THUMBTRACK; it goes out below as SB_THUMBPOSITION.
      if (m.message == WM_LBUTTONUP || m.message == kNcLButtonUp) break;
      send(SB_THUMBTRACK, pos);
      continue;
    }
    // Every other message is dispatched normally, so the rest of the program keeps running during
    // the drag.
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  if (GetCapture() == h) ReleaseCapture();
  // Sent after any loop exit, including quit or an empty headless queue, with the last tracked
  // position.
  send(SB_THUMBPOSITION, pos);
  send(SB_ENDSCROLL, 0);
  return 0;
}

static void PaintNonClient(HWND h) {
  Window* w = W(h);
  if (!w) return;
  HDC dc = SessionDC(h, true);
  const int cw = w->rect.right - w->rect.left, ch = w->rect.bottom - w->rect.top;
  RECT r{0, 0, cw, ch};
  int frame = 0;
  // A thick frame is 4 pixels, any dialog-style frame 3, a plain border 1; a window with none of
  // these gets no frame.
  if (w->style & WS_THICKFRAME) frame = 4;
  else if ((w->style & WS_DLGFRAME) || (w->exStyle & WS_EX_DLGMODALFRAME) || (w->isDialog && (w->style & DS_MODALFRAME))) frame = 3;
  else if (w->style & WS_BORDER) frame = 1;
  if (frame == 1) {
    HBRUSH b = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
    FrameRect(dc, &r, b);
    DeleteObject(b);
    InflateRect(&r, -1, -1);
  } else if (frame > 1) {
    // BF_ADJUST shrinks r past the raised edge; the remaining band of frame-2 pixels inside it is
    // filled with the button face colour.
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    RECT inner = r;
    InflateRect(&inner, -(frame - 2), -(frame - 2));
    FillSolid(dc, RECT{r.left, r.top, r.right, inner.top}, GetSysColor(COLOR_BTNFACE));
    FillSolid(dc, RECT{r.left, inner.bottom, r.right, r.bottom}, GetSysColor(COLOR_BTNFACE));
    FillSolid(dc, RECT{r.left, r.top, inner.left, r.bottom}, GetSysColor(COLOR_BTNFACE));
    FillSolid(dc, RECT{inner.right, r.top, r.right, r.bottom}, GetSysColor(COLOR_BTNFACE));
    r = inner;
  }
  // Both bits of WS_CAPTION must be set; the bar is 18 pixels tall and its title leaves 20 pixels
  // on the right for the close box.
  if ((w->style & WS_CAPTION) == WS_CAPTION) {
    RECT cap{r.left, r.top, r.right, r.top + 18};
    const bool active = GetActiveWindow() == h;
    FillSolid(dc, cap, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    LOGFONT lf = DefaultGuiFont();
    lf.lfWeight = FW_BOLD;
    HFONT f = CreateFontIndirect(&lf);
    RECT tr{cap.left + 4, cap.top, cap.right - 20, cap.bottom};
    DrawTextIn(dc, w->text, tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS,
               GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT), f);
    DeleteObject(f);
    if (w->style & WS_SYSMENU) {
      RECT x{cap.right - 18, cap.top + 2, cap.right - 2, cap.bottom - 2};
      DrawFrameControl(dc, &x, DFC_CAPTION, DFCS_CAPTIONCLOSE);
    }
    // The client edge starts one pixel below the caption.
    r.top = cap.bottom + 1;
  }
  if (w->exStyle & WS_EX_CLIENTEDGE)
    DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  else if (w->exStyle & WS_EX_STATICEDGE)
    DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  DrawScrollBarsNonClient(h, dc);
  DeleteDC(dc);
}

// Paints the frame, then erases and paints the client through a DC registered in paintDCs, then
// each child afterwards so children land on top of their parent. The window is looked up again
// after each message because a handler may destroy it.
static void PaintTree(HWND h) {
  Window* w = W(h);
  if (!w || !(w->style & WS_VISIBLE)) return;
  PaintNonClient(h);
  HDC dc = SessionDC(h, false);
  g_session->paintDCs[h] = dc;
  if (W(h)) SendMessage(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  if (W(h)) SendMessage(h, WM_PAINT, 0, 0);
  g_session->paintDCs.erase(h);
  DeleteDC(dc);
  w = W(h);
  if (!w) return;
  w->hasInvalid = false;
  // A copy, because painting a child may change the parent's child list.
  std::vector<HWND> kids = w->children;
  for (HWND k : kids) PaintTree(k);
}

}  // namespace ui::detail

using namespace ui::detail;

HDC BeginPaint(HWND h, LPPAINTSTRUCT ps) {
  Window* w = W(h);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE, "BeginPaint: unknown window");
    return nullptr;
  }
  HDC dc;
  // Three sources: the DC PaintTree registered, a new session DC for a window inside the rendered
  // tree that paints outside PaintTree, or an off-surface DC with no cairo context.
  if (g_session && g_session->paintDCs.count(h)) {
    dc = g_session->paintDCs[h];
  } else if (InSession(h)) {
    dc = SessionDC(h, false);
  } else {
    auto d = std::make_unique<DC>();
    d->window = h;
    d->st.pen = GetStockObject(BLACK_PEN);
    d->st.brush = GetStockObject(WHITE_BRUSH);
    d->st.font = GetStockObject(SYSTEM_FONT);
    dc = NewDC(std::move(d));
  }
  const bool erase = w->eraseNeeded;
  // Without an invalid region the whole client area counts as invalid.
  RECT inv = w->hasInvalid ? w->invalid : ClientRectOf(*w);
  w->hasInvalid = false;
  w->eraseNeeded = false;
  w->painting = true;
  // PaintTree already sent WM_ERASEBKGND with its DC, so erasing is skipped for it here.
  if (erase && !(g_session && g_session->paintDCs.count(h))) SendMessage(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  if (ps) {
    memset(ps, 0, sizeof(*ps));
    ps->hdc = dc;
    // During a session rcPaint is always the whole client area, so the picture shows the full
    // window.
    ps->rcPaint = g_session ? ClientRectOf(*W(h)) : inv;
    ps->fErase = FALSE;
  }
  if (Window* ww = W(h)) {
    if (ww->font) SelectObject(dc, ww->font);
  }
  return dc;
}

BOOL EndPaint(HWND h, const PAINTSTRUCT* ps) {
  if (Window* w = W(h)) w->painting = false;
  if (!ps) return FALSE;
  // The DC registered by PaintTree belongs to PaintTree, which deletes it; every other DC is
  // deleted here.
  if (g_session && g_session->paintDCs.count(h) && g_session->paintDCs[h] == ps->hdc) return TRUE;
  DeleteDC(ps->hdc);
  return TRUE;
}

HDC GetDC(HWND h) {
  // A null window is allowed and gives a DC tied to no window.
  if (h && !W(h)) {
    SetError(ERROR_INVALID_WINDOW_HANDLE, "GetDC: unknown window");
    return nullptr;
  }
  if (h && InSession(h)) return SessionDC(h, false);
  auto d = std::make_unique<DC>();
  d->window = h;
  d->st.pen = GetStockObject(BLACK_PEN);
  d->st.brush = GetStockObject(WHITE_BRUSH);
  d->st.font = GetStockObject(SYSTEM_FONT);
  return NewDC(std::move(d));
}

HDC GetWindowDC(HWND h) {
  // Outside a session this is the same DC GetDC makes.
  if (h && InSession(h)) return SessionDC(h, true);
  return GetDC(h);
}

int ReleaseDC(HWND, HDC dc) { return DeleteDC(dc); }

namespace ui {

Rendering RenderWindow(HWND h) { return RenderWindowAtScale(h, 1); }

// Scale is clamped to 1..4 and the surface is made scale times larger with a matching device
// scale, so drawing stays in window pixels: a 200x100 window at scale 2 is a 400x200 image.
Rendering RenderWindowAtScale(HWND h, int scale) {
  Rendering out;
  scale = std::clamp(scale, 1, 4);
  Window* w = W(h);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE, "RenderWindow: unknown window");
    return out;
  }
  // A window of zero or negative size still gets a 1x1 picture.
  out.width = std::max(1, static_cast<int>(w->rect.right - w->rect.left));
  out.height = std::max(1, static_cast<int>(w->rect.bottom - w->rect.top));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, out.width * scale, out.height * scale);
  cairo_surface_set_device_scale(surface, scale, scale);
  RenderSession session;
  session.root = h;
  session.rootOrigin = WindowOriginOnScreen(h);
  session.cr = cairo_create(surface);
  // The surface starts white before anything is painted.
  cairo_set_source_rgb(session.cr, 1, 1, 1);
  cairo_paint(session.cr);
  session.record = &out.primitives;
  RenderSession* saved = g_session;
  g_session = &session;
  const bool wasVisible = (w->style & WS_VISIBLE) != 0;
  w->style |= WS_VISIBLE;  // a hidden window renders as it would show
  PaintTree(h);
  // Visibility is put back only when it was off and the window still exists after painting.
  if (Window* ww = W(h); ww && !wasVisible) ww->style &= ~WS_VISIBLE;
  g_session = saved;
  cairo_destroy(session.cr);
  cairo_surface_flush(surface);
  // The Rendering owns the surface; it is destroyed when the last copy of the pointer goes.
  out.surface = std::shared_ptr<void>(surface, [](void* s) { cairo_surface_destroy(static_cast<cairo_surface_t*>(s)); });
  return out;
}

bool SavePng(const Rendering& r, const std::string& path) {
  if (!r.surface) return false;
  return cairo_surface_write_to_png(static_cast<cairo_surface_t*>(r.surface.get()), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool RenderWindowToPng(HWND h, const std::string& path) {
  if (!W(h)) return false;
  return SavePng(RenderWindow(h), path);
}

std::vector<std::string> Rendering::Texts() const {
  std::vector<std::string> t;
  for (const Primitive& p : primitives)
    if (p.kind == Primitive::Text) t.push_back(p.text);
  return t;
}

// Returns the first text primitive, in drawing order, that contains part; the pointer lives as
// long as this Rendering's primitives are unchanged.
const Primitive* Rendering::FindText(const std::string& part) const {
  for (const Primitive& p : primitives)
    if (p.kind == Primitive::Text && p.text.find(part) != std::string::npos) return &p;
  return nullptr;
}

// Out-of-range points and renderings without a surface return 0xFFFFFFFF. An RGB24 pixel is one
// 32-bit word with red, green and blue in bits 16-23, 8-15 and 0-7.
COLORREF Rendering::PixelAt(int x, int y) const {
  if (!surface || x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFF;
  cairo_surface_t* s = static_cast<cairo_surface_t*>(surface.get());
  const uint32_t px = *reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                         y * cairo_image_surface_get_stride(s) + x * 4);
  return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
}

}  // namespace ui
