#include "document/QuvoDlgSettings.h"

#include "document/QuvoSubData.h"
#include "resources/EditorIds.h"
#include "resources/SuiteResources.h"

BEGIN_MESSAGE_MAP(CQuvoDlgSettings, CDialog)
END_MESSAGE_MAP()

CQuvoDlgSettings::CQuvoDlgSettings(CWnd* pParent) : CDialog(IDD_QUVO_SETTINGS, pParent) {
  suiteres::RegisterSuiteResources();
}

void CQuvoDlgSettings::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }
BOOL CQuvoDlgSettings::OnInitDialog() { return CDialog::OnInitDialog(); }
void CQuvoDlgSettings::OnOK() { CDialog::OnOK(); }
void CQuvoDlgSettings::OnGenErrors() {}
void CQuvoDlgSettings::EnableVariableMarks() {}

void RunSettingsCommand(CWnd*, CQuvoSubData&) {}
