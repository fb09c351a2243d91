/*
 * Forwards each dispatch operation of the 2D control to the plotvane::Model2D that Model()
 * returns, then calls Changed(), so Changed() always runs after the model holds the new state.
 * GetTextWidth is the one query that skips Changed() and returns the model's value directly.
 * SaveMetafile is the one operation not forwarded whole: it logs the call on the model itself,
 * reads the window's client size and passes model, size and converted path to the metafile export.
 */
#include "platform/plotvane/CPlotvane2D.h"

#include "platform/plotvane/Export.h"

void CPlotvane2D::Clear() {
  Model().Clear();
  Changed();
}

void CPlotvane2D::Redraw() {
  Model().Redraw();
  Changed();
}

void CPlotvane2D::ZoomToFit() {
  Model().ZoomToFit();
  Changed();
}

void CPlotvane2D::SetAutoScale(BOOL on) {
  Model().SetAutoScale(on);
  Changed();
}

void CPlotvane2D::SetDisplayFlag(BOOL on) {
  Model().SetDisplayFlag(on);
  Changed();
}

void CPlotvane2D::DrawLine(double x1, double y1, double x2, double y2) {
  Model().DrawLine(x1, y1, x2, y2);
  Changed();
}

void CPlotvane2D::DrawRectangle(double x1, double y1, double x2, double y2) {
  Model().DrawRectangle(x1, y1, x2, y2);
  Changed();
}

void CPlotvane2D::DrawPolygon(int32_t n, const double* xs, const double* ys) {
  Model().DrawPolygon(n, xs, ys);
  Changed();
}

void CPlotvane2D::DrawText(double x, double y, double angle, double height, LPCTSTR text) {
  Model().DrawText(x, y, angle, height, text);
  Changed();
}

void CPlotvane2D::DrawLeaderText(double px, double py, double tx, double ty, double angle, double height, LPCTSTR text) {
  Model().DrawLeaderText(px, py, tx, ty, angle, height, text);
  Changed();
}

void CPlotvane2D::DrawDimension(double x1, double y1, double x2, double y2, double e, double f, double g, double h, LPCTSTR text, short s1, BOOL b, short s2) {
  Model().DrawDimension(x1, y1, x2, y2, e, f, g, h, text, s1, b, s2);
  Changed();
}

void CPlotvane2D::SetTextBackground(int32_t value, int32_t mode) {
  Model().SetTextBackground(value, mode);
  Changed();
}

void CPlotvane2D::DrawPointLoad(float x, float y, float a, float b, float c, LPCTSTR text) {
  Model().DrawPointLoad(x, y, a, b, c, text);
  Changed();
}

void CPlotvane2D::DrawLineLoad(float x1, float y1, float x2, float y2, float dx, float dy, float o1, float o2, LPCTSTR text1, LPCTSTR text2) {
  Model().DrawLineLoad(x1, y1, x2, y2, dx, dy, o1, o2, text1, text2);
  Changed();
}

void CPlotvane2D::DrawArc(double cx, double cy, double sx, double sy, double ex, double ey) {
  Model().DrawArc(cx, cy, sx, sy, ex, ey);
  Changed();
}

void CPlotvane2D::DrawPoint(double x, double y, double size) {
  Model().DrawPoint(x, y, size);
  Changed();
}

void CPlotvane2D::DrawTitle(LPCTSTR text, short position, short size) {
  Model().DrawTitle(text, position, size);
  Changed();
}

// Only a measurement: the model's width comes back as it is and Changed() is not called.
double CPlotvane2D::GetTextWidth(double height, LPCTSTR text) {
  return Model().GetTextWidth(height, text);
}

void CPlotvane2D::SetWorld(double x1, double y1, double x2, double y2) {
  Model().SetWorld(x1, y1, x2, y2);
  Changed();
}

// The model writes the four results through the caller's pointers; Changed() still follows, as for
// the drawing calls.
void CPlotvane2D::GetWorld(double* x1, double* y1, double* x2, double* y2) {
  Model().GetWorld(x1, y1, x2, y2);
  Changed();
}

void CPlotvane2D::SetPen(int32_t colour, int32_t kind, int32_t fill, BOOL flag) {
  Model().SetPen(colour, kind, fill, flag);
  Changed();
}

void CPlotvane2D::SetElementPen(int32_t element, int32_t colour, int32_t kind, int32_t fill) {
  Model().SetElementPen(element, colour, kind, fill);
  Changed();
}

void CPlotvane2D::DrawForceArrow(double x, double y, double dx, double dy, double head, double anchor, double c, BOOL b) {
  Model().DrawForceArrow(x, y, dx, dy, head, anchor, c, b);
  Changed();
}

void CPlotvane2D::AddMenuItem(LPCTSTR text, int32_t id, BOOL enabled, BOOL checked) {
  Model().AddMenuItem(text, id, enabled, checked);
  Changed();
}
void CPlotvane2D::SaveMetafile(LPCTSTR winPath) {
  plotvane::Model2D& model = Model();
  // The call is logged here with id 38, since the export below is not a Model2D operation; a null
  // path is logged as an empty string.
  model.LogCall(38, "SaveMetafile", {}, {winPath ? winPath : ""});
  int w = 0, h = 0;
  // The metafile is written at the window's current client size in pixels, so w and h follow the
  // window.
  GetClientSize(w, h);
  // SavePath converts the Windows path and is given the operation's name too; unlike the drawing
  // calls, no Changed() follows.
  plotvane::SaveMetafile(model, w, h, plotvane::SavePath(winPath, "SaveMetafile"));
}

