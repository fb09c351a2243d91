// Finiteness checks of what a sketch is about to send: the graphs throw on a NaN or infinite coordinate, so a
// sketch works its numbers out first and leaves out what is not finite.
#pragma once

#include <cmath>
#include <initializer_list>
#include <span>

#include "env/PointTypes.h"

inline bool Finite(std::initializer_list<double> values) {
  for (double v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

// Finite also once narrowed to float (the style's text height, the graphs' load operations).
inline bool FiniteAsFloat(std::initializer_list<double> values) {
  for (double v : values) {
    if (!std::isfinite(static_cast<float>(v))) return false;
  }
  return true;
}

inline bool FinitePoints(std::span<const XY> points) {
  for (const XY& p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  }
  return true;
}

// Coordinates and sizes a sketch sends to a graph: finite and within +-1e150, so that what a primitive works
// out from them (sums, products with a text width or a sine) stays finite too.
inline constexpr double kMaxSketchValue = 1e150;

inline bool Drawable(std::initializer_list<double> values) {
  for (double v : values) {
    if (!(std::fabs(v) <= kMaxSketchValue)) return false;
  }
  return true;
}

inline bool DrawablePoints(std::span<const XY> points) {
  for (const XY& p : points) {
    if (!Drawable({p.x, p.y})) return false;
  }
  return true;
}

// Counts of repeated parts (teeth, stirrups, rows, bar groups) beyond this are drawn as this many: more would
// not show apart and would keep the graph busy without end.
inline constexpr int kMaxSketchRepeats = 4096;
