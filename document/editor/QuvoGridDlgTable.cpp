// The table dialog's operations on its rows: borders moved, columns deleted and inserted, the total width and
// the counts changed, the layout taken from and given to a table template.
#include <algorithm>
#include <cmath>

#include "document/editor/QuvoGridDlg.h"
#include "platform/mfc/AfxMsgBox.h"
#include "platform/vanq/vanq.h"

namespace {

constexpr double kInchPerCm = 0.39370078740157477;
constexpr int kTwipsPerInch = 1440;

using CRow = CQuvoGridDlg::CRow;

// Right edge of the column left of `index`'s column: 0 for the first.
int LeftEdge(const CRow& row, int index) { return index == 0 ? 0 : row.cellEdges[index - 1]; }

// The row's texts as many as its cells (a row read from hostile RTF may have fewer).
void FitTexts(CRow& row) {
  if (row.cellTexts.GetSize() < row.cellEdges.GetSize()) row.cellTexts.SetSize(row.cellEdges.GetSize());
}

void ShowRefusal(const char* text) {
  AfxMessageBox(VANQ_Translate("Orvan Eingabe", "tragon_i_Quvo", "GridDlg", text), MB_OK);
}

}  // namespace

int CQuvoGridDlg::CellsOf(const CRow& row) {
  return std::max(0, std::min(row.cellCount, static_cast<int>(row.cellEdges.GetSize())));
}

int CQuvoGridDlg::CmToTwips(double cm) { return static_cast<int>(cm * kInchPerCm * kTwipsPerInch + 0.5); }

double CQuvoGridDlg::TwipsToCm(int twips) { return twips / static_cast<double>(kTwipsPerInch) * 2.54; }

BOOL CQuvoGridDlg::MoveBorder(int edge, long long twips) {
  if (m_rows.IsEmpty() || edge < 0 || edge + 1 >= CellsOf(m_rows[0])) return FALSE;
  // Every row that has the edge and the one behind it must allow the move.
  for (INT_PTR r = 0; r < m_rows.GetSize(); ++r) {
    const CRow& row = m_rows[r];
    if (edge + 1 >= CellsOf(row)) continue;
    const long long moved = row.cellEdges[edge] + twips;
    if (moved < LeftEdge(row, edge) || moved > row.cellEdges[edge + 1]) return FALSE;
  }
  for (INT_PTR r = 0; r < m_rows.GetSize(); ++r) {
    CRow& row = m_rows[r];
    if (edge + 1 < CellsOf(row)) row.cellEdges[edge] += static_cast<int>(twips);
  }
  return TRUE;
}

BOOL CQuvoGridDlg::DeleteColumn(int column) {
  if (m_rows.IsEmpty() || column < 1 || column > CellsOf(m_rows[0]) || CellsOf(m_rows[0]) < 2) return FALSE;
  for (INT_PTR r = 0; r < m_rows.GetSize(); ++r) {
    CRow& row = m_rows[r];
    const int cells = CellsOf(row);
    if (column > cells || cells < 2) continue;
    FitTexts(row);
    row.cellEdges.SetSize(cells);
    row.cellEdges.RemoveAt(column - 1);
    row.cellTexts.RemoveAt(column - 1);
    row.cellCount = cells - 1;
  }
  return TRUE;
}

BOOL CQuvoGridDlg::InsertColumn(int column, BOOL right) {
  if (m_rows.IsEmpty() || column < 1 || column > CellsOf(m_rows[0])) return FALSE;
  if (CellsOf(m_rows[0]) >= CTableProp::kMaxColumns) return FALSE;
  for (INT_PTR r = 0; r < m_rows.GetSize(); ++r) {
    CRow& row = m_rows[r];
    const int cells = CellsOf(row);
    if (column > cells || cells >= CTableProp::kMaxColumns) continue;
    FitTexts(row);
    row.cellEdges.SetSize(cells);
    const int edge = row.cellEdges[column - 1];
    const int half = (edge - LeftEdge(row, column - 1)) / 2;
    if (right) {
      row.cellEdges.InsertAt(column, edge);
      row.cellEdges[column - 1] = edge - half;
      row.cellTexts.InsertAt(column, CString());
    } else {
      row.cellEdges.InsertAt(column - 1, edge - half);
      row.cellTexts.InsertAt(column - 1, CString(" "));
    }
    row.cellCount = cells + 1;
  }
  return TRUE;
}

BOOL CQuvoGridDlg::ChangeTotalWidth(double cm, int mode) {
  if (m_rows.IsEmpty() || !std::isfinite(cm) || cm * kInchPerCm * kTwipsPerInch > CTableProp::kMaxWidth) return FALSE;
  const int wanted = CmToTwips(cm);
  if (cm <= 0.1 || TwipsToCm(wanted) <= 0.1) return FALSE;
  const int firstCells = CellsOf(m_rows[0]);
  if (firstCells < 1 || (mode == MODE_LAST && firstCells < 2)) return FALSE;
  const int total = m_rows[0].cellEdges[firstCells - 1];
  if (total <= 0) return FALSE;
  const int change = wanted - total;
  for (INT_PTR r = 0; r < m_rows.GetSize(); ++r) {
    CRow& row = m_rows[r];
    const int cells = CellsOf(row);
    if (cells < 1) continue;
    switch (mode) {
      case MODE_EVEN:
        for (int i = 0; i < cells; ++i)
          row.cellEdges[i] = static_cast<int>(static_cast<long long>(row.cellEdges[i]) * wanted / total);
        break;
      case MODE_FIRST:
        if (static_cast<long long>(row.cellEdges[0]) + change < kMinColumnWidth) {
          ShowRefusal("Die erste Spalte ist zu schmal für die gewünschte Änderung");
          return FALSE;
        }
        for (int i = 0; i < cells; ++i) row.cellEdges[i] += change;
        break;
      case MODE_LAST:
        if (cells < 2) continue;
        if (static_cast<long long>(row.cellEdges[cells - 1]) + change < row.cellEdges[cells - 2] + kMinColumnWidth) {
          ShowRefusal("Die letzte Spalte ist zu schmal für die gewünschte Änderung");
          return FALSE;
        }
        row.cellEdges[cells - 1] += change;
        break;
      default:
        return FALSE;
    }
  }
  return TRUE;
}

BOOL CQuvoGridDlg::ChangeCounts(int rows, int columns) {
  if (m_rows.IsEmpty() || rows < 0 || rows > CTableProp::kMaxRows || columns < 0 ||
      columns > CTableProp::kMaxColumns)
    return FALSE;
  if (rows != 0) {
    while (m_rows.GetSize() < rows) {
      CRow added = m_rows[m_rows.GetSize() - 1];
      for (INT_PTR i = 0; i < added.cellTexts.GetSize(); ++i) added.cellTexts[i] = " ";
      added.deleted = FALSE;
      added.start = added.end = -1;
      m_rows.Add(added);
    }
    for (INT_PTR r = 0; r < m_rows.GetSize(); ++r) m_rows[r].deleted = r >= rows;
  }
  if (columns != 0) {
    for (INT_PTR r = 0; r < m_rows.GetSize(); ++r) {
      CRow& row = m_rows[r];
      const int cells = CellsOf(row);
      if (cells == columns && row.cellCount == columns) continue;
      FitTexts(row);
      row.cellEdges.SetSize(cells);
      row.cellTexts.SetSize(std::min<INT_PTR>(row.cellTexts.GetSize(), cells));
      const int last = cells == 0 ? 0 : row.cellEdges[cells - 1];
      for (int j = cells; j < columns; ++j) {
        row.cellEdges.Add(last + CmToTwips(j - cells + 1));
        row.cellTexts.Add(" ");
      }
      row.cellEdges.SetSize(columns);
      row.cellTexts.SetSize(columns);
      row.cellCount = columns;
    }
  }
  return TRUE;
}

BOOL CQuvoGridDlg::MakeTemplate(CTableProp& table) const {
  if (m_rows.IsEmpty()) return FALSE;
  const CRow& first = m_rows[0];
  const int cells = CellsOf(first);
  if (m_nColumns < 1 || m_nColumns > cells) return FALSE;
  CTableProp made;
  made.m_nCol = m_nColumns;
  made.m_nRow = m_nRows;
  made.m_nWidth = first.cellEdges[m_nColumns - 1];
  made.m_colWidths.SetSize(cells);
  for (int i = 0; i < cells; ++i) made.m_colWidths[i] = first.cellEdges[i] - LeftEdge(first, i);
  if (!made.IsValid()) return FALSE;
  table = made;
  return TRUE;
}

void CQuvoGridDlg::ApplyTemplate(const CTableProp& table) {
  m_nRows = table.m_nRow;
  m_nColumns = table.m_nCol;
  const int widths = static_cast<int>(table.m_colWidths.GetSize());
  for (INT_PTR r = 0; r < m_rows.GetSize(); ++r) {
    CRow& row = m_rows[r];
    row.cellEdges.SetSize(widths);
    row.cellTexts.SetSize(widths);
    row.cellCount = table.m_nCol;
    int edge = 0;
    for (int i = 0; i < widths; ++i) {
      edge += table.m_colWidths[i];
      row.cellEdges[i] = edge;
      if (row.cellTexts[i].IsEmpty()) row.cellTexts[i] = " ";
    }
  }
}
