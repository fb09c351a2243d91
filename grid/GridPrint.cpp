// Printing the grid on pages: a header with the window title, the heading rows on every page, the rows that
// fit, and a footer with the page number and the date.
#include <algorithm>
#include <ctime>

#include "grid/GridCtrl.h"

namespace {
// Passed as the output and clip precision of the printer font in OnBeginPrinting.
const BYTE kOutCharacterPrecis = 2, kClipCharacterPrecis = 1;
// OnBeginPrinting measures these 52 characters and divides the extent by 52 to get the average
// character width.
const char kMeasureText[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ";

// The first non-empty window text from the window up through its parents.
CString NearestWindowTitle(HWND hwnd) {
  CString title;
  // Climbs through GetParent until a window has text or no parent is left. Titles longer than the
  // 255-character buffer are cut.
  for (HWND w = hwnd; w && title.IsEmpty(); w = ::GetParent(w)) {
    char buf[256] = "";
    ::GetWindowText(w, buf, sizeof(buf));
    title = buf;
  }
  return title;
}

// Copies the font's LOGFONT with the weight set to bold into a new font owned by the caller.
void MakeBold(const CFont& font, CFont& bold) {
  LOGFONT lf{};
  font.GetLogFont(&lf);
  lf.lfWeight = FW_BOLD;
  bold.CreateFontIndirect(&lf);
}
}  // namespace

// A negative argument leaves that value unchanged. Header, footer and gap are later multiplied by
// the character height, and left and right by the character width.
void CGridCtrl::SetPrintMargins(int header, int footer, int left, int right, int top, int bottom, int gap) {
  if (header >= 0) m_nHeaderHeight = header;
  if (footer >= 0) m_nFooterHeight = footer;
  if (left >= 0) m_nLeftMargin = left;
  if (right >= 0) m_nRightMargin = right;
  if (top >= 0) m_nTopMargin = top;
  if (bottom >= 0) m_nBottomMargin = bottom;
  if (gap >= 0) m_nGap = gap;
}

void CGridCtrl::GetPrintMargins(int& header, int& footer, int& left, int& right, int& top, int& bottom,
                                int& gap) const {
  header = m_nHeaderHeight;
  footer = m_nFooterHeight;
  left = m_nLeftMargin;
  right = m_nRightMargin;
  top = m_nTopMargin;
  bottom = m_nBottomMargin;
  gap = m_nGap;
}

// Fails for a null path or a PDF device context that could not be opened; otherwise prints through
// Print(CDC*).
BOOL CGridCtrl::PrintToPdf(LPCTSTR hostPath, int widthPx, int heightPx, int dpi) {
  if (!hostPath) return FALSE;
  CPdfPrinterDC dc(hostPath, widthPx, heightPx, dpi);
  if (!dc.IsOpen()) return FALSE;
  return Print(&dc);
}

BOOL CGridCtrl::Print(CPrintDialog* pPrntDialog) {
  HDC hdc = nullptr;
  // Uses the printer DC of a given dialog, or else shows a print dialog that is owned by the grid
  // only when its window exists. Cancelling the dialog returns FALSE.
  if (pPrntDialog) {
    hdc = pPrntDialog->GetPrinterDC();
  } else {
    CPrintDialog dlg(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE | PD_NOSELECTION,
                     ::IsWindow(m_hWnd) ? this : nullptr);
    if (dlg.DoModal() != IDOK) return FALSE;
    hdc = dlg.GetPrinterDC();
  }
  if (!hdc) return FALSE;
  CDC dc;
  dc.Attach(hdc);
  BOOL printed = Print(&dc);
  ::DeleteDC(dc.Detach());
  return printed;
}

BOOL CGridCtrl::Print(CDC* pDC) {
  if (!pDC || !pDC->GetSafeHdc()) return FALSE;
  // The document is named by the application title, else by the nearest window title.
  CString title;
  // The document is named after the application title, or after the nearest window title when the
  // resource string is empty.
  title.LoadString(AFX_IDS_APP_TITLE);
  if (title.IsEmpty()) title = NearestWindowTitle(m_hWnd);
  DOCINFO di{};
  di.lpszDocName = title;
  // When StartDoc fails, nothing is set up, so no OnEndPrinting is needed.
  if (::StartDoc(pDC->GetSafeHdc(), &di) <= 0) return FALSE;
  CPrintInfo info;
  OnBeginPrinting(pDC, &info);
  bool failed = false;
  // OnBeginPrinting fixes the page range. A failed StartPage or EndPage stops the loop,
  // OnEndPrinting still releases the font, and the document is aborted.
  for (UINT page = info.GetMinPage(); page <= info.GetMaxPage() && !failed; ++page) {
    if (::StartPage(pDC->GetSafeHdc()) <= 0) {
      failed = true;
      break;
    }
    info.m_nCurPage = page;
    OnPrint(pDC, &info);
    if (::EndPage(pDC->GetSafeHdc()) <= 0) failed = true;
  }
  OnEndPrinting(pDC, &info);
  if (failed) {
    ::AbortDoc(pDC->GetSafeHdc());
    return FALSE;
  }
  ::EndDoc(pDC->GetSafeHdc());
  return TRUE;
}

// Returns the first row (or column) of a 1-based page. It walks the items after the fixed ones,
// summing their sizes, and starts a new page with the item that pushes the sum past extent, so an
// item larger than extent gets a page of its own. Example: fixed count 0, heights 30, 30, 30 and
// extent 70 put page 1 at row 0 and page 2 at row 2. Page 3 returns count.
int CGridCtrl::PageStart(int page, bool rows, int extent) const {
  int first = rows ? m_nFixedRows : m_nFixedCols;
  int count = rows ? m_nRows : m_nCols;
  int current = 1;
  long total = 0;
  for (int i = first; i < count; ++i) {
    int size = rows ? GetRowHeight(i) : GetColumnWidth(i);
    total += size;
    if (total > extent) {
      ++current;
      total = size;
    }
    if (current == page) return i;
  }
  return count;
}

void CGridCtrl::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
  m_PrinterFont.DeleteObject();
  m_PrinterFont.CreateFont(-10, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, kOutCharacterPrecis,
                           kClipCharacterPrecis, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Arial");
  CFont* oldFont = pDC->SelectObject(&m_PrinterFont);
  CSize text = pDC->GetTextExtent(kMeasureText, 52);
  // Both character sizes are kept at least 1, which keeps every margin product positive. Example:
  // 52 characters 260 units wide give cx 5.
  m_CharSize = CSize(std::max<LONG>(text.cx / 52, 1), std::max<LONG>(text.cy, 1));
  int sideMargins = (m_nLeftMargin + m_nRightMargin) * m_CharSize.cx;
  // The paper size is in printer device pixels, clamped to at least 1.
  m_PaperSize = CSize(std::max(pDC->GetDeviceCaps(HORZRES), 1), std::max(pDC->GetDeviceCaps(VERTRES), 1));
  // WYSIWYG mode converts the paper from printer to screen resolution and takes three quarters of
  // it, falling back to 96 dpi without a screen DC. Example: 4800 pixels at 600 dpi with a 96 dpi
  // screen gives 4800*96/600=768, then 576.
  if (m_bWysiwygPrinting) {
    HDC screen = ::GetDC(nullptr);
    int sx = screen ? ::GetDeviceCaps(screen, LOGPIXELSX) : 96, sy = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ::ReleaseDC(nullptr, screen);
    int px = std::max(pDC->GetDeviceCaps(LOGPIXELSX), 1), py = std::max(pDC->GetDeviceCaps(LOGPIXELSY), 1);
    m_LogicalPageSize.cx = m_PaperSize.cx * sx / px * 3 / 4;
    m_LogicalPageSize.cy = m_PaperSize.cy * sy / py * 3 / 4;
  } else {
    // Otherwise the logical page is exactly as wide as the whole grid plus the side margins, and
    // its height keeps the paper's aspect. Example: width 1000 on 4800x6400 paper gives a height
    // of 1333.
    m_LogicalPageSize.cx = static_cast<LONG>(std::min<long>(GetTotalWidth() + sideMargins, INT_MAX / 2));
    m_LogicalPageSize.cy = ::MulDiv(m_LogicalPageSize.cx, m_PaperSize.cy, m_PaperSize.cx);
  }
  m_LogicalPageSize.cx = std::max<LONG>(m_LogicalPageSize.cx, 1);
  m_LogicalPageSize.cy = std::max<LONG>(m_LogicalPageSize.cy, 1);
  // The height left for body rows after the header, the footer, two gaps and the fixed rows, all
  // of which repeat on every page.
  m_nPageHeight = m_LogicalPageSize.cy - (m_nHeaderHeight + m_nFooterHeight + 2 * m_nGap) * m_CharSize.cy -
                  GetFixedRowHeight();
  int rowPages = 1;
  long total = 0;
  // Counts row pages with the same overflow rule that PageStart uses, so the page count and the
  // page starts agree.
  for (int r = m_nFixedRows; r < m_nRows; ++r) {
    total += GetRowHeight(r);
    if (total > m_nPageHeight) {
      ++rowPages;
      total = GetRowHeight(r);
    }
  }
  m_nPageWidth = m_LogicalPageSize.cx - GetFixedColumnWidth() - sideMargins;
  m_nPageMultiplier = 1;
  // Columns are split over several pages only in WYSIWYG mode; otherwise every column fits the
  // page width and the multiplier stays 1.
  if (m_bWysiwygPrinting) {
    total = 0;
    for (int c = m_nFixedCols; c < m_nCols; ++c) {
      total += GetColumnWidth(c);
      if (total > m_nPageWidth) {
        ++m_nPageMultiplier;
        total = GetColumnWidth(c);
      }
    }
  }
  // Each row page is printed once for each column page, so pages = row pages × column pages.
  m_nNumPages = rowPages * m_nPageMultiplier;
  pInfo->SetMaxPage(static_cast<UINT>(m_nNumPages));
  pInfo->m_nCurPage = 1;
  pDC->SelectObject(oldFont);
}

void CGridCtrl::SetPrintOrigin(CDC* pDC, int x, int y) {
  m_PrintOrigin = CPoint(x, y);
  // The window origin is negated so that logical (x, y) becomes the new (0, 0), letting each part
  // draw from its own origin.
  pDC->SetWindowOrg(-x, -y);
}

void CGridCtrl::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
  if (!pDC || !pInfo) return;
  CFont* oldFont = pDC->SelectObject(&m_PrinterFont);
  // Anisotropic mapping stretches the logical page onto the paper pixels independently in x and y.
  pDC->SetMapMode(MM_ANISOTROPIC);
  pDC->SetWindowExt(m_LogicalPageSize.cx, m_LogicalPageSize.cy);
  pDC->SetViewportExt(m_PaperSize.cx, m_PaperSize.cy);
  int left = m_nLeftMargin * m_CharSize.cx;
  int sideMargins = (m_nLeftMargin + m_nRightMargin) * m_CharSize.cx;
  SetPrintOrigin(pDC, left, 0);
  pInfo->m_rectDraw = CRect(0, 0, m_LogicalPageSize.cx - sideMargins, m_nHeaderHeight * m_CharSize.cy);
  PrintHeader(pDC, pInfo);
  // The body starts below the header, one gap and the fixed rows.
  int top = (m_nHeaderHeight + m_nGap) * m_CharSize.cy + GetFixedRowHeight();
  SetPrintOrigin(pDC, left, top);

  int page = static_cast<int>(pInfo->m_nCurPage), m = std::max(m_nPageMultiplier, 1);
  // Column pages vary fastest. Example: with m=3, page 5 gives row page 2 and column page 2, and
  // page 6 gives row page 2 and column page 3.
  int rowPage = page % m == 0 ? page / m : page / m + 1;
  int colPage = page % m == 0 ? m : page % m;
  m_nCurrPrintRow = PageStart(rowPage, true, m_nPageHeight);
  m_nPrintColumn = PageStart(colPage, false, m_nPageWidth);

  // PrintRowHeadings starts at a negative x, so the fixed columns land just left of the body
  // origin.
  PrintRowHeadings(pDC, pInfo);
  SetPrintOrigin(pDC, left, top - GetFixedRowHeight());
  int savedWidth = m_nPageWidth;
  // Widening the page by the fixed column width lets the heading rows hold the fixed columns as
  // well as the body columns. Both values are restored afterwards.
  m_nPageWidth += GetFixedColumnWidth();
  int savedColumn = m_nPrintColumn;
  // On the first column page, headings run from column 0 in one pass, which already includes the
  // fixed columns.
  if (colPage == 1) m_nPrintColumn = 0;
  PrintColumnHeadings(pDC, pInfo);
  m_nPrintColumn = savedColumn;
  m_nPageWidth = savedWidth;

  SetPrintOrigin(pDC, left + GetFixedColumnWidth(), top);
  CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
  CPen* oldPen = pDC->SelectObject(&pen);
  long y = 0;
  for (int r = m_nCurrPrintRow; r < m_nRows; ++r) {
    int h = GetRowHeight(r);
    // The first row and the first column of a page are always printed, even when larger than the
    // page, so each page shows at least one of each.
    if (y + h > m_nPageHeight && r > m_nCurrPrintRow) break;
    long x = 0;
    for (int c = m_nPrintColumn; c < m_nCols; ++c) {
      int w = GetColumnWidth(c);
      if (x + w > m_nPageWidth && c > m_nPrintColumn) break;
      if (w > 0 && h > 0) {
        CRect rect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + w), static_cast<int>(y + h));
        if (CGridCellBase* cell = GetCell(r, c)) cell->PrintCell(pDC, r, c, rect);
        if (m_nGridLines == GVL_HORZ || m_nGridLines == GVL_BOTH) {
          pDC->MoveTo(rect.left, rect.bottom);
          pDC->LineTo(rect.right, rect.bottom);
          // Only row 0 gets a top line, which happens when there are no fixed rows above the body.
          if (r == 0) {
            pDC->MoveTo(rect.left, rect.top);
            pDC->LineTo(rect.right, rect.top);
          }
        }
        if (m_nGridLines == GVL_VERT || m_nGridLines == GVL_BOTH) {
          pDC->MoveTo(rect.right, rect.top);
          pDC->LineTo(rect.right, rect.bottom);
          if (c == 0) {
            pDC->MoveTo(rect.left, rect.top);
            pDC->LineTo(rect.left, rect.bottom);
          }
        }
      }
      x += w;
    }
    y += h;
  }
  pDC->SelectObject(oldPen);

  pInfo->m_rectDraw = CRect(0, 0, m_LogicalPageSize.cx - sideMargins, m_nFooterHeight * m_CharSize.cy);
  // The footer sits on the last footer-height rows of the logical page.
  SetPrintOrigin(pDC, left, m_LogicalPageSize.cy - m_nFooterHeight * m_CharSize.cy);
  PrintFooter(pDC, pInfo);
  SetPrintOrigin(pDC, 0, 0);
  pDC->SelectObject(oldFont);
}

// Releases the printer font; OnBeginPrinting also deletes it before creating it again.
void CGridCtrl::OnEndPrinting(CDC*, CPrintInfo*) { m_PrinterFont.DeleteObject(); }

// Places cells left to right, continuing from rect.right, and stops at the first cell that would
// pass m_nPageWidth. Zero-width columns are skipped. bFirst lets a row draw its left border once
// across both calls made by PrintColumnHeadings.
void CGridCtrl::PrintHeadingRowCells(int nFirstCol, int nEndCol, int nRow, CRect& rect, CDC* pDC, BOOL& bFirst) {
  for (int c = nFirstCol; c <= nEndCol && c < m_nCols; ++c) {
    int w = GetColumnWidth(c);
    rect.left = rect.right;
    rect.right = rect.left + w;
    if (rect.right > m_nPageWidth) break;
    if (w == 0) continue;
    if (CGridCellBase* cell = GetCell(nRow, c)) cell->PrintCell(pDC, nRow, c, rect);
    if (m_nGridLines == GVL_HORZ || m_nGridLines == GVL_BOTH) {
      pDC->MoveTo(rect.left, rect.bottom);
      pDC->LineTo(rect.right, rect.bottom);
    }
    if (m_nGridLines == GVL_VERT || m_nGridLines == GVL_BOTH) {
      pDC->MoveTo(rect.right, rect.top);
      pDC->LineTo(rect.right, rect.bottom);
      if (bFirst) {
        pDC->MoveTo(rect.left, rect.top);
        pDC->LineTo(rect.left, rect.bottom);
        bFirst = FALSE;
      }
    }
  }
}

void CGridCtrl::PrintColumnHeadings(CDC* pDC, CPrintInfo*) {
  CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
  CPen* oldPen = pDC->SelectObject(&pen);
  int y = 0;
  for (int r = 0; r < m_nFixedRows; ++r) {
    int h = GetRowHeight(r);
    CRect rect(0, y, 0, y + h);
    BOOL first = TRUE;
    // Fixed columns are drawn first only when the page does not start inside them; otherwise the
    // second call covers them.
    if (m_nPrintColumn >= m_nFixedCols) PrintHeadingRowCells(0, m_nFixedCols - 1, r, rect, pDC, first);
    PrintHeadingRowCells(m_nPrintColumn, m_nCols - 1, r, rect, pDC, first);
    y += h;
  }
  pDC->SelectObject(oldPen);
}

void CGridCtrl::PrintRowHeadings(CDC* pDC, CPrintInfo*) {
  CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
  CPen* oldPen = pDC->SelectObject(&pen);
  // Starting at minus the fixed width makes the last heading column end at the body origin.
  int x = -GetFixedColumnWidth();
  for (int c = 0; c < m_nFixedCols; ++c) {
    int w = GetColumnWidth(c);
    long y = 0;
    for (int r = m_nCurrPrintRow; r < m_nRows; ++r) {
      int h = GetRowHeight(r);
      // Uses the same break rule as the body in OnPrint, so heading rows line up with body rows.
      if (y + h > m_nPageHeight && r > m_nCurrPrintRow) break;
      CRect rect(x, static_cast<int>(y), x + w, static_cast<int>(y + h));
      if (w > 0 && h > 0) {
        if (CGridCellBase* cell = GetCell(r, c)) cell->PrintCell(pDC, r, c, rect);
        if (m_nGridLines != GVL_NONE) {
          pDC->MoveTo(rect.left, rect.bottom);
          pDC->LineTo(rect.right, rect.bottom);
          pDC->MoveTo(rect.right, rect.top);
          pDC->LineTo(rect.right, rect.bottom);
        }
      }
      y += h;
    }
    x += w;
  }
  pDC->SelectObject(oldPen);
}

void CGridCtrl::PrintHeader(CDC* pDC, CPrintInfo* pInfo) {
  CFont bold;
  MakeBold(m_PrinterFont, bold);
  CFont* oldFont = pDC->SelectObject(&bold);
  int oldMode = pDC->SetBkMode(TRANSPARENT);
  // The header shows the nearest window title, which can differ from the document name used in
  // Print.
  const CString title = NearestWindowTitle(m_hWnd);
  CRect rect = pInfo->m_rectDraw;
  pDC->DrawText(title, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  CPen* oldPen = static_cast<CPen*>(pDC->SelectStockObject(BLACK_PEN));
  pDC->MoveTo(rect.left, rect.bottom);
  pDC->LineTo(rect.right, rect.bottom);
  pDC->SelectObject(oldPen);
  pDC->SetBkMode(oldMode);
  pDC->SelectObject(oldFont);
}

void CGridCtrl::PrintFooter(CDC* pDC, CPrintInfo* pInfo) {
  CFont bold;
  MakeBold(m_PrinterFont, bold);
  CFont* oldFont = pDC->SelectObject(&bold);
  int oldMode = pDC->SetBkMode(TRANSPARENT);
  COLORREF oldColor = pDC->SetTextColor(RGB(0, 0, 0));
  CRect rect = pInfo->m_rectDraw;
  CString page;
  page.Format("Page %d of %d", static_cast<int>(pInfo->m_nCurPage), static_cast<int>(pInfo->GetMaxPage()));
  pDC->DrawText(page, &rect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  char date[128] = "";
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills the caller's struct, and %c gives the locale's date and time representation.
  localtime_r(&now, &local);
  std::strftime(date, sizeof(date), "%c", &local);
  pDC->DrawText(date, -1, &rect, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  CPen* oldPen = static_cast<CPen*>(pDC->SelectStockObject(BLACK_PEN));
  pDC->MoveTo(rect.left, rect.top);
  pDC->LineTo(rect.right, rect.top);
  pDC->SelectObject(oldPen);
  pDC->SetTextColor(oldColor);
  pDC->SetBkMode(oldMode);
  pDC->SelectObject(oldFont);
}
