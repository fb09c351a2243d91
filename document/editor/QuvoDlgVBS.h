// The script dialog (dialog 104): the maker's and the user's macro file and the document's own script,
// each editable in the script host's editor; the user file can be chosen with a file dialog.
// RunScriptCommand is the editor's whole command: the dialog reopens while the scripts fail to load.
#pragma once

#include "platform/mfc/AfxCmn.h"

class CQuvoSubData;

class CQuvoDlgVBS : public CDialog {
 public:
  explicit CQuvoDlgVBS(CWnd* pParent = nullptr);

  // The macro files' paths; the edits show them by their host paths (a host path typed is kept as its Windows
  // path).
  CString m_sOrvanMacroFile;  // edit 1009, read-only
  CString m_sUserMacroFile;   // edit 1010
  CString m_sScript;          // the document's script, edited through button 1013
  int m_hSession = 0;         // the document part's script session

  // Edits a macro file in the script host's editor (no error: empty text, line and column -1).
  static BOOL EditMacroFile(int session, LPCTSTR path, LPCTSTR error, int line, int column);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnEditOrvanFile();
  afx_msg void OnEditUserFile();
  afx_msg void OnEditScript();
  afx_msg void OnChooseUserFile();
  afx_msg void OnHelp();
  afx_msg void OnScriptHelp();
  DECLARE_MESSAGE_MAP()
};

// The editor's script command: paths from the settings, the dialog; on OK the paths written, the script
// given to the document part and the scripts reloaded, the dialog shown again while loading fails and
// the user does not cancel.
void RunScriptCommand(CWnd* parent, CQuvoSubData& data);
