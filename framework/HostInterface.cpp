/*
 * Dispatches the host's interface calls and runs the silent and full calculation of a position
 * document. Each call arrives as a parameter document that names an action and its typed
 * parameters. HandleInterfaceAction checks the count and the types against a fixed table, then
 * hands dialog actions to RunDialogAction and handles the rest here. CalculateDocument
 * recalculates the document and rewrites its elements, and on request also writes the RTF output.
 * Its outcome is kept in a module-wide record that GetLastCalculationOutput reads and
 * ResetLastCalculationOutput clears.
 */
#include "framework/HostInterface.h"

#include <optional>
#include <vector>

#include "document/DocumentExport.h"
#include "document/FormulaEvaluation.h"
#include "framework/DialogActions.h"
#include "framework/InterfaceProtocol.h"
#include "framework/QuvoData.h"
#include "platform/mfc/AfxMsgBox.h"
#include "platform/mfc/CException.h"
#include "platform/win/errhandlingapi.h"
#include "platform/win/winuser.h"

namespace {

// The value last registered through RegisterShowRtfTip; 0 until then, returned by
// GetShowRtfTipCallback.
int g_showRtfTip = 0;
// Survives between calls. SilentCalc fills in its script failures only while no CalculateDocument
// has run since the last reset.
CalculationOutput g_lastOutput;

void Message(LPCTSTR text) { AfxMessageBox(text, MB_OK); }

// An action of the protocol: its name and the type texts of its parameters; a null type is not compared.
struct Action {
  const char* name;
  std::vector<const char*> types;
  bool dialog;
};

const std::vector<Action>& Actions() {
  static const std::vector<Action> actions = {
      {"PreTranslateMessage", {"MSG*"}, true},
      {"CreateInputDlg", {"CWnd*"}, true},
      {"CreatePreviewDlg", {"CWnd*", "CWnd*", "BOOL"}, false},
      {"SetData", {"CWnd*", "int"}, true},
      {"GetData", {"CWnd*", "int"}, true},
      {"CreateEmptyDoc", {"CWnd*"}, true},
      {"SilentCalc", {"int"}, false},
      {"Annotation", {"CWnd*", "CString*", "BOOL"}, false},
      {"PosAnnotation", {"CWnd*", "CString*", "BOOL"}, true},
      {"RegisterShowRtfTip", {"TYPE_SHOWRTFTIP"}, false},
      {"CanExportTo", {"vecExportToStruct*", nullptr}, false},
      {"Export", {"int", "CString*", "CString*", "CString*"}, false},
  };
  return actions;
}

// The document a parameter value names; null (after "Type mismatch!") when it names none.
HQXDOC DocumentParam(int value) {
  HQXDOC doc = DocumentFromValue(value);
  // Whether the value names a document is judged only by the document having a root element.
  if (!QXDOM_GetRootElement(doc)) {
    RefuseParameter();
    return nullptr;
  }
  return doc;
}

int SilentCalc(int value) {
  HQXDOC doc = DocumentParam(value);
  if (!doc) return 0;
  CQuvoData data;
  data.m_hDoc = doc;
  data.ReadDoc(doc);
  data.CalcAndExport();
  // Without a calculation routine run the scripts this reading loaded are those of the position.
  if (!g_lastOutput.scriptsRan) g_lastOutput.scriptFailures = data.m_subData.m_scriptFailures;
  return 1;
}

}  // namespace

int RefuseParameter() {
  Message("Type mismatch!");
  return 0;
}

int CalculateDocument(HQXDOC doc, int outputFlag) {
  HQXELEM root = QXDOM_GetRootElement(doc);
  if (!root) return RefuseParameter();
  CQuvoData data;
  data.Reset();
  data.m_hDoc = doc;
  data.ReadDoc(doc);  // older files: the document part from "input" itself
  data.m_parser.RemoveAll();
  data.CBaseData::UpdateVariables();
  const std::optional<FormulaSummary> formulas =
      CalculateSubDocument(data.m_subData.m_rtfText, kFormulaColor, data.m_subData);

  // The old result, input and exports elements are removed, and result is re-added empty, before
  // WriteDoc writes the data back into the root.
  QXDOM_DeleteAllElements(root, "result");
  QXDOM_AddChildElement(root, "result");
  QXDOM_DeleteAllElements(root, "input");
  QXDOM_DeleteAllElements(root, "exports");
  data.WriteDoc(doc);

  if (outputFlag) {
    const CString position = QXDOM_GetCompleteFileName(doc);
    // The record is cleared only when output is requested; without output, earlier output fields
    // stay and only the script and formula fields are overwritten.
    g_lastOutput = CalculationOutput();
    g_lastOutput.requested = TRUE;
    // Clears the last error so that a failed export records its own error code and not an older
    // one.
    SetLastError(ERROR_SUCCESS);
    g_lastOutput.written = ExportDocumentRtf(position, data.m_subData.m_iPage, QXDOM_GetString(root, "version"),
                                             data.m_subData.m_rtfText, &g_lastOutput.templateNotRead);
    if (!g_lastOutput.written) g_lastOutput.error = GetLastError();
  }
  g_lastOutput.scriptsRan = TRUE;
  g_lastOutput.scriptFailures = data.m_subData.m_scriptFailures;
  g_lastOutput.formulas = formulas;
  return 1;
}

CalculationOutput GetLastCalculationOutput() { return g_lastOutput; }

void ResetLastCalculationOutput() { g_lastOutput = CalculationOutput(); }

int HandleInterfaceAction(HQXDOC paramDoc) {
  HQXELEM root = QXDOM_GetRootElement(paramDoc);
  const CString action = root ? QXDOM_GetString(root, "action") : CString();
  const int count = root ? QXDOM_GetInt(root, "numOfParams") : 0;
  for (const Action& a : Actions()) {
    if (action != a.name) continue;
    // The count is checked before any parameter is read, so params holds one entry for each type
    // in the table.
    if (count != static_cast<int>(a.types.size())) {
      Message("Wrong number of parameters!");
      return 0;
    }
    std::vector<InterfaceParam> params;
    for (int i = 0; i < count; ++i) params.push_back(ReadInterfaceParam(paramDoc, i));
    for (size_t i = 0; i < params.size(); ++i) {
      // A null type in the table skips the comparison, as for the second parameter of CanExportTo.
      if (a.types[i] && params[i].type != a.types[i]) return RefuseParameter();
    }
    if (a.dialog) return RunDialogAction(action, params);
    // CreatePreviewDlg passes the checks but is answered with 0.
    if (action == "CreatePreviewDlg") return 0;
    if (action == "SilentCalc") return SilentCalc(params[0].value);
    if (action == "Annotation") return 1;
    if (action == "RegisterShowRtfTip") {
      g_showRtfTip = params[0].value;
      return 1;
    }
    if (action == "CanExportTo") {
      auto* list = FindInterfaceObjectAs<vecExportToStruct>(params[0].value, "vecExportToStruct*");
      if (!list) return RefuseParameter();
      // The host's list is emptied, so no export target is offered.
      list->clear();
      return 1;
    }
    if (action == "Export") {
      Message("Export wird von diesem Modul in der vorliegenden Version nicht unterst\xFCtzt.");
      return 0;
    }
  }
  // Only an unknown action or a missing root gets here, because each matched action returns above;
  // the warning appears only when the parameter document sets NotImplementedWarning.
  if (root && QXDOM_GetInt(root, "NotImplementedWarning") != 0) {
    CString text;
    text.Format("Funktion '%s' nicht implementiert!", static_cast<LPCTSTR>(action));
    Message(text);
  }
  return 0;
}

void ReportModuleEntryFailure(LPCTSTR entry) {
  // The message is shown only when AfxDescribeCurrentException reports success; anything thrown
  // while describing or showing it is swallowed.
  try {
    CString what;
    if (AfxDescribeCurrentException(what)) Message(CString("Fehler in ") + entry + ":\n" + what);
  } catch (...) {  // nothing may leave an exported entry
  }
}

int GetShowRtfTipCallback() { return g_showRtfTip; }
