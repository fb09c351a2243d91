// The editor's search dialog (dialog 11510, "Suchen") and the search commands: the dialog starts with the
// document part's search settings, stores them back on OK and runs the control's search.
#pragma once

#include "platform/mfc/AfxWin.h"

class CQuvoRichEditCtrl;
class CQuvoSubData;

class CQuvoDlgSearch : public CDialog {
 public:
  explicit CQuvoDlgSearch(CWnd* pParent = nullptr);

  BOOL m_bCase = FALSE;        // 11558 "Groß/Kleinschreibung"
  int m_nDirection = 0;        // 11560 "Aufwärts" = 0, 11561 "Abwärts" = 1
  CString m_sSearch;           // 11557
  BOOL m_bWord = FALSE;        // 11559 "Nur ganze Wörter"
  BOOL m_bWholeText = TRUE;    // 11562 "Gesamter Text": from the start, downwards

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnWholeText();
  DECLARE_MESSAGE_MAP()
};

// The direction buttons 11560 and 11561 of a search or replace dialog are enabled exactly when "Gesamter
// Text" is off.
void EnableSearchDirection(CWnd& dialog, BOOL wholeText);

// Command 11539: the dialog on the document part's settings; on OK the settings are stored back (with
// "Gesamter Text" the direction becomes 1 and the caret goes to the start) and the search runs.
void RunSearchCommand(CWnd* parent, CQuvoRichEditCtrl& ctrl, CQuvoSubData& data);
// F3: the search again with the stored settings.
void SearchAgain(CQuvoRichEditCtrl& ctrl, CQuvoSubData& data);
