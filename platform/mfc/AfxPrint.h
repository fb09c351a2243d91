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
                std::vector<uiplat::Primitive>* record = nullptr) {
    Attach(uiplat::CreatePdfPrinterDC(hostPath, widthPx, heightPx, dpi, record));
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
