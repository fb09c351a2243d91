#include "platform/plotvane/EmfWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "platform/plotvane/Render2D.h"
#include "platform/plotvane/TextMetrics.h"
#include "platform/plotvane/detail/LittleEndian.h"
#include "platform/win/codepage.h"

namespace plotvane {

namespace {

using detail::Put16;
using detail::Put32;

// Record types.
constexpr uint32_t EMR_HEADER = 1, EMR_POLYGON = 3, EMR_POLYLINE = 4, EMR_SETWINDOWEXTEX = 9,
                   EMR_SETVIEWPORTEXTEX = 11, EMR_EOF = 14, EMR_SETMAPMODE = 17, EMR_SETBKMODE = 18,
                   EMR_SETPOLYFILLMODE = 19, EMR_SETTEXTALIGN = 22, EMR_SETTEXTCOLOR = 24, EMR_MOVETOEX = 27,
                   EMR_SELECTOBJECT = 37, EMR_CREATEBRUSHINDIRECT = 39,
                   EMR_DELETEOBJECT = 40, EMR_EXTCREATEPEN = 95, EMR_ELLIPSE = 42, EMR_ARC = 45, EMR_LINETO = 54,
                   EMR_SETARCDIRECTION = 57, EMR_EXTCREATEFONTINDIRECTW = 82, EMR_EXTTEXTOUTW = 84;

constexpr uint32_t MM_ANISOTROPIC = 8, TRANSPARENT = 1, WINDING = 2, TA_BASELINE = 24, GM_COMPATIBLE = 1;
constexpr uint32_t AD_COUNTERCLOCKWISE = 1;
constexpr uint32_t PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_ENDCAP_FLAT = 0x200,
                   PS_JOIN_MITER = 0x2000, PS_GEOMETRIC = 0x10000;
constexpr uint32_t BS_SOLID = 0;
constexpr uint32_t kStockNullBrush = 0x80000005, kStockNullPen = 0x80000008;

// The header's size: the header with both extensions (pixel format, micrometres).
constexpr uint32_t kHeaderSize = 108;
// The records are gathered in pieces of about this many bytes and joined once at the end: a string grown step
// by step copies its bytes again at every step and touches fresh memory each time, which cost ten times the
// writing itself.
constexpr size_t kPiece = size_t(64) << 10;
// Logical units per pixel: coordinates keep a sixteenth of a pixel.
constexpr int kUnits = 16;
// The reference device: 1920 x 1440 pixels at 96 dpi, 508 x 381 mm.
constexpr int32_t kDeviceW = 1920, kDeviceH = 1440, kDeviceMmW = 508, kDeviceMmH = 381;
// Pixels beyond which coordinates are pinned (a non-finite one is 0), as the screen rendering does.
constexpr double kFar = 1e6;
// Pixels between the lines of a hatch.
constexpr double kHatchSpacing = 6;

constexpr double kPi = 3.14159265358979323846;

uint32_t Word(int32_t v) { return static_cast<uint32_t>(v); }

double Pinned(double pixels) { return std::isfinite(pixels) ? std::clamp(pixels, -kFar, kFar) : 0; }

int32_t Logical(double pixels) { return static_cast<int32_t>(std::lround(Pinned(pixels) * kUnits)); }

int32_t Pixel(double pixels) { return static_cast<int32_t>(std::floor(Pinned(pixels))); }

uint32_t FloatBits(float f) {
  uint32_t bits;
  static_assert(sizeof bits == sizeof f);
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

bool IsHatch(int style) {
  return style == kFillHorizontal || style == kFillVertical || style == kFillDiagonalUp ||
         style == kFillDiagonalDown || style == kFillCross || style == kFillDiagonalCross;
}

// The directions of a hatch's lines on screen (y down); a style has one or two.
std::vector<PointD> HatchDirections(int style) {
  const double r = std::sqrt(0.5);
  switch (style) {
    case kFillHorizontal: return {{1, 0}};
    case kFillVertical: return {{0, 1}};
    case kFillDiagonalUp: return {{r, -r}};
    case kFillDiagonalDown: return {{r, r}};
    case kFillCross: return {{1, 0}, {0, 1}};
    case kFillDiagonalCross: return {{r, -r}, {r, r}};
    default: return {};
  }
}

}  // namespace

EmfCanvas::EmfCanvas() = default;
EmfCanvas::~EmfCanvas() = default;

void EmfCanvas::Record(uint32_t type, std::initializer_list<uint32_t> words) {
  Record(type, std::span<const uint32_t>(words.begin(), words.size()));
}

void EmfCanvas::Record(uint32_t type, std::span<const uint32_t> words) {
  Room(8 + 4 * words.size());
  Put32(records_, type);
  Put32(records_, static_cast<uint32_t>(8 + 4 * words.size()));
  for (uint32_t w : words) Put32(records_, w);
  ++recordCount_;
}

void EmfCanvas::Room(size_t bytes) {
  if (records_.size() + bytes <= records_.capacity()) return;
  size_ += records_.size();
  pieces_.push_back(std::move(records_));
  records_ = std::string();
  records_.reserve(std::max(kPiece, bytes));
}

void EmfCanvas::RecordBytes(uint32_t type, const std::string& payload) {
  const size_t padded = (payload.size() + 3) / 4 * 4;
  Room(8 + padded);
  Put32(records_, type);
  Put32(records_, static_cast<uint32_t>(8 + padded));
  records_ += payload;
  records_.append(padded - payload.size(), '\0');
  ++recordCount_;
}

uint32_t EmfCanvas::NewHandle() {
  uint32_t h = 1;
  while (std::find(live_.begin(), live_.end(), h) != live_.end()) ++h;
  live_.push_back(h);
  maxHandles_ = std::max(maxHandles_, h);
  return h;
}

void EmfCanvas::Select(Slot& slot, uint32_t handle, uint64_t key) {
  Record(EMR_SELECTOBJECT, {handle});
  if (slot.handle != 0 && !(slot.handle & 0x80000000u)) {
    Record(EMR_DELETEOBJECT, {slot.handle});
    live_.erase(std::find(live_.begin(), live_.end(), slot.handle));
  }
  slot.handle = handle;
  slot.key = key;
}

void EmfCanvas::SelectPen(const Stroke* stroke) {
  if (!stroke || stroke->dash == kLineNone) {
    if (pen_.handle != kStockNullPen) Select(pen_, kStockNullPen, 0);
    return;
  }
  const double w = stroke->width > 0 && std::isfinite(stroke->width) ? std::min(stroke->width, 50.0) : 1.0;
  const int32_t width = std::max<int32_t>(1, Logical(w));
  // The standard dash styles: readers draw them (their own lengths), where user-defined dashes go unseen.
  const uint32_t style = stroke->dash == kLineDashed    ? PS_DASH
                         : stroke->dash == kLineDotted  ? PS_DOT
                         : stroke->dash == kLineDashDot ? PS_DASHDOT
                                                        : PS_SOLID;
  const uint64_t key = (uint64_t(style) << 56) | (uint64_t(uint32_t(width)) << 24) | (stroke->colour & 0xFFFFFF);
  if (pen_.handle != 0 && pen_.handle != kStockNullPen && pen_.key == key) return;
  const uint32_t h = NewHandle();
  // A geometric pen with flat ends and mitred joins; no bitmap, no dash entries of its own.
  Record(EMR_EXTCREATEPEN, {h, 0, 0, 0, 0, PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_MITER | style, Word(width),
                            BS_SOLID, stroke->colour & 0xFFFFFFu, 0, 0});
  Select(pen_, h, key);
}

void EmfCanvas::SelectBrush(const Fill* fill) {
  if (!fill || fill->style == kFillNone || IsHatch(fill->style)) {
    if (brush_.handle != kStockNullBrush) Select(brush_, kStockNullBrush, 0);
    return;
  }
  const uint64_t key = fill->colour & 0xFFFFFF;
  if (brush_.handle != 0 && brush_.handle != kStockNullBrush && brush_.key == key) return;
  const uint32_t h = NewHandle();
  Record(EMR_CREATEBRUSHINDIRECT, {h, BS_SOLID, fill->colour & 0xFFFFFFu, 0});
  Select(brush_, h, key);
}

void EmfCanvas::SelectFont(double pixelHeight, double angleDeg) {
  const int32_t height = -std::max<int32_t>(1, Logical(pixelHeight));
  double a = std::fmod(angleDeg, 360.0);
  if (a < 0) a += 360;
  const int32_t tenths = static_cast<int32_t>(std::lround(a * 10)) % 3600;
  const uint64_t key = (uint64_t(uint32_t(height)) << 32) | uint32_t(tenths);
  if (font_.handle != 0 && font_.key == key) return;
  const uint32_t h = NewHandle();
  std::string p;
  Put32(p, h);
  Put32(p, Word(height));
  Put32(p, 0);                 // width: the face's own
  Put32(p, Word(tenths));      // escapement
  Put32(p, Word(tenths));      // orientation
  Put32(p, 400);               // weight: normal
  p.append({0, 0, 0, 0});      // italic, underline, strike-out, ANSI character set
  p.append({0, 0, 4, 0x22});   // default output and clip precision, antialiased, variable pitch Swiss
  const std::string_view face = "Arial";
  for (size_t i = 0; i < 32; ++i) Put16(p, i < face.size() ? uint16_t(face[i]) : 0);
  RecordBytes(EMR_EXTCREATEFONTINDIRECTW, p);
  Select(font_, h, key);
}

std::vector<uint32_t> EmfCanvas::PointRecord(std::span<const PointD> points, double pad) {
  Rect box;
  for (const PointD& p : points) {
    const int32_t x1 = Pixel(p.x - pad), y1 = Pixel(p.y - pad), x2 = Pixel(p.x + pad), y2 = Pixel(p.y + pad);
    if (box.right < box.left) {
      box = {x1, y1, x2, y2};
    } else {
      box = {std::min(box.left, x1), std::min(box.top, y1), std::max(box.right, x2), std::max(box.bottom, y2)};
    }
  }
  std::vector<uint32_t> words = {Word(box.left), Word(box.top), Word(box.right), Word(box.bottom),
                                 static_cast<uint32_t>(points.size())};
  words.reserve(words.size() + 2 * points.size());
  for (const PointD& p : points) {
    words.push_back(Word(Logical(p.x)));
    words.push_back(Word(Logical(p.y)));
  }
  return words;
}

// Hatch fills are drawn as lines, one pixel wide, cut to the inside of the outline (nonzero winding), as the
// screen rendering draws them: kHatchSpacing apart, one line through the pixel centre nearest the middle of
// the outline's part of the page.
void EmfCanvas::Hatch(std::span<const PointD> points, const Fill& fill) {
  if (points.size() < 3) return;
  double x1 = kFar, y1 = kFar, x2 = -kFar, y2 = -kFar;
  for (const PointD& p : points) {
    x1 = std::min(x1, Pinned(p.x)), y1 = std::min(y1, Pinned(p.y));
    x2 = std::max(x2, Pinned(p.x)), y2 = std::max(y2, Pinned(p.y));
  }
  x1 = std::max(x1, 0.0), y1 = std::max(y1, 0.0), x2 = std::min(x2, double(width_)), y2 = std::min(y2, double(height_));
  if (x1 >= x2 || y1 >= y2) return;
  const PointD middle{std::floor((x1 + x2) / 2) + 0.5, std::floor((y1 + y2) / 2) + 0.5};
  const Stroke pen{fill.colour, 1, kLineSolid};
  struct Cut {
    double u;  // along the line
    int dir;   // +1 an edge crossing one way, -1 the other
    PointD at;
  };
  std::vector<Cut> cuts;
  for (const PointD& d : HatchDirections(fill.style)) {
    // Across the lines: n = (-d.y, d.x); a line is n . (p - middle) = k kHatchSpacing.
    auto across = [&](PointD p) { return -d.y * (Pinned(p.x) - middle.x) + d.x * (Pinned(p.y) - middle.y); };
    const PointD corners[] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    double lo = across(corners[0]), hi = lo;
    for (const PointD& c : corners) lo = std::min(lo, across(c)), hi = std::max(hi, across(c));
    for (double k = std::ceil(lo / kHatchSpacing); k * kHatchSpacing <= hi; ++k) {
      const double c = k * kHatchSpacing;
      cuts.clear();
      for (size_t i = 0; i < points.size(); ++i) {
        const PointD a = points[i], b = points[(i + 1) % points.size()];
        const double va = across(a), vb = across(b);
        if ((va <= c && c < vb) || (vb <= c && c < va)) {
          const double t = (c - va) / (vb - va);
          const PointD at{Pinned(a.x) + t * (Pinned(b.x) - Pinned(a.x)), Pinned(a.y) + t * (Pinned(b.y) - Pinned(a.y))};
          cuts.push_back({d.x * at.x + d.y * at.y, vb > va ? 1 : -1, at});
        }
      }
      std::sort(cuts.begin(), cuts.end(), [](const Cut& l, const Cut& r) { return l.u < r.u; });
      int winding = 0;
      for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        winding += cuts[i].dir;
        if (winding != 0 && cuts[i + 1].u > cuts[i].u)
          Line(cuts[i].at.x, cuts[i].at.y, cuts[i + 1].at.x, cuts[i + 1].at.y, pen);
      }
    }
  }
}

void EmfCanvas::BeginPage(int w, int h, COLORREF background) {
  pieces_.clear();
  size_ = 0;
  records_ = std::string();
  records_.reserve(kPiece);
  records_.assign(kHeaderSize, '\0');
  bytes_.clear();
  live_.clear();
  recordCount_ = 0;
  maxHandles_ = 0;
  pen_ = brush_ = font_ = Slot{};
  textColour_ = 0xFFFFFFFFu;
  width_ = std::max(1, w);
  height_ = std::max(1, h);
  Record(EMR_SETMAPMODE, {MM_ANISOTROPIC});
  Record(EMR_SETWINDOWEXTEX, {Word(width_ * kUnits), Word(height_ * kUnits)});
  Record(EMR_SETVIEWPORTEXTEX, {Word(width_), Word(height_)});
  Record(EMR_SETBKMODE, {TRANSPARENT});
  Record(EMR_SETPOLYFILLMODE, {WINDING});
  Record(EMR_SETTEXTALIGN, {TA_BASELINE});
  Record(EMR_SETARCDIRECTION, {AD_COUNTERCLOCKWISE});
  const Fill fill{background, kFillSolid};
  const PointD page[] = {{0, 0}, {double(width_), 0}, {double(width_), double(height_)}, {0, double(height_)}};
  Polygon(page, nullptr, &fill);
}

void EmfCanvas::Line(double x1, double y1, double x2, double y2, const Stroke& stroke) {
  if (stroke.dash == kLineNone) return;
  SelectPen(&stroke);
  Record(EMR_MOVETOEX, {Word(Logical(x1)), Word(Logical(y1))});
  Record(EMR_LINETO, {Word(Logical(x2)), Word(Logical(y2))});
}

void EmfCanvas::Polyline(std::span<const PointD> points, const Stroke& stroke) {
  if (points.size() < 2 || stroke.dash == kLineNone) return;
  SelectPen(&stroke);
  Record(EMR_POLYLINE, PointRecord(points, stroke.width / 2 + 1));
}

void EmfCanvas::Polygon(std::span<const PointD> points, const Stroke* stroke, const Fill* fill) {
  const bool stroked = stroke && stroke->dash != kLineNone, filled = fill && fill->style != kFillNone;
  if (points.size() < 2 || (!stroked && !filled)) return;
  if (filled && IsHatch(fill->style)) {
    Hatch(points, *fill);
    if (!stroked) return;
  }
  SelectPen(stroke);
  SelectBrush(fill);
  Record(EMR_POLYGON, PointRecord(points, stroked ? stroke->width / 2 + 1 : 1));
}

void EmfCanvas::Ellipse(double cx, double cy, double rx, double ry, const Stroke* stroke, const Fill* fill) {
  const bool stroked = stroke && stroke->dash != kLineNone, filled = fill && fill->style != kFillNone;
  if (!stroked && !filled) return;
  rx = std::abs(Pinned(rx));
  ry = std::abs(Pinned(ry));
  if (!(rx > 0 && ry > 0)) return;
  if (filled && IsHatch(fill->style)) {
    std::vector<PointD> ring(72);
    for (size_t i = 0; i < ring.size(); ++i) {
      const double a = 2 * kPi * double(i) / double(ring.size());
      ring[i] = {cx + rx * std::cos(a), cy + ry * std::sin(a)};
    }
    Hatch(ring, *fill);
    if (!stroked) return;
  }
  SelectPen(stroke);
  SelectBrush(fill);
  Record(EMR_ELLIPSE, {Word(Logical(cx - rx)), Word(Logical(cy - ry)), Word(Logical(cx + rx)),
                       Word(Logical(cy + ry))});
}

void EmfCanvas::Arc(double cx, double cy, double r, double a0, double a1, const Stroke& stroke) {
  r = std::abs(Pinned(r));
  if (stroke.dash == kLineNone || !(r > 0) || !std::isfinite(a0) || !std::isfinite(a1) || a0 == a1) return;
  SelectPen(&stroke);
  // Always counterclockwise from a0 (to a1 taken modulo a turn); a full turn or more is the whole circle, from
  // one point back to it.
  const double sweep = a1 - a0;
  const double end = sweep >= 360 ? a0 : a1;
  const double s = a0 * kPi / 180, e = end * kPi / 180;
  // Radial points a full radius out; the reader takes only their directions.
  const double sx = cx + r * std::cos(s), sy = cy - r * std::sin(s);
  const double ex = cx + r * std::cos(e), ey = cy - r * std::sin(e);
  Record(EMR_ARC, {Word(Logical(cx - r)), Word(Logical(cy - r)), Word(Logical(cx + r)), Word(Logical(cy + r)),
                   Word(Logical(sx)), Word(Logical(sy)), Word(Logical(ex)), Word(Logical(ey))});
}

double EmfCanvas::TextWidth(double pixelHeight, std::string_view cp1252) {
  return plotvane::TextWidth(pixelHeight, cp1252);
}

void EmfCanvas::Text(double x, double y, double angleDeg, double pixelHeight, std::string_view cp1252,
                     COLORREF colour, const Fill* background) {
  if (cp1252.empty() || !(pixelHeight > 0.5) || pixelHeight > 1e4 || !std::isfinite(angleDeg)) return;
  const double width = TextWidth(pixelHeight, cp1252);
  const double a = angleDeg * kPi / 180, c = std::cos(a), s = std::sin(a);
  // The text's box: along the baseline from its start, from the descent below to the ascent above, a pixel
  // more all round.
  auto at = [&](double along, double up) { return PointD{x + along * c - up * s, y - along * s - up * c}; };
  const double down = -kTextDescent * pixelHeight - 1, up = kTextAscent * pixelHeight + 1;
  const PointD box[] = {at(-1, down), at(width + 1, down), at(width + 1, up), at(-1, up)};
  if (background && background->style != kFillNone) Polygon(box, nullptr, background);
  Rect rect;
  for (const PointD& p : box) {
    const int32_t px = Pixel(p.x), py = Pixel(p.y);
    rect = rect.right < rect.left ? Rect{px, py, px + 1, py + 1}
                                  : Rect{std::min(rect.left, px), std::min(rect.top, py),
                                         std::max(rect.right, px + 1), std::max(rect.bottom, py + 1)};
  }
  SelectFont(pixelHeight, angleDeg);
  if ((colour & 0xFFFFFFu) != textColour_) {
    textColour_ = colour & 0xFFFFFFu;
    Record(EMR_SETTEXTCOLOR, {textColour_});
  }
  // UTF-16 of the code page's characters, and the advance of each in logical units (the reader spaces the
  // characters as measured here).
  std::vector<uint16_t> units;
  std::vector<uint32_t> advances;
  units.reserve(cp1252.size());
  double along = 0;
  int32_t done = 0;
  for (size_t i = 0; i < cp1252.size(); ++i) {
    units.push_back(static_cast<uint16_t>(winplat::Cp1252CodePoint(static_cast<unsigned char>(cp1252[i]))));
    along += plotvane::TextWidth(pixelHeight, cp1252.substr(i, 1));
    const int32_t upTo = Logical(along);
    advances.push_back(Word(upTo - done));
    done = upTo;
  }
  const uint32_t fixed = 8 + 16 + 12 + 40;
  const uint32_t offString = fixed;
  const uint32_t stringBytes = static_cast<uint32_t>((2 * units.size() + 3) / 4 * 4);
  const uint32_t offDx = offString + stringBytes;
  std::string p;
  for (int32_t v : {rect.left, rect.top, rect.right, rect.bottom}) Put32(p, Word(v));
  Put32(p, GM_COMPATIBLE);
  // Page units to hundredths of a millimetre.
  const float scale = static_cast<float>(2540.0 / 96.0 / kUnits);
  Put32(p, FloatBits(scale));
  Put32(p, FloatBits(scale));
  Put32(p, Word(Logical(x)));
  Put32(p, Word(Logical(y)));
  Put32(p, static_cast<uint32_t>(units.size()));
  Put32(p, offString);
  Put32(p, 0);  // options
  for (int i = 0; i < 4; ++i) Put32(p, 0);  // no clipping rectangle
  Put32(p, offDx);
  for (uint16_t u : units) Put16(p, u);
  p.append(stringBytes - 2 * units.size(), '\0');
  for (uint32_t d : advances) Put32(p, d);
  RecordBytes(EMR_EXTTEXTOUTW, p);
}

void EmfCanvas::EndPage() {
  // Objects still selected are released before the end.
  for (Slot* slot : {&pen_, &brush_, &font_}) {
    if (slot->handle != 0 && !(slot->handle & 0x80000000u)) {
      Record(EMR_SELECTOBJECT, {slot == &pen_ ? 0x80000007u : slot == &brush_ ? 0x80000000u : 0x8000000Du});
      Record(EMR_DELETEOBJECT, {slot->handle});
    }
    *slot = Slot{};
  }
  live_.clear();
  // The end record: no palette entries, the offset to them, and the record's size repeated.
  Record(EMR_EOF, {0, 16, 20});

  // The header takes the place kept for it at the start.
  std::string header;
  Put32(header, EMR_HEADER);
  Put32(header, kHeaderSize);
  // The page's background covers it whole: the bounds are the page.
  for (int32_t v : {0, 0, width_ - 1, height_ - 1}) Put32(header, Word(v));
  // The frame holds the whole page, in hundredths of a millimetre at 96 dpi.
  auto hundredths = [](int pixels) { return static_cast<int32_t>(std::lround(pixels * 2540.0 / 96.0)); };
  for (int32_t v : {0, 0, hundredths(width_) - 1, hundredths(height_) - 1}) Put32(header, Word(v));
  Put32(header, 0x464D4520);  // " EMF"
  Put32(header, 0x00010000);
  Put32(header, static_cast<uint32_t>(size_ + records_.size()));
  Put32(header, recordCount_ + 1);
  Put16(header, static_cast<uint16_t>(maxHandles_ + 1));
  Put16(header, 0);
  Put32(header, 0);  // no description
  Put32(header, 0);
  Put32(header, 0);  // no palette
  for (int32_t v : {kDeviceW, kDeviceH, kDeviceMmW, kDeviceMmH}) Put32(header, Word(v));
  Put32(header, 0);  // no pixel format
  Put32(header, 0);
  Put32(header, 0);  // not OpenGL
  Put32(header, Word(kDeviceMmW * 1000));
  Put32(header, Word(kDeviceMmH * 1000));
  bytes_.clear();
  bytes_.reserve(size_ + records_.size());
  for (const std::string& piece : pieces_) bytes_ += piece;
  bytes_ += records_;
  bytes_.replace(0, kHeaderSize, header);
  pieces_.clear();
  records_.clear();
}

std::string MetafileOf(const Model2D& model, int w, int h) {
  EmfCanvas canvas;
  Render(model, canvas, w, h);
  return canvas.Bytes();
}

}  // namespace plotvane

namespace plotvane {

std::vector<MetafileRecord> MetafileRecords(std::string_view bytes) {
  auto get32 = [&](size_t at) { return detail::Get32(bytes, at); };
  std::vector<MetafileRecord> records;
  size_t at = 0;
  while (at + 8 <= bytes.size()) {
    const uint32_t type = get32(at), size = get32(at + 4);
    if (size < 8 || size % 4 != 0 || size > bytes.size() - at) return {};
    records.push_back({type, at, size});
    at += size;
    if (type == EMR_EOF) break;
  }
  if (records.empty() || records.front().type != EMR_HEADER || records.front().size < 88 ||
      records.back().type != EMR_EOF || at != bytes.size() || get32(40) != 0x464D4520 ||
      get32(48) != bytes.size() || get32(52) != records.size())
    return {};
  return records;
}

}  // namespace plotvane
