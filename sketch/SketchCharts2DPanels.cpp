// Hooked panel pieces: coloured edge and centre lines, bars with hooked ends at the corners (short lines and
// parabolas) and rows of arrows in three horizontal bands. Band heights and the hook width that are 0 or not
// finite count as 0.001; a middle band without room (the two outer bands fill the height) gets no arrows; what
// still is not finite is left out (SketchSend).
#include <cmath>

#include "geometry/EngineeringFunctions.h"
#include "platform/plotvane/CPlotvane2D.h"
#include "sketch/SketchPainter.h"
#include "sketch/SketchSend.h"

namespace {

// The colours are the graph's integer colour codes, and kParabolaSteps is the number of segments
// each hook's curve is split into.
constexpr int kEdgeRed = 0x4040C0;
constexpr int kMiddleLine = 0xFF3787;
constexpr int kBorderGreen = 0x40C040;
constexpr int kParabolaSteps = 10;

// This keeps a band height or hook width from being 0 or NaN, so the hooks and arrows scaled by it
// stay finite. A negative value passes through unchanged.
double BandSize(double v) { return v == 0.0 || !std::isfinite(v) ? 0.001 : v; }

// Where the two variants differ: the inner edges and the arrows that stand at them.
struct PanelLayout {
  double left = 0.0, right = 0.0;  // inner edges (x1 + o, x2 - o)
  bool innerParts = false;         // hooks and arrows at the inner edges
  double middleLeft = 0.0, middleRight = 0.0, lowerRight = 0.0;  // x of the inner arrows
};

// Draws the parts both panel variants share for one rectangle and sends all of them through the
// one sender it builds. Each part leaves its pen set for the next, so callers set their pen right
// before the lines that need it.
class PanelPiece {
 public:
  PanelPiece(SketchPainter& painter, CPlotvane2D* wnd, double x1, double y1, double x2, double y2, double a,
             double b, double c)
      : painter_(painter), wnd_(wnd), send_(painter, wnd), x1_(x1), y1_(y1), x2_(x2), y2_(y2), a_(BandSize(a)),
        b_(BandSize(b)), c_(BandSize(c)), w_(AxisDistance(x1, x2)), h_(AxisDistance(y1, y2)) {}

  double W() const { return w_; }
  SketchSend& Send() { return send_; }

  void Pen(int colour, int kind) { painter_.SetPen(wnd_, colour, kind); }

  // Skipped for a negative or NaN arrow size e, which is what the span pairs pass when u is false.
  // It draws a level line at mid-height between the inner edges and a slanted one through the same
  // midpoint, rising 0.1 of the height on each side.
  void MiddleLines(const PanelLayout& l, double e) {
    if (!(e >= 0)) return;
    const double ym = y1_ + h_ / 2;
    Pen(kMiddleLine, 0);
    send_.Line(l.left, ym, l.right, ym);
    send_.Line(l.left, ym - 0.1 * h_, l.right, ym + 0.1 * h_);
  }

  void BorderLines() {
    send_.Line(x1_, y1_, x2_, y1_);
    send_.Line(x2_, y2_, x1_, y2_);
  }

  // Black hooks sit at opposite corners: at the outer left and inner right edges on the y1 side
  // with band b, and at the outer right and inner left edges on the y2 side with band a. Each hook
  // runs c off the edge, goes parallel to it for 3/7 of its band, then curves back to the edge at
  // the full band.
  void Hooks(const PanelLayout& l) {
    Pen(0, 0);
    const double a = a_, b = b_, c = c_;
    HookLines(x1_, y1_, -c, 3 * b / 7);
    Parabola(x1_ - c, y1_ + 3 * b / 7, x1_ - 6 * c / 7, y1_ + 4 * b / 7, x1_, y1_ + b);
    if (l.innerParts) {
      HookLines(l.left, y2_, c, -3 * a / 7);
      Parabola(l.left, y2_ - a, l.left + 6 * c / 7, y2_ - 4 * a / 7, l.left + c, y2_ - 3 * a / 7);
    }
    HookLines(x2_, y2_, c, -3 * a / 7);
    Parabola(x2_, y2_ - a, x2_ + 6 * c / 7, y2_ - 4 * a / 7, x2_ + c, y2_ - 3 * a / 7);
    if (l.innerParts) {
      HookLines(l.right, y1_, -c, 3 * b / 7);
      Parabola(l.right - c, y1_ + 3 * b / 7, l.right - 6 * c / 7, y1_ + 4 * b / 7, l.right, y1_ + b);
    }
  }

  // Three arrows of size d stand across band a at y2, six of size e in the middle band, and three
  // of size d across band b at y1. The outer columns stand 1 % of the width outside the rectangle.
  void Arrows(const PanelLayout& l, double d, double e) {
    painter_.SetFill(wnd_, 0, 0);
    const double a = a_, b = b_, W = w_;
    const double xL = x1_ - 0.01 * W, xR = x1_ + 1.01 * W;
    if (d > 0) {
      for (int i = 0; i < 3; ++i) {
        const double y = y2_ - i * a / 3;
        if (l.innerParts) send_.Arrow(l.left + 0.01 * W, y, l.left + 0.01 * W, y - 0.3 * a, d);
        send_.Arrow(xR, y - 0.3 * a, xR, y, d);
      }
    }
    // With h 7, a 1 and b 1, u is 5/6, so the middle arrows start at y2 - 1, y2 - 11/6 and so on.
    // Each is 0.9 u long, so neighbours keep a gap.
    const double u = (h_ - a - b) / 6;
    if (e > 0 && u > 0) {
      for (int j = 0; j < 6; ++j) {
        const double y = y2_ - a - j * u;
        send_.Arrow(xL, y, xL, y - 0.9 * u, e);
        if (l.innerParts) {
          send_.Arrow(l.middleLeft, y, l.middleLeft, y - 0.9 * u, e);
          send_.Arrow(l.middleRight, y - 0.9 * u, l.middleRight, y, e);
        }
        send_.Arrow(xR, y - 0.9 * u, xR, y, e);
      }
    }
    if (d > 0) {
      for (int i = 0; i < 3; ++i) {
        const double y = y1_ + i * b / 3;
        send_.Arrow(xL, y + 0.3 * b, xL, y, d);
        if (l.innerParts) send_.Arrow(l.lowerRight, y, l.lowerRight, y + 0.3 * b, d);
      }
    }
  }

 private:
  // From the corner along x by dx, then along y by dy.
  void HookLines(double x, double y, double dx, double dy) {
    send_.Line(x, y, x + dx, y);
    send_.Line(x + dx, y, x + dx, y + dy);
  }
  // SketchPainter::DrawParabola, segment by segment.
  void Parabola(double xa, double ya, double xb, double yb, double xc, double yc) {
    // If any of the three points is beyond the drawable range, the whole curve is left out rather
    // than sending part of it.
    if (!Drawable({xa, ya, xb, yb, xc, yc})) return;
    XYVector points;
    AppendParabolaPoints(XY{xa, ya}, XY{xb, yb}, XY{xc, yc}, kParabolaSteps, points);
    for (size_t i = 1; i < points.size(); ++i) send_.Line(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
  }

  SketchPainter& painter_;
  CPlotvane2D* wnd_;
  SketchSend send_;
  double x1_, y1_, x2_, y2_, a_, b_, c_, w_, h_;
};

}  // namespace

void SketchPainter::DrawHookedPanel(CPlotvane2D* wnd, double x1, double y1, double x2, double y2, double a,
                                    double b, double c, double d, double e, bool innerEdges) {
  if (!wnd) return;
  PanelPiece piece(*this, wnd, x1, y1, x2, y2, a, b, c);
  const double W = piece.W();
  // Inner edges stand 5 % of the width inside each outer edge, and the inner arrows 1 % further
  // in.
  const double o = innerEdges ? 0.05 * W : 0.0;
  PanelLayout l;
  l.left = x1 + o;
  l.right = x2 - o;
  l.innerParts = innerEdges;
  l.middleLeft = x1 + o + 0.01 * W;
  l.middleRight = x1 + W - o - 0.01 * W;
  l.lowerRight = l.middleRight;

  SketchSend& send = piece.Send();
  piece.Pen(kEdgeRed, 0);
  send.Line(x1, y1, x1, y2);
  send.Line(x2, y1, x2, y2);
  if (innerEdges) {
    send.Line(l.left, y1, l.left, y2);
    send.Line(l.right, y2, l.right, y1);
  }
  piece.MiddleLines(l, e);
  // The pen is set after MiddleLines, which leaves its own pen, so both the centre lines and the
  // border lines drawn next are green of kind 3.
  piece.Pen(kBorderGreen, 3);
  if (innerEdges) {
    send.Line(x1 + W / 2, y1, x1 + W / 2, y2);
  } else {
    send.Line(x1 + W / 2 - 0.02 * W, y1, x1 + W / 2 - 0.02 * W, y2);
    send.Line(x1 + W / 2 + 0.02 * W, y1, x1 + W / 2 + 0.02 * W, y2);
  }
  piece.BorderLines();
  piece.Hooks(l);
  piece.Arrows(l, d, e);
}

void SketchPainter::DrawHookedPanelOffset(CPlotvane2D* wnd, double x1, double y1, double x2, double y2, double a,
                                          double b, double c, double d, double e, double inset) {
  if (!wnd) return;
  PanelPiece piece(*this, wnd, x1, y1, x2, y2, a, b, c);
  const double W = piece.W();
  const double v = inset;
  const double i = 0.05 * W + v;
  PanelLayout l;
  l.left = x1 + i;
  l.right = x2 - i;
  // Inner hooks and arrows are drawn only for an inset below 0.001, so a NaN inset draws none.
  // With v 0.2 and W 10 the inner edges stand 0.7 inside the outer ones.
  l.innerParts = v < 0.001;
  l.middleLeft = x1 + 0.06 * W;
  l.middleRight = x1 + 0.94 * W;
  l.lowerRight = x1 + W - i - 0.01 * W;

  SketchSend& send = piece.Send();
  piece.Pen(kEdgeRed, 0);
  send.Line(x1, y1, x1, y2);
  send.Line(x2, y1, x2, y2);
  // With a positive inset, the inner edges are red of kind 3. The lines at the inset are drawn red
  // of kind 0 and then drawn again in green of kind 3.
  if (v > 0) piece.Pen(kEdgeRed, 3);
  send.Line(l.left, y1, l.left, y2);
  send.Line(l.right, y2, l.right, y1);
  if (v > 0) {
    piece.Pen(kEdgeRed, 0);
    send.Line(x1 + v, y1, x1 + v, y2);
    send.Line(x2 - v, y2, x2 - v, y1);
  }
  piece.MiddleLines(l, e);
  piece.Pen(kBorderGreen, 3);
  if (v > 0) {
    send.Line(x1 + v, y1, x1 + v, y2);
    send.Line(x2 - v, y1, x2 - v, y2);
  }
  piece.BorderLines();
  piece.Hooks(l);
  piece.Arrows(l, d, e);
}
