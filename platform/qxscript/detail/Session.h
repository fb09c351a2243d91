// A script session: its names, routines and interpreter state. Used by one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/qxscript/detail/Code.h"
#include "platform/qxscript/detail/Errors.h"
#include "platform/qxscript/detail/Object.h"
#include "platform/qxscript/qxscript.h"

namespace qxscript {

struct Program;
struct Builtin;

// Registers of the running routines, in chunks that never move (ByRef links point into them).
class ValueStack {
 public:
  // Throws "recursion too deep" beyond kMaxStackValues in use.
  Value* Alloc(size_t n);
  void Free(Value* p, size_t n);  // the most recent allocation; clears the values

 private:
  struct Chunk {
    std::unique_ptr<Value[]> data;
    size_t size = 0;
    size_t used = 0;
  };
  std::vector<Chunk> chunks_;
  size_t cur_ = 0;
  size_t total_ = 0;  // values handed out
};

struct Frame {
  Function* fn;
  Value* R;
  const Instr* pc;  // where the routine goes on (saved while it calls another)
  int32_t retReg;   // register of the caller that takes the result
  bool resumeNext;
};

// What a compiled script adds to the session once it compiled without error.
struct CompiledUnit {
  std::vector<std::pair<int, std::unique_ptr<Function>>> functions;  // global slot, routine
  std::unique_ptr<Function> main;
  std::vector<int> declared;                  // variables declared by Dim, ReDim or assignment
  std::vector<std::pair<int, Value>> consts;  // global constants
  std::vector<std::pair<int, std::unique_ptr<ClassDef>>> classes;  // global slot, class
};

class Session {
 public:
  Session() = default;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session();

  std::mutex mu;

  // The slot of a name, made when it is new.
  int GlobalSlot(std::string_view name);
  // The slot of a name, -1 when there is none.
  int FindGlobal(std::string_view foldedName) const;

  // Adds code as one load (loads); file names the file it was read from, empty for a text.
  bool AddCode(std::string_view source, std::string_view file = {});
  bool LoadFile(const char* path);
  double Execute(std::string_view callText);
  void Clear();

  void SetError(const ScriptError& e);
  void ClearError();

  // Interpreter: runs a routine with as many arguments as it has parameters (a class's routine: its object
  // behind them, for Me).
  void Run(Function* f, Value* args, int nargs, Value& result);
  void Charge(int64_t n) {
    steps_ -= n;
    if (steps_ < 0) FailFatal(msg::kTooManySteps);
  }

  // The steps of one run (an AddCode's top-level code, an Execute): from its start, the step limit or what
  // is left of an open shared budget, whichever is less; at its end, what it used is taken from the
  // shared budget.
  class RunSteps {
   public:
    explicit RunSteps(Session& s);
    ~RunSteps();
    RunSteps(const RunSteps&) = delete;
    RunSteps& operator=(const RunSteps&) = delete;

   private:
    Session& s_;
    int64_t granted_;
  };

  // The budget shared by the runs between OpenBudget and CloseBudget; nested opens keep the outer one.
  void OpenBudget(int64_t steps);
  void CloseBudget();
  bool BudgetSpent() const { return budgetDepth_ > 0 && budgetLeft_ <= 0; }

  std::vector<Global> globals;
  std::unordered_map<std::string, int> names;  // folded name -> slot
  std::vector<std::unique_ptr<Function>> functions;
  std::vector<LoadOutcome> loads;  // since the session was cleared, in order

  std::string error;
  int errorLine = 0;
  int errorColumn = 0;
  std::string strResult;

  // Err object of On Error Resume Next.
  int errNumber = 0;
  std::string errDescription;
  std::string errSource;
  std::string errHelpFile;
  int32_t errHelpContext = 0;
  void ClearErr() {
    errNumber = 0;
    errDescription.clear();
    errSource.clear();
    errHelpFile.clear();
    errHelpContext = 0;
  }

  // Rnd: Rnd(0) repeats the number of the seed.
  uint32_t rndSeed = 0x50000;
  // SetLocale: the locale a script set (GetLocale); it changes no format.
  int32_t locale = 1031;

  // Classes and objects (Object.cpp).
  std::vector<std::unique_ptr<ClassDef>> classes;  // every class the loads defined, also replaced ones
  // The id of a member name (o.name), made when it is new.
  int32_t MemberId(std::string_view name);
  const std::string& MemberName(int32_t id) const { return memberNames_[static_cast<size_t>(id)]; }
  // A new object of the class (its Class_Initialize is the caller's); out of memory beyond the limit.
  Value NewObject(ClassDef* cls);
  // An object's value in an expression: its default property's or method's (again while that is an object).
  // Nothing fails with "object variable not set", an object without a default member with "object doesn't
  // support this property or method".
  void ObjectValue(Value& v);
  // obj(args) and obj(args) = value: the object's default member with arguments.
  void CallDefault(const Value& obj, Value* args, int nargs, Value& out);
  void LetDefault(const Value& obj, Value* args, int nargs, const Value& value);
  // A routine run from within an operation of the interpreter (a class's routine: me its object).
  void CallNested(Function* f, const Value* me, Value* args, int nargs, Value& result);
  // The last reference to an object has gone.
  void ObjectEnded(Obj* o) noexcept;

 private:
  // New, o.member and o.member = value (Vm.cpp): the routine entered (its frame pushed), if any.
  Function* ObjectOp(const Instr& in, Value* R, const Value* K, const Instr* pc);
  Value* EnterMethod(Function* f, Value* args, int nargs, const Value& me, int32_t retReg, const Instr* pc);
  void FinishObject(Obj* o) noexcept;
  [[gnu::noinline]] void ForgetTerminateFatal() { terminateFatal_.reset(); }
  void RunTerminate(Obj* o) noexcept;
  // Ends every object: the session's variables let go of theirs (Class_Terminate runs), then what holds
  // itself (cycles) is freed without it.
  void EndObjects() noexcept;

  bool HandleError(ScriptError& e, Function*& fn, Value*& R, const Instr*& pc, size_t entryDepth);
  bool ExecuteFast(std::string_view callText, double& result);
  bool RunCompiled(CompiledUnit& unit);

  ValueStack stack_;
  std::vector<Frame> frames_;
  int64_t steps_ = 0;  // left to the current run
  int budgetDepth_ = 0;
  int64_t budgetLeft_ = 0;
  Function* lastCalled_ = nullptr;

  // The last fast call: its name as written and its slot.
  std::string lastCallName_;
  int lastCallSlot_ = -1;

  std::unordered_map<std::string, int32_t> memberIds_;  // folded member name -> id
  std::vector<std::string> memberNames_;                // as first written
  Obj* liveObjects_ = nullptr;                          // every object that has not ended
  Obj* endingObjects_ = nullptr;                        // objects whose last reference went, to be ended
  size_t objectValues_ = 0;                             // what the objects take (kMaxObjectValues)
  bool draining_ = false;                               // ObjectEnded ends the objects in endingObjects_
  bool endingAll_ = false;                              // EndObjects: no Class_Terminate runs
  int nestedRuns_ = 0;
  int openRuns_ = 0;                                    // RunSteps alive
  std::optional<ScriptError> terminateFatal_;  // a Class_Terminate ran out of steps or stack: the open run stops
};

// Compiles a script for the session; throws ScriptError. Nothing in the session changes except that new
// names get (empty) slots.
void CompileUnit(Session& s, std::string_view source, CompiledUnit& out);
// Compiles an expression (Execute's general call text) into a routine whose value is the expression's.
std::unique_ptr<Function> CompileExpression(Session& s, Program& prog, struct Expr* e);

// Settings shared by all sessions (StepLimit: qxscript.h).
constexpr size_t kMaxCallDepth = 1000;
constexpr size_t kMaxStackValues = size_t(1) << 22;

}  // namespace qxscript
