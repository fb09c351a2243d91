// The editor's data road: the text between control and document part, the toolbars after the format at the
// caret, the input values of a template document and the zoom.
#include "document/editor/QuvoSubDlg.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "document/FormulaEvaluation.h"
#include "document/FormulaRewrite.h"
#include "document/RtfScan.h"
#include "document/editor/QuvoDlgInputVal.h"
#include "env/RegSettings.h"
#include "env/TranslatedText.h"
#include "formula/OrvanParser.h"
#include "platform/mfc/AfxMsgBox.h"
#include "resources/EditorIds.h"

namespace {

// The zoom the control can show, percent (a ratio from 1/64 to 64).
constexpr int kLeastZoomPercent = 2;
constexpr int kMostZoomPercent = 6400;
// A zoom box number is taken between these, both excluded.
constexpr int kZoomNumberFloor = 10;
constexpr int kZoomNumberCeiling = 250;
// Decimals an input value may grow to when the formula's digits would change it.
constexpr int kMostInputDecimals = 6;

}  // namespace

// ---- Document ----

BOOL CQuvoSubDlg::SyncDocument(BOOL store) {
  if (m_pSubData == nullptr) return FALSE;
  if (store) {
    UpdateData(TRUE);
    // Empty: nothing but the final paragraph mark, which the control's text and selections leave out.
    m_pSubData->m_bIsEmpty = m_ctrlDoc.GetWindowTextLength() == 0;
    m_ctrlDoc.StreamOutRtf(m_pSubData->m_rtfText, FALSE);
    // The zoom choice is stored when the setting reads otherwise: an editor opened and closed without
    // choosing another zoom leaves the settings file alone.
    if (m_wndToolBar2.m_comboZoom.GetSafeHwnd() != nullptr) {
      const long zoom = m_wndToolBar2.m_comboZoom.GetCurSel();
      CRegSettings* settings = GetRegSettings();
      if (settings != nullptr && zoom != StoredZoomIndex()) settings->SetInt(kQuvoSettingsSubKey, "iZoom", zoom);
    }
    return TRUE;
  }

  m_ctrlDoc.StreamInRtf(m_pSubData->m_rtfText, FALSE);
  if (m_pSubData->m_bReload) {
    // The text just generated from a position of another program takes the control's own form.
    m_ctrlDoc.SetSel(0, -1);
    m_ctrlDoc.Copy();
    m_ctrlDoc.Paste();
    Calculate();
    m_pSubData->m_bReload = FALSE;
  }
  m_pSubData->RefreshAndRecalculate();
  Calculate();
  ApplyZoom();
  m_ctrlDoc.Invalidate();
  SyncToolbarState();
  return UpdateData(FALSE);
}

// ---- Toolbar state ----

void CQuvoSubDlg::SyncToolbarState() {
  if (m_ctrlDoc.GetSafeHwnd() == nullptr) return;
  CHARFORMAT2 cf{};
  cf.cbSize = sizeof(cf);
  const DWORD charMask = m_ctrlDoc.GetCharFormat(cf);
  auto effect = [&](DWORD mask, DWORD bit, BOOL& mirror, UINT id) {
    if ((charMask & mask) == 0) return;
    mirror = (cf.dwEffects & bit) != 0;
    PressButton(m_wndToolBar1, id, mirror);
  };
  effect(CFM_BOLD, CFE_BOLD, m_bBold, ID_QUVO_BOLD);
  effect(CFM_ITALIC, CFE_ITALIC, m_bItalic, ID_QUVO_ITALIC);
  effect(CFM_UNDERLINE, CFE_UNDERLINE, m_bUnderline, ID_QUVO_UNDERLINE);
  effect(CFM_SUBSCRIPT, CFE_SUBSCRIPT, m_bSubscript, ID_QUVO_SUBSCRIPT);
  effect(CFM_SUPERSCRIPT, CFE_SUPERSCRIPT, m_bSuperscript, ID_QUVO_SUPERSCRIPT);
  if ((charMask & CFM_FACE) != 0) {
    m_bSymbolFont = strcmp(cf.szFaceName, "Symbol") == 0;
    PressButton(m_wndToolBar1, ID_QUVO_SYMBOLFONT, m_bSymbolFont);
  }
  CString height;
  if ((charMask & CFM_SIZE) != 0) height.Format("%ld", static_cast<long>(cf.yHeight / 20));
  ShowTextHeight(height, (charMask & CFM_SIZE) != 0 && cf.yHeight % 20 == 0);
  if ((charMask & CFM_COLOR) != 0) {
    m_bFormula = (cf.dwEffects & CFE_AUTOCOLOR) == 0 && cf.crTextColor == m_ctrlDoc.GetFormulaColor();
    PressButton(m_wndToolBar1, ID_QUVO_FORMULA, m_bFormula);
  }

  PARAFORMAT2 pf{};
  pf.cbSize = sizeof(pf);
  const DWORD paraMask = m_ctrlDoc.GetParaFormat(pf);
  m_nNumbering = (paraMask & PFM_NUMBERING) != 0 ? pf.wNumbering : 0;
  PressButton(m_wndToolBar2, ID_QUVO_BULLETS, m_nNumbering == 1);
  m_nAlign = (paraMask & PFM_ALIGNMENT) != 0 ? richformat::MirrorOfAlignment(pf.wAlignment) : -1;
  static const UINT kAlignButtons[] = {ID_QUVO_ALIGN_LEFT, ID_QUVO_ALIGN_CENTER, ID_QUVO_ALIGN_RIGHT,
                                       ID_QUVO_ALIGN_JUSTIFY};
  for (int a = 0; a < 4; ++a) PressButton(m_wndToolBar2, kAlignButtons[a], m_nAlign == a);
  m_nStyle = (paraMask & PFM_STYLE) != 0 ? richformat::StyleIndexOfParaStyle(pf.sStyle) : -1;
  if (m_wndToolBar2.m_comboStyle.GetSafeHwnd() != nullptr) m_wndToolBar2.m_comboStyle.SetCurSel(m_nStyle);
  m_nLeftIndent = (paraMask & PFM_STARTINDENT) != 0 ? pf.dxStartIndent : 0;
  m_nOffset = (paraMask & PFM_OFFSET) != 0 ? pf.dxOffset : 0;
  m_nLineSpacing = static_cast<BYTE>(
      (paraMask & PFM_LINESPACING) != 0 ? richformat::LineSpacingIndexOf(pf.dyLineSpacing) : 255);
}

// The list's choice goes with the text, so that choosing another entry applies it and the entry of the
// height shown is the one ticked; a height between the points has no entry. Unchanged parts are not touched.
void CQuvoSubDlg::ShowTextHeight(const CString& height, BOOL inList) {
  CComboBox& box = m_wndToolBar2.m_comboHeight;
  if (box.GetSafeHwnd() == nullptr) return;
  const int entry = inList && !height.IsEmpty() ? box.FindStringExact(-1, height) : -1;
  if (box.GetCurSel() != entry) box.SetCurSel(entry);
  CString shown;
  box.GetWindowText(shown);
  if (shown != height) box.SetWindowText(height);
}

// ---- Input values ----

int CQuvoSubDlg::InputValueDigits(double value, int digits) {
  CString text;
  text.Format("%.*lf", digits, value);
  if (strtod(text, nullptr) == value) return digits;
  text.Format("%.*lf", kMostInputDecimals, value);
  int decimals = kMostInputDecimals;
  while (decimals > 0 && text[text.GetLength() - (kMostInputDecimals - decimals) - 1] == '0') --decimals;
  return decimals;
}

void CQuvoSubDlg::EditInputValues(BOOL force, CQuvoSubData* data) {
  if (data == nullptr || data->m_inputValues.GetSize() == 0) return;
  if (!force) {
    const HQXDOC position = data->m_pOwner != nullptr ? data->m_pOwner->GetPositionDoc() : nullptr;
    const HQXELEM root = position != nullptr ? QXDOM_GetRootElement(position) : nullptr;
    const HQXELEM info = root != nullptr ? QXDOM_FindFirstChild(root, "info") : nullptr;
    if (info == nullptr || QXDOM_GetInt(info, "bIsTemplate") == 0) return;
  }

  CFormulaList formulas;
  ScanFormulas(data->m_rtfText, formulas, kFormulaColor);
  for (int i = 0; i < formulas.GetSize(); ++i) ParseFormula(formulas[i]);

  CQuvoDlgInputVal dialog(this);
  dialog.m_pInputValues = &data->m_inputValues;
  for (int v = 0; v < data->m_inputValues.GetSize(); ++v) {
    CString unit;
    for (int i = 0; i < formulas.GetSize() && unit.IsEmpty(); ++i)
      if (formulas[i].name == data->m_inputValues[v].varName) unit = formulas[i].unit;
    dialog.m_formulaUnits.push_back(unit);
  }
  if (dialog.DoModal() != IDOK) return;

  std::unique_ptr<COrvanParser> ownScope;
  COrvanParser* scope = nullptr;
  if (data->m_pOwner != nullptr) {
    scope = &data->m_pOwner->GetModuleScope();
  } else {
    ownScope = std::make_unique<COrvanParser>();
    scope = ownScope.get();
  }

  // Each value goes where the formulas of its name hold their number or expression, written with the
  // formula's digits (more when they would change it); a value that no formula with a result field takes is
  // named to the user.
  CString untaken;
  for (int v = 0; v < data->m_inputValues.GetSize(); ++v) {
    const CQuvoSubData::CVariableDef& input = data->m_inputValues[v];
    BOOL taken = FALSE;
    for (int i = 0; i < formulas.GetSize(); ++i) {
      CFormula& formula = formulas[i];
      if (formula.resultPos == -1 || formula.name != input.varName) continue;
      const int digits = InputValueDigits(input.val, formula.digits);
      CString number;
      number.Format("%.*lf", digits, input.val);
      if (formula.kind == CFormula::KIND_DEFINITION) {  // name = number: the number is its result field too
        formula.digits = digits;
        formula.expression = number;
      } else if (!ReplaceFormulaExpression(formula, number)) {  // name = expression = result keeps its digits
        continue;
      }
      EvaluateFormula(formulas, i, data->m_hSession, *scope, nullptr);
      taken = TRUE;
    }
    if (!taken) untaken += (untaken.IsEmpty() ? "" : ", ") + input.varName;
  }
  RebuildFormulaText(data->m_rtfText, formulas);
  if (!untaken.IsEmpty())
    AfxMessageBox(FormatTranslated(Translate("Diese Eingabewerte stehen in keiner Formel mit Ergebnisfeld und "
                                             "wurden nicht in das Dokument geschrieben: %s"),
                                   {untaken}),
                  MB_OK | MB_ICONEXCLAMATION);
}

// ---- Zoom ----

void CQuvoSubDlg::ApplyZoom() {
  CComboBox& box = m_wndToolBar2.m_comboZoom;
  if (box.GetSafeHwnd() == nullptr || m_ctrlDoc.GetSafeHwnd() == nullptr) return;
  const int index = box.GetCurSel();
  if (index < 0) return;
  CString text;
  box.GetLBText(index, text);
  int percent = 0;
  if (text == Translate(kPageWidth)) {
    percent = PageWidthPercent(m_ctrlDoc);
    if (percent < kLeastZoomPercent || percent > kMostZoomPercent) return;
  } else {
    percent = atoi(text);
    if (percent <= kZoomNumberFloor || percent >= kZoomNumberCeiling) return;
  }
  m_ctrlDoc.SetZoom(percent);
}

int CQuvoSubDlg::PageWidthPercent(COleRichEditCtrl& ctrl) {
  CRect rect;
  ctrl.GetRect(&rect);
  return static_cast<int>(rect.Width() / kPageWidthPixels * 100.0);
}
