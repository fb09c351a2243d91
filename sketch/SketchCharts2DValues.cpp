// Value charts inside a rectangle of the 2D graph: bars coloured by two value levels, a grey pressure
// trapezoid with its two edge values, and a row of grey silhouettes whose outlines come from tables of widths.
// Values are drawn from the line y = p2.y by subtracting their drawn height, so p1.y is the far side.
//
// Where the values leave no scale the charts still draw what they can, and nothing that is not finite
// reaches the graph (SketchSend):
// - Value bars: the bars are scaled by the largest of level2 and the values; when that is 0 or below, by
//   the largest magnitude of the levels and the values (negative bars then hang below the line), and all
//   zero draws flat bars. Values that are not finite are left out of the scale and draw no bar.
// - Pressure trapezoid: a value that is 0 or less or not finite counts as 0.001; b = 0 moves no corner in.
// - Silhouettes: fewer than two items draw no column; an item's outline uses only the values that item 0
//   has heights for; a group without a non-zero width or reference draws its columns' labels only.
// - A text height that is not finite as a float leaves the style's text height as it was.
#include <algorithm>
#include <cmath>
#include <map>

#include "env/TextFunctions.h"
#include "geometry/EngineeringFunctions.h"
#include "platform/plotvane/CPlotvane2D.h"
#include "sketch/SketchCharts2D.h"
#include "sketch/SketchPainter.h"
#include "sketch/SketchRecords.h"
#include "sketch/SketchSend.h"

namespace {

constexpr int kTrapezoidGrey = 0xD4D4D4;
constexpr int kSilhouetteLine = 0x808080;
constexpr int kSilhouetteFill = 0xD4D4D4;

// The bars' scale: see the file comment.
double BarScale(double level1, double level2, const std::vector<SketchValueLabel>& items) {
  double largest = std::isfinite(level2) ? level2 : -HUGE_VAL;
  double magnitude = 0.0;
  for (double v : {level1, level2}) {
    if (std::isfinite(v)) magnitude = std::max(magnitude, std::fabs(v));
  }
  for (const SketchValueLabel& item : items) {
    if (!std::isfinite(item.value)) continue;
    largest = std::max(largest, item.value);
    magnitude = std::max(magnitude, std::fabs(item.value));
  }
  if (largest > 0) return largest;
  return magnitude > 0 ? magnitude : 1.0;
}

// Font size 16 and the text height (when it fits a float), applied.
void SetChartText(SketchPainter& painter, CPlotvane2D* wnd, double textHeight) {
  const float height = static_cast<float>(textHeight);
  painter.SetTextSize(wnd, std::isfinite(height) ? height : painter.Style().textHeight, 16);
}

}  // namespace

void SketchPainter::DrawValueBars(CPlotvane2D* wnd, XY p1, XY p2, double textHeight, double level1, double level2,
                                  std::vector<SketchValueLabel> items, const CString& text1, const CString& text2,
                                  double barWidth, double gap) {
  if (!wnd) return;
  SketchSend send(*this, wnd);
  const double x1 = p1.x, y2 = p2.y, r = textHeight;
  const double W = AxisDistance(p1.x, p2.x), H = AxisDistance(p1.y, p2.y);
  const double n = static_cast<double>(items.size());
  const double E = BarScale(level1, level2, items);
  const double l1 = level1 / E, l2 = level2 / E;

  const double m = std::min(0.2 * W, W / n + 1);
  const double width = barWidth != -1.0 ? barWidth : 0.9 * m;
  if (gap == 0.0) gap = 0.1 * m;
  const double pitch = width + gap;
  const double start = x1 + (W - n * pitch + gap) / 2;
  const double measureHeight = r == -1.0 ? current_.textHeight : r;

  auto text = [&](double x, double y, const CString& t) {
    wnd->SetTextBackground(0, 0);
    ApplyStyle2D(wnd);
    send.GraphText(x, y, 0.0, current_.textHeight, t);
  };

  SaveStyle();
  SetPen(wnd, 0, 0);
  send.Line(x1, y2 - l1 * H, p2.x, y2 - l1 * H);
  send.Line(x1, y2 - l2 * H, p2.x, y2 - l2 * H);

  for (size_t i = 0; i < items.size(); ++i) {
    const SketchValueLabel& item = items[i];
    const double q = item.value / E;
    const double h = q * H;
    const double xi = start + static_cast<double>(i) * pitch;
    const double centre = xi + width / 2;
    SetLineColor(wnd, 0, false);
    text(centre - send.TextWidth(measureHeight, item.text) / 2, y2 + 0.25 * r, item.text);
    text(centre - send.TextWidth(measureHeight, item.valueText) / 2, y2 - h - r, item.valueText);
    const int colour = q < l1 ? item.code1 : q > l2 ? item.code3 : item.code2;
    current_.lineColor = current_.fillColor = colour;
    current_.lineKind = 0;
    current_.fillStyle = 0;
    ApplyStyle2D(wnd);
    send.FilledRectangle(xi, y2, xi + width, y2 - h);
  }

  SetLineColor(wnd, 0, false);
  text(x1, y2 - l1 * H, text1.IsEmpty() ? FormatDouble(level1, 2) : text1);
  text(x1, y2 - l2 * H, text2.IsEmpty() ? FormatDouble(level2, 2) : text2);
  RestoreStyle2D(wnd);
  ApplyStyle2D(wnd);
}

void SketchPainter::DrawPressureTrapezoid(CPlotvane2D* wnd, XY p1, XY p2, double v1, double v2, double a, double b,
                                          double textHeight) {
  if (!wnd) return;
  SketchSend send(*this, wnd);
  const double x1 = p1.x, x2 = p2.x, y2 = p2.y;
  const double W = AxisDistance(p1.x, p2.x), H = AxisDistance(p1.y, p2.y);
  const CString t1 = FormatDouble(v1, 2), t2 = FormatDouble(v2, 2);
  const double dx1 = v1 <= 0 && b > a ? AxisDistance(a, b) : 0.0;
  const double dx2 = v2 <= 0 && b > a ? AxisDistance(a, b) : 0.0;
  if (!(v1 > 0) || !std::isfinite(v1)) v1 = 0.001;
  if (!(v2 > 0) || !std::isfinite(v2)) v2 = 0.001;
  const double u = std::min(H / v1, H / v2);
  const double d1 = u * v1, d2 = u * v2;
  const double k = b != 0.0 ? W / (2 * b) : 0.0;
  const double s1 = dx1 != 0.0 ? k * dx1 : 0.0;
  const double s2 = dx2 != 0.0 ? k * dx2 : 0.0;

  SetChartText(*this, wnd, textHeight);
  const XYVector quad{XY{x1, y2}, XY{x2, y2}, XY{x2 - s2, y2 - d2}, XY{x1 + s1, y2 - d1}};
  SaveStyle();
  SetStyle(wnd, 0, 0, kTrapezoidGrey, 0);
  send.Polygon(quad);
  const double q = current_.textHeight / 2;
  if (d1 > 0.0011 * u) send.Text(90.0, x1 + s1 + q, y2 - d1 - send.TextWidth(current_.textHeight, t1) - q, t1);
  if (d2 > 0.0011 * u) send.Text(90.0, x2 - s2 + q, y2 - d2 - send.TextWidth(current_.textHeight, t2) - q, t2);
  RestoreStyle2D(wnd);
  ApplyStyle2D(wnd);
}

void SketchPainter::DrawSilhouetteColumns(CPlotvane2D* wnd, XY p1, XY p2, std::vector<SketchSilhouetteItem> items,
                                          const double* levels, double, double, double textHeight) {
  if (!wnd) return;
  SketchSend send(*this, wnd);
  const double x1 = p1.x, y1 = p1.y, y2 = p2.y;
  const double W = AxisDistance(p1.x, p2.x), H = AxisDistance(p1.y, p2.y);
  const size_t n = items.size();
  const double P = n >= 2 ? W / static_cast<double>(n - 1) : 0.0;
  const double gap = 0.1 * P, body = 0.9 * P;

  // Per group: the largest width (the normaliser; the largest reference when that is 0) and reference.
  struct Group {
    double width, reference;
  };
  std::map<int, Group> groups;
  for (const SketchSilhouetteItem& item : items) {
    auto [it, added] = groups.try_emplace(item.group, Group{item.width, item.reference});
    if (!added) {
      it->second.width = MaxOf2(it->second.width, item.width);
      it->second.reference = MaxOf2(it->second.reference, item.reference);
    }
  }
  for (auto& [group, g] : groups) {
    if (g.width == 0.0) g.width = g.reference;
  }
  for (SketchSilhouetteItem& item : items) {
    const double a = groups[item.group].width;
    item.width /= a;
    item.shift /= a;
    const double factor = item.group == 0 ? H : body;
    for (double& v : item.values) v = v / a * factor;
  }

  SetChartText(*this, wnd, textHeight);
  SetPen(wnd, 0, 0);
  const auto group0 = groups.find(0);
  if (levels && group0 != groups.end()) {
    for (int i = 0; i < 4; ++i) {
      const double y = y2 - levels[i] / group0->second.reference * H;
      send.Line(x1, y, p2.x, y);
    }
  }

  double u = x1 + gap / 2;
  for (size_t i = 1; i < n; ++i, u += gap + body) {
    const SketchSilhouetteItem& item = items[i];
    const std::vector<double>& heights = items[0].values;
    const double t = u + (1 - item.width) * body / 2 + (1 - item.offset) * body / 2;
    XYVector outline{XY{t, y2}};
    for (size_t j = 0; j < item.values.size() && j < heights.size(); ++j)
      outline.push_back(XY{t + item.values[j], y2 - heights[j]});
    outline.push_back(XY{t, y1});
    if (item.shift < 0) {
      for (XY& p : outline) p.x += -item.shift * body;
    }
    SetStyle(wnd, kSilhouetteLine, 0, kSilhouetteFill, 0);
    send.Polygon(outline);
    SetLineColor(wnd, 0, false);
    wnd->SetTextBackground(0, 0);
    send.GraphText(u + body / 2 - send.TextWidth(current_.textHeight, item.label) / 2, y2 + current_.textHeight / 2,
                   0.0, current_.textHeight, item.label);
    wnd->SetTextBackground(0, 0);
    if (current_.penFlag != 0) current_.penFlag = 1;
  }
}
