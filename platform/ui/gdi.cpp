// Device contexts, GDI objects, mapping, clipping and drawing. Every primitive drawn into a window DC of a
// rendering session is recorded (in picture pixels) and drawn with cairo; text uses the Liberation faces.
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

LOGFONT DefaultGuiFont() {
  LOGFONT lf{};
  lf.lfHeight = -11;
  lf.lfWeight = FW_NORMAL;
  strcpy(lf.lfFaceName, "MS Sans Serif");
  return lf;
}

// ---- Fonts ----

struct FaceKey {
  std::string family;
  bool bold, italic;
  long px64;
  bool operator<(const FaceKey& o) const {
    return std::tie(family, bold, italic, px64) < std::tie(o.family, o.bold, o.italic, o.px64);
  }
};

static cairo_font_options_t* Options() {
  static cairo_font_options_t* o = [] {
    cairo_font_options_t* x = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(x, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(x, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(x, CAIRO_ANTIALIAS_GRAY);
    return x;
  }();
  return o;
}

static cairo_scaled_font_t* Scaled(const std::string& family, bool bold, bool italic, double px) {
  static std::map<FaceKey, cairo_scaled_font_t*> cache;
  FaceKey key{family, bold, italic, std::lround(px * 64)};
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  cairo_font_face_t* face = cairo_toy_font_face_create(family.c_str(), italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                                                       bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_matrix_t m, id;
  cairo_matrix_init_scale(&m, px, px);
  cairo_matrix_init_identity(&id);
  cairo_scaled_font_t* sf = cairo_scaled_font_create(face, &m, &id, Options());
  cairo_font_face_destroy(face);
  cache[key] = sf;
  return sf;
}

struct Resolved {
  std::string family;
  bool bold, italic;
  double px;
};

static Resolved Resolve(const LOGFONT& lf, double scale) {
  Resolved r;
  r.family = ui::ResolveFace(lf.lfFaceName);
  r.bold = lf.lfWeight >= FW_SEMIBOLD;
  r.italic = lf.lfItalic != 0;
  double em;
  if (lf.lfHeight < 0)
    em = -lf.lfHeight;
  else if (lf.lfHeight > 0) {
    cairo_font_extents_t fe;
    cairo_scaled_font_extents(Scaled(r.family, r.bold, r.italic, 100.0), &fe);
    em = lf.lfHeight * 100.0 / (fe.ascent + fe.descent);
  } else
    em = 11;
  r.px = std::max(1.0, em * scale);
  return r;
}

FontMetrics MetricsOf(const LOGFONT& lf, double scale) {
  Resolved r = Resolve(lf, scale);
  cairo_scaled_font_t* sf = Scaled(r.family, r.bold, r.italic, r.px);
  cairo_font_extents_t fe;
  cairo_scaled_font_extents(sf, &fe);
  FontMetrics m;
  m.ascent = static_cast<int>(std::lround(fe.ascent));
  m.height = static_cast<int>(std::lround(fe.ascent + fe.descent));
  m.descent = m.height - m.ascent;
  m.internalLeading = std::max(0, m.height - static_cast<int>(std::lround(r.px)));
  cairo_text_extents_t te;
  cairo_scaled_font_text_extents(sf, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ", &te);
  m.aveCharWidth = static_cast<int>(std::lround(te.x_advance / 52.0));
  cairo_scaled_font_text_extents(sf, "W", &te);
  m.maxCharWidth = static_cast<int>(std::lround(te.x_advance));
  return m;
}

double TextWidthOf(const LOGFONT& lf, double scale, const std::string& text) {
  if (text.empty()) return 0;
  Resolved r = Resolve(lf, scale);
  cairo_text_extents_t te;
  std::string utf8 = winplat::Cp1252ToUtf8(text);
  cairo_scaled_font_text_extents(Scaled(r.family, r.bold, r.italic, r.px), utf8.c_str(), &te);
  return te.x_advance;
}

cairo_surface_t* BitmapSurface(HBITMAP bmp) {
  GdiObj* o = Obj(bmp);
  return o && o->type == OBJ_BITMAP ? o->surface : nullptr;
}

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

#if defined(__SANITIZE_ADDRESS__)
#define QUVO_UI_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUVO_UI_ASAN 1
#endif
#endif
#if defined(QUVO_UI_ASAN)
// The font library keeps its configuration caches until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

namespace ui {
std::string ResolveFace(const std::string& face) {
  std::string f = winplat::ToUpperCp1252(face);
  if (f.find("TIMES") != std::string::npos || (f.find("SERIF") != std::string::npos && f.find("SANS") == std::string::npos) ||
      f == "SYMBOL" || f.find("GEORGIA") != std::string::npos || f.find("ROMAN") != std::string::npos)
    return "Liberation Serif";
  if (f.find("COURIER") != std::string::npos || f.find("MONO") != std::string::npos || f == "FIXEDSYS" ||
      f == "TERMINAL" || f.find("CONSOLAS") != std::string::npos || f.find("LUCIDA CONSOLE") != std::string::npos)
    return "Liberation Mono";
  return "Liberation Sans";
}
}  // namespace ui

// ---- Stock objects ----

HGDIOBJ GetStockObject(int i) {
  static std::map<int, HGDIOBJ> stock;
  auto it = stock.find(i);
  if (it != stock.end()) return it->second;
  auto o = std::make_unique<GdiObj>();
  o->stock = true;
  switch (i) {
    case WHITE_BRUSH: case LTGRAY_BRUSH: case GRAY_BRUSH: case DKGRAY_BRUSH: case BLACK_BRUSH: case DC_BRUSH: {
      static const COLORREF c[] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128), RGB(64, 64, 64),
                                   RGB(0, 0, 0)};
      o->type = OBJ_BRUSH;
      o->brush.lbStyle = BS_SOLID;
      o->brush.lbColor = i == DC_BRUSH ? RGB(255, 255, 255) : c[i];
      break;
    }
    case NULL_BRUSH: o->type = OBJ_BRUSH; o->brush.lbStyle = BS_NULL; break;
    case WHITE_PEN: case BLACK_PEN: case DC_PEN:
      o->type = OBJ_PEN;
      o->pen.lopnStyle = PS_SOLID;
      o->pen.lopnWidth.x = 1;
      o->pen.lopnColor = i == WHITE_PEN ? RGB(255, 255, 255) : 0;
      break;
    case NULL_PEN: o->type = OBJ_PEN; o->pen.lopnStyle = PS_NULL; break;
    case OEM_FIXED_FONT: case ANSI_FIXED_FONT: case SYSTEM_FIXED_FONT:
      o->type = OBJ_FONT;
      o->font = DefaultGuiFont();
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
  LOGPEN lp{static_cast<UINT>(style), POINT{width, 0}, color};
  return CreatePenIndirect(&lp);
}
HPEN CreatePenIndirect(const LOGPEN* lp) {
  if (!lp) return nullptr;
  auto o = std::make_unique<GdiObj>();
  o->type = OBJ_PEN;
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
  LOGBRUSH lb{BS_PATTERN, RGB(128, 128, 128), reinterpret_cast<ULONG_PTR>(bmp)};
  return CreateBrushIndirect(&lb);
}
HFONT CreateFontIndirect(const LOGFONT* lf) {
  if (!lf) return nullptr;
  auto o = std::make_unique<GdiObj>();
  o->type = OBJ_FONT;
  o->font = *lf;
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
  if (face) strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}
HBITMAP CreateBitmap(int w, int h, UINT, UINT, const void* bits) {
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return nullptr;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  if (bits) {
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const uint32_t* src = static_cast<const uint32_t*>(bits);
    for (int y = 0; y < h; ++y) memcpy(data + y * stride, src + y * w, static_cast<size_t>(w) * 4);
    cairo_surface_mark_dirty(s);
  }
  return BitmapFromSurface(s);
}
HBITMAP CreateCompatibleBitmap(HDC, int w, int h) {
  if (w <= 0 || h <= 0) w = h = 1;
  HBITMAP b = CreateBitmap(w, h, 1, 32, nullptr);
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
  if (!o || o->type != OBJ_BITMAP || !out) return 0;
  cairo_surface_flush(o->surface);
  const unsigned char* data = cairo_image_surface_get_data(o->surface);
  const int stride = cairo_image_surface_get_stride(o->surface);
  LONG n = 0;
  for (int y = 0; y < o->height && n < cb; ++y) {
    LONG row = std::min<LONG>(o->width * 4, cb - n);
    memcpy(static_cast<char*>(out) + n, data + y * stride, static_cast<size_t>(row));
    n += row;
  }
  return n;
}
HRGN CreateRectRgn(int l, int t, int r, int b) {
  auto o = std::make_unique<GdiObj>();
  o->type = OBJ_REGION;
  o->region = RECT{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
  return AddObj(std::move(o));
}
HRGN CreateRectRgnIndirect(const RECT* r) { return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : nullptr; }
int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
  GdiObj *d = Obj(dst), *x = Obj(a), *y = Obj(b);
  if (!d || !x || d->type != OBJ_REGION) return ERROR;
  RECT r = x->region;
  if (mode == RGN_COPY) r = x->region;
  else if (!y) return ERROR;
  else if (mode == RGN_AND) IntersectRect(&r, &x->region, &y->region);
  else if (mode == RGN_OR || mode == RGN_XOR) UnionRect(&r, &x->region, &y->region);
  else if (mode == RGN_DIFF) r = x->region;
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

BOOL DeleteObject(HGDIOBJ h) {
  GdiObj* o = Obj(h);
  if (!o) return FALSE;
  if (o->stock) return TRUE;
  if (o->selectedIn && Dc(o->selectedIn)) return FALSE;  // still selected
  Objs().Remove(h);
  return TRUE;
}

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
      BITMAP bm{0, o->width, o->height, o->width * 4, 1, 32, nullptr};
      if (pv && c >= static_cast<int>(sizeof(BITMAP))) memcpy(pv, &bm, sizeof(BITMAP));
      return sizeof(BITMAP);
    }
  }
  return 0;
}

DWORD GetObjectType(HGDIOBJ h) {
  if (GdiObj* o = Obj(h)) return o->type;
  if (DC* d = Dc(static_cast<HDC>(h))) return d->memory ? OBJ_MEMDC : OBJ_DC;
  return 0;
}

// ---- Device contexts ----

static void InitState(DCState& st) {
  st.pen = GetStockObject(BLACK_PEN);
  st.brush = GetStockObject(WHITE_BRUSH);
  st.font = GetStockObject(SYSTEM_FONT);
}

HDC CreateCompatibleDC(HDC) {
  auto dc = std::make_unique<DC>();
  dc->memory = true;
  InitState(dc->st);
  dc->bounds = RECT{0, 0, 1, 1};
  return NewDC(std::move(dc));
}

HDC CreateDC(LPCSTR, LPCSTR, LPCSTR, const void*) {
  auto dc = std::make_unique<DC>();
  InitState(dc->st);
  return NewDC(std::move(dc));
}

BOOL DeleteDC(HDC h) {
  DC* d = Dc(h);
  if (!d) return FALSE;
  if (GdiObj* b = Obj(d->st.bitmap)) b->selectedIn = nullptr;
  Dcs().Remove(h);
  return TRUE;
}

int SaveDC(HDC h) {
  DC* d = Dc(h);
  if (!d) return 0;
  d->saved.push_back(d->st);
  return static_cast<int>(d->saved.size());
}

BOOL RestoreDC(HDC h, int n) {
  DC* d = Dc(h);
  if (!d || d->saved.empty()) return FALSE;
  int idx = n < 0 ? static_cast<int>(d->saved.size()) + n : n - 1;
  if (idx < 0 || idx >= static_cast<int>(d->saved.size())) return FALSE;
  d->st = d->saved[static_cast<size_t>(idx)];
  d->saved.resize(static_cast<size_t>(idx));
  return TRUE;
}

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
    case OBJ_PEN: old = d->st.pen; d->st.pen = obj; break;
    case OBJ_BRUSH: old = d->st.brush; d->st.brush = obj; break;
    case OBJ_FONT: old = d->st.font; d->st.font = obj; break;
    case OBJ_BITMAP: {
      if (!d->memory) return nullptr;
      old = d->st.bitmap;
      if (GdiObj* ob = Obj(old)) ob->selectedIn = nullptr;
      d->st.bitmap = obj;
      o->selectedIn = h;
      if (d->cr) cairo_destroy(d->cr);
      d->cr = cairo_create(o->surface);
      d->bounds = RECT{0, 0, o->width, o->height};
      break;
    }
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

static void Scale(const DCState& st, double& sx, double& sy) {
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
  double dx = (x - d.st.wOrg.x) * sx + d.st.vOrg.x;
  double dy = (y - d.st.wOrg.y) * sy + d.st.vOrg.y;
  return POINT{static_cast<LONG>(std::lround(dx)), static_cast<LONG>(std::lround(dy))};
}

static POINT ToSurface(const DC& d, double x, double y) {
  POINT p = ToDevice(d, x, y);
  return POINT{p.x + d.origin.x, p.y + d.origin.y};
}

static RECT RectToSurface(const DC& d, int l, int t, int r, int b) {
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
  for (int i = 0; i < n; ++i) p[i] = ToDevice(*d, p[i].x, p[i].y);
  return TRUE;
}
BOOL DPtoLP(HDC h, LPPOINT p, int n) {
  DC* d = Dc(h);
  if (!d || !p) return FALSE;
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

static RECT EffectiveClip(const DC& d) {
  RECT r = d.bounds;
  if (d.st.hasClip) IntersectRect(&r, &r, &d.st.clip);
  return r;
}

int SelectClipRgn(HDC h, HRGN rgn) {
  DC* d = Dc(h);
  if (!d) return ERROR;
  GdiObj* o = Obj(rgn);
  if (!o) {
    d->st.hasClip = false;
    return SIMPLEREGION;
  }
  // Region coordinates are device units.
  d->st.clip = RECT{o->region.left + d->origin.x, o->region.top + d->origin.y, o->region.right + d->origin.x,
                    o->region.bottom + d->origin.y};
  d->st.hasClip = true;
  return SIMPLEREGION;
}
int IntersectClipRect(HDC h, int l, int t, int r, int b) {
  DC* d = Dc(h);
  if (!d) return ERROR;
  RECT nr = RectToSurface(*d, l, t, r, b);
  if (d->st.hasClip)
    IntersectRect(&d->st.clip, &d->st.clip, &nr);
  else
    d->st.clip = nr;
  d->st.hasClip = true;
  return IsRectEmpty(&d->st.clip) ? NULLREGION : SIMPLEREGION;
}
int ExcludeClipRect(HDC h, int, int, int, int) { return Dc(h) ? COMPLEXREGION : ERROR; }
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

// ---- Drawing ----

static void SetColor(cairo_t* cr, COLORREF c) {
  cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

static void Begin(DC& d) {
  if (!d.cr) return;
  cairo_save(d.cr);
  RECT c = EffectiveClip(d);
  cairo_rectangle(d.cr, c.left, c.top, std::max(0, static_cast<int>(c.right - c.left)), std::max(0, static_cast<int>(c.bottom - c.top)));
  cairo_clip(d.cr);
  if (d.st.rop2 == R2_XORPEN || d.st.rop2 == R2_NOT || d.st.rop2 == R2_NOTXORPEN)
    cairo_set_operator(d.cr, CAIRO_OPERATOR_DIFFERENCE);
  cairo_set_antialias(d.cr, CAIRO_ANTIALIAS_NONE);
}
static void End(DC& d) {
  if (d.cr) cairo_restore(d.cr);
}

static void Record(DC& d, ui::Primitive::Kind kind, RECT r, COLORREF c, const std::string& text = std::string(),
                   const LOGFONT* lf = nullptr, int height = 0) {
  if (!d.record) return;
  RECT clip = EffectiveClip(d), vis;
  if (kind != ui::Primitive::Text && !IntersectRect(&vis, &r, &clip) && !(r.left == r.right || r.top == r.bottom)) return;
  ui::Primitive p;
  p.kind = kind;
  p.window = d.window;
  p.bounds = r;
  p.color = c;
  p.text = text;
  if (lf) {
    p.face = lf->lfFaceName;
    p.weight = lf->lfWeight;
  }
  p.height = height;
  d.record->push_back(std::move(p));
}

static bool PenOf(DC& d, COLORREF& c, double& width) {
  GdiObj* o = Obj(d.st.pen);
  if (!o || o->pen.lopnStyle == PS_NULL) return false;
  c = d.st.pen == GetStockObject(DC_PEN) ? d.st.dcPen : o->pen.lopnColor;
  double sx, sy;
  Scale(d.st, sx, sy);
  width = std::max(1.0, o->pen.lopnWidth.x * std::fabs(sx));
  if (d.st.rop2 == R2_NOT || d.st.rop2 == R2_XORPEN || d.st.rop2 == R2_NOTXORPEN) c = RGB(255, 255, 255);
  if (d.st.rop2 == R2_NOP) return false;
  return true;
}

static bool BrushOf(DC& d, HGDIOBJ brush, COLORREF& c) {
  GdiObj* o = Obj(brush);
  if (!o || o->brush.lbStyle == BS_NULL) return false;
  c = brush == GetStockObject(DC_BRUSH) ? d.st.dcBrush : o->brush.lbColor;
  return true;
}

static void StrokePen(DC& d, COLORREF c, double width) {
  if (!d.cr) return;
  GdiObj* o = Obj(d.st.pen);
  SetColor(d.cr, c);
  cairo_set_line_width(d.cr, width);
  const int style = o ? static_cast<int>(o->pen.lopnStyle & PS_STYLE_MASK) : PS_SOLID;
  if (style == PS_DASH) {
    double dash[] = {6, 2};
    cairo_set_dash(d.cr, dash, 2, 0);
  } else if (style == PS_DOT) {
    double dash[] = {1, 1};
    cairo_set_dash(d.cr, dash, 2, 0);
  }
  cairo_stroke(d.cr);
  cairo_set_dash(d.cr, nullptr, 0, 0);
}

int FillRect(HDC h, const RECT* r, HBRUSH br) {
  DC* d = Dc(h);
  COLORREF c;
  if (!d || !r) return 0;
  // A system colour index + 1 may stand for a brush.
  ULONG_PTR v = reinterpret_cast<ULONG_PTR>(br);
  if (v > 0 && v <= 31) br = GetSysColorBrush(static_cast<int>(v - 1));
  if (!BrushOf(*d, br, c)) return 1;
  RECT s = RectToSurface(*d, r->left, r->top, r->right, r->bottom);
  Begin(*d);
  if (d->cr) {
    SetColor(d->cr, c);
    cairo_rectangle(d->cr, s.left, s.top, s.right - s.left, s.bottom - s.top);
    cairo_fill(d->cr);
  }
  End(*d);
  Record(*d, ui::Primitive::Fill, s, c);
  return 1;
}

int FrameRect(HDC h, const RECT* r, HBRUSH br) {
  DC* d = Dc(h);
  COLORREF c;
  if (!d || !r || !BrushOf(*d, br, c)) return 0;
  RECT s = RectToSurface(*d, r->left, r->top, r->right, r->bottom);
  Begin(*d);
  if (d->cr && s.right > s.left && s.bottom > s.top) {
    SetColor(d->cr, c);
    cairo_rectangle(d->cr, s.left + 0.5, s.top + 0.5, s.right - s.left - 1, s.bottom - s.top - 1);
    cairo_set_line_width(d->cr, 1);
    cairo_stroke(d->cr);
  }
  End(*d);
  Record(*d, ui::Primitive::Frame, s, c);
  return 1;
}

BOOL InvertRect(HDC h, const RECT* r) {
  DC* d = Dc(h);
  if (!d || !r) return FALSE;
  RECT s = RectToSurface(*d, r->left, r->top, r->right, r->bottom);
  Begin(*d);
  if (d->cr) {
    cairo_set_operator(d->cr, CAIRO_OPERATOR_DIFFERENCE);
    cairo_set_source_rgb(d->cr, 1, 1, 1);
    cairo_rectangle(d->cr, s.left, s.top, s.right - s.left, s.bottom - s.top);
    cairo_fill(d->cr);
  }
  End(*d);
  return TRUE;
}

BOOL DrawFocusRect(HDC h, const RECT* r) {
  DC* d = Dc(h);
  if (!d || !r) return FALSE;
  RECT s = RectToSurface(*d, r->left, r->top, r->right, r->bottom);
  Begin(*d);
  if (d->cr && s.right > s.left && s.bottom > s.top) {
    double dash[] = {1, 1};
    cairo_set_dash(d->cr, dash, 2, 0);
    cairo_set_source_rgb(d->cr, 0, 0, 0);
    cairo_set_line_width(d->cr, 1);
    cairo_rectangle(d->cr, s.left + 0.5, s.top + 0.5, s.right - s.left - 1, s.bottom - s.top - 1);
    cairo_stroke(d->cr);
  }
  End(*d);
  return TRUE;
}

BOOL MoveToEx(HDC h, int x, int y, LPPOINT old) {
  DC* d = Dc(h);
  if (!d) return FALSE;
  if (old) *old = d->st.cur;
  d->st.cur = POINT{x, y};
  return TRUE;
}
BOOL GetCurrentPositionEx(HDC h, LPPOINT p) {
  DC* d = Dc(h);
  if (!d || !p) return FALSE;
  *p = d->st.cur;
  return TRUE;
}

BOOL LineTo(HDC h, int x, int y) {
  DC* d = Dc(h);
  if (!d) return FALSE;
  POINT a = ToSurface(*d, d->st.cur.x, d->st.cur.y), b = ToSurface(*d, x, y);
  d->st.cur = POINT{x, y};
  COLORREF c;
  double w;
  if (!PenOf(*d, c, w)) return TRUE;
  Begin(*d);
  if (d->cr) {
    cairo_move_to(d->cr, a.x + 0.5, a.y + 0.5);
    cairo_line_to(d->cr, b.x + 0.5, b.y + 0.5);
    StrokePen(*d, c, w);
  }
  End(*d);
  Record(*d, ui::Primitive::Line, RECT{a.x, a.y, b.x, b.y}, c);
  return TRUE;
}

static BOOL PolyPath(HDC h, const POINT* pts, int n, bool close) {
  DC* d = Dc(h);
  if (!d || !pts || n < 2) return FALSE;
  std::vector<POINT> s(static_cast<size_t>(n));
  RECT bounds{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (int i = 0; i < n; ++i) {
    s[static_cast<size_t>(i)] = ToSurface(*d, pts[i].x, pts[i].y);
    bounds.left = std::min(bounds.left, s[static_cast<size_t>(i)].x);
    bounds.top = std::min(bounds.top, s[static_cast<size_t>(i)].y);
    bounds.right = std::max(bounds.right, s[static_cast<size_t>(i)].x);
    bounds.bottom = std::max(bounds.bottom, s[static_cast<size_t>(i)].y);
  }
  COLORREF fill = 0, pen = 0;
  double w = 1;
  const bool hasFill = close && BrushOf(*d, d->st.brush, fill);
  const bool hasPen = PenOf(*d, pen, w);
  Begin(*d);
  if (d->cr) {
    auto path = [&] {
      cairo_move_to(d->cr, s[0].x + 0.5, s[0].y + 0.5);
      for (size_t i = 1; i < s.size(); ++i) cairo_line_to(d->cr, s[i].x + 0.5, s[i].y + 0.5);
      if (close) cairo_close_path(d->cr);
    };
    if (hasFill) {
      path();
      SetColor(d->cr, fill);
      cairo_fill(d->cr);
    }
    if (hasPen) {
      path();
      StrokePen(*d, pen, w);
    }
  }
  End(*d);
  Record(*d, close ? ui::Primitive::Polygon : ui::Primitive::Line, bounds, hasFill ? fill : pen);
  return TRUE;
}

BOOL Polyline(HDC h, const POINT* p, int n) { return PolyPath(h, p, n, false); }
BOOL Polygon(HDC h, const POINT* p, int n) { return PolyPath(h, p, n, true); }
BOOL PolyPolygon(HDC h, const POINT* p, const INT* counts, int n) {
  if (!p || !counts) return FALSE;
  for (int i = 0; i < n; ++i) {
    Polygon(h, p, counts[i]);
    p += counts[i];
  }
  return TRUE;
}

static BOOL Shape(HDC h, int l, int t, int r, int b, bool ellipse, double radius = 0) {
  DC* d = Dc(h);
  if (!d) return FALSE;
  RECT s = RectToSurface(*d, l, t, r, b);
  COLORREF fill = 0, pen = 0;
  double w = 1;
  const bool hasFill = BrushOf(*d, d->st.brush, fill);
  const bool hasPen = PenOf(*d, pen, w);
  Begin(*d);
  if (d->cr && s.right > s.left && s.bottom > s.top) {
    auto path = [&](double inset) {
      double x = s.left + inset, y = s.top + inset, cw = s.right - s.left - 2 * inset, ch = s.bottom - s.top - 2 * inset;
      if (cw <= 0 || ch <= 0) return;
      if (ellipse) {
        cairo_save(d->cr);
        cairo_translate(d->cr, x + cw / 2, y + ch / 2);
        cairo_scale(d->cr, cw / 2, ch / 2);
        cairo_arc(d->cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(d->cr);
      } else if (radius > 0) {
        double rr = std::min({radius, cw / 2, ch / 2});
        cairo_new_sub_path(d->cr);
        cairo_arc(d->cr, x + cw - rr, y + rr, rr, -M_PI / 2, 0);
        cairo_arc(d->cr, x + cw - rr, y + ch - rr, rr, 0, M_PI / 2);
        cairo_arc(d->cr, x + rr, y + ch - rr, rr, M_PI / 2, M_PI);
        cairo_arc(d->cr, x + rr, y + rr, rr, M_PI, 3 * M_PI / 2);
        cairo_close_path(d->cr);
      } else {
        cairo_rectangle(d->cr, x, y, cw, ch);
      }
    };
    if (hasFill) {
      path(0);
      SetColor(d->cr, fill);
      cairo_fill(d->cr);
    }
    if (hasPen) {
      path(0.5);
      StrokePen(*d, pen, w);
    }
  }
  End(*d);
  Record(*d, ellipse ? ui::Primitive::Ellipse : ui::Primitive::Rect, s, hasFill ? fill : pen);
  return TRUE;
}

BOOL Rectangle(HDC h, int l, int t, int r, int b) { return Shape(h, l, t, r, b, false); }
BOOL RoundRect(HDC h, int l, int t, int r, int b, int w, int) { return Shape(h, l, t, r, b, false, w / 2.0); }
BOOL Ellipse(HDC h, int l, int t, int r, int b) { return Shape(h, l, t, r, b, true); }

BOOL Arc(HDC h, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  DC* d = Dc(h);
  if (!d) return FALSE;
  RECT s = RectToSurface(*d, l, t, r, b);
  POINT p1 = ToSurface(*d, x1, y1), p2 = ToSurface(*d, x2, y2);
  COLORREF pen;
  double w;
  if (!PenOf(*d, pen, w)) return TRUE;
  Begin(*d);
  if (d->cr && s.right > s.left && s.bottom > s.top) {
    double cx = (s.left + s.right) / 2.0, cy = (s.top + s.bottom) / 2.0;
    double rx = (s.right - s.left) / 2.0, ry = (s.bottom - s.top) / 2.0;
    double a1 = std::atan2((p1.y - cy) / ry, (p1.x - cx) / rx), a2 = std::atan2((p2.y - cy) / ry, (p2.x - cx) / rx);
    cairo_save(d->cr);
    cairo_translate(d->cr, cx, cy);
    cairo_scale(d->cr, rx, ry);
    cairo_arc_negative(d->cr, 0, 0, 1, a1, a2);  // counter-clockwise on screen
    cairo_restore(d->cr);
    StrokePen(*d, pen, w);
  }
  End(*d);
  Record(*d, ui::Primitive::Line, s, pen);
  return TRUE;
}

BOOL Pie(HDC h, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  Arc(h, l, t, r, b, x1, y1, x2, y2);
  return TRUE;
}

COLORREF GetPixel(HDC h, int x, int y) {
  DC* d = Dc(h);
  if (!d || !d->cr) return CLR_INVALID;
  cairo_surface_t* s = cairo_get_target(d->cr);
  POINT p = ToSurface(*d, x, y);
  cairo_surface_flush(s);
  if (p.x < 0 || p.y < 0 || p.x >= cairo_image_surface_get_width(s) || p.y >= cairo_image_surface_get_height(s))
    return CLR_INVALID;
  const uint32_t px = *reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                         p.y * cairo_image_surface_get_stride(s) + p.x * 4);
  return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
}

COLORREF SetPixel(HDC h, int x, int y, COLORREF c) {
  DC* d = Dc(h);
  if (!d) return CLR_INVALID;
  RECT s = RectToSurface(*d, x, y, x + 1, y + 1);
  Begin(*d);
  if (d->cr) {
    SetColor(d->cr, c);
    cairo_rectangle(d->cr, s.left, s.top, 1, 1);
    cairo_fill(d->cr);
  }
  End(*d);
  return c;
}

BOOL PatBlt(HDC h, int x, int y, int w, int hh, DWORD rop) {
  DC* d = Dc(h);
  if (!d) return FALSE;
  RECT r{x, y, x + w, y + hh};
  if (rop == WHITENESS) {
    HBRUSH b = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    return FillRect(h, &r, b);
  }
  if (rop == BLACKNESS) return FillRect(h, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  if (rop == DSTINVERT || rop == PATINVERT) return InvertRect(h, &r);
  return FillRect(h, &r, static_cast<HBRUSH>(d->st.brush));
}

BOOL StretchBlt(HDC hd, int xd, int yd, int wd, int hd2, HDC hs, int xs, int ys, int ws, int hs2, DWORD rop) {
  DC* d = Dc(hd);
  DC* s = Dc(hs);
  if (!d) return FALSE;
  if (rop != SRCCOPY && rop != SRCPAINT && rop != SRCAND && rop != SRCINVERT && rop != NOTSRCCOPY && rop != MERGECOPY)
    return PatBlt(hd, xd, yd, wd, hd2, rop);
  if (!s || !s->cr || ws == 0 || hs2 == 0) return FALSE;
  RECT dr = RectToSurface(*d, xd, yd, xd + wd, yd + hd2);
  POINT so = ToSurface(*s, xs, ys);
  Begin(*d);
  if (d->cr) {
    cairo_surface_t* src = cairo_get_target(s->cr);
    cairo_surface_flush(src);
    cairo_rectangle(d->cr, dr.left, dr.top, dr.right - dr.left, dr.bottom - dr.top);
    cairo_clip(d->cr);
    cairo_translate(d->cr, dr.left, dr.top);
    cairo_scale(d->cr, static_cast<double>(dr.right - dr.left) / ws, static_cast<double>(dr.bottom - dr.top) / hs2);
    cairo_set_source_surface(d->cr, src, -so.x, -so.y);
    if (rop == SRCAND) cairo_set_operator(d->cr, CAIRO_OPERATOR_MULTIPLY);
    if (rop == SRCINVERT) cairo_set_operator(d->cr, CAIRO_OPERATOR_DIFFERENCE);
    cairo_paint(d->cr);
  }
  End(*d);
  Record(*d, ui::Primitive::Image, dr, 0);
  return TRUE;
}

BOOL BitBlt(HDC hd, int x, int y, int cx, int cy, HDC hs, int x1, int y1, DWORD rop) {
  return StretchBlt(hd, x, y, cx, cy, hs, x1, y1, cx, cy, rop);
}

// ---- Text ----

static const LOGFONT& FontOf(DC& d) {
  static LOGFONT def = DefaultGuiFont();
  GdiObj* o = Obj(d.st.font);
  return o && o->type == OBJ_FONT ? o->font : def;
}

static double FontScale(const DC& d) {
  double sx, sy;
  Scale(d.st, sx, sy);
  return std::fabs(sy);
}

BOOL GetTextExtentPoint32(HDC h, LPCSTR s, int n, LPSIZE out) {
  DC* d = Dc(h);
  if (!d || !out) return FALSE;
  std::string t = s ? std::string(s, static_cast<size_t>(std::max(n, 0))) : std::string();
  const double scale = FontScale(*d);
  const LOGFONT& lf = FontOf(*d);
  double wpx = TextWidthOf(lf, scale, t);
  FontMetrics m = MetricsOf(lf, scale);
  double sx, sy;
  Scale(d->st, sx, sy);
  out->cx = static_cast<LONG>(std::lround(wpx / std::fabs(sx)));
  out->cy = static_cast<LONG>(std::lround(m.height / std::fabs(sy)));
  return TRUE;
}

BOOL GetTextExtentExPoint(HDC h, LPCSTR s, int n, int maxExtent, LPINT fit, LPINT dx, LPSIZE size) {
  DC* d = Dc(h);
  if (!d || !s) return FALSE;
  int count = 0;
  for (int i = 1; i <= n; ++i) {
    SIZE sz;
    GetTextExtentPoint32(h, s, i, &sz);
    if (dx) dx[i - 1] = sz.cx;
    if (sz.cx <= maxExtent) count = i;
  }
  if (fit) *fit = count;
  if (size) GetTextExtentPoint32(h, s, n, size);
  return TRUE;
}

BOOL GetTextMetrics(HDC h, LPTEXTMETRIC tm) {
  DC* d = Dc(h);
  if (!d || !tm) return FALSE;
  const LOGFONT& lf = FontOf(*d);
  double sx, sy;
  Scale(d->st, sx, sy);
  const double scale = std::fabs(sy);
  FontMetrics m = MetricsOf(lf, scale);
  memset(tm, 0, sizeof(*tm));
  auto lg = [&](int v) { return static_cast<LONG>(std::lround(v / scale)); };
  tm->tmHeight = lg(m.height);
  tm->tmAscent = lg(m.ascent);
  tm->tmDescent = lg(m.descent);
  tm->tmInternalLeading = lg(m.internalLeading);
  tm->tmAveCharWidth = lg(m.aveCharWidth);
  tm->tmMaxCharWidth = lg(m.maxCharWidth);
  tm->tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
  tm->tmItalic = lf.lfItalic;
  tm->tmUnderlined = lf.lfUnderline;
  tm->tmCharSet = lf.lfCharSet;
  tm->tmFirstChar = 32;
  tm->tmLastChar = 255;
  tm->tmDefaultChar = '?';
  tm->tmBreakChar = ' ';
  tm->tmDigitizedAspectX = tm->tmDigitizedAspectY = 96;
  return TRUE;
}

int GetTextFace(HDC h, int c, LPSTR name) {
  DC* d = Dc(h);
  if (!d) return 0;
  const LOGFONT& lf = FontOf(*d);
  int len = static_cast<int>(strlen(lf.lfFaceName));
  if (name && c > 0) {
    int n = std::min(len, c - 1);
    memcpy(name, lf.lfFaceName, static_cast<size_t>(n));
    name[n] = 0;
  }
  return len + 1;
}

BOOL GetCharWidth32(HDC h, UINT first, UINT last, LPINT out) {
  if (!Dc(h) || !out) return FALSE;
  for (UINT c = first; c <= last; ++c) {
    char ch = static_cast<char>(c);
    SIZE sz;
    GetTextExtentPoint32(h, &ch, 1, &sz);
    out[c - first] = sz.cx;
  }
  return TRUE;
}

// Draws text with its top-left (or aligned) corner at a logical point; underline is the index of a character
// to underline (mnemonic), -1 for none.
static void TextAt(DC& d, int x, int y, const std::string& text, const RECT* clipLogical, bool opaqueRect,
                   int underline = -1) {
  const LOGFONT& lf = FontOf(d);
  const double scale = FontScale(d);
  FontMetrics m = MetricsOf(lf, scale);
  const double wpx = TextWidthOf(lf, scale, text);
  POINT p = ToSurface(d, x, y);
  double left = p.x, top = p.y;
  const UINT align = d.st.align;
  if ((align & TA_CENTER) == TA_CENTER)
    left -= wpx / 2;
  else if (align & TA_RIGHT)
    left -= wpx;
  if ((align & TA_BASELINE) == TA_BASELINE)
    top -= m.ascent;
  else if (align & TA_BOTTOM)
    top -= m.height;
  if (align & TA_UPDATECP) d.st.cur.x += static_cast<LONG>(std::lround(wpx));
  RECT box{static_cast<LONG>(std::floor(left)), static_cast<LONG>(std::floor(top)),
           static_cast<LONG>(std::ceil(left + wpx)), static_cast<LONG>(top) + m.height};
  Begin(d);
  if (d.cr && clipLogical) {
    RECT c = RectToSurface(d, clipLogical->left, clipLogical->top, clipLogical->right, clipLogical->bottom);
    cairo_rectangle(d.cr, c.left, c.top, c.right - c.left, c.bottom - c.top);
    cairo_clip(d.cr);
  }
  if (d.cr && d.st.bkMode == OPAQUE && !opaqueRect && !text.empty()) {
    SetColor(d.cr, d.st.bk);
    cairo_rectangle(d.cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
    cairo_fill(d.cr);
  }
  if (d.cr && !text.empty()) {
    Resolved r = Resolve(lf, scale);
    cairo_set_scaled_font(d.cr, Scaled(r.family, r.bold, r.italic, r.px));
    cairo_set_antialias(d.cr, CAIRO_ANTIALIAS_GRAY);
    SetColor(d.cr, d.st.text);
    std::string utf8 = winplat::Cp1252ToUtf8(text);
    cairo_move_to(d.cr, left, top + m.ascent);
    cairo_show_text(d.cr, utf8.c_str());
    cairo_set_antialias(d.cr, CAIRO_ANTIALIAS_NONE);
    auto hline = [&](double x0, double x1, double yy) {
      cairo_rectangle(d.cr, x0, yy, std::max(1.0, x1 - x0), 1);
      cairo_fill(d.cr);
    };
    if (lf.lfUnderline) hline(left, left + wpx, top + m.ascent + 1);
    if (lf.lfStrikeOut) hline(left, left + wpx, top + m.ascent * 0.65);
    if (underline >= 0 && underline < static_cast<int>(text.size())) {
      double x0 = left + TextWidthOf(lf, scale, text.substr(0, static_cast<size_t>(underline)));
      double x1 = left + TextWidthOf(lf, scale, text.substr(0, static_cast<size_t>(underline) + 1));
      hline(x0, x1, top + m.ascent + 1);
    }
  }
  End(d);
  if (!text.empty()) Record(d, ui::Primitive::Text, box, d.st.text, text, &lf, m.height);
}

namespace ui::detail {

int TextWidthUtf8(HDC h, const std::string& utf8) {
  DC* d = Dc(h);
  if (!d || utf8.empty()) return 0;
  Resolved r = Resolve(FontOf(*d), FontScale(*d));
  cairo_text_extents_t te;
  cairo_scaled_font_text_extents(Scaled(r.family, r.bold, r.italic, r.px), utf8.c_str(), &te);
  double sx, sy;
  Scale(d->st, sx, sy);
  return static_cast<int>(std::lround(te.x_advance / std::fabs(sx)));
}

void TextOutUtf8(HDC h, int x, int y, const std::string& utf8, const std::string& recorded) {
  DC* d = Dc(h);
  if (!d || utf8.empty()) return;
  const LOGFONT& lf = FontOf(*d);
  const double scale = FontScale(*d);
  FontMetrics m = MetricsOf(lf, scale);
  Resolved r = Resolve(lf, scale);
  cairo_scaled_font_t* sf = Scaled(r.family, r.bold, r.italic, r.px);
  cairo_text_extents_t te;
  cairo_scaled_font_text_extents(sf, utf8.c_str(), &te);
  const double wpx = te.x_advance;
  POINT p = ToSurface(*d, x, y);
  const double left = p.x, top = p.y;
  RECT box{static_cast<LONG>(std::floor(left)), static_cast<LONG>(std::floor(top)),
           static_cast<LONG>(std::ceil(left + wpx)), static_cast<LONG>(top) + m.height};
  Begin(*d);
  if (d->cr && d->st.bkMode == OPAQUE) {
    SetColor(d->cr, d->st.bk);
    cairo_rectangle(d->cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
    cairo_fill(d->cr);
  }
  if (d->cr) {
    cairo_set_scaled_font(d->cr, sf);
    cairo_set_antialias(d->cr, CAIRO_ANTIALIAS_GRAY);
    SetColor(d->cr, d->st.text);
    cairo_move_to(d->cr, left, top + m.ascent);
    cairo_show_text(d->cr, utf8.c_str());
    cairo_set_antialias(d->cr, CAIRO_ANTIALIAS_NONE);
    if (lf.lfUnderline) {
      cairo_rectangle(d->cr, left, top + m.ascent + 1, std::max(1.0, wpx), 1);
      cairo_fill(d->cr);
    }
  }
  End(*d);
  Record(*d, ui::Primitive::Text, box, d->st.text, recorded, &lf, m.height);
}

}  // namespace ui::detail

BOOL TextOut(HDC h, int x, int y, LPCSTR s, int n) {
  DC* d = Dc(h);
  if (!d || !s || n < 0) return FALSE;
  if (d->st.align & TA_UPDATECP) {
    x = d->st.cur.x;
    y = d->st.cur.y;
  }
  TextAt(*d, x, y, std::string(s, static_cast<size_t>(n)), nullptr, false);
  return TRUE;
}

BOOL ExtTextOut(HDC h, int x, int y, UINT options, const RECT* r, LPCSTR s, UINT n, const INT*) {
  DC* d = Dc(h);
  if (!d) return FALSE;
  if ((options & ETO_OPAQUE) && r) {
    HBRUSH b = CreateSolidBrush(d->st.bk);
    FillRect(h, r, b);
    DeleteObject(b);
  }
  if (s && n > 0) TextAt(*d, x, y, std::string(s, n), (options & ETO_CLIPPED) ? r : nullptr, (options & ETO_OPAQUE) != 0);
  return TRUE;
}

namespace {

int LogicalWidth(DC& d, const std::string& t) {
  SIZE sz;
  HDC h = nullptr;
  (void)h;
  const double scale = FontScale(d);
  double sx, sy;
  Scale(d.st, sx, sy);
  sz.cx = static_cast<LONG>(std::lround(TextWidthOf(FontOf(d), scale, t) / std::fabs(sx)));
  return sz.cx;
}

std::string ExpandTabs(const std::string& s, int tabChars) {
  std::string out;
  for (char c : s) {
    if (c == '\t')
      out.append(static_cast<size_t>(tabChars - static_cast<int>(out.size()) % tabChars), ' ');
    else
      out.push_back(c);
  }
  return out;
}

std::string Ellipsize(DC& d, const std::string& s, int width, UINT fmt) {
  if (LogicalWidth(d, s) <= width) return s;
  if (fmt & DT_PATH_ELLIPSIS) {
    size_t slash = s.find_last_of("\\/");
    std::string tail = slash == std::string::npos ? s : s.substr(slash);
    std::string head = slash == std::string::npos ? std::string() : s.substr(0, slash);
    while (!head.empty() && LogicalWidth(d, head + "..." + tail) > width) head.pop_back();
    if (!head.empty() || LogicalWidth(d, "..." + tail) <= width) return head + "..." + tail;
  }
  std::string t = s;
  while (!t.empty() && LogicalWidth(d, t + "...") > width) t.pop_back();
  return t + "...";
}

}  // namespace

int DrawText(HDC h, LPCSTR text, int n, LPRECT rc, UINT fmt) {
  DC* d = Dc(h);
  if (!d || !text || !rc) return 0;
  std::string s = n < 0 ? std::string(text) : std::string(text, static_cast<size_t>(n));
  // Mnemonic prefixes.
  std::string plain;
  int underline = -1;
  if (!(fmt & DT_NOPREFIX)) {
    for (size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '&' && i + 1 < s.size()) {
        if (s[i + 1] != '&' && underline < 0) underline = static_cast<int>(plain.size());
        ++i;
      }
      plain.push_back(s[i]);
    }
  } else {
    plain = s;
  }
  if (fmt & DT_EXPANDTABS) plain = ExpandTabs(plain, 8);
  TEXTMETRIC tm;
  GetTextMetrics(h, &tm);
  const int lineH = tm.tmHeight + ((fmt & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  const int width = rc->right - rc->left;
  struct Line {
    std::string text;
    int start;
  };
  std::vector<Line> lines;
  if (fmt & DT_SINGLELINE) {
    std::string one;
    for (char c : plain)
      if (c != '\r' && c != '\n') one.push_back(c);
    lines.push_back({one, 0});
  } else {
    size_t pos = 0;
    int offset = 0;
    while (true) {
      size_t nl = plain.find('\n', pos);
      std::string para = plain.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
      if (!para.empty() && para.back() == '\r') para.pop_back();
      if ((fmt & DT_WORDBREAK) && width > 0) {
        size_t i = 0;
        while (true) {
          size_t best = std::string::npos;
          size_t j = i;
          while (j <= para.size()) {
            size_t sp = para.find(' ', j);
            size_t end = sp == std::string::npos ? para.size() : sp;
            if (LogicalWidth(*d, para.substr(i, end - i)) <= width || best == std::string::npos) {
              if (LogicalWidth(*d, para.substr(i, end - i)) > width && best == std::string::npos) {
                best = end;  // a word longer than the line stands alone
                break;
              }
              best = end;
            } else {
              break;
            }
            if (sp == std::string::npos) break;
            j = sp + 1;
          }
          if (best == std::string::npos) best = para.size();
          lines.push_back({para.substr(i, best - i), offset + static_cast<int>(i)});
          i = best;
          while (i < para.size() && para[i] == ' ') ++i;
          if (i >= para.size()) break;
        }
      } else {
        lines.push_back({para, offset});
      }
      if (nl == std::string::npos) break;
      offset += static_cast<int>(nl - pos + 1);
      pos = nl + 1;
    }
  }
  int maxW = 0;
  for (Line& l : lines) {
    if ((fmt & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) && !(fmt & DT_CALCRECT))
      l.text = Ellipsize(*d, l.text, width, fmt);
    maxW = std::max(maxW, LogicalWidth(*d, l.text));
  }
  const int total = lineH * static_cast<int>(lines.size());
  if (fmt & DT_CALCRECT) {
    if (!(fmt & DT_WORDBREAK) || maxW > width) rc->right = rc->left + maxW;
    rc->bottom = rc->top + total;
    return total;
  }
  int y = rc->top;
  if (fmt & DT_SINGLELINE) {
    if (fmt & DT_VCENTER)
      y = rc->top + (rc->bottom - rc->top - lineH) / 2;
    else if (fmt & DT_BOTTOM)
      y = rc->bottom - lineH;
  }
  const UINT savedAlign = d->st.align;
  d->st.align = 0;
  for (const Line& l : lines) {
    int w = LogicalWidth(*d, l.text);
    int x = rc->left;
    if (fmt & DT_CENTER)
      x = rc->left + (width - w) / 2;
    else if (fmt & DT_RIGHT)
      x = rc->right - w;
    int ul = -1;
    if (underline >= l.start && underline < l.start + static_cast<int>(l.text.size())) ul = underline - l.start;
    TextAt(*d, x, y, l.text, (fmt & DT_NOCLIP) ? nullptr : rc, false, ul);
    y += lineH;
  }
  d->st.align = savedAlign;
  return (fmt & DT_VCENTER) && (fmt & DT_SINGLELINE) ? total : total;
}

LONG TabbedTextOut(HDC h, int x, int y, LPCSTR s, int n, int nTabs, const int* tabs, int origin) {
  DC* d = Dc(h);
  if (!d || !s) return 0;
  std::string t(s, static_cast<size_t>(std::max(n, 0)));
  int cx = x;
  size_t start = 0;
  int tabIndex = 0;
  while (start <= t.size()) {
    size_t tab = t.find('\t', start);
    std::string part = t.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
    TextAt(*d, cx, y, part, nullptr, false);
    cx += LogicalWidth(*d, part);
    if (tab == std::string::npos) break;
    int stop = (nTabs > 0 && tabs) ? tabs[std::min(tabIndex, nTabs - 1)] * (tabIndex >= nTabs ? tabIndex - nTabs + 2 : 1) : 8 * 6 * (tabIndex + 1);
    cx = std::max(cx, origin + stop);
    ++tabIndex;
    start = tab + 1;
  }
  TEXTMETRIC tm;
  GetTextMetrics(h, &tm);
  return MAKELONG(static_cast<WORD>(cx - x), static_cast<WORD>(tm.tmHeight));
}

DWORD GetTabbedTextExtent(HDC h, LPCSTR s, int n, int, const int*) {
  SIZE sz{0, 0};
  std::string t = s ? ExpandTabs(std::string(s, static_cast<size_t>(std::max(n, 0))), 8) : std::string();
  GetTextExtentPoint32(h, t.c_str(), static_cast<int>(t.size()), &sz);
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(sz.cx), static_cast<WORD>(sz.cy)));
}

BOOL GdiFlush() { return TRUE; }

// ---- Edges and frame controls ----

static void Line2(HDC h, int x0, int y0, int x1, int y1, COLORREF c) {
  HPEN p = CreatePen(PS_SOLID, 1, c);
  HGDIOBJ old = SelectObject(h, p);
  MoveToEx(h, x0, y0, nullptr);
  LineTo(h, x1, y1);
  SelectObject(h, old);
  DeleteObject(p);
}

static void EdgePair(HDC h, RECT& r, UINT flags, COLORREF tl, COLORREF br) {
  if (flags & BF_TOP) Line2(h, r.left, r.top, r.right, r.top, tl);
  if (flags & BF_LEFT) Line2(h, r.left, r.top, r.left, r.bottom, tl);
  if (flags & BF_BOTTOM) Line2(h, r.left, r.bottom - 1, r.right, r.bottom - 1, br);
  if (flags & BF_RIGHT) Line2(h, r.right - 1, r.top, r.right - 1, r.bottom, br);
  if (flags & BF_LEFT) ++r.left;
  if (flags & BF_TOP) ++r.top;
  if (flags & BF_RIGHT) --r.right;
  if (flags & BF_BOTTOM) --r.bottom;
}

BOOL DrawEdge(HDC h, LPRECT rc, UINT edge, UINT flags) {
  DC* d = Dc(h);
  if (!d || !rc) return FALSE;
  RECT r = *rc;
  const bool flat = (flags & BF_FLAT) != 0, mono = (flags & BF_MONO) != 0;
  auto c = [&](int idx) { return mono ? GetSysColor(COLOR_WINDOWFRAME) : flat ? GetSysColor(COLOR_BTNSHADOW) : GetSysColor(idx); };
  if (edge & BDR_OUTER) {
    if (edge & BDR_RAISEDOUTER)
      EdgePair(h, r, flags, c(COLOR_3DLIGHT), c(COLOR_3DDKSHADOW));
    else
      EdgePair(h, r, flags, c(COLOR_3DSHADOW), c(COLOR_3DHILIGHT));
  }
  if (edge & BDR_INNER) {
    if (edge & BDR_RAISEDINNER)
      EdgePair(h, r, flags, c(COLOR_3DHILIGHT), c(COLOR_3DSHADOW));
    else
      EdgePair(h, r, flags, c(COLOR_3DDKSHADOW), c(COLOR_3DLIGHT));
  }
  if (flags & BF_MIDDLE) FillRect(h, &r, GetSysColorBrush(COLOR_BTNFACE));
  if (flags & BF_ADJUST) *rc = r;
  return TRUE;
}

BOOL DrawFrameControl(HDC h, LPRECT rc, UINT type, UINT state) {
  DC* d = Dc(h);
  if (!d || !rc) return FALSE;
  RECT r = *rc;
  const COLORREF fg = (state & DFCS_INACTIVE) ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_BTNTEXT);
  if (type == DFC_BUTTON && (state & DFCS_BUTTONPUSH)) {
    DrawEdge(h, &r, (state & (DFCS_PUSHED | DFCS_CHECKED)) ? EDGE_SUNKEN : EDGE_RAISED,
             BF_RECT | BF_MIDDLE | BF_ADJUST | ((state & DFCS_FLAT) ? BF_FLAT : 0));
    if (state & DFCS_ADJUSTRECT) *rc = r;
    return TRUE;
  }
  if (type == DFC_BUTTON) {
    const int size = std::min<int>({13, static_cast<int>(r.right - r.left), static_cast<int>(r.bottom - r.top)});
    RECT box{r.left, r.top + (r.bottom - r.top - size) / 2, r.left + size, r.top + (r.bottom - r.top - size) / 2 + size};
    const COLORREF back = (state & (DFCS_INACTIVE | DFCS_PUSHED)) ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_WINDOW);
    if (state & DFCS_BUTTONRADIO) {
      HBRUSH b = CreateSolidBrush(back);
      HPEN p = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
      HGDIOBJ ob = SelectObject(h, b), op = SelectObject(h, p);
      Ellipse(h, box.left, box.top, box.right, box.bottom);
      if (state & DFCS_CHECKED) {
        HBRUSH dot = CreateSolidBrush(fg);
        SelectObject(h, dot);
        SelectObject(h, GetStockObject(NULL_PEN));
        Ellipse(h, box.left + 4, box.top + 4, box.right - 4, box.bottom - 4);
        SelectObject(h, b);
        DeleteObject(dot);
      }
      SelectObject(h, ob);
      SelectObject(h, op);
      DeleteObject(b);
      DeleteObject(p);
    } else {
      DrawEdge(h, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST | ((state & DFCS_FLAT) ? BF_FLAT : 0));
      HBRUSH b = CreateSolidBrush(back);
      FillRect(h, &box, b);
      DeleteObject(b);
      if (state & DFCS_CHECKED) {
        const int x = box.left + 1, y = box.top + 3;
        for (int k = 0; k < 3; ++k) {
          Line2(h, x, y + 2 + k, x + 2, y + 4 + k, fg);
          Line2(h, x + 2, y + 4 + k, x + 7, y - 1 + k, fg);
        }
      }
    }
    return TRUE;
  }
  if (type == DFC_SCROLL || type == DFC_CAPTION || type == DFC_MENU) {
    if (type != DFC_MENU)
      DrawEdge(h, &r, (state & DFCS_PUSHED) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST |
               ((state & DFCS_FLAT) ? BF_FLAT : 0));
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    const int k = std::max<int>(2, std::min<int>(r.right - r.left, r.bottom - r.top) / 4);
    HBRUSH b = CreateSolidBrush(fg);
    HGDIOBJ ob = SelectObject(h, b), op = SelectObject(h, GetStockObject(NULL_PEN));
    const UINT kind = state & 0xFF;
    if (type == DFC_SCROLL) {
      POINT t[3];
      if (kind == DFCS_SCROLLUP) t[0] = {cx - k, cy + k / 2}, t[1] = {cx + k + 1, cy + k / 2}, t[2] = {cx, cy - k / 2 - 1};
      else if (kind == DFCS_SCROLLLEFT) t[0] = {cx + k / 2, cy - k}, t[1] = {cx + k / 2, cy + k + 1}, t[2] = {cx - k / 2 - 1, cy};
      else if (kind == DFCS_SCROLLRIGHT) t[0] = {cx - k / 2, cy - k}, t[1] = {cx - k / 2, cy + k + 1}, t[2] = {cx + k / 2 + 1, cy};
      else t[0] = {cx - k, cy - k / 2}, t[1] = {cx + k + 1, cy - k / 2}, t[2] = {cx, cy + k / 2 + 1};
      Polygon(h, t, 3);
    } else if (type == DFC_CAPTION) {
      Line2(h, cx - k, cy - k, cx + k + 1, cy + k + 1, fg);
      Line2(h, cx + k, cy - k, cx - k - 1, cy + k + 1, fg);
    } else {
      Line2(h, cx - k, cy, cx - k / 2, cy + k, fg);
      Line2(h, cx - k / 2, cy + k, cx + k, cy - k, fg);
    }
    SelectObject(h, ob);
    SelectObject(h, op);
    DeleteObject(b);
    return TRUE;
  }
  return FALSE;
}

BOOL DrawIcon(HDC h, int x, int y, HICON) {
  DC* d = Dc(h);
  if (!d) return FALSE;
  RECT r{x, y, x + 32, y + 32};
  HBRUSH b = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(h, &r, b);
  DeleteObject(b);
  return TRUE;
}
