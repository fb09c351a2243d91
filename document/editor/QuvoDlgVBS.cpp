#include "document/editor/QuvoDlgVBS.h"

#include "document/DocumentScripts.h"
#include "document/QuvoSubData.h"
#include "document/editor/HelpFiles.h"
#include "env/Folders.h"
#include "env/GlobalUtilities.h"
#include "env/RegSettings.h"
#include "platform/mfc/AfxDlgs.h"
#include "platform/qxscript/qxscript.h"
#include "platform/vanq/vanq.h"
#include "platform/win/codepage.h"
#include "platform/win/pathmap.h"
#include "resources/EditorIds.h"
#include "resources/SmallDialogIds.h"
#include "resources/SuiteResources.h"

namespace {

constexpr const char kApp[] = "Orvan Eingabe";
constexpr const char kModule[] = "tragon_i_Quvo";
constexpr const char kSection[] = "DlgVBS";

// A macro file as the dialog shows it: by the host path the user knows it under.
CString ShownPath(const CString& path) { return winplat::HostPathsInText(path.GetString()).c_str(); }

// The path kept for what a field shows: the path given while the field shows it, a host path typed as its
// Windows path, anything else as it is.
CString KeptPath(const CString& shown, const CString& given) {
  if (shown == ShownPath(given)) return given;
  if (!shown.IsEmpty() && shown[0] == '/') return winplat::ToWindowsPath(winplat::Cp1252ToUtf8(shown.str())).c_str();
  return shown;
}

}  // namespace

BEGIN_MESSAGE_MAP(CQuvoDlgVBS, CDialog)
  ON_BN_CLICKED(IDC_VBS_EDIT_ORVAN, OnEditOrvanFile)
  ON_BN_CLICKED(IDC_VBS_EDIT_USER, OnEditUserFile)
  ON_BN_CLICKED(IDC_VBS_EDIT_SCRIPT, OnEditScript)
  ON_BN_CLICKED(IDC_VBS_CHOOSE_USER, OnChooseUserFile)
  ON_BN_CLICKED(IDC_VBS_HELP, OnHelp)
  ON_BN_CLICKED(IDC_VBS_SCRIPT_HELP, OnScriptHelp)
END_MESSAGE_MAP()

CQuvoDlgVBS::CQuvoDlgVBS(CWnd* pParent) : CDialog(IDD_QUVO_VBS, pParent) { suiteres::RegisterSuiteResources(); }

BOOL CQuvoDlgVBS::EditMacroFile(int session, LPCTSTR path, LPCTSTR error, int line, int column) {
  return ::EditMacroFile(session, path, error, line, column);
}

void CQuvoDlgVBS::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  CString maker = ShownPath(m_sOrvanMacroFile);
  CString user = ShownPath(m_sUserMacroFile);
  DDX_Text(pDX, IDC_VBS_ORVAN_FILE, maker);
  DDX_Text(pDX, IDC_VBS_USER_FILE, user);
  if (!pDX->m_bSaveAndValidate) return;
  m_sOrvanMacroFile = KeptPath(maker, m_sOrvanMacroFile);
  m_sUserMacroFile = KeptPath(user, m_sUserMacroFile);
}

BOOL CQuvoDlgVBS::OnInitDialog() {
  CDialog::OnInitDialog();
  VANQ_HWNDTranslate(m_hWnd, kApp, kModule, kSection);
  return TRUE;
}

void CQuvoDlgVBS::OnEditOrvanFile() {
  UpdateData(TRUE);
  EditMacroFile(m_hSession, m_sOrvanMacroFile, "", -1, -1);
}

void CQuvoDlgVBS::OnEditUserFile() {
  UpdateData(TRUE);
  EditMacroFile(m_hSession, m_sUserMacroFile, "", -1, -1);
}

void CQuvoDlgVBS::OnEditScript() { m_sScript = QXSCRIPT_EditMacro(m_hSession, m_sScript, "", -1, -1); }

void CQuvoDlgVBS::OnChooseUserFile() {
  if (!UpdateData(TRUE)) return;
  CCurrentDirGuard keepCurrentDir;
  const CString filter = VANQ_Translate(kApp, kModule, kSection, "Visual BasicScript Dateien|*.bas;*.vbs||");
  const CString folder = GetDriveAndFolder(m_sUserMacroFile);
  CFileDialog dlg(TRUE, "*.bas", nullptr, OFN_HIDEREADONLY | OFN_NOCHANGEDIR, filter, this);
  dlg.m_ofn.lpstrInitialDir = folder;
  if (dlg.DoModal() != IDOK) return;
  m_sUserMacroFile = dlg.GetPathName();
  UpdateData(FALSE);
}

void CQuvoDlgVBS::OnHelp() { OpenHelpFile("qx-quvo.chm", "/Visual_Basic_Script.htm"); }

void CQuvoDlgVBS::OnScriptHelp() { OpenHelpFile("script56.chm", "/html/vsgrpfeatures.htm"); }

void RunScriptCommand(CWnd* parent, CQuvoSubData& data) {
  for (;;) {
    CQuvoDlgVBS dlg(parent);
    GetMacroFilePaths(dlg.m_sOrvanMacroFile, dlg.m_sUserMacroFile);
    dlg.m_sScript = data.m_sScript;
    dlg.m_hSession = data.m_hSession;
    if (dlg.DoModal() != IDOK) return;
    CRegSettings& settings = CreateRegSettings();
    settings.SetString(kQuvoSettingsSubKey, kMakerMacroFileValue, dlg.m_sOrvanMacroFile);
    settings.SetString(kQuvoSettingsSubKey, kUserMacroFileValue, dlg.m_sUserMacroFile);
    data.m_sScript = dlg.m_sScript;
    if (data.LoadMacros(FALSE)) return;
  }
}
