// The formula engine is started once for the test process; its settings are in the process's own
// registry file (the shared test main makes it).
#include <gtest/gtest.h>

#include "env/RegSettings.h"
#include "env/Registry.h"
#include "formula/FormulaEngine.h"
#include "tests/formula/FormulaTestSupport.h"
#include "tests/support/EngineEnvironment.h"

namespace {

// The formula engine runs for the whole test process.
testing::Environment* const g_environment = AddEngineEnvironment<FormulaEngineStartup, FormulaEngineShutdown>();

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
