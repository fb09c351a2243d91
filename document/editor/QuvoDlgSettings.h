// The formula engine's settings dialog (dialog 103): error marks, the marks of overwritten and undefined
// variables (only with error marks on), the load-takeover protocol options and the document's start page.
#pragma once

#include "platform/mfc/AfxCmn.h"

class CQuvoSubData;

class CQuvoDlgSettings : public CDialog {
 public:
  explicit CQuvoDlgSettings(CWnd* pParent = nullptr);

  int m_bGenErrors = 0;            // 1007
  int m_bVariableOverwritten = 0;  // 1008
  int m_bUnknownVar = 0;           // 1009
  int m_bLtCmd = 0;                // 1023
  int m_bLtHide = 0;               // 1024
  int m_iStartPage = 0;            // edit 1025

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnGenErrors();
  DECLARE_MESSAGE_MAP()

 private:
  void EnableVariableMarks();
};

// The editor's settings command: the dialog with the document part's start page; on OK the settings are
// written and the start page stored back into the document part.
void RunSettingsCommand(CWnd* parent, CQuvoSubData& data);
