/*
 * Keeps four parallel lists (positions, keys, values, texts) with one entry per combo item; every
 * Add pushes to all four, and Remove erases from all four, so they always have the same length.
 * Look-ups scan linearly and return the first match. Sub-tables live in two separate vectors
 * indexed by an entry's stored position, not its list index, and are reached through SubTableSlot.
 * The Read methods turn the cell's selected combo index into a key, value or text; the Write
 * methods turn one of those back into a combo index; FillCombo and FillComboWithText load the
 * texts as the cell's items first.
 */
#include "grid/ComboValueTable.h"

#include "grid/OrvanGridCtrl.h"

namespace {

// Container size as int, so it can be compared with the signed indices and positions used
// throughout.
int Size(const auto& list) { return static_cast<int>(list.size()); }

// A combo cell is read only in an editable cell of a data row.
bool Readable(COrvanGridCtrl& grid, int row, int col) { return row >= 0 && grid.IsCellEditable(row, col); }

// Always assigns, and returns whether the value differed, so a Read can report a change with one
// call.
template <class T>
bool Assign(T& variable, const T& value) {
  const bool changed = !(variable == value);
  variable = value;
  return changed;
}

}  // namespace

void ComboValueTable::Add(int position, int key, double value, const CString& text) {
  positions.push_back(position);
  keys.push_back(key);
  values.push_back(value);
  texts.push_back(text);
}

// The missing fields come from list lengths. The lists stay equal in length, so on a table with 2
// entries, Add(7, "x") stores (2, 7, 2.0, "x").
void ComboValueTable::Add(int key, double value, const CString& text) { Add(Size(positions), key, value, text); }

void ComboValueTable::Add(int key, const CString& text) { Add(Size(positions), key, Size(values), text); }

void ComboValueTable::Add(double value, const CString& text) { Add(Size(positions), Size(keys), value, text); }

void ComboValueTable::Add(const CString& text) { Add(Size(positions), Size(keys), Size(values), text); }

void ComboValueTable::AddTexts(const CStringArray& list) {
  for (INT_PTR i = 0; i < list.GetSize(); ++i) Add(list[i]);
}

void ComboValueTable::AddTexts(const STRVector& list) {
  for (const CString& text : list) Add(text);
}

void ComboValueTable::Clear() {
  positions.clear();
  keys.clear();
  values.clear();
  texts.clear();
  subTablePointers.clear();
  subTables.clear();
}

// Erases the entry at its list index i in all four lists. Then positions are overwritten with 0 ..
// n - 1, so explicit positions given to Add are lost. Sub-table slots are not shifted: with
// positions 0, 1, 2, removing the middle key makes the last key position 1, and it then finds slot
// 1.
int ComboValueTable::Remove(int key) {
  for (int i = 0; i < Size(keys); ++i) {
    if (keys[static_cast<size_t>(i)] != key) continue;
    positions.erase(positions.begin() + i);
    keys.erase(keys.begin() + i);
    values.erase(values.begin() + i);
    texts.erase(texts.begin() + i);
    for (int p = 0; p < Size(positions); ++p) positions[static_cast<size_t>(p)] = p;
    break;
  }
  return GetCount();
}

void ComboValueTable::CopyTextsTo(CStringArray& array) const {
  array.RemoveAll();
  for (const CString& text : texts) array.Add(text);
}

// Positions come from Add and need not equal indices, so each Get maps a position to its index
// through this scan first.
int ComboValueTable::IndexOfPosition(int position) const {
  for (int i = 0; i < Size(positions); ++i)
    if (positions[static_cast<size_t>(i)] == position) return i;
  return -1;
}

// Returns the entry's stored position, not its index, because that is what the grid's combo index
// holds.
int ComboValueTable::PositionOfKey(int key, int defaultPosition) const {
  for (size_t i = 0; i < keys.size(); ++i)
    if (keys[i] == key) return positions[i];
  return defaultPosition;
}

int ComboValueTable::PositionOfValue(double value, int defaultPosition) const {
  for (size_t i = 0; i < values.size(); ++i)
    if (values[i] == value) return positions[i];
  return defaultPosition;
}

int ComboValueTable::PositionOfText(const CString& text, int defaultPosition) const {
  for (size_t i = 0; i < texts.size(); ++i)
    if (texts[i] == text) return positions[i];
  return defaultPosition;
}

int ComboValueTable::GetKey(int position, int defaultKey) const {
  const int i = IndexOfPosition(position);
  return i >= 0 && i < Size(keys) ? keys[static_cast<size_t>(i)] : defaultKey;
}

double ComboValueTable::GetValue(int position, double defaultValue) const {
  const int i = IndexOfPosition(position);
  return i >= 0 && i < Size(values) ? values[static_cast<size_t>(i)] : defaultValue;
}

CString ComboValueTable::GetText(int position, const CString& defaultText) const {
  const int i = IndexOfPosition(position);
  return i >= 0 && i < Size(texts) ? texts[static_cast<size_t>(i)] : defaultText;
}

// A missing text yields position -1, which finds nothing (and so gives defaultKey) unless an entry
// was explicitly added with position -1.
int ComboValueTable::KeyOfText(const CString& text, int defaultKey) const {
  return GetKey(PositionOfText(text, -1), defaultKey);
}

// The default 0 sends every unknown key to the slot of position 0.
int ComboValueTable::SubTableSlot(int key) const { return PositionOfKey(key, 0); }

ComboValueTable ComboValueTable::GetSubTable(int key) const {
  const int p = SubTableSlot(key);
  return p >= 0 && p < Size(subTables) ? subTables[static_cast<size_t>(p)] : ComboValueTable();
}

ComboValueTable* ComboValueTable::GetSubTablePointer(int key) const {
  const int p = SubTableSlot(key);
  if (p >= 0 && p < Size(subTablePointers)) return subTablePointers[static_cast<size_t>(p)];
  return new ComboValueTable;
}

void ComboValueTable::SetSubTable(int key, const ComboValueTable& table) {
  const int p = SubTableSlot(key);
  if (p < 0) return;
  // Grows the vector so that slot p exists; slots skipped over become empty tables.
  if (Size(subTables) <= p) subTables.resize(static_cast<size_t>(p) + 1);
  subTables[static_cast<size_t>(p)] = table;
}

void ComboValueTable::SetSubTablePointer(int key, ComboValueTable* table) {
  const int p = SubTableSlot(key);
  if (p < 0) return;
  // Skipped slots are padded with null pointers, which GetSubTablePointer then returns as stored.
  if (Size(subTablePointers) <= p) subTablePointers.resize(static_cast<size_t>(p) + 1, nullptr);
  subTablePointers[static_cast<size_t>(p)] = table;
}

bool ComboValueTable::ReadKey(COrvanGridCtrl& grid, int row, int col, int& key) const {
  if (!Readable(grid, row, col)) return false;
  // -1 marks "no key" here, so a selection with no entry leaves key untouched and returns false.
  // An entry whose key really is -1 can never be read this way.
  const int k = GetKey(grid.GetComboIndex(row, col), -1);
  return k != -1 && Assign(key, k);
}

bool ComboValueTable::ReadValue(COrvanGridCtrl& grid, int row, int col, double& value) const {
  return Readable(grid, row, col) && Assign(value, GetValue(grid.GetComboIndex(row, col), -1));
}

bool ComboValueTable::ReadText(COrvanGridCtrl& grid, int row, int col, CString& text) const {
  return Readable(grid, row, col) && Assign(text, GetText(grid.GetComboIndex(row, col), CString()));
}

bool ComboValueTable::ReadCDouble(COrvanGridCtrl& grid, int row, int col, CDouble& value) const {
  if (!Readable(grid, row, col)) return false;
  // CDouble is compared as a whole before and after, since Assign is not used for it.
  const CDouble before = value;
  value = GetValue(grid.GetComboIndex(row, col), -1);
  return !(value == before);
}

// Unlike the Read methods, no row check is made here; only the cell's editability chooses between
// the combo index and plain text.
void ComboValueTable::WriteKey(COrvanGridCtrl& grid, int row, int col, int key, const CString& text) const {
  if (grid.IsCellEditable(row, col))
    grid.SetComboIndex(row, col, PositionOfKey(key, 0));
  else
    grid.SetCellText(row, col, text);
}

void ComboValueTable::WriteValue(COrvanGridCtrl& grid, int row, int col, double value, const CString& text) const {
  if (grid.IsCellEditable(row, col))
    grid.SetComboIndex(row, col, PositionOfValue(value, 0));
  else
    grid.SetCellText(row, col, text);
}

void ComboValueTable::WriteText(COrvanGridCtrl& grid, int row, int col, const CString& text,
                                const CString& readOnlyText) const {
  if (grid.IsCellEditable(row, col))
    grid.SetComboIndex(row, col, PositionOfText(text, 0));
  else
    grid.SetCellText(row, col, readOnlyText);
}

// The items always come from this table's texts, in list order, so combo index i shows texts[i].
void ComboValueTable::FillCombo(COrvanGridCtrl& grid, int row, int col, int selection) const {
  CStringArray items;
  CopyTextsTo(items);
  grid.SetComboItems(row, col, items);
  if (selection >= 0) grid.SetComboIndex(row, col, selection);
}

void ComboValueTable::FillComboWithText(COrvanGridCtrl& grid, int row, int col, const CString& text) const {
  CStringArray items;
  CopyTextsTo(items);
  grid.SetComboItems(row, col, items);
  // PositionOfText gives -1 for an unknown text, and that -1 is passed on as the selection.
  if (!text.IsEmpty()) grid.SetComboIndex(row, col, PositionOfText(text, -1));
}

bool ReadComboPosition(COrvanGridCtrl& grid, int row, int col, int& position) {
  return Readable(grid, row, col) && Assign(position, grid.GetComboIndex(row, col));
}

void WriteComboPosition(COrvanGridCtrl& grid, int row, int col, int position, const CString& text) {
  if (!grid.IsCellEditable(row, col)) {
    grid.SetCellText(row, col, text);
    return;
  }
  CStringArray items;
  // The cell's own item count bounds the position, so a position is kept only if that cell's list
  // has it. With 3 items, position 5 becomes 0.
  const int count = grid.GetComboItems(row, col, items);
  grid.SetComboIndex(row, col, position >= 0 && position < count ? position : 0);
}
