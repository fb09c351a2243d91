#include "platform/plotvane/Model3D.h"

#include <cmath>
#include <cstring>

namespace plotvane {

namespace {

std::string Text(LPCTSTR t) { return t ? std::string(t) : std::string(); }

void CheckCount(int32_t n, const char* op) {
  if (n < 0 || n > kMaxCount) {
    throw Error(ErrorCode::CountOutOfRange,
                std::string(op) + ": the count " + std::to_string(n) + " is outside 0 to " + std::to_string(kMaxCount));
  }
}

// count floats at p, all finite; p may be null only for count 0.
void CheckFloats(const float* p, size_t count, const char* op) {
  if (count > 0 && !p) throw Error(ErrorCode::NullArgument, std::string(op) + ": a point array is missing");
  for (size_t i = 0; i < count; ++i) {
    if (!std::isfinite(p[i])) throw Error(ErrorCode::NonFinite, std::string(op) + ": a number is not finite");
  }
}

void CheckFinite(std::initializer_list<float> values, const char* op) {
  for (float v : values) {
    if (!std::isfinite(v)) throw Error(ErrorCode::NonFinite, std::string(op) + ": a number is not finite");
  }
}

std::vector<float> Floats(std::initializer_list<std::pair<const float*, size_t>> parts) {
  std::vector<float> out;
  for (auto [p, n] : parts) out.insert(out.end(), p, p + n);
  return out;
}

std::vector<double> Numbers(const std::vector<float>& fs) {
  std::vector<double> out;
  out.reserve(fs.size());
  for (float f : fs) out.push_back(FloatArg(f));
  return out;
}

}  // namespace

void Model3D::LogCall(int dispid, const char* name, std::vector<double> numbers, std::vector<std::string> texts) {
  if (logOn_) calls_.push_back(Call{dispid, name, std::move(numbers), std::move(texts)});
}

Element3D& Model3D::Add(Element3D::Kind kind, std::vector<float> points) {
  Element3D& e = elements_.emplace_back();
  e.kind = kind;
  e.points = std::move(points);
  e.colour = style_.colour;
  e.flag = style_.flag;
  e.font = style_.font;
  e.size = style_.size;
  e.height = style_.height;
  return e;
}

void Model3D::Clear() {
  LogCall(1, "Clear", {}, {});
  elements_.clear();
  outlines_.clear();
  menu_.clear();
}

void Model3D::SetBackground(int32_t colour) {
  LogCall(12, "SetBackground", {double(colour)}, {});
  background_ = colour;
}

void Model3D::SetView(BOOL x, BOOL y, BOOL z) {
  LogCall(23, "SetView", {double(x), double(y), double(z)}, {});
  view_ = {x, y, z};
}

std::array<double, 3> Model3D::ViewDirection() const {
  std::array<double, 3> d{view_[0] ? 1.0 : 0.0, view_[1] ? 1.0 : 0.0, view_[2] ? 1.0 : 0.0};
  if (d[0] == 0 && d[1] == 0 && d[2] == 0) d = {1, 1, 1};
  double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  for (double& c : d) c /= len;
  return d;
}

void Model3D::DrawPolyline(short n, const float* xyz) {
  CheckCount(n, "DrawPolyline");
  CheckFloats(xyz, 3 * size_t(n), "DrawPolyline");
  std::vector<float> pts(xyz, xyz + 3 * size_t(n));
  std::vector<double> logged{double(n)};
  if (logOn_) for (double d : Numbers(pts)) logged.push_back(d);
  LogCall(2, "DrawPolyline", std::move(logged), {});
  if (n > 0) Add(Element3D::Kind::Polyline, std::move(pts));
}

void Model3D::DrawPolygon(short n, const float* xyz, BOOL filled) {
  CheckCount(n, "DrawPolygon");
  CheckFloats(xyz, 3 * size_t(n), "DrawPolygon");
  std::vector<float> pts(xyz, xyz + 3 * size_t(n));
  std::vector<double> logged{double(n)};
  if (logOn_) for (double d : Numbers(pts)) logged.push_back(d);
  logged.push_back(double(filled));
  LogCall(3, "DrawPolygon", std::move(logged), {});
  if (n > 0) Add(Element3D::Kind::Polygon, std::move(pts)).filled = filled;
}

void Model3D::SetAxes(const float* origin, const float* x, const float* y, const float* z, BOOL flag) {
  for (const float* p : {origin, x, y, z}) CheckFloats(p, 3, "SetAxes");
  std::vector<float> all = Floats({{origin, 3}, {x, 3}, {y, 3}, {z, 3}});
  std::vector<double> logged = Numbers(all);
  logged.push_back(double(flag));
  LogCall(11, "SetAxes", std::move(logged), {});
  axes_.set = true;
  std::memcpy(axes_.origin.data(), origin, sizeof axes_.origin);
  std::memcpy(axes_.x.data(), x, sizeof axes_.x);
  std::memcpy(axes_.y.data(), y, sizeof axes_.y);
  std::memcpy(axes_.z.data(), z, sizeof axes_.z);
  axes_.flag = flag;
}

int32_t Model3D::AddOutline(int32_t n, const float* xy) {
  CheckCount(n, "AddOutline");
  if (n == 0) throw Error(ErrorCode::InvalidArgument, "AddOutline: an outline needs points");
  CheckFloats(xy, 2 * size_t(n), "AddOutline");
  std::vector<float> pts(xy, xy + 2 * size_t(n));
  std::vector<double> logged{double(n)};
  if (logOn_) for (double d : Numbers(pts)) logged.push_back(d);
  LogCall(5, "AddOutline", std::move(logged), {});
  outlines_.push_back(std::move(pts));
  return static_cast<int32_t>(outlines_.size());
}

const std::vector<float>* Model3D::Outline(int32_t handle) const {
  int64_t h = handle < 0 ? -int64_t(handle) : int64_t(handle);
  if (h < 1 || h > int64_t(outlines_.size())) return nullptr;
  return &outlines_[size_t(h - 1)];
}

void Model3D::AddSolid(const float* p1, const float* p2, int32_t h1, int32_t h2, float f) {
  CheckFloats(p1, 3, "AddSolid");
  CheckFloats(p2, 3, "AddSolid");
  CheckFinite({f}, "AddSolid");
  for (int32_t h : {h1, h2}) {
    if (!Outline(h)) throw Error(ErrorCode::InvalidArgument, "AddSolid: no outline has the handle " + std::to_string(h));
  }
  std::vector<float> pts = Floats({{p1, 3}, {p2, 3}});
  std::vector<double> logged = Numbers(pts);
  logged.insert(logged.end(), {double(h1), double(h2), FloatArg(f)});
  LogCall(6, "AddSolid", std::move(logged), {});
  Element3D& e = Add(Element3D::Kind::Solid, std::move(pts));
  e.v = {f};
  e.h1 = h1;
  e.h2 = h2;
  e.filled = h1 > 0 && h2 > 0;
}

void Model3D::DrawPointLoad3D(const float* p, const float* dir, float length, float f, LPCTSTR text) {
  CheckFloats(p, 3, "DrawPointLoad3D");
  CheckFloats(dir, 3, "DrawPointLoad3D");
  CheckFinite({length, f}, "DrawPointLoad3D");
  std::vector<float> pts = Floats({{p, 3}, {dir, 3}});
  std::vector<double> logged = Numbers(pts);
  logged.insert(logged.end(), {FloatArg(length), FloatArg(f)});
  LogCall(13, "DrawPointLoad3D", std::move(logged), {Text(text)});
  Element3D& e = Add(Element3D::Kind::PointLoad, std::move(pts));
  e.v = {length, f};
  e.text = Text(text);
}

void Model3D::DrawLineLoad3D(const float* p1, const float* p2, const float* dir, float a, float b, float c,
                             int32_t k, LPCTSTR text1, LPCTSTR text2) {
  for (const float* p : {p1, p2, dir}) CheckFloats(p, 3, "DrawLineLoad3D");
  CheckFinite({a, b, c}, "DrawLineLoad3D");
  std::vector<float> pts = Floats({{p1, 3}, {p2, 3}, {dir, 3}});
  std::vector<double> logged = Numbers(pts);
  logged.insert(logged.end(), {FloatArg(a), FloatArg(b), FloatArg(c), double(k)});
  LogCall(14, "DrawLineLoad3D", std::move(logged), {Text(text1), Text(text2)});
  Element3D& e = Add(Element3D::Kind::LineLoad, std::move(pts));
  e.v = {a, b, c, float(k)};
  e.text = Text(text1);
  e.text2 = Text(text2);
}

void Model3D::DrawDiagram3D(int32_t n, const float* xyz, const float* dir, float size, const float* values,
                            LPCTSTR text) {
  CheckCount(n, "DrawDiagram3D");
  CheckFloats(xyz, 3 * size_t(n), "DrawDiagram3D");
  CheckFloats(dir, 3, "DrawDiagram3D");
  CheckFloats(values, size_t(n), "DrawDiagram3D");
  CheckFinite({size}, "DrawDiagram3D");
  std::vector<float> pts(xyz, xyz + 3 * size_t(n));
  std::vector<float> v = Floats({{dir, 3}});
  v.push_back(size);
  v.insert(v.end(), values, values + n);
  if (logOn_) {
    std::vector<double> logged{double(n)};
    for (double d : Numbers(pts)) logged.push_back(d);
    for (double d : Numbers({dir[0], dir[1], dir[2], size})) logged.push_back(d);
    for (double d : Numbers(std::vector<float>(values, values + n))) logged.push_back(d);
    LogCall(15, "DrawDiagram3D", std::move(logged), {Text(text)});
  }
  if (n == 0) return;
  Element3D& e = Add(Element3D::Kind::Diagram, std::move(pts));
  e.v = std::move(v);
  e.text = Text(text);
}

void Model3D::DrawDimension3D(const float* p1, const float* p2, const float* p3, const float* p4, LPCTSTR text) {
  for (const float* p : {p1, p2, p3, p4}) CheckFloats(p, 3, "DrawDimension3D");
  std::vector<float> pts = Floats({{p1, 3}, {p2, 3}, {p3, 3}, {p4, 3}});
  LogCall(18, "DrawDimension3D", Numbers(pts), {Text(text)});
  Add(Element3D::Kind::Dimension, std::move(pts)).text = Text(text);
}

void Model3D::SetStyle(int32_t colour, BOOL flag, LPCTSTR font, short size, float height) {
  CheckFinite({height}, "SetStyle");
  LogCall(16, "SetStyle", {double(colour), double(flag), double(size), FloatArg(height)}, {Text(font)});
  style_ = Style3D{colour, flag, Text(font), size, height};
}

void Model3D::DrawText(const float* p, LPCTSTR text) {
  CheckFloats(p, 3, "DrawText");
  std::vector<float> pts(p, p + 3);
  LogCall(17, "DrawText", Numbers(pts), {Text(text)});
  Add(Element3D::Kind::Text, std::move(pts)).text = Text(text);
}

void Model3D::DrawArrow(const float* p, const float* d1, const float* d2, float length, BOOL flag) {
  for (const float* q : {p, d1, d2}) CheckFloats(q, 3, "DrawArrow");
  CheckFinite({length}, "DrawArrow");
  std::vector<float> pts = Floats({{p, 3}, {d1, 3}, {d2, 3}});
  std::vector<double> logged = Numbers(pts);
  logged.insert(logged.end(), {FloatArg(length), double(flag)});
  LogCall(22, "DrawArrow", std::move(logged), {});
  Element3D& e = Add(Element3D::Kind::Arrow, std::move(pts));
  e.v = {length};
  e.flag = flag;
}

void Model3D::AddMenuItem(LPCTSTR text, int32_t id, BOOL enabled, BOOL checked) {
  LogCall(36, "AddMenuItem", {double(id), double(enabled), double(checked)}, {Text(text)});
  menu_.push_back(MenuItem{Text(text), id, enabled, checked});
}

void Model3D::SetAxisTitles(BOOL on, LPCTSTR x, LPCTSTR y, LPCTSTR z) {
  LogCall(38, "SetAxisTitles", {double(on)}, {Text(x), Text(y), Text(z)});
  axisTitles_ = AxisTitles3D{on, Text(x), Text(y), Text(z)};
}

int32_t Model3D::Triangulate(int32_t n, const float* xyz) {
  CheckCount(n, "Triangulate");
  if (n > 0 && !xyz) throw Error(ErrorCode::NullArgument, "Triangulate: a point array is missing");
  std::span<const float> in(xyz, 3 * size_t(n));
  if (logOn_) {
    std::vector<double> logged{double(n)};
    for (float f : in) logged.push_back(FloatArg(f));
    LogCall(39, "Triangulate", std::move(logged), {});
  }
  Triangulation t = TriangulatePolygon(in);
  triangles_ = std::move(t.triangles);
  triangulationError_ = t.error;
  return static_cast<int32_t>(triangles_.size());
}

void Model3D::GetTriangles(float* out) {
  if (!out && !triangles_.empty()) throw Error(ErrorCode::NullArgument, "GetTriangles: no array to fill");
  LogCall(40, "GetTriangles", {}, {});
  if (!triangles_.empty()) std::memcpy(out, triangles_.data(), triangles_.size() * sizeof(float));
}

}  // namespace plotvane
