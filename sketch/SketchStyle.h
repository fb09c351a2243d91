// One drawing style of the sketch painter: pen, fill, font and the colours of dimensions, forces and line
// loads. A plain record copied by value; colours are 0x00BBGGRR values kept as 32-bit ints (no narrowing).
#pragma once

#include "platform/mfc/CString.h"
#include "platform/win/windef.h"

struct SketchStyle {
  int penFlag = 1;        // last argument of the 2D SetPen
  BYTE flag3D = 1;        // second argument of the 3D SetStyle
  BYTE solidFlag = 1;     // solids: full circle point count and positive outline handles when set
  int lineColor = 0;
  int lineKind = 0;
  int fillColor = 0;
  int fillStyle = 3;      // 3: no fill; the filled primitives then skip their fill pass
  CString fontName = "Arial";
  float textHeight = 1.0f;
  int fontSize = 16;      // passed to the graphs as short
  double arrowLength = 0.0;  // force arrows; 0 or less: the text height
  int dimensionColor = 0xC04040;
  int forceColor = 0x4040C0;
  int lineLoadColor = 0xC04040;

  void SetDefaults();
  // Copies every field of the source and returns a copy of the result.
  SketchStyle CopyFrom(const SketchStyle& source);
};
