// The edit control: single- and multi-line text with a selection, limits, undo, the clipboard and the
// line messages. A left-aligned single-line edit shows its caret and selection while it has the focus, puts the
// caret where it is clicked and, with ES_AUTOHSCROLL, scrolls across to keep the caret in view. A multi-line
// edit moves its caret by lines (arrows, Home/End of the line, Page Up/Down),
// keeps the caret's line and column in view and, with ES_WANTRETURN, takes Return and Tab as characters
// (Ctrl+Tab still moves on in a dialog). With ES_AUTOHSCROLL it shows its lines as they are (tabs every 8
// characters, no wrapping) from the first in view, with the caret and the selection; without, it wraps its
// text at words. A multi-line edit with WS_VSCROLL or WS_HSCROLL has those scroll bars over its lines and its
// widest line.
#include <algorithm>
#include <cstring>

#include "platform/ui/detail/controls.h"
#include "platform/win/codepage.h"

namespace ui::detail {

namespace {

struct EditData : ControlData {
  int selStart = 0, selEnd = 0;
  int limit = 30000;
  bool modified = false;
  char password = 0;
  std::string undo;
  int firstLine = 0;  // multi-line: the line shown at the top
  int xOffset = 0;    // pixels scrolled to the left
  int widest = 0;     // multi-line with WS_HSCROLL: the widest line's pixels
};

constexpr int kTabChars = 8;

bool MultiLine(const Window* w) { return (w->style & ES_MULTILINE) != 0; }
int SelMin(const EditData* d) { return std::min(d->selStart, d->selEnd); }
int SelMax(const EditData* d) { return std::max(d->selStart, d->selEnd); }
int Len(const Window* w) { return static_cast<int>(w->text.size()); }

// A single-line edit that draws its text from the left: it shows a caret and scrolls across.
bool LeftSingleLine(const Window* w) { return !(w->style & (ES_MULTILINE | ES_CENTER | ES_RIGHT)); }
// The text a single-line edit shows: a password edit its mask characters.
std::string Shown(const Window* w, const EditData* d) {
  if ((w->style & ES_PASSWORD) || d->password) return std::string(w->text.size(), d->password ? d->password : '*');
  return w->text;
}

void EditChanged(HWND h) {
  InvalidateRect(h, nullptr, TRUE);
  Data<EditData>(h)->modified = true;
  NotifyParentCommand(h, EN_UPDATE);
  NotifyParentCommand(h, EN_CHANGE);
}

// The text as the style admits it: digits only, one line, upper case.
std::string Admitted(const Window* w, std::string s) {
  if (w->style & ES_NUMBER) s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c < '0' || c > '9'; }), s.end());
  if (!(w->style & ES_MULTILINE)) s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n'; }), s.end());
  if (w->style & ES_UPPERCASE) s = winplat::ToUpperCp1252(s);
  return s;
}

void ScrollToCaret(HWND h, Window* w, EditData* d);
void MeasureLines(HWND h, Window* w, EditData* d);
void ClampView(HWND h, Window* w, EditData* d);

void ReplaceSel(HWND h, const std::string& in, bool notify) {
  Window* w = W(h);
  EditData* d = Data<EditData>(h);
  std::string s = Admitted(w, in);
  const int a = std::clamp(SelMin(d), 0, Len(w)), b = std::clamp(SelMax(d), 0, Len(w));
  const int room = d->limit - (Len(w) - (b - a));
  if (static_cast<int>(s.size()) > room) {
    s.resize(static_cast<size_t>(std::max(room, 0)));
    if (notify) NotifyParentCommand(h, EN_MAXTEXT);
    w = W(h);
    if (!w) return;
  }
  if (a == b && s.empty()) {  // nothing to replace: the text, its undo and the parent stay as they are
    d->selStart = d->selEnd = a;
    return;
  }
  d->undo = w->text;
  w->text.replace(static_cast<size_t>(a), static_cast<size_t>(b - a), s);
  d->selStart = d->selEnd = a + static_cast<int>(s.size());
  MeasureLines(h, w, d);
  ClampView(h, w, d);
  ScrollToCaret(h, w, d);
  if (notify) EditChanged(h);
}

// The start of line `line` (-1 when the text has fewer lines).
int LineStart(const std::string& text, int line) {
  int pos = 0;
  for (int k = 0; k < line; ++k) {
    size_t nl = text.find('\n', static_cast<size_t>(pos));
    if (nl == std::string::npos) return -1;
    pos = static_cast<int>(nl) + 1;
  }
  return pos;
}

int LineOfPos(const std::string& text, int pos) {
  return static_cast<int>(std::count(text.begin(), text.begin() + std::clamp(pos, 0, static_cast<int>(text.size())), '\n'));
}

// The end of the line starting at `start`: before its "\r\n" or "\n", or the text's end.
int LineEnd(const std::string& text, int start) {
  size_t e = text.find('\n', static_cast<size_t>(start));
  if (e == std::string::npos) return static_cast<int>(text.size());
  if (e > static_cast<size_t>(start) && text[e - 1] == '\r') --e;
  return static_cast<int>(e);
}

// The caret one character on, or back; a line break "\r\n" counts as one.
int NextPos(const std::string& text, int pos) {
  const int len = static_cast<int>(text.size());
  if (pos >= len) return len;
  return text.compare(static_cast<size_t>(pos), 2, "\r\n") == 0 ? pos + 2 : pos + 1;
}
int PrevPos(const std::string& text, int pos) {
  if (pos <= 0) return 0;
  return pos >= 2 && text.compare(static_cast<size_t>(pos - 2), 2, "\r\n") == 0 ? pos - 2 : pos - 1;
}

int LineHeight(HWND h) { return std::max(1, FontHeight(WindowFont(h))); }
int VisibleLines(HWND h, const Window* w) {
  const RECT c = ClientRectOf(*w);
  return std::max(1, static_cast<int>((c.bottom - c.top - 1) / LineHeight(h)));
}

// The pixel x of a column of a line (tabs expanded), from the line's left end.
int ColumnX(HWND h, const std::string& text, int lineStart, int pos) {
  return TextWidth(WindowFont(h), ExpandTabs(text.substr(static_cast<size_t>(lineStart), static_cast<size_t>(pos - lineStart)), kTabChars));
}

// The position in the line from `start` whose column is nearest to pixel x (the columns grow with the
// position: a binary search).
int PosAtX(HWND h, const std::string& text, int start, int x) {
  int lo = start, hi = LineEnd(text, start);
  while (lo < hi) {  // the first position whose column is beyond x
    const int mid = lo + (hi - lo) / 2;
    if (ColumnX(h, text, start, mid) > x) hi = mid; else lo = mid + 1;
  }
  if (ColumnX(h, text, start, lo) <= x) return lo;
  if (lo > start && x - ColumnX(h, text, start, lo - 1) < ColumnX(h, text, start, lo) - x) return lo - 1;
  return lo;
}

// The widest line (tabs expanded), for the horizontal scroll bar.
void MeasureLines(HWND h, Window* w, EditData* d) {
  if (!MultiLine(w) || !(w->style & WS_HSCROLL)) return;
  d->widest = 0;
  for (int start = 0; start >= 0 && start <= Len(w);) {
    const int end = LineEnd(w->text, start);
    d->widest = std::max(d->widest, ColumnX(h, w->text, start, end));
    const size_t nl = w->text.find('\n', static_cast<size_t>(end));
    start = nl == std::string::npos ? -1 : static_cast<int>(nl) + 1;
  }
}

// The pixels a line of text has across (within the margins the lines are drawn with).
int TextAcross(const Window* w) {
  const RECT c = ClientRectOf(*w);
  return std::max(1, static_cast<int>(c.right - c.left) - 4);
}

int LastFirstLine(HWND h, const Window* w) { return std::max(0, LineOfPos(w->text, Len(w)) - VisibleLines(h, w) + 1); }
int LastXOffset(const Window* w, const EditData* d) { return std::max(0, d->widest - TextAcross(w)); }

// The scroll bars the style asks for, over the lines and the widest line; with nothing to scroll they stay,
// disabled.
void UpdateScrollBars(HWND h, Window* w, EditData* d) {
  if (!MultiLine(w)) return;
  if (w->style & WS_VSCROLL) {
    SCROLLINFO si{sizeof si, SIF_ALL | SIF_DISABLENOSCROLL, 0, LineOfPos(w->text, Len(w)),
                  static_cast<UINT>(VisibleLines(h, w)), d->firstLine, 0};
    SetScrollInfo(h, SB_VERT, &si, TRUE);
  }
  if ((w = W(h)) && (w->style & WS_HSCROLL)) {
    SCROLLINFO si{sizeof si, SIF_ALL | SIF_DISABLENOSCROLL, 0, std::max(0, d->widest - 1),
                  static_cast<UINT>(TextAcross(w)), d->xOffset, 0};
    SetScrollInfo(h, SB_HORZ, &si, TRUE);
  }
}

// The first line and the offset across stay within the text (a shorter text or a larger window leaves no empty
// view behind the last line or the widest one).
void ClampView(HWND h, Window* w, EditData* d) {
  if (!MultiLine(w)) return;
  const int first = std::clamp(d->firstLine, 0, LastFirstLine(h, w));
  const int offset = (w->style & WS_HSCROLL) ? std::clamp(d->xOffset, 0, LastXOffset(w, d)) : d->xOffset;
  if (first == d->firstLine && offset == d->xOffset) return;
  d->firstLine = first;
  d->xOffset = offset;
  InvalidateRect(h, nullptr, TRUE);
}

// A single-line edit with ES_AUTOHSCROLL scrolls across so that the caret is in view and no more of the view
// than needed lies behind the text's end.
void ScrollSingleLineToCaret(HWND h, Window* w, EditData* d) {
  if (!LeftSingleLine(w) || !(w->style & ES_AUTOHSCROLL)) return;
  const HFONT font = WindowFont(h);
  const std::string shown = Shown(w, d);
  const int width = TextAcross(w);
  const int x = TextWidth(font, shown.substr(0, static_cast<size_t>(std::clamp(d->selEnd, 0, Len(w)))));
  int offset = std::min(d->xOffset, std::max(0, TextWidth(font, shown) + 1 - width));
  if (x < offset) offset = std::max(0, x - width / 4);
  if (x + 1 > offset + width) offset = x + 1 - width + width / 4;
  offset = std::clamp(offset, 0, std::max(0, TextWidth(font, shown) + 1 - width));
  if (offset == d->xOffset) return;
  d->xOffset = offset;
  InvalidateRect(h, nullptr, TRUE);
}

// A multi-line edit scrolls so that the caret's line and column are in view.
void ScrollToCaret(HWND h, Window* w, EditData* d) {
  if (!MultiLine(w)) return ScrollSingleLineToCaret(h, w, d);
  const int caret = std::clamp(d->selEnd, 0, Len(w));
  const int line = LineOfPos(w->text, caret);
  const int shown = VisibleLines(h, w);
  int first = d->firstLine;
  if (line < first) first = line;
  if (line >= first + shown) first = line - shown + 1;
  const RECT c = ClientRectOf(*w);
  const int width = std::max(8, static_cast<int>(c.right - c.left) - 6);
  const int x = ColumnX(h, w->text, LineStart(w->text, line), caret);
  int offset = d->xOffset;
  if (x < offset) offset = std::max(0, x - width / 4);
  if (x > offset + width) offset = x - width + width / 4;
  if (w->style & WS_HSCROLL) offset = std::min(offset, LastXOffset(w, d));
  if (first != d->firstLine || offset != d->xOffset) {
    d->firstLine = first;
    d->xOffset = offset;
    InvalidateRect(h, nullptr, TRUE);
  }
  UpdateScrollBars(h, w, d);
}

// ---- Message handlers ----

LRESULT OnGetDlgCode(Window* w, LPARAM lp) {
  LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  if ((w->style & ES_MULTILINE) && (w->style & ES_WANTRETURN)) {
    const MSG* m = reinterpret_cast<const MSG*>(lp);
    if (m && m->wParam == VK_RETURN) code |= DLGC_WANTALLKEYS;
    if (GetKeyState(VK_CONTROL) >= 0) code |= DLGC_WANTTAB;
  }
  return code;
}

LRESULT OnSetText(HWND h, Window* w, EditData* d, LPARAM lp) {
  const char* t = reinterpret_cast<const char*>(lp);
  std::string s = t ? t : "";
  if (!(w->style & ES_MULTILINE)) {
    size_t nl = s.find_first_of("\r\n");
    if (nl != std::string::npos) s.resize(nl);
  }
  w->text = s;
  d->selStart = d->selEnd = 0;
  d->firstLine = d->xOffset = 0;
  d->modified = false;
  MeasureLines(h, w, d);
  UpdateScrollBars(h, w, d);
  InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

LRESULT OnGetSel(EditData* d, WPARAM wp, LPARAM lp) {
  if (wp) *reinterpret_cast<DWORD*>(wp) = static_cast<DWORD>(SelMin(d));
  if (lp) *reinterpret_cast<DWORD*>(lp) = static_cast<DWORD>(SelMax(d));
  return MAKELRESULT(SelMin(d), SelMax(d));
}

LRESULT OnSetSel(HWND h, Window* w, EditData* d, WPARAM wp, LPARAM lp) {
  const int len = Len(w);
  int a = static_cast<int>(static_cast<LONG_PTR>(wp)), b = static_cast<int>(lp);
  if (a < 0) {
    d->selStart = d->selEnd = len;
  } else {
    if (b < 0 || b > len) b = len;
    d->selStart = std::min(a, len);
    d->selEnd = b;
  }
  if (!MultiLine(w)) ScrollToCaret(h, w, d);  // a multi-line edit waits for EM_SCROLLCARET
  InvalidateRect(h, nullptr, FALSE);
  return 0;
}

LRESULT OnSetReadOnly(HWND h, Window* w, WPARAM wp) {
  if (wp) w->style |= ES_READONLY; else w->style &= ~ES_READONLY;
  InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

LRESULT OnUndo(HWND h, Window* w, EditData* d) {
  std::swap(w->text, d->undo);
  d->selStart = std::min(d->selStart, Len(w));
  d->selEnd = std::min(d->selEnd, Len(w));
  MeasureLines(h, w, d);
  ClampView(h, w, d);
  ScrollToCaret(h, w, d);
  EditChanged(h);
  return TRUE;
}

LRESULT OnLineIndex(Window* w, EditData* d, WPARAM wp) {
  int line = static_cast<int>(static_cast<LONG_PTR>(wp));
  if (line < 0) line = static_cast<int>(std::count(w->text.begin(), w->text.begin() + std::min(d->selStart, Len(w)), '\n'));
  return LineStart(w->text, line);
}

LRESULT OnLineFromChar(Window* w, EditData* d, WPARAM wp) {
  int pos = static_cast<int>(static_cast<LONG_PTR>(wp));
  if (pos < 0) pos = d->selStart;
  return std::count(w->text.begin(), w->text.begin() + std::clamp(pos, 0, Len(w)), '\n');
}

LRESULT OnLineLength(Window* w, WPARAM wp) {
  const int pos = std::clamp(static_cast<int>(static_cast<LONG_PTR>(wp)), 0, Len(w));
  size_t s = w->text.rfind('\n', static_cast<size_t>(pos > 0 ? pos - 1 : 0));
  s = (s == std::string::npos || static_cast<int>(s) >= pos) ? 0 : s + 1;
  size_t e = w->text.find('\n', s);
  if (e == std::string::npos) e = w->text.size();
  if (e > s && w->text[e - 1] == '\r') --e;
  return static_cast<LRESULT>(e - s);
}

// The buffer's first WORD gives its size; the line is copied without a terminator.
LRESULT OnGetLine(Window* w, WPARAM wp, LPARAM lp) {
  size_t s = 0;
  for (int k = 0; k < static_cast<int>(wp); ++k) {
    s = w->text.find('\n', s);
    if (s == std::string::npos) return 0;
    ++s;
  }
  size_t e = w->text.find('\n', s);
  std::string l = w->text.substr(s, e == std::string::npos ? std::string::npos : e - s);
  if (!l.empty() && l.back() == '\r') l.pop_back();
  char* buf = reinterpret_cast<char*>(lp);
  const WORD cap = buf ? *reinterpret_cast<WORD*>(buf) : 0;
  const size_t n = std::min(l.size(), static_cast<size_t>(cap));
  if (buf) memcpy(buf, l.data(), n);
  return static_cast<LRESULT>(n);
}

LRESULT OnChar(HWND h, Window* w, EditData* d, WPARAM wp) {
  if (w->style & ES_READONLY) return 0;
  const unsigned char c = static_cast<unsigned char>(wp);
  if (c == 8) {
    if (d->selStart == d->selEnd && d->selStart > 0) d->selStart = PrevPos(w->text, d->selStart);
    ReplaceSel(h, "", true);
  } else if (c == '\r') {
    if (w->style & ES_MULTILINE) ReplaceSel(h, "\r\n", true);
  } else if (c >= 32 || c == '\t') {
    if (c == '\t' && (!(w->style & ES_MULTILINE) || GetKeyState(VK_CONTROL) < 0)) return 0;
    if ((w->style & ES_NUMBER) && (c < '0' || c > '9')) return 0;
    ReplaceSel(h, std::string(1, static_cast<char>(c)), true);
  } else if (c == 1) {
    d->selStart = 0;
    d->selEnd = Len(w);
    ScrollToCaret(h, w, d);
    InvalidateRect(h, nullptr, FALSE);
  } else if (c == 3) {
    SendMessage(h, WM_COPY, 0, 0);
  } else if (c == 22) {
    SendMessage(h, WM_PASTE, 0, 0);
  } else if (c == 24) {
    SendMessage(h, WM_CUT, 0, 0);
  }
  return 0;
}

// The caret of a multi-line edit `lines` lines up (negative) or down, at the same pixel column.
int CaretLinesOn(HWND h, const Window* w, int caret, int lines) {
  const int line = LineOfPos(w->text, caret);
  const int last = LineOfPos(w->text, Len(w));
  const int target = std::clamp(line + lines, 0, last);
  const int x = ColumnX(h, w->text, LineStart(w->text, line), caret);
  return PosAtX(h, w->text, LineStart(w->text, target), x);
}

LRESULT OnKeyDown(HWND h, Window* w, EditData* d, WPARAM wp) {
  const int len = Len(w);
  const bool multi = MultiLine(w);
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  int caret = std::clamp(d->selEnd, 0, len);
  switch (wp) {
    case VK_LEFT: caret = PrevPos(w->text, caret); break;
    case VK_RIGHT: caret = NextPos(w->text, caret); break;
    case VK_HOME: caret = multi && !ctrl ? LineStart(w->text, LineOfPos(w->text, caret)) : 0; break;
    case VK_END: caret = multi && !ctrl ? LineEnd(w->text, LineStart(w->text, LineOfPos(w->text, caret))) : len; break;
    case VK_UP: case VK_DOWN: case VK_PRIOR: case VK_NEXT: {
      if (!multi) return 0;
      const int page = std::max(1, VisibleLines(h, w) - 1);
      const int lines = wp == VK_UP ? -1 : wp == VK_DOWN ? 1 : wp == VK_PRIOR ? -page : page;
      caret = CaretLinesOn(h, w, caret, lines);
      break;
    }
    case VK_DELETE:
      if (w->style & ES_READONLY) return 0;
      if (d->selStart == d->selEnd && d->selEnd < len) d->selEnd = NextPos(w->text, d->selEnd);
      ReplaceSel(h, "", true);
      return 0;
    default: return 0;
  }
  d->selEnd = caret;
  if (GetKeyState(VK_SHIFT) >= 0) d->selStart = caret;
  ScrollToCaret(h, w, d);
  InvalidateRect(h, nullptr, FALSE);
  return 0;
}

// A click puts the caret at the line and column clicked (a single-line edit's as it draws its text).
LRESULT OnLButtonDown(HWND h, Window* w, EditData* d, LPARAM lp) {
  SetFocus(h);
  if (!(w = W(h))) return 0;
  const RECT c = ClientRectOf(*w);
  if (LeftSingleLine(w)) {
    const int x = static_cast<short>(LOWORD(lp)) - static_cast<int>(c.left) - 2 + d->xOffset;
    d->selStart = d->selEnd = PosAtX(h, Shown(w, d), 0, x);
    ScrollToCaret(h, w, d);
    InvalidateRect(h, nullptr, FALSE);
    return 0;
  }
  if (!MultiLine(w)) return 0;
  const int y = static_cast<short>(HIWORD(lp)) - static_cast<int>(c.top) - 1;
  const int x = static_cast<short>(LOWORD(lp)) - static_cast<int>(c.left) - 2 + d->xOffset;
  const int line = std::clamp(d->firstLine + std::max(0, y) / LineHeight(h), 0, LineOfPos(w->text, Len(w)));
  d->selStart = d->selEnd = PosAtX(h, w->text, LineStart(w->text, line), x);
  ScrollToCaret(h, w, d);
  InvalidateRect(h, nullptr, FALSE);
  return 0;
}

LRESULT OnMouseWheel(HWND h, Window* w, EditData* d, WPARAM wp) {
  if (!MultiLine(w)) return 0;
  const int lines = -GET_WHEEL_DELTA_WPARAM(wp) / 40;
  const int last = LineOfPos(w->text, Len(w));
  d->firstLine = std::clamp(d->firstLine + lines, 0, std::max(0, last - VisibleLines(h, w) + 1));
  UpdateScrollBars(h, w, d);
  InvalidateRect(h, nullptr, TRUE);
  return 0;
}

// The scroll bars move the lines shown: a line (a character's width across), a page, to the thumb's place,
// to either end.
LRESULT OnScroll(HWND h, Window* w, EditData* d, bool vert, WPARAM wp) {
  if (!MultiLine(w)) return 0;
  const int page = vert ? VisibleLines(h, w) : TextAcross(w);
  const int step = vert ? 1 : std::max(1, TextWidth(WindowFont(h), "n"));
  const int most = vert ? LastFirstLine(h, w) : LastXOffset(w, d);
  int pos = vert ? d->firstLine : d->xOffset;
  switch (LOWORD(wp)) {
    case SB_LINEUP: pos -= step; break;
    case SB_LINEDOWN: pos += step; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: pos = HIWORD(wp); break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = most; break;
    default: return 0;
  }
  (vert ? d->firstLine : d->xOffset) = std::clamp(pos, 0, most);
  UpdateScrollBars(h, w, d);
  InvalidateRect(h, nullptr, TRUE);
  return 0;
}

void PutOnClipboard(HWND h, const std::string& t) {
  if (!OpenClipboard(h)) return;
  EmptyClipboard();
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, t.size() + 1);
  memcpy(GlobalLock(g), t.c_str(), t.size() + 1);
  GlobalUnlock(g);
  SetClipboardData(CF_TEXT, g);
  CloseClipboard();
}

LRESULT OnCopy(HWND h, Window* w, EditData* d, bool cut) {
  const int a = SelMin(d), b = SelMax(d);
  if (a == b || (w->style & ES_PASSWORD)) return 0;
  PutOnClipboard(h, w->text.substr(static_cast<size_t>(a), static_cast<size_t>(b - a)));
  if (cut && !(w->style & ES_READONLY)) ReplaceSel(h, "", true);
  return 0;
}

LRESULT OnPaste(HWND h, Window* w) {
  if (w->style & ES_READONLY) return 0;
  std::string t;
  if (OpenClipboard(h)) {
    if (HGLOBAL g = GetClipboardData(CF_TEXT)) {
      const char* p = static_cast<const char*>(GlobalLock(g));
      t.assign(p, strnlen(p, GlobalSize(g)));
      GlobalUnlock(g);
    }
    CloseClipboard();
  }
  if (!t.empty()) ReplaceSel(h, t, true);
  return 0;
}

LRESULT OnClear(HWND h, Window* w) {
  if (!(w->style & ES_READONLY)) ReplaceSel(h, "", true);
  return 0;
}

LRESULT OnFocus(HWND h, UINT code) {
  InvalidateRect(h, nullptr, FALSE);
  NotifyParentCommand(h, code);
  return 0;
}

// The lines from the first shown one, tabs expanded, each at its height; the selection behind them and the
// caret (while the edit has the focus) as a line.
void PaintLines(HWND h, Window* w, EditData* d, HDC dc, RECT c) {
  const HFONT font = WindowFont(h);
  const int lineH = LineHeight(h);
  const COLORREF color = GetSysColor((w->style & WS_DISABLED) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
  const bool focus = GetFocus() == h;
  const int left = static_cast<int>(c.left) + 2 - d->xOffset;
  const int a = SelMin(d), b = SelMax(d);
  int start = LineStart(w->text, d->firstLine);
  for (int y = static_cast<int>(c.top) + 1; start >= 0 && y < c.bottom; y += lineH) {
    const int end = LineEnd(w->text, start);
    if (focus && a < b && a <= end && b > start) {
      const int from = std::max(a, start), to = std::min(b, end);
      RECT sel{left + ColumnX(h, w->text, start, from), y, left + ColumnX(h, w->text, start, to) + (b > end ? 4 : 0), y + lineH};
      FillSolid(dc, sel, GetSysColor(COLOR_HIGHLIGHT));
    }
    const std::string line = ExpandTabs(w->text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)), kTabChars);
    if (!line.empty()) DrawTextIn(dc, line, RECT{left, y, c.right + 100000, y + lineH}, DT_NOPREFIX | DT_SINGLELINE | DT_LEFT, color, font);
    const int caret = std::clamp(d->selEnd, 0, Len(w));
    if (focus && caret >= start && caret <= end) {
      const int x = left + ColumnX(h, w->text, start, caret);
      FillSolid(dc, RECT{x, y, x + 1, y + lineH}, color);
    }
    const size_t nl = w->text.find('\n', static_cast<size_t>(end));
    start = nl == std::string::npos ? -1 : static_cast<int>(nl) + 1;
  }
}

// A single-line edit's text from its offset across; while it has the focus, its selection behind it and the
// caret as a line.
void PaintSingleLine(HWND h, Window* w, EditData* d, HDC dc, RECT c) {
  const HFONT font = WindowFont(h);
  const std::string shown = Shown(w, d);
  const COLORREF color = GetSysColor((w->style & WS_DISABLED) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
  const int left = static_cast<int>(c.left) + 2 - d->xOffset;
  const int top = static_cast<int>(c.top) + 1;
  const int lineH = LineHeight(h);
  const bool focus = GetFocus() == h;
  const auto xAt = [&](int pos) {
    return left + TextWidth(font, shown.substr(0, static_cast<size_t>(std::clamp(pos, 0, Len(w)))));
  };
  if (focus && SelMin(d) < SelMax(d))
    FillSolid(dc, RECT{xAt(SelMin(d)), top, xAt(SelMax(d)), top + lineH}, GetSysColor(COLOR_HIGHLIGHT));
  if (!shown.empty())
    DrawTextIn(dc, shown, RECT{left, top, c.right + d->xOffset, c.bottom}, DT_NOPREFIX | DT_SINGLELINE | DT_LEFT,
               color, font);
  if (focus) {
    const int x = xAt(d->selEnd);
    FillSolid(dc, RECT{x, top, x + 1, top + lineH}, color);
  }
}

void PaintEdit(HWND h, Window* w, EditData* d, HDC dc, HBRUSH b) {
  RECT c = ClientRectOf(*w);
  if (b) FillRect(dc, &c, b);
  if (MultiLine(w) && (w->style & ES_AUTOHSCROLL) && !(w->style & ES_PASSWORD) && !d->password) {
    PaintLines(h, w, d, dc, c);
    return;
  }
  if (LeftSingleLine(w)) {
    PaintSingleLine(h, w, d, dc, c);
    return;
  }
  std::string t = Shown(w, d);
  RECT tr{c.left + 2, c.top + 1, c.right - 2, c.bottom};
  const UINT align = (w->style & ES_CENTER) ? DT_CENTER : (w->style & ES_RIGHT) ? DT_RIGHT : DT_LEFT;
  DrawTextIn(dc, t, tr, DT_NOPREFIX | align | ((w->style & ES_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE),
             GetSysColor((w->style & WS_DISABLED) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT), WindowFont(h));
}

LRESULT OnPaint(HWND h, Window* w, EditData* d) {
  const bool ro = (w->style & (ES_READONLY | WS_DISABLED)) != 0;
  return PaintWith(h, [&](HDC dc) {
    HBRUSH b = nullptr;
    CtlColor(h, dc, ro ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, &b);
    if (Window* now = W(h)) PaintEdit(h, now, d, dc, b);
  });
}

// Edits with a border in a dialog get the sunken client edge.
LRESULT OnCreate(HWND h, Window* w, EditData* d) {
  if (w->style & WS_CHILD) BorderToClientEdge(w);
  MeasureLines(h, w, d);
  UpdateScrollBars(h, w, d);
  return 0;
}

// A new size or font: the lines shown and the widest line change.
LRESULT OnLayoutChange(HWND h, EditData* d) {
  if (Window* w = W(h)) {
    MeasureLines(h, w, d);
    ClampView(h, w, d);
    UpdateScrollBars(h, w, d);
  }
  return 0;
}

}  // namespace

LRESULT EditProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = W(h);
  if (!w) return 0;
  EditData* d = Data<EditData>(h);
  switch (msg) {
    case WM_GETDLGCODE: return OnGetDlgCode(w, lp);
    case WM_SETTEXT: return OnSetText(h, w, d, lp);
    case EM_GETSEL: return OnGetSel(d, wp, lp);
    case EM_SETSEL: return OnSetSel(h, w, d, wp, lp);
    case EM_REPLACESEL: ReplaceSel(h, lp ? reinterpret_cast<const char*>(lp) : "", true); return 0;
    case EM_LIMITTEXT: d->limit = wp ? static_cast<int>(wp) : 0x7FFFFFFE; return 0;
    case EM_GETLIMITTEXT: return d->limit;
    case EM_GETMODIFY: return d->modified;
    case EM_SETMODIFY: d->modified = wp != 0; return 0;
    case EM_SETREADONLY: return OnSetReadOnly(h, w, wp);
    case EM_SETPASSWORDCHAR: d->password = static_cast<char>(wp); return 0;
    case EM_CANUNDO: return !d->undo.empty() || d->modified;
    case EM_UNDO: return OnUndo(h, w, d);
    case EM_EMPTYUNDOBUFFER: d->undo.clear(); return 0;
    case EM_GETLINECOUNT: return 1 + std::count(w->text.begin(), w->text.end(), '\n');
    case EM_LINEINDEX: return OnLineIndex(w, d, wp);
    case EM_LINEFROMCHAR: return OnLineFromChar(w, d, wp);
    case EM_LINELENGTH: return OnLineLength(w, wp);
    case EM_GETLINE: return OnGetLine(w, wp, lp);
    case EM_GETFIRSTVISIBLELINE: return MultiLine(w) ? d->firstLine : 0;
    case EM_SCROLLCARET: ScrollToCaret(h, w, d); return TRUE;
    case WM_CHAR: return OnChar(h, w, d, wp);
    case WM_KEYDOWN: return OnKeyDown(h, w, d, wp);
    case WM_COPY: return OnCopy(h, w, d, false);
    case WM_CUT: return OnCopy(h, w, d, true);
    case WM_PASTE: return OnPaste(h, w);
    case WM_CLEAR: return OnClear(h, w);
    case WM_UNDO: return SendMessage(h, EM_UNDO, 0, 0);
    case WM_LBUTTONDOWN: return OnLButtonDown(h, w, d, lp);
    case WM_MOUSEWHEEL: return OnMouseWheel(h, w, d, wp);
    case WM_VSCROLL: return OnScroll(h, w, d, true, wp);
    case WM_HSCROLL: return OnScroll(h, w, d, false, wp);
    case WM_SIZE: return OnLayoutChange(h, d);
    case WM_SETFONT: {
      const LRESULT r = DefWindowProc(h, msg, wp, lp);
      OnLayoutChange(h, d);
      return r;
    }
    case WM_SETFOCUS: return OnFocus(h, EN_SETFOCUS);
    case WM_KILLFOCUS: return OnFocus(h, EN_KILLFOCUS);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return OnPaint(h, w, d);
    case WM_CREATE: return OnCreate(h, w, d);
  }
  return DefWindowProc(h, msg, wp, lp);
}

}  // namespace ui::detail
