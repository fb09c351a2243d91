// Drawing a 3D graph model on a canvas: a parallel projection of the model's elements under its view, faces
// sorted far to near (painter's algorithm) with flat shading, fitted into the client at one scale.
#pragma once

#include <array>

#include "platform/plotvane/Canvas.h"

namespace plotvane {

class Model3D;

// The view direction: SetView(a, b, c) turns the model about its vertical axis (z up) and tilts it towards the
// viewer. See Render3D.cpp for the meaning of the three flags.
struct Projection3D {
  std::array<double, 3> right{1, 0, 0};  // unit vectors of the screen in model space
  std::array<double, 3> up{0, 0, 1};
  std::array<double, 3> toward{0, -1, 0};  // from the scene to the viewer
  double scale = 1, originX = 0, originY = 0;
  PointD ToDevice(const float* p) const;
  double Depth(const float* p) const;  // larger is nearer the viewer
};

// The projection of the model's view fitted into w x h.
Projection3D ProjectionOf(const Model3D& model, int w, int h);

void Render(const Model3D& model, Canvas& canvas, int w, int h);

}  // namespace plotvane
