/*
 * Builds an RTF document as one growing string that starts with the header's prolog. Each fragment
 * passes through Item, which sanitizes it and renumbers its control words when the header's item
 * maps are not the identity. Tables are tracked by a column count, cumulative right edges and the
 * number of cells written in the current row. Every non-table append first calls EndTable, so a
 * half-filled row is padded and closed before other text follows. Finish closes the outermost
 * group and moves the string out, so nothing should be appended after it.
 */
#include "platform/rtfx/detail/RtfDocument.h"

#include <cmath>

#include "platform/rtfx/detail/RtfText.h"
#include "platform/win/winplat_memory.h"

namespace rtfx {
namespace {

const int kMaxColumns = 63;

// Ends a table: a paragraph of its own keeps the next table from joining its rows.
const char kTableEnd[] = "\\pard\\plain\\sb0\\sa0\\fs4\\par\n";

}  // namespace

CRtfDocument::CRtfDocument(DocumentHeader header)
    : m_formats(std::move(header.formats)),
      m_itemMaps(std::move(header.itemMaps)),
      m_renumberItems(!m_itemMaps.Identity()),
      m_rtf(std::move(header.prolog)) {}

// The identity check is made once, in the constructor, so fragments are only renumbered when the
// maps would change something.
std::string CRtfDocument::Item(std::string_view rtf) const {
  std::string safe = SanitizeFragment(rtf);
  return m_renumberItems ? RenumberControlWords(safe, m_itemMaps) : safe;
}

void CRtfDocument::AppendRtf(std::string_view rtf) {
  // Closes any open table first so the fragment never lands inside an unfinished row.
  EndTable();
  // Room for the line end and the closing "}\n" too: a large body is written once, in place.
  winplat::ReserveLarge(m_rtf, m_rtf.size() + rtf.size() + 11);
  AppendSanitizedFragment(rtf, m_rtf);
  m_rtf += "\n";
}

void CRtfDocument::AppendText(std::string_view rtf) {
  if (InTable()) {
    WriteCell(rtf);
    return;
  }
  // The paragraph ends inside the group, so the text format set at its start does not carry over
  // to later paragraphs.
  m_rtf += "{" + m_formats.text + Item(rtf) + "\\par}\n";
}

void CRtfDocument::AppendTitledText(int style, std::string_view rtf) {
  EndTable();
  // Styles of -2 and below get the heading format, all others the block format: -3 is a heading,
  // -1 or 0 a block.
  m_rtf += "{" + (style <= -2 ? m_formats.heading : m_formats.block) + Item(rtf) + "\\par}\n";
}

bool CRtfDocument::StartTable(int columns, const double* widthsCm) {
  if (columns < 1 || columns > kMaxColumns || widthsCm == nullptr) return false;
  std::vector<long> edges;
  long edge = 0;
  for (int i = 0; i < columns; ++i) {
    const double w = widthsCm[i];
    // One bad width rejects the whole table before EndTable runs, so a table that is already open
    // stays open. Edges are running sums of each column's converted width, so columns of 2 and 3
    // cm give edges at CmToTwips(2) and CmToTwips(2) + CmToTwips(3).
    if (!std::isfinite(w) || w <= 0.0 || w > 1000.0) return false;
    edge += CmToTwips(w);
    edges.push_back(edge);
  }
  EndTable();
  m_columns = columns;
  m_rightEdges = std::move(edges);
  // A new table's rows are header rows until BeginTableBody.
  m_headerRows = true;
  m_cellInRow = 0;
  return true;
}

bool CRtfDocument::BeginTableBody() {
  if (!InTable()) return false;
  m_headerRows = false;
  return true;
}

void CRtfDocument::EndTable() {
  if (!InTable()) return;
  // Pads an unfinished row with empty cells so that WriteCell emits its closing \row.
  if (m_cellInRow > 0) {
    while (m_cellInRow > 0) WriteCell("");
  }
  m_columns = 0;
  m_rightEdges.clear();
  m_cellInRow = 0;
  m_rtf += kTableEnd;
}

void CRtfDocument::AppendPictGroup(const std::string& pict) {
  EndTable();
  m_rtf += "{\\pard\\plain\\qc\\sa120 " + pict + "\\par}\n";
}

std::string CRtfDocument::Finish() {
  EndTable();
  m_rtf += "}\n";
  // Moving out leaves the object without its text.
  return std::move(m_rtf);
}

void CRtfDocument::WriteRowStart() {
  m_rtf += "\\trowd\\trgaph70\\trleft0\\trkeep";
  // \trhdr marks the row as a header row, which RTF readers repeat at the top of each page.
  if (m_headerRows) m_rtf += "\\trhdr";
  for (long e : m_rightEdges) m_rtf += "\\cellx" + std::to_string(e);
  m_rtf += "\n";
}

void CRtfDocument::WriteCell(std::string_view rtf) {
  if (m_cellInRow == 0) WriteRowStart();
  m_rtf += m_formats.cell + Item(rtf) + "\\cell\n";
  // The count returns to 0 after the last column, so the next cell writes a fresh row definition.
  if (++m_cellInRow == m_columns) {
    m_rtf += "\\row\n";
    m_cellInRow = 0;
  }
}

}  // namespace rtfx
