// The values, the Err object and the function library as VBScript has them: each construct a row with the
// value VBScript gives, or the number of the error it raises ("Err 94").
#include <gtest/gtest.h>

#include <string>

#include "ScriptTestSupport.h"

namespace {

using qxscripttest::ScriptTest;

struct Row {
  const char* expr;
  const char* expected;  // "Type value", or "Err <number>" when the expression raises
  const char* prelude = "";
};

class ScriptLibrary : public ScriptTest {
 protected:
  // The expression's value, or "Err <number>" when it raises.
  std::string Outcome(const Row& r) {
    return Run(std::string(r.prelude) + "\nFunction Main()\n  On Error Resume Next\n  Main = " + r.expr +
               "\n  If Err.Number <> 0 Then Main = \"Err \" & Err.Number\nEnd Function\n");
  }
  template <size_t N>
  void Check(const Row (&rows)[N]) {
    for (const Row& r : rows) {
      std::string got = Outcome(r);
      if (got.rfind("String Err ", 0) == 0) got.erase(0, 7);
      EXPECT_EQ(got, r.expected) << r.expr;
    }
  }
};

TEST_F(ScriptLibrary, ASingleMeetsADoubleAtTheSinglesPrecision) {
  const Row rows[] = {
      {"CSng(0.001 * 0.001) = 0.000001", "Boolean True"},
      {"CSng(0.1) = 0.1", "Boolean True"},
      {"0.1 = CSng(0.1)", "Boolean True"},
      {"CSng(0.1) < 0.1 Or CSng(0.1) > 0.1", "Boolean False"},
      {"CSng(0.1) <> 0.1", "Boolean False"},
      {"CDbl(CSng(0.1)) = 0.1", "Boolean False"},  // two Doubles compare in full
      {"r", "String hit", "Select Case CSng(0.1)\n  Case 0.1: r = \"hit\"\n  Case Else: r = \"miss\"\nEnd Select"},
      {"CSng(0.1) + 0", "Single 0.1"},                  // with a whole number the sum stays Single
      {"CSng(0.1) * 1", "Single 0.1"},
      {"CSng(0.1) + 0.5", "Double 0.600000001490116"},  // with a Double it is a Double of the Single's value
      {"CSng(1E+30) = 1E+300", "Boolean False"},        // a Double beyond the Single range is not rounded
  };
  Check(rows);
}

TEST_F(ScriptLibrary, CurrencyIsAScaledWholeNumber) {
  const Row rows[] = {
      {"CCur(1.5)", "Currency 1.5"},
      {"VarType(CCur(1)) & TypeName(CCur(1))", "String 6Currency"},
      {"CCur(1.23456)", "Currency 1.2346"},
      {"CCur(0.03125)", "Currency 0.0312"},  // half to even at the fourth decimal
      {"CCur(0.09375)", "Currency 0.0938"},
      {"CCur(\"12.5\")", "Currency 12.5"},
      {"CCur(True)", "Currency -1"},
      {"CCur(1) + 0.5", "Currency 1.5"},  // Currency outranks Double
      {"CCur(1) + 1", "Currency 2"},
      {"CCur(1) * 2.5", "Currency 2.5"},
      {"CCur(0.0001) * CCur(0.5)", "Currency 0"},  // the exact product, rounded half to even
      {"CCur(0.1) + CCur(0.2) = CCur(0.3)", "Boolean True"},
      {"CCur(0.1) = 0.1", "Boolean True"},  // the Double is brought to Currency
      {"CCur(1.00001) = 1", "Boolean True"},
      {"CCur(10) / 4", "Double 2.5"},
      {"CCur(7) \\ 2", "Long 3"},
      {"CCur(7) Mod 2", "Long 1"},
      {"CCur(2) ^ 2", "Double 4"},
      {"-CCur(1.5)", "Currency -1.5"},
      {"CStr(CCur(-0.5))", "String -0.5"},
      {"CCur(\"922337203685477.5807\") & \"\"", "String 922337203685477.5807"},  // a text is read exactly
      {"CCur(\"-0.00005\") & \" \" & CCur(\"0.00015\") & \" \" & CCur(\"0.000051\")", "String 0 0.0002 0.0001"},
      {"CCur(\"922337203685477.5808\")", "Err 6"},
      {"CLng(CCur(2.5)) & \" \" & CInt(CCur(3.5))", "String 2 4"},
      {"Abs(CCur(-2))", "Currency 2"},
      {"Int(CCur(-1.5))", "Currency -2"},
      {"Fix(CCur(-1.5))", "Currency -1"},
      {"Round(CCur(1.2345), 2)", "Currency 1.23"},
      {"Round(CCur(2.5))", "Currency 2"},
      {"IsNumeric(CCur(1))", "Boolean True"},
      {"DateSerial(2024, 1, 1) + CCur(1)", "Date 02.01.2024"},
      {"c", "Currency 3", "For c = CCur(1) To 2.5: Next"},
      {"CCur(922337203685477) + 1", "Err 6"},
      {"CCur(1E+15)", "Err 6"},
      {"CCur(\"abc\")", "Err 13"},
      {"CCur(Null)", "Err 94"},
  };
  Check(rows);
}

TEST_F(ScriptLibrary, NullPassesThroughSomeFunctionsAndStopsOthers) {
  const Row rows[] = {
      // Null in, Null out.
      {"Len(Null)", "Null"},
      {"LenB(Null)", "Null"},
      {"Left(Null, 1)", "Null"},
      {"Right(Null, 1)", "Null"},
      {"Mid(Null, 1)", "Null"},
      {"Trim(Null)", "Null"},
      {"LTrim(Null)", "Null"},
      {"RTrim(Null)", "Null"},
      {"UCase(Null)", "Null"},
      {"LCase(Null)", "Null"},
      {"InStr(Null, \"a\")", "Null"},
      {"InStr(\"a\", Null)", "Null"},
      {"StrComp(Null, \"a\")", "Null"},
      {"String(2, Null)", "Null"},
      {"Hex(Null)", "Null"},
      {"Oct(Null)", "Null"},
      {"Abs(Null)", "Null"},
      {"Int(Null)", "Null"},
      {"Fix(Null)", "Null"},
      {"Round(Null)", "Null"},
      {"Year(Null)", "Null"},
      {"Hour(Null)", "Null"},
      {"DateValue(Null)", "Null"},
      {"TimeValue(Null)", "Null"},
      {"DateAdd(\"d\", 1, Null)", "Null"},
      {"DatePart(\"d\", Null)", "Null"},
      {"DateDiff(\"d\", Null, Now)", "Null"},
      // Invalid use of Null.
      {"Replace(Null, \"a\", \"b\")", "Err 94"},
      {"Replace(\"a\", Null, \"b\")", "Err 94"},
      {"InStrRev(Null, \"a\")", "Err 94"},
      {"InStrRev(\"a\", Null)", "Err 94"},
      {"Mid(\"test\", 0, Null)", "Err 94"},  // the Null before the invalid start
      {"Mid(\"test\", Null)", "Err 94"},
      {"Left(\"a\", Null)", "Err 94"},
      {"InStr(Null, \"a\", \"b\")", "Err 94"},
      {"Weekday(Null)", "Err 94"},
      {"StrReverse(Null)", "Err 94"},
      {"Split(Null)", "Err 94"},
      {"Escape(Null)", "Err 94"},
      {"CStr(Null)", "Err 94"},
      {"CInt(Null)", "Err 94"},
      {"Chr(Null)", "Err 94"},
      {"Asc(Null)", "Err 94"},
      {"Space(Null)", "Err 94"},
      {"String(Null, \"a\")", "Err 94"},
      {"Sqr(Null)", "Err 94"},
      {"Sgn(Null)", "Err 94"},
      {"MonthName(Null)", "Err 94"},
      {"DateAdd(\"d\", Null, Now)", "Err 94"},
      {"DateSerial(Null, 1, 1)", "Err 94"},
      {"RGB(Null, 0, 0)", "Err 94"},
      // Type mismatch.
      {"FormatNumber(Null)", "Err 13"},
      {"FormatCurrency(Null)", "Err 13"},
      {"FormatPercent(Null)", "Err 13"},
      {"FormatDateTime(Null)", "Err 13"},
      {"UBound(Null)", "Err 13"},
      {"Join(Null)", "Err 13"},
      {"Filter(Null, \"a\")", "Err 13"},
  };
  Check(rows);
}

TEST_F(ScriptLibrary, TheErrObject) {
  const Row rows[] = {
      {"e", "String 5|Quelle|Text|hilfe.chm|42",
       "On Error Resume Next\nErr.Raise 5, \"Quelle\", \"Text\", \"hilfe.chm\", 42\n"
       "e = Err.Number & \"|\" & Err.Source & \"|\" & Err.Description & \"|\" & Err.HelpFile & \"|\" & Err.HelpContext"},
      // What a raise leaves out keeps what Err holds; without anything held, the number's standard text.
      {"e", "String 1000|eigener Text|Quelle",
       "On Error Resume Next\nErr.Description = \"eigener Text\"\nErr.Source = \"Quelle\"\nErr.Raise 1000\n"
       "e = Err.Number & \"|\" & Err.Description & \"|\" & Err.Source"},
      {"e", "String 6|Überlauf",
       "On Error Resume Next\nErr.Description = \"alt\"\nErr.Clear\nErr.Raise 6\ne = Err.Number & \"|\" & Err.Description"},
      {"e", "String 7|Division durch Null",
       "On Error Resume Next\nx = 1 / 0\nErr.Raise 7\ne = Err.Number & \"|\" & Err.Description"},
      // Properties set by the script, and Clear.
      {"e", "String 42|x|s|f|3",
       "Err.Number = 42\nErr.Description = \"x\"\nErr.Source = \"s\"\nErr.HelpFile = \"f\"\nErr.HelpContext = 3\n"
       "e = Err & \"|\" & Err.Description & \"|\" & Err.Source & \"|\" & Err.HelpFile & \"|\" & Err.HelpContext"},
      {"e", "String 0||||0",
       "On Error Resume Next\nErr.Raise 5, \"s\", \"d\", \"f\", 1\nErr.Clear\n"
       "e = Err.Number & \"|\" & Err.Description & \"|\" & Err.Source & \"|\" & Err.HelpFile & \"|\" & Err.HelpContext"},
      {"e", "String 0|", "On Error Resume Next\nx = 1 / 0\nOn Error GoTo 0\ne = Err.Number & \"|\" & Err.Description"},
      {"Err.Raise(5, \"s\", \"eigene Meldung\")", "Err 5"},
      {"Err.Raise(&H800A0009&)", "Err 9"},
  };
  Check(rows);
  EXPECT_EQ(AddError("Err.Number = 1 / 0"), "Division durch Null @1:1");
  EXPECT_EQ(AddError("Err.Foo = 1"), "Objekt erforderlich: 'Err' @1:1");
}

TEST_F(ScriptLibrary, SmallerConversions) {
  const Row rows[] = {
      {"CBool(\"#TRUE#\")", "Boolean True"},
      {"CBool(\" #false# \")", "Boolean False"},
      {"CByte(True)", "Byte 255"},  // True's bits
      {"CByte(False)", "Byte 0"},
      {"CByte(-1)", "Err 6"},
      {"CByte(255.5)", "Err 6"},
      {"Round(True)", "Boolean True"},  // the same subtype as its argument
      {"Round(False, 2)", "Boolean False"},
      {"Round(CByte(7))", "Byte 7"},
      {"Rnd(0)", "Single 0.01953125"},  // before any Rnd: the number of the first seed
      {"Rnd()", "Single 0.7055475"},
      {"Rnd(0) = r", "Boolean True", "r = Rnd()"},
      {"Rnd(-1) = Rnd(-1)", "Boolean True"},
  };
  Check(rows);
}

TEST_F(ScriptLibrary, DateArithmetic) {
  const Row rows[] = {
      {"DateAdd(\"m\", 1, DateSerial(2024, 1, 31))", "Date 29.02.2024"},  // the month's last day
      {"DateAdd(\"yyyy\", 1, DateSerial(2024, 2, 29))", "Date 28.02.2025"},
      {"DateAdd(\"q\", -1, DateSerial(2024, 5, 31))", "Date 29.02.2024"},
      {"DateAdd(\"M\", 14, DateSerial(2024, 1, 15))", "Date 15.03.2025"},
      {"DateAdd(\"d\", 10, DateSerial(2024, 2, 25))", "Date 06.03.2024"},
      {"DateAdd(\"y\", 1, DateSerial(2024, 12, 31))", "Date 01.01.2025"},
      {"DateAdd(\"w\", -1, DateSerial(2024, 1, 1))", "Date 31.12.2023"},
      {"DateAdd(\"ww\", 2, DateSerial(2024, 1, 1))", "Date 15.01.2024"},
      {"DateAdd(\"h\", 25, DateSerial(2024, 1, 1))", "Date 02.01.2024 01:00:00"},
      {"DateAdd(\"n\", -1, DateSerial(2024, 1, 1))", "Date 31.12.2023 23:59:00"},
      {"DateAdd(\"s\", 90, TimeSerial(23, 59, 0))", "Date 31.12.1899 00:00:30"},
      {"DateAdd(\"d\", 1, \"17.03.2024 12:00\")", "Date 18.03.2024 12:00:00"},
      {"DateAdd(\"x\", 1, Now)", "Err 5"},
      {"DateAdd(\"d\", 1, -700000)", "Err 6"},  // before the year 100: no date
      {"DateAdd(\"yyyy\", 1, DateSerial(9999, 6, 1))", "Err 5"},
      {"DateDiff(\"d\", DateSerial(2024, 1, 1), DateSerial(2024, 3, 1))", "Long 60"},
      {"DateDiff(\"d\", DateSerial(2024, 3, 1), DateSerial(2024, 1, 1))", "Long -60"},
      {"DateDiff(\"d\", CDate(\"01.01.2024 23:59\"), CDate(\"02.01.2024 00:01\"))", "Long 1"},  // day boundaries
      {"DateDiff(\"m\", DateSerial(2023, 12, 31), DateSerial(2024, 1, 1))", "Long 1"},
      {"DateDiff(\"yyyy\", DateSerial(2023, 12, 31), DateSerial(2024, 1, 1))", "Long 1"},
      {"DateDiff(\"q\", DateSerial(2024, 3, 31), DateSerial(2024, 4, 1))", "Long 1"},
      {"DateDiff(\"w\", DateSerial(2024, 1, 1), DateSerial(2024, 1, 14))", "Long 1"},
      {"DateDiff(\"ww\", DateSerial(2024, 1, 6), DateSerial(2024, 1, 7))", "Long 1"},  // a Sunday passed
      {"DateDiff(\"ww\", DateSerial(2024, 1, 6), DateSerial(2024, 1, 7), vbMonday)", "Long 0"},
      {"DateDiff(\"h\", CDate(\"17.03.2024 10:59\"), CDate(\"17.03.2024 11:00\"))", "Long 1"},
      {"DateDiff(\"n\", TimeSerial(10, 0, 59), TimeSerial(10, 1, 0))", "Long 1"},
      {"DateDiff(\"s\", DateSerial(100, 1, 1), DateSerial(9999, 1, 1))", "Err 6"},
      {"DateDiff(\"d\", Now, Now, 8)", "Err 5"},
      {"DatePart(\"yyyy\", DateSerial(2024, 8, 15))", "Integer 2024"},
      {"DatePart(\"q\", DateSerial(2024, 8, 15))", "Integer 3"},
      {"DatePart(\"m\", DateSerial(2024, 8, 15))", "Integer 8"},
      {"DatePart(\"y\", DateSerial(2024, 3, 1))", "Integer 61"},
      {"DatePart(\"d\", DateSerial(2024, 8, 15))", "Integer 15"},
      {"DatePart(\"w\", DateSerial(2024, 3, 17))", "Integer 1"},  // a Sunday
      {"DatePart(\"w\", DateSerial(2024, 3, 17), vbMonday)", "Integer 7"},
      {"DatePart(\"ww\", DateSerial(2024, 1, 1))", "Integer 1"},
      {"DatePart(\"ww\", DateSerial(2024, 12, 31))", "Integer 53"},
      {"DatePart(\"ww\", DateSerial(2024, 1, 10), vbMonday, vbFirstFourDays)", "Integer 2"},
      {"DatePart(\"ww\", DateSerial(2021, 1, 1), vbMonday, vbFirstFourDays)", "Integer 53"},
      {"DatePart(\"ww\", DateSerial(2021, 1, 1), vbUseSystem, vbUseSystem)", "Integer 53"},  // the system's: ISO
      {"DatePart(\"ww\", DateSerial(2022, 1, 2), vbSunday, vbFirstFullWeek)", "Integer 1"},
      {"DatePart(\"ww\", DateSerial(2022, 1, 1), vbSunday, vbFirstFullWeek)", "Integer 52"},
      {"DatePart(\"h\", CDate(\"17.03.2024 14:05:09\"))", "Integer 14"},
      {"DatePart(\"n\", CDate(\"17.03.2024 14:05:09\"))", "Integer 5"},
      {"DatePart(\"s\", CDate(\"17.03.2024 14:05:09\"))", "Integer 9"},
      {"DatePart(\"ww\", Now, 1, 4)", "Err 5"},
      {"Weekday(DateSerial(2024, 3, 17), vbUseSystemDayOfWeek)", "Integer 7"},  // the system's week: Monday first
      {"DateValue(\"17.03.2024 14:05\")", "Date 17.03.2024"},
      {"TimeValue(\"17.03.2024 14:05\")", "Date 14:05:00"},
      {"TimeValue(45000.75)", "Date 18:00:00"},
      {"DateValue(\"kein Datum\")", "Err 13"},
  };
  Check(rows);
}

TEST_F(ScriptLibrary, NamesAndFormatsFollowTheSystem) {
  const Row rows[] = {
      {"MonthName(3)", "String März"},
      {"MonthName(3, True)", "String Mrz"},
      {"MonthName(13)", "Err 5"},
      {"WeekdayName(1, False, vbSunday)", "String Sonntag"},
      {"WeekdayName(3, True, vbSunday)", "String Di"},
      {"WeekdayName(1)", "String Sonntag"},  // as Weekday, the week begins on Sunday
      {"WeekdayName(Weekday(DateSerial(2024, 3, 17)))", "String Sonntag"},
      {"WeekdayName(1, False, vbUseSystem)", "String Montag"},  // the system's week begins on Monday
      {"WeekdayName(Weekday(DateSerial(2024, 3, 17)), False, vbSunday)", "String Sonntag"},
      {"WeekdayName(8)", "Err 5"},
      {"FormatDateTime(d)", "String 17.03.2024 14:05:09", "d = CDate(\"17.03.2024 14:05:09\")"},
      {"FormatDateTime(d, vbLongDate)", "String Sonntag, 17. März 2024", "d = CDate(\"17.03.2024 14:05:09\")"},
      {"FormatDateTime(d, vbShortDate)", "String 17.03.2024", "d = CDate(\"17.03.2024 14:05:09\")"},
      {"FormatDateTime(d, vbLongTime)", "String 14:05:09", "d = CDate(\"17.03.2024 14:05:09\")"},
      {"FormatDateTime(d, vbShortTime)", "String 14:05", "d = CDate(\"17.03.2024 14:05:09\")"},
      {"FormatDateTime(DateSerial(2024, 3, 1))", "String 01.03.2024"},
      {"FormatDateTime(Now, 5)", "Err 5"},
      {"FormatNumber(\"1.5\")", "String 1.50"},
      {"FormatNumber(Empty)", "String 0.00"},
      {"FormatNumber(CCur(1234.5678), 3, -1, -1, -1)", "String 1,234.568"},
      {"FormatNumber(0.5, -1, 0)", "String .50"},
      {"FormatNumber(\"x\")", "Err 13"},
      {"FormatCurrency(1234.5)", "String 1234.50 €"},
      {"FormatCurrency(-3, 0, -1, -1)", "String (3 €)"},
      {"FormatCurrency(-1234.5, 2, -1, 0, -1)", "String -1,234.50 €"},
      {"FormatPercent(0.256)", "String 25.60%"},
      {"FormatPercent(0.5, 0)", "String 50%"},
      {"FormatPercent(-0.5, 1, -1, -1)", "String (50.0%)"},
  };
  Check(rows);
}

TEST_F(ScriptLibrary, TextArrayAndEngineFunctions) {
  const Row rows[] = {
      {"RGB(255, 0, 0) = vbRed", "Boolean True"},
      {"RGB(1, 2, 3)", "Long 197121"},
      {"RGB(300, 0, 256)", "Long 16711935"},  // parts above 255 count as 255
      {"RGB(-1, 0, 0)", "Err 5"},
      {"ScriptEngine", "String VBScript"},
      {"ScriptEngineMajorVersion & \".\" & ScriptEngineMinorVersion", "String 5.8"},
      {"ScriptEngineBuildVersion > 0", "Boolean True"},
      {"Filter(Array(\"abc\", \"xbz\", \"q\"), \"b\")", "(String abc, String xbz)"},
      {"Filter(Array(\"abc\", \"xbz\", \"q\"), \"b\", False)", "(String q)"},
      {"Filter(Array(\"aB\", \"c\"), \"b\", True, vbTextCompare)", "(String aB)"},
      {"UBound(Filter(Array(\"a\"), \"z\"))", "Long -1"},
      {"Filter(Array(1, 12, 3), 1)", "(String 1, String 12)"},
      {"Escape(\"a b+ä€/\")", "String a%20b+%E4%u20AC/"},
      {"Unescape(\"a%20b%E4%u20AC%zz%u12\")", "String a bä€%zz%u12"},
      {"Unescape(\"%u4E2D\")", "String ?"},
      {"LenB(\"abc\")", "Long 6"},
      {"LeftB(\"abcd\", 4)", "String ab"},
      {"RightB(\"abcd\", 2)", "String d"},
      {"MidB(\"abcd\", 3, 2)", "String b"},
      {"InStrB(\"abc\", \"b\")", "Long 3"},
      {"AscB(\"€\")", "Integer 172"},
      {"GetLocale()", "Long 1031"},
      {"SetLocale(1033) & \" \" & GetLocale()", "String 1031 1033"},
      {"SetLocale(\"de-de\") & \" \" & GetLocale()", "String 1031 1031"},
      {"SetLocale(\"xx\")", "Err 5"},
  };
  Check(rows);
}

TEST_F(ScriptLibrary, Constants) {
  const Row rows[] = {
      {"vbBlack & \" \" & vbRed & \" \" & vbGreen & \" \" & vbYellow", "String 0 255 65280 65535"},
      {"vbBlue & \" \" & vbMagenta & \" \" & vbCyan & \" \" & vbWhite", "String 16711680 16711935 16776960 16777215"},
      {"vbUseSystem & vbUseSystemDayOfWeek & vbFirstJan1 & vbFirstFourDays & vbFirstFullWeek", "String 00123"},
      {"vbSunday & vbMonday & vbTuesday & vbWednesday & vbThursday & vbFriday & vbSaturday", "String 1234567"},
      {"vbGeneralDate & vbLongDate & vbShortDate & vbLongTime & vbShortTime", "String 01234"},
      {"vbBinaryCompare & vbTextCompare & vbDatabaseCompare", "String 012"},
      {"vbOKOnly & vbOKCancel & vbAbortRetryIgnore & vbYesNoCancel & vbYesNo & vbRetryCancel", "String 012345"},
      {"vbCritical & \" \" & vbQuestion & \" \" & vbExclamation & \" \" & vbInformation", "String 16 32 48 64"},
      {"vbDefaultButton2 & \" \" & vbDefaultButton3 & \" \" & vbDefaultButton4 & \" \" & vbSystemModal",
       "String 256 512 768 4096"},
      {"vbMsgBoxHelpButton & \" \" & vbMsgBoxSetForeground & \" \" & vbMsgBoxRight & \" \" & vbMsgBoxRtlReading",
       "String 16384 65536 524288 1048576"},
      {"vbOK & vbCancel & vbAbort & vbRetry & vbIgnore & vbYes & vbNo", "String 1234567"},
      {"vbEmpty & vbNull & vbInteger & vbLong & vbSingle & vbDouble & vbCurrency & vbDate & vbString", "String 012345678"},
      {"vbObject & \" \" & vbError & \" \" & vbBoolean & \" \" & vbVariant & \" \" & vbDataObject & \" \" & vbDecimal & "
       "\" \" & vbByte & \" \" & vbArray",
       "String 9 10 11 12 13 14 17 8192"},
      {"Asc(vbCr) & \" \" & Asc(vbLf) & \" \" & Asc(vbTab) & \" \" & Asc(vbFormFeed) & \" \" & Asc(vbVerticalTab)",
       "String 13 10 9 12 11"},
      {"(vbCrLf = vbNewLine) & \" \" & Len(vbNullString) & \" \" & Asc(vbNullChar)", "String True 0 0"},
      {"vbTrue & \" \" & vbFalse & \" \" & vbUseDefault & \" \" & vbObjectError", "String -1 0 -2 -2147221504"},
  };
  Check(rows);
}

}  // namespace
