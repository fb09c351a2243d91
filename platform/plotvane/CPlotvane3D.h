// The wrapper of the 3D graph control: the dispatch operations on the model of its window or its standalone
// model (GraphWnd.h). The operations and their refusals are those of plotvane::Model3D.
#pragma once

#include <cstdint>

#include "platform/plotvane/GraphWnd.h"

class CPlotvane3D : public plotvane::GraphWnd<plotvane::Model3D> {
 public:
  void Clear();
  void SetBackground(int32_t colour);
  void SetView(BOOL x, BOOL y, BOOL z);
  void DrawPolyline(short n, const float* xyz);
  void DrawPolygon(short n, const float* xyz, BOOL filled);
  void SetAxes(const float* origin, const float* x, const float* y, const float* z, BOOL flag);
  int32_t AddOutline(int32_t n, const float* xy);
  void AddSolid(const float* p1, const float* p2, int32_t h1, int32_t h2, float f);
  void DrawPointLoad3D(const float* p, const float* dir, float length, float f, LPCTSTR text);
  void DrawLineLoad3D(const float* p1, const float* p2, const float* dir, float a, float b, float c, int32_t k,
                      LPCTSTR text1, LPCTSTR text2);
  void DrawDiagram3D(int32_t n, const float* xyz, const float* dir, float size, const float* values, LPCTSTR text);
  void DrawDimension3D(const float* p1, const float* p2, const float* p3, const float* p4, LPCTSTR text);
  void SetStyle(int32_t colour, BOOL flag, LPCTSTR font, short size, float height);
  void DrawText(const float* p, LPCTSTR text);
  void DrawArrow(const float* p, const float* d1, const float* d2, float length, BOOL flag);
  // Writes the scene at the client size as a 24-bit bitmap; winPath is a Windows path.
  void SaveBitmap(LPCTSTR winPath);
  void AddMenuItem(LPCTSTR text, int32_t id, BOOL enabled, BOOL checked);
  void SetAxisTitles(BOOL on, LPCTSTR x, LPCTSTR y, LPCTSTR z);
  int32_t Triangulate(int32_t n, const float* xyz);
  void GetTriangles(float* out);
  // Repaints the window; nothing drawn is erased (logged as "Redraw").
  void Redraw();
};
