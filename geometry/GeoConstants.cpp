/*
 * Defines the six geometry constants and the flag that makes GeometryStartup and GeometryShutdown
 * idempotent. It also defines a separate XY reference plane that does not depend on start-up.
 */
#include "geometry/GeoConstants.h"

#include "geometry/detail/ReferencePlane.h"

constinit CProcessObject<const CTebPunkt> g_NullPunkt;
constinit CProcessObject<const CTebGerade> g_NullGerade;
constinit CProcessObject<const CTebEbene> g_NullEbene;
constinit CProcessObject<const CTebEbene> g_EbeneXY;
constinit CProcessObject<const CTebEbene> g_EbeneYZ;
constinit CProcessObject<const CTebEbene> g_EbeneZX;

namespace {
bool g_started = false;
}

void GeometryStartup() {
  if (g_started) return;
  g_NullPunkt.Create(0.0, 0.0, 0.0);
  // g_NullPunkt is dereferenced here and below, so it must be created before everything else and
  // destroyed last.
  g_NullGerade.Create(*g_NullPunkt, *g_NullPunkt);
  g_NullEbene.Create(*g_NullPunkt, *g_NullPunkt, *g_NullPunkt);
  // The first argument selects the coordinate plane: 0 for XY, 2 for YZ and 1 for ZX.
  g_EbeneXY.Create(0, *g_NullPunkt);
  g_EbeneYZ.Create(2, *g_NullPunkt);
  g_EbeneZX.Create(1, *g_NullPunkt);
  g_started = true;
}

void GeometryShutdown() {
  if (!g_started) return;
  g_EbeneZX.Destroy();
  g_EbeneYZ.Destroy();
  g_EbeneXY.Destroy();
  g_NullEbene.Destroy();
  g_NullGerade.Destroy();
  g_NullPunkt.Destroy();
  g_started = false;
}

bool IsGeometryStarted() { return g_started; }

namespace geoconst {

const CTebEbene& ReferencePlaneXY() {
  // This plane is held by a function-local static pointer, so it is built on the first call and is
  // unaffected by GeometryStartup and GeometryShutdown.
  static const CTebEbene* const plane = new CTebEbene(0, CTebPunkt(0.0, 0.0, 0.0));
  return *plane;
}

}  // namespace geoconst
