// The script's Variant: 16 bytes, strings, arrays and objects reference-counted (a session is used from one
// thread at a time, so the counts are plain integers). Arrays have value semantics: a shared array is copied
// before it is changed; objects are shared.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace qxscript {

// Ordered so that the reference-counted types come last.
enum Type : uint32_t {
  T_EMPTY = 0,
  T_NULL,
  T_BOOLEAN,
  T_BYTE,
  T_INTEGER,
  T_LONG,
  T_SINGLE,
  T_DOUBLE,
  T_CURRENCY,  // a 64-bit integer of ten-thousandths (cy)
  T_DATE,
  T_ERROR,  // an argument left out (f(a, , b)): VBScript's missing value, VarType 10
  T_REF,  // a ByRef parameter's link to the caller's variable; never owned, never copied into variables
  T_STRING,
  T_ARRAY,
  T_OBJECT,  // an object of a script's class; Nothing when o is null
};

struct Value;

struct Str {
  uint32_t rc;
  uint32_t len;
  uint32_t cap;
  char data[1];  // len bytes, then a NUL

  std::string_view view() const { return std::string_view(data, len); }
};

struct Arr {
  uint32_t rc = 1;
  std::vector<int32_t> ub;  // upper bound of each dimension (lower bounds are 0); empty: not allocated
  std::vector<Value> data;  // first index varies fastest
};

struct ClassDef;

// An object of a script's class (detail/Object.h).
struct Obj {
  uint32_t rc = 1;
  bool terminated = false;  // its Class_Terminate has run
  ClassDef* cls = nullptr;
  Obj* prev = nullptr;  // the session's live objects, or its objects that end
  Obj* next = nullptr;
  std::vector<Value> fields;
};

// The last reference to an object has gone: its Class_Terminate runs and it is freed (Object.cpp).
void ObjectUnreferenced(Obj* o) noexcept;
// The number an object's Function value hands out of the engine (ResultNumber): its default value's; one
// without a default member, and Nothing, are a type mismatch (Object.cpp).
double ObjectResultNumber(const Value& v);

// Largest string and array the scripts may build.
constexpr size_t kMaxStringLength = size_t(1) << 24;
constexpr size_t kMaxArrayElements = size_t(1) << 23;

// Work of the running script that the step budget counts beside its instructions: a step per 2 bytes of
// text made and 4 per array element made or copied, so that a budget's memory traffic stays within a
// few hundred MB. Without a running script nothing is counted.
void ChargeSteps(int64_t steps);

Str* NewStr(std::string_view text, size_t capacity = 0);  // throws "out of memory" beyond the limit
inline void FreeStr(Str* s) { std::free(s); }
void DestroyArr(Arr* a);  // iterative: nested arrays do not recurse

struct Value {
  uint32_t t = T_EMPTY;
  uint32_t fixedArr = 0;  // set on a variable declared with fixed bounds (Dim a(3)); never copied
  union {
    int32_t i;
    double d;
    int64_t cy;
    Str* s;
    Arr* a;
    Obj* o;
    Value* r;
    uint64_t bits;
  };

  Value() : bits(0) {}
  ~Value() {
    if (t >= T_STRING) Release();
  }
  Value(const Value& o) : t(o.t), fixedArr(0), bits(o.bits) {
    if (t >= T_STRING) Retain();
  }
  Value(Value&& o) noexcept : t(o.t), fixedArr(0), bits(o.bits) { o.t = T_EMPTY; }
  // Every change reads the source before the old value is released (the source may live inside it: a = a(1))
  // and releases the old value only when the new one is in place (an object's Class_Terminate may read it).
  Value& operator=(const Value& o) {
    const uint32_t ot = o.t;
    const uint64_t ob = o.bits;
    if (ot >= T_STRING) o.Retain();
    Replace(ot, ob);
    return *this;
  }
  Value& operator=(Value&& o) noexcept {
    if (this != &o) {
      const uint32_t ot = o.t;
      const uint64_t ob = o.bits;
      o.t = T_EMPTY;
      Replace(ot, ob);
    }
    return *this;
  }

  void Retain() const {
    if (t == T_STRING)
      ++s->rc;
    else if (t == T_ARRAY)
      ++a->rc;
    else if (o)
      ++o->rc;
  }
  void Release() { ReleasePayload(t, bits); }
  // What a value of the type held (t >= T_STRING): a string here, an array or object in Value.cpp.
  static void ReleasePayload(uint32_t type, uint64_t payload) {
    if (type == T_STRING) {
      Str* str = reinterpret_cast<Str*>(static_cast<uintptr_t>(payload));
      if (--str->rc == 0) FreeStr(str);
    } else {
      ReleaseShared(type, payload);
    }
  }
  static void ReleaseShared(uint32_t type, uint64_t payload) noexcept;

  void Clear() {
    const uint32_t ot = t;
    t = T_EMPTY;
    fixedArr = 0;
    if (ot >= T_STRING) ReleasePayload(ot, bits);  // the payload is still there
  }
  void SetInt(uint32_t type, int32_t v) {
    const uint32_t ot = t;
    const uint64_t ob = bits;
    t = type;
    fixedArr = 0;
    i = v;
    if (ot >= T_STRING) ReleasePayload(ot, ob);
  }
  void SetDouble(uint32_t type, double v) {
    const uint32_t ot = t;
    const uint64_t ob = bits;
    t = type;
    fixedArr = 0;
    d = v;
    if (ot >= T_STRING) ReleasePayload(ot, ob);
  }
  void SetDouble(double v) { SetDouble(T_DOUBLE, v); }
  void SetCurrency(int64_t v) {
    if (t >= T_STRING) Release();
    t = T_CURRENCY;
    fixedArr = 0;
    cy = v;
  }
  void SetBool(bool b) { SetInt(T_BOOLEAN, b ? -1 : 0); }
  void SetNull() {
    Clear();
    t = T_NULL;
  }
  // Takes over a new string (reference count 1).
  void SetStr(Str* str) { Replace(T_STRING, reinterpret_cast<uintptr_t>(str)); }
  void SetStr(std::string_view text) { SetStr(NewStr(text)); }
  void SetArr(Arr* arr) { Replace(T_ARRAY, reinterpret_cast<uintptr_t>(arr)); }

  bool IsStr() const { return t == T_STRING; }
  bool IsNumber() const { return t >= T_BOOLEAN && t <= T_DATE; }
  std::string_view StrView() const { return s->view(); }

  static Value Int(int32_t v) {
    Value x;
    x.t = v >= -32768 && v <= 32767 ? T_INTEGER : T_LONG;
    x.i = v;
    return x;
  }
  static Value Long(int32_t v) {
    Value x;
    x.t = T_LONG;
    x.i = v;
    return x;
  }
  static Value Dbl(double v) {
    Value x;
    x.t = T_DOUBLE;
    x.d = v;
    return x;
  }
  static Value Bool(bool b) {
    Value x;
    x.t = T_BOOLEAN;
    x.i = b ? -1 : 0;
    return x;
  }
  static Value Null() {
    Value x;
    x.t = T_NULL;
    return x;
  }
  static Value Missing() {
    Value x;
    x.t = T_ERROR;
    x.i = static_cast<int32_t>(0x80020004u);  // "parameter not found"
    return x;
  }
  static Value String(std::string_view text) {
    Value x;
    x.t = T_STRING;
    x.s = NewStr(text);
    return x;
  }
  // Takes over a reference to an object (null: Nothing).
  static Value Object(Obj* obj) {
    Value x;
    x.t = T_OBJECT;
    x.o = obj;
    return x;
  }
  static Value Nothing() { return Object(nullptr); }

 private:
  // Takes the type and payload (its reference, if counted, already held), then lets go of the old value.
  void Replace(uint32_t type, uint64_t payload) {
    const uint32_t ot = t;
    const uint64_t ob = bits;
    t = type;
    fixedArr = 0;
    bits = payload;
    if (ot >= T_STRING) ReleasePayload(ot, ob);
  }
};

static_assert(sizeof(Value) == 16, "a Variant is 16 bytes");

// A new array with the given upper bounds (each >= -1), elements Empty. Throws beyond the size limit.
Arr* NewArr(const std::vector<int32_t>& ub);
// The array behind a variable, copied first when it is shared, so that it can be changed.
Arr* UniqueArr(Value& v);

}  // namespace qxscript
