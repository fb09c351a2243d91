// The eight entry kinds of the variable definitions.
#pragma once

#include <span>
#include <variant>

#include "env/TextFunctions.h"
#include "formula/VarDef.h"
#include "platform/mfc/CArray.h"
#include "platform/mfc/CString.h"
#include "platform/qxdom/QxFields.h"
#include "platform/qxdom/qxdom.h"

// Largest number of decimals of an entry (ClampDigits bounds them).
constexpr int kMaxEntryDigits = kMaxPrintDigits;

class CVarDef::CVarDefEntry {
 public:
  explicit CVarDefEntry(int type);
  virtual ~CVarDefEntry();

  CVarDefEntry(const CVarDefEntry&) = delete;
  CVarDefEntry& operator=(const CVarDefEntry&) = delete;

  // Copies the kind's own fields when other is of the same kind; the base fields are never copied.
  virtual void CopyFrom(const CVarDefEntry& other);
  // Reads "type" (a mismatch is reported and reading goes on), "format", "textHeight", "digits" (default
  // 2), then the kind's own attributes.
  virtual void ReadData(HQXELEM element);
  // Writes "type", "format", "textHeight", "digits", then the kind's own attributes.
  virtual void WriteData(HQXELEM element);
  // The message of the last failed refresh of an imported value (possibly empty); null for other kinds.
  virtual const CString* GetImportNote() const;

  int GetType() const { return m_nType; }

  int m_nType;        // kind code 0..7, fixed at construction
  int m_nFormat;      // VARDEF_FORMAT_* bits (formula/EntryFormat.h)
  int m_nDigits;      // decimals when the value is printed
  int m_nTextHeight;  // points; 0 = default size
};

// One stored attribute of an entry kind and the member that holds it (a row of a stored-attribute table,
// platform/qxdom/QxFields.h; CDouble members store their value and formula child).
template <class Kind>
struct CVarDefField : QxField<Kind, CDouble> {
  bool copied = true;  // taken over by CopyFrom
};

namespace vardef_field {

template <class T>
void Copy(T& to, const T& from) {
  to = from;
}
void Copy(CByteArray& to, const CByteArray& from);  // a new copy of the bytes

}  // namespace vardef_field

// An entry kind whose own fields are the attributes Kind::Fields() lists in stored order; copying, reading
// and writing follow that list.
template <class Kind, int Type>
class CVarDefFieldEntry : public CVarDef::CVarDefEntry {
 public:
  CVarDefFieldEntry() : CVarDefEntry(Type) {}

  void CopyFrom(const CVarDefEntry& other) override {
    if (other.m_nType != m_nType) return;
    const Kind& from = static_cast<const Kind&>(other);
    for (const CVarDefField<Kind>& field : Kind::Fields()) {
      if (field.copied) std::visit([&](auto member) { vardef_field::Copy(Self().*member, from.*member); }, field.member);
    }
  }

  void ReadData(HQXELEM element) override {
    CVarDefEntry::ReadData(element);
    QXDOM_ReadFields(element, Self(), Kind::Fields());
  }

  void WriteData(HQXELEM element) override {
    CVarDefEntry::WriteData(element);
    QXDOM_WriteFields(element, Self(), Kind::Fields());
  }

 private:
  Kind& Self() { return static_cast<Kind&>(*this); }
};

// Type 0: a named value (constant or formula) defined in its own scope.
// Stored: "desc", "varName", "val", "unit", "bExported".
class CVarDef::CVarDefVariable : public CVarDefFieldEntry<CVarDef::CVarDefVariable, CVarDef::TYPE_VARIABLE> {
 public:
  static std::span<const CVarDefField<CVarDefVariable>> Fields();

  CString m_sDesc;
  CString m_sVarName;
  CString m_sUnit;
  CDouble m_val;
  COrvanParser m_parser;  // defines this variable only; above the scope of the entry before it
  BOOL m_bExported = FALSE;
};

// Type 1: a heading. Stored: "title".
class CVarDef::CVarDefHeader : public CVarDefFieldEntry<CVarDef::CVarDefHeader, CVarDef::TYPE_HEADER> {
 public:
  static std::span<const CVarDefField<CVarDefHeader>> Fields();

  CString m_sTitle;
};

// Type 2: a free formula line (adds to the running sum, defines no name). Stored: "desc", "val", "unit".
class CVarDef::CVarDefFormula : public CVarDefFieldEntry<CVarDef::CVarDefFormula, CVarDef::TYPE_FORMULA> {
 public:
  static std::span<const CVarDefField<CVarDefFormula>> Fields();

  CString m_sDesc;
  CString m_sUnit;
  CDouble m_val;
};

// Type 3: a text line. Stored: "text".
class CVarDef::CVarDefText : public CVarDefFieldEntry<CVarDef::CVarDefText, CVarDef::TYPE_TEXT> {
 public:
  static std::span<const CVarDefField<CVarDefText>> Fields();

  CString m_sText;
};

// Type 4: a picture file kept as bytes. Stored: "fileBuffer", "fileName", "dWidth", "dHeight".
class CVarDef::CVarDefPicture : public CVarDefFieldEntry<CVarDef::CVarDefPicture, CVarDef::TYPE_PICTURE> {
 public:
  static std::span<const CVarDefField<CVarDefPicture>> Fields();

  CString m_sFileName;
  CByteArray m_fileBuffer;
  double m_dWidth = 0.0;
  double m_dHeight = 0.0;
};

// Type 5: a sketch (enhanced metafile bytes). Stored: "fileBuffer", "dWidth", "dHeight".
class CVarDef::CVarDefSkizze : public CVarDefFieldEntry<CVarDef::CVarDefSkizze, CVarDef::TYPE_SKIZZE> {
 public:
  static std::span<const CVarDefField<CVarDefSkizze>> Fields();

  CByteArray m_fileBuffer;
  double m_dWidth = 0.0;
  double m_dHeight = 0.0;
};

// Type 6: a value imported from another position; refreshed right after it is read.
class CVarDef::CVarDefImpVal : public CVarDef::CVarDefEntry {
 public:
  CVarDefImpVal();
  void CopyFrom(const CVarDefEntry& other) override;
  void ReadData(HQXELEM element) override;
  void WriteData(HQXELEM element) override;
  const CString* GetImportNote() const override;

  CImportData::ImpVal m_impVal;
};

// Type 7: the running sum of the rows above, defined under a name in its own scope.
// Stored: "desc", "varName", "unit", "val" (the sum; not copied), "bExported".
class CVarDef::CVarDefTableSum : public CVarDefFieldEntry<CVarDef::CVarDefTableSum, CVarDef::TYPE_TABLESUM> {
 public:
  static std::span<const CVarDefField<CVarDefTableSum>> Fields();

  CString m_sDesc;
  CString m_sVarName;
  CString m_sUnit;
  BOOL m_bExported = FALSE;
  double m_dValue = 0.0;
  COrvanParser m_parser;  // defines this sum only; above the scope of the entry before it
};
