#include "resources/SuiteResources.h"

#include <cstddef>

#include "platform/ui/uiplat.h"

extern const unsigned char kSuiteResourceScript[];
extern const std::size_t kSuiteResourceScriptSize;

namespace suiteres {

bool RegisterSuiteResources(std::string* error) {
  static const ui::ResourceSet* parsed = nullptr;
  static std::string parseError;
  if (!parsed && parseError.empty()) {
    auto* set = new ui::ResourceSet;
    const std::string text(reinterpret_cast<const char*>(kSuiteResourceScript), kSuiteResourceScriptSize);
    if (ui::ParseResourceScript(text, *set, parseError)) {
      parsed = set;
    } else {
      delete set;
      if (parseError.empty()) parseError = "the resource script does not parse";
    }
  }
  if (!parsed) {
    if (error) *error = parseError;
    return false;
  }
  ui::RegisterResourceSet(*parsed);
  return true;
}

}  // namespace suiteres
