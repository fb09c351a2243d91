// The sketch painter: the drawing object every sketch uses to draw into the 2D graph (CPlotvane2D) and the 3D
// graph (CPlotvane3D). It owns the current and the saved drawing style and the 2D outlines it registered in a
// 3D graph; it never remembers a graph. Every operation takes the graph first and, when that graph is null,
// draws nothing and returns 0, a zero point or a zero width (setters still store into the style).
//
// Errors of the graphs pass through unchanged: a graph whose window is gone, a count beyond 32,767 and
// non-finite coordinates throw plotvane::Error, and nothing of that call is drawn. RegisterOutline3D with an
// empty outline throws plotvane::Error (InvalidArgument) before the graph is called.
//
// Coordinates and lengths are world units; angles are radians unless a name or argument says degrees.
// Colours are 0x00BBGGRR ints. The load-symbol members are defined in LoadSymbols.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "env/PointTypes.h"
#include "geometry/PointLists.h"
#include "platform/mfc/CString.h"
#include "platform/win/windef.h"
#include "sketch/SketchStyle.h"

class CPlotvane2D;
class CPlotvane3D;
class CTebPunkt;
class CTebPolygon;
class CTebVieleck;
class CTebEbene;
class CTebGerade;

// A 2D outline registered in a 3D graph, with the handle the graph returned.
struct SketchOutline {
  int32_t handle = 0;
  XYVector points;
};

// The graph a style setter applies the style to: a 2D or a 3D graph, or none.
class SketchGraph {
 public:
  SketchGraph(std::nullptr_t) {}
  SketchGraph(CPlotvane2D* wnd) : wnd2D_(wnd) {}
  SketchGraph(CPlotvane3D* wnd) : wnd3D_(wnd) {}

  CPlotvane2D* Graph2D() const { return wnd2D_; }
  CPlotvane3D* Graph3D() const { return wnd3D_; }

 private:
  CPlotvane2D* wnd2D_ = nullptr;
  CPlotvane3D* wnd3D_ = nullptr;
};

struct SketchValueLabel;
struct SketchSilhouetteItem;

class SketchPainter {
 public:
  SketchPainter();

  SketchStyle& Style() { return current_; }
  const SketchStyle& Style() const { return current_; }
  const SketchStyle& SavedStyle() const { return saved_; }
  const std::vector<SketchOutline>& Outlines() const { return outlines_; }

  // ---- Styles -------------------------------------------------------------------------------------------
  // SetPen (line colour, line kind, fill style, pen flag) of the current style.
  void ApplyStyle2D(CPlotvane2D* wnd);
  // SetStyle (line colour, 3D flag, font name, font size, text height) of the current style.
  void ApplyStyle3D(CPlotvane3D* wnd);
  void SaveStyle();
  void RestoreStyle2D(CPlotvane2D* wnd);
  void RestoreStyle3D(CPlotvane3D* wnd);

  // Setters store into the current style, then apply the whole style to a non-null graph (2D or 3D).
  void SetLineColor(SketchGraph wnd, int colour, bool alsoFill);
  void SetPen(SketchGraph wnd, int colour, int lineKind);
  void SetLineKind(SketchGraph wnd, int lineKind);
  void SetFillColor(SketchGraph wnd, int colour);
  void SetFillStyle(SketchGraph wnd, int fillStyle);
  void SetFill(SketchGraph wnd, int fillColour, int fillStyle);
  void SetStyle(SketchGraph wnd, int lineColour, int lineKind, int fillColour, int fillStyle);
  void SetFontName(SketchGraph wnd, LPCTSTR fontName);
  void SetFont(SketchGraph wnd, LPCTSTR fontName, float textHeight);
  void SetTextSize(SketchGraph wnd, float textHeight, short fontSize);
  void SetPenFlag(CPlotvane2D* wnd, int flag);
  void SetStyleFlag3D(CPlotvane3D* wnd, BYTE flag);
  void SetSolidFlag3D(CPlotvane3D* wnd, BYTE flag);

  // Non-zero colour: text background (colour, 2) and the pen (0xC04040, 0, 3, TRUE); 0: background off and
  // the style applied. The style itself does not change.
  void SetHighlight(CPlotvane2D* wnd, int colour);

  // ---- Window set-up and world coordinates ------------------------------------------------------------
  // Prepares the graph for a drawing of the extents (x1, y1)-(x2, y2) and returns percent per cent of the
  // fitted window's height (also into *height when given). Leaves the style's pen white, line kind 4.
  double InitWindow(CPlotvane2D* wnd, double x1, double y1, double x2, double y2, double percent,
                    double* height, bool applyTextHeight, bool clear);
  void DrawExtentsLine(CPlotvane2D* wnd, double x1, double y1, double x2, double y2, int colour);
  // fontSize -1: the style's font size.
  void ShowTitle(CPlotvane2D* wnd, LPCTSTR text, short position, bool zoom, int fontSize = -1);
  // The world window grown to the client's aspect; with corner marks, two invisible points at its corners
  // make the graph's automatic extents equal to it. A client of zero height leaves the window as it is.
  void FitWorldToClient(CPlotvane2D* wnd, XY* min, XY* max, bool markCorners);
  XY GetWorldMin(CPlotvane2D* wnd);
  XY GetWorldMax(CPlotvane2D* wnd);
  double GetWorldWidth(CPlotvane2D* wnd);
  double GetWorldHeight(CPlotvane2D* wnd);

  // ---- Text measures ------------------------------------------------------------------------------------
  // height -1: the style's text height.
  double GetTextWidth(CPlotvane2D* wnd, LPCTSTR text, float height = -1.0f);
  double GetTextWidthOr(CPlotvane2D* wnd, LPCTSTR text, float height = -1.0f);
  double GetTextWidthAt(CPlotvane2D* wnd, LPCTSTR text);

  // ---- 3D outlines --------------------------------------------------------------------------------------
  int32_t RegisterOutline3D(CPlotvane3D* wnd, XYVector points);

  // ---- 2D primitives ------------------------------------------------------------------------------------
  void DrawParabola(CPlotvane2D* wnd, double x1, double y1, double x2, double y2, double x3, double y3, int n);
  // Fill pass then outline pass; leaves the graph's pen at fill style 3. Any length the graph takes.
  void DrawFilledPolygon(CPlotvane2D* wnd, XYVector points);
  void DrawFilledRectangle(CPlotvane2D* wnd, double x1, double y1, double x2, double y2);
  void DrawFilledCircle(CPlotvane2D* wnd, double cx, double cy, double diameter);
  void DrawCircle(CPlotvane2D* wnd, double cx, double cy, double diameter);
  void DrawArrow(CPlotvane2D* wnd, double x1, double y1, double x2, double y2, double headLength,
                 int backgroundColour = 0);
  void DrawArrowHead(CPlotvane2D* wnd, XY tip, double angleDegrees, double headLength, double headWidth);
  void DrawArrowHeadEq(CPlotvane2D* wnd, XY tip, double angleDegrees, double size);
  // kind 0 draws nothing; 1 anchor 0, 2 anchor -1, others anchor 1.
  void DrawForce(CPlotvane2D* wnd, double x, double y, int kind, double angleDegrees, const CString& label);
  // Empty text: the angle in degrees, absolute, two decimals.
  void DrawAngleArc(CPlotvane2D* wnd, double x1, double y1, double x2, double y2, double angle,
                    const char* text = "", int backgroundColour = 0);
  void DrawDimension(CPlotvane2D* wnd, double x1, double y1, double x2, double y2, double e, double f,
                     const char* text, int backgroundColour = 0, double markSize = 0.0, int option = 0);
  void DrawDimensionAuto(CPlotvane2D* wnd, double x1, double y1, double x2, double y2, const char* text,
                         int backgroundColour = 0, double markSize = 0.0, int option = 0);
  // Flags: x origin 1 left, 2 right, 0x20 middle; y origin 8 bottom, 4 top, 0x10 middle.
  void DrawAxisSymbol(CPlotvane2D* wnd, unsigned flags, bool xLeftwards, const char* xLabel, bool yUpwards,
                      const char* yLabel, int percent);
  void DrawText(CPlotvane2D* wnd, double x, double y, const CString& text, int backgroundColour = 0);
  void DrawTextAngle(CPlotvane2D* wnd, double angleDegrees, double x, double y, const CString& text,
                     int backgroundColour = 0);
  // Flag 2 right-aligned, 0x20 centred (both: one and a half widths to the left).
  void DrawAlignedText(CPlotvane2D* wnd, double x, double y, int flags, const CString& text,
                       int backgroundColour = 0);
  // Brick length 0 or less: twice the brick height.
  void DrawBrickPattern(CPlotvane2D* wnd, double x1, double y1, double x2, double y2, int brickColour,
                        int mortarColour, int borderColour, double brickHeight, double brickLength);

  // ---- 3D primitives (the 3D style is the caller's) -----------------------------------------------------
  void DrawPolygon3D(CPlotvane3D* wnd, XYZVector points, bool asLines);
  void DrawPlanePolygons3D(CPlotvane3D* wnd, XYZVectorVector polygons);
  void DrawTebPolygon3D(CPlotvane3D* wnd, const CTebPolygon& polygon);
  void DrawTebVieleck3D(CPlotvane3D* wnd, const CTebVieleck& vieleck);
  void DrawLabel3D(CPlotvane3D* wnd, const CTebPunkt& point);
  void DrawOutlineSolid3D(CPlotvane3D* wnd, XYVector outline, XYZ p1, XYZ p2);
  void DrawPrism3D(CPlotvane3D* wnd, XYVector outline, double z1, double z2);
  void DrawPrismXY3D(CPlotvane3D* wnd, XYVector outline, double z1, double z2);
  void DrawSquarePrism3D(CPlotvane3D* wnd, double x, double y, double z1, double z2, double side, bool draw);
  // Fewer than 3 circle points (after halving for the solid flag off) or a zero diameter: nothing; more than the
  // graph takes (32,767) draw that many.
  void DrawCylinder3D(CPlotvane3D* wnd, XYZ p1, XYZ p2, float diameter, int points);
  void DrawFrustum3D(CPlotvane3D* wnd, XYZ p1, XYZ p2, float diameter1, float diameter2, int points);
  void DrawPyramid3D(CPlotvane3D* wnd, XYZ apex, double side);
  // Replaces *triangles with closed four-point triangles and returns their number.
  int TriangulatePolygon3D(CPlotvane3D* wnd, XYZVector polygon, XYZVectorVector* triangles);
  int Triangulate3D(CPlotvane3D* wnd, XYZVectorVector polygons, XYZVectorVector* triangles);

  // ---- Point marks --------------------------------------------------------------------------------------
  void DrawPointMark(CPlotvane2D* wnd, XY p, double size, bool withText, int colour, const CString& label);
  void DrawPointMarks(CPlotvane2D* wnd, XYVector points, double size, bool withText, int colour,
                      const CString& label);
  void DrawPointMark3D(CPlotvane3D* wnd, XYZ p, double size, bool axisColours, bool withCoordinates, int colour,
                       const CString& label);
  void DrawPointMarks3D(CPlotvane3D* wnd, XYZVector points, double size, bool axisColours,
                        bool withCoordinates, int colour, const CString& label);
  void DrawPointMark3DDefault(CPlotvane3D* wnd, XYZ p, const CString& label);

  // ---- Load symbols (LoadSymbols.cpp) -------------------------------------------------------------------
  void DrawLineLoad(CPlotvane2D* wnd, XY p1, XY p2, double maximum, double length, double v1, double v2,
                    double angleDegrees, int backgroundColour, const CString& text1, const CString& text2,
                    double percent);
  void DrawLineLoadDiagram(CPlotvane2D* wnd, XY p1, XY p2, double maximum, double length, double v1, double v2,
                           double tilt, int backgroundColour, const CString& text1, const CString& text2,
                           double percent);
  void DrawPointLoad(CPlotvane2D* wnd, XY p, double maximum, double length, double value, double angleDegrees,
                     int backgroundColour, const CString& label, double percent, bool doubleSymbol,
                     int alignmentFlags);
  void DrawPointLoadArrow(CPlotvane2D* wnd, XY p, double maximum, double length, double value, double angle,
                          int backgroundColour, const CString& label, double percent);
  void DrawForceSymbols(CPlotvane2D* wnd, XY p, double arrowLength, double headLength, double textHeight,
                        bool labels, bool hFromLeft, bool pFromAbove, bool mAtRight, bool hFromRight,
                        bool pFromBelow, bool mAtLeft);

  // ---- 3D element sketches (Sketch3DElements.cpp) -------------------------------------------------------
  // Box on the footprint w x d turned by angle about (P2.x, P2.z), between the heights of P1 and P2; each
  // non-zero value draws its dimension (width, height, depth) c away from the box.
  void DrawBox3DDimensioned(CPlotvane3D* wnd, XYZ p1, XYZ p2, double angle, double width, double depth,
                            double offset, double value1, const CString& text1, double value2,
                            const CString& text2, double value3, const CString& text3);
  // Sets the style's line colour to its dimension colour and line kind 0 (they stay) and draws the 3D
  // dimension P1-P2. Points that are not finite as floats draw nothing.
  void DrawDimensionLine3D(CPlotvane3D* wnd, XYZ p1, XYZ p2, const CString& text);
  // Diagram of the values at the points along the direction: values scaled to scale by the maximum (when it
  // is above 0), at least 1.5 head sizes; head size percent of scale (20 when negative). All values 0:
  // nothing. Entries whose point or value is not finite are left out.
  void DrawLoadDiagram3D(CPlotvane3D* wnd, const std::vector<std::pair<XYZ, float>>& values, double maximum,
                         double scale, XYZ direction, const CString& text, double headPercent);
  // The plane's parallelogram (full) or the triangle origin, origin + u, origin + v.
  void DrawPlane3D(CPlotvane3D* wnd, CTebEbene plane, bool asLines, bool full);
  // Strips sloping between the x of P1 and P2, stacked from P1.y to P2.y; count below 2: 5, at most 4,096.
  void DrawSlopedStrips3D(CPlotvane3D* wnd, XYZ p1, XYZ p2, int side, int count);
  // Solids tapering from size 1 at P2 towards size 2, in at most six halving steps. A round taper with
  // fewer than 3 circle points draws nothing, one with more than 32,767 draws that many.
  void DrawTaperRound3D(CPlotvane3D* wnd, XYZ p1, XYZ p2, float diameter1, float diameter2, int points,
                        int steps);
  void DrawTaperRect3D(CPlotvane3D* wnd, XYZ p1, XYZ p2, float height, float width1, float width2, int steps);
  void DrawPinSymbol3D(CPlotvane3D* wnd, XY centre, double z1, double z2, double size);
  // A cylinder along the line (base to base + direction); a negative diameter draws the line.
  void DrawRod3D(CPlotvane3D* wnd, CTebGerade line, double diameter);
  // Arrow in the force colour at the point, against the non-zero components of the axis.
  void DrawArrow3D(CPlotvane3D* wnd, XYZ point, XYZ axis, double length);

  // ---- Bolts, face symbol, 3D support symbol and brick wall (SketchSymbols3D.cpp) ---------------------
  // Bolt with head, shank, washer(s) and nut between p1 (under the head) and p2 (under the nut), from the
  // bolt size table (sizes 12 ... 36 or rows 0 ... 7; others draw nothing); diameter > 0 scales the row.
  void DrawBolt(CPlotvane2D* wnd, int size, int set, XY p1, XY p2, double diameter);
  void DrawBolt3D(CPlotvane3D* wnd, int size, int set, XYZ p1, XYZ p2, double diameter);
  // Seven flat cylinders of the face symbol; finish repaints the graph (nothing is erased). The style keeps
  // the last colour.
  void DrawFace3D(CPlotvane3D* wnd, XYZ centre, double size, bool prepareView, bool finish);
  // Kind 0 nothing; otherwise an arrow of the style's arrow length against the flagged axes, and for kind 1
  // a plate across the first flagged axis of z, y, x.
  void DrawSupport3D(CPlotvane3D* wnd, XYZ p, int kind, XYZ directionFlags);
  void DrawRoundCylinder3D(CPlotvane3D* wnd, XYZ p1, XYZ p2, double diameter);
  // Masonry block [x1, x2] x [y1, y2] x [z1, z2]: a mortar body set back by the recess and running-bond bricks
  // through the full thickness on the face (ax, ay, az) ~ (1, 1, 0), (1, 0, 1) or (0, 1, 1). In the x-y face
  // the opening p3-p4 (none when p3 equals p4) cuts body and bricks. Corners may come in any order. Brick
  // length, joint width and recess below 0: 2, 0.1 and 0.15 course heights. A course height of 0 or below
  // draws the body alone. Draws with a painter of its own; this one is untouched.
  void DrawBrickWallOpening3D(CPlotvane3D* wnd, XY p1, XY p2, double z1, double z2, XY p3, XY p4, int brickColour,
                              int mortarColour, double courseHeight, double tolerance, double ax, double ay,
                              double az, double brickLength, double jointWidth, double recess, int courseFlag);
  void DrawBrickWall3D(CPlotvane3D* wnd, XY p1, XY p2, double z1, double z2, int brickColour, int mortarColour,
                       double courseHeight, double tolerance, double ax, double ay, double az, double brickLength,
                       double jointWidth, double recess, int courseFlag);

  // ---- Value scales, bar charts, rotated shapes, sections, walls, panels (SketchElements2D.cpp) --------
  // Their records are in SketchElements2D.h. Each works its numbers out before it draws and leaves out what
  // is not finite; sizes that scale a shape (section sizes, the scale value, the chart maximum) must be
  // greater than 0 for what they scale to be drawn.
  // The end of a sketch that saved the style while primitives it calls save their own: kept becomes the saved
  // style again and is restored, sent to the graph twice.
  void RestoreKeptStyle2D(CPlotvane2D* wnd, const SketchStyle& kept);
  // The value scale's orientations; others take the layout of kScaleUpwards.
  enum ScaleOrientation {
    kScaleLeftwards = 1,   // the axis runs from x2 towards x1
    kScaleRightwards = 2,  // from x1 towards x2
    kScaleUpwards = 3,     // from y1 towards y2
    kScaleDownwards = 4,   // from y2 towards y1
  };
  void DrawValueScale(CPlotvane2D* wnd, XY p1, XY p2, int orientation, double textHeight, double value,
                      std::vector<struct SketchScaleMark> marks, CString caption1, CString caption2);
  void DrawBarChart(CPlotvane2D* wnd, XY p1, XY p2, double textHeight, double maximum,
                    std::vector<struct SketchBar> bars, CString title, CString axisCaption, double barWidth,
                    double gap, bool scaleFlag1, bool scaleFlag2);
  // Angles in radians. The three pairs: first dimension, second dimension, angle mark (text, background).
  void DrawRotatedRectDimensioned(CPlotvane2D* wnd, XY centre, double angle, double width, double length,
                                  bool marks, double offset, const CString& text1, int colour1,
                                  const CString& text2, int colour2, const CString& angleText, int angleColour);
  void DrawRotatedRect(CPlotvane2D* wnd, XY centre, double angle, double width, double length);
  void DrawSteppedFoot(CPlotvane2D* wnd, XY p1, XY p2, double width, double depth);
  // Head percentage below 0: 60. Highlight -1: none.
  void DrawCurvedArrow(CPlotvane2D* wnd, XY centre, XY start, double sweepDegrees, double headPercent,
                       int highlight);
  // Alignment flags: 2 against x2, 4 against y2, 32 centred in x, 16 centred in y; default at (x1, y1).
  void DrawBeamSection(CPlotvane2D* wnd, XY p1, XY p2, double breakDepth, double teeth, double stirrups);
  void DrawRoundSection(CPlotvane2D* wnd, XY p1, XY p2, double diameter, int alignment, int bars);
  void DrawRectSection(CPlotvane2D* wnd, XY p1, XY p2, double width, double height, int alignment, int rows);
  void DrawStepSection(CPlotvane2D* wnd, XY p1, XY p2, double b1, double h1, double b2, double h2, int groupKind,
                       int groupCount, int groupsPerColumn, double spacing, double barDiameter, double cover);
  // Kinds 1 to 8; others draw nothing.
  void DrawDotGroup(CPlotvane2D* wnd, XY centre, int kind, double size);
  void DrawPinSymbol(CPlotvane2D* wnd, XY centre, double size);
  // Lengths in centimetres, shown in metres; returns the drawing's extents, (0, 0)-(0, 0) without a graph.
  XYPair DrawWallBackfill(CPlotvane2D* wnd, double a, double L1, double L2, double b, double beta,
                          double surcharge1, double surcharge2, double t, int l1Colour, int l2Colour,
                          int unused, int angleColour, int band1Colour, int band2Colour, bool dimensions,
                          bool surcharges, double textPercent);
  void DrawSlopedBlock(CPlotvane2D* wnd, XY p1, XY p2, double f, double c, double H, double h,
                       const CString& widthText1, const CString& widthText2);
  // Edge code 1 x = x1, 2 x = x2, 4 y = y2, 8 y = y1; others no solid edge.
  void DrawFrameBox(CPlotvane2D* wnd, XY p1, XY p2, int edgeCode);
  // Shape 0 U, 1 L, 16 and 17 the same mirrored in x.
  void DrawObliqueBox(CPlotvane2D* wnd, int shape, int colour, double x, double y, double h, double w, double tf,
                      double w2, double tw, XYVector profile);
  // Side code 1: the plate below y.
  void DrawBoltRow(CPlotvane2D* wnd, int side, int plateColour, double x, double y, std::vector<double> offsets,
                   double H, double tp, double d, double leftOverhang, double rightOverhang);
  // Two hooked panel pieces over the halves 0-0.5 and 0.75-1 of the width: band heights e, g (left) and f, h
  // (right) scaled to the height by the reference o, hook widths l and m scaled to 5 % of the width by the
  // larger; arrow heads of size r when t (outer bands) and u (middle band). Values that come out not finite
  // (o or l and m of 0) are 0.
  void DrawSpanPair(CPlotvane2D* wnd, double x1, double y1, double x2, double y2, double e, double f, double g,
                    double h, double l, double m, double o, double r, bool t, bool u);
  // The same with the offset pieces, the right one with the inset v.
  void DrawSpanPairOffset(CPlotvane2D* wnd, double x1, double y1, double x2, double y2, double e, double f,
                          double g, double h, double l, double m, double o, double r, bool t, bool u, double v);
  // The wall section as prisms in the 3D graph, the 2D graph only fitting the text height; the extents as the
  // 2D sketch returns them, (0, 0)-(0, 0) without a 3D graph.
  XYPair DrawWallBackfill3D(CPlotvane3D* wnd3, CPlotvane2D* wnd2, double a, double L1, double L2, double b,
                            double beta, double surcharge1, double surcharge2, double t, bool dimensions,
                            bool surcharges, double textPercent);

  // ---- Hooked panels, moment diagram, value charts, envelopes (SketchCharts2D.cpp) --------------------
  // One rectangular piece of a panel: red edges, green centre and border lines, hooked bars at the corners
  // and three bands of arrows. a and b are the heights of the bands along y2 and y1, c the hook width (0 or
  // not finite: 0.001); d is the arrow head of the outer bands (0 or less: none), e that of the middle band
  // (below 0 also no middle line). The style is left at black, solid, filled black.
  void DrawHookedPanel(CPlotvane2D* wnd, double x1, double y1, double x2, double y2, double a, double b, double c,
                       double d, double e, bool innerEdges);
  // The same with the inner edges moved in by the inset; hooks and arrows at the inner edges only for an
  // inset below 0.001.
  void DrawHookedPanelOffset(CPlotvane2D* wnd, double x1, double y1, double x2, double y2, double a, double b,
                             double c, double d, double e, double inset);
  // Bars of the items' values standing on y = p2.y, coloured by the two levels (codes 1, 2, 3 of an item:
  // colours below level1, between, above level2). Text height -1: the style's for measuring; bar width -1
  // and gap 0: the defaults. Empty level texts show the levels with two decimals.
  void DrawValueBars(CPlotvane2D* wnd, XY p1, XY p2, double textHeight, double level1, double level2,
                     std::vector<SketchValueLabel> items, const CString& text1, const CString& text2,
                     double barWidth = -1.0, double gap = 0.0);
  // A grey trapezoid hanging from y = p2.y with the depths of v1 at p1.x and v2 at p2.x, the larger one
  // reaching the height; the style keeps font size 16 and the text height.
  void DrawPressureTrapezoid(CPlotvane2D* wnd, XY p1, XY p2, double v1, double v2, double a, double b,
                             double textHeight);
  // Item 0 gives the heights of the outline points, each further item one grey column; four level lines
  // (levels may be null: none). The two unnamed values are not read.
  void DrawSilhouetteColumns(CPlotvane2D* wnd, XY p1, XY p2, std::vector<SketchSilhouetteItem> items,
                             const double* levels, double, double, double textHeight);
  // The band between the zmin and zmax curves along an axis through the middle of the rectangle, turned by
  // the angle about the axis' left end (mode 2: mirrored end for end, turned about the right end), with the
  // curves' local extrema labelled and marked.
  void DrawEnvelopeDiagram(CPlotvane2D* wnd, XY p1, XY p2, double angle, fXZZVector values, int mode,
                           int fillColour);

 private:
  void ApplyStyle(SketchGraph wnd);

  SketchStyle current_;
  SketchStyle saved_;
  std::vector<SketchOutline> outlines_;
};
