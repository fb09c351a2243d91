// Scopes kept as the layers of one table must answer exactly as the same scopes chained one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "formula/OrvanParser.h"
#include "tests/formula/FormulaTestSupport.h"

namespace {

// The definitions of one scope: full name and value.
using Definitions = std::vector<std::pair<std::string, double>>;

void Define(COrvanParser& scope, const Definitions& definitions) {
  for (const auto& [name, value] : definitions) scope.SetVariable(name.c_str(), ("d " + name).c_str(), "kN", value);
}

// Everything a caller can see of a scope except its identity: look-ups, own variables, listings and the
// outcome of a formula over every name.
std::string Describe(COrvanParser& scope) {
  const char* names[] = {"x", "y", "z", "n", "w", "missing"};
  std::ostringstream out;
  for (const char* name : names) {
    const COrvanParser::ParserVariable* seen = scope.LookupVariable(name);
    const COrvanParser::ParserVariable* own = scope.FindVariable(name);
    out << name << '=' << (seen ? std::to_string(seen->value) + static_cast<LPCTSTR>(seen->fullName) : "-")
        << '/' << (own ? std::to_string(own->value) : "-") << ' ';
  }
  out << "count " << scope.GetVariableCount() << '\n';
  CStringArray fullNames, descs, units, lines, shortNames;
  CArray<double, double> values;
  const int count = scope.GetAllVariables(fullNames, descs, units, values);
  for (int i = 0; i < count; ++i)
    out << static_cast<LPCTSTR>(fullNames[i]) << '|' << static_cast<LPCTSTR>(descs[i]) << '|' << values[i] << '\n';
  scope.GetVariableList(lines, shortNames);
  for (INT_PTR i = 0; i < lines.GetSize(); ++i) out << static_cast<LPCTSTR>(lines[i]) << '\n';
  EvalOutcome r = Eval(scope, "x + 10*y + 100*z + 1000*n + 10000*w + missing");
  out << r.ok << ' ' << r.value << ' ' << r.warnings.size() << '\n';
  return out.str();
}

// The same scopes twice: chained one by one above one base, and as the layers of a table above another.
class ScopeLayersTest : public testing::Test {
 protected:
  void Build(const std::vector<Definitions>& layers) {
    Define(m_chainBase, m_baseDefinitions);
    Define(m_layerBase, m_baseDefinitions);
    for (const Definitions& d : layers) {
      m_chain.push_back(std::make_unique<COrvanParser>(m_chain.empty() ? &m_chainBase : m_chain.back().get()));
      Define(*m_chain.back(), d);
      m_layers.push_back(std::make_unique<COrvanParser>());
      Define(*m_layers.back(), d);  // brought along when the scope joins
    }
    Bind();
  }
  void Bind() {
    std::vector<COrvanParser*> scopes;
    for (auto& scope : m_layers) scopes.push_back(scope.get());
    m_table.Bind(&m_layerBase, scopes);
  }
  // Each layer answers as its chained twin, and its parent is its twin's parent's twin.
  void ExpectLayersMatchChain() {
    ASSERT_EQ(m_layers.size(), m_chain.size());
    for (size_t i = 0; i < m_layers.size(); ++i) {
      EXPECT_EQ(Describe(*m_layers[i]), Describe(*m_chain[i])) << "layer " << i;
      EXPECT_EQ(m_layers[i]->GetParent(), i == 0 ? &m_layerBase : m_layers[i - 1].get()) << "layer " << i;
    }
  }

  Definitions m_baseDefinitions = {{"Pos1\\n", 7}, {"w", 9}};
  COrvanParser m_chainBase, m_layerBase;
  std::vector<std::unique_ptr<COrvanParser>> m_chain;
  std::vector<std::unique_ptr<COrvanParser>> m_layers;
  CScopeLayers m_table;  // declared after the scopes: it is destroyed first
};

const std::vector<Definitions> kLayers = {
    {{"x", 1}},
    {{"y", 2}, {"Pos\\x", 3}},  // hides x below, keeps the full name
    {},
    {{"n", 4}},                 // hides the base's n
    {{"x", 5}, {"z", 6}},
};

TEST_F(ScopeLayersTest, EveryLayerSeesWhatItsChainedTwinSees) {
  Build(kLayers);
  ExpectLayersMatchChain();

  // Later definitions, overwrites (with their warning) and removals in single layers.
  for (auto* scopes : {&m_chain, &m_layers}) {
    (*scopes)[2]->SetVariable("z", "", "", 8);
    (*scopes)[1]->SetVariable("y", "", "", 2.5);
    (*scopes)[3]->RemoveAll();
  }
  ASSERT_FALSE(WarningsOf(*m_layers[1]).empty());
  EXPECT_EQ(WarningsOf(*m_layers[1]).back(), (std::pair<int, std::string>{1, "y wird überschrieben mit 2.50"}));
  ExpectLayersMatchChain();
}

TEST_F(ScopeLayersTest, BindingAgainKeepsTheVariablesOfTheScopesThatStay) {
  Build(kLayers);

  // A scope destroyed while bound takes its variables with it.
  m_chain.erase(m_chain.begin() + 1);
  m_chain[1]->SetParent(m_chain[0].get());
  m_layers.erase(m_layers.begin() + 1);
  Bind();
  ExpectLayersMatchChain();

  // A scope that joins in the middle brings its own variables.
  m_chain.insert(m_chain.begin() + 1, std::make_unique<COrvanParser>(m_chain[0].get()));
  m_chain[2]->SetParent(m_chain[1].get());
  Define(*m_chain[1], {{"z", 11}, {"y", 12}});
  m_layers.insert(m_layers.begin() + 1, std::make_unique<COrvanParser>());
  Define(*m_layers[1], {{"z", 11}, {"y", 12}});
  Bind();
  ExpectLayersMatchChain();

  // Another order: the definitions follow their scopes.
  std::reverse(m_layers.begin(), m_layers.end());
  std::reverse(m_chain.begin(), m_chain.end());
  for (size_t i = 0; i < m_chain.size(); ++i) m_chain[i]->SetParent(i == 0 ? &m_chainBase : m_chain[i - 1].get());
  Bind();
  ExpectLayersMatchChain();
}

TEST_F(ScopeLayersTest, DefiningAgainAfterRemovingEverythingAnswersAsTheChain) {
  Build(kLayers);
  // Rounds of other names at other layers: records are taken again, and names unused for a round go once
  // they are the many (after the round of few names).
  auto many = [](size_t layer, size_t shift) {
    Definitions d;
    for (size_t i = 0; i < 150; ++i)
      if ((i + shift) % 5 == layer) d.emplace_back("Pos\\p" + std::to_string(i), static_cast<double>(i + shift));
    return d;
  };
  const std::vector<std::vector<Definitions>> rounds = {
      {many(0, 0), many(1, 0), many(2, 0), many(3, 0), many(4, 0)},
      {{}, {}, {{"x", 8}}, {}, {{"z", 9}}},
      {many(0, 2), many(1, 2), many(2, 2), many(3, 2), {{"x", 4}}},
      kLayers,
  };
  for (const std::vector<Definitions>& round : rounds) {
    m_table.RemoveAllVariables();
    for (size_t i = 0; i < m_chain.size(); ++i) {
      m_chain[i]->RemoveAll();
      Define(*m_chain[i], round[i]);
      Define(*m_layers[i], round[i]);
    }
    ExpectLayersMatchChain();
  }
}

TEST_F(ScopeLayersTest, ScopesThatLeaveTakeTheirVariablesAndParent) {
  Build(kLayers);

  // Left out of the binding: the top scope keeps its variables, above the scope that was below it.
  std::vector<COrvanParser*> scopes = {m_layers[0].get(), m_layers[1].get(), m_layers[2].get(), m_layers[3].get()};
  m_table.Bind(&m_layerBase, scopes);
  COrvanParser& top = *m_layers[4];
  EXPECT_EQ(top.GetParent(), m_layers[3].get());
  EXPECT_EQ(top.GetVariableCount(), 2);
  EXPECT_EQ(Describe(top), Describe(*m_chain[4]));

  // Another parent takes a scope out of the table with its variables and warnings; the layers above it no
  // longer see its names.
  COrvanParser elsewhere;
  elsewhere.SetVariable("z", "", "", 40);
  m_layers[1]->SetVariable("y", "", "", 22);
  m_layers[1]->SetParent(&elsewhere);
  EXPECT_EQ(m_layers[1]->GetParent(), &elsewhere);
  EXPECT_EQ(m_layers[1]->GetWarningCount(), 1);
  EXPECT_EQ(Eval(*m_layers[1], "x + y + z").value, 3.0 + 22.0 + 40.0);
  EXPECT_EQ(m_layers[2]->GetParent(), m_layers[0].get());
  EXPECT_EQ(Eval(*m_layers[2], "x").value, 1.0);
  EXPECT_EQ(Eval(*m_layers[2], "y").warnings, (WarningList{{0x20, "'y' nicht definiert"}}));
}

TEST(ScopeLayers, ScopesOutlivingTheirTableStayChainedWithTheirVariables) {
  COrvanParser base, a, b;
  base.SetVariable("w", "", "", 100);
  a.SetVariable("x", "", "", 1);
  b.SetVariable("y", "", "", 2);
  {
    CScopeLayers first;
    std::vector<COrvanParser*> scopes = {&a, &b};
    first.Bind(&base, scopes);
    CScopeLayers second;
    scopes = {&b};
    second.Bind(&a, scopes);  // b leaves the first table for the second
    EXPECT_EQ(b.GetParent(), &a);
    EXPECT_EQ(a.GetVariableCount(), 1);
    EXPECT_EQ(Eval(b, "w + x + y").value, 103.0);
  }
  EXPECT_EQ(b.GetParent(), &a);
  EXPECT_EQ(a.GetParent(), &base);
  EXPECT_EQ(Eval(b, "w + x + y").value, 103.0);
  EXPECT_EQ(b.GetVariableCount(), 1);
}

// A scope's records go into a table when it joins and come back when it leaves; from then on its own
// definitions, removals and a second joining must answer as a twin's that never joined.
TEST(ScopeLayers, RecordsThatLeaveATableServeTheScopeAsItsOwn) {
  COrvanParser base, elsewhere, scope, twin(&base);
  base.SetVariable("w", "", "", 100);
  elsewhere.SetVariable("n", "", "", 1000);
  const std::string longText(40, 'L');  // beyond a string's own buffer
  const Definitions first = {{"x", 1}, {"Pos\\" + longText, 2}, {"y", 3}};
  Define(scope, first);
  Define(twin, first);
  {
    CScopeLayers table;
    std::vector<COrvanParser*> scopes = {&scope};
    table.Bind(&base, scopes);
    EXPECT_EQ(Describe(scope), Describe(twin));
    const COrvanParser::ParserVariable* x = scope.FindVariable("x");

    // Leaving: the records the table held are the scope's own again.
    scope.SetParent(&elsewhere);
    twin.SetParent(&elsewhere);
    EXPECT_EQ(scope.FindVariable("x"), x);
    EXPECT_EQ(Describe(scope), Describe(twin));

    // Defined beside and over them, then all removed and defined anew.
    for (COrvanParser* s : {&scope, &twin}) Define(*s, {{"z", 4}, {"x", 5}, {longText, 6}});
    EXPECT_EQ(Describe(scope), Describe(twin));
    EXPECT_EQ(WarningsOf(scope), WarningsOf(twin));
    for (COrvanParser* s : {&scope, &twin}) {
      s->RemoveAll();
      Define(*s, {{"n", 7}, {"y", 8}});
    }
    EXPECT_EQ(Describe(scope), Describe(twin));

    // Joining once more brings the new records along.
    table.Bind(&base, scopes);
    twin.SetParent(&base);
    EXPECT_EQ(Describe(scope), Describe(twin));
  }
  // The table is gone: the scope leaves with them a second time.
  EXPECT_EQ(scope.GetParent(), &base);
  EXPECT_EQ(Describe(scope), Describe(twin));
}

TEST_F(ScopeLayersTest, CopyingToAndFromALayerCopiesItsOwnVariables) {
  Build(kLayers);
  COrvanParser copy;
  copy.CopyFrom(*m_layers[1]);
  EXPECT_EQ(copy.GetParent(), m_layers[0].get());
  EXPECT_EQ(copy.GetVariableCount(), 2);
  EXPECT_EQ(copy.FindVariable("x")->value, 3.0);

  COrvanParser source(m_layers[1].get());
  source.SetVariable("z", "", "", 21);
  m_layers[2]->CopyFrom(source);  // the same parent: the scope stays in the table
  m_chain[2]->SetVariable("z", "", "", 21);
  ExpectLayersMatchChain();
}

}  // namespace
