// Number rules the sketches share: the check that numbers survive the narrowing to the graphs' floats, a point
// as the float triple of the 3D graph, the head share of a length and the ordinate of a load value.
#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "env/PointTypes.h"
#include "sketch/SketchChecks.h"

namespace sketch {

using ::FiniteAsFloat;

// A point as the float triple of the 3D graph (the nearest floats).
struct Float3 {
  float v[3];
  explicit Float3(const XYZ& p) : v{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)} {}
};

inline bool FiniteAsFloat(const XYZ& p) { return FiniteAsFloat({p.x, p.y, p.z}); }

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
