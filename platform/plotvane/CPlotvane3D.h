// The wrapper of the 3D graph control, as CPlotvane2D for the 2D one: attached to a "Plotvane3D" window it
// forwards to the window's model, never attached it keeps a standalone model (client size 400 x 300); once the
// window is destroyed every operation throws plotvane::Error (WindowGone). The operations and their refusals are
// those of plotvane::Model3D.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/mfc/AfxWin.h"
#include "platform/plotvane/Model3D.h"

class CPlotvane3D : public CWnd {
 public:
  CPlotvane3D();
  ~CPlotvane3D() override;

  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  plotvane::Model3D& Model();
  const plotvane::Model3D& Model() const;
  void SetClientSize(int w, int h);
  void GetClientSize(int& w, int& h) const;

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

 protected:
  void PostNcDestroy() override;

 private:
  void Changed();  // the window repaints

  std::unique_ptr<plotvane::Model3D> standalone_;
  int width_ = 400, height_ = 300;
  bool gone_ = false;  // the window it was attached to is destroyed
};
