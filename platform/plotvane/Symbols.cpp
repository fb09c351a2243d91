/*
 * Draws the 2D control's symbols by mapping world points through c.map.ToDevice and calling the
 * canvas's Line, Polygon, Ellipse, Arc and Text. The small vector type V does the geometry in
 * world units, Head draws triangular arrow heads in the pen colour, and LoadText places load
 * labels in pixels. World sizes become pixels by multiplying by map.scale, and pixel defaults
 * become world sizes by dividing by it. A pen with dash kLineNone hides the heads and dots, though
 * lines are still passed to the canvas.
 */
#include "platform/plotvane/Symbols.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace plotvane {

namespace {

struct V {
  double x = 0, y = 0;
  V operator+(V o) const { return {x + o.x, y + o.y}; }
  V operator-(V o) const { return {x - o.x, y - o.y}; }
  V operator*(double k) const { return {x * k, y * k}; }
  double Length() const { return std::hypot(x, y); }
  // A zero vector yields a zero unit, so callers test Length() == 0 to catch degenerate input.
  V Unit() const {
    const double l = Length();
    return l > 0 ? V{x / l, y / l} : V{0, 0};
  }
  // Example: (1, 0) becomes (0, 1).
  V Left() const { return {-y, x}; }  // turned a quarter counterclockwise
};

double Degrees(double radians) { return radians * 180 / std::numbers::pi; }

PointD Dev(const SymbolContext& c, V p) { return c.map.ToDevice(p.x, p.y); }

void WorldLine(const SymbolContext& c, V a, V b) {
  const PointD p = Dev(c, a), q = Dev(c, b);
  c.canvas.Line(p.x, p.y, q.x, q.y, c.stroke);
}

// A filled triangular head with its tip at `tip`, pointing along `dir` (unit), `length` long and `width` wide.
void Head(const SymbolContext& c, V tip, V dir, double length, double width) {
  const V base = tip - dir * length, side = dir.Left() * (width / 2);
  const PointD pts[] = {Dev(c, tip), Dev(c, base + side), Dev(c, base - side)};
  const Fill fill{c.stroke.colour, kFillSolid};
  Stroke edge = c.stroke;
  edge.dash = kLineSolid;
  // With a kLineNone pen both pointers are null, so nothing is drawn; the outline is forced solid
  // so that a dashed pen does not dash the head.
  c.canvas.Polygon(pts, c.stroke.dash == kLineNone ? nullptr : &edge, c.stroke.dash == kLineNone ? nullptr : &fill);
}

// A text at a device pixel height, centred on the world point along its baseline direction.
void CentredText(const SymbolContext& c, V at, double angleDeg, double pixels, std::string_view text) {
  const double w = c.canvas.TextWidth(pixels, text);
  const double a = angleDeg * std::numbers::pi / 180;
  const PointD p = Dev(c, at);
  // Text takes the left end of the baseline, so it moves back half the width along the angle; y is
  // added because device y grows downward. Example: angle 0, w 40 moves x by -20.
  c.canvas.Text(p.x - std::cos(a) * w / 2, p.y + std::sin(a) * w / 2, angleDeg, pixels, text, c.textColour,
                c.textBackground);
}

// A load text beyond a point, pushed away from it along dir so that it does not cover the arrow.
void LoadText(const SymbolContext& c, V at, V dir, std::string_view text) {
  if (text.empty()) return;
  const double px = kLoadTextPixels, w = c.canvas.TextWidth(px, text);
  PointD p = Dev(c, at);
  // Device direction (y down) of the push.
  const double ux = dir.x, uy = -dir.y;
  // Centres the text on the point, then pushes it half its size plus 3 pixels along dir. Example:
  // dir up with 12 pixels gives a centred x and y = p.y - 9 + 4.2.
  p.x += ux * (w / 2 + 3) - w / 2;
  p.y += uy * (px / 2 + 3) + px * 0.35;
  c.canvas.Text(p.x, p.y, 0, px, text, c.textColour, c.textBackground);
}

std::string LengthText(double length) {
  char buf[64];
  // Example: 3.14159 gives "3.14".
  std::snprintf(buf, sizeof buf, "%.2f", length);
  return buf;
}

}  // namespace

void DrawWorldText(const SymbolContext& c, double x, double y, double angle, double height, std::string_view text) {
  const PointD p = c.map.ToDevice(x, y);
  // The world height times the scale gives the pixel height the canvas expects.
  c.canvas.Text(p.x, p.y, angle, height * c.map.scale, text, c.textColour, c.textBackground);
}

void DrawDimensionSymbol(const SymbolContext& c, double x1, double y1, double x2, double y2, double e, double f,
                         double textHeight, double markSize, std::string_view text, int marks, bool level,
                         int option) {
  const V p1{x1, y1}, p2{x2, y2};
  const V u = (p2 - p1).Unit();
  // Coincident points draw nothing.
  if (u.Length() == 0) return;
  V side = V{e, f}.Unit();
  if (side.Length() == 0) side = u.Left();
  // The default mark is 6 pixels, expressed in world units.
  const double m = markSize > 0 ? markSize : 6 / c.map.scale;
  WorldLine(c, p1, p2);
  if (option == 0) {
    // Each extension line runs from m on the (e, f) side to 2m back towards the object.
    for (V p : {p1, p2}) WorldLine(c, p + side * m, p - side * (2 * m));
  }
  if (marks == 2) {
    // u + Left() lies at 45 degrees to the line; a half-length of 0.7m makes each tick 1.4m long.
    const V tick = (u + u.Left()).Unit() * (m * 0.7);
    for (V p : {p1, p2}) WorldLine(c, p - tick, p + tick);
  } else if (marks != 0) {
    // The first head points along -u, so both tips sit on the end points and face outward.
    Head(c, p1, u * -1, m, m * 0.6);
    Head(c, p2, u, m, m * 0.6);
  }
  const std::string shown = text.empty() ? LengthText((p2 - p1).Length()) : std::string(text);
  const double h = textHeight > 0 ? textHeight : 12 / c.map.scale;
  // The text direction: along the line, read from below or from the right; or level.
  V along = level ? V{1, 0} : u;
  // Flips a direction pointing left, or straight down within 1e-9, so the text reads left to right
  // or bottom to top.
  if (along.x < -1e-9 || (std::fabs(along.x) <= 1e-9 && along.y < 0)) along = along * -1;
  // Above the line as it is read, clear of it.
  const V base = (p1 + p2) * 0.5 + along.Left() * (0.3 * h);
  CentredText(c, base, Degrees(std::atan2(along.y, along.x)), h * c.map.scale, shown);
}

void DrawLeaderSymbol(const SymbolContext& c, double px, double py, double tx, double ty, double angle,
                      double height, std::string_view text) {
  const PointD p = c.map.ToDevice(px, py);
  if (c.stroke.dash != kLineNone) {
    const Fill dot{c.stroke.colour, kFillSolid};
    // A dot 2 pixels in radius, drawn only with a visible pen.
    c.canvas.Ellipse(p.x, p.y, 2, 2, nullptr, &dot);
  }
  WorldLine(c, {px, py}, {tx, ty});
  const double pixels = height * c.map.scale;
  // The pixel width is converted back to world units so that the shelf line matches the text.
  const double w = c.canvas.TextWidth(pixels, text) / c.map.scale;
  const double a = angle * std::numbers::pi / 180;
  const V t{tx, ty}, dir{std::cos(a), std::sin(a)};
  WorldLine(c, t, t + dir * w);
  // The text is lifted 0.15 heights along the shelf's left normal, so it sits on the shelf.
  DrawWorldText(c, tx + dir.Left().x * 0.15 * height, ty + dir.Left().y * 0.15 * height, angle, height, text);
}

void DrawForceArrowSymbol(const SymbolContext& c, double x, double y, double dx, double dy, double head,
                          double anchor, bool solid) {
  const V d{dx, dy}, p{x, y};
  const double L = d.Length();
  // Written as !(L > 0) so that a NaN length also returns.
  if (!(L > 0)) return;
  const V u = d.Unit(), n = u.Left();
  V tail = p - d;  // anchor 0: the tip at the point
  if (anchor == -1) tail = p;
  else if (anchor != 0) tail = p - d * 0.5;
  const V tip = tail + d;
  // Example: L 9 with head -1 gives 3; head 20 is clamped to 9.
  const double hl = head > 0 ? std::min(head, L) : L / 3;
  const V neck = tip - u * hl;
  if (solid) {
    // The shaft half-width is 0.05L (0.1L wide); the head half-width is 0.2hl plus the shaft
    // half-width.
    const double sw = L * 0.05, hw = hl * 0.2 + sw;
    const V pts[] = {tail + n * sw, neck + n * sw, neck + n * hw, tip, neck - n * hw, neck - n * sw, tail - n * sw};
    std::vector<PointD> dev;
    for (V q : pts) dev.push_back(Dev(c, q));
    c.canvas.Polygon(dev, &c.stroke, c.fill);
  } else {
    WorldLine(c, tail, neck);
    Head(c, tip, u, hl, hl * 0.5);
  }
}

void DrawPointLoadSymbol(const SymbolContext& c, double x, double y, double dx, double dy, double o,
                         std::string_view text) {
  const V p{x, y}, d{dx, dy};
  const double g = d.Length();
  V u = d.Unit();
  if (u.Length() == 0) u = {0, -1};
  const V tip = p - u * g;
  // Example: gap 2 and o 10 give 8; o 1 gives the floor of half the gap, 1.
  const double len = std::max(o - g, g * 0.5);
  const V tail = tip - u * len;
  if (len > 0) {
    WorldLine(c, tail, tip);
    Head(c, tip, u, len / 5, len / 10);
  }
  LoadText(c, tail, u * -1, text);
}

void DrawLineLoadSymbol(const SymbolContext& c, double x1, double y1, double x2, double y2, double dx, double dy,
                        double o1, double o2, std::string_view text1, std::string_view text2) {
  const V p1{x1, y1}, p2{x2, y2}, d{dx, dy};
  const double len = (p2 - p1).Length();
  if (!(len > 0)) return;
  const double g = d.Length();
  V u = d.Unit();
  // With no load direction, the load points to the right of the first-to-second direction, so the
  // trapezoid lies on the left.
  if (u.Length() == 0) u = (p2 - p1).Unit().Left() * -1;
  // a1 and a2 lie on the gap line and b1 and b2 on the ordinates; max keeps an ordinate from
  // falling inside the gap.
  const V a1 = p1 - u * g, a2 = p2 - u * g, b1 = p1 - u * std::max(o1, g), b2 = p2 - u * std::max(o2, g);
  const PointD pts[] = {Dev(c, a1), Dev(c, a2), Dev(c, b2), Dev(c, b1)};
  // Solid fill: a light tint, so that the arrows stay visible.
  Fill tint;
  const Fill* fill = c.fill;
  if (fill && fill->style == kFillSolid) {
    // Moves each channel three quarters of the way to 255. Example: 0 becomes 191 and 200 becomes
    // 241.
    auto mix = [&](int shift) { return ((((fill->colour >> shift) & 0xFF) + 3 * 255) / 4) << shift; };
    tint = {static_cast<COLORREF>(mix(0) | mix(8) | mix(16)), kFillSolid};
    fill = &tint;
  }
  c.canvas.Polygon(pts, &c.stroke, fill);
  // Arrows about every mean ordinate along the element, at least at both ends.
  const double mean = std::max((std::max(o1, g) + std::max(o2, g)) / 2 - g, 1e-9);
  // n intervals give n + 1 arrows. Example: len 10 and mean 2 give 10 intervals; clamped to 1
  // through 40.
  const int n = static_cast<int>(std::clamp(std::floor(len / mean * 2), 1.0, 40.0));
  for (int i = 0; i <= n; ++i) {
    const double t = static_cast<double>(i) / n;
    const V tip = a1 + (a2 - a1) * t, tail = b1 + (b2 - b1) * t;
    const double l = (tip - tail).Length();
    // Skips an end where the ordinate equals the gap.
    if (l <= 0) continue;
    WorldLine(c, tail, tip);
    Head(c, tip, u, std::min(l / 3, mean / 3), std::min(l / 3, mean / 3) * 0.5);
  }
  LoadText(c, b1, u * -1, text1);
  LoadText(c, b2, u * -1, text2);
}

void DrawArcSymbol(const SymbolContext& c, double cx, double cy, double sx, double sy, double ex, double ey) {
  const double r = std::hypot(sx - cx, sy - cy);
  if (!(r > 0)) return;
  const PointD centre = c.map.ToDevice(cx, cy);
  const double rd = r * c.map.scale;
  // Only exact equality draws the full circle.
  if (sx == ex && sy == ey) {
    c.canvas.Ellipse(centre.x, centre.y, rd, rd, &c.stroke, c.fill);
    return;
  }
  double a0 = Degrees(std::atan2(sy - cy, sx - cx)), a1 = Degrees(std::atan2(ey - cy, ex - cx));
  // Keeps the sweep counterclockwise. Example: start 90 and end 0 draw from 90 to 360.
  if (a1 <= a0) a1 += 360;
  c.canvas.Arc(centre.x, centre.y, rd, a0, a1, c.stroke);
}

void DrawPointSymbol(const SymbolContext& c, double x, double y, double size) {
  if (c.stroke.dash == kLineNone) return;
  const PointD p = c.map.ToDevice(x, y);
  // The radius is at least 1.5 pixels, whatever the size.
  const double r = std::max(std::fabs(size) * c.map.scale / 2, 1.5);
  const Fill fill{c.stroke.colour, kFillSolid};
  c.canvas.Ellipse(p.x, p.y, r, r, nullptr, &fill);
}

}  // namespace plotvane
