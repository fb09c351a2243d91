// The suite's dialogs and strings (suite.rc, built into the library).
#pragma once

#include <string>

#include "resources/ResourceIds.h"

namespace suiteres {

// Registers the suite's dialog templates, menus, accelerators and strings with the window layer. The script
// is parsed once; registering again (after a test emptied the tables) is cheap. False with a message when the
// script does not parse, which a test catches.
bool RegisterSuiteResources(std::string* error = nullptr);

}  // namespace suiteres
