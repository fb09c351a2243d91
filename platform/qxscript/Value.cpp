/*
 * Creates and frees the reference-counted payloads that script values share: strings, arrays and
 * objects. NewStr and NewArr check size limits and charge steps to the running session before
 * allocating. ReleaseShared drops one reference, destroying an array or handing an object on when
 * none is left. UniqueArr copies a shared array before it is written.
 */
#include "platform/qxscript/detail/Value.h"

#include "platform/qxscript/detail/Errors.h"

namespace qxscript {

Str* NewStr(std::string_view text, size_t capacity) {
  if (capacity < text.size()) capacity = text.size();
  if (capacity > kMaxStringLength) Fail(msg::kOutOfMemory);
  ChargeSteps(static_cast<int64_t>(capacity / 2));
  Str* s = static_cast<Str*>(std::malloc(sizeof(Str) + capacity));
  if (!s) FailFatal(msg::kOutOfMemory);
  s->rc = 1;
  s->len = static_cast<uint32_t>(text.size());
  s->cap = static_cast<uint32_t>(capacity);
  if (!text.empty()) std::memcpy(s->data, text.data(), text.size());
  s->data[text.size()] = '\0';
  return s;
}

void Value::ReleaseShared(uint32_t type, uint64_t payload) noexcept {
  if (type == T_ARRAY) {
    Arr* arr = reinterpret_cast<Arr*>(static_cast<uintptr_t>(payload));
    if (--arr->rc == 0) DestroyArr(arr);
  } else if (Obj* obj = reinterpret_cast<Obj*>(static_cast<uintptr_t>(payload)); obj && --obj->rc == 0) {
    ObjectUnreferenced(obj);
  }
}

void DestroyArr(Arr* a) {
  // Elements that are arrays are taken out first and freed in turn, so that deep nesting needs no stack.
  std::vector<Arr*> pending{a};
  while (!pending.empty()) {
    Arr* x = pending.back();
    pending.pop_back();
    for (Value& v : x->data) {
      if (v.t == T_ARRAY) {
        if (--v.a->rc == 0) pending.push_back(v.a);
        v.t = T_EMPTY;
      }
    }
    delete x;
  }
}

// The element count is the product of each bound plus one: bounds {2,3} give 3*4 = 12, a bound of
// -1 gives zero, and no bounds give no elements at all.
Arr* NewArr(const std::vector<int32_t>& ub) {
  size_t count = 1;
  for (int32_t b : ub) {
    if (b < -1) Fail(msg::kSubscript);
    count *= static_cast<size_t>(b) + 1;
    if (count > kMaxArrayElements) Fail(msg::kOutOfMemory);
  }
  ChargeSteps(static_cast<int64_t>(count) * 4);
  Arr* a = new Arr;
  a->ub = ub;
  a->data.resize(ub.empty() ? 0 : count);
  return a;
}

Arr* UniqueArr(Value& v) {
  Arr* a = v.a;
  // Copy on write: a shared array is copied at four steps per element, and this value drops its
  // reference to the old one.
  if (a->rc == 1) return a;
  ChargeSteps(static_cast<int64_t>(a->data.size()) * 4);
  Arr* copy = new Arr;
  copy->ub = a->ub;
  copy->data = a->data;
  --a->rc;
  v.a = copy;
  return copy;
}

}  // namespace qxscript
