// Triangulation of planar polygons given as 3D points, for the 3D graph control.
//
// The outline is projected onto the coordinate plane its Newell normal is most nearly perpendicular to (the
// projection keeps the input's values, so no rounding enters), cleaned, split into y-monotone pieces by a
// sweep line and each piece triangulated in linear time: O(N log N) in all. Concave outlines are fine.
//
// Cleaning: a point equal to its neighbour in the projection is dropped, and so is a point whose two edges
// lie on one line (the sine of the turn below 1e-6, forward or back), repeatedly, so repeated points,
// points inside a straight edge and zero-width spikes yield no triangles. A simple polygon without such
// points of N points gives N - 2 triangles covering exactly its area.
//
// Result: triangles of the input's own points (the floats copied bit for bit), nine floats each (x, y, z of
// three corners), wound the way the outline is. A non-planar outline is triangulated as its projection.
// Bad input gives no triangles and an error: a non-finite coordinate; fewer than three distinct points; three
// or more points that enclose no area (all on one line, or an outline that only runs back and forth); an
// outline that crosses itself, found when its pieces do not close or their triangles are not N - 2 covering
// its area. Not every crossing outline is found that way: one that overlaps itself with one winding may give
// N - 2 triangles of its points that cover the overlap twice. The function sets no count limit.
#pragma once

#include <span>
#include <vector>

namespace plotvane {

enum class TriangulationError {
  None,
  NonFinite,     // a coordinate is NaN or infinite
  TooFewPoints,  // fewer than three distinct points
  NoArea,        // the points enclose no area
  SelfIntersecting,  // the outline crosses itself
};

struct Triangulation {
  std::vector<float> triangles;  // nine floats per triangle
  TriangulationError error = TriangulationError::None;
};

// xyz holds x, y, z of each point in turn; an incomplete point at the end is ignored. The outline is closed
// (the edge from the last point back to the first is implied; a last point repeating the first is dropped).
Triangulation TriangulatePolygon(std::span<const float> xyz);

// A short English text of the error ("" for None).
const char* TriangulationErrorText(TriangulationError error);

}  // namespace plotvane
