/*
 * Lets the user pick values from a tree of sources into a grid, which m_chosen mirrors after every
 * change; a bold tree item marks a value already in the grid. The chosen list starts from the
 * variable definitions of m_pData, with entries that have no path dropped. OnOK merges the final
 * list back and updates the variables. Adding and removing work on a tree item and its subtree,
 * one value at a time, and then read the grid back.
 */
#include "framework/DlgImportVal.h"

#include "document/editor/HelpFiles.h"
#include "env/TreePaths.h"
#include "formula/ImpValMerge.h"
#include "framework/BaseData.h"
#include "platform/vanq/vanq.h"
#include "resources/ImportValIds.h"

BEGIN_MESSAGE_MAP(CDlgImportVal, CImportValSourceDlg)
  ON_BN_CLICKED(IDC_IMPORTVAL_ADD, OnAdd)
  ON_BN_CLICKED(IDC_IMPORTVAL_REMOVE, OnRemove)
  ON_BN_CLICKED(IDC_IMPORTVAL_REMOVE_ALL, OnRemoveAll)
  ON_BN_CLICKED(IDHELP, OnHelp)
  ON_NOTIFY(NM_DBLCLK, IDC_IMPORTVAL_TREE, OnTreeDoubleClick)
END_MESSAGE_MAP()

CDlgImportVal::CDlgImportVal(CWnd* pParent) : CImportValSourceDlg(IDD_IMPORTVAL, "DlgImportVal", pParent) {}

CDlgImportVal::~CDlgImportVal() = default;

void CDlgImportVal::DoDataExchange(CDataExchange* pDX) {
  CImportValSourceDlg::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_IMPORTVAL_REMOVE_ALL, m_btnRemoveAll);
  DDX_Control(pDX, IDC_IMPORTVAL_REMOVE, m_btnRemove);
  DDX_Control(pDX, IDC_IMPORTVAL_ADD, m_btnAdd);
  DDX_Control(pDX, IDC_IMPORTVAL_GRID, m_grid);
  if (m_grid.GetColumnCount() == 0) return;  // the first exchange only attaches the controls
  if (pDX->m_bSaveAndValidate) {
    TakeGridValues();
  } else {
    // Loading fills the grid from m_chosen.
    for (INT_PTR i = 0; i < m_chosen.GetSize(); ++i) m_grid.AddValue(m_chosen[i]);
  }
}

BOOL CDlgImportVal::OnInitDialog() {
  CImportValSourceDlg::OnInitDialog();
  m_btnRemoveAll.SetBitmaps(IDB_IMPORTVAL_REMOVE_ALL);
  m_btnRemove.SetBitmaps(IDB_IMPORTVAL_REMOVE);
  m_btnAdd.SetBitmaps(IDB_IMPORTVAL_ADD);
  m_chosen.RemoveAll();
  if (m_pData) m_pData->m_varDef.GetImpVals(m_chosen);
  // Runs backwards, so a removal does not shift an entry that has not been checked yet.
  for (INT_PTR i = m_chosen.GetSize() - 1; i >= 0; --i)
    if (m_chosen[i].varPath.IsEmpty()) m_chosen.RemoveAt(i);
  m_grid.m_pDlg = this;
  m_grid.InitGrid();
  FillPositionList(CString());
  if (m_chosen.GetSize() > 0) {
    const CString& last = m_chosen[m_chosen.GetSize() - 1].varPath;
    const int cut = last.Find('\\');
    // The position is the path before its first backslash: a path A\B selects A, and a path
    // without a backslash is taken whole.
    SelectPosition(cut < 0 ? last : last.Left(cut));
  }
  UpdateData(FALSE);
  return TRUE;
}

// Marks each chosen value found in the tree bold and selects it; values not in the tree are
// skipped.
void CDlgImportVal::OnExportsLoaded() {
  for (INT_PTR i = 0; i < m_chosen.GetSize(); ++i) {
    HTREEITEM item = FindValueItem(m_chosen[i].varPath);
    if (!item) continue;
    SetBold(item, TRUE);
    m_tree.SelectItem(item);
  }
}

BOOL CDlgImportVal::IsBold(HTREEITEM item) const { return (m_tree.GetItemState(item, TVIS_BOLD) & TVIS_BOLD) != 0; }

void CDlgImportVal::SetBold(HTREEITEM item, BOOL bold) { m_tree.SetItemState(item, bold ? TVIS_BOLD : 0, TVIS_BOLD); }

void CDlgImportVal::TakeGridValues() {
  m_grid.Exchange(TRUE);
  m_grid.GetValues(m_chosen);
}

void CDlgImportVal::AddOne(HTREEITEM item) {
  const CImportData::ImpVal* available = GetItemValue(item);
  // A bold item is already in the grid, so it is not added twice.
  if (!available || IsBold(item)) return;
  SetBold(item, TRUE);
  CImportData::ImpVal value = *available;
  // The grid entry gets a name generated from the source name.
  value.varName = MakeVarName(available->varName);
  m_grid.AddValue(value);
}

void CDlgImportVal::RemoveOne(HTREEITEM item) {
  const CImportData::ImpVal* available = GetItemValue(item);
  if (!available || !IsBold(item)) return;
  SetBold(item, FALSE);
  m_grid.RemoveValue(*available);
}

void CDlgImportVal::AddItem(HTREEITEM item) {
  if (!item) return;
  CArray<HTREEITEM, HTREEITEM> items;
  CollectTreeItems(item, &m_tree, items, TRUE);  // a value item alone, a folder with its subtree
  for (INT_PTR i = 0; i < items.GetSize(); ++i) AddOne(items[i]);
  // Reading the grid back keeps m_chosen equal to what is shown.
  TakeGridValues();
}

void CDlgImportVal::RemoveItem(HTREEITEM item) {
  if (!item) return;
  CArray<HTREEITEM, HTREEITEM> items;
  CollectTreeItems(item, &m_tree, items, TRUE);
  for (INT_PTR i = 0; i < items.GetSize(); ++i) RemoveOne(items[i]);
  TakeGridValues();
}

void CDlgImportVal::OnAdd() { AddItem(m_tree.GetSelectedItem()); }

void CDlgImportVal::OnRemove() { RemoveItem(m_tree.GetSelectedItem()); }

void CDlgImportVal::OnTreeDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  const HTREEITEM item = m_tree.GetSelectedItem();  // the press before the double click selected it
  // A value taken already is taken again from the file under the name it has, which the formulas use; one not
  // taken yet comes with a generated name.
  TakeGridValues();
  // Keeps the names from before the item is taken again, matched by path below.
  const ImpValList named = m_chosen;
  RemoveItem(item);
  AddItem(item);
  for (INT_PTR i = 0; i < m_chosen.GetSize(); ++i) {
    for (INT_PTR k = 0; k < named.GetSize(); ++k) {
      // For example, a path the user had named, which now has a generated name, is added once more
      // under the user's name.
      if (named[k].varPath != m_chosen[i].varPath || named[k].varName == m_chosen[i].varName) continue;
      CImportData::ImpVal value = m_chosen[i];
      value.varName = named[k].varName;
      m_grid.AddValue(value);
    }
  }
  TakeGridValues();
}

void CDlgImportVal::OnRemoveAll() {
  m_grid.RemoveAllValues();
  TakeGridValues();
  // The tree is loaded again after the grid was emptied.
  LoadExports();
}

void CDlgImportVal::OnGridValueDeleted() {
  TakeGridValues();
  LoadExports();
}

void CDlgImportVal::OnHelp() { OpenSuiteFolderFile(Translate("help\\Lastübernahme Einzelwerte.pdf")); }

void CDlgImportVal::OnOK() {
  // Reads the grid through DoDataExchange; a failed exchange keeps the dialog open.
  if (!UpdateData(TRUE)) return;
  if (m_pData) {
    MergeImpValsIntoVarDef(m_pData->m_varDef, m_chosen);
    // The variables are updated after the merge, so they use the new import values.
    m_pData->UpdateVariables();
  }
  EndDialog(IDOK);
}
