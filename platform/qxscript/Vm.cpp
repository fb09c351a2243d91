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
  explicit RunningScope(Session* s) : saved_(tl_running) { tl_running = s; }
  ~RunningScope() { tl_running = saved_; }

 private:
  Session* saved_;
};
}  // namespace

void ChargeSteps(int64_t steps) {
  if (tl_running && steps > 0) tl_running->Charge(steps);
}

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

inline Value* Loc(int32_t loc, Value* R, Global* G) {
  const int32_t idx = loc & kLocMask;
  switch (loc >> kLocShift) {
    case LOC_LOCAL: return R + idx;
    case LOC_GLOBAL: return &G[idx].value;
    case LOC_REF: return R[idx].r;
    default: {
      Global& g = G[idx];
      if (g.fn) FailName(msg::kIllegalAssignment, g.name);
      if (!g.declared && !g.isConst) FailName(msg::kUndefinedVariable, g.name);
      return &g.value;
    }
  }
}

inline const Value& Deref(const Value& v) { return v.t == T_REF ? *v.r : v; }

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

bool ForInRange(const Value& c, const Value& lim, const Value& step) {
  if (IsWhole(c.t) && IsWhole(lim.t) && IsWhole(step.t)) return step.i >= 0 ? c.i <= lim.i : c.i >= lim.i;
  const double cv = ToDouble(c), lv = ToDouble(lim);
  return ToDouble(step) >= 0 ? cv <= lv : cv >= lv;
}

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
    for (size_t k = 0; k < keep; ++k) fresh->data[k] = old->data[k];
  }
  v.SetArr(fresh);
}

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

// ---- the loop -------------------------------------------------------------------------------------------------

bool Session::HandleError(ScriptError& e, Function*& fn, Value*& R, const Instr*& pc, size_t entryDepth) {
  if (e.fatal) return false;
  size_t k = frames_.size();
  while (k-- > entryDepth)
    if (frames_[k].resumeNext) break;
  if (k + 1 == entryDepth || k >= frames_.size() || !frames_[k].resumeNext) return false;
  const Instr* fault = (k + 1 == frames_.size() ? pc : frames_[k].pc) - 1;
  while (frames_.size() > k + 1) {
    stack_.Free(frames_.back().R, static_cast<size_t>(frames_.back().fn->nregs));
    frames_.pop_back();
  }
  fn = frames_[k].fn;
  R = frames_[k].R;
  const uint32_t at = static_cast<uint32_t>(fault - fn->code.data());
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

void Session::Run(Function* entry, Value* args, int nargs, Value& result) {
  const RunningScope running(this);
  const size_t entryDepth = frames_.size();
  Charge(static_cast<int64_t>(entry->code.size()));
  Value* R = stack_.Alloc(static_cast<size_t>(entry->nregs));
  for (int i = 0; i < nargs && i < entry->nparams; ++i) {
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
            if (b.t == T_DOUBLE && c.t == T_DOUBLE) {
              const double r = b.d + c.d;
              if (!std::isfinite(r)) Fail(msg::kOverflow);
              d.SetDouble(r);
            } else if (b.t == T_INTEGER && c.t == T_INTEGER) {
              const int32_t r = b.i + c.i;
              d.SetInt(r >= -32768 && r <= 32767 ? T_INTEGER : T_LONG, r);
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
            } else {
              BinaryOp(B_SUB, b, c, d);
            }
            break;
          }
          case BinCode(B_MUL): {
            const Value& b = OPB;
            const Value& c = OPC;
            Value& d = R[in.a];
            if ((b.t == T_DOUBLE || IsWhole(b.t)) && (c.t == T_DOUBLE || IsWhole(c.t)) &&
                (b.t == T_DOUBLE || c.t == T_DOUBLE)) {
              const double r = (b.t == T_DOUBLE ? b.d : b.i) * (c.t == T_DOUBLE ? c.d : c.i);
              if (!std::isfinite(r)) Fail(msg::kOverflow);
              d.SetDouble(r);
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
            BinaryOp(static_cast<BinOp>(in.op - OP_BINARY), OPB, OPC, R[in.a]);
            break;
          case BinCode(B_CAT): Concat(OPB, OPC, R[in.a]); break;
          case BinCode(B_EQ):
          case BinCode(B_NE):
          case BinCode(B_LT):
          case BinCode(B_GT):
          case BinCode(B_LE):
          case BinCode(B_GE): {
            const Value& b = OPB;
            const Value& c = OPC;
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
            } else {
              BinaryOp(static_cast<BinOp>(in.op - OP_BINARY), b, c, R[in.a], (in.x >> 2) & 3);
            }
            break;
          }
          case OP_NEG: Negate(in.x & 1 ? K[in.b] : R[in.b], R[in.a]); break;
          case OP_NOT: LogicalNot(in.x & 1 ? K[in.b] : R[in.b], R[in.a]); break;
#undef OPB
#undef OPC

          case OP_JMP: pc = code + in.a; break;
          case OP_JMPF: {
            const Value& v = R[in.b];
            if (v.t == T_BOOLEAN ? v.i == 0 : !ConditionValue(v)) pc = code + in.a;
            break;
          }
          case OP_JMPT: {
            const Value& v = R[in.b];
            if (v.t == T_BOOLEAN ? v.i != 0 : ConditionValue(v)) pc = code + in.a;
            break;
          }
          case OP_LOOP: {
            const Instr* target = code + in.a;
            Charge(pc - target);
            pc = target;
            break;
          }
          case OP_LOOPT:
          case OP_LOOPF: {
            const Value& v = R[in.b];
            const bool cond = v.t == T_BOOLEAN ? v.i != 0 : ConditionValue(v);
            if (cond == (in.op == OP_LOOPT)) {
              const Instr* target = code + in.a;
              Charge(pc - target);
              pc = target;
            }
            break;
          }
          case OP_FORPREP: {
            Value& c = R[in.a];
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

          case OP_CALL: {
            Global& g = G[in.a];
            Function* f = g.fn;
            Value* args = R + in.b + 1;
            if (!f) {
              lastCalled_ = nullptr;
              if (in.c == 0) {
                if ((in.x & 1) && !g.declared && !g.isConst) FailName(msg::kUndefinedVariable, g.name);
                R[in.b] = g.value;
              } else if (g.value.t == T_ARRAY) {
                Value e = GetElement(g.value, args, in.c);
                R[in.b] = std::move(e);
              } else if (!g.declared && !g.isConst) {
                FailName(msg::kUnknownRoutine, g.name);
              } else {
                Fail(msg::kTypeMismatch);
              }
              break;
            }
            if (in.c != f->nparams) FailName(msg::kWrongArguments, f->name);
            if (frames_.size() - entryDepth >= kMaxCallDepth) FailFatal(msg::kRecursionTooDeep);
            Charge(static_cast<int64_t>(f->code.size()));
            Value* nr = stack_.Alloc(static_cast<size_t>(f->nregs));
            for (int i = 0; i < f->nparams; ++i) {
              Value& a = args[i];
              if (f->byRef[i]) {
                nr[1 + i].t = T_REF;
                nr[1 + i].r = a.t == T_REF ? a.r : &a;
              } else {
                nr[1 + i] = Deref(a);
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
            Value out;
            b.fn(*this, R + in.b + 1, in.c, out);
            R[in.b] = std::move(out);
            break;
          }
          case OP_RET: {
            Value res = std::move(R[0]);
            stack_.Free(R, static_cast<size_t>(fn->nregs));
            lastCalled_ = fn;
            const int32_t retReg = frames_.back().retReg;
            frames_.pop_back();
            if (frames_.size() == entryDepth) {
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
            Value e = GetElement(*Loc(in.b, R, G), R + in.c, in.x);
            R[in.a] = std::move(e);
            break;
          }
          case OP_INDEXV: {
            Value e = GetElement(R[in.a], R + in.b, in.c);
            R[in.a] = std::move(e);
            break;
          }
          case OP_SETINDEX: SetElement(*Loc(in.a, R, G), R + in.b, in.x, Deref(R[in.c])); break;
          case OP_JNBYREF:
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
            frames_.back().resumeNext = in.x != 0;
            ClearErr();
            break;
          case OP_FAIL: Fail(K[in.a].StrView());
          default: Fail(msg::kSyntax);
        }
      }
    } catch (ScriptError& e) {
      if (e.line == 0 && pc > fn->code.data()) {
        const size_t at = static_cast<size_t>(pc - 1 - fn->code.data());
        fn->PositionOf(at, e.line, e.column);
      }
      if (HandleError(e, fn, R, pc, entryDepth)) continue;
      while (frames_.size() > entryDepth) {
        stack_.Free(frames_.back().R, static_cast<size_t>(frames_.back().fn->nregs));
        frames_.pop_back();
      }
      throw;
    } catch (const std::bad_alloc&) {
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
