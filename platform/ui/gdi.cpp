// GDI objects, device contexts, mapping between logical and device units, and clipping. Drawing is in
// gdidraw.cpp, text and fonts in gditext.cpp.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "platform/ui/detail/gdi.h"
#include "platform/win/codepage.h"

namespace ui::detail {

static HandleTable<GdiObj>& Objs() {
  static auto* t = new HandleTable<GdiObj>(kGdiHandle);
  return *t;
}
static HandleTable<DC>& Dcs() {
  static auto* t = new HandleTable<DC>(kDcHandle);
  return *t;
}

GdiObj* Obj(HGDIOBJ h) { return h ? Objs().Get(h) : nullptr; }
DC* Dc(HDC h) { return h ? Dcs().Get(h) : nullptr; }
HDC NewDC(std::unique_ptr<DC> dc) { return static_cast<HDC>(Dcs().Add(std::move(dc))); }

static HGDIOBJ AddObj(std::unique_ptr<GdiObj> o) { return Objs().Add(std::move(o)); }

// Base font for the variable-pitch stock fonts and starting point for the fixed ones; under
// LOGFONT rules, a negative lfHeight of -11 asks for a character height rather than a cell height.
LOGFONT DefaultGuiFont() {
  LOGFONT lf{};
  lf.lfHeight = -11;
  lf.lfWeight = FW_NORMAL;
  strcpy(lf.lfFaceName, "MS Sans Serif");
  return lf;
}

// Returns nullptr for a null or unknown handle and for any object that is not a bitmap, so callers
// need only one check.
cairo_surface_t* BitmapSurface(HBITMAP bmp) {
  GdiObj* o = Obj(bmp);
  return o && o->type == OBJ_BITMAP ? o->surface : nullptr;
}

// Stores the given surface pointer and its size in a new bitmap object; nothing here adds a cairo
// reference.
HBITMAP BitmapFromSurface(cairo_surface_t* s) {
  auto o = std::make_unique<GdiObj>();
  o->type = OBJ_BITMAP;
  o->width = cairo_image_surface_get_width(s);
  o->height = cairo_image_surface_get_height(s);
  o->surface = s;
  return static_cast<HBITMAP>(AddObj(std::move(o)));
}

void ResetGdiRenderState() {}

}  // namespace ui::detail

using namespace ui::detail;


// ---- Stock objects ----

HGDIOBJ GetStockObject(int i) {
  // Each stock index is built once and cached, so repeated calls return the same handle; an
  // unknown index returns nullptr and is not cached.
  static std::map<int, HGDIOBJ> stock;
  auto it = stock.find(i);
  if (it != stock.end()) return it->second;
  auto o = std::make_unique<GdiObj>();
  // The stock flag makes DeleteObject report success without removing the object from the table.
  o->stock = true;
  switch (i) {
    case WHITE_BRUSH: case LTGRAY_BRUSH: case GRAY_BRUSH: case DKGRAY_BRUSH: case BLACK_BRUSH: case DC_BRUSH: {
      static const COLORREF c[] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128), RGB(64, 64, 64),
                                   RGB(0, 0, 0)};
      o->type = OBJ_BRUSH;
      o->brush.lbStyle = BS_SOLID;
      // The standard values of the stock brush constants, 0 to 4, double as indices into c;
      // DC_BRUSH starts white, but BrushOf uses the DC's dcBrush colour whenever this handle is
      // selected.
      o->brush.lbColor = i == DC_BRUSH ? RGB(255, 255, 255) : c[i];
      break;
    }
    case NULL_BRUSH: o->type = OBJ_BRUSH; o->brush.lbStyle = BS_NULL; break;
    case WHITE_PEN: case BLACK_PEN: case DC_PEN:
      o->type = OBJ_PEN;
      o->pen.lopnStyle = PS_SOLID;
      o->pen.lopnWidth.x = 1;
      // Both BLACK_PEN and DC_PEN get colour 0, which is black; for DC_PEN, PenOf uses the DC's
      // dcPen colour instead.
      o->pen.lopnColor = i == WHITE_PEN ? RGB(255, 255, 255) : 0;
      break;
    case NULL_PEN: o->type = OBJ_PEN; o->pen.lopnStyle = PS_NULL; break;
    case OEM_FIXED_FONT: case ANSI_FIXED_FONT: case SYSTEM_FIXED_FONT:
      o->type = OBJ_FONT;
      o->font = DefaultGuiFont();
      // All three fixed stock fonts share one Courier New face that is one unit taller than the
      // GUI default.
      o->font.lfHeight = -12;
      strcpy(o->font.lfFaceName, "Courier New");
      break;
    case ANSI_VAR_FONT: case SYSTEM_FONT: case DEVICE_DEFAULT_FONT: case DEFAULT_GUI_FONT:
      o->type = OBJ_FONT;
      o->font = DefaultGuiFont();
      break;
    default: return nullptr;
  }
  HGDIOBJ h = AddObj(std::move(o));
  stock[i] = h;
  return h;
}

// ---- Objects ----

HPEN CreatePen(int style, int width, COLORREF color) {
  // As in LOGPEN, only lopnWidth.x carries the width; y stays 0.
  LOGPEN lp{static_cast<UINT>(style), POINT{width, 0}, color};
  return CreatePenIndirect(&lp);
}
HPEN CreatePenIndirect(const LOGPEN* lp) {
  if (!lp) return nullptr;
  auto o = std::make_unique<GdiObj>();
  o->type = OBJ_PEN;
  // The LOGPEN is copied by value, so the caller's structure is not needed after the call.
  o->pen = *lp;
  return static_cast<HPEN>(AddObj(std::move(o)));
}
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
  if (!lb) return nullptr;
  auto o = std::make_unique<GdiObj>();
  o->type = OBJ_BRUSH;
  o->brush = *lb;
  return static_cast<HBRUSH>(AddObj(std::move(o)));
}
HBRUSH CreateSolidBrush(COLORREF c) {
  LOGBRUSH lb{BS_SOLID, c, 0};
  return CreateBrushIndirect(&lb);
}
HBRUSH CreateHatchBrush(int hatch, COLORREF c) {
  LOGBRUSH lb{BS_HATCHED, c, static_cast<ULONG_PTR>(hatch)};
  return CreateBrushIndirect(&lb);
}
HBRUSH CreatePatternBrush(HBITMAP bmp) {
  // The bitmap handle travels in lbHatch; BrushOf only reads lbColor, so fills with this brush
  // come out flat grey.
  LOGBRUSH lb{BS_PATTERN, RGB(128, 128, 128), reinterpret_cast<ULONG_PTR>(bmp)};
  return CreateBrushIndirect(&lb);
}
HFONT CreateFontIndirect(const LOGFONT* lf) {
  if (!lf) return nullptr;
  auto o = std::make_unique<GdiObj>();
  o->type = OBJ_FONT;
  o->font = *lf;
  // Forcing the last byte to zero keeps lfFaceName terminated even when the caller filled all
  // LF_FACESIZE bytes.
  o->font.lfFaceName[LF_FACESIZE - 1] = 0;
  return static_cast<HFONT>(AddObj(std::move(o)));
}
HFONT CreateFont(int h, int w, int esc, int orient, int weight, DWORD italic, DWORD underline, DWORD strike,
                 DWORD charset, DWORD outp, DWORD clip, DWORD quality, DWORD pitch, LPCSTR face) {
  LOGFONT lf{};
  lf.lfHeight = h;
  lf.lfWidth = w;
  lf.lfEscapement = esc;
  lf.lfOrientation = orient;
  lf.lfWeight = weight;
  lf.lfItalic = static_cast<BYTE>(italic);
  lf.lfUnderline = static_cast<BYTE>(underline);
  lf.lfStrikeOut = static_cast<BYTE>(strike);
  lf.lfCharSet = static_cast<BYTE>(charset);
  lf.lfOutPrecision = static_cast<BYTE>(outp);
  lf.lfClipPrecision = static_cast<BYTE>(clip);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitch);
  // lf starts zeroed and at most LF_FACESIZE - 1 bytes are copied, so the name stays terminated; a
  // null face leaves it all zero.
  if (face) strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}
HBITMAP CreateBitmap(int w, int h, UINT, UINT, const void* bits) {
  // A size outside 1..16384 on either axis is refused; the planes and bit-count arguments are
  // ignored, and every bitmap is 32-bit ARGB.
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return nullptr;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  if (bits) {
    // Cairo requires a flush before raw data is written and mark_dirty after it, or its cached
    // state would not see the new pixels.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const uint32_t* src = static_cast<const uint32_t*>(bits);
    // Source rows are packed at w*4 bytes, while cairo rows start every stride bytes, so each row
    // is copied on its own.
    for (int y = 0; y < h; ++y) memcpy(data + y * stride, src + y * w, static_cast<size_t>(w) * 4);
    cairo_surface_mark_dirty(s);
  }
  return BitmapFromSurface(s);
}
HBITMAP CreateCompatibleBitmap(HDC, int w, int h) {
  // A zero or negative size on either axis yields a 1x1 bitmap instead of a failure.
  if (w <= 0 || h <= 0) w = h = 1;
  HBITMAP b = CreateBitmap(w, h, 1, 32, nullptr);
  // The new image surface starts fully transparent, so it is painted opaque black, giving an
  // initialised bitmap.
  if (cairo_surface_t* s = BitmapSurface(b)) {
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
  }
  return b;
}
LONG GetBitmapBits(HBITMAP b, LONG cb, LPVOID out) {
  GdiObj* o = Obj(b);
  if (!o || o->type != OBJ_BITMAP || !o->surface || !out) return 0;
  cairo_surface_flush(o->surface);
  const unsigned char* data = cairo_image_surface_get_data(o->surface);
  const int stride = cairo_image_surface_get_stride(o->surface);
  LONG n = 0;
  // Whole rows of width*4 bytes are copied until cb bytes are written, so the last row may be cut
  // short. Example: width 10 and cb 100 copy two 40-byte rows plus 20 bytes of the third, and
  // return 100.
  for (int y = 0; y < o->height && n < cb; ++y) {
    LONG row = std::min<LONG>(o->width * 4, cb - n);
    memcpy(static_cast<char*>(out) + n, data + y * stride, static_cast<size_t>(row));
    n += row;
  }
  return n;
}
// A region is a single rectangle, normalised so that left <= right and top <= bottom whatever
// order the corners arrive in.
HRGN CreateRectRgn(int l, int t, int r, int b) {
  auto o = std::make_unique<GdiObj>();
  o->type = OBJ_REGION;
  o->region = RECT{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
  return AddObj(std::move(o));
}
HRGN CreateRectRgnIndirect(const RECT* r) { return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : nullptr; }
// Every mode except RGN_COPY needs the second region. Because results are one rectangle, OR and
// XOR both take the bounding union.
int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
  GdiObj *d = Obj(dst), *x = Obj(a), *y = Obj(b);
  if (!d || !x || d->type != OBJ_REGION) return ERROR;
  RECT r = x->region;
  if (mode == RGN_COPY) r = x->region;
  else if (!y) return ERROR;
  else if (mode == RGN_AND) IntersectRect(&r, &x->region, &y->region);
  else if (mode == RGN_OR || mode == RGN_XOR) UnionRect(&r, &x->region, &y->region);
  else if (mode == RGN_DIFF) r = x->region;
  // The result is stored even when empty, and an empty result reports NULLREGION.
  d->region = r;
  return IsRectEmpty(&r) ? NULLREGION : SIMPLEREGION;
}
int GetRgnBox(HRGN h, LPRECT r) {
  GdiObj* o = Obj(h);
  if (!o || o->type != OBJ_REGION || !r) return ERROR;
  *r = o->region;
  return IsRectEmpty(r) ? NULLREGION : SIMPLEREGION;
}
BOOL PtInRegion(HRGN h, int x, int y) {
  GdiObj* o = Obj(h);
  return o && o->type == OBJ_REGION && PtInRect(&o->region, POINT{x, y});
}

// Stock objects report success but stay in the table. An object still selected into a live DC is
// refused, while one whose DC has already been deleted is removed.
BOOL DeleteObject(HGDIOBJ h) {
  GdiObj* o = Obj(h);
  if (!o) return FALSE;
  if (o->stock) return TRUE;
  if (o->selectedIn && Dc(o->selectedIn)) return FALSE;  // still selected
  Objs().Remove(h);
  return TRUE;
}

// The structure size for the object's type is returned even when pv is null or c is too small;
// data is copied only into a buffer that is large enough. Regions and other types give 0.
int GetObject(HGDIOBJ h, int c, LPVOID pv) {
  GdiObj* o = Obj(h);
  if (!o) return 0;
  switch (o->type) {
    case OBJ_PEN:
      if (pv && c >= static_cast<int>(sizeof(LOGPEN))) memcpy(pv, &o->pen, sizeof(LOGPEN));
      return sizeof(LOGPEN);
    case OBJ_BRUSH:
      if (pv && c >= static_cast<int>(sizeof(LOGBRUSH))) memcpy(pv, &o->brush, sizeof(LOGBRUSH));
      return sizeof(LOGBRUSH);
    case OBJ_FONT:
      if (pv && c >= static_cast<int>(sizeof(LOGFONT))) memcpy(pv, &o->font, sizeof(LOGFONT));
      return sizeof(LOGFONT);
    case OBJ_BITMAP: {
      // The reported BITMAP matches the ARGB32 surfaces: width*4 bytes per row, one plane, 32 bits
      // per pixel, and a null bits pointer.
      BITMAP bm{0, o->width, o->height, o->width * 4, 1, 32, nullptr};
      if (pv && c >= static_cast<int>(sizeof(BITMAP))) memcpy(pv, &bm, sizeof(BITMAP));
      return sizeof(BITMAP);
    }
  }
  return 0;
}

DWORD GetObjectType(HGDIOBJ h) {
  // The GDI object table is checked before the DC table.
  if (GdiObj* o = Obj(h)) return o->type;
  if (DC* d = Dc(static_cast<HDC>(h))) return d->memory ? OBJ_MEMDC : OBJ_DC;
  return 0;
}

// ---- Device contexts ----

static void InitState(DCState& st) {
  // Every new DC starts with the black pen, the white brush and the system font, all stock
  // objects.
  st.pen = GetStockObject(BLACK_PEN);
  st.brush = GetStockObject(WHITE_BRUSH);
  st.font = GetStockObject(SYSTEM_FONT);
}

// The one-pixel bitmap a memory DC starts with: selecting another bitmap gives it back, and selecting it
// again frees that bitmap for deletion.
static HGDIOBJ DefaultBitmap() {
  // Built once and flagged stock, so DeleteObject never removes it, however many memory DCs hand
  // it back.
  static const HGDIOBJ h = [] {
    auto o = std::make_unique<GdiObj>();
    o->type = OBJ_BITMAP;
    o->stock = true;
    o->width = o->height = 1;
    return AddObj(std::move(o));
  }();
  return h;
}

HDC CreateCompatibleDC(HDC) {
  auto dc = std::make_unique<DC>();
  // Only memory DCs accept bitmaps in SelectObject, and GetObjectType reports them as OBJ_MEMDC.
  dc->memory = true;
  InitState(dc->st);
  dc->st.bitmap = DefaultBitmap();
  // bounds is the area that EffectiveClip starts from, and SelectObject resets it to the size of
  // each bitmap selected.
  dc->bounds = RECT{0, 0, 1, 1};
  return NewDC(std::move(dc));
}

// All arguments are ignored, and this DC gets no bitmap or cairo context here.
HDC CreateDC(LPCSTR, LPCSTR, LPCSTR, const void*) {
  auto dc = std::make_unique<DC>();
  InitState(dc->st);
  return NewDC(std::move(dc));
}

BOOL DeleteDC(HDC h) {
  DC* d = Dc(h);
  if (!d) return FALSE;
  // Clearing the link on the selected bitmap lets DeleteObject remove that bitmap later.
  if (GdiObj* b = Obj(d->st.bitmap)) b->selectedIn = nullptr;
  Dcs().Remove(h);
  return TRUE;
}

int SaveDC(HDC h) {
  DC* d = Dc(h);
  if (!d) return 0;
  // The whole state is pushed, including pen, brush, clip and mapping; the return value is the new
  // depth, which is 1 for the first save.
  d->saved.push_back(d->st);
  return static_cast<int>(d->saved.size());
}

BOOL RestoreDC(HDC h, int n) {
  DC* d = Dc(h);
  if (!d || d->saved.empty()) return FALSE;
  // A positive n counts from the oldest save, where 1 is the first; a negative n counts back from
  // the newest, where -1 is the latest. Example: with 3 saves, n=-1 gives index 2 and n=1 gives
  // index 0. The resize then drops the chosen state and every save above it.
  int idx = n < 0 ? static_cast<int>(d->saved.size()) + n : n - 1;
  if (idx < 0 || idx >= static_cast<int>(d->saved.size())) return FALSE;
  d->st = d->saved[static_cast<size_t>(idx)];
  d->saved.resize(static_cast<size_t>(idx));
  return TRUE;
}

// Per-DC entries in caps override the fixed defaults of a 96 dpi, 1280x1024 display; unknown
// indices give 0.
int GetDeviceCaps(HDC h, int i) {
  if (DC* d = Dc(h))
    for (const auto& [index, value] : d->caps)
      if (index == i) return value;
  switch (i) {
    case LOGPIXELSX: case LOGPIXELSY: return 96;
    case HORZRES: return 1280;
    case VERTRES: return 1024;
    case HORZSIZE: return 339;
    case VERTSIZE: return 271;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case TECHNOLOGY: return DT_RASDISPLAY;
    case RASTERCAPS: return RC_BITBLT;
    case PHYSICALWIDTH: return 1280;
    case PHYSICALHEIGHT: return 1024;
  }
  return 0;
}

HGDIOBJ SelectObject(HDC h, HGDIOBJ obj) {
  DC* d = Dc(h);
  GdiObj* o = Obj(obj);
  if (!d || !o) return nullptr;
  HGDIOBJ old = nullptr;
  switch (o->type) {
    // Pens, brushes and fonts only swap handles and return the previous one; no selection link is
    // recorded for them.
    case OBJ_PEN: old = d->st.pen; d->st.pen = obj; break;
    case OBJ_BRUSH: old = d->st.brush; d->st.brush = obj; break;
    case OBJ_FONT: old = d->st.font; d->st.font = obj; break;
    case OBJ_BITMAP: {
      // A DC that is not a memory DC cannot take a bitmap and gets nullptr.
      if (!d->memory) return nullptr;
      old = d->st.bitmap;
      // The old bitmap is released first so that it can be deleted, and the new bitmap is then
      // tied to this DC.
      if (GdiObj* ob = Obj(old)) ob->selectedIn = nullptr;
      d->st.bitmap = obj;
      o->selectedIn = h;
      // The context is rebuilt on the new surface so drawing lands in the new bitmap. A bitmap
      // with no surface leaves d->cr null, which makes the drawing calls skip cairo.
      if (d->cr) cairo_destroy(d->cr);
      d->cr = o->surface ? cairo_create(o->surface) : nullptr;
      d->bounds = RECT{0, 0, o->width, o->height};
      break;
    }
    // A region becomes the clip, and the call returns SIMPLEREGION cast to a handle rather than a
    // previous object.
    case OBJ_REGION: SelectClipRgn(h, static_cast<HRGN>(obj)); return reinterpret_cast<HGDIOBJ>(SIMPLEREGION);
  }
  return old;
}

HGDIOBJ GetCurrentObject(HDC h, UINT type) {
  DC* d = Dc(h);
  if (!d) return nullptr;
  switch (type) {
    case OBJ_PEN: return d->st.pen;
    case OBJ_BRUSH: return d->st.brush;
    case OBJ_FONT: return d->st.font;
    case OBJ_BITMAP: return d->st.bitmap;
  }
  return nullptr;
}

// Each setter returns the previous value, or 0 for an unknown DC; each getter also returns 0 for
// an unknown DC.
#define DC_SETTER(Name, Type, field)       \
  Type Set##Name(HDC h, Type v) {          \
    DC* d = Dc(h);                         \
    if (!d) return 0;                      \
    Type old = d->st.field;                \
    d->st.field = v;                       \
    return old;                            \
  }                                        \
  Type Get##Name(HDC h) {                  \
    DC* d = Dc(h);                         \
    return d ? d->st.field : 0;            \
  }
DC_SETTER(TextColor, COLORREF, text)
DC_SETTER(BkColor, COLORREF, bk)
DC_SETTER(BkMode, int, bkMode)
DC_SETTER(ROP2, int, rop2)
DC_SETTER(TextAlign, UINT, align)
#undef DC_SETTER

COLORREF SetDCBrushColor(HDC h, COLORREF c) {
  // This colour only takes effect while the DC_BRUSH stock object is selected, and the same holds
  // for the pen colour with DC_PEN (see BrushOf and PenOf).
  DC* d = Dc(h);
  if (!d) return CLR_INVALID;
  COLORREF o = d->st.dcBrush;
  d->st.dcBrush = c;
  return o;
}
COLORREF SetDCPenColor(HDC h, COLORREF c) {
  DC* d = Dc(h);
  if (!d) return CLR_INVALID;
  COLORREF o = d->st.dcPen;
  d->st.dcPen = c;
  return o;
}

// ---- Mapping ----

static void FixedExtents(DCState& st) {
  // Logical units per inch for the metric and English modes, at 96 pixels per inch; y grows upwards.
  double perInch = 0;
  // The isotropic and anisotropic modes keep whatever extents they already have. Example:
  // MM_LOMETRIC sets wExt to 254 and vExt to 96,-96, so x=254 maps to 96 pixels and y=100 to about
  // -38.
  switch (st.mapMode) {
    case MM_LOMETRIC: perInch = 254; break;
    case MM_HIMETRIC: perInch = 2540; break;
    case MM_LOENGLISH: perInch = 100; break;
    case MM_HIENGLISH: perInch = 1000; break;
    case MM_TWIPS: perInch = 1440; break;
    default: return;
  }
  st.wExt = SIZE{static_cast<LONG>(perInch), static_cast<LONG>(perInch)};
  st.vExt = SIZE{96, -96};
}

void ui::detail::Scale(const DCState& st, double& sx, double& sy) {
  // MM_TEXT is always 1:1, whatever the extents hold. Otherwise each axis scales by the viewport
  // extent over the window extent, and a zero window extent counts as scale 1 instead of a
  // division by zero.
  if (st.mapMode == MM_TEXT) {
    sx = sy = 1;
    return;
  }
  sx = st.wExt.cx ? static_cast<double>(st.vExt.cx) / st.wExt.cx : 1;
  sy = st.wExt.cy ? static_cast<double>(st.vExt.cy) / st.wExt.cy : 1;
}

static POINT ToDevice(const DC& d, double x, double y) {
  double sx, sy;
  Scale(d.st, sx, sy);
  // Subtract the window origin, scale, add the viewport origin, then round to the nearest pixel.
  // Example: wOrg.x 10, vOrg.x 5 and scale 2 map x=20 to (20-10)*2+5 = 25.
  double dx = (x - d.st.wOrg.x) * sx + d.st.vOrg.x;
  double dy = (y - d.st.wOrg.y) * sy + d.st.vOrg.y;
  return POINT{static_cast<LONG>(std::lround(dx)), static_cast<LONG>(std::lround(dy))};
}

POINT ui::detail::ToSurface(const DC& d, double x, double y) {
  POINT p = ToDevice(d, x, y);
  // origin is an extra offset of the DC on its target surface, applied after the mapping; clip
  // rectangles are stored in these same surface coordinates.
  return POINT{p.x + d.origin.x, p.y + d.origin.y};
}

RECT ui::detail::RectToSurface(const DC& d, int l, int t, int r, int b) {
  // The corners are mapped one by one and then re-sorted, because a negative scale, such as the y
  // axis of the fixed modes, would otherwise give top > bottom.
  POINT a = ToSurface(d, l, t), c = ToSurface(d, r, b);
  return RECT{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
}

int SetMapModeImpl(HDC h, int mode);
BOOL SetWindowOrgEx(HDC h, int x, int y, LPPOINT old) {
  DC* d = Dc(h);
  if (!d) return FALSE;
  if (old) *old = d->st.wOrg;
  d->st.wOrg = POINT{x, y};
  return TRUE;
}
BOOL GetWindowOrgEx(HDC h, LPPOINT p) {
  DC* d = Dc(h);
  if (!d || !p) return FALSE;
  *p = d->st.wOrg;
  return TRUE;
}
BOOL SetViewportOrgEx(HDC h, int x, int y, LPPOINT old) {
  DC* d = Dc(h);
  if (!d) return FALSE;
  if (old) *old = d->st.vOrg;
  d->st.vOrg = POINT{x, y};
  return TRUE;
}
BOOL GetViewportOrgEx(HDC h, LPPOINT p) {
  DC* d = Dc(h);
  if (!d || !p) return FALSE;
  *p = d->st.vOrg;
  return TRUE;
}
BOOL OffsetViewportOrgEx(HDC h, int x, int y, LPPOINT old) {
  DC* d = Dc(h);
  if (!d) return FALSE;
  if (old) *old = d->st.vOrg;
  d->st.vOrg.x += x;
  d->st.vOrg.y += y;
  return TRUE;
}
BOOL OffsetWindowOrgEx(HDC h, int x, int y, LPPOINT old) {
  DC* d = Dc(h);
  if (!d) return FALSE;
  if (old) *old = d->st.wOrg;
  d->st.wOrg.x += x;
  d->st.wOrg.y += y;
  return TRUE;
}
BOOL SetWindowExtEx(HDC h, int x, int y, LPSIZE old) {
  DC* d = Dc(h);
  if (!d) return FALSE;
  if (old) *old = d->st.wExt;
  // In any mode other than isotropic or anisotropic, the call still succeeds and fills old, but
  // the extents do not change. A zero extent is refused.
  if (d->st.mapMode != MM_ISOTROPIC && d->st.mapMode != MM_ANISOTROPIC) return TRUE;
  if (x == 0 || y == 0) return FALSE;
  d->st.wExt = SIZE{x, y};
  return TRUE;
}
BOOL GetWindowExtEx(HDC h, LPSIZE s) {
  DC* d = Dc(h);
  if (!d || !s) return FALSE;
  *s = d->st.wExt;
  return TRUE;
}
BOOL SetViewportExtEx(HDC h, int x, int y, LPSIZE old) {
  DC* d = Dc(h);
  if (!d) return FALSE;
  if (old) *old = d->st.vExt;
  if (d->st.mapMode != MM_ISOTROPIC && d->st.mapMode != MM_ANISOTROPIC) return TRUE;
  if (x == 0 || y == 0) return FALSE;
  d->st.vExt = SIZE{x, y};
  // Example: wExt 100x100 with a requested 200x50 gives sx=2, sy=0.5 and s=0.5, so vExt becomes
  // 50x50. The two sign factors cancel the window sign, so each axis keeps the sign the caller
  // asked for.
  if (d->st.mapMode == MM_ISOTROPIC) {
    // Same scale on both axes: the smaller one wins, signs kept.
    double sx = std::fabs(static_cast<double>(x) / d->st.wExt.cx), sy = std::fabs(static_cast<double>(y) / d->st.wExt.cy);
    double s = std::min(sx, sy);
    d->st.vExt.cx = static_cast<LONG>(std::lround(s * d->st.wExt.cx)) * (x < 0 ? -1 : 1) * (d->st.wExt.cx < 0 ? -1 : 1);
    d->st.vExt.cy = static_cast<LONG>(std::lround(s * d->st.wExt.cy)) * (y < 0 ? -1 : 1) * (d->st.wExt.cy < 0 ? -1 : 1);
  }
  return TRUE;
}
BOOL GetViewportExtEx(HDC h, LPSIZE s) {
  DC* d = Dc(h);
  if (!d || !s) return FALSE;
  *s = d->st.vExt;
  return TRUE;
}
BOOL LPtoDP(HDC h, LPPOINT p, int n) {
  DC* d = Dc(h);
  if (!d || !p) return FALSE;
  // This uses the same rounding mapping as drawing, but it does not add the DC's surface origin.
  for (int i = 0; i < n; ++i) p[i] = ToDevice(*d, p[i].x, p[i].y);
  return TRUE;
}
BOOL DPtoLP(HDC h, LPPOINT p, int n) {
  DC* d = Dc(h);
  if (!d || !p) return FALSE;
  // Reverses ToDevice: subtract the viewport origin, divide by the scale, add the window origin,
  // then round.
  double sx, sy;
  Scale(d->st, sx, sy);
  for (int i = 0; i < n; ++i) {
    p[i].x = static_cast<LONG>(std::lround((p[i].x - d->st.vOrg.x) / sx + d->st.wOrg.x));
    p[i].y = static_cast<LONG>(std::lround((p[i].y - d->st.vOrg.y) / sy + d->st.wOrg.y));
  }
  return TRUE;
}

// The mode setter resets the extents of the fixed modes.
int SetMapMode(HDC h, int mode) { return SetMapModeImpl(h, mode); }
int GetMapMode(HDC h) {
  DC* d = Dc(h);
  return d ? d->st.mapMode : 0;
}
// Modes outside MM_TEXT..MM_ANISOTROPIC return 0 and leave the DC unchanged. MM_TEXT resets both
// extents to 1, the fixed modes get the extents from FixedExtents, and the two scalable modes keep
// their previous extents.
int SetMapModeImpl(HDC h, int mode) {
  DC* d = Dc(h);
  if (!d || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  int old = d->st.mapMode;
  d->st.mapMode = mode;
  if (mode == MM_TEXT) d->st.wExt = d->st.vExt = SIZE{1, 1};
  FixedExtents(d->st);
  return old;
}

// ---- Clipping ----

RECT ui::detail::EffectiveClip(const DC& d) {
  // Drawing is limited to the DC's bounds, and further narrowed by the clip rectangle when one is
  // set.
  RECT r = d.bounds;
  if (d.st.hasClip) IntersectRect(&r, &r, &d.st.clip);
  return r;
}

int SelectClipRgn(HDC h, HRGN rgn) {
  DC* d = Dc(h);
  if (!d) return ERROR;
  GdiObj* o = Obj(rgn);
  // A null or unknown region removes clipping entirely.
  if (!o) {
    d->st.hasClip = false;
    return SIMPLEREGION;
  }
  // Region coordinates are device units.
  d->st.clip = RECT{o->region.left + d->origin.x, o->region.top + d->origin.y, o->region.right + d->origin.x,
                    o->region.bottom + d->origin.y};
  // The region, shifted into surface coordinates, replaces any earlier clip instead of narrowing
  // it.
  d->st.hasClip = true;
  return SIMPLEREGION;
}
int IntersectClipRect(HDC h, int l, int t, int r, int b) {
  DC* d = Dc(h);
  if (!d) return ERROR;
  // The logical rectangle is mapped first, then narrows an existing clip or starts a new one. An
  // empty result is still an active clip, so later drawing is clipped away.
  RECT nr = RectToSurface(*d, l, t, r, b);
  if (d->st.hasClip)
    IntersectRect(&d->st.clip, &d->st.clip, &nr);
  else
    d->st.clip = nr;
  d->st.hasClip = true;
  return IsRectEmpty(&d->st.clip) ? NULLREGION : SIMPLEREGION;
}
int ExcludeClipRect(HDC h, int, int, int, int) { return Dc(h) ? COMPLEXREGION : ERROR; }
// The effective clip is converted back to logical units: the surface origin is removed, DPtoLP
// undoes the mapping, and the corners are re-sorted for flipped axes.
int GetClipBox(HDC h, LPRECT r) {
  DC* d = Dc(h);
  if (!d || !r) return ERROR;
  RECT c = EffectiveClip(*d);
  POINT a{c.left - d->origin.x, c.top - d->origin.y}, b{c.right - d->origin.x, c.bottom - d->origin.y};
  DPtoLP(h, &a, 1);
  DPtoLP(h, &b, 1);
  *r = RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  return IsRectEmpty(r) ? NULLREGION : SIMPLEREGION;
}
BOOL RectVisible(HDC h, const RECT* r) {
  DC* d = Dc(h);
  if (!d || !r) return FALSE;
  // The rectangle counts as visible if the mapped rectangle overlaps the effective clip at all.
  RECT s = RectToSurface(*d, r->left, r->top, r->right, r->bottom), c = EffectiveClip(*d), x;
  return IntersectRect(&x, &s, &c);
}
BOOL PtVisible(HDC h, int x, int y) {
  DC* d = Dc(h);
  if (!d) return FALSE;
  POINT p = ToSurface(*d, x, y);
  RECT c = EffectiveClip(*d);
  return PtInRect(&c, p);
}
