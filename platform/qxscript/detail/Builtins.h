// The built-in functions and constants of the language.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/qxscript/detail/Value.h"

namespace qxscript {

class Session;

using BuiltinFn = void (*)(Session& s, Value* args, int n, Value& out);

struct Builtin {
  const char* name;
  int8_t minArgs;
  int8_t maxArgs;
  BuiltinFn fn;
};

// By case-folded name; nullptr when there is none.
const Builtin* FindBuiltin(std::string_view foldedName);
int BuiltinIndex(const Builtin* b);
const Builtin& BuiltinAt(int index);
// How a built-in is used: most give a value; a Sub (Randomize) gives none, and used as a function it is a
// type mismatch; a conversion (CInt, ...) gives a value that a statement may not drop (error 458).
enum class BuiltinKind : uint8_t { Function, Sub, Conversion };
BuiltinKind KindOf(const Builtin* b);
// A built-in constant (vbCrLf, vbYes, ...) by case-folded name; nullptr when there is none.
const Value* FindBuiltinConstant(std::string_view foldedName);

}  // namespace qxscript
