// The GTK desktop on a virtual X server of its own (CTest starts this program on one): a layer window and its
// dialogs as native windows showing the layer's drawing, keys and the mouse from xdotool as the layer's messages,
// timers inside the loop, the clipboard with xclip both ways, the file chooser, message boxes, modal dialogs and
// popup menus answered with xdotool.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <cstdlib>
#include <vector>

#include "platform/gtk/desktop.h"
#include "platform/ui/commdlg.h"
#include "platform/ui/printdc.h"
#include "platform/ui/uiplat.h"
#include "platform/ui/winui.h"
#include "platform/win/pathmap.h"
#include "platform/win/winplat_msgbox.h"
#include "platform/win/winuser.h"
#include "tests/platform/gtk/DesktopDriver.h"
#include "tests/support/TempDir.h"

namespace {

using desktoptest::IterateUntil;
using desktoptest::RunWhileTurning;
using desktoptest::Settle;

constexpr int kLeft = 100, kTop = 120, kWidth = 420, kHeight = 300;
constexpr COLORREF kRed = RGB(220, 0, 0);
constexpr const char* kTitle = "Desktop Probe";

struct Seen {
  UINT msg;
  WPARAM wp;
  LPARAM lp;
};
std::vector<Seen> g_seen;
HWND g_timerWindow = nullptr;

bool Records(UINT m) {
  return m == WM_KEYDOWN || m == WM_KEYUP || m == WM_CHAR || m == WM_UNICHAR || m == WM_SYSKEYDOWN || m == WM_LBUTTONDOWN ||
         m == WM_LBUTTONUP || m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDOWN || m == WM_MOUSEWHEEL || m == WM_TIMER ||
         m == WM_CLOSE || m == WM_COMMAND || m == WM_VSCROLL;
}

std::function<void()> g_onDropDown;  // called when a combo box's list is about to drop

LRESULT CALLBACK ProbeProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (Records(m)) g_seen.push_back({m, wp, lp});
  if (m == WM_COMMAND && HIWORD(wp) == CBN_DROPDOWN && g_onDropDown) g_onDropDown();
  switch (m) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      RECT c;
      GetClientRect(h, &c);
      HBRUSH white = CreateSolidBrush(RGB(255, 255, 255)), red = CreateSolidBrush(kRed);
      FillRect(dc, &c, white);
      RECT box{20, 20, 140, 80};
      FillRect(dc, &box, red);
      TextOut(dc, 20, 100, "Hallo Desktop", 13);
      DeleteObject(white);
      DeleteObject(red);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_CLOSE: return 0;  // recorded; the window stays for the next test
  }
  return DefWindowProc(h, m, wp, lp);
}

std::vector<Seen> Taken(UINT m) {
  std::vector<Seen> out;
  for (const Seen& s : g_seen)
    if (s.msg == m) out.push_back(s);
  return out;
}

// The characters that came: WM_CHAR's bytes, WM_UNICHAR's code points as "<U+03A9>".
std::string Chars() {
  std::string out;
  for (const Seen& s : g_seen) {
    if (s.msg == WM_CHAR) out += static_cast<char>(s.wp);
    if (s.msg != WM_UNICHAR) continue;
    char name[16];
    std::snprintf(name, sizeof name, "<U+%04X>", static_cast<unsigned>(s.wp));
    out += name;
  }
  return out;
}

class Desktop : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string why;
    started_ = ui::StartDesktop(&why);
    ASSERT_TRUE(started_) << why;
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ProbeProc;
    wc.lpszClassName = "DesktopProbe";
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    RegisterClass(&wc);
    frame_ = CreateWindowEx(0, "DesktopProbe", kTitle, WS_OVERLAPPEDWINDOW, kLeft, kTop, kWidth, kHeight, nullptr, nullptr,
                            nullptr, nullptr);
    button_ = CreateWindowEx(0, "Button", "Rechnen", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 200, 20, 100, 28, frame_,
                             reinterpret_cast<HMENU>(101), nullptr, nullptr);
    g_timerWindow = frame_;
    ShowWindow(frame_, SW_SHOW);
    const unsigned long before = ui::DesktopPaintCount();
    IterateUntil([&] { return ui::DesktopPaintCount() > before; });
  }

  void SetUp() override {
    if (!started_) GTEST_SKIP() << "no desktop";
    g_seen.clear();
  }

  // The frame gets the keyboard: the X focus on its native window.
  void FocusFrame() {
    ASSERT_EQ(RunWhileTurning({"xdotool", "search", "--sync", "--name", std::string("^") + kTitle + "$", "windowfocus", "--sync"}), 0);
    SetFocus(frame_);
    Settle();
    g_seen.clear();
  }

  POINT ClientOnScreen(int x, int y) {
    POINT p{x, y};
    ClientToScreen(frame_, &p);
    return p;
  }

  std::string Artifact(const std::string& name) { return std::string(GTK_ARTIFACT_DIR) + "/" + name; }

  static inline bool started_ = false;
  static inline HWND frame_ = nullptr;
  static inline HWND button_ = nullptr;
  quvotest::TempDir temp_{"gtkdesk"};
};

TEST(DesktopStart, WithoutADisplayStaysHeadlessAndSaysWhy) {
  const char* display = std::getenv("DISPLAY");
  const std::string saved = display ? display : "";
  unsetenv("DISPLAY");
  std::string why;
  EXPECT_FALSE(ui::StartDesktop(&why));
  EXPECT_NE(why.find("DISPLAY"), std::string::npos) << why;
  EXPECT_FALSE(ui::DesktopRunning());
  if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
}

TEST_F(Desktop, TheWindowShowsTheLayersDrawingWhereTheLayoutPutsIt) {
  EXPECT_GT(ui::DesktopPaintCount(), 0u);
  const std::string shot = Artifact("desktop_window.png");
  ASSERT_EQ(RunWhileTurning({"import", "-window", "root", shot}), 0);
  const std::string scratch = temp_.Host("pixel.txt");
  // The red box the window procedure paints, the button's face, and the empty screen outside the window.
  const POINT box = ClientOnScreen(80, 50), face = ClientOnScreen(210, 26), text = ClientOnScreen(15, 95);
  EXPECT_EQ(desktoptest::PixelOf(shot, box.x, box.y, scratch), "#DC0000");
  EXPECT_EQ(desktoptest::PixelOf(shot, face.x, face.y, scratch), "#F0F0F0");
  EXPECT_EQ(desktoptest::PixelOf(shot, text.x, text.y, scratch), "#FFFFFF");
  EXPECT_EQ(desktoptest::PixelOf(shot, 20, 20, scratch), "#000000");
  // The native window carries the window's title.
  EXPECT_EQ(RunWhileTurning({"xdotool", "search", "--name", std::string("^") + kTitle + "$"}), 0);
}

TEST_F(Desktop, AMovedWindowIsShownAgainAtItsNewPlace) {
  const unsigned long before = ui::DesktopPaintCount();
  SetWindowPos(frame_, nullptr, kLeft + 200, kTop + 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  IterateUntil([&] { return ui::DesktopPaintCount() > before; });
  Settle(300);
  const std::string shot = Artifact("desktop_moved.png");
  ASSERT_EQ(RunWhileTurning({"import", "-window", "root", shot}), 0);
  const POINT box = ClientOnScreen(80, 50);
  EXPECT_EQ(desktoptest::PixelOf(shot, box.x, box.y, temp_.Host("pixel.txt")), "#DC0000");
  SetWindowPos(frame_, nullptr, kLeft, kTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  Settle(300);
}

TEST_F(Desktop, TypedTextArrivesAsCharactersOfCodePage1252OrAsCodePoints) {
  // A German keyboard: umlauts on their own keys, dead keys, AltGr.
  ASSERT_EQ(RunWhileTurning({"setxkbmap", "de"}), 0);
  Settle(300);
  FocusFrame();
  struct Case {
    const char* key;
    std::string chars;
    UINT vk;  // the key's virtual key, 0 to skip
  } cases[] = {
      {"adiaeresis", "\xE4", 0xDE},        // an umlaut
      {"dead_circumflex e", "\xEA", 'E'},  // a dead key with its vowel: one character
      {"ssharp", "\xDF", 0xDB},
      {"at", "@", 'Q'},                    // AltGr+Q
      {"EuroSign", "\x80", 'E'},           // AltGr+E: the euro of code page 1252
      {"shift+a", "A", 'A'},
      {"Greek_OMEGA", "<U+03A9>", 0},      // a character code page 1252 lacks comes as its code point
  };
  for (const Case& c : cases) {
    g_seen.clear();
    std::vector<std::string> args{"xdotool", "key", "--delay", "40"};
    for (std::string k, rest = c.key; !rest.empty();) {
      const size_t sp = rest.find(' ');
      args.push_back(rest.substr(0, sp));
      rest = sp == std::string::npos ? "" : rest.substr(sp + 1);
    }
    ASSERT_EQ(RunWhileTurning(args), 0) << c.key;
    Settle(100);
    EXPECT_EQ(Chars(), c.chars) << c.key;
    if (!c.vk) continue;
    bool found = false;
    for (const Seen& s : Taken(WM_KEYDOWN)) found |= s.wp == c.vk;
    EXPECT_TRUE(found) << c.key;
  }
  ASSERT_EQ(RunWhileTurning({"setxkbmap", "us"}), 0);
  Settle(300);
}

TEST_F(Desktop, KeysBecomeTheirVirtualKeysWithTheModifierState) {
  FocusFrame();
  struct Case {
    const char* keys;
    UINT vk;
    bool ctrl, shift;
    int ch;  // the WM_CHAR it gives, -1 for none
  } cases[] = {
      {"F5", VK_F5, false, false, -1},           // function keys
      {"ctrl+s", 'S', true, false, 0x13},        // Ctrl+letter: the control character too
      {"shift+Home", VK_HOME, false, true, -1},  // navigation with Shift held
      {"Delete", VK_DELETE, false, false, -1},
      {"Prior", VK_PRIOR, false, false, -1},
      {"Return", VK_RETURN, false, false, '\r'},
      {"BackSpace", VK_BACK, false, false, 8},
      {"Escape", VK_ESCAPE, false, false, 27},
      {"5", '5', false, false, '5'},
  };
  for (const Case& c : cases) {
    g_seen.clear();
    bool ctrlSeen = false, shiftSeen = false;
    ASSERT_EQ(RunWhileTurning({"xdotool", "key", c.keys}), 0) << c.keys;
    IterateUntil([&] { return !Taken(WM_KEYUP).empty() && Taken(WM_KEYUP).back().wp == c.vk; }, 2000);
    std::vector<Seen> downs = Taken(WM_KEYDOWN);
    ASSERT_FALSE(downs.empty()) << c.keys;
    EXPECT_EQ(downs.back().wp, c.vk) << c.keys;
    for (const Seen& s : downs) {
      ctrlSeen |= s.wp == VK_CONTROL;
      shiftSeen |= s.wp == VK_SHIFT;
    }
    EXPECT_EQ(ctrlSeen, c.ctrl) << c.keys;
    EXPECT_EQ(shiftSeen, c.shift) << c.keys;
    const std::vector<Seen> chars = Taken(WM_CHAR);
    std::string got;
    for (const Seen& s : chars) got += static_cast<char>(s.wp);
    EXPECT_EQ(got, c.ch < 0 ? std::string() : std::string(1, static_cast<char>(c.ch))) << c.keys;
  }
  EXPECT_GE(GetKeyState(VK_CONTROL), 0);  // released again
}

TEST_F(Desktop, TheMouseReachesTheWindowUnderIt) {
  const POINT p = ClientOnScreen(60, 150);
  ASSERT_EQ(RunWhileTurning({"xdotool", "mousemove", "--sync", std::to_string(p.x), std::to_string(p.y), "click", "1"}), 0);
  IterateUntil([] { return !Taken(WM_LBUTTONUP).empty(); });
  ASSERT_EQ(Taken(WM_LBUTTONDOWN).size(), 1u);
  EXPECT_EQ(GET_X_LPARAM(Taken(WM_LBUTTONDOWN)[0].lp), 60);
  EXPECT_EQ(GET_Y_LPARAM(Taken(WM_LBUTTONDOWN)[0].lp), 150);
  // A double click on a class that wants them; the wheel with its delta.
  g_seen.clear();
  ASSERT_EQ(RunWhileTurning({"xdotool", "click", "--repeat", "2", "--delay", "60", "1"}), 0);
  IterateUntil([] { return Taken(WM_LBUTTONUP).size() == 2; });
  EXPECT_EQ(Taken(WM_LBUTTONDOWN).size(), 1u);
  EXPECT_EQ(Taken(WM_LBUTTONDBLCLK).size(), 1u);
  g_seen.clear();
  ASSERT_EQ(RunWhileTurning({"xdotool", "click", "5"}), 0);
  IterateUntil([] { return !Taken(WM_MOUSEWHEEL).empty(); });
  ASSERT_EQ(Taken(WM_MOUSEWHEEL).size(), 1u);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(Taken(WM_MOUSEWHEEL)[0].wp), -WHEEL_DELTA);
  // A click on the button goes to the button: its command comes to the frame.
  g_seen.clear();
  const POINT b = ClientOnScreen(250, 34);
  ASSERT_EQ(RunWhileTurning({"xdotool", "mousemove", "--sync", std::to_string(b.x), std::to_string(b.y), "click", "1"}), 0);
  IterateUntil([] { return !Taken(WM_COMMAND).empty(); });
  ASSERT_EQ(Taken(WM_COMMAND).size(), 1u);
  EXPECT_EQ(LOWORD(Taken(WM_COMMAND)[0].wp), 101);
  EXPECT_TRUE(Taken(WM_LBUTTONDOWN).empty());
}

TEST_F(Desktop, TimersFireInsideTheLoopWithoutBusyWaiting) {
  // The clock read before the timer is set: a thread preempted between the two (a loaded machine) would
  // otherwise start the count late.
  const auto start = std::chrono::steady_clock::now();
  SetTimer(frame_, 7, 40, nullptr);
  // Blocking turns: only the timer wakes the loop.
  for (int i = 0; i < 200 && Taken(WM_TIMER).size() < 3; ++i) ui::DesktopIterate(true);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  KillTimer(frame_, 7);
  ASSERT_GE(Taken(WM_TIMER).size(), 3u);
  EXPECT_EQ(Taken(WM_TIMER)[0].wp, 7u);
  EXPECT_GE(ms, 100);
  EXPECT_LT(ms, 2000);
}

// A block of the clipboard up to its first zero byte, or whole.
std::string ClipboardBlock(UINT format, bool whole = false) {
  std::string out;
  if (!OpenClipboard(nullptr)) return out;
  if (HANDLE h = GetClipboardData(format)) {
    const char* p = static_cast<const char*>(GlobalLock(h));
    out.assign(p, whole ? GlobalSize(h) : strnlen(p, GlobalSize(h)));
    GlobalUnlock(h);
  }
  CloseClipboard();
  return out;
}

void PutOnClipboard(const std::vector<std::pair<UINT, std::string>>& blocks) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  for (const auto& [format, bytes] : blocks) {
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1);
    memcpy(GlobalLock(g), bytes.c_str(), bytes.size() + 1);
    GlobalUnlock(g);
    SetClipboardData(format, g);
  }
  CloseClipboard();
}

TEST_F(Desktop, TheClipboardIsSharedWithOtherProgramsAsTextAndRtf) {
  const UINT rtf = RegisterClipboardFormat("Rich Text Format");
  const std::string doc = "{\\rtf1\\ansi {\\b Gr\\'fc\\'dfe} x = 2*3 m\\par}";
  PutOnClipboard({{CF_TEXT, "Gr\xFC\xDF" "e\r\nZeile 2"}, {rtf, doc}});
  const std::string out = temp_.Host("out.txt");
  ASSERT_EQ(RunWhileTurning({"xclip", "-o", "-selection", "clipboard"}, out), 0);
  EXPECT_EQ(quvotest::ReadHostFile(out), "Gr\xC3\xBC\xC3\x9F" "e\nZeile 2");
  ASSERT_EQ(RunWhileTurning({"xclip", "-o", "-selection", "clipboard", "-t", "text/rtf"}, out), 0);
  EXPECT_EQ(quvotest::ReadHostFile(out), doc);

  // Another program's RTF and text come in.
  const std::string in = temp_.Host("in.rtf");
  const std::string theirs = "{\\rtf1\\ansi\\deff0 {\\b fett} und {\\cf2 Formel}\\par}";
  quvotest::WriteHostFile(in, theirs);
  ASSERT_EQ(RunWhileTurning({"xclip", "-i", "-selection", "clipboard", "-t", "text/rtf", in}), 0);
  EXPECT_TRUE(IterateUntil([&] { return IsClipboardFormatAvailable(rtf) && ClipboardBlock(rtf) == theirs; }));
  // Their text also as Unicode text, which keeps what code page 1252 lacks.
  const std::string text = temp_.Host("in.txt");
  quvotest::WriteHostFile(text, "Ma\xC3\x9F\nzwei \xE2\x82\xAC \xCE\xBB");
  ASSERT_EQ(RunWhileTurning({"xclip", "-i", "-selection", "clipboard", text}), 0);
  EXPECT_TRUE(IterateUntil([&] { return ClipboardBlock(CF_TEXT) == "Ma\xDF\r\nzwei \x80 ?"; }));
  const std::u16string unicode = u"Ma\u00df\r\nzwei \u20ac \u03bb";
  EXPECT_EQ(ClipboardBlock(CF_UNICODETEXT, true),
            std::string(reinterpret_cast<const char*>(unicode.c_str()), (unicode.size() + 1) * sizeof(char16_t)));
  EXPECT_FALSE(IsClipboardFormatAvailable(rtf));
}

// Runs a program from inside a modal loop: a timer started before the loop spawns it once.
// (Timers of the frame: it stays while dialogs run, disabled.)
std::vector<std::string> g_inLoop;
void CALLBACK SpawnInLoop(HWND h, UINT, UINT_PTR id, DWORD) {
  KillTimer(h, id);
  desktoptest::Spawn(g_inLoop);
}
void RunWhenModal(std::vector<std::string> args) {
  g_inLoop = std::move(args);
  SetTimer(g_timerWindow, 901, 50, SpawnInLoop);
}

// The desktop's popup menu that is up (a combo box's list too), or none.
GtkWidget* MenuUp() {
  GtkWidget* menu = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* w = windows; w; w = w->next) {
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(w->data));
    if (child && GTK_IS_MENU(child) && gtk_widget_get_mapped(GTK_WIDGET(w->data))) menu = child;
  }
  g_list_free(windows);
  return menu;
}

// Whether the menu that is up has drawn itself (asked again on the first call for it, so that a picture taken
// after it shows the menu).
bool g_menuDrawn = false;
bool MenuDrawn() {
  GtkWidget* menu = MenuUp();
  if (!menu) return false;
  if (!g_object_get_data(G_OBJECT(menu), "probe-draw")) {
    g_object_set_data(G_OBJECT(menu), "probe-draw", menu);
    g_menuDrawn = false;
    g_signal_connect_after(menu, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer) -> gboolean {
                             g_menuDrawn = true;
                             return FALSE;
                           }), nullptr);
    gtk_widget_queue_draw(menu);
  }
  return g_menuDrawn;
}

// Turns inside whatever loop runs (a modal dialog's, a menu's): every 50 ms step() is asked until it says it is
// done; a program it starts is waited for before the next step. A menu or a desktop dialog still up when the
// time is out is ended, so that a test whose keys went astray fails instead of waiting for ever.
std::function<bool()> g_step;
pid_t g_stepChild = -1;
std::chrono::steady_clock::time_point g_stepEnd;
void CALLBACK Step(HWND h, UINT, UINT_PTR id, DWORD) {
  if (g_stepChild > 0 && waitpid(g_stepChild, nullptr, WNOHANG) == 0) return;
  g_stepChild = -1;
  if (std::chrono::steady_clock::now() > g_stepEnd) {
    KillTimer(h, id);
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next) {
      GtkWidget* child = gtk_bin_get_child(GTK_BIN(w->data));
      if (!gtk_widget_get_mapped(GTK_WIDGET(w->data))) continue;
      if (child && GTK_IS_MENU(child)) gtk_menu_shell_deactivate(GTK_MENU_SHELL(child));
      if (GTK_IS_DIALOG(w->data)) gtk_dialog_response(GTK_DIALOG(w->data), GTK_RESPONSE_CANCEL);
    }
    g_list_free(windows);
    return;
  }
  if (g_step()) KillTimer(h, id);
}
void Stepping(std::function<bool()> step, int timeoutMs = 20000) {
  g_step = std::move(step);
  g_stepChild = -1;
  g_stepEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  SetTimer(g_timerWindow, 903, 50, Step);
}
// Starts a program from a step; the next step comes once it has ended.
void StepRun(const std::vector<std::string>& args) { g_stepChild = desktoptest::Spawn(args); }

TEST_F(Desktop, AMessageBoxShowsAndTheUserAnswers) {
  RunWhenModal({"xdotool", "search", "--sync", "--name", "^Frage$", "windowfocus", "--sync", "exec", "--sync", "--terminator", "END",
                "import", "-window", "root", Artifact("desktop_msgbox.png"), "END", "key", "--delay", "50", "Tab", "space"});
  const int answer = winplat::ShowMessageBox(frame_, "Änderungen speichern?", "Frage", MB_YESNOCANCEL | MB_ICONQUESTION);
  EXPECT_EQ(answer, IDNO);
  const auto log = winplat::GetMessageBoxLog();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().caption, "Frage");
  EXPECT_EQ(log.back().answer, IDNO);
  // The box is as tall as its text and buttons (about 110 pixels), not a desktop default: 70 pixels below the
  // centre it is centred on, the window behind it shows.
  RECT fr;
  GetWindowRect(frame_, &fr);
  EXPECT_EQ(desktoptest::PixelOf(Artifact("desktop_msgbox.png"), (fr.left + fr.right) / 2,
                                 (fr.top + fr.bottom) / 2 + 70, temp_.Host("pixel.txt")),
            "#FFFFFF");
  // Escape answers Cancel.
  RunWhenModal({"xdotool", "search", "--sync", "--name", "^Frage$", "windowfocus", "--sync", "key", "Escape"});
  EXPECT_EQ(winplat::ShowMessageBox(frame_, "Noch einmal?", "Frage", MB_YESNOCANCEL), IDCANCEL);
}

HWND g_dialog = nullptr;
INT_PTR CALLBACK InputProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_COMMAND && LOWORD(wp) == IDOK) {
    char buf[64] = {};
    GetDlgItemText(h, 200, buf, sizeof buf);
    *reinterpret_cast<std::string*>(GetWindowLongPtr(h, DWLP_USER)) = buf;
    EndDialog(h, IDOK);
    return TRUE;
  }
  if (m == WM_INITDIALOG) {
    g_dialog = h;
    SetWindowLongPtr(h, DWLP_USER, lp);
    SetFocus(GetDlgItem(h, 200));
    return FALSE;
  }
  return FALSE;
}

TEST_F(Desktop, AModalDialogRunsOnScreenUntilTheUserEndsIt) {
  ui::DialogTemplate t;
  t.caption = "Eingabe";
  t.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.x = 40, t.y = 40, t.cx = 160, t.cy = 60;
  t.items.push_back({"Edit", "", 200, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 0, 10, 10, 140, 14});
  t.items.push_back({"Button", "OK", IDOK, WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 55, 35, 50, 14});
  std::string typed;
  RunWhenModal({"xdotool", "search", "--sync", "--name", "^Eingabe$", "windowfocus", "--sync", "type", "--delay", "40", "Masse"});
  // Once the edit holds the text: the screenshot while the dialog is open, then Return.
  int phase = 0;
  Stepping([&] {
    char buf[64] = {};
    if (phase == 0 && !(IsWindow(g_dialog) && GetDlgItemText(g_dialog, 200, buf, sizeof buf) && std::string(buf) == "Masse"))
      return false;
    if (phase++ == 0) StepRun({"import", "-window", "root", Artifact("desktop_dialog.png")});
    else StepRun({"xdotool", "key", "Return"});
    return phase == 2;
  });
  const INT_PTR r = DialogBoxIndirectParam(nullptr, &t, frame_, InputProc, reinterpret_cast<LPARAM>(&typed));
  EXPECT_EQ(r, IDOK);
  EXPECT_EQ(typed, "Masse");  // ASCII: xdotool types other characters through a passing key-map change
  EXPECT_TRUE(ui::TakeModalFailures().empty());
}

TEST_F(Desktop, APopupMenuReturnsTheChosenCommand) {
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MF_STRING, 301, "&Kopieren");
  AppendMenu(menu, MF_STRING | MF_GRAYED, 302, "&Einfügen");
  AppendMenu(menu, MF_STRING, 303, "&Löschen");
  // The keys once the menu is up (before, they would go to the window behind it).
  Stepping([] {
    if (!MenuUp()) return false;
    StepRun({"xdotool", "key", "--delay", "80", "Down", "Down", "Return"});
    return true;
  });
  const POINT p = ClientOnScreen(50, 50);
  const UINT chosen = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD, p.x, p.y, 0, frame_, nullptr));
  DestroyMenu(menu);
  EXPECT_EQ(chosen, 303u);  // the grayed item is passed over
}

// The name in the desktop's file chooser while it is up, empty otherwise.
std::string ChooserName() {
  std::string name;
  GList* windows = gtk_window_list_toplevels();
  for (GList* w = windows; w; w = w->next) {
    if (!GTK_IS_FILE_CHOOSER(w->data) || !gtk_widget_get_mapped(GTK_WIDGET(w->data))) continue;
    if (gchar* n = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(w->data))) {
      name = n;
      g_free(n);
    }
  }
  g_list_free(windows);
  return name;
}

TEST_F(Desktop, TheFileChooserNamesTheFileToSave) {
  char file[MAX_PATH] = "Balken";
  OPENFILENAME ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = frame_;
  ofn.lpstrFilter = "Positionen (*.qxx)\0*.qxx\0Alle Dateien (*.*)\0*.*\0";
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  const std::string folder = winplat::ToWindowsPath(temp_.Host());
  ofn.lpstrInitialDir = folder.c_str();
  ofn.lpstrDefExt = "qxx";
  ofn.lpstrTitle = "Position speichern";
  ofn.Flags = OFN_OVERWRITEPROMPT;
  // A German keyboard, so that the umlaut is a key of its own: xdotool types a character the key map lacks
  // through a passing key-map change, which a busy program can miss.
  ASSERT_EQ(RunWhileTurning({"setxkbmap", "de"}), 0);
  // The name typed once the chooser shows the one given and has the keyboard; Return once it holds the new one.
  int phase = 0;
  Stepping([&] {
    const std::string name = ChooserName();
    if (phase == 0 && name == "Balken") {
      StepRun({"xdotool", "search", "--sync", "--name", "^Position speichern$", "windowfocus", "--sync", "key", "--delay", "50",
               "ctrl+a", "type", "--delay", "30", "Tr\xC3\xA4ger"});
      phase = 1;
    } else if (phase == 1 && name == "Tr\xC3\xA4ger") {
      StepRun({"xdotool", "key", "Return"});
      return true;
    }
    return false;
  });
  const BOOL chosen = GetSaveFileName(&ofn);
  ASSERT_EQ(RunWhileTurning({"setxkbmap", "us"}), 0);
  ASSERT_TRUE(chosen) << CommDlgExtendedError();
  EXPECT_EQ(std::string(file), winplat::ToWindowsPath(temp_.Host("Tr\xC3\xA4ger.qxx")));
  EXPECT_EQ(ofn.nFilterIndex, 1u);
}

TEST_F(Desktop, AWindowsOwnScrollBarScrollsByLineAndFollowsTheDraggedThumb) {
  HWND pane = CreateWindowEx(0, "DesktopProbe", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, 250, 100, 150, 150,
                             frame_, nullptr, nullptr, nullptr);
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 10, 0, 0};
  SetScrollInfo(pane, SB_VERT, &si, TRUE);
  Settle();
  g_seen.clear();
  RECT r;
  GetWindowRect(pane, &r);
  // The down arrow at the bar's foot.
  ASSERT_EQ(RunWhileTurning({"xdotool", "mousemove", "--sync", std::to_string(r.right - 9), std::to_string(r.bottom - 9), "click", "1"}), 0);
  IterateUntil([] { return Taken(WM_VSCROLL).size() >= 2; });
  ASSERT_FALSE(Taken(WM_VSCROLL).empty());
  EXPECT_EQ(LOWORD(Taken(WM_VSCROLL)[0].wp), SB_LINEDOWN);
  // The thumb (below the up arrow) dragged 40 pixels down: tracking, then its position there.
  g_seen.clear();
  const int x = r.right - 9, y = r.top + 1 + 17 + 4;
  ASSERT_EQ(RunWhileTurning({"xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y), "mousedown", "1", "mousemove",
                             "--sync", std::to_string(x), std::to_string(y + 20), "mousemove", "--sync", std::to_string(x),
                             std::to_string(y + 40), "mouseup", "1"}),
            0);
  IterateUntil([] {
    for (const Seen& s : Taken(WM_VSCROLL))
      if (LOWORD(s.wp) == SB_THUMBPOSITION) return true;
    return false;
  });
  int tracks = 0, final = -1;
  for (const Seen& s : Taken(WM_VSCROLL)) {
    tracks += LOWORD(s.wp) == SB_THUMBTRACK;
    if (LOWORD(s.wp) == SB_THUMBPOSITION) final = HIWORD(s.wp);
  }
  EXPECT_GE(tracks, 1);
  EXPECT_EQ(final, 40 * 91 / 103);  // the distance moved over the room the thumb has, in the range it spans
  DestroyWindow(pane);
}

TEST_F(Desktop, AComboBoxDropsItsListAsAPopup) {
  HWND combo = CreateWindowEx(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_TABSTOP, 20, 200, 150, 100,
                              frame_, reinterpret_cast<HMENU>(102), nullptr, nullptr);
  for (const char* item : {"Holz", "Stahl", "Beton"}) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  SendMessage(combo, CB_SETCURSEL, 0, 0);
  Settle();
  const POINT p = ClientOnScreen(60, 208);
  // Once the list (a popup menu, whose loop runs then) is up and drawn: its screenshot, then the second item
  // chosen with the keys.
  int phase = 0;
  g_onDropDown = [&] {
    Stepping([&] {
      if (phase == 0 && !MenuDrawn()) return false;
      if (phase++ == 0) StepRun({"import", "-window", "root", Artifact("desktop_combo.png")});
      else StepRun({"xdotool", "key", "--delay", "80", "Down", "Down", "Return"});
      return phase == 2;
    });
  };
  ASSERT_EQ(RunWhileTurning({"xdotool", "mousemove", "--sync", std::to_string(p.x), std::to_string(p.y), "click", "1"}), 0);
  EXPECT_TRUE(IterateUntil([&] { return SendMessage(combo, CB_GETCURSEL, 0, 0) == 1; }));
  bool changed = false;
  for (const Seen& c : Taken(WM_COMMAND)) changed |= LOWORD(c.wp) == 102 && HIWORD(c.wp) == CBN_SELCHANGE;
  EXPECT_TRUE(changed);
  g_onDropDown = nullptr;
  DestroyWindow(combo);
}

TEST_F(Desktop, APopupWindowShowsWhereTheLayerPutsItAndGoesWithIt) {
  HWND tip = CreateWindowEx(WS_EX_TOPMOST, "DesktopProbe", "", WS_POPUP | WS_BORDER, 700, 500, 160, 100, frame_, nullptr,
                            nullptr, nullptr);
  const unsigned long before = ui::DesktopPaintCount();
  ShowWindow(tip, SW_SHOWNA);
  IterateUntil([&] { return ui::DesktopPaintCount() > before; });
  Settle(300);
  const std::string shot = Artifact("desktop_popup.png"), scratch = temp_.Host("pixel.txt");
  ASSERT_EQ(RunWhileTurning({"import", "-window", "root", shot}), 0);
  EXPECT_EQ(desktoptest::PixelOf(shot, 700 + 60, 500 + 40, scratch), "#DC0000");  // the red box, 1 pixel of border
  EXPECT_EQ(GetActiveWindow(), frame_);  // a popup takes no activation
  DestroyWindow(tip);
  Settle(300);
  ASSERT_EQ(RunWhileTurning({"import", "-window", "root", shot}), 0);
  EXPECT_EQ(desktoptest::PixelOf(shot, 700 + 60, 500 + 40, scratch), "#000000");
}

// Stand-ins for the system's print commands: lpstat names two printers, lp writes its arguments (one a line)
// and keeps a copy of the file it was given, or fails when the printer is "Kaputt".
void InstallPrintCommands(const quvotest::TempDir& dir) {
  const std::string bin = dir.Host("bin");
  mkdir(bin.c_str(), 0700);
  quvotest::WriteHostFile(bin + "/lpstat", "#!/bin/sh\nprintf 'Buero\\nPlotter_A3\\n'\n");
  quvotest::WriteHostFile(bin + "/lp", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " + dir.Host("lp-args") +
                                            "\n[ \"$2\" = Kaputt ] && { echo 'no such printer' >&2; exit 1; }\n"
                                            "for a in \"$@\"; do f=\"$a\"; done; cp \"$f\" " + dir.Host("printed.pdf") + "\n");
  chmod((bin + "/lpstat").c_str(), 0700);
  chmod((bin + "/lp").c_str(), 0700);
  setenv("PATH", (bin + ":" + std::getenv("PATH")).c_str(), 1);
}

int PrintOnePage(const std::string& printer, int copies) {
  HDC dc = ui::CreateSpoolingPrinterDC(printer, copies, 794, 1123, 96);
  if (!dc) return -2;
  DOCINFO di{};
  di.lpszDocName = "Probe";
  StartDoc(dc, &di);
  StartPage(dc);
  TextOut(dc, 100, 100, "Seite 1", 7);
  EndPage(dc);
  const int r = EndDoc(dc);
  DeleteDC(dc);
  return r;
}

TEST_F(Desktop, PrintingGoesThroughLpWithAnArgumentVector) {
  InstallPrintCommands(temp_);
  ui::PrintSpooler* spooler = ui::GetPrintSpooler();
  ASSERT_NE(spooler, nullptr);
  EXPECT_EQ(spooler->Printers(), (std::vector<std::string>{"Buero", "Plotter_A3"}));
  ASSERT_EQ(PrintOnePage("Buero", 2), 1);
  const std::string args = quvotest::ReadHostFile(temp_.Host("lp-args"));
  ASSERT_EQ(args.rfind("-d\nBuero\n-n\n2\n--\n", 0), 0u) << args;
  const std::string spooled = args.substr(args.rfind("--\n") + 3, args.size() - args.rfind("--\n") - 4);
  EXPECT_EQ(quvotest::ReadHostFile(temp_.Host("printed.pdf")).substr(0, 5), "%PDF-");
  EXPECT_NE(access(spooled.c_str(), F_OK), 0) << "the temporary PDF is deleted";
  // A failing print command fails the document, and its file goes too.
  EXPECT_EQ(PrintOnePage("Kaputt", 1), SP_ERROR);
  const std::string failed = quvotest::ReadHostFile(temp_.Host("lp-args"));
  EXPECT_NE(access(failed.substr(failed.rfind("--\n") + 3, failed.size() - failed.rfind("--\n") - 4).c_str(), F_OK), 0);
}

TEST_F(Desktop, TheCloseBoxAsksTheWindowToClose) {
  GList* all = gtk_window_list_toplevels();
  for (GList* l = all; l; l = l->next)
    if (g_strcmp0(gtk_window_get_title(GTK_WINDOW(l->data)), kTitle) == 0) gtk_window_close(GTK_WINDOW(l->data));
  g_list_free(all);
  IterateUntil([] { return !Taken(WM_CLOSE).empty(); });
  EXPECT_EQ(Taken(WM_CLOSE).size(), 1u);
  EXPECT_TRUE(IsWindow(frame_));
}

}  // namespace
