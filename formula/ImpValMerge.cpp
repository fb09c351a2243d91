#include "formula/ImpValMerge.h"

#include "formula/VarDefEntries.h"
#include "platform/vanq/vanq.h"

namespace {

using ImpValList = CArray<CImportData::ImpVal, const CImportData::ImpVal&>;

CImportData::ImpVal* ImportOf(CVarDef::CVarDefEntry* entry) {
  if (!entry || entry->GetType() != CVarDef::TYPE_IMPVAL) return nullptr;
  return &static_cast<CVarDef::CVarDefImpVal*>(entry)->m_impVal;
}

bool SamePath(const CImportData::ImpVal& a, const CImportData::ImpVal& b) {
  return a.varPath.CompareNoCase(b.varPath) == 0;
}

// The last chosen value of that path: of values differing only in case, the last wins.
const CImportData::ImpVal* FindChosen(const ImpValList& chosen, const CImportData::ImpVal& value) {
  const CImportData::ImpVal* found = nullptr;
  for (INT_PTR i = 0; i < chosen.GetSize(); ++i)
    if (SamePath(chosen[i], value)) found = &chosen[i];
  return found;
}

// A list without imported values that is not empty and does not start with a header gets the header
// "Lastübernahmen" (translated in the section of the dialog that merges) appended; whether it got one.
bool AppendHeaderWhereWanted(CVarDef& varDef, bool anyImport, LPCTSTR section) {
  if (anyImport || varDef.GetSize() == 0) return false;
  const CVarDef::CVarDefEntry* first = varDef.GetEntry(0);
  if (first && first->GetType() == CVarDef::TYPE_HEADER) return false;
  auto* header = static_cast<CVarDef::CVarDefHeader*>(CVarDef::CreateEntry(CVarDef::TYPE_HEADER));
  header->m_sTitle = VANQ_Translate("Orvan Eingabe", "tragon_i_common", section, "Lastübernahmen");
  varDef.Add(header);
  return true;
}

// A takeover merged on its own carries the message its refresh left, so that a failed refresh stays visible;
// the assignment alone keeps the target's own message.
void AssignWithMessage(CImportData::ImpVal& target, const CImportData::ImpVal& value) {
  target = value;
  target.message = value.message;
}

CVarDef::CVarDefImpVal* NewEntry(const CImportData::ImpVal& value, bool withMessage) {
  auto* entry = static_cast<CVarDef::CVarDefImpVal*>(CVarDef::CreateEntry(CVarDef::TYPE_IMPVAL));
  if (withMessage)
    AssignWithMessage(entry->m_impVal, value);
  else
    entry->m_impVal = value;
  return entry;
}

}  // namespace

void MergeImpValIntoVarDef(CVarDef& varDef, const CImportData::ImpVal& value) {
  bool anyImport = false;
  bool merged = false;
  for (int i = 0; i < varDef.GetSize(); ++i) {
    CImportData::ImpVal* impVal = ImportOf(varDef.GetEntry(i));
    if (!impVal) continue;
    anyImport = true;
    if (!SamePath(*impVal, value)) continue;
    AssignWithMessage(*impVal, value);
    merged = true;
  }
  if (merged) return;
  AppendHeaderWhereWanted(varDef, anyImport, "DlgSimpleImportVal");
  varDef.Add(NewEntry(value, true));
}

CString MergeSingleValueImport(CVarDef& varDef, const CImportData::ImpVal& value) {
  CString name;
  for (int i = 0; i < varDef.GetSize(); ++i) {
    CImportData::ImpVal* impVal = ImportOf(varDef.GetEntry(i));
    if (!impVal || !SamePath(*impVal, value)) continue;
    if (name.IsEmpty()) name = impVal->varName;
    impVal->desc = value.desc;
    impVal->value = value.value;
    impVal->unit = value.unit;
    impVal->message = value.message;
  }
  if (!name.IsEmpty()) return name;
  MergeImpValIntoVarDef(varDef, value);
  return value.varName;
}

void MergeImpValsIntoVarDef(CVarDef& varDef, const ImpValList& chosen) {
  // Imported values no longer chosen go; the insertion point follows the last imported-value entry met.
  int insertAt = -1;
  for (int i = 0; i < varDef.GetSize();) {
    const CImportData::ImpVal* value = ImportOf(varDef.GetEntry(i));
    if (!value) {
      ++i;
    } else if (FindChosen(chosen, *value)) {
      insertAt = i++;
    } else {
      varDef.RemoveAt(i);
      insertAt = i - 1;
    }
  }
  bool anyImport = false;
  for (int i = 0; i < varDef.GetSize(); ++i) {
    CImportData::ImpVal* value = ImportOf(varDef.GetEntry(i));
    if (!value) continue;
    anyImport = true;
    *value = *FindChosen(chosen, *value);
  }
  for (INT_PTR c = 0; c < chosen.GetSize(); ++c) {
    bool known = false;
    for (int i = 0; i < varDef.GetSize() && !known; ++i) {
      const CImportData::ImpVal* value = ImportOf(varDef.GetEntry(i));
      known = value && SamePath(*value, chosen[c]);
    }
    if (known) continue;
    if (AppendHeaderWhereWanted(varDef, anyImport, "DlgImportVal")) insertAt = varDef.GetSize() - 1;
    CVarDef::CVarDefImpVal* entry = NewEntry(chosen[c], false);
    if (insertAt < 0 || insertAt >= varDef.GetSize() - 1) {
      varDef.Add(entry);
      insertAt = varDef.GetSize() - 1;
    } else {
      varDef.InsertAt(++insertAt, entry);
    }
    anyImport = true;
  }
}
