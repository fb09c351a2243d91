// Section and reinforcement symbols fitted into a box: the beam elevation with broken ends and stirrups, the
// round and the rectangular section with their bar dots, the stepped section with groups of bars, the bar group
// itself and the pin support symbol.
//
// A section size of zero or below (or not drawable) has no shape to fit: nothing is drawn. Counts of teeth,
// stirrups, rows and groups are bounded by kMaxSketchRepeats; a ring of more than 360 bars, whose whole-degree
// step is 0, draws its one dot position once.
#include <algorithm>
#include <cmath>

#include "geometry/EngineeringFunctions.h"
#include "platform/plotvane/CPlotvane2D.h"
#include "sketch/SketchPainter.h"
#include "sketch/SketchSend.h"

namespace {

constexpr int kSectionFill = 0xD4D4D4;
constexpr int kLineGrey = 0xC0C0C0;

// Number of repeats of a count given as a double: i = 0, 1, ... while i < count, bounded.
int Repeats(double count) {
  if (!(count > 0.0)) return 0;
  return count >= kMaxSketchRepeats ? kMaxSketchRepeats : static_cast<int>(std::ceil(count));
}

// Lower-left corner of a fitted shape of size (w, h) in the box by the alignment flags.
XY AlignedCorner(XY p1, XY p2, double w, double h, int flags) {
  const double dx = AxisDistance(p1.x, p2.x), dy = AxisDistance(p1.y, p2.y);
  XY c = p1;
  if (flags & 2) c.x = p2.x - w;
  if (flags & 32) c.x = p2.x - (dx - w) / 2 - w;
  if (flags & 4) c.y = p2.y - h;
  if (flags & 16) c.y = p2.y - (dy - h) / 2 - h;
  return c;
}

struct DotOffset {
  double x, y;
};

// Offsets of the bar group kinds 1 to 8, in units of the bar size.
const std::vector<DotOffset>& DotPattern(int kind) {
  static const std::vector<DotOffset> patterns[9] = {
      {},
      {{0, 0}},
      {{-1, 0}, {1, 0}},
      {{-1, -1}, {1, -1}, {0, 1}},
      {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}},
      {{-1.5, -1}, {0, -1}, {1.5, -1}, {-1, 1}, {1, 1}},
      {{-1.5, -1}, {0, -1}, {1.5, -1}, {-1.5, 1}, {0, 1}, {1.5, 1}},
      {{-1, -1.5}, {1, -1.5}, {-1.5, 0}, {0, 0}, {1.5, 0}, {-1, 1.5}, {1, 1.5}},
      {{-1.5, -1.5}, {0, -1.5}, {1.5, -1.5}, {-1.5, 0}, {0, 0}, {1.5, 0}, {-1, 1.5}, {1, 1.5}},
  };
  return patterns[kind >= 1 && kind <= 8 ? kind : 0];
}

}  // namespace

void SketchPainter::RestoreKeptStyle2D(CPlotvane2D* wnd, const SketchStyle& kept) {
  saved_ = kept;
  RestoreStyle2D(wnd);
  ApplyStyle2D(wnd);
}

void SketchPainter::DrawBeamSection(CPlotvane2D* wnd, XY p1, XY p2, double breakDepth, double teeth,
                                    double stirrups) {
  if (!wnd || !Drawable({p1.x, p1.y, p2.x, p2.y, breakDepth, teeth, stirrups})) return;
  SketchSend out(*this, wnd);
  const double x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
  const double dx = AxisDistance(x1, x2), dy = AxisDistance(y1, y2);
  const double e = breakDepth > 0.0 ? breakDepth : 0.075 * dy;
  const SketchStyle kept = current_;
  SaveStyle();

  // The zigzag steps from y2 towards y1 on the right and back on the left.
  const int nt = Repeats(teeth);
  const double step = nt > 0 ? (y2 - y1) / std::min(teeth, double(kMaxSketchRepeats)) : 0.0;
  XYVector outline{{x1, y2}, {x2, y2}};
  double y = y2;
  for (int i = 0; i < nt; ++i, y -= step) {
    outline.push_back({x2 + e, y - step / 2});
    outline.push_back({x2, y - step});
  }
  outline.push_back({x2, y1});
  outline.push_back({x1, y1});
  y = y1;
  for (int i = 0; i < nt; ++i, y += step) {
    outline.push_back({x1 - e, y + step / 2});
    outline.push_back({x1, y + step});
  }
  SetStyle(wnd, 0, 0, current_.fillColor, 0);
  out.Polygon(std::move(outline));

  SetPen(wnd, kLineGrey, 1);
  out.Line(x1, y1 + 0.15 * dy, x2, y1 + 0.15 * dy);
  out.Line(x1, y2 - 0.15 * dy, x2, y2 - 0.15 * dy);
  SetPen(wnd, 0, 1);
  const int ns = Repeats(stirrups);
  for (int i = 0; i < ns; ++i) {
    const double x = x1 + (i + 0.5) * dx / std::min(stirrups, double(kMaxSketchRepeats));
    out.Line(x, y2 - 0.075 * dy, x, y1 + 0.075 * dy);
  }
  RestoreKeptStyle2D(wnd, kept);
}

void SketchPainter::DrawRoundSection(CPlotvane2D* wnd, XY p1, XY p2, double diameter, int alignment, int bars) {
  if (!wnd || !(diameter > 0.0) || !Drawable({p1.x, p1.y, p2.x, p2.y, diameter})) return;
  SketchSend out(*this, wnd);
  const double dx = AxisDistance(p1.x, p2.x), dy = AxisDistance(p1.y, p2.y);
  const double side = std::min(dx / diameter, dy / diameter) * diameter;
  const XY corner = AlignedCorner(p1, p2, side, side, alignment);
  const XY c{corner.x + side / 2, corner.y + side / 2};
  const SketchStyle kept = current_;
  SaveStyle();
  SetStyle(wnd, 0, 0, kSectionFill, 0);
  out.Circle(c.x, c.y, side);
  if (bars > 0) {
    SetStyle(wnd, 0, current_.lineKind, 0, 0);
    const double ring = 0.5 * side - 0.1 * side;
    // Whole degrees between the bars: past 360 bars the step is 0 and every bar lies at the first position.
    const int stepDegrees = 360 / bars;
    const int count = stepDegrees > 0 ? bars : 1;
    for (int i = 0; i < count; ++i) {
      const double phi = 1.5707963267948966 + (i * stepDegrees) * 0.017453292519943295;
      const XY dot = PointOnCircle(c.x, c.y, phi, ring);
      out.Circle(dot.x, dot.y, 0.05 * side);
    }
  }
  RestoreKeptStyle2D(wnd, kept);
}

void SketchPainter::DrawRectSection(CPlotvane2D* wnd, XY p1, XY p2, double width, double height, int alignment,
                                    int rows) {
  if (!wnd || !(width > 0.0) || !(height > 0.0) || !Drawable({p1.x, p1.y, p2.x, p2.y, width, height})) return;
  SketchSend out(*this, wnd);
  const double dx = AxisDistance(p1.x, p2.x), dy = AxisDistance(p1.y, p2.y);
  const double k = std::min(dx / width, dy / height);
  const double w = k * width, h = k * height;
  const XY c = AlignedCorner(p1, p2, w, h, alignment);
  const SketchStyle kept = current_;
  SaveStyle();
  SetStyle(wnd, 0, current_.lineKind, kSectionFill, 0);
  out.FilledRectangle(c.x, c.y, c.x + w, c.y + h);
  const int n = std::min(rows, kMaxSketchRepeats);
  if (n > 0) {
    SetStyle(wnd, 0, current_.lineKind, 0, 0);
    for (int j = 0; j < n; ++j) {
      const double y = c.y + (j + 0.5) * h / n;
      out.Circle(c.x + 0.1 * w, y, 0.05 * w);
      out.Circle(c.x + w - 0.1 * w, y, 0.05 * w);
    }
  }
  RestoreKeptStyle2D(wnd, kept);
}

void SketchPainter::DrawStepSection(CPlotvane2D* wnd, XY p1, XY p2, double b1, double h1, double b2, double h2,
                                    int groupKind, int groupCount, int groupsPerColumn, double spacing,
                                    double barDiameter, double cover) {
  if (!wnd || !(b1 > 0.0) || !(h1 > 0.0) || !(b2 > 0.0) || !(h2 > 0.0)) return;
  if (!Drawable({p1.x, p1.y, p2.x, p2.y, b1, h1, b2, h2, spacing, barDiameter, cover})) return;
  SketchSend out(*this, wnd);
  const double y1 = p1.y;
  const double dx = AxisDistance(p1.x, p2.x), dy = AxisDistance(p1.y, p2.y);
  double k = std::min(dy / h1, dy / h2);
  k = std::min(k, std::min(dx / b1, dx / b2));
  const double xm = MidValue(p1.x, p2.x);
  const double l1 = xm - k * b1 / 2, r1 = xm + k * b1 / 2, l2 = xm - k * b2 / 2, r2 = xm + k * b2 / 2;
  const XYVector outline{{l1, y1},          {l1, y1 + k * h1}, {l2, y1 + k * h1}, {l2, y1 + k * (h1 + h2)},
                         {r2, y1 + k * (h1 + h2)}, {r2, y1 + k * h1}, {r1, y1 + k * h1}, {r1, y1}};
  const SketchStyle kept = current_;
  SaveStyle();
  SetPen(wnd, 0, 4);
  SetFillStyle(wnd, 0);
  out.Polygon(outline);
  SetPen(wnd, 0, 0);
  for (size_t i = 0; i < outline.size(); ++i) {
    const XY& a = outline[i];
    const XY& b = outline[(i + 1) % outline.size()];
    out.Line(a.x, a.y, b.x, b.y);
  }

  // Mirrored pairs stacked upwards by q, columns moving inwards by q.
  const int count = std::min(groupCount, kMaxSketchRepeats);
  if (count > 0 && groupsPerColumn > 0) {
    const double m = k * std::min(2.5 * barDiameter + cover, spacing);
    const double q = k * spacing;
    for (int i = 0; i < count; ++i) {
      const int column = i / groupsPerColumn, row = i % groupsPerColumn;
      const double y = y1 + m + row * q;
      const double inset = m + column * q;
      if (!Drawable({y, l1 + inset, r1 - inset, k * barDiameter})) continue;
      DrawDotGroup(wnd, {l1 + inset, y}, groupKind, k * barDiameter);
      DrawDotGroup(wnd, {r1 - inset, y}, groupKind, k * barDiameter);
    }
  }
  RestoreKeptStyle2D(wnd, kept);
}

void SketchPainter::DrawDotGroup(CPlotvane2D* wnd, XY centre, int kind, double size) {
  if (!wnd || !Drawable({centre.x, centre.y, size})) return;
  SketchSend out(*this, wnd);
  const SketchStyle kept = current_;
  SaveStyle();
  const std::vector<DotOffset>& pattern = DotPattern(kind);
  if (!pattern.empty()) {
    SetStyle(wnd, 0, current_.lineKind, 0, 0);
  }
  for (const DotOffset& o : pattern) out.Circle(centre.x + o.x * size, centre.y + o.y * size, size);
  RestoreKeptStyle2D(wnd, kept);
}

void SketchPainter::DrawPinSymbol(CPlotvane2D* wnd, XY centre, double size) {
  if (!wnd || !Drawable({centre.x, centre.y, size})) return;
  SketchSend out(*this, wnd);
  const SketchStyle kept = current_;
  SaveStyle();
  SetStyle(wnd, 0, 0, current_.fillColor, 0);
  out.Circle(centre.x, centre.y, 0.2 * size);
  out.ArrowHead({centre.x, centre.y - 0.12 * size}, 90.0, 0.75 * size, 0.75 * size);
  RestoreKeptStyle2D(wnd, kept);
}
