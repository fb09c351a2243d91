// Drawing a 3D graph model on a canvas: a parallel projection along the model's view direction (y up on the
// screen; looking down the y axis, -z up and x to the right), fitted into the client at one scale with a small
// margin, its texts included (their widths from TextMetrics.h). Faces (polygons, the side faces and caps of
// solids, load and diagram areas) and lines are painted in the order that lets nearer parts hide farther ones,
// cut where they overlap (PaintOrder3D.h); a closed solid shows only the faces that face the viewer. Texts come
// last, far to near.
// - Colours: each element in the style colour in force when it was drawn; with the style flag TRUE faces are
//   shaded by how squarely they face a light above left of the viewer (flat shading), FALSE keeps the colour
//   as given. Face outlines are drawn in a darker shade; the side faces of a swept solid with more than eight
//   sides hide their seams.
// - Polygons: filled TRUE fills and outlines, FALSE draws the outline only.
// - Solids: outline |h1| at p1 swept to outline |h2| at p2 (a frustum when they differ; the points pair up by
//   their index along the longer outline). The outlines' x, y lie in the plane across the axis, right-handed
//   with the axis from p1 to p2: along the world x and y axes for an axis up the z axis; otherwise x along the
//   world x (y for an axis along x) and y completing the frame with the axis turned upwards, x reversed when
//   that turned the axis (so an outline swept down the z axis lies mirrored in x). A negative handle draws the
//   solid as a wireframe (both outlines and the side edges).
// - Point load (p, dir, gap, length): an arrow along dir whose tip stops gap short of p, length long; the text at
//   its tail. Line load (p1, p2, dir, gap, o1, o2, k): a face beside the element from the gap out to the ordinates
//   with at least k + 1 arrows (k below 1: two); the texts beyond the ordinates. Diagram (n points, dir, head,
//   values): ordinates value · dir (dir as a unit vector) at the points, the area between the points and their
//   ends as faces, an arrow head of the given size at each end; the text at the largest ordinate.
// - Dimension (p1, p2, offset point, direction): the line p1-p2 with ticks at its ends and short extension
//   lines towards the offset point's side, the text centred at the middle.
// - Arrow (p, d1, d2, length, flag): |length| along d2 (d1 when d2 is zero); a positive length starts at p, a
//   negative one ends at p; flag TRUE fills the head.
// - Axes (when set with its flag TRUE): arrows from the origin to the three ends, in red, green and blue, with the
//   axis titles at the ends when they are on. Texts at the style's height in world units (its font size in pixels
//   when the height is 0; 12 pixels when both are 0).
#pragma once

#include <array>

#include "platform/plotvane/Canvas.h"

namespace plotvane {

class Model3D;

struct Projection3D {
  std::array<double, 3> right{1, 0, 0};  // unit vectors of the screen in model space
  std::array<double, 3> up{0, 1, 0};
  std::array<double, 3> toward{0, 0, 1};  // from the scene to the viewer
  double scale = 1, originX = 0, originY = 0;
  PointD ToDevice(const double* p) const;
  double Depth(const double* p) const;  // larger is nearer the viewer
};

inline constexpr int kMargin3D = 10;

// The projection of the model's view fitted into w x h.
Projection3D ProjectionOf(const Model3D& model, int w, int h);

void Render(const Model3D& model, Canvas& canvas, int w, int h);

}  // namespace plotvane
