// Classes and objects: each construct as a program and the value VBScript gives for it, the errors of the
// misuses with VBScript's numbers, and the limits that objects do not get around.
#include <gtest/gtest.h>

#include <string>

#include "ScriptTestSupport.h"
#include "platform/win/winplat_msgbox.h"

namespace {

using qxscripttest::ScriptTest;

struct ProgramCase {
  const char* rule;
  const char* program;  // defines Function Main()
  const char* expected;
};

class ScriptClasses : public ScriptTest {
 protected:
  template <size_t N>
  void Check(const ProgramCase (&cases)[N]) {
    for (const ProgramCase& c : cases) EXPECT_EQ(Run(c.program), c.expected) << c.rule;
  }
};

TEST_F(ScriptClasses, ConstructsGiveWhatVBScriptGives) {
  const ProgramCase cases[] = {
      {"Public variables; Dim in a class is Public",
       "Class Rect\n  Public B, H\n  Dim Tag\nEnd Class\n"
       "Function Main()\n  Set r = New Rect\n  r.B = 2: r.H = 3: r.Tag = \"x\"\n  Main = r.B * r.H & r.Tag\nEnd Function",
       "String 6x"},
      {"an array variable of the class",
       "Class Bag\n  Public Items(3)\n  Private mCount\nEnd Class\n"
       "Function Main()\n  Set b = New Bag\n  b.Items(2) = 7\n  Main = UBound(b.Items) & b.Items(2)\nEnd Function",
       "String 37"},
      {"methods: Public and Private, ByRef arguments, a method calling itself",
       "Class Calc\n"
       "  Private Function Twice(x)\n    Twice = 2 * x\n  End Function\n"
       "  Public Function Quad(x)\n    Quad = Twice(Twice(x))\n  End Function\n"
       "  Public Function Fact(n)\n    If n <= 1 Then Fact = 1 Else Fact = n * Fact(n - 1)\n  End Function\n"
       "  Sub Bump(n)\n    n = n + 1\n  End Sub\n"
       "End Class\n"
       "Function Fact(n)\n  Fact = -1\nEnd Function\n"
       "Function Main()\n  Set c = New Calc\n  n = 1\n  c.Bump n\n  Main = c.Quad(n) & \" \" & n & \" \" & c.Fact(5)\nEnd Function",
       "String 8 2 120"},
      {"Property Get and Let, with an argument, Exit Property",
       "Class Temp\n  Private mC\n"
       "  Public Property Get Celsius\n    Celsius = mC\n  End Property\n"
       "  Public Property Let Celsius(v)\n    If v < -273.15 Then Exit Property\n    mC = v\n  End Property\n"
       "  Public Property Get Scaled(f)\n    Scaled = mC * f\n  End Property\n"
       "  Public Property Let Scaled(f, v)\n    mC = v / f\n  End Property\n"
       "End Class\n"
       "Function Main()\n  Set t = New Temp\n  t.Celsius = 20\n  t.Celsius = -300\n  t.Scaled(2) = 50\n"
       "  Main = t.Celsius & \" \" & t.Scaled(10)\nEnd Function",
       "String 25 250"},
      {"Property Set, and a Property Get that gives an object",
       "Class Node\n  Public Value\n  Private mNext\n"
       "  Public Property Set NextNode(n)\n    Set mNext = n\n  End Property\n"
       "  Public Property Get NextNode\n    Set NextNode = mNext\n  End Property\n"
       "End Class\n"
       "Function Main()\n  Set a = New Node: a.Value = 1\n  Set b = New Node: b.Value = 2\n  Set a.NextNode = b\n"
       "  Main = a.NextNode.Value + (a.NextNode Is b)\nEnd Function",
       "Integer 1"},
      {"a default property as obj(i) and obj(i) = v, a default method as obj",
       "Class List\n  Private mItems(9)\n"
       "  Public Default Property Get Item(i)\n    Item = mItems(i)\n  End Property\n"
       "  Public Property Let Item(i, v)\n    mItems(i) = v\n  End Property\n"
       "End Class\n"
       "Class Box\n  Public Default Function Value()\n    Value = 42\n  End Function\nEnd Class\n"
       "Function Main()\n  Set l = New List\n  l(3) = \"c\"\n  l.Item(4) = \"d\"\n  Set b = New Box\n  x = b\n"
       "  Main = l(3) & l.Item(4) & (b + 1) & x & VarType(b)\nEnd Function",
       "String cd43422"},
      {"Me, and objects passed ByRef and ByVal: both pass the reference",
       "Class Counter\n  Public N\n"
       "  Public Function Self()\n    Set Self = Me\n  End Function\n"
       "  Public Sub AddTo(other)\n    other.N = other.N + Me.N\n  End Sub\n"
       "End Class\n"
       "Sub Reset(ByVal c)\n  c.N = 0\n  Set c = Nothing\nEnd Sub\n"
       "Sub Drop(c)\n  Set c = Nothing\nEnd Sub\n"
       "Function Main()\n  Set a = New Counter: a.N = 5\n  Set b = a.Self()\n  b.N = b.N + 1\n  a.AddTo a\n"
       "  r = a.N\n  Reset a\n  r = r & TypeName(a) & a.N\n  Drop b\n  Main = r & TypeName(b)\nEnd Function",
       "String 12Counter0Nothing"},
      {"objects in arrays, For Each over them",
       "Class Pt\n  Public V\nEnd Class\n"
       "Function Main()\n  Dim arr(2)\n  For i = 0 To 2\n    Set arr(i) = New Pt\n    arr(i).V = i * 10\n  Next\n"
       "  For Each p In arr\n    s = s + p.V\n  Next\n  Main = s\nEnd Function",
       "Integer 30"},
      {"With, nested, and With New",
       "Class Pt\n  Public X, Y\n  Public Function Len2()\n    Len2 = X * X + Y * Y\n  End Function\nEnd Class\n"
       "Function Main()\n  Set p = New Pt\n  With p\n    .X = 3\n    .Y = 4\n    With New Pt\n      .X = 1\n"
       "      r = .X + p.Len2()\n    End With\n    Main = r & .Len2\n  End With\nEnd Function",
       "String 2625"},
      {"a chain of members: a.b.c(1).d = 2",
       "Class Leaf\n  Public D\nEnd Class\n"
       "Class Mid\n  Public Leaves(1)\n"
       "  Private Sub Class_Initialize\n    Set Leaves(0) = New Leaf\n    Set Leaves(1) = New Leaf\n  End Sub\n"
       "  Public Function C(i)\n    Set C = Leaves(i)\n  End Function\n"
       "End Class\n"
       "Class Top\n  Public B\n  Private Sub Class_Initialize\n    Set B = New Mid\n  End Sub\nEnd Class\n"
       "Function Main()\n  Set a = New Top\n  a.B.C(1).D = 2\n  Main = a.B.C(1).D + a.B.Leaves(1).D\nEnd Function",
       "Integer 4"},
      {"the class's own members by name, a field passed ByRef, ReDim of a field",
       "Class Acc\n  Private mSum, mList()\n"
       "  Private Sub Add(ByRef total, v)\n    total = total + v\n  End Sub\n"
       "  Public Function Sum(n)\n    ReDim mList(n)\n    For i = 1 To n\n      Add mSum, i\n      mList(i) = mSum\n    Next\n"
       "    Sum = mSum & \"/\" & UBound(mList) & \"/\" & mList(n - 1)\n  End Function\n"
       "End Class\n"
       "Function Main()\n  Set a = New Acc\n  Main = a.Sum(4)\nEnd Function",
       "String 10/4/6"},
      {"an error in a method under On Error Resume Next, as in a procedure",
       "Class E\n"
       "  Public Function Fails()\n    Fails = 1\n    x = 1 / 0\n    Fails = 2\n  End Function\n"
       "  Public Function Safe()\n    On Error Resume Next\n    Safe = 1 / 0\n    Safe = Err.Number\n  End Function\n"
       "End Class\n"
       "Function Main()\n  On Error Resume Next\n  Set o = New E\n  r = o.Fails()\n  n = Err.Number\n  Err.Clear\n"
       "  Main = n & \" \" & IsEmpty(r) & \" \" & o.Safe()\nEnd Function",
       "String 11 True 11"},
      {"Set of the routine's own value, and Set of a variable to Nothing",
       "Class C\nEnd Class\n"
       "Function Make()\n  Set Make = New C\nEnd Function\n"
       "Function Main()\n  Set x = Make()\n  Set y = x\n  Set x = Nothing\n"
       "  Main = TypeName(x) & TypeName(y) & (y Is Make())\nEnd Function",
       "String NothingCFalse"},
  };
  Check(cases);
}

TEST_F(ScriptClasses, NothingIsAndTheTypeFunctions) {
  const char* prelude =
      "Class C\n  Public V\nEnd Class\n"
      "Class Box\n  Public Default Property Get Value\n    Value = 2.5\n  End Property\nEnd Class\n"
      "Set o = New C\nSet o2 = o\nSet o3 = New C\nSet n = Nothing\n";
  const struct {
    const char* expr;
    const char* expected;
  } cases[] = {
      {"TypeName(o)", "String C"},
      {"TypeName(n)", "String Nothing"},
      {"TypeName(New Box)", "String Box"},
      {"VarType(o)", "Integer 9"},
      {"VarType(Nothing)", "Integer 9"},
      {"VarType(New Box)", "Integer 5"},  // the default property's type
      {"IsObject(o) & IsObject(Nothing) & IsObject(5)", "String TrueTrueFalse"},
      {"IsEmpty(o) & IsNull(o) & IsArray(o)", "String FalseFalseFalse"},
      {"o Is o2", "Boolean True"},
      {"o Is o3", "Boolean False"},
      {"n Is Nothing", "Boolean True"},
      {"Not o Is Nothing", "Boolean True"},
      {"Array(o, n)(0) Is o2", "Boolean True"},
      {"New Box * 2", "Double 5"},
      {"CStr(New Box) & Len(New Box)", "String 2.53"},
  };
  for (const auto& c : cases) EXPECT_EQ(Eval(c.expr, prelude), c.expected) << c.expr;
}

// Class_Terminate runs when the last reference goes: Set to Nothing, another Set, the end of a procedure
// that held the object in a local; an error in it ends only it, and Err stays as it was.
TEST_F(ScriptClasses, ClassTerminateRunsWhenTheLastReferenceGoes) {
  const char* log =
      "Dim log\n"
      "Class T\n  Public Name\n"
      "  Private Sub Class_Initialize\n    log = log & \"i\"\n  End Sub\n"
      "  Private Sub Class_Terminate\n    log = log & \"t\" & Name\n  End Sub\n"
      "End Class\n"
      "Sub Scope\n  Dim x\n  Set x = New T: x.Name = \"s\"\nEnd Sub\n";
  EXPECT_EQ(Run(std::string(log) +
                "Function Main()\n  Set a = New T: a.Name = \"a\"\n  Set b = a\n  Set a = Nothing\n  log = log & \"|\"\n"
                "  Set b = Nothing\n  log = log & \"|\"\n  Set c = New T: c.Name = \"1\"\n  Set c = New T\n"
                "  log = log & \"|\"\n  Scope\n  log = log & \"|\"\n"
                "  If TypeName(New T) = \"T\" Then log = log & \"|\"\n  Dim arr(1)\n  Set arr(0) = New T: arr(0).Name = \"e\"\n"
                "  arr(1) = 5\n  Erase arr\n  Main = log\nEnd Function"),
            "String i|ta|iit1|its|it|ite");
  // An object that another holds ends after it; Class_Terminate sees its fields and Me.
  EXPECT_EQ(Run("Dim log\n"
                "Class Owner\n  Public Part, Name\n"
                "  Private Sub Class_Terminate\n    log = log & \"t\" & Name & TypeName(Me) & TypeName(Part)\n  End Sub\n"
                "End Class\n"
                "Function Main()\n  Set a = New Owner: a.Name = \"a\"\n  Set a.Part = New Owner: a.Part.Name = \"b\"\n"
                "  Set a = Nothing\n  Main = log\nEnd Function"),
            "String taOwnerOwnertbOwnerEmpty");
  // An error in Class_Terminate ends it; the code that let go of the object goes on, its Err unchanged.
  EXPECT_EQ(Run("Dim log\n"
                "Class Bad\n  Private Sub Class_Terminate\n    log = log & \"a\"\n    x = 1 / 0\n    log = log & \"b\"\n"
                "  End Sub\nEnd Class\n"
                "Function Main()\n  On Error Resume Next\n  y = 1 / 0\n  Set o = New Bad\n  Set o = Nothing\n"
                "  Main = log & Err.Number\nEnd Function"),
            "String a11");
  // Class_Terminate that keeps a reference to its object: it runs once, the object stays until that goes.
  EXPECT_EQ(Run("Dim log, keep\n"
                "Class R\n  Public V\n  Private Sub Class_Terminate\n    log = log & \"t\"\n    Set keep = Me\n  End Sub\n"
                "End Class\n"
                "Function Main()\n  Set o = New R: o.V = 7\n  Set o = Nothing\n  log = log & keep.V\n"
                "  Set keep = Nothing\n  Main = log\nEnd Function"),
            "String t7");
}

// At the session's end (ClearSession, EndSession) the variables let go of their objects in order and their
// Class_Terminate runs; objects that hold each other or themselves (cycles) are freed without it. Nothing
// is left (the sanitizer's leak check).
TEST_F(ScriptClasses, ObjectsEndWithTheSession) {
  winplat::SetMessageBoxEcho(false);
  winplat::ClearMessageBoxLog();
  const char* program =
      "Class T\n  Public Name, Other\n  Private Sub Class_Terminate\n    MsgBox Name\n  End Sub\nEnd Class\n"
      "Dim a, b, self\nSet a = New T: a.Name = \"a\"\nSet b = New T: b.Name = \"b\"\n"
      "Set c1 = New T: c1.Name = \"c1\"\nSet c2 = New T: c2.Name = \"c2\"\n"
      "Set c1.Other = c2: Set c2.Other = c1\nSet c1 = Nothing: Set c2 = Nothing\n"
      "Set self = New T: self.Name = \"self\": Set self.Other = self\n";
  ASSERT_TRUE(QXSCRIPT_AddMacro(session(), program));
  EXPECT_TRUE(winplat::GetMessageBoxLog().empty());
  QXSCRIPT_ClearSession(session());
  auto log = winplat::GetMessageBoxLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].text, "a");
  EXPECT_EQ(log[1].text, "b");
  winplat::ClearMessageBoxLog();

  const int other = QXSCRIPT_StartSession();
  ASSERT_TRUE(QXSCRIPT_AddMacro(other, program));
  QXSCRIPT_EndSession(other);
  log = winplat::GetMessageBoxLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].text, "b");
  winplat::ClearMessageBoxLog();
  winplat::SetMessageBoxEcho(true);
}

struct MisuseCase {
  const char* statement;  // runs after Set o = New C (line 11)
  const char* message;
  int number;
};

// Each misuse fails with VBScript's error number; the message names the object or member where VBScript
// does.
TEST_F(ScriptClasses, MisusesGiveVBScriptsErrors) {
  const std::string prelude =
      "Class C\n  Public V\n  Private P\n  Public Property Get R\n    R = 1\n  End Property\n"
      "  Public Sub S\n  End Sub\nEnd Class\n";
  const MisuseCase cases[] = {
      {"x = o", "Objekt unterstützt diese Eigenschaft oder Methode nicht @11:1", 438},
      {"x = o + 1", "Objekt unterstützt diese Eigenschaft oder Methode nicht @11:1", 438},
      {"x = o(1)", "Objekt unterstützt diese Eigenschaft oder Methode nicht @11:1", 438},
      {"x = o.P", "Objekt unterstützt diese Eigenschaft oder Methode nicht: 'o.P' @11:1", 438},
      {"o.Missing 1", "Objekt unterstützt diese Eigenschaft oder Methode nicht: 'o.Missing' @11:1", 438},
      {"o.R = 2", "Objekt unterstützt diese Eigenschaft oder Methode nicht: 'o.R' @11:1", 438},
      {"o.S = 1", "Falsche Anzahl an Argumenten oder ungültige Zuweisung zu einer Eigenschaft: 'S' @11:1", 450},
      {"o.S 1", "Falsche Anzahl an Argumenten oder ungültige Zuweisung zu einer Eigenschaft: 'S' @11:1", 450},
      {"x = o.R(1)", "Falsche Anzahl an Argumenten oder ungültige Zuweisung zu einer Eigenschaft: 'R' @11:1", 450},
      {"Set o = Nothing\nx = o.V", "Objektvariable nicht festgelegt: 'o' @12:1", 91},
      {"x = Nothing", "Objektvariable nicht festgelegt @11:1", 91},
      {"Set o = Nothing\nIf o Then x = 1", "Objektvariable nicht festgelegt @12:1", 91},
      {"Set x = 5", "Objekt erforderlich @11:1", 424},
      {"Set o.V = 5", "Objekt erforderlich @11:1", 424},
      {"x = 5 Is o", "Objekt erforderlich @11:1", 424},
      {"y = 1\ny.V = 2", "Objekt erforderlich: 'y' @12:1", 424},
      {"With 5\nEnd With", "Objekt erforderlich @11:1", 424},
      {"Set x = New Missing", "Klasse wurde nicht definiert: 'Missing' @11:1", 506},
      {"For Each e In o\nNext", "Objekt ist keine Auflistung @11:1", 451},
      {"x = CDbl(o)", "Objekt unterstützt diese Eigenschaft oder Methode nicht @11:1", 438},
      {"x = o.V.W", "Objekt erforderlich: 'o.V' @11:1", 424},
  };
  for (const MisuseCase& c : cases) {
    EXPECT_EQ(AddError(prelude + "Set o = New C\n" + c.statement), c.message) << c.statement;
    ASSERT_EQ(AddError(prelude + "Function Number()\n  On Error Resume Next\n  Set o = New C\n  " + c.statement +
                       "\n  Number = Err.Number\nEnd Function"),
              "")
        << c.statement;
    EXPECT_EQ(QXSCRIPT_Execute(session(), "Number"), c.number) << c.statement;
  }
}

TEST_F(ScriptClasses, ClassesThatDoNotCompile) {
  const struct {
    const char* program;
    const char* expected;
  } cases[] = {
      {"Class C\n  Public Default Function A()\n  End Function\n  Public Default Property Get B\n  End Property\n"
       "End Class",
       "Eine Klasse hat nur eine Standardeigenschaft oder -methode @4:31"},
      {"Class C\n  Property Let X()\n  End Property\nEnd Class", "Property Let und Property Set brauchen ein Argument @2:16"},
      {"Class C\n  Sub Class_Initialize(x)\n  End Sub\nEnd Class",
       "Class_Initialize und Class_Terminate haben keine Argumente @2:7"},
      {"Class C\n  Public V\n  Function V()\n  End Function\nEnd Class", "Name wurde neu definiert: 'V' @3:12"},
      {"Class C\n  Property Get X\n  End Property\n  Property Get X\n  End Property\nEnd Class",
       "Name wurde neu definiert: 'X' @4:16"},
      {"Class C\n  x = 1\nEnd Class", "Erwartet: 'End Class' @2:3"},
      {"Class C\n  Private Default Function A()\n  End Function\nEnd Class", "Erwartet: Anweisungsende @2:19"},
      {"Class C\n  Public Default Property Let A(v)\n  End Property\nEnd Class", "Syntaxfehler @2:18"},
      {"Class C\nEnd Class\nFunction C()\nEnd Function", "Name wurde neu definiert: 'C' @3:10"},
      {"Sub S\n  Class C\n  End Class\nEnd Sub", "Syntaxfehler @2:3"},
      {"Property Get X\nEnd Property", "Syntaxfehler @1:1"},
      {"x = .V", "Ungültiger oder nicht qualifizierter Verweis @1:5"},
      {"Class C\n  Function F()\n    Exit Property\n  End Function\nEnd Class", "Ungültige 'Exit'-Anweisung @3:5"},
      {"Class C\n  Property Get P\n    Exit Function\n  End Property\nEnd Class", "Ungültige 'Exit'-Anweisung @3:5"},
      {"Class C\n  Sub S\n    Set Me = Nothing\n  End Sub\nEnd Class", "Unzulässige Zuweisung: 'Me' @3:5"},
  };
  for (const auto& c : cases) EXPECT_EQ(AddError(c.program), c.expected) << c.program;
}

// A class of one load is used by the next (a document script uses the macro file's); a later class of the
// same name replaces it for New, the objects made before keep theirs.
TEST_F(ScriptClasses, ClassesAcrossLoads) {
  ASSERT_EQ(AddError("Class Section\n  Public B, H\n  Public Function W()\n    W = B * H * H / 6\n  End Function\n"
                     "End Class\nSet first = New Section\nfirst.B = 1: first.H = 6"),
            "");
  ASSERT_TRUE(QXSCRIPT_AddMacro(session(), "Function Wy(b, h)\n  Set s = New Section\n  s.B = b: s.H = h\n"
                                           "  Wy = s.W()\nEnd Function\nFunction FirstW()\n  FirstW = first.W\nEnd Function"));
  EXPECT_EQ(QXSCRIPT_Execute(session(), "Wy( 0.3, 0.5)"), 0.3 * 0.5 * 0.5 / 6);
  ASSERT_TRUE(QXSCRIPT_AddMacro(session(), "Class Section\n  Public B, H\n  Public Function W()\n    W = -1\n"
                                           "  End Function\nEnd Class"));
  EXPECT_EQ(QXSCRIPT_Execute(session(), "Wy( 0.3, 0.5)"), -1.0);
  EXPECT_EQ(QXSCRIPT_Execute(session(), "FirstW"), 6.0);
  EXPECT_FALSE(QXSCRIPT_AddMacro(session(), "Dim Section"));
  EXPECT_EQ(LastError(), "Name wurde neu definiert: 'Section' @1:5");
}

// A Function's value handed to a formula: an object gives its default value, one without (or Nothing) is a
// type mismatch; SetStrResult takes the default value's text.
TEST_F(ScriptClasses, ObjectsHandedOutOfTheEngine) {
  ASSERT_EQ(AddError("Class Box\n  Public Default Property Get Value\n    Value = \"2.5\"\n  End Property\nEnd Class\n"
                     "Class Plain\nEnd Class\n"
                     "Function WithDefault()\n  Set WithDefault = New Box\n  SetStrResult New Box\nEnd Function\n"
                     "Function Without()\n  Set Without = New Plain\nEnd Function\n"
                     "Function None()\n  Set None = Nothing\nEnd Function\n"
                     "Function Text()\n  SetStrResult New Plain\nEnd Function\n"),
            "");
  EXPECT_EQ(QXSCRIPT_Execute(session(), "WithDefault"), 2.5);
  EXPECT_EQ(LastError(), "");
  EXPECT_EQ(QXSCRIPT_GetStrResult(session()), "2.5");
  EXPECT_EQ(QXSCRIPT_Execute(session(), "WithDefault()"), 2.5);
  EXPECT_EQ(QXSCRIPT_Execute(session(), "WithDefault + 1"), 3.5);  // the general form
  for (const char* call : {"Without", "None", "Without()"}) {
    EXPECT_EQ(QXSCRIPT_Execute(session(), call), 0.0);
    EXPECT_EQ(LastError(), "Typen unverträglich @0:0") << call;
  }
  EXPECT_EQ(QXSCRIPT_Execute(session(), "Text"), 0.0);
  EXPECT_EQ(LastError(), "Objekt unterstützt diese Eigenschaft oder Methode nicht @19:3");
}

// Objects do not get around the limits: making objects without end stops at the memory limit (also objects
// that hold each other, which only the session's end frees), recursion through methods, Class_Initialize
// or default values stops at the depth limit, and a Class_Terminate that runs on stops the run.
TEST_F(ScriptClasses, ObjectsStayWithinTheLimits) {
  qxscript::SetStepLimit(100000000);
  EXPECT_EQ(AddError("Class C\n  Public Other, A, B, C, D, E, F, G, H, I\nEnd Class\n"
                     "Do\n  Set o = New C\n  Set o.Other = o\nLoop"),
            "Nicht genügend Arbeitsspeicher @5:3");
  qxscript::SetStepLimit(1000000);
  EXPECT_EQ(AddError("Class R\n  Public Function Deep(n)\n    Deep = Me.Deep(n + 1)\n  End Function\nEnd Class\n"
                     "Set o = New R\nx = o.Deep(1)"),
            "Zu tiefe Rekursion @3:5");
  EXPECT_EQ(AddError("Class Q\n  Private Sub Class_Initialize\n    Set x = New Q\n  End Sub\nEnd Class\nSet o = New Q"),
            "Zu tiefe Rekursion @3:5");
  EXPECT_EQ(AddError("Class D\n  Public Default Property Get V\n    V = Me + 1\n  End Property\nEnd Class\n"
                     "x = New D + 1"),
            "Zu tiefe Rekursion @3:5");
  EXPECT_EQ(AddError("Class Spin\n  Private Sub Class_Terminate\n    Do\n    Loop\n  End Sub\nEnd Class\n"
                     "Set o = New Spin\nSet o = Nothing\nx = 1"),
            "Zu viele Schritte: Skript abgebrochen @3:5");
  // The session goes on.
  EXPECT_TRUE(QXSCRIPT_AddMacro(session(), "Function F()\n  F = 1\nEnd Function"));
  EXPECT_EQ(QXSCRIPT_Execute(session(), "F"), 1.0);
}

}  // namespace
