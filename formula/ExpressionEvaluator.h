// The expression evaluator of the formula language: a recursive-descent interpreter over doubles.
// One object evaluates one text; it throws std::runtime_error (English text) on an error after recording
// the German message and its code. Names it does not hold itself are looked up through a variable source
// (a scope chain), so no variable table is copied before a formula runs.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Message codes of the evaluator (and the scope's overwrite warning, code 1).
enum : int {
  kFormulaOverwritten = 0x1,
  kFormulaUnexpectedEnd = 0x2,
  kFormulaBadNumber = 0x4,   // also: function domain errors, NaN results, nesting too deep
  kFormulaBadCharacter = 0x8,
  kFormulaNotImplemented = 0x10,
  kFormulaUndefined = 0x20,
  kFormulaDivideByZero = 0x40,
  kFormulaUnexpectedToken = 0x80,
  kFormulaTrailingText = 0x100,
  kFormulaExpected = 0x200,
};

// Transparent string hash: lookups by std::string_view without building a std::string.
struct FormulaNameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// A table from a case-sensitive name to a function; filling a name again replaces the entry.
template <typename F>
class CFormulaFunctionTable {
 public:
  void SetAt(std::string_view name, F f) { m_map.insert_or_assign(std::string(name), f); }
  F Lookup(std::string_view name) const {
    auto it = m_map.find(name);
    return it == m_map.end() ? nullptr : it->second;
  }
  size_t GetCount() const { return m_map.size(); }

 private:
  std::unordered_map<std::string, F, FormulaNameHash, std::equal_to<>> m_map;
};

using FormulaFunction1 = double (*)(double);
using FormulaFunction2 = double (*)(double, double);
using FormulaFunction3 = double (*)(double, double, double);

// The three process-wide function tables; built by BuildFunctionTables (formula engine start-up), null
// before and after. Read-only while formulas are evaluated.
extern CFormulaFunctionTable<FormulaFunction1>* OneArgFunctions;
extern CFormulaFunctionTable<FormulaFunction2>* TwoArgFunctions;
extern CFormulaFunctionTable<FormulaFunction3>* ThreeArgFunctions;

void BuildFunctionTables();
void DestroyFunctionTables();

class CExpressionEvaluator {
 public:
  // Resolves a name that the evaluator's own table does not hold.
  class IVariableSource {
   public:
    virtual bool LookupValue(std::string_view name, double& value) const = 0;

   protected:
    ~IVariableSource() = default;
  };

  // Deepest nesting of parentheses, unary operators, calls and assignments.
  static constexpr int kMaxNesting = 256;

  explicit CExpressionEvaluator(std::string text);

  CExpressionEvaluator(const CExpressionEvaluator&) = delete;
  CExpressionEvaluator& operator=(const CExpressionEvaluator&) = delete;

  // Entries of the evaluator's own table; they hide the source's variables and the constants pi and e.
  void SetVariable(std::string_view name, double value);
  bool GetVariable(std::string_view name, double& value) const;
  void SetVariableSource(const IVariableSource* source) { m_source = source; }

  // Evaluates the whole text; returns the value of its final statement.
  double Evaluate();
  // Stores another text and evaluates it (no rewrite).
  double Evaluate(std::string text);

  const std::vector<std::string>& GetMessages() const { return m_messages; }
  const std::vector<int>& GetCodes() const { return m_codes; }
  // TRUE when the last exception came with its own message (a function's domain error comes without).
  bool FailureRecorded() const { return m_failureRecorded; }

 private:
  enum Token : int {
    kNone = 0,
    kName = 256,
    kNumber,
    kEnd,
    kLessEqual,
    kGreaterEqual,
    kEqual,
    kNotEqual,
    kAnd,
    kOr,
    kAddAssign,
    kSubAssign,
    kMulAssign,
    kDivAssign,
  };

  void GetToken(bool signAllowed);
  void ReadNumber(size_t start);
  double StatementList();
  double LogicalExpression();
  double Comparison();
  double AddSubtract();
  double Term();
  double Power();
  double Primary();
  double FunctionCall(std::string_view name);
  double Variable(std::string_view name);
  void CheckToken(char c);
  void Enter();
  void Leave() { --m_depth; }

  [[noreturn]] void Fail(int code, std::string message, const std::string& english);
  void Record(int code, std::string message);
  bool Resolve(std::string_view name, double& value) const;

  std::string m_text;
  size_t m_pos = 0;
  size_t m_tokenStart = 0;
  int m_token = kNone;
  std::string_view m_word;
  double m_number = 0.0;
  int m_depth = 0;
  bool m_failureRecorded = false;
  const IVariableSource* m_source = nullptr;
  std::unordered_map<std::string, double, FormulaNameHash, std::equal_to<>> m_vars;
  std::vector<std::string> m_messages;
  std::vector<int> m_codes;
};
