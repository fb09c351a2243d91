// Number rules the sketches share: the check that numbers survive the narrowing to the graphs' floats (also
// for a whole 3D polygon), a point as the float triple of the 3D graph, the point count of a circle outline,
// the head share of a length and the ordinate of a load value.
#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <span>

#include "env/PointTypes.h"
#include "platform/plotvane/Plotvane.h"
#include "sketch/SketchChecks.h"

namespace sketch {

using ::FiniteAsFloat;

// A point as the float triple of the 3D graph (the nearest floats).
struct Float3 {
  float v[3];
  explicit Float3(const XYZ& p) : v{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)} {}
};

inline bool FiniteAsFloat(const XYZ& p) { return FiniteAsFloat({p.x, p.y, p.z}); }

// A polygon the 3D graph takes: at most kMaxCount points, each finite as floats.
inline bool FloatPolygon(std::span<const XYZ> points) {
  if (points.size() > static_cast<size_t>(plotvane::kMaxCount)) return false;
  return std::all_of(points.begin(), points.end(), [](const XYZ& p) { return FiniteAsFloat(p); });
}

// Points of a circle outline of the 3D solids: the count asked for, half of it when the solid flag is off, at
// most what the graph takes (kMaxCount); 0 below three, which make no circle.
inline int CirclePoints(int count, bool solid) {
  const int n = std::min(solid ? count : count / 2, static_cast<int>(plotvane::kMaxCount));
  return n < 3 ? 0 : n;
}

// Length share of percent per cent; a negative percent takes the default.
inline double Share(double length, double percent, double defaultPercent) {
  return length * (percent < 0.0 ? defaultPercent : percent) / 100.0;
}

// Ordinate of a value drawn through a graph's load operation: scaled to length when there is a maximum, at
// least 1.5 gaps long.
inline double LoadOrdinate(double value, double maximum, double length, double gap) {
  const double o = maximum > 0.0 ? value / maximum * length : value;
  return std::max(1.5 * gap, o);
}

}  // namespace sketch
