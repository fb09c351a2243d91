/*
 * Builds, once per process, four 256-entry membership tables for the formula character classes and
 * a table from ASCII letters to Greek letter names, and offers lookups over both; it also resets a
 * CFormula record. The lookups see zero entries and "" names until InitFormulaTables has run,
 * since std::call_once fills the tables only then.
 */
#include "document/FormulaRecord.h"

#include <mutex>

#include "platform/richedit/RichText.h"

namespace {

// Indexed by FormulaCharClass, then by byte value.
BYTE g_charTables[4][256];       // zero until InitFormulaTables
LPCTSTR g_greekNames[256];       // null (the empty name) until InitFormulaTables
std::once_flag g_tablesOnce;

// The cast keeps bytes above 127 from indexing below the table.
void SetMembers(BYTE* table, const char* members) {
  for (const char* p = members; *p; ++p) table[static_cast<unsigned char>(*p)] = 1;
}

// Both ends are included, so '0' to '9' marks all ten digits.
void SetRange(BYTE* table, char first, char last) {
  for (int c = first; c <= last; ++c) table[c] = 1;
}

void FillTables() {
  BYTE* name = g_charTables[FORMULA_NAME_CHARS];
  SetRange(name, '0', '9');
  SetRange(name, 'A', 'Z');
  SetRange(name, 'a', 'z');
  SetMembers(name, "_");

  BYTE* expression = g_charTables[FORMULA_EXPRESSION_CHARS];
  SetMembers(expression, " !&()*+,-./;<>@^_|");
  SetRange(expression, '0', '9');
  SetRange(expression, 'A', 'Z');
  SetRange(expression, 'a', 'z');

  BYTE* result = g_charTables[FORMULA_RESULT_CHARS];
  SetMembers(result, "#,-.");
  SetRange(result, '0', '9');

  BYTE* number = g_charTables[FORMULA_NUMBER_CHARS];
  SetMembers(number, ",-.");
  SetRange(number, '0', '9');

  static const char* const kUpper[26] = {"ALPHA", "BETA",    "CHI",   "DELTA", "EPSILON", "PHI",     "GAMMA",
                                         "ETA",   "IOTA",    "THETA", "KAPPA", "LAMBDA",  "MU",      "NU",
                                         "OMICRON", "PI",    "THETA", "RHO",   "SIGMA",   "TAU",     "UPSILON",
                                         "sigma", "OMEGA",   "XI",    "PSI",   "ZETA"};
  static const char* const kLower[26] = {"alpha", "beta",    "chi",   "delta", "epsilon", "phi",     "gamma",
                                         "eta",   "iota",    "phi",   "kappa", "lambda",  "mu",      "nu",
                                         "omicron", "pi",    "theta", "rho",   "sigma",   "tau",     "upsilon",
                                         "pi",    "omega",   "xi",    "psi",   "zeta"};
  // Entry i of each list belongs to the i-th letter, so 'A' + 2 gets kUpper[2].
  for (int i = 0; i < 26; ++i) {
    g_greekNames['A' + i] = kUpper[i];
    g_greekNames['a' + i] = kLower[i];
  }
}

}  // namespace

void InitFormulaTables() { std::call_once(g_tablesOnce, FillTables); }

const BYTE* GetFormulaCharTable(FormulaCharClass charClass) {
  // A class outside 0..3 falls back to index 0, the name table.
  const int index = charClass >= FORMULA_NAME_CHARS && charClass <= FORMULA_NUMBER_CHARS ? charClass : 0;
  return g_charTables[index];
}

LPCTSTR GetGreekLetterName(unsigned char code) {
  // An unsigned char always indexes inside the 256 entries; letters that were never filled stay
  // null and read as "".
  LPCTSTR name = g_greekNames[code];
  return name ? name : "";
}

LPCTSTR GetGreekLetterNameOf(char32_t character) {
  const char32_t letter = richedit::SymbolLetterOf(character);
  // A result of 0 means no Symbol letter shows the character.
  return letter ? GetGreekLetterName(static_cast<unsigned char>(letter)) : "";
}

void CFormula::Clear() {
  kind = KIND_NONE;
  rtfText.Empty();
  start = end = -1;
  resultPos = resultLength = -1;
  symbolSwitches.RemoveAll();
  plainText.Empty();
  name.Empty();
  expression.Empty();
  result.Empty();
  spare.Empty();
  unit.Empty();
  // Two decimals, the same default as the member initialiser.
  digits = 2;
  arialFont = symbolFont = -1;
  fontCount = 0;
  error.code = 0;
  error.text.Empty();
  inSumRange = FALSE;
  heldOut.RemoveAll();
  bracketAt = -1;
  cut.code = 0;
  cut.text.Empty();
}
