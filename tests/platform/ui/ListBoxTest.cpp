// The list box control: every message it handles, with what it answers and what its parent hears.
#include "tests/platform/ui/ControlTestSupport.h"

namespace {

using uitest::ControlCase;

class ListBoxTest : public uitest::ControlTest {
 protected:
  // The names let the log of the parent's notifications be compared as text; a list box sends just
  // these four codes.
  ListBoxTest()
      : ControlTest("ListBox",
                    {{LBN_SELCHANGE, "LBN_SELCHANGE"}, {LBN_DBLCLK, "LBN_DBLCLK"}, {LBN_SETFOCUS, "LBN_SETFOCUS"},
                     {LBN_KILLFOCUS, "LBN_KILLFOCUS"}},
                    {}) {}
};

// Fills in 0 for the parameters a message does not use.
LRESULT Send(HWND h, UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return SendMessage(h, msg, wp, lp); }
LPARAM Str(const char* s) { return reinterpret_cast<LPARAM>(s); }

// Adds the items; the texts of all items after it, "|"-separated.
void Fill(HWND h, std::initializer_list<const char*> items) {
  for (const char* s : items) Send(h, LB_ADDSTRING, 0, Str(s));
}
// Reads each item into a 64-byte buffer, with "|" between texts and none before the first.
std::string Items(HWND h) {
  std::string out;
  for (int i = 0; i < Send(h, LB_GETCOUNT); ++i) {
    char buf[64] = {};
    Send(h, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
    out += (i ? "|" : "") + std::string(buf);
  }
  return out;
}
// One digit per item: "1" when LB_GETSEL reports it selected, so "101" means the first and third.
std::string Selected(HWND h) {
  std::string out;
  for (int i = 0; i < Send(h, LB_GETCOUNT); ++i) out += Send(h, LB_GETSEL, static_cast<WPARAM>(i)) ? "1" : "0";
  return out;
}
// A point 5 pixels in and 1 below the top of row i: with items 16 high, row 1 is at (5, 17), and
// rows past the items fall below them.
LPARAM Row(HWND h, int i) { return MAKELPARAM(5, static_cast<int>(Send(h, LB_GETITEMHEIGHT)) * i + 1); }

// Each case gives the style, a function whose result text is compared, and the notifications the
// parent must hear.
TEST_F(ListBoxTest, Items) {
  const ControlCase cases[] = {
      {"LB_ADDSTRING appends and gives the index", 0,
       [](HWND h) { Send(h, LB_ADDSTRING, 0, Str("b")); return uitest::Cat({Num(Send(h, LB_ADDSTRING, 0, Str("a"))), Items(h)}); }, "1b|a", ""},
      {"LBS_SORT keeps the items in order ignoring case", LBS_SORT, [](HWND h) { Fill(h, {"b", "C", "a"}); return Items(h); }, "a|b|C", ""},
      {"LB_INSERTSTRING inserts at an index, -1 at the end", 0,
       [](HWND h) { Fill(h, {"a", "c"}); Send(h, LB_INSERTSTRING, 1, Str("b")); Send(h, LB_INSERTSTRING, static_cast<WPARAM>(-1), Str("d")); return Items(h); },
       "a|b|c|d", ""},
      {"LB_DELETESTRING gives the count left, LB_ERR for a bad index", 0,
       [](HWND h) { Fill(h, {"a", "b"}); return uitest::Cat({Num(Send(h, LB_DELETESTRING, 0)), Num(Send(h, LB_DELETESTRING, 5)), Items(h)}); }, "1-1b", ""},
      {"LB_RESETCONTENT empties the list", 0, [](HWND h) { Fill(h, {"a", "b"}); Send(h, LB_RESETCONTENT); return Num(Send(h, LB_GETCOUNT)); }, "0", ""},
      {"LB_GETTEXTLEN gives a text's length", 0, [](HWND h) { Fill(h, {"abc"}); return Num(Send(h, LB_GETTEXTLEN, 0)) + Num(Send(h, LB_GETTEXTLEN, 1)); },
       "3-1", ""},
      {"LB_SETITEMDATA keeps a value LB_GETITEMDATA gives", 0,
       [](HWND h) { Fill(h, {"a"}); Send(h, LB_SETITEMDATA, 0, 42); return Num(Send(h, LB_GETITEMDATA, 0)) + Num(Send(h, LB_SETITEMDATA, 3, 1)); }, "42-1",
       ""},
      {"LB_FINDSTRING finds a beginning after an index, wrapping; LB_FINDSTRINGEXACT the whole text", 0,
       [](HWND h) {
         // "AP" from -1 finds apple at 0 despite case; "apr" after index 1 checks "ap", wraps to
         // apple and finds Apricot at 1; the exact "AP" is "ap" at 2; "x" is -1: "012-1".
         Fill(h, {"apple", "Apricot", "ap"});
         return Num(Send(h, LB_FINDSTRING, static_cast<WPARAM>(-1), Str("AP"))) + Num(Send(h, LB_FINDSTRING, 1, Str("apr"))) +
                Num(Send(h, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), Str("AP"))) + Num(Send(h, LB_FINDSTRING, 0, Str("x")));
       },
       "012-1", ""},
  };
  Check(cases);
}

TEST_F(ListBoxTest, Selection) {
  const ControlCase cases[] = {
      {"LB_SETCURSEL selects one item without telling the parent", LBS_NOTIFY,
       [](HWND h) { Fill(h, {"a", "b"}); Send(h, LB_SETCURSEL, 1); return Num(Send(h, LB_GETCURSEL)) + Selected(h); }, "101", ""},
      {"LB_SETCURSEL -1 or past the end selects nothing", 0,
       [](HWND h) { Fill(h, {"a", "b"}); Send(h, LB_SETCURSEL, 1); return uitest::Cat({Num(Send(h, LB_SETCURSEL, 7)), Num(Send(h, LB_GETCURSEL)), Selected(h)}); }, "-1-100",
       ""},
      {"LB_SELECTSTRING selects the first item beginning with the text", 0,
       [](HWND h) { Fill(h, {"one", "two"}); return uitest::Cat({Num(Send(h, LB_SELECTSTRING, static_cast<WPARAM>(-1), Str("T"))), Selected(h)}); }, "101", ""},
      {"LB_SETSEL selects in a multiple-selection list, -1 for every item; LB_GETSELCOUNT and LB_GETSELITEMS tell", LBS_MULTIPLESEL,
       [](HWND h) {
         // All three are selected with lParam -1, then b is cleared: "101", count 2, two items 0
         // and 2, and the caret left at 1, giving "10122021".
         Fill(h, {"a", "b", "c"});
         Send(h, LB_SETSEL, TRUE, -1);
         Send(h, LB_SETSEL, FALSE, 1);
         int sel[4] = {};
         LRESULT n = Send(h, LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(sel));
         return Selected(h) + Num(Send(h, LB_GETSELCOUNT)) + Num(n) + Num(sel[0]) + Num(sel[1]) + Num(Send(h, LB_GETCARETINDEX));
       },
       "10122021", ""},
      {"LB_SETTOPINDEX scrolls within the items", 0,
       [](HWND h) { Fill(h, {"a", "b", "c"}); Send(h, LB_SETTOPINDEX, 9); return Num(Send(h, LB_GETTOPINDEX)); }, "2", ""},
      {"LB_SETCARETINDEX moves the caret to an item", 0,
       [](HWND h) { Fill(h, {"a", "b"}); Send(h, LB_SETCARETINDEX, 1); Send(h, LB_SETCARETINDEX, 5); return Num(Send(h, LB_GETCARETINDEX)); }, "1", ""},
      {"LB_SETITEMHEIGHT sets the height LB_GETITEMHEIGHT and LB_GETITEMRECT use", 0,
       [](HWND h) {
         // With height 20, item 1 spans 20 to 40; item 2 does not exist and its rectangle request
         // gives -1.
         Fill(h, {"a", "b"});
         Send(h, LB_SETITEMHEIGHT, 0, 20);
         RECT r{};
         Send(h, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
         return uitest::Cat({Num(Send(h, LB_GETITEMHEIGHT)), " ", Num(r.top), "-", Num(r.bottom), " ", Num(Send(h, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r)))});
       },
       "20 20-40 -1", ""},
      {"LB_ITEMFROMPOINT gives the item and whether the point is past the last", 0,
       [](HWND h) {
         // y 25 lies in item 1; y 99 lies past the last item, so the high word is set along with
         // item 1 in the low word.
         Fill(h, {"a", "b"});
         Send(h, LB_SETITEMHEIGHT, 0, 20);
         return Num(Send(h, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 25))) + " " + Num(Send(h, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 99)));
       },
       "1 " + Num(MAKELRESULT(1, 1)), ""},
  };
  Check(cases);
}

TEST_F(ListBoxTest, TheUserSelects) {
  const ControlCase cases[] = {
      {"a click selects the item under it and takes the focus", LBS_NOTIFY,
       [](HWND h) { Fill(h, {"a", "b"}); Send(h, WM_LBUTTONDOWN, 0, Row(h, 1)); return Selected(h); }, "01", "LBN_SETFOCUS LBN_SELCHANGE"},
      {"without LBS_NOTIFY the parent hears nothing", 0,
       [](HWND h) { Fill(h, {"a", "b"}); Send(h, WM_LBUTTONDOWN, 0, Row(h, 1)); Send(h, WM_LBUTTONDBLCLK, 0, Row(h, 1)); return Selected(h); }, "01", ""},
      {"a click below the items selects nothing", LBS_NOTIFY,
       [](HWND h) { Fill(h, {"a"}); Send(h, WM_LBUTTONDOWN, 0, Row(h, 3)); return Selected(h); }, "0", "LBN_SETFOCUS"},
      {"a double click tells the parent LBN_DBLCLK", LBS_NOTIFY,
       [](HWND h) { Fill(h, {"a", "b"}); SetFocus(h); Send(h, WM_LBUTTONDBLCLK, 0, Row(h, 0)); return Selected(h); }, "00", "LBN_SETFOCUS LBN_DBLCLK"},
      {"clicks toggle items of a multiple-selection list", LBS_NOTIFY | LBS_MULTIPLESEL,
       [](HWND h) { Fill(h, {"a", "b"}); SetFocus(h); Send(h, WM_LBUTTONDOWN, 0, Row(h, 0)); Send(h, WM_LBUTTONDOWN, 0, Row(h, 1)); Send(h, WM_LBUTTONDOWN, 0, Row(h, 0)); return Selected(h); },
       "01", "LBN_SETFOCUS LBN_SELCHANGE LBN_SELCHANGE LBN_SELCHANGE"},
      {"Ctrl+click adds to an extended selection, a plain click selects one", LBS_EXTENDEDSEL,
       [](HWND h) {
         // Ctrl is reported held only around the second click: "101" after it, then the plain
         // click on b leaves "010".
         Fill(h, {"a", "b", "c"});
         Send(h, WM_LBUTTONDOWN, 0, Row(h, 0));
         ui::SetKeyDown(VK_CONTROL, true);
         Send(h, WM_LBUTTONDOWN, 0, Row(h, 2));
         ui::SetKeyDown(VK_CONTROL, false);
         std::string s = Selected(h);
         Send(h, WM_LBUTTONDOWN, 0, Row(h, 1));
         return s + Selected(h);
       },
       "101010", ""},
      {"arrows, Home and End move the selection", LBS_NOTIFY,
       [](HWND h) {
         // Down from no selection picks a, End picks c ("2"), Down at the end is silent, Up and
         // Home end at 0: four changes, "20".
         Fill(h, {"a", "b", "c"});
         Send(h, WM_KEYDOWN, VK_DOWN);
         Send(h, WM_KEYDOWN, VK_END);
         std::string s = Num(Send(h, LB_GETCURSEL));
         Send(h, WM_KEYDOWN, VK_DOWN);  // at the end already: no change
         Send(h, WM_KEYDOWN, VK_UP);
         Send(h, WM_KEYDOWN, VK_HOME);
         return s + Num(Send(h, LB_GETCURSEL));
       },
       "20", "LBN_SELCHANGE LBN_SELCHANGE LBN_SELCHANGE LBN_SELCHANGE"},
      {"the focus comes and goes with LBN_SETFOCUS and LBN_KILLFOCUS", LBS_NOTIFY,
       [](HWND h) { SetFocus(h); SetFocus(GetParent(h)); return Num(Send(h, WM_GETDLGCODE)); }, Num(DLGC_WANTARROWS | DLGC_WANTCHARS),
       "LBN_SETFOCUS LBN_KILLFOCUS"},
      {"a list box with a border gets the client edge", WS_BORDER,
       [](HWND h) { return Num((GetWindowLong(h, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0) + Num(Send(h, WM_ERASEBKGND)); }, "11", ""},
  };
  Check(cases);
}

TEST_F(ListBoxTest, PaintingShowsTheItemsFromTheTopOne) {
  // Setting the top index to 1 scrolls "first" out of the painted items.
  HWND h = Make(0);
  Fill(h, {"first", "second"});
  Send(h, LB_SETTOPINDEX, 1);
  ui::Rendering r = ui::RenderWindow(m_parent);
  EXPECT_EQ(r.FindText("first"), nullptr);
  EXPECT_NE(r.FindText("second"), nullptr);
}

}  // namespace
