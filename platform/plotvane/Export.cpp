/*
 * Defines the metafile and bitmap savers; as shown, each returns without acting.
 */
#include "platform/plotvane/Export.h"

namespace plotvane {

void SaveMetafile(const Model2D&, int, int, const std::string&) {}
void SaveBitmap(const Model3D&, int, int, const std::string&) {}

}  // namespace plotvane
