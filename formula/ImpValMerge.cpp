#include "formula/ImpValMerge.h"

#include "formula/VarDefEntries.h"
#include "platform/vanq/vanq.h"

namespace {

void Assign(CImportData::ImpVal& target, const CImportData::ImpVal& value) {
  target = value;
  target.message = value.message;  // the assignment keeps the target's own message
}

}  // namespace

void MergeImpValIntoVarDef(CVarDef& varDef, const CImportData::ImpVal& value) {
  bool anyImport = false;
  bool merged = false;
  for (int i = 0; i < varDef.GetSize(); ++i) {
    CVarDef::CVarDefEntry* entry = varDef.GetEntry(i);
    if (!entry || entry->GetType() != CVarDef::TYPE_IMPVAL) continue;
    anyImport = true;
    auto* impVal = static_cast<CVarDef::CVarDefImpVal*>(entry);
    if (impVal->m_impVal.varPath.CompareNoCase(value.varPath) != 0) continue;
    Assign(impVal->m_impVal, value);
    merged = true;
  }
  if (merged) return;

  if (!anyImport && varDef.GetSize() > 0) {
    CVarDef::CVarDefEntry* first = varDef.GetEntry(0);
    if (!first || first->GetType() != CVarDef::TYPE_HEADER) {
      auto* header = new CVarDef::CVarDefHeader();
      header->m_sTitle = VANQ_Translate("Orvan Eingabe", "tragon_i_common", "DlgSimpleImportVal", "Lastübernahmen");
      varDef.Add(header);
    }
  }
  auto* entry = new CVarDef::CVarDefImpVal();
  Assign(entry->m_impVal, value);
  varDef.Add(entry);
}
