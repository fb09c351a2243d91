/*
 * Converts script values between the language's types, reads numbers from text, formats numbers
 * and dates as text, maps messages and HRESULT codes to error numbers, and evaluates the binary
 * and unary operators. The error helpers at the top throw ScriptError, and every conversion uses
 * them on bad input. ParseNumber checks a whole text and ReadNumberLiteral reads a prefix of
 * source text; both rest on ReadRadixLiteral, ScanDecimal and DecimalValue. BinaryOp sends each
 * operator to Arithmetic, CompareValues, Concat or Logical. The arithmetic and logical paths turn
 * each operand into a Num with a rank and store the result in the type of the wider rank, widening
 * further when a whole result does not fit.
 */
#include "platform/qxscript/detail/Convert.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/qxscript/detail/Currency.h"
#include "platform/qxscript/detail/Errors.h"
#include "platform/win/codepage.h"
#include "platform/win/winplat_numbers.h"

namespace qxscript {

// ---- errors ----------------------------------------------------------------------------------------------

std::string WithName(std::string_view message, std::string_view name) {
  // The result is the message, a colon, and the name in single quotes. ErrorNumberOf can still
  // match such a text, because it compares only the leading message.
  std::string text(message);
  text += ": '";
  text += name;
  text += '\'';
  return text;
}

// Both numeric fields are 0 here. FailFatal differs only in passing true as a fourth field.
void Fail(std::string_view message) { throw ScriptError{std::string(message), 0, 0}; }

void FailFatal(std::string_view message) { throw ScriptError{std::string(message), 0, 0, true}; }

void FailName(std::string_view message, std::string_view name) { throw ScriptError{WithName(message, name), 0, 0}; }

namespace {

// Error numbers and their messages. A number listed twice reads back as its first message; a message
// matches a text that starts with it ("Variable nicht definiert: 'x'").
struct NumberedMessage {
  int number;
  const char* message;
};
// Order matters. ErrorNumberOf returns the first entry whose message starts the text, and
// ErrorMessageOf returns the first entry with the number. So 13 reads back as kTypeMismatch, and
// 458 as kUnsupportedType rather than the literal text further down.
constexpr NumberedMessage kNumberedMessages[] = {
    {5, msg::kInvalidCall},           {6, msg::kOverflow},
    {7, msg::kOutOfMemory},           {9, msg::kSubscript},
    {10, msg::kArrayFixed},           {11, msg::kDivisionByZero},
    {13, msg::kTypeMismatch},         {13, msg::kUnknownRoutine},
    {28, msg::kRecursionTooDeep},     {35, msg::kSubNotDefined},
    {51, msg::kInternal},             {53, msg::kFileNotFound},
    {70, msg::kPermissionDenied},     {76, msg::kPathNotFound},
    {91, msg::kObjectNotSet},         {92, msg::kForNotInitialized},
    {94, msg::kInvalidNull},          {424, msg::kObjectRequired},
    {429, msg::kNotAllowed},          {438, msg::kNoSuchMember},
    {449, msg::kArgumentNotOptional}, {450, msg::kWrongArguments},
    {451, msg::kNotCollection},       {458, msg::kUnsupportedType},
    {500, msg::kUndefinedVariable},
    {501, msg::kIllegalAssignment},
    // Standard texts of numbers only scripts raise.
    {3, "Return ohne GoSub"},
    {14, "Nicht genügend Zeichenfolgenspeicher"},
    {17, "Angeforderte Operation kann nicht durchgeführt werden"},
    {48, "Fehler beim Laden einer DLL"},
    {52, "Dateiname oder -nummer falsch"},
    {54, "Dateimodus falsch"},
    {55, "Datei bereits geöffnet"},
    {57, "Geräte-E/A-Fehler"},
    {58, "Datei existiert bereits"},
    {61, "Datenträger voll"},
    {62, "Einlesen hinter Dateiende"},
    {67, "Zu viele Dateien"},
    {68, "Gerät nicht verfügbar"},
    {71, "Datenträger nicht bereit"},
    {74, "Umbenennen bei Angabe unterschiedlicher Laufwerke nicht möglich"},
    {75, "Fehler beim Zugriff auf Pfad/Datei"},
    {322, "Erforderliche temporäre Datei kann nicht erstellt werden"},
    {430, "Klasse unterstützt keine Automatisierung"},
    {432, "Datei- oder Klassenname während Automatisierungsoperation nicht gefunden"},
    {440, "Automatisierungsfehler"},
    {445, "Objekt unterstützt diese Aktion nicht"},
    {446, "Objekt unterstützt keine benannten Argumente"},
    {447, "Objekt unterstützt die aktuelle Ländereinstellung nicht"},
    {448, "Benanntes Argument nicht gefunden"},
    {453, "Angegebene DLL-Funktion nicht gefunden"},
    {457, "Dieser Schlüssel ist bereits einem Element dieser Auflistung zugeordnet"},
    {458, "Variable verwendet einen in VBScript nicht unterstützten Automatisierungstyp"},
    {462, "Der Remote-Servercomputer existiert nicht oder ist nicht verfügbar"},
    {481, "Ungültiges Bild"},
    {502, "Objekt nicht sicher für Skripting"},
    {503, "Objekt nicht sicher für Initialisierung"},
    {504, "Objekt nicht sicher für Erstellung"},
    {505, "Ungültiger oder nicht qualifizierter Verweis"},
    {506, msg::kClassNotDefined},
    {507, "Eine Ausnahme ist aufgetreten"},
};

// HRESULTs that stand for an error number of the language.
struct MappedResult {
  uint32_t hresult;
  int number;
};
// RaisedErrorNumber looks here only after its check for codes that carry the number directly. A
// code listed here becomes its language number; any other code passes through unchanged.
constexpr MappedResult kMappedResults[] = {
    {0x80004001, 445},  // not implemented
    {0x80004002, 430},  // no such interface
    {0x80020003, 438},  // member not found
    {0x80020005, 13},   // type mismatch
    {0x80020006, 438},  // unknown name
    {0x80020008, 458},  // bad variable type
    {0x8002000A, 6},    // overflow
    {0x8002000B, 9},    // bad index
    {0x8002000D, 10},   // array locked
    {0x8002000E, 450},  // bad parameter count
    {0x8002000F, 449},  // parameter not optional
    {0x80020011, 451},  // not a collection
    {0x80020012, 11},   // division by zero
    {0x80030002, 53},   // storage: file not found
    {0x80030003, 76},   // storage: path not found
    {0x80030005, 70},   // storage: access denied
    {0x80030008, 7},    // storage: out of memory
    {0x80040154, 429},  // class not registered
    {0x800401E3, 429},  // operation unavailable
    {0x800401F3, 429},  // invalid class string
    {0x80070002, 53},   // file not found
    {0x80070003, 76},   // path not found
    {0x80070005, 70},   // access denied
    {0x8007000E, 7},    // out of memory
    {0x80070057, 5},    // invalid argument
};

}  // namespace

// Searches kNumberedMessages in order, and any text that starts with none of the messages gets
// 1000. substr clamps when the text is shorter than a message, so such a text compares unequal and
// cannot match it.
int ErrorNumberOf(std::string_view message) {
  for (const NumberedMessage& m : kNumberedMessages)
    if (message.substr(0, std::char_traits<char>::length(m.message)) == m.message) return m.number;
  return 1000;
}

// Numbers missing from the table get kUnknownRuntimeError.
std::string ErrorMessageOf(int number) {
  for (const NumberedMessage& m : kNumberedMessages)
    if (m.number == number) return m.message;
  return msg::kUnknownRuntimeError;
}

// Codes with 0x800A in the upper 16 bits carry the number in their low 16 bits, so 0x800A000B
// gives 11. Listed HRESULTs map through kMappedResults. Every other value, including plain
// positive numbers such as 5, is returned unchanged.
int32_t RaisedErrorNumber(int32_t number) {
  const uint32_t u = static_cast<uint32_t>(number);
  if ((u & 0xFFFF0000u) == 0x800A0000u) return static_cast<int32_t>(u & 0xFFFF);
  for (const MappedResult& m : kMappedResults)
    if (m.hresult == u) return m.number;
  return number;
}

// ---- numbers and text --------------------------------------------------------------------------------------

std::string NumberText(double d, bool single) {
  // Zero is handled first, so both +0 and -0 print as "0".
  if (d == 0) return "0";
  char buf[64];
  // General format with 7 significant digits for Single and 15 for Double picks fixed or exponent
  // notation and drops trailing zeros. For example, 1e20 comes out as "1e+20", and the loop below
  // uppercases it to "1E+20".
  const auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, single ? 7 : 15);
  std::string text(buf, res.ptr);
  for (char& c : text)
    if (c == 'e') c = 'E';
  return text;
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Returns -1 for any character that is not a hex digit, and that -1 ends the digit loops of the
// callers.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "&H..." or "&O..." at text[0]: the count read (0 when it is none) and the value, Integer for up to four
// hexadecimal (six octal) digits, else Long, and Long with the suffix "&" ("&HFFFF&" is 65535); -1 when it
// does not fit 32 bits.
int ReadRadixLiteral(std::string_view text, Value& out) {
  // Needs at least the '&', the kind letter and one digit.
  if (text.size() < 3 || text[0] != '&') return 0;
  // OR with 0x20 lowercases an ASCII letter, so both "&H" and "&h" are accepted, and likewise "&O"
  // and "&o".
  const char kind = static_cast<char>(text[1] | 0x20);
  if (kind != 'h' && kind != 'o') return 0;
  const unsigned base = kind == 'h' ? 16 : 8;
  size_t n = 2;
  uint64_t v = 0;
  size_t digits = 0;
  for (; n < text.size(); ++n) {
    const int dg = HexDigit(text[n]);
    if (dg < 0 || static_cast<unsigned>(dg) >= base) break;
    v = v * base + static_cast<unsigned>(dg);
    // The check runs after every digit, so the 64-bit accumulator reaches the limit long before it
    // could overflow.
    if (v > 0xFFFFFFFFull) return -1;
    ++digits;
  }
  // A prefix such as "&H" followed by no valid digit reads as nothing (0), not as an overflow.
  if (digits == 0) return 0;
  const bool isLong = n < text.size() && text[n] == '&';
  if (isLong) ++n;
  // Integer needs no '&' suffix, a value within 16 bits, and for hex at most four digits; for
  // octal only the value limit counts. "&HFFFF" becomes Integer -1 through the 16-bit cast, while
  // the five-digit "&H0FFFF" becomes Long 65535.
  if (!isLong && v <= 0xFFFF && (base == 16 ? digits <= 4 : v <= 0177777)) {
    out = Value::Int(static_cast<int16_t>(static_cast<uint16_t>(v)));
    // The type is set to T_INTEGER explicitly, so the result is Integer whatever type Value::Int
    // assigns.
    out.t = T_INTEGER;
  } else {
    // Values above 0x7FFFFFFF wrap to negative Longs, so "&HFFFFFFFF" becomes -1.
    out = Value::Long(static_cast<int32_t>(static_cast<uint32_t>(v)));
  }
  return static_cast<int>(n);
}

// Digits with an optional point and exponent (E or D) at text[0]; the count read, 0 when there are no digits.
// isWhole tells whether neither point nor exponent was read.
size_t ScanDecimal(std::string_view text, bool& isWhole) {
  size_t n = 0;
  size_t digits = 0;
  while (n < text.size() && text[n] >= '0' && text[n] <= '9') ++n, ++digits;
  isWhole = true;
  if (n < text.size() && text[n] == '.') {
    size_t m = n + 1;
    size_t frac = 0;
    while (m < text.size() && text[m] >= '0' && text[m] <= '9') ++m, ++frac;
    // A lone '.' with no digits on either side is not a number. "5." and ".5" are accepted, and
    // both count as not whole.
    if (digits + frac == 0) return 0;
    digits += frac;
    n = m;
    isWhole = false;
  }
  if (digits == 0) return 0;
  // An exponent letter with no digits after it, as in "1E" or "1E+", is left unread. The count
  // then stops before the letter, and the number stays whole.
  if (n < text.size() && (text[n] == 'e' || text[n] == 'E' || text[n] == 'd' || text[n] == 'D')) {
    size_t m = n + 1;
    if (m < text.size() && (text[m] == '+' || text[m] == '-')) ++m;
    const size_t start = m;
    while (m < text.size() && text[m] >= '0' && text[m] <= '9') ++m;
    if (m > start) {
      n = m;
      isWhole = false;
    }
  }
  return n;
}

// The decimal number of text (as ScanDecimal read it); false beyond the range of a Double.
bool DecimalValue(std::string_view text, double& out) {
  // The text is copied into a writable buffer so that a D exponent can become 'e' for from_chars.
  // Texts of 64 characters or more use the heap string instead of the stack array.
  char small[64];
  std::string large;
  char* buf = small;
  if (text.size() >= sizeof small) {
    large.resize(text.size() + 1);
    buf = large.data();
  }
  for (size_t k = 0; k < text.size(); ++k) buf[k] = (text[k] == 'd' || text[k] == 'D') ? 'e' : text[k];
  double v = 0;
  const auto res = std::from_chars(buf, buf + text.size(), v);
  // Only a reparse that is infinite, or one that fails, is rejected. A tiny value that underflows
  // is kept as the fallback parse returned it.
  if (res.ec == std::errc::result_out_of_range) {
    // Overflow or underflow: strtod tells which.
    if (!winplat::ParseDouble(std::string_view(buf, text.size()), v) || std::isinf(v)) return false;
  } else if (res.ec != std::errc() || res.ptr != buf + text.size()) {
    // Leftover characters, or any other parse error, reject the whole text.
    return false;
  }
  out = v;
  return true;
}

}  // namespace

// Accepts a text only if it is a number in full. Blanks at either end are trimmed and one sign is
// allowed, then it must be a complete radix literal or a complete decimal. For example, " -&H10 "
// yields -16 and "1.5x" fails.
bool ParseNumber(std::string_view text, double& out) {
  // ChargeSteps is called with one unit per 64 characters of input.
  ChargeSteps(static_cast<int64_t>(text.size() / 64));
  size_t b = 0, e = text.size();
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  text = text.substr(b, e - b);
  if (text.empty()) return false;
  bool negative = false;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  if (text[0] == '&') {
    Value v;
    const int n = ReadRadixLiteral(text, v);
    // The radix literal must use up the rest of the text. Overflow (-1) and no literal (0) both
    // fail.
    if (n <= 0 || static_cast<size_t>(n) != text.size()) return false;
    // v.i is read whether the literal came out Integer or Long. So "&HFFFF" gives -1 and "-&HFFFF"
    // gives 1.
    out = negative ? -static_cast<double>(v.i) : static_cast<double>(v.i);
    return true;
  }
  bool whole = false;
  const size_t n = ScanDecimal(text, whole);
  if (n == 0 || n != text.size()) return false;
  double v = 0;
  if (!DecimalValue(text, v)) return false;
  out = negative ? -v : v;
  return true;
}

// Returns how many characters form a number literal at the start of the text, and 0 when none
// starts there. Unlike ParseNumber it accepts no sign or blanks, and it may stop before the end of
// the text.
size_t ReadNumberLiteral(std::string_view text, Value& out) {
  if (!text.empty() && text[0] == '&') {
    const int n = ReadRadixLiteral(text, out);
    // A radix literal wider than 32 bits is an overflow error rather than a failed match.
    if (n < 0) Fail(msg::kOverflow);
    return static_cast<size_t>(n);
  }
  bool whole = false;
  const size_t n = ScanDecimal(text, whole);
  if (n == 0) return 0;
  const std::string_view digits = text.substr(0, n);
  // Plain digit runs of up to ten characters are summed exactly in 64 bits, and those within 31
  // bits become Value::Int. "2147483647" stays whole, while "2147483648" or any eleven-digit run
  // goes on to Double.
  if (whole && n <= 10) {
    int64_t v = 0;
    for (char c : digits) v = v * 10 + (c - '0');
    if (v <= 2147483647) {
      out = Value::Int(static_cast<int32_t>(v));
      return n;
    }
  }
  double d = 0;
  // Any failure here is reported as overflow, for example "1E999".
  if (!DecimalValue(digits, d)) Fail(msg::kOverflow);
  out = Value::Dbl(d);
  return n;
}

// ---- dates ------------------------------------------------------------------------------------------------

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Years are counted from March, so the leap day falls at the end of a year. The era is 400
  // Gregorian years, which is 146097 days.
  y -= m <= 2;
  // This adjustment makes the division round down for negative years.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Day of the year counted from March 1. The (153*m+2)/5 term gives the days before each month of
  // a March-based year.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 shifts the count from the era origin, March 1 of year 0, to 1970-01-01.
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  // Inverse of DaysFromCivil using the same March-based era arithmetic. Month and year move back
  // to a January start only at the end.
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = yoe + era * 400;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(y + (month <= 2));
}

constexpr int64_t kSerialOfUnixEpoch = 25569;  // 1970-01-01

}  // namespace

// The whole part of a serial counts days from the origin that kSerialOfUnixEpoch is measured from,
// and the fraction is the time of day.
void DateParts(double serial, int& year, int& month, int& day, int& hour, int& minute, int& second) {
  // The negated comparison also rejects NaN.
  if (!(std::fabs(serial) < 3e6)) Fail(msg::kOverflow);
  double whole = std::trunc(serial);
  // The time uses the size of the fraction, so for negative serials it still runs forward. For
  // example, -1.25 gives day -1 and the time 06:00:00.
  int64_t secs = static_cast<int64_t>(std::llround(std::fabs(serial - whole) * 86400.0));
  // Rounding to whole seconds can reach a full day. A fraction of 0.999999 rounds to 86400
  // seconds, and that day is carried into the whole part, away from zero to match the sign.
  if (secs >= 86400) {
    secs -= 86400;
    whole += serial < 0 ? -1 : 1;
  }
  CivilFromDays(static_cast<int64_t>(whole) - kSerialOfUnixEpoch, year, month, day);
  hour = static_cast<int>(secs / 3600);
  minute = static_cast<int>(secs / 60 % 60);
  second = static_cast<int>(secs % 60);
}

// Years 0 to 29 map to 2000-2029, and 30 to 99 map to 1930-1999. Months outside 1 to 12 roll into
// neighbouring years by floor division: month 0 of 2024 is December 2023, and month 13 is January
// 2025.
double DateSerialOf(int64_t year, int64_t month, int64_t day) {
  if (year >= 0 && year < 30) year += 2000;
  else if (year >= 30 && year < 100) year += 1900;
  const int64_t m0 = month - 1;
  year += m0 >= 0 ? m0 / 12 : (m0 - 11) / 12;
  const int64_t m = ((m0 % 12) + 12) % 12 + 1;
  // The range check comes after the month roll, so year 9999 with month 13 fails.
  if (year < 100 || year > 9999) Fail(msg::kInvalidCall);
  // The day is added as an offset from the first of the month. So day 0 is the last day of the
  // month before, and day 32 spills into the next month.
  return static_cast<double>(DaysFromCivil(year, m, 1) + day - 1 + kSerialOfUnixEpoch);
}

// A value with no date and no time, such as 0, prints only its date, 30.12.1899. A pure time such
// as 0.5 prints only "12:00:00", with no leading space.
std::string DateText(double serial) {
  int y, mo, d, h, mi, s;
  DateParts(serial, y, mo, d, h, mi, s);
  char buf[64];
  const bool hasDate = std::trunc(serial) != 0;
  const bool hasTime = h != 0 || mi != 0 || s != 0;
  int n = 0;
  if (hasDate || !hasTime) n = std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d, mo, y);
  if (hasTime) std::snprintf(buf + n, sizeof buf - n, "%s%02d:%02d:%02d", n ? " " : "", h, mi, s);
  return buf;
}

// ---- conversions ------------------------------------------------------------------------------------------

double BankersRound(double d) {
  // Ties go to the even neighbour: 2.5 becomes 2, 3.5 becomes 4, and -2.5 becomes -2.
  const double f = std::floor(d);
  const double diff = d - f;
  if (diff > 0.5) return f + 1;
  if (diff < 0.5) return f;
  return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

// Empty counts as 0, Null fails with kInvalidNull, and strings must parse in full. Types not
// listed are a type mismatch.
double ToDouble(const Value& v) {
  switch (v.t) {
    case T_EMPTY: return 0;
    case T_NULL: Fail(msg::kInvalidNull);
    case T_BOOLEAN:
    case T_BYTE:
    case T_INTEGER:
    case T_LONG: return v.i;
    case T_SINGLE:
    case T_DOUBLE:
    case T_DATE: return v.d;
    case T_CURRENCY: return CurrencyValue(v.cy);
    case T_STRING: {
      double d = 0;
      if (!ParseNumber(v.StrView(), d)) Fail(msg::kTypeMismatch);
      return d;
    }
    default: Fail(msg::kTypeMismatch);
  }
}

int32_t ToLong(const Value& v) {
  // Whole types are returned unchanged. Currency is rounded by CurrencyRound to 0 places and then
  // divided by kCurrencyScale. Other types use banker's rounding, and results outside 32 bits fail
  // with overflow.
  if (v.t >= T_BOOLEAN && v.t <= T_LONG) return v.i;
  const double d = v.t == T_CURRENCY ? static_cast<double>(CurrencyRound(v.cy, 0) / kCurrencyScale)
                                     : BankersRound(ToDouble(v));
  if (!(d >= -2147483648.0 && d <= 2147483647.0)) Fail(msg::kOverflow);
  return static_cast<int32_t>(d);
}

// Same rounding as ToLong but checked against the 16-bit range, even for Long input. For example,
// 32767.5 rounds to 32768 and overflows, and so does Long 40000.
int32_t ToInteger(const Value& v) {
  const double d = (v.t >= T_BOOLEAN && v.t <= T_LONG) ? v.i
                   : v.t == T_CURRENCY                  ? static_cast<double>(CurrencyRound(v.cy, 0) / kCurrencyScale)
                                                        : BankersRound(ToDouble(v));
  if (!(d >= -32768.0 && d <= 32767.0)) Fail(msg::kOverflow);
  return static_cast<int32_t>(d);
}

// Strings accept true or false in any code page 1252 case, with or without surrounding # marks,
// before trying a numeric parse. So " 0 " is false and "abc" fails.
bool ToBool(const Value& v) {
  switch (v.t) {
    case T_EMPTY: return false;
    case T_NULL: Fail(msg::kInvalidNull);
    case T_BOOLEAN:
    case T_BYTE:
    case T_INTEGER:
    case T_LONG: return v.i != 0;
    case T_SINGLE:
    case T_DOUBLE:
    case T_DATE: return v.d != 0;
    case T_CURRENCY: return v.cy != 0;
    case T_STRING: {
      std::string_view s = v.StrView();
      while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
      while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
      if (winplat::EqualsNoCaseCp1252(s, "true") || winplat::EqualsNoCaseCp1252(s, "#true#")) return true;
      if (winplat::EqualsNoCaseCp1252(s, "false") || winplat::EqualsNoCaseCp1252(s, "#false#")) return false;
      double d = 0;
      if (!ParseNumber(s, d)) Fail(msg::kTypeMismatch);
      return d != 0;
    }
    default: Fail(msg::kTypeMismatch);
  }
}

bool ConditionValue(const Value& v) {
  // A condition treats Null as false, where ToBool would fail.
  if (v.t == T_BOOLEAN) return v.i != 0;
  if (v.t == T_NULL) return false;
  return ToBool(v);
}

// Empty appends nothing and Null fails. Whole numbers print in decimal, and reals, Currency and
// dates use their own formatters.
void AppendText(std::string& out, const Value& v) {
  switch (v.t) {
    case T_EMPTY: return;
    case T_NULL: Fail(msg::kInvalidNull);
    case T_BOOLEAN: out += v.i ? "True" : "False"; return;
    case T_BYTE:
    case T_INTEGER:
    case T_LONG: {
      char buf[16];
      const auto res = std::to_chars(buf, buf + sizeof buf, v.i);
      out.append(buf, res.ptr);
      return;
    }
    case T_SINGLE: out += NumberText(v.d, true); return;
    case T_DOUBLE: out += NumberText(v.d); return;
    case T_CURRENCY: out += CurrencyText(v.cy); return;
    case T_DATE: out += DateText(v.d); return;
    case T_STRING: out += v.StrView(); return;
    default: Fail(msg::kTypeMismatch);
  }
}

std::string ToStr(const Value& v) {
  std::string out;
  AppendText(out, v);
  return out;
}

// A string comes back as a view of its own storage without copying. Other types are rendered into
// buffer, so the view stays valid only while buffer and v are unchanged.
std::string_view TextOf(const Value& v, std::string& buffer) {
  if (v.t == T_STRING) return v.StrView();
  buffer.clear();
  AppendText(buffer, v);
  return buffer;
}

// Empty counts as numeric, but Date and Null do not. A string is numeric exactly when ParseNumber
// accepts it.
bool IsNumericValue(const Value& v) {
  switch (v.t) {
    case T_EMPTY:
    case T_BOOLEAN:
    case T_BYTE:
    case T_INTEGER:
    case T_LONG:
    case T_SINGLE:
    case T_DOUBLE:
    case T_CURRENCY: return true;
    case T_STRING: {
      double d = 0;
      return ParseNumber(v.StrView(), d);
    }
    default: return false;
  }
}

double ResultNumber(const Value& v) {
  switch (v.t) {
    case T_BOOLEAN:
    case T_BYTE:
    case T_INTEGER:
    case T_LONG: return v.i;
    case T_SINGLE:
    case T_DOUBLE:
    case T_DATE: return v.d;
    case T_CURRENCY: return CurrencyValue(v.cy);
    case T_STRING: {
      double d = 0;
      return ParseNumber(v.StrView(), d) ? d : 0;
    }
    case T_OBJECT: return ObjectResultNumber(v);
    default: return 0;
  }
}

// Returns -1, 0 or 1. Binary comparison orders by bytes and then by length, so "ab" comes before
// "abc". The ignoreCase path uses the code page 1252 comparison and clamps its result to the sign.
int CompareText(std::string_view a, std::string_view b, bool ignoreCase) {
  ChargeSteps(static_cast<int64_t>(std::min(a.size(), b.size()) / 64));
  if (ignoreCase) {
    const int c = winplat::CompareNoCaseCp1252(a, b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  // memcmp is skipped when n is 0.
  const int c = n ? std::memcmp(a.data(), b.data(), n) : 0;
  if (c != 0) return c < 0 ? -1 : 1;
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// ---- operators --------------------------------------------------------------------------------------------

namespace {

// Ranks order types for widening. An operation starts from the larger rank of its two operands.
enum Rank { R_BYTE = 1, R_INTEGER, R_LONG, R_SINGLE, R_DOUBLE, R_CURRENCY, R_DATE };

// A number of an operation: whole (iv), Currency (iv in ten-thousandths, dv its value) or real (dv).
struct Num {
  int rank;
  bool isInt;
  int64_t iv;
  double dv;
  double AsDouble() const { return isInt ? static_cast<double>(iv) : dv; }
  // Currency keeps its scaled integer. Whole numbers and reals are converted by CurrencyOfWhole or
  // CurrencyOf.
  int64_t AsCurrency() const {
    if (rank == R_CURRENCY) return iv;
    return isInt ? CurrencyOfWhole(iv) : CurrencyOf(dv);
  }
};

// Empty and Boolean rank as Integer. Strings always rank as Double, whatever their text, so "1" +
// 1 ends as Double 2.
Num NumOf(const Value& v) {
  switch (v.t) {
    case T_EMPTY: return {R_INTEGER, true, 0, 0};
    case T_BOOLEAN: return {R_INTEGER, true, v.i, 0};
    case T_BYTE: return {R_BYTE, true, v.i, 0};
    case T_INTEGER: return {R_INTEGER, true, v.i, 0};
    case T_LONG: return {R_LONG, true, v.i, 0};
    case T_SINGLE: return {R_SINGLE, false, 0, v.d};
    case T_DOUBLE: return {R_DOUBLE, false, 0, v.d};
    case T_DATE: return {R_DATE, false, 0, v.d};
    case T_CURRENCY: return {R_CURRENCY, false, v.cy, CurrencyValue(v.cy)};
    case T_STRING: {
      double d = 0;
      if (!ParseNumber(v.StrView(), d)) Fail(msg::kTypeMismatch);
      return {R_DOUBLE, false, 0, d};
    }
    case T_NULL: Fail(msg::kInvalidNull);
    default: Fail(msg::kTypeMismatch);
  }
}

// A whole result in the type of the rank, or the next wider one where it does not fit.
void StoreWhole(int64_t r, int rank, Value& out) {
  // Each test admits the smaller type only when the rank allows it. So an Integer-ranked 200 stays
  // Integer rather than becoming Byte, while a Byte-ranked 300 widens to Integer, and anything
  // beyond 32 bits becomes Double.
  if (rank <= R_BYTE && r >= 0 && r <= 255) return out.SetInt(T_BYTE, static_cast<int32_t>(r));
  if (rank <= R_INTEGER && r >= -32768 && r <= 32767) return out.SetInt(T_INTEGER, static_cast<int32_t>(r));
  if (r >= INT32_MIN && r <= INT32_MAX) return out.SetInt(T_LONG, static_cast<int32_t>(r));
  out.SetDouble(static_cast<double>(r));
}

void StoreReal(double r, int rank, Value& out) {
  // Infinite or NaN results fail as overflow. Single results are rounded through float and fail
  // when beyond float range.
  if (!std::isfinite(r)) Fail(msg::kOverflow);
  if (rank == R_SINGLE) {
    if (std::fabs(r) > FLT_MAX) Fail(msg::kOverflow);
    return out.SetDouble(T_SINGLE, static_cast<double>(static_cast<float>(r)));
  }
  // Date rank keeps the result a Date, so a Date plus 1 stays a Date.
  out.SetDouble(rank == R_DATE ? T_DATE : T_DOUBLE, r);
}

// Same rounding and 32-bit range check as ToLong, applied to a Num.
int32_t LongOf(const Num& n) {
  if (n.isInt) return static_cast<int32_t>(n.iv);
  const double d =
      n.rank == R_CURRENCY ? static_cast<double>(CurrencyRound(n.iv, 0) / kCurrencyScale) : BankersRound(n.dv);
  if (!(d >= -2147483648.0 && d <= 2147483647.0)) Fail(msg::kOverflow);
  return static_cast<int32_t>(d);
}

void Arithmetic(BinOp op, const Value& a, const Value& b, Value& out) {
  // Null with any operand gives Null, unless the other operand is an array.
  if (a.t == T_NULL || b.t == T_NULL) {
    if (a.t == T_ARRAY || b.t == T_ARRAY) Fail(msg::kTypeMismatch);
    return out.SetNull();
  }
  const Num x = NumOf(a);
  const Num y = NumOf(b);
  int rank = x.rank > y.rank ? x.rank : y.rank;
  switch (op) {
    case B_ADD:
    case B_SUB:
    case B_MUL: {
      // Single combined with Long widens to Double.
      if (rank == R_SINGLE && (x.rank == R_LONG || y.rank == R_LONG)) rank = R_DOUBLE;
      // Date survives addition and Date minus a number. A Date times anything, and a Date minus a
      // Date, give Double.
      if (rank == R_DATE && (op == B_MUL || (op == B_SUB && x.rank == R_DATE && y.rank == R_DATE))) rank = R_DOUBLE;
      // Currency rank, when no Date raises the rank higher, uses scaled Currency arithmetic for
      // both operands.
      if (rank == R_CURRENCY) {
        const int64_t p = x.AsCurrency(), q = y.AsCurrency();
        return out.SetCurrency(op == B_ADD ? CurrencyAdd(p, q) : op == B_SUB ? CurrencySub(p, q) : CurrencyMul(p, q));
      }
      // Two whole operands compute exactly in 64 bits, which 32-bit inputs cannot overflow.
      // StoreWhole then widens as needed, so Integer 32767 + 1 becomes Long 32768.
      if (x.isInt && y.isInt) {
        const int64_t r = op == B_ADD ? x.iv + y.iv : op == B_SUB ? x.iv - y.iv : x.iv * y.iv;
        return StoreWhole(r, rank, out);
      }
      const double p = x.AsDouble(), q = y.AsDouble();
      return StoreReal(op == B_ADD ? p + q : op == B_SUB ? p - q : p * q, rank, out);
    }
    case B_DIV: {
      const double p = x.AsDouble(), q = y.AsDouble();
      // 0/0 reports overflow, and any other division by zero reports division by zero.
      if (q == 0) Fail(p == 0 ? msg::kOverflow : msg::kDivisionByZero);
      // Division keeps Single only when the wider rank is Single. Everything else, whole operands
      // included, yields Double, so 7 / 2 is Double 3.5.
      return StoreReal(p / q, rank == R_SINGLE ? R_SINGLE : R_DOUBLE, out);
    }
    case B_IDIV:
    case B_MOD: {
      const int64_t p = LongOf(x), q = LongOf(y);
      if (q == 0) Fail(msg::kDivisionByZero);
      // The result is Integer, or Byte when both are Byte, only when both operands rank at most
      // Integer; otherwise it is Long.
      const int r = (x.rank <= R_INTEGER && y.rank <= R_INTEGER) ? (rank == R_BYTE ? R_BYTE : R_INTEGER) : R_LONG;
      const int64_t v = op == B_IDIV ? p / q : p % q;
      if (op == B_IDIV && (v < INT32_MIN || v > INT32_MAX)) Fail(msg::kOverflow);
      return StoreWhole(v, r, out);
    }
    case B_POW: {
      const double p = x.AsDouble(), q = y.AsDouble();
      // A negative base with a fractional exponent has no real result and fails as an invalid
      // call.
      if (p < 0 && q != std::floor(q)) Fail(msg::kInvalidCall);
      if (p == 0 && q < 0) Fail(msg::kDivisionByZero);
      return StoreReal(std::pow(p, q), R_DOUBLE, out);
    }
    default: break;
  }
}

// Null is neither false nor true here, and ToLong may still throw for other values. A value counts
// only when it rounds to exactly 0 or -1, so 1 is neither.
bool IsFalseValue(const Value& v) { return v.t != T_NULL && ToLong(v) == 0; }
bool IsTrueValue(const Value& v) { return v.t != T_NULL && ToLong(v) == -1; }

// Null follows three-valued logic: False And Null is False, True Or Null is True, and Imp gives
// True when its result no longer depends on the Null. Every other Null case gives Null. A known
// result stays Boolean only when the other operand is Boolean; otherwise it is Integer 0 or -1.
void Logical(BinOp op, const Value& a, const Value& b, Value& out) {
  if (a.t == T_NULL || b.t == T_NULL) {
    const Value& other = a.t == T_NULL ? b : a;
    const bool otherBool = other.t == T_BOOLEAN;
    switch (op) {
      case B_AND:
        if (IsFalseValue(other)) return otherBool ? out.SetBool(false) : StoreWhole(0, R_INTEGER, out);
        break;
      case B_OR:
        if (IsTrueValue(other)) return otherBool ? out.SetBool(true) : StoreWhole(-1, R_INTEGER, out);
        break;
      case B_IMP:
        if (a.t == T_NULL && IsTrueValue(b)) return out.SetBool(true);
        if (b.t == T_NULL && IsFalseValue(a)) return out.SetBool(true);
        break;
      default: break;
    }
    return out.SetNull();
  }
  // Two Booleans combine logically, and the default branch computes Imp, that is not p or q.
  if (a.t == T_BOOLEAN && b.t == T_BOOLEAN) {
    const bool p = a.i != 0, q = b.i != 0;
    bool r = false;
    switch (op) {
      case B_AND: r = p && q; break;
      case B_OR: r = p || q; break;
      case B_XOR: r = p != q; break;
      case B_EQV: r = p == q; break;
      default: r = !p || q; break;
    }
    return out.SetBool(r);
  }
  const Num x = NumOf(a);
  const Num y = NumOf(b);
  // Other operands are rounded to Long and combined bitwise. The result is Integer when both
  // operands rank at most Integer, so 12 And 10 gives Integer 8.
  const int32_t p = LongOf(x), q = LongOf(y);
  int32_t r = 0;
  switch (op) {
    case B_AND: r = p & q; break;
    case B_OR: r = p | q; break;
    case B_XOR: r = p ^ q; break;
    case B_EQV: r = ~(p ^ q); break;
    default: r = ~p | q; break;
  }
  StoreWhole(r, (x.rank <= R_INTEGER && y.rank <= R_INTEGER) ? R_INTEGER : R_LONG, out);
}

template <typename T>
int Order(T p, T q) {
  return p < q ? -1 : p > q ? 1 : 0;
}

// A Double compared with a Single is first rounded to Single, and a Single or Double compared with a
// Currency to Currency.
int CompareNumbers(const Value& a, const Value& b) {
  const Num x = NumOf(a), y = NumOf(b);
  // Two whole numbers compare exactly.
  if (x.isInt && y.isInt) return Order(x.iv, y.iv);
  // When Currency takes part and no Date does, both sides move to Currency if possible. A real
  // value that TryCurrencyOf rejects falls through to the Double comparison.
  if ((x.rank == R_CURRENCY || y.rank == R_CURRENCY) && x.rank != R_DATE && y.rank != R_DATE) {
    int64_t p = x.iv, q = y.iv;
    if ((x.rank == R_CURRENCY || x.isInt || TryCurrencyOf(x.dv, p)) &&
        (y.rank == R_CURRENCY || y.isInt || TryCurrencyOf(y.dv, q))) {
      // Whole operands skipped the TryCurrencyOf test and get their Currency form here.
      if (x.isInt) p = CurrencyOfWhole(x.iv);
      if (y.isInt) q = CurrencyOfWhole(y.iv);
      return Order(p, q);
    }
  }
  const double p = x.AsDouble(), q = y.AsDouble();
  // The Single rounding applies only when exactly one side is Single, the other is Double, and
  // both fit in float range.
  if ((x.rank == R_SINGLE) != (y.rank == R_SINGLE) && (x.rank == R_DOUBLE || y.rank == R_DOUBLE) &&
      std::fabs(p) <= FLT_MAX && std::fabs(q) <= FLT_MAX)
    return Order(static_cast<float>(p), static_cast<float>(q));
  return Order(p, q);
}

}  // namespace

// Returns -1, 0 or 1, or 2 when either side is Null. Types at or above T_REF other than strings
// fail. A string against Empty compares with "". A string against a number compares numerically
// only when literalFlags is set and the string parses; otherwise the number is less.
int CompareValues(const Value& a, const Value& b, unsigned literalFlags, bool textCompare) {
  if (a.t == T_NULL || b.t == T_NULL) return 2;
  if (a.t >= T_REF && a.t != T_STRING) Fail(msg::kTypeMismatch);
  if (b.t >= T_REF && b.t != T_STRING) Fail(msg::kTypeMismatch);
  const bool as = a.t == T_STRING, bs = b.t == T_STRING;
  if (as && bs) return CompareText(a.StrView(), b.StrView(), textCompare);
  if (!as && !bs) return CompareNumbers(a, b);
  if (as && b.t == T_EMPTY) return CompareText(a.StrView(), "", textCompare);
  if (bs && a.t == T_EMPTY) return CompareText("", b.StrView(), textCompare);
  if (literalFlags) {
    double d = 0;
    if (ParseNumber((as ? a : b).StrView(), d)) {
      const Value n = Value::Dbl(d);
      return as ? CompareNumbers(n, b) : CompareNumbers(a, n);
    }
  }
  return as ? 1 : -1;  // a number is less than a text
}

// + concatenates only when one side is a string and the other is a string or Empty, so "1" + 2
// still adds numerically to 3.
void BinaryOp(BinOp op, const Value& a, const Value& b, Value& out, unsigned literalFlags) {
  switch (op) {
    case B_ADD:
      if (a.t == T_STRING && (b.t == T_STRING || b.t == T_EMPTY)) return Concat(a, b, out);
      if (b.t == T_STRING && a.t == T_EMPTY) return Concat(a, b, out);
      return Arithmetic(op, a, b, out);
    case B_SUB:
    case B_MUL:
    case B_DIV:
    case B_IDIV:
    case B_MOD:
    case B_POW: return Arithmetic(op, a, b, out);
    case B_CAT: return Concat(a, b, out);
    case B_EQ:
    case B_NE:
    case B_LT:
    case B_GT:
    case B_LE:
    case B_GE: {
      const int c = CompareValues(a, b, literalFlags);
      // A comparison with Null gives Null, not False.
      if (c == 2) return out.SetNull();
      bool r = false;
      switch (op) {
        case B_EQ: r = c == 0; break;
        case B_NE: r = c != 0; break;
        case B_LT: r = c < 0; break;
        case B_GT: r = c > 0; break;
        case B_LE: r = c <= 0; break;
        default: r = c >= 0; break;
      }
      return out.SetBool(r);
    }
    // Every remaining operator is a logical one.
    default: return Logical(op, a, b, out);
  }
}

// Integer-ranked negation widens when needed, so -(-32768) becomes Long 32768, and Boolean and
// Byte give Integer. Single, Double and Date keep their type. Other types go through NumOf, so a
// numeric string gives a Double and an object fails.
void Negate(const Value& a, Value& out) {
  switch (a.t) {
    case T_NULL: return out.SetNull();
    case T_EMPTY: return out.SetInt(T_INTEGER, 0);
    case T_BOOLEAN:
    case T_BYTE:
    case T_INTEGER: return StoreWhole(-static_cast<int64_t>(a.i), R_INTEGER, out);
    case T_LONG: return StoreWhole(-static_cast<int64_t>(a.i), R_LONG, out);
    case T_SINGLE:
    case T_DOUBLE:
    case T_DATE: return out.SetDouble(a.t, -a.d);
    case T_CURRENCY: return out.SetCurrency(CurrencyNeg(a.cy));
    default: return out.SetDouble(-NumOf(a).dv);
  }
}

// Byte and Integer give their bitwise complement as Integer, so Not 0 is -1. Other numeric types
// are rounded to Long first.
void LogicalNot(const Value& a, Value& out) {
  switch (a.t) {
    case T_NULL: return out.SetNull();
    case T_BOOLEAN: return out.SetBool(a.i == 0);
    case T_EMPTY: return out.SetInt(T_INTEGER, -1);
    case T_BYTE:
    case T_INTEGER: return out.SetInt(T_INTEGER, ~a.i);
    default: return out.SetInt(T_LONG, ~LongOf(NumOf(a)));
  }
}

void Concat(const Value& a, const Value& b, Value& out) {
  // Null counts as empty text unless both sides are Null.
  if (a.t == T_NULL && b.t == T_NULL) return out.SetNull();
  std::string bufB;
  const std::string_view tb = b.t == T_NULL ? std::string_view() : TextOf(b, bufB);
  // When the result replaces a and a holds the only reference to its string, b is appended in
  // place. b must not share that Str, because growing it can move the data that tb points into.
  if (&out == &a && a.t == T_STRING && a.s->rc == 1 && (b.t != T_STRING || b.s != a.s)) {
    Str* s = a.s;
    const size_t need = static_cast<size_t>(s->len) + tb.size();
    if (need > kMaxStringLength) Fail(msg::kOutOfMemory);
    if (need > s->cap) {
      // Capacity at least doubles, with a floor of 32 and a ceiling of kMaxStringLength, so a cap
      // of 40 that needs 50 grows to 80.
      size_t cap = static_cast<size_t>(s->cap) * 2;
      if (cap < need) cap = need;
      if (cap < 32) cap = 32;
      if (cap > kMaxStringLength) cap = kMaxStringLength;
      // ChargeSteps is charged half of the added capacity.
      ChargeSteps(static_cast<int64_t>((cap - s->cap) / 2));
      // realloc may move the block, so out.s takes the new address.
      Str* grown = static_cast<Str*>(std::realloc(s, sizeof(Str) + cap));
      if (!grown) Fail(msg::kOutOfMemory);
      grown->cap = static_cast<uint32_t>(cap);
      s = grown;
      out.s = s;
    }
    if (!tb.empty()) std::memcpy(s->data + s->len, tb.data(), tb.size());
    s->len = static_cast<uint32_t>(need);
    s->data[need] = '\0';
    return;
  }
  // The general path builds a new string from both texts and then replaces out.
  std::string bufA;
  const std::string_view ta = a.t == T_NULL ? std::string_view() : TextOf(a, bufA);
  if (ta.size() + tb.size() > kMaxStringLength) Fail(msg::kOutOfMemory);
  Str* s = NewStr(ta, ta.size() + tb.size());
  if (!tb.empty()) std::memcpy(s->data + ta.size(), tb.data(), tb.size());
  s->len = static_cast<uint32_t>(ta.size() + tb.size());
  s->data[s->len] = '\0';
  out.SetStr(s);
}

}  // namespace qxscript
