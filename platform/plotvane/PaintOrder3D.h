// The order in which the 3D renderer paints faces and lines so that nearer parts hide farther ones under a
// parallel projection; every output (pixels, SVG, PDF) paints the same pieces in the same order, so the vector
// files hide as the pictures do.
//
// The faces go into a binary space partition by their own planes, which is painted from the side away from the
// viewer to the side towards it: a face that another face's plane crosses is cut there, and a line is cut where
// it crosses a plane and painted after the faces in whose plane it lies. Concave and non-planar faces are first
// cut into triangles, so that every piece is flat and convex. Faces of one group (the front faces of one convex
// solid, which never hide one another) are not partitioned among themselves; lines among them are ordered by
// the faces' planes. A scene that would take far more than n log n steps to partition (thousands of faces that
// surround one another) has its remaining pieces painted by their mean depth, far to near.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/plotvane/Vector3.h"

namespace plotvane {

struct Shape3D {
  std::vector<P3> pts;
  bool face = true;    // a polygon (painted filled or not); false: a polyline
  int32_t group = -1;  // faces of one group >= 0 are the front faces of one convex solid
  bool cap = false;    // an end face of a swept solid: its plane is tried to part solids
};

struct Piece3D {
  std::vector<P3> pts;
  // Faces: for the edge from point i to the next (the last to the first), true where it is a part of the
  // shape's own outline, false where the shape was cut.
  std::vector<bool> outline;
  uint32_t shape = 0;  // the index of the shape it comes from
  // False: a polyline; a face that encloses no area comes as its outline, a closed polyline.
  bool face = true;
};

// toward: the direction from the scene to the viewer.
std::vector<Piece3D> PaintOrder(const std::vector<Shape3D>& shapes, P3 toward);

}  // namespace plotvane
