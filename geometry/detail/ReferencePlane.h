// The XY reference plane that angles of local coordinates are measured in: built like g_EbeneXY, but on
// first use, so that the library's angle functions work before the global constants are built and after
// they are destroyed.
#pragma once

#include "geometry/Ebene.h"

namespace geoconst {

const CTebEbene& ReferencePlaneXY();

}  // namespace geoconst
