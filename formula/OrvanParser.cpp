#include "formula/OrvanParser.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <new>
#include <stdexcept>
#include <unordered_set>
#include <utility>

#include "formula/ExpressionEvaluator.h"
#include "formula/FormulaNotation.h"
#include "formula/FormulaWarnings.h"
#include "platform/win/winplat_memory.h"

constinit CProcessObject<COrvanParser> GlobalParser;

namespace {

std::string_view ShortName(std::string_view fullName) {
  size_t slash = fullName.rfind('\\');
  return slash == std::string_view::npos ? fullName : fullName.substr(slash + 1);
}

std::string_view View(LPCTSTR text) { return text ? std::string_view(text) : std::string_view(); }

std::string MakeKey(const COrvanParser::ParserVariable& v) {
  char number[64];
  std::snprintf(number, sizeof number, "%16.16le", v.value);
  std::string key;
  key.reserve(v.fullName.GetLength() + v.desc.GetLength() + v.unit.GetLength() + 40);
  key.append(static_cast<LPCTSTR>(v.fullName)).append(1, '|');
  key.append(static_cast<LPCTSTR>(v.desc)).append(1, '|');
  key.append(static_cast<LPCTSTR>(v.unit)).append(1, '|');
  key.append(number);
  return key;
}

CString VariableLine(LPCTSTR display, LPCTSTR name, double value, LPCTSTR unit) {
  CString line;
  line.Format("%s\t(%s=%lg %s)", display, name, value, unit);
  return line;
}

}  // namespace

// Resolves the evaluator's names through the scope chain.
class COrvanParser::ChainSource final : public CExpressionEvaluator::IVariableSource {
 public:
  explicit ChainSource(const COrvanParser* scope) : m_scope(scope) {}
  bool LookupValue(const FormulaName& name, double& value) const override {
    const ParserVariable* v = m_scope->Lookup(name);
    if (!v) return false;
    value = v->value;
    return true;
  }

 private:
  const COrvanParser* m_scope;
};

struct COrvanParser::RememberedLookups {
  uint64_t changes = 0;  // s_changes when they were made
  NameMap<const ParserVariable*> found;
};

uint64_t COrvanParser::s_changes = 0;

COrvanParser::COrvanParser() = default;

COrvanParser::COrvanParser(COrvanParser* parent) : m_pParent(parent) {}

COrvanParser::~COrvanParser() {
  if (m_pLayers) m_pLayers->Drop(*this);
  Changed();
}

void COrvanParser::SetParent(COrvanParser* parent) {
  if (m_pLayers) {
    if (parent == GetParent()) return;
    m_pLayers->Detach(*this);
  }
  m_pParent = parent;
  Changed();
}

COrvanParser* COrvanParser::GetParent() const { return m_pLayers ? m_pLayers->ParentOf(m_layer) : m_pParent; }

void COrvanParser::SetVariable(LPCTSTR fullName, LPCTSTR desc, LPCTSTR unit, double value) {
  const std::string_view full = View(fullName), description = View(desc), unitText = View(unit);
  const FormulaName name(ShortName(full));
  ParserVariable* v;
  bool existed = false;
  if (m_pLayers) {
    v = m_pLayers->Define(m_layer, name, existed);
  } else if ((v = FindOwn(name))) {
    existed = true;
  } else {
    v = AddOwn(name);
  }
  if (existed && std::fabs(v->value - value) > 1e-8)
    m_warnings.Add(CParserWarning(kFormulaOverwritten, formula_warning::Overwritten(name.text, value).c_str()));
  // Defining a variable again mostly repeats its texts. Texts that differ are copied first: they may be
  // fields of the very record they overwrite.
  if (v->fullName.str() != full || v->desc.str() != description || v->unit.str() != unitText ||
      v->name.str() != name.text) {
    CString fullCopy(full), descCopy(description), unitCopy(unitText);
    v->name = CString(std::string_view(fullCopy.str()).substr(full.size() - name.text.size()));
    v->fullName = std::move(fullCopy);
    v->desc = std::move(descCopy);
    v->unit = std::move(unitCopy);
  }
  v->value = value;
}

void COrvanParser::RemoveAll() {
  if (m_pLayers)
    m_pLayers->RemoveVariables(m_layer);
  else
    ClearOwn();
}

void COrvanParser::Put(const ParserVariable& variable) {
  const FormulaName name(variable.name.str());
  if (m_pLayers) {
    bool existed = false;
    *m_pLayers->Define(m_layer, name, existed) = variable;
  } else if (ParserVariable* v = FindOwn(name)) {
    *v = variable;
  } else {
    *AddOwn(name) = variable;
  }
}

const COrvanParser::ParserVariable* COrvanParser::Find(const FormulaName& name) const {
  return m_pLayers ? m_pLayers->FindAt(name, m_layer) : FindOwn(name);
}

COrvanParser::ParserVariable* COrvanParser::FindOwn(const FormulaName& name) const {
  const size_t at = m_variableIndex.Find(name.hash, [&](size_t p) {
    const OwnVariable& own = m_variables[p];
    if (own.hash != name.hash) return false;
    const ParserVariable& v = p < m_adopted.size() ? *m_adopted[p] : own.record;
    return SameFormulaName(v.name.str(), name.text);
  });
  return at == CFormulaNameIndex::npos ? nullptr : OwnAt(at);
}

COrvanParser::ParserVariable* COrvanParser::AddOwn(const FormulaName& name, std::unique_ptr<ParserVariable> adopted) {
  // A record is adopted as it is only among the first variables; elsewhere its fields move into a stored one.
  const bool keep = adopted && m_adopted.size() == m_variables.size();
  if (keep) m_adopted.reserve(m_adopted.size() + 1);
  OwnVariable& own = m_variables.Append();
  own.hash = name.hash;
  if (keep) m_adopted.push_back(std::move(adopted));
  ParserVariable* const record = OwnAt(m_variables.size() - 1);
  if (adopted) *record = std::move(*adopted);
  m_variableIndex.Add(name.hash, m_variables.size() - 1, [this](size_t p) { return m_variables[p].hash; });
  m_nameBits |= NameBit(name);
  Changed();
  return record;
}

void COrvanParser::Adopt(std::unique_ptr<ParserVariable> record) {
  const FormulaName name(record->name.str());
  if (ParserVariable* v = FindOwn(name))
    *v = std::move(*record);
  else
    AddOwn(name, std::move(record));
}

void COrvanParser::ClearOwn() {
  m_variables.Clear();
  m_adopted.clear();
  m_variableIndex.Clear();
  m_nameBits = 0;
  Changed();
}

void COrvanParser::ReleaseOwn() {
  ClearOwn();
  m_variables.Release();
  m_variableIndex = CFormulaNameIndex();
}

COrvanParser::OwnVariable& COrvanParser::OwnStore::Append() {
  const size_t position = m_size;
  const size_t block = BlockOf(position);
  if (block == m_blocks.size()) {
    const size_t count = block == 0 ? kFirstBlock : Start(block);
    m_blocks.reserve(block + 1);
    m_blocks.push_back(static_cast<OwnVariable*>(::operator new(count * sizeof(OwnVariable))));
    // The records are written one after the other: one fault for a huge page rather than one per page.
    winplat::AdviseLargeBuffer(m_blocks.back(), count * sizeof(OwnVariable));
  }
  OwnVariable* slot = &m_blocks[block][position - Start(block)];
  if (position == m_made) {
    new (slot) OwnVariable{};
    ++m_made;
  }
  ++m_size;
  return *slot;
}

void COrvanParser::OwnStore::Clear() {
  // Removing an empty scope tells nothing of the next use.
  if (m_size > 0) FreeFrom(BlockOf(m_size - 1) + 1);
  m_size = 0;
}

void COrvanParser::OwnStore::Release() {
  FreeFrom(0);
  m_blocks.shrink_to_fit();
  m_size = 0;
}

void COrvanParser::OwnStore::FreeFrom(size_t block) {
  for (size_t b = m_blocks.size(); b-- > block;) {
    const size_t start = Start(b);
    for (size_t position = m_made; position-- > start;) m_blocks[b][position - start].~OwnVariable();
    m_made = std::min(m_made, start);
    ::operator delete(m_blocks[b]);
  }
  if (block < m_blocks.size()) m_blocks.resize(block);
  m_size = std::min(m_size, m_made);
}

const COrvanParser::ParserVariable* COrvanParser::Lookup(const FormulaName& key) const {
  if (m_remembered && m_remembered->changes == s_changes) {
    auto it = m_remembered->found.find(key);
    if (it != m_remembered->found.end()) return it->second;
  }
  const uint64_t bit = NameBit(key);
  const ParserVariable* found = nullptr;
  int passed = 0;
  const COrvanParser* scope = this;
  while (scope && !found) {
    ++passed;
    if (scope->m_pLayers) {
      // The table answers for this layer and every layer below it.
      found = scope->m_pLayers->Find(key, scope->m_layer);
      scope = scope->m_pLayers->m_base;
    } else {
      // Most scopes of a long chain lack the name, and their bits tell so.
      if (scope->m_nameBits & bit) found = scope->FindOwn(key);
      scope = scope->m_pParent;
    }
  }
  if (passed > kRememberedDepth) Remember(key, found);
  return found;
}

void COrvanParser::Remember(const FormulaName& name, const ParserVariable* found) const {
  if (!m_remembered) m_remembered = std::make_unique<RememberedLookups>();
  if (m_remembered->changes != s_changes) {
    m_remembered->found.clear();
    m_remembered->changes = s_changes;
  }
  m_remembered->found.emplace(std::string(name.text), found);
}

const COrvanParser::ParserVariable* COrvanParser::FindVariable(LPCTSTR name) const { return Find(FormulaName(View(name))); }

const COrvanParser::ParserVariable* COrvanParser::LookupVariable(LPCTSTR name) const {
  return Lookup(FormulaName(View(name)));
}

int COrvanParser::GetVariableCount() const {
  return static_cast<int>(m_pLayers ? m_pLayers->m_layers[m_layer].names.size() : m_variables.size());
}

std::vector<const COrvanParser::ParserVariable*> COrvanParser::OwnVariables() const {
  std::vector<const ParserVariable*> list;
  if (m_pLayers) {
    for (const CScopeLayers::Definitions* definitions : m_pLayers->m_layers[m_layer].names) {
      const CScopeLayers::Definition* d = m_pLayers->Latest(*definitions, m_layer);
      if (d && d->layer == m_layer) list.push_back(d->variable.get());
    }
  } else {
    for (size_t p = 0; p < m_variables.size(); ++p) list.push_back(OwnAt(p));
  }
  return list;
}

BOOL COrvanParser::HasWarning(int code) const {
  for (INT_PTR i = 0; i < m_warnings.GetSize(); ++i)
    if (m_warnings[i].code == code) return TRUE;
  return FALSE;
}

BOOL COrvanParser::Evaluate(LPCTSTR text, double& value) {
  // A text whose rewrite would only put blanks around its signs is read where it is, its signs apart.
  std::string_view formula = View(text);
  const FormulaRewrite rewrite = FormulaRewriteOf(formula);
  CRewrittenFormula rewritten;
  if (rewrite == FormulaRewrite::kFull) formula = rewritten.Rewrite(formula);
  CExpressionEvaluator evaluator(CExpressionEvaluator::BorrowedText{formula});
  if (rewrite == FormulaRewrite::kSigns) evaluator.SetSignsApart();
  m_warnings.RemoveAll();
  ChainSource source(this);
  evaluator.SetVariableSource(&source);
  BOOL ok = FALSE;
  std::string failure;
  try {
    value = evaluator.Evaluate();
    ok = TRUE;
  } catch (const std::exception& e) {
    failure = e.what();
  }
  const std::vector<std::string>& messages = evaluator.GetMessages();
  const std::vector<int>& codes = evaluator.GetCodes();
  for (size_t i = 0; i < messages.size(); ++i) m_warnings.Add(CParserWarning(codes[i], messages[i].c_str()));
  // A function's domain error records no message of its own: it is reported with code 4 even when
  // undefined names were noted before it, so the reason for the failure is never lost.
  if (!ok && !evaluator.FailureRecorded()) m_warnings.Add(CParserWarning(kFormulaBadNumber, failure.c_str()));
  return ok;
}

std::vector<COrvanParser::Collected> COrvanParser::CollectVariables() const {
  std::vector<Collected> list;
  std::unordered_set<std::string_view> seen;
  auto take = [&](std::string_view name, const ParserVariable* variable) {
    if (seen.insert(name).second) list.push_back({MakeKey(*variable), variable});  // else hidden by a nearer scope
  };
  const COrvanParser* scope = this;
  while (scope) {
    if (scope->m_pLayers) {
      for (const CScopeLayers::Definitions& definitions : scope->m_pLayers->m_names)
        if (const CScopeLayers::Definition* d = scope->m_pLayers->Latest(definitions, scope->m_layer))
          take(definitions.name, d->variable.get());
      scope = scope->m_pLayers->m_base;
    } else {
      for (size_t p = 0; p < scope->m_variables.size(); ++p) {
        const ParserVariable* variable = scope->OwnAt(p);
        take(variable->name.str(), variable);
      }
      scope = scope->m_pParent;
    }
  }
  std::sort(list.begin(), list.end(), [](const Collected& a, const Collected& b) { return a.key < b.key; });
  return list;
}
int COrvanParser::GetAllVariables(CStringArray& fullNames, CStringArray& descs, CStringArray& units,
                                  CArray<double, double>& values) const {
  std::vector<Collected> list = CollectVariables();
  fullNames.RemoveAll();
  descs.RemoveAll();
  units.RemoveAll();
  values.RemoveAll();
  for (const Collected& c : list) {
    fullNames.Add(c.variable->fullName);
    descs.Add(c.variable->desc);
    units.Add(c.variable->unit);
    values.Add(c.variable->value);
  }
  return static_cast<int>(list.size());
}

void COrvanParser::GetVariableList(CStringArray& lines, CStringArray& names) const {
  lines.RemoveAll();
  names.RemoveAll();
  for (const Collected& c : CollectVariables()) {
    const ParserVariable& v = *c.variable;
    int slash = v.fullName.ReverseFind('\\');
    CString display = slash < 0 ? v.desc : v.fullName.Left(slash) + "\\" + v.desc;
    // One variable per short name is visible, so no line repeats a name.
    lines.Add(VariableLine(display, v.name, v.value, v.unit));
    names.Add(v.name);
  }
}

void COrvanParser::GetTopLevelList(CStringArray& lines, CStringArray& keys) const {
  lines.RemoveAll();
  keys.RemoveAll();
  std::unordered_set<std::string> seen;
  for (const Collected& c : CollectVariables()) {
    const ParserVariable& v = *c.variable;
    int slash = v.fullName.ReverseFind('\\');
    CString line, key;
    if (slash < 0) {
      line = VariableLine(v.desc, v.name, v.value, v.unit);
      key = v.name;
    } else {
      line = v.fullName.Left(slash);
      key = line + "\\";
    }
    if (!seen.insert(static_cast<LPCTSTR>(key)).second) continue;
    lines.Add(line);
    keys.Add(key);
  }
}

void COrvanParser::GetPathVariableList(LPCTSTR path, CStringArray& lines, CStringArray& names) const {
  lines.RemoveAll();
  names.RemoveAll();
  CString wanted = path ? path : "";
  for (const Collected& c : CollectVariables()) {
    const ParserVariable& v = *c.variable;
    int slash = v.fullName.ReverseFind('\\');
    if (slash < 0 || v.fullName.Left(slash + 1) != wanted) continue;
    lines.Add(VariableLine(v.desc, v.name, v.value, v.unit));
    names.Add(v.name);
  }
}

void COrvanParser::CopyFrom(const COrvanParser& other) {
  if (&other == this) return;
  SetParent(other.GetParent());
  for (const ParserVariable* variable : other.OwnVariables()) Put(*variable);
}

// ---------------------------------------------------------------------------------------------------------
// CScopeLayers

CScopeLayers::~CScopeLayers() {
  // From the top down, so that each scope finds the one below it still bound.
  for (size_t layer = m_layers.size(); layer-- > 0;)
    if (m_layers[layer].scope) Detach(*m_layers[layer].scope);
}

const CScopeLayers::Definition* CScopeLayers::Latest(const Definitions& definitions, int cutoff) const {
  const std::vector<Definition>& list = definitions.list;
  if (definitions.epoch != m_epoch || list.empty()) return nullptr;
  // Formulas run in list order, so the newest definition is usually the one.
  if (list.back().layer <= cutoff) return &list.back();
  auto above = std::upper_bound(list.begin(), list.end(), cutoff,
                                [](int layer, const Definition& d) { return layer < d.layer; });
  return above == list.begin() ? nullptr : &*std::prev(above);
}

CScopeLayers::Definitions*& CScopeLayers::Recent(size_t hash) const {
  return m_recent[(hash * 0x9E3779B97F4A7C15ull) >> 58];
}

CScopeLayers::Definitions* CScopeLayers::FindName(const FormulaName& name) const {
  Definitions*& recent = Recent(name.hash);
  if (recent && recent->hash == name.hash && SameFormulaName(recent->name, name.text)) return recent;
  const size_t at = m_index.Find(name.hash, [&](size_t p) {
    const Definitions& definitions = m_names[p];
    return definitions.hash == name.hash && SameFormulaName(definitions.name, name.text);
  });
  if (at == CFormulaNameIndex::npos) return nullptr;
  return recent = const_cast<Definitions*>(&m_names[at]);
}

CScopeLayers::Definitions& CScopeLayers::AddName(const FormulaName& name) {
  m_names.push_back(Definitions{std::string(name.text), name.hash, m_epoch, {}});
  m_index.Add(name.hash, m_names.size() - 1, [this](size_t p) { return m_names[p].hash; });
  return m_names.back();
}

const CScopeLayers::ParserVariable* CScopeLayers::Find(const FormulaName& name, int cutoff) const {
  const Definitions* definitions = FindName(name);
  const Definition* d = definitions ? Latest(*definitions, cutoff) : nullptr;
  return d ? d->variable.get() : nullptr;
}

CScopeLayers::ParserVariable* CScopeLayers::FindAt(const FormulaName& name, int layer) const {
  const Definitions* definitions = FindName(name);
  const Definition* d = definitions ? Latest(*definitions, layer) : nullptr;
  return d && d->layer == layer ? d->variable.get() : nullptr;
}

std::unique_ptr<CScopeLayers::ParserVariable> CScopeLayers::NewRecord() {
  if (m_spare.empty()) return std::make_unique<ParserVariable>();
  std::unique_ptr<ParserVariable> record = std::move(m_spare.back());
  m_spare.pop_back();
  return record;
}

CScopeLayers::ParserVariable* CScopeLayers::Define(int layer, const FormulaName& name, bool& existed) {
  Definitions* found = nullptr;
  // A list evaluated again defines at each layer the names it defined there before.
  for (Definitions* before : m_layers[layer].before) {
    if (before->hash == name.hash && SameFormulaName(before->name, name.text)) {
      found = Recent(name.hash) = before;
      break;
    }
  }
  if (!found) found = FindName(name);
  if (!found) {
    found = &AddName(name);
    Recent(name.hash) = found;
    ++m_namesInEpoch;
  }
  Definitions& definitions = *found;
  std::vector<Definition>& list = definitions.list;
  if (definitions.epoch != m_epoch) {
    // Defined again after all were removed: the old records become spares, the last one taken first.
    for (Definition& old : list) m_spare.push_back(std::move(old.variable));
    list.clear();
    definitions.epoch = m_epoch;
    ++m_namesInEpoch;
  }
  auto above = std::upper_bound(list.begin(), list.end(), layer,
                                [](int l, const Definition& d) { return l < d.layer; });
  if (above != list.begin() && std::prev(above)->layer == layer) {
    existed = true;
    return std::prev(above)->variable.get();
  }
  existed = false;
  COrvanParser::Changed();
  auto inserted = list.insert(above, Definition{layer, NewRecord()});
  m_layers[layer].names.push_back(&definitions);
  return inserted->variable.get();
}

void CScopeLayers::RemoveVariables(int layer) {
  COrvanParser::Changed();
  for (Definitions* definitions : m_layers[layer].names) {
    std::vector<Definition>& list = definitions->list;
    auto at = std::lower_bound(list.begin(), list.end(), layer,
                               [](const Definition& d, int l) { return d.layer < l; });
    if (at == list.end() || at->layer != layer) continue;
    m_spare.push_back(std::move(at->variable));
    list.erase(at);
  }
  m_layers[layer].names.clear();
}

void CScopeLayers::RemoveAllVariables() {
  COrvanParser::Changed();
  // The names of this epoch keep their records for the next; the others go when they are the many, and so
  // do spare records beyond what the names of this epoch could take again.
  const bool prune = m_names.size() > 2 * m_namesInEpoch + 64;
  if (prune) {
    // This moves the names that stay: nothing may point at them any longer.
    std::erase_if(m_names, [this](const Definitions& definitions) { return definitions.epoch != m_epoch; });
    m_index.Rebuild(m_names.size(), [this](size_t p) { return m_names[p].hash; });
    m_recent.fill(nullptr);
  }
  if (m_spare.size() > m_namesInEpoch + 64) m_spare.resize(m_namesInEpoch);
  ++m_epoch;
  m_namesInEpoch = 0;
  for (Layer& layer : m_layers) {
    if (prune) layer.before.clear();
    else std::swap(layer.names, layer.before);
    layer.names.clear();
  }
}

COrvanParser* CScopeLayers::ParentOf(int layer) const {
  for (int below = layer - 1; below >= 0; --below)
    if (m_layers[below].scope) return m_layers[below].scope;
  return m_base;
}

void CScopeLayers::Join(COrvanParser& scope, int layer) {
  COrvanParser::Changed();
  scope.m_pLayers = this;
  scope.m_layer = layer;
  m_layers[layer].scope = &scope;
  for (size_t p = 0; p < scope.m_variables.size(); ++p) {
    ParserVariable& variable = *scope.OwnAt(p);
    bool existed = false;
    *Define(layer, FormulaName(variable.name.str(), scope.m_variables[p].hash), existed) = std::move(variable);
  }
  scope.ReleaseOwn();  // a layer keeps no variables of its own
}

void CScopeLayers::Push(COrvanParser& scope) {
  if (scope.m_pLayers) scope.m_pLayers->Detach(scope);
  m_layers.emplace_back();
  Join(scope, static_cast<int>(m_layers.size()) - 1);
}

void CScopeLayers::Detach(COrvanParser& scope) {
  COrvanParser::Changed();
  const int layer = scope.m_layer;
  COrvanParser* parent = ParentOf(layer);
  for (Definitions* definitions : m_layers[layer].names) {
    std::vector<Definition>& list = definitions->list;
    auto at = std::lower_bound(list.begin(), list.end(), layer,
                               [](const Definition& d, int l) { return d.layer < l; });
    if (at == list.end() || at->layer != layer) continue;
    scope.Adopt(std::move(at->variable));
    list.erase(at);
  }
  m_layers[layer].names.clear();
  m_layers[layer].scope = nullptr;
  scope.m_pLayers = nullptr;
  scope.m_pParent = parent;
}

void CScopeLayers::Drop(COrvanParser& scope) {
  RemoveVariables(scope.m_layer);
  m_layers[scope.m_layer].scope = nullptr;
  scope.m_pLayers = nullptr;
}

void CScopeLayers::Bind(COrvanParser* base, std::span<COrvanParser* const> scopes) {
  if (m_base != base) {
    m_base = base;
    COrvanParser::Changed();
  }
  // Binding the same scopes again (every evaluation of a list does) reads only the two arrays.
  if (std::equal(scopes.begin(), scopes.end(), m_layers.begin(), m_layers.end(),
                 [](const COrvanParser* scope, const Layer& layer) { return scope == layer.scope; }))
    return;
  for (COrvanParser* scope : scopes)
    if (scope && scope->m_pLayers && scope->m_pLayers != this) scope->m_pLayers->Detach(*scope);

  // Where each present layer goes; -1: its scope is not in the list (or is repeated there).
  const int count = static_cast<int>(scopes.size());
  std::vector<int> target(m_layers.size(), -1);
  for (int i = 0; i < count; ++i) {
    COrvanParser* scope = scopes[i];
    if (scope && scope->m_pLayers == this && target[scope->m_layer] < 0) target[scope->m_layer] = i;
  }
  for (size_t layer = m_layers.size(); layer-- > 0;)
    if (target[layer] < 0 && m_layers[layer].scope) Detach(*m_layers[layer].scope);
  bool unchanged = m_layers.size() <= scopes.size();
  for (size_t layer = 0; unchanged && layer < m_layers.size(); ++layer)
    unchanged = target[layer] == static_cast<int>(layer);

  if (!unchanged) {
    COrvanParser::Changed();
    std::vector<Layer> layers(scopes.size());
    bool ascending = true;
    int last = -1;
    for (size_t layer = 0; layer < m_layers.size(); ++layer) {
      if (target[layer] < 0) continue;
      ascending = ascending && target[layer] > last;
      last = target[layer];
      layers[target[layer]] = std::move(m_layers[layer]);
      layers[target[layer]].scope->m_layer = target[layer];
    }
    for (Definitions& definitions : m_names) {
      std::vector<Definition>& list = definitions.list;
      if (definitions.epoch != m_epoch) continue;  // removed: its layers no longer matter
      for (Definition& d : list) d.layer = target[d.layer];
      if (!ascending)
        std::sort(list.begin(), list.end(), [](const Definition& a, const Definition& b) { return a.layer < b.layer; });
    }
    m_layers = std::move(layers);
  }
  m_layers.resize(scopes.size());
  for (int i = 0; i < count; ++i) {
    COrvanParser* scope = scopes[i];
    if (scope && !scope->m_pLayers && !m_layers[i].scope) Join(*scope, i);
  }
}
