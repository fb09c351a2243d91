#include "platform/plotvane/Render3D.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/plotvane/Model3D.h"
#include "platform/plotvane/PaintOrder3D.h"
#include "platform/plotvane/TextMetrics.h"
#include "platform/plotvane/Vector3.h"

namespace plotvane {

namespace {

P3 At(const std::vector<float>& f, size_t i) { return {f[3 * i], f[3 * i + 1], f[3 * i + 2]}; }

constexpr COLORREF kAxisColours[3] = {0x0000FF, 0x008000, 0xFF0000};
constexpr double kDefaultTextPixels = 12;

COLORREF Shade(COLORREF c, double k) {
  auto ch = [&](int shift) {
    return static_cast<COLORREF>(std::clamp(((c >> shift) & 0xFF) * k, 0.0, 255.0) + 0.5) << shift;
  };
  return ch(0) | ch(8) | ch(16);
}

// What the scene is made of, in model space.
struct Item {
  enum class Kind { Face, Lines, Text } kind = Kind::Face;
  std::vector<P3> pts;
  COLORREF colour = 0;  // face fill, line or text colour
  COLORREF edge = 0;    // face outline
  bool filled = true, shaded = false;
  int group = -1;    // faces of one convex solid (see Shape3D)
  bool cap = false;  // an end face of a swept solid
  std::string text;
  double textWorld = 0, textPixels = 0;  // text height: world units, or pixels when textWorld is 0
};

class SceneBuilder {
 public:
  SceneBuilder(const Model3D& model, P3 toward) : model_(model), toward_(toward) {}

  std::vector<Item> Build() {
    for (const Element3D& e : model_.Elements()) AddElement(e);
    const Axes3D& axes = model_.Axes();
    if (axes.set && axes.flag) {
      const P3 o{axes.origin[0], axes.origin[1], axes.origin[2]};
      const std::array<float, 3>* ends[3] = {&axes.x, &axes.y, &axes.z};
      const std::string* titles[3] = {&model_.AxisTitles().x, &model_.AxisTitles().y, &model_.AxisTitles().z};
      for (int i = 0; i < 3; ++i) {
        const P3 end{(*ends[i])[0], (*ends[i])[1], (*ends[i])[2]};
        const double len = Norm(Sub(end, o));
        if (!(len > 0)) continue;
        Arrow(o, end, len * 0.12, kAxisColours[i], true);
        if (model_.AxisTitles().on && !titles[i]->empty())
          Text(Add(end, Mul(Unit(Sub(end, o)), len * 0.05)), *titles[i], kAxisColours[i], 0, kDefaultTextPixels);
      }
    }
    return std::move(items_);
  }

 private:
  void Face(std::vector<P3> pts, COLORREF colour, bool shaded, bool filled, bool hideSeams = false, int group = -1,
            bool cap = false) {
    if (pts.size() < 3) {
      if (pts.size() == 2) Lines(std::move(pts), colour);
      return;
    }
    Item it;
    it.kind = Item::Kind::Face;
    it.pts = std::move(pts);
    it.colour = colour;
    it.edge = hideSeams ? colour : Shade(colour, 0.55);
    it.filled = filled;
    it.shaded = shaded;
    it.group = group;
    it.cap = cap;
    items_.push_back(std::move(it));
  }

  void Lines(std::vector<P3> pts, COLORREF colour) {
    if (pts.size() < 2) return;
    Item it;
    it.kind = Item::Kind::Lines;
    it.pts = std::move(pts);
    it.colour = colour;
    items_.push_back(std::move(it));
  }

  void Text(P3 at, const std::string& text, COLORREF colour, double world, double pixels) {
    if (text.empty()) return;
    Item it;
    it.kind = Item::Kind::Text;
    it.pts = {at};
    it.colour = colour;
    it.text = text;
    it.textWorld = world;
    it.textPixels = pixels;
    items_.push_back(std::move(it));
  }

  void StyledText(P3 at, const std::string& text, const Element3D& e) {
    Text(at, text, Colour(e), e.height > 0 ? e.height : 0, e.size > 0 ? e.size : kDefaultTextPixels);
  }

  static COLORREF Colour(const Element3D& e) { return static_cast<COLORREF>(e.colour) & 0xFFFFFF; }

  // A head in the plane of the shaft that faces the viewer best.
  void Arrow(P3 tail, P3 tip, double head, COLORREF colour, bool filled) {
    const P3 d = Sub(tip, tail);
    const double len = Norm(d);
    if (!(len > 0)) return;
    const P3 u = Mul(d, 1 / len);
    head = std::min(head, len);
    P3 side = Unit(Cross(u, toward_));
    if (Norm(side) == 0) side = Unit(Cross(u, P3{0, 0, 1}));
    if (Norm(side) == 0) side = {1, 0, 0};
    const P3 neck = Sub(tip, Mul(u, head));
    Lines({tail, neck}, colour);
    Face({tip, Add(neck, Mul(side, head * 0.3)), Sub(neck, Mul(side, head * 0.3))}, colour, false, filled);
  }

  // The frame of an outline across the axis a (see Render3D.h): e1, e2 and a right-handed.
  static void Frame(P3 a, P3& e1, P3& e2) {
    P3 up = Unit(a);
    const bool down = up[2] < 0 || (up[2] == 0 && (up[1] < 0 || (up[1] == 0 && up[0] < 0)));
    if (down) up = Mul(up, -1);
    if (Norm(up) == 0) up = {0, 0, 1};
    e1 = Sub(P3{1, 0, 0}, Mul(up, up[0]));
    if (Norm(e1) < 1e-6) e1 = Sub(P3{0, 1, 0}, Mul(up, up[1]));
    e1 = Unit(e1);
    e2 = Cross(up, e1);
    if (down) e1 = Mul(e1, -1);
  }

  // Rings of one size, the first convex, their edges pairwise parallel: the solid between them is convex (to
  // within the rounding of the points).
  static bool ConvexLoft(const std::vector<P3>& a, const std::vector<P3>& b) {
    if (a.size() != b.size()) return false;
    double size = 0;
    for (const std::vector<P3>* ring : {&a, &b})
      for (const P3& p : *ring)
        for (double c : p) size = std::max(size, std::fabs(c));
    const double tolerance = 4 * size * kFloatRounding;
    const size_t n = a.size();
    const P3 normal = Unit(NewellNormal(a));
    for (size_t i = 0; i < n; ++i) {
      const P3 u = Sub(a[(i + 1) % n], a[i]), w = Sub(a[(i + 2) % n], a[(i + 1) % n]), v = Sub(b[(i + 1) % n], b[i]);
      if (Dot(Cross(u, w), normal) < -tolerance * Norm(Add(u, w))) return false;
      if (Norm(Cross(u, v)) > tolerance * (Norm(u) + Norm(v)) || Dot(u, v) < 0) return false;
    }
    return true;
  }

  void Solid(const Element3D& e) {
    if (e.points.size() < 6) return;
    const std::vector<float>* o1 = model_.Outline(e.h1);
    const std::vector<float>* o2 = model_.Outline(e.h2);
    if (!o1 || !o2 || o1->size() < 4 || o2->size() < 4) return;
    const P3 p1 = At(e.points, 0), p2 = At(e.points, 1);
    P3 e1, e2;
    Frame(Sub(p2, p1), e1, e2);
    auto ring = [&](const std::vector<float>& o, P3 at) {
      std::vector<P3> r;
      for (size_t i = 0; i + 1 < o.size(); i += 2) r.push_back(Add(at, Add(Mul(e1, o[i]), Mul(e2, o[i + 1]))));
      if (r.size() > 1 && Norm(Sub(r.front(), r.back())) < 1e-9) r.pop_back();
      return r;
    };
    std::vector<P3> a = ring(*o1, p1), b = ring(*o2, p2);
    if (a.empty() || b.empty()) return;
    const COLORREF colour = Colour(e);
    const bool wire = e.h1 < 0 || e.h2 < 0;
    const size_t n = std::max(a.size(), b.size());
    auto pa = [&](size_t i) { return a[i * a.size() / n]; };
    auto pb = [&](size_t i) { return b[i * b.size() / n]; };
    if (wire) {
      std::vector<P3> ca = a, cb = b;
      ca.push_back(a.front());
      cb.push_back(b.front());
      Lines(std::move(ca), colour);
      Lines(std::move(cb), colour);
      for (size_t i = 0; i < n; ++i) Lines({pa(i), pb(i)}, colour);
      return;
    }
    // A closed solid (both rings enclose area, running the same way about the axis) shows only the faces that
    // face the viewer; a convex one is a group, whose faces never hide one another.
    const P3 axis = Sub(p2, p1);
    const double sa = Dot(NewellNormal(a), axis), sb = Dot(NewellNormal(b), axis);
    const bool closed = a.size() >= 3 && b.size() >= 3 && sa * sb > 0;
    const double outwards = sa > 0 ? 1 : -1;  // the side faces' own normals point out, or in
    const int group = closed && ConvexLoft(a, b) ? groups_++ : -1;
    auto shows = [&](P3 outward) { return !closed || Dot(outward, toward_) > 0; };
    const bool hideSeams = n > 8;
    for (size_t i = 0; i < n; ++i) {
      const size_t j = (i + 1) % n;
      std::vector<P3> side{pa(i), pa(j), pb(j), pb(i)};
      if (shows(Mul(NewellNormal(side), outwards))) Face(std::move(side), colour, true, true, hideSeams, group);
    }
    if (shows(Mul(axis, -1))) Face(std::move(a), colour, true, true, false, group, true);
    if (shows(axis)) Face(std::move(b), colour, true, true, false, group, true);
  }

  void AddElement(const Element3D& e) {
    const COLORREF colour = Colour(e);
    const size_t np = e.points.size() / 3;
    switch (e.kind) {
      case Element3D::Kind::Polyline: {
        std::vector<P3> pts;
        for (size_t i = 0; i < np; ++i) pts.push_back(At(e.points, i));
        Lines(std::move(pts), colour);
        break;
      }
      case Element3D::Kind::Polygon: {
        std::vector<P3> pts;
        for (size_t i = 0; i < np; ++i) pts.push_back(At(e.points, i));
        Face(std::move(pts), colour, e.flag, e.filled);
        break;
      }
      case Element3D::Kind::Solid:
        Solid(e);
        break;
      case Element3D::Kind::PointLoad: {
        if (np < 2 || e.v.size() < 2) break;
        const P3 p = At(e.points, 0), u = Unit(At(e.points, 1));
        if (Norm(u) == 0) break;
        const P3 tip = Sub(p, Mul(u, e.v[0])), tail = Sub(tip, Mul(u, std::fabs(e.v[1])));
        Arrow(tail, tip, std::fabs(e.v[1]) * 0.25, colour, true);
        StyledText(tail, e.text, e);
        break;
      }
      case Element3D::Kind::LineLoad: {
        if (np < 3 || e.v.size() < 3) break;
        const P3 p1 = At(e.points, 0), p2 = At(e.points, 1), u = Unit(At(e.points, 2));
        if (Norm(u) == 0) break;
        const double g = e.v[0], o1 = std::max<double>(e.v[1], g), o2 = std::max<double>(e.v[2], g);
        const P3 a1 = Sub(p1, Mul(u, g)), a2 = Sub(p2, Mul(u, g)), b1 = Sub(p1, Mul(u, o1)), b2 = Sub(p2, Mul(u, o2));
        Face({a1, a2, b2, b1}, Shade(colour, 0.35) + Shade(0xFFFFFF, 0.65), false, true);
        const int k = e.v.size() > 3 && e.v[3] >= 1 ? static_cast<int>(std::min<float>(e.v[3], 40)) : 1;
        const int arrows = std::max(k, 1);
        for (int i = 0; i <= arrows; ++i) {
          const double t = static_cast<double>(i) / arrows;
          const P3 tip = Add(a1, Mul(Sub(a2, a1), t)), tail = Add(b1, Mul(Sub(b2, b1), t));
          Arrow(tail, tip, std::min(Norm(Sub(tip, tail)) / 3, (o1 + o2) / 6), colour, true);
        }
        StyledText(b1, e.text, e);
        StyledText(b2, e.text2, e);
        break;
      }
      case Element3D::Kind::Diagram: {
        if (e.v.size() < 4) break;
        const P3 u = Unit(P3{e.v[0], e.v[1], e.v[2]});
        const double head = std::fabs(e.v[3]);
        const size_t n = std::min(np, e.v.size() - 4);
        std::vector<P3> base, ends;
        size_t largest = 0;
        for (size_t i = 0; i < n; ++i) {
          base.push_back(At(e.points, i));
          ends.push_back(Add(base.back(), Mul(u, e.v[4 + i])));
          if (std::fabs(e.v[4 + i]) > std::fabs(e.v[4 + largest])) largest = i;
        }
        const COLORREF tint = Shade(colour, 0.35) + Shade(0xFFFFFF, 0.65);
        for (size_t i = 0; i + 1 < n; ++i) Face({base[i], base[i + 1], ends[i + 1], ends[i]}, tint, false, true);
        for (size_t i = 0; i < n; ++i)
          if (Norm(Sub(ends[i], base[i])) > 0) Arrow(ends[i], base[i], head, colour, true);
        if (n > 0) StyledText(ends[largest], e.text, e);
        break;
      }
      case Element3D::Kind::Dimension: {
        if (np < 3) break;
        const P3 p1 = At(e.points, 0), p2 = At(e.points, 1), off = At(e.points, 2);
        const double len = Norm(Sub(p2, p1));
        if (!(len > 0)) break;
        P3 side = Sub(off, p1);
        side = Sub(side, Mul(Unit(Sub(p2, p1)), Dot(side, Unit(Sub(p2, p1)))));
        side = Unit(side);
        if (Norm(side) == 0) side = Unit(Cross(Unit(Sub(p2, p1)), toward_));
        const double m = len * 0.04;
        Lines({p1, p2}, colour);
        for (P3 p : {p1, p2}) Lines({Sub(p, Mul(side, m)), Add(p, Mul(side, 2 * m))}, colour);
        StyledText(Add(Mul(Add(p1, p2), 0.5), Mul(side, -m)), e.text, e);
        break;
      }
      case Element3D::Kind::Text:
        if (np >= 1) StyledText(At(e.points, 0), e.text, e);
        break;
      case Element3D::Kind::Arrow: {
        if (np < 3 || e.v.empty()) break;
        const P3 p = At(e.points, 0);
        P3 u = Unit(At(e.points, 2));
        if (Norm(u) == 0) u = Unit(At(e.points, 1));
        if (Norm(u) == 0) break;
        const double L = e.v[0];
        const P3 tail = L >= 0 ? p : Sub(p, Mul(u, -L)), tip = Add(tail, Mul(u, std::fabs(L)));
        Arrow(tail, tip, std::fabs(L) * 0.25, colour, e.flag);
        break;
      }
    }
  }

  const Model3D& model_;
  P3 toward_;
  std::vector<Item> items_;
  int groups_ = 0;
};

Projection3D Orientation(const Model3D& model) {
  Projection3D pr;
  const std::array<double, 3> t = model.ViewDirection();
  P3 toward = Unit(P3{t[0], t[1], t[2]});
  if (Norm(toward) == 0) toward = Unit(P3{1, 1, 1});
  // y up on the screen; looking down the y axis, x still runs to the right and -z points up.
  const P3 side = Cross(P3{0, 1, 0}, toward);
  const P3 right = Norm(side) < 1e-9 ? P3{1, 0, 0} : Unit(side);
  pr.right = right;
  pr.up = Cross(toward, right);
  pr.toward = toward;
  return pr;
}

// A text drawn at a size in pixels, whatever the scale: its anchor along the screen's right and up (world units)
// and its width and height in pixels.
struct PixelText {
  double x, y, width, height;
};

// The largest scale at which the points, the texts sized in world units and those sized in pixels fit in, centred;
// when texts in pixels are too large for the client, the points still take half of it, in its middle.
void Fit(Projection3D& pr, const std::vector<Item>& items, int w, int h) {
  double x1 = INFINITY, y1 = INFINITY, x2 = -INFINITY, y2 = -INFINITY;
  auto extend = [&](double x, double y) {
    x1 = std::min(x1, x), x2 = std::max(x2, x), y1 = std::min(y1, y), y2 = std::max(y2, y);
  };
  std::vector<PixelText> pixelTexts;
  for (const Item& it : items)
    for (const P3& p : it.pts) {
      const double x = Dot(p, pr.right), y = Dot(p, pr.up);
      if (!std::isfinite(x) || !std::isfinite(y)) continue;
      extend(x, y);
      if (it.kind != Item::Kind::Text) continue;
      if (it.textWorld > 0) {
        extend(x + TextWidth(it.textWorld, it.text), y + kTextAscent * it.textWorld);
        extend(x, y - kTextDescent * it.textWorld);
      } else {
        pixelTexts.push_back({x, y, TextWidth(it.textPixels, it.text), it.textPixels});
      }
    }
  if (!(x1 <= x2)) x1 = y1 = -0.5, x2 = y2 = 0.5;
  double ww = x2 - x1, wh = y2 - y1;
  if (!(ww > 0) && !(wh > 0)) x1 -= 0.5, x2 += 0.5, y1 -= 0.5, y2 += 0.5, ww = wh = 1;
  const double aw = std::max(w - 2 * kMargin3D, 1), ah = std::max(h - 2 * kMargin3D, 1);
  double scale = std::min(ww > 0 ? aw / ww : INFINITY, wh > 0 ? ah / wh : INFINITY);
  if (!std::isfinite(scale) || scale <= 0) scale = 1;
  // The picture's box in pixels about the origin at a scale: left, right, bottom, top (up positive). Its size
  // grows with the scale, so the largest scale that fits is found by halving the interval.
  auto box = [&](double s) {
    std::array<double, 4> b{x1 * s, x2 * s, y1 * s, y2 * s};
    for (const PixelText& t : pixelTexts) {
      b[1] = std::max(b[1], t.x * s + t.width);  // the anchor itself lies in the points' box
      b[2] = std::min(b[2], t.y * s - kTextDescent * t.height), b[3] = std::max(b[3], t.y * s + kTextAscent * t.height);
    }
    return b;
  };
  auto fits = [&](double s) {
    const std::array<double, 4> b = box(s);
    return b[1] - b[0] <= aw && b[3] - b[2] <= ah;
  };
  bool centreAll = true;
  if (!pixelTexts.empty() && !fits(scale)) {
    double lo = scale / 2, hi = scale;
    centreAll = fits(lo);
    if (centreAll)
      for (int i = 0; i < 40; ++i) {
        const double mid = (lo + hi) / 2;
        (fits(mid) ? lo : hi) = mid;
      }
    scale = lo;
  }
  const std::array<double, 4> b =
      centreAll ? box(scale) : std::array<double, 4>{x1 * scale, x2 * scale, y1 * scale, y2 * scale};
  pr.scale = scale;
  pr.originX = w / 2.0 - (b[0] + b[1]) / 2;
  pr.originY = h / 2.0 + (b[2] + b[3]) / 2;
}

// A face, or a piece of a cut face: its cuts are stroked in its own colour (no seam shows between the pieces),
// the rest of its outline in the edge's.
void PaintFace(Canvas& canvas, const std::vector<PointD>& dev, const std::vector<bool>& outline, COLORREF colour,
               const Stroke& edge) {
  const Fill fill{colour, kFillSolid};
  if (edge.colour == colour || std::all_of(outline.begin(), outline.end(), [](bool b) { return b; })) {
    canvas.Polygon(dev, &edge, &fill);
    return;
  }
  const Stroke own{colour, 1, kLineSolid};
  canvas.Polygon(dev, &own, &fill);
  const size_t n = dev.size();
  size_t start = 0;
  while (start < n && outline[(start + n - 1) % n]) ++start;  // a run of outline edges begins after a cut
  std::vector<PointD> run;
  for (size_t k = 0; k < n; ++k) {
    const size_t i = (start + k) % n;
    if (outline[i]) {
      if (run.empty()) run.push_back(dev[i]);
      run.push_back(dev[(i + 1) % n]);
    } else if (!run.empty()) {
      canvas.Polyline(run, edge);
      run.clear();
    }
  }
  if (!run.empty()) canvas.Polyline(run, edge);
}

}  // namespace

PointD Projection3D::ToDevice(const double* p) const {
  const double x = p[0] * right[0] + p[1] * right[1] + p[2] * right[2];
  const double y = p[0] * up[0] + p[1] * up[1] + p[2] * up[2];
  return {originX + x * scale, originY - y * scale};
}

double Projection3D::Depth(const double* p) const { return p[0] * toward[0] + p[1] * toward[1] + p[2] * toward[2]; }

Projection3D ProjectionOf(const Model3D& model, int w, int h) {
  Projection3D pr = Orientation(model);
  Fit(pr, SceneBuilder(model, pr.toward).Build(), w, h);
  return pr;
}

void Render(const Model3D& model, Canvas& canvas, int w, int h) {
  Projection3D pr = Orientation(model);
  std::vector<Item> items = SceneBuilder(model, pr.toward).Build();
  Fit(pr, items, w, h);
  canvas.BeginPage(w, h, static_cast<COLORREF>(model.Background()) & 0xFFFFFF);
  // Light from above left of the viewer, so that the faces of a box differ in shade.
  const P3 light = Unit(Add(Add(pr.toward, Mul(pr.up, 0.7)), Mul(pr.right, -0.4)));
  auto faceColour = [&](const Item& it) {
    if (!it.shaded) return it.colour;
    P3 n = Unit(NewellNormal(it.pts));
    if (Dot(n, pr.toward) < 0) n = Mul(n, -1);  // the side the viewer sees
    return Shade(it.colour, 0.4 + 0.6 * std::max(0.0, Dot(n, light)));
  };
  std::vector<PointD> dev;
  auto project = [&](const std::vector<P3>& pts) {
    dev.clear();
    for (const P3& p : pts) dev.push_back(pr.ToDevice(p.data()));
  };

  // Faces and lines in the order that hides what lies behind; a face without fill is its outline.
  std::vector<Shape3D> shapes;
  std::vector<const Item*> source;
  std::vector<COLORREF> colours;
  for (Item& it : items) {
    if (it.kind == Item::Kind::Text) continue;
    const bool filled = it.kind == Item::Kind::Face && it.filled;
    colours.push_back(filled ? faceColour(it) : it.colour);
    if (it.kind == Item::Kind::Face && !it.filled) it.pts.push_back(it.pts.front());
    shapes.push_back(Shape3D{std::move(it.pts), filled, it.group, it.cap});
    source.push_back(&it);
  }
  for (const Piece3D& piece : PaintOrder(shapes, pr.toward)) {
    const Item& it = *source[piece.shape];
    const COLORREF colour = colours[piece.shape];
    const Stroke line{colour, 1, kLineSolid};
    const Stroke edge{it.edge == it.colour ? colour : it.edge, 1, kLineSolid};
    project(piece.pts);
    if (it.kind != Item::Kind::Face || !it.filled) {
      canvas.Polyline(dev, line);
    } else if (!piece.face) {
      canvas.Polyline(dev, edge);  // a face without area shows as its outline
    } else {
      PaintFace(canvas, dev, piece.outline, colour, edge);
    }
  }

  // Texts last, far to near.
  std::vector<std::pair<double, const Item*>> texts;
  for (const Item& it : items)
    if (it.kind == Item::Kind::Text) texts.emplace_back(pr.Depth(it.pts[0].data()), &it);
  std::stable_sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [depth, it] : texts) {
    project(it->pts);
    const double px = it->textWorld > 0 ? it->textWorld * pr.scale : it->textPixels;
    canvas.Text(dev[0].x, dev[0].y, 0, px, it->text, it->colour, nullptr);
  }
  canvas.EndPage();
}

}  // namespace plotvane
