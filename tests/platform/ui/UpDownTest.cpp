// The up-down control: range and position, steps by click and key with the parent's veto and scroll
// messages, the buddy's text and place, and painting.
#include "tests/platform/ui/ControlTestSupport.h"

namespace {

using uitest::Cat;
using uitest::ControlCase;

// SendMessage with wp and lp defaulting to 0.
LRESULT Send(HWND h, UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return SendMessage(h, msg, wp, lp); }

// Clicks the upper (right) or lower (left) half of the control.
void ClickArrow(HWND h, bool up) {
  RECT c;
  GetClientRect(h, &c);
  // The control's client rectangle is split across its long side. A horizontal control's up arrow
  // is the right half, clicked at 3/4 of the width. A vertical control's up arrow is the top half,
  // clicked at 1/4 of the height; in a 40-high control that is y 10 for up and y 30 for down.
  if (GetWindowLong(h, GWL_STYLE) & UDS_HORZ)
    ui::Click(h, up ? c.right * 3 / 4 : c.right / 4, c.bottom / 2);
  else
    ui::Click(h, c.right / 2, up ? c.bottom / 4 : c.bottom * 3 / 4);
}

// Shows the range as lower..upper, read through UDM_GETRANGE32. A new control gives "100..0".
std::string Range32(HWND h) {
  int lo = 0, hi = 0;
  Send(h, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
  return std::to_string(lo) + ".." + std::to_string(hi);
}

// Reads the position as a signed 32-bit value, so positions beyond 16 bits and negative ones print
// as they are.
std::string Pos(HWND h) { return std::to_string(static_cast<int>(Send(h, UDM_GETPOS32))); }

class UpDownTest : public uitest::ControlTest {
 protected:
  // The two tables let expected heard strings name EN_CHANGE and UDN_DELTAPOS.
  UpDownTest() : ControlTest(UPDOWN_CLASS, {{EN_CHANGE, "EN_CHANGE"}}, {{UDN_DELTAPOS, "UDN_DELTAPOS"}}) {}
  // Timers run on the test clock: a click is one step however slowly the machine runs.
  void SetUp() override {
    ControlTest::SetUp();
    ui::AdvanceClock(0);
  }
  // An edit and, right after it, the up-down control (so that UDS_AUTOBUDDY takes the edit).
  HWND MakeWithBuddy(DWORD style, HWND* edit, const char* text = "") {
    *edit = CreateWindowEx(0, "Edit", text, WS_CHILD | WS_VISIBLE | WS_BORDER, 20, 40, 80, 22, m_parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(200)), nullptr, nullptr);
    // Created directly after the edit, so UDS_AUTOBUDDY picks that edit. The log is cleared so
    // nothing heard during creation is expected by a case.
    HWND h = CreateWindowEx(0, UPDOWN_CLASS, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 16, 10, m_parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(uitest::kControlId)), nullptr, nullptr);
    uitest::Log().heard.clear();
    return h;
  }
};

TEST_F(UpDownTest, RangePositionAndSteps) {
  // The numbers after V: are scroll codes: 4 is SB_THUMBPOSITION and 8 is SB_ENDSCROLL.
  const std::string step = "UDN_DELTAPOS V:4 V:8";  // asked, moved, released
  const ControlCase cases[] = {
      {"a new control runs from 100 down to 0 at 0", 0,
       [](HWND h) { return Cat({Range32(h), " ", Num(Send(h, UDM_GETRANGE) == MAKELRESULT(0, 100)), " ", Pos(h)}); },
       "100..0 1 0", ""},
      {"UDM_SETRANGE takes the upper end in the low word and the lower in the high word", 0,
       [](HWND h) { Send(h, UDM_SETRANGE, 0, MAKELPARAM(20, static_cast<WORD>(-5))); return Range32(h); }, "-5..20", ""},
      {"UDM_SETPOS gives the old position and keeps to the range either way round", 0,
       [](HWND h) {
         // In the default 100..0 range, asking for 500 returns the old 0 and clamps to 100.
         // Setting the range 10..20 then brings 100 down to 20, which SETPOS32 returns as the old
         // value. It then clamps 3 up to 10.
         std::string s = Cat({Num(Send(h, UDM_SETPOS, 0, MAKELPARAM(500, 0))), " ", Pos(h), " "});
         Send(h, UDM_SETRANGE32, 10, 20);
         return s + Cat({Num(Send(h, UDM_SETPOS32, 0, 3)), " ", Pos(h)});
       },
       "0 100 20 10", ""},
      {"UDM_SETRANGE32 holds ranges beyond 16 bits", 0,
       [](HWND h) { Send(h, UDM_SETRANGE32, 0, 100000); Send(h, UDM_SETPOS32, 0, 70000); return Pos(h); }, "70000", ""},
      {"the up arrow steps towards the upper end and the parent hears it", 0,
       [](HWND h) { Send(h, UDM_SETRANGE32, 0, 10); ClickArrow(h, true); ClickArrow(h, true); return Pos(h); }, "2",
       step + " " + step},
      {"with the default range the up arrow lowers the position", 0,
       [](HWND h) { Send(h, UDM_SETPOS32, 0, 5); ClickArrow(h, true); return Pos(h); }, "4", step},
      {"at an end the control stops without moving", 0,
       [](HWND h) { Send(h, UDM_SETRANGE32, 0, 10); ClickArrow(h, false); return Pos(h); }, "0", "UDN_DELTAPOS V:8"},
      {"UDS_WRAP goes round from one end to the other", UDS_WRAP,
       [](HWND h) {
         // Trace with range 0..3: Down from 0 wraps to 3, then Up from 3 wraps to 0, giving "30".
         // Each click is one full step.
         Send(h, UDM_SETRANGE32, 0, 3);
         ClickArrow(h, false);
         std::string s = Pos(h);
         ClickArrow(h, true);
         return s + Pos(h);
       },
       "30", step + " " + step},
      {"a refused UDN_DELTAPOS leaves the position", 0,
       [](HWND h) {
         // A refused UDN_DELTAPOS sends no position message, only the end-scroll code.
         uitest::Log().refused.insert(UDN_DELTAPOS);
         Send(h, UDM_SETRANGE32, 0, 10);
         ClickArrow(h, true);
         return Pos(h);
       },
       "0", "UDN_DELTAPOS V:8"},
      {"UDS_HORZ steps with the right half and sends WM_HSCROLL", UDS_HORZ,
       [](HWND h) { Send(h, UDM_SETRANGE32, 0, 10); ClickArrow(h, true); return Pos(h); }, "1",
       "UDN_DELTAPOS H:4 H:8"},
      {"the first acceleration's increment is the step", 0,
       [](HWND h) {
         UDACCEL a[2] = {{0, 5}, {2, 20}};
         Send(h, UDM_SETRANGE32, 0, 100);
         // UDM_SETACCEL returns 1 for success and UDM_GETACCEL returns the count, 2. One click
         // moves by the first increment, 5. The result reads "1" "2" "5".
         std::string s = Num(Send(h, UDM_SETACCEL, 2, reinterpret_cast<LPARAM>(a)));
         ClickArrow(h, true);
         return s + Num(Send(h, UDM_GETACCEL)) + Pos(h);
       },
       "125", step},
      {"UDM_SETBASE takes 10 and 16 only", 0,
       [](HWND h) { return Cat({Num(Send(h, UDM_SETBASE, 16)), Num(Send(h, UDM_SETBASE, 8)), Num(Send(h, UDM_GETBASE))}); },
       "10016", ""},
      {"arrow keys step only with UDS_ARROWKEYS", UDS_ARROWKEYS,
       [](HWND h) {
         Send(h, UDM_SETRANGE32, 0, 10);
         SetFocus(h);
         ui::KeyPress(VK_UP);
         ui::KeyPress(VK_UP);
         ui::KeyPress(VK_DOWN);
         // Range 0..10: Up, Up, Down gives 1, and each key produces its own asked, moved, released
         // triple.
         return Pos(h);
       },
       "1", "UDN_DELTAPOS V:4 V:8 UDN_DELTAPOS V:4 V:8 UDN_DELTAPOS V:4 V:8"},
      {"without UDS_ARROWKEYS keys do nothing", 0,
       [](HWND h) { Send(h, UDM_SETRANGE32, 0, 10); SetFocus(h); ui::KeyPress(VK_UP); return Pos(h); }, "0", ""},
  };
  Check(cases);
}

TEST_F(UpDownTest, HoldingAnArrowRepeatsFasterByTheAccelerations) {
  HWND h = Make(0, 16, 40);
  // Range 0..1000 leaves the upper end far away, so no step is clamped. The accelerations step by
  // 1 at first and by 10 after two seconds.
  Send(h, UDM_SETRANGE32, 0, 1000);
  UDACCEL accel[2] = {{0, 1}, {2, 10}};
  Send(h, UDM_SETACCEL, 2, reinterpret_cast<LPARAM>(accel));
  // The press lands near the top, on the up arrow, and steps once at once: position 1.
  Send(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 5));
  std::string seen = Pos(h);
  ui::AdvanceClock(499);
  seen += " " + Pos(h);  // no repeat yet
  ui::AdvanceClock(1);
  seen += " " + Pos(h);  // the first repeat
  ui::AdvanceClock(100);
  seen += " " + Pos(h);  // then faster
  // The reading 2000 ms after the press is taken as the base for the next 100 ms.
  ui::AdvanceClock(1400);
  const int at2s = static_cast<int>(Send(h, UDM_GETPOS32));
  ui::AdvanceClock(100);
  // The first repeat comes 500 ms after the press, then one every 100 ms. After two seconds, each
  // repeat adds 10, so "+10".
  seen += " +" + std::to_string(Send(h, UDM_GETPOS32) - at2s);  // two seconds held: the second acceleration
  Send(h, WM_LBUTTONUP, 0, MAKELPARAM(8, 5));
  const std::string released = Pos(h);
  ui::AdvanceClock(1000);
  EXPECT_EQ(seen, "1 1 2 3 +10");
  EXPECT_EQ(Pos(h), released);  // nothing after the release
  const std::string notes = uitest::Log().Take();
  // The last note is the end-scroll code sent on release.
  EXPECT_EQ(notes.substr(notes.size() - 4), " V:8");
}

TEST_F(UpDownTest, BuddyShowsAndGivesThePosition) {
  // Each case receives both the control and its edit, because these rules are about the pair.
  struct Case {
    const char* rule;
    DWORD style;
    std::function<std::string(HWND ud, HWND edit)> act;
    std::string result;
  };
  const DWORD kInt = UDS_AUTOBUDDY | UDS_SETBUDDYINT;
  const Case cases[] = {
      {"UDS_AUTOBUDDY takes the window made before", UDS_AUTOBUDDY,
       [](HWND ud, HWND edit) { return std::to_string(reinterpret_cast<HWND>(Send(ud, UDM_GETBUDDY)) == edit); }, "1"},
      {"the position is shown with points between thousands", kInt,
       [](HWND ud, HWND edit) {
         Send(ud, UDM_SETRANGE32, -100000, 100000);
         // 1234567 / 100 is 12345, shown as "12.345". The negative value keeps its sign in front
         // of the grouped digits.
         Send(ud, UDM_SETPOS32, 0, 1234567 / 100);
         std::string s = Text(edit);
         Send(ud, UDM_SETPOS32, 0, -12345);
         return s + " " + Text(edit);
       },
       "12.345 -12.345"},
      {"UDS_NOTHOUSANDS shows the digits only", kInt | UDS_NOTHOUSANDS,
       [](HWND ud, HWND edit) { Send(ud, UDM_SETRANGE32, 0, 5000); Send(ud, UDM_SETPOS32, 0, 1500); return Text(edit); },
       "1500"},
      {"base 16 shows hexadecimal digits", kInt,
       [](HWND ud, HWND edit) {
         Send(ud, UDM_SETBASE, 16);
         Send(ud, UDM_SETRANGE32, 0, 1000);
         Send(ud, UDM_SETPOS32, 0, 255);
         // After the edit shows 255 in base 16, its text is replaced with "0x10", and reading the
         // position parses that text as 16.
         SetWindowText(edit, "0x10");
         return Text(edit) + Pos(ud);
       },
       "0x1016"},
      {"the position read back is the buddy's text, thousands points and blanks allowed", kInt,
       [](HWND ud, HWND edit) { Send(ud, UDM_SETRANGE32, 0, 5000); SetWindowText(edit, " 1.500 "); return Pos(ud); }, "1500"},
      {"a text that is no number, or one outside the range, is an error and keeps the position", kInt,
       [](HWND ud, HWND edit) {
         Send(ud, UDM_SETRANGE32, 0, 10);
         Send(ud, UDM_SETPOS32, 0, 4);
         std::string s;
         for (const char* t : {"abc", "", "11", "7"}) {
           SetWindowText(edit, t);
           BOOL err = FALSE;
           LRESULT p = Send(ud, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&err));
           // Trace with range 0..10 and position 4: "abc", "" and "11" (out of range) each return
           // the kept 4 and set the error flag, and the 16-bit UDM_GETPOS reports the error in its
           // high word. "7" returns 7 with no error.
           s += std::to_string(p) + (err ? "e " : " ") + std::to_string(HIWORD(Send(ud, UDM_GETPOS)) != 0) + ",";
         }
         return s;
       },
       "4e 1,4e 1,4e 1,7 0,"},
      {"a step starts from what the buddy shows", kInt,
       [](HWND ud, HWND edit) { Send(ud, UDM_SETRANGE32, 0, 32); SetWindowText(edit, "7"); ClickArrow(ud, true); return Text(edit); },
       "8"},
      {"UDS_ARROWKEYS takes the buddy's arrow keys; other keys still type", kInt | UDS_ARROWKEYS,
       [](HWND ud, HWND edit) {
         Send(ud, UDM_SETRANGE32, 0, 32);
         Send(ud, UDM_SETPOS32, 0, 3);
         SetFocus(edit);
         // Up arrow keys typed in the edit step the control from 3 to 5, then Down gives 4. The
         // digits shown are the steps' output, not typed text.
         ui::KeyPress(VK_UP);
         ui::KeyPress(VK_UP);
         std::string s = Text(edit);
         ui::KeyPress(VK_DOWN);
         return s + Text(edit);
       },
       "54"},
      {"UDM_SETBUDDY changes the buddy and gives the old one", UDS_AUTOBUDDY,
       [](HWND ud, HWND edit) {
         // Setting buddy 0 returns the old edit, and the control is left with no buddy.
         HWND old = reinterpret_cast<HWND>(Send(ud, UDM_SETBUDDY, 0));
         return Cat({std::to_string(old == edit), std::to_string(Send(ud, UDM_GETBUDDY) == 0)});
       },
       "11"},
      {"a buddy destroyed is no buddy", UDS_AUTOBUDDY | UDS_ARROWKEYS,
       [](HWND ud, HWND edit) { DestroyWindow(edit); return std::to_string(Send(ud, UDM_GETBUDDY) == 0); }, "1"},
  };
  // Each case gets a fresh edit and control. The IsWindow checks skip a window the case already
  // destroyed.
  for (const Case& c : cases) {
    HWND edit = nullptr;
    HWND ud = MakeWithBuddy(c.style, &edit);
    EXPECT_EQ(c.act(ud, edit), c.result) << c.rule;
    if (IsWindow(ud)) DestroyWindow(ud);
    if (IsWindow(edit)) DestroyWindow(edit);
  }
}

TEST_F(UpDownTest, ControlLetGoOfItsBuddyLeavesTheBuddysKeysAlone) {
  HWND edit = nullptr;
  HWND ud = MakeWithBuddy(UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ARROWKEYS, &edit);
  Send(ud, UDM_SETRANGE32, 0, 10);
  DestroyWindow(ud);
  // The text "x" is not a number, so any step taken would have replaced it with digits.
  SetWindowText(edit, "x");
  SetFocus(edit);
  ui::KeyPress(VK_UP);
  ui::TypeText("y");
  EXPECT_EQ(Text(edit), "yx");  // the edit moved its caret home and typed; no step wrote a number
}

TEST_F(UpDownTest, AlignsToTheBuddysEdgeAtItsHeight) {
  const DWORD sides[] = {UDS_ALIGNRIGHT, UDS_ALIGNLEFT};
  for (DWORD side : sides) {
    HWND edit = nullptr;
    HWND ud = MakeWithBuddy(UDS_AUTOBUDDY | side, &edit);
    RECT e, u;
    GetWindowRect(edit, &e);
    GetWindowRect(ud, &u);
    EXPECT_EQ(u.top, e.top) << side;
    EXPECT_EQ(u.bottom, e.bottom) << side;
    EXPECT_EQ(u.right - u.left, 16) << side;
    EXPECT_EQ(e.right - e.left, 80 - 16 + 2) << side;  // the buddy gives up the room, less the shared border
    // Together they cover what the buddy covered alone; the control on the chosen side.
    EXPECT_EQ(std::max(u.right, e.right) - std::min(u.left, e.left), 80) << side;
    // Worked numbers for an edit at 20..100: with right alignment, the edit becomes 20..86 and the
    // control 84..100, overlapping by the 2-pixel border. With left alignment, the control is
    // 20..36 and the edit 34..100.
    if (side == UDS_ALIGNRIGHT)
      EXPECT_EQ(u.left, e.right - 2) << side;
    else
      EXPECT_EQ(u.right, e.left + 2) << side;
    DestroyWindow(ud);
    DestroyWindow(edit);
  }
}

TEST_F(UpDownTest, ResourceScriptMakesABuddiedControlThatPaintsItsArrows) {
  ui::DialogTemplate t = Parse(R"(
100 DIALOGEX 0, 0, 120, 40
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION
CAPTION "Spin"
FONT 8, "MS Sans Serif"
BEGIN
    EDITTEXT        1001,10,10,40,12,ES_AUTOHSCROLL
    CONTROL         "",1003,"msctls_updown32",UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS,50,10,11,12
END
)");
  HWND dlg = CreateDialogIndirectParam(nullptr, &t, nullptr, nullptr, 0);
  ASSERT_NE(dlg, nullptr) << ui::LastUiError();
  HWND ud = GetDlgItem(dlg, 1003), edit = GetDlgItem(dlg, 1001);
  // UDS_AUTOBUDDY takes the EDITTEXT declared just before the control in the template.
  EXPECT_EQ(reinterpret_cast<HWND>(Send(ud, UDM_GETBUDDY)), edit);
  SendMessage(ud, UDM_SETRANGE32, 0, 32);
  SendMessage(ud, UDM_SETPOS32, 0, 12);
  ShowWindow(dlg, SW_SHOW);
  ui::Rendering r = ui::RenderWindow(dlg);
  EXPECT_NE(r.FindText("12"), nullptr);
  // Writes the rendering to the artifact directory so it can be inspected, and stops the test if
  // saving fails.
  ASSERT_TRUE(ui::SavePng(r, std::string(UI_ARTIFACT_DIR) + "/updown.png"));
  // Both arrows are drawn: dark pixels in the upper and the lower half of the control.
  RECT u;
  GetWindowRect(ud, &u);
  RECT d;
  GetWindowRect(dlg, &d);
  // Scans a band of the control's rows in screen coordinates, shifted by the dialog's origin into
  // the rendering's coordinates. It is true at the first pure black pixel.
  auto darkIn = [&](int top, int bottom) {
    for (int y = top; y < bottom; ++y)
      for (int x = u.left; x < u.right; ++x)
        if (r.PixelAt(x - d.left, y - d.top) == RGB(0, 0, 0)) return true;
    return false;
  };
  const int mid = (u.top + u.bottom) / 2;
  EXPECT_TRUE(darkIn(u.top, mid));
  EXPECT_TRUE(darkIn(mid, u.bottom));
  DestroyWindow(dlg);
}

}  // namespace
