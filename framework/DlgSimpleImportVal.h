// The single-value import dialog (536, "Wertübernahme"): one value that another position of the project
// exports, chosen by OK or a double-click in the tree. The caller inserts its generated variable name and
// applies it to the position data. The position and tree path chosen last are kept for the next opening.
#pragma once

#include "framework/ImportValSourceDlg.h"

class CBaseData;

class CDlgSimpleImportVal : public CImportValSourceDlg {
 public:
  explicit CDlgSimpleImportVal(CWnd* pParent = nullptr);
  ~CDlgSimpleImportVal() override;

  // After IDOK: the chosen value with its generated variable name.
  const CImportData::ImpVal& GetValue() const { return m_value; }
  // Merges the chosen value into the position's variable list and refreshes its variables. Returns the name
  // to insert: a value imported already keeps its entry and its name (MergeSingleValueImport).
  CString ApplyToData(CBaseData& data) const;

 protected:
  BOOL OnInitDialog() override;
  // OK takes the selected value; with a folder or nothing selected the dialog stays open.
  void OnOK() override;
  void OnPositionSelected(const CString& name) override;
  afx_msg void OnTreeDoubleClick(NMHDR* header, LRESULT* result);
  afx_msg void OnHelp();
  DECLARE_MESSAGE_MAP()

 private:
  CImportData::ImpVal m_value;
  CString m_path;  // the chosen value's path in its position
};
