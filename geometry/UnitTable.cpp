/*
 * Holds named entries of factor and value and converts between them by the ratio of factors to a
 * reference entry. current is the reference state that GetValue, GetValueVia, GetNameAt and Select
 * read and move. allUnset records whether any value has been given; while it is true, GetValue
 * first seeds one entry's value with its factor. A value equal to the unset marker counts as
 * missing. Add compares against the marker in force at that moment, so SetUnset must come before
 * Add.
 */
#include "geometry/UnitTable.h"

void UnitTable::Clear() {
  entries.clear();
  current = -1;
  allUnset = true;
  unset = 0.0;
}

void UnitTable::Add(const CString& name, double factor, double value) {
  entries.push_back(UnitTableEntry{name, factor, value});
  // Once a real value has been added, allUnset stays false until Clear.
  allUnset = allUnset && value == unset;
}

int UnitTable::IndexOf(const CString& name) const {
  for (int i = 0; i < GetCount(); ++i)
    if (entries[static_cast<size_t>(i)].name == name) return i;
  return -1;
}

bool UnitTable::HasFactor(int i) const {
  const double f = entries[static_cast<size_t>(i)].factor;
  return f != unset && f != 0.0;
}

bool UnitTable::HasValue(int i) const { return entries[static_cast<size_t>(i)].value != unset; }

int UnitTable::InitFirstPending() {
  for (int i = 0; i < GetCount(); ++i)
    if (HasFactor(i) && !HasValue(i)) {
      // Setting value to factor makes the common base amount 1.
      entries[static_cast<size_t>(i)].value = entries[static_cast<size_t>(i)].factor;
      allUnset = false;
      return i;
    }
  return -1;
}

int UnitTable::FindReference(int excluded) {
  for (int i = 0; i < GetCount(); ++i)
    if (i != excluded && HasFactor(i) && HasValue(i)) return i;
  // The excluded entry is still better than a made-up value that would overwrite its own.
  if (IsIndex(excluded) && HasFactor(excluded) && HasValue(excluded)) return excluded;
  // As a last resort entry 0 is seeded, but only when it has a factor and no value yet.
  if (entries.empty() || !HasFactor(0) || HasValue(0)) return -1;
  entries[0].value = entries[0].factor;
  return 0;
}

double UnitTable::GetValue(const CString& name, bool recompute) {
  if (allUnset) InitFirstPending();
  const int i = IndexOf(name);
  if (i < 0) return -1;
  // Without recompute a stored value is returned without any reference.
  if (!recompute && HasValue(i)) return entries[static_cast<size_t>(i)].value;
  if (!HasFactor(i)) return -1;
  int r;
  // With no valid reference, one is found excluding i and remembered. When i itself is the
  // reference, another one is found for this call only and current stays unchanged.
  if (!IsIndex(current)) {
    r = FindReference(i);
    current = r;
  } else if (current == i) {
    r = FindReference(i);
  } else {
    r = current;
  }
  if (r < 0 || !HasFactor(r)) return -1;
  const UnitTableEntry& ref = entries[static_cast<size_t>(r)];
  // Example: m has factor 1 and value 2, cm has factor 100. GetValue("cm", true) with m as
  // reference gives 100 / 1 · 2 = 200.
  return entries[static_cast<size_t>(i)].factor / ref.factor * ref.value;
}

double UnitTable::GetValueVia(const CString& name, const CString& reference, bool recompute) {
  const int ref = IndexOf(reference);
  if (ref < 0) return -1;
  const int remembered = current;
  // A reference without a value leaves current as it is, so GetValue uses or finds its own
  // reference.
  if (HasValue(ref)) current = ref;
  const double result = GetValue(name, recompute);
  // If the previous reference had no value, the reference chosen during GetValue stays.
  if (IsIndex(remembered) && HasValue(remembered)) current = remembered;
  return result;
}

double UnitTable::GetLargerValue(const CString& name, const CString& referenceA, const CString& referenceB) {
  const double a = GetValueVia(name, referenceA, false);
  const double b = GetValueVia(name, referenceB, false);
  // The winner is asked a third time. With recompute false, an entry that has a value returns its
  // stored value whatever the reference.
  return GetValueVia(name, a > b ? referenceA : referenceB, false);
}

CString UnitTable::GetNameAt(int index) {
  if (!IsIndex(index)) return CString();
  if (HasValue(index)) {
    current = index;
    return entries[static_cast<size_t>(index)].name;
  }
  return IsIndex(current) ? entries[static_cast<size_t>(current)].name : CString();
}

int UnitTable::Select(const CString& name) {
  const int i = IndexOf(name);
  if (i >= 0 && HasValue(i)) current = i;
  return current;
}
