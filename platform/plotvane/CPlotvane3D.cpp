/*
 * Forwards each dispatch operation of the 3D control to the plotvane::Model3D from Model(), then
 * calls Changed() once the model holds the new state. Triangulate returns the model's result
 * without Changed(). SaveBitmap and Redraw log their own call on the model: Redraw does nothing
 * more before Changed(), and SaveBitmap renders the scene at the client size into a bitmap file.
 */
#include "platform/plotvane/CPlotvane3D.h"

#include "platform/plotvane/Export.h"

void CPlotvane3D::Clear() {
  Model().Clear();
  Changed();
}

void CPlotvane3D::SetBackground(int32_t colour) {
  Model().SetBackground(colour);
  Changed();
}

void CPlotvane3D::SetView(BOOL x, BOOL y, BOOL z) {
  Model().SetView(x, y, z);
  Changed();
}

void CPlotvane3D::DrawPolyline(short n, const float* xyz) {
  Model().DrawPolyline(n, xyz);
  Changed();
}

void CPlotvane3D::DrawPolygon(short n, const float* xyz, BOOL filled) {
  Model().DrawPolygon(n, xyz, filled);
  Changed();
}

void CPlotvane3D::SetAxes(const float* origin, const float* x, const float* y, const float* z, BOOL flag) {
  Model().SetAxes(origin, x, y, z, flag);
  Changed();
}

void CPlotvane3D::AddSolid(const float* p1, const float* p2, int32_t h1, int32_t h2, float f) {
  Model().AddSolid(p1, p2, h1, h2, f);
  Changed();
}

void CPlotvane3D::DrawPointLoad3D(const float* p, const float* dir, float length, float f, LPCTSTR text) {
  Model().DrawPointLoad3D(p, dir, length, f, text);
  Changed();
}

void CPlotvane3D::DrawLineLoad3D(const float* p1, const float* p2, const float* dir, float a, float b, float c, int32_t k, LPCTSTR text1, LPCTSTR text2) {
  Model().DrawLineLoad3D(p1, p2, dir, a, b, c, k, text1, text2);
  Changed();
}

void CPlotvane3D::DrawDiagram3D(int32_t n, const float* xyz, const float* dir, float size, const float* values, LPCTSTR text) {
  Model().DrawDiagram3D(n, xyz, dir, size, values, text);
  Changed();
}

void CPlotvane3D::DrawDimension3D(const float* p1, const float* p2, const float* p3, const float* p4, LPCTSTR text) {
  Model().DrawDimension3D(p1, p2, p3, p4, text);
  Changed();
}

void CPlotvane3D::SetStyle(int32_t colour, BOOL flag, LPCTSTR font, short size, float height) {
  Model().SetStyle(colour, flag, font, size, height);
  Changed();
}

void CPlotvane3D::DrawText(const float* p, LPCTSTR text) {
  Model().DrawText(p, text);
  Changed();
}

void CPlotvane3D::DrawArrow(const float* p, const float* d1, const float* d2, float length, BOOL flag) {
  Model().DrawArrow(p, d1, d2, length, flag);
  Changed();
}

void CPlotvane3D::AddMenuItem(LPCTSTR text, int32_t id, BOOL enabled, BOOL checked) {
  Model().AddMenuItem(text, id, enabled, checked);
  Changed();
}

void CPlotvane3D::SetAxisTitles(BOOL on, LPCTSTR x, LPCTSTR y, LPCTSTR z) {
  Model().SetAxisTitles(on, x, y, z);
  Changed();
}

void CPlotvane3D::GetTriangles(float* out) {
  // The model fills out through the caller's pointer; Changed() follows even so.
  Model().GetTriangles(out);
  Changed();
}
void CPlotvane3D::SaveBitmap(LPCTSTR winPath) {
  plotvane::Model3D& model = Model();
  // Logged here with id 33, as the export below is not a Model3D operation; a null path is logged
  // as an empty string.
  model.LogCall(33, "SaveBitmap", {}, {winPath ? winPath : ""});
  int w = 0, h = 0;
  // The bitmap takes the window's current client size in pixels.
  GetClientSize(w, h);
  plotvane::SaveBitmap(model, w, h, plotvane::SavePath(winPath, "SaveBitmap"));
}

int32_t CPlotvane3D::AddOutline(int32_t n, const float* xy) {
  // The model's handle is held so that Changed() runs before the caller receives it.
  int32_t handle = Model().AddOutline(n, xy);
  Changed();
  return handle;
}

// Returns the model's result directly, without Changed().
int32_t CPlotvane3D::Triangulate(int32_t n, const float* xyz) { return Model().Triangulate(n, xyz); }


void CPlotvane3D::Redraw() {
  // The log entry with id 0 is the only model call; nothing drawn is touched, and Changed() is all
  // that follows.
  Model().LogCall(0, "Redraw", {}, {});
  Changed();
}
