/*
 * Turns 2D and 3D models into pixel buffers and PNG, SVG or PDF files. Image draws through a
 * CairoCanvas onto an RGB24 image surface and copies its rows into a packed w * h vector. Save
 * renders the whole file into an in-memory string: SVG through SvgCanvas, PNG and PDF through
 * cairo streams feeding Append. Only when encoding succeeded does it hand the bytes to
 * ReplaceHostFileAtomically. Sizes outside 1..kMaxSide are rejected before any surface is made.
 */
#include "platform/plotvane/RenderFiles.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string_view>

#include "platform/plotvane/CairoCanvas.h"
#include "platform/plotvane/Model2D.h"
#include "platform/plotvane/Model3D.h"
#include "platform/plotvane/Render2D.h"
#include "platform/plotvane/Render3D.h"
#include "platform/win/codepage.h"
#include "platform/win/winplat_files.h"

namespace plotvane {

namespace {

// The largest width or height accepted; larger or non-positive sizes yield an empty image or
// false.
constexpr int kMaxSide = 16384;

// Cairo write callback: the closure must be the std::string being filled, and since appending
// cannot report failure, it always returns success.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// SVG written by hand, so that texts stay texts (searchable, selectable) rather than glyph outlines. Texts are
// measured with cairo, as on screen.
class SvgCanvas : public Canvas {
 public:
  // Widths are measured by a CairoCanvas on a 1 x 1 image surface, so SVG text boxes match screen
  // layout. out_ is a reference, so the caller's string must outlive the canvas.
  explicit SvgCanvas(std::string& out) : out_(out) {
    measureSurface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    measureContext_ = cairo_create(measureSurface_);
    measure_ = std::make_unique<CairoCanvas>(measureContext_);
  }
  // Teardown runs in reverse order of creation: canvas, then context, then surface.
  ~SvgCanvas() override {
    measure_.reset();
    cairo_destroy(measureContext_);
    cairo_surface_destroy(measureSurface_);
  }
  SvgCanvas(const SvgCanvas&) = delete;
  SvgCanvas& operator=(const SvgCanvas&) = delete;

  // The viewBox equals the size, so one device pixel is one SVG unit; a rectangle in the
  // background colour covers the page.
  void BeginPage(int w, int h, COLORREF background) override {
    Format("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\">\n",
           w, h, w, h);
    Format("<rect x=\"0\" y=\"0\" width=\"%d\" height=\"%d\" fill=\"%s\"/>\n", w, h, Colour(background).c_str());
  }
  void Line(double x1, double y1, double x2, double y2, const Stroke& stroke) override {
    // Invisible lines emit nothing.
    if (stroke.dash == kLineNone) return;
    Format("<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\"", C(x1), C(y1), C(x2), C(y2));
    out_ += StrokeAttributes(&stroke) + "/>\n";
  }
  void Polyline(std::span<const PointD> points, const Stroke& stroke) override {
    if (points.size() < 2 || stroke.dash == kLineNone) return;
    out_ += "<polyline points=\"" + Points(points) + "\" fill=\"none\"" + StrokeAttributes(&stroke) + "/>\n";
  }
  void Polygon(std::span<const PointD> points, const Stroke* stroke, const Fill* fill) override {
    // Fewer than two points emit nothing; a null stroke or fill becomes "none" in the attributes.
    if (points.size() < 2) return;
    const std::string paint = FillAttribute(fill);
    out_ += "<polygon points=\"" + Points(points) + "\"" + paint + StrokeAttributes(stroke) + "/>\n";
  }
  void Ellipse(double cx, double cy, double rx, double ry, const Stroke* stroke, const Fill* fill) override {
    // Zero or NaN radii emit nothing; negative radii are drawn by their absolute value.
    if (!(std::fabs(rx) > 0) || !(std::fabs(ry) > 0)) return;
    const std::string paint = FillAttribute(fill);
    Format("<ellipse cx=\"%.2f\" cy=\"%.2f\" rx=\"%.2f\" ry=\"%.2f\"", C(cx), C(cy), C(std::fabs(rx)), C(std::fabs(ry)));
    out_ += paint + StrokeAttributes(stroke) + "/>\n";
  }
  void Arc(double cx, double cy, double r, double a0, double a1, const Stroke& stroke) override {
    r = std::fabs(r);
    if (!(r > 0) || !std::isfinite(a0) || !std::isfinite(a1) || stroke.dash == kLineNone) return;
    double sweep = a1 - a0;
    // A full turn becomes a circle, because an SVG arc whose end meets its start draws nothing.
    if (sweep >= 360 || sweep <= -360) {
      Ellipse(cx, cy, r, r, &stroke, nullptr);
      return;
    }
    const double k = 3.14159265358979323846 / 180;
    // Angles are degrees counterclockwise on screen, hence the minus before sin with y down. The
    // large-arc flag is set when the sweep exceeds 180, and a positive sweep uses sweep-flag 0.
    // Example: centre (0,0), r 10, 0 to 90 degrees runs from (10,0) to (0,-10) with flags 0 0.
    Format("<path d=\"M %.2f %.2f A %.2f %.2f 0 %d %d %.2f %.2f\" fill=\"none\"", C(cx + r * std::cos(a0 * k)),
           C(cy - r * std::sin(a0 * k)), C(r), C(r), std::fabs(sweep) > 180 ? 1 : 0, sweep > 0 ? 0 : 1,
           C(cx + r * std::cos(a1 * k)), C(cy - r * std::sin(a1 * k)));
    out_ += StrokeAttributes(&stroke) + "/>\n";
  }
  void Text(double x, double y, double angleDeg, double pixelHeight, std::string_view cp1252, COLORREF colour,
            const Fill* background) override {
    // Empty text, heights of 0.5 px or less or above 1e4, and non-finite angles emit nothing.
    if (cp1252.empty() || !(pixelHeight > 0.5) || pixelHeight > 1e4 || !std::isfinite(angleDeg)) return;
    char turn[96] = "";
    // SVG rotate turns clockwise in y-down space, so the angle is negated; it turns about the
    // anchor, and the same transform is given to the background box.
    if (angleDeg != 0) std::snprintf(turn, sizeof turn, " transform=\"rotate(%.2f %.2f %.2f)\"", -angleDeg, C(x), C(y));
    if (background && background->style != kFillNone) {
      // The box runs from 0.93 of the height above the baseline, is 1.15 of the height tall, and
      // is padded by 1 px on each side, with the width measured by cairo.
      Format("<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" fill=\"%s\"%s/>\n", C(x - 1),
             C(y - pixelHeight * 0.93 - 1), TextWidth(pixelHeight, cp1252) + 2, pixelHeight * 1.15 + 2,
             Colour(background->colour).c_str(), turn);
    }
    // xml:space keeps runs of spaces as written.
    Format("<text x=\"%.2f\" y=\"%.2f\" font-family=\"Liberation Sans, Arial, sans-serif\" font-size=\"%.2f\" "
           "fill=\"%s\" xml:space=\"preserve\"%s>",
           C(x), C(y), pixelHeight, Colour(colour).c_str(), turn);
    out_ += Escape(cp1252) + "</text>\n";
  }
  double TextWidth(double pixelHeight, std::string_view cp1252) override {
    return measure_->TextWidth(pixelHeight, cp1252);
  }
  void EndPage() override { out_ += "</svg>\n"; }

 private:
  // Coordinates are clamped to ±1e6 and non-finite ones become 0, so every number prints as a
  // plain decimal of bounded length.
  static double C(double v) {
    if (!std::isfinite(v)) return 0;
    return v < -1e6 ? -1e6 : (v > 1e6 ? 1e6 : v);
  }
  template <class... Args>
  void Format(const char* format, Args... args) {
    // printf formatting into a fixed 512-byte buffer, which is appended to the output.
    char buf[512];
    std::snprintf(buf, sizeof buf, format, args...);
    out_ += buf;
  }
  static std::string Colour(COLORREF c) {
    char buf[8];
    // COLORREF holds red in the low byte, so bytes 0, 8 and 16 become #rrggbb; 0x0000FF gives
    // "#ff0000".
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", static_cast<unsigned>(c & 0xFF),
                  static_cast<unsigned>((c >> 8) & 0xFF), static_cast<unsigned>((c >> 16) & 0xFF));
    return buf;
  }
  static std::string Points(std::span<const PointD> points) {
    std::string s;
    char buf[64];
    for (const PointD& p : points) {
      // Points are separated by spaces, each written as x,y with two decimals.
      std::snprintf(buf, sizeof buf, "%s%.2f,%.2f", s.empty() ? "" : " ", C(p.x), C(p.y));
      s += buf;
    }
    return s;
  }
  static std::string StrokeAttributes(const Stroke* stroke) {
    if (!stroke || stroke->dash == kLineNone) return " stroke=\"none\"";
    // A width that is non-positive or non-finite becomes 1, and widths are capped at 50. Dash
    // lengths scale with the width, taken as at least 1, so a dashed stroke of width 2 gives "12.0
    // 8.0"; kinds other than the three patterns stay solid.
    const double w = stroke->width > 0 && std::isfinite(stroke->width) ? std::min(stroke->width, 50.0) : 1;
    const double u = std::max(w, 1.0);
    char buf[160];
    std::snprintf(buf, sizeof buf, " stroke=\"%s\" stroke-width=\"%.2f\"", Colour(stroke->colour).c_str(), w);
    std::string s = buf;
    const char* dash = nullptr;
    char pattern[96];
    switch (stroke->dash) {
      case kLineDashed: std::snprintf(pattern, sizeof pattern, "%.1f %.1f", 6 * u, 4 * u); dash = pattern; break;
      case kLineDotted: std::snprintf(pattern, sizeof pattern, "%.1f %.1f", 1.5 * u, 2.5 * u); dash = pattern; break;
      case kLineDashDot:
        std::snprintf(pattern, sizeof pattern, "%.1f %.1f %.1f %.1f", 8 * u, 3 * u, 1.5 * u, 3 * u);
        dash = pattern;
        break;
      default: break;
    }
    if (dash) s += std::string(" stroke-dasharray=\"") + dash + "\"";
    return s;
  }
  // The fill attribute; a hatch defines its pattern first.
  std::string FillAttribute(const Fill* fill) {
    // A null fill or kFillNone gives no fill.
    if (!fill || fill->style == kFillNone) return " fill=\"none\"";
    const int style = fill->style;
    const char* lines = nullptr;
    switch (style) {
      // Each hatch is a 6 x 6 tile in user space, repeated under the shape, with its lines in the
      // fill colour.
      case kFillHorizontal: lines = "M0 3 H6"; break;
      case kFillVertical: lines = "M3 0 V6"; break;
      case kFillDiagonalUp: lines = "M0 6 L6 0"; break;
      case kFillDiagonalDown: lines = "M0 0 L6 6"; break;
      case kFillCross: lines = "M0 3 H6 M3 0 V6"; break;
      case kFillDiagonalCross: lines = "M0 6 L6 0 M0 0 L6 6"; break;
      // Styles other than the hatches fill solid.
      default: return " fill=\"" + Colour(fill->colour) + "\"";
    }
    // The id joins the style number and the colour's hex digits, so each style and colour pair
    // gets one pattern.
    const std::string id = std::string("h").append(std::to_string(style)).append(Colour(fill->colour).substr(1));
    // The pattern is defined inline before the first shape that uses it; later shapes refer to the
    // same id.
    if (patterns_.insert(id).second) {
      out_ += "<defs><pattern id=\"" + id + "\" patternUnits=\"userSpaceOnUse\" width=\"6\" height=\"6\">" +
              "<path d=\"" + lines + "\" stroke=\"" + Colour(fill->colour) + "\" stroke-width=\"1\"/></pattern></defs>\n";
    }
    return " fill=\"url(#" + id + ")\"";
  }
  // UTF-8 with the XML specials escaped; control bytes (not allowed in XML) become spaces.
  static std::string Escape(std::string_view cp1252) {
    std::string s;
    // Text is converted to UTF-8 first. Bytes of multi-byte sequences are 0x80 or above and pass
    // through unchanged, while tabs and newlines fall below 0x20 and become spaces.
    for (char ch : winplat::Cp1252ToUtf8(cp1252)) {
      switch (ch) {
        case '&': s += "&amp;"; break;
        case '<': s += "&lt;"; break;
        case '>': s += "&gt;"; break;
        case '"': s += "&quot;"; break;
        default: s += static_cast<unsigned char>(ch) < 0x20 ? ' ' : ch; break;
      }
    }
    return s;
  }

  // The caller's string, which receives every write.
  std::string& out_;
  // Ids of the hatch patterns already defined in this output.
  std::set<std::string> patterns_;
  // Owned measuring surface and context, released in the destructor.
  cairo_surface_t* measureSurface_;
  cairo_t* measureContext_;
  std::unique_ptr<CairoCanvas> measure_;
};

// Output kind chosen by the public Save overloads.
enum class Format { Png, Svg, Pdf };

template <class Model>
std::vector<uint32_t> Image(const Model& model, int w, int h) {
  std::vector<uint32_t> pixels;
  // An empty vector signals an invalid size or a cairo failure.
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return pixels;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(surface);
  {
    CairoCanvas canvas(cr);
    Render(model, canvas, w, h);
  }
  cairo_destroy(cr);
  // Drawing is flushed to memory before the pixel data is read.
  cairo_surface_flush(surface);
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    pixels.resize(static_cast<size_t>(w) * h);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Rows are copied one at a time because cairo's stride can exceed w * 4 bytes.
    for (int y = 0; y < h; ++y)
      std::memcpy(pixels.data() + static_cast<size_t>(y) * w, data + static_cast<size_t>(y) * stride,
                  static_cast<size_t>(w) * 4);
    // In RGB24 the top byte is unused, so pixels are left as 0xRRGGBB, row-major from the top row.
    for (uint32_t& p : pixels) p &= 0xFFFFFF;
  }
  cairo_surface_destroy(surface);
  return pixels;
}

template <class Model>
bool Save(const Model& model, int w, int h, const std::string& hostPath, Format format) {
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return false;
  std::string bytes;
  // SVG needs no cairo surface; the canvas is destroyed before the bytes are written out.
  if (format == Format::Svg) {
    {
      SvgCanvas canvas(bytes);
      Render(model, canvas, w, h);
    }
    return winplat::ReplaceHostFileAtomically(hostPath, bytes);
  }
  cairo_surface_t* surface = nullptr;
  switch (format) {
    case Format::Png: surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h); break;
    // SVG returned above; this case only keeps the switch complete.
    case Format::Svg: return false;
    case Format::Pdf: surface = cairo_pdf_surface_create_for_stream(Append, &bytes, w, h); break;
  }
  // A failed creation gives a surface in an error state, which is destroyed before returning
  // false.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return false;
  }
  cairo_t* cr = cairo_create(surface);
  {
    CairoCanvas canvas(cr);
    Render(model, canvas, w, h);
  }
  // A PDF page is emitted only by show_page; a PNG is encoded from the surface after drawing.
  if (format == Format::Pdf) cairo_show_page(cr);
  cairo_destroy(cr);
  cairo_status_t status;
  if (format == Format::Png) {
    status = cairo_surface_write_to_png_stream(surface, Append, &bytes);
  } else {
    // Finishing flushes the PDF through Append, and the status then reports any error from drawing
    // or writing.
    cairo_surface_finish(surface);
    status = cairo_surface_status(surface);
  }
  cairo_surface_destroy(surface);
  // The file is written only when encoding succeeded.
  return status == CAIRO_STATUS_SUCCESS && winplat::ReplaceHostFileAtomically(hostPath, bytes);
}

}  // namespace

// Both model types share one template; only the Render overload differs.
std::vector<uint32_t> RenderImage(const Model2D& model, int w, int h) { return Image(model, w, h); }
std::vector<uint32_t> RenderImage(const Model3D& model, int w, int h) { return Image(model, w, h); }

// Each public save selects the model type and output format.
bool SavePng(const Model2D& model, int w, int h, const std::string& path) { return Save(model, w, h, path, Format::Png); }
bool SaveSvg(const Model2D& model, int w, int h, const std::string& path) { return Save(model, w, h, path, Format::Svg); }
bool SavePdf(const Model2D& model, int w, int h, const std::string& path) { return Save(model, w, h, path, Format::Pdf); }
bool SavePng(const Model3D& model, int w, int h, const std::string& path) { return Save(model, w, h, path, Format::Png); }
bool SaveSvg(const Model3D& model, int w, int h, const std::string& path) { return Save(model, w, h, path, Format::Svg); }
bool SavePdf(const Model3D& model, int w, int h, const std::string& path) { return Save(model, w, h, path, Format::Pdf); }

}  // namespace plotvane
