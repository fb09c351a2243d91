// The calculation pipeline: the position written into its document, checked, calculated by the routine
// the program table names, printed when asked, with fingerprints deciding what must be done again.
#include <cstring>

#include "env/Settings.h"
#include "env/TranslatedText.h"
#include "framework/BaseData.h"
#include "framework/CalcDLL.h"
#include "framework/DlgImportVal.h"
#include "framework/DlgSimpleImportVal.h"
#include "framework/HostInterface.h"
#include "framework/OutputViewing.h"
#include "framework/PlausibilityUi.h"
#include "framework/ProgDB.h"
#include "platform/mfc/AfxMsgBox.h"
#include "platform/mfc/AfxWin.h"
#include "platform/vanq/vanq.h"
#include "platform/win/windows.h"

namespace {

CString Translate(LPCTSTR text) { return VANQ_Translate("Orvan Eingabe", "tragon_i_common", "BaseData", text); }

// An empty path counts as missing without asking the file system; any path whose attributes can be
// read counts as present, a folder too.
bool FileExists(const CString& path) {
  return !path.IsEmpty() && GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES;
}

// The busy flag, set for the life of this object.
class CBusy {
 public:
  // Sets the flag on construction and clears it on destruction, so every return of Recalc, the one
  // from the catch block too, frees it again.
  explicit CBusy(int& flag) : m_flag(flag) { m_flag = 1; }
  ~CBusy() { m_flag = 0; }
  CBusy(const CBusy&) = delete;
  CBusy& operator=(const CBusy&) = delete;

 private:
  int& m_flag;
};

// Only the first child of that name goes; further children with the same name stay.
void DeleteFirstChild(HQXELEM root, LPCTSTR name) {
  if (HQXELEM child = QXDOM_FindFirstChild(root, name)) QXDOM_DeleteElement(child);
}

}  // namespace

// Runs in order: write the document, look up the routine, decide what is stale, check, calculate,
// print, store fingerprints, read back. A step is skipped when the fingerprints show nothing to
// do.
CBaseData::RecalcResult CBaseData::Recalc(BOOL withOutput, BOOL redraw) {
  // The result of a run that did nothing, returned while busy, without a document, or after an
  // exception.
  const RecalcResult nothing{0, 1, 0, 0};
  // A nested call while a run is busy returns at once, so a routine or a message box cannot start
  // a second run on the same document.
  if (m_bBusy || !m_hDoc) return nothing;
  CBusy busy(m_bBusy);
  // Cleared for each run, so CalcAndExport sees only whether this run called the calculation
  // routine.
  m_bRoutineRan = FALSE;
  try {
    RecalcResult result;
    const BOOL saveAlways = ReadSettingInt("", "bSaveAlways", 0) != 0;
    // The object's current state goes into the document first, so the checks and routines below
    // see the latest input.
    WriteDoc(m_hDoc);
    HQXELEM root = QXDOM_GetRootElement(m_hDoc);

    CProgDB* table = GetProgDB();
    CProgDB::CProgEntry* entry = table ? table->FindEntry(m_strProgName, m_strModuleName) : nullptr;
    if (!entry) {
      AfxMessageBox(FormatTranslated(Translate("Unbekannte Programm-Kennung %s/%s"), {m_strProgName, m_strModuleName}),
                    MB_OK);
      // An unknown program gives the default-built result, not the nothing result.
      return RecalcResult{};
    }

    BOOL inputChanged = IsInputChanged();
    BOOL outputStale = FALSE;
    const CString rtfPath = GetRtfPath();
    if (withOutput) {
      // Output is stale when the input changed, no file is there, or its fingerprint changed; when
      // no output is wanted it stays FALSE and nothing is printed.
      outputStale = inputChanged || !FileExists(rtfPath) || IsOutputChanged();
      // The old file goes before printing, so a failed print leaves no outdated file for
      // OpenOutput or ShowOutput to show.
      if (outputStale && FileExists(rtfPath)) DeleteFile(rtfPath);
    }
    const bool hasOutputRoutine = !entry->rtfDLLName.IsEmpty() || !entry->rtfProcName.IsEmpty();
    // Without an output routine only the calculation routine writes the output, so stale output
    // forces a calculation.
    if (!hasOutputRoutine && outputStale) inputChanged = TRUE;

    if (outputStale) {
      m_lkData.WriteProtocols();
      WriteVarDefRtf();
    }

    if (inputChanged) {
      if (saveAlways) QXDOM_SaveDoc(m_hDoc);
      BOOL plausible = TRUE;
      if (m_bNewPlausibility) {
        CPlauCtrlV2 items;
        plausible = CheckPlausibilityList(items, 0);
        if (!plausible || items.CountWarnings() > 0) {
          const int answer = ShowPlausibilityList(items);
          // IDOK stops the calculation; IDCANCEL only marks the result cancelled and leaves
          // plausible as checked.
          if (answer == IDOK) plausible = FALSE;
          if (answer == IDCANCEL) result.cancelled = 1;
          // The stored input fingerprint is forgotten whenever the list was shown, so the next run
          // checks again.
          ResetInputFingerprint();
        }
      } else {
        CStringArray messages;
        plausible = CheckPlausibility(messages, 0);
        if (!plausible) {
          // Failing the older check also stops printing, so the output routine below is skipped.
          outputStale = FALSE;
          if (messages.GetSize() > 0) ShowPlausibilityMessages(messages);
          ResetInputFingerprint();
        }
      }
      result.plausOk = plausible;
      if (plausible) {
        CCalcDLL routine(entry->calcDLLName, entry->calcProcName);
        // Old results and exports go before the call, so whatever is found afterwards was written
        // by this run.
        DeleteFirstChild(root, "result");
        DeleteFirstChild(root, "results");
        DeleteFirstChild(root, "exports");
        // Flag 1 asks the calculation routine to print as well, which it must do when no output
        // library is named.
        routine.Call(m_hDoc, withOutput && entry->rtfDLLName.IsEmpty() ? 1 : 0);
        m_bRoutineRan = TRUE;
        HQXELEM res = QXDOM_FindFirstChild(root, "result");
        if (!res) res = QXDOM_FindFirstChild(root, "results");
        // A missing abbruch counts as 0. For example, abbruch 1 gives calcOk false, and no result
        // element at all sets noResult.
        if (res)
          result.calcOk = QXDOM_GetIntWithDefault(res, "abbruch", 0, 0) == 0;
        else
          result.noResult = 1;
        // Stored only after the routine ran, so a refused check leaves the input to be handled
        // again.
        StoreInputFingerprint();
      }
    }

    // A separate output routine needs both names; it runs after the calculation, so it prints the
    // new results.
    if (outputStale && !entry->rtfDLLName.IsEmpty() && !entry->rtfProcName.IsEmpty()) {
      CCalcDLL output(entry->rtfDLLName, entry->rtfProcName);
      output.Call(m_hDoc, 1);
    }

    // When no output was asked for, changed input drops the stored output fingerprint, so the next
    // output request prints again.
    if (withOutput)
      StoreOutputFingerprint();
    else if (inputChanged)
      ResetOutputFingerprint();

    ReadResults(m_hDoc);
    if (!withOutput && redraw) Draw2D(0);
    // The rtfFiles element is removed on every run, before the optional save.
    DeleteFirstChild(root, "rtfFiles");
    if (saveAlways) QXDOM_SaveDoc(m_hDoc);
    return result;
  } catch (...) {
    // The document may be partly rewritten: what the pipeline stored for the output goes, the next run
    // calculates and prints again, and the results in memory are those the document holds. The file on disk
    // is not touched.
    CString what;
    const BOOL report = AfxDescribeCurrentException(what);
    HQXELEM root = QXDOM_GetRootElement(m_hDoc);
    DeleteFirstChild(root, "rtfFiles");
    ResetInputFingerprint();
    ResetOutputFingerprint();
    ReadResults(m_hDoc);
    if (report)
      AfxMessageBox(FormatTranslated(Translate("Fehler bei der Berechnung der Position:\n%s"), {what}), MB_OK);
    return nothing;
  }
}

void CBaseData::CalcAndExport() {
  // Expressions and variables are brought up to date before the run, so the document gets the
  // current values.
  m_varDef.UpdateAndEvaluate();
  UpdateVariables();
  Recalc(TRUE, TRUE);
  // A routine that ran has written the calculated text and fresh export values: this object still holds the
  // text before the calculation, which must not go back over them.
  if (m_bRoutineRan) return;
  // When no routine ran, the exports are written from this object into an exports element, which
  // is created when missing.
  HQXELEM root = QXDOM_GetRootElement(m_hDoc);
  HQXELEM input = QXDOM_FindFirstChild(root, "input");
  if (!input) return;
  HQXELEM exports = QXDOM_FindFirstChild(root, "exports");
  if (!exports) exports = QXDOM_AddChildElement(root, "exports");
  m_varDef.WriteExports(exports);
  // The subdata goes into input/Quvo only when its text has exactly one block.
  if (m_subData.m_rtfText.GetBlockCount() == 1) {
    HQXELEM part = QXDOM_FindFirstChild(input, "Quvo");
    if (!part) part = QXDOM_AddChildElement(input, "Quvo");
    m_subData.SaveToDom(part, exports);
  }
}

void CBaseData::OpenOutput() {
  // Clears the previous run's output record, so the template message below reports only this run.
  ResetLastCalculationOutput();
  Recalc(TRUE, TRUE);
  // A template that is there but cannot be read leaves the document in the built-in layout: said once per
  // document written.
  const winplat::UnreadFile notRead = GetLastCalculationOutput().templateNotRead;
  if (!notRead.winPath.empty())
    AfxMessageBox(FormatTranslated(Translate("Die Vorlage %s kann nicht gelesen werden: %s\nDas "
                                             "Ergebnisdokument hat das eingebaute Layout."),
                                   {CString(notRead.winPath.c_str()), CString(notRead.reason.c_str())}),
                  MB_OK | MB_ICONEXCLAMATION);
  const CString path = GetRtfPath();
  if (FileExists(path)) OpenOutputDocument(path);
}

void CBaseData::RecalcAndOpenOutput() {
  // Forgetting the input fingerprint makes OpenOutput calculate and print again even when the
  // input is unchanged.
  ResetInputFingerprint();
  OpenOutput();
}

void CBaseData::ShowOutput(CWnd* richEdit) {
  // With no live window nothing is calculated.
  if (!richEdit || !::IsWindow(richEdit->GetSafeHwnd())) return;
  Recalc(TRUE, TRUE);
  const CString path = GetRtfPath();
  // A missing file or a failed load shows a placeholder text instead.
  if (!FileExists(path) || !LoadOutputPreview(richEdit, path))
    richEdit->SetWindowText(Translate("\n\nAusgabedatei nicht vorhanden!"));
}

BOOL CBaseData::RunValueImportDialog(CWnd* parent) {
  CDlgImportVal dlg(parent);
  dlg.m_pData = this;
  // The dialog gets this object through m_pData; the result is TRUE only on IDOK.
  return dlg.DoModal() == IDOK;
}

BOOL CBaseData::RunSingleValueImport(CWnd* parent, CString& name) {
  CDlgSimpleImportVal dlg(parent);
  if (dlg.DoModal() != IDOK) return FALSE;
  // name is set only when the dialog ended with IDOK.
  name = dlg.ApplyToData(*this);
  return TRUE;
}
