#include "document/editor/QuvoDlgEditScript.h"

#include <algorithm>

#include "env/FontCache.h"
#include "env/TranslatedText.h"
#include "platform/qxscript/qxscript.h"
#include "platform/vanq/vanq.h"
#include "resources/EditorIds.h"
#include "resources/SmallDialogIds.h"
#include "resources/SuiteResources.h"

namespace {

constexpr const char kApp[] = "Orvan Eingabe";
constexpr const char kModule[] = "tragon_i_Quvo";
constexpr const char kSection[] = "DlgEditScript";
// Fixed-width, so that columns line up; the window layer draws it as Liberation Mono.
constexpr const char kScriptFace[] = "Courier New";
constexpr int kScriptFontHeight = 15;

}  // namespace

CQuvoDlgEditScript::CQuvoDlgEditScript(CWnd* pParent) : CDialog(IDD_QUVO_SCRIPT_EDIT, pParent) {
  suiteres::RegisterSuiteResources();
}

BOOL CQuvoDlgEditScript::OnInitDialog() {
  CDialog::OnInitDialog();
  VANQ_HWNDTranslate(m_hWnd, kApp, kModule, kSection);
  CWnd* edit = GetDlgItem(IDC_SCRIPT_EDIT_TEXT);
  if (!edit) return TRUE;
  CFont* font = GetDerivedFont(kScriptFace, FALSE, FALSE, kScriptFontHeight, FW_NORMAL);
  if (font && font->m_hObject) edit->SetFont(font, FALSE);
  edit->SendMessage(EM_LIMITTEXT, 0, 0);  // a macro file may be longer than an edit's default limit
  edit->SetWindowText(m_sText);
  ShowError();
  edit->SetFocus();
  PutCaret();
  return FALSE;  // the focus is in the script
}

// The error above the script; without one the script takes its place.
void CQuvoDlgEditScript::ShowError() {
  CWnd* label = GetDlgItem(IDC_SCRIPT_EDIT_ERROR);
  CWnd* edit = GetDlgItem(IDC_SCRIPT_EDIT_TEXT);
  if (!label || !edit) return;
  if (m_sError.IsEmpty()) {
    CRect top, script;
    label->GetWindowRect(&top);
    edit->GetWindowRect(&script);
    ScreenToClient(&top);
    ScreenToClient(&script);
    label->ShowWindow(SW_HIDE);
    edit->SetWindowPos(nullptr, script.left, top.top, script.Width(), script.bottom - top.top, SWP_NOZORDER);
    return;
  }
  CString text = m_sError;
  if (m_nLine > 0) {
    const CString pattern = VANQ_Translate(kApp, kModule, kSection, "Fehler in Zeile %d, Spalte %d: %s");
    text = FormatTranslated(pattern, {m_nLine, std::max(m_nColumn, 1), m_sError});
  }
  label->SetWindowText(text);
}

// The caret at the error's line and column, within the text; at the start without a position.
void CQuvoDlgEditScript::PutCaret() {
  CWnd* edit = GetDlgItem(IDC_SCRIPT_EDIT_TEXT);
  long pos = 0;
  if (m_nLine > 0) {
    pos = static_cast<long>(edit->SendMessage(EM_LINEINDEX, static_cast<WPARAM>(m_nLine - 1), 0));
    if (pos < 0) {
      pos = edit->GetWindowTextLength();
    } else if (m_nColumn > 1) {
      const long length = static_cast<long>(edit->SendMessage(EM_LINELENGTH, static_cast<WPARAM>(pos), 0));
      pos += std::min(static_cast<long>(m_nColumn - 1), length);
    }
  }
  edit->SendMessage(EM_SETSEL, static_cast<WPARAM>(pos), pos);
  edit->SendMessage(EM_SCROLLCARET, 0, 0);
}

void CQuvoDlgEditScript::OnOK() {
  if (CWnd* edit = GetDlgItem(IDC_SCRIPT_EDIT_TEXT)) edit->GetWindowText(m_sText);
  EndDialog(IDOK);
}

void RegisterScriptEditor() {
  qxscript::SetMacroEditor([](const CString& text, const CString& error, int line, int column) {
    CQuvoDlgEditScript dlg;
    dlg.m_sText = text;
    dlg.m_sError = error;
    dlg.m_nLine = line;
    dlg.m_nColumn = column;
    return dlg.DoModal() == IDOK ? dlg.m_sText : text;
  });
}

void UnregisterScriptEditor() { qxscript::SetMacroEditor(nullptr); }
