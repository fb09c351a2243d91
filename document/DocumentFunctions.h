// The functions replaced inside a formula's expression before it is evaluated: the column sums SUMME,
// Summe and summe, and the calls beginning with "@" (checkmax, checkmin, druckeas, druckeasb, max, min and
// the user functions of the document's scripts).
#pragma once

#include <string>
#include <vector>

#include "document/FormulaRecord.h"
#include "formula/OrvanParser.h"

// Rewrites the expression of record i: every sum and call is replaced by its number. The check and
// reinforcement functions and the user functions' text results write a bracketed mark into the record's
// RTF text (in place of its last bracketed part); a warning of a call argument's evaluation (an undefined
// name) and a failing user function set the record's error unless it already has one.
void ApplyDocumentFunctions(CFormulaList& list, int i, int session, COrvanParser& scope);

// Whether the formula's RTF text carries the mark of a check (checkmax, checkmin) that is not met.
BOOL HasUnmetCheck(const CFormula& formula);

// HasUnmetCheck for many formulas: the marks' texts read once.
class CUnmetCheckMarks {
 public:
  CUnmetCheckMarks();
  BOOL In(const CFormula& formula) const;

 private:
  std::vector<std::string> m_texts;  // the fixed text of each mark, in each form it may be written in
};
