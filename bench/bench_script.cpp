// The script host against Lua 5.4 on the same programs: a user function called as the document engine
// calls it (the call text parsed every time), a numeric loop of 1,000,000 iterations and a string built
// by 10,000 appends. Each Lua side runs the same program in a Lua function called through the C API.
// Besides, the host alone: loading a macro file of 60 routines into a cleared session, as a document does
// before it calculates, and loading a script full of built-in names.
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

// 60 routines of the statements macro files hold (about 900 lines).
std::string MacroFile() {
  std::string text = "Option Explicit\nConst GammaS = 1.15, GammaC = 1.5\nDim factors(9)\n";
  for (int k = 0; k < 60; ++k) {
    const std::string n = std::to_string(k);
    text += "' design value " + n + "\n"
            "Function Design" + n + "(fk, ByVal kind)\n"
            "  Dim i, s, parts\n"
            "  If kind = 1 Then\n    Design" + n + " = fk / GammaS\n"
            "  ElseIf kind = 2 Then\n    Design" + n + " = 0.85 * fk / GammaC\n"
            "  Else\n    Design" + n + " = fk\n  End If\n"
            "  For i = 0 To 9: s = s + factors(i) * i: Next\n"
            "  Select Case kind\n    Case 1, 2: s = s + 1\n    Case Else: s = s - 1\n  End Select\n"
            "  Do While s > 100: s = s / 2: Loop\n"
            "  parts = Split(\"a;b;c\", \";\")\n"
            "  If UBound(parts) <> 2 Then Design" + n + " = -1 Else SetStrResult \"ok \" & Round(s, 2)\n"
            "End Function\n";
  }
  return text;
}

void BM_Script_LoadMacroFile(benchmark::State& state) {
  const std::string text = MacroFile();
  const int session = QXSCRIPT_StartSession();
  for (auto _ : state) {
    QXSCRIPT_ClearSession(session);
    if (!QXSCRIPT_AddMacro(session, text.c_str())) {
      state.SkipWithError("the macro file did not load");
      break;
    }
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

// Loading a document's script of 200 routines whose names are mostly built-ins and constants: the compiler
// looks every name up in the session and the built-in tables.
std::string LibraryScript() {
  std::string text;
  for (int i = 0; i < 200; ++i) {
    const std::string n = std::to_string(i);
    text += "Function F" + n + "(s, x)\n"
            "  If Len(s) > " + n + " And IsNumeric(x) Then F" + n + " = UCase(Left(s, 2)) & vbCrLf & Mid(s, 3)\n"
            "  F" + n + " = F" + n + " & Replace(Trim(s), \"a\", \"b\") & CStr(Round(Abs(x) * Sqr(2), 2))\n"
            "  If InStr(1, s, \"x\", vbTextCompare) > 0 Then F" + n + " = F" + n + " & vbTab & Year(Now)\n"
            "End Function\n";
  }
  return text;
}

void BM_Script_LoadScript(benchmark::State& state) {
  const std::string text = LibraryScript();
  const int session = QXSCRIPT_StartSession();
  for (auto _ : state) {
    QXSCRIPT_ClearSession(session);
    if (!QXSCRIPT_AddMacro(session, text.c_str())) state.SkipWithError("the script did not load");
  }
  QXSCRIPT_EndSession(session);
}
BENCHMARK(BM_Script_LoadScript)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
