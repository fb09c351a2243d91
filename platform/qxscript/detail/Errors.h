// Script errors and their German messages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qxscript {

// Thrown by the compiler and the interpreter. A run-time error leaves line 0: the interpreter fills in the
// position of the statement that failed.
struct ScriptError {
  std::string message;
  int line = 0;
  int column = 0;
  bool fatal = false;  // not caught by On Error Resume Next (step limit, recursion, memory)
  int number = 0;      // Err.Raise's number; 0: taken from the message
  // Err.Raise's other properties (an empty source: the interpreter's own, "VBScript").
  std::string source{};
  std::string helpFile{};
  int32_t helpContext = 0;
};

[[noreturn]] void Fail(std::string_view message);
[[noreturn]] void FailFatal(std::string_view message);
// "message: 'name'"
[[noreturn]] void FailName(std::string_view message, std::string_view name);
std::string WithName(std::string_view message, std::string_view name);

// The error number of one of the interpreter's messages (Err.Number after it; 1000 for a message without
// one).
int ErrorNumberOf(std::string_view message);
// The standard message of an error number (Err.Raise without a description): the interpreter's message of
// that number, "Unbekannter Laufzeitfehler" for a number without one. Never empty.
std::string ErrorMessageOf(int number);
// The error number Err.Raise gives a number: an HRESULT of the control facility (&H800A0005) its low word,
// the HRESULTs that stand for one of the language's errors (&H8007000E: 7) that error, any other itself.
int32_t RaisedErrorNumber(int32_t number);

namespace msg {
inline constexpr const char* kSyntax = "Syntaxfehler";
inline constexpr const char* kExpected = "Erwartet: ";
inline constexpr const char* kUnterminatedString = "Nicht abgeschlossene Zeichenfolgenkonstante";
inline constexpr const char* kInvalidChar = "Ungültiges Zeichen";
inline constexpr const char* kRedefined = "Name wurde neu definiert";
inline constexpr const char* kInvalidExit = "Ungültige 'Exit'-Anweisung";
inline constexpr const char* kIllegalAssignment = "Unzulässige Zuweisung";
inline constexpr const char* kTooDeep = "Ausdruck zu tief verschachtelt";
inline constexpr const char* kBlocksTooDeep = "Blöcke zu tief verschachtelt";
inline constexpr const char* kNameTooLong = "Bezeichner zu lang";
inline constexpr const char* kUndefinedVariable = "Variable nicht definiert";
inline constexpr const char* kDivisionByZero = "Division durch Null";
inline constexpr const char* kTypeMismatch = "Typen unverträglich";
inline constexpr const char* kOverflow = "Überlauf";
inline constexpr const char* kSubscript = "Index außerhalb des gültigen Bereichs";
inline constexpr const char* kInvalidCall = "Ungültiger Prozeduraufruf oder ungültiges Argument";
inline constexpr const char* kInvalidNull = "Ungültige Verwendung von Null";
inline constexpr const char* kUnknownRoutine = "Unbekannte Funktion oder Prozedur";
inline constexpr const char* kWrongArguments =
    "Falsche Anzahl an Argumenten oder ungültige Zuweisung zu einer Eigenschaft";
inline constexpr const char* kArrayFixed = "Dieses Array ist fest oder vorübergehend gesperrt";
inline constexpr const char* kOutOfMemory = "Nicht genügend Arbeitsspeicher";
inline constexpr const char* kTooManySteps = "Zu viele Schritte: Skript abgebrochen";
inline constexpr const char* kRecursionTooDeep = "Zu tiefe Rekursion";
inline constexpr const char* kObjectRequired = "Objekt erforderlich";
inline constexpr const char* kNotAllowed = "Im Skript nicht zulässig";
inline constexpr const char* kNotCollection = "Objekt ist keine Auflistung";
inline constexpr const char* kClassNotDefined = "Klasse wurde nicht definiert";
inline constexpr const char* kMultipleDefault = "Eine Klasse hat nur eine Standardeigenschaft oder -methode";
inline constexpr const char* kPropertyArgument = "Property Let und Property Set brauchen ein Argument";
inline constexpr const char* kClassEventArguments = "Class_Initialize und Class_Terminate haben keine Argumente";
inline constexpr const char* kUnqualifiedReference = "Ungültiger oder nicht qualifizierter Verweis";
inline constexpr const char* kFileNotFound = "Datei nicht gefunden";
inline constexpr const char* kFileUnreadable = "Datei kann nicht gelesen werden";
// Standard messages of error numbers that scripts raise but the interpreter does not.
inline constexpr const char* kSubNotDefined = "Sub oder Function nicht definiert";
inline constexpr const char* kInternal = "Interner Fehler";
inline constexpr const char* kPermissionDenied = "Zugriff verweigert";
inline constexpr const char* kPathNotFound = "Pfad nicht gefunden";
inline constexpr const char* kObjectNotSet = "Objektvariable nicht festgelegt";
inline constexpr const char* kForNotInitialized = "For-Schleife nicht initialisiert";
inline constexpr const char* kNoSuchMember = "Objekt unterstützt diese Eigenschaft oder Methode nicht";
inline constexpr const char* kArgumentNotOptional = "Argument ist nicht optional";
inline constexpr const char* kUnsupportedType =
    "Variable verwendet einen Automatisierungstyp, der von VBScript nicht unterstützt wird";
inline constexpr const char* kUnknownRuntimeError = "Unbekannter Laufzeitfehler";
}  // namespace msg

}  // namespace qxscript
