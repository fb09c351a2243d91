// Fonts and text: the Liberation faces through cairo, text metrics and extents, text output, DrawText
// with its line breaking, ellipses and mnemonics, and tabbed text.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "platform/richedit/RichText.h"
#include "platform/ui/detail/gdi.h"
#include "platform/win/codepage.h"

namespace ui::detail {

// ---- Fonts ----

struct FaceKey {
  // The cache key of a scaled font: face family, weight and slant, and the pixel size in 1/64
  // pixel units.
  std::string family;
  bool bold, italic;
  // Size rounded to 1/64 pixel, so sizes that round alike share one font; for example 12.3 px
  // gives lround(787.2) = 787.
  long px64;
  bool operator<(const FaceKey& o) const {
    return std::tie(family, bold, italic, px64) < std::tie(o.family, o.bold, o.italic, o.px64);
  }
};

// Built once and shared by every scaled font. With metric hinting and hint style off, advances
// scale linearly with size, so widths measured at one scale agree with what is drawn. Glyph edges
// use gray antialiasing.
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

// Returns a cached cairo scaled font for the face and size, creating it on the first request. The
// cache holds a reference to each font and this code never removes an entry, so callers may keep
// the pointer without destroying it.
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
  // The font matrix scales the em to px device pixels; the identity matrix means no further
  // user-to-device transform.
  cairo_scaled_font_t* sf = cairo_scaled_font_create(face, &m, &id, Options());
  // The scaled font holds its own reference to the face, so the creation reference can be dropped
  // here.
  cairo_font_face_destroy(face);
  cache[key] = sf;
  return sf;
}

// A LOGFONT reduced to what cairo needs: the Liberation or DejaVu family, bold and italic flags,
// and the em size in device pixels.
struct Resolved {
  std::string family;
  bool bold, italic;
  double px;
};

// Maps a LOGFONT to a family, style and pixel em size at the given logical-to-device scale. Any
// weight from FW_SEMIBOLD up counts as bold.
static Resolved Resolve(const LOGFONT& lf, double scale) {
  Resolved r;
  r.family = ui::ResolveFace(lf.lfFaceName);
  r.bold = lf.lfWeight >= FW_SEMIBOLD;
  r.italic = lf.lfItalic != 0;
  double em;
  // A negative lfHeight is the em size itself, in logical units.
  if (lf.lfHeight < 0)
    em = -lf.lfHeight;
  else if (lf.lfHeight > 0) {
    // A positive lfHeight is the cell height (ascent plus descent). It is turned into an em size
    // using the face's ratio at 100 px; for example, if ascent plus descent there is 115, an
    // lfHeight of 23 gives an em of 20.
    cairo_font_extents_t fe;
    cairo_scaled_font_extents(Scaled(r.family, r.bold, r.italic, 100.0), &fe);
    em = lf.lfHeight * 100.0 / (fe.ascent + fe.descent);
  } else
    em = 11;
  // Scaled to device pixels and kept at 1 px or more, so a tiny scale never gives a zero-sized
  // font.
  r.px = std::max(1.0, em * scale);
  return r;
}

// Integer device-pixel metrics for the font. Descent is derived from the rounded height, so ascent
// plus descent always equals height.
FontMetrics MetricsOf(const LOGFONT& lf, double scale) {
  Resolved r = Resolve(lf, scale);
  cairo_scaled_font_t* sf = Scaled(r.family, r.bold, r.italic, r.px);
  cairo_font_extents_t fe;
  cairo_scaled_font_extents(sf, &fe);
  FontMetrics m;
  m.ascent = static_cast<int>(std::lround(fe.ascent));
  m.height = static_cast<int>(std::lround(fe.ascent + fe.descent));
  m.descent = m.height - m.ascent;
  // The part of the cell above the em: cell height minus the em size, floored at 0.
  m.internalLeading = std::max(0, m.height - static_cast<int>(std::lround(r.px)));
  cairo_text_extents_t te;
  cairo_scaled_font_text_extents(sf, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ", &te);
  // Average width is the advance of the 52 ASCII letters divided by 52.
  m.aveCharWidth = static_cast<int>(std::lround(te.x_advance / 52.0));
  cairo_scaled_font_text_extents(sf, "W", &te);
  // The advance of "W" stands in as the widest character.
  m.maxCharWidth = static_cast<int>(std::lround(te.x_advance));
  return m;
}

// The text as the faces can draw it: signs of the symbol font that they lack become the equal signs they have
// (the angle brackets the mathematical ones, the arrow extenders box-drawing lines), not empty boxes.
static std::string Drawable(std::string utf8) {
  // Each replacement has the same three-byte length as the sign it replaces, so in-place
  // replacement keeps the scan position valid.
  static const struct {
    const char* lacking;
    const char* drawn;
  } kSigns[] = {{"\xE2\x8C\xA9", "\xE2\x9F\xA8"},   // U+2329 as U+27E8
                 {"\xE2\x8C\xAA", "\xE2\x9F\xA9"},   // U+232A as U+27E9
                 {"\xE2\x8F\x90", "\xE2\x94\x82"},   // U+23D0 as U+2502
                 {"\xE2\x8E\xAF", "\xE2\x94\x80"}};  // U+23AF as U+2500
  // Every U+2300 to U+23FF sign begins with the lead byte 0xE2, so only those positions are
  // compared against the table.
  for (size_t at = utf8.find('\xE2'); at != std::string::npos; at = utf8.find('\xE2', at + 1))
    for (const auto& sign : kSigns)
      if (utf8.compare(at, 3, sign.lacking) == 0) utf8.replace(at, 3, sign.drawn);
  return utf8;
}

// The characters a text shows in its font: the font "Symbol" shows its own signs and Greek letters for
// the bytes, any other font the code page's characters.
static std::string ShownUtf8(const LOGFONT& lf, const std::string& text) {
  // The face-name comparison ignores case in code page 1252, so "symbol" also takes the symbol
  // path.
  if (!winplat::EqualsNoCaseCp1252(lf.lfFaceName, "Symbol")) return winplat::Cp1252ToUtf8(text);
  std::string utf8;
  // Each byte is mapped through the symbol font's own table, not the code page.
  for (unsigned char byte : text) winplat::AppendUtf8(utf8, richedit::SymbolToUnicode(byte));
  return Drawable(std::move(utf8));
}

// Width in device pixels of code page text in the given font, converted to UTF-8 first.
double TextWidthOf(const LOGFONT& lf, double scale, const std::string& text) {
  return TextWidthOfUtf8(lf, scale, ShownUtf8(lf, text));
}

double TextWidthOfUtf8(const LOGFONT& lf, double scale, const std::string& utf8) {
  // An empty string measures 0 without resolving a font.
  if (utf8.empty()) return 0;
  Resolved r = Resolve(lf, scale);
  cairo_text_extents_t te;
  cairo_scaled_font_text_extents(Scaled(r.family, r.bold, r.italic, r.px), Drawable(utf8).c_str(), &te);
  // Advance width, not ink width, so trailing spaces count.
  return te.x_advance;
}

}  // namespace ui::detail

using namespace ui::detail;

#if defined(__SANITIZE_ADDRESS__)
// Defined under either of the two ways compilers report AddressSanitizer.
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
// Maps a Windows face name to an installed family by case-insensitive keyword. The checks run in
// order, so "MS SANS SERIF" passes the serif test (it contains SANS) and ends on Liberation Sans,
// while "TIMES NEW ROMAN" gives Liberation Serif and "COURIER NEW" gives Liberation Mono.
std::string ResolveFace(const std::string& face) {
  std::string f = winplat::ToUpperCp1252(face);
  // The symbol font's signs (arrows, set and logic operators, bracket pieces) are not in the Liberation faces.
  if (f == "SYMBOL") return "DejaVu Sans";
  if (f.find("TIMES") != std::string::npos || (f.find("SERIF") != std::string::npos && f.find("SANS") == std::string::npos) ||
      f.find("GEORGIA") != std::string::npos || f.find("ROMAN") != std::string::npos)
    return "Liberation Serif";
  if (f.find("COURIER") != std::string::npos || f.find("MONO") != std::string::npos || f == "FIXEDSYS" ||
      f == "TERMINAL" || f.find("CONSOLAS") != std::string::npos || f.find("LUCIDA CONSOLE") != std::string::npos)
    return "Liberation Mono";
  return "Liberation Sans";
}
}  // namespace ui

// ---- Text ----

static const LOGFONT& FontOf(DC& d) {
  // Read once, on the first call, and shared by every DC without a usable font.
  static LOGFONT def = DefaultGuiFont();
  GdiObj* o = Obj(d.st.font);
  // Falls back to the default GUI font when the selected handle is not a live font object.
  return o && o->type == OBJ_FONT ? o->font : def;
}

// Fonts are sized by the absolute vertical scale, so a mapping mode with a flipped y axis still
// gives a positive size.
static double FontScale(const DC& d) {
  double sx, sy;
  Scale(d.st, sx, sy);
  return std::fabs(sy);
}

// Measures in device pixels, then divides by the DC's scale to get logical units; at a scale of 2,
// a 100 px wide string reports cx = 50. A null string or negative count measures as empty.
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

// Measures every prefix 1..n in turn. dx receives the cumulative width up to and including each
// character, and fit receives the longest prefix whose width is within maxExtent.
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

// All fields are zeroed first, so tmExternalLeading, tmOverhang and the rest of the unset fields
// report 0.
BOOL GetTextMetrics(HDC h, LPTEXTMETRIC tm) {
  DC* d = Dc(h);
  if (!d || !tm) return FALSE;
  const LOGFONT& lf = FontOf(*d);
  double sx, sy;
  Scale(d->st, sx, sy);
  const double scale = std::fabs(sy);
  FontMetrics m = MetricsOf(lf, scale);
  memset(tm, 0, sizeof(*tm));
  // Converts a device-pixel metric back to logical units at the vertical scale.
  auto lg = [&](int v) { return static_cast<LONG>(std::lround(v / scale)); };
  tm->tmHeight = lg(m.height);
  tm->tmAscent = lg(m.ascent);
  tm->tmDescent = lg(m.descent);
  tm->tmInternalLeading = lg(m.internalLeading);
  tm->tmAveCharWidth = lg(m.aveCharWidth);
  tm->tmMaxCharWidth = lg(m.maxCharWidth);
  // A weight of 0 in the LOGFONT is reported as FW_NORMAL.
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

// Copies at most c - 1 characters plus a terminator, but always returns the full name length plus
// one, so a caller can detect truncation.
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
  // Each code is measured as a one-byte string through GetTextExtentPoint32, so widths are in
  // logical units.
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
  // The drawing core shared by TextOut, ExtTextOut, DrawText and TabbedTextOut. It places the text
  // relative to the point as the DC's alignment says, optionally clips to a logical rectangle, and
  // draws background, glyphs, underline, strikeout and mnemonic line before recording the
  // primitive.
  const LOGFONT& lf = FontOf(d);
  const double scale = FontScale(d);
  FontMetrics m = MetricsOf(lf, scale);
  const double wpx = TextWidthOf(lf, scale, text);
  POINT p = ToSurface(d, x, y);
  double left = p.x, top = p.y;
  const UINT align = d.st.align;
  // TA_CENTER shares its bits with TA_RIGHT, so the full mask is tested first; otherwise centred
  // text would be taken as right-aligned.
  if ((align & TA_CENTER) == TA_CENTER)
    left -= wpx / 2;
  else if (align & TA_RIGHT)
    left -= wpx;
  // Likewise TA_BASELINE contains the TA_BOTTOM bit, so it must be matched as a whole before
  // TA_BOTTOM.
  if ((align & TA_BASELINE) == TA_BASELINE)
    top -= m.ascent;
  else if (align & TA_BOTTOM)
    top -= m.height;
  // With TA_UPDATECP, the current position moves on by the drawn width, so successive TextOut
  // calls continue one another.
  if (align & TA_UPDATECP) d.st.cur.x += static_cast<LONG>(std::lround(wpx));
  // The text cell in device pixels: widened outward to whole pixels horizontally, and one font
  // height tall.
  RECT box{static_cast<LONG>(std::floor(left)), static_cast<LONG>(std::floor(top)),
           static_cast<LONG>(std::ceil(left + wpx)), static_cast<LONG>(top) + m.height};
  Begin(d);
  if (d.cr && clipLogical) {
    RECT c = RectToSurface(d, clipLogical->left, clipLogical->top, clipLogical->right, clipLogical->bottom);
    cairo_rectangle(d.cr, c.left, c.top, c.right - c.left, c.bottom - c.top);
    cairo_clip(d.cr);
  }
  // The cell background is filled only in OPAQUE mode, and not when the caller has already painted
  // a rectangle (ExtTextOut with ETO_OPAQUE).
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
    std::string utf8 = ShownUtf8(lf, text);
    // cairo positions text at the baseline, so the pen goes ascent pixels below the cell top.
    cairo_move_to(d.cr, left, top + m.ascent);
    cairo_show_text(d.cr, utf8.c_str());
    // Antialiasing is turned off after the glyphs so underlines and strikeouts fill whole
    // one-pixel rows.
    cairo_set_antialias(d.cr, CAIRO_ANTIALIAS_NONE);
    auto hline = [&](double x0, double x1, double yy) {
      cairo_rectangle(d.cr, x0, yy, std::max(1.0, x1 - x0), 1);
      cairo_fill(d.cr);
    };
    if (lf.lfUnderline) hline(left, left + wpx, top + m.ascent + 1);
    // The strikeout sits 65% of the way from the cell top to the baseline.
    if (lf.lfStrikeOut) hline(left, left + wpx, top + m.ascent * 0.65);
    if (underline >= 0 && underline < static_cast<int>(text.size())) {
      // The mnemonic line runs from the width of the text before the character to the width
      // including it.
      double x0 = left + TextWidthOf(lf, scale, text.substr(0, static_cast<size_t>(underline)));
      double x1 = left + TextWidthOf(lf, scale, text.substr(0, static_cast<size_t>(underline) + 1));
      hline(x0, x1, top + m.ascent + 1);
    }
  }
  End(d);
  // The recorded primitive keeps the original code page text, not the UTF-8 that was drawn.
  if (!text.empty()) Record(d, ui::Primitive::Text, box, d.st.text, text, &lf, m.height);
}

namespace ui::detail {

// Logical width of a string already in UTF-8, skipping the code page conversion.
int TextWidthUtf8(HDC h, const std::string& utf8) {
  DC* d = Dc(h);
  if (!d || utf8.empty()) return 0;
  Resolved r = Resolve(FontOf(*d), FontScale(*d));
  cairo_text_extents_t te;
  cairo_scaled_font_text_extents(Scaled(r.family, r.bold, r.italic, r.px), Drawable(utf8).c_str(), &te);
  double sx, sy;
  Scale(d->st, sx, sy);
  return static_cast<int>(std::lround(te.x_advance / std::fabs(sx)));
}

// Draws UTF-8 text with its top-left at the logical point, ignoring the DC's alignment and the
// current position. The primitive is recorded with `recorded` instead of the drawn text.
void TextOutUtf8(HDC h, int x, int y, const std::string& text, const std::string& recorded) {
  DC* d = Dc(h);
  if (!d || text.empty()) return;
  const std::string utf8 = Drawable(text);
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
  // With TA_UPDATECP, the given point is replaced by the DC's current position.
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
  // The rectangle is painted in the background colour before the text, and TextAt is then told not
  // to paint its own cell.
  if ((options & ETO_OPAQUE) && r) {
    HBRUSH b = CreateSolidBrush(d->st.bk);
    FillRect(h, r, b);
    DeleteObject(b);
  }
  if (s && n > 0) TextAt(*d, x, y, std::string(s, n), (options & ETO_CLIPPED) ? r : nullptr, (options & ETO_OPAQUE) != 0);
  return TRUE;
}

namespace ui::detail {

// Replaces each tab with spaces up to the next multiple of tabChars, which must be positive; with
// 8, "ab\tc" becomes "ab", six spaces, "c".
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

}  // namespace ui::detail

namespace {

// Width of code page text in logical units at the DC's current font and scale.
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

// Returns the text unchanged if it fits. DT_PATH_ELLIPSIS keeps the last path component with its
// separator and trims the part before it; for example "C:\dir\file.txt" can become
// "C:\d...\file.txt". Every other ellipsis style trims from the end. The result can be just "..."
// when nothing fits.
std::string Ellipsize(DC& d, const std::string& s, int width, UINT fmt) {
  if (LogicalWidth(d, s) <= width) return s;
  if (fmt & DT_PATH_ELLIPSIS) {
    size_t slash = s.find_last_of("\\/");
    std::string tail = slash == std::string::npos ? s : s.substr(slash);
    std::string head = slash == std::string::npos ? std::string() : s.substr(0, slash);
    while (!head.empty() && LogicalWidth(d, head + "..." + tail) > width) head.pop_back();
    // If even "..." plus the last component is too wide, the end ellipsis below is used on the
    // whole text instead.
    if (!head.empty() || LogicalWidth(d, "..." + tail) <= width) return head + "..." + tail;
  }
  std::string t = s;
  while (!t.empty() && LogicalWidth(d, t + "...") > width) t.pop_back();
  return t + "...";
}

// Takes the mnemonic prefixes out of a text: "&&" stands for "&", the character after the first other "&"
// is underlined (its index in the result goes to `underline`, -1 for none).
std::string WithoutPrefixes(const std::string& s, int& underline) {
  std::string plain;
  underline = -1;
  // For example "Save && &Quit" gives "Save & Quit" with underline 7, the Q. A trailing lone "&"
  // is kept as a character.
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&' && i + 1 < s.size()) {
      // Only the first mnemonic is underlined; later "&x" pairs still lose their "&".
      if (s[i + 1] != '&' && underline < 0) underline = static_cast<int>(plain.size());
      ++i;
    }
    plain.push_back(s[i]);
  }
  return plain;
}

// A line of DrawText and the index in the text where it starts.
struct TextLine {
  std::string text;
  // The offset into the prefix-free text, used to find which line holds the underlined character.
  int start;
};

// Breaks a paragraph at spaces into lines of at most `width` (a longer word stands alone on its line).
void WrapParagraph(DC& d, const std::string& para, int offset, int width, std::vector<TextLine>& lines) {
  // Greedy wrapping: for each line, candidate ends at successive spaces are tried while the text
  // from i still fits.
  size_t i = 0;
  while (true) {
    size_t best = std::string::npos;
    size_t j = i;
    while (j <= para.size()) {
      size_t sp = para.find(' ', j);
      size_t end = sp == std::string::npos ? para.size() : sp;
      // The first candidate is accepted even when too wide; the inner test then ends that line at
      // the long word.
      if (LogicalWidth(d, para.substr(i, end - i)) <= width || best == std::string::npos) {
        if (LogicalWidth(d, para.substr(i, end - i)) > width && best == std::string::npos) {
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
    // Unreachable fallback in practice, since the first candidate always sets best.
    if (best == std::string::npos) best = para.size();
    lines.push_back({para.substr(i, best - i), offset + static_cast<int>(i)});
    i = best;
    while (i < para.size() && para[i] == ' ') ++i;
    if (i >= para.size()) break;
  }
}

// The lines of a text: one without its line breaks for DT_SINGLELINE, else a line a paragraph, wrapped
// with DT_WORDBREAK.
std::vector<TextLine> BreakLines(DC& d, const std::string& plain, UINT fmt, int width) {
  std::vector<TextLine> lines;
  if (fmt & DT_SINGLELINE) {
    std::string one;
    for (char c : plain)
      if (c != '\r' && c != '\n') one.push_back(c);
    // Carriage returns and line feeds are removed, and all text goes on one line starting at
    // offset 0.
    lines.push_back({one, 0});
    return lines;
  }
  size_t pos = 0;
  int offset = 0;
  while (true) {
    size_t nl = plain.find('\n', pos);
    std::string para = plain.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    // A CR before the LF is dropped from the line, but offsets still count it, so starts stay
    // indices into the text.
    if (!para.empty() && para.back() == '\r') para.pop_back();
    // Wrapping needs DT_WORDBREAK and a positive rectangle width; otherwise each paragraph is one
    // line, however long. A text ending in "\n" gives a final empty line.
    if ((fmt & DT_WORDBREAK) && width > 0) WrapParagraph(d, para, offset, width, lines);
    else lines.push_back({para, offset});
    if (nl == std::string::npos) break;
    offset += static_cast<int>(nl - pos + 1);
    pos = nl + 1;
  }
  return lines;
}

// Draws the lines from the top of `rc` (centred or at the bottom for one line), aligned as `fmt` says.
void DrawLines(DC& d, const std::vector<TextLine>& lines, const RECT* rc, UINT fmt, int lineH, int underline) {
  const int width = rc->right - rc->left;
  int y = rc->top;
  if (fmt & DT_SINGLELINE) {
    // Vertical centring and bottom alignment apply only to single-line text; multiline text always
    // starts at the top.
    if (fmt & DT_VCENTER)
      y = rc->top + (rc->bottom - rc->top - lineH) / 2;
    else if (fmt & DT_BOTTOM)
      y = rc->bottom - lineH;
  }
  const UINT savedAlign = d.st.align;
  // Alignment is cleared so TextAt treats each point as the top-left corner and TA_UPDATECP does
  // not move the current position. The caller's alignment is restored afterwards.
  d.st.align = 0;
  for (const TextLine& l : lines) {
    int w = LogicalWidth(d, l.text);
    int x = rc->left;
    if (fmt & DT_CENTER)
      x = rc->left + (width - w) / 2;
    else if (fmt & DT_RIGHT)
      x = rc->right - w;
    int ul = -1;
    // Converts the text-wide underline index to the line's own index, or -1 when it lies on
    // another line or was dropped at a break.
    if (underline >= l.start && underline < l.start + static_cast<int>(l.text.size())) ul = underline - l.start;
    TextAt(d, x, y, l.text, (fmt & DT_NOCLIP) ? nullptr : rc, false, ul);
    y += lineH;
  }
  d.st.align = savedAlign;
}

}  // namespace

int DrawText(HDC h, LPCSTR text, int n, LPRECT rc, UINT fmt) {
  DC* d = Dc(h);
  if (!d || !text || !rc) return 0;
  // A negative count means the text ends at its NUL.
  std::string s = n < 0 ? std::string(text) : std::string(text, static_cast<size_t>(n));
  int underline = -1;
  std::string plain = (fmt & DT_NOPREFIX) ? s : WithoutPrefixes(s, underline);
  if (fmt & DT_EXPANDTABS) plain = ExpandTabs(plain, 8);
  TEXTMETRIC tm;
  GetTextMetrics(h, &tm);
  // tmExternalLeading is always 0 from GetTextMetrics here, so DT_EXTERNALLEADING adds nothing.
  const int lineH = tm.tmHeight + ((fmt & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  const int width = rc->right - rc->left;
  std::vector<TextLine> lines = BreakLines(*d, plain, fmt, width);
  int maxW = 0;
  for (TextLine& l : lines) {
    // Ellipses are skipped for DT_CALCRECT, so the computed rectangle fits the full, unshortened
    // lines.
    if ((fmt & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) && !(fmt & DT_CALCRECT))
      l.text = Ellipsize(*d, l.text, width, fmt);
    maxW = std::max(maxW, LogicalWidth(*d, l.text));
  }
  const int total = lineH * static_cast<int>(lines.size());
  if (fmt & DT_CALCRECT) {
    // The right edge is set to the widest line, except that with word wrap it only grows, when a
    // single word is wider than the rectangle.
    if (!(fmt & DT_WORDBREAK) || maxW > width) rc->right = rc->left + maxW;
    rc->bottom = rc->top + total;
    // The height of the text in logical units is returned, with or without drawing.
    return total;
  }
  DrawLines(*d, lines, rc, fmt, lineH, underline);
  return total;
}

LONG TabbedTextOut(HDC h, int x, int y, LPCSTR s, int n, int nTabs, const int* tabs, int origin) {
  DC* d = Dc(h);
  if (!d || !s) return 0;
  std::string t(s, static_cast<size_t>(std::max(n, 0)));
  int cx = x;
  size_t start = 0;
  int tabIndex = 0;
  // Each tab-separated piece is drawn at cx, and cx then jumps to the next stop measured from
  // origin. A stop never moves the pen backwards over text already drawn.
  while (start <= t.size()) {
    size_t tab = t.find('\t', start);
    std::string part = t.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
    TextAt(*d, cx, y, part, nullptr, false);
    cx += LogicalWidth(*d, part);
    if (tab == std::string::npos) break;
    // Tab i uses tabs[i] while i < nTabs, then multiples of the last stop: with tabs {40}, the
    // stops are 40, 80, 120. Without tab stops, they fall every 48 logical units.
    int stop = (nTabs > 0 && tabs) ? tabs[std::min(tabIndex, nTabs - 1)] * (tabIndex >= nTabs ? tabIndex - nTabs + 2 : 1) : 8 * 6 * (tabIndex + 1);
    cx = std::max(cx, origin + stop);
    ++tabIndex;
    start = tab + 1;
  }
  TEXTMETRIC tm;
  GetTextMetrics(h, &tm);
  // The low word is the width drawn, from x to the final pen position; the high word is the font
  // height.
  return MAKELONG(static_cast<WORD>(cx - x), static_cast<WORD>(tm.tmHeight));
}

DWORD GetTabbedTextExtent(HDC h, LPCSTR s, int n, int, const int*) {
  SIZE sz{0, 0};
  // Tabs are expanded as spaces to 8-character columns before measuring. A missing DC leaves sz at
  // 0, so the result is 0.
  std::string t = s ? ExpandTabs(std::string(s, static_cast<size_t>(std::max(n, 0))), 8) : std::string();
  GetTextExtentPoint32(h, t.c_str(), static_cast<int>(t.size()), &sz);
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(sz.cx), static_cast<WORD>(sz.cy)));
}

// Always reports success; the drawing functions above draw within the calls themselves.
BOOL GdiFlush() { return TRUE; }
