// The editor's insert commands: the insert menu, documents of other positions, building blocks, the
// database table, new and changed tables through the table dialog, the single-value import, and the
// building-block list.
#include <algorithm>

#include "document/editor/HelpFiles.h"
#include "document/editor/QuvoDlgImportDoc.h"
#include "document/editor/QuvoGridDlg.h"
#include "document/editor/QuvoMatDlg.h"
#include "document/QuvoSubDataOwner.h"
#include "document/editor/QuvoSubDlg.h"
#include "document/RtfChunkBuffer.h"
#include "env/FileSystem.h"
#include "env/Folders.h"
#include "env/MenuCreator.h"
#include "env/TranslatedText.h"
#include "formula/OrvanParser.h"

namespace {

// Entries of the insert menu.
enum : UINT {
  IM_SYMBOLS = 1,
  IM_DATABASE = 3,
  IM_PROTOCOL = 5,
  IM_PAGE_BREAK = 6,
  IM_DOCUMENT_FIRST = 330,  // 330 .. 332: folder 0 .. 2
};

constexpr LPCTSTR kPositionFilter = "QX-TRAGON Positionen|*.qxx||";
constexpr LPCTSTR kBlockTemplate = "\\Vorlagen\\QX-Quvo Vorbelegung.qxx";
constexpr LPCTSTR kBlockList = "\\Vorlagen\\autoText.dat";

// The selection's RTF as one text (empty when it cannot be streamed out).
CString SelectionRtf(COleRichEditCtrl& ctrl) {
  CRtfChunkBuffer buffer;
  try {
    ctrl.StreamOutRtf(buffer, TRUE);
  } catch (CMemoryException* e) {
    e->Delete();
    return CString();
  }
  return buffer.GetBlockCount() == 1 ? CString(buffer.GetBlock(0)) : CString();
}

// Replaces the selection by an RTF text and gives the control the focus.
void ReplaceSelectionRtf(COleRichEditCtrl& ctrl, const CString& rtf) {
  CRtfChunkBuffer buffer;
  buffer.AppendCopy(rtf.GetString(), rtf.GetLength() + 1);
  ctrl.StreamInRtf(buffer, TRUE);
  ctrl.SetFocus();
}

// Puts the caret into the first cell of the table inserted at pos: there, or after the paragraph mark that a
// table inserted in the middle of a paragraph starts with. Elsewhere the caret stays.
void CaretIntoTableAt(COleRichEditCtrl& ctrl, long pos) {
  long start = 0, end = 0;
  ctrl.GetSel(start, end);
  for (const long at : {pos, pos + 1}) {
    ctrl.SetSel(at, at);
    PARAFORMAT2 pf{};
    pf.cbSize = sizeof pf;
    if (ctrl.GetParaFormat(pf) & PFM_TABLE) return;
  }
  ctrl.SetSel(start, end);
}

}  // namespace

CString CQuvoSubDlg::DocumentFolder(int folder) {
  switch (folder) {
    case 1: return GetDataFolder() + "\\Vorlagen\\Anwendervorlagen";
    case 2: return GetDataFolder() + "\\Vorlagen\\QX-Quvo Bibliotheken";
    default: return GetCurrentDir();
  }
}

// ---- The insert menu ----

void CQuvoSubDlg::OnInsertMenu() {
  CMenuCreator menu;
  menu.AddEntry(Translate("Sonderzeichen"), IM_SYMBOLS);
  menu.AddEntry(Translate("Datenbank"), IM_DATABASE);
  static const char* const kFolders[] = {"Dokument\\Aktuelles Projekt", "Dokument\\Anwendervorlage",
                                         "Dokument\\Bibliothek"};
  for (UINT f = 0; f < 3; ++f) menu.AddEntry(Translate(kFolders[f]), IM_DOCUMENT_FIRST + f);
  menu.AddEntry(Translate("Übernahmeprotokoll"), IM_PROTOCOL);
  menu.AddEntry(Translate("Seitenumbruch"), IM_PAGE_BREAK);

  CPoint cursor;
  ::GetCursorPos(&cursor);
  const UINT id = menu.TrackMenu(cursor.x, cursor.y, this);
  switch (id) {
    case IM_SYMBOLS: ShowSymbolDialog(); break;
    case IM_DATABASE: InsertDatabaseValues(); break;
    case IM_PROTOCOL: InsertTakeoverProtocol(); break;
    case IM_PAGE_BREAK: InsertPageBreak(); break;
    default:
      if (id >= IM_DOCUMENT_FIRST && id < IM_DOCUMENT_FIRST + 3) InsertDocument(static_cast<int>(id - IM_DOCUMENT_FIRST));
      break;
  }
}

// ---- Documents and building blocks ----

void CQuvoSubDlg::InsertDocument(int folder) {
  CCurrentDirGuard keepDir;
  const CString start = DocumentFolder(folder);
  const CString filter = Translate(kPositionFilter);
  CQuvoDlgImportDoc dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, this);
  dlg.m_ofn.lpstrInitialDir = start.GetString();
  dlg.m_pEditor = this;
  if (dlg.DoModal() == IDOK && dlg.m_bCopied) m_ctrlDoc.Paste();
}

void CQuvoSubDlg::SaveAsBuildingBlock() {
  CCurrentDirGuard keepDir;
  long start = 0, end = 0;
  m_ctrlDoc.GetSel(start, end);
  if (start == end) {
    AfxMessageBox(Translate("Bitte zunächst den gewünschten Bereich markieren!"), MB_OK);
    return;
  }
  const CString filter = Translate(kPositionFilter);
  CFileDialog dlg(FALSE, ".qxx", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, this);
  if (dlg.DoModal() != IDOK) return;

  SyncDocument(TRUE);
  const CString rtf = SelectionRtf(m_ctrlDoc);
  if (rtf.IsEmpty()) return;

  const CString templatePath = GetDataFolder() + kBlockTemplate;
  CString why;
  HQXDOC block = QXDOM_OpenDocWithError(templatePath, why, winplat::FileKind::kTemplate);
  if (block == nullptr) {
    // Without its template the command writes nothing: the user learns which file is missing or unreadable.
    if (!CFileSystem::PathExists(templatePath))
      ShowFileNotFound(templatePath);
    else
      AfxMessageBox(FormatTranslated(Translate("Die Datei %s kann nicht als Position gelesen werden:\n%s"),
                                     {templatePath, why}),
                    MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  HQXELEM input = QXDOM_FindFirstChild(QXDOM_GetRootElement(block), "input");
  HQXELEM part = input != nullptr ? QXDOM_FindFirstChild(input, "Quvo") : nullptr;
  if (part != nullptr) {
    QXDOM_SetBinData(part, "rtfData", static_cast<DWORD>(rtf.GetLength() + 1), rtf.GetString(), 1);
    const CString path = dlg.GetPathName();
    ::SetLastError(ERROR_SUCCESS);
    if (!QXDOM_SaveDocAs(block, path)) {
      const CString why = winplat::WriteFailureReason(::GetLastError()).c_str();
      AfxMessageBox(FormatTranslated(Translate("Der Baustein kann nicht in der Datei %s gespeichert werden:\n%s"),
                                     {path, why}),
                    MB_OK | MB_ICONEXCLAMATION);
    }
  }
  QXDOM_CloseDoc(block);
}

// ---- Tables ----

void CQuvoSubDlg::InsertDatabaseValues() {
  if (m_pSubData == nullptr) return;
  CQuvoMatDlg dlg(this);
  dlg.SetSettings(m_pSubData);
  if (dlg.DoModal() != IDOK) return;

  const CQuvoMatGrid::CImportItemList& items = dlg.GetItems();
  int active = 0;
  for (INT_PTR i = 0; i < items.GetSize(); ++i)
    if (items[i].active) ++active;
  if (active == 0) return;

  CStringArray cells;
  auto addFormulaCells = [&cells](const CQuvoMatGrid::CImportItem& item) {
    CString cell;
    cell.Format("\\cf%ld %s", 2L, static_cast<LPCTSTR>(item.VariableRtf()));
    cells.Add(cell);
    cells.Add("=");
    cell.Format("\\qr %s", static_cast<LPCTSTR>(item.ValueRtf()));
    cells.Add(cell);
    cell.Format("\\qr [%s]\\cf0 ", static_cast<LPCTSTR>(item.UnitRtf()));
    cells.Add(cell);
  };
  int rows = 0;
  if (active == 1) {
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
      if (!items[i].active) continue;
      CString cell;
      cell.Format("%s - %s", static_cast<LPCTSTR>(dlg.GetTitleRtf()), static_cast<LPCTSTR>(items[i].NameRtf()));
      cells.Add(cell);
      addFormulaCells(items[i]);
    }
    rows = 1;
  } else {
    CString title;
    title.Format("\\b %s\\b0", static_cast<LPCTSTR>(dlg.GetTitleRtf()));
    cells.Add(title);
    for (int c = 1; c < 5; ++c) cells.Add("");
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
      if (!items[i].active) continue;
      cells.Add(items[i].NameRtf());
      addFormulaCells(items[i]);
    }
    rows = active + 1;
  }
  CArray<int, int> widths;
  for (int w : kDatabaseWidths) widths.Add(w);
  m_ctrlDoc.CaretOutsideFormula();
  m_ctrlDoc.InsertRtfTable(rows, 5, widths, cells);
}

void CQuvoSubDlg::InsertNewTable() {
  if (m_pSubData == nullptr) return;
  CTableProp& table = m_pSubData->m_tableProp;
  CString text;
  m_ctrlDoc.BuildRtfTableAtSelection(table.m_nRow, table.m_nCol, table.m_colWidths, CStringArray(), text);

  CQuvoGridDlg dlg(this);
  dlg.m_nColumns = table.m_nCol;
  dlg.m_nRows = table.m_nRow;
  if (COleRichEditCtrl::ParseRtfTable(text, dlg.m_rows) <= 0) return;
  if (dlg.DoModal() != IDOK) return;

  // The template keeps the layout of the first row, when that is a sound table.
  if (!dlg.m_rows.IsEmpty()) {
    CTableProp next = table;
    const CQuvoGridDlg::CRow& first = dlg.m_rows[0];
    next.m_nCol = dlg.m_nColumns;
    next.m_nRow = dlg.m_nRows;
    next.m_colWidths.RemoveAll();
    const int cells = CQuvoGridDlg::CellsOf(first);
    for (int k = 0; k < cells; ++k) next.m_colWidths.Add(first.cellEdges[k] - (k > 0 ? first.cellEdges[k - 1] : 0));
    if (next.m_nCol == next.m_colWidths.GetSize() && next.IsValid()) table = next;
  }

  const int parEnd = text.Find("\\par}");
  COleRichEditCtrl::WriteTableRows(text, dlg.m_rows, parEnd >= 0 ? parEnd : text.GetLength());
  // A caret inside a formula puts the table behind it, so that the formula stays whole.
  const long at = m_ctrlDoc.CaretOutsideFormula();
  ReplaceSelectionRtf(m_ctrlDoc, text);
  CaretIntoTableAt(m_ctrlDoc, at);
}

void CQuvoSubDlg::ChangeMarkedTable() {
  // The rows the selection reaches into are changed whole: a part of a row reads without its cell edges,
  // and rows written back in place of a part would go into its cell. Nothing written, the marking stays.
  long start = 0, end = 0;
  m_ctrlDoc.GetSel(start, end);
  m_ctrlDoc.SelectWholeRows();
  CString text = SelectionRtf(m_ctrlDoc);
  CQuvoGridDlg dlg(this);
  const int found = COleRichEditCtrl::ParseRtfTable(text, dlg.m_rows);
  if (found <= 0) {
    m_ctrlDoc.SetSel(start, end);
    if (found < 0)
      AfxMessageBox(Translate("Verschachtelte Tabellen bitte in MS-WORD bearbeiten."), MB_OK | MB_ICONINFORMATION);
    else
      AfxMessageBox(Translate("Bitte zunächst die zu ändernde Tabelle markieren."), MB_OK | MB_ICONINFORMATION);
    return;
  }
  if (dlg.DoModal() != IDOK) {
    m_ctrlDoc.SetSel(start, end);
    return;
  }
  const int close = text.ReverseFind('}');
  COleRichEditCtrl::WriteTableRows(text, dlg.m_rows, close >= 0 ? close : text.GetLength());
  ReplaceSelectionRtf(m_ctrlDoc, text);
}

void CQuvoSubDlg::OnNewTable() { InsertNewTable(); }
void CQuvoSubDlg::OnChangeTable() { ChangeMarkedTable(); }
void CQuvoSubDlg::OnDatabaseTable() { InsertDatabaseValues(); }

// ---- Single-value import ----

void CQuvoSubDlg::ImportSingleValue() {
  if (m_pSubData == nullptr || m_pSubData->m_pOwner == nullptr) return;
  IQuvoSubDataOwner& owner = *m_pSubData->m_pOwner;
  // The owner's refresh of its variables leaves the imports alone in the module scope: the variables of the
  // last calculation, which the value menu lists, are put back beside them (an import keeps its new value).
  COrvanParser kept;
  kept.CopyFrom(owner.GetModuleScope());
  kept.SetParent(nullptr);
  CString name;
  if (!owner.RunSingleValueImport(this, name)) return;
  COrvanParser& scope = owner.GetModuleScope();
  CStringArray names, descs, units;
  CArray<double, double> values;
  kept.GetAllVariables(names, descs, units, values);
  for (INT_PTR i = 0; i < names.GetSize(); ++i) {
    const CString shortName = names[i].Mid(names[i].ReverseFind('\\') + 1);
    if (scope.FindVariable(shortName) == nullptr) scope.SetVariable(names[i], descs[i], units[i], values[i]);
  }
  if (!name.IsEmpty()) m_ctrlDoc.ReplaceSel(name);
}

// ---- The building-block list ----

HQXDOC CQuvoSubDlg::BlockListDoc() {
  if (m_hBlockListDoc == nullptr) m_hBlockListDoc = QXDOM_OpenDoc(GetInstallRoot() + kBlockList, winplat::FileKind::kTemplate);
  return m_hBlockListDoc;
}

void CQuvoSubDlg::ReadAutoText(CStringArray& list) {
  HQXELEM root = QXDOM_GetRootElement(BlockListDoc());
  if (root == nullptr) return;
  for (HQXELEM cat = QXDOM_FindFirstChild(root, "cat"); cat != nullptr; cat = QXDOM_FindNextChild(cat, "cat")) {
    const CString category = QXDOM_GetString(cat, "sCat");
    for (HQXELEM item = QXDOM_FindFirstChild(cat, "item"); item != nullptr; item = QXDOM_FindNextChild(item, "item")) {
      CString text;
      text.Format("Einfügen \\AutoText\\%s\\%s", static_cast<LPCTSTR>(category),
                  static_cast<LPCTSTR>(QXDOM_GetString(item, "title")));
      list.Add(text);
    }
  }
}

CString CQuvoSubDlg::GetAutoText(LPCTSTR menuPath) {
  HQXELEM root = QXDOM_GetRootElement(BlockListDoc());
  if (root == nullptr || menuPath == nullptr) return CString();
  const CString path(menuPath);
  const int last = path.ReverseFind('\\');
  if (last < 0) return CString();
  const CString name = path.Mid(last + 1);
  const CString head = path.Left(last);
  const CString category = head.Mid(head.ReverseFind('\\') + 1);

  HQXELEM cat = QXDOM_FindFirstChildWithAttr(root, "sCat", category);
  HQXELEM item = cat != nullptr ? QXDOM_FindFirstChildWithAttr(cat, "title", name) : nullptr;
  return item != nullptr ? QXDOM_GetString(item, "text") : CString();
}
