// A two-column property grid: one row per bound variable of the caller, a label and a typed value cell.
#pragma once

#include <memory>
#include <vector>

#include "grid/OrvanGridCtrl.h"

class CSimpleGrid : public COrvanGridCtrl {
  DECLARE_DYNCREATE(CSimpleGrid)
 public:
  int AddTextRow(LPCTSTR label, CString* value) { return AddRow(label, value, typeText); }
  int AddIntRow(LPCTSTR label, int* value) { return AddRow(label, value, typeInt); }
  int AddDoubleRow(LPCTSTR label, double* value, LPCTSTR displayFormat, double factor = 1.0) {
    return AddRow(label, value, typeDouble, displayFormat, factor);
  }
  int AddCheckRow(LPCTSTR label, BOOL* value) { return AddRow(label, value, typeCheck); }
  int AddComboRow(LPCTSTR label, CString* value, const CStringArray& items) {
    return AddRow(label, value, typeCombo, "", 0, &items);
  }
  int AddListComboRow(LPCTSTR label, int* value, const CStringArray& items) {
    return AddRow(label, value, typeComboList, "", 0, &items);
  }
  int AddButtonRow(LPCTSTR label, CString* caption) { return AddRow(label, caption, typeButton); }
  int AddValueRow(LPCTSTR label, CDouble* value, LPCTSTR displayFormat) {
    return AddRow(label, value, typeCDouble, displayFormat);
  }
  int AddHeaderRow(LPCTSTR label) { return AddRow(label, nullptr, typeHeaderRow); }
  void SetRow(int index, LPCTSTR label, void* value, LPCTSTR displayFormat = nullptr,
              const CStringArray* items = nullptr);
  void RemoveAllRows();
  int GetRowListCount() const { return static_cast<int>(m_labels.size()); }
  // The label cell and the value cell of a row.
  void GetRowCells(int index, CCellID& label, CCellID& value) const;
  void SetHorizontal(BOOL horizontal) { m_bHorizontal = horizontal; }
  void SetTitle(LPCTSTR title) { m_title = title ? title : ""; }

  void InitGrid() override;
  BOOL Exchange(BOOL save);

 private:
  int AddRow(LPCTSTR label, void* value, preDefCellType type, LPCTSTR displayFormat = "", double factor = 0,
             const CStringArray* items = nullptr);

  std::vector<CString> m_labels;
  std::vector<void*> m_values;
  std::vector<preDefCellType> m_types;
  std::vector<CString> m_formats;
  std::vector<double> m_factors;
  std::vector<std::unique_ptr<CStringArray>> m_items;
  BOOL m_bHorizontal = FALSE;
  CString m_title;
};
