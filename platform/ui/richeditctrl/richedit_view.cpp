// The rich-edit control's view: the layout's settings (formatting rectangle, line width, zoom), painting,
// scrolling, and the line and point queries of the messages.
#include <algorithm>
#include <cmath>

#include "platform/ui/richeditctrl/detail/richeditctl.h"

namespace ui::detail {

namespace {

constexpr int kZoomMost = 64;
constexpr int kWheelLines = 3;

RECT DefaultRect(HWND h) {
  RECT c = ClientRectOf(*W(h));
  c.left += 1;
  c.top += 1;
  c.right = std::max(c.left, c.right - 1);
  c.bottom = std::max(c.top, c.bottom - 1);
  return c;
}

// A set rectangle keeps its distances from the client area's edges, so it follows the window's size.
RECT FormatRect(HWND h, const RichEditData* d) {
  if (!d->rectSet) return DefaultRect(h);
  const RECT c = ClientRectOf(*W(h));
  RECT r{c.left + d->formatInset.left, c.top + d->formatInset.top, c.right - d->formatInset.right,
         c.bottom - d->formatInset.bottom};
  r.right = std::max(r.left, r.right);
  r.bottom = std::max(r.top, r.bottom);
  return r;
}

// The layout brought up to the window's settings and the text.
RichLayout& Layout(HWND h, RichEditData* d) {
  if (d->layoutStale) {
    d->layout.SetDocument(&d->ed.Document());
    d->layoutStale = false;
  }
  d->layout.SetFormatRect(FormatRect(h, d));
  d->layout.SetLineWidth(d->lineWidth > 0 ? d->lineWidth : 0);
  d->layout.SetZoom(d->zoomNum, d->zoomDen);
  d->layout.SetDefaultFace(d->ed.DefaultFormat().face);
  return d->layout;
}

int ViewHeight(HWND h, const RichEditData* d) {
  const RECT r = FormatRect(h, d);
  return r.bottom - r.top;
}

void UpdateScrollBars(HWND h, RichEditData* d) {
  if (!d->scrollBars) return;
  RichLayout& l = Layout(h, d);
  if (d->scrollBars & WS_VSCROLL) {
    SCROLLINFO si{sizeof(si), SIF_ALL, 0, std::max(0, l.TotalHeight() - 1), static_cast<UINT>(std::max(0, ViewHeight(h, d))),
                  d->scrollY, 0};
    SetScrollInfo(h, SB_VERT, &si, TRUE);
  }
  if (d->scrollBars & WS_HSCROLL) {
    const RECT r = FormatRect(h, d);
    SCROLLINFO si{sizeof(si), SIF_ALL, 0, std::max(0, l.TotalWidth() - 1), static_cast<UINT>(std::max<LONG>(0, r.right - r.left)),
                  d->scrollX, 0};
    SetScrollInfo(h, SB_HORZ, &si, TRUE);
  }
}

// Scrolls to a vertical offset within the document's height.
void ScrollTo(HWND h, RichEditData* d, int x, int y) {
  RichLayout& l = Layout(h, d);
  y = std::clamp(y, 0, std::max(0, l.TotalHeight() - std::max(1, ViewHeight(h, d) / 2)));
  x = std::max(0, x);
  if (x == d->scrollX && y == d->scrollY) return;
  d->scrollX = x;
  d->scrollY = y;
  UpdateScrollBars(h, d);
  InvalidateRect(h, nullptr, TRUE);
}

int LineStep(HWND h, RichEditData* d) {
  RichLayout& l = Layout(h, d);
  const size_t first = l.FirstVisibleLine(d->scrollY);
  return std::max(1, l.LineHeight(first));
}

}  // namespace

void TextChanged(HWND, RichEditData* d, const richedit::RichChange& change) {
  if (d->layoutStale) return;
  if (change.first == 0 && change.inserted == d->ed.Document().paragraphs.size())
    d->layoutStale = true;  // everything is new: no use re-laying out piece by piece
  else
    d->layout.Update(change.first, change.removed, change.inserted);
}

LRESULT OnPaint(HWND h, RichEditData* d) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  if (!dc) return 0;
  RichLayout& l = Layout(h, d);
  const Window* w = W(h);
  RichPaintOptions o;
  o.background = d->sysBackground ? GetSysColor(COLOR_WINDOW) : d->background;
  o.text = GetSysColor(COLOR_WINDOWTEXT);
  o.highlight = GetSysColor(COLOR_HIGHLIGHT);
  o.highlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);
  const bool showSelection = !d->hideSelection && (d->focused || (w->style & ES_NOHIDESEL));
  if (showSelection) {
    o.selMin = d->ed.Selection().Min();
    o.selMax = d->ed.Selection().Max();
  }
  o.caret = d->focused && d->ed.Selection().Empty() && !(w->style & ES_READONLY);
  o.caretPos = d->ed.Selection().active;
  RECT update = ps.rcPaint;
  if (update.right <= update.left || update.bottom <= update.top) update = ClientRectOf(*w);
  l.Paint(dc, update, POINT{d->scrollX, d->scrollY}, o);
  EndPaint(h, &ps);
  return 0;
}

LRESULT OnSetZoom(HWND h, RichEditData* d, WPARAM wp, LPARAM lp) {
  const long long num = static_cast<long long>(static_cast<LONG_PTR>(wp)), den = static_cast<long long>(lp);
  if (num == 0 && den == 0) {
    d->zoomNum = d->zoomDen = 0;
  } else {
    if (num <= 0 || den <= 0 || num > den * kZoomMost || den > num * kZoomMost) return FALSE;
    d->zoomNum = static_cast<int>(num);
    d->zoomDen = static_cast<int>(den);
  }
  InvalidateRect(h, nullptr, TRUE);
  ScrollToCaret(h, d);
  return TRUE;
}

LRESULT OnGetZoom(RichEditData* d, WPARAM wp, LPARAM lp) {
  if (wp) *reinterpret_cast<int*>(wp) = d->zoomNum;
  if (lp) *reinterpret_cast<int*>(lp) = d->zoomDen;
  return TRUE;
}

LRESULT OnSetRect(HWND h, RichEditData* d, LPARAM lp) {
  if (const RECT* r = reinterpret_cast<const RECT*>(lp)) {
    const RECT c = ClientRectOf(*W(h));
    d->formatInset = RECT{r->left - c.left, r->top - c.top, c.right - std::max(r->left, r->right),
                          c.bottom - std::max(r->top, r->bottom)};
    d->rectSet = true;
  } else {
    d->rectSet = false;
  }
  InvalidateRect(h, nullptr, TRUE);
  return 0;
}

LRESULT OnGetRect(HWND h, RichEditData* d, LPARAM lp) {
  if (RECT* r = reinterpret_cast<RECT*>(lp)) *r = FormatRect(h, d);
  return 0;
}

LRESULT OnSetTargetDevice(HWND h, RichEditData* d, LPARAM lp) {
  d->lineWidth = static_cast<LONG>(std::clamp<LPARAM>(lp, 0, 0x7FFFFFF));
  InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

LRESULT OnHideSelection(HWND h, RichEditData* d, WPARAM wp) {
  d->hideSelection = wp != 0;
  InvalidateRect(h, nullptr, FALSE);
  return 0;
}

size_t LineStartOf(HWND h, RichEditData* d, size_t line) { return Layout(h, d).LineStart(line); }
size_t LineOf(HWND h, RichEditData* d, size_t pos) { return Layout(h, d).LineOf(pos); }
size_t LineCount(HWND h, RichEditData* d) { return Layout(h, d).LineCount(); }
size_t LineEndOf(HWND h, RichEditData* d, size_t line) { return Layout(h, d).LineEnd(line); }

size_t VerticalMove(HWND h, RichEditData* d, size_t from, int lines, bool page) {
  RichLayout& l = Layout(h, d);
  if (d->goalFrom != from) d->goalX = l.Caret(from).x;
  const size_t to = page ? l.PageMove(from, lines, PageHeight(h, d), d->goalX) : l.LineMove(from, lines, d->goalX);
  d->goalFrom = to;
  return to;
}

size_t PositionFromPoint(HWND h, RichEditData* d, POINT pt) {
  return Layout(h, d).PositionAt(POINT{pt.x + d->scrollX, pt.y + d->scrollY});
}

POINT PointFromPosition(HWND h, RichEditData* d, size_t pos) {
  const RichCaret c = Layout(h, d).Caret(pos);
  return POINT{c.x - d->scrollX, c.y - d->scrollY};
}

int PageHeight(HWND h, RichEditData* d) { return std::max(1, ViewHeight(h, d)); }

LRESULT OnLineFromChar(HWND h, RichEditData* d, LPARAM cp) {
  const size_t pos = cp < 0 ? d->ed.Selection().Min() : std::min(static_cast<size_t>(cp), d->ed.Length());
  return static_cast<LRESULT>(LineOf(h, d, pos));
}

LRESULT OnLineIndex(HWND h, RichEditData* d, WPARAM line) {
  const LONG_PTR n = static_cast<LONG_PTR>(line);
  if (n < 0) return static_cast<LRESULT>(LineStartOf(h, d, LineOf(h, d, d->ed.Selection().active)));
  if (static_cast<size_t>(n) >= LineCount(h, d)) return -1;
  return static_cast<LRESULT>(LineStartOf(h, d, static_cast<size_t>(n)));
}

LRESULT OnLineLength(HWND h, RichEditData* d, WPARAM cp) {
  const LONG_PTR n = static_cast<LONG_PTR>(cp);
  const size_t pos = n < 0 ? d->ed.Selection().Min() : std::min(static_cast<size_t>(n), d->ed.Length());
  RichLayout& l = Layout(h, d);
  const size_t line = l.LineOf(pos);
  return static_cast<LRESULT>(l.LineEnd(line) - l.LineStart(line));
}

LRESULT OnGetLineCount(HWND h, RichEditData* d) { return static_cast<LRESULT>(std::max<size_t>(1, LineCount(h, d))); }

LRESULT OnPosFromChar(HWND h, RichEditData* d, WPARAM wp, LPARAM lp) {
  const POINT pt = PointFromPosition(h, d, std::min(static_cast<size_t>(std::max<LPARAM>(lp, 0)), d->ed.Length()));
  if (auto* out = reinterpret_cast<POINTL*>(wp)) {
    out->x = pt.x;
    out->y = pt.y;
    return 0;
  }
  return MAKELRESULT(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y));
}

LRESULT OnCharFromPos(HWND h, RichEditData* d, LPARAM lp) {
  const auto* p = reinterpret_cast<const POINTL*>(lp);
  if (!p) return 0;
  return static_cast<LRESULT>(PositionFromPoint(h, d, POINT{p->x, p->y}));
}

namespace {

// Scrolls so the caret is inside the formatting rectangle, in the directions allowed.
void BringCaretIntoView(HWND h, RichEditData* d, bool vertical, bool horizontal) {
  const RECT r = FormatRect(h, d);
  if (r.bottom <= r.top || r.right <= r.left) return;
  const RichCaret c = Layout(h, d).Caret(d->ed.Selection().active);
  int x = d->scrollX, y = d->scrollY;
  if (vertical && c.y - y < r.top) y = c.y - r.top;
  if (vertical && c.y + c.height - y > r.bottom) y = c.y + c.height - r.bottom;
  if (horizontal && c.x - x < r.left) x = c.x - r.left;
  if (horizontal && c.x + 1 - x > r.right) x = c.x + 1 - r.right + (r.right - r.left) / 3;
  ScrollTo(h, d, x, y);
}

}  // namespace

// Follows the caret where the window's style lets it scroll.
void ScrollToCaret(HWND h, RichEditData* d) {
  const DWORD style = W(h)->style | d->scrollBars;
  BringCaretIntoView(h, d, (style & (ES_AUTOVSCROLL | WS_VSCROLL)) != 0, (style & (ES_AUTOHSCROLL | WS_HSCROLL)) != 0);
}

LRESULT OnScrollCaret(HWND h, RichEditData* d) {
  BringCaretIntoView(h, d, true, true);
  return TRUE;
}

LRESULT OnGetFirstVisibleLine(HWND h, RichEditData* d) {
  return static_cast<LRESULT>(Layout(h, d).FirstVisibleLine(d->scrollY));
}

LRESULT OnLineScroll(HWND h, RichEditData* d, WPARAM wp, LPARAM lp) {
  RichLayout& l = Layout(h, d);
  const long long first = static_cast<long long>(l.FirstVisibleLine(d->scrollY));
  const long long count = static_cast<long long>(l.LineCount());
  const long long target = std::clamp<long long>(first + static_cast<long long>(lp), 0, std::max<long long>(0, count - 1));
  const int x = d->scrollX + static_cast<int>(static_cast<LONG_PTR>(wp)) * 8;
  ScrollTo(h, d, x, l.LineTop(static_cast<size_t>(target)) - FormatRect(h, d).top);
  return TRUE;
}

LRESULT OnGetScrollPos(RichEditData* d, LPARAM lp) {
  if (auto* p = reinterpret_cast<POINT*>(lp)) *p = POINT{d->scrollX, d->scrollY};
  return 1;
}

LRESULT OnSetScrollPos(HWND h, RichEditData* d, LPARAM lp) {
  if (const auto* p = reinterpret_cast<const POINT*>(lp)) ScrollTo(h, d, p->x, p->y);
  return 1;
}

LRESULT OnScroll(HWND h, RichEditData* d, bool vertical, WPARAM wp) {
  const int step = vertical ? LineStep(h, d) : 8;
  const RECT r = FormatRect(h, d);
  const int page = std::max(1, vertical ? r.bottom - r.top : r.right - r.left);
  int pos = vertical ? d->scrollY : d->scrollX;
  switch (LOWORD(wp)) {
    case SB_LINEUP: pos -= step; break;
    case SB_LINEDOWN: pos += step; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: pos = HIWORD(wp); break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = vertical ? Layout(h, d).TotalHeight() : Layout(h, d).TotalWidth(); break;
    default: return 0;
  }
  if (vertical)
    ScrollTo(h, d, d->scrollX, pos);
  else
    ScrollTo(h, d, pos, d->scrollY);
  return 0;
}

// The wheel scrolls three lines a notch; with Ctrl it zooms by 10 % a notch (10 % to 500 %).
LRESULT OnMouseWheel(HWND h, RichEditData* d, WPARAM wp) {
  const int notches = GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA;
  if (notches == 0) return 0;
  if ((LOWORD(wp) & MK_CONTROL) || GetKeyState(VK_CONTROL) < 0) {
    const int percent = d->zoomDen > 0 ? static_cast<int>(std::lround(d->zoomNum * 100.0 / d->zoomDen)) : 100;
    const int next = std::clamp(percent + notches * 10, 10, 500);
    OnSetZoom(h, d, static_cast<WPARAM>(next), 100);
    return 0;
  }
  ScrollTo(h, d, d->scrollX, d->scrollY - notches * kWheelLines * LineStep(h, d));
  return 0;
}

LRESULT OnSize(HWND h, RichEditData* d) {
  ScrollTo(h, d, d->scrollX, d->scrollY);  // the vertical offset kept within the text at the new size
  UpdateScrollBars(h, d);
  InvalidateRect(h, nullptr, TRUE);
  return 0;
}

}  // namespace ui::detail
