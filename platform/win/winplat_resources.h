// The table of custom resources behind FindResource, filled by the resources layer, and the source of
// resources that fills every resource table on first use.
#pragma once

#include <string>

#include "platform/win/windef.h"

namespace winplat {

// A resource addressed by id (name empty) or by name; its type likewise. Copies the bytes; replaces a resource
// with the same name and type. Names and types given as text are compared without regard to case.
void RegisterCustomResource(int id, const std::string& name, int typeId, const std::string& type,
                            const std::string& bytes);
void ClearCustomResources();

// A source that registers resources when one is first needed instead of now: the first lookup, registration or
// clear in any resource table (strings, custom resources, the window layer's templates) runs it once, before
// its own work, so that the tables read as if it had run here. A second thread asking meanwhile waits for it.
// Setting another source while one is pending runs the pending one first; setting the pending one again does
// nothing. The library holding a pending source stays loaded until it has run. A source must not set a source.
void SetPendingResources(void (*load)());
// Runs the pending source, if any; what every entry point of a resource table calls first. Registrations the
// source makes itself go straight to the tables.
void LoadPendingResources();

}  // namespace winplat
