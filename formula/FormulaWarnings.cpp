#include "formula/FormulaWarnings.h"

#include <cstdio>

namespace formula_warning {

namespace {

std::string Quoted(std::string_view text, std::string_view after) {
  std::string out;
  out.reserve(text.size() + after.size() + 2);
  out.append(1, '\'').append(text).append(1, '\'').append(after);
  return out;
}

}  // namespace

std::string Overwritten(std::string_view name, double value) {
  char number[400];  // "%.2lf" of the largest double has 309 digits before the point
  std::snprintf(number, sizeof number, "%.2lf", value);
  std::string out(name);
  out.append(" wird überschrieben mit ").append(number);
  return out;
}

std::string BadNumber(std::string_view number) { return "Fehlerhaftes Zahlenformat: " + Quoted(number, ""); }

std::string BadCharacter(unsigned char c) {
  if (c >= 32) return "Unerlaubtes Zeichen (" + Quoted(std::string(1, static_cast<char>(c)), ")");
  return "Unerlaubtes Zeichen (ASCII " + std::to_string(static_cast<int>(c)) + ")";
}

std::string BadUnicodeCharacter(uint32_t codePoint) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(codePoint));
  return "Unerlaubtes Zeichen (" + std::string(code) + ")";
}

std::string NotImplemented(std::string_view name) { return Quoted(name, " nicht implementiert."); }

std::string Undefined(std::string_view name) { return Quoted(name, " nicht definiert"); }

std::string UnexpectedToken(std::string_view word) { return "Unerwartetes Symbol: " + std::string(word); }

std::string TrailingText(std::string_view rest) { return "Unerwartete Zeichen: " + std::string(rest); }

std::string Expected(char c) { return Quoted(std::string_view(&c, 1), " erwartet."); }

std::string FunctionError(std::string_view name) { return "Fehler in " + std::string(name); }

}  // namespace formula_warning
