// One RTF output document of the export library, built in memory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/rtfx/detail/RtfHeader.h"

namespace rtfx {

class CRtfDocument {
 public:
  explicit CRtfDocument(DocumentHeader header);

  void AppendRtf(std::string_view rtf);
  void AppendText(std::string_view rtf);
  void AppendTitledText(int style, std::string_view rtf);
  bool StartTable(int columns, const double* widthsCm);
  bool BeginTableBody();
  void EndTable();
  void AppendPictGroup(const std::string& pict);
  // The complete document; ends an open table.
  std::string Finish();

  bool InTable() const { return m_columns > 0; }

 private:
  void WriteRowStart();
  void WriteCell(std::string_view rtf);
  // A fragment of an item, safe and in the header's numbers.
  std::string Item(std::string_view rtf) const;

  ItemFormats m_formats;
  TableMaps m_itemMaps;
  bool m_renumberItems = false;
  std::string m_rtf;
  int m_columns = 0;              // 0: no table open
  std::vector<long> m_rightEdges;  // twips
  bool m_headerRows = false;      // cells before BeginTableBody
  int m_cellInRow = 0;
};

}  // namespace rtfx
