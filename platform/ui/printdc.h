// Printing: a printer device context whose pages are rendered through cairo into a PDF file, and the
// document and page calls that drive it.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/uiplat.h"

struct DOCINFO {
  int cbSize = sizeof(DOCINFO);
  LPCSTR lpszDocName = nullptr;
  LPCSTR lpszOutput = nullptr;
  LPCSTR lpszDatatype = nullptr;
  DWORD fwType = 0;
};
typedef DOCINFO* LPDOCINFO;

#define SP_ERROR (-1)

namespace ui {

// A printer context for paper of widthPx x heightPx device pixels at dpi pixels per inch; the pages go to
// the PDF file at hostPath (written by EndDoc). NULL when the file cannot be made or the sizes are not
// positive. Delete it with DeleteDC. With a record, every primitive drawn is also appended there (bounds in
// device pixels of the page).
HDC CreatePdfPrinterDC(const std::string& hostPath, int widthPx, int heightPx, int dpi,
                       std::vector<Primitive>* record = nullptr);
// Pages ended so far on a printer context (-1 for another context).
int PrintedPageCount(HDC hdc);

// The system's printers, when a desktop installed a spooler: their names, and printing a finished PDF file.
class PrintSpooler {
 public:
  virtual ~PrintSpooler() = default;
  virtual std::vector<std::string> Printers() = 0;
  // False, with the reason in *why, when the print command failed.
  virtual bool Print(const std::string& pdfPath, const std::string& printer, int copies, std::string* why) = 0;
};
// nullptr removes it; returns the one replaced.
PrintSpooler* SetPrintSpooler(PrintSpooler* spooler);
PrintSpooler* GetPrintSpooler();
// A printer context as CreatePdfPrinterDC on a private temporary PDF file that EndDoc hands to the spooler
// for the printer and then deletes (AbortDoc deletes it too). NULL without a spooler.
HDC CreateSpoolingPrinterDC(const std::string& printer, int copies, int widthPx, int heightPx, int dpi);

}  // namespace ui

int StartDoc(HDC hdc, const DOCINFO* lpdi);
int EndDoc(HDC hdc);
int AbortDoc(HDC hdc);
int StartPage(HDC hdc);
int EndPage(HDC hdc);
