// The bending-moment diagram of a single-span beam: a parabola from support to support with its extreme at the
// position of the largest moment, over an optional grey grid, with support arrows, labels, the maximum text
// and a dimension to its position.
//
// The position is kept within the span, so the extreme stays between the supports and the two halves of the
// parabola share 100 steps. Each half is a parabola with its vertex at the extreme (a level tangent there), so
// a negative moment draws the exact mirror image and no point lies beyond the extreme. A span that is 0 or not
// finite, a box of zero width, a scale (box width / span) that is not finite or 0 and a position that is not
// finite cannot place the extreme: then the frame (grid, base line, supports, labels, end arrows) and the
// maximum text, centred, are drawn, without outline, mark or dimension.
#include <algorithm>
#include <cmath>

#include "env/TextFunctions.h"
#include "geometry/EngineeringFunctions.h"
#include "platform/plotvane/CPlotvane2D.h"
#include "sketch/SketchFree.h"
#include "sketch/SketchPainter.h"
#include "sketch/SketchSend.h"

namespace {

constexpr int kGridGrey = 0xC0C0C0;
constexpr int kParabolaSteps = 100;

// From `from` to `to` in n equal steps of x (`from` alone for n <= 0) on the parabola whose vertex is the
// extreme (one of the two ends): the diagram meets the extreme with a level tangent.
void AppendHalfParabola(XY from, XY to, XY extreme, int n, XYVector& out) {
  out.push_back(from);
  const XY other = extreme.x == from.x && extreme.y == from.y ? to : from;
  for (int k = 1; k <= n; ++k) {
    const double x = from.x + k * (to.x - from.x) / n;
    const double r = (x - extreme.x) / (other.x - extreme.x);
    out.push_back(XY{x, extreme.y + (other.y - extreme.y) * r * r});
  }
}

}  // namespace

void SketchDrawMomentDiagram(CPlotvane2D* wnd, XY p1, XY p2, double span, double xM, double maxM, bool grid,
                             int fillColour, const CString& leftLabel, const CString& rightLabel, double size,
                             bool endArrows) {
  if (!wnd) return;
  const CString maxText = "max M=" + FormatDouble(maxM, 2) + " kNm";
  const CString xText = "xM=" + FormatDouble(xM, 2) + " m";
  const double x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y, h = size;
  const double width = x2 - x1;

  const double scale = width / span;
  const bool placed = span != 0.0 && std::isfinite(span) && width != 0.0 && std::isfinite(width) &&
                      std::isfinite(xM) && std::isfinite(scale) && scale != 0.0;
  // Without a placed extreme only the sign of the scale matters: that of any positive span.
  const double t = placed ? scale : width;
  const bool above = maxM * t > 0;
  const double yb = above ? y2 : y1;
  const double yp = above ? y1 : y2;
  const double xm = placed ? x1 + std::clamp(xM, std::min(0.0, span), std::max(0.0, span)) * t : (x1 + x2) / 2;

  XYVector outline;
  if (placed) {
    const int n = static_cast<int>(std::clamp((xm - x1) / width * kParabolaSteps, 0.0, double(kParabolaSteps)));
    AppendHalfParabola(XY{x1, yb}, XY{xm, yp}, XY{xm, yp}, n, outline);
    AppendHalfParabola(XY{xm, yp}, XY{x2, yb}, XY{xm, yp}, kParabolaSteps - n, outline);
  }

  SketchPainter painter;
  SketchSend send(painter, wnd);
  const SketchStyle kept = painter.Style();
  painter.SaveStyle();
  painter.ApplyStyle2D(wnd);
  if (grid) {
    wnd->SetPen(kGridGrey, 3, painter.Style().fillStyle, painter.Style().penFlag);
    for (int i = 0; i <= 7; ++i) send.Line(x1, y1 + i * (y2 - y1) / 7, x2, y1 + i * (y2 - y1) / 7);
    for (int i = 0; i <= 11; ++i) send.Line(x1 + i * (x2 - x1) / 11, y1, x1 + i * (x2 - x1) / 11, y2);
  }
  painter.SetPen(wnd, 0, 0);
  painter.SetFill(wnd, fillColour, fillColour != 0 ? 0 : 3);
  if (placed) send.Polygon(outline);
  painter.SetLineKind(wnd, 1);
  send.Line(x1, yb, x2, yb);
  if (placed) send.Line(xm, yp + 0.2 * h, xm, yp - 0.2 * h);
  painter.SetFillStyle(wnd, 0);

  send.Arrow(x1, yb - 4 * h, x1, yb - h, h);
  send.Arrow(x2, yb - 4 * h, x2, yb - h, h);
  auto centredText = [&](double x, double y, const CString& text) {
    wnd->SetTextBackground(0, 0);
    send.GraphText(x - send.TextWidth(h, text) / 2, y, 0.0, h, text);
    wnd->SetTextBackground(0, 0);
  };
  centredText(x1, yb - 4 * h - 1.3 * h, leftLabel);
  centredText(x2, yb - 4 * h - 1.3 * h, rightLabel);
  centredText(xm, above ? yp - 1.3 * h : yp + 0.3 * h, maxText);
  if (placed) {
    const double yd = above ? yb + 0.5 * h : yb - 1.3 * h;
    send.Dimension(XY{x1, yd}, XY{xm, yd}, 0.0, -0.001, xText, 0);
  }
  if (endArrows) {
    send.Arrow(x1 - h, yb, x1 - 4 * h, yb, h);
    send.Arrow(x2 + h, yb, x2 + 4 * h, yb, h);
  }
  // The dimension saved its own style.
  painter.RestoreKeptStyle2D(wnd, kept);
}
