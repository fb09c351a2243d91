// The script's Variant: 16 bytes, strings and arrays reference-counted (a session is used from one thread
// at a time, so the counts are plain integers). Arrays have value semantics: a shared array is copied
// before it is changed.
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
  // Both assignments read the source before the old value is released: the source may live inside it
  // (a = a(1)).
  Value& operator=(const Value& o) {
    const uint32_t ot = o.t;
    const uint64_t ob = o.bits;
    if (ot >= T_STRING) o.Retain();
    if (t >= T_STRING) Release();
    t = ot;
    fixedArr = 0;
    bits = ob;
    return *this;
  }
  Value& operator=(Value&& o) noexcept {
    if (this != &o) {
      const uint32_t ot = o.t;
      const uint64_t ob = o.bits;
      o.t = T_EMPTY;
      if (t >= T_STRING) Release();
      t = ot;
      fixedArr = 0;
      bits = ob;
    }
    return *this;
  }

  void Retain() const {
    if (t == T_STRING)
      ++s->rc;
    else
      ++a->rc;
  }
  void Release() {
    if (t == T_STRING) {
      if (--s->rc == 0) FreeStr(s);
    } else if (--a->rc == 0) {
      DestroyArr(a);
    }
  }

  void Clear() {
    if (t >= T_STRING) Release();
    t = T_EMPTY;
    fixedArr = 0;
  }
  void SetInt(uint32_t type, int32_t v) {
    if (t >= T_STRING) Release();
    t = type;
    fixedArr = 0;
    i = v;
  }
  void SetDouble(uint32_t type, double v) {
    if (t >= T_STRING) Release();
    t = type;
    fixedArr = 0;
    d = v;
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
  void SetStr(Str* str) {
    if (t >= T_STRING) Release();
    t = T_STRING;
    fixedArr = 0;
    s = str;
  }
  void SetStr(std::string_view text) { SetStr(NewStr(text)); }
  void SetArr(Arr* arr) {
    if (t >= T_STRING) Release();
    t = T_ARRAY;
    fixedArr = 0;
    a = arr;
  }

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
};

static_assert(sizeof(Value) == 16, "a Variant is 16 bytes");

// A new array with the given upper bounds (each >= -1), elements Empty. Throws beyond the size limit.
Arr* NewArr(const std::vector<int32_t>& ub);
// The array behind a variable, copied first when it is shared, so that it can be changed.
Arr* UniqueArr(Value& v);

}  // namespace qxscript
