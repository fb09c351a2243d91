// The tooltip control: when a tip shows and hides, where its text comes from (fixed, string resource, or
// asked with TTN_NEEDTEXTA / TTN_NEEDTEXTW in the format the asked window wants), and the toolbar's tips.
#include <cwchar>
#include <functional>

#include "platform/ui/commctrl.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace {

// The uId of the rectangle tool. The owner logs it as idFrom, which is where ":5" in the expected
// logs comes from.
constexpr UINT kToolId = 5;

// How the owner answers the text requests.
struct Owner {
  // Chooses the answer to WM_NOTIFYFORMAT, and with it whether the tooltip asks with TTN_NEEDTEXTW
  // or TTN_NEEDTEXTA.
  bool wide = false;
  std::function<void(NMTTDISPINFOA*)> answerA;
  std::function<void(NMTTDISPINFOW*)> answerW;
  std::vector<std::string> heard;
};
// Static inside a function so that the free OwnerProc can reach it. SetUp resets it to a default
// Owner.
Owner& O() {
  static Owner o;
  return o;
}

LRESULT OwnerProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  // NFR_UNICODE leads to "W:5" requests in the text cases, and NFR_ANSI leads to "A:5".
  if (msg == WM_NOTIFYFORMAT) return O().wide ? NFR_UNICODE : NFR_ANSI;
  if (msg == WM_NOTIFY) {
    NMHDR* nm = reinterpret_cast<NMHDR*>(lp);
    // Each logged entry is the code's short name, a colon and the sender id, such as "show:5" or
    // "A:5".
    const char* name = nm->code == TTN_NEEDTEXTA ? "A" : nm->code == TTN_NEEDTEXTW ? "W" : nm->code == TTN_SHOW ? "show"
                       : nm->code == TTN_POP ? "pop" : "?";
    O().heard.push_back(std::string(name) + ":" + std::to_string(nm->idFrom));
    // The answer writes into the structure the tooltip passed. Whatever it sets is therefore read
    // by the tooltip after SendMessage returns.
    if (nm->code == TTN_NEEDTEXTA && O().answerA) O().answerA(reinterpret_cast<NMTTDISPINFOA*>(lp));
    if (nm->code == TTN_NEEDTEXTW && O().answerW) O().answerW(reinterpret_cast<NMTTDISPINFOW*>(lp));
    return 0;
  }
  return DefWindowProc(h, msg, wp, lp);
}

class TooltipTest : public UiTest {
 public:
  void SetUp() override {
    UiTest::SetUp();
    ui::AdvanceClock(0);
    O() = Owner{};
    WNDCLASS wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = "TipOwner";
    RegisterClass(&wc);
    m_owner = CreateWindowEx(0, "TipOwner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                             nullptr, nullptr);
    // A topmost popup owned by m_owner. TTS_ALWAYSTIP lets tips show whether or not the owner is
    // active.
    m_tip = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, m_owner, nullptr,
                           nullptr, nullptr);
  }
  // A tool of the owner's client area (10,10)-(60,40) with the given text.
  void AddTool(LPSTR text, HINSTANCE hinst = nullptr) {
    TOOLINFO ti{};
    ti.cbSize = sizeof(ti);
    ti.hwnd = m_owner;
    ti.uId = kToolId;
    ti.rect = RECT{10, 10, 60, 40};
    ti.hinst = hinst;
    ti.lpszText = text;
    // ASSERT_TRUE inside a void member stops only this function when it fails. The test records
    // the failure and goes on.
    ASSERT_TRUE(SendMessage(m_tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
  }
  // The mouse at a point of `from`'s client area, relayed to the tooltip.
  void Move(HWND from, int x, int y, UINT msg = WM_MOUSEMOVE) {
    SetCursorPos(0, 0);
    POINT s{x, y};
    ClientToScreen(from, &s);
    SetCursorPos(s.x, s.y);
    // The relayed message carries client coordinates in lParam and the matching screen point in
    // pt. Its time is zero.
    MSG m{from, msg, 0, MAKELPARAM(x, y), 0, s};
    SendMessage(m_tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
  }
  bool Showing() const { return IsWindowVisible(m_tip) != 0; }
  // "(hidden)" is the text expected whenever the tooltip window is not visible.
  std::string Shown() const { return Showing() ? Text(m_tip) : std::string("(hidden)"); }
  HWND m_owner = nullptr;
  HWND m_tip = nullptr;
};

TEST_F(TooltipTest, TipShowsAfterTheDelayAndHides) {
  AddTool(const_cast<LPSTR>("Fixed text"));
  struct Case {
    const char* rule;
    std::function<void(TooltipTest*)> act;
    std::string shown;
  };
  // These cases take 300 ms as too soon and 600 ms as long enough for the initial delay, and 6000
  // ms as past the pop-up time.
  const Case cases[] = {
      {"nothing shows before the initial delay", [](TooltipTest* t) { t->Move(t->m_owner, 20, 20); ui::AdvanceClock(300); },
       "(hidden)"},
      {"the tip shows once the mouse rested on the tool for the delay",
       [](TooltipTest* t) { t->Move(t->m_owner, 20, 20); ui::AdvanceClock(600); }, "Fixed text"},
      {"moving within the tool keeps the tip",
       [](TooltipTest* t) { t->Move(t->m_owner, 20, 20); ui::AdvanceClock(600); t->Move(t->m_owner, 30, 30); }, "Fixed text"},
      {"moving off the tool hides the tip",
       [](TooltipTest* t) { t->Move(t->m_owner, 20, 20); ui::AdvanceClock(600); t->Move(t->m_owner, 100, 100); }, "(hidden)"},
      {"a button going down hides the tip, and it stays away while the mouse is on that tool",
       [](TooltipTest* t) {
         t->Move(t->m_owner, 20, 20);
         ui::AdvanceClock(600);
         t->Move(t->m_owner, 20, 20, WM_LBUTTONDOWN);
         t->Move(t->m_owner, 22, 22);
         ui::AdvanceClock(600);
       },
       "(hidden)"},
      {"the tip goes after the pop-up time", [](TooltipTest* t) { t->Move(t->m_owner, 20, 20); ui::AdvanceClock(6000); },
       "(hidden)"},
      {"the cursor leaving without a relayed message hides the tip",
       [](TooltipTest* t) { t->Move(t->m_owner, 20, 20); ui::AdvanceClock(600); SetCursorPos(300, 300); ui::AdvanceClock(200); },
       "(hidden)"},
      {"an inactive tooltip shows nothing",
       [](TooltipTest* t) { SendMessage(t->m_tip, TTM_ACTIVATE, FALSE, 0); t->Move(t->m_owner, 20, 20); ui::AdvanceClock(600); },
       "(hidden)"},
  };
  for (const Case& c : cases) {
    // Each case reactivates the tooltip, which the last case turns off. The mouse first goes to
    // (200,200), outside the tool rectangle (10,10)-(60,40).
    SendMessage(m_tip, TTM_ACTIVATE, TRUE, 0);
    Move(m_owner, 200, 200);
    c.act(this);
    EXPECT_EQ(Shown(), c.shown) << c.rule;
  }
}

TEST_F(TooltipTest, TextComesFromTheOwnerOrTheStringTable) {
  ui::ResourceSet set;
  set.strings.push_back({4711, "Aus der Tabelle"});
  // String 4711 becomes loadable through the resource set. The hinst case looks it up.
  ui::RegisterResourceSet(set);
  const std::string longText(100, 'x');
  struct Case {
    const char* rule;
    bool wide;
    std::function<void(NMTTDISPINFOA*)> a;
    std::function<void(NMTTDISPINFOW*)> w;
    std::string shown;
    std::string heard;
  };
  // szText holds 80 characters. Filling it with no terminator shows the first 79. When the owner
  // gives no text, the log ends at "A:5" and no show follows.
  const Case cases[] = {
      {"an 8-bit owner answers TTN_NEEDTEXTA in szText", false,
       [](NMTTDISPINFOA* nm) { strcpy(nm->szText, "Fett"); }, nullptr, "Fett", "A:5 show:5"},
      {"an owner that wants wide text answers TTN_NEEDTEXTW; the text is shown in code page 1252", true, nullptr,
       [](NMTTDISPINFOW* nm) { wcscpy(nm->szText, L"Gr\u00F6\u00DFe \u20AC"); }, "Gr\xF6\xDF" "e \x80", "W:5 show:5"},
      {"the answer may point lpszText at a text of its own", false,
       [](NMTTDISPINFOA* nm) { nm->lpszText = const_cast<LPSTR>("Eigener Text"); }, nullptr, "Eigener Text", "A:5 show:5"},
      {"a string resource id in lpszText with hinst set is loaded", false,
       [](NMTTDISPINFOA* nm) {
         // Any non-null hinst, together with an id in lpszText, turns the answer into a string
         // resource lookup.
         nm->hinst = reinterpret_cast<HINSTANCE>(1);
         nm->lpszText = const_cast<LPSTR>(MAKEINTRESOURCE(4711));
       },
       nullptr, "Aus der Tabelle", "A:5 show:5"},
      {"szText filled to the brim shows its first 79 characters", false,
       [](NMTTDISPINFOA* nm) { memset(nm->szText, 'y', sizeof(nm->szText)); }, nullptr, std::string(79, 'y'),
       "A:5 show:5"},
      {"the same for the wide request", true, nullptr,
       [](NMTTDISPINFOW* nm) { wmemset(nm->szText, L'z', 80); }, std::string(79, 'z'), "W:5 show:5"},
      {"no text, no tip", false, [](NMTTDISPINFOA*) {}, nullptr, "(hidden)", "A:5"},
  };
  // LPSTR_TEXTCALLBACK makes the tooltip ask the owner for text each time it is about to show.
  AddTool(LPSTR_TEXTCALLBACK);
  for (const Case& c : cases) {
    // Moves off the tool and lets 10 ms pass, which ends the previous case's tip before the log is
    // cleared and the new answers are set.
    Move(m_owner, 200, 200);
    ui::AdvanceClock(10);
    O().heard.clear();
    O().wide = c.wide;
    O().answerA = c.a;
    O().answerW = c.w;
    Move(m_owner, 20, 20);
    ui::AdvanceClock(600);
    EXPECT_EQ(Shown(), c.shown) << c.rule;
    std::string heard;
    // The log joined with spaces, for example "A:5 show:5".
    for (const std::string& s : O().heard) heard += (heard.empty() ? "" : " ") + s;
    EXPECT_EQ(heard, c.heard) << c.rule;
  }
}

TEST_F(TooltipTest, WindowToolAndRenderedTip) {
  HWND button = CreateWindowEx(0, "Button", "OK", WS_CHILD | WS_VISIBLE, 100, 100, 80, 24, m_owner,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(1000)), nullptr, nullptr);
  TOOLINFO ti{};
  ti.cbSize = sizeof(ti);
  // TTF_IDISHWND makes uId the button's handle and the button's window the tool area, so no
  // rectangle is given.
  ti.uFlags = TTF_IDISHWND;
  ti.hwnd = m_owner;
  ti.uId = reinterpret_cast<UINT_PTR>(button);
  ti.lpszText = LPSTR_TEXTCALLBACK;
  SendMessage(m_tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
  UINT flags = 0;
  // Captures flags by reference, so the flags of the request can be checked after it returns.
  O().answerA = [&](NMTTDISPINFOA* nm) {
    flags = nm->uFlags;
    strcpy(nm->szText, "Die Schaltfl\xE4" "che");
  };
  // The point (5,5) is in the button's client coordinates, so the relayed move lands on the button
  // tool.
  Move(button, 5, 5);
  ui::AdvanceClock(600);
  ASSERT_TRUE(Showing());
  EXPECT_TRUE(flags & TTF_IDISHWND) << "the request says that idFrom is a window";
  EXPECT_EQ(O().heard.front(), "A:" + std::to_string(reinterpret_cast<UINT_PTR>(button)));
  RECT tipRect, buttonRect;
  GetWindowRect(m_tip, &tipRect);
  GetWindowRect(button, &buttonRect);
  EXPECT_GT(tipRect.top, buttonRect.top + 5) << "the tip opens below the cursor";
  ui::Rendering pic = ui::RenderWindow(m_tip);
  const ui::Primitive* text = pic.FindText("Die Schaltfl\xE4" "che");
  ASSERT_NE(text, nullptr);
  EXPECT_GE(text->bounds.left, 0);
  EXPECT_LE(text->bounds.right, pic.width);
  // The pixel one row below the top, at mid-width, must be the info background colour.
  EXPECT_EQ(pic.PixelAt(pic.width / 2, 1), GetSysColor(COLOR_INFOBK));
  EXPECT_TRUE(ui::SavePng(pic, std::string(UI_ARTIFACT_DIR) + "/tooltip.png"));
}

TEST_F(TooltipTest, ToolbarAsksItsOwnerForButtonTips) {
  // TBSTYLE_TOOLTIPS gives the bar a tooltip of its own, which TB_GETTOOLTIPS returns.
  HWND bar = CreateWindowEx(0, TOOLBARCLASSNAME, nullptr, WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS, 0, 0,
                            300, 24, m_owner, nullptr, nullptr, nullptr);
  TBBUTTON b[2] = {};
  b[0].idCommand = 11503;
  b[0].fsState = TBSTATE_ENABLED;
  b[1].idCommand = 11504;
  b[1].iBitmap = 1;
  b[1].fsState = TBSTATE_ENABLED;
  // With the default 23-pixel width seen in the toolbar tests, x=30 falls on the second button, id
  // 11504, so the owner answers "Kursiv".
  SendMessage(bar, TB_ADDBUTTONS, 2, reinterpret_cast<LPARAM>(b));
  O().answerA = [](NMTTDISPINFOA* nm) { strcpy(nm->szText, nm->hdr.idFrom == 11504 ? "Kursiv" : "Fett"); };
  // The mouse goes straight to the bar rather than through Move, because the bar relays to its own
  // tooltip.
  ui::MouseMove(bar, 30, 10);
  ui::AdvanceClock(600);
  HWND tips = reinterpret_cast<HWND>(SendMessage(bar, TB_GETTOOLTIPS, 0, 0));
  ASSERT_NE(tips, nullptr);
  EXPECT_TRUE(IsWindowVisible(tips));
  EXPECT_EQ(Text(tips), "Kursiv");
  ui::Click(bar, 30, 10);
  EXPECT_FALSE(IsWindowVisible(tips)) << "a click hides the tip";
  DestroyWindow(bar);
  // Destroying the bar must destroy the tooltip it created as well.
  EXPECT_FALSE(IsWindow(tips)) << "the toolbar's tooltip goes with it";
}

}  // namespace
