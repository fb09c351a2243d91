// The tree view: every message it handles, with what it answers and what its parent hears.
#include "tests/platform/ui/ControlTestSupport.h"

#include <cstring>

namespace {

using uitest::Cat;
using uitest::ControlCase;

// Fixture for the tree view. The second table names the notifications the parent may hear, so each
// case's expected heard string can list them by name; the first table is left empty.
class TreeViewTest : public uitest::ControlTest {
 protected:
  TreeViewTest()
      : ControlTest("SysTreeView32", {},
                    {{TVN_SELCHANGING, "SELCHANGING"}, {TVN_SELCHANGED, "SELCHANGED"}, {TVN_ITEMEXPANDING, "EXPANDING"},
                     {TVN_ITEMEXPANDED, "EXPANDED"}, {TVN_DELETEITEM, "DELETEITEM"}, {TVN_KEYDOWN, "KEYDOWN"},
                     {NM_CLICK, "NM_CLICK"}, {NM_DBLCLK, "NM_DBLCLK"}, {NM_RCLICK, "NM_RCLICK"}, {NM_SETFOCUS, "NM_SETFOCUS"},
                     {NM_KILLFOCUS, "NM_KILLFOCUS"}}) {}
};

LRESULT Send(HWND h, UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return SendMessage(h, msg, wp, lp); }
// Casts an item handle to LPARAM for messages that take the item in lp. A null handle gives 0,
// which TVGN_ROOT, TVGN_CARET and similar codes ignore.
LPARAM Lp(HTREEITEM i) { return reinterpret_cast<LPARAM>(i); }

// Inserts an item with its text, a param and a children count. The param is the character code of
// the first letter, so "A" stores 65. A nonzero children count lets an item claim children it does
// not have. The result is the new handle, or null when the control refuses the insert.
HTREEITEM Insert(HWND h, HTREEITEM parent, const char* text, HTREEITEM after = TVI_LAST, int children = 0) {
  TVINSERTSTRUCT is{};
  is.hParent = parent;
  is.hInsertAfter = after;
  is.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
  is.item.pszText = const_cast<char*>(text);
  is.item.lParam = text[0];
  is.item.cChildren = children;
  return reinterpret_cast<HTREEITEM>(Send(h, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&is)));
}

// The tree every row starts from: A (B (C)), D; the parent hears nothing of it.
struct Items {
  // Handles filled by Build. They are global because the case lambdas capture nothing, and they
  // belong only to the control Build last ran on.
  HTREEITEM a, b, c, d;
} g;
// Parents are inserted before their children because each child needs its parent's handle. The log
// is cleared at the end so a case's expected notifications count only its own steps.
void Build(HWND h) {
  g.a = Insert(h, TVI_ROOT, "A");
  g.b = Insert(h, g.a, "B");
  g.c = Insert(h, g.b, "C");
  g.d = Insert(h, TVI_ROOT, "D");
  uitest::Log().heard.clear();
}
// Turns a handle returned by a message into the item's text. A null result gives "-" and a failed
// TVM_GETITEM gives "?". Text is cut to the 16-byte buffer.
std::string Name(HWND h, LRESULT item) {
  if (!item) return "-";
  char buf[16] = {};
  TVITEM tv{};
  tv.mask = TVIF_TEXT;
  tv.hItem = reinterpret_cast<HTREEITEM>(item);
  tv.pszText = buf;
  tv.cchTextMax = sizeof(buf);
  return Send(h, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&tv)) ? buf : "?";
}
// Asks TVM_GETNEXTITEM with the given code, starting from the given item, and names the result.
// The start item defaults to null for codes that need no item, such as TVGN_ROOT.
std::string Next(HWND h, UINT code, HTREEITEM from = nullptr) { return Name(h, Send(h, TVM_GETNEXTITEM, code, Lp(from))); }
// Names the selected item, or gives "-" while nothing is selected.
std::string Caret(HWND h) { return Next(h, TVGN_CARET); }
void Expand(HWND h, HTREEITEM i) {
  Send(h, TVM_EXPAND, TVE_EXPAND, Lp(i));
  // The expansion raises EXPANDING and EXPANDED. Clearing the log afterwards keeps them out of the
  // case's expected notifications.
  uitest::Log().heard.clear();
}
// TVM_GETITEMRECT takes the item in the first bytes of the rectangle it fills.
RECT ItemRectQuery(HTREEITEM i) {
  RECT r{};
  // Copies the handle's bytes over the start of the RECT, where the message reads the item before
  // it writes the coordinates back over them.
  std::memcpy(&r, &i, sizeof i);
  return r;
}
// The middle of an item's text, and of its button.
LPARAM LabelOf(HWND h, HTREEITEM i) {
  RECT r = ItemRectQuery(i);
  Send(h, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r));
  // A point 3 pixels inside the left edge of the label's text rectangle (TRUE asks for the text
  // only), at the row's vertical middle.
  return MAKELPARAM(r.left + 3, (r.top + r.bottom) / 2);
}
LPARAM ButtonOf(HWND h, HTREEITEM i) {
  RECT r = ItemRectQuery(i);
  Send(h, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r));
  // A point 9 pixels left of the label's left edge, at the row's vertical middle, where the expand
  // button is drawn with TVS_HASBUTTONS.
  return MAKELPARAM(r.left - 9, (r.top + r.bottom) / 2);
}

TEST_F(TreeViewTest, ItemsAndNavigation) {
  const ControlCase cases[] = {
      {"TVM_INSERTITEM places first, last, sorted or after a sibling", 0,
       [](HWND h) {
         // M is kept so that O can later be inserted right after it.
         HTREEITEM m = Insert(h, TVI_ROOT, "M");
         Insert(h, TVI_ROOT, "Z");
         Insert(h, TVI_ROOT, "A", TVI_FIRST);
         Insert(h, TVI_ROOT, "n", TVI_SORT);
         Insert(h, TVI_ROOT, "O", m);
         std::string s;
         // Walks the top-level siblings from the first root until TVGN_NEXT returns null. Trace:
         // M, then M Z, then A M Z. TVI_SORT places n between M and Z, and O goes right after M,
         // giving A M O n Z. TVI_SORT orders only the one item being inserted, so the list as a
         // whole is not sorted.
         for (LRESULT i = Send(h, TVM_GETNEXTITEM, TVGN_ROOT); i; i = Send(h, TVM_GETNEXTITEM, TVGN_NEXT, i)) s += Name(h, i);
         return s;
       },
       "AMOnZ", ""},
      {"TVM_INSERTITEM refuses an unknown parent", 0, [](HWND h) { Build(h); Send(h, TVM_DELETEITEM, 0, Lp(g.b)); return Num(Insert(h, g.b, "X") != nullptr); }, "0",
       "DELETEITEM DELETEITEM"},
      {"TVM_GETNEXTITEM walks roots, children, parents and siblings", 0,
       [](HWND h) {
         Build(h);
         // Trace against A(B(C)), D: the root is A; A's child is B; TVI_ROOT's child is A; C's
         // parent is B; the item after A is D; the item before D is A. Nothing comes before A, D
         // has no child, and nothing is drop-highlighted, so those give "-".
         return Cat({Next(h, TVGN_ROOT), Next(h, TVGN_CHILD, g.a), Next(h, TVGN_CHILD, TVI_ROOT), Next(h, TVGN_PARENT, g.c), Next(h, TVGN_NEXT, g.a),
                     Next(h, TVGN_PREVIOUS, g.d), Next(h, TVGN_PREVIOUS, g.a), Next(h, TVGN_CHILD, g.d), Next(h, TVGN_DROPHILITE)});
       },
       "ABABDA---", ""},
      {"visible items follow the expanded ones", 0,
       [](HWND h) {
         Build(h);
         // With A collapsed: after A the next visible item is D, the last visible is D and the
         // first visible is A. After A is expanded (B stays collapsed), B follows A and precedes
         // D, nothing precedes A, and C is hidden, so it has no next visible item.
         std::string s = Cat({Next(h, TVGN_NEXTVISIBLE, g.a), Next(h, TVGN_LASTVISIBLE), Next(h, TVGN_FIRSTVISIBLE)});
         Expand(h, g.a);
         return s + Cat({Next(h, TVGN_NEXTVISIBLE, g.a), Next(h, TVGN_PREVIOUSVISIBLE, g.d), Next(h, TVGN_PREVIOUSVISIBLE, g.a), Next(h, TVGN_NEXTVISIBLE, g.c)});
       },
       "DDABB--", ""},
      {"TVM_GETITEM gives what the mask asks; TVM_SETITEM changes it", 0,
       [](HWND h) {
         Build(h);
         TVITEM tv{};
         // The mask names every field, so the read below returns exactly what was set. The text
         // "E" replaces "D".
         tv.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | TVIF_PARAM;
         tv.hItem = g.d;
         tv.pszText = const_cast<char*>("E");
         tv.iImage = 2;
         tv.iSelectedImage = 3;
         tv.cChildren = 1;
         tv.lParam = 7;
         Send(h, TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&tv));
         TVITEM out{};
         char buf[8] = {};
         out.mask = tv.mask;
         out.hItem = g.d;
         out.pszText = buf;
         out.cchTextMax = sizeof(buf);
         Send(h, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&out));
         return Cat({buf, Num(out.iImage), Num(out.iSelectedImage), Num(out.cChildren), Num(out.lParam)});
       },
       "E2317", ""},
      {"TVM_SETITEM and TVM_GETITEMSTATE work on the state bits the mask names", 0,
       [](HWND h) {
         Build(h);
         TVITEM tv{};
         tv.mask = TVIF_STATE;
         tv.hItem = g.b;
         tv.state = TVIS_BOLD;
         tv.stateMask = TVIS_BOLD;
         Send(h, TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&tv));
         // Only bits inside the given mask come back. B is bold but not expanded, so the result
         // equals TVIS_BOLD alone.
         return Num(Send(h, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(g.b), TVIS_BOLD | TVIS_EXPANDED) == TVIS_BOLD);
       },
       "1", ""},
      {"TVM_DELETEITEM takes the subtree, children first, and the count follows", 0,
       [](HWND h) { Build(h); std::string s = Num(Send(h, TVM_DELETEITEM, 0, Lp(g.a))); return Cat({s, Num(Send(h, TVM_GETCOUNT)), Next(h, TVGN_FIRSTVISIBLE)}); },
       "11D", "DELETEITEM DELETEITEM DELETEITEM"},
      {"TVM_DELETEITEM of the root empties the tree", 0,
       [](HWND h) { Build(h); Send(h, TVM_DELETEITEM, 0, Lp(TVI_ROOT)); return Cat({Num(Send(h, TVM_GETCOUNT)), Next(h, TVGN_ROOT)}); }, "0-",
       "DELETEITEM DELETEITEM DELETEITEM DELETEITEM"},
      {"TVM_SORTCHILDREN sorts one level ignoring case", 0,
       [](HWND h) {
         Insert(h, TVI_ROOT, "b");
         Insert(h, TVI_ROOT, "C");
         Insert(h, TVI_ROOT, "a");
         Send(h, TVM_SORTCHILDREN, 0, Lp(TVI_ROOT));
         return Cat({Next(h, TVGN_ROOT), Next(h, TVGN_LASTVISIBLE)});
       },
       "aC", ""},
  };
  // Each case's rule, style, action, expected result and expected notifications are taken from the
  // table above.
  Check(cases);
}

TEST_F(TreeViewTest, SelectionAndExpansion) {
  const ControlCase cases[] = {
      {"TVM_SELECTITEM moves the caret and the parent hears the change", 0,
       [](HWND h) { Build(h); Send(h, TVM_SELECTITEM, TVGN_CARET, Lp(g.d)); Send(h, TVM_SELECTITEM, TVGN_CARET, Lp(g.d)); return Cat({Caret(h), Num(Send(h, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(g.d), TVIS_SELECTED) != 0)}); },
       "D1", "SELCHANGING SELCHANGED"},
      {"TVM_SELECTITEM with TVGN_FIRSTVISIBLE scrolls quietly", 0,
       [](HWND h) { Build(h); Send(h, TVM_SELECTITEM, TVGN_FIRSTVISIBLE, Lp(g.d)); return Next(h, TVGN_FIRSTVISIBLE); }, "D", ""},
      {"TVM_EXPAND expands, collapses and toggles with the parent told before and after", 0,
       [](HWND h) {
         Build(h);
         // The first expand returns 1 and sets both TVIS_EXPANDED and TVIS_EXPANDEDONCE. The
         // repeat still returns 1 while staying silent. The toggle then collapses A, so its
         // expanded state reads 0, and the log holds two pairs: one from the first expand and one
         // from the toggle.
         std::string s = Num(Send(h, TVM_EXPAND, TVE_EXPAND, Lp(g.a)));
         s += Num(Send(h, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(g.a), TVIS_EXPANDED | TVIS_EXPANDEDONCE) == (TVIS_EXPANDED | TVIS_EXPANDEDONCE));
         s += Num(Send(h, TVM_EXPAND, TVE_EXPAND, Lp(g.a)));  // expanded already: nothing to tell
         Send(h, TVM_EXPAND, TVE_TOGGLE, Lp(g.a));
         return s + Num(Send(h, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(g.a), TVIS_EXPANDED));
       },
       "1110", "EXPANDING EXPANDED EXPANDING EXPANDED"},
      {"an item without children does not expand", 0, [](HWND h) { Build(h); return Num(Send(h, TVM_EXPAND, TVE_EXPAND, Lp(g.d))); }, "0", ""},
      {"an item that says it has children expands (its children come on demand)", 0,
       [](HWND h) { HTREEITEM i = Insert(h, TVI_ROOT, "L", TVI_LAST, 1); uitest::Log().heard.clear(); return Num(Send(h, TVM_EXPAND, TVE_EXPAND, Lp(i))); }, "1",
       "EXPANDING EXPANDED"},
      {"TVM_ENSUREVISIBLE expands the ancestors", 0,
       [](HWND h) { Build(h); Send(h, TVM_ENSUREVISIBLE, 0, Lp(g.c)); return Cat({Next(h, TVGN_NEXTVISIBLE, g.b), Num(Send(h, TVM_ENSUREVISIBLE, 0, 0))}); }, "C0", ""},
  };
  Check(cases);
}

// A parent that refuses SELCHANGING and ITEMEXPANDING makes both requests return FALSE. The caret
// stays unset and A stays collapsed. The parent hears only the asking notification of each
// request, never the matching "-ED" one.
TEST_F(TreeViewTest, AParentRefusingKeepsTheCaretAndTheExpansion) {
  HWND h = Make(0);
  Build(h);
  uitest::Log().refused = {TVN_SELCHANGING, TVN_ITEMEXPANDING};
  EXPECT_FALSE(SendMessage(h, TVM_SELECTITEM, TVGN_CARET, Lp(g.d)));
  EXPECT_FALSE(SendMessage(h, TVM_EXPAND, TVE_EXPAND, Lp(g.a)));
  EXPECT_EQ(Caret(h), "-");
  EXPECT_EQ(SendMessage(h, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(g.a), TVIS_EXPANDED), 0);
  EXPECT_EQ(uitest::Log().Take(), "SELCHANGING EXPANDING");
}

TEST_F(TreeViewTest, GeometryAndSettings) {
  const ControlCase cases[] = {
      {"rows are one item high; the label's rectangle is indented by the depth", 0,
       [](HWND h) {
         Build(h);
         Expand(h, g.a);
         // Both rectangles start from B's handle. FALSE asks for the whole row and TRUE for the
         // label only. B is the second row, so its top equals the item height, and at depth 1 its
         // label starts at twice the indent.
         RECT row = ItemRectQuery(g.b), label = ItemRectQuery(g.b);
         Send(h, TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&row));
         Send(h, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label));
         const LRESULT ih = Send(h, TVM_GETITEMHEIGHT);
         return Cat({Num(row.top == ih), Num(row.left), Num(label.left == 2 * Send(h, TVM_GETINDENT)), Num(row.bottom - row.top == ih)});
       },
       "1011", ""},
      {"TVM_GETITEMRECT refuses an item out of view", 0,
       [](HWND h) { Build(h); RECT r = ItemRectQuery(g.c); return Num(Send(h, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r))); }, "0", ""},
      {"TVM_HITTEST tells the indent, the button and the label apart", TVS_HASBUTTONS,
       [](HWND h) {
         Build(h);
         Expand(h, g.a);
         const LRESULT ih = Send(h, TVM_GETITEMHEIGHT);
         // All four points share a y of ih + 2, which falls inside B's row. The x values 5, 25 and
         // 45 land on the indent, the button and the label; y 500 lies below every row. Only the
         // indent and the below results are named, giving "B" and "-".
         TVHITTESTINFO indent{POINT{5, static_cast<LONG>(ih + 2)}, 0, nullptr}, button{POINT{25, static_cast<LONG>(ih + 2)}, 0, nullptr},
             label{POINT{45, static_cast<LONG>(ih + 2)}, 0, nullptr}, below{POINT{45, 500}, 0, nullptr};
         std::string s = Name(h, Send(h, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&indent)));
         Send(h, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&button));
         Send(h, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&label));
         s += Name(h, Send(h, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&below)));
         return Cat({s, Num(indent.flags == TVHT_ONITEMINDENT), Num(button.flags == TVHT_ONITEMBUTTON), Num(label.flags == TVHT_ONITEMLABEL),
                     Num(below.flags == TVHT_NOWHERE)});
       },
       "B-1111", ""},
      {"TVM_SETITEMHEIGHT gives the old height; the visible count follows it", 0,
       [](HWND h) { LRESULT old = Send(h, TVM_SETITEMHEIGHT, 30); return Cat({Num(old > 0), Num(Send(h, TVM_GETITEMHEIGHT)), Num(Send(h, TVM_GETVISIBLECOUNT))}); }, "1304",
       ""},
      {"TVM_SETIMAGELIST keeps the normal list", 0,
       [](HWND h) {
         // Setting only the state list leaves TVM_GETIMAGELIST (normal) at 0. After the normal
         // list is set, it returns that list. The list is detached before ImageList_Destroy so the
         // control holds no destroyed handle after the render.
         HIMAGELIST il = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
         Send(h, TVM_SETIMAGELIST, TVSIL_STATE, reinterpret_cast<LPARAM>(il));
         std::string s = Num(Send(h, TVM_GETIMAGELIST));
         Send(h, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(il));
         s += Num(Send(h, TVM_GETIMAGELIST) == reinterpret_cast<LRESULT>(il));
         Build(h);
         ui::RenderWindow(GetParent(h));
         Send(h, TVM_SETIMAGELIST, TVSIL_NORMAL, 0);
         ImageList_Destroy(il);
         return s;
       },
       "01", ""},
  };
  Check(cases);
}

TEST_F(TreeViewTest, TheUser) {
  const ControlCase cases[] = {
      {"a click on a label selects it and the parent hears the click", 0,
       [](HWND h) { Build(h); Send(h, WM_LBUTTONDOWN, 0, LabelOf(h, g.d)); return Caret(h); }, "D", "NM_SETFOCUS SELCHANGING SELCHANGED NM_CLICK"},
      {"a click on a button toggles the item without selecting it", TVS_HASBUTTONS,
       [](HWND h) { Build(h); SetFocus(h); uitest::Log().heard.clear(); Send(h, WM_LBUTTONDOWN, 0, ButtonOf(h, g.a)); return Caret(h); }, "-",
       "EXPANDING EXPANDED NM_CLICK"},
      {"a double click selects and toggles", 0,
       [](HWND h) { Build(h); SetFocus(h); uitest::Log().heard.clear(); Send(h, WM_LBUTTONDBLCLK, 0, LabelOf(h, g.a)); return Cat({Caret(h), Next(h, TVGN_NEXTVISIBLE, g.a)}); },
       "AB", "SELCHANGING SELCHANGED NM_DBLCLK EXPANDING EXPANDED"},
      {"a right click the parent leaves alone asks for the context menu", 0,
       [](HWND h) { Build(h); SetFocus(h); uitest::Log().heard.clear(); Send(h, WM_RBUTTONDOWN, 0, LabelOf(h, g.a)); return Num(Send(h, WM_RBUTTONUP)); }, "0",
       "NM_RCLICK WM_CONTEXTMENU"},
      {"Down, Up, End and Home move the caret over the visible items", 0,
       [](HWND h) {
         Build(h);
         Expand(h, g.a);
         std::string s;
         // The comma operator sends the key, then appends the caret. Trace from no selection: Down
         // gives A, Down gives B, End gives D, Up gives B (C is hidden because B is collapsed),
         // and Home gives A.
         for (UINT vk : {VK_DOWN, VK_DOWN, VK_END, VK_UP, VK_HOME}) Send(h, WM_KEYDOWN, vk), s += Caret(h);
         uitest::Log().heard.clear();
         return s;
       },
       "ABDBA", ""},
      {"Right expands, then goes to the first child; Left collapses, then goes to the parent (a root stays)", 0,
       [](HWND h) {
         Build(h);
         Send(h, TVM_SELECTITEM, TVGN_CARET, Lp(g.a));
         std::string s;
         // Trace: the first Right expands A and the caret stays; the second Right moves to B. Left
         // on collapsed B goes to its parent A. The next Left collapses A, and the last Left on
         // the collapsed root stays on A. The log is cleared because selection and expansion
         // notifications are not checked here.
         for (UINT vk : {VK_RIGHT, VK_RIGHT, VK_LEFT, VK_LEFT, VK_LEFT}) Send(h, WM_KEYDOWN, vk), s += Caret(h);
         uitest::Log().heard.clear();
         return s + Num(Send(h, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(g.a), TVIS_EXPANDED));
       },
       "ABAAA0", ""},
      {"every key goes to the parent first", 0, [](HWND h) { Send(h, WM_KEYDOWN, 'X'); return Num(Send(h, WM_GETDLGCODE)); }, Num(DLGC_WANTARROWS | DLGC_WANTCHARS),
       "KEYDOWN"},
      {"the focus comes and goes with NM_SETFOCUS and NM_KILLFOCUS", 0,
       [](HWND h) { SetFocus(h); SetFocus(GetParent(h)); return std::string(); }, "", "NM_SETFOCUS NM_KILLFOCUS"},
  };
  Check(cases);
}

TEST_F(TreeViewTest, PaintingShowsTheVisibleItemsOnly) {
  // TVS_SHOWSELALWAYS draws the selection even without focus.
  HWND h = Make(TVS_HASBUTTONS | TVS_SHOWSELALWAYS);
  Build(h);
  SendMessage(h, TVM_SELECTITEM, TVGN_CARET, Lp(g.d));
  ui::Rendering r = ui::RenderWindow(m_parent);
  EXPECT_NE(r.FindText("A"), nullptr);
  EXPECT_NE(r.FindText("D"), nullptr);
  // B sits under collapsed A, so its text is never drawn.
  EXPECT_EQ(r.FindText("B"), nullptr);
  SendMessage(h, WM_SETREDRAW, FALSE, 0);
  // With redraw turned off, the control paints nothing, not even a visible item.
  EXPECT_EQ(ui::RenderWindow(m_parent).FindText("A"), nullptr);
}

}  // namespace
