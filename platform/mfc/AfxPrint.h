// Printing in the class library: the page state of a print job, and printer device contexts that render
// their pages to PDF (platform/ui/printdc.h).
#pragma once

#include "platform/mfc/AfxWin.h"
#include "platform/ui/printdc.h"

class CPrintInfo {
 public:
  UINT m_nCurPage = 1;
  BOOL m_bContinuePrinting = TRUE;
  CRect m_rectDraw{0, 0, 0, 0};
  void SetMinPage(UINT nMinPage) { m_nMinPage = nMinPage; }
  void SetMaxPage(UINT nMaxPage) { m_nMaxPage = nMaxPage; }
  UINT GetMinPage() const { return m_nMinPage; }
  UINT GetMaxPage() const { return m_nMaxPage; }
  UINT GetFromPage() const { return m_nMinPage; }
  UINT GetToPage() const { return m_nMaxPage; }

 private:
  UINT m_nMinPage = 1, m_nMaxPage = 0xFFFF;
};

// A printer context drawing into a PDF file; IsOpen is false when the file cannot be made.
class CPdfPrinterDC : public CDC {
 public:
  CPdfPrinterDC(const std::string& hostPath, int widthPx, int heightPx, int dpi,
                std::vector<ui::Primitive>* record = nullptr) {
    Attach(ui::CreatePdfPrinterDC(hostPath, widthPx, heightPx, dpi, record));
  }
  ~CPdfPrinterDC() override {
    if (HDC h = Detach()) ::DeleteDC(h);
  }
  bool IsOpen() const { return m_hDC != nullptr; }
  int StartDoc(LPDOCINFO lpDocInfo) { return ::StartDoc(m_hDC, lpDocInfo); }
  int EndDoc() { return ::EndDoc(m_hDC); }
  int AbortDoc() { return ::AbortDoc(m_hDC); }
  int StartPage() { return ::StartPage(m_hDC); }
  int EndPage() { return ::EndPage(m_hDC); }
};

// Flags of the print dialog.
#define PD_ALLPAGES 0x00000000
#define PD_SELECTION 0x00000001
#define PD_PAGENUMS 0x00000002
#define PD_NOSELECTION 0x00000004
#define PD_NOPAGENUMS 0x00000008
#define PD_COLLATE 0x00000010
#define PD_PRINTTOFILE 0x00000020
#define PD_PRINTSETUP 0x00000040
#define PD_RETURNDC 0x00000100
#define PD_USEDEVMODECOPIES 0x00040000
#define PD_HIDEPRINTTOFILE 0x00100000

// The print dialog. The window layer's printer renders pages into a PDF file, so the dialog asks for that
// file, the number of copies and collation; GetPrinterDC gives a printer context on A4 paper at 96 dpi
// writing the file (the caller deletes it with DeleteDC). When a desktop lists the system's printers, one of
// them may be chosen instead of the file: the pages are then printed there at EndDoc.
class CPrintDialog : public CDialog {
 public:
  // Controls of the dialog's template.
  enum { IDD = 1538, kPrinterId = 1139, kFileId = 1152, kCopiesId = 1154, kCollateId = 1041 };

  explicit CPrintDialog(BOOL bPrintSetupOnly,
                        DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                        PD_NOSELECTION,
                        CWnd* pParentWnd = nullptr);
  INT_PTR DoModal() override;
  // A new printer context for the chosen file; nullptr before OK or when the file cannot be made.
  HDC GetPrinterDC() const;
  HDC CreatePrinterDC() { return GetPrinterDC(); }
  int GetCopies() const { return m_nCopies; }
  BOOL PrintCollate() const { return (m_dwFlags & PD_COLLATE) != 0; }
  BOOL PrintAll() const { return (m_dwFlags & (PD_SELECTION | PD_PAGENUMS)) == 0; }
  // "PDF", or the system printer chosen (when a desktop lists the system's printers).
  CString GetDeviceName() const { return m_strPrinter.IsEmpty() ? CString("PDF") : m_strPrinter; }
  CString GetFileName() const { return m_strFile; }
  // Preset of the output file (a Linux path).
  void SetFileName(LPCTSTR path) { m_strFile = path ? path : ""; }
  DWORD GetFlags() const { return m_dwFlags; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  DWORD m_dwFlags;
  int m_nCopies = 1;
  CString m_strFile;
  CString m_strPrinter;  // empty for the PDF file
};

