// The suite's dialogs and strings (suite.rc, built into the library).
#pragma once

#include <cstddef>
#include <string>

#include "resources/ResourceIds.h"

namespace ui {
struct ResourceSet;
}

namespace suiteres {

// A resource script embedded at build time by quvo_embed_resource_script (resources/CMakeLists.txt): its
// UTF-8 text and the files its custom resources name, as parallel arrays.
struct EmbeddedScript {
  const unsigned char* text;
  std::size_t size;
  const char* const* fileNames;
  const unsigned char* const* fileData;
  const std::size_t* fileSizes;
  std::size_t fileCount;
};

// Parses an embedded script with its files. False with the parser's message.
bool ParseEmbeddedScript(const EmbeddedScript& script, ui::ResourceSet& out, std::string& error);

// Registers the suite's dialog templates, menus, accelerators, strings and custom resources with the window
// layer. The script is parsed once; registering again (after a test emptied the tables) is cheap. False with
// a message when the script does not parse, which a test catches.
bool RegisterSuiteResources(std::string* error = nullptr);

// Leaves RegisterSuiteResources to the first use of a resource table (winplat::SetPendingResources), so that
// a start that shows nothing does not parse the script.
void RegisterSuiteResourcesOnFirstUse();

}  // namespace suiteres
