// What the document functions of a formula read of the formulas before it, kept for a whole pass: the
// result values and the summation ranges.
#pragma once

#include <vector>

#include "document/FormulaRecord.h"

namespace rtfengine {

class CSumSource {
 public:
  explicit CSumSource(const CFormulaList& list);

  // The result of record j read as a number ("5,5" reads as 5.5; a text that is no number counts as 0, and
  // so does a cut record, which has none). Read once: a record is asked for only once it is evaluated.
  double ResultValue(int j);
  // The sum of the results of the records from..to (both included; nothing when from > to). `cut` becomes
  // the cut of the first cut record summed, when it is null and there is one.
  double Sum(long long from, long long to, const COrvanParser::CParserWarning*& cut);
  // The sum of the unbroken sequence of records in a summation range that ends at the nearest such record
  // at or before i, without record i itself; `cut` as for Sum.
  double RangeSum(int i, const COrvanParser::CParserWarning*& cut);

 private:
  const CFormulaList& m_list;
  std::vector<double> m_values;
  std::vector<char> m_known;
  std::vector<int> m_nearest;     // nearest record at or before j in a summation range, -1 when none
  std::vector<int> m_rangeFirst;  // for a record in a range: the first record of its unbroken sequence
};

// ApplyDocumentFunctions with the values of a pass.
void ApplyDocumentFunctions(CFormulaList& list, int i, int session, COrvanParser& scope, CSumSource& sums);

}  // namespace rtfengine
