// The script host's editor (dialog 105): the script in a multi-line edit with a fixed-width font, the error
// with its position above it, the caret at the error's line and column. OK gives the edited text, Cancel
// leaves it as it was. RegisterScriptEditor makes it the editor of QXSCRIPT_EditMacro.
#pragma once

#include "platform/mfc/AfxCmn.h"

class CQuvoDlgEditScript : public CDialog {
 public:
  explicit CQuvoDlgEditScript(CWnd* pParent = nullptr);

  CString m_sText;   // the script; the edited text after OK
  CString m_sError;  // empty: no error
  int m_nLine = -1;  // the error's line and column, 1-based; below 1: the caret at the start
  int m_nColumn = -1;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  void ShowError();
  void PutCaret();
};

// The dialog as the editor of QXSCRIPT_EditMacro, and no editor again.
void RegisterScriptEditor();
void UnregisterScriptEditor();
