// Merging imported values into a position's variable definitions: one value, as the single-value import and
// the editor's load takeovers do, and the chosen values of the value-transfer dialog.
#pragma once

#include "formula/ImportData.h"
#include "formula/VarDef.h"
#include "platform/mfc/CArray.h"

// Every imported-value entry whose path equals the value's path (ignoring case) receives the value (path,
// description, variable name, value, unit and the message its last refresh left). When none does, a new
// imported-value entry (format 0, text height 0, digits 2) with the value is appended, behind a new header
// "Lastübernahmen" when the list holds no imported value yet, is not empty and does not start with a
// header. The variables are not evaluated.
void MergeImpValIntoVarDef(CVarDef& varDef, const CImportData::ImpVal& value);

// A value taken by the single-value import: when its path is imported already (ignoring case), those entries
// take its description, value and unit and keep their variable names, which the formulas use; otherwise it is
// merged as above. Returns the name under which the value is imported: the first such entry's, else its own.
CString MergeSingleValueImport(CVarDef& varDef, const CImportData::ImpVal& value);

// The chosen values into the list (paths ignoring case): imported-value entries whose path matches no chosen
// value go; matching ones receive the value as above but keep their own refresh message; the others are inserted, in order, behind the last
// imported-value entry met (behind a new header "Lastübernahmen" when the list holds none, is not empty and
// does not start with a header). The variables are not evaluated.
void MergeImpValsIntoVarDef(CVarDef& varDef, const CArray<CImportData::ImpVal, const CImportData::ImpVal&>& chosen);
