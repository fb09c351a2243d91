// The editor's interactive calculation, the load takeover and the commands built on the calculation.
#include "document/editor/QuvoSubDlg.h"

#include <vector>

#include "document/DocumentScripts.h"
#include "document/FormulaEvaluation.h"
#include "document/RtfScan.h"
#include "document/editor/QuvoDlgFormula.h"
#include "document/editor/TextAlignment.h"
#include "env/ProgressDlg.h"
#include "env/Settings.h"
#include "env/SettingsKeys.h"
#include "env/TextFunctions.h"
#include "formula/ImpValMerge.h"
#include "formula/OrvanParser.h"
#include "formula/VarDef.h"
#include "platform/mfc/AfxMsgBox.h"
#include "platform/qxscript/qxscript.h"
#include "platform/rtfx/rtfx.h"
#include "platform/win/pathmap.h"
#include "platform/win/winplat_files.h"
#include "resources/ResourceIds.h"

namespace {

// Text of a source (a path, a variable name, a unit) as RTF text.
CString RtfText(const CString& text) { return CString(std::string_view(rtfx::EscapePlainText(text.str()))); }

// Column widths of the load-takeover protocol in twips.
constexpr int kProtocolWidths[] = {4422, 2268, 397, 1134, 850};

// The control's selection, taken back to the same characters after the text was rewritten (results before it
// may have changed their length, a load puts the caret at the start).
class CSelectionAtCharacters {
 public:
  explicit CSelectionAtCharacters(CRichEditCtrl& ctrl) : m_ctrl(ctrl) {
    m_ctrl.GetSel(m_start, m_end);
    m_ctrl.GetTextRange(0, -1, m_before);
  }
  void Restore() {
    CString after;
    m_ctrl.GetTextRange(0, -1, after);
    const CTextAlignment moved(m_before.str(), after.str());
    m_ctrl.SetSel(moved.Map(m_start), moved.Map(m_end));
  }

 private:
  CRichEditCtrl& m_ctrl;
  long m_start = 0, m_end = 0;
  CString m_before;
};

}  // namespace

void CQuvoSubDlg::Calculate() {
  if (!m_pSubData || !m_ctrlDoc.GetSafeHwnd()) return;
  CSelectionAtCharacters selection(m_ctrlDoc);
  {
    // Without its window the calculation runs all the same; the owner is then left enabled.
    CProgressDlg progress(IDS_CALC_DOCUMENT);
    progress.Create(this);
    progress.SetStep(1);
    progress.SetRange(0, 4);
    progress.StepIt();
    m_ctrlDoc.StreamOutRtf(m_pSubData->m_rtfText, FALSE);
    progress.StepIt();
    CalculateSubDocument(m_pSubData->m_rtfText, m_ctrlDoc.GetFormulaColor(), *m_pSubData);
    progress.StepIt();
    m_ctrlDoc.StreamInRtf(m_pSubData->m_rtfText, FALSE);
    progress.StepIt();
    progress.DestroyWindow();
  }
  m_ctrlDoc.SetFocus();
  selection.Restore();
  ApplyZoom();
  SyncDocument(TRUE);
  CollectLoadTakeovers(m_ctrlDoc.GetHiddenCommands());
  m_ctrlDoc.Invalidate();
  m_ctrlDoc.UpdateWindow();
}

BOOL CQuvoSubDlg::OfferScriptEdit() {
  if (!m_pSubData) return FALSE;
  const std::vector<ScriptFailure>& failures = m_pSubData->m_scriptFailures;
  CString text;
  for (const ScriptFailure& failure : failures) text += DescribeScriptFailure(failure) + "\n";
  const CString said = m_pSubData->m_sScript + "\n" + text;
  if (failures.empty() || said == m_sScriptFailuresSaid) {
    if (failures.empty()) m_sScriptFailuresSaid.Empty();
    return FALSE;
  }
  m_sScriptFailuresSaid = said;
  text += "\n" + Translate("Möchten Sie das Skript an der Fehlerstelle bearbeiten?");
  if (AfxMessageBox(text, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) return FALSE;
  const ScriptFailure& first = failures.front();
  const int session = m_pSubData->m_hSession;
  if (first.file.IsEmpty()) {
    const CString edited = QXSCRIPT_EditMacro(session, m_pSubData->m_sScript, first.error, first.line, first.column);
    if (edited == m_pSubData->m_sScript) return FALSE;
    m_pSubData->m_sScript = edited;
  } else {
    const winplat::FileStamp before = winplat::GetHostFileStamp(winplat::ToHostPath(first.file));
    if (!EditMacroFile(session, first.file, first.error, first.line, first.column)) return FALSE;
    if (winplat::GetHostFileStamp(winplat::ToHostPath(first.file)) == before) return FALSE;
  }
  m_pSubData->LoadMacros(TRUE);
  return TRUE;
}

void CQuvoSubDlg::CollectLoadTakeovers(const CStringArray& hiddenCommands) {
  IQuvoSubDataOwner* owner = m_pSubData ? m_pSubData->m_pOwner : nullptr;
  if (!owner) return;
  for (INT_PTR i = 0; i < hiddenCommands.GetSize(); ++i) {
    CStringArray parts;
    SplitText(hiddenCommands[i], '|', parts);
    if (parts.GetSize() != 3) continue;
    for (INT_PTR p = 0; p < parts.GetSize(); ++p) parts[p].Trim();
    if (parts[0].CompareNoCase("LT") != 0) continue;
    CImportData::ImpVal value;
    value.varPath = parts[1];
    value.varName = parts[2];
    value.Refresh();  // a source that cannot be read leaves value 0 and the message
    MergeImpValIntoVarDef(owner->GetVarDef(), value);
  }
}

void CQuvoSubDlg::InsertTakeoverProtocol() {
  CArray<CImportData::ImpVal, const CImportData::ImpVal&> values;
  if (m_pSubData && m_pSubData->m_pOwner) m_pSubData->m_pOwner->GetVarDef().GetImpVals(values);
  if (values.IsEmpty()) {
    AfxMessageBox(Translate("Es sind keine Lastübernahmen in der aktuellen Position vorhanden!"), MB_OK);
    return;
  }
  const BOOL hide = ReadSettingInt(kQuvoSettingsSubKey, "ltHide", 0) != 0;
  const BOOL withCommand = ReadSettingInt(kQuvoSettingsSubKey, "ltCmd", 0) != 0;
  if (hide)
    m_ctrlDoc.InsertOutsideFormula("/*");
  else
    m_ctrlDoc.CaretOutsideFormula();

  CStringArray cells;
  for (INT_PTR i = 0; i < values.GetSize(); ++i) {
    const CImportData::ImpVal& value = values[i];
    CString path = value.varPath;
    path.Replace("\\", " - ");
    CString first = RtfText(path);
    // A quote or a bar would end the command's argument early: such a value gets no command.
    if (withCommand && value.varPath.FindOneOf("\"|") < 0 && value.varName.FindOneOf("\"|") < 0) {
      const CString command = RtfText("$C_LT(\"" + value.varPath + "\",\"" + value.varName + "\")");
      first += hide ? command : "\\v " + command + "\\v0 ";
    }
    cells.Add(first);
    CString name;
    name.Format("\\cf%ld %s", 2L, static_cast<LPCTSTR>(RtfText(value.varName)));
    cells.Add(name);
    cells.Add("==");
    cells.Add("\\qr #.##");
    CString unit;
    unit.Format("\\qr [%s]\\cf0 ", static_cast<LPCTSTR>(RtfText(value.unit)));
    cells.Add(unit);
  }
  CArray<int, int> widths;
  for (int width : kProtocolWidths) widths.Add(width);
  m_ctrlDoc.InsertRtfTable(static_cast<int>(values.GetSize()), 5, widths, cells);
  if (hide) m_ctrlDoc.InsertOutsideFormula("*/");
}

void CQuvoSubDlg::OnWriteAndCalculate() {
  CSelectionAtCharacters selection(m_ctrlDoc);
  SyncDocument(TRUE);
  if (m_pSubData && m_pSubData->m_pOwner) {
    IQuvoSubDataOwner* owner = m_pSubData->m_pOwner;
    if (HQXDOC doc = owner->GetPositionDoc()) owner->WriteDoc(doc);
  }
  EditInputValues(TRUE, m_pSubData);
  SyncDocument(FALSE);
  selection.Restore();
  Calculate();
  while (OfferScriptEdit()) Calculate();
}

void CQuvoSubDlg::OnCalculateAndOpenOutput() {
  if (m_bRestricted) return;  // the command's button is disabled then
  SyncDocument(TRUE);
  if (m_pSubData && m_pSubData->m_pOwner) m_pSubData->m_pOwner->OpenOutput();
}

void CQuvoSubDlg::OnValueTransfer() {
  IQuvoSubDataOwner* owner = m_pSubData ? m_pSubData->m_pOwner : nullptr;
  if (!owner || !owner->RunValueImportDialog(this)) return;
  owner->UpdateVariables();
  Calculate();
}

void CQuvoSubDlg::OnFormulaOverview() {
  if (!m_pSubData || !m_ctrlDoc.GetSafeHwnd()) return;
  // The pass runs on a copy of the text in a scratch scope under the module scope, which holds only the
  // imported values meanwhile, as when the document is calculated; then the module's variables (those the
  // value menu lists) are as they were: neither they nor the document change.
  COrvanParser* moduleScope = nullptr;
  COrvanParser kept;
  if (m_pSubData->m_pOwner) {
    moduleScope = &m_pSubData->m_pOwner->GetModuleScope();
    kept.CopyFrom(*moduleScope);
    moduleScope->RemoveAll();
    m_pSubData->RefreshImports(TRUE);
  }
  CFormulaList formulas;
  {
    CRtfChunkBuffer text;
    m_ctrlDoc.StreamOutRtf(text, FALSE);
    // The overview shows each expression as written: the pass replaces the calls and sums in it by their
    // values. Its records are those of a scan of the same text, in the same order.
    CFormulaList written;
    ScanFormulas(text, written, m_ctrlDoc.GetFormulaColor());
    RunFormulaPass(text, m_ctrlDoc.GetFormulaColor(), formulas, m_pSubData->m_hSession, moduleScope, nullptr, nullptr);
    if (written.GetSize() == formulas.GetSize()) {
      for (INT_PTR i = 0; i < written.GetSize(); ++i) {
        ParseFormula(written[i]);
        formulas[i].expression = written[i].expression;
      }
    }
  }
  if (moduleScope) {
    moduleScope->RemoveAll();
    moduleScope->CopyFrom(kept);
  }
  // The scan also records coloured pieces that are no formula (a closing brace inside the colour run).
  for (INT_PTR i = formulas.GetSize() - 1; i >= 0; --i)
    if (formulas[i].kind == CFormula::KIND_NONE) formulas.RemoveAt(i);
  CQuvoDlgFormula dialog(this);
  dialog.SetLists(&formulas, &m_pSubData->m_exportValues, &m_pSubData->m_inputValues);
  dialog.DoModal();
  m_ctrlDoc.SetFocus();
}
