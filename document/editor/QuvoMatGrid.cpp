/*
 * Sets up the five-column import grid and copies CImportItem values into rows and ticks back into
 * the items. RTF symbols and units are shown as plain text, while the ...Rtf functions escape only
 * the plain fields. Row 0 is the header, so item i lives in row i + 1.
 */
#include "document/editor/QuvoMatGrid.h"

#include "document/RtfScan.h"
#include "platform/rtfx/rtfx.h"
#include "platform/vanq/vanq.h"

namespace {

struct ColumnSpec {
  LPCTSTR header;
  int weight;
};
// Headers are translated in InitGrid; the weights give the name column the widest share, 50 of
// 110.
constexpr ColumnSpec kColumns[CQuvoMatGrid::COLUMN_COUNT] = {
    {"Aktiv?", 10}, {"Bezeichnung", 50}, {"Variable", 20}, {"Wert", 15}, {"Einheit", 15},
};

CString PlainText(const CString& rtf) {
  CString text;
  RtfToPlainText(text, rtf, 0, nullptr);
  return text;
}

CString Escaped(const CString& text) { return CString(std::string_view(rtfx::EscapePlainText(text.str()))); }

}  // namespace

CString CQuvoMatGrid::CImportItem::NameRtf() const { return Escaped(name); }
// Markup from the catalogue is passed on as it stands, since escaping it would turn its control
// words into literal text.
CString CQuvoMatGrid::CImportItem::VariableRtf() const { return rtf ? variable : Escaped(variable); }
CString CQuvoMatGrid::CImportItem::ValueRtf() const { return Escaped(value); }
CString CQuvoMatGrid::CImportItem::UnitRtf() const { return rtf ? unit : Escaped(unit); }

void CQuvoMatGrid::InitGrid() {
  Setup(1, COLUMN_COUNT, 1, 0);
  for (int c = 0; c < COLUMN_COUNT; ++c) {
    SetHeaderText(0, c, VANQ_Translate("Orvan Eingabe", "tragon_i_Quvo", "MatGrid", kColumns[c].header));
    SetColumnWeight(c, kColumns[c].weight);
  }
}

void CQuvoMatGrid::OnInitRow(int row) {
  SetCellType(row, COL_ACTIVE, typeCheck);
  for (int c = COL_NAME; c < COLUMN_COUNT; ++c) {
    SetTypedCell(row, c, typeText);
    SetCellReadOnly(row, c, TRUE);
  }
}

void CQuvoMatGrid::Exchange(BOOL save) {
  const int items = static_cast<int>(m_items.GetSize());
  if (save) {
    EndEditing();
    // The bound also stops at the rows actually present, so an item without a row keeps its flag.
    for (int i = 0; i < items && i + 1 < GetRowCount(); ++i) m_items[i].active = GetCheck(i + 1, COL_ACTIVE);
    return;
  }
  SetRowCount(1);  // no cell of an earlier entry stays
  // e.g. 7 items give 8 rows: the header plus rows 1 to 7.
  SetRowCount(items + 1);
  for (int i = 0; i < items; ++i) {
    const CImportItem& item = m_items[i];
    const int r = i + 1;
    SetCheck(r, COL_ACTIVE, item.active);
    SetCellText(r, COL_NAME, item.name);
    SetCellText(r, COL_VARIABLE, item.rtf ? PlainText(item.variable) : item.variable);
    SetCellText(r, COL_VALUE, item.value);
    SetCellText(r, COL_UNIT, item.rtf ? PlainText(item.unit) : item.unit);
  }
  Redraw();
}
