// The modeless progress window (dialog 504): a bar, a percentage, a status line and a cancel button. While it
// is shown its owner is disabled; every step pumps the pending messages so the window repaints during a long
// operation on the user-interface thread.
#pragma once

#include "platform/mfc/AfxCmn.h"

class CProgressDlg : public CDialog {
 public:
  explicit CProgressDlg(UINT captionId = 0);
  ~CProgressDlg() override;

  using CDialog::Create;
  BOOL Create(CWnd* pParent = nullptr);
  void SetRange(int lower, int upper);
  int SetStep(int step);
  int StepIt();
  int SetPos(int pos);
  int OffsetPos(int delta);
  void SetStatus(LPCTSTR text);
  // The cancel flag, reset afterwards.
  BOOL CheckCancel();
  BOOL DestroyWindow() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  CProgressCtrl m_Progress;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void PumpMessages();
  void UpdatePercent(int pos);

  UINT m_nCaptionID;
  int m_nLower = 0;
  int m_nUpper = 100;
  int m_nStep = 10;
  BOOL m_bCancel = FALSE;
  HWND m_hOwner = nullptr;
  BOOL m_bOwnerDisabled = FALSE;
};
