// The eight entry kinds of the variable definitions.
#pragma once

#include "formula/VarDef.h"

// Largest number of decimals read from a stored entry.
constexpr int kMaxEntryDigits = 20;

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

// Type 0: a named value (constant or formula) defined in its own scope.
class CVarDef::CVarDefVariable : public CVarDef::CVarDefEntry {
 public:
  CVarDefVariable();
  void CopyFrom(const CVarDefEntry& other) override;
  void ReadData(HQXELEM element) override;
  void WriteData(HQXELEM element) override;

  CString m_sDesc;
  CString m_sVarName;
  CString m_sUnit;
  CDouble m_val;
  COrvanParser m_parser;  // holds this variable only; chained to the scope before it
  BOOL m_bExported;
};

// Type 1: a heading.
class CVarDef::CVarDefHeader : public CVarDef::CVarDefEntry {
 public:
  CVarDefHeader();
  void CopyFrom(const CVarDefEntry& other) override;
  void ReadData(HQXELEM element) override;
  void WriteData(HQXELEM element) override;

  CString m_sTitle;
};

// Type 2: a free formula line (adds to the running sum, defines no name).
class CVarDef::CVarDefFormula : public CVarDef::CVarDefEntry {
 public:
  CVarDefFormula();
  void CopyFrom(const CVarDefEntry& other) override;
  void ReadData(HQXELEM element) override;
  void WriteData(HQXELEM element) override;

  CString m_sDesc;
  CString m_sUnit;
  CDouble m_val;
};

// Type 3: a text line.
class CVarDef::CVarDefText : public CVarDef::CVarDefEntry {
 public:
  CVarDefText();
  void CopyFrom(const CVarDefEntry& other) override;
  void ReadData(HQXELEM element) override;
  void WriteData(HQXELEM element) override;

  CString m_sText;
};

// Type 4: a picture file kept as bytes.
class CVarDef::CVarDefPicture : public CVarDef::CVarDefEntry {
 public:
  CVarDefPicture();
  void CopyFrom(const CVarDefEntry& other) override;
  void ReadData(HQXELEM element) override;
  void WriteData(HQXELEM element) override;

  CString m_sFileName;
  CByteArray m_fileBuffer;
  double m_dWidth;
  double m_dHeight;
};

// Type 5: a sketch (enhanced metafile bytes).
class CVarDef::CVarDefSkizze : public CVarDef::CVarDefEntry {
 public:
  CVarDefSkizze();
  void CopyFrom(const CVarDefEntry& other) override;
  void ReadData(HQXELEM element) override;
  void WriteData(HQXELEM element) override;

  CByteArray m_fileBuffer;
  double m_dWidth;
  double m_dHeight;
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
class CVarDef::CVarDefTableSum : public CVarDef::CVarDefEntry {
 public:
  CVarDefTableSum();
  void CopyFrom(const CVarDefEntry& other) override;
  void ReadData(HQXELEM element) override;
  void WriteData(HQXELEM element) override;

  CString m_sDesc;
  CString m_sVarName;
  CString m_sUnit;
  BOOL m_bExported;
  double m_dValue;
  COrvanParser m_parser;
};
