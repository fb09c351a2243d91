#include "resources/SuiteResources.h"

#include "platform/ui/uiplat.h"

extern const suiteres::EmbeddedScript kSuiteResourceScript;

namespace suiteres {

bool ParseEmbeddedScript(const EmbeddedScript& script, ui::ResourceSet& out, std::string& error) {
  ui::ResourceFiles files;
  for (std::size_t i = 0; i < script.fileCount; ++i)
    files[script.fileNames[i]].assign(reinterpret_cast<const char*>(script.fileData[i]), script.fileSizes[i]);
  const std::string text(reinterpret_cast<const char*>(script.text), script.size);
  if (ui::ParseResourceScript(text, out, error, files)) return true;
  if (error.empty()) error = "the resource script does not parse";
  return false;
}

bool RegisterSuiteResources(std::string* error) {
  static const ui::ResourceSet* parsed = nullptr;
  static std::string parseError;
  if (!parsed && parseError.empty()) {
    auto* set = new ui::ResourceSet;
    if (ParseEmbeddedScript(kSuiteResourceScript, *set, parseError))
      parsed = set;
    else
      delete set;
  }
  if (!parsed) {
    if (error) *error = parseError;
    return false;
  }
  ui::RegisterResourceSet(*parsed);
  return true;
}

}  // namespace suiteres
