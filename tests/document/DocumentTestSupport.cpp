#include "tests/document/DocumentTestSupport.h"

#include "env/Registry.h"
#include "env/SettingsKeys.h"
#include "formula/FormulaEngine.h"
#include "tests/support/EngineEnvironment.h"
#include "platform/qxscript/qxscript.h"

namespace {

// The formula engine runs for the whole test process.
testing::Environment* const g_environment = AddEngineEnvironment<FormulaEngineStartup, FormulaEngineShutdown>();

}  // namespace

void SetQuvoSetting(const char* name, const char* text) {
  CRegistry reg;
  ASSERT_TRUE(reg.Connect(HKEY_CURRENT_USER, nullptr));
  ASSERT_TRUE(reg.CreateKey(CString(kSettingsBaseKey) + "\\Quvo"));
  if (text)
    ASSERT_TRUE(reg.SetStringValue(name, text));
  else
    reg.DeleteValue(name);
  reg.Close();
}

void DocumentTest::SetUp() {
  SetQuvoSetting("orvanMacroFile", MakerFile().c_str());
  SetQuvoSetting("userMacroFile", UserFile().c_str());
  m_doc = QXDOM_CreateDoc("test");
  ASSERT_NE(m_doc, nullptr);
}

void DocumentTest::TearDown() {
  qxscript::SetMacroEditor(nullptr);
  SetFormulaPassHandler(nullptr);
  QXDOM_CloseDoc(m_doc);
}
