#include "platform/plotvane/TextMetrics.h"

#include <cmath>

namespace plotvane {

double TextWidth(double height, std::string_view cp1252) {
  if (!std::isfinite(height) || height < 0) return 0;
  return 0.5 * height * static_cast<double>(cp1252.size());
}

}  // namespace plotvane
