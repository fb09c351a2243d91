#include "framework/PositionReport.h"

#include "document/QuvoSubData.h"
#include "formula/ImportData.h"
#include "formula/VarDef.h"
#include "formula/VarDefEntries.h"
#include "platform/win/errhandlingapi.h"
#include "platform/win/pathmap.h"

namespace {

// The position's "input" element and its version.
HQXELEM InputOf(HQXDOC doc, double& version) {
  HQXELEM root = QXDOM_GetRootElement(doc);
  version = root ? QXDOM_GetDouble(root, "version") : 0.0;
  return root ? QXDOM_FindFirstChild(root, "input") : nullptr;
}

// The element of the position's calculation document.
HQXELEM DocumentPartOf(HQXDOC doc) {
  double version = 0.0;
  HQXELEM input = InputOf(doc, version);
  return GetDocumentPartElement(input, version);
}

using ExportValues = CArray<CQuvoSubData::CVariableDef, const CQuvoSubData::CVariableDef&>;

// Whether the position file was ever calculated: a calculation leaves a "result" (or "results") element.
BOOL IsCalculatedPosition(const CString& fileName) {
  HQXDOC doc = QXDOM_OpenDoc(fileName);
  if (!doc) return FALSE;
  HQXELEM root = QXDOM_GetRootElement(doc);
  const BOOL calculated = root && (QXDOM_FindFirstChild(root, "result") || QXDOM_FindFirstChild(root, "results"));
  QXDOM_CloseDoc(doc);
  return calculated;
}

// Whether a refreshed imported value holds what its source exports: it was read, and from a calculated
// position. An empty path names no source and holds nothing stale.
BOOL IsFresh(const CImportData::ImpVal& impVal) {
  if (!impVal.message.IsEmpty()) return FALSE;
  CString fileName;
  CStringArray parts;
  SplitVarPath(impVal.varPath, fileName, parts);
  return fileName.IsEmpty() || IsCalculatedPosition(fileName);
}

// Notes the source of a stale imported value when it is there but cannot be read for its size.
void NoteUnreadSource(const CImportData::ImpVal& impVal, std::vector<winplat::UnreadFile>& unread) {
  CString fileName;
  CStringArray parts;
  SplitVarPath(impVal.varPath, fileName, parts);
  if (fileName.IsEmpty() || !IsPlainPositionName(fileName.Left(fileName.GetLength() - 4))) return;
  if (winplat::CheckWholeFile(fileName, winplat::FileKind::kPosition)) return;
  const DWORD error = GetLastError();
  if (!winplat::IsSizeFailure(error)) return;
  const std::string path = winplat::FullWindowsPath(fileName);
  for (const winplat::UnreadFile& file : unread)
    if (file.winPath == path) return;
  unread.push_back({path, winplat::ReadFailureReason(winplat::FileKind::kPosition, error), winplat::FileKind::kPosition,
                    error});
}

}  // namespace

void CPositionReport::Begin(HQXDOC doc) {
  m_exportsBefore.RemoveAll();
  ExportValues values;
  if (HQXELEM part = DocumentPartOf(doc)) CQuvoSubData::ReadExportValues(part, values);
  for (const CQuvoSubData::CVariableDef& value : values) m_exportsBefore.Add(value.varName);
}

void CPositionReport::Finish(HQXDOC doc, const std::optional<FormulaSummary>& counted) {
  m_formulas = FormulaSummary();
  m_staleImports.RemoveAll();
  m_unreadSources.clear();
  m_droppedExports.RemoveAll();

  HQXELEM part = DocumentPartOf(doc);
  CRtfChunkBuffer text;
  ExportValues values;
  if (part) {
    if (!counted) CQuvoSubData::ReadRtfText(part, text);
    CQuvoSubData::ReadExportValues(part, values);
  }
  m_formulas = counted ? *counted : SummariseFormulas(text, kFormulaColor);

  // Every export value noted before that the calculated document no longer holds.
  CStringArray after;
  for (const CQuvoSubData::CVariableDef& value : values) after.Add(value.varName);
  for (const CString& name : m_exportsBefore) {
    INT_PTR found = 0;
    while (found < after.GetSize() && after[found] != name) ++found;
    if (found < after.GetSize())
      after.RemoveAt(found);
    else
      m_droppedExports.Add(name);
  }

  // Imported values: the variable definitions refresh theirs as they are read; the document part's own
  // (files that were never written anew) are refreshed here.
  double version = 0.0;
  CVarDef varDef;
  varDef.ReadData(InputOf(doc, version));
  for (int i = 0; i < varDef.GetSize(); ++i) {
    const CVarDef::CVarDefEntry* entry = varDef.GetEntry(i);
    if (!entry || entry->m_nType != CVarDef::TYPE_IMPVAL) continue;
    const CImportData::ImpVal& impVal = static_cast<const CVarDef::CVarDefImpVal*>(entry)->m_impVal;
    if (!IsFresh(impVal)) {
      m_staleImports.Add(impVal.varPath);
      NoteUnreadSource(impVal, m_unreadSources);
    }
  }
  HQXELEM imports = part ? QXDOM_FindFirstChild(part, "importValues") : nullptr;
  for (HQXELEM item = QXDOM_FindFirstChild(imports, "importValue"); item;
       item = QXDOM_FindNextChild(item, "importValue")) {
    CImportData::ImpVal impVal;
    impVal.ReadData(item);
    impVal.Refresh();
    if (!IsFresh(impVal)) {
      m_staleImports.Add(impVal.varPath);
      NoteUnreadSource(impVal, m_unreadSources);
    }
  }
}

BOOL CPositionReport::HasProblems() const {
  return m_formulas.errorMarks > 0 || m_formulas.unmetChecks > 0 || m_staleImports.GetSize() > 0 ||
         m_droppedExports.GetSize() > 0;
}
