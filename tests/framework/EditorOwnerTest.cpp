// The position data as the owner the editor sees: its operations reached through the document part's
// owner interface are the position data's own.
#include "FrameworkTestEnv.h"
#include "env/RegSettings.h"
#include "formula/FormulaEngine.h"
#include "formula/VarDefEntries.h"
#include "framework/QuvoData.h"
#include "platform/ui/uiplat.h"

namespace {

class EditorOwner : public fwtest::InstallFixture {
 protected:
  void SetUp() override {
    InstallFixture::SetUp();
    FormulaEngineStartup();
    GlobalSettings.Create();
  }
  void TearDown() override {
    GlobalSettings.Destroy();
    FormulaEngineShutdown();
  }
};

TEST_F(EditorOwner, OperationsThroughTheOwnerInterfaceAreThePositionDatas) {
  CQuvoData data;
  IQuvoSubDataOwner& owner = data;
  EXPECT_EQ(owner.GetPositionDoc(), nullptr);
  HQXDOC doc = QXDOM_CreateDoc("");
  HQXELEM info = QXDOM_AddChildElement(QXDOM_GetRootElement(doc), "info");
  QXDOM_SetInt(info, "bIsTemplate", 1);
  data.m_hDoc = doc;
  EXPECT_EQ(owner.GetPositionDoc(), doc);

  auto* variable = static_cast<CVarDef::CVarDefVariable*>(CVarDef::CreateEntry(CVarDef::TYPE_VARIABLE));
  variable->m_sVarName = "b";
  variable->m_val.SetText("2.5");
  data.m_varDef.Add(variable);
  owner.UpdateVariables();
  ASSERT_NE(data.m_parser.FindVariable("b"), nullptr);

  // Writing makes the position no template and stores its variables.
  owner.WriteDoc(owner.GetPositionDoc());
  EXPECT_EQ(QXDOM_GetInt(info, "bIsTemplate"), 0);
  EXPECT_NE(QXDOM_FindFirstChild(QXDOM_FindFirstChild(QXDOM_GetRootElement(doc), "input"), "vardef"), nullptr);

  // The value-transfer dialog runs on this position; cancelled, it merges nothing.
  ui::ResetForTests();
  ui::ModalScript cancel;
  cancel.expect = "#522";
  cancel.Click(IDCANCEL);
  ui::PushModalScript(cancel);
  EXPECT_FALSE(owner.RunValueImportDialog(nullptr));
  EXPECT_EQ(ui::TakeModalFailures(), std::vector<std::string>{});
  EXPECT_EQ(data.m_varDef.GetSize(), 1);
  ui::ResetForTests();
  QXDOM_CloseDoc(doc);
}

}  // namespace
