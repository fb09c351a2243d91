/*
 * Carries out the host's dialog actions on integer values that name registered interface objects
 * or documents, checking each value against its expected type before use. The id returned by
 * CreateInputDlg is the dialog value for the later actions. SetData binds a document to the
 * dialog's data and fills the controls from it, and GetData writes the controls back only into
 * that bound document. A dialog value that is not the main dialog changes nothing and returns 1,
 * or 0 from CreateEmptyDoc.
 */
#include "framework/DialogActions.h"

#include <cstring>
#include <memory>

#include "framework/QuvoDlg.h"
#include "platform/mfc/AfxWin.h"
#include "resources/MainDialogIds.h"

namespace {

// The main dialog behind a "CWnd*" value; null for any other window or an unknown value.
CQuvoDlg* MainDialog(int value) {
  CWnd* wnd = FindInterfaceObjectAs<CWnd>(value, "CWnd*");
  // The run-time class name must match exactly; a window of any other class, derived ones
  // included, is refused.
  if (wnd == nullptr || std::strcmp(wnd->GetRuntimeClass()->m_lpszClassName, "CQuvoDlg") != 0) return nullptr;
  return static_cast<CQuvoDlg*>(wnd);
}

// An "int" document value: 0 is no document; any other value must name an open document.
bool DocumentOrNone(int value, HQXDOC& doc) {
  doc = nullptr;
  if (value == 0) return true;
  doc = DocumentFromValue(value);
  // A nonzero value counts only if its document has a root element.
  return QXDOM_GetRootElement(doc) != nullptr;
}

int PreTranslate(int msgValue) {
  MSG* msg = FindInterfaceObjectAs<MSG>(msgValue, "MSG*");
  if (msg == nullptr) return RefuseParameter();
  return AfxPreTranslateMessage(msg) ? 1 : 0;
}

// The dialog is made without a parent and then put into the host's window; the host owns it.
int CreateInputDlg(int hostValue) {
  CWnd* host = FindInterfaceObjectAs<CWnd>(hostValue, "CWnd*");
  if (host == nullptr || host->GetSafeHwnd() == nullptr) return RefuseParameter();
  auto dlg = std::make_unique<CQuvoDlg>();
  // On failure the unique_ptr destroys the dialog and 0 is returned.
  if (!dlg->Create(IDD_QUVO_MAIN, nullptr)) return 0;
  dlg->SetParent(host);
  const int id = RegisterInterfaceObject(static_cast<CWnd*>(dlg.get()), "CWnd*");
  // The id is registered before ownership is let go, and the dialog keeps it.
  dlg.release()->SetHostId(id);
  return id;
}

int SetData(int dlgValue, int docValue) {
  CQuvoDlg* dlg = MainDialog(dlgValue);
  if (dlg == nullptr) return 1;
  HQXDOC doc = nullptr;
  if (!DocumentOrNone(docValue, doc)) return RefuseParameter();
  CQuvoData& data = dlg->GetData();
  // Value 0 unbinds the dialog, after which GetData writes nothing.
  data.m_hDoc = doc;
  if (doc == nullptr) return 1;
  data.ReadDoc(doc);
  dlg->GetEditor().EditInputValues(FALSE, &data.m_subData);
  dlg->UpdateDataAll(FALSE);
  dlg->GetEditor().GetDocumentCtrl().SetFocus();
  return 1;
}

int GetData(int dlgValue, int docValue) {
  CQuvoDlg* dlg = MainDialog(dlgValue);
  if (dlg == nullptr) return 1;
  HQXDOC doc = nullptr;
  if (!DocumentOrNone(docValue, doc)) return RefuseParameter();
  CQuvoData& data = dlg->GetData();
  if (doc == nullptr || doc != data.m_hDoc) return 1;
  // The controls go into the data first, then the data goes into the document.
  dlg->UpdateDataAll(TRUE);
  data.WriteDoc(doc);
  return 1;
}

int CreateEmptyDoc(int dlgValue) {
  CQuvoDlg* dlg = MainDialog(dlgValue);
  if (dlg == nullptr) return 0;
  CQuvoData& data = dlg->GetData();
  // The data is reset first, so the new document holds only default values.
  data.Reset();
  HQXDOC doc = QXDOM_CreateDoc("");
  data.m_hDoc = doc;
  data.WriteDoc(doc);
  return DocumentValue(doc);
}

int PosAnnotation(int dlgValue, int textValue, int set) {
  CQuvoDlg* dlg = MainDialog(dlgValue);
  if (dlg == nullptr) return 1;
  CString* text = FindInterfaceObjectAs<CString>(textValue, "CString*");
  if (text == nullptr) return RefuseParameter();
  if (set)
    dlg->GetData().m_strPosDesc = *text;
  else
    *text = dlg->GetData().m_strPosDesc;
  return 1;
}

}  // namespace

int RunDialogAction(const CString& action, const std::vector<InterfaceParam>& params) {
  // A missing parameter reads as 0. For example, SetData given only one parameter gets document 0
  // and unbinds the dialog.
  auto value = [&params](size_t i) { return i < params.size() ? params[i].value : 0; };
  if (action == "PreTranslateMessage") return PreTranslate(value(0));
  if (action == "CreateInputDlg") return CreateInputDlg(value(0));
  if (action == "SetData") return SetData(value(0), value(1));
  if (action == "GetData") return GetData(value(0), value(1));
  if (action == "CreateEmptyDoc") return CreateEmptyDoc(value(0));
  if (action == "PosAnnotation") return PosAnnotation(value(0), value(1), value(2));
  return 0;
}
