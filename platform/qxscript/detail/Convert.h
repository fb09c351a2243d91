// VBScript's conversion, arithmetic and comparison rules on Variants. Failures throw ScriptError.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/qxscript/detail/Value.h"

namespace qxscript {

// Binary operators, in the order of the interpreter's opcodes.
enum BinOp : uint8_t {
  B_ADD,
  B_SUB,
  B_MUL,
  B_DIV,
  B_IDIV,
  B_MOD,
  B_POW,
  B_CAT,
  B_EQ,
  B_NE,
  B_LT,
  B_GT,
  B_LE,
  B_GE,
  B_AND,
  B_OR,
  B_XOR,
  B_EQV,
  B_IMP,
  B_COUNT
};

// Numbers as text: 15 significant digits (7 for Single), the exponent form outside 1E-05..1E+15 ("1E-07",
// "1.5E+20"), "." as the decimal point.
std::string NumberText(double d, bool single = false);
// A number as VBScript reads it from text: blanks around it, an optional sign, digits with an optional
// point and exponent (E or D), or "&H" hexadecimal / "&O" octal. False when the text is no number or
// beyond the range of a Double.
bool ParseNumber(std::string_view text, double& out);
// A number literal of the language (as in the source or a call text): whole numbers are Integer, Long or
// Double by size, others Double. Returns the count of characters read (0: no number).
size_t ReadNumberLiteral(std::string_view text, Value& out);

// Days since 30.12.1899 to a calendar date and back.
void DateParts(double serial, int& year, int& month, int& day, int& hour, int& minute, int& second);
double DateSerialOf(int64_t year, int64_t month, int64_t day);  // months and days may overflow
std::string DateText(double serial);                             // "dd.mm.yyyy hh:mm:ss" (parts left out)

double BankersRound(double d);

// Conversions; Null raises "invalid use of Null" unless said otherwise, arrays "type mismatch".
double ToDouble(const Value& v);
int32_t ToLong(const Value& v);      // rounded half to even; overflow beyond the range of Long
int32_t ToInteger(const Value& v);   // the same for the range of Integer
bool ToBool(const Value& v);         // CBool: numbers, Booleans, "True"/"False" and numeric texts
bool ConditionValue(const Value& v);  // If/While/Until: as CBool, but Null and Empty are False
std::string ToStr(const Value& v);
void AppendText(std::string& out, const Value& v);  // ToStr appended
// The text of a value, or a view of the value's own string; buffer holds a converted one.
std::string_view TextOf(const Value& v, std::string& buffer);
bool IsNumericValue(const Value& v);  // IsNumeric
// A Variant's numeric value for Execute's result: numbers, numeric texts, an object's default value;
// everything else 0.
double ResultNumber(const Value& v);

// out = a op b. Comparisons take literal flags: bit 0 when a is a constant of the source, bit 1 for b
// (a string compared with a number constant, or a number with a string constant, compares as numbers when
// the text is numeric).
void BinaryOp(BinOp op, const Value& a, const Value& b, Value& out, unsigned literalFlags = 0);
// Three-way comparison for Select Case and the comparison operators; returns 2 when either side is Null.
int CompareValues(const Value& a, const Value& b, unsigned literalFlags, bool textCompare = false);
void Negate(const Value& a, Value& out);
void LogicalNot(const Value& a, Value& out);
// out = a & b, appending in place when out is a and its string is not shared.
void Concat(const Value& a, const Value& b, Value& out);

int CompareText(std::string_view a, std::string_view b, bool ignoreCase);

}  // namespace qxscript
