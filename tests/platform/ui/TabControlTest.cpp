// The tab control: every message it handles, with what it answers and what its parent hears.
#include "tests/platform/ui/ControlTestSupport.h"

namespace {

using uitest::Cat;
using uitest::ControlCase;

// Fixture for "SysTabControl32". The codes are given in the second table, so a case writes what
// the parent heard as text such as "TCN_SELCHANGING TCN_SELCHANGE NM_CLICK".
class TabControlTest : public uitest::ControlTest {
 protected:
  TabControlTest()
      : ControlTest("SysTabControl32", {},
                    {{TCN_SELCHANGING, "TCN_SELCHANGING"}, {TCN_SELCHANGE, "TCN_SELCHANGE"}, {NM_CLICK, "NM_CLICK"}}) {}
};

LRESULT Send(HWND h, UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return SendMessage(h, msg, wp, lp); }

// Inserts a tab with both text and lParam, and returns the control's answer: the index it used, or
// -1 when it refuses.
LRESULT Insert(HWND h, int at, const char* text, LPARAM param = 0) {
  TCITEM t{};
  t.mask = TCIF_TEXT | TCIF_PARAM;
  t.pszText = const_cast<char*>(text);
  t.lParam = param;
  return Send(h, TCM_INSERTITEM, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&t));
}
// Three tabs whose lParam equals their one-based position, so Tabs gives "One1|Two2|Three3".
void Fill(HWND h) {
  Insert(h, 0, "One", 1);
  Insert(h, 1, "Two", 2);
  Insert(h, 2, "Three", 3);
}
// Each tab is written as its text followed by its lParam, joined by "|", for example "A0|B0|C0".
// The count is asked again on every pass.
std::string Tabs(HWND h) {
  std::string out;
  for (int i = 0; i < Send(h, TCM_GETITEMCOUNT); ++i) {
    char buf[32] = {};
    TCITEM t{};
    t.mask = TCIF_TEXT | TCIF_PARAM;
    t.pszText = buf;
    t.cchTextMax = sizeof(buf);
    Send(h, TCM_GETITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&t));
    out += (i ? "|" : "") + std::string(buf) + std::to_string(t.lParam);
  }
  return out;
}
// The centre of tab i, packed the way a mouse message's lParam carries client coordinates. For an
// unknown index the rectangle stays zero and the point is (0,0).
LPARAM CentreOf(HWND h, int i) {
  RECT r{};
  Send(h, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
  return MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

TEST_F(TabControlTest, Items) {
  // "A0|B0|C01": B is inserted first and becomes current. A, inserted before it, moves B to index
  // 1, and C at index 9 goes last, so the selection reads 1. In the delete case, "1" and "0"
  // answer index 1 and index 7, and -1 follows because the current tab was the one removed. In the
  // TCM_SETCURSEL case, "022-1" is the old choice 0, then 2 as both selection and focus, then -1
  // for index 9.
  const ControlCase cases[] = {
      {"TCM_INSERTITEM inserts at an index (past the end: last) and the first tab becomes current", 0,
       [](HWND h) { Insert(h, 0, "B"); Insert(h, 0, "A"); Insert(h, 9, "C"); return Cat({Tabs(h), Num(Send(h, TCM_GETCURSEL))}); }, "A0|B0|C01", ""},
      {"TCM_INSERTITEM refuses a negative index", 0, [](HWND h) { return Num(Insert(h, -1, "x")); }, "-1", ""},
      {"TCM_DELETEITEM removes a tab; the current one goes", 0,
       [](HWND h) { Fill(h); Send(h, TCM_SETCURSEL, 1); return Cat({Num(Send(h, TCM_DELETEITEM, 1)), Num(Send(h, TCM_DELETEITEM, 7)), Tabs(h), Num(Send(h, TCM_GETCURSEL))}); },
       "10One1|Three3-1", ""},
      {"TCM_DELETEALLITEMS empties the row", 0,
       [](HWND h) { Fill(h); Send(h, TCM_DELETEALLITEMS); return Cat({Num(Send(h, TCM_GETITEMCOUNT)), Num(Send(h, TCM_GETCURSEL))}); }, "0-1", ""},
      {"TCM_SETITEM changes what the mask names", 0,
       [](HWND h) {
         Fill(h);
         TCITEM t{};
         t.mask = TCIF_TEXT;
         // Only TCIF_TEXT is in the mask, so the second tab keeps lParam 2 and reads "Zwei2". The
         // answers are 1 for index 1 and 0 for the missing index 5.
         t.pszText = const_cast<char*>("Zwei");
         std::string s = Num(Send(h, TCM_SETITEM, 1, reinterpret_cast<LPARAM>(&t)));
         return s + Tabs(h) + Num(Send(h, TCM_SETITEM, 5, reinterpret_cast<LPARAM>(&t)));
       },
       "1One1|Zwei2|Three30", ""},
      {"TCM_GETITEM refuses a bad index", 0, [](HWND h) { TCITEM t{}; return Num(Send(h, TCM_GETITEM, 0, reinterpret_cast<LPARAM>(&t))); }, "0", ""},
      {"TCM_SETCURSEL chooses quietly and gives the old choice", 0,
       [](HWND h) { Fill(h); return Cat({Num(Send(h, TCM_SETCURSEL, 2)), Num(Send(h, TCM_GETCURSEL)), Num(Send(h, TCM_GETCURFOCUS)), Num(Send(h, TCM_SETCURSEL, 9))}); },
       "022-1", ""},
      {"TCM_SETCURFOCUS chooses as the user does", 0,
       [](HWND h) { Fill(h); Send(h, TCM_SETCURFOCUS, 1); return Num(Send(h, TCM_GETCURSEL)); }, "1", "TCN_SELCHANGING TCN_SELCHANGE"},
      {"TCM_SETIMAGELIST gives the old list, TCM_GETIMAGELIST the new; one row", 0,
       [](HWND h) {
         HIMAGELIST il = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
         // "0" because no list was set before, then "1" for the match, then one row for a control
         // that has no tabs.
         std::string s = Cat({Num(Send(h, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(il))), Num(Send(h, TCM_GETIMAGELIST) == reinterpret_cast<LRESULT>(il)), Num(Send(h, TCM_GETROWCOUNT))});
         ImageList_Destroy(il);
         return s;
       },
       "011", ""},
  };
  Check(cases);
}

TEST_F(TabControlTest, GeometryAndTheUser) {
  // In the arrow case, the third right arrow is pressed while the last tab is already chosen. So
  // three rights and one left give only three notification pairs, and end on tab 1.
  const ControlCase cases[] = {
      {"tabs stand side by side; TCM_HITTEST finds them, nothing below", 0,
       [](HWND h) {
         Fill(h);
         RECT a{}, b{};
         Send(h, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&a));
         Send(h, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&b));
         // `in` aims at the centre of the second tab and `out` at (5,100), below the row.
         // "111-110" reads as: adjacent, index 1, on the label, -1 for `out`, TCHT_NOWHERE, and 0
         // from TCM_GETITEMRECT for index 5.
         TCHITTESTINFO in{POINT{(b.left + b.right) / 2, (b.top + b.bottom) / 2}, 0}, out{POINT{5, 100}, 0};
         return Cat({Num(a.right == b.left), Num(Send(h, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&in))), Num(in.flags == TCHT_ONITEMLABEL),
                     Num(Send(h, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&out))), Num(out.flags == TCHT_NOWHERE), Num(Send(h, TCM_GETITEMRECT, 5, reinterpret_cast<LPARAM>(&a)))});
       },
       "111-110", ""},
      {"TCM_ADJUSTRECT gives the display area of a window rectangle and back", 0,
       [](HWND h) {
         RECT r{0, 0, 200, 120};
         // FALSE shrinks a window rectangle to the display area inside it, and TRUE grows it back.
         // The round trip must restore 0,0,200,120 exactly, so the result is "1" followed by
         // "00200120".
         Send(h, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
         const bool inside = r.left > 0 && r.top > 0 && r.right < 200 && r.bottom < 120;
         Send(h, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&r));
         return Cat({Num(inside), Num(r.left), Num(r.top), Num(r.right), Num(r.bottom)});
       },
       "100200120", ""},
      {"a click on a tab chooses it; the parent hears the change and the click", 0,
       [](HWND h) { Fill(h); Send(h, WM_LBUTTONDOWN, 0, CentreOf(h, 2)); return Cat({Num(Send(h, TCM_GETCURSEL)), Num(GetFocus() == h)}); }, "21",
       "TCN_SELCHANGING TCN_SELCHANGE NM_CLICK"},
      {"a click on the current tab or beside the tabs changes nothing", 0,
       [](HWND h) { Fill(h); Send(h, WM_LBUTTONDOWN, 0, CentreOf(h, 0)); Send(h, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 100)); return Num(Send(h, TCM_GETCURSEL)); },
       "0", "NM_CLICK NM_CLICK"},
      {"TCS_FOCUSNEVER keeps the focus where it is", TCS_FOCUSNEVER,
       [](HWND h) { Fill(h); Send(h, WM_LBUTTONDOWN, 0, CentreOf(h, 1)); return Num(GetFocus() == h); }, "0", "TCN_SELCHANGING TCN_SELCHANGE NM_CLICK"},
      {"the right and left arrows choose the next and previous tab", 0,
       [](HWND h) { Fill(h); Send(h, WM_KEYDOWN, VK_RIGHT); Send(h, WM_KEYDOWN, VK_RIGHT); Send(h, WM_KEYDOWN, VK_RIGHT); Send(h, WM_KEYDOWN, VK_LEFT); return Num(Send(h, TCM_GETCURSEL)); },
       "1", "TCN_SELCHANGING TCN_SELCHANGE TCN_SELCHANGING TCN_SELCHANGE TCN_SELCHANGING TCN_SELCHANGE"},
      {"a tab control wants the arrows and paints its background itself", 0,
       [](HWND h) { return Cat({Num(Send(h, WM_GETDLGCODE)), Num(Send(h, WM_ERASEBKGND))}); }, Num(DLGC_WANTARROWS) + "1", ""},
  };
  Check(cases);
}

TEST_F(TabControlTest, AParentRefusingTheChangeKeepsTheTab) {
  HWND h = Make(0);
  Fill(h);
  // TCN_SELCHANGING goes into the log's refused set. The expected selection 0 and the lone logged
  // code show that the parent refuses the change and TCN_SELCHANGE never follows.
  uitest::Log().refused.insert(TCN_SELCHANGING);
  SendMessage(h, WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(SendMessage(h, TCM_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(uitest::Log().Take(), "TCN_SELCHANGING");
}

TEST_F(TabControlTest, PaintingShowsEveryTab) {
  HWND h = Make(0);
  Fill(h);
  // Rendering the parent includes the tab control's own painting, so each tab text must appear
  // there.
  ui::Rendering r = ui::RenderWindow(m_parent);
  for (const char* t : {"One", "Two", "Three"}) EXPECT_NE(r.FindText(t), nullptr) << t;
}

}  // namespace
