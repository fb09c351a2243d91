// The rich-edit window: its state, the window procedure (one line per message), the notifications to the
// parent and the class registration.
#include "platform/ui/richeditctrl/richedit.h"

#include <algorithm>
#include <cstring>

#include "platform/ui/detail/gdi.h"
#include "platform/ui/richeditctrl/detail/richeditctl.h"

namespace ui::detail {

RichEditData::RichEditData() = default;
RichEditData::~RichEditData() { ReleaseOle(this); }

int DefaultAlign(HWND h) {
  const Window* w = W(h);
  if (!w) return richedit::kAlignLeft;
  if (w->style & ES_CENTER) return richedit::kAlignCenter;
  if (w->style & ES_RIGHT) return richedit::kAlignRight;
  return richedit::kAlignLeft;
}

richedit::RichCharFormat FontFormat(HWND h) {
  LOGFONT lf{};
  if (!GetObject(WindowFont(h), sizeof(lf), &lf)) lf = DefaultGuiFont();
  richedit::RichCharFormat f;
  f.face = lf.lfFaceName;
  f.charset = lf.lfCharSet == SYMBOL_CHARSET ? 2 : 0;
  const int px = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight > 0 ? lf.lfHeight : 11;
  f.size = std::max(1, MulDiv(px, 144, 96));
  f.bold = lf.lfWeight >= FW_SEMIBOLD;
  f.italic = lf.lfItalic != 0;
  f.underline = lf.lfUnderline != 0;
  return f;
}

RichEditData* RichData(HWND h) {
  if (!IsClass(h, MSFTEDIT_CLASS) && !IsClass(h, RICHEDIT_CLASS)) return nullptr;
  auto* d = Data<RichEditData>(h);
  if (d && !d->ready) {
    d->ready = true;
    d->scrollBars = W(h)->style & (WS_VSCROLL | WS_HSCROLL);
    d->ed.SetDefaultFormat(FontFormat(h), richedit::kCharAll);
    d->ed.SetDocument(richedit::PlainTextDocument(W(h)->text, FontFormat(h), DefaultAlign(h)));
    d->ed.SetChangeListener([h](const richedit::RichChange& change) {
      if (RichEditData* data = Data<RichEditData>(h)) {
        data->textChanged = true;
        TextChanged(h, data, change);
      }
    });
  }
  return d;
}

void NotifyChanges(HWND h) {
  RichEditData* d = RichData(h);
  if (!d) return;
  if (d->textChanged) {
    d->textChanged = false;
    if (d->eventMask & ENM_CHANGE) NotifyParentCommand(h, EN_CHANGE);
    d = RichData(h);  // the parent may have destroyed the window
    if (!d) return;
  }
  const richedit::RichSelection sel = d->ed.Selection();
  if (sel == d->notified) return;
  d->notified = sel;
  if (!(d->eventMask & ENM_SELCHANGE)) return;
  SELCHANGE sc{};
  sc.chrg.cpMin = static_cast<LONG>(sel.Min());
  sc.chrg.cpMax = static_cast<LONG>(sel.Max());
  sc.seltyp = static_cast<WORD>(OnSelectionType(d));
  NotifyParent(h, EN_SELCHANGE, &sc.nmhdr);
}

namespace {

// A multi-line control with ES_WANTRETURN takes Enter from the dialog.
LRESULT OnGetDlgCode(HWND h, LPARAM lp) {
  LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  const DWORD style = W(h)->style;
  const MSG* m = reinterpret_cast<const MSG*>(lp);
  if ((style & ES_MULTILINE) && (style & ES_WANTRETURN) && m && m->wParam == VK_RETURN) code |= DLGC_WANTALLKEYS;
  return code;
}

LRESULT OnSetEventMask(RichEditData* d, LPARAM lp) {
  const DWORD old = d->eventMask;
  d->eventMask = static_cast<DWORD>(lp);
  d->notified = d->ed.Selection();
  return static_cast<LRESULT>(old);
}

LRESULT Dispatch(HWND h, RichEditData* d, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_GETDLGCODE: return OnGetDlgCode(h, lp);
    case WM_SETTEXT: return OnSetText(h, d, lp);
    case WM_GETTEXT: return OnGetText(d, wp, lp);
    case WM_GETTEXTLENGTH: return OnGetTextLength(d);
    case WM_SETFONT: return OnSetFont(h, d, wp, lp);
    case EM_SETTEXTEX: return OnSetTextEx(h, d, wp, lp);
    case EM_GETTEXTEX: return OnGetTextEx(d, wp, lp);
    case EM_GETTEXTLENGTHEX: return OnGetTextLengthEx(d, wp);
    case EM_GETTEXTRANGE: return OnGetTextRange(d, lp);
    case EM_GETSELTEXT: return OnGetSelText(d, lp);
    case EM_STREAMIN: return OnStreamIn(h, wp, reinterpret_cast<EDITSTREAM*>(lp));
    case EM_STREAMOUT: return OnStreamOut(h, d, wp, reinterpret_cast<EDITSTREAM*>(lp));
    case EM_EXGETSEL: return OnExGetSel(d, lp);
    case EM_EXSETSEL: return OnExSetSel(h, d, lp);
    case EM_GETSEL: return OnGetSel(d, wp, lp);
    case EM_SETSEL: return OnSetSel(h, d, wp, lp);
    case EM_SELECTIONTYPE: return OnSelectionType(d);
    case EM_REPLACESEL: return OnReplaceSel(h, d, wp, lp);
    case EM_FINDTEXT: return OnFindText(d, wp, lp, false);
    case EM_FINDTEXTEX: return OnFindText(d, wp, lp, true);
    case EM_FINDWORDBREAK: return OnFindWordBreak(d, wp, lp);
    case EM_UNDO: return OnUndo(h, d);
    case WM_UNDO: return OnUndo(h, d);
    case EM_REDO: return OnRedo(h, d);
    case EM_CANUNDO: return d->ed.CanUndo();
    case EM_CANREDO: return d->ed.CanRedo();
    case EM_EMPTYUNDOBUFFER: d->ed.ClearUndo(); return 0;
    case EM_SETUNDOLIMIT: d->ed.SetUndoLimit(wp); return static_cast<LRESULT>(d->ed.UndoLimit());
    case EM_STOPGROUPTYPING: d->ed.BreakTypingGroup(); return 0;
    case EM_GETMODIFY: return d->ed.Modified();
    case EM_SETMODIFY: d->ed.SetModified(wp != 0); return 0;
    case EM_EXLIMITTEXT: return OnLimitText(d, lp);
    case EM_LIMITTEXT: return OnLimitText(d, static_cast<LPARAM>(wp));
    case EM_GETLIMITTEXT: return d->limit;
    case EM_SETREADONLY: return OnSetReadOnly(h, wp);
    case EM_SETBKGNDCOLOR: return OnSetBackgroundColor(h, d, wp, lp);
    case EM_SETEVENTMASK: return OnSetEventMask(d, lp);
    case EM_GETEVENTMASK: return static_cast<LRESULT>(d->eventMask);
    case EM_GETCHARFORMAT: return OnGetCharFormat(d, wp, lp);
    case EM_SETCHARFORMAT: return OnSetCharFormat(h, d, wp, lp);
    case EM_GETPARAFORMAT: return OnGetParaFormat(d, lp);
    case EM_SETPARAFORMAT: return OnSetParaFormat(h, d, lp);
    case EM_SETZOOM: return OnSetZoom(h, d, wp, lp);
    case EM_GETZOOM: return OnGetZoom(d, wp, lp);
    case EM_SETRECT: return OnSetRect(h, d, lp);
    case EM_GETRECT: return OnGetRect(h, d, lp);
    case EM_SETTARGETDEVICE: return OnSetTargetDevice(h, d, lp);
    case EM_HIDESELECTION: return OnHideSelection(h, d, wp);
    case EM_EXLINEFROMCHAR: return OnLineFromChar(h, d, lp);
    case EM_LINEFROMCHAR: return OnLineFromChar(h, d, static_cast<LPARAM>(wp));
    case EM_LINEINDEX: return OnLineIndex(h, d, wp);
    case EM_LINELENGTH: return OnLineLength(h, d, wp);
    case EM_GETLINECOUNT: return OnGetLineCount(h, d);
    case EM_POSFROMCHAR: return OnPosFromChar(h, d, wp, lp);
    case EM_CHARFROMPOS: return OnCharFromPos(h, d, lp);
    case EM_SCROLLCARET: return OnScrollCaret(h, d);
    case EM_GETFIRSTVISIBLELINE: return OnGetFirstVisibleLine(h, d);
    case EM_LINESCROLL: return OnLineScroll(h, d, wp, lp);
    case EM_GETSCROLLPOS: return OnGetScrollPos(d, lp);
    case EM_SETSCROLLPOS: return OnSetScrollPos(h, d, lp);
    case WM_VSCROLL: return OnScroll(h, d, true, wp);
    case WM_HSCROLL: return OnScroll(h, d, false, wp);
    case WM_MOUSEWHEEL: return OnMouseWheel(h, d, wp);
    case WM_SIZE: return OnSize(h, d);
    case EM_SETOLECALLBACK: return OnSetOleCallback(d, lp);
    case EM_GETOLEINTERFACE: return OnGetOleInterface(h, d, lp);
    case EM_CANPASTE: return OnCanPaste();
    case WM_COPY: return OnCopy(h, d, false);
    case WM_CUT: return OnCopy(h, d, true);
    case WM_PASTE: return OnPaste(h, d);
    case WM_CLEAR: return OnClear(h, d);
    case WM_CHAR: return OnChar(h, d, wp);
    case WM_UNICHAR: return OnUniChar(h, d, wp);
    case WM_KEYDOWN: return OnKeyDown(h, d, wp);
    case WM_LBUTTONDOWN: return OnLButtonDown(h, d, lp);
    case WM_LBUTTONDBLCLK: return OnLButtonDblClk(h, d, lp);
    case WM_MOUSEMOVE: return OnMouseMove(h, d, lp);
    case WM_LBUTTONUP: return OnLButtonUp(h, d);
    case WM_SETFOCUS: return OnFocus(h, d, true);
    case WM_KILLFOCUS: return OnFocus(h, d, false);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return OnPaint(h, d);
  }
  return DefWindowProc(h, msg, wp, lp);
}

LRESULT RichEditProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  RichEditData* d = RichData(h);
  if (!d) return DefWindowProc(h, msg, wp, lp);
  const LRESULT result = Dispatch(h, d, msg, wp, lp);
  if (msg != WM_DESTROY && msg != WM_NCDESTROY) NotifyChanges(h);
  return result;
}

}  // namespace

}  // namespace ui::detail

namespace ui {

BOOL RegisterRichEditClass() {
  for (LPCSTR name : {MSFTEDIT_CLASS, RICHEDIT_CLASS}) {
    WNDCLASS wc{};
    if (GetClassInfo(nullptr, name, &wc)) continue;
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = ui::detail::RichEditProc;
    wc.hCursor = LoadCursor(nullptr, IDC_IBEAM);
    wc.lpszClassName = name;
    if (!RegisterClass(&wc)) return FALSE;
  }
  return TRUE;
}

const richedit::RichDocument* RichEditDocument(HWND hwnd) {
  ui::detail::RichEditData* d = ui::detail::W(hwnd) ? ui::detail::RichData(hwnd) : nullptr;
  return d ? &d->ed.Document() : nullptr;
}

const std::vector<richedit::RtfDroppedItem>* RichEditDropped(HWND hwnd) {
  ui::detail::RichEditData* d = ui::detail::W(hwnd) ? ui::detail::RichData(hwnd) : nullptr;
  return d ? &d->dropped : nullptr;
}

}  // namespace ui
