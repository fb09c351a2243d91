// What the document benchmarks share: a registry file of the process's own and a position owner of a
// document part with its variable definitions and module scope.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "document/QuvoSubDataOwner.h"
#include "formula/OrvanParser.h"
#include "formula/VarDef.h"
#include "platform/win/winplat_registry.h"

namespace benchdoc {

// A registry file of the process's own, removed again with the object.
class PrivateRegistry {
 public:
  PrivateRegistry() {
    char path[] = "/tmp/bench-document-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) std::abort();
    close(fd);
    m_path = path;
    winplat::ResetRegistryForTests(m_path.c_str());
  }
  ~PrivateRegistry() { std::remove(m_path.c_str()); }
  PrivateRegistry(const PrivateRegistry&) = delete;
  PrivateRegistry& operator=(const PrivateRegistry&) = delete;

 private:
  std::string m_path;
};

class Owner : public IQuvoSubDataOwner {
 public:
  CVarDef& GetVarDef() override { return varDef; }
  COrvanParser& GetModuleScope() override { return scope; }
  CString GetPositionFileName() const override { return "C:\\proj\\Pos 1.qxx"; }

  CVarDef varDef;
  COrvanParser scope;
};

}  // namespace benchdoc
