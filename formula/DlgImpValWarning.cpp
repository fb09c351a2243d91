#include "formula/DlgImpValWarning.h"

#include "env/MenuCreator.h"
#include "env/TreePaths.h"
#include "formula/VarDef.h"
#include "resources/SuiteResources.h"

BEGIN_MESSAGE_MAP(CDlgImpValWarning, CDialog)
  ON_BN_CLICKED(IDC_IMPVAL_REMOVE_ALL, OnRemoveAll)
  ON_NOTIFY(NM_RCLICK, IDC_IMPVAL_TREE, OnTreeRightClick)
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CDlgImpValWarning::CDlgImpValWarning(CWnd* pParent) : CDialog(IDD_IMPVAL_WARNING, pParent) {
  suiteres::RegisterSuiteResources();
}

void CDlgImpValWarning::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_IMPVAL_TREE, m_tree);
}

BOOL CDlgImpValWarning::OnInitDialog() {
  CDialog::OnInitDialog();
  FillTree();
  return TRUE;
}

void CDlgImpValWarning::FillTree() {
  for (INT_PTR i = 0; i < m_lines.GetSize(); ++i) {
    if (m_lines[i].IsEmpty()) continue;
    HTREEITEM item = nullptr;
    if (InsertTreeItemByPath(item, m_lines[i], &m_tree, TVI_LAST, TRUE)) m_tree.SetItemData(item, static_cast<DWORD_PTR>(i + 1));
  }
  CArray<HTREEITEM, HTREEITEM> items;
  CollectTreeItems(nullptr, &m_tree, items, TRUE);
  for (INT_PTR i = 0; i < items.GetSize(); ++i) m_tree.Expand(items[i], TVE_EXPAND);
  if (HTREEITEM first = m_tree.GetRootItem()) m_tree.SelectItem(first);
  RedrawTree(&m_tree);
}

void CDlgImpValWarning::OnRemoveAll() {
  for (INT_PTR i = 0; i < m_lines.GetSize(); ++i) m_lines[i].Empty();
  OnOK();
}

void CDlgImpValWarning::OnTreeRightClick(NMHDR*, LRESULT* result) {
  *result = 0;  // the tree then sends the context menu
}

void CDlgImpValWarning::OnContextMenu(CWnd*, CPoint point) {
  HTREEITEM selected = m_tree.GetSelectedItem();
  if (!selected) return;
  CMenuCreator menu;
  menu.AddEntry("Übernahme entfernen", kRemoveCommand);
  if (menu.TrackMenu(point.x, point.y, this) != kRemoveCommand) return;
  CArray<HTREEITEM, HTREEITEM> items;
  CollectTreeItems(selected, &m_tree, items, TRUE);
  for (INT_PTR i = 0; i < items.GetSize(); ++i) {
    const DWORD_PTR data = m_tree.GetItemData(items[i]);
    if (data != 0 && static_cast<INT_PTR>(data) <= m_lines.GetSize()) m_lines[static_cast<INT_PTR>(data) - 1].Empty();
  }
  m_tree.DeleteAllItems();
  FillTree();
}

INT_PTR CImpValWarningDialogPrompt::ShowImpValWarning(CStringArray& lines) {
  CDlgImpValWarning dlg(nullptr);
  dlg.m_lines.Copy(lines);
  const INT_PTR result = dlg.DoModal();
  if (result == IDOK) lines.Copy(dlg.m_lines);
  return result;
}

void RegisterImpValWarningDialog() {
  static CImpValWarningDialogPrompt* prompt = new CImpValWarningDialogPrompt;
  CVarDef::SetImpValWarningPrompt(prompt);
}
