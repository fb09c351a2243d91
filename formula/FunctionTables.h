// The built-in function tables of the formula language: one table each for the functions of one, two and
// three arguments. They are process-wide objects of the load sequence: BuildFunctionTables (formula engine
// start-up) fills them, DestroyFunctionTables empties them; before and after they are null. Read-only
// while formulas are evaluated.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "env/ProcessObject.h"
#include "formula/FormulaNameHash.h"
#include "formula/FormulaNameIndex.h"

// A table from a case-sensitive name to a function; filling a name again replaces the entry.
template <typename F>
class CFormulaFunctionTable {
 public:
  void SetAt(std::string_view name, F f) {
    const FormulaName key(name);
    if (Entry* entry = Find(key)) {
      entry->function = f;
      return;
    }
    m_entries.push_back(Entry{std::string(name), key.hash, f});
    m_index.Add(key.hash, m_entries.size() - 1, [this](size_t p) { return m_entries[p].hash; });
  }
  F Lookup(std::string_view name) const { return Lookup(FormulaName(name)); }
  F Lookup(const FormulaName& name) const {
    const Entry* entry = Find(name);
    return entry ? entry->function : nullptr;
  }
  size_t GetCount() const { return m_entries.size(); }

 private:
  struct Entry {
    std::string name;
    size_t hash;
    F function;
  };

  Entry* Find(const FormulaName& name) {
    return const_cast<Entry*>(static_cast<const CFormulaFunctionTable*>(this)->Find(name));
  }
  const Entry* Find(const FormulaName& name) const {
    const size_t at = m_index.Find(name.hash, [&](size_t p) {
      return m_entries[p].hash == name.hash && SameFormulaName(m_entries[p].name, name.text);
    });
    return at == CFormulaNameIndex::npos ? nullptr : &m_entries[at];
  }

  std::vector<Entry> m_entries;
  CFormulaNameIndex m_index;  // of m_entries
};

using FormulaFunction1 = double (*)(double);
using FormulaFunction2 = double (*)(double, double);
using FormulaFunction3 = double (*)(double, double, double);

extern CProcessObject<CFormulaFunctionTable<FormulaFunction1>> OneArgFunctions;
extern CProcessObject<CFormulaFunctionTable<FormulaFunction2>> TwoArgFunctions;
extern CProcessObject<CFormulaFunctionTable<FormulaFunction3>> ThreeArgFunctions;
