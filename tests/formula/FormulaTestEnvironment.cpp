// Every test process gets its own registry file in a private temporary folder and a started engine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "env/Registry.h"
#include "formula/FormulaEngine.h"
#include "tests/formula/FormulaTestSupport.h"

namespace {

class FormulaEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "quvo-formula-XXXXXX").string();
    if (!mkdtemp(pattern.data())) FAIL() << "no temporary folder";
    m_folder = pattern;
    setenv("QUVO_REGISTRY_FILE", (m_folder / "registry.reg").c_str(), 1);
    FormulaEngineStartup();
  }
  void TearDown() override {
    FormulaEngineShutdown();
    std::error_code ec;
    std::filesystem::remove_all(m_folder, ec);
  }

 private:
  std::filesystem::path m_folder;
};

testing::Environment* const g_environment = testing::AddGlobalTestEnvironment(new FormulaEnvironment);

}  // namespace

void SetAngleUnitAndRestart(const char* unitText) {
  CRegistry reg;
  ASSERT_TRUE(reg.Connect(HKEY_CURRENT_USER, nullptr));
  ASSERT_TRUE(reg.CreateKey("Software\\Orvan\\tragon2005"));
  if (unitText)
    ASSERT_TRUE(reg.SetStringValue("angleUnit", unitText));
  else
    reg.DeleteValue("angleUnit");
  reg.Close();
  FormulaEngineShutdown();
  FormulaEngineStartup();
}
