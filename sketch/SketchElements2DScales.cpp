// The value scale (an axis with three labelled ticks and one coloured marker line per value, in four
// orientations) and the bar chart (one rectangle per value over a 0..1 scale, texts at each bar).
//
// A scale value of zero or below has no place for the markers: the axis and its texts are drawn, the markers
// are not. A chart maximum of zero or below (or not finite) has no "1" level: the scale is left out and every
// bar has the height 0 with its texts.
#include <algorithm>
#include <cmath>

#include "env/TextFunctions.h"
#include "geometry/EngineeringFunctions.h"
#include "platform/plotvane/CPlotvane2D.h"
#include "sketch/SketchElements2D.h"
#include "sketch/SketchPainter.h"
#include "sketch/SketchSend.h"

namespace {

constexpr int kScaleGrey = 0xC0C0C0;

}  // namespace

void SketchPainter::DrawValueScale(CPlotvane2D* wnd, XY p1, XY p2, int orientation, double textHeight,
                                   double value, std::vector<SketchScaleMark> marks, CString caption1,
                                   CString caption2) {
  if (!wnd || !Drawable({p1.x, p1.y, p2.x, p2.y, value}) || !FiniteAsFloat({textHeight})) return;
  SketchSend out(*this, wnd);
  const double x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y, h = textHeight;
  const double dx = AxisDistance(x1, x2), dy = AxisDistance(y1, y2);
  SetTextSize(wnd, static_cast<float>(h), 16);

  const double m = std::max(dx, dy) * 0.02;
  const bool horizontal = orientation == 1 || orientation == 2;
  const double s = (horizontal ? dx : dy) / 3.5;
  const CString valueText = FormatDouble(value, 2);
  const double w0 = out.TextWidth(h, valueText);
  double w1 = 0.0, w2 = 0.0;
  if (orientation == 1) {
    w1 = GetTextWidthAt(wnd, caption1);
    w2 = GetTextWidthAt(wnd, caption2);
  } else if (orientation == 2) {
    w2 = GetTextWidthAt(wnd, caption2);
  } else {
    w1 = out.TextWidth(h, caption1);
    w2 = out.TextWidth(h, caption2);
  }

  const SketchStyle kept = current_;
  SaveStyle();
  SetPen(wnd, 0, 1);
  SetFillStyle(wnd, 0);

  // Tick texts from the farthest tick inwards: v, v x 0.666, v x 0.333.
  const double tickValue[4] = {0.0, value * 0.333, value * 0.666, value};
  if (orientation == 1 || orientation == 2) {
    const double base = orientation == 1 ? x2 : x1;
    const double dir = orientation == 1 ? -1.0 : 1.0;
    if (orientation == 1)
      out.Arrow(x2 + m, y1, x1, y1, 1.2 * m);
    else
      out.Arrow(x1 - m, y1, x2, y1, 1.2 * m);
    out.Line(base, y1 - m, base, y2);
    for (int k = 1; k <= 3; ++k) {
      const double x = base + dir * k * s;
      out.Line(x, y1 - m, x, y1);
      out.Text(90.0, x + 0.5 * h, y1 - m - w0, FormatDouble(tickValue[k], 2));
    }
    if (orientation == 1)
      out.Text(0.0, x1 - w1 - 0.3 * h, y1 - 0.5 * h, caption1);
    else
      out.Text(0.0, x2 + 0.3 * h, y1 - 0.5 * h, caption1);
    out.Text(0.0, x1 + (dx - w2) / 2, y1 - m - w0 - 1.2 * h, caption2);
  } else {
    // 3 upwards, 4 downwards; any other orientation takes the layout of 3.
    const bool down = orientation == 4;
    const double base = down ? y2 : y1;
    const double dir = down ? -1.0 : 1.0;
    if (down)
      out.Arrow(x1, y2 + m, x1, y1, 1.2 * m);
    else
      out.Arrow(x1, y1 - m, x1, y2, 1.2 * m);
    out.Line(x1 - m, base, x2, base);
    for (int k = 1; k <= 3; ++k) {
      const double y = base + dir * k * s;
      out.Line(x1 - m, y, x1, y);
      out.Text(0.0, x1 - m - w0, y - 0.5 * h, FormatDouble(tickValue[k], 2));
    }
    if (down)
      out.Text(0.0, x1 - w1 / 2, y1 - 1.2 * h, caption1);
    else
      out.Text(0.0, x1 - w1 / 2, y2 + 0.2 * h, caption1);
    out.Text(90.0, x1 - m - w0 - m, y1 + (y2 - y1 - w2) / 2, caption2);
  }

  // Markers: d from the baseline, the third tick's distance times value / v.
  if (value > 0.0) {
    for (const SketchScaleMark& mark : marks) {
      if (!(mark.value > 0.0)) continue;
      const double d = 3.0 * s * mark.value / value;
      if (!Drawable({d})) continue;
      current_.lineColor = mark.colour;
      current_.lineKind = 1;
      current_.fillStyle = 0;
      ApplyStyle2D(wnd);
      const int penFlag = current_.penFlag;
      const double wn = out.TextWidth(h == -1.0 ? current_.textHeight : h, mark.name);
      double lx1, ly1, lx2, ly2, tx, ty, angle;
      switch (orientation) {
        case 1:
          lx1 = lx2 = x2 - d, ly1 = y1, ly2 = y2;
          tx = lx1 + 1.2 * h, ty = y2 - wn, angle = 90.0;
          break;
        case 2:
          lx1 = lx2 = x1 + d, ly1 = y1, ly2 = y2;
          tx = lx1 - 0.2 * h, ty = y2 - wn, angle = 90.0;
          break;
        case 4:
          ly1 = ly2 = y2 - d, lx1 = x1, lx2 = x2;
          tx = x2 - wn, ty = ly1 + 0.2 * h, angle = 0.0;
          break;
        default:
          ly1 = ly2 = y1 + d, lx1 = x1, lx2 = x2;
          tx = x2 - wn, ty = ly1 - 1.2 * h, angle = 0.0;
          break;
      }
      out.Line(lx1, ly1, lx2, ly2);
      wnd->SetTextBackground(0, 0);
      out.GraphText(tx, ty, angle, current_.textHeight, mark.name);
      wnd->SetTextBackground(0, 0);
      current_.penFlag = penFlag != 0 ? 1 : 0;
    }
  }
  RestoreKeptStyle2D(wnd, kept);
}

void SketchPainter::DrawBarChart(CPlotvane2D* wnd, XY p1, XY p2, double textHeight, double maximum,
                                 std::vector<SketchBar> bars, CString title, CString axisCaption, double barWidth,
                                 double gap, bool scaleFlag1, bool scaleFlag2) {
  if (!wnd || !Drawable({p1.x, p1.y, p2.x, p2.y}) || !FiniteAsFloat({textHeight})) return;
  SketchSend out(*this, wnd);
  const double x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y, h = textHeight;
  const double dx = AxisDistance(x1, x2), dy = AxisDistance(y1, y2);
  SetTextSize(wnd, static_cast<float>(h), 16);

  // Without a positive maximum there is no "1" level: no scale, bars of height 0.
  const bool scaled = maximum > 0.0 && std::isfinite(maximum);
  double f = scaled ? 1.0 / maximum : 0.0;
  if (f > 1.0) {
    for (SketchBar& bar : bars) bar.value *= maximum;
    f = 1.0;
  }
  const double wt = out.TextWidth(h, title);
  const double wZero = out.TextWidth(h, "0");
  const double wOne = out.TextWidth(h, "1");
  const double n = static_cast<double>(bars.size());
  double b = bars.empty() ? 0.0 : (dx - (n + 1) * gap) / n;
  if (barWidth > 0.0) b = barWidth;
  const double xs = x1 + (dx - (n * (b + gap) - gap)) / 2;

  const SketchStyle kept = current_;
  SaveStyle();
  SetStyle(wnd, 0, 0, current_.fillColor, 0);
  out.Line(x1, y2, x2, y2);
  if (scaleFlag1 && scaleFlag2 && scaled) {
    SetLineColor(wnd, kScaleGrey, false);
    out.Line(x1, y2 - f * dy, x2, y2 - f * dy);
    SetLineColor(wnd, 0, false);
    out.Text(0.0, x1 - wZero - 0.5 * h, y2 - 0.5 * h, "0");
    out.Text(0.0, x1 - wOne - 0.5 * h, y2 - f * dy - 0.5 * h, "1");
  }
  out.Text(0.0, x1 + (dx - wt) / 2, y2 + 2 * h, title);

  const bool secondLower = std::any_of(bars.begin(), bars.end(),
                                       [](const SketchBar& bar) { return !bar.secondLowerText.IsEmpty(); });
  const double lowerY = y2 + (1.0 + (secondLower ? 1.0 : 0.0)) * 0.5 * h;
  auto barText = [&](double xi, double y, const CString& text) {
    if (text.IsEmpty()) return;
    const double w = out.TextWidth(h, text);
    SetLineColor(wnd, 0, false);
    wnd->SetTextBackground(0, 0);
    out.GraphText(xi + (b - w) / 2, y, 0.0, h, text);
    wnd->SetTextBackground(0, 0);
  };
  for (size_t i = 0; i < bars.size(); ++i) {
    const SketchBar& bar = bars[i];
    const double xi = xs + static_cast<double>(i) * (b + gap);
    double w = scaled ? bar.value : 0.0;
    if (!(w >= maximum * 0.01)) w = 0.0;
    const double yt = scaled ? y2 - (w / maximum) * dy : y2;
    current_.lineColor = bar.colour;
    current_.fillStyle = 0;
    ApplyStyle2D(wnd);
    out.Rectangle(xi, y2, xi + b, yt);
    current_.fillStyle = 3;
    ApplyStyle2D(wnd);
    out.Rectangle(xi, y2, xi + b, yt);
    barText(xi, yt - 1.2 * h, bar.upperText);
    barText(xi, lowerY, bar.lowerText);
    barText(xi, lowerY - h, bar.secondLowerText);
  }

  SetStyle(wnd, 0, 0, current_.fillColor, 0);
  out.Line(x1, y2, x2, y2);
  current_.textHeight = static_cast<float>(0.9 * h);
  const double wc = out.TextWidth(current_.textHeight, axisCaption);
  out.Text(90.0, x1 - 1.1 * h, y1 + (y2 - y1 - wc) / 2, axisCaption);
  current_.textHeight = static_cast<float>(h);
  current_.fontSize = 16;
  RestoreKeptStyle2D(wnd, kept);
}
