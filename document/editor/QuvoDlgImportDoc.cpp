/*
 * Extends the system open-file dialog with a read-only rich-text preview of a position file's
 * calculation document. The constructor attaches a child template, and OnInitDialog enlarges the
 * frame and creates the preview below its former controls. Each change of the chosen name reloads
 * the preview through FindImportDocumentPart and ShowDocument. Outside select mode, OnFileNameOK
 * opens the file again and copies the preview's selection, or the whole document, to the clipboard
 * through CopyDocument, recording the outcome in m_bCopied. Returning TRUE from OnFileNameOK keeps
 * the dialog open; FALSE accepts the name into m_sPathName.
 */
#include "document/editor/QuvoDlgImportDoc.h"

#include <cstring>

#include "document/QuvoSubData.h"
#include "document/RtfChunkBuffer.h"
#include "document/editor/QuvoSubDlg.h"
#include "env/TranslatedText.h"
#include "platform/mfc/AfxMsgBox.h"
#include "platform/richedit/RtfReader.h"
#include "platform/ui/richeditctrl/richedit.h"
#include "platform/vanq/vanq.h"
#include "resources/ImportDocIds.h"
#include "resources/SuiteResources.h"

namespace {

constexpr const char kApp[] = "Orvan Eingabe";
constexpr const char kModule[] = "tragon_i_Quvo";

CString Translate(LPCTSTR text) { return VANQ_Translate(kApp, kModule, "DlgImportDoc", text); }

// The frame grows by this much; the preview lies below its former controls.
constexpr int kExtraWidth = 100;
constexpr int kExtraHeight = 500;
constexpr int kPreviewLeft = 8;
constexpr int kPreviewAboveFormerBottom = 50;
constexpr int kPreviewWiderThanFormer = 77;
constexpr int kPreviewHeight = 510;

constexpr DWORD kPreviewStyle = WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | ES_WANTRETURN | ES_NOHIDESEL |
                                ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_MULTILINE;

// A stored text with no bytes before its first NUL holds no document.
BOOL HoldsText(CRtfChunkBuffer& text) {
  // The text must also lie in exactly one block: a text spread over several blocks counts as no
  // document, just like an empty one.
  return text.GetBlockCount() == 1 && text.GetBlockSize(0) > 0 && text.GetBlock(0)[0] != '\0';
}

// The position file at path, closed when this goes out of scope.
class CPositionFile {
 public:
  // m_error is declared before m_doc, so it is constructed first and can receive the open call's
  // error text in this initializer. The destructor closes the document only if it opened.
  explicit CPositionFile(const CString& path) : m_doc(QXDOM_OpenDocWithError(path, m_error)) {}
  ~CPositionFile() {
    if (m_doc) QXDOM_CloseDoc(m_doc);
  }
  CPositionFile(const CPositionFile&) = delete;
  CPositionFile& operator=(const CPositionFile&) = delete;

  HQXDOC Doc() const { return m_doc; }
  const CString& Error() const { return m_error; }

 private:
  CString m_error;
  HQXDOC m_doc;
};

}  // namespace

HQXELEM FindImportDocumentPart(HQXDOC doc) {
  HQXELEM root = doc ? QXDOM_GetRootElement(doc) : nullptr;
  HQXELEM input = root ? QXDOM_FindFirstChild(root, "input") : nullptr;
  if (!input) return nullptr;
  // The version tells where the part lies only in this module's own files.
  const BOOL ownFile = QXDOM_GetString(root, "progname") == "Quvo";
  // A file from another program is looked up with kDocumentPartOnInputBelowVersion instead of its
  // own version, so GetDocumentPartElement treats it as that version.
  return GetDocumentPartElement(input, ownFile ? QXDOM_GetDouble(root, "version") : kDocumentPartOnInputBelowVersion);
}

CQuvoDlgImportDoc::CQuvoDlgImportDoc(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                                     LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CFileDialog(bOpenFileDialog, lpszDefExt, lpszFileName, dwFlags, lpszFilter, pParentWnd) {
  suiteres::RegisterSuiteResources();
  // With OFN_ENABLETEMPLATE, the common dialog loads IDD_QUVO_IMPORTDOC as a child of its frame.
  // This object is that child, which is why OnInitDialog resizes GetParent and not itself.
  m_ofn.Flags |= OFN_ENABLETEMPLATE;
  m_ofn.lpTemplateName = MAKEINTRESOURCE(IDD_QUVO_IMPORTDOC);
}

BOOL CQuvoDlgImportDoc::OnInitDialog() {
  CFileDialog::OnInitDialog();
  CWnd* frame = GetParent();
  CRect former;
  frame->GetWindowRect(&former);
  // Example: a 400×300 frame becomes 500×800, and the preview spans x 8 to 485 (8+400+77) and y
  // 250 (300−50) to 760.
  frame->SetWindowPos(nullptr, 0, 0, former.Width() + kExtraWidth, former.Height() + kExtraHeight,
                      SWP_NOMOVE | SWP_NOZORDER);
  const int top = former.Height() - kPreviewAboveFormerBottom;
  m_ctrlPreview.Create(kPreviewStyle,
                       CRect(kPreviewLeft, top, kPreviewLeft + former.Width() + kPreviewWiderThanFormer,
                             top + kPreviewHeight),
                       frame, IDC_IMPORTDOC_PREVIEW);
  m_ctrlPreview.ResetToTemplate();
  m_ctrlPreview.SetReadOnly(TRUE);
  frame->SetDlgItemText(IDOK, Translate(m_bSelect ? "Auswählen" : "Importieren"));
  return TRUE;
}

BOOL CQuvoDlgImportDoc::ShowDocument(HQXELEM part) {
  // Resetting first means a part without text leaves an empty preview rather than the previous
  // file's document.
  m_ctrlPreview.ResetToTemplate();
  if (!part) return FALSE;
  CRtfChunkBuffer text;
  CQuvoSubData::ReadRtfText(part, text);
  if (!HoldsText(text)) return FALSE;
  m_ctrlPreview.StreamInRtf(text, FALSE);
  m_ctrlPreview.SetZoom(CQuvoSubDlg::PageWidthPercent(m_ctrlPreview));
  return TRUE;
}

void CQuvoDlgImportDoc::OnFileNameChange() {
  // Until the preview window exists there is nothing to update.
  if (!m_ctrlPreview.GetSafeHwnd()) return;
  // Only names ending in qxx, in any letter case, are opened for a preview; every other name
  // clears it.
  if (GetFileExt().CompareNoCase("qxx") != 0) {
    m_ctrlPreview.ResetToTemplate();
    return;
  }
  // The position file is closed when this object goes out of scope, on the exception path as well.
  CPositionFile file(GetPathName());
  try {
    ShowDocument(FindImportDocumentPart(file.Doc()));
  } catch (CException* e) {  // a text beyond memory: nothing to show
    e->Delete();
    m_ctrlPreview.ResetToTemplate();
  }
}

void CQuvoDlgImportDoc::CopyDocument(HQXELEM part) {
  long start = 0, end = 0;
  // With no selection, the whole document is loaded into a temporary CQuvoSubData, its input
  // values are asked for, it is streamed into the preview, all of it is selected, and then it is
  // copied.
  if (!m_ctrlPreview.GetSel(start, end)) {
    // The whole document, with the input values the user enters; the temporary part has no owner, so the
    // values it imports from other positions are not read.
    CQuvoSubData whole;
    whole.LoadFromDom(part);
    if (!HoldsText(whole.m_rtfText)) return;
    if (m_pEditor) m_pEditor->EditInputValues(TRUE, &whole);
    m_ctrlPreview.StreamInRtf(whole.m_rtfText, FALSE);
    // If the stream left no selection, everything is selected; if even that yields none, the
    // function returns and m_bCopied stays FALSE.
    if (!m_ctrlPreview.GetSel(start, end)) m_ctrlPreview.SetSel(0, -1);
    if (!m_ctrlPreview.GetSel(start, end)) return;
  }
  m_ctrlPreview.Copy();
  m_bCopied = TRUE;
}

BOOL CQuvoDlgImportDoc::OnFileNameOK() {
  // Reset on every OK, so that an earlier refused attempt cannot leave the flag TRUE.
  m_bCopied = FALSE;
  const CString path = GetPathName();
  // In select mode the file is never opened; the name is accepted as it is.
  if (!m_bSelect) {
    CPositionFile file(path);
    if (!file.Doc()) {
      AfxMessageBox(FormatTranslated(Translate("Die Datei %s kann nicht als Position gelesen werden:\n%s"),
                                     {path, file.Error()}),
                    MB_OK | MB_ICONEXCLAMATION);
      // Returning TRUE keeps the dialog open so the user can choose another file.
      return TRUE;
    }
    // Without a part nothing is copied, and the m_bCopied check below refuses the file.
    if (HQXELEM part = FindImportDocumentPart(file.Doc())) {
      try {
        CopyDocument(part);
      } catch (CException* e) {
        e->Delete();
        AfxMessageBox(FormatTranslated(Translate("Das Dokument der Datei %s ist zu groß für den Import."), {path}),
                      MB_OK | MB_ICONEXCLAMATION);
        return TRUE;
      }
    }
    if (!m_bCopied) {  // no document part, or an empty one: nothing to insert, and the user is told so
      AfxMessageBox(FormatTranslated(Translate("Die Datei %s enthält kein Dokument zum Einfügen."), {path}),
                    MB_OK | MB_ICONEXCLAMATION);
      return TRUE;
    }
    // What the preview's reading of the document left out or kept as text.
    const std::vector<richedit::RtfDroppedItem>* dropped = ui::RichEditDropped(m_ctrlPreview.GetSafeHwnd());
    if (dropped && !dropped->empty())
      AfxMessageBox(FormatTranslated(Translate("Beim Import des Dokuments der Datei %s: %s."),
                                     {path, CString(richedit::DescribeLosses(*dropped).c_str())}),
                    MB_OK | MB_ICONINFORMATION);
  }
  // m_sPathName is set only on acceptance, which is signalled by returning FALSE.
  m_sPathName = path;
  return FALSE;
}
