// What the two value-import dialogs share: the project's positions (the position files of the current folder
// that the program table identifies) in a list, the exports tree of the selected one as a tree of values, and
// the variable names generated for the values taken over.
#pragma once

#include "formula/ImportData.h"
#include "platform/mfc/AfxCmn.h"
#include "platform/mfc/AfxWin.h"
#include "platform/mfc/CMap.h"

// The variable name of an imported value: the position's file name behind its last "\" without ".qxx"
// (any case), "P_" in front when it begins with a digit, "_" and the value's variable name; every byte that is
// not 0-9, A-Z, a-z or "_" becomes "_" (names are code page 1252: "1 Träger.qxx" and "Mmax" give
// "P_1_Tr_ger_Mmax").
CString MakeImportVarName(const CString& fileName, const CString& varName);

class CImportValSourceDlg : public CDialog {
 public:
  using ImpValList = CArray<CImportData::ImpVal, const CImportData::ImpVal&>;

  // The dialog's texts are translated in that section of module "tragon_i_common".
  CImportValSourceDlg(UINT templateId, LPCTSTR section, CWnd* pParent);
  ~CImportValSourceDlg() override;

  // Selects and focuses the list item of that position (names compared ignoring case), scrolls it into view
  // and loads its exports; FALSE, nothing changed, when the list holds no such position.
  BOOL SelectPosition(LPCTSTR name);

  CTreeCtrl& GetTree() { return m_tree; }
  CListCtrl& GetPositionList() { return m_list; }
  // The file name of the position whose exports the tree shows ("" before the first).
  const CString& GetShownFileName() const { return m_fileName; }
  // The values of the shown position, in tree order; a tree item's data is its index + 1, a folder's 0.
  const ImpValList& GetAvailableValues() const { return m_available; }
  // The value of a tree item; null for a folder or no item.
  const CImportData::ImpVal* GetItemValue(HTREEITEM item) const;
  // The tree item of a value path of the shown position (the file name part compared ignoring case), or null.
  HTREEITEM FindValueItem(const CString& path) const;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // Translates the dialog and sets up the list and the tree's images.
  BOOL OnInitDialog() override;
  // Lists the positions of the current folder; the one named `selectName` (ignoring case) is inserted
  // selected and scrolled into view.
  void FillPositionList(const CString& selectName);
  // Shows the exports of the single selected list item (nothing when not exactly one is selected).
  void LoadExports();
  // After the tree was filled anew.
  virtual void OnExportsLoaded() {}
  // The user selected a position in the list (its exports are loaded).
  virtual void OnPositionSelected(const CString& /*name*/) {}
  CString Translate(LPCTSTR text) const;
  // The variable name generated for a value of the shown position.
  CString MakeVarName(const CString& varName) const { return MakeImportVarName(m_fileName, varName); }

  afx_msg void OnPositionChanged(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 protected:
  CTreeCtrl m_tree;                   // 11077
  CListCtrl m_list;                   // 11076
  CMapStringToPtr m_positionItems;    // position name (lower case) -> list index
  CMapStringToPtr m_valueItems;       // value path (file part lower case) -> tree item
  CString m_fileName;                 // the shown position's file name
  ImpValList m_available;             // values of the shown position

 private:
  void CollectExports(HQXELEM element, const CString& prefix, CStringArray& labels);
  void InsertExports(const CStringArray& labels);
  void ClearExports();
  static CString PositionKey(const CString& name);
  static CString PathKey(const CString& path);

  CString m_section;
  CImageList m_listImages;
  CImageList m_treeImages;
  int m_valueImage = 0;
  BOOL m_bFilling = FALSE;  // list notifications while the list is filled are not the user's
};
