/*
 * Draws the Canvas calls on a cairo context, clamping every coordinate and setting colour, stroke
 * and path just before each stroke or fill. The constructor saves the context's state and the
 * destructor restores it, so settings left by the calls never outlive the canvas. Polygons and
 * ellipses build a path and hand it to FillAndStroke, which fills it solid or hatched through a
 * clip, then strokes it. Texts arrive as code page 1252 bytes and are converted to UTF-8 for
 * cairo.
 */
#include "platform/plotvane/CairoCanvas.h"

#include <cairo.h>

#include <cmath>
#include <numbers>
#include <string>

#include "platform/win/codepage.h"

namespace plotvane {

namespace {

constexpr const char* kFontFamily = "Liberation Sans";
constexpr double kHatchSpacing = 6;  // pixels between hatch lines

// Coordinates far outside any page are clamped, so that cairo's fixed-point arithmetic never overflows.
double Clamp(double v) {
  // Non-finite values become 0 before the limit applies: 3e7 gives 1e6, -2e6 gives -1e6, NaN gives
  // 0.
  constexpr double kLimit = 1e6;
  if (!std::isfinite(v)) return 0;
  return v < -kLimit ? -kLimit : (v > kLimit ? kLimit : v);
}

double Radians(double degrees) { return degrees * std::numbers::pi / 180; }

}  // namespace

// The context must outlive the canvas, whose destructor restores the state saved here.
CairoCanvas::CairoCanvas(cairo_t* cr) : cr_(cr) { cairo_save(cr_); }

CairoCanvas::~CairoCanvas() { cairo_restore(cr_); }

void CairoCanvas::SetColour(COLORREF colour) {
  // COLORREF is 0x00BBGGRR, so the low byte is red: 0x00FF8000 gives red 0, green 128/255, blue 1.
  cairo_set_source_rgb(cr_, (colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, ((colour >> 16) & 0xFF) / 255.0);
}

bool CairoCanvas::SetStroke(const Stroke& stroke) {
  if (stroke.dash == kLineNone) return false;
  // Zero, negative or non-finite widths draw one pixel wide; widths above 50 are capped at 50.
  double w = stroke.width > 0 && std::isfinite(stroke.width) ? std::min(stroke.width, 50.0) : 1;
  SetColour(stroke.colour);
  cairo_set_line_width(cr_, w);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
  // Dash lengths grow with the width but never fall below those of width 1: width 0.5 dashes 6 on
  // 4 off, width 3 dashes 18 on 12 off.
  const double u = std::max(w, 1.0);
  switch (stroke.dash) {
    case kLineDashed: {
      const double d[] = {6 * u, 4 * u};
      cairo_set_dash(cr_, d, 2, 0);
      break;
    }
    case kLineDotted: {
      const double d[] = {1.5 * u, 2.5 * u};
      cairo_set_dash(cr_, d, 2, 0);
      break;
    }
    case kLineDashDot: {
      const double d[] = {8 * u, 3 * u, 1.5 * u, 3 * u};
      cairo_set_dash(cr_, d, 4, 0);
      break;
    }
    // Solid and unknown kinds clear the dash, which would otherwise stay set from an earlier
    // stroke on this context.
    default:
      cairo_set_dash(cr_, nullptr, 0, 0);
      break;
  }
  return true;
}

void CairoCanvas::BeginPage(int w, int h, COLORREF background) {
  SetColour(background);
  cairo_rectangle(cr_, 0, 0, w, h);
  cairo_fill(cr_);
}

void CairoCanvas::Line(double x1, double y1, double x2, double y2, const Stroke& stroke) {
  if (!SetStroke(stroke)) return;
  cairo_move_to(cr_, Clamp(x1), Clamp(y1));
  cairo_line_to(cr_, Clamp(x2), Clamp(y2));
  cairo_stroke(cr_);
}

void CairoCanvas::Polyline(std::span<const PointD> points, const Stroke& stroke) {
  if (points.size() < 2 || !SetStroke(stroke)) return;
  cairo_move_to(cr_, Clamp(points[0].x), Clamp(points[0].y));
  for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr_, Clamp(points[i].x), Clamp(points[i].y));
  cairo_stroke(cr_);
}

// Fills the current path (kept) with the fill's colour: solid or hatched inside the path.
void CairoCanvas::FillAndStroke(const Stroke* stroke, const Fill* fill) {
  if (fill && fill->style != kFillNone) {
    SetColour(fill->colour);
    const int style = fill->style;
    if (style == kFillHorizontal || style == kFillVertical || style == kFillDiagonalUp ||
        style == kFillDiagonalDown || style == kFillCross || style == kFillDiagonalCross) {
      // The path is copied because clipping and drawing the hatch consume it; it is appended again
      // after the restore so the outline can still be stroked.
      cairo_path_t* path = cairo_copy_path(cr_);
      cairo_save(cr_);
      cairo_clip_preserve(cr_);
      double x1, y1, x2, y2;
      cairo_clip_extents(cr_, &x1, &y1, &x2, &y2);
      cairo_set_line_width(cr_, 1);
      cairo_set_dash(cr_, nullptr, 0, 0);
      cairo_new_path(cr_);
      // A box's width plus height exceeds its diagonal, so lines reaching span either way from the
      // centre cover the box; the cap of 2e4 keeps each direction to about 6667 lines.
      const double span = std::min((x2 - x1) + (y2 - y1), 2e4);
      auto lines = [&](double ux, double uy) {  // lines along (ux, uy), stepped across it
        // through pixel centres, so that level and upright hatch lines are crisp
        const double cx = std::floor((x1 + x2) / 2) + 0.5, cy = std::floor((y1 + y2) / 2) + 0.5;
        for (double t = -span; t <= span; t += kHatchSpacing) {
          // Each line's centre moves by t along the normal (-uy, ux), so lines lie kHatchSpacing
          // apart, and each runs span either way along (ux, uy).
          const double px = cx - uy * t, py = cy + ux * t;
          cairo_move_to(cr_, px - ux * span, py - uy * span);
          cairo_line_to(cr_, px + ux * span, py + uy * span);
        }
      };
      const double r = std::numbers::sqrt2 / 2;
      if (style == kFillHorizontal || style == kFillCross) lines(1, 0);
      if (style == kFillVertical || style == kFillCross) lines(0, 1);
      if (style == kFillDiagonalUp || style == kFillDiagonalCross) lines(r, -r);
      if (style == kFillDiagonalDown || style == kFillDiagonalCross) lines(r, r);
      cairo_stroke(cr_);
      cairo_restore(cr_);
      cairo_append_path(cr_, path);
      cairo_path_destroy(path);
    } else {
      cairo_fill_preserve(cr_);
    }
  }
  if (stroke && SetStroke(*stroke)) cairo_stroke_preserve(cr_);
  cairo_new_path(cr_);
}

void CairoCanvas::Polygon(std::span<const PointD> points, const Stroke* stroke, const Fill* fill) {
  if (points.size() < 2) return;
  cairo_new_path(cr_);
  cairo_move_to(cr_, Clamp(points[0].x), Clamp(points[0].y));
  for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr_, Clamp(points[i].x), Clamp(points[i].y));
  cairo_close_path(cr_);
  FillAndStroke(stroke, fill);
}

void CairoCanvas::Ellipse(double cx, double cy, double rx, double ry, const Stroke* stroke, const Fill* fill) {
  rx = std::fabs(Clamp(rx));
  ry = std::fabs(Clamp(ry));
  if (rx <= 0 || ry <= 0) return;
  cairo_new_path(cr_);
  // The scale holds only while the arc is added: cairo keeps the path in device space, so the
  // ellipse survives the restore while the stroke width is not stretched by rx and ry.
  cairo_save(cr_);
  cairo_translate(cr_, Clamp(cx), Clamp(cy));
  cairo_scale(cr_, rx, ry);
  cairo_arc(cr_, 0, 0, 1, 0, 2 * std::numbers::pi);
  cairo_close_path(cr_);
  cairo_restore(cr_);
  FillAndStroke(stroke, fill);
}

void CairoCanvas::Arc(double cx, double cy, double r, double a0, double a1, const Stroke& stroke) {
  r = std::fabs(Clamp(r));
  if (r <= 0 || !std::isfinite(a0) || !std::isfinite(a1) || !SetStroke(stroke)) return;
  cairo_new_path(cr_);
  // Counterclockwise on screen (y down) is cairo's negative direction.
  cairo_arc_negative(cr_, Clamp(cx), Clamp(cy), r, -Radians(a0), -Radians(a1));
  cairo_stroke(cr_);
}

// Above this height texts are filled as paths.
constexpr double kLargeTextPixels = 200;

void CairoCanvas::Text(double x, double y, double angleDeg, double pixelHeight, std::string_view cp1252,
                       COLORREF colour, const Fill* background) {
  // Skipped: empty texts, heights not above half a pixel (NaN included, as it fails the
  // comparison) or above 1e4, and non-finite angles.
  if (cp1252.empty() || !(pixelHeight > 0.5) || pixelHeight > 1e4 || !std::isfinite(angleDeg)) return;
  const std::string utf8 = winplat::Cp1252ToUtf8(cp1252);
  cairo_save(cr_);
  cairo_select_font_face(cr_, kFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr_, pixelHeight);
  cairo_translate(cr_, Clamp(x), Clamp(y));
  // Negated because y runs down, so a positive angle turns the text counterclockwise on screen.
  cairo_rotate(cr_, -Radians(angleDeg));
  if (background && background->style != kFillNone) {
    cairo_text_extents_t ext;
    cairo_text_extents(cr_, utf8.c_str(), &ext);
    cairo_font_extents_t fe;
    cairo_font_extents(cr_, &fe);
    SetColour(background->colour);
    // The box runs from the baseline start along the advance, from the ascent above to the descent
    // below, one pixel wider on every side.
    cairo_rectangle(cr_, -1, -fe.ascent - 1, ext.x_advance + 2, fe.ascent + fe.descent + 2);
    cairo_fill(cr_);
  }
  SetColour(colour);
  cairo_move_to(cr_, 0, 0);
  if (pixelHeight > kLargeTextPixels) {
    // Large letters as outlines: the glyph cache would rasterise each one whole, seconds per letter.
    cairo_text_path(cr_, utf8.c_str());
    cairo_fill(cr_);
  } else {
    cairo_show_text(cr_, utf8.c_str());
  }
  cairo_new_path(cr_);
  cairo_restore(cr_);
}

double CairoCanvas::TextWidth(double pixelHeight, std::string_view cp1252) {
  // Heights above 0 are measured here, against Text's threshold of half a pixel; an empty text
  // measures 0.
  if (cp1252.empty() || !(pixelHeight > 0) || pixelHeight > 1e4) return 0;
  const std::string utf8 = winplat::Cp1252ToUtf8(cp1252);
  cairo_save(cr_);
  cairo_select_font_face(cr_, kFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr_, pixelHeight);
  cairo_text_extents_t ext;
  cairo_text_extents(cr_, utf8.c_str(), &ext);
  cairo_restore(cr_);
  return ext.x_advance;
}

// Pushes pending drawing to the target surface so its pixels can be read.
void CairoCanvas::EndPage() { cairo_surface_flush(cairo_get_target(cr_)); }

}  // namespace plotvane
