// Feeds arbitrary bytes as formula text through COrvanParser::Evaluate (with the rewrite) and through
// CDouble::SetText, in a scope chain that defines a few names. A text whose rewrite only puts blanks around
// its signs must read, signs apart, exactly as its rewrite.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "formula/BuiltinFunctions.h"
#include "formula/Double.h"
#include "formula/ExpressionEvaluator.h"
#include "formula/FormulaEngine.h"
#include "formula/FormulaNotation.h"
#include "formula/OrvanParser.h"

namespace {

struct Reading {
  bool ok = false;
  double value = 0.0;
  std::string exception;
  std::vector<std::string> messages;
  std::vector<int> codes;
  bool operator==(const Reading&) const = default;
};

Reading Read(const std::string& text, bool signsApart) {
  SeedRandom(1);
  CExpressionEvaluator evaluator(text);
  evaluator.SetVariable("a", 2.0);
  if (signsApart) evaluator.SetSignsApart();
  Reading r;
  try {
    r.value = evaluator.Evaluate();
    r.ok = true;
  } catch (const std::runtime_error& e) {
    r.exception = e.what();
  }
  if (r.value != r.value) r.value = 0.0;  // NaN compares unequal to itself
  r.messages = evaluator.GetMessages();
  r.codes = evaluator.GetCodes();
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FormulaEngineStartup();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The text ends at the first zero byte, as a CString would.
  std::string text(reinterpret_cast<const char*>(data), size);
  text.resize(text.find('\0') == std::string::npos ? size : text.find('\0'));

  SeedRandom(1);
  COrvanParser module(GlobalParser);
  module.SetVariable("Pos1\\a", "A", "kN", 2.0);
  module.SetVariable("pi", "", "", 3.0);
  COrvanParser local(&module);
  local.SetVariable("b", "B", "m", -0.5);

  double value = 0.0;
  BOOL ok = local.Evaluate(text.c_str(), value);
  // Every failure leaves at least one warning; a success leaves only undefined names.
  if (!ok && local.GetWarningCount() == 0) __builtin_trap();
  if (ok)
    for (int i = 0; i < local.GetWarningCount(); ++i)
      if (local.GetWarnings()[i].code != 0x20) __builtin_trap();

  if (FormulaRewriteOf(text) == FormulaRewrite::kSigns && !(Read(text, true) == Read(RewriteFormulaText(text), false)))
    __builtin_trap();

  CDouble d(0.0, &local);
  d.SetText(text.c_str());
  d.GetValue();
  (void)d.GetText();
  return 0;
}
