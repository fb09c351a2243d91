// The two entry points the host calls: calculating a position document without a user interface, and
// every other request as an action named in a parameter document.
#pragma once

#include <optional>
#include <vector>

#include "document/DocumentScripts.h"
#include "document/FormulaEvaluation.h"
#include "platform/mfc/CString.h"
#include "platform/qxdom/qxdom.h"
#include "platform/win/windef.h"
#include "platform/win/winplat_files.h"

// Calculates the position document: reads it, refreshes the variables, calculates the document part,
// writes the position anew with one empty "result"; with the output flag the printable RTF is written next
// to the position file. The document is not saved. 1; 0 (with a message) for a handle that names no open
// document.
int CalculateDocument(HQXDOC doc, int outputFlag);

// What the last CalculateDocument of this process (calcFunc, also as the pipeline of "SilentCalc" calls it)
// left beside the position: its printable output and the scripts of its document that failed. calcFunc
// returns 1 whatever happened to either; a host that runs the module in its own process learns it here.
struct CalculationOutput {
  BOOL requested = FALSE;  // the output flag was set
  BOOL written = FALSE;    // the file was written
  DWORD error = 0;         // the system's error of a write that failed (0 when it names none)
  BOOL scriptsRan = FALSE;                     // a document was read and calculated
  std::vector<ScriptFailure> scriptFailures;  // its sources that did not load whole, its hooks that failed
  winplat::UnreadFile templateNotRead;  // the template, when it is there but was not read (rtfx::LastTemplateNotRead)
  // What the calculated document text shows, as its calculation counted it (RunCountingPass); none when the
  // calculation could not tell.
  std::optional<FormulaSummary> formulas;
};
CalculationOutput GetLastCalculationOutput();
void ResetLastCalculationOutput();

// The receiving side of the action protocol: checks the action's parameter count and types and carries it
// out. The result depends on the action; 0 for a wrong count or type, an unknown handle or an unknown action.
int HandleInterfaceAction(HQXDOC paramDoc);

// Inside a catch handler of an exported entry: tells the user what failed, "Fehler in <entry>:" and the
// exception's message (nothing for a CUserException, whose user was told already). Throws nothing.
void ReportModuleEntryFailure(LPCTSTR entry);

// The body of an exported entry (calcFunc, interfaceFunc): its result, or 0 with the failure reported when an
// exception escapes it.
template <class Body>
int RunModuleEntry(LPCTSTR entry, Body&& body) {
  try {
    return body();
  } catch (...) {
    ReportModuleEntryFailure(entry);
    return 0;
  }
}

// The value of "RegisterShowRtfTip": kept, used by nothing in the module.
int GetShowRtfTipCallback();
