// Inside the rich-edit control: the state of one window and the handlers its window procedure
// (richedit.cpp) dispatches to, grouped by the file that holds them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/richedit/RichEditor.h"
#include "platform/ui/detail/state.h"
#include "platform/ui/richeditctrl/richedit.h"
#include "platform/ui/richeditctrl/richeditole.h"
#include "platform/ui/richeditctrl/richlayout.h"
#include "platform/ui/richeditctrl/tom.h"

namespace ui::detail {

class RichEditOle;

struct RichEditData : ControlData {
  RichEditData();
  ~RichEditData() override;

  bool ready = false;
  richedit::RichEditor ed;
  // Text state.
  LONG limit = 32767;  // the most characters typing and pasting may leave
  std::vector<richedit::RtfDroppedItem> dropped;  // what the last RTF read left out or kept as text
  bool sysBackground = true;
  COLORREF background = 0;
  // Notifications.
  DWORD eventMask = ENM_NONE;
  richedit::RichSelection notified;  // the selection the parent last heard of
  bool textChanged = false;          // an edit since the last EN_CHANGE
  // View.
  RichLayout layout;
  bool layoutStale = true;  // the whole text changed: lay out anew at the next use
  int zoomNum = 0, zoomDen = 0;  // 0/0: no zoom
  bool rectSet = false;
  RECT formatInset{};       // when set: the formatting rectangle's distances from the client area's edges
  LONG lineWidth = -1;      // twips; -1 wraps at the formatting rectangle, 0 too
  bool hideSelection = false;
  bool focused = false;
  int scrollX = 0, scrollY = 0;  // pixels scrolled
  int goalX = 0;                    // the x vertical caret moves keep to, from the position goalFrom
  size_t goalFrom = static_cast<size_t>(-1);
  DWORD scrollBars = 0;          // WS_VSCROLL and WS_HSCROLL the window was made with (shown when needed)
  // Mouse.
  bool dragging = false;
  // OLE.
  IRichEditOleCallback* callback = nullptr;
  RichEditOle* ole = nullptr;
  std::vector<IStorage*> storages;  // one per embedded item the callback gave a storage
};

// ---- richedit.cpp ----
// The window's state, made and filled on first use; nullptr for another window.
RichEditData* RichData(HWND h);
// The character format the window's font gives and the alignment its style gives.
richedit::RichCharFormat FontFormat(HWND h);
int DefaultAlign(HWND h);
// Tells the parent what changed since the last call (EN_SELCHANGE, EN_CHANGE) as the event mask asks.
void NotifyChanges(HWND h);

// ---- richedit_text.cpp: text, selection, streaming, finding, undo ----
// Bytes as a document: RTF when they start an RTF document, plain text otherwise. `intoSelection` keeps
// the last paragraph mark the RTF gives (an RTF piece then ends with an empty paragraph). The window's
// `dropped` tells what the RTF read left out.
richedit::RichDocument ParseText(HWND h, const std::string& bytes, bool rtf, bool intoSelection);
// UTF-16 units up to the first zero as characters (a lone surrogate becomes U+FFFD).
std::u32string FromUtf16(const char16_t* s);
// Characters as UTF-16 units (without a closing zero).
std::u16string ToUtf16(const std::u32string& s);
// Unicode text as a document in one format; "\r\n", "\r" and "\n" end paragraphs. With `greekInSymbolFont`,
// a Greek letter becomes the symbol font's letter that shows it, in the format with the face "Symbol".
richedit::RichDocument TextDocument(const std::u32string& text, const richedit::RichCharFormat& format, int align,
                                    bool greekInSymbolFont);
// Replaces the selection by a piece (embedded items get their storages); false when the control is
// read-only and `user` is set, or the limit would be passed.
bool ReplaceSelectionBy(HWND h, RichEditData* d, const richedit::RichDocument& piece, bool undo, bool user);
// The whole text becomes a document (undo history cleared).
void SetWholeText(HWND h, RichEditData* d, richedit::RichDocument doc);
// Selection as the messages give it: cpMin < 0 collapses to the end, cpMax < 0 or past the end is the end.
void SetSelectionFromMessage(RichEditData* d, LONG cpMin, LONG cpMax);
LRESULT OnSetText(HWND h, RichEditData* d, LPARAM lp);
LRESULT OnGetText(RichEditData* d, WPARAM wp, LPARAM lp);
LRESULT OnGetTextLength(RichEditData* d);
LRESULT OnSetTextEx(HWND h, RichEditData* d, WPARAM wp, LPARAM lp);
LRESULT OnGetTextEx(RichEditData* d, WPARAM wp, LPARAM lp);
LRESULT OnGetTextLengthEx(RichEditData* d, WPARAM wp);
LRESULT OnGetTextRange(RichEditData* d, LPARAM lp);
LRESULT OnGetSelText(RichEditData* d, LPARAM lp);
LRESULT OnExGetSel(RichEditData* d, LPARAM lp);
LRESULT OnExSetSel(HWND h, RichEditData* d, LPARAM lp);
LRESULT OnGetSel(RichEditData* d, WPARAM wp, LPARAM lp);
LRESULT OnSetSel(HWND h, RichEditData* d, WPARAM wp, LPARAM lp);
LRESULT OnSelectionType(RichEditData* d);
LRESULT OnReplaceSel(HWND h, RichEditData* d, WPARAM wp, LPARAM lp);
LRESULT OnStreamIn(HWND h, WPARAM wp, EDITSTREAM* es);
LRESULT OnStreamOut(HWND h, RichEditData* d, WPARAM wp, EDITSTREAM* es);
LRESULT OnFindText(RichEditData* d, WPARAM wp, LPARAM lp, bool ex);
LRESULT OnFindWordBreak(RichEditData* d, WPARAM wp, LPARAM lp);
LRESULT OnUndo(HWND h, RichEditData* d);
LRESULT OnRedo(HWND h, RichEditData* d);
LRESULT OnLimitText(RichEditData* d, LPARAM chars);
LRESULT OnSetReadOnly(HWND h, WPARAM wp);
LRESULT OnSetBackgroundColor(HWND h, RichEditData* d, WPARAM wp, LPARAM lp);

// ---- richedit_format.cpp: character and paragraph formats ----
LRESULT OnGetCharFormat(RichEditData* d, WPARAM wp, LPARAM lp);
LRESULT OnSetCharFormat(HWND h, RichEditData* d, WPARAM wp, LPARAM lp);
LRESULT OnGetParaFormat(RichEditData* d, LPARAM lp);
LRESULT OnSetParaFormat(HWND h, RichEditData* d, LPARAM lp);
LRESULT OnSetFont(HWND h, RichEditData* d, WPARAM wp, LPARAM lp);
// Paragraph alignment of the messages (PFA_) and of the model.
int AlignFromPfa(int pfa);
int PfaFromAlign(int align);
// Paragraph style of the messages and the text object model (-1 normal, -2 .. -10 headings 1 to 9) and of
// the model (0 normal, 1 .. 9 headings); outside that range the normal style.
int StyleFromTom(int tomStyle);
int TomFromStyle(int style);
// Line spacing of the messages and the text object model (rule 0 single, 1 one and a half, 2 double, 3 at
// least dy, 4 exactly dy twips, 5 dy twentieths of a line) against the model's \sl and \slmult.
void LineSpacingFromRule(int rule, LONG dy, richedit::RichParaFormat& p);
void RuleFromLineSpacing(const richedit::RichParaFormat& p, BYTE& rule, LONG& dy);

// ---- richedit_input.cpp: keys, mouse, clipboard, focus ----
LRESULT OnChar(HWND h, RichEditData* d, WPARAM wp);
// A character as a code point (from the desktop's input method): one of code page 1252 as WM_CHAR, a Greek
// letter as the symbol font's letter; any other is refused.
LRESULT OnUniChar(HWND h, RichEditData* d, WPARAM wp);
LRESULT OnKeyDown(HWND h, RichEditData* d, WPARAM wp);
LRESULT OnLButtonDown(HWND h, RichEditData* d, LPARAM lp);
LRESULT OnLButtonDblClk(HWND h, RichEditData* d, LPARAM lp);
LRESULT OnMouseMove(HWND h, RichEditData* d, LPARAM lp);
LRESULT OnLButtonUp(HWND h, RichEditData* d);
LRESULT OnCopy(HWND h, RichEditData* d, bool cut);
LRESULT OnPaste(HWND h, RichEditData* d);
LRESULT OnClear(HWND h, RichEditData* d);
LRESULT OnCanPaste();
LRESULT OnFocus(HWND h, RichEditData* d, bool gained);
// The registered "Rich Text Format" clipboard format.
UINT RtfClipboardFormat();

// ---- richedit_view.cpp: layout, painting, scrolling, zoom and the lines ----
LRESULT OnPaint(HWND h, RichEditData* d);
LRESULT OnSetZoom(HWND h, RichEditData* d, WPARAM wp, LPARAM lp);
LRESULT OnGetZoom(RichEditData* d, WPARAM wp, LPARAM lp);
LRESULT OnSetRect(HWND h, RichEditData* d, LPARAM lp);
LRESULT OnGetRect(HWND h, RichEditData* d, LPARAM lp);
LRESULT OnSetTargetDevice(HWND h, RichEditData* d, LPARAM lp);
LRESULT OnHideSelection(HWND h, RichEditData* d, WPARAM wp);
LRESULT OnLineFromChar(HWND h, RichEditData* d, LPARAM cp);
LRESULT OnLineIndex(HWND h, RichEditData* d, WPARAM line);
LRESULT OnLineLength(HWND h, RichEditData* d, WPARAM cp);
LRESULT OnGetLineCount(HWND h, RichEditData* d);
LRESULT OnPosFromChar(HWND h, RichEditData* d, WPARAM wp, LPARAM lp);
LRESULT OnCharFromPos(HWND h, RichEditData* d, LPARAM lp);
LRESULT OnScrollCaret(HWND h, RichEditData* d);
LRESULT OnGetFirstVisibleLine(HWND h, RichEditData* d);
LRESULT OnLineScroll(HWND h, RichEditData* d, WPARAM wp, LPARAM lp);
LRESULT OnScroll(HWND h, RichEditData* d, bool vertical, WPARAM wp);
// The view's scroll offset in pixels (EM_GETSCROLLPOS / EM_SETSCROLLPOS, kept within the text).
LRESULT OnGetScrollPos(RichEditData* d, LPARAM lp);
LRESULT OnSetScrollPos(HWND h, RichEditData* d, LPARAM lp);
LRESULT OnMouseWheel(HWND h, RichEditData* d, WPARAM wp);
LRESULT OnSize(HWND h, RichEditData* d);
// The character position nearest a client point, and the client point of a position (top of its line).
size_t PositionFromPoint(HWND h, RichEditData* d, POINT pt);
POINT PointFromPosition(HWND h, RichEditData* d, size_t pos);
// Lines of the view: the position a line starts at, and the line a position is on.
size_t LineStartOf(HWND h, RichEditData* d, size_t line);
size_t LineOf(HWND h, RichEditData* d, size_t pos);
size_t LineCount(HWND h, RichEditData* d);
// Where a line ends: before its paragraph's mark, or where the next line starts.
size_t LineEndOf(HWND h, RichEditData* d, size_t line);
// The caret `lines` lines (or with `page` one page) up (< 0) or down from a position; successive moves keep
// the x the first one started at.
size_t VerticalMove(HWND h, RichEditData* d, size_t from, int lines, bool page);
// The text changed in paragraphs [first, first + removed) → inserted paragraphs: re-lay out that much.
void TextChanged(HWND h, RichEditData* d, const richedit::RichChange& change);
// Scrolls so the caret is visible.
void ScrollToCaret(HWND h, RichEditData* d);
// The height of a page of the view in pixels.
int PageHeight(HWND h, RichEditData* d);

// ---- richeditole.cpp: the OLE interface and the callback ----
LRESULT OnSetOleCallback(RichEditData* d, LPARAM lp);
LRESULT OnGetOleInterface(HWND h, RichEditData* d, LPARAM lp);
// Asks the callback for a storage for each embedded item of a piece that enters the text.
void StoreEmbeddedItems(RichEditData* d, const richedit::RichDocument& piece);
// Drops the window's OLE state (the window goes).
void ReleaseOle(RichEditData* d);

// ---- richedit_tom.cpp: the text object model ----
// A new range over [cp1, cp2) (either order, clamped) or the window's selection, with one reference.
ITextRange* NewTextRange(HWND h, LONG cp1, LONG cp2);
ITextSelection* NewTextSelection(HWND h);
// After the text object model changed the text or the selection: repaint and tell the parent.
void TomTouched(HWND h);

}  // namespace ui::detail
