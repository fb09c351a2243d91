// VBScript's forms: every construct VBScript accepts loads and gives VBScript's value; what VBScript refuses
// stays an error.
#include <gtest/gtest.h>

#include "ScriptTestSupport.h"

namespace {

using qxscripttest::ScriptTest;

struct Case {
  const char* what;  // an expression (Eval) or a program that defines Main (Run)
  const char* expected;
  const char* prelude = "";
};

class ScriptSyntax : public ScriptTest {
 protected:
  template <size_t N>
  void CheckExpressions(const Case (&cases)[N]) {
    for (const Case& c : cases) EXPECT_EQ(Eval(c.what, c.prelude), c.expected) << c.what;
  }
  template <size_t N>
  void CheckPrograms(const Case (&cases)[N]) {
    for (const Case& c : cases) EXPECT_EQ(Run(c.what), c.expected) << c.what;
  }
};

// The sign binds tighter than ^, on either side of it.
TEST_F(ScriptSyntax, TheSignBindsTighterThanPower) {
  const Case cases[] = {
      {"-3^2", "Double 9"},
      {"-x^2", "Double 9", "x = 3"},
      {"2^-2", "Double 0.25"},
      {"-2^-2", "Double 0.25"},
      {"2^-x", "Double 0.25", "x = 2"},
      {"- - 2 ^ 2", "Double 4"},
      {"2 ^ -2 ^ 2", "Double 0.0625"},  // (2 ^ -2) ^ 2
      {"Exp(-x^2 / 2)", "Double 7.38905609893065", "x = 2"},
      {"4 - -2 ^ 2", "Double 0"},
      {"-2 * 3 ^ 2", "Double -18"},
      {"-x ^ 2 + 1", "Double 5", "x = 2"},
  };
  CheckExpressions(cases);
}

TEST_F(ScriptSyntax, Literals) {
  const Case cases[] = {
      {"&hffff&", "Long 65535"},  // the suffix & makes a Long
      {"&o177777&", "Long 65535"},
      {"&o177777", "Integer -1"},
      {"&h8000", "Integer -32768"},
      {"&h10000", "Long 65536"},
      {"&hFFFFFFFF", "Long -1"},
      {"&h01or&h02", "Integer 3"},
      {"1.", "Double 1"},
      {"1E3", "Double 1000"},
      {"\"a\"\"b\"", "String a\"b"},
      // Date literals are month/day/year whatever the locale; they print as dates of the system do.
      {"#1/2/2000#", "Date 02.01.2000"},
      {"#12/31/99#", "Date 31.12.1999"},
      {"#2000-01-02#", "Date 02.01.2000"},
      {"#1/2/2000 10:30:00 PM#", "Date 02.01.2000 22:30:00"},
      {"#10:30#", "Date 10:30:00"},
      {"#3:36:00 PM#", "Date 15:36:00"},
      {"#January 2, 2000#", "Date 02.01.2000"},
      {"#1/2/2000# + 1", "Date 03.01.2000"},
      // =>, =< and >< are >=, <= and <>.
      {"3 => 2", "Boolean True"},
      {"3 =< 2", "Boolean False"},
      {"1 >< 2", "Boolean True"},
  };
  CheckExpressions(cases);
}

TEST_F(ScriptSyntax, OneLineIfForms) {
  const Case cases[] = {
      {"Function Main()\n  a = 1\n  If a > 0 Then b = 1 Else b = 2 End If\n  Main = b\nEnd Function", "Integer 1"},
      {"Function Main()\n  If 0 > 1 Then b = 1: c = 2 Else b = 3: c = 4 End If\n  Main = b & c\nEnd Function",
       "String 34"},
      {"Function Main()\n  If True Then b = 1: End If\n  Main = b\nEnd Function", "Integer 1"},
      {"Function Main()\n  c = True\n  If c Then :\n  Main = 5\nEnd Function", "Integer 5"},
      {"Function Main()\n  a = 1\n  If a > 1 Then\n    b = 1\n  ElseIf a > 0 Then b = 2\n  Else b = 3\n  End If\n"
       "  Main = b\nEnd Function",
       "Integer 2"},
      {"Function Main()\n  If False Then\n  ElseIf True Then b = 1: c = 2\n    d = 3\n  End If\n  Main = b & c & d\n"
       "End Function",
       "String 123"},
  };
  CheckPrograms(cases);
}

TEST_F(ScriptSyntax, SelectCaseForms) {
  const Case cases[] = {
      {"Function Main()\n  For Each x In Array(1, 2, 7)\n    Select Case x\n      Case 1  a = a & \"a\"\n"
       "      Case 2, 3 a = a & \"b\"\n      Case Else a = a & \"e\"\n    End Select\n  Next\n  Main = a\nEnd Function",
       "String abe"},
  };
  CheckPrograms(cases);
  // VBScript has no ranges and no Is in a Case.
  EXPECT_EQ(AddError("Select Case 1\n  Case 1 To 3\nEnd Select"), "Syntaxfehler @2:10");
  EXPECT_EQ(AddError("Select Case 1\n  Case Is > 3\nEnd Select"), "Syntaxfehler @2:8");
}

// Routines hold for the whole script wherever they are defined; a routine defined twice is the last.
TEST_F(ScriptSyntax, RoutinesInBlocksAndDefinedTwice) {
  const Case cases[] = {
      {"If False Then\n  Function F(x)\n    F = x * 2\n  End Function\nEnd If\n"
       "Function Main()\n  Main = F(4)\nEnd Function",
       "Integer 8"},
      {"x = G()\nFor i = 1 To 2\n  Sub S(n)\n    t = n\n  End Sub\nNext\n"
       "Function G(): G = 1: End Function\nFunction G(): G = 2: End Function\n"
       "Function Main()\n  Main = x & G()\nEnd Function",
       "String 22"},
  };
  CheckPrograms(cases);
  EXPECT_EQ(AddError("Dim a\nSub A\nEnd Sub"), "Name wurde neu definiert: 'A' @2:5");
  EXPECT_EQ(AddError("Sub S\n  If True Then\n    Sub T\n    End Sub\n  End If\nEnd Sub"), "Syntaxfehler @3:5");
}

// Words that are keywords only in one place are names everywhere else; any text in brackets is a name.
TEST_F(ScriptSyntax, ContextualKeywordsAndBracketsAreNames) {
  const Case cases[] = {
      {"Dim property, default, error\n"
       "Function Step(explicit)\n  Step = explicit * 2\nEnd Function\n"
       "Function Main()\n  property = 2: default = 3: error = Step(property + default)\n"
       "  For i = 1 To 5 Step Step(1): Next\n  Main = error & i\nEnd Function",
       "String 107"},
      {"Function Property(Default)\n  Property = Default + 1\nEnd Function\n"
       "Function Main()\n  Main = Property(1)\nEnd Function",
       "Integer 2"},
      {"Dim [my value], [End]\n[my value] = 2: [End] = 3\nFunction Main()\n  Main = [My Value] * [end]\nEnd Function",
       "Integer 6"},
  };
  CheckPrograms(cases);
}

TEST_F(ScriptSyntax, CallForms) {
  const Case cases[] = {
      {"Sub Inc(v)\n  v = v + 1\nEnd Sub\n"
       "Function Main()\n  x = 1: y = 1\n  call (((Inc))) ((x))\n  Call (Inc)(y)\n  Main = x & y\nEnd Function",
       "String 12"},
  };
  CheckPrograms(cases);
}

// An argument left out is the missing value for a routine of the script (VarType 10, "Error"), and the default
// for a built-in's optional parameter.
TEST_F(ScriptSyntax, ArgumentsLeftOut) {
  const Case cases[] = {
      {"F(1, , , 2)", "String Error10 3False",
       "Function F(a, b, c, d)\n  F = TypeName(b) & VarType(c) & \" \" & (a + d) & IsEmpty(b)\nEnd Function"},
      {"F(, 2)", "String Error", "Function F(a, b)\n  F = TypeName(a)\nEnd Function"},
      {"Mid(\"abcdef\", 2, )", "String bcdef"},
      {"Split(\"a b c\", , 2)", "(String a, String b c)"},
      {"Replace(\"AbA\", \"a\", \"x\", , , 1)", "String xbx"},
      {"InStr(1, \"ABC\", \"b\", )", "Long 0"},
  };
  CheckExpressions(cases);
  // The missing value is no number; a built-in's required parameter cannot be left out.
  EXPECT_EQ(Eval("F(1, )", "Function F(a, b)\n  F = b + 1\nEnd Function"), "error: Typen unverträglich @2:3");
  EXPECT_EQ(Eval("Left(\"abc\", )"), "error: Argument ist nicht optional: 'Left' @3:3");
  EXPECT_EQ(Run("Sub S(a, b, c)\n  r = TypeName(a) & TypeName(c)\nEnd Sub\nDim r\n"
                "Function Main()\n  S , 2,\n  Main = r\nEnd Function"),
            "String ErrorError");
}

// Fixed arrays are made before the first statement of their script or routine runs.
TEST_F(ScriptSyntax, FixedArraysExistBeforeTheirDim) {
  const Case cases[] = {
      {"a(1) = 5\nDim a(3)\nFunction Main()\n  Main = a(1) & UBound(a)\nEnd Function", "String 53"},
      {"Function Main()\n  b(2) = 7\n  Main = b(2) & UBound(b)\n  Dim b(4)\nEnd Function", "String 74"},
  };
  CheckPrograms(cases);
}

// Built-ins used against their kind: a conversion called as a statement (458), a Sub for its value (13).
TEST_F(ScriptSyntax, BuiltinsUsedAgainstTheirKind) {
  const Case cases[] = {
      {"Function Main()\n  On Error Resume Next\n  x = 1\n  Call CInt(x)\n  Main = Err.Number\nEnd Function",
       "Long 458"},
      {"Function Main()\n  On Error Resume Next\n  CStr 1\n  Main = Err.Number\nEnd Function", "Long 458"},
      {"Function Main()\n  On Error Resume Next\n  x = Randomize(0)\n  Main = Err.Number\nEnd Function", "Long 13"},
      {"Function Main()\n  Randomize 0\n  Call Randomize(1)\n  Main = CInt(\"3\")\nEnd Function", "Integer 3"},
  };
  CheckPrograms(cases);
  EXPECT_EQ(AddError("x = Randomize"), "Typen unverträglich: 'Randomize' @1:1");
}

// What VBScript refuses stays an error.
TEST_F(ScriptSyntax, VBScriptErrorsStayErrors) {
  const struct {
    const char* program;
    const char* error;
  } cases[] = {
      {"x = #1/2/2000", "Ungültiges Zeichen @1:5"},
      {"x = #2/30/2000#", "Syntaxfehler @1:5"},
      {"x = #1/2/2000 25:00#", "Syntaxfehler @1:5"},
      {"x = 1a", "Erwartet: Anweisungsende @1:6"},
      {"Dim a(1, )", "Syntaxfehler @1:10"},
      {"For i = 1 To 2\nNext i, j", "Erwartet: Anweisungsende @2:7"},
  };
  for (const auto& c : cases) EXPECT_EQ(AddError(c.program), c.error) << c.program;
}

}  // namespace
