/*
 * Edits five checkbox settings stored under kQuvoSettingsSubKey, plus the document part's start
 * page. The kSettings table links each value name to its default and member, so OnInitDialog reads
 * every row and OnOK writes every row back. The start page is not in the table: it reaches the
 * dialog only through RunSettingsCommand and returns to data.m_iPage on OK. The error-marks box
 * enables its two dependent boxes.
 */
#include "document/editor/QuvoDlgSettings.h"

#include "document/QuvoSubData.h"
#include "env/RegSettings.h"
#include "env/Settings.h"
#include "platform/vanq/vanq.h"
#include "resources/EditorIds.h"
#include "resources/SmallDialogIds.h"
#include "resources/SuiteResources.h"

namespace {

// The settings of the dialog: value name, default and member, in the order of the boxes.
struct SettingRow {
  const char* value;
  long defaultValue;
  // A pointer to member lets a single loop read and write each row. A new row also needs its
  // DDX_Check line.
  int CQuvoDlgSettings::*member;
};
constexpr SettingRow kSettings[] = {
    {"bGenErrors", 1, &CQuvoDlgSettings::m_bGenErrors},
    {"bVariableOverwritten", 1, &CQuvoDlgSettings::m_bVariableOverwritten},
    {"bUnknownVar", 1, &CQuvoDlgSettings::m_bUnknownVar},
    {"ltCmd", 0, &CQuvoDlgSettings::m_bLtCmd},
    {"ltHide", 0, &CQuvoDlgSettings::m_bLtHide},
};

}  // namespace

BEGIN_MESSAGE_MAP(CQuvoDlgSettings, CDialog)
  ON_BN_CLICKED(IDC_SETTINGS_GEN_ERRORS, OnGenErrors)
END_MESSAGE_MAP()

CQuvoDlgSettings::CQuvoDlgSettings(CWnd* pParent) : CDialog(IDD_QUVO_SETTINGS, pParent) {
  suiteres::RegisterSuiteResources();
}

void CQuvoDlgSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_SETTINGS_GEN_ERRORS, m_bGenErrors);
  DDX_Check(pDX, IDC_SETTINGS_OVERWRITTEN, m_bVariableOverwritten);
  DDX_Check(pDX, IDC_SETTINGS_UNKNOWN_VAR, m_bUnknownVar);
  DDX_Check(pDX, IDC_SETTINGS_LT_CMD, m_bLtCmd);
  DDX_Check(pDX, IDC_SETTINGS_LT_HIDE, m_bLtHide);
  DDX_Text(pDX, IDC_SETTINGS_START_PAGE, m_iStartPage);
}

BOOL CQuvoDlgSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  VANQ_HWNDTranslate(m_hWnd, "Orvan Eingabe", "tragon_i_Quvo", "DlgSettings");
  for (const SettingRow& row : kSettings)
    this->*row.member = static_cast<int>(ReadSettingInt(kQuvoSettingsSubKey, row.value, row.defaultValue));
  // The base OnInitDialog already exchanged the members before the registry read, so this second
  // exchange is what shows the values just read.
  UpdateData(FALSE);
  UpdateData(TRUE);
  // Runs after the boxes are filled, because it reads the state of the error-marks box.
  EnableVariableMarks();
  return TRUE;
}

void CQuvoDlgSettings::OnOK() {
  // If DDX fails, for example on a start page that is not a number, the dialog stays open and
  // nothing is written.
  if (!UpdateData(TRUE)) return;
  CRegSettings& settings = CreateRegSettings();
  // Only the five table rows go to the registry; the start page is not written there.
  for (const SettingRow& row : kSettings) settings.SetInt(kQuvoSettingsSubKey, row.value, this->*row.member);
  EndDialog(IDOK);
}

void CQuvoDlgSettings::OnGenErrors() { EnableVariableMarks(); }

// The marks of overwritten and undefined variables are error marks: they count only with error marks on.
// Their ticks stay as they are.
void CQuvoDlgSettings::EnableVariableMarks() {
  // Reads the box itself rather than m_bGenErrors, so a click takes effect before any UpdateData.
  const BOOL on = IsDlgButtonChecked(IDC_SETTINGS_GEN_ERRORS) == BST_CHECKED;
  for (int id : {IDC_SETTINGS_OVERWRITTEN, IDC_SETTINGS_UNKNOWN_VAR})
    if (CWnd* box = GetDlgItem(id)) box->EnableWindow(on);
}

void RunSettingsCommand(CWnd* parent, CQuvoSubData& data) {
  CQuvoDlgSettings dlg(parent);
  dlg.m_iStartPage = data.m_iPage;
  // On Cancel, m_iPage keeps its value.
  if (dlg.DoModal() == IDOK) data.m_iPage = dlg.m_iStartPage;
}
