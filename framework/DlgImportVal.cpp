#include "framework/DlgImportVal.h"

#include "document/editor/HelpFiles.h"
#include "env/TreePaths.h"
#include "formula/VarDefEntries.h"
#include "framework/BaseData.h"
#include "platform/vanq/vanq.h"
#include "resources/ImportValIds.h"

namespace {

BOOL SamePath(const CImportData::ImpVal& a, const CImportData::ImpVal& b) {
  return a.varPath.CompareNoCase(b.varPath) == 0;
}

const CImportData::ImpVal* FindChosen(const CImportValSourceDlg::ImpValList& chosen, const CImportData::ImpVal& value) {
  const CImportData::ImpVal* found = nullptr;
  for (INT_PTR i = 0; i < chosen.GetSize(); ++i)
    if (SamePath(chosen[i], value)) found = &chosen[i];  // the last of values differing only in case
  return found;
}

CImportData::ImpVal* ImportOf(CVarDef::CVarDefEntry* entry) {
  if (!entry || entry->GetType() != CVarDef::TYPE_IMPVAL) return nullptr;
  return &static_cast<CVarDef::CVarDefImpVal*>(entry)->m_impVal;
}

}  // namespace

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
    for (INT_PTR i = 0; i < m_chosen.GetSize(); ++i) m_grid.AddValue(m_chosen[i]);
  }
}

BOOL CDlgImportVal::OnInitDialog() {
  CImportValSourceDlg::OnInitDialog();
  m_btnRemoveAll.SetBitmaps(IDB_IMPORTVAL_REMOVE_ALL);
  m_btnRemove.SetBitmaps(IDB_IMPORTVAL_REMOVE);
  m_btnAdd.SetBitmaps(IDB_IMPORTVAL_ADD);
  m_chosen.RemoveAll();
  for (int i = 0; m_pData && i < m_pData->m_varDef.GetSize(); ++i) {
    const CImportData::ImpVal* value = ImportOf(m_pData->m_varDef.GetEntry(i));
    if (value && !value->varPath.IsEmpty()) m_chosen.Add(*value);
  }
  m_grid.m_pDlg = this;
  m_grid.InitGrid();
  FillPositionList(CString());
  if (m_chosen.GetSize() > 0) {
    const CString& last = m_chosen[m_chosen.GetSize() - 1].varPath;
    const int cut = last.Find('\\');
    SelectPosition(cut < 0 ? last : last.Left(cut));
  }
  UpdateData(FALSE);
  return TRUE;
}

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
  if (!available || IsBold(item)) return;
  SetBold(item, TRUE);
  CImportData::ImpVal value = *available;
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
  RemoveItem(item);
  AddItem(item);
}

void CDlgImportVal::OnRemoveAll() {
  m_grid.RemoveAllValues();
  TakeGridValues();
  LoadExports();
}

void CDlgImportVal::OnGridValueDeleted() {
  TakeGridValues();
  LoadExports();
}

void CDlgImportVal::OnHelp() { OpenSuiteFolderFile(Translate("help\\Lastübernahme Einzelwerte.pdf")); }

void CDlgImportVal::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (m_pData) {
    MergeIntoVarDef(m_pData->m_varDef, m_chosen);
    m_pData->UpdateVariables();
  }
  EndDialog(IDOK);
}

void CDlgImportVal::MergeIntoVarDef(CVarDef& varDef, const ImpValList& chosen) {
  // Imported values no longer chosen go; the insertion point follows the last imported-value entry met.
  int insertAt = -1;
  for (int i = 0; i < varDef.GetSize();) {
    const CImportData::ImpVal* value = ImportOf(varDef.GetEntry(i));
    if (!value) {
      ++i;
    } else if (FindChosen(chosen, *value)) {
      insertAt = i++;
    } else {
      varDef.RemoveAt(i);
      insertAt = i - 1;
    }
  }
  BOOL anyImport = FALSE;
  for (int i = 0; i < varDef.GetSize(); ++i) {
    CImportData::ImpVal* value = ImportOf(varDef.GetEntry(i));
    if (!value) continue;
    anyImport = TRUE;
    *value = *FindChosen(chosen, *value);
  }
  for (INT_PTR c = 0; c < chosen.GetSize(); ++c) {
    BOOL known = FALSE;
    for (int i = 0; i < varDef.GetSize() && !known; ++i) {
      const CImportData::ImpVal* value = ImportOf(varDef.GetEntry(i));
      known = value && SamePath(*value, chosen[c]);
    }
    if (known) continue;
    if (!anyImport && varDef.GetSize() > 0) {
      CVarDef::CVarDefEntry* first = varDef.GetEntry(0);
      if (!first || first->GetType() != CVarDef::TYPE_HEADER) {
        auto* header = static_cast<CVarDef::CVarDefHeader*>(CVarDef::CreateEntry(CVarDef::TYPE_HEADER));
        header->m_sTitle = VANQ_Translate("Orvan Eingabe", "tragon_i_common", "DlgImportVal", "Lastübernahmen");
        varDef.Add(header);
        insertAt = varDef.GetSize() - 1;
      }
    }
    auto* entry = static_cast<CVarDef::CVarDefImpVal*>(CVarDef::CreateEntry(CVarDef::TYPE_IMPVAL));
    entry->m_impVal = chosen[c];
    if (insertAt < 0 || insertAt >= varDef.GetSize() - 1) {
      varDef.Add(entry);
      insertAt = varDef.GetSize() - 1;
    } else {
      varDef.InsertAt(++insertAt, entry);
    }
    anyImport = TRUE;
  }
}
