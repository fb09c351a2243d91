/*
 * Runs the single-value import dialog. On opening it restores the last position and tree path and
 * loads that position's exports. OK or a double-click copies the chosen tree value, stores its
 * tree path and gives it a generated variable name. ApplyToData then merges that value into a
 * position's variable list. The last choices are kept through LastImportPosition and
 * LastImportVariable.
 */
#include "framework/DlgSimpleImportVal.h"

#include "document/editor/HelpFiles.h"
#include "env/TreePaths.h"
#include "formula/ImpValMerge.h"
#include "framework/BaseData.h"
#include "framework/DlgQuvoApp.h"
#include "resources/ImportValIds.h"

BEGIN_MESSAGE_MAP(CDlgSimpleImportVal, CImportValSourceDlg)
  ON_BN_CLICKED(IDHELP, OnHelp)
  ON_NOTIFY(NM_DBLCLK, IDC_IMPORTVAL_TREE, OnTreeDoubleClick)
END_MESSAGE_MAP()

CDlgSimpleImportVal::CDlgSimpleImportVal(CWnd* pParent)
    : CImportValSourceDlg(IDD_SIMPLE_IMPORTVAL, "DlgSimpleImportVal", pParent) {}

CDlgSimpleImportVal::~CDlgSimpleImportVal() = default;

BOOL CDlgSimpleImportVal::OnInitDialog() {
  CImportValSourceDlg::OnInitDialog();
  FillPositionList(LastImportPosition());
  // The stored position is rewritten only when FillPositionList left exactly one row selected;
  // otherwise it and the tree stay as they were.
  if (m_list.GetSelectedCount() == 1) {
    LastImportPosition() = m_list.GetItemText(m_list.GetNextItem(-1, LVNI_SELECTED), 0);
    LoadExports();
  }
  if (!LastImportVariable().IsEmpty()) {
    HTREEITEM item = nullptr;
    SelectTreeItemByPath(item, LastImportVariable(), &m_tree, TRUE);
  }
  UpdateData(FALSE);
  return TRUE;
}

void CDlgSimpleImportVal::OnPositionSelected(const CString& name) { LastImportPosition() = name; }

void CDlgSimpleImportVal::OnOK() {
  if (!UpdateData(TRUE)) return;
  const HTREEITEM item = m_tree.GetSelectedItem();
  const CImportData::ImpVal* value = GetItemValue(item);
  if (!value) return;
  // The value is copied before varName is replaced, so the tree's own value keeps its name.
  m_value = *value;
  CString treePath;
  GetTreeItemPath(treePath, item, &m_tree);
  LastImportVariable() = treePath;
  m_path = value->varPath;
  m_value.varName = MakeVarName(value->varName);
  EndDialog(IDOK);
}

void CDlgSimpleImportVal::OnTreeDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  OnOK();
}

void CDlgSimpleImportVal::OnHelp() { OpenHelpFile("Grundlagen.chm", "Last_bernahme.htm"); }

CString CDlgSimpleImportVal::ApplyToData(CBaseData& data) const {
  const CString name = MergeSingleValueImport(data.m_varDef, m_value);
  data.UpdateVariables();
  return name;
}
