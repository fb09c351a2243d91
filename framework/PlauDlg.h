// The dialog of the newer plausibility check (template 518): the items as a tree of their backslash levels
// with error and warning icons, the counts of errors and warnings, and the buttons to jump to the chosen
// item's input field, to cancel (with errors) or to calculate anyway (without). Also the tree filling that
// the older dialog shares, and the registration of both dialogs with the calculation pipeline.
#pragma once

#include <vector>

#include "framework/PlauCtrlV2.h"
#include "platform/mfc/AfxCmn.h"
#include "platform/mfc/AfxWin.h"

class CPlauCtrlV2::CPlauTreeCtrl : public CTreeCtrl {};

class CPlauCtrlV2::CPlauDlg : public CDialog {
 public:
  explicit CPlauDlg(CWnd* pParent = nullptr);

  // The list to show, not owned; set before DoModal.
  void SetList(const CPlauCtrlV2* list) { m_pList = list; }
  // After IDOK the item chosen; before, an item with the defaults.
  CPlauItem GetChosenItem() const { return m_chosen; }
  CPlauTreeCtrl& GetTree() { return m_tree; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnCalculate();
  afx_msg void OnTreeDblClk(NMHDR* header, LRESULT* result);
  afx_msg void OnTreeSelChanged(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  // The item of a tree item; null for a folder level, no item or no list.
  const CPlauItem* ItemOf(HTREEITEM treeItem) const;
  void ShowControl(int id, bool show);

  const CPlauCtrlV2* m_pList = nullptr;
  CPlauItem m_chosen;
  CPlauTreeCtrl m_tree;
  CImageList m_images;
};

// One message of a plausibility tree: its text (a backslash path) and its icon, 0 error, 1 warning.
struct CPlauTreeMessage {
  CString text;
  int icon = 0;
};

// Fills the tree with the messages: each path's levels become nested items (reused when an earlier message
// made them, matched without case), the message's item carries its index + 1 and its icon, a level that is no
// message carries 0. The image list, made on first use with the error and the warning icon of the given size,
// becomes the tree's. The first and the last message's items come back (null when there is none).
void FillPlausibilityTree(CTreeCtrl& tree, CImageList& images, int iconSize, const std::vector<CPlauTreeMessage>& messages,
                          HTREEITEM* first = nullptr, HTREEITEM* last = nullptr);
// The index of the message a tree item shows; -1 for a folder level or no item.
int PlausibilityTreeIndex(const CTreeCtrl& tree, HTREEITEM item);

// Puts the two dialogs in place of the message-box fallback (SetPlausibilityUi); the module's load sequence
// does this. The old list dialog's result is not used; the new one moves the user to the chosen field on IDOK.
void RegisterPlausibilityDialogs();
