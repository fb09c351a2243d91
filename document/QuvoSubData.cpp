#include "document/QuvoSubData.h"

#include <atomic>
#include <climits>
#include <string>
#include <utility>

#include "formula/ExportsTree.h"
#include "formula/ImportData.h"
#include "formula/OrvanParser.h"
#include "formula/VarDef.h"
#include "platform/qxdom/QxFields.h"
#include "platform/qxscript/qxscript.h"

namespace {

std::atomic<FormulaPassHandler> g_formulaPass{nullptr};

// Largest binary attribute the document part takes into one block (its size is an int).
constexpr DWORD kMaxBlockBytes = INT_MAX - 1;

DWORD BinaryLength(HQXELEM element, LPCSTR name) {
  const DWORD length = QXDOM_GetBinDataLength(element, name);
  return length > kMaxBlockBytes ? kMaxBlockBytes : length;
}

// The bytes of a binary attribute, as many as the element holds.
std::string ReadBinary(HQXELEM element, LPCSTR name) {
  const DWORD length = BinaryLength(element, name);
  std::string bytes(length, '\0');
  if (length > 0) bytes.resize(QXDOM_GetBinDataEx(element, name, bytes.data(), length));
  return bytes;
}

using VariableDef = CQuvoSubData::CVariableDef;
const QxField<VariableDef> kVariableDefFields[] = {{"desc", &VariableDef::desc},
                                                   {"varName", &VariableDef::varName},
                                                   {"val", &VariableDef::val},
                                                   {"unit", &VariableDef::unit}};

// The element "searchReplaceSettings".
const QxField<CQuvoSubData> kSearchFields[] = {{"searchStr", &CQuvoSubData::m_sSearchStr},
                                               {"replaceStr", &CQuvoSubData::m_sReplaceStr},
                                               {"bWord", &CQuvoSubData::m_bWord},
                                               {"bCase", &CQuvoSubData::m_bCase},
                                               {"bDirection", &CQuvoSubData::m_nDirection}};

// Replaces the children named name of element by one new, empty child.
HQXELEM ReplaceChild(HQXELEM element, LPCSTR name) {
  QXDOM_DeleteAllElements(element, name);
  return QXDOM_AddChildElement(element, name);
}

void ReadValues(HQXELEM element, LPCSTR listName, LPCSTR itemName,
                CArray<CQuvoSubData::CVariableDef, const CQuvoSubData::CVariableDef&>& values) {
  HQXELEM list = QXDOM_FindFirstChild(element, listName);
  for (HQXELEM item = QXDOM_FindFirstChild(list, itemName); item; item = QXDOM_FindNextChild(item, itemName)) {
    CQuvoSubData::CVariableDef value;
    value.ReadData(item);
    values.Add(value);
  }
}

void WriteValues(HQXELEM element, LPCSTR listName, LPCSTR itemName,
                 const CArray<CQuvoSubData::CVariableDef, const CQuvoSubData::CVariableDef&>& values) {
  HQXELEM list = ReplaceChild(element, listName);
  for (INT_PTR i = 0; i < values.GetSize(); ++i) values[i].WriteData(QXDOM_AddChildElement(list, itemName));
}

}  // namespace

HQXELEM GetDocumentPartElement(HQXELEM input, double version) {
  if (!input) return nullptr;
  if (version < kDocumentPartOnInputBelowVersion) return input;
  return QXDOM_FindFirstChild(input, "Quvo");
}

void SetFormulaPassHandler(FormulaPassHandler handler) { g_formulaPass.store(handler); }

FormulaPassHandler GetFormulaPassHandler() { return g_formulaPass.load(); }

// ---------------------------------------------------------------------------------------------------------
// CQuvoSubData::CVariableDef

void CQuvoSubData::CVariableDef::ReadData(HQXELEM element) { QXDOM_ReadFields(element, *this, kVariableDefFields); }

void CQuvoSubData::CVariableDef::WriteData(HQXELEM element) const {
  QXDOM_WriteFields(element, *this, kVariableDefFields);
}

// ---------------------------------------------------------------------------------------------------------
// CQuvoSubData

CQuvoSubData::CQuvoSubData()
    : m_bWord(FALSE),
      m_bCase(FALSE),
      m_nDirection(1),
      m_iPage(1),
      m_bIsEmpty(TRUE),
      m_bReload(FALSE),
      m_pEditor(nullptr),
      m_pOwner(nullptr),
      m_hSession(QXSCRIPT_StartSession()) {
  m_matChecks.InitHashTable(513);
}

CQuvoSubData::~CQuvoSubData() { QXSCRIPT_EndSession(m_hSession); }

void CQuvoSubData::Reset() {
  m_exportValues.RemoveAll();
  m_inputValues.RemoveAll();
  m_rtfText.Clear();
  m_sScript.Empty();
  m_bIsEmpty = TRUE;
  m_iPage = 1;
}

void CQuvoSubData::ReadRtfText(HQXELEM element, CRtfChunkBuffer& text) {
  // The block is sized by the attribute and keeps the bytes actually copied.
  const DWORD rtfLength = BinaryLength(element, "rtfData");
  char* block = text.AppendNew(static_cast<int>(rtfLength));
  const DWORD copied = rtfLength > 0 ? QXDOM_GetBinDataEx(element, "rtfData", block, rtfLength) : 0;
  text.ShrinkBlock(text.GetBlockCount() - 1, static_cast<int>(copied));
}

void CQuvoSubData::ReadExportValues(HQXELEM element, CArray<CVariableDef, const CVariableDef&>& values) {
  ReadValues(element, "exportValues", "exportValue", values);
}

void CQuvoSubData::LoadFromDom(HQXELEM element) {
  m_iPage = QXDOM_GetIntWithDefault(element, "iPage", 1, 0);
  ReadRtfText(element, m_rtfText);

  // The script is a text: it ends at its first NUL, as the script host and the editor see it.
  std::string script = ReadBinary(element, "VBScript");
  if (!script.empty()) m_sScript = CString(script.c_str());

  m_bIsEmpty = QXDOM_GetInt(element, "isEmpty");

  if (HQXELEM tableProp = QXDOM_FindFirstChild(element, "tableProp")) m_tableProp.ReadData(tableProp);

  if (HQXELEM search = QXDOM_FindFirstChild(element, "searchReplaceSettings"))
    QXDOM_ReadFields(search, *this, kSearchFields);
  if (HQXELEM mat = QXDOM_FindFirstChild(element, "matImportSettings")) {
    m_sLastMatPath = QXDOM_GetString(mat, "lastPath");
    m_sLastMatObj = QXDOM_GetString(mat, "lastObj");
    for (HQXELEM check = QXDOM_FindFirstChild(mat, "pathCheck"); check;
         check = QXDOM_FindNextChild(check, "pathCheck")) {
      m_matChecks[QXDOM_GetString(check, "path")] =
          reinterpret_cast<void*>(static_cast<INT_PTR>(QXDOM_GetInt(check, "check")));
    }
  }

  ReadExportValues(element, m_exportValues);
  ReadImportValues(QXDOM_FindFirstChild(element, "importValues"));
  ReadValues(element, "inputValues", "inputValue", m_inputValues);

  LoadMacros(TRUE);
  if (m_pOwner) ExecuteDocumentHook(HOOK_INIT_DOCUMENT);
}

void CQuvoSubData::ReadImportValues(HQXELEM importValues) {
  if (!importValues || !m_pOwner) return;
  CVarDef& varDef = m_pOwner->GetVarDef();
  for (HQXELEM item = QXDOM_FindFirstChild(importValues, "importValue"); item;
       item = QXDOM_FindNextChild(item, "importValue")) {
    auto* entry = static_cast<CVarDef::CVarDefImpVal*>(CVarDef::CreateEntry(CVarDef::TYPE_IMPVAL));
    entry->m_impVal.ReadData(item);
    varDef.Add(entry);
  }
}

BOOL CQuvoSubData::SaveToDom(HQXELEM element, HQXELEM exports) {
  if (!element || m_rtfText.GetBlockCount() != 1) return FALSE;

  QXDOM_SetInt(element, "iPage", m_iPage);
  QXDOM_SetBinData(element, "rtfData", static_cast<DWORD>(m_rtfText.GetBlockSize(0)), m_rtfText.GetBlock(0), 1);
  QXDOM_SetBinData(element, "VBScript", static_cast<DWORD>(m_sScript.GetLength()), m_sScript.GetString(), 1);
  QXDOM_SetInt(element, "isEmpty", m_bIsEmpty);

  m_tableProp.WriteData(ReplaceChild(element, "tableProp"));

  QXDOM_WriteFields(ReplaceChild(element, "searchReplaceSettings"), std::as_const(*this), kSearchFields);

  HQXELEM mat = ReplaceChild(element, "matImportSettings");
  QXDOM_SetString(mat, "lastPath", m_sLastMatPath);
  QXDOM_SetString(mat, "lastObj", m_sLastMatObj);
  for (POSITION pos = m_matChecks.GetStartPosition(); pos;) {
    CString path;
    void* mask = nullptr;
    m_matChecks.GetNextAssoc(pos, path, mask);
    HQXELEM check = QXDOM_AddChildElement(mat, "pathCheck");
    QXDOM_SetString(check, "path", path);
    QXDOM_SetInt(check, "check", static_cast<int>(reinterpret_cast<INT_PTR>(mask)));
  }

  WriteValues(element, "exportValues", "exportValue", m_exportValues);
  WriteValues(element, "inputValues", "inputValue", m_inputValues);

  for (INT_PTR i = 0; i < m_exportValues.GetSize(); ++i) {
    const CVariableDef& value = m_exportValues[i];
    WriteExportValue(exports, QXDOM_MakeValidElementName(value.desc), value.desc.IsEmpty() ? value.varName : value.desc,
                     value.varName, value.val, value.unit);
  }

  if (m_pOwner) ExecuteDocumentHook(HOOK_EXIT_DOCUMENT);
  return TRUE;
}

void CQuvoSubData::RefreshImports(BOOL noRecalculation) {
  if (!m_pOwner || m_rtfText.GetBlockCount() != 1) return;
  CArray<CImportData::ImpVal, const CImportData::ImpVal&> impVals;
  m_pOwner->GetVarDef().GetImpVals(impVals);
  COrvanParser& scope = m_pOwner->GetModuleScope();
  for (INT_PTR i = 0; i < impVals.GetSize(); ++i) {
    const CImportData::ImpVal& impVal = impVals[i];
    const CString fullName = impVal.varPath.Left(impVal.varPath.ReverseFind('\\') + 1) + impVal.varName;
    scope.SetVariable(fullName, impVal.desc, impVal.unit, impVal.value);
  }
  if (noRecalculation) return;
  if (FormulaPassHandler pass = GetFormulaPassHandler()) pass(m_rtfText, kFormulaColor, m_hSession, scope);
}

void CQuvoSubData::RefreshAndRecalculate() {
  if (!m_pOwner) return;
  m_pOwner->GetVarDef().UpdateAndEvaluate();
  RefreshImports(FALSE);
}

void CQuvoSubData::TakeConvertedRtf(const CString& rtf) {
  m_rtfText.Clear();
  m_rtfText.AppendCopy(rtf.GetString(), rtf.GetLength() + 1);
  m_bIsEmpty = FALSE;
  m_bReload = TRUE;
}
