// The imported-value warning dialog (dialog 562): the failed imports as a tree of their path levels; the user
// removes imports through the context menu or all at once. An emptied line means "remove this import".
#pragma once

#include "formula/ImpValWarning.h"
#include "platform/mfc/AfxCmn.h"

class CDlgImpValWarning : public CDialog {
 public:
  explicit CDlgImpValWarning(CWnd* pParent = nullptr);
  // One line per failed import ("path [unit] = value"), filled before DoModal and read back after IDOK.
  CStringArray m_lines;
  static constexpr UINT kRemoveCommand = 1;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnRemoveAll();
  afx_msg void OnTreeRightClick(NMHDR* nm, LRESULT* result);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void FillTree();
  CTreeCtrl m_tree;
};

// Shows the dialog for the variable definitions (registered with CVarDef::SetImpValWarningPrompt by
// RegisterImpValWarningDialog).
class CImpValWarningDialogPrompt : public IImpValWarningPrompt {
 public:
  INT_PTR ShowImpValWarning(CStringArray& lines) override;
};
void RegisterImpValWarningDialog();
