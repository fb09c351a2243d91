#include "document/QuvoDlgSymbol.h"

#include "document/QuvoRichEditCtrl.h"
#include "resources/EditorIds.h"
#include "resources/SuiteResources.h"

BEGIN_MESSAGE_MAP(CBtnInsertSymbol, CButton)
END_MESSAGE_MAP()

void CBtnInsertSymbol::InsertGlyph(CQuvoRichEditCtrl&, const CString&, int) {}
void CBtnInsertSymbol::OnClicked() {}

BEGIN_MESSAGE_MAP(CQuvoDlgSymbol, CDialog)
END_MESSAGE_MAP()

CQuvoDlgSymbol::CQuvoDlgSymbol(CQuvoSubDlg* pEditor) : CDialog(IDD_QUVO_SYMBOL, nullptr), m_pEditor(pEditor) {
  suiteres::RegisterSuiteResources();
}

CQuvoDlgSymbol::~CQuvoDlgSymbol() = default;

BOOL CQuvoDlgSymbol::Create(CWnd* pParent) { return CDialog::Create(IDD_QUVO_SYMBOL, pParent); }

CString CQuvoDlgSymbol::GlyphCaption(UINT) { return CString(); }

void CQuvoDlgSymbol::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }
BOOL CQuvoDlgSymbol::OnInitDialog() { return CDialog::OnInitDialog(); }
void CQuvoDlgSymbol::OnOK() {}
void CQuvoDlgSymbol::OnCancel() {}
void CQuvoDlgSymbol::OnDestroy() {}
