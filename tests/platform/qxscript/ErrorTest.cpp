// Errors with their messages and positions, the sandbox, and the limits that keep documents from hanging
// or crashing the module.
#include <gtest/gtest.h>

#include <string>

#include "ScriptTestSupport.h"

namespace {

using qxscripttest::ScriptTest;

// One program and the exact text its failure must produce: the message, then " @line:column" with
// both counted from 1, so "Exit For" failing at its first character reads "@1:1".
struct ErrorCase {
  const char* program;
  const char* expected;  // "message @line:column"
};

// Adds nothing to ScriptTest; it only groups these tests under one name.
class ScriptErrors : public ScriptTest {};

TEST_F(ScriptErrors, SyntaxErrorsNameWhatAndWhere) {
  // Columns count the characters of the line. In "x = (1 + 2\n" the ten characters end at the 2,
  // so the missing ')' shows at column 11. "\r\n" counts as one line break, so "y = 2 +" on the
  // second line fails at column 8. "Sub F(x, X)" shows that names clash regardless of case, and
  // that the error names the second spelling.
  const ErrorCase cases[] = {
      {"If x Then\n  y = 1\n", "Erwartet: 'End If' @3:1"},
      {"x = (1 + 2\n", "Erwartet: ')' @1:11"},
      {"x = 1 +\n", "Syntaxfehler @1:8"},
      {"x = \"abc\ny = 1", "Nicht abgeschlossene Zeichenfolgenkonstante @1:5"},
      {"x = 1 # 2", "Ungültiges Zeichen @1:7"},
      {"x = 1 y = 2", "Erwartet: Anweisungsende @1:7"},
      {"Function F()\nEnd Sub", "Erwartet: 'End Function' @2:1"},
      {"Sub S\n  x = 1\n", "Erwartet: 'End Sub' @3:1"},
      {"For i = 1 To 3\nLoop", "Erwartet: 'Next' @2:1"},
      {"For i = 1 3\nNext", "Erwartet: 'To' @1:11"},
      {"Do\n  x = 1\nWend", "Erwartet: 'Loop' @3:1"},
      {"Select Case x\n  Case 1\n", "Erwartet: 'End Select' @3:1"},
      {"Exit For", "Ungültige 'Exit'-Anweisung @1:1"},
      {"Sub S\n  Exit Function\nEnd Sub", "Ungültige 'Exit'-Anweisung @2:3"},
      {"Dim a\nDim a", "Name wurde neu definiert: 'a' @2:5"},
      {"Sub A\nEnd Sub\nDim a", "Name wurde neu definiert: 'a' @3:5"},
      {"Sub F(x, X)\nEnd Sub", "Name wurde neu definiert: 'X' @1:10"},
      {"Const c = 1\nc = 2", "Unzulässige Zuweisung: 'c' @2:1"},
      {"Len = 2", "Unzulässige Zuweisung: 'Len' @1:1"},
      {"Const c = x", "Erwartet: Literalkonstante @1:11"},
      {"Dim a(n)", "Erwartet: Ganzzahlkonstante @1:7"},
      {"x = 1\n  Function F()\n  If 1 Then\n  End Function", "Erwartet: 'End If' @4:3"},
      {"Function F()\n  Function G()\n  End Function\nEnd Function", "Syntaxfehler @2:3"},
      {"Option Strict", "Erwartet: Explicit @1:8"},
      {"x = 1\r\ny = 2 +\r\n", "Syntaxfehler @2:8"},
      {"x = 1 + _\n  _\n  ", "Syntaxfehler @3:3"},
  };
  // Streaming the program into the failure output tells which row of the table went wrong.
  for (const ErrorCase& c : cases) EXPECT_EQ(AddError(c.program), c.expected) << c.program;
}

// At run time the mark is the start of the failing statement, not of the operator or call inside
// it, so every row here points at column 1 of its line.
TEST_F(ScriptErrors, RunTimeErrorsInTopLevelCode) {
  // 0 / 0 reports an overflow, not a division by zero. A scalar indexed like an array, x(1), is a
  // type mismatch. An array declared with empty parentheses has no elements, so even a(0) is out
  // of range.
  const ErrorCase cases[] = {
      {"x = 1\ny = x / 0", "Division durch Null @2:1"},
      {"y = 0 / 0", "Überlauf @1:1"},
      {"x = \"a\" * 2", "Typen unverträglich @1:1"},
      {"x = CInt(40000)", "Überlauf @1:1"},
      {"x = 1E308 * 10", "Überlauf @1:1"},
      {"Dim a(2)\nx = a(3)", "Index außerhalb des gültigen Bereichs @2:1"},
      {"Dim a(2)\nx = a(1, 1)", "Index außerhalb des gültigen Bereichs @2:1"},
      {"Dim a()\nx = a()", "Index außerhalb des gültigen Bereichs @2:1"},
      {"Dim a()\nx = a(0)", "Index außerhalb des gültigen Bereichs @2:1"},
      {"Dim a()\nFoo a()", "Index außerhalb des gültigen Bereichs @2:1"},
      {"x = 5\ny = x(1)", "Typen unverträglich @2:1"},
      {"Foo 1", "Unbekannte Funktion oder Prozedur: 'Foo' @1:1"},
      {"x = Sqr(-1)", "Ungültiger Prozeduraufruf oder ungültiges Argument @1:1"},
      {"x = Mid(\"abc\", 0)", "Ungültiger Prozeduraufruf oder ungültiges Argument @1:1"},
      {"Dim a(2)\nReDim a(3)", "Dieses Array ist fest oder vorübergehend gesperrt @2:1"},
      {"ReDim a(1, 1)\nReDim Preserve a(2, 2)", "Index außerhalb des gültigen Bereichs @2:1"},
      {"x = Left(\"a\")",
       "Falsche Anzahl an Argumenten oder ungültige Zuweisung zu einer Eigenschaft: 'Left' @1:1"},
      {"Function F(a): End Function\nx = F(1, 2)",
       "Falsche Anzahl an Argumenten oder ungültige Zuweisung zu einer Eigenschaft: 'F' @2:1"},
      {"x = CStr(Null)", "Ungültige Verwendung von Null @1:1"},
      {"For Each v In 5: Next", "Objekt ist keine Auflistung @1:1"},
      {"For i = 1 To \"x\": Next", "Typen unverträglich @1:1"},
      {"WScript.Echo 1", "Objekt erforderlich: 'WScript' @1:1"},
      {"x = Err.Foo", "Objekt erforderlich: 'Err' @1:1"},
      {"Err.Raise 5, \"x\", \"Meldung\"", "Meldung @1:1"},
      {"Option Explicit\nDim a\na = 1\nb = 2", "Variable nicht definiert: 'b' @4:1"},
      {"Sub S: End Sub\nS = 1", "Unzulässige Zuweisung: 'S' @2:1"},
  };
  for (const ErrorCase& c : cases) EXPECT_EQ(AddError(c.program), c.expected) << c.program;
}

// Whatever Err.Raise is given, the error ends with a non-empty text. A missing, empty or Null
// description falls back to the standard message of the number, and a number without one gets the
// unknown-error text.
TEST_F(ScriptErrors, RaisedErrorsAlwaysCarryAText) {
  // The number is kept as text because it is compared with the String the script builds from
  // Err.Number & "|" & Err.Description.
  const struct {
    const char* raise;
    const char* message;  // also Err.Description under On Error Resume Next
    const char* number;
  } cases[] = {
      {"Err.Raise 5", "Ungültiger Prozeduraufruf oder ungültiges Argument", "5"},  // no description: the standard one
      {"Err.Raise 5, \"\", \"\"", "Ungültiger Prozeduraufruf oder ungültiges Argument", "5"},  // an empty one too
      {"Err.Raise 6, \"Quelle\", Null", "Überlauf", "6"},
      {"Err.Raise 11, \"Quelle\"", "Division durch Null", "11"},
      {"Err.Raise 13", "Typen unverträglich", "13"},  // the first message of a number shared by two
      {"Err.Raise 91", "Objektvariable nicht festgelegt", "91"},  // a standard number the interpreter never raises
      {"Err.Raise 1234, \"x\", \"\"", "Unbekannter Laufzeitfehler", "1234"},  // a number without a standard text
      {"Err.Raise vbObjectError + 1", "Unbekannter Laufzeitfehler", "-2147221503"},
      {"Err.Raise 0", "Ungültiger Prozeduraufruf oder ungültiges Argument", "5"},  // 0 is no error: an invalid call
      {"Err.Raise &H800A000B&", "Division durch Null", "11"},  // HRESULTs of the language's errors are their numbers
      {"Err.Raise &H8007000E&", "Nicht genügend Arbeitsspeicher", "7"},
      {"Err.Raise &H80070005&", "Zugriff verweigert", "70"},
      {"Err.Raise &H80004005&", "Unbekannter Laufzeitfehler", "-2147467259"},  // others stay as they are
      {"Err.Raise 5, \"x\", \"eigene Meldung\"", "eigene Meldung", "5"},  // a description of its own wins
  };
  // Each raise is checked three ways: in top-level code, inside a user function called from a
  // formula, and under On Error Resume Next, where the script reads Err back itself.
  for (const auto& c : cases) {
    EXPECT_EQ(AddError(c.raise), std::string(c.message) + " @1:1") << c.raise;
    // A failing user function always leaves an error text for its formula's mark.
    ASSERT_EQ(AddError(std::string("Function Raises(x)\n  ") + c.raise + "\nEnd Function"), "");
    // A call that fails gives 0.0; the reason is found only through LastError.
    EXPECT_EQ(QXSCRIPT_Execute(session(), "Raises( 1)"), 0.0);
    // The raise sits on the second line of Raises after two spaces of indent, which is why the
    // mark is "@2:3" rather than the line of the formula.
    EXPECT_EQ(LastError(), std::string(c.message) + " @2:3") << c.raise;
    // Run reports the value of Main as its type name and text; the & chain yields a String, so the
    // expected value starts with "String ".
    EXPECT_EQ(Run("Function Main()\n  On Error Resume Next\n  " + std::string(c.raise) +
                  "\n  Main = Err.Number & \"|\" & Err.Description\nEnd Function"),
              std::string("String ") + c.number + "|" + c.message)
        << c.raise;
  }
}

TEST_F(ScriptErrors, RunTimeErrorsInFunctionsPointAtTheFailingStatement) {
  ASSERT_EQ(AddError("Function F()\n  F = y\nEnd Function\nFunction G(d)\n  a = 1\n    G = a / d\nEnd Function\n"
                     "Function H()\n  H = G(0)\nEnd Function\n"),
            "");
  EXPECT_EQ(QXSCRIPT_Execute(session(), "H"), 0.0);
  EXPECT_EQ(LastError(), "Division durch Null @6:5");
  // G(4) computes 1 / 4 = 0.25, and a successful call clears the error text left by the previous
  // one.
  EXPECT_EQ(QXSCRIPT_Execute(session(), "G(4)"), 0.25);
  EXPECT_EQ(LastError(), "");
  // Option Explicit: undeclared names fail when the statement runs.
  ASSERT_EQ(AddError("Option Explicit\nFunction F()\n  Dim a\n  a = 1\n  F = a + y\nEnd Function"), "");
  EXPECT_EQ(QXSCRIPT_Execute(session(), "F"), 0.0);
  EXPECT_EQ(LastError(), "Variable nicht definiert: 'y' @5:3");
}

// A macro that does not compile adds nothing. The second text lacks End Function for New, so
// neither its Keep nor New is taken, and Keep still returns 1.
TEST_F(ScriptErrors, CodeThatDoesNotCompileAddsNothing) {
  ASSERT_EQ(AddError("Function Keep(): Keep = 1: End Function"), "");
  EXPECT_FALSE(QXSCRIPT_AddMacro(session(), "Function Keep(): Keep = 2: End Function\nFunction New(): New = 3\n"));
  EXPECT_EQ(QXSCRIPT_Execute(session(), "Keep"), 1.0);
  EXPECT_EQ(QXSCRIPT_Execute(session(), "New"), 0.0);
  EXPECT_EQ(LastError(), "Unbekannte Funktion oder Prozedur: 'New' @1:1");
  // A run-time error in top-level code keeps what was defined.
  EXPECT_FALSE(QXSCRIPT_AddMacro(session(), "Function Later(): Later = 4: End Function\nx = 1 / 0"));
  // This text compiles, but its top-level code divides by zero. AddMacro therefore reports
  // failure, yet Later, defined before that line ran, can be called.
  EXPECT_EQ(QXSCRIPT_Execute(session(), "Later"), 4.0);
}

// Built-ins that reach outside the script or run text as code are refused by name with their own
// message. Names the script simply does not have fail differently: Shell as unknown, WScript as a
// missing object.
TEST_F(ScriptErrors, SandboxRefusesObjectsAndCodeFromText) {
  // For New with a dotted class name, "Set o = New Scripting" fills 21 columns, so the
  // statement-end error lands on the dot at column 22.
  const ErrorCase cases[] = {
      {"x = CreateObject(\"Scripting.FileSystemObject\")", "Im Skript nicht zulässig: 'CreateObject' @1:1"},
      {"Set fso = CreateObject(\"Scripting.FileSystemObject\")", "Im Skript nicht zulässig: 'CreateObject' @1:1"},
      {"CreateObject(\"WScript.Shell\").Run \"cmd\"", "Im Skript nicht zulässig: 'CreateObject' @1:1"},
      {"x = GetObject(\"winmgmts:\")", "Im Skript nicht zulässig: 'GetObject' @1:1"},
      {"x = Eval(\"1 + 1\")", "Im Skript nicht zulässig: 'Eval' @1:1"},
      {"Execute \"x = 1\"", "Im Skript nicht zulässig: 'Execute' @1:1"},
      {"ExecuteGlobal \"x = 1\"", "Im Skript nicht zulässig: 'ExecuteGlobal' @1:1"},
      {"Set f = GetRef(\"F\")", "Im Skript nicht zulässig: 'GetRef' @1:1"},
      {"x = InputBox(\"?\")", "Im Skript nicht zulässig: 'InputBox' @1:1"},
      {"x = LoadPicture(\"a.bmp\")", "Im Skript nicht zulässig: 'LoadPicture' @1:1"},
      {"Shell \"calc.exe\"", "Unbekannte Funktion oder Prozedur: 'Shell' @1:1"},
      {"x = WScript.CreateObject(\"x\")", "Objekt erforderlich: 'WScript' @1:1"},
      {"Set o = New Scripting.FileSystemObject", "Erwartet: Anweisungsende @1:22"},
  };
  for (const ErrorCase& c : cases) EXPECT_EQ(AddError(c.program), c.expected) << c.program;
}

TEST_F(ScriptErrors, RunawayCodeEndsInAScriptError) {
  // SetStepLimit caps the steps of one call. None of the loops below ends on its own (a For with
  // Step 0 never moves its counter), and each is cut off at its statement.
  qxscript::SetStepLimit(200000);
  EXPECT_EQ(AddError("Do\nLoop"), "Zu viele Schritte: Skript abgebrochen @1:1");
  EXPECT_EQ(AddError("While True: x = x + 1: Wend"), "Zu viele Schritte: Skript abgebrochen @1:1");
  EXPECT_EQ(AddError("For i = 1 To 10 Step 0: Next"), "Zu viele Schritte: Skript abgebrochen @1:1");
  // On Error Resume Next does not swallow the limits.
  ASSERT_EQ(AddError("Function Spin()\n  On Error Resume Next\n  Do: x = 1: Loop\nEnd Function\n"
                     "Function Deep(n)\n  On Error Resume Next\n  Deep = Deep(n + 1)\nEnd Function"),
            "");
  EXPECT_EQ(QXSCRIPT_Execute(session(), "Spin"), 0.0);
  EXPECT_EQ(LastError(), "Zu viele Schritte: Skript abgebrochen @3:3");
  EXPECT_EQ(QXSCRIPT_Execute(session(), "Deep(1)"), 0.0);
  EXPECT_EQ(LastError(), "Zu tiefe Rekursion @7:3");
  // The budget is per call: a later call runs again.
  ASSERT_EQ(AddError("Function Count(n)\n  For i = 1 To n: c = c + 1: Next\n  Count = c\nEnd Function"), "");
  EXPECT_EQ(QXSCRIPT_Execute(session(), "Count(1000)"), 1000.0);
  // Both calls return 1000: c is local and starts Empty in each call, and the second call is not
  // charged for the steps of the first.
  EXPECT_EQ(QXSCRIPT_Execute(session(), "Count(1000)"), 1000.0);
}

// A StepBudget spans every call made while it lives, on top of the per-call limit.
TEST_F(ScriptErrors, AStepBudgetBoundsASeriesOfCalls) {
  qxscript::SetStepLimit(100000);
  ASSERT_EQ(AddError("Function Count(n)\n  For i = 1 To n: c = c + 1: Next\n  Count = n\nEnd Function"), "");
  // The cost of one call is measured rather than assumed. It must exceed the 10000 loop
  // iterations, and it must stay below a third of the per-call limit of 100000, so one call alone
  // never reaches that limit here.
  const int64_t before = qxscript::StepsRun();
  ASSERT_EQ(QXSCRIPT_Execute(session(), "Count( 10000)"), 10000.0);
  const int64_t perCall = qxscript::StepsRun() - before;
  ASSERT_GT(perCall, 10000);
  ASSERT_LT(perCall, 100000 / 3);

  // The budget covers ten and a half calls. With a measured 30000 steps per call it would be
  // 300000 + 15000 = 315000, so ten calls finish and the eleventh runs out halfway through its
  // loop.
  const int64_t budget = 10 * perCall + perCall / 2;
  int64_t used = qxscript::StepsRun();
  {
    const qxscript::StepBudget steps(session(), budget);
    const qxscript::StepBudget nested(session(), 1);  // keeps the outer budget
    for (int i = 0; i < 10; ++i) ASSERT_EQ(QXSCRIPT_Execute(session(), "Count( 10000)"), 10000.0) << i;
    // The call that spends the budget stops where it runs out, every later one at once.
    EXPECT_EQ(QXSCRIPT_Execute(session(), "Count( 10000)"), 0.0);
    EXPECT_EQ(LastError(), "Zu viele Schritte: Skript abgebrochen @2:3");
    // Once the budget is spent, calls fail before any statement runs, hence "@0:0". This holds
    // even for "Missing", a name that does not exist, which is reported as out of steps rather
    // than unknown.
    for (const char* call : {"Count( 1)", "Count(1) + 1", "Missing"}) {
      EXPECT_EQ(QXSCRIPT_Execute(session(), call), 0.0);
      EXPECT_EQ(LastError(), "Zu viele Schritte: Skript abgebrochen @0:0") << call;
    }
    // Measured before the block closes and the budgets end, so only the steps charged under the
    // budget are counted.
    used = qxscript::StepsRun() - used;
  }
  // The steps used equal the budget exactly: the call that ran out was charged only what was left,
  // and the refused calls were charged nothing.
  EXPECT_EQ(used, budget);
  // Without the budget every call has its own limit again.
  EXPECT_EQ(QXSCRIPT_Execute(session(), "Count( 10000)"), 10000.0);
  // A single call stays within the limit under a larger budget.
  const qxscript::StepBudget large(session(), 1000000000);
  // Count(1000000) needs more than a million steps, over the per-call limit of 100000, so it fails
  // although the budget would allow it.
  EXPECT_EQ(QXSCRIPT_Execute(session(), "Count( 1000000)"), 0.0);
  EXPECT_EQ(LastError(), "Zu viele Schritte: Skript abgebrochen @2:3");
}

TEST_F(ScriptErrors, EndlessRecursionEndsInAScriptError) {
  // R and S recurse without end, one as a function and one as a sub; each is stopped at the line
  // of its recursive call.
  ASSERT_EQ(AddError("Function R(n)\n  R = R(n + 1)\nEnd Function\nSub S\n  S\nEnd Sub"), "");
  EXPECT_EQ(QXSCRIPT_Execute(session(), "R(1)"), 0.0);
  EXPECT_EQ(LastError(), "Zu tiefe Rekursion @2:3");
  EXPECT_EQ(QXSCRIPT_Execute(session(), "S"), 0.0);
  EXPECT_EQ(LastError(), "Zu tiefe Rekursion @5:3");
  // With a base case, 900 nested calls must still fit, so the depth limit lies above that.
  ASSERT_EQ(AddError("Function R(n)\n  If n = 0 Then R = 0 Else R = 1 + R(n - 1)\nEnd Function"), "");
  EXPECT_EQ(QXSCRIPT_Execute(session(), "R(900)"), 900.0);
  // Routines with many variables reach the limit of the register stack before the call depth.
  std::string wide = "Function W(n)\n  Dim v0";
  for (int i = 1; i < 20000; ++i) wide += ", v" + std::to_string(i);
  wide += "\n  W = W(n + 1)\nEnd Function";
  ASSERT_EQ(AddError(wide), "");
  EXPECT_EQ(QXSCRIPT_Execute(session(), "W(1)"), 0.0);
  EXPECT_EQ(LastError(), "Zu tiefe Rekursion @3:3");
}

// Nesting beyond a fixed depth is rejected while parsing, with a message of its own rather than a
// crash.
TEST_F(ScriptErrors, DeepNestingIsASyntaxErrorNotACrash) {
  const std::string parens = "x = " + std::string(100000, '(') + "1" + std::string(100000, ')');
  // "x = " takes four columns, so column 205 lies 201 characters into the run of opening
  // parentheses.
  EXPECT_EQ(AddError(parens), "Ausdruck zu tief verschachtelt @1:205");
  const std::string minus = "x = " + std::string(100000, '-') + "1";
  // For unary minus and for If blocks only the message is compared, not where it was raised.
  EXPECT_EQ(AddError(minus).substr(0, 30), "Ausdruck zu tief verschachtelt");
  std::string ifs;
  for (int i = 0; i < 100000; ++i) ifs += "If x Then\n";
  EXPECT_EQ(AddError(ifs).substr(0, 28), "Blöcke zu tief verschachtelt");
  // Long flat chains are fine.
  std::string sum = "x = 0";
  for (int i = 0; i < 100000; ++i) sum += " + 1";
  sum += "\nFunction Main(): Main = x: End Function";
  // A flat chain is not nesting: 100000 additions parse and give 100000, a Long because it exceeds
  // the Integer range.
  EXPECT_EQ(Run(sum), "Long 100000");
}

TEST_F(ScriptErrors, LargeScriptsLoadOrFail) {
  std::string big;
  // Reserving 11 MiB up front lets the loop build the roughly 10 MiB text without reallocating.
  big.reserve(size_t(11) << 20);
  int lines = 0;
  while (big.size() < size_t(10) << 20) {
    big += "x = x + 1 ' counting the lines of a large generated script\n";
    ++lines;
  }
  // x grows by one per generated line, so Main must return exactly the number of lines appended.
  EXPECT_EQ(Run(big + "Function Main(): Main = x: End Function"), "Long " + std::to_string(lines));
  // The bad line follows the last generated one. "x = (" is five characters, so the error sits at
  // column 6 of line lines + 1.
  EXPECT_EQ(AddError(big + "x = (\n"), "Syntaxfehler @" + std::to_string(lines + 1) + ":6");
  // A single string literal of 10 MiB loads as well.
  EXPECT_EQ(AddError("s = \"" + std::string(size_t(10) << 20, 'a') + "\"\n"), "");
}

TEST_F(ScriptErrors, MemoryIsBounded) {
  EXPECT_EQ(AddError("s = String(1000000, \"x\")\nDo\n  s = s & s\nLoop"), "Nicht genügend Arbeitsspeicher @3:3");
  // A ReDim of 100001 by 100001 elements is refused at once.
  EXPECT_EQ(AddError("ReDim a(100000, 100000)"), "Nicht genügend Arbeitsspeicher @1:1");
  // Work on large texts and arrays counts as steps: copies and searches cannot run for long.
  EXPECT_EQ(AddError("s = Space(5000000)\nFor i = 1 To 1000\n  t = s & i\nNext"),
            "Zu viele Schritte: Skript abgebrochen @3:3");
  // The error points at "b(0) = i", column 10, not at "b = a", so the cost of copying the
  // million-element array is charged at the write.
  EXPECT_EQ(AddError("ReDim a(1000000)\nFor i = 1 To 1000\n  b = a: b(0) = i\nNext"),
            "Zu viele Schritte: Skript abgebrochen @3:10");
  // Searching 2000000 characters for a pattern of 1000001 that never matches is charged as steps,
  // so the search cannot run long.
  EXPECT_EQ(AddError("x = InStr(String(2000000, \"a\"), String(1000000, \"a\") & \"b\")"),
            "Zu viele Schritte: Skript abgebrochen @1:1");
  // Building and splitting a two-million-character text stays within both limits.
  EXPECT_EQ(AddError("s = Replace(Space(1000000), \" \", \"ab\")\nx = UBound(Split(s, \"b\"))"), "");
  // Deeply nested arrays are freed without recursion.
  EXPECT_EQ(AddError("For i = 1 To 300000: a = Array(a): Next\na = 0"), "");
}

}  // namespace
