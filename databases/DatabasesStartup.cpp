#include "databases/DatabasesStartup.h"

#include "databases/MateHandler.h"
#include "databases/StdProfile.h"

void DatabasesStartup() {
  if (IsDatabasesStarted()) return;
  g_MateHandler.Create();
  g_ProfileDbCache.Create();
  g_StdProfile.Create();
}

void DatabasesShutdown() {
  g_StdProfile.Destroy();
  g_ProfileDbCache.Destroy();
  g_MateHandler.Destroy();
}

bool IsDatabasesStarted() { return static_cast<bool>(g_MateHandler); }
