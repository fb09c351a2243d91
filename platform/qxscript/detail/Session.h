// A script session: its names, routines and interpreter state. Used by one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/qxscript/detail/Code.h"
#include "platform/qxscript/detail/Errors.h"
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
};

class Session {
 public:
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

  // Interpreter.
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

 private:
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
