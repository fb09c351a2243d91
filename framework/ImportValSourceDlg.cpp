/*
 * Lists the current folder's ".qxx" files that the program table identifies. When exactly one is
 * selected, the code opens that file with the document store, walks its "exports" element and
 * shows every "value" in a tree. The values are kept in m_available in the order found; each tree
 * item holds its value's index + 1, and m_valueItems maps each value path to its item.
 * m_positionItems maps lower-case position names to list indexes for SelectPosition. m_bFilling
 * blocks the list's change notification while the code sets selections itself, so only a choice
 * the user makes calls OnPositionSelected.
 */
#include "framework/ImportValSourceDlg.h"

#include <memory>

#include "env/FileSystem.h"
#include "env/TranslatedText.h"
#include "env/TreePaths.h"
#include "framework/ProgDB.h"
#include "framework/ProgImageList.h"
#include "platform/vanq/vanq.h"
#include "resources/ImportValIds.h"
#include "resources/SuiteResources.h"

namespace {

constexpr UINT kMapHashSize = 513;
constexpr LPCSTR kApplication = "Orvan Eingabe";
constexpr LPCSTR kModule = "tragon_i_common";
constexpr int kImageSize = 16;

BOOL IsNameChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// Deletes every ".qxx" in the name, whatever its case.
CString WithoutPositionExtension(CString name) {
  CString lower = name;
  lower.MakeLower();
  // Searching the lower-case copy also finds ".QXX". Both strings are cut at the same place so
  // they stay aligned, and the next search starts again at pos, where the following text moved:
  // "a.QXX.qxx" gives "a".
  for (int pos = lower.Find(".qxx"); pos >= 0; pos = lower.Find(".qxx", pos)) {
    name.Delete(pos, 4);
    lower.Delete(pos, 4);
  }
  return name;
}

// "QX-" and the program's code ("QX-MOLT" shows as "QX-TRAGON"), then "/" and the module's code when it has one.
CString ProgramText(const CProgDB::CProgEntry& entry) {
  CString text = "QX-" + entry.shortProgName;
  if (text == "QX-MOLT") text = "QX-TRAGON";
  if (!entry.shortModuleName.IsEmpty()) text += "/" + entry.shortModuleName;
  return text;
}

// The program table's images as an image list of the window layer; an icon without a picture stays blank.
void LoadProgramImages(CImageList& images, CProgDB* table) {
  // Room for 8 images at first, growing by 8.
  images.Create(kImageSize, kImageSize, ILC_COLOR32 | ILC_MASK, 8, 8);
  CProgImageList* programImages = table ? table->GetImageList() : nullptr;
  for (int i = 0; programImages && i < programImages->GetImageCount(); ++i) {
    HBITMAP bitmap = ::LoadBitmap(nullptr, MAKEINTRESOURCE(programImages->GetIconId(i)));
    if (bitmap) {
      ImageList_Add(images, bitmap, nullptr);
      ::DeleteObject(bitmap);
    } else {
      // A bitmap that does not load still takes a slot, so image i of the program table stays
      // image i of this list.
      images.SetImageCount(static_cast<UINT>(images.GetImageCount() + 1));
    }
  }
}

}  // namespace

CString MakeImportVarName(const CString& fileName, const CString& varName) {
  // Without any "\", ReverseFind gives -1 and the whole name is kept.
  CString name = WithoutPositionExtension(fileName.Mid(fileName.ReverseFind('\\') + 1));
  if (!name.IsEmpty() && name[0] >= '0' && name[0] <= '9') name = "P_" + name;
  name += "_" + varName;
  for (int i = 0; i < name.GetLength(); ++i)
    if (!IsNameChar(name[i])) name.SetAt(i, '_');
  return name;
}

BEGIN_MESSAGE_MAP(CImportValSourceDlg, CDialog)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_IMPORTVAL_POSITIONS, OnPositionChanged)
END_MESSAGE_MAP()

CImportValSourceDlg::CImportValSourceDlg(UINT templateId, LPCTSTR section, CWnd* pParent)
    : CDialog(templateId, pParent), m_section(section) {
  suiteres::RegisterSuiteResources();
  // Both maps get their bucket count before anything is inserted, as MFC requires of
  // InitHashTable.
  m_positionItems.InitHashTable(kMapHashSize);
  m_valueItems.InitHashTable(kMapHashSize);
}

CImportValSourceDlg::~CImportValSourceDlg() = default;

CString CImportValSourceDlg::Translate(LPCTSTR text) const {
  return VANQ_Translate(kApplication, kModule, m_section, text);
}

CString CImportValSourceDlg::PositionKey(const CString& name) {
  CString key = name;
  return key.MakeLower();
}

CString CImportValSourceDlg::PathKey(const CString& path) {
  const int cut = path.Find('\\');
  // Only the part before the first "\" (the position name) is lowered; the rest keeps its case:
  // "Beam\Supports\Mmax" gives "beam\Supports\Mmax".
  return cut < 0 ? PositionKey(path) : PositionKey(path.Left(cut)) + path.Mid(cut);
}

void CImportValSourceDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_IMPORTVAL_TREE, m_tree);
  DDX_Control(pDX, IDC_IMPORTVAL_POSITIONS, m_list);
}

BOOL CImportValSourceDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  VANQ_HWNDTranslate(m_hWnd, kApplication, kModule, m_section);

  LoadProgramImages(m_listImages, GetProgDB());
  m_list.SetImageList(&m_listImages, LVSIL_SMALL);
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  CRect rect;
  m_list.GetWindowRect(&rect);
  // The usable width is the list's width less two frame borders and a vertical scroll bar. The
  // columns take 60 and 40 percent of it, each divided by 1.01, so together they stay just under
  // that width.
  const int width = rect.Width() - 2 * ::GetSystemMetrics(SM_CXFRAME) - ::GetSystemMetrics(SM_CXVSCROLL);
  m_list.InsertColumn(0, Translate("Position"), LVCFMT_LEFT, static_cast<int>(width * 0.6 / 1.01));
  m_list.InsertColumn(1, Translate("Programm"), LVCFMT_LEFT, static_cast<int>(width * 0.4 / 1.01));

  // Folders show a blank image, values the value picture.
  m_treeImages.Create(kImageSize, kImageSize, ILC_COLOR32 | ILC_MASK, 2, 1);
  // Image 0 stays blank for folders; m_valueImage stays 0, the blank image, when the value bitmap
  // does not load.
  m_treeImages.SetImageCount(1);
  if (HBITMAP bitmap = ::LoadBitmap(nullptr, MAKEINTRESOURCE(IDI_IMPORTVAL_VALUE))) {
    m_valueImage = ImageList_Add(m_treeImages, bitmap, nullptr);
    ::DeleteObject(bitmap);
  }
  m_tree.SetImageList(&m_treeImages, TVSIL_NORMAL);
  return TRUE;
}

void CImportValSourceDlg::FillPositionList(const CString& selectName) {
  // Items inserted as selected below must not trigger LoadExports through OnPositionChanged.
  m_bFilling = TRUE;
  m_list.DeleteAllItems();
  m_positionItems.RemoveAll();
  CFileSystem fileSystem;
  std::unique_ptr<CStringList> files(fileSystem.ListFiles("*.qxx", kFileMask));
  CProgDB* table = GetProgDB();
  if (files && table) {
    SortStringList(*files, FALSE);
    int selected = -1;
    for (POSITION pos = files->GetHeadPosition(); pos;) {
      const CString path = files->GetNext(pos);
      CProgDB::CProgEntry* entry = table->FindEntryForFile(path);
      // Files the program table does not identify are not listed.
      if (!entry) continue;
      const CString fileName = CFileSystem::GetFileName(path);
      // Drops the last four characters, the ".qxx" the file mask asks for.
      const CString name = fileName.Left(fileName.GetLength() - 4);
      const BOOL select = name.CompareNoCase(selectName) == 0;
      LVITEM item{};
      item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_STATE;
      item.iItem = m_list.GetItemCount();
      item.pszText = const_cast<LPSTR>(name.GetString());
      item.iImage = table->GetImageIndex(entry->iconId);
      item.state = select ? LVIS_SELECTED | LVIS_FOCUSED : 0;
      item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
      const int index = m_list.InsertItem(&item);
      // A failed insert gets no program text and no map entry.
      if (index < 0) continue;
      m_list.SetItemText(index, 1, ProgramText(*entry));
      // The list index is stored as a pointer-sized integer. It stays right because items are only
      // appended and the map is emptied at the start of each fill.
      m_positionItems[PositionKey(name)] = reinterpret_cast<void*>(static_cast<INT_PTR>(index));
      if (select) selected = index;
    }
    if (selected >= 0) m_list.EnsureVisible(selected, FALSE);
  }
  m_bFilling = FALSE;
}

BOOL CImportValSourceDlg::SelectPosition(LPCTSTR name) {
  void* found = nullptr;
  if (!name || !m_positionItems.Lookup(PositionKey(name), found)) return FALSE;
  const int index = static_cast<int>(reinterpret_cast<INT_PTR>(found));
  // The selections set here are not the user's, so m_bFilling keeps OnPositionChanged silent;
  // LoadExports is called directly below, and OnPositionSelected is never called.
  m_bFilling = TRUE;
  for (int i = 0; i < m_list.GetItemCount(); ++i)
    if (i != index) m_list.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
  m_list.SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_bFilling = FALSE;
  m_list.SetFocus();
  m_list.EnsureVisible(index, FALSE);
  LoadExports();
  return TRUE;
}

void CImportValSourceDlg::OnPositionChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
  if (m_bFilling || (change->uChanged & LVIF_STATE) == 0) return;
  // Only a change to selected counts; an item losing its selection, or one that was already
  // selected, does nothing.
  if ((change->uNewState & LVIS_SELECTED) == 0 || (change->uOldState & LVIS_SELECTED) != 0) return;
  // With several items selected, no position's exports are loaded.
  if (m_list.GetSelectedCount() != 1) return;
  LoadExports();
  OnPositionSelected(m_list.GetItemText(change->iItem, 0));
}

void CImportValSourceDlg::ClearExports() {
  m_valueItems.RemoveAll();
  m_tree.DeleteAllItems();
  m_available.RemoveAll();
}

void CImportValSourceDlg::LoadExports() {
  if (m_list.GetSelectedCount() != 1) return;
  const int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
  if (selected < 0) return;
  const CString fileName = m_list.GetItemText(selected, 0) + ".qxx";
  // The old tree and values go only once a single item is selected. If the file does not open, the
  // tree stays empty, but m_fileName still names the file and OnExportsLoaded runs.
  ClearExports();
  if (HQXDOC doc = QXDOM_OpenDoc(fileName)) {
    if (HQXELEM root = QXDOM_GetRootElement(doc)) {
      if (HQXELEM exports = QXDOM_FindFirstChild(root, "exports")) {
        CStringArray labels;
        // The prefix is the position name without ".qxx", so every value path begins with it.
        CollectExports(exports, fileName.Left(fileName.GetLength() - 4), labels);
        InsertExports(labels);
      } else {
        // This message item has data 0, so GetItemValue gives null for it, as for a folder.
        m_tree.InsertItem(FormatTranslated(Translate("Die Datei '%s' exportiert keine Ergebnisse!"), {fileName}));
      }
    }
    QXDOM_CloseDoc(doc);
  }
  m_fileName = fileName;
  OnExportsLoaded();
}

void CImportValSourceDlg::CollectExports(HQXELEM element, const CString& prefix, CStringArray& labels) {
  // An element's values come before its folders and the recursion goes depth first, so labels and
  // m_available grow together and share each index.
  for (HQXELEM child = QXDOM_FindFirstChild(element, "value"); child; child = QXDOM_FindNextChild(child, "value")) {
    CImportData::ImpVal value;
    value.desc = QXDOM_GetString(child, "desc");
    // Nested folder descriptions join with "\": position "Beam", folder "Supports" and value "A"
    // give "Beam\Supports\A".
    value.varPath = prefix + "\\" + value.desc;
    value.varName = QXDOM_GetString(child, "varName");
    value.unit = QXDOM_GetString(child, "unit");
    value.value = QXDOM_GetDouble(child, "val");
    CString label;
    // For example "Beam\Mmax [kNm] =  12.50": the unit in brackets and the value six characters
    // wide with two decimals.
    label.Format("%s\\%s [%s] = %6.2lf", prefix.GetString(), value.desc.GetString(), value.unit.GetString(),
                 value.value);
    m_available.Add(value);
    labels.Add(label);
  }
  for (HQXELEM child = QXDOM_FindFirstChild(element, "folder"); child; child = QXDOM_FindNextChild(child, "folder"))
    CollectExports(child, prefix + "\\" + QXDOM_GetString(child, "desc"), labels);
}

void CImportValSourceDlg::InsertExports(const CStringArray& labels) {
  for (INT_PTR i = 0; i < labels.GetSize(); ++i) {
    HTREEITEM item = nullptr;
    // The position name and its "\" are cut off before the label goes to InsertTreeItemByPath.
    InsertTreeItemByPath(item, labels[i].Mid(labels[i].Find('\\') + 1), &m_tree, TVI_LAST, TRUE);
    if (!item) continue;
    // Index + 1 keeps 0 free for folders and message items.
    m_tree.SetItemData(item, static_cast<DWORD_PTR>(i + 1));
    m_tree.SetItemImage(item, m_valueImage, m_valueImage);
    // Label i and m_available[i] describe the same value, so the item is mapped under that value's
    // path key.
    m_valueItems[PathKey(m_available[i].varPath)] = item;
  }
}

const CImportData::ImpVal* CImportValSourceDlg::GetItemValue(HTREEITEM item) const {
  const DWORD_PTR data = item ? m_tree.GetItemData(item) : 0;
  // Data 0 or past the end of the list means the item carries no value.
  if (data == 0 || data > static_cast<DWORD_PTR>(m_available.GetSize())) return nullptr;
  return &m_available[static_cast<INT_PTR>(data) - 1];
}

HTREEITEM CImportValSourceDlg::FindValueItem(const CString& path) const {
  void* item = nullptr;
  // The map stores void*; an HTREEITEM is a pointer, so it is cast back unchanged.
  return m_valueItems.Lookup(PathKey(path), item) ? static_cast<HTREEITEM>(item) : nullptr;
}
