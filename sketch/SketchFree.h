// Sketch operations on a graph without a painter. A null graph draws nothing and returns 0 or a zero point;
// graph errors pass through as in SketchPainter.h.
#pragma once

#include <cstdint>

#include "env/PointTypes.h"
#include "geometry/PointLists.h"
#include "platform/mfc/CString.h"
#include "platform/win/windef.h"

class CPlotvane2D;
class CPlotvane3D;

// ---- Windows ------------------------------------------------------------------------------------------------
void SketchClear2D(CPlotvane2D* wnd);
void SketchClear3D(CPlotvane3D* wnd);
void SketchRedraw(CPlotvane2D* wnd);
// ZoomToFit, then automatic extents (SetWorld with zeros).
void SketchFitAll(CPlotvane2D* wnd);
// -1: the 3D background display colour, white.
void SketchSetBackground3D(CPlotvane3D* wnd, int colour);
void SketchSetView3D(CPlotvane3D* wnd, BOOL a, BOOL b, BOOL c);
// A one-line message in an otherwise empty 2D graph.
void SketchShowMessage(CPlotvane2D* wnd, LPCTSTR text);
// The graph's world window as it is, without any fit.
XY SketchGetWorldMin(CPlotvane2D* wnd);
XY SketchGetWorldMax(CPlotvane2D* wnd);
// Text height of percent per cent of the window fitted to (0, 0)-(width, height); clears the graph.
double SketchTextHeightForWindow(CPlotvane2D* wnd, double width, double height, double percent);

// ---- 2D lines and the brick pattern -------------------------------------------------------------------------
void SketchDrawLine(CPlotvane2D* wnd, double x1, double y1, double x2, double y2);
// Open polyline; fewer than two points draw nothing.
void SketchDrawPolyline(CPlotvane2D* wnd, XYVector points);
// The bricks of the box in rows of the given height, alternately offset by half a brick, with the gap between
// them; each cell as its two corners. Empty for a height or length of zero, negative or not finite.
XYPairVector BrickPatternCells(double x1, double y1, double x2, double y2, double height, double length,
                               double gap);

// ---- 3D lines, texts and solids -----------------------------------------------------------------------------
void SketchDrawLine3D(CPlotvane3D* wnd, XYZ p1, XYZ p2);
void SketchDrawText3D(CPlotvane3D* wnd, XYZ point, const char* text);
void SketchDrawAxisCross3D(CPlotvane3D* wnd, XYZ origin, XYZ lengths, bool labels);
void SketchSetAxisTitles3D(CPlotvane3D* wnd, BOOL show, LPCTSTR x, LPCTSTR y, LPCTSTR z);
void SketchAddSolid3D(CPlotvane3D* wnd, int32_t handle1, int32_t handle2, XYZ p1, XYZ p2);
// handle2 -1: handle1 twice.
void SketchAddSolidCopy3D(CPlotvane3D* wnd, XYZ p1, XYZ p2, int32_t handle1, int32_t handle2);

// ---- 3D grids, lattices, face and brick cells -----------------------------------------------------------------
// n + 1 lines from P1-P2 to P4-P3 and n + 1 from P1-P4 to P2-P3; n = 0: the lines P1-P4 and P1-P2; n < 0: none;
// n above 4,096 draws 4,096.
void SketchDrawGrid3D(CPlotvane3D* wnd, XYZ p1, XYZ p2, XYZ p3, XYZ p4, int n);
// n + 1 lines along each axis over the box from P of the given size; n = 0: the three axis lines; n < 0: none;
// n above 4,096 draws 4,096.
void SketchDrawLattice3D(CPlotvane3D* wnd, XYZ corner, XYZ size, int n);
// The face symbol of seven filled circles at (x, y).
void SketchDrawFace(CPlotvane2D* wnd, double x, double y, double size, bool clearFirst, bool fitAfterwards);
// Cuts brick cells (lower-left, upper-right) at the opening (x3, y3)-(x4, y4): cells with both corners inside
// are dropped, cells with a corner inside are shortened, and a cell with exactly one corner inside gives the
// cut-off part beside the opening as an extra cell at the end.
void CutBrickCells(XYPairVector* cells, XY p3, XY p4);

// ---- 3D load symbols (LoadSymbols.cpp) ----------------------------------------------------------------------
void SketchDrawLineLoad3D(CPlotvane3D* wnd, XYZ p1, XYZ p2, double maximum, double length, double v1, double v2,
                          XYZ direction, const CString& text1, const CString& text2, double percent);
// maximum is not used: the value only switches the symbol on.
void SketchDrawPointLoad3D(CPlotvane3D* wnd, XYZ p, double maximum, double length, double value, XYZ direction,
                           const CString& label, double percent);

// ---- Moment diagram (SketchCharts2DMoment.cpp) ----------------------------------------------------------------
// The moment diagram of a single-span beam in the box (p1)-(p2), supports at p1.x and p2.x: a parabola whose
// extreme reaches the far side at xM (metres from the left support of a span in metres, kept within the
// span), the text of maxM (kNm) and a dimension to xM. size: text height, arrow head and offset unit. Fill
// colour 0: no fill. A span or box width that cannot scale xM draws the frame, supports and maximum text only.
void SketchDrawMomentDiagram(CPlotvane2D* wnd, XY p1, XY p2, double span, double xM, double maxM, bool grid,
                             int fillColour, const CString& leftLabel, const CString& rightLabel, double size,
                             bool endArrows);

// ---- Zigzag ---------------------------------------------------------------------------------------------------
// Appends p1, count alternating vertices (the first on the left of the travel direction) and p2 to *out.
// Amplitude 0 or less: twice the step.
void BuildZigzag(XYVector* out, XY p1, XY p2, int count, double amplitude);
