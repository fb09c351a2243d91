#include "formula/ImportData.h"

#include <utility>

#include "env/TranslatedText.h"
#include "platform/qxdom/QxFields.h"
#include "platform/vanq/vanq.h"
#include "platform/win/errhandlingapi.h"
#include "platform/win/winplat_files.h"

namespace {

// Cuts a path at every "\"; a trailing "\" adds no part, an empty path gives none.
void SplitAtBackslashes(const CString& path, CStringArray& parts) {
  parts.RemoveAll();
  if (path.IsEmpty()) return;
  int start = 0;
  for (;;) {
    int pos = path.Find('\\', start);
    if (pos < 0) {
      if (start < path.GetLength()) parts.Add(path.Mid(start));
      return;
    }
    parts.Add(path.Mid(start, pos - start));
    start = pos + 1;
  }
}

using ImpVal = CImportData::ImpVal;
const QxField<ImpVal> kImpValFields[] = {{"varPath", &ImpVal::varPath},
                                         {"desc", &ImpVal::desc},
                                         {"varName", &ImpVal::varName},
                                         {"value", &ImpVal::value},
                                         {"unit", &ImpVal::unit}};

CString TranslateImportText(LPCSTR text) {
  return VANQ_Translate("Orvan Eingabe", "tragon_i_common", "ImportData", text);
}

}  // namespace

void SplitVarPath(const CString& path, CString& fileName, CStringArray& descParts) {
  CStringArray parts;
  SplitAtBackslashes(path, parts);
  fileName.Empty();
  descParts.RemoveAll();
  if (parts.GetSize() == 0) return;
  fileName = parts[0] + ".qxx";
  for (INT_PTR i = 1; i < parts.GetSize(); ++i) descParts.Add(parts[i]);
}

BOOL IsPlainPositionName(const CString& name) {
  if (name.IsEmpty()) return FALSE;
  if (name.FindOneOf("/\\:") >= 0 || name.Find("..") >= 0) return FALSE;
  for (int i = 0; i < name.GetLength(); ++i) {
    if (static_cast<unsigned char>(name[i]) < 32) return FALSE;
  }
  return TRUE;
}

// ---------------------------------------------------------------------------------------------------------
// CImportData::ImpVal

CImportData::ImpVal::ImpVal() : value(0.0) {}

CImportData::ImpVal::ImpVal(const ImpVal& other)
    : varPath(other.varPath), desc(other.desc), varName(other.varName), value(other.value), unit(other.unit) {}

CImportData::ImpVal& CImportData::ImpVal::operator=(const ImpVal& other) {
  if (this != &other) {
    varPath = other.varPath;
    desc = other.desc;
    varName = other.varName;
    value = other.value;
    unit = other.unit;
  }
  return *this;
}

CImportData::ImpVal::ImpVal(ImpVal&& other) noexcept
    : varPath(std::move(other.varPath)),
      desc(std::move(other.desc)),
      varName(std::move(other.varName)),
      value(other.value),
      unit(std::move(other.unit)),
      message(std::move(other.message)) {}

CImportData::ImpVal& CImportData::ImpVal::operator=(ImpVal&& other) noexcept {
  if (this != &other) {
    varPath = std::move(other.varPath);
    desc = std::move(other.desc);
    varName = std::move(other.varName);
    value = other.value;
    unit = std::move(other.unit);
    message = std::move(other.message);
  }
  return *this;
}

void CImportData::ImpVal::ReadData(HQXELEM element) { QXDOM_ReadFields(element, *this, kImpValFields); }

void CImportData::ImpVal::WriteData(HQXELEM element) const { QXDOM_WriteFields(element, *this, kImpValFields); }

int CImportData::ImpVal::Refresh() {
  message.Empty();
  CStringArray parts;
  SplitAtBackslashes(varPath, parts);
  if (parts.GetSize() == 0) return REFRESH_OK;

  const CString baseName = parts[0];
  const CString fileName = baseName + ".qxx";
  // Sources are plain file names in the current folder: anything else never reaches the file system.
  HQXDOC doc = nullptr;
  DWORD readError = ERROR_SUCCESS;
  if (IsPlainPositionName(baseName)) {
    CString error;
    doc = QXDOM_OpenDocWithError(fileName, error);
    if (!doc) readError = GetLastError();
  }

  int code = REFRESH_FILE_NOT_OPENED;
  if (doc) {
    code = REFRESH_VALUE_NOT_FOUND;
    HQXELEM root = QXDOM_GetRootElement(doc);
    HQXELEM element = root ? QXDOM_FindFirstChild(root, "exports") : nullptr;
    for (INT_PTR i = 1; element && i < parts.GetSize(); ++i) {
      element = QXDOM_FindFirstChildWithAttr(element, "desc", parts[i]);
    }
    if (element) {
      value = QXDOM_GetDouble(element, "val");
      unit = QXDOM_GetString(element, "unit");
      code = REFRESH_OK;
    }
    QXDOM_CloseDoc(doc);
  }

  if (code == REFRESH_FILE_NOT_OPENED && winplat::IsSizeFailure(readError)) {
    const std::string reason = winplat::ReadFailureReason(winplat::FileKind::kPosition, readError);
    message = FormatTranslated(TranslateImportText("Datei '%s' kann nicht gelesen werden: %s (alter Wert %s=%.2lf %s)."),
                               {fileName, reason.c_str(), varName, value, unit});
  } else if (code == REFRESH_FILE_NOT_OPENED) {
    message = FormatTranslated(TranslateImportText("Datei '%s' nicht gefunden (alter Wert %s=%.2lf %s)."),
                               {fileName, varName, value, unit});
  } else if (code == REFRESH_VALUE_NOT_FOUND) {
    // Without description parts the missing piece is the file's exports: name its base name.
    const CString& missing = parts.GetSize() > 1 ? parts[parts.GetSize() - 1] : baseName;
    message = FormatTranslated(TranslateImportText("Datei '%s': Variable '%s' nicht gefunden (alter Wert:%.2lf %s)."),
                               {fileName, missing, value, unit});
  }
  return code;
}

// ---------------------------------------------------------------------------------------------------------
// CImportData

CImportData::CImportData() = default;

CImportData::~CImportData() = default;

void CImportData::ReadData(HQXELEM element) {
  m_values.RemoveAll();
  if (!element) return;
  int count = QXDOM_GetInt(element, "numOfValues");
  if (count < 0) count = 0;
  if (count > kMaxStoredImportValues) count = kMaxStoredImportValues;
  m_values.SetSize(count);
  for (HQXELEM child = QXDOM_FindFirstChild(element, "value"); child;
       child = QXDOM_FindNextChild(child, "value")) {
    const int idx = QXDOM_GetInt(child, "idx");
    if (idx < 0 || idx >= count) continue;
    m_values[idx].ReadData(child);
  }
}

void CImportData::WriteData(HQXELEM element) const {
  if (!element) return;
  // The count is written too, so that ReadData gives the same list back.
  QXDOM_SetInt(element, "numOfValues", static_cast<int>(m_values.GetSize()));
  for (INT_PTR i = 0; i < m_values.GetSize(); ++i) {
    HQXELEM child = QXDOM_AddChildElement(element, "value");
    if (!child) continue;
    QXDOM_SetInt(child, "idx", static_cast<int>(i));
    m_values[i].WriteData(child);
  }
}
