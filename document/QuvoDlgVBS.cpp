#include "document/QuvoDlgVBS.h"

#include "document/DocumentScripts.h"
#include "document/QuvoSubData.h"
#include "resources/EditorIds.h"
#include "resources/SuiteResources.h"

BEGIN_MESSAGE_MAP(CQuvoDlgVBS, CDialog)
END_MESSAGE_MAP()

CQuvoDlgVBS::CQuvoDlgVBS(CWnd* pParent) : CDialog(IDD_QUVO_VBS, pParent) { suiteres::RegisterSuiteResources(); }

BOOL CQuvoDlgVBS::EditMacroFile(int session, LPCTSTR path, LPCTSTR error, int line, int column) {
  return ::EditMacroFile(session, path, error, line, column);
}

void CQuvoDlgVBS::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }
BOOL CQuvoDlgVBS::OnInitDialog() { return CDialog::OnInitDialog(); }
void CQuvoDlgVBS::OnEditOrvanFile() {}
void CQuvoDlgVBS::OnEditUserFile() {}
void CQuvoDlgVBS::OnEditScript() {}
void CQuvoDlgVBS::OnChooseUserFile() {}
void CQuvoDlgVBS::OnHelp() {}
void CQuvoDlgVBS::OnScriptHelp() {}

void RunScriptCommand(CWnd*, CQuvoSubData&) {}
