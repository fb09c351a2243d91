// The language: operators, conversions, built-ins and statements, each as a program and its result.
#include <gtest/gtest.h>

#include <cstdio>

#include "ScriptTestSupport.h"
#include "platform/win/timeapi.h"
#include "platform/win/winplat_clock.h"

namespace {

using qxscripttest::ScriptTest;

// One expression and the text its value must render as: the type name and value ("Integer 7"), a
// bare "Null" or "Empty", or an array as its elements in parentheses, "()" when empty.
struct ExprCase {
  const char* expr;
  const char* expected;
  // Statements run before the expression, for rows that need variables; "b = \"9\"" makes b a
  // variable holding text rather than a literal.
  const char* prelude = "";
};

class ScriptLanguage : public ScriptTest {
 protected:
  // Taking the array by reference, with its size as a template parameter, lets each test pass its
  // table as written, of any length, without a separate count.
  template <size_t N>
  void Check(const ExprCase (&cases)[N]) {
    // The expression is streamed into the failure output so a failing row names itself.
    for (const ExprCase& c : cases) EXPECT_EQ(Eval(c.expr, c.prelude), c.expected) << c.expr;
  }
};

// Each row pins one pair of neighbouring precedence levels. "2 + 48 / 8 Mod 5" computes 48 / 8 =
// 6, then 6 Mod 5 = 1, then 2 + 1 = 3. "True Xor True Or True" takes True Or True first, then True
// Xor True is False. "False Imp False Eqv True" takes False Eqv True = False, then False Imp False
// = True.
TEST_F(ScriptLanguage, OperatorPrecedence) {
  const ExprCase cases[] = {
      {"1 + 2 * 3", "Integer 7"},
      {"2 ^ 3 ^ 2", "Double 64"},                 // ^ is left-associative
      {"-2 ^ 2", "Double 4"},                     // the sign binds tighter than ^
      {"2 * -3", "Integer -6"},
      {"10 \\ 3 * 2", "Integer 1"},               // * before \ .
      {"7 Mod 4 \\ 2", "Integer 1"},              // \ before Mod
      {"2 + 48 / 8 Mod 5", "Long 3"},             // Mod before +, the Double rounded for Mod
      {"1 + 2 & 3", "String 33"},                 // + before &
      {"1 & 2 = \"12\"", "Boolean True"},         // & before =
      {"Not 1 = 2", "Boolean True"},              // comparison before Not
      {"Not True And False", "Boolean False"},    // Not before And
      {"True Or False And False", "Boolean True"},  // And before Or
      {"True Xor True Or True", "Boolean False"},   // Or before Xor
      {"False Imp False Eqv True", "Boolean True"},  // Eqv before Imp
      {"(1 + 2) * 3", "Integer 9"},
  };
  Check(cases);
}

TEST_F(ScriptLanguage, Arithmetic) {
  // + joins when both sides are text or one is Empty, and adds once one side is a number, reading
  // "3" as 3. Null on either side gives Null. Dates print as day.month.year, and subtracting two
  // dates yields a Double count of days: 365 for the year 2023.
  const ExprCase cases[] = {
      {"5 / 2", "Double 2.5"},
      {"7 \\ 2", "Integer 3"},
      {"7.5 \\ 2", "Long 4"},  // 7.5 rounds to 8
      {"-7 Mod 3", "Integer -1"},
      {"10 Mod 3.5", "Long 2"},  // 3.5 rounds to 4
      {"32767 + 1", "Long 32768"},
      {"2147483647 + 1", "Double 2147483648"},
      {"-32768 * -1", "Long 32768"},
      {"True + True", "Integer -2"},
      {"Empty + Empty", "Integer 0"},
      {"Empty * 1.5", "Double 0"},
      {"Null + 1", "Null"},
      {"Null * Empty", "Null"},
      {"\"3\" + 4", "Double 7"},
      {"\"a\" + \"b\"", "String ab"},
      {"Empty + \"b\"", "String b"},
      {"2 ^ 0.5", "Double 1.4142135623731"},
      {"CSng(1.5) * 2", "Single 3"},
      {"CLng(3) * CSng(1.5)", "Double 4.5"},
      {"DateSerial(2024, 1, 1) + 1", "Date 02.01.2024"},
      {"DateSerial(2024, 1, 1) - DateSerial(2023, 1, 1)", "Double 365"},
  };
  Check(cases);
}

// Doubles print with at most 15 significant digits, so 1 / 3 shows fifteen 3s and 0.1 + 0.2 shows
// 0.3. Plain notation holds from 0.0001 up to below 1E15; outside that range the text switches to
// an exponent with a sign and two digits.
TEST_F(ScriptLanguage, NumbersAsText) {
  // Hex and octal literals take the smallest type that holds their bits: &HFFFF fits 16 bits and
  // reads as Integer -1, while &H10000 needs a Long. Decimal literals past the Long range become
  // Double.
  const ExprCase cases[] = {
      {"0.1 + 0.2", "Double 0.3"},
      {"1 / 3", "Double 0.333333333333333"},
      {"2 / 3", "Double 0.666666666666667"},
      {"1E15", "Double 1E+15"},
      {"1E14", "Double 100000000000000"},
      {"123456789012345678", "Double 1.23456789012346E+17"},
      {"0.0001", "Double 0.0001"},
      {"0.00001", "Double 1E-05"},
      {"1e-7 * 1.5", "Double 1.5E-07"},
      {"-1.5e20", "Double -1.5E+20"},
      {"1.5D2", "Double 150"},
      {".5", "Double 0.5"},
      {"&HFF", "Integer 255"},
      {"&HFFFF", "Integer -1"},
      {"&H10000", "Long 65536"},
      {"&O17", "Integer 15"},
      {"2147483647", "Long 2147483647"},
      {"2147483648", "Double 2147483648"},
      {"CSng(1.1)", "Single 1.1"},
      {"1 & \"\"", "String 1"},
      {"True & \"\"", "String True"},
  };
  Check(cases);
}

// "a" < "B" is False because the comparison uses character codes, 97 against 66. Whether numeric
// text compares as a number depends on where it comes from. Against a literal number, "9" is read
// as 9. Between two variables, the number 10 sorts before the text "9", and 9 does not equal "9".
TEST_F(ScriptLanguage, Comparisons) {
  const ExprCase cases[] = {
      {"3 = 3.0", "Boolean True"},
      {"\"abc\" < \"abd\"", "Boolean True"},
      {"\"a\" < \"B\"", "Boolean False"},  // binary comparison
      {"\"\" = Empty", "Boolean True"},
      {"0 = Empty", "Boolean True"},
      {"Null = Null", "Null"},
      {"1 < Null", "Null"},
      {"1 < \"2\"", "Boolean True"},  // a literal on one side: numeric text compares as a number
      {"b = 9", "Boolean True", "b = \"9\""},
      {"b > 10", "Boolean False", "b = \"9\""},
      {"a < b", "Boolean True", "a = 10: b = \"9\""},  // two variables: a number is less than a text
      {"a = b", "Boolean False", "a = 9: b = \"9\""},
      {"2 <> 3", "Boolean True"},
      {"2 >= 2", "Boolean True"},
      {"2.5 <= 2", "Boolean False"},
  };
  Check(cases);
}

// On numbers the logical operators work bit by bit: 12 And 10 is 1100 and 1010, giving 1000 = 8; 5
// Xor 3 is 101 xor 011 = 110 = 6; Not 0 sets every bit, giving -1. Null yields a definite result
// where the other side decides alone: Null And False is False, and Null Or True is True.
TEST_F(ScriptLanguage, LogicalOperators) {
  const ExprCase cases[] = {
      {"12 And 10", "Integer 8"},
      {"12 Or 3", "Integer 15"},
      {"5 Xor 3", "Integer 6"},
      {"Not 0", "Integer -1"},
      {"Not 70000", "Long -70001"},
      {"True Eqv False", "Boolean False"},
      {"False Imp True", "Boolean True"},
      {"Null And False", "Boolean False"},
      {"Null And True", "Null"},
      {"Null Or True", "Boolean True"},
      {"Not Null", "Null"},
      {"True And 3", "Integer 3"},
  };
  Check(cases);
}

// Conversions to whole numbers round halves to the even neighbour: 2.5 gives 2, 3.5 gives 4 and
// -2.5 gives -2. Text converts after its blanks are trimmed and may use exponents and the &H
// prefix. "1,5" is not numeric because the decimal separator is the point.
TEST_F(ScriptLanguage, Conversions) {
  // CDate(45000.5) counts 45000 days from day 0, 30.12.1899 (see DateFunctions), and adds half a
  // day, giving 15.03.2023 at noon.
  const ExprCase cases[] = {
      {"CInt(2.5)", "Integer 2"},  // half to even
      {"CInt(3.5)", "Integer 4"},
      {"CInt(-2.5)", "Integer -2"},
      {"CLng(\"12.5\")", "Long 12"},
      {"CLng(\" 7 \")", "Long 7"},
      {"CDbl(\"1.5e3\")", "Double 1500"},
      {"CDbl(\"&H10\")", "Double 16"},
      {"CBool(\"true\")", "Boolean True"},
      {"CBool(0)", "Boolean False"},
      {"CBool(\"2\")", "Boolean True"},
      {"CStr(1.5)", "String 1.5"},
      {"CStr(-0.000001)", "String -1E-06"},
      {"CByte(255)", "Byte 255"},
      {"CDate(\"17.03.2024 14:05\")", "Date 17.03.2024 14:05:00"},
      {"CDate(45000.5)", "Date 15.03.2023 12:00:00"},
      {"IsNumeric(\"1.5\")", "Boolean True"},
      {"IsNumeric(\" -2e3 \")", "Boolean True"},
      {"IsNumeric(\"1,5\")", "Boolean False"},
      {"IsNumeric(\"abc\")", "Boolean False"},
      {"IsNumeric(Empty)", "Boolean True"},
      {"IsNumeric(Null)", "Boolean False"},
      {"IsEmpty(x)", "Boolean True"},
      {"IsNull(Null)", "Boolean True"},
      {"IsArray(Array())", "Boolean True"},
      {"IsDate(\"1.2.2024\")", "Boolean True"},
      {"VarType(1.5)", "Integer 5"},
      {"VarType(\"x\")", "Integer 8"},
      {"VarType(Array(1))", "Integer 8204"},
      {"VarType(Empty)", "Integer 0"},
      {"TypeName(Array(1))", "String Variant()"},
      {"TypeName(Null)", "String Null"},
      {"TypeName(1 = 1)", "String Boolean"},
  };
  Check(cases);
}

TEST_F(ScriptLanguage, MathFunctions) {
  // Hex of the Integer -1 shows its 16-bit pattern, FFFF; 70000 is a Long and shows as 11170
  // (65536 + 4096 + 256 + 112). Rnd(0) repeats the last number, so two calls compare equal.
  const ExprCase cases[] = {
      {"Round(2.5)", "Double 2"},
      {"Round(3.5)", "Double 4"},
      {"Round(-2.5)", "Double -2"},
      {"Round(0.125, 2)", "Double 0.12"},
      {"Round(1.2345, 3)", "Double 1.234"},  // 1234.5 rounds to even
      {"Round(7)", "Integer 7"},
      {"Int(-2.5)", "Double -3"},
      {"Fix(-2.5)", "Double -2"},
      {"Int(7)", "Integer 7"},
      {"Abs(-3)", "Integer 3"},
      {"Abs(-32768)", "Long 32768"},
      {"Abs(\"-1.5\")", "Double 1.5"},
      {"Sgn(-0.5)", "Integer -1"},
      {"Sgn(0)", "Integer 0"},
      {"Sqr(16)", "Double 4"},
      {"Exp(0)", "Double 1"},
      {"Log(Exp(2))", "Double 2"},
      {"Atn(1) * 4", "Double 3.14159265358979"},
      {"Sin(0) + Cos(0) + Tan(0)", "Double 1"},
      {"Hex(255)", "String FF"},
      {"Hex(-1)", "String FFFF"},
      {"Hex(70000)", "String 11170"},
      {"Oct(8)", "String 10"},
      {"Rnd(0) = Rnd(0)", "Boolean True"},
      {"Rnd() < 1", "Boolean True"},
      {"TypeName(Rnd)", "String Single"},
  };
  Check(cases);
}

// Positions are 1-based. Replace with a start position returns only the text from there on:
// "abcabc" from position 3 is "cabc", and removing "b" leaves "cac". The count limits replacements
// from the left, so "aaa" with count 2 gives "bba". A trailing 1 selects a case-insensitive
// compare in InStr, Replace, Split and StrComp.
TEST_F(ScriptLanguage, StringFunctions) {
  // StrComp gives 1 for "a" against "B" because the binary compare puts 97 above 66.
  // FormatNumber(2.675, 2) gives 2.68 although the Double nearest 2.675 lies just below it. Its
  // optional flags drop the leading zero ("-.50"), put negatives in parentheses ("(3.0)") and
  // group thousands. A value that rounds to zero shows no minus sign.
  const ExprCase cases[] = {
      {"Len(\"abc\")", "Long 3"},
      {"Len(12.5)", "Long 4"},
      {"Len(Null)", "Null"},
      {"Left(\"abcdef\", 2)", "String ab"},
      {"Left(\"ab\", 5)", "String ab"},
      {"Right(\"abcdef\", 2)", "String ef"},
      {"Mid(\"abcdef\", 2, 3)", "String bcd"},
      {"Mid(\"abcdef\", 4)", "String def"},
      {"Mid(\"abc\", 5) & \"|\"", "String |"},
      {"InStr(\"abcabc\", \"c\")", "Long 3"},
      {"InStr(4, \"abcabc\", \"c\")", "Long 6"},
      {"InStr(1, \"ABC\", \"b\", 1)", "Long 2"},
      {"InStr(\"abc\", \"\")", "Long 1"},
      {"InStr(\"abc\", \"x\")", "Long 0"},
      {"InStrRev(\"abcabc\", \"bc\")", "Long 5"},
      {"InStrRev(\"abcabc\", \"bc\", 4)", "Long 2"},
      {"UCase(\"äbc\")", "String ÄBC"},
      {"LCase(\"ÄB\")", "String äb"},
      {"Trim(\"  a b  \") & \"|\"", "String a b|"},
      {"LTrim(\"  a \") & \"|\"", "String a |"},
      {"RTrim(\"  a \") & \"|\"", "String   a|"},
      {"Replace(\"aXbXc\", \"X\", \"-\")", "String a-b-c"},
      {"Replace(\"abcabc\", \"b\", \"\", 3)", "String cac"},
      {"Replace(\"aaa\", \"a\", \"b\", 1, 2)", "String bba"},
      {"Replace(\"AbA\", \"a\", \"x\", 1, -1, 1)", "String xbx"},
      {"Space(3) & \"|\"", "String    |"},
      {"String(3, \"xy\")", "String xxx"},
      {"String(2, 65)", "String AA"},
      {"StrReverse(\"abc\")", "String cba"},
      {"Chr(65) & Asc(\"a\")", "String A97"},
      {"Asc(\"ä\")", "Integer 228"},
      {"AscW(\"€\")", "Long 8364"},
      {"ChrW(8364) = \"€\"", "Boolean True"},
      {"StrComp(\"a\", \"B\")", "Integer 1"},
      {"StrComp(\"a\", \"A\", 1)", "Integer 0"},
      {"StrComp(\"a\", \"b\", vbTextCompare)", "Integer -1"},
      {"Join(Split(\"a,b,c\", \",\"), \"-\")", "String a-b-c"},
      {"Split(\"a b c\", \" \", 2)", "(String a, String b c)"},
      {"Split(\"aXbxc\", \"x\", -1, 1)", "(String a, String b, String c)"},
      {"UBound(Split(\"\"))", "Long -1"},
      {"Join(Array(1, \"x\", True))", "String 1 x True"},
      {"FormatNumber(1234.5)", "String 1234.50"},
      {"FormatNumber(1234.5, 0)", "String 1235"},
      {"FormatNumber(2.675, 2)", "String 2.68"},
      {"FormatNumber(-0.5, 2, 0)", "String -.50"},
      {"FormatNumber(1234567.891, 2, -1, -1, -1)", "String 1,234,567.89"},
      {"FormatNumber(-3, 1, -1, -1)", "String (3.0)"},
      {"FormatNumber(-0.001, 2)", "String 0.00"},
      {"\"a\" & vbTab & \"b\" = \"a\" & Chr(9) & \"b\"", "Boolean True"},
      {"Len(vbCrLf)", "Long 2"},
  };
  Check(cases);
}

// DateSerial carries excess months and days over: 30 February of the leap year 2024 is 1 March,
// and month 14 of 2024 is February 2025. The two-digit year 24 becomes 2024. Weekday counts Sunday
// as 1 by default and as 7 when the week starts on Monday. A time of 0.75 days is 18 hours.
TEST_F(ScriptLanguage, DateFunctions) {
  const ExprCase cases[] = {
      {"DateSerial(2024, 2, 30)", "Date 01.03.2024"},
      {"DateSerial(2024, 14, 1)", "Date 01.02.2025"},
      {"DateSerial(24, 1, 1)", "Date 01.01.2024"},
      {"Year(45000) & \"-\" & Month(45000) & \"-\" & Day(45000)", "String 2023-3-15"},
      {"Weekday(DateSerial(2024, 3, 17))", "Integer 1"},  // a Sunday
      {"Weekday(DateSerial(2024, 3, 17), vbMonday)", "Integer 7"},
      {"TimeSerial(14, 5, 9)", "Date 14:05:09"},
      {"Hour(0.75) & \":\" & Minute(0.75) & \":\" & Second(0.75)", "String 18:0:0"},
      {"CDbl(DateSerial(1899, 12, 30))", "Double 0"},
      {"Day(\"17.03.2024\")", "Integer 17"},
  };
  Check(cases);
}

// For Each and the rendering walk a two-dimensional array with its first index fastest, so a(0,0),
// a(1,0), a(0,1), a(1,1) come out as 1, 2, 3, 4. ReDim Preserve keeps the elements and fills new
// ones with Empty, while plain ReDim empties them all. Assigning an array copies it: after b = c
// and b(0) = 9, c(0) is still 1.
TEST_F(ScriptLanguage, Arrays) {
  const ExprCase cases[] = {
      {"UBound(Array(1, 2, 3))", "Long 2"},
      {"LBound(Array(1))", "Long 0"},
      {"Array()", "()"},
      {"a", "(Integer 0, Integer 1, Integer 4)", "Dim a(2): For i = 0 To 2: a(i) = i * i: Next"},
      {"UBound(a, 2)", "Long 4", "Dim a(2, 4)"},
      {"a", "(Integer 1, Integer 2, Integer 3, Integer 4)",  // For Each walks the first index fastest
       "Dim a(1, 1): a(0, 0) = 1: a(1, 0) = 2: a(0, 1) = 3: a(1, 1) = 4"},
      {"a", "(Integer 1, Integer 2, Empty, Empty)", "ReDim a(1): a(0) = 1: a(1) = 2: ReDim Preserve a(3)"},
      {"a(1, 2)", "String k", "ReDim a(1, 1): a(1, 1) = \"k\": ReDim Preserve a(1, 2): a(1, 2) = a(1, 1)"},
      {"a", "(Empty, Empty)", "ReDim a(1): a(0) = 1: ReDim a(1)"},
      {"a & \"/\" & b(0)", "String 1/9", "Dim b: c = Array(1): b = c: b(0) = 9: a = c(0)"},  // copies
      {"a(0)(1)", "Integer 2", "a = Array(Array(1, 2), 3)"},
      {"a", "(Empty, Empty, Empty)", "Dim a(2): a(1) = 5: Erase a"},
      {"IsArray(a) & UBound(a)", "String True2", "Dim a(): ReDim a(2)"},
      {"UBound(a)", "Long 9", "ReDim a(9)"},
  };
  Check(cases);
}

// One whole program and the result of its Main, under a name that labels the case when it fails.
struct ProgramCase {
  const char* name;
  const char* program;
  const char* expected;
};

TEST_F(ScriptLanguage, Statements) {
  // Changing the counter in the body carries into the next round: i goes 1, 5 after the body, 6
  // after Next, then 10 and 11, so the body runs twice. ByRef is the default, but parentheses
  // around an argument pass a copy: a goes 1, 2 after Inc a, 3 after Call Inc(a), then stays 3
  // through Inc (a) and IncV a.
  const ProgramCase cases[] = {
      {"if-elseif-else",
       "Function Main()\n"
       "  For Each x In Array(1, 5, 20)\n"
       "    If x < 3 Then\n      Main = Main & \"s\"\n"
       "    ElseIf x < 10 Then\n      Main = Main & \"m\"\n"
       "    Else\n      Main = Main & \"l\"\n    End If\n"
       "  Next\n"
       "End Function",
       "String sml"},
      {"one-line if",
       "Function Main()\n  x = 5\n  If x > 3 Then Main = \"a\": Main = Main & \"b\" Else Main = \"c\"\n"
       "  If x > 9 Then Main = \"d\" Else Main = Main & \"e\"\nEnd Function",
       "String abe"},
      {"nested one-line if",
       "Function Main()\n  If True Then If False Then Main = 1 Else Main = 2\nEnd Function",
       "Integer 2"},
      {"for step",
       "Function Main()\n  For i = 10 To 1 Step -3: Main = Main & i & \",\": Next\n  Main = Main & i\nEnd Function",
       "String 10,7,4,1,-2"},
      {"for fractional step",
       "Function Main()\n  For x = 1 To 2 Step 0.5: n = n + 1: Next\n  Main = n & \"/\" & x\nEnd Function",
       "String 3/2.5"},
      {"for without iterations",
       "Function Main()\n  For i = 5 To 1: Main = \"body\": Next\n  Main = Main & i\nEnd Function",
       "String 5"},
      {"for counter changed in the body",
       "Function Main()\n  For i = 1 To 10: i = i + 4: n = n + 1: Next\n  Main = n\nEnd Function",
       "Integer 2"},
      {"for over a global counter",
       "Dim g\nFunction Main()\n  For g = 1 To 3: Next\n  Main = g\nEnd Function", "Integer 4"},
      {"for each",
       "Function Main()\n  For Each v In Array(\"a\", \"b\")\n    Main = Main & v\n  Next\nEnd Function",
       "String ab"},
      {"do while / until, pre and post",
       "Function Main()\n"
       "  Do While i < 3: i = i + 1: Loop\n"
       "  Do Until j >= 2: j = j + 1: Loop\n"
       "  Do: k = k + 1: Loop While k < 4\n"
       "  Do: m = m + 1: Loop Until True\n"
       "  Main = i & j & k & m\n"
       "End Function",
       "String 3241"},
      {"while wend",
       "Function Main()\n  While n < 5\n    n = n + 2\n  Wend\n  Main = n\nEnd Function", "Integer 6"},
      {"select case",
       "Function Main()\n"
       "  For Each x In Array(1, 2, 4, 12, 7, \"z\")\n"
       "    Select Case x\n"
       "      Case 1, 2: Main = Main & \"a\"\n"
       "      Case 3, 4, 5\n        Main = Main & \"b\"\n"
       "      Case \"z\": Main = Main & \"z\"\n"
       "      Case 12: Main = Main & \"c\"\n"
       "      Case Else: Main = Main & \"e\"\n"
       "    End Select\n"
       "  Next\n"
       "End Function",
       "String aabcez"},
      {"exit for and exit do",
       "Function Main()\n"
       "  For i = 1 To 10\n    If i = 3 Then Exit For\n  Next\n"
       "  Do\n    j = j + 1\n    If j = 4 Then Exit Do\n  Loop\n"
       "  Main = i & j\n"
       "End Function",
       "String 34"},
      {"exit function and sub",
       "Sub S(ByRef r)\n  r = 1\n  Exit Sub\n  r = 2\nEnd Sub\n"
       "Function Main()\n  S q\n  Main = q\n  Exit Function\n  Main = 99\nEnd Function",
       "Integer 1"},
      {"byref and byval",
       "Sub Inc(x)\n  x = x + 1\nEnd Sub\n"
       "Sub IncV(ByVal x)\n  x = x + 1\nEnd Sub\n"
       "Function Main()\n"
       "  a = 1: Inc a            ' ByRef by default\n"
       "  Call Inc(a)\n"
       "  Inc (a)                 ' parentheses pass a copy\n"
       "  IncV a\n"
       "  Main = a\n"
       "End Function",
       "Integer 3"},
      {"byref through byref and into arrays",
       "Sub Inc(x)\n  x = x + 1\nEnd Sub\n"
       "Sub Twice(y)\n  Inc y\n  Inc y\nEnd Sub\n"
       "Dim g\n"
       "Function Main()\n"
       "  Dim arr(2)\n"
       "  arr(1) = 10\n"
       "  Twice arr(1)\n"
       "  Twice g\n"
       "  Main = arr(1) & \"/\" & g\n"
       "End Function",
       "String 12/2"},
      {"byref array parameter",
       "Sub Fill(a)\n  ReDim a(1)\n  a(1) = \"x\"\nEnd Sub\n"
       "Function Main()\n  Fill v\n  Main = v(1)\nEnd Function",
       "String x"},
      {"recursion", "Function Fact(n)\n  If n <= 1 Then Fact = 1 Else Fact = n * Fact(n - 1)\nEnd Function\n"
                    "Function Main()\n  Main = Fact(10)\nEnd Function",
       "Long 3628800"},
      {"function value read back",
       "Function Main()\n  Main = 1\n  Main = Main + 1\nEnd Function", "Integer 2"},
      {"later definitions and top-level code",
       "Dim counter\ncounter = Helper() + 1\n"
       "Function Helper(): Helper = 41: End Function\n"
       "Function Main(): Main = counter: End Function",
       "Integer 42"},
      {"function locals do not leak",
       "Sub SetIt\n  tmp = 5\nEnd Sub\nFunction Main()\n  SetIt\n  Main = IsEmpty(tmp)\nEnd Function",
       "Boolean True"},
      {"globals assigned at top level",
       "total = 10\nSub Add(n)\n  total = total + n\nEnd Sub\nFunction Main()\n  Add 5\n  Main = total\nEnd Function",
       "Integer 15"},
      {"constants",
       "Const Pi = 3.14, Neg = -2\nFunction Main()\n  Const Unit = \"m\"\n  Main = Pi * Neg & Unit\nEnd Function",
       "String -6.28m"},
      {"option explicit with declarations",
       "Option Explicit\nDim g\nFunction Main()\n  Dim x\n  x = 2: g = 3\n  ReDim r(1): r(1) = x * g\n  Main = r(1)\n"
       "End Function",
       "Integer 6"},
      {"comments, rem, continuation and separators",
       "' comment\nRem another\nFunction Main() ' trailing\n"
       "  x = 1 + _\n      2 : y = 3 : Rem done\n  Main = x * y\nEnd Function",
       "Integer 9"},
      {"case-insensitive names and keywords",
       "FUNCTION main()\n  DIM X\n  x = 4\n  MAIN = X + LEN(\"ab\")\nend function", "Long 6"},
      {"call with parentheses and statements with arguments",
       "Sub Two(a, b)\n  r = a & b\n  SetIt r\nEnd Sub\nDim res\nSub SetIt(v)\n  res = v\nEnd Sub\n"
       "Function Main()\n  Two 1, 2\n  Call Two(3, (4) + 1)\n  Main = res\nEnd Function",
       "String 35"},
      {"on error resume next",
       "Function Main()\n"
       "  On Error Resume Next\n"
       "  x = 1 / 0\n"
       "  r = Err.Number & \":\" & Err.Description\n"
       "  Err.Clear\n"
       "  r = r & \"|\" & Err.Number\n"
       "  On Error GoTo 0\n"
       "  Main = r\n"
       "End Function",
       "String 11:Division durch Null|0"},
      {"on error resume next over a failing call",
       "Function Bad()\n  Bad = 1\n  Err.Raise 1234, \"src\", \"eigener Fehler\"\n  Bad = 2\nEnd Function\n"
       "Function Main()\n  On Error Resume Next\n  v = Bad()\n  Main = Err.Number & \" \" & Err.Description & \" \" & IsEmpty(v)\n"
       "End Function",
       "String 1234 eigener Fehler True"},
      {"on error resume next after the last statement of a block: a loop goes round, If and Case skip the rest",
       "Function Main()\n  On Error Resume Next\n  For i = 1 To 3\n    n = n + 1\n    x = 1 / 0\n  Next\n"
       "  For Each e In Array(1, 2)\n    x = 1 / 0\n  Next\n"
       "  Do While k < 2\n    k = k + 1\n    x = 1 / 0\n  Loop\n"
       "  Select Case 1\n    Case 1: x = 1 / 0\n    Case 2: s = s & \"2\"\n  End Select\n"
       "  If True Then\n    x = 1 / 0\n  Else\n    s = s & \"e\"\n  End If\n"
       "  Main = n & k & e & s\nEnd Function",
       "String 322"},
      {"strings are built in place",
       "Function Main()\n  For i = 1 To 1000: s = s & \"ab\": Next\n  t = s\n  s = s & \"!\"\n  Main = Len(s) & \"/\" & Len(t)\n"
       "End Function",
       "String 2001/2000"},
  };
  // Under On Error Resume Next, a failing last statement in a loop body still lets the loop go
  // round: n = 3, k = 2, and the For Each variable e keeps its last element, 2. Case 2 and Else
  // are skipped, so s stays empty and Main is "322".
  for (const ProgramCase& c : cases) EXPECT_EQ(Run(c.program), c.expected) << c.name;
}

TEST_F(ScriptLanguage, NowComesFromThePlatformClock) {
  winplat::SetClockForTests(int64_t{1710684309} * 1000);  // 17.03.2024 14:05:09 UTC
  SYSTEMTIME st;
  // The expected text is read back through GetLocalTime rather than written out, so it follows the
  // local zone the platform applies instead of assuming one.
  GetLocalTime(&st);
  char expected[64];
  // %d without padding matches the script, whose & chain writes the numbers without leading zeros.
  std::snprintf(expected, sizeof expected, "String %d-%d-%d %d:%d:%d", st.wYear, st.wMonth, st.wDay, st.wHour,
                st.wMinute, st.wSecond);
  EXPECT_EQ(Eval("Year(Now) & \"-\" & Month(Now) & \"-\" & Day(Now) & \" \" & Hour(Now) & \":\" & Minute(Now) & "
                 "\":\" & Second(Now)"),
            expected);
  // Date and Time split Now into its day and its time of day, so their sum equals Now while the
  // clock stands still.
  EXPECT_EQ(Eval("Now = Date + Time"), "Boolean True");
  // Resetting the clock keeps the fixed instant from reaching later tests.
  winplat::ResetClockForTests();
}

}  // namespace
