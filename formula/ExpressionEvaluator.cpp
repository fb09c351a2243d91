#include "formula/ExpressionEvaluator.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "formula/FormulaNotation.h"
#include "formula/FormulaWarnings.h"
#include "formula/FunctionTables.h"
#include "platform/win/winplat_numbers.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kE = 2.718281828459045;
constexpr std::string_view kEndWord = "<end of expression>";

// Character classes of the tokenizer, one table look-up per character.
enum CharClass : uint8_t {
  kSpace = 1,       // space, tab, line feed, vertical tab, form feed, carriage return
  kDigit = 2,
  kLetter = 4,      // ASCII letters only
  kNameChar = 8,    // letters, digits, underscore
  kOperator = 16,   // a one-character operator
  kBeforeEqual = 32,  // begins a two-character operator with '='
  kBeforeEqualApart = 64,  // the same where signs stand apart
};

constexpr std::array<uint8_t, 256> MakeCharClasses() {
  std::array<uint8_t, 256> classes{};
  for (int c : {' ', '\t', '\n', '\v', '\f', '\r'}) classes[c] = kSpace;
  for (int c = '0'; c <= '9'; ++c) classes[c] = kDigit | kNameChar;
  for (int c = 'a'; c <= 'z'; ++c) classes[c] = kLetter | kNameChar;
  for (int c = 'A'; c <= 'Z'; ++c) classes[c] = kLetter | kNameChar;
  classes['_'] = kNameChar;
  for (int c : {'!', '(', ')', '*', '+', '-', '/', ';', '<', '=', '>', '^'}) classes[c] = kOperator;
  for (int c : {'!', '*', '+', '-', '/', '<', '=', '>'}) classes[c] |= kBeforeEqual | kBeforeEqualApart;
  for (int c : {'+', '-'}) classes[c] &= ~kBeforeEqualApart;
  return classes;
}
constexpr std::array<uint8_t, 256> kCharClasses = MakeCharClasses();

inline bool Is(char c, uint8_t charClass) { return (kCharClasses[static_cast<unsigned char>(c)] & charClass) != 0; }
inline bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// strtod in the C locale, whatever the process locale is; only used for out-of-range literals.
double StrtodClassic(const std::string& text) {
  double value = 0.0;
  winplat::ReadLeadingDouble(text, value);
  return value;
}

// Most literals of formulas: "digits" or "digits.digits", at most 15 digits. Their value is the digits as
// an integer divided by a power of ten, both exact doubles, so the one division rounds as from_chars
// does. False for any other form.
bool ReadShortDecimal(const char* first, const char* last, double& value) {
  static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  if (last - first > 16) return false;
  uint64_t digits = 0;
  const char* point = nullptr;
  for (const char* c = first; c < last; ++c) {
    if (IsDigit(static_cast<unsigned char>(*c))) {
      digits = digits * 10 + static_cast<unsigned>(*c - '0');
    } else if (*c == '.' && !point && c > first && c + 1 < last) {
      point = c;
    } else {
      return false;
    }
  }
  if (first == last || (!point && last - first > 15)) return false;
  value = static_cast<double>(digits) / kPowersOfTen[point ? last - point - 1 : 0];
  return true;
}

}  // namespace

CExpressionEvaluator::CExpressionEvaluator(std::string text) : m_ownText(std::move(text)), m_text(m_ownText) {}

void CExpressionEvaluator::SetVariable(std::string_view name, double value) {
  if (!m_vars) m_vars.emplace();
  auto it = m_vars->find(name);
  if (it != m_vars->end())
    it->second = value;
  else
    m_vars->emplace(std::string(name), value);
}

bool CExpressionEvaluator::GetVariable(std::string_view name, double& value) const {
  return Resolve(FormulaName(name), value);
}

bool CExpressionEvaluator::Resolve(const FormulaName& name, double& value) const {
  if (m_vars) {
    auto it = m_vars->find(name);
    if (it != m_vars->end()) {
      value = it->second;
      return true;
    }
  }
  if (m_source && m_source->LookupValue(name, value)) return true;
  if (name.text == "pi") {
    value = kPi;
    return true;
  }
  if (name.text == "e") {
    value = kE;
    return true;
  }
  return false;
}

void CExpressionEvaluator::Record(int code, std::string_view message) {
  m_messages.emplace_back(message);
  m_codes.push_back(code);
}

void CExpressionEvaluator::Fail(int code, std::string_view message, std::string_view english) {
  Record(code, message);
  m_failureRecorded = true;
  throw std::runtime_error(std::string(english));
}

double CExpressionEvaluator::Evaluate(std::string text) {
  m_ownText = std::move(text);
  m_text = m_ownText;
  return Evaluate();
}

double CExpressionEvaluator::Evaluate() {
  m_pos = 0;
  m_tokenStart = 0;
  m_token = kNone;
  m_word = {};
  m_depth = 0;
  m_failureRecorded = false;
  double value = StatementList();
  if (m_token != kEnd) FailTrailingText();
  return value;
}

void CExpressionEvaluator::FailTrailingText() {
  // The rest never starts with a sign (every level of the grammar takes one as its operator), so the rewrite
  // of the rest is the rest of the rewrite.
  const std::string rest = m_signsApart ? RewriteFormulaText(m_text.substr(m_tokenStart))
                                        : std::string(m_text.substr(m_tokenStart));
  Fail(kFormulaTrailingText, formula_warning::TrailingText(rest), "Unexpected text at end of expression: " + rest);
}

void CExpressionEvaluator::FailCharacter(unsigned char c) {
  if (c >= 32) {
    std::string ch(1, static_cast<char>(c));
    Fail(kFormulaBadCharacter, formula_warning::BadCharacter(c), "Unexpected character: " + ch);
  }
  std::string code = std::to_string(static_cast<int>(c));
  Fail(kFormulaBadCharacter, formula_warning::BadCharacter(c), "Unexpected character (decimal " + code + ")");
}

void CExpressionEvaluator::FailNumber() {
  std::string number(m_word);
  Fail(kFormulaBadNumber, formula_warning::BadNumber(number), "Bad numeric literal: " + number);
}

void CExpressionEvaluator::GetToken(bool signAllowed) {
  const size_t len = m_text.size();
  const char* s = m_text.data();
  size_t pos = m_pos;
  while (pos < len && Is(s[pos], kSpace)) ++pos;
  m_tokenStart = pos;
  m_pos = pos;

  if (pos >= len) {
    if (m_token == kEnd) Fail(kFormulaUnexpectedEnd, formula_warning::kUnexpectedEnd, "Unexpected end of expression.");
    m_token = kEnd;
    m_word = kEndWord;
    return;
  }

  const unsigned char c = static_cast<unsigned char>(s[pos]);
  const uint8_t charClass = kCharClasses[c];
  if (charClass & kLetter) {
    // The name's hash is made on the way, for the look-ups that follow.
    uint64_t hash = FormulaNameHashStep(kFormulaNameHashStart, c);
    size_t end = pos + 1;
    for (; end < len && Is(s[end], kNameChar); ++end)
      hash = FormulaNameHashStep(hash, static_cast<unsigned char>(s[end]));
    m_token = kName;
    m_word = std::string_view(s + pos, end - pos);
    m_nameHash = static_cast<size_t>(hash);
    m_pos = end;
    return;
  }

  const unsigned char next = pos + 1 < len ? static_cast<unsigned char>(s[pos + 1]) : 0;
  if ((charClass & kDigit) || (signAllowed && !m_signsApart && (c == '+' || c == '-') && IsDigit(next))) {
    ReadNumber(pos);
    return;
  }

  if (charClass & kOperator) {
    if (next == '=' && (charClass & (m_signsApart ? kBeforeEqualApart : kBeforeEqual))) {
      switch (c) {
        case '!': m_token = kNotEqual; break;
        case '*': m_token = kMulAssign; break;
        case '+': m_token = kAddAssign; break;
        case '-': m_token = kSubAssign; break;
        case '/': m_token = kDivAssign; break;
        case '<': m_token = kLessEqual; break;
        case '=': m_token = kEqual; break;
        default: m_token = kGreaterEqual; break;
      }
      m_word = std::string_view(s + pos, 2);
      m_pos = pos + 2;
      return;
    }
    m_token = c;
    m_word = std::string_view(s + pos, 1);
    m_pos = pos + 1;
    return;
  }
  if ((c == '&' || c == '|') && next == c) {
    m_token = c == '&' ? kAnd : kOr;
    m_word = std::string_view(s + pos, 2);
    m_pos = pos + 2;
    return;
  }
  FailCharacter(c);
}

void CExpressionEvaluator::ReadNumber(size_t start) {
  const size_t len = m_text.size();
  const char* s = m_text.data();
  size_t p = start;
  if (s[p] == '+' || s[p] == '-') ++p;
  while (p < len && (IsDigit(static_cast<unsigned char>(s[p])) || s[p] == '.')) ++p;
  if (p < len && (s[p] == 'e' || s[p] == 'E')) {
    ++p;
    if (p < len && (s[p] == '+' || s[p] == '-') && !m_signsApart) ++p;
    while (p < len && IsDigit(static_cast<unsigned char>(s[p]))) ++p;
  }
  m_pos = p;
  m_word = std::string_view(s + start, p - start);

  // The whole number text must convert; a leading '+' is not part of the from_chars pattern.
  const char* first = s + start;
  const char* last = s + p;
  bool negate = false;
  if (*first == '+') {
    ++first;
  } else if (*first == '-') {
    ++first;
    negate = true;
  }
  double value = 0.0;
  bool ok = ReadShortDecimal(first, last, value);
  if (!ok) {
    auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    ok = ptr == last && ec == std::errc();
    if (ptr == last && ec == std::errc::result_out_of_range) {
      // Underflow reads as the nearest double (like the C conversion); overflow is a bad literal.
      value = StrtodClassic(std::string(first, last));
      ok = std::isfinite(value);
    }
  }
  if (!ok) FailNumber();
  m_number = negate ? -value : value;
  m_token = kNumber;
}

void CExpressionEvaluator::CheckToken(char c) {
  if (m_token != static_cast<unsigned char>(c)) FailExpected(c);
}

void CExpressionEvaluator::FailExpected(char c) {
  std::string ch(1, c);
  Fail(kFormulaExpected, formula_warning::Expected(c), "'" + ch + "' expected.");
}

void CExpressionEvaluator::Enter() {
  if (++m_depth > kMaxNesting)
    Fail(kFormulaBadNumber, formula_warning::kNestedTooDeeply, "Expression nested too deeply");
}

double CExpressionEvaluator::StatementList() {
  double value = LogicalExpression();
  while (m_token == ';') value = LogicalExpression();
  return value;
}

double CExpressionEvaluator::LogicalExpression() {
  double left = Comparison();
  for (;;) {
    if (m_token == kAnd) {
      double right = Comparison();
      left = (left != 0.0 && right != 0.0) ? 1.0 : 0.0;
    } else if (m_token == kOr) {
      double right = Comparison();
      left = (left != 0.0 || right != 0.0) ? 1.0 : 0.0;
    } else {
      return left;
    }
  }
}

double CExpressionEvaluator::Comparison() {
  double left = AddSubtract();
  for (;;) {
    const int op = m_token;
    if (op != '<' && op != '>' && op != kLessEqual && op != kGreaterEqual && op != kEqual && op != kNotEqual)
      return left;
    double right = AddSubtract();
    bool r = false;
    switch (op) {
      case '<': r = left < right; break;
      case '>': r = left > right; break;
      case kLessEqual: r = left <= right; break;
      case kGreaterEqual: r = left >= right; break;
      case kEqual: r = left == right; break;
      default: r = left != right; break;
    }
    left = r ? 1.0 : 0.0;
  }
}

double CExpressionEvaluator::AddSubtract() {
  double left = Term();
  for (;;) {
    if (m_token == '+')
      left += Term();
    else if (m_token == '-')
      left -= Term();
    else
      return left;
  }
}

double CExpressionEvaluator::Term() {
  double left = Power();
  for (;;) {
    if (m_token == '*') {
      left *= Power();
    } else if (m_token == '/') {
      double divisor = Power();
      if (divisor == 0.0) Fail(kFormulaDivideByZero, formula_warning::kDivideByZero, "Divide by zero");
      left /= divisor;
    } else {
      return left;
    }
  }
}

double CExpressionEvaluator::Power() {
  double left = Primary();
  while (m_token == '^') {
    double right = Primary();
    left = std::pow(left, right);
  }
  return left;
}

double CExpressionEvaluator::Primary() {
  GetToken(true);
  switch (m_token) {
    case kNumber: {
      double value = m_number;
      GetToken(false);
      return value;
    }
    case '(': {
      Enter();
      double value = StatementList();
      CheckToken(')');
      GetToken(true);
      Leave();
      return value;
    }
    case '-': {
      Enter();
      double value = -Power();
      Leave();
      return value;
    }
    case '!': {
      Enter();
      double value = Primary() == 0.0 ? 1.0 : 0.0;
      Leave();
      return value;
    }
    case kName: {
      const FormulaName name(m_word, m_nameHash);
      GetToken(false);
      if (m_token == '(') return FunctionCall(name);
      return Variable(name);
    }
    default:
      FailUnexpectedToken();
  }
}

void CExpressionEvaluator::FailUnexpectedToken() {
  std::string word(m_word);
  Fail(kFormulaUnexpectedToken, formula_warning::UnexpectedToken(word), "Unexpected token: " + word);
}

double CExpressionEvaluator::FunctionCall(const FormulaName& name) {
  FormulaFunction1 f1 = OneArgFunctions ? OneArgFunctions->Lookup(name) : nullptr;
  FormulaFunction2 f2 = (!f1 && TwoArgFunctions) ? TwoArgFunctions->Lookup(name) : nullptr;
  FormulaFunction3 f3 = (!f1 && !f2 && ThreeArgFunctions) ? ThreeArgFunctions->Lookup(name) : nullptr;
  if (!f1 && !f2 && !f3) {
    std::string n(name.text);
    Fail(kFormulaNotImplemented, formula_warning::NotImplemented(n), "Function '" + n + "' not implemented.");
  }
  Enter();
  double result;
  double a = LogicalExpression();
  if (f1) {
    CheckToken(')');
    GetToken(false);
    result = f1(a);
  } else {
    CheckToken(';');
    double b = LogicalExpression();
    if (f2) {
      CheckToken(')');
      GetToken(false);
      result = f2(a, b);
    } else {
      CheckToken(';');
      double c = LogicalExpression();
      CheckToken(')');
      GetToken(false);
      result = f3(a, b, c);
    }
  }
  Leave();
  if (std::isnan(result)) throw std::runtime_error(formula_warning::FunctionError(name.text));
  return result;
}

double CExpressionEvaluator::Variable(const FormulaName& name) {
  double value = 0.0;
  if (!Resolve(name, value)) {
    std::string n(name.text);
    Record(kFormulaUndefined, formula_warning::Undefined(n));
    if (!m_vars) m_vars.emplace();
    m_vars->emplace(std::move(n), 0.0);
    value = 0.0;
  }
  const int op = m_token;
  if (op != '=' && op != kAddAssign && op != kSubAssign && op != kMulAssign && op != kDivAssign) return value;

  Enter();
  double right = LogicalExpression();
  switch (op) {
    case '=': value = right; break;
    case kAddAssign: value += right; break;
    case kSubAssign: value -= right; break;
    case kMulAssign: value *= right; break;
    default:
      if (right == 0.0) Fail(kFormulaDivideByZero, formula_warning::kDivideByZero, "Divide by zero");
      value /= right;
      break;
  }
  Leave();
  SetVariable(name.text, value);
  return value;
}
