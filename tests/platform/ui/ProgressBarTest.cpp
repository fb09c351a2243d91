// The progress bar: every message it handles and what it answers (it tells its parent nothing).
#include "tests/platform/ui/ControlTestSupport.h"

namespace {

using uitest::Cat;
using uitest::ControlCase;

class ProgressBarTest : public uitest::ControlTest {
 protected:
  ProgressBarTest() : ControlTest("msctls_progress32", {}, {}) {}
};

LRESULT Send(HWND h, UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return SendMessage(h, msg, wp, lp); }

TEST_F(ProgressBarTest, RangePositionAndStep) {
  const ControlCase cases[] = {
      {"a new bar runs from 0 to 100 at 0", 0,
       [](HWND h) { PBRANGE r{}; LRESULT hi = Send(h, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&r)); return Cat({Num(r.iLow), Num(r.iHigh), Num(hi), Num(Send(h, PBM_GETRANGE, TRUE)), Num(Send(h, PBM_GETPOS))}); },
       "010010000", ""},
      {"PBM_SETRANGE takes both ends in lp and gives the old range", 0,
       [](HWND h) { return Cat({Num(Send(h, PBM_SETRANGE, 0, MAKELPARAM(10, 20)) == MAKELRESULT(0, 100)), Num(Send(h, PBM_GETRANGE, TRUE)), Num(Send(h, PBM_GETPOS))}); },
       "11010", ""},
      {"PBM_SETRANGE32 takes the ends in wp and lp and moves the position into them", 0,
       [](HWND h) { Send(h, PBM_SETPOS, 90); Send(h, PBM_SETRANGE32, 0, 50); return Cat({Num(Send(h, PBM_GETRANGE, FALSE)), Num(Send(h, PBM_GETPOS))}); }, "5050", ""},
      {"PBM_SETPOS gives the old position and keeps to the range", 0,
       [](HWND h) { return Cat({Num(Send(h, PBM_SETPOS, 40)), Num(Send(h, PBM_SETPOS, 500)), Num(Send(h, PBM_GETPOS))}); }, "040100", ""},
      {"PBM_DELTAPOS moves by an amount within the range", 0,
       [](HWND h) { Send(h, PBM_SETPOS, 40); return Cat({Num(Send(h, PBM_DELTAPOS, static_cast<WPARAM>(-50))), Num(Send(h, PBM_GETPOS))}); }, "400", ""},
      {"PBM_STEPIT moves by the step and wraps past the end", 0,
       [](HWND h) {
         // The answer is the old step, 10 on a new bar.
         std::string s = Num(Send(h, PBM_SETSTEP, 30));
         Send(h, PBM_SETPOS, 80);
         // 80 plus 30 passes 100 and wraps round to 10.
         Send(h, PBM_STEPIT);
         return s + Num(Send(h, PBM_GETPOS));
       },
       "1010", ""},
      {"PBM_SETBARCOLOR and PBM_SETBKCOLOR give the old colours", 0,
       [](HWND h) { return Cat({Num(Send(h, PBM_SETBARCOLOR, 0, RGB(1, 2, 3)) == static_cast<LRESULT>(CLR_DEFAULT)), Num(Send(h, PBM_SETBARCOLOR, 0, 0)), Num(Send(h, PBM_SETBKCOLOR, 0, 5) == static_cast<LRESULT>(CLR_DEFAULT))}); },
       "1" + Num(RGB(1, 2, 3)) + "1", ""},
      {"WM_ERASEBKGND is left to the painting", 0, [](HWND h) { return Num(Send(h, WM_ERASEBKGND)); }, "1", ""},
  };
  Check(cases);
}

TEST_F(ProgressBarTest, PaintingFillsThePartDone) {
  // Style 0 fills from the left; PBS_VERTICAL fills from the bottom, so the done and open points
  // differ for each.
  const DWORD styles[] = {0, PBS_VERTICAL};
  for (DWORD style : styles) {
    HWND h = Make(style, 100, 100);
    Send(h, PBM_SETBARCOLOR, 0, RGB(200, 0, 0));
    Send(h, PBM_SETPOS, 50);
    ui::Rendering r = ui::RenderWindow(m_parent);
    POINT done = style ? POINT{60, 100} : POINT{20, 60}, open = style ? POINT{60, 20} : POINT{100, 60};
    EXPECT_EQ(r.PixelAt(done.x, done.y), RGB(200, 0, 0)) << style;
    EXPECT_NE(r.PixelAt(open.x, open.y), RGB(200, 0, 0)) << style;
    // Each bar is destroyed before the next is made for the other style.
    DestroyWindow(h);
  }
}

}  // namespace
