// The module's main dialog (template 26000): a frame without controls of its own that holds the position
// data and the editor, which fills its whole client area. The host creates it through "CreateInputDlg" and
// moves positions in and out through "SetData" and "GetData".
#pragma once

#include "document/editor/QuvoSubDlg.h"
#include "env/ResizeCtrl.h"
#include "framework/MainDlgBase.h"
#include "framework/QuvoData.h"

class CQuvoDlg : public CMainDlgBase {
  DECLARE_DYNCREATE(CQuvoDlg)
 public:
  CQuvoDlg();
  ~CQuvoDlg() override;
  CQuvoDlg(const CQuvoDlg&) = delete;
  CQuvoDlg& operator=(const CQuvoDlg&) = delete;

  // Save: the dialog's own exchange, then the editor stores its text into the document part; 1. Load: the
  // editor loads (and calculates) the document part, then the dialog's own exchange, whose result it is.
  // Without the editor's window the document part is left as it is.
  virtual BOOL UpdateDataAll(BOOL save);

  CQuvoData& GetData() { return m_data; }
  CQuvoSubDlg& GetEditor() { return m_subDlg; }

  // The id under which the dialog is known to the host (the handle table's "CWnd*"), 0 before it is set.
  int GetHostId() const { return m_hostId; }
  void SetHostId(int id) { m_hostId = id; }

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  DECLARE_MESSAGE_MAP()

 private:
  // The editor fills the client area (registered with the layout at the first call).
  void LayoutEditor();

  // Members in order; destroyed in reverse: the editor, the position data, the layout.
  CResizeCtrl m_resize;
  CQuvoData m_data;
  CQuvoSubDlg m_subDlg;
  int m_hostId = 0;
};
