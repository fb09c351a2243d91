// Every test process gets its own registry file in a private temporary folder and a started engine.
#include <gtest/gtest.h>

#include <exception>
#include <optional>

#include "env/RegSettings.h"
#include "env/Registry.h"
#include "formula/FormulaEngine.h"
#include "tests/formula/FormulaTestSupport.h"
#include "tests/support/RegistryFile.h"
#include "tests/support/TempDir.h"

namespace {

class FormulaEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    try {
      m_folder.emplace("quvo-formula");
    } catch (const std::exception& e) {
      FAIL() << e.what();
    }
    m_registry.emplace(m_folder->Host("registry.reg"));
    FormulaEngineStartup();
  }
  void TearDown() override {
    FormulaEngineShutdown();
    m_registry.reset();
    m_folder.reset();
  }

 private:
  std::optional<quvotest::TempDir> m_folder;
  std::optional<quvotest::RegistryFile> m_registry;
};

testing::Environment* const g_environment = testing::AddGlobalTestEnvironment(new FormulaEnvironment);

}  // namespace

void SetSuiteSetting(const char* name, const char* text) {
  CRegistry reg;
  ASSERT_TRUE(reg.Connect(HKEY_CURRENT_USER, nullptr));
  ASSERT_TRUE(reg.CreateKey(kSettingsBaseKey));
  if (text)
    ASSERT_TRUE(reg.SetStringValue(name, text));
  else
    reg.DeleteValue(name);
  reg.Close();
}

void SetAngleUnitAndRestart(const char* unitText) {
  SetSuiteSetting("angleUnit", unitText);
  FormulaEngineShutdown();
  FormulaEngineStartup();
}
