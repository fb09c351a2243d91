// Records of the 2D element sketches of the painter (SketchElements2D*.cpp): the bars of the bar chart and the
// points of the wall-with-backfill section. The markers of the value scale are SketchScaleMark (SketchRecords.h).
#pragma once

#include <array>

#include "env/PointTypes.h"
#include "geometry/PointLists.h"
#include "platform/mfc/CString.h"
#include "sketch/SketchRecords.h"

struct SketchBar {
  int colour = 0;
  int kind = 0;  // kept for callers; the chart does not read it
  CString lowerText;
  double value = 0.0;
  CString upperText;
  CString secondLowerText;
};

// P0 foot of the back face, P1 its top, P2 top of the front face, P3 front face at the toe's height, P4 end of
// the toe, P5 below it, P6 far end of the soil, P7 above it at the upper level, P8 the terrain at P6.x, P9 the
// back face at the terrain level, P10 the back face at the upper level.
using SketchWallOutline = std::array<XY, 11>;
// Q0-Q1 the upper level's dimension, Q2-Q3 the terrain level's, Q4-Q5 the toe mark, Q6-Q7 the terrain angle's leg.
using SketchWallMarks = std::array<XY, 8>;
// R0-R1 the first surcharge band, R2-R3 the second.
using SketchWallBands = std::array<XY, 4>;

struct SketchWallGeometry {
  SketchWallOutline outline;
  SketchWallMarks marks;
  SketchWallBands bands;
  double diagramHeight = 0.0;
  // The drawing's extents before the text raises them: (Q2.x, 0) to (P5.x, R2.y + the diagram height).
  XYPair extents;
};

// The wall of height a and thickness t on its toe, the soil behind it up to the terrain level L1 (slope beta,
// radians) and the region up to the upper level L2. A back-face inclination b with |b| >= pi/2 is taken as 0.
// A terrain line that never reaches the far end of the soil (vertical) is taken as level there. A zero wall
// height keeps the back face's direction.
SketchWallGeometry SketchWallBackfillGeometry(double a, double L1, double L2, double b, double beta, double t);

// A level in centimetres as the wall sketches show it: metres with two decimals and " m".
CString SketchMetresText(double centimetres);
