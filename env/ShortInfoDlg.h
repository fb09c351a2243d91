// An information box (dialog 508) that closes itself with IDOK after its display time, or earlier with OK.
#pragma once

#include "platform/mfc/AfxWin.h"

class CShortInfoDlg : public CDialog {
 public:
  explicit CShortInfoDlg(CWnd* pParent = nullptr);
  void SetText(LPCTSTR text, int milliseconds);
  const CString& GetText() const { return m_strText; }
  int GetDisplayTime() const { return m_nDisplayTime; }
  static constexpr UINT_PTR kTimerId = 0x1234;

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()

 private:
  CString m_strText;
  int m_nDisplayTime = 1000;
};
