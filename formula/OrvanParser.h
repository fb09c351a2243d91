// A variable scope of the formula language: named variables with description, unit and value, a parent
// scope whose variables it sees, and the warnings of its most recent evaluation. Every formula of the
// system is evaluated through COrvanParser::Evaluate.
//
// Name resolution: a formula looks a name up through the chain, nearest scope first; the nearest scope that
// defines the short name wins (a later definition hides an earlier one). Nothing is copied or sorted before
// a formula runs. The sorted collection serves the listings only.
//
// A long chain of scopes that each define a name or two (one scope per entry of the variable definitions)
// keeps its variables in one shared table, CScopeLayers: a look-up from any of its scopes then costs the
// same however deep the chain is. A look-up that passed many ordinary scopes is remembered in the scope it
// started from until any scope defines or removes a name or changes its parent (a changed value is seen
// at once). Like the rest of the engine, scopes are used from one thread.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "env/ProcessObject.h"
#include "formula/FormulaNameHash.h"
#include "formula/FormulaNameIndex.h"
#include "platform/mfc/CArray.h"
#include "platform/mfc/CString.h"
#include "platform/win/windef.h"

class CScopeLayers;

class COrvanParser {
 public:
  class CParserWarning {
   public:
    CParserWarning() = default;
    CParserWarning(int c, LPCTSTR t) : code(c), text(t) {}
    int code = 0;
    CString text;
  };

  struct ParserVariable {
    CString name;      // short name: the part of the full name after its final backslash
    CString fullName;  // as passed to SetVariable
    CString desc;
    CString unit;
    double value = 0.0;
  };

  COrvanParser();
  explicit COrvanParser(COrvanParser* parent);
  virtual ~COrvanParser();

  COrvanParser(const COrvanParser&) = delete;
  COrvanParser& operator=(const COrvanParser&) = delete;

  // Defines or overwrites the variable keyed by the short name of the full name; overwriting with a value
  // that differs by more than 1e-8 appends the warning {1, "<name> wird überschrieben mit <value>"}.
  void SetVariable(LPCTSTR fullName, LPCTSTR desc, LPCTSTR unit, double value);
  // Deletes every variable of this scope; warnings and parent stay.
  void RemoveAll();

  // Evaluates a formula text in this scope. TRUE: the value is set and the warnings hold the undefined
  // names (code 0x20). FALSE: the value is unchanged and the warnings say why.
  BOOL Evaluate(LPCTSTR text, double& value);

  // Every variable visible from this scope (shadowed ones excluded), sorted by the key
  // "fullName|desc|unit|%16.16le value" in unsigned byte order. Returns the count.
  int GetAllVariables(CStringArray& fullNames, CStringArray& descs, CStringArray& units,
                      CArray<double, double>& values) const;
  // One display line "%s\t(%s=%lg %s)" per visible short name, in sorted order, for the formula dialogs.
  void GetVariableList(CStringArray& lines, CStringArray& names) const;
  void GetTopLevelList(CStringArray& lines, CStringArray& keys) const;
  void GetPathVariableList(LPCTSTR path, CStringArray& lines, CStringArray& names) const;

  // Copies the parent link and duplicates every variable of the other scope into this one.
  void CopyFrom(const COrvanParser& other);

  // The parent scope (not owned), or null. A scope of a CScopeLayers table has the scope below it there;
  // giving it another parent takes it out of the table with its variables.
  void SetParent(COrvanParser* parent);
  COrvanParser* GetParent() const;

  // The variable of this scope with that short name, or null.
  const ParserVariable* FindVariable(LPCTSTR name) const;
  // The variable a formula sees under that short name (nearest scope first), or null.
  const ParserVariable* LookupVariable(LPCTSTR name) const;
  int GetVariableCount() const;

  // The warnings of the last evaluation of this scope, followed by the overwrite warnings since.
  const CArray<CParserWarning, const CParserWarning&>& GetWarnings() const { return m_warnings; }
  int GetWarningCount() const { return static_cast<int>(m_warnings.GetSize()); }
  // TRUE when a warning of that code is present.
  BOOL HasWarning(int code) const;

 private:
  friend class CScopeLayers;

  template <class Value>
  using NameMap = std::unordered_map<std::string, Value, FormulaNameHash, FormulaNameEqual>;

  class ChainSource;
  struct RememberedLookups;
  struct Collected {
    std::string key;
    const ParserVariable* variable;
  };
  // A variable of a scope that is no layer.
  struct OwnVariable {
    size_t hash;  // of the short name
    ParserVariable record;  // unless the variable's record was adopted from a table
  };
  // The own variables in the order of definition, in blocks that never move (each as large as all before
  // it). Removing them all keeps the records, which the next definitions take again with their texts'
  // memory; blocks that the removed variables did not reach, filled by an earlier and larger use, go.
  class OwnStore {
   public:
    OwnStore() = default;
    OwnStore(const OwnStore&) = delete;
    OwnStore& operator=(const OwnStore&) = delete;
    ~OwnStore() { Release(); }

    size_t size() const { return m_size; }
    OwnVariable& operator[](size_t position) const {
      const size_t block = BlockOf(position);
      return m_blocks[block][position - Start(block)];
    }
    // A slot after the last; its record may hold what a removed variable held.
    OwnVariable& Append();
    // Removes every variable.
    void Clear();
    // Removes every variable and frees every record.
    void Release();

   private:
    static constexpr size_t kFirstBlock = 1;  // records in the first block (a power of two)
    static size_t BlockOf(size_t position) { return static_cast<size_t>(std::bit_width(position / kFirstBlock)); }
    static size_t Start(size_t block) { return block == 0 ? 0 : kFirstBlock << (block - 1); }
    // Destroys the blocks from that one on.
    void FreeFrom(size_t block);

    std::vector<OwnVariable*> m_blocks;  // raw memory; records are made as the slots are first taken
    size_t m_size = 0;                   // slots in use
    size_t m_made = 0;                   // slots holding a record
  };

  // The bit of a name in m_nameBits.
  static uint64_t NameBit(const FormulaName& name) { return uint64_t{1} << (name.hash >> 58); }
  // This scope's own variable of that name, or null.
  const ParserVariable* Find(const FormulaName& name) const;
  // The same for a scope that is no layer.
  ParserVariable* FindOwn(const FormulaName& name) const;
  // The record of its own variable at that position of a scope that is no layer.
  ParserVariable* OwnAt(size_t position) const {
    return position < m_adopted.size() ? m_adopted[position].get() : &m_variables[position].record;
  }
  // Enters a record under a name that this scope (no layer) does not hold yet: the adopted one, else a
  // stored one, whose fields the caller sets (it may be a reused one).
  ParserVariable* AddOwn(const FormulaName& name, std::unique_ptr<ParserVariable> adopted = nullptr);
  // Enters the record under its short name in a scope that is no layer, replacing one of that name.
  void Adopt(std::unique_ptr<ParserVariable> record);
  // Deletes every own variable of a scope that is no layer.
  void ClearOwn();
  // The same, freeing their records and index.
  void ReleaseOwn();
  const ParserVariable* Lookup(const FormulaName& name) const;
  void Remember(const FormulaName& name, const ParserVariable* found) const;
  // Any scope defined or removed a name or changed its parent: remembered look-ups are void.
  static void Changed() { ++s_changes; }
  std::vector<Collected> CollectVariables() const;
  // This scope's own variables.
  std::vector<const ParserVariable*> OwnVariables() const;
  // Stores a copy of the record under its short name, replacing one of that name, without a warning.
  void Put(const ParserVariable& variable);

  // A look-up down a chain reads the first four of every scope it passes; they share a cache line.
  COrvanParser* m_pParent = nullptr;  // not owned; not used while the scope is a layer
  CScopeLayers* m_pLayers = nullptr;  // the table this scope is a layer of, or null
  uint64_t m_nameBits = 0;            // NameBit of every name of m_variables (and maybe of removed ones)
  int m_layer = 0;                    // its layer in m_pLayers
  OwnStore m_variables;                // empty while the scope is a layer
  CFormulaNameIndex m_variableIndex;   // of m_variables
  // The records of the first variables when they came from a table the scope left (it held none then).
  std::vector<std::unique_ptr<ParserVariable>> m_adopted;
  CArray<CParserWarning, const CParserWarning&> m_warnings;
  mutable std::unique_ptr<RememberedLookups> m_remembered;  // look-ups from here that went deep

  // A look-up that passed more scopes than this is remembered.
  static constexpr int kRememberedDepth = 8;
  static uint64_t s_changes;
};

// Scopes chained one above the other (layer 0 above a base scope, each further layer above the one before)
// that keep their variables in one table: per short name, the definitions of the layers in layer order.
// The scope of layer i sees, for each name, the definition of the highest layer up to i, then the base
// scope's chain; so a look-up from any layer costs one table look-up plus the base chain. The scopes stay
// ordinary COrvanParser objects for everyone else: their own variables are their layer's definitions.
// A layer's scope must not outlive the base scope; a scope destroyed while bound leaves its layer empty.
//
// Removing every variable keeps the records: the next definition of a name takes its old record again, so
// a list that is evaluated over and over defines its names without allocating. The names are stored in the
// order of their first definition and found through an open-addressing index, so that evaluating a long
// list in order walks the table's memory in order as well.
class CScopeLayers {
 public:
  CScopeLayers() = default;
  // Every scope still bound leaves with its variables.
  ~CScopeLayers();

  CScopeLayers(const CScopeLayers&) = delete;
  CScopeLayers& operator=(const CScopeLayers&) = delete;

  // Makes the scopes the layers, in this order, above base. A scope that stays keeps its variables, a scope
  // that joins brings its own (leaving another table first), a bound scope that is not in the list leaves
  // with its variables. The scopes' relative order is expected to stay; it is also right when it changes.
  void Bind(COrvanParser* base, std::span<COrvanParser* const> scopes);
  // The scope joins as the new top layer with its variables (leaving the layer or table it was in).
  void Push(COrvanParser& scope);
  // The scope of the highest layer that has one, else the base.
  COrvanParser* Top() const { return ParentOf(static_cast<int>(m_layers.size())); }
  // Deletes every variable of every layer (warnings and layers stay).
  void RemoveAllVariables();

 private:
  friend class COrvanParser;
  using ParserVariable = COrvanParser::ParserVariable;

  struct Definition {
    int layer;
    std::unique_ptr<ParserVariable> variable;
  };
  // The definitions of one name: ascending layers, at most one per layer. They count only in the epoch
  // they were made in; RemoveAllVariables starts the next one.
  struct Definitions {
    std::string name;
    size_t hash;
    uint64_t epoch;
    std::vector<Definition> list;
  };
  struct Layer {
    COrvanParser* scope = nullptr;     // null once the scope has left or been destroyed
    std::vector<Definitions*> names;  // the names this layer defines
    std::vector<Definitions*> before;  // the names it defined in the epoch before, looked at first
  };

  // The name's definitions, or null.
  Definitions* FindName(const FormulaName& name) const;
  Definitions*& Recent(size_t hash) const;
  Definitions& AddName(const FormulaName& name);
  // The definition of the highest layer up to cutoff, or null.
  const Definition* Latest(const Definitions& definitions, int cutoff) const;
  const ParserVariable* Find(const FormulaName& name, int cutoff) const;
  ParserVariable* FindAt(const FormulaName& name, int layer) const;
  // The record of that name at that layer, `existed` telling whether it was there. A new record's fields
  // are left to the caller to set (it may be a reused one).
  ParserVariable* Define(int layer, const FormulaName& name, bool& existed);
  // Takes a spare record, or a new one.
  std::unique_ptr<ParserVariable> NewRecord();
  void RemoveVariables(int layer);
  COrvanParser* ParentOf(int layer) const;
  // The scope joins as that layer, its own variables becoming the layer's definitions.
  void Join(COrvanParser& scope, int layer);
  // The scope leaves with its variables and parent.
  void Detach(COrvanParser& scope);
  // The scope is being destroyed: its definitions go with it.
  void Drop(COrvanParser& scope);

  COrvanParser* m_base = nullptr;
  std::vector<Layer> m_layers;
  std::deque<Definitions> m_names;  // never moved while they count
  CFormulaNameIndex m_index;        // of m_names
  // The names found or defined last, by their hash: formulas mostly name what was just defined.
  mutable std::array<Definitions*, 64> m_recent{};
  uint64_t m_epoch = 1;
  size_t m_namesInEpoch = 0;                             // names defined in this epoch
  std::vector<std::unique_ptr<ParserVariable>> m_spare;  // records of removed definitions, for reuse
};

// The process-wide root scope and default scope of every CDouble; created by FormulaEngineStartup.
extern CProcessObject<COrvanParser> GlobalParser;
