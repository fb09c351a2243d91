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

}  // namespace ui

int StartDoc(HDC hdc, const DOCINFO* lpdi);
int EndDoc(HDC hdc);
int AbortDoc(HDC hdc);
int StartPage(HDC hdc);
int EndPage(HDC hdc);
