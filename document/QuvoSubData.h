// The calculation document of a position: its RTF text and everything that belongs to it (document script,
// table template, search and material-import settings, start page, export and input values), the stored
// form as the element "Quvo" under the position's "input" (directly on "input" in files older than 2.099)
// and the refresh of the imported values into the owner's module scope.
#pragma once

#include <vector>

#include "document/DocumentScripts.h"
#include "document/QuvoSubDataOwner.h"
#include "document/RtfChunkBuffer.h"
#include "document/TableProp.h"
#include "formula/VarDefDocumentPart.h"
#include "platform/mfc/CArray.h"
#include "platform/mfc/CMap.h"
#include "platform/mfc/CString.h"
#include "platform/qxdom/qxdom.h"
#include "platform/win/windef.h"

class COrvanParser;
class CQuvoSubDlg;

// The colour of formula text in the document, RGB(7,13,255).
inline constexpr COLORREF kFormulaColor = RGB(7, 13, 255);

// Position files below this version keep the document part directly on "input".
inline constexpr double kDocumentPartOnInputBelowVersion = 2.099;

// The element a position's document part is read from: "input" itself for a file older than 2.099, else
// its "Quvo" child (null when there is none). The position data reads the document part once, from here.
HQXELEM GetDocumentPartElement(HQXELEM input, double version);

// The script hooks of the document (ExecuteDocumentHook).
enum DocumentHook : int {
  HOOK_INIT_DOCUMENT = 1,       // OnInitDocument: after reading the document
  HOOK_EXIT_DOCUMENT = 2,       // OnExitDocument: after writing it
  HOOK_START_CALCULATION = 3,   // OnStartCalculation: before the formula pass of a calculation
  HOOK_END_CALCULATION = 4,     // OnEndCalculation: after it, before the export values are evaluated again
};

class CQuvoSubData : public IVarDefDocumentPart {
 public:
  // One export or input value of the document.
  class CVariableDef {
   public:
    CVariableDef() = default;
    // "desc", "varName", "val", "unit" of one element.
    void ReadData(HQXELEM element);
    void WriteData(HQXELEM element) const;

    CString desc;
    CString varName;
    CString unit;
    double val = 0.0;
  };

  // The initial values; opens the script session.
  CQuvoSubData();
  // Closes the script session.
  virtual ~CQuvoSubData();

  CQuvoSubData(const CQuvoSubData&) = delete;
  CQuvoSubData& operator=(const CQuvoSubData&) = delete;

  // Empties the export and input values, the RTF text and the document script; isEmpty 1, start page 1.
  // Table template, search and material-import settings, reload flag, links and session stay.
  void Reset();

  // Reads the stored form from element (appending the RTF block, the export, input and imported values to
  // what the record holds), loads the scripts silently and, with an owner, runs OnInitDocument. Imported
  // values ("importValues") go to the owner's variable definitions; without an owner they are not read.
  void LoadFromDom(HQXELEM element);
  // Two parts of the stored form read on their own, as LoadFromDom reads them: the RTF text, appended to
  // text as one block, and the export values, appended to values.
  static void ReadRtfText(HQXELEM element, CRtfChunkBuffer& text);
  static void ReadExportValues(HQXELEM element, CArray<CVariableDef, const CVariableDef&>& values);

  // Writes the stored form into element, publishes the export values below exports and, with an owner,
  // runs OnExitDocument. FALSE, nothing written, when the RTF text is not held as exactly one block.
  BOOL SaveToDom(HQXELEM element, HQXELEM exports);

  // Defines the owner's imported values in its module scope; unless noRecalculation, runs the formula pass
  // over the text (SetFormulaPassHandler). Nothing without an owner or unless the text is one block.
  void RefreshImports(BOOL noRecalculation);
  // Refreshes the owner's imported values from their sources, evaluates its variable definitions, then
  // RefreshImports(FALSE).
  void RefreshAndRecalculate();

  // Loads the maker's macro file, the user's macro file and the document script into the cleared session.
  // Unless silent, an error of a macro file (one that is not there is none) lets the user edit that file
  // (EditMacroFile) and an error of the document script lets the user edit the script (QXSCRIPT_EditMacro);
  // the remaining sources are still loaded and the result is FALSE. TRUE when nothing was reported.
  BOOL LoadMacros(BOOL silent);
  // Runs hook 1 OnInitDocument, 2 OnExitDocument, 3 OnStartCalculation or 4 OnEndCalculation with the
  // position's base name and folder, when there is an owner; its result is not looked at. An error of a hook
  // that the scripts define replaces the hook's earlier failure in m_scriptFailures (a success removes it).
  void ExecuteDocumentHook(int hook);

  // IVarDefDocumentPart: the text becomes rtf as one block (its NUL counted); not empty; reload flag set.
  void TakeConvertedRtf(const CString& rtf) override;

  CRtfChunkBuffer m_rtfText;        // the document's RTF, normally exactly one block
  CTableProp m_tableProp;           // defaults of the table dialog
  CString m_sSearchStr;             // search and replace dialogs: last search text
  CString m_sReplaceStr;            //   last replacement text
  BOOL m_bWord;                     //   whole words
  BOOL m_bCase;                     //   match case
  int m_nDirection;                 //   direction
  BOOL m_bAsk = TRUE;               //   replace again asks first (the replace dialog's choice; not stored)
  CString m_sLastMatPath;           // database import dialog: last tree path
  CString m_sLastMatObj;            //   last object
  CMapStringToPtr m_matChecks;      //   entry path -> bit mask of ticked rows (as a pointer-sized integer)
  int m_iPage;                      // first page number of the printed output
  CArray<CVariableDef, const CVariableDef&> m_exportValues;  // values other positions may import
  CArray<CVariableDef, const CVariableDef&> m_inputValues;   // values asked for when the document is a template
  BOOL m_bIsEmpty;                  // the text holds nothing but the final paragraph mark
  BOOL m_bReload;                   // the text must pass once through the editor's clipboard cycle
  CQuvoSubDlg* m_pEditor;           // the editor showing this document, or null (not owned)
  IQuvoSubDataOwner* m_pOwner;      // the position data that holds this document, or null (not owned)
  int m_hSession;                   // script session, open from construction to destruction
  CString m_sScript;                // the document's VBScript text
  std::vector<ScriptFailure> m_scriptFailures;  // of the last LoadMacros, then of the hooks run since

 private:
  void ReadImportValues(HQXELEM importValues);
};

// The formula pass RefreshImports runs: evaluates every formula of `text` written in `formulaColor` in
// `scope`, with user functions from the script session, and rewrites the text in place as one block. The
// RTF formula engine registers its RunFormulaPass here; while none is registered the text stays as it is.
using FormulaPassHandler = void (*)(CRtfChunkBuffer& text, COLORREF formulaColor, int session,
                                    COrvanParser& scope);
void SetFormulaPassHandler(FormulaPassHandler handler);
FormulaPassHandler GetFormulaPassHandler();
