// Drawing into device contexts: rectangles, lines, shapes, pixels, bit-block transfers, edges and frame
// controls. Every primitive drawn into a window DC of a rendering session is recorded (in picture pixels)
// and drawn with cairo.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/ui/detail/gdi.h"

using namespace ui::detail;

// ---- Drawing ----

void ui::detail::SetColor(cairo_t* cr, COLORREF c) {
  // COLORREF channels from 0 to 255 become cairo's 0 to 1 doubles, and the source is always
  // opaque.
  cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

// Begin and End bracket every primitive: this save is undone by End's restore, so the clip,
// operator and antialias settings never carry into the next call. Without a context, both do
// nothing.
void ui::detail::Begin(DC& d) {
  if (!d.cr) return;
  cairo_save(d.cr);
  RECT c = EffectiveClip(d);
  // Width and height are clamped at zero, so an empty effective clip hides everything instead of
  // passing cairo a negative rectangle.
  cairo_rectangle(d.cr, c.left, c.top, std::max(0, static_cast<int>(c.right - c.left)), std::max(0, static_cast<int>(c.bottom - c.top)));
  cairo_clip(d.cr);
  // The three inverting ROP2 modes map to cairo's difference operator; PenOf pairs this with
  // white, so stroked pixels invert.
  if (d.st.rop2 == R2_XORPEN || d.st.rop2 == R2_NOT || d.st.rop2 == R2_NOTXORPEN)
    cairo_set_operator(d.cr, CAIRO_OPERATOR_DIFFERENCE);
  // Antialiasing is turned off so that lines and fills cover whole pixels only.
  cairo_set_antialias(d.cr, CAIRO_ANTIALIAS_NONE);
}
void ui::detail::End(DC& d) {
  if (d.cr) cairo_restore(d.cr);
}

void ui::detail::Record(DC& d, ui::Primitive::Kind kind, RECT r, COLORREF c, const std::string& text,
                               const LOGFONT* lf, int height) {
  // Only DCs with a record list collect primitives. Bounds are in surface coordinates, and the
  // face and weight are filled in only when a font is passed.
  if (!d.record) return;
  RECT clip = EffectiveClip(d), vis;
  // Non-text primitives wholly outside the clip are dropped. Zero-width or zero-height rectangles
  // are always kept, since IntersectRect treats them as empty: a horizontal LineTo, for example,
  // records top equal to bottom.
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

// Returns false when nothing should be stroked: no pen, PS_NULL, or R2_NOP. The width follows the
// x scale and is at least one pixel; for example, width 10 in MM_LOMETRIC gives 10*96/254, about
// 3.8 pixels.
static bool PenOf(DC& d, COLORREF& c, double& width) {
  GdiObj* o = Obj(d.st.pen);
  if (!o || o->pen.lopnStyle == PS_NULL) return false;
  c = d.st.pen == GetStockObject(DC_PEN) ? d.st.dcPen : o->pen.lopnColor;
  double sx, sy;
  Scale(d.st, sx, sy);
  width = std::max(1.0, o->pen.lopnWidth.x * std::fabs(sx));
  // White under the difference operator set by Begin inverts whatever lies beneath.
  if (d.st.rop2 == R2_NOT || d.st.rop2 == R2_XORPEN || d.st.rop2 == R2_NOTXORPEN) c = RGB(255, 255, 255);
  if (d.st.rop2 == R2_NOP) return false;
  return true;
}

// An unknown handle or BS_NULL means no fill; hatch and pattern brushes fill with their lbColor
// alone.
static bool BrushOf(DC& d, HGDIOBJ brush, COLORREF& c) {
  GdiObj* o = Obj(brush);
  if (!o || o->brush.lbStyle == BS_NULL) return false;
  c = brush == GetStockObject(DC_BRUSH) ? d.st.dcBrush : o->brush.lbColor;
  return true;
}

// Only PS_DASH and PS_DOT get dash patterns, and any other style strokes solid; the dash is
// cleared after stroking so it does not carry into the next path.
static void StrokePen(DC& d, COLORREF c, double width) {
  if (!d.cr) return;
  GdiObj* o = Obj(d.st.pen);
  SetColor(d.cr, c);
  cairo_set_line_width(d.cr, width);
  // Without a pen object, the style falls back to PS_SOLID.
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
  // Values 1 to 31 are read as a COLOR_* index plus one, so (HBRUSH)(COLOR_WINDOW+1) becomes the
  // COLOR_WINDOW system brush.
  if (v > 0 && v <= 31) br = GetSysColorBrush(static_cast<int>(v - 1));
  // A brush that fills nothing still reports success.
  if (!BrushOf(*d, br, c)) return 1;
  RECT s = RectToSurface(*d, r->left, r->top, r->right, r->bottom);
  Begin(*d);
  if (d->cr) {
    SetColor(d->cr, c);
    cairo_rectangle(d->cr, s.left, s.top, s.right - s.left, s.bottom - s.top);
    cairo_fill(d->cr);
  }
  End(*d);
  // The fill is recorded whether or not the DC has a cairo context.
  Record(*d, ui::Primitive::Fill, s, c);
  return 1;
}

int FrameRect(HDC h, const RECT* r, HBRUSH br) {
  DC* d = Dc(h);
  COLORREF c;
  // Unlike FillRect, a null or unknown brush makes this call fail.
  if (!d || !r || !BrushOf(*d, br, c)) return 0;
  RECT s = RectToSurface(*d, r->left, r->top, r->right, r->bottom);
  Begin(*d);
  if (d->cr && s.right > s.left && s.bottom > s.top) {
    SetColor(d->cr, c);
    // The half-pixel inset puts the one-pixel outline exactly on the outermost pixels of s.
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
    // The rectangle is inverted by differencing with white whatever the ROP2 mode; nothing is
    // recorded.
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
    // The outline alternates one pixel on and one off in black, drawn inside s; nothing is
    // recorded.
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
  // The position is kept in logical units and mapped only when LineTo draws.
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
  // Both ends are mapped before the position moves, and the position moves even when the pen draws
  // nothing.
  POINT a = ToSurface(*d, d->st.cur.x, d->st.cur.y), b = ToSurface(*d, x, y);
  d->st.cur = POINT{x, y};
  COLORREF c;
  double w;
  if (!PenOf(*d, c, w)) return TRUE;
  Begin(*d);
  if (d->cr) {
    // The half-pixel offsets place a one-pixel line on pixel centres, so it covers whole pixels.
    cairo_move_to(d->cr, a.x + 0.5, a.y + 0.5);
    cairo_line_to(d->cr, b.x + 0.5, b.y + 0.5);
    StrokePen(*d, c, w);
  }
  End(*d);
  // The recorded rectangle holds the two end points in drawing order, unsorted, so left may exceed
  // right.
  Record(*d, ui::Primitive::Line, RECT{a.x, a.y, b.x, b.y}, c);
  return TRUE;
}

static BOOL PolyPath(HDC h, const POINT* pts, int n, bool close) {
  DC* d = Dc(h);
  // Fewer than two points make the call fail. bounds starts inverted so that the first point sets
  // it.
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
  // Only closed shapes take a fill; polylines are stroked only.
  const bool hasFill = close && BrushOf(*d, d->st.brush, fill);
  const bool hasPen = PenOf(*d, pen, w);
  Begin(*d);
  if (d->cr) {
    // The path is built twice because cairo_fill consumes it before the stroke.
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
  // The fill colour is recorded when there was a fill, and the pen colour otherwise.
  Record(*d, close ? ui::Primitive::Polygon : ui::Primitive::Line, bounds, hasFill ? fill : pen);
  return TRUE;
}

BOOL Polyline(HDC h, const POINT* p, int n) { return PolyPath(h, p, n, false); }
BOOL Polygon(HDC h, const POINT* p, int n) { return PolyPath(h, p, n, true); }
BOOL PolyPolygon(HDC h, const POINT* p, const INT* counts, int n) {
  if (!p || !counts) return FALSE;
  // Each polygon takes the next counts[i] points. A count below two fails that polygon alone, yet
  // p still advances and the call returns TRUE.
  for (int i = 0; i < n; ++i) {
    Polygon(h, p, counts[i]);
    p += counts[i];
  }
  return TRUE;
}

// Rectangles, rounded rectangles and ellipses share this code. The fill covers the whole box, and
// the outline is inset half a pixel so a one-pixel pen stays inside s.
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
        // The unit circle is scaled to the box, and the restore drops the scale before stroking,
        // so the line width stays in pixels.
        cairo_scale(d->cr, cw / 2, ch / 2);
        cairo_arc(d->cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(d->cr);
      } else if (radius > 0) {
        // The radius is capped at half the inner width and height so the corner arcs never
        // overlap.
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
// The corner radius is half the ellipse width, so w=8 gives 4; the height argument is ignored.
BOOL RoundRect(HDC h, int l, int t, int r, int b, int w, int) { return Shape(h, l, t, r, b, false, w / 2.0); }
BOOL Ellipse(HDC h, int l, int t, int r, int b) { return Shape(h, l, t, r, b, true); }

BOOL Arc(HDC h, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  DC* d = Dc(h);
  if (!d) return FALSE;
  RECT s = RectToSurface(*d, l, t, r, b);
  POINT p1 = ToSurface(*d, x1, y1), p2 = ToSurface(*d, x2, y2);
  COLORREF pen;
  double w;
  // Only the pen draws, and a pen that strokes nothing makes the call succeed without drawing.
  if (!PenOf(*d, pen, w)) return TRUE;
  Begin(*d);
  if (d->cr && s.right > s.left && s.bottom > s.top) {
    double cx = (s.left + s.right) / 2.0, cy = (s.top + s.bottom) / 2.0;
    double rx = (s.right - s.left) / 2.0, ry = (s.bottom - s.top) / 2.0;
    // The angles come from the radial points divided by the radii, so they land on the ellipse.
    // Example: box 0,0,100,50 and p1 (100,25) give cx 50, cy 25, rx 50, ry 25 and a1 = atan2(0, 1)
    // = 0.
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
  // The pixel is read straight from the target surface, so a cairo context is required; the flush
  // makes pending drawing visible first.
  if (!d || !d->cr) return CLR_INVALID;
  cairo_surface_t* s = cairo_get_target(d->cr);
  POINT p = ToSurface(*d, x, y);
  cairo_surface_flush(s);
  if (p.x < 0 || p.y < 0 || p.x >= cairo_image_surface_get_width(s) || p.y >= cairo_image_surface_get_height(s))
    return CLR_INVALID;
  const uint32_t px = *reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                         p.y * cairo_image_surface_get_stride(s) + p.x * 4);
  // The ARGB32 word is split into red, green and blue, and alpha is dropped.
  return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
}

COLORREF SetPixel(HDC h, int x, int y, COLORREF c) {
  DC* d = Dc(h);
  if (!d) return CLR_INVALID;
  // One device pixel is filled at the mapped top-left whatever the scale; the requested colour is
  // returned, and nothing is recorded.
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
  // WHITENESS and BLACKNESS fill with stock brushes, the two inverting ROPs invert, and any other
  // ROP fills with the current brush.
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
  // ROPs outside this source-using set go to PatBlt. Only SRCAND and SRCINVERT change the
  // operator, so the other listed ROPs paint the source over the destination.
  if (rop != SRCCOPY && rop != SRCPAINT && rop != SRCAND && rop != SRCINVERT && rop != NOTSRCCOPY && rop != MERGECOPY)
    return PatBlt(hd, xd, yd, wd, hd2, rop);
  // A missing source context or a zero source size makes the call fail.
  if (!s || !s->cr || ws == 0 || hs2 == 0) return FALSE;
  RECT dr = RectToSurface(*d, xd, yd, xd + wd, yd + hd2);
  POINT so = ToSurface(*s, xs, ys);
  Begin(*d);
  if (d->cr) {
    cairo_surface_t* src = cairo_get_target(s->cr);
    cairo_surface_flush(src);
    // Clip to the destination, move to its corner, then scale by destination over source; a
    // 50-wide destination from a 100-wide source gives an x scale of 0.5. The source is shifted so
    // the mapped (xs, ys) lands on that corner.
    cairo_rectangle(d->cr, dr.left, dr.top, dr.right - dr.left, dr.bottom - dr.top);
    cairo_clip(d->cr);
    cairo_translate(d->cr, dr.left, dr.top);
    cairo_scale(d->cr, static_cast<double>(dr.right - dr.left) / ws, static_cast<double>(dr.bottom - dr.top) / hs2);
    cairo_set_source_surface(d->cr, src, -so.x, -so.y);
    cairo_pattern_set_extend(cairo_get_source(d->cr), CAIRO_EXTEND_PAD);  // a stretched picture's edges stay sharp
    if (rop == SRCAND) cairo_set_operator(d->cr, CAIRO_OPERATOR_MULTIPLY);
    if (rop == SRCINVERT) cairo_set_operator(d->cr, CAIRO_OPERATOR_DIFFERENCE);
    cairo_paint(d->cr);
  }
  End(*d);
  Record(*d, ui::Primitive::Image, dr, 0);
  return TRUE;
}

BOOL BitBlt(HDC hd, int x, int y, int cx, int cy, HDC hs, int x1, int y1, DWORD rop) {
  // BitBlt is a StretchBlt with equal source and destination sizes, which gives scale 1.
  return StretchBlt(hd, x, y, cx, cy, hs, x1, y1, cx, cy, rop);
}

// ---- Edges and frame controls ----

static void Line2(HDC h, int x0, int y0, int x1, int y1, COLORREF c) {
  // Each line uses a temporary pen, which is deselected and deleted afterwards, so the DC's own
  // pen is left as it was.
  HPEN p = CreatePen(PS_SOLID, 1, c);
  HGDIOBJ old = SelectObject(h, p);
  MoveToEx(h, x0, y0, nullptr);
  LineTo(h, x1, y1);
  SelectObject(h, old);
  DeleteObject(p);
}

// Top and left take the first colour, while bottom and right take the second and are drawn one
// pixel inside. Each side drawn then shrinks r by one pixel, so the next ring nests inside it.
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
  // BF_MONO takes precedence over BF_FLAT, which takes precedence over the requested system
  // colour.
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
  // The area left inside the rings is filled with the button face, and BF_ADJUST writes that
  // shrunken rectangle back to the caller.
  if (flags & BF_MIDDLE) FillRect(h, &r, GetSysColorBrush(COLOR_BTNFACE));
  if (flags & BF_ADJUST) *rc = r;
  return TRUE;
}

BOOL DrawFrameControl(HDC h, LPRECT rc, UINT type, UINT state) {
  DC* d = Dc(h);
  if (!d || !rc) return FALSE;
  RECT r = *rc;
  const COLORREF fg = (state & DFCS_INACTIVE) ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_BTNTEXT);
  // A push button is drawn sunken when pushed or checked; rc shrinks only when DFCS_ADJUSTRECT is
  // set.
  if (type == DFC_BUTTON && (state & DFCS_BUTTONPUSH)) {
    DrawEdge(h, &r, (state & (DFCS_PUSHED | DFCS_CHECKED)) ? EDGE_SUNKEN : EDGE_RAISED,
             BF_RECT | BF_MIDDLE | BF_ADJUST | ((state & DFCS_FLAT) ? BF_FLAT : 0));
    if (state & DFCS_ADJUSTRECT) *rc = r;
    return TRUE;
  }
  if (type == DFC_BUTTON) {
    // Check boxes and radio buttons use a square of at most 13 pixels at the left edge, centred
    // vertically; a height of 21 puts its top 4 pixels down.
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
        // The outer brush is selected again before dot is deleted, so the DC is not left holding a
        // deleted handle.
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
        // The tick is three passes, each one pixel lower than the last: a short down-right leg,
        // then a longer up-right leg.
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
    // The glyph size k is a quarter of the shorter side and at least 2, so a 16x16 control gives
    // k=4.
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    const int k = std::max<int>(2, std::min<int>(r.right - r.left, r.bottom - r.top) / 4);
    HBRUSH b = CreateSolidBrush(fg);
    HGDIOBJ ob = SelectObject(h, b), op = SelectObject(h, GetStockObject(NULL_PEN));
    // The low byte of state picks the glyph, and any scroll kind not listed draws a down arrow.
    const UINT kind = state & 0xFF;
    if (type == DFC_SCROLL) {
      POINT t[3];
      if (kind == DFCS_SCROLLUP) t[0] = {cx - k, cy + k / 2}, t[1] = {cx + k + 1, cy + k / 2}, t[2] = {cx, cy - k / 2 - 1};
      else if (kind == DFCS_SCROLLLEFT) t[0] = {cx + k / 2, cy - k}, t[1] = {cx + k / 2, cy + k + 1}, t[2] = {cx - k / 2 - 1, cy};
      else if (kind == DFCS_SCROLLRIGHT) t[0] = {cx - k / 2, cy - k}, t[1] = {cx - k / 2, cy + k + 1}, t[2] = {cx + k / 2 + 1, cy};
      else t[0] = {cx - k, cy - k / 2}, t[1] = {cx + k + 1, cy - k / 2}, t[2] = {cx, cy + k / 2 + 1};
      Polygon(h, t, 3);
    } else if (type == DFC_CAPTION) {
      // Caption controls draw an X from two diagonals, and menu controls draw a tick.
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
