// The wrapper of the 2D graph control. Attached to a "Plotvane2D" window (Create, or DDX_Control /
// SubclassDlgItem on a dialog's control) it forwards every operation to the window's model; never attached it
// keeps a standalone model of its own (tests, off-screen drawing) with a client size of its own (400 x 300).
// Once the window it was attached to is destroyed every operation throws plotvane::Error (WindowGone).
// The operations and their refusals are those of plotvane::Model2D.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/mfc/AfxWin.h"
#include "platform/plotvane/Model2D.h"

class CPlotvane2D : public CWnd {
 public:
  CPlotvane2D();
  ~CPlotvane2D() override;

  using CWnd::Create;
  // Creates the graph window (the window classes are registered on the way).
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // The model operated on: the window's while attached, else the standalone one.
  plotvane::Model2D& Model();
  const plotvane::Model2D& Model() const;
  void SetClientSize(int w, int h);
  void GetClientSize(int& w, int& h) const;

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

 protected:
  void PostNcDestroy() override;

 private:
  void Changed();  // the window repaints

  std::unique_ptr<plotvane::Model2D> standalone_;
  int width_ = 400, height_ = 300;
  bool gone_ = false;  // the window it was attached to is destroyed
};
