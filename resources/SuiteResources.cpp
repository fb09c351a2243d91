/*
 * Turns the resource script built into the binary into a resource set, parsed at most once per
 * process, and registers it with the window layer either at once or when a resource table is first
 * used.
 */
#include "resources/SuiteResources.h"

#include "platform/ui/uiplat.h"
#include "platform/win/winplat_resources.h"

extern const suiteres::EmbeddedScript kSuiteResourceScript;

namespace suiteres {

bool ParseEmbeddedScript(const EmbeddedScript& script, ui::ResourceSet& out, std::string& error) {
  ui::ResourceFiles files;
  for (std::size_t i = 0; i < script.fileCount; ++i)
    files[script.fileNames[i]].assign(reinterpret_cast<const char*>(script.fileData[i]), script.fileSizes[i]);
  const std::string text(reinterpret_cast<const char*>(script.text), script.size);
  if (ui::ParseResourceScript(text, out, error, files)) return true;
  // Ensures a non-empty message on failure even when the parser gives none.
  if (error.empty()) error = "the resource script does not parse";
  return false;
}

bool RegisterSuiteResources(std::string* error) {
  // Parsed once, by whichever thread comes first: the first use of a resource table may be on any thread.
  struct Parsed {
    ui::ResourceSet set;
    std::string error;
    bool ok = false;
  };
  // The static's initializer runs once even under concurrent calls; a failed parse is cached too,
  // so later calls report the same error without parsing again.
  static const Parsed* parsed = [] {
    auto* p = new Parsed;
    p->ok = ParseEmbeddedScript(kSuiteResourceScript, p->set, p->error);
    return p;
  }();
  if (!parsed->ok) {
    if (error) *error = parsed->error;
    return false;
  }
  // Runs on every successful call, so tables emptied since the last call are filled again.
  ui::RegisterResourceSet(parsed->set);
  return true;
}

void RegisterSuiteResourcesOnFirstUse() {
  winplat::SetPendingResources([] { RegisterSuiteResources(); });
}

}  // namespace suiteres
