// The combo box control: every message it handles, with what it answers and what its parent hears.
#include <cstring>

#include "tests/platform/ui/ControlTestSupport.h"

namespace {

using uitest::Cat;
using uitest::ControlCase;

class ComboBoxTest : public uitest::ControlTest {
 protected:
  ComboBoxTest()
      : ControlTest("ComboBox",
                    {{CBN_SELCHANGE, "CBN_SELCHANGE"}, {CBN_SETFOCUS, "CBN_SETFOCUS"}, {CBN_KILLFOCUS, "CBN_KILLFOCUS"},
                     {CBN_EDITCHANGE, "CBN_EDITCHANGE"}, {CBN_EDITUPDATE, "CBN_EDITUPDATE"}, {CBN_DROPDOWN, "CBN_DROPDOWN"},
                     {CBN_CLOSEUP, "CBN_CLOSEUP"}},
                    {}) {}
};

LRESULT Send(HWND h, UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return SendMessage(h, msg, wp, lp); }
LPARAM Str(const char* s) { return reinterpret_cast<LPARAM>(s); }

void Fill(HWND h, std::initializer_list<const char*> items) {
  for (const char* s : items) Send(h, CB_ADDSTRING, 0, Str(s));
  uitest::Log().heard.clear();
}
std::string Items(HWND h) {
  std::string out;
  for (int i = 0; i < Send(h, CB_GETCOUNT); ++i) {
    char buf[64] = {};
    Send(h, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
    out += (i ? "|" : "") + std::string(buf);
  }
  return out;
}
std::string TextOf(HWND h) {
  char buf[64] = {};
  GetWindowText(h, buf, sizeof(buf));
  return buf;
}
HWND EditOf(HWND h) { return GetDlgItem(h, IDC_COMBO_EDIT); }

TEST_F(ComboBoxTest, ItemsMapOntoTheListMessages) {
  const ControlCase cases[] = {
      {"CB_ADDSTRING appends, CBS_SORT keeps order", CBS_DROPDOWNLIST | CBS_SORT,
       [](HWND h) { Fill(h, {"b", "a"}); return Items(h); }, "a|b", ""},
      {"CB_INSERTSTRING inserts at an index, CB_DELETESTRING removes", CBS_DROPDOWNLIST,
       [](HWND h) { Fill(h, {"a", "c"}); Send(h, CB_INSERTSTRING, 1, Str("b")); Send(h, CB_DELETESTRING, 0); return Items(h); }, "b|c", ""},
      {"CB_GETLBTEXTLEN, CB_SETITEMDATA and CB_GETITEMDATA work on an item", CBS_DROPDOWNLIST,
       [](HWND h) { Fill(h, {"abc"}); Send(h, CB_SETITEMDATA, 0, 9); return Cat({Num(Send(h, CB_GETLBTEXTLEN, 0)), Num(Send(h, CB_GETITEMDATA, 0))}); }, "39", ""},
      {"CB_FINDSTRING finds a beginning, CB_FINDSTRINGEXACT the whole text", CBS_DROPDOWNLIST,
       [](HWND h) { Fill(h, {"alpha", "al"}); return Cat({Num(Send(h, CB_FINDSTRING, static_cast<WPARAM>(-1), Str("AL"))), Num(Send(h, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), Str("AL")))}); },
       "01", ""},
      {"CB_SETCURSEL selects quietly and shows the item in the edit child", CBS_DROPDOWN,
       [](HWND h) { Fill(h, {"one", "two"}); Send(h, CB_SETCURSEL, 1); return Cat({Num(Send(h, CB_GETCURSEL)), TextOf(EditOf(h))}); }, "1two", ""},
      {"CB_SETCURSEL -1 empties the edit child", CBS_DROPDOWN,
       [](HWND h) { Fill(h, {"one"}); Send(h, CB_SETCURSEL, 0); Send(h, CB_SETCURSEL, static_cast<WPARAM>(-1)); return Cat({Num(Send(h, CB_GETCURSEL)), TextOf(h)}); }, "-1", ""},
      {"CB_SELECTSTRING selects by a beginning and shows it", CBS_DROPDOWN,
       [](HWND h) { Fill(h, {"one", "two"}); return Cat({Num(Send(h, CB_SELECTSTRING, static_cast<WPARAM>(-1), Str("t"))), TextOf(h)}); }, "1two", ""},
      {"CB_RESETCONTENT empties the list and the edit child", CBS_DROPDOWN,
       [](HWND h) { Fill(h, {"one"}); Send(h, CB_SETCURSEL, 0); Send(h, CB_RESETCONTENT); return Cat({Num(Send(h, CB_GETCOUNT)), TextOf(h)}); }, "0", ""},
      {"CB_GETITEMHEIGHT follows the font; CB_SETITEMHEIGHT changes nothing", CBS_DROPDOWNLIST,
       [](HWND h) { LRESULT a = Send(h, CB_GETITEMHEIGHT); Send(h, CB_SETITEMHEIGHT, 0, 50); return Num(Send(h, CB_GETITEMHEIGHT) == a && a > 2); }, "1", ""},
  };
  Check(cases);
}

TEST_F(ComboBoxTest, TheEditChild) {
  const ControlCase cases[] = {
      {"a drop-down list has no edit child", CBS_DROPDOWNLIST,
       [](HWND h) { return Cat({Num(EditOf(h) != nullptr), Num(Send(h, CB_SETEDITSEL, 0, MAKELPARAM(0, 1))), Num(Send(h, CB_GETEDITSEL))}); }, "0-1-1", ""},
      {"typing into the edit child tells the parent CBN_EDITUPDATE and CBN_EDITCHANGE", CBS_DROPDOWN,
       [](HWND h) { Send(h, WM_CHAR, 'x'); return TextOf(h); }, "x", "CBN_EDITUPDATE CBN_EDITCHANGE"},
      {"CB_LIMITTEXT limits the edit child", CBS_DROPDOWN,
       [](HWND h) { Send(h, CB_LIMITTEXT, 2); Send(h, WM_CHAR, 'a'); Send(h, WM_CHAR, 'b'); Send(h, WM_CHAR, 'c'); return TextOf(h); }, "ab",
       "CBN_EDITUPDATE CBN_EDITCHANGE CBN_EDITUPDATE CBN_EDITCHANGE"},
      {"CB_SETEDITSEL and CB_GETEDITSEL select in the edit child", CBS_DROPDOWN,
       [](HWND h) {
         SetWindowText(h, "hello");
         Send(h, CB_SETEDITSEL, 0, MAKELPARAM(1, 3));
         DWORD a = 0, b = 0;
         Send(h, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
         return Num(a) + Num(b);
       },
       "13", ""},
      {"WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH go to the edit child", CBS_DROPDOWN,
       [](HWND h) { SetWindowText(h, "free"); return Cat({TextOf(EditOf(h)), Num(GetWindowTextLength(h))}); }, "free4", ""},
      {"without an edit child WM_SETTEXT chooses the item of that text", CBS_DROPDOWNLIST,
       [](HWND h) {
         Fill(h, {"one", "two"});
         return Cat({Num(SetWindowText(h, "TWO")), Num(Send(h, CB_GETCURSEL)), TextOf(h), Num(GetWindowTextLength(h)), Num(Send(h, WM_SETTEXT, 0, Str("x")))});
       },
       "11two3-1", ""},
      {"WM_SETFONT reaches the edit child", CBS_DROPDOWN,
       [](HWND h) {
         HFONT f = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
         Send(h, WM_SETFONT, reinterpret_cast<WPARAM>(f));
         return Num(Send(EditOf(h), WM_GETFONT) == reinterpret_cast<LRESULT>(f) && Send(h, WM_GETFONT) == reinterpret_cast<LRESULT>(f));
       },
       "1", ""},
      {"the focus goes into the edit child and the parent hears the combo box's focus", CBS_DROPDOWN,
       [](HWND h) { SetFocus(h); std::string s = Num(GetFocus() == EditOf(h)); SetFocus(GetParent(h)); return s; }, "1",
       "CBN_SETFOCUS CBN_KILLFOCUS"},
      {"Up and Down in the edit child choose items", CBS_DROPDOWN,
       [](HWND h) { Fill(h, {"one", "two"}); Send(EditOf(h), WM_KEYDOWN, VK_DOWN); Send(EditOf(h), WM_KEYDOWN, VK_DOWN); return TextOf(h); }, "two",
       "CBN_SELCHANGE CBN_SELCHANGE"},
  };
  Check(cases);
}

TEST_F(ComboBoxTest, TheListAndTheUser) {
  const ControlCase cases[] = {
      {"CB_SHOWDROPDOWN opens and closes the list, telling the parent", CBS_DROPDOWNLIST,
       [](HWND h) {
         Send(h, CB_SHOWDROPDOWN, TRUE);
         Send(h, CB_SHOWDROPDOWN, TRUE);  // open already: no second notification
         std::string s = Num(Send(h, CB_GETDROPPEDSTATE));
         Send(h, CB_SHOWDROPDOWN, FALSE);
         return s + Num(Send(h, CB_GETDROPPEDSTATE));
       },
       "10", "CBN_DROPDOWN CBN_CLOSEUP"},
      {"a click takes the focus and opens the list, a second closes it", CBS_DROPDOWNLIST,
       [](HWND h) { Send(h, WM_LBUTTONDOWN); Send(h, WM_LBUTTONDOWN); return Num(GetFocus() == h); }, "1", "CBN_SETFOCUS CBN_DROPDOWN CBN_CLOSEUP"},
      {"F4 toggles the list", CBS_DROPDOWNLIST, [](HWND h) { Send(h, WM_KEYDOWN, VK_F4); return Num(Send(h, CB_GETDROPPEDSTATE)); }, "1", "CBN_DROPDOWN"},
      {"losing the focus closes the list", CBS_DROPDOWNLIST,
       [](HWND h) { SetFocus(h); Send(h, CB_SHOWDROPDOWN, TRUE); SetFocus(GetParent(h)); return Num(Send(h, CB_GETDROPPEDSTATE)); }, "0",
       "CBN_SETFOCUS CBN_DROPDOWN CBN_CLOSEUP CBN_KILLFOCUS"},
      {"Down and Up choose the next and previous item, not past the ends", CBS_DROPDOWNLIST,
       [](HWND h) {
         Fill(h, {"a", "b"});
         Send(h, WM_KEYDOWN, VK_DOWN);
         Send(h, WM_KEYDOWN, VK_DOWN);
         Send(h, WM_KEYDOWN, VK_DOWN);
         std::string s = Num(Send(h, CB_GETCURSEL));
         Send(h, WM_KEYDOWN, VK_UP);
         Send(h, WM_KEYDOWN, VK_UP);
         return s + Num(Send(h, CB_GETCURSEL));
       },
       "10", "CBN_SELCHANGE CBN_SELCHANGE CBN_SELCHANGE"},
      {"a character chooses the next item it begins", CBS_DROPDOWNLIST,
       [](HWND h) { Fill(h, {"apple", "banana", "avocado"}); Send(h, WM_CHAR, 'a'); Send(h, WM_CHAR, 'a'); Send(h, WM_CHAR, 'z'); return TextOf(h); },
       "avocado", "CBN_SELCHANGE CBN_SELCHANGE"},
      {"the dropped rectangle is the window's, the dropped width its client width", CBS_DROPDOWNLIST,
       [](HWND h) {
         RECT r{}, w{};
         Send(h, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&r));
         GetWindowRect(h, &w);
         return Cat({Num(EqualRect(&r, &w)), Num(Send(h, CB_GETDROPPEDWIDTH)), Num(Send(h, CB_SETDROPPEDWIDTH, 50))});
       },
       "1200200", ""},
      {"a combo box wants arrows and characters and paints its background itself", CBS_DROPDOWNLIST,
       [](HWND h) { return Cat({Num(Send(h, WM_GETDLGCODE)), Num(Send(h, WM_ERASEBKGND))}); }, Num(DLGC_WANTARROWS | DLGC_WANTCHARS) + "1", ""},
  };
  Check(cases);
}

TEST_F(ComboBoxTest, PaintingShowsTheChoiceAndTheOpenList) {
  HWND h = Make(CBS_DROPDOWNLIST, 150, 120);
  Fill(h, {"first", "second"});
  Send(h, CB_SETCURSEL, 1);
  ui::Rendering closed = ui::RenderWindow(m_parent);
  EXPECT_NE(closed.FindText("second"), nullptr);
  EXPECT_EQ(closed.FindText("first"), nullptr);
  Send(h, CB_SHOWDROPDOWN, TRUE);
  EXPECT_NE(ui::RenderWindow(m_parent).FindText("first"), nullptr);
}

}  // namespace
