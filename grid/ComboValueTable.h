// The values behind a combo cell of the typed grid: for every list entry its position in the list, a key,
// a value and the text, so that a dialog writes a key, value or text into the cell and reads back the key,
// value or text of the user's choice. Entries may carry sub-tables for dependent combo cells, owned
// (copied with the table) or as pointers the table does not own. Look-ups compare exactly (texts
// case-sensitively) and the first matching entry wins.
#pragma once

#include <vector>

#include "formula/Double.h"
#include "geometry/PointLists.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CArray.h"

class COrvanGridCtrl;

class ComboValueTable {
 public:
  // Fields not given are filled with the current length of their list: an entry added with text only is
  // (n, n, n.0, text) for the n-th entry.
  void Add(int position, int key, double value, const CString& text);
  void Add(int key, double value, const CString& text);
  void Add(int key, const CString& text);
  void Add(double value, const CString& text);
  void Add(const CString& text);
  void AddTexts(const CStringArray& texts);
  void AddTexts(const STRVector& texts);

  // Empties the entries and sub-tables; the caller's fields stay.
  void Clear();
  // Removes the first entry with that key (its sub-tables stay where they are) and numbers the positions
  // 0 .. n - 1 again; an unknown key removes nothing. Returns the number of entries.
  int Remove(int key);

  INTVector GetPositions() const { return positions; }
  INTVector GetKeys() const { return keys; }
  DBLVector GetValues() const { return values; }
  STRVector GetTexts() const { return texts; }
  void CopyTextsTo(CStringArray& array) const;
  int GetCount() const { return static_cast<int>(positions.size()); }

  // The entry index with that position, -1 when none.
  int IndexOfPosition(int position) const;
  int PositionOfKey(int key, int defaultPosition) const;
  int PositionOfValue(double value, int defaultPosition) const;
  int PositionOfText(const CString& text, int defaultPosition) const;
  int GetKey(int position, int defaultKey) const;
  double GetValue(int position, double defaultValue) const;
  CString GetText(int position, const CString& defaultText) const;
  int KeyOfText(const CString& text, int defaultKey) const;

  // Sub-tables are found at the position of the key (position 0 for a key that is not in the table).
  // A copy of the owned sub-table; an empty table when there is none.
  ComboValueTable GetSubTable(int key) const;
  // The stored pointer (null for a slot left empty), which the table never owns; for a position beyond the
  // stored pointers (or a negative one) a new empty table that the caller owns and deletes.
  ComboValueTable* GetSubTablePointer(int key) const;
  void SetSubTable(int key, const ComboValueTable& table);
  void SetSubTablePointer(int key, ComboValueTable* table);

  // Reading a combo cell: nothing for a negative row or a cell that is not editable (returns false);
  // otherwise the entry at the selected position. Each returns whether the variable changed.
  // A selection without a key leaves the key.
  bool ReadKey(COrvanGridCtrl& grid, int row, int col, int& key) const;
  // A selection without an entry gives -1.
  bool ReadValue(COrvanGridCtrl& grid, int row, int col, double& value) const;
  bool ReadText(COrvanGridCtrl& grid, int row, int col, CString& text) const;
  bool ReadCDouble(COrvanGridCtrl& grid, int row, int col, CDouble& value) const;

  // Writing a combo cell: an editable cell selects the entry found (position 0 when none); any other cell
  // shows the text.
  void WriteKey(COrvanGridCtrl& grid, int row, int col, int key, const CString& text) const;
  void WriteValue(COrvanGridCtrl& grid, int row, int col, double value, const CString& text) const;
  void WriteText(COrvanGridCtrl& grid, int row, int col, const CString& text, const CString& readOnlyText) const;

  // Sets the cell's items to the texts, then selects the selection when it is not negative.
  void FillCombo(COrvanGridCtrl& grid, int row, int col, int selection) const;
  // Sets the items, then, for a text that is not empty, selects its position: a text that is not in the
  // table clears the cell.
  void FillComboWithText(COrvanGridCtrl& grid, int row, int col, const CString& text) const;

  // The caller's own fields, copied with the table and never used by it.
  int tag = -1;
  int userA = 0;
  int userB = 0;
  void* userData = nullptr;

 private:
  // The sub-table slot of the key (a stored position; negative ones address nothing).
  int SubTableSlot(int key) const;

  INTVector positions;
  INTVector keys;
  DBLVector values;
  STRVector texts;
  std::vector<ComboValueTable*> subTablePointers;
  std::vector<ComboValueTable> subTables;
};

typedef std::vector<ComboValueTable> ComboValueTableVector;

// The selected position of a combo cell; nothing for a negative row or a cell that is not editable.
// Returns whether the position changed.
bool ReadComboPosition(COrvanGridCtrl& grid, int row, int col, int& position);
// An editable cell selects the position, or position 0 when the position is not in its list; any other
// cell shows the text.
void WriteComboPosition(COrvanGridCtrl& grid, int row, int col, int position, const CString& text);
