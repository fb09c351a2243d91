#include "formula/VarDefEntries.h"

namespace {

void ReadBytes(HQXELEM element, LPCSTR name, CByteArray& buffer) {
  buffer.RemoveAll();
  const DWORD length = QXDOM_GetBinDataLength(element, name);
  if (length == 0) return;
  buffer.SetSize(static_cast<INT_PTR>(length));
  const DWORD copied = QXDOM_GetBinDataEx(element, name, buffer.GetData(), length);
  buffer.SetSize(static_cast<INT_PTR>(copied));
}

void WriteBytes(HQXELEM element, LPCSTR name, const CByteArray& buffer) {
  static const BYTE kNone = 0;
  const DWORD length = static_cast<DWORD>(buffer.GetSize());
  QXDOM_SetBinData(element, name, length, length ? buffer.GetData() : &kNone, 1);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// CVarDefEntry

CVarDef::CVarDefEntry::CVarDefEntry(int type) : m_nType(type), m_nFormat(0), m_nDigits(2), m_nTextHeight(0) {}

CVarDef::CVarDefEntry::~CVarDefEntry() = default;

void CVarDef::CVarDefEntry::CopyFrom(const CVarDefEntry&) {}

void CVarDef::CVarDefEntry::ReadData(HQXELEM element) {
  if (QXDOM_GetInt(element, "type") != m_nType) AfxMessageBox("Wrong class type in CVarDefEntry::ReadData", MB_OK);
  m_nFormat = QXDOM_GetInt(element, "format");
  m_nTextHeight = QXDOM_GetInt(element, "textHeight");
  m_nDigits = QXDOM_GetIntWithDefault(element, "digits", 2, 1);
  // The digits become a printf precision: keep a stored value within what a double can show.
  if (m_nDigits < 0) m_nDigits = 0;
  if (m_nDigits > kMaxEntryDigits) m_nDigits = kMaxEntryDigits;
}

void CVarDef::CVarDefEntry::WriteData(HQXELEM element) {
  QXDOM_SetInt(element, "type", m_nType);
  QXDOM_SetInt(element, "format", m_nFormat);
  QXDOM_SetInt(element, "textHeight", m_nTextHeight);
  QXDOM_SetInt(element, "digits", m_nDigits);
}

const CString* CVarDef::CVarDefEntry::GetImportNote() const { return nullptr; }

// ---------------------------------------------------------------------------------------------------------
// Type 0: variable

CVarDef::CVarDefVariable::CVarDefVariable() : CVarDefEntry(TYPE_VARIABLE), m_bExported(FALSE) {}

void CVarDef::CVarDefVariable::CopyFrom(const CVarDefEntry& other) {
  if (other.m_nType != m_nType) return;
  const auto& o = static_cast<const CVarDefVariable&>(other);
  m_sDesc = o.m_sDesc;
  m_sVarName = o.m_sVarName;
  m_val = o.m_val;
  m_sUnit = o.m_sUnit;
  m_bExported = o.m_bExported;
}

void CVarDef::CVarDefVariable::ReadData(HQXELEM element) {
  CVarDefEntry::ReadData(element);
  m_sDesc = QXDOM_GetString(element, "desc");
  m_sVarName = QXDOM_GetString(element, "varName");
  m_val.ReadData(element, "val");
  m_sUnit = QXDOM_GetString(element, "unit");
  m_bExported = QXDOM_GetInt(element, "bExported") != 0;
}

void CVarDef::CVarDefVariable::WriteData(HQXELEM element) {
  CVarDefEntry::WriteData(element);
  QXDOM_SetString(element, "desc", m_sDesc);
  QXDOM_SetString(element, "varName", m_sVarName);
  m_val.WriteData(element, "val");
  QXDOM_SetString(element, "unit", m_sUnit);
  QXDOM_SetInt(element, "bExported", m_bExported ? 1 : 0);
}

// ---------------------------------------------------------------------------------------------------------
// Type 1: heading

CVarDef::CVarDefHeader::CVarDefHeader() : CVarDefEntry(TYPE_HEADER) {}

void CVarDef::CVarDefHeader::CopyFrom(const CVarDefEntry& other) {
  if (other.m_nType != m_nType) return;
  m_sTitle = static_cast<const CVarDefHeader&>(other).m_sTitle;
}

void CVarDef::CVarDefHeader::ReadData(HQXELEM element) {
  CVarDefEntry::ReadData(element);
  m_sTitle = QXDOM_GetString(element, "title");
}

void CVarDef::CVarDefHeader::WriteData(HQXELEM element) {
  CVarDefEntry::WriteData(element);
  QXDOM_SetString(element, "title", m_sTitle);
}

// ---------------------------------------------------------------------------------------------------------
// Type 2: formula line

CVarDef::CVarDefFormula::CVarDefFormula() : CVarDefEntry(TYPE_FORMULA) {}

void CVarDef::CVarDefFormula::CopyFrom(const CVarDefEntry& other) {
  if (other.m_nType != m_nType) return;
  const auto& o = static_cast<const CVarDefFormula&>(other);
  m_sDesc = o.m_sDesc;
  m_val = o.m_val;
  m_sUnit = o.m_sUnit;
}

void CVarDef::CVarDefFormula::ReadData(HQXELEM element) {
  CVarDefEntry::ReadData(element);
  m_sDesc = QXDOM_GetString(element, "desc");
  m_val.ReadData(element, "val");
  m_sUnit = QXDOM_GetString(element, "unit");
}

void CVarDef::CVarDefFormula::WriteData(HQXELEM element) {
  CVarDefEntry::WriteData(element);
  QXDOM_SetString(element, "desc", m_sDesc);
  m_val.WriteData(element, "val");
  QXDOM_SetString(element, "unit", m_sUnit);
}

// ---------------------------------------------------------------------------------------------------------
// Type 3: text

CVarDef::CVarDefText::CVarDefText() : CVarDefEntry(TYPE_TEXT) {}

void CVarDef::CVarDefText::CopyFrom(const CVarDefEntry& other) {
  if (other.m_nType != m_nType) return;
  m_sText = static_cast<const CVarDefText&>(other).m_sText;
}

void CVarDef::CVarDefText::ReadData(HQXELEM element) {
  CVarDefEntry::ReadData(element);
  m_sText = QXDOM_GetString(element, "text");
}

void CVarDef::CVarDefText::WriteData(HQXELEM element) {
  CVarDefEntry::WriteData(element);
  QXDOM_SetString(element, "text", m_sText);
}

// ---------------------------------------------------------------------------------------------------------
// Type 4: picture

CVarDef::CVarDefPicture::CVarDefPicture() : CVarDefEntry(TYPE_PICTURE), m_dWidth(0.0), m_dHeight(0.0) {}

void CVarDef::CVarDefPicture::CopyFrom(const CVarDefEntry& other) {
  if (other.m_nType != m_nType) return;
  const auto& o = static_cast<const CVarDefPicture&>(other);
  m_sFileName = o.m_sFileName;
  m_fileBuffer.Copy(o.m_fileBuffer);
  m_dWidth = o.m_dWidth;
  m_dHeight = o.m_dHeight;
}

void CVarDef::CVarDefPicture::ReadData(HQXELEM element) {
  CVarDefEntry::ReadData(element);
  ReadBytes(element, "fileBuffer", m_fileBuffer);
  m_sFileName = QXDOM_GetString(element, "fileName");
  m_dWidth = QXDOM_GetDouble(element, "dWidth");
  m_dHeight = QXDOM_GetDouble(element, "dHeight");
}

void CVarDef::CVarDefPicture::WriteData(HQXELEM element) {
  CVarDefEntry::WriteData(element);
  WriteBytes(element, "fileBuffer", m_fileBuffer);
  QXDOM_SetString(element, "fileName", m_sFileName);
  QXDOM_SetDouble(element, "dWidth", m_dWidth);
  QXDOM_SetDouble(element, "dHeight", m_dHeight);
}

// ---------------------------------------------------------------------------------------------------------
// Type 5: sketch

CVarDef::CVarDefSkizze::CVarDefSkizze() : CVarDefEntry(TYPE_SKIZZE), m_dWidth(0.0), m_dHeight(0.0) {}

void CVarDef::CVarDefSkizze::CopyFrom(const CVarDefEntry& other) {
  if (other.m_nType != m_nType) return;
  const auto& o = static_cast<const CVarDefSkizze&>(other);
  m_fileBuffer.Copy(o.m_fileBuffer);
  m_dWidth = o.m_dWidth;
  m_dHeight = o.m_dHeight;
}

void CVarDef::CVarDefSkizze::ReadData(HQXELEM element) {
  CVarDefEntry::ReadData(element);
  ReadBytes(element, "fileBuffer", m_fileBuffer);
  m_dWidth = QXDOM_GetDouble(element, "dWidth");
  m_dHeight = QXDOM_GetDouble(element, "dHeight");
}

void CVarDef::CVarDefSkizze::WriteData(HQXELEM element) {
  CVarDefEntry::WriteData(element);
  WriteBytes(element, "fileBuffer", m_fileBuffer);
  QXDOM_SetDouble(element, "dWidth", m_dWidth);
  QXDOM_SetDouble(element, "dHeight", m_dHeight);
}

// ---------------------------------------------------------------------------------------------------------
// Type 6: imported value

CVarDef::CVarDefImpVal::CVarDefImpVal() : CVarDefEntry(TYPE_IMPVAL) {}

void CVarDef::CVarDefImpVal::CopyFrom(const CVarDefEntry& other) {
  if (other.m_nType != m_nType) return;
  m_impVal = static_cast<const CVarDefImpVal&>(other).m_impVal;
}

void CVarDef::CVarDefImpVal::ReadData(HQXELEM element) {
  CVarDefEntry::ReadData(element);
  m_impVal.ReadData(element);
  m_impVal.Refresh();
}

void CVarDef::CVarDefImpVal::WriteData(HQXELEM element) {
  CVarDefEntry::WriteData(element);
  m_impVal.WriteData(element);
}

const CString* CVarDef::CVarDefImpVal::GetImportNote() const { return &m_impVal.message; }

// ---------------------------------------------------------------------------------------------------------
// Type 7: table sum

CVarDef::CVarDefTableSum::CVarDefTableSum() : CVarDefEntry(TYPE_TABLESUM), m_bExported(FALSE), m_dValue(0.0) {}

void CVarDef::CVarDefTableSum::CopyFrom(const CVarDefEntry& other) {
  if (other.m_nType != m_nType) return;
  const auto& o = static_cast<const CVarDefTableSum&>(other);
  m_sDesc = o.m_sDesc;
  m_sVarName = o.m_sVarName;
  m_sUnit = o.m_sUnit;
  m_bExported = o.m_bExported;
}

void CVarDef::CVarDefTableSum::ReadData(HQXELEM element) {
  CVarDefEntry::ReadData(element);
  m_sDesc = QXDOM_GetString(element, "desc");
  m_sVarName = QXDOM_GetString(element, "varName");
  m_sUnit = QXDOM_GetString(element, "unit");
  m_dValue = QXDOM_GetDouble(element, "val");
  m_bExported = QXDOM_GetInt(element, "bExported") != 0;
}

void CVarDef::CVarDefTableSum::WriteData(HQXELEM element) {
  CVarDefEntry::WriteData(element);
  QXDOM_SetString(element, "desc", m_sDesc);
  QXDOM_SetString(element, "varName", m_sVarName);
  QXDOM_SetString(element, "unit", m_sUnit);
  QXDOM_SetDouble(element, "val", m_dValue);
  QXDOM_SetInt(element, "bExported", m_bExported ? 1 : 0);
}
