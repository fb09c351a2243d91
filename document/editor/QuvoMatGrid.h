// The value grid of the database import dialog: one row per value of the chosen database entry with a tick
// that takes it over, its name, variable, value and unit.
#pragma once

#include "grid/OrvanGridCtrl.h"
#include "platform/mfc/CArray.h"
#include "platform/mfc/CString.h"

class CQuvoMatGrid : public COrvanGridCtrl {
 public:
  // One value row. name and value are plain database texts; variable and unit are RTF markup when rtf is
  // set (the profile catalogue's symbols and units), plain database texts otherwise. What goes into the
  // document's RTF is taken through the ...Rtf() functions, which escape the plain texts.
  struct CImportItem {
    BOOL active = FALSE;  // ticked
    CString name;
    CString variable;
    CString value;
    CString unit;
    BOOL rtf = FALSE;     // variable and unit hold RTF markup

    CString NameRtf() const;
    CString VariableRtf() const;
    CString ValueRtf() const;
    CString UnitRtf() const;
  };
  using CImportItemList = CArray<CImportItem, const CImportItem&>;

  enum Column : int {
    COL_ACTIVE = 0,  // "Aktiv?"
    COL_NAME = 1,    // "Bezeichnung"
    COL_VARIABLE = 2,  // "Variable"
    COL_VALUE = 3,   // "Wert"
    COL_UNIT = 4,    // "Einheit"
    COLUMN_COUNT = 5,
  };

  // One header row with translated headers and the column weights.
  void InitGrid() override;
  // Column 0 a check cell, the others read-only text.
  void OnInitRow(int row) override;
  // FALSE: the items into the rows, RTF markup shown as plain text; TRUE: the rows' ticks into the items.
  void Exchange(BOOL save);

  CImportItemList m_items;
};
