// The scroll bar control: every message it handles, with what it answers and what its parent hears.
#include <algorithm>

#include "tests/platform/ui/ControlTestSupport.h"

namespace {

using uitest::Cat;
using uitest::ControlCase;

class ScrollBarTest : public uitest::ControlTest {
 protected:
  ScrollBarTest() : ControlTest("ScrollBar", {}, {}) {}
};

LRESULT Send(HWND h, UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return SendMessage(h, msg, wp, lp); }

std::string Range(HWND h) {
  // Starting both at -1 makes values the message failed to write show in the result.
  int lo = -1, hi = -1;
  Send(h, SBM_GETRANGE, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
  return std::to_string(lo) + ".." + std::to_string(hi);
}

TEST_F(ScrollBarTest, RangePositionAndInfo) {
  const ControlCase cases[] = {
      {"SBM_SETRANGE and SBM_SETRANGEREDRAW set what SBM_GETRANGE gives", SBS_VERT,
       [](HWND h) { Send(h, SBM_SETRANGE, 5, 50); std::string s = Range(h); Send(h, SBM_SETRANGEREDRAW, 0, 9); return s + " " + Range(h); }, "5..50 0..9", ""},
      {"SBM_SETPOS gives the old position and keeps to the range", SBS_VERT,
       [](HWND h) { Send(h, SBM_SETRANGE, 0, 10); return Cat({Num(Send(h, SBM_SETPOS, 4, TRUE)), Num(Send(h, SBM_SETPOS, 99, TRUE)), Num(Send(h, SBM_GETPOS))}); },
       "0410", ""},
      {"SBM_SETSCROLLINFO keeps the position within the range less the page", SBS_VERT,
       [](HWND h) {
         // The fields are size, mask, low, high, page, position and track position.
         SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 20, 95, 0};
         // The highest position is the high end less the page plus one: 100 - 20 + 1 = 81, so 95
         // becomes 81 and the set answers it.
         std::string s = Num(Send(h, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&si)));
         SCROLLINFO out{sizeof(out), SIF_ALL, 0, 0, 0, 0, 0};
         Send(h, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&out));
         return s + " " + Num(out.nMax) + " " + Num(out.nPage) + " " + Num(out.nPos);
       },
       "81 100 20 81", ""},
      {"SBM_ENABLE_ARROWS answers TRUE", SBS_VERT, [](HWND h) { return Num(Send(h, SBM_ENABLE_ARROWS, ESB_DISABLE_BOTH)); }, "1", ""},
      {"WM_ERASEBKGND is left to the painting", SBS_VERT, [](HWND h) { return Num(Send(h, WM_ERASEBKGND)); }, "1", ""},
  };
  Check(cases);
}

TEST_F(ScrollBarTest, PressesScrollTheParentAndEndTheScroll) {
  // The bar is 20 wide and 200 long: arrows at both ends, the shaft's halves between them.
  struct Press {
    // The rule is printed when the expectation fails.
    const char* rule;
    DWORD style;
    int x, y;
    // Notes the parent hears: V or H for the direction, then the scroll code; 0 and 1 go a line up
    // or down, 2 and 3 a page, and 8 ends the scroll.
    const char* notes;
  } presses[] = {
      {"the top arrow scrolls a line up", SBS_VERT, 10, 5, "V:0 V:8"},
      {"the shaft above the middle scrolls a page up", SBS_VERT, 10, 50, "V:2 V:8"},
      {"the shaft below the middle scrolls a page down", SBS_VERT, 10, 150, "V:3 V:8"},
      {"the bottom arrow scrolls a line down", SBS_VERT, 10, 195, "V:1 V:8"},
      {"a horizontal bar's left arrow scrolls the parent horizontally", SBS_HORZ, 5, 10, "H:0 H:8"},
  };
  for (const Press& p : presses) {
    // A horizontal bar is 200 wide and 20 high, so its left arrow lies at x 5.
    HWND h = p.style == SBS_VERT ? Make(p.style, 20, 200) : Make(p.style, 200, 20);
    SendMessage(h, WM_LBUTTONDOWN, 0, MAKELPARAM(p.x, p.y));
    EXPECT_EQ(uitest::Log().Take(), p.notes) << p.rule;
    // Each bar is destroyed before the next press makes another.
    DestroyWindow(h);
  }
}

TEST_F(ScrollBarTest, AWindowsOwnBarsComeWithTheirRange) {
  HWND h = Make(0);
  // A page of 10 against a range of 0..100 leaves something to scroll, so the window's bar is
  // shown.
  SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE, 0, 100, 10, 0, 0};
  SetScrollInfo(h, SB_VERT, &si, TRUE);
  EXPECT_TRUE(GetWindowLong(h, GWL_STYLE) & WS_VSCROLL);
  si.nMax = 5;
  SetScrollInfo(h, SB_VERT, &si, TRUE);  // the page holds the whole range: the bar goes
  EXPECT_FALSE(GetWindowLong(h, GWL_STYLE) & WS_VSCROLL);
  // With SIF_DISABLENOSCROLL the bar stays when nothing is left to scroll.
  si.fMask |= SIF_DISABLENOSCROLL;
  SetScrollInfo(h, SB_VERT, &si, TRUE);  // it stays, disabled
  EXPECT_TRUE(GetWindowLong(h, GWL_STYLE) & WS_VSCROLL);
}

TEST_F(ScrollBarTest, PaintingDrawsBothArrows) {
  HWND h = Make(SBS_VERT, 20, 200);
  ui::Rendering r = ui::RenderWindow(m_parent);
  // Only primitives drawn for the bar's own window count, not those of its parent.
  EXPECT_TRUE(std::count_if(r.primitives.begin(), r.primitives.end(), [h](const ui::Primitive& p) { return p.window == h; }) > 2);
}

}  // namespace
