// Arbitrary bytes as the RTF text whose table rows the document's rich-edit control reads: the scan ends, a
// nested table is refused, and every row it returns lies inside the text in order, from its "\trowd" to
// behind its "\row", with one text per cell edge and edges within the bounds the engine allows.
#include <cstddef>
#include <cstdint>
#include <string>

#include "document/editor/OleRichEditCtrl.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  COleRichEditCtrl::CRtfTableRowArray rows;
  const int count = COleRichEditCtrl::ParseRtfTable(CString(std::string_view(text)), rows);
  if (text.find("\\nestcell") != std::string::npos) {
    FUZZ_CHECK(count == -1 && rows.GetSize() == 0);
    return 0;
  }
  FUZZ_CHECK(count == rows.GetSize());
  int previousEnd = 0;
  for (INT_PTR r = 0; r < rows.GetSize(); ++r) {
    const COleRichEditCtrl::CRtfTableRow& row = rows[r];
    FUZZ_CHECK(row.start >= previousEnd && row.start < row.end && row.end <= static_cast<int>(size));
    FUZZ_CHECK(text.compare(static_cast<size_t>(row.start), 6, "\\trowd") == 0);
    FUZZ_CHECK(text.compare(static_cast<size_t>(row.end) - 4, 4, "\\row") == 0);
    FUZZ_CHECK(row.cellCount == row.cellEdges.GetSize() && row.cellTexts.GetSize() == row.cellEdges.GetSize());
    for (INT_PTR c = 0; c < row.cellEdges.GetSize(); ++c)
      FUZZ_CHECK(row.cellEdges[c] >= -31680 && row.cellEdges[c] <= 31680);
    previousEnd = row.end;
  }
  return 0;
}
