#include "sketch/SketchPainter.h"

SketchPainter::SketchPainter() = default;
