// The editor's replace dialog (dialog 11511, "Ersetzen") and the replace commands: like the search, with the
// replacement text and the ask and replace-all options.
#pragma once

#include "platform/mfc/AfxWin.h"

class CQuvoRichEditCtrl;
class CQuvoSubData;

class CQuvoDlgReplace : public CDialog {
 public:
  explicit CQuvoDlgReplace(CWnd* pParent = nullptr);

  BOOL m_bReplaceAll = FALSE;  // 11565 "Alle ersetzen"
  BOOL m_bWholeText = TRUE;    // 11562 "Gesamter Text"
  BOOL m_bCase = FALSE;        // 11558 "Groß/Kleinschreibung"
  BOOL m_bAsk = FALSE;         // 11564 "Nachfragen"
  int m_nDirection = 1;        // 11560 "Aufwärts" = 0, 11561 "Abwärts" = 1
  CString m_sSearch;           // 11557
  CString m_sReplace;          // 11563
  BOOL m_bWord = FALSE;        // 11559 "Nur ganze Wörter"

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnWholeText();
  DECLARE_MESSAGE_MAP()
};

// Command 11540: the dialog on the document part's settings; on OK they are stored back (with "Gesamter
// Text" the direction becomes 1 and the caret goes to the start), "Nachfragen" for the replace again too, and
// the replacement runs.
void RunReplaceCommand(CWnd* parent, CQuvoRichEditCtrl& ctrl, CQuvoSubData& data);
// Alt+F3: the next hit replaced with the stored texts and options, not all; it asks as the replace dialog
// last said (before any, it asks).
void ReplaceAgain(CQuvoRichEditCtrl& ctrl, CQuvoSubData& data);
