// Arbitrary bytes as a run of the painter's 2D sketches on one 2D graph: the charts (hooked panels, moment
// diagram, value bars, pressure trapezoid, silhouettes, envelope) and the element sketches (value scale, bar
// chart, rotated shapes, sections, walls, panels, panel pairs), with numbers of every kind (NaN, infinities,
// huge, tiny, negative and zero sizes), any counts and codes and lists of any length the input affords. A sketch
// must not throw: the graph throws for a number that is not finite, so any escaping error is a finding. It must
// not hang (libFuzzer's timeout) and must leave the style's text height finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/plotvane/CPlotvane2D.h"
#include "platform/plotvane/Plotvane.h"
#include "sketch/SketchCharts2D.h"
#include "sketch/SketchElements2D.h"
#include "sketch/SketchFree.h"
#include "sketch/SketchPainter.h"
#include "sketch/SketchRecords.h"

namespace {

// The input read front to back; past its end every read gives 0.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Done() const { return at_ >= size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  bool Bool() { return Byte() & 1; }
  // Mostly small world values; now and then the edges of double and float.
  double Number() {
    const uint8_t kind = Byte();
    const double sign = (kind & 0x80) ? -1.0 : 1.0;
    switch (kind % 16) {
      case 0: return std::numeric_limits<double>::quiet_NaN();
      case 1: return sign * std::numeric_limits<double>::infinity();
      case 2: return sign * 1e300;
      case 3: return sign * 3.4e38;
      case 4: return sign * 1e-300;
      case 5: return 0.0;
      case 6: {
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits = (bits << 8) | Byte();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
      }
      default: return (int(Byte()) - 128) / 4.0;
    }
  }
  float Float() { return static_cast<float>(Number()); }
  // Codes and counts: small ones mostly, sometimes the int extremes or any 32 bits.
  int Int() {
    const uint8_t kind = Byte();
    switch (kind % 8) {
      case 0: return std::numeric_limits<int>::min();
      case 1: return std::numeric_limits<int>::max();
      case 2: {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | Byte();
        return static_cast<int>(v);
      }
      default: return int(Byte()) - 16;
    }
  }
  size_t Count(size_t most) { return Byte() % (most + 1); }
  CString Text() {
    CString t;
    for (size_t n = Byte() % 12; n > 0 && !Done(); --n) t += static_cast<char>(Byte());
    return t;
  }
  XY Point() {
    const double x = Number();
    return XY{x, Number()};
  }
  std::vector<double> Doubles(size_t most) {
    std::vector<double> v(Count(most));
    for (double& d : v) d = Number();
    return v;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

void Charts(SketchPainter& p, CPlotvane2D* g, Bytes& in, int op) {
  switch (op) {
    case 0:
    case 1: {
      const double x1 = in.Number(), y1 = in.Number(), x2 = in.Number(), y2 = in.Number();
      const double a = in.Number(), b = in.Number(), c = in.Number(), d = in.Number(), e = in.Number();
      if (op == 0) {
        p.DrawHookedPanel(g, x1, y1, x2, y2, a, b, c, d, e, in.Bool());
      } else {
        p.DrawHookedPanelOffset(g, x1, y1, x2, y2, a, b, c, d, e, in.Number());
      }
      break;
    }
    case 2: {
      const XY p1 = in.Point(), p2 = in.Point();
      const double span = in.Number(), xM = in.Number(), maxM = in.Number(), size = in.Number();
      const bool grid = in.Bool(), arrows = in.Bool();
      SketchDrawMomentDiagram(g, p1, p2, span, xM, maxM, grid, in.Int(), in.Text(), in.Text(), size, arrows);
      break;
    }
    case 3: {
      const XY p1 = in.Point(), p2 = in.Point();
      const double r = in.Number(), l1 = in.Number(), l2 = in.Number(), width = in.Number(), gap = in.Number();
      std::vector<SketchValueLabel> items;
      for (size_t n = in.Count(64); n > 0; --n) {
        const int c1 = in.Int(), c2 = in.Int(), c3 = in.Int();
        const CString text = in.Text();
        const double v = in.Number();
        items.emplace_back(c1, c2, c3, text, v, in.Text());
      }
      const CString t1 = in.Text(), t2 = in.Text();
      p.DrawValueBars(g, p1, p2, r, l1, l2, items, t1, t2, in.Bool() ? -1.0 : width, gap);
      break;
    }
    case 4: {
      const XY p1 = in.Point(), p2 = in.Point();
      const double v1 = in.Number(), v2 = in.Number(), a = in.Number(), b = in.Number();
      p.DrawPressureTrapezoid(g, p1, p2, v1, v2, a, b, in.Number());
      break;
    }
    case 5: {
      const XY p1 = in.Point(), p2 = in.Point();
      std::vector<SketchSilhouetteItem> items(in.Count(16));
      for (SketchSilhouetteItem& item : items) {
        item.group = in.Int();
        item.label = in.Text();
        item.values = in.Doubles(16);
        item.shift = in.Number();
        item.reference = in.Number();
        item.width = in.Number();
        item.offset = in.Number();
      }
      double levels[4];
      for (double& l : levels) l = in.Number();
      const double r = in.Number();
      p.DrawSilhouetteColumns(g, p1, p2, items, in.Bool() ? levels : nullptr, in.Number(), in.Number(), r);
      break;
    }
    case 6: {
      const XY p1 = in.Point(), p2 = in.Point();
      const double angle = in.Number();
      fXZZVector values(in.Count(255));
      for (fXZZ& v : values) {
        v.x = in.Float();
        v.zmin = in.Float();
        v.zmax = in.Float();
      }
      const int mode = in.Int();
      p.DrawEnvelopeDiagram(g, p1, p2, angle, values, mode, in.Int());
      break;
    }
  }
}

void Elements(SketchPainter& p, CPlotvane2D* g, Bytes& in, int op) {
  switch (op) {
    case 0: {
      const XY p1 = in.Point(), p2 = in.Point();
      const int orientation = in.Int();
      const double r = in.Number(), value = in.Number();
      std::vector<SketchScaleMark> marks;
      for (size_t n = in.Count(8); n > 0; --n) {
        const int colour = in.Int();
        const CString name = in.Text();
        marks.emplace_back(colour, name, in.Number());
      }
      const CString c1 = in.Text(), c2 = in.Text();
      p.DrawValueScale(g, p1, p2, orientation, r, value, marks, c1, c2);
      break;
    }
    case 1: {
      const XY p1 = in.Point(), p2 = in.Point();
      const double r = in.Number(), maximum = in.Number(), width = in.Number(), gap = in.Number();
      std::vector<SketchBar> bars(in.Count(16));
      for (SketchBar& b : bars) {
        b.colour = in.Int();
        b.lowerText = in.Text();
        b.value = in.Number();
        b.upperText = in.Text();
        b.secondLowerText = in.Text();
      }
      const CString title = in.Text(), caption = in.Text();
      const bool f1 = in.Bool(), f2 = in.Bool();
      p.DrawBarChart(g, p1, p2, r, maximum, bars, title, caption, width, gap, f1, f2);
      break;
    }
    case 2: {
      const XY c = in.Point();
      const double angle = in.Number(), w = in.Number(), l = in.Number();
      const bool marks = in.Bool();
      const double offset = in.Number();
      const CString t1 = in.Text(), t2 = in.Text(), t3 = in.Text();
      const int c1 = in.Int(), c2 = in.Int(), c3 = in.Int();
      p.DrawRotatedRectDimensioned(g, c, angle, w, l, marks, offset, t1, c1, t2, c2, t3, c3);
      break;
    }
    case 3: {
      const XY c = in.Point();
      const double angle = in.Number(), w = in.Number();
      p.DrawRotatedRect(g, c, angle, w, in.Number());
      break;
    }
    case 4: {
      const XY p1 = in.Point(), p2 = in.Point();
      const double w = in.Number();
      p.DrawSteppedFoot(g, p1, p2, w, in.Number());
      break;
    }
    case 5: {
      const XY c = in.Point(), s = in.Point();
      const double sweep = in.Number(), head = in.Number();
      p.DrawCurvedArrow(g, c, s, sweep, head, in.Int());
      break;
    }
    case 6: {
      const XY p1 = in.Point(), p2 = in.Point();
      const double a = in.Number(), b = in.Number();
      p.DrawBeamSection(g, p1, p2, a, b, in.Number());
      break;
    }
    case 7: {
      const XY p1 = in.Point(), p2 = in.Point();
      const double d = in.Number();
      const int alignment = in.Int();
      p.DrawRoundSection(g, p1, p2, d, alignment, in.Int());
      break;
    }
    case 8: {
      const XY p1 = in.Point(), p2 = in.Point();
      const double w = in.Number(), h = in.Number();
      const int alignment = in.Int();
      p.DrawRectSection(g, p1, p2, w, h, alignment, in.Int());
      break;
    }
    case 9: {
      const XY p1 = in.Point(), p2 = in.Point();
      const double b1 = in.Number(), h1 = in.Number(), b2 = in.Number(), h2 = in.Number();
      const int kind = in.Int(), count = in.Int(), perColumn = in.Int();
      const double spacing = in.Number(), diameter = in.Number();
      p.DrawStepSection(g, p1, p2, b1, h1, b2, h2, kind, count, perColumn, spacing, diameter, in.Number());
      break;
    }
    case 10: {
      const XY c = in.Point();
      const int kind = in.Int();
      p.DrawDotGroup(g, c, kind, in.Number());
      break;
    }
    case 11: {
      const XY c = in.Point();
      p.DrawPinSymbol(g, c, in.Number());
      break;
    }
    case 12: {
      double v[8];
      for (double& d : v) d = in.Number();
      int colours[7];
      for (int& c : colours) c = in.Int();
      const bool dims = in.Bool(), surcharges = in.Bool();
      p.DrawWallBackfill(g, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], colours[0], colours[1], colours[2],
                         colours[3], colours[4], colours[5], dims, surcharges, in.Number());
      break;
    }
    case 13: {
      const XY p1 = in.Point(), p2 = in.Point();
      const double f = in.Number(), c = in.Number(), H = in.Number(), h = in.Number();
      const CString t1 = in.Text();
      p.DrawSlopedBlock(g, p1, p2, f, c, H, h, t1, in.Text());
      break;
    }
    case 14: {
      const XY p1 = in.Point(), p2 = in.Point();
      p.DrawFrameBox(g, p1, p2, in.Int());
      break;
    }
    case 15: {
      const int shape = in.Int(), colour = in.Int();
      double v[7];
      for (double& d : v) d = in.Number();
      XYVector profile(in.Count(32));
      for (XY& q : profile) q = in.Point();
      p.DrawObliqueBox(g, shape, colour, v[0], v[1], v[2], v[3], v[4], v[5], v[6], profile);
      break;
    }
    case 16: {
      const int side = in.Int(), colour = in.Int();
      const double x = in.Number(), y = in.Number();
      const std::vector<double> offsets = in.Doubles(16);
      double v[5];
      for (double& d : v) d = in.Number();
      p.DrawBoltRow(g, side, colour, x, y, offsets, v[0], v[1], v[2], v[3], v[4]);
      break;
    }
    case 17:
    case 18: {
      double v[11];
      for (double& d : v) d = in.Number();
      const bool outer = in.Bool(), middle = in.Bool();
      if (op == 17) {
        p.DrawSpanPair(g, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], in.Number(), outer,
                       middle);
      } else {
        const double r = in.Number();
        p.DrawSpanPairOffset(g, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], r, outer, middle,
                             in.Number());
      }
      break;
    }
  }
}

// The caller's part: pens, fills and finite text sizes in between the sketches.
void Style(SketchPainter& p, CPlotvane2D* g, Bytes& in) {
  const int colour = in.Int(), kind = in.Int() % 8, fill = in.Int();
  p.SetStyle(g, colour, kind, fill, in.Int() % 8);
  const float height = in.Float();
  if (std::isfinite(height)) p.SetTextSize(g, height, 16);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes in(data, size);
  CPlotvane2D graph;
  SketchPainter painter;
  for (int steps = 0; steps < 16 && !in.Done(); ++steps) {
    const uint8_t op = in.Byte();
    try {
      switch (op % 3) {
        case 0: Charts(painter, &graph, in, (op / 3) % 7); break;
        case 1: Elements(painter, &graph, in, (op / 3) % 19); break;
        default: Style(painter, &graph, in); break;
      }
    } catch (const plotvane::Error& e) {
      std::fprintf(stderr, "sketch %d (group %d) threw: %s\n", (op / 3), op % 3, e.what());
      FUZZ_CHECK(!"a sketch let a graph error escape");
    }
    FUZZ_CHECK(std::isfinite(painter.Style().textHeight));
  }
  return 0;
}
