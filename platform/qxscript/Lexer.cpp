/*
 * Turns script source into tokens, one per call to Lexer::Next, while pos_, line_ and lineStart_
 * track the place for error columns. Blanks, ' comments, Rem comments and " _" continuations are
 * skipped inside Next. A line end or ':' comes back as TK_EOS, and the colon form is flagged so
 * the parser can tell a one-line If. Names are looked up in a keyword table built once from
 * kKeywordTexts. Numbers go to ReadNumberLiteral, #...# literals to ReadDateLiteral, and strings
 * keep their quotes until StringLiteralText removes them.
 */
#include "platform/qxscript/detail/Lexer.h"

#include <array>
#include <cctype>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/qxscript/detail/Convert.h"
#include "platform/qxscript/detail/Errors.h"
#include "platform/win/codepage.h"

namespace qxscript {

namespace {

// Position k holds the text of Keyword k, because FindKeyword casts the index and KeywordText
// indexes by the enum, so this order must follow the Keyword enum.
const char* const kKeywordTexts[KW_COUNT] = {
    "And",  "ByRef",   "ByVal",    "Call", "Case",    "Class",  "Const",  "Dim",    "Do",     "Else",
    "ElseIf", "Empty", "End",      "Eqv",  "Erase",   "Exit",   "False",  "For",    "Function", "If",
    "Imp",  "Is",      "Let",      "Loop", "Mod",     "Next",   "Not",    "Nothing", "Null",  "On",
    "Option", "Or",    "Private",  "Public", "ReDim", "Select", "Set",    "Sub",    "Then",   "To",
    "True", "Until",   "Wend",     "While", "With",   "Xor",    "Property"};

// Longest keyword text: "Function" and "Property" have 8 letters, so FindKeyword's buffer of this
// size always holds a candidate.
constexpr size_t kMaxKeywordLength = 8;

// The keywords by their first letter, folded to lower case (all are ASCII).
const std::array<std::vector<std::pair<std::string, Keyword>>, 26>& KeywordsByLetter() {
  // Built once on first use as a function-local static; each bucket is scanned in order, and every
  // keyword starts with a letter, so key[0] - 'a' is 0..25.
  static const auto table = [] {
    std::array<std::vector<std::pair<std::string, Keyword>>, 26> t;
    for (int k = 0; k < KW_COUNT; ++k) {
      const std::string key = FoldName(kKeywordTexts[k]);
      t[key[0] - 'a'].emplace_back(key, static_cast<Keyword>(k));
    }
    return t;
  }();
  return table;
}

// The keyword a name is, KW_COUNT for none; "Rem" gives kRem.
constexpr int kRem = KW_COUNT + 1;
// Folds only ASCII; longer, shorter or non-ASCII names return KW_COUNT before any lookup, e.g.
// "Dim" becomes "dim" and is found in bucket 'd'.
int FindKeyword(std::string_view name) {
  if (name.size() < 2 || name.size() > kMaxKeywordLength) return KW_COUNT;
  char key[kMaxKeywordLength];
  for (size_t i = 0; i < name.size(); ++i) {
    const auto u = static_cast<unsigned char>(name[i]);
    // No keyword has a byte of 0x80 or above, so such a name can never match and needs no
    // code-page folding.
    if (u >= 0x80) return KW_COUNT;
    key[i] = static_cast<char>(u >= 'A' && u <= 'Z' ? u + 32 : u);
  }
  const std::string_view folded(key, name.size());
  // Checked before the letter buckets because "Rem" is not in kKeywordTexts; only the exact word
  // counts, so "Remark" stays a name.
  if (folded == "rem") return kRem;
  if (key[0] < 'a' || key[0] > 'z') return KW_COUNT;
  for (const auto& [text, kw] : KeywordsByLetter()[key[0] - 'a'])
    if (text == folded) return kw;
  return KW_COUNT;
}

// Bytes are read in the single-byte code page: ASCII letters, all bytes from 0xC0 up except 0xD7
// and 0xF7, and the listed high bytes count as letters.
bool IsLetter(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  if (c >= 0xC0) return c != 0xD7 && c != 0xF7;
  switch (c) {
    case 0x8A: case 0x8C: case 0x8E: case 0x9A: case 0x9C: case 0x9E: case 0x9F: case 0xAA: case 0xB5:
    case 0xBA: return true;
    default: return false;
  }
}

// Name bytes after the first; a name must start with IsLetter, so a leading '_' reaches the
// continuation check in Next instead.
bool IsNameChar(unsigned char c) { return IsLetter(c) || (c >= '0' && c <= '9') || c == '_'; }

// Applies to plain and [bracketed] names; a longer one fails with kNameTooLong at its first
// character.
constexpr size_t kMaxNameLength = 255;

// month must be 1..12; ReadDateLiteral checks that before calling.
int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Gregorian rule: 2000 is a leap year, 1900 is not, 2024 is.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// The month of an English month name or its abbreviation ("jan", "January"); 0 for none.
int MonthOfName(std::string_view word) {
  static const char* const kMonths[] = {"january", "february", "march",     "april",   "may",      "june",
                                        "july",    "august",   "september", "october", "november", "december"};
  // Any prefix of at least three letters matches, e.g. "sep" and "Sept" give 9. "ma" gives 0, and
  // a word longer than the full name, such as "januaryx", matches nothing.
  const std::string key = FoldName(word);
  if (key.size() < 3) return 0;
  for (int m = 0; m < 12; ++m)
    if (std::string_view(kMonths[m]).substr(0, key.size()) == key) return m + 1;
  return 0;
}

// The text between the '#' of a date literal, read as VBScript reads it whatever the locale: a date as
// month/day/year (or month-day-year; year-month-day when the first number has more than two digits; a month
// name with day and year), a time as h:mm[:ss] with an optional AM or PM, or both. False when it is none.
bool ReadDateLiteral(std::string_view text, double& serial) {
  // numbers holds up to three date parts in order, and firstDigits is the digit count of the
  // first, which picks year-first order. month is set by a month name, and haveHour records an
  // AM/PM already applied.
  int numbers[3] = {0, 0, 0};
  size_t firstDigits = 0;
  int count = 0, month = 0;
  int hour = 0, minute = 0, second = 0;
  bool haveTime = false, haveHour = false;
  size_t p = 0;
  // Reads digits at p into v; more than five digits or none at all returns false.
  auto number = [&](int& v) {
    const size_t start = p;
    v = 0;
    while (p < text.size() && text[p] >= '0' && text[p] <= '9') {
      if (p - start >= 5) return false;
      v = v * 10 + (text[p++] - '0');
    }
    return p > start;
  };
  while (p < text.size()) {
    const char c = text[p];
    // These separators are interchangeable and never checked, so "1-2/2003" reads like "1/2/2003".
    if (c == ' ' || c == '\t' || c == '/' || c == '-' || c == ',') {
      ++p;
      continue;
    }
    if (IsLetter(static_cast<unsigned char>(c))) {
      const size_t start = p;
      while (p < text.size() && IsLetter(static_cast<unsigned char>(text[p]))) ++p;
      const std::string word = FoldName(text.substr(start, p - start));
      // With no colon time yet, the last plain number becomes the hour: "10 PM" gives hour 10,
      // then 22. "12 AM" gives 0 and "12 PM" gives 12. A second AM/PM fails, and so does an hour
      // above 12.
      if (word == "am" || word == "pm" || word == "a" || word == "p") {
        if (!haveTime) {
          // "10 PM": the number before it is the hour.
          if (count == 0) return false;
          hour = numbers[--count];
          haveTime = true;
        }
        if (haveHour || hour < 0 || hour > 12) return false;
        haveHour = true;
        if (hour == 12) hour = 0;
        if (word[0] == 'p') hour += 12;
        continue;
      }
      // A second month name, or any other word, makes the text no date.
      if (month != 0 || (month = MonthOfName(word)) == 0) return false;
      continue;
    }
    int v = 0;
    const size_t start = p;
    if (!number(v)) return false;
    if (p < text.size() && text[p] == ':') {
      // Only one time is allowed; "h:mm" sets the hour from the number before the colon, and ":ss"
      // is optional.
      if (haveTime) return false;
      haveTime = true;
      hour = v;
      ++p;
      if (!number(minute)) return false;
      if (p < text.size() && text[p] == ':') {
        ++p;
        if (!number(second)) return false;
      }
      continue;
    }
    // A fourth number, or any number after the time, fails, so a date must come before its time.
    if (count == 3 || haveTime) return false;
    if (count == 0) firstDigits = p - start;
    numbers[count++] = v;
  }
  // Checked after the loop because AM/PM may raise the hour; "25:00" fails here.
  if (hour > 23 || minute > 59 || second > 59) return false;
  double date = 0;
  // Without date parts only a time remains: "10:30" gives date 0 plus the fraction 37800 / 86400 =
  // 0.4375.
  if (count > 0 || month != 0) {
    int y = 0, m = 0, d = 0;
    if (month != 0) {
      if (count != 2) return false;
      m = month;
      d = numbers[0];
      y = numbers[1];
    } else {
      if (count != 3) return false;
      // "2003-01-02" has four digits first, so it is year, month, day; "1/2/2003" is month 1, day
      // 2.
      if (firstDigits > 2) {
        y = numbers[0];
        m = numbers[1];
        d = numbers[2];
      } else {
        m = numbers[0];
        d = numbers[1];
        y = numbers[2];
        // "13/1/2003" cannot be month 13, so the parts swap to month 1, day 13; "13/14/2003" keeps
        // 13 and fails the month check below.
        if (m > 12 && d <= 12) std::swap(m, d);
      }
    }
    // Two-digit years pivot at 30: 29 becomes 2029 and 30 becomes 1930.
    if (y < 100) y += y < 30 ? 2000 : 1900;
    if (y > 9999 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return false;
    date = DateSerialOf(y, m, d);
  } else if (!haveTime) {
    return false;
  }
  const double time = (hour * 3600 + minute * 60 + second) / 86400.0;
  // For a negative day serial the time is subtracted, so the fraction's size still counts the time
  // of day away from zero.
  serial = date + (date < 0 ? -time : time);
  return true;
}

}  // namespace

const char* KeywordText(Keyword kw) { return kKeywordTexts[kw]; }

// Returns a lower-cased copy: ASCII by adding 32, high bytes through the code page. It is the key
// form for keywords, month names and member names.
std::string FoldName(std::string_view name) {
  std::string key(name);
  for (char& c : key) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'A' && u <= 'Z')
      c = static_cast<char>(u + 32);
    else if (u >= 0x80)
      c = winplat::ToLowerCp1252(c);
  }
  return key;
}

// Expects the quoted form Next produces, quotes included, and drops the first and last byte;
// "a""b" written in the source gives a"b.
std::string StringLiteralText(std::string_view quoted) {
  std::string text;
  text.reserve(quoted.size());
  for (size_t k = 1; k + 1 < quoted.size(); ++k) {
    text += quoted[k];
    if (quoted[k] == '"') ++k;  // "" stands for one quote
  }
  return text;
}

// Columns are 1-based from the start of the current line.
void Lexer::FailAt(const char* message, size_t pos) const {
  throw ScriptError{message, line_, static_cast<int>(pos - lineStart_ + 1)};
}

// The loop skips whatever makes no token, then one token is read from pos_; every return leaves
// pos_ just after that token.
Token Lexer::Next() {
  Token tok;
  for (;;) {
    while (pos_ < src_.size() && (src_[pos_] == ' ' || src_[pos_] == '\t' || src_[pos_] == '\f' ||
                                  src_[pos_] == '\v'))
      ++pos_;
    if (pos_ >= src_.size()) {
      tok.kind = TK_EOF;
      tok.line = line_;
      tok.col = static_cast<int>(pos_ - lineStart_ + 1);
      return tok;
    }
    const char c = src_[pos_];
    // The comment runs to the line end but the line end itself stays, so the line still yields its
    // TK_EOS.
    if (c == '\'') {
      while (pos_ < src_.size() && src_[pos_] != '\n' && src_[pos_] != '\r') ++pos_;
      continue;
    }
    if (c == '_') {
      // Line continuation: " _" at the end of a line.
      size_t p = pos_ + 1;
      while (p < src_.size() && (src_[p] == ' ' || src_[p] == '\t')) ++p;
      // A CRLF counts as one line end here, as in the TK_EOS case below, so line numbers stay
      // right for both line-end styles.
      if (p < src_.size() && (src_[p] == '\n' || src_[p] == '\r')) {
        p += (src_[p] == '\r' && p + 1 < src_.size() && src_[p + 1] == '\n') ? 2 : 1;
        pos_ = p;
        ++line_;
        lineStart_ = p;
        continue;
      }
      // Any other '_', or "_" at the very end of the text, is an invalid character.
      FailAt(msg::kInvalidChar, pos_);
    }
    break;
  }
  const size_t start = pos_;
  tok.line = line_;
  tok.col = static_cast<int>(start - lineStart_ + 1);
  const unsigned char c = static_cast<unsigned char>(src_[pos_]);
  // CRLF is consumed as one end; a lone CR or LF also ends a line.
  if (c == '\n' || c == '\r') {
    pos_ += (c == '\r' && pos_ + 1 < src_.size() && src_[pos_ + 1] == '\n') ? 2 : 1;
    ++line_;
    lineStart_ = pos_;
    tok.kind = TK_EOS;
    return tok;
  }
  // colon marks a ':' separator so that "If c Then :" parses as a one-line If, not a block.
  if (c == ':') {
    ++pos_;
    tok.kind = TK_EOS;
    tok.colon = true;
    return tok;
  }
  if (IsLetter(c)) {
    size_t p = pos_ + 1;
    while (p < src_.size() && IsNameChar(static_cast<unsigned char>(src_[p]))) ++p;
    if (p - pos_ > kMaxNameLength) FailAt(msg::kNameTooLong, pos_);
    tok.text = src_.substr(pos_, p - pos_);
    pos_ = p;
    const int keyword = FindKeyword(tok.text);
    // The rest of the line is dropped and the call returns the token after it, which is the line's
    // TK_EOS or TK_EOF.
    if (keyword == kRem) {
      while (pos_ < src_.size() && src_[pos_] != '\n' && src_[pos_] != '\r') ++pos_;
      return Next();
    }
    if (keyword != KW_COUNT) {
      tok.kind = TK_KEYWORD;
      tok.sub = static_cast<Keyword>(keyword);
      return tok;
    }
    tok.kind = TK_NAME;
    return tok;
  }
  // A number starts with a digit, a '.' before a digit, "&H" before a hex digit or "&O" before an
  // octal digit, with the letter in either case. Any other '&' is the concatenation operator, so
  // "a &h" stays a name and an operator.
  if ((c >= '0' && c <= '9') || (c == '.' && pos_ + 1 < src_.size() && src_[pos_ + 1] >= '0' &&
                                 src_[pos_ + 1] <= '9') ||
      (c == '&' && pos_ + 2 < src_.size() && (src_[pos_ + 1] | 0x20) == 'h' &&
       std::isxdigit(static_cast<unsigned char>(src_[pos_ + 2]))) ||
      (c == '&' && pos_ + 2 < src_.size() && (src_[pos_ + 1] | 0x20) == 'o' && src_[pos_ + 2] >= '0' &&
       src_[pos_ + 2] <= '7')) {
    size_t n = 0;
    try {
      n = ReadNumberLiteral(src_.substr(pos_), tok.number);
    } catch (const ScriptError& e) {
      FailAt(e.message.c_str(), pos_);
    }
    // ReadNumberLiteral's own errors are thrown again at this token's column; a read of zero
    // characters is a syntax error.
    if (n == 0) FailAt(msg::kSyntax, pos_);
    tok.text = src_.substr(pos_, n);
    pos_ += n;
    tok.kind = TK_NUMBER;
    return tok;
  }
  if (c == '[') {
    // [any name]: a name of any characters but ']' and line ends, reserved words too.
    size_t p = pos_ + 1;
    while (p < src_.size() && src_[p] != ']' && src_[p] != '\n' && src_[p] != '\r') ++p;
    // The closing ']' must be on the same line; otherwise the error points at the '['.
    if (p >= src_.size() || src_[p] != ']') FailAt(msg::kInvalidChar, start);
    if (p - pos_ - 1 > kMaxNameLength) FailAt(msg::kNameTooLong, start);
    tok.kind = TK_NAME;
    tok.text = src_.substr(pos_ + 1, p - pos_ - 1);
    pos_ = p + 1;
    return tok;
  }
  if (c == '#') {
    size_t p = pos_ + 1;
    while (p < src_.size() && src_[p] != '#' && src_[p] != '\n' && src_[p] != '\r') ++p;
    // A date literal must close on its line; text that ReadDateLiteral rejects is a syntax error
    // at the '#'.
    if (p >= src_.size() || src_[p] != '#') FailAt(msg::kInvalidChar, start);
    double serial = 0;
    if (!ReadDateLiteral(src_.substr(pos_ + 1, p - pos_ - 1), serial)) FailAt(msg::kSyntax, start);
    tok.kind = TK_NUMBER;
    tok.number.SetDouble(T_DATE, serial);
    // text keeps both '#' so the literal can be shown as written; the value is a T_DATE number
    // token.
    tok.text = src_.substr(pos_, p + 1 - pos_);
    pos_ = p + 1;
    return tok;
  }
  if (c == '"') {
    size_t p = pos_ + 1;
    for (;;) {
      // Doubled quotes are stepped over as one character, and a line end or the end of text before
      // the closing quote fails at the opening quote.
      if (p >= src_.size() || src_[p] == '\n' || src_[p] == '\r') FailAt(msg::kUnterminatedString, start);
      if (src_[p] == '"') {
        if (p + 1 < src_.size() && src_[p + 1] == '"') {
          p += 2;
          continue;
        }
        ++p;
        break;
      }
      ++p;
    }
    tok.kind = TK_STRING;
    tok.text = src_.substr(pos_, p - pos_);
    pos_ = p;
    return tok;
  }
  tok.kind = TK_OP;
  ++pos_;
  // '\0' stands in for "no next character", so two-character operators are never read past the
  // end.
  const char next = pos_ < src_.size() ? src_[pos_] : '\0';
  switch (c) {
    case '+': tok.sub = OT_PLUS; break;
    case '-': tok.sub = OT_MINUS; break;
    case '*': tok.sub = OT_STAR; break;
    case '/': tok.sub = OT_SLASH; break;
    case '\\': tok.sub = OT_BACKSLASH; break;
    case '^': tok.sub = OT_CARET; break;
    case '&': tok.sub = OT_AMP; break;
    case '=':
      // => and =< are >= and <=.
      if (next == '>' || next == '<') {
        // Both orders of the two characters map to the same operator; "=>" consumes two
        // characters, like ">=".
        tok.sub = next == '>' ? OT_GE : OT_LE;
        ++pos_;
      } else {
        tok.sub = OT_EQ;
      }
      break;
    case '(': tok.sub = OT_LPAREN; break;
    case ')': tok.sub = OT_RPAREN; break;
    case ',': tok.sub = OT_COMMA; break;
    case '.': tok.sub = OT_DOT; break;
    case '<':
      // "<>" and "><" are both not-equal.
      if (next == '>') {
        tok.sub = OT_NE;
        ++pos_;
      } else if (next == '=') {
        tok.sub = OT_LE;
        ++pos_;
      } else {
        tok.sub = OT_LT;
      }
      break;
    case '>':
      if (next == '=') {
        tok.sub = OT_GE;
        ++pos_;
      } else if (next == '<') {
        tok.sub = OT_NE;
        ++pos_;
      } else {
        tok.sub = OT_GT;
      }
      break;
    // Any other character, e.g. '@' or '!', ends the scan with kInvalidChar at its column.
    default: FailAt(msg::kInvalidChar, start);
  }
  tok.text = src_.substr(start, pos_ - start);
  return tok;
}

}  // namespace qxscript
