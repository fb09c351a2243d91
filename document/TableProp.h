// The table template: defaults of the table dialog, stored as the "tableProp" attributes of an element
// (the document part's "tableProp" child and the table template files *.ttp).
#pragma once

#include "platform/mfc/CArray.h"
#include "platform/mfc/CString.h"
#include "platform/qxdom/qxdom.h"

class CTableProp {
 public:
  // 7 columns of 2835, 850, 283, 2948, 397, 964, 737 twips, 2 rows, width 160, no default texts.
  CTableProp();
  CTableProp(const CTableProp&) = default;
  CTableProp& operator=(const CTableProp&) = default;
  virtual ~CTableProp() = default;

  // Bounds of a sound table: columns, rows, and the width of the whole table in twips (254 cm).
  static constexpr int kMaxColumns = 63;
  static constexpr int kMaxRows = 10000;
  static constexpr int kMaxWidth = 144000;

  // "nCol", "nRow", "nWidth"; the widths from "colWidth_%ld" (0 .. nCol-1); the texts from "defaultText_%ld"
  // ("numOfDefaultText" of them). An element that does not hold a sound table (IsValid, and no more texts
  // than it has attributes) leaves the record unchanged, as if there were none, and gives FALSE.
  BOOL ReadData(HQXELEM element);
  void WriteData(HQXELEM element) const;

  // 1 .. kMaxColumns columns, each with a positive width, together at most kMaxWidth; 1 .. kMaxRows rows;
  // at most one default text per cell.
  BOOL IsValid() const;

  CArray<int, int> m_colWidths;  // twips, one per column
  CStringArray m_defaultTexts;
  int m_nCol;
  int m_nRow;
  int m_nWidth;
};
