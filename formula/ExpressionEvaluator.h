// The expression evaluator of the formula language: a recursive-descent interpreter over doubles.
// One object evaluates one text; it throws std::runtime_error (English text) on an error after recording
// the German message and its code (formula/FormulaWarnings.h). Functions come from the built-in function
// tables (formula/FunctionTables.h). Names it does not hold itself are looked up through a variable source
// (a scope chain), so no variable table is copied before a formula runs.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "formula/FormulaNameHash.h"

class CExpressionEvaluator {
 public:
  // Resolves a name that the evaluator's own table does not hold.
  class IVariableSource {
   public:
    virtual bool LookupValue(const FormulaName& name, double& value) const = 0;

   protected:
    ~IVariableSource() = default;
  };

  // Deepest nesting of parentheses, unary operators, calls and assignments.
  static constexpr int kMaxNesting = 256;

  explicit CExpressionEvaluator(std::string text);
  // A text the caller keeps alive and unchanged while the evaluator uses it.
  struct BorrowedText {
    std::string_view text;
  };
  explicit CExpressionEvaluator(BorrowedText text) : m_text(text.text) {}

  CExpressionEvaluator(const CExpressionEvaluator&) = delete;
  CExpressionEvaluator& operator=(const CExpressionEvaluator&) = delete;

  // Entries of the evaluator's own table; they hide the source's variables and the constants pi and e.
  void SetVariable(std::string_view name, double value);
  bool GetVariable(std::string_view name, double& value) const;
  void SetVariableSource(const IVariableSource* source) { m_source = source; }
  // Reads every sign '+' and '-' as though blanks surrounded it, as in the rewrite of a formula
  // (formula/FormulaNotation.h): a sign then begins no number or exponent, forms no "+=" or "-=", and the
  // rest of the text quoted by an error shows the blanks. For a text whose rewrite only adds those blanks,
  // this reads the text as its rewrite reads.
  void SetSignsApart() { m_signsApart = true; }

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
  double FunctionCall(const FormulaName& name);
  double Variable(const FormulaName& name);
  void CheckToken(char c);
  void Enter();
  void Leave() { --m_depth; }

  [[noreturn, gnu::cold]] void Fail(int code, std::string_view message, std::string_view english);
  [[noreturn, gnu::cold]] void FailCharacter(unsigned char c);
  [[noreturn, gnu::cold]] void FailNumber();
  [[noreturn, gnu::cold]] void FailExpected(char c);
  [[noreturn, gnu::cold]] void FailUnexpectedToken();
  [[noreturn, gnu::cold]] void FailTrailingText();
  void Record(int code, std::string_view message);
  bool Resolve(const FormulaName& name, double& value) const;

  std::string m_ownText;  // the text unless borrowed
  std::string_view m_text;
  size_t m_pos = 0;
  size_t m_tokenStart = 0;
  int m_token = kNone;
  std::string_view m_word;
  size_t m_nameHash = 0;  // of m_word when the token is a name
  double m_number = 0.0;
  int m_depth = 0;
  bool m_failureRecorded = false;
  bool m_signsApart = false;
  const IVariableSource* m_source = nullptr;
  // Made by the first assignment or undefined name: most formulas have neither.
  std::optional<std::unordered_map<std::string, double, FormulaNameHash, FormulaNameEqual>> m_vars;
  std::vector<std::string> m_messages;
  std::vector<int> m_codes;
};
