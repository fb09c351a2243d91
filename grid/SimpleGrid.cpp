// The property grid: rows of label and typed value bound to the caller's variables.
#include "grid/SimpleGrid.h"

IMPLEMENT_DYNCREATE(CSimpleGrid, COrvanGridCtrl)

int CSimpleGrid::AddRow(LPCTSTR label, void* value, preDefCellType type, LPCTSTR displayFormat, double factor,
                        const CStringArray* items) {
  m_labels.emplace_back(label ? label : "");
  m_values.push_back(value);
  m_types.push_back(type);
  m_formats.emplace_back(displayFormat ? displayFormat : "");
  m_factors.push_back(factor);
  std::unique_ptr<CStringArray> copy;
  if (items) {
    copy = std::make_unique<CStringArray>();
    for (int i = 0; i < items->GetSize(); ++i) copy->Add((*items)[i]);
  }
  m_items.push_back(std::move(copy));
  return static_cast<int>(m_labels.size()) - 1;
}

void CSimpleGrid::SetRow(int index, LPCTSTR label, void* value, LPCTSTR displayFormat, const CStringArray* items) {
  if (index < 0 || index >= static_cast<int>(m_labels.size())) return;
  m_labels[static_cast<size_t>(index)] = label ? label : "";
  m_values[static_cast<size_t>(index)] = value;
  if (displayFormat) m_formats[static_cast<size_t>(index)] = displayFormat;
  if (items && items->GetSize() > 0) {
    auto copy = std::make_unique<CStringArray>();
    for (int i = 0; i < items->GetSize(); ++i) copy->Add((*items)[i]);
    m_items[static_cast<size_t>(index)] = std::move(copy);
  }
}

void CSimpleGrid::RemoveAllRows() {
  m_labels.clear();
  m_values.clear();
  m_types.clear();
  m_formats.clear();
  m_factors.clear();
  m_items.clear();
}

void CSimpleGrid::GetRowCells(int index, CCellID& label, CCellID& value) const {
  if (m_bHorizontal) {
    label = CCellID(0, index);
    value = CCellID(1, index);
  } else {
    label = CCellID(index, 0);
    value = CCellID(index, 1);
  }
}

void CSimpleGrid::InitGrid() {
  int n = static_cast<int>(m_labels.size());
  if (m_bHorizontal) {
    Setup(2, n, 0, 0);
    for (int c = 0; c < n; ++c) SetColumnWeight(c, 100);
  } else {
    Setup(n, 2, 0, 0);
    SetColumnWeight(0, 100);
    SetColumnWeight(1, 100);
  }
  for (int i = 0; i < n; ++i) {
    CCellID label, value;
    GetRowCells(i, label, value);
    SetCellText(label.row, label.col, m_labels[static_cast<size_t>(i)]);
    SetCellReadOnly(label.row, label.col, TRUE);
    preDefCellType type = m_types[static_cast<size_t>(i)];
    if (type == typeHeaderRow) {
      CGridCellBase* cell = GetCell(label.row, label.col);
      if (cell && cell->GetFont()) {
        LOGFONT lf = *cell->GetFont();
        strcpy(lf.lfFaceName, "Arial");
        lf.lfItalic = 0;
        lf.lfUnderline = 0;
        lf.lfWeight = FW_BOLD;
        cell->SetFont(&lf);
      }
      SetCellType(value.row, value.col, typeText);
      SetCellText(value.row, value.col, "");
      SetCellReadOnly(value.row, value.col, TRUE);
      continue;
    }
    SetCellType(value.row, value.col, type);
    if (type == typeDouble)
      SetCellFormat(value.row, value.col, "%lf", m_formats[static_cast<size_t>(i)], m_factors[static_cast<size_t>(i)]);
    if ((type == typeCombo || type == typeComboList) && m_items[static_cast<size_t>(i)])
      SetComboItems(value.row, value.col, *m_items[static_cast<size_t>(i)]);
  }
  AutoSizeColumns();
}

BOOL CSimpleGrid::Exchange(BOOL save) {
  for (size_t i = 0; i < m_labels.size(); ++i) {
    CCellID label, cell;
    GetRowCells(static_cast<int>(i), label, cell);
    void* v = m_values[i];
    if (!v) continue;
    const int r = cell.row, c = cell.col;
    switch (m_types[i]) {
      case typeText:
        if (save) *static_cast<CString*>(v) = GetCellText(r, c);
        else SetCellText(r, c, *static_cast<CString*>(v));
        break;
      case typeInt:
        if (save) *static_cast<int*>(v) = GetCellInt(r, c);
        else SetCellInt(r, c, *static_cast<int*>(v));
        break;
      case typeDouble:
        if (save) {
          *static_cast<double*>(v) = GetCellDouble(r, c);
        } else {
          SetCellFormat(r, c, "%lf", m_formats[i], m_factors[i]);
          SetCellDouble(r, c, *static_cast<double*>(v));
        }
        break;
      case typeCheck:
        if (save) *static_cast<BOOL*>(v) = GetCheck(r, c);
        else SetCheck(r, c, *static_cast<BOOL*>(v));
        break;
      case typeCombo:
        if (save) *static_cast<CString*>(v) = GetComboText(r, c);
        else SetComboText(r, c, *static_cast<CString*>(v));
        break;
      case typeComboList:
        if (save) *static_cast<int*>(v) = GetComboIndex(r, c);
        else SetComboIndex(r, c, *static_cast<int*>(v));
        break;
      case typeButton:
        if (!save) SetCellText(r, c, *static_cast<CString*>(v));
        break;
      case typeCDouble:
        if (save) {
          *static_cast<CDouble*>(v) = GetCellCDouble(r, c);
        } else {
          SetCellFormat(r, c, "%lf", m_formats[i], 1.0);
          SetCellCDouble(r, c, *static_cast<CDouble*>(v));
        }
        break;
      default:
        break;
    }
  }
  return TRUE;
}
