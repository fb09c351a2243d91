// The table of custom resources behind FindResource, filled by the resources layer.
#pragma once

#include <string>

#include "platform/win/windef.h"

namespace winplat {

// A resource addressed by id (name empty) or by name; its type likewise. Copies the bytes; replaces a resource
// with the same name and type. Names and types given as text are compared without regard to case.
void RegisterCustomResource(int id, const std::string& name, int typeId, const std::string& type,
                            const std::string& bytes);
void ClearCustomResources();

}  // namespace winplat
