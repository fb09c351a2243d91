/*
 * Loads script text into a session, installs its compiled routines, constants and classes in
 * global slots, and runs calls under a step budget. LoadFile reads a file and hands its text to
 * AddCode, which compiles it and passes the unit to RunCompiled to install it and run its main
 * code. Execute first tries ExecuteFast for plain call text and otherwise parses and compiles the
 * text as an expression. Each outermost run holds a RunSteps guard, which grants steps on entry
 * and charges the steps used on exit. Errors are kept in error, errorLine and errorColumn, and
 * failed loads also keep them in their loads entry.
 */
#include "platform/qxscript/detail/Session.h"

#include <algorithm>
#include <atomic>
#include <optional>

#include "platform/qxscript/detail/Ast.h"
#include "platform/qxscript/detail/Builtins.h"
#include "platform/qxscript/detail/Lexer.h"
#include "platform/qxscript/qxscript.h"
#include "platform/win/codepage.h"
#include "platform/win/errhandlingapi.h"
#include "platform/win/winplat_files.h"

namespace qxscript {

namespace {

// Namespace-scope counters shared by every Session: the per-run step limit and the total steps
// charged by all runs.
std::atomic<int64_t> g_stepLimit{kDefaultStepLimit};
std::atomic<int64_t> g_stepsRun{0};

bool IsNameStart(unsigned char c) {
  // Bytes from 0xC0 up count as letters too, except 0xD7 and 0xF7.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}
// Digits and underscores may follow the first character but never start a name.
bool IsNameChar(unsigned char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '_'; }
bool IsSpace(char c) { return c == ' ' || c == '\t'; }

}  // namespace

int64_t StepLimit() { return g_stepLimit.load(std::memory_order_relaxed); }

// Zero or a negative count is stored as 1.
void SetStepLimit(int64_t steps) { g_stepLimit.store(steps > 0 ? steps : 1, std::memory_order_relaxed); }

int64_t StepsRun() { return g_stepsRun.load(std::memory_order_relaxed); }

// Grants the global limit, lowered to what an open budget has left: with limit 1000 and 300 left
// the run gets 300, and with -5 left it gets 0. It also clears lastCalled_ and counts the open
// run, which CallNested checks.
inline Session::RunSteps::RunSteps(Session& s) : s_(s), granted_(StepLimit()) {
  if (s.budgetDepth_ > 0) granted_ = std::clamp<int64_t>(s.budgetLeft_, 0, granted_);
  s.steps_ = granted_;
  s.lastCalled_ = nullptr;
  ++s.openRuns_;
}

Session::RunSteps::~RunSteps() {
  --s_.openRuns_;
  // A run that ran out has used all it was granted (the last charge may have gone beyond).
  const int64_t used = granted_ - std::max<int64_t>(s_.steps_, 0);
  if (s_.budgetDepth_ > 0) s_.budgetLeft_ -= used;
  g_stepsRun.fetch_add(used, std::memory_order_relaxed);
}

void Session::OpenBudget(int64_t steps) {
  // Only the outermost open sets the amount, so inner opens share the outer budget; CloseBudget
  // ignores closes beyond the opens.
  if (budgetDepth_++ == 0) budgetLeft_ = steps;
}

void Session::CloseBudget() {
  if (budgetDepth_ > 0) --budgetDepth_;
}

// A routine run from within an operation of the interpreter (an object's default member, Class_Terminate).
void Session::CallNested(Function* f, const Value* me, Value* args, int nargs, Value& result) {
  // Limits both nesting through interpreter operations and the overall call depth.
  if (nestedRuns_ >= kMaxNestedRuns || frames_.size() >= kMaxCallDepth) FailFatal(msg::kRecursionTooDeep);
  // The call is unseen by the operation around it: the routine it called last stays.
  struct Nest {
    explicit Nest(Session& s) : s_(s), called_(s.lastCalled_) { ++s_.nestedRuns_; }
    ~Nest() {
      --s_.nestedRuns_;
      s_.lastCalled_ = called_;
    }
    Session& s_;
    Function* called_;
  } nest(*this);
  // A nested call inside a run uses that run's steps; only a call made with no run open gets its
  // own grant.
  std::optional<RunSteps> steps;
  if (openRuns_ == 0) steps.emplace(*this);
  // The arguments and the object behind them; Run links a ByRef parameter to its argument, so an argument
  // that is itself a link (a variable passed on) is taken in and written back.
  std::vector<Value> in(args, args + nargs);
  // Each argument that is a link is replaced by a copy of its target, and the object, if any, is
  // passed after the arguments.
  for (Value& a : in)
    if (a.t == T_REF) a = *a.r;
  if (me) in.push_back(*me);
  Run(f, in.data(), static_cast<int>(in.size()), result);
  // Only linked arguments in a ByRef position get the routine's value back; f->byRef is read at
  // every index below nargs.
  for (int i = 0; i < nargs; ++i)
    if (args[i].t == T_REF && f->byRef[static_cast<size_t>(i)]) *args[i].r = std::move(in[static_cast<size_t>(i)]);
}

int Session::GlobalSlot(std::string_view name) {
  // The map key is the folded name, while the slot keeps the name as given; a name that folds the
  // same returns the existing slot rather than adding one.
  std::string key = FoldName(name);
  auto it = names.find(key);
  if (it != names.end()) return it->second;
  const int slot = static_cast<int>(globals.size());
  globals.emplace_back();
  globals.back().name = std::string(name);
  names.emplace(std::move(key), slot);
  return slot;
}

// The caller must fold the name first, since the key is used unchanged.
int Session::FindGlobal(std::string_view foldedName) const {
  auto it = names.find(std::string(foldedName));
  return it == names.end() ? -1 : it->second;
}

void Session::SetError(const ScriptError& e) {
  error = e.message;
  errorLine = e.line;
  errorColumn = e.column;
}

void Session::ClearError() {
  error.clear();
  errorLine = 0;
  errorColumn = 0;
}

Session::~Session() { EndObjects(); }

void Session::Clear() {
  // Objects are ended before the tables are emptied; the seed and locale go back to the values the
  // session uses by default.
  EndObjects();
  globals.clear();
  names.clear();
  functions.clear();
  loads.clear();
  ClearError();
  strResult.clear();
  ClearErr();
  rndSeed = 0x50000;
  locale = 1031;
  lastCallName_.clear();
  lastCallSlot_ = -1;
  classes.clear();
  memberIds_.clear();
  memberNames_.clear();
}

bool Session::RunCompiled(CompiledUnit& unit) {
  // The index of the load record AddCode pushed just before compiling, so loads must not be empty
  // here.
  const int load = static_cast<int>(loads.size()) - 1;
  // The session takes ownership of the routines and classes, and the globals keep raw pointers to
  // them. A routine's slot is marked undeclared unless the unit's declared list names it.
  for (auto& [slot, fn] : unit.functions) {
    fn->load = load;
    globals[slot].fn = fn.get();
    globals[slot].declared = false;
    functions.push_back(std::move(fn));
  }
  for (int slot : unit.declared) globals[slot].declared = true;
  for (auto& [slot, v] : unit.consts) {
    globals[slot].value = v;
    globals[slot].isConst = true;
  }
  for (auto& [slot, cls] : unit.classes) {
    cls->session = this;
    globals[slot].cls = cls.get();
    classes.push_back(std::move(cls));
  }
  const RunSteps run(*this);
  ClearErr();
  Value result;
  // Errors raised by the main code leave as exceptions, so reaching the return means the run
  // finished.
  Run(unit.main.get(), nullptr, 0, result);
  return true;
}

bool Session::AddCode(std::string_view source, std::string_view file) {
  ClearError();
  if (terminateFatal_) ForgetTerminateFatal();
  loads.emplace_back();
  loads.back().file = CString(file);
  try {
    CompiledUnit unit;
    CompileUnit(*this, source, unit);
    loads.back().compiled = true;
    return RunCompiled(unit);
  } catch (const ScriptError& e) {
    SetError(e);
  } catch (const std::bad_alloc&) {
    SetError(ScriptError{msg::kOutOfMemory});
  }
  // A failed compile or run keeps its message and position in the load record as well as in the
  // session.
  LoadOutcome& outcome = loads.back();
  outcome.error = CString(std::string_view(error));
  outcome.line = errorLine;
  outcome.column = errorColumn;
  return false;
}

bool Session::LoadFile(const char* path) {
  ClearError();
  std::string text;
  if (!winplat::ReadWholeFile(path, winplat::FileKind::kMacroFile, text)) {
    // Read right after the failed read so that the code still belongs to it; a missing file or
    // folder counts as missing.
    const DWORD err = GetLastError();
    const bool missing = err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND;
    // A file that is there but cannot be read says why: its kind's limit, a size that lies, the system's error.
    SetError(ScriptError{missing ? WithName(msg::kFileNotFound, path)
                                 : WithName(msg::kFileUnreadable, path) + ": " +
                                       winplat::ReadFailureReason(winplat::FileKind::kMacroFile, err)});
    LoadOutcome outcome;
    outcome.file = path;
    outcome.error = CString(std::string_view(error));
    outcome.missing = missing;
    if (!missing) outcome.readError = err;
    loads.push_back(outcome);
    return false;
  }
  // A UTF-8 byte order mark is removed and the rest converted to code page 1252 before compiling.
  if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text = winplat::Utf8ToCp1252(text.substr(3));
  return AddCode(text, path);
}

// "Name" or "Name(arg, ...)" with number and string literals: parsed here without the compiler. False when
// the text has another form or the name is no routine of the session.
bool Session::ExecuteFast(std::string_view text, double& result) {
  // The text must end after the name or the closing parenthesis, apart from spaces and tabs.
  size_t p = 0;
  while (p < text.size() && IsSpace(text[p])) ++p;
  const size_t nameStart = p;
  if (p >= text.size() || !IsNameStart(static_cast<unsigned char>(text[p]))) return false;
  while (p < text.size() && IsNameChar(static_cast<unsigned char>(text[p]))) ++p;
  const std::string_view name = text.substr(nameStart, p - nameStart);
  constexpr int kMaxFastArgs = 16;
  Value argv[kMaxFastArgs];
  int argc = 0;
  while (p < text.size() && IsSpace(text[p])) ++p;
  if (p < text.size()) {
    if (text[p] != '(') return false;
    ++p;
    while (p < text.size() && IsSpace(text[p])) ++p;
    if (p < text.size() && text[p] == ')') {
      ++p;
    } else {
      for (;;) {
        // A 17th argument sends the text to the compiler.
        if (argc == kMaxFastArgs) return false;
        while (p < text.size() && IsSpace(text[p])) ++p;
        if (p >= text.size()) return false;
        Value& v = argv[argc++];
        if (text[p] == '"') {
          std::string s;
          ++p;
          for (;;) {
            if (p >= text.size()) return false;
            if (text[p] == '"') {
              // A doubled quote stands for one quote: "a""b" yields a"b.
              if (p + 1 < text.size() && text[p + 1] == '"') {
                s += '"';
                p += 2;
                continue;
              }
              ++p;
              break;
            }
            s += text[p++];
          }
          v.SetStr(s);
        } else {
          bool negative = false;
          // Signs and spaces may precede a number and each minus flips the sign, so "- -3" yields
          // 3.
          while (p < text.size() && (text[p] == '-' || text[p] == '+' || IsSpace(text[p]))) {
            if (text[p] == '-') negative = !negative;
            ++p;
          }
          size_t n = 0;
          try {
            n = ReadNumberLiteral(text.substr(p), v);
          } catch (const ScriptError&) {
            return false;
          }
          if (n == 0) return false;
          p += n;
          // A number run straight into a name, as in 12abc, is left to the compiler.
          if (p < text.size() && IsNameChar(static_cast<unsigned char>(text[p]))) return false;
          if (negative) {
            Value neg;
            Negate(v, neg);
            v = neg;
          }
        }
        while (p < text.size() && IsSpace(text[p])) ++p;
        if (p >= text.size()) return false;
        if (text[p] == ',') {
          ++p;
          continue;
        }
        if (text[p] != ')') return false;
        ++p;
        break;
      }
    }
    while (p < text.size() && IsSpace(text[p])) ++p;
    if (p != text.size()) return false;
  }

  int slot = -1;
  // The cache matches the exact text, so the same name with other casing goes through FindGlobal
  // again.
  if (lastCallSlot_ >= 0 && name == lastCallName_) {
    slot = lastCallSlot_;
  } else {
    slot = FindGlobal(FoldName(name));
    if (slot < 0) return false;
    lastCallName_.assign(name);
    lastCallSlot_ = slot;
  }
  Function* f = globals[slot].fn;
  if (!f) return false;
  // A wrong argument count is reported here with result 0, and the true return stops Execute from
  // compiling the text.
  if (argc != f->nparams) {
    SetError(ScriptError{WithName(msg::kWrongArguments, f->name)});
    result = 0;
    return true;
  }
  // The arguments sit on the session stack and are freed whether Run returns or throws.
  Value* args = argc ? stack_.Alloc(static_cast<size_t>(argc)) : nullptr;
  for (int i = 0; i < argc; ++i) args[i] = std::move(argv[i]);
  try {
    const RunSteps run(*this);
    Value value;  // an object it holds ends while the run's steps are open
    Run(f, args, argc, value);
    result = ResultNumber(value);
  } catch (...) {
    if (args) stack_.Free(args, static_cast<size_t>(argc));
    throw;
  }
  if (args) stack_.Free(args, static_cast<size_t>(argc));
  return true;
}

double Session::Execute(std::string_view callText) {
  ClearError();
  if (terminateFatal_) ForgetTerminateFatal();
  strResult.clear();
  ClearErr();
  // A budget already spent stops the call before any parsing.
  if (BudgetSpent()) {
    SetError(ScriptError{msg::kTooManySteps});
    return 0;
  }
  try {
    double result = 0;
    if (ExecuteFast(callText, result)) return result;
    Program prog;
    Expr* e = ParseExpressionText(callText, prog);
    // Only a bare name or call is checked; other expressions go straight to the compiler.
    if (e->kind == EK::Name || e->kind == EK::Call) {
      // A call of something that is neither a routine, a variable nor a built-in is an error.
      const std::string key = FoldName(e->name);
      const int slot = FindGlobal(key);
      const bool known = (slot >= 0 && (globals[slot].fn || globals[slot].declared || globals[slot].isConst)) ||
                         FindBuiltin(key) || FindBuiltinConstant(key);
      if (!known) throw ScriptError{WithName(msg::kUnknownRoutine, e->name), 1, e->col};
    }
    std::unique_ptr<Function> f = CompileExpression(*this, prog, e);
    const RunSteps run(*this);
    Value value;
    Run(f.get(), nullptr, 0, value);
    return ResultNumber(value);
  } catch (const ScriptError& e) {
    SetError(e);
  } catch (const std::bad_alloc&) {
    SetError(ScriptError{msg::kOutOfMemory});
  }
  // Any failure leaves its message in the session and returns 0.
  return 0;
}

}  // namespace qxscript
