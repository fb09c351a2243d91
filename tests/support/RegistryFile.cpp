#include "tests/support/RegistryFile.h"

#include <cstdlib>
#include <utility>

#include "platform/win/winplat_registry.h"

namespace quvotest {

namespace {
constexpr const char kVariable[] = "QUVO_REGISTRY_FILE";
}

RegistryFile::RegistryFile(std::string hostPath) : path_(std::move(hostPath)) {
  if (const char* previous = std::getenv(kVariable)) {
    hadVariable_ = true;
    previousVariable_ = previous;
  }
  setenv(kVariable, path_.c_str(), 1);
  Reopen();
}

RegistryFile::~RegistryFile() {
  if (hadVariable_)
    setenv(kVariable, previousVariable_.c_str(), 1);
  else
    unsetenv(kVariable);
  winplat::ResetRegistryForTests(nullptr);
}

void RegistryFile::Reopen() const { winplat::ResetRegistryForTests(path_.c_str()); }

}  // namespace quvotest
