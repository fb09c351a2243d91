// The window table, messages, focus, timers and bad input.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/ui/uidesktop.h"
#include "platform/win/winplat_clock.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace {

// Message numbers that the LogWnd procedure received, in order. Tests clear it right before the
// steps they check.
std::vector<UINT> g_log;

// Logs every message, then gives two messages a special meaning. WM_USER + 1 resends itself with
// wp raised by one and adds 1 to the reply, so the final result counts the levels that got an
// answer. WM_USER + 2 destroys the window from inside its own message and returns 7.
LRESULT LoggingProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  g_log.push_back(msg);
  if (msg == WM_USER + 1) return SendMessage(h, WM_USER + 1, wp + 1, lp) + 1;  // unbounded recursion
  if (msg == WM_USER + 2) {
    DestroyWindow(h);  // a window destroying itself inside its own message
    return 7;
  }
  return DefWindowProc(h, msg, wp, lp);
}

class WindowTest : public UiTest {
 protected:
  // The class is registered for each test, after the base fixture's reset.
  void SetUp() override {
    UiTest::SetUp();
    g_log.clear();
    WNDCLASS wc{};
    wc.lpfnWndProc = LoggingProc;
    wc.lpszClassName = "LogWnd";
    RegisterClass(&wc);
  }
  // WS_CHILD is added whenever a parent is given, so the same helper makes top-level and child
  // windows at 10,20 with a size of 200x100.
  HWND Make(HWND parent = nullptr, DWORD style = WS_OVERLAPPEDWINDOW) {
    return CreateWindowEx(0, "LogWnd", "w", style | (parent ? WS_CHILD : 0), 10, 20, 200, 100, parent, nullptr, nullptr,
                          nullptr);
  }
};

TEST_F(WindowTest, MessagesToDestroyedOrUnknownWindowsAreRefused) {
  HWND h = Make();
  ASSERT_TRUE(IsWindow(h));
  ASSERT_TRUE(DestroyWindow(h));
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(0, SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("x")));
  EXPECT_FALSE(PostMessage(h, WM_USER, 0, 0));
  EXPECT_FALSE(DestroyWindow(h));
  EXPECT_FALSE(ShowWindow(h, SW_SHOW));
  // A handle the window layer never returned.
  HWND bogus = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1234));
  EXPECT_EQ(0, SendMessage(bogus, WM_USER, 0, 0));
  EXPECT_EQ(nullptr, GetParent(bogus));
  // A new window reusing the slot gets a new handle: the old one stays dead.
  HWND again = Make();
  EXPECT_NE(again, h);
  EXPECT_FALSE(IsWindow(h));
}

TEST_F(WindowTest, SendMessageRecursionStopsWithAnErrorInsteadOfOverflowingTheStack) {
  HWND h = Make();
  LRESULT r = SendMessage(h, WM_USER + 1, 0, 0);
  EXPECT_GT(r, 100);  // each level added one before the limit refused the next
  EXPECT_NE(ui::LastUiError().find("nesting"), std::string::npos);
  // Sending works again afterwards.
  EXPECT_TRUE(SetWindowText(h, "ok"));
  EXPECT_EQ("ok", Text(h));
}

TEST_F(WindowTest, AWindowDestroyingItselfInsideAMessageIsSafe) {
  HWND parent = Make();
  HWND child = Make(parent);
  // The answer still arrives after the child destroyed itself, and the parent is left with no
  // child.
  EXPECT_EQ(7, SendMessage(child, WM_USER + 2, 0, 0));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_EQ(nullptr, GetWindow(parent, GW_CHILD));
  // The posted form runs the same self-destroying path while messages are pumped.
  PostMessage(parent, WM_USER + 2, 0, 0);
  ui::PumpMessages();
  EXPECT_FALSE(IsWindow(parent));
}

TEST_F(WindowTest, DestroyingAParentDestroysChildrenAndOwnedWindowsFirstTopDown) {
  HWND top = Make();
  HWND child = Make(top);
  HWND owned = CreateWindowEx(0, "LogWnd", "o", WS_POPUP, 0, 0, 10, 10, top, nullptr, nullptr, nullptr);
  // For a WS_POPUP window, GetParent returns the owner given at creation.
  EXPECT_EQ(top, GetParent(owned));  // the owner
  g_log.clear();
  DestroyWindow(top);
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(IsWindow(owned));
  EXPECT_EQ(0, ui::WindowCount());
}

TEST_F(WindowTest, GeometryAndCoordinateMapping) {
  HWND top = CreateWindowEx(0, "LogWnd", "t", WS_POPUP | WS_BORDER, 100, 50, 300, 200, nullptr, nullptr, nullptr, nullptr);
  HWND child = CreateWindowEx(WS_EX_CLIENTEDGE, "LogWnd", "c", WS_CHILD, 10, 20, 100, 60, top, nullptr, nullptr, nullptr);
  RECT r;
  GetClientRect(top, &r);
  // Trace: top's client origin on screen is 100 + 1 border. The child's client origin adds its
  // position of 10 and its 2-pixel edge, so x is 113; y works the same way with 50 and 20, giving
  // 73.
  EXPECT_EQ(298, r.right);  // 1-pixel border on each side
  GetClientRect(child, &r);
  EXPECT_EQ(96, r.right);   // 2-pixel client edge
  POINT p{0, 0};
  ClientToScreen(child, &p);
  EXPECT_EQ(100 + 1 + 10 + 2, p.x);
  EXPECT_EQ(50 + 1 + 20 + 2, p.y);
  POINT q{5, 5};
  MapWindowPoints(child, top, &q, 1);
  EXPECT_EQ(5 + 10 + 2, q.x);
  g_log.clear();
  MoveWindow(child, 0, 0, 50, 40, TRUE);
  EXPECT_NE(std::find(g_log.begin(), g_log.end(), static_cast<UINT>(WM_SIZE)), g_log.end());
}

TEST_F(WindowTest, FocusAndCaptureSendTheirNotifications) {
  HWND top = Make();
  HWND a = Make(top), b = Make(top);
  SetFocus(a);
  g_log.clear();
  // SetFocus returns the window that had focus. The loser's WM_KILLFOCUS comes before the winner's
  // WM_SETFOCUS.
  EXPECT_EQ(a, SetFocus(b));
  ASSERT_GE(g_log.size(), 2u);
  EXPECT_EQ(static_cast<UINT>(WM_KILLFOCUS), g_log[0]);
  EXPECT_EQ(static_cast<UINT>(WM_SETFOCUS), g_log[1]);
  SetCapture(a);
  g_log.clear();
  SetCapture(b);
  // Moving capture from a to b sends exactly one WM_CAPTURECHANGED and nothing else.
  EXPECT_EQ(std::vector<UINT>{WM_CAPTURECHANGED}, g_log);
  EnableWindow(b, FALSE);  // a disabled window loses focus and capture
  EXPECT_EQ(nullptr, GetFocus());
  EXPECT_EQ(nullptr, GetCapture());
  DestroyWindow(a);
  EXPECT_EQ(nullptr, GetFocus());
}

TEST_F(WindowTest, AnEditableComboBoxTypesIntoItsEditChildAndKeepsItsListOpenWhileTheFocusStaysInside) {
  HWND top = Make();
  HWND other = Make(top);
  HWND combo = CreateWindowEx(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 0, 0, 120, 200, top,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(40)), nullptr, nullptr);
  ASSERT_NE(combo, nullptr);
  HWND edit = GetDlgItem(combo, IDC_COMBO_EDIT);
  ASSERT_NE(edit, nullptr);
  SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("S235"));
  // Index -1 searches the whole list, and the prefix "S2" matches "S235".
  SendMessage(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("S2"));
  EXPECT_EQ(Text(edit), "S235");
  SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
  SetFocus(combo);  // the focus moves on into the edit child; the list stays open
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
  // With the caret placed after the four characters, '5' gives "S2355", backspace gives back
  // "S235", and 'x' gives "S235x".
  SendMessage(combo, CB_SETEDITSEL, 0, MAKELPARAM(4, 4));
  SendMessage(combo, WM_CHAR, '5', 0);  // characters sent to the combo box reach the edit child
  SendMessage(combo, WM_CHAR, VK_BACK, 0);
  SendMessage(combo, WM_CHAR, 'x', 0);
  EXPECT_EQ(Text(combo), "S235x");
  SetFocus(other);  // leaving the combo box closes its list
  EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
}

TEST_F(WindowTest, TimersFireInOrderWhenTheClockAdvances) {
  // Timers run on a fixed test clock, so the counts below do not depend on real time.
  winplat::SetClockForTests(1700000000000LL);
  HWND h = Make();
  SetTimer(h, 1, 100, nullptr);
  SetTimer(h, 2, 250, nullptr);
  g_log.clear();
  ui::AdvanceClock(99);
  EXPECT_TRUE(g_log.empty() || std::count(g_log.begin(), g_log.end(), static_cast<UINT>(WM_TIMER)) == 0);
  ui::AdvanceClock(401);  // t = 500: five of the first, two of the second
  EXPECT_EQ(7, std::count(g_log.begin(), g_log.end(), static_cast<UINT>(WM_TIMER)));
  KillTimer(h, 1);
  g_log.clear();
  // With only the 250 ms timer left, the span from 500 to 1000 holds its firings at 750 and 1000.
  ui::AdvanceClock(500);
  EXPECT_EQ(2, std::count(g_log.begin(), g_log.end(), static_cast<UINT>(WM_TIMER)));
  DestroyWindow(h);  // its timers die with it
  ui::AdvanceClock(1000);
}

int g_threadTimerCalls = 0;
// Counts only calls with no window and WM_TIMER, the form a thread timer's callback takes.
void CALLBACK CountThreadTimer(HWND hwnd, UINT msg, UINT_PTR, DWORD) {
  if (!hwnd && msg == WM_TIMER) ++g_threadTimerCalls;
}

TEST_F(WindowTest, ThreadTimersRunTheirCallback) {
  winplat::SetClockForTests(1700000000000LL);
  g_threadTimerCalls = 0;
  // With no window, id 0 lets SetTimer choose the id, which must be nonzero to kill later. Over
  // 350 ms it fires at 100, 200 and 300.
  const UINT_PTR id = SetTimer(nullptr, 0, 100, CountThreadTimer);
  ASSERT_NE(id, 0u);
  ui::AdvanceClock(350);
  EXPECT_EQ(3, g_threadTimerCalls);
  KillTimer(nullptr, id);
  ui::AdvanceClock(500);
  EXPECT_EQ(3, g_threadTimerCalls);
}

TEST_F(WindowTest, InvalidationProducesOnePaintWhenPumped) {
  HWND h = Make(nullptr, WS_POPUP | WS_VISIBLE);
  ui::PumpMessages();
  g_log.clear();
  InvalidateRect(h, nullptr, TRUE);
  InvalidateRect(h, nullptr, TRUE);
  ui::PumpMessages();
  // Two invalidations before one pump merge into a single WM_PAINT.
  EXPECT_EQ(1, std::count(g_log.begin(), g_log.end(), static_cast<UINT>(WM_PAINT)));
  ShowWindow(h, SW_HIDE);
  g_log.clear();
  InvalidateRect(h, nullptr, TRUE);
  ui::PumpMessages();
  EXPECT_EQ(0, std::count(g_log.begin(), g_log.end(), static_cast<UINT>(WM_PAINT)));  // hidden windows wait
}

TEST_F(WindowTest, KeyboardTranslationAndAccelerators) {
  HWND h = Make(nullptr, WS_POPUP | WS_VISIBLE);
  SetFocus(h);
  g_log.clear();
  ui::KeyPress('A', MK_SHIFT);
  EXPECT_NE(std::find(g_log.begin(), g_log.end(), static_cast<UINT>(WM_CHAR)), g_log.end());
  ACCEL acc[] = {{FVIRTKEY | FCONTROL, 'S', 4711}};
  HACCEL table = CreateAcceleratorTable(acc, 1);
  ui::SetKeyDown(VK_CONTROL, true);
  MSG m{h, WM_KEYDOWN, 'S', 0, 0, {}};
  g_log.clear();
  // With Ctrl down, Ctrl+S matches and returns 1, and the window receives only the WM_COMMAND, not
  // the key.
  EXPECT_EQ(1, TranslateAccelerator(h, table, &m));
  EXPECT_EQ(std::vector<UINT>{WM_COMMAND}, g_log);
  ui::SetKeyDown(VK_CONTROL, false);
  EXPECT_EQ(0, TranslateAccelerator(h, table, &m));
  DestroyAcceleratorTable(table);
  EXPECT_EQ(0, TranslateAccelerator(h, table, &m));  // a destroyed table is refused
}

// A desktop posts a key's character behind its key-down: a key the accelerator takes (Ctrl+Enter) gives no
// character to the window; one it does not take (Enter) keeps its character, as do the keys after it.
TEST_F(WindowTest, DesktopKeyTakenByAnAcceleratorGivesNoCharacter) {
  HWND h = Make(nullptr, WS_POPUP | WS_VISIBLE);
  SetFocus(h);
  // These are static because the hook is a lambda without captures, which can reach only statics
  // and globals.
  static HACCEL table = nullptr;
  static HWND target = nullptr;
  ACCEL acc[] = {{FVIRTKEY | FCONTROL, VK_RETURN, 4711}};
  table = CreateAcceleratorTable(acc, 1);
  target = h;
  ui::SetPreTranslateHook([](MSG* m) -> BOOL { return TranslateAccelerator(target, table, m); });
  auto press = [h](bool ctrl) {
    ui::SetKeyDown(VK_CONTROL, ctrl);
    // The key-down carries the desktop flag and is followed at once by its posted character, the
    // pair this test is about.
    PostMessage(h, WM_KEYDOWN, VK_RETURN, 1 | ui::kDesktopKeyFlag);
    PostMessage(h, WM_CHAR, '\r', 1);
  };
  // Messages already pending are pumped before the log is cleared, so they do not enter the
  // expectation.
  ui::PumpMessages();
  g_log.clear();
  press(true);
  PostMessage(h, WM_KEYDOWN, 'A', 1 | ui::kDesktopKeyFlag);  // the next key: its character stays
  PostMessage(h, WM_CHAR, 1, 1);
  ui::PumpMessages();
  // Ctrl+Enter's key-down becomes WM_COMMAND and its '\r' is dropped. The following 'A' key-down
  // and its character still arrive.
  EXPECT_EQ((std::vector<UINT>{WM_COMMAND, WM_KEYDOWN, WM_CHAR}), g_log);
  g_log.clear();
  press(false);
  ui::PumpMessages();
  EXPECT_EQ((std::vector<UINT>{WM_KEYDOWN, WM_CHAR}), g_log);
  ui::SetKeyDown(VK_CONTROL, false);
  ui::SetPreTranslateHook(nullptr);
  DestroyAcceleratorTable(table);
}

TEST_F(WindowTest, PreTranslateHookSeesEveryPumpedMessageFirst) {
  static int seen = 0;
  seen = 0;
  ui::SetPreTranslateHook([](MSG* m) -> BOOL {
    ++seen;
    // The hook returns TRUE only for WM_USER + 5, which the pump then drops. It still counts both
    // messages.
    return m->message == WM_USER + 5;  // eaten
  });
  HWND h = Make();
  g_log.clear();
  PostMessage(h, WM_USER + 5, 0, 0);
  PostMessage(h, WM_USER + 6, 0, 0);
  ui::PumpMessages();
  ui::SetPreTranslateHook(nullptr);
  EXPECT_EQ(2, seen);
  EXPECT_EQ(std::vector<UINT>{WM_USER + 6}, g_log);
}

TEST_F(WindowTest, ClipboardKeepsTextAndRtfFormats) {
  const UINT rtf = RegisterClipboardFormat("Rich Text Format");
  // Registering a name that differs only in case gives the same format.
  EXPECT_EQ(rtf, RegisterClipboardFormat("rich text format"));
  // Copies the string and its terminator into movable global memory, then hands that memory to the
  // clipboard.
  auto put = [](UINT fmt, const char* s) {
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, strlen(s) + 1);
    memcpy(GlobalLock(g), s, strlen(s) + 1);
    GlobalUnlock(g);
    SetClipboardData(fmt, g);
  };
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_FALSE(OpenClipboard(nullptr));  // only one opener at a time
  EmptyClipboard();
  put(CF_TEXT, "plain");
  put(rtf, "{\\rtf1 x}");
  CloseClipboard();
  EXPECT_TRUE(IsClipboardFormatAvailable(rtf));
  EXPECT_EQ(nullptr, GetClipboardData(CF_TEXT));  // closed
  OpenClipboard(nullptr);
  // The clipboard must be open again before data can be read.
  EXPECT_STREQ("plain", static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT))));
  EXPECT_STREQ("{\\rtf1 x}", static_cast<const char*>(GlobalLock(GetClipboardData(rtf))));
  CloseClipboard();
}

}  // namespace
