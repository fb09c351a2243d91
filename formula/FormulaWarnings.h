// Codes and German texts of the formula warnings: the messages the evaluator records and the overwrite
// warning of a variable scope. None of these texts passes through the localisation library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

namespace formula_warning {

inline constexpr std::string_view kUnexpectedEnd = "Unerwartetes Ende der Formel";
inline constexpr std::string_view kDivideByZero = "Division durch Null.";
inline constexpr std::string_view kNestedTooDeeply = "Formel zu tief verschachtelt";
// A formula whose left side, where its name would stand, is empty.
inline constexpr std::string_view kNameExpected = "Name erwartet.";
// A result whose digits would make the formula's text longer than a formula is read (kFormulaBadNumber).
inline constexpr std::string_view kResultTooLong = "Ergebnis zu lang für die Formel";

// "<name> wird überschrieben mit <value, two decimals>"
std::string Overwritten(std::string_view name, double value);
// "Fehlerhaftes Zahlenformat: '<number>'"
std::string BadNumber(std::string_view number);
// "Unerlaubtes Zeichen ('<c>')" for a byte of 32 or more, else "Unerlaubtes Zeichen (ASCII <value>)".
std::string BadCharacter(unsigned char c);
// "Unerlaubtes Zeichen (U+<hexadecimal, at least four digits>)": a character that a formula's text cannot
// hold in code page 1252.
std::string BadUnicodeCharacter(uint32_t codePoint);
// "'<name>' nicht implementiert."
std::string NotImplemented(std::string_view name);
// "'<name>' nicht definiert"
std::string Undefined(std::string_view name);
// "Unerwartetes Symbol: <word>"
std::string UnexpectedToken(std::string_view word);
// "Unerwartete Zeichen: <rest of the text>"
std::string TrailingText(std::string_view rest);
// "'<c>' erwartet."
std::string Expected(char c);
// "Fehler in <name>": a built-in function's domain error or NaN result.
std::string FunctionError(std::string_view name);

}  // namespace formula_warning
