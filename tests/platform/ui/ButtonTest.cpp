// The button control: every message it handles, with what it answers and what its parent hears.
#include "tests/platform/ui/ControlTestSupport.h"

namespace {

using uitest::ControlCase;

class ButtonTest : public uitest::ControlTest {
 protected:
  ButtonTest() : ControlTest("Button", {{BN_CLICKED, "BN_CLICKED"}, {BN_SETFOCUS, "BN_SETFOCUS"}, {BN_KILLFOCUS, "BN_KILLFOCUS"}}, {}) {}
};

LRESULT Send(HWND h, UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return SendMessage(h, msg, wp, lp); }
std::string Checked(HWND h) { return std::to_string(Send(h, BM_GETCHECK)); }

TEST_F(ButtonTest, ClicksAndChecks) {
  const ControlCase cases[] = {
      {"a press and release inside clicks a push button", BS_PUSHBUTTON,
       [](HWND h) {
         Send(h, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
         const std::string pushed = Num(Send(h, BM_GETSTATE) & BST_PUSHED);
         return pushed + Num(Send(h, WM_LBUTTONUP, 0, MAKELPARAM(5, 5)));
       },
       Num(BST_PUSHED) + "0", "BN_CLICKED"},
      {"a release outside does not click", BS_PUSHBUTTON,
       [](HWND h) { Send(h, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5)); Send(h, WM_LBUTTONUP, 0, MAKELPARAM(500, 5)); return Num(Send(h, BM_GETSTATE) & BST_PUSHED); },
       "0", ""},
      {"a release without a press does nothing", BS_PUSHBUTTON, [](HWND h) { return Num(Send(h, WM_LBUTTONUP, 0, MAKELPARAM(5, 5))); }, "0", ""},
      {"losing the capture lets the button up without a click", BS_PUSHBUTTON,
       [](HWND h) { Send(h, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5)); ReleaseCapture(); Send(h, WM_CAPTURECHANGED); return Num(Send(h, BM_GETSTATE) & BST_PUSHED); },
       "0", ""},
      {"a double click presses like a click", BS_PUSHBUTTON,
       [](HWND h) { Send(h, WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5)); Send(h, WM_LBUTTONUP, 0, MAKELPARAM(5, 5)); return std::string(); }, "", "BN_CLICKED"},
      {"a group box takes no press", BS_GROUPBOX,
       [](HWND h) { Send(h, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5)); Send(h, WM_LBUTTONUP, 0, MAKELPARAM(5, 5)); return Num(GetCapture() == h); }, "0", ""},
      {"Space down and up clicks", BS_PUSHBUTTON, [](HWND h) { Send(h, WM_KEYDOWN, VK_SPACE); Send(h, WM_KEYUP, VK_SPACE); return Num(Send(h, WM_CHAR, ' ')); },
       "0", "BN_CLICKED"},
      {"BM_CLICK clicks an enabled button only", BS_PUSHBUTTON,
       [](HWND h) { Send(h, BM_CLICK); EnableWindow(h, FALSE); Send(h, BM_CLICK); return std::string(); }, "", "BN_CLICKED"},
      {"an auto check box toggles on a click", BS_AUTOCHECKBOX, [](HWND h) { Send(h, BM_CLICK); std::string s = Checked(h); Send(h, BM_CLICK); return s + Checked(h); },
       "10", "BN_CLICKED BN_CLICKED"},
      {"an auto three-state box goes through its three states", BS_AUTO3STATE,
       [](HWND h) { std::string s; for (int k = 0; k < 3; ++k) Send(h, BM_CLICK), s += Checked(h); return s; }, "120",
       "BN_CLICKED BN_CLICKED BN_CLICKED"},
      {"a plain check box leaves the check to its owner", BS_CHECKBOX, [](HWND h) { Send(h, BM_CLICK); return Checked(h); }, "0", "BN_CLICKED"},
      {"BM_SETCHECK sets a check box, not a push button", BS_CHECKBOX,
       [](HWND h) { Send(h, BM_SETCHECK, BST_INDETERMINATE); return Checked(h); }, "2", ""},
      {"BM_SETCHECK leaves a push button unchecked", BS_PUSHBUTTON, [](HWND h) { Send(h, BM_SETCHECK, BST_CHECKED); return Checked(h); }, "0", ""},
      {"BM_SETSTATE pushes the button without a click", BS_PUSHBUTTON,
       [](HWND h) { Send(h, BM_SETSTATE, TRUE); return Num(Send(h, BM_GETSTATE) & BST_PUSHED); }, Num(BST_PUSHED), ""},
      {"BM_SETSTYLE changes the type", BS_PUSHBUTTON,
       [](HWND h) { Send(h, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE); return Num(GetWindowLong(h, GWL_STYLE) & BS_TYPEMASK); }, Num(BS_DEFPUSHBUTTON), ""},
      {"BM_SETIMAGE gives the old image, BM_GETIMAGE the new", BS_PUSHBUTTON | BS_BITMAP,
       [](HWND h) {
         HBITMAP b = CreateBitmap(4, 4, 1, 32, nullptr);
         std::string s = Num(Send(h, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(b)));
         s += Num(Send(h, BM_GETIMAGE) == reinterpret_cast<LRESULT>(b));
         Send(h, BM_SETIMAGE, IMAGE_BITMAP, 0);
         DeleteObject(b);
         return s;
       },
       "01", ""},
  };
  Check(cases);
}

TEST_F(ButtonTest, AutoRadioButtonsUncheckTheirGroupOnly) {
  HWND a = Make(BS_AUTORADIOBUTTON | WS_GROUP);
  HWND b = Make(BS_AUTORADIOBUTTON);
  HWND c = Make(BS_AUTORADIOBUTTON | WS_GROUP);
  Send(a, BM_CLICK);
  Send(c, BM_CLICK);
  Send(b, BM_CLICK);
  EXPECT_EQ(Checked(a) + Checked(b) + Checked(c), "011");
  EXPECT_EQ(uitest::Log().Take(), "BN_CLICKED BN_CLICKED BN_CLICKED");
}

TEST_F(ButtonTest, DialogCodesFocusAndPainting) {
  const ControlCase cases[] = {
      {"a push button is an undefault push button", BS_PUSHBUTTON, [](HWND h) { return Num(Send(h, WM_GETDLGCODE)); },
       Num(DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON), ""},
      {"the default push button says so", BS_DEFPUSHBUTTON, [](HWND h) { return Num(Send(h, WM_GETDLGCODE)); }, Num(DLGC_BUTTON | DLGC_DEFPUSHBUTTON), ""},
      {"a radio button says so", BS_AUTORADIOBUTTON, [](HWND h) { return Num(Send(h, WM_GETDLGCODE)); }, Num(DLGC_BUTTON | DLGC_RADIOBUTTON), ""},
      {"a group box is static", BS_GROUPBOX, [](HWND h) { return Num(Send(h, WM_GETDLGCODE)); }, Num(DLGC_STATIC), ""},
      {"a check box is a button", BS_CHECKBOX, [](HWND h) { return Num(Send(h, WM_GETDLGCODE)); }, Num(DLGC_BUTTON), ""},
      {"BS_NOTIFY tells the parent of the focus", BS_PUSHBUTTON | BS_NOTIFY,
       [](HWND h) { SetFocus(h); std::string s = Num(Send(h, BM_GETSTATE) & BST_FOCUS); SetFocus(GetParent(h)); return s; }, Num(BST_FOCUS),
       "BN_SETFOCUS BN_KILLFOCUS"},
      {"without BS_NOTIFY the parent hears nothing of the focus", BS_PUSHBUTTON,
       [](HWND h) { SetFocus(h); SetFocus(GetParent(h)); return std::string(); }, "", ""},
      {"WM_ERASEBKGND is left to the painting", BS_PUSHBUTTON, [](HWND h) { return Num(Send(h, WM_ERASEBKGND)); }, "1", ""},
      {"an owner-drawn button asks its parent to draw it", BS_OWNERDRAW,
       [](HWND h) { ui::RenderWindow(GetParent(h)); return Num(Send(h, WM_GETDLGCODE)); }, Num(DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON), "WM_DRAWITEM"},
  };
  Check(cases);
}

TEST_F(ButtonTest, PaintingShowsTheTextOfEveryKind) {
  const DWORD kinds[] = {BS_PUSHBUTTON, BS_DEFPUSHBUTTON, BS_AUTOCHECKBOX, BS_AUTORADIOBUTTON, BS_GROUPBOX, BS_CHECKBOX | BS_PUSHLIKE};
  for (DWORD kind : kinds) {
    HWND h = Make(kind, 120, 24, "Caption");
    EXPECT_NE(ui::RenderWindow(m_parent).FindText("Caption"), nullptr) << kind;
    DestroyWindow(h);
  }
}

}  // namespace
