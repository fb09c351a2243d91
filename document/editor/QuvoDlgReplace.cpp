/*
 * Holds the replace dialog and its two commands. RunReplaceCommand copies the document part's
 * search and replace settings into the dialog, shows it, and on OK stores the settings back and
 * runs the control's ReplaceText. ReplaceAgain repeats that call with the stored settings, always
 * with replace-all off. The direction buttons follow the "Gesamter Text" box through
 * EnableSearchDirection.
 */
#include "document/editor/QuvoDlgReplace.h"

#include "document/QuvoSubData.h"
#include "document/editor/QuvoDlgSearch.h"
#include "document/editor/QuvoRichEditCtrl.h"
#include "platform/vanq/vanq.h"
#include "resources/EditorIds.h"
#include "resources/FindDialogIds.h"
#include "resources/SuiteResources.h"

BEGIN_MESSAGE_MAP(CQuvoDlgReplace, CDialog)
  ON_BN_CLICKED(IDC_QUVO_SEARCH_WHOLE, OnWholeText)
END_MESSAGE_MAP()

CQuvoDlgReplace::CQuvoDlgReplace(CWnd* pParent) : CDialog(IDD_QUVO_REPLACE, pParent) {
  suiteres::RegisterSuiteResources();
}

void CQuvoDlgReplace::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_QUVO_REPLACE_ALL, m_bReplaceAll);
  DDX_Check(pDX, IDC_QUVO_SEARCH_WHOLE, m_bWholeText);
  DDX_Check(pDX, IDC_QUVO_SEARCH_CASE, m_bCase);
  DDX_Check(pDX, IDC_QUVO_REPLACE_ASK, m_bAsk);
  // DDX_Radio counts from IDC_QUVO_SEARCH_UP, the first button of its group: 0 means up, 1 means
  // the next button.
  DDX_Radio(pDX, IDC_QUVO_SEARCH_UP, m_nDirection);
  DDX_Text(pDX, IDC_QUVO_SEARCH_TEXT, m_sSearch);
  DDX_Text(pDX, IDC_QUVO_REPLACE_TEXT, m_sReplace);
  DDX_Check(pDX, IDC_QUVO_SEARCH_WORD, m_bWord);
}

BOOL CQuvoDlgReplace::OnInitDialog() {
  CDialog::OnInitDialog();
  VANQ_HWNDTranslate(m_hWnd, "Orvan Eingabe", "tragon_i_Quvo", "DlgReplace");
  // Called here so the direction buttons match the box when the dialog opens. m_bWholeText is
  // never set from the stored data, so each dialog opens with it ticked.
  OnWholeText();
  return TRUE;
}

void CQuvoDlgReplace::OnWholeText() {
  UpdateData(TRUE);
  EnableSearchDirection(*this, m_bWholeText);
}

void RunReplaceCommand(CWnd* parent, CQuvoRichEditCtrl& ctrl, CQuvoSubData& data) {
  CQuvoDlgReplace dlg(parent);
  dlg.m_bCase = data.m_bCase;
  dlg.m_bWord = data.m_bWord;
  dlg.m_nDirection = data.m_nDirection;
  dlg.m_sSearch = data.m_sSearchStr;
  dlg.m_sReplace = data.m_sReplaceStr;
  if (dlg.DoModal() != IDOK) return;
  if (dlg.m_bWholeText) {
    // Searching the whole text means going downwards from the start. The direction is forced
    // before storing, so the data keeps 1 afterwards.
    dlg.m_nDirection = 1;
    ctrl.SetSel(0, 0);
  }
  data.m_bCase = dlg.m_bCase;
  data.m_bWord = dlg.m_bWord;
  data.m_nDirection = dlg.m_nDirection;
  data.m_sSearchStr = dlg.m_sSearch;
  data.m_sReplaceStr = dlg.m_sReplace;
  // m_bAsk is kept for ReplaceAgain, but m_bReplaceAll is not stored, because ReplaceAgain always
  // passes FALSE.
  data.m_bAsk = dlg.m_bAsk;
  ctrl.ReplaceText(data.m_sSearchStr, data.m_sReplaceStr, data.m_bCase, data.m_bWord, data.m_nDirection, dlg.m_bAsk,
                   dlg.m_bReplaceAll);
}

void ReplaceAgain(CQuvoRichEditCtrl& ctrl, CQuvoSubData& data) {
  ctrl.ReplaceText(data.m_sSearchStr, data.m_sReplaceStr, data.m_bCase, data.m_bWord, data.m_nDirection, data.m_bAsk,
                   FALSE);
}
