// The six global geometry constants. GeometryStartup builds them in the order g_NullPunkt, g_NullGerade,
// g_NullEbene, g_EbeneXY, g_EbeneYZ, g_EbeneZX; GeometryShutdown destroys them in reverse. Before start-up
// and after shut-down the holders are null.
#pragma once

#include "env/ProcessObject.h"
#include "geometry/Ebene.h"

// The point (0, 0, 0).
extern CProcessObject<const CTebPunkt> g_NullPunkt;
// The null line through g_NullPunkt and g_NullPunkt.
extern CProcessObject<const CTebGerade> g_NullGerade;
// The degenerate plane through g_NullPunkt three times.
extern CProcessObject<const CTebEbene> g_NullEbene;
// The coordinate planes through the origin: XY (u = x, v = y), YZ (u = y, v = z), ZX (u = z, v = x).
extern CProcessObject<const CTebEbene> g_EbeneXY;
extern CProcessObject<const CTebEbene> g_EbeneYZ;
extern CProcessObject<const CTebEbene> g_EbeneZX;

// Builds the constants; a second call without shut-down does nothing.
void GeometryStartup();
void GeometryShutdown();
bool IsGeometryStarted();
