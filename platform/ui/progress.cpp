// The progress bar control: a range, a position and a step, drawn as a filled part of its client area.
#include <algorithm>

#include "platform/ui/detail/controls.h"

namespace ui::detail {

namespace {

// CLR_DEFAULT colours mean the system colours chosen at paint time.
struct ProgressData : ControlData {
  int lo = 0, hi = 100, pos = 0, step = 10;
  COLORREF bar = CLR_DEFAULT, bk = CLR_DEFAULT;
};

// Works with a reversed range too: lo 100 and hi 0 clamp to 0..100.
int ClampPos(const ProgressData* d, int p) { return std::clamp(p, std::min(d->lo, d->hi), std::max(d->lo, d->hi)); }

// ---- Message handlers ----

LRESULT OnSetRange(HWND h, ProgressData* d, int lo, int hi) {
  // Returns the previous range with lo in the low word and hi in the high word.
  LRESULT old = MAKELRESULT(d->lo, d->hi);
  d->lo = lo;
  d->hi = hi;
  d->pos = ClampPos(d, d->pos);
  InvalidateRect(h, nullptr, TRUE);
  return old;
}

LRESULT OnGetRange(ProgressData* d, WPARAM wp, LPARAM lp) {
  if (lp) *reinterpret_cast<PBRANGE*>(lp) = PBRANGE{d->lo, d->hi};
  // A nonzero wParam asks for the low limit, zero for the high one.
  return wp ? d->lo : d->hi;
}

LRESULT OnSetPos(HWND h, ProgressData* d, int pos) {
  int old = d->pos;
  d->pos = ClampPos(d, pos);
  InvalidateRect(h, nullptr, TRUE);
  return old;
}

LRESULT OnSetStep(ProgressData* d, WPARAM wp) {
  int old = d->step;
  d->step = static_cast<int>(wp);
  return old;
}

LRESULT OnStepIt(HWND h, ProgressData* d) {
  int old = d->pos;
  d->pos += d->step;
  // Example: range 0..100, pos 95, step 10 gives 105, which wraps to 0 + 5 = 5. A negative step
  // stops at lo instead of wrapping.
  if (d->pos > d->hi) d->pos = d->lo + (d->pos - d->hi);  // wraps around past the upper bound
  if (d->pos < d->lo) d->pos = d->lo;
  InvalidateRect(h, nullptr, TRUE);
  return old;
}

LRESULT OnSetColor(COLORREF& color, LPARAM lp) {
  COLORREF o = color;
  color = static_cast<COLORREF>(lp);
  return o;
}

LRESULT OnPaint(HWND h, Window* w, ProgressData* d) {
  return PaintWith(h, [&](HDC dc) {
    RECT c = ClientRectOf(*w);
    FillSolid(dc, c, d->bk == CLR_DEFAULT ? GetSysColor(COLOR_BTNFACE) : d->bk);
    const int range = d->hi - d->lo;
    // Nothing is filled when the range is empty or reversed, or the position is at or below the
    // low limit.
    if (range <= 0 || d->pos <= d->lo) return;
    const bool vert = (w->style & PBS_VERTICAL) != 0;
    const int len = vert ? c.bottom : c.right;
    // Example: 200 pixels wide, range 0..100 and position 25 fill 200*25/100 = 50 pixels; the
    // 64-bit product avoids overflow.
    const int fill = static_cast<int>(static_cast<long long>(len) * (d->pos - d->lo) / range);
    // A vertical bar fills upward from the bottom edge.
    RECT f = vert ? RECT{0, c.bottom - fill, c.right, c.bottom} : RECT{0, 0, fill, c.bottom};
    FillSolid(dc, f, d->bar == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : d->bar);
  });
}

}  // namespace

LRESULT ProgressProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = W(h);
  if (!w) return 0;
  ProgressData* d = Data<ProgressData>(h);
  switch (msg) {
    // The 16-bit message packs both limits into lParam; the 32-bit one passes them in wParam and
    // lParam.
    case PBM_SETRANGE: return OnSetRange(h, d, LOWORD(lp), HIWORD(lp));
    case PBM_SETRANGE32: return OnSetRange(h, d, static_cast<int>(wp), static_cast<int>(lp));
    case PBM_GETRANGE: return OnGetRange(d, wp, lp);
    case PBM_SETPOS: return OnSetPos(h, d, static_cast<int>(wp));
    // wParam is added to the current position, which is then clamped.
    case PBM_DELTAPOS: return OnSetPos(h, d, d->pos + static_cast<int>(wp));
    case PBM_SETSTEP: return OnSetStep(d, wp);
    case PBM_STEPIT: return OnStepIt(h, d);
    case PBM_GETPOS: return d->pos;
    case PBM_SETBARCOLOR: return OnSetColor(d->bar, lp);
    case PBM_SETBKCOLOR: return OnSetColor(d->bk, lp);
    // Erasing is skipped because painting fills the whole client area itself.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return OnPaint(h, w, d);
  }
  return DefWindowProc(h, msg, wp, lp);
}

}  // namespace ui::detail
