// The toolbar control: its button messages, the layout of buttons and separators, clicks that reach the
// owner as commands (check buttons toggling first), messages of child windows passed on, and the painting
// of the button states.
#include <functional>

#include "platform/ui/commctrl.h"
#include "tests/platform/ui/ControlTestSupport.h"

namespace {

using uitest::Cat;

// Control id given to every bar that MakeBar creates.
constexpr int kBarId = 7;
// The red of the image squares. Strip writes the same colour as an opaque 32-bit pixel value.
constexpr COLORREF kInk = RGB(200, 0, 0);

// What the owner heard: "cmd <id>/<code>", with the check state of the id at that moment when asked.
std::vector<std::string>& Heard() {
  // Static inside a function so that OwnerProc, a free function, can append to it. SetUp empties
  // it.
  static std::vector<std::string> heard;
  return heard;
}
// Set by MakeBar and reset in TearDown. It lets OwnerProc tell commands from the bar apart from
// commands whose lParam is another window.
HWND g_bar = nullptr;

LRESULT OwnerProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_COMMAND) {
    // A click on button 10 gives "cmd 10/0". A forwarded CBN_SELCHANGE from the combo gives "cmd
    // 11522/1".
    std::string s = "cmd " + std::to_string(LOWORD(wp)) + "/" + std::to_string(HIWORD(wp));
    // The check state is read while the command is being handled. " checked" therefore shows that
    // a check button toggled before its command went out.
    if (g_bar && reinterpret_cast<HWND>(lp) == g_bar && SendMessage(g_bar, TB_ISBUTTONCHECKED, LOWORD(wp), 0)) s += " checked";
    Heard().push_back(s);
    return 0;
  }
  if (msg == WM_NOTIFY) {
    // Only the sender's id is logged, not the notification code.
    Heard().push_back("notify " + std::to_string(reinterpret_cast<NMHDR*>(lp)->idFrom));
    return 0;
  }
  return DefWindowProc(h, msg, wp, lp);
}

// Joins the entries with "; " and empties the list, so each case is compared alone.
std::string Take() {
  std::string out;
  for (const std::string& s : Heard()) out += (out.empty() ? "" : "; ") + s;
  Heard().clear();
  return out;
}

TBBUTTON Button(int id, int image, BYTE style = TBSTYLE_BUTTON, BYTE state = TBSTATE_ENABLED) {
  TBBUTTON b{};
  b.idCommand = id;
  b.iBitmap = image;
  b.fsStyle = style;
  b.fsState = state;
  return b;
}
// For a separator, iBitmap carries the width. Zero leaves the default, which the layout case shows
// as 8 pixels.
TBBUTTON Sep(int width = 0) { return Button(0, width, TBSTYLE_SEP); }

// A strip of `count` 16x15 images, each a solid square of kInk on a clear ground.
HBITMAP Strip(int count) {
  // Rows are 16*count pixels wide. Each 16-wide image is coloured in columns 4 to 11 and rows 3 to
  // 11, and the rest stays zero.
  std::vector<uint32_t> px(static_cast<size_t>(16 * count * 15), 0);
  for (int y = 3; y < 12; ++y)
    for (int x = 0; x < 16 * count; ++x)
      if (x % 16 >= 4 && x % 16 < 12) px[static_cast<size_t>(y * 16 * count + x)] = 0xFFC80000u;
  return CreateBitmap(16 * count, 15, 1, 32, px.data());
}

class ToolbarTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ui::AdvanceClock(0);  // timers run on the test clock from the start
    Heard().clear();
    WNDCLASS wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = "ToolbarOwner";
    RegisterClass(&wc);
    m_owner = CreateWindowEx(0, "ToolbarOwner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 200, nullptr,
                             nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    g_bar = nullptr;
    UiTest::TearDown();
  }
  // Buttons 10 (button), separator, 11 (check), 12 (button), separator of 40, 13 (button).
  HWND MakeBar(DWORD style = TBSTYLE_FLAT) {
    // A 400x24 child of the owner whose buttons are laid out from x=0.
    HWND h = CreateWindowEx(0, TOOLBARCLASSNAME, nullptr, WS_CHILD | WS_VISIBLE | style, 0, 0, 400, 24, m_owner,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kBarId)), nullptr, nullptr);
    // Indexes 0 to 5 hold ids 10, separator, 11, 12, separator, 13. Widths of 23, 8, 23, 23, 40
    // and 23 give right edges of 23, 31, 54, 77, 117 and 140, as the layout case expects.
    const TBBUTTON b[] = {Button(10, 0), Sep(), Button(11, 1, TBSTYLE_CHECK), Button(12, 2), Sep(40), Button(13, 3)};
    SendMessage(h, TB_ADDBUTTONS, 6, reinterpret_cast<LPARAM>(b));
    // With a null instance, TBADDBITMAP carries the bitmap handle in its id field. m_strip keeps
    // the handle so a test can delete it.
    TBADDBITMAP ab{nullptr, reinterpret_cast<UINT_PTR>(m_strip = Strip(4))};
    // Four images, of which the buttons use indexes 0 to 3.
    SendMessage(h, TB_ADDBITMAP, 4, reinterpret_cast<LPARAM>(&ab));
    g_bar = h;
    return h;
  }
  static std::string Rect(HWND h, int index) {
    RECT r{};
    // Answers "none" when TB_GETITEMRECT fails, as it does for a hidden button.
    if (!SendMessage(h, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r))) return "none";
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
  }
  // Centre of an item in the bar's client coordinates. A failed lookup leaves the rectangle zero
  // and gives (0,0).
  static POINT Centre(HWND h, int index) {
    RECT r{};
    SendMessage(h, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  HWND m_owner = nullptr;
  HBITMAP m_strip = nullptr;
};

// Widens the value before formatting so that results such as -1 print with their sign.
std::string N(LRESULT r) { return std::to_string(static_cast<long long>(r)); }

TEST_F(ToolbarTest, ButtonMessages) {
  struct Case {
    const char* rule;
    std::function<std::string(HWND)> act;
    std::string result;
  };
  // Hiding button 11 removes index 2's rectangle and moves index 3 left to 31, where index 2
  // began.
  const Case cases[] = {
      {"buttons sit side by side under the divider; a separator is 8 wide unless given a width",
       [](HWND h) { return Cat({Rect(h, 0), " ", Rect(h, 1), " ", Rect(h, 2), " ", Rect(h, 4), " ", Rect(h, 5)}); },
       "0,2,23,24 23,2,31,24 31,2,54,24 77,2,117,24 117,2,140,24"},
      {"TB_COMMANDTOINDEX finds by command id, -1 for an unknown one",
       [](HWND h) { return Cat({N(SendMessage(h, TB_COMMANDTOINDEX, 12, 0)), N(SendMessage(h, TB_COMMANDTOINDEX, 99, 0))}); },
       "3-1"},
      {"a hidden button takes no room and has no rectangle",
       [](HWND h) { SendMessage(h, TB_HIDEBUTTON, 11, TRUE); return Cat({Rect(h, 2), " ", Rect(h, 3)}); }, "none 31,2,54,24"},
      {"checking, enabling and pressing answer by id; an unknown id fails",
       [](HWND h) {
         // "1110105" reads as: checked 1, is checked 1, disabled 1, is enabled 0, 13 enabled 1,
         // unknown id 0. The final 5 is TBSTATE_CHECKED plus TBSTATE_ENABLED for button 11.
         return Cat({N(SendMessage(h, TB_CHECKBUTTON, 11, TRUE)), N(SendMessage(h, TB_ISBUTTONCHECKED, 11, 0)),
                     N(SendMessage(h, TB_ENABLEBUTTON, 12, FALSE)), N(SendMessage(h, TB_ISBUTTONENABLED, 12, 0)),
                     N(SendMessage(h, TB_ISBUTTONENABLED, 13, 0)), N(SendMessage(h, TB_CHECKBUTTON, 99, TRUE)),
                     N(SendMessage(h, TB_GETSTATE, 11, 0))});
       },
       "1110105"},
      {"TB_SETBUTTONINFO by index turns a button into a separator of a width; TB_GETBUTTON gives the width",
       [](HWND h) {
         TBBUTTONINFO bi{};
         bi.cbSize = sizeof(bi);
         bi.dwMask = TBIF_BYINDEX | TBIF_STYLE | TBIF_SIZE | TBIF_COMMAND;
         bi.fsStyle = TBSTYLE_SEP;
         bi.cx = 90;
         bi.idCommand = 12;
         // Index 3 becomes a 90-wide separator from 54 to 144. The 40 separator then ends at 184,
         // and button 13 runs from 184 to 207.
         SendMessage(h, TB_SETBUTTONINFO, 3, reinterpret_cast<LPARAM>(&bi));
         TBBUTTON b{};
         SendMessage(h, TB_GETBUTTON, 3, reinterpret_cast<LPARAM>(&b));
         return Cat({N(b.iBitmap), " ", N(b.idCommand), " ", Rect(h, 3), " ", Rect(h, 5)});
       },
       "90 12 54,2,144,24 184,2,207,24"},
      {"TB_DELETEBUTTON moves the later buttons left; out of range fails",
       [](HWND h) {
         // Deleting index 0 answers 1 and index 9 answers 0. Five buttons remain, and the first is
         // now the 8-wide separator at 0.
         return Cat({N(SendMessage(h, TB_DELETEBUTTON, 0, 0)), N(SendMessage(h, TB_DELETEBUTTON, 9, 0)), " ",
                     N(SendMessage(h, TB_BUTTONCOUNT, 0, 0)), " ", Rect(h, 0)});
       },
       "10 5 0,2,8,24"},
      {"TB_GETMAXSIZE covers every button; TB_GETBUTTONSIZE is 23x22 by default",
       [](HWND h) {
         SIZE s{};
         // The maximum size is 140x24, the right and bottom edges of the last button.
         SendMessage(h, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&s));
         const LRESULT b = SendMessage(h, TB_GETBUTTONSIZE, 0, 0);
         return N(s.cx) + "x" + N(s.cy) + " " + N(LOWORD(b)) + "x" + N(HIWORD(b));
       },
       "140x24 23x22"},
      {"TB_SETPARENT names the window that gets the commands and gives the former one",
       [](HWND h) { return N(reinterpret_cast<HWND>(SendMessage(h, TB_SETPARENT, 0, 0)) == GetParent(h)); }, "1"},
  };
  for (const Case& c : cases) {
    // A fresh bar for each case, so that changes made by one case cannot reach the next.
    HWND h = MakeBar();
    EXPECT_EQ(c.act(h), c.result) << c.rule;
    DestroyWindow(h);
  }
}

TEST_F(ToolbarTest, ClicksBecomeCommandsAtTheOwner) {
  struct Case {
    const char* rule;
    std::function<void(HWND)> act;
    std::string heard;
  };
  const Case cases[] = {
      {"a click on a button sends its id with the toolbar as the control",
       [](HWND h) { POINT p = Centre(h, 0); ui::Click(h, p.x, p.y); }, "cmd 10/0"},
      {"a check button toggles before the command goes out, and back on the next click",
       [](HWND h) { POINT p = Centre(h, 2); ui::Click(h, p.x, p.y); ui::Click(h, p.x, p.y); },
       "cmd 11/0 checked; cmd 11/0"},
      {"a click on a disabled button, a separator or a hidden button does nothing",
       [](HWND h) {
         // Index 3 is the disabled button 12 and index 4 is the 40-wide separator. Neither click
         // may reach the owner.
         SendMessage(h, TB_ENABLEBUTTON, 12, FALSE);
         POINT p = Centre(h, 3), s = Centre(h, 4);
         ui::Click(h, p.x, p.y);
         ui::Click(h, s.x, s.y);
       },
       ""},
      {"the button released away from where it went down gives no command",
       [](HWND h) {
         POINT p = Centre(h, 0), q = Centre(h, 5);
         // Posted and pumped so that the button-down and button-up come through the queue. The
         // button goes down on button 10 and comes up over button 13.
         PostMessage(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
         ui::PumpMessages();
         PostMessage(h, WM_LBUTTONUP, 0, MAKELPARAM(q.x, q.y));
         ui::PumpMessages();
       },
       ""},
      {"commands and notifications of child windows (a combo box on a separator) go on to the owner",
       [](HWND h) {
         HWND combo = CreateWindowEx(0, "ComboBox", nullptr, WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 77, 4, 40, 200, h,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(11522)), nullptr, nullptr);
         // The bar receives its child's WM_COMMAND and WM_NOTIFY and passes them to the owner.
         // Because lParam is the combo and not the bar, OwnerProc asks no check state.
         SendMessage(h, WM_COMMAND, MAKEWPARAM(11522, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
         NMHDR nm{combo, 11522, NM_CLICK};
         SendMessage(h, WM_NOTIFY, 11522, reinterpret_cast<LPARAM>(&nm));
       },
       "cmd 11522/1; notify 11522"},
      {"TB_SETPARENT sends the commands elsewhere",
       [](HWND h) {
         // A second window of the owner class. Its procedure is also OwnerProc, so whatever it
         // hears lands in the same list.
         HWND other = CreateWindowEx(0, "ToolbarOwner", "other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
         SendMessage(h, TB_SETPARENT, reinterpret_cast<WPARAM>(other), 0);
         POINT p = Centre(h, 5);
         ui::Click(h, p.x, p.y);
         DestroyWindow(other);
       },
       "cmd 13/0"},
  };
  for (const Case& c : cases) {
    HWND h = MakeBar();
    // Clears whatever the owner heard while the bar was being built.
    Heard().clear();
    c.act(h);
    EXPECT_EQ(Take(), c.heard) << c.rule;
    DestroyWindow(h);
  }
}

TEST_F(ToolbarTest, CheckGroupKeepsOneChecked) {
  // A bar with no id and no images. Its buttons take the default size.
  HWND h = CreateWindowEx(0, TOOLBARCLASSNAME, nullptr, WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT, 0, 0, 400, 24, m_owner,
                          nullptr, nullptr, nullptr);
  const TBBUTTON b[] = {Button(20, 0, TBSTYLE_CHECKGROUP), Button(21, 1, TBSTYLE_CHECKGROUP),
                        Button(22, 2, TBSTYLE_CHECKGROUP)};
  SendMessage(h, TB_ADDBUTTONS, 3, reinterpret_cast<LPARAM>(b));
  POINT p = Centre(h, 1);
  // The click checks button 21. TB_CHECKBUTTON on 22 must then clear 21, and 20 was never checked,
  // so the result is "001".
  ui::Click(h, p.x, p.y);
  SendMessage(h, TB_CHECKBUTTON, 22, TRUE);
  EXPECT_EQ(Cat({N(SendMessage(h, TB_ISBUTTONCHECKED, 20, 0)), N(SendMessage(h, TB_ISBUTTONCHECKED, 21, 0)),
                 N(SendMessage(h, TB_ISBUTTONCHECKED, 22, 0))}),
            "001");
}

TEST_F(ToolbarTest, PaintingShowsTheButtonStates) {
  HWND h = MakeBar();
  SendMessage(h, TB_CHECKBUTTON, 11, TRUE);
  SendMessage(h, TB_ENABLEBUTTON, 12, FALSE);
  ui::MouseMove(h, Centre(h, 5).x, Centre(h, 5).y);  // button 13 is hot
  ui::Rendering pic = ui::RenderWindow(h);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // Reads a pixel at an offset from the top-left corner of an item's rectangle, taken from the
  // single rendering made above.
  auto at = [&](int index, int dx, int dy) {
    RECT r{};
    SendMessage(h, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    return pic.PixelAt(r.left + dx, r.top + dy);
  };
  EXPECT_EQ(at(0, 11, 11), kInk) << "an enabled button shows its image in the middle";
  EXPECT_EQ(at(0, 0, 0), face) << "a flat button that is not hot has no edge";
  // Offset 12,12 against 11,11 for button 0 is the one-pixel shift of a checked image.
  EXPECT_EQ(at(2, 12, 12), kInk) << "a checked button shows its image moved down by one";
  EXPECT_NE(at(2, 2, 2), face) << "a checked button has a lighter face";
  EXPECT_NE(at(3, 11, 11), kInk) << "a disabled button shows its image greyed";
  EXPECT_NE(at(3, 11, 11), face) << "the greyed image is still drawn";
  EXPECT_NE(at(5, 0, 0), face) << "the hot button has an edge";
  // UI_ARTIFACT_DIR is where the rendering is saved as an image to look at.
  const std::string png = std::string(UI_ARTIFACT_DIR) + "/toolbar_states.png";
  EXPECT_TRUE(ui::SavePng(pic, png));
  DeleteObject(m_strip);
}

TEST_F(ToolbarTest, HotButtonCoolsWhenTheMouseLeaves) {
  HWND h = MakeBar();
  ui::MouseMove(h, Centre(h, 0).x, Centre(h, 0).y);
  // The mouse rests over index 0, so that item is hot. After the mouse moves over the owner and
  // 200 ms pass on the test clock, no item may be hot.
  EXPECT_EQ(SendMessage(h, TB_GETHOTITEM, 0, 0), 0);
  ui::MouseMove(m_owner, 300, 150);
  ui::AdvanceClock(200);
  EXPECT_EQ(SendMessage(h, TB_GETHOTITEM, 0, 0), -1);
}

}  // namespace
