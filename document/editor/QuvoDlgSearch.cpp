/*
 * Holds the search dialog and its two commands. RunSearchCommand copies the document part's
 * settings into the dialog, shows it, and on OK stores them back and runs the control's FindText.
 * SearchAgain repeats FindText with whatever settings were last stored. EnableSearchDirection is
 * shared with the replace dialog.
 */
#include "document/editor/QuvoDlgSearch.h"

#include "document/QuvoSubData.h"
#include "document/editor/QuvoRichEditCtrl.h"
#include "platform/vanq/vanq.h"
#include "resources/EditorIds.h"
#include "resources/FindDialogIds.h"
#include "resources/SuiteResources.h"

BEGIN_MESSAGE_MAP(CQuvoDlgSearch, CDialog)
  ON_BN_CLICKED(IDC_QUVO_SEARCH_WHOLE, OnWholeText)
END_MESSAGE_MAP()

CQuvoDlgSearch::CQuvoDlgSearch(CWnd* pParent) : CDialog(IDD_QUVO_SEARCH, pParent) {
  suiteres::RegisterSuiteResources();
}

void CQuvoDlgSearch::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_QUVO_SEARCH_CASE, m_bCase);
  // 0 is the up button, IDC_QUVO_SEARCH_UP, and 1 is the button after it in the group.
  DDX_Radio(pDX, IDC_QUVO_SEARCH_UP, m_nDirection);
  DDX_Text(pDX, IDC_QUVO_SEARCH_TEXT, m_sSearch);
  DDX_Check(pDX, IDC_QUVO_SEARCH_WORD, m_bWord);
  DDX_Check(pDX, IDC_QUVO_SEARCH_WHOLE, m_bWholeText);
}

BOOL CQuvoDlgSearch::OnInitDialog() {
  CDialog::OnInitDialog();
  VANQ_HWNDTranslate(m_hWnd, "Orvan Eingabe", "tragon_i_Quvo", "DlgSearch");
  // UpdateData(TRUE) in OnWholeText reads the box that the base OnInitDialog has just filled, so
  // the direction buttons start in the right state.
  OnWholeText();
  return TRUE;
}

void CQuvoDlgSearch::OnWholeText() {
  UpdateData(TRUE);
  EnableSearchDirection(*this, m_bWholeText);
}

void EnableSearchDirection(CWnd& dialog, BOOL wholeText) {
  for (const int id : {IDC_QUVO_SEARCH_UP, IDC_QUVO_SEARCH_DOWN}) {
    // A dialog lacking either button is simply skipped for that id.
    if (CWnd* button = dialog.GetDlgItem(id)) button->EnableWindow(!wholeText);
  }
}

void RunSearchCommand(CWnd* parent, CQuvoRichEditCtrl& ctrl, CQuvoSubData& data) {
  CQuvoDlgSearch dlg(parent);
  dlg.m_bCase = data.m_bCase;
  dlg.m_bWord = data.m_bWord;
  dlg.m_nDirection = data.m_nDirection;
  dlg.m_sSearch = data.m_sSearchStr;
  if (dlg.DoModal() != IDOK) return;
  if (dlg.m_bWholeText) {
    // Example: a stored direction of 0 with "Gesamter Text" ticked is saved as 1, and the search
    // starts from the caret at position 0.
    dlg.m_nDirection = 1;
    ctrl.SetSel(0, 0);
  }
  data.m_bCase = dlg.m_bCase;
  data.m_bWord = dlg.m_bWord;
  data.m_nDirection = dlg.m_nDirection;
  data.m_sSearchStr = dlg.m_sSearch;
  ctrl.FindText(data.m_sSearchStr, data.m_bCase, data.m_bWord, data.m_nDirection, FALSE);
}

void SearchAgain(CQuvoRichEditCtrl& ctrl, CQuvoSubData& data) {
  ctrl.FindText(data.m_sSearchStr, data.m_bCase, data.m_bWord, data.m_nDirection, FALSE);
}
