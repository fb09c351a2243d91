// The editor: creation, layout, toolbars and their boxes, tooltips, key and mouse entry.
#include "document/QuvoSubDlg.h"

#include "resources/EditorIds.h"

IMPLEMENT_DYNAMIC(CQuvoSubDlg, CDialog)

BEGIN_MESSAGE_MAP(CQuvoSubDlg, CDialog)
ON_COMMAND(ID_QUVO_WRITE_CALCULATE, OnWriteAndCalculate)
ON_COMMAND(ID_QUVO_CALC_OPEN_OUTPUT, OnCalculateAndOpenOutput)
ON_COMMAND(ID_QUVO_TAKEOVER, OnValueTransfer)
ON_COMMAND(ID_QUVO_OVERVIEW, OnFormulaOverview)
END_MESSAGE_MAP()

CQuvoSubDlg::CQuvoSubDlg(CWnd* pParent) : CDialog(IDD_QUVO_SUBDLG, pParent) {}

CQuvoSubDlg::~CQuvoSubDlg() = default;

BOOL CQuvoSubDlg::SyncDocument(BOOL store) { (void)store; return TRUE; }
void CQuvoSubDlg::SyncToolbarState() {}
void CQuvoSubDlg::EditInputValues(BOOL force, CQuvoSubData* data) { (void)force; (void)data; }
void CQuvoSubDlg::ApplyZoom() {}
BOOL CQuvoSubDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return CDialog::OnNotify(wParam, lParam, pResult);
}
void CQuvoSubDlg::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }
BOOL CQuvoSubDlg::PreTranslateMessage(MSG* pMsg) { return CDialog::PreTranslateMessage(pMsg); }
BOOL CQuvoSubDlg::OnInitDialog() { return CDialog::OnInitDialog(); }
