// The script host against Lua 5.4 on the same programs: a user function called as the document engine
// calls it (the call text parsed every time), a numeric loop of 1,000,000 iterations and a string built
// by 10,000 appends. Each Lua side runs the same program in a Lua function called through the C API.
// Beside them, loading a macro file of 300 routines (compiled and its top-level code run), as every
// calculation of a document does.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <cstdlib>
#include <string>

#include "platform/qxscript/qxscript.h"

namespace {

const char* const kScript =
    "Function Twice(x): Twice = 2 * x: End Function\n"
    "Function Loop1M()\n"
    "  For i = 1 To 1000000: s = s + i * 0.5: Next\n"
    "  Loop1M = s\n"
    "End Function\n"
    "Function Build10k()\n"
    "  For i = 1 To 10000: s = s & \"x\": Next\n"
    "  Build10k = Len(s)\n"
    "End Function\n";

const char* const kLua =
    "function Twice(x) return 2 * x end\n"
    "function Loop1M() local s = 0 for i = 1, 1000000 do s = s + i * 0.5 end return s end\n"
    "function Build10k() local s = '' for i = 1, 10000 do s = s .. 'x' end return #s end\n";

class Script {
 public:
  Script() : session_(QXSCRIPT_StartSession()) {
    if (!QXSCRIPT_AddMacro(session_, kScript)) std::abort();
  }
  ~Script() { QXSCRIPT_EndSession(session_); }
  double Run(const char* call) const { return QXSCRIPT_Execute(session_, call); }

 private:
  int session_;
};

class Lua {
 public:
  Lua() : L_(luaL_newstate()) {
    luaL_openlibs(L_);
    if (luaL_dostring(L_, kLua) != LUA_OK) std::abort();
  }
  ~Lua() { lua_close(L_); }
  double Call(const char* name) const {
    lua_getglobal(L_, name);
    lua_call(L_, 0, 1);
    const double r = lua_tonumber(L_, -1);
    lua_pop(L_, 1);
    return r;
  }
  // Twice called with an argument taken from a call text, as the script host gets it.
  double CallTwice(const char* argText) const {
    lua_getglobal(L_, "Twice");
    lua_pushnumber(L_, std::strtod(argText, nullptr));
    lua_call(L_, 1, 1);
    const double r = lua_tonumber(L_, -1);
    lua_pop(L_, 1);
    return r;
  }

 private:
  lua_State* L_;
};

// A macro file as engineers write them: section values, checks with Select Case, loops over arrays.
std::string MacroFile() {
  std::string text = "Option Explicit\nDim Factors(9)\nConst Gamma = 1.35\n";
  for (int k = 0; k < 100; ++k) {
    const std::string n = std::to_string(k);
    text += "Function Area" + n + "(b, h)\n  Area" + n + " = b * h\nEnd Function\n";
    text += "Function Check" + n + "(s, r)\n  Dim q\n  q = s / r\n  Select Case q\n    Case Is > 1: Check" + n +
            " = \"Nicht erfüllt\"\n    Case 0.9 To 1: Check" + n + " = \"knapp\"\n    Case Else: Check" + n +
            " = \"erfüllt\"\n  End Select\nEnd Function\n";
    text += "Function Sum" + n + "(n)\n  Dim i, s\n  For i = 0 To UBound(Factors)\n    s = s + Factors(i) * n * Gamma\n"
            "  Next\n  If s > 100 Then s = 100 Else s = s + Area" + n + "(n, 2)\n  Sum" + n + " = s\nEnd Function\n";
  }
  text += "Dim i\nFor i = 0 To 9: Factors(i) = i / 10: Next\n";
  return text;
}

void BM_Script_LoadMacroFile(benchmark::State& state) {
  const std::string text = MacroFile();
  const int session = QXSCRIPT_StartSession();
  for (auto _ : state) {
    QXSCRIPT_ClearSession(session);
    if (!QXSCRIPT_AddMacro(session, text.c_str())) state.SkipWithError("the macro file did not load");
  }
  QXSCRIPT_EndSession(session);
}
BENCHMARK(BM_Script_LoadMacroFile)->Unit(benchmark::kMicrosecond);

void BM_Script_UserFunction(benchmark::State& state) {
  const Script s;
  for (auto _ : state) {
    const double r = s.Run("Twice( 1.5)");
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_Script_UserFunction);

void BM_Lua_UserFunction(benchmark::State& state) {
  const Lua lua;
  for (auto _ : state) {
    const double r = lua.CallTwice("1.5");
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_Lua_UserFunction);

void BM_Script_NumericLoop1M(benchmark::State& state) {
  const Script s;
  for (auto _ : state) {
    const double r = s.Run("Loop1M");
    if (r != 250000250000.0) state.SkipWithError("wrong result");
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_Script_NumericLoop1M)->Unit(benchmark::kMillisecond);

void BM_Lua_NumericLoop1M(benchmark::State& state) {
  const Lua lua;
  for (auto _ : state) {
    const double r = lua.Call("Loop1M");
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_Lua_NumericLoop1M)->Unit(benchmark::kMillisecond);

void BM_Script_StringAppend10k(benchmark::State& state) {
  const Script s;
  for (auto _ : state) {
    const double r = s.Run("Build10k");
    if (r != 10000.0) state.SkipWithError("wrong result");
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_Script_StringAppend10k)->Unit(benchmark::kMicrosecond);

void BM_Lua_StringAppend10k(benchmark::State& state) {
  const Lua lua;
  for (auto _ : state) {
    const double r = lua.Call("Build10k");
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_Lua_StringAppend10k)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
