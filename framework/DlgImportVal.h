// The value-transfer dialog (522, "Wertübernahme"): values that the project's other positions export are
// taken over into the position's variable list. Double-click (or the add and remove buttons) takes a value of
// the tree, with a generated variable name, into the grid or out of it; OK merges the grid into the variable
// list under the header "Lastübernahmen" and refreshes the position's variables.
#pragma once

#include "framework/ImportValGrid.h"
#include "framework/ImportValSourceDlg.h"
#include "platform/mfc/ButtonST.h"

class CBaseData;

class CDlgImportVal : public CImportValSourceDlg, public CImportValGrid::IOwner {
 public:
  explicit CDlgImportVal(CWnd* pParent = nullptr);
  ~CDlgImportVal() override;

  // The position whose variable list the dialog edits; set before DoModal, not owned.
  CBaseData* m_pData = nullptr;

  CImportValGrid& GetGrid() { return m_grid; }
  const ImpValList& GetChosenValues() const { return m_chosen; }

  // Add (11080), remove (11081) on the selected tree item; double-click: remove, then add.
  void AddItem(HTREEITEM item);
  void RemoveItem(HTREEITEM item);
  // The grid's "Wert löschen" removed a value.
  void OnGridValueDeleted() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnExportsLoaded() override;
  afx_msg void OnAdd();
  afx_msg void OnRemove();
  afx_msg void OnRemoveAll();
  afx_msg void OnTreeDoubleClick(NMHDR* header, LRESULT* result);
  afx_msg void OnHelp();
  DECLARE_MESSAGE_MAP()

 private:
  void AddOne(HTREEITEM item);
  void RemoveOne(HTREEITEM item);
  BOOL IsBold(HTREEITEM item) const;
  void SetBold(HTREEITEM item, BOOL bold);
  void TakeGridValues();

  CButtonST m_btnRemoveAll;  // 11082
  CButtonST m_btnRemove;     // 11081
  CButtonST m_btnAdd;        // 11080
  CImportValGrid m_grid;     // 11079
  ImpValList m_chosen;
};
