// The interpreter: one loop over the register code of the running routines; calls between script routines
// push frames instead of recursing.
#include <algorithm>
#include <cmath>
#include <new>

#include "platform/qxscript/detail/Builtins.h"
#include "platform/qxscript/detail/Session.h"

namespace qxscript {

// ---- registers ----------------------------------------------------------------------------------------------

namespace {
// The register stack starts small (most scripts need a few dozen registers, and a session is made for every
// document) and grows by chunks of twice the previous size up to kChunkValues.
constexpr size_t kFirstChunkValues = 1 << 8;
constexpr size_t kChunkValues = 1 << 14;
thread_local Session* tl_running = nullptr;  // the session whose script runs on this thread

// Marks the session as running for ChargeSteps while a run lasts.
class RunningScope {
 public:
  // Keeps the session that was marked before and puts it back on exit, so a run started inside
  // another on the same thread leaves the outer one marked when it ends.
  explicit RunningScope(Session* s) : saved_(tl_running) { tl_running = s; }
  ~RunningScope() { tl_running = saved_; }

 private:
  Session* saved_;
};
}  // namespace

// Outside a run, or for zero or fewer steps, nothing is charged, so helpers such as NewStr and
// NewArr can charge without being handed the session.
void ChargeSteps(int64_t steps) {
  if (tl_running && steps > 0) tl_running->Charge(steps);
}

// Hands out n registers in stack order. The total over all chunks is capped with a fatal error,
// which HandleError never resumes. When the current chunk lacks room the next one becomes current,
// leaving the rest unused until Free steps back. New buffers double the previous chunk up to
// kChunkValues but are never smaller than n: 256 is followed by 512, and a request for 20000 gets
// 20000.
Value* ValueStack::Alloc(size_t n) {
  if (total_ + n > kMaxStackValues) FailFatal(msg::kRecursionTooDeep);
  if (chunks_.empty()) {
    chunks_.emplace_back();
    chunks_[0].data.reset(new Value[kFirstChunkValues]);
    chunks_[0].size = kFirstChunkValues;
  }
  Chunk* c = &chunks_[cur_];
  if (c->size - c->used < n) {
    ++cur_;
    if (cur_ == chunks_.size()) chunks_.emplace_back();
    c = &chunks_[cur_];
    if (c->size < n) {
      const size_t size = std::max(std::min(chunks_[cur_ - 1].size * 2, kChunkValues), n);
      c->data.reset(new Value[size]);
      c->size = size;
    }
  }
  Value* p = c->data.get() + c->used;
  c->used += n;
  total_ += n;
  return p;
}

// Frees the block handed out last: only the current chunk's count goes down, so blocks must be
// freed in reverse order. Values are cleared first so that what they hold loses its reference; an
// emptied chunk keeps its buffer, and the previous chunk becomes current.
void ValueStack::Free(Value* p, size_t n) {
  for (size_t k = 0; k < n; ++k)
    if (p[k].t != T_EMPTY) p[k].Clear();
  Chunk* c = &chunks_[cur_];
  c->used -= n;
  total_ -= n;
  if (c->used == 0 && cur_ > 0) --cur_;
}

// ---- helpers of the operations --------------------------------------------------------------------------------

namespace {

inline bool IsWhole(uint32_t t) { return t == T_INTEGER || t == T_LONG || t == T_BYTE; }

// The bits above kLocShift give the kind, those under kLocMask an index. A field packs the
// object's register in the index's upper 16 bits and the field number in the lower 16, so (3 <<
// 16) | 2 is field 2 of the object in R[3]. Any other kind is a global that must not be a routine
// and must be declared or a constant.
inline Value* Loc(int32_t loc, Value* R, Global* G) {
  const int32_t idx = loc & kLocMask;
  switch (loc >> kLocShift) {
    case LOC_LOCAL: return R + idx;
    case LOC_GLOBAL: return &G[idx].value;
    case LOC_REF: return R[idx].r;
    case LOC_FIELD: return &R[idx >> 16].o->fields[static_cast<size_t>(idx & 0xFFFF)];
    default: {
      Global& g = G[idx];
      if (g.fn) FailName(msg::kIllegalAssignment, g.name);
      if (!g.declared && !g.isConst) FailName(msg::kUndefinedVariable, g.name);
      return &g.value;
    }
  }
}

inline const Value& Deref(const Value& v) { return v.t == T_REF ? *v.r : v; }

// Subscripts must match the array's dimension count (none at all fails too) and lie within
// 0..bound. They combine with the first subscript varying fastest: with bounds {2,3}, subscripts
// (1,2) give 1 + 2*3 = 7.
size_t ElementOffset(const Arr* a, const Value* idx, int n) {
  if (n == 0 || a->ub.size() != static_cast<size_t>(n)) Fail(msg::kSubscript);
  size_t off = 0, stride = 1;
  for (int d = 0; d < n; ++d) {
    const int32_t i = ToLong(Deref(idx[d]));
    if (i < 0 || i > a->ub[d]) Fail(msg::kSubscript);
    off += static_cast<size_t>(i) * stride;
    stride *= static_cast<size_t>(a->ub[d]) + 1;
  }
  return off;
}

Value GetElement(const Value& arr, const Value* idx, int n) {
  if (arr.t != T_ARRAY) Fail(msg::kTypeMismatch);
  return arr.a->data[ElementOffset(arr.a, idx, n)];
}

// The offset is checked before UniqueArr, so a bad subscript fails without copying a shared array;
// the copy keeps the write from showing through other values sharing the array.
void SetElement(Value& arr, const Value* idx, int n, const Value& v) {
  if (arr.t != T_ARRAY) Fail(msg::kTypeMismatch);
  const size_t off = ElementOffset(arr.a, idx, n);
  Arr* a = UniqueArr(arr);
  a->data[off] = v;
}

void ForNormalize(Value& v) {
  switch (v.t) {
    case T_BYTE:
    case T_INTEGER:
    case T_LONG:
    case T_SINGLE:
    case T_DOUBLE:
    case T_CURRENCY:
    case T_DATE: return;
    case T_EMPTY: return v.SetInt(T_INTEGER, 0);
    case T_BOOLEAN: return v.SetInt(T_INTEGER, v.i);
    default: {
      const double d = ToDouble(v);
      v.SetDouble(d);
    }
  }
}

// The step's sign picks the direction, with a zero step counting as upward. Whole types compare
// their integers directly, others as doubles: counter 0, limit 1 and step -1 test 0 >= 1, which is
// false.
bool ForInRange(const Value& c, const Value& lim, const Value& step) {
  if (IsWhole(c.t) && IsWhole(lim.t) && IsWhole(step.t)) return step.i >= 0 ? c.i <= lim.i : c.i >= lim.i;
  const double cv = ToDouble(c), lv = ToDouble(lim);
  return ToDouble(step) >= 0 ? cv <= lv : cv >= lv;
}

// Two Integers sum in 32 bits and widen to Long past the Integer range, so 32767 + 1 gives Long
// 32768. A Long sums in 64 bits and becomes a Double past the Long range. Two Doubles fail on an
// infinite sum, and any other mix goes through BinaryOp.
inline void ForStep(Value& c, const Value& step) {
  if (c.t == T_INTEGER && step.t == T_INTEGER) {
    const int32_t r = c.i + step.i;
    if (r < -32768 || r > 32767) c.t = T_LONG;
    c.i = r;
    return;
  }
  if (c.t == T_LONG && IsWhole(step.t)) {
    const int64_t r = static_cast<int64_t>(c.i) + step.i;
    if (r >= INT32_MIN && r <= INT32_MAX)
      c.i = static_cast<int32_t>(r);
    else
      c.SetDouble(static_cast<double>(r));
    return;
  }
  if (c.t == T_DOUBLE && step.t == T_DOUBLE) {
    const double r = c.d + step.d;
    if (!std::isfinite(r)) Fail(msg::kOverflow);
    c.d = r;
    return;
  }
  BinaryOp(B_ADD, c, step, c);
}

Arr* ArrayWithBounds(Session& s, const Value* bounds, int n) {
  std::vector<int32_t> ub(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    ub[k] = ToLong(bounds[k]);
    if (ub[k] < -1) Fail(msg::kSubscript);
  }
  (void)s;
  return NewArr(ub);
}

// An array marked fixed by OP_DIMARR refuses ReDim. With Preserve, an array that has dimensions
// must keep their number and every bound but the last; otherwise the new array is destroyed before
// the error leaves. Any other case simply replaces the value with the new array.
void ReDim(Session& s, Value& v, const Value* bounds, int n, bool preserve) {
  if (v.t == T_ARRAY && v.fixedArr) Fail(msg::kArrayFixed);
  Arr* fresh = ArrayWithBounds(s, bounds, n);
  if (preserve && v.t == T_ARRAY && !v.a->ub.empty()) {
    const Arr* old = v.a;
    bool same = old->ub.size() == fresh->ub.size();
    for (size_t d = 0; same && d + 1 < fresh->ub.size(); ++d) same = old->ub[d] == fresh->ub[d];
    if (!same) {
      DestroyArr(fresh);
      Fail(msg::kSubscript);
    }
    // Only the last dimension changes: the elements that stay keep their offsets.
    const size_t keep = std::min(old->data.size(), fresh->data.size());
    // Bounds {1,2} to {1,4}: keep = min(6, 10) = 6, and element (1,2) sits at 1 + 2*2 = 5 in both.
    for (size_t k = 0; k < keep; ++k) fresh->data[k] = old->data[k];
  }
  v.SetArr(fresh);
}

// ---- objects in operations ----------------------------------------------------------------------------------

// An operand that is an object stands for its default value; a temporary takes that in place, so that it no
// longer holds the object.
const Value& OperandValue(Session& s, const Value& v, bool temporary, Value& copy) {
  if (v.t != T_OBJECT) return v;
  if (temporary) {
    Value& t = const_cast<Value&>(v);
    s.ObjectValue(t);
    return t;
  }
  copy = v;
  s.ObjectValue(copy);
  return copy;
}

inline bool AnyObject(const Value& b, const Value& c) { return b.t == T_OBJECT || c.t == T_OBJECT; }

// A binary operator (x&16 / x&32: its operands b / c are temporaries) or Not and the sign with an object.
[[gnu::noinline]] void ObjectOperator(Session& s, const Instr& in, Value* R, const Value* K) {
  // In x, bits 1 and 2 take b and c from the constants, bits 16 and 32 mark them as temporaries,
  // and bits 2 and 3 carry the comparison mode for BinaryOp. Not and the sign use b only; c is
  // converted after b.
  Value cb, cc;
  const Value& b = OperandValue(s, in.x & 1 ? K[in.b] : R[in.b], (in.x & 16) != 0, cb);
  if (in.op == OP_NEG) return Negate(b, R[in.a]);
  if (in.op == OP_NOT) return LogicalNot(b, R[in.a]);
  const Value& c = OperandValue(s, in.x & 2 ? K[in.c] : R[in.c], (in.x & 32) != 0, cc);
  const BinOp op = static_cast<BinOp>(in.op - OP_BINARY);
  if (op == B_CAT) return Concat(b, c, R[in.a]);
  BinaryOp(op, b, c, R[in.a], (in.x >> 2) & 3);
}

inline bool Condition(Session& s, const Value& v) {
  if (v.t != T_OBJECT) return ConditionValue(v);
  Value copy = v;
  s.ObjectValue(copy);
  return ConditionValue(copy);
}

// The object's text of an operation on a member ("" without one).
std::string_view ObjectText(const Instr& in, const Value* K) {
  return in.pad == 0xFFFF ? std::string_view() : K[in.pad].StrView();
}

// "message: 'object'" where the object's text is known.
[[noreturn]] void FailOnObject(const char* message, const Instr& in, const Value* K) {
  const std::string_view text = ObjectText(in, K);
  if (text.empty()) Fail(message);
  FailName(message, text);
}

// The object has no (Public) member of that name, or not the procedure asked for: "...: 'o.name'".
[[noreturn]] void FailMember(const Session& s, const Instr& in, const Value* K) {
  std::string name(ObjectText(in, K));
  if (!name.empty()) name += '.';
  name += s.MemberName(in.a);
  FailName(msg::kNoSuchMember, name);
}

// The member of obj that o.name(...) names, for the code of its class (own) or any other; fails with the
// errors of an object that is none, is Nothing or has no such (Public) member.
const ClassMember& MemberOf(const Session& s, const Value& obj, int32_t id, bool own, const Instr& in,
                            const Value* K) {
  // Checks run in order: not an object, then Nothing, then no such member or one the caller may
  // not see. Code of the object's own class sees every member. Other code sees Public fields,
  // methods that are not Private, and properties with at least one accessor that is not Private.
  if (obj.t != T_OBJECT) FailOnObject(msg::kObjectRequired, in, K);
  if (!obj.o) FailOnObject(msg::kObjectNotSet, in, K);
  const ClassMember* m = obj.o->cls->Find(id);
  bool visible = m != nullptr;
  if (m && !own) {
    switch (m->kind) {
      case ClassMember::FIELD: visible = obj.o->cls->fields[static_cast<size_t>(m->field)].isPublic; break;
      case ClassMember::METHOD: visible = !m->method->isPrivate; break;
      case ClassMember::PROPERTY:
        visible = (m->get && !m->get->isPrivate) || (m->let && !m->let->isPrivate) || (m->set && !m->set->isPrivate);
        break;
    }
  }
  if (!visible) FailMember(s, in, K);
  return *m;
}

// The property procedure or method that o.name(...) calls; fails when the member has none or keeps it
// Private.
Function* Accessor(const Session& s, Function* f, bool own, const Instr& in, const Value* K) {
  if (!f || (f->isPrivate && !own)) FailMember(s, in, K);
  return f;
}

// The element of an array, or an object's default member with arguments: v(args).
void ApplyArgs(Session& s, const Value& v, Value* args, int n, Value& out) {
  // The object is copied, and an element is read into e, before out is written, so writing out
  // cannot disturb v before it has been used.
  if (v.t == T_OBJECT) {
    const Value obj = v;
    s.CallDefault(obj, args, n, out);
    return;
  }
  Value e = GetElement(v, args, n);
  out = std::move(e);
}

// A fixed array keeps its bounds and has every element cleared after being made unshared; a
// dynamic one is replaced by a new array with no dimensions.
void Erase(Value& v) {
  if (v.t != T_ARRAY) Fail(msg::kTypeMismatch);
  if (v.fixedArr) {
    Arr* a = UniqueArr(v);
    for (Value& e : a->data) e.Clear();
  } else {
    const uint32_t fixed = v.fixedArr;
    v.SetArr(NewArr({}));
    v.fixedArr = fixed;
  }
}

}  // namespace

// ---- operations on objects ------------------------------------------------------------------------------------

Value* Session::EnterMethod(Function* f, Value* args, int nargs, const Value& me, int32_t retReg, const Instr* pc) {
  // Sets up a frame for a routine of an object's class, with the object in meReg. The depth and
  // register caps fail fatally, and entry costs one step per instruction. Register 0 takes the
  // result and 1..nargs the parameters. A ByRef parameter points at the caller's slot, or at what
  // that slot already refers to, so references never chain; a ByVal one copies through a reference
  // or takes a temporary over by move.
  if (frames_.size() >= kMaxCallDepth) FailFatal(msg::kRecursionTooDeep);
  Charge(static_cast<int64_t>(f->code.size()));
  Value* nr = stack_.Alloc(static_cast<size_t>(f->nregs));
  for (int i = 0; i < nargs; ++i) {
    Value& a = args[i];
    if (f->byRef[i]) {
      nr[1 + i].t = T_REF;
      nr[1 + i].r = a.t == T_REF ? a.r : &a;
    } else if (a.t == T_REF) {
      nr[1 + i] = *a.r;
    } else {
      nr[1 + i] = std::move(a);
    }
  }
  nr[f->meReg] = me;
  frames_.back().pc = pc;
  frames_.push_back(Frame{f, nr, nullptr, retReg, false});
  return nr;
}

// Returns the routine it entered, whose frame is now on top, or nullptr when the work was done in
// place; the loop switches frames only in the first case. New leaves the object in R[a] and enters
// the class's init routine, if there is one, with that routine's result going to R[c] so the
// object is not overwritten.
Function* Session::ObjectOp(const Instr& in, Value* R, const Value* K, const Instr* pc) {
  if (in.op == OP_NEW) {
    const Global& g = globals[static_cast<size_t>(in.b)];
    if (!g.cls) FailName(msg::kClassNotDefined, g.name);
    R[in.a] = NewObject(g.cls);
    Function* init = g.cls->init;
    if (init) EnterMethod(init, nullptr, 0, R[in.a], in.c, pc);
    return init;
  }
  const bool isSet = in.op == OP_SETMEMBER && (in.x & 1);
  const bool own = in.op == OP_SETMEMBER ? (in.x & 2) != 0 : (in.x & 1) != 0;
  const Value& obj = R[in.b];
  const ClassMember& m = MemberOf(*this, obj, in.a, own, in, K);
  Value* args = R + in.b + 1;
  if (in.op == OP_MEMBER) {
    if (m.kind == ClassMember::FIELD) {
      lastCalled_ = nullptr;
      // The field is copied out before R[b] is written, because R[b] holds the object: overwriting
      // it could free the object, and the field with it.
      const Value field = obj.o->fields[static_cast<size_t>(m.field)];
      if (in.c == 0)
        R[in.b] = field;
      else
        ApplyArgs(*this, field, args, in.c, R[in.b]);
      return nullptr;
    }
    Function* f = Accessor(*this, m.kind == ClassMember::METHOD ? m.method : m.get, own, in, K);
    if (in.c != f->nparams) FailName(msg::kWrongArguments, f->name);
    EnterMethod(f, args, in.c, obj, in.b, pc);  // its value replaces the object in R[b]
    return f;
  }
  Value& value = args[in.c];
  if (isSet && value.t != T_OBJECT) Fail(msg::kObjectRequired);
  switch (m.kind) {
    case ClassMember::FIELD: {
      // With no arguments the value is moved into the field. With arguments, an object field takes
      // them on its default property through a copy of the field, and any other field has one
      // element set as an array.
      Value& field = obj.o->fields[static_cast<size_t>(m.field)];
      if (in.c == 0)
        field = std::move(value);
      else if (field.t == T_OBJECT)
        LetDefault(Value(field), args, in.c, value);
      else
        SetElement(field, args, in.c, value);
      R[in.b].Clear();  // the statement lets go of the object
      return nullptr;
    }
    case ClassMember::METHOD: FailName(msg::kWrongArguments, MemberName(in.a));
    case ClassMember::PROPERTY: break;
  }
  // Property Let or Set receives the arguments and then the value as its last parameter, so it
  // must declare c + 1 of them: o.p(1, 2) = v needs three.
  Function* f = Accessor(*this, isSet ? m.set : m.let, own, in, K);
  if (in.c + 1 != f->nparams) FailName(msg::kWrongArguments, f->name);
  EnterMethod(f, args, in.c + 1, obj, in.b, pc);
  return f;
}

// ---- the loop -------------------------------------------------------------------------------------------------

bool Session::HandleError(ScriptError& e, Function*& fn, Value*& R, const Instr*& pc, size_t entryDepth) {
  // Fatal errors are never resumed. Otherwise the innermost frame of this run with Resume Next set
  // takes the error; frames below entryDepth belong to an outer run and are not searched. When no
  // frame is found, k ends at entryDepth - 1, wrapping to the largest size_t when entryDepth is 0,
  // and the test below returns false.
  if (e.fatal) return false;
  size_t k = frames_.size();
  while (k-- > entryDepth)
    if (frames_[k].resumeNext) break;
  if (k + 1 == entryDepth || k >= frames_.size() || !frames_[k].resumeNext) return false;
  // pc has already moved past the faulting instruction, so the fault is pc - 1 in the innermost
  // frame; in a caller it is the call whose resume point was saved.
  const Instr* fault = (k + 1 == frames_.size() ? pc : frames_[k].pc) - 1;
  while (frames_.size() > k + 1) {
    stack_.Free(frames_.back().R, static_cast<size_t>(frames_.back().fn->nregs));
    frames_.pop_back();
  }
  fn = frames_[k].fn;
  R = frames_[k].R;
  const uint32_t at = static_cast<uint32_t>(fault - fn->code.data());
  // Execution goes on at the first statement start after the fault: with stmtStarts {0, 4, 9}, a
  // fault at 5 resumes at 9, and a fault in the last statement resumes at the routine's last
  // instruction.
  const auto next = std::upper_bound(fn->stmtStarts.begin(), fn->stmtStarts.end(), at);
  const uint32_t target = next == fn->stmtStarts.end() ? static_cast<uint32_t>(fn->code.size() - 1) : *next;
  pc = fn->code.data() + target;
  errNumber = e.number ? e.number : ErrorNumberOf(e.message);
  errDescription = e.message;
  errSource = e.source.empty() ? "VBScript" : e.source;
  errHelpFile = e.helpFile;
  errHelpContext = e.helpContext;
  return true;
}

// entryDepth marks where this run's frames start, so a run nested in another unwinds and returns
// only its own frames. ByRef parameters point straight into args, so args must outlive the run;
// the others are copied, leaving the caller's values in place. The entry frame's retReg of -1 is
// never used, because returning from that frame ends the run.
void Session::Run(Function* entry, Value* args, int nargs, Value& result) {
  const RunningScope running(this);
  const size_t entryDepth = frames_.size();
  Charge(static_cast<int64_t>(entry->code.size()));
  Value* R = stack_.Alloc(static_cast<size_t>(entry->nregs));
  for (int i = 0; i < nargs; ++i) {
    if (entry->byRef[i]) {
      R[1 + i].t = T_REF;
      R[1 + i].r = &args[i];
    } else {
      R[1 + i] = args[i];
    }
  }
  frames_.push_back(Frame{entry, R, nullptr, -1, false});
  Function* fn = entry;
  const Instr* pc = entry->code.data();
  Global* const G = globals.data();

  for (;;) {
    try {
      const Value* K = fn->consts.data();
      const Instr* code = fn->code.data();
      for (;;) {
        const Instr& in = *pc++;
        switch (in.op) {
          case OP_MOVE: R[in.a] = R[in.b]; break;
          case OP_LOADK: R[in.a] = K[in.b]; break;
          case OP_LOADG: R[in.a] = G[in.b].value; break;
          case OP_STOREG: {
            Global& g = G[in.a];
            if (g.fn || g.isConst) FailName(msg::kIllegalAssignment, g.name);
            if ((in.x & 1) && !g.declared) FailName(msg::kUndefinedVariable, g.name);
            g.value = R[in.b];
            break;
          }
          case OP_GETREF: R[in.a] = *R[in.b].r; break;
          case OP_SETREF: *R[in.a].r = R[in.b]; break;
          case OP_MKREF: {
            Value* target = Loc(in.b, R, G);
            Value& d = R[in.a];
            d.Clear();
            d.t = T_REF;
            d.r = target;
            break;
          }

#define OPB (in.x & 1 ? K[in.b] : R[in.b])
#define OPC (in.x & 2 ? K[in.c] : R[in.c])
          case BinCode(B_ADD): {
            const Value& b = OPB;
            const Value& c = OPC;
            Value& d = R[in.a];
            // Fast paths for the commonest types. Two Integers cannot overflow 32 bits, and their
            // sum widens to Long outside -32768..32767: 30000 + 30000 gives Long 60000.
            if (b.t == T_DOUBLE && c.t == T_DOUBLE) {
              const double r = b.d + c.d;
              if (!std::isfinite(r)) Fail(msg::kOverflow);
              d.SetDouble(r);
            } else if (b.t == T_INTEGER && c.t == T_INTEGER) {
              const int32_t r = b.i + c.i;
              d.SetInt(r >= -32768 && r <= 32767 ? T_INTEGER : T_LONG, r);
            } else if (AnyObject(b, c)) {
              ObjectOperator(*this, in, R, K);
            } else {
              BinaryOp(B_ADD, b, c, d);
            }
            break;
          }
          case BinCode(B_SUB): {
            const Value& b = OPB;
            const Value& c = OPC;
            Value& d = R[in.a];
            if (b.t == T_DOUBLE && c.t == T_DOUBLE) {
              const double r = b.d - c.d;
              if (!std::isfinite(r)) Fail(msg::kOverflow);
              d.SetDouble(r);
            } else if (AnyObject(b, c)) {
              ObjectOperator(*this, in, R, K);
            } else {
              BinaryOp(B_SUB, b, c, d);
            }
            break;
          }
          case BinCode(B_MUL): {
            const Value& b = OPB;
            const Value& c = OPC;
            Value& d = R[in.a];
            // Fast path when one side is a Double and the other a Double or a whole number, which
            // is read from its integer: Integer 3 times Double 2.5 gives Double 7.5. Two whole
            // numbers go to BinaryOp.
            if ((b.t == T_DOUBLE || IsWhole(b.t)) && (c.t == T_DOUBLE || IsWhole(c.t)) &&
                (b.t == T_DOUBLE || c.t == T_DOUBLE)) {
              const double r = (b.t == T_DOUBLE ? b.d : b.i) * (c.t == T_DOUBLE ? c.d : c.i);
              if (!std::isfinite(r)) Fail(msg::kOverflow);
              d.SetDouble(r);
            } else if (AnyObject(b, c)) {
              ObjectOperator(*this, in, R, K);
            } else {
              BinaryOp(B_MUL, b, c, d);
            }
            break;
          }
          case BinCode(B_DIV):
          case BinCode(B_IDIV):
          case BinCode(B_MOD):
          case BinCode(B_POW):
          case BinCode(B_AND):
          case BinCode(B_OR):
          case BinCode(B_XOR):
          case BinCode(B_EQV):
          case BinCode(B_IMP):
            if (AnyObject(OPB, OPC))
              ObjectOperator(*this, in, R, K);
            else
              BinaryOp(static_cast<BinOp>(in.op - OP_BINARY), OPB, OPC, R[in.a]);
            break;
          case BinCode(B_CAT):
            if (AnyObject(OPB, OPC))
              ObjectOperator(*this, in, R, K);
            else
              Concat(OPB, OPC, R[in.a]);
            break;
          case BinCode(B_EQ):
          case BinCode(B_NE):
          case BinCode(B_LT):
          case BinCode(B_GT):
          case BinCode(B_LE):
          case BinCode(B_GE): {
            const Value& b = OPB;
            const Value& c = OPC;
            // Whole types keep their number in i, so these compare across Byte, Integer and Long
            // directly: Byte 5 = Long 5 is True. The comparison mode in x only reaches BinaryOp.
            if (IsWhole(b.t) && IsWhole(c.t)) {
              bool r;
              switch (in.op - OP_BINARY) {
                case B_EQ: r = b.i == c.i; break;
                case B_NE: r = b.i != c.i; break;
                case B_LT: r = b.i < c.i; break;
                case B_GT: r = b.i > c.i; break;
                case B_LE: r = b.i <= c.i; break;
                default: r = b.i >= c.i; break;
              }
              R[in.a].SetBool(r);
            } else if (AnyObject(b, c)) {
              ObjectOperator(*this, in, R, K);
            } else {
              BinaryOp(static_cast<BinOp>(in.op - OP_BINARY), b, c, R[in.a], (in.x >> 2) & 3);
            }
            break;
          }
          case OP_NEG:
          case OP_NOT: {
            const Value& b = in.x & 1 ? K[in.b] : R[in.b];
            if (b.t == T_OBJECT)
              ObjectOperator(*this, in, R, K);
            else if (in.op == OP_NEG)
              Negate(b, R[in.a]);
            else
              LogicalNot(b, R[in.a]);
            break;
          }
#undef OPB
#undef OPC

          case OP_JMP: pc = code + in.a; break;
          case OP_JMPF: {
            const Value& v = R[in.b];
            if (v.t == T_BOOLEAN ? v.i == 0 : !Condition(*this, v)) pc = code + in.a;
            break;
          }
          case OP_JMPT: {
            const Value& v = R[in.b];
            if (v.t == T_BOOLEAN ? v.i != 0 : Condition(*this, v)) pc = code + in.a;
            break;
          }
          case OP_LOOP: {
            const Instr* target = code + in.a;
            // A backward jump charges the distance jumped, so each round of a loop costs the
            // length of its body in steps.
            Charge(pc - target);
            pc = target;
            break;
          }
          case OP_LOOPT:
          case OP_LOOPF: {
            const Value& v = R[in.b];
            const bool cond = v.t == T_BOOLEAN ? v.i != 0 : Condition(*this, v);
            if (cond == (in.op == OP_LOOPT)) {
              const Instr* target = code + in.a;
              Charge(pc - target);
              pc = target;
            }
            break;
          }
          case OP_FORPREP: {
            Value& c = R[in.a];
            // Counter R[a], limit R[b] and step R[b+1] first give up objects for their default
            // values, then get numeric types. When the range is already empty, as in 5 To 1 with
            // step 1, the jump to c skips the body.
            for (Value* v : {&c, &R[in.b], &R[in.b + 1]})
              if (v->t == T_OBJECT) ObjectValue(*v);
            ForNormalize(c);
            ForNormalize(R[in.b]);
            ForNormalize(R[in.b + 1]);
            if (!ForInRange(c, R[in.b], R[in.b + 1])) pc = code + in.c;
            break;
          }
          case OP_FORLOOP: {
            Value& c = R[in.a];
            const Value& lim = R[in.b];
            const Value& step = R[in.b + 1];
            const Instr* body = code + in.c;
            Charge(pc - body);
            // Fast path for an Integer or Long counter and step with a whole limit. The sum is
            // taken in 64 bits; while it fits a Long, an Integer counter turns Long if the step is
            // Long or the sum leaves the Integer range, so 32767 + 1 gives Long 32768. A sum past
            // the Long range falls through to ForStep, which makes it a Double.
            if ((c.t == T_INTEGER || c.t == T_LONG) && (step.t == T_INTEGER || step.t == T_LONG) &&
                IsWhole(lim.t)) {
              const int64_t r = static_cast<int64_t>(c.i) + step.i;
              if (r >= INT32_MIN && r <= INT32_MAX) {
                if (c.t == T_INTEGER && (step.t == T_LONG || r < -32768 || r > 32767)) c.t = T_LONG;
                c.i = static_cast<int32_t>(r);
                if (step.i >= 0 ? r <= lim.i : r >= lim.i) pc = body;
                break;
              }
            }
            ForStep(c, step);
            if (ForInRange(c, lim, step)) pc = body;
            break;
          }
          case OP_FORPREPX: {
            Value& c = *Loc(in.a, R, G);
            // As in OP_FORPREP, but the counter is the variable at location a. Its start value in
            // R[b+2] is copied into it after start, limit and step have given up objects.
            for (Value* v : {&R[in.b + 2], &R[in.b], &R[in.b + 1]})
              if (v->t == T_OBJECT) ObjectValue(*v);
            c = R[in.b + 2];
            ForNormalize(c);
            ForNormalize(R[in.b]);
            ForNormalize(R[in.b + 1]);
            if (!ForInRange(c, R[in.b], R[in.b + 1])) pc = code + in.c;
            break;
          }
          case OP_FORLOOPX: {
            const Instr* body = code + in.c;
            Charge(pc - body);
            Value& c = *Loc(in.a, R, G);
            ForStep(c, R[in.b + 1]);
            if (ForInRange(c, R[in.b], R[in.b + 1])) pc = body;
            break;
          }
          case OP_FEPREP: {
            const Value& coll = R[in.a];
            // Only arrays can be walked. The position in R[a+1] starts at Long 0, and an empty
            // array skips the body.
            if (coll.t != T_ARRAY) Fail(msg::kNotCollection);
            R[in.a + 1].SetInt(T_LONG, 0);
            if (coll.a->data.empty()) pc = code + in.c;
            break;
          }
          case OP_FENEXT: {
            if (R[in.a].t != T_ARRAY) {  // the loop's start failed (On Error Resume Next)
              pc = code + in.c;
              break;
            }
            const Arr* a = R[in.a].a;
            Value& pos = R[in.a + 1];
            if (static_cast<size_t>(pos.i) >= a->data.size()) {
              pc = code + in.c;
              break;
            }
            Value element = a->data[static_cast<size_t>(pos.i)];
            ++pos.i;
            *Loc(in.b, R, G) = std::move(element);
            break;
          }

          // A global that is not a routine is used as a variable. With no arguments its value is
          // read, and bit 1 of x demands that it be declared. With arguments, an array gives an
          // element and an object its default member; anything else fails. Clearing lastCalled_
          // makes the OP_JNBYREF checks after this call skip every write-back.
          case OP_CALL: {
            Global& g = G[in.a];
            Function* f = g.fn;
            Value* args = R + in.b + 1;
            if (!f) {
              lastCalled_ = nullptr;
              if (in.c == 0) {
                if ((in.x & 1) && !g.declared && !g.isConst) FailName(msg::kUndefinedVariable, g.name);
                R[in.b] = g.value;
              } else if (g.value.t == T_ARRAY || g.value.t == T_OBJECT) {
                ApplyArgs(*this, g.value, args, in.c, R[in.b]);
              } else if (!g.declared && !g.isConst) {
                FailName(msg::kUnknownRoutine, g.name);
              } else {
                Fail(msg::kTypeMismatch);
              }
              break;
            }
            if (in.c != f->nparams) FailName(msg::kWrongArguments, f->name);
            if (frames_.size() >= kMaxCallDepth) FailFatal(msg::kRecursionTooDeep);
            Charge(static_cast<int64_t>(f->code.size()));
            Value* nr = stack_.Alloc(static_cast<size_t>(f->nregs));
            for (int i = 0; i < f->nparams; ++i) {
              Value& a = args[i];
              if (f->byRef[i]) {
                nr[1 + i].t = T_REF;
                nr[1 + i].r = a.t == T_REF ? a.r : &a;
              } else if (a.t == T_REF) {
                nr[1 + i] = *a.r;
              } else {
                nr[1 + i] = std::move(a);  // the argument's temporary hands it over
              }
            }
            frames_.back().pc = pc;
            frames_.push_back(Frame{f, nr, nullptr, in.b, false});
            fn = f;
            R = nr;
            K = f->consts.data();
            code = f->code.data();
            pc = code;
            break;
          }
          case OP_CALLB: {
            const Builtin& b = BuiltinAt(in.a);
            if (in.c < b.minArgs || (b.maxArgs >= 0 && in.c > b.maxArgs)) FailName(msg::kWrongArguments, b.name);
            Value* args = R + in.b + 1;
            bool objects = false;
            for (int k = 0; k < in.c; ++k) objects |= args[k].t == T_OBJECT;
            // An object argument gives its default value (in its temporary), but to the few that take objects.
            const bool takesObjects = objects && BuiltinTakesObjects(in.a);
            if (objects && !takesObjects) {
              for (int k = 0; k < in.c; ++k)
                if (args[k].t == T_OBJECT) ObjectValue(args[k]);
            }
            Value out;
            b.fn(*this, args, in.c, out);
            R[in.b] = std::move(out);
            // Builtins that took objects leave them in their argument temporaries, which are
            // cleared afterwards so they stop holding the objects.
            if (takesObjects) {
              for (int k = 0; k < in.c; ++k)
                if (args[k].t == T_OBJECT) args[k].Clear();
            }
            break;
          }
          case OP_RET: {
            // The result is taken from register 0 before Free clears the registers. lastCalled_
            // records the routine, so the OP_JNBYREF checks that follow know its ByRef parameters.
            Value res = std::move(R[0]);
            stack_.Free(R, static_cast<size_t>(fn->nregs));
            lastCalled_ = fn;
            const int32_t retReg = frames_.back().retReg;
            frames_.pop_back();
            if (frames_.size() == entryDepth) {
              if (terminateFatal_) {  // a Class_Terminate ran out of steps: the run stops
                ScriptError e = *terminateFatal_;
                terminateFatal_.reset();
                throw e;
              }
              result = std::move(res);
              return;
            }
            Frame& caller = frames_.back();
            fn = caller.fn;
            R = caller.R;
            K = fn->consts.data();
            code = fn->code.data();
            pc = caller.pc;
            R[retReg] = std::move(res);
            break;
          }
          case OP_INDEX: {
            const Value& v = *Loc(in.b, R, G);
            if (v.t == T_OBJECT) {
              ApplyArgs(*this, v, R + in.c, in.x, R[in.a]);
              break;
            }
            Value e = GetElement(v, R + in.c, in.x);
            R[in.a] = std::move(e);
            break;
          }
          case OP_INDEXV: {
            if (R[in.a].t == T_OBJECT) {
              const Value obj = std::move(R[in.a]);
              ApplyArgs(*this, obj, R + in.b, in.c, R[in.a]);
              break;
            }
            Value e = GetElement(R[in.a], R + in.b, in.c);
            R[in.a] = std::move(e);
            break;
          }
          case OP_SETINDEX: {
            // x&0x40: a ByRef argument's write-back, which an object's default property does not take.
            Value& v = *Loc(in.a, R, G);
            if (v.t == T_OBJECT) {
              if (!(in.x & 0x40)) {
                const Value obj = v;
                // The value is dereferenced, so a ByRef register stores what it refers to; the
                // subscript count sits in the low six bits of x.
                LetDefault(obj, R + in.b, in.x & 0x3F, Deref(R[in.c]));
              }
              break;
            }
            SetElement(v, R + in.b, in.x & 0x3F, Deref(R[in.c]));
            break;
          }
          case OP_JNBYREF:
            // Jumps past the write-back of argument b unless the routine just returned from took
            // that parameter ByRef; with no routine recorded, the write-back is always skipped.
            if (!lastCalled_ || in.b >= lastCalled_->nparams || !lastCalled_->byRef[in.b])
              pc = code + in.a;
            break;
          case OP_DIMARR: {
            Value& v = *Loc(in.a, R, G);
            v.SetArr(ArrayWithBounds(*this, R + in.b, in.x));
            v.fixedArr = in.x > 0 ? 1 : 0;
            break;
          }
          case OP_REDIM: ReDim(*this, *Loc(in.a, R, G), R + in.b, in.x & 0x7F, (in.x & 0x80) != 0); break;
          case OP_ERASE: Erase(*Loc(in.a, R, G)); break;
          case OP_ONERROR:
            // The setting belongs to the current frame only, so HandleError finds it routine by
            // routine; Err is cleared either way.
            frames_.back().resumeNext = in.x != 0;
            ClearErr();
            break;
          case OP_FAIL: Fail(K[in.a].StrView());

          case OP_TAKE:
            if (in.a != in.b) R[in.a] = std::move(R[in.b]);
            break;
          case OP_LET: {
            Value& src = R[in.b];
            if (src.t != T_OBJECT) {
              R[in.a] = src;
              break;
            }
            Value v = src;
            // Bit 1 of x marks the source as a temporary, which is cleared; the copy v keeps the
            // object alive until its default value is taken.
            if (in.x & 1) src.Clear();
            ObjectValue(v);
            R[in.a] = std::move(v);
            break;
          }
          case OP_LOADGV:
            R[in.a] = G[in.b].value;
            if (R[in.a].t == T_OBJECT) ObjectValue(R[in.a]);
            break;
          case OP_GETREFV:
            R[in.a] = *R[in.b].r;
            if (R[in.a].t == T_OBJECT) ObjectValue(R[in.a]);
            break;
          case OP_LOAD:
            R[in.a] = *Loc(in.b, R, G);
            if ((in.x & 1) && R[in.a].t == T_OBJECT) ObjectValue(R[in.a]);
            break;
          case OP_STORE: *Loc(in.a, R, G) = R[in.b]; break;
          case OP_SETOBJ: {
            Value& src = R[in.b];
            if (src.t != T_OBJECT) Fail(msg::kObjectRequired);
            Value* dst = Loc(in.a, R, G);
            if (in.x & 1)
              *dst = std::move(src);
            else
              *dst = src;
            break;
          }
          case OP_OBJCHECK:
            if (R[in.a].t != T_OBJECT) Fail(msg::kObjectRequired);
            break;
          case OP_IS: {
            if (R[in.b].t != T_OBJECT || R[in.c].t != T_OBJECT) Fail(msg::kObjectRequired);
            // Identity is compared by object pointer, so two Nothing values are equal. Operands
            // that x marks as temporaries are cleared, so they drop their references.
            const bool same = R[in.b].o == R[in.c].o;
            if (in.x & 1) R[in.b].Clear();
            if (in.x & 2) R[in.c].Clear();
            R[in.a].SetBool(same);
            break;
          }
          case OP_NEW:
          case OP_MEMBER:
          case OP_SETMEMBER: {
            Function* f = ObjectOp(in, R, K, pc);
            if (f) {  // entered a routine of the object's class
              fn = f;
              R = frames_.back().R;
              K = f->consts.data();
              code = f->code.data();
              pc = code;
            }
            break;
          }
          default: Fail(msg::kSyntax);
        }
      }
    } catch (ScriptError& e) {
      if (e.line == 0 && pc > fn->code.data()) {
        const size_t at = static_cast<size_t>(pc - 1 - fn->code.data());
        fn->PositionOf(at, e.line, e.column);
      }
      // When a frame resumes, the outer loop carries on with the fn, R and pc that HandleError
      // chose. Otherwise only this run's frames are freed, and the error goes on to the caller.
      if (HandleError(e, fn, R, pc, entryDepth)) continue;
      while (frames_.size() > entryDepth) {
        stack_.Free(frames_.back().R, static_cast<size_t>(frames_.back().fn->nregs));
        frames_.pop_back();
      }
      throw;
    } catch (const std::bad_alloc&) {
      // Running out of memory becomes a ScriptError that never reaches HandleError, so Resume Next
      // does not catch it in this run.
      ScriptError e{msg::kOutOfMemory, 0, 0, true};
      if (pc > fn->code.data()) {
        const size_t at = static_cast<size_t>(pc - 1 - fn->code.data());
        fn->PositionOf(at, e.line, e.column);
      }
      while (frames_.size() > entryDepth) {
        stack_.Free(frames_.back().R, static_cast<size_t>(frames_.back().fn->nregs));
        frames_.pop_back();
      }
      throw e;
    }
  }
}

}  // namespace qxscript
