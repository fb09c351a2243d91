#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "formula/FormulaNotation.h"
#include "formula/OrvanParser.h"
#include "tests/formula/FormulaTestSupport.h"
#include "tests/support/StringLists.h"

namespace {

using quvotest::ToVector;

TEST(ScopeVariables, OverwritingWarnsOnlyForADifferentValue) {
  struct Case {
    double second;
    WarningList warnings;
  } cases[] = {
      {1.000000001, {}},
      {1.1, {{1, "b wird überschrieben mit 1.10"}}},
      {-2.345, {{1, "b wird überschrieben mit -2.35"}}},
  };
  for (const Case& c : cases) {
    COrvanParser scope;
    scope.SetVariable("b", "Breite", "m", 1.0);
    scope.SetVariable("Pos\\b", "Breite Pos", "cm", c.second);
    EXPECT_EQ(WarningsOf(scope), c.warnings);
    // Both full names share the short name's one record; the later definition wins.
    ASSERT_EQ(scope.GetVariableCount(), 1);
    const COrvanParser::ParserVariable* v = scope.FindVariable("b");
    ASSERT_NE(v, nullptr);
    EXPECT_STREQ(v->fullName, "Pos\\b");
    EXPECT_STREQ(v->desc, "Breite Pos");
    EXPECT_STREQ(v->unit, "cm");
    EXPECT_EQ(v->value, c.second);
  }
}

TEST(ScopeVariables, FieldsOfTheRecordItselfMayBePassedIn) {
  COrvanParser scope;
  scope.SetVariable("Auflagerkraft_links_unten_am_Rand", "Auflagerkraft links unten", "Kilonewton je Meter", 1.0);
  const COrvanParser::ParserVariable* v = scope.FindVariable("Auflagerkraft_links_unten_am_Rand");
  ASSERT_NE(v, nullptr);
  scope.SetVariable(v->name, v->unit, v->desc, 2.0);  // description and unit swapped
  ASSERT_EQ(scope.FindVariable("Auflagerkraft_links_unten_am_Rand"), v);
  EXPECT_STREQ(v->fullName, "Auflagerkraft_links_unten_am_Rand");
  EXPECT_STREQ(v->desc, "Kilonewton je Meter");
  EXPECT_STREQ(v->unit, "Auflagerkraft links unten");
  EXPECT_EQ(v->value, 2.0);
}

TEST(ScopeVariables, WarningsAccumulateUntilTheNextEvaluation) {
  COrvanParser scope;
  scope.SetVariable("a", "", "", 1);
  scope.SetVariable("a", "", "", 2);
  scope.SetVariable("a", "", "", 3);
  EXPECT_EQ(scope.GetWarningCount(), 2);
  EvalOutcome r = Eval(scope, "a");
  EXPECT_EQ(r.value, 3.0);
  EXPECT_TRUE(r.warnings.empty());
}

TEST(ScopeVariables, RemoveAllKeepsWarningsAndParent) {
  COrvanParser parent, scope(&parent);
  scope.SetVariable("a", "", "", 1);
  scope.SetVariable("a", "", "", 2);
  scope.RemoveAll();
  EXPECT_EQ(scope.GetVariableCount(), 0);
  EXPECT_EQ(scope.GetWarningCount(), 1);
  EXPECT_EQ(scope.GetParent(), &parent);
  EXPECT_EQ(scope.FindVariable("a"), nullptr);
}

// Everything a caller sees of the scope's own variables under the names given.
std::string DescribeOwn(const COrvanParser& scope, const std::vector<std::string>& names) {
  std::string out = "count " + std::to_string(scope.GetVariableCount()) + "\n";
  std::set<const COrvanParser::ParserVariable*> records;  // one per name found
  for (const std::string& name : names) {
    const COrvanParser::ParserVariable* v = scope.FindVariable(name.c_str());
    out += name + ": ";
    if (v) {
      records.insert(v);
      out += std::string(v->name) + "|" + std::string(v->fullName) + "|" + std::string(v->desc) + "|" +
             std::string(v->unit) + "|" + std::to_string(v->value);
    }
    out += "\n";
  }
  out += "records " + std::to_string(records.size()) + "\n";
  CStringArray fullNames, descs, units, lines, shortNames;
  CArray<double, double> values;
  const int count = scope.GetAllVariables(fullNames, descs, units, values);
  for (int i = 0; i < count; ++i)
    out += std::string(fullNames[i]) + "|" + std::string(descs[i]) + "|" + std::string(units[i]) + "|" +
           std::to_string(values[i]) + "\n";
  scope.GetVariableList(lines, shortNames);
  for (INT_PTR i = 0; i < lines.GetSize(); ++i) out += std::string(lines[i]) + "\n";
  return out;
}

// A scope whose variables were all removed defines the next ones in the records of the removed: every
// round must answer as a new scope given the same definitions, and nothing of a removed variable may show.
TEST(ScopeVariables, DefiningAgainAfterRemoveAllAnswersAsANewScope) {
  struct Definition {
    std::string fullName, desc, unit;
    double value;
  };
  const std::string longText(40, 'L');  // beyond a string's own buffer
  auto numbered = [&](int count, int shift, const std::string& path) {
    std::vector<Definition> list;
    for (int i = 0; i < count; ++i) {
      const int n = (i * 13 + shift) % count;  // each once: 13 is prime to every count
      list.push_back({path + "v" + std::to_string(n), n % 3 == 0 ? longText + std::to_string(n) : "d",
                      n % 2 == 0 ? "kN" : longText, n + 0.5 * shift});
    }
    return list;
  };
  auto swapped = [](std::vector<Definition> list) {
    for (Definition& d : list) {
      std::swap(d.desc, d.unit);
      d.value += 1;
    }
    return list;
  };
  const struct Round {
    const char* rule;
    std::vector<Definition> definitions;
  } rounds[] = {
      {"many names with long and short texts", numbered(70, 0, "Pos\\")},
      {"the same full names in the same order with other texts", swapped(numbered(70, 0, "Pos\\"))},
      {"fewer names, the same ones with other texts and values, in another order", numbered(30, 3, "")},
      {"a name defined twice in the round keeps one record", {{"a", "x", "m", 1}, {"P\\a", longText, "", 2}}},
      {"nothing", {}},
      {"more names than ever, past the records kept", numbered(150, 1, "Q\\")},
      {"a few names", numbered(3, 2, "")},
      {"many names again", numbered(100, 5, "Pos\\")},
  };
  std::set<std::string> shortNames = {"a", "x", "missing"};
  for (const Round& round : rounds)
    for (const Definition& d : round.definitions) shortNames.insert(d.fullName.substr(d.fullName.rfind('\\') + 1));
  const std::vector<std::string> names(shortNames.begin(), shortNames.end());

  COrvanParser reused;
  for (const Round& round : rounds) {
    reused.RemoveAll();
    COrvanParser fresh;
    const int warningsBefore = reused.GetWarningCount();
    for (COrvanParser* scope : {&reused, &fresh})
      for (const Definition& d : round.definitions)
        scope->SetVariable(d.fullName.c_str(), d.desc.c_str(), d.unit.c_str(), d.value);
    EXPECT_EQ(DescribeOwn(reused, names), DescribeOwn(fresh, names)) << round.rule;
    EXPECT_EQ(reused.GetWarningCount() - warningsBefore, fresh.GetWarningCount()) << round.rule;
    EXPECT_EQ(Eval(reused, "x + a").value, Eval(fresh, "x + a").value) << round.rule;
  }
}

TEST(ScopeChain, NearestScopeWinsAndChainIsWalked) {
  COrvanParser global, module(&global), local(&module);
  global.SetVariable("a", "", "", 1);
  global.SetVariable("b", "", "", 10);
  module.SetVariable("b", "", "", 20);
  local.SetVariable("c", "", "", 300);
  EXPECT_EQ(Eval(local, "a + b + c").value, 321.0);

  // A child that defines b hides both b of the parents, whatever the values or full names.
  local.SetVariable("Pos1\\b", "", "", 2);
  EXPECT_EQ(Eval(local, "b").value, 2.0);
  EXPECT_EQ(Eval(module, "b").value, 20.0);
  EXPECT_EQ(Eval(global, "b").value, 10.0);

  // A later definition up the chain changes what the child sees only where it is not hidden.
  global.SetVariable("a", "", "", 5);
  EXPECT_EQ(Eval(local, "a").value, 5.0);

  // Variables named pi or e replace the constants.
  module.SetVariable("pi", "", "", 3);
  EXPECT_EQ(Eval(local, "pi").value, 3.0);
  EXPECT_EQ(local.LookupVariable("b")->value, 2.0);
  EXPECT_EQ(local.LookupVariable("zz"), nullptr);
}

// Look-ups that pass many scopes are remembered at the scope they start from; every later change anywhere
// in the chain must still be seen there.
TEST(ScopeChain, DeepChainSeesEveryLaterChange) {
  COrvanParser root, otherRoot;
  std::vector<std::unique_ptr<COrvanParser>> chain;
  for (int i = 0; i < 20; ++i) chain.push_back(std::make_unique<COrvanParser>(i ? chain.back().get() : &root));
  COrvanParser& leaf = *chain.back();
  COrvanParser& middle = *chain[10];
  auto a = [&] { return Eval(leaf, "a"); };

  root.SetVariable("a", "", "", 1);
  otherRoot.SetVariable("a", "", "", 100);
  EXPECT_EQ(a().value, 1.0);
  EXPECT_EQ(a().value, 1.0);  // remembered now

  root.SetVariable("a", "", "", 2);  // a new value of the same variable
  EXPECT_EQ(a().value, 2.0);
  middle.SetVariable("a", "", "", 3);  // a nearer scope hides it
  EXPECT_EQ(a().value, 3.0);
  middle.RemoveAll();
  EXPECT_EQ(a().value, 2.0);
  COrvanParser copied;
  copied.SetVariable("a", "", "", 4);
  chain[15]->CopyFrom(copied);  // takes the other's parent as well
  EXPECT_EQ(a().value, 4.0);
  chain[15]->RemoveAll();
  chain[15]->SetParent(chain[14].get());
  EXPECT_EQ(a().value, 2.0);
  chain[0]->SetParent(&otherRoot);
  EXPECT_EQ(a().value, 100.0);

  // A name missing everywhere, defined later.
  EXPECT_EQ(leaf.LookupVariable("b"), nullptr);
  EXPECT_EQ(leaf.LookupVariable("b"), nullptr);
  root.SetVariable("b", "", "", 5);
  otherRoot.SetVariable("b", "", "", 6);
  EXPECT_EQ(leaf.LookupVariable("b")->value, 6.0);

  // The chain runs on through scopes kept as layers: their changes are seen as well.
  COrvanParser layerScope;
  CScopeLayers layers;
  COrvanParser* bound[] = {&layerScope};
  layers.Bind(&root, bound);
  chain[0]->SetParent(&layerScope);
  EXPECT_EQ(a().value, 2.0);
  layerScope.SetVariable("a", "", "", 7);
  EXPECT_EQ(a().value, 7.0);
  layers.RemoveAllVariables();
  EXPECT_EQ(a().value, 2.0);
  layerScope.SetVariable("a", "", "", 8);
  EXPECT_EQ(a().value, 8.0);
  chain[0]->SetParent(&root);  // before the layers go
}

TEST(ScopeChain, ShadowingDoesNotDependOnValues) {
  for (double child : {1.0, 2.0}) {
    COrvanParser parent, scope(&parent);
    parent.SetVariable("b", "d", "u", 3.0 - child);
    scope.SetVariable("b", "d", "u", child);
    EXPECT_EQ(Eval(scope, "b").value, child);
  }
}

TEST(ScopeChain, EvaluationReplacesOnlyItsOwnScopesWarnings) {
  COrvanParser parent, scope(&parent);
  parent.SetVariable("a", "", "", 1);
  parent.SetVariable("a", "", "", 2);
  EXPECT_FALSE(Eval(scope, "1/0").ok);
  EXPECT_EQ(scope.GetWarningCount(), 1);
  EXPECT_EQ(parent.GetWarningCount(), 1);
  EXPECT_TRUE(Eval(scope, "a").ok);
  EXPECT_EQ(scope.GetWarningCount(), 0);
  EXPECT_TRUE(scope.HasWarning(0x40) == FALSE);
}

TEST(ScopeListings, AllVariablesSortedByJoinedKeyWithoutShadowedOnes) {
  COrvanParser parent, scope(&parent);
  parent.SetVariable("b", "hidden", "", 7);
  parent.SetVariable("Pos1\\c", "desc | with bar", "k|N", 3);
  scope.SetVariable("b", "Breite", "m", 2);
  scope.SetVariable("a", "Alpha", "", -1);
  CStringArray names, descs, units;
  CArray<double, double> values;
  ASSERT_EQ(scope.GetAllVariables(names, descs, units, values), 3);
  // Byte order of the keys: "Pos1\c|..." < "a|..." < "b|...".
  EXPECT_EQ(ToVector(names), (std::vector<std::string>{"Pos1\\c", "a", "b"}));
  EXPECT_EQ(ToVector(descs), (std::vector<std::string>{"desc | with bar", "Alpha", "Breite"}));
  EXPECT_EQ(ToVector(units), (std::vector<std::string>{"k|N", "", "m"}));
  ASSERT_EQ(values.GetSize(), 3);
  EXPECT_EQ(values[0], 3.0);
  EXPECT_EQ(values[1], -1.0);
  EXPECT_EQ(values[2], 2.0);
}

TEST(ScopeListings, DisplayLists) {
  COrvanParser parent, scope(&parent);
  parent.SetVariable("Pos1\\b", "Breite", "m", 0.25);
  parent.SetVariable("Pos1\\h", "Höhe", "m", 0.5);
  parent.SetVariable("Pos2\\Lager\\A", "Auflager", "kN", 12.5);
  scope.SetVariable("F", "Fläche", "m2", 2.5);
  scope.SetVariable("h", "lokal", "cm", 40);  // hides Pos1\h

  CStringArray lines, names;
  scope.GetVariableList(lines, names);
  EXPECT_EQ(ToVector(lines), (std::vector<std::string>{"Fläche\t(F=2.5 m2)", "Pos1\\Breite\t(b=0.25 m)",
                                                        "Pos2\\Lager\\Auflager\t(A=12.5 kN)", "lokal\t(h=40 cm)"}));
  EXPECT_EQ(ToVector(names), (std::vector<std::string>{"F", "b", "A", "h"}));

  CStringArray keys;
  scope.GetTopLevelList(lines, keys);
  EXPECT_EQ(ToVector(lines), (std::vector<std::string>{"Fläche\t(F=2.5 m2)", "Pos1", "Pos2\\Lager", "lokal\t(h=40 cm)"}));
  EXPECT_EQ(ToVector(keys), (std::vector<std::string>{"F", "Pos1\\", "Pos2\\Lager\\", "h"}));

  parent.SetVariable("Pos1\\d", "Dicke", "mm", 8);
  scope.GetPathVariableList("Pos1\\", lines, names);
  EXPECT_EQ(ToVector(lines), (std::vector<std::string>{"Breite\t(b=0.25 m)", "Dicke\t(d=8 mm)"}));
  EXPECT_EQ(ToVector(names), (std::vector<std::string>{"b", "d"}));
  scope.GetPathVariableList("pos1\\", lines, names);  // exact compare
  EXPECT_EQ(lines.GetSize(), 0);
}

TEST(ScopeCopy, CopyFromDuplicatesRecordsAndParent) {
  COrvanParser root, other(&root), scope;
  other.SetVariable("x", "X", "m", 1);
  other.SetVariable("y", "Y", "m", 2);
  scope.SetVariable("y", "mine", "", 5);
  scope.SetVariable("z", "Z", "", 3);
  scope.CopyFrom(other);
  EXPECT_EQ(scope.GetParent(), &root);
  EXPECT_EQ(scope.GetVariableCount(), 3);
  EXPECT_STREQ(scope.FindVariable("y")->desc, "Y");
  other.SetVariable("x", "X", "m", 9);  // a copy, not a shared record
  EXPECT_EQ(scope.FindVariable("x")->value, 1.0);
  EXPECT_EQ(Eval(scope, "x + y + z").value, 6.0);
}

struct RewriteCase {
  const char* in;
  const char* out;
};

TEST(Rewrite, FormulaTextBeforeEvaluation) {
  const RewriteCase cases[] = {
      {"2,5*2", "2.5*2"},
      {"a-b+c", "a - b + c"},
      {".5+.5", "0.5 + 0.5"},
      {"a*.5", "a*0.5"},
      {"1.5", "1.5"},
      {"1e-5", "1e - 5"},
      {"x+=1", "x + =1"},
      {"x .GT. y .AND. z .or. .TRUE.", "x > y && z || 1"},
      {".AND.LT.", "0.AND<"},  // the replacements run one after another, in their order
      {"a .Gt. b", "a 0.Gt0. b"},
      {"#1", "0.1"},
      {"", ""},
      {"f(1,5;2)", "f(1.5;2)"},
  };
  for (const RewriteCase& c : cases) EXPECT_EQ(RewriteFormulaText(c.in), c.out) << c.in;
}

}  // namespace
