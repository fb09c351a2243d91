// Internal GDI objects and device contexts of the window layer.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/detail/state.h"

namespace ui::detail {

struct GdiObj {
  DWORD type = 0;  // OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP, OBJ_REGION
  bool stock = false;
  LOGPEN pen{};
  LOGBRUSH brush{};
  LOGFONT font{};
  int width = 0, height = 0;
  cairo_surface_t* surface = nullptr;  // bitmaps
  HDC selectedIn = nullptr;
  RECT region{};
  ~GdiObj() {
    if (surface) cairo_surface_destroy(surface);
  }
};

struct DCState {
  HGDIOBJ pen = nullptr, brush = nullptr, font = nullptr, bitmap = nullptr;
  COLORREF text = 0, bk = RGB(255, 255, 255), dcBrush = RGB(255, 255, 255), dcPen = 0;
  int bkMode = OPAQUE, rop2 = R2_COPYPEN, mapMode = MM_TEXT;
  UINT align = 0;
  POINT wOrg{0, 0}, vOrg{0, 0};
  SIZE wExt{1, 1}, vExt{1, 1};
  bool hasClip = false;
  RECT clip{};  // in surface coordinates
  POINT cur{0, 0};
};

struct DC {
  HWND window = nullptr;
  bool memory = false;
  bool fromRender = false;   // owned by a rendering session
  POINT origin{0, 0};        // surface position of the device origin
  RECT bounds{-100000, -100000, 100000, 100000};  // surface clip of the drawing area
  cairo_t* cr = nullptr;
  std::vector<ui::Primitive>* record = nullptr;
  DCState st;
  std::vector<DCState> saved;
  std::vector<std::pair<int, int>> caps;  // device capabilities of this context (a printer's), before the screen's
  ~DC() {
    if (cr) cairo_destroy(cr);
  }
};

GdiObj* Obj(HGDIOBJ h);
DC* Dc(HDC h);
HDC NewDC(std::unique_ptr<DC> dc);
// Text through the Liberation faces: the width of a text and the metrics of a font in device pixels.
struct FontMetrics {
  int height, ascent, descent, internalLeading, aveCharWidth, maxCharWidth;
};
FontMetrics MetricsOf(const LOGFONT& lf, double scale);
double TextWidthOf(const LOGFONT& lf, double scale, const std::string& cp1252);
double TextWidthOfUtf8(const LOGFONT& lf, double scale, const std::string& utf8);
LOGFONT DefaultGuiFont();
cairo_surface_t* BitmapSurface(HBITMAP bmp);
// Text given in UTF-8, drawn with its top-left corner at a logical point in the DC's font, colours and
// background mode, and recorded with the text `recorded`; its width in logical units.
void TextOutUtf8(HDC h, int x, int y, const std::string& utf8, const std::string& recorded);
int TextWidthUtf8(HDC h, const std::string& utf8);
HBITMAP BitmapFromSurface(cairo_surface_t* s);
// Each tab replaced by the blanks up to the next multiple of tabChars characters.
std::string ExpandTabs(const std::string& s, int tabChars);
// Mapping (gdi.cpp): logical units to the surface's pixels, the scale of the mapping mode, and the clip
// rectangle in surface pixels.
void Scale(const DCState& st, double& sx, double& sy);
POINT ToSurface(const DC& d, double x, double y);
RECT RectToSurface(const DC& d, int l, int t, int r, int b);
RECT EffectiveClip(const DC& d);
// Drawing (gdidraw.cpp): a primitive is drawn between Begin and End (clipped, in the DC's raster
// operation) and recorded when the DC records.
void SetColor(cairo_t* cr, COLORREF c);
void Begin(DC& d);
void End(DC& d);
void Record(DC& d, ui::Primitive::Kind kind, RECT r, COLORREF c, const std::string& text = std::string(),
            const LOGFONT* lf = nullptr, int height = 0);

}  // namespace ui::detail
