// Ids of the document-import dialog (the extension of the open-file dialog).
#pragma once

#define IDD_QUVO_IMPORTDOC 11514     // child template inside the file dialog's frame
#define IDC_IMPORTDOC_PREVIEW 4677   // the read-only preview, a child of the frame
