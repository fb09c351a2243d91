// The databases' part of the module's load sequence: the material handler (which opens both material
// databases), the profile-database handle cache and the profile catalogue (which reads nothing until first
// use), built in this order and destroyed in reverse.
#pragma once

// Builds the three objects; a second call without shut-down does nothing.
void DatabasesStartup();
void DatabasesShutdown();
bool IsDatabasesStarted();
