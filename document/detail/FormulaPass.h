// What the document functions of a formula read of the formulas before it, kept for a whole pass: the
// result values and the summation ranges.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "document/FormulaRecord.h"
#include "document/RtfChunkBuffer.h"

namespace rtfengine {

class CSumSource {
 public:
  CSumSource() = default;
  // Records 0 .. end-1 of the list, as they stand.
  CSumSource(const CFormulaList& list, INT_PTR end);

  // The next record in text order, once evaluated: what its result reads as a number ("5,5" reads as 5.5;
  // a text that is no number counts as 0, and so does a cut record, which has none), its cut and its
  // summation range.
  void Add(const CFormula& formula);
  // The records added.
  int GetCount() const { return static_cast<int>(m_values.size()); }

  // The sum of the results of the records from..to (both included, records added; nothing when from > to).
  // `cut` becomes the cut of the first cut record summed, when it is null and there is one.
  double Sum(long long from, long long to, const COrvanParser::CParserWarning*& cut);
  // For the record behind those added: the sum of the unbroken sequence of records in a summation range
  // that ends at the nearest such record at or before it, without the record itself; `cut` as for Sum.
  double RangeSum(const CFormula& formula, const COrvanParser::CParserWarning*& cut);

 private:
  std::vector<double> m_values;
  std::vector<int> m_nearest;     // nearest record at or before j in a summation range, -1 when none
  std::vector<int> m_rangeFirst;  // for a record in a range: the first record of its unbroken sequence, else -1
  std::vector<int> m_cutAt;       // the cut records, ascending
  std::deque<COrvanParser::CParserWarning> m_cuts;  // their cuts (kept in place while records are added)
};

// The document text put together again from its formula records, one by one in text order: the text between
// the records is kept, each record's piece is replaced by its RTF text.
class CFormulaTextWriter {
 public:
  // `room`: what the new text is expected to take.
  CFormulaTextWriter(std::string_view text, size_t room);

  // Puts the record in. False, nothing put, for a record that overlaps an earlier one or lies outside the
  // text.
  bool Put(const CFormula& formula);
  // The text behind the last record; the buffer then holds the new text as one block. False, the buffer
  // unchanged, when the new text is too long for one.
  bool Finish(CRtfChunkBuffer& buffer);

 private:
  std::string_view m_text;
  std::string m_out;
  size_t m_position = 0;
};

// ApplyDocumentFunctions for the record that follows the records of the sums (its index is their count).
void ApplyDocumentFunctions(CFormula& formula, int session, COrvanParser& scope, CSumSource& sums);

}  // namespace rtfengine
