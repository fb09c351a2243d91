#include "FrameworkTestEnv.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/win/windows.h"
#include "platform/win/winplat.h"

namespace fwtest {

void InstallFixture::SetUp() {
  const char* tmp = getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/quvo-fw-XXXXXX";
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  root_ = pattern;
  std::filesystem::create_directories(root_ + "/bin");
  std::filesystem::create_directories(root_ + "/pi");
  WriteBytes(root_ + "/bin/tragon2005", "");
  const std::string registry = root_ + "/registry.reg";
  setenv("QUVO_REGISTRY_FILE", registry.c_str(), 1);
  winplat::ResetRegistryForTests(registry.c_str());
  winplat::SetMainModulePathForTests(winplat::ToWindowsPath(root_ + "/bin/tragon2005").c_str());
}

void InstallFixture::TearDown() {
  winplat::SetMainModulePathForTests(nullptr);
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

CString InstallFixture::Win(const std::string& relative) const {
  return CString(winplat::ToWindowsPath(Host(relative)).c_str());
}

std::string ReadBytes(const std::string& hostPath) {
  std::ifstream in(hostPath, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteBytes(const std::string& hostPath, const std::string& bytes) {
  std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool Exists(const std::string& hostPath) {
  return std::filesystem::exists(hostPath);
}

HQXELEM MakePath(HQXDOC doc, const char* path) {
  HQXELEM elem = QXDOM_GetRootElement(doc);
  std::string rest = path ? path : "";
  while (elem && !rest.empty()) {
    const size_t slash = rest.find('\\');
    const std::string name = rest.substr(0, slash);
    rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
    HQXELEM child = QXDOM_FindFirstChild(elem, name.c_str());
    elem = child ? child : QXDOM_AddChildElement(elem, name.c_str());
  }
  return elem;
}

void WritePosition(const CString& winPath, const char* prog, const char* module, const char* version,
                   const std::vector<IntAttr>& values) {
  HQXDOC doc = QXDOM_CreateDoc("");
  ASSERT_NE(doc, nullptr);
  HQXELEM root = QXDOM_GetRootElement(doc);
  QXDOM_SetString(root, "progname", prog);
  QXDOM_SetString(root, "modulename", module);
  QXDOM_SetString(root, "version", version);
  for (const IntAttr& value : values) QXDOM_SetInt(MakePath(doc, value.path), value.name, value.value);
  ASSERT_TRUE(QXDOM_SaveDocAs(doc, winPath));
  QXDOM_CloseDoc(doc);
}

}  // namespace fwtest
