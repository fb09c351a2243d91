// The grid of the values chosen in the value-transfer dialog: one row per value with its path, its variable
// name (editable) and its value with unit; the context menu deletes a value.
#pragma once

#include "formula/ImportData.h"
#include "grid/OrvanGridCtrl.h"

class CImportValGrid : public COrvanGridCtrl {
 public:
  // The dialog the grid reports to.
  class IOwner {
   public:
    // "Wert löschen" removed a value.
    virtual void OnGridValueDeleted() = 0;

   protected:
    ~IOwner() = default;
  };

  using ImpValList = CArray<CImportData::ImpVal, const CImportData::ImpVal&>;

  enum Column : int {
    COL_PATH = 0,      // "Beschreibung"
    COL_VARIABLE = 1,  // "Variable"
    COL_VALUE = 2,     // "Wert/Einheit"
    COLUMN_COUNT = 3,
  };
  static constexpr int kDeleteCommand = 1;  // "Wert löschen"

  // One header row with the translated headers and the column weights.
  void InitGrid() override;
  // Path and value read-only, the variable name editable.
  void OnInitRow(int row) override;
  // "Wert löschen" on a value row: the value goes, the rows are rebuilt and the dialog told.
  void OnMenuCommand(int row, int col, int id) override;
  void OnCellValueChanged(int, int, int) override {}
  // FALSE: the rows from the values; TRUE: the names of column "Variable" into the values.
  virtual void Exchange(BOOL save);

  // The value replaces the one of the same path (compared exactly), else it is appended; the rows are rebuilt.
  // Names edited in the rows are taken into the values first.
  void AddValue(const CImportData::ImpVal& value);
  // Every value of that path (compared exactly) goes; the rows are rebuilt.
  void RemoveValue(const CImportData::ImpVal& value);
  void RemoveAllValues();
  void GetValues(ImpValList& values) const { values.Copy(m_values); }
  const ImpValList& GetValueList() const { return m_values; }

  IOwner* m_pDlg = nullptr;  // the dialog, told when a value is deleted through the menu

 private:
  ImpValList m_values;
};
