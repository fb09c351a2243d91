/*
 * Shows the material database and the profile catalogue as one tree, and for the chosen leaf fills
 * the grid with its values so the user can tick the ones to take over. BuildTree walks both
 * databases, and AddLeaf stores each leaf's untranslated key in m_keys, with the tree item's data
 * pointing at that key. On a selection change, UpdateData(TRUE) first saves the ticks of the entry
 * being left; then FillFromItem splits the new key and hands it to FillFromMaterial or
 * FillFromProfile. Both of those write the entry's parent path and object name into the settings
 * part and read back the tick mask stored under that path, which DoDataExchange writes again on
 * save. OnOK and OnCancel zero every item's data before m_keys is emptied.
 */
#include "document/editor/QuvoMatDlg.h"

#include <algorithm>
#include <vector>

#include "databases/MateHandler.h"
#include "databases/StdProfile.h"
#include "env/TextFunctions.h"
#include "env/TreePaths.h"
#include "platform/mfc/AfxMsgBox.h"
#include "platform/rtfx/rtfx.h"
#include "platform/vanq/vanq.h"
#include "resources/EditorIds.h"
#include "resources/FindDialogIds.h"
#include "resources/SuiteResources.h"

namespace {

// First argument of every translation lookup here, shared by both helpers below and by the window
// translation in OnInitDialog.
constexpr LPCSTR kApplication = "Orvan Eingabe";
// The mask is a 32-bit DWORD with one bit per item index; both Ticked and MakeTickMask check this
// limit, so no shift by 32 or more happens.
constexpr int kRememberedTicks = 32;  // items from the 33rd on are not remembered

// Database names (categories, subcategories, norms, property names) are translated in the mate
// section; dialog texts and the profile path formats are translated in this dialog's own section.
CString TranslateMate(LPCTSTR text) { return VANQ_Translate(kApplication, "mate", "ZornEdit", text); }
CString TranslateDlg(LPCTSTR text) { return VANQ_Translate(kApplication, "tragon_i_Quvo", "MatDlg", text); }

// Any item from index 32 on reads as unticked whatever the mask holds; e.g. mask 5 (binary 101)
// ticks items 0 and 2.
BOOL Ticked(DWORD mask, int index) { return index < kRememberedTicks && (mask >> index & 1u) != 0; }

}  // namespace

// Only the tree's selection change is routed here; OK and Cancel arrive through the CDialog
// virtuals.
BEGIN_MESSAGE_MAP(CQuvoMatDlg, CDialog)
  ON_NOTIFY(TVN_SELCHANGED, IDC_QUVO_MAT_TREE, OnTreeSelChanged)
END_MESSAGE_MAP()

CQuvoMatDlg::CQuvoMatDlg(CWnd* pParent) : CDialog(IDD_QUVO_MAT, pParent) { suiteres::RegisterSuiteResources(); }

CQuvoMatDlg::~CQuvoMatDlg() = default;

// m_title stays plain text; an escaped copy is made on each call.
CString CQuvoMatDlg::GetTitleRtf() const { return CString(std::string_view(rtfx::EscapePlainText(m_title.str()))); }

// The settings map holds void* values, and the mask was packed into one through UINT_PTR; casting
// back to DWORD keeps only the low 32 bits. A path never stored gives 0, so nothing is ticked.
DWORD CQuvoMatDlg::GetTickMask(const CQuvoSubData& part, const CString& path) {
  void* stored = nullptr;
  if (!part.m_matChecks.Lookup(path, stored)) return 0;
  // The stored form holds a signed int: bit 31 may come back sign-extended.
  return static_cast<DWORD>(reinterpret_cast<UINT_PTR>(stored));
}

// Bit i is set for each active item i below 32; e.g. active items 0, 1 and 3 give binary 1011 =
// 11. Items past the 32nd are dropped, which matches Ticked when the mask is read back.
DWORD CQuvoMatDlg::MakeTickMask(const CQuvoMatGrid::CImportItemList& items) {
  DWORD mask = 0;
  for (int i = 0; i < items.GetSize() && i < kRememberedTicks; ++i)
    if (items[i].active) mask |= DWORD{1} << i;
  return mask;
}

// Runs through UpdateData: with FALSE it pushes m_items into the grid rows; with TRUE it reads the
// ticks back and stores them under the current entry's path.
void CQuvoMatDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_QUVO_MAT_TREE, m_tree);
  DDX_Control(pDX, IDC_QUVO_MAT_GRID, m_grid);
  if (m_grid.GetColumnCount() == 0) return;  // the first exchange only attaches the controls
  if (!pDX->m_bSaveAndValidate) {
    m_grid.Exchange(FALSE);
    return;
  }
  m_grid.Exchange(TRUE);
  // Stored only while an entry is current. FillFromItem empties both names when a branch is
  // chosen, so the empty item list of a branch never overwrites a real entry's mask.
  if (m_pSettings && !m_pSettings->m_sLastMatPath.IsEmpty() && !m_pSettings->m_sLastMatObj.IsEmpty())
    m_pSettings->m_matChecks[m_pSettings->m_sLastMatPath] =
        reinterpret_cast<void*>(static_cast<UINT_PTR>(MakeTickMask(m_grid.m_items)));
}

BOOL CQuvoMatDlg::OnInitDialog() {
  // The base class runs the first exchange, which attaches m_tree and m_grid; the grid has no
  // columns yet, so DoDataExchange stops there.
  CDialog::OnInitDialog();
  VANQ_HWNDTranslate(m_hWnd, kApplication, "tragon_i_Quvo", "MatDlg");
  // Columns are set up only once the grid control is attached; the UpdateData(FALSE) after it then
  // writes the still empty item list into the grid.
  m_grid.InitGrid();
  UpdateData(FALSE);
  BuildTree();
  m_grid.AutoSizeColumns();
  if (m_pSettings) {
    HTREEITEM item = nullptr;
    CString path;
    // Rebuilds the displayed path of the last leaf from the stored parent path and object name.
    // When that selects the leaf, the selection-change handler fills the grid with its values and
    // remembered ticks.
    path.Format("%s\\%s", m_pSettings->m_sLastMatPath.GetString(), m_pSettings->m_sLastMatObj.GetString());
    SelectTreeItemByPath(item, path, &m_tree, TRUE);
  }
  return TRUE;
}

void CQuvoMatDlg::AddLeaf(const CString& path, const CString& key) {
  HTREEITEM item = nullptr;
  // Only items passed through here get item data, so an item whose data is 0 is a branch, and
  // FillFromItem treats it as having no values.
  InsertTreeItemByPath(item, path, &m_tree, TVI_LAST, TRUE);
  if (!item || m_tree.GetItemData(item)) return;  // a repeated path keeps its first key
  // Each key is held by its own unique_ptr, so the pointer stored in the item stays valid while
  // the vector grows.
  m_keys.push_back(std::make_unique<CString>(key));
  m_tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(m_keys.back().get()));
}

BOOL CQuvoMatDlg::HasEntries() {
  CStringArray list;
  // Either database is enough: a category with a name in the material database, or failing that at
  // least one profile series.
  if (g_MateHandler) g_MateHandler->GetKategorien(list);
  for (const CString& category : list)
    if (!category.IsEmpty()) return TRUE;  // a freshly made, empty user database lists one nameless
  if (!g_StdProfile) return FALSE;
  // The catalogue is loaded before its series are counted, as BuildTree also does before reading
  // names.
  g_StdProfile->EnsureLoaded();
  return g_StdProfile->GetSeriesCount() > 0;
}

INT_PTR CQuvoMatDlg::DoModal() {
  if (!HasEntries()) {
    ::MessageBox(m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr,
                 "Die Material- und Profildatenbanken enthalten keine Einträge.", AfxGetAppName(),
                 MB_OK | MB_ICONEXCLAMATION);
    return IDCANCEL;
  }
  return CDialog::DoModal();
}

void CQuvoMatDlg::BuildTree() {
  // The displayed path uses translated category, subcategory and norm names, while the key keeps
  // the database's own names, so FillFromMaterial looks entries up by the untranslated names
  // whatever the language.
  if (CMateHandler* mate = g_MateHandler) {
    CStringArray categories;
    mate->GetKategorien(categories);
    for (const CString& category : categories) {
      CStringArray subcategories;
      mate->GetUnterkategorien(category, subcategories);
      for (const CString& subcategory : subcategories) {
        CStringArray norms;
        mate->GetNormen(category, subcategory, norms);
        for (const CString& norm : norms) {
          CStringArray objects;
          mate->GetObjekte(category, subcategory, norm, objects);
          for (const CString& object : objects) {
            // A level with an empty name is skipped, so every material key holds four non-empty
            // names joined by backslashes.
            if (category.IsEmpty() || subcategory.IsEmpty() || norm.IsEmpty() || object.IsEmpty()) continue;
            CString path, key;
            path.Format("%s\\%s\\%s\\%s", TranslateMate(category).GetString(), TranslateMate(subcategory).GetString(),
                        TranslateMate(norm).GetString(), object.GetString());
            key.Format("%s\\%s\\%s\\%s", category.GetString(), subcategory.GetString(), norm.GetString(),
                       object.GetString());
            AddLeaf(path, key);
          }
        }
      }
    }
  }
  if (CStdProfile* profiles = g_StdProfile) {
    profiles->EnsureLoaded();
    CStringArray series;
    profiles->GetSeriesNames(series);
    // The format itself is translated, so the top node's name may follow the language, while every
    // key starts with the literal "Profile" that FillFromItem tests for.
    const CString format = TranslateDlg("Profile\\%s\\%s");
    for (int s = 0; s < series.GetSize(); ++s) {
      CStringArray names;
      profiles->GetProfileNamesAt(s, names, -1);
      for (const CString& name : names) {
        CString path, key;
        path.Format(format, series[s].GetString(), name.GetString());
        key.Format("Profile\\%s\\%s", series[s].GetString(), name.GetString());
        AddLeaf(path, key);
      }
    }
  }
}

void CQuvoMatDlg::OnTreeSelChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  const HTREEITEM item = reinterpret_cast<NMTREEVIEW*>(header)->itemNew.hItem;
  if (m_selected) UpdateData(TRUE);  // the ticks of the entry left
  // m_selected is null only before the first selection, so the first change saves no ticks.
  m_selected = item;
  // The old entry's items and rows go before filling, so a branch leaves an empty grid with only
  // the header row.
  m_grid.m_items.RemoveAll();
  m_grid.SetRowCount(1);
  FillFromItem(item);
}

void CQuvoMatDlg::FillFromItem(HTREEITEM item) {
  const CString* key = item ? reinterpret_cast<const CString*>(m_tree.GetItemData(item)) : nullptr;
  // For a branch or no item, the remembered entry is cleared, so no ticks are stored until a leaf
  // is chosen again.
  if (!key) {
    if (m_pSettings) {
      m_pSettings->m_sLastMatPath.Empty();
      m_pSettings->m_sLastMatObj.Empty();
    }
    return;
  }
  CStringArray parts;
  SplitText(*key, '\\', parts);
  // A key starting with "Profile" goes to the catalogue; every other key is taken as a material
  // key.
  if (parts.GetSize() > 0 && parts[0] == "Profile")
    FillFromProfile(parts);
  else
    FillFromMaterial(parts);
}

void CQuvoMatDlg::FillFromMaterial(const CStringArray& parts) {
  // Ticks are kept per parent path (category, subcategory, norm), not per object, so all objects
  // of one norm share them by position; e.g. ticking items 0 and 2 of one object stores 5, and
  // another object of the same norm then opens with items 0 and 2 ticked.
  if (parts.GetSize() != 4 || !g_MateHandler) return;
  const CMateObj object = g_MateHandler->GetMateObj(parts[0], parts[1], parts[2], static_cast<LPCTSTR>(parts[3]));
  CString path;
  path.Format("%s\\%s\\%s", TranslateMate(parts[0]).GetString(), TranslateMate(parts[1]).GetString(),
              TranslateMate(parts[2]).GetString());
  CString title;
  title.Format("%s - %s - %s", TranslateMate(parts[1]).GetString(), TranslateMate(parts[2]).GetString(),
               parts[3].GetString());
  m_title = title;
  DWORD mask = 0;
  if (m_pSettings) {
    m_pSettings->m_sLastMatPath = path;
    m_pSettings->m_sLastMatObj = parts[3];
    mask = GetTickMask(*m_pSettings, path);
  }
  int i = 0;
  // Items follow the order of the property elements, and bit i of the mask ticks the i-th one.
  for (HQXELEM property : object.GetPropertyElements()) {
    CQuvoMatGrid::CImportItem item;
    item.active = Ticked(mask, i++);
    item.name = TranslateMate(QXDOM_GetString(property, "Name"));
    item.variable = QXDOM_GetString(property, "Kurzname");
    item.value = QXDOM_GetString(property, "Wert01");
    item.unit = QXDOM_GetString(property, "Einheit");
    m_grid.m_items.Add(item);
  }
  m_grid.Exchange(FALSE);
}

void CQuvoMatDlg::FillFromProfile(const CStringArray& parts) {
  // Ticks are shared by all profiles of one series, stored under the translated path of that
  // series.
  if (parts.GetSize() != 3 || !g_StdProfile) return;
  int series = -1, profile = -1;
  g_StdProfile->FindProfile(parts[1], parts[2], series, profile);
  // An unknown series or profile leaves the grid empty.
  if (series < 0 || profile < 0) return;
  CStringArray names, symbols, units;
  std::vector<double> values;
  g_StdProfile->GetValueTable(series, profile, names, symbols, values, units);
  CString path, title;
  path.Format(TranslateDlg("Profile\\%s"), parts[1].GetString());
  title.Format(TranslateDlg("Querschnittswerte für %s - %s"), parts[1].GetString(), parts[2].GetString());
  m_title = title;
  DWORD mask = 0;
  if (m_pSettings) {
    m_pSettings->m_sLastMatPath = path;
    m_pSettings->m_sLastMatObj = parts[2];
    mask = GetTickMask(*m_pSettings, path);
  }
  // Rows are limited to the shortest of the four parallel tables; e.g. 12 names, 12 symbols, 11
  // units and 12 values give 11 rows.
  const INT_PTR count = std::min<INT_PTR>({names.GetSize(), symbols.GetSize(), units.GetSize(),
                                           static_cast<INT_PTR>(values.size())});
  for (int i = 0; i < count; ++i) {
    CQuvoMatGrid::CImportItem item;
    item.active = Ticked(mask, i);
    item.name = TranslateDlg(names[i]);
    item.variable = symbols[i];
    // The precision comes from the argument: one decimal for millimetres, two for any other unit;
    // e.g. 200 mm shows as 200.0, and 26.92 in another unit as 26.92.
    item.value.Format("%.*lf", units[i] == "mm" ? 1 : 2, values[static_cast<size_t>(i)]);
    item.unit = units[i];
    // The catalogue's symbols and units are RTF markup; the grid shows them through PlainText, and
    // the ...Rtf functions pass them on unescaped.
    item.rtf = TRUE;
    m_grid.m_items.Add(item);
  }
  m_grid.Exchange(FALSE);
}

void CQuvoMatDlg::FreeKeys() {
  // When the tree window is already gone, only the strings are released.
  if (m_tree.GetSafeHwnd()) {
    CArray<HTREEITEM, HTREEITEM> items;
    CollectTreeItems(nullptr, &m_tree, items, FALSE);
    // Every item, branches included, is zeroed while the window still exists; the vector then
    // releases the strings.
    for (INT_PTR i = 0; i < items.GetSize(); ++i) m_tree.SetItemData(items[i], 0);
  }
  m_keys.clear();
}

void CQuvoMatDlg::OnOK() {
  // A failed exchange keeps the dialog open with its keys intact; on success, the current entry's
  // ticks have just been stored in the settings.
  if (!UpdateData(TRUE)) return;
  FreeKeys();
  EndDialog(IDOK);
}

void CQuvoMatDlg::OnCancel() {
  // No UpdateData(TRUE) runs here, so the current entry's ticks are not stored; ticks saved
  // earlier on selection changes stay in the settings.
  FreeKeys();
  CDialog::OnCancel();
}
