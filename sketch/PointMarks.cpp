// Point marks in 2D and 3D with their coordinate texts, and the zigzag line.
#include <cmath>

#include "env/TextFunctions.h"
#include "geometry/EngineeringFunctions.h"
#include "geometry/PointListHelpers.h"
#include "platform/plotvane/CPlotvane2D.h"
#include "platform/plotvane/CPlotvane3D.h"
#include "sketch/SketchFree.h"
#include "sketch/SketchPainter.h"

namespace {

constexpr int kAxisRed = 0x4040C0;
constexpr int kAxisGreen = 0x40C040;
constexpr int kAxisBlue = 0xC04040;

// The coordinate text's font size: the mark size truncated, kept within a short.
short FontSizeOf(double size) {
  if (!(size > -32768.0)) return -32768;
  if (!(size < 32768.0)) return 32767;
  return static_cast<short>(size);
}

}  // namespace

void SketchPainter::DrawPointMark(CPlotvane2D* wnd, XY p, double size, bool withText, int colour,
                                  const CString& label) {
  if (!wnd) return;
  SaveStyle();
  wnd->SetPen(colour, current_.lineKind, current_.fillStyle, FALSE);
  wnd->DrawLine(p.x - size, p.y, p.x + size, p.y);
  wnd->DrawLine(p.x, p.y - size, p.x, p.y + size);
  if (withText) {
    const float height = current_.textHeight;
    current_.textHeight = static_cast<float>(0.25 * size);
    DrawText(wnd, p.x, p.y, "(" + FormatDouble(p.x, 2) + "," + FormatDouble(p.y, 2) + ") " + label, 0);
    current_.textHeight = height;
  }
  RestoreStyle2D(wnd);
  ApplyStyle2D(wnd);
}

void SketchPainter::DrawPointMarks(CPlotvane2D* wnd, XYVector points, double size, bool withText, int colour,
                                   const CString& label) {
  if (!wnd) return;
  for (const XY& p : points) DrawPointMark(wnd, p, size, withText, colour, label);
}

void SketchPainter::DrawPointMark3D(CPlotvane3D* wnd, XYZ p, double size, bool axisColours, bool withCoordinates,
                                    int colour, const CString& label) {
  if (!wnd) return;
  const double c = size;
  SaveStyle();
  const short fontSize = static_cast<short>(current_.fontSize);
  wnd->SetStyle(colour, current_.flag3D, current_.fontName, fontSize, current_.textHeight);
  const XYZ ends[3][2] = {{MakeXYZ(p.x - c, p.y, p.z), MakeXYZ(p.x + c, p.y, p.z)},
                          {MakeXYZ(p.x, p.y - c, p.z), MakeXYZ(p.x, p.y + c, p.z)},
                          {MakeXYZ(p.x, p.y, p.z - c), MakeXYZ(p.x, p.y, p.z + c)}};
  const int axisColour[3] = {kAxisRed, kAxisGreen, kAxisBlue};
  for (int i = 0; i < 3; ++i) {
    if (axisColours) wnd->SetStyle(axisColour[i], current_.flag3D, current_.fontName, fontSize, current_.textHeight);
    SketchDrawLine3D(wnd, ends[i][0], ends[i][1]);
  }
  if (withCoordinates) {
    wnd->SetStyle(0, current_.flag3D, "Arial", FontSizeOf(size), static_cast<float>(size / 3));
    SketchDrawText3D(wnd, p,
                     "(" + FormatDouble(p.x, 2) + "," + FormatDouble(p.y, 2) + "," + FormatDouble(p.z, 2) + ")");
  }
  if (!label.IsEmpty()) {
    wnd->SetStyle(0, current_.flag3D, "Arial", FontSizeOf(size), static_cast<float>(size / 3));
    SketchDrawText3D(wnd, p, label);
  }
  RestoreStyle3D(wnd);
  ApplyStyle3D(wnd);
}

void SketchPainter::DrawPointMarks3D(CPlotvane3D* wnd, XYZVector points, double size, bool axisColours,
                                     bool withCoordinates, int colour, const CString& label) {
  if (!wnd) return;
  for (const XYZ& p : points) DrawPointMark3D(wnd, p, size, axisColours, withCoordinates, colour, label);
}

void SketchPainter::DrawPointMark3DDefault(CPlotvane3D* wnd, XYZ p, const CString& label) {
  DrawPointMark3D(wnd, p, 5.0 * current_.textHeight, true, false, kAxisRed, label);
}

void BuildZigzag(XYVector* out, XY p1, XY p2, int count, double amplitude) {
  if (!out) return;
  const double step = Distance2D(p1.x, p1.y, p2.x, p2.y) / count;
  if (amplitude <= 0) amplitude = 2 * step;
  XYVector points{XY{0.0, 0.0}};
  for (int k = 1; k <= count; ++k)
    points.push_back(XY{(k % 2 == 0 ? 1 : -1) * amplitude / 2, (k - 0.5) * step});
  RotateMoveXYVector(points, SegmentAngle(p1.x, p1.y, p2.x, p2.y) - 1.5707963267948966, p1.x, p1.y);
  points.push_back(p2);
  out->insert(out->end(), points.begin(), points.end());
}
