// The dialog of the older plausibility check (template 518): the messages of a failed check, all errors, as a
// tree of their backslash levels. OK or Escape closes it; the position is not calculated either way.
#pragma once

#include <vector>

#include "framework/PlauDlg.h"
#include "platform/mfc/AfxCmn.h"
#include "platform/mfc/AfxWin.h"

class CPlausibilitaetDlg : public CDialog {
 public:
  explicit CPlausibilitaetDlg(CWnd* pParent = nullptr);

  // One message per text, each shown as an error.
  void SetMessages(const CStringArray& texts);
  CTreeCtrl& GetTree() { return m_tree; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

 private:
  CTreeCtrl m_tree;
  std::vector<CPlauTreeMessage> m_messages;
  CImageList m_images;
};
