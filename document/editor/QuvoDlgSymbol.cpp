#include "document/editor/QuvoDlgSymbol.h"

#include <cstring>

#include "document/editor/QuvoRichEditCtrl.h"
#include "document/editor/QuvoSubDlg.h"
#include "env/FontCache.h"
#include "env/RegSettings.h"
#include "env/Settings.h"
#include "platform/vanq/vanq.h"
#include "resources/EditorIds.h"
#include "resources/SmallDialogIds.h"
#include "resources/SuiteResources.h"

namespace {

constexpr const char kPosXValue[] = "symbolDlgPosX";
constexpr const char kPosYValue[] = "symbolDlgPosY";
constexpr const char kExtraHeightValue[] = "symbolH";
constexpr int kMaxExtraHeight = 32;

// The extra height within the spin's range (a stored value may lie outside it).
int ClampExtraHeight(long points) {
  return static_cast<int>(points < 0 ? 0 : points > kMaxExtraHeight ? kMaxExtraHeight : points);
}

// Face (none: the face stays) and height (twips) for the selection, or for what is typed at an empty
// selection; never the word around the caret.
void SetSelectionFont(CQuvoRichEditCtrl& ctrl, const char* face, LONG twips) {
  CHARFORMAT2 cf{};
  cf.cbSize = sizeof cf;
  cf.dwMask = CFM_SIZE;
  cf.yHeight = twips;
  if (face) {
    cf.dwMask |= CFM_FACE;
    lstrcpyn(cf.szFaceName, face, sizeof cf.szFaceName);
  }
  ctrl.SetSelectionCharFormat(cf);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Glyph buttons

BEGIN_MESSAGE_MAP(CBtnInsertSymbol, CButton)
  ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

void CBtnInsertSymbol::InsertGlyph(CQuvoRichEditCtrl& target, const CString& glyph, int extraHeightPt) {
  long start = 0;
  long end = 0;
  target.GetSel(start, end);
  // The text's font and height: the selection's, or those the text gives at its start when the selection
  // is in the symbol font (a glyph's enlarged height never carries over to the next one).
  CHARFORMAT2 cf{};
  cf.cbSize = sizeof cf;
  DWORD mask = target.GetSelectionCharFormat(cf);
  if (!(mask & CFM_FACE) || cf.bCharSet == SYMBOL_CHARSET) {
    target.GetTextFormatAt(start, cf);
    mask = cf.dwMask;
  }
  const LONG height = cf.yHeight;
  target.ReplaceSel(glyph);
  target.SetSel(start, start + 1);
  SetSelectionFont(target, "Symbol", height + extraHeightPt * 20);
  // Typing goes on in the text's font at the text's height.
  target.SetSel(start + 1, start + 1);
  const bool textFace = (mask & CFM_FACE) && cf.szFaceName[0] && cf.bCharSet != SYMBOL_CHARSET;
  SetSelectionFont(target, textFace ? cf.szFaceName : nullptr, height);
  target.SetFocus();
}

void CBtnInsertSymbol::OnClicked() {
  if (!m_pTarget || !m_pTarget->m_hWnd) return;
  int extraHeight = 0;
  if (m_pDialog) {
    // A height that does not pass was reported; the dialog keeps its last good one.
    const int lastHeight = m_pDialog->m_nExtraHeight;
    if (!m_pDialog->UpdateData(TRUE)) {
      m_pDialog->m_nExtraHeight = lastHeight;
      return;
    }
    extraHeight = m_pDialog->m_nExtraHeight;
  }
  CString glyph;
  GetWindowText(glyph);
  InsertGlyph(*m_pTarget, glyph, extraHeight);
}

// ---------------------------------------------------------------------------------------------------------
// The dialog

BEGIN_MESSAGE_MAP(CQuvoDlgSymbol, CDialog)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CQuvoDlgSymbol::CQuvoDlgSymbol(CQuvoSubDlg* pEditor) : CDialog(IDD_QUVO_SYMBOL, nullptr), m_pEditor(pEditor) {
  suiteres::RegisterSuiteResources();
}

CQuvoDlgSymbol::~CQuvoDlgSymbol() {
  if (m_hWnd) DestroyWindow();
}

BOOL CQuvoDlgSymbol::Create(CWnd* pParent) { return CDialog::Create(IDD_QUVO_SYMBOL, pParent); }

CString CQuvoDlgSymbol::GlyphCaption(UINT id) {
  if (id < kFirstGlyphId || id > kLastGlyphId) return CString();
  char c = '^';
  if (id <= 11595)
    c = static_cast<char>('a' + (id - 11570));
  else if (id <= 11621)
    c = static_cast<char>('A' + (id - 11596));
  else if (id <= 11713)
    c = static_cast<char>(0xA1 + (id - 11622));
  return CString(c);
}

void CQuvoDlgSymbol::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  for (UINT id = kFirstGlyphId; id <= kLastGlyphId; ++id) DDX_Control(pDX, static_cast<int>(id), GlyphButton(id));
  DDX_Control(pDX, IDC_SYMBOL_SPIN, m_spin);
  DDX_Text(pDX, IDC_SYMBOL_EXTRA_HEIGHT, m_nExtraHeight);
  DDV_MinMaxInt(pDX, m_nExtraHeight, 0, kMaxExtraHeight);
}

BOOL CQuvoDlgSymbol::OnInitDialog() {
  CDialog::OnInitDialog();
  VANQ_HWNDTranslate(m_hWnd, "Orvan Eingabe", "tragon_i_Quvo", "DlgSymbol");
  CFont* symbolFont = GetDerivedFont("Symbol", FALSE, FALSE, 18, FW_NORMAL);
  CQuvoRichEditCtrl* target = m_pEditor ? &m_pEditor->GetDocumentCtrl() : nullptr;
  for (UINT id = kFirstGlyphId; id <= kLastGlyphId; ++id) {
    CBtnInsertSymbol& button = GlyphButton(id);
    button.m_pTarget = target;
    button.m_pDialog = this;
    button.SetFont(symbolFont, FALSE);
    button.SetWindowText(GlyphCaption(id));
  }
  const int x = static_cast<int>(ReadSettingInt(kQuvoSettingsSubKey, kPosXValue, 300));
  const int y = static_cast<int>(ReadSettingInt(kQuvoSettingsSubKey, kPosYValue, 200));
  SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_spin.SetRange(0, kMaxExtraHeight);
  m_nExtraHeight = ClampExtraHeight(ReadSettingInt(kQuvoSettingsSubKey, kExtraHeightValue, 2));
  UpdateData(FALSE);
  return TRUE;
}

// Enter does not close the dialog.
void CQuvoDlgSymbol::OnOK() {}

// The close box and Escape hide the dialog; the editor shows it again.
void CQuvoDlgSymbol::OnCancel() {
  if (m_pEditor) m_pEditor->m_bSymbolDlgShowing = FALSE;
  ShowWindow(SW_HIDE);
}

void CQuvoDlgSymbol::OnDestroy() {
  // No data-exchange message while the window goes: an edit that does not read as a height in the spin's
  // range keeps the last one.
  BOOL read = FALSE;
  const int extraHeight = static_cast<int>(GetDlgItemInt(IDC_SYMBOL_EXTRA_HEIGHT, &read, TRUE));
  if (read && extraHeight == ClampExtraHeight(extraHeight)) m_nExtraHeight = extraHeight;
  CRect rect;
  GetWindowRect(&rect);
  CRegSettings& settings = CreateRegSettings();
  settings.SetInt(kQuvoSettingsSubKey, kPosXValue, rect.left);
  settings.SetInt(kQuvoSettingsSubKey, kPosYValue, rect.top);
  settings.SetInt(kQuvoSettingsSubKey, kExtraHeightValue, m_nExtraHeight);
  CDialog::OnDestroy();
}
