// Merging one imported value into a position's variable definitions, as the single-value import and the
// editor's load takeovers do.
#pragma once

#include "formula/ImportData.h"
#include "formula/VarDef.h"

// Every imported-value entry whose path equals the value's path (ignoring case) receives the value (path,
// description, variable name, value, unit and the message of its last refresh). When none does, a new
// imported-value entry (format 0, text height 0, digits 2) is appended, behind a new header
// "Lastübernahmen" when the list holds no imported value yet, is not empty and does not start with a
// header. The variables are not evaluated.
void MergeImpValIntoVarDef(CVarDef& varDef, const CImportData::ImpVal& value);
