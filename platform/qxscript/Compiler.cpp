/*
 * Compiles script source into register-based Function objects: a main routine for the top-level
 * code, one Function per routine, and class definitions, all gathered in a CompiledUnit; it can
 * also compile a single expression. Unit parses the source twice. The first pass registers
 * declarations in unit_ and in the session's globals, and notes names assigned at the top level.
 * The second pass emits code, swapping RoutineState whenever it enters a routine or a class's
 * routine. Names resolve in this order: routine locals, the class's members and Me, the script's
 * names, session globals, built-in constants, built-ins, and finally an unknown global. Registers
 * work as a stack: each expression and statement saves freeReg and restores it, while nregs keeps
 * the highest mark.
 */
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "platform/qxscript/detail/Ast.h"
#include "platform/qxscript/detail/Builtins.h"
#include "platform/qxscript/detail/Lexer.h"
#include "platform/qxscript/detail/Session.h"
#include "platform/win/codepage.h"

namespace qxscript {

namespace {

// What a name stands for where it is used (Field, Method, Me: in a class's routine).
enum class NK { Local, RefParam, Global, Unknown, Func, Const, Builtin, Field, Method, Me };

// What Resolve returns for a name; index means a register, a global slot, a field or a member id
// depending on kind, and check is set only for NK::Unknown, from explicit_.
struct Resolved {
  NK kind = NK::Unknown;
  int index = 0;  // register, global slot, field, or member id (Method)
  Value value;    // Const
  const Builtin* builtin = nullptr;
  bool check = false;  // Unknown under Option Explicit
};

// A name in the routine's locals: its register, isRef for a ByRef parameter reached through a
// link, or isConst for a local Const, whose value is kept here and which gets no register.
struct LocalInfo {
  int reg = 0;
  bool isRef = false;
  bool isConst = false;
  Value value;
};

// A name the script declares at the top level, with its session global slot. dimmed records that a
// Dim was seen, so a second Dim of the name fails while ReDim before or after a Dim does not.
struct UnitName {
  enum Kind { Var, Const, Func, Class } kind = Var;
  int slot = 0;
  Value value;
  bool dimmed = false;
};

// An operand of an instruction: with isK set, index is a constant of the function, otherwise a
// register; literal marks a number written in the source, and EmitBinary turns both into flag
// bits.
struct Operand {
  int index = 0;
  bool isK = false;
  bool literal = false;
};

// isFor tells For and For Each loops apart from Do loops, so that Exit For and Exit Do each find
// their own innermost loop; exits holds the JMPs that are patched to the loop's end.
struct LoopCtx {
  bool isFor = false;
  std::vector<int> exits;
};

// A ByRef array element passed to a routine: the argument's position, the array variable's
// location, the n registers from idxBase holding its subscripts, and reg, the register holding the
// element's copy.
struct Writeback {
  int arg;
  int32_t loc;
  int idxBase;
  int n;
  int reg;
};

// The most subscripts an array may have. Dim, ReDim, indexing and element assignment fail with
// kSubscript above it, and RoutineArgs passes such an element by value instead.
constexpr int kMaxDims = 60;

// The class whose routines are being compiled: what its members' names stand for.
struct ClassScope {
  // A member name seen inside the class's routines.
  struct Name {
    NK kind;       // Field or Method
    int32_t index;  // field, or member id
  };
  std::unordered_map<std::string, Name> names;  // by folded name
};

// The state of the routine being compiled.
struct RoutineState {
  // The function that receives the emitted code.
  Function* f = nullptr;
  // False for the main routine and for an expression, so their names never look in locals and
  // never stand for a routine's own name.
  bool inFunction = false;
  // True for a Sub and for Property Let or Set: these have no result, so their own name is not
  // register 0.
  bool isSub = false;
  // The routine's folded name; in a routine with a result, that name means register 0, which holds
  // the result.
  std::string ownKey;
  std::unordered_map<std::string, LocalInfo> locals;
  // Registers 1 up to nextLocal-1 hold the parameters, then Me, then the declared and implicit
  // locals; IsTemp treats every register from nextLocal upward as a temporary.
  int nextLocal = 1;
  // First register not in use by a local or a live temporary.
  int freeReg = 1;
  std::vector<LoopCtx> loops;
  // Maps a scalar's type and bits to its constant index, so each such value is stored once per
  // function.
  std::map<std::pair<uint32_t, uint64_t>, int> numConsts;
  const ClassScope* cls = nullptr;  // a class's routine
  // Register holding Me in a class's routine, right after the parameters.
  int meReg = 0;
  // The routine's property kind; Exit uses it to tell Exit Property apart from Exit Function or
  // Exit Sub.
  uint8_t prop = PROP_NONE;
  std::vector<int> withRegs;  // the objects of the enclosing With blocks
};

// A fixed-size array declared at the top level: made when the script's code starts.
struct TopArray {
  // Global slot of the array, the source position its errors point to, and its constant bounds,
  // which ScanTopDecls evaluates in the first pass.
  int slot = 0;
  int line = 0;
  int col = 0;
  std::vector<Value> bounds;
};

class Compiler {
 public:
  // prog_ is the storage ParseProgram fills; each parse callback gets statements that live in it.
  Compiler(Session& s, Program& p) : s_(s), prog_(p) {}

  // Two passes over the source, each parsing one top-level statement or routine at a time: the first
  // checks the syntax and collects the script's declarations (which hold for the whole script, as in
  // VBScript), the second compiles. The parsed form of an item is dropped after it, so memory stays small
  // for large scripts.
  void Unit(std::string_view source, CompiledUnit& out) {
    // Kept so that the declaration helpers can append declared slots, constants and classes to the
    // output.
    out_ = &out;
    // First pass: routines are declared by name, and top-level statements are scanned for
    // declarations and assigned names; no code is emitted yet.
    ParseProgram(source, prog_, [this](Stmt* st, FuncDecl* fd) {
      if (fd)
        DeclareFunction(*fd);
      else
        ScanTopStatement(st);
    });
    // Option Explicit is known only once the whole first pass is done, so implicit globals are
    // decided here. Without it, x = 1 with no Dim makes x a declared global; with it, uses of x
    // resolve as Unknown with check set.
    explicit_ = prog_.optionExplicit;
    if (!explicit_) {
      // Only names that still resolve to nothing get declared: a name that is a constant, a
      // routine, a session global or a built-in keeps that meaning. makeSlot is false, so skipped
      // names get no slot.
      for (const auto& [key, n] : implicitTop_)
        if (Resolve(n.name, false).kind == NK::Unknown) DeclareUnitVar(n.name, false, n.line, n.col);
    }
    implicitTop_.clear();

    // The main routine is no function: its names skip locals, register 0 is reserved, and every
    // register from 1 counts as a temporary.
    auto main = std::make_unique<Function>();
    BeginRoutine(main.get(), false, false, "");
    rs_.freeReg = 1;
    main->nregs = 1;
    line_ = 1;
    col_ = 1;
    main->stmtStarts.push_back(0);
    // Room for the code of a large script without copying it while it grows (address space only).
    const size_t expected = source.size() / 2;
    main->code.reserve(expected);
    // Top-level fixed arrays are dimensioned before the code of any statement, so a statement that
    // comes before its Dim in the source still finds the array made.
    for (TopArray& a : topArrays_) EmitDimArray(a.bounds, MakeLoc(LOC_GLOBAL, a.slot), a.line, a.col);
    // Second pass: each top-level statement is compiled into main, and each routine into its own
    // Function.
    ParseProgram(source, prog_, [this, &out](Stmt* st, FuncDecl* fd) {
      if (fd) {
        // The slot was set by DeclareFunction in the first pass; a routine defined twice has both
        // bodies compiled under the same slot, in source order.
        const int slot = unit_[FoldName(fd->name)].slot;
        // CompileFunction starts from a fresh state, so main's registers, loops and constants are
        // saved here and restored after it.
        RoutineState mainState = std::move(rs_);
        rs_ = RoutineState{};
        out.functions.emplace_back(slot, CompileFunction(*fd));
        rs_ = std::move(mainState);
      } else {
        Statement(st);
      }
    });
    // The final RET is placed at the script's first position.
    line_ = 1;
    col_ = 1;
    Emit(OP_RET);
    out.main = std::move(main);
  }

  // Compiles one expression into a function that leaves its value in register 0 and returns; as in
  // main, names skip locals, and explicit_ is false, so unknown names are not checked.
  std::unique_ptr<Function> Expression(Expr* e) {
    auto f = std::make_unique<Function>();
    BeginRoutine(f.get(), false, false, "");
    rs_.freeReg = 1;
    f->nregs = 1;
    line_ = e->line;
    col_ = e->col;
    f->stmtStarts.push_back(0);
    ExprTo(e, 0);
    Emit(OP_RET);
    return f;
  }

 private:
  // ---- errors ----
  [[noreturn]] void FailAt(std::string_view message, int line, int col) const {
    // Never returns: callers such as TargetLoc rely on it in a switch default that has no return.
    throw ScriptError{std::string(message), line, col};
  }
  [[noreturn]] void FailNameAt(const char* message, std::string_view name, int line, int col) const {
    throw ScriptError{WithName(message, name), line, col};
  }

  // ---- declarations of the script ----
  void DeclareUnitVar(std::string_view name, bool dim, int line, int col) {
    // A name already declared as a constant, routine or class fails, and so does a second Dim of a
    // variable; a ReDim next to a Dim only merges dimmed.
    const std::string key = FoldName(name);
    auto it = unit_.find(key);
    if (it != unit_.end()) {
      if (it->second.kind != UnitName::Var || (dim && it->second.dimmed))
        FailNameAt(msg::kRedefined, name, line, col);
      it->second.dimmed = it->second.dimmed || dim;
      return;
    }
    // A new name takes a session global slot; a slot already holding a function, a constant or a
    // class from an earlier load fails.
    const int slot = s_.GlobalSlot(name);
    if (s_.globals[slot].fn || s_.globals[slot].isConst || s_.globals[slot].cls)
      FailNameAt(msg::kRedefined, name, line, col);
    UnitName& u = unit_[key];
    u.kind = UnitName::Var;
    u.slot = slot;
    u.dimmed = dim;
    // Lists the slots this unit declares.
    out_->declared.push_back(slot);
  }

  // Folds an expression into a value at compile time: a literal, parentheses, negation (op 0), or
  // a name that resolves to a constant. Anything else fails with kExpected followed by what.
  Value ConstValue(Expr* e, const char* what = "Literalkonstante") {
    switch (e->kind) {
      case EK::Const: return e->value;
      case EK::Paren: return ConstValue(e->a, what);
      case EK::Unary:
        if (e->op == 0) {
          Value v = ConstValue(e->a, what);
          Value out;
          try {
            // An error from Negate is thrown again at the expression's position.
            Negate(v, out);
          } catch (ScriptError& err) {
            FailAt(err.message, e->line, e->col);
          }
          return out;
        }
        break;
      case EK::Name: {
        // makeSlot is false, so a name that is no constant gets no global slot.
        const Resolved r = Resolve(e->name, false);
        if (r.kind == NK::Const) return r.value;
        break;
      }
      default: break;
    }
    FailAt(std::string(msg::kExpected) + what, e->line, e->col);
  }

  // A routine defined twice in a script is its last definition.
  void DeclareFunction(const FuncDecl& d) {
    // Routines are declared in the first pass, so a call that comes before the routine's
    // definition resolves to NK::Func.
    const std::string key = FoldName(d.name);
    const auto it = unit_.find(key);
    // A later definition of a routine keeps the entry and slot of the first.
    if (it != unit_.end() && it->second.kind == UnitName::Func) return;
    if (it != unit_.end()) FailNameAt(msg::kRedefined, d.name, d.line, d.col);
    const int slot = s_.GlobalSlot(d.name);
    const Global& g = s_.globals[slot];
    // A session global already declared as a variable without a function, a constant or a class
    // fails; a routine of an earlier load may be replaced.
    if ((g.declared && !g.fn) || g.isConst || g.cls) FailNameAt(msg::kRedefined, d.name, d.line, d.col);
    UnitName& u = unit_[key];
    u.kind = UnitName::Func;
    u.slot = slot;
  }

  // A class is a session-wide name, as a routine is; a later load's class of the same name replaces it.
  void DeclareClass(const Stmt* st) {
    const std::string_view name = st->target->name;
    const std::string key = FoldName(name);
    // Any script name with the same folded name fails, another class included.
    if (unit_.count(key)) FailNameAt(msg::kRedefined, name, st->line, st->col);
    const int slot = s_.GlobalSlot(name);
    const Global& g = s_.globals[slot];
    // A session global that is a declared variable, a routine or a constant fails; a class of an
    // earlier load passes, so the new class takes its slot.
    if (g.declared || g.fn || g.isConst) FailNameAt(msg::kRedefined, name, st->line, st->col);
    UnitName& u = unit_[key];
    u.kind = UnitName::Class;
    u.slot = slot;
  }

  void ScanTopStatement(Stmt* st) {
    // One statement is wrapped in a block so that the recursive scanners handle it like any nested
    // block.
    std::vector<Stmt*> one{st};
    ScanTopDecls(one);
    ScanTopImplicit(one);
  }

  void ScanTopDecls(const std::vector<Stmt*>& block) {
    // Nested blocks are walked too: a Dim inside a top-level If still declares a global.
    for (Stmt* st : block) {
      switch (st->kind) {
        case SK::Class: DeclareClass(st); break;
        case SK::Dim:
          for (DimItem& d : st->dims) {
            DeclareUnitVar(d.name, true, d.line, d.col);
            if (d.isArray) {
              // Bounds must be constants and are folded now: Dim a(5) records the bound 5 for
              // main's start.
              TopArray& a = topArrays_.emplace_back();
              a.slot = unit_[FoldName(d.name)].slot;
              a.line = d.line;
              a.col = d.col;
              a.bounds = ArrayBounds(d);
            }
          }
          break;
        case SK::ReDim:
          // ReDim declares a variable without marking it dimmed.
          for (DimItem& d : st->dims) DeclareUnitVar(d.name, false, d.line, d.col);
          break;
        case SK::Const:
          for (DimItem& d : st->dims) {
            const std::string key = FoldName(d.name);
            // The value is folded before the redefinition check, so a bad value fails first; a
            // Const may use a Const declared before it.
            Value v = ConstValue(d.bounds[0]);
            if (unit_.count(key)) FailNameAt(msg::kRedefined, d.name, d.line, d.col);
            const int slot = s_.GlobalSlot(d.name);
            // In the session, only a routine under this name fails here.
            if (s_.globals[slot].fn) FailNameAt(msg::kRedefined, d.name, d.line, d.col);
            UnitName& u = unit_[key];
            u.kind = UnitName::Const;
            u.slot = slot;
            u.value = v;
            // The constant is also handed out in the unit's consts with its slot.
            out_->consts.emplace_back(slot, v);
          }
          break;
        default: break;
      }
      ForEachChildBlock(st, [this](const std::vector<Stmt*>& b) { ScanTopDecls(b); });
    }
  }

  // Assigned names: declared when the script has no Option Explicit (known after the first pass).
  void ScanTopImplicit(const std::vector<Stmt*>& block) {
    for (Stmt* st : block) {
      // Only Assign or Set of a plain name and a For or For Each control variable count;
      // try_emplace keeps the first position where the name is assigned.
      if (((st->kind == SK::Assign || st->kind == SK::Set) && st->target->kind == EK::Name) || st->kind == SK::For ||
          st->kind == SK::ForEach)
        implicitTop_.try_emplace(FoldName(st->target->name), ImplicitName{std::string(st->target->name), st->line, st->col});
      ForEachChildBlock(st, [this](const std::vector<Stmt*>& b) { ScanTopImplicit(b); });
    }
  }

  template <typename Fn>
  static void ForEachChildBlock(Stmt* st, Fn fn) {
    // Calls fn for each nested statement list: If's two bodies, a loop's or With's body, and each
    // Case's body; a Class body is not visited, so its fields are not scanned as globals.
    switch (st->kind) {
      case SK::If:
        fn(st->body);
        fn(st->elseBody);
        break;
      case SK::For:
      case SK::ForEach:
      case SK::Do:
      case SK::With: fn(st->body); break;
      case SK::Select:
        for (CaseClause& c : st->cases) fn(c.body);
        break;
      default: break;
    }
  }

  // ---- names ----
  Resolved Resolve(std::string_view name, bool makeSlot = true) {
    const std::string key = FoldName(name);
    Resolved r;
    // Only a routine has locals, and they hide every other meaning of a name.
    if (rs_.inFunction) {
      auto it = rs_.locals.find(key);
      if (it != rs_.locals.end()) {
        if (it->second.isConst) {
          r.kind = NK::Const;
          r.value = it->second.value;
        } else {
          r.kind = it->second.isRef ? NK::RefParam : NK::Local;
          r.index = it->second.reg;
        }
        return r;
      }
    }
    // In a class's routine, Me and the class's fields and routines come next.
    if (rs_.cls) {
      if (key == "me") {
        r.kind = NK::Me;
        return r;
      }
      const auto m = rs_.cls->names.find(key);
      if (m != rs_.cls->names.end()) {
        r.kind = m->second.kind;
        r.index = m->second.index;
        return r;
      }
    }
    auto u = unit_.find(key);
    // Class entries are skipped here, so a class name falls through to the session lookup.
    if (u != unit_.end() && u->second.kind != UnitName::Class) {
      r.index = u->second.slot;
      switch (u->second.kind) {
        case UnitName::Var: r.kind = NK::Global; break;
        case UnitName::Const:
          r.kind = NK::Const;
          r.value = u->second.value;
          break;
        case UnitName::Func: r.kind = NK::Func; break;
        case UnitName::Class: break;
      }
      return r;
    }
    // A session slot that is neither constant, routine nor declared variable falls through, and
    // its slot is kept for NK::Unknown.
    int slot = s_.FindGlobal(key);
    if (slot >= 0) {
      const Global& g = s_.globals[slot];
      r.index = slot;
      if (g.isConst) {
        r.kind = NK::Const;
        r.value = g.value;
        return r;
      }
      if (g.fn) {
        r.kind = NK::Func;
        return r;
      }
      if (g.declared) {
        r.kind = NK::Global;
        return r;
      }
    }
    if (const Value* c = FindBuiltinConstant(key)) {
      // The table is shared by all sessions: its strings are copied, never referenced.
      r.kind = NK::Const;
      r.value = c->t == T_STRING ? Value::String(c->StrView()) : *c;
      return r;
    }
    if (const Builtin* b = FindBuiltin(key)) {
      r.kind = NK::Builtin;
      r.builtin = b;
      return r;
    }
    r.kind = NK::Unknown;
    r.check = explicit_;
    // An unknown name reuses an existing slot; otherwise it gets one only with makeSlot, else
    // index is -1, so the scanners never make slots.
    r.index = slot >= 0 ? slot : (makeSlot ? s_.GlobalSlot(name) : -1);
    return r;
  }

  // Folding keeps a name's length, so that most names are told apart without folding them.
  bool IsOwnName(std::string_view name) const {
    // The size test avoids folding a name whose length differs from the routine's own name.
    return rs_.inFunction && name.size() == rs_.ownKey.size() && FoldName(name) == rs_.ownKey;
  }

  // The location of a variable that is assigned or changed (ReDim, For, element assignment).
  int32_t TargetLoc(std::string_view name, int line, int col) {
    // In a routine with a result, its own name is register 0; in a Sub it resolves like any other
    // name.
    if (IsOwnName(name) && !rs_.isSub) return MakeLoc(LOC_LOCAL, 0);
    const Resolved r = Resolve(name);
    switch (r.kind) {
      case NK::Local: return MakeLoc(LOC_LOCAL, r.index);
      case NK::RefParam: return MakeLoc(LOC_REF, r.index);
      case NK::Global: return MakeLoc(LOC_GLOBAL, r.index);
      // Under Option Explicit an unknown name gets the checked global location, which the store
      // checks when it runs.
      case NK::Unknown: return MakeLoc(r.check ? LOC_GLOBAL_CHECKED : LOC_GLOBAL, r.index);
      case NK::Field: return FieldLoc(rs_.meReg, r.index);
      // Constants, routines, built-ins, Me and methods cannot be assigned.
      default: FailNameAt(msg::kIllegalAssignment, name, line, col);
    }
  }

  // ---- routines ----
  void BeginRoutine(Function* f, bool inFunction, bool isSub, std::string key) {
    // Resets what is kept per routine; callers set nextLocal, freeReg, cls and meReg themselves.
    rs_.f = f;
    rs_.inFunction = inFunction;
    rs_.isSub = isSub;
    rs_.ownKey = std::move(key);
    rs_.locals.clear();
    rs_.loops.clear();
    rs_.numConsts.clear();
  }

  // Gives the name the next local register; a second local of the same name, or a local named as
  // the function itself, fails (a Sub may have one).
  int AddLocal(std::string_view name, int line, int col) {
    const std::string key = FoldName(name);
    if (rs_.locals.count(key) || (!rs_.isSub && key == rs_.ownKey)) FailNameAt(msg::kRedefined, name, line, col);
    LocalInfo& l = rs_.locals[key];
    l.reg = rs_.nextLocal++;
    return l.reg;
  }

  // Runs before any code of the routine is emitted, so every Dim anywhere in the body, nested ones
  // too, gets its register first; arrays collects fixed-size arrays to be dimensioned at the
  // routine's start.
  void ScanLocalDecls(const std::vector<Stmt*>& block, std::vector<std::pair<DimItem*, int>>& arrays) {
    for (Stmt* st : block) {
      if (st->kind == SK::Dim) {
        for (DimItem& d : st->dims) {
          const int reg = AddLocal(d.name, d.line, d.col);
          if (d.isArray) arrays.emplace_back(&d, reg);
        }
      } else if (st->kind == SK::ReDim) {
        // ReDim declares what is not declared yet, with Option Explicit too.
        for (DimItem& d : st->dims)
          if (!IsOwnName(d.name) && !rs_.locals.count(FoldName(d.name)) && Resolve(d.name, false).kind == NK::Unknown)
            AddLocal(d.name, d.line, d.col);
      } else if (st->kind == SK::Const) {
        // A local Const gets no register: its value lives in LocalInfo and is loaded as a constant
        // where used; unlike AddLocal, the own-name check also applies in a Sub.
        for (DimItem& d : st->dims) {
          Value v = ConstValue(d.bounds[0]);
          const std::string key = FoldName(d.name);
          if (rs_.locals.count(key) || key == rs_.ownKey) FailNameAt(msg::kRedefined, d.name, d.line, d.col);
          LocalInfo& l = rs_.locals[key];
          l.isConst = true;
          l.value = v;
        }
      }
      ForEachChildBlock(st, [&](const std::vector<Stmt*>& b) { ScanLocalDecls(b, arrays); });
    }
  }

  // Names that a routine assigns, changes or passes to a routine (ByRef) without declaring them, and that are
  // no global, become its local variables.
  void ImplicitLocal(std::string_view name) {
    // A name that already is a local, a global, a constant, a routine or a built-in is left alone.
    if (!IsOwnName(name) && Resolve(name, false).kind == NK::Unknown) AddLocal(name, 0, 0);
  }

  // A call whose bare-name arguments are passed as links: the routine itself, a known or unknown
  // routine, or a member of the own class; indexing a variable is not one.
  bool IsRoutineCall(std::string_view name) {
    if (IsOwnName(name)) return true;
    const NK k = Resolve(name, false).kind;
    return k == NK::Func || k == NK::Unknown || k == NK::Method;
  }

  // A member of an object (o.Method x passes x ByRef), not of Err.
  static bool IsObjectMember(const Expr* e) {
    return e->kind == EK::Member &&
           !(e->a && e->a->kind == EK::Name && winplat::EqualsNoCaseCp1252(e->a->name, "err"));
  }

  // Only bare names become locals, since RoutineArgs passes those as links, which need a variable
  // location.
  void ImplicitArgs(const std::vector<Expr*>& args) {
    for (Expr* a : args)
      if (a->kind == EK::Name) ImplicitLocal(a->name);
  }

  // Walks the tree with an explicit stack instead of recursion; absent children are pushed and
  // skipped.
  void ScanExprImplicit(Expr* root) {
    std::vector<Expr*> todo{root};
    while (!todo.empty()) {
      Expr* e = todo.back();
      todo.pop_back();
      if (!e) continue;
      if ((e->kind == EK::Call && IsRoutineCall(e->name)) || IsObjectMember(e)) ImplicitArgs(e->args);
      todo.push_back(e->a);
      todo.push_back(e->b);
      for (Expr* a : e->args) todo.push_back(a);
    }
  }

  // Runs only without Option Explicit and after ScanLocalDecls, so declared names keep their
  // registers.
  void ScanLocalImplicit(const std::vector<Stmt*>& block) {
    for (Stmt* st : block) {
      if (((st->kind == SK::Assign || st->kind == SK::Set) && st->target->kind == EK::Name) || st->kind == SK::For ||
          st->kind == SK::ForEach)
        ImplicitLocal(st->target->name);
      if (st->kind == SK::ReDim)
        for (DimItem& d : st->dims) ImplicitLocal(d.name);
      if ((st->kind == SK::Call && IsRoutineCall(st->target->name)) || (st->kind == SK::Member && IsObjectMember(st->target)))
        ImplicitArgs(st->args);
      // Names passed to routines inside any of the statement's expressions count too.
      for (Expr* e : {st->target, st->e1, st->e2, st->e3}) ScanExprImplicit(e);
      for (Expr* e : st->args) ScanExprImplicit(e);
      for (CaseClause& c : st->cases)
        for (Expr* item : c.items) ScanExprImplicit(item);
      ForEachChildBlock(st, [this](const std::vector<Stmt*>& b) { ScanLocalImplicit(b); });
    }
  }

  // A routine; a class's (cls) has Me in the register behind its parameters.
  std::unique_ptr<Function> CompileFunction(FuncDecl& d, const ClassScope* cls = nullptr) {
    // The routine's code goes into its own Function; Unit and Class save and restore the caller's
    // state around this.
    auto f = std::make_unique<Function>();
    f->name = std::string(d.name);
    f->isSub = d.isSub;
    f->nparams = static_cast<int>(d.params.size());
    // Sub and Property Let or Set count as Subs here, so they have no result in register 0, while
    // f->isSub follows only d.isSub.
    BeginRoutine(f.get(), true, d.isSub || d.prop == PROP_LET || d.prop == PROP_SET, FoldName(d.name));
    // Register 0 holds the result, so parameters take registers 1 to n in order.
    rs_.nextLocal = 1;
    for (const Param& p : d.params) {
      const int reg = AddLocal(p.name, p.line, p.col);
      if (!p.byVal) rs_.locals[FoldName(p.name)].isRef = true;
      // One entry per parameter: 1 for ByRef, which is what a parameter without ByVal gets.
      f->byRef.push_back(p.byVal ? 0 : 1);
      (void)reg;
    }
    if (cls) {
      // Me takes the next register, which is refused at 4096 or more with kTooDeep.
      if (rs_.nextLocal >= 4096) FailAt(msg::kTooDeep, d.line, d.col);
      rs_.cls = cls;
      rs_.prop = d.prop;
      rs_.meReg = rs_.nextLocal++;
      f->meReg = rs_.meReg;
      f->byRef.push_back(0);  // Me, behind the parameters: Run takes it as an argument
      f->isPrivate = d.isPrivate;
    }
    std::vector<std::pair<DimItem*, int>> arrays;
    ScanLocalDecls(d.body, arrays);
    if (!explicit_) ScanLocalImplicit(d.body);
    // Temporaries start right after the locals; nregs covers at least all of them.
    rs_.freeReg = rs_.nextLocal;
    f->nregs = rs_.freeReg;
    line_ = d.line;
    col_ = d.col;
    f->stmtStarts.push_back(0);
    // Fixed-size local arrays are made before the first statement runs.
    for (auto& [item, reg] : arrays) EmitDimArray(ArrayBounds(*item), MakeLoc(LOC_LOCAL, reg), item->line, item->col);
    Block(d.body);
    // The closing RET is placed at the routine's declaration.
    line_ = d.line;
    col_ = d.col;
    Emit(OP_RET);
    return f;
  }

  std::vector<Value> ArrayBounds(const DimItem& d) {
    // More than kMaxDims bounds fail; each bound must fold to a number, or the message asks for an
    // integer constant.
    if (d.bounds.size() > kMaxDims) FailAt(msg::kSubscript, d.line, d.col);
    std::vector<Value> bounds;
    for (Expr* e : d.bounds) {
      Value v = ConstValue(e, "Ganzzahlkonstante");
      if (!v.IsNumber()) FailAt(std::string(msg::kExpected) + "Ganzzahlkonstante", e->line, e->col);
      bounds.push_back(v);
    }
    return bounds;
  }

  void EmitDimArray(const std::vector<Value>& bounds, int32_t loc, int line, int col) {
    line_ = line;
    col_ = col;
    // Bounds go into n consecutive temporaries that DIMARR reads: Dim a(2, 3) loads 2 and 3 into
    // base and base+1, then DIMARR with n = 2; the temporaries are released after.
    const int mark = rs_.freeReg;
    const int n = static_cast<int>(bounds.size());
    const int base = Temps(n);
    for (int k = 0; k < n; ++k) Emit(OP_LOADK, base + k, K(bounds[k]));
    Emit(OP_DIMARR, loc, base, 0, n);
    rs_.freeReg = mark;
  }

  // ---- emitting ----
  int Emit(uint8_t op, int32_t a = 0, int32_t b = 0, int32_t c = 0, int x = 0) {
    // x is stored in eight bits, which holds every flag combination this compiler passes.
    rs_.f->code.push_back(Instr{op, static_cast<uint8_t>(x), 0, a, b, c});
    auto& pos = rs_.f->positions;
    // A new position is recorded only when line or column changes, so a statement's run of
    // instructions shares one entry.
    if (pos.empty() || pos.back().line != line_ || pos.back().col != col_)
      pos.push_back({static_cast<uint32_t>(rs_.f->code.size() - 1), line_, col_});
    // The index of the instruction, kept by callers that patch jumps.
    return static_cast<int>(rs_.f->code.size()) - 1;
  }
  // The index the next instruction will have: a jump target.
  int Here() const { return static_cast<int>(rs_.f->code.size()); }
  // Jumps keep their target in a (JMP, JMPF, JMPT, JNBYREF) or in c (FORPREP, FORPREPX, FEPREP,
  // FENEXT), so each has its own patch helper.
  void PatchA(int at, int target) { rs_.f->code[at].a = target; }
  void PatchC(int at, int target) { rs_.f->code[at].c = target; }

  int K(const Value& v) {
    // Values of a type below T_REF are stored once, keyed by type and bits; Empty and Null ignore
    // their bits, so every Empty shares one constant.
    if (v.t < T_REF) {
      const auto key = std::make_pair(v.t, v.t == T_EMPTY || v.t == T_NULL ? 0 : v.bits);
      auto it = rs_.numConsts.find(key);
      if (it != rs_.numConsts.end()) return it->second;
      const int k = static_cast<int>(rs_.f->consts.size());
      rs_.f->consts.push_back(v);
      rs_.numConsts.emplace(key, k);
      return k;
    }
    // Values of T_REF and above get a new constant on every call.
    rs_.f->consts.push_back(v);
    return static_cast<int>(rs_.f->consts.size()) - 1;
  }
  int KText(std::string_view text) { return K(Value::String(text)); }

  int Temp() {
    // Registers are handed out in order; nregs keeps the highest, so the frame covers every
    // temporary; callers release them by restoring freeReg.
    const int r = rs_.freeReg++;
    if (rs_.freeReg > rs_.f->nregs) rs_.f->nregs = rs_.freeReg;
    return r;
  }
  int Temps(int n) {
    const int r = rs_.freeReg;
    rs_.freeReg += n;
    if (rs_.freeReg > rs_.f->nregs) rs_.f->nregs = rs_.freeReg;
    return r;
  }

  // ---- expressions ----
  static bool IsNumberLiteral(const Expr* e) { return e->kind == EK::Const && e->literal && e->value.IsNumber(); }
  // An argument left out of a call (f(a, , b)).
  static bool IsLeftOut(const Expr* e) { return e->kind == EK::Const && e->value.t == T_ERROR; }

  // Avoids a move where it can: constants and negated number literals become constant operands,
  // and locals are read in place. -5 gives the constant -5 marked literal; anything else is
  // evaluated into a new temporary.
  Operand OperandOf(Expr* e) {
    switch (e->kind) {
      case EK::Const: return {K(e->value), true, e->literal};
      case EK::Paren: return OperandOf(e->a);
      case EK::Unary:
        if (e->op == 0 && IsNumberLiteral(e->a)) {
          Value v;
          Negate(e->a->value, v);
          return {K(v), true, true};
        }
        break;
      case EK::Name: {
        // The routine's result register is read in place.
        if (IsOwnName(e->name) && !rs_.isSub) return {0, false, false};
        const Resolved r = Resolve(e->name);
        if (r.kind == NK::Local) return {r.index, false, false};
        // A named constant is a constant operand but not marked literal.
        if (r.kind == NK::Const) return {K(r.value), true, false};
        break;
      }
      default: break;
    }
    const int t = Temp();
    ExprTo(e, t);
    return {t, false, false};
  }

  // For an instruction that needs a register: a constant operand is loaded into a temporary first.
  int RegOf(Expr* e) {
    const Operand o = OperandOf(e);
    if (!o.isK) return o.index;
    const int t = Temp();
    Emit(OP_LOADK, t, o.index);
    return t;
  }

  // A register that holds an expression's value for the statement only.
  bool IsTemp(int reg) const { return reg >= rs_.nextLocal; }

  void EmitBinary(uint8_t op, int dst, const Operand& l, const Operand& r) {
    // Flag bits: 1 and 2 for constant operands, 4 and 8 for literals, 16 and 32 for operands in
    // temporaries. For a + 1 with a in a local register, x is 2 | 8 = 10.
    const int x = (l.isK ? 1 : 0) | (r.isK ? 2 : 0) | (l.literal ? 4 : 0) | (r.literal ? 8 : 0) |
                  (!l.isK && IsTemp(l.index) ? 16 : 0) | (!r.isK && IsTemp(r.index) ? 32 : 0);
    Emit(static_cast<uint8_t>(BinCode(static_cast<BinOp>(op))), dst, l.index, r.index, x);
  }

  void ExprTo(Expr* e, int dst) {
    // Temporaries taken while computing the value are released at the end; dst itself belongs to
    // the caller.
    const int mark = rs_.freeReg;
    switch (e->kind) {
      case EK::Const: Emit(OP_LOADK, dst, K(e->value)); break;
      case EK::Paren: ExprTo(e->a, dst); break;
      case EK::Name: NameTo(e, dst); break;
      case EK::Call: CallTo(e, dst); break;
      case EK::Index: {
        // The indexed value goes into a temporary and the subscripts into consecutive ones; INDEXV
        // works on t, and TAKE moves the result into dst.
        const int t = Temp();
        ExprTo(e->a, t);
        if (e->args.size() > kMaxDims) FailAt(msg::kSubscript, e->line, e->col);
        const int n = static_cast<int>(e->args.size());
        const int base = Temps(n);
        for (int k = 0; k < n; ++k) ExprTo(e->args[k], base + k);
        Emit(OP_INDEXV, t, base, n);
        Emit(OP_TAKE, dst, t);
        break;
      }
      case EK::Member: MemberTo(e, dst, nullptr); break;
      case EK::Unary: {
        // op 0 is negation; a negated number literal folds into a single LOADK, otherwise NEG or
        // NOT runs with x set to 1 for a constant operand.
        const Operand o = OperandOf(e->op == 0 && IsNumberLiteral(e->a) ? e : e->a);
        if (e->op == 0 && IsNumberLiteral(e->a))
          Emit(OP_LOADK, dst, o.index);
        else
          Emit(e->op == 0 ? OP_NEG : OP_NOT, dst, o.index, 0, o.isK ? 1 : 0);
        break;
      }
      case EK::Binary: BinaryTo(e, dst); break;
      // The class is looked up by its session slot; the extra temporary is handed to NEW as c.
      case EK::New: Emit(OP_NEW, dst, s_.GlobalSlot(e->name), Temp()); break;
      case EK::Is: {
        const int b = RegOf(e->a);
        const int c = RegOf(e->b);
        // Bits 1 and 2 mark operands held in temporaries.
        Emit(OP_IS, dst, b, c, (IsTemp(b) ? 1 : 0) | (IsTemp(c) ? 2 : 0));
        break;
      }
    }
    rs_.freeReg = mark;
  }

  // An expression's value for a Let assignment (x = e): an object gives its default value.
  void LetTo(Expr* e, int dst) {
    switch (e->kind) {
      case EK::Paren: return LetTo(e->a, dst);
      case EK::Name: {
        // Reads the routine's result register with LET, which gives an object's default value.
        if (IsOwnName(e->name) && !rs_.isSub) {
          Emit(OP_LET, dst, 0);
          return;
        }
        const Resolved r = Resolve(e->name);
        switch (r.kind) {
          case NK::Local: Emit(OP_LET, dst, r.index); return;
          case NK::RefParam: Emit(OP_GETREFV, dst, r.index); return;
          case NK::Global: Emit(OP_LOADGV, dst, r.index); return;
          // The flag 1 on LOAD asks for the field's Let value.
          case NK::Field: Emit(OP_LOAD, dst, FieldLoc(rs_.meReg, r.index), 0, 1); return;
          case NK::Const:
          // Constants and built-ins are compiled as usual.
          case NK::Builtin: return ExprTo(e, dst);
          case NK::Unknown:
          case NK::Func:
            // A routine or unknown name is called without arguments, then LET with flag 1 turns
            // its result into a default value in place.
            Emit(OP_CALL, r.index, dst, 0, r.check ? 1 : 0);
            Emit(OP_LET, dst, dst, 0, 1);
            return;
          default: break;
        }
        break;
      }
      case EK::Call:
      case EK::Member: {
        // The call or member access leaves its result in a temporary, and finalOp OP_LET does the
        // conversion into dst.
        const int mark = rs_.freeReg;
        if (e->kind == EK::Call)
          CallTo(e, dst, OP_LET);
        else
          MemberTo(e, dst, nullptr, OP_LET);
        rs_.freeReg = mark;
        return;
      }
      case EK::Const:  // Nothing
        if (e->value.t != T_OBJECT) return ExprTo(e, dst);
        break;
      // An element or a new object is evaluated as is, then converted by the LET at the end.
      case EK::Index:
      case EK::New: break;
      // Unary, Binary and Is are compiled as usual.
      default: return ExprTo(e, dst);
    }
    ExprTo(e, dst);
    Emit(OP_LET, dst, dst, 0, 1);
  }

  // A chain of left-associative operators (a + b + c ...) is compiled in a loop, not by recursion.
  void BinaryTo(Expr* e, int dst) {
    // depth counts Binary nodes down the left operands only; a parenthesized left operand is a
    // Paren node and stops the count.
    size_t depth = 0;
    for (Expr* cur = e; cur->kind == EK::Binary; cur = cur->a) ++depth;
    if (depth == 1) {
      const Operand l = OperandOf(e->a);
      const Operand r = OperandOf(e->b);
      EmitBinary(e->op, dst, l, r);
      return;
    }
    // For a + b + c the chain is [(a + b) + c, a + b]: the innermost step goes first, then each
    // outer node adds its right operand to the accumulator.
    std::vector<Expr*> chain;
    chain.reserve(depth);
    for (Expr* cur = e; cur->kind == EK::Binary; cur = cur->a) chain.push_back(cur);
    if (chain.size() == 1) {
      const Operand l = OperandOf(e->a);
      const Operand r = OperandOf(e->b);
      EmitBinary(e->op, dst, l, r);
      return;
    }
    // The accumulator is a fresh temporary, and only the last step writes dst. For x = a + b + x
    // with x a local, dst is x's register, so writing it first would make the last step read a + b
    // instead of x.
    const int acc = Temp();
    {
      Expr* inner = chain.back();
      const int mark = rs_.freeReg;
      const Operand l = OperandOf(inner->a);
      const Operand r = OperandOf(inner->b);
      EmitBinary(inner->op, acc, l, r);
      rs_.freeReg = mark;
    }
    // Walks the chain from its second-innermost node out to the root, whose step writes dst.
    for (size_t k = chain.size() - 1; k-- > 0;) {
      Expr* node = chain[k];
      const int mark = rs_.freeReg;
      const Operand r = OperandOf(node->b);
      EmitBinary(node->op, k == 0 ? dst : acc, Operand{acc, false, false}, r);
      rs_.freeReg = mark;
    }
  }

  void NameTo(Expr* e, int dst) {
    if (IsOwnName(e->name) && !rs_.isSub) {
      // The result is already in register 0.
      if (dst != 0) Emit(OP_MOVE, dst, 0);
      return;
    }
    const Resolved r = Resolve(e->name);
    switch (r.kind) {
      case NK::Local:
        if (r.index != dst) Emit(OP_MOVE, dst, r.index);
        break;
      case NK::RefParam: Emit(OP_GETREF, dst, r.index); break;
      case NK::Global: Emit(OP_LOADG, dst, r.index); break;
      case NK::Unknown:
      // Calls the routine, or the unknown name, without arguments; flag 1 checks the name under
      // Option Explicit.
      case NK::Func: Emit(OP_CALL, r.index, dst, 0, r.check ? 1 : 0); break;
      case NK::Const: Emit(OP_LOADK, dst, K(r.value)); break;
      case NK::Builtin:
        // A built-in used as a value is called without arguments, unless MisusedBuiltin emitted a
        // failure.
        if (!MisusedBuiltin(r.builtin, true)) Emit(OP_CALLB, BuiltinIndex(r.builtin), dst, 0);
        break;
      case NK::Field: Emit(OP_LOAD, dst, FieldLoc(rs_.meReg, r.index)); break;
      case NK::Me: Emit(OP_MOVE, dst, rs_.meReg); break;
      case NK::Method: {
        // A member of the own class without arguments is called on Me.
        const int base = Temp();
        CallInto(e->name, {}, base, e->line, e->col, true);
        Emit(OP_TAKE, dst, base);
        break;
      }
    }
  }

  // The location of a variable a routine can pass ByRef or change (not its own name).
  bool VariableLoc(const Resolved& r, int32_t& loc) const {
    switch (r.kind) {
      case NK::Local: loc = MakeLoc(LOC_LOCAL, r.index); return true;
      case NK::RefParam: loc = MakeLoc(LOC_REF, r.index); return true;
      case NK::Global: loc = MakeLoc(LOC_GLOBAL, r.index); return true;
      case NK::Field: loc = FieldLoc(rs_.meReg, r.index); return true;
      default: return false;
    }
  }

  // Arguments of a routine at R[base+1..]: variables are passed as links (ByRef), elements of arrays are
  // copied and written back after the call when the parameter was ByRef.
  void RoutineArgs(const std::vector<Expr*>& args, int base, std::vector<Writeback>& wb) {
    for (size_t i = 0; i < args.size(); ++i) {
      Expr* a = args[i];
      const int dst = base + 1 + static_cast<int>(i);
      if (a->kind == EK::Name) {
        // The routine's own result is passed as a link to register 0.
        if (IsOwnName(a->name) && !rs_.isSub) {
          Emit(OP_MKREF, dst, MakeLoc(LOC_LOCAL, 0));
          continue;
        }
        int32_t loc = 0;
        if (VariableLoc(Resolve(a->name), loc)) {
          Emit(OP_MKREF, dst, loc);
          continue;
        }
      } else if (a->kind == EK::Call && !IsOwnName(a->name) && a->args.size() <= kMaxDims) {
        int32_t loc = 0;
        if (VariableLoc(Resolve(a->name), loc)) {
          const int n = static_cast<int>(a->args.size());
          const int ib = Temps(n);
          for (int k = 0; k < n; ++k) ExprTo(a->args[k], ib + k);
          Emit(OP_INDEX, dst, loc, ib, n);
          wb.push_back({static_cast<int>(i), loc, ib, n, dst});
          continue;
        }
      }
      // Anything else is passed by value: what the routine does to its parameter is lost.
      ExprTo(a, dst);
    }
  }

  // Arguments into R[base+1..], all by value.
  void ValueArgs(const std::vector<Expr*>& args, int base) {
    for (size_t i = 0; i < args.size(); ++i) ExprTo(args[i], base + 1 + static_cast<int>(i));
  }

  // A built-in used in a way its kind does not allow fails when the statement runs: a Sub for its value, a
  // conversion as a statement.
  bool MisusedBuiltin(const Builtin* b, bool asValue) {
    // Returns true when a failure was emitted, and then the caller emits no call.
    const BuiltinKind kind = KindOf(b);
    if (asValue && kind == BuiltinKind::Sub)
      Emit(OP_FAIL, KText(WithName(msg::kTypeMismatch, b->name)));
    else if (!asValue && kind == BuiltinKind::Conversion)
      Emit(OP_FAIL, KText(WithName(msg::kUnsupportedType, b->name)));
    else
      return false;
    return true;
  }

  // After a call: array elements passed to ByRef parameters take back what the routine left in them.
  void EmitWritebacks(const std::vector<Writeback>& wb) {
    for (const Writeback& w : wb) {
      // JNBYREF jumps past the store when the argument w.arg was not ByRef in the routine called;
      // n is at most kMaxDims, so it stays below the 0x40 flag.
      const int j = Emit(OP_JNBYREF, 0, w.arg);
      Emit(OP_SETINDEX, w.loc, w.idxBase, w.reg, w.n | 0x40);
      PatchA(j, Here());
    }
  }

  // A call of a routine or built-in, for its value or as a statement; the result is left in R[base].
  void CallInto(std::string_view name, const std::vector<Expr*>& args, int base, int line, int col,
                bool asValue) {
    Resolved r;
    if (IsOwnName(name) && !rs_.cls) {  // a class's routine calls itself as a member of Me
      r.kind = NK::Func;
      // The routine's slot from the script's names, or a session slot when the script does not
      // name it.
      r.index = unit_.count(rs_.ownKey) ? unit_[rs_.ownKey].slot : s_.GlobalSlot(name);
    } else {
      r = Resolve(name);
    }
    const int n = static_cast<int>(args.size());
    switch (r.kind) {
      case NK::Func:
      // Variables are passed as links, then CALL takes the argument count and the Option Explicit
      // check; the write-backs follow.
      case NK::Unknown: {
        std::vector<Writeback> wb;
        RoutineArgs(args, base, wb);
        Emit(OP_CALL, r.index, base, n, r.check ? 1 : 0);
        EmitWritebacks(wb);
        break;
      }
      case NK::Method:  // a member of the routine's own class, called on Me
        Emit(OP_MOVE, base, rs_.meReg);
        MemberCallInto(r.index, args, base, 1, kNoText);
        break;
      // Me(args) indexes Me's default value with the arguments in R[base+1..].
      case NK::Me:
        Emit(OP_MOVE, base, rs_.meReg);
        ValueArgs(args, base);
        Emit(OP_INDEXV, base, base + 1, n);
        break;
      case NK::Builtin: {
        if (MisusedBuiltin(r.builtin, asValue)) break;
        // Arguments left out at the end are not passed: the built-in takes its defaults.
        int given = n;
        while (given > 0 && IsLeftOut(args[given - 1])) --given;
        // If cutting the trailing left-out arguments leaves fewer than the built-in needs, the
        // call fails when it runs.
        if (given < n && given < r.builtin->minArgs) {
          Emit(OP_FAIL, KText(WithName(msg::kArgumentNotOptional, r.builtin->name)));
          break;
        }
        for (int i = 0; i < given; ++i) ExprTo(args[i], base + 1 + i);
        Emit(OP_CALLB, BuiltinIndex(r.builtin), base, given);
        break;
      }
      // A variable with arguments is an element read; VariableLoc succeeds for each of these
      // kinds.
      case NK::Local:
      case NK::RefParam:
      case NK::Global:
      case NK::Field: {
        if (n > kMaxDims) FailAt(msg::kSubscript, line, col);
        int32_t loc = 0;
        VariableLoc(r, loc);
        ValueArgs(args, base);
        Emit(OP_INDEX, base, loc, base + 1, n);
        break;
      }
      // A constant called with arguments fails when it runs.
      case NK::Const: Emit(OP_FAIL, KText(msg::kTypeMismatch)); break;
    }
  }

  // finalOp: OP_TAKE, or OP_LET for a Let assignment's value.
  void CallTo(Expr* e, int dst, uint8_t finalOp = OP_TAKE) {
    // One register for the result plus one per argument; CallInto leaves the result in base, and
    // finalOp moves it into dst.
    const int base = Temps(static_cast<int>(e->args.size()) + 1);
    CallInto(e->name, e->args, base, e->line, e->col, true);
    Emit(finalOp, dst, base, 0, finalOp == OP_LET ? 1 : 0);
  }

  // The root name of a member expression (Err in Err.Number).
  static Expr* MemberRoot(Expr* e) {
    while ((e->kind == EK::Member || e->kind == EK::Index) && e->a) e = e->a;
    return e;
  }

  // An object expression as written, for messages ("a.b"; "" for others); its constant, kNoText without.
  static constexpr int kNoText = 0xFFFF;
  static std::string ObjectText(const Expr* e) {
    if (!e) return "";
    switch (e->kind) {
      case EK::Name:
      case EK::Call: return std::string(e->name);
      case EK::Member: return ObjectText(e->a) + "." + std::string(e->name);
      default: return "";
    }
  }
  // The text's constant index goes into a 16-bit field of the instruction, so an index at kNoText
  // or above is recorded as kNoText.
  int TextK(const Expr* e) {
    const std::string text = ObjectText(e);
    if (text.empty()) return kNoText;
    const int k = KText(text);
    return k < kNoText ? k : kNoText;
  }

  // Err.Number = value and the other properties of Err that a script sets; false for any other target.
  bool ErrAssignment(Stmt* st) {
    Expr* t = st->target;
    // Only when Err still resolves to the built-in: a script name Err makes this an ordinary
    // member assignment.
    if (t->kind != EK::Member || !t->args.empty() || !t->a || t->a->kind != EK::Name ||
        !winplat::EqualsNoCaseCp1252(t->a->name, "err") || Resolve("Err").kind != NK::Builtin)
      return false;
    // The built-in's name is the property plus "=": Err.Number = 5 calls "err.number=" with 5 in
    // R[base+1].
    const Builtin* b = FindBuiltin("err." + FoldName(t->name) + "=");
    if (!b) return false;
    const int base = Temps(2);
    ExprTo(st->e1, base + 1);
    Emit(OP_CALLB, BuiltinIndex(b), base, 1);
    return true;
  }

  // The object of a member expression into R[dst]: an expression's, or the enclosing With's (a null).
  void ObjectTo(Expr* a, int dst) {
    if (a) return ExprTo(a, dst);
    // A leading-dot member outside any With fails at compile time.
    if (rs_.withRegs.empty()) FailAt(msg::kUnqualifiedReference, line_, col_);
    Emit(OP_MOVE, dst, rs_.withRegs.back());
  }

  // obj.member(args) with the object in R[base]: the member's value (or what the call gives) in R[base].
  void MemberCallInto(int32_t id, const std::vector<Expr*>& args, int base, int x, int textK) {
    std::vector<Writeback> wb;
    RoutineArgs(args, base, wb);
    // x passes on flags: 1 for a routine of the own class called on Me.
    const int at = Emit(OP_MEMBER, id, base, static_cast<int>(args.size()), x);
    rs_.f->code[at].pad = static_cast<uint16_t>(textK);
    EmitWritebacks(wb);
  }

  // obj.member(args) = value (Set: an object), with the object in R[base].
  void SetMemberInto(int32_t id, const std::vector<Expr*>& args, Expr* value, bool isSet, int base, int x,
                     int textK) {
    std::vector<Writeback> wb;  // no write-back into array elements passed to a property
    RoutineArgs(args, base, wb);
    const int n = static_cast<int>(args.size());
    // Set passes the object as is, Let its default value; either way the value sits behind the
    // arguments, in R[base+n+1].
    if (isSet)
      ExprTo(value, base + n + 1);
    else
      LetTo(value, base + n + 1);
    // Bit 1 of x marks Set.
    const int at = Emit(OP_SETMEMBER, id, base, n, x | (isSet ? 1 : 0));
    rs_.f->code[at].pad = static_cast<uint16_t>(textK);
  }

  // A.b(args) = value, or with a name of the routine's own class (Property Let or Set on Me).
  void SetMember(Expr* t, Expr* value, bool isSet) {
    // Registers: the object, one per argument, then the value: obj.p(i) = v uses base, base+1 and
    // base+2.
    const int base = Temps(static_cast<int>(t->args.size()) + 2);
    ObjectTo(t->a, base);
    SetMemberInto(s_.MemberId(t->name), t->args, value, isSet, base, 0, TextK(t->a));
  }
  void SetOwnMember(int32_t id, const std::vector<Expr*>& args, Expr* value, bool isSet) {
    const int base = Temps(static_cast<int>(args.size()) + 2);
    Emit(OP_MOVE, base, rs_.meReg);
    // Flag 2 marks a property of the routine's own class; no object text is kept.
    SetMemberInto(id, args, value, isSet, base, 2, kNoText);
  }

  // Err.Number, Err.Description, Err.Source, Err.Clear, Err.Raise are built-ins; any other member is an
  // object's. finalOp: OP_TAKE, or OP_LET for a Let assignment's value.
  void MemberTo(Expr* e, int dst, const std::vector<Expr*>* stmtArgs, uint8_t finalOp = OP_TAKE) {
    // In a statement such as obj.M a, b the arguments belong to the statement, not to the member
    // expression.
    const std::vector<Expr*>& args = e->args.empty() && stmtArgs ? *stmtArgs : e->args;
    const int base = Temps(static_cast<int>(args.size()) + 1);
    if (e->a && e->a->kind == EK::Name && winplat::EqualsNoCaseCp1252(e->a->name, "err") &&
        Resolve("Err").kind == NK::Builtin) {
      // Only members that have an Err built-in take this path; other members of Err are compiled
      // as object members.
      if (const Builtin* b = FindBuiltin("err." + FoldName(e->name))) {
        ValueArgs(args, base);
        Emit(OP_CALLB, BuiltinIndex(b), base, static_cast<int>(args.size()));
        // dst is -1 for a statement: the result stays in the temporary.
        if (dst >= 0) Emit(OP_MOVE, dst, base);
        return;
      }
    }
    // The object is evaluated first: CreateObject(...).Run fails as CreateObject does.
    ObjectTo(e->a, base);
    MemberCallInto(s_.MemberId(e->name), args, base, 0, TextK(e->a));
    if (dst >= 0) Emit(finalOp, dst, base, 0, finalOp == OP_LET ? 1 : 0);
  }

  // A statement on an object that is no member (a(1)(2) = x): it needs an object where there is none.
  void FailObjectRequired(Expr* root) {
    // The root is still evaluated, so an error it raises comes before the object-required failure.
    const int t = Temp();
    ExprTo(root, t);
    Emit(OP_FAIL, KText(WithName(msg::kObjectRequired, root->name)));
  }

  // ---- statements ----
  void Block(const std::vector<Stmt*>& block) {
    for (Stmt* st : block) Statement(st);
  }

  void Statement(Stmt* st) {
    // stmtStarts records the first instruction of each statement, and every temporary the
    // statement takes is released at its end.
    line_ = st->line;
    col_ = st->col;
    rs_.f->stmtStarts.push_back(static_cast<uint32_t>(Here()));
    const int mark = rs_.freeReg;
    switch (st->kind) {
      case SK::Assign: Assign(st); break;
      case SK::Call: {
        const int base = Temps(static_cast<int>(st->args.size()) + 1);
        const std::string_view name = st->target->name;
        // A bare variable, field or Me as a statement without arguments emits no code.
        if (!IsOwnName(name)) {
          const Resolved r = Resolve(name);
          if ((r.kind == NK::Local || r.kind == NK::RefParam || r.kind == NK::Global || r.kind == NK::Field ||
               r.kind == NK::Me) &&
              st->args.empty())
            break;
        }
        CallInto(name, st->args, base, st->line, st->col, false);
        break;
      }
      case SK::Dim:
      case SK::Const:
      // Declarations emit nothing here: the scans and the start of the routine or of main handle
      // them.
      case SK::OptionExplicit: break;
      case SK::ReDim:
        for (DimItem& d : st->dims) {
          const int32_t loc = TargetLoc(d.name, d.line, d.col);
          const int n = static_cast<int>(d.bounds.size());
          if (n > kMaxDims) FailAt(msg::kSubscript, d.line, d.col);
          const int base = Temps(n);
          for (int k = 0; k < n; ++k) ExprTo(d.bounds[k], base + k);
          // Unlike Dim, ReDim's bounds are evaluated when it runs; flag 0x80 on the count marks
          // Preserve.
          Emit(OP_REDIM, loc, base, 0, n | (st->preserve ? 0x80 : 0));
        }
        break;
      case SK::Erase:
        for (DimItem& d : st->dims) Emit(OP_ERASE, TargetLoc(d.name, d.line, d.col));
        break;
      case SK::If: If(st); break;
      case SK::For: For(st); break;
      case SK::ForEach: ForEach(st); break;
      case SK::Do: Do(st); break;
      case SK::Select: Select(st); break;
      case SK::Exit: Exit(st); break;
      case SK::Set: SetStatement(st); break;
      // The On Error mode goes to the instruction in x.
      case SK::OnError: Emit(OP_ONERROR, 0, 0, 0, st->sub); break;
      case SK::Member:
        // Err.Number = v and its kin are tried first.
        if (st->e1 && ErrAssignment(st)) break;
        // A target that is no member, such as a(1)(2) = x, fails with object required.
        if (st->target->kind != EK::Member)
          FailObjectRequired(MemberRoot(st->target));
        else if (st->e1)
          SetMember(st->target, st->e1, false);
        else
          MemberTo(st->target, -1, &st->args);
        break;
      case SK::With: With(st); break;
      case SK::Class: Class(st); break;
    }
    rs_.freeReg = mark;
  }

  void Assign(Stmt* st) {
    Expr* t = st->target;
    if (t->kind == EK::Name) {
      // Assigning the routine's name sets its result in register 0.
      if (IsOwnName(t->name) && !rs_.isSub) return LetTo(st->e1, 0);
      const Resolved r = Resolve(t->name);
      switch (r.kind) {
        // The value goes straight into the local's register.
        case NK::Local: return LetTo(st->e1, r.index);
        case NK::RefParam: {
          // The value goes into a temporary, then SETREF writes through the link.
          const int tmp = Temp();
          LetTo(st->e1, tmp);
          Emit(OP_SETREF, r.index, tmp);
          return;
        }
        case NK::Global:
        case NK::Unknown: {
          const int tmp = Temp();
          LetTo(st->e1, tmp);
          // An unknown name stores into its global slot, checked when Option Explicit holds.
          Emit(OP_STOREG, r.index, tmp, 0, r.check ? 1 : 0);
          return;
        }
        case NK::Field: {
          const int tmp = Temp();
          LetTo(st->e1, tmp);
          Emit(OP_STORE, FieldLoc(rs_.meReg, r.index), tmp);
          return;
        }
        // The own class's property without arguments: Property Let on Me.
        case NK::Method: return SetOwnMember(r.index, {}, st->e1, false);
        default: FailNameAt(msg::kIllegalAssignment, t->name, st->line, st->col);
      }
    }
    // An element: a(i, j) = value; a property of the routine's own class with arguments.
    if (!IsOwnName(t->name)) {
      const Resolved r = Resolve(t->name);
      if (r.kind == NK::Method) return SetOwnMember(r.index, t->args, st->e1, false);
    }
    SetElement(t, st->e1, false, st->line, st->col);
  }

  // a(i, j) = value into an element of the variable t names; Set: an object.
  void SetElement(Expr* t, Expr* value, bool isSet, int line, int col) {
    // Subscripts go into consecutive temporaries, then the value behind them; Set checks that the
    // value is an object before the store.
    if (t->args.size() > kMaxDims) FailAt(msg::kSubscript, line, col);
    const int32_t loc = TargetLoc(t->name, line, col);
    const int n = static_cast<int>(t->args.size());
    const int base = Temps(n);
    for (int k = 0; k < n; ++k) ExprTo(t->args[k], base + k);
    const int val = Temp();
    if (isSet) {
      ExprTo(value, val);
      Emit(OP_OBJCHECK, val);
    } else {
      LetTo(value, val);
    }
    Emit(OP_SETINDEX, loc, base, val, n);
    if (isSet) Emit(OP_LOADK, val, K(Value()));  // the statement's copy lets go of the object
  }

  // Set target = object: a variable, an element, the routine's own value, a property or an object's member.
  void SetStatement(Stmt* st) {
    Expr* t = st->target;
    // A member target is set through the object's Property Set.
    if (t->kind == EK::Member) return SetMember(t, st->e1, true);
    // Only a name or a name with arguments can be set.
    if (t->kind != EK::Name && t->kind != EK::Call) FailAt(msg::kSyntax, st->line, st->col);
    const bool own = IsOwnName(t->name) && !rs_.isSub;
    if (!own) {
      const Resolved r = Resolve(t->name);
      if (r.kind == NK::Method) return SetOwnMember(r.index, t->args, st->e1, true);
    }
    if (t->kind == EK::Name) {
      const int32_t loc = own ? MakeLoc(LOC_LOCAL, 0) : TargetLoc(t->name, st->line, st->col);
      const int reg = RegOf(st->e1);
      // Flag 1 tells SETOBJ that the value sits in a temporary.
      Emit(OP_SETOBJ, loc, reg, 0, IsTemp(reg) ? 1 : 0);
      return;
    }
    SetElement(t, st->e1, true, st->line, st->col);
  }

  // With object ... End With: .member names a member of the object, kept in a register for the block.
  void With(Stmt* st) {
    // The object is evaluated once and checked to be one; nested With blocks stack their
    // registers, and ObjectTo uses the innermost.
    const int reg = Temp();
    ExprTo(st->e1, reg);
    Emit(OP_OBJCHECK, reg);
    rs_.withRegs.push_back(reg);
    Block(st->body);
    rs_.withRegs.pop_back();
    line_ = st->line;
    col_ = st->col;
    // At End With the register is cleared, so it no longer holds the object; the instruction
    // carries the With's position.
    Emit(OP_LOADK, reg, K(Value()));
  }

  // Class name ... End Class: the class's variables and routines; its routines see its members by name.
  void Class(Stmt* st) {
    auto def = std::make_unique<ClassDef>();
    def->name = std::string(st->target->name);
    ClassScope scope;
    // Fields first: each statement of the body with dims declares fields, public when its sub is
    // 0.
    for (Stmt* d : st->body) {
      for (DimItem& item : d->dims) {
        const std::string key = FoldName(item.name);
        if (scope.names.count(key)) FailNameAt(msg::kRedefined, item.name, item.line, item.col);
        ClassField& f = def->fields.emplace_back();
        f.name = std::string(item.name);
        f.isPublic = d->sub == 0;
        f.isArray = item.isArray;
        if (item.isArray) {
          // Bounds are folded constants turned into longs; a failed conversion is reported at the
          // field.
          for (const Value& b : ArrayBounds(item)) {
            try {
              f.bounds.push_back(ToLong(b));
            } catch (ScriptError& e) {
              FailAt(e.message, item.line, item.col);
            }
          }
        }
        const int index = static_cast<int>(def->fields.size()) - 1;
        // Field indexes must fit in 16 bits.
        if (index > 0xFFFF) FailAt(msg::kOutOfMemory, item.line, item.col);
        ClassMember& m = def->members[s_.MemberId(item.name)];
        m.kind = ClassMember::FIELD;
        m.field = index;
        scope.names[key] = {NK::Field, index};
      }
    }
    // The routines' names first, so that every routine sees all of them.
    std::unordered_map<int32_t, unsigned> accessors;  // member id -> bits of PropKind (1 << prop)
    for (FuncDecl* fd = st->routines; fd; fd = fd->next) {
      // Property Let and Set need at least one parameter, the value.
      if ((fd->prop == PROP_LET || fd->prop == PROP_SET) && fd->params.empty())
        FailAt(msg::kPropertyArgument, fd->line, fd->col);
      const std::string key = FoldName(fd->name);
      // Class_Initialize and Class_Terminate as Subs may take no parameters.
      if (fd->isSub && (key == "class_initialize" || key == "class_terminate") && !fd->params.empty())
        FailAt(msg::kClassEventArguments, fd->line, fd->col);
      const int32_t id = s_.MemberId(fd->name);
      unsigned& have = accessors[id];
      const auto known = scope.names.find(key);
      // A second routine of a known name fails unless it is a property whose name so far was a
      // property, whose kind it does not repeat, and without bit 0 set: Property Get X then
      // Property Let X pass, two Property Get X fail.
      if (known != scope.names.end() &&
          (fd->prop == PROP_NONE || known->second.kind != NK::Method || (have & (1u << fd->prop)) || (have & 1u)))
        FailNameAt(msg::kRedefined, fd->name, fd->line, fd->col);
      have |= 1u << fd->prop;
      scope.names[key] = {NK::Method, id};
      def->members[id].kind = fd->prop == PROP_NONE ? ClassMember::METHOD : ClassMember::PROPERTY;
      if (fd->isDefault) {
        // Only one routine may be the default member.
        if (def->defaultMember >= 0) FailAt(msg::kMultipleDefault, fd->line, fd->col);
        def->defaultMember = id;
      }
    }
    for (FuncDecl* fd = st->routines; fd; fd = fd->next) {
      // Each routine is compiled with the scope holding all names; the caller's state is saved
      // around it.
      RoutineState outer = std::move(rs_);
      rs_ = RoutineState{};
      std::unique_ptr<Function> f = CompileFunction(*fd, &scope);
      rs_ = std::move(outer);
      // The member holds a pointer to the function, while the class owns it through routines.
      ClassMember& m = def->members[s_.MemberId(fd->name)];
      switch (fd->prop) {
        case PROP_GET: m.get = f.get(); break;
        case PROP_LET: m.let = f.get(); break;
        case PROP_SET: m.set = f.get(); break;
        default: m.method = f.get(); break;
      }
      if (fd->isSub) {
        const std::string key = FoldName(fd->name);
        if (key == "class_initialize") def->init = f.get();
        if (key == "class_terminate") def->term = f.get();
      }
      def->routines.push_back(std::move(f));
    }
    // The class takes the slot DeclareClass gave it in the first pass.
    out_->classes.emplace_back(unit_[FoldName(def->name)].slot, std::move(def));
  }

  // Where On Error Resume Next goes on after an error in the last statement of a block: the block's end, where
  // a loop goes round and an If or Case skips what follows it.
  void ResumeHere() { rs_.f->stmtStarts.push_back(static_cast<uint32_t>(Here())); }

  void If(Stmt* st) {
    // JMPF goes to the else part, or to the end when there is none.
    const int cond = RegOf(st->e1);
    const int jf = Emit(OP_JMPF, 0, cond);
    Block(st->body);
    if (st->elseBody.empty()) {
      PatchA(jf, Here());
      return;
    }
    // Resume point and jump at the If's position, so that an error in the last statement of the
    // body goes on past the else part.
    line_ = st->line;
    col_ = st->col;
    ResumeHere();
    const int jend = Emit(OP_JMP);
    PatchA(jf, Here());
    Block(st->elseBody);
    PatchA(jend, Here());
  }

  void For(Stmt* st) {
    // A local control variable gets its start value straight in its register; any other gets it in
    // lim+2. The limit is in lim and the step in lim+1, 1 when none is given.
    const int32_t loc = TargetLoc(st->target->name, st->line, st->col);
    const bool local = (loc >> kLocShift) == LOC_LOCAL;
    const int lim = Temps(3);
    if (local)
      ExprTo(st->e1, loc & kLocMask);
    else
      ExprTo(st->e1, lim + 2);
    ExprTo(st->e2, lim);
    if (st->e3)
      ExprTo(st->e3, lim + 1);
    else
      Emit(OP_LOADK, lim + 1, K(Value::Int(1)));
    // c of the prep instruction is patched to the loop's end, where execution goes when the loop
    // runs no round.
    const int prep = local ? Emit(OP_FORPREP, loc & kLocMask, lim) : Emit(OP_FORPREPX, loc, lim);
    const int body = Here();
    rs_.loops.push_back({true, {}});
    Block(st->body);
    line_ = st->line;
    col_ = st->col;
    ResumeHere();
    // The loop instruction jumps back to the body's first instruction while the loop goes on.
    if (local)
      Emit(OP_FORLOOP, loc & kLocMask, lim, body);
    else
      Emit(OP_FORLOOPX, loc, lim, body);
    PatchC(prep, Here());
    // Exit For jumps to just after the loop.
    for (int j : rs_.loops.back().exits) PatchA(j, Here());
    rs_.loops.pop_back();
  }

  void ForEach(Stmt* st) {
    const int32_t loc = TargetLoc(st->target->name, st->line, st->col);
    // Two registers from h hold the collection and what the loop keeps about it.
    const int h = Temps(2);
    ExprTo(st->e1, h);
    const int prep = Emit(OP_FEPREP, h);
    const int top = Here();
    // FENEXT stores the next element into the control variable; its c is patched to the end, where
    // it goes when no element is left.
    const int next = Emit(OP_FENEXT, h, loc);
    rs_.loops.push_back({true, {}});
    Block(st->body);
    line_ = st->line;
    col_ = st->col;
    ResumeHere();
    Emit(OP_LOOP, top);
    PatchC(prep, Here());
    PatchC(next, Here());
    for (int j : rs_.loops.back().exits) PatchA(j, Here());
    rs_.loops.pop_back();
    Emit(OP_LOADK, h, K(Value()));  // the loop's copy of the array lets go of it
  }

  void Do(Stmt* st) {
    const int top = Here();
    int pre = -1;
    // sub 1 is Do While, which leaves on false, and any other value Do Until, which leaves on
    // true; the test sits at top, where each round starts.
    if (st->sub != 0) {
      const int mark = rs_.freeReg;
      const int cond = RegOf(st->e1);
      pre = Emit(st->sub == 1 ? OP_JMPF : OP_JMPT, 0, cond);
      rs_.freeReg = mark;
    }
    rs_.loops.push_back({false, {}});
    Block(st->body);
    line_ = st->line;
    col_ = st->col;
    ResumeHere();
    // A Loop While (sub2 1) or Loop Until condition jumps back to top when the loop goes on; its
    // instruction carries the condition's position.
    if (st->sub2 != 0) {
      line_ = st->e2->line;
      col_ = st->e2->col;
      const int mark = rs_.freeReg;
      const int cond = RegOf(st->e2);
      Emit(st->sub2 == 1 ? OP_LOOPT : OP_LOOPF, top, cond);
      rs_.freeReg = mark;
    } else {
      Emit(OP_LOOP, top);
    }
    // The leading test and every Exit Do jump to just after the loop.
    if (pre >= 0) PatchA(pre, Here());
    for (int j : rs_.loops.back().exits) PatchA(j, Here());
    rs_.loops.pop_back();
  }

  void Select(Stmt* st) {
    // The tested value is evaluated once; each item is compared with it by B_EQ, and any match
    // jumps to the clause's body. Case 1, 2 emits two comparisons.
    const int test = Temp();
    ExprTo(st->e1, test);
    const Operand testOp{test, false, false};
    std::vector<int> toEnd;
    for (CaseClause& c : st->cases) {
      line_ = c.line;
      col_ = c.col;
      if (c.isElse) {
        Block(c.body);
        // Case Else ends the compiling, so any clause after it is not compiled.
        break;
      }
      std::vector<int> toBody;
      for (Expr* item : c.items) {
        const int mark = rs_.freeReg;
        const int r = Temp();
        const Operand v = OperandOf(item);
        EmitBinary(B_EQ, r, testOp, v);
        toBody.push_back(Emit(OP_JMPT, 0, r));
        rs_.freeReg = mark;
      }
      // No item matched: go on to the next clause.
      const int next = Emit(OP_JMP);
      for (int j : toBody) PatchA(j, Here());
      Block(c.body);
      line_ = c.line;
      col_ = c.col;
      ResumeHere();
      // After a body, the jump goes to the end of the Select.
      toEnd.push_back(Emit(OP_JMP));
      PatchA(next, Here());
    }
    for (int j : toEnd) PatchA(j, Here());
  }

  void Exit(Stmt* st) {
    switch (st->sub) {
      case EXIT_FUNCTION:
      case EXIT_SUB:
        // Exit Function only in a function and Exit Sub only in a Sub; a property, whose isSub may
        // be true, is refused by its prop.
        if (!rs_.inFunction || rs_.prop != PROP_NONE || rs_.isSub != (st->sub == EXIT_SUB))
          FailAt(msg::kInvalidExit, st->line, st->col);
        Emit(OP_RET);
        return;
      case EXIT_PROPERTY:
        if (rs_.prop == PROP_NONE) FailAt(msg::kInvalidExit, st->line, st->col);
        Emit(OP_RET);
        return;
      default: {
        const bool isFor = st->sub == EXIT_FOR;
        // The innermost loop of the right kind: Exit Do inside a For inside a Do leaves the Do.
        for (size_t k = rs_.loops.size(); k-- > 0;) {
          if (rs_.loops[k].isFor == isFor) {
            rs_.loops[k].exits.push_back(Emit(OP_JMP));
            return;
          }
        }
        FailAt(msg::kInvalidExit, st->line, st->col);
      }
    }
  }

  Session& s_;
  Program& prog_;
  CompiledUnit* out_ = nullptr;
  bool explicit_ = false;
  // The script's top-level names by folded name, filled in the first pass.
  std::unordered_map<std::string, UnitName> unit_;
  // Fixed-size arrays declared at the top level, dimensioned at main's start.
  std::vector<TopArray> topArrays_;
  struct ImplicitName {
    std::string name;
    int line;
    int col;
  };
  std::unordered_map<std::string, ImplicitName> implicitTop_;  // by folded name, first assignment

  // The routine being compiled; swapped out while a routine or a class's routine is compiled.
  RoutineState rs_;
  // The position attached to every instruction Emit appends.
  int line_ = 0;
  int col_ = 0;
};

}  // namespace

void CompileUnit(Session& s, std::string_view source, CompiledUnit& out) {
  // The parsed statements live in this Program only for the call.
  Program prog;
  Compiler c(s, prog);
  c.Unit(source, out);
}

std::unique_ptr<Function> CompileExpression(Session& s, Program& prog, Expr* e) {
  // The expression lives in the caller's Program, so that one is used.
  Compiler c(s, prog);
  return c.Expression(e);
}

}  // namespace qxscript
