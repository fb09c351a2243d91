// The classes of scripts (Class ... End Class) and what their objects hold. An object is a Value of type
// T_OBJECT (detail/Value.h): reference-counted, ended when its last reference goes (Class_Terminate runs
// first), its members found by name when the code runs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/qxscript/detail/Code.h"

namespace qxscript {

class Session;

// A variable of the class: every object has its own.
struct ClassField {
  std::string name;
  bool isPublic = true;
  bool isArray = false;
  std::vector<int32_t> bounds;  // a fixed array's upper bounds; none: a dynamic array (Public a())
};

// What a member's name stands for: a variable, a Sub or Function, or a property's procedures.
struct ClassMember {
  enum Kind : uint8_t { FIELD, METHOD, PROPERTY };
  Kind kind = FIELD;
  int32_t field = -1;
  Function* method = nullptr;
  Function* get = nullptr;
  Function* let = nullptr;
  Function* set = nullptr;
};

struct ClassDef {
  std::string name;  // as declared
  Session* session = nullptr;
  std::vector<ClassField> fields;
  std::unordered_map<int32_t, ClassMember> members;  // by member name (Session::MemberId)
  std::vector<std::unique_ptr<Function>> routines;
  Function* init = nullptr;  // Class_Initialize
  Function* term = nullptr;  // Class_Terminate
  int32_t defaultMember = -1;

  const ClassMember* Find(int32_t id) const {
    const auto it = members.find(id);
    return it == members.end() ? nullptr : &it->second;
  }
};

// An object whose class has a default property or method (its value in an expression).
inline bool HasDefaultMember(const Value& v) { return v.t == T_OBJECT && v.o && v.o->cls->defaultMember >= 0; }

// The built-ins that take objects as they are (TypeName, IsObject, ...); the others get an object's default
// value.
bool BuiltinTakesObjects(int builtinIndex);

// Largest memory the objects of one session may take, in units of a Value: an object counts its fields
// and kObjectOverhead.
constexpr size_t kObjectOverhead = 6;
constexpr size_t kMaxObjectValues = size_t(1) << 23;
// Calls that the interpreter makes from within an operation (an object's default value, Class_Terminate)
// nest at most so deep.
constexpr int kMaxNestedRuns = 64;

}  // namespace qxscript
