// The list view in report view: every message it handles, with what it answers and what its parent hears.
#include <cstdio>
#include <cstring>

#include "tests/platform/ui/ControlTestSupport.h"

namespace {

using uitest::Cat;
using uitest::ControlCase;

class ListViewTest : public uitest::ControlTest {
 protected:
  // The pairs give the word each notification code is logged as, and the cases' expected notes are
  // those words joined by spaces, such as "CHANGING CHANGED".
  ListViewTest()
      : ControlTest("SysListView32", {},
                    {{LVN_ITEMCHANGING, "CHANGING"}, {LVN_ITEMCHANGED, "CHANGED"}, {LVN_INSERTITEM, "INSERT"},
                     {LVN_DELETEITEM, "DELETE"}, {LVN_DELETEALLITEMS, "DELETEALL"}, {LVN_COLUMNCLICK, "COLUMNCLICK"},
                     {LVN_GETDISPINFO, "GETDISPINFO"}, {LVN_KEYDOWN, "KEYDOWN"}, {NM_CLICK, "NM_CLICK"},
                     {NM_DBLCLK, "NM_DBLCLK"}, {NM_RCLICK, "NM_RCLICK"}}) {}
};

// The defaults let a message that takes no parameters be sent as Send(h, msg).
LRESULT Send(HWND h, UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return SendMessage(h, msg, wp, lp); }

// Returns the index the view answers for the new column, which can be lower than at when at is
// past the end.
LRESULT AddColumn(HWND h, int at, const char* text, int width, int fmt = LVCFMT_LEFT) {
  LVCOLUMN c{};
  c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
  c.pszText = const_cast<char*>(text);
  c.cx = width;
  c.fmt = fmt;
  return Send(h, LVM_INSERTCOLUMN, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&c));
}
// LVIF_PARAM stores param with the item, which LVFI_PARAM searches and the LVM_SORTITEMS
// comparison read.
LRESULT AddItem(HWND h, int at, const char* text, LPARAM param = 0) {
  LVITEM it{};
  it.mask = LVIF_TEXT | LVIF_PARAM;
  it.iItem = at;
  it.pszText = const_cast<char*>(text);
  it.lParam = param;
  return Send(h, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&it));
}
// LVM_SETITEMTEXT takes the item in wParam and only the sub-item and text from the struct, so no
// mask is set.
void SetText(HWND h, int item, int sub, const char* text) {
  LVITEM it{};
  it.iSubItem = sub;
  it.pszText = const_cast<char*>(text);
  Send(h, LVM_SETITEMTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it));
}
// The buffer starts zeroed, so a refused request, such as an item past the end, gives an empty
// string. Texts longer than 31 characters come back cut.
std::string TextAt(HWND h, int item, int sub) {
  char buf[32] = {};
  LVITEM it{};
  it.iSubItem = sub;
  it.pszText = buf;
  it.cchTextMax = sizeof(buf);
  Send(h, LVM_GETITEMTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it));
  return buf;
}
// Two columns, three items ("a" 1, "b" 2, "c" 3) with a second column; the parent hears nothing of it.
void Fill(HWND h) {
  // The widths 60 and 40 put the second column at 60..100 and a full row at 0..100, which the
  // geometry and hit-test cases count on.
  AddColumn(h, 0, "Name", 60);
  AddColumn(h, 1, "Value", 40, LVCFMT_RIGHT);
  const char* names[] = {"a", "b", "c"};
  for (int i = 0; i < 3; ++i) {
    // Each item's parameter is its position plus one, so "a" 1, "b" 2, "c" 3, and its second
    // column reads "10", "20", "30".
    AddItem(h, i, names[i], i + 1);
    SetText(h, i, 1, std::to_string(10 * (i + 1)).c_str());
  }
  // The three insertions each send INSERT, so the log is cleared to leave each case's expected
  // notes for its own steps only.
  uitest::Log().heard.clear();
}
std::string Items(HWND h) {
  std::string out;
  // Concatenates the first-column texts in order; with Fill's items this gives "abc".
  for (int i = 0; i < Send(h, LVM_GETITEMCOUNT); ++i) out += TextAt(h, i, 0);
  return out;
}
std::string SelectedItems(HWND h) {
  std::string out;
  // One digit per item, 1 when selected: with only "b" selected this gives "010".
  for (int i = 0; i < Send(h, LVM_GETITEMCOUNT); ++i) out += Send(h, LVM_GETITEMSTATE, static_cast<WPARAM>(i), LVIS_SELECTED) ? "1" : "0";
  return out;
}
// Only the bits in mask change, so state 0 with a bit in mask clears that bit.
void SetState(HWND h, int i, UINT state, UINT mask) {
  LVITEM it{};
  it.state = state;
  it.stateMask = mask;
  Send(h, LVM_SETITEMSTATE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it));
}
// The point is x across, mid-height of item i's row; the default x of 5 lies in the first column.
// MAKELPARAM packs it as mouse messages take it.
LPARAM RowPoint(HWND h, int i, int x = 5) {
  RECT r{};
  Send(h, LVM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
  return MAKELPARAM(x, (r.top + r.bottom) / 2);
}

TEST_F(ListViewTest, Columns) {
  const ControlCase cases[] = {
      {"LVM_INSERTCOLUMN gives the index (past the end: last); LVM_GETCOLUMN what the mask asks", 0,
       [](HWND h) {
         AddColumn(h, 0, "B", 30);
         // Index 9 is past the end of one column, so the view answers 1, the last place.
         std::string s = Num(AddColumn(h, 9, "C", 40, LVCFMT_CENTER));
         char buf[8] = {};
         LVCOLUMN c{};
         c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
         c.pszText = buf;
         c.cchTextMax = sizeof(buf);
         Send(h, LVM_GETCOLUMN, 1, reinterpret_cast<LPARAM>(&c));
         // Traced: "1" from the insert, "C", width "40", "1" for centred, then "0" because column
         // 2 does not exist, giving "1C4010".
         return Cat({s, buf, Num(c.cx), Num(c.fmt == LVCFMT_CENTER), Num(Send(h, LVM_GETCOLUMN, 2, reinterpret_cast<LPARAM>(&c)))});
       },
       "1C4010", ""},
      {"a column inserted before others moves their sub-item texts along", 0,
       [](HWND h) { Fill(h); AddColumn(h, 1, "New", 20); return Cat({TextAt(h, 0, 1), "|", TextAt(h, 0, 2)}); }, "|10", ""},
      {"LVM_DELETECOLUMN takes its texts along", 0,
       [](HWND h) { Fill(h); return Cat({Num(Send(h, LVM_DELETECOLUMN, 0)), TextAt(h, 1, 0), Num(Send(h, LVM_DELETECOLUMN, 5))}); }, "1200", ""},
      {"LVM_SETCOLUMN changes what the mask names", 0,
       [](HWND h) {
         Fill(h);
         LVCOLUMN c{};
         c.mask = LVCF_WIDTH;
         c.cx = 77;
         // Traced: 1 for the set, width 77, then 0 for column 4, which does not exist: "1770".
         return Cat({Num(Send(h, LVM_SETCOLUMN, 1, reinterpret_cast<LPARAM>(&c))), Num(Send(h, LVM_GETCOLUMNWIDTH, 1)), Num(Send(h, LVM_SETCOLUMN, 4, reinterpret_cast<LPARAM>(&c)))});
       },
       "1770", ""},
      {"LVM_SETCOLUMNWIDTH sets a width; LVSCW_AUTOSIZE fits the texts, LVSCW_AUTOSIZE_USEHEADER the header too", 0,
       [](HWND h) {
         // The width of 10 is far below what this header needs, which the last autosize must widen
         // past 60.
         AddColumn(h, 0, "A very long header text", 10);
         AddItem(h, 0, "x");
         Send(h, LVM_SETCOLUMNWIDTH, 0, 33);
         const LRESULT set = Send(h, LVM_GETCOLUMNWIDTH, 0);
         Send(h, LVM_SETCOLUMNWIDTH, 0, LVSCW_AUTOSIZE);
         const LRESULT fit = Send(h, LVM_GETCOLUMNWIDTH, 0);
         Send(h, LVM_SETCOLUMNWIDTH, 0, LVSCW_AUTOSIZE_USEHEADER);
         const LRESULT header = Send(h, LVM_GETCOLUMNWIDTH, 0);
         // "x" fits in less than 33, the header text needs more than 60, and column 3 does not
         // exist, so both its width calls answer 0.
         return Cat({Num(set), " ", Num(fit < 33), Num(header > 60), Num(Send(h, LVM_SETCOLUMNWIDTH, 3, 10)), Num(Send(h, LVM_GETCOLUMNWIDTH, 3))});
       },
       "33 1100", "INSERT"},
  };
  Check(cases);
}

TEST_F(ListViewTest, Items) {
  const ControlCase cases[] = {
      {"LVM_INSERTITEM inserts at an index and tells the parent", 0,
       [](HWND h) { AddItem(h, 0, "b"); AddItem(h, 0, "a"); return Cat({Num(AddItem(h, 99, "c")), Items(h)}); }, "2abc", "INSERT INSERT INSERT"},
      {"LVS_SORTASCENDING and LVS_SORTDESCENDING keep the order ignoring case", LVS_SORTASCENDING,
       [](HWND h) { AddItem(h, 0, "b"); AddItem(h, 0, "C"); AddItem(h, 0, "a"); return Items(h); }, "abC", "INSERT INSERT INSERT"},
      {"LVS_SORTDESCENDING sorts the other way", LVS_SORTDESCENDING,
       [](HWND h) { AddItem(h, 0, "b"); AddItem(h, 0, "C"); AddItem(h, 0, "a"); return Items(h); }, "Cba", "INSERT INSERT INSERT"},
      {"LVM_DELETEITEM tells the parent and removes; a bad index is refused", 0,
       [](HWND h) { Fill(h); return Cat({Num(Send(h, LVM_DELETEITEM, 1)), Num(Send(h, LVM_DELETEITEM, 7)), Items(h)}); }, "10ac", "DELETE"},
      {"LVM_DELETEALLITEMS tells the parent once", 0,
       [](HWND h) { Fill(h); return Cat({Num(Send(h, LVM_DELETEALLITEMS)), Num(Send(h, LVM_GETITEMCOUNT))}); }, "10", "DELETEALL"},
      {"LVM_SETITEMTEXT and LVM_GETITEMTEXT work on sub-items; the length comes back", 0,
       [](HWND h) {
         Fill(h);
         // Sub-item 3 lies past the two columns, yet its text is kept and read back.
         SetText(h, 2, 3, "far");
         // A 3-character buffer holds "fa" and its terminator; the answer 2 is the length copied,
         // not that of "far".
         char buf[3] = {};
         LVITEM it{};
         it.iSubItem = 3;
         it.pszText = buf;
         it.cchTextMax = sizeof(buf);
         // Traced: "30", "far", "2", "fa", then "0" for item 9: "30far2fa0".
         return Cat({TextAt(h, 2, 1), TextAt(h, 2, 3), Num(Send(h, LVM_GETITEMTEXT, 2, reinterpret_cast<LPARAM>(&it))), buf, Num(Send(h, LVM_GETITEMTEXT, 9, reinterpret_cast<LPARAM>(&it)))});
       },
       "30far2fa0", ""},
      {"LVM_SETITEM and LVM_GETITEM carry text, parameter, image and state", 0,
       [](HWND h) {
         Fill(h);
         LVITEM it{};
         it.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE | LVIF_STATE;
         it.iItem = 1;
         it.pszText = const_cast<char*>("B");
         it.lParam = 42;
         it.iImage = 3;
         it.state = LVIS_SELECTED;
         it.stateMask = LVIS_SELECTED;
         // Only the state change is heard, one CHANGING CHANGED pair, and the refused set of item
         // 5 below adds none.
         std::string s = Num(Send(h, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&it)));
         LVITEM out{};
         char buf[8] = {};
         out.mask = it.mask;
         out.iItem = 1;
         out.pszText = buf;
         out.cchTextMax = sizeof(buf);
         // Asking for every low state bit makes the equality check below also show that no bit
         // besides LVIS_SELECTED, such as focus, is set.
         out.stateMask = 0xFF;
         Send(h, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&out));
         it.iItem = 5;
         return Cat({s, buf, Num(out.lParam), Num(out.iImage), Num(out.state == LVIS_SELECTED), Num(Send(h, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&it)))});
       },
       "1B42310", "CHANGING CHANGED"},
      {"LVM_FINDITEM finds by parameter, whole text or beginning, after an index", 0,
       [](HWND h) {
         Fill(h);
         // The fields are flags, text, parameter, point and direction. "B" matches "b" with case
         // ignored, and LVFI_PARTIAL matches a text's beginning.
         LVFINDINFO byParam{LVFI_PARAM, nullptr, 3, {}, 0}, byText{LVFI_STRING, "B", 0, {}, 0}, byStart{LVFI_PARTIAL, "c", 0, {}, 0}, none{LVFI_STRING, "z", 0, {}, 0};
         // Starting at -1 searches from the first item; starting at 1 searches only after item 1,
         // so the second text search finds nothing. Traced: 2, 1, -1, 2, -1.
         return Cat({Num(Send(h, LVM_FINDITEM, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&byParam))),
                     Num(Send(h, LVM_FINDITEM, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&byText))),
                     Num(Send(h, LVM_FINDITEM, 1, reinterpret_cast<LPARAM>(&byText))),
                     Num(Send(h, LVM_FINDITEM, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&byStart))),
                     Num(Send(h, LVM_FINDITEM, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none)))});
       },
       "21-12-1", ""},
      {"LVM_SORTITEMS orders by the caller's comparison of parameters", 0,
       [](HWND h) {
         Fill(h);
         // Compares parameters b minus a, so a higher parameter sorts first: 3, 2, 1 gives "cba".
         PFNLVCOMPARE down = [](LPARAM a, LPARAM b, LPARAM) { return static_cast<int>(b - a); };
         // The second LVM_SORTITEMS has no comparison and answers 0.
         return Cat({Num(Send(h, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(down))), Items(h), Num(Send(h, LVM_SORTITEMS))});
       },
       "1cba0", ""},
  };
  Check(cases);
}

TEST_F(ListViewTest, States) {
  const ControlCase cases[] = {
      {"LVM_SETITEMSTATE changes an item and the parent hears before and after", 0,
       [](HWND h) { Fill(h); SetState(h, 1, LVIS_SELECTED, LVIS_SELECTED); SetState(h, 1, LVIS_SELECTED, LVIS_SELECTED); return Cat({SelectedItems(h), Num(Send(h, LVM_GETSELECTEDCOUNT))}); },
       "0101", "CHANGING CHANGED"},
      {"LVM_SETITEMSTATE -1 changes every item", 0,
       [](HWND h) { Fill(h); SetState(h, -1, LVIS_SELECTED, LVIS_SELECTED); return SelectedItems(h); }, "111",
       "CHANGING CHANGED CHANGING CHANGED CHANGING CHANGED"},
      {"LVM_GETNEXTITEM finds the next selected or focused item", 0,
       [](HWND h) {
         Fill(h);
         SetState(h, 0, LVIS_SELECTED, LVIS_SELECTED);
         SetState(h, 2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
         // Setting the states sent notifications that this case does not expect.
         uitest::Log().heard.clear();
         // The search starts after the given index: selected from -1 is 0, from 0 is 2; focused is
         // 2; any item after 0 is 1 and after 2 none: "0221-1".
         return Cat({Num(Send(h, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)), Num(Send(h, LVM_GETNEXTITEM, 0, LVNI_SELECTED)),
                     Num(Send(h, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED)), Num(Send(h, LVM_GETNEXTITEM, 0, LVNI_ALL)), Num(Send(h, LVM_GETNEXTITEM, 2, LVNI_ALL))});
       },
       "0221-1", ""},
      {"LVM_SETSELECTIONMARK gives the old mark; inserting before it moves it", 0,
       [](HWND h) { Fill(h); std::string s = Num(Send(h, LVM_SETSELECTIONMARK, 0, 1)); AddItem(h, 0, "z"); return s + Num(Send(h, LVM_GETSELECTIONMARK)); }, "-12",
       "INSERT"},
      {"LVM_SETEXTENDEDLISTVIEWSTYLE changes the bits the mask names (all for none)", 0,
       [](HWND h) {
         // A mask of 0 changes every bit, so both styles are set.
         Send(h, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
         // With mask LVS_EX_GRIDLINES only that bit is cleared and full-row select stays; the
         // answer is the old style.
         const LRESULT old = Send(h, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES, 0);
         return Cat({Num(old == (LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT)), Num(Send(h, LVM_GETEXTENDEDLISTVIEWSTYLE) == LVS_EX_FULLROWSELECT)});
       },
       "11", ""},
      {"LVM_SETIMAGELIST keeps three lists", 0,
       [](HWND h) {
         HIMAGELIST il = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
         // Traced: 0 as the small list held nothing before, 1 for reading it back, 0 for the empty
         // normal list, 0 for the unknown list type 7: "0100".
         std::string s = Cat({Num(Send(h, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(il))), Num(Send(h, LVM_GETIMAGELIST, LVSIL_SMALL) == reinterpret_cast<LRESULT>(il)),
                              Num(Send(h, LVM_GETIMAGELIST, LVSIL_NORMAL)), Num(Send(h, LVM_SETIMAGELIST, 7, reinterpret_cast<LPARAM>(il)))});
         // The view is detached from the list before the list is destroyed.
         Send(h, LVM_SETIMAGELIST, LVSIL_SMALL, 0);
         ImageList_Destroy(il);
         return s;
       },
       "0100", ""},
      {"the colour, redraw and update messages answer TRUE; there is no header or edit window", 0,
       [](HWND h) {
         return Cat({Num(Send(h, LVM_SETBKCOLOR)), Num(Send(h, LVM_SETTEXTCOLOR)), Num(Send(h, LVM_SETTEXTBKCOLOR)), Num(Send(h, LVM_REDRAWITEMS)),
                     Num(Send(h, LVM_UPDATE)), Num(Send(h, LVM_GETHEADER)), Num(Send(h, LVM_GETEDITCONTROL))});
       },
       "1111100", ""},
  };
  Check(cases);
}

TEST_F(ListViewTest, AParentRefusingTheChangeKeepsTheState) {
  HWND h = Make(0);
  Fill(h);
  // The parent answers LVN_ITEMCHANGING with a refusal, so the view sends no CHANGED and leaves
  // item 0 unselected.
  uitest::Log().refused.insert(LVN_ITEMCHANGING);
  SetState(h, 0, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(SelectedItems(h), "000");
  EXPECT_EQ(uitest::Log().Take(), "CHANGING");
}

TEST_F(ListViewTest, GeometryAndScrolling) {
  const ControlCase cases[] = {
      {"rows stand under the header; LVM_GETSUBITEMRECT gives a column's part of a row", 0,
       [](HWND h) {
         Fill(h);
         RECT row{}, sub{};
         Send(h, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
         // For LVM_GETSUBITEMRECT the rectangle's top names the sub-item, here column 1.
         sub.top = 1;
         Send(h, LVM_GETSUBITEMRECT, 1, reinterpret_cast<LPARAM>(&sub));
         // Row 1's top is larger than a row's height only if something, the header, stands above
         // row 0. Traced: "1", left 0, right 100, column 1 at 60..100, same top, "0" for item 3.
         return Cat({Num(row.top > row.bottom - row.top), Num(row.left), " ", Num(row.right), " ", Num(sub.left), " ", Num(sub.right), " ", Num(sub.top == row.top),
                     Num(Send(h, LVM_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&row)))});
       },
       "10 100 60 100 10", ""},
      {"LVS_NOCOLUMNHEADER puts the first row at the top", LVS_NOCOLUMNHEADER,
       [](HWND h) { Fill(h); RECT r{}; Send(h, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r)); return Num(r.top); }, "0", ""},
      {"LVM_HITTEST and LVM_SUBITEMHITTEST find the item and the column, nothing in the header", 0,
       [](HWND h) {
         Fill(h);
         LVHITTESTINFO on{};
         // x 70 lies in the second column (60..100); the height is row 2's middle from RowPoint.
         on.pt = POINT{70, static_cast<LONG>(HIWORD(RowPoint(h, 2)))};
         LVHITTESTINFO head{};
         // y 2 lies in the header, above every row.
         head.pt = POINT{5, 2};
         // Traced: item 2, sub-item 1, on its label, then -1 with LVHT_NOWHERE for the header
         // point: "211-11".
         return Cat({Num(Send(h, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&on))), Num(on.iSubItem), Num(on.flags == LVHT_ONITEMLABEL),
                     Num(Send(h, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&head))), Num(head.flags == LVHT_NOWHERE)});
       },
       "211-11", ""},
      {"LVM_ENSUREVISIBLE scrolls a page's worth: the top index follows", 0,
       [](HWND h) {
         for (int i = 0; i < 30; ++i) AddItem(h, i, "x");
         const LRESULT per = Send(h, LVM_GETCOUNTPERPAGE);
         // Item 20 lies below the first page, so the view scrolls until it is the bottom row: with
         // 5 rows a page the top index becomes 16.
         Send(h, LVM_ENSUREVISIBLE, 20, FALSE);
         const LRESULT top = Send(h, LVM_GETTOPINDEX);
         // Item 2 lies above the top, so the view scrolls until it is the top row.
         Send(h, LVM_ENSUREVISIBLE, 2, FALSE);
         // The thirty insertions sent INSERT notes that this case does not expect.
         uitest::Log().heard.clear();
         return Cat({Num(top == 20 - per + 1), Num(Send(h, LVM_GETTOPINDEX)), Num(Send(h, LVM_ENSUREVISIBLE, 99))});
       },
       "120", ""},
  };
  Check(cases);
}

TEST_F(ListViewTest, OwnerData) {
  const ControlCase cases[] = {
      {"an owner-data view counts what LVM_SETITEMCOUNT says and asks the parent for texts", LVS_OWNERDATA,
       [](HWND h) {
         // The parent fills each text request as "row", item, ".", sub-item; snprintf keeps to the
         // length the view gives.
         uitest::Log().answer = [](NMHDR* nm) {
           if (nm->code != LVN_GETDISPINFO) return;
           auto* di = reinterpret_cast<NMLVDISPINFO*>(nm);
           snprintf(di->item.pszText, static_cast<size_t>(di->item.cchTextMax), "row%d.%d", di->item.iItem, di->item.iSubItem);
         };
         Send(h, LVM_SETITEMCOUNT, 1000);
         // The view has no item 999 of its own, so its text comes from one GETDISPINFO request.
         return Cat({Num(Send(h, LVM_GETITEMCOUNT)), " ", TextAt(h, 999, 1)});
       },
       "1000 row999.1", "GETDISPINFO"},
      {"an owner-data view keeps no items, states or sorting of its own", LVS_OWNERDATA,
       [](HWND h) {
         Send(h, LVM_SETITEMCOUNT, 3);
         PFNLVCOMPARE cmp = [](LPARAM, LPARAM, LPARAM) { return 0; };
         // Traced: insert -1, delete 0, no state, LVNI_ALL finds item 0 of the count of 3,
         // LVNI_SELECTED none, sort 0: "-1000-10".
         return Cat({Num(AddItem(h, 0, "x")), Num(Send(h, LVM_DELETEITEM, 0)), Num(Send(h, LVM_GETITEMSTATE, 0, LVIS_SELECTED)),
                     Num(Send(h, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_ALL)), Num(Send(h, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)),
                     Num(Send(h, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(cmp)))});
       },
       "-1000-10", ""},
      {"LVM_SETITEMCOUNT means nothing to an ordinary view", 0, [](HWND h) { Send(h, LVM_SETITEMCOUNT, 5); return Num(Send(h, LVM_GETITEMCOUNT)); }, "0", ""},
  };
  Check(cases);
}

// A click on the first item, then one with Ctrl on the last; the selection after them.
std::string ClickThenCtrlClick(HWND h) {
  Fill(h);
  Send(h, WM_LBUTTONDOWN, 0, RowPoint(h, 0));
  // Ctrl is set down only around the second click and released before the next case.
  ui::SetKeyDown(VK_CONTROL, true);
  Send(h, WM_LBUTTONDOWN, 0, RowPoint(h, 2));
  ui::SetKeyDown(VK_CONTROL, false);
  // The clicks' notes differ between the styles, so the log is cleared and only the selection is
  // compared.
  uitest::Log().heard.clear();
  return SelectedItems(h);
}

TEST_F(ListViewTest, TheUser) {
  const ControlCase cases[] = {
      {"a click selects and focuses the item alone and sets the mark", 0,
       [](HWND h) {
         Fill(h);
         // Item 0 starts selected so that the click must also clear it.
         SetState(h, 0, LVIS_SELECTED, LVIS_SELECTED);
         uitest::Log().heard.clear();
         // One pair clears item 0 and one selects item 2, then NM_CLICK follows; focus and mark go
         // to 2: "00122".
         Send(h, WM_LBUTTONDOWN, 0, RowPoint(h, 2));
         return Cat({SelectedItems(h), Num(Send(h, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED)), Num(Send(h, LVM_GETSELECTIONMARK))});
       },
       "00122", "CHANGING CHANGED CHANGING CHANGED NM_CLICK"},
      {"Ctrl+click adds an item to the selection", 0,
       ClickThenCtrlClick,
       "101", ""},
      {"LVS_SINGLESEL ignores Ctrl", LVS_SINGLESEL,
       ClickThenCtrlClick,
       "001", ""},
      {"a click on the header clicks its column", 0,
       [](HWND h) { Fill(h); Send(h, WM_LBUTTONDOWN, 0, MAKELPARAM(70, 2)); return SelectedItems(h); }, "000", "COLUMNCLICK"},
      {"a click below the items selects nothing", 0, [](HWND h) { Fill(h); Send(h, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 115)); return SelectedItems(h); }, "000", "NM_CLICK"},
      {"a double click tells the parent NM_DBLCLK", 0,
       [](HWND h) { Fill(h); Send(h, WM_LBUTTONDBLCLK, 0, RowPoint(h, 1)); return SelectedItems(h); }, "010", "CHANGING CHANGED NM_DBLCLK"},
      {"a right click the parent leaves alone asks for the context menu", 0,
       [](HWND h) { Fill(h); Send(h, WM_RBUTTONDOWN, 0, RowPoint(h, 1)); return Num(Send(h, WM_RBUTTONUP)); }, "0", "CHANGING CHANGED NM_RCLICK WM_CONTEXTMENU"},
      {"Down, End, Up and Home move the selection; the parent hears every key first", 0,
       [](HWND h) {
         Fill(h);
         Send(h, WM_LBUTTONDOWN, 0, RowPoint(h, 0));
         std::string s;
         // Each key is sent and then the first selected item is read: Down 1, End 2, Up 1, Home 0.
         for (UINT vk : {VK_DOWN, VK_END, VK_UP, VK_HOME}) Send(h, WM_KEYDOWN, vk), s += Num(Send(h, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
         // The moves above sent KEYDOWN and change notes; only the 'X' key's KEYDOWN is expected.
         uitest::Log().heard.clear();
         Send(h, WM_KEYDOWN, 'X');
         // 'X' matches no item text, so the selection stays on item 0: "1210" and "100".
         return s + SelectedItems(h);
       },
       "1210100", "KEYDOWN"},
      {"a list view wants arrows and characters", 0, [](HWND h) { return Num(Send(h, WM_GETDLGCODE)); }, Num(DLGC_WANTARROWS | DLGC_WANTCHARS), ""},
  };
  Check(cases);
}

TEST_F(ListViewTest, PaintingShowsHeadersAndRowsFromTheTopIndex) {
  HWND h = Make(0, 200, 120);
  SendMessage(h, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES);
  Fill(h);
  // Adds rows 3..29 after Fill's three, more than a 120-high view can show at once.
  for (int i = 3; i < 30; ++i) AddItem(h, i, ("row" + std::to_string(i)).c_str());
  ui::Rendering r = ui::RenderWindow(m_parent);
  for (const char* t : {"Name", "Value", "a", "20"}) EXPECT_NE(r.FindText(t), nullptr) << t;
  // Scrolling row 29 into view must push row 3 off the top, which the last check tests.
  SendMessage(h, LVM_ENSUREVISIBLE, 29, FALSE);
  ui::Rendering scrolled = ui::RenderWindow(m_parent);
  EXPECT_NE(scrolled.FindText("row29"), nullptr);
  EXPECT_EQ(scrolled.FindText("row3"), nullptr);
}

}  // namespace
