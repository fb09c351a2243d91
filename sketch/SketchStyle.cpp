#include "sketch/SketchStyle.h"

void SketchStyle::SetDefaults() { *this = SketchStyle(); }

SketchStyle SketchStyle::CopyFrom(const SketchStyle& source) {
  *this = source;
  return *this;
}
