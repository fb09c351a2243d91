/*
 * Builds a temporary installation for the framework tests, plus helpers that read and write
 * position documents. InstallFixture::SetUp lays out the folders and points the platform's
 * main-module path at a fake host program. ModuleFixture::SetUp builds on that: it installs the
 * program description, links the library, loads the module and fetches its two entry points. The
 * QXDOM helpers walk element paths below the root: input\Quvo for the stored text, exports for
 * values, and backslash-separated paths that MakePath creates on demand for WritePosition.
 */
#include "FrameworkTestEnv.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "framework/DlgQuvoApp.h"
#include "platform/win/libloaderapi.h"
#include "platform/win/windows.h"
#include "platform/win/winplat.h"
#include "platform/win/winplat_msgbox.h"

namespace fwtest {

void InstallFixture::SetUp() {
  std::filesystem::create_directories(Host("bin"));
  std::filesystem::create_directories(Host("pi"));
  // The host program is written empty because only its path is used, passed on in Windows form.
  WriteHostFile(Host("bin/tragon2005"), "");
  winplat::SetMainModulePathForTests(winplat::ToWindowsPath(Host("bin/tragon2005")).c_str());
}

void ModuleFixture::SetUp() {
  InstallFixture::SetUp();
  const char* source = std::getenv("QUVO_TEST_SOURCE_DIR");
  // A failed ASSERT ends SetUp early; TearDown then frees nothing because module_ is still null.
  ASSERT_TRUE(source && *source);
  // copy_file and create_symlink throw when the target exists, so this relies on each test having
  // a fresh temporary root.
  std::filesystem::copy_file(std::string(source) + "/pi/Quvo.pi", Host("pi/Quvo.pi"));
  std::filesystem::create_symlink(QUVO_MODULE_LIBRARY, Host("bin/libDlgQuvo.so"));
  dir_.MakeFolder("proj");
  winplat::SetMessageBoxEcho(false);
  module_ = LoadLibrary("DlgQuvo.dll");
  ASSERT_NE(module_, nullptr);
  calc_ = reinterpret_cast<CalcFunc>(GetProcAddress(module_, "calcFunc"));
  interface_ = reinterpret_cast<InterfaceFunc>(GetProcAddress(module_, "interfaceFunc"));
  ASSERT_TRUE(calc_ && interface_);
  ASSERT_TRUE(IsModuleLoaded());
  // The load's message boxes are kept in loadMessages_ and the log is cleared, so Messages() in a
  // test shows only boxes raised after loading.
  loadMessages_ = Messages();
  winplat::ClearMessageBoxLog();
}

void ModuleFixture::TearDown() {
  if (module_) FreeLibrary(module_);
  module_ = nullptr;
}

std::string ModuleFixture::Messages() {
  std::string all;
  for (const auto& box : winplat::GetMessageBoxLog()) all += box.text + "\n";
  return all;
}

std::string StoredPartText(HQXDOC doc) {
  HQXELEM part = QXDOM_FindFirstChild(QXDOM_FindFirstChild(QXDOM_GetRootElement(doc), "input"), "Quvo");
  std::string text(QXDOM_GetBinDataLength(part, "rtfData"), '\0');
  QXDOM_GetBinData(part, "rtfData", text.data());
  return text;
}

double ExportedValue(HQXDOC doc, const char* desc) {
  HQXELEM exports = QXDOM_FindFirstChild(QXDOM_GetRootElement(doc), "exports");
  HQXELEM value = QXDOM_FindFirstChildWithAttr(exports, "desc", desc);
  // NaN never compares equal, so EXPECT_EQ against a missing value fails instead of matching 0.
  return value ? QXDOM_GetDouble(value, "val") : std::nan("");
}

void CopyExampleProject(const std::string& hostFolder) {
  std::filesystem::create_directories(hostFolder);
  // Only the top level of the example folder is copied, and copy_file throws if a name already
  // exists there.
  for (const auto& entry : std::filesystem::directory_iterator(FRAMEWORK_EXAMPLES_PROJECT))
    std::filesystem::copy_file(entry.path(), std::filesystem::path(hostFolder) / entry.path().filename());
}

bool Exists(const std::string& hostPath) {
  return std::filesystem::exists(hostPath);
}

HQXELEM MakePath(HQXDOC doc, const char* path) {
  HQXELEM elem = QXDOM_GetRootElement(doc);
  std::string rest = path ? path : "";
  // Example: "input\\geom" finds or adds "input" below the root, then "geom" below that. A null or
  // empty path returns the root itself.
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
