/*
 * Puts the item list on screen. CPlausibilityDialogs adapts both dialogs to the pipeline's display
 * interface. FillPlausibilityTree builds a tree whose message items carry index + 1, and CPlauDlg
 * maps a selected tree item back to its list item through PlausibilityTreeIndex and ItemOf. On
 * IDOK the dialog keeps a copy of the chosen item, which ShowList passes to JumpToField.
 */
#include "framework/PlauDlg.h"

#include "env/FontCache.h"
#include "env/TreePaths.h"
#include "framework/MainDlgBase.h"
#include "framework/PlausibilitaetDlg.h"
#include "framework/PlausibilityUi.h"
#include "platform/vanq/vanq.h"
#include "resources/PlausibilityIds.h"
#include "resources/SuiteResources.h"

namespace {

constexpr LPCSTR kApplication = "Orvan Eingabe";

CString Translate(LPCTSTR text) { return VANQ_Translate(kApplication, "tragon_i_common", "PlauCtrlV2", text); }

// The two dialogs as the pipeline's plausibility display.
class CPlausibilityDialogs : public IPlausibilityUi {
 public:
  void ShowMessages(const CStringArray& messages) override {
    CPlausibilitaetDlg dlg;
    dlg.SetMessages(messages);
    dlg.DoModal();
  }
  int ShowList(CPlauCtrlV2& list) override {
    CPlauCtrlV2::CPlauDlg dlg(list.m_pMainDlg);
    dlg.SetList(&list);
    const int result = static_cast<int>(dlg.DoModal());
    // Only IDOK jumps; IDCANCEL and the calculate result go back to the caller unchanged for the
    // pipeline to act on.
    if (result == IDOK) list.JumpToField(dlg.GetChosenItem());
    return result;
  }
};

}  // namespace

void FillPlausibilityTree(CTreeCtrl& tree, CImageList& images, int iconSize, const std::vector<CPlauTreeMessage>& messages,
                          HTREEITEM* first, HTREEITEM* last) {
  if (first) *first = nullptr;
  if (last) *last = nullptr;
  tree.DeleteAllItems();
  // The image list is made only once, so iconSize counts only on the first fill. The icons are
  // added error first, then warning, which gives them the indices 0 and 1 that
  // CPlauTreeMessage::icon uses.
  if (!images.GetSafeHandle()) {
    images.Create(iconSize, iconSize, ILC_COLOR8, 0, 4);
    images.Add(::LoadIcon(nullptr, IDI_ERROR));
    images.Add(::LoadIcon(nullptr, IDI_WARNING));
  }
  tree.SetImageList(&images, TVSIL_NORMAL);
  HTREEITEM previous = nullptr;
  for (size_t i = 0; i < messages.size(); ++i) {
    HTREEITEM item = nullptr;
    // A message that cannot be inserted is skipped: it gets no data, and first, last and previous
    // stay with the messages before it.
    if (!InsertTreeItemByPath(item, messages[i].text, &tree, previous, TRUE) || !item) continue;
    // Index + 1: the levels above a message keep 0 and so never stand for the first message.
    tree.SetItemData(item, static_cast<DWORD_PTR>(i + 1));
    tree.SetItemImage(item, messages[i].icon, messages[i].icon);
    if (first && !*first) *first = item;
    if (last) *last = item;
    previous = item;
  }
}

int PlausibilityTreeIndex(const CTreeCtrl& tree, HTREEITEM item) {
  // For example, data 3 gives index 2, and a folder level's 0 gives -1, the same as no item.
  return item ? static_cast<int>(tree.GetItemData(item)) - 1 : -1;
}

void RegisterPlausibilityDialogs() {
  // Made on the first call and never deleted, so the registered pointer stays valid for the rest
  // of the process; later calls register the same object again.
  static CPlausibilityDialogs* dialogs = new CPlausibilityDialogs;
  SetPlausibilityUi(dialogs);
}

BEGIN_MESSAGE_MAP(CPlauCtrlV2::CPlauDlg, CDialog)
  ON_BN_CLICKED(IDC_PLAU_JUMP, OnOK)
  ON_BN_CLICKED(IDC_PLAU_CALCULATE, OnCalculate)
  ON_NOTIFY(NM_DBLCLK, IDC_PLAU_TREE, OnTreeDblClk)
  ON_NOTIFY(TVN_SELCHANGED, IDC_PLAU_TREE, OnTreeSelChanged)
END_MESSAGE_MAP()

CPlauCtrlV2::CPlauDlg::CPlauDlg(CWnd* pParent) : CDialog(IDD_PLAUSIBILITY, pParent) {
  suiteres::RegisterSuiteResources();
}

void CPlauCtrlV2::CPlauDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PLAU_TREE, m_tree);
}

const CPlauCtrlV2::CPlauItem* CPlauCtrlV2::CPlauDlg::ItemOf(HTREEITEM treeItem) const {
  const int index = PlausibilityTreeIndex(m_tree, treeItem);
  if (!m_pList || index < 0 || index >= m_pList->GetCount()) return nullptr;
  return &m_pList->m_items[static_cast<size_t>(index)];
}

void CPlauCtrlV2::CPlauDlg::ShowControl(int id, bool show) {
  if (CWnd* control = GetDlgItem(id)) control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

BOOL CPlauCtrlV2::CPlauDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  VANQ_HWNDTranslate(m_hWnd, kApplication, "tragon_i_common", "PlauCtrlV2");
  SetWindowText(Translate("Plausibilitätskontrolle v.2.0"));

  std::vector<CPlauTreeMessage> messages;
  // Without a list, the tree stays empty and both counts show 0.
  if (m_pList)
    for (const CPlauItem& item : m_pList->m_items) messages.push_back({item.text, item.kind});
  HTREEITEM first = nullptr;
  FillPlausibilityTree(m_tree, m_images, 24, messages, &first);
  if (first) {
    m_tree.SelectItem(first);
    m_tree.EnsureVisible(first);
  }
  RedrawTree(&m_tree);

  // These are the controls that the older dialog hides on the same template; IDOK itself is hidden
  // because the jump button is mapped to OnOK.
  for (int id : {IDC_PLAU_JUMP, IDC_PLAU_ERRORS, IDC_PLAU_ERRORS_LABEL, IDC_PLAU_WARNINGS, IDC_PLAU_WARNINGS_LABEL})
    ShowControl(id, true);
  ShowControl(IDOK, false);
  const int errors = m_pList ? m_pList->CountErrors() : 0;
  const int warnings = m_pList ? m_pList->CountWarnings() : 0;
  SetDlgItemInt(IDC_PLAU_ERRORS, static_cast<UINT>(errors), FALSE);
  SetDlgItemInt(IDC_PLAU_WARNINGS, static_cast<UINT>(warnings), FALSE);
  // With errors only Cancel is shown, and without errors only the calculate button is shown.
  ShowControl(IDCANCEL, errors > 0);
  ShowControl(IDC_PLAU_CALCULATE, errors == 0);
  const CPlauItem* selected = ItemOf(m_tree.GetSelectedItem());
  // This sets the state for the first message; OnTreeSelChanged keeps the button in step
  // afterwards.
  if (CWnd* jump = GetDlgItem(IDC_PLAU_JUMP)) jump->EnableWindow(selected && HasTarget(*selected));
  SetCtrlFontBold(GetDlgItem(IDC_PLAU_MESSAGES_LABEL));
  return TRUE;
}

void CPlauCtrlV2::CPlauDlg::OnOK() {
  // No selection, or a level above the messages: the dialog stays open.
  const CPlauItem* item = ItemOf(m_tree.GetSelectedItem());
  if (!item) return;
  m_chosen = *item;
  EndDialog(IDOK);
}

void CPlauCtrlV2::CPlauDlg::OnCancel() { EndDialog(IDCANCEL); }

void CPlauCtrlV2::CPlauDlg::OnCalculate() { EndDialog(IDC_PLAU_CALCULATE); }

// On a folder level, OnOK finds no item and the dialog stays open.
void CPlauCtrlV2::CPlauDlg::OnTreeDblClk(NMHDR*, LRESULT* result) {
  *result = 0;
  OnOK();
}

void CPlauCtrlV2::CPlauDlg::OnTreeSelChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  const CPlauItem* item = ItemOf(reinterpret_cast<NMTREEVIEW*>(header)->itemNew.hItem);
  if (CWnd* jump = GetDlgItem(IDC_PLAU_JUMP)) jump->EnableWindow(item && HasTarget(*item));
}
