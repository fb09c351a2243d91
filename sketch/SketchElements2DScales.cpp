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
#include "platform/plotvane/Canvas.h"
#include "sketch/SketchElements2D.h"
#include "sketch/SketchPainter.h"
#include "sketch/SketchSend.h"

namespace {

constexpr int kBlack = 0;
constexpr int kScaleGrey = 0xC0C0C0;
constexpr short kFontSize = 16;
// The value scale: three ticks, a step apart, in a box 3.5 steps long; the margin (tick length, the arrow's
// overhang) is this share of the box's larger side, the arrow head this many margins long.
constexpr int kTicks = 3;
constexpr int kTickDecimals = 2;
constexpr double kBoxSteps = 3.5;
constexpr double kMarginShare = 0.02;
constexpr double kArrowHeadMargins = 1.2;
constexpr double kUpright = 90.0;  // degrees

void TextBackgroundOff(CPlotvane2D* wnd) { wnd->SetTextBackground(0, 0); }

// The value scale's frame: corners, text height h, the margin m, the step s between ticks and the widths of
// the value text (w0) and of the captions (w1, w2) as the orientation measures them.
struct ScaleFrame {
  int orientation;
  double x1, y1, x2, y2, h, dx, dy;
  double m = 0, s = 0, w0 = 0, w1 = 0, w2 = 0;
  // Leftwards and rightwards the axis runs across, otherwise upright.
  bool Across() const {
    return orientation == SketchPainter::kScaleLeftwards || orientation == SketchPainter::kScaleRightwards;
  }
};

ScaleFrame MeasureScale(SketchPainter& painter, SketchSend& out, CPlotvane2D* wnd, XY p1, XY p2, int orientation,
                        double h, double value, const CString& caption1, const CString& caption2) {
  ScaleFrame f{orientation, p1.x, p1.y, p2.x, p2.y, h, AxisDistance(p1.x, p2.x), AxisDistance(p1.y, p2.y)};
  f.m = std::max(f.dx, f.dy) * kMarginShare;
  f.s = (f.Across() ? f.dx : f.dy) / kBoxSteps;
  f.w0 = out.TextWidth(h, FormatDouble(value, kTickDecimals));
  if (orientation == SketchPainter::kScaleLeftwards) {
    f.w1 = painter.GetTextWidthAt(wnd, caption1);
    f.w2 = painter.GetTextWidthAt(wnd, caption2);
  } else if (orientation == SketchPainter::kScaleRightwards) {
    f.w2 = painter.GetTextWidthAt(wnd, caption2);
  } else {
    f.w1 = out.TextWidth(h, caption1);
    f.w2 = out.TextWidth(h, caption2);
  }
  return f;
}

// The axis arrow, the baseline and the ticks k = 1 to 3, k steps from the baseline, with their values: from
// the farthest tick inwards v, v x 0.666, v x 0.333.
void DrawScaleAxis(SketchSend& out, const ScaleFrame& f, double value) {
  const double tickValue[kTicks + 1] = {0.0, value * 0.333, value * 0.666, value};
  const double x1 = f.x1, y1 = f.y1, x2 = f.x2, y2 = f.y2, m = f.m;
  if (f.Across()) {
    const bool leftwards = f.orientation == SketchPainter::kScaleLeftwards;
    const double base = leftwards ? x2 : x1;
    const double dir = leftwards ? -1.0 : 1.0;
    if (leftwards)
      out.Arrow(x2 + m, y1, x1, y1, kArrowHeadMargins * m);
    else
      out.Arrow(x1 - m, y1, x2, y1, kArrowHeadMargins * m);
    out.Line(base, y1 - m, base, y2);
    for (int k = 1; k <= kTicks; ++k) {
      const double x = base + dir * k * f.s;
      out.Line(x, y1 - m, x, y1);
      out.Text(kUpright, x + 0.5 * f.h, y1 - m - f.w0, FormatDouble(tickValue[k], kTickDecimals));
    }
  } else {
    const bool downwards = f.orientation == SketchPainter::kScaleDownwards;
    const double base = downwards ? y2 : y1;
    const double dir = downwards ? -1.0 : 1.0;
    if (downwards)
      out.Arrow(x1, y2 + m, x1, y1, kArrowHeadMargins * m);
    else
      out.Arrow(x1, y1 - m, x1, y2, kArrowHeadMargins * m);
    out.Line(x1 - m, base, x2, base);
    for (int k = 1; k <= kTicks; ++k) {
      const double y = base + dir * k * f.s;
      out.Line(x1 - m, y, x1, y);
      out.Text(0.0, x1 - m - f.w0, y - 0.5 * f.h, FormatDouble(tickValue[k], kTickDecimals));
    }
  }
}

// Caption 1 beyond the arrow's tip; caption 2 below the tick values across, upright beside them otherwise.
void DrawScaleCaptions(SketchSend& out, const ScaleFrame& f, const CString& caption1, const CString& caption2) {
  const double x1 = f.x1, y1 = f.y1, x2 = f.x2, y2 = f.y2, h = f.h;
  if (f.Across()) {
    if (f.orientation == SketchPainter::kScaleLeftwards)
      out.Text(0.0, x1 - f.w1 - 0.3 * h, y1 - 0.5 * h, caption1);
    else
      out.Text(0.0, x2 + 0.3 * h, y1 - 0.5 * h, caption1);
    out.Text(0.0, x1 + (f.dx - f.w2) / 2, y1 - f.m - f.w0 - 1.2 * h, caption2);
  } else {
    if (f.orientation == SketchPainter::kScaleDownwards)
      out.Text(0.0, x1 - f.w1 / 2, y1 - 1.2 * h, caption1);
    else
      out.Text(0.0, x1 - f.w1 / 2, y2 + 0.2 * h, caption1);
    out.Text(kUpright, x1 - f.m - f.w0 - f.m, y1 + (y2 - y1 - f.w2) / 2, caption2);
  }
}

// A marker: a line in its colour across the whole box at its share of the third tick's distance from the
// baseline (value / v), with its name. Markers of no positive value, or beyond what can be drawn, are left out.
void DrawScaleMarker(SketchPainter& painter, SketchSend& out, CPlotvane2D* wnd, const ScaleFrame& f, double value,
                     const SketchScaleMark& mark) {
  if (!(mark.value > 0.0)) return;
  const double d = kTicks * f.s * mark.value / value;
  if (!Drawable({d})) return;
  SketchStyle& style = painter.Style();
  style.lineColor = mark.colour;
  style.lineKind = plotvane::kLineDashed;
  style.fillStyle = plotvane::kFillSolid;
  painter.ApplyStyle2D(wnd);
  const int penFlag = style.penFlag;
  const double x1 = f.x1, y1 = f.y1, x2 = f.x2, y2 = f.y2, h = f.h;
  const double wn = out.TextWidth(h == -1.0 ? style.textHeight : h, mark.name);
  double lx1, ly1, lx2, ly2, tx, ty, angle;
  switch (f.orientation) {
    case SketchPainter::kScaleLeftwards:
      lx1 = lx2 = x2 - d, ly1 = y1, ly2 = y2;
      tx = lx1 + 1.2 * h, ty = y2 - wn, angle = kUpright;
      break;
    case SketchPainter::kScaleRightwards:
      lx1 = lx2 = x1 + d, ly1 = y1, ly2 = y2;
      tx = lx1 - 0.2 * h, ty = y2 - wn, angle = kUpright;
      break;
    case SketchPainter::kScaleDownwards:
      ly1 = ly2 = y2 - d, lx1 = x1, lx2 = x2;
      tx = x2 - wn, ty = ly1 + 0.2 * h, angle = 0.0;
      break;
    default:
      ly1 = ly2 = y1 + d, lx1 = x1, lx2 = x2;
      tx = x2 - wn, ty = ly1 - 1.2 * h, angle = 0.0;
      break;
  }
  out.Line(lx1, ly1, lx2, ly2);
  TextBackgroundOff(wnd);
  out.GraphText(tx, ty, angle, style.textHeight, mark.name);
  TextBackgroundOff(wnd);
  style.penFlag = penFlag != 0 ? 1 : 0;
}

}  // namespace

void SketchPainter::DrawValueScale(CPlotvane2D* wnd, XY p1, XY p2, int orientation, double textHeight,
                                   double value, std::vector<SketchScaleMark> marks, CString caption1,
                                   CString caption2) {
  if (!wnd || !Drawable({p1.x, p1.y, p2.x, p2.y, value}) || !FiniteAsFloat({textHeight})) return;
  SketchSend out(*this, wnd);
  SetTextSize(wnd, static_cast<float>(textHeight), kFontSize);
  const ScaleFrame frame = MeasureScale(*this, out, wnd, p1, p2, orientation, textHeight, value, caption1, caption2);
  const SketchStyle kept = current_;
  SaveStyle();
  SetPen(wnd, kBlack, plotvane::kLineDashed);
  SetFillStyle(wnd, plotvane::kFillSolid);
  DrawScaleAxis(out, frame, value);
  DrawScaleCaptions(out, frame, caption1, caption2);
  if (value > 0.0)
    for (const SketchScaleMark& mark : marks) DrawScaleMarker(*this, out, wnd, frame, value, mark);
  RestoreKeptStyle2D(wnd, kept);
}

void SketchPainter::DrawBarChart(CPlotvane2D* wnd, XY p1, XY p2, double textHeight, double maximum,
                                 std::vector<SketchBar> bars, CString title, CString axisCaption, double barWidth,
                                 double gap, bool scaleFlag1, bool scaleFlag2) {
  if (!wnd || !Drawable({p1.x, p1.y, p2.x, p2.y}) || !FiniteAsFloat({textHeight})) return;
  SketchSend out(*this, wnd);
  const double x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y, h = textHeight;
  const double dx = AxisDistance(x1, x2), dy = AxisDistance(y1, y2);
  SetTextSize(wnd, static_cast<float>(h), kFontSize);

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
  SetStyle(wnd, kBlack, plotvane::kLineSolid, current_.fillColor, plotvane::kFillSolid);
  out.Line(x1, y2, x2, y2);
  if (scaleFlag1 && scaleFlag2 && scaled) {
    SetLineColor(wnd, kScaleGrey, false);
    out.Line(x1, y2 - f * dy, x2, y2 - f * dy);
    SetLineColor(wnd, kBlack, false);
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
    SetLineColor(wnd, kBlack, false);
    TextBackgroundOff(wnd);
    out.GraphText(xi + (b - w) / 2, y, 0.0, h, text);
    TextBackgroundOff(wnd);
  };
  for (size_t i = 0; i < bars.size(); ++i) {
    const SketchBar& bar = bars[i];
    const double xi = xs + static_cast<double>(i) * (b + gap);
    double w = scaled ? bar.value : 0.0;
    if (!(w >= maximum * 0.01)) w = 0.0;
    const double yt = scaled ? y2 - (w / maximum) * dy : y2;
    current_.lineColor = bar.colour;
    current_.fillStyle = plotvane::kFillSolid;
    ApplyStyle2D(wnd);
    out.Rectangle(xi, y2, xi + b, yt);
    current_.fillStyle = plotvane::kFillNone;
    ApplyStyle2D(wnd);
    out.Rectangle(xi, y2, xi + b, yt);
    barText(xi, yt - 1.2 * h, bar.upperText);
    barText(xi, lowerY, bar.lowerText);
    barText(xi, lowerY - h, bar.secondLowerText);
  }

  SetStyle(wnd, kBlack, plotvane::kLineSolid, current_.fillColor, plotvane::kFillSolid);
  out.Line(x1, y2, x2, y2);
  current_.textHeight = static_cast<float>(0.9 * h);
  const double wc = out.TextWidth(current_.textHeight, axisCaption);
  out.Text(kUpright, x1 - 1.1 * h, y1 + (y2 - y1 - wc) / 2, axisCaption);
  current_.textHeight = static_cast<float>(h);
  current_.fontSize = kFontSize;
  RestoreKeptStyle2D(wnd, kept);
}
