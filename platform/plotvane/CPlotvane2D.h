// The wrapper of the 2D graph control: the dispatch operations on the model of its window or its standalone
// model (GraphWnd.h). The operations and their refusals are those of plotvane::Model2D.
#pragma once

#include <cstdint>

#include "platform/plotvane/GraphWnd.h"

class CPlotvane2D : public plotvane::GraphWnd<plotvane::Model2D> {
 public:
  void Clear();
  void Redraw();
  void ZoomToFit();
  void SetAutoScale(BOOL on);
  void SetDisplayFlag(BOOL on);
  void DrawLine(double x1, double y1, double x2, double y2);
  void DrawRectangle(double x1, double y1, double x2, double y2);
  void DrawPolygon(int32_t n, const double* xs, const double* ys);
  void DrawText(double x, double y, double angle, double height, LPCTSTR text);
  void DrawLeaderText(double px, double py, double tx, double ty, double angle, double height, LPCTSTR text);
  void DrawDimension(double x1, double y1, double x2, double y2, double e, double f, double g, double h,
                     LPCTSTR text, short s1, BOOL b, short s2);
  void SetTextBackground(int32_t value, int32_t mode);
  void DrawPointLoad(float x, float y, float a, float b, float c, LPCTSTR text);
  void DrawLineLoad(float x1, float y1, float x2, float y2, float dx, float dy, float o1, float o2, LPCTSTR text1,
                    LPCTSTR text2);
  void DrawArc(double cx, double cy, double sx, double sy, double ex, double ey);
  void DrawPoint(double x, double y, double size);
  void DrawTitle(LPCTSTR text, short position, short size);
  double GetTextWidth(double height, LPCTSTR text);
  void SetWorld(double x1, double y1, double x2, double y2);
  void GetWorld(double* x1, double* y1, double* x2, double* y2);
  void SetPen(int32_t colour, int32_t kind, int32_t fill, BOOL flag);
  void SetElementPen(int32_t element, int32_t colour, int32_t kind, int32_t fill);
  // Writes the drawing at the client size as an enhanced metafile; winPath is a Windows path.
  void SaveMetafile(LPCTSTR winPath);
  void DrawForceArrow(double x, double y, double dx, double dy, double head, double anchor, double c, BOOL b);
  void AddMenuItem(LPCTSTR text, int32_t id, BOOL enabled, BOOL checked);
};
