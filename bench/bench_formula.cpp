// One-shot parse and evaluation of typical formulas, as the calculation document runs them: each
// iteration evaluates the formula text once in a scope and defines the result. Side by side with
// muparser (when built with it) on the same expressions and values; muparser gets its best case, one
// parser object reused with its variables bound once, SetExpr + Eval per iteration. Results pass through
// DoNotOptimize as const references (the non-const form can clobber doubles with this GCC).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "env/Registry.h"
#include "env/SettingsKeys.h"
#include "formula/FormulaEngine.h"
#include "formula/OrvanParser.h"

#ifdef QUVO_HAVE_MUPARSER
#include <muParser.h>
#endif

namespace {

struct Formula {
  const char* name;
  const char* result;   // variable the document defines with the value
  const char* ours;     // formula text of the document
  const char* muparser; // the same expression in muparser's syntax
};

// Name plus number (built with append: GCC 12 warns falsely on "x" + std::to_string(i) when optimising).
std::string Numbered(const char* prefix, long i) {
  std::string s(prefix);
  s.append(std::to_string(i));
  return s;
}

std::string Sum20(const char* separator) {
  std::string s;
  for (int i = 1; i <= 20; ++i) {
    if (i > 1) s += separator;
    s += Numbered("x", i);
  }
  return s;
}

const std::string kSum = Sum20("+");

const Formula kFormulas[] = {
    {"moment", "M", "q*l^2/8", "q*l^2/8"},
    {"stress", "sigma", "N/A + M/W", "N/A + M/W"},
    {"sum20", "S", kSum.c_str(), kSum.c_str()},
    {"nested_if", "k", "if(a > 1; if(b > 2; 1; 2); if(c > 3; 3; 4))", "a > 1 ? (b > 2 ? 1 : 2) : (c > 3 ? 3 : 4)"},
    {"trig_degrees", "t", "sin(alpha)*cos(beta) + tan(gamma)",
     "sin(alpha*_pi/180)*cos(beta*_pi/180) + tan(gamma*_pi/180)"},
};

struct Value {
  std::string name;
  double value;
};

std::vector<Value> Inputs() {
  std::vector<Value> v = {{"q", 12.5}, {"l", 6.0},  {"N", 250.0}, {"A", 0.015}, {"M", 56.25},
                          {"W", 0.0008}, {"a", 2.0}, {"b", 3.0},  {"c", 1.0},   {"alpha", 30.0},
                          {"beta", 60.0}, {"gamma", 45.0}, {"S", 0}, {"k", 0},  {"t", 0},   {"sigma", 0}};
  for (int i = 1; i <= 20; ++i) v.push_back({Numbered("x", i), 0.5 * i});
  return v;
}

void BM_Formula(benchmark::State& state, const Formula* f) {
  COrvanParser scope(GlobalParser);
  for (const Value& v : Inputs()) scope.SetVariable(v.name.c_str(), "", "", v.value);
  double value = 0.0;
  for (auto _ : state) {
    scope.Evaluate(f->ours, value);
    scope.SetVariable(f->result, "", "", value);
    benchmark::DoNotOptimize(std::as_const(value));
  }
  if (scope.GetWarningCount() > 0 && scope.GetWarnings()[0].code != 1) state.SkipWithError("formula failed");
  state.counters["value"] = value;  // the same as muparser's
}

#ifdef QUVO_HAVE_MUPARSER
void BM_Muparser(benchmark::State& state, const Formula* f) {
  std::vector<Value> inputs = Inputs();
  std::vector<double> storage(inputs.size());
  mu::Parser parser;
  for (size_t i = 0; i < inputs.size(); ++i) {
    storage[i] = inputs[i].value;
    parser.DefineVar(inputs[i].name, &storage[i]);
  }
  size_t result = 0;
  for (size_t i = 0; i < inputs.size(); ++i)
    if (inputs[i].name == f->result) result = i;
  for (auto _ : state) {
    parser.SetExpr(f->muparser);
    storage[result] = parser.Eval();
    benchmark::DoNotOptimize(std::as_const(storage[result]));
  }
  state.counters["value"] = storage[result];
}
#endif

// A formula in a scope with many visible variables: the cost must not grow with their number.
void BM_ScopeSize(benchmark::State& state) {
  COrvanParser scope(GlobalParser);
  for (int i = 0; i < state.range(0); ++i) scope.SetVariable(Numbered("v", i).c_str(), "", "", i);
  double value = 0.0;
  for (auto _ : state) {
    scope.Evaluate("v1*v2 + v3", value);
    benchmark::DoNotOptimize(std::as_const(value));
  }
}
BENCHMARK(BM_ScopeSize)->Arg(10)->Arg(1000)->Arg(100000);

// Names, descriptions and units of variables as a calculation defines them, made before the timing.
struct Definition {
  std::string fullName, desc, unit;
};
std::vector<Definition> Definitions(long count) {
  std::vector<Definition> list;
  list.reserve(static_cast<size_t>(count));
  for (long i = 0; i < count; ++i) list.push_back({Numbered("q", i), Numbered("q", i), "kN/m"});
  return list;
}

// Defining many variables in a scope of their own, as a calculation of a long document does.
void BM_DefineInNewScope(benchmark::State& state) {
  const std::vector<Definition> list = Definitions(state.range(0));
  for (auto _ : state) {
    COrvanParser scope(GlobalParser);
    for (size_t i = 0; i < list.size(); ++i)
      scope.SetVariable(list[i].fullName.c_str(), list[i].desc.c_str(), list[i].unit.c_str(), 1.35 * i);
    benchmark::DoNotOptimize(scope.GetVariableCount());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DefineInNewScope)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same in one scope whose variables are removed before each calculation, as a document calculated
// again does.
void BM_DefineAfterRemoveAll(benchmark::State& state) {
  const std::vector<Definition> list = Definitions(state.range(0));
  COrvanParser scope(GlobalParser);
  for (auto _ : state) {
    scope.RemoveAll();
    for (size_t i = 0; i < list.size(); ++i)
      scope.SetVariable(list[i].fullName.c_str(), list[i].desc.c_str(), list[i].unit.c_str(), 1.35 * i);
    benchmark::DoNotOptimize(scope.GetVariableCount());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DefineAfterRemoveAll)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A chain of scopes, one variable each, from the root up; returns the top.
COrvanParser* BuildChain(std::vector<std::unique_ptr<COrvanParser>>& chain, long depth) {
  COrvanParser* parent = GlobalParser;
  for (long i = 0; i < depth; ++i) {
    chain.push_back(std::make_unique<COrvanParser>(parent));
    chain.back()->SetVariable(Numbered("v", i).c_str(), "", "", static_cast<double>(i));
    parent = chain.back().get();
  }
  return parent;
}

// A name found at the far end of a chain of scopes, evaluated again and again (the look-up is remembered).
void BM_ChainDepth(benchmark::State& state) {
  std::vector<std::unique_ptr<COrvanParser>> chain;
  COrvanParser* top = BuildChain(chain, state.range(0));
  double value = 0.0;
  for (auto _ : state) {
    top->Evaluate("v0 + 1", value);
    benchmark::DoNotOptimize(std::as_const(value));
  }
}
BENCHMARK(BM_ChainDepth)->Arg(10)->Arg(100)->Arg(1000);

// The same, with the far end's variable defined anew before every evaluation: each look-up walks the
// chain (the cost must grow at most linearly with the depth).
void BM_ChainDepthChanging(benchmark::State& state) {
  std::vector<std::unique_ptr<COrvanParser>> chain;
  COrvanParser* top = BuildChain(chain, state.range(0));
  double value = 0.0;
  for (auto _ : state) {
    chain.front()->RemoveAll();
    chain.front()->SetVariable("v0", "", "", 0);
    top->Evaluate("v0 + 1", value);
    benchmark::DoNotOptimize(std::as_const(value));
  }
}
BENCHMARK(BM_ChainDepthChanging)->Arg(10)->Arg(100)->Arg(1000);

// Angle unit degrees, from a registry file of this run only.
void PrepareRegistry(const std::filesystem::path& folder) {
  setenv("QUVO_REGISTRY_FILE", (folder / "registry.reg").c_str(), 1);
  CRegistry reg;
  if (reg.Connect(HKEY_CURRENT_USER, nullptr) && reg.CreateKey(kSettingsBaseKey))
    reg.SetStringValue(kAngleUnitValue, "1");
  reg.Close();
}

}  // namespace

int main(int argc, char** argv) {
  std::string pattern = (std::filesystem::temp_directory_path() / "quvo-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 1;
  PrepareRegistry(pattern);
  FormulaEngineStartup();

  for (const Formula& f : kFormulas) {
    std::string ours = "formula/";
    ours += f.name;
    benchmark::RegisterBenchmark(ours.c_str(), BM_Formula, &f);
#ifdef QUVO_HAVE_MUPARSER
    std::string theirs = "muparser/";
    theirs += f.name;
    benchmark::RegisterBenchmark(theirs.c_str(), BM_Muparser, &f);
#endif
  }
  benchmark::Initialize(&argc, argv);
  int rc = 0;
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    rc = 1;
  else
    benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  FormulaEngineShutdown();
  std::error_code ec;
  std::filesystem::remove_all(pattern, ec);
  return rc;
}
