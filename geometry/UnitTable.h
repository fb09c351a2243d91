// One quantity held in several units. Each entry's factor is the number of that unit in one common base
// amount, so value / factor is the same for every entry that has a value; a missing factor or value is
// marked by `unset`. Conversions go through a reference entry (`current`) that has both. A factor of 0
// or `unset` is no factor: such an entry is never a reference and never converted to.
#pragma once

#include <vector>

#include "platform/mfc/CString.h"

struct UnitTableEntry {
  CString name;
  double factor = 0.0;
  double value = 0.0;
};

class UnitTable {
 public:
  UnitTable() { Clear(); }

  // No entries, no reference, all values unset, the marker 0.
  void Clear();
  void SetUnset(double marker) { unset = marker; }
  void Add(const CString& name, double factor, double value);

  // The first entry of that name (case-sensitive), -1 when none.
  int IndexOf(const CString& name) const;
  // The quantity in that unit: the stored value unless recompute, else converted from the reference.
  // -1 for an unknown name or when no reference can be found.
  double GetValue(const CString& name, bool recompute);
  // As GetValue with the named entry as reference when it has a value; the previous reference comes back
  // when it has a value. -1 (table unchanged) for a reference name that is not in the table.
  double GetValueVia(const CString& name, const CString& reference, bool recompute);
  // The value via whichever reference gives the larger value (b on a tie).
  double GetLargerValue(const CString& name, const CString& referenceA, const CString& referenceB);
  // The entry's name when it has a value (it becomes the reference), else the reference's name; empty
  // for an index outside the table or when there is no reference.
  CString GetNameAt(int index);
  // Makes the named entry the reference when it has a value; returns the reference's index.
  int Select(const CString& name);
  // The first entry with a factor and no value gets its factor as value; its index, -1 when none.
  int InitFirstPending();

  int GetCount() const { return static_cast<int>(entries.size()); }
  const UnitTableEntry& GetAt(int index) const { return entries[static_cast<size_t>(index)]; }
  int GetCurrent() const { return current; }
  bool IsAllUnset() const { return allUnset; }
  double GetUnset() const { return unset; }

 private:
  bool HasFactor(int i) const;
  bool HasValue(int i) const;
  bool IsIndex(int i) const { return i >= 0 && i < GetCount(); }
  // The first entry other than the excluded one with a factor and a value; else the excluded one when it
  // has both; else entry 0, when it has a factor and no value, gets its factor as value. -1 otherwise.
  int FindReference(int excluded);

  std::vector<UnitTableEntry> entries;
  int current = -1;
  bool allUnset = true;
  double unset = 0.0;
};
