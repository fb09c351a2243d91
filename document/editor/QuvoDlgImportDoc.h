// The document-import dialog: the open-file dialog enlarged by a read-only preview of the chosen position's
// calculation document. On OK the part selected in the preview, or the whole document after its input
// values were asked for, is left on the clipboard for the editor to paste.
#pragma once

#include "document/editor/OleRichEditCtrl.h"
#include "platform/mfc/AfxDlgs.h"
#include "platform/qxdom/qxdom.h"

class CQuvoSubDlg;

// The element holding a position file's calculation document: "input" itself in a file of this module
// older than 2.099, else the "Quvo" child of "input"; null when there is none.
HQXELEM FindImportDocumentPart(HQXDOC doc);

class CQuvoDlgImportDoc : public CFileDialog {
 public:
  // As the file dialog; the frame is extended by child template IDD_QUVO_IMPORTDOC.
  CQuvoDlgImportDoc(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                    DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                    CWnd* pParentWnd = nullptr);

  CString m_sPathName;             // the chosen file's full path, set on OK
  COleRichEditCtrl m_ctrlPreview;  // read-only preview, child 4677 of the frame
  BOOL m_bSelect = FALSE;          // OK reads "Auswählen" and only accepts the name
  CQuvoSubDlg* m_pEditor = nullptr;  // asks for the input values of a whole imported document; not owned
  // Whether OK left text on the clipboard; the caller pastes only then. Outside select mode OK is accepted
  // only when it did: a file without a document (none, or an empty one) is refused with a message.
  BOOL m_bCopied = FALSE;

 protected:
  BOOL OnInitDialog() override;
  void OnFileNameChange() override;
  // A file that cannot be read as a position, or holds no document to insert, is refused with a message and
  // nothing is copied.
  BOOL OnFileNameOK() override;

 private:
  // Shows the document part's text in the preview; FALSE (preview reset) when it holds none.
  BOOL ShowDocument(HQXELEM part);
  // Copies the preview's selection, or the whole document with its input values filled in when nothing
  // is selected.
  void CopyDocument(HQXELEM part);
};
