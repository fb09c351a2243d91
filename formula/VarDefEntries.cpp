#include "formula/VarDefEntries.h"

#include <utility>

#include "platform/mfc/AfxMsgBox.h"
#include "platform/win/winuser.h"

// ---------------------------------------------------------------------------------------------------------
// Stored attributes

namespace vardef_field {

void Copy(CByteArray& to, const CByteArray& from) { to.Copy(from); }

}  // namespace vardef_field

namespace {

// The attributes every kind stores after its "type".
using Entry = CVarDef::CVarDefEntry;
const QxField<Entry> kEntryFields[] = {{"format", &Entry::m_nFormat},
                                       {"textHeight", &Entry::m_nTextHeight},
                                       {"digits", &Entry::m_nDigits, QxRead::kDefaultIfNoNumber, 2}};

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// CVarDefEntry

CVarDef::CVarDefEntry::CVarDefEntry(int type) : m_nType(type), m_nFormat(0), m_nDigits(2), m_nTextHeight(0) {}

CVarDef::CVarDefEntry::~CVarDefEntry() = default;

void CVarDef::CVarDefEntry::CopyFrom(const CVarDefEntry&) {}

void CVarDef::CVarDefEntry::ReadData(HQXELEM element) {
  if (QXDOM_GetInt(element, "type") != m_nType) AfxMessageBox("Wrong class type in CVarDefEntry::ReadData", MB_OK);
  QXDOM_ReadFields(element, *this, kEntryFields);
  // The digits become a printf precision: keep a stored value within what a double can show.
  m_nDigits = ClampDigits(m_nDigits, kMaxEntryDigits);
}

void CVarDef::CVarDefEntry::WriteData(HQXELEM element) {
  QXDOM_SetInt(element, "type", m_nType);
  QXDOM_WriteFields(element, std::as_const(*this), kEntryFields);
}

const CString* CVarDef::CVarDefEntry::GetImportNote() const { return nullptr; }

// ---------------------------------------------------------------------------------------------------------
// The kinds' stored attributes, in stored order

std::span<const CVarDefField<CVarDef::CVarDefVariable>> CVarDef::CVarDefVariable::Fields() {
  static constexpr CVarDefField<CVarDefVariable> kFields[] = {
      {{"desc", &CVarDefVariable::m_sDesc}},
      {{"varName", &CVarDefVariable::m_sVarName}},
      {{"val", &CVarDefVariable::m_val}},
      {{"unit", &CVarDefVariable::m_sUnit}},
      {{"bExported", &CVarDefVariable::m_bExported, QxRead::kFlag}},
  };
  return kFields;
}

std::span<const CVarDefField<CVarDef::CVarDefHeader>> CVarDef::CVarDefHeader::Fields() {
  static constexpr CVarDefField<CVarDefHeader> kFields[] = {{{"title", &CVarDefHeader::m_sTitle}}};
  return kFields;
}

std::span<const CVarDefField<CVarDef::CVarDefFormula>> CVarDef::CVarDefFormula::Fields() {
  static constexpr CVarDefField<CVarDefFormula> kFields[] = {
      {{"desc", &CVarDefFormula::m_sDesc}},
      {{"val", &CVarDefFormula::m_val}},
      {{"unit", &CVarDefFormula::m_sUnit}},
  };
  return kFields;
}

std::span<const CVarDefField<CVarDef::CVarDefText>> CVarDef::CVarDefText::Fields() {
  static constexpr CVarDefField<CVarDefText> kFields[] = {{{"text", &CVarDefText::m_sText}}};
  return kFields;
}

std::span<const CVarDefField<CVarDef::CVarDefPicture>> CVarDef::CVarDefPicture::Fields() {
  static constexpr CVarDefField<CVarDefPicture> kFields[] = {
      {{"fileBuffer", &CVarDefPicture::m_fileBuffer}},
      {{"fileName", &CVarDefPicture::m_sFileName}},
      {{"dWidth", &CVarDefPicture::m_dWidth}},
      {{"dHeight", &CVarDefPicture::m_dHeight}},
  };
  return kFields;
}

std::span<const CVarDefField<CVarDef::CVarDefSkizze>> CVarDef::CVarDefSkizze::Fields() {
  static constexpr CVarDefField<CVarDefSkizze> kFields[] = {
      {{"fileBuffer", &CVarDefSkizze::m_fileBuffer}},
      {{"dWidth", &CVarDefSkizze::m_dWidth}},
      {{"dHeight", &CVarDefSkizze::m_dHeight}},
  };
  return kFields;
}

std::span<const CVarDefField<CVarDef::CVarDefTableSum>> CVarDef::CVarDefTableSum::Fields() {
  static constexpr CVarDefField<CVarDefTableSum> kFields[] = {
      {{"desc", &CVarDefTableSum::m_sDesc}},
      {{"varName", &CVarDefTableSum::m_sVarName}},
      {{"unit", &CVarDefTableSum::m_sUnit}},
      {{"val", &CVarDefTableSum::m_dValue}, false},  // the sum of the last evaluation
      {{"bExported", &CVarDefTableSum::m_bExported, QxRead::kFlag}},
  };
  return kFields;
}

// ---------------------------------------------------------------------------------------------------------
// Type 6: imported value (the record reads and writes itself)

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
