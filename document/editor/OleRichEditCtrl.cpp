// The rich-edit control of the calculation document: creation, keys, streaming, formats, heading styles,
// zoom and tables in the control (the OLE callback and find and replace have files of their own).
#include "document/editor/OleRichEditCtrl.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "document/editor/detail/ComRelease.h"
#include "env/Folders.h"
#include "platform/mfc/AfxOle.h"
#include "platform/mfc/CException.h"
#include "platform/ui/richeditctrl/tom.h"
#include "platform/win/codepage.h"
#include "platform/win/winplat_files.h"

IMPLEMENT_DYNAMIC(COleRichEditCtrl, CRichEditCtrl)

BEGIN_MESSAGE_MAP(COleRichEditCtrl, CRichEditCtrl)
  ON_WM_CREATE()
  ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

namespace {

using rtfengine::Releaser;

// Line width handed to SetTargetDevice in ResetToTemplate, so text wraps at this width rather than
// at the window's edge.
constexpr LONG kTemplateLineWidth = 9086;      // twips
// Code page 1252 is the Windows Western code page. ReplaceSel declares its text in it.
constexpr UINT kSystemCodePage = 1252;
constexpr LPCTSTR kTemplateFile = "\\Vorlagen\\Freie Textvorlage.rtf";

// Carries a failed copy out of the stream callback, because an exception cannot pass back through
// the control; StreamOutRtf checks the flag afterwards.
struct StreamOutState {
  CRtfChunkBuffer* buffer;
  bool failed = false;
};

// The written count is set to zero before the copy, so a failed chunk reports nothing written. A
// nonzero return makes the control stop streaming.
DWORD StreamOutChunk(DWORD_PTR cookie, LPBYTE data, LONG size, LONG* written) {
  auto* state = reinterpret_cast<StreamOutState*>(cookie);
  *written = 0;
  try {
    state->buffer->AppendCopy(data, size);
  } catch (CException* e) {
    e->Delete();
    state->failed = true;
    return 1;
  }
  *written = size;
  return 0;
}

DWORD StreamInChunk(DWORD_PTR cookie, LPBYTE data, LONG size, LONG* read) {
  auto* buffer = reinterpret_cast<CRtfChunkBuffer*>(cookie);
  // Only block 0 is served, starting at its read position. For example, a 100-byte block read up
  // to 60, with a request of 4096, hands out 40 bytes. Once nothing is left, 0 bytes are reported,
  // which ends the stream.
  const int left = buffer->GetBlockSize(0) - buffer->GetReadPos(0);
  const int n = size < left ? static_cast<int>(size) : left;
  if (n > 0) std::memcpy(data, buffer->ReadAt(0, n), static_cast<size_t>(n));
  *read = n > 0 ? n : 0;
  return 0;
}

// The empty-document template as one block with its terminating zero; FALSE when it cannot be read.
BOOL ReadTemplate(CRtfChunkBuffer& buffer) {
  buffer.Clear();
  std::string bytes;
  // A missing file, or one at or above the stream limit, gives FALSE and leaves the buffer empty.
  if (!winplat::ReadWholeFile(GetDataFolder() + kTemplateFile, winplat::FileKind::kTemplate, bytes) ||
      bytes.size() >= ui::kRichEditStreamLimit)
    return FALSE;
  // One byte more than the file, for the terminating zero.
  char* block = buffer.AppendNew(static_cast<int>(bytes.size()) + 1);
  std::memcpy(block, bytes.data(), bytes.size());
  return TRUE;
}

}  // namespace
// ---- Numberings ----

namespace richformat {

// Indices 1, 2 and 3 give centre, right and justify. Any other value gives left. MirrorOfAlignment
// is the inverse and gives -1 for an alignment outside these four.
WORD AlignmentOfMirror(int mirror) {
  switch (mirror) {
    case 1: return PFA_CENTER;
    case 2: return PFA_RIGHT;
    case 3: return PFA_JUSTIFY;
    default: return PFA_LEFT;
  }
}

int MirrorOfAlignment(WORD alignment) {
  switch (alignment) {
    case PFA_LEFT: return 0;
    case PFA_CENTER: return 1;
    case PFA_RIGHT: return 2;
    case PFA_JUSTIFY: return 3;
    default: return -1;
  }
}

// Styles -1 to -10 become indices 0 to 9 (for example, -3 gives 2). Any other style gives -1.
int StyleIndexOfParaStyle(SHORT style) { return style <= -1 && style >= -10 ? -style - 1 : -1; }

// Inverse of SetLineSpacing's rule * 10 + 20: 20 gives 0 (and so does 0), 30 gives 1, and 40 gives
// 2. Any other spacing gives 255.
int LineSpacingIndexOf(LONG twips) {
  switch (twips) {
    case 0:
    case 20: return 0;
    case 30: return 1;
    case 40: return 2;
    default: return 255;
  }
}

}  // namespace richformat
// ---- Creation and keys ----

COleRichEditCtrl::~COleRichEditCtrl() {
  // The window is destroyed first, so the control is done with the callback before this object's
  // own reference is dropped.
  if (m_hWnd) DestroyWindow();
  if (m_pIRichEditOleCallback) m_pIRichEditOleCallback->Release();
}

BOOL COleRichEditCtrl::PreCreateWindow(CREATESTRUCT& cs) {
  cs.lpszClass = MSFTEDIT_CLASS;
  return CRichEditCtrl::PreCreateWindow(cs);
}

void COleRichEditCtrl::PreSubclassWindow() {
  CRichEditCtrl::PreSubclassWindow();
  // A subclassed control gets its callback here. OnCreate tries again only when the control did
  // not accept it.
  RegisterOleCallback();
}

void COleRichEditCtrl::RegisterOleCallback() {
  // The callback object is made once and reused for every registration. m_bCallbackSet records
  // whether the control took it.
  if (!m_pIRichEditOleCallback) {
    m_pIRichEditOleCallback = new IExRichEditOleCallback;
    m_pIRichEditOleCallback->AddRef();  // this object's own reference, released by the destructor
  }
  m_bCallbackSet = SetOLECallback(m_pIRichEditOleCallback);
}

int COleRichEditCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CRichEditCtrl::OnCreate(lpCreateStruct) == -1) return -1;
  if (!m_bCallbackSet) {
    try {
      RegisterOleCallback();
    } catch (COleException* e) {
      e->Delete();
      return -1;
    }
  }
  return 0;
}

BOOL COleRichEditCtrl::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
  const BOOL result = CRichEditCtrl::OnMouseWheel(nFlags, zDelta, pt);
  // With Ctrl held, the wheel is also passed to the parent after the control has handled it. The
  // wParam is rebuilt from the flags and delta, and no cursor position is sent.
  if (nFlags & MK_CONTROL) {
    if (CWnd* parent = GetParent())
      parent->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(nFlags, static_cast<WORD>(zDelta)), 0);
  }
  return result;
}

BOOL COleRichEditCtrl::PreTranslateMessage(MSG* pMsg) {
  // Keys are intercepted only when they are meant for this control and it is editable.
  if (pMsg->hwnd == m_hWnd && !(GetStyle() & ES_READONLY)) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB) {
      // Tab is typed into the text, with undo, instead of moving the focus.
      CRichEditCtrl::ReplaceSel("\t", TRUE);
      return TRUE;
    }
    if (pMsg->message == WM_CHAR) {
      DWORD effect = 0;
      switch (pMsg->wParam) {
        case 6: effect = CFE_BOLD; break;        // Ctrl+F
        case 11: effect = CFE_ITALIC; break;     // Ctrl+K
        case 21: effect = CFE_UNDERLINE; break;  // Ctrl+U
        default: break;
      }
      // The key is consumed and the parent is told of the new format, just as if the selection had
      // changed.
      if (effect) {
        FlipEffect(effect);
        SetFocus();
        NotifySelectionFormat();
        return TRUE;
      }
    }
  }
  return CRichEditCtrl::PreTranslateMessage(pMsg);
}

void COleRichEditCtrl::FlipEffect(DWORD effect) {
  CHARFORMAT2 cf{};
  GetSelectionCharFormat(cf);
  // Toggles the effect: a selection reporting the effect bit loses it, and otherwise it gets it.
  SetCharEffects(effect, (cf.dwEffects & effect) ? 0 : effect, FALSE);
}

void COleRichEditCtrl::NotifySelectionFormat() {
  CWnd* parent = GetParent();
  // A notification is sent only when the parent exists and the event mask asks for selection
  // changes, matching what the control itself would send.
  if (parent == nullptr || (GetEventMask() & ENM_SELCHANGE) == 0) return;
  SELCHANGE change{};
  change.nmhdr.hwndFrom = m_hWnd;
  change.nmhdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  change.nmhdr.code = EN_SELCHANGE;
  CRichEditCtrl::GetSel(change.chrg);
  change.seltyp = GetSelectionType();
  parent->SendMessage(WM_NOTIFY, change.nmhdr.idFrom, reinterpret_cast<LPARAM>(&change));
}

// ---- Text and streaming ----

void COleRichEditCtrl::ResetToTemplate() {
  // Lifts the control's default text limit.
  LimitText(INT_MAX);
  if (CDC* dc = GetDC()) {
    SetTargetDevice(dc->GetSafeHdc(), kTemplateLineWidth);
    ReleaseDC(dc);
  }
  SetEventMask(ENM_SELCHANGE | ENM_CHANGE | ENM_KEYEVENTS);
  CRect rect;
  GetRect(&rect);
  // Inner margins of the formatting rectangle: 20 on the left and 5 at the top.
  rect.left = 20;
  rect.top = 5;
  SetRect(&rect);

  CRtfChunkBuffer buffer;
  if (ReadTemplate(buffer)) {
    SetSel(0, -1);
    StreamInRtf(buffer, FALSE);  // one block: never back here
  } else {
    // Without a template the text is emptied, and OnTextInserted still runs.
    SetWindowText("");
    OnTextInserted();
  }
  SetSel(0, 0);

  CHARFORMAT2 cf{};
  cf.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_SUPERSCRIPT | CFM_FACE | CFM_SIZE;
  cf.dwEffects = 0;
  std::strcpy(cf.szFaceName, "Arial");
  // 200 twips is 10 points. The masked effects are all cleared because dwEffects is zero.
  cf.yHeight = 200;
  SetDefaultCharFormat(cf);
  // Heading 1 at the caret, which by SetHeadingStyle removes bold from that paragraph.
  SetHeadingStyle(1);
}

void COleRichEditCtrl::StreamOutRtf(CRtfChunkBuffer& buffer, BOOL bSelectionOnly) {
  buffer.Clear();
  StreamOutState state{&buffer};
  EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&state), 0, &StreamOutChunk};
  StreamOut(SF_RTF | (bSelectionOnly ? SFF_SELECTION : 0), es);
  if (state.failed) {
    // On a failed copy the partial text is dropped and a memory exception goes to the caller.
    buffer.Clear();
    AfxThrowMemoryException();
  }
  // Callers read the block as text: it ends with a zero byte, which the control writes last.
  const int count = buffer.GetBlockCount();
  // Adds a zero byte when the last block does not end in one, so that after the join GetBlock(0)
  // reads as one string in ReplaceCellWidths and RebuildTableRows.
  if (count == 0 || buffer.GetBlockSize(count - 1) == 0 ||
      buffer.GetBlock(count - 1)[buffer.GetBlockSize(count - 1) - 1] != '\0')
    buffer.AppendCopy("", 1);
  buffer.Join();
}

void COleRichEditCtrl::StreamInRtf(CRtfChunkBuffer& buffer, BOOL bSelectionOnly) {
  // StreamInChunk reads only block 0, so any other block count resets the control to the template
  // instead.
  if (buffer.GetBlockCount() != 1) {
    ResetToTemplate();
    return;
  }
  CHARRANGE before{0, 0};
  CRichEditCtrl::GetSel(before);
  // Reading restarts at the beginning of the block, even when the buffer was read before.
  buffer.SetReadPos(0, 0);
  EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&buffer), 0, &StreamInChunk};
  StreamIn(SF_RTF | (bSelectionOnly ? SFF_SELECTION : 0), es);
  if (!bSelectionOnly) {
    // After a whole-document load the caret goes to the start before OnTextInserted runs.
    CRichEditCtrl::SetSel(0, 0);
    OnTextInserted();
    return;
  }
  // The work after insertion searches forward from the caret: it starts where the new text starts. When
  // it changes nothing, the caret goes back behind the new text.
  CHARRANGE after{0, 0};
  CRichEditCtrl::GetSel(after);
  const long length = GetTextLength();
  CRichEditCtrl::SetSel(before.cpMin, before.cpMin);
  OnTextInserted();
  CHARRANGE now{0, 0};
  CRichEditCtrl::GetSel(now);
  if (now.cpMin == before.cpMin && now.cpMax == before.cpMin && GetTextLength() == length)
    CRichEditCtrl::SetSel(after);
}

BOOL COleRichEditCtrl::StreamInResource(LPCTSTR lpszName, LPCTSTR lpszType) {
  HINSTANCE module = AfxGetResourceHandle();
  HRSRC found = FindResource(module, lpszName, lpszType);
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  // A resource that cannot be found, loaded or locked gives FALSE, and the text is left as it was.
  if (!bytes) return FALSE;
  CRtfChunkBuffer buffer;
  buffer.AppendCopy(bytes, static_cast<int>(SizeofResource(module, found)));
  StreamInRtf(buffer, FALSE);
  return TRUE;
}

BOOL COleRichEditCtrl::GetSel(long& nStart, long& nEnd) const {
  CRichEditCtrl::GetSel(nStart, nEnd);
  // TRUE only when the selection is not empty.
  return nStart != nEnd;
}

void COleRichEditCtrl::SetSel(long nStart, long nEnd) { CRichEditCtrl::SetSel(nStart, nEnd); }

void COleRichEditCtrl::ReplaceSel(LPCTSTR lpszText) {
  long start = 0, end = 0;
  CRichEditCtrl::GetSel(start, end);
  if (start == end) CRichEditCtrl::SetSel(start, start);  // the caret takes its format from the text
  // ST_KEEPUNDO lets the insertion be undone. A null text inserts nothing.
  SETTEXTEX st{ST_SELECTION | ST_KEEPUNDO, kSystemCodePage};
  SendMessage(EM_SETTEXTEX, reinterpret_cast<WPARAM>(&st), reinterpret_cast<LPARAM>(lpszText ? lpszText : ""));
}

void COleRichEditCtrl::GetTextFormatAt(long pos, CHARFORMAT2& cf) {
  long start = 0, end = 0;
  CRichEditCtrl::GetSel(start, end);
  CHARFORMAT2 caret{};
  caret.cbSize = sizeof caret;
  // With a collapsed caret, its pending format (for example bold switched on before typing) would
  // be lost by moving the caret, so it is saved here and restored at the end.
  if (start == end) caret.dwMask = GetSelectionCharFormat(caret);
  CRichEditCtrl::SetSel(pos, pos);
  cf = CHARFORMAT2{};
  cf.cbSize = sizeof cf;
  cf.dwMask = GetSelectionCharFormat(cf);
  CRichEditCtrl::SetSel(start, end);
  if (start == end) SetSelectionCharFormat(caret);
}

// ---- Formats ----

DWORD COleRichEditCtrl::GetCharFormat(CHARFORMAT2& cf, BOOL bDefault) {
  cf = CHARFORMAT2{};
  const DWORD mask = bDefault ? GetDefaultCharFormat(cf) : GetSelectionCharFormat(cf);
  cf.dwMask = mask;
  // Only what is uniform keeps its value.
  cf.dwEffects &= mask | CFE_AUTOCOLOR | CFE_AUTOBACKCOLOR;
  if (!(mask & CFM_SUBSCRIPT)) cf.dwEffects &= ~static_cast<DWORD>(CFE_SUBSCRIPT | CFE_SUPERSCRIPT);
  if (!(mask & CFM_COLOR)) {
    cf.crTextColor = 0;
    cf.dwEffects &= ~static_cast<DWORD>(CFE_AUTOCOLOR);
  }
  if (!(mask & CFM_BACKCOLOR)) {
    cf.crBackColor = 0;
    cf.dwEffects &= ~static_cast<DWORD>(CFE_AUTOBACKCOLOR);
  }
  if (!(mask & CFM_FACE)) cf.szFaceName[0] = '\0';
  if (!(mask & CFM_SIZE)) cf.yHeight = 0;
  // Every format getter and setter here ends by focusing the control.
  SetFocus();
  return mask;
}

DWORD COleRichEditCtrl::GetParaFormat(PARAFORMAT2& pf) {
  pf = PARAFORMAT2{};
  const DWORD mask = CRichEditCtrl::GetParaFormat(pf);
  pf.dwMask = mask;
  // As with characters, each field whose mask bit is off, being mixed across paragraphs, is
  // zeroed.
  if (!(mask & PFM_ALIGNMENT)) pf.wAlignment = 0;
  if (!(mask & PFM_TABSTOPS)) {
    pf.cTabCount = 0;
    std::memset(pf.rgxTabs, 0, sizeof pf.rgxTabs);
  }
  if (!(mask & PFM_NUMBERING)) pf.wNumbering = 0;
  if (!(mask & PFM_NUMBERINGSTYLE)) pf.wNumberingStyle = 0;
  if (!(mask & PFM_NUMBERINGTAB)) pf.wNumberingTab = 0;
  if (!(mask & PFM_STARTINDENT)) pf.dxStartIndent = 0;
  if (!(mask & PFM_OFFSET)) pf.dxOffset = 0;
  if (!(mask & PFM_RIGHTINDENT)) pf.dxRightIndent = 0;
  if (!(mask & PFM_SPACEBEFORE)) pf.dySpaceBefore = 0;
  if (!(mask & PFM_SPACEAFTER)) pf.dySpaceAfter = 0;
  if (!(mask & PFM_LINESPACING)) {
    pf.bLineSpacingRule = 0;
    pf.dyLineSpacing = 0;
  }
  if (!(mask & PFM_STYLE)) pf.sStyle = 0;
  SetFocus();
  return mask;
}

void COleRichEditCtrl::SetCharFormatOf(CHARFORMAT2& cf, BOOL bDefault, BOOL bWord) {
  // bDefault overrides bWord. With bWord, a caret inside a word changes the whole word.
  if (bDefault)
    SetDefaultCharFormat(cf);
  else if (bWord)
    SetWordCharFormat(cf);
  else
    SetSelectionCharFormat(cf);
  SetFocus();
}

void COleRichEditCtrl::SetParaFormatOf(PARAFORMAT2& pf) {
  CRichEditCtrl::SetParaFormat(pf);
  SetFocus();
}

void COleRichEditCtrl::SetCharEffects(DWORD dwMask, DWORD dwEffects, BOOL bDefault) {
  CHARFORMAT2 cf{};
  cf.dwMask = dwMask;
  cf.dwEffects = dwEffects;
  SetCharFormatOf(cf, bDefault);
}

void COleRichEditCtrl::SetFontName(LPCTSTR lpszFace, BOOL bDefault) {
  CHARFORMAT2 cf{};
  cf.dwMask = CFM_FACE;
  std::strncpy(cf.szFaceName, lpszFace ? lpszFace : "", sizeof cf.szFaceName - 1);
  SetCharFormatOf(cf, bDefault);
}

void COleRichEditCtrl::SetTextColor(COLORREF color, BOOL bDefault) {
  CHARFORMAT2 cf{};
  cf.dwMask = CFM_COLOR;
  cf.crTextColor = color;
  SetCharFormatOf(cf, bDefault);
}

void COleRichEditCtrl::SetAutoTextColor(BOOL bDefault) {
  CHARFORMAT2 cf{};
  cf.dwMask = CFM_COLOR;
  cf.dwEffects = CFE_AUTOCOLOR;
  SetCharFormatOf(cf, bDefault);
}

void COleRichEditCtrl::SetBackColor(COLORREF color, BOOL bDefault) {
  CHARFORMAT2 cf{};
  cf.dwMask = CFM_BACKCOLOR;
  cf.crBackColor = color;
  SetCharFormatOf(cf, bDefault);
}

void COleRichEditCtrl::SetTextHeight(LONG twips, BOOL bDefault) {
  CHARFORMAT2 cf{};
  cf.dwMask = CFM_SIZE;
  cf.yHeight = twips;
  // The only setter that uses bWord, so a size change at the caret reaches the whole word.
  SetCharFormatOf(cf, bDefault, TRUE);
}

void COleRichEditCtrl::SetAlignment(WORD alignment) {
  PARAFORMAT2 pf{};
  pf.dwMask = PFM_ALIGNMENT;
  pf.wAlignment = alignment;
  SetParaFormatOf(pf);
}

void COleRichEditCtrl::SetIndents(LONG startIndent, LONG offset) {
  PARAFORMAT2 pf{};
  pf.dwMask = PFM_STARTINDENT | PFM_OFFSET;
  pf.dxStartIndent = startIndent;
  pf.dxOffset = offset;
  SetParaFormatOf(pf);
}

void COleRichEditCtrl::SetNumbering(WORD kind, WORD style, WORD tab) {
  PARAFORMAT2 pf{};
  pf.dwMask = PFM_NUMBERING | PFM_NUMBERINGSTYLE | PFM_NUMBERINGTAB | PFM_NUMBERINGSTART;
  pf.wNumbering = kind;
  pf.wNumberingStyle = style;
  pf.wNumberingTab = tab;
  // Numbering always restarts at 1.
  pf.wNumberingStart = 1;
  SetParaFormatOf(pf);
}

void COleRichEditCtrl::SetLineSpacing(BYTE rule) {
  PARAFORMAT2 pf{};
  pf.dwMask = PFM_LINESPACING;
  pf.bLineSpacingRule = rule;
  // Rule 0 gives 20, rule 1 gives 30 and rule 2 gives 40, the values LineSpacingIndexOf maps back.
  pf.dyLineSpacing = rule * 10 + 20;
  SetParaFormatOf(pf);
}

void COleRichEditCtrl::SetTabStops(int count, const LONG* positions) {
  PARAFORMAT2 pf{};
  pf.dwMask = PFM_TABSTOPS;
  // A negative count or no positions clears all tab stops, and counts above MAX_TAB_STOPS are cut
  // to it.
  if (count < 0 || !positions) count = 0;
  if (count > MAX_TAB_STOPS) count = MAX_TAB_STOPS;
  pf.cTabCount = static_cast<SHORT>(count);
  for (int i = 0; i < count; ++i) pf.rgxTabs[i] = positions[i];
  SetParaFormatOf(pf);
}

void COleRichEditCtrl::SetHeadingStyle(int n) {
  // Only headings 1 to 10 are set. Any other number does nothing.
  if (n < 1 || n > 10) return;
  ITextDocument* doc = GetTextDocument();
  if (!doc) return;
  Releaser<ITextDocument> releaseDoc{doc};
  CHARRANGE old{0, 0};
  CRichEditCtrl::GetSel(old);
  Releaser<ITextRange> range;
  if (doc->Range(old.cpMin, old.cpMax, &range.p) != S_OK || !range.p) return;
  Releaser<ITextPara> para;
  if (range.p->GetPara(&para.p) == S_OK && para.p) {
    para.p->SetStyle(richformat::ParaStyleOfHeading(n));
    range.p->SetPara(para.p);
  }
  // Widens the range to whole paragraphs and selects it, so the bold change covers the full
  // heading paragraphs. Heading 1 is made plain and headings 2 to 10 bold, and then the old
  // selection comes back.
  range.p->StartOf(tomParagraph, tomExtend, nullptr);
  range.p->EndOf(tomParagraph, tomExtend, nullptr);
  range.p->Select();
  SetCharEffects(CFM_BOLD, n > 1 ? CFE_BOLD : 0, FALSE);
  CRichEditCtrl::SetSel(old);
  SetFocus();
}

void COleRichEditCtrl::SetZoom(int percent) { CRichEditCtrl::SetZoom(percent, 100); }

int COleRichEditCtrl::GetZoomPercent() const {
  int numerator = 0, denominator = 0;
  CRichEditCtrl::GetZoom(numerator, denominator);
  // With no zoom set the ratio is not positive, and 100 is reported.
  if (numerator <= 0 || denominator <= 0) return 100;
  // Rounded to the nearest percent: 3/2 gives 150, and 2/3 gives 66.67 + 0.5, which is 67.
  return static_cast<int>(numerator * 100.0 / denominator + 0.5);
}

// ---- Tables in the control ----

void COleRichEditCtrl::BuildRtfTableAtSelection(int rows, int columns, const CArray<int, int>& widths,
                                                const CStringArray& cellTexts, CString& out) {
  long start = 0, end = 0;
  CRichEditCtrl::GetSel(start, end);
  CHARFORMAT2 text{};
  GetTextFormatAt(start, text);
  // The font face is taken only when it is uniform and not a symbol font, otherwise Arial. The
  // size in twips is divided by 10, so 200 gives 20, the same as the fallback.
  const bool face = (text.dwMask & CFM_FACE) && text.bCharSet != SYMBOL_CHARSET;
  const bool size = (text.dwMask & CFM_SIZE) && text.yHeight > 0;
  BuildRtfTable(rows, columns, widths, cellTexts, out, face ? text.szFaceName : "Arial",
                size ? static_cast<int>(text.yHeight / 10) : 20);
}

void COleRichEditCtrl::InsertRtfTable(int rows, int columns, const CArray<int, int>& widths,
                                      const CStringArray& cellTexts) {
  CString rtf;
  BuildRtfTableAtSelection(rows, columns, widths, cellTexts, rtf);
  std::u16string utf16;
  utf16.reserve(static_cast<size_t>(rtf.GetLength()));
  // Each byte is turned into its code point in code page 1252, and code page 1200 declares the
  // text as UTF-16.
  for (unsigned char c : rtf.str()) utf16.push_back(static_cast<char16_t>(winplat::Cp1252CodePoint(c)));
  SETTEXTEX st{ST_SELECTION | ST_KEEPUNDO, 1200};
  SendMessage(EM_SETTEXTEX, reinterpret_cast<WPARAM>(&st), reinterpret_cast<LPARAM>(utf16.c_str()));
}

void COleRichEditCtrl::ReplaceCellWidths(int oldEdge, int newEdge) {
  CHARRANGE old{0, 0};
  CRichEditCtrl::GetSel(old);
  CRtfChunkBuffer buffer;
  StreamOutRtf(buffer, TRUE);
  // StreamOutRtf ends the block with a zero byte, so the string stops there.
  const std::string text(buffer.GetBlock(0));
  CString from, to;
  from.Format("cellx%d", oldEdge);
  to.Format("cellx%d", newEdge);
  // Only the whole number: "cellx100" is no part of "cellx1000".
  std::string out;
  size_t pos = 0;
  // For example, with oldEdge 100 in "cellx1000 cellx100", the first match is followed by '0' and
  // is skipped, and only the second is replaced.
  for (size_t at = text.find(from.str()); at != std::string::npos; at = text.find(from.str(), at + 1)) {
    const size_t behind = at + static_cast<size_t>(from.GetLength());
    if (behind < text.size() && text[behind] >= '0' && text[behind] <= '9') continue;
    out.append(text, pos, at - pos);
    out += to.str();
    pos = behind;
  }
  out.append(text, pos, std::string::npos);
  buffer.Clear();
  // The extra byte keeps the terminating zero of c_str.
  buffer.AppendCopy(out.c_str(), static_cast<int>(out.size()) + 1);
  // Streaming in the selection replaces the same text that was streamed out.
  StreamInRtf(buffer, TRUE);
  CRichEditCtrl::SetSel(old);
}

void COleRichEditCtrl::SelectWholeRows() {
  Releaser<ITextDocument> doc{GetTextDocument()};
  Releaser<ITextSelection> selection;
  if (!doc.p || doc.p->GetSelection(&selection.p) != S_OK || !selection.p) return;
  // Extends the selection to cover the full table rows it touches.
  selection.p->Expand(tomRow, nullptr);
}

void COleRichEditCtrl::WriteTableRows(CString& text, const CRtfTableRowArray& rows, int addAt) {
  const int length = text.GetLength();
  // Rows with a start position already exist in the text. The others are new, and their RTF is
  // collected unless they are deleted.
  int lastEnd = -1;
  CString added;
  for (INT_PTR r = 0; r < rows.GetSize(); ++r) {
    if (rows[r].start >= 0) {
      lastEnd = std::max(lastEnd, rows[r].end);
    } else if (!rows[r].deleted) {
      CString row;
      rows[r].BuildRtf(row);
      added += row;
    }
  }
  // New rows go behind the last existing row, or at addAt when there is none, clamped into the
  // text. With both at -1 they go to the start.
  const int at = std::clamp(lastEnd >= 0 ? lastEnd : addAt, 0, length);
  text = text.Left(at) + added + text.Mid(at);
  // New rows are inserted at or behind every existing row's end, and replacement runs from the
  // last row back, so each row's stored offsets still match the text. A deleted existing row is
  // replaced with nothing.
  for (INT_PTR r = rows.GetSize() - 1; r >= 0; --r) {
    const CRtfTableRow& row = rows[r];
    if (row.start < 0 || row.start > row.end || row.end > length) continue;
    CString rtf;
    if (!row.deleted) row.BuildRtf(rtf);
    text = text.Left(row.start) + rtf + text.Mid(row.end);
  }
}

void COleRichEditCtrl::RebuildTableRows() {
  CRtfChunkBuffer buffer;
  StreamOutRtf(buffer, TRUE);
  CString text(buffer.GetBlock(0));
  CRtfTableRowArray rows;
  // When no table row is found, the text is not changed.
  if (ParseRtfTable(text, rows) <= 0) return;
  // With -1, new rows follow the last existing row.
  WriteTableRows(text, rows, -1);
  buffer.Clear();
  buffer.AppendCopy(text.GetString(), text.GetLength() + 1);
  StreamInRtf(buffer, TRUE);
}
