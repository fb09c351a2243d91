// The envelope diagram: the band between a minimum and a maximum value curve along an axis, scaled into a
// rectangle, turned by an angle and optionally mirrored end for end, with the local extrema of both curves
// labelled and marked.
//
// Degenerate lists: when all x values are equal (one element, say) the elements stand at the middle of the
// axis; when all values are 0 the band lies on the axis. Elements whose numbers are not finite are left out
// of the extents; their points are left out of the band, and their labels draw neither text nor cross. A band
// of more points than the graph takes is not drawn (axis and labels are).
#include <algorithm>
#include <cmath>
#include <utility>

#include "env/TextFunctions.h"
#include "geometry/EngineeringFunctions.h"
#include "geometry/PointListHelpers.h"
#include "platform/plotvane/CPlotvane2D.h"
#include "platform/plotvane/Plotvane.h"
#include "sketch/SketchPainter.h"
#include "sketch/SketchRecords.h"
#include "sketch/SketchSend.h"

namespace {

struct EnvelopeLabel {
  XY position;
  CString text;
};

// The labelled elements of one curve: the ends beyond 0.01 and the strict local extrema between them.
std::vector<size_t> LabelledElements(const fXZZVector& list, float fXZZ::*value) {
  std::vector<size_t> out;
  const size_t n = list.size();
  if (std::fabs(list[0].*value) > 0.01f) out.push_back(0);
  for (size_t i = 1; i + 1 < n; ++i) {
    const float v = list[i].*value, before = list[i - 1].*value, after = list[i + 1].*value;
    if ((v > before && v > after) || (v < before && v < after)) out.push_back(i);
  }
  if (std::fabs(list[n - 1].*value) > 0.01f) out.push_back(n - 1);
  return out;
}

}  // namespace

void SketchPainter::DrawEnvelopeDiagram(CPlotvane2D* wnd, XY p1, XY p2, double angle, fXZZVector values, int mode,
                                        int fillColour) {
  if (!wnd || values.empty()) return;
  SketchSend send(*this, wnd);
  const double xlo = std::min(p1.x, p2.x), ylo = std::min(p1.y, p2.y);
  const double W = AxisDistance(p1.x, p2.x), H = AxisDistance(p1.y, p2.y);
  const bool mirrored = mode == 2;
  const size_t n = values.size();

  fXZZVector copy;
  AssignXZZList(values, &copy);
  double xmin = HUGE_VAL, xmax = -HUGE_VAL, vmax = 0.0;
  for (fXZZ& e : copy) {
    e.zmin = -e.zmin;
    e.zmax = -e.zmax;
    if (std::isfinite(e.x)) {
      xmin = std::min(xmin, double(e.x));
      xmax = std::max(xmax, double(e.x));
    }
    for (float v : {e.zmin, e.zmax}) {
      if (std::isfinite(v)) vmax = std::max(vmax, std::fabs(double(v)));
    }
  }
  const double extent = xmin <= xmax ? AxisDistance(xmax, xmin) : 0.0;
  const bool spread = extent > 0.0 && std::isfinite(extent);
  const double sx = spread ? W / extent : 0.0;
  const double sy = vmax > 0.0 ? 0.5 * H / vmax : 0.0;
  if (mirrored) {
    ReverseXZZList(&copy);
    for (fXZZ& e : copy) e.x = static_cast<float>(xmin + xmax - e.x);
  }
  for (fXZZ& e : copy) {
    e.x = static_cast<float>(spread ? (e.x - xmin) * sx : W / 2);
    e.zmin = static_cast<float>(e.zmin * sy);
    e.zmax = static_cast<float>(e.zmax * sy);
  }

  std::vector<EnvelopeLabel> labels;
  for (float fXZZ::*curve : {&fXZZ::zmin, &fXZZ::zmax}) {
    XY previous{0.0, 0.0};
    for (size_t i : LabelledElements(values, curve)) {
      const fXZZ& e = copy[mirrored ? n - 1 - i : i];
      const XY position{e.x, e.*curve};
      CString text = FormatDouble(values[i].*curve, 2);
      if (AxisDistance(position.x, previous.x) < 0.05 * W && AxisDistance(position.y, previous.y) < 0.05 * H)
        text.Empty();
      labels.push_back({position, std::move(text)});
      previous = position;
    }
  }

  XYVector outline{XY{0.0, 0.0}};
  for (const fXZZ& e : copy) outline.push_back(XY{e.x, e.zmin});
  outline.push_back(XY{W, 0.0});
  for (auto e = copy.rbegin(); e != copy.rend(); ++e) outline.push_back(XY{e->x, e->zmax});
  XYVector axis{XY{0.0, 0.0}, XY{W, 0.0}};
  XYVector positions;
  for (const EnvelopeLabel& l : labels) positions.push_back(l.position);
  for (XYVector* points : {&outline, &axis, &positions}) {
    if (mirrored) TranslateXYVector(*points, -W, 0.0);
    RotateMoveXYVector(*points, angle, xlo, ylo + H / 2);
    if (mirrored) TranslateXYVector(*points, W, 0.0);
  }
  std::erase_if(outline, [](const XY& p) { return !Drawable({p.x, p.y}); });

  const SketchStyle kept = current_;
  SaveStyle();
  SetStyle(wnd, 0, 0, fillColour, 0);
  if (outline.size() <= static_cast<size_t>(plotvane::kMaxCount)) send.Polygon(outline);
  SetStyle(wnd, 0, 1, 0xFFFFFF, 3);
  send.Line(axis[0].x, axis[0].y, axis[1].x, axis[1].y);
  SetPen(wnd, 0, 0);
  const double textAngle = RadToDeg(angle);
  for (size_t i = 0; i < labels.size(); ++i) {
    const XY p = positions[i];
    wnd->SetTextBackground(0, 0);
    ApplyStyle2D(wnd);
    send.GraphText(p.x, p.y, textAngle, current_.textHeight, labels[i].text);
    wnd->SetTextBackground(0, 0);
    if (Drawable({p.x, p.y, current_.textHeight / 3})) DrawPointMark(wnd, p, current_.textHeight / 3, false, 0, "");
  }
  // The point marks saved their own style.
  RestoreKeptStyle2D(wnd, kept);
}
