/*
 * Keeps a 2D graph as a list of elements. Each drawing call checks that its numbers are finite,
 * logs itself while logging is on, then appends an element holding a copy of the current pen,
 * object id, object mode and text background. Later SetPen and SetTextBackground calls therefore
 * affect only elements added afterwards; SetElementPen is the one call that rewrites existing
 * elements. Extents, HitTest and MoveObject read each element's numbers through per-kind helpers
 * that know which numbers are world points. A stored world of all zeros means "fit the extents".
 */
#include "platform/plotvane/Model2D.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "platform/plotvane/TextMetrics.h"

namespace plotvane {

namespace {

// A null text pointer becomes an empty string, so logs and elements never hold a null.
std::string Text(LPCTSTR t) { return t ? std::string(t) : std::string(); }

// Throws at the first NaN or infinity. Callers run it before LogCall and Add, so a rejected call
// is neither logged nor drawn.
void CheckFinite(std::initializer_list<double> values, const char* op) {
  for (double v : values) {
    if (!std::isfinite(v)) throw Error(ErrorCode::NonFinite, std::string(op) + ": a number is not finite");
  }
}

// The count must lie in 0..kMaxCount, and a null array is accepted only for a count of 0.
void CheckArray(int32_t n, const void* p, const char* op) {
  if (n < 0 || n > kMaxCount) {
    throw Error(ErrorCode::CountOutOfRange,
                std::string(op) + ": the count " + std::to_string(n) + " is outside 0 to " + std::to_string(kMaxCount));
  }
  if (n > 0 && !p) throw Error(ErrorCode::NullArgument, std::string(op) + ": no array for " + std::to_string(n) + " points");
}

// The number of leading x, y pairs of an element's numbers that are world points.
size_t PointPairs(const Element2D& e) {
  // MoveObject shifts exactly these pairs, and ExtentPoints falls back to them. Example: a polygon
  // of 3 points has 6 numbers, so 3 pairs. A dimension moves only its first two points and keeps
  // its other four numbers. An arc moves its centre, start and end.
  switch (e.kind) {
    case Element2D::Kind::Polygon: return e.v.size() / 2;
    case Element2D::Kind::Line:
    case Element2D::Kind::Rectangle:
    case Element2D::Kind::LeaderText:
    case Element2D::Kind::Dimension:
    case Element2D::Kind::LineLoad: return 2;
    case Element2D::Kind::Arc: return 3;
    case Element2D::Kind::Text:
    case Element2D::Kind::PointLoad:
    case Element2D::Kind::Point:
    case Element2D::Kind::ForceArrow: return 1;
    case Element2D::Kind::Title: return 0;
  }
  // Reached only for a value outside the listed kinds.
  return 0;
}

struct WPoint {
  double x, y;
};

// The corners of a text's box: from the anchor along the angle (degrees) by its width, up by its height.
std::vector<WPoint> TextBox(double x, double y, double angle, double height, const std::string& text) {
  // The width comes from the same text metrics as GetTextWidth, in the units of the height.
  double w = TextWidth(height, text);
  // The corners run anchor, baseline end, top of that end, top of the anchor. "Up" is the baseline
  // turned +90°, i.e. (-s, c). Example: angle 0, height 10, width 40 at (0,0) gives (0,0), (40,0),
  // (40,10), (0,10).
  double a = angle * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
  return {{x, y}, {x + w * c, y + w * s}, {x + w * c - height * s, y + w * s + height * c}, {x - height * s, y + height * c}};
}

// The unit vector of (dx, dy); (0, 0) for a zero vector.
WPoint Unit(double dx, double dy) {
  double len = std::hypot(dx, dy);
  // The zero-length guard keeps loads with no direction from dividing by zero; both of their
  // extent points then coincide.
  return len > 0 ? WPoint{dx / len, dy / len} : WPoint{0, 0};
}

// A force arrow's tail and tip: it runs along (dx, dy); anchor 0 puts the tip at the point, -1 the tail, any
// other value the middle.
std::pair<WPoint, WPoint> ForceArrowEnds(const std::vector<double>& v) {
  // v[5] is the anchor argument of DrawForceArrow, compared exactly. Example: x 10, dx 4 gives
  // tail 6 and tip 10 for anchor 0, 10 to 14 for -1, and 8 to 12 for 0.5.
  double x = v[0], y = v[1], dx = v[2], dy = v[3];
  if (v[5] == 0) return {{x - dx, y - dy}, {x, y}};
  if (v[5] == -1) return {{x, y}, {x + dx, y + dy}};
  return {{x - dx / 2, y - dy / 2}, {x + dx / 2, y + dy / 2}};
}

// The points whose box is the element's extent; a circle's box for arcs. Loads come from the side opposite their
// direction: a point load's tail lies o from its point, a line load's ordinates o1, o2 from its ends.
std::vector<WPoint> ExtentPoints(const Element2D& e) {
  const std::vector<double>& v = e.v;
  std::vector<WPoint> pts;
  switch (e.kind) {
    case Element2D::Kind::Title: break;
    case Element2D::Kind::Text: pts = TextBox(v[0], v[1], v[2], v[3], e.text); break;
    case Element2D::Kind::LeaderText:
      pts = TextBox(v[2], v[3], v[4], v[5], e.text);
      pts.push_back({v[0], v[1]});
      break;
    case Element2D::Kind::Arc: {
      // The radius runs from the centre to the start point, and the whole circle's box is used
      // whatever the span.
      double r = std::hypot(v[2] - v[0], v[3] - v[1]);
      pts = {{v[0] - r, v[1] - r}, {v[0] + r, v[1] + r}};
      break;
    }
    case Element2D::Kind::Point: {
      // The size is a diameter, and its sign is dropped. Example: size -4 at (1,1) gives the box
      // (-1,-1) to (3,3).
      double r = std::fabs(v[2]) / 2;
      pts = {{v[0] - r, v[1] - r}, {v[0] + r, v[1] + r}};
      break;
    }
    case Element2D::Kind::PointLoad: {
      WPoint u = Unit(v[2], v[3]);
      // Example: point (0,0), direction (0,-2), o 5 gives u (0,-1) and a tail at (0,5).
      pts = {{v[0], v[1]}, {v[0] - u.x * v[4], v[1] - u.y * v[4]}};
      break;
    }
    case Element2D::Kind::LineLoad: {
      WPoint u = Unit(v[4], v[5]);
      pts = {{v[0], v[1]}, {v[2], v[3]}, {v[0] - u.x * v[6], v[1] - u.y * v[6]}, {v[2] - u.x * v[7], v[3] - u.y * v[7]}};
      break;
    }
    case Element2D::Kind::ForceArrow: {
      auto [tail, tip] = ForceArrowEnds(v);
      pts = {tail, tip};
      break;
    }
    default:
      // Line, Rectangle, Dimension and Polygon: their leading pairs as given.
      for (size_t i = 0; i < PointPairs(e); ++i) pts.push_back({v[2 * i], v[2 * i + 1]});
  }
  return pts;
}

double SegmentDistance(WPoint p, WPoint a, WPoint b) {
  double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  // The projection is clamped to 0..1, so past an end the distance is to the nearer end; a
  // zero-length segment measures to a. Example: a (0,0), b (10,0), p (15,3) gives t 1.5, clamped
  // to 1, distance about 5.83.
  double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Whether p lies inside the closed polygon (even-odd) or within tol of its edges.
bool NearPolygon(WPoint p, const std::vector<WPoint>& poly, double tol, bool inside) {
  bool in = false;
  // j trails i, starting at the last point, so the first edge tested is the closing edge. Callers
  // pass at least one point.
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    if (SegmentDistance(p, poly[j], poly[i]) <= tol) return true;
    // Even-odd ray test toward +x. An edge counts only when it straddles p.y, which also keeps the
    // division from being by zero.
    if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
        p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
      in = !in;
  }
  // With inside false, only nearness to the edges counts.
  return inside && in;
}

bool Near(const Element2D& e, WPoint p, double tol) {
  const std::vector<double>& v = e.v;
  switch (e.kind) {
    case Element2D::Kind::Title: return false;
    case Element2D::Kind::Line:
    case Element2D::Kind::Dimension: return SegmentDistance(p, {v[0], v[1]}, {v[2], v[3]}) <= tol;
    case Element2D::Kind::Rectangle:
      // The two opposite corners may come in any order; the crossing test does not depend on
      // winding.
      return NearPolygon(p, {{v[0], v[1]}, {v[2], v[1]}, {v[2], v[3]}, {v[0], v[3]}}, tol, true);
    case Element2D::Kind::Polygon: {
      std::vector<WPoint> poly;
      // A trailing odd number is ignored.
      for (size_t i = 0; i + 1 < v.size(); i += 2) poly.push_back({v[i], v[i + 1]});
      return !poly.empty() && NearPolygon(p, poly, tol, true);
    }
    case Element2D::Kind::Text: return NearPolygon(p, TextBox(v[0], v[1], v[2], v[3], e.text), tol, true);
    case Element2D::Kind::LeaderText:
      return SegmentDistance(p, {v[0], v[1]}, {v[2], v[3]}) <= tol ||
             NearPolygon(p, TextBox(v[2], v[3], v[4], v[5], e.text), tol, true);
    case Element2D::Kind::Arc: {
      double r = std::hypot(v[2] - v[0], v[3] - v[1]);
      // Distance to the circle ring at any angle, not only within the arc's span.
      return std::fabs(std::hypot(p.x - v[0], p.y - v[1]) - r) <= tol;
    }
    case Element2D::Kind::PointLoad: {
      std::vector<WPoint> pts = ExtentPoints(e);
      return SegmentDistance(p, pts[0], pts[1]) <= tol;
    }
    // A point is hit within its radius even when the tolerance is smaller.
    case Element2D::Kind::Point: return std::hypot(p.x - v[0], p.y - v[1]) <= std::max(tol, std::fabs(v[2]) / 2);
    case Element2D::Kind::LineLoad: {
      std::vector<WPoint> pts = ExtentPoints(e);
      // Points reordered as end, end, second offset, first offset, so the quadrilateral does not
      // cross itself.
      return NearPolygon(p, {pts[0], pts[1], pts[3], pts[2]}, tol, true);
    }
    case Element2D::Kind::ForceArrow: {
      auto [tail, tip] = ForceArrowEnds(v);
      return SegmentDistance(p, tail, tip) <= tol;
    }
  }
  return false;
}

}  // namespace

void Model2D::LogCall(int dispid, const char* name, std::vector<double> numbers, std::vector<std::string> texts) {
  // The arguments are moved in and dropped unread when logging is off.
  if (logOn_) calls_.push_back(Call{dispid, name, std::move(numbers), std::move(texts)});
}

Element2D& Model2D::Add(Element2D::Kind kind, std::vector<double> v) {
  // The returned reference is valid only until elements_ next grows, so callers set text and
  // fields immediately.
  Element2D& e = elements_.emplace_back();
  e.kind = kind;
  e.v = std::move(v);
  e.pen = pen_;
  e.objectId = object_;
  e.objectMode = mode_;
  e.textBackground = textBackground_;
  return e;
}

// The pen, world, auto-scale and display flag survive a clear, as does the call log.
void Model2D::Clear() {
  LogCall(1, "Clear", {}, {});
  elements_.clear();
  menu_.clear();
  object_ = 0;
  mode_ = 0;
  textBackground_ = -1;
}

void Model2D::Redraw() { LogCall(55, "Redraw", {}, {}); }

void Model2D::ZoomToFit() {
  LogCall(15, "ZoomToFit", {}, {});
  // All zeros makes GetEffectiveWorld fall back to the extents.
  std::fill(std::begin(world_), std::end(world_), 0.0);
}

void Model2D::SetAutoScale(BOOL on) {
  LogCall(2, "SetAutoScale", {double(on)}, {});
  autoScale_ = on;
}

void Model2D::SetDisplayFlag(BOOL on) {
  LogCall(17, "SetDisplayFlag", {double(on)}, {});
  displayFlag_ = on;
}

void Model2D::DrawLine(double x1, double y1, double x2, double y2) {
  CheckFinite({x1, y1, x2, y2}, "DrawLine");
  LogCall(3, "DrawLine", {x1, y1, x2, y2}, {});
  Add(Element2D::Kind::Line, {x1, y1, x2, y2});
}

void Model2D::DrawRectangle(double x1, double y1, double x2, double y2) {
  CheckFinite({x1, y1, x2, y2}, "DrawRectangle");
  LogCall(6, "DrawRectangle", {x1, y1, x2, y2}, {});
  Add(Element2D::Kind::Rectangle, {x1, y1, x2, y2});
}

void Model2D::DrawPolygon(int32_t n, const double* xs, const double* ys) {
  CheckArray(n, xs, "DrawPolygon");
  CheckArray(n, ys, "DrawPolygon");
  // Each point is checked before anything is logged or added. The log holds n, then all xs, then
  // all ys. Example: n 2 logs {2, x0, x1, y0, y1} and stores {x0, y0, x1, y1}.
  std::vector<double> v, logged{double(n)};
  v.reserve(2 * size_t(n));
  for (int32_t i = 0; i < n; ++i) {
    CheckFinite({xs[i], ys[i]}, "DrawPolygon");
    v.push_back(xs[i]);
    v.push_back(ys[i]);
  }
  if (logOn_) {
    logged.insert(logged.end(), xs, xs + n);
    logged.insert(logged.end(), ys, ys + n);
  }
  LogCall(5, "DrawPolygon", std::move(logged), {});
  // A count of 0 is logged but adds no element.
  if (n > 0) Add(Element2D::Kind::Polygon, std::move(v));
}

void Model2D::DrawText(double x, double y, double angle, double height, LPCTSTR text) {
  CheckFinite({x, y, angle, height}, "DrawText");
  LogCall(7, "DrawText", {x, y, angle, height}, {Text(text)});
  Add(Element2D::Kind::Text, {x, y, angle, height}).text = Text(text);
}

void Model2D::DrawLeaderText(double px, double py, double tx, double ty, double angle, double height,
                             LPCTSTR text) {
  CheckFinite({px, py, tx, ty, angle, height}, "DrawLeaderText");
  LogCall(9, "DrawLeaderText", {px, py, tx, ty, angle, height}, {Text(text)});
  Add(Element2D::Kind::LeaderText, {px, py, tx, ty, angle, height}).text = Text(text);
}

void Model2D::DrawDimension(double x1, double y1, double x2, double y2, double e, double f, double g, double h,
                            LPCTSTR text, short s1, BOOL b, short s2) {
  CheckFinite({x1, y1, x2, y2, e, f, g, h}, "DrawDimension");
  // The shorts and the flag are logged with the numbers but kept in separate fields.
  LogCall(11, "DrawDimension", {x1, y1, x2, y2, e, f, g, h, double(s1), double(b), double(s2)}, {Text(text)});
  Element2D& el = Add(Element2D::Kind::Dimension, {x1, y1, x2, y2, e, f, g, h});
  el.text = Text(text);
  el.s1 = s1;
  el.b = b;
  el.s2 = s2;
}

void Model2D::SetTextBackground(int32_t value, int32_t mode) {
  LogCall(21, "SetTextBackground", {double(value), double(mode)}, {});
  // The value becomes the object id of later elements, whatever the mode. Mode 3 is what
  // MoveObject looks for.
  object_ = value;
  mode_ = mode;
  if (mode == 2) textBackground_ = value;
  // Modes other than 0 and 2 leave the background as it was.
  if (mode == 0) textBackground_ = -1;
}

void Model2D::DrawPointLoad(float x, float y, float a, float b, float c, LPCTSTR text) {
  CheckFinite({x, y, a, b, c}, "DrawPointLoad");
  // The same converted values go to both the log and the element, so they agree.
  std::vector<double> v{FloatArg(x), FloatArg(y), FloatArg(a), FloatArg(b), FloatArg(c)};
  LogCall(22, "DrawPointLoad", v, {Text(text)});
  Add(Element2D::Kind::PointLoad, std::move(v)).text = Text(text);
}

void Model2D::DrawLineLoad(float x1, float y1, float x2, float y2, float dx, float dy, float o1, float o2,
                           LPCTSTR text1, LPCTSTR text2) {
  CheckFinite({x1, y1, x2, y2, dx, dy, o1, o2}, "DrawLineLoad");
  std::vector<double> v{FloatArg(x1), FloatArg(y1), FloatArg(x2), FloatArg(y2),
                        FloatArg(dx), FloatArg(dy), FloatArg(o1), FloatArg(o2)};
  LogCall(23, "DrawLineLoad", v, {Text(text1), Text(text2)});
  Element2D& e = Add(Element2D::Kind::LineLoad, std::move(v));
  e.text = Text(text1);
  e.text2 = Text(text2);
}

void Model2D::DrawArc(double cx, double cy, double sx, double sy, double ex, double ey) {
  CheckFinite({cx, cy, sx, sy, ex, ey}, "DrawArc");
  LogCall(24, "DrawArc", {cx, cy, sx, sy, ex, ey}, {});
  Add(Element2D::Kind::Arc, {cx, cy, sx, sy, ex, ey});
}

void Model2D::DrawPoint(double x, double y, double size) {
  CheckFinite({x, y, size}, "DrawPoint");
  LogCall(29, "DrawPoint", {x, y, size}, {});
  Add(Element2D::Kind::Point, {x, y, size});
}

void Model2D::DrawTitle(LPCTSTR text, short position, short size) {
  // Not finite-checked, since it takes no doubles. The position is kept in s1, which DrawTitle's
  // replacement test matches on.
  LogCall(30, "DrawTitle", {double(position), double(size)}, {Text(text)});
  // One title per position: a new one replaces the one shown there.
  std::erase_if(elements_, [position](const Element2D& t) { return t.kind == Element2D::Kind::Title && t.s1 == position; });
  Element2D& e = Add(Element2D::Kind::Title, {});
  e.text = Text(text);
  e.s1 = position;
  e.s2 = size;
}

double Model2D::GetTextWidth(double height, LPCTSTR text) {
  CheckFinite({height}, "GetTextWidth");
  LogCall(31, "GetTextWidth", {height}, {Text(text)});
  // Logged even though it only measures.
  return TextWidth(height, Text(text));
}

void Model2D::SetWorld(double x1, double y1, double x2, double y2) {
  CheckFinite({x1, y1, x2, y2}, "SetWorld");
  LogCall(34, "SetWorld", {x1, y1, x2, y2}, {});
  world_[0] = x1;
  world_[1] = y1;
  world_[2] = x2;
  world_[3] = y2;
}

void Model2D::GetWorld(double* x1, double* y1, double* x2, double* y2) {
  LogCall(51, "GetWorld", {}, {});
  double w[4];
  // Any out pointer may be null and is then skipped.
  GetEffectiveWorld(w[0], w[1], w[2], w[3]);
  if (x1) *x1 = w[0];
  if (y1) *y1 = w[1];
  if (x2) *x2 = w[2];
  if (y2) *y2 = w[3];
}

// The raw stored world, unlike GetWorld; it reads all zeros after ZoomToFit.
void Model2D::GetSetWorld(double& x1, double& y1, double& x2, double& y2) const {
  x1 = world_[0];
  y1 = world_[1];
  x2 = world_[2];
  y2 = world_[3];
}

void Model2D::SetPen(int32_t colour, int32_t kind, int32_t fill, BOOL flag) {
  LogCall(35, "SetPen", {double(colour), double(kind), double(fill), double(flag)}, {});
  // Elements already drawn keep their own copy.
  pen_ = Pen{colour, kind, fill, flag};
}

void Model2D::SetElementPen(int32_t element, int32_t colour, int32_t kind, int32_t fill) {
  LogCall(37, "SetElementPen", {double(element), double(colour), double(kind), double(fill)}, {});
  // Every element with that object id is changed, but the pen's flag is left alone.
  for (Element2D& e : elements_) {
    if (e.objectId != element) continue;
    e.pen.colour = colour;
    e.pen.kind = kind;
    e.pen.fill = fill;
  }
}

void Model2D::DrawForceArrow(double x, double y, double dx, double dy, double head, double anchor, double c,
                             BOOL b) {
  CheckFinite({x, y, dx, dy, head, anchor, c}, "DrawForceArrow");
  LogCall(45, "DrawForceArrow", {x, y, dx, dy, head, anchor, c, double(b)}, {});
  Add(Element2D::Kind::ForceArrow, {x, y, dx, dy, head, anchor, c}).b = b;
}

void Model2D::AddMenuItem(LPCTSTR text, int32_t id, BOOL enabled, BOOL checked) {
  LogCall(53, "AddMenuItem", {double(id), double(enabled), double(checked)}, {Text(text)});
  // Items are appended with no check for a repeated id.
  menu_.push_back(MenuItem{Text(text), id, enabled, checked});
}

bool Model2D::Extents(double& x1, double& y1, double& x2, double& y2) const {
  bool any = false;
  double b[4] = {0, 0, 0, 0};
  for (const Element2D& e : elements_) {
    for (WPoint p : ExtentPoints(e)) {
      // The first point seeds the box. With no points (no elements, or only titles) the result is
      // zeros and false.
      if (!any) {
        b[0] = b[2] = p.x;
        b[1] = b[3] = p.y;
        any = true;
      }
      b[0] = std::min(b[0], p.x);
      b[1] = std::min(b[1], p.y);
      b[2] = std::max(b[2], p.x);
      b[3] = std::max(b[3], p.y);
    }
  }
  x1 = b[0];
  y1 = b[1];
  x2 = b[2];
  y2 = b[3];
  return any;
}

void Model2D::GetEffectiveWorld(double& x1, double& y1, double& x2, double& y2) const {
  // An exact all-zero test, so SetWorld(0,0,0,0) acts as ZoomToFit; an empty model then yields
  // zeros.
  if (world_[0] == 0 && world_[1] == 0 && world_[2] == 0 && world_[3] == 0) {
    Extents(x1, y1, x2, y2);
    return;
  }
  GetSetWorld(x1, y1, x2, y2);
}

int Model2D::HitTest(double wx, double wy, double tolerance) const {
  if (!std::isfinite(wx) || !std::isfinite(wy) || !std::isfinite(tolerance)) return -1;
  // Newest first, so the topmost element wins. A negative tolerance counts as 0, and the object id
  // is returned, not the position.
  for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
    if (Near(*it, {wx, wy}, std::max(tolerance, 0.0))) return it->objectId;
  }
  return -1;
}

void Model2D::MoveObject(int32_t id, double dx, double dy) {
  CheckFinite({dx, dy}, "MoveObject");
  for (Element2D& e : elements_) {
    // Only elements selected with mode 3 move; sizes, heights and directions stay. Example: a line
    // (0,0,1,1) moved by (2,3) becomes (2,3,3,4), and an arc keeps its radius.
    if (e.objectId != id || e.objectMode != 3) continue;
    for (size_t i = 0; i < PointPairs(e); ++i) {
      e.v[2 * i] += dx;
      e.v[2 * i + 1] += dy;
    }
  }
}

}  // namespace plotvane
