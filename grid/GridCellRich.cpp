// The rich-text cell and its child control.
#include "grid/GridCellRich.h"

#include <algorithm>
#include <cstring>

#include "grid/GridCtrl.h"

IMPLEMENT_DYNAMIC(COrvanRichEditCtrl, CRichEditCtrl)
IMPLEMENT_DYNCREATE(COrvanGridCellRich, CGridCell)

BEGIN_MESSAGE_MAP(COrvanRichEditCtrl, CRichEditCtrl)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

void COrvanRichEditCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  // The base handler is not called, so the rich control itself does not act on the press; the grid
  // gets it instead.
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_LBUTTONDOWN, nFlags, MAKELPARAM(point.x, point.y));
}

void COrvanRichEditCtrl::OnLButtonDblClk(UINT nFlags, CPoint point) {
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_LBUTTONDBLCLK, nFlags, MAKELPARAM(point.x, point.y));
}

namespace {

// What the stream callback hands out: the front of the document, as many bytes as asked each time.
struct StreamSource {
  CString rest;
};

// Copies at most cb bytes from the front of rest and drops them, so successive calls walk the
// document. A 5000-byte document read in 4096-byte requests gives 4096, then 904, then 0, and the
// zero count ends the stream. Returning 0 reports no error.
DWORD StreamCallback(DWORD_PTR dwCookie, LPBYTE pbBuff, LONG cb, LONG* pcb) {
  auto* source = reinterpret_cast<StreamSource*>(dwCookie);
  const int n = std::min(static_cast<int>(cb), source->rest.GetLength());
  if (n > 0) memcpy(pbBuff, source->rest.GetString(), static_cast<size_t>(n));
  source->rest = source->rest.Mid(n);
  *pcb = n;
  return 0;
}

}  // namespace

// The rich-edit library must be loaded before any rich-edit window is created, so each cell does
// it on construction.
COrvanGridCellRich::COrvanGridCellRich() { AfxInitRichEdit2(); }

// The open editor is made silent before it is destroyed, so it closes without sending
// GVN_ENDLABELEDIT for this cell; the rich child window is destroyed after it.
COrvanGridCellRich::~COrvanGridCellRich() {
  if (m_pEditWnd) {
    auto* edit = static_cast<CInPlaceEdit*>(m_pEditWnd);
    edit->m_bSilent = TRUE;
    edit->DestroyWindow();
    m_pEditWnd = nullptr;
  }
  DestroyRichControl();
}

// Works with or without a window, and the flag is cleared either way.
void COrvanGridCellRich::DestroyRichControl() {
  if (m_RichEdit.GetSafeHwnd()) m_RichEdit.DestroyWindow();
  m_bCreated = FALSE;
}

// Draws the plain cell, then lays a fresh read-only rich control over it as a child of the grid,
// inset 2 pixels at the top and left. Returns FALSE when there is no grid or creation fails, and
// the base result otherwise.
BOOL COrvanGridCellRich::Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd) {
  const BOOL result = CGridCell::Draw(pDC, nRow, nCol, rect, bEraseBkgnd);
  rect.left += 2;
  rect.top += 2;
  // Edit requests find the cell editing and open no editor.
  m_bEditing = TRUE;
  // An MFC window object holds only one window, so the control left by the previous paint is
  // destroyed before Create.
  if (m_RichEdit.GetSafeHwnd()) m_RichEdit.DestroyWindow();
  CGridCtrl* grid = GetGrid();
  if (!grid || !m_RichEdit.Create(WS_CHILD | WS_VISIBLE | ES_RIGHT, rect, grid, static_cast<UINT>(-1))) {
    m_bCreated = FALSE;
    return FALSE;
  }
  m_bCreated = TRUE;
  // The font comes from the grid rather than the cell; read-only keeps typing out of the display
  // control.
  m_RichEdit.SetFont(grid->GetFont());
  m_RichEdit.SetReadOnly(TRUE);
  SetRichText(GetText());
  m_RichEdit.UpdateWindow();
  m_RichEdit.Invalidate(TRUE);
  return result;
}

// Replacements run in table order over the whole text, each seeing the output of those before it.
// \sub0 becomes \nosupersub, a later entry turns that into \nosupersub\fs0, and if a space
// follows, \fs0 then becomes \fs16. Reordering the table changes the results. A null text gives an
// empty string.
CString COrvanGridCellRich::ConvertMarkup(LPCTSTR text) {
  static const char* const kWords[][2] = {
      {"\\super ", "\\super \\fs20"}, {"\\sub ", "\\sub \\fs20"},     {"\\sub0", "\\nosupersub"},
      {"\\super0", "\\nosupersub"},   {"\\nosupersub", "\\nosupersub\\fs0"},
      {"\\default ", "\\f0 "},        {"\\default0", "\\f0"},         {"\\defaultfont ", "\\f0 "},
      {"\\defaultfont0", "\\f0"},     {"\\arial ", "\\f1 "},          {"\\arial0", "\\f0"},
      {"\\symbol ", "\\f2 "},         {"\\symbol0", "\\f0"},          {"\\times ", "\\f3 "},
      {"\\times0", "\\f0"},           {"\\greek ", "\\f2 "},          {"\\greek0", "\\f0"},
      {"\\fs0 ", "\\fs16 "},          {"\\defaultsize ", "\\fs16 "},  {"\\cfdefault", "\\cf1"},
      {"\\cfblack", "\\cf3"},         {"\\cfwhite", "\\cf4"},         {"\\cfred", "\\cf5"},
      {"\\cfgreen", "\\cf6"},         {"\\cfblue", "\\cf7"}};
  CString t = text ? text : "";
  for (const auto& w : kWords) t.Replace(w[0], w[1]);
  return t;
}

// Font 0 is the grid font's face, or Tahoma when there is none; fonts 1 to 3 are Arial, Symbol and
// Times New Roman. Colour 1 is the cell's text colour, 2 its background, and 3 to 7 are black,
// white, red, green and blue, the entries ConvertMarkup's \cf words point at.
CString COrvanGridCellRich::BuildDocument(LPCTSTR text) const {
  const CString t = ConvertMarkup(text);
  CString face;
  if (CGridCtrl* grid = GetGrid())
    if (CFont* font = grid->GetFont()) {
      LOGFONT lf{};
      if (font->GetLogFont(&lf)) face = lf.lfFaceName;
    }
  if (face.IsEmpty()) face = "Tahoma";
  const COLORREF fore = GetTextColour();
  COLORREF back = GetBackColour();
  // A COLORREF above 0xFFFFFF is not a plain RGB value (CLR_DEFAULT is one), so such a background
  // becomes white.
  if (back >= 0x1000000) back = RGB(255, 255, 255);
  const DWORD format = GetFormat();
  const char* align = "\\ql";
  if (format & DT_CENTER) align = "\\qc";
  // DT_RIGHT is tested last, so it wins when DT_CENTER is also set; DT_LEFT is zero and leaves
  // \ql.
  if (format & DT_RIGHT) align = "\\qr";
  CString colours;
  colours.Format("%d\\green%d\\blue%d;\\red%d\\green%d\\blue%d", GetRValue(fore), GetGValue(fore), GetBValue(fore),
                 GetRValue(back), GetGValue(back), GetBValue(back));
  CString doc = "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}";
  doc += face;
  doc += ";}{\\f1\\fswiss\\fcharset0\\fprq2{\\*\\panose 020b0604020202020204}Arial;}{\\f2\\froman\\fcharset2\\fprq2{\\*"
         "\\panose 05050102010706020507}Symbol;}{\\f3\\fswiss\\fcharset0\\fprq2{\\*\\panose 020b0604020202020204}Times "
         "New Roman;}}{\\colortbl;\\red";
  doc += colours;
  doc += ";\\red0\\green0\\blue0;\\red255\\green255\\blue255;\\red255\\green0\\blue0;\\red0\\green255\\blue0;\\red0"
         "\\green0\\blue255;}\\deflang1033\\pard\\tx360\\tx720\\tx1080\\tx1440\\tx1800\\tx2160\\tx2520\\tx2880\\tx3240"
         "\\tx3600\\tx3960\\tx4320\\tx4680\\tx5040\\tx5400\\tx5760\\tx6120\\tx6480\\plain\\f0\\fs16\\cf1\\cb2";
  doc += align;
  doc += " ";
  doc += t;
  doc += "\\par }";
  return doc;
}

void COrvanGridCellRich::SetRichText(LPCTSTR text) {
  // The document is stored before the window check, so GetLastDocument reflects the text even when
  // no control exists.
  m_strLastDocument = BuildDocument(text);
  COLORREF back = GetBackColour();
  if (back >= 0x1000000) back = RGB(255, 255, 255);
  if (!m_RichEdit.GetSafeHwnd()) return;
  m_RichEdit.SetWindowText("");
  // The callback consumes a copy and leaves m_strLastDocument whole; because the text was cleared
  // first, the selection stream-in inserts into an empty control.
  StreamSource source{m_strLastDocument};
  EDITSTREAM es{};
  es.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
  es.pfnCallback = StreamCallback;
  m_RichEdit.StreamIn(SF_RTF | SFF_SELECTION, es);
  m_RichEdit.SetBackgroundColor(FALSE, back);
}
