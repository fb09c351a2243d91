// QXSCRIPT, the script host: a small VBScript interpreter for the macro files and document scripts.
//
// Sessions are isolated from each other: each has its own variables, constants and routines. Code is added
// with QXSCRIPT_AddMacro or QXSCRIPT_LoadMacroFile: its Subs and Functions become callable and its top-level
// statements run once, as VBScript does; a later definition of a routine replaces an earlier one. Code that
// does not compile adds nothing.
//
// The language: VBScript. Sub/Function (ByRef by default, ByVal), Dim/ReDim [Preserve]/Const/Erase, arrays of
// up to 60 dimensions, If (block and one-line), For/Step, For Each, Do/Loop with While/Until, While/Wend,
// Select Case (value lists, Case Else), Exit Function/Sub/For/Do/Property, Call, Option Explicit, On Error
// Resume Next / GoTo 0 with the Err object, the operators with VBScript's precedence and Variant rules
// (Currency too), and VBScript's built-in functions and constants. Classes (Class ... End Class:
// Public/Private variables and routines, Property Get/Let/Set, a Public Default member, Class_Initialize,
// Class_Terminate) and their objects: New, Set, Nothing, Is, Me, With, members by name (o.a.b(1) = x), an
// object's default member where a value is needed (a Function's value handed out as a number too), reference
// counting that runs Class_Terminate when the last reference goes (an error in it ends only it). Numbers are
// written and read in the C locale ("." as the decimal point); dates are days since 30.12.1899 and print as
// "dd.mm.yyyy hh:mm:ss". MsgBox shows a recorded message box (platform/win) and returns its answer.
//
// Host procedure: `SetStrResult text` sets the text result of the current QXSCRIPT_Execute call (read with
// QXSCRIPT_GetStrResult). The text result is reset before every Execute.
//
// Sandbox: scripts only compute. There is no file, process, registry, network or clipboard access and no
// object but the script's own: CreateObject, GetObject, Eval, Execute, ExecuteGlobal, GetRef, InputBox and
// LoadPicture are run-time errors. Every run (an AddMacro's top-level code, an Execute) stops with a script
// error after a step budget (about one step per instruction; qxscript::SetStepLimit) or at a call depth of
// 1000, so no script hangs or exhausts the stack; a series of runs can share one budget (qxscript::StepBudget).
// Strings are limited to 16 MiB, arrays to 8 Mi elements, the objects of a session to 8 Mi values (an object
// counts its variables and 6), and making large texts, arrays and objects counts as steps too.
//
// Errors carry a German message ("Syntaxfehler", "Erwartet: 'End If'", "Variable nicht definiert: 'x'",
// "Division durch Null", ...; Err.Raise without a description keeps the one Err holds, else gives its
// number's standard message or "Unbekannter Laufzeitfehler", so that no error is without a text) and a
// position: for compile errors the 1-based line and column in the text
// just added (or in the call text), for run-time errors those of the failing statement in its own source.
// Unknown or ended sessions are harmless: the calls return 0, "" or FALSE.
//
// Thread safety: every session has its own lock; a session is meant to be used from one thread at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/mfc/CString.h"
#include "platform/win/windef.h"

// A new session; the handle is > 0.
int QXSCRIPT_StartSession();
void QXSCRIPT_EndSession(int session);
// Removes every routine, variable and constant of the session.
void QXSCRIPT_ClearSession(int session);
// Adds a code page 1252 text file (Windows path). A missing file is an error ("Datei nicht gefunden: '...'"),
// and so is one that cannot be read, with the reason ("Datei kann nicht gelesen werden: '...': it is larger
// than the 64 MB the system reads of a macro file"). A leading UTF-8 byte order mark marks a UTF-8 file, which
// is converted: the positions of its errors count its characters behind the mark.
BOOL QXSCRIPT_LoadMacroFile(int session, LPCSTR path);
// Adds code to the session and runs its top-level statements. FALSE on a compile or run-time error.
BOOL QXSCRIPT_AddMacro(int session, LPCSTR text);
// The message of the last operation's error, "" after a success; line and column (1-based; 0 when the
// error has no position) go to the optional out parameters.
CString QXSCRIPT_GetLastError(int session, int* line, int* column);
// Lets the user edit a script at an error position: calls the editor set by qxscript::SetMacroEditor and
// returns its text (without an editor: the text unchanged).
CString QXSCRIPT_EditMacro(int session, LPCSTR text, LPCSTR error, int line, int column);
// Runs a call text: "Name" or "Name(arg, ...)" with numbers ("-3.5", "1e-07", "%.17g" texts) and
// double-quoted strings ("" stands for a quote, backslashes are literal) as arguments; other expressions
// are evaluated too. A Function's value is returned as a number (numeric text converts, anything else is
// 0); a Sub gives 0. An unknown routine, a wrong argument count or a run-time error gives 0 and sets the
// error (QXSCRIPT_GetLastError).
double QXSCRIPT_Execute(int session, LPCSTR callText);
// The text the script set with SetStrResult during the last Execute, "" when it set none.
CString QXSCRIPT_GetStrResult(int session);

namespace qxscript {

// What became of one load of code into a session (QXSCRIPT_LoadMacroFile, QXSCRIPT_AddMacro). A load fails
// when its file cannot be read, when its code does not compile (nothing of it is added) or when its
// top-level code stops with a run-time error (its routines are added all the same).
struct LoadOutcome {
  CString file;           // the file's path; empty for code added as a text
  CString error;          // empty when the code loaded whole; else the load's error, as QXSCRIPT_GetLastError gave it
  int line = 0;           // the error's position (0: none)
  int column = 0;
  bool missing = false;   // the file is not there
  DWORD readError = 0;    // the read's error of a file that is there but cannot be read (winplat::ReadWholeFile)
  bool compiled = false;  // its code compiled and was added (its top-level code ran, perhaps not to its end)
};
// The loads since the session was cleared, in order.
std::vector<LoadOutcome> LoadOutcomes(int session);
// The load that added the routine `name` (case ignored): its index in LoadOutcomes; -1 when the session has
// no routine of that name.
int RoutineLoad(int session, LPCSTR name);

using MacroEditor = std::function<CString(const CString& text, const CString& error, int line, int column)>;
// Sets the editor of QXSCRIPT_EditMacro (an empty function: none).
void SetMacroEditor(MacroEditor editor);

constexpr int64_t kDefaultStepLimit = 50000000;
// The step budget of every run, for all sessions (tests and the fuzzer lower it).
void SetStepLimit(int64_t steps);
int64_t StepLimit();
// The steps that the runs of all sessions have used since the start (tests and measurements).
int64_t StepsRun();

// A budget of steps shared by every run of one session while the object lives (the calls of one
// calculation): each run still stops at the step limit, and the runs together stop when the budget is
// spent. From then on every call fails at once, without running, with the step limit's message "Zu viele
// Schritte: Skript abgebrochen" (no position). A budget opened while one is open for the session keeps the
// outer one. An unknown session is ignored.
class StepBudget {
 public:
  StepBudget(int session, int64_t steps);
  ~StepBudget();
  StepBudget(const StepBudget&) = delete;
  StepBudget& operator=(const StepBudget&) = delete;

 private:
  int session_;
};

}  // namespace qxscript
